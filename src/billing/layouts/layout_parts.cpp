/*
 * Implements the layout builders. Each element builder adds a named element to a band and sets its
 * place in millimetres. The text elements go through placed, which derives the height from the
 * font size, so callers pass only left, top and width. newLayout combines the page set-up, the two
 * pipelines and the common footer into a new report; the per-layout code then adds its page
 * header, groups, detail and summary bands. The company pipeline is added beside the main one so
 * that header fields can name it.
 */
#include "billing/layouts/internal/layout_parts.h"

#include "platform/ui/format_settings.h"

#include <QDir>
#include <QStandardPaths>

namespace korva::billing::parts {

namespace {

// A line of text of `size` points is about 1.2 × size high.
double textHeight(double size)
{
    // Converts points to millimetres (1 pt = 25.4/72 mm); an 8 pt font gives 8 × 1.2 × 25.4 / 72 ≈
    // 3.39 mm.
    return size * 1.2 * 25.4 / 72.0;
}

// Shared by label, field, sum and systemValue so that every text element gets its height from the
// font rather than from the caller.
template <class T>
T &placed(Band &band, const char *name, double left, double top, double width, Font font,
          Alignment align)
{
    T &e = band.add<T>(QString::fromLatin1(name));
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = textHeight(font.size);
    e.font.family = QString::fromLatin1(font.family);
    e.font.size = font.size;
    e.font.bold = font.bold;
    e.alignment = align;
    return e;
}

}  // namespace

report::Label &label(Band &band, const char *name, const QString &caption, double left, double top,
                     double width, Font font, Alignment align, bool fixedWidth)
{
    auto &l = placed<report::Label>(band, name, left, top, width, font, align);
    l.caption = caption;
    // An auto-sized label takes its width from its caption; the width passed in applies only when
    // fixedWidth is set.
    l.autoSize = !fixedWidth;
    return l;
}

report::DBText &field(Band &band, const char *name, const char *fieldName, double left, double top,
                      double width, Font font, Alignment align, const QString &format)
{
    auto &f = placed<report::DBText>(band, name, left, top, width, font, align);
    f.field = QString::fromLatin1(fieldName);
    f.displayFormat = format;
    return f;
}

report::DBText &autoField(Band &band, const char *name, const char *pipeline, const char *fieldName,
                          double left, double top, Font font)
{
    // The width is 0 because autoSize makes the width follow the text. The pipeline is set after
    // field so that this element reads the named pipeline, not the band's report pipeline.
    auto &f = field(band, name, fieldName, left, top, 0, font);
    f.pipeline = QString::fromLatin1(pipeline);
    f.autoSize = true;
    return f;
}

report::DBCalc &sum(Band &band, const char *name, const char *fieldName, const char *resetGroup,
                    double left, double top, double width, Font font, const QString &format)
{
    auto &s = placed<report::DBCalc>(band, name, left, top, width, font, Alignment::Right);
    s.field = QString::fromLatin1(fieldName);
    // A null resetGroup becomes an empty string, so the sum runs over the whole report, as in the
    // summary bands.
    s.resetGroup = resetGroup ? QString::fromLatin1(resetGroup) : QString();
    s.displayFormat = format;
    return s;
}

report::SystemVariable &systemValue(Band &band, const char *name, report::SystemValue what,
                                    double left, double top, double width, Font font,
                                    Alignment align)
{
    auto &s = placed<report::SystemVariable>(band, name, left, top, width, font, align);
    s.what = what;
    return s;
}

report::Line &line(Band &band, const char *name, double left, double top, double width)
{
    auto &l = band.add<report::Line>(QString::fromLatin1(name));
    l.left = left;
    l.top = top;
    l.width = width;
    l.weight = 0.75;
    return l;
}

report::Shape &box(Band &band, const char *name, double left, double top, double width,
                   double height, const QColor &fill, bool border)
{
    auto &s = band.add<report::Shape>(QString::fromLatin1(name));
    s.left = left;
    s.top = top;
    s.width = width;
    s.height = height;
    s.fill = fill;
    s.border = border;
    return s;
}

report::Image &logo(Band &band, const char *name)
{
    auto &image = band.add<report::Image>(QString::fromLatin1(name));
    // Every header puts its logo in the same top-left box; the image itself is supplied when the
    // report runs.
    image.left = 1.1;
    image.top = 0.5;
    image.width = 47.9;
    image.height = 16.1;
    return image;
}

QString dateFormat()
{
    // Comes from the session's format settings at each call.
    return ui::formatSettings().qtDateFormat();
}

QString brandCaption()
{
    return QStringLiteral("Korva Sistemas");
}

void pageFooter(report::Report &report, const FooterPlaces &p)
{
    // The footer band is 4.2 mm high. The rule, brand caption and first print date sit at fixed
    // places; the user label and the right-hand group take their left edges and top from
    // FooterPlaces, and `names` is read in the order described in the header.
    Band &band = report.pageFooter;
    band.height = 4.2;
    const Font verdana{9, false, "Verdana"};
    line(band, p.names[0], 0, 0, 196.8);
    label(band, p.names[1], brandCaption(), 0, 0.5, 49.6, verdana);
    systemValue(band, p.names[2], report::SystemValue::PrintDate, 60.1, 0.5, 17, verdana);
    // "NomeUsuario" is only the caption in the layout; the user label is filled when the report
    // runs.
    label(band, p.names[3], QStringLiteral("NomeUsuario"), p.userLeft, 0.5, 19, Font{9});
    label(band, p.names[4], QStringLiteral("Emissão:"), p.issueLeft, p.rightTop, 14, Font{10});
    systemValue(band, p.names[5], report::SystemValue::PrintDate, p.issueDateLeft, p.rightTop, 18,
                Font{10});
    label(band, p.names[6], QStringLiteral("Pag.:"), 176.5, p.rightTop, 8, Font{10});
    systemValue(band, p.names[7], report::SystemValue::PageNumber, 186.0, p.rightTop, 8.2, Font{10},
                Alignment::Right);
}

void pageSetup(report::Report &report)
{
    // A4 portrait in millimetres. The 6.35 mm margins are 0.25 in, and the bottom margin of 12.192
    // mm is 0.48 in.
    report.page.paperWidth = 210;
    report.page.paperHeight = 297;
    report.page.orientation = report::PageSetup::Orientation::Portrait;
    report.page.marginTop = 6.35;
    report.page.marginLeft = 6.35;
    report.page.marginRight = 6.35;
    report.page.marginBottom = 12.192;
    report.allowPrintToFile = true;
    report.documentName = QStringLiteral("Report");
    // Print-to-file output goes to Report.pdf in the user's documents folder.
    report.outputFileName =
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Report.pdf"));
}

}  // namespace korva::billing::parts

namespace korva::billing::parts {

std::unique_ptr<report::Report> newLayout(const char *name, report::Pipeline &main,
                                          report::Pipeline &empresa, const FooterPlaces &footer)
{
    // Page set-up, the main pipeline and the company pipeline come first; the footer is built
    // last. The layout keeps pointers to both pipelines, so they must outlive it.
    auto report = std::make_unique<report::Report>(QString::fromLatin1(name));
    pageSetup(*report);
    report->setPipeline(&main);
    report->addPipeline(&empresa);
    pageFooter(*report, footer);
    return report;
}

// `newPage` starts a new page at each break; it is off unless the caller asks for it.
report::Group &group(report::Report &report, const char *name, const char *breakField, bool newPage)
{
    report::Group &g = report.addGroup(QString::fromLatin1(name));
    g.breakField = QString::fromLatin1(breakField);
    g.newPage = newPage;
    return g;
}

}  // namespace korva::billing::parts

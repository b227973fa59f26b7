#pragma once
// Small builders for the report's layouts: each adds one element to a band
// with its place (millimetres), font and alignment, so that a layout reads
// as the list of its elements. Internal to the billing layouts layer.
#include "platform/report/engine/layout.h"

#include <QColor>

#include <array>
#include <memory>

namespace korva::billing::parts {

using report::Alignment;
using report::Band;

// Font size in points, bold or not; Arial unless a family is named.
struct Font {
    double size;
    bool bold = false;
    const char *family = "Arial";
};

inline constexpr Font kBold7{7, true}, kBold8{8, true}, kBold9{9, true}, kBold10{10, true};

inline const QString kWeight = QStringLiteral("#,0.000;(#,0.000)");
inline const QString kWeightPlain = QStringLiteral("0.000");
inline const QString kMoney = QStringLiteral("#,0.00;(#,0.00)");
inline const QString kMinusMoney = QStringLiteral("#,0.00;-#,0.00");

// Date fields print the date alone in the session's short date format, also
// when the value carries a time.
QString dateFormat();

// A label sized to its text (autoSize) unless fixedWidth.
report::Label &label(Band &band, const char *name, const QString &caption, double left, double top,
                     double width, Font font, Alignment align = Alignment::Left,
                     bool fixedWidth = false);

// A field of the band's report pipeline, or of `pipeline` when named.
report::DBText &field(Band &band, const char *name, const char *fieldName, double left, double top,
                      double width, Font font, Alignment align = Alignment::Left,
                      const QString &format = {});

// A field whose width follows its text (the company name of the headers).
report::DBText &autoField(Band &band, const char *name, const char *pipeline, const char *fieldName,
                          double left, double top, Font font);

// The sum of a field over the rows of `resetGroup` (whole report when null).
report::DBCalc &sum(Band &band, const char *name, const char *fieldName, const char *resetGroup,
                    double left, double top, double width, Font font, const QString &format);

report::SystemVariable &systemValue(Band &band, const char *name, report::SystemValue what,
                                    double left, double top, double width, Font font,
                                    Alignment align = Alignment::Left);

// A horizontal line 0.75 pt thick.
report::Line &line(Band &band, const char *name, double left, double top, double width);

// A filled box; `border` gives it the default black outline.
report::Shape &box(Band &band, const char *name, double left, double top, double width,
                   double height, const QColor &fill, bool border);

// The company logo, stretched to its box.
report::Image &logo(Band &band, const char *name);

// The common page footer: a rule, the brand caption, the print date, the
// user label, "Emissão:" with the print date again, "Pag.:" and the page
// number. `names` lists the element names in that order.
struct FooterPlaces {
    std::array<const char *, 8> names;
    double userLeft;
    double issueLeft;      // "Emissão:"
    double issueDateLeft;  // the second print date
    double rightTop;       // top of "Emissão:", its date, "Pag.:" and the page number
};
void pageFooter(report::Report &report, const FooterPlaces &places);

// Page set-up, devices and file names shared by every layout.
void pageSetup(report::Report &report);

// A layout with the common page set-up, its main pipeline, the company list
// for the headers and the common page footer.
std::unique_ptr<report::Report> newLayout(const char *name, report::Pipeline &main,
                                          report::Pipeline &empresa, const FooterPlaces &footer);

// A group breaking on a field of the main pipeline.
report::Group &group(report::Report &report, const char *name, const char *breakField,
                     bool newPage = false);

// The brand caption of the footers.
QString brandCaption();

}  // namespace korva::billing::parts

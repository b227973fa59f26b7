#pragma once
// Report layout model, in millimetres: page set-up, bands, groups and the
// elements printed in them. Elements carry the names the report form gives
// them so that handlers find them with Report::find<T>(name).
//
// Positions are relative to the printable area's left edge and the band's
// top. Handlers are plain callables run before a band prints
// (Band::beforePrint) and before each generation (Report::beforePrint); they
// may change captions, colours, visibility, variable values and open the
// queries behind pipelines.
#include "platform/report/engine/value_format.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korva::report {

class Pipeline;
class Report;
class ReportViewer;

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec &) const = default;
};

enum class Alignment { Left, Right, Center };

enum class ElementKind {
    Label,
    DBText,
    DBCalc,
    Variable,
    SystemVariable,
    Line,
    Shape,
    Image,
    Memo,
    SubReport
};

class Element {
public:
    Element(ElementKind kind, QString name) : name(std::move(name)), kind_(kind) {}
    virtual ~Element() = default;
    ElementKind kind() const { return kind_; }

    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;

private:
    ElementKind kind_;
};

// Base of the elements that print one line of text.
class TextElement : public Element {
public:
    using Element::Element;
    FontSpec font;
    Alignment alignment = Alignment::Left;
    bool autoSize = false;    // width follows the text; otherwise the text is cut at the width
    bool transparent = true;  // false paints backgroundColor behind the text
    QColor color = Qt::black;
    QColor backgroundColor = Qt::white;
    QString displayFormat;  // number pattern (see FormatSettings)
};

class Label : public TextElement {
public:
    explicit Label(QString name) : TextElement(ElementKind::Label, std::move(name))
    {
        autoSize = true;
    }
    QString caption;
};

// A field of a pipeline's current row; an empty pipeline name means the
// main pipeline of the report (or subreport) the element belongs to.
class DBText : public TextElement {
public:
    explicit DBText(QString name) : TextElement(ElementKind::DBText, std::move(name)) {}
    QString pipeline;
    QString field;
};

// Sum of a field over the rows of its reset group (the whole report when
// resetGroup is empty). value() is the running total.
class DBCalc : public TextElement {
public:
    explicit DBCalc(QString name) : TextElement(ElementKind::DBCalc, std::move(name)) {}
    QString pipeline;
    QString field;
    QString resetGroup;
    double value() const { return total_; }

private:
    friend class Traversal;
    double total_ = 0;
};

// A value that handlers set; printed with displayFormat. Every generation
// starts it at initialValue (before the report's handlers run), so a preview
// that generates its pages again counts from the start again.
class Variable : public TextElement {
public:
    explicit Variable(QString name) : TextElement(ElementKind::Variable, std::move(name)) {}
    QVariant value = 0.0;
    QVariant initialValue = 0.0;
};

enum class SystemValue { PrintDate, PrintDateTime, PageNumber, PageCount };

class SystemVariable : public TextElement {
public:
    explicit SystemVariable(QString name)
        : TextElement(ElementKind::SystemVariable, std::move(name))
    {
        autoSize = true;
    }
    SystemValue what = SystemValue::PrintDate;
};

class Line : public Element {
public:
    explicit Line(QString name) : Element(ElementKind::Line, std::move(name)) {}
    double weight = 0.75;  // points
    bool vertical = false;
    bool stretchWithBand = false;  // a vertical line follows a growing band
    QColor color = Qt::black;
};

// A rectangle: fill (an invalid colour for none) and an optional border.
class Shape : public Element {
public:
    explicit Shape(QString name) : Element(ElementKind::Shape, std::move(name)) {}
    QColor fill = Qt::white;
    bool border = true;
    QColor borderColor = Qt::black;
    double borderWeight = 0.75;  // points
    bool stretchWithBand = false;
};

// A picture stretched to its box.
class Image : public Element {
public:
    explicit Image(QString name) : Element(ElementKind::Image, std::move(name)) {}
    QImage picture;
    int tag = 0;
};

// Text that wraps at words within the width and stretches its band. With a
// field it prints that field of the pipeline's current row, else `text`.
class Memo : public TextElement {
public:
    explicit Memo(QString name) : TextElement(ElementKind::Memo, std::move(name)) {}
    QString text;
    QString pipeline;
    QString field;
    bool stretch = true;
};

class SubReport;

enum class BandKind { Title, PageHeader, PageFooter, Summary, GroupHeader, GroupFooter, Detail };

class Band {
public:
    explicit Band(BandKind kind, Report *owner) : kind_(kind), owner_(owner) {}
    Band(const Band &) = delete;
    Band &operator=(const Band &) = delete;

    BandKind kind() const { return kind_; }
    Report &report() const { return *owner_; }

    double height = 0;  // design height; bands grow to hold memos and subreports
    bool visible = true;
    std::vector<std::function<void()>> beforePrint;
    std::vector<std::unique_ptr<Element>> elements;

    template <class T>
    T &add(const QString &name)
    {
        auto element = std::make_unique<T>(name);
        T &ref = *element;
        elements.push_back(std::move(element));
        return ref;
    }
    SubReport &addSubReport(const QString &name);

    Element *find(const QString &name) const;
    bool isEmpty() const { return elements.empty() && height <= 0; }

private:
    BandKind kind_;
    Report *owner_;
};

// Break value: a field of the main pipeline, or the printed text of a data
// element (breakElement) when set.
class Group {
public:
    Group(QString name, Report *owner)
        : name(std::move(name)), header(BandKind::GroupHeader, owner),
          footer(BandKind::GroupFooter, owner)
    {
    }
    QString name;
    QString breakField;
    QString breakElement;
    bool newPage = false;       // each group starts a page (never before the first)
    bool keepTogether = false;  // moved to the next page whole when it would be split and fits one
    bool reprintHeader = true;  // header again at the top of a page the group continues on
    Band header;
    Band footer;
};

struct PageSetup {
    enum class Orientation { Portrait, Landscape };
    double paperWidth = 210;  // mm, portrait sense
    double paperHeight = 297;
    Orientation orientation = Orientation::Portrait;
    double marginTop = 6.35;
    double marginBottom = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;

    double pageWidth() const
    {
        return orientation == Orientation::Portrait ? paperWidth : paperHeight;
    }
    double pageHeight() const
    {
        return orientation == Orientation::Portrait ? paperHeight : paperWidth;
    }
    double printableWidth() const { return pageWidth() - marginLeft - marginRight; }
};

class Report {
public:
    explicit Report(QString name = QString());
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;
    ~Report();

    QString name;
    PageSetup page;
    // Each generation takes the separators and the short date format from
    // the run-time settings (platform/ui); the rest is the report's own.
    FormatSettings format;
    QString defaultFontFamily = QStringLiteral("Arial");

    Band title;
    Band pageHeader;
    Band pageFooter;
    Band detail;
    Band summary;
    std::vector<std::unique_ptr<Group>> groups;  // outermost first
    std::vector<std::function<void()>> beforePrint;

    // Devices: "Screen", "Printer" or "PDFFile" (compared without case).
    QString deviceType = QStringLiteral("Screen");
    bool allowPrintToFile = true;
    bool showPrintDialog = true;
    QString outputFileName;
    QString documentName = QStringLiteral("Report");

    Group &addGroup(const QString &name);
    Group *group(const QString &name) const;
    int groupIndex(const QString &name) const;  // -1 when absent

    // Main pipeline (not owned). Other pipelines that fields name are found
    // through addPipeline here or in an enclosing report.
    void setPipeline(Pipeline *pipeline);
    Pipeline *pipeline() const { return pipeline_; }
    void addPipeline(Pipeline *pipeline);
    Pipeline *findPipeline(const QString &name) const;

    Report *parentReport() const { return parent_; }
    const Report &root() const;

    // Element by name in this report and its subreports, or nullptr.
    Element *findElement(const QString &name) const;
    template <class T>
    T *find(const QString &name) const
    {
        return dynamic_cast<T *>(findElement(name));
    }
    // Every band in printing order (for lookups and checks).
    std::vector<Band *> bands() const;

    // The viewer showing this report on the "Screen" device, if any.
    ReportViewer *viewer() const { return viewer_; }
    void setViewer(ReportViewer *viewer) { viewer_ = viewer; }

private:
    friend class SubReport;
    Pipeline *pipeline_ = nullptr;
    std::vector<Pipeline *> pipelines_;
    Report *parent_ = nullptr;
    ReportViewer *viewer_ = nullptr;
};

// A child report printed inside its band; the band grows to hold it.
class SubReport : public Element {
public:
    explicit SubReport(QString name);
    Report &report() { return *child_; }
    const Report &report() const { return *child_; }
    void attachTo(Report *parent) { child_->parent_ = parent; }

private:
    std::unique_ptr<Report> child_;
};

}  // namespace korva::report

#pragma once
// ReportViewer: shows one page of a report's generated pages at a zoom, with
// its own scroll bars, and prints the generated pages.
//
// Use:
//  - setReport(report) binds a report and (re)generates its pages in chunks
//    on the UI thread (a zero-interval timer; no thread). The first page shows
//    as soon as it is complete; pageCount() grows while generation runs and
//    pageChanged/statusChanged keep the owner informed. regenerate() runs the
//    generation again (the report's handlers run again).
//  - setDocument(document) shows pages generated elsewhere instead.
//  - Pages are numbered from 1 (absolute page numbers). currentPage() is 0
//    while no page exists yet. gotoPage() clamps to the pages available; a
//    request for a page beyond those generated so far is remembered and
//    honoured when that page arrives (or the last page when generation ends).
//  - Zoom: page width (default), whole page, or a percentage (100 = the
//    page at its physical size on this screen's logical DPI).
//  - Scrolling: verticalScrollBar()/horizontalScrollBar() are the viewer's
//    own; value() 0 is the top of the page and maximum() its bottom (range
//    minus visible height); singleStep() is one "line" step. The helpers
//    scrollToTop()/scrollToBottom()/scrollBySteps() use them.
//  - Keys handled by the viewer itself (when it has the focus): Up/Down/
//    Left/Right one step, Page Up/Down a visible page or the previous/next
//    page at the edge, Home/End top/bottom, Ctrl+Home/Ctrl+End first/last
//    page. The wheel scrolls; at the top or bottom edge it moves to the
//    previous/next page; Ctrl+wheel zooms.
//  - print() asks a PrintPrompter (the application's print dialog by
//    default, with page range, print-to-file if the report allows it,
//    document name "Report") and prints the generated pages; printTo() prints
//    to a ready printer, honouring its page range. Pages of a failed or
//    stopped generation are never printed: print() throws the generation's
//    error before asking.
//  - regenerate() keeps the page the user is on: the page shown stays until
//    the new generation has produced it (the last page when there are fewer).
#include <QAbstractScrollArea>
#include <QColor>
#include <QString>

#include <exception>
#include <memory>

class QPrinter;

namespace korva::report {

class Document;
class Report;
class PrintPrompter;
class IncrementalGeneration;

enum class ZoomMode { PageWidth, WholePage, Percentage };

class ReportViewer : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    // Binds a report (not owned; it must outlive the binding) and starts
    // generating its pages. nullptr unbinds and clears the view.
    void setReport(Report *report);
    Report *report() const;
    // Generates the bound report's pages again, staying on the current page.
    void regenerate();
    // Shows already generated pages; unbinds any report.
    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const;

    bool isGenerating() const;
    // Stops a running generation; the pages generated so far stay.
    void cancelGeneration();
    // Runs what remains of the generation at once.
    void finishGeneration();
    // What made the last generation fail (a handler's exception or a layout
    // error), or null; the owner rethrows it to its error handler.
    std::exception_ptr generationError() const;

    int pageCount() const;    // pages available so far
    int currentPage() const;  // 1-based; 0 when there is no page
    void gotoPage(int page);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    ZoomMode zoomMode() const;
    void setZoomMode(ZoomMode mode);
    int zoomPercentage() const;           // the percentage in use (also in the fit modes)
    void setZoomPercentage(int percent);  // switches to ZoomMode::Percentage
    double pixelsPerPoint() const;        // current scale of a page point on screen

    void scrollToTop();
    void scrollToBottom();
    void scrollBySteps(int verticalSteps, int horizontalSteps = 0);

    QString statusText() const;

    void setPageSpacing(int pixels);  // space around the page, default 30
    int pageSpacing() const;
    void setBackgroundColor(const QColor &color);
    void setPageColor(const QColor &color);

    // Print dialog (through prompter, or the default print prompter when
    // nullptr), then the chosen pages. Returns false when the user cancelled.
    // Waits for a running generation to finish first; throws its error when
    // it failed.
    bool print(PrintPrompter *prompter = nullptr);
    // Prints the generated pages to a set-up printer (its page range, if any).
    void printTo(QPrinter &printer) const;

signals:
    void pageChanged(int page);
    void statusChanged(const QString &text);
    void pageCountChanged(int count);
    void generationFinished(bool completed);  // false when cancelled or failed

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct State;
    std::unique_ptr<State> d_;

    void layoutPage();
    void setStatus(const QString &text);
    void onPagesAdded(int count);
    void onGenerationDone(bool completed, const QString &error);
    void startGeneration();
};

}  // namespace korva::report

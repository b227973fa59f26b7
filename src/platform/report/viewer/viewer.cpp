/*
 * Implements ReportViewer, a scroll area that shows one page of a Document at a time. setReport
 * and regenerate go through startGeneration, which creates an IncrementalGeneration whose
 * pagesAvailable signal reaches onPagesAdded and whose finished signal reaches onGenerationDone.
 * Both update the page count, the current page, a pending page request and the status text.
 * layoutPage sizes the scroll bars from the page size and the zoom scale; paintEvent draws the
 * current page from those same values. The viewer and its report point at each other, so each
 * unbinding clears the report's link only while it still names this viewer.
 */
#include "platform/report/viewer/viewer.h"

#include "platform/ui/language.h"

#include "platform/report/engine/internal/incremental_generation.h"
#include "platform/report/viewer/page_painter.h"
#include "platform/report/viewer/internal/print_prompter.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>

#include <cmath>

namespace korva::report {

struct ReportViewer::State {
    Report *report = nullptr;
    std::unique_ptr<IncrementalGeneration> generation;
    std::shared_ptr<const Document> document;
    // While a regeneration has not reached the page the user is on, the
    // previous generation's pages stay on screen.
    std::shared_ptr<const Document> stale;
    // Copied from the generation when it finishes; null while running or after success.
    std::exception_ptr error;
    int current = 0;
    // INT_MAX, set by lastPage, means the final page, whatever the count turns out to be.
    int wanted = 0;  // a page asked for before it was generated
    ZoomMode mode = ZoomMode::PageWidth;
    // Read only in ZoomMode::Percentage.
    int percent = 100;
    int spacing = 30;
    QColor background;
    QColor pageColor = Qt::white;
    QString status;
};

ReportViewer::ReportViewer(QWidget *parent)
    : QAbstractScrollArea(parent), d_(std::make_unique<State>())
{
    d_->background = palette().color(QPalette::Dark);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Sets the scroll ranges for the A4 default size before any document exists.
    layoutPage();
}

ReportViewer::~ReportViewer()
{
    // Removes every connection from the generation to this viewer, so its later signals do not
    // reach a destroyed widget.
    if (d_->generation)
        d_->generation->disconnect(this);
    // Another viewer may have bound the report since; its link is left alone.
    if (d_->report && d_->report->viewer() == this)
        d_->report->setViewer(nullptr);
}

void ReportViewer::setReport(Report *report)
{
    if (d_->report && d_->report->viewer() == this)
        d_->report->setViewer(nullptr);
    d_->report = report;
    if (report)
        report->setViewer(this);
    startGeneration();
}

Report *ReportViewer::report() const
{
    return d_->report;
}

void ReportViewer::regenerate()
{
    // startGeneration resets the current page and the document, so both are saved first. The old
    // pages are kept only from page 2 on: on page 5, current stays 5 and the old document is drawn
    // until onPagesAdded reports at least 5 pages.
    const int keep = d_->current;
    std::shared_ptr<const Document> previous = d_->document;
    startGeneration();
    if (keep > 1 && previous && d_->report) {
        d_->current = keep;
        d_->stale = std::move(previous);
        viewport()->update();
    }
}

void ReportViewer::startGeneration()
{
    if (d_->generation) {
        d_->generation->disconnect(this);
        d_->generation->cancel();
        // deleteLater waits for the event loop, so the generation object still exists if this is
        // reached from inside one of its own signals.
        d_->generation.release()->deleteLater();
    }
    d_->document.reset();
    d_->stale.reset();
    d_->error = nullptr;
    d_->current = 0;
    d_->wanted = 0;
    if (!d_->report) {
        layoutPage();
        emit pageCountChanged(0);
        setStatus(QString());
        return;
    }
    d_->generation = std::make_unique<IncrementalGeneration>(*d_->report);
    // The generation fills this shared document page by page; pageCount() grows as it does.
    d_->document = d_->generation->document();
    connect(d_->generation.get(), &IncrementalGeneration::pagesAvailable, this,
            &ReportViewer::onPagesAdded);
    connect(d_->generation.get(), &IncrementalGeneration::finished, this,
            [this](bool completed) { onGenerationDone(completed, QString()); });
    // Repaints when the document itself reports that it is finished.
    connect(d_->document.get(), &Document::finished, viewport(), qOverload<>(&QWidget::update));
    layoutPage();
    emit pageCountChanged(0);
    setStatus(
        ui::inLanguage("Gerando página 1...", "Generando página 1...", "Generating page 1..."));
    // Started only after the connections above, so no early pagesAvailable or finished signal is
    // missed.
    d_->generation->start();
}

void ReportViewer::setDocument(std::shared_ptr<const Document> document)
{
    if (d_->generation) {
        d_->generation->disconnect(this);
        d_->generation->cancel();
        d_->generation.release()->deleteLater();
    }
    if (d_->report && d_->report->viewer() == this)
        d_->report->setViewer(nullptr);
    // The shown pages no longer belong to any report, so regenerate does nothing until setReport
    // is called.
    d_->report = nullptr;
    d_->error = nullptr;
    d_->stale.reset();
    d_->document = std::move(document);
    d_->current = 0;
    d_->wanted = 0;
    const int count = pageCount();
    emit pageCountChanged(count);
    if (count > 0) {
        d_->current = 1;
        emit pageChanged(1);
    }
    layoutPage();
    // Run with completed true to set the final status and emit generationFinished(true); the
    // generation was released above, so the error stays null.
    onGenerationDone(true, QString());
}

std::shared_ptr<const Document> ReportViewer::document() const
{
    return d_->document;
}

bool ReportViewer::isGenerating() const
{
    return d_->generation && d_->generation->isRunning();
}

void ReportViewer::cancelGeneration()
{
    if (isGenerating())
        d_->generation->cancel();
}

void ReportViewer::finishGeneration()
{
    if (isGenerating())
        d_->generation->finishNow();
}

std::exception_ptr ReportViewer::generationError() const
{
    return d_->error;
}

// count is the total number of pages generated so far, not the number just added.
void ReportViewer::onPagesAdded(int count)
{
    emit pageCountChanged(count);
    if (d_->current == 0 && count > 0) {
        d_->current = 1;
        layoutPage();
        scrollToTop();
        emit pageChanged(1);
    } else if (d_->stale && d_->current <= count) {
        d_->stale.reset();  // the new generation has reached the user's page
        viewport()->update();
    }
    // gotoPage clamps; a wanted INT_MAX from lastPage never fits here and waits for
    // onGenerationDone.
    if (d_->wanted > 0 && d_->wanted <= count) {
        const int page = d_->wanted;
        d_->wanted = 0;
        gotoPage(page);
    }
    // Names the page being generated next: with 3 pages done the status reads "Generating page
    // 4...".
    setStatus(
        ui::inLanguage("Gerando página %1...", "Generando página %1...", "Generating page %1...")
            .arg(count + 1));
}

void ReportViewer::onGenerationDone(bool completed, const QString &)
{
    // setDocument has released the generation before calling this, so the error is read only at
    // the end of a real run.
    if (d_->generation)
        d_->error = d_->generation->error();
    if (d_->stale) {
        d_->stale.reset();
        if (pageCount() == 0) {
            d_->current = 0;
            emit pageChanged(0);
        } else if (d_->current > pageCount()) {
            gotoPage(pageCount());  // fewer pages than before: the last one
        }
    }
    // Any request still pending, including INT_MAX from lastPage, ends on the last page produced.
    if (d_->wanted > 0) {
        d_->wanted = 0;
        gotoPage(pageCount());
    }
    const int count = pageCount();
    if (count > 0)
        setStatus(ui::inLanguage("Página %1 de %2", "Página %1 de %2", "Page %1 of %2")
                      .arg(d_->current)
                      .arg(count));
    else if (d_->error)
        setStatus(ui::inLanguage("Falha ao gerar o relatório", "Error al generar el informe",
                                 "The report could not be generated"));
    else
        setStatus(QString());
    viewport()->update();
    emit generationFinished(completed);
}

int ReportViewer::pageCount() const
{
    return d_->document ? d_->document->pageCount() : 0;
}

int ReportViewer::currentPage() const
{
    return d_->current;
}

void ReportViewer::gotoPage(int page)
{
    const int count = pageCount();
    // With no pages yet the request is remembered, at least page 1, and nothing moves.
    if (count == 0) {
        d_->wanted = std::max(1, page);
        return;
    }
    // With 3 pages ready, gotoPage(7) shows page 3 and stores 7; onPagesAdded jumps to 7 once it
    // exists.
    if (page > count && isGenerating()) {
        d_->wanted = page;
        page = count;
    }
    page = std::clamp(page, 1, count);
    // Same page: no repaint and no pageChanged signal.
    if (page == d_->current)
        return;
    d_->current = page;
    // Leaving the kept page drops the previous generation's pages for good.
    d_->stale.reset();
    layoutPage();
    viewport()->update();
    emit pageChanged(page);
    // While generating, onPagesAdded owns the status text.
    if (!isGenerating())
        setStatus(ui::inLanguage("Página %1 de %2", "Página %1 de %2", "Page %1 of %2")
                      .arg(page)
                      .arg(count));
}

void ReportViewer::firstPage()
{
    gotoPage(1);
}

void ReportViewer::priorPage()
{
    gotoPage(d_->current - 1);
}

void ReportViewer::nextPage()
{
    gotoPage(d_->current + 1);
}

void ReportViewer::lastPage()
{
    if (isGenerating()) {
        // wanted is set after gotoPage because gotoPage on an empty document would store 1;
        // INT_MAX makes onGenerationDone move to the final page.
        gotoPage(pageCount());
        d_->wanted = INT_MAX;
        return;
    }
    gotoPage(pageCount());
}

ZoomMode ReportViewer::zoomMode() const
{
    return d_->mode;
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    d_->mode = mode;
    layoutPage();
    viewport()->update();
}

int ReportViewer::zoomPercentage() const
{
    // 96 logical DPI gives a base of 1.333, so a page-width scale of 2.0 reports 150 percent.
    const double base = logicalDpiX() / 72.0;
    return static_cast<int>(std::lround(pixelsPerPoint() / base * 100));
}

void ReportViewer::setZoomPercentage(int percent)
{
    d_->percent = std::clamp(percent, 1, 1600);
    setZoomMode(ZoomMode::Percentage);
}

double ReportViewer::pixelsPerPoint() const
{
    // Without a document the page is A4 in points.
    const QSizeF page = d_->document ? d_->document->pageSize() : QSizeF(595.3, 841.9);
    const double base = logicalDpiX() / 72.0;
    // Spacing is taken off both sides; max(1) keeps the fit scales positive. An 800 pixel viewport
    // with spacing 30 leaves 740, so page width fits A4 at about 1.24 pixels per point.
    const double w = std::max(1, viewport()->width() - 2 * d_->spacing);
    const double h = std::max(1, viewport()->height() - 2 * d_->spacing);
    switch (d_->mode) {
    case ZoomMode::PageWidth:
        return w / page.width();
    case ZoomMode::WholePage:
        return std::min(w / page.width(), h / page.height());
    case ZoomMode::Percentage:
        break;
    }
    return base * d_->percent / 100.0;
}

void ReportViewer::layoutPage()
{
    const QSizeF page = d_->document ? d_->document->pageSize() : QSizeF(595.3, 841.9);
    const double scale = pixelsPerPoint();
    const int contentW = static_cast<int>(std::ceil(page.width() * scale)) + 2 * d_->spacing;
    const int contentH = static_cast<int>(std::ceil(page.height() * scale)) + 2 * d_->spacing;
    const QSize vp = viewport()->size();
    // The range is the content height minus the visible height, so value 0 shows the top spacing
    // and the maximum shows the bottom spacing; a page that fits gives range 0.
    verticalScrollBar()->setRange(0, std::max(0, contentH - vp.height()));
    verticalScrollBar()->setPageStep(vp.height());
    // One step is a twentieth of the viewport, at least one pixel.
    verticalScrollBar()->setSingleStep(std::max(1, vp.height() / 20));
    horizontalScrollBar()->setRange(0, std::max(0, contentW - vp.width()));
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setSingleStep(std::max(1, vp.width() / 20));
}

void ReportViewer::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

void ReportViewer::scrollToBottom()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void ReportViewer::scrollBySteps(int verticalSteps, int horizontalSteps)
{
    QScrollBar *v = verticalScrollBar();
    QScrollBar *h = horizontalScrollBar();
    v->setValue(v->value() + verticalSteps * v->singleStep());
    h->setValue(h->value() + horizontalSteps * h->singleStep());
}

QString ReportViewer::statusText() const
{
    return d_->status;
}

void ReportViewer::setStatus(const QString &text)
{
    // Unchanged text emits no statusChanged.
    if (text == d_->status)
        return;
    d_->status = text;
    emit statusChanged(text);
}

void ReportViewer::setPageSpacing(int pixels)
{
    d_->spacing = std::max(0, pixels);
    layoutPage();
    viewport()->update();
}

int ReportViewer::pageSpacing() const
{
    return d_->spacing;
}

void ReportViewer::setBackgroundColor(const QColor &color)
{
    d_->background = color;
    viewport()->update();
}

void ReportViewer::setPageColor(const QColor &color)
{
    d_->pageColor = color;
    viewport()->update();
}

bool ReportViewer::print(PrintPrompter *prompter)
{
    // Runs the rest of the generation now, so the page count and any error are final before the
    // question is asked.
    finishGeneration();
    if (!d_->document)
        return false;
    d_->document->requireComplete();  // a failed generation refuses with its error
    PrintRequest request;
    request.pageCount = d_->document->pageCount();
    if (d_->report) {
        request.allowPrintToFile = d_->report->allowPrintToFile;
        request.documentName = d_->report->documentName;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(printer, request, prompter, this))
        return false;
    printTo(printer);
    return true;
}

void ReportViewer::printTo(QPrinter &printer) const
{
    if (d_->document)
        printDocument(*d_->document, printer);
}

void ReportViewer::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.fillRect(event->rect(), d_->background);
    // The old document stays on screen while regenerate's new run has not reached the current
    // page.
    const Document *shown = d_->stale ? d_->stale.get() : d_->document.get();
    if (!shown || d_->current < 1 || d_->current > shown->pageCount())
        return;
    const Page &page = shown->page(d_->current - 1);
    const double scale = pixelsPerPoint();
    const double pw = page.size.width() * scale;
    const double ph = page.size.height() * scale;
    const int contentW = static_cast<int>(std::ceil(pw)) + 2 * d_->spacing;
    double x = d_->spacing - horizontalScrollBar()->value();
    // A page narrower than the viewport is centred and ignores the horizontal scroll bar.
    if (contentW < viewport()->width())
        x = (viewport()->width() - pw) / 2;
    const double y = d_->spacing - verticalScrollBar()->value();
    const QRectF pageRect(x, y, pw, ph);
    // A 3 pixel offset translucent shadow, drawn before the page so the page covers most of it.
    painter.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 60));
    painter.fillRect(pageRect, d_->pageColor);
    // Clipped so items reaching past the page edge are not drawn onto the background.
    painter.setClipRect(pageRect.intersected(QRectF(event->rect())));
    painter.translate(x, y);
    painter.scale(scale, scale);
    paintPage(painter, page);
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fit modes' scale depends on the viewport size, so the scroll ranges are recomputed.
    layoutPage();
}

// The page is drawn from the scroll bar values, so a full repaint replaces the default pixel
// scroll.
void ReportViewer::scrollContentsBy(int, int)
{
    viewport()->update();
}

void ReportViewer::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Ctrl+wheel moves 10 percent from the percentage in use and switches to
        // ZoomMode::Percentage.
        setZoomPercentage(zoomPercentage() + (delta > 0 ? 10 : -10));
        event->accept();
        return;
    }
    QScrollBar *v = verticalScrollBar();
    // At the top edge, wheel up opens the previous page at its bottom; at the bottom edge, wheel
    // down opens the next page at its top.
    if (delta > 0 && v->value() == 0 && d_->current > 1) {
        priorPage();
        scrollToBottom();
    } else if (delta < 0 && v->value() == v->maximum() && d_->current < pageCount()) {
        nextPage();
        scrollToTop();
    } else {
        // A usual notch of 120 gives 3 steps; a negative delta scrolls down.
        scrollBySteps(-delta / 40);
    }
    event->accept();
}

void ReportViewer::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *v = verticalScrollBar();
    // Exactly Control: Ctrl+Shift+Home counts as plain Home.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up:
        scrollBySteps(-1);
        break;
    case Qt::Key_Down:
        scrollBySteps(1);
        break;
    case Qt::Key_Left:
        scrollBySteps(0, -1);
        break;
    case Qt::Key_Right:
        scrollBySteps(0, 1);
        break;
    case Qt::Key_PageUp:
        if (v->value() > 0) {
            v->setValue(v->value() - v->pageStep());
        } else if (d_->current > 1) {
            priorPage();
            scrollToBottom();
        }
        break;
    case Qt::Key_PageDown:
        if (v->value() < v->maximum()) {
            v->setValue(v->value() + v->pageStep());
        } else if (d_->current < pageCount()) {
            nextPage();
            scrollToTop();
        }
        break;
    case Qt::Key_Home:
        // Ctrl+Home changes page then scrolls to its top; plain Home only scrolls.
        if (ctrl)
            firstPage();
        scrollToTop();
        break;
    case Qt::Key_End:
        if (ctrl)
            lastPage();
        scrollToBottom();
        break;
    default:
        // Keys not handled here go to QAbstractScrollArea and are not accepted here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

}  // namespace korva::report

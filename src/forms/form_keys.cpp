/*
 * Key and focus helpers for forms. KeyPreview is an application-wide event filter that hands each
 * character key pressed in a form's focused control to a handler. applyEnterRule turns Enter into
 * a grid column move or a Tab, using enclosingGrid and isMemo to tell which case holds.
 * removeFocus clears the form's focus.
 */
#include "forms/form_keys.h"

#include "platform/grid/data_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace korva::forms {
namespace {

grid::DataGrid *enclosingGrid(QWidget *w)
{
    // Stops at the window, so a grid outside the form is never found.
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (auto *g = qobject_cast<grid::DataGrid *>(w))
            return g;
    return nullptr;
}

bool isMemo(QWidget *w)
{
    return qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w);
}

}  // namespace

KeyPreview::KeyPreview(QWidget *form, Handler handler)
    : QObject(form), form_(form), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *w = qobject_cast<QWidget *>(watched);
    // Only the form's focused control counts, so a key passed up to its parents reaches the
    // handler once.
    if (!w || w->window() != form_ || w != QApplication::focusWidget())
        return false;
    auto *ke = static_cast<QKeyEvent *>(event);
    if (ke->text().isEmpty())
        return false;
    QChar key = ke->text().at(0);
    if (key == u'\r' && (ke->modifiers() & Qt::ControlModifier))
        key = u'\n';  // Ctrl+Enter is a line feed, not Enter
    handler_(watched, key);
    // The key is swallowed only when the handler set it to null; any other value lets the original
    // event through.
    return key.isNull();
}

void applyEnterRule(QWidget *form, QChar &key)
{
    if (key != u'\r')
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus->window() != form || isMemo(focus))
        return;
    if (grid::DataGrid *g = enclosingGrid(focus)) {
        const int columns = g->columnCount();
        // With 4 columns, column 3 wraps to (3 + 1) % 4 = 0.
        if (columns > 0)
            g->setSelectedColumn((g->selectedColumn() + 1) % columns);
        return;
    }
    // Nulled so the preview swallows the Enter that the Tab replaces.
    key = QChar();
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
}

void removeFocus(QWidget *form)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus->window() == form)
        focus->clearFocus();
}

}  // namespace korva::forms

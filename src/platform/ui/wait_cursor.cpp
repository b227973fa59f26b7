/*
 * Pushes a wait cursor onto Qt's override-cursor stack on construction and pops it on destruction,
 * so nested objects stack.
 */
#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace korva::ui {

SqlWaitCursor::SqlWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

SqlWaitCursor::~SqlWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

}  // namespace korva::ui

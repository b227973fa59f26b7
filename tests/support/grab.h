#pragma once
// Opt-in pictures of what the widget tests show: saveGrab writes a window to
// $KORVA_GRAB_DIR/<name>.png when that variable is set, so a person can look
// at it; without it nothing is written.
#include <QDir>
#include <QString>
#include <QWidget>

namespace korva::testing {

inline void saveGrab(QWidget &window, const char *name)
{
    const QString dir = qEnvironmentVariable("KORVA_GRAB_DIR");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

}  // namespace korva::testing

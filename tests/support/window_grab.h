#pragma once
// Writes a picture of a window to $KORVA_GRAB_DIR/<name>.png when that
// variable is set, so a person can look at the windows the tests open.
#include <QDir>
#include <QWidget>

namespace korva::testing {

inline void saveGrab(QWidget &window, const char *name)
{
    const QString dir = qEnvironmentVariable("KORVA_GRAB_DIR");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}

}  // namespace korva::testing

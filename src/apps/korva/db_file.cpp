/*
 * Checks the files named to a command before anything opens them, and turns each fault into a
 * std::runtime_error whose message names the file and what is wrong with it. checkDatabaseFile
 * looks at the file's existence, kind and first bytes. checkOutputFile looks at the target's
 * folder and at any existing file under that name.
 */
#include "db_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <stdexcept>

namespace korva::apps {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

}  // namespace

void checkDatabaseFile(const QString &file)
{
    const QFileInfo info(file);
    if (!info.exists())
        fail(file + QStringLiteral(" does not exist"));
    if (!info.isFile())
        fail(file + QStringLiteral(" is not a file"));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        fail(QStringLiteral("cannot read ") + file + QStringLiteral(": ") + f.errorString());
    // An empty file skips the header test. The expected 16 bytes include the trailing NUL, so a
    // non-empty file shorter than 16 bytes never matches and is rejected.
    if (info.size() > 0 && f.read(16) != QByteArray("SQLite format 3\0", 16))
        fail(file + QStringLiteral(" is not a SQLite database"));
}

void checkOutputFile(const QString &file)
{
    const QFileInfo info(file);
    if (info.isDir())
        fail(file + QStringLiteral(" is a folder"));
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        fail(QStringLiteral("the folder ") + folder + QStringLiteral(" does not exist"));
    // Creating a throwaway file in the folder is what proves the folder takes new files. A
    // QTemporaryFile is removed again when it goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".korva-XXXXXX")));
    if (!probe.open())
        fail(QStringLiteral("cannot write into the folder ") + folder + QStringLiteral(": ")
             + probe.errorString());
    // The folder test alone does not cover an existing read-only target, so that case is checked
    // on its own.
    if (info.exists() && !info.isWritable())
        fail(QStringLiteral("cannot overwrite ") + file);
}

}  // namespace korva::apps

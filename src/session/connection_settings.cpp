/*
 * Gathers the connection settings in layers. Built-in defaults come first, then the [Database1]
 * group of the settings file in the host directory, then non-empty environment variables. Last, if
 * no role password came from either, the roles file beside the database file is read.
 * designTimeParams turns the result into the fixed parameter list, isPlainRolePassword checks a
 * role password's characters, and hostExecutableDirectory gives the folder that load is usually
 * called with.
 */
#include "session/connection_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace korva::session {

namespace {

// An empty variable counts as unset, so the environment can override a value but never blank it
// out.
QString fromEnvironment(const char *name, const QString &fallback)
{
    const QString value = qEnvironmentVariable(name);
    return value.isEmpty() ? fallback : value;
}

}  // namespace

ConnectionSettings ConnectionSettings::load(const QString &hostDirectory)
{
    ConnectionSettings s;
    const QString file = QDir(hostDirectory).filePath(QStringLiteral("faturamento_agente.ini"));
    // With an empty directory no file is looked up, and only the defaults and the environment
    // decide.
    if (!hostDirectory.isEmpty() && QFileInfo::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database1"));
        // Only Driver keeps its default when its key is missing; every other missing key becomes
        // an empty string.
        s.driver = ini.value(QStringLiteral("Driver"), s.driver).toString();
        s.serverName = ini.value(QStringLiteral("ServerName")).toString();
        s.userName = ini.value(QStringLiteral("UserName")).toString();
        s.password = ini.value(QStringLiteral("Password")).toString();
        s.databaseFile = ini.value(QStringLiteral("DatabaseFile")).toString();
        s.rolePassword = ini.value(QStringLiteral("RolePassword")).toString();
    }
    s.driver = fromEnvironment("KORVA_DB_DRIVER", s.driver);
    s.serverName = fromEnvironment("KORVA_SERVER_NAME", s.serverName);
    s.userName = fromEnvironment("KORVA_USER_NAME", s.userName);
    s.password = fromEnvironment("KORVA_PASSWORD", s.password);
    s.databaseFile = fromEnvironment("KORVA_DATABASE_FILE", s.databaseFile);
    s.rolePassword = fromEnvironment("KORVA_ROLE_PASSWORD", s.rolePassword);
    // The roles file is read only when no role password was found and a database file is known,
    // e.g. DatabaseFile "/srv/k.db" reads "/srv/k.db.ini"; a missing file leaves the password
    // empty.
    if (s.rolePassword.isEmpty() && !s.databaseFile.isEmpty()) {
        const QString roles = s.databaseFile + QStringLiteral(".ini");
        if (QFileInfo::exists(roles))
            s.rolePassword = QSettings(roles, QSettings::IniFormat)
                                 .value(QStringLiteral("roles/KORVA_USER"))
                                 .toString();
    }
    return s;
}

QStringList designTimeParams(const ConnectionSettings &s)
{
    // The line order is fixed, and the user name and password go into the list in clear text.
    QStringList params{
        QStringLiteral("SERVER NAME=") + s.serverName,
        QStringLiteral("NET PROTOCOL=TNS"),
        QStringLiteral("OPEN MODE=READ/WRITE"),
        QStringLiteral("SCHEMA CACHE SIZE=8"),
        QStringLiteral("LANGDRIVER=BLLT1PT0"),
        QStringLiteral("SQLQRYMODE=SERVER"),
        QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT"),
        QStringLiteral("SCHEMA CACHE TIME=-1"),
        QStringLiteral("MAX ROWS=-1"),
        QStringLiteral("BATCH COUNT=200"),
        QStringLiteral("ENABLE SCHEMA CACHE=FALSE"),
        QStringLiteral("SCHEMA CACHE DIR="),
        QStringLiteral("ENABLE BCD=FALSE"),
        QStringLiteral("ENABLE INTEGERS=FALSE"),
        QStringLiteral("LIST SYNONYMS=NONE"),
        QStringLiteral("ROWSET SIZE=20"),
        QStringLiteral("BLOBS TO CACHE=6144"),
        QStringLiteral("BLOB SIZE=8192"),
        QStringLiteral("USER NAME=") + s.userName,
        QStringLiteral("PASSWORD=") + s.password,
        QStringLiteral("DEFAULT COMPANY=1"),
    };
    // The comparison is exact and case-sensitive; only QSQLITE gets the DATABASE NAME line,
    // appended last.
    if (s.driver == QLatin1String("QSQLITE"))
        params << QStringLiteral("DATABASE NAME=") + s.databaseFile;
    return params;
}

bool isPlainRolePassword(const QString &password)
{
    // Empty passwords and those longer than 30 characters are refused before any character is
    // checked.
    if (password.isEmpty() || password.size() > 30)
        return false;
    for (const QChar c : password) {
        // Only ASCII letters and digits plus _, $ and # pass, e.g. "abc_1" passes while "a b" and
        // accented letters fail.
        const bool ok = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')
                        || (c >= u'0' && c <= u'9') || c == u'_' || c == u'$' || c == u'#';
        if (!ok)
            return false;
    }
    return true;
}

QString hostExecutableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, /proc/self/exe is resolved through symlinks to the real
    // executable, and that file's folder is returned.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath())
        .absolutePath();
}

}  // namespace korva::session

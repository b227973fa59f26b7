#pragma once
// Deployment settings of the data module's own connection (the one Database1
// opens by itself before a host hands it a connection). Never literals in
// code; secrets are never logged or put into an error text.
//
// Read from the settings file "faturamento_agente.ini" beside the host
// executable, group [Database1]: Driver (Qt driver, QSQLITE unless set),
// ServerName, UserName, Password, DatabaseFile (the SQLite stand-in),
// RolePassword. Environment variables override the file: KORVA_DB_DRIVER,
// KORVA_SERVER_NAME, KORVA_USER_NAME, KORVA_PASSWORD, KORVA_DATABASE_FILE and
// KORVA_ROLE_PASSWORD. When neither gives a role password, the stand-in
// database's own deployment file "<DatabaseFile>.ini" ([roles] KORVA_USER,
// written by `korva demo-db`) is read.
#include <QString>
#include <QStringList>

namespace korva::session {

struct ConnectionSettings {
    QString driver = QStringLiteral("QSQLITE");
    QString serverName;
    QString userName;
    QString password;
    QString databaseFile;
    QString rolePassword;

    static ConnectionSettings load(const QString &hostDirectory);
};

// The design-time parameter list of Database1, one "name=value" line each in
// the fixed order; for the SQLite stand-in "DATABASE NAME=<file>" follows.
QStringList designTimeParams(const ConnectionSettings &settings);

// The role password is written into a SET ROLE statement; only what Oracle
// accepts as an unquoted password (letters, digits, _ $ #) may go there.
bool isPlainRolePassword(const QString &password);

// The folder of the host process's executable: QCoreApplication's when there
// is one, otherwise the folder of /proc/self/exe.
QString hostExecutableDirectory();

}  // namespace korva::session

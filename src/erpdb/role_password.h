#pragma once
// The application role KORVA_USER of the stand-in. Its password is a setting
// of the deployment; the database keeps only a salted PBKDF2-HMAC-SHA256
// digest of it (table ERPDB_ROLE; korva_erpdb.role on a server), and nothing here ever writes the password
// to a log or an error text.
#include <QSqlDatabase>
#include <QString>

#include <string>

struct sqlite3;

namespace korva::erpdb {

inline constexpr const char *kApplicationRole = "KORVA_USER";

// Stores (or replaces) the digest of the role's password.
void setRolePassword(sqlite3 *db, const QString &role, const QString &password);

// True when the role exists and the password matches (role names compare
// case-insensitively, as Oracle's unquoted names do).
bool checkRolePassword(sqlite3 *db, const std::string &role, const std::string &password);

// SET ROLE ... IDENTIFIED BY: returns normally when the password matches;
// otherwise throws ErpError with Oracle's message: "ORA-01979: missing or
// invalid password for role 'KORVA_USER'", or ORA-01919 for an unknown role.
void enableRole(sqlite3 *db, const std::string &role, const std::string &password);

// The same on a PostgreSQL server holding the stand-in (its digest table is
// korva_erpdb.role). The password never travels to the server: the digest
// comes to the client, which compares.
void setRolePassword(QSqlDatabase &server, const QString &role, const QString &password);
void enableRole(QSqlDatabase &server, const std::string &role, const std::string &password);

// A new random password in the deployed form: 29 capital letters and digits.
QString generateRolePassword();

// Where a deployment keeps the role password of a stand-in database file:
// the environment variable KORVA_ROLE_PASSWORD when set and not empty;
// otherwise the key "roles/KORVA_USER" of the settings file
// roleSettingsFile(databaseFile). Empty when neither holds one. For a
// server's URI only the environment variable counts.
QString rolePasswordSetting(const QString &databaseFile);
QString roleSettingsFile(const QString &databaseFile);

// Writes the password to roleSettingsFile(databaseFile), readable by the
// owner only. Throws ErpError when the file cannot be written.
void writeRolePasswordSetting(const QString &databaseFile, const QString &password);

}  // namespace korva::erpdb

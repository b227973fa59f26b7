/*
 * Stores and checks the salted PBKDF2-HMAC-SHA256 digest of a role's password, in the SQLite table
 * ERPDB_ROLE or the server table korva_erpdb.role, and finds or writes a deployment's password
 * setting. Both back ends read salt, iteration count and digest, then compute and compare on the
 * client through the shared compare; refuse turns the result into Oracle's error messages. Role
 * names are uppercased both when stored and when looked up, so any case matches. On the server the
 * bytes travel as hex text through encode and decode.
 */
#include "erpdb/role_password.h"

#include "erpdb/sqlite_statement.h"
#include "platform/data/postgres_uri.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QtEndian>

namespace korva::erpdb {

namespace {

// Stored with each digest, and check uses the stored count, so changing this affects only digests
// written afterwards.
constexpr int kIterations = 20000;
// A fresh random salt of this many bytes is drawn for each stored digest.
constexpr int kSaltBytes = 16;
constexpr const char *kEnvironmentVariable = "KORVA_ROLE_PASSWORD";
constexpr const char *kSettingsKey = "roles/KORVA_USER";

// PBKDF2 (RFC 8018) with HMAC-SHA256, one 32-byte block.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations)
{
    // Computes only the first output block: U1 = HMAC(password, salt || INT(1)), then each Ui =
    // HMAC(password, U(i-1)) is XORed into the output, giving 32 bytes, SHA-256's size. reset
    // keeps the key; with one or fewer iterations the result is U1 alone.
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    QByteArray block(4, '\0');
    qToBigEndian<quint32>(1, block.data());
    mac.addData(salt);
    mac.addData(block);
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int k = 0; k < out.size(); ++k)
            out[k] = static_cast<char>(out[k] ^ u[k]);
    }
    return out;
}

// Different lengths fail at once; otherwise every byte is compared whatever came before, so the
// time does not depend on where the first difference lies.
bool equalInConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

// QString's toUpper works on Unicode characters rather than on single bytes.
std::string upper(const std::string &text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

enum class RoleCheck { Match, Mismatch, UnknownRole };

RoleCheck compare(const std::string &password, const QByteArray &salt, int iterations,
                  const QByteArray &stored)
{
    const QByteArray digest = pbkdf2(QByteArray::fromStdString(password), salt, iterations);
    return equalInConstantTime(digest, stored) ? RoleCheck::Match : RoleCheck::Mismatch;
}

// No row means UnknownRole; the blob lambda copies each column's bytes into a QByteArray of the
// column's exact length.
RoleCheck check(sqlite3 *db, const std::string &role, const std::string &password)
{
    SqliteStatement q(db, "SELECT SALT, ITERATIONS, HASH FROM ERPDB_ROLE WHERE ROLE_NAME = ?");
    q.bind(1, upper(role));
    if (!q.step())
        return RoleCheck::UnknownRole;
    auto blob = [&](int column) {
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(q.handle(), column)),
                          sqlite3_column_bytes(q.handle(), column));
    };
    return compare(password, blob(0), static_cast<int>(q.columnInt(1)), blob(2));
}

// Unlike the SQLite check, a failing query throws an ErpError instead of reporting a result; hex
// values are decoded back to bytes before comparing.
RoleCheck check(QSqlDatabase &server, const std::string &role, const std::string &password)
{
    QSqlQuery q(server);
    q.prepare(QStringLiteral("SELECT encode(salt, 'hex'), iterations, encode(hash, 'hex') "
                             "FROM korva_erpdb.role WHERE role_name = ?"));
    q.addBindValue(QString::fromStdString(upper(role)));
    if (!q.exec())
        throw ErpError("cannot read the role digest: "
                       + q.lastError().databaseText().toStdString());
    if (!q.next())
        return RoleCheck::UnknownRole;
    return compare(password, QByteArray::fromHex(q.value(0).toByteArray()), q.value(1).toInt(),
                   QByteArray::fromHex(q.value(2).toByteArray()));
}

// Match returns normally; both messages name the role in uppercase.
void refuse(RoleCheck result, const std::string &role)
{
    switch (result) {
    case RoleCheck::Match:
        return;
    case RoleCheck::Mismatch:
        throw ErpError("ORA-01979: missing or invalid password for role '" + upper(role) + "'");
    case RoleCheck::UnknownRole:
        throw ErpError("ORA-01919: role '" + upper(role) + "' does not exist");
    }
}

}  // namespace

// Each call draws a new salt, so the same password gives a different digest; INSERT OR REPLACE on
// the ROLE_NAME primary key overwrites an earlier row.
void setRolePassword(sqlite3 *db, const QString &role, const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray digest = pbkdf2(password.toUtf8(), salt, kIterations);
    SqliteStatement q(
        db,
        "INSERT OR REPLACE INTO ERPDB_ROLE (ROLE_NAME, SALT, ITERATIONS, HASH) VALUES (?, ?, ?, ?)");
    q.bind(1, role.toUpper().toStdString());
    q.bindBlob(2, salt.constData(), static_cast<int>(salt.size()));
    q.bind(3, static_cast<std::int64_t>(kIterations));
    q.bindBlob(4, digest.constData(), static_cast<int>(digest.size()));
    q.run();
}

bool checkRolePassword(sqlite3 *db, const std::string &role, const std::string &password)
{
    return check(db, role, password) == RoleCheck::Match;
}

void enableRole(sqlite3 *db, const std::string &role, const std::string &password)
{
    refuse(check(db, role, password), role);
}

// ON CONFLICT on role_name replaces salt, iteration count and digest of an existing row in one
// statement.
void setRolePassword(QSqlDatabase &server, const QString &role, const QString &password)
{
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray digest = pbkdf2(password.toUtf8(), salt, kIterations);
    QSqlQuery q(server);
    q.prepare(QStringLiteral(
        "INSERT INTO korva_erpdb.role (role_name, salt, iterations, hash) "
        "VALUES (?, decode(?, 'hex'), ?, decode(?, 'hex')) ON CONFLICT (role_name) DO UPDATE "
        "SET salt = EXCLUDED.salt, iterations = EXCLUDED.iterations, hash = EXCLUDED.hash"));
    q.addBindValue(role.toUpper());
    q.addBindValue(QString::fromLatin1(salt.toHex()));
    q.addBindValue(kIterations);
    q.addBindValue(QString::fromLatin1(digest.toHex()));
    if (!q.exec())
        throw ErpError("cannot store the role digest: "
                       + q.lastError().databaseText().toStdString());
}

void enableRole(QSqlDatabase &server, const std::string &role, const std::string &password)
{
    refuse(check(server, role, password), role);
}

// bounded(36) yields 0 to 35, which indexes the 36 symbols without reaching the terminating NUL.
QString generateRolePassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString password;
    for (int i = 0; i < 29; ++i)
        password += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    return password;
}

QString roleSettingsFile(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".ini");
}

// The environment variable wins when not empty; a server URI otherwise gets an empty result; a
// file path reads key roles/KORVA_USER from the file beside it, so for "demo.db" that is
// "demo.db.ini", and a missing file gives empty without being created.
QString rolePasswordSetting(const QString &databaseFile)
{
    const QString fromEnvironment = qEnvironmentVariable(kEnvironmentVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    if (data::isPostgresUri(databaseFile))
        return {};  // a server's role password is the environment's only
    const QString file = roleSettingsFile(databaseFile);
    if (!QFile::exists(file))
        return {};
    const QSettings settings(file, QSettings::IniFormat);
    return settings.value(QLatin1String(kSettingsKey)).toString();
}

void writeRolePasswordSetting(const QString &databaseFile, const QString &password)
{
    const QString path = roleSettingsFile(databaseFile);
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed write
    // leaves an earlier file whole; the owner-only permissions are set before the password is
    // written.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ErpError("cannot write the role settings file " + path.toStdString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write("[roles]\nKORVA_USER=" + password.toUtf8() + "\n");
    if (!file.commit())
        throw ErpError("cannot write the role settings file " + path.toStdString());
}

}  // namespace korva::erpdb

/*
 * Turns a driver's failure into the Oracle-style message that a DatabaseError carries. The SQLite
 * and PostgreSQL wrappers convert between QString and std::string around the translator's
 * printers. errorMessage picks which rules apply from the dialect.
 */
#include "platform/data/internal/error_text.h"

#include "platform/data/postgres_connection.h"
#include "platform/oracle/translator/postgres/postgres_errors.h"
#include "platform/oracle/translator/sqlite/sqlite_errors.h"

namespace korva::data {

QString sqliteMessageAsOracle(const QString &message, const QString &statement)
{
    return QString::fromStdString(
        korva::oracle::sqliteErrorAsOracle(message.toStdString(), statement.toStdString()));
}

QString postgresMessageAsOracle(const QString &sqlState, const QString &message,
                                const QString &statement)
{
    return QString::fromStdString(korva::oracle::postgresErrorAsOracle(
        sqlState.toStdString(), message.toStdString(), statement.toStdString()));
}

QString errorMessage(const QSqlError &error, Dialect dialect, const QString &statement)
{
    // The database's own text is preferred; Qt's combined text is used only when the driver gave
    // none.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (dialect) {
    case Dialect::SqliteOracle:
        return sqliteMessageAsOracle(text, statement);
    case Dialect::PostgresOracle: {
        const QString oracle = postgresMessageAsOracle(error.nativeErrorCode(), text, statement);
        // A blank or whitespace-only translation becomes the lost-server message, so the user
        // never reads an empty error.
        return oracle.trimmed().isEmpty() ? lostServerMessage() : oracle;
    }
    case Dialect::NativeOracle:
        // Native Oracle messages are already Oracle's and are returned unchanged.
        break;
    }
    return text;
}

QString lostServerMessage()
{
    return QStringLiteral("The connection to the PostgreSQL server was lost; nothing was written");
}

}  // namespace korva::data

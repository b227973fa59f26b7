/*
 * Streams rows into a table through libpq's COPY FROM STDIN on the connection's own handle. The
 * constructor starts the copy, row sends each prepared line, and finish ends the copy and collects
 * the server's verdict. The destructor abandons a copy still open. The static helpers escape field
 * text and bytes into COPY's text format.
 */
#include "platform/data/postgres_copy.h"

#include "platform/data/database_error.h"
#include "platform/data/postgres_connection.h"

#include <libpq-fe.h>

namespace korva::data {

namespace {

QString serverError(PGconn *pg)
{
    return QString::fromUtf8(PQerrorMessage(pg)).trimmed();
}

}  // namespace

PostgresCopy::PostgresCopy(QSqlDatabase &connection, const QString &table,
                           const QStringList &columns)
    : pg_(postgresHandle(connection))
{
    if (!pg_)
        throw DatabaseError(QStringLiteral("Not an open PostgreSQL connection"));
    // Each column name is double-quoted as given; the table text goes in as the caller printed it.
    QString sql = QStringLiteral("COPY ") + table + QStringLiteral(" (");
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += (i ? QStringLiteral(", \"") : QStringLiteral("\"")) + columns[i] + u'"';
    sql += QStringLiteral(") FROM STDIN");
    PGresult *result = PQexec(pg_, sql.toUtf8().constData());
    const bool started = PQresultStatus(result) == PGRES_COPY_IN;
    PQclear(result);
    if (!started)
        throw DatabaseError(serverError(pg_));
    // Set only once the server accepted COPY, so the destructor cancels only a copy that is
    // running.
    open_ = true;
}

PostgresCopy::~PostgresCopy()
{
    if (open_) {
        // A non-null message makes the server fail the COPY and discard the rows sent. The
        // remaining results are then drained so the connection is free for its next statement.
        PQputCopyEnd(pg_, "abandoned");
        while (PGresult *r = PQgetResult(pg_))
            PQclear(r);
    }
}

void PostgresCopy::row(const QByteArray &line)
{
    if (PQputCopyData(pg_, line.constData(), static_cast<int>(line.size())) != 1)
        throw DatabaseError(serverError(pg_));
}

void PostgresCopy::finish()
{
    // Cleared first, so after a failed end the destructor does not try to end the copy again.
    open_ = false;
    if (PQputCopyEnd(pg_, nullptr) != 1)
        throw DatabaseError(serverError(pg_));
    QString error;
    while (PGresult *r = PQgetResult(pg_)) {
        // Only the first failing result's message is kept, but every result is cleared.
        if (PQresultStatus(r) != PGRES_COMMAND_OK && error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    }
    if (!error.isEmpty())
        throw DatabaseError(error);
}

void PostgresCopy::appendText(QByteArray &line, const char *text, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        switch (const char c = text[i]) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

void PostgresCopy::appendBytes(QByteArray &line, const char *bytes, qsizetype size)
{
    // Example: the bytes 01 FF append \\x01ff to the line, which COPY unescapes to \x01ff for
    // bytea.
    line += "\\\\x";  // bytea's \x, its backslash escaped for COPY
    line += QByteArray::fromRawData(bytes, size).toHex();
}

}  // namespace korva::data

#pragma once
// Rows streamed into a PostgreSQL table with COPY ... FROM STDIN, for bulk
// loads (the stand-in's demo data): a few megabytes a second more than
// INSERTs could give. Text format: fields separated by tabs, NULL as \N.
#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

struct pg_conn;

namespace korva::data {

class PostgresCopy {
public:
    // Starts COPY into table (as printed: "SCHEMA"."TABLE") of the columns
    // (names as stored). Throws DatabaseError with the server's message.
    PostgresCopy(QSqlDatabase &connection, const QString &table, const QStringList &columns);
    // Ends a copy that finish() did not end, throwing nothing.
    ~PostgresCopy();
    PostgresCopy(const PostgresCopy &) = delete;
    PostgresCopy &operator=(const PostgresCopy &) = delete;

    // One row: fields already written with field() and null(), separated by
    // tabs, ended by a newline. Throws DatabaseError.
    void row(const QByteArray &line);
    // Ends the copy; throws DatabaseError when the server refused a row.
    void finish();

    // A field's text with backslash, tab, newline and carriage return escaped.
    static void appendText(QByteArray &line, const char *text, qsizetype size);
    // Binary data as bytea's hex input.
    static void appendBytes(QByteArray &line, const char *bytes, qsizetype size);
    static constexpr const char *kNull = "\\N";

private:
    pg_conn *pg_ = nullptr;
    bool open_ = false;
};

}  // namespace korva::data

#pragma once
// A PostgreSQL connection URI as `--db` and the "DATABASE NAME" parameter
// take it: postgresql://[user@][host][:port][/database][?key=value&...]
// (also postgres://). Query keys host, port, user and dbname override the
// parts before them; host may be a socket directory (a path). A password is
// never taken from the URI: it comes from PGPASSWORD or ~/.pgpass, which
// the PostgreSQL client library reads itself.
#include <QString>

#include <optional>

namespace korva::data {

struct PostgresUri {
    QString host;  // a host name, or a socket directory when it starts with '/'
    int port = -1;
    QString user;
    QString database;
};

// Whether the text is meant as a PostgreSQL URI (by its scheme).
bool isPostgresUri(const QString &text);

// The parts of a PostgreSQL URI. Throws DatabaseError naming what is wrong:
// a password in the URI, an unknown query key, a bad port. The message
// never repeats the URI (it may hold a secret).
PostgresUri parsePostgresUri(const QString &text);

}  // namespace korva::data

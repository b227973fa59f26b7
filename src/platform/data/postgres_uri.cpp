#include "platform/data/postgres_uri.h"

#include "platform/data/database_error.h"

#include <QUrl>
#include <QUrlQuery>

namespace korva::data {

namespace {

[[noreturn]] void refuse(const QString &what)
{
    throw DatabaseError(QStringLiteral("PostgreSQL URI: %1").arg(what));
}

}  // namespace

bool isPostgresUri(const QString &text)
{
    const QString t = text.trimmed();
    return t.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

PostgresUri parsePostgresUri(const QString &text)
{
    // StrictMode makes a URI with invalid characters fail isValid instead of being fixed up.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        refuse(QStringLiteral("not a valid URI"));
    if (!url.password().isEmpty())
        refuse(QStringLiteral("a password in the URI is not accepted; set PGPASSWORD or use "
                              "~/.pgpass"));
    PostgresUri uri;
    uri.host = url.host();
    // -1 when the URI names no port, which openPostgresConnection then leaves unset.
    uri.port = url.port(-1);
    uri.user = url.userName();
    QString path = url.path();
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    if (path.contains(u'/'))
        refuse(QStringLiteral("the database name may not contain '/'"));
    uri.database = path;
    const QUrlQuery query(url);
    // Parameters apply in order, so a repeated key keeps its last value.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host")) {
            uri.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            uri.port = value.toInt(&ok);
            // Example: port=0, port=70000 and port=abc are all refused.
            if (!ok || uri.port <= 0 || uri.port > 65535)
                refuse(QStringLiteral("the port is not a number from 1 to 65535"));
        } else if (key == QLatin1String("user")) {
            uri.user = value;
        } else if (key == QLatin1String("dbname")) {
            uri.database = value;
        } else if (key == QLatin1String("password")) {
            refuse(QStringLiteral("a password in the URI is not accepted; set PGPASSWORD or use "
                                  "~/.pgpass"));
        } else {
            refuse(QStringLiteral("unknown parameter '%1' (host, port, user and dbname are "
                                  "understood)")
                       .arg(key));
        }
    }
    return uri;
}

}  // namespace korva::data

#include "platform/data/internal/error_text.h"

#include "platform/oracle/translator/postgres/postgres_errors.h"

#include <QRegularExpression>

namespace korva::data {

namespace {

QString verbOf(const QString &sql)
{
    static const QRegularExpression word(QStringLiteral("^\\s*(\\w+)"));
    return word.match(sql).captured(1).toUpper();
}

QString oracleName(QString name)
{
    return name.trimmed().replace(QStringLiteral("__"), QStringLiteral("."));
}

// "T.C" -> "\"S\".\"T\".\"C\"" with T possibly SCHEMA__TABLE
QString quotedColumn(const QString &detail)
{
    QStringList parts = oracleName(detail).split(u'.');
    for (QString &p : parts)
        p = u'"' + p + u'"';
    return parts.join(u'.');
}

}  // namespace

QString sqliteMessageAsOracle(const QString &m, const QString &statement)
{
    static const QString unique = QStringLiteral("UNIQUE constraint failed: ");
    static const QString notNull = QStringLiteral("NOT NULL constraint failed: ");
    static const QString check = QStringLiteral("CHECK constraint failed: ");
    if (m.startsWith(unique))
        return QStringLiteral("ORA-00001: unique constraint (%1) violated")
            .arg(oracleName(m.mid(unique.size())));
    if (m.startsWith(notNull)) {
        const QString col = quotedColumn(m.mid(notNull.size()));
        return verbOf(statement) == QLatin1String("UPDATE")
                   ? QStringLiteral("ORA-01407: cannot update (%1) to NULL").arg(col)
                   : QStringLiteral("ORA-01400: cannot insert NULL into (%1)").arg(col);
    }
    if (m == QLatin1String("FOREIGN KEY constraint failed"))
        return verbOf(statement) == QLatin1String("DELETE")
                   ? QStringLiteral("ORA-02292: integrity constraint violated - child record found")
                   : QStringLiteral(
                       "ORA-02291: integrity constraint violated - parent key not found");
    if (m.startsWith(check))
        return QStringLiteral("ORA-02290: check constraint (%1) violated")
            .arg(oracleName(m.mid(check.size())));
    if (m == QLatin1String("database is locked") || m == QLatin1String("database table is locked"))
        return QStringLiteral(
            "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired");
    return m;
}

QString postgresMessageAsOracle(const QString &sqlState, const QString &message,
                                const QString &statement)
{
    return QString::fromStdString(korva::oracle::postgresErrorAsOracle(
        sqlState.toStdString(), message.toStdString(), statement.toStdString()));
}

QString errorMessage(const QSqlError &error, Dialect dialect, const QString &statement)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    switch (dialect) {
    case Dialect::SqliteOracle:
        return sqliteMessageAsOracle(text, statement);
    case Dialect::PostgresOracle:
        return postgresMessageAsOracle(error.nativeErrorCode(), text, statement);
    case Dialect::NativeOracle:
        break;
    }
    return text;
}

}  // namespace korva::data

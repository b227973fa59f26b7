#include "platform/grid/title_sort.h"

#include "platform/data/query.h"

#include <QCursor>
#include <QGuiApplication>

namespace korva::grid {

QStringList orderedByField(const QStringList &lines, const QString &field)
{
    const QString orderBy = QString::fromLatin1(kOrderByMarker);
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(orderBy))
            last = i;
    QStringList result = lines;
    if (last >= 0)
        result.erase(result.begin() + last, result.end());
    else
        result << QString::fromLatin1(kWhereMarker);
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    result << orderBy << QStringLiteral("ORDER BY \"%1\"").arg(quoted);
    return result;
}

void sortByField(data::TQuery &query, const QString &field)
{
    struct WaitCursor {
        WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    } wait;
    query.setSql(orderedByField(query.sql(), field));
    query.open();
}

}  // namespace korva::grid

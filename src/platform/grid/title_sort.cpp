/*
 * Rewrites a query's statement lines so that they end in a generated ORDER BY after the ORDER BY
 * marker line, then reopens the query with the new statement.
 */
#include "platform/grid/title_sort.h"

#include "platform/data/query.h"
#include "platform/ui/wait_cursor.h"

namespace korva::grid {

QStringList orderedByField(const QStringList &lines, const QString &field)
{
    const QString orderBy = QString::fromLatin1(kOrderByMarker);
    qsizetype last = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].contains(orderBy))
            last = i;
    QStringList result = lines;
    // With the marker at index 2 of four lines, indices 2 and 3 are dropped before the marker and
    // the new clause are appended again.
    if (last >= 0)
        result.erase(result.begin() + last, result.end());
    else
        result << QString::fromLatin1(kWhereMarker);
    result << orderBy << QStringLiteral("ORDER BY ") + quotedName(field);
    return result;
}

QString quotedName(const QString &name)
{
    QString inner = name;
    // For example, a"b becomes "a""b".
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

void sortByField(data::TQuery &query, const QString &field)
{
    ui::SqlWaitCursor wait;
    query.setSql(orderedByField(query.sql(), field));
    query.open();
}

}  // namespace korva::grid

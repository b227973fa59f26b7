#pragma once
// Sorting a grid's query by a column title. Statements that grids sort carry
// the comment lines "/* Clausula WHERE */" and "/* Clausula ORDER BY */": a
// generated ORDER BY line goes directly after the second.
#include <QString>
#include <QStringList>

namespace korva::data {
class TQuery;
}

namespace korva::grid {

inline constexpr const char *kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char *kOrderByMarker = "/* Clausula ORDER BY */";

// "name" with inner double quotes doubled: a column as a statement names it.
QString quotedName(const QString &name);

// The statement ordered by `field` (ascending): everything from the last
// line that holds the ORDER BY marker on is dropped (without such a line
// the WHERE marker line is appended), then the ORDER BY marker and
// 'ORDER BY "field"' (quotes inside the name doubled) are appended.
QStringList orderedByField(const QStringList &lines, const QString &field);

// Sets the query's statement to orderedByField() and opens it again, with the
// wait cursor shown meanwhile. An error while reopening propagates; the
// statement keeps the new lines and the cursor is restored.
void sortByField(data::TQuery &query, const QString &field);

}  // namespace korva::grid

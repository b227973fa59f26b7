#pragma once
// The statements of the lookup dialogs: the wrapping layouts with their
// marker lines, the WHERE line built from a column, a case mode, an operator
// and a typed value, and the ORDER BY line of a title click.
//
// A typed value only ever reaches a statement inside one string literal
// whose apostrophes are doubled, and a column only as a double-quoted name
// whose double quotes are doubled, so no text a user types can change the
// statement's structure. Markers are found as whole lines, so a value that
// quotes a marker cannot move the place of the next WHERE line.
#include "platform/grid/title_sort.h"

#include <QString>
#include <QStringList>

namespace korva::lookup {

// The radio buttons "&Maiúsculas", "Mi&núsculas" and "&Idêntico".
enum class CaseMode { Upper, Lower, Identical };
// The plain dialog's search modes "Conteúdo", "Iniciado por", "Finalizado por".
enum class SearchMode { Contains, StartsWith, EndsWith };

// 'text' with inner apostrophes doubled.
QString sqlLiteral(const QString &text);

// The predicate after the column expression: "LIKE '%v%' " for "Contendo",
// "LIKE 'v%' " for "Iniciado", "LIKE '%v' " for "Finalizado", otherwise the
// operator ("=", "<", "<=", ">", ">=", "<>" or empty), a blank and 'v'. The
// value is trimmed; percent signs and underscores keep their LIKE meaning.
// Throws std::invalid_argument for any other operator text.
QString predicate(const QString &op, const QString &value);

// "WHERE Upper("COL") LIKE 'V%' " and its lower-case and exact twins.
QString whereLine(const QString &column, CaseMode mode, const QString &op, const QString &value);

// "SELECT * FROM (", sql, ")", the two markers and, when orderField is not
// blank, "ORDER BY "orderField"".
QStringList wrappedStatement(const QString &sql, const QString &orderField = QString());
// The multi-selection dialog's layout: "SELECT T.*  FROM (", sql, ") T " and
// the two markers.
QStringList reportStatement(const QString &sql);

// Replaces everything between the WHERE marker and the ORDER BY marker by
// `line` (the previous WHERE line goes). Without both markers in that order
// the lines stay as they are and the result is false. (A title click's
// ORDER BY line is grid::orderedByField's.)
bool replaceWhereLine(QStringList &lines, const QString &line);

// The value of the plain dialog's parameter "WordSearch": the text in upper
// case, trimmed, with "%" on the side(s) the mode asks for.
QString wordSearchPattern(const QString &text, SearchMode mode);

// The statement after a title click in the plain dialog: its WHERE
// condition kept, any ORDER BY replaced by one on the clicked column, which
// is ascending unless the statement already sorts ascending on that column.
// `text` is the statement's lines, each followed by "\n".
QString toggledOrderStatement(const QString &text, const QString &fieldName);

}  // namespace korva::lookup

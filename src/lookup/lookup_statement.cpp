/*
 * Builds and edits the SQL text of the lookup dialogs. predicate wraps a typed value with
 * sqlLiteral, and whereLine puts a column expression in front of it, wrapped in Upper or Lower
 * when a case mode asks for that. replaceWhereLine then places that line between the marker lines
 * laid out by wrappedStatement and reportStatement. toggledOrderStatement works on the joined text
 * instead, finding the first "where" and "order by" by substring search.
 */
#include "lookup/lookup_statement.h"

#include <stdexcept>

namespace korva::lookup {

// Doubling each apostrophe keeps the value one literal: it's becomes 'it''s'.
QString sqlLiteral(const QString &text)
{
    QString inner = text;
    inner.replace(u'\'', QStringLiteral("''"));
    return u'\'' + inner + u'\'';
}

QString predicate(const QString &op, const QString &value)
{
    // Trimmed once here, so the LIKE forms and the comparisons all see the same value; op
    // "Iniciado" with " ab " gives "LIKE 'ab%' ".
    const QString v = value.trimmed();
    if (op == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + sqlLiteral(u'%' + v + u'%') + u' ';
    if (op == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + sqlLiteral(v + u'%') + u' ';
    if (op == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + sqlLiteral(u'%' + v) + u' ';
    // An empty op is accepted and gives " 'v' ", a bare literal after the column expression.
    static const QStringList comparisons{
        QString(),           QStringLiteral("="),  QStringLiteral("<"), QStringLiteral("<="),
        QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("<>")};
    if (!comparisons.contains(op))
        throw std::invalid_argument("unknown lookup operator");
    return op + u' ' + sqlLiteral(v) + u' ';
}

QString whereLine(const QString &column, CaseMode mode, const QString &op, const QString &value)
{
    QString expression = grid::quotedName(column);
    // The value is cased like the column expression, so Upper mode with "ab" compares Upper of the
    // quoted column against 'AB'.
    QString typed = value;
    switch (mode) {
    case CaseMode::Upper:
        expression = QStringLiteral("Upper(") + expression + u')';
        typed = typed.toUpper();
        break;
    case CaseMode::Lower:
        expression = QStringLiteral("Lower(") + expression + u')';
        typed = typed.toLower();
        break;
    case CaseMode::Identical:
        break;
    }
    return QStringLiteral("WHERE ") + expression + u' ' + predicate(op, typed);
}

QStringList wrappedStatement(const QString &sql, const QString &orderField)
{
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"),
                      QString::fromLatin1(grid::kWhereMarker),
                      QString::fromLatin1(grid::kOrderByMarker)};
    // A blank orderField adds no ORDER BY line, so the ORDER BY marker stays last.
    if (!orderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + grid::quotedName(orderField.trimmed());
    return lines;
}

QStringList reportStatement(const QString &sql)
{
    return {QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "),
            QString::fromLatin1(grid::kWhereMarker), QString::fromLatin1(grid::kOrderByMarker)};
}

namespace {

qsizetype lastMarkerLine(const QStringList &lines, const char *marker)
{
    // Scans backwards so the last matching line wins; each line is trimmed first, so blanks around
    // a marker still match.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].trimmed() == QLatin1String(marker))
            return i;
    return -1;
}

}  // namespace

bool replaceWhereLine(QStringList &lines, const QString &line)
{
    const qsizetype where = lastMarkerLine(lines, grid::kWhereMarker);
    const qsizetype order = lastMarkerLine(lines, grid::kOrderByMarker);
    // order <= where covers a missing ORDER BY marker (-1) as well as markers in the wrong order.
    if (where < 0 || order <= where)
        return false;
    lines.remove(where + 1, order - where - 1);
    lines.insert(where + 1, line);
    return true;
}

QString wordSearchPattern(const QString &text, SearchMode mode)
{
    const QString v = text.toUpper().trimmed();
    switch (mode) {
    case SearchMode::Contains:
        return u'%' + v + u'%';
    case SearchMode::StartsWith:
        return v + u'%';
    case SearchMode::EndsWith:
        return u'%' + v;
    }
    return v;
}

QString toggledOrderStatement(const QString &text, const QString &fieldName)
{
    const QString lower = text.toLower();
    const qsizetype where = lower.indexOf(QLatin1String("where"));
    const qsizetype order = lower.indexOf(QLatin1String("order by"));
    // Everything up to the final line break.
    const qsizetype end = text.endsWith(u'\n') ? text.size() - 1 : text.size();
    auto span = [&](qsizetype from, qsizetype to) {
        return to > from ? text.mid(from, to - from) : QString();
    };
    QString base = text;
    QString condition;
    if (where >= 0) {
        base = text.left(where);
        // The condition starts 6 characters after "where" (the word plus one character) and runs
        // to "order by" or the end; "select x\nwhere a=1\n" gives where=9 and a condition of
        // "a=1".
        condition = span(where + 6, order >= 0 ? order : end);
    } else if (order >= 0) {
        base = text.left(order);
    }
    QString statement = base;
    if (!condition.trimmed().isEmpty())
        statement += QStringLiteral(" where ") + condition.trimmed();

    const QString column = grid::quotedName(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString descending = QStringLiteral(" DESC /* ORDER DESC */");
    // Only the exact ascending suffix written below counts as ascending, so a first click, or any
    // other earlier ordering, yields ASC and the next click DESC.
    const bool sortedAscending = text.contains(QStringLiteral(" order by ") + column + ascending);
    // A click always leaves the statement sorted on the clicked column, also
    // when its old ordering was that bare column name.
    statement += QStringLiteral(" order by ") + column + (sortedAscending ? descending : ascending);
    return statement;
}

}  // namespace korva::lookup

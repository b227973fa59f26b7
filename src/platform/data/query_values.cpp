#include "platform/data/internal/query_parts.h"

#include <cstdint>

namespace korva::data::query_values {

namespace {

bool isDigits(const QString &s, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

}  // namespace

// Whether a text is as long as a date text and has its dashes, the test
// that spares other texts of a date column or expression the conversion.
bool hasDateShape(const QString &s, bool dateOnlyToo)
{
    return (s.size() == 19 || (dateOnlyToo && s.size() == 10)) && s[4] == u'-' && s[7] == u'-';
}

namespace {

// 'YYYY-MM-DD HH:MM:SS' (or 'YYYY-MM-DD' when dateOnlyToo) as a QDateTime;
// an invalid QDateTime otherwise.
QDateTime parseDateText(const QString &s, bool dateOnlyToo)
{
    if (!hasDateShape(s, dateOnlyToo))
        return {};
    const bool full = s.size() == 19;
    if (!isDigits(s, 0, 4) || !isDigits(s, 5, 2) || !isDigits(s, 8, 2))
        return {};
    const QDate date(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt());
    if (!date.isValid())
        return {};
    if (!full)
        return QDateTime(date, QTime(0, 0));
    if (s[10] != u' ' || !isDigits(s, 11, 2) || s[13] != u':' || !isDigits(s, 14, 2)
        || s[16] != u':' || !isDigits(s, 17, 2))
        return {};
    const QTime time(s.mid(11, 2).toInt(), s.mid(14, 2).toInt(), s.mid(17, 2).toInt());
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

}  // namespace

// The field type of an Oracle declared column type; Unknown without one.
FieldType declaredType(const char *decl)
{
    if (!decl)
        return FieldType::Unknown;
    const QByteArray t = QByteArray(decl).trimmed().toUpper();
    if (t.contains("DATE") || t.contains("TIMESTAMP"))
        return FieldType::DateTime;
    if (t.contains("INT"))
        return FieldType::Integer;
    if (t.startsWith("NUMBER")) {
        // NUMBER(p) and NUMBER(p,0) with p up to 9 digits fit 32 bits.
        const qsizetype open = t.indexOf('(');
        if (open < 0)
            return FieldType::Float;
        const QList<QByteArray> parts = t.mid(open + 1).chopped(1).split(',');
        bool ok = false;
        const int precision = parts.value(0).trimmed().toInt(&ok);
        const bool noScale = parts.size() == 1 || parts.value(1).trimmed().toInt() == 0;
        return ok && noScale && precision <= 9 ? FieldType::Integer : FieldType::Float;
    }
    if (t.contains("FLOAT") || t.contains("REAL") || t.contains("DOUB") || t.contains("DEC")
        || t.contains("NUMERIC"))
        return FieldType::Float;
    return FieldType::String;
}

// The field type of a value (of a column without a declared type).
FieldType valueType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        const qint64 i = v.toLongLong();
        return i >= INT32_MIN && i <= INT32_MAX ? FieldType::Integer : FieldType::Float;
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    default:
        return v.isNull() ? FieldType::Unknown : FieldType::String;
    }
}

std::vector<ColumnKind> columnKinds(const QSqlQuery &q, int count, bool sqlite)
{
    std::vector<ColumnKind> kinds(static_cast<size_t>(count), ColumnKind::Plain);
    sqlite3_stmt *stmt = sqlite ? statementHandle(q) : nullptr;
    if (!stmt)
        return kinds;
    for (int i = 0; i < count && i < sqlite3_column_count(stmt); ++i) {
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (!decl) {
            kinds[static_cast<size_t>(i)] = ColumnKind::Expression;
            continue;
        }
        const QByteArray t = QByteArray(decl).toUpper();
        if (t.contains("DATE") || t.contains("TIMESTAMP"))
            kinds[static_cast<size_t>(i)] = ColumnKind::Date;
    }
    return kinds;
}

QVariant normalise(const QVariant &v, ColumnKind kind)
{
    if (v.isNull())
        return QVariant();
    if (kind != ColumnKind::Plain && v.typeId() == QMetaType::QString) {
        const QDateTime dt = parseDateText(v.toString(), kind == ColumnKind::Date);
        if (dt.isValid())
            return dt;
    }
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt
        || v.typeId() == QMetaType::ULongLong)
        return v.toLongLong();
    return v;
}

// Whether a prepared statement still has the columns described before (a
// statement SQLite prepared again after a schema change may not).
bool sameColumns(sqlite3_stmt *stmt, const std::vector<QByteArray> &declared)
{
    const int n = sqlite3_column_count(stmt);
    if (static_cast<size_t>(n) * 2 != declared.size())
        return false;
    for (int i = 0; i < n; ++i) {
        const char *name = sqlite3_column_name(stmt, i);
        const char *decl = sqlite3_column_decltype(stmt, i);
        if (declared[static_cast<size_t>(2 * i)] != (name ? name : "")
            || declared[static_cast<size_t>(2 * i + 1)] != (decl ? decl : ""))
            return false;
    }
    return true;
}

}  // namespace korva::data::query_values

/*
 * Turns SQL parameters into bind values. TParam keeps a type with a value, set through typed
 * setters or setValue. TParams is a list of them, looked up by name without regard to case and
 * rebuilt from the names scanParamNames finds in the SQL text. sqliteBindValue and oracleBindValue
 * then turn each parameter into the value handed to the driver for that dialect.
 */
#include "platform/data/sql_params.h"

#include "platform/data/database_error.h"

namespace korva::data {

namespace {

const char *kDateTimeText = "yyyy-MM-dd HH:mm:ss";
// A date binds as its own midnight, written from the date alone: a local
// QDateTime would ask the system for the zone on every bind, and a midnight
// that does not exist locally (a daylight-saving start at 00:00) would turn
// into an invalid date-time and bind as NULL.
const char *kDateText = "yyyy-MM-dd 00:00:00";

// Digits may start a name, so ':1' is a parameter, while '$' and '#' count only after the first
// character; a ':' followed by '=' or a space starts none.
bool isNameStart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

}  // namespace

// Dropping the value keeps a value of the old type from binding under the new one.
void TParam::setDataType(FieldType type)
{
    type_ = type;
    value_ = QVariant();
}

void TParam::setAsFloat(double v)
{
    type_ = FieldType::Float;
    value_ = v;
}

void TParam::setAsInteger(qint64 v)
{
    type_ = FieldType::Integer;
    value_ = v;
}

void TParam::setAsString(const QString &v)
{
    type_ = FieldType::String;
    value_ = v;
}

void TParam::setAsDate(const QDate &v)
{
    type_ = FieldType::Date;
    // An invalid date is stored as null, so it binds as NULL.
    value_ = v.isValid() ? QVariant(v) : QVariant();
}

void TParam::setAsDateTime(const QDateTime &v)
{
    type_ = FieldType::DateTime;
    value_ = v.isValid() ? QVariant(v) : QVariant();
}

void TParam::setValue(const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        clear();
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        setAsFloat(v.toDouble());
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    // Bool and the character types bind as whole numbers, a true as 1.
    case QMetaType::Bool:
        setAsInteger(v.toLongLong());
        return;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        setAsString(v.toString());
        return;
    case QMetaType::QDate:
        setAsDate(v.toDate());
        return;
    case QMetaType::QDateTime:
        setAsDateTime(v.toDateTime());
        return;
    // Other types, such as QTime, are refused here rather than bound as text.
    default:
        throw DatabaseError(QStringLiteral("Unsupported value type %1 for parameter '%2'")
                                .arg(QString::fromLatin1(v.typeName()), name_));
    }
}

int TParams::indexOf(const QString &name) const
{
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

TParam *TParams::findParam(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : &items_[static_cast<size_t>(i)];
}

const TParam *TParams::findParam(const QString &name) const
{
    return const_cast<TParams *>(this)->findParam(name);
}

TParam &TParams::paramByName(const QString &name)
{
    if (TParam *p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// Parameters still named keep their type and value, in the order of names; new names get fresh
// parameters and the rest are dropped: old a,b with names b,c gives b (kept) and c (new). The new
// list is built apart because findParam still reads the old one.
void TParams::rebuild(const QStringList &names)
{
    std::vector<TParam> next;
    next.reserve(static_cast<size_t>(names.size()));
    for (const QString &n : names) {
        if (const TParam *old = findParam(n)) {
            TParam kept = *old;
            next.push_back(kept);
        } else {
            next.emplace_back(n);
        }
    }
    items_ = std::move(next);
}

void TParams::clearValues()
{
    for (TParam &p : items_)
        p.clear();
}

QStringList scanParamNames(const QString &sql)
{
    QStringList names;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // A doubled quote inside is an escaped quote, so 'it''s' is one literal; an unclosed quote
    // runs to the end of the text.
    auto skipQuoted = [&](QChar quote) {
        ++i;
        while (i < n) {
            if (sql[i] == quote) {
                if (i + 1 < n && sql[i + 1] == quote) {
                    i += 2;
                    continue;
                }
                ++i;
                return;
            }
            ++i;
        }
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            skipQuoted(c);
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            // An unclosed block comment swallows the rest of the text.
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // Repeats count once under their first spelling: ':Id' then ':id' gives just Id.
            bool seen = false;
            for (const QString &s : names)
                seen = seen || s.compare(name, Qt::CaseInsensitive) == 0;
            if (!seen)
                names << name;
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

// SQLite gets plain values, with dates written as text in the fixed formats above; a null or an
// empty string becomes an untyped NULL, as does the Unknown type.
QVariant sqliteBindValue(const TParam &p)
{
    const QVariant v = p.value();
    if (v.isNull())
        return QVariant();
    switch (p.dataType()) {
    case FieldType::Float:
        return v.toDouble();
    case FieldType::Integer:
        return v.toLongLong();
    case FieldType::String: {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldType::Date:
        return v.toDate().toString(QString::fromLatin1(kDateText));
    case FieldType::DateTime:
        return v.toDateTime().toString(QString::fromLatin1(kDateTimeText));
    case FieldType::Unknown:
        break;
    }
    return QVariant();
}

// Nulls keep the parameter's type so the driver knows what NULL it binds; a Date widens to its
// midnight as a QDateTime, and empty text is a null string here too.
QVariant oracleBindValue(const TParam &p)
{
    const QVariant v = p.value();
    switch (p.dataType()) {
    case FieldType::Float:
        return v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
    case FieldType::Integer:
        return v.isNull() ? QVariant(QMetaType::fromType<qlonglong>()) : QVariant(v.toLongLong());
    case FieldType::String: {
        const QString s = v.toString();
        return s.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(s);
    }
    case FieldType::Date:
        return v.isNull() ? QVariant(QMetaType::fromType<QDateTime>())
                          : QVariant(QDateTime(v.toDate(), QTime(0, 0)));
    case FieldType::DateTime:
        return v.isNull() ? QVariant(QMetaType::fromType<QDateTime>()) : QVariant(v.toDateTime());
    case FieldType::Unknown:
        break;
    }
    return QVariant();
}

}  // namespace korva::data

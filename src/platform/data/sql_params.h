#pragma once
// Named parameters of a statement (":NAME", ":1") with the kinds the
// library binds: float, integer, string, date and date-time. Names compare
// case-insensitively.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace korva::data {

enum class FieldType { Unknown, Float, Integer, String, Date, DateTime };

class TParam {
public:
    explicit TParam(QString name) : name_(std::move(name)) {}

    const QString &name() const { return name_; }
    FieldType dataType() const { return type_; }
    // Sets the kind; the value becomes null.
    void setDataType(FieldType type);
    // Unknown until a value or a kind was given; such a parameter cannot be
    // bound ("No value for parameter").
    bool isBound() const { return type_ != FieldType::Unknown; }
    bool isNull() const { return value_.isNull(); }
    // The value as given: double, qint64, QString, QDate or QDateTime; an
    // invalid QVariant when null.
    QVariant value() const { return value_; }

    void setAsFloat(double v);
    void setAsInteger(qint64 v);
    void setAsString(const QString &v);
    void setAsDate(const QDate &v);
    void setAsDateTime(const QDateTime &v);
    // Takes the kind from the variant's type (floating point, integer, text,
    // date, date-time; bool as integer). A null variant keeps the kind and
    // clears the value. Other types throw DatabaseError.
    void setValue(const QVariant &v);
    // The value becomes null; the kind stays.
    void clear() { value_ = QVariant(); }

private:
    QString name_;
    FieldType type_ = FieldType::Unknown;
    QVariant value_;
};

class TParams {
public:
    int count() const { return static_cast<int>(items_.size()); }
    TParam &operator[](int i) { return items_.at(static_cast<size_t>(i)); }
    const TParam &operator[](int i) const { return items_.at(static_cast<size_t>(i)); }
    // The position of a name; -1 when missing.
    int indexOf(const QString &name) const;
    TParam *findParam(const QString &name);
    const TParam *findParam(const QString &name) const;
    // Throws DatabaseError "Parameter 'NAME' not found".
    TParam &paramByName(const QString &name);
    // Replaces the list by these names, keeping kind and value of each name
    // that was already there.
    void rebuild(const QStringList &names);
    // Every value becomes null, kinds stay.
    void clearValues();

private:
    std::vector<TParam> items_;
};

// The bind names of an Oracle text in order of first appearance, each once
// (case-insensitive), without ':'. Skips string literals, quoted names,
// comments and ":=".
QStringList scanParamNames(const QString &sql);

// What a parameter binds as on SQLite: double, qint64, text, dates as text
// 'YYYY-MM-DD HH:MM:SS'; null (also the empty string, which is NULL for
// Oracle) as a null QVariant.
QVariant sqliteBindValue(const TParam &p);
// What a parameter binds as on a real Oracle connection: dates as
// QDateTime, the empty string as null.
QVariant oracleBindValue(const TParam &p);

}  // namespace korva::data

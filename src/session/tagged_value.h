#pragma once
// Tagged values of the session helpers: a QVariant whose type stands for one
// of the platform's variant kind codes. The kinds that the scratch list
// accepts map onto Qt types like this:
//
//   2 short      3 int        4 float      5 double      6 Currency
//   17 uchar     7 QDateTime or QDate      256 QByteArray (8-bit text)
//   258 QString
//
// Everything else (invalid or null variants, bool, qint8, ushort, uint,
// qint64, quint64, lists, ...) has no accepted kind.
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

namespace korva::session {

// Fixed-point money value: the amount times 10 000, as the platform's
// currency kind keeps it.
struct Currency {
    qint64 scaled = 0;
    static Currency fromDouble(double value);
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    bool operator==(const Currency &) const = default;
};

// The platform's kind code of a value (the table above), or nullopt when the
// value has none of the accepted kinds.
std::optional<int> acceptedKind(const QVariant &value);

// Which scratch-list column a kind fills.
enum class ClauseColumn { Numero, Data, Caracter };
ClauseColumn columnForKind(int kind);

// The text form of a value as the library turns values into text: numbers
// with the run-time decimal separator and no trailing zeros, dates in the
// short date format followed by the time when it is not midnight, text as it
// is, null as an empty text.
QString valueToText(const QVariant &value);

}  // namespace korva::session

Q_DECLARE_METATYPE(korva::session::Currency)

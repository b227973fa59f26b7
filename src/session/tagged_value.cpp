/*
 * Converts tagged QVariants for the session helpers. acceptedKind maps a Qt type to a kind code,
 * columnForKind sorts codes into the three scratch-list columns, and valueToText renders any
 * variant using the run-time format settings. Currency is a registered metatype that holds the
 * amount scaled by 10 000; both acceptedKind and valueToText check for it apart from the built-in
 * types.
 */
#include "session/tagged_value.h"

#include "platform/data/value_text.h"
#include "platform/ui/format_settings.h"

#include <QByteArray>
#include <QDateTime>

#include <cmath>

namespace korva::session {

namespace {

QString withDecimalSeparator(QString text)
{
    const QChar separator = ui::formatSettings().decimalSeparator;
    // Any '.' is swapped only when the setting differs, e.g. "1.5" becomes "1,5" under a comma
    // separator.
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

QString dateTimeText(const QDateTime &value)
{
    QString text = ui::formatSettings().formatDate(value.date());
    // A value at 14:30:05 prints the date followed by "14:30:05"; at exactly 00:00:00 the date
    // stands alone.
    if (value.time() != QTime(0, 0))
        text += u' ' + value.time().toString(QStringLiteral("hh:mm:ss"));
    return text;
}

}  // namespace

Currency Currency::fromDouble(double value)
{
    // Rounds half away from zero at four decimals, e.g. 1.23456 becomes scaled 12346, which is
    // 1.2346.
    return Currency{static_cast<qint64>(std::llround(value * 10000.0))};
}

std::optional<int> acceptedKind(const QVariant &value)
{
    // Null variants of an accepted type are refused as well.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::Short:
        return 2;
    case QMetaType::Int:
        return 3;
    case QMetaType::Float:
        return 4;
    case QMetaType::Double:
        return 5;
    case QMetaType::UChar:
        return 17;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return 7;
    case QMetaType::QByteArray:
        return 256;
    case QMetaType::QString:
        return 258;
    default:
        break;
    }
    // Currency is a user metatype with no fixed id, so it is matched after the built-in switch.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return 6;
    return std::nullopt;
}

ClauseColumn columnForKind(int kind)
{
    // Every code that is not a date or text code goes to NUMERO, including codes acceptedKind
    // never returns.
    switch (kind) {
    case 7:
        return ClauseColumn::Data;
    case 256:
    case 258:
        return ClauseColumn::Caracter;
    default:
        return ClauseColumn::Numero;
    }
}

QString valueToText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const Currency c = value.value<Currency>();
        return withDecimalSeparator(data::numberText(c.toDouble(), false));
    }
    switch (value.metaType().id()) {
    case QMetaType::Float:
        // single precision: seven significant digits, as it was stored
        return withDecimalSeparator(
            data::numberText(QString::number(value.toFloat(), 'g', 7).toDouble(), false));
    case QMetaType::Double:
        return withDecimalSeparator(data::numberText(value.toDouble(), false));
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::UChar:
    // These integer types are rendered even though acceptedKind refuses some of them, because
    // valueToText serves any variant.
    case QMetaType::SChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::QDate:
        // A date becomes midnight of its day, so it prints without a time part.
        return dateTimeText(value.toDate().startOfDay());
    case QMetaType::QDateTime:
        return dateTimeText(value.toDateTime());
    case QMetaType::QByteArray:
        return QString::fromUtf8(value.toByteArray());
    case QMetaType::Bool:
        // Booleans print as the fixed English words, not through the format settings.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

}  // namespace korva::session

#pragma once
// Values of a result as text.
//  - valueText: how the library shows a value (FloatToStr-like): numbers
//    with up to 15 significant digits, no exponent, no trailing zeros,
//    "0.5"; dates 'YYYY-MM-DD HH:MM:SS'; NULL as "".
//  - oracleValueText: as Oracle turns a value into text without a format:
//    the same, except that a number below one in magnitude has no leading
//    zero (".5", "-.25").
// Blobs are shown as upper-case hexadecimal.
#include <QString>
#include <QVariant>

namespace korva::data {

QString numberText(double value, bool oracleStyle);
QString valueText(const QVariant &value);
QString oracleValueText(const QVariant &value);

}  // namespace korva::data

/*
 * Turns result values into text. numberText prints a double in a fixed-precision exponent form and
 * rebuilds that as plain digits. text picks a format from the variant's type. valueText and
 * oracleValueText differ only in the leading zero of numbers below one.
 */
#include "platform/data/value_text.h"

#include <QDateTime>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace korva::data {

QString numberText(double value, bool oracleStyle)
{
    if (std::isnan(value))
        return QStringLiteral("Nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
    if (value == 0)
        return QStringLiteral("0");
    // 15 significant digits as d.dddddddddddddde[+-]x, then written plainly
    char buf[40];
    // "%.14e" gives 15 significant digits of the magnitude, for example 0.25 becomes
    // "2.50000000000000e-01"; the sign is added back at the end.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    QString digits;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += QLatin1Char(*p);
    // For 0.25, digits is "250000000000000" and the exponent is -1; chopping trailing zeros leaves
    // "25".
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString text;
    const qsizetype n = digits.size();
    // n-1 is the exponent of the last digit. For 1234.5 (digits "12345", exponent 3) the point
    // goes after four digits. For 1.2e16 the result is "12" followed by 15 zeros.
    if (exponent >= n - 1) {
        text = digits + QString(exponent - (n - 1), u'0');
    } else if (exponent >= 0) {
        text = digits.left(exponent + 1) + u'.' + digits.mid(exponent + 1);
    } else {
        text = (oracleStyle ? QStringLiteral(".") : QStringLiteral("0."))
               + QString(-exponent - 1, u'0') + digits;
    }
    return value < 0 ? u'-' + text : text;
}

namespace {

QString text(const QVariant &v, bool oracleStyle)
{
    // Null and invalid values both become the empty string.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(v.toDouble(), oracleStyle);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        // A plain date gets a midnight time, so it has the same width as a date-time.
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00"));
    case QMetaType::QByteArray:
        return QString::fromLatin1(v.toByteArray().toHex()).toUpper();
    default:
        return v.toString();
    }
}

}  // namespace

QString valueText(const QVariant &value)
{
    return text(value, false);
}

QString oracleValueText(const QVariant &value)
{
    return text(value, true);
}

}  // namespace korva::data

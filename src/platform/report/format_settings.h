#pragma once
// FormatSettings: the separators and short date format that printed values
// follow, and the number format patterns of report elements.
//
// Patterns: "0" a required digit, "#" an optional digit, "," (anywhere in the
// integer part) turns on thousands grouping, "." places the decimal
// separator; up to three sections separated by ";" format positive,
// negative and zero values ("#,0.00;(#,0.00)"). Other characters are copied
// as written. A negative value without a negative section gets a leading
// "-". Values are rounded half away from zero on their 15-digit decimal
// form, so 2.675 with "0.00" gives "2.68".
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace korva::report {

struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");  // Qt date pattern
    QString longTimeFormat = QStringLiteral("hh:mm:ss");

    static FormatSettings commaDecimal();  // 1.234,56
    static FormatSettings dotDecimal();    // 1,234.56

    // Number with a pattern; an empty pattern gives the general form (up to
    // 15 significant digits, no grouping).
    QString formatNumber(double value, const QString &pattern) const;
    // The text a data value prints as: numbers through the pattern, dates in
    // the short date format (with the time when it is not midnight), text as
    // it is, null as empty text.
    QString formatValue(const QVariant &value, const QString &pattern) const;
    QString formatDate(const QDate &date) const;
};

}  // namespace korva::report

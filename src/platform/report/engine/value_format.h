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
//
// A number that arrives as text (Oracle's NUMBER fetched as a string by the
// driver) is read with the session's numeric characters, then formatted and
// summed like any number.
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace korva::report {

struct FormatSettings {
    // Separators and short date format: each generation takes them from the
    // run-time format settings (platform/ui), the ones the numeric edits and
    // date boxes use, so a form and its report never disagree.
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");  // Qt date pattern
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
    // The database session's numeric characters (NLS_NUMERIC_CHARACTERS):
    // KORVA.SET_NLS_PARAMETERS gives every session of the library these.
    QChar sessionDecimalSeparator = QLatin1Char(',');
    QChar sessionGroupSeparator = QLatin1Char('.');

    static FormatSettings commaDecimal();  // 1.234,56
    static FormatSettings dotDecimal();    // 1,234.56
    // Separators and short date format from the run-time settings; the
    // other members stay as they are.
    void followRunTimeSettings();

    // Number with a pattern; an empty pattern gives the general form (up to
    // 15 significant digits, no grouping).
    QString formatNumber(double value, const QString &pattern) const;
    // The text a data value prints as: numbers through the pattern, dates in
    // the short date format (with the time when it is not midnight) or, with
    // a pattern, through it as a Qt date-time pattern ("dd/MM/yyyy" prints
    // the date alone), text as it is (a number in text through the pattern
    // when there is one), null as empty text.
    QString formatValue(const QVariant &value, const QString &pattern) const;
    struct Printed {
        QString text;
        // A formatted number or date: too wide for its box it prints smaller
        // or marked, never cut.
        bool number = false;
    };
    Printed printValue(const QVariant &value, const QString &pattern) const;
    // The number a value holds: numeric types as they are, text read with the
    // session's numeric characters ("-1.234,5", "1,5E+20"); nullopt for null,
    // other types and text that is not a number.
    std::optional<double> numberOf(const QVariant &value) const;
    QString formatDate(const QDate &date) const;
};

}  // namespace korva::report

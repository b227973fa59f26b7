#pragma once
// The number and date formats that the controls show and read values in.

#include <QChar>
#include <QDate>
#include <QLocale>
#include <QString>

namespace korva::ui {

// The process's number and date formats. The library sets them once at load;
// controls read them whenever they format or parse.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");  // d, m, y letters

    // Separators of a locale, short date format as given.
    static FormatSettings fromLocale(const QLocale &locale,
                                     const QString &shortDateFormat = QStringLiteral("dd/mm/yyyy"));

    // The short date format as a Qt date format ("dd/mm/yyyy" -> "dd/MM/yyyy").
    QString qtDateFormat() const;
    QString formatDate(const QDate &date) const;
};

// Starts as the session's formats (decimal ',', thousands '.', "dd/mm/yyyy",
// the numeric characters KORVA.SET_NLS_PARAMETERS gives the database
// session), whatever the machine's locale: the preview, the printed page, the
// PDF and the numeric edits all read them here.
const FormatSettings &formatSettings();
void setFormatSettings(const FormatSettings &settings);

}  // namespace korva::ui

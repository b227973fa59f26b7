/*
 * Checks that FormatSettings takes its decimal and thousands separators from a QLocale while
 * keeping a dd/mm/yyyy short date for each locale tested. It also checks that settings stored with
 * setFormatSettings are what formatSettings returns.
 */
#include "platform/ui/format_settings.h"

#include <gtest/gtest.h>

namespace korva::ui {
namespace {

TEST(FormatSettings, SeparatorsFromLocaleAndShortDate)
{
    struct Case {
        QLocale locale;
        QChar decimal;
        QChar thousands;
    };
    const Case cases[] = {{QLocale(QLocale::Portuguese, QLocale::Brazil), ',', '.'},
                          {QLocale(QLocale::English, QLocale::UnitedStates), '.', ','},
                          {QLocale::c(), '.', ','}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        const FormatSettings s = FormatSettings::fromLocale(c.locale);
        EXPECT_EQ(s.decimalSeparator, c.decimal);
        EXPECT_EQ(s.thousandSeparator, c.thousands);
        // The date text is the same for all three locales, so it does not follow the locale.
        EXPECT_EQ(s.formatDate(QDate(2024, 3, 7)), "07/03/2024");
    }
}

TEST(FormatSettings, SetOnceAndReadEverywhere)
{
    const FormatSettings saved = formatSettings();
    FormatSettings s;
    s.decimalSeparator = '.';
    s.thousandSeparator = ' ';
    // The pattern uses mm and still prints the month, as 2024-12-01 shows.
    s.shortDateFormat = "yyyy-mm-dd";
    setFormatSettings(s);
    EXPECT_EQ(formatSettings().thousandSeparator, ' ');
    EXPECT_EQ(formatSettings().formatDate(QDate(2024, 12, 1)), "2024-12-01");
    // The settings are global, so the saved ones are restored for later tests.
    setFormatSettings(saved);
}

}  // namespace
}  // namespace korva::ui

#include "platform/ui/format_settings.h"

namespace korva::ui {
namespace {

FormatSettings &current()
{
    static FormatSettings s;  // the session's formats, never the machine's locale
    return s;
}

}  // namespace

FormatSettings FormatSettings::fromLocale(const QLocale &locale, const QString &shortDateFormat)
{
    FormatSettings s;
    s.decimalSeparator = locale.decimalPoint().at(0);
    s.thousandSeparator =
        locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0);
    s.shortDateFormat = shortDateFormat;
    return s;
}

QString FormatSettings::qtDateFormat() const
{
    // The short format uses m for months; Qt uses M (m is minutes).
    QString out = shortDateFormat;
    out.replace(QLatin1Char('m'), QLatin1Char('M'));
    return out;
}

QString FormatSettings::formatDate(const QDate &date) const
{
    return date.toString(qtDateFormat());
}

const FormatSettings &formatSettings()
{
    return current();
}

void setFormatSettings(const FormatSettings &settings)
{
    current() = settings;
}

}  // namespace korva::ui

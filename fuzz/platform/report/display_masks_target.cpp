// The report engine's display masks with any pattern and any value: the
// first byte picks what is printed (by its value modulo 4: a number, a
// number that arrives as text, a date-time, a number summed from text) and
// the separators; the rest is "pattern\nvalue". A mask never crashes, hangs
// or prints without bound; a text that is no number is refused by numberOf,
// never read as 0.
#include "fuzz/support/fuzz_check.h"
#include "platform/report/engine/value_format.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace korva::report;

namespace {

double numberFrom(const QByteArray &value)
{
    bool ok = false;
    const double parsed = value.toDouble(&ok);
    if (ok)
        return parsed;
    double raw = 0;  // any bit pattern: infinities, NaNs, subnormals
    std::memcpy(&raw, value.leftJustified(sizeof raw, '\0').constData(), sizeof raw);
    return raw;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray rest(reinterpret_cast<const char *>(data) + 1,
                          static_cast<qsizetype>(size - 1));
    const qsizetype cut = rest.indexOf('\n');
    const QString pattern = QString::fromUtf8(cut < 0 ? rest : rest.left(cut));
    const QByteArray value = cut < 0 ? QByteArray() : rest.mid(cut + 1);
    const FormatSettings settings =
        (data[0] & 4) ? FormatSettings::dotDecimal() : FormatSettings::commaDecimal();
    // A pattern's characters print at most twice (grouping), a number's
    // digits need at most 800 (the widest double, with separators), and a
    // text that is no number prints as it is.
    const qsizetype bound = 2 * pattern.size() + 800 + value.size();
    QString printed;
    switch (data[0] % 4) {
    case 0:
        printed = settings.formatNumber(numberFrom(value), pattern);
        break;
    case 1:
        printed = settings.printValue(QVariant(QString::fromUtf8(value)), pattern).text;
        break;
    case 2: {
        const double n = numberFrom(value);
        const qint64 ms = std::isfinite(n) ? static_cast<qint64>(std::fmod(std::fabs(n), 4e14)) : 0;
        printed =
            settings.formatValue(QVariant(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)), pattern);
        break;
    }
    default: {
        const QString text = QString::fromUtf8(value);
        if (const auto number = settings.numberOf(QVariant(text))) {
            bool hasDigit = false;
            for (QChar c : text)
                hasDigit = hasDigit || c.isDigit();
            korva::fuzz::check(hasDigit,
                               "a text without a digit read as a number: " + text.toStdString());
            printed = settings.formatNumber(*number, pattern);
        }
    }
    }
    korva::fuzz::check(printed.size() <= bound, "a mask printed " + std::to_string(printed.size())
                                                    + " characters for a pattern of "
                                                    + std::to_string(pattern.size()));
    return 0;
}

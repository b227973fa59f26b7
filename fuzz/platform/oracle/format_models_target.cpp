// Number and date format models with any model and any value. The first
// byte picks the function (by its value modulo 4: TO_CHAR of a number,
// TO_NUMBER, TO_CHAR of a date, TO_DATE); the rest is "model\nvalue". Each
// call gives a result or an Oracle error (OracleError, "ORA-..."); a date
// read by TO_DATE is a valid date; nothing else may escape, crash or hang.
#include "fuzz/support/fuzz_check.h"
#include "platform/oracle/functions/internal/oracle_format_date.h"
#include "platform/oracle/functions/oracle_error.h"
#include "platform/oracle/functions/internal/oracle_format_number.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using namespace korva::oracle;

namespace {

// A number for TO_CHAR: the value's text when it is one, else a number made
// of its bytes, so every input formats something.
Decimal numberOf(std::string_view text)
{
    if (auto parsed = Decimal::parse(text, '.'))
        return *parsed;
    std::int64_t v = 0;
    for (unsigned char c : text)
        v = (v * 31 + c) % 1000000007;
    return Decimal::fromInt(v);
}

DateTime dateOf(std::string_view text)
{
    if (auto parsed = DateTime::parse(text); parsed && parsed->isValid())
        return *parsed;
    std::int64_t seconds = 0;
    for (unsigned char c : text)
        seconds = (seconds * 131 + c) % (std::int64_t(3652059) * 86400);  // years 1 to 9999
    return DateTime::fromSeconds(seconds);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    const std::size_t cut = rest.find('\n');
    const std::string_view model = rest.substr(0, cut);
    const std::string_view value = cut == std::string_view::npos ? "" : rest.substr(cut + 1);
    const NumericCharacters chars{(data[0] & 4) ? ',' : '.', (data[0] & 4) ? '.' : ','};
    static const DateTime now{2024, 2, 29, 13, 45, 10};
    try {
        switch (data[0] % 4) {
        case 0: {
            const std::string text = formatNumber(numberOf(value), model, chars);
            NumberFormat reused(model, chars);
            korva::fuzz::check(reused.apply(numberOf(value)) == text,
                               "a format read once gives another text than TO_CHAR");
            break;
        }
        case 1:
            parseNumber(value, model, chars);
            break;
        case 2:
            formatDate(dateOf(value), model);
            break;
        default:
            korva::fuzz::check(parseDate(value, model, now).isValid(),
                               "TO_DATE gave an invalid date");
        }
    } catch (const OracleError &e) {
        korva::fuzz::check(std::string_view(e.what()).substr(0, 4) == "ORA-",
                           std::string("an error without its ORA- number: ") + e.what());
    }
    return 0;
}

// The decimal type under the ORA_ functions: doubles enter with their 15
// significant digits whichever conversion path they take, and come back as
// the nearest double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "platform/oracle/functions/numeric_decimal.h"

namespace korva::oracle {
namespace {

std::string fifteenDigits(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return buf;
}

TEST(DecimalConversion, DoublesTakeTheirFifteenSignificantDigits)
{
    std::mt19937_64 random(20240517);
    std::uniform_int_distribution<std::int64_t> mantissa(-999999999999999, 999999999999999);
    std::uniform_int_distribution<int> scale(0, 20);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 20000; ++i) {
        // Short decimals (prices, quantities) and arbitrary bit patterns.
        double shortDecimal =
            static_cast<double>(mantissa(random) % 100000000) / std::pow(10.0, scale(random) % 6);
        double wide = static_cast<double>(mantissa(random)) / std::pow(10.0, scale(random));
        std::uint64_t raw = bits(random);
        double arbitrary;
        std::memcpy(&arbitrary, &raw, sizeof arbitrary);
        for (double v : {shortDecimal, wide, arbitrary}) {
            if (!std::isfinite(v))
                continue;
            const std::string text = fifteenDigits(v);
            Decimal d = Decimal::fromDouble(v);
            ASSERT_TRUE(d == *Decimal::parse(text, '.')) << text;
            ASSERT_EQ(d.toDouble(), std::strtod(text.c_str(), nullptr)) << text;
        }
    }
}

TEST(DecimalConversion, BackToTheNearestDouble)
{
    for (const char *text :
         {"0.1", "2.675", "123456.789", "1e22", "1e23", "9007199254740993", "-0.000001", "1e-30"}) {
        Decimal d = *Decimal::parse(text, '.');
        EXPECT_EQ(d.toDouble(), std::strtod(text, nullptr)) << text;
    }
}

}  // namespace
}  // namespace korva::oracle

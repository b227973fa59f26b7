#pragma once
// Names for the rows of a table of cases run one row per test (TEST_P over
// testing::ValuesIn): the row's label with every run of other characters than
// ASCII letters and digits turned into one '_', so a row runs alone
// (--gtest_filter, ctest -R) and reports under a readable name.
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace korva::testing {

inline std::string caseName(std::string_view label)
{
    std::string name;
    bool gap = false;
    for (const char c : label) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) {
            gap = true;
            continue;
        }
        if (gap && !name.empty())
            name += '_';
        name += c;
        gap = false;
    }
    return name.empty() ? std::string("empty") : name;
}
inline std::string caseName(const char *label)
{
    return caseName(std::string_view(label));
}
inline std::string caseName(const QString &label)
{
    return caseName(label.toStdString());
}

// Name generator for INSTANTIATE_TEST_SUITE_P: each row's `label`.
struct ByLabel {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row> &info) const
    {
        return caseName(info.param.label);
    }
};

}  // namespace korva::testing

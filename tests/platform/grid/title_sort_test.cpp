/*
 * Checks orderedByField, which rewrites a statement's lines so that it orders by one field. It
 * finds the last line that is the order-by marker, replaces everything after it with an ORDER BY
 * on the quoted field, and appends both markers when none is present. Each case is named by its
 * name field.
 */
#include "platform/grid/title_sort.h"

#include <gtest/gtest.h>

namespace korva::grid {
namespace {

struct OrderCase {
    const char *name;
    QStringList lines;
    QString field;
    QStringList expected;
};

class OrderedByField : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedByField, RewritesTheLinesFromTheLastMarker)
{
    EXPECT_EQ(orderedByField(GetParam().lines, GetParam().field), GetParam().expected);
}

// The markers are read as Latin-1 QStrings so that the expected lines can be built from them.
const QString kWhere = QString::fromLatin1(kWhereMarker);
const QString kOrder = QString::fromLatin1(kOrderByMarker);

// A marker line is recognised after trimming and written back bare, as the fourth case shows.
// Double quotes in a field name are doubled inside the quoted identifier. An empty statement still
// gets both markers.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderedByField,
    ::testing::Values(
        OrderCase{"no_markers",
                  {"SELECT * FROM T"},
                  "NOME",
                  {"SELECT * FROM T", kWhere, kOrder, "ORDER BY \"NOME\""}},
        OrderCase{"second_click_replaces_the_last_two",
                  {"SELECT * FROM T", kWhere, kOrder, "ORDER BY \"NOME\""},
                  "ID",
                  {"SELECT * FROM T", kWhere, kOrder, "ORDER BY \"ID\""}},
        OrderCase{"clause_after_an_existing_marker_is_replaced",
                  {"SELECT * FROM T", kWhere, "WHERE X = 1", kOrder, "ORDER BY X DESC", "  , Y"},
                  "Y",
                  {"SELECT * FROM T", kWhere, "WHERE X = 1", kOrder, "ORDER BY \"Y\""}},
        OrderCase{"the_last_of_two_markers_counts",
                  {"SELECT A", kOrder, "FROM T", "  " + kOrder + " ", "ORDER BY A"},
                  "A",
                  {"SELECT A", kOrder, "FROM T", kOrder, "ORDER BY \"A\""}},
        OrderCase{"quotes_in_the_name_are_doubled",
                  {"SELECT 1 \"a\"\"b\" FROM DUAL"},
                  "a\"b",
                  {"SELECT 1 \"a\"\"b\" FROM DUAL", kWhere, kOrder, "ORDER BY \"a\"\"b\""}},
        OrderCase{"empty_statement", {}, "X", {kWhere, kOrder, "ORDER BY \"X\""}}),
    [](const auto &info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korva::grid

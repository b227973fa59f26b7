#pragma once
// Totals of the demo period computed from the base tables with plain SQLite
// and the valuation rules written out here, independently of the report's
// statements, to check the figures the layouts print.
#include <QDate>
#include <QString>

namespace korva::billing::testing {

struct BillingTotals {
    double weight = 0;  // sum of the items' weights
    double value = 0;   // sum of the items' sale values with ICMS ST (0 when absent)
};

// Every filter off: sale categories, categories with a registered or no
// cost object, orders not cancelled, agents that bill without an invoice or
// have a valid one.
BillingTotals billingTotals(const QString &file, const QDate &from, const QDate &to);

// Sum of the receivable titles the synthetic layout lists over the period.
double titlesTotal(const QString &file, const QDate &from, const QDate &to);

// Sum of the titles related to the orders of one client on one load list
// within the period, a title counted once per related order.
double clientTitles(const QString &file, const QDate &from, const QDate &to, qint64 loadList,
                    qint64 client);

}  // namespace korva::billing::testing

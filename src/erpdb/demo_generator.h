#pragma once
// `korva demo-db`: a deterministic demo database of a meat-packing group.
// The same seed and scale give the same rows. Dates lie in the 180 days
// before a base date that the seed picks (demoBaseDate).
#include <QDate>
#include <QString>

#include <cstdint>

struct sqlite3;

namespace korva::erpdb {

struct DemoOptions {
    long long orders = 3000;
    std::uint64_t seed = 1;
};

struct DemoSummary {
    long long orders = 0;
    long long items = 0;
    long long clients = 0;
    long long loadLists = 0;
    long long invoices = 0;
    long long invoiceItems = 0;
    long long titles = 0;
    QDate baseDate;
};

// The smallest scale at which every case the demo is meant to show is present.
inline constexpr long long kDemoMinimumOrdersForEveryCase = 200;

QDate demoBaseDate(std::uint64_t seed);

// Writes the demo rows into db, whose tables exist and are empty. Runs no
// transaction of its own.
DemoSummary populateDemo(sqlite3 *db, const DemoOptions &options);

// Builds the database file from nothing: tables, rows (one transaction),
// indexes, the stand-in objects and the KORVA_USER role password. Works on a
// temporary file beside `file` and renames it at the end, so `file` appears
// only complete. An existing `file` is replaced only when `replace` is set.
// Throws ErpError.
DemoSummary createDemoDatabase(const QString &file, const DemoOptions &options,
                               const QString &rolePassword, bool replace = false);

}  // namespace korva::erpdb

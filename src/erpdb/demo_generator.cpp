/*
 * Builds a demo ERP database file. createDemoDatabase checks its inputs, then builds everything in
 * a ".partial" file beside the target. Only after the whole build succeeds does it remove any old
 * file and rename the partial file into place, so a failed run leaves nothing half-built under the
 * target name. populateDemo fills the data inside that build: it derives the base date and client
 * count from the options, then writes master data and orders. Connection closes the SQLite handle
 * on every exit path, including throws.
 */
#include "erpdb/demo_generator.h"

#include "erpdb/internal/demo_context.h"
#include "erpdb/erp_error.h"
#include "erpdb/packages.h"
#include "erpdb/role_password.h"
#include "erpdb/schema.h"
#include "erpdb/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <algorithm>

namespace korva::erpdb {

namespace {

class Connection {
public:
    explicit Connection(const QString &path)
    {
        // sqlite3_open_v2 can hand back a handle even when it fails, so the message is read from
        // that handle and the handle is closed before throwing. A null handle means the allocation
        // itself failed.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK) {
            const std::string message = db_ ? lastError(db_) : "out of memory";
            sqlite3_close(db_);
            throw ErpError("cannot create " + path.toStdString() + ": " + message);
        }
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    sqlite3 *get() const { return db_; }

private:
    sqlite3 *db_ = nullptr;
};

}  // namespace

// seed % 366 gives an offset of 0 to 365 days, and 2024 is a leap year, so any day of that year
// can come out. For example, seed 400 gives 400 % 366 = 34, the 35th day of the year.
QDate demoBaseDate(std::uint64_t seed)
{
    // A day in 2024 that the seed picks; the orders lie in the months before.
    return QDate(2024, 1, 1).addDays(static_cast<qint64>(seed % 366));
}

DemoSummary populateDemo(sqlite3 *db, const DemoOptions &options)
{
    if (options.orders < 1)
        throw ErpError("the demo needs at least one order");
    demo::DemoContext context(db, options.seed);
    const QDate base = demoBaseDate(options.seed);
    // context.days, set by DemoContext, decides how far before the base date the order period
    // starts.
    context.start = base.addDays(-context.days);
    context.orderCount = options.orders;
    // One client for every 20 orders, kept between 60 and 60000. So 500 orders give 60 clients,
    // 10000 give 500, and two million give 60000.
    const long long clients = std::clamp(options.orders / 20, 60LL, 60000LL);
    // Master data is written first; writeOrders runs after it with the same context.
    demo::writeMasterData(context, clients);
    const demo::OrderTotals totals = demo::writeOrders(context);

    DemoSummary summary;
    summary.orders = totals.orders;
    summary.items = totals.items;
    summary.clients = clients;
    summary.loadLists = totals.loadLists;
    summary.invoices = totals.invoices;
    summary.invoiceItems = totals.invoiceItems;
    summary.titles = totals.titles;
    summary.baseDate = base;
    return summary;
}

DemoSummary createDemoDatabase(const QString &file, const DemoOptions &options,
                               const QString &rolePassword, bool replace)
{
    // All input checks run before any file is touched.
    if (rolePassword.isEmpty())
        throw ErpError("the role password setting is empty");
    if (QFileInfo::exists(file) && !replace)
        throw ErpError(file.toStdString() + " already exists (use --force to replace it)");
    const QFileInfo target(file);
    if (!target.absoluteDir().exists())
        throw ErpError("folder " + target.absolutePath().toStdString() + " does not exist");

    const QString temporary = file + QStringLiteral(".partial");
    QFile::remove(temporary);
    DemoSummary summary;
    try {
        Connection connection(temporary);
        sqlite3 *db = connection.get();
        // Bulk-load settings: no rollback journal, no syncing and an exclusive lock. A crash
        // during the build can leave the file damaged, and the .partial name plus the cleanup
        // below keep such a file away from the target name.
        exec(db,
             "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA locking_mode = EXCLUSIVE;"
             "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY; PRAGMA foreign_keys = OFF;");
        if (registerErpFunctions(db) != SQLITE_OK)
            throw ErpError("cannot register the ERP functions: " + lastError(db));
        runSchemaScript(db, SchemaScript::Tables);
        createStandInObjects(db);
        // All inserts run in a single transaction. Indexes are built after COMMIT, on tables that
        // are already full.
        exec(db, "BEGIN");
        summary = populateDemo(db, options);
        exec(db, "COMMIT");
        runSchemaScript(db, SchemaScript::Indexes);
        setRolePassword(db, QString::fromLatin1(kApplicationRole), rolePassword);
        // ANALYZE refreshes the query planner's statistics, and the switch to WAL leaves the
        // finished file in write-ahead-log mode.
        exec(db, "PRAGMA analysis_limit = 1000; ANALYZE; PRAGMA journal_mode = WAL;");
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // The old file is removed only after a successful build; the replace flag was checked at the
    // start.
    if (QFileInfo::exists(file) && !QFile::remove(file)) {
        QFile::remove(temporary);
        throw ErpError("cannot replace " + file.toStdString());
    }
    // QFile::rename does not overwrite an existing file, which is why the old file is removed
    // first.
    if (!QFile::rename(temporary, file)) {
        QFile::remove(temporary);
        throw ErpError("cannot create " + file.toStdString());
    }
    return summary;
}

}  // namespace korva::erpdb

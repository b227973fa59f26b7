#pragma once
// The demo database the tests on the ERP's data share: erpdb's generator at
// a small scale into a file of a temporary folder, opened through the data
// layer as "Data_Base" the way the plug-in opens it; and the one-statement
// helpers the fixtures run their Oracle texts with.
#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace korva::testing {

struct DemoDatabase {
    QString path;
    erpdb::DemoSummary summary;
};

// Generates a demo database of `orders` orders from `seed` as demo.db in
// `dir`, with the role password given or a fresh one.
inline DemoDatabase makeDemoDatabase(const QTemporaryDir &dir, long long orders, std::uint64_t seed,
                                     const QString &rolePassword = QString())
{
    DemoDatabase made;
    made.path = dir.filePath(QStringLiteral("demo.db"));
    erpdb::DemoOptions options;
    options.orders = orders;
    options.seed = seed;
    made.summary = erpdb::createDemoDatabase(
        made.path, options, rolePassword.isEmpty() ? erpdb::generateRolePassword() : rolePassword);
    return made;
}

// A database named "Data_Base" (or `alias`) on `file` (a SQLite file or a
// postgresql:// URI), not opened yet.
inline std::unique_ptr<data::TDatabase>
dataBaseOn(const QString &file, const QString &alias = QStringLiteral("Data_Base"))
{
    auto database = std::make_unique<data::TDatabase>();
    database->setDatabaseName(alias);
    database->setParams({QStringLiteral("DATABASE NAME=") + file});
    return database;
}

// One Oracle query on "Data_Base": the first column of its first row,
// invalid when there is no row.
inline QVariant scalar(const QString &oracleText)
{
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(oracleText);
    q.open();
    return q.isEmpty() ? QVariant() : q.fields(0).value();
}

// One Oracle statement that returns no rows, on "Data_Base".
inline void exec(const QString &oracleText)
{
    data::TQuery q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setSqlText(oracleText);
    q.execSQL();
}

}  // namespace korva::testing

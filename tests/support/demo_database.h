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
// `dir`, with a fresh role password.
inline DemoDatabase makeDemoDatabase(const QTemporaryDir &dir, long long orders, std::uint64_t seed)
{
    DemoDatabase made;
    made.path = dir.filePath(QStringLiteral("demo.db"));
    erpdb::DemoOptions options;
    options.orders = orders;
    options.seed = seed;
    made.summary = erpdb::createDemoDatabase(made.path, options, erpdb::generateRolePassword());
    return made;
}

// A database named "Data_Base" on `file`, not opened yet.
inline std::unique_ptr<data::TDatabase> dataBaseOn(const QString &file)
{
    auto database = std::make_unique<data::TDatabase>();
    database->setDatabaseName(QStringLiteral("Data_Base"));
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

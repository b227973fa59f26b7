#pragma once
// A SQLite file in a temporary folder behind a TDatabase with the alias
// "Data_Base", plus a plain Qt connection to the same file for checking what
// really reached the database.
#include "platform/data/database.h"
#include "platform/data/database_error.h"
#include "platform/data/query.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::data::testing {

class DataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("test.db"));
        db_ = std::make_unique<TDatabase>();
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + path_});
    }
    void TearDown() override
    {
        db_.reset();
        if (QSqlDatabase::contains(QStringLiteral("check"))) {
            QSqlDatabase::database(QStringLiteral("check"), false).close();
            QSqlDatabase::removeDatabase(QStringLiteral("check"));
        }
    }

    // Runs Oracle statements through a TQuery on "data_base".
    void exec(const QString &sql)
    {
        TQuery q;
        q.setDatabaseName(QStringLiteral("data_base"));
        q.setSqlText(sql);
        q.execSQL();
    }

    // One value read with plain SQLite, bypassing the data layer.
    QVariant raw(const QString &sqliteSql)
    {
        if (!QSqlDatabase::contains(QStringLiteral("check"))) {
            QSqlDatabase c =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
            c.setDatabaseName(path_);
            EXPECT_TRUE(c.open());
        }
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("check")));
        EXPECT_TRUE(q.exec(sqliteSql)) << sqliteSql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<TDatabase> db_;
};

}  // namespace korva::data::testing

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

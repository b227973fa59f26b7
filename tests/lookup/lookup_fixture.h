#pragma once
// A client table whose names carry the characters a search box must take
// literally, behind a TDatabase "Data_Base": in a small SQLite file of its
// own, or beside the demo stand-in on the test server (the statements'
// suites run on both backends; the dialogs' on the file).
#include "platform/data/database.h"
#include "platform/data/query.h"

#include "../support/stand_in_backend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::lookup::testing {

using ::korva::erpdb::testing::Backend;

class LookupData : public ::testing::Test {
protected:
    virtual Backend backend() const { return Backend::Sqlite; }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        QString location = dir_.filePath(QStringLiteral("l.db"));
        if (backend() == Backend::Postgres) {
            location = erpdb::testing::sharedStandIn(Backend::Postgres, 200, 1).location();
            ASSERT_FALSE(location.isEmpty());
        }
        db_ = std::make_unique<data::TDatabase>();
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + location});
        exec(QStringLiteral("CREATE TABLE CLIENTE (CODIGO NUMBER(6), NOME VARCHAR2(40), "
                            "CADASTRO DATE, ATIVO NUMBER(1))"));
        int code = 0;
        for (const char *name : kNames) {
            ++code;
            exec(QStringLiteral("INSERT INTO CLIENTE VALUES (%1, %2, TO_DATE('%3/01/2024', "
                                "'DD/MM/YYYY'), %4)")
                     .arg(code)
                     .arg(literal(QString::fromUtf8(name)))
                     .arg(code, 2, 10, QLatin1Char('0'))
                     .arg(code % 4 == 0 ? 0 : 1));
        }
    }
    void TearDown() override
    {
        // the server's database outlives the test
        if (backend() == Backend::Postgres && db_ && db_->connected())
            exec(QStringLiteral("DROP TABLE CLIENTE"));
    }

    static QString literal(QString s)
    {
        return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'';
    }

    void exec(const QString &sql)
    {
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.execSQL();
    }

    // CODIGO of every row of a statement, in result order.
    QList<int> codes(const QStringList &lines, const QString &column = QStringLiteral("CODIGO"))
    {
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql(lines);
        q.open();
        QList<int> out;
        for (q.first(); !q.eof(); q.next())
            out << static_cast<int>(q.fieldByName(column).asInteger());
        return out;
    }

    // Codes 1..n in this order; code % 4 == 0 is inactive.
    static constexpr const char *kNames[] = {
        "D'Ávila",      "Say \"hi\"",          "SELECT * FROM X", "a--b", "c/*d", "e;f",
        "back\\",       "Ação Ltda",           "50% off",         "A_B",  "AXB",  "plain",
        "x' OR '1'='1", "/* Clausula WHERE */"};

    QTemporaryDir dir_;
    std::unique_ptr<data::TDatabase> db_;
};

}  // namespace korva::lookup::testing

// Readable QString values in assertion messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#pragma once
// A SQLite file in a temporary folder behind a TDatabase with the alias
// "Data_Base", for tests of windows and grids that run their own statements.
#include "platform/data/database.h"
#include "platform/data/query.h"

#include <QTemporaryDir>

#include <memory>

namespace korva::testing {

class ScratchDatabase {
public:
    ScratchDatabase()
    {
        db_ = std::make_unique<data::TDatabase>();
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + dir_.filePath(QStringLiteral("t.db"))});
    }
    // Runs Oracle statements on "Data_Base".
    void exec(const QString &sql)
    {
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.execSQL();
    }
    // A table ITEM (ID, NOME, VALOR, DATA) with `rows` rows: ID 1..rows, NOME
    // descending as ID grows, VALOR = ID / 4, DATA one day apart.
    void createItems(int rows)
    {
        exec(QStringLiteral("CREATE TABLE ITEM (ID NUMBER(10), NOME VARCHAR2(40), "
                            "VALOR NUMBER(12,2), DATA DATE)"));
        data::TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(
            QStringLiteral("INSERT INTO ITEM (ID, NOME, VALOR, DATA) VALUES (:ID, :NOME, :VALOR, "
                           "TO_DATE('2024-01-01', 'YYYY-MM-DD') + :ID)"));
        for (int i = 1; i <= rows; ++i) {
            q.paramByName(QStringLiteral("ID")).setAsInteger(i);
            q.paramByName(QStringLiteral("NOME"))
                .setAsString(QStringLiteral("Item %1").arg(rows - i + 1, 6, 10, QLatin1Char('0')));
            q.paramByName(QStringLiteral("VALOR")).setAsFloat(i / 4.0);
            q.execSQL();
        }
    }
    data::TDatabase &database() { return *db_; }

private:
    QTemporaryDir dir_;
    std::unique_ptr<data::TDatabase> db_;
};

}  // namespace korva::testing

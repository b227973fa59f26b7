#pragma once
// The benchmarks' data: a SQLite file in a temporary folder with a table
// ITEM (ID, NOME, VALOR, DATA) of `rows` rows, the columns of a typical
// report, behind a TDatabase with the alias "Data_Base". Filled with plain
// SQLite, which is faster than statements through the data layer.
#include "platform/data/database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace korva::bench {

struct ItemDatabase {
    QTemporaryDir dir;
    std::unique_ptr<data::TDatabase> db;

    explicit ItemDatabase(int rows)
    {
        const QString path = dir.filePath(QStringLiteral("bench.db"));
        {
            QSqlDatabase c =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            c.setDatabaseName(path);
            c.open();
            QSqlQuery q(c);
            q.exec(QStringLiteral("CREATE TABLE ITEM (ID INTEGER PRIMARY KEY, NOME VARCHAR2(40), "
                                  "VALOR NUMBER(12,2), DATA DATE)"));
            q.exec(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                    "INSERT INTO ITEM SELECT i, 'Cliente ' || i, i * 0.25, "
                    "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (i % 365) || ' days') FROM n")
                    .arg(rows));
            c.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        db = std::make_unique<data::TDatabase>();
        db->setDatabaseName(QStringLiteral("Data_Base"));
        db->setParams({QStringLiteral("DATABASE NAME=") + path});
        db->open();
    }
};

}  // namespace korva::bench

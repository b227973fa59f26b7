#pragma once
// What the export tests start from: a table T of two records (ID, NOME) open
// in a query, a folder for the files written, and the scripted prompter.
#include "../support/scratch_database.h"

#include "platform/ui/scripted_prompter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::testing {

class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(out_.isValid());
        db_.exec(QStringLiteral("CREATE TABLE T (ID NUMBER(9), NOME VARCHAR2(20))"));
        db_.exec(QStringLiteral("INSERT INTO T VALUES (1, 'um')"));
        db_.exec(QStringLiteral("INSERT INTO T VALUES (2, 'dois')"));
        query_.setDatabaseName(QStringLiteral("Data_Base"));
        query_.setSqlText(QStringLiteral("SELECT ID, NOME FROM T ORDER BY ID"));
        query_.open();
    }
    QString file(const QString &name) const { return out_.filePath(name); }

    ScratchDatabase db_;
    data::TQuery query_;
    QTemporaryDir out_;
    ui::ScriptedPrompterScope prompts_;
};

}  // namespace korva::testing

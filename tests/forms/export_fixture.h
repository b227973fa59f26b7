#pragma once
// What the export tests start from: a table T of two records (ID, NOME) open
// in a query, a folder for the files written, and the scripted prompter;
// reading and writing the files.
#include "../support/scratch_database.h"

#include "platform/ui/scripted_prompter.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace korva::testing {

// A file's bytes; empty when it cannot be read.
inline QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A PDF file's text as pdftotext lays it out, pages ended by form feeds.
inline QString pdfText(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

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

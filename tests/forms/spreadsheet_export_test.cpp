// Spreadsheet export read back with a real reader (openpyxl): cell values,
// types, number formats and sheet names, the messages, and bad input.
#include "forms/spreadsheet_export.h"
#include "forms/spreadsheet_opener.h"
#include "forms/spreadsheet_writer.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/scripted_prompter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace korva::forms {
namespace {

using data::TQuery;
using ui::Button;

const QString kFailure = QStringLiteral(
    "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou "
    "OpenOffice.");

struct Workbook {
    QStringList sheets;
    QJsonArray rows;  // of rows of [value, type, format]
    QJsonArray cell(int row, int col) const { return rows[row].toArray()[col].toArray(); }
};

Workbook readBack(const QString &path)
{
    QProcess p;
    // Debian's interpreter, where python3-openpyxl installs.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KORVA_SOURCE_DIR "/tests/forms/read_xlsx.py"), path});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    Workbook w;
    for (const auto &s : o[QStringLiteral("sheets")].toArray())
        w.sheets << s.toString();
    w.rows = o[QStringLiteral("rows")].toArray();
    return w;
}

class SpreadsheetExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = std::make_unique<data::TDatabase>();
        db_->setDatabaseName(QStringLiteral("Data_Base"));
        db_->setParams({QStringLiteral("DATABASE NAME=") + dir_.filePath(QStringLiteral("t.db"))});
        exec(QStringLiteral("CREATE TABLE T (ID NUMBER(9), VALOR NUMBER, NOME VARCHAR2(60), "
                            "EMISSAO DATE)"));
    }
    void exec(const QString &sql)
    {
        TQuery q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.execSQL();
    }
    void open(TQuery &q, const QString &sql)
    {
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSqlText(sql);
        q.open();
    }
    QString path(const QString &name) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
    std::unique_ptr<data::TDatabase> db_;
    ui::ScriptedPrompterScope prompts_;
};

TEST_F(SpreadsheetExport, CellsFollowTheFieldTypes)
{
    const char *rows[] = {
        "1, 2.5, 'Razão', TO_DATE('2024-03-05', 'YYYY-MM-DD')",
        "2, NULL, NULL, NULL",
        "3, 12345678901234567, '=1+1', TO_DATE('1899-12-31', 'YYYY-MM-DD')",
        "4, -0.125, '@SUM(A1)', TO_DATE('2024-12-31 23:59:58', 'YYYY-MM-DD HH24:MI:SS')",
        "5, 0, 'linha 1\nlinha 2', NULL",
    };
    for (const char *row : rows)
        exec(QStringLiteral("INSERT INTO T VALUES (%1)").arg(QString::fromUtf8(row)));
    TQuery q;
    open(q, QStringLiteral("SELECT ID, VALOR, NOME, EMISSAO FROM T ORDER BY ID"));
    q.fieldByName(QStringLiteral("VALOR")).setDisplayLabel(QStringLiteral("Valor (R$)"));

    auto &prompter = *prompts_;
    prompter.answerMessage(Button::No);
    SpreadsheetExportState state;
    const QString file = path(QStringLiteral("r.xlsx"));
    exportQueryToSpreadsheet(q, file, state);

    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(prompter.messages()[0].text,
              QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    EXPECT_EQ(prompter.messages()[0].caption, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(prompter.messages()[0].buttons, Button::Yes | Button::No);
    EXPECT_TRUE(q.eof());

    const Workbook w = readBack(file);
    EXPECT_EQ(w.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    ASSERT_EQ(w.rows.size(), 6);
    const struct {
        int row, col;
        const char *value, *type, *format;
    } cells[] = {
        {0, 0, "ID", "s", "General"},
        {0, 1, "Valor (R$)", "s", "General"},
        {0, 3, "EMISSAO", "s", "General"},
        {1, 0, "1", "n", "General"},
        {1, 1, "2.5", "n", "General"},
        {1, 2, "Razão", "s", "General"},
        {1, 3, "2024-03-05 00:00:00", "d", "dd/mm/yyyy"},
        // nulls: numbers 0, dates the date value 0, texts empty
        {2, 0, "2", "n", "General"},
        {2, 1, "0", "n", "General"},
        {2, 2, nullptr, "n", "General"},
        {2, 3, "00:00:00", "d", "dd/mm/yyyy"},  // the reader shows the value 0 so
        // more digits than a worksheet keeps, a date before 1900: their text
        {3, 1, "12345678901234567", "s", "General"},
        {3, 2, "=1+1", "s", "General"},
        {3, 3, "1899-12-31 00:00:00", "s", "General"},
        {4, 1, "-0.125", "n", "General"},
        {4, 2, "@SUM(A1)", "s", "General"},
        {4, 3, "2024-12-31 23:59:58", "d", "dd/mm/yyyy hh:mm:ss"},
        {5, 2, "linha 1\nlinha 2", "s", "General"},
    };
    for (const auto &c : cells) {
        const QJsonArray cell = w.cell(c.row, c.col);
        const QString where = QStringLiteral("%1,%2").arg(c.row).arg(c.col);
        if (c.value)
            EXPECT_EQ(cell[0].toString(), QString::fromUtf8(c.value)) << where.toStdString();
        else
            EXPECT_TRUE(cell[0].isNull()) << where.toStdString();
        EXPECT_EQ(cell[1].toString(), QString::fromLatin1(c.type)) << where.toStdString();
        EXPECT_EQ(cell[2].toString(), QString::fromLatin1(c.format)) << where.toStdString();
    }
}

TEST_F(SpreadsheetExport, EachExportOfAFormAddsAnEmptySheetAndAnEmptyQueryGivesTheHeadings)
{
    exec(QStringLiteral("INSERT INTO T VALUES (1, 1, 'a', NULL)"));
    auto &prompter = *prompts_;
    prompter.setDefaultMessageAnswer(Button::No);
    SpreadsheetExportState state;
    const QString file = path(QStringLiteral("twice.xlsx"));

    TQuery all;
    open(all, QStringLiteral("SELECT ID, NOME FROM T"));
    exportQueryToSpreadsheet(all, file, state);
    EXPECT_EQ(readBack(file).sheets.size(), 2);

    TQuery none;
    open(none, QStringLiteral("SELECT ID, NOME FROM T WHERE 1 = 0"));
    exportQueryToSpreadsheet(none, file, state);
    const Workbook w = readBack(file);
    EXPECT_EQ(w.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2"),
                                     QStringLiteral("Sheet3")}));
    ASSERT_EQ(w.rows.size(), 1);
    EXPECT_EQ(w.cell(0, 1)[0].toString(), QStringLiteral("NOME"));
    ASSERT_EQ(prompter.messages().size(), 2);
    EXPECT_EQ(prompter.messages()[1].caption, QStringLiteral(".:: Processo Concluído ::."));
}

TEST_F(SpreadsheetExport, UnwritablePlacesGiveTheFailureMessageAndNoFile)
{
    exec(QStringLiteral("INSERT INTO T VALUES (1, 1, 'a', NULL)"));
    QFile blocker(path(QStringLiteral("plain-file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("dir.xlsx")));
    const QString places[] = {
        path(QStringLiteral("missing/r.xlsx")),     // the folder does not exist
        path(QStringLiteral("plain-file/r.xlsx")),  // a file where a folder should be
        QStringLiteral("/proc/korva-r.xlsx"),       // a folder nobody may write in
        path(QStringLiteral("dir.xlsx")),           // the name of a folder
    };
    for (const QString &place : places) {
        ui::ScriptedPrompterScope scope;
        scope->setDefaultMessageAnswer(Button::Ok);
        TQuery q;
        open(q, QStringLiteral("SELECT * FROM T"));
        SpreadsheetExportState state;
        exportQueryToSpreadsheet(q, place, state);
        ASSERT_EQ(scope->messages().size(), 1) << place.toStdString();
        EXPECT_EQ(scope->messages()[0].text, kFailure);
        EXPECT_EQ(scope->messages()[0].kind, ui::MessageKind::Information);
        EXPECT_FALSE(QFileInfo(place).isFile()) << place.toStdString();
    }
    // nothing was left behind in the folder
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).size(),
              2);  // t.db, plain-file
}

TEST_F(SpreadsheetExport, NonAsciiNameIsWrittenAndAnExistingFileReplaced)
{
    exec(QStringLiteral("INSERT INTO T VALUES (7, 1, 'a', NULL)"));
    const QString file = path(QStringLiteral("relatório de ação.xlsx"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    prompts_->answerMessage(Button::No);
    TQuery q;
    open(q, QStringLiteral("SELECT ID FROM T"));
    SpreadsheetExportState state;
    exportQueryToSpreadsheet(q, file, state);
    EXPECT_EQ(readBack(file).cell(1, 0)[0].toString(), QStringLiteral("7"));
}

TEST_F(SpreadsheetExport, YesOpensTheWrittenFile)
{
    QString opened;
    SpreadsheetExportState state;
    state.open = [&](const QString &p, QWidget *) { opened = p; };
    prompts_->answerMessage(Button::Yes);
    TQuery q;
    open(q, QStringLiteral("SELECT ID FROM T"));
    const QString file = path(QStringLiteral("y.xlsx"));
    exportQueryToSpreadsheet(q, file, state);
    EXPECT_EQ(opened, file);
}

TEST_F(SpreadsheetExport, MoreRecordsThanAWorksheetHoldsWriteNothing)
{
    const QString file = path(QStringLiteral("big.xlsx"));
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        // a million rows come faster straight from SQLite
        QSqlDatabase c =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        c.setDatabaseName(path(QStringLiteral("t.db")));
        ASSERT_TRUE(c.open());
        QSqlQuery fill(c);
        ASSERT_TRUE(fill.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                             "SELECT i + 1 FROM n WHERE i < %1) "
                                             "INSERT INTO T (ID) SELECT i FROM n")
                                  .arg(kWorksheetRows)));
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    auto &prompter = *prompts_;
    prompter.answerMessage(Button::Ok);
    TQuery q;
    open(q, QStringLiteral("SELECT ID FROM T"));
    ASSERT_EQ(q.recordCount(), kWorksheetRows);
    SpreadsheetExportState state;
    exportQueryToSpreadsheet(q, file, state);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].text.contains(QStringLiteral("1048575")));
    EXPECT_EQ(q.recNo(), kWorksheetRows);  // where the export stopped
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));
}

TEST(SpreadsheetOpener, TriesEachViewerInTurnWithAFileUrlAndWarnsWhenNoneStarts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString log = dir.filePath(QStringLiteral("args"));
    const QString viewer = dir.filePath(QStringLiteral("viewer"));
    QFile script(viewer);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(log).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString failing = QStringLiteral("false");
    const QString missing = dir.filePath(QStringLiteral("no-such-program"));

    {
        ui::ScriptedPrompterScope scope;
        openSpreadsheet(QStringLiteral("/tmp/dir a\\b/relatório.xlsx"), nullptr,
                        {missing, failing, viewer});
        EXPECT_TRUE(scope->messages().isEmpty());
        QFile args(log);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()),
                  QStringLiteral("file:///tmp/dir%20a%5Cb/relat%C3%B3rio.xlsx"));
    }
    {
        ui::ScriptedPrompterScope scope;
        scope->answerMessage(Button::Ok);
        openSpreadsheet(QStringLiteral("/tmp/x.xlsx"), nullptr, {missing, failing});
        ASSERT_EQ(scope->messages().size(), 1);
        const ui::MessageRequest &m = scope->messages()[0];
        EXPECT_EQ(m.kind, ui::MessageKind::Warning);
        EXPECT_EQ(m.caption, QStringLiteral(".:: Advertência ::."));
        EXPECT_EQ(m.text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o "
                                         "OpenOffice.\r\nVerifique se algum destes softwares "
                                         "estão instalado!"));
    }
}

}  // namespace
}  // namespace korva::forms

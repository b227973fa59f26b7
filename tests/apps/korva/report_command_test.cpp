// `korva report` run as a program on a small demo database: the outputs,
// the bad-input table and the progress line.
#include "../../support/pdf_words.h"
#include "../../forms/xlsx_read_back.h"
#include "../../support/case_name.h"

#include "erpdb/demo_generator.h"
#include "erpdb/role_password.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using korva::billing::testing::pdfPageCount;
using korva::billing::testing::pdfWords;

// Path of the built `korva` program, taken from the build directory given as KORVA_BINARY_DIR.
const QString kKorva = QStringLiteral(KORVA_BINARY_DIR "/src/apps/korva/korva");

struct Demo {
    QString path;
    QString from, to;  // the demo's last 30 days, DD/MM/YYYY
};

// One demo of 250 orders, built by the lambda on the first call and shared by every test. The
// static directory keeps the file until the program ends.
const Demo &demo()
{
    static QTemporaryDir dir;
    static const Demo d = [] {
        Demo made;
        made.path = dir.filePath(QStringLiteral("demo.db"));
        korva::erpdb::DemoOptions options;
        options.orders = 250;
        const QDate base = korva::erpdb::createDemoDatabase(made.path, options,
                                                            korva::erpdb::generateRolePassword())
                               .baseDate;
        // The period runs from 30 days before the demo's base date to the base date itself.
        made.from = base.addDays(-30).toString(QStringLiteral("dd/MM/yyyy"));
        made.to = base.toString(QStringLiteral("dd/MM/yyyy"));
        return made;
    }();
    return d;
}

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// The word "report" is put before the given arguments. The run is given five minutes at most, and
// its status, output and error text are returned.
Outcome korvaReport(const QStringList &args)
{
    QProcess p;
    p.start(kKorva, QStringList{QStringLiteral("report")} + args);
    EXPECT_TRUE(p.waitForStarted());
    EXPECT_TRUE(p.waitForFinished(300000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// Every table's rows, except the scratch list, as one digest.
QByteArray contentDigest(const QString &file)
{
    // Tables are hashed in name order and each table's rows in the order of its first column, so
    // the order in which rows are stored does not change the digest. The scratch list is left out
    // because reports fill it.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    sqlite3_stmt *tables = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_master WHERE type = 'table' "
                       "AND name NOT LIKE '%CLAUSULA_IN%' ORDER BY name",
                       -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        const QByteArray name(reinterpret_cast<const char *>(sqlite3_column_text(tables, 0)));
        // Each table's name goes into the hash, so rows moving from one table to another change
        // the digest.
        hash.addData(name);
        sqlite3_stmt *rows = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\" ORDER BY 1").constData(), -1, &rows,
                           nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(rows); ++c)
                hash.addData(
                    QByteArray(reinterpret_cast<const char *>(sqlite3_column_blob(rows, c)),
                               sqlite3_column_bytes(rows, c)));
        sqlite3_finalize(rows);
    }
    sqlite3_finalize(tables);
    sqlite3_close(db);
    return hash.result();
}

class KorvaReport : public ::testing::Test {
protected:
    // These are company 1 and the demo's last 30 days. BadInput finds an option here by its name
    // and overwrites the value that follows it.
    QStringList base() const
    {
        return {
            QStringLiteral("--db"), demo().path, QStringLiteral("--empresa"), QStringLiteral("1"),
            QStringLiteral("--de"), demo().from, QStringLiteral("--ate"),     demo().to};
    }
    QString file(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

QStringList linesOf(const QString &file)
{
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    // SkipEmptyParts drops the empty piece after the final newline, so the count is the heading
    // plus the data rows.
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The word must match exactly; a word merely containing the text does not count.
bool hasWord(const QString &pdf, const QString &word)
{
    for (const auto &w : pdfWords(pdf))
        if (w.text == word)
            return true;
    return false;
}

TEST_F(KorvaReport, PdfOfEachLayoutWithTheRunsHandlers)
{
    // The digest taken before the runs shows that reports leave every table except the scratch
    // list unchanged.
    const QByteArray before = contentDigest(demo().path);
    struct Case {
        const char *name;
        QStringList extra;
        const char *word;  // a word only that layout prints
    };
    const Case cases[] = {
        {"rb.pdf", {QStringLiteral("--quebra-cliente")}, "TÍTULOS"},
        {"report1.pdf", {}, "AGENTE"},
        {"report2.pdf", {QStringLiteral("--sintetico")}, "Espécie:"},
        {"english.pdf",
         {QStringLiteral("--quebra-cliente"), QStringLiteral("--language"), QStringLiteral("3")},
         "BILLS"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o =
            korvaReport(base() + c.extra + QStringList{QStringLiteral("--pdf"), file(c.name)});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
        // A page count above zero shows a PDF was written that can be read back.
        EXPECT_GT(pdfPageCount(file(c.name)), 0);
        EXPECT_TRUE(hasWord(file(c.name), QString::fromUtf8(c.word)));
        EXPECT_TRUE(hasWord(file(c.name), QStringLiteral("KORVA")));  // the user label
    }
    EXPECT_EQ(contentDigest(demo().path), before);
}

TEST_F(KorvaReport, CsvHoldsTheRowsOfTheStatementTheRunOpened)
{
    struct Case {
        const char *name;
        QStringList extra;
        const char *column;  // a column of that statement only
    };
    const Case cases[] = {
        {"break", {QStringLiteral("--quebra-cliente")}, "RAZAO_SOCIAL_CLIENTE"},
        {"synthetic", {QStringLiteral("--sintetico")}, "ESPECIE_COBRANCA"},
        {"cost objects",
         {QStringLiteral("--objetos-custo"), QStringLiteral("1"), QStringLiteral("--sem-filhos")},
         "DESCRICAO_FATURAMENTO"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case writes to the same rows.csv, which each run overwrites.
        const QString csv = file("rows.csv");
        const Outcome o = korvaReport(base() + c.extra + QStringList{QStringLiteral("--csv"), csv});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const QStringList lines = linesOf(csv);
        ASSERT_FALSE(lines.isEmpty());
        // The heading is split on commas, and the case's column must be one of the pieces.
        EXPECT_TRUE(lines.first().split(u',').contains(QString::fromLatin1(c.column)))
            << lines.first().toStdString();
    }
    // Every row, also of the whole period; with the agent of no order, none.
    const QString all = file("all.csv");
    ASSERT_EQ(korvaReport(base() + QStringList{QStringLiteral("--csv"), all}).exitCode, 0);
    EXPECT_GT(linesOf(all).size(), 1);
    const QString none = file("none.csv");
    // Agent 987654 has no orders in the demo, so the CSV holds only its heading line.
    ASSERT_EQ(korvaReport(base()
                          + QStringList{QStringLiteral("--agente"), QStringLiteral("987654"),
                                        QStringLiteral("--csv"), none})
                  .exitCode,
              0);
    EXPECT_EQ(linesOf(none).size(), 1);
}

// The same rows as a spreadsheet, written by the report window's export with
// "open it?" answered No: the heading row and one row per CSV line.
TEST_F(KorvaReport, XlsxHoldsTheSameRowsAsTheCsv)
{
    const QString csv = file("rows.csv");
    const QString xlsx = file("rows.xlsx");
    // The CSV and the spreadsheet come from two separate runs with the same options.
    ASSERT_EQ(korvaReport(base() + QStringList{QStringLiteral("--csv"), csv}).exitCode, 0);
    const Outcome o = korvaReport(base() + QStringList{QStringLiteral("--xlsx"), xlsx});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    const korva::testing::Workbook w = korva::testing::readBack(xlsx);
    EXPECT_EQ(w.sheets, QStringList({QStringLiteral("Relatório"), QStringLiteral("Sheet2")}));
    const QStringList lines = linesOf(csv);
    ASSERT_GT(lines.size(), 1);
    // The spreadsheet's row count includes its heading, just as the CSV's line count does.
    EXPECT_EQ(w.rows.size(), lines.size());
    const QStringList heading = lines.first().split(u',');
    for (int c = 0; c < heading.size(); ++c)
        EXPECT_EQ(w.cell(0, c)[0].toString(), heading[c]) << c;
}

// Hostile options: a message naming what is wrong and a non-zero status.
struct BadCase {
    const char *label;
    QStringList args;  // replace or add to the base options
    int status;
    const char *message;
};

// Deriving from KorvaReport gives each parameter file() and base() along with its own temporary
// directory.
class BadInput : public KorvaReport, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadInput, IsRefusedWithAMessage)
{
    const BadCase &c = GetParam();
    // A text file that is not SQLite, for the "database is text" case.
    QFile text(file("text.db"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("CODIGO_EMPRESA;RAZAO_SOCIAL\n1;Frigorifico\n");
    text.close();
    QStringList args = base();
    // Options are read in pairs: an option already in base() gets its value replaced, and any
    // other is added. For example, {"--de","31/02/2024"} replaces the start date, while
    // {"--formato","x"} is appended; $DIR becomes the test's directory.
    for (int i = 0; i + 1 < c.args.size(); i += 2) {
        const qsizetype at = args.indexOf(c.args[i]);
        QString value = c.args[i + 1];
        value.replace(QStringLiteral("$DIR"), dir.path());
        if (at >= 0)
            args[at + 1] = value;
        else
            args << c.args[i] << value;
    }
    // A PDF output is added only when the case names no output, so that the option under test is
    // the only fault.
    if (!args.contains(QStringLiteral("--csv")) && !args.contains(QStringLiteral("--pdf"))
        && !args.contains(QStringLiteral("--xlsx")))
        args << QStringLiteral("--pdf") << file("out.pdf");
    const Outcome o = korvaReport(args);
    EXPECT_EQ(o.exitCode, c.status) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(QString::fromUtf8(c.message))) << o.err.toStdString();
}

// Status 2 is for options that are wrong on their face. Status 1 is for faults found when the
// files, folders or database are checked.
const BadCase kBad[] = {
    {"letters in a code", {"--regiao", "abc"}, 2, "--regiao 'abc' is not a code"},
    {"decimal code", {"--cliente", "1.5"}, 2, "--cliente '1.5' is not a code"},
    {"negative code", {"--agente", "-5"}, 2, "--agente -5: codes are 0 or more"},
    {"huge code", {"--equipe", "99999999999999"}, 2, "at most 10 digits"},
    {"bad date", {"--de", "31/02/2024"}, 2, "--de '31/02/2024' is not a date"},
    {"date in another form", {"--ate", "2024-01-02"}, 2, "--ate '2024-01-02' is not a date"},
    {"language out of range", {"--language", "4"}, 2, "--language '4'"},
    {"user with a quote", {"--user", "KORVA' OR 1=1"}, 2, "is not a database user name"},
    {"unknown option", {"--formato", "x"}, 2, "formato"},
    {"both outputs", {"--csv", "$DIR/a.csv", "--pdf", "$DIR/a.pdf"}, 2, "one of --pdf"},
    {"spreadsheet and csv", {"--csv", "$DIR/a.csv", "--xlsx", "$DIR/a.xlsx"}, 2, "one of --pdf"},
    {"spreadsheet folder missing", {"--xlsx", "$DIR/no/out.xlsx"}, 1, "does not exist"},
    {"unknown company", {"--empresa", "77"}, 1, "company 77 is not one that user KORVA may see"},
    {"company hidden from the user", {"--empresa", "4"}, 1, "company 4 is not one"},
    {"company of no permission",
     {"--empresa", "3", "--user", "MARCIA"},
     1,
     "company 3 is not one that user MARCIA may see"},
    {"database missing", {"--db", "$DIR/none.db"}, 1, "none.db does not exist"},
    {"database is a folder", {"--db", "$DIR"}, 1, "is not a file"},
    {"database is text", {"--db", "$DIR/text.db"}, 1, "is not a SQLite database"},
    {"output folder missing", {"--pdf", "$DIR/no/out.pdf"}, 1, "does not exist"},
    {"output folder read-only", {"--csv", "/proc/korva-report.csv"}, 1, "cannot write into"},
    {"output is a folder", {"--pdf", "$DIR"}, 1, "is a folder"},
    {"unknown cost object", {"--objetos-custo", "1,999"}, 1, "Objeto Custo (999) não cadastrado!"},
    {"cost object with letters", {"--objetos-custo", "1a"}, 1, "Objeto Custo (1a) não cadastrado!"},
};

// Each case's label becomes its test name through caseName.
INSTANTIATE_TEST_SUITE_P(Options, BadInput, ::testing::ValuesIn(kBad), [](const auto &info) {
    return korva::testing::caseName(info.param.label);
});

TEST_F(KorvaReport, EndBeforeStartGivesAnEmptyReport)
{
    const QString pdf = file("empty.pdf");
    QStringList args = base();
    // Swapping the two dates puts the end before the start.
    args[args.indexOf(QStringLiteral("--de")) + 1] = demo().to;
    args[args.indexOf(QStringLiteral("--ate")) + 1] = demo().from;
    const Outcome o = korvaReport(args + QStringList{QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    // The report is still written: one page with no words on it.
    EXPECT_EQ(pdfPageCount(pdf), 1);
    EXPECT_TRUE(pdfWords(pdf).empty());
}

TEST_F(KorvaReport, AnEmptyFileIsNoErpDatabase)
{
    // The file is made with zero bytes.
    QFile empty(file("empty.db"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const Outcome o =
        korvaReport({QStringLiteral("--db"), file("empty.db"), QStringLiteral("--empresa"),
                     QStringLiteral("1"), QStringLiteral("--de"), demo().from,
                     QStringLiteral("--ate"), demo().to, QStringLiteral("--pdf"), file("out.pdf")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_FALSE(o.err.isEmpty());
    // A failed run leaves no output file behind.
    EXPECT_FALSE(QFile::exists(file("out.pdf")));
}

TEST_F(KorvaReport, HelpNamesEveryOption)
{
    const Outcome o = korvaReport({QStringLiteral("--help")});
    EXPECT_EQ(o.exitCode, 0);
    for (const char *option :
         {"--db", "--empresa", "--de", "--ate", "--regiao", "--equipe", "--agente", "--cliente",
          "--categoria", "--objetos-custo", "--sem-filhos", "--quebra-cliente", "--sintetico",
          "--user", "--language", "--pdf", "--csv", "--xlsx"})
        EXPECT_TRUE(o.out.contains(QString::fromLatin1(option) + u' ')) << option;
}

// The pages-so-far line shows only when stderr is a terminal.
TEST_F(KorvaReport, ProgressLineOnlyOnATerminal)
{
    // script(1) gives the command a pseudo-terminal; without it, the test is skipped.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the command a terminal";
    QStringList args = base() << QStringLiteral("--quebra-cliente") << QStringLiteral("--pdf")
                              << file("tty.pdf");
    QString command = kKorva + QStringLiteral(" report");
    // Each argument is wrapped in single quotes for the shell that script runs.
    for (const QString &a : args)
        command += QStringLiteral(" '") + a + u'\'';
    QProcess p;
    // -q keeps script quiet, -e passes on the command's exit code, -c names the command, and
    // /dev/null throws away the typescript. The terminal's output comes back on script's standard
    // output.
    p.start(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral(" pages")));
    // With the same options and standard error a pipe, no pages line may appear.
    const Outcome piped = korvaReport(args);
    EXPECT_EQ(piped.exitCode, 0);
    EXPECT_FALSE(piped.err.contains(QStringLiteral("pages")));
}

}  // namespace

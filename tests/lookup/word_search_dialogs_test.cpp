// TF_PesquisaGlobal5 and TF_PesquisaGlobal2 driven through Open with keys
// and clicks on the client fixture.
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup_dialog_fixture.h"
#include "../support/case_name.h"
#include "platform/data/query.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace korva::lookup::testing {
namespace {

// Quoted aliases become the grid titles and the names the where lines quote, as in Upper("Nome").
const QString kClients = QStringLiteral("SELECT CODIGO \"Código\", NOME \"Nome\" FROM CLIENTE");

class PesquisaGlobal5 : public LookupDialogTest {
protected:
    // Entry 4 of the query's lines is the search's where line. Entries from 3 on are the where
    // marker, the where line, the order marker and the order line, as the title click test lists
    // them.
    QString whereLineOf(const data::TQuery *q) const { return q->sql().value(4); }
    TF_PesquisaGlobal5 dialog_;
};

TEST_F(PesquisaGlobal5, EnterInTheSearchBoxSearchesAndASingleMatchIsAccepted)
{
    struct Case {
        const char *typed;
        int op;  // 1-based: Iniciado, Finalizado, Contendo, ...
        const char *where;
        int rows;      // rows shown when the dialog stays open
        QVariant key;  // what Open returns (Esc when the dialog stays open)
    };
    // op 3 (Contendo) gives '%…%' and op 1 (Iniciado) gives '…%'. The text is upper-cased with
    // each single quote doubled, so "x' or '1'='1" stays one literal pattern. One match ("plain",
    // "d'á", the quoted text) ends Open with that row's CODIGO. "a" matches 4 rows and "zzz" none,
    // so the dialog stays open and the test cancels.
    const Case cases[] = {
        {"plain", 3, "WHERE Upper(\"Nome\") LIKE '%PLAIN%' ", 0, 12},
        {"d'á", 1, "WHERE Upper(\"Nome\") LIKE 'D''Á%' ", 0, 1},
        {"x' or '1'='1", 1, "WHERE Upper(\"Nome\") LIKE 'X'' OR ''1''=''1%' ", 0, 13},
        {"a", 1, "WHERE Upper(\"Nome\") LIKE 'A%' ", 4, QVariant()},
        {"zzz", 1, "WHERE Upper(\"Nome\") LIKE 'ZZZ%' ", 0, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        QString where;
        int rows = -1;
        bool stayed = false;
        bool focusInBox = false;
        script([&](QDialog &d) {
            // Before anything is typed, the first list is the unfiltered statement and is not
            // empty.
            EXPECT_EQ(dialog_.Query->recordCount() > 0, true);  // unfiltered first
            dialog_.Word_Search->clear();
            typeText(dialog_.Word_Search, QString::fromUtf8(c.typed));
            QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
            where = whereLineOf(dialog_.Query);
            stayed = d.isVisible();
            if (stayed) {
                rows = static_cast<int>(shownCodes(dialog_.DBGrid1, 0).size());
                focusInBox = d.focusWidget() == dialog_.Word_Search;
                QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
            }
        });
        // The second argument picks the 1-based column Open returns (CODIGO) and the third the
        // column searched (Nome).
        const QVariant key = dialog_.Open(kClients, 1, 2, c.op, pgWordSearch, QString());
        EXPECT_EQ(where, QString::fromUtf8(c.where));
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(stayed, c.key.isNull());
        // Several rows end silently and leave the focus in the box; none moves
        // it to the grid.
        if (stayed) {
            EXPECT_EQ(rows, c.rows);
            EXPECT_EQ(focusInBox, c.rows > 1);
        }
        EXPECT_FALSE(dialog_.Query->active());
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// The first picture of the window already fills the grid: a screenful of
// rows is read with the result, the rest still on demand.
TEST_F(PesquisaGlobal5, TheFirstPaintShowsAScreenfulOfRows)
{
    // 14 x 14 x 14 rows.
    const QString sql = QStringLiteral(
        "SELECT A.CODIGO * 10000 + B.CODIGO * 100 + C.CODIGO \"Código\", A.NOME \"Nome\" "
        "FROM CLIENTE A, CLIENTE B, CLIENTE C");
    // read is the query's record count at first paint; it must stay under the 2744 rows the cross
    // join yields while the viewport is already full.
    int read = 0;
    int bottomRow = -1;
    script([&](QDialog &d) {
        // No event has run since the window was shown: this is its first paint.
        saveGrab(d, "F_PesquisaGlobal5_first_paint");
        read = dialog_.Query->recordCount();
        // rowAt two pixels above the viewport's bottom edge returns -1 when the last visible line
        // holds no row.
        bottomRow = dialog_.DBGrid1->rowAt(dialog_.DBGrid1->viewport()->height() - 2);
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog_.Open(sql, 1, 2, 1, pgWordSearch, QString()).isNull());
    EXPECT_GT(bottomRow, 0);  // the viewport's last line holds a row
    EXPECT_LT(read, 14 * 14 * 14);
}

// Clicking the Nome title fills the order lines. Searching "a" then fills the where line between
// its markers without dropping the order, and the 4 rows come in the same order as a direct query
// sorted by NOME. A double click on row 1 returns that row's code.
TEST_F(PesquisaGlobal5, TitleClicksAndSearchesKeepEachOthersLinesAndDoubleClickAccepts)
{
    QStringList afterClick;
    QStringList afterSearch;
    QList<int> shown;
    script([&](QDialog &) {
        clickTitle(dialog_.DBGrid1, 1);
        afterClick = dialog_.Query->sql();
        dialog_.Word_Search->setText(QStringLiteral("a"));
        QTest::mouseClick(dialog_.B_Localiza, Qt::LeftButton);
        afterSearch = dialog_.Query->sql();
        shown = shownCodes(dialog_.DBGrid1, 0);
        doubleClickRow(dialog_.DBGrid1, 1);
    });
    const QVariant key = dialog_.Open(kClients, 1, 2, 1, pgWordSearch, QStringLiteral("Código"));
    EXPECT_EQ(afterClick.mid(3),
              (QStringList{grid::kWhereMarker, grid::kOrderByMarker, "ORDER BY \"Nome\""}));
    EXPECT_EQ(afterSearch.mid(3),
              (QStringList{grid::kWhereMarker, "WHERE Upper(\"Nome\") LIKE 'A%' ",
                           grid::kOrderByMarker, "ORDER BY \"Nome\""}));
    EXPECT_EQ(shown.size(), 4);
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(key, QVariant(qint64{shown[1]}));
    EXPECT_EQ(codes({QStringLiteral("SELECT CODIGO FROM CLIENTE WHERE UPPER(NOME) LIKE 'A%' "
                                    "ORDER BY NOME")}),
              shown);
}

// Tab walks the window's controls and never the grid's cells or rows: after
// any of these key runs the grid's current row is still the first, so Enter
// there picks the row the user saw first.
TEST_F(PesquisaGlobal5, TabLeavesTheGridAndNeverMovesItsRow)
{
    struct Case {
        const char *keys;  // T = Tab, B = Shift+Tab, from the search box
        const char *focus;
    };
    // From the search box, one Tab lands on the grid and a second leaves it. Shift+Tab walks back
    // the same way, so "TB" returns to the box and "TTB" to the grid.
    const Case cases[] = {
        {"T", "DBGrid1"},   {"TT", nullptr},  // somewhere outside the grid and the search box
        {"TTTTT", nullptr}, {"TB", "Word_Search"}, {"TTB", "DBGrid1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        QString focus;
        int row = -1;
        script([&](QDialog &d) {
            for (const char *k = c.keys; *k; ++k)
                QTest::keyClick(d.focusWidget(), *k == 'T' ? Qt::Key_Tab : Qt::Key_Backtab,
                                *k == 'T' ? Qt::NoModifier : Qt::ShiftModifier);
            focus = d.focusWidget()->objectName();
            row = dialog_.DBGrid1->currentIndex().row();
            // Focus is forced onto the grid before Enter, so the row accepted is the current one
            // whatever the case's walk left focused.
            dialog_.DBGrid1->setFocus();
            QTest::keyClick(dialog_.DBGrid1, Qt::Key_Return);
        });
        const QVariant key =
            dialog_.Open(kClients, 1, 2, 1, pgWordSearch, QStringLiteral("Código"));
        if (c.focus)
            EXPECT_EQ(focus, QString::fromLatin1(c.focus));
        else
            EXPECT_TRUE(focus != QLatin1String("DBGrid1") && focus != QLatin1String("Word_Search"))
                << focus.toStdString();
        // row is -1 when the grid has no current index yet, and 0 when it is on the first row;
        // both mean Enter picks the first code.
        EXPECT_LE(row, 0);
        EXPECT_EQ(
            key,
            QVariant(qint64{
                codes({QStringLiteral("SELECT CODIGO FROM CLIENTE ORDER BY CODIGO")}).value(0)}));
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
}

// Wide columns before it never squeeze the last column below its title.
TEST_F(PesquisaGlobal5, EveryColumnKeepsTheWidthOfItsTitle)
{
    // sectionSizeHint is the width a column's title needs; every column narrower than that is
    // recorded by its title.
    QStringList squeezed;
    script([&](QDialog &) {
        QHeaderView *h = dialog_.DBGrid1->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (h->sectionSize(c) < h->sectionSizeHint(c))
                squeezed << h->model()->headerData(c, Qt::Horizontal).toString();
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Escape);
    });
    // Four repetitions make the Razão Social column far wider than the window, which would squeeze
    // the column after it.
    const QString wide = QString(QStringLiteral("COMERCIAL DE CARNES E DERIVADOS ")).repeated(4);
    dialog_.Open(QStringLiteral("SELECT CODIGO \"Cliente\", '%1' \"Razão Social\", "
                                "'123.456.789' \"Inscrição Estadual\" FROM CLIENTE")
                     .arg(wide),
                 1, 2, 1, pgWordSearch, QString());
    EXPECT_TRUE(squeezed.isEmpty()) << squeezed.join(u',').toStdString();
}

// ROWID sits in column 1. It is hidden in the grid and left out of ComboBox1, so with key column 2
// and search column 3 the combo lists "Código" and "Nome" and starts on "Nome".
TEST_F(PesquisaGlobal5, RowIdIsHiddenAndCountedAndSingleStyleOnlyBrowses)
{
    const QString sql =
        QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM CLIENTE");
    QStringList columns;
    QString selected;
    bool rowIdHidden = false;
    script([&](QDialog &) {
        for (int i = 0; i < dialog_.ComboBox1->count(); ++i)
            columns << dialog_.ComboBox1->itemText(i);
        selected = dialog_.ComboBox1->currentText();
        rowIdHidden = dialog_.DBGrid1->isColumnHidden(0);
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog_.Open(sql, 2, 3, 1, pgWordSearch, QString()).isNull());
    EXPECT_EQ(columns, (QStringList{"Código", "Nome"}));
    EXPECT_EQ(selected, QStringLiteral("Nome"));
    EXPECT_TRUE(rowIdHidden);

    // The second call uses pgSingle. The search panel is hidden and the grid has focus, F3 leaves
    // the statement as wrappedStatement(sql) builds it, and Down then Enter return code 2.
    bool panelShown = true;
    bool gridFocused = false;
    QStringList afterF3;
    script([&](QDialog &d) {
        shownCodes(dialog_.DBGrid1, 1);  // the grid reads its rows as it scrolls
        panelShown = dialog_.Panel1->isVisible();
        gridFocused = d.focusWidget() == dialog_.DBGrid1;
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_F3);
        afterF3 = dialog_.Query->sql();
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Down);
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(dialog_.Open(sql, 2, 3, 1, pgSingle, QString()), QVariant(qint64{2}));
    EXPECT_FALSE(panelShown);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(afterF3, wrappedStatement(sql));  // F3 does nothing without the search panel
}

// B_Localiza is enabled only while the box has text: false when empty, true after "pl", false
// again after two Backspaces. Cancelling still keeps the text "Plain" and the Idêntico choice for
// the next call.
TEST_F(PesquisaGlobal5, LocalizarFollowsTheBoxAndChoicesPersistBetweenCalls)
{
    QList<bool> enabled;
    script([&](QDialog &) {
        dialog_.Word_Search->clear();
        enabled << dialog_.B_Localiza->isEnabled();
        typeText(dialog_.Word_Search, QStringLiteral("pl"));
        enabled << dialog_.B_Localiza->isEnabled();
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Backspace);
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Backspace);
        enabled << dialog_.B_Localiza->isEnabled();
        typeText(dialog_.Word_Search, QStringLiteral("Plain"));
        QTest::mouseClick(dialog_.RadioIdentico, Qt::LeftButton);
        dialog_.ComboBox2->setCurrentIndex(2);
        QTest::mouseClick(dialog_.B_Cancela, Qt::LeftButton);
    });
    EXPECT_TRUE(dialog_.Open(kClients, 1, 2, 1, pgWordSearch, QString()).isNull());
    EXPECT_EQ(enabled, (QList<bool>{false, true, false}));

    QString text;
    bool identical = false;
    bool selectedAll = false;
    int rows = 0;
    QString where;
    script([&](QDialog &) {
        text = dialog_.Word_Search->text();
        // The kept text comes back fully selected, so the first key typed replaces it.
        selectedAll = dialog_.Word_Search->selectedText() == text;
        identical = dialog_.RadioIdentico->isChecked();
        rows = static_cast<int>(shownCodes(dialog_.DBGrid1, 0).size());
        dialog_.ComboBox2->setCurrentIndex(2);  // Contendo: "Plain" finds nothing exactly
        QTest::keyClick(dialog_.Word_Search, Qt::Key_F3);
        where = dialog_.Query->sql().value(4);
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Escape);
    });
    EXPECT_TRUE(dialog_.Open(kClients, 1, 2, 1, pgWordSearch, QString()).isNull());
    EXPECT_EQ(text, QStringLiteral("Plain"));
    EXPECT_TRUE(selectedAll);
    EXPECT_TRUE(identical);
    EXPECT_EQ(rows, 14);  // the kept text does not filter the first list
    // With Idêntico the where line compares "Nome" itself, without Upper, and keeps the text's
    // case.
    EXPECT_EQ(where, QStringLiteral("WHERE \"Nome\" LIKE '%Plain%' "));
}

TEST_F(PesquisaGlobal5, AStatementErrorReachesTheHandlerAndTheDialogStaysOpen)
{
    // A search on column 9 builds a statement that fails. The error goes to the handler, the
    // dialog stays visible with the query closed, and Escape then cancels.
    bool open = false;
    bool queryActive = true;
    script([&](QDialog &d) {
        dialog_.Word_Search->setText(QStringLiteral("x"));
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
        open = d.isVisible();
        queryActive = dialog_.Query->active();
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Escape);
    });
    // DefaultField 9 is outside the list: the search names an empty column.
    EXPECT_TRUE(dialog_.Open(kClients, 1, 9, 1, pgWordSearch, QString()).isNull());
    EXPECT_TRUE(open);
    EXPECT_FALSE(queryActive);
    ASSERT_EQ(errors_.size(), 1);
}

// "&Idêntico" compares the column itself with the typed text, which the
// database converts to the column's type: a text that is no number or no
// date (in the session's format) is the database's error, shown by the
// application's handler; the dialog stays open with the query closed.
struct TypedValueCase {
    const char *label;
    const char *column;
    const char *op;
    const char *typed;
    // Empty error means the case expects no error and the query left open.
    const char *error;  // start of the message; empty: no error
    // Rows the grid shows after the search; 0 whenever the search fails or matches nothing.
    int rows;
};

class PesquisaGlobal5TypedValues : public LookupDialogTest,
                                   public ::testing::WithParamInterface<TypedValueCase> {
protected:
    TF_PesquisaGlobal5 dialog_;
};

// Forty digits convert without error yet match no code. "13-JAN-24" with ">=" matches two clients
// by Cadastro.
const TypedValueCase kTypedValueCases[] = {
    {"letters for a number", "Código", "=", "abc", "ORA-01722: invalid number", 0},
    {"a number with letters", "Código", "<", "12a", "ORA-01722: invalid number", 0},
    {"a number past the range", "Código", "=", "1e2000", "ORA-01426: numeric overflow", 0},
    {"forty digits", "Código", "=", "1000000000000000000000000000000000000000", "", 0},
    {"a day past the month", "Cadastro", "=", "32-JAN-24",
     "ORA-01847: day of month must be between 1 and last day of month", 0},
    {"letters for a date", "Cadastro", ">", "abc",
     "ORA-01858: a non-numeric character was found where a numeric was expected", 0},
    {"a date in the session's format", "Cadastro", ">=", "13-JAN-24", "", 2},
};

TEST_P(PesquisaGlobal5TypedValues, AValueThatDoesNotConvertIsTheDatabasesError)
{
    const TypedValueCase &c = GetParam();
    bool open = false;
    bool queryActive = true;
    int rows = -1;
    script([&](QDialog &d) {
        // Column and operator are chosen by their shown text, so the case names must match the
        // combo items exactly.
        dialog_.ComboBox1->setCurrentText(QString::fromUtf8(c.column));
        dialog_.ComboBox2->setCurrentText(QString::fromUtf8(c.op));
        QTest::mouseClick(dialog_.RadioIdentico, Qt::LeftButton);
        QTest::mouseClick(dialog_.Word_Search, Qt::LeftButton);
        dialog_.Word_Search->clear();
        typeText(dialog_.Word_Search, QString::fromUtf8(c.typed));
        QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);
        open = d.isVisible();
        queryActive = dialog_.Query->active();
        // Read from the grid's model, so a failed search is seen as the empty grid the user gets.
        rows = dialog_.DBGrid1->model()->rowCount();
        QTest::keyClick(d.focusWidget(), Qt::Key_Escape);
    });
    const QString sql = QStringLiteral(
        "SELECT CODIGO \"Código\", NOME \"Nome\", CADASTRO \"Cadastro\" FROM CLIENTE");
    EXPECT_TRUE(dialog_.Open(sql, 1, 2, 1, pgWordSearch, QString()).isNull());
    EXPECT_TRUE(open);
    EXPECT_EQ(rows, c.rows);
    if (*c.error) {
        ASSERT_EQ(errors_.size(), 1);
        EXPECT_TRUE(errors_[0].startsWith(QString::fromUtf8(c.error))) << errors_[0].toStdString();
        EXPECT_FALSE(queryActive);
    } else {
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join(u'\n').toStdString();
        EXPECT_TRUE(queryActive);
    }
}
// ByLabel names each instance after its case's label, so a failure shows which input failed.
INSTANTIATE_TEST_SUITE_P(Values, PesquisaGlobal5TypedValues, ::testing::ValuesIn(kTypedValueCases),
                         korva::testing::ByLabel());

class PesquisaGlobal2 : public LookupDialogTest {
protected:
    TF_PesquisaGlobal2 dialog_;
};

// ComboBox2 starts with "Contendo" and ComboBox1 lists ROWID too, unlike TF_PesquisaGlobal5.
// Return on RadioMinuscula searches "plain" as Upper … LIKE '%PLAIN%', finding one row. The dialog
// still stays open with focus moved to the grid, and only Return there returns code 12.
TEST_F(PesquisaGlobal2, SearchesFromTheWholePanelAndNeverAcceptsByItself)
{
    QStringList operators;
    QString where;
    bool open = false;
    bool gridFocused = false;
    QStringList columns;
    script([&](QDialog &d) {
        for (int i = 0; i < dialog_.ComboBox2->count(); ++i)
            operators << dialog_.ComboBox2->itemText(i);
        for (int i = 0; i < dialog_.ComboBox1->count(); ++i)
            columns << dialog_.ComboBox1->itemText(i);
        dialog_.Word_Search->setText(QStringLiteral("plain"));
        dialog_.RadioMinuscula->setFocus();
        QTest::keyClick(dialog_.RadioMinuscula, Qt::Key_Return);
        where = dialog_.Query->sql().value(4);
        open = d.isVisible();
        gridFocused = d.focusWidget() == dialog_.DBGrid1;
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Return);
    });
    const QVariant key =
        dialog_.Open(QStringLiteral("SELECT ROWID, CODIGO \"Código\", NOME \"Nome\" FROM CLIENTE"),
                     2, 3, 1, pgWordSearch);
    EXPECT_EQ(operators.first(), QStringLiteral("Contendo"));
    EXPECT_EQ(columns, (QStringList{"ROWID", "Código", "Nome"}));
    EXPECT_EQ(where, QStringLiteral("WHERE Upper(\"Nome\") LIKE '%PLAIN%' "));
    EXPECT_TRUE(open);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(key, QVariant(qint64{12}));
}

}  // namespace
}  // namespace korva::lookup::testing

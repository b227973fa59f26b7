// TF_PesquisaGlobal and OrdenaPorColuna driven through Open with keys and
// clicks on the client fixture.
#include "lookup/C_PesquisaGlobal.h"
#include "lookup_dialog_fixture.h"
#include "platform/data/query.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace korva::lookup::testing {
namespace {

// Fixture whose statement filters NOME through the WordSearch parameter, which every search fills;
// the tests expect Open to return the same value GetResults(2) gives for the accepted row.
class PesquisaGlobal : public LookupDialogTest {
protected:
    void SetUp() override
    {
        LookupDialogTest::SetUp();
        dialog_.Query->setSqlText(
            QStringLiteral("SELECT CODIGO, NOME FROM CLIENTE\nWHERE UPPER(NOME) LIKE :WordSearch"));
        dialog_.ResultField = 2;
        dialog_.WordSearch = true;
    }
    // Reads the parameter as it stands, so it shows both what a search wrote and what the dialog
    // left there when it was shown.
    QString pattern()
    {
        return dialog_.Query->paramByName(QStringLiteral("WordSearch")).value().toString();
    }
    TF_PesquisaGlobal dialog_;
};

TEST_F(PesquisaGlobal, SearchModesFillTheParameterAndOkReturnsTheRow)
{
    struct Case {
        QRadioButton *TF_PesquisaGlobal::*mode;
        const char *typed;
        const char *pattern;
        QList<int> rows;
        const char *onShow;  // the empty box under the mode of the previous call
    };
    // Typed text is trimmed and upper-cased before the mode adds wildcards: "  ação " under
    // RadioButton1 gives "%AÇÃO%", "a" under RadioButton2 gives "A%", and "f" under RadioButton3
    // gives "%F". onShow follows the previous row's mode on an empty box: after RadioButton2 it
    // reads "%", after RadioButton1 "%%". The empty box's "%%" matches all 14 clients.
    const Case cases[] = {
        {&TF_PesquisaGlobal::RadioButton1, "  ação ", "%AÇÃO%", {8}, "%%"},
        {&TF_PesquisaGlobal::RadioButton2, "a", "A%", {4, 8, 10, 11}, "%%"},
        {&TF_PesquisaGlobal::RadioButton3, "f", "%F", {9, 6}, "%"},
        {&TF_PesquisaGlobal::RadioButton1, "", "%%", {}, "%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        QString onShow;
        QString searched;
        QList<int> rows;
        // The lambda plays the user's keys while Open's dialog is up; what it captures is checked
        // only after Open returns.
        script([&](QDialog &) {
            onShow = pattern();
            QTest::mouseClick(dialog_.*c.mode, Qt::LeftButton);
            typeText(dialog_.Word_Search, QString::fromUtf8(c.typed));
            QTest::keyClick(dialog_.Word_Search, Qt::Key_Return);  // searches, then the grid
            searched = pattern();
            rows = shownCodes(dialog_.DBGrid1, 0);
            QTest::keyClick(dialog_.DBGrid1, Qt::Key_Return);
        });
        const QVariant name = dialog_.Open();
        EXPECT_EQ(onShow, QString::fromUtf8(c.onShow));  // the box starts empty each time
        EXPECT_EQ(searched, QString::fromUtf8(c.pattern));
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(dialog_.GetResults(1).toInt(), rows.first());  // Enter took the first row
        EXPECT_EQ(name, dialog_.GetResults(2));
        // Only the first row's place matters, so both lists are sorted before the codes are
        // compared as sets.
        std::sort(rows.begin(), rows.end());
        QList<int> expected = c.rows;
        // An empty expected list stands for every code from 1 to 14, the "%%" case.
        if (expected.isEmpty())
            for (int code = 1; code <= 14; ++code)
                expected << code;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(rows, expected);
        EXPECT_FALSE(dialog_.Query->active());
    }
}

// The first Open searches with the button and accepts with B_OK, returning the name "plain". The
// second is cancelled with Escape, returns a null QVariant, and leaves GetResults on code 12 from
// the earlier accepted row.
TEST_F(PesquisaGlobal, CancelReturnsNullAndKeepsTheLastAcceptedRow)
{
    script([&](QDialog &) {
        dialog_.Word_Search->setText(QStringLiteral("plain"));
        QTest::mouseClick(dialog_.B_Pesquisa, Qt::LeftButton);
        QTest::mouseClick(dialog_.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(dialog_.Open(), QVariant(QStringLiteral("plain")));
    script([&](QDialog &) { QTest::keyClick(dialog_.DBGrid1, Qt::Key_Escape); });
    EXPECT_TRUE(dialog_.Open().isNull());
    EXPECT_EQ(dialog_.GetResults(1), QVariant(qint64{12}));
    EXPECT_FALSE(dialog_.Query->active());
}

// Each click on the first title rewrites the statement's tail: ASC, then DESC, then ASC again.
// Over the 14 clients the first shown code goes 1, 14, 1, and the search's where clause survives
// the rewrite in lower case.
TEST_F(PesquisaGlobal, TitleClicksToggleTheOrderAndAFailedSortGoesBack)
{
    QStringList statements;
    QList<int> first;
    script([&](QDialog &) {
        for (int click = 0; click < 3; ++click) {
            clickTitle(dialog_.DBGrid1, 0);
            statements << dialog_.Query->sqlText();
            first << shownCodes(dialog_.DBGrid1, 0).value(0);
        }
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Escape);
    });
    dialog_.Open();
    ASSERT_EQ(statements.size(), 3);
    EXPECT_TRUE(statements[0].endsWith(QStringLiteral(" order by \"CODIGO\" ASC /* ORDER ASC */")));
    EXPECT_TRUE(
        statements[1].endsWith(QStringLiteral(" order by \"CODIGO\" DESC /* ORDER DESC */")));
    EXPECT_TRUE(statements[2].endsWith(QStringLiteral(" order by \"CODIGO\" ASC /* ORDER ASC */")));
    EXPECT_TRUE(statements[1].contains(QStringLiteral(" where UPPER(NOME) LIKE :WordSearch")));
    EXPECT_EQ(first, (QList<int>{1, 14, 1}));

    // "where" inside a name splits the statement where it should not.
    dialog_.WordSearch = false;
    // With WordSearch off, this statement makes the sort rewrite fail. It shows "Erro no filtro!"
    // through the prompter as an error, puts the statement back unchanged and leaves the query
    // open; nothing reaches errors_.
    dialog_.Query->setSqlText(QStringLiteral("SELECT CODIGO ELSEWHERE FROM CLIENTE"));
    QString after;
    bool active = false;
    // The answer is queued before Open so the message box from the failed sort closes without a
    // real click.
    prompter_->answerMessage(ui::Button::Ok);
    script([&](QDialog &) {
        clickTitle(dialog_.DBGrid1, 0);
        after = dialog_.Query->sqlText();
        active = dialog_.Query->active();
        QTest::keyClick(dialog_.DBGrid1, Qt::Key_Escape);
    });
    dialog_.Open();
    ASSERT_EQ(prompter_->messages().size(), 1);
    EXPECT_EQ(prompter_->messages()[0].text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(prompter_->messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(after, QStringLiteral("SELECT CODIGO ELSEWHERE FROM CLIENTE"));
    EXPECT_TRUE(active);
    EXPECT_TRUE(errors_.isEmpty());
}

}  // namespace
}  // namespace korva::lookup::testing

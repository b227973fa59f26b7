// The four lookups on a small demo database with the report's own lookup
// statements; with KORVA_GRAB_DIR set each window is saved as a picture.
#include "erpdb/demo_generator.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "lookup_dialog_fixture.h"
#include "platform/data/query.h"

#include "../support/demo_database.h"

#include <QLineEdit>
#include <QToolButton>

namespace korva::lookup::testing {
namespace {

const QString kCostObjects = QStringLiteral(
    "select /*PRG#346*/ codigo_objeto_custo \"Código\", descricao \"Descrição\"  from "
    "korva_ger.objeto_custo");
const QString kTeams = QStringLiteral(
    "SELECT CODIGO_EQUIPE_VENDA \"Código\", DESCRICAO \"Descrição\"  FROM KORVA_VEN.EQUIPE_VENDA");

// SetUp builds a demo database file in the temporary directory and opens it; db_ keeps it open
// through the test. prompter_ answers the modal windows the dialogs open.
class LookupDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        const QString file =
            ::korva::testing::makeDemoDatabase(dir_, erpdb::kDemoMinimumOrdersForEveryCase, 1).path;
        db_ = ::korva::testing::dataBaseOn(file);
    }
    // Shows a window, lets it paint, keeps its picture and the rows it shows.
    int look(QDialog &d, grid::DataGrid *grid, const char *name)
    {
        // Waits until the dialog is on screen so the saved picture shows it painted. Then it
        // returns how many rows the grid's model holds.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        saveGrab(d, name);
        return grid->model()->rowCount();
    }

    QTemporaryDir dir_;
    std::unique_ptr<data::TDatabase> db_;
    ui::ScriptedPrompterScope prompter_;
};

// Each answer is queued before its Open, because Open runs the dialog modally and the scripted
// answer runs inside that call. Returning Rejected closes the dialog without a choice, so Open
// returns. rows is overwritten by each dialog in turn.
TEST_F(LookupDemo, EachDialogShowsTheReportsStatements)
{
    int rows = 0;
    TF_PesquisaGlobal5 five;
    prompter_->answerModal([&](QDialog &d) {
        rows = look(d, five.DBGrid1, "F_PesquisaGlobal5");
        return static_cast<int>(QDialog::Rejected);
    });
    five.Open(kCostObjects, 1, 2, 3, pgWordSearch, QString());
    EXPECT_GT(rows, 0);

    TF_PesquisaGlobal2 two;
    prompter_->answerModal([&](QDialog &d) {
        rows = look(d, two.DBGrid1, "F_PesquisaGlobal2");
        return static_cast<int>(QDialog::Rejected);
    });
    two.Open(kTeams, 1, 2, 1, pgWordSearch);
    EXPECT_GT(rows, 0);

    TF_PesquisaGlobal plain;
    plain.Query->setSqlText(
        QStringLiteral("SELECT CODIGO_ENTIDADE \"Código\", FANTASIA \"Fantasia\", CPF_CNPJ "
                       "\"CNPJ\" FROM KORVA_VEN.ENTIDADE\nWHERE UPPER(FANTASIA) LIKE :WordSearch"));
    // The plain dialog's statement uses the :WordSearch parameter, so WordSearch is switched on
    // for it.
    plain.WordSearch = true;
    prompter_->answerModal([&](QDialog &d) {
        rows = look(d, plain.DBGrid1, "F_PesquisaGlobal");
        return static_cast<int>(QDialog::Rejected);
    });
    plain.Open();
    EXPECT_GT(rows, 0);

    TF_PesquisaGlobal5Report report;
    report.parametrosPesquisa.Sql =
        QStringLiteral("SELECT 0 SEL, codigo_objeto_custo \"Código\", descricao \"Descrição\" FROM "
                       "korva_ger.objeto_custo");
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    prompter_->answerModal([&](QDialog &d) {
        // The report dialog's select-all button is clicked before the picture, so the picture
        // shows the rows selected.
        QTest::mouseClick(report.b_SelecionarTodos, Qt::LeftButton);
        rows = look(d, report.cxGrid1DBTableView1, "F_PesquisaGlobal5Report");
        return static_cast<int>(QDialog::Rejected);
    });
    report.Open();
    EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace korva::lookup::testing

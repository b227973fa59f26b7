// Which statement and layout a run takes, what it binds, and where its
// pages go (preview, printer, PDF).
#include "run_fixture.h"

#include "../../support/case_name.h"
#include "forms/U_Preview.h"
#include "platform/report/engine/layout.h"
#include "platform/report/viewer/viewer.h"
#include "billing/layouts/report_statements.h"

#include <QFileInfo>
#include <QTest>

namespace korva::billing::testing {
namespace {

// One expected outcome: the user who runs, the break flag, and the statement and layout the run
// must choose for them.
struct ChoiceCase {
    const char *user;
    bool quebraCliente;
    Statement statement;
    Layout layout;
};

using StatementChoice = OnEitherBackend<std::tuple<Backend, ChoiceCase>>;

// Runs as the case's user to a PDF. The last query must hold the expected text, be open and have
// produced a non-empty out.pdf.
TEST_P(StatementChoice, TextAndLayoutFollowTheUserAndTheClientBreak)
{
    const ChoiceCase &c = std::get<1>(GetParam());
    useUser(c.user);
    RunRequest request = demoRequest();
    request.quebraCliente = c.quebraCliente;
    ASSERT_TRUE(runToPdf(request));
    ASSERT_NE(run->lastQuery(), nullptr);
    EXPECT_EQ(run->lastQuery()->sqlText(), statementText(c.statement));
    EXPECT_TRUE(run->lastQuery()->active());
    EXPECT_GT(QFileInfo(file(QStringLiteral("out.pdf"))).size(), 0);
    // Only the chosen layout printed: its user label carries the user.
    const QString expected = QStringLiteral("Usuário: ") + QString::fromLatin1(c.user);
    // The two layouts name their user label differently. Only the chosen one gets "Usuário: " plus
    // the user; the other keeps its design caption "NomeUsuario". For KORVA without break,
    // PpReport1 shows "Usuário: KORVA" and RB_Relatorio still shows "NomeUsuario".
    for (Layout l : {Layout::RB_Relatorio, Layout::PpReport1}) {
        const auto *label = run->layout(l).find<report::Label>(
            l == Layout::RB_Relatorio ? QStringLiteral("ppNomeUsuario")
                                      : QStringLiteral("ppNomeUsuario1"));
        EXPECT_EQ(label->caption, l == c.layout ? expected : QStringLiteral("NomeUsuario"));
    }
}

// Only KORVA gets the unrestricted texts; every other listed user gets the Permissao variant. The
// break alone picks RB_Relatorio over PpReport1.
const ChoiceCase kChoices[] = {
    {"KORVA", true, Statement::RelatorioComQuebra, Layout::RB_Relatorio},
    {"KORVA", false, Statement::RelatorioSemQuebra, Layout::PpReport1},
    {"MARCIA", true, Statement::RelatorioComQuebraPermissao, Layout::RB_Relatorio},
    {"MARCIA", false, Statement::RelatorioSemQuebraPermissao, Layout::PpReport1},
    {"RENATO", true, Statement::RelatorioComQuebraPermissao, Layout::RB_Relatorio},
    {"RENATO", false, Statement::RelatorioSemQuebraPermissao, Layout::PpReport1},
    {"TIAGO", true, Statement::RelatorioComQuebraPermissao, Layout::RB_Relatorio},
    {"TIAGO", false, Statement::RelatorioSemQuebraPermissao, Layout::PpReport1},
};

INSTANTIATE_TEST_SUITE_P(UserKinds, StatementChoice,
                         ::testing::Combine(::testing::ValuesIn(erpdb::testing::kBothBackends),
                                            ::testing::ValuesIn(kChoices)),
                         [](const auto &info) {
                             // Builds the readable case name from user, break and backend, then
                             // passes it through caseName.
                             const ChoiceCase &c = std::get<1>(info.param);
                             return korva::testing::caseName(
                                 std::string(c.user)
                                 + (c.quebraCliente ? " with break " : " without break ")
                                 + erpdb::testing::backendName(std::get<0>(info.param)));
                         });

// The filters reach the parameters as numbers, dates and the S/N flag.
TEST_F(RunTest, FiltersAreBoundAsTheStatementsNameThem)
{
    // One analytic and one synthetic run, with the category and descendants flags set differently
    // in each.
    struct Case {
        const char *name;
        bool sintetico;
        bool outras;
        bool filhos;
    };
    for (const Case &c :
         {Case{"analytic", false, true, false}, Case{"synthetic", true, false, true}}) {
        SCOPED_TRACE(c.name);
        // Each filter gets a different value from 1 to 6, so a value bound to the wrong parameter
        // shows up as a mismatch.
        RunRequest r = demoRequest();
        r.sintetico = c.sintetico;
        r.filters.empresa = 1;
        r.filters.regiao = 2;
        r.filters.equipe = 3;
        r.filters.representante = 4;
        r.filters.cliente = 5;
        r.filters.outrasCategorias = c.outras;
        r.filters.categoria = 6;
        r.filters.incluirFilhos = c.filhos;
        r.objetosCusto = QStringLiteral("12");
        ASSERT_TRUE(runToPdf(r));
        data::TQuery &q = *run->lastQuery();
        // Synthetic runs read Titulo; analytic runs without break read RelatorioSemQuebra.
        EXPECT_EQ(q.sqlText(),
                  statementText(c.sintetico ? Statement::Titulo : Statement::RelatorioSemQuebra));
        auto number = [&](const char *p) {
            return q.paramByName(QString::fromLatin1(p)).value().toDouble();
        };
        EXPECT_EQ(number("CODIGO_EMPRESA"), 1);
        EXPECT_EQ(number("SEQUENCIAL_REGIAO_VENDA"), 2);
        // CODIGO_EQUIPE_VENDA is checked only on the analytic run.
        if (!c.sintetico) {
            EXPECT_EQ(number("CODIGO_EQUIPE_VENDA"), 3);
        }
        EXPECT_EQ(number("CODIGO_REPRESENTANTE"), 4);
        EXPECT_EQ(number("CODIGO_CLIENTE"), 5);
        // CATEGORIA is 1 or 0 as outrasCategorias is set. SEQUENCIAL_CATEGORIA carries 6 only when
        // it is set and 0 otherwise.
        EXPECT_EQ(number("CATEGORIA"), c.outras ? 1 : 0);
        EXPECT_EQ(number("SEQUENCIAL_CATEGORIA"), c.outras ? 6 : 0);
        // The memo "12" registers a cost object, and the parameter then carries 1 rather than the
        // code.
        EXPECT_EQ(number("CODIGO_OBJETO_CUSTO"), 1);
        EXPECT_EQ(q.paramByName(QStringLiteral("INCLUIR_FILHOS")).value().toString(),
                  c.filhos ? QStringLiteral("S") : QStringLiteral("N"));
        EXPECT_EQ(q.paramByName(QStringLiteral("DATA_FATURAMENTO_INICIO")).value().toDate(),
                  r.filters.inicio);
        EXPECT_EQ(q.paramByName(QStringLiteral("DATA_FATURAMENTO_FIM")).value().toDate(),
                  r.filters.fim);
    }
}

// The memo's lines as the scratch list, and the message for a line that
// names no cost object.
struct MemoCase {
    // One memo text and what the run must leave for it.
    const char *label;
    const char *memo;
    // The codes the scratch list must hold after the run, in memo order.
    std::vector<qint64> scratch;
    double parameter;     // CODIGO_OBJETO_CUSTO after a complete run
    const char *refused;  // the line in the message, or null when the run completes
};

using CostObjectMemo = OnEitherBackend<std::tuple<Backend, MemoCase>>;

// Runs each memo analytic and then synthetic, checking the scratch list, the message and the
// output each time.
TEST_P(CostObjectMemo, LinesBecomeTheScratchListOrTheMessage)
{
    const MemoCase &c = std::get<1>(GetParam());
    for (bool sintetico : {false, true}) {
        SCOPED_TRACE(sintetico ? "synthetic" : "analytic");
        // Plants a row with NUMERO 77 before every run. No expected list holds 77, so each case
        // passes only if the run drops it from what scratchCodes reports.
        exec(QStringLiteral("INSERT INTO KORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 77)"));
        // A refused memo raises a message, so its Ok answer is queued before the run starts.
        if (c.refused)
            (*prompter)->answerMessage(ui::Button::Ok);
        RunRequest r = demoRequest();
        r.sintetico = sintetico;
        r.objetosCusto = QString::fromUtf8(c.memo);
        // The bool goes through arg as a number, giving memo0.pdf for analytic and memo1.pdf for
        // synthetic.
        const QString pdf = QStringLiteral("memo%1.pdf").arg(sintetico);
        const bool completed = runToPdf(r, pdf);
        EXPECT_EQ(scratchCodes(), c.scratch);
        // A refusal must stop the run before output: it returns false, shows exactly one error
        // text with an Ok button, writes no PDF and leaves the query closed.
        if (c.refused) {
            EXPECT_FALSE(completed);
            ASSERT_FALSE((*prompter)->messages().isEmpty());
            const ui::MessageRequest &m = (*prompter)->messages().last();
            EXPECT_EQ(m.text, QStringLiteral("Objeto Custo (") + QString::fromUtf8(c.refused)
                                  + QStringLiteral(") não cadastrado!"));
            EXPECT_EQ(m.kind, ui::MessageKind::Error);
            EXPECT_EQ(m.buttons, ui::Button::Ok);
            EXPECT_FALSE(QFileInfo::exists(file(pdf)));
            EXPECT_FALSE(run->lastQuery()->active());
        } else {
            // A complete run shows no message at all.
            EXPECT_TRUE(completed);
            EXPECT_TRUE((*prompter)->messages().isEmpty());
            EXPECT_EQ(run->lastQuery()
                          ->paramByName(QStringLiteral("CODIGO_OBJETO_CUSTO"))
                          .value()
                          .toDouble(),
                      c.parameter);
        }
    }
}

// Lines are read in order and blank lines are skipped. Codes are read with surrounding blanks
// ignored (" 15 " gives 15), but a refused line is quoted as typed. The first refused line stops
// the list: "12\n999\n15" leaves {12} and never reaches 15. CODIGO_OBJETO_CUSTO is 1 only when a
// complete run has codes.
const MemoCase kMemos[] = {
    {"two codes around an empty line", "12\n\n 15 ", {12, 15}, 1, nullptr},
    {"blank lines only", "  \n\n \t\n", {}, 0, nullptr},
    {"empty memo", "", {}, 0, nullptr},
    {"duplicates kept", "12\n12\r\n", {12, 12}, 1, nullptr},
    {"unknown code", "999", {}, 0, "999"},
    {"unknown after a known one", "12\n999\n15", {12}, 0, "999"},
    {"letters", "12\n1a2", {12}, 0, "1a2"},
    {"line kept as typed", " 999 ", {}, 0, " 999 "},
    {"negative code", "-12", {}, 0, "-12"},
    {"registered beyond 32 bits", "3000000000", {}, 0, "3000000000"},
    {"huge number", "99999999999999999999999", {}, 0, "99999999999999999999999"},
};

// Names each case by its label and backend.
INSTANTIATE_TEST_SUITE_P(Memos, CostObjectMemo,
                         ::testing::Combine(::testing::ValuesIn(erpdb::testing::kBothBackends),
                                            ::testing::ValuesIn(kMemos)),
                         erpdb::testing::ByLabelAndBackend());

// Waits until the preview's pages are there, then closes it.
int closeWhenGenerated(QDialog &d)
{
    // Used as the scripted answer to the preview dialog. It checks that the dialog is the
    // F_Preview form and waits up to 20000 ms for page generation to end. Returning Accepted
    // closes the dialog.
    auto &preview = static_cast<forms::TF_Preview &>(d);
    EXPECT_EQ(forms::F_Preview, &preview);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !preview.ppViewer1->isGenerating(); }, 20000));
    return QDialog::Accepted;
}

// "&Imprime" prints the analytic layouts at once; every other case previews.
TEST_F(RunTest, DevicesPreviewOrPrint)
{
    struct Case {
        const char *name;
        bool sintetico;
        RunDevice device;
        bool previews;
    };
    // Only the analytic layouts sent to the printer skip the preview. A synthetic run previews
    // even on Printer.
    const Case cases[] = {{"analytic, Visualiza", false, RunDevice::Screen, true},
                          {"analytic, Imprime", false, RunDevice::Printer, false},
                          {"synthetic, Visualiza", true, RunDevice::Screen, true},
                          {"synthetic, Imprime", true, RunDevice::Printer, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scripted prompter for each case, so answers and recorded requests do not carry
        // over.
        ui::ScriptedPrompterScope prompts;
        const QString printed = file(QStringLiteral("printed.pdf"));
        // Removes the file from a previous case, so the size check sees only this case's output.
        QFile::remove(printed);
        if (c.previews)
            prompts->answerModal(closeWhenGenerated);
        else
            prompts->answerPrint({true, printed, 0, 0});
        RunRequest r = demoRequest();
        r.sintetico = c.sintetico;
        ASSERT_TRUE(run->execute(r, c.device));
        // Every queued answer must be consumed, with exactly one preview or exactly one print
        // request. A file is printed only without preview, and F_Preview must be null again after
        // the run.
        EXPECT_TRUE(prompts->allAnswersUsed());
        EXPECT_EQ(prompts->modalDialogs().size(), c.previews ? 1 : 0);
        EXPECT_EQ(prompts->printRequests().size(), c.previews ? 0 : 1);
        EXPECT_EQ(QFileInfo(printed).size() > 0, !c.previews);
        EXPECT_EQ(forms::F_Preview, nullptr);
        // The titles statement is closed after its preview; the billing one stays open.
        EXPECT_EQ(run->lastQuery()->active(), !c.sintetico);
    }
}

// "Sintético" reads the titles statement whatever the team and the break say
// (the statement is closed after the run: its rows are counted as they print).
TEST_F(RunTest, SyntheticIgnoresTeamAndClientBreak)
{
    int rows = 0;
    // Counts the synthetic layout's detail rows as they print. The statement is closed after the
    // run, so its rows cannot be counted from the query.
    run->layout(Layout::PpReport2).detail.beforePrint.push_back([&rows] { ++rows; });
    RunRequest r = demoRequest();
    r.sintetico = true;
    ASSERT_TRUE(runToPdf(r, QStringLiteral("plain.pdf")));
    const int plain = rows;
    ASSERT_GT(plain, 0);
    rows = 0;
    // An unmatched team code and a client break must leave the synthetic row count unchanged. The
    // run still reads Titulo, ends with the query closed, and labels the user as KORVA.
    r.filters.equipe = 987654;
    r.quebraCliente = true;
    ASSERT_TRUE(runToPdf(r, QStringLiteral("team.pdf")));
    EXPECT_EQ(run->lastQuery()->sqlText(), statementText(Statement::Titulo));
    EXPECT_FALSE(run->lastQuery()->active());
    EXPECT_EQ(rows, plain);
    EXPECT_EQ(run->layout(Layout::PpReport2)
                  .find<report::Label>(QStringLiteral("ppNomeUsuario2"))
                  ->caption,
              QStringLiteral("Usuário: KORVA"));
}

}  // namespace
}  // namespace korva::billing::testing

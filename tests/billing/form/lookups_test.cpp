// The six lookups of the billing report window, opened with F3 from their
// fields: the statement each one receives (as the lookups have always
// received it, character for character), the rows it lists for each kind of
// user and company, and what a chosen row does to the fields.
#include "report_form_fixture.h"

#include "../../support/case_name.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolButton>

#include <algorithm>

namespace korva::billing::testing {
namespace {

// Pins the exact SQL each lookup of the billing report form must receive, and checks which rows
// each lookup lists and what a chosen row does to the fields. The constant fragments below are
// joined into expected statements. The agent and client statements are split around the typed key
// because the key appears twice inside a DECODE. Each suite opens the form as a given user and
// company, types into fields and leaves them so their exit handlers run, then presses F3 through
// f3 and compares what the lookup saw. Every test ends by requiring the fixture's errors list to
// be empty.
const char16_t kTeamSql[] = u"SELECT CODIGO_EQUIPE_VENDA \"Código\", DESCRICAO \"Descrição\"  FROM "
                            u"KORVA_VEN.EQUIPE_VENDA";
const char16_t kCategorySql[] =
    u"SELECT SEQUENCIAL_CATEGORIA_PEDIDO \"Categoria\", DESCRICAO \"Descrição\" FROM "
    u"KORVA_VEN.CATEGORIA_PEDIDO";
const char16_t kCostObjectSql[] =
    u"select /*PRG#346*/ codigo_objeto_custo \"Código\", descricao \"Descrição\"  "
    u"from korva_ger.objeto_custo";
const char16_t kRegionAllSql[] =
    u"SELECT DISTINCT R.NOME \"Nome\", R.SEQUENCIAL_REGIAO_VENDA \"Região\"  FROM "
    u"KORVA_FIN.REGIAO_VENDA R,  KORVA_FIN.REGIAO_USUARIO U  WHERE "
    u"U.SEQUENCIAL_REGIAO_VENDA =  R.SEQUENCIAL_REGIAO_VENDA ";
// Differs from kRegionAllSql by a leading blank, single spacing in the join condition and the USER
// restriction. The comparison is exact, so whitespace matters.
const char16_t kRegionOwnSql[] =
    u" SELECT DISTINCT R.NOME \"Nome\", R.SEQUENCIAL_REGIAO_VENDA \"Região\"  FROM "
    u"KORVA_FIN.REGIAO_VENDA R,  KORVA_FIN.REGIAO_USUARIO U  WHERE "
    u"U.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA  AND U.USUARIO = USER ";
// Head of the team-filtered agent statement. The team key goes after DECODE( and again after
// kAgentByTeamMiddle, so a key of 0 makes DECODE return the column itself and every team matches.
const char16_t kAgentByTeamHead[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\"   FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R, "
    u"KORVA_VEN.EQUIPE_VENDA_MEMBRO EVM, KORVA_VEN.EQUIPE_VENDA EV  WHERE "
    u"E.ID_ENTIDADE          = R.ID_ENTIDADE    AND R.CODIGO_REPRESENTANTE = "
    u"EVM.CODIGO_REPRESENTANTE    AND EVM.ID_EQUIPE_VENDA    = EV.ID_EQUIPE_VENDA    "
    u"AND EV.CODIGO_EQUIPE_VENDA = DECODE(";
const char16_t kAgentByTeamMiddle[] = u",0,EV.CODIGO_EQUIPE_VENDA,";
const char16_t kAgentByTeamTail[] = u")";
// The two region statements end at "= " so the typed region can be appended. They differ from
// kAgentInRegionOwn only in spacing, and the cases below expect each one for a different kind of
// user.
const char16_t kAgentInRegionSeesAll[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM  KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R , "
    u"KORVA_FIN.REGIAO_REPRESENTANTE RR  WHERE E.ID_ENTIDADE = R.ID_ENTIDADE  AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE  AND "
    u"RR.SEQUENCIAL_REGIAO_VENDA = ";
const char16_t kEveryAgent[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM  KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R  "
    u"WHERE E.ID_ENTIDADE = R.ID_ENTIDADE ";
const char16_t kAgentInRegionOwn[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R, "
    u"KORVA_FIN.REGIAO_REPRESENTANTE RR WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA "
    u"= ";
// Expected whenever a restricted user gives no usable region: it joins the user's own regions
// through USER instead of taking a typed key.
const char16_t kAgentsOfOwnRegions[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE "
    u"R,KORVA_FIN.REGIAO_REPRESENTANTE RR, KORVA_FIN.REGIAO_VENDA RV, "
    u"KORVA_FIN.REGIAO_USUARIO U WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA "
    u"= RV.SEQUENCIAL_REGIAO_VENDA AND RV.SEQUENCIAL_REGIAO_VENDA = "
    u"U.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER";
// Client statement with the agent key spliced twice into DECODE. kClientTail closes both the
// DECODE and the EXISTS subquery, hence two brackets.
const char16_t kClientHead[] =
    u"  SELECT C.CODIGO_CLIENTE \"Cliente\", C.RAZAO_SOCIAL \"Razão Social\", "
    u"C.INSCRICAO_ESTADUAL \"Inscrição Estadual\"     FROM KORVA_FIN.CLIENTE C    "
    u"WHERE EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE_REPRESENTANTE R                   "
    u"WHERE C.CODIGO_CLIENTE = R.CODIGO_CLIENTE                     AND "
    u"R.CODIGO_REPRESENTANTE = DECODE(";
const char16_t kClientMiddle[] = u",0,R.CODIGO_REPRESENTANTE,";
const char16_t kClientTail[] = u"))";

// Reads the null-terminated UTF-16 literal, so the accented column aliases compare exactly with
// the built statement.
QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}
// Example: agentsByTeam("3") ends in DECODE(3,0,EV.CODIGO_EQUIPE_VENDA,3), and "0" gives the form
// matching every team.
QString agentsByTeam(const char *team)
{
    const QString t = QString::fromLatin1(team);
    return text(kAgentByTeamHead) + t + text(kAgentByTeamMiddle) + t + text(kAgentByTeamTail);
}
// Example: clientsOf("10") ends in DECODE(10,0,R.CODIGO_REPRESENTANTE,10)).
QString clientsOf(const char *agent)
{
    const QString a = QString::fromLatin1(agent);
    return text(kClientHead) + a + text(kClientMiddle) + a + text(kClientTail);
}

// Converts every key to int and sorts, so the comparison with the ascending expected lists does
// not depend on row order or on the QVariant type.
QList<int> sortedInts(const QList<QVariant> &keys)
{
    QList<int> out;
    for (const QVariant &k : keys)
        out << k.toInt();
    std::sort(out.begin(), out.end());
    return out;
}
// Inclusive at both ends: range(10, 30) yields 21 keys, and from greater than to yields an empty
// list.
QList<int> range(int from, int to)
{
    QList<int> out;
    for (int i = from; i <= to; ++i)
        out << i;
    return out;
}

// The agent lookup by the company's filter mode, the user's employee row and
// the region and team typed.
struct AgentCase {
    // Also used, through caseName, to build the per-case name set in grabNextLookup.
    const char *label;
    const char *user;    // KORVA sees every region, MARCIA and RENATO (null)
                         // only theirs, TIAGO has no employee row
    int empresa;         // 1 by region, 2 by team, 3 empty mode
    const char *region;  // keys typed into the region field ("" untouched)
    const char *team;    // keys typed into the team field
    // Expected text of the second entry of seen.statement.
    QString statement;
    // Expected keys in ascending order, as sortedInts returns them.
    QList<int> agents;
};

class AgentLookup : public ReportFormTest, public ::testing::WithParamInterface<AgentCase> {};

TEST_P(AgentLookup, StatementAndAgentsFollowTheModeAndTheUser)
{
    const AgentCase &c = GetParam();
    openForm(c.user, c.empresa);
    // An empty string leaves the field at its initial 0. leave() follows each typing so the
    // field's exit handler runs before F3.
    if (*c.region) {
        typeInto(form->NumEdit2, QString::fromLatin1(c.region));
        leave(form->NumEdit2);
    }
    if (*c.team) {
        typeInto(form->NumEdit5, QString::fromLatin1(c.team));
        leave(form->NumEdit5);
    }
    // Set before F3 so the next lookup is named after this case.
    grabNextLookup =
        QStringLiteral("F_PesquisaGlobal5_") + ::korva::testing::caseName(c.label).c_str();
    const LookupSeen seen = f3(form->NumEdit1, 0);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.statement.value(1), c.statement);
    EXPECT_EQ(sortedInts(seen.keys), c.agents);
    EXPECT_EQ(form->NumEdit1->Value(), 0);  // cancelled: nothing changes
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Agent keys expected when a restricted user's own regions decide the list. Both the no-region
// case and the negative-region case use them.
const QList<int> kOfUsersOwnRegionsMarcia{10, 11, 12, 22, 23, 30, 31};
// Agents of region 7. They are also expected for the user without an employee row, whose only
// region in the region lookup cases is 7.
const QList<int> kOfRegion7{15, 19, 20, 28};

// In mode 3, region 7 still yields the team statement with key 0, so the region counts only in
// mode 1. In mode 1 a typed team 2 is ignored. A region typed as "7-" is negative and falls back
// to the own-regions statement, as an empty region does.
INSTANTIATE_TEST_SUITE_P(
    Modes, AgentLookup,
    ::testing::Values(
        AgentCase{"team mode team untouched", "KORVA", 2, "", "", agentsByTeam("0"), range(10, 30)},
        AgentCase{
            "team mode team 3", "KORVA", 2, "", "3", agentsByTeam("3"), {14, 16, 19, 22, 25, 28}},
        AgentCase{"empty mode is team mode", "KORVA", 3, "7", "", agentsByTeam("0"), range(10, 30)},
        AgentCase{"region 7 user sees all", "KORVA", 1, "7", "2", text(kAgentInRegionSeesAll) + "7",
                  kOfRegion7},
        AgentCase{"no region user sees all", "KORVA", 1, "", "", text(kEveryAgent), range(10, 33)},
        AgentCase{"region 7 outside the users regions", "MARCIA", 1, "7", "",
                  text(kAgentInRegionOwn) + "7", kOfRegion7},
        AgentCase{"no region own regions", "MARCIA", 1, "", "", text(kAgentsOfOwnRegions),
                  kOfUsersOwnRegionsMarcia},
        AgentCase{"no region null permission",
                  "RENATO",
                  1,
                  "",
                  "",
                  text(kAgentsOfOwnRegions),
                  {13, 14, 15, 17, 18, 24, 25, 27, 31, 32}},
        AgentCase{"no region no employee row", "TIAGO", 1, "", "", text(kAgentsOfOwnRegions),
                  kOfRegion7},
        AgentCase{"negative region own regions", "MARCIA", 1, "7-", "", text(kAgentsOfOwnRegions),
                  kOfUsersOwnRegionsMarcia}),
    ::korva::testing::ByLabel());

// The region lookup by the user's employee row; a chosen region fills the
// field, shows its name and resets the agent.
struct RegionCase {
    const char *label;
    const char *user;
    QString statement;
    QList<int> regions;
    int choose;  // 0: cancel
    // Expected Label5 text after the choice, read as UTF-8. It is not checked when choose is 0.
    const char *name;
};

class RegionLookup : public ReportFormTest, public ::testing::WithParamInterface<RegionCase> {};

TEST_P(RegionLookup, ListsTheUsersRegionsAndAChoiceResetsTheAgent)
{
    const RegionCase &c = GetParam();
    openForm(c.user, 1);
    // Agent 10 is set first so the test can see whether the region lookup clears it.
    typeInto(form->NumEdit1, QStringLiteral("10"));
    leave(form->NumEdit1);
    const QString agentName = form->Label3->text();
    ASSERT_FALSE(agentName.isEmpty());

    // Passes the region to choose, or a null QVariant so the lookup is cancelled.
    const LookupSeen seen = f3(form->NumEdit2, 1, c.choose ? QVariant(c.choose) : QVariant());
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.statement.value(1), c.statement);
    EXPECT_EQ(sortedInts(seen.keys), c.regions);
    if (c.choose) {
        EXPECT_EQ(form->NumEdit2->Value(), c.choose);
        EXPECT_EQ(form->Label5->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(form->NumEdit1->Value(), 0);
        EXPECT_EQ(form->Label3->text(), QStringLiteral("<Todos>"));
    } else {
        EXPECT_EQ(form->NumEdit2->Value(), 0);
        EXPECT_EQ(form->Label5->text(), QStringLiteral("<Todos>"));
        EXPECT_EQ(form->NumEdit1->Value(), 10);
        EXPECT_EQ(form->Label3->text(), agentName);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The user who sees everything gets kRegionAllSql and regions 1 to 7. Each other user gets
// kRegionOwnSql and only their own regions.
INSTANTIATE_TEST_SUITE_P(
    Users, RegionLookup,
    ::testing::Values(
        RegionCase{"sees all", "KORVA", text(kRegionAllSql), range(1, 7), 3, "Triângulo Mineiro"},
        RegionCase{"own regions", "MARCIA", text(kRegionOwnSql), {1, 2}, 2, "Interior Paulista"},
        RegionCase{"null permission cancels", "RENATO", text(kRegionOwnSql), {3, 4, 6}, 0, ""},
        RegionCase{"no employee row", "TIAGO", text(kRegionOwnSql), {7}, 7, "Serra Gaúcha"}),
    ::korva::testing::ByLabel());

// Team, client and category: F3 in the field, the statement, a chosen row.
struct CodeLookupCase {
    const char *label;
    // Picks the field from the form, so one case type serves the team, client and category fields.
    std::function<lookup::TNumEdit *(TF_RFaturamentoAgente &)> field;
    std::function<QLabel *(TF_RFaturamentoAgente &)> description;  // none for the category
    // Optional step run after openForm and before F3, such as typing an agent or checking Outras
    // Categorias. Null skips it.
    std::function<void(ReportFormTest &, TF_RFaturamentoAgente &)> prepare;
    QString statement;
    const char *chosenSql;       // the key to choose
    const char *descriptionSql;  // its description, with :K for the key
};

class CodeLookup : public ReportFormTest, public ::testing::WithParamInterface<CodeLookupCase> {
public:
    // Public so a prepare lambda, which receives a ReportFormTest&, can cast to CodeLookup and
    // type into a field and leave it.
    void type(QWidget *field, const char *keys)
    {
        typeInto(field, QString::fromLatin1(keys));
        leave(field);
    }
};

TEST_P(CodeLookup, AChosenRowFillsTheFieldAndItsDescription)
{
    const CodeLookupCase &c = GetParam();
    // Opens on company 2 as the user who sees everything.
    openForm("KORVA", 2);
    if (c.prepare)
        c.prepare(*this, *form);
    // The key to choose is read from the database, so client cases need no literal client code. A
    // null result means no such row exists and stops the test.
    const QVariant key = scalar(QString::fromUtf8(c.chosenSql));
    ASSERT_FALSE(key.isNull());
    lookup::TNumEdit *field = c.field(*form);
    const LookupSeen seen = f3(field, 0, key);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.statement.value(1), c.statement);
    EXPECT_TRUE(seen.keys.contains(key));
    // Value() returns a double, so the key is compared as a double.
    EXPECT_EQ(field->Value(), key.toDouble());
    if (c.description) {
        // Example: for the team case, key 2 turns the query into ... WHERE CODIGO_EQUIPE_VENDA =
        // 2, and its result must be the label text.
        const QString sql = QString::fromUtf8(c.descriptionSql)
                                .replace(QStringLiteral(":K"), QString::number(key.toLongLong()));
        EXPECT_EQ(c.description(*form)->text(), scalar(sql).toString());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The client-of-agent-10 case types agent 10 first so the statement carries 10. Without an agent
// it carries 0. The category case clicks CheckBox2 because NumEdit3 stays disabled until then.
INSTANTIATE_TEST_SUITE_P(
    Rows, CodeLookup,
    ::testing::Values(
        CodeLookupCase{
            "team", [](auto &f) { return f.NumEdit5; }, [](auto &f) { return f.Label12; }, nullptr,
            text(kTeamSql), "SELECT 2 FROM DUAL",
            "SELECT DESCRICAO FROM KORVA_VEN.EQUIPE_VENDA WHERE CODIGO_EQUIPE_VENDA = :K"},
        CodeLookupCase{
            "client of agent 10", [](auto &f) { return f.NumEdit4; },
            [](auto &f) { return f.Label10; },
            [](ReportFormTest &t, auto &f) { static_cast<CodeLookup &>(t).type(f.NumEdit1, "10"); },
            clientsOf("10"),
            "SELECT MAX(CODIGO_CLIENTE) FROM KORVA_FIN.CLIENTE_REPRESENTANTE "
            "WHERE CODIGO_REPRESENTANTE = 10",
            "SELECT RAZAO_SOCIAL FROM KORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :K"},
        CodeLookupCase{"client of every agent", [](auto &f) { return f.NumEdit4; },
                       [](auto &f) { return f.Label10; }, nullptr, clientsOf("0"),
                       "SELECT MIN(CODIGO_CLIENTE) FROM KORVA_FIN.CLIENTE_REPRESENTANTE",
                       "SELECT RAZAO_SOCIAL FROM KORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = :K"},
        CodeLookupCase{
            "category", [](auto &f) { return f.NumEdit3; }, nullptr,
            [](ReportFormTest &, auto &f) { QTest::mouseClick(f.CheckBox2, Qt::LeftButton); },
            text(kCategorySql), "SELECT 6 FROM DUAL", ""}),
    ::korva::testing::ByLabel());

// The memo keeps the typed 12 and appends each choice on its own line, including the repeated 111,
// so duplicates are kept.
TEST_F(ReportFormTest, CostObjectLookupAppendsEveryChoiceAsALine)
{
    openForm();
    typeInto(form->Memo1, QStringLiteral("12"));
    for (int code : {111, 111, 2302}) {
        const LookupSeen seen = f3(form->Memo1, 0, code);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.statement.value(1), text(kCostObjectSql));
    }
    // Contendo is the operator it opens with, on the description.
    EXPECT_EQ(dialog->ComboBox2->currentIndex(), 2);
    // Closing the lookup without a choice still opens it but adds no line.
    const LookupSeen cancelled = f3(form->Memo1, 0);
    EXPECT_TRUE(cancelled.opened);
    EXPECT_EQ(form->Memo1->toPlainText(), QStringLiteral("12\n111\n111\n2302"));

    // The button gives the memo the focus first.
    form->NumEdit4->setFocus();
    LookupSeen byButton;
    // Queues the lookup's answer 9 before the button click that opens it.
    scriptLookup(byButton, 0, 9);
    QTest::mouseClick(form->b_ObjetoCusto, Qt::LeftButton);
    activate();
    EXPECT_TRUE(form->Memo1->hasFocus());
    EXPECT_EQ(form->Memo1->toPlainText().split(u'\n').last(), QStringLiteral("9"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace
}  // namespace korva::billing::testing

/*
 * Keeps the fixed SQL texts of the lookups as UTF-16 literals and returns them as QStrings. The
 * team, category and cost-object lookups return a text unchanged. The region and agent lookups
 * choose between an "all" text and an "own regions" text (U.USUARIO = USER) by whether
 * VISUALIZAR_REGIOES is exactly 1. The agent-by-team, agent-by-region and client lookups join a
 * code from wholeNumberText onto fixed pieces. No function keeps state between calls.
 */
#include "billing/form/internal/lookup_statements.h"

#include <cmath>

namespace korva::billing {
namespace {

// The texts are kept exactly as the lookups have always received them,
// doubled blanks included.
const char16_t kTeam[] = u"SELECT CODIGO_EQUIPE_VENDA \"Código\", DESCRICAO \"Descrição\"  FROM "
                         u"KORVA_VEN.EQUIPE_VENDA";
const char16_t kCategory[] =
    u"SELECT SEQUENCIAL_CATEGORIA_PEDIDO \"Categoria\", DESCRICAO \"Descrição\" FROM "
    u"KORVA_VEN.CATEGORIA_PEDIDO";
const char16_t kCostObject[] =
    u"select /*PRG#346*/ codigo_objeto_custo \"Código\", descricao \"Descrição\"  "
    u"from korva_ger.objeto_custo";
const char16_t kRegionAll[] =
    u"SELECT DISTINCT R.NOME \"Nome\", R.SEQUENCIAL_REGIAO_VENDA \"Região\"  FROM "
    u"KORVA_FIN.REGIAO_VENDA R,  KORVA_FIN.REGIAO_USUARIO U  WHERE "
    u"U.SEQUENCIAL_REGIAO_VENDA =  R.SEQUENCIAL_REGIAO_VENDA ";
const char16_t kRegionOwn[] =
    u" SELECT DISTINCT R.NOME \"Nome\", R.SEQUENCIAL_REGIAO_VENDA \"Região\"  FROM "
    u"KORVA_FIN.REGIAO_VENDA R,  KORVA_FIN.REGIAO_USUARIO U  WHERE "
    u"U.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA  AND U.USUARIO = USER ";
// Ends at "DECODE(" so that agentLookupByTeam can close it as
// DECODE(code,0,EV.CODIGO_EQUIPE_VENDA,code); for team 7 the condition reads
// EV.CODIGO_EQUIPE_VENDA = 7, and for team 0 the column is compared with itself.
const char16_t kAgentTeamHead[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\"   FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R, "
    u"KORVA_VEN.EQUIPE_VENDA_MEMBRO EVM, KORVA_VEN.EQUIPE_VENDA EV  WHERE "
    u"E.ID_ENTIDADE          = R.ID_ENTIDADE    AND R.CODIGO_REPRESENTANTE = "
    u"EVM.CODIGO_REPRESENTANTE    AND EVM.ID_EQUIPE_VENDA    = EV.ID_EQUIPE_VENDA    "
    u"AND EV.CODIGO_EQUIPE_VENDA = DECODE(";
const char16_t kAgentTeamMiddle[] = u",0,EV.CODIGO_EQUIPE_VENDA,";
const char16_t kAgentTeamTail[] = u")";
// Ends with "= " so that the region code appended by agentLookupByRegion completes the last
// condition.
const char16_t kAgentAllInRegion[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM  KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R , "
    u"KORVA_FIN.REGIAO_REPRESENTANTE RR  WHERE E.ID_ENTIDADE = R.ID_ENTIDADE  AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE  AND "
    u"RR.SEQUENCIAL_REGIAO_VENDA = ";
const char16_t kAgentAll[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM  KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R  "
    u"WHERE E.ID_ENTIDADE = R.ID_ENTIDADE ";
const char16_t kAgentOwnInRegion[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\",  E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE R, "
    u"KORVA_FIN.REGIAO_REPRESENTANTE RR WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA "
    u"= ";
const char16_t kAgentOwn[] =
    u"SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", "
    u"E.CPF_CNPJ \"CNPJ\" FROM KORVA_VEN.ENTIDADE E, KORVA_FIN.REPRESENTANTE "
    u"R,KORVA_FIN.REGIAO_REPRESENTANTE RR, KORVA_FIN.REGIAO_VENDA RV, "
    u"KORVA_FIN.REGIAO_USUARIO U WHERE E.ID_ENTIDADE = R.ID_ENTIDADE AND "
    u"R.CODIGO_REPRESENTANTE = RR.CODIGO_REPRESENTANTE AND RR.SEQUENCIAL_REGIAO_VENDA "
    u"= RV.SEQUENCIAL_REGIAO_VENDA AND RV.SEQUENCIAL_REGIAO_VENDA = "
    u"U.SEQUENCIAL_REGIAO_VENDA AND U.USUARIO = USER";
// Built like kAgentTeamHead, with the code applied to R.CODIGO_REPRESENTANTE inside the EXISTS
// subquery; kClientTail's "))" closes both the DECODE and the subquery.
const char16_t kClientHead[] =
    u"  SELECT C.CODIGO_CLIENTE \"Cliente\", C.RAZAO_SOCIAL \"Razão Social\", "
    u"C.INSCRICAO_ESTADUAL \"Inscrição Estadual\"     FROM KORVA_FIN.CLIENTE C    "
    u"WHERE EXISTS (SELECT 1 FROM KORVA_FIN.CLIENTE_REPRESENTANTE R                   "
    u"WHERE C.CODIGO_CLIENTE = R.CODIGO_CLIENTE                     AND "
    u"R.CODIGO_REPRESENTANTE = DECODE(";
const char16_t kClientMiddle[] = u",0,R.CODIGO_REPRESENTANTE,";
const char16_t kClientTail[] = u"))";

// Reads up to the literal's terminating zero, so the accented column aliases reach the statement
// unchanged.
QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

}  // namespace

QString wholeNumberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // trunc rounds toward zero: 12.9 gives "12", -5.7 gives "-5".
    const double whole = std::trunc(value);
    // A value between -1 and 0, such as -0.4, truncates to negative zero; mapping it to 0.0 makes
    // it print as "0". Format 'f' with precision 0 prints digits with no decimal point and no
    // exponent.
    return QString::number(whole == 0 ? 0.0 : whole, 'f', 0);
}

QString regionLookupStatement(double visualizarRegioes)
{
    // Only exactly 1 chooses every region; 0, 2 or 0.5 all give the user's own regions.
    return text(visualizarRegioes == 1 ? kRegionAll : kRegionOwn);
}

QString teamLookupStatement()
{
    return text(kTeam);
}

QString agentLookupByTeam(double team)
{
    const QString code = wholeNumberText(team);
    // The code is used twice, as the value tested and as the result. For team 0 the result is
    // EV.CODIGO_EQUIPE_VENDA itself, so every team's members match.
    return text(kAgentTeamHead) + code + text(kAgentTeamMiddle) + code + text(kAgentTeamTail);
}

QString agentLookupByRegion(double visualizarRegioes, double region)
{
    const bool seesAll = visualizarRegioes == 1;
    // A region of 0 or below drops the region condition. For example, region 3 with
    // VISUALIZAR_REGIOES 1 gives kAgentAllInRegion followed by "3".
    if (region > 0)
        return text(seesAll ? kAgentAllInRegion : kAgentOwnInRegion) + wholeNumberText(region);
    return text(seesAll ? kAgentAll : kAgentOwn);
}

QString clientLookupStatement(double agent)
{
    const QString code = wholeNumberText(agent);
    // For agent 0 the subquery compares R.CODIGO_REPRESENTANTE with itself, so any client linked
    // to some agent is listed.
    return text(kClientHead) + code + text(kClientMiddle) + code + text(kClientTail);
}

QString categoryLookupStatement()
{
    return text(kCategory);
}

QString costObjectLookupStatement()
{
    return text(kCostObject);
}

}  // namespace korva::billing

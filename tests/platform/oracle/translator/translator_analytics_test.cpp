// Analytic functions on both backends, over the tables of
// translator_semantics_test.cpp, with the rows Oracle returns ("Analytic
// Functions" in the SQL Language Reference). Inside OVER, as in ORDER BY,
// NULLs sort last ascending and first descending unless the text says
// otherwise; with ORDER BY and no frame the window runs from the
// partition's first row to the current row and its peers.
#include "semantics_cases.h"

namespace korva::oracle::testing {
namespace {

// VENDA: (1, 10.1, N), (1, 20.2, S), (2, 5, N), (4, 0.1, NULL).
// PESSOA (ID, NOME, SALARIO, CHEFE): (1, Ana, 1000.5, NULL),
// (2, bruno, 2000, 1), (3, Carla, NULL, 1), (4, Davi, 1500.25, 2).
const Case kAnalyticCases[] = {
    {"RanksWithOraclesNullOrder",
     "SELECT ID, ROW_NUMBER() OVER (ORDER BY SALARIO DESC), RANK() OVER (ORDER BY CHEFE), "
     "DENSE_RANK() OVER (ORDER BY CHEFE) FROM KORVA_T.PESSOA ORDER BY ID",
     "1|4|4|3;2|2|1|1;3|1|1|1;4|3|3|2"},
    {"RanksWithExplicitNulls",
     "SELECT ID, RANK() OVER (ORDER BY CHEFE NULLS FIRST), ROW_NUMBER() OVER (ORDER BY SALARIO DESC NULLS LAST) "
     "FROM KORVA_T.PESSOA ORDER BY ID",
     "1|1|3;2|2|1;3|2|4;4|4|2"},
    {"RowNumberPerPartition",
     "SELECT ID_PESSOA, VALOR, ROW_NUMBER() OVER (PARTITION BY ID_PESSOA ORDER BY VALOR DESC) "
     "FROM KORVA_T.VENDA ORDER BY ID_PESSOA, VALOR",
     "1|10.1|2;1|20.2|1;2|5|1;4|0.1|1"},
    // The default stands in only past the partition's edge, not for a NULL.
    {"LagAndLeadWithOffsetAndDefault",
     "SELECT ID, LAG(NOME) OVER (ORDER BY ID), LEAD(NOME, 2, '-') OVER (ORDER BY ID), "
     "LAG(SALARIO, 1, 0) OVER (ORDER BY ID) FROM KORVA_T.PESSOA ORDER BY ID",
     "1|NULL|Carla|0;2|Ana|Davi|1000.5;3|bruno|-|2000;4|Carla|-|NULL"},
    {"LagPerPartition",
     "SELECT ID_PESSOA, VALOR, LAG(VALOR, 1, -1) OVER (PARTITION BY ID_PESSOA ORDER BY VALOR) "
     "FROM KORVA_T.VENDA ORDER BY 1, 2",
     "1|10.1|-1;1|20.2|10.1;2|5|-1;4|0.1|-1"},
    {"LagDefaultInTheValuesType",
     "SELECT LAG(SALARIO, 1, 'x') OVER (ORDER BY ID) FROM KORVA_T.PESSOA",
     "error: ORA-01722: invalid number"},
    {"FirstAndLastValue",
     "SELECT ID, FIRST_VALUE(NOME) OVER (ORDER BY SALARIO), LAST_VALUE(NOME) OVER (ORDER BY SALARIO), "
     "LAST_VALUE(NOME) OVER (ORDER BY SALARIO ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING) "
     "FROM KORVA_T.PESSOA ORDER BY ID",
     "1|Ana|Ana|Carla;2|Ana|bruno|Carla;3|Ana|Carla|Carla;4|Ana|Davi|Carla"},
    {"MinMaxAvgOverPartition",
     "SELECT ID_PESSOA, VALOR, MIN(VALOR) OVER (PARTITION BY ID_PESSOA), MAX(VALOR) OVER (PARTITION BY ID_PESSOA), "
     "AVG(VALOR) OVER (PARTITION BY ID_PESSOA) FROM KORVA_T.VENDA ORDER BY 1, 2",
     "1|10.1|10.1|20.2|15.15;1|20.2|10.1|20.2|15.15;2|5|5|5|5;4|0.1|0.1|0.1|0.1"},
    {"RunningSumIncludesPeers",
     "SELECT ID, SUM(ID) OVER (ORDER BY CHEFE) FROM KORVA_T.PESSOA ORDER BY ID",
     "1|10;2|5;3|5;4|9"},
    {"NtileGivesTheFirstBucketsTheExtraRows",
     "SELECT ID, NTILE(3) OVER (ORDER BY ID) FROM KORVA_T.PESSOA ORDER BY ID", "1|1;2|1;3|2;4|3"},
    {"RowsAndRangeFrames",
     "SELECT VALOR, SUM(VALOR) OVER (ORDER BY VALOR ROWS BETWEEN 1 PRECEDING AND CURRENT ROW), "
     "COUNT(*) OVER (ORDER BY VALOR ROWS 1 PRECEDING), "
     "SUM(VALOR) OVER (ORDER BY VALOR RANGE BETWEEN 5 PRECEDING AND 5 FOLLOWING) "
     "FROM KORVA_T.VENDA ORDER BY VALOR",
     "0.1|0.1|1|5.1;5|5.1|2|5.1;10.1|15.1|2|10.1;20.2|30.3|2|20.2"},
    {"RankingWithoutOrderIsRefused", "SELECT ROW_NUMBER() OVER () FROM DUAL",
     "error: ORA-30485: missing ORDER BY expression in the window specification at line 1, column 8: "
     "ROW_NUMBER"},
    {"LagWithoutWindowIsRefused", "SELECT LAG(ID) FROM KORVA_T.PESSOA",
     "error: ORA-30484: missing window specification for this function at line 1, column 8: LAG"},
    {"FrameOfARankingIsRefused",
     "SELECT RANK() OVER (ORDER BY ID ROWS 1 PRECEDING) FROM KORVA_T.PESSOA",
     "error: A window frame is not allowed with RANK at line 1, column 33: ROWS"},
    {"FrameWithoutOrderIsRefused", "SELECT SUM(VALOR) OVER (ROWS 1 PRECEDING) FROM KORVA_T.VENDA",
     "error: ORA-30485: missing ORDER BY expression in the window specification at line 1, "
     "column 25: ROWS"},
    {"FrameEndingBeforeItStartsIsRefused",
     "SELECT SUM(VALOR) OVER (ORDER BY VALOR ROWS BETWEEN CURRENT ROW AND 1 PRECEDING) FROM KORVA_T.VENDA",
     "error: A window frame must not end before it starts at line 1, column 40: ROWS"},
    {"RangeOffsetOverATextIsRefused",
     "SELECT COUNT(*) OVER (ORDER BY NOME RANGE 1 PRECEDING) FROM KORVA_T.PESSOA",
     "error: RANGE with an offset is supported over one numeric ORDER BY key at line 1, column 37: "
     "RANGE"},
    {"WrongArgumentCountIsRefused", "SELECT NTILE() OVER (ORDER BY ID) FROM KORVA_T.PESSOA",
     "error: ORA-00909: invalid number of arguments at line 1, column 8: NTILE"},
};
INSTANTIATE_TEST_SUITE_P(Analytics, TranslatorSemantics, onBothBackends(kAnalyticCases), caseName);

// LISTAGG joins a group's values in the order WITHIN GROUP gives, skipping
// NULLs; a group of NULLs only gives NULL. Numbers and dates become text as
// TO_CHAR writes them under the session's formats (DD-MON-RR here).
const Case kListaggCases[] = {
    {"PerGroupWithDelimiter",
     "SELECT ID_PESSOA, LISTAGG(REGIAO, ',') WITHIN GROUP (ORDER BY VALOR DESC) FROM KORVA_T.VENDA "
     "GROUP BY ID_PESSOA ORDER BY 1",
     "1|S,N;2|N;4|NULL"},
    {"NumbersAsOracleWritesThem",
     "SELECT LISTAGG(VALOR, '; ') WITHIN GROUP (ORDER BY VALOR) FROM KORVA_T.VENDA",
     ".1; 5; 10.1; 20.2"},
    {"WithoutDelimiterAndNullsFirstDescending",
     "SELECT LISTAGG(ID_PESSOA) WITHIN GROUP (ORDER BY REGIAO DESC, VALOR) FROM KORVA_T.VENDA",
     "4121"},
    {"TextKeysByTheirBytes",
     "SELECT LISTAGG(NOME, '-') WITHIN GROUP (ORDER BY CIDADE NULLS FIRST, NOME) FROM KORVA_T.PESSOA",
     "Carla-bruno-Ana-Davi"},
    {"DatesInTheSessionsFormat",
     "SELECT LISTAGG(NASCIMENTO, ' ') WITHIN GROUP (ORDER BY NASCIMENTO) FROM KORVA_T.PESSOA",
     "15-JAN-80 01-MAR-85 30-JUN-90"},
    {"NoRowsIsNull",
     "SELECT LISTAGG(REGIAO, ',') WITHIN GROUP (ORDER BY REGIAO) FROM KORVA_T.VENDA WHERE ID_PESSOA = 9",
     "NULL"},
    {"WithoutWithinGroupIsRefused", "SELECT LISTAGG(REGIAO, ',') FROM KORVA_T.VENDA",
     "error: ORA-02000: missing WITHIN keyword at line 1, column 29: FROM"},
    {"ColumnAsDelimiterIsRefused",
     "SELECT LISTAGG(REGIAO, REGIAO) WITHIN GROUP (ORDER BY 1) FROM KORVA_T.VENDA",
     "error: The delimiter of LISTAGG must be a text literal at line 1, column 8: LISTAGG"},
    {"WithinGroupOfAnotherFunctionIsRefused", "SELECT COUNT(*) WITHIN GROUP (ORDER BY 1) FROM DUAL",
     "error: WITHIN GROUP is supported with LISTAGG at line 1, column 17: WITHIN"},
};
INSTANTIATE_TEST_SUITE_P(Listagg, TranslatorSemantics, onBothBackends(kListaggCases), caseName);

// ROLLUP, CUBE and GROUPING SETS: one group of rows per grouping set, a key
// outside the set NULL and GROUPING(key) 1 there ("SELECT", group_by_clause,
// and "GROUPING" in the SQL Language Reference). Terms combine as a cross
// product; ORDER BY sorts the whole result.
const Case kGroupingSetCases[] = {
    {"RollupWithGrouping",
     "SELECT REGIAO, ID_PESSOA, SUM(VALOR), GROUPING(REGIAO), GROUPING(ID_PESSOA) FROM KORVA_T.VENDA "
     "GROUP BY ROLLUP(REGIAO, ID_PESSOA) ORDER BY REGIAO, ID_PESSOA, GROUPING(REGIAO)",
     "N|1|10.1|0|0;N|2|5|0|0;N|NULL|15.1|0|1;S|1|20.2|0|0;S|NULL|20.2|0|1;NULL|4|0.1|0|0;"
     "NULL|NULL|0.1|0|1;NULL|NULL|35.4|1|1"},
    {"CubeOrderedByGrouping",
     "SELECT ID_PESSOA, REGIAO, COUNT(*) C FROM KORVA_T.VENDA WHERE REGIAO IS NOT NULL "
     "GROUP BY CUBE(ID_PESSOA, REGIAO) ORDER BY GROUPING(ID_PESSOA), GROUPING(REGIAO), 1, 2",
     "1|N|1;1|S|1;2|N|1;1|NULL|2;2|NULL|1;NULL|N|2;NULL|S|1;NULL|NULL|3"},
    {"GroupingSetsWithHavingAndAlias",
     "SELECT REGIAO R, ID_PESSOA, SUM(VALOR) T FROM KORVA_T.VENDA "
     "GROUP BY GROUPING SETS ((REGIAO), (ID_PESSOA), ()) HAVING SUM(VALOR) > 5 ORDER BY T DESC",
     "NULL|NULL|35.4;NULL|1|30.3;S|NULL|20.2;N|NULL|15.1"},
    {"PlainKeyTimesRollup",
     "SELECT ID_PESSOA, REGIAO, COUNT(*) FROM KORVA_T.VENDA GROUP BY ID_PESSOA, ROLLUP(REGIAO) "
     "ORDER BY 1, GROUPING(REGIAO), 2",
     "1|N|1;1|S|1;1|NULL|2;2|N|1;2|NULL|1;4|NULL|1;4|NULL|1"},
    {"ExpressionOfAKeyIsComputedOnNull",
     "SELECT NVL(REGIAO, '-'), COUNT(*) FROM KORVA_T.VENDA GROUP BY ROLLUP(REGIAO) "
     "ORDER BY GROUPING(REGIAO), 1",
     "-|1;N|2;S|1;-|4"},
    {"CompositeColumn",
     "SELECT COUNT(*) FROM KORVA_T.VENDA GROUP BY ROLLUP((ID_PESSOA, REGIAO)) ORDER BY 1 DESC",
     "4;1;1;1;1"},
    {"GroupingInAPlainGroupByIsZero",
     "SELECT REGIAO, GROUPING(REGIAO) FROM KORVA_T.VENDA WHERE REGIAO = 'S' GROUP BY REGIAO",
     "S|0"},
    {"GroupingOfANonKeyIsRefused",
     "SELECT GROUPING(VALOR) FROM KORVA_T.VENDA GROUP BY ROLLUP(REGIAO)",
     "error: ORA-00979: not a GROUP BY expression at line 1, column 8: GROUPING"},
    {"SubqueryBesideRollup",
     "SELECT REGIAO, (SELECT COUNT(*) FROM KORVA_T.PESSOA) FROM KORVA_T.VENDA GROUP BY ROLLUP(REGIAO) "
     "ORDER BY 1",
     "N|4;S|4;NULL|4;NULL|4", nullptr,
     "error: A subquery beside ROLLUP, CUBE or GROUPING SETS is not supported on SQLite at line 1, "
     "column 16: SELECT"},
};
INSTANTIATE_TEST_SUITE_P(GroupingSets, TranslatorSemantics, onBothBackends(kGroupingSetCases),
                         caseName);

}  // namespace
}  // namespace korva::oracle::testing

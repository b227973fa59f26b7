// Oracle constructs translated and run on SQLite and on PostgreSQL,
// compared with the rows Oracle returns for the same data. A case a backend
// cannot do is refused there (with the token and its place), never answered
// otherwise.
#include "semantics_cases.h"

namespace korva::oracle::testing {
namespace {

// Loaded before each test in this file, statement by statement between "/" lines. PESSOA row 3 is
// NULL in every optional column, for the NULL cases. 'Ávila' and 'ávila' differ only in the case
// of an accented letter. NO holds two trees: 1 over 2 and 3, with 4 under 2; and 5 over 6. In
// CICLO, 1 and 2 are each other's parent. CODIGO_TEXTO holds '05' and '5', equal as numbers but
// not as texts, and CODIGO_RUIM holds a text that is no number.
const char *const kFixture = R"(
CREATE TABLE KORVA_T.PESSOA (
  ID NUMBER(5) PRIMARY KEY,
  NOME VARCHAR2(40) NOT NULL,
  CIDADE VARCHAR2(40),
  SALARIO NUMBER(10,2),
  NASCIMENTO DATE,
  CHEFE NUMBER(5) REFERENCES KORVA_T.PESSOA (ID))
/
INSERT INTO KORVA_T.PESSOA VALUES (1, 'Ana', 'Ávila', 1000.50, '1980-01-15 00:00:00', NULL)
/
INSERT INTO KORVA_T.PESSOA VALUES (2, 'bruno', 'São Paulo', 2000, '1990-06-30 10:30:00', 1)
/
INSERT INTO KORVA_T.PESSOA VALUES (3, 'Carla', NULL, NULL, NULL, 1)
/
INSERT INTO KORVA_T.PESSOA VALUES (4, 'Davi', 'ávila', 1500.25, '1985-03-01 00:00:00', 2)
/
CREATE TABLE KORVA_T.VENDA (ID_PESSOA NUMBER(5), VALOR NUMBER(10,2), REGIAO VARCHAR2(10))
/
INSERT INTO KORVA_T.VENDA VALUES (1, 10.10, 'N')
/
INSERT INTO KORVA_T.VENDA VALUES (1, 20.20, 'S')
/
INSERT INTO KORVA_T.VENDA VALUES (2, 5, 'N')
/
INSERT INTO KORVA_T.VENDA VALUES (4, 0.1, NULL)
/
CREATE TABLE KORVA_T.NO (CODIGO NUMBER(5), PAI NUMBER(5))
/
INSERT INTO KORVA_T.NO VALUES (1, NULL)
/
INSERT INTO KORVA_T.NO VALUES (2, 1)
/
INSERT INTO KORVA_T.NO VALUES (3, 1)
/
INSERT INTO KORVA_T.NO VALUES (4, 2)
/
INSERT INTO KORVA_T.NO VALUES (5, NULL)
/
INSERT INTO KORVA_T.NO VALUES (6, 5)
/
CREATE TABLE KORVA_T.CICLO (CODIGO NUMBER(5), PAI NUMBER(5))
/
INSERT INTO KORVA_T.CICLO VALUES (1, 2)
/
INSERT INTO KORVA_T.CICLO VALUES (2, 1)
/
INSERT INTO KORVA_T.CICLO VALUES (3, NULL)
/
CREATE TABLE KORVA_T.FILTRO (CHAVE NUMBER(5), NUMERO NUMBER)
/
INSERT INTO KORVA_T.FILTRO VALUES (1, 2)
/
INSERT INTO KORVA_T.FILTRO VALUES (1, 5)
/
CREATE TABLE KORVA_T.CODIGO_TEXTO (COD VARCHAR2(6))
/
INSERT INTO KORVA_T.CODIGO_TEXTO VALUES ('05')
/
INSERT INTO KORVA_T.CODIGO_TEXTO VALUES ('5')
/
INSERT INTO KORVA_T.CODIGO_TEXTO VALUES ('10')
/
INSERT INTO KORVA_T.CODIGO_TEXTO VALUES ('9')
/
INSERT INTO KORVA_T.CODIGO_TEXTO VALUES ('004')
/
CREATE TABLE KORVA_T.CODIGO_RUIM (COD VARCHAR2(6))
/
INSERT INTO KORVA_T.CODIGO_RUIM VALUES ('abc')
)";

TEST_P(TranslatorSemantics, GivesOraclesRows)
{
    const auto &[c, backend] = GetParam();
    // Each case gets a new database, so a statement that writes leaves nothing for the next case,
    // and both backends start from the same rows.
    TranslatorDb db(backend);
    db.script(kFixture);
    // When the case gives a refusal text for the backend under test, that text replaces the common
    // expected rows; otherwise both backends must give c.expected.
    const char *expected = backend == Backend::Postgres && c.refusedOnPostgres ? c.refusedOnPostgres
                           : backend == Backend::Sqlite && c.refusedOnSqlite   ? c.refusedOnSqlite
                                                                               : c.expected;
    // One bind list serves every case: the numbers :P 0, :Q 2 and :2 4, and the texts :1 'Ana', :T
    // '0', :U '4', :X 'abc', :D and :E. On SQLite only the names a translated statement asks for
    // are looked up, so unused entries are ignored. The SQL is printed when the rows differ.
    EXPECT_EQ(db.run(c.sql, {{"P", 0LL},
                             {"Q", 2LL},
                             {"1", std::string("Ana")},
                             {"2", 4LL},
                             {"T", std::string("0")},
                             {"U", std::string("4")},
                             {"X", std::string("abc")},
                             {"D", std::string("30-JUN-90")},
                             {"E", std::string("1990-06-30 00:00:00")}}),
              expected)
        << c.sql;
}

// DECODE, NVL, CASE, COALESCE and Oracle's empty string.
const Case kNullCases[] = {
    {"DecodeNullMatchesNull",
     "SELECT ID, DECODE(CIDADE, NULL, 'sem', 'Ávila', 'A', 'outra') FROM KORVA_T.PESSOA ORDER BY ID",
     "1|A;2|outra;3|sem;4|outra"},
    {"DecodeOfNullAgainstLiteralsTakesDefault",
     "SELECT DECODE(CIDADE, 'Ávila', 'A', 'outra'), DECODE(SALARIO, 0, 'zero', -1, 'menos') FROM KORVA_T.PESSOA WHERE ID = 3",
     "outra|NULL"},
    {"DecodeWithoutDefaultIsNull",
     "SELECT DECODE(ID, 1, 'um') FROM KORVA_T.PESSOA WHERE ID IN (1, 2) ORDER BY ID", "um;NULL"},
    {"DecodeZeroMeansAll", "SELECT COUNT(*) FROM KORVA_T.PESSOA WHERE ID = DECODE(:P, 0, ID, :P)",
     "4"},
    {"DecodeFilterValue", "SELECT NOME FROM KORVA_T.PESSOA WHERE ID = DECODE(:Q, 0, ID, :Q)",
     "bruno"},
    {"Nvl", "SELECT NVL(SALARIO, 0) FROM KORVA_T.PESSOA WHERE ID = 3", "0"},
    {"Coalesce", "SELECT COALESCE(CIDADE, NOME) FROM KORVA_T.PESSOA WHERE ID = 3", "Carla"},
    {"SearchedCase",
     "SELECT CASE WHEN SALARIO > 1200 THEN 'alto' WHEN SALARIO IS NULL THEN '?' ELSE 'baixo' END FROM KORVA_T.PESSOA ORDER BY ID",
     "baixo;alto;?;alto"},
    {"SimpleCaseNullDoesNotMatch",
     "SELECT CASE CIDADE WHEN NULL THEN 'nulo' ELSE 'outro' END FROM KORVA_T.PESSOA WHERE ID = 3",
     "outro"},
    {"EmptyStringIsNull", "SELECT COUNT(*) FROM KORVA_T.PESSOA WHERE CIDADE = ''", "0"},
    {"EmptyStringIsNullInNvl", "SELECT NVL('', 'x') FROM DUAL", "x"},
    {"EmptyStringIsNullWhenConcatenated", "SELECT 'a' || '' || NULL || 'b' FROM DUAL", "ab"},
};
// In DecodeZeroMeansAll, :P is 0, so DECODE yields ID, and ID = ID holds for all four rows. With
// :Q 2 the same filter keeps only ID 2, bruno. In SearchedCase, row 3's NULL salary makes the
// first WHEN unknown rather than true, so the row reaches '?'. CIDADE = '' compares with NULL and
// counts 0 rows. DECODE of row 3's NULL SALARIO with no default gives NULL.
INSTANTIATE_TEST_SUITE_P(Nulls, TranslatorSemantics, onBothBackends(kNullCases), caseName);

// Arithmetic, text and number rendering, LIKE and case.
const Case kValueCases[] = {
    {"IntegerDivisionIsDecimal", "SELECT 10/4 FROM DUAL", "2.5"},
    {"DecimalSumIsExact", "SELECT SUM(VALOR) FROM KORVA_T.VENDA", "35.4"},
    {"ConcatRendersNumbersAsOracle", "SELECT 'N' || 2.50 || '/' || 0.1 FROM DUAL", "N2.5/.1"},
    {"RoundIsDecimal", "SELECT ROUND(2.675, 2), TRUNC(8.599, 2), TRUNC(-8.5) FROM DUAL",
     "2.68|8.59|-8"},
    {"ToCharOfWholeNumbers",
     "SELECT TO_CHAR(SALARIO), TO_CHAR(-7), TO_CHAR(0), TO_CHAR(5.000), TO_CHAR(-0.5) FROM KORVA_T.PESSOA WHERE ID = 2",
     "2000|-7|0|5|-.5"},
    {"ToCharWithSignPosition", "SELECT TO_CHAR(12, '00000000'), TO_CHAR(5, '09') FROM DUAL",
     " 00000012| 05"},
    // A number past the model's digits, once rounded to its decimals, is
    // the model's width and one more of '#' ("Number Format Models").
    {"ToCharOverflowFillsWithHashes",
     "SELECT TO_CHAR(123456789, '00000000'), TO_CHAR(9.999, '9D99'), TO_CHAR(-9.994, 'FM9D99') FROM DUAL",
     "#########|#####|-9.99"},
    {"TruncDate", "SELECT TRUNC(NASCIMENTO) FROM KORVA_T.PESSOA WHERE ID = 2",
     "1990-06-30 00:00:00"},
    {"DateArithmetic", "SELECT NASCIMENTO + 1 FROM KORVA_T.PESSOA WHERE ID = 1",
     "1980-01-16 00:00:00"},
    {"UnaryMinus", "SELECT -SALARIO, -2 FROM KORVA_T.PESSOA WHERE ID = 4", "-1500.25|-2"},
    {"Substr", "SELECT SUBSTR(NOME, 2, 3) FROM KORVA_T.PESSOA WHERE ID = 2", "run"},
    {"LikeIsCaseSensitive", "SELECT NOME FROM KORVA_T.PESSOA WHERE NOME LIKE 'b%' ORDER BY ID",
     "bruno"},
    {"NotLike", "SELECT COUNT(*) FROM KORVA_T.PESSOA WHERE NOME NOT LIKE '%a%'", "1"},
    {"UpperOfAccentedLetters",
     "SELECT NOME FROM KORVA_T.PESSOA WHERE Upper(CIDADE) LIKE 'ÁVILA%' ORDER BY ID", "Ana;Davi"},
    {"LowerOfAccentedLetters", "SELECT Lower(CIDADE) FROM KORVA_T.PESSOA WHERE ID = 2",
     "são paulo"},
    {"ComparisonWithTextLiteralConverts", "SELECT NOME FROM KORVA_T.PESSOA WHERE ID = '4'", "Davi"},
    {"Between", "SELECT ID FROM KORVA_T.PESSOA WHERE SALARIO BETWEEN 1000 AND 1500.25 ORDER BY ID",
     "1;4"},
    {"CommentsAnywhere",
     "SELECT /* um */ ID -- dois\n FROM /* tres */ KORVA_T.PESSOA WHERE ID = 1 -- fim", "1"},
};
// Oracle's implicit conversions ("Data Type Comparison Rules" and "Implicit
// Data Conversion" in the SQL Language Reference): a text compared with a
// number becomes a number, DECODE compares in the type of its first search
// value and returns the type of its first result, NVL and COALESCE return
// the type of their first argument. :T is the text '0', :U the text '4',
// :X the text 'abc', as a client binds what the user typed.
const Case kConversionCases[] = {
    {"NumberAgainstTextLiteral",
     "SELECT CASE WHEN 10 > '9' THEN 'y' ELSE 'n' END, CASE WHEN '10' < 9 THEN 'y' ELSE 'n' END FROM DUAL",
     "y|n"},
    {"TextBindEqualsNumber", "SELECT 'y' FROM DUAL WHERE :T = 0 AND 4 = :U", "y"},
    {"TextBindInList", "SELECT 'y' FROM DUAL WHERE :U IN (1, 4) AND :T NOT IN (1, 2)", "y"},
    {"TextBindBetween", "SELECT 'y' FROM DUAL WHERE :U BETWEEN 3.5 AND 4", "y"},
    {"TextThatIsNoNumberFails", "SELECT 'y' FROM DUAL WHERE :X = 0",
     "error: ORA-01722: invalid number"},
    {"TextLiteralThatIsNoNumberFails", "SELECT 'y' FROM DUAL WHERE 1 < 'x1'",
     "error: ORA-01722: invalid number"},
    {"TextAgainstTextStaysText", "SELECT 'y' FROM DUAL WHERE :U > '10'", "y"},
    {"DecodeConvertsToFirstSearchType", "SELECT DECODE('0', 0, 'todos', 'x') FROM DUAL", "todos"},
    {"DecodeNumberAgainstTextSearch", "SELECT DECODE(1, '1', 'um', 'x') FROM DUAL", "um"},
    {"DecodeResultInFirstResultType", "SELECT DECODE(2, 1, 10, 'abc') FROM DUAL",
     "error: ORA-01722: invalid number"},
    {"DecodeTextBindZeroMeansAll",
     "SELECT COUNT(*) FROM KORVA_T.PESSOA P WHERE P.CHEFE = DECODE(:T, 0, P.CHEFE, :T)", "3"},
    {"DecodeTextBindFilters",
     "SELECT NOME FROM KORVA_T.PESSOA P WHERE NVL(P.CHEFE, 0) = DECODE(:U, 0, NVL(P.CHEFE, 0), :U) OR P.ID = DECODE(:U, 0, P.ID, :U) ORDER BY 1",
     "Davi"},
    {"DecodeTextBindOfNvlMeansAll",
     "SELECT COUNT(*) FROM KORVA_T.PESSOA P WHERE NVL(P.CHEFE, 0) = DECODE(:T, 0, NVL(P.CHEFE, 0), :T)",
     "4"},
    {"NvlReturnsFirstArgumentsType", "SELECT 'y' FROM DUAL WHERE NVL(:T, 5) = 0", "y"},
    {"NvlConvertsSecondArgument", "SELECT NVL(SALARIO, '7') + 1 FROM KORVA_T.PESSOA WHERE ID = 3",
     "8"},
    {"CoalesceOfTextThenNumberIsRefused", "SELECT COALESCE('a', 1) FROM DUAL",
     "error: ORA-00932: inconsistent datatypes: expected CHAR got NUMBER at line 1, column 22: COALESCE"},
    {"CaseResultsOfTwoTypesAreRefused", "SELECT CASE WHEN 1 = 1 THEN 1 ELSE 'a' END FROM DUAL",
     "error: ORA-00932: inconsistent datatypes: expected NUMBER got CHAR at line 1, column 36: CASE"},
    {"GreatestInFirstArgumentsType", "SELECT GREATEST('9', 10), LEAST(10, '9') FROM DUAL", "9|9"},
    // Columns of a FROM subquery convert a text literal by their type, as a
    // search written over a wrapped statement needs.
    {"SubqueryNumberColumnAgainstTextThatIsNoNumberFails",
     "SELECT ID FROM (SELECT ID, NOME FROM KORVA_T.PESSOA) WHERE ID < '3a'",
     "error: ORA-01722: invalid number"},
    {"SubqueryNumberColumnAgainstNumberText",
     "SELECT T.ID FROM (SELECT ID FROM KORVA_T.PESSOA) T WHERE T.ID >= '3.5'", "4"},
    {"SubqueryDateColumnReadsTheTextAsADate",
     "SELECT ID FROM (SELECT * FROM KORVA_T.PESSOA) WHERE NASCIMENTO = '15-JAN-80'", "1"},
    {"SubqueryDateColumnAgainstTextThatIsNoDateFails",
     "SELECT ID FROM (SELECT * FROM KORVA_T.PESSOA) WHERE NASCIMENTO > '32-JAN-80'",
     "error: ORA-01847: day of month must be between 1 and last day of month"},
    {"SubqueryTextColumnAgainstTextStaysText",
     "SELECT ID FROM (SELECT ID, NOME FROM KORVA_T.PESSOA) WHERE NOME > 'a' ORDER BY ID", "2"},
};
// 10 > '9' compares 10 with 9, giving y; '10' < 9 compares 10 with 9, giving n, though as texts
// '10' sorts first. :U > '10' stays a text comparison and holds because '4' follows '1'. :T
// becomes 0 in DECODE, so P.CHEFE = P.CHEFE counts the three rows with a CHEFE, and NVL(P.CHEFE,
// 0) counts all four. Under :U, no NVL(CHEFE, 0) is 4, so only P.ID = 4 keeps Davi. GREATEST('9',
// 10) compares texts and LEAST(10, '9') compares numbers, so both give 9.
INSTANTIATE_TEST_SUITE_P(Conversions, TranslatorSemantics, onBothBackends(kConversionCases),
                         caseName);

// A VARCHAR2 column compared with a number is read as a number, row by row
// ("Implicit Data Conversion": character values compared with numeric
// values are converted to numbers), and a value that is none fails with
// ORA-01722. Against a text it stays a text comparison. :2 is the number 4,
// :U the text '4'.
const Case kTextColumnCases[] = {
    {"EqualsNumber", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD = 5 ORDER BY 1", "05;5"},
    {"GreaterThanNumber", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD > 9", "10"},
    {"NumberOnTheLeft", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE 10 <= COD", "10"},
    {"BetweenNumbers", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD BETWEEN 5 AND 9 ORDER BY 1",
     "05;5;9"},
    {"InNumbers", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD IN (4, 10) ORDER BY 1", "004;10"},
    {"NumberBind", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD = :2", "004"},
    {"TextBindStaysText", "SELECT COUNT(*) FROM KORVA_T.CODIGO_TEXTO WHERE COD = :U", "0"},
    {"TextLiteralStaysText", "SELECT COD FROM KORVA_T.CODIGO_TEXTO WHERE COD > '5'", "9"},
    {"NumberColumn",
     "SELECT P.NOME FROM KORVA_T.CODIGO_TEXTO C, KORVA_T.PESSOA P WHERE C.COD = P.ID", "Davi"},
    {"ThroughASubquery",
     "SELECT X FROM (SELECT COD X FROM KORVA_T.CODIGO_TEXTO) WHERE X = 5 ORDER BY 1", "05;5"},
    {"ThroughAUnion",
     "SELECT X FROM (SELECT COD X FROM KORVA_T.CODIGO_TEXTO UNION ALL SELECT '7' FROM DUAL) WHERE X < 5",
     "004"},
    {"DecodeSearchesAsNumber",
     "SELECT COUNT(*) FROM KORVA_T.CODIGO_TEXTO WHERE DECODE(COD, 5, 'y', 'n') = 'y'", "2"},
    {"TextThatIsNoNumberFails", "SELECT COUNT(*) FROM KORVA_T.CODIGO_RUIM WHERE COD = 1",
     "error: ORA-01722: invalid number"},
    {"NumberColumnAgainstText", "SELECT NOME FROM KORVA_T.PESSOA WHERE ID = '2'", "bruno"},
    {"NumberColumnAgainstNoNumberFails", "SELECT NOME FROM KORVA_T.PESSOA WHERE ID = 'x'",
     "error: ORA-01722: invalid number"},
};
// As numbers, '05' and '5' both equal 5; only '10' exceeds 9; BETWEEN 5 AND 9 keeps '05', '5' and
// '9'; IN (4, 10) keeps '004' and '10'. :2, the number 4, matches '004', but :U, the text '4',
// matches nothing. COD > '5' as text keeps only '9'. In the union, '7' is 7, so X < 5 keeps '004'.
// C.COD = P.ID pairs only '004' with ID 4, Davi. DECODE finds 5 in two rows.
INSTANTIATE_TEST_SUITE_P(TextColumns, TranslatorSemantics, onBothBackends(kTextColumnCases),
                         caseName);

// A DATE column, or TRUNC of one, against a text reads the text as a date
// under the session's format (DD-MON-RR here), a bind as well; :D is the
// text '30-JUN-90', :E the client's '1990-06-30 00:00:00'.
const Case kDateColumnCases[] = {
    {"TruncEqualsTextBind", "SELECT ID FROM KORVA_T.PESSOA WHERE TRUNC(NASCIMENTO) = :D", "2"},
    {"TruncBetweenBinds", "SELECT ID FROM KORVA_T.PESSOA WHERE TRUNC(NASCIMENTO) BETWEEN :E AND :D",
     "2"},
    {"ColumnAgainstTextLiteral", "SELECT ID FROM KORVA_T.PESSOA WHERE NASCIMENTO < '01-JAN-85'",
     "1"},
    {"TruncInList",
     "SELECT ID FROM KORVA_T.PESSOA WHERE TRUNC(NASCIMENTO) IN (:D, '01-MAR-85') ORDER BY 1",
     "2;4"},
    {"TextThatIsNoDateFails", "SELECT ID FROM KORVA_T.PESSOA WHERE NASCIMENTO > '32-JAN-80'",
     "error: ORA-01847: day of month must be between 1 and last day of month"},
};
// TRUNC drops row 2's 10:30:00, so it equals '30-JUN-90'. :E and :D name that same day, so BETWEEN
// them keeps ID 2. Only the 1980 birth is before '01-JAN-85', and the IN list matches rows 2 and
// 4. '32-JAN-80' has no 32nd day, so reading it fails instead of comparing false.
INSTANTIATE_TEST_SUITE_P(DateColumns, TranslatorSemantics, onBothBackends(kDateColumnCases),
                         caseName);

// || of texts: a NULL reads as '', an empty result is NULL.
const Case kConcatCases[] = {
    {"NullColumns",
     "SELECT CIDADE || CIDADE, NOME || CIDADE, CIDADE || '-' FROM KORVA_T.PESSOA WHERE ID = 3",
     "NULL|Carla|-"},
    {"ChainWithLiteral",
     "SELECT TO_CHAR(ID, '000') || ' - ' || CIDADE FROM KORVA_T.PESSOA WHERE ID IN (2, 3) ORDER BY ID",
     " 002 - São Paulo; 003 - "},
    {"ChainOfNullsIsNull",
     "SELECT CIDADE || SALARIO || NASCIMENTO, CIDADE || '' || CIDADE, NULL || '-' || NULL FROM KORVA_T.PESSOA WHERE ID = 3",
     "NULL|NULL|-"},
    {"NumberColumnRendersAsOracle",
     "SELECT SALARIO || '/' || ID FROM KORVA_T.PESSOA WHERE ID IN (1, 2) ORDER BY ID",
     "1000.5/1;2000/2"},
};
// For row 3, CIDADE || CIDADE joins two NULLs and an empty result is NULL, while NOME || CIDADE
// keeps Carla. TO_CHAR(ID, '000') puts a blank in the sign position, giving ' 002'. The ' - '
// after a NULL city stays, blank included. SALARIO 1000.50 renders as 1000.5.
INSTANTIATE_TEST_SUITE_P(Concatenation, TranslatorSemantics, onBothBackends(kConcatCases),
                         caseName);

// Keywords Oracle does not reserve are names (V$RESERVED_WORDS; the SQL
// Language Reference lists the reserved ones), DUAL is a table of one row
// with DUMMY = 'X', and ROWNUM numbers the rows a query block returns before
// its ORDER BY ("ROWNUM Pseudocolumn": ROWNUM > 1 and ROWNUM = 2 never hold).
const Case kKeywordAndRownumCases[] = {
    {"UnreservedKeywordsAsAliases",
     "SELECT COUNT(*) nulls, MAX(ID) first, MIN(ID) last, MAX(NOME) name, MIN(NOME) type, 1 value, 2 over FROM KORVA_T.PESSOA",
     "4|4|1|bruno|Ana|1|2"},
    {"UnreservedKeywordAsTableAlias",
     "SELECT name.NOME FROM KORVA_T.PESSOA name LEFT JOIN KORVA_T.VENDA value ON value.ID_PESSOA = name.ID WHERE name.ID = 3",
     "Carla"},
    {"SelectStarFromDual", "SELECT * FROM DUAL", "X"},
    {"DummyOfDual", "SELECT DUMMY, D.DUMMY FROM DUAL D", "X|X"},
    {"RownumLimitsRows", "SELECT COUNT(*) FROM (SELECT ID FROM KORVA_T.PESSOA WHERE ROWNUM <= 2)",
     "2"},
    {"RownumLessThan", "SELECT COUNT(*) FROM (SELECT ID FROM KORVA_T.PESSOA WHERE ROWNUM < 4)",
     "3"},
    {"RownumEqualsOne",
     "SELECT COUNT(*) FROM (SELECT ID FROM KORVA_T.PESSOA WHERE 1 = ROWNUM AND ID > 1)", "1"},
    {"RownumEqualsTwoIsNoRow", "SELECT ID FROM KORVA_T.PESSOA WHERE ROWNUM = 2", ""},
    {"RownumWithBind", "SELECT COUNT(*) FROM (SELECT ID FROM KORVA_T.PESSOA WHERE ROWNUM <= :U)",
     "4"},
    {"RownumTopN",
     "SELECT ID, NOME FROM (SELECT ID, NOME FROM KORVA_T.PESSOA ORDER BY NOME DESC) WHERE ROWNUM <= 2",
     "2|bruno;4|Davi"},
    {"RownumInSelectList",
     "SELECT R, ID FROM (SELECT ROWNUM R, ID FROM (SELECT ID FROM KORVA_T.PESSOA ORDER BY ID DESC)) WHERE R <= 2",
     "1|4;2|3"},
    {"RownumWithOrderByIsRefused", "SELECT ID FROM KORVA_T.PESSOA WHERE ROWNUM <= 2 ORDER BY NOME",
     "error: A ROWNUM limit with ORDER BY, GROUP BY, DISTINCT, an aggregate or CONNECT BY in the same query is not supported; limit an ordered subquery instead at line 1, column 37: ROWNUM"},
};
// ROWNUM counts rows as they pass the rest of the WHERE clause. With 1 = ROWNUM AND ID > 1, one
// row passes. ROWNUM = 2 rejects the first candidate, so the next candidate is numbered 1 again
// and no row ever reaches 2. :U, the text '4', limits to 4, which is all rows. NOME DESC by bytes
// puts 'bruno' before 'Davi', since lower case follows upper, so the top two are bruno and Davi.
// Numbering IDs 4, 3, 2, 1 in order makes R <= 2 give 4 and 3. MAX(NOME) is 'bruno' and MIN(NOME)
// is 'Ana'.
INSTANTIATE_TEST_SUITE_P(KeywordsAndRownum, TranslatorSemantics,
                         onBothBackends(kKeywordAndRownumCases), caseName);

// SUM(VALOR) is 10.10 + 20.20 + 5 + 0.1 = 35.4, with no binary remainder. ROUND(2.675, 2) must
// give 2.68, which rounding the nearest double, just under 2.675, would not. '00000000' is 9
// characters with its sign position, so the overflow prints nine '#'. 9.999 rounds to 10.00, too
// wide for '9D99', which gives five '#'. Only bruno has no lower-case 'a', so NotLike counts 1.
// BETWEEN includes 1000.50 and 1500.25 at both ends.
INSTANTIATE_TEST_SUITE_P(Values, TranslatorSemantics, onBothBackends(kValueCases), caseName);

// Ordering, grouping, analytic sums and query shapes.
const Case kQueryCases[] = {
    {"OrderByPutsNullsLastAscending", "SELECT ID FROM KORVA_T.PESSOA ORDER BY SALARIO", "1;4;2;3"},
    {"OrderByPutsNullsFirstDescending", "SELECT ID FROM KORVA_T.PESSOA ORDER BY SALARIO DESC",
     "3;2;4;1"},
    {"OrderByExplicitNulls", "SELECT ID FROM KORVA_T.PESSOA ORDER BY SALARIO NULLS FIRST",
     "3;1;4;2"},
    {"OrderByQuotedAliasWithComment",
     "SELECT * FROM (\nSELECT ID \"Código\", NOME \"Razão Social\" FROM KORVA_T.PESSOA\n)\n/* Clausula WHERE */\n"
     "/* Clausula ORDER BY */\n order by \"Razão Social\" DESC /* ORDER DESC */",
     "2|bruno;4|Davi;3|Carla;1|Ana"},
    {"SumOver", "SELECT ID_PESSOA, SUM(VALOR) OVER () FROM KORVA_T.VENDA WHERE ID_PESSOA = 1",
     "1|30.3;1|30.3"},
    {"SumOverPartition",
     "SELECT ID_PESSOA, VALOR, SUM(VALOR) OVER (PARTITION BY ID_PESSOA) T FROM KORVA_T.VENDA ORDER BY ID_PESSOA, VALOR",
     "1|10.1|30.3;1|20.2|30.3;2|5|5;4|0.1|0.1"},
    {"CountOverPartition",
     "SELECT DISTINCT REGIAO, COUNT(*) OVER (PARTITION BY REGIAO) FROM KORVA_T.VENDA ORDER BY REGIAO",
     "N|2;S|1;NULL|1"},
    {"GroupedTextKeySortsByBytes",
     "SELECT P.CIDADE, SUM(V.VALOR) FROM KORVA_T.PESSOA P, KORVA_T.VENDA V WHERE V.ID_PESSOA = P.ID GROUP BY P.CIDADE ORDER BY P.CIDADE DESC",
     "ávila|0.1;Ávila|30.3;São Paulo|5"},
    {"GroupByWithHaving",
     "SELECT ID_PESSOA, COUNT(*), SUM(VALOR) FROM KORVA_T.VENDA GROUP BY ID_PESSOA HAVING COUNT(*) > 1",
     "1|2|30.3"},
    {"UnionAll",
     "SELECT ID FROM KORVA_T.PESSOA WHERE ID = 1 UNION ALL SELECT ID_PESSOA FROM KORVA_T.VENDA WHERE ID_PESSOA = 1",
     "1;1;1"},
    {"Minus", "SELECT ID FROM KORVA_T.PESSOA MINUS SELECT ID_PESSOA FROM KORVA_T.VENDA", "3"},
    {"Exists",
     "SELECT NOME FROM KORVA_T.PESSOA P WHERE EXISTS (SELECT 1 FROM KORVA_T.VENDA V WHERE V.ID_PESSOA = P.ID) AND NOT EXISTS (SELECT 1 FROM KORVA_T.VENDA V WHERE V.ID_PESSOA = P.ID AND V.REGIAO = 'S') ORDER BY 1",
     "Davi;bruno"},
    {"InListAndSubquery",
     "SELECT ID FROM KORVA_T.PESSOA WHERE ID IN (1, 3, 4) AND ID NOT IN (SELECT ID_PESSOA FROM KORVA_T.VENDA WHERE REGIAO = 'N')",
     "3;4"},
    {"NotInWithNullGivesNothing",
     "SELECT ID FROM KORVA_T.PESSOA WHERE ID NOT IN (SELECT CHEFE FROM KORVA_T.PESSOA)", ""},
    {"ScalarSubqueryInSelectList",
     "SELECT ID, (SELECT SUM(VALOR) FROM KORVA_T.VENDA WHERE ID_PESSOA = P.ID) FROM KORVA_T.PESSOA P ORDER BY ID",
     "1|30.3;2|5;3|NULL;4|0.1"},
    {"ScalarSubqueryOfOneRow",
     "SELECT (SELECT NOME FROM KORVA_T.PESSOA C WHERE C.ID = P.CHEFE) FROM KORVA_T.PESSOA P WHERE ID = 4",
     "bruno"},
    {"ScalarSubqueryOfTwoRowsFails",
     "SELECT (SELECT VALOR FROM KORVA_T.VENDA V WHERE V.ID_PESSOA = P.ID) FROM KORVA_T.PESSOA P WHERE ID = 1",
     "error: ORA-01427: single-row subquery returns more than one row"},
    {"FromSubqueryWithoutAlias",
     "SELECT * FROM (SELECT ID, NOME FROM KORVA_T.PESSOA ORDER BY NOME DESC) WHERE ID < 3",
     "2|bruno;1|Ana"},
    {"FromSubqueryWithAlias",
     "SELECT T.* FROM (SELECT ID FROM KORVA_T.PESSOA WHERE ID > 2) T ORDER BY T.ID DESC", "4;3"},
    {"SchemaTableNamedByBareName", "SELECT PESSOA.NOME FROM KORVA_T.PESSOA WHERE PESSOA.ID = 1",
     "Ana"},
    {"SchemaTableNamedInFull", "SELECT KORVA_T.PESSOA.NOME FROM KORVA_T.PESSOA WHERE ID = 2",
     "bruno"},
    {"DualAndUser", "SELECT USER \"USER\", 1 + 1 FROM DUAL", "KORVA|2"},
    {"RepeatedAndPositionalBinds",
     "SELECT NOME FROM KORVA_T.PESSOA WHERE NOME = :1 OR ID = :2 OR ID = :2 ORDER BY ID",
     "Ana;Davi"},
    {"BracketedSubqueryAsOperand",
     "SELECT ((SELECT 2 FROM DUAL) + 1) * 2, -((SELECT 2 FROM DUAL)), (((SELECT 3 FROM DUAL))) FROM DUAL",
     "6|-2|3"},
    {"BracketedCompoundAsScalar",
     "SELECT ((SELECT 1 FROM DUAL) UNION (SELECT 1 FROM DUAL)) FROM DUAL WHERE ((SELECT 1 FROM DUAL) MINUS (SELECT 2 FROM DUAL)) = 1",
     "1"},
    {"NationalStringLiteral", "SELECT N'abc' FROM DUAL", "abc"},
    {"AnsiLeftJoin",
     "SELECT P.ID, V.VALOR FROM KORVA_T.PESSOA P LEFT JOIN KORVA_T.VENDA V ON V.ID_PESSOA = P.ID AND V.REGIAO = 'S' ORDER BY P.ID",
     "1|20.2;2|NULL;3|NULL;4|NULL"},
};
// Ascending salaries are 1000.50 (ID 1), 1500.25 (4), 2000 (2), then NULL (3) last. By bytes,
// 'ávila' (C3 A1) sorts above 'Ávila' (C3 81), which sorts above 'São Paulo' (53). IDs 1 to 4
// minus the sellers 1, 2 and 4 leave 3. CHEFE includes row 1's NULL, so NOT IN never holds and
// gives no rows. Person 1 has two sales, so the scalar subquery fails. IN (1, 3, 4) minus the
// region 'N' sellers 1 and 2 leaves 3 and 4. :1 'Ana' and :2 4 give Ana and Davi.
INSTANTIATE_TEST_SUITE_P(Queries, TranslatorSemantics, onBothBackends(kQueryCases), caseName);

// A name that does not exist is the database's error, which reaches the user
// as Oracle's, the same on both backends: the column as Oracle shows it
// (unquoted names upper case, a qualifier kept), a table unnamed, a routine
// by its schema, package and name.
const Case kUnknownNameCases[] = {
    {"Column", "SELECT nome, salary FROM KORVA_T.PESSOA",
     "error: ORA-00904: \"SALARY\": invalid identifier"},
    {"QualifiedColumn", "SELECT ID FROM KORVA_T.PESSOA p WHERE p.salary > 1",
     "error: ORA-00904: \"P\".\"SALARY\": invalid identifier"},
    {"ColumnInserted", "INSERT INTO KORVA_T.VENDA (ID_PESSOA, PRECO) VALUES (1, 2)",
     "error: ORA-00904: \"PRECO\": invalid identifier"},
    {"Table", "SELECT COUNT(*) FROM KORVA_T.PESSOAS",
     "error: ORA-00942: table or view does not exist"},
    {"Function", "SELECT KORVA_T.NADA(ID) FROM KORVA_T.PESSOA",
     "error: ORA-00904: \"KORVA_T\".\"NADA\": invalid identifier"},
    {"PackageFunction", "SELECT KORVA_T.PKG.NADA(1) FROM DUAL",
     "error: ORA-00904: \"KORVA_T\".\"PKG\".\"NADA\": invalid identifier"},
    {"FunctionWithoutBrackets", "SELECT 1 FROM DUAL WHERE KORVA_T.PKG.NADA = 1",
     "error: ORA-00904: \"KORVA_T\".\"PKG\".\"NADA\": invalid identifier"},
};
// The lower-case 'salary' is reported as SALARY and the alias p as "P". An unknown table gives
// ORA-00942 with no name. A package routine written without brackets fails with the same ORA-00904
// as a call with them.
INSTANTIATE_TEST_SUITE_P(UnknownNames, TranslatorSemantics, onBothBackends(kUnknownNameCases),
                         caseName);

// Comma joins with (+): marked conditions join, the others filter.
const Case kOuterJoinCases[] = {
    {"MarkedConditionKeepsUnmatchedRows",
     "SELECT P.ID, V.VALOR FROM KORVA_T.PESSOA P, KORVA_T.VENDA V WHERE P.ID = V.ID_PESSOA(+) AND V.REGIAO(+) = 'S' ORDER BY P.ID",
     "1|20.2;2|NULL;3|NULL;4|NULL"},
    {"UnmarkedConditionOnOuterTableFilters",
     "SELECT P.ID, V.VALOR FROM KORVA_T.PESSOA P, KORVA_T.VENDA V WHERE P.ID = V.ID_PESSOA(+) AND NVL(V.REGIAO, 'X') = 'X' ORDER BY P.ID",
     "3|NULL;4|0.1"},
    {"OuterTableListedFirst",
     "SELECT P.NOME, C.NOME FROM KORVA_T.PESSOA C, KORVA_T.PESSOA P WHERE P.CHEFE = C.ID(+) ORDER BY P.ID",
     "Ana|NULL;bruno|Ana;Carla|Ana;Davi|bruno"},
    {"ChainedOuterJoins",
     "SELECT P.ID, C.NOME, V.VALOR FROM KORVA_T.PESSOA P, KORVA_T.VENDA V, KORVA_T.PESSOA C WHERE C.ID(+) = V.ID_PESSOA AND V.ID_PESSOA(+) = P.CHEFE AND P.ID > 2 ORDER BY P.ID, V.VALOR",
     "3|Ana|10.1;3|Ana|20.2;4|bruno|5"},
};
// When REGIAO(+) = 'S' is marked, it belongs to the join, so persons with no 'S' sale keep one row
// with NULL. Unmarked, NVL(V.REGIAO, 'X') = 'X' filters after the join. Person 1's N and S rows
// and person 2's N row go, person 3's missing sale reads 'X', and person 4's NULL region reads
// 'X'. In the chain, person 3's boss 1 has sales 10.1 and 20.2 and is Ana; person 4's boss 2 has 5
// and is bruno.
INSTANTIATE_TEST_SUITE_P(OuterJoins, TranslatorSemantics, onBothBackends(kOuterJoinCases),
                         caseName);

// START WITH ... CONNECT BY.
const Case kHierarchyCases[] = {
    {"DescendantsWithPriorOnTheLeft",
     "SELECT CODIGO FROM KORVA_T.NO START WITH CODIGO = 1 CONNECT BY PRIOR CODIGO = PAI ORDER BY CODIGO",
     "1;2;3;4"},
    {"DescendantsWithPriorOnTheRight",
     "SELECT N.CODIGO, LEVEL FROM KORVA_T.NO N START WITH N.CODIGO = 2 CONNECT BY N.PAI = PRIOR N.CODIGO ORDER BY 1",
     "2|1;4|2"},
    {"AncestorsWalkUp",
     "SELECT CODIGO FROM KORVA_T.NO START WITH CODIGO = 4 CONNECT BY CODIGO = PRIOR PAI ORDER BY 1",
     "1;2;4"},
    {"WhereFiltersAfterTheWalk",
     "SELECT CODIGO FROM KORVA_T.NO WHERE CODIGO <> 2 START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER BY 1",
     "1;3;4;5;6"},
    {"InsideInSubqueryOfUnionAll",
     "SELECT CODIGO FROM KORVA_T.NO WHERE NVL(PAI, 0) IN (SELECT 0 FROM DUAL WHERE :P = 1 UNION ALL "
     "SELECT O.CODIGO FROM KORVA_T.NO O WHERE :Q = 2 START WITH O.CODIGO IN (SELECT NUMERO FROM KORVA_T.FILTRO WHERE CHAVE = 1) "
     "CONNECT BY PRIOR O.CODIGO = O.PAI) ORDER BY 1",
     "4;6"},
    {"CycleRaisesInsteadOfHanging",
     "SELECT CODIGO FROM KORVA_T.CICLO START WITH CODIGO = 1 CONNECT BY PRIOR CODIGO = PAI",
     "error: ORA-01436: CONNECT BY loop in user data"},
    // A hierarchy comes back depth first, each row before its children
    // ("Hierarchical Queries"); siblings come in no set order in Oracle, here
    // in the order the rows were stored.
    {"DepthFirstOrder",
     "SELECT CODIGO, LEVEL FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI",
     "1|1;2|2;4|3;3|2;5|1;6|2"},
    {"LevelInWhere",
     "SELECT CODIGO FROM KORVA_T.NO WHERE LEVEL = 2 START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER BY 1",
     "2;3;6"},
    {"SysConnectByPath",
     "SELECT SYS_CONNECT_BY_PATH(CODIGO, '/') FROM KORVA_T.NO START WITH CODIGO = 1 CONNECT BY PRIOR CODIGO = PAI ORDER BY 1",
     "/1;/1/2;/1/2/4;/1/3"},
    {"ConnectByRoot",
     "SELECT CODIGO, CONNECT_BY_ROOT CODIGO FROM KORVA_T.NO N START WITH PAI IS NULL CONNECT BY PRIOR N.CODIGO = N.PAI ORDER BY 1",
     "1|1;2|1;3|1;4|1;5|5;6|5"},
    {"ConnectByIsLeaf",
     "SELECT CODIGO, CONNECT_BY_ISLEAF FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER BY 1",
     "1|0;2|0;3|1;4|1;5|0;6|1"},
    {"NoCycleStopsAtTheLoop",
     "SELECT CODIGO FROM KORVA_T.CICLO START WITH CODIGO = 1 CONNECT BY NOCYCLE PRIOR CODIGO = PAI ORDER BY 1",
     "1;2"},
};
// From 1 the walk reaches 2 and 3, then 4 through 2. Walking up from 4 meets 2, then 1. WHERE
// removes 2 after the walk, so its child 4 stays. In the subquery case, :P 0 empties the first
// branch. :Q 2 walks from FILTRO's 2 and 5, reaching 2, 4, 5 and 6; rows whose parent is among
// those are 4 and 6. CICLO's 1 and 2 are each other's parent, so the walk from 1 fails without
// NOCYCLE, while with NOCYCLE it stops at 1 and 2.
INSTANTIATE_TEST_SUITE_P(Hierarchies, TranslatorSemantics, onBothBackends(kHierarchyCases),
                         caseName);

// ORDER SIBLINGS BY sorts the children of each row (and the roots) by its
// keys and keeps each row before its children ("Hierarchical Queries": the
// employees example ordered by last_name). Texts sort by their bytes, as
// under NLS_SORT BINARY; NULLs sort last ascending, first descending.
const Case kSiblingCases[] = {
    {"DepthFirstKept",
     "SELECT CODIGO, LEVEL FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY CODIGO DESC",
     "5|1;6|2;1|1;3|2;2|2;4|3"},
    {"TextKeysSortByBytes",
     "SELECT NOME, LEVEL FROM KORVA_T.PESSOA START WITH CHEFE IS NULL CONNECT BY PRIOR ID = CHEFE ORDER SIBLINGS BY NOME",
     "Ana|1;Carla|2;bruno|2;Davi|3"},
    {"NullKeysLastAscending",
     "SELECT NOME FROM KORVA_T.PESSOA START WITH CHEFE IS NULL CONNECT BY PRIOR ID = CHEFE ORDER SIBLINGS BY CIDADE",
     "Ana;bruno;Davi;Carla"},
    {"NullKeysFirstDescending",
     "SELECT NOME FROM KORVA_T.PESSOA START WITH CHEFE IS NULL CONNECT BY PRIOR ID = CHEFE ORDER SIBLINGS BY CIDADE DESC",
     "Ana;Carla;bruno;Davi"},
    {"SecondKeyBreaksTies",
     "SELECT CODIGO FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY NVL(PAI, 0), CODIGO DESC",
     "5;6;1;3;2;4"},
    {"SelectAlias",
     "SELECT CODIGO, -CODIGO M FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY M",
     "5|-5;6|-6;1|-1;3|-3;2|-2;4|-4"},
    {"SelectPosition",
     "SELECT CODIGO, -CODIGO FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY 2",
     "5|-5;6|-6;1|-1;3|-3;2|-2;4|-4"},
    {"WithWherePathAndBinds",
     "SELECT SYS_CONNECT_BY_PATH(CODIGO + :P, '/') FROM KORVA_T.NO WHERE CODIGO <> 4 START WITH PAI IS NULL "
     "CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY MOD(CODIGO, :Q) DESC, CODIGO",
     "/1;/1/3;/1/2;/5;/5/6"},
    {"WithoutConnectByRefused", "SELECT CODIGO FROM KORVA_T.NO ORDER SIBLINGS BY CODIGO",
     "error: ORA-30929: ORDER SIBLINGS BY clause not allowed here at line 1, column 31: ORDER"},
    {"WithGroupByRefused",
     "SELECT PAI, COUNT(*) FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI GROUP BY PAI ORDER SIBLINGS BY PAI",
     "error: ORA-30929: ORDER SIBLINGS BY clause not allowed here at line 1, column 104: ORDER"},
    {"PriorInKeyRefused",
     "SELECT CODIGO FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY PRIOR CODIGO",
     "error: PRIOR is allowed only in CONNECT BY at line 1, column 102: PRIOR"},
    {"PositionPastTheListRefused",
     "SELECT CODIGO FROM KORVA_T.NO START WITH PAI IS NULL CONNECT BY PRIOR CODIGO = PAI ORDER SIBLINGS BY 2",
     "error: ORA-01785: ORDER BY item must be the number of a SELECT-list expression at line 1, column 102: 2"},
};
// In DepthFirstKept, the roots come as 5 then 1 by CODIGO DESC; 1's children come as 3 then 2, and
// 4 follows its parent 2. Ana's children sort 'Carla' before 'bruno' by bytes, and Davi follows
// bruno. By CIDADE, 'São Paulo' precedes Carla's NULL ascending and follows it descending. In
// SecondKeyBreaksTies, both roots have NVL(PAI, 0) = 0, so CODIGO DESC orders them 5, 1. With :Q
// 2, roots 1 and 5 tie at MOD 1 and sort by CODIGO; 3 (MOD 1) precedes 2 (MOD 0); WHERE drops 4.
INSTANTIATE_TEST_SUITE_P(Siblings, TranslatorSemantics, onBothBackends(kSiblingCases), caseName);

// Numeric functions, with the SQL Language Reference's examples where it
// gives them (POWER(3,2), LN(95), TANH(.5), ATAN2(.3,.2), REMAINDER(18,7)).
// Results that are not exact carry 15 significant digits here, Oracle's up
// to 38.
const Case kNumericFunctionCases[] = {
    {"Power", "SELECT POWER(3, 2), POWER(2, -2), POWER(1.1, 2), POWER(-2, 3) FROM DUAL",
     "9|0.25|1.21|-8"},
    {"PowerOfANegativeBaseNeedsAWholeExponent", "SELECT POWER(-8, 1/3) FROM DUAL",
     "error: ORA-01428: argument '-8' is out of range"},
    {"Sqrt", "SELECT SQRT(16), SQRT(2.25), SQRT(2) FROM DUAL", "4|1.5|1.4142135623731"},
    {"SqrtOfANegativeNumberFails", "SELECT SQRT(-1) FROM DUAL",
     "error: ORA-01428: argument '-1' is out of range"},
    {"ExpAndLn", "SELECT EXP(0), EXP(1), LN(1), LN(95) FROM DUAL",
     "1|2.71828182845905|0|4.55387689160054"},
    {"LnOfZeroFails", "SELECT LN(0) FROM DUAL", "error: ORA-01428: argument '0' is out of range"},
    {"ExpPastNumbersRangeFails", "SELECT EXP(300) FROM DUAL", "error: ORA-01426: numeric overflow"},
    {"Log", "SELECT LOG(10, 100), LOG(2, 8), LOG(10, .001) FROM DUAL", "2|3|-3"},
    {"LogOfBaseOneFails", "SELECT LOG(1, 8) FROM DUAL",
     "error: ORA-01428: argument '1' is out of range"},
    {"Trigonometry",
     "SELECT COS(0), SIN(0), ACOS(-1), TANH(.5), ATAN2(.3, .2), ROUND(SIN(ASIN(.5)), 10) FROM DUAL",
     "1|0|3.14159265358979|0.46211715726001|0.982793723247329|0.5"},
    {"AsinOutsideItsDomainFails", "SELECT ASIN(2) FROM DUAL",
     "error: ORA-01428: argument '2' is out of range"},
    {"Bitand", "SELECT BITAND(6, 3), BITAND(-1, 5), BITAND(NULL, 1) FROM DUAL", "2|5|NULL"},
    // MOD keeps the dividend's sign and MOD(n, 0) is n; REMAINDER rounds
    // the quotient, to the even number halfway.
    {"Mod", "SELECT MOD(11, 4), MOD(-11, 4), MOD(11, -4), MOD(11, 0), MOD(7.5, 2) FROM DUAL",
     "3|-3|3|11|1.5"},
    {"Remainder",
     "SELECT REMAINDER(18, 7), REMAINDER(10, 4), REMAINDER(14, 4), REMAINDER(-11, 4) FROM DUAL",
     "-3|2|-2|1"},
    {"RemainderByZeroFails", "SELECT REMAINDER(5, 0) FROM DUAL",
     "error: ORA-01476: divisor is equal to zero"},
    {"SignCeilFloor", "SELECT SIGN(-15), SIGN(0), CEIL(15.7), FLOOR(-15.7) FROM DUAL",
     "-1|0|16|-16"},
    {"RoundAndTruncToPlaces",
     "SELECT ROUND(15.193, 1), ROUND(15.193, -1), TRUNC(15.79, 1), TRUNC(15.79, -1), ROUND(-2.5) FROM DUAL",
     "15.2|20|15.7|10|-3"},
    {"TextArgumentsConvert",
     "SELECT POWER('2', 3), SQRT(SALARIO - 1000.25) FROM KORVA_T.PESSOA WHERE ID = 1", "8|0.5"},
    {"NullGivesNull", "SELECT SQRT(NULL), POWER(2, NULL), LOG(NULL, 2) FROM DUAL",
     "NULL|NULL|NULL"},
};
// REMAINDER(18, 7) rounds 2.571 to 3, giving 18 - 21 = -3. 10/4 is 2.5, halfway, so it goes to
// even 2, giving 2. 14/4 is 3.5, which goes to 4, giving -2. -11/4 is -2.75, which rounds to -3,
// giving 1. MOD(-11, 4) keeps the dividend's sign, -3. ROUND(-2.5) goes away from zero to -3. In
// TextArgumentsConvert, SQRT(1000.50 - 1000.25) is SQRT(0.25), 0.5. BITAND(-1, 5) keeps every bit
// of 5.
INSTANTIATE_TEST_SUITE_P(NumericFunctions, TranslatorSemantics,
                         onBothBackends(kNumericFunctionCases), caseName);

// Character functions (the SQL Language Reference's examples: CHR(67)||...,
// the SQL*Plus TRANSLATE, INITCAP('the soap'), SUBSTR('ABCDEFG',-5,4), INSTR
// of 'CORPORATE FLOOR', LPAD('Page 1',15,'*.')). The database character set
// is UTF-8 (AL32UTF8), where a character's code is its bytes: ASCII('é') is
// 50089.
const Case kCharacterFunctionCases[] = {
    {"ChrAndAscii",
     "SELECT CHR(67) || CHR(65) || CHR(84), ASCII('K'), ASCII('éa'), CHR(50089) FROM DUAL",
     "CAT|75|50089|é"},
    {"EmptyIsNull", "SELECT ASCII(''), CHR(NULL), INITCAP(''), LENGTH('') FROM DUAL",
     "NULL|NULL|NULL|NULL"},
    {"Initcap", "SELECT INITCAP('the soap'), INITCAP('joão DA silva-x2y') FROM DUAL",
     "The Soap|João Da Silva-X2y"},
    {"Translate",
     "SELECT TRANSLATE('SQL*Plus User''s Guide', ' */''', '___'), "
     "TRANSLATE('2KRW229', '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', '9999999999XXXXXXXXXXXXXXXXXXXXXXXXXX') FROM DUAL",
     "SQL_Plus_Users_Guide|9XXX999"},
    // '' is NULL, so TRANSLATE cannot remove every character by an empty
    // third argument: it gives NULL.
    {"TranslateToEmptyIsNull",
     "SELECT TRANSLATE('abc', 'abc', ''), TRANSLATE('ab', 'ab', 'b') FROM DUAL", "NULL|b"},
    {"Concat",
     "SELECT CONCAT('a', 'b'), CONCAT(NULL, 'b'), CONCAT(NOME, ID) FROM KORVA_T.PESSOA WHERE ID = 1",
     "ab|b|Ana1"},
    {"SubstrAndInstr",
     "SELECT SUBSTR('ABCDEFG', 3, 4), SUBSTR('ABCDEFG', -5, 4), INSTR('CORPORATE FLOOR', 'OR', 3, 2), "
     "INSTR('CORPORATE FLOOR', 'OR', -3, 2), LENGTH('São') FROM DUAL",
     "CDEF|CDEF|14|2|3"},
    {"Pads",
     "SELECT LPAD('Page 1', 15, '*.'), RPAD('ab', 4, 'xy'), LPAD('abc', 2), RPAD('x', 0) FROM DUAL",
     "*.*.*.*.*Page 1|abxy|ab|NULL"},
    // GREATEST and LEAST are NULL when an argument is NULL.
    {"GreatestAndLeastWithNull",
     "SELECT GREATEST(1, NULL, 3), LEAST('b', 'a', NULL), GREATEST(2, 7, 5) FROM DUAL",
     "NULL|NULL|7"},
    {"Nullif", "SELECT NULLIF(1, 1), NULLIF('a', 'b'), NVL2(NULL, 'x', 'y') FROM DUAL", "NULL|a|y"},
};
// 'OR' occurs in 'CORPORATE FLOOR' at positions 2, 5 and 14. From position 3 the second match is
// at 14. From -3, that is position 13, searching back, the second match is at 2. SUBSTR from -5
// starts at position 3 of 7, giving CDEF. LPAD fills 9 characters with '*.' repeated. LPAD('abc',
// 2) cuts to 'ab', and RPAD('x', 0) is empty, so NULL. TRANSLATE('ab', 'ab', 'b') maps a to b and
// removes b, which has no counterpart. INITCAP leaves 'y' lower case after the digit 2.
INSTANTIATE_TEST_SUITE_P(CharacterFunctions, TranslatorSemantics,
                         onBothBackends(kCharacterFunctionCases), caseName);

// The REGEXP_ functions ("Oracle Regular Expression Support" and each
// function's page in the SQL Language Reference; the addresses, phone
// numbers and '1234567890' are its examples). The match parameter: 'i'
// and 'c' (the last one given wins), 'n' lets the period match a newline,
// 'm' makes ^ and $ match at every line, 'x' ignores blanks.
const Case kRegexpCases[] = {
    {"ReplaceRunsOfBlanks",
     "SELECT REGEXP_REPLACE('500   Oracle     Parkway,    Redwood  Shores, CA', '( ){2,}', ' ') FROM DUAL",
     "500 Oracle Parkway, Redwood Shores, CA"},
    {"ReplaceWithBackReferences",
     "SELECT REGEXP_REPLACE('515.123.4567', '([[:digit:]]{3})\\.([[:digit:]]{3})\\.([[:digit:]]{4})', '(\\1) \\2-\\3') FROM DUAL",
     "(515) 123-4567"},
    {"ReplacePositionAndOccurrence",
     "SELECT REGEXP_REPLACE('aaa', 'a', 'b', 2), REGEXP_REPLACE('aaa', 'a', 'b', 1, 2), REGEXP_REPLACE('abcb', 'b') FROM DUAL",
     "abb|aba|ac"},
    {"Substr",
     "SELECT REGEXP_SUBSTR('500 Oracle Parkway, Redwood Shores, CA', ',[^,]+,'), "
     "REGEXP_SUBSTR('http://www.example.com/products', 'http://([[:alnum:]]+\\.?){3,4}/?') FROM DUAL",
     ", Redwood Shores,|http://www.example.com/"},
    {"SubstrSubexpression",
     "SELECT REGEXP_SUBSTR('1234567890', '(123)(4(56)(78))', 1, 1, 'i', 4), REGEXP_SUBSTR('ab12cd345', '[0-9]+', 1, 2) FROM DUAL",
     "78|345"},
    {"Instr",
     "SELECT REGEXP_INSTR('500 Oracle Parkway, Redwood Shores, CA', '[^ ]+', 1, 6), "
     "REGEXP_INSTR('500 Oracle Parkway, Redwood Shores, CA', '[s|r|p][[:alpha:]]{6}', 3, 2, 1, 'i') FROM DUAL",
     "37|28"},
    {"InstrSubexpressions",
     "SELECT REGEXP_INSTR('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 1), REGEXP_INSTR('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 2), "
     "REGEXP_INSTR('1234567890', '(123)(4(56)(78))', 1, 1, 0, 'i', 4), REGEXP_INSTR('abc', 'x') FROM DUAL",
     "1|4|7|0"},
    {"Count",
     "SELECT REGEXP_COUNT('123123123123123', '(12)3', 1, 'i'), REGEXP_COUNT('123123123123', '123', 3, 'i'), REGEXP_COUNT('abc', 'a', 9) FROM DUAL",
     "5|3|0"},
    {"LikeInWhere",
     "SELECT NOME FROM KORVA_T.PESSOA WHERE REGEXP_LIKE(NOME, '^[ab]', 'i') ORDER BY ID",
     "Ana;bruno"},
    {"NotLikeIsCaseSensitive",
     "SELECT NOME FROM KORVA_T.PESSOA WHERE NOT REGEXP_LIKE(NOME, '^[A-Z]') ORDER BY ID", "bruno"},
    {"LastCaseLetterWins",
     "SELECT CASE WHEN REGEXP_LIKE('ABC', 'abc', 'ic') THEN 'y' ELSE 'n' END, CASE WHEN REGEXP_LIKE('ABC', 'abc', 'ci') THEN 'y' ELSE 'n' END FROM DUAL",
     "n|y"},
    {"PeriodMatchesNewlineOnlyUnderN",
     "SELECT REGEXP_COUNT('a' || CHR(10) || 'b', 'a.b'), REGEXP_COUNT('a' || CHR(10) || 'b', 'a.b', 1, 'n') FROM DUAL",
     "0|1"},
    {"AnchorsAtLinesUnderM",
     "SELECT REGEXP_COUNT('ab' || CHR(10) || 'cb', 'b$'), REGEXP_COUNT('ab' || CHR(10) || 'cb', 'b$', 1, 'm'), "
     "REGEXP_COUNT('ab' || CHR(10) || 'ac', '^a'), REGEXP_COUNT('ab' || CHR(10) || 'ac', '^a', 1, 'm') FROM DUAL",
     "1|2|1|2"},
    {"BlanksIgnoredUnderX", "SELECT REGEXP_SUBSTR('abc', 'a b c', 1, 1, 'x') FROM DUAL", "abc"},
    {"PerlExtensions",
     "SELECT REGEXP_SUBSTR('ab12cd', '\\d+'), REGEXP_REPLACE('a  b', '\\s+', '-'), REGEXP_SUBSTR('<a><b>', '<.+?>'), REGEXP_COUNT('x_1 y', '\\w+') FROM DUAL",
     "12|a-b|<a>|2"},
    {"NonAsciiCharacters",
     "SELECT REGEXP_SUBSTR(CIDADE, '[[:alpha:]]+$'), REGEXP_INSTR(CIDADE, 'p', 1, 1, 0, 'i'), "
     "CASE WHEN REGEXP_LIKE(CIDADE, '^SÃO', 'i') THEN 'y' END FROM KORVA_T.PESSOA WHERE ID = 2",
     "Paulo|5|y"},
    // '' is NULL: a NULL source or pattern gives NULL, REGEXP_REPLACE with
    // a NULL pattern the source itself, an empty result NULL.
    {"EmptyIsNull",
     "SELECT REGEXP_SUBSTR('', 'a'), REGEXP_SUBSTR('abc', ''), REGEXP_COUNT(NULL, 'a'), REGEXP_REPLACE('abc', ''), REGEXP_REPLACE('abc', '.*') FROM DUAL",
     "NULL|NULL|NULL|abc|NULL"},
    {"UnknownMatchParameterFails", "SELECT REGEXP_COUNT('a', 'a', 1, 'z') FROM DUAL",
     "error: ORA-01760: illegal argument for function"},
    {"UnmatchedParenthesisFails", "SELECT REGEXP_SUBSTR('abc', '(a') FROM DUAL",
     "error: ORA-12725: unmatched parentheses in regular expression"},
    {"UnmatchedBracketFails", "SELECT REGEXP_SUBSTR('abc', '[a') FROM DUAL",
     "error: ORA-12726: unmatched bracket in regular expression"},
    {"InvalidIntervalFails", "SELECT REGEXP_COUNT('abc', 'a{3,1}') FROM DUAL",
     "error: ORA-12732: invalid interval value in regular expression"},
    {"PositionZeroFails", "SELECT REGEXP_INSTR('abc', 'a', 0) FROM DUAL",
     "error: ORA-01428: argument '0' is out of range"},
    {"TooManyArguments", "SELECT 1 FROM DUAL WHERE REGEXP_LIKE('a', 'a', 'i', 1)",
     "error: ORA-00909: invalid number of arguments at line 1, column 26: REGEXP_LIKE"},
    // REGEXP_LIKE is a condition: no select item, argument or operand.
    {"LikeIsNoValue", "SELECT REGEXP_LIKE('a', 'a') FROM DUAL",
     "error: ORA-00904: \"REGEXP_LIKE\": invalid identifier at line 1, column 8: REGEXP_LIKE"},
    {"LikeIsNoOperand", "SELECT 1 FROM DUAL WHERE NVL(REGEXP_LIKE('a', 'a'), 0) = 1",
     "error: ORA-00904: \"REGEXP_LIKE\": invalid identifier at line 1, column 30: REGEXP_LIKE"},
};
// In the address, the sixth run of non-blanks, CA, starts at 37. '[s|r|p][[:alpha:]]{6}' from 3,
// without regard to case, matches Parkway, then Redwood at 21, and return option 1 gives the
// position after it, 28. '123' from position 3 matches at 4, 7 and 10, so 3. 'ic' ends with c, so
// the match is case-sensitive and gives n. In 'São Paulo', 'P' is at character 5, not byte 6.
// REGEXP_REPLACE('aaa', 'a', 'b', 2) replaces from position 2 on, giving 'abb'.
INSTANTIATE_TEST_SUITE_P(RegularExpressions, TranslatorSemantics, onBothBackends(kRegexpCases),
                         caseName);

// TO_CHAR, TO_NUMBER and TO_DATE with NLS parameters as their third
// argument ("TO_CHAR (number)", "TO_NUMBER", "TO_DATE": the January 15,
// 1989 example). NLS_NUMERIC_CHARACTERS gives the decimal and group
// characters D and G stand for; a date language other than American
// English is refused, since no other names of months and days are known
// here.
const Case kNlsParameterCases[] = {
    {"ToCharWithNumericCharacters",
     "SELECT TO_CHAR(1234.5, '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.'''), TO_CHAR(1234.5, 'FM9G999D00', 'nls_numeric_characters='', ''') FROM DUAL",
     " 1.234,50|1 234,50"},
    {"ToNumberWithNumericCharacters",
     "SELECT TO_NUMBER('1.234,56', '9G999D99', 'NLS_NUMERIC_CHARACTERS = '',.''') FROM DUAL",
     "1234.56"},
    {"PeriodInTheModelIsAlwaysThePeriod",
     "SELECT TO_NUMBER('12.5', '99.9', 'NLS_NUMERIC_CHARACTERS = '',.''') FROM DUAL", "12.5"},
    {"ToDateInAmerican",
     "SELECT TO_DATE('January 15, 1989, 11:00 A.M.', 'Month dd, YYYY, HH:MI A.M.', 'NLS_DATE_LANGUAGE = American') FROM DUAL",
     "1989-01-15 11:00:00"},
    {"ToCharOfADateInEnglish",
     "SELECT TO_CHAR(NASCIMENTO, 'fmDD Month YYYY', 'NLS_DATE_LANGUAGE = ''ENGLISH''') FROM KORVA_T.PESSOA WHERE ID = 2",
     "30 June 1990"},
    {"OtherDateLanguageIsRefused",
     "SELECT TO_CHAR(NASCIMENTO, 'Month', 'NLS_DATE_LANGUAGE = French') FROM KORVA_T.PESSOA",
     "error: Only the American English names of months and days are supported at line 1, column 37: NLS_DATE_LANGUAGE = French"},
    {"UnknownParameterFails", "SELECT TO_NUMBER('1', '9', 'NLS_SORT = BINARY') FROM DUAL",
     "error: ORA-12702: invalid NLS parameter string used in SQL function at line 1, column 28: NLS_SORT = BINARY"},
    {"DigitsAsNumericCharactersFail",
     "SELECT TO_NUMBER('1', '9', 'NLS_NUMERIC_CHARACTERS = ''12''') FROM DUAL",
     "error: ORA-12702: invalid NLS parameter string used in SQL function at line 1, column 28: NLS_NUMERIC_CHARACTERS = '12'"},
    {"NumericCharactersForADateFail",
     "SELECT TO_DATE('1', 'DD', 'NLS_NUMERIC_CHARACTERS = '',.''') FROM DUAL",
     "error: ORA-12702: invalid NLS parameter string used in SQL function at line 1, column 27: NLS_NUMERIC_CHARACTERS = ',.'"},
    {"ParametersMustBeALiteral", "SELECT TO_NUMBER('1', '9', :X) FROM DUAL",
     "error: The NLS parameters of TO_NUMBER must be a text literal at line 1, column 8: TO_NUMBER"},
};
// Under ',.' the group is '.' and the decimal ',', so 1234.5 prints as 1.234,50, with a leading
// blank for the sign. FM drops that blank, and ', ' makes the group a blank. '99.9' names the
// period itself rather than D, so '12.5' reads as 12.5 whatever the NLS decimal is. A refused
// parameter is placed at its text literal, for example column 28 after "SELECT TO_NUMBER('1', '9',
// ".
INSTANTIATE_TEST_SUITE_P(NlsParameters, TranslatorSemantics, onBothBackends(kNlsParameterCases),
                         caseName);

// A call with a number of arguments the function does not take is refused
// at its name, as Oracle refuses it (ORA-00909), on both backends.
const Case kArgumentCountCases[] = {
    {"TooMany", "SELECT TO_NUMBER('1', '9', 'x', 'y') FROM DUAL",
     "error: ORA-00909: invalid number of arguments at line 1, column 8: TO_NUMBER"},
    {"TooFew", "SELECT SQRT() FROM DUAL",
     "error: ORA-00909: invalid number of arguments at line 1, column 8: SQRT"},
    {"Nvl", "SELECT NVL(1) FROM DUAL",
     "error: ORA-00909: invalid number of arguments at line 1, column 8: NVL"},
    {"Concat", "SELECT 1 FROM DUAL WHERE CONCAT('a', 'b', 'c') IS NULL",
     "error: ORA-00909: invalid number of arguments at line 1, column 26: CONCAT"},
};
// The place is the function's name: column 8 follows "SELECT ", and column 26 follows "SELECT 1
// FROM DUAL WHERE ", which is 25 characters.
INSTANTIATE_TEST_SUITE_P(ArgumentCounts, TranslatorSemantics, onBothBackends(kArgumentCountCases),
                         caseName);

// Names follow Oracle's rules. Unquoted names are upper cased, and a quoted "Código" keeps its
// case. An expression is named by its upper-cased text with blanks removed, as Sum (tmp.id)
// becomes SUM(TMP.ID). Binds are renamed by position, so :A and :B become :1 and :2.
TEST(TranslatorColumns, ReportOraclesColumnNames)
{
    TranslatorDb db;
    db.script(kFixture);
    const std::string sql =
        "SELECT tmp.id, tmp.nome total_especie, \"Código\", COUNT(*), Sum (tmp.id), :A, :B "
        "FROM (SELECT ID, NOME, ID \"Código\" FROM KORVA_T.PESSOA) tmp GROUP BY tmp.id, tmp.nome, \"Código\"";
    const std::vector<std::string> expected = {
        "ID", "TOTAL_ESPECIE", "Código", "COUNT(*)", "SUM(TMP.ID)", ":1", ":2"};
    EXPECT_EQ(db.columnNames(sql), expected);
    // translate without a schema must give the same names, so the names in the translation match
    // what the SQLite statement reports.
    EXPECT_EQ(translate(sql)->statements.at(0).columns, expected);
    // SELECT * reports the table's columns in the order the fixture created them.
    EXPECT_EQ(db.columnNames("SELECT * FROM KORVA_T.VENDA"),
              (std::vector<std::string>{"ID_PESSOA", "VALOR", "REGIAO"}));
}

TEST(TranslatorColumns, UnknownQuotedNameIsAnErrorNotAString)
{
    TranslatorDb db;
    db.script(kFixture);
    // In SQLite, a double-quoted name that matches nothing can be read as a string literal, and
    // sorting by a constant would return rows; this case requires an error instead.
    const std::string r =
        db.run("SELECT * FROM (SELECT NOME \"Nome\" FROM KORVA_T.PESSOA) ORDER BY \"Outro\"");
    EXPECT_EQ(r.rfind("error: ", 0), 0u) << r;
}

// SQLite only: db.handle() is null on PostgreSQL.
TEST(TranslatorRoutines, PackageFunctionsWithAndWithoutParentheses)
{
    TranslatorDb db;
    db.script(kFixture);
    // The ERP stand-in registers its packages as SQL functions; a test one here.
    sqlite3_create_function(
        db.handle(), "KORVA__PKG_KORVA__GET_EMPRESA", -1, SQLITE_UTF8, nullptr,
        [](sqlite3_context *ctx, int argc, sqlite3_value **argv) {
            // Takes any number of arguments (-1): with none it returns 2, otherwise ten times the
            // first.
            sqlite3_result_int(ctx, argc == 0 ? 2 : sqlite3_value_int(argv[0]) * 10);
        },
        nullptr, nullptr);
    // Written without brackets and in mixed case, the package function must still reach the
    // registered function, which with no arguments gives 2.
    EXPECT_EQ(db.run("select KORVA.PKG_KORVA.Get_Empresa EMPRESA from dual"), "2");
    // With empty brackets the call also gives 2, which selects bruno.
    EXPECT_EQ(db.run("SELECT NOME FROM KORVA_T.PESSOA WHERE ID = KORVA.PKG_KORVA.GET_EMPRESA()"),
              "bruno");
    // ID 3 times ten gives 30.
    EXPECT_EQ(db.run("SELECT korva.pkg_korva.get_empresa(ID) FROM KORVA_T.PESSOA WHERE ID = 3"),
              "30");
}

}  // namespace
}  // namespace korva::oracle::testing

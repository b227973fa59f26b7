// Oracle sorts text by its bytes (a BINARY sort) whatever the language of
// the database. PostgreSQL sorts under the database's collation unless a
// sort key says otherwise, so every ORDER BY of text must sort by bytes on
// a database whose collation sorts otherwise: here ICU's en-US, which puts
// a before A before á before b. SQLite sorts by bytes on its own.
#include "semantics_cases.h"

namespace korva::oracle::testing {
namespace {

const char *const kNames = R"(
CREATE TABLE KORVA_T.NOME (ID NUMBER(3), NOME VARCHAR2(10))
/
INSERT INTO KORVA_T.NOME VALUES (1, 'b')
/
INSERT INTO KORVA_T.NOME VALUES (2, 'A')
/
INSERT INTO KORVA_T.NOME VALUES (3, 'á')
/
INSERT INTO KORVA_T.NOME VALUES (4, 'B')
/
INSERT INTO KORVA_T.NOME VALUES (5, 'a')
/
INSERT INTO KORVA_T.NOME VALUES (10, 'Z')
)";

class TextOrder : public TranslatorSemantics {};

TEST_P(TextOrder, IsByBytesUnderAnyDatabaseCollation)
{
    const auto &[c, backend] = GetParam();
    TranslatorDb db(backend, "en-US");
    db.script(kNames);
    if (backend == Backend::Postgres) {
        // The database's own order is not the bytes' one.
        db.native("DO $$ BEGIN IF (SELECT string_agg(x, '' ORDER BY x) FROM (VALUES ('B'), "
                  "('a'), ('A')) AS v (x)) <> 'aAB' THEN RAISE 'not an en-US order'; END IF; "
                  "END $$");
    }
    EXPECT_EQ(db.run(c.sql), c.expected) << c.sql;
}

const Case kTextOrderCases[] = {
    {"NamedColumn", "SELECT NOME FROM KORVA_T.NOME ORDER BY NOME", "A;B;Z;a;b;á"},
    {"Position", "SELECT ID, NOME FROM KORVA_T.NOME ORDER BY 2", "2|A;4|B;10|Z;5|a;1|b;3|á"},
    {"Alias", "SELECT NOME N FROM KORVA_T.NOME ORDER BY N DESC", "á;b;a;Z;B;A"},
    // An alias names its item, also when a text column of FROM has its name.
    {"AliasOfANumberNamedAsATextColumn", "SELECT ID NOME FROM KORVA_T.NOME ORDER BY NOME DESC",
     "10;5;4;3;2;1"},
    {"PositionOfANumber", "SELECT ID, NOME FROM KORVA_T.NOME ORDER BY 1 DESC",
     "10|Z;5|a;4|B;3|á;2|A;1|b"},
    {"PositionWithDistinct", "SELECT DISTINCT NOME FROM KORVA_T.NOME ORDER BY 1", "A;B;Z;a;b;á"},
    {"PositionOfAGroupKey", "SELECT NOME, COUNT(*) FROM KORVA_T.NOME GROUP BY NOME ORDER BY 1",
     "A|1;B|1;Z|1;a|1;b|1;á|1"},
    {"PositionOfAnExpression", "SELECT NOME || 'x' FROM KORVA_T.NOME WHERE ID < 5 ORDER BY 1",
     "Ax;Bx;bx;áx"},
    {"UnionByPosition",
     "SELECT NOME FROM KORVA_T.NOME WHERE ID < 4 UNION SELECT NOME FROM KORVA_T.NOME WHERE ID >= 4 ORDER BY 1",
     "A;B;Z;a;b;á"},
    {"UnionAllByName",
     "SELECT NOME FROM KORVA_T.NOME WHERE ID < 4 UNION ALL SELECT NOME FROM KORVA_T.NOME WHERE ID >= 4 ORDER BY NOME DESC",
     "á;b;a;Z;B;A"},
    {"UnionAllByTheFirstMembersAlias",
     "SELECT NOME X FROM KORVA_T.NOME WHERE ID < 4 UNION ALL SELECT NOME FROM KORVA_T.NOME WHERE ID >= 4 ORDER BY X",
     "A;B;Z;a;b;á"},
    {"Minus",
     "SELECT NOME FROM KORVA_T.NOME MINUS SELECT NOME FROM KORVA_T.NOME WHERE ID = 10 ORDER BY 1",
     "A;B;a;b;á"},
    {"IntersectByTextThenNumber",
     "SELECT ID, NOME FROM KORVA_T.NOME INTERSECT SELECT ID, NOME FROM KORVA_T.NOME WHERE ID > 1 ORDER BY 2, 1",
     "2|A;4|B;10|Z;5|a;3|á"},
    {"NestedCompound",
     "(SELECT NOME FROM KORVA_T.NOME WHERE ID < 3 UNION SELECT NOME FROM KORVA_T.NOME WHERE ID = 3) UNION ALL SELECT NOME FROM KORVA_T.NOME WHERE ID > 3 ORDER BY 1",
     "A;B;Z;a;b;á"},
    {"QueryInBrackets", "(SELECT NOME FROM KORVA_T.NOME WHERE ID <> 10) ORDER BY 1", "A;B;a;b;á"},
};
INSTANTIATE_TEST_SUITE_P(OrderBy, TextOrder, onBothBackends(kTextOrderCases), caseName);

// Text the printer knows is text is compared by its bytes too.
const Case kTextComparisonCases[] = {
    {"MinAndMax", "SELECT MIN(NOME || ''), MAX(NOME || '') FROM KORVA_T.NOME", "A|á"},
    {"MinAndMaxOverAWindow",
     "SELECT DISTINCT MIN(NOME || '') OVER (), MAX(NOME || '') OVER () FROM KORVA_T.NOME", "A|á"},
    {"GreatestAndLeast", "SELECT GREATEST('a', 'B'), LEAST('a', 'B', 'á') FROM DUAL", "a|B"},
    {"ColumnAgainstText", "SELECT COUNT(*) FROM KORVA_T.NOME WHERE NOME > 'a'", "2"},
    {"ColumnBetweenTexts", "SELECT COUNT(*) FROM KORVA_T.NOME WHERE NOME BETWEEN 'B' AND 'a'", "3"},
};
INSTANTIATE_TEST_SUITE_P(Comparisons, TextOrder, onBothBackends(kTextComparisonCases), caseName);

}  // namespace
}  // namespace korva::oracle::testing

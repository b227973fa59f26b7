// Two text literals are two CHAR values to Oracle, and CHAR values compare
// with blank-padded semantics ("Blank-Padded and Nonpadded Comparison
// Semantics" in the SQL Language Reference): the shorter is padded with
// blanks first, so 'a' = 'a  ' holds, and 'a' > 'a<tab>' because a blank
// sorts after a tab. A VARCHAR2 column against a literal compares
// nonpadded.
#include "semantics_cases.h"

namespace korva::oracle::testing {
namespace {

const Case kBlankPaddingCases[] = {
    {"LiteralsCompareBlankPadded",
     "SELECT CASE WHEN 'a' = 'a  ' THEN 'y' ELSE 'n' END, CASE WHEN 'a ' <> 'a' THEN 'y' ELSE 'n' END, "
     "CASE WHEN 'a' > 'a\t' THEN 'y' ELSE 'n' END, CASE WHEN 'ab' < 'a ' THEN 'y' ELSE 'n' END FROM DUAL",
     "y|n|y|n"},
    {"InBetweenAndSimpleCase",
     "SELECT CASE WHEN 'b' IN ('a', 'b  ') THEN 'y' ELSE 'n' END, CASE WHEN 'b ' BETWEEN 'b' AND 'b' THEN 'y' ELSE 'n' END, "
     "CASE 'x ' WHEN 'x' THEN 'y' ELSE 'n' END FROM DUAL",
     "y|y|y"},
    {"ColumnAgainstLiteralIsNonpadded",
     "SELECT COUNT(*) FROM KORVA_T.PESSOA WHERE NOME = 'Ana ' OR 'Ana ' = NOME OR NOME IN ('Ana  ')",
     "0"},
};
INSTANTIATE_TEST_SUITE_P(BlankPadding, TranslatorSemantics, onBothBackends(kBlankPaddingCases),
                         caseName);

}  // namespace
}  // namespace korva::oracle::testing

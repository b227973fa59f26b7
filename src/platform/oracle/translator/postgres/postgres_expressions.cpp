/*
 * Prints Oracle expressions as PostgreSQL SQL by appending to the printer's out_ buffer, recording
 * each bind name in binds_ in the order its placeholder is printed. printExpr dispatches on the
 * expression kind. Operators, calls and CASE go to helpers that ask typeOf for operand types and
 * convert operands through printConverted. Oracle behaviour that PostgreSQL lacks is spelled out
 * inline or through korva_ora functions: '' as NULL, NULL-propagating GREATEST and LEAST, date
 * arithmetic, and arithmetic whose types are known only at run time. Hierarchical-query state in
 * hier_ and scopes_ decides how columns, LEVEL and PRIOR are qualified, and any unsupported
 * construct fails through failAt with its position and name.
 */
#include "platform/oracle/translator/internal/analytic_functions.h"
#include "platform/oracle/translator/internal/extract_fields.h"
#include "platform/oracle/translator/internal/grouping_sets.h"
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include "platform/oracle/translator/internal/builtin_functions.h"
#include "platform/oracle/translator/internal/nls_parameters.h"

#include <algorithm>
#include <array>
#include <string>

namespace korva::oracle::printing {
namespace {

// The PostgreSQL function of each function of builtin_functions.h that
// prints as one call of its arguments, converted as the table there says.
constexpr std::pair<const char *, const char *> kPostgresFunctions[] = {
    {"ABS", "abs"},
    {"ACOS", "korva_ora.acos"},
    {"ASIN", "korva_ora.asin"},
    {"ATAN", "korva_ora.atan"},
    {"ATAN2", "korva_ora.atan2"},
    {"BITAND", "korva_ora.bitand"},
    {"CEIL", "ceil"},
    {"COS", "korva_ora.cos"},
    {"COSH", "korva_ora.cosh"},
    {"EXP", "korva_ora.exp"},
    {"FLOOR", "floor"},
    {"LN", "korva_ora.ln"},
    {"LOG", "korva_ora.log"},
    {"MOD", "korva_ora.mod"},
    {"POWER", "korva_ora.power"},
    {"REMAINDER", "korva_ora.remainder"},
    {"SIGN", "sign"},
    {"SIN", "korva_ora.sin"},
    {"SINH", "korva_ora.sinh"},
    {"SQRT", "korva_ora.sqrt"},
    {"TAN", "korva_ora.tan"},
    {"TANH", "korva_ora.tanh"},
    {"ASCII", "korva_ora.ascii"},
    {"CHR", "korva_ora.chr"},
    {"INITCAP", "korva_ora.initcap"},
    {"INSTR", "korva_ora.instr"},
    {"LENGTH", "korva_ora.length"},
    {"LOWER", "lower"},
    {"LPAD", "korva_ora.lpad"},
    {"LTRIM", "korva_ora.ltrim"},
    {"REPLACE", "korva_ora.replace"},
    {"RPAD", "korva_ora.rpad"},
    {"RTRIM", "korva_ora.rtrim"},
    {"SUBSTR", "korva_ora.substr"},
    {"TRANSLATE", "korva_ora.translate"},
    {"TRIM", "korva_ora.trim"},
    {"UPPER", "upper"},
    {"REGEXP_COUNT", "korva_ora.regexp_count"},
    {"REGEXP_INSTR", "korva_ora.regexp_instr"},
    {"REGEXP_LIKE", "korva_ora.regexp_like"},
    {"REGEXP_REPLACE", "korva_ora.regexp_replace"},
    {"REGEXP_SUBSTR", "korva_ora.regexp_substr"},
    {"ADD_MONTHS", "korva_ora.add_months"},
    {"LAST_DAY", "korva_ora.last_day"},
    {"MONTHS_BETWEEN", "korva_ora.months_between"},
    {"TO_CHAR", "korva_ora.to_char"},
    {"TO_DATE", "korva_ora.to_date"},
    {"TO_NUMBER", "korva_ora.to_number"},
};

// Linear search of kPostgresFunctions; an unlisted name gives nullptr, and printFunction then
// tries its other branches or fails.
const char *postgresFunction(const std::string &name)
{
    for (const auto &[oracle, pg] : kPostgresFunctions)
        if (name == oracle)
            return pg;
    return nullptr;
}

}  // namespace

void PostgresPrinter::printExpr(const Expr &e)
{
    // Checked on entry to every expression, so once the output passes kMaxTranslatedSize the next
    // expression printed fails. Only column-like expressions carry a name for the error.
    if (out_.size() > kMaxTranslatedSize)
        failAt(e.line, e.column, e.parts.empty() ? std::string() : dotted(e.parts),
               "Statement too large once translated");
    switch (e.kind) {
    case ExprKind::Column:
        printColumn(e);
        return;
    case ExprKind::String:
        // '' is NULL in Oracle.
        out_ +=
            e.text.empty() ? std::string("CAST(NULL AS text)") : stringLiteral(e.text) + "::text";
        return;
    case ExprKind::Number:
        // The ::numeric keeps literal arithmetic decimal, e.g. 1/2 prints as (1::numeric /
        // 2::numeric) and gives 0.5 rather than an integer 0.
        out_ += e.text + "::numeric";
        return;
    case ExprKind::Null:
        out_ += "NULL";
        return;
    case ExprKind::Bind:
        // The placeholder's cast type comes from the bind's declared type (text when undeclared).
        // binds_ must stay in step with the placeholders, which holds because printing runs left
        // to right.
        out_ += std::string("CAST(? AS ") + castName(bindType(e)) + ")";
        binds_.push_back(e.text);
        return;
    case ExprKind::Unary:
        printUnary(e);
        return;
    case ExprKind::Binary:
        printBinary(e);
        return;
    case ExprKind::Call:
        printCall(e);
        return;
    case ExprKind::Case:
        printCase(e);
        return;
    case ExprKind::Subquery:
        // PostgreSQL fails a second row of a scalar subquery itself
        // (SQLSTATE 21000, ORA-01427 to the user).
        out_ += "(";
        printQuery(*e.query);
        out_ += ")";
        return;
    case ExprKind::Exists:
        out_ += e.negated ? "(NOT EXISTS (" : "(EXISTS (";
        printQuery(*e.query);
        out_ += "))";
        return;
    case ExprKind::InList:
        printInList(e);
        return;
    case ExprKind::InQuery:
        out_ += "(";
        // args[0] is the left operand; the subquery supplies the list.
        printExpr(*e.args[0]);
        out_ += e.negated ? " NOT IN (" : " IN (";
        printQuery(*e.query);
        out_ += "))";
        return;
    case ExprKind::Between:
        // BETWEEN becomes two comparisons so each side gets printComparison's conversions; args[0]
        // is printed twice, so its text and any bind names inside it appear twice.
        out_ += e.negated ? "(NOT (" : "((";
        printComparison(*e.args[0], ">=", *e.args[1]);
        out_ += " AND ";
        printComparison(*e.args[0], "<=", *e.args[2]);
        out_ += "))";
        return;
    case ExprKind::Like:
        out_ += e.negated ? "(NOT (" : "((";
        // Both the value and the pattern are converted to text, so a number can be matched against
        // a pattern.
        printConverted(*e.args[0], KnownType::Text);
        out_ += " LIKE ";
        printConverted(*e.args[1], KnownType::Text);
        if (e.args.size() > 2) {
            out_ += " ESCAPE ";
            printConverted(*e.args[2], KnownType::Text);
        } else {
            out_ += " ESCAPE ''";  // Oracle has no default escape character
        }
        out_ += "))";
        return;
    case ExprKind::IsNull:
        out_ += "(";
        printExpr(*e.args[0]);
        out_ += e.negated ? " IS NOT NULL)" : " IS NULL)";
        return;
    case ExprKind::Datetime:
        out_ += "CAST(" + stringLiteral(e.text) + " AS timestamp(0))";
        return;
    case ExprKind::Cast:
        // Only the type family is applied; a precision or length in the target is not printed.
        // NUMBER(10,2) matches the NUMBER prefix and VARCHAR2(20) the VARCHAR2 prefix; any other
        // target fails.
        if (e.typeName.rfind("NUMBER", 0) == 0 || e.typeName == "INTEGER")
            printConverted(*e.args[0], KnownType::Number);
        else if (e.typeName.rfind("VARCHAR2", 0) == 0 || e.typeName.rfind("CHAR", 0) == 0)
            printConverted(*e.args[0], KnownType::Text);
        else
            failAt(e.line, e.column, e.typeName, "Unsupported CAST target");
        return;
    }
}

void PostgresPrinter::printCase(const Expr &e)
{
    // Only a Number against a Text fails, with Oracle's ORA-00932 wording. Unknown, Null and Date
    // pass and are left to conversion.
    const auto sameFamily = [&](const Expr &a, const Expr &b) {
        const KnownType ta = typeOf(a), tb = typeOf(b);
        if ((ta == KnownType::Number && tb == KnownType::Text)
            || (ta == KnownType::Text && tb == KnownType::Number))
            failAt(b.line, b.column, "CASE",
                   ta == KnownType::Number
                       ? "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"
                       : "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
    };
    // args holds (WHEN, THEN) pairs. Each THEN is checked against the first THEN, and in a simple
    // CASE the operand is checked against each WHEN; an unpaired last entry is skipped by i + 1 <
    // size.
    for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
        sameFamily(*e.args[1], *e.args[i + 1]);
        if (e.operand)
            sameFamily(*e.operand, *e.args[i]);
    }
    if (e.elseExpr && e.args.size() >= 2)
        sameFamily(*e.args[1], *e.elseExpr);
    // The first THEN of a concrete type, else the ELSE's type, fixes the result, and every branch
    // is converted to it so PostgreSQL sees one type.
    const KnownType result = typeOf(e);
    out_ += "CASE";
    for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
        out_ += " WHEN ";
        // A simple CASE is printed in searched form, so the operand is printed again for each
        // WHEN.
        if (e.operand)
            printComparison(*e.operand, "=", *e.args[i]);
        else
            printCondition(*e.args[i]);
        out_ += " THEN ";
        printConverted(*e.args[i + 1], result);
    }
    if (e.elseExpr) {
        out_ += " ELSE ";
        printConverted(*e.elseExpr, result);
    }
    out_ += " END";
}

// args[0] is the left side and args[1..] the list, so x IN (1, 2) prints as ((x = 1 OR x = 2))
// with the left side repeated; each = goes through printComparison's conversions.
void PostgresPrinter::printInList(const Expr &e)
{
    out_ += e.negated ? "(NOT (" : "((";
    for (std::size_t i = 1; i < e.args.size(); ++i) {
        if (i > 1)
            out_ += " OR ";
        printComparison(*e.args[0], "=", *e.args[i]);
    }
    out_ += "))";
}

void PostgresPrinter::printArgs(const std::vector<ExprPtr> &args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printExpr(*args[i]);
    }
}

void PostgresPrinter::printUnary(const Expr &e)
{
    const Expr &arg = *e.args[0];
    // NOT and the AND/OR operands go through printCondition rather than printExpr.
    if (e.op == "NOT") {
        out_ += "(NOT ";
        printCondition(arg);
        out_ += ")";
    } else if (e.op == "+") {
        printExpr(arg);
    } else if (e.op == "-") {
        out_ += "(-";
        // Unary minus forces a numeric operand; unary plus prints the operand unchanged.
        printConverted(arg, KnownType::Number);
        out_ += ")";
    } else if (e.op == "CONNECT_BY_ROOT") {
        printRoot(e);
    } else {  // PRIOR
        // inPrior is still true inside a PRIOR's operand, which rejects PRIOR PRIOR x.
        if (!hier_.active || hier_.inPrior || !hier_.priorAllowed)
            failAt(e.line, e.column, "PRIOR", "PRIOR is allowed only in CONNECT BY");
        // While inPrior is set, printColumn qualifies columns with hier_.prior instead of
        // hier_.child.
        hier_.inPrior = true;
        printExpr(arg);
        hier_.inPrior = false;
    }
}

void PostgresPrinter::printBinary(const Expr &e)
{
    const Expr &a = *e.args[0], &b = *e.args[1];
    if (e.op == "AND" || e.op == "OR") {
        out_ += "(";
        printCondition(a);
        out_ += " " + e.op + " ";
        printCondition(b);
        out_ += ")";
        return;
    }
    if (e.op == "||") {
        // Oracle reads NULL as '' and gives NULL for an empty result, which
        // a chain with a text literal other than '' never is. A chain
        // a || b || c is one concat.
        std::vector<const Expr *> operands;
        // concatOperands flattens the chain, so a || b || c becomes one concat with three
        // arguments.
        concatOperands(e, operands);
        const bool nonEmpty = neverEmpty(e);
        // concat skips NULL arguments, matching Oracle's NULL-as-''. NULLIF turns an empty result
        // back into NULL, e.g. NULL || NULL prints NULLIF(concat(NULL, NULL), '') and gives NULL.
        out_ += nonEmpty ? "concat(" : "NULLIF(concat(";
        for (std::size_t i = 0; i < operands.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printConverted(*operands[i], KnownType::Text);
        }
        out_ += nonEmpty ? ")" : "), '')";
        return;
    }
    if (e.op == "+" || e.op == "-" || e.op == "*" || e.op == "/") {
        printArithmetic(e);
        return;
    }
    printComparison(a, e.op, b);
}

void PostgresPrinter::printArithmetic(const Expr &e)
{
    const Expr &a = *e.args[0], &b = *e.args[1];
    const KnownType ta = typeOf(a), tb = typeOf(b);
    // DATE - DATE is a day count, computed by korva_ora.days_between.
    if (e.op == "-" && ta == KnownType::Date && tb == KnownType::Date) {
        out_ += "korva_ora.days_between(";
        printExpr(a);
        out_ += ", ";
        printExpr(b);
        out_ += ")";
        return;
    }
    // DATE plus or minus a number, or a number plus DATE, goes through add_days with the date
    // printed first. Minus negates the day count, so d - 3 prints korva_ora.add_days(d,
    // -3::numeric); number - DATE fails as Oracle does.
    if ((e.op == "+" || e.op == "-") && (ta == KnownType::Date || tb == KnownType::Date)) {
        const bool dateFirst = ta == KnownType::Date;
        if (!dateFirst && e.op == "-")
            failAt(e.line, e.column, "-",
                   "ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
        out_ += "korva_ora.add_days(";
        printExpr(dateFirst ? a : b);
        out_ += ", ";
        if (e.op == "-")
            out_ += "-";
        printConverted(dateFirst ? b : a, KnownType::Number);
        out_ += ")";
        return;
    }
    // Only when neither side has a concrete type and neither is a NULL literal; if one side is
    // known, both are converted to numeric and a plain operator is printed.
    if (!isConcrete(ta) && ta != KnownType::Null && !isConcrete(tb) && tb != KnownType::Null) {
        // Both known only when the statement runs.
        static const std::array<std::pair<const char *, const char *>, 4> named = {{
            {"+", "korva_ora.add("},
            {"-", "korva_ora.sub("},
            {"*", "korva_ora.mul("},
            {"/", "korva_ora.div("},
        }};
        for (const auto &[op, fn] : named)
            if (e.op == op)
                out_ += fn;
        printExpr(a);
        out_ += ", ";
        printExpr(b);
        out_ += ")";
        return;
    }
    out_ += "(";
    printConverted(a, KnownType::Number);
    out_ += " " + e.op + " ";
    printConverted(b, KnownType::Number);
    out_ += ")";
}

void PostgresPrinter::printColumn(const Expr &e)
{
    const std::vector<Name> &p = e.parts;
    // Single unquoted names are tried as pseudo-columns first; a quoted "SYSDATE" or "ROWNUM" is
    // an ordinary column.
    if (p.size() == 1) {
        const Name &n = p[0];
        if (!n.quoted) {
            if (n.text == "SYSDATE" || n.text == "CURRENT_DATE") {
                // timestamp(0) keeps whole seconds, like Oracle's DATE; SYSTIMESTAMP keeps
                // fractional seconds.
                out_ += "LOCALTIMESTAMP(0)";
                return;
            }
            if (n.text == "SYSTIMESTAMP") {
                out_ += "LOCALTIMESTAMP";
                return;
            }
            if (n.text == "USER") {
                out_ += "korva_ora.session_user()";
                return;
            }
            if (n.text == "ROWNUM") {
                // rownumItems_ is set only where the printer accepts ROWNUM; the number comes from
                // ROW_NUMBER() over the query's rows, cast to numeric.
                if (!rownumItems_)
                    failAt(e.line, e.column, "ROWNUM",
                           "ROWNUM is supported in the select list and as a WHERE limit");
                out_ += "(ROW_NUMBER() OVER ())::numeric";
                return;
            }
            if (n.text == "LEVEL") {
                // The innermost scope's levelRef is empty outside a hierarchical query.
                if (scopes_.empty() || scopes_.back().levelRef.empty())
                    failAt(e.line, e.column, "LEVEL", "LEVEL outside a hierarchical query");
                out_ += scopes_.back().levelRef;
                return;
            }
            if (n.text == "ROWID") {
                // The row's position (ctid) stands for Oracle's row address.
                const Scope *scope = scopes_.empty() ? nullptr : &scopes_.back();
                // Needs exactly one source in the innermost scope, and that source must be a
                // table.
                if (!scope || scope->sources.size() != 1 || scope->sources[0].table.empty())
                    failAt(e.line, e.column, "ROWID", "ROWID needs a table qualifier here");
                out_ += "(" + quote(scope->sources[0].visible) + ".ctid)::text";
                return;
            }
            if (n.text == "CONNECT_BY_ISLEAF") {
                printIsLeaf(e);
                return;
            }
        }
        // Inside a hierarchical query, an unqualified column is bound to the child or, under
        // PRIOR, the prior row's alias.
        if (hier_.active)
            out_ += quote(hier_.inPrior ? hier_.prior : hier_.child) + ".";
        out_ += quote(n.text);
        return;
    }
    // Two parts are table.column, looked up by visible name; three are schema.table.column. Any
    // other count finds no source.
    const Source *src = p.size() == 2   ? findSource(p[0].text)
                        : p.size() == 3 ? findTable(p[0], p[1])
                                        : nullptr;
    if (!src) {
        // A column marked with Oracle's outer-join (+) must name a known table.
        if (e.outerJoin)
            failAt(e.line, e.column, dotted(p), "Unknown table");
        printRoutine(e);  // a package function called without parentheses
        return;
    }
    std::string qualifier = src->visible;
    // References through the hierarchical query's own alias are redirected like unqualified
    // columns.
    if (hier_.active && qualifier == hier_.alias)
        qualifier = hier_.inPrior ? hier_.prior : hier_.child;
    const Name &col = p.back();
    if (!col.quoted && col.text == "ROWID")
        out_ += "(" + quote(qualifier) + ".ctid)::text";
    else
        out_ += quote(qualifier) + "." + quote(col.text);
}

void PostgresPrinter::printRoutine(const Expr &e)
{
    // A window clause makes no sense on a package routine, so OVER fails here.
    if (e.over)
        failAt(e.line, e.column, dotted(e.parts), "OVER is allowed only with aggregate functions");
    // Each character must be an ASCII letter, digit, '_' or '$', so nothing else can reach the
    // printed identifier.
    for (const Name &n : e.parts)
        for (char c : n.text) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                            || (c >= '0' && c <= '9') || c == '_' || c == '$';
            if (!ok)
                failAt(e.line, e.column, dotted(e.parts), "Unsupported routine name");
        }
    // A one-part name that reached here is not a known built-in, so it fails.
    if (e.parts.size() < 2)
        failAt(e.line, e.column, dotted(e.parts), "Unknown function");
    out_ += postgresObjectName(e.parts) + "(";
    printArgs(e.args);
    out_ += ")";
}

void PostgresPrinter::printCall(const Expr &e)
{
    switch (checkCallShape(e)) {
    case CallShape::Routine:
        return printRoutine(e);
    case CallShape::Analytic:
        return printAnalytic(e);
    case CallShape::Listagg:
        return printListagg(e);
    case CallShape::Grouping:
        // checkGrouping validates the argument against the current SELECT; PostgreSQL's GROUPING
        // gives an integer, hence the numeric cast.
        checkGrouping(e, select_);
        out_ += "(GROUPING(";
        printExpr(*e.args[0]);
        out_ += "))::numeric";
        return;
    case CallShape::Function:
        return printFunction(e);
    }
}

void PostgresPrinter::printFunction(const Expr &e)
{
    using K = KnownType;
    const std::string &name = e.parts[0].text;
    // Aggregates are tested first, so an aggregate name never reaches the built-in table.
    if (contains(kAggregates, name))
        return printAggregate(e);
    if (name == "NVL" || name == "COALESCE") {
        // builtinCall is called only to validate the call; its result is unused because
        // printCoalesce prints the call itself.
        builtinCall(e);
        return printCoalesce(e);
    }
    const BuiltinFunction *builtin = builtinCall(e);
    if (name == "NVL2") {
        // The result type is the second argument's, and both branches are converted to it; the
        // first argument is only tested for NULL.
        const K result = typeOf(*e.args[1]);
        out_ += "CASE WHEN ";
        printExpr(*e.args[0]);
        out_ += " IS NOT NULL THEN ";
        printConverted(*e.args[1], result);
        out_ += " ELSE ";
        printConverted(*e.args[2], result);
        out_ += " END";
        return;
    }
    if (name == "DECODE")
        return printDecode(e);
    if (name == "SYS_CONNECT_BY_PATH")
        return printPath(e);
    // The field is carried in e.text; an EXTRACT without one falls through to the later branches.
    if (name == "EXTRACT" && !e.text.empty()) {
        // PostgreSQL's EXTRACT of a timestamp(0) is Oracle's: whole
        // seconds, numeric.
        checkExtract(e, typeOf(*e.args[0]));
        out_ += "EXTRACT(" + e.text + " FROM ";
        printConverted(*e.args[0], K::Date);
        out_ += ")";
        return;
    }
    if (name == "ROUND" || name == "TRUNC")
        return printRoundOrTrunc(e);
    // Only functions that builtinCall recognised and that appear in kPostgresFunctions print as a
    // single call.
    if (const char *pg = builtin ? postgresFunction(name) : nullptr)
        return printBuiltin(e, *builtin, pg);
    if (name == "GREATEST" || name == "LEAST")
        return printGreatestOrLeast(e);
    if (name == "NULLIF") {
        out_ += "NULLIF(";
        printExpr(*e.args[0]);
        out_ += ", ";
        // The second argument is converted to the first's type so PostgreSQL compares like with
        // like.
        printConverted(*e.args[1], typeOf(*e.args[0]));
        out_ += ")";
        return;
    }
    failAt(e.line, e.column, name, "Unknown function");
}

void PostgresPrinter::printAggregate(const Expr &e)
{
    const std::string &name = e.parts[0].text;
    // PostgreSQL's count is bigint, so COUNT(*) prints as (COUNT(*))::numeric to keep results
    // numeric.
    if (name == "COUNT")
        out_ += "(";
    out_ += name + "(";
    if (e.distinct)
        out_ += "DISTINCT ";
    if (e.star)
        out_ += "*";
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        // SUM and AVG force numeric arguments; other aggregates leave the argument's type alone.
        printConverted(*e.args[i],
                       name == "SUM" || name == "AVG" ? KnownType::Number : KnownType::Unknown);
        if ((name == "MIN" || name == "MAX") && typeOf(*e.args[i]) == KnownType::Text)
            out_ += " COLLATE \"C\"";  // Oracle's binary order, not the database's
    }
    out_ += ")";
    if (name == "COUNT")
        out_ += ")::numeric";
}

void PostgresPrinter::printRoundOrTrunc(const Expr &e)
{
    const bool round = e.parts[0].text == "ROUND";
    // A date rounds or truncates to a format, 'DD' (the day) when none is given.
    if (typeOf(*e.args[0]) == KnownType::Date) {
        out_ += round ? "korva_ora.round(" : "korva_ora.trunc(";
        printExpr(*e.args[0]);
        out_ += ", ";
        if (e.args.size() > 1)
            printConverted(*e.args[1], KnownType::Text);
        else
            out_ += "'DD'::text";
        out_ += ")";
        return;
    }
    out_ += round ? "round(" : "trunc(";
    printConverted(*e.args[0], KnownType::Number);
    out_ += ", ";
    if (e.args.size() > 1) {
        // PostgreSQL's round and trunc take an int scale, so the scale is truncated and cast:
        // ROUND(x, 1.7) prints round(x::numeric, trunc(1.7::numeric)::int) and rounds to 1 place.
        out_ += "trunc(";
        printConverted(*e.args[1], KnownType::Number);
        out_ += ")::int";
    } else {
        out_ += "0";
    }
    out_ += ")";
}

// A function of the built-ins' table under its PostgreSQL name `pg`.
void PostgresPrinter::printBuiltin(const Expr &e, const BuiltinFunction &builtin, const char *pg)
{
    // TO_CHAR, TO_NUMBER and TO_DATE pass only the numeric characters of
    // their NLS parameters.
    std::string chars;
    // Only a three-argument TO_ call carries NLS parameters. The third argument is not printed; at
    // most its numeric characters are appended as a text literal.
    const bool nls = e.args.size() == 3 && e.parts[0].text.rfind("TO_", 0) == 0;
    if (nls)
        chars = nlsNumericCharacters(e, typeOf(*e.args[0]));
    out_ += std::string(pg) + "(";
    for (std::size_t i = 0; i < (nls ? 2 : e.args.size()); ++i) {
        if (i > 0)
            out_ += ", ";
        // Each argument is converted to the type the built-in's table gives for its position.
        printConverted(*e.args[i], builtin.arguments[i]);
    }
    out_ += chars.empty() ? ")" : ", " + stringLiteral(chars) + "::text)";
}

// Oracle's answer is NULL when any argument is; PostgreSQL's skips NULLs.
void PostgresPrinter::printGreatestOrLeast(const Expr &e)
{
    out_ += "CASE WHEN ";
    // Every argument is printed twice, once in the NULL test and once in the call, so binds inside
    // them are recorded twice.
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += " OR ";
        out_ += "(";
        printExpr(*e.args[i]);
        out_ += ") IS NULL";
    }
    out_ += e.parts[0].text == "GREATEST" ? " THEN NULL ELSE greatest(" : " THEN NULL ELSE least(";
    const KnownType first = typeOf(*e.args[0]);
    // The first argument's type decides the conversion of all of them; a NULL first argument gives
    // Unknown, which forces none.
    const KnownType to = first == KnownType::Null ? KnownType::Unknown : first;
    for (std::size_t i = 0; i < e.args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printConverted(*e.args[i], to);
        if (to == KnownType::Text)
            out_ += " COLLATE \"C\"";
    }
    out_ += ") END";
}

}  // namespace korva::oracle::printing

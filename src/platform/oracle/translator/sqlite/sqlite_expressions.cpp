// Expressions: literals, binds, columns, operators, CASE, function and
// routine calls.
#include "platform/oracle/translator/internal/analytic_functions.h"
#include "platform/oracle/translator/internal/grouping_sets.h"
#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include "platform/oracle/translator/internal/builtin_functions.h"
#include "platform/oracle/translator/internal/nls_parameters.h"

#include <algorithm>
#include <array>

namespace korva::oracle::printing {

namespace {

// Functions whose SQLite meaning is Oracle's; every other function of
// builtin_functions.h, and SUM, has an ORA_ twin with Oracle's semantics.
constexpr std::array kNativeFunctions = {
    "COUNT", "MIN", "MAX", "AVG", "COALESCE", "NULLIF",
};

}  // namespace

// Appends the SQLite text for `e` to out_ by dispatching on its kind, recursing through printExpr
// for operands. Any placeholder it prints is recorded in binds_ in the same order.
void SqlitePrinter::printExpr(const Expr &e)
{
    // DECODE and CONNECT BY print an operand more than once, so nesting
    // them could make the translation grow exponentially with the text.
    if (out_.size() > kMaxTranslatedSize)
        failAt(e.line, e.column, e.parts.empty() ? std::string() : dotted(e.parts),
               "Statement too large once translated");
    // Inside a grouping-set branch that is substituting, printGroupingKey may print the whole node
    // itself (NULL, a GROUPING constant or an aggregate). When it does, nothing more is printed
    // here.
    if (branch_ && branch_->substituting && printGroupingKey(e))
        return;
    switch (e.kind) {
    case ExprKind::Column:
        printColumn(e);
        return;
    case ExprKind::String:
        out_ +=
            e.text.empty() ? std::string("NULL") : stringLiteral(e.text);  // '' is NULL in Oracle
        return;
    case ExprKind::Number:
        out_ += e.text;
        return;
    case ExprKind::Null:
        out_ += "NULL";
        return;
    case ExprKind::Bind:
        // Each bind prints one "?" and pushes its name, so binds_ must stay in the order of the
        // placeholders in out_.
        out_ += "?";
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
        printScalarSubquery(*e.query);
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
        printExpr(*e.args[0]);
        out_ += e.negated ? " NOT IN (" : " IN (";
        printQuery(*e.query);
        out_ += "))";
        return;
    case ExprKind::Between:
        printBetween(e);
        return;
    case ExprKind::Like:
        // The negated form wraps NOT around the ORA_LIKE call, which is why it needs two closing
        // parentheses.
        out_ += e.negated ? "(NOT ORA_LIKE(" : "ORA_LIKE(";
        printArgs(e.args);
        out_ += e.negated ? "))" : ")";
        return;
    case ExprKind::IsNull:
        out_ += "(";
        printExpr(*e.args[0]);
        out_ += e.negated ? " IS NOT NULL)" : " IS NULL)";
        return;
    case ExprKind::Datetime:
        out_ += stringLiteral(e.text);  // a date is its stored text
        return;
    case ExprKind::Cast:
        // The target is matched by prefix, so "NUMBER(10,2)" and "VARCHAR2(20)" pass. INTEGER must
        // match exactly. Any other target type fails.
        if (e.typeName.rfind("NUMBER", 0) == 0 || e.typeName == "INTEGER")
            out_ += "ORA_TO_NUMBER(";
        else if (e.typeName.rfind("VARCHAR2", 0) == 0 || e.typeName.rfind("CHAR", 0) == 0)
            out_ += "ORA_TO_CHAR(";
        else
            failAt(e.line, e.column, e.typeName, "Unsupported CAST target");
        printExpr(*e.args[0]);
        out_ += ")";
        return;
    }
}

// Oracle wants every result of a CASE, and a simple CASE's operand and
// its WHEN values, in one type family; else the statement fails with
// ORA-00932.
void SqlitePrinter::printCase(const Expr &e)
{
    // Only a number paired with text, in either order, fails. Every other pairing of known types
    // passes. The message names the first operand's type as expected and the second's as got.
    const auto sameFamily = [&](const Expr &a, const Expr &b) {
        const KnownType ta = typeOf(a), tb = typeOf(b);
        if ((ta == KnownType::Number && tb == KnownType::Text)
            || (ta == KnownType::Text && tb == KnownType::Number))
            failAt(b.line, b.column, "CASE",
                   ta == KnownType::Number
                       ? "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"
                       : "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
    };
    // args alternate WHEN value and THEN result. Each result is checked against the first result
    // args[1], and an operand against each WHEN value. For [w1, r1, w2, r2], i=0 checks r1 with r1
    // and i=2 checks r1 with r2.
    for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
        sameFamily(*e.args[1], *e.args[i + 1]);
        if (e.operand)
            sameFamily(*e.operand, *e.args[i]);
    }
    // ELSE is checked only when there is at least one WHEN pair, since args[1] must exist.
    if (e.elseExpr && e.args.size() >= 2)
        sameFamily(*e.args[1], *e.elseExpr);
    out_ += "CASE";
    // A text literal operand compares with each WHEN value as = does
    // (blank-padded against another literal).
    const bool literalOperand = e.operand && e.operand->kind == ExprKind::String;
    // A literal operand is not printed after CASE. Each WHEN instead becomes a searched
    // comparison, so the literal's text is repeated once per WHEN.
    if (e.operand && !literalOperand) {
        out_ += " ";
        printExpr(*e.operand);
    }
    for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
        out_ += " WHEN ";
        if (literalOperand)
            printComparison(*e.operand, "=", *e.args[i]);
        else
            printExpr(*e.args[i]);
        out_ += " THEN ";
        printExpr(*e.args[i + 1]);
    }
    if (e.elseExpr) {
        out_ += " ELSE ";
        printExpr(*e.elseExpr);
    }
    out_ += " END";
}

void SqlitePrinter::printArgs(const std::vector<ExprPtr> &args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0)
            out_ += ", ";
        printExpr(*args[i]);
    }
}

void SqlitePrinter::printUnary(const Expr &e)
{
    const Expr &arg = *e.args[0];
    if (e.op == "NOT") {
        out_ += "(NOT ";
        printExpr(arg);
        out_ += ")";
    } else if (e.op == "+") {
        printExpr(arg);
    } else if (e.op == "-") {
        // A numeric literal is negated inline, e.g. -5 prints as (-5). Any other operand goes
        // through ORA_NEG.
        if (arg.kind == ExprKind::Number) {
            out_ += "(-" + arg.text + ")";
        } else {
            out_ += "ORA_NEG(";
            printExpr(arg);
            out_ += ")";
        }
    } else if (e.op == "CONNECT_BY_ROOT") {
        printRoot(e);
    } else {  // PRIOR
        // PRIOR needs an active hierarchy that allows it and must not be nested in another PRIOR.
        // While inPrior is set, printColumn qualifies columns with the prior alias.
        if (!hier_.active || hier_.inPrior || !hier_.priorAllowed)
            failAt(e.line, e.column, "PRIOR", "PRIOR is allowed only in CONNECT BY");
        hier_.inPrior = true;
        printExpr(arg);
        hier_.inPrior = false;
    }
}

void SqlitePrinter::printBinary(const Expr &e)
{
    static const std::array<std::pair<const char *, const char *>, 5> arithmetic = {{
        {"+", "ORA_ADD("},
        {"-", "ORA_SUB("},
        {"*", "ORA_MUL("},
        {"/", "ORA_DIV("},
        {"||", "ORA_CONCAT("},
    }};
    // Concatenation of two operands known to be text goes to printTextConcat. Otherwise || falls
    // through to ORA_CONCAT below.
    if (e.op == "||" && isSurelyText(*e.args[0]) && isSurelyText(*e.args[1])) {
        printTextConcat(e);
        return;
    }
    for (const auto &[op, fn] : arithmetic) {
        if (e.op == op) {
            out_ += fn;
            printExpr(*e.args[0]);
            out_ += ", ";
            printExpr(*e.args[1]);
            out_ += ")";
            return;
        }
    }
    // AND and OR stay native and are parenthesised, so the printed grouping matches the tree
    // whatever the operators around them.
    if (e.op == "AND" || e.op == "OR") {
        out_ += "(";
        printExpr(*e.args[0]);
        out_ += " " + e.op + " ";
        printExpr(*e.args[1]);
        out_ += ")";
        return;
    }
    // Every operator left over here is handled as a comparison.
    printComparison(*e.args[0], e.op, *e.args[1]);
}

void SqlitePrinter::printColumn(const Expr &e)
{
    const std::vector<Name> &p = e.parts;
    if (p.size() == 1) {
        const Name &n = p[0];
        // Only unquoted names are pseudo-columns. A quoted "USER" or "LEVEL" prints as an ordinary
        // column.
        if (!n.quoted) {
            if (n.text == "USER") {
                out_ += "ORA_USER()";
                return;
            }
            if (n.text == "SYSDATE" || n.text == "SYSTIMESTAMP" || n.text == "CURRENT_DATE") {
                out_ += "ORA_SYSDATE()";
                return;
            }
            if (n.text == "ROWNUM") {
                // rownumItems_ is set only while printing one item of a select that neither groups
                // nor walks a hierarchy.
                if (!rownumItems_)
                    failAt(e.line, e.column, "ROWNUM",
                           "ROWNUM is supported in the select list and as a WHERE limit");
                out_ += "ROW_NUMBER() OVER ()";
                return;
            }
            if (n.text == "LEVEL") {
                // LEVEL prints whatever reference the innermost scope's hierarchical FROM recorded
                // in levelRef.
                if (scopes_.empty() || scopes_.back().levelRef.empty())
                    failAt(e.line, e.column, "LEVEL", "LEVEL outside a hierarchical query");
                out_ += scopes_.back().levelRef;
                return;
            }
            if (n.text == "ROWID") {
                const Scope *scope = scopes_.empty() ? nullptr : &scopes_.back();
                // A bare ROWID needs the innermost scope to hold exactly one source, and that
                // source must be a table.
                if (!scope || scope->sources.size() != 1 || scope->sources[0].table.empty())
                    failAt(e.line, e.column, "ROWID", "ROWID needs a table qualifier here");
                out_ += quote(scope->sources[0].visible) + ".rowid";
                return;
            }
        }
        if (!n.quoted && n.text == "CONNECT_BY_ISLEAF") {
            printIsLeaf(e);
            return;
        }
        // In a hierarchical walk, an unqualified column is qualified with the child alias, or the
        // prior alias under PRIOR.
        if (hier_.active)
            out_ += quote(hier_.inPrior ? hier_.prior : hier_.child) + ".";
        out_ += quote(n.text);
        return;
    }
    const Source *src = nullptr;
    // Two parts name a source by alias or table name; three parts name schema and table.
    if (p.size() == 2)
        src = findSource(p[0].text);
    else if (p.size() == 3)
        src = findTable(p[0], p[1]);
    // An unresolved qualifier is taken as a routine call without arguments, unless the column
    // carries a (+) mark.
    if (!src) {
        if (e.outerJoin)
            failAt(e.line, e.column, dotted(p), "Unknown table");
        printRoutine(e);  // a package function called without parentheses
        return;
    }
    std::string qualifier = src->visible;
    // References through the hierarchical table's alias are redirected the same way as unqualified
    // columns.
    if (hier_.active && qualifier == hier_.alias)
        qualifier = hier_.inPrior ? hier_.prior : hier_.child;
    const Name &col = p.back();
    if (!col.quoted && col.text == "ROWID")
        out_ += quote(qualifier) + ".rowid";
    else
        out_ += quote(qualifier) + "." + quote(col.text);
}

void SqlitePrinter::printRoutine(const Expr &e)
{
    if (e.over)
        failAt(e.line, e.column, dotted(e.parts), "OVER is allowed only with aggregate functions");
    out_ += routineName(e.parts, e.line, e.column) + "(";
    printArgs(e.args);
    out_ += ")";
}

// The name is printed unquoted, so only ASCII letters, digits, '_' and '$' are accepted; any other
// character fails.
std::string SqlitePrinter::routineName(const std::vector<Name> &parts, int line, int column)
{
    const std::string name = objectName(parts);
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                        || c == '_' || c == '$';
        if (!ok)
            failAt(line, column, dotted(parts), "Unsupported routine name");
    }
    return name;
}

void SqlitePrinter::printCall(const Expr &e)
{
    switch (checkCallShape(e)) {
    case CallShape::Routine:
        return printRoutine(e);
    case CallShape::Analytic:
        return printAnalytic(e);
    case CallShape::Listagg:
        return printListagg(e);
    case CallShape::Grouping:
        // Outside a branch of grouping sets every key is grouped.
        checkGrouping(e, select_);
        out_ += "0";
        return;
    case CallShape::Function:
        return printFunction(e);
    }
}

void SqlitePrinter::printFunction(const Expr &e)
{
    const std::string &name = e.parts[0].text;
    if (name == "NVL" || name == "COALESCE") {
        // builtinCall runs for its checks on the call. Its result is unused, because printCoalesce
        // prints both NVL and COALESCE.
        builtinCall(e);
        printCoalesce(e);
        return;
    }
    if (name == "DECODE") {
        printDecode(e);
        return;
    }
    if (name == "SYS_CONNECT_BY_PATH") {
        printPath(e);
        return;
    }
    if (name == "EXTRACT" && !e.text.empty()) {
        printExtract(e);
        return;
    }
    const BuiltinFunction *builtin = builtinCall(e);
    // For a three-argument TO_ builtin, the NLS argument itself is not printed. Only the numeric
    // characters extracted from it are passed, as a literal third argument, or dropped when empty.
    if (builtin && e.args.size() == 3 && name.rfind("TO_", 0) == 0) {
        // The NLS parameters: the numeric characters go to the function.
        const std::string chars = nlsNumericCharacters(e, typeOf(*e.args[0]));
        out_ += "ORA_" + name + "(";
        printExpr(*e.args[0]);
        out_ += ", ";
        printExpr(*e.args[1]);
        out_ += chars.empty() ? ")" : ", " + stringLiteral(chars) + ")";
        return;
    }
    // Native functions keep their name. Builtins and SUM print as ORA_ plus the name, and anything
    // else fails, e.g. COUNT(DISTINCT x) stays COUNT(DISTINCT x).
    if (contains(kNativeFunctions, name))
        out_ += name + "(";
    else if (builtin || name == "SUM")
        out_ += "ORA_" + name + "(";
    else
        failAt(e.line, e.column, name, "Unknown function");
    if (e.distinct)
        out_ += "DISTINCT ";
    if (e.star)
        out_ += "*";
    printArgs(e.args);
    out_ += ")";
}

}  // namespace korva::oracle::printing

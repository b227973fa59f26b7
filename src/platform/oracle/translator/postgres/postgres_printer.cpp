/*
 * Holds the PostgresPrinter's statement driver and type helpers, plus free functions for column
 * types and routine names. print dispatches on the statement kind and fills a Translation with one
 * entry per printed statement. After each statement, take() moves out_ and binds_ into that entry
 * and empties them, so the next statement starts with no text and no binds. typeOf refines
 * NameScopes::typeOf for binds, date arithmetic, CASE and functions whose result follows an
 * argument, and the expression printer relies on it to pick conversions. printForPostgres builds a
 * fresh printer for each statement.
 */
#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include <algorithm>
#include <string>

namespace korva::oracle::printing {

// Maps an Oracle column type to a PostgreSQL one, e.g. "VARCHAR2(10 CHAR)" has base VARCHAR2 and
// arguments "(10 CHAR)", cut to "(10)", giving "varchar(10)". Names must be upper case, and an
// unrecognised base gives an empty string for the caller to handle.
std::string postgresColumnType(const std::string &oracle)
{
    std::string t = oracle;
    const std::size_t open = t.find('(');
    std::string base = t.substr(0, open);
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    std::string args = open == std::string::npos ? std::string() : t.substr(open);
    // VARCHAR2(10 CHAR) / (10 BYTE): the length only.
    for (const char *unit : {" CHAR)", " BYTE)"}) {
        const std::size_t at = args.find(unit);
        if (at != std::string::npos)
            args = args.substr(0, at) + ")";
    }
    if (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL")
        return args == "(*)" ? "numeric" : "numeric" + args;
    if (base == "INTEGER" || base == "INT" || base == "SMALLINT")
        return "numeric(38)";
    if (base == "FLOAT" || base == "BINARY_DOUBLE" || base == "BINARY_FLOAT")
        return "numeric";
    if (base == "VARCHAR2" || base == "NVARCHAR2" || base == "VARCHAR")
        return "varchar" + args;
    // A CHAR without a length is one character long.
    if (base == "CHAR" || base == "NCHAR")
        return "char" + (args.empty() ? std::string("(1)") : args);
    if (base == "DATE")
        return "timestamp(0)";
    if (base.rfind("TIMESTAMP", 0) == 0)
        return "timestamp";
    if (base == "CLOB" || base == "NCLOB" || base == "LONG")
        return "text";
    if (base == "BLOB" || base == "RAW" || base == "LONG RAW")
        return "bytea";
    return std::string();
}

// Every type other than Number and Date, including Unknown and Null, is cast to text.
const char *PostgresPrinter::castName(KnownType t)
{
    switch (t) {
    case KnownType::Number:
        return "numeric";
    case KnownType::Date:
        return "timestamp(0)";
    default:
        return "text";
    }
}

std::string PostgresPrinter::columnList(const std::vector<std::string> &columns,
                                        const std::string &qualifier)
{
    std::string list;
    for (const std::string &c : columns)
        list += (list.empty() ? "" : ", ") + qualifier + quote(c);
    return list;
}

Translation PostgresPrinter::print(const Statement &s)
{
    Translation t;
    switch (s.kind) {
    case Statement::Kind::Query: {
        t.kind = StatementKind::Query;
        std::vector<std::string> columns;
        bool starred = false;
        // The column names are gathered before printing; they are reported only when the select
        // list has no star, whose columns this printer cannot name.
        queryColumns(*s.query, columns, starred);
        printQuery(*s.query);
        SqliteStatement st = take();
        st.returnsRows = true;
        if (!starred)
            st.columns = std::move(columns);
        t.statements.push_back(std::move(st));
        break;
    }
    case Statement::Kind::Insert:
    case Statement::Kind::Update:
    case Statement::Kind::Delete:
        t.kind = StatementKind::Dml;
        printDml(s);
        t.statements.push_back(take());
        break;
    case Statement::Kind::CreateTable:
    case Statement::Kind::CreateIndex:
    case Statement::Kind::DropTable:
        t.kind = StatementKind::Ddl;
        printDdl(s, t);
        break;
    case Statement::Kind::Block:
        t.kind = StatementKind::Block;
        // Each inner statement of a block becomes its own entry, with its own binds.
        for (const Statement &inner : s.block) {
            if (inner.kind == Statement::Kind::Call)
                printCallStatement(*inner.call);
            else
                printDml(inner);
            t.statements.push_back(take());
        }
        break;
    case Statement::Kind::Call:
        t.kind = StatementKind::Block;
        printCallStatement(*s.call);
        t.statements.push_back(take());
        break;
    case Statement::Kind::Null:
        // An empty block prints nothing and yields no statements.
        t.kind = StatementKind::Block;
        break;
    }
    return t;
}

SqliteStatement PostgresPrinter::take()
{
    SqliteStatement st;
    st.sql = std::move(out_);
    st.binds = std::move(binds_);
    // A moved-from string or vector is valid but unspecified, so the clear() calls guarantee empty
    // buffers for the next statement.
    out_.clear();
    binds_.clear();
    return st;
}

KnownType PostgresPrinter::bindType(const Expr &e) const
{
    const auto it = bindTypes_.find(e.text);
    // A bind with no declared type is treated as text.
    if (it == bindTypes_.end())
        return KnownType::Text;
    switch (it->second) {
    case BindType::Number:
        return KnownType::Number;
    case BindType::Date:
        return KnownType::Date;
    case BindType::Text:
        break;
    }
    return KnownType::Text;
}

// The type as far as the printer can tell; binds have the type they are
// bound with.
KnownType PostgresPrinter::typeOf(const Expr &e) const
{
    switch (e.kind) {
    case ExprKind::Bind:
        return bindType(e);
    case ExprKind::Column:
        if (e.parts.size() == 1 && !e.parts[0].quoted && e.parts[0].text == "CONNECT_BY_ISLEAF")
            return KnownType::Number;
        break;
    case ExprKind::Binary:
        if (e.op == "+" || e.op == "-") {
            const KnownType a = typeOf(*e.args[0]), b = typeOf(*e.args[1]);
            // DATE - DATE is a number of days; DATE plus or minus anything, or anything plus DATE,
            // is a date.
            if (a == KnownType::Date && b == KnownType::Date && e.op == "-")
                return KnownType::Number;
            if (a == KnownType::Date || (b == KnownType::Date && e.op == "+"))
                return KnownType::Date;
            if (a == KnownType::Number && b == KnownType::Number)
                return KnownType::Number;
            return KnownType::Unknown;
        }
        if (e.op == "*" || e.op == "/")
            return typeOf(*e.args[0]) == KnownType::Number
                           && typeOf(*e.args[1]) == KnownType::Number
                       ? KnownType::Number
                       : KnownType::Unknown;
        break;
    case ExprKind::Unary:
        if (e.op == "-" || e.op == "+")
            return typeOf(*e.args[0]) == KnownType::Number ? KnownType::Number : KnownType::Unknown;
        break;
    case ExprKind::Call:
        if (e.parts.size() == 1 && !e.parts[0].quoted) {
            const std::string &n = e.parts[0].text;
            // These functions take the first argument's type, DECODE its first result (args[2])
            // and NVL2 its second argument.
            if ((n == "NVL" || n == "COALESCE" || n == "GREATEST" || n == "LEAST" || n == "MIN"
                 || n == "MAX")
                && !e.args.empty())
                return typeOf(*e.args[0]);
            if (n == "DECODE" && e.args.size() >= 3)
                return typeOf(*e.args[2]);
            if (n == "NVL2" && e.args.size() == 3)
                return typeOf(*e.args[1]);
            if (n == "SYS_CONNECT_BY_PATH")
                return KnownType::Text;
            // ROUND and TRUNC give a date for a date and a number otherwise, whatever the
            // argument.
            if ((n == "ROUND" || n == "TRUNC") && !e.args.empty()) {
                const KnownType first = typeOf(*e.args[0]);
                if (first == KnownType::Date)
                    return KnownType::Date;
                return KnownType::Number;
            }
        }
        break;
    case ExprKind::Case:
        // Looks at the THEN results only (odd indexes) and returns the first concrete one. Failing
        // that, it returns the ELSE's type, or Null when there is no ELSE.
        for (std::size_t i = 1; i < e.args.size(); i += 2) {
            const KnownType t = typeOf(*e.args[i]);
            if (isConcrete(t))
                return t;
        }
        return e.elseExpr ? typeOf(*e.elseExpr) : KnownType::Null;
    default:
        break;
    }
    // Everything not decided above falls back to the name-scope rules.
    return NameScopes::typeOf(e);
}

}  // namespace korva::oracle::printing

namespace korva::oracle {

std::string postgresObjectName(const std::vector<ast::Name> &parts)
{
    // One or two parts print as quoted names joined with '.'. With more, the first part is the
    // schema and the rest are joined with "__" into one routine name, so S.P.F prints as
    // quote("S") + "." + quote("P__F").
    if (parts.size() <= 2) {
        std::string out;
        for (const ast::Name &p : parts)
            out += (out.empty() ? "" : ".") + printing::quote(p.text);
        return out;
    }
    std::string routine;
    for (std::size_t i = 1; i < parts.size(); ++i)
        routine += (routine.empty() ? "" : "__") + parts[i].text;
    return printing::quote(parts[0].text) + "." + printing::quote(routine);
}

Translation printForPostgres(const ast::Statement &statement, const Schema *schema,
                             const BindTypes &binds)
{
    return printing::PostgresPrinter(schema, binds).print(statement);
}

}  // namespace korva::oracle

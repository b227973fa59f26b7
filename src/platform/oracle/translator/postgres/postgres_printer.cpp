#include "platform/oracle/translator/postgres/internal/postgres_printer.h"

#include "platform/oracle/translator/postgres/postgres_schema.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace korva::oracle {
namespace {

using namespace ast;

constexpr std::array kAggregates = {"SUM", "COUNT", "MIN", "MAX", "AVG"};
constexpr std::array kRanking = {"ROW_NUMBER", "RANK", "DENSE_RANK"};
constexpr std::size_t kMaxTranslatedSize = 4 << 20;

template <std::size_t N>
bool contains(const std::array<const char *, N> &list, const std::string &word)
{
    return std::any_of(list.begin(), list.end(), [&](const char *w) { return word == w; });
}

std::string quote(const std::string &name)
{
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string stringLiteral(const std::string &text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

std::string dotted(const std::vector<Name> &parts)
{
    std::string out;
    for (const Name &p : parts) {
        if (!out.empty())
            out += '.';
        out += p.quoted ? quote(p.text) : p.text;
    }
    return out;
}

[[noreturn]] void failAt(int line, int column, const std::string &token, const std::string &what)
{
    throw TranslationError(what, token, line, column);
}

bool isDual(const TableRef &ref)
{
    if (ref.subquery || ref.name.empty() || ref.name.back().quoted
        || ref.name.back().text != "DUAL")
        return false;
    return ref.name.size() == 1 || (!ref.name[0].quoted && ref.name[0].text == "SYS");
}

void splitAnd(const Expr *e, std::vector<const Expr *> &out)
{
    if (e->kind == ExprKind::Binary && e->op == "AND") {
        splitAnd(e->args[0].get(), out);
        splitAnd(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

void collectColumns(const Expr *e, std::vector<const Expr *> &out)
{
    if (!e)
        return;
    if (e->kind == ExprKind::Column)
        out.push_back(e);
    for (const ExprPtr &a : e->args)
        collectColumns(a.get(), out);
    collectColumns(e->operand.get(), out);
    collectColumns(e->elseExpr.get(), out);
}

bool containsOr(const Expr *e)
{
    if (!e)
        return false;
    if (e->kind == ExprKind::Binary && e->op == "OR")
        return true;
    return std::any_of(e->args.begin(), e->args.end(),
                       [](const ExprPtr &a) { return containsOr(a.get()); })
           || containsOr(e->operand.get()) || containsOr(e->elseExpr.get());
}

// The PostgreSQL type of an Oracle column type as the DDL writes it.
std::string columnType(const std::string &oracle)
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

const char *castName(KnownType t)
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

class Printer {
public:
    Printer(const Schema *schema, const BindTypes &binds) : schema_(schema), bindTypes_(binds) {}

    Translation print(const Statement &s)
    {
        Translation t;
        switch (s.kind) {
        case Statement::Kind::Query: {
            t.kind = StatementKind::Query;
            std::vector<std::string> columns;
            bool starred = false;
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
            t.kind = StatementKind::Block;
            break;
        }
        return t;
    }

private:
    struct Source {
        std::string visible;
        std::vector<Name> table;
        const Query *subquery = nullptr;
        std::vector<std::pair<std::string, KnownType>> derived;
        bool derivedKnown = false;
    };
    // What a hierarchical query's walk ("__H<n>") carries for its rows.
    struct Walk {
        std::string alias;                // the walk's alias, "__H<n>"
        std::string table;                // the table, printed
        std::string visible;              // the table's name in the statement
        const Expr *connectBy = nullptr;  // for CONNECT_BY_ISLEAF
        std::vector<const Expr *> paths;  // SYS_CONNECT_BY_PATH calls, in order
    };
    struct Scope {
        std::vector<Source> sources;
        std::string levelRef;  // LEVEL of a hierarchical query
        Walk walk;
    };
    // Columns of the hierarchical table print qualified by `child`, those
    // under PRIOR by `prior` ("__PRIOR" while the walk steps to a child).
    struct Hierarchy {
        bool active = false;
        bool inPrior = false;
        std::string alias;
        std::string child;
        std::string prior = "__PRIOR";
        bool priorAllowed = true;
    };

    SqliteStatement take()
    {
        SqliteStatement st;
        st.sql = std::move(out_);
        st.binds = std::move(binds_);
        out_.clear();
        binds_.clear();
        return st;
    }

    // --- scopes and types ------------------------------------------------
    static Scope scopeOf(const std::vector<TableRef> &from)
    {
        Scope scope;
        for (const TableRef &ref : from) {
            if (isDual(ref) && from.size() > 1)
                continue;
            Source src;
            if (ref.alias)
                src.visible = ref.alias->text;
            else if (!ref.name.empty())
                src.visible = ref.name.back().text;
            if (!ref.subquery)
                src.table = ref.name;
            src.subquery = ref.subquery.get();
            scope.sources.push_back(std::move(src));
        }
        return scope;
    }

    const Source *findSource(const std::string &visible) const
    {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
            for (const Source &src : it->sources)
                if (!src.visible.empty() && src.visible == visible)
                    return &src;
        return nullptr;
    }

    const Source *findTable(const Name &schema, const Name &table) const
    {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it)
            for (const Source &src : it->sources)
                if (src.table.size() == 2 && src.table[0].text == schema.text
                    && src.table[1].text == table.text)
                    return &src;
        return nullptr;
    }

    // "SCHEMA.TABLE", as the catalog is asked.
    static std::string tableKey(const std::vector<Name> &table)
    {
        std::string name;
        for (const Name &p : table)
            name += (name.empty() ? "" : ".") + p.text;
        return name;
    }

    std::optional<KnownType> declared(const std::vector<Name> &table,
                                      const std::string &column) const
    {
        if (!schema_)
            return std::nullopt;
        const std::string d = schema_->declaredType(tableKey(table), column);
        if (d.empty())
            return std::nullopt;
        return declaredKnownType(d);
    }

    std::optional<KnownType> typeIn(const Source &src, const std::string &column) const
    {
        if (!src.table.empty())
            return declared(src.table, column);
        if (!src.derivedKnown)
            return std::nullopt;
        for (const auto &[name, type] : src.derived)
            if (name == column)
                return type;
        return std::nullopt;
    }

    KnownType resolveColumn(const Expr &e) const
    {
        const std::vector<Name> &p = e.parts;
        if (p.size() == 1) {
            for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
                std::optional<KnownType> found;
                int matches = 0;
                for (const Source &src : scope->sources) {
                    if (src.table.empty() && !src.derivedKnown)
                        return KnownType::Column;
                    if (const auto t = typeIn(src, p[0].text)) {
                        found = t;
                        ++matches;
                    }
                }
                if (matches == 1)
                    return *found;
                if (matches > 1)
                    return KnownType::Column;
            }
            return KnownType::Column;
        }
        const Source *src = p.size() == 2   ? findSource(p[0].text)
                            : p.size() == 3 ? findTable(p[0], p[1])
                                            : nullptr;
        if (!src)
            return KnownType::Column;
        return typeIn(*src, p.back().text).value_or(KnownType::Column);
    }

    KnownType bindType(const Expr &e) const
    {
        const auto it = bindTypes_.find(e.text);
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
    KnownType typeOf(const Expr &e) const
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
                return typeOf(*e.args[0]) == KnownType::Number ? KnownType::Number
                                                               : KnownType::Unknown;
            break;
        case ExprKind::Call:
            if (e.parts.size() == 1 && !e.parts[0].quoted) {
                const std::string &n = e.parts[0].text;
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
                if ((n == "ROUND" || n == "TRUNC") && !e.args.empty()) {
                    const KnownType first = typeOf(*e.args[0]);
                    if (first == KnownType::Date)
                        return KnownType::Date;
                    return KnownType::Number;
                }
            }
            break;
        case ExprKind::Case:
            for (std::size_t i = 1; i < e.args.size(); i += 2) {
                const KnownType t = typeOf(*e.args[i]);
                if (isConcrete(t))
                    return t;
            }
            return e.elseExpr ? typeOf(*e.elseExpr) : KnownType::Null;
        default:
            break;
        }
        return knownType(e, typer_);
    }

    // --- queries -----------------------------------------------------------
    static void queryColumns(const Query &q, std::vector<std::string> &columns, bool &starred)
    {
        if (q.select) {
            for (const SelectItem &item : q.select->items) {
                if (item.star)
                    starred = true;
                columns.push_back(item.oracleName);
            }
        } else if (!q.terms.empty()) {
            queryColumns(*q.terms.front(), columns, starred);
        }
    }

    void printQuery(const Query &q)
    {
        const Hierarchy saved = hier_;
        hier_ = Hierarchy{};
        printQueryBody(q);
        hier_ = saved;
    }

    void printQueryBody(const Query &q)
    {
        if (q.select) {
            printSelect(*q.select, &q.orderBy, &q);
            return;
        }
        if (q.terms.size() == 1 && q.setOps.empty()) {
            out_ += "SELECT * FROM (";
            printQuery(*q.terms.front());
            out_ += ") AS " + quote("__Q" + std::to_string(++counter_));
            printOrderBy(q.orderBy, true);
            return;
        }
        for (std::size_t i = 0; i < q.terms.size(); ++i) {
            if (i > 0) {
                const std::string &op = q.setOps[i - 1];
                out_ += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
            }
            out_ += "(";
            printQuery(*q.terms[i]);
            out_ += ")";
        }
        // A compound's ORDER BY may name only its columns, so no COLLATE
        // here: it sorts texts by the database's collation.
        printOrderBy(q.orderBy, false);
    }

    // collate: text keys sort by bytes (COLLATE "C"), as Oracle's binary
    // sort does.
    void printOrderBy(const std::vector<OrderItem> &items, bool collate)
    {
        if (items.empty())
            return;
        out_ += " ORDER BY ";
        printOrderItems(items, true, collate);
    }

    void printOrderItems(const std::vector<OrderItem> &items, bool positions, bool collate = true)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            const Expr &key = *items[i].expr;
            // ORDER BY 2 names the second select item in both dialects.
            if (positions && key.kind == ExprKind::Number
                && key.text.find_first_not_of("0123456789") == std::string::npos)
                out_ += key.text;
            else
                printExpr(key);
            if (collate && typeOf(key) == KnownType::Text)
                out_ += " COLLATE \"C\"";
            out_ += items[i].descending ? " DESC" : " ASC";
            OrderItem::Nulls nulls = items[i].nulls;
            if (nulls == OrderItem::Nulls::Default)
                nulls = items[i].descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
            out_ += nulls == OrderItem::Nulls::First ? " NULLS FIRST" : " NULLS LAST";
        }
    }

    static bool isRownum(const Expr &e)
    {
        return e.kind == ExprKind::Column && e.parts.size() == 1 && !e.parts[0].quoted
               && e.parts[0].text == "ROWNUM";
    }

    static bool hasAggregate(const Expr *e)
    {
        if (!e)
            return false;
        if (e->kind == ExprKind::Call && !e->over && e->parts.size() == 1
            && contains(kAggregates, e->parts[0].text))
            return true;
        return std::any_of(e->args.begin(), e->args.end(),
                           [](const ExprPtr &a) { return hasAggregate(a.get()); })
               || hasAggregate(e->operand.get()) || hasAggregate(e->elseExpr.get());
    }

    static bool groups(const Select &s)
    {
        return !s.groupBy.empty() || s.having || s.distinct
               || std::any_of(s.items.begin(), s.items.end(),
                              [](const SelectItem &i) { return hasAggregate(i.expr.get()); });
    }

    struct RowLimit {
        const Expr *bound = nullptr;
        std::string op;
    };

    RowLimit takeRowLimit(const Select &s, const std::vector<OrderItem> *orderBy,
                          std::vector<const Expr *> &filters) const
    {
        static const std::array<std::pair<const char *, const char *>, 5> mirrored = {{
            {"<=", ">="},
            {"<", ">"},
            {"=", "="},
            {">=", "<="},
            {">", "<"},
        }};
        RowLimit limit;
        std::vector<const Expr *> kept;
        for (const Expr *f : filters) {
            const bool binary = f->kind == ExprKind::Binary && f->args.size() == 2;
            const bool left = binary && isRownum(*f->args[0]);
            const bool right = binary && isRownum(*f->args[1]);
            std::string op = f->op;
            if (right)
                for (const auto &[from, to] : mirrored)
                    if (f->op == from)
                        op = to;
            if (left == right || (op != "<=" && op != "<" && op != "=")) {
                kept.push_back(f);
                continue;
            }
            const Expr &rownum = *f->args[left ? 0 : 1];
            const Expr *bound = f->args[left ? 1 : 0].get();
            if (limit.bound)
                failAt(rownum.line, rownum.column, "ROWNUM", "Only one ROWNUM limit per query");
            if ((orderBy && !orderBy->empty()) || groups(s) || s.connectBy)
                failAt(rownum.line, rownum.column, "ROWNUM",
                       "A ROWNUM limit with ORDER BY, GROUP BY, DISTINCT, an aggregate or "
                       "CONNECT BY in the same query is not supported; limit an ordered "
                       "subquery instead");
            if (op == "=" && bound->kind != ExprKind::Number)
                failAt(rownum.line, rownum.column, "ROWNUM", "ROWNUM = needs a number");
            limit = RowLimit{bound, op};
        }
        filters = kept;
        return limit;
    }

    void printRowLimit(const RowLimit &limit)
    {
        if (!limit.bound)
            return;
        out_ += " LIMIT ";
        const Expr &b = *limit.bound;
        if (b.kind == ExprKind::Number) {
            const long double v = std::strtold(b.text.c_str(), nullptr);
            const long double n = limit.op == "<="  ? std::floor(v)
                                  : limit.op == "<" ? std::ceil(v) - 1
                                                    : (v == 1 ? 1 : 0);
            out_ += std::to_string(static_cast<long long>(std::clamp(n, 0.0L, 1e18L)));
            return;
        }
        out_ += limit.op == "<=" ? "GREATEST(0, COALESCE(floor(" : "GREATEST(0, COALESCE(ceil(";
        printConverted(b, KnownType::Number);
        out_ += limit.op == "<=" ? "), 0))::bigint" : ") - 1, 0))::bigint";
    }

    void printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                     const Query *owner = nullptr)
    {
        const bool siblings = owner && owner->siblings;
        const bool outerRownum = rownumItems_;
        rownumItems_ = false;
        scopes_.push_back(scopeOf(s.from));
        std::vector<const TableRef *> entries;
        for (const TableRef &ref : s.from)
            if (!isDual(ref))
                entries.push_back(&ref);
        out_ += "SELECT ";
        if (s.distinct)
            out_ += "DISTINCT ";
        // FROM first (its subqueries decide the types of their columns),
        // spliced in after the items.
        std::string head = std::move(out_);
        std::vector<std::string> headBinds = std::move(binds_);
        out_.clear();
        binds_.clear();
        std::vector<const Expr *> filters;
        if (s.where)
            splitAnd(s.where.get(), filters);
        const RowLimit limit = takeRowLimit(s, orderBy, filters);
        if (siblings && groups(s))
            failAt(owner->orderLine, owner->orderColumn, "ORDER",
                   "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
        if (s.connectBy)
            printHierarchicalFrom(s, entries, siblings ? orderBy : nullptr);
        else
            printFrom(entries, filters);
        if (entries.empty() && !s.connectBy)
            out_ += " FROM (SELECT 'X'::text AS \"DUMMY\") AS "
                    + quote(s.from[0].alias ? s.from[0].alias->text : std::string("DUAL"));
        std::string from = std::move(out_);
        std::vector<std::string> fromBinds = std::move(binds_);
        out_ = std::move(head);
        binds_ = std::move(headBinds);
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            const SelectItem &item = s.items[i];
            if (item.star) {
                out_ += item.starOf.empty() ? std::string("*") : quote(starSource(item)) + ".*";
                continue;
            }
            rownumItems_ = !groups(s) && !s.connectBy;
            printExpr(*item.expr);
            rownumItems_ = false;
            if (s.distinct && typeOf(*item.expr) == KnownType::Text)
                out_ += " COLLATE \"C\"";
            out_ += " AS " + quote(item.oracleName);
        }
        out_ += from;
        binds_.insert(binds_.end(), fromBinds.begin(), fromBinds.end());
        if (!filters.empty()) {
            out_ += " WHERE ";
            for (std::size_t i = 0; i < filters.size(); ++i) {
                if (i > 0)
                    out_ += " AND ";
                printCondition(*filters[i]);
            }
        }
        if (!s.groupBy.empty()) {
            out_ += " GROUP BY ";
            for (std::size_t i = 0; i < s.groupBy.size(); ++i) {
                if (i > 0)
                    out_ += ", ";
                printExpr(*s.groupBy[i]);
            }
        }
        if (s.having) {
            out_ += " HAVING ";
            printCondition(*s.having);
        }
        if (siblings) {
            // Depth first, each row's children in the order of the keys.
            out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__SORT\"";
        } else if (orderBy && orderBy->empty() && s.connectBy && !groups(s)) {
            // Oracle returns a hierarchy depth first, each row before its
            // children: the walk's path of row positions sorts that way.
            out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__PATH\"";
        } else if (orderBy) {
            // With DISTINCT the keys must be select items as written: the
            // items carry the collation instead.
            printOrderBy(*orderBy, !s.distinct);
        }
        printRowLimit(limit);
        lastItems_.clear();
        lastItemsKnown_ = true;
        for (const SelectItem &item : s.items) {
            if (item.star)
                lastItemsKnown_ = false;
            else
                lastItems_.emplace_back(item.oracleName, typeOf(*item.expr));
        }
        scopes_.pop_back();
        rownumItems_ = outerRownum;
    }

    std::string starSource(const SelectItem &item) const
    {
        const std::vector<Name> &q = item.starOf;
        const Source *src = q.size() == 1   ? findSource(q[0].text)
                            : q.size() == 2 ? findTable(q[0], q[1])
                                            : nullptr;
        if (!src)
            failAt(0, 0, dotted(q) + ".*", "Unknown table in select list");
        return src->visible;
    }

    static std::string visibleName(const TableRef &ref)
    {
        if (ref.alias)
            return ref.alias->text;
        return ref.name.empty() ? std::string() : ref.name.back().text;
    }

    void printTableRef(const TableRef &ref)
    {
        if (ref.subquery) {
            out_ += "(";
            printQuery(*ref.subquery);
            out_ += ")";
            const bool plain = ref.subquery->select != nullptr;
            for (Source &src : scopes_.back().sources) {
                if (src.subquery == ref.subquery.get()) {
                    src.derived = lastItems_;
                    src.derivedKnown = plain && lastItemsKnown_;
                }
            }
            // PostgreSQL wants a name for every subquery in FROM.
            out_ +=
                " AS " + quote(ref.alias ? ref.alias->text : "__S" + std::to_string(++counter_));
            return;
        }
        out_ += postgresObjectName(ref.name);
        if (ref.alias)
            out_ += " AS " + quote(ref.alias->text);
        else if (ref.name.size() > 1)
            out_ += " AS " + quote(ref.name.back().text);
    }

    std::string qualifierOf(const Expr &c) const
    {
        if (c.parts.size() == 3)
            if (const Source *src = findTable(c.parts[0], c.parts[1]))
                return src->visible;
        return c.parts[0].text;
    }

    // FROM of a query; conditions marked (+) move from the filters into the
    // ON of a LEFT JOIN of the table they mark.
    void printFrom(const std::vector<const TableRef *> &entries, std::vector<const Expr *> &filters)
    {
        if (entries.empty())
            return;
        std::vector<std::vector<const Expr *>> onOf(entries.size());
        std::vector<const Expr *> remaining;
        bool anyOuter = false;
        for (const Expr *cond : filters) {
            std::vector<const Expr *> cols;
            collectColumns(cond, cols);
            std::set<std::string> marked;
            const Expr *firstMark = nullptr;
            for (const Expr *c : cols) {
                if (!c->outerJoin)
                    continue;
                if (!firstMark)
                    firstMark = c;
                if (c->parts.size() < 2)
                    failAt(c->line, c->column, dotted(c->parts),
                           "An outer join mark needs a qualified column");
                marked.insert(c->parts.size() == 2 ? c->parts[0].text : qualifierOf(*c));
            }
            if (marked.empty()) {
                remaining.push_back(cond);
                continue;
            }
            if (marked.size() > 1)
                failAt(firstMark->line, firstMark->column, "(+)",
                       "A condition may mark only one table for outer join");
            if (containsOr(cond))
                failAt(firstMark->line, firstMark->column, "(+)",
                       "An outer join mark is not allowed inside OR");
            std::size_t index = entries.size();
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (visibleName(*entries[i]) == *marked.begin())
                    index = i;
            if (index == entries.size())
                failAt(firstMark->line, firstMark->column, dotted(firstMark->parts),
                       "Outer join mark on an unknown table");
            if (entries[index]->join != TableRef::Join::Comma)
                failAt(firstMark->line, firstMark->column, "(+)",
                       "Outer join marks cannot be mixed with JOIN");
            onOf[index].push_back(cond);
            anyOuter = true;
        }
        filters = remaining;
        out_ += " FROM ";
        if (!anyOuter) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                printJoined(*entries[i], i == 0);
            return;
        }
        std::set<std::string> printed;
        bool first = true;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!onOf[i].empty())
                continue;
            if (entries[i]->join != TableRef::Join::Comma)
                failAt(entries[i]->line, entries[i]->column, visibleName(*entries[i]),
                       "Outer join marks cannot be mixed with JOIN");
            // Comma joins become CROSS JOINs so that a later ON may name
            // any table before it.
            if (!first)
                out_ += " CROSS JOIN ";
            printTableRef(*entries[i]);
            first = false;
            printed.insert(visibleName(*entries[i]));
        }
        if (first)
            failAt(entries[0]->line, entries[0]->column, visibleName(*entries[0]),
                   "Every table of the query is outer-joined");
        std::set<std::string> all;
        for (const TableRef *ref : entries)
            all.insert(visibleName(*ref));
        std::vector<bool> done(entries.size(), false);
        for (;;) {
            bool progress = false;
            bool pending = false;
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (onOf[i].empty() || done[i])
                    continue;
                pending = true;
                const std::string self = visibleName(*entries[i]);
                bool ready = true;
                for (const Expr *cond : onOf[i]) {
                    std::vector<const Expr *> cols;
                    collectColumns(cond, cols);
                    for (const Expr *c : cols) {
                        if (c->parts.size() < 2)
                            continue;
                        const std::string q =
                            c->parts.size() == 2 ? c->parts[0].text : qualifierOf(*c);
                        if (q != self && all.count(q) && !printed.count(q))
                            ready = false;
                    }
                }
                if (!ready)
                    continue;
                out_ += " LEFT JOIN ";
                printTableRef(*entries[i]);
                out_ += " ON ";
                for (std::size_t k = 0; k < onOf[i].size(); ++k) {
                    if (k > 0)
                        out_ += " AND ";
                    printCondition(*onOf[i][k]);
                }
                printed.insert(self);
                done[i] = true;
                progress = true;
            }
            if (!pending)
                return;
            if (!progress)
                failAt(entries[0]->line, entries[0]->column, visibleName(*entries[0]),
                       "Outer joins that depend on each other in a cycle");
        }
    }

    void printJoined(const TableRef &ref, bool first)
    {
        if (!first) {
            switch (ref.join) {
            case TableRef::Join::Comma:
                out_ += " CROSS JOIN ";
                break;
            case TableRef::Join::Inner:
                out_ += " JOIN ";
                break;
            case TableRef::Join::Left:
                out_ += " LEFT JOIN ";
                break;
            case TableRef::Join::Right:
                out_ += " RIGHT JOIN ";
                break;
            case TableRef::Join::Full:
                out_ += " FULL JOIN ";
                break;
            case TableRef::Join::Cross:
                out_ += " CROSS JOIN ";
                break;
            }
        }
        printTableRef(ref);
        if (ref.on) {
            out_ += " ON ";
            printCondition(*ref.on);
        }
    }

    // START WITH ... CONNECT BY over one table: a recursive query walks the
    // rows by their position (ctid), carrying the path so that a loop in the
    // data raises ORA-01436 (or is cut, with NOCYCLE) instead of running
    // forever. The path (an array of positions) sorts depth first.
    void printHierarchicalFrom(const Select &s, const std::vector<const TableRef *> &entries,
                               const std::vector<OrderItem> *siblings)
    {
        if (entries.size() != 1 || entries[0]->subquery
            || entries[0]->join != TableRef::Join::Comma)
            failAt(s.line, s.column, "CONNECT BY", "CONNECT BY is supported over one table only");
        const TableRef &ref = *entries[0];
        const std::string table = postgresObjectName(ref.name);
        const std::string vis = quote(visibleName(ref));
        const int n = ++counter_;
        const std::string cte = quote("__CB" + std::to_string(n));
        const std::string h = quote("__H" + std::to_string(n));
        Walk walk{h, table, visibleName(ref), s.connectBy.get(), {}};
        for (const SelectItem &item : s.items)
            collectPaths(item.expr.get(), walk.paths);
        collectPaths(s.where.get(), walk.paths);
        scopes_.back().walk = walk;
        std::vector<std::string> columns = {"__RID", "__LVL", "__PATH", "__ROOT"};
        for (std::size_t i = 0; i < walk.paths.size(); ++i)
            columns.push_back("__P" + std::to_string(i + 1));
        const auto columnList = [&columns](const std::string &qualifier) {
            std::string list;
            for (const std::string &c : columns)
                list += (list.empty() ? "" : ", ") + qualifier + quote(c);
            return list;
        };
        out_ += " FROM (WITH RECURSIVE " + cte + "(" + columnList("")
                + (siblings ? ", \"__PARENT\"" : "") + ") AS (SELECT " + vis + ".ctid, 1, ARRAY["
                + vis + ".ctid], " + vis + ".ctid";
        for (const Expr *path : walk.paths) {
            out_ += ", ";
            printPathStep(*path);
        }
        if (siblings)
            out_ += ", CAST(NULL AS tid[])";
        out_ += " FROM " + table + " AS " + vis;
        if (s.startWith) {
            out_ += " WHERE ";
            printCondition(*s.startWith);
        }
        hier_ = Hierarchy{true, false, visibleName(ref), visibleName(ref)};
        out_ += " UNION ALL SELECT " + vis + ".ctid, " + cte + ".\"__LVL\" + 1, " + cte
                + ".\"__PATH\" || " + vis + ".ctid, " + cte + ".\"__ROOT\"";
        for (std::size_t i = 0; i < walk.paths.size(); ++i) {
            out_ += ", concat(" + cte + ".\"__P" + std::to_string(i + 1) + "\", ";
            printPathStep(*walk.paths[i]);
            out_ += ")";
        }
        if (siblings)
            out_ += ", " + cte + ".\"__PATH\"";
        out_ += " FROM " + cte + " JOIN " + table + " AS \"__PRIOR\" ON \"__PRIOR\".ctid = " + cte
                + ".\"__RID\" JOIN " + table + " AS " + vis + " ON ";
        printCondition(*s.connectBy);
        out_ += " WHERE CASE WHEN " + vis + ".ctid <> ALL(" + cte + ".\"__PATH\") THEN true ELSE ";
        out_ +=
            s.noCycle ? "false" : "korva_ora.raise_true('ORA-01436: CONNECT BY loop in user data')";
        out_ += " END";
        hier_ = Hierarchy{};
        out_ += ")";
        if (siblings)
            printSiblingOrder(s, *siblings, n, columnList);
        else
            out_ += " SELECT " + columnList("") + " FROM " + cte;
        out_ += ") AS " + h + " JOIN " + table + " AS " + vis + " ON " + vis + ".ctid = " + h
                + ".\"__RID\"";
        scopes_.back().levelRef = "(" + h + ".\"__LVL\")::numeric";
    }

    // ORDER SIBLINGS BY: each row of the walk gets its rank among the rows
    // with the same parent, and "__SORT" chains the ranks from the root
    // down, so that sorting by it keeps the walk depth first.
    template <class ColumnList>
    void printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                           const ColumnList &columnList)
    {
        const Walk walk = scopes_.back().walk;
        const std::string cte = quote("__CB" + std::to_string(n));
        const std::string ranked = quote("__RK" + std::to_string(n));
        const std::string sorted = quote("__SO" + std::to_string(n));
        const std::string vis = quote(walk.visible);
        out_ += ", " + ranked + " AS (SELECT " + cte + ".*, ROW_NUMBER() OVER (PARTITION BY " + cte
                + ".\"__PARENT\" ORDER BY ";
        hier_ = Hierarchy{true, false, walk.visible, walk.visible};
        hier_.priorAllowed = false;
        scopes_.back().levelRef = "(" + cte + ".\"__LVL\")::numeric";
        std::vector<OrderItem> resolved;
        for (const OrderItem &key : keys) {
            const Expr &expr = siblingKey(s, *key.expr);
            if (hasAggregate(&expr))
                failAt(expr.line, expr.column, "ORDER SIBLINGS BY",
                       "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
            printExpr(expr);
            if (typeOf(expr) == KnownType::Text)
                out_ += " COLLATE \"C\"";
            out_ += key.descending ? " DESC" : " ASC";
            OrderItem::Nulls nulls = key.nulls;
            if (nulls == OrderItem::Nulls::Default)
                nulls = key.descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
            out_ += nulls == OrderItem::Nulls::First ? " NULLS FIRST, " : " NULLS LAST, ";
        }
        scopes_.back().levelRef.clear();
        hier_ = Hierarchy{};
        out_ += vis + ".ctid) AS \"__RANK\" FROM " + cte + " JOIN " + walk.table + " AS " + vis
                + " ON " + vis + ".ctid = " + cte + ".\"__RID\"), " + sorted + "(" + columnList("")
                + ", \"__SORT\") AS (SELECT " + columnList("") + ", ARRAY[\"__RANK\"] FROM "
                + ranked + " WHERE \"__PARENT\" IS NULL UNION ALL SELECT "
                + columnList(ranked + ".") + ", " + sorted + ".\"__SORT\" || " + ranked
                + ".\"__RANK\" FROM " + sorted + " JOIN " + ranked + " ON " + ranked
                + ".\"__PARENT\" = " + sorted + ".\"__PATH\") SELECT " + columnList("")
                + ", \"__SORT\" FROM " + sorted;
    }

    // A key of ORDER SIBLINGS BY: a select-list position or alias stands
    // for that item's expression, anything else for itself.
    static const Expr &siblingKey(const Select &s, const Expr &key)
    {
        const auto itemAt = [&](std::size_t i) -> const Expr & {
            if (i >= s.items.size() || !s.items[i].expr)
                failAt(key.line, key.column, key.text,
                       "ORA-01785: ORDER BY item must be the number of a SELECT-list expression");
            return *s.items[i].expr;
        };
        if (key.kind == ExprKind::Number) {
            const bool whole = !key.text.empty() && key.text.size() < 6
                               && std::all_of(key.text.begin(), key.text.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            return itemAt(whole ? static_cast<std::size_t>(std::stoi(key.text)) - 1
                                : s.items.size());
        }
        if (key.kind == ExprKind::Column && key.parts.size() == 1)
            for (std::size_t i = 0; i < s.items.size(); ++i)
                if (s.items[i].alias && s.items[i].alias->text == key.parts[0].text)
                    return itemAt(i);
        return key;
    }

    // concat(sep, x): one step of SYS_CONNECT_BY_PATH(x, sep).
    void printPathStep(const Expr &path)
    {
        out_ += "concat(";
        printConverted(*path.args[1], KnownType::Text);
        out_ += ", ";
        printConverted(*path.args[0], KnownType::Text);
        out_ += ")";
    }

    static void collectPaths(const Expr *e, std::vector<const Expr *> &out)
    {
        if (!e)
            return;
        if (e->kind == ExprKind::Call && e->parts.size() == 1 && !e->parts[0].quoted
            && e->parts[0].text == "SYS_CONNECT_BY_PATH") {
            if (e->args.size() != 2)
                failAt(e->line, e->column, "SYS_CONNECT_BY_PATH",
                       "SYS_CONNECT_BY_PATH takes two arguments");
            out.push_back(e);
            return;
        }
        for (const ExprPtr &a : e->args)
            collectPaths(a.get(), out);
        collectPaths(e->operand.get(), out);
        collectPaths(e->elseExpr.get(), out);
    }

    std::optional<Walk> currentWalk() const
    {
        if (scopes_.empty() || scopes_.back().walk.alias.empty())
            return std::nullopt;
        return scopes_.back().walk;
    }

    void printPath(const Expr &e)
    {
        const std::optional<Walk> walk = currentWalk();
        const auto at = walk ? std::find(walk->paths.begin(), walk->paths.end(), &e)
                             : std::vector<const Expr *>::iterator();
        if (!walk || at == walk->paths.end())
            failAt(e.line, e.column, "SYS_CONNECT_BY_PATH",
                   "SYS_CONNECT_BY_PATH is allowed only in the select list or WHERE of a "
                   "hierarchical query");
        out_ += "NULLIF(" + walk->alias + ".\"__P" + std::to_string(at - walk->paths.begin() + 1)
                + "\", '')";
    }

    Walk walkFor(const Expr &e, const char *what) const
    {
        const std::optional<Walk> walk = currentWalk();
        if (!walk || hier_.active)
            failAt(e.line, e.column, what,
                   std::string(what)
                       + " is allowed only in a hierarchical query's select list or WHERE");
        return *walk;
    }

    // CONNECT_BY_ROOT x: x read from the root row of this row's walk.
    void printRoot(const Expr &e)
    {
        const Walk walk = walkFor(e, "CONNECT_BY_ROOT");
        const Hierarchy saved = hier_;
        hier_ = Hierarchy{true, false, walk.visible, "__ROOT", "__ROOT"};
        out_ += "(SELECT ";
        printExpr(*e.args[0]);
        out_ += " FROM " + walk.table + " AS \"__ROOT\" WHERE \"__ROOT\".ctid = " + walk.alias
                + ".\"__ROOT\")";
        hier_ = saved;
    }

    // CONNECT_BY_ISLEAF: 1 when no row is this row's child by CONNECT BY.
    void printIsLeaf(const Expr &e)
    {
        const Walk walk = walkFor(e, "CONNECT_BY_ISLEAF");
        const Hierarchy saved = hier_;
        hier_ = Hierarchy{true, false, walk.visible, "__CHILD", walk.visible};
        out_ += "(CASE WHEN EXISTS (SELECT 1 FROM " + walk.table + " AS \"__CHILD\" WHERE ";
        printCondition(*walk.connectBy);
        out_ += ") THEN 0 ELSE 1 END)::numeric";
        hier_ = saved;
    }

    // --- expressions -------------------------------------------------------
    // A condition: Oracle has no boolean values, so a condition is never
    // converted.
    void printCondition(const Expr &e) { printExpr(e); }

    // e, converted to `to` the way Oracle converts implicitly (an e whose
    // type is known only when it runs through the overloaded conversions).
    void printConverted(const Expr &e, KnownType to)
    {
        const KnownType from = typeOf(e);
        if (from == to || from == KnownType::Null || !isConcrete(to)) {
            if (from == KnownType::Null && isConcrete(to)) {
                out_ += std::string("CAST(NULL AS ") + castName(to) + ")";
                return;
            }
            printExpr(e);
            return;
        }
        out_ += to == KnownType::Number ? "korva_ora.to_number("
                : to == KnownType::Date ? "korva_ora.to_date("
                                        : "korva_ora.to_char(";
        printExpr(e);
        out_ += ")";
    }

    void printExpr(const Expr &e)
    {
        if (out_.size() > kMaxTranslatedSize)
            failAt(e.line, e.column, e.parts.empty() ? std::string() : dotted(e.parts),
                   "Statement too large once translated");
        switch (e.kind) {
        case ExprKind::Column:
            printColumn(e);
            return;
        case ExprKind::String:
            // '' is NULL in Oracle.
            out_ += e.text.empty() ? std::string("CAST(NULL AS text)")
                                   : stringLiteral(e.text) + "::text";
            return;
        case ExprKind::Number:
            out_ += e.text + "::numeric";
            return;
        case ExprKind::Null:
            out_ += "NULL";
            return;
        case ExprKind::Bind:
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
            printExpr(*e.args[0]);
            out_ += e.negated ? " NOT IN (" : " IN (";
            printQuery(*e.query);
            out_ += "))";
            return;
        case ExprKind::Between:
            out_ += e.negated ? "(NOT (" : "((";
            printComparison(*e.args[0], ">=", *e.args[1]);
            out_ += " AND ";
            printComparison(*e.args[0], "<=", *e.args[2]);
            out_ += "))";
            return;
        case ExprKind::Like:
            out_ += e.negated ? "(NOT (" : "((";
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
        case ExprKind::Cast:
            if (e.typeName.rfind("NUMBER", 0) == 0 || e.typeName == "INTEGER")
                printConverted(*e.args[0], KnownType::Number);
            else if (e.typeName.rfind("VARCHAR2", 0) == 0 || e.typeName.rfind("CHAR", 0) == 0)
                printConverted(*e.args[0], KnownType::Text);
            else
                failAt(e.line, e.column, e.typeName, "Unsupported CAST target");
            return;
        }
    }

    void printCase(const Expr &e)
    {
        const auto sameFamily = [&](const Expr &a, const Expr &b) {
            const KnownType ta = typeOf(a), tb = typeOf(b);
            if ((ta == KnownType::Number && tb == KnownType::Text)
                || (ta == KnownType::Text && tb == KnownType::Number))
                failAt(b.line, b.column, "CASE",
                       ta == KnownType::Number
                           ? "ORA-00932: inconsistent datatypes: expected NUMBER got CHAR"
                           : "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
        };
        for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
            sameFamily(*e.args[1], *e.args[i + 1]);
            if (e.operand)
                sameFamily(*e.operand, *e.args[i]);
        }
        if (e.elseExpr && e.args.size() >= 2)
            sameFamily(*e.args[1], *e.elseExpr);
        const KnownType result = typeOf(e);
        out_ += "CASE";
        for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
            out_ += " WHEN ";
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

    void printInList(const Expr &e)
    {
        out_ += e.negated ? "(NOT (" : "((";
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1)
                out_ += " OR ";
            printComparison(*e.args[0], "=", *e.args[i]);
        }
        out_ += "))";
    }

    void printArgs(const std::vector<ExprPtr> &args)
    {
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printExpr(*args[i]);
        }
    }

    void printUnary(const Expr &e)
    {
        const Expr &arg = *e.args[0];
        if (e.op == "NOT") {
            out_ += "(NOT ";
            printCondition(arg);
            out_ += ")";
        } else if (e.op == "+") {
            printExpr(arg);
        } else if (e.op == "-") {
            out_ += "(-";
            printConverted(arg, KnownType::Number);
            out_ += ")";
        } else if (e.op == "CONNECT_BY_ROOT") {
            printRoot(e);
        } else {  // PRIOR
            if (!hier_.active || hier_.inPrior || !hier_.priorAllowed)
                failAt(e.line, e.column, "PRIOR", "PRIOR is allowed only in CONNECT BY");
            hier_.inPrior = true;
            printExpr(arg);
            hier_.inPrior = false;
        }
    }

    void printBinary(const Expr &e)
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
            // Oracle reads NULL as '' and gives NULL for an empty result.
            out_ += "NULLIF(concat(";
            printConverted(a, KnownType::Text);
            out_ += ", ";
            printConverted(b, KnownType::Text);
            out_ += "), '')";
            return;
        }
        if (e.op == "+" || e.op == "-" || e.op == "*" || e.op == "/") {
            printArithmetic(e);
            return;
        }
        printComparison(a, e.op, b);
    }

    void printArithmetic(const Expr &e)
    {
        const Expr &a = *e.args[0], &b = *e.args[1];
        const KnownType ta = typeOf(a), tb = typeOf(b);
        if (e.op == "-" && ta == KnownType::Date && tb == KnownType::Date) {
            out_ += "korva_ora.days_between(";
            printExpr(a);
            out_ += ", ";
            printExpr(b);
            out_ += ")";
            return;
        }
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

    void printComparison(const Expr &a, const std::string &op, const Expr &b)
    {
        const std::string pgOp = op == "!=" || op == "^=" ? std::string("<>") : op;
        KnownType ta = typeOf(a), tb = typeOf(b);
        const auto concreteOrNull = [](KnownType t) {
            return isConcrete(t) || t == KnownType::Null;
        };
        out_ += "(";
        if (!concreteOrNull(ta) || !concreteOrNull(tb)) {
            const KnownType known = concreteOrNull(ta) ? ta : tb;
            if (known != KnownType::Text && (concreteOrNull(ta) || concreteOrNull(tb))) {
                // One side is a number or a date: the other is read as one,
                // as the statement runs. (Against a text, the other side's
                // type decides: korva_ora.cmp below.)
                // The korva_ora conversions are overloaded for each type,
                // so PostgreSQL picks by what the other side turns out to be.
                printConverted(a, known);
                out_ += " " + pgOp + " ";
                printConverted(b, known);
            } else {
                out_ += "korva_ora.cmp(";
                printExpr(a);
                out_ += ", ";
                printExpr(b);
                out_ += ") " + pgOp + " 0";
            }
            out_ += ")";
            return;
        }
        const Comparison how = comparisonOf(ta, tb);
        printConverted(a, leftTarget(how));
        out_ += " " + pgOp + " ";
        printConverted(b, rightTarget(how));
        if (ta == KnownType::Text && tb == KnownType::Text)
            out_ += " COLLATE \"C\"";
        out_ += ")";
    }

    void printColumn(const Expr &e)
    {
        const std::vector<Name> &p = e.parts;
        if (p.size() == 1) {
            const Name &n = p[0];
            if (!n.quoted) {
                if (n.text == "SYSDATE" || n.text == "CURRENT_DATE") {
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
                    if (!rownumItems_)
                        failAt(e.line, e.column, "ROWNUM",
                               "ROWNUM is supported in the select list and as a WHERE limit");
                    out_ += "(ROW_NUMBER() OVER ())::numeric";
                    return;
                }
                if (n.text == "LEVEL") {
                    if (scopes_.empty() || scopes_.back().levelRef.empty())
                        failAt(e.line, e.column, "LEVEL", "LEVEL outside a hierarchical query");
                    out_ += scopes_.back().levelRef;
                    return;
                }
                if (n.text == "ROWID") {
                    // The row's position (ctid) stands for Oracle's row address.
                    const Scope *scope = scopes_.empty() ? nullptr : &scopes_.back();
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
            if (hier_.active)
                out_ += quote(hier_.inPrior ? hier_.prior : hier_.child) + ".";
            out_ += quote(n.text);
            return;
        }
        const Source *src = p.size() == 2   ? findSource(p[0].text)
                            : p.size() == 3 ? findTable(p[0], p[1])
                                            : nullptr;
        if (!src) {
            if (e.outerJoin)
                failAt(e.line, e.column, dotted(p), "Unknown table");
            printRoutine(e);  // a package function called without parentheses
            return;
        }
        std::string qualifier = src->visible;
        if (hier_.active && qualifier == hier_.alias)
            qualifier = hier_.inPrior ? hier_.prior : hier_.child;
        const Name &col = p.back();
        if (!col.quoted && col.text == "ROWID")
            out_ += "(" + quote(qualifier) + ".ctid)::text";
        else
            out_ += quote(qualifier) + "." + quote(col.text);
    }

    void printRoutine(const Expr &e)
    {
        if (e.over)
            failAt(e.line, e.column, dotted(e.parts),
                   "OVER is allowed only with aggregate functions");
        for (const Name &n : e.parts)
            for (char c : n.text) {
                const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                                || (c >= '0' && c <= '9') || c == '_' || c == '$';
                if (!ok)
                    failAt(e.line, e.column, dotted(e.parts), "Unsupported routine name");
            }
        if (e.parts.size() < 2)
            failAt(e.line, e.column, dotted(e.parts), "Unknown function");
        out_ += postgresObjectName(e.parts) + "(";
        printArgs(e.args);
        out_ += ")";
    }

    // A function of korva_ora, its arguments converted to the types given
    // (Unknown: as they are).
    void printNamed(const std::string &fn, const Expr &e, std::initializer_list<KnownType> types)
    {
        out_ += fn + "(";
        std::size_t i = 0;
        for (KnownType t : types) {
            if (i >= e.args.size())
                break;
            if (i > 0)
                out_ += ", ";
            printConverted(*e.args[i], t);
            ++i;
        }
        out_ += ")";
    }

    void argumentCount(const Expr &e, std::size_t low, std::size_t high)
    {
        if (e.args.size() < low || e.args.size() > high)
            failAt(e.line, e.column, e.parts[0].text, "ORA-00909: invalid number of arguments");
    }

    void printCall(const Expr &e)
    {
        if (e.parts.size() > 1 || e.parts[0].quoted) {
            if (e.star || e.distinct)
                failAt(e.line, e.column, dotted(e.parts),
                       "Unexpected * or DISTINCT in a routine call");
            printRoutine(e);
            return;
        }
        const std::string &name = e.parts[0].text;
        const bool aggregate = contains(kAggregates, name);
        if ((e.star && name != "COUNT") || (e.distinct && !aggregate))
            failAt(e.line, e.column, name,
                   "Unexpected * or DISTINCT in the arguments of a function");
        if (e.over && !aggregate && !contains(kRanking, name))
            failAt(e.line, e.column, name, "OVER is not supported with this function");
        using K = KnownType;
        const K first = e.args.empty() ? K::Unknown : typeOf(*e.args[0]);
        if (aggregate || contains(kRanking, name)) {
            if (name == "COUNT" || contains(kRanking, name))
                out_ += "(";
            out_ += name + "(";
            if (e.distinct)
                out_ += "DISTINCT ";
            if (e.star)
                out_ += "*";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0)
                    out_ += ", ";
                printConverted(*e.args[i], name == "SUM" || name == "AVG" ? K::Number : K::Unknown);
            }
            out_ += ")";
            if (e.over) {
                out_ += " OVER (";
                if (!e.over->partitionBy.empty()) {
                    out_ += "PARTITION BY ";
                    printArgs(e.over->partitionBy);
                }
                if (!e.over->orderBy.empty()) {
                    out_ += e.over->partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
                    printOrderItems(e.over->orderBy, false);
                }
                out_ += ")";
            }
            if (name == "COUNT" || contains(kRanking, name))
                out_ += ")::numeric";
            return;
        }
        if (name == "NVL" || name == "COALESCE") {
            if (name == "NVL")
                argumentCount(e, 2, 2);
            printCoalesce(e);
            return;
        }
        if (name == "NVL2") {
            argumentCount(e, 3, 3);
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
        if (name == "DECODE") {
            printDecode(e);
            return;
        }
        if (name == "SYS_CONNECT_BY_PATH") {
            printPath(e);
            return;
        }
        if (name == "ROUND" || name == "TRUNC") {
            argumentCount(e, 1, 2);
            if (first == K::Date) {
                out_ += "korva_ora." + std::string(name == "ROUND" ? "round" : "trunc") + "(";
                printExpr(*e.args[0]);
                out_ += ", ";
                if (e.args.size() > 1)
                    printConverted(*e.args[1], K::Text);
                else
                    out_ += "'DD'::text";
                out_ += ")";
                return;
            }
            out_ += name == "ROUND" ? "round(" : "trunc(";
            printConverted(*e.args[0], K::Number);
            out_ += ", ";
            if (e.args.size() > 1) {
                out_ += "trunc(";
                printConverted(*e.args[1], K::Number);
                out_ += ")::int";
            } else {
                out_ += "0";
            }
            out_ += ")";
            return;
        }
        struct Simple {
            const char *oracle;
            const char *pg;
            std::size_t low, high;
            std::array<K, 4> types;
        };
        static const std::array simple = {
            Simple{"ABS", "abs", 1, 1, {K::Number}},
            Simple{"CEIL", "ceil", 1, 1, {K::Number}},
            Simple{"FLOOR", "floor", 1, 1, {K::Number}},
            Simple{"SIGN", "sign", 1, 1, {K::Number}},
            Simple{"MOD", "korva_ora.mod", 2, 2, {K::Number, K::Number}},
            Simple{"UPPER", "upper", 1, 1, {K::Text}},
            Simple{"LOWER", "lower", 1, 1, {K::Text}},
            Simple{"LENGTH", "korva_ora.length", 1, 1, {K::Text}},
            Simple{"SUBSTR", "korva_ora.substr", 2, 3, {K::Text, K::Number, K::Number}},
            Simple{"INSTR", "korva_ora.instr", 2, 4, {K::Text, K::Text, K::Number, K::Number}},
            Simple{"LPAD", "korva_ora.lpad", 2, 3, {K::Text, K::Number, K::Text}},
            Simple{"RPAD", "korva_ora.rpad", 2, 3, {K::Text, K::Number, K::Text}},
            Simple{"LTRIM", "korva_ora.ltrim", 1, 2, {K::Text, K::Text}},
            Simple{"RTRIM", "korva_ora.rtrim", 1, 2, {K::Text, K::Text}},
            Simple{"TRIM", "korva_ora.trim", 1, 1, {K::Text}},
            Simple{"REPLACE", "korva_ora.replace", 2, 3, {K::Text, K::Text, K::Text}},
            Simple{"ADD_MONTHS", "korva_ora.add_months", 2, 2, {K::Date, K::Number}},
            Simple{"LAST_DAY", "korva_ora.last_day", 1, 1, {K::Date}},
            Simple{"MONTHS_BETWEEN", "korva_ora.months_between", 2, 2, {K::Date, K::Date}},
            Simple{"TO_NUMBER", "korva_ora.to_number", 1, 2, {K::Unknown, K::Text}},
            Simple{"TO_DATE", "korva_ora.to_date", 1, 2, {K::Unknown, K::Text}},
            Simple{"TO_CHAR", "korva_ora.to_char", 1, 2, {K::Unknown, K::Text}},
        };
        for (const Simple &f : simple) {
            if (name != f.oracle)
                continue;
            argumentCount(e, f.low, f.high);
            out_ += std::string(f.pg) + "(";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0)
                    out_ += ", ";
                printConverted(*e.args[i], f.types[i]);
            }
            out_ += ")";
            return;
        }
        if (name == "GREATEST" || name == "LEAST") {
            if (e.args.empty())
                failAt(e.line, e.column, name, "ORA-00909: invalid number of arguments");
            // Oracle's answer is NULL when any argument is; PostgreSQL's
            // skips NULLs.
            out_ += "CASE WHEN ";
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0)
                    out_ += " OR ";
                out_ += "(";
                printExpr(*e.args[i]);
                out_ += ") IS NULL";
            }
            out_ += " THEN NULL ELSE " + std::string(name == "GREATEST" ? "greatest(" : "least(");
            const K to = first == K::Null ? K::Unknown : first;
            for (std::size_t i = 0; i < e.args.size(); ++i) {
                if (i > 0)
                    out_ += ", ";
                printConverted(*e.args[i], to);
                if (to == K::Text)
                    out_ += " COLLATE \"C\"";
            }
            out_ += ") END";
            return;
        }
        if (name == "NULLIF") {
            argumentCount(e, 2, 2);
            out_ += "NULLIF(";
            printExpr(*e.args[0]);
            out_ += ", ";
            printConverted(*e.args[1], first);
            out_ += ")";
            return;
        }
        failAt(e.line, e.column, name, "Unknown function");
    }

    void printCoalesce(const Expr &e)
    {
        const KnownType first = typeOf(*e.args.at(0));
        if (first == KnownType::Text && e.parts[0].text == "COALESCE")
            for (const ExprPtr &a : e.args)
                if (typeOf(*a) == KnownType::Number)
                    failAt(a->line, a->column, "COALESCE",
                           "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
        out_ += "COALESCE(";
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printConverted(*e.args[i], first);
        }
        out_ += ")";
    }

    // DECODE(x, s1, r1, ..., [default]): NULL matches NULL.
    void printDecode(const Expr &e)
    {
        if (e.args.size() < 3)
            failAt(e.line, e.column, "DECODE", "DECODE takes at least three arguments");
        const KnownType search = typeOf(*e.args[1]);
        const KnownType result = typeOf(*e.args[2]);
        out_ += "CASE";
        std::size_t i = 1;
        for (; i + 1 < e.args.size(); i += 2) {
            out_ += " WHEN ";
            printConverted(*e.args[0], search);
            out_ += " IS NOT DISTINCT FROM ";
            printConverted(*e.args[i], search == KnownType::Null ? typeOf(*e.args[0]) : search);
            out_ += " THEN ";
            printConverted(*e.args[i + 1], result);
        }
        if (i < e.args.size()) {
            out_ += " ELSE ";
            printConverted(*e.args[i], result);
        }
        out_ += " END";
    }

    // --- DML, DDL and calls --------------------------------------------------
    static Scope singleTableScope(const std::vector<Name> &table, const std::optional<Name> &alias)
    {
        Scope scope;
        Source src;
        src.visible = alias ? alias->text : table.back().text;
        src.table = table;
        scope.sources.push_back(std::move(src));
        return scope;
    }

    // The declared type of a column of a table, for a value stored into it.
    KnownType storedType(const std::vector<Name> &table, const std::string &column) const
    {
        return declared(table, column).value_or(KnownType::Unknown);
    }

    void printDml(const Statement &s)
    {
        if (s.kind == Statement::Kind::Insert) {
            const Insert &ins = *s.insert;
            out_ += "INSERT INTO " + postgresObjectName(ins.table);
            if (!ins.columns.empty()) {
                out_ += " (";
                for (std::size_t i = 0; i < ins.columns.size(); ++i)
                    out_ += (i > 0 ? ", " : "") + quote(ins.columns[i].text);
                out_ += ")";
            }
            if (ins.query) {
                out_ += " ";
                printQuery(*ins.query);
            } else {
                scopes_.push_back(Scope{});
                out_ += " VALUES (";
                std::vector<std::string> columns;
                for (const Name &c : ins.columns)
                    columns.push_back(c.text);
                if (columns.empty())
                    if (const auto *catalog = dynamic_cast<const PostgresCatalog *>(schema_))
                        columns = catalog->columnsOf(tableKey(ins.table));
                for (std::size_t i = 0; i < ins.values.size(); ++i) {
                    if (i > 0)
                        out_ += ", ";
                    const KnownType to =
                        i < columns.size() ? storedType(ins.table, columns[i]) : KnownType::Unknown;
                    printConverted(*ins.values[i], to);
                }
                out_ += ")";
                scopes_.pop_back();
            }
        } else if (s.kind == Statement::Kind::Update) {
            const Update &up = *s.update;
            scopes_.push_back(singleTableScope(up.table, up.alias));
            out_ += "UPDATE " + postgresObjectName(up.table) + " AS "
                    + quote(scopes_.back().sources[0].visible) + " SET ";
            for (std::size_t i = 0; i < up.assignments.size(); ++i) {
                out_ += (i > 0 ? ", " : "") + quote(up.assignments[i].column.text) + " = ";
                printConverted(*up.assignments[i].value,
                               storedType(up.table, up.assignments[i].column.text));
            }
            if (up.where) {
                out_ += " WHERE ";
                printCondition(*up.where);
            }
            scopes_.pop_back();
        } else if (s.kind == Statement::Kind::Delete) {
            const Delete &del = *s.del;
            scopes_.push_back(singleTableScope(del.table, del.alias));
            out_ += "DELETE FROM " + postgresObjectName(del.table) + " AS "
                    + quote(scopes_.back().sources[0].visible);
            if (del.where) {
                out_ += " WHERE ";
                printCondition(*del.where);
            }
            scopes_.pop_back();
        }
    }

    void printCallStatement(const Call &call)
    {
        scopes_.push_back(Scope{});
        out_ += "SELECT ";
        if (call.routine.size() < 2)
            failAt(0, 0, dotted(call.routine), "Unknown procedure");
        out_ += postgresObjectName(call.routine) + "(";
        printArgs(call.args);
        out_ += ")";
        scopes_.pop_back();
    }

    void printForeignKey(const ForeignKey &fk)
    {
        out_ += " REFERENCES " + postgresObjectName(fk.table);
        if (!fk.columns.empty())
            printNameList(fk.columns);
        if (!fk.onDelete.empty())
            out_ += " ON DELETE " + fk.onDelete;
    }

    void printNameList(const std::vector<Name> &names)
    {
        out_ += " (";
        for (std::size_t i = 0; i < names.size(); ++i)
            out_ += (i > 0 ? ", " : "") + quote(names[i].text);
        out_ += ")";
    }

    void printConstantExpr(const Expr &e, KnownType to)
    {
        const std::size_t binds = binds_.size();
        out_ += "(";
        printConverted(e, to);
        out_ += ")";
        if (binds_.size() != binds)
            failAt(e.line, e.column, ":" + binds_.back(),
                   "Bind variables are not allowed in table definitions");
    }

    // CREATE SCHEMA IF NOT EXISTS for a schema-qualified name.
    void ensureSchema(const std::vector<Name> &name, Translation &t)
    {
        if (name.size() < 2)
            return;
        SqliteStatement st;
        st.sql = "CREATE SCHEMA IF NOT EXISTS " + quote(name[0].text);
        t.statements.push_back(std::move(st));
    }

    void printDdl(const Statement &s, Translation &t)
    {
        scopes_.push_back(Scope{});
        if (s.kind == Statement::Kind::DropTable) {
            // DROP TABLE ... CASCADE CONSTRAINTS drops the foreign keys that
            // name it, as CASCADE does here.
            out_ += "DROP TABLE " + postgresObjectName(s.dropTable) + " CASCADE";
        } else if (s.kind == Statement::Kind::CreateIndex) {
            const CreateIndex &idx = *s.createIndex;
            out_ += std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX "
                    + quote(idx.name.back().text) + " ON " + postgresObjectName(idx.table) + " (";
            for (std::size_t i = 0; i < idx.columns.size(); ++i) {
                out_ += (i > 0 ? ", " : "") + quote(idx.columns[i].expr->parts[0].text);
                if (idx.columns[i].descending)
                    out_ += " DESC";
            }
            out_ += ")";
        } else {
            const CreateTable &ct = *s.createTable;
            ensureSchema(ct.name, t);
            out_ += "CREATE TABLE " + postgresObjectName(ct.name) + " (";
            for (std::size_t i = 0; i < ct.columns.size(); ++i) {
                const ColumnDef &c = ct.columns[i];
                const std::string type = columnType(c.type);
                if (type.empty())
                    failAt(0, 0, c.type, "Unsupported column type");
                out_ += (i > 0 ? ", " : "") + quote(c.name.text) + " " + type;
                if (c.primaryKey)
                    out_ += " PRIMARY KEY";
                if (c.notNull)
                    out_ += " NOT NULL";
                if (c.unique)
                    out_ += " UNIQUE";
                if (c.defaultValue) {
                    out_ += " DEFAULT ";
                    printConstantExpr(*c.defaultValue, declaredKnownType(c.type));
                }
                if (c.check) {
                    out_ += " CHECK ";
                    printConstantExpr(*c.check, KnownType::Unknown);
                }
                if (c.references)
                    printForeignKey(*c.references);
            }
            for (const TableConstraint &c : ct.constraints) {
                out_ += ", ";
                if (c.name)
                    out_ += "CONSTRAINT " + quote(c.name->text) + " ";
                switch (c.kind) {
                case TableConstraint::Kind::PrimaryKey:
                    out_ += "PRIMARY KEY";
                    printNameList(c.columns);
                    break;
                case TableConstraint::Kind::Unique:
                    out_ += "UNIQUE";
                    printNameList(c.columns);
                    break;
                case TableConstraint::Kind::ForeignKey:
                    out_ += "FOREIGN KEY";
                    printNameList(c.columns);
                    printForeignKey(c.references);
                    break;
                case TableConstraint::Kind::Check:
                    out_ += "CHECK ";
                    printConstantExpr(*c.check, KnownType::Unknown);
                    break;
                }
            }
            out_ += ")";
        }
        scopes_.pop_back();
        t.statements.push_back(take());
    }

    const Schema *schema_;
    const BindTypes &bindTypes_;
    ColumnTyper typer_ = [this](const Expr &e) { return resolveColumn(e); };
    std::vector<std::pair<std::string, KnownType>> lastItems_;
    bool lastItemsKnown_ = false;
    std::string out_;
    std::vector<std::string> binds_;
    std::vector<Scope> scopes_;
    Hierarchy hier_;
    int counter_ = 0;
    bool rownumItems_ = false;
};

}  // namespace

std::string postgresObjectName(const std::vector<ast::Name> &parts)
{
    if (parts.size() <= 2) {
        std::string out;
        for (const ast::Name &p : parts)
            out += (out.empty() ? "" : ".") + quote(p.text);
        return out;
    }
    std::string routine;
    for (std::size_t i = 1; i < parts.size(); ++i)
        routine += (routine.empty() ? "" : "__") + parts[i].text;
    return quote(parts[0].text) + "." + quote(routine);
}

Translation printForPostgres(const ast::Statement &statement, const Schema *schema,
                             const BindTypes &binds)
{
    return Printer(schema, binds).print(statement);
}

}  // namespace korva::oracle

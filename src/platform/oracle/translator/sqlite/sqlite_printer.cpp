#include "platform/oracle/translator/sqlite/internal/sqlite_printer.h"

#include "platform/oracle/translator/internal/expression_types.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

namespace korva::oracle {
namespace {

using namespace ast;

// Oracle functions that have an ORA_ twin with Oracle's semantics.
constexpr std::array kOracleFunctions = {
    "ABS",      "ADD_MONTHS", "CEIL",   "FLOOR",          "GREATEST", "LEAST",     "INSTR",
    "LAST_DAY", "LENGTH",     "LOWER",  "UPPER",          "LPAD",     "RPAD",      "LTRIM",
    "RTRIM",    "TRIM",       "MOD",    "MONTHS_BETWEEN", "NVL2",     "REPLACE",   "ROUND",
    "TRUNC",    "SIGN",       "SUBSTR", "TO_CHAR",        "TO_DATE",  "TO_NUMBER", "SUM",
};

// Functions whose SQLite meaning is Oracle's.
constexpr std::array kNativeFunctions = {
    "COUNT", "MIN", "MAX", "AVG", "COALESCE", "NULLIF", "ROW_NUMBER", "RANK", "DENSE_RANK",
};

constexpr std::size_t kMaxTranslatedSize = 4 << 20;

constexpr std::array kAggregates = {"SUM", "COUNT", "MIN", "MAX", "AVG"};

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

std::string objectName(const std::vector<Name> &parts)
{
    std::string out;
    for (const Name &p : parts) {
        if (!out.empty())
            out += "__";
        out += p.text;
    }
    return out;
}

bool isDual(const TableRef &ref)
{
    if (ref.subquery || ref.name.empty() || ref.name.back().quoted
        || ref.name.back().text != "DUAL")
        return false;
    return ref.name.size() == 1 || (!ref.name[0].quoted && ref.name[0].text == "SYS");
}

[[noreturn]] void failAt(int line, int column, const std::string &token, const std::string &what)
{
    throw TranslationError(what, token, line, column);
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

void splitAnd(const Expr *e, std::vector<const Expr *> &out)
{
    if (e->kind == ExprKind::Binary && e->op == "AND") {
        splitAnd(e->args[0].get(), out);
        splitAnd(e->args[1].get(), out);
    } else {
        out.push_back(e);
    }
}

// Column references of an expression, not descending into subqueries.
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

class Printer {
public:
    Printer(const Schema *schema, std::vector<SchemaUse> *uses) : schema_(schema), uses_(uses) {}

    Translation print(const Statement &s)
    {
        Translation t;
        switch (s.kind) {
        case Statement::Kind::Query: {
            t.kind = StatementKind::Query;
            SqliteStatement st;
            std::vector<std::string> columns;
            bool starred = false;
            queryColumns(*s.query, columns, starred);
            printQuery(*s.query);
            st = take();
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
            printDdl(s);
            t.statements.push_back(take());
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
        std::string visible;      // the name the statement uses for it
        std::vector<Name> table;  // [schema.]table; empty for a subquery
        // A subquery's columns and their types, once it is printed; a
        // subquery whose columns are not all known has `derivedKnown` false.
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

    // --- scopes ------------------------------------------------------------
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
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            for (const Source &src : it->sources) {
                if (!src.visible.empty() && src.visible == visible)
                    return &src;
            }
        }
        return nullptr;
    }

    const Source *findTable(const Name &schema, const Name &table) const
    {
        for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
            for (const Source &src : it->sources) {
                if (src.table.size() == 2 && src.table[0].text == schema.text
                    && src.table[1].text == table.text)
                    return &src;
            }
        }
        return nullptr;
    }

    // --- column types ------------------------------------------------------
    KnownType typeOf(const Expr &e) const { return knownType(e, typer_); }

    // The type of table.column from the schema; nullopt when it has none.
    std::optional<KnownType> declared(const std::vector<Name> &table,
                                      const std::string &column) const
    {
        if (!schema_)
            return std::nullopt;
        SchemaUse use{objectName(table), column, {}};
        use.declared = schema_->declaredType(use.table, use.column);
        if (uses_ && std::find(uses_->begin(), uses_->end(), use) == uses_->end())
            uses_->push_back(use);
        if (use.declared.empty())
            return std::nullopt;
        return declaredKnownType(use.declared);
    }

    // The type of `column` read from `src`; nullopt when src has no such
    // column (or, for a subquery of unknown columns, when that is unsure).
    std::optional<KnownType> typeIn(const Source &src, const std::string &column) const
    {
        if (!src.table.empty())
            return declared(src.table, column);
        if (!src.derivedKnown)
            return std::nullopt;
        for (const auto &[name, type] : src.derived) {
            if (name == column)
                return type;
        }
        return std::nullopt;
    }

    // A column's type as the schema or a subquery's select list tells it;
    // Column when that is not known for sure.
    KnownType resolveColumn(const Expr &e) const
    {
        KnownType type = KnownType::Column;
        columnSource(e, type);
        return type;
    }

    // The source a column reads and its type there; nullptr (and Column)
    // when that is not known for sure.
    const Source *columnSource(const Expr &e, KnownType &type) const
    {
        type = KnownType::Column;
        const std::vector<Name> &p = e.parts;
        if (p.size() == 1) {
            // The innermost query block whose tables have the name.
            for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
                const Source *found = nullptr;
                int matches = 0;
                for (const Source &src : scope->sources) {
                    if (src.table.empty() && !src.derivedKnown)
                        return nullptr;
                    if (const auto t = typeIn(src, p[0].text)) {
                        found = &src;
                        type = *t;
                        ++matches;
                    }
                }
                if (matches > 1)
                    type = KnownType::Column;
                if (matches > 0)
                    return matches == 1 ? found : nullptr;
            }
            return nullptr;
        }
        const Source *src = p.size() == 2   ? findSource(p[0].text)
                            : p.size() == 3 ? findTable(p[0], p[1])
                                            : nullptr;
        if (!src)
            return nullptr;
        const auto t = typeIn(*src, p.back().text);
        if (!t)
            return nullptr;
        type = *t;
        return src;
    }

    // Whether e is a text (or NULL) whenever it runs, not only in Oracle's
    // eyes: a literal, ||, a character function or conversion, or a
    // VARCHAR2 column of a table (whose values SQLite stores as text).
    bool isSurelyText(const Expr &e) const
    {
        switch (e.kind) {
        case ExprKind::String:
            return !e.text.empty();
        case ExprKind::Binary:
            return e.op == "||";
        case ExprKind::Call:
        case ExprKind::Cast:
            return typeOf(e) == KnownType::Text;
        case ExprKind::Column: {
            KnownType type;
            const Source *src = columnSource(e, type);
            return src && !src->table.empty() && type == KnownType::Text;
        }
        default:
            return false;
        }
    }

    // Whether a text expression is never NULL: a literal, or || with one.
    static bool neverEmpty(const Expr &e)
    {
        if (e.kind == ExprKind::String)
            return !e.text.empty();
        return e.kind == ExprKind::Binary && e.op == "||"
               && (neverEmpty(*e.args[0]) || neverEmpty(*e.args[1]));
    }

    // --- queries -------------------------------------------------------------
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
        if (q.select) {
            printSelect(*q.select, &q.orderBy, &q);
        } else if (q.terms.size() == 1 && q.setOps.empty()) {
            out_ += "SELECT * FROM (";
            printQuery(*q.terms.front());
            out_ += ")";
            printOrderBy(q.orderBy);
        } else {
            for (std::size_t i = 0; i < q.terms.size(); ++i) {
                if (i > 0) {
                    const std::string &op = q.setOps[i - 1];
                    out_ += " " + (op == "MINUS" ? std::string("EXCEPT") : op) + " ";
                }
                const Query &term = *q.terms[i];
                if (term.select && term.orderBy.empty()) {
                    printSelect(*term.select, nullptr);
                } else {
                    out_ += "SELECT * FROM (";
                    printQuery(term);
                    out_ += ")";
                }
            }
            printOrderBy(q.orderBy);
        }
        hier_ = saved;
    }

    void printOrderBy(const std::vector<OrderItem> &items)
    {
        if (items.empty())
            return;
        out_ += " ORDER BY ";
        printOrderItems(items);
    }

    void printOrderItems(const std::vector<OrderItem> &items)
    {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printOrderItem(*items[i].expr, items[i]);
        }
    }

    // `key` sorted the way `how` says.
    void printOrderItem(const Expr &key, const OrderItem &how)
    {
        printExpr(key);
        out_ += how.descending ? " DESC" : " ASC";
        // Oracle sorts NULLs as the greatest value.
        OrderItem::Nulls nulls = how.nulls;
        if (nulls == OrderItem::Nulls::Default)
            nulls = how.descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
        out_ += nulls == OrderItem::Nulls::First ? " NULLS FIRST" : " NULLS LAST";
    }

    // owner: the query whose ORDER BY is *orderBy, when it has one.
    void printSelect(const Select &s, const std::vector<OrderItem> *orderBy,
                     const Query *owner = nullptr)
    {
        const bool siblings = owner && owner->siblings;
        const bool outerRownum = rownumItems_;  // an enclosing select item's
        rownumItems_ = false;
        scopes_.push_back(scopeOf(s.from));
        std::vector<const TableRef *> entries;
        for (const TableRef &ref : s.from) {
            if (!isDual(ref))
                entries.push_back(&ref);
        }
        out_ += "SELECT ";
        if (s.distinct)
            out_ += "DISTINCT ";
        // The FROM clause of a hierarchical query decides what LEVEL is, so
        // print it first into a side buffer and splice it after the items.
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
        if (entries.empty() && !s.connectBy) {
            // DUAL alone: Oracle's one-row table with its one column.
            out_ += " FROM (SELECT 'X' AS \"DUMMY\") AS "
                    + quote(s.from[0].alias ? s.from[0].alias->text : std::string("DUAL"));
        }
        std::string from = std::move(out_);
        std::vector<std::string> fromBinds = std::move(binds_);
        out_ = std::move(head);
        binds_ = std::move(headBinds);
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            const SelectItem &item = s.items[i];
            if (item.star) {
                if (item.starOf.empty()) {
                    out_ += "*";
                } else {
                    out_ += quote(starSource(item)) + ".*";
                }
                continue;
            }
            rownumItems_ = !groups(s) && !s.connectBy;
            printExpr(*item.expr);
            rownumItems_ = false;
            out_ += " AS " + quote(item.oracleName);
        }
        out_ += from;
        binds_.insert(binds_.end(), fromBinds.begin(), fromBinds.end());
        if (!filters.empty()) {
            out_ += " WHERE ";
            for (std::size_t i = 0; i < filters.size(); ++i) {
                if (i > 0)
                    out_ += " AND ";
                printExpr(*filters[i]);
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
            printExpr(*s.having);
        }
        if (siblings) {
            // Depth first, each row's children in the order of the keys.
            out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__SORT\"";
        } else if (orderBy && orderBy->empty() && s.connectBy && !groups(s)) {
            // Oracle returns a hierarchy depth first, each row before its
            // children; the walk's path of rowids sorts that way (',' sorts
            // before the digits).
            out_ += " ORDER BY " + scopes_.back().walk.alias + ".\"__PATH\"";
        } else if (orderBy) {
            printOrderBy(*orderBy);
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

    // WHERE ROWNUM <= n (also < n, = 1, n >= ROWNUM) as a top-level
    // conjunct: Oracle numbers the rows that pass the other conditions and
    // stops at n, before any grouping or sorting of the same query block.
    struct RowLimit {
        const Expr *bound = nullptr;
        std::string op;  // ROWNUM <op> bound: "<=", "<" or "="
    };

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
            if (right) {
                for (const auto &[from, to] : mirrored) {
                    if (op == from)
                        op = to;
                }
            }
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
            long double n = limit.op == "<="  ? std::floor(v)
                            : limit.op == "<" ? std::ceil(v) - 1
                                              : (v == 1 ? 1 : 0);
            out_ += std::to_string(static_cast<long long>(std::clamp(n, 0.0L, 1e18L)));
            return;
        }
        out_ += limit.op == "<=" ? "MAX(0, COALESCE(ORA_FLOOR(" : "MAX(0, COALESCE(ORA_CEIL(";
        printExpr(b);
        out_ += limit.op == "<=" ? "), 0))" : ") - 1, 0))";
    }

    std::string starSource(const SelectItem &item) const
    {
        const std::vector<Name> &q = item.starOf;
        const Source *src = nullptr;
        if (q.size() == 1)
            src = findSource(q[0].text);
        else if (q.size() == 2)
            src = findTable(q[0], q[1]);
        if (!src)
            failAt(0, 0, dotted(q) + ".*", "Unknown table in select list");
        return src->visible;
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
            if (ref.alias)
                out_ += " AS " + quote(ref.alias->text);
            return;
        }
        out_ += quote(objectName(ref.name));
        // A schema-qualified table keeps its bare name as alias, so that the
        // statement may still name it TABLE.COLUMN.
        if (ref.alias)
            out_ += " AS " + quote(ref.alias->text);
        else if (ref.name.size() > 1)
            out_ += " AS " + quote(ref.name.back().text);
    }

    static std::string visibleName(const TableRef &ref)
    {
        if (ref.alias)
            return ref.alias->text;
        return ref.name.empty() ? std::string() : ref.name.back().text;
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
            for (std::size_t i = 0; i < entries.size(); ++i) {
                if (visibleName(*entries[i]) == *marked.begin())
                    index = i;
            }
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
            printJoined(*entries[i], first);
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
                    printExpr(*onOf[i][k]);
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

    std::string qualifierOf(const Expr &c) const
    {
        if (c.parts.size() == 3) {
            if (const Source *src = findTable(c.parts[0], c.parts[1]))
                return src->visible;
        }
        return c.parts[0].text;
    }

    void printJoined(const TableRef &ref, bool first)
    {
        if (!first) {
            switch (ref.join) {
            case TableRef::Join::Comma:
                out_ += ", ";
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
            printExpr(*ref.on);
        }
    }

    // START WITH ... CONNECT BY over one table: a recursive CTE walks the
    // rows by rowid, carrying the path so that a loop in the data raises
    // ORA-01436 (or is cut, with NOCYCLE) instead of running forever.
    void printHierarchicalFrom(const Select &s, const std::vector<const TableRef *> &entries,
                               const std::vector<OrderItem> *siblings)
    {
        if (entries.size() != 1 || entries[0]->subquery
            || entries[0]->join != TableRef::Join::Comma)
            failAt(s.line, s.column, "CONNECT BY", "CONNECT BY is supported over one table only");
        const TableRef &ref = *entries[0];
        const std::string table = quote(objectName(ref.name));
        const std::string vis = quote(visibleName(ref));
        const int n = ++counter_;
        const std::string cte = quote("__CB" + std::to_string(n));
        const std::string h = quote("__H" + std::to_string(n));
        // A copy: printing subqueries below grows scopes_.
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
                + (siblings ? ", \"__PARENT\"" : "") + ") AS (SELECT " + vis + ".rowid, 1, ',' || "
                + vis + ".rowid || ',', " + vis + ".rowid";
        for (const Expr *path : walk.paths)
            printPathStep(*path);
        if (siblings)
            out_ += ", NULL";
        out_ += " FROM " + table + " AS " + vis;
        if (s.startWith) {
            out_ += " WHERE ";
            printExpr(*s.startWith);
        }
        hier_ = Hierarchy{true, false, visibleName(ref), visibleName(ref)};
        out_ += " UNION ALL SELECT " + vis + ".rowid, " + cte + ".\"__LVL\" + 1, " + cte
                + ".\"__PATH\" || " + vis + ".rowid || ',', " + cte + ".\"__ROOT\"";
        for (std::size_t i = 0; i < walk.paths.size(); ++i) {
            out_ += ", ORA_CONCAT(" + cte + ".\"__P" + std::to_string(i + 1) + "\"";
            printPathStep(*walk.paths[i]);
            out_ += ")";
        }
        if (siblings)
            out_ += ", " + cte + ".\"__PATH\"";
        out_ += " FROM " + cte + " JOIN " + table + " AS \"__PRIOR\" ON \"__PRIOR\".rowid = " + cte
                + ".\"__RID\" JOIN " + table + " AS " + vis + " ON ";
        printExpr(*s.connectBy);
        out_ += " WHERE CASE WHEN instr(" + cte + ".\"__PATH\", ',' || " + vis
                + ".rowid || ',') = 0 THEN 1 WHEN coalesce((";
        printExpr(*s.connectBy);
        out_ += "), 0) = 0 THEN 0 ELSE ";
        out_ += s.noCycle ? "0" : "ORA_X_RAISE('ORA-01436: CONNECT BY loop in user data')";
        out_ += " END";
        hier_ = Hierarchy{};
        out_ += ")";
        if (siblings) {
            printSiblingOrder(s, *siblings, n, columnList);
        } else {
            out_ += " SELECT " + columnList("") + " FROM " + cte;
        }
        out_ += ") AS " + h + " JOIN " + table + " AS " + vis + " ON " + vis + ".rowid = " + h
                + ".\"__RID\"";
        scopes_.back().levelRef = h + ".\"__LVL\"";
    }

    // ORDER SIBLINGS BY: each row of the walk gets its rank among the rows
    // with the same parent row, and "__SORT" chains the ranks from the root
    // down, so that sorting by it keeps the walk depth first.
    template <class ColumnList>
    void printSiblingOrder(const Select &s, const std::vector<OrderItem> &keys, int n,
                           const ColumnList &columnList)
    {
        const Walk walk = scopes_.back().walk;  // a copy: subqueries in keys grow scopes_
        const std::string cte = quote("__CB" + std::to_string(n));
        const std::string ranked = quote("__RK" + std::to_string(n));
        const std::string sorted = quote("__SO" + std::to_string(n));
        const std::string vis = quote(walk.visible);
        const std::string table = walk.table;
        out_ += ", " + ranked + " AS (SELECT " + cte
                + ".*, printf('%010d', ROW_NUMBER() OVER (PARTITION BY " + cte
                + ".\"__PARENT\" ORDER BY ";
        // Keys read the row itself; LEVEL is the same for all siblings.
        hier_ = Hierarchy{true, false, walk.visible, walk.visible};
        hier_.priorAllowed = false;
        scopes_.back().levelRef = cte + ".\"__LVL\"";
        for (const OrderItem &key : keys) {
            const Expr &expr = siblingKey(s, *key.expr);
            if (hasAggregate(&expr))
                failAt(expr.line, expr.column, "ORDER SIBLINGS BY",
                       "ORA-30929: ORDER SIBLINGS BY clause not allowed here");
            printOrderItem(expr, key);
            out_ += ", ";
        }
        scopes_.back().levelRef.clear();
        hier_ = Hierarchy{};
        out_ += vis + ".rowid)) AS \"__RANK\" FROM " + cte + " JOIN " + table + " AS " + vis
                + " ON " + vis + ".rowid = " + cte + ".\"__RID\"), " + sorted + "(" + columnList("")
                + ", \"__SORT\") AS (SELECT " + columnList("") + ", \"__RANK\" FROM " + ranked
                + " WHERE \"__PARENT\" IS NULL UNION ALL SELECT " + columnList(ranked + ".") + ", "
                + sorted + ".\"__SORT\" || " + ranked + ".\"__RANK\" FROM " + sorted + " JOIN "
                + ranked + " ON " + ranked + ".\"__PARENT\" = " + sorted + ".\"__PATH\") SELECT "
                + columnList("") + ", \"__SORT\" FROM " + sorted;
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
        if (key.kind == ExprKind::Column && key.parts.size() == 1) {
            for (std::size_t i = 0; i < s.items.size(); ++i) {
                if (s.items[i].alias && s.items[i].alias->text == key.parts[0].text)
                    return itemAt(i);
            }
        }
        return key;
    }

    // ", ORA_CONCAT(sep, x)": one step of SYS_CONNECT_BY_PATH(x, sep).
    void printPathStep(const Expr &path)
    {
        out_ += ", ORA_CONCAT(";
        printExpr(*path.args[1]);
        out_ += ", ";
        printExpr(*path.args[0]);
        out_ += ")";
    }

    // SYS_CONNECT_BY_PATH calls of an expression, not inside subqueries.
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

    // A copy: printing subqueries grows scopes_, so no reference into it
    // may be held while printing.
    std::optional<Walk> currentWalk() const
    {
        if (scopes_.empty() || scopes_.back().walk.alias.empty())
            return std::nullopt;
        return scopes_.back().walk;
    }

    // SYS_CONNECT_BY_PATH(x, sep): sep || x of every row from the root down
    // to this one, built while the walk steps.
    void printPath(const Expr &e)
    {
        const std::optional<Walk> walk = currentWalk();
        const auto at = walk ? std::find(walk->paths.begin(), walk->paths.end(), &e)
                             : std::vector<const Expr *>::iterator();
        if (!walk || at == walk->paths.end())
            failAt(e.line, e.column, "SYS_CONNECT_BY_PATH",
                   "SYS_CONNECT_BY_PATH is allowed only in the select list or WHERE of a "
                   "hierarchical query");
        out_ += walk->alias + ".\"__P" + std::to_string(at - walk->paths.begin() + 1) + "\"";
    }

    // The walk of the hierarchical query whose select list or WHERE is
    // being printed; refuses `what` anywhere else.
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
        out_ += " FROM " + walk.table + " AS \"__ROOT\" WHERE \"__ROOT\".rowid = " + walk.alias
                + ".\"__ROOT\")";
        hier_ = saved;
    }

    // CONNECT_BY_ISLEAF: 1 when no row is this row's child by CONNECT BY.
    void printIsLeaf(const Expr &e)
    {
        const Walk walk = walkFor(e, "CONNECT_BY_ISLEAF");
        const Hierarchy saved = hier_;
        hier_ = Hierarchy{true, false, walk.visible, "__CHILD", walk.visible};
        out_ += "(NOT EXISTS (SELECT 1 FROM " + walk.table + " AS \"__CHILD\" WHERE ";
        printExpr(*walk.connectBy);
        out_ += "))";
        hier_ = saved;
    }

    // --- expressions -----------------------------------------------------
    void printExpr(const Expr &e)
    {
        // DECODE and CONNECT BY print an operand more than once, so nesting
        // them could make the translation grow exponentially with the text.
        if (out_.size() > kMaxTranslatedSize)
            failAt(e.line, e.column, e.parts.empty() ? std::string() : dotted(e.parts),
                   "Statement too large once translated");
        switch (e.kind) {
        case ExprKind::Column:
            printColumn(e);
            return;
        case ExprKind::String:
            out_ += e.text.empty() ? std::string("NULL")
                                   : stringLiteral(e.text);  // '' is NULL in Oracle
            return;
        case ExprKind::Number:
            out_ += e.text;
            return;
        case ExprKind::Null:
            out_ += "NULL";
            return;
        case ExprKind::Bind:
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
            out_ += e.negated ? "(NOT ORA_LIKE(" : "ORA_LIKE(";
            printArgs(e.args);
            out_ += e.negated ? "))" : ")";
            return;
        case ExprKind::IsNull:
            out_ += "(";
            printExpr(*e.args[0]);
            out_ += e.negated ? " IS NOT NULL)" : " IS NULL)";
            return;
        case ExprKind::Cast:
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
        out_ += "CASE";
        if (e.operand) {
            out_ += " ";
            printExpr(*e.operand);
        }
        for (std::size_t i = 0; i + 1 < e.args.size(); i += 2) {
            out_ += " WHEN ";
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

    // x [NOT] BETWEEN lo AND hi is x >= lo AND x <= hi, each with Oracle's
    // conversions; SQLite's BETWEEN when both need at most a number.
    void printBetween(const Expr &e)
    {
        const KnownType x = typeOf(*e.args[0]);
        const Comparison low = comparisonOf(x, typeOf(*e.args[1]));
        const Comparison high = comparisonOf(x, typeOf(*e.args[2]));
        if (low == Comparison::AtRunTime || high == Comparison::AtRunTime
            || leftTarget(low) != leftTarget(high)) {
            out_ += e.negated ? "(NOT (" : "((";
            printComparison(*e.args[0], ">=", *e.args[1]);
            out_ += " AND ";
            printComparison(*e.args[0], "<=", *e.args[2]);
            out_ += "))";
            return;
        }
        out_ += "(";
        printConverted(*e.args[0], leftTarget(low));
        out_ += e.negated ? " NOT BETWEEN " : " BETWEEN ";
        printConverted(*e.args[1], rightTarget(low));
        out_ += " AND ";
        printConverted(*e.args[2], rightTarget(high));
        out_ += ")";
    }

    // x [NOT] IN (v1, ...) is x = v1 OR ..., each with Oracle's conversions.
    void printInList(const Expr &e)
    {
        const KnownType x = typeOf(*e.args[0]);
        bool mixed = false;  // run-time decisions, or x converted for some values only
        std::optional<KnownType> convertX;
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (typeOf(*e.args[i]) == KnownType::Null)
                continue;
            const Comparison c = comparisonOf(x, typeOf(*e.args[i]));
            mixed = mixed || c == Comparison::AtRunTime || (convertX && *convertX != leftTarget(c));
            convertX = leftTarget(c);
        }
        if (mixed) {
            out_ += e.negated ? "(NOT (" : "((";
            for (std::size_t i = 1; i < e.args.size(); ++i) {
                if (i > 1)
                    out_ += " OR ";
                printComparison(*e.args[0], "=", *e.args[i]);
            }
            out_ += "))";
            return;
        }
        out_ += "(";
        printConverted(*e.args[0], convertX.value_or(KnownType::Unknown));
        out_ += e.negated ? " NOT IN (" : " IN (";
        for (std::size_t i = 1; i < e.args.size(); ++i) {
            if (i > 1)
                out_ += ", ";
            printConverted(*e.args[i], rightTarget(comparisonOf(x, typeOf(*e.args[i]))));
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
            printExpr(arg);
            out_ += ")";
        } else if (e.op == "+") {
            printExpr(arg);
        } else if (e.op == "-") {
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
            if (!hier_.active || hier_.inPrior || !hier_.priorAllowed)
                failAt(e.line, e.column, "PRIOR", "PRIOR is allowed only in CONNECT BY");
            hier_.inPrior = true;
            printExpr(arg);
            hier_.inPrior = false;
        }
    }

    void printBinary(const Expr &e)
    {
        static const std::array<std::pair<const char *, const char *>, 5> arithmetic = {{
            {"+", "ORA_ADD("},
            {"-", "ORA_SUB("},
            {"*", "ORA_MUL("},
            {"/", "ORA_DIV("},
            {"||", "ORA_CONCAT("},
        }};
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
        if (e.op == "AND" || e.op == "OR") {
            out_ += "(";
            printExpr(*e.args[0]);
            out_ += " " + e.op + " ";
            printExpr(*e.args[1]);
            out_ += ")";
            return;
        }
        printComparison(*e.args[0], e.op, *e.args[1]);
    }

    // a || b of two texts with SQLite's ||: Oracle reads a NULL as '' and
    // gives NULL for an empty result.
    void printTextConcat(const Expr &e)
    {
        const Expr &a = *e.args[0], &b = *e.args[1];
        const bool literal = neverEmpty(a) || neverEmpty(b);
        out_ += literal ? "(" : "NULLIF(";
        for (const Expr *side : {&a, &b}) {
            if (side == &b)
                out_ += " || ";
            if (neverEmpty(*side)) {
                printExpr(*side);
            } else {
                out_ += "COALESCE(";
                printExpr(*side);
                out_ += ", '')";
            }
        }
        out_ += literal ? ")" : ", '')";
    }

    // a <op> b with Oracle's implicit conversions: a text compared with a
    // number is read as a number (ORA-01722 when it is none).
    void printComparison(const Expr &a, const std::string &op, const Expr &b)
    {
        Comparison how = comparisonOf(typeOf(a), typeOf(b));
        if (how == Comparison::AsWritten
            && (subqueryColumnAgainstText(a, b) || subqueryColumnAgainstText(b, a)))
            how = Comparison::AtRunTime;
        out_ += "(";
        if (how == Comparison::AtRunTime) {
            out_ += "ORA_CMP(";
            printExpr(a);
            out_ += ", ";
            printExpr(b);
            out_ += ") " + op + " 0)";
            return;
        }
        printConverted(a, leftTarget(how));
        out_ += " " + op + " ";
        printConverted(b, rightTarget(how));
        out_ += ")";
    }

    // A column of a FROM subquery compared with a text literal that is no
    // whole number. The column's type is unknown here (a * or a compound
    // subquery), and
    // SQLite's affinity converts only whole numbers: a NUMBER column against
    // 'abc' would find nothing instead of failing, a DATE column would
    // compare its stored text with '01/02/2024'. ORA_CMP converts the text
    // by the value it meets, as Oracle converts by the column's type.
    bool subqueryColumnAgainstText(const Expr &column, const Expr &text) const
    {
        if (text.kind != ExprKind::String || text.text.empty() || !numericLiteral(text.text).empty()
            || column.kind != ExprKind::Column || typeOf(column) != KnownType::Column
            || scopes_.empty())
            return false;
        if (column.parts.size() == 2) {
            const Source *src = findSource(column.parts[0].text);
            return src && src->table.empty();
        }
        const std::vector<Source> &sources = scopes_.back().sources;
        return column.parts.size() == 1 && !sources.empty()
               && std::all_of(sources.begin(), sources.end(),
                              [](const Source &src) { return src.table.empty(); });
    }

    // e converted to `to` (Number or Text) when its own type may differ;
    // anything else prints e as it stands.
    void printConverted(const Expr &e, KnownType to)
    {
        const KnownType from = typeOf(e);
        if (to == from || from == KnownType::Null || from == KnownType::Column || !isConcrete(to)) {
            printExpr(e);
            return;
        }
        if (to == KnownType::Number && e.kind == ExprKind::String) {
            const std::string literal = numericLiteral(e.text);
            if (!literal.empty()) {
                out_ += literal;
                return;
            }
        }
        out_ += to == KnownType::Number ? "ORA_TO_NUMBER("
                : to == KnownType::Text ? "ORA_TO_CHAR("
                                        : "ORA_AS_DATE(";
        printExpr(e);
        out_ += ")";
    }

    void printColumn(const Expr &e)
    {
        const std::vector<Name> &p = e.parts;
        if (p.size() == 1) {
            const Name &n = p[0];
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
                    if (!rownumItems_)
                        failAt(e.line, e.column, "ROWNUM",
                               "ROWNUM is supported in the select list and as a WHERE limit");
                    out_ += "ROW_NUMBER() OVER ()";
                    return;
                }
                if (n.text == "LEVEL") {
                    if (scopes_.empty() || scopes_.back().levelRef.empty())
                        failAt(e.line, e.column, "LEVEL", "LEVEL outside a hierarchical query");
                    out_ += scopes_.back().levelRef;
                    return;
                }
                if (n.text == "ROWID") {
                    const Scope *scope = scopes_.empty() ? nullptr : &scopes_.back();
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
            if (hier_.active)
                out_ += quote(hier_.inPrior ? hier_.prior : hier_.child) + ".";
            out_ += quote(n.text);
            return;
        }
        const Source *src = nullptr;
        if (p.size() == 2)
            src = findSource(p[0].text);
        else if (p.size() == 3)
            src = findTable(p[0], p[1]);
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
            out_ += quote(qualifier) + ".rowid";
        else
            out_ += quote(qualifier) + "." + quote(col.text);
    }

    void printRoutine(const Expr &e)
    {
        if (e.over)
            failAt(e.line, e.column, dotted(e.parts),
                   "OVER is allowed only with aggregate functions");
        out_ += routineName(e.parts, e.line, e.column) + "(";
        printArgs(e.args);
        out_ += ")";
    }

    static std::string routineName(const std::vector<Name> &parts, int line, int column)
    {
        const std::string name = objectName(parts);
        for (char c : name) {
            const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')
                            || (c >= '0' && c <= '9') || c == '_' || c == '$';
            if (!ok)
                failAt(line, column, dotted(parts), "Unsupported routine name");
        }
        return name;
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
        if (e.over && !aggregate && !contains(kNativeFunctions, name))
            failAt(e.line, e.column, name, "OVER is not supported with this function");
        if (name == "NVL" || (name == "COALESCE" && !e.over)) {
            if (name == "NVL" && e.args.size() != 2)
                failAt(e.line, e.column, name, "NVL takes two arguments");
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
        if (contains(kOracleFunctions, name))
            out_ += "ORA_" + name + "(";
        else if (contains(kNativeFunctions, name))
            out_ += name + "(";
        else
            failAt(e.line, e.column, name, "Unknown function");
        if (e.distinct)
            out_ += "DISTINCT ";
        if (e.star)
            out_ += "*";
        printArgs(e.args);
        out_ += ")";
        if (e.over) {
            out_ += " OVER (";
            if (!e.over->partitionBy.empty()) {
                out_ += "PARTITION BY ";
                printArgs(e.over->partitionBy);
            }
            if (!e.over->orderBy.empty()) {
                out_ += e.over->partitionBy.empty() ? "ORDER BY " : " ORDER BY ";
                printOrderItems(e.over->orderBy);
            }
            out_ += ")";
        }
    }

    // NVL(a, b) and COALESCE(a, ...) return the type of a: the others are
    // converted to it. COALESCE refuses a number after a text (ORA-00932).
    void printCoalesce(const Expr &e)
    {
        const KnownType first = typeOf(*e.args.at(0));
        if (first == KnownType::Text && e.parts[0].text == "COALESCE") {
            for (const ExprPtr &a : e.args) {
                if (typeOf(*a) == KnownType::Number)
                    failAt(a->line, a->column, "COALESCE",
                           "ORA-00932: inconsistent datatypes: expected CHAR got NUMBER");
            }
        }
        out_ += "COALESCE(";
        for (std::size_t i = 0; i < e.args.size(); ++i) {
            if (i > 0)
                out_ += ", ";
            printConverted(*e.args[i], first);
        }
        out_ += ")";
    }

    // DECODE(x, s1, r1, ..., [default]): NULL matches NULL, hence IS.
    void printDecode(const Expr &e)
    {
        if (e.args.size() < 3)
            failAt(e.line, e.column, "DECODE", "DECODE takes at least three arguments");
        // The expression and every search value are compared in the type of
        // the first search value; every result is returned in the type of
        // the first result (DECODE in the SQL Language Reference).
        const KnownType search = typeOf(*e.args[1]);
        const KnownType result = typeOf(*e.args[2]);
        out_ += "CASE";
        std::size_t i = 1;
        for (; i + 1 < e.args.size(); i += 2) {
            out_ += " WHEN ";
            printConverted(*e.args[0], search);
            out_ += " IS ";
            printConverted(*e.args[i], search);
            out_ += " THEN ";
            printConverted(*e.args[i + 1], result);
        }
        if (i < e.args.size()) {
            out_ += " ELSE ";
            printConverted(*e.args[i], result);
        }
        out_ += " END";
    }

    static bool isSingleRowByConstruction(const Query &q)
    {
        if (!q.select || !q.select->groupBy.empty() || q.select->items.empty())
            return false;
        const SelectItem &first = q.select->items.front();
        return first.expr && first.expr->kind == ExprKind::Call && !first.expr->over
               && first.expr->parts.size() == 1 && contains(kAggregates, first.expr->parts[0].text);
    }

    // Oracle fails a scalar subquery that finds more than one row
    // (ORA-01427) where SQLite would quietly take the first.
    void printScalarSubquery(const Query &q)
    {
        std::vector<std::string> columns;
        bool starred = false;
        queryColumns(q, columns, starred);
        if (isSingleRowByConstruction(q) || starred || columns.size() != 1) {
            out_ += "(";
            printQuery(q);
            out_ += ")";
            return;
        }
        out_ +=
            "(SELECT CASE WHEN COUNT(*) > 1 THEN ORA_X_RAISE('ORA-01427: single-row subquery returns more than "
            "one row') ELSE MAX("
            + quote(columns.front()) + ") END FROM (";
        printQuery(q);
        out_ += " LIMIT 2))";
    }

    // --- DML, DDL and calls -------------------------------------------------
    void printDml(const Statement &s)
    {
        if (s.kind == Statement::Kind::Insert) {
            const Insert &ins = *s.insert;
            out_ += "INSERT INTO " + quote(objectName(ins.table));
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
                printArgs(ins.values);
                out_ += ")";
                scopes_.pop_back();
            }
        } else if (s.kind == Statement::Kind::Update) {
            const Update &up = *s.update;
            scopes_.push_back(singleTableScope(up.table, up.alias));
            out_ += "UPDATE " + quote(objectName(up.table)) + " AS "
                    + quote(scopes_.back().sources[0].visible) + " SET ";
            for (std::size_t i = 0; i < up.assignments.size(); ++i) {
                out_ += (i > 0 ? ", " : "") + quote(up.assignments[i].column.text) + " = ";
                printExpr(*up.assignments[i].value);
            }
            if (up.where) {
                out_ += " WHERE ";
                printExpr(*up.where);
            }
            scopes_.pop_back();
        } else if (s.kind == Statement::Kind::Delete) {
            const Delete &del = *s.del;
            scopes_.push_back(singleTableScope(del.table, del.alias));
            out_ += "DELETE FROM " + quote(objectName(del.table)) + " AS "
                    + quote(scopes_.back().sources[0].visible);
            if (del.where) {
                out_ += " WHERE ";
                printExpr(*del.where);
            }
            scopes_.pop_back();
        }
    }

    static Scope singleTableScope(const std::vector<Name> &table, const std::optional<Name> &alias)
    {
        Scope scope;
        Source src;
        src.visible = alias ? alias->text : table.back().text;
        src.table = table;
        scope.sources.push_back(std::move(src));
        return scope;
    }

    void printCallStatement(const Call &call)
    {
        scopes_.push_back(Scope{});
        out_ += "SELECT " + routineName(call.routine, 0, 0) + "(";
        printArgs(call.args);
        out_ += ")";
        scopes_.pop_back();
    }

    void printForeignKey(const ForeignKey &fk)
    {
        out_ += " REFERENCES " + quote(objectName(fk.table));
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

    void printConstantExpr(const Expr &e)
    {
        const std::size_t binds = binds_.size();
        out_ += "(";
        printExpr(e);
        out_ += ")";
        if (binds_.size() != binds)
            failAt(e.line, e.column, ":" + binds_.back(),
                   "Bind variables are not allowed in table definitions");
    }

    void printDdl(const Statement &s)
    {
        scopes_.push_back(Scope{});
        if (s.kind == Statement::Kind::DropTable) {
            out_ += "DROP TABLE " + quote(objectName(s.dropTable));
        } else if (s.kind == Statement::Kind::CreateIndex) {
            const CreateIndex &idx = *s.createIndex;
            out_ += std::string("CREATE ") + (idx.unique ? "UNIQUE " : "") + "INDEX "
                    + quote(objectName(idx.name)) + " ON " + quote(objectName(idx.table)) + " (";
            for (std::size_t i = 0; i < idx.columns.size(); ++i) {
                out_ += (i > 0 ? ", " : "") + quote(idx.columns[i].expr->parts[0].text);
                if (idx.columns[i].descending)
                    out_ += " DESC";
            }
            out_ += ")";
        } else {
            const CreateTable &t = *s.createTable;
            // A global temporary table becomes a table of the connection's
            // temp schema, which SQLite searches before the file's tables.
            out_ += t.globalTemporary ? "CREATE TEMP TABLE " : "CREATE TABLE ";
            out_ += quote(objectName(t.name)) + " (";
            for (std::size_t i = 0; i < t.columns.size(); ++i) {
                const ColumnDef &c = t.columns[i];
                out_ += (i > 0 ? ", " : "") + quote(c.name.text) + " " + c.type;
                if (c.primaryKey)
                    out_ += " PRIMARY KEY";
                if (c.notNull)
                    out_ += " NOT NULL";
                if (c.unique)
                    out_ += " UNIQUE";
                if (c.defaultValue) {
                    out_ += " DEFAULT ";
                    printConstantExpr(*c.defaultValue);
                }
                if (c.check) {
                    out_ += " CHECK ";
                    printConstantExpr(*c.check);
                }
                if (c.references)
                    printForeignKey(*c.references);
            }
            for (const TableConstraint &c : t.constraints) {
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
                    printConstantExpr(*c.check);
                    break;
                }
            }
            out_ += ")";
        }
        scopes_.pop_back();
    }

    const Schema *schema_;
    std::vector<SchemaUse> *uses_;
    ColumnTyper typer_ = [this](const Expr &e) { return resolveColumn(e); };
    // Names and types of the select list last printed, for a FROM subquery.
    std::vector<std::pair<std::string, KnownType>> lastItems_;
    bool lastItemsKnown_ = false;
    std::string out_;
    std::vector<std::string> binds_;
    std::vector<Scope> scopes_;
    Hierarchy hier_;
    int counter_ = 0;
    bool rownumItems_ = false;  // printing a select item where ROWNUM may stand
};

}  // namespace

Translation printForSqlite(const ast::Statement &statement, const Schema *schema,
                           std::vector<SchemaUse> *uses)
{
    return Printer(schema, uses).print(statement);
}

}  // namespace korva::oracle

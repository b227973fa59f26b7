#include "platform/oracle/translator/internal/name_scopes.h"

#include <algorithm>

namespace korva::oracle::printing {

NameScopes::Scope NameScopes::scopeOf(const std::vector<TableRef> &from)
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

const NameScopes::Source *NameScopes::findSource(const std::string &visible) const
{
    for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        for (const Source &src : it->sources) {
            if (!src.visible.empty() && src.visible == visible)
                return &src;
        }
    }
    return nullptr;
}

const NameScopes::Source *NameScopes::findTable(const Name &schema, const Name &table) const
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

KnownType NameScopes::typeOf(const Expr &e) const
{
    return knownType(e, typer_);
}

// The type of table.column from the schema; nullopt when it has none.
std::optional<KnownType> NameScopes::declared(const std::vector<Name> &table,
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
std::optional<KnownType> NameScopes::typeIn(const Source &src, const std::string &column) const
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
KnownType NameScopes::resolveColumn(const Expr &e) const
{
    KnownType type = KnownType::Column;
    columnSource(e, type);
    return type;
}

// The source a column reads and its type there; nullptr (and Column)
// when that is not known for sure.
const NameScopes::Source *NameScopes::columnSource(const Expr &e, KnownType &type) const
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
bool NameScopes::isSurelyText(const Expr &e) const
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

std::string NameScopes::starSource(const SelectItem &item) const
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

std::string NameScopes::qualifierOf(const Expr &c) const
{
    if (c.parts.size() == 3) {
        if (const Source *src = findTable(c.parts[0], c.parts[1]))
            return src->visible;
    }
    return c.parts[0].text;
}

// A copy: printing subqueries grows scopes_, so no reference into it
// may be held while printing.
std::optional<NameScopes::Walk> NameScopes::currentWalk() const
{
    if (scopes_.empty() || scopes_.back().walk.alias.empty())
        return std::nullopt;
    return scopes_.back().walk;
}

NameScopes::Scope NameScopes::singleTableScope(const std::vector<Name> &table,
                                               const std::optional<Name> &alias)
{
    Scope scope;
    Source src;
    src.visible = alias ? alias->text : table.back().text;
    src.table = table;
    scope.sources.push_back(std::move(src));
    return scope;
}

void NameScopes::rememberSelectList(const Select &s,
                                    const std::function<KnownType(const Expr &)> &typeOf)
{
    lastItems_.clear();
    lastItemsKnown_ = true;
    for (const SelectItem &item : s.items) {
        if (item.star)
            lastItemsKnown_ = false;
        else
            lastItems_.emplace_back(item.oracleName, typeOf(*item.expr));
    }
}

}  // namespace korva::oracle::printing

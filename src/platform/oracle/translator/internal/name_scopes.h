#pragma once
// The query blocks a printer is inside and what their names mean: which
// table or subquery a column reads, and the Oracle type it has there (from
// the schema the caller passed, or from a FROM subquery's select list).
// Backend-neutral: every printer derives from NameScopes and pushes a Scope
// for each query block it prints.
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/internal/printer_support.h"
#include "platform/oracle/translator/translator.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korva::oracle {

// A column whose declared type ("" when there is no such column) the
// translation relied on.
struct SchemaUse {
    std::string table;
    std::string column;
    std::string declared;
    bool operator==(const SchemaUse &) const = default;
};

namespace printing {

class NameScopes {
public:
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

    // Column types come from `schema` when given; each one looked up is
    // added to `uses`.
    NameScopes(const Schema *schema, std::vector<SchemaUse> *uses) : schema_(schema), uses_(uses) {}
    NameScopes(const NameScopes &) = delete;
    NameScopes &operator=(const NameScopes &) = delete;

protected:
    // --- scopes -------------------------------------------------------------
    static Scope scopeOf(const std::vector<TableRef> &from);
    static Scope singleTableScope(const std::vector<Name> &table, const std::optional<Name> &alias);
    const Source *findSource(const std::string &visible) const;
    const Source *findTable(const Name &schema, const Name &table) const;
    std::string starSource(const SelectItem &item) const;
    std::string qualifierOf(const Expr &c) const;
    std::optional<Walk> currentWalk() const;

    // --- column types -------------------------------------------------------
    KnownType typeOf(const Expr &e) const;
    std::optional<KnownType> declared(const std::vector<Name> &table,
                                      const std::string &column) const;
    std::optional<KnownType> typeIn(const Source &src, const std::string &column) const;
    KnownType resolveColumn(const Expr &e) const;
    const Source *columnSource(const Expr &e, KnownType &type) const;
    bool isSurelyText(const Expr &e) const;

    // --- comma joins with (+) (outer_joins.cpp) ------------------------------
    struct OuterJoins {
        // The conditions that become the ON of each entry's LEFT JOIN
        // (none: the entry is joined as written).
        std::vector<std::vector<const Expr *>> onOf;
        // The entries in the order they print: the unmarked ones, then each
        // outer-joined one once the tables its ON names are printed.
        std::vector<std::size_t> order;
    };
    // Moves each filter that marks a table with (+) out of `filters` into
    // the ON of that table; nothing when no filter marks one. Refuses what
    // Oracle refuses: marks on two tables or inside OR, marks beside JOIN,
    // every table marked, ON conditions that wait on each other.
    std::optional<OuterJoins> takeOuterJoins(const std::vector<const TableRef *> &entries,
                                             std::vector<const Expr *> &filters) const;

    // Keeps the names and types of the select list just printed (its scope
    // still open) for the FROM subquery it may be; `typeOf` is the printer's
    // (a printer that knows its binds' types tells them).
    void rememberSelectList(const Select &s, const std::function<KnownType(const Expr &)> &typeOf);

    std::vector<Scope> scopes_;
    // Names and types of the select list last printed, for a FROM subquery.
    std::vector<std::pair<std::string, KnownType>> lastItems_;
    bool lastItemsKnown_ = false;

private:
    std::string tableOf(const Expr &column) const;
    std::vector<std::size_t>
    outerJoinOrder(const std::vector<const TableRef *> &entries,
                   const std::vector<std::vector<const Expr *>> &onOf) const;

    const Schema *schema_;
    std::vector<SchemaUse> *uses_;
    ColumnTyper typer_ = [this](const Expr &e) { return resolveColumn(e); };
};

}  // namespace printing
}  // namespace korva::oracle

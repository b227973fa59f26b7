#pragma once
// The query blocks a printer is inside and what their names mean: which
// table or subquery a column reads, and the Oracle type it has there (from
// the schema the caller passed, or from a FROM subquery's select list).
// Backend-neutral: every printer derives from NameScopes and pushes a Scope
// for each query block it prints.
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/internal/printer_support.h"
#include "platform/oracle/translator/translator.h"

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

    // Keeps the names and types of the select list just printed (its scope
    // still open) for the FROM subquery it may be.
    void rememberSelectList(const Select &s);

    std::vector<Scope> scopes_;
    // Names and types of the select list last printed, for a FROM subquery.
    std::vector<std::pair<std::string, KnownType>> lastItems_;
    bool lastItemsKnown_ = false;

private:
    const Schema *schema_;
    std::vector<SchemaUse> *uses_;
    ColumnTyper typer_ = [this](const Expr &e) { return resolveColumn(e); };
};

}  // namespace printing
}  // namespace korva::oracle

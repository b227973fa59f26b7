/*
 * Turns a printer's object name back into its schema and table, and a PostgreSQL format_type name
 * into the Oracle type family the translator works with. The catalog query skips system and
 * dropped columns and lists the rest in column order.
 */
#include "platform/oracle/translator/postgres/postgres_schema.h"

namespace korva::oracle {

const char *const kPostgresColumnTypesQuery =
    "SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
    "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relname = $1 AND n.nspname = COALESCE(NULLIF($2, ''), current_schema()) "
    "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";

std::pair<std::string, std::string> schemaAndTable(const std::string &objectName)
{
    // The first "__" splits the name, so KORVA_VEN__PEDIDO gives (KORVA_VEN, PEDIDO). A name with
    // no "__", or one that starts with it, is a table in the current schema.
    const std::size_t at = objectName.find("__");
    if (at == std::string::npos || at == 0)
        return {std::string(), objectName};
    return {objectName.substr(0, at), objectName.substr(at + 2)};
}

std::string oracleTypeOfPostgres(const std::string &t)
{
    const auto starts = [&](const char *p) { return t.rfind(p, 0) == 0; };
    if (starts("numeric") || t == "integer" || t == "bigint" || t == "smallint"
        || t == "double precision" || t == "real")
        return "NUMBER";
    if (starts("character") || t == "text")
        return "VARCHAR2";
    if (starts("timestamp") || t == "date")
        return "DATE";
    if (t == "bytea")
        return "BLOB";
    return "OTHER";
}

}  // namespace korva::oracle

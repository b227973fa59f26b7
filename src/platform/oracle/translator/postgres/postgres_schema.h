#pragma once
// Column types on a PostgreSQL server as the translator knows them: the
// catalog query a Schema over a connection runs, and the Oracle type name a
// PostgreSQL type stands for (numeric is NUMBER, varchar and text VARCHAR2,
// timestamp DATE), the way the PostgreSQL printer declares Oracle's types.
#include "platform/oracle/translator/translator.h"

#include <string>
#include <utility>
#include <vector>

namespace korva::oracle {

// A Schema that also knows the order of a table's columns (INSERT without
// a column list converts each value to its column's type).
class PostgresCatalog : public Schema {
public:
    // "SCHEMA.TABLE" -> its column names in order; empty when unknown.
    virtual std::vector<std::string> columnsOf(const std::string &table) const = 0;
};

// Parameters $1 the table, $2 its schema ('' for the current one); rows of
// (column name, format_type) in the table's order.
extern const char *const kPostgresColumnTypesQuery;

std::string oracleTypeOfPostgres(const std::string &postgresType);

// The schema ("" for none) and the table of a name as the printers ask the
// catalog for it: KORVA_VEN__PEDIDO for KORVA_VEN.PEDIDO.
std::pair<std::string, std::string> schemaAndTable(const std::string &objectName);

}  // namespace korva::oracle

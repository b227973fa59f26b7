#pragma once
// Prints a parsed Oracle statement as PostgreSQL statements that give
// Oracle's results: PostgreSQL's own constructs where they mean what
// Oracle's mean (NUMERIC is exact decimal, as NUMBER), the functions of the
// korva_ora schema (postgres_functions.h) where they do not. Names keep
// their schemas: KORVA_VEN.PEDIDO is the table "KORVA_VEN"."PEDIDO", the
// package routine KORVA.PKG_KORVA.GET_EMPRESA the function
// "KORVA"."PKG_KORVA__GET_EMPRESA".
//
// PostgreSQL types every expression before it runs, so the printer needs
// the type of each bind: a bind prints as CAST(? AS numeric | text |
// timestamp(0)) by the kind the caller binds.
#include "platform/oracle/translator/internal/ast.h"
#include "platform/oracle/translator/internal/expression_types.h"
#include "platform/oracle/translator/postgres/postgres_translator.h"
#include "platform/oracle/translator/translator.h"

#include <string>

namespace korva::oracle {

Translation printForPostgres(const ast::Statement &statement, const Schema *schema,
                             const BindTypes &binds);

// "KORVA_VEN"."PEDIDO" for KORVA_VEN.PEDIDO; "KORVA"."PKG_KORVA__GET_EMPRESA"
// for a package routine. Names as the AST keeps them (unquoted ones upper case).
std::string postgresObjectName(const std::vector<ast::Name> &parts);

}  // namespace korva::oracle

#pragma once
// The ERP's database packages and functions that the library calls, as SQL
// functions on a SQLite connection (names as oracle::sqliteObjectName gives
// them; procedures return NULL and are called as SELECT proc(...)):
//
//   KORVA.SET_NLS_PARAMETERS                          session formats: dates
//                                                     DD/MM/YYYY HH24:MI:SS,
//                                                     decimal comma
//   KORVA.PKG_KORVA.SET_EMPRESA(empresa) / GET_EMPRESA the session's company
//   KORVA.PERMISSAO_EMPRESA(codigo)                   1 when the session's user
//                                                     may see the company, else 0
//   KORVA.PKG_ERRO.MENSAGEM_ERRO(texto)               error text for the user
//   KORVA_FIS.PKG_CONTABIL.CTB_ONLINE(empresa)        online posting (accounting.h)
//   KORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA / ZERA_INCONSISTENCIA
//
// plus the converters the KORVA.CLAUSULA_IN triggers use. State (the current
// company) belongs to the connection and dies with it. The session's user and
// NLS formats are oracle::sessionSettings(db).
struct sqlite3;

namespace korva::erpdb {

// Registers every function above on db; registers the Oracle dialect's own
// functions first when the connection has none yet. Returns SQLITE_OK or the
// first SQLite error code.
int registerErpFunctions(sqlite3 *db);

}  // namespace korva::erpdb

#pragma once
// Oracle-compatible SQL functions registered on a SQLite connection. The
// translator emits calls to these names (all prefixed ORA_); see
// functions.cpp for the list and their Oracle semantics.
#include <cstddef>
#include <string>

struct sqlite3;

namespace korva::oracle {

// Per-connection Oracle session settings that conversions follow. Defaults
// are Oracle's American ones; KORVA.SET_NLS_PARAMETERS (ERP stand-in) switches
// a session to the library's formats.
struct SessionSettings {
    std::string user = "KORVA";            // what USER returns (upper case)
    std::string dateFormat = "DD-MON-RR";  // NLS_DATE_FORMAT
    char decimalSeparator = '.';           // NLS_NUMERIC_CHARACTERS[0]
    char groupSeparator = ',';             // NLS_NUMERIC_CHARACTERS[1]
};

// Registers every ORA_ function on one connection, with a fresh
// SessionSettings owned by the connection (freed when it closes), then the
// translator's own functions (registerExtraFunctions). No collation is
// needed: Oracle's binary sort of UTF-8 text is SQLite's BINARY byte order.
// Returns SQLITE_OK or the first SQLite error code.
int registerFunctions(sqlite3 *db);

// The settings of a connection on which registerFunctions ran, or nullptr.
// They are asked of the connection itself (one small statement), so a host
// and a plug-in that each link this layer find the same settings on a
// connection they share.
SessionSettings *sessionSettings(sqlite3 *db);

// How many settings made by this module's registerFunctions are alive (each
// is freed when its connection closes).
std::size_t sessionCount();

}  // namespace korva::oracle

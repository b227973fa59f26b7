#pragma once
// SQL functions that the translator itself needs beyond the Oracle function
// set of functions.h (raising Oracle errors from inside a statement).
struct sqlite3;

namespace korva::oracle {

// ORA_X_RAISE(message): fails the statement with the given message text.
// Also turns off SQLite's reading of unknown "names" as string literals.
// Returns SQLITE_OK or the first SQLite error code.
int registerExtraFunctions(sqlite3 *db);

}  // namespace korva::oracle

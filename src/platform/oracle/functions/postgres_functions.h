#pragma once
// The functions the PostgreSQL printer calls, installed on a server in the
// schema korva_ora: Oracle's conversions (TO_NUMBER, TO_CHAR, TO_DATE and
// the implicit ones), date arithmetic, the character functions whose
// PostgreSQL namesakes differ (SUBSTR, INSTR, REPLACE, ...), and the
// comparison of values whose types are known only when the statement runs.
// Errors are raised with Oracle's message text (ORA-nnnnn: ...).
//
// Session settings are read from the settings korva.nls_date_format
// (default DD-MON-RR), korva.nls_numeric_characters (decimal and group
// separator, default ".,") and korva.user (default the login, upper case).
namespace korva::oracle {

// The version of the functions below. The table korva_ora.version holds
// the version a server has; a connection that finds an older one (or none)
// installs these in one transaction.
int postgresFunctionsVersion();

// The script that creates or replaces the schema's functions (PostgreSQL
// statements separated by lines holding only "-- next").
const char *postgresFunctionsScript();

}  // namespace korva::oracle

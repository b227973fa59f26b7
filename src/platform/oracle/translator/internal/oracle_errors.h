#pragma once
// Oracle's messages for the errors a backend reports in words of its own,
// shared by sqlite/sqlite_errors.cpp and postgres/postgres_errors.cpp so
// that the same failure reads the same on both.
#include <string>

namespace korva::oracle::errors {

inline constexpr const char *kTableDoesNotExist = "ORA-00942: table or view does not exist";
inline constexpr const char *kResourceBusy =
    "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";

// The statement's first word, upper case (INSERT, UPDATE, DELETE, ...).
std::string statementVerb(const std::string &statement);

// A name as the backend shows it, "T.C" or "S__T.C", as Oracle shows it:
// every part between double quotes, a table stored as S__T named S.T again.
std::string quotedName(const std::string &dottedName);

// ORA-00904 for a column or routine that does not exist ("T"."C").
std::string invalidIdentifier(const std::string &dottedName);
// ORA-00001 for the constraint (or the table's columns) the backend names.
std::string uniqueViolated(const std::string &constraint);
// ORA-02290 for the check constraint the backend names.
std::string checkViolated(const std::string &constraint);
// ORA-01407 for an UPDATE, ORA-01400 otherwise, naming "T"."C" (or "C").
std::string nullNotAllowed(const std::string &verb, const std::string &dottedColumn);
// ORA-02292 for a DELETE, ORA-02291 otherwise.
std::string foreignKeyViolated(const std::string &verb);

}  // namespace korva::oracle::errors

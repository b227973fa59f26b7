#pragma once
// The Oracle error a SQLite error stands for, by SQLite's message: what a
// user of the library reads is Oracle's message, as on PostgreSQL
// (postgres/postgres_errors.h), and the same one for the same failure:
//   UNIQUE constraint failed: T.C       -> ORA-00001: unique constraint (T.C) violated
//   NOT NULL constraint failed: T.C     -> ORA-01400 (insert) / ORA-01407 (update)
//   FOREIGN KEY constraint failed       -> ORA-02292 (delete) / ORA-02291 (otherwise)
//   CHECK constraint failed: N          -> ORA-02290: check constraint (N) violated
//   database is locked                  -> ORA-00054
//   no such column: T.C                 -> ORA-00904: "T"."C": invalid identifier
//   table T has no column named C       -> ORA-00904: "C": invalid identifier
//   no such table: S__T                 -> ORA-00942: table or view does not exist
// A table stored as SCHEMA__TABLE is named SCHEMA.TABLE again. Any other
// message (an ORA_ function's, which already is Oracle's) passes unchanged.
#include <string>

namespace korva::oracle {

// `statement` is the statement that failed (its verb decides between
// Oracle's insert and update messages).
std::string sqliteErrorAsOracle(const std::string &message, const std::string &statement);

}  // namespace korva::oracle

#pragma once
// The Oracle error a PostgreSQL error stands for, by its SQLSTATE: what a
// user of the library reads is Oracle's message (ORA-01476 for a division
// by zero, ORA-01722 for a text that is no number, ...). A message that the
// korva_ora functions raised with Oracle's text passes through; PostgreSQL's
// context lines, which name those functions, never reach the user.
#include <string>

namespace korva::oracle {

// `message` is the server's message as a client library reports it
// (possibly with "ERROR:" before it and DETAIL/CONTEXT lines after it);
// `statement` the statement that failed (its verb decides between Oracle's
// insert and update messages).
std::string postgresErrorAsOracle(const std::string &sqlState, const std::string &message,
                                  const std::string &statement);

}  // namespace korva::oracle

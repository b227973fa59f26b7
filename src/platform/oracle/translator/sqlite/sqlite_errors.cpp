/*
 * Turns a SQLite error message into the Oracle message for the same failure. It tests known SQLite
 * prefixes and exact texts in a fixed order, and the first match wins. Constraint names are
 * rewritten by oracleName, and the failing statement's verb picks the verb-dependent messages. A
 * message that matches nothing is returned as it came.
 */
#include "platform/oracle/translator/sqlite/sqlite_errors.h"

#include "platform/oracle/translator/internal/oracle_errors.h"

namespace korva::oracle {
namespace {

bool startsWith(const std::string &s, const std::string &prefix)
{
    // With a start position of 0, rfind can only match at index 0, so this is a prefix test that
    // never scans past the start.
    return s.rfind(prefix, 0) == 0;
}

// What follows `prefix` in `message`, when the message starts with it.
bool after(const std::string &message, const std::string &prefix, std::string &rest)
{
    if (!startsWith(message, prefix))
        return false;
    rest = message.substr(prefix.size());
    return true;
}

// SCHEMA__TABLE.C as SCHEMA.TABLE.C.
std::string oracleName(std::string name)
{
    // Each pass replaces the leftmost "__" with a dot, so "S__T.C" becomes "S.T.C".
    for (std::size_t at; (at = name.find("__")) != std::string::npos;)
        name.replace(at, 2, ".");
    return name;
}

}  // namespace

std::string sqliteErrorAsOracle(const std::string &message, const std::string &statement)
{
    std::string rest;
    if (after(message, "UNIQUE constraint failed: ", rest))
        return errors::uniqueViolated(oracleName(rest));
    if (after(message, "NOT NULL constraint failed: ", rest))
        return errors::nullNotAllowed(errors::statementVerb(statement), rest);
    if (message == "FOREIGN KEY constraint failed")
        return errors::foreignKeyViolated(errors::statementVerb(statement));
    if (after(message, "CHECK constraint failed: ", rest))
        return errors::checkViolated(oracleName(rest));
    if (message == "database is locked" || message == "database table is locked")
        return errors::kResourceBusy;
    if (after(message, "no such function: ", rest))
        return errors::invalidIdentifier(rest);
    if (after(message, "no such column: ", rest))
        return errors::invalidIdentifier(rest);
    static const std::string noColumnNamed = " has no column named ";
    const std::size_t named = message.find(noColumnNamed);
    // The table name sits between "table " and " has no column named ", so only the text after the
    // second marker is kept as the identifier.
    if (startsWith(message, "table ") && named != std::string::npos)
        return errors::invalidIdentifier(message.substr(named + noColumnNamed.size()));
    if (startsWith(message, "no such table: "))
        return errors::kTableDoesNotExist;
    return message;
}

}  // namespace korva::oracle

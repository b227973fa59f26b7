/*
 * Builds the texts of the Oracle errors the translator reports, with quotedName turning a dotted
 * name into the double-quoted form these messages show. statementVerb gives the leading keyword
 * that nullNotAllowed and foreignKeyViolated use to choose between their two messages.
 */
#include "platform/oracle/translator/internal/oracle_errors.h"

#include <cctype>

namespace korva::oracle::errors {

// Skips leading blanks and returns the letters that follow, uppercased. " update t" gives
// "UPDATE", and text that starts with a digit or symbol gives an empty verb.
std::string statementVerb(const std::string &statement)
{
    std::size_t i = 0;
    while (i < statement.size() && std::isspace(static_cast<unsigned char>(statement[i])))
        ++i;
    std::string verb;
    for (; i < statement.size() && std::isalpha(static_cast<unsigned char>(statement[i])); ++i)
        verb += static_cast<char>(std::toupper(static_cast<unsigned char>(statement[i])));
    return verb;
}

std::string quotedName(const std::string &dottedName)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = dottedName.find('.', start);
        // When no dot is left, dot is npos and substr takes the rest of the string.
        std::string part = dottedName.substr(start, dot == std::string::npos ? dot : dot - start);
        for (std::size_t at; (at = part.find("__")) != std::string::npos;)
            part = part.substr(0, at) + "\".\"" + part.substr(at + 2);
        out += (out.empty() ? "\"" : ".\"") + part + "\"";
        if (dot == std::string::npos)
            return out;
        start = dot + 1;
    }
}

std::string invalidIdentifier(const std::string &dottedName)
{
    return "ORA-00904: " + quotedName(dottedName) + ": invalid identifier";
}

std::string uniqueViolated(const std::string &constraint)
{
    return "ORA-00001: unique constraint (" + constraint + ") violated";
}

std::string checkViolated(const std::string &constraint)
{
    return "ORA-02290: check constraint (" + constraint + ") violated";
}

std::string nullNotAllowed(const std::string &verb, const std::string &dottedColumn)
{
    const std::string column = quotedName(dottedColumn);
    // Any verb other than UPDATE, including an empty one, gets the insert message.
    return verb == "UPDATE" ? "ORA-01407: cannot update (" + column + ") to NULL"
                            : "ORA-01400: cannot insert NULL into (" + column + ")";
}

std::string foreignKeyViolated(const std::string &verb)
{
    // Any verb other than DELETE, including an empty one, gets the parent-key message.
    return verb == "DELETE" ? "ORA-02292: integrity constraint violated - child record found"
                            : "ORA-02291: integrity constraint violated - parent key not found";
}

}  // namespace korva::oracle::errors

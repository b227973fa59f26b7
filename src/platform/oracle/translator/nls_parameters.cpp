/*
 * Checks the NLS parameter text given as the third argument of a conversion call and returns the
 * numeric characters it sets, if any. A private scanner splits the text into NAME = value pairs
 * with the names uppercased, and the public function checks each pair against what is being
 * converted. A date language other than American or English is refused, numeric characters must be
 * two distinct allowed characters, currency settings are accepted and ignored, and any other name
 * fails. Every refusal goes through printing::failAt, at the call's position or at the literal's.
 */
#include "platform/oracle/translator/internal/nls_parameters.h"

#include "platform/oracle/translator/internal/printer_support.h"

#include <cctype>
#include <utility>
#include <vector>

namespace korva::oracle {
namespace {

// Works byte by byte; the cast to unsigned char keeps std::toupper defined for bytes above 127.
std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// NAME = value pairs; a value is a word or a text in quotes. Empty when
// the text is not of that form.
std::vector<std::pair<std::string, std::string>> assignments(const std::string &text)
{
    // The scan position i is shared by both lambdas below, and each of them advances it in place.
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
    };
    // Reads letters, digits and underscores from i and returns an empty string, leaving i where it
    // was, when none are there.
    const auto word = [&] {
        const std::size_t from = i;
        while (i < text.size()
               && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            ++i;
        return text.substr(from, i - from);
    };
    // Pairs need no separator: "A=1 b = 'x y'" gives (A, 1) and (B, x y). Only names are
    // uppercased, and values keep their case. A comma between pairs reads as an empty name and
    // fails.
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        const std::string name = upper(word());
        skipBlanks();
        // A missing name or '=' drops every pair read so far, so the caller sees the same empty
        // list as for text with no pairs at all.
        if (name.empty() || i >= text.size() || text[i] != '=')
            return {};
        ++i;
        skipBlanks();
        std::string value;
        // A quoted value ends at the next quote, with no doubled-quote escape, so a value cannot
        // hold a quote.
        if (i < text.size() && text[i] == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos)
                return {};
            value = text.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            value = word();
            if (value.empty())
                return {};
        }
        out.emplace_back(name, value);
    }
    return out;
}

// True only for exactly two characters that differ and where neither is a digit, '+', '-', '<' or
// '>'. For example ".," passes, while ".." and "1," fail.
bool validNumericCharacters(const std::string &v)
{
    const auto allowed = [](char c) {
        return !std::isdigit(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '<'
               && c != '>';
    };
    return v.size() == 2 && v[0] != v[1] && allowed(v[0]) && allowed(v[1]);
}

}  // namespace

// call.args.at(2) throws std::out_of_range when the call has fewer than three arguments. first is
// the type of the value being converted, and together with the function name it decides which
// settings are allowed. The result is the last NLS_NUMERIC_CHARACTERS value given, or empty when
// there is none.
std::string nlsNumericCharacters(const ast::Expr &call, KnownType first)
{
    const ast::Expr &nls = *call.args.at(2);
    const std::string function = call.parts[0].text;
    // An argument that is not a string literal, or a literal with no text, is refused at the
    // call's position rather than the argument's.
    if (nls.kind != ast::ExprKind::String || nls.text.empty())
        printing::failAt(call.line, call.column, function,
                         "The NLS parameters of " + function + " must be a text literal");
    const auto refuse = [&](const std::string &why) {
        printing::failAt(nls.line, nls.column, nls.text, why);
    };
    const auto pairs = assignments(nls.text);
    if (pairs.empty())
        refuse("ORA-12702: invalid NLS parameter string used in SQL function");
    // Both flags can be true, for example TO_DATE on a Number. Then the date language and the
    // numeric characters both fall through to the final refusal.
    const bool date = function == "TO_DATE" || first == KnownType::Date;
    const bool number = function == "TO_NUMBER" || first == KnownType::Number;
    std::string numeric;
    for (const auto &[name, value] : pairs) {
        if (name == "NLS_DATE_LANGUAGE" && !number) {
            // The language is compared after uppercasing, so 'american' passes.
            const std::string language = upper(value);
            if (language != "AMERICAN" && language != "ENGLISH")
                refuse("Only the American English names of months and days are supported");
        } else if (name == "NLS_NUMERIC_CHARACTERS" && !date) {
            if (!validNumericCharacters(value))
                refuse("ORA-12702: invalid NLS parameter string used in SQL function");
            numeric = value;
        } else if ((name == "NLS_CURRENCY" || name == "NLS_ISO_CURRENCY"
                    || name == "NLS_DUAL_CURRENCY")
                   && !date) {
            // The currency symbols belong to the model elements L, C and U,
            // which no model here takes.
        } else {
            refuse("ORA-12702: invalid NLS parameter string used in SQL function");
        }
    }
    return numeric;
}

}  // namespace korva::oracle

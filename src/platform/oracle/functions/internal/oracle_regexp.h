#pragma once
// Oracle's regular expressions (POSIX ERE with Oracle's extensions \d \w \s
// \A \Z \z, non-greedy quantifiers and back references) as
// QRegularExpression patterns, under a match parameter of 'i', 'c', 'n',
// 'm' and 'x'.
#include <QRegularExpression>
#include <QString>

#include <string>

namespace korva::oracle {

struct MatchParameter {
    bool caseInsensitive = false;
    bool dotMatchesNewline = false;  // 'n'
    bool multiline = false;          // 'm'
    bool ignoreBlanks = false;       // 'x'
};

// Reads a match parameter (empty: the defaults); another letter is
// ORA-01760.
MatchParameter readMatchParameter(const std::string &text);

// The compiled expression; a pattern Oracle refuses raises its error
// (ORA-12725 unmatched parentheses, ORA-12726 unmatched bracket, ORA-12727
// invalid back reference, ORA-12729 invalid character class, ORA-12732
// invalid interval).
QRegularExpression compileOracleRegexp(const std::string &pattern, const MatchParameter &how);

}  // namespace korva::oracle

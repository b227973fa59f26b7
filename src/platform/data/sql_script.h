#pragma once
// Splits a script of Oracle statements into statements, SQL*Plus-like:
//  - a statement ends with ";" at the end of a line (outside strings and
//    comments; a trailing comment may follow); the ";" is not part of it;
//    a ";" with only blanks and comments before it ends nothing;
//  - a line holding only "/" ends the statement being typed (a "/" with
//    nothing typed is ignored);
//  - a statement that starts with BEGIN or DECLARE is an anonymous block:
//    ";" inside it does not end it; it ends with a "/" line, or at the end
//    of the line where the "END;" that closes its outermost BEGIN stands
//    (BEGIN and CASE open a level, END closes one, END IF / END LOOP do
//    not). A block keeps its final "END;";
//  - what is left at the end of the input runs as a last statement, unless
//    it holds only blanks and comments.
#include <QString>
#include <QStringList>

#include <optional>

namespace korva::data {

class SqlScriptSplitter {
public:
    // One input line without its line break; returns the statement the line
    // completes, if any.
    std::optional<QString> addLine(const QString &line);
    // The unterminated rest at the end of the input, if it holds a statement.
    std::optional<QString> finish();

private:
    // A "/" line: ends the statement being typed, if there is one.
    std::optional<QString> endAtSlash();
    // Lexes one line (strings, comments, words, symbols) and returns where
    // its last significant character (outside strings and comments) stands,
    // or -1.
    qsizetype lex(const QString &line);
    // A word outside strings and comments: the first one decides whether the
    // statement is a block; in a block BEGIN and CASE open a level, END closes
    // one unless END IF or END LOOP follows.
    void onWord(const QString &word);
    // Any other visible character outside strings and comments.
    void onSymbol(QChar c);
    // The END of a level is complete: the block closes with its outermost one.
    void closeLevel();
    std::optional<QString> take(const QString *lastLine);

    QStringList lines_;
    bool inComment_ = false;  // inside /* */
    QChar inQuote_;           // inside '...' or "..." when not null
    bool hasContent_ = false;
    bool block_ = false;
    bool firstWordSeen_ = false;
    int depth_ = 0;
    bool pendingEnd_ = false;
    bool blockClosed_ = false;
};

}  // namespace korva::data

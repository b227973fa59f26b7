/*
 * Feeds a script through a small lexer one line at a time and decides where each statement ends,
 * keeping comment and quote state from one line to the next. addLine first checks for a lone "/"
 * line. It then lexes the line, which passes words to onWord and other visible characters to
 * onSymbol; these track whether the statement is a block and how deeply its BEGIN/CASE levels
 * nest. When a statement is complete, take joins the collected lines and resets every field, so
 * the next statement starts clean; finish flushes whatever is left at the end of the input.
 */
#include "platform/data/sql_script.h"

namespace korva::data {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

}  // namespace

std::optional<QString> SqlScriptSplitter::addLine(const QString &line)
{
    // A "/" counts only outside an open comment or string; inside one it is ordinary statement
    // text.
    if (!inComment_ && inQuote_.isNull() && line.trimmed() == QLatin1String("/"))
        return endAtSlash();
    const qsizetype lastSignificant = lex(line);
    // The ";" must be the last significant character with no string left open: for "x := 1; --
    // note" the comment is skipped, so lastSignificant points at the ";".
    const bool endsWithSemicolon =
        inQuote_.isNull() && lastSignificant >= 0 && line[lastSignificant] == u';';
    if (!endsWithSemicolon) {
        lines_ << line;
        return std::nullopt;
    }
    // In a block the ";" stays in the text, and only the line where the outermost level closes
    // hands the statement over.
    if (block_) {
        lines_ << line;
        if (blockClosed_)
            return take(nullptr);
        return std::nullopt;
    }
    // Outside a block the text before the ";" is kept, and the ";" plus any trailing comment are
    // dropped: "SELECT 1 FROM DUAL; -- x" gives "SELECT 1 FROM DUAL".
    const QString head = line.left(lastSignificant);
    return take(&head);
}

std::optional<QString> SqlScriptSplitter::endAtSlash()
{
    // Only blanks or comments were typed, so the collected lines are dropped.
    if (!hasContent_) {
        lines_.clear();
        return std::nullopt;
    }
    return take(nullptr);
}

qsizetype SqlScriptSplitter::lex(const QString &line)
{
    qsizetype lastSignificant = -1;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line[i];
        if (inComment_) {
            // A block comment may span lines; inComment_ carries it into the next call.
            const qsizetype end = line.indexOf(QStringLiteral("*/"), i);
            if (end < 0) {
                i = n;
            } else {
                inComment_ = false;
                i = end + 2;
            }
        } else if (!inQuote_.isNull()) {
            if (c == inQuote_) {
                // A doubled quote character is an escaped quote, so the string goes on: 'it''s' is
                // still open after "it".
                if (i + 1 < n && line[i + 1] == inQuote_) {
                    i += 2;
                    continue;
                }
                inQuote_ = QChar();
                // The closing quote is significant, but the characters inside the string are not.
                lastSignificant = i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && line[i + 1] == u'-') {
            i = n;
        } else if (c == u'/' && i + 1 < n && line[i + 1] == u'*') {
            inComment_ = true;
            i += 2;
        } else if (c == u'\'' || c == u'"') {
            inQuote_ = c;
            hasContent_ = true;
            ++i;
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(line[j]))
                ++j;
            onWord(line.mid(i, j - i));
            hasContent_ = true;
            lastSignificant = j - 1;
            i = j;
        } else {
            // Blanks are skipped; every other character, ";" included, goes to onSymbol.
            if (!c.isSpace()) {
                onSymbol(c);
                lastSignificant = i;
            }
            ++i;
        }
    }
    return lastSignificant;
}

void SqlScriptSplitter::onWord(const QString &word)
{
    const QString up = word.toUpper();
    // Only the statement's first word sets block_; a later BEGIN in a plain statement opens
    // nothing.
    if (!firstWordSeen_) {
        firstWordSeen_ = true;
        block_ = up == QLatin1String("BEGIN") || up == QLatin1String("DECLARE");
    }
    if (!block_)
        return;
    // An END waits for the next word: IF or LOOP closes nothing. Any other word, such as a label,
    // closes a level and is then handled as a word in its own right.
    if (pendingEnd_) {
        pendingEnd_ = false;
        if (up == QLatin1String("IF") || up == QLatin1String("LOOP"))
            return;
        closeLevel();
    }
    if (up == QLatin1String("BEGIN") || up == QLatin1String("CASE"))
        ++depth_;
    else if (up == QLatin1String("END"))
        pendingEnd_ = true;
}

void SqlScriptSplitter::onSymbol(QChar c)
{
    // a ";" alone (or after comments) ends no statement
    hasContent_ = hasContent_ || c != u';';
    // An END followed directly by ";" closes its level here, because no further word arrives.
    if (c == u';' && block_ && pendingEnd_) {
        pendingEnd_ = false;
        closeLevel();
    }
}

void SqlScriptSplitter::closeLevel()
{
    // For "BEGIN ... BEGIN ... END; END;" the depth goes 1, 2, 1, 0, and the block closes at 0.
    --depth_;
    blockClosed_ = depth_ <= 0;
}

std::optional<QString> SqlScriptSplitter::take(const QString *lastLine)
{
    // The lines are copied first, because the reset below clears lines_ along with the comment and
    // quote state.
    QStringList lines = lines_;
    if (lastLine)
        lines << *lastLine;
    // A statement made only of comments yields nothing, but the state is still reset.
    const bool content = hasContent_;
    *this = SqlScriptSplitter();
    if (!content)
        return std::nullopt;
    return lines.join(u'\n');
}

std::optional<QString> SqlScriptSplitter::finish()
{
    // An unterminated string or comment at the end of the input is returned as it stands.
    return take(nullptr);
}

}  // namespace korva::data

// korva sql's statement splitter with any script: each statement it gives
// is made of whole consecutive input lines after the previous statement
// (the last one may be cut before its ";"), never empty; it never crashes
// or hangs.
#include "fuzz/support/fuzz_check.h"
#include "platform/data/sql_script.h"

#include <cstddef>
#include <cstdint>

namespace {

// Whether `statement` is lines[first..last] with the last one possibly cut.
bool madeOfLines(const QStringList &statement, const QStringList &lines, qsizetype last,
                 bool lastCut)
{
    const qsizetype first = last - statement.size() + 1;
    if (first < 0 || last >= lines.size())
        return false;
    for (qsizetype i = 0; i < statement.size(); ++i) {
        const QString &line = lines[first + i];
        const bool isLast = i + 1 == statement.size();
        if (!(statement[i] == line || (isLast && lastCut && line.startsWith(statement[i]))))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString script =
        QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QStringList lines = script.split(u'\n');
    korva::data::SqlScriptSplitter splitter;
    qsizetype consumed = 0;  // lines before this one belong to earlier statements
    auto checkStatement = [&](const QString &statement, qsizetype at) {
        korva::fuzz::check(!statement.trimmed().isEmpty(), "an empty statement");
        const QStringList parts = statement.split(u'\n');
        // Ended on line `at` by its ";" (the line is part of it) or by a "/"
        // line (it ends on the line before).
        const bool byLine = madeOfLines(parts, lines, at, true);
        const bool bySlash = !byLine && madeOfLines(parts, lines, at - 1, false);
        korva::fuzz::check(byLine || bySlash, "a statement that is not the input's lines");
        const qsizetype first = (byLine ? at : at - 1) - parts.size() + 1;
        korva::fuzz::check(first >= consumed, "a statement that repeats earlier lines");
        consumed = at + 1;
    };
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (const auto statement = splitter.addLine(lines[i]))
            checkStatement(*statement, i);
    if (const auto rest = splitter.finish())
        checkStatement(*rest, lines.size());
    return 0;
}

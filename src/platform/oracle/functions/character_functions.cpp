// Oracle's CHR, ASCII, INITCAP and TRANSLATE on SQLite. The database
// character set is UTF-8 (Oracle's AL32UTF8): a character's code is the
// number its UTF-8 bytes spell, so ASCII('é') is 50089 and CHR(50089) 'é'.
#include <QString>

#include <array>

#include "platform/oracle/functions/internal/oracle_format_value.h"

namespace korva::oracle {

namespace {

// The length of the UTF-8 sequence a lead byte opens, 0 for no lead byte.
int sequenceLength(unsigned char lead)
{
    return lead < 0x80   ? 1
           : lead < 0xC2 ? 0
           : lead < 0xE0 ? 2
           : lead < 0xF0 ? 3
           : lead < 0xF5 ? 4
                         : 0;
}

void oraAscii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        const std::string text = textArg(argv[0], settingsOf(ctx));
        const auto n = static_cast<std::size_t>(
            std::max(1, sequenceLength(static_cast<unsigned char>(text[0]))));
        std::int64_t code = 0;
        for (std::size_t i = 0; i < n && i < text.size(); ++i)
            code = code * 256 + static_cast<unsigned char>(text[i]);
        sqlite3_result_int64(ctx, code);
    });
}

// CHR(n): the character whose UTF-8 bytes n spells. A number that spells
// no single character (and 0, which a text cannot hold here) is refused.
void oraChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        const SessionSettings &s = settingsOf(ctx);
        const auto code = numberArg(argv[0], s).truncated(0).toInt64();
        const auto refuse = [&] {
            throw OracleError("ORA-01428: argument '" + textArg(argv[0], s) + "' is out of range");
        };
        if (!code || *code < 1 || *code > 0xFFFFFFFF)
            refuse();
        std::string bytes;
        for (std::int64_t v = *code; v > 0; v >>= 8)
            bytes.insert(bytes.begin(), static_cast<char>(v & 0xFF));
        const QString decoded =
            QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (sequenceLength(static_cast<unsigned char>(bytes[0])) != static_cast<int>(bytes.size())
            || decoded.contains(QChar::ReplacementCharacter)
            || decoded.toUtf8().toStdString() != bytes)
            refuse();
        resultText(ctx, bytes);
    });
}

// INITCAP: the first letter of each word upper case, the others lower
// case; words are delimited by anything but letters and digits.
void oraInitcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]))
            return sqlite3_result_null(ctx);
        const std::string text = textArg(argv[0], settingsOf(ctx));
        const std::u32string chars =
            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU32String();
        QString out;
        bool wordStart = true;
        for (char32_t c : chars) {
            const QString one = QString::fromUcs4(&c, 1);
            out += wordStart ? one.toUpper() : one.toLower();
            wordStart = !QChar::isLetterOrNumber(c);
        }
        resultText(ctx, out.toUtf8().toStdString());
    });
}

// TRANSLATE(s, from, to): each character of `from` in s becomes the one at
// its place in `to`, or goes when `to` is shorter; NULL if any is NULL.
void oraTranslate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    unlessNull(ctx, argc, argv, [&](const SessionSettings &s) {
        const auto charsOf = [&](sqlite3_value *v) {
            const std::string t = textArg(v, s);
            return QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())).toStdU32String();
        };
        const std::u32string text = charsOf(argv[0]), from = charsOf(argv[1]),
                             to = charsOf(argv[2]);
        std::u32string out;
        for (char32_t c : text) {
            const std::size_t at = from.find(c);
            if (at == std::u32string::npos)
                out += c;
            else if (at < to.size())
                out += to[at];
        }
        resultText(ctx, QString::fromStdU32String(out).toUtf8().toStdString());
    });
}

const std::array<FunctionSpec, 4> kCharacter{{
    {"ORA_ASCII", 1, 1, oraAscii},
    {"ORA_CHR", 1, 1, oraChr},
    {"ORA_INITCAP", 1, 1, oraInitcap},
    {"ORA_TRANSLATE", 3, 3, oraTranslate},
}};

}  // namespace

std::span<const FunctionSpec> characterFunctions()
{
    return kCharacter;
}

}  // namespace korva::oracle

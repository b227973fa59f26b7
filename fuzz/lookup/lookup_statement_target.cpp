// The lookup dialogs' statement with any search text: the first byte picks
// the case mode and the operator, the rest is the typed text. The statement
// after two searches (the second replaces the first's WHERE line) must read
// as the same tokens as the statement searched for "x", apart from the one
// string literal, and parse as that one does (the operator "" gives no
// statement at all): no typed text changes its shape.
#include "fuzz/support/fuzz_check.h"
#include "lookup/lookup_statement.h"
#include "platform/oracle/translator/tokenizer.h"
#include "platform/oracle/translator/translator.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace korva;

namespace {

const QString kOperators[] = {QStringLiteral("Contendo"),   QStringLiteral("Iniciado"),
                              QStringLiteral("Finalizado"), QString(),
                              QStringLiteral("="),          QStringLiteral("<"),
                              QStringLiteral("<="),         QStringLiteral(">"),
                              QStringLiteral(">="),         QStringLiteral("<>")};

std::string searched(lookup::CaseMode mode, const QString &op, const QString &value)
{
    QStringList lines = lookup::wrappedStatement(
        QStringLiteral("SELECT CODIGO, NOME FROM KORVA.CLIENTE WHERE ATIVO = 'S'"),
        QStringLiteral("NOME"));
    for (int search = 0; search < 2; ++search)
        korva::fuzz::check(lookup::replaceWhereLine(
                               lines, lookup::whereLine(QStringLiteral("NOME"), mode, op, value)),
                           "the markers were lost");
    return lines.join(u'\n').toStdString();
}

// The statement's tokens; `parses` tells whether the parser reads it.
std::vector<oracle::Token> tokensOf(const std::string &text, bool &parses)
{
    std::vector<oracle::Token> tokens;
    try {
        tokens = oracle::tokenize(text);
    } catch (const oracle::TranslationError &e) {
        korva::fuzz::fail(std::string("a statement that does not tokenize: ") + e.what());
    }
    try {
        oracle::checkSyntax(text);
        parses = true;
    } catch (const oracle::TranslationError &) {
        parses = false;  // the operator "" leaves no comparison: never a statement
    }
    return tokens;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const auto mode = static_cast<lookup::CaseMode>(data[0] % 3);
    const QString &op = kOperators[(data[0] / 3) % std::size(kOperators)];
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data) + 1,
                                            static_cast<qsizetype>(size - 1));
    bool referenceParses = false, parses = false;
    const auto reference = tokensOf(searched(mode, op, QStringLiteral("x")), referenceParses);
    const auto tokens = tokensOf(searched(mode, op, value), parses);
    korva::fuzz::check(parses == referenceParses,
                       "a typed text changed whether the statement parses");
    korva::fuzz::check(tokens.size() == reference.size(), "a typed text changed the token count");
    int literals = 0;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool same =
            tokens[i].kind == reference[i].kind && tokens[i].value == reference[i].value;
        if (same)
            continue;
        korva::fuzz::check(tokens[i].kind == oracle::TokenKind::String
                               && reference[i].kind == oracle::TokenKind::String,
                           "a typed text changed a token other than its literal");
        ++literals;
    }
    korva::fuzz::check(literals <= 1, "a typed text changed more than one literal");
    return 0;
}

/*
 * Turns a raw database error message into the Portuguese text shown to the user. It tries an
 * ordered table of regular-expression rules, and the first rule whose pattern matches anywhere in
 * the message builds the text from its captures. Oracle errors are recognised by their ORA code
 * and SQLite errors by their wording. Any table or constraint name that is captured is rewritten
 * into the dotted Oracle form, and a message that no rule matches is returned unchanged.
 */
#include "erpdb/error_messages.h"

#include <QRegularExpression>

#include <functional>
#include <vector>

namespace korva::erpdb {

namespace {

// SQLite names a stand-in table KORVA_VEN__PEDIDO; users know KORVA_VEN.PEDIDO.
QString oracleName(QString name)
{
    // Quotes are stripped before the separator is replaced, so "\"KORVA_VEN__PEDIDO\"" becomes
    // KORVA_VEN.PEDIDO, and an Oracle name such as KORVA.PK_X passes through unchanged.
    name.remove(QLatin1Char('"'));
    return name.replace(QLatin1String("__"), QLatin1String("."));
}

QString withObject(const QString &text, const QString &object)
{
    // An optional group that did not match captures an empty string, so an Oracle message without
    // a parenthesised name still gets a sentence that ends in a full stop.
    return object.isEmpty() ? text + QLatin1Char('.')
                            : text + QLatin1String(" (") + oracleName(object) + QLatin1String(").");
}

// One translation rule: the pattern is searched for anywhere in the raw message, and text builds
// the user message from that match.
struct Rule {
    QRegularExpression pattern;
    std::function<QString(const QRegularExpressionMatch &)> text;
};

const std::vector<Rule> &rules()
{
    using M = QRegularExpressionMatch;
    // Built once, on the first call. Order matters: the detailed ORA-12899 rule must come before
    // the bare ORA-12899 fallback, or the field and sizes would never be reported. In the Oracle
    // patterns, [^(]* stops at the first '(', so "ORA-00001: unique constraint (KORVA.PK_X)
    // violated" yields "... esta chave (KORVA.PK_X).".
    static const std::vector<Rule> table = {
        {QRegularExpression(QStringLiteral(R"(ORA-00001\b[^(]*(?:\(([^)]*)\))?)")),
         [](const M &m) {
             return withObject(
                 QStringLiteral("Registro duplicado: já existe um registro com esta chave"),
                 m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(R"(UNIQUE constraint failed: ([^\s]+))")),
         [](const M &m) {
             // The capture is the first run of non-blank characters after the colon, so "UNIQUE
             // constraint failed: KORVA_VEN__PEDIDO.NUMERO" names KORVA_VEN.PEDIDO.NUMERO.
             return withObject(
                 QStringLiteral("Registro duplicado: já existe um registro com esta chave"),
                 m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(R"(ORA-02291\b[^(]*(?:\(([^)]*)\))?)")),
         [](const M &m) {
             return withObject(
                 QStringLiteral(
                     "Registro relacionado não encontrado: informe um código cadastrado"),
                 m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(R"(ORA-02292\b[^(]*(?:\(([^)]*)\))?)")),
         [](const M &m) {
             return withObject(
                 QStringLiteral(
                     "O registro não pode ser excluído ou alterado: existem registros que dependem dele"),
                 m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(R"(FOREIGN KEY constraint failed)")),
         [](const M &) {
             // SQLite's wording names neither the key nor the direction of the violation, so one
             // text covers both the missing-parent case and the dependent-rows case.
             return QStringLiteral(
                 "Operação viola a integridade dos dados: um código informado não está "
                 "cadastrado ou o registro possui registros dependentes.");
         }},
        {QRegularExpression(QStringLiteral(
             R"(ORA-12899\b.*?for column ("?[^"\s]+"?(?:\."?[^"\s]+"?)*)\s*\(actual:\s*(\d+),\s*maximum:\s*(\d+)\))")),
         [](const M &m) {
             // The lazy .*? takes the first "for column". For example, "for column
             // \"KORVA_VEN\".\"PEDIDO\".\"OBS\" (actual: 120, maximum: 100)" gives the field
             // KORVA_VEN.PEDIDO.OBS with informado 120 and máximo 100.
             return QStringLiteral(
                        "Valor muito grande para o campo %1 (informado: %2, máximo: %3 caracteres).")
                 .arg(oracleName(m.captured(1)), m.captured(2), m.captured(3));
         }},
        {QRegularExpression(QStringLiteral(R"(ORA-12899\b)")),
         [](const M &) { return QStringLiteral("Valor muito grande para o campo."); }},
        {QRegularExpression(QStringLiteral(R"(ORA-01722\b)")),
         [](const M &) {
             return QStringLiteral("Número inválido: o valor informado não é um número.");
         }},
        {QRegularExpression(QStringLiteral(R"(ORA-01031\b)")),
         [](const M &) {
             return QStringLiteral(
                 "Permissão insuficiente: o usuário não tem privilégio para esta operação.");
         }},
        {QRegularExpression(QStringLiteral(R"(ORA-01400\b[^(]*(?:\(([^)]*)\))?)")),
         [](const M &m) {
             return withObject(QStringLiteral("Campo obrigatório não informado"), m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(R"(NOT NULL constraint failed: ([^\s]+))")),
         [](const M &m) {
             return withObject(QStringLiteral("Campo obrigatório não informado"), m.captured(1));
         }},
        {QRegularExpression(QStringLiteral(
             R"(ORA-30006\b|ORA-00054\b|database is locked|database table is locked)")),
         [](const M &) {
             // Both Oracle lock codes and both SQLite lock wordings map to this two-line text.
             return QStringLiteral(
                 "Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente.");
         }},
    };
    return table;
}

}  // namespace

QString mensagemErro(const QString &rawMessage)
{
    for (const Rule &rule : rules()) {
        const QRegularExpressionMatch match = rule.pattern.match(rawMessage);
        if (match.hasMatch())
            return rule.text(match);
    }
    return rawMessage;
}

}  // namespace korva::erpdb

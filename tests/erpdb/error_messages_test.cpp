/*
 * Checks mensagemErro, which turns raw Oracle or SQLite error texts into the Portuguese messages
 * shown to users, against a table of input and expected output pairs. Each table row becomes one
 * parameterized case, and texts it does not recognize must come back untouched.
 */
#include "erpdb/error_messages.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

namespace korva::erpdb {
namespace {

// One row of the table: label tags the case, raw is the text given to mensagemErro, and shown is
// the exact text expected back.
struct MessageCase {
    const char *label;
    const char *raw;
    const char *shown;
};

// The SQLite forms show the table name rewritten: KORVA_FIS__EMPRESA.CODIGO_EMPRESA comes out as
// KORVA_FIS.EMPRESA.CODIGO_EMPRESA, so only the double underscore becomes a dot. Both lock codes
// map to one two-line message, and the Oracle and SQLite not-null faults give the same text.
// ORA-017220 has one digit more than ORA-01722 and is expected unchanged, so it must not be taken
// for that code.
const MessageCase kMessageCases[] = {
    {"oracle_unique", "ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated",
     "Registro duplicado: já existe um registro com esta chave (KORVA_VEN.PK_PEDIDO)."},
    {"sqlite_unique", "UNIQUE constraint failed: KORVA_FIS__EMPRESA.CODIGO_EMPRESA",
     "Registro duplicado: já existe um registro com esta chave (KORVA_FIS.EMPRESA.CODIGO_EMPRESA)."},
    {"oracle_parent_missing",
     "ORA-02291: integrity constraint (KORVA_VEN.FK_PEDIDO_CLIENTE) violated - parent key not found",
     "Registro relacionado não encontrado: informe um código cadastrado (KORVA_VEN.FK_PEDIDO_CLIENTE)."},
    {"oracle_child_exists",
     "ORA-02292: integrity constraint (KORVA_VEN.FK_ITEM_PEDIDO) violated - child record found",
     "O registro não pode ser excluído ou alterado: existem registros que dependem dele "
     "(KORVA_VEN.FK_ITEM_PEDIDO)."},
    {"sqlite_foreign_key", "FOREIGN KEY constraint failed",
     "Operação viola a integridade dos dados: um código informado não está cadastrado ou o registro "
     "possui registros dependentes."},
    {"value_too_large",
     "ORA-12899: value too large for column \"KORVA_VEN\".\"PEDIDO\".\"SITUACAO\" (actual: 3, maximum: 1)",
     "Valor muito grande para o campo KORVA_VEN.PEDIDO.SITUACAO (informado: 3, máximo: 1 caracteres)."},
    {"invalid_number", "ORA-01722: invalid number",
     "Número inválido: o valor informado não é um número."},
    {"insufficient_privileges", "ORA-01031: insufficient privileges",
     "Permissão insuficiente: o usuário não tem privilégio para esta operação."},
    {"oracle_not_null",
     "ORA-01400: cannot insert NULL into (\"KORVA_VEN\".\"PEDIDO\".\"SITUACAO\")",
     "Campo obrigatório não informado (KORVA_VEN.PEDIDO.SITUACAO)."},
    {"sqlite_not_null", "NOT NULL constraint failed: KORVA_VEN__PEDIDO.SITUACAO",
     "Campo obrigatório não informado (KORVA_VEN.PEDIDO.SITUACAO)."},
    {"lock_wait_timeout", "ORA-30006: resource busy; acquire with WAIT timeout expired",
     "Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente."},
    {"lock_nowait", "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired",
     "Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente."},
    // Unknown messages, and codes that only look alike, come back unchanged.
    {"application_error_unchanged", "ORA-20001: Pedido já faturado",
     "ORA-20001: Pedido já faturado"},
    {"lookalike_code_unchanged", "ORA-017220: not a real code", "ORA-017220: not a real code"},
    {"other_message_unchanged", "Access violation at address 0040AB12",
     "Access violation at address 0040AB12"},
    {"empty", "", ""},
};

// Known faults are translated; other messages come back as they are.
class MensagemErro : public ::testing::TestWithParam<MessageCase> {};

// Both sides go through QString::fromUtf8 so the accented characters in the expected texts compare
// as the same characters.
TEST_P(MensagemErro, TranslatesKnownFaultsAndKeepsOtherMessages)
{
    EXPECT_EQ(mensagemErro(QString::fromUtf8(GetParam().raw)), QString::fromUtf8(GetParam().shown));
}

// ByLabel fills GoogleTest's parameter-name generator slot; every label is unique and made only of
// letters and underscores, which fits GoogleTest's naming rule.
INSTANTIATE_TEST_SUITE_P(Messages, MensagemErro, ::testing::ValuesIn(kMessageCases),
                         korva::testing::ByLabel());

}  // namespace
}  // namespace korva::erpdb

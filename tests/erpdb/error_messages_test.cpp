#include "erpdb/error_messages.h"

#include <gtest/gtest.h>

namespace korva::erpdb {
namespace {

TEST(MensagemErro, TranslatesKnownFaultsAndKeepsOtherMessages)
{
    struct Case {
        const char *raw;
        const char *shown;
    };
    const Case cases[] = {
        {"ORA-00001: unique constraint (KORVA_VEN.PK_PEDIDO) violated",
         "Registro duplicado: já existe um registro com esta chave (KORVA_VEN.PK_PEDIDO)."},
        {"UNIQUE constraint failed: KORVA_FIS__EMPRESA.CODIGO_EMPRESA",
         "Registro duplicado: já existe um registro com esta chave (KORVA_FIS.EMPRESA.CODIGO_EMPRESA)."},
        {"ORA-02291: integrity constraint (KORVA_VEN.FK_PEDIDO_CLIENTE) violated - parent key not found",
         "Registro relacionado não encontrado: informe um código cadastrado (KORVA_VEN.FK_PEDIDO_CLIENTE)."},
        {"ORA-02292: integrity constraint (KORVA_VEN.FK_ITEM_PEDIDO) violated - child record found",
         "O registro não pode ser excluído ou alterado: existem registros que dependem dele "
         "(KORVA_VEN.FK_ITEM_PEDIDO)."},
        {"FOREIGN KEY constraint failed",
         "Operação viola a integridade dos dados: um código informado não está cadastrado ou o registro "
         "possui registros dependentes."},
        {"ORA-12899: value too large for column \"KORVA_VEN\".\"PEDIDO\".\"SITUACAO\" (actual: 3, maximum: 1)",
         "Valor muito grande para o campo KORVA_VEN.PEDIDO.SITUACAO (informado: 3, máximo: 1 caracteres)."},
        {"ORA-01722: invalid number", "Número inválido: o valor informado não é um número."},
        {"ORA-01031: insufficient privileges",
         "Permissão insuficiente: o usuário não tem privilégio para esta operação."},
        {"ORA-01400: cannot insert NULL into (\"KORVA_VEN\".\"PEDIDO\".\"SITUACAO\")",
         "Campo obrigatório não informado (KORVA_VEN.PEDIDO.SITUACAO)."},
        {"NOT NULL constraint failed: KORVA_VEN__PEDIDO.SITUACAO",
         "Campo obrigatório não informado (KORVA_VEN.PEDIDO.SITUACAO)."},
        {"ORA-30006: resource busy; acquire with WAIT timeout expired",
         "Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente."},
        {"ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired",
         "Registro bloqueado por outro usuário.\nAguarde alguns instantes e tente novamente."},
        // Unknown messages, and codes that only look alike, come back unchanged.
        {"ORA-20001: Pedido já faturado", "ORA-20001: Pedido já faturado"},
        {"ORA-017220: not a real code", "ORA-017220: not a real code"},
        {"Access violation at address 0040AB12", "Access violation at address 0040AB12"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(mensagemErro(QString::fromUtf8(c.raw)), QString::fromUtf8(c.shown));
    }
}

}  // namespace
}  // namespace korva::erpdb

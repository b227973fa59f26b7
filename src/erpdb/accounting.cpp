/*
 * Posts unposted outgoing invoices all or nothing. postAccounting clears the user's pending-error
 * rows, runs the fault query and copies each fault into the pending table under the user. Any
 * fault aborts with an error before a single invoice is stamped. Only a fault-free run stamps the
 * posting time on every eligible invoice. recordInconsistencies copies the user's pending rows
 * into the inconsistency table, and clearPendingErrors deletes them.
 */
#include "erpdb/internal/accounting.h"

#include "erpdb/sqlite_statement.h"

#include <QDateTime>

namespace korva::erpdb {

namespace {

// Faults that keep an invoice from being posted, as one row per fault.
constexpr const char *kFaults = R"sql(
SELECT N.CODIGO_EMPRESA, N.DATA_EMISSAO, N.ID_NOTA_FISCAL, 'NF SAIDA',
       N.SERIE || '-' || N.NUMERO_NOTA,
       'Categoria do pedido ' || CP.SEQUENCIAL_CATEGORIA_PEDIDO || ' (' || CP.DESCRICAO ||
       ') sem objeto de custo: o lançamento de receita da nota fiscal ' || N.NUMERO_NOTA ||
       ' do pedido ' || P.SEQUENCIAL_PEDIDO || ' não tem centro de custo para débito.'
  FROM KORVA_MAT__NOTA_SAIDA N
  JOIN KORVA_VEN__PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO
  JOIN KORVA_VEN__CATEGORIA_PEDIDO CP ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO
 WHERE N.DATA_CONTABILIZACAO IS NULL AND N.SITUACAO IN ('N', 'A')
   AND (?1 <= 0 OR N.CODIGO_EMPRESA = ?1)
   AND CP.CODIGO_OBJETO_CUSTO IS NULL
UNION ALL
SELECT N.CODIGO_EMPRESA, N.DATA_EMISSAO, N.ID_NOTA_FISCAL, 'NF SAIDA',
       N.SERIE || '-' || N.NUMERO_NOTA,
       'Nota fiscal ' || N.NUMERO_NOTA || ' sem valor total: não há valor a lançar.'
  FROM KORVA_MAT__NOTA_SAIDA N
 WHERE N.DATA_CONTABILIZACAO IS NULL AND N.SITUACAO IN ('N', 'A')
   AND (?1 <= 0 OR N.CODIGO_EMPRESA = ?1)
   AND (N.VALOR_TOTAL IS NULL OR N.VALOR_TOTAL <= 0)
)sql";

}  // namespace

// A company of 0 or less means every company, through ?1 <= 0 in both the fault query and the
// update. Returns the number of invoices stamped, e.g. 3 when three were eligible.
int postAccounting(sqlite3 *db, const std::string &user, long long company)
{
    // Clearing first leaves the pending table holding only this run's faults for the user.
    clearPendingErrors(db, user);
    SqliteStatement faults(db, kFaults);
    faults.bind(1, static_cast<std::int64_t>(company));
    SqliteStatement pending(
        db, "INSERT INTO KORVA_FIS__PENDENCIA_CONTABILIZACAO (USUARIO, CODIGO_EMPRESA, DATA, "
            "CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) VALUES (?, ?, ?, ?, ?, ?, ?)");
    int count = 0;
    while (faults.step()) {
        pending.bind(1, user);
        // Fault columns 0 to 5 go to insert parameters 2 to 7 as SQLite values, keeping their
        // types; parameter 1 is the user.
        for (int c = 0; c < 6; ++c) {
            sqlite3_bind_value(pending.handle(), c + 2, sqlite3_column_value(faults.handle(), c));
        }
        pending.run();
        ++count;
    }
    // By the time this throws, the faults are already written to the pending table and no invoice
    // has been updated.
    if (count > 0) {
        throw ErpError(
            "ORA-20100: KORVA_FIS.PKG_CONTABIL.CTB_ONLINE: " + std::to_string(count)
            + " inconsistência(s) na contabilização online; nenhum documento foi contabilizado.\n"
              "ORA-06512: at \"KORVA_FIS.PKG_CONTABIL\", line 214");
    }
    // Uses the same eligibility filter as the fault query, so it stamps exactly the invoices that
    // were checked.
    SqliteStatement post(db, "UPDATE KORVA_MAT__NOTA_SAIDA SET DATA_CONTABILIZACAO = ?2 "
                             "WHERE DATA_CONTABILIZACAO IS NULL AND SITUACAO IN ('N', 'A') "
                             "AND (?1 <= 0 OR CODIGO_EMPRESA = ?1)");
    post.bind(1, static_cast<std::int64_t>(company));
    // The posting time is local time, stored as text in yyyy-MM-dd HH:mm:ss form.
    post.bind(
        2,
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString());
    post.run();
    // sqlite3_changes counts the rows changed by the most recent statement on db, which is this
    // UPDATE.
    return sqlite3_changes(db);
}

// Copies the user's pending rows in rowid order and leaves them in the pending table.
void recordInconsistencies(sqlite3 *db, const std::string &user)
{
    SqliteStatement q(
        db,
        "INSERT INTO KORVA_FIS__INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, "
        "DOCUMENTO, DESCRICAO_ERRO) SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
        "DESCRICAO_ERRO FROM KORVA_FIS__PENDENCIA_CONTABILIZACAO WHERE USUARIO = ? ORDER BY rowid");
    q.bind(1, user);
    q.run();
}

void clearPendingErrors(sqlite3 *db, const std::string &user)
{
    SqliteStatement q(db, "DELETE FROM KORVA_FIS__PENDENCIA_CONTABILIZACAO WHERE USUARIO = ?");
    q.bind(1, user);
    q.run();
}

}  // namespace korva::erpdb

/*
 * Recomputes the demo period's report totals straight from the base tables with plain SQLite, to
 * compare with what the layouts print. A small read-only wrapper prepares a statement, binds it
 * through a callback, steps through the rows and throws on any SQLite error. kOrderConditions
 * holds the row conditions that billingTotals and titlesTotal share, with parameters ?1 and ?2
 * bound by `period`. The valuation of each item is worked out in C++ in the row callback rather
 * than in the SQL.
 */
#include "base_totals.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <functional>
#include <set>
#include <stdexcept>

namespace korva::billing::testing {

namespace {

// Rounds half away from zero to 2 decimals, as Oracle's ROUND on decimals.
double round2(double v)
{
    // Scaling first and adding a small margin keeps exact halves from falling below .5. For
    // example, 2.345 scales to about 234.4999…, which rounds to 235 and gives 2.35; -2.345 gives
    // -2.35.
    const double scaled = std::abs(v) * 100;
    return std::copysign(std::floor(scaled + 0.5 + 1e-7), v) / 100;
}

class Db {
public:
    explicit Db(const QString &file)
    {
        // The file is opened read-only, and any failure to open throws.
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db_, SQLITE_OPEN_READONLY,
                            nullptr)
            != SQLITE_OK)
            throw std::runtime_error("cannot open " + file.toStdString());
    }
    ~Db() { sqlite3_close(db_); }
    // Calls `row` for every row of a plain SQLite query.
    void each(const char *sql, const std::function<void(sqlite3_stmt *)> &row,
              const std::function<void(sqlite3_stmt *)> &bind = {})
    {
        sqlite3_stmt *stmt = nullptr;
        // The -1 length means the SQL is read up to its terminating zero.
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db_));
        if (bind)
            bind(stmt);
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        // The statement is finalized before rc is checked, so it is freed even when a step fails.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
    }

private:
    sqlite3 *db_ = nullptr;
};

// Orders of the period with the conditions every report row meets, as a
// plain SQLite condition on P (order), R (agent) and CP (category).
const char *const kOrderConditions =
    " substr(P.DATA_FATURAMENTO, 1, 10) BETWEEN ?1 AND ?2"
    " AND P.CODIGO_EMPRESA IS NOT NULL AND P.CODIGO_CLIENTE IS NOT NULL"
    " AND P.SEQUENCIAL_REGIAO_VENDA IS NOT NULL"
    " AND CP.OPERACAO = 'V'"
    " AND (R.FATURAR = 0 OR (R.FATURAR = 1 AND EXISTS (SELECT 1 FROM KORVA_MAT__NOTA_SAIDA N"
    "      WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND N.SITUACAO NOT IN ('C', 'R'))))"
    " AND (CP.CODIGO_OBJETO_CUSTO IN (SELECT CODIGO_OBJETO_CUSTO FROM KORVA_GER__OBJETO_CUSTO)"
    "      OR (CP.CODIGO_OBJETO_CUSTO IS NULL"
    "          AND EXISTS (SELECT 1 FROM KORVA_GER__OBJETO_CUSTO)))";

std::function<void(sqlite3_stmt *)> period(const QDate &from, const QDate &to)
{
    // The dates are converted once to ISO text such as "2024-03-01", and SQLITE_TRANSIENT makes
    // SQLite copy them when they are bound.
    return [f = from.toString(Qt::ISODate).toStdString(),
            t = to.toString(Qt::ISODate).toStdString()](sqlite3_stmt *s) {
        sqlite3_bind_text(s, 1, f.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, t.c_str(), -1, SQLITE_TRANSIENT);
    };
}

bool isNull(sqlite3_stmt *s, int i)
{
    return sqlite3_column_type(s, i) == SQLITE_NULL;
}

}  // namespace

BillingTotals billingTotals(const QString &file, const QDate &from, const QDate &to)
{
    Db db(file);
    const std::string sql =
        std::string("SELECT PR.CODIGO_UNIDADE_MEDIDA, PR.PESO_LIQUIDO, I.QUANTIDADE,"
                    " I.QUANTIDADE_PESO, I.QUANTIDADE_EXPEDIDO, I.VALOR_UNITARIO,"
                    " I.EXPEDIDO,"
                    " (SELECT SUM(COALESCE(ITN.VALOR_ICMS_ST, 0))"
                    "    FROM KORVA_NFE__ITEM_NOTA ITN JOIN KORVA_MAT__NOTA_SAIDA N"
                    "      ON ITN.ID_NOTA_FISCAL = N.ID_NOTA_FISCAL"
                    "   WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                    "     AND ITN.CODIGO_PRODUTO = PR.CODIGO_PRODUTO)"
                    " FROM KORVA_VEN__PEDIDO P"
                    " JOIN KORVA_VEN__ITEM_PEDIDO I"
                    "   ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                    " JOIN KORVA_VEN__PRODUTO PR"
                    "   ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
                    " JOIN KORVA_FIN__REPRESENTANTE R"
                    "   ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
                    " JOIN KORVA_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
                    " JOIN KORVA_VEN__ROMANEIO RO"
                    "   ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
                    " JOIN KORVA_VEN__CATEGORIA_PEDIDO CP"
                    "   ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
                    " WHERE P.SITUACAO <> 'C' AND")
        + kOrderConditions;
    BillingTotals totals;
    db.each(
        sql.c_str(),
        [&](sqlite3_stmt *s) {
            // A NULL unit comes back as an empty string, so it is not counted as KG.
            const bool kg =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)))
                == QLatin1String("KG");
            const double net = sqlite3_column_double(s, 1);
            const double quantity = sqlite3_column_double(s, 2);
            const double weight = sqlite3_column_double(s, 3);
            const double shipped = sqlite3_column_double(s, 4);
            const double price = sqlite3_column_double(s, 5);
            // Weight is added for every row, including rows whose value ends up as 0.
            totals.weight += weight;
            // For KG, the base is the weight, or pieces times net weight when the weight is 0. For
            // example, 10 pieces × 3.333 × price 1 = 33.33. Otherwise the base is the shipped
            // amount, or the quantity when nothing was shipped; for example, 5 × 3 = 15.
            const double base = kg ? (weight != 0 ? weight : quantity * net) * price
                                   : (shipped != 0 ? shipped : quantity) * price;
            double value = 0;
            // When EXPEDIDO is NULL the item's value stays 0.
            if (!isNull(s, 6)) {
                const int flag = sqlite3_column_int(s, 6);
                // A row counts as "nothing" only when both weight and shipped amount are present
                // and equal to 0; a NULL in either does not count as 0 here.
                const bool nothing = !isNull(s, 3) && weight == 0 && !isNull(s, 4) && shipped == 0;
                // Flag 1 always counts. Flag 0 counts unless the row is "nothing". Any other flag
                // counts 0.
                if (flag == 1 || (flag == 0 && !nothing))
                    value = round2(base);
            }
            // The ICMS ST subquery gives NULL when there are no matching note items, and that
            // reads as 0.
            totals.value += value + sqlite3_column_double(s, 7);
        },
        period(from, to));
    return totals;
}

double titlesTotal(const QString &file, const QDate &from, const QDate &to)
{
    Db db(file);
    const std::string sql =
        std::string(
            "SELECT DISTINCT P.DATA_FATURAMENTO, P.SEQUENCIAL_ROMANEIO, RO.PLACA_VEICULO,"
            " P.CODIGO_REPRESENTANTE, P.CODIGO_CLIENTE, C.NOME_FANTAZIA, R.NOME_FANTASIA,"
            " E.DESCRICAO, B.NOME, COALESCE(T.CODIGO_BANCO, 0), T.VALOR, T.DATA_EMISSAO,"
            " T.DATA_VENCIMENTO, T.NUMERO_TITULO"
            " FROM KORVA_VEN__PEDIDO P"
            " JOIN KORVA_VEN__ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
            " JOIN KORVA_VEN__PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO"
            " JOIN KORVA_FIN__REPRESENTANTE R ON R.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
            " JOIN KORVA_FIN__CLIENTE C ON C.CODIGO_CLIENTE = P.CODIGO_CLIENTE"
            " JOIN KORVA_VEN__ROMANEIO RO ON RO.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO"
            " JOIN KORVA_VEN__CATEGORIA_PEDIDO CP"
            "   ON CP.SEQUENCIAL_CATEGORIA_PEDIDO = P.SEQUENCIAL_CATEGORIA_PEDIDO"
            " JOIN KORVA_FIN__ESPECIE_COBRANCA E ON E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA"
            " JOIN KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER RT"
            "   ON RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
            " JOIN KORVA_FIN__TITULO_RECEBER T"
            "   ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER"
            " LEFT JOIN KORVA_FIN__BANCO B ON B.CODIGO_BANCO = T.CODIGO_BANCO"
            " WHERE")
        + kOrderConditions;
    double total = 0;
    db.each(
        sql.c_str(), [&](sqlite3_stmt *s) { total += sqlite3_column_double(s, 10); },
        period(from, to));
    return total;
}

double clientTitles(const QString &file, const QDate &from, const QDate &to, qint64 loadList,
                    qint64 client)
{
    Db db(file);
    double total = 0;
    // SUM always returns one row; with no match it is NULL, which reads as 0, so the total is 0.
    db.each(
        "SELECT SUM(T.VALOR) FROM KORVA_VEN__PEDIDO P"
        " JOIN KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER RT"
        "   ON RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
        " JOIN KORVA_FIN__TITULO_RECEBER T"
        "   ON T.SEQUENCIAL_TITULO_RECEBER = RT.SEQUENCIAL_TITULO_RECEBER"
        " WHERE substr(P.DATA_FATURAMENTO, 1, 10) BETWEEN ?1 AND ?2"
        "   AND P.SEQUENCIAL_ROMANEIO = ?3 AND P.CODIGO_CLIENTE = ?4"
        "   AND P.CODIGO_REPRESENTANTE IS NOT NULL AND P.CODIGO_EMPRESA IS NOT NULL",
        [&](sqlite3_stmt *s) { total += sqlite3_column_double(s, 0); },
        [&](sqlite3_stmt *s) {
            // The period lambda binds ?1 and ?2 first, then the load list and the client fill ?3
            // and ?4.
            period(from, to)(s);
            sqlite3_bind_int64(s, 3, loadList);
            sqlite3_bind_int64(s, 4, client);
        });
    return total;
}

}  // namespace korva::billing::testing

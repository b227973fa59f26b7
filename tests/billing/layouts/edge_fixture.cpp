// Hand-made orders for the edge cases of the billing statement: one client
// per case, so that a client filter isolates each case.
#include "report_fixture.h"

#include "erpdb/packages.h"
#include "erpdb/schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <stdexcept>

namespace korva::billing::testing {

namespace {

// Rows every order points at, so they go in first: one company whose name is long enough for the
// long-name test, agent 15 serving regions 1 and 2 while the user is linked to region 1 only, two
// products, a parent and a child cost object, two order categories on the child, and load lists 7,
// 8 and 9, where 8 has NULL where the other two hold 3.
const char *const kRows[] = {
    "INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Frigorífico "
    "Carnes do Vale do Rio Claro Indústria e Comércio de Alimentos Resfriados S.A.')",
    "INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('KORVA', 1)",
    "INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (1, 'Norte')",
    "INSERT INTO KORVA_FIN.REGIAO_VENDA VALUES (2, 'Sul')",
    "INSERT INTO KORVA_FIN.REGIAO_USUARIO VALUES ('KORVA', 1)",
    "INSERT INTO KORVA_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, RAZAO_SOCIAL) VALUES (1, 15, 'A')",
    "INSERT INTO KORVA_FIN.REPRESENTANTE VALUES (15, 1, 'Agente A', 1)",
    "INSERT INTO KORVA_FIN.REGIAO_REPRESENTANTE VALUES (15, 1)",
    "INSERT INTO KORVA_FIN.REGIAO_REPRESENTANTE VALUES (15, 2)",
    "INSERT INTO KORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL) "
    "VALUES (3, 'Transportes Rio Claro')",
    "INSERT INTO KORVA_VEN.PRODUTO VALUES (1, 501, 'Picanha', 'Picanha', 'KG', 2.5)",
    "INSERT INTO KORVA_VEN.PRODUTO VALUES (2, 502, 'Caixa', 'Caixa', 'UN', 2)",
    "INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (10, 'Comercial', NULL)",
    "INSERT INTO KORVA_GER.OBJETO_CUSTO VALUES (11, 'Vendas', 10)",
    "INSERT INTO KORVA_VEN.CATEGORIA_PEDIDO VALUES (1, 'Venda', 'V', 11)",
    "INSERT INTO KORVA_VEN.CATEGORIA_PEDIDO VALUES (2, 'Bonificação', 'B', 11)",
    "INSERT INTO KORVA_FIN.ESPECIE_COBRANCA VALUES (1, 'Boleto')",
    "INSERT INTO KORVA_FIN.BANCO VALUES (11, 'Banco Planalto')",
    "INSERT INTO KORVA_VEN.ROMANEIO VALUES (7, 1, TO_DATE('2024-03-05', 'YYYY-MM-DD'), "
    "'AAA1111', 3)",
    "INSERT INTO KORVA_VEN.ROMANEIO VALUES (8, 1, TO_DATE('2024-03-06', 'YYYY-MM-DD'), "
    "'BBB2222', NULL)",
    "INSERT INTO KORVA_VEN.ROMANEIO VALUES (9, 1, TO_DATE('2024-03-05', 'YYYY-MM-DD'), "
    "'CCC3333', 3)",
};

// One order per client: client code, region of the client, category,
// discounts, item (product, quantity, weight, shipped, returned, price,
// shipped flag), the ICMS ST rows of its invoice (none: no invoice item),
// load list and billing date.
struct Order {
    // Also the key of the client's order, order item, invoice, title and title link, since each
    // insert below reuses it as %1.
    int client;
    // Region 1 is the user's; client 200 sits in region 2.
    int clientRegion;
    // 1 is the 'V' sale category, 2 the 'B' one; both point at cost object 11.
    int category;
    // Spliced as the last three values of the order row, so it must hold exactly three
    // comma-separated numbers.
    const char *discounts;  // promotional, special, invoice
    // 1 or 2; the invoice items map it to product code 501 or 502.
    int product;
    // Spliced verbatim after the item key and product, so its seven values must follow this column
    // order.
    const char *item;  // QUANTIDADE, QUANTIDADE_PESO, QUANTIDADE_EXPEDIDO, QUANTIDADE_DEVOLVIDA,
                       // VALOR_UNITARIO, VALOR_UNITARIO_TABELA, EXPEDIDO
    std::vector<double> icmsSt;
    // Default load list, dated like the default billing day; only 110 and 111 change it.
    int loadList = 7;
    const char *billed = "2024-03-05";
};

// Cases keyed by client code: 107 is billed a month after the others so a March filter drops it,
// 105 leaves its invoice without item rows, and 200's region lies outside the user's.
const Order kOrders[] = {
    {101, 1, 1, "0, 0, 0", 1, "4, 0, 4, 0, 3.333, 3.5, 1", {1.10}},  // KG by pieces
    {102, 1, 1, "0, 0, 0", 1, "4, 0, 0, 0, 3.333, 3.5, 0", {1.10}},  // not shipped
    {103, 1, 1, "0, 0, 0", 2, "10, 20, 10, 3, 1.005, 1, 1", {0}},    // returns
    {104, 1, 1, "0, 5, 7", 2, "1, 2, 1, 0, 10, 10, 1", {0}},         // discount
    {105, 1, 1, "0, 0, 0", 2, "10, 20, 10, 0, 1.5, 1.5, 1", {}},     // no ICMS ST row
    {106, 1, 2, "0, 0, 0", 2, "1, 2, 1, 0, 10, 10, 1", {0}},         // not a sale
    {107, 1, 1, "0, 0, 0", 1, "1, 5, 1, 0, 10, 10, 1", {0.5, 0.7}, 7, "2024-04-05"},  // fails
    {108, 1, 1, "0, 0, 0", 1, "1, -12.5, 1, 0, 10, 10, 1", {0}},  // negative weight
    {200, 2, 1, "0, 0, 0", 2, "1, 2, 1, 0, 10, 10, 1", {0}},      // client outside
    // Load list 9 is billed on the day of load list 7, load list 8 between
    // them in the load-list order is billed the next day.
    {110, 1, 1, "0, 0, 0", 2, "3, 6, 3, 0, 10, 10, 1", {0}, 8, "2024-03-06"},
    {111, 1, 1, "0, 0, 0", 2, "2, 4, 2, 0, 10, 10, 1", {0}, 9, "2024-03-05"},
};

// Creates the file and its schema through a raw SQLite handle, then inserts every row through the
// data layer on a connection opened on the same file; kRows goes first because the orders refer to
// its keys.
void build(const QString &file)
{
    sqlite3 *db = nullptr;
    // A failure to open or create the file stops the build before any schema exists.
    if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot create the edge-case database");
    // Closes the raw handle on every exit from build, including when an insert throws.
    struct Close {
        sqlite3 *db;
        ~Close() { sqlite3_close(db); }
    } close{db};
    erpdb::registerErpFunctions(db);
    erpdb::createSchema(db);

    data::TDatabase database;
    database.setDatabaseName(QStringLiteral("Edge_Fixture"));
    database.setParams({QStringLiteral("DATABASE NAME=") + file});
    // Runs one statement on a fresh query bound to this connection; each call is independent of
    // the others.
    auto exec = [&](const QString &sql) {
        data::TQuery q;
        q.setDatabase(&database);
        q.setSqlText(sql);
        q.execSQL();
    };
    for (const char *sql : kRows)
        exec(QString::fromUtf8(sql));
    // Running key over all orders so ITEM_NOTA ids never collide: 101 takes 1, 102 takes 2, 105
    // takes none, 107 takes 6 and 7, and 111 ends at 11.
    int invoiceItem = 1;
    for (const Order &o : kOrders) {
        exec(QStringLiteral("INSERT INTO KORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, "
                            "NOME_FANTAZIA, SEQUENCIAL_REGIAO_VENDA) VALUES (%1, 'Cliente %1', "
                            "'Cli %1', %2)")
                 .arg(o.client)
                 .arg(o.clientRegion));
        exec(QStringLiteral("INSERT INTO KORVA_FIN.CLIENTE_REPRESENTANTE VALUES (%1, 15)")
                 .arg(o.client));
        // The order's own region is fixed at 1 and its order date is one day before the first
        // billing day; the billing date carries a 10:00 time, and %5 takes the three discounts.
        exec(QStringLiteral("INSERT INTO KORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                            "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, "
                            "SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, "
                            "ID_ESPECIE_COBRANCA, DATA_PEDIDO, DATA_FATURAMENTO, SITUACAO, "
                            "DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL, DESCONTO_DUPLICATA) "
                            "VALUES (%1, 1, %1, 15, 1, %2, %3, 1, "
                            "TO_DATE('2024-03-04', 'YYYY-MM-DD'), "
                            "TO_DATE('%4 10:00', 'YYYY-MM-DD HH24:MI'), 'F', %5)")
                 .arg(o.client)
                 .arg(o.category)
                 .arg(o.loadList)
                 .arg(QString::fromLatin1(o.billed))
                 .arg(QString::fromLatin1(o.discounts)));
        exec(QStringLiteral("INSERT INTO KORVA_VEN.ITEM_PEDIDO VALUES (%1, %1, %2, %3)")
                 .arg(o.client)
                 .arg(o.product)
                 .arg(QString::fromLatin1(o.item)));
        // Every invoice shares one emission day, whatever the order's billing day.
        exec(QStringLiteral("INSERT INTO KORVA_MAT.NOTA_SAIDA (ID_NOTA_FISCAL, CODIGO_EMPRESA, "
                            "SERIE, NUMERO_NOTA, SEQUENCIAL_PEDIDO, DATA_EMISSAO, SITUACAO) "
                            "VALUES (%1, 1, '1', %1, %1, TO_DATE('2024-03-05', 'YYYY-MM-DD'), "
                            "'N')")
                 .arg(o.client));
        // One invoice item per ICMS ST value; arg(double) with its default format prints 1.10 as
        // 1.1.
        for (double icms : o.icmsSt)
            exec(QStringLiteral("INSERT INTO KORVA_NFE.ITEM_NOTA (ID_ITEM_NOTA, ID_NOTA_FISCAL, "
                                "CODIGO_PRODUTO, VALOR_ICMS_ST) VALUES (%1, %2, %3, %4)")
                     .arg(invoiceItem++)
                     .arg(o.client)
                     .arg(o.product == 1 ? 501 : 502)
                     .arg(icms));
        // One title per client valued at client code plus 0.5, e.g. 101.5 for client 101, so each
        // client's titles are told apart by value.
        exec(QStringLiteral("INSERT INTO KORVA_FIN.TITULO_RECEBER VALUES (%1, 1, 'T-%1', %1, 11, "
                            "%2, TO_DATE('2024-03-05', 'YYYY-MM-DD'), "
                            "TO_DATE('2024-04-04', 'YYYY-MM-DD'))")
                 .arg(o.client)
                 .arg(o.client + 0.5));
        // Links the title to the order of the same client.
        exec(QStringLiteral("INSERT INTO KORVA_FIN.RELACIONAMENTO_TITULO_RECEBER VALUES (%1, %1)")
                 .arg(o.client));
    }
}

}  // namespace

// Builds the database once, on the first call, in a temporary directory removed at program exit;
// later calls return the same path. The directory is declared first so it exists before the lambda
// asks it for a path.
const QString &edgeFixtureFile()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        const QString f = dir.filePath(QStringLiteral("edge.db"));
        build(f);
        return f;
    }();
    return file;
}

}  // namespace korva::billing::testing

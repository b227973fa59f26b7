// Orders of the demo with their load lists, items, invoices, invoice items
// and receivable titles. Rare cases come at fixed order and item positions
// (order i with i % m == r), so that every case is present from
// kDemoMinimumOrdersForEveryCase orders on; common values are drawn.
#include "erpdb/internal/demo_catalog.h"
#include "erpdb/internal/demo_context.h"
#include "erpdb/internal/demo_inserter.h"
#include "erpdb/internal/demo_staged.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace korva::erpdb::demo {

namespace {

// This is the open load list of one company. A new one starts when the day changes or when orders
// reaches capacity.
struct LoadList {
    long long id = 0;
    int day = -1;
    int orders = 0;
    int capacity = 0;
};

// This holds what the next order needs in order to join the last one. The company is stored as 1
// when the order had none, and firstTitle is 0 when no title was written.
struct PreviousOrder {
    bool billed = false;  // SITUACAO F on a load list
    int company = 0;
    int day = -1;
    int client = -1;  // index into clients
    int agent = 0;
    long long loadList = 0;
    long long firstTitle = 0;
};

// The staged anchor order, which the next staged orders join.
struct Anchor {
    // This is copied from the Anchor order when it is written. The zero defaults are all the
    // followers can see before then.
    long long loadList = 0;
    int company = 0;
    int day = -1;
    int client = -1;  // index into clients
    int agent = 0;
};

// These are per-product sums for one order's invoice. Quantity is the billed weight for KG
// products and the count otherwise. byPiece decides whether VALOR_ICMS_ST is charged.
struct Lines {
    double quantity = 0;
    double total = 0;
    bool byPiece = false;
};

// This is a linear search. An unknown code yields the first agent.
const Agent &agentByCode(int code)
{
    for (const Agent &a : kAgents) {
        if (a.code == code)
            return a;
    }
    return kAgents[0];
}

// This is a weighted draw. With weights 5, 3 and 2, a draw of 6 is not below 5, leaves 1, and
// picks the second company.
int pickCompany(DemoRandom &random)
{
    int total = 0;
    for (const Company &c : kCompanies)
        total += c.weight;
    int r = random.below(total);
    for (const Company &c : kCompanies) {
        if (r < c.weight)
            return c.code;
        r -= c.weight;
    }
    return kCompanies[0].code;
}

// This is the same weighted draw as pickCompany, over kCategories.
const Category &pickCategory(DemoRandom &random)
{
    int total = 0;
    for (const Category &c : kCategories)
        total += c.weight;
    int r = random.below(total);
    for (const Category &c : kCategories) {
        if (r < c.weight)
            return c;
        r -= c.weight;
    }
    return kCategories[0];
}

// The plate has three letters, a digit, a letter from A to J and two digits, for example ABC1D23.
std::string plate(DemoRandom &random)
{
    char text[32];
    std::snprintf(text, sizeof text, "%c%c%c%d%c%02d", 'A' + random.below(26),
                  'A' + random.below(26), 'A' + random.below(26), random.below(10),
                  'A' + random.below(10), random.below(100));
    return text;
}

// OrderWriter writes every order and its dependent rows through one DemoInserter per table. Each
// order can build on the one before it through previous_, anchor_ and the open load lists, and all
// of them share c_.random. Orders must therefore be written once each, in index order.
class OrderWriter {
public:
    explicit OrderWriter(DemoContext &context)
        : c_(context),
          loadList_(
              c_.db, "KORVA_VEN__ROMANEIO",
              "SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA_ROMANEIO, PLACA_VEICULO, SEQUENCIAL_TRANSPORTADORA",
              5),
          order_(
              c_.db, "KORVA_VEN__PEDIDO",
              "SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA, "
              "ID_EQUIPE_VENDA, SEQUENCIAL_CATEGORIA_PEDIDO, SEQUENCIAL_ROMANEIO, ID_ESPECIE_COBRANCA, "
              "DATA_PEDIDO, DATA_FATURAMENTO, SITUACAO, DESCONTO_PROMOCIONAL, DESCONTO_ESPECIAL, DESCONTO_DUPLICATA",
              15),
          item_(
              c_.db, "KORVA_VEN__ITEM_PEDIDO",
              "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE, QUANTIDADE_PESO, "
              "QUANTIDADE_EXPEDIDO, QUANTIDADE_DEVOLVIDA, VALOR_UNITARIO, VALOR_UNITARIO_TABELA, EXPEDIDO",
              10),
          invoice_(
              c_.db, "KORVA_MAT__NOTA_SAIDA",
              "ID_NOTA_FISCAL, CODIGO_EMPRESA, SERIE, NUMERO_NOTA, SEQUENCIAL_PEDIDO, DATA_EMISSAO, SITUACAO, "
              "VALOR_TOTAL, DATA_CONTABILIZACAO",
              9),
          invoiceItem_(
              c_.db, "KORVA_NFE__ITEM_NOTA",
              "ID_ITEM_NOTA, ID_NOTA_FISCAL, CODIGO_PRODUTO, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
              "VALOR_ICMS_ST",
              7),
          title_(
              c_.db, "KORVA_FIN__TITULO_RECEBER",
              "SEQUENCIAL_TITULO_RECEBER, CODIGO_EMPRESA, NUMERO_TITULO, CODIGO_CLIENTE, CODIGO_BANCO, VALOR, "
              "DATA_EMISSAO, DATA_VENCIMENTO",
              8),
          titleOrder_(c_.db, "KORVA_FIN__RELACIONAMENTO_TITULO_RECEBER",
                      "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_PEDIDO", 2)
    {
    }

    OrderTotals run()
    {
        // allClients_ lists every client index for the staged cases that may take any client.
        for (int k = 0; k < static_cast<int>(c_.clients.size()); ++k)
            allClients_.push_back(k);
        for (long long i = 0; i < c_.orderCount; ++i)
            writeOrder(i);
        return totals_;
    }

private:
    void writeOrder(long long i);
    double writeItems(long long i, long long orderId, std::map<int, Lines> &byProduct);
    double writeItemOfRemovedProduct(long long orderId);
    long long writeInvoice(long long i, long long orderId, int company, char status, int day,
                           const std::string &billed, const std::map<int, Lines> &byProduct,
                           double &total);
    long long writeTitles(long long i, Staged staged, long long orderId, int company,
                          int clientCode, int collectionKind, long long invoiceNumber, int day,
                          const std::string &billed, double total);
    LoadList &loadListFor(int company, int day);
    // The first of candidates (indexes into the clients), from a drawn start,
    // that meets the test; the drawn one when none does.
    template <typename Test>
    int pickClient(const std::vector<int> &candidates, Test test);

    DemoContext &c_;
    DemoInserter loadList_, order_, item_, invoice_, invoiceItem_, title_, titleOrder_;
    // This array is indexed directly by company code. Orders without a company are placed on
    // company 1's list. invoiceNumbers_ below counts invoice numbers per company in the same way,
    // starting at 1.
    std::array<LoadList, 5> loadLists_{};  // by company code
    std::array<long long, 5> invoiceNumbers_{};
    PreviousOrder previous_;
    Anchor anchor_;
    std::vector<int> allClients_;
    OrderTotals totals_;
    // These are running ids shared by all orders, so each table's ids run 1, 2, … in write order.
    long long itemSequence_ = 0, invoiceSequence_ = 0, invoiceItemSequence_ = 0, titleSequence_ = 0;
};

template <typename Test>
int OrderWriter::pickClient(const std::vector<int> &candidates, Test test)
{
    const int count = static_cast<int>(candidates.size());
    // The scan is circular. With 5 candidates and start 3, it tests positions 3, 4, 0, 1 and 2.
    const int start = c_.random.below(count);
    for (int k = 0; k < count; ++k) {
        const int candidate = candidates[static_cast<std::size_t>((start + k) % count)];
        if (test(c_.clients[static_cast<std::size_t>(candidate)]))
            return candidate;
    }
    return candidates[static_cast<std::size_t>(start)];
}

LoadList &OrderWriter::loadListFor(int company, int day)
{
    LoadList &list = loadLists_[static_cast<std::size_t>(company)];
    // A new list gets the next id, capacity from between(4, 12), and its row at once. The order is
    // then counted on whichever list is open.
    if (list.day != day || list.orders >= list.capacity) {
        list.id = ++totals_.loadLists;
        list.day = day;
        list.orders = 0;
        list.capacity = c_.random.between(4, 12);
        // About one load list in four leaves with the client's own truck.
        const bool carrier = c_.random.perMille(750) && list.id % 7 != 3;
        // Departure is 05:00 plus up to three hours.
        loadList_.row(list.id, company, c_.dateTime(day, 5 * 3600 + c_.random.below(3 * 3600)),
                      plate(c_.random),
                      carrier
                          ? std::optional<int>(kCarriers[static_cast<std::size_t>(c_.random.below(
                                                             static_cast<int>(kCarriers.size())))]
                                                   .code)
                          : std::nullopt);
    }
    ++list.orders;
    return list;
}

void OrderWriter::writeOrder(long long i)
{
    DemoRandom &random = c_.random;
    const long long orderId = i + 1;
    const Staged staged = stagedCase(i);
    const bool onAnchor = staged == Staged::NextDay || staged == Staged::OtherCompany
                          || staged == Staged::OtherAgent || staged == Staged::OtherClient;
    // Orders spread evenly over the days by index. With 3000 orders and 180 days, order 1500 falls
    // on day 90.
    int day = static_cast<int>(i * c_.days / c_.orderCount);
    // For example, i = 4 gives 'C' and i = 9 gives 'A'. 'A' orders are not put on a load list and
    // have no billing date.
    char status = i % 23 == 4 ? 'C' : i % 41 == 9 ? 'A' : 'F';
    if (staged != Staged::None)
        status = staged == Staged::CancelledWithValidInvoice ? 'C' : 'F';
    const bool onLoadList = status != 'A';

    // Some orders go with the previous order's client on the same load list:
    // with the client's other agent (i % 29 == 7) or the same one (i % 31 == 11);
    // both share the previous order's title.
    const bool twoAgents = i % 29 == 7;
    // A join also needs the previous order to be billed on the same day. Otherwise the order
    // stands alone even when i matches.
    const bool join = staged == Staged::None && (twoAgents || i % 31 == 11) && status == 'F'
                      && previous_.billed && previous_.day == day;

    int company = join ? previous_.company : pickCompany(random);
    // This covers i = 30, 91, 152 and so on.
    if (i % 61 == 30 && !join && staged == Staged::None)
        company = 0;  // an order without company: the report never lists it
    int clientIndex;
    int agent;
    // Followers of the anchor copy its client, agent, company and day, then change one of them.
    // OtherAgent relies on the anchor client having two agents, which the Anchor pick from
    // twoAgentClients provides.
    if (onAnchor) {
        clientIndex = anchor_.client;
        agent = anchor_.agent;
        company = anchor_.company;
        day = anchor_.day;
        const ClientInfo &client = c_.clients[static_cast<std::size_t>(clientIndex)];
        // The day moves one day back when the next day would fall past the last day.
        if (staged == Staged::NextDay)
            day = anchor_.day + 1 < c_.days ? anchor_.day + 1 : anchor_.day - 1;
        else if (staged == Staged::OtherCompany)
            company = anchor_.company == 1 ? 2 : 1;
        else if (staged == Staged::OtherAgent)
            agent = client.agents[0] == anchor_.agent ? client.agents[1] : client.agents[0];
        if (staged == Staged::OtherClient) {
            // Adding 1 plus a draw below n − 1, modulo n, gives any client except the anchor's.
            // For example, with 10 clients and anchor 9, offsets 1 to 9 give clients 0 to 8.
            clientIndex =
                (anchor_.client + 1 + random.below(static_cast<int>(c_.clients.size()) - 1))
                % static_cast<int>(c_.clients.size());
            agent = c_.clients[static_cast<std::size_t>(clientIndex)].agents[0];
        }
    } else if (staged == Staged::AgentWithoutFaturar
               || staged == Staged::ClientOutsideItsAgentsRegions) {
        clientIndex = staged == Staged::AgentWithoutFaturar ? kClientOfAgentWithoutFaturar
                                                            : kClientOutsideItsAgentsRegions;
        agent = c_.clients[static_cast<std::size_t>(clientIndex)].agents[0];
    } else if (staged == Staged::CancelledWithValidInvoice) {
        clientIndex = pickClient(allClients_, [](const ClientInfo &client) {
            return agentByCode(client.agents[0]).faturar == 1;
        });
        agent = c_.clients[static_cast<std::size_t>(clientIndex)].agents[0];
    } else if (staged == Staged::Anchor) {
        // A client that every text of the report lists: in a region of the
        // default user, whose main agent serves it, has a team and bills
        // through invoices; and with a second agent.
        clientIndex = pickClient(c_.twoAgentClients, [](const ClientInfo &client) {
            const Agent &main = agentByCode(client.agents[0]);
            const auto &seen = kUsers[0].regions;
            return main.faturar == 1 && main.teams[0] != 0 && client.region != 0
                   && (main.regions[0] == client.region || main.regions[1] == client.region)
                   && std::find(seen.begin(), seen.end(), client.region) != seen.end();
        });
        agent = c_.clients[static_cast<std::size_t>(clientIndex)].agents[0];
    } else if (join) {
        clientIndex = previous_.client;
        const ClientInfo &client = c_.clients[static_cast<std::size_t>(clientIndex)];
        agent = previous_.agent;
        if (twoAgents && client.agents.size() > 1)
            agent = client.agents[0] == previous_.agent ? client.agents[1] : client.agents[0];
    } else if (i % 29 == 6 && !c_.twoAgentClients.empty()) {
        clientIndex = c_.twoAgentClients[static_cast<std::size_t>(
            random.below(static_cast<int>(c_.twoAgentClients.size())))];
        agent = c_.clients[static_cast<std::size_t>(clientIndex)].agents[0];
    } else {
        clientIndex = random.below(static_cast<int>(c_.clients.size()));
        const ClientInfo &client = c_.clients[static_cast<std::size_t>(clientIndex)];
        // A random client is sold through its second agent when perMille(300) says so, else
        // through its main agent.
        agent =
            client.agents.size() > 1 && random.perMille(300) ? client.agents[1] : client.agents[0];
    }
    const ClientInfo &client = c_.clients[static_cast<std::size_t>(clientIndex)];
    const Agent &agentInfo = agentByCode(agent);

    // The region is the client's own, else the agent's first region, else 1.
    std::optional<int> region =
        client.region ? client.region : (agentInfo.regions[0] ? agentInfo.regions[0] : 1);
    if (i % 53 == 13 && staged == Staged::None)
        region = *region % 8 + 1;  // sold outside the client's region
    if (i % 97 == 45 && staged == Staged::None)
        region = std::nullopt;
    std::optional<int> team =
        agentInfo.teams[0] ? std::optional<int>(1000 + agentInfo.teams[0]) : std::nullopt;
    if (i % 11 == 3 && staged == Staged::None)
        team = std::nullopt;
    const Category &category = staged == Staged::None ? pickCategory(random) : kCategories[0];
    const int collectionKind =
        kCollectionKinds[static_cast<std::size_t>(random.perMille(550) ? 0 : random.below(4))].code;

    std::optional<double> promotional = 0.0, special = 0.0, invoiceDiscount = 0.0;
    // Only one remainder per discount pattern applies. Case 4 fixes 5 and 7, case 5 stores all
    // three as NULL, and every other order stores zeros.
    switch (i % 12) {
    case 1:
        promotional = round2(random.real(1, 8));
        break;
    case 2:
        special = round2(random.real(1, 8));
        break;
    case 3:
        invoiceDiscount = round2(random.real(1, 5));
        break;
    case 4:
        special = 5.0, invoiceDiscount = 7.0;
        break;
    case 5:
        promotional = special = invoiceDiscount = std::nullopt;
        break;
    default:
        break;
    }

    const int billedSecond = 8 * 3600 + random.below(10 * 3600);
    // The order date may be up to two days before the billing day, at 07:00 plus up to an hour.
    // Billing is between 08:00 and 18:00 on the day itself.
    const std::string ordered = c_.dateTime(day - random.below(3), 7 * 3600 + random.below(3600));
    const std::string billed = c_.dateTime(day, billedSecond);
    std::optional<long long> loadListId;
    // A follower uses the anchor's list and a joining order the previous order's list. Any other
    // order on a load list takes its company's open list, with company 0 counted under 1.
    if (onAnchor)
        loadListId = anchor_.loadList;
    else if (join)
        loadListId = previous_.loadList;
    else if (onLoadList)
        loadListId = loadListFor(company ? company : 1, day).id;

    order_.row(orderId, company ? std::optional<int>(company) : std::nullopt, client.code, agent,
               region, team, category.code, loadListId, collectionKind, ordered,
               onLoadList ? std::optional<std::string>(billed) : std::nullopt,
               std::string(1, status), promotional, special, invoiceDiscount);
    ++totals_.orders;
    if (staged == Staged::Anchor)
        anchor_ = {*loadListId, company, day, clientIndex, agent};

    std::map<int, Lines> byProduct;
    double total = 0;
    if (staged == Staged::OrderWithoutItems)
        total = 150.0;  // a service billed without goods
    else if (staged == Staged::ItemOfRemovedProduct)
        total = writeItemOfRemovedProduct(orderId);
    else
        total = writeItems(i, orderId, byProduct);

    // Agents with FATURAR 0 bill part of their orders without an invoice.
    // Staged orders always have a valid invoice.
    const int faturar = agentInfo.faturar.value_or(-1);
    // FATURAR NULL counts as −1 and is invoiced like any nonzero value. Agents with 0 invoice only
    // when perMille(400) says so.
    const bool invoiced = staged != Staged::None
                          || (onLoadList && company != 0 && (faturar != 0 || random.perMille(400)));
    // The first matching test wins. For example, i = 2 gives 'C' through i % 17, while i = 25 (19
    // × 1 + 6) gives 'R'.
    const char invoiceStatus = staged != Staged::None         ? 'A'
                               : status == 'C' || i % 17 == 2 ? 'C'
                               : i % 19 == 6                  ? 'R'
                               : i % 13 == 9                  ? 'N'
                                                              : 'A';
    long long invoiceNumber = 0;
    if (invoiced)
        invoiceNumber =
            writeInvoice(i, orderId, company, invoiceStatus, day, billed, byProduct, total);

    long long firstTitle = 0;
    // Titles need a billed order with a company and a positive total, and either an 'A' or 'N'
    // invoice or no invoice from an agent with FATURAR 0.
    const bool hasTitles =
        staged != Staged::None
        || (status == 'F' && company != 0 && total > 0
            && (invoiced ? (invoiceStatus == 'A' || invoiceStatus == 'N') : faturar == 0));
    if (hasTitles) {
        // The joining order is linked only to the previous order's first title instead of getting
        // titles of its own.
        if (join && previous_.firstTitle) {
            titleOrder_.row(previous_.firstTitle, orderId);
            firstTitle = previous_.firstTitle;
        } else {
            firstTitle = writeTitles(i, staged, orderId, company, client.code, collectionKind,
                                     invoiceNumber, day, billed, total);
        }
    }

    // The company is stored as 1 when the order had none, matching the load list it was put on.
    previous_ = {status == 'F', company ? company : 1,  day,       clientIndex,
                 agent,         loadListId.value_or(0), firstTitle};
}

double OrderWriter::writeItems(long long i, long long orderId, std::map<int, Lines> &byProduct)
{
    DemoRandom &random = c_.random;
    // Each order gets between 1 and 4 items from distinct products. The redraw loop rejects
    // products already chosen for this order.
    const int count = 1 + random.below(4);
    std::array<int, 4> chosen{};
    double total = 0;
    for (int k = 0; k < count; ++k) {
        int productIndex;
        bool secondPrice = false;
        // For i % 17 == 5 with more than one item, the last item repeats the first product at a
        // price 4% higher.
        if (k > 0 && k == count - 1 && i % 17 == 5) {
            productIndex = chosen[0];  // the same product again at another price
            secondPrice = true;
        } else {
            bool repeated;
            do {
                productIndex = random.below(static_cast<int>(kProducts.size()));
                repeated = false;
                for (int m = 0; m < k; ++m)
                    repeated = repeated || chosen[static_cast<std::size_t>(m)] == productIndex;
            } while (repeated);
        }
        chosen[static_cast<std::size_t>(k)] = productIndex;
        const Product &product = kProducts[static_cast<std::size_t>(productIndex)];
        const bool byWeight = std::string_view(product.unit) == "KG";
        const long long j = ++itemSequence_;

        const double quantity = byWeight ? random.between(1, 24) : random.between(2, 60);
        double weight = byWeight ? round3(quantity * product.netWeight * random.real(0.92, 1.08))
                                 : round3(quantity * product.netWeight);
        double shipped = quantity;
        std::optional<int> dispatched = 1;
        // These states are keyed on the global item id j, and the first matching test wins. For
        // example, j = 3 is not shipped and j = 8 is shipped short.
        if (j % 19 == 3) {
            dispatched = 0, weight = 0, shipped = 0;  // not shipped
        } else if (j % 19 == 8) {
            dispatched = 0,
            shipped = quantity > 1 ? quantity - 1 : quantity;  // partly shipped, not closed
        } else if (j % 23 == 5) {
            dispatched = 2;
        } else if (j % 29 == 6) {
            dispatched = std::nullopt;
        } else if (byWeight && j % 31 == 10) {
            weight = 0;  // shipped without its weight
        }
        // Odd items store 0 returned and even items NULL. j % 16 == 9, which is always odd,
        // replaces the 0 with half units of net weight.
        std::optional<double> returned = j % 2 ? std::optional<double>(0.0) : std::nullopt;
        if (j % 16 == 9)
            returned = round3(product.netWeight * random.between(1, 3) * 0.5);

        const std::array<double, 4> discounts = {0, 0.02, 0.035, 0.05};
        // The list price varies between −3% and +6%, and the price takes one of four discounts.
        // For example, a list price of 20.0000 with 0.05 gives 19.0000.
        const double listPrice = round4(product.price * random.real(0.97, 1.06));
        double price =
            round4(listPrice * (1 - discounts[static_cast<std::size_t>(random.below(4))]));
        if (secondPrice)
            price = round4(price * 1.04);

        item_.row(j, orderId, productIndex + 1, quantity, weight, shipped, returned, price,
                  listPrice, dispatched);
        ++totals_.items;

        // KG products bill the recorded weight, or the nominal weight when none was recorded.
        // Pieces bill the shipped count, or the ordered count when nothing shipped.
        const double billedQuantity = byWeight
                                          ? (weight > 0 ? weight : quantity * product.netWeight)
                                          : (shipped > 0 ? shipped : quantity);
        const double value = round2(billedQuantity * price);
        // Keying by product code merges repeated products into one invoice line.
        Lines &lines = byProduct[product.code];
        lines.quantity += billedQuantity;
        lines.total += value;
        lines.byPiece = !byWeight;
        total += value;
    }
    return total;
}

double OrderWriter::writeItemOfRemovedProduct(long long orderId)
{
    // A fixed 10 units at 19.90 gives a total of 199.00.
    const double quantity = 10, price = 19.9;
    item_.row(++itemSequence_, orderId, kRemovedProduct, quantity, quantity, quantity, 0.0, price,
              price, 1);
    ++totals_.items;
    return round2(quantity * price);
}

long long OrderWriter::writeInvoice(long long i, long long orderId, int company, char status,
                                    int day, const std::string &billed,
                                    const std::map<int, Lines> &byProduct, double &total)
{
    const long long id = ++invoiceSequence_;
    // Each company numbers its invoices 1, 2, … in order of issue.
    const long long number = ++invoiceNumbers_[static_cast<std::size_t>(company)];
    // Invoices older than three weeks are posted; newer ones wait for CTB_ONLINE.
    const bool posted = (status == 'A' || status == 'N') && day < c_.days - 21;
    double st = 0;
    bool first = true;
    for (const auto &[code, lines] : byProduct) {
        // Products sold by piece carry 12% of their line total as VALOR_ICMS_ST. For i % 37 == 4,
        // the first line stores NULL instead.
        std::optional<double> icmsSt = lines.byPiece ? round2(lines.total * 0.12) : 0.0;
        if (first && i % 37 == 4)
            icmsSt = std::nullopt;
        first = false;
        st += icmsSt.value_or(0);
        invoiceItem_.row(++invoiceItemSequence_, id, code, round3(lines.quantity),
                         round4(lines.quantity > 0 ? lines.total / lines.quantity : 0),
                         round2(lines.total), icmsSt);
        ++totals_.invoiceItems;
    }
    // The order total passed in is raised by the summed VALOR_ICMS_ST, and the caller's titles use
    // this new value.
    total = round2(total + st);
    invoice_.row(id, company, "1", number, orderId, billed, std::string(1, status), total,
                 posted ? std::optional<std::string>(c_.dateTime(day + 1, 2 * 3600))
                        : std::nullopt);
    ++totals_.invoices;
    return number;
}

long long OrderWriter::writeTitles(long long i, Staged staged, long long orderId, int company,
                                   int clientCode, int collectionKind, long long invoiceNumber,
                                   int day, const std::string &billed, double total)
{
    DemoRandom &random = c_.random;
    // Each title set has 1 to 3 installments. Every installment but the last gets the rounded
    // share, and the last takes the remainder. For example, 100.00 in 3 gives 33.33, 33.33 and 34
    // − 0.66 = 33.34.
    const int installments = 1 + random.below(3);
    const double part = round2(total / installments);
    long long first = 0;
    for (int n = 1; n <= installments; ++n) {
        const long long id = ++titleSequence_;
        if (!first)
            first = id;
        char number[48];
        if (invoiceNumber)
            std::snprintf(number, sizeof number, "%02d%07lld/%d", company, invoiceNumber, n);
        else
            std::snprintf(number, sizeof number, "P%08lld/%d", orderId, n);
        std::optional<double> value =
            n < installments ? part : round2(total - part * (installments - 1));
        if (staged == Staged::TitleWithoutValue && n == 1)
            value = std::nullopt;
        // Installments fall due every 14 days after the billing day, at midnight.
        const std::string due = c_.dateTime(day + 14 * n, 0);
        std::optional<int> bank;
        if (staged == Staged::UnknownBank)
            bank = kUnknownBankCode;
        else if (!collectionWithoutBank(collectionKind) && i % 43 != 21)
            bank = kBanks[static_cast<std::size_t>(random.below(static_cast<int>(kBanks.size())))]
                       .code;
        title_.row(id, company, std::string(number), clientCode, bank, value, billed, due);
        titleOrder_.row(id, orderId);
        ++totals_.titles;
    }
    return first;
}

}  // namespace

OrderTotals writeOrders(DemoContext &context)
{
    return OrderWriter(context).run();
}

}  // namespace korva::erpdb::demo

// Master data of the demo: companies with logos, users and their rights,
// employees, regions, teams, agents, clients, carriers, products, cost
// objects, categories, collection kinds and banks.
#include "erpdb/internal/demo_catalog.h"
#include "erpdb/internal/demo_context.h"
#include "erpdb/internal/demo_inserter.h"
#include "erpdb/internal/demo_logo.h"
#include "erpdb/internal/demo_staged.h"

#include <QString>

#include <cmath>
#include <cstdio>

namespace korva::erpdb::demo {

namespace {

// A CNPJ with valid check digits: 8 base digits, branch 0001.
std::string cnpj(DemoRandom &random)
{
    int d[14];
    for (int i = 0; i < 8; ++i)
        d[i] = random.below(10);
    d[8] = 0, d[9] = 0, d[10] = 0, d[11] = 1;
    // This is a weighted sum modulo 11 over the first length digits. The weights are
    // right-aligned, so the 12-digit pass starts at weight 5 and the 13-digit pass at weight 6. A
    // remainder below 2 gives 0, otherwise 11 minus it. For example, a sum of 100 leaves 1 and
    // gives 0, and a sum of 101 leaves 2 and gives 9.
    auto check = [&](int length) {
        static const int weights[13] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int sum = 0;
        for (int i = 0; i < length; ++i)
            sum += d[i] * weights[13 - length + i];
        const int r = sum % 11;
        return r < 2 ? 0 : 11 - r;
    };
    // The second check digit is computed over the first one, so the first must be stored before
    // it.
    d[12] = check(12);
    d[13] = check(13);
    char text[64];
    // This yields the dotted form NN.NNN.NNN/0001-NN.
    std::snprintf(text, sizeof text, "%d%d.%d%d%d.%d%d%d/%d%d%d%d-%d%d", d[0], d[1], d[2], d[3],
                  d[4], d[5], d[6], d[7], d[8], d[9], d[10], d[11], d[12], d[13]);
    return text;
}

// The result has count random decimal digits as text, with leading zeros kept.
std::string digits(DemoRandom &random, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + random.below(10));
    return text;
}

// Region 0 means no region, so it never matches, not even an agent whose unused second region slot
// holds 0.
bool agentServes(const Agent &agent, int region)
{
    return region != 0 && (agent.regions[0] == region || agent.regions[1] == region);
}

// Each company draws its own CNPJ from c.random. Only companies with hasLogo consume a logo
// variant, so variants are numbered over the logo-bearing companies in table order, and LOGOTIPO
// is NULL for the rest. A parameter row exists only with hasParameterRow, and its filter is NULL
// when filterMode is empty.
void writeCompanies(DemoContext &c)
{
    DemoInserter company(c.db, "KORVA_FIS__EMPRESA",
                         "CODIGO_EMPRESA, RAZAO_SOCIAL, FANTASIA, CPF_CNPJ, CIDADE, UF, LOGOTIPO",
                         7);
    DemoInserter parameters(c.db, "KORVA_VEN__PARAMETROS",
                            "CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO", 2);
    int logo = 0;
    for (const Company &e : kCompanies) {
        const std::optional<QByteArray> picture =
            e.hasLogo ? std::optional<QByteArray>(demoLogoBitmap(logo++)) : std::nullopt;
        company.row(e.code, e.name, e.tradeName, cnpj(c.random), e.city, e.uf, picture);
        if (e.hasParameterRow)
            parameters.row(e.code,
                           e.filterMode ? std::optional<std::string>(*e.filterMode) : std::nullopt);
    }
}

void writeUsersAndRegions(DemoContext &c)
{
    DemoInserter region(c.db, "KORVA_FIN__REGIAO_VENDA", "SEQUENCIAL_REGIAO_VENDA, NOME", 2);
    for (const Region &r : kRegions)
        region.row(r.code, r.name);

    DemoInserter employee(c.db, "KORVA_RH__FUNCIONARIO",
                          "CODIGO_FUNCIONARIO, NOME, USERNAME, VISUALIZAR_REGIOES", 4);
    DemoInserter userRegion(c.db, "KORVA_FIN__REGIAO_USUARIO", "USUARIO, SEQUENCIAL_REGIAO_VENDA",
                            2);
    DemoInserter userCompany(c.db, "KORVA__USUARIO_EMPRESA", "USUARIO, CODIGO_EMPRESA", 2);
    // Employee codes count up from 101, first over users with an employee row and then over
    // employees without a login, so the two groups never collide.
    int code = 100;
    for (const User &u : kUsers) {
        if (u.hasEmployeeRow)
            employee.row(++code, u.name, u.username, u.seesAllRegions);
        // Zero entries are unused slots and produce no link row. The same holds for companies
        // below.
        for (int r : u.regions) {
            if (r)
                userRegion.row(u.username, r);
        }
        for (int e : u.companies) {
            if (e)
                userCompany.row(u.username, e);
        }
    }
    // These employees have a NULL USERNAME. The perMille(300) draw decides whether
    // VISUALIZAR_REGIOES is 1 or NULL.
    for (const char *name : kEmployeesWithoutLogin)
        employee.row(++code, name, std::nullopt,
                     c.random.perMille(300) ? std::optional<int>(1) : std::nullopt);
}

void writeAgentsAndTeams(DemoContext &c)
{
    DemoInserter team(c.db, "KORVA_VEN__EQUIPE_VENDA",
                      "ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO", 3);
    for (const Team &t : kTeams)
        team.row(t.id, t.code, t.name);

    DemoInserter entity(c.db, "KORVA_VEN__ENTIDADE",
                        "ID_ENTIDADE, CODIGO_ENTIDADE, RAZAO_SOCIAL, FANTASIA, CPF_CNPJ", 5);
    DemoInserter agent(c.db, "KORVA_FIN__REPRESENTANTE",
                       "CODIGO_REPRESENTANTE, ID_ENTIDADE, NOME_FANTASIA, FATURAR", 4);
    DemoInserter agentRegion(c.db, "KORVA_FIN__REGIAO_REPRESENTANTE",
                             "CODIGO_REPRESENTANTE, SEQUENCIAL_REGIAO_VENDA", 2);
    DemoInserter member(c.db, "KORVA_VEN__EQUIPE_VENDA_MEMBRO",
                        "ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE", 2);
    for (const Agent &a : kAgents) {
        // Agent entities take ID_ENTIDADE 5000 + code, and client entities take 100000 + i, so
        // both can share KORVA_VEN__ENTIDADE.
        const int id = 5000 + a.code;
        entity.row(id, a.code, std::string(a.name) + " Ltda.", a.name, cnpj(c.random));
        agent.row(a.code, id, a.name, a.faturar);
        for (int r : a.regions) {
            if (r)
                agentRegion.row(a.code, r);
        }
        for (int t : a.teams) {
            if (t)
                member.row(1000 + t, a.code);
        }
    }
}

void writeClients(DemoContext &c, long long count)
{
    DemoInserter entity(c.db, "KORVA_VEN__ENTIDADE",
                        "ID_ENTIDADE, CODIGO_ENTIDADE, RAZAO_SOCIAL, FANTASIA, CPF_CNPJ", 5);
    DemoInserter client(
        c.db, "KORVA_FIN__CLIENTE",
        "CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTAZIA, CPF_CNPJ, INSCRICAO_ESTADUAL, "
        "CIDADE, UF, SEQUENCIAL_REGIAO_VENDA",
        9);
    DemoInserter clientAgent(c.db, "KORVA_FIN__CLIENTE_REPRESENTANTE",
                             "CODIGO_CLIENTE, CODIGO_REPRESENTANTE", 2);
    // c.clients is filled in code order, so index k holds client 1001 + k. The order writer picks
    // clients by this index.
    c.clients.reserve(static_cast<std::size_t>(count));
    for (long long i = 1; i <= count; ++i) {
        ClientInfo info;
        info.code = static_cast<int>(1000 + i);
        // The first clients cover every region; client 5 has none.
        if (i == 5)
            info.region = 0;
        else if (i == kClientOutsideItsAgentsRegions + 1)
            info.region = 2;
        else if (i <= 8)
            info.region = static_cast<int>(i);
        else
            info.region = 1 + c.random.below(8);

        // serving holds the agents of the client's region. others holds every other agent that has
        // at least one region. A client without a region, or in a region no agent serves, falls
        // back to others.
        std::vector<int> serving, others;
        for (const Agent &a : kAgents) {
            if (agentServes(a, info.region))
                serving.push_back(a.code);
            else if (a.regions[0] != 0)
                others.push_back(a.code);
        }
        if (serving.empty())
            serving = others;
        if (i == kClientOfAgentWithoutFaturar + 1) {
            info.agents.push_back(33);  // the agent without a FATURAR value
        } else if (i == kClientOutsideItsAgentsRegions + 1) {
            info.agents.push_back(kAgentOutsideTheClientsRegion);
        } else if (i % 9 == 4 && !others.empty()) {
            info.agents.push_back(
                others[static_cast<std::size_t>(c.random.below(static_cast<int>(others.size())))]);
        } else {
            info.agents.push_back(serving[static_cast<std::size_t>(
                c.random.below(static_cast<int>(serving.size())))]);
        }
        // Clients 1, 5, 9 and so on get a second, different agent. It comes from serving when
        // serving has more than one agent, else from others. The index recorded is
        // c.clients.size() before the push, which is this client's index.
        if (i % 4 == 1) {
            std::vector<int> second;
            for (int a : serving.size() > 1 ? serving : others) {
                if (a != info.agents[0])
                    second.push_back(a);
            }
            info.agents.push_back(
                second[static_cast<std::size_t>(c.random.below(static_cast<int>(second.size())))]);
            c.twoAgentClients.push_back(static_cast<int>(c.clients.size()));
        }

        // The kind cycles fastest, then the name. Once every kind/name pair is used, series
        // appends a number. For example, with 4 kinds and 10 names, client 45 is in series 1 and
        // gets the suffix 2.
        const char *kind = kClientKinds[static_cast<std::size_t>(i % kClientKinds.size())];
        const char *name =
            kClientNames[static_cast<std::size_t>((i / kClientKinds.size()) % kClientNames.size())];
        std::string tradeName = std::string(kind) + " " + name;
        const long long series =
            i / static_cast<long long>(kClientKinds.size() * kClientNames.size());
        if (series > 0)
            tradeName += " " + std::to_string(series + 1);
        const char *surname =
            kSurnames[static_cast<std::size_t>(c.random.below(static_cast<int>(kSurnames.size())))];
        // Multiples of 3 get the long legal suffix; the others get " Ltda.".
        const std::string legalName =
            tradeName + " " + surname + (i % 3 ? " Ltda." : " Comércio de Alimentos Ltda.");
        // A client without a region borrows the first region's city and UF but stores a NULL
        // SEQUENCIAL_REGIAO_VENDA.
        const Region &region =
            kRegions[static_cast<std::size_t>(info.region ? info.region - 1 : 0)];
        const int id = static_cast<int>(100000 + i);
        const std::string document = cnpj(c.random);
        entity.row(id, info.code, legalName, tradeName, document);
        // The same CNPJ goes to the entity and the client rows. INSCRICAO_ESTADUAL is 12 random
        // digits.
        client.row(info.code, id, legalName, tradeName, document, digits(c.random, 12), region.city,
                   region.uf, info.region ? std::optional<int>(info.region) : std::nullopt);
        for (int a : info.agents)
            clientAgent.row(info.code, a);
        c.clients.push_back(std::move(info));
    }
}

void writeCatalogue(DemoContext &c)
{
    DemoInserter carrier(c.db, "KORVA_VEN__TRANSPORTADORA",
                         "SEQUENCIAL_TRANSPORTADORA, RAZAO_SOCIAL, CPF_CNPJ", 3);
    for (const Named &t : kCarriers)
        carrier.row(t.code, t.name, cnpj(c.random));

    DemoInserter product(c.db, "KORVA_VEN__PRODUTO",
                         "SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, DESCRICAO_FATURAMENTO, "
                         "CODIGO_UNIDADE_MEDIDA, PESO_LIQUIDO",
                         6);
    // Products are numbered 1, 2, … in kProducts order. The item writer depends on this when it
    // stores productIndex + 1.
    int sequence = 0;
    for (const Product &p : kProducts) {
        // Upper-casing goes through QString so that accented UTF-8 letters are converted as well.
        const std::string billing = QString::fromUtf8(p.description).toUpper().toStdString();
        product.row(++sequence, p.code, p.description, billing, p.unit, p.netWeight);
    }

    DemoInserter costObject(c.db, "KORVA_GER__OBJETO_CUSTO",
                            "CODIGO_OBJETO_CUSTO, DESCRICAO, CODIGO_OBJETO_CUSTO_PAI", 3);
    for (const CostObject &o : kCostObjects)
        costObject.row(o.code, o.description,
                       o.parent ? std::optional<int>(o.parent) : std::nullopt);

    DemoInserter category(c.db, "KORVA_VEN__CATEGORIA_PEDIDO",
                          "SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, OPERACAO, CODIGO_OBJETO_CUSTO",
                          4);
    for (const Category &k : kCategories)
        category.row(k.code, k.description, k.operation,
                     k.costObject ? std::optional<int>(k.costObject) : std::nullopt);

    DemoInserter kind(c.db, "KORVA_FIN__ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA, DESCRICAO", 2);
    for (const Named &k : kCollectionKinds)
        kind.row(k.code, k.name);
    DemoInserter bank(c.db, "KORVA_FIN__BANCO", "CODIGO_BANCO, NOME", 2);
    for (const Named &b : kBanks)
        bank.row(b.code, b.name);
}

}  // namespace

double round2(double value)
{
    // The value is scaled, rounded half away from zero, and scaled back. For example, 12.3456
    // becomes 1234.56, then 1235, then 12.35.
    return std::round(value * 100.0) / 100.0;
}

double round3(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

double round4(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

std::string DemoContext::dateTime(int day, int secondOfDay)
{
    // The day texts are built once, on the first call, for days -40 to days + 120 relative to
    // start, so start and days must be final by then. The day argument must stay in that range:
    // day -40 reads entry 0, and day 0 reads entry 40.
    if (dayTexts_.empty()) {
        for (int d = -40; d <= days + 120; ++d)
            dayTexts_.push_back(
                start.addDays(d).toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    }
    char text[64];
    // Seconds split into hours, minutes and seconds. For example, 18000 gives 05:00:00.
    std::snprintf(text, sizeof text, "%s %02d:%02d:%02d",
                  dayTexts_[static_cast<std::size_t>(day + 40)].c_str(), secondOfDay / 3600,
                  secondOfDay / 60 % 60, secondOfDay % 60);
    return text;
}

// Every writer draws from the one context.random, so reordering these calls changes all later
// values for the same seed.
void writeMasterData(DemoContext &context, long long clientCount)
{
    writeCompanies(context);
    writeUsersAndRegions(context);
    writeAgentsAndTeams(context);
    writeClients(context, clientCount);
    writeCatalogue(context);
}

}  // namespace korva::erpdb::demo

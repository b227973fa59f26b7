/*
 * Fixed demo master data: companies, users, regions, teams, agents, carriers, products, a
 * cost-object tree, order categories, collection kinds, banks, and word lists for names. Entries
 * refer to one another by numeric id. std::nullopt marks a value that is absent. A 0 fills the
 * unused slots of the fixed-length id lists in users and agents, so {1, 2, 0, 0} holds two ids.
 * Each array's length is fixed by its std::array type, so adding an entry means changing that
 * extent too.
 */
#include "erpdb/internal/demo_catalog.h"

namespace korva::erpdb::demo {

// Company 3 has no logo and a parameter row without a filter mode; company 4
// has no parameter row and is hidden from the default user KORVA.
const std::array<Company, 4> kCompanies = {{
    {1, "Frigorífico Serra Dourada Ltda.", "Serra Dourada", "Barretos", "SP", true, "R", true, 48},
    {2, "Frigorífico São Bento do Araguaia S.A.", "São Bento", "Araguaína", "TO", true, "E", true,
     30},
    {3, "Distribuidora de Carnes Vale do Taquaraçu Ltda. — Filial Centro-Oeste Comércio Atacadista",
     "Vale do Taquaraçu", "Rondonópolis", "MT", false, std::nullopt, true, 16},
    {4, "Charqueada Pampa Gaúcho Ltda.", "Pampa Gaúcho", "Bagé", "RS", true, std::nullopt, false,
     6},
}};

// KORVA sees every region, MARCIA only her own, RENATO has no value and
// TIAGO has no employee row.
const std::array<User, 4> kUsers = {{
    {"KORVA", "Administrador do Sistema", true, 1, {1, 2, 3, 5, 7, 0}, {1, 2, 3, 0}},
    {"MARCIA", "Márcia Regina Fontoura", true, 0, {1, 2, 0, 0, 0, 0}, {1, 0, 0, 0}},
    {"RENATO", "Renato Albuquerque Lins", true, std::nullopt, {3, 4, 6, 0, 0, 0}, {1, 2, 0, 0}},
    {"TIAGO", "Tiago Brandão Sampaio", false, std::nullopt, {7, 0, 0, 0, 0, 0}, {2, 4, 0, 0}},
}};

// Region 8 is assigned to no user.
const std::array<Region, 8> kRegions = {{
    {1, "Grande São Paulo", "São Paulo", "SP"},
    {2, "Interior Paulista", "Ribeirão Preto", "SP"},
    {3, "Triângulo Mineiro", "Uberlândia", "MG"},
    {4, "Sul de Minas", "Varginha", "MG"},
    {5, "Norte do Paraná", "Londrina", "PR"},
    {6, "Oeste Catarinense", "Chapecó", "SC"},
    {7, "Serra Gaúcha", "Caxias do Sul", "RS"},
    {8, "Centro-Oeste", "Goiânia", "GO"},
}};

// Four teams, with ids 1001 to 1004 and a second number from 1 to 4. The agents' second slot pair
// uses the same values, 1 to 4.
const std::array<Team, 4> kTeams = {{
    {1001, 1, "Equipe Varejo Capital"},
    {1002, 2, "Equipe Atacado Interior"},
    {1003, 3, "Equipe Food Service"},
    {1004, 4, "Equipe Exportação"},
}};

// FATURAR: 1 bills through invoices, 0 without, 27 carries another value and
// 33 none. Agents 31 to 33 belong to no team; 33 serves no region.
const std::array<Agent, 24> kAgents = {{
    {10, "Adalberto Queiroz Representações", 1, {1, 2}, {1, 0}},
    {11, "Beatriz Lacerda Comercial", 1, {1, 0}, {1, 4}},
    {12, "Cícero Damasceno Vendas", 0, {2, 0}, {2, 0}},
    {13, "Dirceu Fonseca Representações", 1, {3, 0}, {2, 0}},
    {14, "Elaine Guimarães Comércio", 1, {3, 4}, {3, 0}},
    {15, "Fabrício Junqueira Representações", 1, {4, 7}, {2, 4}},
    {16, "Glória Antunes Distribuição", 1, {5, 0}, {3, 0}},
    {17, "Heitor Valadares Comercial", 1, {5, 6}, {1, 0}},
    {18, "Iracema Tavares Vendas", 1, {6, 0}, {2, 0}},
    {19, "Jurandir Pacheco Representações", 1, {7, 0}, {3, 0}},
    {20, "Laércio Monteiro Comercial", 1, {7, 8}, {1, 0}},
    {21, "Marisa Quintela Vendas", 0, {8, 0}, {2, 0}},
    {22, "Nivaldo Cordeiro Representações", 1, {1, 0}, {3, 0}},
    {23, "Odete Sarmento Comercial", 1, {2, 0}, {1, 0}},
    {24, "Péricles Amaral Vendas", 1, {3, 0}, {2, 0}},
    {25, "Rosângela Prates Representações", 1, {4, 0}, {3, 0}},
    {26, "Sebastião Lobato Comercial", 1, {5, 0}, {1, 0}},
    {27, "Telma Arruda Vendas", 2, {6, 0}, {2, 0}},
    {28, "Ubirajara Peixoto Representações", 1, {7, 0}, {3, 0}},
    {29, "Vânia Coutinho Comercial", 1, {8, 0}, {1, 0}},
    {30, "Wellington Barros Vendas", 1, {2, 5}, {2, 0}},
    {31, "Xavier Medeiros Representações", 1, {1, 3}, {0, 0}},
    {32, "Yolanda Falcão Comercial", 1, {4, 6}, {0, 0}},
    {33, "Zenóbio Rangel Vendas", std::nullopt, {0, 0}, {0, 0}},
}};

// Six carriers with ids 501 to 506.
const std::array<Named, 6> kCarriers = {{
    {501, "Transportadora Rodofrio Ltda."},
    {502, "Expresso Cerrado Refrigerados Ltda."},
    {503, "TransPampa Cargas Frigorificadas S.A."},
    {504, "Rápido Vale do Paraíba Transportes Ltda."},
    {505, "Logística Gelo Azul Ltda."},
    {506, "Translitoral Refrigerados Ltda."},
}};

// Cuts sold by weight carry the average weight of a piece or box in
// PESO_LIQUIDO; products sold by piece carry the weight of one piece.
const std::array<Product, 30> kProducts = {{
    {10101, "Picanha bovina resfriada", "KG", 1.25, 69.90},
    {10102, "Alcatra bovina resfriada", "KG", 4.80, 42.50},
    {10103, "Contrafilé bovino resfriado", "KG", 5.20, 47.90},
    {10104, "Fraldinha bovina resfriada", "KG", 1.60, 38.90},
    {10105, "Costela bovina em tiras", "KG", 8.50, 24.90},
    {10106, "Acém bovino resfriado", "KG", 6.40, 27.50},
    {10107, "Patinho bovino resfriado", "KG", 4.10, 36.90},
    {10108, "Maminha bovina resfriada", "KG", 1.40, 44.90},
    {10109, "Cupim bovino resfriado", "KG", 3.20, 33.90},
    {10110, "Coxão mole bovino resfriado", "KG", 7.30, 39.90},
    {10111, "Músculo bovino resfriado", "KG", 3.80, 26.90},
    {10112, "Filé mignon bovino resfriado", "KG", 2.10, 89.90},
    {10113, "Dianteiro bovino com osso", "KG", 48.00, 17.80},
    {10114, "Traseiro bovino com osso", "KG", 52.00, 23.40},
    {20101, "Lombo suíno resfriado", "KG", 2.60, 22.90},
    {20102, "Pernil suíno com osso", "KG", 7.90, 16.90},
    {20103, "Costelinha suína congelada", "KG", 1.90, 24.50},
    {20104, "Barriga suína resfriada", "KG", 4.50, 21.90},
    {30101, "Frango inteiro congelado", "KG", 2.30, 11.90},
    {30102, "Coxa e sobrecoxa de frango congelada", "KG", 1.00, 13.50},
    {30103, "Peito de frango congelado", "KG", 1.00, 17.90},
    {40101, "Linguiça toscana pacote 5 kg", "PC", 5.00, 84.50},
    {40102, "Linguiça calabresa defumada pacote 2,5 kg", "PC", 2.50, 52.90},
    {40103, "Salsicha tipo hot dog pacote 3 kg", "PC", 3.00, 36.70},
    {40104, "Hambúrguer bovino caixa 56 unidades", "CX", 5.60, 119.00},
    {40105, "Almôndega bovina congelada pacote 1 kg", "PC", 1.00, 27.80},
    {40106, "Kafta bovina caixa 24 unidades", "CX", 2.40, 74.90},
    {40107, "Charque ponta de agulha pacote 500 g", "PC", 0.50, 21.90},
    {40108, "Bacon manta defumado peça", "PC", 3.40, 78.20},
    {40109, "Mortadela bologna peça 5 kg", "PC", 5.00, 68.00},
}};

// Four levels under "Comercial"; 2302 and "Projetos Especiais" are used by
// no category.
const std::array<CostObject, 11> kCostObjects = {{
    {1, "Comercial", 0},
    {11, "Vendas Mercado Interno", 1},
    {111, "Varejo", 11},
    {112, "Atacado", 11},
    {1121, "Atacado Capital", 112},
    {1122, "Atacado Interior", 112},
    {12, "Exportação", 1},
    {2, "Industrial", 0},
    {23, "Industrializados", 2},
    {2302, "Embutidos", 23},
    {9, "Projetos Especiais", 0},
}};

// All the non-zero cost-object ids here exist in kCostObjects; categories 5 and 7 carry 0. The
// last column adds up to 100 (44 + 14 + 10 + 8 + 4 × 6). Ids jump from 7 to 12.
const std::array<Category, 8> kCategories = {{
    {1, "Venda Normal", "V", 111, 44},
    {2, "Venda Atacado Capital", "V", 1121, 14},
    {3, "Venda Atacado Interior", "V", 1122, 10},
    {4, "Venda Food Service", "V", 112, 8},
    {5, "Venda Balcão", "V", 0, 6},
    {6, "Bonificação", "B", 11, 6},
    {7, "Transferência entre Filiais", "T", 0, 6},
    {12, "Remessa para Troca", "R", 12, 6},
}};

// Ids 1 to 4. collectionWithoutBank singles out 2 and 4 from this table.
const std::array<Named, 4> kCollectionKinds = {{
    {1, "Boleto Bancário"},
    {2, "Duplicata em Carteira"},
    {3, "Depósito em Conta"},
    {4, "Cheque Pré-datado"},
}};

// Four banks with ids 11, 22, 33 and 44.
const std::array<Named, 4> kBanks = {{
    {11, "Banco Planalto Central"},
    {22, "Banco Cooperativo Serrano"},
    {33, "Caixa Regional do Sul"},
    {44, "Banco Mercantil Ribeirinho"},
}};

// A std::array given fewer initializers than its extent fills the remaining slots with null
// pointers, so the list and the extent of 14 have to agree.
const std::array<const char *, 14> kClientKinds = {"Açougue",
                                                   "Casa de Carnes",
                                                   "Supermercado",
                                                   "Mercearia",
                                                   "Churrascaria",
                                                   "Restaurante",
                                                   "Empório",
                                                   "Mercado",
                                                   "Atacadão",
                                                   "Padaria e Confeitaria",
                                                   "Boutique de Carnes",
                                                   "Cantina",
                                                   "Hotel",
                                                   "Lanchonete"};

// Thirty client names in a fixed-size array; the count has to match the extent of 30 in the same
// way.
const std::array<const char *, 30> kClientNames = {
    "Boi Gordo",      "Santa Luzia",    "São Jorge",    "Bom Preço",     "Dois Irmãos",
    "Estrela do Sul", "Nova Esperança", "Vale Verde",   "Três Marias",   "Primavera",
    "Pôr do Sol",     "Recanto",        "Ipê Amarelo",  "Cachoeira",     "Jequitibá",
    "Monte Alegre",   "Boa Vista",      "Sabiá",        "Aroeira",       "Paineira",
    "Canto Novo",     "Bem-te-vi",      "Araucária",    "Jatobá",        "Ouro Branco",
    "Sete Quedas",    "Água Limpa",     "Pedra Branca", "Campo Florido", "Rio Claro"};

// Eighteen surnames; the extent of 18 has to match the list.
const std::array<const char *, 18> kSurnames = {
    "Oliveira",   "Souza",    "Pereira",     "Almeida",     "Carvalho",  "Ribeiro",
    "Moreira",    "Teixeira", "Barbosa",     "Cardoso",     "Rocha",     "Nogueira",
    "Figueiredo", "Siqueira", "Bittencourt", "Vasconcelos", "Magalhães", "Fagundes"};

// None of these twelve names appear in kUsers.
const std::array<const char *, 12> kEmployeesWithoutLogin = {
    "Antônio Carlos Bezerra", "Benedita Rosa Martins", "Cláudio Henrique Porto",
    "Débora Cristina Leal",   "Edson Luiz Marques",    "Fátima Aparecida Lopes",
    "Gilberto Ramos Viana",   "Helena Maria Castro",   "Ivo Pedro Andrade",
    "Joana Darc Silveira",    "Leônidas Prado Neto",   "Marlene Sousa Dias"};

// True only for collection kinds 2 and 4. Any other value gives false, including ids that are not
// in kCollectionKinds.
bool collectionWithoutBank(int collectionKind)
{
    return collectionKind == 2 || collectionKind == 4;
}

}  // namespace korva::erpdb::demo

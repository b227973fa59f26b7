#pragma once
// Fixed master data of the demo meat-packing group (fictional names): the
// companies, users, regions, teams, agents, carriers, products, cost objects,
// order categories, collection kinds and banks. The demo generator writes
// these as they are and draws clients and orders around them.
#include <array>
#include <optional>

namespace korva::erpdb::demo {

struct Company {
    int code;
    const char *name;
    const char *tradeName;
    const char *city;
    const char *uf;
    bool hasLogo;
    std::optional<const char *> filterMode;  // KORVA_VEN.PARAMETROS; nullopt: no row
    bool hasParameterRow;
    int weight;  // share of the orders
};

struct User {
    const char *username;
    const char *name;
    bool hasEmployeeRow;
    std::optional<int> seesAllRegions;  // VISUALIZAR_REGIOES
    std::array<int, 6> regions;         // 0 ends the list
    std::array<int, 4> companies;       // 0 ends the list
};

struct Region {
    int code;
    const char *name;
    const char *city;
    const char *uf;
};

struct Team {
    int id;
    int code;
    const char *name;
};

struct Agent {
    int code;
    const char *name;
    std::optional<int> faturar;
    std::array<int, 2> regions;  // 0 ends the list
    std::array<int, 2> teams;    // team codes; 0 ends the list
};

struct Product {
    int code;
    const char *description;
    const char *unit;  // "KG" or a piece unit
    double netWeight;  // kilograms per piece
    double price;      // list price per unit of measure
};

struct CostObject {
    int code;
    const char *description;
    int parent;  // 0: root
};

struct Category {
    int code;
    const char *description;
    const char *operation;
    int costObject;  // 0: none
    int weight;
};

struct Named {
    int code;
    const char *name;
};

extern const std::array<Company, 4> kCompanies;
extern const std::array<User, 4> kUsers;
extern const std::array<Region, 8> kRegions;
extern const std::array<Team, 4> kTeams;
extern const std::array<Agent, 24> kAgents;
extern const std::array<Named, 6> kCarriers;
extern const std::array<Product, 30> kProducts;
extern const std::array<CostObject, 11> kCostObjects;
extern const std::array<Category, 8> kCategories;
extern const std::array<Named, 4> kCollectionKinds;  // code = ID_ESPECIE_COBRANCA
extern const std::array<Named, 4> kBanks;
extern const std::array<const char *, 14> kClientKinds;
extern const std::array<const char *, 30> kClientNames;
extern const std::array<const char *, 18> kSurnames;
extern const std::array<const char *, 12> kEmployeesWithoutLogin;

// Collection kinds that never carry a bank.
bool collectionWithoutBank(int collectionKind);

}  // namespace korva::erpdb::demo

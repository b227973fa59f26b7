#pragma once
// State shared by the two stages of the demo generator: the master data
// writes the clients, the order stage draws from them.
#include "erpdb/internal/demo_random.h"

#include <QDate>

#include <string>
#include <vector>

struct sqlite3;

namespace korva::erpdb::demo {

struct ClientInfo {
    int code = 0;
    int region = 0;           // 0: none
    std::vector<int> agents;  // first is the main agent
};

struct DemoContext {
    sqlite3 *db = nullptr;
    DemoRandom random;
    QDate start;  // first day of orders
    int days = 180;
    long long orderCount = 0;
    std::vector<ClientInfo> clients;
    std::vector<int> twoAgentClients;  // indexes into clients

    DemoContext(sqlite3 *database, std::uint64_t seed) : db(database), random(seed) {}

    // "YYYY-MM-DD HH:MM:SS" of day (0 = start) at the given second of the day.
    std::string dateTime(int day, int secondOfDay);

private:
    std::vector<std::string> dayTexts_;
};

void writeMasterData(DemoContext &context, long long clientCount);

struct OrderTotals {
    long long orders = 0, items = 0, loadLists = 0, invoices = 0, invoiceItems = 0, titles = 0;
};
OrderTotals writeOrders(DemoContext &context);

double round2(double value);
double round3(double value);
double round4(double value);

}  // namespace korva::erpdb::demo

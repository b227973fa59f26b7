#pragma once
// Orders staged at fixed positions of every hundred orders, each holding a
// row that one condition of the report's statements alone decides (so that
// leaving that condition out changes what the report shows). They override
// what the drawn values would give; the other orders stay drawn.
namespace korva::erpdb::demo {

enum class Staged {
    None,
    // A client's order that opens a load list (company, client, two-agent
    // client, sale category, valid invoice, titles) ...
    Anchor,
    // ... the same client and agent on that load list, billed the next day;
    NextDay,
    // ... the same client on that load list for the group's other company;
    OtherCompany,
    // ... the same client on that load list with the client's other agent;
    OtherAgent,
    // ... another client on that load list.
    OtherClient,
    // Cancelled, yet its agent bills through invoices and its invoice and
    // titles stand: only the order's own situation keeps it out.
    CancelledWithValidInvoice,
    UnknownBank,          // its titles carry a bank code the bank table lacks
    TitleWithoutValue,    // its first title has no value
    AgentWithoutFaturar,  // invoiced with titles, agent with a null FATURAR
    // The client's region is assigned to the user, but none of the client's
    // agents serves it.
    ClientOutsideItsAgentsRegions,
    OrderWithoutItems,     // invoiced and with titles, but without items
    ItemOfRemovedProduct,  // its only item's product is no longer listed
};

inline Staged stagedCase(long long order)
{
    switch (order % 100) {
    case 60:
        return Staged::Anchor;
    case 61:
        return Staged::NextDay;
    case 62:
        return Staged::OtherCompany;
    case 63:
        return Staged::OtherAgent;
    case 64:
        return Staged::CancelledWithValidInvoice;
    case 65:
        return Staged::UnknownBank;
    case 66:
        return Staged::TitleWithoutValue;
    case 67:
        return Staged::AgentWithoutFaturar;
    case 68:
        return Staged::ClientOutsideItsAgentsRegions;
    case 69:
        return Staged::OtherClient;
    case 70:
        return Staged::OrderWithoutItems;
    case 71:
        return Staged::ItemOfRemovedProduct;
    default:
        return Staged::None;
    }
}

// A bank code that KORVA_FIN.BANCO does not hold.
inline constexpr int kUnknownBankCode = 55;
// A SEQUENCIAL_PRODUTO that KORVA_VEN.PRODUTO does not hold.
inline constexpr int kRemovedProduct = 99;
// Clients (index into the clients) that the staged orders need: client 1007
// is served only by agent 33 (FATURAR null); client 1022 lives in region 2
// and is served only by agent 11, who serves region 1.
inline constexpr int kClientOfAgentWithoutFaturar = 6;
inline constexpr int kClientOutsideItsAgentsRegions = 21;
inline constexpr int kAgentOutsideTheClientsRegion = 11;

}  // namespace korva::erpdb::demo

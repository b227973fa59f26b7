/*
 * Keeps the fixed list of contract modules and registers them with the SOAP registries at most
 * once until unregisterAll clears both registries. g_registered is the only guard: registerAll
 * returns early while it is set, unregisterAll resets it, and isRegistered reports it.
 */
#include "contracts/contracts.h"

#include "contracts/gen/ApisulLog_types.h"
#include "contracts/gen/InvoiceCareServices1_types.h"
#include "contracts/gen/U_AverbacaoSeguroATM_types.h"
#include "contracts/gen/U_RoterizacaoVisilogWS_types.h"
#include "contracts/gen/WSCTe_types.h"
#include "contracts/gen/WSCargas_types.h"
#include "contracts/gen/WSIntegracaoRavex_types.h"
#include "contracts/gen/WSIntegracaoSafeTrace_types.h"
#include "contracts/gen/WSMDFe_types.h"
#include "contracts/gen/WSNFe_types.h"
#include "contracts/gen/WS_CEP_types.h"
#include "contracts/gen/WS_MDE_types.h"
#include "contracts/gen/WS_PamCard_types.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

namespace korva::contracts {

namespace {
// Set only after the loop over every module finishes.
bool g_registered = false;
}

// A function-local static, built on the first call and kept for the life of the program. Its order
// is the registration order and the order of the report's summary lines.
const QList<const soap::RegistrationUnit *> &units()
{
    // Tracking, meat traceability, address lookup, insurance, route planning,
    // risk management, cargo, NF-e, CT-e, MDF-e, NF-e retrieval, NF-e
    // recipient, freight payment.
    static const QList<const soap::RegistrationUnit *> list{
        &WSIntegracaoRavex::unit(),
        &WSIntegracaoSafeTrace::unit(),
        &WS_CEP::unit(),
        &U_AverbacaoSeguroATM::unit(),
        &U_RoterizacaoVisilogWS::unit(),
        &ApisulLog::unit(),
        &WSCargas::unit(),
        &WSNFe::unit(),
        &WSCTe::unit(),
        &WSMDFe::unit(),
        &InvoiceCareServices1::unit(),
        &WS_MDE::unit(),
        &WS_PamCard::unit(),
    };
    return list;
}

// Linear search comparing each module's name, read as Latin-1, with name. The first match wins,
// and nullptr comes back when no module matches.
const soap::RegistrationUnit *unit(const QString &name)
{
    for (const soap::RegistrationUnit *u : units())
        if (QLatin1String(u->name) == name)
            return u;
    return nullptr;
}

void registerAll()
{
    if (g_registered)
        return;
    for (const soap::RegistrationUnit *u : units())
        soap::registerUnit(*u);
    g_registered = true;
}

// Both registries are cleared whole, and the flag is reset so that registerAll registers every
// module again.
void unregisterAll()
{
    soap::InvRegistry().clear();
    soap::RemClassRegistry().clear();
    g_registered = false;
}

bool isRegistered()
{
    return g_registered;
}

}  // namespace korva::contracts

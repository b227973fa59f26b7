#pragma once
// Load-time registration of the service contract modules with the SOAP run
// time's registries (soap::InvRegistry() and soap::RemClassRegistry()).
#include "platform/soap/registration.h"

#include <QList>
#include <QString>

namespace korva::contracts {

// The thirteen contract modules in load order.
const QList<const soap::RegistrationUnit *> &units();
// The module named `name`, or nullptr.
const soap::RegistrationUnit *unit(const QString &name);

// Registers every module in load order. Calling it again while the
// registrations are in place does nothing.
void registerAll();
// Empties both registries (they point into this library's constant tables,
// so they must not outlive it).
void unregisterAll();
bool isRegistered();

}  // namespace korva::contracts

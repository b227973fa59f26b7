#pragma once
// Readable views of what the SOAP registries hold for the contract modules:
// the one-line summary per module, a full description and the calls made.
#include <QString>
#include <QStringList>

namespace korva::contracts {

struct UnitCounts {
    int interfaces = 0;
    int operations = 0;  // summed over the module's interfaces
    int complex = 0;     // complex types without their element classes
    int elements = 0;    // element classes
    int arrays = 0;
    int enums = 0;
    int texts = 0;  // named text types
};

// Counted from the registries' entries tagged with the module's name.
UnitCounts countsOf(const QString &unit);
// "MODULE interfaces=N operations=N complex=N arrays=N enums=N" for every
// registered module, in registration order.
QStringList summaryLines();
// Interfaces with their operations and element registrations, then the
// module's types with their members, item names and enumeration values.
QString describeUnit(const QString &unit);
// The module's registration calls, interface registry first.
QStringList registrationCalls(const QString &unit);

}  // namespace korva::contracts

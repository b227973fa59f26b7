#pragma once
// Table-driven registration: a contract module describes its registration
// calls as a constant table of steps, applied in order by registerUnit().
#include "platform/soap/type_info.h"

namespace korva::soap {

enum class Step : std::uint8_t {
    Interface,         // iface, a = namespace, b = encoding
    SoapAction,        // iface, a = action pattern
    InvokeOptions,     // iface, options
    MethodInfo,        // iface, a = operation, b = return attributes, options
    ParamInfo,         // iface, a = operation, b = parameter, c = attributes, options
    XSInfo,            // type, a = namespace, b = name, c = external name
    XSClass,           // type, a = namespace, b = name, c = external name
    ExternalPropName,  // type, a = member, b = attributes
};

struct RegistrationStep {
    Step step;
    const InterfaceInfo *iface;
    const TypeInfo *type;
    const char *a;
    const char *b;
    const char *c;
    int options;
};

struct RegistrationUnit {
    const char *name;
    const RegistrationStep *steps;
    int stepCount;
    const InterfaceInfo *const *interfaces;  // the unit's interfaces, declaration order
    int interfaceCount;
};

// Applies every step of `unit` to InvRegistry() and RemClassRegistry(),
// tagging the registrations with the unit's name.
void registerUnit(const RegistrationUnit &unit);

}  // namespace korva::soap

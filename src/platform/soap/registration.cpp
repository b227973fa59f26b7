/*
 * Applies a unit's step table to the two registries in table order, tagging every registration
 * with the unit's name and clearing the tag afterwards. Steps that depend on earlier ones, such as
 * method or parameter info after their interface, must appear later in the table.
 */
#include "platform/soap/registration.h"

#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

namespace korva::soap {

namespace {
// Null table strings become empty QStrings, so the unused a, b or c fields of a step need no
// value.
QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}
}  // namespace

void registerUnit(const RegistrationUnit &unit)
{
    InvokableRegistry &inv = InvRegistry();
    RemotableClassRegistry &rem = RemClassRegistry();
    inv.setUnit(QString::fromUtf8(unit.name));
    rem.setUnit(QString::fromUtf8(unit.name));
    for (int i = 0; i < unit.stepCount; ++i) {
        const RegistrationStep &s = unit.steps[i];
        switch (s.step) {
        case Step::Interface:
            // Table steps supply no documentation or external name, so those stay empty.
            inv.RegisterInterface(*s.iface, text(s.a), text(s.b), QString(), QString());
            break;
        case Step::SoapAction:
            inv.RegisterDefaultSOAPAction(*s.iface, text(s.a));
            break;
        case Step::InvokeOptions:
            inv.RegisterInvokeOptions(*s.iface, s.options);
            break;
        case Step::MethodInfo:
            inv.RegisterMethodInfo(*s.iface, text(s.a), QString(), text(s.b), s.options);
            break;
        case Step::ParamInfo:
            inv.RegisterParamInfo(*s.iface, text(s.a), text(s.b), QString(), text(s.c), s.options);
            break;
        case Step::XSInfo:
            // XSInfo and XSClass read a, b and c in the same order; each registry call rejects a
            // type of the wrong kind.
            rem.RegisterXSInfo(*s.type, text(s.a), text(s.b), text(s.c));
            break;
        case Step::XSClass:
            rem.RegisterXSClass(*s.type, text(s.a), text(s.b), text(s.c));
            break;
        case Step::ExternalPropName:
            rem.RegisterExternalPropName(*s.type, text(s.a), text(s.b));
            break;
        }
    }
    inv.setUnit(QString());
    rem.setUnit(QString());
}

}  // namespace korva::soap

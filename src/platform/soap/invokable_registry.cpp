/*
 * Implements the invokable registry. RegisterInterface creates an interface entry with one method
 * entry per operation. The other Register calls find that entry through entry() or methodEntry()
 * and fill in details, throwing std::logic_error when the interface or operation is unknown, so
 * RegisterInterface must come first for each interface. Each Register call that succeeds ends by
 * appending a readable line to the journal, tagged with the current unit. InvRegistry() holds the
 * process-wide instance.
 */
#include "platform/soap/invokable_registry.h"

#include "platform/soap/internal/attributes.h"

#include <stdexcept>

namespace korva::soap {

namespace {
QString quoted(const QString &s)
{
    return u'\'' + s + u'\'';
}
}  // namespace

// Parses the stored attribute text on each call; the result is empty when no Namespace pair is
// present.
QString ParamRegistration::nameSpace() const
{
    return attributeValue(attributes, QStringLiteral("Namespace"));
}

QString ParamRegistration::arrayItemName() const
{
    return attributeValue(attributes, QStringLiteral("ArrayItemName"));
}

QString MethodRegistration::returnName() const
{
    return attributeValue(returnAttributes, QStringLiteral("ReturnName"));
}

// Linear search in registration order; the returned pointer refers into params and is only usable
// while that list is unchanged.
const ParamRegistration *MethodRegistration::param(const QString &name) const
{
    for (const ParamRegistration &p : params)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Compares against the operation's name in code, not any registered external name.
const MethodRegistration *InterfaceRegistration::method(const QString &name) const
{
    for (const MethodRegistration &m : methods)
        if (QLatin1String(m.info->name) == name)
            return &m;
    return nullptr;
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo &iface, const QString &nameSpace,
                                          const QString &encoding, const QString &documentation,
                                          const QString &externalName)
{
    InterfaceRegistration reg;
    reg.info = &iface;
    reg.unit = m_unit;
    reg.nameSpace = nameSpace;
    reg.encoding = encoding;
    reg.documentation = documentation;
    reg.externalName = externalName;
    // Method entries start without method info; RegisterMethodInfo and RegisterParamInfo fill them
    // in later.
    for (int i = 0; i < iface.methodCount; ++i) {
        MethodRegistration m;
        m.info = &iface.methods[i];
        reg.methods.append(m);
    }
    // Registering an interface again replaces its earlier registration.
    bool replaced = false;
    // Matched by the address of the InterfaceInfo, not by name. Replacing discards any SOAP
    // action, invoke options and method or parameter details registered earlier for that
    // interface.
    for (InterfaceRegistration &existing : m_interfaces) {
        if (existing.info == &iface) {
            existing = reg;
            replaced = true;
        }
    }
    if (!replaced)
        m_interfaces.append(reg);
    // Empty arguments are logged as '' so they stay visible in the journal.
    log(QStringLiteral("RegisterInterface(%1, %2, %3, %4, %5)")
            .arg(QLatin1String(iface.name), quoted(nameSpace), quoted(encoding),
                 quoted(documentation), quoted(externalName)));
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo &iface, const QString &action)
{
    // entry() throws for an unregistered interface before anything is changed or logged.
    entry(iface, "RegisterDefaultSOAPAction").soapAction = action;
    log(QStringLiteral("RegisterDefaultSOAPAction(%1, %2)")
            .arg(QLatin1String(iface.name), quoted(action)));
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo &iface, int options)
{
    entry(iface, "RegisterInvokeOptions").invokeOptions = options;
    log(QStringLiteral("RegisterInvokeOptions(%1, %2)")
            .arg(QLatin1String(iface.name),
                 options == ioDocument ? QStringLiteral("ioDocument") : QString::number(options)));
}

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo &iface, const QString &method,
                                           const QString &externalName,
                                           const QString &returnAttributes, int options)
{
    // Validated before the lookup, so malformed text throws without changing the registry; the
    // parsed list itself is not kept.
    parseAttributes(returnAttributes);  // rejects malformed text
    MethodRegistration &m = methodEntry(iface, method, "RegisterMethodInfo");
    // A later call for the same operation overwrites all four fields.
    m.hasMethodInfo = true;
    m.externalName = externalName;
    m.returnAttributes = returnAttributes;
    m.options = options;
    log(QStringLiteral("RegisterMethodInfo(%1, %2, %3, %4, %5)")
            .arg(QLatin1String(iface.name), method, quoted(externalName), quoted(returnAttributes))
            .arg(options));
}

void InvokableRegistry::RegisterParamInfo(const InterfaceInfo &iface, const QString &method,
                                          const QString &param, const QString &externalName,
                                          const QString &attributes, int options)
{
    parseAttributes(attributes);
    MethodRegistration &m = methodEntry(iface, method, "RegisterParamInfo");
    // A parameter of the operation, or the result element under its
    // return name.
    bool known = m.returnName() == param;
    for (int i = 0; !known && i < m.info->paramCount; ++i)
        known = QLatin1String(m.info->params[i].name) == param;
    if (!known)
        throw std::logic_error("RegisterParamInfo: " + method.toStdString() + " has no parameter "
                               + param.toStdString());
    ParamRegistration p{param, externalName, attributes, options};
    bool replaced = false;
    // Registering the same parameter again replaces it in place, so it keeps its original position
    // in params.
    for (ParamRegistration &existing : m.params) {
        if (existing.name == param) {
            existing = p;
            replaced = true;
        }
    }
    if (!replaced)
        m.params.append(p);
    log(QStringLiteral("RegisterParamInfo(%1, %2, %3, %4, %5, %6)")
            .arg(QLatin1String(iface.name), method, param, quoted(externalName), quoted(attributes))
            .arg(options));
}

// Matches the interface's code name and returns the first entry that matches.
const InterfaceRegistration *InvokableRegistry::find(const QString &name) const
{
    for (const InterfaceRegistration &r : m_interfaces)
        if (r.name() == name)
            return &r;
    return nullptr;
}

const InterfaceRegistration *InvokableRegistry::find(const InterfaceInfo &iface) const
{
    for (const InterfaceRegistration &r : m_interfaces)
        if (r.info == &iface)
            return &r;
    return nullptr;
}

// An empty unit returns the whole journal, so calls made while no unit was set can only be read
// this way.
QStringList InvokableRegistry::journal(const QString &unit) const
{
    QStringList out;
    for (const auto &[u, call] : m_journal)
        if (unit.isEmpty() || u == unit)
            out << call;
    return out;
}

// Drops every registration, so pointers obtained from find() or interfaces() must not be used
// afterwards.
void InvokableRegistry::clear()
{
    m_interfaces.clear();
    m_journal.clear();
    m_unit.clear();
}

// Returns a reference into m_interfaces that stays usable only until that list changes.
InterfaceRegistration &InvokableRegistry::entry(const InterfaceInfo &iface, const char *operation)
{
    for (InterfaceRegistration &r : m_interfaces)
        if (r.info == &iface)
            return r;
    throw std::logic_error(std::string(operation) + ": interface " + iface.name
                           + " is not registered");
}

MethodRegistration &InvokableRegistry::methodEntry(const InterfaceInfo &iface,
                                                   const QString &method, const char *operation)
{
    InterfaceRegistration &r = entry(iface, operation);
    for (MethodRegistration &m : r.methods)
        if (QLatin1String(m.info->name) == method)
            return m;
    throw std::logic_error(std::string(operation) + ": " + iface.name + " has no operation "
                           + method.toStdString());
}

void InvokableRegistry::log(const QString &text)
{
    m_journal.append({m_unit, text});
}

// A function-local static, created on first use and shared by every caller.
InvokableRegistry &InvRegistry()
{
    static InvokableRegistry registry;
    return registry;
}

}  // namespace korva::soap

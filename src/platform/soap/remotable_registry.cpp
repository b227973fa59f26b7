/*
 * Implements the remotable-type registry. Each Register call checks the type's kind or member,
 * appends a new entry without replacing earlier ones, and logs a journal line tagged with the
 * current unit. Lookups scan in registration order, so lookups by type or by member return the
 * first registration. RemClassRegistry() holds the process-wide instance.
 */
#include "platform/soap/remotable_registry.h"

#include "platform/soap/internal/attributes.h"

#include <cstring>
#include <stdexcept>

namespace korva::soap {

namespace {
QString quoted(const QString &s)
{
    return u'\'' + s + u'\'';
}

// Walks the base chain as well, so a member declared only in a base class also counts.
bool hasMember(const TypeInfo &cls, const QString &member)
{
    for (const TypeInfo *t = &cls; t; t = t->base)
        for (int i = 0; i < t->memberCount; ++i)
            if (QLatin1String(t->members[i].name) == member)
                return true;
    return false;
}
}  // namespace

void RemotableClassRegistry::RegisterXSClass(const TypeInfo &cls, const QString &nameSpace,
                                             const QString &name, const QString &externalName,
                                             bool isScalar, MultiRefOption multiRef)
{
    // Only the Class kind is accepted, and the check runs before anything is stored.
    if (cls.kind != TypeKind::Class)
        throw std::logic_error(std::string("RegisterXSClass: ") + cls.name + " is not a class");
    // isClass is true here and false for entries made by RegisterXSInfo.
    XSRegistration r{&cls, m_unit, nameSpace, name, externalName, true, isScalar, multiRef};
    m_entries.append(r);
    m_journal.append({m_unit, QStringLiteral("RegisterXSClass(%1, %2, %3, %4)")
                                  .arg(QLatin1String(cls.name), quoted(nameSpace), quoted(name),
                                       quoted(externalName))});
}

void RemotableClassRegistry::RegisterXSInfo(const TypeInfo &type, const QString &nameSpace,
                                            const QString &name, const QString &externalName)
{
    // Every non-class kind is accepted here, including arrays, enumerations, named text types and
    // built-ins.
    if (type.kind == TypeKind::Class)
        throw std::logic_error(std::string("RegisterXSInfo: ") + type.name
                               + " is a class; use RegisterXSClass");
    XSRegistration r{&type,        m_unit, nameSpace, name,
                     externalName, false,  false,     MultiRefOption::Default};
    m_entries.append(r);
    m_journal.append({m_unit, QStringLiteral("RegisterXSInfo(%1, %2, %3, %4)")
                                  .arg(QLatin1String(type.name), quoted(nameSpace), quoted(name),
                                       quoted(externalName))});
}

void RemotableClassRegistry::RegisterExternalPropName(const TypeInfo &cls, const QString &member,
                                                      const QString &attributes)
{
    // Malformed attribute text throws before the member check runs.
    parseAttributes(attributes);
    // Checks the member name against the members tables of the class and its bases.
    if (cls.kind != TypeKind::Class || !hasMember(cls, member))
        throw std::logic_error(std::string("RegisterExternalPropName: ") + cls.name
                               + " has no member " + member.toStdString());
    m_props.append({&cls, m_unit, member, attributes});
    m_journal.append({m_unit, QStringLiteral("RegisterExternalPropName(%1, %2, %3)")
                                  .arg(QLatin1String(cls.name), member, quoted(attributes))});
}

// Several units may register the same identity, so every match is returned.
QList<const XSRegistration *> RemotableClassRegistry::find(const QString &nameSpace,
                                                           const QString &xmlName) const
{
    QList<const XSRegistration *> out;
    for (const XSRegistration &r : m_entries)
        if (r.nameSpace == nameSpace && r.xmlName() == xmlName)
            out << &r;
    return out;
}

const XSRegistration *RemotableClassRegistry::find(const TypeInfo &type) const
{
    for (const XSRegistration &r : m_entries)
        if (r.type == &type)
            return &r;
    return nullptr;
}

// Only the first registration for the member counts; the result is empty when there is none or
// when its attributes lack an ArrayItemName pair.
QString RemotableClassRegistry::arrayItemName(const TypeInfo &cls, const QString &member) const
{
    for (const ExternalPropName &p : m_props)
        if (p.type == &cls && p.member == member)
            return attributeValue(p.attributes, QStringLiteral("ArrayItemName"));
    return {};
}

QStringList RemotableClassRegistry::journal(const QString &unit) const
{
    QStringList out;
    for (const auto &[u, call] : m_journal)
        if (unit.isEmpty() || u == unit)
            out << call;
    return out;
}

// The unit tag is reset as well as the registrations and journal.
void RemotableClassRegistry::clear()
{
    m_entries.clear();
    m_props.clear();
    m_journal.clear();
    m_unit.clear();
}

RemotableClassRegistry &RemClassRegistry()
{
    static RemotableClassRegistry registry;
    return registry;
}

}  // namespace korva::soap

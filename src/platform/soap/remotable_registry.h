#pragma once
// The remotable-type registry: the XML identity (namespace and name) of
// data-contract classes, arrays, enumerations and named text types, and the
// item names of array members.
#include "platform/soap/type_info.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::soap {

enum class MultiRefOption : std::uint8_t { Default, Inline, MultiRef };

struct XSRegistration {
    const TypeInfo *type = nullptr;
    QString unit;
    QString nameSpace;
    QString name;
    QString externalName;
    bool isClass = false;
    bool isScalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;

    // The XML name: the external name where one is registered.
    QString xmlName() const { return externalName.isEmpty() ? name : externalName; }
};

struct ExternalPropName {
    const TypeInfo *type = nullptr;
    QString unit;
    QString member;
    QString attributes;  // [ArrayItemName="..."]
};

class RemotableClassRegistry {
public:
    void RegisterXSClass(const TypeInfo &cls, const QString &nameSpace, const QString &name,
                         const QString &externalName, bool isScalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeInfo &type, const QString &nameSpace, const QString &name,
                        const QString &externalName);
    void RegisterExternalPropName(const TypeInfo &cls, const QString &member,
                                  const QString &attributes);

    // All registrations in order (a type that several units register
    // appears once per unit).
    const QList<XSRegistration> &entries() const { return m_entries; }
    const QList<ExternalPropName> &propNames() const { return m_props; }
    // Registrations of one XML identity, in registration order.
    QList<const XSRegistration *> find(const QString &nameSpace, const QString &xmlName) const;
    // The first registration of a type, or nullptr.
    const XSRegistration *find(const TypeInfo &type) const;
    // The array item name registered for a member, or an empty string.
    QString arrayItemName(const TypeInfo &cls, const QString &member) const;

    QStringList journal(const QString &unit = {}) const;
    void setUnit(const QString &unit) { m_unit = unit; }
    void clear();

private:
    QList<XSRegistration> m_entries;
    QList<ExternalPropName> m_props;
    QList<QPair<QString, QString>> m_journal;
    QString m_unit;
};

RemotableClassRegistry &RemClassRegistry();

}  // namespace korva::soap

#pragma once
// The invokable-interface registry: service interfaces with their target
// namespace, encoding, SOAP action, invoke options and the element details
// of operations' results and parameters. Only registration and read-back
// are offered; nothing here calls a service.
#include "platform/soap/type_info.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace korva::soap {

enum InvokeOption : int {
    ioDefault = 0,
    ioDocument = 1,  // document/literal style
};

struct ParamRegistration {
    QString name;
    QString externalName;
    QString attributes;  // Namespace, optionally ArrayItemName
    int options = 0;

    QString nameSpace() const;
    QString arrayItemName() const;
};

struct MethodRegistration {
    const MethodInfo *info = nullptr;
    bool hasMethodInfo = false;
    QString externalName;
    QString returnAttributes;  // [ReturnName="..."]
    int options = 0;
    QList<ParamRegistration> params;  // in registration order

    QString returnName() const;
    const ParamRegistration *param(const QString &name) const;
};

struct InterfaceRegistration {
    const InterfaceInfo *info = nullptr;
    QString unit;
    QString nameSpace;
    QString encoding;
    QString documentation;
    QString externalName;
    QString soapAction;
    int invokeOptions = ioDefault;
    QList<MethodRegistration> methods;  // one per operation, interface order

    QString name() const { return QString::fromUtf8(info->name); }
    const MethodRegistration *method(const QString &name) const;
};

class InvokableRegistry {
public:
    void RegisterInterface(const InterfaceInfo &iface, const QString &nameSpace,
                           const QString &encoding, const QString &documentation,
                           const QString &externalName);
    void RegisterDefaultSOAPAction(const InterfaceInfo &iface, const QString &action);
    void RegisterInvokeOptions(const InterfaceInfo &iface, int options);
    void RegisterMethodInfo(const InterfaceInfo &iface, const QString &method,
                            const QString &externalName, const QString &returnAttributes,
                            int options);
    void RegisterParamInfo(const InterfaceInfo &iface, const QString &method, const QString &param,
                           const QString &externalName, const QString &attributes, int options);

    const QList<InterfaceRegistration> &interfaces() const { return m_interfaces; }
    const InterfaceRegistration *find(const QString &name) const;
    const InterfaceRegistration *find(const InterfaceInfo &iface) const;

    // Every registration call in order, as readable text; with a unit name,
    // only the calls made while that unit registered.
    QStringList journal(const QString &unit = {}) const;

    // Registrations made until the next setUnit are tagged with `unit`.
    void setUnit(const QString &unit) { m_unit = unit; }
    void clear();

private:
    InterfaceRegistration &entry(const InterfaceInfo &iface, const char *operation);
    MethodRegistration &methodEntry(const InterfaceInfo &iface, const QString &method,
                                    const char *operation);
    void log(const QString &text);

    QList<InterfaceRegistration> m_interfaces;
    QList<QPair<QString, QString>> m_journal;  // unit, call
    QString m_unit;
};

InvokableRegistry &InvRegistry();

}  // namespace korva::soap

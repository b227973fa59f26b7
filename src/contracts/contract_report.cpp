/*
 * Builds readable text reports from the two SOAP registries, picking out each registry's entries
 * by the module name they are tagged with. countsOf tallies interfaces, operations and type kinds
 * for one module. summaryLines runs countsOf over every module in units() order. describeUnit
 * writes the counts line, then each matching interface through printInterface, then the module's
 * types through printTypes, all into one QString. typeName and optionText format the type
 * references and option bit masks that both printers use.
 */
#include "contracts/contract_report.h"

#include "contracts/contracts.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"

#include <QTextStream>

namespace korva::contracts {

using namespace korva::soap;

namespace {

QString typeName(const TypeInfo *t)
{
    if (!t)
        return QStringLiteral("(none)");
    if (t->kind == TypeKind::Array && t->item && !t->isElement())
        return QString::fromUtf8(t->xmlName) + QStringLiteral(" (") + typeName(t->item)
               + QStringLiteral("[])");
    QString name = QString::fromUtf8(t->xmlName);
    // qstrcmp is nonzero only when the names differ, so a type whose native and XML names match
    // prints its name once.
    if (qstrcmp(t->name, t->xmlName))
        name += QStringLiteral(" {") + QString::fromUtf8(t->name) + u'}';
    return name;
}

// Renders an option bit mask as its decimal value followed by the names of the known bits that are
// set, joined with commas. For example, a mask with only the optional and nillable bits prints the
// number then " optional,nillable". With no known bits set, only the number is printed.
QString optionText(int options)
{
    QStringList bits;
    if (options & xoOptional)
        bits << QStringLiteral("optional");
    if (options & xoUnbounded)
        bits << QStringLiteral("repeated");
    if (options & xoNillable)
        bits << QStringLiteral("nillable");
    if (options & xoUnqualified)
        bits << QStringLiteral("unqualified");
    if (options & xoSchemaRef)
        bits << QStringLiteral("schema-ref");
    return QString::number(options) + (bits.isEmpty() ? QString() : u' ' + bits.join(u','));
}

// Writes one interface. An empty encoding or SOAP action shows as "(none)", and the style is rpc
// unless the ioDocument bit is set. Then comes one line per registered operation, with that
// operation's method and parameter registrations indented beneath it.
void printInterface(QTextStream &out, const InterfaceRegistration &r)
{
    out << "  interface " << r.name() << "\n"
        << "    namespace    " << r.nameSpace << "\n"
        << "    encoding     " << (r.encoding.isEmpty() ? QStringLiteral("(none)") : r.encoding)
        << "\n"
        << "    soap action  " << (r.soapAction.isEmpty() ? QStringLiteral("(none)") : r.soapAction)
        << "\n"
        << "    style        " << (r.invokeOptions & ioDocument ? "document" : "rpc") << "\n"
        << "    operations   " << r.methods.size() << "\n";
    for (const MethodRegistration &m : r.methods) {
        QStringList params;
        // Parameter names, modes and types come from the method's static info; in-only parameters
        // get no mode prefix.
        for (int i = 0; i < m.info->paramCount; ++i) {
            const ParamInfo &p = m.info->params[i];
            QString mode = p.mode == ParamMode::InOut ? QStringLiteral("inout ")
                           : p.mode == ParamMode::Out ? QStringLiteral("out ")
                                                      : QString();
            params << mode + QString::fromUtf8(p.name) + QStringLiteral(": ") + typeName(p.type);
        }
        out << "      " << m.info->name << "(" << params.join(QStringLiteral(", ")) << ") -> "
            << typeName(m.info->result) << "\n";
        // The method line appears only when method-level data was registered. Parameter
        // registrations print regardless, each with its attributes appended only when they are not
        // empty.
        if (m.hasMethodInfo)
            out << "        method " << m.returnAttributes << " options=" << optionText(m.options)
                << "\n";
        for (const ParamRegistration &p : m.params)
            out << "        param  " << p.name << " options=" << optionText(p.options)
                << (p.attributes.isEmpty() ? QString() : u' ' + p.attributes) << "\n";
    }
}

// Prints every remotable-class entry tagged with unit, in registry order. The header line carries
// the kind, XML name and namespace, plus the native name when an external name was registered, the
// owning class for element classes, the item type for arrays and the base for non-element classes
// that have one.
void printTypes(QTextStream &out, const QString &unit)
{
    const RemotableClassRegistry &rem = RemClassRegistry();
    for (const XSRegistration &r : rem.entries()) {
        if (r.unit != unit)
            continue;
        const TypeInfo *t = r.type;
        out << "  " << kindName(t->kind) << " " << r.xmlName() << "  [" << r.nameSpace << "]";
        if (!r.externalName.isEmpty())
            out << " as " << r.name;
        if (t->isElement())
            out << " (element of " << t->elementOf->name << ")";
        if (t->kind == TypeKind::Array)
            out << " of " << typeName(t->item);
        if (t->kind == TypeKind::Class && t->base && !t->isElement())
            out << " extends " << t->base->xmlName;
        out << "\n";
        if (t->kind == TypeKind::Enum) {
            QStringList values;
            for (int i = 0; i < t->valueCount; ++i)
                values << QString::fromUtf8(t->values[i]);
            out << "    values: " << values.join(QStringLiteral(", ")) << "\n";
        }
        // Members are listed only for non-element classes; element classes get just the header
        // line.
        if (t->kind == TypeKind::Class && !t->isElement()) {
            for (int i = 0; i < t->memberCount; ++i) {
                const MemberInfo &m = t->members[i];
                out << "    " << m.name << ": " << typeName(m.type)
                    << " options=" << optionText(m.options);
                // An empty string from arrayItemName leaves the member line without an items=
                // part.
                const QString item = rem.arrayItemName(*t, QString::fromUtf8(m.name));
                if (!item.isEmpty())
                    out << " items=" << item;
                out << "\n";
            }
        }
    }
}

}  // namespace

// Scans each registry once. Operations add up each interface's static-info methodCount. Class
// entries split into element classes and complex types, arrays and enums get their own counters,
// and every other kind is counted as text.
UnitCounts countsOf(const QString &unit)
{
    UnitCounts c;
    for (const InterfaceRegistration &r : InvRegistry().interfaces()) {
        if (r.unit != unit)
            continue;
        ++c.interfaces;
        c.operations += r.info->methodCount;
    }
    for (const XSRegistration &r : RemClassRegistry().entries()) {
        if (r.unit != unit)
            continue;
        switch (r.type->kind) {
        case TypeKind::Class:
            (r.type->isElement() ? c.elements : c.complex)++;
            break;
        case TypeKind::Array:
            ++c.arrays;
            break;
        case TypeKind::Enum:
            ++c.enums;
            break;
        default:
            ++c.texts;
            break;
        }
    }
    return c;
}

// Every module in units() gets a line, even one with nothing registered, which then shows all
// zeros. The elements and texts counts are left out of the line.
QStringList summaryLines()
{
    QStringList lines;
    for (const RegistrationUnit *u : units()) {
        const QString name = QString::fromUtf8(u->name);
        const UnitCounts c = countsOf(name);
        lines << QStringLiteral("%1 interfaces=%2 operations=%3 complex=%4 arrays=%5 enums=%6")
                     .arg(name)
                     .arg(c.interfaces)
                     .arg(c.operations)
                     .arg(c.complex)
                     .arg(c.arrays)
                     .arg(c.enums);
    }
    return lines;
}

// Counts first, then the interfaces tagged with name in the interface registry's order, then the
// types. The flush before returning moves buffered stream output into text.
QString describeUnit(const QString &name)
{
    QString text;
    QTextStream out(&text);
    const UnitCounts c = countsOf(name);
    out << name << ": " << c.interfaces << " interfaces, " << c.operations << " operations, "
        << c.complex << " complex types (+" << c.elements << " element classes), " << c.arrays
        << " arrays, " << c.enums << " enumerations, " << c.texts << " text types\n";
    for (const InterfaceRegistration &r : InvRegistry().interfaces())
        if (r.unit == name)
            printInterface(out, r);
    printTypes(out, name);
    out.flush();
    return text;
}

// The interface registry's journal lines come first, followed by the remotable-class registry's.
QStringList registrationCalls(const QString &name)
{
    return InvRegistry().journal(name) + RemClassRegistry().journal(name);
}

}  // namespace korva::contracts

/*
 * Defines the built-in type descriptions, all in the XML Schema namespace, plus small helpers on
 * the descriptors: whether values of a kind are owned objects, lookup of an operation by name, and
 * a readable name for each kind.
 */
#include "platform/soap/type_info.h"

#include <cstring>

namespace korva::soap {

namespace {
// The namespace shared by every built-in type below.
constexpr const char kXsd[] = "http://www.w3.org/2001/XMLSchema";
}

const TypeInfo tiString{
    .name = "string", .kind = TypeKind::String, .xmlName = "string", .ns = kXsd};
const TypeInfo tiInt{.name = "int", .kind = TypeKind::Int, .xmlName = "int", .ns = kXsd};
const TypeInfo tiLong{.name = "long", .kind = TypeKind::Long, .xmlName = "long", .ns = kXsd};
const TypeInfo tiShort{.name = "short", .kind = TypeKind::Short, .xmlName = "short", .ns = kXsd};
// Here the code name and the XML name differ: byte maps to unsignedByte, matching the 8-bit
// unsigned kind.
const TypeInfo tiByte{
    .name = "byte", .kind = TypeKind::Byte, .xmlName = "unsignedByte", .ns = kXsd};
const TypeInfo tiBoolean{
    .name = "boolean", .kind = TypeKind::Boolean, .xmlName = "boolean", .ns = kXsd};
const TypeInfo tiDouble{
    .name = "double", .kind = TypeKind::Double, .xmlName = "double", .ns = kXsd};
const TypeInfo tiDecimal{
    .name = "TXSDecimal", .kind = TypeKind::Decimal, .xmlName = "decimal", .ns = kXsd};
const TypeInfo tiDateTime{
    .name = "TXSDateTime", .kind = TypeKind::DateTime, .xmlName = "dateTime", .ns = kXsd};
// Variant maps to anyType, and the XML document type below maps to schema.
const TypeInfo tiVariant{
    .name = "Variant", .kind = TypeKind::Variant, .xmlName = "anyType", .ns = kXsd};
const TypeInfo tiXmlDocument{
    .name = "IXMLDocument", .kind = TypeKind::XmlDocument, .xmlName = "schema", .ns = kXsd};

bool TypeInfo::ownsObjects() const
{
    // Only these three kinds count as owned objects; an array reports false even when its item
    // type is a class.
    return kind == TypeKind::Class || kind == TypeKind::Decimal || kind == TypeKind::DateTime;
}

const MethodInfo *InterfaceInfo::method(const char *wanted) const
{
    // Exact, case-sensitive match by strcmp, first match wins; wanted must not be null.
    for (int i = 0; i < methodCount; ++i)
        if (!std::strcmp(methods[i].name, wanted))
            return &methods[i];
    return nullptr;
}

const char *kindName(TypeKind kind)
{
    switch (kind) {
    case TypeKind::String:
        return "string";
    case TypeKind::Int:
        return "int";
    case TypeKind::Long:
        return "long";
    case TypeKind::Short:
        return "short";
    case TypeKind::Byte:
        return "byte";
    case TypeKind::Boolean:
        return "boolean";
    case TypeKind::Double:
        return "double";
    case TypeKind::Decimal:
        return "decimal";
    case TypeKind::DateTime:
        return "dateTime";
    case TypeKind::Variant:
        return "anyType";
    case TypeKind::XmlDocument:
        // XmlDocument and the last four kinds give readable descriptions rather than XML type
        // names.
        return "XML document";
    case TypeKind::Array:
        return "array";
    case TypeKind::Enum:
        return "enumeration";
    case TypeKind::Class:
        return "class";
    case TypeKind::Text:
        return "text";
    }
    // Reached only for a value outside the listed enumerators, such as an integer cast to
    // TypeKind.
    return "?";
}

}  // namespace korva::soap

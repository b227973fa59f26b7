#pragma once
// Run-time descriptions of the types, members and service interfaces that
// contract modules register. Generated contract code defines these as
// constant tables; the registries and the serializer only read them.
#include <cstdint>

namespace korva::soap {

class TRemotable;

// Element options of members, parameters and results (a bit set).
enum ElementOption : int {
    xoOptional = 1,     // may be absent; the member has a specified flag
    xoUnbounded = 2,    // repeated any number of times
    xoNillable = 4,     // may carry an explicit nil
    xoUnqualified = 8,  // element name carries no namespace
    xoSchemaRef = 128,  // reference to the XML Schema element
};

enum class TypeKind : std::uint8_t {
    String,
    Int,    // 32-bit signed
    Long,   // 64-bit signed
    Short,  // 16-bit signed
    Byte,   // 8-bit unsigned
    Boolean,
    Double,
    Decimal,   // owned TXSDecimal holder
    DateTime,  // owned TXSDateTime holder
    Variant,
    XmlDocument,
    Array,
    Enum,
    Class,
    Text,  // a named text type
};

struct TypeInfo;

struct MemberInfo {
    const char *name;
    const TypeInfo *type;
    int options;
    const char *itemName;  // array item element name; nullptr when none is registered
};

struct TypeInfo {
    const char *name;  // name of the type in code, also its registered name
    TypeKind kind;
    const char *xmlName = nullptr;        // XML name; equals name unless renamed
    const char *ns = nullptr;             // XML namespace
    const TypeInfo *item = nullptr;       // Array: item type
    const TypeInfo *base = nullptr;       // Class: base data-contract class
    const TypeInfo *elementOf = nullptr;  // element form: the type it stands for
    const char *const *values = nullptr;  // Enum: wire names in declaration order
    int valueCount = 0;
    const MemberInfo *members = nullptr;  // Class: own members in wire order
    int memberCount = 0;
    TRemotable *(*create)() = nullptr;  // Class: makes a new object

    bool isElement() const { return elementOf != nullptr; }
    bool ownsObjects() const;  // values of this type are owned objects
};

// Built-in types.
extern const TypeInfo tiString, tiInt, tiLong, tiShort, tiByte, tiBoolean, tiDouble, tiDecimal,
    tiDateTime, tiVariant, tiXmlDocument;

enum class ParamMode : std::uint8_t { In, InOut, Out };

struct ParamInfo {
    const char *name;
    ParamMode mode;
    const TypeInfo *type;
};

struct MethodInfo {
    const char *name;
    const ParamInfo *params;
    int paramCount;
    const TypeInfo *result;  // nullptr: returns nothing
};

// An invokable interface: its operations in declaration order.
struct InterfaceInfo {
    const char *name;
    const MethodInfo *methods;
    int methodCount;

    const MethodInfo *method(const char *name) const;
};

// Readable name of a kind ("string", "int", "array", ...).
const char *kindName(TypeKind kind);

}  // namespace korva::soap

// The two registries and the attribute texts, on a small hand-written
// interface and class description.
#include "platform/soap/internal/attributes.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/registration.h"
#include "platform/soap/remotable.h"
#include "platform/soap/remotable_registry.h"

#include "../../support/case_name.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korva::soap;

namespace {

// Send takes an in string and an in-out int and returns a boolean. Ping has no parameters and no
// return type.
const ParamInfo kSendParams[] = {{"order", ParamMode::In, &tiString},
                                 {"count", ParamMode::InOut, &tiInt}};
const MethodInfo kMethods[] = {{"Send", kSendParams, 2, &tiBoolean}, {"Ping", nullptr, 0, nullptr}};
const InterfaceInfo kOrders{"IOrders", kMethods, 2};

// A minimal remotable class whose type description points back at tiItem.
class Item : public TRemotable {
public:
    const TypeInfo &typeInfo() const override;
};
// The single member, Code, is the property name that RegisterExternalPropName must find below.
const MemberInfo kItemMembers[] = {{"Code", &tiString, 5, nullptr}};
// Class description whose factory creates a new Item on the heap.
const TypeInfo tiItem{.name = "Item",
                      .kind = TypeKind::Class,
                      .xmlName = "Item",
                      .ns = "urn:t",
                      .members = kItemMembers,
                      .memberCount = 1,
                      .create = []() -> TRemotable * { return new Item; }};
const TypeInfo &Item::typeInfo() const
{
    return tiItem;
}
// Array description whose item type is tiItem. Being an array and not a class, it is rejected by
// RegisterXSClass further down.
const TypeInfo tiItems{.name = "ArrayOfItem",
                       .kind = TypeKind::Array,
                       .xmlName = "ArrayOfItem",
                       .ns = "urn:t",
                       .item = &tiItem};

// Both registries are process-wide, so each test starts and ends with them cleared to keep the
// tests independent of each other.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InvRegistry().clear();
        RemClassRegistry().clear();
    }
    void TearDown() override
    {
        InvRegistry().clear();
        RemClassRegistry().clear();
    }
};

}  // namespace

namespace {

// Expected results for one attribute text: the number of pairs, and the ArrayItemName value, which
// is empty when the text has none.
struct AttributeCase {
    const char *label;
    const char *text;
    bool valid;
    int pairs;
    const char *itemName;
};

// Valid texts are either empty or a bracketed list of Name="value" pairs, where each separating
// comma is followed by a blank. A comma inside quotes belongs to the value.
const AttributeCase kAttributeCases[] = {
    {"empty", "", true, 0, ""},
    {"one_pair", "[ReturnName=\"execResult\"]", true, 1, ""},
    {"two_pairs", "[Namespace=\"urn:a\", ArrayItemName=\"fields\"]", true, 2, "fields"},
    {"comma_inside_a_value", "[Namespace=\"urn:a,b\"]", true, 1, ""},
    {"no_brackets", "Namespace=\"urn:a\"", false, 0, ""},
    {"unquoted_value", "[Namespace=urn:a]", false, 0, ""},
    {"no_blank_after_the_comma", "[Namespace=\"urn:a\",ArrayItemName=\"x\"]", false, 0, ""},
    {"unclosed_quote", "[Namespace=\"urn:a]", false, 0, ""},
};

class AttributeText : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(AttributeText, ParsesAndRejects)
{
    const AttributeCase &c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // A rejected text must throw invalid_argument, and nothing else is checked for it.
    if (!c.valid) {
        EXPECT_THROW(parseAttributes(text), std::invalid_argument);
        return;
    }
    const Attributes a = parseAttributes(text);
    EXPECT_EQ(a.size(), c.pairs);
    // Formatting the parsed pairs must reproduce the input exactly, so order and spacing survive a
    // round trip.
    EXPECT_EQ(formatAttributes(a), text);
    // attributeValue reads the name straight from the text. A missing name gives an empty string.
    EXPECT_EQ(attributeValue(text, QStringLiteral("ArrayItemName")), QString::fromUtf8(c.itemName));
}

INSTANTIATE_TEST_SUITE_P(Texts, AttributeText, ::testing::ValuesIn(kAttributeCases),
                         korva::testing::ByLabel());

}  // namespace

TEST_F(RegistryTest, InterfaceRegistrationReadsBack)
{
    InvokableRegistry &inv = InvRegistry();
    // The unit set here is stored on the interface and keys the journal entries made after it.
    inv.setUnit(QStringLiteral("U1"));
    inv.RegisterInterface(kOrders, QStringLiteral("urn:orders"), QStringLiteral("utf-8"), {}, {});
    inv.RegisterDefaultSOAPAction(kOrders, QStringLiteral("urn:orders#%operationName%"));
    inv.RegisterInvokeOptions(kOrders, ioDocument);
    // The method-level attribute carries ReturnName, which is read back through returnName().
    inv.RegisterMethodInfo(kOrders, QStringLiteral("Send"), {},
                           QStringLiteral("[ReturnName=\"SendResult\"]"), 5);
    inv.RegisterParamInfo(kOrders, QStringLiteral("Send"), QStringLiteral("order"), {}, {}, 4);
    // SendResult matches the ReturnName registered above and gets its own Namespace attribute.
    inv.RegisterParamInfo(kOrders, QStringLiteral("Send"), QStringLiteral("SendResult"), {},
                          QStringLiteral("[Namespace=\"urn:r\"]"), 4);

    const InterfaceRegistration *r = inv.find(QStringLiteral("IOrders"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->unit, QStringLiteral("U1"));
    EXPECT_EQ(r->nameSpace, QStringLiteral("urn:orders"));
    EXPECT_EQ(r->soapAction, QStringLiteral("urn:orders#%operationName%"));
    EXPECT_EQ(r->invokeOptions, ioDocument);
    // Both methods of the InterfaceInfo are listed, including Ping, which was given no method
    // info.
    ASSERT_EQ(r->methods.size(), 2);
    const MethodRegistration *send = r->method(QStringLiteral("Send"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->returnName(), QStringLiteral("SendResult"));
    ASSERT_EQ(send->params.size(), 2);
    EXPECT_EQ(send->param(QStringLiteral("SendResult"))->nameSpace(), QStringLiteral("urn:r"));
    // Ping exists but hasMethodInfo is false, because RegisterMethodInfo was called only for Send.
    EXPECT_FALSE(r->method(QStringLiteral("Ping"))->hasMethodInfo);

    // The journal records each call as text with quoted arguments, and empty arguments appear as
    // ''.
    EXPECT_EQ(inv.journal(QStringLiteral("U1")).first(),
              QStringLiteral("RegisterInterface(IOrders, 'urn:orders', 'utf-8', '', '')"));
    // A unit that registered nothing has an empty journal.
    EXPECT_TRUE(inv.journal(QStringLiteral("U2")).isEmpty());

    // Registering again replaces the entry instead of adding a second one.
    inv.RegisterInterface(kOrders, QStringLiteral("urn:other"), {}, {}, {});
    ASSERT_EQ(inv.interfaces().size(), 1);
    EXPECT_EQ(inv.interfaces().first().nameSpace, QStringLiteral("urn:other"));
    // The replacement resets invoke options to ioDefault, so the earlier ioDocument does not
    // survive.
    EXPECT_EQ(inv.interfaces().first().invokeOptions, ioDefault);
}

TEST_F(RegistryTest, InterfaceRegistrationErrors)
{
    InvokableRegistry &inv = InvRegistry();
    // Any call on an interface that was never registered throws logic_error.
    EXPECT_THROW(inv.RegisterDefaultSOAPAction(kOrders, {}), std::logic_error);  // not registered
    inv.RegisterInterface(kOrders, QStringLiteral("urn:orders"), {}, {}, {});
    // An unknown method name or parameter name is a logic error. A malformed attribute text throws
    // invalid_argument instead, the same error parseAttributes gives.
    EXPECT_THROW(inv.RegisterMethodInfo(kOrders, QStringLiteral("Nope"), {}, {}, 0),
                 std::logic_error);
    EXPECT_THROW(
        inv.RegisterParamInfo(kOrders, QStringLiteral("Send"), QStringLiteral("nope"), {}, {}, 0),
        std::logic_error);
    EXPECT_THROW(
        inv.RegisterMethodInfo(kOrders, QStringLiteral("Send"), {}, QStringLiteral("[Bad]"), 0),
        std::invalid_argument);
}

TEST_F(RegistryTest, TypeRegistrationReadsBackAndRejectsMisuse)
{
    RemotableClassRegistry &rem = RemClassRegistry();
    rem.setUnit(QStringLiteral("A"));
    // RegisterXSInfo takes the array description and RegisterXSClass the class description. The
    // swapped calls further down are logic errors.
    rem.RegisterXSInfo(tiItems, QStringLiteral("urn:t"), QStringLiteral("ArrayOfItem"), {});
    // Under unit A, tiItem is registered under the name Item2 with Item as the last argument, and
    // the lookup by urn:t and Item finds it.
    rem.RegisterXSClass(tiItem, QStringLiteral("urn:t"), QStringLiteral("Item2"),
                        QStringLiteral("Item"));
    rem.setUnit(QStringLiteral("B"));
    rem.RegisterXSClass(tiItem, QStringLiteral("urn:t"), QStringLiteral("Item"), {});

    // find returns every registration matching the namespace and XML name: here one per unit, in
    // the order they were registered.
    const auto found = rem.find(QStringLiteral("urn:t"), QStringLiteral("Item"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0]->unit, QStringLiteral("A"));
    EXPECT_EQ(found[0]->name, QStringLiteral("Item2"));
    EXPECT_EQ(found[1]->unit, QStringLiteral("B"));
    EXPECT_TRUE(rem.find(QStringLiteral("urn:other"), QStringLiteral("Item")).isEmpty());

    EXPECT_THROW(rem.RegisterXSClass(tiItems, {}, QStringLiteral("x"), {}), std::logic_error);
    EXPECT_THROW(rem.RegisterXSInfo(tiItem, {}, QStringLiteral("x"), {}), std::logic_error);
    // The property name must be a member of the class description, and Missing is not one.
    EXPECT_THROW(rem.RegisterExternalPropName(tiItem, QStringLiteral("Missing"), {}),
                 std::logic_error);
    rem.RegisterExternalPropName(tiItem, QStringLiteral("Code"),
                                 QStringLiteral("[ArrayItemName=\"c\"]"));
    // The ArrayItemName is read out of the attribute text registered for Code.
    EXPECT_EQ(rem.arrayItemName(tiItem, QStringLiteral("Code")), QStringLiteral("c"));
}

TEST_F(RegistryTest, RegisterUnitAppliesStepsInOrderUnderTheUnitName)
{
    // Each step gives its kind, the interface or type it applies to, and up to three strings. Null
    // strings reach the registries as empty ones, as the journals show.
    const RegistrationStep steps[] = {
        {Step::Interface, &kOrders, nullptr, "urn:o", "utf-8", nullptr, 0},
        {Step::SoapAction, &kOrders, nullptr, "", nullptr, nullptr, 0},
        {Step::XSClass, nullptr, &tiItem, "urn:t", "Item", "", 0},
        {Step::XSInfo, nullptr, &tiItems, "urn:t", "ArrayOfItem", "", 0},
    };
    const InterfaceInfo *ifaces[] = {&kOrders};
    // The unit named Orders has four steps and one interface. Its steps are journaled under that
    // name in array order.
    registerUnit({"Orders", steps, 4, ifaces, 1});
    EXPECT_EQ(InvRegistry().journal(QStringLiteral("Orders")),
              QStringList({QStringLiteral("RegisterInterface(IOrders, 'urn:o', 'utf-8', '', '')"),
                           QStringLiteral("RegisterDefaultSOAPAction(IOrders, '')")}));
    EXPECT_EQ(
        RemClassRegistry().journal(QStringLiteral("Orders")),
        QStringList({QStringLiteral("RegisterXSClass(Item, 'urn:t', 'Item', '')"),
                     QStringLiteral("RegisterXSInfo(ArrayOfItem, 'urn:t', 'ArrayOfItem', '')")}));
    // No invoke-options step was given, so the interface keeps ioDefault.
    EXPECT_EQ(InvRegistry().interfaces().first().invokeOptions, ioDefault);
}

TEST(Ownership, HelpersFreeWhatTheyReplace)
{
    // liveInstances counts existing TRemotable objects, so each check compares against the count
    // taken here.
    const long before = TRemotable::liveInstances();
    Item *slot = new Item;
    Item *kept = slot;
    // Storing a pointer over itself must not delete the object.
    replaceObject(slot, kept);  // storing the same object keeps it
    EXPECT_EQ(TRemotable::liveInstances(), before + 1);
    // The old Item is deleted and the new one stored, so the count stays at before + 1.
    replaceObject(slot, new Item);  // the previous one is freed
    EXPECT_EQ(TRemotable::liveInstances(), before + 1);
    freeObject(slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(TRemotable::liveInstances(), before);

    std::vector<Item *> array{new Item, new Item, new Item};
    Item *carried = array[1];
    // Elements 0 and 2 are deleted, element 1 moves to the front, and one new Item is added,
    // leaving two live objects.
    replaceArray(array, {carried, new Item});  // two dropped, one carried over, one new
    EXPECT_EQ(TRemotable::liveInstances(), before + 2);
    EXPECT_EQ(array[0], carried);
    // freeArray deletes every element and empties the vector.
    freeArray(array);
    EXPECT_TRUE(array.empty());
    EXPECT_EQ(TRemotable::liveInstances(), before);
}

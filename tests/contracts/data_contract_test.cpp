// Generated data-contract classes: specified flags, stored-tests, ownership
// of nested objects, arrays and holders, and enumeration wire names.
#include "contracts/contracts.h"
#include "contracts/gen/ApisulLog.h"
#include "contracts/gen/WSIntegracaoRavex.h"
#include "contracts/gen/logistics.h"
#include "platform/soap/remotable_registry.h"

#include "../support/case_name.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace korva;
using namespace korva::soap;
namespace lg = korva::contracts::logistics;

namespace {

// Members of a class with its base classes' members first (wire order).
std::vector<const MemberInfo *> wireMembers(const TypeInfo &t)
{
    // The recursion puts the deepest base's members first. Position i in the result is therefore
    // the index isStored(i) takes. For example, for RetornoInsereSMP2 the two
    // RetornoMensagemModelo members come before NumeroSMP at 6.
    std::vector<const MemberInfo *> out;
    if (t.base)
        out = wireMembers(*t.base);
    for (int i = 0; i < t.memberCount; ++i)
        out.push_back(&t.members[i]);
    return out;
}

}  // namespace

TEST(DataContract, EveryRegisteredClassStartsWithNothingSpecified)
{
    contracts::registerAll();
    std::set<const TypeInfo *> seen;
    // The live-instance count is taken before the loop and compared after it. Any object a
    // constructor creates and its destructor leaks would show as a difference.
    const long before = TRemotable::liveInstances();
    int classes = 0;
    for (const XSRegistration &r : RemClassRegistry().entries()) {
        // A type can have more than one registry entry. The set keeps only the first, so each
        // class is created and checked once and counted once.
        if (!r.isClass || !seen.insert(r.type).second)
            continue;
        SCOPED_TRACE(r.type->name);
        ++classes;
        ASSERT_NE(r.type->create, nullptr);
        // unique_ptr deletes the object at the end of each iteration, so at most one test object
        // is alive at a time.
        std::unique_ptr<TRemotable> object(r.type->create());
        EXPECT_EQ(&object->typeInfo(), r.type);
        const auto members = wireMembers(*r.type);
        for (std::size_t i = 0; i < members.size(); ++i) {
            const bool optional = members[i]->options & xoOptional;
            // A new object stores exactly its required members: a member counts as stored when,
            // and only when, its options lack xoOptional.
            EXPECT_EQ(object->isStored(int(i)), !optional) << members[i]->name;
        }
        if (r.type->isElement()) {
            // An element class must derive from the type it wraps and carry the same XML name and
            // namespace.
            EXPECT_EQ(r.type->elementOf, r.type->base);
            EXPECT_STREQ(r.type->xmlName, r.type->elementOf->xmlName);
            EXPECT_STREQ(r.type->ns, r.type->elementOf->ns);
        }
    }
    // The lower bound catches a registration that silently dropped most modules. The exact count
    // is checked per module elsewhere.
    EXPECT_GT(classes, 700);  // every class of every module was made and freed
    EXPECT_EQ(TRemotable::liveInstances(), before);
    contracts::unregisterAll();
}

TEST(DataContract, AssigningAnOptionalMemberMarksItSpecifiedEvenWithAnEmptyValue)
{
    lg::Protocolos2 p;
    EXPECT_FALSE(p.ParametroIdentificacaoCliente_Specified());
    // The flag records assignment, not value. An empty string or 0 still marks the member as
    // specified.
    p.setParametroIdentificacaoCliente(QString());
    EXPECT_TRUE(p.ParametroIdentificacaoCliente_Specified());
    EXPECT_FALSE(p.protocoloIntegracaoCarga_Specified());
    p.setprotocoloIntegracaoCarga(0);
    EXPECT_TRUE(p.protocoloIntegracaoCarga_Specified());
    EXPECT_EQ(p.protocoloIntegracaoCarga(), 0);

    lg::CargaIntegracao2 c;
    // Assigning false to one optional member marks that member only; a different member stays
    // unspecified.
    c.setAntecipacaoICMS(false);
    EXPECT_TRUE(c.AntecipacaoICMS_Specified());
    EXPECT_FALSE(c.CargaPaletizada_Specified());

    // Stored-tests follow the flags, base-class members first.
    contracts::ApisulLog::RetornoInsereSMP2 r;
    r.setTransacaoOk(false);  // member 1 of RetornoModelo
    r.setNumeroSMP(0);        // member 6: after RetornoMensagemModelo's two
    // Of the seven wire positions, only the two assigned ones count as stored; every other member
    // of this type is optional.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(r.isStored(i), i == 1 || i == 6) << i;
}

TEST(DataContract, RequiredMembersAreAlwaysStored)
{
    lg::Booking2 booking;
    // Booking2 has no optional member, so a fresh object already reports every member as stored.
    for (int i = 0; i < lg::ti_Booking2.memberCount; ++i) {
        const MemberInfo &m = lg::ti_Booking2.members[i];
        EXPECT_FALSE(m.options & xoOptional) << m.name;
        EXPECT_TRUE(booking.isStored(i)) << m.name;
    }
}

namespace {

// Object and text members nillable, numbers and date-times not.
struct MemberCase {
    // Options are compared whole, so a 0 case means neither optional nor nillable.
    const TypeInfo *type;
    const char *member;
    int options;
};

const MemberCase kMemberCases[] = {
    {&lg::ti_Booking2, "ProtocolReferenceIntegration", xoNillable},
    {&lg::ti_Booking2, "ModeOfTransport", 0},
    {&lg::ti_Booking2, "Status", xoNillable},
    {&lg::ti_BookingPortageRoutingInformation2, "PortOfoadingLocation", xoNillable},
    {&lg::ti_BookingPortageRoutingInformation2, "PortOfDischargLocation", xoNillable},
    {&lg::ti_BookingStatus2, "StatusMaritme", xoNillable},
    {&lg::ti_BookingContainerDetails2, "EmptyGate", 0},
    // Result wrappers: a boolean, integer or enumeration payload is not nillable.
    {&lg::ti_RetornoOfboolean2, "Objeto", xoOptional},
    {&lg::ti_RetornoOfint2, "Objeto", xoOptional},
    {&lg::ti_RetornoOfRetornoSolicitacaoCancelamentoTRAZTvlX2, "Objeto", xoOptional},
    {&lg::ti_RetornoOfstring2, "Objeto", xoOptional | xoNillable},
    {&lg::ti_RetornoOfCargaVQbIXuKl2, "Objeto", xoOptional | xoNillable},
};

class MemberOptions : public ::testing::TestWithParam<MemberCase> {};

}  // namespace

TEST_P(MemberOptions, NillableByTheKindOfValue)
{
    const MemberCase &c = GetParam();
    const MemberInfo *found = nullptr;
    // Member names are compared as C strings. The loop keeps the last match and leaves found null
    // when there is none.
    for (int i = 0; i < c.type->memberCount; ++i)
        if (!qstrcmp(c.type->members[i].name, c.member))
            found = &c.type->members[i];
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->options, c.options);
}

INSTANTIATE_TEST_SUITE_P(Members, MemberOptions, ::testing::ValuesIn(kMemberCases),
                         [](const auto &info) {
                             // Test names join the type name and member name, passed through
                             // caseName.
                             return korva::testing::caseName(std::string(info.param.type->name)
                                                             + "_" + info.param.member);
                         });

TEST(DataContract, DestroyingAnObjectFreesWhatItOwns)
{
    const long before = TRemotable::liveInstances();
    {
        // After setCargasFilhas the group owns the three children. One group plus three children
        // gives before+4, and deleting only the group brings the count back.
        auto *group = new lg::CargaAgrupadaAguardandoIntegracao2;
        lg::ArrayOfCargaFilhaAguardandoIntegracao children;
        for (int i = 0; i < 3; ++i) {
            children.push_back(new lg::CargaFilhaAguardandoIntegracao2);
            children.back()->setProtocoloCarga(i);
        }
        group->setCargasFilhas(children);
        EXPECT_EQ(TRemotable::liveInstances(), before + 4);
        delete group;
        EXPECT_EQ(TRemotable::liveInstances(), before);
    }
    {
        // Holders and nested objects never assigned: nothing else to free.
        auto *container = new lg::Container2;
        // Holders and nested objects that were never assigned read as null, so the destructor has
        // nothing of theirs to free.
        EXPECT_EQ(container->DencidadeProduto(), nullptr);
        EXPECT_EQ(container->TipoContainer(), nullptr);
        delete container;
        EXPECT_EQ(TRemotable::liveInstances(), before);
    }
    {
        // Assigned holders and a replaced nested object.
        lg::Container2 container;
        container.setDencidadeProduto(new TXSDecimal(QStringLiteral("1.25")));
        container.setTipoContainer(new lg::TipoContainer2);
        container.setTipoContainer(new lg::TipoContainer2);  // the first one is freed
        // After the replacement only the decimal holder and the second TipoContainer2 remain
        // alive, which gives 2.
        EXPECT_EQ(TRemotable::liveInstances(), before + 2);
        EXPECT_EQ(container.DencidadeProduto()->decimalString(), QStringLiteral("1.25"));
    }
    // The stack container's destructor at the end of the block freed both objects it owned.
    EXPECT_EQ(TRemotable::liveInstances(), before);

    // The data-set object releases its XML document reference.
    auto doc = std::make_shared<XmlDocument>();
    auto *dataset = new contracts::WSIntegracaoRavex::ReturnDataset;
    dataset->setschema(doc);
    // The data set holds one shared reference while alive and drops it on delete.
    EXPECT_EQ(doc.use_count(), 2);
    delete dataset;
    EXPECT_EQ(doc.use_count(), 1);
}

TEST(DataContract, EnumerationValuesAreWireNamesLetterForLetter)
{
    struct Case {
        const TypeInfo *type;
        int index;
        const char *value;
    };
    // Each literal is split after its hex escapes. Otherwise a following letter that is a hex
    // digit, such as the "a", would be read into the escape.
    const Case cases[] = {
        {&lg::ti_TipoContaBanco, 2,
         "Poupan\xc3\xa7"
         "a"},
        {&lg::ti_TipoEmbarcacao, 50,
         "Lan\xc3\xa7"
         "amentoDeLinhas"},
        {&lg::ti_TipoPagamento, 1, "A_Pagar"},
        {&lg::ti_TipoSeguro, 4, "Emitente_CTE"},
        {&lg::ti_UnidadeMedida, 6, "M3_ST"},
        {&lg::ti_ParametroRateioFormula, 0, "todos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type->name);
        ASSERT_LT(c.index, c.type->valueCount);
        EXPECT_STREQ(c.type->values[c.index], c.value);
    }
    // 117 wire values in this one enumeration.
    EXPECT_EQ(lg::ti_TipoIntegracao.valueCount, 117);
    // The code name loses the cedilla, but its numeric value still matches the wire-name index 2
    // checked above.
    EXPECT_EQ(int(lg::TipoContaBanco::Poupanca), 2);  // the code name folds the cedilla
}

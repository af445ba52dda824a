// The material shader's own properties and what they decide: the stored
// names and defaults, the blend table, which materials count as blended or
// masked, the masked definition, and the preview and debug-view records.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/shadermaterial/admin/ts_shaderrenderstates.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"

// A material whose opacity and refraction a test chooses; it notes the
// property names its change notifications report.
class eCBlendTestShader : public eCShaderBase
{
    TS_DECLARE_PROPERTYOBJECT(eCBlendTestShader, eCShaderBase)

public:
    bool   HasOpacity() const override { return m_bOpacity; }
    bool   IsRefracted() const override { return m_bRefracted; }
    // Notifications come from two sources: a setter, with a_bFromStream false, and a stream read,
    // with it true. Only the first kind is recorded, so an empty m_arrChanged on an object read
    // back shows that reading did not pass for a setter call. The base is called in both cases,
    // which keeps its own reaction to the change part of what is tested.
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override
    {
        if (!a_bFromStream)
            m_arrChanged.push_back(a_pcName);
        return eCShaderBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
    }

    // Opacity and refraction are plain switches, so a test can combine them with any blend mode.
    // With these starting values a Normal material counts as blended; the table tests set both
    // flags again for each row instead of relying on them.
    bool                     m_bOpacity   = true;
    bool                     m_bRefracted = false;
    std::vector<std::string> m_arrChanged;
};

TS_IMPLEMENT_PROPERTYOBJECT(eCBlendTestShader, eCShaderBase)

namespace
{
    // Gives each test a material of its own, created in SetUp and released in TearDown. GoogleTest
    // builds a new fixture object per test, so property values and recorded names do not carry
    // over from one test to the next.
    class ShaderBaseTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            m_pShader = static_cast<eCBlendTestShader *>(eCBlendTestShader::CreateObject());
            ASSERT_NE(m_pShader, nullptr);
        }
        void TearDown() override
        {
            // GoogleTest runs TearDown even when an ASSERT in SetUp has failed, so the pointer can
            // still be null here.
            if (m_pShader)
                m_pShader->ReleaseReference();
        }

        eCBlendTestShader * m_pShader = nullptr;
    };

    // The fields the blend table may change, as one comparable value.
    struct SBlend
    {
        // BlendOf and the expected rows of the tables fill this struct by position, so the field
        // order is part of every row. {1, 2, 5, 64, 5, 6, 6} reads as blending on, test mode 2,
        // compare 5, reference 64, source 5, destination 6, depth compare 6. A field inserted in
        // the middle would shift the rows while they still compile.
        TSU32 m_u32Blending;
        TSU32 m_u32AlphaTestMode;
        TSU32 m_u32Compare;
        TSU32 m_u32Reference;
        TSU32 m_u32Source;
        TSU32 m_u32Destination;
        TSU32 m_u32DepthCompare;
        // Compares all the fields, so a new one takes part by itself. The stream operator and
        // BlendOf name the fields one by one and have to be extended by hand.
        bool  operator==(SBlend const &) const = default;
    };

    std::ostream & operator<<(std::ostream & a_Out, SBlend const & a_Blend)
    {
        return a_Out << "{blending " << a_Blend.m_u32Blending << ", test mode " << a_Blend.m_u32AlphaTestMode
                     << ", compare " << a_Blend.m_u32Compare << ", reference " << a_Blend.m_u32Reference << ", source "
                     << a_Blend.m_u32Source << ", destination " << a_Blend.m_u32Destination << ", depth compare "
                     << a_Blend.m_u32DepthCompare << "}";
    }

    SBlend BlendOf(eSShaderRenderStates const & a_States)
    {
        // The 8-bit blending flag widens to TSU32 here, so it prints as a number and not as a
        // character. Colour, alpha and depth writing are not part of the value; the tests check
        // those separately.
        return {a_States.m_u8AlphaBlending,          a_States.m_u32AlphaTestMode, a_States.m_AlphaTest.m_u32Func,
                a_States.m_AlphaTest.m_u32Reference, a_States.m_u32SourceBlend,   a_States.m_u32DestinationBlend,
                a_States.m_u32DepthCompare};
    }

    // A record whose every field differs from what the table writes, so a
    // field left alone shows as its sentinel.
    eSShaderRenderStates Sentinel()
    {
        // Fields not assigned below keep what the record's construction gives them. Checks on
        // colour and depth writing therefore compare with that constructed value, not with a
        // marker.
        eSShaderRenderStates States;
        States.m_u8AlphaBlending     = 7;
        States.m_u32AlphaTestMode    = 9;
        // The pair is reference first, function second: 77 goes to m_u32Reference and 7 to
        // m_u32Func. SBlend has them the other way round, as the row for the damaged mode shows,
        // where the untouched values read back as compare 7, reference 77.
        States.m_AlphaTest           = {77, 7};
        States.m_u32SourceBlend      = 11;
        States.m_u32DestinationBlend = 12;
        States.m_u32DepthCompare     = 6;
        return States;
    }
} // namespace

TEST_F(ShaderBaseTest, AFreshMaterialHasTheDocumentedDefaultsAndTheStoredNames)
{
    EXPECT_EQ(m_pShader->GetBlendMode(), eEShaderMaterialBlendMode_Normal);
    EXPECT_EQ(m_pShader->GetMaxShaderVersion(), eEShaderMaterialVersion_3_0);
    EXPECT_FALSE(m_pShader->GetUseDepthBias());
    EXPECT_FALSE(m_pShader->GetTradeAlphaAsSolid());
    EXPECT_EQ(m_pShader->GetRenderPriority(), 0);
    // Binding resets a number property to 0 and nothing sets it afterwards;
    // a material only constructed holds 0 as well, never an unset value.
    EXPECT_EQ(m_pShader->GetMaskReference(), 0);
    // Plain new leaves out the binding that CreateObject does, so this sees the constructor's own
    // value. The object is still reference counted and is given up through ReleaseReference, not
    // delete.
    eCBlendTestShader * pConstructed = new eCBlendTestShader;
    EXPECT_EQ(pConstructed->GetMaskReference(), 0);
    pConstructed->ReleaseReference();

    // Pairs a property with its whole stored enum table. Entries are compared index by index, so
    // their order is checked along with names and numbers: Brighten (7) stands before Darken (6),
    // and sorting the expected rows by value would make the test fail.
    struct SEnum
    {
        char const *                     m_pcProperty;
        std::vector<bSPropertyEnumValue> m_arrValues;
    };
    std::vector<SEnum> const arrEnums = {
        {"BlendMode",
         {{bCString("eEShaderMaterialBlendMode_Normal"), 0},
          {bCString("eEShaderMaterialBlendMode_Masked"), 1},
          {bCString("eEShaderMaterialBlendMode_AlphaBlend"), 2},
          {bCString("eEShaderMaterialBlendMode_Modulate"), 3},
          {bCString("eEShaderMaterialBlendMode_AlphaModulate"), 4},
          {bCString("eEShaderMaterialBlendMode_Translucent"), 5},
          {bCString("eEShaderMaterialBlendMode_Brighten"), 7},
          {bCString("eEShaderMaterialBlendMode_Darken"), 6},
          {bCString("eEShaderMaterialBlendMode_Invisible"), 8}}},
        {"MaxShaderVersion",
         {{bCString("eEShaderMaterialVersion_1_1"), 0},
          {bCString("eEShaderMaterialVersion_1_4"), 1},
          {bCString("eEShaderMaterialVersion_2_0"), 2},
          {bCString("eEShaderMaterialVersion_3_0"), 3}}},
    };
    for (SEnum const & Enum : arrEnums)
    {
        SCOPED_TRACE(Enum.m_pcProperty);
        bCPropertyTypeBase const * pProperty =
            eCShaderBase::GetThisType().FindPropertyTemplate(bCString(Enum.m_pcProperty));
        ASSERT_NE(pProperty, nullptr);
        ASSERT_TRUE(pProperty->IsEnum());
        // A differing count ends the test here, before the loop could index m_arrValues past its
        // end. It also reports an enum entry that was added to the property without a row above.
        ASSERT_EQ(pProperty->GetEnumCount(), static_cast<TSI32>(Enum.m_arrValues.size()));
        for (TSI32 i = 0; i < pProperty->GetEnumCount(); ++i)
        {
            EXPECT_EQ(pProperty->GetEnumEntry(i)->m_strName, Enum.m_arrValues[i].m_strName);
            EXPECT_EQ(pProperty->GetEnumEntry(i)->m_iValue, Enum.m_arrValues[i].m_iValue);
        }
    }
}

TEST_F(ShaderBaseTest, PropertiesTravelWithTheMaterialAndSettersNotify)
{
    // Each value differs from the default the previous test checks: Darken for Normal, 100 for 0,
    // 2_0 for 3_0, true for false twice, -3 for 0. A property that was not written or not read
    // back would show its default below. The negative priority also proves that the sign survives.
    m_pShader->SetBlendMode(eEShaderMaterialBlendMode_Darken);
    m_pShader->SetMaskReference(100);
    m_pShader->SetMaxShaderVersion(eEShaderMaterialVersion_2_0);
    m_pShader->SetUseDepthBias(true);
    m_pShader->SetTradeAlphaAsSolid(true);
    m_pShader->SetRenderPriority(-3);
    // The whole vector is compared in call order, so a setter that notified twice, not at all or
    // under another name would fail here.
    EXPECT_EQ(m_pShader->m_arrChanged,
              (std::vector<std::string>{"BlendMode", "MaskReference", "MaxShaderVersion", "UseDepthBias",
                                        "TradeAlphaAsSolid", "RenderPriority"}));

    bCMemoryStream Data;
    bCPropertyObjectTypeBase::WriteObject(Data, m_pShader);
    // Writing leaves the position behind the data, so the stream goes back to its start before it
    // is read.
    Data.Seek(0, bEStreamSeekMode_Begin);
    bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Data);
    ASSERT_NE(pObject, nullptr);
    // The data decides which type ReadObject builds, and static_cast does not check it, so the
    // kind is tested first.
    ASSERT_TRUE(pObject->IsKindOf(&eCBlendTestShader::GetThisType()));
    eCBlendTestShader * pRead = static_cast<eCBlendTestShader *>(pObject);
    EXPECT_EQ(pRead->GetBlendMode(), eEShaderMaterialBlendMode_Darken);
    EXPECT_EQ(pRead->GetMaskReference(), 100);
    EXPECT_EQ(pRead->GetMaxShaderVersion(), eEShaderMaterialVersion_2_0);
    EXPECT_TRUE(pRead->GetUseDepthBias());
    EXPECT_TRUE(pRead->GetTradeAlphaAsSolid());
    EXPECT_EQ(pRead->GetRenderPriority(), -3);
    EXPECT_TRUE(pRead->m_arrChanged.empty()) << "reading notifies as a stream read, not as a setter";
    pRead->ReleaseReference();
}

TEST_F(ShaderBaseTest, TheBlendTableSetsOnlyItsFieldsForEveryMode)
{
    // Normal shows two outcomes. Without opacity, or with refraction, at full alpha the source is
    // one (2) and the reference 0; with opacity, or at alpha 0.5, the source is source alpha (5)
    // and the reference stays at 77. The additive flag turns blending on and makes the destination
    // one (2) for Normal and Masked, while Modulate keeps 9 and 3 although its row passes the
    // flag.
    struct SCase
    {
        char const *              m_pcWhat;
        eEShaderMaterialBlendMode m_enuMode;
        bool                      m_bAdditive;
        TSF32                     m_fAlpha;
        bool                      m_bOpacity;
        bool                      m_bRefracted;
        SBlend                    m_Expected;
    };
    // Ordered comparisons with a NaN are false, so it can slip through a clamp made of two
    // comparisons and reach the conversion to an integer. Its row expects reference 0, the same
    // result as for a negative alpha.
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    // Factors: 1 zero, 2 one, 3 source colour, 4 inverse source colour,
    // 5 source alpha, 6 inverse source alpha, 9 destination colour.
    // Compare: 1 never, 3 equal, 5 greater. 77 and 6 are the sentinel's
    // reference and depth compare, left alone.
    SCase const arrCases[] = {
        {"normal, no opacity", eEShaderMaterialBlendMode_Normal, false, 1.0f, false, false, {0, 1, 5, 0, 2, 1, 6}},
        {"normal, refracted, additive",
         eEShaderMaterialBlendMode_Normal,
         true,
         1.0f,
         true,
         true,
         {1, 1, 5, 0, 2, 2, 6}},
        {"normal with opacity blends",
         eEShaderMaterialBlendMode_Normal,
         false,
         1.0f,
         true,
         false,
         {1, 1, 5, 77, 5, 6, 6}},
        {"normal fading", eEShaderMaterialBlendMode_Normal, true, 0.5f, false, false, {1, 1, 5, 77, 5, 2, 6}},
        {"alpha blend", eEShaderMaterialBlendMode_AlphaBlend, false, 1.0f, true, false, {1, 1, 5, 77, 5, 6, 6}},
        {"masked", eEShaderMaterialBlendMode_Masked, false, 1.0f, true, false, {0, 2, 5, 128, 2, 1, 3}},
        {"masked, additive", eEShaderMaterialBlendMode_Masked, true, 1.0f, true, false, {1, 2, 5, 128, 2, 2, 3}},
        {"masked fading", eEShaderMaterialBlendMode_Masked, false, 0.5f, true, false, {1, 2, 5, 64, 5, 6, 6}},
        {"masked fading, additive", eEShaderMaterialBlendMode_Masked, true, 0.25f, true, false, {1, 2, 5, 32, 5, 2, 6}},
        {"masked, alpha above 1", eEShaderMaterialBlendMode_Masked, false, 3.0f, true, false, {1, 2, 5, 255, 5, 6, 6}},
        {"masked, negative alpha", eEShaderMaterialBlendMode_Masked, false, -1.0f, true, false, {1, 2, 5, 0, 5, 6, 6}},
        {"masked, alpha not a number",
         eEShaderMaterialBlendMode_Masked,
         false,
         fNaN,
         true,
         false,
         {1, 2, 5, 0, 5, 6, 6}},
        {"modulate", eEShaderMaterialBlendMode_Modulate, true, 1.0f, true, false, {1, 1, 5, 0, 9, 3, 6}},
        {"alpha modulate", eEShaderMaterialBlendMode_AlphaModulate, false, 1.0f, true, false, {1, 1, 5, 0, 2, 6, 6}},
        {"translucent", eEShaderMaterialBlendMode_Translucent, false, 1.0f, true, false, {1, 1, 5, 0, 2, 4, 6}},
        {"darken", eEShaderMaterialBlendMode_Darken, false, 1.0f, true, false, {1, 1, 5, 0, 1, 4, 6}},
        {"brighten", eEShaderMaterialBlendMode_Brighten, false, 1.0f, true, false, {1, 1, 5, 0, 5, 2, 6}},
        {"invisible", eEShaderMaterialBlendMode_Invisible, false, 1.0f, true, false, {1, 2, 1, 0, 1, 2, 6}},
        {"a mode from a damaged file",
         static_cast<eEShaderMaterialBlendMode>(9),
         false,
         1.0f,
         true,
         false,
         {7, 9, 7, 77, 11, 12, 6}},
    };
    // The masked rows share this reference and scale it by alpha: 128 * 0.5 = 64 and 128 * 0.25 =
    // 32. Alpha 3.0 would give 384 and is held at 255, and -1.0 is held at 0. At alpha 1.0 the
    // reference stays 128 and the depth compare becomes 3 (equal); with the other alphas the depth
    // compare keeps the sentinel's 6.
    m_pShader->SetMaskReference(128);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // One material serves all rows, so the mode and both flags are set again each time and no
        // row depends on the one before it. Only the mask reference is common to them.
        m_pShader->SetBlendMode(Case.m_enuMode);
        m_pShader->m_bOpacity       = Case.m_bOpacity;
        m_pShader->m_bRefracted     = Case.m_bRefracted;
        // Each row starts from a new sentinel record. On a reused one, a field that a mode forgot
        // to write could still hold the right value from an earlier row.
        eSShaderRenderStates States = Sentinel();
        m_pShader->FillBlendingRenderStates(States, Case.m_bAdditive, Case.m_fAlpha);
        EXPECT_EQ(BlendOf(States), Case.m_Expected);
        EXPECT_EQ(States.m_u8ColorWriting, Sentinel().m_u8ColorWriting);
        EXPECT_EQ(States.m_u32DepthWrite, Sentinel().m_u32DepthWrite);
    }
}

TEST_F(ShaderBaseTest, BlendedAndMaskedFollowTheModeOpacityRefractionAndTheSolidSwitch)
{
    // The rows follow one rule. Masked is masked and not blended, with or without the solid
    // switch. Normal is blended if it has opacity or refraction, while AlphaBlend and Invisible
    // are blended with neither. The solid switch takes the blending away: Normal with both opacity
    // and refraction, traded as solid, ends up neither blended nor masked.
    struct SCase
    {
        char const *              m_pcWhat;
        eEShaderMaterialBlendMode m_enuMode;
        bool                      m_bTradeAsSolid;
        bool                      m_bOpacity;
        bool                      m_bRefracted;
        bool                      m_bBlended;
        bool                      m_bMasked;
    };
    SCase const arrCases[] = {
        {"normal with opacity", eEShaderMaterialBlendMode_Normal, false, true, false, true, false},
        {"normal, neither opacity nor refraction", eEShaderMaterialBlendMode_Normal, false, false, false, false, false},
        {"normal, refracted", eEShaderMaterialBlendMode_Normal, false, false, true, true, false},
        {"normal traded as solid", eEShaderMaterialBlendMode_Normal, true, true, true, false, false},
        {"masked", eEShaderMaterialBlendMode_Masked, false, true, false, false, true},
        {"masked traded as solid", eEShaderMaterialBlendMode_Masked, true, true, false, false, true},
        {"alpha blend", eEShaderMaterialBlendMode_AlphaBlend, false, false, false, true, false},
        {"darken traded as solid", eEShaderMaterialBlendMode_Darken, true, true, false, false, false},
        {"invisible", eEShaderMaterialBlendMode_Invisible, false, false, false, true, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        m_pShader->SetBlendMode(Case.m_enuMode);
        m_pShader->SetTradeAlphaAsSolid(Case.m_bTradeAsSolid);
        m_pShader->m_bOpacity   = Case.m_bOpacity;
        m_pShader->m_bRefracted = Case.m_bRefracted;
        EXPECT_EQ(m_pShader->IsBlended(), Case.m_bBlended);
        EXPECT_EQ(m_pShader->IsMasked(), Case.m_bMasked);
    }
}

TEST_F(ShaderBaseTest, OnlyAMaskedMaterialDefinesTheMaskedMacro)
{
    // Masked stands between two modes that must add nothing, all on the same material, so a
    // definition that outlived the change of mode would show up in the AlphaBlend round.
    for (eEShaderMaterialBlendMode enuMode :
         {eEShaderMaterialBlendMode_Normal, eEShaderMaterialBlendMode_Masked, eEShaderMaterialBlendMode_AlphaBlend})
    {
        SCOPED_TRACE(static_cast<TSI32>(enuMode));
        m_pShader->SetBlendMode(enuMode);
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        TSI32                                   iCounter = 0;
        EXPECT_TRUE(m_pShader->GetDeclarations(arrDeclarations, iCounter, true));
        if (enuMode == eEShaderMaterialBlendMode_Masked)
        {
            ASSERT_EQ(arrDeclarations.GetCount(), 1);
            EXPECT_EQ(arrDeclarations[0].m_strName, bCString("XFX_MASKED"));
            EXPECT_EQ(arrDeclarations[0].m_strValue, bCString("true"));
        }
        else
            EXPECT_EQ(arrDeclarations.GetCount(), 0);
    }
}

TEST_F(ShaderBaseTest, PreviewAndDebugViewRecordsWriteColourOnlyAndNeverFailTheAlphaTest)
{
    // Modes other than 0 are passed on to GetIndicatorRenderStates. Mode 5 stands out by blending
    // with factors 5 and 6 and by depth compare 8, mode 8 by render mode 2; modes 1 and 9 expect
    // the same values as the preview record. Both functions are called on the class, so the
    // fixture's material has no influence.
    struct SCase
    {
        TSI32  m_iMode; // 0: the preview record
        SBlend m_Expected;
        TSU32  m_u32RenderMode;
    };
    // Alpha test: device only, compare always (8), reference 0.
    SCase const arrCases[] = {
        {0, {0, 1, 8, 0, 2, 1, 0}, 0}, {1, {0, 1, 8, 0, 2, 1, 0}, 0}, {5, {1, 1, 8, 0, 5, 6, 8}, 0},
        {8, {0, 1, 8, 0, 2, 1, 0}, 2}, {9, {0, 1, 8, 0, 2, 1, 0}, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iMode);
        eSShaderRenderStates States = Sentinel();
        if (Case.m_iMode == 0)
            eCShaderBase::GetPreviewRenderStates(States);
        else
            eCShaderBase::GetIndicatorRenderStates(States, Case.m_iMode);
        EXPECT_EQ(BlendOf(States), Case.m_Expected);
        EXPECT_EQ(States.m_u32RenderMode, Case.m_u32RenderMode);
        EXPECT_EQ(States.m_u8ColorWriting, 1);
        EXPECT_EQ(States.m_u8AlphaWriting, 0);
        // Sentinel() does not set depth writing, so 0 is the value the record was constructed
        // with.
        EXPECT_EQ(States.m_u32DepthWrite, 0u) << "depth writing left as it is";
    }
}

namespace
{
    // A sequence and not a map, because the input needs repeated names in a given order and the
    // result has to show the order the list produced.
    typedef std::vector<std::pair<std::string, std::string>> SPairs;

    bTObjArray<eSShaderMaterialDeclaration> Declarations(SPairs const & a_arrPairs)
    {
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
        for (auto const & Pair : a_arrPairs)
        {
            // The reference is filled at once and not used after the next AddNew, which may move
            // the elements as the array grows.
            eSShaderMaterialDeclaration & Declaration = arrDeclarations.AddNew();
            Declaration.m_strName                     = bCString(Pair.first.c_str());
            Declaration.m_strValue                    = bCString(Pair.second.c_str());
        }
        return arrDeclarations;
    }

    // The list's entries; the terminating pair must be two nulls.
    SPairs Entries(eCShaderMacroList const & a_List)
    {
        // GetCount leaves out the terminating pair, so reading index GetCount() below is valid and
        // must give the two nulls. Names and definitions are copied into std::string, which keeps
        // the result usable after the list is rebuilt. The checks are EXPECT because GoogleTest's
        // ASSERT macros need a function returning void.
        SPairs arrPairs;
        for (TSI32 i = 0; i < a_List.GetCount(); ++i)
            arrPairs.emplace_back(a_List.GetMacros()[i].m_pcName, a_List.GetMacros()[i].m_pcDefinition);
        EXPECT_EQ(a_List.GetMacros()[a_List.GetCount()].m_pcName, nullptr);
        EXPECT_EQ(a_List.GetMacros()[a_List.GetCount()].m_pcDefinition, nullptr);
        return arrPairs;
    }
} // namespace

TEST_F(ShaderBaseTest, TheMacroListKeepsTheFirstDefinitionSortsByBytesAndOutlivesItsDeclarations)
{
    // "XFX_a" sorts after "XFX_Z" byte by byte.
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations =
        Declarations({{"XFX_a", "1"}, {"XFX_Z", "first"}, {"XFX_B", "true"}, {"XFX_Z", "second"}, {"XFX_A", "2"}});
    // Four of the five declarations remain, as the second XFX_Z gives way to the first. 'Z' is
    // 0x5A and 'a' is 0x61, so XFX_a comes last; an order that ignored case would put it beside
    // XFX_A. The false below leaves interpolator numbers alone, which the remapping test covers
    // with true.
    eCShaderMacroList List;
    m_pShader->SetupShaderMacros(List, arrDeclarations, false);
    // The declarations go (a version rebuilding them); the list keeps its own.
    arrDeclarations = Declarations({{"XFX_GONE", "gone"}});
    EXPECT_EQ(Entries(List), (SPairs{{"XFX_A", "2"}, {"XFX_B", "true"}, {"XFX_Z", "first"}, {"XFX_a", "1"}}));

    // Setting up the same list again must also remove its four earlier entries when nothing takes
    // their place, here with remapping switched on.
    bTObjArray<eSShaderMaterialDeclaration> arrNone;
    m_pShader->SetupShaderMacros(List, arrNone, true);
    EXPECT_EQ(List.GetCount(), 0) << "rebuilt from nothing: only the terminating pair";
    EXPECT_TRUE(Entries(List).empty());
}

TEST(ShaderMacroListTest, ALongListWithRepeatedNamesMatchesAnOrderedMapOfFirstDefinitions)
{
    // Names that share prefixes, differ only in case or are empty, each
    // defined several times in a scrambled order, with values of every
    // length (one longer than a short string's own room).
    char const * const arrNames[] = {"XFX_A", "XFX_AB", "XFX_A1", "XFX_a", "XFX_", "", "XFX_B", "XFX_ZZZ", "XFX_A0"};
    std::size_t const  uNames     = sizeof(arrNames) / sizeof(arrNames[0]);
    SPairs             arrPairs;
    // The leading number makes each value unique, so the result tells which definition was kept.
    // For u = 0 the index is 0, which gives XFX_A the value "0" and 40 times 'v'. For u = 5 it is
    // (35 + 1) % 9 = 0, XFX_A again, now with "5vv", since 5 % 4 is not 0 and 5 % 3 is 2. The list
    // must keep the first.
    for (std::size_t u = 0; u < 40; ++u)
        arrPairs.emplace_back(arrNames[(u * 7 + u / 5) % uNames],
                              std::to_string(u) + std::string(u % 4 == 0 ? 40 : u % 3, 'v'));
    // This is the independent model of the list. emplace does nothing when the key exists, so the
    // first definition wins, and std::string orders by unsigned bytes, which is the order the list
    // promises.
    std::map<std::string, std::string> mapFirst;
    for (auto const & Pair : arrPairs)
        mapFirst.emplace(Pair.first, Pair.second);
    SPairs const arrExpected(mapFirst.begin(), mapFirst.end());

    eCShaderMacroList List;
    // Built twice on the same list: the second build replaces the first.
    List.Build(Declarations({{"XFX_OLD", "old"}, {"XFX_A", "stale"}}));
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations = Declarations(arrPairs);
    // The build before this one defined XFX_A as "stale". If that entry still counted as the first
    // definition, it would win over the value from u = 0.
    List.Build(arrDeclarations);
    arrDeclarations = Declarations({{"XFX_GONE", "gone"}});
    EXPECT_EQ(Entries(List), arrExpected);
}

TEST_F(ShaderBaseTest, RemappingMergesEqualInterpolatorsAndRenumbersOnlyWholeIndices)
{
    // In the first case the indices are taken from the end: TEX2 becomes 0, TEX1 becomes 1, and
    // TEX0 joins 0 because its value equals that of TEX2. The uses in the pixel code follow, so
    // XFX_PS_TEX2 turns into XFX_PS_TEX0, and only two vertex entries are left.
    struct SCase
    {
        char const * m_pcWhat;
        SPairs       m_arrDeclarations;
        SPairs       m_arrExpected;
    };
    SCase const arrCases[] = {
        {"two elements computing the same coordinates share interpolator 0",
         {{"XFX_VS_TEX0", "IN.uv"},
          {"XFX_VS_TEX1", "IN.uv * 2"},
          {"XFX_VS_TEX2", "IN.uv"},
          {"XFX_PS_DIFFUSE", "tex2D(s, XFX_PS_TEX0) + tex2D(s, XFX_PS_TEX1) + tex2D(s, XFX_PS_TEX2)"}},
         {{"XFX_PS_DIFFUSE", "tex2D(s, XFX_PS_TEX0) + tex2D(s, XFX_PS_TEX1) + tex2D(s, XFX_PS_TEX0)"},
          {"XFX_VS_TEX0", "IN.uv"},
          {"XFX_VS_TEX1", "IN.uv * 2"}}},
        // Index 1 is met first from the end, so its renumbering runs first
        // and must leave "...TEX12" to its own.
        {"index 1 is not rewritten inside index 12",
         {{"XFX_VS_TEX12", "b"}, {"XFX_VS_TEX1", "a"}, {"XFX_PS_COLOR", "XFX_PS_TEX12 * XFX_PS_TEX1"}},
         {{"XFX_PS_COLOR", "XFX_PS_TEX1 * XFX_PS_TEX0"}, {"XFX_VS_TEX0", "a"}, {"XFX_VS_TEX1", "b"}}},
        {"a name that only starts like an interpolator stays",
         {{"XFX_VS_TEXSCALE", "4"}, {"XFX_VS_TEX3", "IN.uv"}},
         {{"XFX_VS_TEX0", "IN.uv"}, {"XFX_VS_TEXSCALE", "4"}}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        bTObjArray<eSShaderMaterialDeclaration> arrDeclarations = Declarations(Case.m_arrDeclarations);
        eCShaderMacroList                       List;
        m_pShader->SetupShaderMacros(List, arrDeclarations, true);
        // The list comes back sorted by name, so the expected rows have XFX_PS_ before XFX_VS_ and
        // TEX0 before TEXSCALE, whatever the order of declaration.
        EXPECT_EQ(Entries(List), Case.m_arrExpected);
    }
}

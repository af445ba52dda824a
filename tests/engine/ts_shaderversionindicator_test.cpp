// The indicator version (the debug views and the failed-material marker)
// and the version frame it stands on: its variant keys and macros, the
// passes it adds, the colour each mode writes into c5 on the recording
// device, the material handing its passes to it, its effect file compiling
// every variant, and the frame's special passes. Then the preview version
// of one element, compiled from the preview effect file.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrc_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrc_base.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionindicator_2_0.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionpreview_2_0.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    using Indicator = eCShaderVersionIndicator_2_0;

    // Opening in binary keeps the bytes as they are. A file that can't be opened yields an empty
    // string rather than an error, which is why SetUp asserts that the text is not empty before it
    // writes it on into the sandbox.
    std::string IndicatorSampleEffect(char const * a_pcName = "ts_default_indicator.fx")
    {
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcName, std::ios::binary);
        std::stringstream Out;
        Out << In.rdbuf();
        return Out.str();
    }

    // Flattens each declaration to "name=value" in array order, so one vector comparison checks
    // names, values, order and count together. It also tells a macro defined as 1 from one defined
    // as true.
    std::vector<std::string> IndicatorMacroNames(bTObjArray<eSShaderMaterialDeclaration> const & a_arrDeclarations)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_arrDeclarations.GetCount(); ++i)
            arrNames.push_back(std::string(a_arrDeclarations[i].m_strName.GetText()) + "=" +
                               a_arrDeclarations[i].m_strValue.GetText());
        return arrNames;
    }

    // The admin, a device and the sample project's indicator effect at
    // #K4:/data; the default material's own effect file is absent, so its
    // passes fail.
    class ShaderIndicatorTest : public GfxAdminTest
    {
    protected:
        // The order matters: both effect files are written before the sandbox is mounted, and the
        // device exists before the material admin is created. A failed ASSERT here leaves only
        // SetUp; the test body is then skipped, but TearDown still runs, so m_pAdmin has to start
        // out null.
        void SetUp() override
        {
            std::string const strEffect = IndicatorSampleEffect();
            ASSERT_FALSE(strEffect.empty());
            m_Sandbox.Write("data/shaders/ts_default_indicator.fx", strEffect);
            std::string const strPreview = IndicatorSampleEffect("ts_default_preview.fx");
            ASSERT_FALSE(strPreview.empty());
            m_Sandbox.Write("data/shaders/ts_default_preview.fx", strPreview);
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            GfxAdminTest::SetUp();
            CreateDevice();
            ASSERT_EQ(Admin().GetAccessToAssistant().Create(), bEResult_Ok);
            m_pAdmin = new eCShaderMaterialAdmin;
            ASSERT_EQ(m_pAdmin->Create(), bEResult_Ok);
            m_pAdmin->SetQuality(2);
            m_pAdmin->SetCurrentShaderVersion(eEShaderMaterialVersion_3_0);
        }
        void TearDown() override
        {
            // NewMaterial keeps the reference that CreateObject gave, and it is returned here.
            // Materials go first, then the static state of the shader classes is reset, then the
            // admin is deleted, and the base class takes the device down last.
            for (eCShaderDefault * pShader : m_arrShaders)
                pShader->ReleaseReference();
            m_arrShaders.clear();
            eCShaderBase::ResetActives();
            eCShaderVersionBase::ResetConstantCache();
            delete m_pAdmin;
            m_pAdmin = nullptr;
            GfxAdminTest::TearDown();
        }

        // The fixture owns the material and releases it in TearDown, so a test uses the pointer
        // without releasing it. PostInitializeProperties and Create run in that order before the
        // material is handed out.
        eCShaderDefault * NewMaterial()
        {
            eCShaderDefault * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
            pShader->PostInitializeProperties();
            pShader->Create();
            m_arrShaders.push_back(pShader);
            return pShader;
        }

        // Pixel register c5 as the device holds it.
        std::vector<TSF32> PixelC5()
        {
            // Filled with -1 first, a value none of the expected colours contains, so a read that
            // left the array untouched could not pass for a colour.
            std::vector<TSF32> arrValues(4, -1.0f);
            m_pD3D->GetPixelShaderConstantF(5, arrValues.data(), 1);
            return arrValues;
        }

        CEngineFileSandbox             m_Sandbox;
        eCShaderMaterialAdmin *        m_pAdmin = nullptr;
        std::vector<eCShaderDefault *> m_arrShaders;
    };
} // namespace

TEST(ShaderVersionIndicator, KeysSelectTheirVariantsAndEachVariantDefinesItsMacros)
{
    struct SCase
    {
        TSU32 m_u32Mode, m_u32Lightmap, m_u32NotInstanced, m_u32Half;
        TSI32 m_iVertex, m_iPixel;
    };
    // The expected vertex index is 12 * type + 6 * lightmap + 3 * not-instanced + half, and the
    // pixel index 2 * type + lightmap. The type is mode - 1 for modes 1 to 4 and 4 for modes 5, 6
    // and 9. Mode 4 with 1, 1, 2 gives 36 + 6 + 3 + 2 = 47 and 6 + 1 = 7; mode 6 with a lightmap
    // field of 3 gives 48 + 6 + 3 = 57 and 8 + 1 = 9.
    SCase const arrCases[] = {
        {1, 0, 1, 0, 3, 0},  // depth, plain
        {2, 1, 0, 0, 18, 3}, // ambient occlusion, lightmapped, instanced
        {4, 1, 1, 2, 47, 7}, // lightmaps, second billboard set
        {9, 0, 1, 1, 52, 8}, // every other mode shares the last type
        {6, 3, 1, 0, 57, 9}, // a lightmap field of 3 counts as 1
        {5, 2, 0, 0, 54, 9}, // and so does 2
    };
    for (SCase const & Case : arrCases)
    {
        TSU32 const u32Key =
            Indicator::MakeKey(Case.m_u32Mode, Case.m_u32Lightmap, Case.m_u32NotInstanced, 3, Case.m_u32Half);
        EXPECT_EQ(Indicator::GetMode(u32Key), Case.m_u32Mode);
        EXPECT_EQ(Indicator::GetShaderVersion(u32Key), 3u);
        EXPECT_EQ(Indicator::GetVertexIndex(u32Key), Case.m_iVertex) << "mode " << Case.m_u32Mode;
        EXPECT_EQ(Indicator::GetPixelIndex(u32Key), Case.m_iPixel) << "mode " << Case.m_u32Mode;
        EXPECT_LT(Indicator::GetVertexIndex(u32Key), Indicator::ms_iVertexVariants);
        EXPECT_LT(Indicator::GetPixelIndex(u32Key), Indicator::ms_iPixelVariants);
    }
    // Pins the bit layout: mode from bit 0, lightmap from bit 8, not-instanced at bit 10, shader
    // version from bit 12, vertex half from bit 15. Here that is 9 + 256 + 1024 + 8192 + 32768 =
    // 42249.
    EXPECT_EQ(Indicator::MakeKey(9, 1, 1, 2, 1), 9u | (1u << 8) | (1u << 10) | (2u << 12) | (1u << 15));

    bTObjArray<eSShaderMaterialDeclaration> arrVertex;
    // Index 18 is 12 + 6: second type, lightmapped, instanced, no billboard half. A lightmapped
    // variant defines both lightmap macros.
    Indicator::GetVertexMacros(18, arrVertex);
    EXPECT_EQ(IndicatorMacroNames(arrVertex),
              (std::vector<std::string>{"XFX_INDICATOR_AMBIENTOCCLUSION=1", "XFX_DIRLIGHTMAP=1", "XFX_LIGHTMAP=1",
                                        "XFX_INSTANCED=1"}));
    bTObjArray<eSShaderMaterialDeclaration> arrHalves;
    // The macros are appended, so two calls on one array leave both sets in call order. Index 4 is
    // 3 + 1 (first type, not instanced, first half) and 53 is 48 + 3 + 2 (last type, not
    // instanced, second half). Neither is instanced, so XFX_INSTANCED is missing.
    Indicator::GetVertexMacros(4, arrHalves);
    Indicator::GetVertexMacros(53, arrHalves);
    EXPECT_EQ(IndicatorMacroNames(arrHalves),
              (std::vector<std::string>{"XFX_INDICATOR_DEPTH=1", "XFX_ST_BILLBOARDS_VERT1=true", "XFX_INDICATOR_MISC=1",
                                        "XFX_ST_BILLBOARDS_VERT2=true"}));
    bTObjArray<eSShaderMaterialDeclaration> arrPixel;
    // Pixel index 4 is the third type without a lightmap, and 7 is 2 * 3 + 1, the fourth type with
    // one. Only the second call adds the two lightmap macros.
    Indicator::GetPixelMacros(4, arrPixel);
    Indicator::GetPixelMacros(7, arrPixel);
    EXPECT_EQ(IndicatorMacroNames(arrPixel),
              (std::vector<std::string>{"XFX_INDICATOR_DIRLIGHTSHADOWS=1", "XFX_INDICATOR_LIGHTMAPS=1",
                                        "XFX_DIRLIGHTMAP=1", "XFX_LIGHTMAP=1"}));
}

TEST_F(ShaderIndicatorTest, PassesTakeTheAdminsModeForModeZeroAndTreeBillboardsDrawBothVertexSets)
{
    eCShaderDefault * pShader = NewMaterial();
    ASSERT_NE(pShader->GetIndicatorVersion(), nullptr);
    EXPECT_EQ(pShader->GetIndicatorVersion()->GetShader(), pShader);

    // The last argument of GetIndicatorPasses is the mode, and 0 there means the admin's own
    // setting, here 6. The instanced flag is stored inverted: true becomes 0 in the key. Version
    // 1_4 becomes 1, so the key is 6 + 256 + 4096 = 4358.
    m_pAdmin->SetOverwriteIndicator(6);
    bTValArray<eSShaderMaterialPass> arrPasses;
    ASSERT_TRUE(pShader->GetIndicatorVersion()->GetIndicatorPasses(arrPasses, nullptr, 1, true,
                                                                   eEShaderMaterialVersion_1_4, 0));
    ASSERT_EQ(arrPasses.GetCount(), 1);
    EXPECT_EQ(arrPasses[0].m_u32Key, Indicator::MakeKey(6, 1, 0, 1, 0));
    EXPECT_EQ(arrPasses[0].m_pVersion, pShader->GetIndicatorVersion());
    EXPECT_EQ(arrPasses[0].m_iSwitchValue, 0);

    // An explicit mode of 2 wins over the admin's 6, which is still set. For tree billboards the
    // halves are 1 and 2 and the plain 0 is not drawn. The array is emptied first so that its
    // count shows this call's passes alone.
    pShader->SetTransformationType(eEShaderMaterialTransformation_Tree_Billboards);
    arrPasses.SetCount(0);
    ASSERT_TRUE(pShader->GetIndicatorVersion()->GetIndicatorPasses(arrPasses, nullptr, 0, false,
                                                                   eEShaderMaterialVersion_3_0, 2));
    ASSERT_EQ(arrPasses.GetCount(), 2);
    EXPECT_EQ(arrPasses[0].m_u32Key, Indicator::MakeKey(2, 0, 1, 3, 1));
    EXPECT_EQ(arrPasses[1].m_u32Key, Indicator::MakeKey(2, 0, 1, 3, 2));
}

TEST_F(ShaderIndicatorTest, EachModeWritesItsColourIntoC5)
{
    eCShaderDefault * pShader    = NewMaterial();
    Indicator *       pIndicator = pShader->GetIndicatorVersion();
    struct SCase
    {
        TSU32                     m_u32Mode;
        TSU32                     m_u32Version;
        eEShaderMaterialBlendMode m_enuBlend;
        std::vector<TSF32>        m_arrColor;
    };
    // Mode 6 colours by the material's blend mode, and mode 7 by the shader version held in the
    // key: 0 blue, 1 green, 2 red, 3 yellow. The remaining modes listed have one fixed colour. The
    // comparison is exact, since the constants should reach the register unchanged.
    std::vector<SCase> const arrCases = {
        {1, 3, eEShaderMaterialBlendMode_Normal, {0, 0, 0, 0}},
        {5, 3, eEShaderMaterialBlendMode_Normal, {1, 0, 0, 0.2f}},
        {6, 3, eEShaderMaterialBlendMode_AlphaBlend, {1, 0, 0, 1}},
        {6, 3, eEShaderMaterialBlendMode_Masked, {0, 1, 0, 1}},
        {6, 3, eEShaderMaterialBlendMode_Normal, {0.5f, 0.5f, 0.5f, 1}},
        {7, 0, eEShaderMaterialBlendMode_Normal, {0, 0, 1, 1}},
        {7, 1, eEShaderMaterialBlendMode_Normal, {0, 1, 0, 1}},
        {7, 2, eEShaderMaterialBlendMode_Normal, {1, 0, 0, 1}},
        {7, 3, eEShaderMaterialBlendMode_Normal, {1, 1, 0, 1}},
        {8, 3, eEShaderMaterialBlendMode_Normal, {1, 1, 1, 1}},
        {9, 3, eEShaderMaterialBlendMode_Normal, {1, 0, 0, 1}},
    };
    for (SCase const & Case : arrCases)
    {
        // The blend mode is not part of the key, so it has to be set on the material before the
        // pass runs. The version goes the other way: it comes from the key built by hand below.
        pShader->SetBlendMode(Case.m_enuBlend);
        eSShaderMaterialPass Pass;
        Pass.m_pVersion = pIndicator;
        Pass.m_u32Key   = Indicator::MakeKey(Case.m_u32Mode, 0, 1, Case.m_u32Version, 0);
        ASSERT_TRUE(pIndicator->ExecutePass(Pass)) << "mode " << Case.m_u32Mode;
        EXPECT_EQ(PixelC5(), Case.m_arrColor) << "mode " << Case.m_u32Mode << " version " << Case.m_u32Version;
    }
}

TEST_F(ShaderIndicatorTest, TheEffectFileCompilesEveryVariantTheIndicatorAsksFor)
{
    eCShaderDefault * pShader    = NewMaterial();
    Indicator *       pIndicator = pShader->GetIndicatorVersion();
    // Modes 1 to 4 have a type each and 9 stands for the shared last one, so the loops build 5 * 2
    // * 2 * 3 = 60 keys. That reaches each vertex index once, and each pixel index through several
    // keys.
    TSU32 const       arrModes[] = {1, 2, 3, 4, 9};
    for (TSU32 u32Mode : arrModes)
        for (TSU32 u32Light = 0; u32Light < 2; ++u32Light)
            for (TSU32 u32NotInstanced = 0; u32NotInstanced < 2; ++u32NotInstanced)
                for (TSU32 u32Half = 0; u32Half < 3; ++u32Half)
                {
                    eSShaderMaterialPass Pass;
                    Pass.m_pVersion = pIndicator;
                    Pass.m_u32Key   = Indicator::MakeKey(u32Mode, u32Light, u32NotInstanced, 3, u32Half);
                    EXPECT_TRUE(pIndicator->ExecutePass(Pass)) << "key " << Pass.m_u32Key;
                }
    // Compilation happens on demand in ExecutePass, so these loops also show that the keys above
    // reached each slot. A variant added to the counts without a key that selects it would fail
    // here.
    for (TSI32 i = 0; i < Indicator::ms_iVertexVariants; ++i)
        EXPECT_TRUE(pIndicator->IsVertexCompiled(i)) << "vertex variant " << i;
    for (TSI32 i = 0; i < Indicator::ms_iPixelVariants; ++i)
        EXPECT_TRUE(pIndicator->IsPixelCompiled(i)) << "pixel variant " << i;
}

TEST_F(ShaderIndicatorTest, AFailedMaterialDrawsTheErrorMarkerAndTheDebugViewsTakeOverItsPasses)
{
    eCShaderDefault * pShader = NewMaterial();
    // Its own effect file is absent: its first pass fails.
    ASSERT_GE(pShader->GetPasses(0, nullptr, 0, false, 0), 1);
    EXPECT_NE(eCShaderBase::GetPassList()[0].m_pVersion, pShader->GetIndicatorVersion());
    // ExecutePass takes an index into the static list that the last GetPasses call filled, so
    // GetPasses has to come first. The failure is remembered by the material and changes what its
    // next GetPasses returns.
    EXPECT_FALSE(pShader->ExecutePass(0));
    ASSERT_TRUE(pShader->IsFailed());

    // The error marker: one indicator pass in mode 9, red in c5.
    ASSERT_EQ(pShader->GetPasses(0, nullptr, 0, false, 0), 1);
    // Copied, because the list is shared by all materials and the next GetPasses call fills it
    // anew.
    eSShaderMaterialPass const Marker = eCShaderBase::GetPassList()[0];
    EXPECT_EQ(Marker.m_pVersion, pShader->GetIndicatorVersion());
    EXPECT_EQ(Indicator::GetMode(Marker.m_u32Key), 9u);
    EXPECT_TRUE(pShader->ExecutePass(0));
    EXPECT_EQ(PixelC5(), (std::vector<TSF32>{1, 0, 0, 1}));

    // Another debug view than wireframe shows that view instead.
    m_pAdmin->SetOverwriteIndicator(7);
    ASSERT_EQ(pShader->GetPasses(0, nullptr, 0, false, 0), 1);
    EXPECT_EQ(Indicator::GetMode(eCShaderBase::GetPassList()[0].m_u32Key), 7u);

    // Without error handling the failed material keeps its own passes.
    m_pAdmin->SetOverwriteIndicator(0);
    // With the overwrite mode back at 0 no debug view asks for the indicator, so the error
    // handling switch alone decides whether the failed material is replaced.
    m_pAdmin->EnableErrorHandling(false);
    ASSERT_GE(pShader->GetPasses(0, nullptr, 0, false, 0), 1);
    EXPECT_NE(eCShaderBase::GetPassList()[0].m_pVersion, pShader->GetIndicatorVersion());
    m_pAdmin->EnableErrorHandling(true);

    // A sound material in wireframe view: its own passes, then the
    // indicator's.
    pShader->ClearConstantTables();
    // No pass is executed from here on, so the absent effect file can't mark the material as
    // failed again. At least two passes are expected because the wireframe view adds to the
    // material's own passes, while mode 7 above took their place.
    m_pAdmin->SetOverwriteIndicator(8);
    TSI32 const iPasses = pShader->GetPasses(0, nullptr, 0, false, 0);
    ASSERT_GE(iPasses, 2);
    EXPECT_NE(eCShaderBase::GetPassList()[0].m_pVersion, pShader->GetIndicatorVersion());
    EXPECT_EQ(eCShaderBase::GetPassList()[iPasses - 1].m_pVersion, pShader->GetIndicatorVersion());
    EXPECT_EQ(Indicator::GetMode(eCShaderBase::GetPassList()[iPasses - 1].m_u32Key), 8u);
}

namespace
{
    // A version whose special passes compile the indicator's depth view
    // when told to succeed, and count every attempt.
    class CSpecialPassVersion : public eCShaderVersionBase
    {
    public:
        // The ordinary entry points all refuse, so anything this version compiles or binds can
        // only have come through the special pass.
        eEShaderMaterialVersion GetMaterialVersion() const override { return eEShaderMaterialVersion_2_0; }
        bool                    GetPasses(bTValArray<eSShaderMaterialPass> &, TSI32, eSShaderMaterialIllumination *,
                                          eEShaderMaterialLightmapCombi, bool) override
        {
            return false;
        }
        bool ExecutePass(eSShaderMaterialPass const &) override { return false; }
        bool Compile(bool) override { return false; }
        bool CompilePass(eSShaderMaterialPass const &) override { return false; }
        bool CompileSpecialPass(eEShaderMaterialSpecialPassType   a_enuType,
                                eEShaderMaterialSpecialPassOption a_enuOption, bool a_bForce) override
        {
            // Recorded before the success check, so failed attempts count as well; the test tells
            // a retry from a remembered failure by the length of this list.
            m_arrCompiledSlots.push_back(GetSpecialPassSlot(a_enuType, a_enuOption));
            if (!m_bSucceed)
                return false;
            // The same slot picks the vertex and the pixel shader object to compile into. Both
            // lookups are dereferenced below, so the slot has to be one the version holds; slot
            // 12, as the test shows, has no shader.
            TSI32 const                             iSlot = GetSpecialPassSlot(a_enuType, a_enuOption);
            bTObjArray<eSShaderMaterialDeclaration> arrVertex;
            Indicator::GetVertexMacros(3, arrVertex);
            bTObjArray<eSShaderMaterialDeclaration> arrPixel;
            Indicator::GetPixelMacros(0, arrPixel);
            (void)a_bForce;
            // Vertex variant 3 is the depth view without lightmap, instancing or billboard half,
            // and pixel variant 0 goes with it. The && leaves the pixel shader alone when the
            // vertex shader fails.
            return CompileVariant(*GetSpecialVertexShader(iSlot), arrVertex, false, true, "ts_default_indicator.fx",
                                  "VS_Default", 9, true) &&
                   CompileVariant(*GetSpecialPixelShader(iSlot), arrPixel, false, false, "ts_default_indicator.fx",
                                  "PS_Default", 4, true);
        }

        bool               m_bSucceed = false;
        std::vector<TSI32> m_arrCompiledSlots;
    };
} // namespace

TEST_F(ShaderIndicatorTest, ASpecialPassRunsOnlyInsideOneAndAFailedSlotStaysOffUntilTheNextCreate)
{
    eCShaderDefault *   pShader = NewMaterial();
    CSpecialPassVersion Version;
    Version.Create(pShader);

    // No special pass is running: nothing compiled, nothing bound.
    d3d9::ClearCalls();
    EXPECT_FALSE(Version.ExecuteSpecialPass(false));
    EXPECT_TRUE(Version.m_arrCompiledSlots.empty());
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetVertexShader), 0u);

    ASSERT_TRUE(m_pAdmin->BeginRadiosityPass(4));
    ASSERT_EQ(m_pAdmin->GetSpecialPassType(), eEShaderMaterialSpecialPassType_Radiosity);
    // The first call tries slot 11 and fails, which turns that slot off; the second returns false
    // without asking CompileSpecialPass again. The block is held per slot, so slot 10 stays
    // enabled.
    EXPECT_FALSE(Version.ExecuteSpecialPass(true));
    EXPECT_FALSE(Version.ExecuteSpecialPass(true));
    EXPECT_EQ(Version.m_arrCompiledSlots, (std::vector<TSI32>{11})) << "a failed slot is not compiled again";
    EXPECT_FALSE(Version.IsSpecialPassEnabled(11));
    EXPECT_TRUE(Version.IsSpecialPassEnabled(10));

    // Create enables it again; now it compiles once and then only binds.
    Version.m_bSucceed = true;
    // The recorded slots survive Create because they belong to the test class. The list therefore
    // grows from {11} to {11, 11}: one failed attempt before and one successful one now, with the
    // second execution using what is already compiled.
    Version.Create(pShader);
    EXPECT_TRUE(Version.ExecuteSpecialPass(true));
    EXPECT_TRUE(Version.ExecuteSpecialPass(true));
    EXPECT_EQ(Version.m_arrCompiledSlots, (std::vector<TSI32>{11, 11}));
    EXPECT_TRUE(Version.GetSpecialVertexShader(11)->IsValid());
    EXPECT_TRUE(Version.GetSpecialPixelShader(11)->IsValid());
    EXPECT_TRUE(m_pAdmin->EndRadiosityPass());

    // Destroy lets go of the compiled pairs.
    Version.Destroy();
    // Slot 11 still has its shader object after Destroy, only nothing valid in it. An index beyond
    // the slots gives null.
    EXPECT_FALSE(Version.GetSpecialVertexShader(11)->IsValid());
    EXPECT_EQ(Version.GetSpecialVertexShader(12), nullptr);
}

// Elements whose code the tests choose.
class eCPreviewTestColorSrc : public eCColorSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPreviewTestColorSrc, eCColorSrcBase)

public:
    // The code is handed out even when the result is false, so a refused preview must come from
    // the return value and not from missing code.
    bool GetImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, bool) override
    {
        a_strCode = m_strCode;
        return m_bSucceed;
    }
    bCString m_strCode;
    bool     m_bSucceed = true;
};
TS_IMPLEMENT_PROPERTYOBJECT(eCPreviewTestColorSrc, eCColorSrcBase)

class eCPreviewTestTexCoordSrc : public eCTexCoordSrcBase
{
    TS_DECLARE_PROPERTYOBJECT(eCPreviewTestTexCoordSrc, eCTexCoordSrcBase)

public:
    // An empty string doubles as "no implementation", so a test switches the vertex or the pixel
    // side off by clearing its string.
    bool GetVSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, TSI32, bool) override
    {
        a_strCode = m_strVertex;
        return !m_strVertex.IsEmpty();
    }
    bool GetPSImplementation(bTObjArray<eSShaderMaterialDeclaration> &, bCString & a_strCode, TSI32, bool) override
    {
        a_strCode = m_strPixel;
        return !m_strPixel.IsEmpty();
    }
    bCString m_strVertex;
    bCString m_strPixel;
};
TS_IMPLEMENT_PROPERTYOBJECT(eCPreviewTestTexCoordSrc, eCTexCoordSrcBase)

namespace
{
    // CreateObject gives one reference and AddEllement keeps its own, so the first is returned at
    // once. The returned pointer is borrowed and lasts as long as the shader holds the element.
    template <typename T> T * AddPreviewTestEllement(eCShaderBase & a_Shader)
    {
        T * pEllement = static_cast<T *>(T::CreateObject());
        a_Shader.AddEllement(pEllement);
        pEllement->ReleaseReference();
        return pEllement;
    }
} // namespace

TEST_F(ShaderIndicatorTest, AColourSourcePreviewsItsCodeAndCodeThatDoesNotCompileKeepsNoPreview)
{
    eCShaderDefault *       pShader = NewMaterial();
    eCPreviewTestColorSrc * pColor  = AddPreviewTestEllement<eCPreviewTestColorSrc>(*pShader);
    pColor->m_strCode               = "float4( 0.25f, 0.5f, 0.75f, 1.0f )";
    ASSERT_TRUE(pShader->CreatePreviewShader(pColor, false));
    eCShaderVersionPreview_2_0 * pPreview = pShader->GetPreviewShader(pColor);
    ASSERT_NE(pPreview, nullptr);
    EXPECT_EQ(pPreview->GetEllement(), pColor);
    EXPECT_TRUE(pPreview->GetVertexShader().IsValid());
    EXPECT_TRUE(pPreview->GetPixelShader().IsValid());
    d3d9::ClearCalls();
    EXPECT_TRUE(pShader->ExecutePreviewShader(pColor));
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetVertexShader), 1u);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetPixelShader), 1u);

    // An expression the compiler refuses: the forced remake fails and
    // leaves no preview behind.
    pColor->m_strCode = "float4( .xyz.x, 0.0f )";
    // The second argument forces a remake. Without it the existing preview is kept and the new,
    // broken code isn't looked at, so the call still succeeds; with it the old preview goes even
    // though no new one can be made.
    EXPECT_TRUE(pShader->CreatePreviewShader(pColor, false)) << "kept without force";
    EXPECT_FALSE(pShader->CreatePreviewShader(pColor, true));
    EXPECT_EQ(pShader->GetPreviewShader(pColor), nullptr);
    EXPECT_FALSE(pShader->ExecutePreviewShader(pColor));

    // A source whose code fails, and an element of neither family.
    pColor->m_strCode  = "float4( 1.0f, 1.0f, 1.0f, 1.0f )";
    // The code itself is valid again, so only the false return can cause the refusal. The next two
    // calls pass the material itself, which is neither a colour nor a texture coordinate source,
    // and null.
    pColor->m_bSucceed = false;
    EXPECT_FALSE(pShader->CreatePreviewShader(pColor, true));
    EXPECT_FALSE(pShader->CreatePreviewShader(pShader, true));
    EXPECT_FALSE(pShader->CreatePreviewShader(nullptr, true));
}

TEST_F(ShaderIndicatorTest, ATexCoordSourcePreviewsWithOrWithoutVertexCodeAndGoesWithItsElement)
{
    eCShaderDefault *          pShader = NewMaterial();
    eCPreviewTestTexCoordSrc * pCoords = AddPreviewTestEllement<eCPreviewTestTexCoordSrc>(*pShader);
    // No vertex code: no vertex declaration, still a preview.
    pCoords->m_strPixel = "In.vTex0";
    EXPECT_TRUE(pShader->CreatePreviewShader(pCoords, true));
    // Vertex code moving the coordinates.
    pCoords->m_strVertex = "In.vTexCoord * 2.0f";
    EXPECT_TRUE(pShader->CreatePreviewShader(pCoords, true));
    ASSERT_NE(pShader->GetPreviewShader(pCoords), nullptr);
    // Vertex code that does not compile reaches the vertex shader.
    pCoords->m_strVertex = "g_vUndeclared.xy";
    EXPECT_FALSE(pShader->CreatePreviewShader(pCoords, true));
    // No pixel code: nothing to preview.
    pCoords->m_strVertex.Clear();
    pCoords->m_strPixel.Clear();
    EXPECT_FALSE(pShader->CreatePreviewShader(pCoords, true));

    pCoords->m_strPixel = "In.vTex0";
    // Asserted because the refused remakes above left no preview; without a fresh one the null
    // after RemoveEllement would prove nothing.
    ASSERT_TRUE(pShader->CreatePreviewShader(pCoords, true));
    ASSERT_TRUE(pShader->RemoveEllement(pCoords));
    EXPECT_EQ(pShader->GetPreviewShader(pCoords), nullptr) << "the preview goes with its element";
}

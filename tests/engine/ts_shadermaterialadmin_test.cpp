// The shader-material admin: its brackets, the global registers it fills,
// the version and quality choice, the timed elements and the debug view.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderellement_base.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermacrolist.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/core/ts_configadmin.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    using d3d9::ECall;

    // The admin of the running test: made by the fixture and deleted at its
    // end, so that it leaves the module registry and no later test of the
    // process finds it there.
    eCShaderMaterialAdmin * g_pTestAdmin = nullptr;

    // The admin is built on the first call. In this fixture that call comes from SetUp after
    // CreateDevice, so the constructor runs with a device in place. Later calls in the same test
    // return the same object.
    eCShaderMaterialAdmin & TestAdmin()
    {
        if (!g_pTestAdmin)
            g_pTestAdmin = new eCShaderMaterialAdmin;
        return *g_pTestAdmin;
    }

    // Shared log of the timed elements: every SetTime call appends one "name@seconds" entry, so
    // the order of entries is the order in which the elements were told the time. SetUp empties
    // it, because it outlives a single test.
    std::vector<std::string> g_arrTimes;

    class eCTimedEllement : public eCShaderEllementBase
    {
    public:
        explicit eCTimedEllement(char const * a_pcName) : m_strName(a_pcName) {}
        void SetTime(TSF32 a_fSeconds) override { g_arrTimes.push_back(m_strName + "@" + std::to_string(a_fSeconds)); }
        // Passes straight on to SetIsTimed, which is how an element enters or leaves the admin's
        // timed list.
        void MakeTimed(bool a_bTimed) { SetIsTimed(a_bTimed); }

        std::string m_strName;
    };

    // Reduces the device's call log to the shader constant uploads, in call order, each written as
    // "VS" or "PS", first register, register count. Argument 0 is the start register and argument
    // 2 the number of four-float vectors; argument 1, the data pointer, is left out. One vertex
    // register sent at 12 therefore reads "VS 12 1".
    std::vector<std::string> RegisterUploads()
    {
        std::vector<std::string> arrUploads;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            if (Record.m_enuCall == ECall::SetVertexShaderConstantF ||
                Record.m_enuCall == ECall::SetPixelShaderConstantF)
                arrUploads.push_back(std::string(Record.m_enuCall == ECall::SetVertexShaderConstantF ? "VS " : "PS ") +
                                     std::to_string(Record.m_arrArgs[0]) + " " + std::to_string(Record.m_arrArgs[2]));
        }
        return arrUploads;
    }

    class ShaderMaterialAdminTest : public GfxAdminTest
    {
    protected:
        // The order matters: the device must exist before the admin is made, Destroy followed by
        // Create gives each test a newly created admin, and the call log is cleared last so that
        // calls made during creation are not counted by a test.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            g_arrTimes.clear();
            eCShaderMaterialAdmin & Shader = TestAdmin();
            ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), &Shader);
            Shader.Destroy();
            ASSERT_EQ(Shader.Create(), bEResult_Ok);
            d3d9::ClearCalls();
        }
        // The admin is deleted before the base fixture is torn down, while the surroundings it was
        // created in still exist. Resetting the pointer makes the next TestAdmin call build a new
        // admin instead of returning a deleted one.
        void TearDown() override
        {
            delete g_pTestAdmin;
            g_pTestAdmin = nullptr;
            GfxAdminTest::TearDown();
        }

        // Returns a copy, so a value read here does not follow later changes of the register.
        static bCVector4 Pixel(TSU32 a_u32Register)
        {
            return *TestAdmin().GetPixelRegisters().GetRegister(a_u32Register);
        }
    };
} // namespace

TEST_F(ShaderMaterialAdminTest, MisorderedBracketsAreRefusedAndChangeNothing)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    // One row pairs the call that opens a bracket with the call that must be refused while it is
    // open. The lambdas below capture nothing, which is what lets them convert to these plain
    // function pointers.
    struct SCase
    {
        char const * m_pcName;
        bool (*m_pfnOpen)(eCShaderMaterialAdmin &);
        bool (*m_pfnRefused)(eCShaderMaterialAdmin &);
    };
    auto const  Material   = [](eCShaderMaterialAdmin & A) { return A.BeginMaterial(); };
    auto const  ZPass      = [](eCShaderMaterialAdmin & A) { return A.BeginZPass(true, false); };
    auto const  Rad        = [](eCShaderMaterialAdmin & A) { return A.BeginRadiosityPass(5); };
    SCase const arrCases[] = {
        {"material in material", Material, Material}, {"z pass in material", Material, ZPass},
        {"material in z pass", ZPass, Material},      {"radiosity in z pass", ZPass, Rad},
        {"z pass in radiosity", Rad, ZPass},          {"material in radiosity", Rad, Material},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        ASSERT_TRUE(Case.m_pfnOpen(Admin));
        // The state is recorded between the accepted and the refused call, so the checks below
        // compare against whatever the open bracket set and need no expected values per row.
        bool const  bExecution = Admin.IsInExecution(), bSpecial = Admin.IsInSpecialPass();
        TSI32 const iType = Admin.GetSpecialPassType();
        EXPECT_FALSE(Case.m_pfnRefused(Admin));
        EXPECT_EQ(Admin.IsInExecution(), bExecution);
        EXPECT_EQ(Admin.IsInSpecialPass(), bSpecial);
        EXPECT_EQ(Admin.GetSpecialPassType(), iType);
        // Close whatever is open; the other end is refused.
        if (bExecution)
        {
            // Being in execution means that the material bracket is the open one. The wrong end is
            // tried first: if it closed the bracket after all, the EndMaterial that follows would
            // fail.
            EXPECT_FALSE(Admin.EndZPass());
            EXPECT_TRUE(Admin.EndMaterial());
        }
        else
        {
            EXPECT_FALSE(Admin.EndMaterial());
            EXPECT_TRUE(Admin.EndRadiosityPass()) << "either end closes either special pass";
        }
        EXPECT_EQ(Admin.GetSpecialPassType(), eCShaderMaterialAdmin::ms_iSpecialPassNone);
    }
    // Every row has closed its bracket by now, so an end without a begin must be refused too.
    EXPECT_FALSE(Admin.EndMaterial());
    EXPECT_FALSE(Admin.EndZPass());
}

TEST_F(ShaderMaterialAdminTest, BeginMaterialUploadsBothBlocksInFullThenOnlyWhatChanged)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    ASSERT_TRUE(Admin.BeginMaterial());
    // The first upload covers vertex registers 0 to 30 and pixel registers 0 to 5, each block in a
    // single call.
    EXPECT_EQ(RegisterUploads(), (std::vector<std::string>{"VS 0 31", "PS 0 6"}));
    d3d9::ClearCalls();
    Admin.SetVegationWindData(1.0f, 2.0f, 3.0f, 4.0f);
    Admin.ExecuteShaderConstants(false);
    // The wind data lives in vertex register 12 alone, so one register is sent. There is no "PS"
    // entry because no pixel register was touched since BeginMaterial.
    EXPECT_EQ(RegisterUploads(), (std::vector<std::string>{"VS 12 1"}));
    EXPECT_TRUE(Admin.EndMaterial());
}

TEST_F(ShaderMaterialAdminTest, FogFillsColourAndParametersAndAnEmptyRangeGivesZeros)
{
    eCShaderMaterialAdmin &   Admin = TestAdmin();
    eCGfxShared::eSGfxFogData Fog;
    Fog.m_bEnabled  = true;
    Fog.m_u32Colour = 0x00FF8000;
    Fog.m_fStart    = 100.0f;
    Fog.m_fEnd      = 300.0f;
    Fog.m_fDensity  = 1.0f;
    Admin.SetFogData(&Fog);
    // The range is 300 - 100 = 200, which gives the offset -100 / 200 = -0.5 and the scale 1 / 200
    // = 0.005. Distance times scale plus offset is then 0 at the fog start and 1 at its end.
    EXPECT_FLOAT_EQ(Pixel(4)[0], -0.5f);
    EXPECT_FLOAT_EQ(Pixel(4)[1], 0.005f);
    EXPECT_FLOAT_EQ(Pixel(4)[2], 1.0f);
    EXPECT_EQ(Pixel(4)[3], 0.0f);
    EXPECT_FLOAT_EQ((*Admin.GetVertexRegisters().GetRegister(30))[1], 0.005f) << "vertex register 30 too";
    // The colour is split into bytes and divided by 255: red 0xFF gives 1, green 0x80 gives 128 /
    // 255 and blue 0 gives 0.
    EXPECT_FLOAT_EQ(Pixel(3)[0], 1.0f);
    EXPECT_FLOAT_EQ(Pixel(3)[1], 128.0f / 255.0f);
    EXPECT_EQ(Pixel(3)[2], 0.0f);

    struct SCase
    {
        char const * m_pcName;
        bool         m_bEnabled;
        TSF32        m_fEnd;
        TSF32        m_fDensity;
        bool         m_bColour;
    };
    // Each row spoils one input. With the end at 100 the range is 0 and no scale can be formed;
    // all three rows must leave register 4 at zero. The colour in register 3 survives the first
    // two and is cleared only when fog is off.
    for (SCase const & Case :
         {SCase{"end equals start", true, 100.0f, 1.0f, true}, SCase{"no density", true, 300.0f, 0.0f, true},
          SCase{"fog off", false, 300.0f, 1.0f, false}})
    {
        SCOPED_TRACE(Case.m_pcName);
        // The valid fog is set again before each row so that register 4 holds non-zero values
        // first. Otherwise the zeros of the previous row would satisfy the check even if the call
        // did nothing.
        Admin.SetFogData(&Fog);
        eCGfxShared::eSGfxFogData Other = Fog;
        Other.m_bEnabled                = Case.m_bEnabled;
        Other.m_fEnd                    = Case.m_fEnd;
        Other.m_fDensity                = Case.m_fDensity;
        Admin.SetFogData(&Other);
        for (TSI32 i = 0; i < 4; ++i)
            EXPECT_EQ(Pixel(4)[i], 0.0f);
        EXPECT_EQ(Pixel(3)[0], Case.m_bColour ? 1.0f : 0.0f);
    }
    // A null fog has the same effect on the colour as disabled fog.
    Admin.SetFog(nullptr);
    EXPECT_EQ(Pixel(3)[0], 0.0f);
}

TEST_F(ShaderMaterialAdminTest, ObstacleFadeAndMaskReferenceShareRegisterFiveAndSkipUnchangedValues)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    Admin.SetCamObstacleDistances(bCVector(200.0f, 0.0f, 0.0f));
    Admin.SetMaskRefrerence(0.5f);
    // The x component drives the fade: the scale is 1 / 150 and the offset (50 - x) / 150, so 200
    // gives -1. The mask reference sits in the last component, and neither setter may overwrite
    // the part of the other.
    EXPECT_FLOAT_EQ(Pixel(5)[0], 1.0f / 150.0f);
    EXPECT_FLOAT_EQ(Pixel(5)[1], -1.0f);
    EXPECT_EQ(Pixel(5)[3], 0.5f);
    Admin.ExecuteShaderConstants(false);
    // An upload empties the changed range, and an end of 0 stands for empty. The following checks
    // depend on starting from that state.
    EXPECT_EQ(Admin.GetPixelRegisters().GetChangedTo(), 0u);
    Admin.SetCamObstacleDistances(bCVector(200.0f, 0.0f, 0.0f));
    Admin.SetMaskRefrerence(0.5f);
    EXPECT_EQ(Admin.GetPixelRegisters().GetChangedTo(), 0u) << "the same values mark nothing";
    Admin.SetMaskRefrerence(0.25f);
    // A different mask value marks the range again, starting at register 5 and not at the
    // beginning of the block.
    EXPECT_EQ(Admin.GetPixelRegisters().GetChangedFrom(), 5u);
}

TEST_F(ShaderMaterialAdminTest, VersionsAreParsedAndClampedAndQualityIsKeptWithinItsRange)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    // Versions are handled as small indices, with 1_4 as 1, 2_0 as 2 and 3_0 as 3. Text that names
    // no known version gives -1.
    EXPECT_EQ(eCShaderMaterialAdmin::ParseShaderVersion(bCString("1_4")), 1);
    EXPECT_EQ(eCShaderMaterialAdmin::ParseShaderVersion(bCString("3_0")), 3);
    EXPECT_EQ(eCShaderMaterialAdmin::ParseShaderVersion(bCString("4_0")), -1);
    EXPECT_STREQ(eCShaderMaterialAdmin::GetShaderVersionName(2), "2_0");

    // Reloads are counted relative to this value, since earlier calls may already have caused
    // some.
    TSI32 const iReloads = Admin.GetPoolReloadCount();
    // A version outside the allowed range is replaced, and says so.
    static std::vector<std::string> s_arrTrace;
    s_arrTrace.clear();
    // SetTraceSink returns the sink it replaces, which is put back right after the call under
    // test. The lambda can capture nothing as it becomes a function pointer, hence the static
    // vector. The later clamp of -4 no longer reaches this vector.
    eCShaderMaterialAdmin::eFTraceLine const pfnOld = eCShaderMaterialAdmin::SetTraceSink(
        [](bCString const & a_strLine) { s_arrTrace.push_back(a_strLine.GetText()); });
    Admin.SetCurrentShaderVersion(9);
    eCShaderMaterialAdmin::SetTraceSink(pfnOld);
    EXPECT_EQ(Admin.GetCurrentShaderVersion(), Admin.GetMaxShaderVersion());
    EXPECT_EQ(s_arrTrace,
              (std::vector<std::string>{
                  std::string("eCShaderMaterialAdmin::SetCurrentShaderVersion - Can't set shader version:  "
                              "forced to shader version:") +
                  eCShaderMaterialAdmin::GetShaderVersionName(Admin.GetMaxShaderVersion()) + " ( min:1_1 max:" +
                  eCShaderMaterialAdmin::GetShaderVersionName(Admin.GetMaxShaderVersion()) + " )"}));
    Admin.SetCurrentShaderVersion(-4);
    EXPECT_EQ(Admin.GetCurrentShaderVersion(), eEShaderMaterialVersion_1_1);
    // Both clamped settings changed the current version, and each change reloaded the pool once.
    EXPECT_EQ(Admin.GetPoolReloadCount(), iReloads + 2);
    Admin.SetCurrentShaderVersion(eEShaderMaterialVersion_1_1);
    EXPECT_EQ(Admin.GetPoolReloadCount(), iReloads + 2) << "no change, no reload";

    // Quality runs from 0 to 2 and is clamped at both ends: 7 becomes 2 and -1 becomes 0.
    Admin.SetQuality(7);
    EXPECT_EQ(Admin.GetQuality(), 2);
    EXPECT_EQ(Admin.GetSystemDependencies(), 1024u);
    Admin.SetQuality(-1);
    EXPECT_EQ(Admin.GetQuality(), 0);
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    Admin.SetupShaderMacros(arrDeclarations);
    // The admin contributes exactly one declaration, whose value is the clamped quality written as
    // decimal text.
    ASSERT_EQ(arrDeclarations.GetCount(), 1);
    EXPECT_STREQ(arrDeclarations[0].m_strName.GetText(), "XFX_QUALITY");
    EXPECT_STREQ(arrDeclarations[0].m_strValue.GetText(), "0");
}

TEST_F(ShaderMaterialAdminTest, PostInitializeTakesTheMaximumFromTheDeviceAndMakesTheErrorImage)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    ASSERT_EQ(Admin.PostInitialize(), bEResult_Ok);
    EXPECT_EQ(Admin.GetMaxShaderVersion(), eEShaderMaterialVersion_3_0);
    EXPECT_EQ(Admin.GetCurrentShaderVersion(), eEShaderMaterialVersion_3_0);
    EXPECT_EQ(Admin.GetInstancing(), 1);
    EXPECT_TRUE(Admin.IsErrorHandlingEnabled());
    EXPECT_TRUE(Admin.IsFallbackEnabled());
    ASSERT_NE(Admin.GetErrorImage(), nullptr);
    // PostInitialize also hands the error image to the samplers, so the static getter and the
    // admin must return the same pointer.
    EXPECT_EQ(eSShaderSampler::GetErrorImage(), Admin.GetErrorImage());
}

TEST_F(ShaderMaterialAdminTest, TimedElementsHearTheTimeInRegistrationOrderUntilTheyLeave)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    eCTimedEllement         First("first"), Second("second");
    // The second element is registered first, so the expected order differs from the order of
    // construction. Setting First twice must not add it twice, or the count below would be 3.
    Second.MakeTimed(true);
    First.MakeTimed(true);
    First.MakeTimed(true);
    EXPECT_EQ(Admin.GetTimedShaderEllementCount(), 2);
    Admin.Process();
    ASSERT_EQ(g_arrTimes.size(), 2u);
    // Only the name and the "@" are compared, because the time that follows depends on when
    // Process runs.
    EXPECT_EQ(g_arrTimes[0].substr(0, 7), "second@");
    EXPECT_EQ(g_arrTimes[1].substr(0, 6), "first@");
    Second.MakeTimed(false);
    EXPECT_EQ(Admin.GetTimedShaderEllementCount(), 1);
    // Destroying must take a still timed element off the list, since Process calls through the
    // stored elements and would otherwise reach one that is gone.
    First.Destroy();
    EXPECT_EQ(Admin.GetTimedShaderEllementCount(), 0) << "a destroyed element leaves the list";
}

TEST_F(ShaderMaterialAdminTest, IndicatorWrapsAfterNineAndWireframeToggles)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    // Nine steps lead from 0 to 9, the highest value; the tenth returns to 0.
    for (TSI32 i = 0; i < 9; ++i)
        Admin.ToggleIndicator();
    EXPECT_EQ(Admin.GetOverwriteIndicator(), 9);
    Admin.ToggleIndicator();
    EXPECT_EQ(Admin.GetOverwriteIndicator(), 0);
    Admin.ToggleWireframe();
    EXPECT_EQ(Admin.GetRenderMode(), 2);
    Admin.ToggleWireframe();
    EXPECT_EQ(Admin.GetRenderMode(), 0);
}

TEST_F(ShaderMaterialAdminTest, ALightmapIsBoundAtOnceOnlyInsideTheBracketAndOnlyWhenItChanges)
{
    eCShaderMaterialAdmin & Admin  = TestAdmin();
    eCGfxImageData *        pImage = new eCGfxImageData;
    // Counts the texture binds since the last ClearCalls, which is why the log is cleared again
    // after BeginMaterial: binds made by opening the bracket must not be counted.
    auto const              Binds  = []() { return d3d9::GetCallCount(ECall::SetTexture); };
    ASSERT_EQ(Admin.PostInitialize(), bEResult_Ok); // the error image stands in for a missing one
    d3d9::ClearCalls();

    Admin.SetLightmap(pImage, 1);
    EXPECT_EQ(Binds(), 0u) << "outside the bracket it is only stored";
    ASSERT_TRUE(Admin.BeginMaterial());
    d3d9::ClearCalls();
    Admin.SetLightmap(pImage, 1);
    EXPECT_EQ(Binds(), 0u) << "the same image does nothing";
    Admin.SetLightmap(nullptr, 1);
    EXPECT_GT(Binds(), 0u);
    // Lightmap slot 1 is sampled through sampler 5, and the value 3 is D3DTADDRESS_CLAMP.
    EXPECT_EQ(SamplerState(5, D3DSAMP_ADDRESSU), 3u);
    Admin.SetLightmap(pImage, 2); // no third lightmap
    EXPECT_TRUE(Admin.EndMaterial());
    // Gives back the reference that came with new. Slot 1 was set to null above, so the admin no
    // longer holds the image there.
    pImage->ReleaseReference();
}

TEST_F(ShaderMaterialAdminTest, TheSpecialPassesSetTheirRenderStateRecords)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    auto const              State = [&](D3DRENDERSTATETYPE a_enuState)
    {
        // The start value matches no expected state, so a read that fails to write the variable
        // cannot pass for a 0.
        TSU32 u32Value = 0xDEADBEEF;
        m_pD3D->GetRenderState(a_enuState, &u32Value);
        return static_cast<TSU32>(u32Value);
    };
    ASSERT_TRUE(Admin.BeginZPass(false, false));
    EXPECT_EQ(Admin.GetSpecialPassType(), 0);
    EXPECT_FALSE(Admin.IsZWriteEnabled());
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), 0u);
    // Comparison 4 is D3DCMP_LESSEQUAL, and 8, used for the alpha function below, is
    // D3DCMP_ALWAYS, which lets every pixel through the alpha test.
    EXPECT_EQ(State(D3DRS_ZFUNC), 4u);
    EXPECT_EQ(State(D3DRS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(State(D3DRS_ALPHAFUNC), 8u);
    EXPECT_EQ(State(D3DRS_COLORWRITEENABLE), 0u) << "a pass into a depth target writes no colour";
    EXPECT_TRUE(Admin.EndZPass());

    ASSERT_TRUE(Admin.BeginRadiosityPass(5));
    // The pass type is the argument given to BeginRadiosityPass. The depth comparison that follows
    // also reads 5, but there it is D3DCMP_GREATER, the reverse of the direction used by the z
    // pass.
    EXPECT_EQ(Admin.GetSpecialPassType(), 5);
    EXPECT_EQ(State(D3DRS_ZFUNC), 5u);
    EXPECT_EQ(State(D3DRS_ZWRITEENABLE), 1u);
    EXPECT_NE(State(D3DRS_COLORWRITEENABLE), 0u);
    EXPECT_TRUE(Admin.EndRadiosityPass());
}

TEST_F(ShaderMaterialAdminTest, MaterialsJoinTheLiveListForTheirLifetime)
{
    eCShaderMaterialAdmin & Admin  = TestAdmin();
    TSI32 const             iAlive = Admin.GetShaderCount();
    {
        // The class adds nothing: registration comes from the eCShaderBase constructor and removal
        // from its destructor, which runs at the end of this inner block.
        class eCPlainShader : public eCShaderBase
        {
        };
        eCPlainShader First, Second;
        EXPECT_EQ(Admin.GetShaderCount(), iAlive + 2);
    }
    EXPECT_EQ(Admin.GetShaderCount(), iAlive);
}

TEST_F(ShaderMaterialAdminTest, ASecondRegistrationIsASecondEntryAndTheLastOneGoesFirst)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    class eCPlainShader : public eCShaderBase
    {
    };
    eCPlainShader First, Second;
    // Taken after both shaders exist, so First is at iAlive - 2 and Second at iAlive - 1.
    TSI32 const   iAlive = Admin.GetShaderCount();
    ASSERT_EQ(Admin.GetShaderAt(iAlive - 1), &Second);
    Admin.RegisterShader(&First); // after Second
    Admin.RegisterShader(nullptr);
    // The list now ends in First, Second, First. The null registration added no entry, otherwise
    // the count would be iAlive + 2.
    ASSERT_EQ(Admin.GetShaderCount(), iAlive + 1);
    EXPECT_EQ(Admin.GetShaderAt(iAlive), &First);
    // The later entry of First goes: Second stays behind the earlier one.
    Admin.UnRegisterShader(&First);
    ASSERT_EQ(Admin.GetShaderCount(), iAlive);
    // Removal searches from the back. Had the earlier entry gone instead, the list would end in
    // Second, First and both checks would fail.
    EXPECT_EQ(Admin.GetShaderAt(iAlive - 2), &First);
    EXPECT_EQ(Admin.GetShaderAt(iAlive - 1), &Second);
    // The constructor registers Unknown, so the first removal below finds an entry and the second
    // finds none.
    eCPlainShader Unknown;
    Admin.UnRegisterShader(&Unknown); // its own entry goes
    Admin.UnRegisterShader(&Unknown); // no more: nothing changes
    EXPECT_EQ(Admin.GetShaderCount(), iAlive);
    Admin.RegisterShader(&Unknown); // its destructor removes it again
}

namespace
{
    // A point through four transposed registers from a_u32First of a block:
    // component k is the point dotted with register k.
    bCVector4 Through(eCShaderConstantRegisters const & a_Block, TSU32 a_u32First, bCVector4 const & a_vecPoint)
    {
        bCVector4 vecOut(0.0f);
        for (TSI32 k = 0; k < 4; ++k)
        {
            // Register k holds column k of the matrix, so its component r is the element in row r.
            // A translation, kept in row 3, ends up in the last component and only acts on a point
            // whose w is 1.
            bCVector4 const & vecColumn = *a_Block.GetRegister(a_u32First + static_cast<TSU32>(k));
            for (TSI32 r = 0; r < 4; ++r)
                vecOut[k] += a_vecPoint[r] * vecColumn[r];
        }
        return vecOut;
    }

    // A pure scale leaves w at 1, so the transformed points can be compared directly without a
    // perspective divide.
    bCMatrix Diagonal(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matOut = bCMatrix::GetIdentity();
        matOut(0, 0)    = a_fX;
        matOut(1, 1)    = a_fY;
        matOut(2, 2)    = a_fZ;
        return matOut;
    }

    // Acts as the scene's current camera for the admin. The 80 feeds the obstacle fade, the 500
    // the last component of the camera position registers, and returning true reports that a
    // camera exists.
    bool CurrentCameraAt80To500(bCVector & a_vecFocalRange, TSF32 & a_fFarClip)
    {
        a_vecFocalRange = bCVector(80.0f, 0.0f, 0.0f);
        a_fFarClip      = 500.0f;
        return true;
    }
} // namespace

TEST_F(ShaderMaterialAdminTest, TheCameraFillsItsRegistersAndAPointGoesThroughViewThenProjection)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    // The view moves by (1, 2, 3); the projection scales by (2, 4, 0.5),
    // its depth-biased form by (2, 4, 0.25).
    bCMatrix matView = bCMatrix::GetIdentity();
    matView(3, 0)    = 1.0f;
    matView(3, 1)    = 2.0f;
    matView(3, 2)    = 3.0f;
    eCGfxCamera Camera;
    ASSERT_EQ(Camera.Create(), bEResult_Ok);
    ASSERT_EQ(Camera.SetProjectionMatrix(Diagonal(2.0f, 4.0f, 0.5f)), bEResult_Ok);
    ASSERT_EQ(Camera.SetDepthBiasProjectionMatrix(Diagonal(2.0f, 4.0f, 0.25f)), bEResult_Ok);
    ASSERT_EQ(Camera.SetViewMatrix(matView), bEResult_Ok);
    // The viewport size enters pixel register 1 as a half-pixel offset, so it has to be set before
    // the camera is executed.
    G::eSGfxViewport Viewport = {bCRect(0, 0, 640, 480), 0.0f, 1.0f};
    ASSERT_EQ(eCGfxMixerAdmin::GetInstance()->SetViewport(Viewport), bEResult_Ok);

    eCShaderMaterialAdmin::eFCurrentCameraQuery const pfnScene =
        eCShaderMaterialAdmin::SetCurrentCameraQuery(&CurrentCameraAt80To500);
    // Executing the device camera reaches the admin.
    ASSERT_EQ(Camera.Execute(), bEResult_Ok);

    // A reference, not a copy: the checks after each later call see the registers as that call
    // left them.
    eCShaderConstantRegisters const & Vertex = Admin.GetVertexRegisters();
    bCVector4 const                   vecPoint(1.0f, 1.0f, 1.0f, 1.0f);
    // The view moves (1, 1, 1) to (2, 3, 4) and the projection scales that to (4, 12, 2). In the
    // opposite order the result would be (3, 6, 3.5), so this also proves the order.
    EXPECT_EQ(Through(Vertex, 0, vecPoint), bCVector4(4.0f, 12.0f, 2.0f, 1.0f)) << "view, then projection";
    EXPECT_EQ(Through(Vertex, 4, bCVector4(4.0f, 12.0f, 2.0f, 1.0f)), bCVector4(2.0f, 3.0f, 4.0f, 1.0f))
        << "the inverse projection undoes the projection only";
    // The view only translates, so its inverse rotation is the identity. A translation that
    // slipped in would show as a non-zero w.
    for (TSU32 k = 0; k < 3; ++k)
    {
        bCVector4 vecExpected(0.0f);
        vecExpected[static_cast<TSI32>(k)] = 1.0f;
        EXPECT_EQ(*Vertex.GetRegister(8 + k), vecExpected) << "inverse view, rotation part, w untouched";
    }
    // The camera position is the translation of the inverse view, hence the negated (1, 2, 3),
    // with the far clip distance in w.
    bCVector4 const vecCamera(-1.0f, -2.0f, -3.0f, 500.0f);
    EXPECT_EQ(*Vertex.GetRegister(11), vecCamera);
    EXPECT_EQ(Pixel(0), vecCamera);
    // Scale 0.5 and -0.5 with offset 0.5 map clip space to texture coordinates with y flipped. The
    // added 0.5 / 640 and 0.5 / 480 are half a pixel of the viewport.
    EXPECT_EQ(Pixel(1), bCVector4(0.5f, -0.5f, 0.5f + 0.5f / 640.0f, 0.5f + 0.5f / 480.0f));
    EXPECT_FLOAT_EQ(Pixel(5)[0], 1.0f / 150.0f);
    // The focal range of 80 gives (50 - 80) / 150 = -0.2.
    EXPECT_FLOAT_EQ(Pixel(5)[1], -30.0f / 150.0f);

    // Depth bias swaps in the biased chain and back.
    Admin.EnableDepthBias(true);
    // Only depth differs: the view-space z of 4 is scaled by 0.25 to 1 instead of by 0.5 to 2.
    EXPECT_EQ(Through(Vertex, 0, vecPoint), bCVector4(4.0f, 12.0f, 1.0f, 1.0f));
    Admin.EnableDepthBias(false);
    EXPECT_EQ(Through(Vertex, 0, vecPoint), bCVector4(4.0f, 12.0f, 2.0f, 1.0f));

    // Without a current camera the far depth is 0 and the fade stays.
    eCShaderMaterialAdmin::SetCurrentCameraQuery(nullptr);
    Admin.SetCamera(&Camera);
    EXPECT_EQ(Pixel(0), bCVector4(-1.0f, -2.0f, -3.0f, 0.0f));
    EXPECT_FLOAT_EQ(Pixel(5)[1], -30.0f / 150.0f);
    // The earlier query is put back because it is static and would otherwise carry over into later
    // tests.
    eCShaderMaterialAdmin::SetCurrentCameraQuery(pfnScene);
    Admin.SetCamera(nullptr); // nothing to read: no change, no crash
    EXPECT_EQ(Pixel(0), bCVector4(-1.0f, -2.0f, -3.0f, 0.0f));
}

TEST_F(ShaderMaterialAdminTest, TheInstancingStreamHoldsTheIndicesOnceAndIsShared)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    eCGfxVertexData *       pData = Admin.GetHardwareInstancingVertexData();
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(Admin.GetHardwareInstancingVertexData(), pData) << "built once";
    G::eSGfxVertexBufDesc Desc;
    ASSERT_EQ(pData->GetBufferDescription(Desc), bEResult_Ok);
    // 256 indices of one four-byte float each make 1024 bytes.
    EXPECT_EQ(Desc.m_u32Size, 1024u);
    TSU8 * pBytes = nullptr;
    // Offset 0 and size 0 ask for the whole buffer, and 0x10 is D3DLOCK_READONLY.
    ASSERT_EQ(pData->LockBuffer(0, 0, 0x10, &pBytes), bEResult_Ok);
    ASSERT_NE(pBytes, nullptr);
    for (TSU32 i = 0; i < 256; ++i)
    {
        // Starting at -1, which is no valid index, keeps vertex 0 from passing by accident. The
        // copy avoids reading floats through a byte pointer.
        TSF32 fValue = -1.0f;
        std::memcpy(&fValue, pBytes + i * 4, 4);
        ASSERT_EQ(fValue, static_cast<TSF32>(i)) << "vertex " << i;
    }
    pData->UnlockBuffer();
    // Shut-down lets it go; the next request builds a new one.
    EXPECT_EQ(Admin.Shutdown(), bEResult_Ok);
    // Only checked for not being null: the new object may well get the address of the old one, so
    // comparing it with pData would prove nothing.
    EXPECT_NE(Admin.GetHardwareInstancingVertexData(), nullptr);
}

TEST_F(ShaderMaterialAdminTest, ShadowMapFormatsAreTheLastSupportedCandidateOfEachKind)
{
    // One override of what the test device answers when asked whether a format is supported for a
    // resource type. Combinations without an override keep the device's own answer.
    struct SAnswer
    {
        TSU32           m_u32Format;
        D3DRESOURCETYPE m_enuType;
        bool            m_bSupported;
    };
    // Four-character codes stored low byte first: the bytes 44 46 31 36 spell DF16, and 44 46 32
    // 34 spell DF24.
    TSU32 const u32DF16 = 0x36314644, u32DF24 = 0x34324644;
    // The last three members are the expected format indices, where 9 means that no candidate was
    // supported. In the third row only texture answers are withdrawn, so the directional format
    // falls back to 1 and the variance format to 9, while the cube map choice for point lights
    // stays at 4.
    struct SCase
    {
        char const *         m_pcWhat;
        std::vector<SAnswer> m_arrAnswers;
        TSI32                m_iDirectional;
        TSI32                m_iPoint;
        TSI32                m_iVariance;
    };
    // Device formats: 114 R32F, 111 R16F, 80 D16, 77 D24X8, 115 G32R32F.
    std::vector<SCase> const arrCases = {
        {"the stand-in's own answers: the 24-bit depth format is the last it knows", {}, 4, 4, 8},
        {"the vendor depth formats come last and win where supported",
         {{u32DF24, D3DRTYPE_TEXTURE, true}, {u32DF16, D3DRTYPE_CUBETEXTURE, true}},
         6,
         5,
         8},
        {"without depth textures the 16-bit float, which follows the 32-bit one, wins",
         {{80, D3DRTYPE_TEXTURE, false}, {77, D3DRTYPE_TEXTURE, false}, {115, D3DRTYPE_TEXTURE, false}},
         1,
         4,
         9},
        {"nothing supported",
         {{114, D3DRTYPE_TEXTURE, false},
          {114, D3DRTYPE_CUBETEXTURE, false},
          {111, D3DRTYPE_TEXTURE, false},
          {111, D3DRTYPE_CUBETEXTURE, false},
          {80, D3DRTYPE_TEXTURE, false},
          {80, D3DRTYPE_CUBETEXTURE, false},
          {77, D3DRTYPE_TEXTURE, false},
          {77, D3DRTYPE_CUBETEXTURE, false},
          {115, D3DRTYPE_TEXTURE, false}},
         9,
         9,
         9},
    };
    eCShaderMaterialAdmin & Admin = TestAdmin();
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Overrides stay in force until cleared, so each row starts from the device's own answers,
        // and the last clear after the loop protects later tests.
        d3d9::ClearFormatAnswers();
        for (SAnswer const & Answer : Case.m_arrAnswers)
            d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(Answer.m_u32Format), Answer.m_enuType, Answer.m_bSupported);
        ASSERT_EQ(Admin.PostInitialize(), bEResult_Ok);
        EXPECT_EQ(Admin.GetDirectionalLightShadowMapFormat(), Case.m_iDirectional);
        EXPECT_EQ(Admin.GetPointLightShadowMapFormat(), Case.m_iPoint);
        EXPECT_EQ(Admin.GetVarianceShadowMapFormat(), Case.m_iVariance);
    }
    d3d9::ClearFormatAnswers();
}

namespace
{
    // Kept at namespace scope because the release hook is a plain function pointer and has no
    // place for state.
    TSI32 g_iShadowMapReleases = 0;

    void CountShadowMapRelease()
    {
        ++g_iShadowMapReleases;
    }
} // namespace

TEST_F(ShaderMaterialAdminTest, DeviceLossLetsTheRenderTargetsAndTheShadowMapsGoAndKeepsTheLightmaps)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    eCGfxImageData *        arrImages[4];
    for (eCGfxImageData *& pImage : arrImages)
        pImage = new eCGfxImageData;
    Admin.SetRefractmap(arrImages[0]);
    Admin.SetDepthmap(arrImages[1]);
    Admin.SetShadowMask(arrImages[2]);
    Admin.SetLightmap(arrImages[3], 0);
    // One reference belongs to the test through new, the other was taken by the admin's setter.
    for (eCGfxImageData * pImage : arrImages)
        ASSERT_EQ(pImage->GetReferenceCount(), 2u);

    g_iShadowMapReleases = 0;
    eCShaderMaterialAdmin::eFShadowMapBufferRelease const pfnOld =
        eCShaderMaterialAdmin::SetShadowMapBufferRelease(&CountShadowMapRelease);
    EXPECT_EQ(Admin.ResetResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(Admin.GetRefractmap(), nullptr);
    EXPECT_EQ(Admin.GetDepthmap(), nullptr);
    EXPECT_EQ(Admin.GetShadowMask(), nullptr);
    for (TSI32 i = 0; i < 3; ++i)
        EXPECT_EQ(arrImages[i]->GetReferenceCount(), 1u) << "image " << i << " released by the admin";
    EXPECT_EQ(arrImages[3]->GetReferenceCount(), 2u) << "the lightmap stays bound";
    EXPECT_EQ(g_iShadowMapReleases, 1);
    EXPECT_EQ(Admin.RestoreResources(TSTrue), bEResult_Ok);

    // Without the lighting's hook a loss still succeeds.
    eCShaderMaterialAdmin::SetShadowMapBufferRelease(nullptr);
    EXPECT_EQ(Admin.ResetResources(TSFalse), bEResult_Ok);
    // The count is unchanged, so the hook that was removed is not called again.
    EXPECT_EQ(g_iShadowMapReleases, 1);
    eCShaderMaterialAdmin::SetShadowMapBufferRelease(pfnOld);
    // Unbinding makes the admin drop its reference to the lightmap. The other three were given up
    // in ResetResources, so the loop below releases the last known reference of each image.
    Admin.SetLightmap(nullptr, 0);
    for (eCGfxImageData * pImage : arrImages)
        pImage->ReleaseReference();
}

TEST_F(ShaderMaterialAdminTest, AMaterialsMacroListCarriesTheAdminsQualityInItsSortedPlace)
{
    eCShaderMaterialAdmin & Admin = TestAdmin();
    Admin.SetQuality(1);
    class eCPlainShader : public eCShaderBase
    {
    };
    eCPlainShader                           Shader;
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    // The names are added in reverse alphabetical order, so the sorted result cannot come from the
    // order of insertion, and XFX_QUALITY has to land between them.
    for (char const * pcName : {"XFX_ZFIRST", "XFX_A"})
    {
        eSShaderMaterialDeclaration & Declaration = arrDeclarations.AddNew();
        Declaration.m_strName                     = bCString(pcName);
        Declaration.m_strValue                    = bCString("true");
    }
    eCShaderMacroList List;
    Shader.SetupShaderMacros(List, arrDeclarations, false);
    ASSERT_EQ(List.GetCount(), 3);
    EXPECT_STREQ(List.GetMacros()[0].m_pcName, "XFX_A");
    EXPECT_STREQ(List.GetMacros()[1].m_pcName, "XFX_QUALITY");
    EXPECT_STREQ(List.GetMacros()[1].m_pcDefinition, "1");
    EXPECT_STREQ(List.GetMacros()[2].m_pcName, "XFX_ZFIRST");
    // The entry behind the last macro has a null name. It is not part of the count and ends the
    // array, the form in which Direct3D's shader compiler functions expect macros.
    EXPECT_EQ(List.GetMacros()[3].m_pcName, nullptr);
}

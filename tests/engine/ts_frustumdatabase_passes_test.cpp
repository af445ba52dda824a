#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_frustumelementitem.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "ts_frustumdatabasetesting.h"

namespace
{
    typedef std::vector<std::string> CCalls;

    class eCPassGeometry : public eCGeometryEntity
    {
    };

    class eCPassShadowMap : public eCShadowMapBase
    {
    };

    // The database's passes on a device of the stand-in. The calls of the
    // render contexts, the render modules and a recording engine module go
    // to one list, with the device's clears, render-target switches and
    // scene brackets merged in where they happened.
    class FrustumDatabasePassTest : public GfxAdminTest
    {
    protected:
        // The device is created before both logs are cleared, so its own start-up calls do not
        // appear in a test. The fixture pointer is set before the hook that reads it.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            g_RecordedCalls().clear();
            // An empty device log matches m_u32Logged, which starts at 0.
            d3d9::ClearCalls();
            ms_pTest = this;
            g_SetRecordHook(&FlushDevice);
            // The name is the prefix by which Calls keeps this module's hooks and drops those of
            // others.
            m_pModule = new eCRecordingComponent("mod", eCModuleAdmin::GetInstance(), 30, 0xF7DB);
            // The two handles are kept to recognise the back buffer in logged target switches.
            Mixer().GetRenderTarget(m_pBackBuffer, m_pBackDepth);
        }

        // The hook goes first, so that nothing recorded during the clean-up reaches a fixture
        // being taken apart. The images are null in tests that made none, and the database is
        // destroyed while the base fixture is still up.
        void TearDown() override
        {
            g_SetRecordHook(nullptr);
            ms_pTest = nullptr;
            m_pModule->ReleaseReference();
            for (eCRecordingRenderContext * pContext : m_arrContexts)
                delete pContext;
            if (m_pDepthImage)
                m_pDepthImage->ReleaseReference();
            if (m_pRefractImage)
                m_pRefractImage->ReleaseReference();
            m_Database.Destroy();
            GfxAdminTest::TearDown();
        }

        // The fixture owns the context and deletes it in TearDown; the pointer stays valid as the
        // vector grows, since only pointers are moved.
        eCRecordingRenderContext * Context(char const * a_pcName)
        {
            m_arrContexts.push_back(new eCRecordingRenderContext(a_pcName));
            return m_arrContexts.back();
        }

        // Fills every list: two Z-pass ops (far first), two solid ops (the
        // second material first), a debug op, a last solid op, a refracted
        // op, two alpha ops (near first) and a last alpha op.
        void FillLists()
        {
            // The first argument of MakeOp is the distance and the third the material. Each list
            // is filled against its expected order, so a pass that did not sort would fail.
            m_Database.GetRenderElementsZPass().Add(Context("z far")->MakeOp(500));
            m_Database.GetRenderElementsZPass().Add(Context("z near")->MakeOp(100));
            // Material 2 is nearer (100) than material 1 (300) but must come second: material
            // ranks above distance in the solid list.
            m_Database.GetRenderElementsSolid().Add(Context("solid 2")->MakeOp(100, 0, 2));
            eCRecordingRenderContext * pDrawing = Context("solid 1");
            // This is the only context that reports a draw, which makes the draw counts of the
            // statistics easy to trace.
            pDrawing->m_iDraws                  = 1;
            m_Database.GetRenderElementsSolid().Add(pDrawing->MakeOp(300, 0, 1));
            m_Database.GetDebugOutputObjects().Add(Context("debug")->MakeOp(0));
            m_Database.GetLastRenderedSolidObjects().Add(Context("sky")->MakeOp(0));
            m_Database.GetRenderElementsRefracted().Add(Context("water")->MakeOp(0));
            m_Database.GetRenderElementsAlpha().Add(Context("glass near")->MakeOp(100));
            m_Database.GetRenderElementsAlpha().Add(Context("glass far")->MakeOp(900));
            m_Database.GetLastRenderedAlphaObjects().Add(Context("rain")->MakeOp(0));
        }

        // The recorded calls with the device calls merged in; the engine
        // modules other tests of the process left registered are left out.
        CCalls Calls()
        {
            // Device calls made after the last recorded one, such as a closing EndScene, are still
            // only in the device's log and are fetched here.
            FlushDevice();
            CCalls arrCalls;
            // Entries with ":On" are module hooks; of these only the ones starting with "mod:" are
            // kept, and entries without it pass unchanged.
            for (std::string const & strCall : g_RecordedCalls())
                if (strCall.find(":On") == std::string::npos || strCall.rfind("mod:", 0) == 0)
                    arrCalls.push_back(strCall);
            return arrCalls;
        }

        // Appends the device calls logged since the last run. Called through the hook ahead of a
        // recorded call, it puts them in front of that call, which gives the merged order.
        // m_u32Logged remembers the place, so no call is copied twice.
        static void FlushDevice()
        {
            if (!ms_pTest)
                return;
            FrustumDatabasePassTest & Test = *ms_pTest;
            // The mark advances in the loop header, so calls skipped by the continue below count
            // as read too.
            for (; Test.m_u32Logged < d3d9::GetCallLogSize(); ++Test.m_u32Logged)
            {
                d3d9::SCallRecord const Call = d3d9::GetCallLogEntry(Test.m_u32Logged);
                char                    acText[64];
                switch (Call.m_enuCall)
                {
                case d3d9::ECall::Clear:
                    // The flags and the colour, both in hex. In the flags 1 is colour, 2 depth and
                    // 4 stencil, so 7 clears all three.
                    std::snprintf(acText, sizeof(acText), "Clear %X %08X", static_cast<unsigned>(Call.m_arrArgs[0]),
                                  static_cast<unsigned>(Call.m_arrArgs[1]));
                    break;
                case d3d9::ECall::SetRenderTarget:
                    std::snprintf(acText, sizeof(acText), "SetRenderTarget %u %s",
                                  static_cast<unsigned>(Call.m_arrArgs[0]), Test.SurfaceName(Call.m_arrArgs[1]));
                    break;
                case d3d9::ECall::BeginScene:
                    std::snprintf(acText, sizeof(acText), "BeginScene");
                    break;
                case d3d9::ECall::EndScene:
                    std::snprintf(acText, sizeof(acText), "EndScene");
                    break;
                default:
                    // Skips the append below; the text buffer has not been filled for such a call.
                    continue;
                }
                g_RecordedCalls().push_back(acText);
            }
        }

        char const * SurfaceName(std::uintptr_t a_Surface) const
        {
            // The null check keeps an unset depth surface from matching a target switch to null in
            // tests without a depth image.
            if (m_pDepthSurface && a_Surface == reinterpret_cast<std::uintptr_t>(m_pDepthSurface))
                return "depth";
            if (a_Surface == reinterpret_cast<std::uintptr_t>(m_pBackBuffer))
                return "back buffer";
            return "other";
        }

        // A render-target image of the device.
        eCGfxImageData * MakeTarget()
        {
            // The caller gets the reference and must release it; the fixture does so for the
            // images stored in its members.
            eCGfxImageData *             pImage = new eCGfxImageData;
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width     = 64;
            Desc.m_u32Height    = 64;
            Desc.m_u32MipLevels = 1;
            Desc.m_u32Usage     = D3DUSAGE_RENDERTARGET;
            Desc.m_enuFormat    = eCGfxShared::eEColorFormat_A8R8G8B8;
            // Direct3D 9 allows render targets in the default pool only.
            Desc.m_enuPool      = eCGfxShared::eEPoolType_Default;
            // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_EQ(pImage->Create(Desc), bEResult_Ok);
            return pImage;
        }

        static inline FrustumDatabasePassTest * ms_pTest = nullptr;

        eCFrustumDatabase                       m_Database;
        eCRecordingComponent *                  m_pModule = nullptr;
        std::vector<eCRecordingRenderContext *> m_arrContexts;
        eCGfxImageData *                        m_pDepthImage   = nullptr;
        eCGfxImageData *                        m_pRefractImage = nullptr;
        void *                                  m_pDepthSurface = nullptr;
        void *                                  m_pBackBuffer   = nullptr;
        void *                                  m_pBackDepth    = nullptr;
        TSU32                                   m_u32Logged     = 0;
    };
} // namespace

TEST_F(FrustumDatabasePassTest, ExecuteDrawsTheListsInPassOrderWithTheirClearsAndTargets)
{
    eCRecordingRenderModules Modules;
    m_pDepthImage   = MakeTarget();
    m_pRefractImage = MakeTarget();
    // The surface handle is what the device logs, and SurfaceName needs it to print "depth".
    ASSERT_EQ(m_pDepthImage->GetRenderTargetHandle(eCGfxShared::eECubeMapFace_None, m_pDepthSurface), bEResult_Ok);
    ASSERT_NE(m_pDepthSurface, nullptr);
    Modules.m_pDepthImage   = m_pDepthImage;
    Modules.m_pRefractImage = m_pRefractImage;
    eSRenderTargetDesc Desc;
    Desc.m_pDepthImage      = m_pDepthImage;
    Desc.m_pRefractionImage = m_pRefractImage;
    FillLists();
    ASSERT_EQ(Admin().GetAccessToGauge().SetModus(G::eEGaugeModus_Device), bEResult_Ok);
    eSFrustumDatabaseStatistics Statistics;
    // The pointer is static and leads to a local variable, so it is reset straight after the run
    // and does not outlive the test.
    eCFrustumDatabase::SetStatistics(&Statistics);

    m_Database.Execute(&Desc);
    eCFrustumDatabase::SetStatistics(nullptr);
    // Material scope is closed around the debug output and reopened after it. For the refraction
    // copy both scene and material are closed and then begun again, so the alpha part runs in a
    // scene of its own that can read the copied image.
    CCalls const arrExpected = {
        // The frame's clear keeps depth for the depth image: colour only.
        "Clear 1 FF000000", "SetDepthmap none",
        // Z pass into the depth image, near to far.
        "SetRenderTarget 0 depth", "Clear 7 FFFFFFFF", "BeginScene", "BeginZPass none 1 1", "z near:RenderZPass",
        "z far:RenderZPass", "EndZPass", "EndScene", "SetRenderTarget 0 back buffer",
        // Shadow mask.
        "SetDepthmap depth", "UpdateShadowMask",
        // Solid: sorted by material, debug output outside material scope,
        // decals, billboards, last solid.
        "BeginScene", "BeginMaterial", "mod:OnBeginRenderSolid", "solid 1:Render", "solid 2:Render", "EndMaterial",
        "debug:Render", "BeginMaterial", "mod:OnEndRenderSolid", "RenderDecals", "RenderBillboards", "sky:Render",
        // Refraction copy.
        "EndScene", "EndMaterial", "SetRefractmap refraction", "BeginScene", "BeginMaterial",
        // Refracted, alpha far to near, last alpha.
        "mod:OnBeginRenderAlpha", "water:RenderRefracted", "glass far:RenderAlpha", "glass near:RenderAlpha",
        "mod:OnEndRenderAlpha", "rain:RenderAlpha", "EndScene", "EndMaterial", "SetRefractmap none"};
    // Whole lists are compared, so an extra, missing or misplaced call fails.
    EXPECT_EQ(Calls(), arrExpected);

    // Solid counts "solid 1", "solid 2" and "sky", but not the debug op. Alpha counts both "glass"
    // ops and "rain"; "water" is counted as refracted.
    EXPECT_EQ(Statistics.m_u32ZPassOps, 2u);
    EXPECT_EQ(Statistics.m_u32SolidOps, 3u); // the last solid op counts
    EXPECT_EQ(Statistics.m_u32AlphaOps, 3u); // the last alpha op counts
    EXPECT_EQ(Statistics.m_u32RefractedOps, 1u);
    // The one draw comes from "solid 1" and appears again in the total for the whole execution.
    EXPECT_EQ(Statistics.m_u32SolidDraws, 1u);
    EXPECT_EQ(Statistics.m_u32ZPassDraws, 0u);
    EXPECT_EQ(Statistics.m_u32AlphaRefractedDraws, 0u);
    EXPECT_EQ(Statistics.m_u32ExecutionDraws, 1u);
}

TEST_F(FrustumDatabasePassTest, AbsentModulesAndSwitchedOffStepsAreLeftOut)
{
    // No shader, illumination, decal or billboard module; no images; no Z
    // pass; module hooks suppressed.
    FillLists();
    // The Z-pass list stays filled, so its ops are missing from the result only because of this
    // switch.
    m_Database.GetCaps().EnableZPass               = false;
    // The module "mod" is still registered; the switch alone keeps its four hooks out of the list.
    m_Database.GetCaps().SuppressModuleRenderCalls = true;
    m_Database.Execute(nullptr);
    // Without a depth image the opening clear takes depth and stencil too, 7 in place of 1, and
    // without a refraction copy one scene spans the solid and the alpha lists.
    CCalls const arrExpected = {"Clear 7 FF000000",
                                "BeginScene",
                                "solid 1:Render",
                                "solid 2:Render",
                                "debug:Render",
                                "sky:Render",
                                "water:RenderRefracted",
                                "glass far:RenderAlpha",
                                "glass near:RenderAlpha",
                                "rain:RenderAlpha",
                                "EndScene"};
    EXPECT_EQ(Calls(), arrExpected);
}

TEST_F(FrustumDatabasePassTest, BoundingBoxesAreDrawnPerExtractedEntityInTheirMode)
{
    std::vector<eCPassGeometry *> arrEntities;
    for (TSF32 fX : {0.0f, 100.0f})
    {
        eCPassGeometry * const pEntity = new eCPassGeometry;
        pEntity->Create();
        pEntity->SetWorldTreeBoundary(bCBox(bCVector(fX, 0, 0), bCVector(fX + 10, 10, 10)));
        // The database is handed only the item, so it must lead back to its entity.
        ASSERT_EQ(pEntity->GetFrustumElementItem().GetEntity(), pEntity);
        // The list takes a pointer into the entity, so the entity must stay alive while the item
        // is listed.
        m_Database.GetExtractedItems().Add(&pEntity->GetFrustumElementItem());
        arrEntities.push_back(pEntity);
    }
    // The depth state before any drawing, to compare with after each mode.
    G::eEMasterWrite   enuWrite = G::eEMasterWrite_None;
    G::eEMasterCmpFunc enuTest  = G::eEMasterCmpFunc_None;
    Mixer().GetMasterDepthWrite(enuWrite);
    Mixer().GetMasterDepthTesting(enuTest);
    for (TSU32 u32Mode : {0u, 1u, 2u})
    {
        m_Database.GetCaps().BoundingBoxMode = u32Mode;
        // The counter keeps running across modes, so the difference isolates one execution.
        TSU64 const u64Before                = d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP);
        m_Database.Execute(nullptr);
        // Twelve edges per box, one line list each.
        EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP) - u64Before, u32Mode ? 2u : 0u) << u32Mode;
        G::eEMasterWrite   enuWriteAfter = G::eEMasterWrite_None;
        G::eEMasterCmpFunc enuTestAfter  = G::eEMasterCmpFunc_None;
        Mixer().GetMasterDepthWrite(enuWriteAfter);
        Mixer().GetMasterDepthTesting(enuTestAfter);
        // Whatever depth state a mode draws its boxes with, the state from before must be back
        // afterwards.
        EXPECT_EQ(enuWriteAfter, enuWrite);
        EXPECT_EQ(enuTestAfter, enuTest);
    }
    TSU32 u32Lists = 0;
    // Walks the log of the whole test: two boxes in each of two modes give 4 lists. Argument 1 is
    // the number of primitives, here the 12 lines of a box.
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
    {
        if (d3d9::GetCallLogEntry(i).m_enuCall != d3d9::ECall::DrawPrimitiveUP)
            continue;
        ++u32Lists;
        EXPECT_EQ(d3d9::GetCallLogEntry(i).m_arrArgs[1], 12u);
    }
    EXPECT_EQ(u32Lists, 4u);
    // Emptied before the release below, since the items lie inside the entities.
    m_Database.ClearExtractedItems();
    for (eCPassGeometry * pEntity : arrEntities)
        pEntity->ReleaseReference();
}

TEST_F(FrustumDatabasePassTest, ShadowMapsAndRadiosityPassesDrawTheirListsInTheirBrackets)
{
    eCRecordingRenderModules Modules;
    eCPassShadowMap          ShadowMap;
    Modules.m_pDepthMap = &ShadowMap;
    // All lists are filled, though a shadow map draws only the Z-pass one, again near before far.
    FillLists();
    eSFrustumDatabaseStatistics Statistics;
    eCFrustumDatabase::SetStatistics(&Statistics);
    m_Database.ExecuteShadowMap(&ShadowMap);
    eCFrustumDatabase::SetStatistics(nullptr);
    EXPECT_EQ(Calls(), (CCalls{"BeginScene", "BeginZPass shadowmap 1 0", "z near:RenderZPass", "z far:RenderZPass",
                               "EndZPass", "EndScene"}));
    EXPECT_EQ(Statistics.m_u32ShadowRenderOps, 2u);

    struct SCase
    {
        TSI32        m_iPass;
        char const * m_pcBegin;
    };
    // Less-or-equal for a negative pass, greater otherwise.
    SCase const arrCases[] = {{-1, "BeginRadiosityPass 4"}, {0, "BeginRadiosityPass 5"}, {3, "BeginRadiosityPass 5"}};
    for (SCase const & Case : arrCases)
    {
        // Both logs must be reset: the recorded list is emptied, and the mark moves to the end of
        // the device log so that the previous pass's scene brackets are not merged in again.
        g_RecordedCalls().clear();
        m_u32Logged = d3d9::GetCallLogSize();
        m_Database.ExecuteRadiosityPass(Case.m_iPass);
        std::string const strPass = std::to_string(Case.m_iPass);
        // The pass number reaches each context unchanged, and only the solid list is drawn, in
        // material order. The lists are filled once and serve all three passes, so a pass must
        // leave them intact.
        EXPECT_EQ(Calls(), (CCalls{"BeginScene", Case.m_pcBegin, "solid 1:RenderRadiosityPass " + strPass,
                                   "solid 2:RenderRadiosityPass " + strPass, "EndRadiosityPass", "EndScene"}))
            << Case.m_iPass;
    }
}

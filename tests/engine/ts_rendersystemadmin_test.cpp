/*
 * Tests the render system admin from configuration to shutdown: the caps template it fills from
 * the render keys, the statistics it gathers and prints as a page, the visibility stamp, and the
 * shader passes it installs for the frustum databases. Much of this is state shared by the
 * process, such as the config layers, the current figures and the installed render modules.
 * Several tests therefore compare with the value found at the start instead of a fixed one. Where
 * an admin lives in a nested scope, the checks after it look at what its destruction left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_timer.h"

#include "engine/app/ts_startupcomponents.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gui/ts_statisticscreen.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/illumination/ts_shadowmappointlight.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/components/visibility/ts_renderstatistics.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/components/visibility/ts_shadowmapbase.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_statistic.h"
#include "ts_applicationtesting.h"
#include "ts_enginetesting.h"
#include "ts_frustumdatabasetesting.h"
#include "ts_gfxadmintesting.h"
#include "ts_portaltesting.h"

namespace
{
    // Writes one key into the global layer, which the callers create beforehand. A failed
    // ASSERT_TRUE leaves only this helper, so the calling test runs on without the new value.
    void Set(char const * a_pcKey, char const * a_pcValue)
    {
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString(a_pcKey), bCString(a_pcValue)));
    }

    // The admin is a member, so it is constructed before SetUp creates the layer and writes the
    // keys. What the tests see of these keys must come from a later ApplyConfiguration or
    // Initialize.
    class RenderSystemAdmin : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eSRenderOptions::GetInstance();
            // Three different distances, none equal to the default of 10000, so the value in the
            // template tells which key was read.
            Set("/Engine/Render/zFarLow", "1000.5");
            Set("/Engine/Render/zFarMedium", "2000.5");
            Set("/Engine/Render/zFarHigh", "3000.5");
        }
        // The config admin is shared by the process, so layers left behind would carry their keys
        // into the next test.
        void                TearDown() override { eCConfigAdmin::GetInstance().DropLayers(); }
        eCRenderSystemAdmin m_Admin;
    };
} // namespace

TEST_F(RenderSystemAdmin, TheViewDistanceSelectsTheFarClipDistance)
{
    struct SCase
    {
        char const * m_pcViewDistance;
        TSF32        m_fFar;
    };
    // The selections 0, 4 and -1 have no distance of their own and fall back to the low one. One
    // admin runs through the cases in order, so "4" follows a distance of 3000.5 and must still
    // give 1000.5, which shows that the old value is not kept.
    SCase const arrCases[] = {{"0", 1000.5f}, {"1", 1000.5f}, {"2", 2000.5f},
                              {"3", 3000.5f}, {"4", 1000.5f}, {"-1", 1000.5f}};
    for (SCase const & Case : arrCases)
    {
        Set("/Engine/Render/ViewDistance", Case.m_pcViewDistance);
        m_Admin.ApplyConfiguration();
        EXPECT_FLOAT_EQ(m_Admin.GetFrustumDatabaseCapsTemplate().FarClipDistance, Case.m_fFar) << Case.m_pcViewDistance;
    }
}

TEST_F(RenderSystemAdmin, TheConfigurationResetsTheTemplateAndSetsItsFourSwitches)
{
    // A reference into the admin, so the checks below read the template as Initialize left it. The
    // three values written here differ from the defaults and would survive if Initialize set
    // nothing but the configured switches.
    eSCaps & Template                  = m_Admin.GetFrustumDatabaseCapsTemplate();
    Template.EnablePortalCulling       = false;
    Template.SuppressModuleRenderCalls = true;
    Template.ViewRangeScale            = 3.0f;
    Set("/Engine/Render/VegetationRenderingEnabled", "false");
    Set("/Engine/Render/RenderDebug", "false");
    ASSERT_EQ(m_Admin.Initialize(), bEResult_Ok);
    EXPECT_TRUE(Template.EnablePortalCulling);
    EXPECT_FALSE(Template.SuppressModuleRenderCalls);
    EXPECT_FLOAT_EQ(Template.ViewRangeScale, 1.0f);
    EXPECT_FALSE(Template.EnableVegetation);
    EXPECT_FALSE(Template.EnableRenderDebug);
    EXPECT_FALSE(m_Admin.GetEnableRenderDebug());
    // The untouched defaults.
    eSCaps const Defaults;
    // A fresh object is checked instead of the template, because the configuration has overwritten
    // parts of the template, the far clip distance among them.
    EXPECT_TRUE(Defaults.EnableZPass && Defaults.EnableAlpha && Defaults.UpdateVisibilityStamps &&
                Defaults.EnableLoDUpdate && Defaults.EnableRefraction && Defaults.EnableIlluminationUpdate &&
                Defaults.EnablePrePasses);
    EXPECT_EQ(Defaults.BoundingBoxMode, 0u);
    EXPECT_EQ(Defaults.SceneTreeFlagValue, 1u);
    EXPECT_EQ(Defaults.SceneTreeFlagMask, 1u);
    EXPECT_FLOAT_EQ(Defaults.FarClipDistance, 10000.0f);
    EXPECT_FALSE(Defaults.IgnoreViewRange || Defaults.ShowChildLinks || Defaults.ShowCoordinateAxes);

    Set("/Engine/Render/RenderDebug", "true");
    // Applying the configuration again is enough to pick up a changed key; it takes no second
    // Initialize.
    m_Admin.ApplyConfiguration();
    EXPECT_TRUE(Template.EnableRenderDebug);
    EXPECT_TRUE(m_Admin.GetEnableRenderDebug());
}

namespace
{
    // Reports a running editor. The tests construct it without calling Create or passing it to the
    // admin, so its existence must be enough for the admin to find it. They declare it ahead of
    // the admin, which it therefore outlives.
    class eCEditorApplication : public eCStartupApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

// The key says false, so a switch that is on can come only from the running editor.
TEST(RenderSystemAdminEditor, RenderDebugIsAlwaysOnInTheEditor)
{
    CApplicationSandbox Sandbox;
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    eCEditorApplication App;
    eCRenderSystemAdmin Admin;
    Set("/Engine/Render/RenderDebug", "false");
    Admin.ApplyConfiguration();
    EXPECT_TRUE(Admin.GetFrustumDatabaseCapsTemplate().EnableRenderDebug);
}

// The test never calls the admin to configure it: starting the application must bring the
// configuration into the template as well as into the camera. ViewDistance 2 selects zFarMedium,
// so both have to show 12345.
TEST(RenderSystemAdminStartup, TheCameraTakesTheTemplatesFarClipDistance)
{
    CApplicationSandbox Sandbox;
    Sandbox.WriteDefaults("<Render ViewDistance=\"2\" zFarMedium=\"12345\"/>");
    eCRenderSystemAdmin  Admin;
    eCStartupApplication App;
    ASSERT_EQ(App.Create(CApplicationSandbox::Instance(), bCString("Config"), bCString("")), bEResult_Ok);
    EXPECT_FLOAT_EQ(App.GetCameraFar(), 12345.0f);
    EXPECT_FLOAT_EQ(Admin.GetFrustumDatabaseCapsTemplate().FarClipDistance, 12345.0f);
}

// ---------------------------------------------------------------------------
// The "Renderer" statistics page
// ---------------------------------------------------------------------------

namespace
{
    // One line of the page reduced to its level and text, so the expected page can be written as a
    // plain table.
    struct SLine
    {
        // Index into the two arrays below, or -1 for an item whose colour and indent do not belong
        // together.
        TSI32       m_iLevel;
        std::string m_strText;
    };

    // Colour and indent of the four levels.
    constexpr TSU32 s_arrLevelColour[] = {0xFFFFFFFF, 0xFFFFFF00, 0xFFFF8000, 0xFF808080};
    // Parallel to the colours: the same index in both describes one level. A further level needs
    // an entry in each array and a higher bound in the loop of Lines.
    constexpr TSI32 s_arrLevelIndent[] = {0, 20, 40, 60};

    // Recovers the level of an item from its looks. Colour and indent must match at the same
    // index: the colour of level 1 with an indent of 40 gives -1, which no expected line has, so a
    // wrongly styled line fails the comparison.
    std::vector<SLine> Lines(eCStatisticText const & a_Page)
    {
        std::vector<SLine> arrLines;
        for (TSI32 i = 0; i < a_Page.GetItemCount(); ++i)
        {
            eSStatisticTextItem const & Item   = a_Page.GetItemAt(i);
            TSI32                       iLevel = -1;
            for (TSI32 l = 0; l < 4; ++l)
                if (Item.m_u32Color == s_arrLevelColour[l] && Item.m_iIndent == s_arrLevelIndent[l])
                    iLevel = l;
            arrLines.push_back({iLevel, Item.m_strText.GetText()});
        }
        return arrLines;
    }

    // The sizes are compared with ASSERT because the loop indexes both lists up to the expected
    // size. A failure ends this helper and not the calling test.
    void ExpectLines(std::vector<SLine> const & a_arrActual, std::vector<SLine> const & a_arrExpected)
    {
        ASSERT_EQ(a_arrActual.size(), a_arrExpected.size());
        for (size_t i = 0; i < a_arrExpected.size(); ++i)
        {
            EXPECT_EQ(a_arrActual[i].m_strText, a_arrExpected[i].m_strText) << "line " << i;
            EXPECT_EQ(a_arrActual[i].m_iLevel, a_arrExpected[i].m_iLevel) << a_arrExpected[i].m_strText;
        }
    }
} // namespace

// Times are performance-counter ticks shown in milliseconds, each with its
// share of the time it is part of; the page ends the statistics period.
TEST(RenderSystemStatistics, TheRendererPageListsThePeriodsFiguresAndClearsThem)
{
    // Exact figures on the page need a whole number of ticks per millisecond. At 10000000 ticks
    // per second Ms is 10000; a frequency that 1000 does not divide stops the test here.
    TSU64 const u64Frequency = bCTimer::QueryPerformanceFrequency();
    ASSERT_EQ(u64Frequency % 1000u, 0u);
    TSU64 const                   Ms = u64Frequency / 1000u; // one millisecond of ticks
    eCRenderSystemAdmin           Admin;
    eSRenderStatistics &          Figures = Admin.GetRenderStatistics();
    eSCullStatistics &            Cull    = Figures.m_Culling;
    eSFrustumDatabaseStatistics & Passes  = Figures.m_Passes;
    Cull.m_u32Tested                      = 20;
    // These four add up to the culled count on the page: 3 + 2 + 1 + 4 = 10 of 20 tested. The
    // portal room figure of 5 has a line of its own and is not part of the 10.
    Cull.m_u32CameraSphereCulled          = 3;
    Cull.m_u32DistanceCulled              = 2;
    Cull.m_u32FrustumSphereCulled         = 1;
    Cull.m_u32FrustumBoxCulled            = 4;
    Passes.m_u32PortalRoomCulled          = 5;
    Passes.m_u32ExtractedEntities         = 7;
    // The page adds up these four for its "All" line: 2 + 3 + 4 + 1 = 10.
    Passes.m_u32ZPassOps                  = 2;
    Passes.m_u32SolidOps                  = 3;
    Passes.m_u32AlphaOps                  = 4;
    Passes.m_u32RefractedOps              = 1;
    // The times are chosen so that the shares come out as whole percentages. Below the culling a
    // share is taken of the parent line: the portals' 20 of 40 ms are 50%, and the occluders' 4 of
    // the portals' 20 ms are 20%.
    Passes.m_u64Culling                   = 40 * Ms;
    Passes.m_u64Portals                   = 20 * Ms;
    Passes.m_u64FindCameraRoom            = 10 * Ms;
    Passes.m_u64Occluders                 = 4 * Ms;
    Passes.m_u64OutdoorRoomWalks          = 2 * Ms;
    Passes.m_u64CameraRoomWalk            = 1 * Ms;
    Passes.m_u64World                     = 20 * Ms;
    Passes.m_u64PrePasses                 = 10 * Ms;
    Passes.m_u64PrePassRequesting         = 5 * Ms;
    Passes.m_u64PrePassExecuting          = 5 * Ms;
    Passes.m_u64Execution                 = 50 * Ms;
    Passes.m_u32ExecutionDraws            = 12;
    Passes.m_u64Requesting                = 25 * Ms;
    // The passes are measured against the total of 100 ms and not against the 50 ms of the
    // execution, unlike the requesting time above: 10 ms of z pass show as 10%, not 20%. The
    // shadow mask is given no figures and must show zeros.
    Passes.m_u64ZPass                     = 10 * Ms;
    Passes.m_u32ZPassDraws                = 2;
    Passes.m_u64Solid                     = 20 * Ms;
    Passes.m_u32SolidDraws                = 6;
    Passes.m_u64AlphaRefracted            = 5 * Ms;
    Passes.m_u32AlphaRefractedDraws       = 4;
    Passes.m_u32ShadowEntities            = 3;
    Passes.m_u32ShadowRenderOps           = 6;
    Passes.m_u64ShadowCulling             = 2 * Ms;
    // The shadow requesting is a share of this time, 2 of 8 ms or 25%, while the shadow render
    // time is again a share of the 100 ms total, so its 6 ms show as 6%.
    Passes.m_u64ShadowExecution           = 8 * Ms;
    Passes.m_u64ShadowRequesting          = 2 * Ms;
    Passes.m_u64ShadowRender              = 6 * Ms;
    Passes.m_u32ShadowRenderDraws         = 5;

    // The caller owns the page. Being declared after the admin, it is destroyed first, while the
    // admin's figures still exist.
    std::unique_ptr<eCStatistic> pPage(Admin.CreateStatistics());
    ASSERT_NE(pPage, nullptr);
    EXPECT_STREQ(pPage->GetTitle().GetText(), "Renderer");
    auto * pText = dynamic_cast<eCStatisticText *>(pPage.get());
    ASSERT_NE(pText, nullptr);
    // Builds the lines from the figures and then clears the figures, so everything has to be
    // filled in before this call.
    pText->Update();
    // The whole of the culling is 40 ms of a 100 ms total (culling,
    // pre-passes and execution).
    ExpectLines(Lines(*pText), {{0, "Culling"},
                                {1, "Tested/Culled: 20/10"},
                                {1, "Camera Sphere Culled: 3"},
                                {1, "Distance Culled: 2"},
                                {1, "Frustum Sphere Culled: 1"},
                                {1, "Frustum Box Culled: 4"},
                                {1, "Portal Room Culled: 5"},
                                {1, "Camera not in room"},
                                {0, "Extraction:"},
                                {1, "Entities: 7"},
                                {1, "All: 10"},
                                {1, "Z Pass: 2"},
                                {1, "Solid: 3"},
                                {1, "Alpha: 4"},
                                {1, "Refracted: 1"},
                                {0, "Performance: 100.00 MS"},
                                {1, "Culling:40.00 MS (40%)"},
                                {2, "Portals: 20.00 MS (50%)"},
                                {3, "Find camera portal room: 10.00 MS (50%)"},
                                {3, "Cull/add occluder portals: 4.00 MS (20%)"},
                                {3, "Cull room portals: 2.00 MS (10%)"},
                                {3, "Cull portal rooms: 1.00 MS (5%)"},
                                {2, "World: 20.00 MS (50%)"},
                                {1, "PrePasses: 10.00 MS (10%)"},
                                {2, "Requesting: 5.00 MS (50%)"},
                                {2, "Executing: 5.00 MS (50%)"},
                                {1, "Execution: 50.00 MS (50%) (12)"},
                                {2, "Requesting: 25.00 MS (50%)"},
                                {2, "ZPass: 10.00 MS (10%) (2)"},
                                {2, "ShadowMask: 0.00 MS (0%) (0)"},
                                {2, "Solid: 20.00 MS (20%) (6)"},
                                {2, "Alpha+Refracted: 5.00 MS (5%) (4)"},
                                {0, "Shadows:"},
                                {1, "Entities: 3"},
                                {1, "RenderOp's: 6"},
                                {1, "Culling Time: 2.00 MS"},
                                {1, "Execution Time: 8.00 MS"},
                                {2, "Requesting: 2.00 MS (25%)"},
                                {2, "Render: 6.00 MS (6%) (5)"}});

    // The period is over: the next update shows zeros, and a share of a
    // parent of no time is 0.
    pText->Update();
    // The page keeps its 39 lines when the figures are zero, so lines can be read by position: 15
    // is the total, 17 the portals and 26 the execution.
    std::vector<SLine> const arrEmpty = Lines(*pText);
    ASSERT_EQ(arrEmpty.size(), 39u);
    EXPECT_EQ(arrEmpty[1].m_strText, "Tested/Culled: 0/0");
    EXPECT_EQ(arrEmpty[15].m_strText, "Performance: 0.00 MS");
    EXPECT_EQ(arrEmpty[17].m_strText, "Portals: 0.00 MS (0%)");
    EXPECT_EQ(arrEmpty[26].m_strText, "Execution: 0.00 MS (0%) (0)");
}

// The culling of every filter and the passes of every database count into
// the admin's figures while it lives; an admin made later takes them over
// and hands them back when it goes.
TEST(RenderSystemStatistics, FiltersAndDatabasesCountIntoTheLatestAdmin)
{
    // The pointers found here may be null or belong to another admin; the test assumes neither and
    // compares with them afterwards.
    eSCullStatistics * const            pCullBefore   = eCFrustumFilter::GetCullStatistics();
    eSFrustumDatabaseStatistics * const pPassesBefore = eCFrustumDatabase::GetStatistics();
    {
        // Constructing the admin is enough to redirect the counting; Create is not called.
        eCRenderSystemAdmin Admin;
        EXPECT_EQ(eCFrustumFilter::GetCullStatistics(), &Admin.GetRenderStatistics().m_Culling);
        EXPECT_EQ(eCFrustumDatabase::GetStatistics(), &Admin.GetRenderStatistics().m_Passes);
    }
    EXPECT_EQ(eCFrustumFilter::GetCullStatistics(), pCullBefore);
    EXPECT_EQ(eCFrustumDatabase::GetStatistics(), pPassesBefore);
}

// ---------------------------------------------------------------------------
// Life, switches and the pipeline without graphics
// ---------------------------------------------------------------------------

TEST(RenderSystemAdminLife, CreateStampsTheTimerAndDestroyClearsFiguresAndRenderDebug)
{
    eCRenderSystemAdmin Admin;
    // The processor is registered by the constructor, before Create has run. Its priority and mask
    // are pinned here so that a change to either is noticed.
    EXPECT_TRUE(Admin.GetProcessor().IsRegistered());
    EXPECT_EQ(Admin.GetProcessor().GetProcessingPriority(), 48);
    EXPECT_EQ(Admin.GetProcessor().GetProcessingMask(), 16u);
    // The stamp cannot be compared with one exact time, so it is enclosed between a reading taken
    // before Create and one taken after it.
    TSU32 const u32Before = bCTimer::GetTimeStamp();
    ASSERT_EQ(Admin.Create(), bEResult_Ok);
    EXPECT_TRUE(Admin.IsValid());
    EXPECT_GE(Admin.GetTimeStamp(), u32Before);
    EXPECT_LE(Admin.GetTimeStamp(), bCTimer::GetTimeStamp());
    EXPECT_EQ(Admin.ResetResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(Admin.RestoreResources(TSTrue), bEResult_Ok);
    EXPECT_EQ(Admin.GetProfileLastTicksFirst() + Admin.GetProfileLastTicksSecond() + Admin.GetProfileLastTicksThird(),
              0u);

    Admin.SetEnableRenderDebug(TSTrue);
    // One culling figure, one draw count and one time, so clearing just one part of the statistics
    // would not pass.
    Admin.GetRenderStatistics().m_Culling.m_u32Tested      = 9;
    Admin.GetRenderStatistics().m_Passes.m_u32SolidDraws   = 9;
    Admin.GetRenderStatistics().m_Passes.m_u64ShadowRender = 9;
    Admin.Destroy();
    EXPECT_FALSE(Admin.GetEnableRenderDebug());
    EXPECT_EQ(Admin.GetRenderStatistics().m_Culling.m_u32Tested, 0u);
    EXPECT_EQ(Admin.GetRenderStatistics().m_Passes.m_u32SolidDraws, 0u);
    EXPECT_EQ(Admin.GetRenderStatistics().m_Passes.m_u64ShadowRender, 0u);
}

// In the editor the template keeps render debug on, but the admin's own
// switch follows the key again after the modules' initialisation.
TEST(RenderSystemAdminEditor, PostInitializeReadsRenderDebugAgainWhileTheTemplateKeepsIt)
{
    CApplicationSandbox Sandbox;
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    eCEditorApplication App;
    eCRenderSystemAdmin Admin;
    Set("/Engine/Render/RenderDebug", "false");
    // After this call the switch follows the editor, and after PostInitialize it follows the key.
    // Code that reads the switch between the two calls therefore sees another value than code that
    // runs later.
    ASSERT_EQ(Admin.Initialize(), bEResult_Ok);
    EXPECT_TRUE(Admin.GetEnableRenderDebug());
    ASSERT_EQ(Admin.PostInitialize(), bEResult_Ok);
    EXPECT_FALSE(Admin.GetEnableRenderDebug());
    EXPECT_TRUE(Admin.GetFrustumDatabaseCapsTemplate().EnableRenderDebug);
}

namespace
{
    // An initialised application whose current camera is created (its
    // database bound to it), without a graphics module.
    class RenderSystemCamera : public ::testing::Test
    {
    protected:
        // The components come first because they bring the admin that GetInstance returns. The
        // camera is created last, once the application counts as initialised.
        void SetUp() override
        {
            // The engine's components; the graphics module stays without a
            // device.
            m_Components.CreateEngineComponents();
            eCTestApplication::SetInitialised(TSTrue);
            m_pAdmin = eCRenderSystemAdmin::GetInstance();
            ASSERT_NE(m_pAdmin, nullptr);
            m_pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
            m_App.SetCurrentCamera(m_pCamera);
        }
        // The application lets go of the camera before it is destroyed and released, so it is not
        // left with a pointer to a dead one, and the components go last. The initialised flag is
        // static and would otherwise carry over into the next test.
        void TearDown() override
        {
            m_App.SetCurrentCamera(nullptr);
            m_pCamera->Destroy();
            m_pCamera->ReleaseReference();
            eCTestApplication::SetInitialised(TSFalse);
            m_Components.Destroy();
        }

        eCTestApplication     m_App;
        eCStartupComponents   m_Components;
        eCRenderSystemAdmin * m_pAdmin  = nullptr;
        eCCameraBase *        m_pCamera = nullptr;
    };
} // namespace

TEST_F(RenderSystemCamera, ToggleBoundingBoxesSwitchesTheCurrentCamerasBoxesOnAndAnyModeOff)
{
    struct SCase
    {
        TSU32 m_u32Before, m_u32After;
    };
    // The modes 2 and 7 show that the method does not flip a bit: these go to 0 just as 1 does,
    // and 0 goes to 1.
    SCase const arrCases[] = {{0, 1}, {1, 0}, {2, 0}, {7, 0}};
    for (SCase const & Case : arrCases)
    {
        m_pCamera->GetFrustumDatabase().GetCaps().BoundingBoxMode = Case.m_u32Before;
        m_pAdmin->ToggleBoundingBoxes();
        EXPECT_EQ(m_pCamera->GetFrustumDatabase().GetCaps().BoundingBoxMode, Case.m_u32After) << Case.m_u32Before;
    }
}

// Every extraction counts the admin's visibility stamp while the database
// updates stamps; without a graphics module shadow maps and single
// entities are neither extracted nor counted.
TEST_F(RenderSystemCamera, ExtractionCountsTheStampOnlyForDatabasesThatUpdateStamps)
{
    eCFrustumDatabase & Database = m_pCamera->GetFrustumDatabase();
    // Both stamps are compared as differences from the values found here, because the admin's
    // starts from the timer and not from 0.
    TSU32 const         u32Stamp = m_pAdmin->GetTimeStamp();
    TSU32 const         u32Pass  = Database.GetCurrentTimeStamp();
    m_pCamera->Update();
    m_pCamera->Update();
    EXPECT_EQ(m_pAdmin->GetTimeStamp(), u32Stamp + 2);
    EXPECT_EQ(Database.GetCurrentTimeStamp(), u32Pass + 2);
    // With the flag off the database still counts its own pass, the third, while the admin's stamp
    // stays two above its start.
    Database.GetCaps().UpdateVisibilityStamps = false;
    m_pCamera->Update();
    EXPECT_EQ(m_pAdmin->GetTimeStamp(), u32Stamp + 2);
    EXPECT_EQ(Database.GetCurrentTimeStamp(), u32Pass + 3);

    // Switched on again, so that the unchanged stamps after the shadow map cannot be put down to
    // the flag.
    Database.GetCaps().UpdateVisibilityStamps = true;
    eCShadowMapBase Shadow;
    m_pCamera->RenderShadowMap(&Shadow);
    EXPECT_EQ(m_pAdmin->GetTimeStamp(), u32Stamp + 2);
    EXPECT_EQ(Database.GetCurrentTimeStamp(), u32Pass + 3);
    // Rendering a shadow map has to leave the current camera as it was, even when nothing is
    // extracted.
    EXPECT_EQ(m_App.GetCurrentCamera(), m_pCamera);
}

// The culling part names the room the current camera stands in.
TEST_F(PortalTest, TheRendererPageNamesTheRoomTheCurrentCameraStandsIn)
{
    STestMesh Mesh;
    // A box reaching 100 units from the origin in each direction: the first camera position is its
    // centre, and the second, at x = 500, lies 400 outside its wall.
    Mesh.AddBox(g_Box(-100, -100, -100, 100, 100, 100));
    m_Meshes.Add("hall", Mesh);
    eCDynamicEntity * pEntity = NewEntity("hall");
    eCPortalRoom_PS * pRoom   = g_AttachCell<eCPortalRoom_PS>(*pEntity);
    pRoom->SetMeshFileName(bCString("hall"));
    pRoom->OnPostRead();
    eCCameraBase * pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    m_App.SetCurrentCamera(pCamera);

    eCRenderSystemAdmin          Admin;
    std::unique_ptr<eCStatistic> pPage(Admin.CreateStatistics());
    // Casting to a reference throws if the page is not a text page, so no null check is needed.
    auto &                       Renderer = dynamic_cast<eCStatisticText &>(*pPage);
    struct SCase
    {
        bCVector    m_vecPosition;
        std::string m_strLine;
    };
    SCase const arrCases[] = {{bCVector(0, 0, 0), "Camera in room: hall"}, {bCVector(500, 0, 0), "Camera not in room"}};
    for (SCase const & Case : arrCases)
    {
        pCamera->SetPosition(Case.m_vecPosition);
        Renderer.Update();
        // Guards the read of index 7 that follows. The room line ends the culling part, behind its
        // heading and six lines of figures.
        ASSERT_GT(Renderer.GetItemCount(), 7);
        EXPECT_STREQ(Renderer.GetItemAt(7).m_strText.GetText(), Case.m_strLine.c_str());
    }
    m_App.SetCurrentCamera(nullptr);
    pCamera->Destroy();
    pCamera->ReleaseReference();
    pEntity->ReleaseReference();
}

// While the "Renderer" page is shown the device counts its draw calls
// (gauge modus 3); closing it puts back the modus it found.
TEST_F(GfxAdminTest, TheRendererViewCountsDrawCallsWhileOpen)
{
    eCGfxGaugeAdmin & Gauge = Admin().GetAccessToGauge();
    // Starts from a modus other than Off and Device, so that putting back the old modus can be
    // told from merely switching the gauge off.
    Gauge.SetModus(G::eEGaugeModus_Frame);
    eCRenderSystemAdmin          RenderSystem;
    std::unique_ptr<eCStatistic> pPage(RenderSystem.CreateStatistics());
    eCStatisticView *            pView = pPage->CreateView(nullptr);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(pView->GetStatistic(), pPage.get());
    // Starts as a value that neither check expects, so a GetModus that wrote nothing would fail
    // the first one.
    G::eEGaugeModus enuModus = G::eEGaugeModus_Off;
    Gauge.GetModus(enuModus);
    EXPECT_EQ(enuModus, G::eEGaugeModus_Device);
    // Deleted by hand while its page still lives, because it is the end of the view that puts the
    // modus back.
    delete pView;
    Gauge.GetModus(enuModus);
    EXPECT_EQ(enuModus, G::eEGaugeModus_Frame);
}

namespace
{
    // Adds nothing to the graphics fixture; it gives the test a suite name of its own.
    class RenderSystemAdminPasses : public GfxAdminTest
    {
    };
} // namespace

TEST_F(RenderSystemAdminPasses, TheDatabasesBracketsAndMapsReachTheShaderMaterialAdmin)
{
    CreateDevice();
    // Empties the shared modules, because the admin installs its passes only where none are set,
    // and keeps the previous ones for the end of the test.
    eSFrustumRenderModules const Before = eCFrustumDatabase::SetRenderModules(eSFrustumRenderModules());
    {
        eCRenderSystemAdmin            Admin;
        eIShaderMaterialPasses * const pPasses = eCFrustumDatabase::GetRenderModules().m_pShaderPasses;
        ASSERT_NE(pPasses, nullptr) << "the admin installs the passes when none are";
        // Held by a plain pointer because the test deletes it ahead of the admin, to see how the
        // passes behave without it. Its construction makes it the instance that the passes reach.
        eCShaderMaterialAdmin * const pMaterials = new eCShaderMaterialAdmin;
        ASSERT_EQ(eCShaderMaterialAdmin::GetInstance(), pMaterials);
        eCGfxImageData * const pDepth = new eCGfxImageData;
        pPasses->SetDepthmap(pDepth);
        EXPECT_EQ(pMaterials->GetDepthmap(), pDepth);
        // Taken out again here, so that the material admin no longer refers to the image when the
        // test releases it.
        pPasses->SetDepthmap(nullptr);
        EXPECT_EQ(pMaterials->GetDepthmap(), nullptr);

        // The z pass of a shadow map runs as the map's pass type; the
        // frame's own (no map) as the depth-map pass.
        eCShadowMapPointLight        PointMap;
        eCShadowMapDirectionalLight2 SunMap;
        struct SCase
        {
            char const * m_pcWhat;
            eCDepthMap * m_pMap;
        };
        SCase const arrCases[] = {{"the frame's depth pass", nullptr},
                                  {"a point light's cube map", &PointMap},
                                  {"a directional map", &SunMap}};
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            // A null map stands for the frame's own pass and has no type to ask for, so the
            // expected value is named directly.
            TSI32 const iExpected = Case.m_pMap ? static_cast<TSI32>(Case.m_pMap->GetRenderPassType())
                                                : static_cast<TSI32>(eEShaderMaterialSpecialPassType_DepthMap);
            ASSERT_TRUE(pPasses->BeginZPass(Case.m_pMap, TSTrue, TSFalse));
            EXPECT_EQ(pMaterials->GetSpecialPassType(), iExpected);
            EXPECT_FALSE(pPasses->BeginMaterial()) << "no material bracket inside a z pass";
            // The z pass has to be closed in every round, or the next BeginZPass and the material
            // bracket after the loop would meet an open one.
            EXPECT_TRUE(pPasses->EndZPass());
        }
        // If both maps had the same type, the loop could not show that the pass type depends on
        // the map it is given.
        EXPECT_NE(PointMap.GetRenderPassType(), SunMap.GetRenderPassType());
        // With the z passes closed the bracket opens, so the refusals inside the loop came from
        // the z pass and not from the material admin.
        EXPECT_TRUE(pPasses->BeginMaterial());
        EXPECT_TRUE(pPasses->EndMaterial());
        EXPECT_FALSE(pPasses->EndMaterial()) << "only an open bracket closes";
        delete pMaterials;
        pDepth->ReleaseReference();
        EXPECT_FALSE(pPasses->BeginMaterial()) << "without a material admin nothing opens";
    }
    EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pShaderPasses, nullptr) << "handed back when the admin goes";

    // Passes of another owner stay.
    {
        // The recording modules bring passes of their own. Were the slot empty here, the admin
        // would fill it and the check inside the inner scope would fail.
        eCRecordingRenderModules       Recording;
        eIShaderMaterialPasses * const pOther = eCFrustumDatabase::GetRenderModules().m_pShaderPasses;
        {
            eCRenderSystemAdmin Admin;
            EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pShaderPasses, pOther);
        }
        EXPECT_EQ(eCFrustumDatabase::GetRenderModules().m_pShaderPasses, pOther);
    }
    // Comes after both scopes, so that neither the admin nor the recording modules can change the
    // modules again as they go.
    eCFrustumDatabase::SetRenderModules(Before);
}

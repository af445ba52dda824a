#include <gtest/gtest.h>

#include "engine/admin/ts_configadmin.h"
#include "engine/admin/ts_engineoptions.h"
#include "engine/components/scene/ts_rendersystemadmin.h"
#include "ts_applicationtesting.h"

namespace
{
    void Set(char const * a_pcKey, char const * a_pcValue)
    {
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString(a_pcKey), bCString(a_pcValue)));
    }

    class RenderSystemAdmin : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
            eSRenderOptions::GetInstance();
            Set("/Engine/Render/zFarLow", "1000.5");
            Set("/Engine/Render/zFarMedium", "2000.5");
            Set("/Engine/Render/zFarHigh", "3000.5");
        }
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
    EXPECT_TRUE(Defaults.EnableZPass && Defaults.EnableAlpha && Defaults.UpdateVisibilityStamps &&
                Defaults.EnableLoDUpdate && Defaults.EnableRefraction && Defaults.EnableIlluminationUpdate &&
                Defaults.EnablePrePasses);
    EXPECT_EQ(Defaults.BoundingBoxMode, 0u);
    EXPECT_EQ(Defaults.SceneTreeFlagValue, 1u);
    EXPECT_EQ(Defaults.SceneTreeFlagMask, 1u);
    EXPECT_FLOAT_EQ(Defaults.FarClipDistance, 10000.0f);
    EXPECT_FALSE(Defaults.IgnoreViewRange || Defaults.ShowChildLinks || Defaults.ShowCoordinateAxes);

    Set("/Engine/Render/RenderDebug", "true");
    m_Admin.ApplyConfiguration();
    EXPECT_TRUE(Template.EnableRenderDebug);
    EXPECT_TRUE(m_Admin.GetEnableRenderDebug());
}

namespace
{
    class eCEditorApplication : public eCStartupApplication
    {
    public:
        TSBool IsEditorRunning() override { return TSTrue; }
    };
} // namespace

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

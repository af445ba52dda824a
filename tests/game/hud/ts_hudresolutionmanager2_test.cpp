/*
 * Drives the HUD's resolution manager against adapters and display modes that the tests register
 * themselves, and checks what it lists, selects and switches to. The manager is a singleton, so
 * the fixture shuts it down on both sides of a test. A test calls Start, which registers the
 * modes, creates the graphics admin and sets the application's display mode; then it selects by
 * list index, applies, and accepts or reverts. The outcome is read from the application's own
 * resolution, and for an accepted change also from the window options.
 */
#include "game/hud/ts_hudresolutionmanager2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/ts_application.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_engineoptions.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // A list entry as plain values, so that a whole list compares in one step. The rates compare
    // in order: {60, 75} and {75, 60} differ.
    struct SListed
    {
        TSI32              m_iWidth;
        TSI32              m_iHeight;
        std::vector<TSU32> m_arrRates;
        bool               operator==(SListed const &) const = default;
    };

    D3DDISPLAYMODE ModeAt(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Rate)
    {
        return D3DDISPLAYMODE{a_u32Width, a_u32Height, a_u32Rate, D3DFMT_X8R8G8B8};
    }
} // namespace

class HudResolutionManager : public GfxAdminTest
{
protected:
    void SetUp() override
    {
        GfxAdminTest::SetUp();
        Manager().Shutdown();
        // Any adapters registered so far go away, so the one added next is the first and its modes
        // are the whole supply.
        d3d9::ClearAdapters();
        m_u32Primary = d3d9::AddAdapter(Identifier("primary"), d3d9::DefaultCaps(), "256 MB");
    }
    void TearDown() override
    {
        Manager().Shutdown();
        GfxAdminTest::TearDown();
    }
    static gCHudResolutionManager2 & Manager() { return gCHudResolutionManager2::GetInstance(); }

    // The modes of the primary adapter, then the graphics admin's contexts
    // and the display in the given mode.
    void Start(std::vector<D3DDISPLAYMODE> const & a_arrModes, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Rate)
    {
        for (D3DDISPLAYMODE const & Mode : a_arrModes)
            d3d9::AddMode(m_u32Primary, Mode);
        // A failing ASSERT returns from this helper, not from the test that called it.
        ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
        ASSERT_TRUE(m_App.SetResolutionEx(0, a_u32Width, a_u32Height, a_u32Rate, eCWindow::eEWindowMode_Fixed));
    }
    static std::vector<SListed> Listed()
    {
        std::vector<SListed> arrListed;
        for (TSI32 i = 0; i < Manager().GetNumResolutions(); ++i)
        {
            SListed Entry{Manager().GetResolution(i).GetX(), Manager().GetResolution(i).GetY(), {}};
            for (TSI32 j = 0; j < Manager().GetNumRefreshRates(i); ++j)
                Entry.m_arrRates.push_back(Manager().GetRefreshRate(i, j));
            arrListed.push_back(Entry);
        }
        return arrListed;
    }
    // Answers -1 for a size that is not listed. SelectResolution takes -1 as the display's mode,
    // so a mistyped size in a test selects that instead of failing.
    static TSI32 IndexOf(TSI32 a_iWidth, TSI32 a_iHeight)
    {
        for (TSI32 i = 0; i < Manager().GetNumResolutions(); ++i)
            if (Manager().GetResolution(i).GetX() == a_iWidth && Manager().GetResolution(i).GetY() == a_iHeight)
                return i;
        return -1;
    }
    std::string Display() const
    {
        eCApplication::eSResolution const & Desc = m_App.GetResolutionDesc();
        return std::to_string(Desc.m_u32Width) + "x" + std::to_string(Desc.m_u32Height) + "@" +
               std::to_string(Desc.m_u32RefreshRate);
    }

    TSU32 m_u32Primary = 0;
};

TEST_F(HudResolutionManager, OffersWideEnoughModesOfKnownAspectsWithMergedRatesSortedBySize)
{
    // Of these twelve modes, 640x480 has the same shape as 800x600 and falls out by its size,
    // 799x600 is one pixel short of 800, 1024x600 (about 1.71) matches none of the listed shapes,
    // and 1600x0 has no height. The second 1920x1080 at 60 Hz merges with the first.
    Start({ModeAt(1920, 1080, 60), ModeAt(1280, 1024, 60), ModeAt(640, 480, 60), ModeAt(1024, 600, 60),
           ModeAt(1920, 1080, 75), ModeAt(1920, 1080, 60), ModeAt(1280, 720, 75), ModeAt(1280, 720, 50),
           ModeAt(1680, 1050, 60), ModeAt(800, 600, 85), ModeAt(799, 600, 60), ModeAt(1600, 0, 60)},
          1920, 1080, 60);
    // Width sorts first, then height, so 1280x720 comes before 1280x1024. The rates sort too: 75
    // and 50 come out as 50, 75.
    std::vector<SListed> const arrExpected = {
        {800, 600, {85}}, {1280, 720, {50, 75}}, {1280, 1024, {60}}, {1680, 1050, {60}}, {1920, 1080, {60, 75}}};
    EXPECT_EQ(Listed(), arrExpected);
}

TEST_F(HudResolutionManager, ModesOfAnotherAdapterAreNeverOffered)
{
    // The second adapter has one size the primary lacks and a further rate for a size both have,
    // so a leak would show as an extra entry or as {60, 75}.
    TSU32 const u32Second = d3d9::AddAdapter(Identifier("second"), d3d9::DefaultCaps(), "256 MB");
    d3d9::AddMode(u32Second, ModeAt(1600, 1200, 60));
    d3d9::AddMode(u32Second, ModeAt(1280, 1024, 75));
    Start({ModeAt(1280, 1024, 60)}, 1280, 1024, 60);
    std::vector<SListed> const arrExpected = {{1280, 1024, {60}}};
    EXPECT_EQ(Listed(), arrExpected);
}

TEST_F(HudResolutionManager, QueriesOutOfRangeAnswerNothing)
{
    Start({ModeAt(1280, 1024, 60)}, 1280, 1024, 60);
    struct SCase
    {
        TSI32 m_iIndex, m_iRate;
    };
    // One entry with one rate: index 1 is the first past the end in both lists, -1 the last before
    // the start. 0 Hz stands for no rate.
    for (SCase const Case : {SCase{-1, 0}, SCase{1, 0}, SCase{0, 1}, SCase{0, -1}})
    {
        SCOPED_TRACE(std::to_string(Case.m_iIndex) + "/" + std::to_string(Case.m_iRate));
        EXPECT_EQ(Manager().GetRefreshRate(Case.m_iIndex, Case.m_iRate), 0u);
    }
    EXPECT_EQ(Manager().GetResolution(-1).GetX(), 0);
    EXPECT_EQ(Manager().GetResolution(1).GetY(), 0);
    EXPECT_EQ(Manager().GetNumRefreshRates(-1), 0);
    EXPECT_EQ(Manager().GetNumRefreshRates(1), 0);
}

TEST_F(HudResolutionManager, SelectionStartsAtTheDisplayAndKeepsTheRateWhereOffered)
{
    Start({ModeAt(1280, 1024, 60), ModeAt(1920, 1080, 60), ModeAt(1920, 1080, 75), ModeAt(1600, 900, 75),
           ModeAt(1600, 900, 100)},
          1920, 1080, 75);
    TSI32 const iFull = IndexOf(1920, 1080), iWide = IndexOf(1600, 900), iSquare = IndexOf(1280, 1024);
    EXPECT_EQ(Manager().GetSelectedResolution(), iFull);
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 1); // 75 Hz

    // The rate carries over in hertz, not as an index: 75 Hz is index 1 of {60, 75} and index 0 of
    // {75, 100}.
    Manager().SelectResolution(iWide); // offers 75 Hz too
    EXPECT_EQ(Manager().GetSelectedResolution(), iWide);
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
    Manager().SelectRefreshRate(1);      // 100 Hz
    Manager().SelectResolution(iSquare); // neither 100 Hz nor the display's 75 Hz: the first rate
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
    // The selected rate goes before the display's: 75 Hz, the rate on screen, would be index 1
    // here.
    Manager().SelectResolution(iFull); // 60 Hz kept
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
    Manager().SelectResolution(-1); // back to the display's mode, 60 Hz kept there
    EXPECT_EQ(Manager().GetSelectedResolution(), iFull);
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
}

TEST_F(HudResolutionManager, ADisplayModeNotOfferedCountsAsTheFirstEntry)
{
    // No registered mode matches 1024x768 at 85 Hz. The answer is 0 and not -1, so a selection of
    // 0 does not prove that the display shows the first entry.
    Start({ModeAt(1280, 1024, 60), ModeAt(1920, 1080, 60)}, 1024, 768, 85);
    EXPECT_EQ(Manager().GetSelectedResolution(), 0);
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
}

TEST_F(HudResolutionManager, ApplyingTheCurrentModeChangesNothingAndAcceptThenDoesNothing)
{
    SDropConfigLayers Layers;
    ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
    Start({ModeAt(1280, 1024, 60), ModeAt(1920, 1080, 60)}, 1920, 1080, 60);
    // A marker that no listed width equals: if accepting wrote the configuration without a pending
    // change, 1920 would replace it.
    eSWindowOptions::GetInstance().m_Right.Set(eECfgLayer_Options, 1);
    EXPECT_FALSE(Manager().ApplyResolution()); // nothing selected yet
    Manager().SelectResolution(IndexOf(1920, 1080));
    EXPECT_FALSE(Manager().ApplyResolution());
    EXPECT_FALSE(Manager().IsPending());
    Manager().AcceptResolution();
    EXPECT_EQ(eSWindowOptions::GetInstance().m_Right.Get(), 1);
    Manager().RevertResolution();
    EXPECT_EQ(Display(), "1920x1080@60");
}

TEST_F(HudResolutionManager, ApplySwitchesOnceThenRevertRestoresModeAndSelection)
{
    Start({ModeAt(1280, 1024, 60), ModeAt(1280, 1024, 75), ModeAt(1920, 1080, 60)}, 1920, 1080, 60);
    Manager().SelectResolution(IndexOf(1280, 1024));
    Manager().SelectRefreshRate(1);
    eCWindow::eEWindowMode const enuMode = m_App.GetWindowMode();
    ASSERT_TRUE(Manager().ApplyResolution());
    EXPECT_TRUE(Manager().IsPending());
    EXPECT_EQ(Display(), "1280x1024@75");
    EXPECT_EQ(m_App.GetWindowMode(), enuMode) << "the window mode stays";

    // A second change while pending would lose the mode to go back to.
    Manager().SelectRefreshRate(0);
    // Index 0 is 60 Hz and differs from the 75 Hz on screen, so it is the pending change that
    // refuses this, not an unchanged mode.
    EXPECT_FALSE(Manager().ApplyResolution());
    EXPECT_EQ(Display(), "1280x1024@75");

    Manager().RevertResolution();
    EXPECT_FALSE(Manager().IsPending());
    EXPECT_EQ(Display(), "1920x1080@60");
    EXPECT_EQ(Manager().GetSelectedResolution(), IndexOf(1920, 1080));
    EXPECT_EQ(Manager().GetSelectedRefreshRate(), 0);
}

TEST_F(HudResolutionManager, AcceptWritesTheNewModeToTheUserConfiguration)
{
    SDropConfigLayers Layers;
    ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
    Start({ModeAt(1280, 1024, 75), ModeAt(1920, 1080, 60)}, 1920, 1080, 60);
    Manager().SelectResolution(IndexOf(1280, 1024));
    // No rate was chosen: the display's 60 Hz is not offered at 1280x1024, so the first rate, 75
    // Hz, goes in.
    ASSERT_TRUE(Manager().ApplyResolution());
    Manager().AcceptResolution();
    EXPECT_FALSE(Manager().IsPending());
    eSWindowOptions & Window = eSWindowOptions::GetInstance();
    EXPECT_EQ(Window.m_Right.Get(), 1280);
    EXPECT_EQ(Window.m_Bottom.Get(), 1024);
    EXPECT_EQ(Window.m_RefreshRate.Get(), 75);
    // Accepted: a revert has nothing to take back.
    Manager().RevertResolution();
    EXPECT_EQ(Display(), "1280x1024@75");
}

TEST_F(HudResolutionManager, ARefreshRateIndexOutsideTheEntryIsRefused)
{
    Start({ModeAt(1280, 1024, 60), ModeAt(1920, 1080, 60)}, 1920, 1080, 60);
    Manager().SelectResolution(IndexOf(1280, 1024));
    // The entry has one rate, at index 0. Selecting an index outside it raises no error; the
    // refusal comes from ApplyResolution, which leaves the display as it was.
    for (TSI32 const iRate : {1, 7, -2})
    {
        SCOPED_TRACE(iRate);
        Manager().SelectRefreshRate(iRate);
        EXPECT_FALSE(Manager().ApplyResolution());
        EXPECT_FALSE(Manager().IsPending());
        EXPECT_EQ(Display(), "1920x1080@60");
    }
    Manager().SelectRefreshRate(0);
    EXPECT_TRUE(Manager().ApplyResolution());
}

TEST_F(HudResolutionManager, AnAdapterWithoutModesOffersNothingAndChangesNothing)
{
    Start({}, 1920, 1080, 60);
    EXPECT_EQ(Manager().GetNumResolutions(), 0);
    // An empty list also reports 0, so the selection is a usable index only while
    // GetNumResolutions is above 0.
    EXPECT_EQ(Manager().GetSelectedResolution(), 0);
    Manager().SelectResolution(3);
    EXPECT_FALSE(Manager().ApplyResolution());
    Manager().AcceptResolution();
    Manager().RevertResolution();
    EXPECT_FALSE(Manager().IsPending());
    EXPECT_EQ(Display(), "1920x1080@60");
}

TEST_F(HudResolutionManager, WithoutAGraphicsAdminTheListStaysEmpty)
{
    // Start is not used, because it would create the graphics admin's contexts; here the display
    // alone gets its mode before the admin goes.
    ASSERT_TRUE(m_App.SetResolutionEx(0, 1920, 1080, 60, eCWindow::eEWindowMode_Fixed));
    g_ReleaseTestGfxAdmin();
    EXPECT_EQ(eCGfxAdmin::GetInstance(), nullptr);
    EXPECT_EQ(Manager().GetNumResolutions(), 0);
    EXPECT_FALSE(Manager().ApplyResolution());
}

// The achievement page's controls on the GUI module: the bar counts credits
// (or achievements) out of all when its page is shown, the list shows one
// row per achievement in display order with the secret texts and pictures
// of what is not yet shown, and empties itself when the page is hidden.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/controls/ts_achievementbar.h"
#include "game/hud/controls/ts_achievementlist2.h"
#include "game/music/ts_achievement.h"
#include "game/music/ts_achievementadmin.h"
#include "panelkit/ts_listctrl.h"
#include "tests/engine/ts_guicontroltesting.h"

namespace
{
    // Both values go straight into OnGameMessage with zero parameters, so the tests need no real
    // page switch to drive the controls.
    constexpr TSI32 g_iPageShown  = 0x8039;
    constexpr TSI32 g_iPageHidden = 0x803A;

    // An admin holding the records a test gives it; the totals come from
    // reading them back as a body, as the progress file does.
    class CViewsAdmin : public gCAchievementAdmin
    {
    public:
        // Enters one record and its picture under IDs derived from a_u32ID: ID 3 gets image ID 103
        // and picture "ach_03". The title doubles as the localization key, and the description key
        // is the title plus "_DESC". Adding an ID twice overwrites the first record. Call Settle
        // once after the last Add, because the totals are not touched here.
        void Add(TSU32 a_u32ID, char const * a_pcTitle, TSU32 a_u32Credits, bool a_bAchieved, bool a_bShow)
        {
            gCAchievement & Record        = m_mapAchievements[a_u32ID];
            Record.AccessID()             = a_u32ID;
            Record.AccessCredits()        = a_u32Credits;
            Record.AccessAchieved()       = a_bAchieved;
            Record.AccessShowUnachieved() = a_bShow;
            Record.AccessImageID()        = a_u32ID + 100;
            Record.AccessTitle().SetID(bCString(a_pcTitle));
            Record.AccessDescription().SetID(bCString(a_pcTitle) + "_DESC");
            m_mapImages[a_u32ID + 100] = bCString::GetFormattedString("ach_%02u", a_u32ID);
        }
        // Writes the records out and reads them back through the same body format. The ASSERT
        // inside leaves only this helper, so a failed read marks the test as failed but does not
        // stop it.
        void Settle()
        {
            bCMemoryStream Stream;
            WriteBody(Stream);
            // Writing leaves the position behind the last byte; without the rewind ReadBody would
            // start there.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            ASSERT_TRUE(ReadBody(Stream));
        }
    };

    class AchievementViews : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            m_pAdmin = std::make_unique<CViewsAdmin>();
            // The controls are not handed an admin, so the tests depend on the newly built one
            // being the instance that GetInstance returns.
            ASSERT_EQ(gCAchievementAdmin::GetInstance(), m_pAdmin.get());
        }
        void TearDown() override
        {
            // The admin goes before the base fixture is torn down, in reverse order of SetUp. A
            // test may already have reset it; a second reset does nothing.
            m_pAdmin.reset();
            GuiControlTest::TearDown();
        }
        // Returns a std::string copy, because the temporary bCString that owns the narrow text
        // dies with this statement.
        static std::string Text(bCUnicodeString const & a_strText) { return bCString(a_strText).GetText(); }
        // Resolves a key the same way for the expected side, so the checks hold whatever text the
        // localization yields for it.
        static std::string Loc(char const * a_pcKey) { return Text(eCLocString(bCString(a_pcKey)).GetText()); }

        std::unique_ptr<CViewsAdmin> m_pAdmin;
    };
} // namespace

TEST_F(AchievementViews, TheBarCountsCreditsByDefaultOrAchievementsWhenShown)
{
    // Two of the three are achieved: 20 + 15 = 35 credits out of 20 + 15 + 85 = 120.
    m_pAdmin->Add(1, "ACH_A", 20, true, true);
    m_pAdmin->Add(2, "ACH_B", 15, true, true);
    m_pAdmin->Add(3, "ACH_C", 85, false, true);
    m_pAdmin->Settle();

    struct SCase
    {
        char const *          m_pcName;
        gEAchievementViewMode m_enuMode;
        // When false, m_enuMode is not applied and the bar runs with the mode it was built with.
        TSBool                m_bSetMode;
        char const *          m_pcCaption;
        TSI32                 m_iPos;
        TSI32                 m_iMax;
    };
    SCase const arrCases[] = {
        {"a new bar counts credits", gEAchievementViewMode_Credits, TSFalse, "35 / 120", 35, 120},
        {"a document may choose the counter", gEAchievementViewMode_Counter, TSTrue, "2 / 3", 2, 3},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Each case gets a new bar, so a mode set by one case cannot carry over into the next.
        gCAchievementBar * pBar = MakeLive<gCAchievementBar>();
        ASSERT_EQ(pBar->PostInitializeProperties(), bEResult_Ok);
        EXPECT_EQ(static_cast<gEAchievementViewMode>(pBar->GetViewMode()), gEAchievementViewMode_Credits);
        if (Case.m_bSetMode)
        {
            bTPropertyContainer<gEAchievementViewMode> enuMode;
            enuMode = Case.m_enuMode;
            pBar->SetViewMode(enuMode);
        }
        EXPECT_FALSE(pBar->OnGameMessage(g_iPageShown, 0, 0)) << "the message goes on";
        EXPECT_EQ(Text(pBar->GetText()), Case.m_pcCaption);
        EXPECT_EQ(pBar->GetPos(), Case.m_iPos);
        EXPECT_EQ(pBar->GetRangeMin(), 0);
        EXPECT_EQ(pBar->GetRangeMax(), Case.m_iMax);
    }

    // Hiding changes nothing; without an admin the bar keeps what it shows.
    gCAchievementBar * pBar = MakeLive<gCAchievementBar>();
    ASSERT_EQ(pBar->PostInitializeProperties(), bEResult_Ok);
    // The bar is filled first, so that the checks at the end can tell a kept "35 / 120" from a bar
    // that was never filled.
    pBar->OnGameMessage(g_iPageShown, 0, 0);
    EXPECT_FALSE(pBar->OnGameMessage(g_iPageHidden, 0, 0));
    m_pAdmin.reset();
    EXPECT_FALSE(pBar->OnGameMessage(g_iPageShown, 0, 0));
    EXPECT_EQ(Text(pBar->GetText()), "35 / 120");
    EXPECT_EQ(pBar->GetPos(), 35);
}

TEST_F(AchievementViews, TheListShowsARowPerAchievementAndEmptiesWhenHidden)
{
    // Achieved, visible unachieved, secret unachieved, secret achieved.
    m_pAdmin->Add(1, "ACH_Visible", 5, false, true);
    m_pAdmin->Add(2, "ACH_Secret", 30, false, false);
    m_pAdmin->Add(3, "ACH_Done", 10, true, true);
    m_pAdmin->Add(4, "ACH_Found", 7, true, false);
    m_pAdmin->Settle();

    gCAchievementList2 * pList = MakeLive<gCAchievementList2>();
    ASSERT_EQ(pList->PostInitializeProperties(), bEResult_Ok);
    pList->SetIconSizeLarge(bCPoint(64, 64));
    pList->OnGameMessage(g_iPageShown, 0, 0);
    ASSERT_EQ(pList->GetItemCount(), 4);

    // The admin's own order is the expected one: row i has to match arrOrder[i], whatever rule the
    // admin sorts by.
    bTObjArray<gCAchievement> arrOrder;
    m_pAdmin->GetAchievements(arrOrder);
    ASSERT_EQ(arrOrder.GetCount(), 4);
    eCGuiBitmapList2 * pImages = pList->GetNormalImageList();
    ASSERT_NE(pImages, nullptr);
    // The loop below indexes rows, records and bitmaps with the same i, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(pImages->GetBitmaps().GetCount(), 4);
    std::string const strScore = Loc("ACH_Score");
    for (TSI32 i = 0; i < 4; ++i)
    {
        gCAchievement const & Record = arrOrder[i];
        SCOPED_TRACE(Record.GetTitle().GetID().GetText());
        // Only ACH_Secret, neither achieved nor shown while unachieved, gets the placeholder
        // texts. ACH_Found has the same secret flag but is achieved, so its own texts appear.
        TSBool const      bShown   = Record.GetAchieved() || Record.GetShowUnachieved();
        std::string const strName  = bShown ? Loc(Record.GetTitle().GetID().GetText()) : Loc("ACH_Secret_NAME");
        std::string const strDesc  = bShown ? Loc(Record.GetDescription().GetID().GetText()) : Loc("ACH_Secret_DESC");
        // The picture has three outcomes where the texts have two: ACH_Visible shows its own texts
        // but "img_unachieved", ACH_Secret gets "img_secret", and the achieved records 3 and 4 get
        // "ach_03" and "ach_04". The fixed "ach_0" prefix matches the %02u format for IDs up to 9.
        std::string const strImage = Record.GetAchieved()         ? "ach_0" + std::to_string(Record.GetID())
                                     : Record.GetShowUnachieved() ? "img_unachieved"
                                                                  : "img_secret";
        bCUnicodeString   strCell;
        ASSERT_TRUE(pList->GetItemText(i, strCell));
        EXPECT_EQ(Text(strCell), strName);
        // One element more than cchTextMax below, and zeroed, so the text stays terminated even if
        // all 256 characters are filled.
        TSWChar       acText[257] = {};
        tagUI_LVITEMW Item{};
        Item.mask       = 1;
        Item.iItem      = i;
        Item.iSubItem   = 1;
        Item.pszText    = acText;
        Item.cchTextMax = 256;
        ASSERT_TRUE(pList->GetItem(Item));
        EXPECT_EQ(Text(bCUnicodeString(acText)), strDesc);
        // The same buffer is reused for the next column, so the description has to be compared
        // before this call overwrites it.
        Item.iSubItem = 2;
        ASSERT_TRUE(pList->GetItem(Item));
        // Credits are not hidden for a secret: the row of ACH_Secret still shows its 30.
        EXPECT_EQ(Text(bCUnicodeString(acText)), std::to_string(Record.GetCredits()) + " " + strScore);
        EXPECT_EQ(std::string(pImages->GetBitmaps()[i].GetName().GetText()), strImage);
    }

    // Hiding empties the rows and lets the image lists go.
    EXPECT_FALSE(pList->OnGameMessage(g_iPageHidden, 0, 0));
    EXPECT_EQ(pList->GetItemCount(), 0);
    EXPECT_EQ(pList->GetNormalImageList(), nullptr);
    // Without an admin the list shows nothing.
    m_pAdmin.reset();
    pList->OnGameMessage(g_iPageShown, 0, 0);
    EXPECT_EQ(pList->GetItemCount(), 0);
}

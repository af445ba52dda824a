// The talk display of the script facade on real HUD pages: a spoken line
// opens the "Talk" page and shows its subtitle (the speaker's localised
// name and the line's text), the next line replaces it on the open page,
// the end of the line clears it and closes the page, and so does the end of
// the dialogue for a line cut off; a line whose key the string tables lack
// shows their mark of the missing text. The pickpocket screen is a page of
// the same HUD.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Script/ts_panelkit.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "script_saga/ts_scriptworld.h"
#include "tests/game/hud/ts_hudtestpages.h"

namespace
{
    class TalkDisplay : public CScriptWorld
    {
    protected:
        TalkDisplay() : CScriptWorld({})
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[info]\r\nprefix=info\r\ncsv=#K4:/data/compiled/info.csv\r\n"
                                 "bin=#K4:/data/compiled/info.bin\r\n"
                                 "[names]\r\nprefix=names\r\ncsv=#K4:/data/compiled/names.csv\r\n"
                                 "bin=#K4:/data/compiled/names.bin\r\n");
            m_Game.Files().Write("data/compiled/info.csv", "ID|English_Text\r\n"
                                                           "INFO_Ask|Can I help you?\r\n"
                                                           "INFO_Answer|Take my books to the courier.\r\n");
            m_Game.Files().Write("data/compiled/names.csv", "ID|English_Text\r\nFO_Scholar|The scholar\r\n");
        }
        void SetUp() override
        {
            CScriptWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
            ASSERT_NE(View(), nullptr);
        }
        void TearDown() override
        {
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            eCLocAdmin2::Shutdown();
            CScriptWorld::TearDown();
        }
        static gCTalkSpeakerView * View() { return HudTalkView(*gCHudSystem2::GetInstance()); }
        // What the page shows: "closed", or the view's state and text.
        static std::string Shown()
        {
            if (!Panelkit::IsPageVisible(gEHudPage_Talk))
                return "closed";
            gCTalkSpeakerView const * pView = View();
            std::string const         strText(bCString(pView->GetText()).GetText());
            return std::string(pView->IsVisible() ? "shown" : "hidden") + ":" + pView->GetSpeaker().GetText() + ":" +
                   pView->GetTextKey().GetText() + ":" + strText;
        }

        gCHudModule2 *                 m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
    };
} // namespace

TEST_F(TalkDisplay, ALineOpensThePageTheNextReplacesItAndItsEndClosesThePage)
{
    Entity const Hero    = Player();
    Entity const Scholar = Character("Scholar", gEAIMode_Talk);
    EXPECT_EQ(Shown(), "closed");

    Panelkit::StartTalk(Hero, bCString("info:INFO_Ask"));
    // The hero's name is not in the tables: his entity name stands for it.
    EXPECT_EQ(Shown(), "shown:PC_Hero:info:INFO_Ask:PC_Hero: Can I help you?");
    Panelkit::StartTalk(Scholar, bCString("info:INFO_Answer"));
    EXPECT_EQ(Shown(), "shown:Scholar:info:INFO_Answer:The scholar: Take my books to the courier.");
    EXPECT_EQ(bCString(View()->GetSpeakerName()).GetText(), std::string("The scholar"));

    Panelkit::StopTalk();
    EXPECT_EQ(Shown(), "closed");
    EXPECT_FALSE(View()->HasLine());
    EXPECT_EQ(bCString(View()->GetText()).GetText(), std::string());
    // A second end finds nothing to close and stays quiet.
    Panelkit::StopTalk();
    EXPECT_EQ(Shown(), "closed");
}

TEST_F(TalkDisplay, AKeyWithoutTextShowsTheMissingMarkAndAnEmptyKeyNothing)
{
    Entity const Scholar = Character("Scholar", gEAIMode_Talk);
    Panelkit::StartTalk(Scholar, bCString("info:INFO_Nowhere"));
    EXPECT_EQ(Shown(), "shown:Scholar:info:INFO_Nowhere:The scholar: N/A: info:INFO_Nowhere");
    // A line without a key clears the subtitle: the page has no line to
    // show while it stays open for the line's end.
    Panelkit::StartTalk(Scholar, bCString());
    EXPECT_EQ(Shown(), "hidden:::");
    EXPECT_FALSE(View()->HasLine());
    Panelkit::StopTalk();
    EXPECT_EQ(Shown(), "closed");
}

TEST_F(TalkDisplay, TheDialoguesEndClearsALineCutOff)
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    ASSERT_NE(pModule, nullptr);
    gCInfoSystem * pSystem = pModule->GetSystem();
    ASSERT_NE(pSystem, nullptr);
    Entity const Scholar = Character("Scholar", gEAIMode_Talk);
    Panelkit::StartTalk(Scholar, bCString("info:INFO_Answer"));
    ASSERT_EQ(Shown(), "shown:Scholar:info:INFO_Answer:The scholar: Take my books to the courier.");
    // The line's command never reaches its end: the dialogue is ended.
    pSystem->EndInfoSystem(nullptr, true);
    EXPECT_EQ(Shown(), "closed");
    EXPECT_FALSE(View()->HasLine());
}

// The pickpocket screen on the same HUD: opening it opens the "Pickpocket"
// page on its victim; it ends when the script closes it (the page closes
// too) or when the player closes the page, and a new game leaves none open.
TEST_F(TalkDisplay, ThePickpocketScreenIsTheHudsPageAndEndsWithIt)
{
    Entity const Victim = Character("Farmer", gEAIMode_Talk);
    ASSERT_FALSE(Panelkit::IsBrowsingPickpocket());
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), None);

    // Closed by the script: the page goes with the screen.
    Panelkit::OpenPickpocket(Victim, 1500);
    EXPECT_TRUE(Panelkit::IsPageVisible(gEHudPage_Pickpocket));
    EXPECT_TRUE(Panelkit::IsBrowsingPickpocket());
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), Victim);
    Panelkit::ClosePickpocket();
    EXPECT_FALSE(Panelkit::IsPageVisible(gEHudPage_Pickpocket));
    EXPECT_FALSE(Panelkit::IsBrowsingPickpocket());
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), None);

    // Closed by the player on the HUD: the screen ends with its page.
    Panelkit::OpenPickpocket(Victim, 1500);
    ASSERT_TRUE(Panelkit::IsBrowsingPickpocket());
    ASSERT_TRUE(gCHudSystem2::GetInstance()->Close(gEHudPage_Pickpocket));
    EXPECT_FALSE(Panelkit::IsBrowsingPickpocket());
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), None);

    // A second opening over an open page keeps the page and takes the new
    // victim; the next game's start leaves no screen to browse.
    Entity const Other = Character("Miller", gEAIMode_Talk);
    Panelkit::OpenPickpocket(Victim, 1500);
    Panelkit::OpenPickpocket(Other, 1500);
    EXPECT_TRUE(Panelkit::IsPageVisible(gEHudPage_Pickpocket));
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), Other);
    Panelkit::Init();
    EXPECT_FALSE(Panelkit::IsBrowsingPickpocket());
    EXPECT_EQ(Panelkit::GetPickpocketVictim(), None);
}

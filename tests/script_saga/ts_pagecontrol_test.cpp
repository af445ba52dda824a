// The page-control scripts of the HUD's pages and the menu: what each page
// answers to a right click, Escape, an opening asked for and another page
// opening or closing, what it does when shown or hidden; the page toggles
// of the player's keys.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_configadmin.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // These numbers go into the first field of the record that Send hands to a script. The scripts
    // compare against the same values, so a change on one side alone turns a message into an
    // unknown one, to which they answer 0.
    constexpr TSI32 s_iRightClick = 32813;
    constexpr TSI32 s_iEscape     = 32814;
    constexpr TSI32 s_iQueryOpen  = 32815;
    constexpr TSI32 s_iOpening    = 32823;
    constexpr TSI32 s_iClosing    = 32824;
    constexpr TSI32 s_iShown      = 32825;
    constexpr TSI32 s_iHidden     = 32826;

    // The answer byte as the script left it: untouched, false or true.
    enum EAnswerByte
    {
        // Three states are needed because a result of 1 does not tell which answer was given. The
        // inventory page returns 1 both when the loot opens and when it closes, and the byte is
        // true in the first case and false in the second.
        Untouched,
        False,
        True
    };

    // The tests share one HUD, m_Hud, and one table of scripted answers. Both keep their state
    // between the rows of a test, so a row first sets up whatever it depends on, then calls a
    // script through Send or CallWith, then reads the result, the HUD or the log.
    class PageControl : public CReactionWorld
    {
    protected:
        PageControl() : CReactionWorld({"IsPlayerTransformed", "Interrupt"}) {}

        // Pages are opened in the order given, on top of whatever is already open. Nothing is
        // closed here, so a caller that needs an exact set calls HideAllPages first.
        void ShowPages(std::vector<gEHudPage> const & a_arrPages)
        {
            for (gEHudPage enuPage : a_arrPages)
                m_Hud.Open(enuPage);
        }
        void HideAllPages()
        {
            // Both ends are included. The loop relies on the page values running without a gap
            // from Game to Loading; a page outside that range would stay open from one row to the
            // next. Pages that are not open are asked to close as well.
            for (TSI32 i = gEHudPage_Game; i <= gEHudPage_Loading; ++i)
                m_Hud.Close(static_cast<gEHudPage>(i));
        }
        // The script's result; the answer byte as it was left.
        static TSI32 Send(char const * a_pcScript, TSI32 a_iMessage, TSI32 a_iPage, EAnswerByte & a_enuByte)
        {
            // A byte the script would not write: untouched stays visible.
            unsigned char    u8Byte = 0x5A;
            // The record lives in this stack frame and reaches the script as a plain integer
            // address. The script may therefore use it during the call but must not keep it.
            gSHudPageMessage Record{a_iMessage, a_iPage, 0};
            // Opening and closing carry the address of the answer byte in the last field; for the
            // other messages it stays 0. Those messages therefore report Untouched whatever the
            // script does, and a row for them must expect that.
            if (a_iMessage == s_iOpening || a_iMessage == s_iClosing)
                Record.second = reinterpret_cast<std::intptr_t>(&u8Byte);
            TSI32 const iResult = CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(&Record));
            // With 0x5A still in place the byte counts as untouched, 0 gives False and any other
            // value, such as 1, gives True. A script that wrote exactly 0x5A could not be told
            // from one that wrote nothing.
            a_enuByte           = u8Byte == 0x5A ? Untouched : (u8Byte ? True : False);
            return iResult;
        }
        void SetTransformed(bool a_bTransformed)
        {
            // The flag is captured by value because the function stays in the answer table after
            // this method returns. It also stays for later rows until it is replaced, so a test
            // that uses it has to set false as deliberately as true.
            scriptworld::Answers()["IsPlayerTransformed"] = [a_bTransformed](Entity const &, Entity const &,
                                                                             std::intptr_t) -> TSI32
            { return a_bTransformed ? 1 : 0; };
        }
    };
} // namespace

// Row by row: each page with the messages it answers and a page p that
// matters, beside one it does not.
TEST_F(PageControl, EachPageAnswersItsMessagesAsItsRulesSay)
{
    // The returned entity is not needed here; the call is made for what it sets up before the
    // scripts run.
    Hero();
    struct SCase
    {
        char const *           m_pcScript;
        // Opened before the message is sent. An empty list sends the message to a page that is not
        // shown, which matters for Escape: the inventory answers 1 when it is open and 0 when it
        // is not.
        std::vector<gEHudPage> m_arrVisible;
        bool                   m_bTransformed;
        TSI32                  m_iMessage;
        // The page the message is about, not the page whose script runs. Right click and Escape
        // concern no other page, so their rows pass 0.
        TSI32                  m_iPage;
        TSI32                  m_iResult;
        EAnswerByte            m_enuByte;
        // The whole set of open pages expected afterwards, not just the changes. For Escape on
        // Menu_Game it lists Menu_Game and Menu_Main, because the script opens the main menu and
        // this HUD does not close the page it came from.
        std::vector<gEHudPage> m_arrVisibleAfter;
    };
    // For a query a result of 1 refuses the page: CraftSelect, while shown, gives 1 for the map
    // and 0 for the loot. For an opening or closing, 1 comes with a written byte and 0 with an
    // untouched one. The byte can go either way: the inventory says true when the loot opens and
    // false when it closes, while the dialogue says false when the trade opens and true when it
    // closes.
    SCase const arrCases[] = {
        // Game
        {"OnControl_Game", {gEHudPage_Game}, false, s_iQueryOpen, gEHudPage_Menu_Main, 0, Untouched, {gEHudPage_Game}},
        {"OnControl_Game", {gEHudPage_Game}, false, s_iOpening, gEHudPage_Menu_Main, 1, False, {gEHudPage_Game}},
        {"OnControl_Game", {gEHudPage_Game}, false, s_iOpening, gEHudPage_Inventory, 0, Untouched, {gEHudPage_Game}},
        {"OnControl_Game", {gEHudPage_Game}, false, s_iEscape, 0, 0, Untouched, {gEHudPage_Game}},
        // Inventory: Escape closes it unless the loot is beside it
        {"OnControl_Inventory", {gEHudPage_Inventory}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Inventory",
         {gEHudPage_Inventory, gEHudPage_Loot},
         false,
         s_iEscape,
         0,
         0,
         Untouched,
         {gEHudPage_Inventory, gEHudPage_Loot}},
        {"OnControl_Inventory", {gEHudPage_Inventory}, false, s_iRightClick, 0, 1, Untouched, {}},
        {"OnControl_Inventory", {}, false, s_iEscape, 0, 0, Untouched, {}},
        {"OnControl_Inventory",
         {gEHudPage_Inventory},
         true,
         s_iQueryOpen,
         gEHudPage_Inventory,
         1,
         Untouched,
         {gEHudPage_Inventory}},
        {"OnControl_Inventory",
         {gEHudPage_Inventory},
         false,
         s_iQueryOpen,
         gEHudPage_Inventory,
         0,
         Untouched,
         {gEHudPage_Inventory}},
        {"OnControl_Inventory", {}, false, s_iOpening, gEHudPage_Character, 1, False, {}},
        {"OnControl_Inventory", {}, false, s_iOpening, gEHudPage_Map, 0, Untouched, {}},
        {"OnControl_Inventory", {}, false, s_iOpening, gEHudPage_Loot, 1, True, {}},
        {"OnControl_Inventory", {}, false, s_iClosing, gEHudPage_Loot, 1, False, {}},
        // Character and Log
        {"OnControl_Character", {gEHudPage_Character}, false, s_iRightClick, 0, 1, Untouched, {}},
        {"OnControl_Character",
         {gEHudPage_Character},
         true,
         s_iQueryOpen,
         gEHudPage_Character,
         1,
         Untouched,
         {gEHudPage_Character}},
        {"OnControl_Character", {}, false, s_iOpening, gEHudPage_Inventory, 1, False, {}},
        {"OnControl_Character", {}, false, s_iOpening, gEHudPage_Character, 0, Untouched, {}},
        {"OnControl_Log", {gEHudPage_Log}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Log", {gEHudPage_Log}, true, s_iQueryOpen, gEHudPage_Log, 1, Untouched, {gEHudPage_Log}},
        {"OnControl_Log", {gEHudPage_Log}, true, s_iQueryOpen, gEHudPage_Map, 0, Untouched, {gEHudPage_Log}},
        {"OnControl_Log", {}, false, s_iOpening, gEHudPage_Talk, 1, False, {}},
        // Map: Escape only
        {"OnControl_Map", {gEHudPage_Map}, false, s_iRightClick, 0, 0, Untouched, {gEHudPage_Map}},
        {"OnControl_Map", {gEHudPage_Map}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Map", {}, false, s_iOpening, gEHudPage_Game, 0, Untouched, {}},
        {"OnControl_Map", {}, false, s_iOpening, gEHudPage_Log, 1, False, {}},
        // CraftSelect and ItemSelect veto the game's pages while shown
        {"OnControl_CraftSelect",
         {gEHudPage_CraftSelect},
         false,
         s_iQueryOpen,
         gEHudPage_Map,
         1,
         Untouched,
         {gEHudPage_CraftSelect}},
        {"OnControl_CraftSelect",
         {gEHudPage_CraftSelect},
         false,
         s_iQueryOpen,
         gEHudPage_Loot,
         0,
         Untouched,
         {gEHudPage_CraftSelect}},
        {"OnControl_CraftSelect", {gEHudPage_CraftSelect}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_CraftSelect", {}, false, s_iEscape, 0, 0, Untouched, {}},
        {"OnControl_ItemSelect",
         {gEHudPage_ItemSelect},
         false,
         s_iQueryOpen,
         gEHudPage_Inventory,
         1,
         Untouched,
         {gEHudPage_ItemSelect}},
        {"OnControl_ItemSelect", {gEHudPage_ItemSelect}, false, s_iRightClick, 0, 1, Untouched, {}},
        {"OnControl_ItemSelect", {}, false, s_iOpening, gEHudPage_Game, 1, False, {}},
        // Loot and Pickpocket
        {"OnControl_Loot", {gEHudPage_Loot}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Loot", {gEHudPage_Loot}, false, s_iQueryOpen, gEHudPage_Inventory, 0, Untouched, {gEHudPage_Loot}},
        {"OnControl_Pickpocket",
         {gEHudPage_Pickpocket},
         false,
         s_iQueryOpen,
         gEHudPage_Inventory,
         1,
         Untouched,
         {gEHudPage_Pickpocket}},
        {"OnControl_Pickpocket",
         {gEHudPage_Pickpocket},
         false,
         s_iQueryOpen,
         gEHudPage_Dialog,
         0,
         Untouched,
         {gEHudPage_Pickpocket}},
        {"OnControl_Pickpocket", {gEHudPage_Pickpocket}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Pickpocket", {}, false, s_iEscape, 0, 0, Untouched, {}},
        // Trade over the dialogue
        {"OnControl_Trade", {gEHudPage_Trade}, false, s_iEscape, 0, 1, Untouched, {}},
        {"OnControl_Trade", {}, false, s_iRightClick, 0, 0, Untouched, {}},
        {"OnControl_Dialog", {}, false, s_iOpening, gEHudPage_Trade, 1, False, {}},
        {"OnControl_Dialog", {}, false, s_iClosing, gEHudPage_Trade, 1, True, {}},
        {"OnControl_Dialog", {}, false, s_iOpening, gEHudPage_Loot, 0, Untouched, {}},
        {"OnControl_Dialog",
         {gEHudPage_Dialog},
         false,
         s_iQueryOpen,
         gEHudPage_Menu_Main,
         1,
         Untouched,
         {gEHudPage_Dialog}},
        {"OnControl_Dialog",
         {gEHudPage_Dialog},
         false,
         s_iQueryOpen,
         gEHudPage_Trade,
         0,
         Untouched,
         {gEHudPage_Dialog}},
        {"OnControl_Talk", {gEHudPage_Talk}, false, s_iQueryOpen, gEHudPage_Menu_Game, 1, Untouched, {gEHudPage_Talk}},
        {"OnControl_Talk", {}, false, s_iQueryOpen, gEHudPage_Menu_Game, 0, Untouched, {}},
        // The menu
        {"OnControl_Menu_Main",
         {gEHudPage_Menu_Main},
         false,
         s_iQueryOpen,
         gEHudPage_Inventory,
         1,
         Untouched,
         {gEHudPage_Menu_Main}},
        {"OnControl_Menu_Main",
         {gEHudPage_Menu_Main},
         false,
         s_iQueryOpen,
         gEHudPage_Menu_Load,
         0,
         Untouched,
         {gEHudPage_Menu_Main}},
        {"OnControl_Menu_Main", {}, false, s_iOpening, gEHudPage_Menu_Audio, 1, False, {}},
        {"OnControl_Menu_Main", {}, false, s_iOpening, gEHudPage_Loading, 1, False, {}},
        {"OnControl_Menu_Main", {}, false, s_iOpening, gEHudPage_Menu_Credits, 0, Untouched, {}},
        {"OnControl_Menu_Main", {gEHudPage_Menu_Main}, false, s_iEscape, 0, 0, Untouched, {gEHudPage_Menu_Main}},
        {"OnControl_Menu_Game", {}, false, s_iOpening, gEHudPage_Menu_Save, 0, Untouched, {}},
        {"OnControl_Menu_Game", {}, false, s_iOpening, gEHudPage_Menu_Options, 1, False, {}},
        {"OnControl_Menu_Game",
         {gEHudPage_Menu_Game},
         false,
         s_iEscape,
         0,
         1,
         Untouched,
         {gEHudPage_Menu_Game, gEHudPage_Menu_Main}},
        {"OnControl_Menu_Game", {gEHudPage_Menu_Game}, false, s_iRightClick, 0, 0, Untouched, {gEHudPage_Menu_Game}},
        {"OnControl_Menu_Options", {}, false, s_iOpening, gEHudPage_Menu_System, 0, Untouched, {}},
        {"OnControl_Menu_Options", {}, false, s_iOpening, gEHudPage_Menu_Credits, 1, False, {}},
        {"OnControl_Menu_Audio",
         {gEHudPage_Menu_Audio},
         false,
         s_iRightClick,
         0,
         1,
         Untouched,
         {gEHudPage_Menu_Audio, gEHudPage_Menu_Main}},
        {"OnControl_Menu_Audio", {}, false, s_iEscape, 0, 0, Untouched, {}},
        {"OnControl_Menu_Audio", {}, false, s_iOpening, gEHudPage_Menu_Audio, 1, False, {}},
        {"OnControl_Menu_Save",
         {gEHudPage_Menu_Save},
         false,
         s_iQueryOpen,
         gEHudPage_Talk,
         1,
         Untouched,
         {gEHudPage_Menu_Save}},
        {"OnControl_Menu_Credits",
         {gEHudPage_Menu_Credits},
         false,
         s_iEscape,
         0,
         1,
         Untouched,
         {gEHudPage_Menu_Credits, gEHudPage_Menu_Main}},
        {"OnControl_Outro",
         {gEHudPage_Outro},
         false,
         s_iQueryOpen,
         gEHudPage_Inventory,
         0,
         Untouched,
         {gEHudPage_Outro}},
        {"OnControl_Outro", {}, false, s_iOpening, gEHudPage_Game, 1, False, {}},
        {"OnControl_Menu_Back", {}, false, s_iOpening, gEHudPage_Menu_Cheats, 0, Untouched, {}},
        {"OnControl_Menu_Back", {}, false, s_iOpening, gEHudPage_Outro, 1, False, {}},
        {"OnControl_Menu_Back", {}, false, s_iOpening, gEHudPage_Game, 1, False, {}},
    };
    // The HUD here has no page windows: it opens and closes what it is
    // asked to and leaves the hiding of the other pages to the real pages.
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " message " + std::to_string(Case.m_iMessage) + " page " +
                     std::to_string(Case.m_iPage));
        // Closing comes before showing, since the previous row may have left pages open that it
        // did not start with, such as the main menu after Escape on a menu page.
        HideAllPages();
        ShowPages(Case.m_arrVisible);
        // Set before the message is sent, because the script asks for it during the call. Each row
        // sets it, so a true from one row does not reach the next.
        SetTransformed(Case.m_bTransformed);
        EAnswerByte enuByte = Untouched;
        EXPECT_EQ(Send(Case.m_pcScript, Case.m_iMessage, Case.m_iPage, enuByte), Case.m_iResult);
        EXPECT_EQ(enuByte, Case.m_enuByte);
        // Each page is compared, listed or not, so a script that opens or closes something
        // unexpected fails the row as well.
        for (TSI32 i = gEHudPage_Game; i <= gEHudPage_Loading; ++i)
        {
            bool const bWanted   = std::find(Case.m_arrVisibleAfter.begin(), Case.m_arrVisibleAfter.end(),
                                             static_cast<gEHudPage>(i)) != Case.m_arrVisibleAfter.end();
            // Menu_Back is left out of the comparison: the rows do not list it, and a script may
            // show it behind a menu page without failing the row.
            bool const bBackdrop = i == gEHudPage_Menu_Back;
            if (!bBackdrop)
            {
                EXPECT_EQ(m_Hud.IsPageOpen(static_cast<gEHudPage>(i)), bWanted) << "page " << i;
            }
        }
    }
}

// A null record and a foreign message do nothing and answer 0.
TEST_F(PageControl, ANullRecordOrAnUnknownMessageAsksNothing)
{
    // Two open pages serve as witnesses: a script that acted on one of the calls below by closing
    // its page would be caught by the checks after the loop.
    ShowPages({gEHudPage_Inventory, gEHudPage_Menu_Audio});
    for (char const * pcScript : {"OnControl_Game", "OnControl_Inventory", "OnControl_Menu_Audio",
                                  "OnControl_Menu_Back", "OnControl_Dialog", "OnControl_Loading"})
    {
        SCOPED_TRACE(pcScript);
        // The parameter is 0 where the other calls pass the record's address, so each script has
        // to test it before reading a message from it.
        EXPECT_EQ(CallWith(pcScript, None, None, 0), 0);
        EAnswerByte enuByte = Untouched;
        // 32817 is none of the message numbers defined at the top. The byte is not checked,
        // because Send attaches none to this message.
        EXPECT_EQ(Send(pcScript, 32817, gEHudPage_Game, enuByte), 0);
        // An opening without an answer byte: handled, nothing written.
        gSHudPageMessage Record{s_iOpening, gEHudPage_Outro, 0};
        // The result is deliberately not compared, since the scripts differ here: Menu_Back, for
        // one, answers the opening of Outro with 1. What counts is that a script tests the last
        // field before writing through it.
        CallWith(pcScript, None, None, reinterpret_cast<std::intptr_t>(&Record));
    }
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Inventory));
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Menu_Audio));
}

// What the pages do when they are shown and hidden.
TEST_F(PageControl, ShownAndHiddenPagesMuteSaveAndRestore)
{
    Hero();
    struct SCase
    {
        char const *             m_pcScript;
        TSI32                    m_iMessage;
        // The complete log expected from the one call, in order. An empty list means that nothing
        // at all may be logged.
        std::vector<std::string> m_arrLogged;
    };
    // The order within a row is part of the check: when the game page hides, the screenshot is
    // updated before the pause. The game page resumes when shown and pauses when hidden, while the
    // log page does the reverse. Menu_Load has an empty list, so hiding it must not save the
    // configuration as hiding the audio or system page does.
    SCase const arrCases[] = {
        {"OnControl_Game", s_iShown, {"Mute:None:4:0", "Mute:None:1:0", "Mute:None:7:0", "Resume:None"}},
        {"OnControl_Game",
         s_iHidden,
         {"Mute:None:4:1", "Mute:None:1:1", "Mute:None:7:1", "UpdateScreenShot:None", "Pause:None"}},
        {"OnControl_Inventory", s_iShown, {"SetPageMode:None:6:0"}},
        {"OnControl_Inventory", s_iHidden, {"StopEvent:None:closeinventory:1", "SetPageMode:None:0:0"}},
        {"OnControl_Log", s_iShown, {"Pause:None"}},
        {"OnControl_Log", s_iHidden, {"Resume:None"}},
        {"OnControl_Loading", s_iShown, {"ReadConfigUser:None"}},
        {"OnControl_Loading", s_iHidden, {"WriteConfigUser:None"}},
        {"OnControl_Menu_Main", s_iShown, {"Show:None:26:1"}},
        {"OnControl_Menu_Video", s_iShown, {"Show:None:26:1", "SendGameMessage:None:32791:0:0:19:0"}},
        {"OnControl_Menu_Settings", s_iShown, {"Show:None:26:1", "SendGameMessage:None:32791:0:0:22:0"}},
        {"OnControl_Menu_System", s_iShown, {"Show:None:26:1"}},
        {"OnControl_Menu_Audio", s_iHidden, {"SaveConfiguration:None"}},
        {"OnControl_Menu_System", s_iHidden, {"SaveConfiguration:None"}},
        {"OnControl_Menu_Load", s_iHidden, {}},
        {"OnControl_Outro", s_iShown, {"Show:None:26:1"}},
    };
    // The user's page mode outlives a test (the game has one per process):
    // the inventory's hiding restores it, so it starts from the game's 0.
    Panelkit::SetPageMode(0, true);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " message " + std::to_string(Case.m_iMessage));
        // Discards what the set-up and the previous row logged, so that the comparison below sees
        // this message's calls alone.
        ScriptLog::Take();
        EAnswerByte enuByte = Untouched;
        // The script answers 0 to being shown or hidden. The page field is 0, as these messages
        // concern the script's own page.
        EXPECT_EQ(Send(Case.m_pcScript, Case.m_iMessage, 0, enuByte), 0);
        EXPECT_EQ(ScriptLog::Take(), Case.m_arrLogged);
    }
}

// An options page that hides writes the user's options to his options
// file, so that what he set there is there at the next start; pages
// without options, and an options page shown, write nothing.
TEST_F(PageControl, AnOptionsPageThatHidesWritesTheUsersOptionsFile)
{
    Hero();
    struct SCase
    {
        char const * m_pcScript;
        TSI32        m_iMessage;
        // Checked in both directions: true requires the file to exist after the message, false
        // requires it to be absent.
        bool         m_bWrites;
    };
    // Audio appears twice, hidden and shown, which proves that the message decides and not just
    // the page. Load and Main are hidden too but write nothing, so hiding alone is not enough
    // either.
    SCase const arrCases[] = {
        {"OnControl_Menu_Video", s_iHidden, true},  {"OnControl_Menu_Audio", s_iHidden, true},
        {"OnControl_Menu_Input", s_iHidden, true},  {"OnControl_Menu_Settings", s_iHidden, true},
        {"OnControl_Menu_System", s_iHidden, true}, {"OnControl_Menu_Audio", s_iShown, false},
        {"OnControl_Menu_Load", s_iHidden, false},  {"OnControl_Menu_Main", s_iHidden, false},
    };
    // Raised before each use, so the eight rows get 11 to 18. With a different volume in each row,
    // a value left from an earlier row cannot pass for the one just set.
    int iVolume = 10;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " message " + std::to_string(Case.m_iMessage));
        // A file written by the previous row would make the existence check pass by itself.
        // Removing a file that is not there is no error, so this also works on the first row.
        std::filesystem::remove(m_Game.Files().Path("data/appdata/ConfigUser.xml"));
        std::string const strVolume = std::to_string(++iVolume);
        // Puts a fresh value into the options layer for the hiding page to write out. If this
        // failed, the search in the file would prove nothing, so the assertion ends the whole test
        // and not just the row.
        ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Engine/Audio/Volume/Master"),
                                                          bCString(strVolume.c_str())));
        EAnswerByte enuByte = Untouched;
        Send(Case.m_pcScript, Case.m_iMessage, 0, enuByte);
        // An assertion rather than an expectation, because the lines below read the file and need
        // it to exist.
        ASSERT_EQ(m_Game.Files().Exists("data/appdata/ConfigUser.xml"), Case.m_bWrites);
        if (Case.m_bWrites)
        {
            std::string const strText = m_Game.Files().Read("data/appdata/ConfigUser.xml");
            // The closing quote is part of the search, so 11 is not found inside a longer number
            // such as 110. On a failure the whole file is printed.
            EXPECT_NE(strText.find("Master=\"" + strVolume + "\""), std::string::npos) << strText;
        }
    }
}

// The game page keeps the menu closed during cut scenes and lock picking.
TEST_F(PageControl, TheGamePageVetoesTheMenuInACutSceneOrWhileLockPicking)
{
    Hero();
    struct SCase
    {
        int   m_iMode;
        TSI32 m_iPage;
        TSI32 m_iResult;
    };
    // Mode and page both have to match. Mode 2 refuses Menu_Main but lets Inventory through, and
    // mode 7 lets the same Menu_Main through. Mode 5 refuses Outro but not Loading.
    SCase const arrCases[] = {
        {2, gEHudPage_Menu_Main, 1}, {5, gEHudPage_Outro, 1},   {7, gEHudPage_Menu_Main, 0},
        {2, gEHudPage_Inventory, 0}, {5, gEHudPage_Loading, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_iMode) + " page " + std::to_string(Case.m_iPage));
        // The mode is set on the HUD itself, where the script has to look it up: the message
        // carries the page asked for but not the mode.
        m_Hud.SetPageMode(static_cast<gEPageMode>(Case.m_iMode), false);
        EAnswerByte enuByte = Untouched;
        EXPECT_EQ(Send("OnControl_Game", s_iQueryOpen, Case.m_iPage, enuByte), Case.m_iResult);
    }
}

// Menu_DenyPage: a game page (2 to 12) while a menu page up to the cheats
// is visible.
TEST_F(PageControl, TheMenuDeniesTheGamePagesWhileAMenuPageIsUp)
{
    struct SCase
    {
        std::vector<gEHudPage> m_arrVisible;
        TSI32                  m_iPage;
        TSI32                  m_iResult;
    };
    // The rows probe the edges of both conditions. With Menu_Main open, Inventory is denied, while
    // Game, another menu page and -1 are not. With Menu_Back or Outro open instead, a game page is
    // let through, so neither counts as a menu page here.
    SCase const arrCases[] = {
        {{gEHudPage_Menu_Main}, gEHudPage_Inventory, 1},
        {{gEHudPage_Menu_Cheats}, gEHudPage_Talk, 1},
        {{gEHudPage_Menu_Main}, gEHudPage_Game, 0},
        {{gEHudPage_Menu_Main}, gEHudPage_Menu_Load, 0},
        {{gEHudPage_Menu_Back}, gEHudPage_Inventory, 0},
        {{gEHudPage_Outro}, gEHudPage_Map, 0},
        {{}, gEHudPage_Inventory, 0},
        {{gEHudPage_Menu_Main}, -1, 0},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::to_string(Case.m_iPage));
        HideAllPages();
        ShowPages(Case.m_arrVisible);
        // This script takes the page number itself as its parameter, where the OnControl scripts
        // take the address of a record.
        EXPECT_EQ(CallWith("Menu_DenyPage", None, None, Case.m_iPage), Case.m_iResult);
    }
}

// The quick bar key steps UserMin to UserMax to UserSlot to UserMin and
// leaves every other mode; it never consumes the key.
TEST_F(PageControl, TheQuickBarStepsThroughTheUsersModes)
{
    struct SCase
    {
        int m_iMode;
        int m_iAfter;
    };
    // The first three rows form the cycle 4 to 7 to 6 and back to 4; the other five map to
    // themselves. Together they cover each mode from 0 to 7.
    SCase const arrCases[] = {{4, 7}, {6, 4}, {7, 6}, {0, 0}, {1, 1}, {2, 2}, {3, 3}, {5, 5}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iMode);
        // The mode is set afresh for each row, so a row does not depend on where the previous step
        // ended.
        m_Hud.SetPageMode(static_cast<gEPageMode>(Case.m_iMode), false);
        EXPECT_EQ(CallWith("OnAction_Quickbar", None, None, 0), 0);
        EXPECT_EQ(static_cast<int>(m_Hud.GetPageMode()), Case.m_iAfter);
    }
}

// The inventory key opens the page and starts its state and tutorial, or
// closes it; a transformed player's opening is vetoed by the HUD, so
// nothing starts.
TEST_F(PageControl, TheInventoryKeyOpensWithItsStateOrCloses)
{
    Entity const Player = Hero();
    // Drops whatever creating the player logged, so that the StartEvent check below sees what the
    // key press caused.
    ScriptLog::Take();
    EXPECT_EQ(CallWith("OnAction_Inventory", Player, None, 0), 1);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Inventory));
    // The list must match exactly, so one press starts one event. It is the same closeinventory
    // event that the inventory page's script stops when the page is hidden.
    EXPECT_EQ(Logged("StartEvent"), std::vector<std::string>{"StartEvent:None:closeinventory:1"});
    // The same action closes the page because it is now open; the result is 1 for both presses.
    EXPECT_EQ(CallWith("OnAction_Inventory", Player, None, 0), 1);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Inventory));

    EXPECT_EQ(CallWith("OnAction_Map", Player, None, 0), 1);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Map));
    EXPECT_EQ(CallWith("OnAction_Map", Player, None, 0), 1);
    EXPECT_FALSE(m_Hud.IsPageOpen(gEHudPage_Map));
    // The equipment action opens the Character page. That page is left open, and the log is then
    // opened beside it, which this HUD allows.
    EXPECT_EQ(CallWith("OnAction_Equipment", Player, None, 0), 1);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Character));
    EXPECT_EQ(CallWith("OnAction_Log", Player, None, 0), 1);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Log));
}

// Leaving the trade, by the menu key or by the page's close button, asks
// first when anything is chosen on either side; the question cannot be
// shown here, so such a trade stays open. The button leaves only on its
// own event.
TEST_F(PageControl, LeavingTheTradeAsksOnlyWithAChoiceOnEitherSide)
{
    Entity const Player = Hero();
    Entity const Trader = Fighter("Trader");
    // The session is a process-wide singleton and is given a raw pointer here, so the trader has
    // to outlive its use and the pointer is cleared at the end of the test.
    gCSession::GetInstance()->SetTrader(static_cast<eCDynamicEntity *>(Trader.GetInstance()));
    // The returned index is what SetSelection takes below. It belongs to the trader's inventory,
    // as iApple belongs to the player's, and the two must not be swapped. Each stack holds one
    // item, so choosing 1 takes all of it.
    TSI32 const iSword =
        static_cast<gCInventory_PS *>(Trader.GetInstance()->GetPropertySet(eEPropertySetType_Inventory))
            ->CreateItems(MakeItemTemplate("It_Sword", gEItemUseType_1H), 1, gEStackType_Normal);
    TSI32 const iApple =
        static_cast<gCInventory_PS *>(Player.GetInstance()->GetPropertySet(eEPropertySetType_Inventory))
            ->CreateItems(MakeItemTemplate("It_Apple", gEItemUseType_None), 1, gEStackType_Normal);
    struct SCase
    {
        char const * m_pcName;
        // Amounts rather than flags: how many pieces of the stack are selected, with 0 for no
        // choice.
        int          m_iTraderChosen;
        int          m_iPlayerChosen;
        bool         m_bAsked;
    };
    SCase const arrCases[] = {
        {"nothing chosen", 0, 0, false},
        {"the trader's sword chosen", 1, 0, true},
        {"the player's apple chosen", 0, 1, true},
    };
    // Each row runs twice, first with the menu key and then with the button, which makes six
    // rounds that have to agree on whether to ask.
    for (SCase const & Case : arrCases)
        for (bool const bButton : {false, true})
        {
            SCOPED_TRACE(Case.m_pcName);
            SCOPED_TRACE(bButton ? "the close button" : "the menu key");
            HideAllPages();
            ShowPages({gEHudPage_Trade});
            // Both sides are set in each round, zeros included, so that a choice from the previous
            // row does not linger and cause a question.
            PSInventory(Trader).SetSelection(iSword, Case.m_iTraderChosen);
            PSInventory(Player).SetSelection(iApple, Case.m_iPlayerChosen);
            ScriptLog::Take();
            if (bButton)
            {
                eCButtonEventArgs * pArgs = eCButtonEventArgs::Spawn(nullptr, nullptr);
                // The cast to the base class comes before the cast to an integer, so that the
                // number is the address of the base part. An integer carries no type, and the
                // script could not adjust the pointer itself.
                EXPECT_EQ(CallWith("BtnEvent_OnClick_LeaveTrade", None, None,
                                   reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs))),
                          0);
                // Released after the call, since the script reads the arguments while it runs.
                pArgs->Release();
            }
            else
            {
                EAnswerByte enuByte = Untouched;
                // Escape is answered with 1 in all three rows, even when the page stays open, so
                // the result does not show whether the trade was left.
                EXPECT_EQ(Send("OnControl_Trade", s_iEscape, 0, enuByte), 1);
            }
            // Counts the attempts to ask: exactly one with a choice on either side, none without.
            EXPECT_EQ(Logged("ModalClosePage").size(), Case.m_bAsked ? 1u : 0u);
            EXPECT_EQ(m_Hud.IsPageOpen(gEHudPage_Trade), Case.m_bAsked) << "closed at once, or kept without an answer";
        }
    // Nothing chosen, but no button's event: the page stays.
    HideAllPages();
    ShowPages({gEHudPage_Trade});
    PSInventory(Trader).SetSelection(iSword, 0);
    PSInventory(Player).SetSelection(iApple, 0);
    // The parameter is 0 instead of event arguments. Both selections were cleared above, so a
    // choice cannot be the reason why the page stays open.
    EXPECT_EQ(CallWith("BtnEvent_OnClick_LeaveTrade", None, None, 0), 0);
    EXPECT_TRUE(m_Hud.IsPageOpen(gEHudPage_Trade));
    // Later tests in the same process see the same session, and without this it would still point
    // to this test's trader.
    gCSession::GetInstance()->SetTrader(nullptr);
}

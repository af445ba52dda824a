// The buttons of the main menu: each opens its page on a button's event
// and on nothing else; the new game and the quit wait for the player's
// confirmation; the save button is disabled while no game runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the menu scripts by name and checks what they leave behind, either lines in the script
    // log or the enabled flag of the event they were given. The click tests empty the log, spawn a
    // button event or a static one, pass its address to the script as an integer, then compare the
    // log lines they filter out with a table. The message tests set an ID and the enabled flag on
    // a button event and read the flag back after the call. In both, the test holds the event
    // until the script has returned and then releases it.
    class MenuButtons : public CReactionWorld
    {
    protected:
        MenuButtons() : CReactionWorld({}) {}

        // The page openings and the world's calls a click makes.
        static std::vector<std::string> Click(char const * a_pcScript, bool a_bButton)
        {
            // Drops what earlier calls logged, so that the lines read below come from this click.
            ScriptLog::Take();
            // Both branches are cast to the base class first, so the integer handed over is the
            // base's address whichever event was spawned.
            eCScriptEventArgs * pArgs =
                a_bButton ? static_cast<eCScriptEventArgs *>(eCButtonEventArgs::Spawn(nullptr, nullptr))
                          : static_cast<eCScriptEventArgs *>(eCStaticEventArgs::Spawn(nullptr, nullptr));
            EXPECT_EQ(CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(pArgs)), 0);
            pArgs->Release();
            std::vector<std::string> arrSeen;
            // rfind with position 0 can match at the start of the line alone, so this is a prefix
            // test: "Open:None:14" is kept, and a line with "Open:" further in is not. Log order
            // is kept too, which the two pages of OnClick_Menu_Options depend on.
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.rfind("Open:", 0) == 0 || strLine.rfind("NewGame:", 0) == 0 ||
                    strLine.rfind("ExitGame:", 0) == 0 || strLine.rfind("SaveConfiguration:", 0) == 0 ||
                    strLine.rfind("DoModal:", 0) == 0 || strLine.rfind("SetPageMode:", 0) == 0)
                    arrSeen.push_back(strLine);
            return arrSeen;
        }
    };
} // namespace

TEST_F(MenuButtons, EachButtonOpensItsPageOnAClickOnly)
{
    using strings = std::vector<std::string>;
    struct SCase
    {
        char const * m_pcScript;
        // The exact lines in order; an empty list means that none of the kinds Click filters for
        // was logged.
        strings      m_arrSeen;
    };
    // No confirmation dialog can be shown here: the new game and the quit
    // are never taken as confirmed.
    SCase const arrCases[] = {
        {"OnClick_Menu_Game", {"Open:None:14"}},
        {"OnClick_Menu_Save", {"Open:None:16"}},
        {"OnClick_Menu_Load", {"Open:None:15"}},
        {"OnClick_Menu_Options", {"Open:None:18", "Open:None:19"}},
        {"OnClick_Menu_Video", {"Open:None:19"}},
        {"OnClick_Menu_Audio", {"Open:None:20"}},
        {"OnClick_Menu_Input", {"Open:None:21"}},
        {"OnClick_Menu_Settings", {"Open:None:22"}},
        {"OnClick_Menu_System", {"Open:None:23"}},
        {"OnClick_Menu_Credits", {"Open:None:24"}},
        {"OnClick_Menu_Cheats", {}},
        {"OnClick_NewGame", {"Open:None:13", "DoModal:None:MOD_ACTIONACCEPT"}},
        {"OnClick_ExitGame", {"Open:None:13", "DoModal:None:MOD_ACTIONACCEPT"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcScript);
        EXPECT_EQ(Click(Case.m_pcScript, true), Case.m_arrSeen);
        EXPECT_EQ(Click(Case.m_pcScript, false), strings{}) << "not a button's event";
        // A call without any event must also answer 0. Its log is not compared, and the next Click
        // drops it.
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None, 0), 0);
    }
}

TEST_F(MenuButtons, TheSaveButtonIsDisabledWithoutARunningGame)
{
    Hero();
    struct SCase
    {
        char const * m_pcName;
        TSI32        m_iMessage;
        // Checked as a precondition, not set up from the row: the loop ends the game on each pass.
        bool         m_bRunning;
        bool         m_bEnabledBefore;
        bool         m_bEnabledAfter;
    };
    // Both rows start enabled, so a cleared flag can come from the script alone; the second row
    // shows that the message ID decides.
    SCase const arrCases[] = {
        {"shown without a game", 0x8039, false, true, false},
        {"another message changes nothing", 0x803A, false, true, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        gCSession::GetInstance()->EndGame();
        // Stops the test before the event is spawned, so a failure here leaves nothing unreleased.
        ASSERT_EQ(static_cast<bool>(gCSession::GetInstance()->IsGameRunning()), Case.m_bRunning);
        eCButtonEventArgs * pArgs = eCButtonEventArgs::Spawn(nullptr, nullptr);
        pArgs->SetMsgID(Case.m_iMessage);
        pArgs->SetEnabled(Case.m_bEnabledBefore);
        EXPECT_EQ(CallWith("OnGameMsg_Menu_Save", None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs))),
                  0);
        // Read before the release, after which the event may be gone.
        EXPECT_EQ(pArgs->GetEnabled(), Case.m_bEnabledAfter);
        pArgs->Release();
    }
}

// Going on with the game, the achievements page (opened by any click) and
// a display mode that cannot be switched to (no mode chosen here): the
// video page opens again without asking.
TEST_F(MenuButtons, ContinueAchievementsAndTheDisplayModeButtons)
{
    using strings   = std::vector<std::string>;
    // Works as Click does but keeps other kinds of lines. "Resolution:" is searched anywhere in
    // the line, which is how "ApplyResolution:None:0" gets through.
    auto const Seen = [](char const * a_pcScript, bool a_bButton)
    {
        ScriptLog::Take();
        eCScriptEventArgs * pArgs = a_bButton
                                        ? static_cast<eCScriptEventArgs *>(eCButtonEventArgs::Spawn(nullptr, nullptr))
                                        : static_cast<eCScriptEventArgs *>(eCStaticEventArgs::Spawn(nullptr, nullptr));
        EXPECT_EQ(CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(pArgs)), 0);
        pArgs->Release();
        strings arrSeen;
        for (std::string const & strLine : ScriptLog::Take())
            if (strLine.rfind("Open:", 0) == 0 || strLine.rfind("Continue:", 0) == 0 ||
                strLine.rfind("ShowAchievementsUI:", 0) == 0 || strLine.find("Resolution:") != std::string::npos ||
                strLine.rfind("DoModal:", 0) == 0)
                arrSeen.push_back(strLine);
        return arrSeen;
    };
    struct SCase
    {
        char const * m_pcScript;
        strings      m_arrButton;
        // What a static event must leave; the achievements row expects the same line as for a
        // button.
        strings      m_arrOther;
    };
    // DoModal lines pass the filter, so their absence from the OnClick_ApplyResolution row proves
    // that no dialog was asked for.
    SCase const arrCases[] = {
        {"OnClick_Continue", {"Continue:None", "Open:None:1"}, {}},
        {"OnClick_Menu_Achievement", {"ShowAchievementsUI:None:0"}, {"ShowAchievementsUI:None:0"}},
        {"OnClick_ApplyResolution", {"ApplyResolution:None:0", "Open:None:19"}, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcScript);
        EXPECT_EQ(Seen(Case.m_pcScript, true), Case.m_arrButton);
        EXPECT_EQ(Seen(Case.m_pcScript, false), Case.m_arrOther);
    }
}

// The continue button is enabled on the page's showing while a game runs;
// other messages leave it.
TEST_F(MenuButtons, TheContinueButtonFollowsTheGameToGoOnWith)
{
    struct SCase
    {
        TSI32 m_iMessage;
        bool  m_bBefore;
        bool  m_bAfter;
    };
    // Both rows start disabled, the reverse of the save button's test, so that enabling is what
    // shows. The game is not ended here, and the first row relies on that.
    SCase const arrCases[] = {{0x8039, false, true}, {0x803A, false, false}};
    for (SCase const & Case : arrCases)
    {
        // The trace prints the ID in decimal: 0x8039 appears as 32825 and 0x803A as 32826.
        SCOPED_TRACE(Case.m_iMessage);
        eCButtonEventArgs * pArgs = eCButtonEventArgs::Spawn(nullptr, nullptr);
        pArgs->SetMsgID(Case.m_iMessage);
        pArgs->SetEnabled(Case.m_bBefore);
        EXPECT_EQ(CallWith("OnGameMsg_Continue", None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs))),
                  0);
        EXPECT_EQ(pArgs->GetEnabled(), Case.m_bAfter);
        pArgs->Release();
    }
}

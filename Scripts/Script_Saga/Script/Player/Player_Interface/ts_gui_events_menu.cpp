/*
 * Handles the clicks and page messages of the menu windows. Each handler is registered under a
 * name and gets its event as an integer holding a pointer; click handlers that act on the event
 * first pass it through IsButtonEvent, while the page message handlers compare the message number
 * and then enable or disable their window. The work itself is left to Panelkit and World, and all
 * handlers return 0. Simple page openers are generated together with their registration by a
 * macro.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "game/hud/ts_hudvocabulary.h"

// The buttons of the main menu and its pages: each opens its page, starts a
// new game or ends the program after the player confirmed it. They act only
// on a button's event and never consume it.

namespace
{
    // The message a page's windows get when the page is shown.
    constexpr TSI32 g_iMenuEventsPageShown = 0x8039;
    // The user's largest amount of HUD, for a new game.
    constexpr int g_iMenuEventsUserMax = 7;

    // Guards the click handlers: a null argument and an event of another kind both give false.
    bool IsButtonEvent(std::intptr_t a_iArg)
    {
        // The integer must hold a pointer to the base type eCScriptEventArgs. The cast back is
        // unchecked; only the dynamic_cast after it finds out the real kind of event.
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        return pArgs && dynamic_cast<eCButtonEventArgs *>(pArgs) != nullptr;
    }

    std::intptr_t OnClick_NewGame(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!IsButtonEvent(a_iArg))
            return 0;
        // The main page is opened before the question is asked, so it is also the page left open
        // when the player declines.
        Panelkit::Open(gEHudPage_Menu_Main);
        // Only a positive answer starts the game; zero or a negative result leaves everything as
        // it was.
        if (Panelkit::ModalNewGame() > 0)
        {
            // Set before the new game starts, so that the game begins with the full HUD.
            Panelkit::SetPageMode(g_iMenuEventsUserMax, true);
            World::NewGame();
        }
        return 0;
    }

    std::intptr_t OnClick_ExitGame(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!IsButtonEvent(a_iArg))
            return 0;
        Panelkit::Open(gEHudPage_Menu_Main);
        if (Panelkit::ModalQuitGame() > 0)
        {
            // The configuration is written before the exit is requested, so that settings changed
            // in this session are kept.
            World::SaveConfiguration();
            World::ExitGame();
        }
        return 0;
    }

    std::intptr_t OnClick_Menu_Options(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!IsButtonEvent(a_iArg))
            return 0;
        // Two pages are opened in this order: the options page, then the video page as the first
        // of its topics.
        Panelkit::Open(gEHudPage_Menu_Options);
        Panelkit::Open(gEHudPage_Menu_Video);
        return 0;
    }

    std::intptr_t OnClick_Continue(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (IsButtonEvent(a_iArg))
            Panelkit::Continue();
        return 0;
    }

    // Opened by any click, the button's event or not.
    std::intptr_t OnClick_Menu_Achievement(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Takes no part in the page handling: the call shows the achievements' own interface, and
        // no menu page is opened here.
        Achievement::ShowAchievementsUI(0);
        return 0;
    }

    // A display mode switched to stays only when the player confirms it.
    std::intptr_t OnClick_ApplyResolution(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!IsButtonEvent(a_iArg))
            return 0;
        // False skips the question, as there is then no new mode to keep or take back.
        if (Panelkit::ApplyResolution())
        {
            // Any non-zero answer keeps the mode; zero brings the former one back.
            if (Panelkit::ModalAcceptResolution() != 0)
                Panelkit::AcceptResolution();
            else
                Panelkit::RestoreResolution();
        }
        // Reached on each path, whether the mode was kept, taken back or never switched.
        Panelkit::Open(gEHudPage_Menu_Video);
        return 0;
    }

    // Sets the state of the continue button afresh each time its page is shown, so it follows what
    // CanContinue says at that moment.
    std::intptr_t OnGameMsg_Continue(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        // The null test must come first, as the message number is read through the pointer. Other
        // messages pass without touching the button.
        if (!pArgs || pArgs->GetMsgID() != g_iMenuEventsPageShown)
            return 0;
        pArgs->SetEnabled(Panelkit::CanContinue());
        return 0;
    }

    // Does nothing, but it is registered below, so the name can still be found by a window that
    // refers to it.
    std::intptr_t OnClick_Menu_Cheats(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    // The save button only while a game runs and its hero lives.
    std::intptr_t OnGameMsg_Menu_Save(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (!pArgs || pArgs->GetMsgID() != g_iMenuEventsPageShown)
            return 0;
        // The player is asked about only when a game is running, because the right side is skipped
        // otherwise.
        pArgs->SetEnabled(World::IsGameRunning() && !PSNpc(Entity::GetPlayer()).IsDead());
        return 0;
    }

    // Receives the achievement button's messages and leaves its state alone.
    std::intptr_t OnGameMsg_Achievement(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 0;
    }

    // A button that opens its page.
#define TS_MENU_OPENER(NAME, PAGE)                                                                                     \
    std::intptr_t OnClick_##NAME(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)                       \
    {                                                                                                                  \
        if (IsButtonEvent(a_iArg))                                                                                     \
            Panelkit::Open(PAGE);                                                                                      \
        return 0;                                                                                                      \
    }                                                                                                                  \
    gCScriptRegistration const s_RegOnClick##NAME("OnClick_" #NAME, &OnClick_##NAME, __FILE__);

    // These objects register their handlers when they are constructed at program start. The string
    // is the name a handler is found by, so renaming the function alone does not change it.
    gCScriptRegistration const s_RegOnClickContinue("OnClick_Continue", &OnClick_Continue, __FILE__);
    gCScriptRegistration const s_RegOnClickNewGame("OnClick_NewGame", &OnClick_NewGame, __FILE__);
    // Defines and registers in one go: Menu_Game yields the function OnClick_Menu_Game, registered
    // as "OnClick_Menu_Game", which opens gEHudPage_Menu_Game. A new plain page needs just one
    // such line.
    TS_MENU_OPENER(Menu_Game, gEHudPage_Menu_Game)
    TS_MENU_OPENER(Menu_Save, gEHudPage_Menu_Save)
    TS_MENU_OPENER(Menu_Load, gEHudPage_Menu_Load)
    gCScriptRegistration const s_RegOnClickMenuAchievement("OnClick_Menu_Achievement", &OnClick_Menu_Achievement,
                                                           __FILE__);
    // Written out instead of using the macro, because its handler opens two pages.
    gCScriptRegistration const s_RegOnClickMenuOptions("OnClick_Menu_Options", &OnClick_Menu_Options, __FILE__);
    TS_MENU_OPENER(Menu_Video, gEHudPage_Menu_Video)
    TS_MENU_OPENER(Menu_Audio, gEHudPage_Menu_Audio)
    TS_MENU_OPENER(Menu_Input, gEHudPage_Menu_Input)
    TS_MENU_OPENER(Menu_Settings, gEHudPage_Menu_Settings)
    TS_MENU_OPENER(Menu_System, gEHudPage_Menu_System)
    TS_MENU_OPENER(Menu_Credits, gEHudPage_Menu_Credits)
    gCScriptRegistration const s_RegOnClickMenuCheats("OnClick_Menu_Cheats", &OnClick_Menu_Cheats, __FILE__);
    // Also outside the macro, since this handler asks the player before it acts.
    gCScriptRegistration const s_RegOnClickExitGame("OnClick_ExitGame", &OnClick_ExitGame, __FILE__);
    gCScriptRegistration const s_RegOnClickApplyResolution("OnClick_ApplyResolution", &OnClick_ApplyResolution,
                                                           __FILE__);
    // The message handlers share the registration type of the clicks, as their signature is the
    // same; they tell messages apart themselves.
    gCScriptRegistration const s_RegOnGameMsgContinue("OnGameMsg_Continue", &OnGameMsg_Continue, __FILE__);
    gCScriptRegistration const s_RegOnGameMsgMenuSave("OnGameMsg_Menu_Save", &OnGameMsg_Menu_Save, __FILE__);
    gCScriptRegistration const s_RegOnGameMsgAchievement("OnGameMsg_Achievement", &OnGameMsg_Achievement, __FILE__);

#undef TS_MENU_OPENER
} // namespace

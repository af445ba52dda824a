/*
 * Carries static script calls to the HUD system, the audio module and the application's console.
 * Each call fetches the singleton it needs afresh and, when there is none, answers false, 0 or -1
 * or does nothing more. Three things are kept between calls: the pickpocket screen's state with
 * its victim, the page mode set as the user's, and an optional function that answers
 * SendGameMessage in place of the HUD. Init resets the first two and leaves the third. Actions are
 * recorded in the script log mostly before the singleton is looked up, so an entry shows that a
 * call was made, not that it succeeded.
 */
#include "Scripts/Script/ts_panelkit.h"

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/app/ts_application.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/ts_hudsystem2.h"

#include <string>

namespace
{
    // The on-page flag is set only while this one is set too, and PanelkitEndPickpocket clears
    // both together with the victim.
    bool g_bPanelkitPickpocketOpen = false;
    // Whether the open screen is the HUD's page (it had one to open): the
    // player closing that page ends the browsing, not only ClosePickpocket.
    bool g_bPanelkitPickpocketOnPage = false;
    // The victim's handle outlives the program's end on purpose: releasing
    // it then could reach the kept handle records after they went.
    Entity & PanelkitPickpocketVictim()
    {
        static Entity & s_Victim = *new Entity;
        return s_Victim;
    }

    // No pickpocket screen open: no page of it, no victim.
    void PanelkitEndPickpocket()
    {
        // Only the bookkeeping ends here. A HUD page that is still open stays open, so
        // ClosePickpocket has to close it itself.
        g_bPanelkitPickpocketOpen   = false;
        g_bPanelkitPickpocketOnPage = false;
        PanelkitPickpocketVictim()  = None;
    }

    // Written by Init and by SetPageMode when its user flag is set; RestoreUserPageMode reads it.
    int & PanelkitUserPageMode()
    {
        static int s_iMode = gEPageMode_None;
        return s_iMode;
    }
} // namespace

bool Panelkit::PrintGameLog(bCUnicodeString const & a_strText, int a_iType, bool a_bLarge, char const * a_pcEffect)
{
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud || !IsLogMessagesEnabled())
        return false;
    // The HUD takes a non-const pointer, so it gets the text of this local, which lives until the
    // call has returned. A null effect is passed on as null, not as an empty text.
    bCString strEffect(a_pcEffect ? a_pcEffect : "");
    return pHud->PrintGameLog(a_strText, static_cast<gELogMessageType>(a_iType), nullptr, a_bLarge,
                              a_pcEffect ? const_cast<char *>(strEffect.GetText()) : nullptr);
}

bool Panelkit::PrintItemLog(Template const & a_Template, int a_iAmount)
{
    ScriptLog::Record("PrintItemLog", None, {a_Template.GetName().GetText(), std::to_string(a_iAmount)});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud || !a_Template.IsValid())
        return false;
    return pHud->PrintItemLog(a_Template.GetInstance(), a_iAmount);
}

void Panelkit::Init()
{
    ScriptLog::Record("Panelkit.Init", None);
    // What the facade keeps of the pages belongs to the game that ran
    // before: a new or loaded game starts with no page mode of the user's
    // to restore and no pickpocket screen open.
    PanelkitUserPageMode() = gEPageMode_None;
    PanelkitEndPickpocket();
}

bool Panelkit::IsPageVisible(int a_iPage)
{
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->IsPageOpen(static_cast<gEHudPage>(a_iPage));
}

int Panelkit::GetPageMode()
{
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    return pHud ? static_cast<int>(pHud->GetPageMode()) : 0;
}

void Panelkit::SetPageMode(int a_iMode, bool a_bSetUserMode)
{
    ScriptLog::Record("SetPageMode", None, {std::to_string(a_iMode), a_bSetUserMode ? "1" : "0"});
    // Remembered before the HUD is looked up, so the mode is kept even when there is no HUD to
    // take it.
    if (a_bSetUserMode)
        PanelkitUserPageMode() = a_iMode;
    if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        pHud->SetPageMode(static_cast<gEPageMode>(a_iMode), a_bSetUserMode);
}

void Panelkit::RestoreUserPageMode()
{
    // The false flag leaves the remembered mode as it is. After SetPageMode(2, true) and
    // SetPageMode(3, false), this sets 2 again, and a further call would do the same. The log
    // shows it as a plain SetPageMode entry.
    SetPageMode(PanelkitUserPageMode(), false);
}

void Panelkit::StartTalk(Entity const & a_Speaker, bCString const & a_strTextKey)
{
    ScriptLog::Record("StartTalk", a_Speaker, {a_strTextKey.GetText()});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud)
        return;
    // A line that follows another keeps the page open and replaces the
    // subtitle.
    if (!pHud->IsPageOpen(gEHudPage_Talk))
        pHud->Open(gEHudPage_Talk);
    // The message carries the address of this local as an integer, so the address is good only
    // until StartTalk returns.
    gSTalkLine Line;
    // A speaker without an instance leaves the name at its default, and the line is sent all the
    // same.
    if (eCEntity const * pSpeaker = a_Speaker.GetInstance())
        Line.m_strSpeaker = pSpeaker->GetName();
    Line.m_strTextKey = a_strTextKey;
    pHud->SendGameMessage(gCTalkSpeakerView::ms_iTalkLineMessage, reinterpret_cast<std::intptr_t>(&Line), 0,
                          gEHudPage_Talk, false);
}

void Panelkit::StopTalk()
{
    ScriptLog::Record("StopTalk");
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud)
        return;
    // A zero address in place of a line clears the subtitle. It is sent before the page closes,
    // and also when the page is not open.
    pHud->SendGameMessage(gCTalkSpeakerView::ms_iTalkLineMessage, 0, 0, gEHudPage_Talk, false);
    if (pHud->IsPageOpen(gEHudPage_Talk))
        pHud->Close(gEHudPage_Talk);
}

void Panelkit::OpenPickpocket(Entity const & a_Victim, int a_iWaitTime)
{
    // The wait time is recorded here and not acted on; the screen has no timer of its own in this
    // function.
    ScriptLog::Record("OpenPickpocket", a_Victim, {std::to_string(a_iWaitTime)});
    g_bPanelkitPickpocketOpen  = true;
    PanelkitPickpocketVictim() = a_Victim;
    gCHudSystem2 * pHud        = gCHudSystem2::GetInstance();
    // A HUD without the page's document opens nothing: the screen then
    // counts as open without it.
    if (pHud && !pHud->IsPageOpen(gEHudPage_Pickpocket))
        pHud->Open(gEHudPage_Pickpocket);
    // The page is asked again instead of relying on what Open answered, which also covers a page
    // that was open before the call.
    g_bPanelkitPickpocketOnPage = pHud && pHud->IsPageOpen(gEHudPage_Pickpocket);
}

// This question can change state: the player's closing of the page is noticed here, when somebody
// asks, and not at the moment it happens. With the screen on its page, the first call after the
// closing forgets the victim and answers false, and later calls stay false until OpenPickpocket
// runs again. A HUD that has gone counts as a closed page.
bool Panelkit::IsBrowsingPickpocket()
{
    if (!g_bPanelkitPickpocketOpen)
        return false;
    if (!g_bPanelkitPickpocketOnPage)
        return true;
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    if (pHud && pHud->IsPageOpen(gEHudPage_Pickpocket))
        return true;
    // The player closed the page: the screen ended there, and a page opened
    // later by other means is not this victim's.
    PanelkitEndPickpocket();
    return false;
}

Entity Panelkit::GetPickpocketVictim()
{
    // Asking through IsBrowsingPickpocket first keeps a victim whose page the player has closed
    // from being handed out.
    return IsBrowsingPickpocket() ? PanelkitPickpocketVictim() : None;
}

void Panelkit::ClosePickpocket()
{
    // Copied first because PanelkitEndPickpocket clears the flag; read afterwards it would be
    // false and the page would stay open.
    bool const bOnPage = g_bPanelkitPickpocketOnPage;
    PanelkitEndPickpocket();
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (bOnPage && pHud && pHud->IsPageOpen(gEHudPage_Pickpocket))
        pHud->Close(gEHudPage_Pickpocket);
}

namespace
{
    // The HUD's pages (gEHudPage) and the map's.
    constexpr int g_iPanelkitPageCount = 29;
    constexpr int g_iPanelkitPageMap   = 5;
} // namespace

bool Panelkit::IsConsoleVisible()
{
    eCApplication * pApplication = eCApplication::GetInstance();
    return pApplication && pApplication->GetConsole2().IsVisible();
}

void Panelkit::SetConsoleVisible(bool a_bVisible)
{
    eCApplication * pApplication = eCApplication::GetInstance();
    if (!pApplication)
        return;
    if (a_bVisible)
        pApplication->GetConsole2().Show();
    else
        pApplication->GetConsole2().Hide();
}

bool Panelkit::IsBrowsing()
{
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    if (!pHud)
        return false;
    // Starts behind the Game page, so that page and any lower value do not count, and ends at page
    // 28. A page numbered 29 or above is seen only once the count is raised.
    for (int iPage = gEHudPage_Game + 1; iPage < g_iPanelkitPageCount; ++iPage)
        if (pHud->IsPageOpen(static_cast<gEHudPage>(iPage)))
            return true;
    return false;
}

bool Panelkit::IsBrowsingMap()
{
    gCHudSystem2 const * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->IsPageOpen(static_cast<gEHudPage>(g_iPanelkitPageMap));
}

bool Panelkit::Open(int a_iPage)
{
    ScriptLog::Record("Open", None, {std::to_string(a_iPage)});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->Open(static_cast<gEHudPage>(a_iPage));
}

bool Panelkit::Close(int a_iPage)
{
    ScriptLog::Record("Close", None, {std::to_string(a_iPage)});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->Close(static_cast<gEHudPage>(a_iPage));
}

bool Panelkit::Show(int a_iPage, bool a_bVisible)
{
    ScriptLog::Record("Show", None, {std::to_string(a_iPage), a_bVisible ? "1" : "0"});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud && pHud->Show(static_cast<gEHudPage>(a_iPage), a_bVisible);
}

void Panelkit::MuteChannelGroup(int a_iGroup, bool a_bMute)
{
    ScriptLog::Record("Mute", None, {std::to_string(a_iGroup), a_bMute ? "1" : "0"});
    // Keeps an out-of-range number from being cast to a channel group. A call with -1 is still
    // recorded, then dropped.
    if (a_iGroup < 0 || a_iGroup >= eEAudioChannelGroup_Count)
        return;
    if (eCAudioModule * pAudio = eCAudioModule::GetInstance())
        pAudio->Mute(a_bMute ? TSTrue : TSFalse, static_cast<eEAudioChannelGroup>(a_iGroup));
}

// The test seam of SendGameMessage; set in ts_panelkitsaveload.cpp.
Panelkit::FGameMessageAnswer & g_PanelkitGameMessageAnswer();

// Returned by reference, so that the file that sets the function and SendGameMessage share one
// static. Null, the value at the start, leaves the answer to the HUD.
Panelkit::FGameMessageAnswer & g_PanelkitGameMessageAnswer()
{
    static Panelkit::FGameMessageAnswer s_pfnAnswer = nullptr;
    return s_pfnAnswer;
}

bool Panelkit::SendGameMessage(TSI32 a_iMessage, std::intptr_t a_iParamA, std::intptr_t a_iParamB, int a_iPage,
                               bool a_bOnlyVisible)
{
    // The five strings are built only while the log records.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("SendGameMessage", None,
                          {std::to_string(a_iMessage), std::to_string(static_cast<TSI64>(a_iParamA)),
                           std::to_string(static_cast<TSI64>(a_iParamB)), std::to_string(a_iPage),
                           a_bOnlyVisible ? "1" : "0"});
    // Comes before the HUD lookup, so it answers without a HUD too; the visible-only flag is not
    // passed to it. StartTalk and StopTalk send straight to the HUD and do not come through here.
    if (FGameMessageAnswer const pfnAnswer = g_PanelkitGameMessageAnswer())
        return pfnAnswer(a_iMessage, a_iParamA, a_iParamB, a_iPage);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    return pHud &&
           pHud->SendGameMessage(a_iMessage, a_iParamA, a_iParamB, static_cast<gEHudPage>(a_iPage), a_bOnlyVisible);
}

bool Panelkit::DoModal(bCString const & a_strName, int & a_iResult, void * a_pData)
{
    ScriptLog::Record("DoModal", None, {a_strName.GetText()});
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    if (!pHud)
        return false;
    // The dialog works on a copy, so the caller's result changes only when DoModal succeeds.
    TSI32 iResult = a_iResult;
    if (!pHud->DoModal(a_strName, iResult, a_pData))
        return false;
    a_iResult = iResult;
    return true;
}

namespace
{
    constexpr TSU32 g_u32PanelkitAcceptNewGame   = 0;
    constexpr TSU32 g_u32PanelkitAcceptQuitGame  = 1;
    constexpr TSU32 g_u32PanelkitAcceptClosePage = 8;
    constexpr TSU32 g_u32PanelkitAcceptDefaults  = 6;

    // Runs the confirmation dialog with just the kind filled in and the subject left empty.
    // Callers must test for above 0, since the -1 for a dialog that did not run is non-zero as
    // well.
    int PanelkitAskAccept(TSU32 a_u32Kind)
    {
        gSActionAcceptRecord Record;
        Record.m_u32Kind = a_u32Kind;
        int iResult      = -1;
        if (!Panelkit::DoModal(bCString("MOD_ACTIONACCEPT"), iResult, &Record))
            return -1;
        return iResult;
    }
} // namespace

int Panelkit::ModalNewGame()
{
    return PanelkitAskAccept(g_u32PanelkitAcceptNewGame);
}

int Panelkit::ModalQuitGame()
{
    return PanelkitAskAccept(g_u32PanelkitAcceptQuitGame);
}

int Panelkit::ModalResetKeyboard()
{
    return PanelkitAskAccept(g_u32PanelkitAcceptDefaults);
}

int Panelkit::ModalClosePage(int a_iPage)
{
    // The page number goes into the log only; the dialog is told just that a page is closing. A
    // DoModal entry follows this one.
    ScriptLog::Record("ModalClosePage", None, {std::to_string(a_iPage)});
    return PanelkitAskAccept(g_u32PanelkitAcceptClosePage);
}

/*
 * Keeps the HUD's pages, pop-ups, dialogs and frames and routes input and game messages to them.
 * Create and CreateFromArchive fill the four caches from an archive; Prepare then initializes the
 * windows, adds the debug and picture windows, installs this object as the GUI module's message
 * handler and restores the stored page mode. Open and Close ask for objections first and leave the
 * change, with the further changes it triggers, to HandlePageChange. While a modal dialog runs,
 * SendGameMessage gives it the messages instead of the pages, and a visible picture blocks input
 * as well as Open and Close.
 */
#include "game/hud/ts_hudsystem2.h"

#include <algorithm>

#include "corekit/ts_rkthread.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/core/ts_configadmin.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_debuglog.h"
#include "game/hud/controls/ts_lockpickstatic2.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/ts_entitydebugstatic2.h"
#include "game/hud/ts_picturestatic2.h"
#include "winframe/ts_wnd.h"

namespace
{
    gCHudSystem2 * s_pHudSystemInstance = nullptr;

    constexpr TSU32 s_u32HudKeyDown     = 0x0100;
    constexpr TSU32 s_u32HudRButtonDown = 0x0204;
    constexpr TSU32 s_u32HudLoadedState = 16;

    char const * const s_pcHudUserPageModeKey = "/Game/UserPageMode";

    // A page change's work list entry.
    struct SHudPageChange
    {
        // The state to reach, not the state the page has now.
        bool         m_bVisible;
        gCHudPage2 * m_pPage;
    };

    TSI32 HudPageValue(gCHudPage2 const * a_pPage)
    {
        return static_cast<TSI32>(static_cast<gEHudPage>(a_pPage->GetPageID()));
    }

    // A stored "/Game/UserPageMode" as a page mode: what is no number, or
    // lies outside 0 to 7, is the default 7.
    gEPageMode HudUserPageModeFromText(bCString const & a_strText)
    {
        // Trim changes the string, so it works on a copy.
        bCString strText(a_strText);
        strText.Trim();
        char const * pcText = strText.GetText();
        if (!pcText || !*pcText)
            return gEPageMode_UserMax;
        TSI32 iMode = 0;
        for (char const * pc = pcText; *pc; ++pc)
        {
            // A sign is no digit either, so "-1" gives the default.
            if (*pc < '0' || *pc > '9')
                return gEPageMode_UserMax;
            iMode = iMode * 10 + (*pc - '0');
            // Tested after each digit, so a long number leaves before it can overflow. "07" gives
            // 7; "12" passes 1, reaches 12 and gives the default.
            if (iMode >= gEPageMode_Count)
                return gEPageMode_UserMax;
        }
        return static_cast<gEPageMode>(iMode);
    }

    void HudPageModeLine(gEPageMode a_enuMode, bool a_bSetUserMode)
    {
        g_DebugLogF(5, "gCHudSystem2::SetPageModePage mode set to: %s ( SetUserMode = %s )",
                    g_GetPageModeName(a_enuMode).GetText(), a_bSetUserMode ? "True" : "False");
    }
} // namespace

gCHudSystem2 * gCHudSystem2::GetInstance()
{
    return s_pHudSystemInstance;
}

bCString const & gCHudSystem2::GetLibraryFolder()
{
    static bCString const s_strFolder("#K4:/data/compiled/library/");
    return s_strFolder;
}

bCString const & gCHudSystem2::GetRawFolder()
{
    static bCString const s_strFolder("#K4:/data/raw/panelkit/windows/");
    return s_strFolder;
}

gCHudSystem2::gCHudSystem2()
{
    // The first object constructed becomes the instance; a later one does not replace it, and the
    // destructor clears the pointer only for the object that holds it.
    if (!s_pHudSystemInstance)
        s_pHudSystemInstance = this;
}

gCHudSystem2::~gCHudSystem2()
{
    // Destroy runs first because it takes this object out of the GUI module; the dialog and frame
    // caches are emptied only in this destructor.
    Destroy();
    m_Frames.Clear();
    m_Dialogs.Clear();
    m_PopUps.Clear();
    m_Pages.Clear();
    if (s_pHudSystemInstance == this)
        s_pHudSystemInstance = nullptr;
}

// --- caches and life cycle ---------------------------------------------------------------------------

void gCHudSystem2::TakeWindows(eCDocArchive & a_Archive)
{
    // Counted before the caches take their windows out of the archive.
    m_iLoadedWindows = a_Archive.GetDocuments().GetCount();
    // Pages and dialogs are frames too: they leave the archive before the
    // frame cache takes what is left.
    m_Pages.Load(a_Archive);
    m_PopUps.Load(a_Archive);
    m_Dialogs.Load(a_Archive);
    m_Frames.Load(a_Archive);
    g_DebugLogF(5,
                "gCHudSystem2::LoadWindows - Loaded %i GUI windows, extracted %i pages, %i popups, %i dialogs, %i "
                "frames",
                m_iLoadedWindows, m_Pages.GetCount(), m_PopUps.GetCount(), m_Dialogs.GetCount(), m_Frames.GetCount());
}

bool gCHudSystem2::LoadWindows()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = GetLibraryFolder();
    Config.m_strCompiledName   = "compiled_windows";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = GetRawFolder();
    Config.m_arrRawExts.Add(eCGuiWindow2::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    // A failed load returns before any cache is touched.
    if (!Archive.Load())
    {
        g_DebugLogF(5, "gCHudSystem2::LoadWindows - the window library did not load");
        return false;
    }
    TakeWindows(Archive);
    Archive.Destroy();
    return true;
}

bool gCHudSystem2::Create()
{
    // A library that does not load is no failure of the HUD: the count becomes 0, Prepare still
    // runs, and the result is true.
    bool const bLoaded = LoadWindows();
    if (!bLoaded)
        m_iLoadedWindows = 0;
    Prepare();
    return true;
}

bool gCHudSystem2::CreateFromArchive(eCDocArchive & a_Archive)
{
    TakeWindows(a_Archive);
    Prepare();
    return true;
}

void gCHudSystem2::Prepare()
{
    // Each pop-up that has a window is attached to each page that has one, so 2 pop-ups and 10
    // pages make 20 attachments. All of them are in place before the first Initialize below.
    m_PopUps.ForEach(
        [this](gCHudPopUp2 * a_pPopUp)
        {
            if (a_pPopUp->IsWindow())
                m_Pages.ForEach(
                    [a_pPopUp](gCHudPage2 * a_pPage)
                    {
                        if (a_pPage->IsWindow())
                            a_pPage->AttachToolTip(a_pPopUp);
                    });
        });
    m_Pages.ForEach([](gCHudPage2 * a_pPage) { a_pPage->Initialize(); });
    m_PopUps.ForEach([](gCHudPopUp2 * a_pPopUp) { a_pPopUp->Initialize(); });
    m_Dialogs.ForEach([](gCHudDialog2 * a_pDialog) { a_pDialog->Initialize(); });
    m_Frames.ForEach([](eCGuiFrame2 * a_pFrame) { a_pFrame->Initialize(); });

    // Either own window may fail to come up; the HUD goes on without it.
    if (!m_pEntityDebugWindow)
    {
        // The pointer test lets a repeated Prepare keep the object it has. The object also stays
        // when its Create fails, so a non-null pointer does not prove that a window exists.
        m_pEntityDebugWindow = new gCEntityDebugStatic2;
        if (!m_pEntityDebugWindow->Create(bCString(), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)))
            g_DebugLogF(5, "gCHudSystem2::Create - the entity debug window has no window");
    }
    if (!m_pPictureWindow)
    {
        m_pPictureWindow = new gCPictureStatic2;
        if (!m_pPictureWindow->Create(bCString(), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)))
            g_DebugLogF(5, "gCHudSystem2::Create - the picture window has no window");
        // Has to start hidden: while it is visible, Open and Close refuse and PreHandleMessage
        // takes all keyboard and mouse input.
        m_pPictureWindow->SetVisible(TSFalse);
    }
    if (eCGuiModule2 * pGui = eCGuiModule2::GetInstance())
    {
        pGui->SetMessageHandler(this);
        // Tells Destroy that a handler was installed and has to be looked at again.
        m_bHandlerInstalled = true;
    }

    bCString strMode;
    eCConfigAdmin::GetInstance().GetValue(bCString(s_pcHudUserPageModeKey), strMode, bCString("7"));
    gEPageMode const enuMode = HudUserPageModeFromText(strMode);
    // Without a Game page the mode is still remembered and written below, so the user's choice is
    // not lost.
    if (gCHudPage2 * pGame = FindPage(gEHudPage_Game))
    {
        bTPropertyContainer<gEPageMode> enuValue;
        enuValue = enuMode;
        pGame->SetPageMode(enuValue);
    }
    m_enuUserPageMode = enuMode;
    // Writing back replaces unusable text with the mode actually taken: a stored "abc" becomes 7.
    WriteUserPageMode(true);
}

void gCHudSystem2::Destroy()
{
    // Each pointer is nulled after its release, so Destroy can run again, as it does when the
    // destructor follows an explicit call.
    if (m_pPictureWindow)
    {
        m_pPictureWindow->ReleaseReference();
        m_pPictureWindow = nullptr;
    }
    if (m_pEntityDebugWindow)
    {
        m_pEntityDebugWindow->ReleaseReference();
        m_pEntityDebugWindow = nullptr;
    }
    if (m_bHandlerInstalled)
    {
        eCGuiModule2 * pGui = eCGuiModule2::GetInstance();
        // Another handler may have been set since; only this object's own registration is taken
        // back.
        if (pGui && pGui->GetMessageHandler() == this)
            pGui->SetMessageHandler(nullptr);
        m_bHandlerInstalled = false;
    }
    // Dialogs and frames stay cached here, so CloneDialog and CloneFrame still find their
    // templates after Destroy.
    m_PopUps.Clear();
    m_Pages.Clear();
}

gCHudDialog2 * gCHudSystem2::CloneDialog(bCString const & a_strName)
{
    // The cached dialog serves only as a template. The caller receives a copy of its own and has
    // to release it, as DoModal does after the loop.
    gCHudDialog2 * pTemplate = m_Dialogs.FindByName(a_strName);
    eCGuiWindow2 * pClone    = pTemplate ? pTemplate->Clone() : nullptr;
    if (!pClone)
        return nullptr;
    // Clone returns the general window type, so the class is checked before the downcast; a copy
    // of another class is released here because the caller gets only null.
    if (!pClone->IsKindOf(&gCHudDialog2::GetThisType()))
    {
        pClone->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudDialog2 *>(pClone);
}

eCGuiFrame2 * gCHudSystem2::CloneFrame(bCString const & a_strName)
{
    // Works like CloneDialog, with the same ownership. Only the frame cache is searched, so pages
    // and dialogs, which were taken out of the archive earlier, are not found by this call.
    eCGuiFrame2 *  pTemplate = m_Frames.FindByName(a_strName);
    eCGuiWindow2 * pClone    = pTemplate ? pTemplate->Clone() : nullptr;
    if (!pClone)
        return nullptr;
    if (!pClone->IsKindOf(&eCGuiFrame2::GetThisType()))
    {
        pClone->ReleaseReference();
        return nullptr;
    }
    return static_cast<eCGuiFrame2 *>(pClone);
}

void gCHudSystem2::ReSize(TSI32 a_iWidth, TSI32 a_iHeight)
{
    // Gives a window the whole area from the top left corner and lays it out last, once the new
    // size is set. Applied to pages and dialogs; pop-ups and frames are not resized here.
    auto const Fit = [a_iWidth, a_iHeight](eCGuiWindow2 * a_pWindow)
    {
        a_pWindow->SetPosition(bCPoint(0, 0));
        a_pWindow->SetSize(bCPoint(a_iWidth, a_iHeight));
        a_pWindow->PerformLayout();
    };
    m_Pages.ForEach(Fit);
    m_Dialogs.ForEach(Fit);
}

bool gCHudSystem2::IsEditing() const
{
    CFXWnd *       pFocus  = CFXWnd::GetFocus();
    // No focus, or a focused window for which FromHandle yields nothing, counts as not editing.
    eCGuiWindow2 * pWindow = pFocus ? eCGuiWindow2::FromHandle(pFocus->GetSafeHandle()) : nullptr;
    return pWindow && pWindow->IsKindOf(&eCGuiEdit2::GetThisType());
}

void gCHudSystem2::DumpPageReport() const
{
    for (TSI32 iPage = gEHudPage_Game; iPage < gEHudPage_Count; ++iPage)
        if (FindPage(static_cast<gEHudPage>(iPage)))
            g_DebugLogF(5, "gCHudSystem2::DumpPageReport -> page %s available.",
                        g_GetPageID(static_cast<gEHudPage>(iPage)).GetText());
}

bool gCHudSystem2::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    eCGuiModule2 * pGui = eCGuiModule2::GetInstance();
    return pGui && pGui->OnHandleMessage(a_uMessage, a_wParam, a_lParam);
}

// --- pages ---------------------------------------------------------------------------------------------

gCHudPage2 * gCHudSystem2::FindPage(gEHudPage a_enuPage) const
{
    TSI32 const iPage = static_cast<TSI32>(a_enuPage);
    // Pages are found by their numeric id; should two share one, the first in the cache answers.
    return m_Pages.FindFirst([iPage](gCHudPage2 * a_pPage) { return HudPageValue(a_pPage) == iPage; });
}

bool gCHudSystem2::IsVisible(gEHudPage a_enuPage) const
{
    gCHudPage2 * pPage = FindPage(a_enuPage);
    return pPage && pPage->IsVisible();
}

bool gCHudSystem2::IsLoading() const
{
    return IsVisible(gEHudPage_Loading);
}

bool gCHudSystem2::Show(gEHudPage a_enuPage, bool a_bVisible)
{
    // Changes the visibility directly: no page is asked, no shown or hidden message goes out, and
    // the page moves behind the other windows. Open and Close take the full route.
    gCHudPage2 * pPage = FindPage(a_enuPage);
    if (pPage && pPage->IsWindow())
    {
        pPage->SetVisible(a_bVisible ? TSTrue : TSFalse);
        pPage->GetWnd()->SendToBack();
    }
    return false;
}

bool gCHudSystem2::PictureBlocks() const
{
    return IsPictureVisible();
}

bool gCHudSystem2::Open(gEHudPage a_enuPage)
{
    if (PictureBlocks())
        return false;
    // A true answer is a veto. The -1 addresses the visible pages in turn, and the first objection
    // ends the attempt; while a modal dialog runs, it is asked instead of them.
    if (SendGameMessage(gEHudMessage_QueryOpen, static_cast<std::intptr_t>(a_enuPage), 0, static_cast<gEHudPage>(-1),
                        true))
        return false;
    HandlePageChange(a_enuPage, true);
    return true;
}

bool gCHudSystem2::Close(gEHudPage a_enuPage)
{
    if (PictureBlocks())
        return false;
    // The page to be closed is asked as well if it is visible, so it can refuse its own closing.
    if (SendGameMessage(gEHudMessage_QueryClose, static_cast<std::intptr_t>(a_enuPage), 0, static_cast<gEHudPage>(-1),
                        true))
        return false;
    HandlePageChange(a_enuPage, false);
    return true;
}

bool gCHudSystem2::IsPageOpen(gEHudPage a_enuPage) const
{
    return FindPage(a_enuPage) && IsVisible(a_enuPage);
}

void gCHudSystem2::HandlePageChange(gEHudPage a_enuPage, bool a_bVisible)
{
    TSI32 const  iRequested = static_cast<TSI32>(a_enuPage);
    // The work list grows while it is processed. Each change asks the other pages which visibility
    // they want in response, and those that want to differ from their present state are appended.
    // If Map is opened and a visible Inventory answers false, the list becomes {show Map, hide
    // Inventory}; Map is shown first, then the hiding of Inventory is announced and done in the
    // same way.
    gCHudPage2 * pRequested = FindPage(a_enuPage);
    if (!pRequested)
        return;
    // Pages that keep asking for each other would never end the change.
    std::size_t const uLimit = static_cast<std::size_t>(ms_iPageChangeLimitPerPage) *
                               static_cast<std::size_t>(std::max(m_Pages.GetCount(), 1));
    std::vector<SHudPageChange> arrWork;
    arrWork.push_back({a_bVisible, pRequested});
    std::size_t uNext = 0;
    while (uNext < arrWork.size())
    {
        // Copied rather than referenced, because push_back inside the loop can reallocate arrWork.
        SHudPageChange const Change  = arrWork[uNext];
        TSI32 const          iChange = HudPageValue(Change.m_pPage);
        TSI32 const          iAsk    = Change.m_bVisible ? gEHudMessage_PageShowing : gEHudMessage_PageHiding;
        bool                 bCapped = false;
        TSI32                iAsker  = 0;
        m_Pages.ForEach(
            [&](gCHudPage2 * a_pOther)
            {
                TSI32 const iOther = HudPageValue(a_pOther);
                // The page being changed is not asked about itself, and the page first requested
                // is not asked in any step, so no answer can undo the original request.
                if (bCapped || iOther == iChange || iOther == iRequested)
                    return;
                bool bWanted = false;
                // The page writes its wish through the address during the call. A false return
                // means it has no opinion, and bWanted is then ignored.
                if (!a_pOther->SendGameMessage(iAsk, iChange, reinterpret_cast<std::intptr_t>(&bWanted)))
                    return;
                // The page already is as it wants to be, so there is nothing to add.
                if ((a_pOther->IsVisible() != TSFalse) == bWanted)
                    return;
                if (arrWork.size() >= uLimit)
                {
                    // The callback has no result with which to stop ForEach, so this flag turns
                    // the remaining calls into quick returns. The asker is kept for the report.
                    bCapped = true;
                    iAsker  = iOther;
                    return;
                }
                arrWork.push_back({bWanted, a_pOther});
            });
        // Applied only after all others were asked, so they answer while the page still has its
        // old state.
        Change.m_pPage->SetVisible(Change.m_bVisible ? TSTrue : TSFalse);
        if (Change.m_pPage->IsWindow())
            Change.m_pPage->GetWnd()->BringToFront();
        // Sent to the page itself and not through the system's SendGameMessage, which would hand
        // it to a running modal dialog.
        Change.m_pPage->SendGameMessage(Change.m_bVisible ? gEHudMessage_PageShown : gEHudMessage_PageHidden, 0, 0);
        ++uNext;
        // The current step has been completed by now; entries still waiting in the list are
        // dropped.
        if (bCapped)
        {
            g_RKReportDataFault(bCString::GetFormattedString(
                                    "gCHudSystem2 - the page change of %s stopped after %u steps: %s and %s keep "
                                    "asking for each other",
                                    g_GetPageID(a_enuPage).GetText(), static_cast<unsigned>(uLimit),
                                    g_GetPageID(static_cast<gEHudPage>(iChange)).GetText(),
                                    g_GetPageID(static_cast<gEHudPage>(iAsker)).GetText())
                                    .GetText(),
                                __FILE__, __LINE__);
            return;
        }
    }
}

bool gCHudSystem2::IsBrowsing() const
{
    if (IsLoading())
        return false;
    return m_Pages.FindFirst(
               [](gCHudPage2 * a_pPage)
               {
                   TSI32 const iPage = HudPageValue(a_pPage);
                   // Pages 0 and 1 do not count as browsing; a page with a negative id does.
                   return (iPage < 0 || iPage > 1) && a_pPage->IsVisible();
               }) != nullptr;
}

bool gCHudSystem2::IsBrowsingMap() const
{
    if (IsLoading())
        return false;
    return m_Pages.FindFirst([](gCHudPage2 * a_pPage)
                             { return HudPageValue(a_pPage) == gEHudPage_Map && a_pPage->IsVisible(); }) != nullptr;
}

bool gCHudSystem2::IsBrowsingGame() const
{
    if (IsLoading() || !IsVisible(gEHudPage_Game))
        return false;
    return m_Pages.FindFirst(
               [](gCHudPage2 * a_pPage)
               {
                   TSI32 const iPage = HudPageValue(a_pPage);
                   // Relies on the enum order: the pages from Inventory to Talk must stay
                   // contiguous. The Game page has to be visible too, so this and IsBrowsingMenu
                   // cannot both be true in the same state.
                   return iPage >= gEHudPage_Inventory && iPage <= gEHudPage_Talk && a_pPage->IsVisible();
               }) != nullptr;
}

bool gCHudSystem2::IsBrowsingMenu() const
{
    if (IsLoading() || IsVisible(gEHudPage_Game))
        return false;
    return m_Pages.FindFirst(
               [](gCHudPage2 * a_pPage)
               {
                   TSI32 const iPage = HudPageValue(a_pPage);
                   // Also a range over the enum, so a menu page added outside Menu_Main to
                   // Menu_Cheats would not count.
                   return iPage >= gEHudPage_Menu_Main && iPage <= gEHudPage_Menu_Cheats && a_pPage->IsVisible();
               }) != nullptr;
}

gEHudMode gCHudSystem2::GetMode() const
{
    return IsVisible(gEHudPage_Game) ? gEHudMode_Game : gEHudMode_Menu;
}

gEPageMode gCHudSystem2::GetPageMode() const
{
    if (gCHudPage2 * pGame = FindPage(gEHudPage_Game))
        return static_cast<gEPageMode>(pGame->GetPageModeValue());
    return gEPageMode_None;
}

void gCHudSystem2::WriteUserPageMode(bool a_bSetUserMode) const
{
    // Stores m_enuUserPageMode whatever the flag says; the flag only appears in the log line.
    eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString(s_pcHudUserPageModeKey),
                                          static_cast<TSI32>(m_enuUserPageMode));
    HudPageModeLine(m_enuUserPageMode, a_bSetUserMode);
}

void gCHudSystem2::SetPageMode(gEPageMode const & a_enuMode, bool a_bSetUserMode)
{
    if (gCHudPage2 * pGame = FindPage(gEHudPage_Game))
    {
        bTPropertyContainer<gEPageMode> enuValue;
        enuValue = a_enuMode;
        pGame->SetPageMode(enuValue);
    }
    // A temporary mode changes the Game page but neither the member nor the configuration. With
    // user mode 7, SetPageMode(2, false) shows 2, and RestoreUserPageMode later brings back 7.
    if (!a_bSetUserMode)
    {
        Show(gEHudPage_Map, false);
        HudPageModeLine(a_enuMode, false);
        return;
    }
    m_enuUserPageMode = a_enuMode;
    WriteUserPageMode(true);
}

void gCHudSystem2::RestoreUserPageMode()
{
    if (gCHudPage2 * pGame = FindPage(gEHudPage_Game))
    {
        bTPropertyContainer<gEPageMode> enuValue;
        enuValue = m_enuUserPageMode;
        pGame->SetPageMode(enuValue);
    }
    WriteUserPageMode(true);
}

bool gCHudSystem2::SendGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB, gEHudPage a_enuPage,
                                   bool a_bOnlyVisible)
{
    // A running dialog gets the message whatever page was named and whether or not only visible
    // pages were wanted; its answer is final, and the pages are not tried afterwards.
    if (m_pModalDialog)
        return m_pModalDialog->SendGameMessage(a_iID, a_iParamA, a_iParamB) != TSFalse;
    // The search predicate does the sending. A page that returns true ends the search, so later
    // pages in the cache do not see a message that was handled.
    if (static_cast<TSI32>(a_enuPage) == -1)
        return m_Pages.FindFirst(
                   [&](gCHudPage2 * a_pPage)
                   {
                       if (a_bOnlyVisible && !a_pPage->IsVisible())
                           return false;
                       return a_pPage->SendGameMessage(a_iID, a_iParamA, a_iParamB) != TSFalse;
                   }) != nullptr;
    // With a named page the visibility flag plays no part: the message also reaches a hidden page.
    gCHudPage2 * pPage = FindPage(a_enuPage);
    return pPage && pPage->SendGameMessage(a_iID, a_iParamA, a_iParamB) != TSFalse;
}

bool gCHudSystem2::PreHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM)
{
    bool const bKeyboard = a_uMessage >= 0x0100 && a_uMessage <= 0x0109;
    bool const bMouse    = a_uMessage >= 0x0200 && a_uMessage <= 0x020D;
    // A visible picture takes keyboard and mouse messages before dialogs and pages are asked, so
    // nothing behind it reacts.
    if ((bKeyboard || bMouse) && m_pPictureWindow && m_pPictureWindow->IsVisible())
        return true;
    eCGuiModule2 * pGui      = eCGuiModule2::GetInstance();
    bool const     bDragging = pGui && pGui->IsDragging();
    // 27 is the Escape key. During a drag neither this branch nor the right click below applies,
    // and the result is false.
    if (a_uMessage == s_u32HudKeyDown && a_wParam == 27 && !bDragging)
    {
        if (IsLoading())
            return true;
        // Visible pages, or the modal dialog, may use Escape first; only when none does so does it
        // switch between game and menu.
        if (SendGameMessage(gEHudMessage_Escape, 0, 0, static_cast<gEHudPage>(-1), true))
            return true;
        // The dialog did not take Escape as a game message. Returning false leaves the key
        // unhandled here instead of opening the menu beneath the dialog.
        if (m_pModalDialog)
            return false;
        if (GetMode() == gEHudMode_Game)
        {
            // The result of Open is not looked at: Escape counts as handled even when a page
            // vetoes the menu.
            Open(gEHudPage_Menu_Main);
            return true;
        }
        eCApplication * pApp = eCApplication::GetInstance();
        // From the menu, Escape leads back to the game only if one is running; otherwise the key
        // stays unhandled.
        if (pApp && pApp->IsGameRunning())
        {
            Open(gEHudPage_Game);
            return true;
        }
        return false;
    }
    if (a_uMessage == s_u32HudRButtonDown && !bDragging)
        return SendGameMessage(gEHudMessage_RightClick, 0, 0, static_cast<gEHudPage>(-1), true);
    return false;
}

// --- modal dialogs, game log, picture, loading screen ----------------------------------------------------

bool gCHudSystem2::DoModal(bCString const & a_strName, TSI32 & a_iResult, void * a_pUserData)
{
    if (a_strName.IsEmpty())
        return false;
    // Until the dialog has run, the failure paths return false and leave a_iResult as the caller
    // set it.
    gCHudDialog2 * pDialog = CloneDialog(a_strName);
    if (!pDialog)
        return false;
    // A dialog started from inside another one's loop: the outer one takes
    // the messages again once the inner one ends.
    gCHudDialog2 * const pOuter = m_pModalDialog;
    // Set before the start message and the loop, so that game messages sent meanwhile reach this
    // dialog.
    m_pModalDialog              = pDialog;
    // The running copy answers to the name it was asked for by.
    pDialog->SetName(a_strName);
    pDialog->SetVisible(TSTrue);
    // The user data travels as a plain integer and is not copied here, so the caller must keep it
    // alive until DoModal returns.
    pDialog->SendGameMessage(gEHudMessage_DialogStart, reinterpret_cast<std::intptr_t>(a_pUserData), 0);
    a_iResult      = pDialog->RunModal(0);
    // Restored before the release, so the member does not go on naming a dialog this function has
    // given up.
    m_pModalDialog = pOuter;
    pDialog->ReleaseReference();
    return true;
}

bool gCHudSystem2::PrintGameLog(bCUnicodeString const & a_strText, gELogMessageType a_enuType, IRKGuiBitmap2 * a_pIcon,
                                bool a_bLarge, char * a_pcEffect)
{
    // Lives on the stack and is passed by address, so it is valid only during the send; a receiver
    // has to copy what it wants to keep. The icon and effect pointers are handed on as given.
    gSGameLogLine Line;
    Line.m_strText  = a_strText;
    Line.m_Color    = g_GetLogMessageColor(a_enuType);
    Line.m_pIcon    = a_pIcon;
    Line.m_bLarge   = a_bLarge;
    Line.m_pcEffect = a_pcEffect;
    Line.m_enuType  = a_enuType;
    return SendGameMessage(gEHudMessage_GameLog, reinterpret_cast<std::intptr_t>(&Line), 0, gEHudPage_Game, true);
}

namespace
{
    // The first window of the class below the window, depth first in
    // document order.
    template <class TControl> TControl * HudFirstOfClass(eCGuiWindow2 * a_pWindow)
    {
        for (eCGuiWindow2 * pChild = a_pWindow->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            // The child is tested before its own subtree, and the starting window itself is not
            // tested.
            if (pChild->IsKindOf(&TControl::GetThisType()))
                return static_cast<TControl *>(pChild);
            if (TControl * pFound = HudFirstOfClass<TControl>(pChild))
                return pFound;
        }
        return nullptr;
    }
} // namespace

gCLootStatic2 * gCHudSystem2::FindGameLog() const
{
    gCHudPage2 * pGame = FindPage(gEHudPage_Game);
    return pGame ? HudFirstOfClass<gCLootStatic2>(pGame) : nullptr;
}

gCLockpickStatic2 * gCHudSystem2::FindLockpickDisplay() const
{
    gCHudPage2 * pGame = FindPage(gEHudPage_Game);
    return pGame ? HudFirstOfClass<gCLockpickStatic2>(pGame) : nullptr;
}

bool gCHudSystem2::PrintItemLog(eCEntity * a_pItem, TSI32 a_iAmount)
{
    return SendGameMessage(gEHudMessage_ItemLog, reinterpret_cast<std::intptr_t>(a_pItem), a_iAmount, gEHudPage_Game,
                           true);
}

bool gCHudSystem2::ClearGameLog()
{
    // Uses the same message as PrintGameLog, told apart by the parameters: a line's address with 0
    // prints, null with -1 clears.
    return SendGameMessage(gEHudMessage_GameLog, 0, -1, gEHudPage_Game, true);
}

bool gCHudSystem2::LoadPicture(bCString const & a_strFileName)
{
    return m_pPictureWindow && m_pPictureWindow->LoadPicture(a_strFileName);
}

void gCHudSystem2::ShowPicture(bCString const & a_strFileName)
{
    // The subtitle of the previous picture is removed before the new one loads, so ShowSubtitle
    // has to come after ShowPicture.
    if (m_pPictureWindow)
        m_pPictureWindow->SetText(bCUnicodeString());
    bool const bLoaded = LoadPicture(a_strFileName);
    // A failed load also hides a picture that was showing, so it does not go on blocking input.
    if (m_pPictureWindow)
        m_pPictureWindow->SetVisible(bLoaded ? TSTrue : TSFalse);
}

void gCHudSystem2::HidePicture()
{
    if (m_pPictureWindow)
        m_pPictureWindow->SetVisible(TSFalse);
}

void gCHudSystem2::ShowSubtitle(bCUnicodeString const & a_strText)
{
    // Changes only the text; a hidden picture window stays hidden.
    if (m_pPictureWindow)
        m_pPictureWindow->SetText(a_strText);
}

bool gCHudSystem2::IsPictureVisible() const
{
    return m_pPictureWindow && m_pPictureWindow->IsVisible() != TSFalse;
}

bCUnicodeString gCHudSystem2::GetPictureText() const
{
    return m_pPictureWindow ? m_pPictureWindow->GetText() : bCUnicodeString();
}

void gCHudSystem2::OnProcess()
{
    eCApplication * pApp = eCApplication::GetInstance();
    // Acts only in this one application state and repeats on each call while it lasts, which keeps
    // the loading page in front of windows raised in between.
    if (!pApp || pApp->GetAppState() != s_u32HudLoadedState)
        return;
    gCHudPage2 * pLoading = FindPage(gEHudPage_Loading);
    if (!pLoading || !pLoading->IsWindow())
        return;
    // Bypasses Open, so no page can veto the loading page, and nothing in this function hides it
    // again.
    pLoading->SetVisible(TSTrue);
    pLoading->GetWnd()->BringToFront();
}

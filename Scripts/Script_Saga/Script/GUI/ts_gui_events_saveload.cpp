/*
 * Handles the events of the save and load pages: filling the list, following the selection, taking
 * a typed name and reacting to the buttons. A selected row sends its name to the page, where the
 * name window, the picture and the description each update themselves from it. The buttons hold no
 * name; they send a query to the page, and the windows write their answer into a string owned by
 * the caller. A window returns 1 to claim a query, which is not the same as having written a name.
 * After a successful save or deletion the windows are told to clear what they show.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudvocabulary.h"

// The save and load pages: the save-game list, the name box of the save
// page and the name display of the load page, the picture and the
// description of the selected save, and the buttons that save, load and
// delete. The windows talk to each other only through game messages sent
// to their page. A save is announced to the pages only when the save was
// asked for under a name the save games take.

namespace
{
    // The pages' messages: which name is entered or selected (A: a wide
    // string to fill), the saves changed, clear, which row is selected (A: a
    // 32-bit integer to fill), show this save (A: its name), the page shown.
    constexpr TSI32    g_iSaveLoadQueryName  = 32796;
    // Of these messages only the name query is sent with its number from here. The others arrive
    // from elsewhere, so their numbers must stay equal to those of the senders.
    constexpr TSI32    g_iSaveLoadChanged    = 32809;
    constexpr TSI32    g_iSaveLoadClear      = 32810;
    constexpr TSI32    g_iSaveLoadQueryIndex = 32811;
    constexpr TSI32    g_iSaveLoadShowSave   = 32812;
    constexpr TSI32    g_iSaveLoadPageShown  = 32825;
    char const * const g_pcSaveLoadPicture   = "gui_savegameimage";

    // The argument must be zero or the address of an eCScriptEventArgs. The dynamic_cast gives
    // null for the record of another kind of control, so a handler attached to the wrong window
    // returns 0 and does nothing.
    template <class T> T * SaveLoadArgs(std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        return pArgs ? dynamic_cast<T *>(pArgs) : nullptr;
    }

    // Parameter A is a wide string only for the name query and for showing a save. For the row
    // query it points to a 32-bit integer, so look at the message ID before using the result.
    bCUnicodeString * SaveLoadNameOf(eCScriptEventArgs const & a_Args)
    {
        return reinterpret_cast<bCUnicodeString *>(a_Args.GetParamA());
    }

    // Saves under the name, asking first when a save of that name exists;
    // the save page hears of it only when the save was asked for.
    bool SaveLoadSaveUnder(bCUnicodeString const & a_strName)
    {
        // The existence test comes first, so a new name is saved without a question. An answer of
        // 0 or less counts as declined.
        if (World::SaveGameExists(a_strName) && Panelkit::ModalOverride(a_strName) <= 0)
            return false;
        if (!World::SaveGame(a_strName))
            return false;
        // Sent only after the save succeeded, because this message makes the name box and the
        // description drop their contents.
        Panelkit::SendSaveGameChanged(gEHudPage_Menu_Save);
        return true;
    }

    // The name the page's windows answer with; false when none answered.
    bool SaveLoadAskName(int a_iPage, bCUnicodeString & a_strName)
    {
        // The address of the caller's string travels as parameter A and the string is read right
        // after the call, so the windows must answer before SendGameMessage returns. The result
        // tells whether a window claimed the query; the list can fill in a name and still leave it
        // unclaimed.
        return Panelkit::SendGameMessage(g_iSaveLoadQueryName, reinterpret_cast<std::intptr_t>(&a_strName), 0, a_iPage,
                                         true);
    }

    // Serves the picture and the description alike, since emptying both text and background suits
    // a control that uses only one of them.
    void SaveLoadClearPicture(eCStaticEventArgs & a_Args)
    {
        a_Args.SetControlText(bCUnicodeString());
        a_Args.SetImgBackground(bCString());
    }

    // --- the list --------------------------------------------------------------------------------

    std::intptr_t OnUpdateData_SaveGameList(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iIndex)
    {
        // A row is the file name, a bar and the save's time: a save called "Camp" gives "Camp|"
        // followed by its time. The file name also serves as the key for looking up that time.
        bCUnicodeString const strName = World::GetSaveGameFileName(static_cast<int>(a_iIndex)).GetUnicodeText();
        // The address of this string is returned as an integer, so the string has to outlive the
        // call, which a local would not. Each call overwrites it, so a row must be used before the
        // next one is asked for.
        bCUnicodeString &     strData = ScriptModuleState::Get().m_strSaveGameListData;
        strData                       = strName + bCUnicodeString(u"|") + World::GetSaveGameTime(strName);
        return reinterpret_cast<std::intptr_t>(&strData);
    }

    std::intptr_t OnGameMsg_SaveGameList(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCListCtrlEventArgs * pArgs = SaveLoadArgs<eCListCtrlEventArgs>(a_iArg);
        if (!pArgs)
            return 0;
        if (pArgs->GetMsgID() == g_iSaveLoadQueryName)
        {
            // Not claimed: the name box is asked as well.
            if (bCUnicodeString * pName = SaveLoadNameOf(*pArgs))
                *pName = pArgs->GetControlText();
            return 0;
        }
        // With no row selected the index is negative. The query then goes unclaimed, and the
        // caller's integer keeps its value.
        if (pArgs->GetMsgID() == g_iSaveLoadQueryIndex && pArgs->GetItemIndex() >= 0)
        {
            auto * pIndex = reinterpret_cast<TSI32 *>(pArgs->GetParamA());
            if (!pIndex)
                return 0;
            *pIndex = pArgs->GetItemIndex();
            return 1;
        }
        return 0;
    }

    std::intptr_t OnItemChanged_SaveGameList(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // Selecting only announces the name to the save page; nothing is saved yet. The load list
        // does the same for its own page.
        if (eCListCtrlEventArgs * pArgs = SaveLoadArgs<eCListCtrlEventArgs>(a_iArg))
            Panelkit::SendSetSaveGameSelect(pArgs->GetControlText(), gEHudPage_Menu_Save);
        return 0;
    }

    std::intptr_t OnItemChanged_LoadGameList(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (eCListCtrlEventArgs * pArgs = SaveLoadArgs<eCListCtrlEventArgs>(a_iArg))
            Panelkit::SendSetSaveGameSelect(pArgs->GetControlText(), gEHudPage_Menu_Load);
        return 0;
    }

    std::intptr_t OnItemActivate_SaveGame_Save(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCListCtrlEventArgs * pArgs = SaveLoadArgs<eCListCtrlEventArgs>(a_iArg);
        if (!pArgs || pArgs->GetControlText().IsEmpty())
            return 0;
        bCUnicodeString const strName = pArgs->GetControlText();
        // An activated row already stands for a save, so the override question is asked without
        // the existence test of SaveLoadSaveUnder.
        if (Panelkit::ModalOverride(strName) > 0 && World::SaveGame(strName))
            Panelkit::SendSaveGameChanged(gEHudPage_Menu_Save);
        return 0;
    }

    std::intptr_t OnItemActivate_SaveGame_Load(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCListCtrlEventArgs * pArgs = SaveLoadArgs<eCListCtrlEventArgs>(a_iArg);
        if (!pArgs || pArgs->GetControlText().IsEmpty())
            return 0;
        bCUnicodeString const strName = pArgs->GetControlText();
        // A declined question leaves the page open with its selection, since both the loading and
        // the closing depend on the answer.
        if (Panelkit::ModalLoad(strName) > 0)
        {
            World::LoadGame(strName);
            Panelkit::Close(gEHudPage_Menu_Load);
        }
        return 0;
    }

    // --- the name box and the name display -----------------------------------------------------

    std::intptr_t OnGameMsg_GameToSave(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCEditEventArgs * pArgs = SaveLoadArgs<eCEditEventArgs>(a_iArg);
        if (!pArgs)
            return 0;
        switch (pArgs->GetMsgID())
        {
        case g_iSaveLoadQueryName:
            // An empty box neither writes nor claims, so a name that the list has already put into
            // the string survives.
            if (bCUnicodeString * pName = SaveLoadNameOf(*pArgs); pName && !pArgs->GetControlText().IsEmpty())
            {
                *pName = pArgs->GetControlText();
                return 1;
            }
            return 0;
        case g_iSaveLoadShowSave:
            if (bCUnicodeString const * pName = SaveLoadNameOf(*pArgs))
                pArgs->SetControlText(*pName);
            return 0;
        case g_iSaveLoadPageShown:
            // A page that has just been shown starts with an empty box that has the focus, so a
            // name can be typed at once.
            pArgs->SetFocus(true);
            pArgs->SetControlText(bCUnicodeString());
            return 0;
        case g_iSaveLoadChanged:
        case g_iSaveLoadClear:
            pArgs->SetControlText(bCUnicodeString());
            return 0;
        default:
            return 0;
        }
    }

    // A declined or refused save keeps the typed name, so that it can be
    // mended.
    std::intptr_t OnChange_GameToSave(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCEditEventArgs * pArgs = SaveLoadArgs<eCEditEventArgs>(a_iArg);
        if (!pArgs || pArgs->GetControlText().IsEmpty())
            return 0;
        if (SaveLoadSaveUnder(pArgs->GetControlText()))
            pArgs->SetControlText(bCUnicodeString());
        return 0;
    }

    std::intptr_t OnGameMsg_GameToLoad(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCStaticEventArgs * pArgs = SaveLoadArgs<eCStaticEventArgs>(a_iArg);
        if (!pArgs)
            return 0;
        // This is only a cast. The pointer is not read until the message ID shows that it stands
        // for a name.
        bCUnicodeString * pName = SaveLoadNameOf(*pArgs);
        switch (pArgs->GetMsgID())
        {
        case g_iSaveLoadQueryName:
            if (!pName)
                return 0;
            *pName = pArgs->GetControlText();
            // Claims the query even when the display is empty, so a claimed answer does not prove
            // that there is a name.
            return 1;
        case g_iSaveLoadChanged:
            // The save whose name is shown may be the one that was just deleted, so the name is
            // dropped after a change.
            pArgs->SetControlText(bCUnicodeString());
            return 0;
        case g_iSaveLoadShowSave:
            if (pName)
                pArgs->SetControlText(*pName);
            return 0;
        default:
            return 0;
        }
    }

    // --- the picture and the description ---------------------------------------------------------

    std::intptr_t OnGameMsg_SaveGameImage(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCStaticEventArgs * pArgs = SaveLoadArgs<eCStaticEventArgs>(a_iArg);
        if (!pArgs)
            return 0;
        // Both messages leave the page without a chosen save, so the old picture must not stay.
        if (pArgs->GetMsgID() == g_iSaveLoadChanged || pArgs->GetMsgID() == g_iSaveLoadPageShown)
            SaveLoadClearPicture(*pArgs);
        else if (pArgs->GetMsgID() == g_iSaveLoadShowSave)
            if (bCUnicodeString const * pName = SaveLoadNameOf(*pArgs))
            {
                // The background has the same name for every save, so the image behind it must be
                // refreshed for the chosen save before the control is pointed at it.
                World::RefreshSaveGameImage(*pName);
                pArgs->SetImgBackground(bCString(g_pcSaveLoadPicture));
            }
        return 0;
    }

    std::intptr_t OnGameMsg_SaveGameDescription(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        eCStaticEventArgs * pArgs = SaveLoadArgs<eCStaticEventArgs>(a_iArg);
        if (!pArgs)
            return 0;
        if (pArgs->GetMsgID() == g_iSaveLoadChanged || pArgs->GetMsgID() == g_iSaveLoadPageShown)
            SaveLoadClearPicture(*pArgs);
        else if (pArgs->GetMsgID() == g_iSaveLoadShowSave)
            if (bCUnicodeString const * pName = SaveLoadNameOf(*pArgs))
            {
                bCUnicodeString strText = eCLocString(bCString("HUD2_SaveGameDescription")).GetText();
                // No token is contained in another: "SGPT" does not contain "SGT", so filling in
                // the time leaves the token for the play time whole. A new token has to keep to
                // this.
                strText.Replace(u"SGN", pName->GetText());
                strText.Replace(u"SGT", World::GetSaveGameTime(*pName).GetText());
                strText.Replace(u"SGPT", World::GetSaveGamePlayTime(*pName).GetText());
                strText.Replace(u"SGL", World::GetSaveGameLocation(*pName).GetText());
                pArgs->SetControlText(strText);
            }
        return 0;
    }

    // --- the buttons -----------------------------------------------------------------------------

    std::intptr_t OnClick_Save(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        // The cast only checks that a button event has arrived; its record is not needed further.
        if (!SaveLoadArgs<eCButtonEventArgs>(a_iArg))
            return 0;
        bCUnicodeString strName;
        // Saving needs a claimed answer, which takes a name box with text in it. SaveLoadSaveUnder
        // then asks before it replaces a save.
        if (SaveLoadAskName(gEHudPage_Menu_Save, strName))
            SaveLoadSaveUnder(strName);
        return 0;
    }

    // A name no save has is loaded without a question (it loads nothing);
    // with no name at all nothing is done.
    std::intptr_t OnClick_Load(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!SaveLoadArgs<eCButtonEventArgs>(a_iArg))
            return 0;
        bCUnicodeString strName;
        // The result is not looked at, because the list can write a name without claiming the
        // query and the display can claim it without having one. The string itself decides.
        SaveLoadAskName(gEHudPage_Menu_Load, strName);
        if (strName.IsEmpty())
            return 0;
        if (World::SaveGameExists(strName) && Panelkit::ModalLoad(strName) <= 0)
            return 0;
        World::LoadGame(strName);
        Panelkit::Close(gEHudPage_Menu_Load);
        return 0;
    }

    std::intptr_t OnClick_DeleteSaveGame(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        if (!SaveLoadArgs<eCButtonEventArgs>(a_iArg))
            return 0;
        bCUnicodeString strName;
        // One handler serves both pages, so it asks whichever is visible. The load page is asked
        // last, and its answer would replace that of the save page.
        if (Panelkit::IsPageVisible(gEHudPage_Menu_Save))
            SaveLoadAskName(gEHudPage_Menu_Save, strName);
        if (Panelkit::IsPageVisible(gEHudPage_Menu_Load))
            SaveLoadAskName(gEHudPage_Menu_Load, strName);
        // The order matters: the question appears only for a save that exists, a declined question
        // never reaches the deletion, and the pages hear only of a deletion that succeeded.
        if (World::SaveGameExists(strName) && Panelkit::ModalDelete(strName) > 0 && World::DeleteSaveGame(strName))
        {
            // The rows of both pages come from the same saves, so both are told, whichever of them
            // the button was pressed on.
            Panelkit::SendSaveGameChanged(gEHudPage_Menu_Save);
            Panelkit::SendSaveGameChanged(gEHudPage_Menu_Load);
        }
        return 0;
    }

// One name yields both the constant and the registered string: OnClick_Save gives
// s_RegOnClick_Save, registered as "OnClick_Save". Renaming a handler therefore also changes the
// name under which it is looked up.
#define TS_SAVELOAD_SCRIPT(NAME) gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);
    TS_SAVELOAD_SCRIPT(OnUpdateData_SaveGameList)
    TS_SAVELOAD_SCRIPT(OnGameMsg_SaveGameList)
    TS_SAVELOAD_SCRIPT(OnItemChanged_SaveGameList)
    TS_SAVELOAD_SCRIPT(OnItemChanged_LoadGameList)
    TS_SAVELOAD_SCRIPT(OnItemActivate_SaveGame_Save)
    TS_SAVELOAD_SCRIPT(OnItemActivate_SaveGame_Load)
    TS_SAVELOAD_SCRIPT(OnGameMsg_GameToSave)
    TS_SAVELOAD_SCRIPT(OnChange_GameToSave)
    TS_SAVELOAD_SCRIPT(OnGameMsg_GameToLoad)
    TS_SAVELOAD_SCRIPT(OnGameMsg_SaveGameImage)
    TS_SAVELOAD_SCRIPT(OnGameMsg_SaveGameDescription)
    TS_SAVELOAD_SCRIPT(OnClick_Save)
    TS_SAVELOAD_SCRIPT(OnClick_Load)
    TS_SAVELOAD_SCRIPT(OnClick_DeleteSaveGame)
#undef TS_SAVELOAD_SCRIPT
} // namespace

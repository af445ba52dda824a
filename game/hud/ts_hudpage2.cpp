/*
 * Loads HUD pages, keeps their properties and routes window and game messages for them. Window
 * messages enter through MsgProcW, which turns a close request into a game message and a show or
 * hide into a change of the GUI input. Game messages enter through OnGameMessage, which hands the
 * page messages to the PageControl script if that is valid and everything else to the frame.
 * Showing a page and focusing its default control are separate paths: the first follows the window
 * message, the second the page-shown game message.
 */
#include "game/hud/ts_hudpage2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "game/hud/ts_hudrecords.h"

namespace
{
    constexpr TSU32 s_u32HudPageSized   = 0x0005;
    constexpr TSU32 s_u32HudPageClose   = 0x0010;
    constexpr TSU32 s_u32HudPageShowWnd = 0x0018;

    // The page messages a page script answers: 0x802D to 0x803A without
    // 0x8031 to 0x8036.
    bool IsHudPageScriptMessage(TSI32 a_iID)
    {
        // Both ends of the range belong to it. With the gap below, 0x8030 and 0x8037 pass while
        // 0x8031 and 0x8036 do not.
        if (a_iID < gEHudMessage_RightClick || a_iID > gEHudMessage_PageHidden)
            return false;
        return a_iID < 0x8031 || a_iID > 0x8036;
    }

    // Searches below a_pParent, which must not be null and is not tested itself. A child is
    // compared before its own descendants, and those before its next sibling, so if an identifier
    // occurs twice the first in that order wins.
    eCGuiWindow2 * FindHudPageCtrl(eCGuiWindow2 * a_pParent, TSU16 a_u16ID)
    {
        for (eCGuiWindow2 * pChild = a_pParent->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (pChild->GetID() == a_u16ID)
                return pChild;
            if (eCGuiWindow2 * pFound = FindHudPageCtrl(pChild, a_u16ID))
                return pFound;
        }
        return nullptr;
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCHudPage2, eCGuiFrame2)
{
    TS_PROPERTY_MEMBER(gCHudPage2, m_u16DefaultCtrlID, "DefaultCtrlID", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCHudPage2, m_bDisableInput, "DisableInput", "Input", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCHudPage2, m_PageControl, "PageControl", "Page", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCHudPage2, m_enuPageID, "PageID", "Page", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEHudPage_None", gEHudPage_None)
        .AddEnumValue("gEHudPage_Game", gEHudPage_Game)
        .AddEnumValue("gEHudPage_Inventory", gEHudPage_Inventory)
        .AddEnumValue("gEHudPage_Character", gEHudPage_Character)
        .AddEnumValue("gEHudPage_Log", gEHudPage_Log)
        .AddEnumValue("gEHudPage_Map", gEHudPage_Map)
        .AddEnumValue("gEHudPage_CraftSelect", gEHudPage_CraftSelect)
        .AddEnumValue("gEHudPage_ItemSelect", gEHudPage_ItemSelect)
        .AddEnumValue("gEHudPage_Loot", gEHudPage_Loot)
        .AddEnumValue("gEHudPage_Pickpocket", gEHudPage_Pickpocket)
        .AddEnumValue("gEHudPage_Trade", gEHudPage_Trade)
        .AddEnumValue("gEHudPage_Dialog", gEHudPage_Dialog)
        .AddEnumValue("gEHudPage_Talk", gEHudPage_Talk)
        .AddEnumValue("gEHudPage_Menu_Back", gEHudPage_Menu_Back)
        .AddEnumValue("gEHudPage_Menu_Main", gEHudPage_Menu_Main)
        .AddEnumValue("gEHudPage_Menu_Game", gEHudPage_Menu_Game)
        .AddEnumValue("gEHudPage_Menu_Load", gEHudPage_Menu_Load)
        .AddEnumValue("gEHudPage_Menu_Save", gEHudPage_Menu_Save)
        .AddEnumValue("gEHudPage_Menu_Achievement", gEHudPage_Menu_Achievement)
        .AddEnumValue("gEHudPage_Menu_Options", gEHudPage_Menu_Options)
        .AddEnumValue("gEHudPage_Menu_Video", gEHudPage_Menu_Video)
        .AddEnumValue("gEHudPage_Menu_Audio", gEHudPage_Menu_Audio)
        .AddEnumValue("gEHudPage_Menu_Input", gEHudPage_Menu_Input)
        .AddEnumValue("gEHudPage_Menu_Settings", gEHudPage_Menu_Settings)
        .AddEnumValue("gEHudPage_Menu_System", gEHudPage_Menu_System)
        .AddEnumValue("gEHudPage_Menu_Credits", gEHudPage_Menu_Credits)
        .AddEnumValue("gEHudPage_Menu_Cheats", gEHudPage_Menu_Cheats)
        .AddEnumValue("gEHudPage_Outro", gEHudPage_Outro)
        .AddEnumValue("gEHudPage_Loading", gEHudPage_Loading);
    // Bound to the getter and setter rather than to the member, so a mode written through the
    // property system also goes through SetPageMode and is announced to the controls.
    TS_PROPERTY_FUNC(gCHudPage2, GetPageMode, SetPageMode, "PageMode", "Page", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_None", gEPageMode_None)
        .AddEnumValue("gEPageMode_Panorama", gEPageMode_Panorama)
        .AddEnumValue("gEPageMode_Dialog", gEPageMode_Dialog)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax);
}

gCHudPage2::gCHudPage2() = default;

gCHudPage2::~gCHudPage2() = default;

gCHudPage2 * gCHudPage2::LoadRaw(bCString const & a_strPath)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadRaw(a_strPath);
    // The type test is what makes the static_cast below valid. A window of another class is
    // released here because the caller gets no pointer to release it with; a failed load skips the
    // test and comes back as null.
    if (pWindow && !pWindow->IsKindOf(&gCHudPage2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudPage2 *>(pWindow);
}

gCHudPage2 * gCHudPage2::LoadBinary(bCIStream & a_Stream)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadBinary(a_Stream);
    // The same test and release as in LoadRaw, for a window read from a stream.
    if (pWindow && !pWindow->IsKindOf(&gCHudPage2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudPage2 *>(pWindow);
}

bEResult gCHudPage2::PostInitializeProperties()
{
    m_u16DefaultCtrlID = 0xFFFF;
    m_bDisableInput    = TSFalse;
    m_PageControl      = eCScriptProxyScript();
    m_enuPageID        = gEHudPage_None;
    // Written directly, not through SetPageMode, so setting the defaults sends no mode message.
    m_iPageMode        = gEPageMode_None;
    return eCGuiFrame2::PostInitializeProperties();
}

void gCHudPage2::OnInitialize()
{
    eCGuiFrame2::OnInitialize();
    PerformLayout();
}

void gCHudPage2::SetDefaultCtrlID(TSU16 const & a_u16ID)
{
    // The store has to lie between the enter and exit notifications, here and in the two setters
    // below. A write through the Access functions sends neither.
    NotifyPropertyValueChangedEnterEx("DefaultCtrlID", TSFalse);
    m_u16DefaultCtrlID = a_u16ID;
    NotifyPropertyValueChangedExitEx("DefaultCtrlID", TSFalse);
}

void gCHudPage2::SetDisableInput(TSBool const & a_bDisable)
{
    NotifyPropertyValueChangedEnterEx("DisableInput", TSFalse);
    m_bDisableInput = a_bDisable;
    NotifyPropertyValueChangedExitEx("DisableInput", TSFalse);
}

void gCHudPage2::SetPageControl(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("PageControl", TSFalse);
    m_PageControl = a_Script;
    NotifyPropertyValueChangedExitEx("PageControl", TSFalse);
}

bTPropertyContainer<gEPageMode> gCHudPage2::GetPageMode() const
{
    bTPropertyContainer<gEPageMode> enuMode;
    // The mode is held as a plain integer and wrapped only for the property system.
    enuMode = static_cast<gEPageMode>(m_iPageMode);
    return enuMode;
}

void gCHudPage2::SetPageMode(bTPropertyContainer<gEPageMode> const & a_enuMode)
{
    TSI32 const iMode = static_cast<TSI32>(static_cast<gEPageMode>(a_enuMode));
    // Setting the current mode again sends nothing, so a control that gets the message can rely on
    // the two values being different.
    if (iMode == m_iPageMode)
        return;
    // The controls hear of the change while the page still has the old
    // mode, so a control may compare both.
    SendGameMessage(gEHudMessage_PageModeSwap, iMode, m_iPageMode);
    m_iPageMode = iMode;
}

TSBool gCHudPage2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    // Without a valid script, page messages go to the frame like any other message, and the
    // default control is not focused from here.
    if (!m_PageControl.IsScriptValid() || !IsHudPageScriptMessage(a_iID))
        return eCGuiFrame2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    // The focus is set before the script runs, so a script that focuses another control has the
    // last word.
    if (a_iID == gEHudMessage_PageShown)
        FocusDefaultCtrl();
    // The record lives on the stack: the script may read it during the call but must not keep its
    // address.
    gSHudPageMessage    Record{a_iID, a_iParamA, a_iParamB};
    std::intptr_t const iResult = m_PageControl.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Record));
    // The script's answer is final and the frame is not asked after it: 1 gives true, 0 or -1
    // gives false.
    return iResult > 0 ? TSTrue : TSFalse;
}

eCGuiWindow2 * gCHudPage2::FocusDefaultCtrl()
{
    // 0xFFFF means no default control, so a control that really had this identifier would not be
    // found through here.
    if (!IsWindow() || m_u16DefaultCtrlID == 0xFFFF)
        return nullptr;
    eCGuiWindow2 * pControl = FindHudPageCtrl(this, m_u16DefaultCtrlID);
    if (pControl)
        pControl->Focus();
    return pControl;
}

void gCHudPage2::OnShowWindow(TSBool a_bShow)
{
    // The flag is read at both show and hide. It has to keep its value in between, or the input
    // count gets one half of the pair without the other.
    if (m_bDisableInput)
        return;
    if (eCGuiModule2 * pModule = eCGuiModule2::GetInstance())
        pModule->EnableInput(a_bShow != TSFalse);
}

LRESULT gCHudPage2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    switch (a_u32Message)
    {
    case s_u32HudPageSized:
        PerformLayout();
        return 0;
    case s_u32HudPageClose:
        // The page is not closed here; the message lies in the script's range, so a valid script
        // decides what a close request does.
        SendGameMessage(gEHudMessage_Escape, 0, 0);
        return 0;
    case s_u32HudPageShowWnd:
        // Only a parameter of exactly 1 counts as shown; every other value is taken as hidden.
        OnShowWindow(a_wParam == 1 ? TSTrue : TSFalse);
        return 0;
    default:
        return eCGuiFrame2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    }
}

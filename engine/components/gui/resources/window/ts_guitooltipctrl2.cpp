#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"

#include <new>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "panelkit/ts_guitooltip.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_wincontrols.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiToolTipCtrl2, eCGuiWindow2)

TSBool eCGuiToolTipCtrl2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    if (IsWindow())
        return TSFalse;
    bCUnicodeString const strName(a_strName);
    bCUnicodeString const strClass = GetWindowClass();
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = strClass.GetText();
    Record.lpszName   = strName.GetText();
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.style      = a_pParent ? WS_CHILD : 0;
    Record.hwndParent = a_pParent;
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiToolTipCtrl2::GetWindowClass() const
{
    return bCUnicodeString(u"ToolTip");
}

TSBool eCGuiToolTipCtrl2::IsDefaultTip() const
{
    return TSFalse;
}

void eCGuiToolTipCtrl2::OnPopUp() {}

void eCGuiToolTipCtrl2::OnTrack() {}

eCGuiTooltipData2 * eCGuiTooltipData2::Spawn(eCGuiWindow2 * a_pWindow)
{
    void * pMemory = g_RKAllocObject(sizeof(eCGuiTooltipData2));
    if (!pMemory)
        return nullptr;
    eCGuiTooltipData2 * pData = ::new (pMemory) eCGuiTooltipData2(a_pWindow);
    pData->AddRef();
    return pData;
}

eCGuiTooltipData2::~eCGuiTooltipData2() = default;

TSU32 eCGuiTooltipData2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

// --- the window's side ---------------------------------------------------------------------------

void eCGuiWindow2::AttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip)
{
    if (!IsWindow() || !a_pToolTip || !a_pToolTip->IsWindow())
        return;
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->AttachToolTip(a_pToolTip);
    OnAttachToolTip(a_pToolTip);
}

void eCGuiWindow2::OnAttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip)
{
    if (!a_pToolTip)
        return;
    bCString strMine = m_strToolTip, strTips = a_pToolTip->GetName();
    strMine.MakeLower();
    strTips.MakeLower();
    TSBool const bServes = (!m_strToolTip.IsEmpty() && strMine == strTips) ||
                           (a_pToolTip->IsDefaultTip() && !m_ToolTipText.GetID().IsEmpty());
    if (!bServes || !IsWindow())
        return;
    // Zero but for the size, the flags (identified by its window,
    // subclassing, tracking), the window and the same window as the tool.
    tagUI_TTTOOLINFOW Tool{};
    Tool.cbSize = sizeof(tagUI_TTTOOLINFOW);
    Tool.uFlags = 0x31;
    Tool.hwnd   = GetHandle();
    Tool.uId    = reinterpret_cast<std::uintptr_t>(GetHandle());
    a_pToolTip->SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    a_pToolTip->SendMessageW(TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&Tool));
}

void eCGuiWindow2::OnTrackToolTip(eCGuiToolTipCtrl2 *, TSBool &) {}

IRKGuiDataObject2 * eCGuiWindow2::CreateToolTipData()
{
    if (m_ToolTipText.GetID().IsEmpty())
        return nullptr;
    eCGuiTooltipData2 * pData = eCGuiTooltipData2::Spawn(this);
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

/*
 * Implements tooltips from registration to display. AttachToolTip walks a window tree and
 * registers with a tip each window that the tip serves, matched by name or through a default tip.
 * CreateToolTipData wraps a window in a counted data object; when the text control receives such
 * an object as a game message, it takes the text from the window named there and resizes itself to
 * fit. The tip window turns its show and track messages into the hooks OnPopUp and OnTrack, which
 * do nothing until a derived class overrides them.
 */
#include "engine/components/gui/resources/window/ts_guitooltipctrl2.h"

#include <new>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiimage2.h"
#include "panelkit/ts_guitooltip.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/wintypes/ts_wincontrols.h"
#include "winframe/ts_controls.h"

namespace
{
    // Reading and writing the background must use the same element, or the getter would report
    // another image.
    constexpr TSI32 s_iToolTipBackgroundElement = 8;
    constexpr TSU32 s_u32ToolTipCreateStyle     = 0x50000040;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiToolTipCtrl2, eCGuiWindow2)
{
    TS_PROPERTY_FUNC_CONV(eCGuiToolTipCtrl2, GetImgBackground, SetImgBackground, eCGuiBitmapTypeConverter,
                          "ImgBackground", "Images", "", bEPropertyType_Default, 0);
}

eCGuiToolTipCtrl2::eCGuiToolTipCtrl2() : eCGuiWindow2(eEGuiWindowHost_ToolTip) {}

// The host kind is stated again for the copy, and the holder is copied along with the base's part.
eCGuiToolTipCtrl2::eCGuiToolTipCtrl2(eCGuiToolTipCtrl2 const & a_Source)
    : eCGuiWindow2(a_Source, eEGuiWindowHost_ToolTip), m_Background(a_Source.m_Background)
{
}

eCGuiToolTipCtrl2 & eCGuiToolTipCtrl2::operator=(eCGuiToolTipCtrl2 const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiWindow2::operator=(a_Source);
    m_Background = a_Source.m_Background;
    return *this;
}

eCGuiToolTipCtrl2::~eCGuiToolTipCtrl2() = default;

TSBool eCGuiToolTipCtrl2::Create(bCString const & a_strName, bCPoint const & a_Position, IRKGuiWnd2 * a_pParent)
{
    bCUnicodeString const strName(a_strName);
    tagUI_CREATESTRUCTW   Record{};
    Record.lpszClass  = u"ToolTip";
    // Borrowed from strName, which outlives the create call below.
    Record.lpszName   = strName.GetText();
    Record.style      = s_u32ToolTipCreateStyle;
    Record.dwExStyle  = 0;
    Record.x          = a_Position.GetX();
    Record.y          = a_Position.GetY();
    Record.cx         = 400;
    Record.cy         = 300;
    Record.hwndParent = a_pParent;
    Record.hMenu      = reinterpret_cast<void *>(static_cast<std::uintptr_t>(0xFFFF));
    return CreateWindowExW(Record);
}

bCUnicodeString eCGuiToolTipCtrl2::GetWindowClass() const
{
    return bCUnicodeString(u"ToolTip");
}

TSWChar const * eCGuiToolTipCtrl2::GetWndClassName() const
{
    return u"ToolTip";
}

void eCGuiToolTipCtrl2::InitElements()
{
    eCGuiWindow2::InitElements();
}

bEResult eCGuiToolTipCtrl2::PostInitializeProperties()
{
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool eCGuiToolTipCtrl2::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    return eCGuiWindow2::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Empty, and the base is not called, so whatever eCGuiWindow2 does on a switch of edit mode is
// left out for a tip.
void eCGuiToolTipCtrl2::OnEdit(TSBool) {}

LRESULT eCGuiToolTipCtrl2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // The parameter is tested for null before it is read as a notification header. Other
    // notifications fall through to the base, while a show notice ends here with 0.
    if (a_u32Message == WM_NOTIFY && a_lParam && reinterpret_cast<tagUI_NMHDR const *>(a_lParam)->code == TTN_SHOW)
    {
        // The hook may let go of the tip: it stays whole for the call.
        AddReference();
        OnPopUp();
        ReleaseReference();
        return 0;
    }
    if (a_u32Message == TTM_TRACKPOSITION)
    {
        // Starts true so that an override which leaves it alone, like the empty default, lets the
        // message go on to the base. Setting it to false swallows the message.
        TSBool bPassOn = TSTrue;
        // Holds the tip while the hook runs, for the same reason as in the show case above.
        AddReference();
        OnTrack(bPassOn);
        ReleaseReference();
        if (!bPassOn)
            return 0;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

TSBool eCGuiToolTipCtrl2::IsDefaultTip() const
{
    // A derived tip that answers true also serves windows that name another tip, provided they
    // have a tooltip text ID; OnAttachToolTip makes that choice.
    return TSFalse;
}

void eCGuiToolTipCtrl2::OnPopUp() {}

void eCGuiToolTipCtrl2::OnTrack(TSBool &) {}

bCString eCGuiToolTipCtrl2::GetImgBackground() const
{
    return GetImage(s_iToolTipBackgroundElement, 0);
}

void eCGuiToolTipCtrl2::SetImgBackground(bCString const & a_strName)
{
    // Sets the holder first, since the bitmap for the window comes out of it.
    m_Background.SetName(a_strName);
    eCDeferredGuiBitmap2 * pBitmap = m_Background.GetBitmap();
    SetImage(s_iToolTipBackgroundElement, 0, pBitmap ? static_cast<IRKGuiBitmap2 *>(pBitmap) : nullptr);
}

CFXToolTipCtrl * eCGuiToolTipCtrl2::GetToolTipCtrl() const
{
    return IsWindow() ? GetWndAs<CFXToolTipCtrl>() : nullptr;
}

// --- the text control ---------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(eCGuiTooltipTextCtrl2, eCGuiStatic2)

eCGuiTooltipTextCtrl2::eCGuiTooltipTextCtrl2() = default;

eCGuiTooltipTextCtrl2::eCGuiTooltipTextCtrl2(eCGuiTooltipTextCtrl2 const & a_Source) : eCGuiStatic2(a_Source) {}

eCGuiTooltipTextCtrl2 & eCGuiTooltipTextCtrl2::operator=(eCGuiTooltipTextCtrl2 const & a_Source)
{
    // The control has no fields of its own, and the static's operator already deals with
    // self-assignment.
    eCGuiStatic2::operator=(a_Source);
    return *this;
}

eCGuiTooltipTextCtrl2::~eCGuiTooltipTextCtrl2() = default;

bEResult eCGuiTooltipTextCtrl2::PostInitializeProperties()
{
    // Calls the window base by name, so an override later added to eCGuiStatic2 would be passed
    // over here. The same holds for OnGameMessage below.
    return eCGuiWindow2::PostInitializeProperties();
}

TSBool eCGuiTooltipTextCtrl2::PreCreateWindowW(tagUI_CREATESTRUCTW &)
{
    // Accepts the creation record unchanged and does not consult the base.
    return TSTrue;
}

TSBool eCGuiTooltipTextCtrl2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == g_iGuiGameMessageToolTipData && a_iParamA)
    {
        // The integer must have been made from an IRKGuiDataObject2 pointer, as CreateToolTipData
        // returns it, because this cast adjusts no address. The dynamic_cast that follows then
        // yields null for any other kind of data object.
        IRKGuiDataObject2 * pObject = reinterpret_cast<IRKGuiDataObject2 *>(a_iParamA);
        eCGuiTooltipData2 * pData   = dynamic_cast<eCGuiTooltipData2 *>(pObject);
        if (eCGuiWindow2 * pTool = pData ? pData->GetToolWindow() : nullptr)
        {
            // The text has to be set before SizeToText, which measures the text the window holds
            // at that moment.
            SetText(pTool->GetToolTipText().GetPlainText());
            SizeToText();
        }
    }
    // The message goes on to the base whether or not it was used here.
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

// --- the data object ----------------------------------------------------------------------------

eCGuiTooltipData2 * eCGuiTooltipData2::Spawn(eCGuiWindow2 * a_pWindow)
{
    // Data about no window would name nothing to show.
    if (!a_pWindow)
        return nullptr;
    // The memory comes from the module's allocator, so the object is constructed in place, and a
    // failed allocation gives null instead of an exception.
    void * pMemory = g_RKAllocObject(sizeof(eCGuiTooltipData2));
    if (!pMemory)
        return nullptr;
    eCGuiTooltipData2 * pData = ::new (pMemory) eCGuiTooltipData2(a_pWindow);
    // This reference belongs to the caller, who has to release it.
    pData->AddRef();
    return pData;
}

eCGuiTooltipData2::~eCGuiTooltipData2() = default;

TSU32 eCGuiTooltipData2::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    // The cast selects the interface's own part of the object, so the caller gets a pointer of the
    // type it asked for. Any other ID, or a null output pointer, is left to CFXUnknown.
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

// --- the window's side ---------------------------------------------------------------------------

void eCGuiWindow2::AttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip)
{
    // Tested again at each level of the walk, so a child without a window cuts off its whole
    // subtree but not its siblings.
    if (!IsWindow() || !a_pToolTip || !a_pToolTip->IsWindow())
        return;
    // Children are handled before the window itself, and each one decides on its own in
    // OnAttachToolTip whether the tip serves it.
    for (eCGuiWindow2 * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        pChild->AttachToolTip(a_pToolTip);
    OnAttachToolTip(a_pToolTip);
}

void eCGuiWindow2::OnAttachToolTip(eCGuiToolTipCtrl2 * a_pToolTip)
{
    if (!a_pToolTip)
        return;
    // Local copies are lowered so that the match ignores case while the stored names stay as they
    // are: "MainTip" and "maintip" match.
    bCString strMine = m_strToolTip, strTips = a_pToolTip->GetName();
    strMine.MakeLower();
    strTips.MakeLower();
    // Two empty names are equal: a tip without a Name serves every window
    // that names none.
    TSBool const bServes = strMine == strTips || (a_pToolTip->IsDefaultTip() && !m_ToolTipText.GetID().IsEmpty());
    if (!bServes || !IsWindow())
        return;
    // Zero but for the size, the flags (identified by its window,
    // subclassing, tracking), the window and the same window as the tool.
    tagUI_TTTOOLINFOW Tool{};
    Tool.cbSize = sizeof(tagUI_TTTOOLINFOW);
    // 0x01 + 0x10 + 0x20, in the order named above. The first makes the tip read uId as a window
    // handle, which is why the handle is stored there as well.
    Tool.uFlags = 0x31;
    Tool.hwnd   = GetHandle();
    Tool.uId    = reinterpret_cast<std::uintptr_t>(GetHandle());
    a_pToolTip->SendMessageW(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&Tool));
    // Must follow the registration, since it refers to the tool just added by the same window and
    // ID. Both messages are sent and not posted, so the local record is still alive when it is
    // read.
    a_pToolTip->SendMessageW(TTM_TRACKACTIVATE, 1, reinterpret_cast<LPARAM>(&Tool));
}

void eCGuiWindow2::OnTrackToolTip(eCGuiToolTipCtrl2 *, TSBool &) {}

IRKGuiDataObject2 * eCGuiWindow2::CreateToolTipData()
{
    // Only the text ID counts: a window whose text has no ID produces no data object.
    if (m_ToolTipText.GetID().IsEmpty())
        return nullptr;
    eCGuiTooltipData2 * pData = eCGuiTooltipData2::Spawn(this);
    // The reference taken in Spawn passes to the caller. The conversion to the interface matters
    // because the receiver casts the raw value back to exactly this type.
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

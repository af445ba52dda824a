/*
 * Fills a tooltip window from the data of the control it belongs to and decides whether it
 * appears. OnPopUp and OnTrack share one path: find the current tool's window, offer its data to
 * the pop-up's own controls, then show the pop-up if one of them is visible. Each step that yields
 * nothing leads to the same end, where the tooltip is popped.
 */
#include "game/hud/ts_hudpopup2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"
#include "panelkit/ts_guitooltip.h"

namespace
{
    constexpr TSU32 s_u32HudPopUpGetCurrentTool = 0x043B;
    constexpr TSU32 s_u32HudPopUpPop            = 0x041C;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCHudPopUp2, eCGuiToolTipCtrl2)
{
    TS_PROPERTY_MEMBER(gCHudPopUp2, m_bDefaultTip, "DefaultTip", "Tooltip", "", bEPropertyType_Default, 0);
}

gCHudPopUp2::gCHudPopUp2() = default;

gCHudPopUp2::~gCHudPopUp2() = default;

gCHudPopUp2 * gCHudPopUp2::LoadRaw(bCString const & a_strPath)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadRaw(a_strPath);
    // A window of another class is released and reported as null, since the cast below is valid
    // only for this class; LoadBinary does the same.
    if (pWindow && !pWindow->IsKindOf(&gCHudPopUp2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudPopUp2 *>(pWindow);
}

gCHudPopUp2 * gCHudPopUp2::LoadBinary(bCIStream & a_Stream)
{
    eCGuiWindow2 * pWindow = eCGuiWindow2::LoadBinary(a_Stream);
    if (pWindow && !pWindow->IsKindOf(&gCHudPopUp2::GetThisType()))
    {
        pWindow->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCHudPopUp2 *>(pWindow);
}

bEResult gCHudPopUp2::PostInitializeProperties()
{
    m_bDefaultTip = TSFalse;
    return eCGuiToolTipCtrl2::PostInitializeProperties();
}

TSBool gCHudPopUp2::IsDefaultTip() const
{
    return m_bDefaultTip;
}

void gCHudPopUp2::SetDefaultTip(TSBool const & a_bDefault)
{
    NotifyPropertyValueChangedEnterEx("DefaultTip", TSFalse);
    m_bDefaultTip = a_bDefault;
    NotifyPropertyValueChangedExitEx("DefaultTip", TSFalse);
}

void gCHudPopUp2::OnPopUp()
{
    // OnTrack needs a variable to write to; what it leaves there is not used here.
    TSBool bShow = TSTrue;
    OnTrack(bShow);
}

eCGuiWindow2 * gCHudPopUp2::GetCurrentToolWindow()
{
    if (!IsWindow())
        return nullptr;
    tagUI_TTTOOLINFOW Tool{};
    // The tooltip control tells the structure's version by its size, so this must be set before
    // the message is sent. The rest starts at zero, so an unanswered request leaves hwnd and uId
    // null and is caught below.
    Tool.cbSize = static_cast<TSU32>(sizeof(Tool));
    SendMessageW(s_u32HudPopUpGetCurrentTool, 0, reinterpret_cast<LPARAM>(&Tool));
    if (!Tool.hwnd || !Tool.uId)
        return nullptr;
    // The tool's identifier is read as a window handle, so this works for tools that were
    // registered with their window as the identifier.
    return eCGuiWindow2::FromHandle(reinterpret_cast<IRKGuiWnd2 *>(Tool.uId));
}

void gCHudPopUp2::OnTrack(TSBool & a_bShow)
{
    if (eCGuiWindow2 * pTool = GetCurrentToolWindow())
    {
        if (IRKGuiDataObject2 * pData = pTool->CreateToolTipData())
        {
            // The data is lent to the controls for this call only; the reference is given back
            // right after it.
            SendGameMessage(gEHudMessage_ToolTipData, reinterpret_cast<std::intptr_t>(pData), 0);
            // Controls that need the data later copied it while they had it.
            pData->Release();
            bool bChildShown = false;
            // Stops at the first visible direct child. This must follow the data message, in which
            // the controls set their visibility.
            for (eCGuiWindow2 * pChild = GetFirstChild(); pChild && !bChildShown; pChild = pChild->GetNextSibling())
                bChildShown = pChild->GetVisible() != TSFalse;
            if (bChildShown)
            {
                SetVisible(TSTrue);
                // The layout is done before the tool's window is asked to track the pop-up, so it
                // meets the controls already arranged.
                PerformLayout();
                pTool->OnTrackToolTip(this, a_bShow);
                return;
            }
        }
    }
    // Reached without a tool, without data or without a visible child; a_bShow is left as it came
    // in.
    if (IsWindow())
        SendMessageW(s_u32HudPopUpPop, 0, 0);
}

/*
 * Calls named scripts on a radio button's clicks, painting and destruction, and paints an overlay
 * image on a button that is not unchecked. Messages come in through OnWndMsg and commands through
 * OnWndCmd; both run the script first and the base after it. OnScriptEvent then sets the check
 * state and the overlay's name, the two things the next painting goes by.
 */
#include "engine/components/gui/resources/window/ts_scriptradiobutton.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_wnd.h"

namespace
{
    // Compared with the command code in OnWndCmd; BN_CLICKED, the Win32 click notification of a
    // button, is 0 as well.
    constexpr TSU16 s_u16RadioClicked      = 0;
    constexpr TSU32 s_u32RadioOverlayFlags = 0x1B;
    constexpr TSU32 s_u32RadioOverlayTint  = 0xFFFFFFFF;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptRadioButton, eCGuiRadioButton2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptRadioButton, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptRadioButton, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptRadioButton, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptRadioButton, OnClick);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptRadioButton, OnGameMsg);
    TS_PROPERTY_MEMBER(eCScriptRadioButton, m_ImgOverlay, "ImgOverlay", "Owner Draw", "", bEPropertyType_Category, 0);
}

eCScriptRadioButton::eCScriptRadioButton() = default;

// The overlay proxy is copied with the handlers, while the script data is shared as a bare pointer
// that neither button deletes.
eCScriptRadioButton::eCScriptRadioButton(eCScriptRadioButton const & a_Source)
    : eCGuiRadioButton2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnClick(a_Source.m_OnClick), m_OnGameMsg(a_Source.m_OnGameMsg),
      m_ImgOverlay(a_Source.m_ImgOverlay), m_pScriptData(a_Source.m_pScriptData)
{
}

eCScriptRadioButton & eCScriptRadioButton::operator=(eCScriptRadioButton const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiRadioButton2::operator=(a_Source);
    m_OnInit      = a_Source.m_OnInit;
    m_OnDestroy   = a_Source.m_OnDestroy;
    m_OnPaint     = a_Source.m_OnPaint;
    m_OnClick     = a_Source.m_OnClick;
    m_OnGameMsg   = a_Source.m_OnGameMsg;
    m_ImgOverlay  = a_Source.m_ImgOverlay;
    m_pScriptData = a_Source.m_pScriptData;
    return *this;
}

eCScriptRadioButton::~eCScriptRadioButton() = default;

void eCScriptRadioButton::SetImgOverlay(eCGuiBitmapProxy2 const & a_Overlay)
{
    // The two notifications must enclose the assignment: the first runs while the old overlay is
    // still in place, the second once the new one is.
    NotifyPropertyValueChangedEnterEx("ImgOverlay", TSFalse);
    m_ImgOverlay = a_Overlay;
    NotifyPropertyValueChangedExitEx("ImgOverlay", TSFalse);
}

TSBool eCScriptRadioButton::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

eCScriptEventArgs * eCScriptRadioButton::GenerateEventArgs()
{
    return eCButtonEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptRadioButton::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    // Only a button object, and only with a window: anything else is not
    // applied at all, not even the common fields.
    eCButtonEventArgs * pArgs = dynamic_cast<eCButtonEventArgs *>(a_pArgs);
    // A null object needs no test of its own, since dynamic_cast turns null into null. The base
    // call stands below this line so that a refused object leaves the common fields alone.
    if (!pArgs || !IsWindow())
        return;
    eCGuiRadioButton2::OnScriptEvent(a_pArgs, a_iResult);
    m_pScriptData = pArgs->GetScriptData();
    SetText(pArgs->GetControlText());
    // The object's flag knows two states only, so an event can set checked or unchecked but no
    // third state.
    SetCheckState(pArgs->GetChecked() ? eECheckState_Checked : eECheckState_Unchecked);
    SetImgPushFaceNormal(pArgs->GetImgPushFaceNormal());
    SetImgPushFacePushed(pArgs->GetImgPushFacePushed());
    SetImgPushFaceHot(pArgs->GetImgPushFaceHot());
    SetImgPushFaceDisabled(pArgs->GetImgPushFaceDisabled());
    m_ImgOverlay.SetName(pArgs->GetImgOverlay());
}

TSBool eCScriptRadioButton::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
    {
        // The script runs before the window and the check state are looked at, so a script that
        // unchecks or closes the button decides whether this same painting gets an overlay.
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
        // This branch runs the base itself and so must return on its own: falling through to the
        // last line would paint the button a second time, over the overlay. When the base answers
        // false, the default procedure does the painting here, because the overlay has to come
        // after it.
        if (IsWindow() && static_cast<eECheckState>(GetCheckState()) != eECheckState_Unchecked)
        {
            // The button paints itself first, the overlay goes over it.
            if (!eCGuiRadioButton2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult))
                GetWnd()->DefWindowProcW(a_u32Message, a_wParam, a_lParam);
            DrawOverlay();
            *a_pResult = 1;
            return TSTrue;
        }
    }
    return eCGuiRadioButton2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

// A click reaches the script first, then the base gets the code whatever the script did; other
// codes go straight to the base.
TSBool eCScriptRadioButton::OnWndCmd(TSU16 a_u16Code)
{
    CScriptControlHold Hold(*this);
    if (a_u16Code == s_u16RadioClicked)
        g_FireScriptEvent(*this, m_OnClick, nullptr, nullptr);
    return eCGuiRadioButton2::OnWndCmd(a_u16Code);
}

void eCScriptRadioButton::DrawOverlay()
{
    eCGuiDevice2 *         pDevice = eCGuiModule2::GetDevice();
    eCDeferredGuiBitmap2 * pBitmap = m_ImgOverlay.GetBitmap();
    IRKGuiWnd2 *           pHandle = GetHandle();
    // The bitmap is missing when the proxy has none to give, and the handle when there is no
    // window; in either case, or without a device, the button simply stays as it was painted.
    if (!pDevice || !pBitmap || !pHandle)
        return;
    tagRECT Client{};
    pHandle->GetClientRect(Client);
    // The client rectangle starts at 0,0 and is moved to the button's place on the screen, its
    // size unchanged: an 80 by 20 button at 300,200 is drawn from 300,200 to 380,220.
    pHandle->ClientToScreen(Client);
    pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(pBitmap),
                       bCRect(Client.left, Client.top, Client.right, Client.bottom), s_u32RadioOverlayTint,
                       s_u32RadioOverlayFlags);
}

/*
 * Lets scripts follow a track bar and set its range and position. OnWndMsg fires the script that
 * belongs to a message and then hands the message to eCGuiTrackBar2; GenerateEventArgs makes the
 * object the script works on, and OnScriptEvent writes its values back to the bar. As that can
 * make the bar report again, m_bInSelectChange keeps the select script from nesting.
 */
#include "engine/components/gui/resources/window/ts_scripttrackbar.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "panelkit/ts_guiwnd.h"

namespace
{
    // The transparent extended style.
    constexpr TSU32 s_u32TrackTransparent = 0x20;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptTrackbar, eCGuiTrackBar2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptTrackbar, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptTrackbar, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptTrackbar, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptTrackbar, OnGameMsg);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptTrackbar, OnSelectChange);
}

eCScriptTrackbar::eCScriptTrackbar() = default;

// The select guard is not copied: a copy starts with it cleared, even if the source is inside its
// script at that moment. The script data pointer is shared with the source.
eCScriptTrackbar::eCScriptTrackbar(eCScriptTrackbar const & a_Source)
    : eCGuiTrackBar2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnGameMsg(a_Source.m_OnGameMsg), m_OnSelectChange(a_Source.m_OnSelectChange),
      m_pScriptData(a_Source.m_pScriptData)
{
}

eCScriptTrackbar & eCScriptTrackbar::operator=(eCScriptTrackbar const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiTrackBar2::operator=(a_Source);
    // The guard stays as it is here too, since it describes a call running on this object and not
    // a value to take over.
    m_OnInit         = a_Source.m_OnInit;
    m_OnDestroy      = a_Source.m_OnDestroy;
    m_OnPaint        = a_Source.m_OnPaint;
    m_OnGameMsg      = a_Source.m_OnGameMsg;
    m_OnSelectChange = a_Source.m_OnSelectChange;
    m_pScriptData    = a_Source.m_pScriptData;
    return *this;
}

eCScriptTrackbar::~eCScriptTrackbar() = default;

TSBool eCScriptTrackbar::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    a_Record.dwExStyle &= ~s_u32TrackTransparent;
    return TSTrue;
}

TSBool eCScriptTrackbar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

eCScriptEventArgs * eCScriptTrackbar::GenerateEventArgs()
{
    return eCTrackbarEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptTrackbar::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    eCGuiTrackBar2::OnScriptEvent(a_pArgs, a_iResult);
    if (!a_pArgs)
        return;
    // The script data is taken from whatever object comes back; range and position need an
    // eCTrackbarEventArgs and an existing window.
    m_pScriptData               = a_pArgs->GetScriptData();
    eCTrackbarEventArgs * pArgs = dynamic_cast<eCTrackbarEventArgs *>(a_pArgs);
    if (!pArgs || !IsWindow())
        return;
    // The control text is not the bar's to show.
    SetRangeMin(pArgs->GetRangeMin());
    SetRangeMax(pArgs->GetRangeMax());
    // The position comes last, so that it meets the new limits and not the old ones. Going from
    // 0..10 to 0..100 with position 50, it would otherwise be set while the maximum is still 10.
    SetPos(pArgs->GetPos());
}

TSBool eCScriptTrackbar::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
    else if ((a_u32Message == WM_HSCROLL || a_u32Message == WM_VSCROLL) && !m_bInSelectChange)
    {
        // The bar reports the position the script's object gives it as
        // well; that report does not run the script again.
        m_bInSelectChange = TSTrue;
        g_FireScriptEvent(*this, m_OnSelectChange, nullptr, nullptr);
        m_bInSelectChange = TSFalse;
    }
    // Reached on every path: a scroll message arriving while the guard is set skips the script but
    // is still handled by the base class.
    return eCGuiTrackBar2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

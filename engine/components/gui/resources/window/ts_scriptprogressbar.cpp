/*
 * Calls named scripts when a progress bar is painted or destroyed, and sets the bar from the event
 * object they leave behind. GenerateEventArgs puts the control and its script data into a new
 * object; OnScriptEvent reads the object back, and the script data with it, so the pointer carries
 * over from one event to the next. Scripts run before the base handles the message and cannot hold
 * it back.
 */
#include "engine/components/gui/resources/window/ts_scriptprogressbar.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "panelkit/ts_guiwnd.h"

namespace
{
    // The transparent extended style.
    constexpr TSU32 s_u32ProgressTransparent = 0x20;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptProgressbar, eCGuiProgressBar2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptProgressbar, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptProgressbar, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptProgressbar, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptProgressbar, OnGameMsg);
}

eCScriptProgressbar::eCScriptProgressbar() = default;

// The script data is copied as a bare pointer, so both bars refer to the same data; the class
// never deletes it.
eCScriptProgressbar::eCScriptProgressbar(eCScriptProgressbar const & a_Source)
    : eCGuiProgressBar2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnGameMsg(a_Source.m_OnGameMsg), m_pScriptData(a_Source.m_pScriptData)
{
}

eCScriptProgressbar & eCScriptProgressbar::operator=(eCScriptProgressbar const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiProgressBar2::operator=(a_Source);
    m_OnInit      = a_Source.m_OnInit;
    m_OnDestroy   = a_Source.m_OnDestroy;
    m_OnPaint     = a_Source.m_OnPaint;
    m_OnGameMsg   = a_Source.m_OnGameMsg;
    m_pScriptData = a_Source.m_pScriptData;
    return *this;
}

eCScriptProgressbar::~eCScriptProgressbar() = default;

// Clears one bit of the extended style and keeps the rest: 0x220 becomes 0x200, and a style
// without the bit is unchanged. The base's own version is not called.
TSBool eCScriptProgressbar::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    a_Record.dwExStyle &= ~s_u32ProgressTransparent;
    return TSTrue;
}

TSBool eCScriptProgressbar::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

eCScriptEventArgs * eCScriptProgressbar::GenerateEventArgs()
{
    return eCProgressbarEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptProgressbar::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    eCGuiProgressBar2::OnScriptEvent(a_pArgs, a_iResult);
    if (!a_pArgs)
        return;
    // Stored before the type and window tests, so the script data survives an event that ends
    // without a window, such as one fired while the bar is destroyed.
    m_pScriptData                  = a_pArgs->GetScriptData();
    eCProgressbarEventArgs * pArgs = dynamic_cast<eCProgressbarEventArgs *>(a_pArgs);
    if (!pArgs || !IsWindow())
        return;
    SetText(pArgs->GetControlText());
    SetPos(pArgs->GetPos());
    SetRangeMin(pArgs->GetRangeMin());
    SetRangeMax(pArgs->GetRangeMax());
    SetStep(pArgs->GetStep());
}

TSBool eCScriptProgressbar::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Lives until the base call below has returned, as that call still uses the control after the
    // script has run.
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
    return eCGuiProgressBar2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

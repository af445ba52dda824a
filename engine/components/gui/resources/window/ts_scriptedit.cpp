/*
 * Connects an edit control's window messages, commands and game messages to named scripts. An
 * event makes an argument object from the edit's state and script data, the script changes it, and
 * OnScriptEvent writes the changes back. m_pScriptData passes through each such round, and
 * m_bInChange keeps the write-back from firing OnChange again.
 */
#include "engine/components/gui/resources/window/ts_scriptedit.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "panelkit/ts_guiwnd.h"

namespace
{
    constexpr TSU16 s_u16EditTextChanged = 0x0300;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptEdit, eCGuiEdit2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptEdit, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptEdit, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptEdit, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptEdit, OnChange);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptEdit, OnGameMsg);
}

eCScriptEdit::eCScriptEdit() = default;

// m_bInChange is not copied: a copy made while OnChange runs starts with the flag clear and can
// fire its own event.
eCScriptEdit::eCScriptEdit(eCScriptEdit const & a_Source)
    : eCGuiEdit2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnChange(a_Source.m_OnChange), m_OnGameMsg(a_Source.m_OnGameMsg),
      m_pScriptData(a_Source.m_pScriptData)
{
}

eCScriptEdit & eCScriptEdit::operator=(eCScriptEdit const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiEdit2::operator=(a_Source);
    m_OnInit      = a_Source.m_OnInit;
    m_OnDestroy   = a_Source.m_OnDestroy;
    m_OnPaint     = a_Source.m_OnPaint;
    m_OnChange    = a_Source.m_OnChange;
    m_OnGameMsg   = a_Source.m_OnGameMsg;
    m_pScriptData = a_Source.m_pScriptData;
    return *this;
}

eCScriptEdit::~eCScriptEdit() = default;

// The shared rule stores the initialisation data through SetScriptData before it fires OnInit, so
// the object made by GenerateEventArgs already carries it.
TSBool eCScriptEdit::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

eCScriptEventArgs * eCScriptEdit::GenerateEventArgs()
{
    return eCEditEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptEdit::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    eCGuiEdit2::OnScriptEvent(a_pArgs, a_iResult);
    if (!a_pArgs)
        return;
    // Taken before the window check, so a script can replace the data even when the edit has no
    // live window.
    m_pScriptData           = a_pArgs->GetScriptData();
    eCEditEventArgs * pArgs = dynamic_cast<eCEditEventArgs *>(a_pArgs);
    if (!pArgs || !IsWindow())
        return;
    if (pArgs->GetControlText() != GetText())
        SetText(pArgs->GetControlText());
    if (pArgs->GetFocus())
        SetFocus();
}

TSBool eCScriptEdit::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Scripts run before the base class handles the message, and the hold lasts until the base
    // call below has returned.
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
    return eCGuiEdit2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

TSBool eCScriptEdit::OnWndCmd(TSU16 a_u16Code)
{
    if (a_u16Code == s_u16EditTextChanged && !m_bInChange)
    {
        CScriptControlHold Hold(*this);
        // The flag spans the script and the write-back of its text, so a change notification from
        // SetText in OnScriptEvent skips this block and goes only to the base class.
        m_bInChange = TSTrue;
        g_FireScriptEvent(*this, m_OnChange, nullptr, nullptr);
        m_bInChange = TSFalse;
    }
    return eCGuiEdit2::OnWndCmd(a_u16Code);
}

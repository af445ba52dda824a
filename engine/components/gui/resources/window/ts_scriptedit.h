#ifndef TS_SCRIPTEDIT_H_INCLUDED
#define TS_SCRIPTEDIT_H_INCLUDED

// eCScriptEdit: the edit whose events call named scripts of the script
// library with an eCEditEventArgs object, and which then takes back what
// the script left in it: visibility, enabled state, a dialogue result, the
// script data, a changed text (an unchanged one is not written again) and
// the input focus (a set flag takes it; a cleared one takes nothing away).
//
// A text change made while OnChange runs on this edit (the script's own,
// or one it causes) fires no second OnChange: each change from outside
// fires exactly one.

#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptEdit : public eCGuiEdit2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptEdit, eCGuiEdit2)

public:
    eCScriptEdit();
    eCScriptEdit(eCScriptEdit const & a_Source);
    eCScriptEdit & operator=(eCScriptEdit const & a_Source);
    ~eCScriptEdit() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnChange)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)

    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    TSBool              OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    TSBool              OnWndCmd(TSU16 a_u16Code) override;

    // The opener's data: it belongs to the opener, the edit neither reads
    // nor frees it.
    virtual void * GetScriptData() const { return m_pScriptData; }
    void           SetScriptData(void * a_pData) { m_pScriptData = a_pData; }

private:
    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnDestroy;
    eCScriptProxyScript m_OnPaint;
    eCScriptProxyScript m_OnChange;
    eCScriptProxyScript m_OnGameMsg;
    void *              m_pScriptData = nullptr;
    // Set while OnChange runs.
    TSBool m_bInChange = TSFalse;
};

#endif

#ifndef TS_SCRIPTTRACKBAR_H_INCLUDED
#define TS_SCRIPTTRACKBAR_H_INCLUDED

// eCScriptTrackbar: the track bar whose events call named scripts with an
// eCTrackbarEventArgs object; OnSelectChange runs whenever the bar reports
// its position. Afterwards the bar takes the common fields, the script
// data and then, in this order, the range minimum, the range maximum and
// the position; the control text is not applied. It is made without the
// transparent style. The positions the bar reports while OnSelectChange
// runs (those of the values the script gave it) fire no second one.

#include "engine/components/gui/resources/window/ts_guitrackbar2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptTrackbar : public eCGuiTrackBar2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptTrackbar, eCGuiTrackBar2)

public:
    eCScriptTrackbar();
    eCScriptTrackbar(eCScriptTrackbar const & a_Source);
    eCScriptTrackbar & operator=(eCScriptTrackbar const & a_Source);
    ~eCScriptTrackbar() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)
    TS_SCRIPT_EVENT_ACCESSORS(OnSelectChange)

    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    TSBool              OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    virtual void * GetScriptData() const { return m_pScriptData; }
    void           SetScriptData(void * a_pData) { m_pScriptData = a_pData; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;

private:
    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnDestroy;
    eCScriptProxyScript m_OnPaint;
    eCScriptProxyScript m_OnGameMsg;
    eCScriptProxyScript m_OnSelectChange;
    void *              m_pScriptData = nullptr;
    // Set while OnSelectChange runs.
    TSBool m_bInSelectChange = TSFalse;
};

#endif

#ifndef TS_SCRIPTPROGRESSBAR_H_INCLUDED
#define TS_SCRIPTPROGRESSBAR_H_INCLUDED

// eCScriptProgressbar: the progress bar whose events call named scripts
// with an eCProgressbarEventArgs object. Afterwards the bar takes the
// common fields, the script data, its text, and then, in this order, the
// position, the range minimum, the range maximum and the step. It is made
// without the transparent style, whatever its base would ask.

#include "engine/components/gui/resources/window/ts_guiprogressbar2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptProgressbar : public eCGuiProgressBar2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptProgressbar, eCGuiProgressBar2)

public:
    eCScriptProgressbar();
    eCScriptProgressbar(eCScriptProgressbar const & a_Source);
    eCScriptProgressbar & operator=(eCScriptProgressbar const & a_Source);
    ~eCScriptProgressbar() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)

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
    void *              m_pScriptData = nullptr;
};

#endif

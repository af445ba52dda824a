#ifndef TS_SCRIPTRADIOBUTTON_H_INCLUDED
#define TS_SCRIPTRADIOBUTTON_H_INCLUDED

// eCScriptRadioButton: the radio button whose events call named scripts
// with an eCButtonEventArgs object. It takes back only a button object and
// only with a live window: the common fields, the script data, its text,
// the check, the four push faces (normal, pushed, hot, disabled) and the
// overlay's name; any other object changes nothing at all. A button that
// is not unchecked draws its overlay image over itself after painting.

#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guiradiobutton2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptRadioButton : public eCGuiRadioButton2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptRadioButton, eCGuiRadioButton2)

public:
    eCScriptRadioButton();
    eCScriptRadioButton(eCScriptRadioButton const & a_Source);
    eCScriptRadioButton & operator=(eCScriptRadioButton const & a_Source);
    ~eCScriptRadioButton() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnClick)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)

    eCGuiBitmapProxy2 const & GetImgOverlay() const { return m_ImgOverlay; }
    eCGuiBitmapProxy2 &       AccessImgOverlay() { return m_ImgOverlay; }
    void                      SetImgOverlay(eCGuiBitmapProxy2 const & a_Overlay);

    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    TSBool              OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;
    TSBool              OnWndCmd(TSU16 a_u16Code) override;

    virtual void * GetScriptData() const { return m_pScriptData; }
    void           SetScriptData(void * a_pData) { m_pScriptData = a_pData; }

protected:
    // The overlay over the client rectangle, in screen coordinates, with
    // the image flags 0x1B; nothing without an overlay bitmap or device.
    void DrawOverlay();

private:
    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnDestroy;
    eCScriptProxyScript m_OnPaint;
    eCScriptProxyScript m_OnClick;
    eCScriptProxyScript m_OnGameMsg;
    eCGuiBitmapProxy2   m_ImgOverlay;
    void *              m_pScriptData = nullptr;
};

#endif

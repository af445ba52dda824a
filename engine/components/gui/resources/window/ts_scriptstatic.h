#ifndef TS_SCRIPTSTATIC_H_INCLUDED
#define TS_SCRIPTSTATIC_H_INCLUDED

// eCScriptStatic: the static whose events call named scripts with an
// eCStaticEventArgs object, and which takes part in drag and drop. Pressing
// the left button and moving the drag distance away starts a drag (once
// per press) when OnDragAction allows it; the static's own object is the
// payload. Once read from a document it accepts drops through a drop target
// of its own, and OnDragAction decides on them. A reading for which no drop
// target can be made fails.
//
// Afterwards the static takes the common fields, the script data, its text
// and its background image from the object. It is made without the
// transparent style, so that it receives the mouse.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptStatic : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptStatic, eCGuiStatic2)

public:
    eCScriptStatic();
    // A copy takes the handlers, the script data and the mouse state, and
    // makes its own drop target when it is read.
    eCScriptStatic(eCScriptStatic const & a_Source);
    eCScriptStatic & operator=(eCScriptStatic const & a_Source);
    ~eCScriptStatic() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)
    TS_SCRIPT_EVENT_ACCESSORS(OnDragAction)
    TS_SCRIPT_EVENT_ACCESSORS(OnDropResult)

    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;

    TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragLeave() override;

    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    TSBool              OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    virtual void * GetScriptData() const { return m_pScriptData; }
    void           SetScriptData(void * a_pData) { m_pScriptData = a_pData; }

    // The drop target made by the last reading; null before.
    eCGuiDropTarget2 * GetDropTarget() const { return m_pDropTarget; }
    // 0 idle, 1 left button pressed, 2 dragging (until the next press or
    // release).
    TSI32 GetMouseState() const { return m_iMouseState; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // Replaces the drop target with a new one for this window; false when
    // none could be made.
    TSBool CreateDropTarget();
    // After a reading: the new drop target, or a fault report and false.
    TSBool ReadDropTarget();

private:
    TSBool   HandleMouse(TSU32 a_u32Message, LPARAM a_lParam);
    bEResult RunDragDrop(tagPOINT a_Point);

    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnDestroy;
    eCScriptProxyScript m_OnPaint;
    eCScriptProxyScript m_OnGameMsg;
    eCScriptProxyScript m_OnDragAction;
    eCScriptProxyScript m_OnDropResult;
    eCGuiDropTarget2 *  m_pDropTarget = nullptr;
    void *              m_pScriptData = nullptr;
    TSI32               m_iPressX     = 0;
    TSI32               m_iPressY     = 0;
    TSI32               m_iMouseState = 0;
};

#endif

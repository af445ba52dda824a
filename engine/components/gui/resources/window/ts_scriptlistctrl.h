#ifndef TS_SCRIPTLISTCTRL_H_INCLUDED
#define TS_SCRIPTLISTCTRL_H_INCLUDED

// eCScriptListCtrl: the list whose events call named scripts with an
// eCListCtrlEventArgs object: mouse buttons (a script answering more than
// 0 keeps the message from the list), row changes, row activation, keys,
// and drags begun on a row, whose payload is the list's own object. Once
// read from a document it accepts drops through a drop target of its own.
//
// Afterwards the list takes the common fields, the script data, its text
// and its background image; when the object asks for it and OnUpdateData
// names a script, the list takes the object's row count and asks that
// script for each row: a non-zero answer is the address of a string whose
// pieces between "|" become the row's columns, 0 leaves the row.

#include "engine/components/gui/resources/window/ts_guilistctrl2.h"
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

class ENGINE_EXPORT eCScriptListCtrl : public eCGuiListCtrl2
{
    TS_DECLARE_PROPERTYOBJECT(eCScriptListCtrl, eCGuiListCtrl2)

public:
    eCScriptListCtrl();
    // A copy takes the handlers and the script data, and makes its own
    // drop target when it is read; assignment leaves each its own.
    eCScriptListCtrl(eCScriptListCtrl const & a_Source);
    eCScriptListCtrl & operator=(eCScriptListCtrl const & a_Source);
    ~eCScriptListCtrl() override;

public:
    TS_SCRIPT_EVENT_ACCESSORS(OnInit)
    TS_SCRIPT_EVENT_ACCESSORS(OnDestroy)
    TS_SCRIPT_EVENT_ACCESSORS(OnPaint)
    TS_SCRIPT_EVENT_ACCESSORS(OnMouse)
    TS_SCRIPT_EVENT_ACCESSORS(OnGameMsg)
    TS_SCRIPT_EVENT_ACCESSORS(OnItemChanged)
    TS_SCRIPT_EVENT_ACCESSORS(OnItemActivate)
    TS_SCRIPT_EVENT_ACCESSORS(OnKeyDown)
    TS_SCRIPT_EVENT_ACCESSORS(OnDragAction)
    TS_SCRIPT_EVENT_ACCESSORS(OnDropResult)
    TS_SCRIPT_EVENT_ACCESSORS(OnUpdateData)

    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;

    TSBool OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect) override;
    TSBool OnDragLeave() override;

    TSBool              OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    void                OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult) override;
    eCScriptEventArgs * GenerateEventArgs() override;
    TSBool              OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    // The text's pieces between "|" become the row's columns from 0 on;
    // columns past the last piece keep their text.
    virtual void   OnUpdateItemData(TSI32 a_iRow, bCUnicodeString const & a_strText);
    virtual void * GetScriptData() const { return m_pScriptData; }
    void           SetScriptData(void * a_pData) { m_pScriptData = a_pData; }

    eCGuiDropTarget2 * GetDropTarget() const { return m_pDropTarget; }

    // Row changes, activation and keys go to their scripts, a drag begun on
    // a row starts a drag; then the list base answers.
    TSBool OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult) override;

protected:
    TSBool CreateDropTarget();
    // After a reading: the new drop target, or a fault report and false.
    TSBool ReadDropTarget();
    // The row and its data are handed along and not used.
    bEResult RunDragDrop(tagPOINT a_Point, TSI32 a_iRow, void * a_pRowData);

private:
    // Fires a row event; the key code goes into the object when it is >= 0.
    void FireRowEvent(eCScriptProxyScript & a_Handler, TSI32 a_iKeyCode);

    eCScriptProxyScript m_OnInit;
    eCScriptProxyScript m_OnDestroy;
    eCScriptProxyScript m_OnPaint;
    eCScriptProxyScript m_OnMouse;
    eCScriptProxyScript m_OnGameMsg;
    eCScriptProxyScript m_OnItemChanged;
    eCScriptProxyScript m_OnItemActivate;
    eCScriptProxyScript m_OnKeyDown;
    eCScriptProxyScript m_OnDragAction;
    eCScriptProxyScript m_OnDropResult;
    eCScriptProxyScript m_OnUpdateData;
    eCGuiDropTarget2 *  m_pDropTarget = nullptr;
    void *              m_pScriptData = nullptr;
};

#endif

/*
 * Turns a list's window messages, notifications and drag actions into calls to named scripts, and
 * writes what a script leaves in its event object back to the control. For a row event the path is
 * OnWndNotify, FireRowEvent, GenerateEventArgs, then the script; OnScriptEvent takes the object's
 * values afterwards. The script data pointer goes round with it: it is put into each new object
 * and read back, so one script's value reaches the next. The drop target stands apart from this:
 * it is made after a successful read and released by the destructor.
 */
#include "engine/components/gui/resources/window/ts_scriptlistctrl.h"

#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "panelkit/ts_guiwnd.h"
#include "panelkit/ts_listctrl.h"
#include "platform/wintypes/ts_listviewdefs.h"

// A handler added to this class needs an entry here and a line in both the copy constructor and
// the assignment, which name their members one by one.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptListCtrl, eCGuiListCtrl2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnMouse);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnGameMsg);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnItemChanged);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnItemActivate);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnKeyDown);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnDragAction);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnDropResult);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptListCtrl, OnUpdateData);
}

eCScriptListCtrl::eCScriptListCtrl() = default;

// The drop target is left out on purpose of ownership: each list releases its own in the
// destructor, so a shared pointer would be released twice. It starts as null here. The script data
// is copied as a bare pointer, so both lists then refer to the same data.
eCScriptListCtrl::eCScriptListCtrl(eCScriptListCtrl const & a_Source)
    : eCGuiListCtrl2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnMouse(a_Source.m_OnMouse), m_OnGameMsg(a_Source.m_OnGameMsg),
      m_OnItemChanged(a_Source.m_OnItemChanged), m_OnItemActivate(a_Source.m_OnItemActivate),
      m_OnKeyDown(a_Source.m_OnKeyDown), m_OnDragAction(a_Source.m_OnDragAction),
      m_OnDropResult(a_Source.m_OnDropResult), m_OnUpdateData(a_Source.m_OnUpdateData),
      m_pScriptData(a_Source.m_pScriptData)
{
}

eCScriptListCtrl & eCScriptListCtrl::operator=(eCScriptListCtrl const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCGuiListCtrl2::operator=(a_Source);
    m_OnInit         = a_Source.m_OnInit;
    m_OnDestroy      = a_Source.m_OnDestroy;
    m_OnPaint        = a_Source.m_OnPaint;
    m_OnMouse        = a_Source.m_OnMouse;
    m_OnGameMsg      = a_Source.m_OnGameMsg;
    m_OnItemChanged  = a_Source.m_OnItemChanged;
    m_OnItemActivate = a_Source.m_OnItemActivate;
    m_OnKeyDown      = a_Source.m_OnKeyDown;
    m_OnDragAction   = a_Source.m_OnDragAction;
    m_OnDropResult   = a_Source.m_OnDropResult;
    m_OnUpdateData   = a_Source.m_OnUpdateData;
    m_pScriptData    = a_Source.m_pScriptData;
    return *this;
}

// Gives back the one reference taken in CreateDropTarget; a list that was never read still holds
// null and has nothing to release.
eCScriptListCtrl::~eCScriptListCtrl()
{
    if (m_pDropTarget)
        m_pDropTarget->Release();
}

TSBool eCScriptListCtrl::CreateDropTarget()
{
    // A list can be read more than once, so the target of an earlier read is released before its
    // pointer is overwritten.
    if (m_pDropTarget)
        m_pDropTarget->Release();
    // When Spawn answers null the field becomes null too, so the destructor does not release the
    // old target again.
    m_pDropTarget = eCGuiDropTarget2::Spawn(this);
    return m_pDropTarget != nullptr;
}

// The base reads first and its failure ends the reading, so no drop target is made for a half-read
// control. A missing drop target fails the read as well.
TSBool eCScriptListCtrl::OnDeserialize(bCXMLParserNode * a_pNode)
{
    if (!eCGuiListCtrl2::OnDeserialize(a_pNode))
        return TSFalse;
    return ReadDropTarget();
}

TSBool eCScriptListCtrl::OnRead(bCIStream & a_Stream)
{
    // When the base fails, its false is passed on and the stream's state is left as the base set
    // it; only the drop target's failure marks the stream here.
    if (!eCGuiListCtrl2::OnRead(a_Stream))
        return TSFalse;
    if (ReadDropTarget())
        return TSTrue;
    // The stream's readers go by its state: the whole record fails.
    a_Stream.SetFailed();
    return TSFalse;
}

TSBool eCScriptListCtrl::ReadDropTarget()
{
    if (CreateDropTarget())
        return TSTrue;
    g_RKReportDataFault("eCScriptListCtrl - a control read without a window of its own takes no drops: the read fails",
                        "engine/components/gui/resources/window/ts_scriptlistctrl", __LINE__);
    return TSFalse;
}

// The script has first say: bRan tells whether one was called, and then its answer stands, even a
// false one, and the base does not see the drop. Key state, point and effect go to the base only.
// OnDragEnter and OnDragLeave follow the same rule.
TSBool eCScriptListCtrl::OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    TSBool       bRan    = TSFalse;
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Drop, a_pData, bRan);
    return bRan ? bAnswer : eCGuiListCtrl2::OnDrop(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

TSBool eCScriptListCtrl::OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point,
                                     TSU32 * a_pEffect)
{
    TSBool       bRan    = TSFalse;
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Enter, a_pData, bRan);
    return bRan ? bAnswer : eCGuiListCtrl2::OnDragEnter(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

TSBool eCScriptListCtrl::OnDragLeave()
{
    TSBool       bRan    = TSFalse;
    // Leaving carries no data object, so the script gets null in its place.
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Leave, nullptr, bRan);
    return bRan ? bAnswer : eCGuiListCtrl2::OnDragLeave();
}

TSBool eCScriptListCtrl::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

// The caller gets a reference that it must release, as FireRowEvent does.
eCScriptEventArgs * eCScriptListCtrl::GenerateEventArgs()
{
    return eCListCtrlEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptListCtrl::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    eCGuiListCtrl2::OnScriptEvent(a_pArgs, a_iResult);
    if (!a_pArgs)
        return;
    // Taken before the tests below, so the script data is kept even when the object is of another
    // kind or the window has gone.
    m_pScriptData               = a_pArgs->GetScriptData();
    eCListCtrlEventArgs * pArgs = dynamic_cast<eCListCtrlEventArgs *>(a_pArgs);
    if (!pArgs || !IsWindow())
        return;
    SetText(pArgs->GetControlText());
    SetImgBackground(pArgs->GetImgBackground());
    if (!pArgs->GetUpdateData() || !m_OnUpdateData.IsScriptValid())
        return;
    // The count is read once, so the rows set up here and the rows asked for below agree whatever
    // the scripts do meanwhile. The window is tested again before each row because a script may
    // have closed it.
    TSI32 const iCount = pArgs->GetItemCount();
    SetItemCount(iCount, 0);
    // Not an event: the script gets the row index and answers the address
    // of the row's text, or 0 to leave the row.
    for (TSI32 i = 0; i < iCount && IsWindow(); ++i)
        if (std::intptr_t const iText = m_OnUpdateData.CallScript(nullptr, nullptr, i))
            OnUpdateItemData(i, *reinterpret_cast<bCUnicodeString const *>(iText));
}

// Runs one step past the last character so that the end closes the last piece just as a "|" would.
// "Iron|25" has length 7: at i = 4 column 0 gets "Iron" and the next piece starts at 5, at i = 7
// column 1 gets "25". An empty text still sets column 0, to nothing, and "a||b" leaves column 1
// empty.
void eCScriptListCtrl::OnUpdateItemData(TSI32 a_iRow, bCUnicodeString const & a_strText)
{
    TSWChar const * pText   = a_strText.GetText();
    TSI32 const     iLength = a_strText.GetLength();
    TSI32           iColumn = 0;
    TSI32           iStart  = 0;
    for (TSI32 i = 0; i <= iLength; ++i)
    {
        // The length test must come first, since at i == iLength there is no character to compare.
        if (i < iLength && pText[i] != u'|')
            continue;
        // The piece is copied because it has no terminator of its own inside the text, and pszText
        // needs a writable, zero-ended buffer that lives until SetItem returns.
        std::vector<TSWChar> arrPiece(pText + iStart, pText + i);
        arrPiece.push_back(0);
        tagUI_LVITEMW Item{};
        Item.mask     = LVIF_TEXT | LVIF_IMAGE;
        Item.iItem    = a_iRow;
        Item.iSubItem = iColumn++;
        Item.pszText  = arrPiece.data();
        // The image index is the row number in every column: row 3 asks for image 3 throughout.
        Item.iImage   = a_iRow;
        SetItem(Item);
        iStart = i + 1;
    }
}

TSBool eCScriptListCtrl::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Declared first so that it is destroyed last, after the scripts and the base call have
    // finished with the control.
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
    else if (a_u32Message == WM_MOUSEMOVE || a_u32Message == WM_LBUTTONDOWN || a_u32Message == WM_LBUTTONUP ||
             a_u32Message == WM_RBUTTONDOWN || a_u32Message == WM_RBUTTONUP)
    {
        SScriptEventMessage const Message{static_cast<TSI32>(a_u32Message), static_cast<std::intptr_t>(a_wParam),
                                          static_cast<std::intptr_t>(a_lParam)};
        TSI32                     iResult = 0;
        // iResult starts at 0, so a mouse script that leaves it alone lets the message through.
        // With 1 the message stops here with result 0; with 0 or -1 the base still gets it.
        if (g_FireScriptEvent(*this, m_OnMouse, &Message, &iResult) && iResult > 0)
        {
            *a_pResult = 0;
            return TSTrue;
        }
    }
    return eCGuiListCtrl2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

// Does nothing, and builds no event object, when the handler names no script. The object made here
// belongs to this method, which releases it after the call.
void eCScriptListCtrl::FireRowEvent(eCScriptProxyScript & a_Handler, TSI32 a_iKeyCode)
{
    if (!a_Handler.IsScriptValid())
        return;
    CScriptControlHold  Hold(*this);
    eCScriptEventArgs * pArgs = GenerateEventArgs();
    if (!pArgs)
        return;
    // Key codes come from an unsigned field and are never negative, so -1 can stand for an event
    // without a key.
    if (eCListCtrlEventArgs * pList = dynamic_cast<eCListCtrlEventArgs *>(pArgs); pList && a_iKeyCode >= 0)
        pList->SetKeyCode(a_iKeyCode);
    CallScriptEvent(a_Handler, pArgs, nullptr);
    pArgs->Release();
}

TSBool eCScriptListCtrl::OnWndNotify(tagUI_NMHDR * a_pHeader, LRESULT * a_pResult)
{
    if (!a_pHeader)
        return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
    CScriptControlHold Hold(*this);
    // List-view notification codes are negative numbers held in an unsigned field, LVN_ITEMCHANGED
    // being -101, so the code is made signed before it is compared.
    TSI32 const        iCode = static_cast<TSI32>(a_pHeader->code);
    if (iCode == LVN_ITEMCHANGED)
        FireRowEvent(m_OnItemChanged, -1);
    else if (iCode == LVN_ITEMACTIVATE)
        FireRowEvent(m_OnItemActivate, -1);
    else if (iCode == LVN_KEYDOWN)
        FireRowEvent(m_OnKeyDown, reinterpret_cast<tagUI_NMLVKEYDOWN const *>(a_pHeader)->wVKey);
    else if (iCode == LVN_BEGINDRAG || iCode == LVN_BEGINRDRAG)
    {
        // The header is the first member of the larger notification records, so its address may be
        // read as one of them, but only after the code has told which record it is.
        tagUI_NMLISTVIEW const * pView = reinterpret_cast<tagUI_NMLISTVIEW const *>(a_pHeader);
        RunDragDrop(pView->ptAction, pView->iItem, reinterpret_cast<void *>(pView->lParam));
    }
    // The base gets every notification after the script or the drag, whose results do not change
    // what is answered.
    return eCGuiListCtrl2::OnWndNotify(a_pHeader, a_pResult);
}

// The handler that answers enter, leave and drop on this list also serves the drags begun from it;
// m_OnDropResult is used only here.
bEResult eCScriptListCtrl::RunDragDrop(tagPOINT a_Point, TSI32, void *)
{
    return static_cast<bEResult>(g_RunScriptDragDrop(*this, m_OnDragAction, m_OnDropResult, a_Point));
}

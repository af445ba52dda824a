/*
 * Runs named scripts for a static control's window messages and for drags over it, and starts a
 * drag of its own once the pressed mouse has moved far enough. Window messages enter at OnWndMsg,
 * which fires the destroy and paint scripts or passes mouse input to HandleMouse, while the drop
 * callbacks ask the drag script first and fall back to eCGuiStatic2. GenerateEventArgs makes the
 * object for the script and OnScriptEvent reads it back. The press position and the mouse state
 * tie a press, its moves and the release together.
 */
#include "engine/components/gui/resources/window/ts_scriptstatic.h"

#include <cstdlib>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    constexpr TSU32 s_u32StaticTransparent = 0x20;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCScriptStatic, eCGuiStatic2)
{
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnInit);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnDestroy);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnPaint);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnGameMsg);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnDragAction);
    TS_SCRIPT_EVENT_PROPERTY(eCScriptStatic, OnDropResult);
}

eCScriptStatic::eCScriptStatic() = default;

// The drop target is the one member left out, so a copy starts with a null one; with a shared
// pointer both destructors would release the same target. The script data is copied as a bare
// pointer, which source and copy then share.
eCScriptStatic::eCScriptStatic(eCScriptStatic const & a_Source)
    : eCGuiStatic2(a_Source), m_OnInit(a_Source.m_OnInit), m_OnDestroy(a_Source.m_OnDestroy),
      m_OnPaint(a_Source.m_OnPaint), m_OnGameMsg(a_Source.m_OnGameMsg), m_OnDragAction(a_Source.m_OnDragAction),
      m_OnDropResult(a_Source.m_OnDropResult), m_pScriptData(a_Source.m_pScriptData), m_iPressX(a_Source.m_iPressX),
      m_iPressY(a_Source.m_iPressY), m_iMouseState(a_Source.m_iMouseState)
{
}

eCScriptStatic & eCScriptStatic::operator=(eCScriptStatic const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Each control keeps its own drop target.
    eCGuiStatic2::operator=(a_Source);
    m_OnInit       = a_Source.m_OnInit;
    m_OnDestroy    = a_Source.m_OnDestroy;
    m_OnPaint      = a_Source.m_OnPaint;
    m_OnGameMsg    = a_Source.m_OnGameMsg;
    m_OnDragAction = a_Source.m_OnDragAction;
    m_OnDropResult = a_Source.m_OnDropResult;
    m_pScriptData  = a_Source.m_pScriptData;
    m_iPressX      = a_Source.m_iPressX;
    m_iPressY      = a_Source.m_iPressY;
    m_iMouseState  = a_Source.m_iMouseState;
    return *this;
}

eCScriptStatic::~eCScriptStatic()
{
    // Only the drop target is released; the script data is a pointer this class passes along and
    // does not free.
    if (m_pDropTarget)
        m_pDropTarget->Release();
}

TSBool eCScriptStatic::CreateDropTarget()
{
    // A repeated reading comes through here again, so the earlier target is released before its
    // pointer is overwritten. If Spawn yields null, the control is left without a target and the
    // answer is false.
    if (m_pDropTarget)
        m_pDropTarget->Release();
    m_pDropTarget = eCGuiDropTarget2::Spawn(this);
    return m_pDropTarget != nullptr;
}

TSBool eCScriptStatic::OnDeserialize(bCXMLParserNode * a_pNode)
{
    // The base class reads first: when it fails, the method returns before an existing drop target
    // is replaced.
    if (!eCGuiStatic2::OnDeserialize(a_pNode))
        return TSFalse;
    return ReadDropTarget();
}

TSBool eCScriptStatic::OnRead(bCIStream & a_Stream)
{
    if (!eCGuiStatic2::OnRead(a_Stream))
        return TSFalse;
    if (ReadDropTarget())
        return TSTrue;
    // The stream's readers go by its state: the whole record fails.
    a_Stream.SetFailed();
    return TSFalse;
}

TSBool eCScriptStatic::ReadDropTarget()
{
    if (CreateDropTarget())
        return TSTrue;
    g_RKReportDataFault("eCScriptStatic - a control read without a window of its own takes no drops: the read fails",
                        "engine/components/gui/resources/window/ts_scriptstatic", __LINE__);
    return TSFalse;
}

TSBool eCScriptStatic::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // Clears this one bit and keeps the others: an extended style of 0x28 becomes 0x08.
    a_Record.dwExStyle &= ~s_u32StaticTransparent;
    return TSTrue;
}

TSBool eCScriptStatic::OnDrop(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point, TSU32 * a_pEffect)
{
    TSBool       bRan    = TSFalse;
    // The script's answer counts only when bRan comes back true; otherwise the base class decides.
    // Key state, point and effect pointer go to the base class alone.
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Drop, a_pData, bRan);
    return bRan ? bAnswer : eCGuiStatic2::OnDrop(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

TSBool eCScriptStatic::OnDragEnter(IRKGuiDataObject2 * a_pData, TSU32 a_u32KeyState, tagPOINT a_Point,
                                   TSU32 * a_pEffect)
{
    TSBool       bRan    = TSFalse;
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Enter, a_pData, bRan);
    return bRan ? bAnswer : eCGuiStatic2::OnDragEnter(a_pData, a_u32KeyState, a_Point, a_pEffect);
}

TSBool eCScriptStatic::OnDragLeave()
{
    TSBool       bRan    = TSFalse;
    // A leave brings no data object, hence the null.
    TSBool const bAnswer = g_ScriptDropEvent(*this, m_OnDragAction, eEDragAction_Leave, nullptr, bRan);
    return bRan ? bAnswer : eCGuiStatic2::OnDragLeave();
}

TSBool eCScriptStatic::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    return g_ScriptControlGameMessage(*this, a_iID, a_iParamA, a_iParamB);
}

eCScriptEventArgs * eCScriptStatic::GenerateEventArgs()
{
    return eCStaticEventArgs::Spawn(this, m_pScriptData);
}

void eCScriptStatic::OnScriptEvent(eCScriptEventArgs * a_pArgs, TSI32 a_iResult)
{
    eCGuiStatic2::OnScriptEvent(a_pArgs, a_iResult);
    if (!a_pArgs)
        return;
    // Taken before the type test, so the script data is kept even if the object is of another type
    // or the window no longer exists. Text and image need both.
    m_pScriptData             = a_pArgs->GetScriptData();
    eCStaticEventArgs * pArgs = dynamic_cast<eCStaticEventArgs *>(a_pArgs);
    if (!pArgs || !IsWindow())
        return;
    SetText(pArgs->GetControlText());
    SetImgBackground(pArgs->GetImgBackground());
}

TSBool eCScriptStatic::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Hold lives until the method returns, so it spans the script call and the base class's
    // handling after it.
    CScriptControlHold Hold(*this);
    if (a_u32Message == WM_DESTROY)
        g_FireScriptEvent(*this, m_OnDestroy, nullptr, nullptr);
    else if (a_u32Message == WM_PAINT)
        g_FireScriptEvent(*this, m_OnPaint, nullptr, nullptr);
    else if ((a_u32Message == WM_MOUSEMOVE || a_u32Message == WM_LBUTTONDOWN || a_u32Message == WM_LBUTTONUP) &&
             HandleMouse(a_u32Message, a_lParam))
    {
        *a_pResult = 0;
        // A press or release ends here with the result 0 and does not reach the base class. Moves,
        // and the messages whose scripts ran above, go on to it.
        return TSTrue;
    }
    return eCGuiStatic2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

TSBool eCScriptStatic::HandleMouse(TSU32 a_u32Message, LPARAM a_lParam)
{
    // The cast to 16 signed bits keeps positions left of or above the window negative: an a_lParam
    // of 0x0014FFF6 gives x = -10 and y = 20.
    TSI32 const iX = static_cast<TSI16>(a_lParam & 0xFFFF);
    TSI32 const iY = static_cast<TSI16>((a_lParam >> 16) & 0xFFFF);
    if (a_u32Message == WM_LBUTTONDOWN)
    {
        m_iPressX     = iX;
        m_iPressY     = iY;
        m_iMouseState = 1;
        return TSTrue;
    }
    if (a_u32Message == WM_LBUTTONUP)
    {
        m_iMouseState = 0;
        return TSTrue;
    }
    // A move: a drag starts once per press, the move itself goes on.
    if (m_iMouseState != 1)
        return TSFalse;
    // Either axis is enough. With a drag width of 4 and a press at x = 100, a move to 103 does
    // nothing and one to 104 starts the drag.
    if (std::abs(iX - m_iPressX) >= g_GetPlatformServices().GetSystemMetrics(SM_CXDRAG) ||
        std::abs(iY - m_iPressY) >= g_GetPlatformServices().GetSystemMetrics(SM_CYDRAG))
    {
        // Set before the drag runs, so that a move handled during it fails the test for state 1
        // and cannot start a second drag.
        m_iMouseState = 2;
        RunDragDrop(tagPOINT{iX, iY});
    }
    return TSFalse;
}

bEResult eCScriptStatic::RunDragDrop(tagPOINT a_Point)
{
    return static_cast<bEResult>(g_RunScriptDragDrop(*this, m_OnDragAction, m_OnDropResult, a_Point));
}

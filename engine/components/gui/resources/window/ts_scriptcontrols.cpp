/*
 * Runs the scripts bound to a window's events and handles drags that start at, cross or drop on
 * such a window. Each function holds the window, asks it for a fresh argument object, passes that
 * object through CallScriptEvent and then releases it. A script's integer answer decides whether a
 * drag may start and what the caller of a drop event is told.
 */
#include "engine/components/gui/resources/window/ts_scriptcontrols.h"

#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"

TSBool g_FireScriptEvent(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_Handler,
                         SScriptEventMessage const * a_pMessage, TSI32 * a_pResult)
{
    // An empty or unknown name runs nothing and makes no object.
    if (!a_Handler.IsScriptValid())
        return TSFalse;
    // The hold outlasts the last use of a_Window. It covers a_Handler too when the handler is a
    // member of that window, as the edit's are.
    CScriptControlHold  Hold(a_Window);
    eCScriptEventArgs * pArgs = a_Window.GenerateEventArgs();
    if (!pArgs)
        return TSFalse;
    if (a_pMessage)
    {
        pArgs->SetMsgID(a_pMessage->m_iID);
        pArgs->SetParamA(a_pMessage->m_iParamA);
        pArgs->SetParamB(a_pMessage->m_iParamB);
    }
    TSBool const bRan = a_Window.CallScriptEvent(a_Handler, pArgs, a_pResult);
    pArgs->Release();
    return bRan;
}

TSI32 g_RunScriptDragDrop(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_OnDragAction,
                          eCScriptProxyScript & a_OnDropResult, tagPOINT a_Point)
{
    CScriptControlHold  Hold(a_Window);
    eCScriptEventArgs * pArgs = a_Window.GenerateEventArgs();
    if (!pArgs)
        return 0;
    // An object of a kind without drag fields gives null here, and the drag then runs without
    // reporting its action or result.
    eCDragEventArgsBase * pDrag = dynamic_cast<eCDragEventArgsBase *>(pArgs);
    if (pDrag)
    {
        pDrag->SetDragAction(eEDragAction_Begin);
        pDrag->SetDropResult(eEDropResult_None);
    }
    // Starting at 0 makes a script that did not run count as a refusal, before any source or
    // cursor exists.
    TSI32 iAllowed = 0;
    if (!a_Window.CallScriptEvent(a_OnDragAction, pArgs, &iAllowed) || iAllowed == 0)
    {
        pArgs->Release();
        return 0;
    }
    eCGuiDropSource2 * pSource = eCGuiDropSource2::Spawn(nullptr);
    IRKGuiCursor2 *    pCursor = a_Window.CreateDragCursor(a_Point.x, a_Point.y);
    eCGuiModule2 *     pModule = eCGuiModule2::GetInstance();
    // This value stands when there is no GUI module, so OnDropResult then sees
    // eEDropResult_Failed.
    TSU32              u32Done = E_UNEXPECTED;
    if (pModule)
    {
        pModule->SetDragCursor(pCursor);
        u32Done = pModule->DoDragDrop(static_cast<IRKGuiDataObject2 *>(pArgs),
                                      pSource ? static_cast<IRKGuiDropSource2 *>(pSource) : nullptr, DROPEFFECT_MOVE,
                                      nullptr);
        pModule->SetDragCursor(nullptr);
    }
    if (pDrag)
    {
        pDrag->SetDragAction(eEDragAction_None);
        eEDropResult enuResult = eEDropResult_None;
        // Any other code leaves eEDropResult_None.
        if (u32Done == DRAGDROP_S_DROP)
            enuResult = eEDropResult_Dropped;
        else if (u32Done == DRAGDROP_S_CANCEL)
            enuResult = eEDropResult_Cancelled;
        else if (u32Done == E_UNEXPECTED)
            enuResult = eEDropResult_Failed;
        pDrag->SetDropResult(enuResult);
    }
    a_Window.CallScriptEvent(a_OnDropResult, pArgs, nullptr);
    pArgs->Release();
    if (pSource)
        pSource->Release();
    if (pCursor)
        pCursor->Release();
    return 1;
}

TSBool g_ScriptDropEvent(eCGuiWindow2 & a_Window, eCScriptProxyScript & a_OnDragAction, TSI32 a_iAction,
                         IRKGuiDataObject2 * a_pData, TSBool & a_bRan)
{
    // Cleared first so that each early return reports that no script ran. A script that runs and
    // answers 0 also returns TSFalse, but with a_bRan true.
    a_bRan = TSFalse;
    if (!a_OnDragAction.IsScriptValid())
        return TSFalse;
    CScriptControlHold  Hold(a_Window);
    eCScriptEventArgs * pArgs = a_Window.GenerateEventArgs();
    if (!pArgs)
        return TSFalse;
    if (eCDragEventArgsBase * pDrag = dynamic_cast<eCDragEventArgsBase *>(pArgs))
    {
        pDrag->SetDragAction(static_cast<eEDragAction>(a_iAction));
        // The interface is a virtual base of the argument class, so only a dynamic_cast can go
        // back down; another kind of data object gives null.
        if (a_iAction != eEDragAction_Leave)
            pDrag->SetSenderArgs(a_pData ? dynamic_cast<eCScriptEventArgs *>(a_pData) : nullptr);
    }
    TSI32 iResult = 0;
    a_bRan        = a_Window.CallScriptEvent(a_OnDragAction, pArgs, &iResult);
    pArgs->Release();
    return a_bRan && iResult != 0;
}

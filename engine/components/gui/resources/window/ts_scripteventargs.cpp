#include "engine/components/gui/resources/window/ts_scripteventargs.h"

#include <new>

#include "engine/components/gui/resources/window/ts_guiwindow2.h"

eCScriptEventArgs::eCScriptEventArgs(void * a_pScriptData) : m_pScriptData(a_pScriptData) {}

eCScriptEventArgs::eCScriptEventArgs(eCScriptEventArgs const & a_Source)
    : CFXUnknown(a_Source), m_strControlText(a_Source.m_strControlText), m_u32WindowID(a_Source.m_u32WindowID),
      m_bVisible(a_Source.m_bVisible), m_bEnabled(a_Source.m_bEnabled), m_iDlgResult(a_Source.m_iDlgResult),
      m_pScriptData(a_Source.m_pScriptData), m_iMsgID(a_Source.m_iMsgID), m_iParamA(a_Source.m_iParamA),
      m_iParamB(a_Source.m_iParamB)
{
}

eCScriptEventArgs & eCScriptEventArgs::operator=(eCScriptEventArgs const & a_Source)
{
    m_strControlText = a_Source.m_strControlText;
    m_u32WindowID    = a_Source.m_u32WindowID;
    m_bVisible       = a_Source.m_bVisible;
    m_bEnabled       = a_Source.m_bEnabled;
    m_iDlgResult     = a_Source.m_iDlgResult;
    m_pScriptData    = a_Source.m_pScriptData;
    m_iMsgID         = a_Source.m_iMsgID;
    m_iParamA        = a_Source.m_iParamA;
    m_iParamB        = a_Source.m_iParamB;
    return *this;
}

eCScriptEventArgs::~eCScriptEventArgs() = default;

eCScriptEventArgs * eCScriptEventArgs::Spawn(eCGuiWindow2 * a_pWindow, void * a_pScriptData)
{
    void * pMemory = g_RKAllocObject(sizeof(eCScriptEventArgs));
    if (!pMemory)
        return nullptr;
    eCScriptEventArgs * pArgs = ::new (pMemory) eCScriptEventArgs(a_pScriptData);
    pArgs->ReadWindow(a_pWindow);
    pArgs->AddRef();
    return pArgs;
}

void eCScriptEventArgs::ReadWindow(eCGuiWindow2 * a_pWindow)
{
    if (!a_pWindow || !a_pWindow->IsWindow())
        return;
    m_strControlText = a_pWindow->GetText();
    m_u32WindowID    = a_pWindow->GetID();
    m_bVisible       = a_pWindow->GetVisible();
    m_bEnabled       = !a_pWindow->GetDisabled();
}

TSU32 eCScriptEventArgs::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKGuiDataObject2)
        return g_RKAnswerInterface(static_cast<IRKGuiDataObject2 *>(this), a_ppOut);
    return CFXUnknown::QueryInterface(a_ID, a_ppOut);
}

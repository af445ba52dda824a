#include "game/script/ts_scriptprocessingunit.h"

#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"

TSU32 gCScriptProcessingUnit::s_u32CurrentTimeStamp      = 0;
TSU32 gCScriptProcessingUnit::s_u32MaxTaskCallbacks      = 0;
TSU32 gCScriptProcessingUnit::s_u32CalledTaskCallbacks   = 0;
TSU32 gCScriptProcessingUnit::s_u32CurrentTaskCallbacks  = 0;
TSU32 gCScriptProcessingUnit::s_u32MaxStateCallbacks     = 0;
TSU32 gCScriptProcessingUnit::s_u32CalledStateCallbacks  = 0;
TSU32 gCScriptProcessingUnit::s_u32CurrentStateCallbacks = 0;

void gCScriptProcessingUnit::sSetNewFrame(TSU32 a_u32Stamp)
{
    s_u32CurrentTimeStamp      = a_u32Stamp;
    s_u32MaxTaskCallbacks      = s_u32CurrentTaskCallbacks / 20 + 1;
    s_u32MaxStateCallbacks     = s_u32CurrentStateCallbacks;
    s_u32CalledTaskCallbacks   = 0;
    s_u32CurrentTaskCallbacks  = 0;
    s_u32CalledStateCallbacks  = 0;
    s_u32CurrentStateCallbacks = 0;
}

gCScriptProcessingUnit::gCScriptProcessingUnit()
{
    Invalidate();
}

gCScriptProcessingUnit::gCScriptProcessingUnit(gCScriptProcessingUnit const &) : gCScriptProcessingUnit() {}

gCScriptProcessingUnit & gCScriptProcessingUnit::operator=(gCScriptProcessingUnit const &)
{
    return *this;
}

gCScriptProcessingUnit::~gCScriptProcessingUnit() = default;

void gCScriptProcessingUnit::SetSelfEntity(eCEntity * a_pEntity)
{
    m_SelfEntity.SetEntity(a_pEntity);
}

eCEntity * gCScriptProcessingUnit::GetSelfEntity() const
{
    return m_SelfEntity.GetEntity();
}

void gCScriptProcessingUnit::SetOtherEntity(eCEntity * a_pEntity)
{
    m_OtherEntity.SetEntity(a_pEntity);
}

eCEntity * gCScriptProcessingUnit::GetOtherEntity() const
{
    return m_OtherEntity.GetEntity();
}

void gCScriptProcessingUnit::ResetStack()
{
    bTObjStack<gScriptRunTimeSingleState> Fresh;
    m_Stack.Swap(Fresh);
    m_Stack.Reserve(5, -1);
    m_Stack.PushNew();
}

bEResult gCScriptProcessingUnit::SetCurrentAIState(bCString const & a_strName)
{
    // Each element's exit script runs while that element is on top; an exit
    // script may itself change the stack, so the count is read every time.
    while (m_Stack.GetCount() > 0)
    {
        ProcessExitScript();
        if (m_Stack.GetCount() > 0)
            m_Stack.Pop();
    }
    ResetStack();
    m_Stack.Top().m_AIState.SetScript(a_strName);
    return bEResult_Ok;
}

TSBool gCScriptProcessingUnit::CallAIFunction(gCScriptProxyAIFunction const &         a_Function,
                                              bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                              gCScriptProcessingUnit * a_pUnit, gSArgsForScriptBase * a_pArguments)
{
    gScriptRunTimeSingleState Element;
    Element.m_AIFunction.CopyFrom(a_Function);
    Element.SetArguments(a_pArguments);
    if (a_Stack.GetCount() > 0)
        Element.m_LocalCallback.CopyFrom(a_Stack.Top().m_LocalCallback);
    a_Stack.Push(std::move(Element));
    gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
    if (!pAdmin)
        return TSFalse;
    return pAdmin->RunScriptFunction(const_cast<eSScriptBase *>(a_Function.GetScript()), a_Stack, a_pUnit);
}

TSBool gCScriptProcessingUnit::CallAIFunction(gCScriptProxyAIFunction const & a_Function,
                                              gSArgsForScriptBase *           a_pArguments)
{
    return CallAIFunction(a_Function, m_Stack, this, a_pArguments);
}

void gCScriptProcessingUnit::ProcessExitScript()
{
    if (m_Stack.GetCount() == 0)
        return;
    gScriptRunTimeSingleState & Top = m_Stack.Top();
    if (!Top.m_ExitScript.IsScriptValid())
        return;
    // The proxy is copied: the exit script may change the element.
    eCScriptProxyScript const Exit(Top.m_ExitScript);
    Exit.CallScript(GetSelfEntity(), GetOtherEntity(), reinterpret_cast<std::intptr_t>(&Top));
}

void gCScriptProcessingUnit::AISetLocalCallback(bCString const & a_strName)
{
    if (m_Stack.GetCount() == 0)
        return;
    m_Stack.Top().m_LocalCallback.SetScript(a_strName == "NULL" ? bCString() : a_strName);
}

void gCScriptProcessingUnit::AISetExitScript(bCString const & a_strName)
{
    if (m_Stack.GetCount() == 0)
        return;
    m_Stack.Top().m_ExitScript.SetScript(a_strName == "NULL" ? bCString() : a_strName);
}

void gCScriptProcessingUnit::Invalidate()
{
    m_iIntParameter = 0;
    ResetStack();
}

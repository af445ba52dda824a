#include "game/script/ts_scriptruntimesinglestate.h"

#include <utility>

#include "game/script/ts_argsforscriptbase.h"

gSArgsForScriptBase::~gSArgsForScriptBase() = default;

gSAIScriptArgs::gSAIScriptArgs(eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam)
    : OtherProxy(a_pOther), Param(a_iParam), SelfProxy(a_pSelf)
{
}

gSAIScriptArgs::~gSAIScriptArgs() = default;

gScriptRunTimeSingleState::gScriptRunTimeSingleState() = default;

gScriptRunTimeSingleState::gScriptRunTimeSingleState(gScriptRunTimeSingleState && a_Source) noexcept
{
    *this = std::move(a_Source);
}

gScriptRunTimeSingleState & gScriptRunTimeSingleState::operator=(gScriptRunTimeSingleState && a_Source) noexcept
{
    if (this == &a_Source)
        return *this;
    m_iStep = a_Source.m_iStep;
    m_AIState.CopyFrom(a_Source.m_AIState);
    m_AIFunction.CopyFrom(a_Source.m_AIFunction);
    SetArguments(std::exchange(a_Source.m_pArguments, nullptr));
    m_LocalCallback.CopyFrom(a_Source.m_LocalCallback);
    m_fCallbackTime = a_Source.m_fCallbackTime;
    m_ExitScript.CopyFrom(a_Source.m_ExitScript);
    a_Source.m_AIState.Clear();
    a_Source.m_AIFunction.Clear();
    a_Source.m_LocalCallback.Clear();
    a_Source.m_ExitScript.Clear();
    a_Source.m_iStep         = 0;
    a_Source.m_fCallbackTime = 1000.0f;
    return *this;
}

gScriptRunTimeSingleState::~gScriptRunTimeSingleState()
{
    SetArguments(nullptr);
}

void gScriptRunTimeSingleState::SetArguments(gSArgsForScriptBase * a_pArguments)
{
    if (m_pArguments == a_pArguments)
        return;
    delete m_pArguments;
    m_pArguments = a_pArguments;
}

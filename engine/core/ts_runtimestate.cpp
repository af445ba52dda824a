/*
 * Holds the process-wide initialised flag and the pointer to the installed runtime state, plus the
 * default answers for questions a program does not override.
 */
#include "engine/core/ts_runtimestate.h"

#include "bedrock/kernel/ts_string.h"

TSBool           eCRuntimeState::ms_bInitialised = TSFalse;
eCRuntimeState * eCRuntimeState::ms_pInstance    = nullptr;

eCRuntimeState::~eCRuntimeState()
{
    Leave();
}

void eCRuntimeState::Leave()
{
    // A state constructed later may have installed itself since; it stays installed.
    if (ms_pInstance == this)
        ms_pInstance = nullptr;
}

bCString eCRuntimeState::GetMaterialPath()
{
    return bCString();
}

bCString eCRuntimeState::GetCompiledMeshPath()
{
    return bCString();
}

HWND eCRuntimeState::GetMainWindowHandle() const
{
    return nullptr;
}

TSBool eCRuntimeState::ProcessNextProgramMessage()
{
    return TSFalse;
}

TSBool eCRuntimeState::IsProgramTerminating() const
{
    return TSFalse;
}

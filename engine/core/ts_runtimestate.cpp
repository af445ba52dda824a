#include "engine/core/ts_runtimestate.h"

TSBool           eCRuntimeState::ms_bInitialised = TSFalse;
eCRuntimeState * eCRuntimeState::ms_pInstance    = nullptr;

eCRuntimeState::~eCRuntimeState()
{
    Leave();
}

void eCRuntimeState::Leave()
{
    if (ms_pInstance == this)
        ms_pInstance = nullptr;
}

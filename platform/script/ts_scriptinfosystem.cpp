/*
 * Static access for scripts to the dialogue runtime. Each call fetches the info system anew
 * through the info module, then works on it directly or goes on to the current running info and
 * its command. Any of these may be absent, so every link is tested before the next is used, and a
 * broken chain ends in a neutral answer.
 */
#include "platform/script/ts_scriptinfosystem.h"

#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"

namespace
{
    gCInfoSystem * ScriptInfoSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // The command at the current running info's position; null when none.
    gCInfoCommand * CurrentCommand()
    {
        // Walks from system to running info to its info, then picks the item at the running info's
        // command index. A non-null pInfo implies a non-null pCurrent, so the last line needs no
        // second test.
        gCInfoSystem *  pSystem  = ScriptInfoSystem();
        gCRuntimeInfo * pCurrent = pSystem ? pSystem->GetCurrentInfo() : nullptr;
        gCInfo *        pInfo    = pCurrent ? pCurrent->GetInfoPS() : nullptr;
        return pInfo ? pInfo->GetComSeqItem(pCurrent->GetCurrentCommandIndex()) : nullptr;
    }
} // namespace

bool InfoSystem::StartInfoSystem(Entity const & a_First, Entity const & a_Second)
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    eCEntity *     pFirst  = a_First.GetInstance();
    eCEntity *     pSecond = a_Second.GetInstance();
    // StartInfoSystem takes references, so both entities must have an instance before they are
    // dereferenced; otherwise no dialogue starts and the answer is false.
    return pSystem && pFirst && pSecond && pSystem->StartInfoSystem(*pFirst, *pSecond);
}

bool InfoSystem::OnCommandCompleted(bool a_bAbort)
{
    gCInfoSystem *  pSystem  = ScriptInfoSystem();
    gCRuntimeInfo * pCurrent = pSystem ? pSystem->GetCurrentInfo() : nullptr;
    // False can mean that no info is running as well as that the running info answered false.
    return pCurrent && pCurrent->OnCommandCompleted(a_bAbort);
}

void InfoSystem::EndInfoSystem(bool a_bForce)
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    if (!pSystem)
        return;
    gCRuntimeInfo * pCurrent = pSystem->GetCurrentInfo();
    // The call is made even when no info is running, with null in place of the info.
    pSystem->EndInfoSystem(pCurrent ? pCurrent->GetInfoPS() : nullptr, a_bForce);
}

void InfoSystem::SetGameVariable(bCString const & a_strName, int a_iValue)
{
    if (gCInfoSystem * pSystem = ScriptInfoSystem())
        pSystem->SetGameVariable(a_strName, a_iValue);
}

int InfoSystem::GetGameVariable(bCString const & a_strName)
{
    // Set to 0 beforehand because the lookup fills it by reference and is skipped without an info
    // system. A result of 0 may also be a stored 0; ExistsGameVariable tells the two apart.
    int            iValue  = 0;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    if (pSystem)
        pSystem->GetGameVariable(a_strName, iValue);
    return iValue;
}

bool InfoSystem::ExistsGameVariable(bCString const & a_strName)
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && pSystem->GameVariableExists(a_strName);
}

bool InfoSystem::RemoveGameVariable(bCString const & a_strName)
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && pSystem->RemoveGameVariable(a_strName);
}

bool InfoSystem::IsRunning()
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && pSystem->IsRunning();
}

Entity InfoSystem::GetNPC()
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return Entity(pSystem ? pSystem->GetDialogPartnerNPC() : nullptr);
}

bool InfoSystem::GetCurrentCommandIsValid()
{
    return CurrentCommand() != nullptr;
}

int InfoSystem::GetCurrentCommandType()
{
    gCInfoCommand * pCommand = CurrentCommand();
    // Without a command the answer is gEInfoCommand_None, not 0, so test for that value or ask
    // GetCurrentCommandIsValid first.
    return pCommand ? static_cast<int>(pCommand->GetCommandTypeForScript()) : static_cast<int>(gEInfoCommand_None);
}

bool InfoSystem::GetCurrentInfoIsComment()
{
    gCInfoSystem *  pSystem  = ScriptInfoSystem();
    gCRuntimeInfo * pCurrent = pSystem ? pSystem->GetCurrentInfo() : nullptr;
    return pCurrent && pCurrent->GetInfoPS() && pCurrent->GetInfoPS()->GetType() == gEInfoType_Comment;
}

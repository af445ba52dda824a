/*
 * Answers script questions about the running dialogue by walking from the info module to its
 * system, the current running info and the command at its position, and copies that command's
 * values into small wrapper objects. Nothing found on this walk is kept between calls, so a null
 * at any step gives an invalid wrapper, false, 0 or None. In front of it sit separate test
 * controls: a test command, a running flag, and two maps that decide the info questions of Entity.
 * Each is consulted before the game's info system and hides it while set.
 */
#include "Scripts/Script/ts_scriptinfosystem.h"

#include <map>
#include <optional>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandcombat.h"
#include "game/infos/ts_infocommandend.h"
#include "game/infos/ts_infocommandheal.h"
#include "game/infos/ts_infocommandpickpocket.h"
#include "game/infos/ts_infocommandroutine.h"
#include "game/infos/ts_infocommandsay.h"
#include "game/infos/ts_infocommandscript.h"
#include "game/infos/ts_infocommandthink.h"
#include "game/infos/ts_infocommandtrade.h"
#include "game/infos/ts_infocommandvoiceline.h"
#include "game/infos/ts_infocommandworldstate.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"

namespace
{
    // Answers for Entity::HasInfo, keyed by the entity pointer, which is only compared here and
    // never dereferenced. An entity without an entry is answered by the info system. The map is
    // created on first use and never deleted, so it outlives other statics.
    std::map<eCEntity *, bool> & InfoHasInfoControls()
    {
        static std::map<eCEntity *, bool> * const s_pControls = new std::map<eCEntity *, bool>;
        return *s_pControls;
    }

    // The optional separates "no test command" from a test command that still has its default
    // Type; the methods test for its presence, not for its content.
    std::optional<InfoTestCommand> & TestCommand()
    {
        static std::optional<InfoTestCommand> s_Command;
        return s_Command;
    }

    // The three answers are stored together, so one entry decides all of them: setting only
    // m_bImportant to true also makes the news and refuse questions answer false for that entity.
    struct SInfoKinds
    {
        bool m_bImportant = false;
        bool m_bNews      = false;
        bool m_bRefuse    = false;
    };

    // Works like InfoHasInfoControls but is a separate map: an entry in one has no effect on the
    // questions answered from the other.
    std::map<eCEntity *, SInfoKinds> & InfoKindControls()
    {
        static std::map<eCEntity *, SInfoKinds> * const s_pControls = new std::map<eCEntity *, SInfoKinds>;
        return *s_pControls;
    }

    // -1: the info system answers; 0 or 1: a test decided.
    int & InfoRunningControl()
    {
        static int s_iRunning = -1;
        return s_iRunning;
    }

    // The module and its system can each be absent, so callers must check the result. It is
    // fetched anew for each call instead of being stored, which avoids holding a pointer to a
    // system that has gone.
    gCInfoSystem * ScriptInfoSystem()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // Looks only at the game's own dialogue; a test command has no influence here, so callers
    // handle that case before they come this far.
    gCRuntimeInfo * CurrentRunningInfo()
    {
        gCInfoSystem * pSystem = ScriptInfoSystem();
        return pSystem ? pSystem->GetCurrentInfo() : nullptr;
    }

    // The command at the current running info's position; null when none.
    gCInfoCommand * CurrentCommand()
    {
        // Each step runs only if the one before gave something. A non-null pInfo implies a
        // non-null pCurrent, which is why the last line can use pCurrent without testing it again.
        gCRuntimeInfo * pCurrent = CurrentRunningInfo();
        gCInfo *        pInfo    = pCurrent ? pCurrent->GetInfoPS() : nullptr;
        return pInfo ? pInfo->GetComSeqItem(pCurrent->GetCurrentCommandIndex()) : nullptr;
    }

    // The command when it is of that class (asked of the class registry);
    // null otherwise.
    template <typename T> T * CommandOf(gCInfoCommand * a_pCommand)
    {
        // The class check comes before the static_cast, which does no check of its own; casting a
        // command of another class would read members it does not have.
        return a_pCommand && a_pCommand->IsKindOf(&T::GetThisType()) ? static_cast<T *>(a_pCommand) : nullptr;
    }

    // The current command when it is of that class; null otherwise.
    template <typename T> T * CurrentCommandOf()
    {
        return CommandOf<T>(CurrentCommand());
    }
} // namespace

bool InfoSystem::StartInfoSystem(Entity const & a_First, Entity const & a_Second)
{
    gCInfoSystem * pSystem = ScriptInfoSystem();
    eCEntity *     pFirst  = a_First.GetInstance();
    eCEntity *     pSecond = a_Second.GetInstance();
    // Logged before the checks, so a test sees the attempt even when there is no info system or
    // one of the entities is None. A test command does not hold this call back.
    ScriptLog::Record("StartInfoSystem", a_First, {ScriptLog::NameOf(a_Second)});
    // Both instances are tested before they are dereferenced, as the info system takes references.
    return pSystem && pFirst && pSecond && pSystem->StartInfoSystem(*pFirst, *pSecond);
}

bool InfoSystem::OnCommandCompleted(bool a_bAbort)
{
    // With a test command in place the call is only logged and reported as successful. The test
    // command stays set, so the same command is still current afterwards until the test replaces
    // or clears it.
    if (TestCommand())
    {
        ScriptLog::Record("OnCommandCompleted", None, {a_bAbort ? "1" : "0"});
        return true;
    }
    gCInfoSystem *  pSystem  = ScriptInfoSystem();
    gCRuntimeInfo * pCurrent = pSystem ? pSystem->GetCurrentInfo() : nullptr;
    // False also when no info is running, so a false answer does not tell a missing dialogue from
    // a completion the running info turned down.
    return pCurrent && pCurrent->OnCommandCompleted(a_bAbort);
}

void InfoSystem::EndInfoSystem(bool a_bForce)
{
    if (TestCommand())
    {
        ScriptLog::Record("EndInfoSystem", None, {a_bForce ? "1" : "0"});
        return;
    }
    gCInfoSystem * pSystem = ScriptInfoSystem();
    if (!pSystem)
        return;
    gCRuntimeInfo * pCurrent = pSystem->GetCurrentInfo();
    // The system is asked to end even when no info is current; it then gets null for the info.
    pSystem->EndInfoSystem(pCurrent ? pCurrent->GetInfoPS() : nullptr, a_bForce);
}

void InfoSystem::SetGameVariable(bCString const & a_strName, int a_iValue)
{
    if (gCInfoSystem * pSystem = ScriptInfoSystem())
        pSystem->SetGameVariable(a_strName, a_iValue);
}

int InfoSystem::GetGameVariable(bCString const & a_strName)
{
    // Starts at 0 because the lookup's own result is not used: without a system, this 0 is what
    // the script gets. A variable that holds 0 looks the same as an unknown one;
    // ExistsGameVariable tells them apart.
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
    // Only SetRunning decides this question ahead of the info system. A test command alone does
    // not make a dialogue count as running, so a test that needs both must set both.
    if (InfoRunningControl() >= 0)
        return InfoRunningControl() == 1;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && pSystem->IsRunning();
}

Entity InfoSystem::GetNPC()
{
    // The test's NPC is given as it stands, so a test that left it unset gets None even if a real
    // dialogue has a partner.
    if (TestCommand())
        return TestCommand()->NPC;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return Entity(pSystem ? pSystem->GetDialogPartnerNPC() : nullptr);
}

bool InfoSystem::GetCurrentCommandIsValid()
{
    // Any test command counts as valid, even a default one whose Type is 61, the value the header
    // gives for no command.
    if (TestCommand())
        return true;
    return CurrentCommand() != nullptr;
}

int InfoSystem::GetCurrentCommandType()
{
    if (TestCommand())
        return TestCommand()->Type;
    gCInfoCommand * pCommand = CurrentCommand();
    // The type comes from GetCommandTypeForScript, the same number CurrentCommandOfKind compares,
    // so a script can branch on it and then call the matching accessor.
    return pCommand ? static_cast<int>(pCommand->GetCommandTypeForScript()) : static_cast<int>(gEInfoCommand_None);
}

bool InfoSystem::GetCurrentInfoIsComment()
{
    if (TestCommand())
        return TestCommand()->Comment;
    gCInfoSystem *  pSystem  = ScriptInfoSystem();
    gCRuntimeInfo * pCurrent = pSystem ? pSystem->GetCurrentInfo() : nullptr;
    // A running info may have no info behind it, so GetInfoPS is tested before its type is read.
    return pCurrent && pCurrent->GetInfoPS() && pCurrent->GetInfoPS()->GetType() == gEInfoType_Comment;
}

InfoCommandSay InfoSystem::GetCurrentCommandSay()
{
    // Starts out invalid with empty values; every early return below relies on that to answer "no
    // such command".
    InfoCommandSay Say;
    if (TestCommand())
    {
        InfoTestCommand const & Test = *TestCommand();
        // The test's values are copied only when its type matches. A test command of type 54 gives
        // an invalid wrapper here, even if its TextID is filled, and the game's own command is not
        // looked at instead.
        Say.m_bValid                 = Test.Type == static_cast<int>(gEInfoCommand_Say);
        if (Say.m_bValid)
        {
            Say.m_Speaker   = Test.Entity1;
            Say.m_Listener  = Test.Entity2;
            Say.m_strTextID = Test.TextID;
            Say.m_iGesture  = Test.Gesture;
        }
        return Say;
    }
    gCInfoCommandSay * pCommand = CurrentCommandOf<gCInfoCommandSay>();
    if (!pCommand)
        return Say;
    // A command is found only through a running info, so having one in hand means this second
    // lookup is not null. Keep it after the check of pCommand.
    gCRuntimeInfo & Running = *CurrentRunningInfo();
    Say.m_bValid            = true;
    Say.m_Speaker           = Entity(pCommand->GetEntityProxy1(Running).GetEntity());
    Say.m_Listener          = Entity(pCommand->GetEntityProxy2(Running).GetEntity());
    Say.m_strTextID         = pCommand->GetText().GetID();
    Say.m_iGesture          = static_cast<int>(pCommand->GetGesture().GetValue());
    return Say;
}

InfoCommandThink InfoSystem::GetCurrentCommandThink()
{
    InfoCommandThink Think;
    if (TestCommand())
    {
        // Same pattern as GetCurrentCommandSay, but a thought has no listener, so the test's
        // Entity2 is left unused.
        InfoTestCommand const & Test = *TestCommand();
        Think.m_bValid               = Test.Type == static_cast<int>(gEInfoCommand_Think);
        if (Think.m_bValid)
        {
            Think.m_Speaker   = Test.Entity1;
            Think.m_strTextID = Test.TextID;
            Think.m_iGesture  = Test.Gesture;
        }
        return Think;
    }
    gCInfoCommandThink * pCommand = CurrentCommandOf<gCInfoCommandThink>();
    if (!pCommand)
        return Think;
    Think.m_bValid    = true;
    // The running info is dereferenced only after pCommand has proved that one exists.
    Think.m_Speaker   = Entity(pCommand->GetEntityProxy1(*CurrentRunningInfo()).GetEntity());
    Think.m_strTextID = pCommand->GetText().GetID();
    Think.m_iGesture  = static_cast<int>(pCommand->GetGesture().GetValue());
    return Think;
}

InfoCommandHeal InfoSystem::GetCurrentCommandHeal()
{
    InfoCommandHeal Heal;
    if (TestCommand())
    {
        // Only the two entities are taken over; a text key or gesture in the test command has no
        // place in this wrapper.
        InfoTestCommand const & Test = *TestCommand();
        Heal.m_bValid                = Test.Type == static_cast<int>(gEInfoCommand_Heal);
        if (Heal.m_bValid)
        {
            Heal.m_Entity1 = Test.Entity1;
            Heal.m_Entity2 = Test.Entity2;
        }
        return Heal;
    }
    gCInfoCommandHeal * pCommand = CurrentCommandOf<gCInfoCommandHeal>();
    if (!pCommand)
        return Heal;
    gCRuntimeInfo & Running = *CurrentRunningInfo();
    Heal.m_bValid           = true;
    Heal.m_Entity1          = Entity(pCommand->GetEntityProxy1(Running).GetEntity());
    Heal.m_Entity2          = Entity(pCommand->GetEntityProxy2(Running).GetEntity());
    return Heal;
}

void InfoSystem::SetHasInfo(Entity const & a_Entity, bool a_bHasInfo)
{
    // Overwrites an earlier answer for the same entity. False is an answer too: it hides infos the
    // system has, and is not the same as having no entry. None is stored under the null key and
    // then answers for every Entity without an instance.
    InfoHasInfoControls()[a_Entity.GetInstance()] = a_bHasInfo;
}

// Gives HasInfo, the three kind questions and IsRunning back to the info system. It leaves a test
// command in place; that one goes only through ClearTestCommand.
void InfoSystem::ResetTestControls()
{
    InfoHasInfoControls().clear();
    InfoKindControls().clear();
    InfoRunningControl() = -1;
}

void InfoSystem::SetInfoKinds(Entity const & a_Entity, bool a_bImportant, bool a_bNews, bool a_bRefuse)
{
    // The lookup creates the entry if needed, and all three fields are then written, so nothing
    // from an earlier call remains.
    SInfoKinds & Kinds = InfoKindControls()[a_Entity.GetInstance()];
    Kinds.m_bImportant = a_bImportant;
    Kinds.m_bNews      = a_bNews;
    Kinds.m_bRefuse    = a_bRefuse;
}

void InfoSystem::SetRunning(bool a_bRunning)
{
    // Either value takes the decision away from the info system: SetRunning(false) reports no
    // dialogue even while one runs. Only ResetTestControls puts back -1.
    InfoRunningControl() = a_bRunning ? 1 : 0;
}

// The unnamed parameter is not used; the answer depends on this entity alone.
bool Entity::HasInfo(Entity const &) const
{
    // The control is looked up before the instance is tested for null, so an entry made for None
    // is honoured. The info system is asked only about an existing entity.
    auto const It = InfoHasInfoControls().find(GetInstance());
    if (It != InfoHasInfoControls().end())
        return It->second;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && GetInstance() && pSystem->HasInfos(GetInstance());
}

// Shared by the accessors that return InfoCommand. The type number decides whether the result is
// valid; the class of the command then decides which extra fields are filled. For a Sleep command
// with target hour 8, asking for type 48 gives a valid result with number 8, while asking for 17
// gives an invalid one.
InfoCommand InfoSystem::CurrentCommandOfKind(int a_iType)
{
    InfoCommand Command;
    if (TestCommand())
    {
        InfoTestCommand const & Test = *TestCommand();
        // On a match all fields of the test command are copied, whatever the kind. The game's path
        // below fills only those its kind has, so a test can set values that a real command of
        // that kind leaves empty.
        if (Test.Type != a_iType)
            return Command;
        Command.m_bValid    = true;
        Command.m_Entity1   = Test.Entity1;
        Command.m_Entity2   = Test.Entity2;
        Command.m_strTextID = Test.TextID;
        Command.m_strName   = Test.Name;
        Command.m_iGesture  = Test.Gesture;
        Command.m_iNumber   = Test.Number;
        Command.m_bEnabled  = Test.Enabled;
        return Command;
    }
    gCInfoCommand * pCommand = CurrentCommand();
    // The null test must come first, as the type is read from the command itself.
    if (!pCommand || static_cast<int>(pCommand->GetCommandTypeForScript()) != a_iType)
        return Command;
    // Not null here, because CurrentCommand found its command through this same running info.
    gCRuntimeInfo & Running = *CurrentRunningInfo();
    Command.m_bValid        = true;
    Command.m_Entity1       = Entity(pCommand->GetEntityProxy1(Running).GetEntity());
    Command.m_Entity2       = Entity(pCommand->GetEntityProxy2(Running).GetEntity());
    // At most one branch runs. A command whose class matches none of them stays valid and carries
    // just its two entities. Times, hours and parameters share m_iNumber, so its meaning depends
    // on the kind that was asked for.
    if (auto * pWait = CommandOf<gCInfoCommandInfoWait>(pCommand))
        Command.m_iNumber = static_cast<int>(pWait->GetTime());
    else if (auto * pSaySVM = CommandOf<gCInfoCommandSaySVM>(pCommand))
    {
        Command.m_strName  = pSaySVM->GetSVMID();
        Command.m_iGesture = static_cast<int>(pSaySVM->GetGesture().GetValue());
    }
    else if (auto * pSound = CommandOf<gCInfoCommandSaySound>(pCommand))
        Command.m_strName = pSound->GetSoundName();
    else if (auto * pSector = CommandOf<gCInfoCommandSetSectorStatus>(pCommand))
    {
        Command.m_strName  = pSector->GetSectorName();
        Command.m_bEnabled = pSector->GetSectorEnabled();
    }
    else if (auto * pAttack = CommandOf<gCInfoCommandAttack>(pCommand))
        Command.m_strName = pAttack->GetReason();
    else if (auto * pPickPocket = CommandOf<gCInfoCommandPickPocket>(pCommand))
    {
        // This is the one branch that fills the text key; it also has an SVM id, which goes into
        // the name so that both can be read.
        Command.m_strTextID = pPickPocket->GetText().GetID();
        Command.m_strName   = pPickPocket->GetSVMID();
        Command.m_iGesture  = static_cast<int>(pPickPocket->GetGesture().GetValue());
    }
    else if (auto * pSleep = CommandOf<gCInfoCommandSleep>(pCommand))
        Command.m_iNumber = static_cast<int>(pSleep->GetTargetHour());
    else if (auto * pScript = CommandOf<gCInfoCommandRunAIScript>(pCommand))
    {
        // The name holds the function and the number its parameter; the entities set above serve
        // as self and other.
        Command.m_strName = pScript->GetAIScriptName();
        Command.m_iNumber = static_cast<int>(pScript->GetParam());
    }
    return Command;
}

InfoCommand InfoSystem::GetCurrentCommandAttack()
{
    // The attacker and the attacked are the two entities; GetName gives the reason.
    return CurrentCommandOfKind(gEInfoCommand_Attack);
}

InfoCommand InfoSystem::GetCurrentCommandDoTrade()
{
    // No branch in CurrentCommandOfKind adds values for trading, so a script gets only the
    // entities from a game command.
    return CurrentCommandOfKind(gEInfoCommand_DoTrade);
}

InfoCommand InfoSystem::GetCurrentCommandInfoWait()
{
    return CurrentCommandOfKind(gEInfoCommand_InfoWait);
}

InfoCommand InfoSystem::GetCurrentCommandPickPocket()
{
    return CurrentCommandOfKind(gEInfoCommand_PickPocket);
}

InfoCommand InfoSystem::GetCurrentCommandSayConfirm()
{
    // Like the two accessors that follow, this relies on the entities alone: speaker first,
    // listener second.
    return CurrentCommandOfKind(gEInfoCommand_SayConfirm);
}

InfoCommand InfoSystem::GetCurrentCommandSayHoldingPosition()
{
    return CurrentCommandOfKind(gEInfoCommand_SayHoldingPosition);
}

InfoCommand InfoSystem::GetCurrentCommandSayKeepItUp()
{
    return CurrentCommandOfKind(gEInfoCommand_SayKeepItUp);
}

InfoCommand InfoSystem::GetCurrentCommandSaySound()
{
    return CurrentCommandOfKind(gEInfoCommand_SaySound);
}

InfoCommand InfoSystem::GetCurrentCommandSaySVM()
{
    return CurrentCommandOfKind(gEInfoCommand_SaySVM);
}

InfoCommand InfoSystem::GetCurrentCommandSetSectorStatus()
{
    return CurrentCommandOfKind(gEInfoCommand_SetSectorStatus);
}

InfoCommand InfoSystem::GetCurrentCommandSleep()
{
    return CurrentCommandOfKind(gEInfoCommand_Sleep);
}

InfoCommand InfoSystem::GetCurrentCommandRunAIScript()
{
    return CurrentCommandOfKind(gEInfoCommand_RunAIScript);
}

void InfoSystem::SetTestCommand(InfoTestCommand const & a_Command)
{
    // Stores a copy, so the caller's object need not live on. A second call replaces the first
    // command entirely; no fields are merged.
    TestCommand() = a_Command;
}

void InfoSystem::ClearTestCommand()
{
    // The game's current command answers again from the next call on. SetRunning, SetHasInfo and
    // SetInfoKinds keep their effect, as they are stored elsewhere.
    TestCommand().reset();
}

bool Entity::HasImportantInfo(Entity const &) const
{
    // Reads the entry made by SetInfoKinds, not the one made by SetHasInfo. After SetHasInfo(e,
    // false) alone, this question still goes to the info system.
    auto const It = InfoKindControls().find(GetInstance());
    if (It != InfoKindControls().end())
        return It->second.m_bImportant;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && GetInstance() && pSystem->HasImportantInfo(GetInstance());
}

bool Entity::HasNewsInfo(Entity const &) const
{
    // An entry made only to set another kind is found here as well and answers with its m_bNews.
    auto const It = InfoKindControls().find(GetInstance());
    if (It != InfoKindControls().end())
        return It->second.m_bNews;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    return pSystem && GetInstance() && pSystem->HasNewsInfo(GetInstance());
}

bool Entity::HasRefuseInfo(Entity const &) const
{
    auto const It = InfoKindControls().find(GetInstance());
    if (It != InfoKindControls().end())
        return It->second.m_bRefuse;
    gCInfoSystem * pSystem = ScriptInfoSystem();
    // Asked only without a test entry; without a system or an instance the answer is false, so
    // None refuses nothing.
    return pSystem && GetInstance() && pSystem->HasRefuseInfo(GetInstance());
}

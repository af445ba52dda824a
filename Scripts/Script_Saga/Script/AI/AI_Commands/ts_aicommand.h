#ifndef TS_AICOMMAND_H_INCLUDED
#define TS_AICOMMAND_H_INCLUDED

// How script code runs an AI command and hands over a built-in
// instruction.
//
// gCAICommand: the command's proxy, made once from its name. A call makes
// the record (g_MakeAIArgs, fills it with Set) and hands it with the
// caller's stack and unit to the unit's CallAIFunction, which owns it from
// then on: true when the command finished at once (the caller goes on with
// its next step), false when it stays to be resumed (the caller yields). A
// record that could not be made counts as a command that finished, with one
// fault line naming the command, so that the caller goes on.
//
//   static gCAICommand const s_StandUp("_AI_StandUp");
//   auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
//   if (pRecord)
//       pRecord->Set(Self);
//   if (!s_StandUp(a_Stack, a_pUnit, pRecord))
//       return TSFalse;
//
// g_GetAIArgs: the record of the running command (the top element's),
// resolved; null on an empty stack or for a record of another kind, which a
// command treats as having nothing to do.
//
// g_AIPlay, g_AIWait, g_AIGoto, g_AIOutput: the play-animation, wait, goto
// and output instructions; each is logged first (ScriptLog "PlayAni:self:
// motion:target:backwards:speed:overlay:fit", "Wait:self:ms", "Goto:self:
// target:walk mode:goto kind", "Output:speaker:sound:type") so that what a
// command asked can be read back. True when the instruction finished at
// once.

#include <new>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/container/ts_objstack.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/script/ts_scriptruntimesinglestate.h"

struct gSArgsForScriptBase;

class gCAICommand
{
public:
    explicit gCAICommand(char const * a_pcName);
    gCAICommand(gCAICommand const &)             = delete;
    gCAICommand & operator=(gCAICommand const &) = delete;

    // Inline: every command a script runs takes it.
    TSBool operator()(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                      gSArgsForScriptBase * a_pRecord) const
    {
        if (!a_pRecord || !a_pUnit)
            return PassOver(a_pRecord);
        return a_pUnit->CallAIFunction(m_Proxy, a_Stack, a_pUnit, a_pRecord);
    }

private:
    // A command without its record (the fault line) or without a unit (the
    // record is deleted): it counts as finished.
    TSBool PassOver(gSArgsForScriptBase * a_pRecord) const;

    gCScriptProxyAIFunction m_Proxy;
    bCString                m_strName;
};

template <typename R> R * g_MakeAIArgs()
{
    return new (std::nothrow) R;
}

template <typename R> R * g_GetAIArgs(bTObjStack<gScriptRunTimeSingleState> & a_Stack)
{
    if (a_Stack.GetCount() == 0)
        return nullptr;
    R * pRecord = dynamic_cast<R *>(a_Stack.Top().m_pArguments);
    if (pRecord)
        pRecord->Resolve();
    return pRecord;
}

// A minimum play time (seconds, not 0; -1 never passes, so the play ends
// only when it is stopped) loops the animation until it has passed and is
// logged as a seventh field.
bool g_AIPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, Entity const & a_Target,
              bCString const & a_strMotion, bool a_bBackwards, float a_fSpeed, bool a_bOverlay = false,
              bool a_bFitDuration = false, TSI32 a_iMinPlaySeconds = 0);
bool g_AIWait(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, TSI32 a_iMilliseconds);
// A goto with a time limit (milliseconds, above 0) logs it as a fifth
// field.
bool g_AIGoto(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, Entity const & a_Target, TSI32 a_iWalkMode,
              TSI32 a_iGotoKind, TSI32 a_iTimeLimitMs = 0);
// The goto to a position ("GotoPosition:self:x:y:z:walk mode:goto kind").
bool g_AIGotoPosition(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCVector const & a_vecPosition,
                      TSI32 a_iWalkMode, TSI32 a_iGotoKind);
bool g_AIOutput(gCScriptProcessingUnit * a_pUnit, Entity const & a_Speaker, bCString const & a_strSound,
                TSI32 a_iOutputType);

// The stand-up command "_AI_StandUp" for the entity, as a step of the
// caller: true when it finished at once.
TSBool g_AIStandUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                   Entity const & a_Self);

// The use type (a gEItemUseType value) of what the entity holds in its
// left hand; 0 for nothing.
int g_AILeftUseType(Entity const & a_Entity);

// Sets the cursor of the running command back, so that its next resume
// runs that step again.
void g_AIRepeatFrom(bTObjStack<gScriptRunTimeSingleState> & a_Stack, TSI32 a_iStep);

#endif

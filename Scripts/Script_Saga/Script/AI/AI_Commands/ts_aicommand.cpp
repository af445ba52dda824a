/*
 * Provides the calls by which AI commands start other commands and give the engine its playing,
 * waiting, walking and output instructions. Each instruction wrapper first offers its request to
 * the script log, then fills a local argument struct and returns the processing unit's answer
 * unchanged, so the caller must act on that answer itself. Commands that run as scripts go through
 * gCAICommand instead, which takes a record made with g_MakeAIArgs.
 */
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

namespace
{
    // The speed as "%g" prints it. Almost every play asks a whole speed,
    // whose text is its digits (below a million, and not the negative
    // zero); any other speed takes the formatter.
    std::string AICommandSpeedText(float a_fSpeed)
    {
        // The comparison with trunc rejects fractions and NaN, and the limit rejects infinity
        // before the cast to int. The limit also follows "%g": 999999 prints as 999999, but
        // 1000000 prints as 1e+06. Negative zero prints as -0, which the integer path would turn
        // into 0.
        if (a_fSpeed == std::trunc(a_fSpeed) && std::fabs(a_fSpeed) < 1.0e6f &&
            !(a_fSpeed == 0.0f && std::signbit(a_fSpeed)))
            return std::to_string(static_cast<int>(a_fSpeed));
        return bCString::GetFormattedString("%g", a_fSpeed).GetText();
    }
} // namespace

gCAICommand::gCAICommand(char const * a_pcName) : m_Proxy(bCString(a_pcName)), m_strName(a_pcName) {}

// Drops a command that is not to run, while letting the caller go on as if it had finished. It
// deletes the record, so the caller must not use the pointer afterwards. A null record is reported
// as a fault but still gives TSTrue.
TSBool gCAICommand::PassOver(gSArgsForScriptBase * a_pRecord) const
{
    if (!a_pRecord)
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            bCString::GetFormattedString("Script_Saga: no memory for the arguments of \"%s\"; the command is passed "
                                         "over",
                                         m_strName.GetText())
                .GetText(),
            "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand", __LINE__);
        return TSTrue;
    }
    delete a_pRecord;
    return TSTrue;
}

bool g_AIPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, Entity const & a_Target,
              bCString const & a_strMotion, bool a_bBackwards, float a_fSpeed, bool a_bOverlay, bool a_bFitDuration,
              TSI32 a_iMinPlaySeconds)
{
    if (ScriptLog::IsRecording())
    {
        std::vector<std::string> arrFields{a_strMotion.GetText(),    ScriptLog::NameOf(a_Target),
                                           a_bBackwards ? "1" : "0", AICommandSpeedText(a_fSpeed),
                                           a_bOverlay ? "1" : "0",   a_bFitDuration ? "1" : "0"};
        // The seventh field appears only for a non-zero time, so an entry has six or seven fields.
        // For -1 the log says -1, while the instruction below gets 4294967295.
        if (a_iMinPlaySeconds != 0)
            arrFields.push_back(std::to_string(a_iMinPlaySeconds));
        ScriptLog::Record("PlayAni", a_Self, arrFields);
    }
    gSAIPlayAniInstrArgs Args;
    Args.m_pEntity         = a_Self.GetInstance();
    Args.m_pInteractObject = a_Target.GetInstance();
    Args.m_strMotion       = a_strMotion;
    Args.m_bBackwards      = a_bBackwards;
    Args.m_fSpeed          = a_fSpeed;
    Args.m_bOverlay        = a_bOverlay;
    Args.m_bFitDuration    = a_bFitDuration;
    // -1 becomes the largest count of seconds: a time that never passes.
    Args.m_u32PlayTime = static_cast<TSU32>(a_iMinPlaySeconds);
    return gCScriptProcessingUnit::sAIPlayAniInstr(&Args, a_pUnit, false);
}

bool g_AIWait(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, TSI32 a_iMilliseconds)
{
    ScriptLog::Record("Wait", a_Self, {std::to_string(a_iMilliseconds)});
    gSAIWaitInstrArgs Args;
    Args.m_pEntity     = a_Self.GetInstance();
    Args.m_iDurationMs = a_iMilliseconds;
    return gCScriptProcessingUnit::sAIWaitInstr(&Args, a_pUnit, false);
}

bool g_AIGoto(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, Entity const & a_Target, TSI32 a_iWalkMode,
              TSI32 a_iGotoKind, TSI32 a_iTimeLimitMs)
{
    if (ScriptLog::IsRecording())
    {
        std::vector<std::string> arrFields{ScriptLog::NameOf(a_Target), std::to_string(a_iWalkMode),
                                           std::to_string(a_iGotoKind)};
        // A limit of 3000 is logged as a fourth field; 0 or a negative limit leaves the field out
        // and reaches the instruction as 0.
        if (a_iTimeLimitMs > 0)
            arrFields.push_back(std::to_string(a_iTimeLimitMs));
        ScriptLog::Record("Goto", a_Self, arrFields);
    }
    gSAIGotoInstrArgs Args;
    Args.m_bUsePosition = false;
    Args.m_pEntity      = a_Self.GetInstance();
    Args.m_pTarget      = a_Target.GetInstance();
    Args.m_iWalkMode    = a_iWalkMode;
    Args.m_enuGotoKind  = static_cast<gEDirection>(a_iGotoKind);
    Args.m_iTimeLimitMs = a_iTimeLimitMs > 0 ? a_iTimeLimitMs : 0;
    return gCScriptProcessingUnit::sAIGotoInstr(&Args, a_pUnit, false);
}

bool g_AIGotoPosition(gCScriptProcessingUnit * a_pUnit, Entity const & a_Self, bCVector const & a_vecPosition,
                      TSI32 a_iWalkMode, TSI32 a_iGotoKind)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("GotoPosition", a_Self,
                          {bCString::GetFormattedString("%g", a_vecPosition.GetX()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPosition.GetY()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPosition.GetZ()).GetText(),
                           std::to_string(a_iWalkMode), std::to_string(a_iGotoKind)});
    gSAIGotoInstrArgs Args;
    // With this flag true the goal is m_vecPosition; g_AIGoto sets it false and gives m_pTarget
    // instead.
    Args.m_bUsePosition = true;
    Args.m_pEntity      = a_Self.GetInstance();
    Args.m_vecPosition  = a_vecPosition;
    Args.m_iWalkMode    = a_iWalkMode;
    Args.m_enuGotoKind  = static_cast<gEDirection>(a_iGotoKind);
    Args.m_iTimeLimitMs = 0;
    return gCScriptProcessingUnit::sAIGotoInstr(&Args, a_pUnit, false);
}

bool g_AIOutput(gCScriptProcessingUnit * a_pUnit, Entity const & a_Speaker, bCString const & a_strSound,
                TSI32 a_iOutputType)
{
    ScriptLog::Record("Output", a_Speaker, {a_strSound.GetText(), std::to_string(a_iOutputType)});
    gSAIOutputInstrArgs Args;
    Args.m_pSpeaker = a_Speaker.GetInstance();
    Args.m_strText  = a_strSound;
    Args.m_enuType  = static_cast<gEOutputType>(a_iOutputType);
    return gCScriptProcessingUnit::sAIOutputInstr(&Args, a_pUnit, false);
}

// The result must be heeded like that of a direct command call: on TSFalse the caller has to
// return TSFalse too, as AI_StandUp does with its own sub-commands.
TSBool g_AIStandUp(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                   Entity const & a_Self)
{
    static gCAICommand const s_StandUp("_AI_StandUp");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_StandUp>();
    if (pRecord)
        pRecord->Set(a_Self);
    return s_StandUp(a_Stack, a_pUnit, pRecord);
}

// Rewrites the step number in the top element of the stack, so it must be called while the element
// to be repeated is on top. An empty stack is left alone.
void g_AIRepeatFrom(bTObjStack<gScriptRunTimeSingleState> & a_Stack, TSI32 a_iStep)
{
    if (a_Stack.GetCount() != 0)
        a_Stack.Top().m_iStep = a_iStep;
}

// Goes from the character's inventory to the item in the left hand to that item's use type, and
// returns the enum value as an int.
int g_AILeftUseType(Entity const & a_Entity)
{
    return static_cast<int>(PSItem(PSInventory(a_Entity).GetLeftHandItem()).GetUseType());
}

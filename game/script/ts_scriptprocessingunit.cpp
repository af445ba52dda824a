/*
 * Runs the AI scripts of one entity, frame by frame. ProcessScript advances the unit's millisecond
 * clocks, then either continues the running instruction or, when none is left, has the script
 * admin run the top element of the stack: a finished state starts over, a finished function gives
 * way to the element below. An instruction is one static function that is called with arguments to
 * start, without them to continue and with the stop flag to end; it answers true once it is over,
 * and m_pfnCurrentInstruction holds it in between. The budget for task callbacks is shared by the
 * units through static counters, which sSetNewFrame has to turn over once a frame. Speech takes
 * its own path: StartOutput only keeps a sound, and UpdateChannel plays it and moves it along on
 * the following frames.
 */
#include "game/script/ts_scriptprocessingunit.h"

#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/resource/ts_soundresource2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_timer.h"
#include "game/admin/ts_gameapp.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"
#include "game/world/ts_world.h"

// Shared by the units of the process. The "Current" counters collect the demand of the running
// frame, the "Max" ones hold what the frame before asked for, and the "Called" ones count what was
// spent of it.
TSU32 gCScriptProcessingUnit::s_u32CurrentTimeStamp      = 0;
TSU32 gCScriptProcessingUnit::s_u32MaxTaskCallbacks      = 0;
TSU32 gCScriptProcessingUnit::s_u32CalledTaskCallbacks   = 0;
TSU32 gCScriptProcessingUnit::s_u32CurrentTaskCallbacks  = 0;
TSU32 gCScriptProcessingUnit::s_u32MaxStateCallbacks     = 0;
TSU32 gCScriptProcessingUnit::s_u32CalledStateCallbacks  = 0;
TSU32 gCScriptProcessingUnit::s_u32CurrentStateCallbacks = 0;

namespace
{
    // Replaces the engine's timer for every unit while it is set; null gives the timer back.
    gCScriptProcessingUnit::gFFrameSeconds g_pfnFrameSeconds = nullptr;

    TSF32 FrameSeconds()
    {
        if (g_pfnFrameSeconds)
            return g_pfnFrameSeconds();
        return eCTimer::GetInstance().GetFrameTimeInSeconds();
    }

    // A task callback is due after this long, and runs whatever the budget
    // after the longer time.
    constexpr TSF32 g_fTaskCallbackDueMs    = 1000.0f;
    constexpr TSF32 g_fTaskCallbackForcedMs = 2000.0f;

    // The cast relies on the property set type naming the class. Null for a null entity, so
    // callers can pass a look-up's result straight in and test once.
    gCScriptRoutine_PS * RoutineOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCScriptRoutine_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                         : nullptr;
    }

    // The text NULL is how a caller names "no script"; it becomes an empty name, and other names
    // pass unchanged.
    bCString NameOrEmpty(bCString const & a_strName)
    {
        return a_strName == "NULL" ? bCString() : a_strName;
    }
} // namespace

void gCScriptProcessingUnit::sSetNewFrame(TSU32 a_u32Stamp)
{
    s_u32CurrentTimeStamp      = a_u32Stamp;
    // One in twenty of the units that asked last frame may be called in this one, plus one so that
    // the budget is never zero: 45 askers give 45 / 20 + 1 = 3. Has to be read before the counter
    // is cleared below.
    s_u32MaxTaskCallbacks      = s_u32CurrentTaskCallbacks / 20 + 1;
    s_u32MaxStateCallbacks     = s_u32CurrentStateCallbacks;
    s_u32CalledTaskCallbacks   = 0;
    s_u32CurrentTaskCallbacks  = 0;
    s_u32CalledStateCallbacks  = 0;
    s_u32CurrentStateCallbacks = 0;
}

void gCScriptProcessingUnit::SetFrameSecondsSource(gFFrameSeconds a_pfnSource)
{
    g_pfnFrameSeconds = a_pfnSource;
}

// --- life ------------------------------------------------------------------------------------------------

gCScriptProcessingUnit::gCScriptProcessingUnit()
{
    // The reset reads m_pSoundChannel before anything here sets it, so that member needs its null
    // initialiser in the class.
    Invalidate();
}

// A copy starts as a fresh unit: stack, running instruction and sound channel stay with the
// source. The channel's reference has one owner, and a second holder would release it again.
gCScriptProcessingUnit::gCScriptProcessingUnit(gCScriptProcessingUnit const &) : gCScriptProcessingUnit() {}

// Takes nothing over for the same reason; the target goes on with what it was running.
gCScriptProcessingUnit & gCScriptProcessingUnit::operator=(gCScriptProcessingUnit const &)
{
    return *this;
}

gCScriptProcessingUnit::~gCScriptProcessingUnit()
{
    // The channel is stopped here first, because the reset that follows only releases its
    // reference.
    StopOutput();
    Invalidate();
}

void gCScriptProcessingUnit::GameReset()
{
    // Gives the channel back without stopping it. A caller that needs silence calls StopOutput
    // before.
    DestroySoundAndChannel();
    m_pSound        = nullptr;
    m_iIntParameter = 0;
    m_fTaskTime     = 0.0f;
    m_fStateTime    = 0.0f;
    ResetStack();
    m_strCurrentTask.Clear();
    ForgetInstruction();
    m_bInstructionFinished  = false;
    m_fInstructionTime      = 0.0f;
    m_fInstructionTotalTime = 0.0f;
    m_fInstructionTimeLimit = 0.0f;
    m_pNavigation           = nullptr;
    m_pMovement             = nullptr;
    m_pAnimation            = nullptr;
    m_pCombat               = nullptr;
    m_enuGotoKind           = gEDirection_None;
    m_bEndAtFade            = false;
    m_iLayerKind            = 0;
    m_bInstructionSubState  = false;
    m_vecGoalPosition       = bCVector(0.0f);
    m_vecTargetPosition     = bCVector(0.0f);
    m_quatGoalRotation      = bCQuaternion();
    m_matGoal               = bCMatrix();
    m_strInstructionText.Clear();
    m_bDetectingRoutine = false;
    m_strCaughtTask.Clear();
    m_u32FrameStamp = 0;
}

void gCScriptProcessingUnit::Invalidate()
{
    GameReset();
    m_enuSoundOutputType = gEOutputType(0);
}

// Leaves exactly one empty element, so Top() can be used directly afterwards. The old elements are
// destroyed when Fresh goes out of scope; a reference into the stack taken before this call is
// dead after it.
void gCScriptProcessingUnit::ResetStack()
{
    bTObjStack<gScriptRunTimeSingleState> Fresh;
    m_Stack.Swap(Fresh);
    m_Stack.Reserve(5, -1);
    m_Stack.PushNew();
}

// --- entities --------------------------------------------------------------------------------------------

eCEntity * gCScriptProcessingUnit::GetTargetEntity() const
{
    // Asked from the NPC's property set on every call. It is not m_TargetEntity, which belongs to
    // the running instruction and is forgotten with it.
    eCEntity *   pSelf = GetSelfEntity();
    auto const * pNPC  = pSelf ? static_cast<gCNPC_PS const *>(pSelf->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    return pNPC ? pNPC->GetCurrentTargetEntity().GetEntity() : nullptr;
}

gCScriptRoutine_PS * gCScriptProcessingUnit::GetRoutine() const
{
    return RoutineOf(GetSelfEntity());
}

// --- per frame -------------------------------------------------------------------------------------------

bEResult gCScriptProcessingUnit::ProcessScript()
{
    // While the game is not running the clocks stand still as well, so a wait does not run out
    // during that time.
    gCGameApp * pApp = gCGameApp::GetInstance();
    if (!pApp || !pApp->IsGameRunning())
        return bEResult_Ok;
    // The clocks count milliseconds: a frame of 0.016 s adds 16 to each of the four.
    TSF32 const fFrameMs = FrameSeconds() * 1000.0f;
    m_fTaskTime += fFrameMs;
    m_fStateTime += fFrameMs;
    m_fInstructionTime += fFrameMs;
    m_fInstructionTotalTime += fFrameMs;

    gCScriptAdmin *      pAdmin   = gCScriptAdmin::GetInstance();
    gCScriptRoutine_PS * pRoutine = GetRoutine();
    // The task was changed from outside (a saved game, the editor).
    if (pRoutine && pRoutine->GetCurrentTask() != m_strCurrentTask)
        AISetTask(bCString(pRoutine->GetCurrentTask()), false);
    m_u32FrameStamp = s_u32CurrentTimeStamp;

    // Kept before the call because an instruction that ends clears m_pfnCurrentInstruction. Null
    // arguments mean "continue".
    gFInstruction const pfnInstruction = m_pfnCurrentInstruction;
    if (pfnInstruction)
        pfnInstruction(nullptr, this, false);
    // Both pointers set: the instruction goes on, and the script stays where it is while its
    // callbacks get their turn. When the instruction has just ended, the script resumes in this
    // same frame instead of losing one.
    if (pfnInstruction && m_pfnCurrentInstruction)
    {
        RunLocalCallback(pAdmin, pRoutine);
        RunTaskCallback(pAdmin, pRoutine);
    }
    else
        UpdateScript(pAdmin, pRoutine);

    // The scripts may have removed the component's entity or the component.
    pRoutine = GetRoutine();
    // Published only after the callbacks, since RunTaskCallback measures the frame as the distance
    // between the unit's clock and the component's.
    UpdateTaskTime(pRoutine);
    UpdateStateTime(pRoutine);
    UpdateChannel();
    return bEResult_Ok;
}

void gCScriptProcessingUnit::UpdateScript(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS * a_pRoutine)
{
    // Only a finished function goes round again. With a state below two functions that both
    // finish, the upper one, the lower one and then the state all run in this frame.
    for (;;)
    {
        if (m_Stack.GetCount() == 0 ||
            (!m_Stack.Top().m_AIState.IsScriptValid() && !m_Stack.Top().m_AIFunction.IsScriptValid()))
        {
            // Nothing is left to run, so the daily routine may choose a task. The stack it sets up
            // is first run by the next ProcessScript.
            DetectDailyRoutineTask(false);
            return;
        }
        if (!a_pAdmin)
            return;
        gScriptRunTimeSingleState & Top     = m_Stack.Top();
        // Taken before the run, which moves the step. Top itself must not be used after the run,
        // because the script may push or pop elements or replace the whole stack.
        bool const                  bMidway = Top.m_iStep >= 1;
        if (Top.m_AIState.IsScriptValid())
        {
            // The component shows the step at which the state is about to resume, not the one it
            // reaches.
            if (a_pRoutine)
                a_pRoutine->SetCurrentBreakBlock(Top.m_iStep);
            eSScriptBase * pState = Top.m_AIState.GetScript();
            // False means the state has not finished, which is also the answer while entity
            // processing is off.
            if (!a_pAdmin->RunScriptState(pState, m_Stack, this))
            {
                RunLocalCallback(a_pAdmin, a_pRoutine);
                RunTaskCallback(a_pAdmin, a_pRoutine);
                return;
            }
            // The state has finished: it starts over at its first step. The
            // state may have changed the stack; the top is read again.
            if (m_Stack.GetCount() == 0)
                return;
            m_Stack.Top().m_iStep = 0;
            RunTaskCallback(a_pAdmin, a_pRoutine);
            // A state that went from its first step to its end without a pause has had its turn
            // for this frame; repeating it here would run its whole body twice.
            if (!bMidway)
                return;
            // Resumed in the middle and finished: run once more from the top.
            UpdateTaskTime(a_pRoutine);
            // Brought up to date between the two runs, so the second one reads current times from
            // the component.
            UpdateStateTime(a_pRoutine);
            if (a_pRoutine)
                a_pRoutine->SetCurrentBreakBlock(0);
            if (m_Stack.GetCount() == 0 || !m_Stack.Top().m_AIState.IsScriptValid())
                return;
            // At most one repeat a frame: if it finishes again, it waits at step 0 for the next
            // frame.
            if (a_pAdmin->RunScriptState(m_Stack.Top().m_AIState.GetScript(), m_Stack, this))
            {
                if (m_Stack.GetCount() > 0)
                    m_Stack.Top().m_iStep = 0;
                return;
            }
            RunLocalCallback(a_pAdmin, a_pRoutine);
            return;
        }
        // A function: when it finishes its element is gone and the one
        // below resumes in this frame.
        if (a_pAdmin->RunScriptFunction(Top.m_AIFunction.GetScript(), m_Stack, this))
            continue;
        RunLocalCallback(a_pAdmin, a_pRoutine);
        RunTaskCallback(a_pAdmin, a_pRoutine);
        return;
    }
}

void gCScriptProcessingUnit::RunLocalCallback(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS *)
{
    // Only the top element's callback counts. A function without one silences the callback of the
    // state below until it leaves the stack.
    if (!a_pAdmin || m_Stack.GetCount() == 0 || !m_Stack.Top().m_LocalCallback.IsScriptValid())
        return;
    a_pAdmin->RunScriptCallback(m_Stack.Top().m_LocalCallback.GetScript(), this);
    ++s_u32CurrentStateCallbacks;
}

// Spreads the task callbacks of many units over the frames. Each unit collects waiting time and is
// called when it is due and the frame's budget has room, or without regard to the budget once it
// has waited too long.
void gCScriptProcessingUnit::RunTaskCallback(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS * a_pRoutine)
{
    if (!a_pAdmin || !m_TaskCallback.IsScriptValid())
        return;
    // With a budget of 3, a unit that has waited 1200 ms is called if fewer than 3 calls were made
    // this frame; otherwise it keeps collecting time and is called at 2000 ms at the latest check.
    // Such forced calls use up the budget too.
    bool const bDue = m_fTaskCallbackTime >= g_fTaskCallbackDueMs && s_u32CalledTaskCallbacks < s_u32MaxTaskCallbacks;
    if (bDue || m_fTaskCallbackTime >= g_fTaskCallbackForcedMs)
    {
        // Cleared before the call: a callback that sets a new task callback makes it due at once,
        // and clearing afterwards would undo that.
        m_fTaskCallbackTime = 0.0f;
        ++s_u32CalledTaskCallbacks;
        // The proxy is copied: the callback may set another one.
        gCScriptProxyAICallback const Callback(m_TaskCallback);
        a_pAdmin->RunScriptCallback(const_cast<eSScriptBase *>(Callback.GetScript()), this);
    }
    else
    {
        // The time since the component's task time was last brought up to
        // date.
        TSF32 const fPublished = a_pRoutine ? a_pRoutine->GetTaskTime() * 1000.0f : 0.0f;
        // The component still holds the time of the last update. With 5016 ms here and 5.0 s
        // there, 16 ms have passed. After a task time set through AISetTaskTime both agree and
        // nothing is added.
        TSF32 const fPassed    = m_fTaskTime - fPublished;
        if (fPassed > 0.0f)
            m_fTaskCallbackTime += fPassed;
    }
    // Counted whether or not the callback ran, because this is the demand from which the next
    // frame's budget is made.
    ++s_u32CurrentTaskCallbacks;
}

void gCScriptProcessingUnit::UpdateTaskTime(gCScriptRoutine_PS * a_pRoutine)
{
    // The component keeps seconds, the unit milliseconds.
    if (a_pRoutine)
        a_pRoutine->SetTaskTime(m_fTaskTime / 1000.0f);
}

void gCScriptProcessingUnit::UpdateStateTime(gCScriptRoutine_PS * a_pRoutine)
{
    if (a_pRoutine)
        a_pRoutine->SetStateTime(m_fStateTime / 1000.0f);
}

// --- task and state --------------------------------------------------------------------------------------

bEResult gCScriptProcessingUnit::SetCurrentAIState(bCString const & a_strName)
{
    // Each element's exit script runs while that element is on top; an exit
    // script may itself change the stack, so the count is read every time.
    while (m_Stack.GetCount() > 0)
    {
        // These scripts run before a_strName is used, so the name must not refer to a string they
        // can change; AISetTask hands in its own copy for that.
        ProcessExitScript();
        if (m_Stack.GetCount() > 0)
            m_Stack.Pop();
    }
    // The loop leaves the stack empty, and the line after this one needs a top element.
    ResetStack();
    m_Stack.Top().m_AIState.SetScript(a_strName);
    // With a component, AISetStateTime clears both copies of the time; without one only the unit's
    // clock exists.
    if (gCScriptRoutine_PS * pRoutine = GetRoutine())
    {
        pRoutine->SetStatePosition(0);
        AISetStateTime(0.0f);
        pRoutine->SetCurrentState(a_strName);
        pRoutine->SetCurrentBreakBlock(0);
    }
    else
        m_fStateTime = 0.0f;
    return bEResult_Ok;
}

// A task is started by making the AI state of the same name the only element of the stack. With
// a_bKeep, or without a routine component, the running task stays.
void gCScriptProcessingUnit::AISetTask(bCString const & a_strName, bool a_bKeep)
{
    // During a detecting run of the daily routine the choice is only noted, and neither the stack
    // nor the component changes.
    if (m_bDetectingRoutine)
    {
        m_strCaughtTask = a_strName;
        return;
    }
    gCScriptRoutine_PS * pRoutine = GetRoutine();
    if (!pRoutine || a_bKeep)
        return;
    // The name may be the component's own property: copied first.
    bCString const strName(a_strName);
    // Has to come before the current task is overwritten.
    pRoutine->SetLastTask(pRoutine->GetCurrentTask());
    pRoutine->SetCurrentTask(strName);
    pRoutine->SetTaskPosition(0);
    // The callback belonged to the task that ends; the new one sets its own.
    m_TaskCallback.Clear();
    // Kept equal to the component's task. If they differed, ProcessScript would take it for a
    // change from outside and start the task anew.
    m_strCurrentTask = strName;
    AISetTaskTime(0.0f);
    // Comes last, so the exit scripts of the old stack already find the new task in the component.
    SetCurrentAIState(strName);
}

// Lets the component's routine script pick the task for the present moment. Normally its AISetTask
// calls take effect; with a_bDetectOnly they only land in m_strCaughtTask.
bEResult gCScriptProcessingUnit::DetectDailyRoutineTask(bool a_bDetectOnly)
{
    eCEntity *           pSelf    = GetSelfEntity();
    gCScriptRoutine_PS * pRoutine = RoutineOf(pSelf);
    if (!pRoutine || !pRoutine->GetRoutine().IsScriptValid())
        return bEResult_False;
    if (a_bDetectOnly)
    {
        m_bDetectingRoutine = true;
        // The answer when the routine script sets no task at all: the current one remains the
        // detected one.
        m_strCaughtTask     = pRoutine->GetCurrentTask();
    }
    // A copy, because the script can change the component's routine while it runs.
    eCScriptProxyScript const Routine(pRoutine->GetRoutine());
    Routine.CallScript(pSelf, nullptr, 0);
    if (a_bDetectOnly)
        m_bDetectingRoutine = false;
    return bEResult_Ok;
}

// Stops the running instruction only if it is the one named: asking for Wait while a Goto runs
// does nothing. A value outside the listed ones stops whatever runs.
void gCScriptProcessingUnit::AIFullStop(gEAIInstruction a_enuInstruction)
{
    // A routine script that is merely being asked for its task must not interrupt the entity.
    if (m_bDetectingRoutine || !m_pfnCurrentInstruction)
        return;
    gFInstruction pfnNamed = nullptr;
    switch (a_enuInstruction)
    {
    case gEAIInstruction_Wait:
        pfnNamed = &sAIWaitInstr;
        break;
    case gEAIInstruction_Goto:
    case gEAIInstruction_GotoDetached:
        pfnNamed = &sAIGotoInstr;
        break;
    case gEAIInstruction_Output:
        pfnNamed = &sAIOutputInstr;
        break;
    case gEAIInstruction_PlayAni:
        pfnNamed = &sAIPlayAniInstr;
        break;
    case gEAIInstruction_CombatMove:
        pfnNamed = &sAICombatMoveInstr;
        break;
    case gEAIInstruction_HUDWait:
        pfnNamed = &sAIHUDWaitInstr;
        break;
    default:
        pfnNamed = m_pfnCurrentInstruction;
        break;
    }
    if (pfnNamed != m_pfnCurrentInstruction)
        return;
    // Both goto values name the same instruction. The detached form takes navigation and movement
    // away first, so the stop call below no longer has them to act on.
    if (a_enuInstruction == gEAIInstruction_GotoDetached)
    {
        m_pNavigation = nullptr;
        m_pMovement   = nullptr;
    }
    m_pfnCurrentInstruction(nullptr, this, true);
}

// --- times and positions ---------------------------------------------------------------------------------

void gCScriptProcessingUnit::AISetTaskTime(TSF32 a_fSeconds)
{
    // Both copies are set together: 2.5 s becomes 2500 here and 2.5 in the component. Setting one
    // alone would make RunTaskCallback measure a wrong frame.
    m_fTaskTime = a_fSeconds * 1000.0f;
    if (gCScriptRoutine_PS * pRoutine = GetRoutine())
        pRoutine->SetTaskTime(a_fSeconds);
}

void gCScriptProcessingUnit::AISetStateTime(TSF32 a_fSeconds)
{
    m_fStateTime = a_fSeconds * 1000.0f;
    if (gCScriptRoutine_PS * pRoutine = GetRoutine())
        pRoutine->SetStateTime(a_fSeconds);
}

void gCScriptProcessingUnit::AISetTaskPosition(TSI32 a_iPosition)
{
    if (gCScriptRoutine_PS * pRoutine = GetRoutine())
        pRoutine->SetTaskPosition(a_iPosition);
}

// The position lives in the component only. Without one a set is dropped and this answers 0.
TSI32 gCScriptProcessingUnit::AIGetTaskPosition() const
{
    gCScriptRoutine_PS const * pRoutine = GetRoutine();
    return pRoutine ? pRoutine->GetTaskPosition() : 0;
}

void gCScriptProcessingUnit::AISetStatePosition(TSI32 a_iPosition)
{
    if (gCScriptRoutine_PS * pRoutine = GetRoutine())
        pRoutine->SetStatePosition(a_iPosition);
}

TSI32 gCScriptProcessingUnit::AIGetStatePosition() const
{
    gCScriptRoutine_PS const * pRoutine = GetRoutine();
    return pRoutine ? pRoutine->GetStatePosition() : 0;
}

TSF32 gCScriptProcessingUnit::GetWorldTime()
{
    // The kept entity is looked up again once it no longer resolves (another
    // world was loaded since).
    if (!m_WorldClockEntity.GetEntity())
    {
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        m_WorldClockEntity.SetEntity(pScene ? pScene->GetEntityByName(bCString(gCWorld::ms_pcWorldEntityName))
                                            : nullptr);
    }
    eCEntity *   pWorld = m_WorldClockEntity.GetEntity();
    auto const * pClock =
        pWorld ? static_cast<gCClock_PS const *>(pWorld->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
    if (!pClock)
        return 0.0f;
    // Hours with the minutes as hundredths, not as a fraction of an hour: 14:30 gives 14.3001. The
    // small addition exceeds the float rounding of the sum, so the result does not fall below
    // 14.30. Midnight gives 0.0001, which differs from the 0 returned without a clock.
    return static_cast<TSF32>(pClock->GetHour()) + static_cast<TSF32>(pClock->GetMinute()) * 0.01f + 0.0001f;
}

// --- callbacks and exit script ---------------------------------------------------------------------------

void gCScriptProcessingUnit::AISetTaskCallback(bCString const & a_strName)
{
    if (a_strName == "NULL")
    {
        m_TaskCallback.Clear();
        return;
    }
    // Being due still leaves the frame's budget to pass: when that is spent, the first call waits
    // for a later frame.
    m_TaskCallback.SetScript(a_strName);
    // Due at once.
    m_fTaskCallbackTime = g_fTaskCallbackDueMs;
}

void gCScriptProcessingUnit::AISetLocalCallback(bCString const & a_strName)
{
    // Local callback and exit script belong to the element on top at the time of the call and
    // disappear with it.
    if (m_Stack.GetCount() == 0)
        return;
    m_Stack.Top().m_LocalCallback.SetScript(NameOrEmpty(a_strName));
}

bCString gCScriptProcessingUnit::AIGetLocalCallback() const
{
    if (m_Stack.GetCount() == 0)
        return bCString();
    return m_Stack.Top().m_LocalCallback.GetScriptName();
}

void gCScriptProcessingUnit::AISetExitScript(bCString const & a_strName)
{
    if (m_Stack.GetCount() == 0)
        return;
    m_Stack.Top().m_ExitScript.SetScript(NameOrEmpty(a_strName));
}

// Needs a stack that is not empty, as Top() is taken unchecked.
void gCScriptProcessingUnit::RunExitScript()
{
    gScriptRunTimeSingleState & Top = m_Stack.Top();
    // The proxy is copied: the exit script may change the element.
    eCScriptProxyScript const Exit(Top.m_ExitScript);
    // The script's integer argument is the address of its own stack element, which holds only
    // until the stack is changed.
    Exit.CallScript(GetSelfEntity(), GetOtherEntity(), reinterpret_cast<std::intptr_t>(&Top));
}

// --- the stack -------------------------------------------------------------------------------------------

// The command call with the stack and unit (CallAIFunction of four
// arguments) is defined beside the function's run, in the script admin.

TSBool gCScriptProcessingUnit::CallAIFunction(gCScriptProxyAIFunction const & a_Function,
                                              gSArgsForScriptBase *           a_pArguments)
{
    return CallAIFunction(a_Function, m_Stack, this, a_pArguments);
}

// --- instructions ----------------------------------------------------------------------------------------

void gCScriptProcessingUnit::ForgetInstruction()
{
    m_pfnCurrentInstruction = nullptr;
    m_InstructionEntity.SetEntity(nullptr);
    m_TargetEntity.SetEntity(nullptr);
}

// Hands a_bFinished back as the instruction's own result, so the stored pointer and the answer
// cannot disagree.
bool gCScriptProcessingUnit::KeepRunning(gFInstruction a_pfnInstruction, bool a_bFinished)
{
    if (a_bFinished)
    {
        ForgetInstruction();
        return true;
    }
    m_pfnCurrentInstruction = a_pfnInstruction;
    return false;
}

bool gCScriptProcessingUnit::sAIWaitInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop)
{
    if (!a_pUnit)
        return true;
    if (a_bStop)
        return a_pUnit->KeepRunning(&sAIWaitInstr, true);
    if (a_pArguments)
    {
        auto const & Args                = *static_cast<gSAIWaitInstrArgs const *>(a_pArguments);
        a_pUnit->m_fInstructionTime      = 0.0f;
        a_pUnit->m_fInstructionTimeLimit = static_cast<TSF32>(Args.m_iDurationMs);
        a_pUnit->m_InstructionEntity.SetEntity(Args.m_pEntity);
    }
    // A wait of 500 ms at 16 ms a frame ends on the 32nd frame, at 512. A duration of 0 or less is
    // over in the starting call, since the limit is not above the time of 0.
    return a_pUnit->KeepRunning(&sAIWaitInstr, !(a_pUnit->m_fInstructionTimeLimit > a_pUnit->m_fInstructionTime));
}

// Does not wait: a call with a unit ends the instruction at once and forgets whichever one was
// stored.
bool gCScriptProcessingUnit::sAIHUDWaitInstr(void *, gCScriptProcessingUnit * a_pUnit, bool)
{
    if (a_pUnit)
        a_pUnit->KeepRunning(&sAIHUDWaitInstr, true);
    return true;
}

bool gCScriptProcessingUnit::sAIOutputInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop)
{
    if (!a_pUnit)
        return true;
    auto Finish = [a_pUnit]()
    {
        a_pUnit->m_strInstructionText.Clear();
        a_pUnit->ForgetInstruction();
        a_pUnit->DestroySoundAndChannel();
        return true;
    };
    if (a_bStop)
    {
        // Before Finish, which clears m_InstructionEntity and with it the way to the speaker.
        sStopOutput(a_pUnit->m_InstructionEntity.GetEntity());
        return Finish();
    }
    if (a_pArguments)
    {
        auto const & Args = *static_cast<gSAIOutputInstrArgs const *>(a_pArguments);
        if (!Args.m_pSpeaker)
            return Finish();
        a_pUnit->m_InstructionEntity.SetEntity(Args.m_pSpeaker);
        a_pUnit->m_fInstructionTime = 0.0f;
        // The longest the line may take: a sound that could not start is
        // replaced by a pause of the text's length.
        a_pUnit->m_fInstructionTimeLimit = static_cast<TSF32>(Args.m_strText.GetLength()) * 100.0f + 1000.0f;
        a_pUnit->m_strInstructionText    = Args.m_strText;
        a_pUnit->m_enuOutputType         = Args.m_enuType;
        a_pUnit->m_bInstructionFinished  = false;
        // Remembers whether the sound was accepted. If it was not, the instruction still starts
        // and lasts as a silent pause.
        a_pUnit->m_bInstructionSubState  = sStartOutput(Args.m_pSpeaker, Args.m_strText, Args.m_enuType);
        a_pUnit->m_pfnCurrentInstruction = &sAIOutputInstr;
        return false;
    }
    eCEntity * pSpeaker = a_pUnit->m_InstructionEntity.GetEntity();
    bool const bSilent  = !pSpeaker || !RoutineOf(pSpeaker) || !sIsOutputPlaying(pSpeaker);
    // After an accepted sound, silence means the line is over. Otherwise silence has to last until
    // the limit: a text of length 20 gives 20 * 100 + 1000 = 3000 ms. A speaker that has vanished
    // counts as silent.
    bool const bStartedOrOver =
        a_pUnit->m_bInstructionSubState || a_pUnit->m_fInstructionTime >= a_pUnit->m_fInstructionTimeLimit;
    if (bSilent && bStartedOrOver)
        return Finish();
    a_pUnit->m_pfnCurrentInstruction = &sAIOutputInstr;
    return false;
}

bool gCScriptProcessingUnit::sAICombatMoveStart(gSAICombatMoveInstrArgs const & a_Arguments,
                                                gCScriptProcessingUnit *        a_pUnit)
{
    eCEntity * pEntity = a_Arguments.m_pEntity;
    if (!pEntity)
        return a_pUnit->KeepRunning(&sAICombatMoveInstr, true);
    a_pUnit->m_InstructionEntity.SetEntity(pEntity);
    // Looked up once at the start and kept as plain pointers for the following frames.
    a_pUnit->m_pAnimation  = static_cast<eCAnimation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Animation));
    a_pUnit->m_pNavigation = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(eEPropertySetType_Navigation));
    a_pUnit->m_pCombat     = static_cast<gCCombatSystem_PS *>(pEntity->GetPropertySet(eEPropertySetType_CombatSystem));
    a_pUnit->m_pMovement =
        static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement));
    gCCombatSystem_PS * pCombat = a_pUnit->m_pCombat;
    // Without a combat system there is nothing to wait for, so the instruction is over at once and
    // the script goes on.
    if (!pCombat)
        return a_pUnit->KeepRunning(&sAICombatMoveInstr, true);
    // Without another entity this is the entity's own move; with one it is a stumble caused by it.
    // Only when both moves are None is the combat system left to choose the stumble itself.
    if (!a_Arguments.m_pOther)
        pCombat->StartMove(a_Arguments.m_enuMove);
    else if (a_Arguments.m_enuMove != gECombatMove_None)
        pCombat->StartStumble(a_Arguments.m_pOther, a_Arguments.m_enuMove, a_Arguments.m_enuSecondMove);
    else if (a_Arguments.m_enuSecondMove == gECombatMove_None)
        pCombat->StartStumble(a_Arguments.m_pOther);
    else
        pCombat->StartStumble(a_Arguments.m_pOther, gECombatMove_None, a_Arguments.m_enuSecondMove);
    // The move takes the character away from where it was going, so a destination already reached
    // and an object in use no longer hold.
    if (gCNavigation_PS * pNavigation = a_pUnit->m_pNavigation)
    {
        pNavigation->SetIsOnDestination(false);
        pNavigation->UpdateInteractObject();
        pNavigation->SetInteractObject(nullptr);
    }
    a_pUnit->m_bInstructionSubState = false;
    a_pUnit->m_bInstructionFinished = false;
    return a_pUnit->KeepRunning(&sAICombatMoveInstr, false);
}

bool gCScriptProcessingUnit::sAICombatMoveItlLoop(gCScriptProcessingUnit * a_pUnit)
{
    // The sub-state marks that the end was noticed. From then on the answer stays true until a new
    // start clears both flags, even if the combat system begins another move. A missing combat
    // system counts as ended.
    if (!a_pUnit->m_bInstructionSubState && (!a_pUnit->m_pCombat || !a_pUnit->m_pCombat->GetCurrentMove()))
    {
        a_pUnit->m_bInstructionSubState = true;
        a_pUnit->m_bInstructionFinished = true;
    }
    return a_pUnit->m_bInstructionFinished;
}

bool gCScriptProcessingUnit::sAICombatMoveInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop)
{
    if (!a_pUnit)
        return true;
    if (a_bStop)
    {
        if (a_pUnit->m_pCombat)
            a_pUnit->m_pCombat->StopCurrentMove();
        return a_pUnit->KeepRunning(&sAICombatMoveInstr, true);
    }
    if (a_pArguments)
        return sAICombatMoveStart(*static_cast<gSAICombatMoveInstrArgs const *>(a_pArguments), a_pUnit);
    return a_pUnit->KeepRunning(&sAICombatMoveInstr, sAICombatMoveItlLoop(a_pUnit));
}

// --- output ----------------------------------------------------------------------------------------------

bool gCScriptProcessingUnit::sStartOutput(eCEntity * a_pEntity, bCString const & a_strSound, gEOutputType a_enuType)
{
    gCScriptRoutine_PS * pRoutine = RoutineOf(a_pEntity);
    return pRoutine && pRoutine->GetSPU().StartOutput(a_strSound, a_enuType);
}

bool gCScriptProcessingUnit::sStopOutput(eCEntity * a_pEntity)
{
    gCScriptRoutine_PS * pRoutine = RoutineOf(a_pEntity);
    return pRoutine && pRoutine->GetSPU().StopOutput();
}

bool gCScriptProcessingUnit::sIsOutputPlaying(eCEntity * a_pEntity)
{
    gCScriptRoutine_PS * pRoutine = RoutineOf(a_pEntity);
    return pRoutine && pRoutine->GetSPU().IsOutputPlaying();
}

bool gCScriptProcessingUnit::StartOutput(bCString const & a_strSound, gEOutputType a_enuType)
{
    // One line at a time: an earlier one is cut off, even if the new one then cannot start.
    StopOutput();
    if (!GetSelfEntity())
        return false;
    eCSoundResource2 * pSound = eCResource2::GetSound(a_strSound);
    // Loading may take several frames, so only an outright failure is refused. True means
    // accepted, not audible yet.
    if (!pSound || pSound->RequestData(eEResourceLoadMode_Lazy) == eEResourceState_Failed)
        return false;
    m_pSound             = pSound;
    m_enuSoundOutputType = a_enuType;
    return true;
}

// Can be called at any time, and answers true even when nothing was playing.
bool gCScriptProcessingUnit::StopOutput()
{
    if (m_pSoundChannel)
        m_pSoundChannel->Stop();
    // Without this UpdateChannel would find the sound still loaded and start it again in the next
    // frame.
    m_pSound             = nullptr;
    m_enuSoundOutputType = gEOutputType(0);
    DestroySoundAndChannel();
    return true;
}

void gCScriptProcessingUnit::DestroySoundAndChannel()
{
    if (!m_pSoundChannel)
        return;
    // Gives back the reference the unit has held since it created the channel. The pointer is
    // cleared with it, so a second call does nothing.
    m_pSoundChannel->ReleaseReference();
    m_pSoundChannel = nullptr;
}

namespace
{
    // The 3D settings of an output type (types outside 1 to 3 as 0).
    struct SOutputSettings
    {
        TSI32 m_iGroup;
        TSF32 m_fVolume;
        TSF32 m_fMinDistance;
        TSF32 m_fMaxDistance;
        bool  m_bSpreadAndPan;
        TSF32 m_fSpread;
        TSF32 m_fPanLevel;
    };
    // Indexed by the output type. The spread and pan of the first row are not used, as its flag is
    // off.
    SOutputSettings const g_arrOutputSettings[4] = {
        {6, 0.75f, 200.0f, 2000.0f, false, 0.0f, 0.0f},
        {2, 1.0f, 500.0f, 4000.0f, true, 45.0f, 0.5f},
        {2, 1.0f, 500.0f, 4000.0f, true, 90.0f, 0.1f},
        {2, 1.0f, 1000.0f, 4000.0f, true, 45.0f, 0.5f},
    };

    SOutputSettings const & OutputSettings(gEOutputType a_enuType)
    {
        TSI32 const iType = static_cast<TSI32>(a_enuType);
        // A type of 7 or -1 takes row 0 instead of reading past the table.
        return g_arrOutputSettings[iType >= 1 && iType <= 3 ? iType : 0];
    }

    // The head bone the speech follows.
    char const * const g_pcHeadBone = "Bone_Head_Head_1";
} // namespace

// Type 2 is heard just in front of the listener. Other types come from the head bone when its pose
// can be relied on, and otherwise from a point 150 units above the entity's position.
bCVector gCScriptProcessingUnit::GetOutputPosition()
{
    eCEntity *         pSelf = GetSelfEntity();
    // Remains the world's origin when the entity has no place in the world.
    bCVector           vecRaised(0.0f);
    eCGeometryEntity * pPlaced = pSelf ? pSelf->QueryGeometryEntity() : nullptr;
    if (pPlaced)
        vecRaised = pPlaced->GetWorldPosition() + bCVector(0.0f, 150.0f, 0.0f);
    if (static_cast<TSI32>(m_enuSoundOutputType) == 2)
    {
        eCAudioModule * pAudio = eCAudioModule::GetInstance();
        if (pAudio)
            return pAudio->GetListenerPosition() + pAudio->GetListenerFwdDir() * 25.0f;
        return vecRaised;
    }
    auto const * pAnimation =
        pSelf ? static_cast<eCAnimation_PS const *>(pSelf->GetPropertySet(eEPropertySetType_Animation)) : nullptr;
    bCMatrix matBone;
    if (pAnimation && pAnimation->GetBoneMatrix(bCString(g_pcHeadBone), matBone))
    {
        // For an undrawn character the bone is accepted within 200 units of the raised point,
        // compared as squares: 120 units give 14400 against 40000 and pass, 300 units give 90000
        // and do not.
        bCVector const vecBone = matBone.GetTranslation();
        // A character not drawn last frame may hold a stale pose.
        if (pAnimation->IsVisible() || (vecBone - vecRaised).GetSquareMagnitude() < 200.0f * 200.0f)
            return vecBone;
    }
    return vecRaised;
}

void gCScriptProcessingUnit::UpdateChannel()
{
    // While the data is still loading the output simply waits; this is tried again every frame.
    if (!m_pSound || m_pSound->GetResourceState() != eEResourceState_Loaded)
        return;
    SOutputSettings const & Settings    = OutputSettings(m_enuSoundOutputType);
    bCVector const          vecPosition = GetOutputPosition();
    if (!m_pSoundChannel)
    {
        m_pSoundChannel = new eCAudioChannel;
        eCSoundResource2::SPlay3D Desc;
        Desc.m_vecPosition     = vecPosition;
        Desc.m_enuChannelGroup = static_cast<eEAudioChannelGroup>(Settings.m_iGroup);
        Desc.m_fVolume         = Settings.m_fVolume;
        Desc.m_fMinDistance    = Settings.m_fMinDistance;
        Desc.m_fMaxDistance    = Settings.m_fMaxDistance;
        // A sound that cannot be played is dropped altogether, so it is not tried again each
        // frame.
        if (!m_pSound->Play3D(Desc, m_pSoundChannel))
        {
            StopOutput();
            return;
        }
        if (Settings.m_bSpreadAndPan)
        {
            m_pSoundChannel->Set3DSpread(Settings.m_fSpread);
            m_pSoundChannel->Set3DPanLevel(Settings.m_fPanLevel);
        }
        return;
    }
    // The end of the sound is noticed here, and StopOutput then clears both the channel and the
    // kept sound.
    if (!m_pSoundChannel->IsPlaying())
    {
        StopOutput();
        return;
    }
    // The voice follows the speaker, or for type 2 the listener, as they move.
    m_pSoundChannel->SetLocation(vecPosition);
    if (Settings.m_bSpreadAndPan)
    {
        m_pSoundChannel->Set3DSpread(Settings.m_fSpread);
        m_pSoundChannel->Set3DPanLevel(Settings.m_fPanLevel);
    }
}

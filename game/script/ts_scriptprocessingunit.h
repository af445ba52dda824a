#ifndef TS_SCRIPTPROCESSINGUNIT_H_INCLUDED
#define TS_SCRIPTPROCESSINGUNIT_H_INCLUDED

// gCScriptProcessingUnit: the script runner every script, AI state, AI
// function and AI callback receives. Each character's script routine
// component holds one and processes it once per frame; the script admin has
// one more for scripts called from outside any character.
//
// It holds the call's entities and integer, the character's current task and
// its AI run-time stack: the bottom element is the current AI state, every AI
// function called from it runs in an element pushed above and popped when it
// finishes. The stack always holds at least one element, and each element
// keeps its address while it lives (see gScriptRunTimeSingleState).
//
// Per frame (ProcessScript): the timers move on by the frame time; a
// built-in instruction in progress (wait, goto, output, ...) is called
// instead of the scripts, and while it runs only the local and the task
// callback do; otherwise the stack runs (a state at most twice, a chain of
// finishing functions unwinds within the frame), and with nothing valid on
// the stack the routine script is asked for a task. Task callbacks are
// throttled to one in twenty of the due ones per frame, and run anyway
// after 2000 ms.
//
// A script's integer argument is pointer-wide so that a caller can hand an
// exit script the address of its stack element; GetIntParameter gives the
// low 32 bits that scripts passing numbers see.

#include <cstdint>

#include "bedrock/container/ts_objstack.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_quaternion.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/animation2/ts_animationshared.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game/movement/ts_movementtypes.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "game/script/ts_scriptruntimesinglestate.h"
#include "game_export.h"

class eCAnimation_PS;
class eCAudioChannel;
class eCEntity;
class eCSoundResource2;
class gCCharacterMovement_PS;
class gCCombatSystem_PS;
class gCNavigation_PS;
class gCScriptAdmin;
class gCScriptProxyAIFunction;
class gCScriptRoutine_PS;
struct gSArgsForScriptBase;

// How an output's sound is placed (0 to 3; other values as 0).
enum gEOutputType : TSI32
{
};

enum gECombatMove : TSI32; // the combat system's

// The argument records of the built-in instructions, built by the scripts
// and handed to an instruction's start call.
struct gSAIWaitInstrArgs
{
    eCEntity * m_pEntity     = nullptr;
    TSI32      m_iDurationMs = 0;
};

struct gSAIOutputInstrArgs
{
    eCEntity *   m_pSpeaker = nullptr;
    bCString     m_strText; // the name of the sound to play
    gEOutputType m_enuType = gEOutputType(0);
};

struct gSAICombatMoveInstrArgs
{
    eCEntity *   m_pEntity       = nullptr;
    eCEntity *   m_pOther        = nullptr; // the attacker of a stumble, else null
    gECombatMove m_enuMove       = gECombatMove(0);
    gECombatMove m_enuSecondMove = gECombatMove(0);
};

struct gSAIGotoInstrArgs
{
    bool        m_bUsePosition = false;
    eCEntity *  m_pEntity      = nullptr;
    eCEntity *  m_pTarget      = nullptr; // null for a position
    bCVector    m_vecPosition;
    TSI32       m_iWalkMode    = 0;
    gEDirection m_enuGotoKind  = gEDirection_None;
    TSI32       m_iTimeLimitMs = 0; // 0: none
};

struct gSAIPlayAniInstrArgs
{
    eCEntity * m_pEntity         = nullptr;
    eCEntity * m_pInteractObject = nullptr;
    bCString   m_strMotion;
    TSU32      m_u32PlayTime  = 0; // seconds; 0 plays the motion once
    bool       m_bBackwards   = false;
    TSF32      m_fSpeed       = 1.0f;
    bool       m_bEndAtFade   = false;
    bool       m_bOverlay     = false;
    bool       m_bFitDuration = false;
};

class GAME_EXPORT gCScriptProcessingUnit
{
public:
    // The argument of AIFullStop: which instruction to stop (values above 7
    // stop any, as 0 does).
    enum gEAIInstruction : TSI32
    {
        gEAIInstruction_All          = 0,
        gEAIInstruction_Wait         = 1,
        gEAIInstruction_Goto         = 2,
        gEAIInstruction_GotoDetached = 3,
        gEAIInstruction_Output       = 4,
        gEAIInstruction_PlayAni      = 5,
        gEAIInstruction_CombatMove   = 6,
        gEAIInstruction_HUDWait      = 7
    };

    // A built-in instruction: with arguments it starts, with null arguments
    // it does one frame's check, with stop set it aborts. True when it has
    // finished (or could not start).
    typedef bool (*gFInstruction)(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);

    // Frame stamp and task/state callback counters of all units.
    static TSU32 s_u32CurrentTimeStamp;
    static TSU32 s_u32MaxTaskCallbacks;
    static TSU32 s_u32CalledTaskCallbacks;
    static TSU32 s_u32CurrentTaskCallbacks;
    static TSU32 s_u32MaxStateCallbacks;
    static TSU32 s_u32CalledStateCallbacks;
    static TSU32 s_u32CurrentStateCallbacks;

    // A new frame: the stamp, this frame's task-callback budget (the
    // previous frame's checks / 20 + 1), the state-callback maximum (the
    // previous frame's local callbacks); the counts start again at 0.
    static void sSetNewFrame(TSU32 a_u32Stamp);

    // The frame time the units add to their timers, in seconds: the engine
    // timer's unless a source is set (null restores the timer).
    typedef TSF32 (*gFFrameSeconds)();
    static void SetFrameSecondsSource(gFFrameSeconds a_pfnSource);

    // The built-in instructions.
    static bool sAIWaitInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    static bool sAIHUDWaitInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    static bool sAIGotoInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    static bool sAIPlayAniInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    static bool sAIOutputInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    static bool sAICombatMoveInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop);
    // The goto's start (false: it does not start), its per-frame check, the
    // re-targets towards a moving target (kind 1) and beside it (kinds 2 to
    // 8), and the free run behind the player.
    static bool sAIGotoStart(gSAIGotoInstrArgs const & a_Arguments, gCScriptProcessingUnit * a_pUnit);
    static void sAIGotoItlLoop(gCScriptProcessingUnit * a_pUnit);
    static void sStandardGotoFwd(gCScriptProcessingUnit * a_pUnit);
    static void sStandardGotoNotFwd(gCScriptProcessingUnit * a_pUnit);
    static bool sSpecialGoToPlayer(gCScriptProcessingUnit * a_pUnit);
    // The play-animation start (false: it does not start), the interact
    // object's animation and the per-frame check.
    static bool sAIPlayAniStart(gSAIPlayAniInstrArgs const & a_Arguments, gCScriptProcessingUnit * a_pUnit);
    static void sAIPlayInteractAniStart(eCEntity * a_pObject, gCScriptProcessingUnit * a_pUnit);
    static void sAIPlayAniItlLoop(gCScriptProcessingUnit * a_pUnit);
    // The motion name of the entity's state: actor, ani state, the hands'
    // use types, then "P0", action, phase, "O" or "N", direction and "00",
    // each followed by "_"; only the actor part without a routine component;
    // empty without an animation component with an actor.
    static void GetAniName(bCString & a_strName, eCEntity * a_pEntity, bCString const & a_strAction,
                           bCString const & a_strPhase, bCString const & a_strDirection, bool a_bOverlay);
    static bool sAICombatMoveStart(gSAICombatMoveInstrArgs const & a_Arguments, gCScriptProcessingUnit * a_pUnit);
    static bool sAICombatMoveItlLoop(gCScriptProcessingUnit * a_pUnit);

    // The output of the unit of the entity's routine component (false
    // without entity or component).
    static bool sStartOutput(eCEntity * a_pEntity, bCString const & a_strSound, gEOutputType a_enuType);
    static bool sStopOutput(eCEntity * a_pEntity);
    static bool sIsOutputPlaying(eCEntity * a_pEntity);

public:
    gCScriptProcessingUnit();
    // A copy is a fresh unit; assigning changes nothing.
    gCScriptProcessingUnit(gCScriptProcessingUnit const & a_Source);
    gCScriptProcessingUnit & operator=(gCScriptProcessingUnit const & a_Source);
    virtual ~gCScriptProcessingUnit();

public:
    // The movement mode a goto walks in for a walk mode (gEWalkMode): sneak
    // and walk walk, sprint sprints, every other value runs.
    static gECharMovementMode GetGotoMovementMode(TSI32 a_iWalkMode);

    // An empty reference asked for its entity or set to none again needs no
    // call into the engine: every script call sets and restores both.
    void SetSelfEntity(eCEntity * a_pEntity)
    {
        if (a_pEntity || m_SelfEntity.IsEntityIDValid())
            m_SelfEntity.SetEntity(a_pEntity);
    }
    eCEntity * GetSelfEntity() const { return m_SelfEntity.IsEntityIDValid() ? m_SelfEntity.GetEntity() : nullptr; }
    void       SetOtherEntity(eCEntity * a_pEntity)
    {
        if (a_pEntity || m_OtherEntity.IsEntityIDValid())
            m_OtherEntity.SetEntity(a_pEntity);
    }
    eCEntity * GetOtherEntity() const { return m_OtherEntity.IsEntityIDValid() ? m_OtherEntity.GetEntity() : nullptr; }
    // Exchanges the self and other references with the given ones (nothing
    // registered or let go): a call by name puts the outer call's
    // references aside while it runs and gives them back, still naming
    // their entries, whatever the call did to their entities.
    void SwapCallEntities(eCEntityProxy & a_Self, eCEntityProxy & a_Other)
    {
        m_SelfEntity.Swap(a_Self);
        m_OtherEntity.Swap(a_Other);
    }
    // Whether a self or other reference is held (an outer call's).
    TSBool HoldsCallEntities() const { return m_SelfEntity.IsEntityIDValid() || m_OtherEntity.IsEntityIDValid(); }
    // Whether the unit holds no other and its self reference names the
    // entity, as it answered last while that answer stands (a run of calls
    // for one self keeps it held between its calls): no call.
    TSBool HoldsSelfAlone(eCEntity * a_pSelf) const
    {
        return !m_OtherEntity.IsEntityIDValid() && a_pSelf && m_SelfEntity.GetKeptEntity() == a_pSelf;
    }
    // A call's self and other for a unit that holds neither, and their end
    // (self first, whatever the call set them to): nothing is put aside.
    void BeginCallEntities(eCEntity * a_pSelf, eCEntity * a_pOther)
    {
        m_SelfEntity.HoldEntity(a_pSelf);
        m_OtherEntity.HoldEntity(a_pOther);
    }
    void EndCallEntities()
    {
        m_SelfEntity.LetGo();
        m_OtherEntity.LetGo();
    }
    void          SetIntParameter(std::intptr_t a_iParameter) { m_iIntParameter = a_iParameter; }
    TSI32         GetIntParameter() const { return static_cast<TSI32>(m_iIntParameter); }
    std::intptr_t GetPointerParameter() const { return m_iIntParameter; }
    // The self entity's character component's current target; null without
    // either.
    eCEntity * GetTargetEntity() const;

    bTObjStack<gScriptRunTimeSingleState> &       GetStack() { return m_Stack; }
    bTObjStack<gScriptRunTimeSingleState> const & GetStack() const { return m_Stack; }

    // --- per frame -----------------------------------------------------------------------------------
    // Called by the routine component with the self entity set; success.
    bEResult ProcessScript();

    // --- task and state ------------------------------------------------------------------------------
    // Unwinds the stack from the top, running each element's exit script
    // while it is on top, and leaves one fresh element holding the state;
    // the routine component's state values follow.
    bEResult SetCurrentAIState(bCString const & a_strName);
    bEResult AISetState(bCString const & a_strName) { return SetCurrentAIState(a_strName); }
    // While detecting the routine only the caught task; otherwise (unless
    // a_bKeep) the task becomes current and its state is set.
    void             AISetTask(bCString const & a_strName, bool a_bKeep);
    bCString const & GetCurrentTask() const { return m_strCurrentTask; }
    // Asks the routine script for a task; 1 when it ran, else 0. While
    // detectOnly, the choice only lands in the caught task.
    bEResult         DetectDailyRoutineTask(bool a_bDetectOnly);
    bEResult         AIContinueRoutine() { return DetectDailyRoutineTask(false); }
    bCString const & GetCaughtTask() const { return m_strCaughtTask; }
    // Stops the instruction the value names (any for 0 and above 7);
    // nothing while detecting or without an instruction.
    void AIFullStop(gEAIInstruction a_enuInstruction);

    // --- times and positions (seconds outside, milliseconds inside) -----------------------------------
    void  AISetTaskTime(TSF32 a_fSeconds);
    TSF32 AIGetTaskTime() const { return m_fTaskTime / 1000.0f; }
    void  AISetStateTime(TSF32 a_fSeconds);
    TSF32 AIGetStateTime() const { return m_fStateTime / 1000.0f; }
    void  AISetTaskPosition(TSI32 a_iPosition);
    TSI32 AIGetTaskPosition() const;
    void  AISetStatePosition(TSI32 a_iPosition);
    TSI32 AIGetStatePosition() const;
    // Hours of "World_MCP"'s clock: hour + minute * 0.01 + 0.0001; 0 without.
    TSF32 GetWorldTime();

    // --- callbacks and exit script ("NULL" clears) ---------------------------------------------------
    void             AISetTaskCallback(bCString const & a_strName);
    bCString const & AIGetTaskCallback() const { return m_TaskCallback.GetScriptName(); }
    TSF32            GetTaskCallbackTime() const { return m_fTaskCallbackTime; }
    void             AISetLocalCallback(bCString const & a_strName);
    bCString         AIGetLocalCallback() const;
    void             AISetExitScript(bCString const & a_strName);

    // --- the stack ----------------------------------------------------------------------------------
    // Pushes an element for the function (owning the arguments, with the
    // local callback of the element below) and runs it at once through the
    // script admin: true when it finished within the call (its element is
    // gone again), false when it stays to be resumed. A function no library
    // provides answers finished and its element is taken back as well.
    // Without a script admin the element stays and the answer is false.
    TSBool CallAIFunction(gCScriptProxyAIFunction const & a_Function, bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                          gCScriptProcessingUnit * a_pUnit, gSArgsForScriptBase * a_pArguments);
    TSBool CallAIFunction(gCScriptProxyAIFunction const & a_Function, gSArgsForScriptBase * a_pArguments);

    // The top element's exit script, called with the self and other entity
    // and the address of the top element. Asked after every AI function,
    // which almost never has one: the test is inline.
    void ProcessExitScript()
    {
        if (m_Stack.GetCount() != 0 && m_Stack.Top().m_ExitScript.IsScriptValid())
            RunExitScript();
    }

    // --- output -------------------------------------------------------------------------------------
    // Finds the sound and asks for its data; false without self entity or
    // sound. The sound plays from the next channel update on.
    bool StartOutput(bCString const & a_strSound, gEOutputType a_enuType);
    bool StopOutput(); // true
    bool IsOutputPlaying() const { return m_pSound != nullptr; }
    // The type of the output last started (0 while none plays).
    gEOutputType GetOutputSoundType() const { return m_enuSoundOutputType; }

    // --- the instruction in progress ----------------------------------------------------------------
    gFInstruction                             GetCurrentInstruction() const { return m_pfnCurrentInstruction; }
    eCEntity *                                GetInstructionEntity() const { return m_InstructionEntity.GetEntity(); }
    TSF32                                     GetInstructionTime() const { return m_fInstructionTime; }
    TSF32                                     GetInstructionTimeLimit() const { return m_fInstructionTimeLimit; }
    bCString const &                          GetInstructionText() const { return m_strInstructionText; }
    eCAudioChannel *                          GetSoundChannel() const { return m_pSoundChannel; }
    TSU32                                     GetFrameStamp() const { return m_u32FrameStamp; }
    eAnimShared::eSMotionPlayBackDesc const & GetPlayBackDesc() const { return m_PlayBackDesc; }

    // --- life ---------------------------------------------------------------------------------------
    // Forgets the sound, the call's integer, times, task, instruction and
    // detection and resets the stack to one fresh element without running
    // exit scripts; the entities and the task callback are kept. Invalidate
    // also forgets the output type.
    void Invalidate();
    void GameReset();

protected:
    void UpdateScript(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS * a_pRoutine);
    void RunLocalCallback(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS * a_pRoutine);
    void RunTaskCallback(gCScriptAdmin * a_pAdmin, gCScriptRoutine_PS * a_pRoutine);
    void UpdateTaskTime(gCScriptRoutine_PS * a_pRoutine);
    void UpdateStateTime(gCScriptRoutine_PS * a_pRoutine);
    // Places and refreshes the output's channel.
    void UpdateChannel();
    void DestroySoundAndChannel();
    bool CreateSoundAndChannel() { return true; }

private:
    // Frees the stack and leaves room for 5 elements and one fresh element.
    void                 ResetStack();
    gCScriptRoutine_PS * GetRoutine() const;
    // Keeps the instruction current (it keeps running) or clears it and its
    // entities (it has finished); the answer is the instruction's.
    bool KeepRunning(gFInstruction a_pfnInstruction, bool a_bFinished);
    void ForgetInstruction();
    // The exit script of the top element, which has one.
    void RunExitScript();
    // Where the output sound plays this frame.
    bCVector GetOutputPosition();

    gFInstruction                         m_pfnCurrentInstruction = nullptr;
    eCEntityProxy                         m_InstructionEntity;
    bool                                  m_bInstructionFinished  = false;
    TSF32                                 m_fInstructionTime      = 0.0f;
    TSF32                                 m_fInstructionTotalTime = 0.0f;
    TSF32                                 m_fInstructionTimeLimit = 0.0f;
    bCVector                              m_vecGoalPosition;
    bCQuaternion                          m_quatGoalRotation;
    bCMatrix                              m_matGoal;
    bCVector                              m_vecTargetPosition;
    eCEntityProxy                         m_TargetEntity;
    gEDirection                           m_enuGotoKind = gEDirection_None;
    gCNavigation_PS *                     m_pNavigation = nullptr;
    gCCharacterMovement_PS *              m_pMovement   = nullptr;
    eCAnimation_PS *                      m_pAnimation  = nullptr;
    gCCombatSystem_PS *                   m_pCombat     = nullptr;
    eAnimShared::eSMotionPlayBackDesc     m_PlayBackDesc;
    bCString                              m_strInstructionText;
    gEOutputType                          m_enuOutputType        = gEOutputType(0);
    bool                                  m_bEndAtFade           = false;
    TSI32                                 m_iLayerKind           = 0;
    bool                                  m_bInstructionSubState = false;
    bTObjStack<gScriptRunTimeSingleState> m_Stack;
    bCString                              m_strCurrentTask;
    gCScriptProxyAICallback               m_TaskCallback;
    TSF32                                 m_fTaskCallbackTime = 0.0f;
    eCEntityProxy                         m_SelfEntity;
    eCEntityProxy                         m_OtherEntity;
    std::intptr_t                         m_iIntParameter     = 0;
    TSF32                                 m_fTaskTime         = 0.0f;
    TSF32                                 m_fStateTime        = 0.0f;
    bool                                  m_bDetectingRoutine = false;
    bCString                              m_strCaughtTask;
    eCAudioChannel *                      m_pSoundChannel      = nullptr;
    eCSoundResource2 *                    m_pSound             = nullptr;
    gEOutputType                          m_enuSoundOutputType = gEOutputType(0);
    eCEntityProxy                         m_WorldClockEntity;
    TSU32                                 m_u32FrameStamp = 0;
};

#endif

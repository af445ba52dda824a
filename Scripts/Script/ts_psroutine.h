#ifndef TS_PSROUTINE_H_INCLUDED
#define TS_PSROUTINE_H_INCLUDED

// PSRoutine: the scripting library's wrapper of an entity's script routine
// component: its properties (Property<Name>) and the AI operations scripts
// start on it. IsValid tells whether the entity carries the component; the
// operations of an invalid wrapper do nothing.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptproperty.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "script_export.h"

class SCRIPT_EXPORT PSRoutine
{
public:
    explicit PSRoutine(Entity const & a_Entity);
    PSRoutine(PSRoutine const &)             = delete;
    PSRoutine & operator=(PSRoutine const &) = delete;

public:
    bool                 IsValid() const { return m_pComponent != nullptr; }
    gCScriptRoutine_PS * GetComponent() const { return m_pComponent; }
    // PropertyAIMode of the entity's wrapper, without making one (the
    // perception asks it several times per pair).
    static gEAIMode GetAIModeOf(Entity const & a_Entity)
    {
        auto const * const pComponent =
            static_cast<gCScriptRoutine_PS const *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_Routine));
        return pComponent ? pComponent->GetAIMode().GetValue() : gEAIMode();
    }

    void AISetState(bCString const & a_strName);
    void AISetTask(bCString const & a_strName);
    void AIContinueRoutine();
    // The daily routine's script becomes the one of that name.
    void SetRoutine(bCString const & a_strName);
    void AIFullStop();
    void AISetTaskCallback(bCString const & a_strName);
    // The task and state times (seconds) as the processing unit counts them
    // (the properties only mirror them frame by frame).
    float GetTaskTime() const;
    void  SetTaskTime(float a_fSeconds);
    float GetStateTime() const;
    void  SetStateTime(float a_fSeconds);
    void  AISetLocalCallback(bCString const & a_strName);
    // Stops the goto instruction (plain: the goto only); logged as
    // "StopAIGoto:self:1" or ":0".
    void StopAIGoto(bool a_bPlain);
    // The animation state and the one to fall back to.
    void SetAniState(gEAniState a_enuState, gEAniState a_enuFallback);
    // The action's target (ActionTarget).
    Entity GetActionTarget() const;
    void   SetActionTarget(Entity const & a_Target);
    // Whether the last ambient animation was a loop: the scripts' own
    // memory, kept here per entity (false at first).
    bool        GetLastAmbientWasLoop() const;
    void        SetLastAmbientWasLoop(bool a_bLoop);
    static void ForgetAmbientLoops();
    // Stops a play-animation instruction of the routine's unit; logged as
    // "StopAIPlayAnimation:self".
    void StopAIPlayAnimation();
    // Ends a running wait instruction (logged "StopAIWait:self").
    void StopAIWait();
    // Stops a combat-move instruction of the routine's unit; logged as
    // "StopAICombatMove:self".
    void StopAICombatMove();
    // The name of the daily routine's script; empty without the component.
    bCString GetRoutine() const;

private:
    Entity               m_Entity;
    gCScriptRoutine_PS * m_pComponent;

#define TS_SCRIPT_PROPERTY(TYPE, NAME)                                                                                 \
    bTScriptProperty<gCScriptRoutine_PS, TYPE, &gCScriptRoutine_PS::Get##NAME, &gCScriptRoutine_PS::Set##NAME>         \
        Property##NAME{m_pComponent};
#define TS_SCRIPT_ENUM_PROPERTY(ENUM, NAME)                                                                            \
    bTScriptEnumProperty<gCScriptRoutine_PS, ENUM, &gCScriptRoutine_PS::Get##NAME, &gCScriptRoutine_PS::Set##NAME>     \
        Property##NAME{m_pComponent};

public:
    TS_SCRIPT_PROPERTY(bCString, CurrentTask)
    TS_SCRIPT_PROPERTY(bCString, CurrentState)
    TS_SCRIPT_PROPERTY(TSF32, TaskTime)
    TS_SCRIPT_PROPERTY(TSI32, TaskPosition)
    TS_SCRIPT_PROPERTY(TSF32, StateTime)
    TS_SCRIPT_PROPERTY(TSI32, StatePosition)
    TS_SCRIPT_PROPERTY(TSI32, CommandTime)
    TS_SCRIPT_PROPERTY(bool, LockAIInterrupt)
    TS_SCRIPT_PROPERTY(bool, LockAIResult)
    TS_SCRIPT_PROPERTY(TSI32, AIDelay)
    TS_SCRIPT_PROPERTY(bCString, LastTask)
    TS_SCRIPT_PROPERTY(TSI32, CurrentBreakBlock)
    TS_SCRIPT_ENUM_PROPERTY(gEAniState, AniState)
    TS_SCRIPT_ENUM_PROPERTY(gEAniState, FallbackAniState)
    TS_SCRIPT_PROPERTY(bCString, ActionString)
    TS_SCRIPT_ENUM_PROPERTY(gEAmbientAction, AmbientAction)
    TS_SCRIPT_ENUM_PROPERTY(gEAIMode, AIMode)
    TS_SCRIPT_ENUM_PROPERTY(gEAIMode, LastAIMode)
    TS_SCRIPT_PROPERTY(TSF32, EndAttackTimestamp)
    TS_SCRIPT_ENUM_PROPERTY(gEHitDirection, HitDirection)
    TS_SCRIPT_PROPERTY(bool, RoutineChanged)

#undef TS_SCRIPT_PROPERTY
#undef TS_SCRIPT_ENUM_PROPERTY
};

#endif

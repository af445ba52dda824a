#ifndef TS_SCRIPTROUTINE_PS_H_INCLUDED
#define TS_SCRIPTROUTINE_PS_H_INCLUDED

// gCScriptRoutine_PS: the component that makes a character act (type 36).
// It holds the character's daily-routine script, its task and AI state as
// properties, the AI mode and animation state the AI scripts keep, and the
// character's processing unit, which it processes once per frame while the
// entity is in the processing range and class processing is on. The unit
// mirrors its task, state, times and step cursor into the properties; after
// a load the component rebuilds the unit from them (GameReset).
//
// A component the class registry makes (CreateObject) starts with the
// routine "ContinueRoutine" and the action "None" (PostInitializeProperties);
// the other properties start at their types' defaults, the enumerations at
// Stand, Ambient, None and Left.
//
// Stream data of its own: u16 1 beside the properties (read and ignored).
// Save data, in this order: Routine (script-proxy form), CurrentTask,
// TaskTime f32, TaskPosition i32, LastTask, CurrentState, AniState,
// FallbackAniState, AmbientAction, AIMode, LastAIMode (enum form: u16 201,
// i32), LockAIResult u8, ActionString, ActionTarget (entity-proxy form); 74
// bytes for a fresh component. A record that ends early fails the stream
// and the read reports failure, keeping the fields read so far. Enum values
// are kept as read; tables indexed by them check the range.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/npc/ts_componentproperty.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game_export.h"

enum gEAniState : TSI32
{
    gEAniState_Dummy0        = 0,
    gEAniState_Dummy1        = 1,
    gEAniState_Stand         = 2,
    gEAniState_Sneak         = 3,
    gEAniState_Attack        = 4,
    gEAniState_Parade        = 5,
    gEAniState_Kneel         = 6,
    gEAniState_SitGround     = 7,
    gEAniState_SitStool      = 8,
    gEAniState_SitBench      = 9,
    gEAniState_SitThrone     = 10,
    gEAniState_SleepBed      = 11,
    gEAniState_SleepGround   = 12,
    gEAniState_SitBathtub    = 13,
    gEAniState_Down          = 14,
    gEAniState_DownBack      = 15,
    gEAniState_Dead          = 16,
    gEAniState_DeadBack      = 17,
    gEAniState_Finished      = 18,
    gEAniState_FinishedBack  = 19,
    gEAniState_TalkStand     = 20,
    gEAniState_TalkSitGround = 21,
    gEAniState_TalkSitStool  = 22,
    gEAniState_TalkSitBench  = 23,
    gEAniState_TalkSitThrone = 24,
    gEAniState_Wade          = 25,
    gEAniState_Swim          = 26,
    gEAniState_Dive          = 27,
    gEAniState_Stumble       = 28,
    gEAniState_Levitate      = 29,
    gEAniState_Count         = 30
};

enum gEAmbientAction : TSI32
{
    gEAmbientAction_Ambient = 0,
    gEAmbientAction_Listen  = 1,
    gEAmbientAction_EMPTY   = 2,
    gEAmbientAction_Count   = 3
};

enum gEAIMode : TSI32
{
    gEAIMode_None     = 0,
    gEAIMode_Sender   = 1,
    gEAIMode_Routine  = 2,
    gEAIMode_Sleep    = 3,
    gEAIMode_Observe  = 4,
    gEAIMode_Talk     = 5,
    gEAIMode_GotoBody = 6,
    gEAIMode_Watch    = 7,
    gEAIMode_Avoid    = 8,
    gEAIMode_Threaten = 9,
    gEAIMode_Attack   = 10,
    gEAIMode_Down     = 11,
    gEAIMode_Dead     = 12,
    gEAIMode_Count    = 13
};

enum gEHitDirection : TSI32
{
    gEHitDirection_Left  = 0,
    gEHitDirection_Right = 1
};

TS_DECLARE_PROPERTY_ENUM(gEAniState)
TS_DECLARE_PROPERTY_ENUM(gEAmbientAction)
TS_DECLARE_PROPERTY_ENUM(gEAIMode)
TS_DECLARE_PROPERTY_ENUM(gEHitDirection)

// The containers of these enumerations are made once, in the game library,
// for every library and test that reads or writes the component's values.
extern template class GAME_EXPORT bTPropertyContainer<gEAniState>;
extern template class GAME_EXPORT bTPropertyContainer<gEAmbientAction>;
extern template class GAME_EXPORT bTPropertyContainer<gEAIMode>;
extern template class GAME_EXPORT bTPropertyContainer<gEHitDirection>;

// The short names of the animation states and ambient actions ("Stand",
// "Listen", ...), indexed by the value.
GAME_EXPORT extern char const * const g_pstrAniStateString[gEAniState_Count];
GAME_EXPORT extern char const * const g_pstrAmbientActionString[gEAmbientAction_Count];
// The short name of a value, or "" for a value outside the table (values
// read from streams are kept as read).
GAME_EXPORT char const * g_GetAniStateString(TSI32 a_iValue);
GAME_EXPORT char const * g_GetAmbientActionString(TSI32 a_iValue);

class GAME_EXPORT gCScriptRoutine_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCScriptRoutine_PS, eCEntityPropertySet, eEPropertySetType_ScriptRoutine)

public:
    // The component's per-frame processible.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 66;
        static constexpr TSU32 ms_u32Mask    = 16;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8                 GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32                GetProcessingMask() const override { return ms_u32Mask; }
        void                 OnProcess() override;
        void                 SetOwner(gCScriptRoutine_PS * a_pOwner) { m_pOwner = a_pOwner; }
        gCScriptRoutine_PS * GetOwner() const { return m_pOwner; }

    private:
        gCScriptRoutine_PS * m_pOwner = nullptr;
    };

    static char const * const ms_pcDefaultRoutine; // "ContinueRoutine"

public:
    gCScriptRoutine_PS();
    ~gCScriptRoutine_PS() override;
    // The component's place in the fighters' index is its own.
    gCScriptRoutine_PS(gCScriptRoutine_PS const &)             = delete;
    gCScriptRoutine_PS & operator=(gCScriptRoutine_PS const &) = delete;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    bEResult              PostInitializeProperties() override;
    TSBool                IsReferencedByTemplate() const override { return TSFalse; }
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  OnSaveGameEntityPostRead() override;
    void                  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    TSBool                IsClassProcessible() const override { return TSTrue; }
    TSBool                IsClassProcessingEnabled() const override;
    void                  EnableClassProcessing(TSBool a_bEnable) override;
    void                  EnterProcessingRange() override;
    void                  ExitProcessingRange() override;
    void                  OnRenderDebug() override {}
    void                  OnProcess() override;
    void                  OnPostRead() override;
    void                  OnPostCopy(eCEntityPropertySet const & a_Source) override;

    // The effect names a character may need (see GetDependencies' comment in
    // the source); the collision material names are given.
    static void AddEffectDependencies(bCString const & a_strActorName, TSBool a_bHasAnimation,
                                      bTObjArray<bCString> & a_arrNames);

    // --- the unit -----------------------------------------------------------------------------------
    gCScriptProcessingUnit & GetSPU() { return m_Unit; }
    // Rebuilds the unit from the properties (after a read or a load).
    void GameReset();

    void             AISetState(bCString const & a_strName) { m_Unit.AISetState(a_strName); }
    void             AISetTask(bCString const & a_strName) { m_Unit.AISetTask(a_strName, false); }
    bCString const & AIGetTaskCallback() const { return m_Unit.AIGetTaskCallback(); }
    void             AISetTaskCallback(bCString const & a_strName) { m_Unit.AISetTaskCallback(a_strName); }
    bCString         AIGetLocalCallback() const { return m_Unit.AIGetLocalCallback(); }
    void             AISetLocalCallback(bCString const & a_strName) { m_Unit.AISetLocalCallback(a_strName); }
    void             AISetTaskTime(TSF32 a_fSeconds) { m_Unit.AISetTaskTime(a_fSeconds); }
    void             AISetStateTime(TSF32 a_fSeconds) { m_Unit.AISetStateTime(a_fSeconds); }
    bool             IsOutputPlaying() const { return m_Unit.IsOutputPlaying(); }
    bool             StartOutput(bCString const & a_strSound, gEOutputType a_enuType)
    {
        return m_Unit.StartOutput(a_strSound, a_enuType);
    }
    bool StopOutput() { return m_Unit.StopOutput(); }
    // Sets the unit's self entity to the component's entity first.
    void AIContinueRoutine();
    void AIFullStop() { m_Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All); }
    void AIStopWait() { m_Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_Wait); }
    // Plain: the goto's own stop; otherwise detached (navigation and
    // movement are left as they are).
    void AIStopGoto(bool a_bPlain)
    {
        m_Unit.AIFullStop(a_bPlain ? gCScriptProcessingUnit::gEAIInstruction_Goto
                                   : gCScriptProcessingUnit::gEAIInstruction_GotoDetached);
    }
    void AIStopOutput() { m_Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_Output); }
    void AIStopPlayAnimation() { m_Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_PlayAni); }
    void AIStopCombatMove() { m_Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_CombatMove); }

    void   EnableDebugging(bool a_bEnable) { m_bDebugging = a_bEnable; }
    bool   IsDebuggingEnabled() const { return m_bDebugging; }
    TSBool IsProcessorRegistered() const { return m_Processor.IsRegistered(); }

    // --- properties (SetX wraps the change in the change notifications) ------------------------------
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, Routine, m_Routine)
    TS_COMPONENT_PROPERTY(bCString, CurrentTask, m_strCurrentTask)
    TS_COMPONENT_PROPERTY(TSF32, TaskTime, m_fTaskTime)
    TS_COMPONENT_PROPERTY(TSI32, TaskPosition, m_iTaskPosition)
    TS_COMPONENT_PROPERTY(TSF32, StateTime, m_fStateTime)
    TS_COMPONENT_PROPERTY(TSI32, StatePosition, m_iStatePosition)
    TS_COMPONENT_PROPERTY(TSI32, CommandTime, m_iCommandTime)
    TS_COMPONENT_PROPERTY(bool, LockAIInterrupt, m_bLockAIInterrupt)
    TS_COMPONENT_PROPERTY(bool, LockAIResult, m_bLockAIResult)
    TS_COMPONENT_PROPERTY(TSI32, AIDelay, m_iAIDelay)
    TS_COMPONENT_PROPERTY(bCString, LastTask, m_strLastTask)
    TS_COMPONENT_PROPERTY(bCString, CurrentState, m_strCurrentState)
    TS_COMPONENT_PROPERTY(TSI32, CurrentBreakBlock, m_iCurrentBreakBlock)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAniState>, AniState, m_enuAniState)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAniState>, FallbackAniState, m_enuFallbackAniState)
    TS_COMPONENT_PROPERTY(bCString, ActionString, m_strActionString)
    TS_COMPONENT_PROPERTY(eCEntityProxy, ActionTarget, m_ActionTarget)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAmbientAction>, AmbientAction, m_enuAmbientAction)
    // The AI mode keeps the fighters' index (GetFighters) at every write:
    // SetAIMode and the property system's writes and reads through the
    // change notification, a copy and a load through their hooks, and
    // AccessAIMode by entering the component before it hands out the
    // reference (a write through it may make a fighter).
    bTPropertyContainer<gEAIMode> const & GetAIMode() const { return m_enuAIMode; }
    bTPropertyContainer<gEAIMode> &       AccessAIMode();
    void                                  SetAIMode(bTPropertyContainer<gEAIMode> const & a_enuMode);
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAIMode>, LastAIMode, m_enuLastAIMode)
    TS_COMPONENT_PROPERTY(TSF32, EndAttackTimestamp, m_fEndAttackTimestamp)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEHitDirection>, HitDirection, m_enuHitDirection)
    TS_COMPONENT_PROPERTY(bool, RoutineChanged, m_bRoutineChanged)

    // The AI mode as an enumeration (the dead and down questions).
    void SetAIMode(gEAIMode a_enuMode) { SetAIMode(bTPropertyContainer<gEAIMode>(a_enuMode)); }

    // The components whose AI mode may be Attack or Avoid, in no order:
    // every component in one of those modes is among them (a few others may
    // be too, until their mode is written again), so that a search of the
    // fighters and avoiders of the world asks only these, not every NPC.
    static std::vector<gCScriptRoutine_PS *> const & GetFighters();

    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool OnCopyPatchableOnly(bCObjectBase const & a_Source) override;

private:
    // Enters the component in the fighters' index, or takes it out, as its
    // mode is now; with a_bMaybe, enters it whatever the mode.
    void KeepFighterIndex(bool a_bMaybe = false);
    void LeaveFighterIndex();

    static TSBool ms_bClassProcessing;

    eCScriptProxyScript                  m_Routine;
    bCString                             m_strCurrentTask;
    TSF32                                m_fTaskTime        = 0.0f;
    TSI32                                m_iTaskPosition    = 0;
    TSF32                                m_fStateTime       = 0.0f;
    TSI32                                m_iStatePosition   = 0;
    TSI32                                m_iCommandTime     = 0;
    bool                                 m_bLockAIInterrupt = false;
    bool                                 m_bLockAIResult    = false;
    TSI32                                m_iAIDelay         = 0;
    bCString                             m_strLastTask;
    bCString                             m_strCurrentState;
    TSI32                                m_iCurrentBreakBlock = 0;
    bTPropertyContainer<gEAniState>      m_enuAniState;
    bTPropertyContainer<gEAniState>      m_enuFallbackAniState;
    bCString                             m_strActionString;
    eCEntityProxy                        m_ActionTarget;
    bTPropertyContainer<gEAmbientAction> m_enuAmbientAction;
    bTPropertyContainer<gEAIMode>        m_enuAIMode;
    bTPropertyContainer<gEAIMode>        m_enuLastAIMode;
    TSU32                                m_u32FighterSlot      = ~TSU32(0); // the place in GetFighters, or none
    TSF32                                m_fEndAttackTimestamp = 0.0f;
    bTPropertyContainer<gEHitDirection>  m_enuHitDirection;
    bool                                 m_bRoutineChanged = false;

    CProcessor             m_Processor;
    gCScriptProcessingUnit m_Unit;
    bool                   m_bDebugging = false;
};

#endif

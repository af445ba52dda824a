#ifndef TS_STATEGRAPH_PS_H_INCLUDED
#define TS_STATEGRAPH_PS_H_INCLUDED

// gCStateGraph_PS: the state-graph component (type 80). It holds a small
// state machine defined in data: named states with ordered actions and
// transitions, the default state, trigger targets the actions address by
// index, two scripts called around every change of state, and two lists of
// event filters screening the entity's trigger and touch notifications.
//
// While the entity is in processing range its processor (priority 66, mask
// 0x10) processes the current state every frame, entering the default state
// when there is none; a class-wide switch stops the processing of every
// component. GoToState lays a path of transitions (breadth-first, fewest
// transitions, the first found among equals) along which each state moves
// on when its actions have finished.
//
// A graph in processing range whose current state sleeps (its actions all
// wait) is suspended in the processor: the frame walks pass over it without
// touching it. The frame times of the walks it sleeps through are kept
// aside and added to the state's time, one by one as a pass would, when the
// graph wakes (an event, an entry, a change of its actions or of its next
// state, a change of state, leaving processing range) or its state time is
// read; every thousand or so frames the sleepers take theirs all at once,
// so that the record stays small.
//
// Every pass over the current state holds a reference on it, and the state
// holds its actions for the walk, so an action that deletes states, copies
// over the graph or removes actions while it runs leaves the graph usable.
//
// Own stream data: u16 1, u32 state count (at most 65,536 and what the
// bytes left can hold), the states as property objects. Save data: the
// name of the state at the end of the chain of next states from the current
// one (a cycle of next states ends at the last state not seen before);
// empty without a current state. Reading a save game enters that state at
// once through DefaultState; a name no state has keeps the graph's state
// and is reported.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_refpropertyarray.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_processor.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "game_export.h"

class bCMatrix;
class eCIteratorPrimitive;
class eCPrimitiveStateGraphArrow;
class eCPrimitiveStateGraphLine;

// The states as a property: its stream value is empty (the component's data
// block carries them).
class GAME_EXPORT gCStateGraphStateList : public bTRefPtrArray<gCStateGraphState *>
{
public:
    gCStateGraphStateList()                                      = default;
    gCStateGraphStateList(gCStateGraphStateList const & a_Other) = default;
    // Keeps the list: a copy of the component's properties must never share
    // its states (they would keep the source as their graph); the states are
    // copied deeply by the component itself, and SetStates assigns.
    gCStateGraphStateList & operator=(gCStateGraphStateList const &) { return *this; }
    TSBool                  operator==(gCStateGraphStateList const & a_Other) const;
};
TS_DECLARE_PROPERTY_TYPENAME(gCStateGraphStateList, "class bTRefPtrArray<class gCStateGraphState *>")
template <typename S> S & operator>>(gCStateGraphStateList const &, S & a_Stream)
{
    return a_Stream;
}
template <typename S> S & operator<<(gCStateGraphStateList &, S & a_Stream)
{
    return a_Stream;
}

// A filter list of the component: its stream value is the count and the
// filters as object records; its text (and so its XML attribute) is empty.
class GAME_EXPORT gCStateGraphFilterArray : public bTRefPropertyArray<gCStateGraphEventFilter *>
{
public:
    TSBool operator==(gCStateGraphFilterArray const & a_Other) const;
};
TS_DECLARE_PROPERTY_TYPENAME(gCStateGraphFilterArray, "class bTRefPropertyArray<class gCStateGraphEventFilter *>")

class GAME_EXPORT gCStateGraph_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCStateGraph_PS, eCEntityPropertySet, eEPropertySetType_StateGraph)

public:
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        static constexpr TSU8  ms_u8Priority = 66;
        static constexpr TSU32 ms_u32Mask    = 0x10;

    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8              GetProcessingPriority() const override { return ms_u8Priority; }
        TSU32             GetProcessingMask() const override { return ms_u32Mask; }
        void              OnProcess() override;
        void              SetOwner(gCStateGraph_PS * a_pOwner) { m_pOwner = a_pOwner; }
        gCStateGraph_PS * GetOwner() const { return m_pOwner; }

    private:
        gCStateGraph_PS * m_pOwner = nullptr;
    };

public:
    gCStateGraph_PS();
    // An empty component, then CopyFrom: the states are copied deeply.
    gCStateGraph_PS(gCStateGraph_PS const & a_Source);
    // The properties and deep copies of the states; the processor, the
    // current state and the triggerer and toucher lists stay this one's.
    gCStateGraph_PS & operator=(gCStateGraph_PS const & a_Source);
    ~gCStateGraph_PS() override;

public:
    TSU16                 GetVersion() const override; // 1
    TSBool                OnRead(bCIStream & a_Stream) override;
    TSBool                OnWrite(bCOStream & a_Stream) override;
    bEResult              Create() override;
    void                  Destroy() override;
    TSBool                OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool                OnCopyPatchableOnly(bCObjectBase const & a_Source) override;
    bEResult              PostInitializeProperties() override;
    TSBool                OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool                IsReferencedByTemplate() const override; // false
    bEResult              ReadSaveGame(bCIStream & a_Stream) override;
    bEResult              WriteSaveGame(bCOStream & a_Stream) override;
    eEPSSaveGameRelevance GetSaveGameRelevance() override; // data
    void                  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;
    void                  OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void                  OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther) override;
    void                  OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    void                  OnUntouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts) override;
    void                  OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                                   eCContactIterator & a_Contacts) override;
    TSBool                IsClassProcessible() const override { return TSTrue; }
    TSBool                IsClassProcessingEnabled() const override;
    void                  EnableClassProcessing(TSBool a_bEnable) override;
    void                  EnterProcessingRange() override;
    void                  ExitProcessingRange() override;
    // While the class-wide switch is on: green lines and arrow heads to the
    // trigger targets and the label (GetDebugLabel) in yellow at the entity.
    void OnRenderDebug() override;
    void OnProcess() final;
    void OnCacheIn() override;
    void OnCacheOut() override;

    // The debug view's two primitives, shared by every component (green).
    static eCPrimitiveStateGraphLine &  GetStateGraphLine();
    static eCPrimitiveStateGraphArrow & GetStateGraphArrow();
    // "State: <current or ->", then, with a next state, "\nNext: <next>"
    // (left out for an empty name) and "\nTarget: <end of the chain of next
    // states>"; a cycle ends at the first state seen twice.
    bCString GetDebugLabel() const;

    static TSBool GetRenderDebug();
    static void   SetRenderDebug(TSBool a_bRenderDebug);
    static TSBool GetClassProcessing();
    static void   SetClassProcessing(TSBool a_bEnable);

    gCStateGraphStateList const &     GetStates() const { return m_arrStates; }
    gCStateGraphStateList &           AccessStates() { return m_arrStates; }
    void                              SetStates(gCStateGraphStateList const & a_arrStates);
    bCString const &                  GetDefaultState() const { return m_strDefaultState; }
    bCString &                        AccessDefaultState() { return m_strDefaultState; }
    void                              SetDefaultState(bCString const & a_strName);
    bTObjArray<eCEntityProxy> const & GetTriggerTargets() const { return m_arrTriggerTargets; }
    bTObjArray<eCEntityProxy> &       AccessTriggerTargets() { return m_arrTriggerTargets; }
    void                              SetTriggerTargets(bTObjArray<eCEntityProxy> const & a_arrTargets);
    eCScriptProxyScript const &       GetOnEnterState() const { return m_OnEnterState; }
    eCScriptProxyScript &             AccessOnEnterState() { return m_OnEnterState; }
    void                              SetOnEnterState(eCScriptProxyScript const & a_Script);
    eCScriptProxyScript const &       GetOnExitState() const { return m_OnExitState; }
    eCScriptProxyScript &             AccessOnExitState() { return m_OnExitState; }
    void                              SetOnExitState(eCScriptProxyScript const & a_Script);
    gCStateGraphFilterArray const &   GetTriggerEventFilter() const { return m_arrTriggerEventFilter; }
    gCStateGraphFilterArray &         AccessTriggerEventFilter() { return m_arrTriggerEventFilter; }
    void                              SetTriggerEventFilter(gCStateGraphFilterArray const & a_arrFilters);
    gCStateGraphFilterArray const &   GetTouchEventFilter() const { return m_arrTouchEventFilter; }
    gCStateGraphFilterArray &         AccessTouchEventFilter() { return m_arrTouchEventFilter; }
    void                              SetTouchEventFilter(gCStateGraphFilterArray const & a_arrFilters);

    gCStateGraphState * GetCurrentState() const { return m_pCurrentState; }
    TSBool              IsInState(bCString const & a_strName) const;
    // The current state's name; empty without one.
    bCString GetCurrentStateName() const;
    void     SetCurrentState(gCStateGraphState * a_pState);
    TSBool   GoToState(gCStateGraphState * a_pState);
    TSBool   GoToState(bCString const & a_strName);
    TSBool   CanGoToState(bCString const & a_strName);
    TSBool   ClearPath();
    // The state at the end of the chain of next states from the given one;
    // a cycle ends at the last state not seen before.
    static gCStateGraphState * GetChainEnd(gCStateGraphState * a_pState, TSI32 a_iStateCount);

    TSI32 GetStateCount() const { return m_arrStates.GetCount(); }
    // Null out of range.
    gCStateGraphState * GetStateAt(TSI32 a_iIndex) const;
    TSI32               GetStateIndex(bCString const & a_strName) const;
    gCStateGraphState * GetStateByName(bCString const & a_strName) const;
    gCStateGraphState * InsertNewState(bCString const & a_strName);
    TSBool              DeleteState(bCString const & a_strName);

    // True while the processor's walks pass over the graph.
    TSBool IsSleeping() const { return m_iSleeper >= 0; }

    TSI32 GetTouchEventCount() const { return m_arrTouchers.GetCount(); }
    TSI32 GetTriggerEventCount() const { return m_arrTriggerers.GetCount(); }

protected:
    // Draws one debug primitive; the debug view's only way to the device.
    virtual void RenderDebugPrimitive(eCIteratorPrimitive & a_Primitive, bCMatrix const & a_matWorld,
                                      eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha);
    TSBool       FindPath(gCStateGraphState * a_pFrom, gCStateGraphState * a_pTo, TSBool a_bApply);
    TSBool       CopyStatesFrom(gCStateGraph_PS const * a_pSource, TSBool a_bPatchableOnly);
    TSBool       CallOnEnterScript();
    TSBool       CallOnExitScript();
    void         Invalidate();

private:
    friend class gCStateGraphState;
    class CSleepClock;
    // Suspends the graph in the processor when it is in processing range
    // and its current state sleeps.
    void Suspend();
    // Adds the frames slept through so far to the current state's time and
    // takes the graph back into the walks.
    void Rouse();
    // Adds the frames slept through so far; the graph sleeps on.
    void CountSleptFrames();
    // Every sleeper counts the recorded frames it slept through at once;
    // the record starts again empty.
    static void CountEverySleepersFrames();

    void   SendEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData);
    TSBool AskFilters(gCStateGraphFilterArray const & a_arrFilters, gEStateGraphEventType a_enuType,
                      eCEntity * a_pOther, void * a_pData);
    void   ReleaseStates();

private:
    gCStateGraphStateList     m_arrStates;
    bCString                  m_strDefaultState;
    bTObjArray<eCEntityProxy> m_arrTriggerTargets;
    eCScriptProxyScript       m_OnEnterState;
    eCScriptProxyScript       m_OnExitState;
    gCStateGraphFilterArray   m_arrTriggerEventFilter;
    gCStateGraphFilterArray   m_arrTouchEventFilter;

    CProcessor                m_Processor;
    gCStateGraphState *       m_pCurrentState = nullptr;
    bTObjArray<eCEntityProxy> m_arrTouchers;
    bTObjArray<eCEntityProxy> m_arrTriggerers;
    TSI32                     m_iSleeper     = -1; // its place among the sleepers
    TSU64                     m_u64SleepFrom = 0;  // the first frame of the record it has not counted
};

#endif

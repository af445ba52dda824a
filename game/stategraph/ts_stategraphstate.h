#ifndef TS_STATEGRAPHSTATE_H_INCLUDED
#define TS_STATEGRAPHSTATE_H_INCLUDED

// A named state of a state graph with its ordered actions and transitions,
// and the record of one transition.
//
// The state drives its actions for the component: OnEnter enters each,
// OnProcess processes each and, once none holds the state, finishes each
// and moves the graph to the next state; OnEvent hands an event to each.
// Every walk over the actions walks a counted snapshot, so an action that
// removes actions, deletes its own state or replaces the graph's states
// while it is called leaves the walk safe (the state stays alive until the
// walk ends).
//
// State data block: u16 1, the editor layout (16 bytes: four i32), u32
// action count, the actions as property objects, u32 transition count, the
// transitions (u16 1, the target's name; empty when it does not resolve).
// Counts beyond the bytes left or 65,536 fail the stream with a fault
// report; an action of an unknown class is left out with a fault report.

#include "bedrock/container/array/ts_refptrarray.h"
#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_rect.h"
#include "game/stategraph/ts_stategraphaction.h"
#include "game_export.h"

class gCStateGraphState;

class GAME_EXPORT gCStateGraphTransition
{
public:
    gCStateGraphTransition() = default;
    // Owner, name and target unchanged.
    gCStateGraphTransition(gCStateGraphTransition const & a_Source) = default;
    // The source's resolved target's name, to be resolved in this
    // transition's own graph; the owner stays.
    gCStateGraphTransition & operator=(gCStateGraphTransition const & a_Source);
    virtual ~gCStateGraphTransition();

public:
    gCStateGraphState * GetOwner() const { return m_pOwner; }
    void                SetOwner(gCStateGraphState * a_pOwner) { m_pOwner = a_pOwner; }
    // Resolves the stored name in the owner's graph on first use.
    gCStateGraphState * GetTargetState() const;
    void                SetTargetState(gCStateGraphState * a_pTarget) { m_pTarget = a_pTarget; }
    bCString const &    GetTargetName() const { return m_strTargetName; }
    void                SetTargetName(bCString const & a_strName);

    // A resolved target becomes its name again, to be resolved anew.
    void   Unresolve() const;
    TSBool Read(bCIStream & a_Stream);
    TSBool Write(bCOStream & a_Stream) const;
    void   Create() {}
    void   Invalidate();
    void   Destroy() { Invalidate(); }

private:
    gCStateGraphState *         m_pOwner = nullptr;
    mutable bCString            m_strTargetName;
    mutable gCStateGraphState * m_pTarget = nullptr;
};

// The actions as a property of nothing: the list the state owns.
typedef bTRefPtrArray<gCStateGraphAction *> gCStateGraphActionList;

class GAME_EXPORT gCStateGraphState : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCStateGraphState, bCObjectRefBase)

public:
    gCStateGraphState();
    // Every member unchanged, the actions by reference.
    gCStateGraphState(gCStateGraphState const & a_Source);
    gCStateGraphState & operator=(gCStateGraphState const & a_Source);
    ~gCStateGraphState() override;

public:
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // Deep copies of the source's actions and its transitions by name.
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    TSBool                 OnCopyPatchableOnly(bCObjectBase const & a_Source) override;
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    bCString const & GetName() const { return m_strName; }
    bCString &       AccessName() { return m_strName; }
    void             SetName(bCString const & a_strName);

    gCStateGraph_PS *   GetGraph() const { return m_pGraph; }
    gCStateGraphState * GetNextState() const { return m_pNextState; }
    void                SetNextState(gCStateGraphState * a_pState);
    gCStateGraphState * GetPathMark() const { return m_pPathMark; }
    void                SetPathMark(gCStateGraphState * a_pState) { m_pPathMark = a_pState; }
    bCRect &            GetEditorLayout() { return m_EditorLayout; }
    // The time since the state was entered, the frames its graph slept
    // through counted in as they came.
    TSF32 GetStateTime() const;
    // True while a pass over the state would only count its time: no action
    // of it is active and it names no next state. Whatever may change that
    // (an event, an entry, an action added, activated or assigned, a next
    // state, another graph) wakes the state for its next pass.
    TSBool IsAsleep() const { return m_bAsleep; }
    // The frame of a sleeping state: its time only, as a full pass would.
    void AddSleepingFrame(TSF32 a_fSeconds) { m_fStateTime += a_fSeconds; }

    TSI32 GetTransitionCount() const;
    // An empty transition out of range.
    gCStateGraphTransition const & GetTransitionAt(TSI32 a_iIndex) const;
    TSI32                          GetTransitionIndex(gCStateGraphState * a_pTarget) const;
    TSBool                         AddTransition(gCStateGraphState * a_pTarget);
    TSBool                         RemoveTransition(gCStateGraphState * a_pTarget);
    // Transitions resolved to states outside the list resolve by name again.
    void UnresolveTransitionsOutside(bTRefPtrArray<gCStateGraphState *> const & a_arrStates);

    TSI32 GetActionCount() const { return m_arrActions.GetCount(); }
    // Null out of range.
    gCStateGraphAction * GetActionAt(TSI32 a_iIndex) const;
    TSI32                GetActionIndex(gCStateGraphAction * a_pAction) const;
    TSBool               AddAction(gCStateGraphAction * a_pAction);
    TSBool               RemoveAction(gCStateGraphAction * a_pAction);

    void OnEnter();
    void OnProcess();
    void OnExit();
    void OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData);

    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates);

protected:
    friend class gCStateGraph_PS;
    friend class gCStateGraphAction;
    void SetGraph(gCStateGraph_PS * a_pGraph);
    // Clears the sleep; the graph it is current in is woken first, so that
    // the frames it slept through are in the state time.
    void   WakeUp();
    TSBool CopyActionsFrom(gCStateGraphState const * a_pSource, TSBool a_bPatchableOnly);
    void   ResetMembers();

private:
    bCString          m_strName;
    gCStateGraph_PS * m_pGraph = nullptr;
    struct STransitions;
    STransitions *         m_pTransitions = nullptr;
    gCStateGraphActionList m_arrActions;
    gCStateGraphState *    m_pPathMark  = nullptr;
    gCStateGraphState *    m_pNextState = nullptr;
    bCRect                 m_EditorLayout;
    TSF32                  m_fStateTime = 0.0f;
    TSBool                 m_bAsleep    = TSFalse;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCStateGraphState)

// The value of a state's editor entry "New:": the state a new action joins.
// Never streamed.
struct GAME_EXPORT gSNewStateGraphActionProperty
{
    gCStateGraphState * m_pState = nullptr;

    // The registered classes strictly derived from the action base, in the
    // registry's order, each with "gCStateGraphAction" removed.
    static void GetChoices(bTObjArray<bCString> & a_arrChoices);
    // Appends an action of the last choice that equals the text without
    // regard to case; nothing for no match. Succeeds in every case.
    TSBool Assign(bCString const & a_strText) const;
};

#endif

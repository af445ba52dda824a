/*
 * Runs one state of a state graph: it passes enter, process, exit and event calls on to the
 * state's actions, and moves the graph to the next state once no action is running any more. The
 * walks over the actions use a counted snapshot and check the action's state before each call,
 * because an action may change the list, the graph or the state itself. Transitions lead to other
 * states and hold their target either as a name or as a resolved pointer. A state with nothing
 * left to do falls asleep, and changes that could give it work call WakeUp. The rest streams,
 * copies and edits the state, including the text entry by which an editor adds an action.
 */
#include "game/stategraph/ts_stategraphstate.h"

#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/core/ts_timer.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstream.h"

// Only the name is a registered property. Layout, actions and transitions travel through OnRead
// and OnWrite, and the actions appear in the editor through GetNativePropertyAt.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraphState, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCStateGraphState, m_strName, "Name", "State", "The name of the State", bEPropertyType_Default,
                       bCPropertyTypeBase::ms_u8AttributePatchable);
}

// Defined here so that users of the class need not know the container. The state owns it through a
// raw pointer: the constructors allocate it and the destructor deletes it.
struct gCStateGraphState::STransitions
{
    std::vector<gCStateGraphTransition> m_arrItems;
};

namespace
{
    // Written ahead of the state's block and ahead of each transition. The readers consume the
    // number to stay in step with the stream, but do not branch on it.
    constexpr TSU16  g_u16StateGraphRecordVersion = 1;
    constexpr bCRect g_StateGraphEditorLayout(0, 0, 128, 128);
    char const       g_acStateGraphActionPrefix[] = "gCStateGraphAction";

    // Gives GetTransitionAt something to refer to when the index is out of range. It returns a
    // reference, so the fallback has to outlive the call, which a function static does.
    gCStateGraphTransition const & EmptyTransition()
    {
        static gCStateGraphTransition const s_Empty;
        return s_Empty;
    }

    // A counted copy of a state's actions, walked while they are called; a
    // few actions fit without a heap block, so an idle frame allocates
    // nothing.
    class CActionSnapshot
    {
    public:
        // Takes one reference per action, so an action removed during the walk stays alive until
        // the snapshot ends. An action added meanwhile is not in the copy and is first called in a
        // later walk. Null entries are kept, so the walks have to test for them.
        explicit CActionSnapshot(gCStateGraphActionList const & a_arrActions) : m_iCount(a_arrActions.GetCount())
        {
            // Eight actions still fit into the inline array; the ninth makes the snapshot use the
            // heap. The pointer is switched over before the loop fills it.
            if (m_iCount > ms_iInline)
            {
                m_arrHeap.resize(static_cast<std::size_t>(m_iCount));
                m_ppActions = m_arrHeap.data();
            }
            for (TSI32 i = 0; i < m_iCount; ++i)
            {
                m_ppActions[i] = a_arrActions[i];
                if (m_ppActions[i])
                    m_ppActions[i]->AddReference();
            }
        }
        ~CActionSnapshot()
        {
            // Gives back exactly the references taken in the constructor. For an action that was
            // removed meanwhile this may be the last one, so it can be destroyed here.
            for (TSI32 i = 0; i < m_iCount; ++i)
                if (m_ppActions[i])
                    m_ppActions[i]->ReleaseReference();
        }
        // A member-wise copy would release the actions twice, and its pointer could still lead
        // into the inline array of the source.
        CActionSnapshot(CActionSnapshot const &)             = delete;
        CActionSnapshot & operator=(CActionSnapshot const &) = delete;

        gCStateGraphAction * const * begin() const { return m_ppActions; }
        gCStateGraphAction * const * end() const { return m_ppActions + m_iCount; }

    private:
        static constexpr TSI32            ms_iInline              = 8;
        gCStateGraphAction *              m_arrInline[ms_iInline] = {};
        std::vector<gCStateGraphAction *> m_arrHeap;
        gCStateGraphAction **             m_ppActions = m_arrInline;
        TSI32                             m_iCount;
    };

    // One entry of a state's editor view: an action, or (without an index)
    // the "New:" entry.
    class CStateGraphStateEntry : public bTPropertyConverter<bCString, bTPropertyTypeConverter<bCString>>
    {
    public:
        // The entry holds a reference to the state, so it can outlive other users of it. The
        // action is remembered by index and not by pointer, so after a change of the list the
        // entry shows whatever action now stands at that index.
        CStateGraphStateEntry(gCStateGraphState * a_pState, TSI32 a_iAction) : m_pState(a_pState), m_iAction(a_iAction)
        {
            m_pState->AddReference();
        }
        ~CStateGraphStateEntry() override { m_pState->ReleaseReference(); }

        bCString GetPropertyName() const override
        {
            gCStateGraphAction * pAction = Action();
            if (!pAction)
                return bCString("New:");
            bCString strClass = pAction->GetClassName();
            strClass.Remove(g_acStateGraphActionPrefix);
            // Numbers are shown from 1: the action at index 0 of class gCStateGraphActionWait
            // appears as "01: Wait".
            return bCString::GetFormattedString("%02i: %s", m_iAction + 1, strClass.GetText());
        }
        void GetPropertyCategory(bCString & a_strCategory) const override { a_strCategory = "Actions"; }
        void GetPropertyDescription(bCString & a_strText) const override
        {
            gCStateGraphAction * pAction = Action();
            if (pAction)
                pAction->GetDescription(a_strText);
            else
                a_strText = "Insert a new action";
        }
        bCString GetValueTypeName() const override
        {
            // The "New:" entry reports a type name of its own, by which it can be told from the
            // entries of existing actions.
            if (!Action())
                return bCString("struct gSNewStateGraphActionProperty");
            return bTPropertyConverter::GetValueTypeName();
        }
        TSBool IsReadOnly() const override { return TSFalse; }
        TSBool IsPatchable() const override { return TSFalse; }
        TSBool SetValueFromString(bCString const & a_strText) override
        {
            // Text can be assigned only to the "New:" entry, whose index is -1. An existing action
            // is changed through its child properties instead.
            if (m_iAction >= 0)
                return TSFalse;
            gSNewStateGraphActionProperty Entry;
            Entry.m_pState = m_pState;
            return Entry.Assign(a_strText);
        }
        bCString * AccessTypedValue() override
        {
            // The text is built anew on each call and handed out as a pointer to a member. It is
            // valid as long as the entry lives, the next call overwrites it, and writing to it
            // does not reach the action.
            m_strText.Clear();
            if (gCStateGraphAction * pAction = Action())
                pAction->GetActionDescription(m_strText);
            return &m_strText;
        }
        void   SetTypedValue(bCString const & a_strText) override { SetValueFromString(a_strText); }
        TSBool IsValueEqual(bCPropertyConverter & a_Other) override
        {
            // Equal means the same place in the same state; the texts are not compared.
            auto * pOther = dynamic_cast<CStateGraphStateEntry *>(&a_Other);
            return pOther && pOther->m_pState == m_pState && pOther->m_iAction == m_iAction;
        }
        bCObjectBase *         GetValueObject() override { return Action(); }
        // The children are the action's own properties, which is how they become reachable below
        // the state's entry.
        TSI32                  GetChildCount() override { return GetObjectChildCount(Action()); }
        bCPropertyConverterPtr GetChild(TSI32 a_iIndex) override { return GetObjectChild(Action(), a_iIndex); }
        TSBool                 AddElement(bCPropertyConverter *) override { return TSFalse; }
        TSBool                 RemoveElement(bCPropertyConverter *) override { return TSFalse; }

    private:
        gCStateGraphAction * Action() const { return m_iAction >= 0 ? m_pState->GetActionAt(m_iAction) : nullptr; }

        gCStateGraphState * m_pState;
        TSI32               m_iAction;
        bCString            m_strText;
    };
} // namespace

// --- gCStateGraphTransition --------------------------------------------

gCStateGraphTransition::~gCStateGraphTransition() = default;

// Carries the target over as a name and leaves the owner as it is. The name is then looked up in
// the graph of this transition's owner, so a transition copied into another graph leads to the
// state of the same name there. A source without a resolvable target leaves this one empty.
gCStateGraphTransition & gCStateGraphTransition::operator=(gCStateGraphTransition const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCStateGraphState * pTarget = a_Source.GetTargetState();
    m_pTarget                   = nullptr;
    m_strTargetName             = pTarget ? pTarget->GetName() : bCString();
    return *this;
}

void gCStateGraphTransition::SetTargetName(bCString const & a_strName)
{
    m_strTargetName = a_strName;
    // The pointer has to go, because GetTargetState returns it without looking at the name.
    m_pTarget       = nullptr;
}

// Resolves on first use, since the target may be a state that is read after this one. On success
// the pointer replaces the name; on failure the name stays, so a later call searches again. With
// neither an owner nor a graph there is nothing to search and the result is null.
gCStateGraphState * gCStateGraphTransition::GetTargetState() const
{
    if (m_pTarget || m_strTargetName.IsEmpty())
        return m_pTarget;
    gCStateGraph_PS * pGraph = m_pOwner ? m_pOwner->GetGraph() : nullptr;
    m_pTarget                = pGraph ? pGraph->GetStateByName(m_strTargetName) : nullptr;
    if (m_pTarget)
        m_strTargetName.Clear();
    return m_pTarget;
}

TSBool gCStateGraphTransition::Read(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
        return TSFalse;
    // Assigned only after the stream was checked, so a failed read leaves the transition as it
    // was.
    m_strTargetName = strName;
    m_pTarget       = nullptr;
    return TSTrue;
}

TSBool gCStateGraphTransition::Write(bCOStream & a_Stream) const
{
    a_Stream.Write(g_u16StateGraphRecordVersion);
    gCStateGraphState * pTarget = GetTargetState();
    // Writes the name the target has now, so a state renamed after the transition was made is
    // stored under its new name.
    a_Stream.Write(pTarget ? pTarget->GetName() : bCString());
    return !a_Stream.IsWriteFailed();
}

// Turns a resolved target back into its name, so that the next GetTargetState searches the owner's
// graph again. It is const because name and pointer are two forms of the same target.
void gCStateGraphTransition::Unresolve() const
{
    if (!m_pTarget)
        return;
    m_strTargetName = m_pTarget->GetName();
    m_pTarget       = nullptr;
}

// Drops owner and pointer without saving the target's name, unlike Unresolve; a target that was
// already resolved is forgotten.
void gCStateGraphTransition::Invalidate()
{
    m_pOwner  = nullptr;
    m_pTarget = nullptr;
}

// --- gCStateGraphState -------------------------------------------------

gCStateGraphState::gCStateGraphState() : m_pTransitions(new STransitions), m_EditorLayout(g_StateGraphEditorLayout) {}

// The time comes from GetStateTime and not from the field, because a sleeping source may have
// frames that are not yet added. SetState is not called on the listed actions, so the copy does
// not make itself their state here.
gCStateGraphState::gCStateGraphState(gCStateGraphState const & a_Source)
    : bCObjectRefBase(a_Source), m_strName(a_Source.m_strName), m_pGraph(a_Source.m_pGraph),
      m_pTransitions(new STransitions(*a_Source.m_pTransitions)), m_arrActions(a_Source.m_arrActions),
      m_pPathMark(a_Source.m_pPathMark), m_pNextState(a_Source.m_pNextState), m_EditorLayout(a_Source.m_EditorLayout),
      m_fStateTime(a_Source.GetStateTime())
{
}

gCStateGraphState & gCStateGraphState::operator=(gCStateGraphState const & a_Source)
{
    if (this == &a_Source)
        return *this;
    // Has to run while m_pGraph still names the old graph, as that is the one to be roused.
    WakeUp();
    bCObjectRefBase::operator=(a_Source);
    m_strName = a_Source.m_strName;
    m_pGraph  = a_Source.m_pGraph;
    m_pTransitions->m_arrItems.clear();
    for (gCStateGraphTransition const & Source : a_Source.m_pTransitions->m_arrItems)
        m_pTransitions->m_arrItems.push_back(gCStateGraphTransition(Source));
    m_arrActions   = a_Source.m_arrActions;
    m_pPathMark    = a_Source.m_pPathMark;
    m_pNextState   = a_Source.m_pNextState;
    m_EditorLayout = a_Source.m_EditorLayout;
    m_fStateTime   = a_Source.GetStateTime();
    m_bAsleep      = TSFalse;
    return *this;
}

// Actions can be referenced from elsewhere and outlive the state, so their back pointer is cleared
// first. The comparison spares actions that have meanwhile been given to another state.
gCStateGraphState::~gCStateGraphState()
{
    for (gCStateGraphAction * pAction : m_arrActions)
        if (pAction && pAction->GetState() == this)
            pAction->SetState(nullptr);
    m_arrActions.RemoveAll();
    delete m_pTransitions;
}

// Wakes the state before the graph pointer is cleared, since WakeUp needs it. Name and action list
// are not touched.
void gCStateGraphState::ResetMembers()
{
    WakeUp();
    m_pTransitions->m_arrItems.clear();
    m_pGraph       = nullptr;
    m_pPathMark    = nullptr;
    m_pNextState   = nullptr;
    m_EditorLayout = g_StateGraphEditorLayout;
    m_bAsleep      = TSFalse;
}

void gCStateGraphState::SetNextState(gCStateGraphState * a_pState)
{
    // A state sleeps only while it has no next state, so setting one must wake it, or the switch
    // would not be made.
    WakeUp();
    m_pNextState = a_pState;
}

void gCStateGraphState::SetGraph(gCStateGraph_PS * a_pGraph)
{
    // Comes before the assignment so that the graph the state is leaving gets roused, not the new
    // one.
    WakeUp();
    m_pGraph = a_pGraph;
}

// The graph is told only if this state is asleep and current; for any other state it is enough to
// clear the flag. The flag falls after the call, so Rouse begins while the state still counts as
// asleep.
void gCStateGraphState::WakeUp()
{
    if (m_bAsleep && m_pGraph && m_pGraph->GetCurrentState() == this)
        m_pGraph->Rouse();
    m_bAsleep = TSFalse;
}

// OnProcess adds frame time only when it runs, so for a sleeping current state the graph is first
// asked to count the frames slept. Code that reads m_fStateTime directly would miss them.
TSF32 gCStateGraphState::GetStateTime() const
{
    if (m_bAsleep && m_pGraph && m_pGraph->GetCurrentState() == this)
        m_pGraph->CountSleptFrames();
    return m_fStateTime;
}

bEResult gCStateGraphState::Create()
{
    return bCObjectRefBase::Create();
}

void gCStateGraphState::Destroy()
{
    ResetMembers();
    bCObjectRefBase::Destroy();
}

void gCStateGraphState::SetName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Name", TSFalse);
    // Transitions already resolved hold a pointer and follow the new name. Those still holding the
    // old name will keep searching for the old one.
    m_strName = a_strName;
    NotifyPropertyValueChangedExitEx("Name", TSFalse);
}

// Reads what OnWrite writes, in the same order: version, four layout values, the counted actions,
// the counted transitions. On a failure it returns TSFalse and leaves in place what was read up to
// then.
TSBool gCStateGraphState::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    TSI32 arrLayout[4] = {};
    for (TSI32 & iValue : arrLayout)
        a_Stream.Read(iValue);
    if (a_Stream.IsFailed())
    {
        g_StateGraphFault(&a_Stream, "State graph: a state's data block is cut short");
        return TSFalse;
    }
    m_EditorLayout = bCRect(arrLayout[0], arrLayout[1], arrLayout[2], arrLayout[3]);
    TSU32 u32Count = 0;
    if (!g_ReadStateGraphCount(a_Stream, u32Count, "actions"))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCObjectBase * pObject = g_ReadStateGraphObject(a_Stream, gCStateGraphAction::GetThisType());
        // The stream is checked before the object is used, because a failed read may still have
        // produced an object, which is then discarded.
        if (a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            return TSFalse;
        }
        // An object that could not be made while the stream is still good costs only that one
        // action; reading goes on with the next.
        if (!pObject)
            continue;
        auto * pAction = static_cast<gCStateGraphAction *>(pObject);
        AddAction(pAction);
        // Gives up the reference held since creation; from here on the action list keeps the
        // action alive.
        pAction->ReleaseReference();
    }
    if (!g_ReadStateGraphCount(a_Stream, u32Count, "transitions"))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        gCStateGraphTransition Transition;
        if (!Transition.Read(a_Stream))
        {
            g_StateGraphFault(&a_Stream, "State graph: a transition is cut short");
            return TSFalse;
        }
        // Reading sets only the name. Without an owner the transition would have no graph in which
        // to look it up.
        Transition.SetOwner(this);
        m_pTransitions->m_arrItems.push_back(Transition);
    }
    return TSTrue;
}

// The order of the fields is the format that OnRead expects, so a change here needs the same
// change there. Results of the single writes are not looked at, as the stream remembers a failure
// until the check at the end.
TSBool gCStateGraphState::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StateGraphRecordVersion);
    a_Stream.Write(m_EditorLayout.GetLeft());
    a_Stream.Write(m_EditorLayout.GetTop());
    a_Stream.Write(m_EditorLayout.GetRight());
    a_Stream.Write(m_EditorLayout.GetBottom());
    a_Stream.Write(static_cast<TSU32>(m_arrActions.GetCount()));
    for (gCStateGraphAction * pAction : m_arrActions)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, pAction);
    a_Stream.Write(static_cast<TSU32>(m_pTransitions->m_arrItems.size()));
    for (gCStateGraphTransition const & Transition : m_pTransitions->m_arrItems)
        Transition.Write(a_Stream);
    return !a_Stream.IsWriteFailed();
}

TSBool gCStateGraphState::OnCopyFrom(bCObjectBase const & a_Source)
{
    // The type has to be tested before the static_cast, which checks nothing itself.
    if (!a_Source.IsKindOf(&gCStateGraphState::GetThisType()))
        return TSFalse;
    return CopyActionsFrom(static_cast<gCStateGraphState const *>(&a_Source), TSFalse);
}

TSBool gCStateGraphState::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    if (!a_Source.IsKindOf(&gCStateGraphState::GetThisType()))
        return TSFalse;
    return CopyActionsFrom(static_cast<gCStateGraphState const *>(&a_Source), TSTrue);
}

// Replaces the actions by new objects of the same classes, so the two states share none. Copying
// from itself succeeds without doing anything, which also keeps the removal below from emptying
// the source; a null source fails.
TSBool gCStateGraphState::CopyActionsFrom(gCStateGraphState const * a_pSource, TSBool a_bPatchableOnly)
{
    if (!a_pSource || a_pSource == this)
        return a_pSource != nullptr;
    for (gCStateGraphAction * pAction : m_arrActions)
        if (pAction && pAction->GetState() == this)
            pAction->SetState(nullptr);
    m_arrActions.RemoveAll();
    CActionSnapshot const arrSource(a_pSource->m_arrActions);
    for (gCStateGraphAction * pSource : arrSource)
    {
        if (!pSource)
            continue;
        // Creates through the source's type object, so the copy has the same derived class. If
        // that yields nothing, the action is left out.
        bCObjectBase * pObject = pSource->GetObjectType()->CreateNewObject();
        if (!pObject)
            continue;
        pObject->CopyFrom(*pSource, a_bPatchableOnly);
        auto * pAction = static_cast<gCStateGraphAction *>(pObject);
        AddAction(pAction);
        pAction->ReleaseReference();
    }
    std::vector<gCStateGraphTransition> const arrTransitions = a_pSource->m_pTransitions->m_arrItems;
    for (gCStateGraphTransition const & Source : arrTransitions)
    {
        gCStateGraphTransition Transition;
        Transition.SetOwner(this);
        // The assignment resolves the target through the source's owner, then stores only its name
        // here, to be looked up in this state's graph.
        Transition = Source;
        m_pTransitions->m_arrItems.push_back(Transition);
    }
    return TSTrue;
}

TSI32 gCStateGraphState::GetNativePropertyCount() const
{
    // One more than the actions, for the "New:" entry at the end.
    return GetActionCount() + 1;
}

bCPropertyConverterPtr gCStateGraphState::GetNativePropertyAt(TSI32 a_iIndex)
{
    if (a_iIndex < 0 || a_iIndex > GetActionCount())
        return bCPropertyConverterPtr();
    // With three actions, indices 0 to 2 give the actions and 3 becomes -1, the "New:" entry; 4 is
    // already refused above.
    return bCPropertyConverterPtr(new CStateGraphStateEntry(this, a_iIndex < GetActionCount() ? a_iIndex : -1));
}

TSI32 gCStateGraphState::GetTransitionCount() const
{
    return static_cast<TSI32>(m_pTransitions->m_arrItems.size());
}

// The reference leads into the vector, so adding or removing a transition can invalidate it.
gCStateGraphTransition const & gCStateGraphState::GetTransitionAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetTransitionCount())
        return EmptyTransition();
    return m_pTransitions->m_arrItems[static_cast<std::size_t>(a_iIndex)];
}

// Resolves the targets it passes on the way. A null target matches the first transition that leads
// nowhere, and RemoveTransition finds its entry in the same way.
TSI32 gCStateGraphState::GetTransitionIndex(gCStateGraphState * a_pTarget) const
{
    for (std::size_t i = 0; i < m_pTransitions->m_arrItems.size(); ++i)
        if (m_pTransitions->m_arrItems[i].GetTargetState() == a_pTarget)
            return static_cast<TSI32>(i);
    return -1;
}

TSBool gCStateGraphState::AddTransition(gCStateGraphState * a_pTarget)
{
    // Refuses null, a transition to itself, a state of another graph and a second transition to
    // the same target. Two states that both have no graph count as belonging together.
    if (!a_pTarget || a_pTarget == this || a_pTarget->GetGraph() != m_pGraph || GetTransitionIndex(a_pTarget) >= 0)
        return TSFalse;
    gCStateGraphTransition Transition;
    Transition.SetOwner(this);
    Transition.SetTargetState(a_pTarget);
    m_pTransitions->m_arrItems.push_back(Transition);
    return TSTrue;
}

TSBool gCStateGraphState::RemoveTransition(gCStateGraphState * a_pTarget)
{
    TSI32 const iIndex = GetTransitionIndex(a_pTarget);
    if (iIndex < 0)
        return TSFalse;
    m_pTransitions->m_arrItems.erase(m_pTransitions->m_arrItems.begin() + iIndex);
    return TSTrue;
}

// Makes targets that are not in the list go back to names, while targets in the list keep their
// pointers. Calling GetTargetState first settles what a transition still known by name leads to.
void gCStateGraphState::UnresolveTransitionsOutside(bTRefPtrArray<gCStateGraphState *> const & a_arrStates)
{
    for (gCStateGraphTransition const & Transition : m_pTransitions->m_arrItems)
    {
        gCStateGraphState * pTarget = Transition.GetTargetState();
        if (pTarget && a_arrStates.Find(pTarget) < 0)
            Transition.Unresolve();
    }
}

gCStateGraphAction * gCStateGraphState::GetActionAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrActions.GetCount())
        return nullptr;
    return m_arrActions[a_iIndex];
}

TSI32 gCStateGraphState::GetActionIndex(gCStateGraphAction * a_pAction) const
{
    for (TSI32 i = 0; i < m_arrActions.GetCount(); ++i)
        if (m_arrActions[i] == a_pAction)
            return i;
    return -1;
}

TSBool gCStateGraphState::AddAction(gCStateGraphAction * a_pAction)
{
    if (!a_pAction)
        return TSFalse;
    // If the action belonged to another state before, this takes it over: the other state may
    // still list it, but its walks skip actions that name a different state.
    a_pAction->SetState(this);
    m_arrActions.Add(a_pAction);
    // The new action may have work to do, which a sleeping state would not give it.
    WakeUp();
    return TSTrue;
}

TSBool gCStateGraphState::RemoveAction(gCStateGraphAction * a_pAction)
{
    TSI32 const iIndex = GetActionIndex(a_pAction);
    if (iIndex < 0)
        return TSFalse;
    // Done before RemoveAt, which may drop the last reference. The cleared state also makes a walk
    // in progress pass over the action, although its snapshot still holds it.
    a_pAction->SetState(nullptr);
    m_arrActions.RemoveAt(iIndex);
    WakeUp();
    return TSTrue;
}

void gCStateGraphState::OnEnter()
{
    WakeUp();
    // Set after WakeUp, so that nothing the graph may add for slept frames remains in the time of
    // the new run.
    m_fStateTime = 0.0f;
    // The state and its actions stay alive for the walk, whatever an
    // action's script does to the graph.
    AddReference();
    CActionSnapshot const arrActions(m_arrActions);
    for (gCStateGraphAction * pAction : arrActions)
        if (pAction && pAction->GetState() == this)
            pAction->DoEnter();
    // This may be the last reference, so no member may be used after it.
    ReleaseReference();
}

// Calls the actions, finishes them when none reports that it is still running, makes the switch,
// adds the frame time and at last decides about sleep. A state without actions is finished in its
// first pass.
void gCStateGraphState::OnProcess()
{
    AddReference();
    {
        CActionSnapshot const arrActions(m_arrActions);
        TSBool                bRunning = TSFalse;
        // A state deleted from its graph by one of its actions ends its pass.
        for (gCStateGraphAction * pAction : arrActions)
        {
            if (!m_pGraph)
                break;
            // DoProcess stands outside any test of bRunning, so later actions are called even when
            // an earlier one is already known to be running.
            if (pAction && pAction->GetState() == this && pAction->DoProcess())
                bRunning = TSTrue;
        }
        if (!bRunning && m_pGraph)
        {
            // The graph is tested again for each action, because DoStateFinished of one can take
            // the state out of its graph.
            for (gCStateGraphAction * pAction : arrActions)
                if (m_pGraph && pAction && pAction->GetState() == this)
                    pAction->DoStateFinished();
            // If an action has already moved the graph elsewhere, this state is no longer current
            // and its next state must not override that choice.
            if (m_pGraph && m_pGraph->GetCurrentState() == this && m_pNextState)
                m_pGraph->SetCurrentState(m_pNextState);
        }
        // Added at the end of the pass, so the first pass after OnEnter sees a time of 0; with
        // frames of 0.02 s the next ones see 0.02 and 0.04.
        m_fStateTime += eCTimer::GetInstance().GetFrameTimeInSeconds();
        // Asleep until something wakes it when the next pass could do no
        // more than this one: no action left active, no next state.
        TSBool bAsleep = m_pNextState == nullptr;
        // Looks at the list as it is now and not at the snapshot, so an action added during this
        // pass keeps the state awake. The loop ends at the first active action.
        for (TSI32 i = 0; bAsleep && i < m_arrActions.GetCount(); ++i)
        {
            gCStateGraphAction const * pAction = m_arrActions[i];
            if (pAction && pAction->GetState() == this && pAction->IsActive())
                bAsleep = TSFalse;
        }
        m_bAsleep = bAsleep;
    }
    ReleaseReference();
}

// An action that was detached or moved to another state by an earlier DoExit is skipped.
void gCStateGraphState::OnExit()
{
    AddReference();
    CActionSnapshot const arrActions(m_arrActions);
    for (gCStateGraphAction * pAction : arrActions)
        if (pAction && pAction->GetState() == this)
            pAction->DoExit();
    ReleaseReference();
}

void gCStateGraphState::OnEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData)
{
    // Wakes the state before the actions see the event, since any of them may take up work in
    // response that needs further passes.
    WakeUp();
    AddReference();
    CActionSnapshot const arrActions(m_arrActions);
    for (gCStateGraphAction * pAction : arrActions)
        if (pAction && pAction->GetState() == this)
            pAction->DoEvent(a_enuType, a_pOther, a_pData);
    ReleaseReference();
}

void gCStateGraphState::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // Only collects, so the actions are asked whichever state they name; the calling walks above
    // test for that.
    CActionSnapshot const arrActions(m_arrActions);
    for (gCStateGraphAction * pAction : arrActions)
        if (pAction)
            pAction->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
}

// --- gSNewStateGraphActionProperty -------------------------------------

void gSNewStateGraphActionProperty::GetChoices(bTObjArray<bCString> & a_arrChoices)
{
    // Clears the caller's array, then goes through the list of registered types and takes those
    // derived from the action base, without their common prefix: gCStateGraphActionVisibility is
    // offered as "Visibility".
    a_arrChoices.RemoveAll();
    bCPropertyObjectTypeBase const * pBase = &gCStateGraphAction::GetThisType();
    for (bCPropertyObjectTypeBase const * pType = bCPropertyObjectTypeBase::GetListHead(); pType;
         pType                                  = pType->GetListNext())
    {
        if (!pType->IsDerivedFrom(pBase))
            continue;
        bCString strName = pType->GetClassName();
        strName.Remove(g_acStateGraphActionPrefix);
        a_arrChoices.Add(strName);
    }
}

// Returns TSTrue on all paths, also when the text matches no action or no object can be made. A
// caller that must know whether an action was added has to compare the action count.
TSBool gSNewStateGraphActionProperty::Assign(bCString const & a_strText) const
{
    if (!m_pState)
        return TSTrue;
    bTObjArray<bCString> arrChoices;
    GetChoices(arrChoices);
    bCString const * pChoice = nullptr;
    // Compares without regard to case, so "wait" finds "Wait". The pointer leads into arrChoices,
    // which must not change while it is in use.
    for (TSI32 i = 0; i < arrChoices.GetCount(); ++i)
        if (arrChoices[i].CompareNoCase(a_strText) == 0)
            pChoice = &arrChoices[i];
    if (!pChoice)
        return TSTrue;
    // Built from the registered spelling and not from the typed text, so the class lookup gets the
    // exact name.
    bCString const strClass = bCString(g_acStateGraphActionPrefix) + *pChoice;
    bCObjectBase * pObject  = bCPropertyObjectTypeBase::QueryNewObject(strClass.GetText());
    if (!pObject)
        return TSTrue;
    // Checked before the cast; an object of another kind is discarded and the state stays as it
    // was.
    if (!pObject->IsKindOf(&gCStateGraphAction::GetThisType()))
    {
        bCObjectBase::DiscardObject(pObject);
        return TSTrue;
    }
    auto * pAction = static_cast<gCStateGraphAction *>(pObject);
    m_pState->AddAction(pAction);
    // AddAction has put the action into the list, so the reference from its creation is no longer
    // needed.
    pAction->ReleaseReference();
    return TSTrue;
}

/*
 * Runs a graph of named states for one entity: frame passes and events go to the current state,
 * and a request for another lays a route through the transitions. The route lives in the states
 * themselves, as path marks and next-state links. SetCurrentState enters states, after leaving the
 * old one. Graphs whose current state is asleep leave the processor's walks and share one record
 * of frame times, from which their state time is made up later. Rouse must therefore run before
 * the current state is cleared or replaced, since the missed time is added to that state.
 */
#include "game/stategraph/ts_stategraph_ps.h"

#include <cstddef>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_debugprimitives.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/stategraph/ts_stategraphstream.h"

namespace
{
    constexpr TSU16 g_u16StateGraphVersion = 1;

    // One switch for every graph: while it is off, neither the graphs nor the sleep clock do
    // anything in a walk, so state times stand still for waking and sleeping graphs alike.
    TSBool g_bStateGraphClassProcessing = TSTrue;
    TSBool g_bStateGraphRenderDebug     = TSFalse;

    // A state list has no text form: it reads out as empty text, and only empty text is accepted
    // back, which leaves the list as it was.
    struct gCStateGraphStateListText
    {
        static void   ValueToText(gCStateGraphStateList const &, bCString & a_strText) { a_strText.Clear(); }
        static TSBool TextToValue(bCString const & a_strText, gCStateGraphStateList &) { return a_strText.IsEmpty(); }
    };
    struct gCStateGraphFilterArrayText
    {
        static void   ValueToText(gCStateGraphFilterArray const &, bCString & a_strText) { a_strText.Clear(); }
        static TSBool TextToValue(bCString const & a_strText, gCStateGraphFilterArray &) { return a_strText.IsEmpty(); }
    };
    struct gCStateGraphTargetsText
    {
        typedef gCEntityProxyTextConverter bCElementConverter;
        static void   ValueToText(bTObjArray<eCEntityProxy> const &, bCString & a_strText) { a_strText.Clear(); }
        static TSBool TextToValue(bCString const &, bTObjArray<eCEntityProxy> &) { return TSFalse; }
    };

    typedef bTRefPtrArray<gCStateGraphState *> gCStateGraphStateSnapshot;

    // Compared as references, by the entity's identity.
    TSI32 ProxyIndex(bTObjArray<eCEntityProxy> const & a_arrProxies, eCEntity * a_pEntity)
    {
        eCEntityProxy const Proxy(a_pEntity);
        for (TSI32 i = 0; i < a_arrProxies.GetCount(); ++i)
            if (a_arrProxies[i] == Proxy)
                return i;
        return -1;
    }

    // Holds one reference on a state for the length of a pass.
    class CStateHold
    {
    public:
        // Null is allowed and holds nothing. The hold matters where a state's own code runs: that
        // code can take the state off the list, and dropping the last reference there would
        // destroy the object in the middle of its method.
        explicit CStateHold(gCStateGraphState * a_pState) : m_pState(a_pState)
        {
            if (m_pState)
                m_pState->AddReference();
        }
        ~CStateHold()
        {
            if (m_pState)
                m_pState->ReleaseReference();
        }
        CStateHold(CStateHold const &)             = delete;
        CStateHold & operator=(CStateHold const &) = delete;

    private:
        gCStateGraphState * m_pState;
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCStateGraph_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly  = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    // The names given here are the ones the setters pass to the change notifications, and
    // OnNotifyPropertyValueChangedExitEx compares against "DefaultState", so a rename has to be
    // made in all of them.
    TS_PROPERTY_MEMBER_CONV(gCStateGraph_PS, m_arrStates, gCStateGraphStateListText, "States", "States",
                            "The state's of this graph", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCStateGraph_PS, m_strDefaultState, "DefaultState", "States", "The graph's default state name",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCStateGraph_PS, m_arrTriggerTargets, gCStateGraphTargetsText, "TriggerTargets", "States",
                            "The graph's trigger targets to use within the stagegraph actions", bEPropertyType_Default,
                            0);
    TS_PROPERTY_MEMBER(gCStateGraph_PS, m_OnEnterState, "OnEnterState", "States",
                       "Script which is called right after a state change", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCStateGraph_PS, m_OnExitState, "OnExitState", "States",
                       "Script which is called right before a state change", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER_CONV(gCStateGraph_PS, m_arrTriggerEventFilter, gCStateGraphFilterArrayText, "TriggerEventFilter",
                            "Event", "The the filter for the given event", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER_CONV(gCStateGraph_PS, m_arrTouchEventFilter, gCStateGraphFilterArrayText, "TouchEventFilter",
                            "Event", "The the filter for the given event", bEPropertyType_Default, u8Patchable);
}

// Compares the pointers in order, not the states behind them: a deep copy of a list is unequal to
// its source, and so are the same states in another order.
TSBool gCStateGraphStateList::operator==(gCStateGraphStateList const & a_Other) const
{
    if (GetCount() != a_Other.GetCount())
        return TSFalse;
    for (TSI32 i = 0; i < GetCount(); ++i)
        if (GetAt(i) != a_Other.GetAt(i))
            return TSFalse;
    return TSTrue;
}

TSBool gCStateGraphFilterArray::operator==(gCStateGraphFilterArray const & a_Other) const
{
    if (GetCount() != a_Other.GetCount())
        return TSFalse;
    for (TSI32 i = 0; i < GetCount(); ++i)
        if (GetAt(i) != a_Other.GetAt(i))
            return TSFalse;
    return TSTrue;
}

// --- the sleepers --------------------------------------------------------

namespace
{
    // The record of the frames the sleeping graphs sleep through: the frame
    // time of each walk of the processor in which the graphs were processed,
    // from the frame numbered u64First on. A sleeper counts the frames from
    // its own first on; all of them count theirs once the record is full.
    constexpr std::size_t g_uSleepRecordFrames = 1024;

    // Frame numbers run on and are not reset: entry i of m_arrFrames is frame m_u64First + i, so
    // with m_u64First 10 and three entries the frames are 10, 11 and 12 and GetEnd gives 13. Each
    // graph in m_arrSleepers keeps its place there as m_iSleeper. Its m_u64SleepFrom must not fall
    // below m_u64First, which the unsigned subtractions rely on.
    struct SSleepRecord
    {
        std::vector<TSF32>             m_arrFrames;
        TSU64                          m_u64First = 0;
        TSU64                          m_u64Walk  = 0; // the processor's walk the last frame is of
        std::vector<gCStateGraph_PS *> m_arrSleepers;

        TSU64 GetEnd() const { return m_u64First + m_arrFrames.size(); }
        // True while a walk is under way whose frame is recorded already.
        TSBool IsWalkCounted(eCProcessor const & a_Processor) const
        {
            return a_Processor.IsWalking() && !m_arrFrames.empty() && m_u64Walk == a_Processor.GetWalkSerial();
        }
        // The end of what a graph may count now: the walk under way still
        // to come to it processes it itself once it is awake.
        TSU64 GetCountableEnd(eCProcessible const * a_pProcessible) const
        {
            // With frames 10 to 12 recorded and the walk of frame 12 still to reach the graph,
            // this gives 12: the graph may count 10 and 11, and frame 12 comes to it through its
            // own OnProcess. Counting it here as well would add it twice.
            eCProcessor const & Processor = eCProcessor::GetInstance();
            TSU64 const         u64End    = GetEnd();
            return Processor.IsAhead(a_pProcessible) && IsWalkCounted(Processor) ? u64End - 1 : u64End;
        }
    };

    SSleepRecord & GetSleepRecord()
    {
        // Never destroyed: graphs may leave it while statics are torn down.
        static auto * s_pRecord = new SSleepRecord;
        return *s_pRecord;
    }
} // namespace

// Records the frame time of each walk, ahead of the graphs' bucket and with
// their mask, while the class processes.
class gCStateGraph_PS::CSleepClock : public eCProcessible
{
public:
    // One bucket before the graphs, so that the walk's frame is in the record before the walk
    // reaches the first of them.
    TSU8  GetProcessingPriority() const override { return CProcessor::ms_u8Priority - 1; }
    TSU32 GetProcessingMask() const override { return CProcessor::ms_u32Mask; }
    void  OnProcess() override
    {
        if (!g_bStateGraphClassProcessing)
            return;
        SSleepRecord & Record = GetSleepRecord();
        if (Record.m_arrSleepers.empty())
        {
            // The end has to be taken before the frames are cleared, as GetEnd adds their number;
            // the numbering thus goes on from where it was.
            Record.m_u64First = Record.GetEnd();
            Record.m_arrFrames.clear();
        }
        else if (Record.m_arrFrames.size() >= g_uSleepRecordFrames)
            CountEverySleepersFrames();
        Record.m_arrFrames.push_back(eCTimer::GetInstance().GetFrameTimeInSeconds());
        Record.m_u64Walk = eCProcessor::GetInstance().GetWalkSerial();
    }

    static void RegisterOnce()
    {
        // Never destroyed, as the processor.
        static auto * s_pClock = new CSleepClock;
        if (!s_pClock->IsRegistered())
            eCProcessor::GetInstance().Register(s_pClock);
    }
};

// Does nothing unless the graph is awake, registered and in a state that is asleep, so it can be
// called after any pass. The current state is a condition because CountSleptFrames adds the frames
// to it without a further check.
void gCStateGraph_PS::Suspend()
{
    if (m_iSleeper >= 0 || !m_Processor.IsRegistered() || !m_pCurrentState || !m_pCurrentState->IsAsleep())
        return;
    CSleepClock::RegisterOnce();
    SSleepRecord & Record = GetSleepRecord();
    m_u64SleepFrom        = Record.GetCountableEnd(&m_Processor);
    m_iSleeper            = static_cast<TSI32>(Record.m_arrSleepers.size());
    Record.m_arrSleepers.push_back(this);
    eCProcessor::GetInstance().Suspend(&m_Processor);
}

// Brings the state time up to date without waking the graph. The start moves on to the counted
// end, so a second call does not add a frame twice.
void gCStateGraph_PS::CountSleptFrames()
{
    if (m_iSleeper < 0)
        return;
    SSleepRecord const & Record = GetSleepRecord();
    TSU64 const          u64End = Record.GetCountableEnd(&m_Processor);
    // The same sums, frame by frame, that the passes would have made.
    for (TSU64 u = m_u64SleepFrom; u < u64End; ++u)
        m_pCurrentState->AddSleepingFrame(Record.m_arrFrames[static_cast<std::size_t>(u - Record.m_u64First)]);
    m_u64SleepFrom = u64End;
}

// Wakes the graph; on one that is awake it does nothing, so it can be called ahead of any change.
// The count comes first, because it needs the graph still listed as a sleeper and the current
// state still in place.
void gCStateGraph_PS::Rouse()
{
    if (m_iSleeper < 0)
        return;
    CountSleptFrames();
    std::vector<gCStateGraph_PS *> & arrSleepers      = GetSleepRecord().m_arrSleepers;
    gCStateGraph_PS *                pLast            = arrSleepers.back();
    // The last sleeper takes the freed place: of three, waking number 0 moves number 2 there and
    // shortens the list to two. m_iSleeper becomes -1 only afterwards, since the last sleeper may
    // be this graph itself and would otherwise get its old number back.
    arrSleepers[static_cast<std::size_t>(m_iSleeper)] = pLast;
    pLast->m_iSleeper                                 = m_iSleeper;
    arrSleepers.pop_back();
    m_iSleeper = -1;
    eCProcessor::GetInstance().Resume(&m_Processor);
}

// Does for all sleepers what CountSleptFrames does for one, then empties the record. It writes
// m_fStateTime directly instead of calling AddSleepingFrame, so both must go on making the same
// addition. The clock calls it before recording the current frame, so it needs no allowance for
// the walk under way, unlike GetCountableEnd.
void gCStateGraph_PS::CountEverySleepersFrames()
{
    SSleepRecord &                         Record      = GetSleepRecord();
    std::vector<gCStateGraph_PS *> const & arrSleepers = Record.m_arrSleepers;
    std::size_t const                      uFrames     = Record.m_arrFrames.size();
    std::size_t const                      uSleepers   = arrSleepers.size();
    // The sleepers by their first frame (counting sort), then frame by frame
    // the sum of each that has begun: each state's time takes the same
    // additions in the same order, many states side by side.
    auto const FirstOf = [&](gCStateGraph_PS const * a_pGraph)
    {
        TSU64 const u64From = a_pGraph->m_u64SleepFrom - Record.m_u64First;
        return static_cast<std::size_t>(u64From < uFrames ? u64From : uFrames);
    };
    // Two entries more than frames: first frames run from 0 to uFrames, and each is counted one
    // place higher. With 4 frames and sleepers starting at 0, 2 and 2, the counts become the
    // starts 0, 1, 1, 3, 3, 3, so the first sleeper goes to place 0 and the others to 1 and 2.
    std::vector<std::size_t> arrStarts(uFrames + 2, 0);
    for (gCStateGraph_PS const * pGraph : arrSleepers)
        ++arrStarts[FirstOf(pGraph) + 1];
    for (std::size_t i = 1; i < arrStarts.size(); ++i)
        arrStarts[i] += arrStarts[i - 1];
    std::vector<gCStateGraph_PS *> arrOrder(uSleepers);
    for (gCStateGraph_PS * pGraph : arrSleepers)
        arrOrder[arrStarts[FirstOf(pGraph)]++] = pGraph;
    // Sleepers next to each other with the same first frame and the same
    // time (those that fell asleep together) share one sum.
    std::vector<TSF32>       arrTimes;
    std::vector<std::size_t> arrFirsts;
    std::vector<std::size_t> arrSumOf(uSleepers);
    arrTimes.reserve(uSleepers);
    arrFirsts.reserve(uSleepers);
    for (std::size_t k = 0; k < uSleepers; ++k)
    {
        TSF32 const       fTime  = arrOrder[k]->m_pCurrentState->m_fStateTime;
        std::size_t const uFirst = FirstOf(arrOrder[k]);
        // The bits are compared, not the values, so that only times which give identical sums are
        // joined: 0.0 and -0.0 are equal as numbers but stay apart here. Equal sleepers that are
        // not neighbours merely get a sum each.
        if (arrTimes.empty() || arrFirsts.back() != uFirst || std::memcmp(&arrTimes.back(), &fTime, sizeof(fTime)) != 0)
        {
            arrTimes.push_back(fTime);
            arrFirsts.push_back(uFirst);
        }
        arrSumOf[k] = arrTimes.size() - 1;
    }
    std::size_t const uSums  = arrTimes.size();
    std::size_t       uBegun = 0;
    for (std::size_t i = 0; i < uFrames; ++i)
    {
        while (uBegun < uSums && arrFirsts[uBegun] <= i)
            ++uBegun;
        TSF32 const fFrame = Record.m_arrFrames[i];
        TSF32 *     pTimes = arrTimes.data();
        // One total added at the end could round differently: a time of 16777216 stays there when
        // 1.0 is added twice, while adding 2.0 once gives 16777218. The sums are sorted by first
        // frame, so the first uBegun are the ones under way.
        for (std::size_t k = 0; k < uBegun; ++k)
            pTimes[k] += fFrame;
    }
    TSU64 const u64End = Record.GetEnd();
    for (std::size_t k = 0; k < uSleepers; ++k)
    {
        arrOrder[k]->m_pCurrentState->m_fStateTime = arrTimes[arrSumOf[k]];
        // Every sleeper moves to the end of the record before it is emptied below; a start left
        // behind m_u64First would make the next subtraction wrap round.
        arrOrder[k]->m_u64SleepFrom                = u64End;
    }
    Record.m_u64First = u64End;
    Record.m_arrFrames.clear();
}

// --- the processor -----------------------------------------------------

gCStateGraph_PS::CProcessor::~CProcessor()
{
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCStateGraph_PS::CProcessor::OnProcess()
{
    if (g_bStateGraphClassProcessing && m_pOwner)
        m_pOwner->OnProcess();
}

// --- construction ------------------------------------------------------

gCStateGraph_PS::gCStateGraph_PS() = default;

gCStateGraph_PS::gCStateGraph_PS(gCStateGraph_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

gCStateGraph_PS & gCStateGraph_PS::operator=(gCStateGraph_PS const & a_Source)
{
    // Deep, as the copy constructor: states shared with another graph would
    // keep that graph as theirs and could never be entered here.
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

gCStateGraph_PS::~gCStateGraph_PS()
{
    // Woken first, while the current state and the registration are still there; ReleaseStates
    // comes last and finds the graph awake already.
    Rouse();
    if (m_Processor.IsRegistered())
        eCProcessor::GetInstance().Unregister(&m_Processor);
    m_Processor.SetOwner(nullptr);
    ReleaseStates();
}

TSU16 gCStateGraph_PS::GetVersion() const
{
    return g_u16StateGraphVersion;
}

bEResult gCStateGraph_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

// The current state is dropped without its exit or the exit script. Rouse has to come first
// because it still adds time to that state.
void gCStateGraph_PS::Invalidate()
{
    Rouse();
    m_arrTouchers.RemoveAll();
    m_arrTriggerers.RemoveAll();
    m_pCurrentState = nullptr;
}

void gCStateGraph_PS::Destroy()
{
    ReleaseStates();
    Invalidate();
    eCEntityPropertySet::Destroy();
}

bEResult gCStateGraph_PS::PostInitializeProperties()
{
    eCEntityPropertySet::PostInitializeProperties();
    return bEResult_Ok;
}

TSBool gCStateGraph_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

void gCStateGraph_PS::ReleaseStates()
{
    Rouse();
    gCStateGraphStateSnapshot arrOld;
    // The swap empties the graph's list at one stroke, while arrOld keeps the states alive until
    // they are unlinked. States that someone else still holds are left without a graph, so
    // SetCurrentState refuses them; those that belong to another graph by now are not touched.
    arrOld.Swap(m_arrStates);
    m_pCurrentState = nullptr;
    for (gCStateGraphState * pState : arrOld)
        if (pState && pState->GetGraph() == this)
        {
            pState->SetPathMark(nullptr);
            pState->SetNextState(nullptr);
            pState->SetGraph(nullptr);
        }
}

// --- streams -------------------------------------------------------------

TSBool gCStateGraph_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
    {
        g_StateGraphFault(&a_Stream, "gCStateGraph_PS: the data block is cut short");
        return TSFalse;
    }
    TSU32 u32Count = 0;
    if (!g_ReadStateGraphCount(a_Stream, u32Count, "states"))
        return TSFalse;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCObjectBase * pObject = g_ReadStateGraphObject(a_Stream, gCStateGraphState::GetThisType());
        if (a_Stream.IsFailed())
        {
            bCObjectBase::DiscardObject(pObject);
            return TSFalse;
        }
        // OnWrite counts and writes empty places in the list too, so the count is of entries, not
        // of states.
        if (!pObject)
            continue;
        auto * pState = static_cast<gCStateGraphState *>(pObject);
        pState->SetGraph(this);
        m_arrStates.Add(pState);
        // The list has taken its own reference, so the one from reading is given up; otherwise the
        // state would outlive its graph.
        pState->ReleaseReference();
    }
    return TSTrue;
}

TSBool gCStateGraph_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16StateGraphVersion);
    a_Stream.Write(static_cast<TSU32>(m_arrStates.GetCount()));
    for (gCStateGraphState * pState : m_arrStates)
        bCPropertyObjectTypeBase::WriteObject(a_Stream, pState);
    return !a_Stream.IsWriteFailed();
}

eCEntityPropertySet::eEPSSaveGameRelevance gCStateGraph_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

// Follows the next-state links to the state the route ends in. For A to B to C and back to B, the
// walk from A stops at C, whose successor was seen already. A state without a next one is its own
// end.
gCStateGraphState * gCStateGraph_PS::GetChainEnd(gCStateGraphState * a_pState, TSI32 a_iStateCount)
{
    if (!a_pState)
        return nullptr;
    // Follow-state actions and SetNextState can close the chain into a
    // cycle: stop at the first state seen twice.
    // A set of the states seen keeps the walk linear in the chain.
    std::unordered_set<gCStateGraphState *> setSeen{a_pState};
    gCStateGraphState *                     pEnd = a_pState;
    while (pEnd->GetNextState() && static_cast<TSI32>(setSeen.size()) <= a_iStateCount)
    {
        gCStateGraphState * pNext = pEnd->GetNextState();
        if (!setSeen.insert(pNext).second)
            return pEnd;
        pEnd = pNext;
    }
    return pEnd;
}

bEResult gCStateGraph_PS::WriteSaveGame(bCOStream & a_Stream)
{
    // The end of the route is saved, not the state on the way: a graph going from A by B to C is
    // restored in C. Without a current state the name is empty.
    gCStateGraphState * pTarget = GetChainEnd(m_pCurrentState, GetStateCount());
    a_Stream.Write(pTarget ? pTarget->GetName() : bCString());
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCStateGraph_PS::ReadSaveGame(bCIStream & a_Stream)
{
    bCString strName;
    a_Stream.Read(strName);
    if (a_Stream.IsFailed())
    {
        g_StateGraphFault(&a_Stream, "gCStateGraph_PS: the save-game record is cut short");
        return bEResult_False;
    }
    if (!strName.IsEmpty() && !GetStateByName(strName))
    {
        g_StateGraphFault(nullptr, bCString::GetFormattedString("gCStateGraph_PS: the saved state \"%s\" is not a "
                                                                "state of the graph; the graph keeps its state",
                                                                strName.GetText())
                                       .GetText());
        return bEResult_False;
    }
    ClearPath();
    // Left without the exit script or the state's exit: the saved state is
    // entered anew.
    Rouse();
    m_pCurrentState = nullptr;
    // The change notification finds no current state and so enters the saved one directly, enter
    // script included. The saved name thereby also becomes the default state. An empty name leaves
    // the graph without a state, and the next OnProcess looks for the default one.
    if (!strName.IsEmpty())
        SetDefaultState(strName);
    return bEResult_Ok;
}

void gCStateGraph_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                      bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    gCStateGraphStateSnapshot const arrStates(m_arrStates);
    for (gCStateGraphState * pState : arrStates)
        if (pState)
            pState->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
}

// --- copies --------------------------------------------------------------

TSBool gCStateGraph_PS::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (&a_Source != this && a_Source.IsKindOf(&gCStateGraph_PS::GetThisType()))
        CopyStatesFrom(static_cast<gCStateGraph_PS const *>(&a_Source), TSFalse);
    return eCEntityPropertySet::OnCopyFrom(a_Source);
}

TSBool gCStateGraph_PS::OnCopyPatchableOnly(bCObjectBase const & a_Source)
{
    if (&a_Source != this && a_Source.IsKindOf(&gCStateGraph_PS::GetThisType()))
        CopyStatesFrom(static_cast<gCStateGraph_PS const *>(&a_Source), TSTrue);
    return eCEntityPropertySet::OnCopyPatchableOnly(a_Source);
}

// Makes a new state object for each entry, even when only patchable values are asked for. Pointers
// to the former states thus no longer lead into this graph, and it has no current state when this
// returns.
TSBool gCStateGraph_PS::CopyStatesFrom(gCStateGraph_PS const * a_pSource, TSBool a_bPatchableOnly)
{
    if (!a_pSource || a_pSource == this)
        return TSTrue;
    gCStateGraphStateSnapshot const arrSource(a_pSource->m_arrStates);
    ReleaseStates();
    for (gCStateGraphState * pSource : arrSource)
    {
        if (!pSource)
            continue;
        auto * pState = static_cast<gCStateGraphState *>(gCStateGraphState::GetThisType().CreateNewObject());
        if (!pState)
            continue;
        pState->SetGraph(this);
        pState->CopyFrom(*pSource, a_bPatchableOnly);
        m_arrStates.Add(pState);
        pState->ReleaseReference();
    }
    return TSTrue;
}

// --- accessors -----------------------------------------------------------

void gCStateGraph_PS::SetStates(gCStateGraphStateList const & a_arrStates)
{
    NotifyPropertyValueChangedEnterEx("States", TSFalse);
    // Both lists are copied first: a_arrStates may be the graph's own list, and arrOld keeps the
    // states that leave alive until they are unlinked below.
    gCStateGraphStateSnapshot arrOld(m_arrStates);
    gCStateGraphStateSnapshot arrNew(a_arrStates);
    // States that leave the graph take no resolved pointer, path or current
    // state with them: transitions to them resolve by name again.
    TSBool bCurrentStays = TSFalse;
    for (gCStateGraphState * pState : arrNew)
        if (pState == m_pCurrentState)
            bCurrentStays = TSTrue;
    for (gCStateGraphState * pState : arrNew)
        if (pState)
            pState->UnresolveTransitionsOutside(arrNew);
    static_cast<bTRefPtrArray<gCStateGraphState *> &>(m_arrStates) = arrNew;
    if (!bCurrentStays)
    {
        // No exit is run for a current state that leaves. arrOld still holds it, so its slept time
        // can be added even though the list has been replaced.
        Rouse();
        m_pCurrentState = nullptr;
    }
    ClearPath();
    for (gCStateGraphState * pState : arrOld)
    {
        TSBool bStays = TSFalse;
        for (gCStateGraphState * pNew : arrNew)
            bStays = bStays || pNew == pState;
        if (pState && !bStays && pState->GetGraph() == this)
        {
            pState->SetPathMark(nullptr);
            pState->SetNextState(nullptr);
            pState->SetGraph(nullptr);
        }
    }
    NotifyPropertyValueChangedExitEx("States", TSFalse);
}

void gCStateGraph_PS::SetDefaultState(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("DefaultState", TSFalse);
    m_strDefaultState = a_strName;
    NotifyPropertyValueChangedExitEx("DefaultState", TSFalse);
}

void gCStateGraph_PS::SetTriggerTargets(bTObjArray<eCEntityProxy> const & a_arrTargets)
{
    NotifyPropertyValueChangedEnterEx("TriggerTargets", TSFalse);
    m_arrTriggerTargets = a_arrTargets;
    NotifyPropertyValueChangedExitEx("TriggerTargets", TSFalse);
}

void gCStateGraph_PS::SetOnEnterState(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("OnEnterState", TSFalse);
    m_OnEnterState = a_Script;
    NotifyPropertyValueChangedExitEx("OnEnterState", TSFalse);
}

void gCStateGraph_PS::SetOnExitState(eCScriptProxyScript const & a_Script)
{
    NotifyPropertyValueChangedEnterEx("OnExitState", TSFalse);
    m_OnExitState = a_Script;
    NotifyPropertyValueChangedExitEx("OnExitState", TSFalse);
}

void gCStateGraph_PS::SetTriggerEventFilter(gCStateGraphFilterArray const & a_arrFilters)
{
    NotifyPropertyValueChangedEnterEx("TriggerEventFilter", TSFalse);
    m_arrTriggerEventFilter = a_arrFilters;
    NotifyPropertyValueChangedExitEx("TriggerEventFilter", TSFalse);
}

void gCStateGraph_PS::SetTouchEventFilter(gCStateGraphFilterArray const & a_arrFilters)
{
    NotifyPropertyValueChangedEnterEx("TouchEventFilter", TSFalse);
    m_arrTouchEventFilter = a_arrFilters;
    NotifyPropertyValueChangedExitEx("TouchEventFilter", TSFalse);
}

TSBool gCStateGraph_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // A new default state is also a request to go there: along the transitions when there is a
    // route, otherwise by a direct change. Values from a stream and names of no state move
    // nothing. The setter stores the name before it notifies, so m_strDefaultState is already the
    // new one.
    if (!a_bFromStream && a_pcName && bCString(a_pcName) == bCString("DefaultState"))
        if (gCStateGraphState * pState = GetStateByName(m_strDefaultState))
            if (!GoToState(pState))
                SetCurrentState(pState);
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// --- states --------------------------------------------------------------

TSBool gCStateGraph_PS::IsInState(bCString const & a_strName) const
{
    return m_pCurrentState && m_pCurrentState->GetName() == a_strName;
}

bCString gCStateGraph_PS::GetCurrentStateName() const
{
    return m_pCurrentState ? m_pCurrentState->GetName() : bCString();
}

gCStateGraphState * gCStateGraph_PS::GetStateAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrStates.GetCount())
        return nullptr;
    return m_arrStates[a_iIndex];
}

TSI32 gCStateGraph_PS::GetStateIndex(bCString const & a_strName) const
{
    // Null entries are passed over, and of several states with one name the first counts.
    for (TSI32 i = 0; i < m_arrStates.GetCount(); ++i)
        if (m_arrStates[i] && m_arrStates[i]->GetName() == a_strName)
            return i;
    return -1;
}

gCStateGraphState * gCStateGraph_PS::GetStateByName(bCString const & a_strName) const
{
    return GetStateAt(GetStateIndex(a_strName));
}

// Null when the name is taken, since GoToState and the save games find a state by its name. The
// pointer returned is borrowed: the creating reference is released, and the list's own keeps the
// state alive.
gCStateGraphState * gCStateGraph_PS::InsertNewState(bCString const & a_strName)
{
    if (GetStateIndex(a_strName) >= 0)
        return nullptr;
    auto * pState = static_cast<gCStateGraphState *>(gCStateGraphState::GetThisType().CreateNewObject());
    if (!pState)
        return nullptr;
    pState->SetGraph(this);
    pState->SetName(a_strName);
    m_arrStates.Add(pState);
    pState->ReleaseReference();
    return pState;
}

TSBool gCStateGraph_PS::DeleteState(bCString const & a_strName)
{
    TSI32 const iIndex = GetStateIndex(a_strName);
    if (iIndex < 0)
        return TSFalse;
    gCStateGraphState * pState = m_arrStates[iIndex];
    CStateHold const    Hold(pState);
    ClearPath();
    if (pState == m_pCurrentState)
    {
        Rouse();
        CallOnExitScript();
        pState->OnExit();
        // The exit script or OnExit may have led to another Suspend, and a sleeper without a
        // current state would break CountSleptFrames.
        Rouse();
        m_pCurrentState = nullptr;
    }
    gCStateGraphStateSnapshot const arrStates(m_arrStates);
    for (gCStateGraphState * pOther : arrStates)
        if (pOther)
            pOther->RemoveTransition(pState);
    // The exit may have changed the list.
    TSI32 const iNow = m_arrStates.Find(pState);
    if (iNow >= 0)
        m_arrStates.RemoveAt(iNow);
    if (pState->GetGraph() == this)
        pState->SetGraph(nullptr);
    return TSTrue;
}

// The order is exit script, the old state's OnExit, the switch, the new state's OnEnter, enter
// script. The exit code thus still finds the old state current, and OnEnter the new one. Null
// leaves the graph without a state; the state already current is not entered again.
void gCStateGraph_PS::SetCurrentState(gCStateGraphState * a_pState)
{
    if (a_pState && a_pState->GetGraph() != this)
        return;
    if (a_pState == m_pCurrentState)
        return;
    CStateHold const Hold(a_pState);
    Rouse();
    if (gCStateGraphState * pOld = m_pCurrentState)
    {
        CStateHold const HoldOld(pOld);
        CallOnExitScript();
        pOld->OnExit();
    }
    // An exit that removed the state from the graph leaves it out.
    if (a_pState && a_pState->GetGraph() != this)
        a_pState = nullptr;
    // Needed a second time, for the exit code may have put the graph back to sleep, and the slept
    // frames belong to the old state.
    Rouse();
    m_pCurrentState = a_pState;
    if (a_pState)
    {
        a_pState->OnEnter();
        CallOnEnterScript();
    }
}

// Only a graph without a current state changes at once. Otherwise the route is laid in the
// next-state links and the current state stays: true then means that there is a route, not that
// the state has been reached.
TSBool gCStateGraph_PS::GoToState(gCStateGraphState * a_pState)
{
    if (!m_pCurrentState)
    {
        ClearPath();
        SetCurrentState(a_pState);
        return TSTrue;
    }
    return FindPath(m_pCurrentState, a_pState, TSTrue);
}

TSBool gCStateGraph_PS::GoToState(bCString const & a_strName)
{
    gCStateGraphState * pState = GetStateByName(a_strName);
    return pState ? GoToState(pState) : TSFalse;
}

TSBool gCStateGraph_PS::CanGoToState(bCString const & a_strName)
{
    gCStateGraphState * pState = GetStateByName(a_strName);
    if (!pState)
        return TSFalse;
    if (!m_pCurrentState)
        return TSTrue;
    // Searching with TSFalse rewrites the path marks but leaves the next-state links, so asking
    // does not disturb a route under way.
    return FindPath(m_pCurrentState, pState, TSFalse);
}

TSBool gCStateGraph_PS::ClearPath()
{
    for (gCStateGraphState * pState : m_arrStates)
        if (pState)
        {
            pState->SetPathMark(nullptr);
            pState->SetNextState(nullptr);
        }
    return TSTrue;
}

// A breadth-first search, so the route found has the fewest transitions. A path mark is both the
// predecessor on the route and the sign that a state has been reached; the start is marked with
// itself for that reason. With transitions A to B, A to C, B to D and C to D, D is first reached
// from B, and the route from A is B, then D.
TSBool gCStateGraph_PS::FindPath(gCStateGraphState * a_pFrom, gCStateGraphState * a_pTo, TSBool a_bApply)
{
    if (a_pFrom == a_pTo)
        return TSTrue;
    if (!a_pFrom || !a_pTo)
        return TSFalse;
    for (gCStateGraphState * pState : m_arrStates)
        if (pState)
            pState->SetPathMark(nullptr);
    std::vector<gCStateGraphState *> arrQueue;
    arrQueue.reserve(static_cast<std::size_t>(m_arrStates.GetCount()) + 1);
    arrQueue.push_back(a_pFrom);
    a_pFrom->SetPathMark(a_pFrom);
    for (std::size_t i = 0; i < arrQueue.size(); ++i)
    {
        gCStateGraphState * pState = arrQueue[i];
        if (pState == a_pTo)
            break;
        TSI32 const iCount = pState->GetTransitionCount();
        for (TSI32 t = 0; t < iCount; ++t)
        {
            gCStateGraphState * pTarget = pState->GetTransitionAt(t).GetTargetState();
            if (!pTarget || pTarget->GetPathMark())
                continue;
            pTarget->SetPathMark(pState);
            arrQueue.push_back(pTarget);
        }
    }
    if (!a_pTo->GetPathMark())
        return TSFalse;
    if (a_bApply)
    {
        for (gCStateGraphState * pState : m_arrStates)
            if (pState)
                pState->SetNextState(nullptr);
        // Takes away the start's mark to itself; the loop then goes backwards from the target. For
        // the route above, D becomes the next state of B, then B the next of A.
        a_pFrom->SetPathMark(nullptr);
        for (gCStateGraphState * pState = a_pTo; pState && pState != a_pFrom;)
        {
            gCStateGraphState * pMark = pState->GetPathMark();
            if (!pMark)
                break;
            pMark->SetNextState(pState);
            pState = pMark;
        }
    }
    return TSTrue;
}

TSBool gCStateGraph_PS::CallOnEnterScript()
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    // Without a valid script or a running game nothing is called, but the state change itself goes
    // on, as the callers do not look at the answer.
    if (!m_OnEnterState.IsScriptValid() || !pRuntime || !pRuntime->IsGameRunning())
        return TSFalse;
    m_OnEnterState.CallScript(GetEntity(), nullptr, 0);
    return TSTrue;
}

TSBool gCStateGraph_PS::CallOnExitScript()
{
    eCRuntimeState * pRuntime = eCRuntimeState::GetInstance();
    if (!m_OnExitState.IsScriptValid() || !pRuntime || !pRuntime->IsGameRunning())
        return TSFalse;
    m_OnExitState.CallScript(GetEntity(), nullptr, 0);
    return TSTrue;
}

// --- processing ----------------------------------------------------------

TSBool gCStateGraph_PS::GetRenderDebug()
{
    return g_bStateGraphRenderDebug;
}

void gCStateGraph_PS::SetRenderDebug(TSBool a_bRenderDebug)
{
    g_bStateGraphRenderDebug = a_bRenderDebug;
}

TSBool gCStateGraph_PS::GetClassProcessing()
{
    return g_bStateGraphClassProcessing;
}

void gCStateGraph_PS::SetClassProcessing(TSBool a_bEnable)
{
    g_bStateGraphClassProcessing = a_bEnable;
}

TSBool gCStateGraph_PS::IsClassProcessingEnabled() const
{
    return g_bStateGraphClassProcessing;
}

void gCStateGraph_PS::EnableClassProcessing(TSBool a_bEnable)
{
    g_bStateGraphClassProcessing = a_bEnable;
}

void gCStateGraph_PS::EnterProcessingRange()
{
    // Woken first so that the frames slept so far are counted before the registration is renewed;
    // the Suspend below puts a graph with a sleeping state straight back to sleep.
    Rouse();
    eCProcessor & Processor = eCProcessor::GetInstance();
    if (m_Processor.IsRegistered())
        Processor.Unregister(&m_Processor);
    m_Processor.SetOwner(this);
    Processor.Register(&m_Processor);
    Suspend();
    eCEntityPropertySet::EnterProcessingRange();
}

void gCStateGraph_PS::ExitProcessingRange()
{
    // Counts the frames up to now; those that pass outside the range are not added to the state
    // time.
    Rouse();
    if (m_Processor.IsRegistered())
    {
        eCProcessor::GetInstance().Unregister(&m_Processor);
        m_Processor.SetOwner(nullptr);
    }
    eCEntityPropertySet::ExitProcessingRange();
}

eCPrimitiveStateGraphLine & gCStateGraph_PS::GetStateGraphLine()
{
    // Shared by every component and never destroyed: a component may draw
    // while statics of other libraries are torn down.
    static auto * s_pLine = new eCPrimitiveStateGraphLine(0xFF00FF00);
    return *s_pLine;
}

eCPrimitiveStateGraphArrow & gCStateGraph_PS::GetStateGraphArrow()
{
    static auto * s_pArrow = new eCPrimitiveStateGraphArrow(0xFF00FF00);
    return *s_pArrow;
}

bCString gCStateGraph_PS::GetDebugLabel() const
{
    bCString strText;
    strText.Format("State: %s", m_pCurrentState ? m_pCurrentState->GetName().GetText() : "-");
    gCStateGraphState * pNext = m_pCurrentState ? m_pCurrentState->GetNextState() : nullptr;
    if (!pNext)
        return strText;
    // For a route from A by B to C the label names A as the state, B as next and C as target, each
    // on its own line; without a next state only the first line is shown.
    if (!pNext->GetName().IsEmpty())
        strText += bCString::GetFormattedString("\nNext: %s", pNext->GetName().GetText());
    gCStateGraphState * pTarget = GetChainEnd(pNext, GetStateCount());
    strText += bCString::GetFormattedString("\nTarget: %s", pTarget ? pTarget->GetName().GetText() : "");
    return strText;
}

void gCStateGraph_PS::RenderDebugPrimitive(eCIteratorPrimitive & a_Primitive, bCMatrix const & a_matWorld,
                                           eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha)
{
    a_Primitive.Render(&a_matWorld, a_enuZFunc, a_bZWrite, a_u8Alpha);
}

void gCStateGraph_PS::OnRenderDebug()
{
    if (!GetRenderDebug())
        return;
    eCGeometryEntity * pEntity = GetGeometryEntity();
    if (!pEntity)
        return;
    eCGfxShared::eECmpFunc const enuLessEqual = eCGfxShared::eECmpFunc_LessEqual;

    eCPrimitiveStateGraphLine & Line = GetStateGraphLine();
    Line.SetupTriggerTargets(pEntity, m_arrTriggerTargets);
    RenderDebugPrimitive(Line, bCMatrix::GetIdentity(), enuLessEqual, true, 255);

    bCVector const               vecOwn   = pEntity->GetWorldNodeBoundary().GetCenter();
    eCPrimitiveStateGraphArrow & Arrow    = GetStateGraphArrow();
    TSI32 const                  iTargets = m_arrTriggerTargets.GetCount();
    // The count is read anew each time round in case the list shrinks while drawing; targets added
    // meanwhile wait for the next call.
    for (TSI32 i = 0; i < iTargets && i < m_arrTriggerTargets.GetCount(); ++i)
    {
        eCGeometryEntity * pTarget = m_arrTriggerTargets[i].GetGeometryEntity();
        if (!pTarget)
            continue;
        bCVector const vecTarget    = pTarget->GetWorldNodeBoundary().GetCenter();
        bCVector       vecDirection = vecTarget - vecOwn;
        vecDirection.NormalizeSafe();
        bCMatrix matArrow;
        matArrow.SetToTranslation(vecTarget);
        matArrow.LookAt(vecDirection, bCVector(0.0f, 1.0f, 0.0f));
        RenderDebugPrimitive(Arrow, matArrow, enuLessEqual, true, 255);
    }

    bCBox const &  Box      = pEntity->GetLocalNodeBoundary();
    TSF32 const    fWidth   = Box.GetWidth();
    TSF32 const    fDepth   = Box.GetDepth();
    TSF32 const    fLargest = fWidth > fDepth ? fWidth : fDepth;
    // Half the larger side plus 50: a box 100 wide and 60 deep gives -100 along z, with 30 along
    // y.
    bCVector const vecOffset(0.0f, 30.0f, -fLargest / 2.0f - 50.0f);
    gCGUIEntityRenderer::GetInstance()->AddScreenMessage(pEntity, Box.GetCenter(), vecOffset,
                                                         GetDebugLabel().GetUnicodeText(), TSFalse, 0xFFFFFF00, 1.0f);
}

void gCStateGraph_PS::OnCacheIn()
{
    eCEntityPropertySet::OnCacheIn();
}

void gCStateGraph_PS::OnCacheOut()
{
    eCEntityPropertySet::OnCacheOut();
}

void gCStateGraph_PS::OnProcess()
{
    // Called on a suspended graph (not by the walks): the frames slept
    // through first, then this one.
    Rouse();
    if (!m_pCurrentState)
    {
        // This pass only enters the default state; the state's own processing begins with a later
        // one. A default name that fits no state is looked up again each pass, as a graph without
        // a current state cannot fall asleep.
        SetCurrentState(GetStateByName(m_strDefaultState));
        return;
    }
    // A sleeping state's pass would only count its time: no hold, no walk.
    if (m_pCurrentState->IsAsleep())
    {
        m_pCurrentState->AddSleepingFrame(eCTimer::GetInstance().GetFrameTimeInSeconds());
        Suspend();
        return;
    }
    {
        // The state may be taken off the graph during its own processing. The hold ends before the
        // Suspend below, which looks at whatever state is current by then.
        CStateHold const Hold(m_pCurrentState);
        m_pCurrentState->OnProcess();
    }
    Suspend();
}

// --- events --------------------------------------------------------------

void gCStateGraph_PS::SendEvent(gEStateGraphEventType a_enuType, eCEntity * a_pOther, void * a_pData)
{
    // Each event goes to the state that is current when it is sent.
    if (gCStateGraphState * pState = m_pCurrentState)
    {
        CStateHold const Hold(pState);
        pState->OnEvent(a_enuType, a_pOther, a_pData);
    }
}

// Every filter has to agree, and the first that refuses ends the asking. An empty list lets
// everything pass, and null entries have no say. The list is copied because a filter may change
// it.
TSBool gCStateGraph_PS::AskFilters(gCStateGraphFilterArray const & a_arrFilters, gEStateGraphEventType a_enuType,
                                   eCEntity * a_pOther, void * a_pData)
{
    if (a_arrFilters.GetCount() == 0)
        return TSTrue;
    bTRefPtrArray<gCStateGraphEventFilter *> const arrFilters(a_arrFilters);
    eCEntity *                                     pSelf = GetEntity();
    for (gCStateGraphEventFilter * pFilter : arrFilters)
        if (pFilter && !pFilter->FilterEvent(a_enuType, pSelf, a_pOther, a_pData))
            return TSFalse;
    return TSTrue;
}

// If X, X and Y trigger in turn, FirstTrigger is sent once and Trigger three times, and
// m_arrTriggerers holds two entries. An event that a filter refuses, or that comes without a
// current state, leaves no entry. A null entity sends only Trigger.
void gCStateGraph_PS::OnTrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    if (!m_pCurrentState || !AskFilters(m_arrTriggerEventFilter, gEStateGraphEventType_Trigger, a_pEntity, a_pOther))
        return;
    if (a_pEntity)
    {
        // FirstTrigger goes out before the entity is listed and may change the state, so the
        // Trigger below can reach another one.
        if (m_arrTriggerers.GetCount() == 0)
            SendEvent(gEStateGraphEventType_FirstTrigger, a_pEntity, a_pOther);
        if (ProxyIndex(m_arrTriggerers, a_pEntity) < 0)
            m_arrTriggerers.Add(eCEntityProxy(a_pEntity));
    }
    SendEvent(gEStateGraphEventType_Trigger, a_pEntity, a_pOther);
}

// With X and Y listed, the untrigger of X leaves Y, and that of Y empties the list and adds
// LastUntrigger. An entity that is not listed sends only Untrigger, so LastUntrigger needs an
// earlier trigger that was let through.
void gCStateGraph_PS::OnUntrigger(eCEntity * a_pEntity, eCEntity * a_pOther)
{
    if (!m_pCurrentState || !AskFilters(m_arrTriggerEventFilter, gEStateGraphEventType_Untrigger, a_pEntity, a_pOther))
        return;
    SendEvent(gEStateGraphEventType_Untrigger, a_pEntity, a_pOther);
    if (!a_pEntity)
        return;
    TSI32 const iIndex = ProxyIndex(m_arrTriggerers, a_pEntity);
    if (iIndex < 0)
        return;
    m_arrTriggerers.RemoveAt(iIndex);
    if (m_arrTriggerers.GetCount() == 0)
        SendEvent(gEStateGraphEventType_LastUntrigger, a_pEntity, a_pOther);
}

// Works as OnTrigger with a list of its own, but a null entity is dropped altogether. The data
// passed on is the address of the caller's contact iterator, which a state must not keep beyond
// the call.
void gCStateGraph_PS::OnTouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts)
{
    if (!a_pEntity || !m_pCurrentState ||
        !AskFilters(m_arrTouchEventFilter, gEStateGraphEventType_Touch, a_pEntity, &a_Contacts))
        return;
    if (m_arrTouchers.GetCount() == 0)
        SendEvent(gEStateGraphEventType_FirstTouch, a_pEntity, &a_Contacts);
    if (ProxyIndex(m_arrTouchers, a_pEntity) < 0)
        m_arrTouchers.Add(eCEntityProxy(a_pEntity));
    SendEvent(gEStateGraphEventType_Touch, a_pEntity, &a_Contacts);
}

void gCStateGraph_PS::OnUntouch(eCEntity * a_pEntity, eCContactIterator & a_Contacts)
{
    if (!a_pEntity || !m_pCurrentState ||
        !AskFilters(m_arrTouchEventFilter, gEStateGraphEventType_Untouch, a_pEntity, &a_Contacts))
        return;
    SendEvent(gEStateGraphEventType_Untouch, a_pEntity, &a_Contacts);
    TSI32 const iIndex = ProxyIndex(m_arrTouchers, a_pEntity);
    if (iIndex < 0)
        return;
    // Removed only after Untouch has been sent, so that event still finds the entity listed, while
    // LastUntouch finds the list empty.
    m_arrTouchers.RemoveAt(iIndex);
    if (m_arrTouchers.GetCount() == 0)
        SendEvent(gEStateGraphEventType_LastUntouch, a_pEntity, &a_Contacts);
}

// Asks no filter and keeps no list. The state hears of a_pOther, or of a_pEntity when there is no
// other. The data points to two numbers on the stack, the damage and then the kind, which are gone
// when the call returns.
void gCStateGraph_PS::OnDamage(eCEntity * a_pEntity, eCEntity * a_pOther, TSI32 a_iDamage, TSI32 a_iKind,
                               eCContactIterator &)
{
    if (!m_pCurrentState)
        return;
    TSI32 arrData[2] = {a_iDamage, a_iKind};
    SendEvent(gEStateGraphEventType_Damage, a_pOther ? a_pOther : a_pEntity, arrData);
}

/*
 * Turns filter graphs into flat job lists, runs them, and keeps the base filter's records,
 * registration and stored layout. UpdateOutput and the schedule's Execute both walk through
 * AddJobs, which follows the input links, raises one use per link and lists sources before their
 * readers; ExecuteJobs then draws and lowers those uses again. The schedule records such a walk
 * and replays it while a process-wide change count stands still. The walk in progress and its
 * marks are file-level state, which WalkAndRun saves and puts back around its own walk.
 */
#include "engine/components/imagefilter/ts_imagefilterbase.h"

#include <atomic>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"

namespace
{
    // Its two bytes are part of the stored form: OnRead takes a TSU16 ahead of the rectangle.
    TSU16 const g_u16ImageFilterLayoutVersion = 1;

    // Filters are made on loading threads too: the count is atomic.
    std::atomic<TSU32> g_u32ScheduleCount{0};

    // While a schedule records its walk: the uses the walk counts.
    bTValArray<eCImageFilterBase::eSImageFilterJob> * g_pRecordedUses = nullptr;

    // A schedule's walk marks every filter it lists, so that a filter asked
    // again is found without a search of the list. The marks are trusted
    // while the list holds only what this walk's own scheduling put in it
    // (its entry count); otherwise, and for a filter listed with another
    // index, the list is searched as for any other list.
    struct SMarkedWalk
    {
        eCImageFilterBase::eCJobArray const * m_pJobs    = nullptr;
        TSU64                                 m_u64Walk  = 0;
        // Entries this walk itself has put in the list. A different GetCount means something else
        // added or removed one, and the marks no longer prove that a filter is absent.
        TSI32                                 m_iEntries = 0;
    };
    SMarkedWalk g_MarkedWalk;
    // The number last given out. A new number makes earlier marks stale without resetting any
    // filter: one marked in walk 7 is simply not listed in walk 8. The first walk is 1, because a
    // new filter carries 0.
    TSU64       g_u64Walks = 0;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageFilterBase, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(eCImageFilterBase, m_strName, "Name", "General", "The name of this filter",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(eCImageFilterBase, m_bPublic, "Public", "General",
                       "Only public filters can be accessed from other image effects", bEPropertyType_Default, 0);
}

// --- the records ------------------------------------------------------------------------------

eCImageFilterBase::eSInput::eSInput(eSInput const & a_Source)
    : m_strName(a_Source.m_strName), m_iOutputIndex(a_Source.m_iOutputIndex)
{
    // The member is still null here, so nothing is released and the copy only adds a reference of
    // its own.
    SetSource(a_Source.m_pSource);
}

eCImageFilterBase::eSInput & eCImageFilterBase::eSInput::operator=(eSInput const & a_Source)
{
    SetSource(a_Source.m_pSource);
    m_strName      = a_Source.m_strName;
    m_iOutputIndex = a_Source.m_iOutputIndex;
    return *this;
}

eCImageFilterBase::eSInput::~eSInput()
{
    SetSource(nullptr);
}

void eCImageFilterBase::eSInput::SetSource(eCImageFilterBase * a_pSource)
{
    // The new one first: assigning a record to itself keeps its source.
    if (a_pSource)
        a_pSource->AddReference();
    // Emptied before the release, because that release can destroy the old source, and code run by
    // its destructor must not find it through this link. When the same source is set again its
    // count goes 1, 2, 1, so it survives.
    eCImageFilterBase * const pOld = m_pSource;
    m_pSource                      = nullptr;
    if (pOld)
        pOld->ReleaseReference();
    m_pSource = a_pSource;
}

eCImageFilterBase::eSOutput::eSOutput(eSOutput const & a_Source)
    : m_strName(a_Source.m_strName), m_Size(a_Source.m_Size), m_iUseCount(a_Source.m_iUseCount)
{
    SetImage(a_Source.m_pImage);
}

eCImageFilterBase::eSOutput & eCImageFilterBase::eSOutput::operator=(eSOutput const & a_Source)
{
    // The use count is the owner's bookkeeping and stays.
    SetImage(a_Source.m_pImage);
    m_strName = a_Source.m_strName;
    m_Size    = a_Source.m_Size;
    return *this;
}

eCImageFilterBase::eSOutput::~eSOutput()
{
    SetImage(nullptr);
}

void eCImageFilterBase::eSOutput::SetImage(eCGfxImageData * a_pImage)
{
    if (a_pImage)
        a_pImage->AddReference();
    // The same order as in eSInput::SetSource, for the same reasons.
    eCGfxImageData * const pOld = m_pImage;
    m_pImage                    = nullptr;
    if (pOld)
        pOld->ReleaseReference();
    m_pImage = a_pImage;
}

// --- the filter -------------------------------------------------------------------------------

eCImageFilterBase::eCImageFilterBase()
{
    NoteScheduleChange();
    if (eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->RegisterImageFilter(this);
}

eCImageFilterBase::eCImageFilterBase(eCImageFilterBase const & a_Source) : eCImageFilterBase()
{
    CopyFrom(a_Source, TSFalse);
}

// The walk marks are not copied: they tell whether this very object stands in a list, and a copied
// mark could make AddJobs return before this filter was listed.
eCImageFilterBase & eCImageFilterBase::operator=(eCImageFilterBase const & a_Source)
{
    if (this != &a_Source)
    {
        NoteScheduleChange();
        bCObjectRefBase::operator=(a_Source);
        m_strName      = a_Source.m_strName;
        m_bPublic      = a_Source.m_bPublic;
        m_EditorLayout = a_Source.m_EditorLayout;
    }
    return *this;
}

eCImageFilterBase::~eCImageFilterBase()
{
    NoteScheduleChange();
    // The admin answers null once it has shut down: a filter that outlives
    // it touches nothing of it.
    if (eCImageFilterAdmin * const pAdmin = eCImageFilterAdmin::GetInstance())
        pAdmin->UnregisterImageFilter(this);
    Invalidate();
}

void eCImageFilterBase::Invalidate()
{
    m_EditorLayout = bSEditorLayout();
}

void eCImageFilterBase::DestroyLocal()
{
    Invalidate();
}

bEResult eCImageFilterBase::Create()
{
    return bEResult_Ok;
}

TSU32 eCImageFilterBase::GetScheduleCount()
{
    return g_u32ScheduleCount.load(std::memory_order_relaxed);
}

void eCImageFilterBase::NoteScheduleChange()
{
    g_u32ScheduleCount.fetch_add(1, std::memory_order_relaxed);
}

// Tests for the same type, not for ancestry. A class derived from eCImageFilterCopy that inherits
// GetScheduleClass still names eCImageFilterCopy there, while its own type differs, so the answer
// is false.
TSBool eCImageFilterBase::KeepsSchedule() const
{
    bCPropertyObjectTypeBase const * const pClass = GetScheduleClass();
    return pClass && pClass == GetObjectType();
}

bCPropertyObjectTypeBase const * eCImageFilterBase::GetScheduleClass() const
{
    return nullptr;
}

// The count rises for properties that cannot alter a walk too; that costs one extra walk and
// nothing else.
TSBool eCImageFilterBase::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    NoteScheduleChange();
    return bCObjectRefBase::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// The exit notification follows the write, so whoever it reaches sees the new name. A write
// through AccessName sends neither notification.
void eCImageFilterBase::SetName(bCString const & a_strName)
{
    NotifyPropertyValueChangedEnterEx("Name", TSFalse);
    m_strName = a_strName;
    NotifyPropertyValueChangedExitEx("Name", TSFalse);
}

void eCImageFilterBase::SetPublic(TSBool const & a_bPublic)
{
    NotifyPropertyValueChangedEnterEx("Public", TSFalse);
    m_bPublic = a_bPublic;
    NotifyPropertyValueChangedExitEx("Public", TSFalse);
}

// --- the slots' base behaviour ---------------------------------------------------------------

TSI32 eCImageFilterBase::GetOutputCount() const
{
    return 0;
}

TSBool eCImageFilterBase::GetOutputAt(TSI32, eSOutput &) const
{
    return TSFalse;
}

// The base counts nothing. A class that overrides this needs ReleaseOutputAt as well, because the
// walk raises uses here and the run lowers them there.
TSBool eCImageFilterBase::AddRefOutputAt(TSI32)
{
    return TSTrue;
}

TSBool eCImageFilterBase::ReleaseOutputAt(TSI32)
{
    return TSTrue;
}

TSI32 eCImageFilterBase::GetInputCount() const
{
    return 0;
}

TSBool eCImageFilterBase::GetInputAt(TSI32, eSInput &) const
{
    return TSFalse;
}

// a_iOutputIndex is written only when there is a source, which is why the scheduling code sets it
// to 0 before asking.
eCImageFilterBase * eCImageFilterBase::GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const
{
    eSInput Input;
    if (!GetInputAt(a_iIndex, Input) || !Input.GetSource())
        return nullptr;
    a_iOutputIndex = Input.m_iOutputIndex;
    return Input.GetSource();
}

TSBool eCImageFilterBase::SetInputAt(TSI32, eCImageFilterBase *, TSI32)
{
    return TSFalse;
}

// The base AddJobs does not ask this: an input with a source is scheduled and counted even where a
// class answers false.
TSBool eCImageFilterBase::IsInputUsed(TSI32) const
{
    return TSTrue;
}

TSBool eCImageFilterBase::OnResetResources(TSBool)
{
    return TSTrue;
}

TSBool eCImageFilterBase::OnRestoreResources(TSBool)
{
    return TSTrue;
}

// ExecuteJobs ignores the answer, so a false from an override stops neither the list nor the
// releases that follow.
TSBool eCImageFilterBase::OnUpdateOutput(TSI32)
{
    return TSTrue;
}

// --- scheduling -------------------------------------------------------------------------------

TSBool eCImageFilterBase::AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs)
{
    // Depth first. Where A reads B and C, and both read D, asking for A lists D, B, C, A: D stands
    // there once, but its uses rise by two because two links lead to it.
    SMarkedWalk & Walk    = g_MarkedWalk;
    TSBool const  bMarked = &a_arrJobs == Walk.m_pJobs && a_arrJobs.GetCount() == Walk.m_iEntries;
    TSBool const  bListed = m_u64ListedWalk == Walk.m_u64Walk;
    if (bMarked && bListed && m_iListedIndex == a_iIndex)
        return TSTrue;
    // A marked walk that has not listed this filter needs no search. A filter holds one mark only:
    // once index -1 and then 0 were listed, the mark says 0, and asking for -1 again is answered
    // by this search alone.
    if (!bMarked || bListed)
        for (TSI32 i = a_arrJobs.GetCount() - 1; i >= 0; --i)
            if (a_arrJobs[i].m_pFilter == this && a_arrJobs[i].m_iIndex == a_iIndex)
                return TSTrue;
    if (&a_arrJobs == Walk.m_pJobs)
    {
        // Set before the sources are walked, so a cycle that leads back here with the same index
        // ends at the first test.
        m_u64ListedWalk = Walk.m_u64Walk;
        m_iListedIndex  = a_iIndex;
        // The early entry, taken out and put behind the sources at the
        // end: one more entry in all.
        ++Walk.m_iEntries;
    }
    // The early entry stops the walk where the graph has a cycle.
    TSI32 const iEarly = a_arrJobs.GetCount();
    a_arrJobs.Add(eSImageFilterJob{this, a_iIndex});
    for (TSI32 i = 0; i < GetInputCount(); ++i)
    {
        TSI32                     iOutput = 0;
        eCImageFilterBase * const pSource = GetInputSource(i, iOutput);
        if (!pSource)
            continue;
        // Counted before the source looks for duplicates: a source already listed returns at once
        // from AddJobs, yet this link is one more read that ExecuteJobs will release.
        pSource->AddRefOutputAt(iOutput);
        if (g_pRecordedUses)
            g_pRecordedUses->Add(eSImageFilterJob{pSource, iOutput});
        pSource->AddJobs(iOutput, a_arrJobs);
    }
    // Sources append behind iEarly, so that position still holds the early entry. With A reading B
    // the list goes A, then A B, then B, then B A.
    if (a_arrJobs.GetCount() > iEarly)
        a_arrJobs.RemoveAt(iEarly);
    a_arrJobs.Add(eSImageFilterJob{this, a_iIndex});
    return TSTrue;
}

TSBool eCImageFilterBase::ExecuteJobs(eCJobArray & a_arrJobs)
{
    TSI32 const iCount = a_arrJobs.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        eCImageFilterBase * const pFilter = a_arrJobs[i].m_pFilter;
        pFilter->OnUpdateOutput(a_arrJobs[i].m_iIndex);
        // Goes through the same links as AddJobs, again for each index a filter is listed under,
        // so while the links stay as walked each use raised is lowered once.
        for (TSI32 j = 0; j < pFilter->GetInputCount(); ++j)
        {
            TSI32 iOutput = 0;
            if (eCImageFilterBase * const pSource = pFilter->GetInputSource(j, iOutput))
                pSource->ReleaseOutputAt(iOutput);
        }
    }
    return TSTrue;
}

eCGfxImageData * eCImageFilterBase::UpdateOutput(TSI32 a_iIndex)
{
    // The walk counts only reads through links, so the requested output gets a use of its own. It
    // stands from before the first job until GetOutputAt has fetched the image.
    AddRefOutputAt(a_iIndex);
    eCJobArray arrJobs;
    AddJobs(a_iIndex, arrJobs);
    ExecuteJobs(arrJobs);
    eSOutput     Output;
    TSBool const bHasOutput = GetOutputAt(a_iIndex, Output);
    ReleaseOutputAt(a_iIndex);
    // No reference for the caller: a pooled image stays intact until the
    // pool hands it out again or drops it.
    return bHasOutput ? Output.GetImage() : nullptr;
}

void eCImageFilterBase::DisconnectAllInputs()
{
    for (TSI32 i = 0; i < GetInputCount(); ++i)
        SetInputAt(i, nullptr, 0);
}

// --- stored forms -----------------------------------------------------------------------------

TSBool eCImageFilterBase::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16ImageFilterLayoutVersion);
    a_Stream.Write(m_EditorLayout.m_Rect.GetLeft());
    a_Stream.Write(m_EditorLayout.m_Rect.GetTop());
    a_Stream.Write(m_EditorLayout.m_Rect.GetRight());
    a_Stream.Write(m_EditorLayout.m_Rect.GetBottom());
    // Stored as bool because OnRead reads a bool; with different types whatever follows in the
    // stream could shift.
    a_Stream.Write(static_cast<bool>(m_EditorLayout.m_bMinimized));
    return TSTrue;
}

TSBool eCImageFilterBase::OnRead(bCIStream & a_Stream)
{
    NoteScheduleChange();
    TSU16 u16Version = 0;
    // Read into locals first. If the stream fails partway, say after two of the four edges, the
    // filter keeps its whole old layout, and the answer is still true.
    TSI32 arrRect[4] = {m_EditorLayout.m_Rect.GetLeft(), m_EditorLayout.m_Rect.GetTop(),
                        m_EditorLayout.m_Rect.GetRight(), m_EditorLayout.m_Rect.GetBottom()};
    bool  bMinimized = m_EditorLayout.m_bMinimized;
    a_Stream.Read(u16Version);
    for (TSI32 & iValue : arrRect)
        a_Stream.Read(iValue);
    a_Stream.Read(bMinimized);
    if (a_Stream.IsFailed())
        return TSTrue;
    m_EditorLayout.m_Rect.SetRect(arrRect[0], arrRect[1], arrRect[2], arrRect[3]);
    m_EditorLayout.m_bMinimized = bMinimized;
    return TSTrue;
}

TSBool eCImageFilterBase::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    bCRect const & Rect = m_EditorLayout.m_Rect;
    bCString       strLayout;
    // Left 10, top 20, right 250 and bottom 188 become "10; 20; 250; 188", the order in which
    // OnDeserialize takes them back.
    strLayout.Format("%d; %d; %d; %d", Rect.GetLeft(), Rect.GetTop(), Rect.GetRight(), Rect.GetBottom());
    a_pNode->SetAttribute(bCString("Layout"), strLayout);
    a_pNode->SetAttribute(bCString("Minimized"), m_EditorLayout.m_bMinimized ? "True" : "False");
    return TSTrue;
}

TSBool eCImageFilterBase::OnDeserialize(bCXMLParserNode * a_pNode)
{
    NoteScheduleChange();
    if (!a_pNode)
        return TSTrue;
    bCString strLayout;
    if (a_pNode->GetAttribute(bCString("Layout"), strLayout))
    {
        TSI32          arrValues[4] = {0, 0, 0, 0};
        TSI32          iRead        = 0;
        bCString const strSeparators(";");
        for (TSI32 i = 0; i < 4; ++i)
        {
            bCString strWord;
            if (strLayout.GetWord(i, strSeparators, strWord, TSTrue, TSTrue) < 0)
                break;
            if (strWord.Scan("%d", &arrValues[i]) != 1)
                break;
            ++iRead;
        }
        // All four or nothing: "10; 20; 250" stops with iRead at 3 and leaves the old rectangle as
        // it was.
        if (iRead == 4)
            m_EditorLayout.m_Rect.SetRect(arrValues[0], arrValues[1], arrValues[2], arrValues[3]);
    }
    bCString strMinimized;
    if (a_pNode->GetAttribute(bCString("Minimized"), strMinimized))
    {
        // Case does not matter, and other text leaves the flag unchanged.
        if (strMinimized.CompareNoCase("true") == 0)
            m_EditorLayout.m_bMinimized = TSTrue;
        else if (strMinimized.CompareNoCase("false") == 0)
            m_EditorLayout.m_bMinimized = TSFalse;
    }
    return TSTrue;
}

// --- the kept schedule ------------------------------------------------------------------------

void eCImageFilterSchedule::Clear()
{
    // The blocks stay for the next walk.
    m_arrRoots.SetCount(0);
    m_arrJobs.SetCount(0);
    m_arrUses.SetCount(0);
    m_arrReads.SetCount(0);
    m_arrReadEnds.SetCount(0);
    m_bKept = TSFalse;
}

// The count is shared by the whole process, so a filter made for an unrelated graph also ends this
// schedule, at the price of one new walk. Roots are compared by address and in order: a schedule
// kept for A, B does not stand for B, A.
TSBool eCImageFilterSchedule::Stands(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount) const
{
    if (!m_bKept || m_u32Count != g_u32ScheduleCount.load(std::memory_order_relaxed) ||
        m_arrRoots.GetCount() != a_iCount)
        return TSFalse;
    eCImageFilterBase * const * const ppKept = m_arrRoots.GetArray();
    for (TSI32 i = 0; i < a_iCount; ++i)
        if (ppKept[i] != a_ppRoots[i])
            return TSFalse;
    return TSTrue;
}

// Unlike UpdateOutput this raises no use on the roots' own outputs; the uses come from the links
// alone.
TSBool eCImageFilterSchedule::Execute(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount)
{
    if (m_bRunning)
    {
        // Inside a kept job: this walk must not touch the list being run.
        eCImageFilterBase::eCJobArray arrJobs;
        for (TSI32 i = 0; i < a_iCount; ++i)
            if (a_ppRoots[i])
                a_ppRoots[i]->AddJobs(-1, arrJobs);
        return eCImageFilterBase::ExecuteJobs(arrJobs);
    }
    if (Stands(a_ppRoots, a_iCount))
        return RunKept();
    return WalkAndRun(a_ppRoots, a_iCount);
}

TSBool eCImageFilterSchedule::WalkAndRun(eCImageFilterBase * const * a_ppRoots, TSI32 a_iCount)
{
    Clear();
    // Most graphs list each filter once or twice: one block for the list.
    m_arrJobs.Reserve(2 * a_iCount + 4);
    // Read before the walk: a change made during it then shows as a difference below, and the list
    // is not kept.
    TSU32 const u32Count                                           = g_u32ScheduleCount.load(std::memory_order_relaxed);
    // Saved because this may start while another schedule is walking, and that outer walk must go
    // on recording into its own arrays.
    bTValArray<eCImageFilterBase::eSImageFilterJob> * const pOuter = g_pRecordedUses;
    g_pRecordedUses                                                = &m_arrUses;
    SMarkedWalk const Outer                                        = g_MarkedWalk;
    g_MarkedWalk = SMarkedWalk{&m_arrJobs, ++g_u64Walks, m_arrJobs.GetCount()};
    for (TSI32 i = 0; i < a_iCount; ++i)
        if (a_ppRoots[i])
            a_ppRoots[i]->AddJobs(-1, m_arrJobs);
    g_MarkedWalk    = Outer;
    g_pRecordedUses = pOuter;

    // Kept only when nothing moved during the walk and every filter it
    // visited (the roots and every source it counted a use of) vouches.
    TSBool bKeep = u32Count == g_u32ScheduleCount.load(std::memory_order_relaxed);
    for (TSI32 i = 0; bKeep && i < a_iCount; ++i)
        bKeep = !a_ppRoots[i] || a_ppRoots[i]->KeepsSchedule();
    for (TSI32 i = 0; bKeep && i < m_arrUses.GetCount(); ++i)
        bKeep = m_arrUses[i].m_pFilter->KeepsSchedule();
    if (bKeep)
    {
        // What each job will release, as the run would ask it.
        m_arrReadEnds.Reserve(m_arrJobs.GetCount());
        // Done before the run, while the links are those just walked. Jobs with 0, 2 and 1 sources
        // give the ends 0, 2, 3, so the second job releases entries 0 and 1 and the third entry 2.
        for (TSI32 i = 0; i < m_arrJobs.GetCount(); ++i)
        {
            eCImageFilterBase * const pFilter = m_arrJobs[i].m_pFilter;
            for (TSI32 j = 0; j < pFilter->GetInputCount(); ++j)
            {
                TSI32 iOutput = 0;
                if (eCImageFilterBase * const pSource = pFilter->GetInputSource(j, iOutput))
                    m_arrReads.Add(eSCall{pSource, iOutput});
            }
            m_arrReadEnds.Add(m_arrReads.GetCount());
        }
        m_arrRoots.Reserve(a_iCount);
        // Null roots are stored too, so that positions match the caller's array in Stands.
        for (TSI32 i = 0; i < a_iCount; ++i)
            m_arrRoots.Add(a_ppRoots[i]);
        m_u32Count = u32Count;
    }
    else
        m_arrUses.SetCount(0);
    // The first run is the plain one: a job that changes the graph ends
    // what is kept.
    m_bRunning = TSTrue;
    // The walk has already raised the uses, so this run only draws and releases. RunKept has no
    // walk and raises them from m_arrUses.
    eCImageFilterBase::ExecuteJobs(m_arrJobs);
    m_bRunning = TSFalse;
    m_bKept    = bKeep && u32Count == g_u32ScheduleCount.load(std::memory_order_relaxed);
    if (!m_bKept)
        Clear();
    return TSTrue;
}

TSBool eCImageFilterSchedule::RunKept()
{
    // The uses in the order the walk counted them.
    eSCall const * const pUses = m_arrUses.GetArray();
    // All uses go up before the first job. Raised job by job, an output with two readers could
    // drop to zero between them and its render target be handed out too early.
    for (TSI32 i = 0, n = m_arrUses.GetCount(); i < n; ++i)
        pUses[i].m_pFilter->AddRefOutputAt(pUses[i].m_iIndex);
    // From here a nested Execute builds its own list, which keeps the array pointers below valid.
    m_bRunning                  = TSTrue;
    eSCall const * const pJobs  = m_arrJobs.GetArray();
    eSCall const * const pReads = m_arrReads.GetArray();
    TSI32 const *        pEnds  = m_arrReadEnds.GetArray();
    TSI32 const          iJobs  = m_arrJobs.GetCount();
    TSI32                iRead  = 0;
    for (TSI32 i = 0; i < iJobs; ++i)
    {
        eCImageFilterBase * const pFilter = pJobs[i].m_pFilter;
        pFilter->OnUpdateOutput(pJobs[i].m_iIndex);
        // The count only rises, so after one change the later jobs fail this test too; iRead then
        // stays where it is and m_arrReads is not used again in this run.
        if (m_u32Count == g_u32ScheduleCount.load(std::memory_order_relaxed))
        {
            for (; iRead < pEnds[i]; ++iRead)
                pReads[iRead].m_pFilter->ReleaseOutputAt(pReads[iRead].m_iIndex);
            continue;
        }
        // The job changed the graph: the rest releases what the filters
        // now answer, as the plain run does, and nothing stays kept.
        m_bKept = TSFalse;
        for (TSI32 j = 0; j < pFilter->GetInputCount(); ++j)
        {
            TSI32 iOutput = 0;
            if (eCImageFilterBase * const pSource = pFilter->GetInputSource(j, iOutput))
                pSource->ReleaseOutputAt(iOutput);
        }
    }
    m_bRunning = TSFalse;
    if (!m_bKept)
        Clear();
    return TSTrue;
}

// Validity is asked on every call, so an assistant that has stopped being valid is created again
// at its next use.
eCGfxAssistantAdmin * g_GetImageFilterAssistant()
{
    eCGfxAdmin * const pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return nullptr;
    eCGfxAssistantAdmin & Assistant = pGfx->GetAccessToAssistant();
    if (!Assistant.IsValid())
        Assistant.Create();
    return &Assistant;
}

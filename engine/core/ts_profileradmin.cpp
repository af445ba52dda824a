/*
 * Turns the profile manager's section tree into coloured text lines for the statistics browser and
 * into comma-separated log lines. ApplyConfiguration copies the options into members; NextFrame
 * decides when a refresh is due, and Refresh rebuilds the two entry lists from the tree. The
 * statistics at the end read those lists and set the current root, which decides which branch
 * CollectFromNodes opens. Entries and statistics hold plain pointers to sections, so the sections
 * must outlive them.
 */
#include "engine/core/ts_profileradmin.h"

#include <algorithm>
#include <cstring>

#include "bedrock/kernel/ts_profiler.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_statistic.h"
#include "winframe/ts_virtualfile.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCProfilerAdmin, eCEngineComponentBase)

namespace
{
    char const * const g_pcLogPath = "#K4:/appdata/ProfileLog.csv";

    // The "second maximum" the lines show is the base library's all-time
    // peak of the section.
    TSF32 Ms(TSF32 a_fSeconds)
    {
        return a_fSeconds * 1000.0f;
    }

    TSF32 Share(TSF32 a_fPart, TSF32 a_fWhole)
    {
        return a_fWhole != 0.0f ? a_fPart / a_fWhole * 100.0f : 0.0f;
    }

    TSF32 Rate(TSF32 a_fSeconds)
    {
        return a_fSeconds != 0.0f ? 1.0f / a_fSeconds : 0.0f;
    }

    // Descending by the chosen time; entries without a section are equal to
    // every other.
    template <TSF32 bSProfileStats::*Field> struct SByTime
    {
        bool operator()(eCProfilerAdmin::eCPerformanceEntry const & a_Left,
                        eCProfilerAdmin::eCPerformanceEntry const & a_Right) const
        {
            if (!a_Left.m_pSection || !a_Right.m_pSection)
                return false;
            return a_Left.m_pSection->GetStats().*Field > a_Right.m_pSection->GetStats().*Field;
        }
    };

    TSBool Contains(bCString const & a_strWatch, char const * a_pcName)
    {
        // strstr finds an empty search text in every name, so an empty watch string has to be
        // ruled out first. The match is a case-sensitive substring: "Rend" matches "Render".
        return !a_strWatch.IsEmpty() && a_pcName && std::strstr(a_pcName, a_strWatch.GetText()) != nullptr;
    }
} // namespace

eCProfilerAdmin * eCProfilerAdmin::GetInstance()
{
    static eTModuleAccessor<eCProfilerAdmin> s_Accessor("eCProfilerAdmin");
    return s_Accessor.Get();
}

// A positive interval is in milliseconds; zero or a negative one is a count of frames. Before the
// upper limit applies, 1000 gives 200 frames, 3 gives 0 and is raised to 1, and -300 with a frame
// queue of 120 gives 300, so that the queue spans the frames between two refreshes. The arithmetic
// is in 64 bits because the product and the negated minimum may not fit in 32.
TSI32 eCProfilerAdmin::GetQueueLengthFor(TSI32 a_iUpdateInterval, TSI32 a_iFrameQueueLength)
{
    TSI64 i64Length = 0;
    if (a_iUpdateInterval >= 1)
        // interval / 1000 * 200 frames, truncated only at the end: 500 ms is 100 frames, not 0.
        i64Length = static_cast<TSI64>(a_iUpdateInterval) * 200 / 1000;
    else
        i64Length = std::max<TSI64>(a_iFrameQueueLength, -static_cast<TSI64>(a_iUpdateInterval));
    // The profile manager keeps rings of at most this many frames; a longer
    // queue would be refused and leave the old one.
    return static_cast<TSI32>(std::clamp<TSI64>(i64Length, 1, bCProfileManager::ms_iMaxQueueLength));
}

// m_pLogFile has to be null before Reset runs, because Reset starts with CloseLog, which would
// delete whatever the pointer holds.
eCProfilerAdmin::eCProfilerAdmin() : m_pLogFile(nullptr)
{
    Reset();
    g_RegisterEngineComponent(*this, "eCProfilerAdmin");
}

eCProfilerAdmin::~eCProfilerAdmin()
{
    CloseLog();
}

// These values hold until ApplyConfiguration replaces them with the options. A peak alert of 0
// turns that colour off.
void eCProfilerAdmin::Reset()
{
    CloseLog();
    m_pCurrentRoot = nullptr;
    m_arrEntries.RemoveAll();
    m_arrEntriesEx.RemoveAll();
    m_fLastRefreshTime  = 0.0f;
    m_iLastRefreshFrame = 0;
    m_iUpdateInterval   = 1000;
    m_iRecursionDepth   = 1;
    m_iSortMode         = 2;
    m_iMaxNodesPerLevel = 20;
    m_fHideBelow        = 1.0f;
    m_fYellowAlert      = 5.0f;
    m_fRedAlert         = 20.0f;
    m_fPeakAlert        = 0.0f;
    m_strWatchString.Clear();
}

TSU16 eCProfilerAdmin::GetVersion() const
{
    return 1;
}

bEResult eCProfilerAdmin::Create()
{
    eCEngineComponentBase::Create();
    return bEResult_Ok;
}

void eCProfilerAdmin::Destroy()
{
    Reset();
    eCEngineComponentBase::Destroy();
}

bEResult eCProfilerAdmin::Initialize()
{
    m_pCurrentRoot = bCProfileManager::GetRootNode();
    ApplyConfiguration();
    return bEResult_Ok;
}

void eCProfilerAdmin::ApplyConfiguration()
{
    eSProfilerOptions const & Options = eSProfilerOptions::GetInstance();
    m_iUpdateInterval                 = Options.m_UpdateInterval.Get();
    // Needs the m_iUpdateInterval set just above, whose sign decides how the length is worked out.
    bCProfileManager::SetQueueLength(GetQueueLengthFor(m_iUpdateInterval, Options.m_FrameQueueLength.Get()));
    m_iRecursionDepth   = Options.m_RecursionDepth.Get();
    m_iSortMode         = Options.m_SortMode.Get();
    m_iMaxNodesPerLevel = Options.m_MaxNodesPerLevel.Get();
    m_fHideBelow        = Options.m_HideBelow.Get();
    m_fYellowAlert      = Options.m_YellowAlert.Get();
    m_fRedAlert         = Options.m_RedAlert.Get();
    m_fPeakAlert        = Options.m_PeakAlert.Get();
    m_strWatchString    = Options.m_WatchString.Get();

    // With logging on and a file already open, neither branch runs, so applying the options again
    // keeps writing to the same file.
    if (!Options.m_LogToFile.Get())
        CloseLog();
    else if (!m_pLogFile)
    {
        m_pLogFile = new CFXVirtualFile;
        if (!m_pLogFile->Create(bCString(g_pcLogPath)) ||
            !m_pLogFile->Open(ERKFileCreate_OpenAlways, ERKFileAccess_Write, 0, 0))
        {
            // Logging stays off until the configuration is applied again.
            CloseLog();
        }
        else
        {
            // Earlier runs' lines are kept: the new ones follow them.
            m_pLogFile->SetPosition(0, ERKFileSeek_End);
        }
    }
    bCProfileManager::ResetOnNextFrame();
}

void eCProfilerAdmin::CloseLog()
{
    // Reset, the destructor and a failed open all come through here, so a second call must find
    // null and do nothing. WriteLogEntry takes the same null as its sign that logging is off.
    if (!m_pLogFile)
        return;
    m_pLogFile->Close();
    delete m_pLogFile;
    m_pLogFile = nullptr;
}

void eCProfilerAdmin::NextFrame()
{
    if (bCProfileManager::IsProfilingEnabled())
    {
        if (m_iUpdateInterval >= 1)
        {
            TSF32 const fNow = bCProfileManager::GetTimeStamp() * 1000.0f;
            // With an interval of 1000 and the last refresh at 5000 ms, the next one comes in the
            // first frame after 6000 ms.
            if (fNow - m_fLastRefreshTime > static_cast<TSF32>(m_iUpdateInterval))
            {
                m_fLastRefreshTime = fNow;
                Refresh();
            }
        }
        else if (bCProfileManager::GetFrameCount() - m_iLastRefreshFrame >= -static_cast<TSI64>(m_iUpdateInterval))
        {
            // Reached every 30 frames for an interval of -30 and every frame for 0. The interval
            // is widened before it is negated, so the smallest 32-bit value does not overflow.
            m_iLastRefreshFrame = bCProfileManager::GetFrameCount();
            Refresh();
        }
    }
    bCProfileManager::NextFrame();
}

void eCProfilerAdmin::Refresh()
{
    // The statistics must be prepared before they are read, and the lists emptied because both
    // collectors append. CollectData comes first since it also puts the total line into the second
    // list, which CollectDataEx then sorts as a whole.
    bCProfileManager::PrepareStats();
    m_arrEntries.RemoveAll();
    m_arrEntriesEx.RemoveAll();
    CollectData();
    CollectDataEx();
    // A period in milliseconds starts its figures afresh.
    if (m_iUpdateInterval >= 1)
        bCProfileManager::ResetOnNextFrame();
}

eCProfilerAdmin::eCPerformanceEntry eCProfilerAdmin::CreateEntry(bCProfileNode const & a_Section, TSI32 a_iLevel) const
{
    bSProfileStats const & Stats = a_Section.GetStats();
    eCPerformanceEntry     Entry;
    Entry.m_strText.Format("%s: act:%.2fms(%.1f%%, %ix)  avg:%.2fms(%.1f%%, %.1fx)  max:%.2fms(%ix)/%.2fms(%ix)",
                           a_Section.GetName(), Ms(Stats.m_fLastTime), Stats.m_fLastTimeShare, Stats.m_iLastCalls,
                           Ms(Stats.m_fAverageTime), Stats.m_fWindowTimeShare, Stats.m_fAverageCalls,
                           Ms(Stats.m_fMaxTime), Stats.m_iMaxCalls, Ms(Stats.m_fPeakTime), Stats.m_iPeakCalls);
    Entry.m_iLevel   = a_iLevel;
    // Sections at level 0 are white whatever their figures, even when watched; the other colours
    // begin at level 1.
    Entry.m_u32Color = a_iLevel <= 0 ? ms_u32ColorWhite
                                     : GetNodeColor(a_Section.GetName(), Stats.m_fWindowTimeShare, Stats.m_fAverageTime,
                                                    Stats.m_fMaxTime);
    Entry.m_pSection = &a_Section;
    return Entry;
}

// The order of the tests is the precedence: watch, peak, red, yellow. An alert threshold of 0 or
// less switches its test off. With red at 20 and yellow at 5, a share of 12 gives yellow and 25
// gives red. With a peak alert of 3, an average of 2 ms and a maximum of 7 ms give the peak
// colour, since 7 exceeds 6.
TSU32 eCProfilerAdmin::GetNodeColor(char const * a_pcName, TSF32 a_fAverageShare, TSF32 a_fAverageTime,
                                    TSF32 a_fMaxTime) const
{
    if (Contains(m_strWatchString, a_pcName))
        return ms_u32ColorWatch;
    if (m_fPeakAlert > 0.0f && a_fMaxTime > m_fPeakAlert * a_fAverageTime)
        return ms_u32ColorPeak;
    if (m_fRedAlert > 0.0f && a_fAverageShare >= m_fRedAlert)
        return ms_u32ColorRed;
    if (m_fYellowAlert > 0.0f && a_fAverageShare >= m_fYellowAlert)
        return ms_u32ColorYellow;
    return ms_u32ColorWhite;
}

void eCProfilerAdmin::SortEntries(bTObjArray<eCPerformanceEntry> & a_arrEntries) const
{
    TSI32 const iCount = a_arrEntries.GetCount();
    // Element 0 must exist before its address is taken below. A sort mode other than 1, 2 or 3
    // keeps the order of the tree.
    if (iCount < 2)
        return;
    eCPerformanceEntry * pBegin = &a_arrEntries[0];
    // Stable, so that equal times (and entries without a section) keep
    // their order.
    if (m_iSortMode == 1)
        std::stable_sort(pBegin, pBegin + iCount, SByTime<&bSProfileStats::m_fLastTime>());
    else if (m_iSortMode == 2)
        std::stable_sort(pBegin, pBegin + iCount, SByTime<&bSProfileStats::m_fAverageTime>());
    else if (m_iSortMode == 3)
        std::stable_sort(pBegin, pBegin + iCount, SByTime<&bSProfileStats::m_fMaxTime>());
}

// Called for the root and for each section CollectFromNodes shows, so hidden and absolute sections
// and the "Other" lines do not reach the log. Times are in milliseconds, and the all-time peak is
// left out.
void eCProfilerAdmin::WriteLogEntry(bCProfileNode const & a_Section)
{
    if (!m_pLogFile)
        return;
    bSProfileStats const & Stats = a_Section.GetStats();
    bCString               strLine;
    strLine.Format("%i,%s,%.4f,%.1f%%,%i,%.4f,%.1f%%,%.1f,%.4f,%i\r\n", bCProfileManager::GetFrameCount(),
                   a_Section.GetName(), Ms(Stats.m_fLastTime), Stats.m_fLastTimeShare, Stats.m_iLastCalls,
                   Ms(Stats.m_fAverageTime), Stats.m_fWindowTimeShare, Stats.m_fAverageCalls, Ms(Stats.m_fMaxTime),
                   Stats.m_iMaxCalls);
    m_pLogFile->Write(strLine.GetText(), static_cast<TSU32>(strLine.GetLength()));
}

void eCProfilerAdmin::CollectData()
{
    bCProfileNode const *  pRoot = bCProfileManager::GetRootNode();
    bSProfileStats const & Stats = pRoot->GetStats();
    eCPerformanceEntry     Total;
    Total.m_strText.Format("%s: act:%.2f(%.1ffps)  avg:%.2f(%.1ffps, %i samples)  max:%.2f(%.1ffps)/%.2f(%.1ffps)",
                           "Total", Ms(Stats.m_fLastTime), Rate(Stats.m_fLastTime), Ms(Stats.m_fAverageTime),
                           Rate(Stats.m_fAverageTime), Stats.m_iWindowFrames, Ms(Stats.m_fMaxTime),
                           Rate(Stats.m_fMaxTime), Ms(Stats.m_fPeakTime), Rate(Stats.m_fPeakTime));
    Total.m_pSection = pRoot;
    m_arrEntries.Add(Total);
    m_arrEntriesEx.Add(Total);
    WriteLogEntry(*pRoot);
    CollectFromNodes(pRoot->GetChild(), m_arrEntries, 0, -1);
}

// Looks only at the direct children of the root. Level 1 indents them under the total and opens
// them to the alert colours.
void eCProfilerAdmin::CollectDataEx()
{
    for (bCProfileNode const * pNode = bCProfileManager::GetRootNode()->GetChild(); pNode; pNode = pNode->GetSibling())
        if (pNode->IsAbsolute())
            m_arrEntriesEx.Add(CreateEntry(*pNode, 1));
    SortEntries(m_arrEntriesEx);
}

// Lists one set of siblings and goes down into those that are open. a_iLevel is the real depth in
// the tree and sets the indent; a_iForced is the depth counted from the current root, or -1
// outside its branch. With the current root at level 3 and a recursion depth of 1, the root counts
// as 0 and its children as 1, so the children can be shown but are not opened unless watched.
void eCProfilerAdmin::CollectFromNodes(bCProfileNode const * a_pFirst, bTObjArray<eCPerformanceEntry> & a_arrList,
                                       TSI32 a_iLevel, TSI32 a_iForced)
{
    bTObjArray<eCPerformanceEntry> arrLocal;
    TSF32                          fCurrentSum = 0.0f;
    TSF32                          fTotalSum   = 0.0f;
    for (bCProfileNode const * pNode = a_pFirst; pNode; pNode = pNode->GetSibling())
    {
        if (pNode->IsAbsolute())
            continue;
        arrLocal.Add(CreateEntry(*pNode, a_iLevel));
        // Hidden siblings count in these sums too, absolute ones do not; "Other" below is what
        // remains of the parent's time.
        fCurrentSum += pNode->GetStats().m_fLastTime;
        fTotalSum += pNode->GetStats().m_fWindowTime;
    }
    // Sorted before the choice below, so that in sort modes 1 to 3 the limit per level cuts off
    // the entries with the smallest times.
    SortEntries(arrLocal);

    TSI32 iShown  = 0;
    TSI32 iHidden = 0;
    for (TSI32 i = 0; i < arrLocal.GetCount(); ++i)
    {
        bCProfileNode const * pSection = arrLocal[i].m_pSection;
        TSBool const          bIsRoot  = pSection == m_pCurrentRoot;
        TSBool const          bOnPath  = m_pCurrentRoot && m_pCurrentRoot->IsChildOf(pSection);
        TSBool const          bWatched = Contains(m_strWatchString, pSection->GetName());
        TSI32                 iDepth   = a_iLevel;
        TSI32                 iChild   = -1;
        if (a_iForced >= 0)
        {
            iDepth = a_iForced;
            iChild = a_iForced + 1;
        }
        else if (bIsRoot)
        {
            iDepth = 0;
            iChild = 1;
        }
        // The path to the current root, the root itself and watched sections pass whatever the
        // limits, yet they use up places in iShown. For the rest, a node limit of 0 or less means
        // no limit, and a share of 0.8 is dropped when m_fHideBelow is 1.
        TSBool const bShown = bOnPath || bIsRoot || bWatched ||
                              ((m_iMaxNodesPerLevel <= 0 || iShown < m_iMaxNodesPerLevel) &&
                               iDepth <= m_iRecursionDepth && pSection->GetStats().m_fWindowTimeShare >= m_fHideBelow);
        if (!bShown)
        {
            // Nothing below a hidden section is visited, not even to look for the watch string.
            ++iHidden;
            continue;
        }
        ++iShown;
        a_arrList.Add(arrLocal[i]);
        WriteLogEntry(*pSection);
        if (bOnPath || bIsRoot || bWatched || iDepth < m_iRecursionDepth)
            CollectFromNodes(pSection->GetChild(), a_arrList, a_iLevel + 1, iChild);
    }

    if (!a_pFirst || !a_pFirst->GetParent())
        return;
    bSProfileStats const & Parent = a_pFirst->GetParent()->GetStats();
    // With 10 ms for the parent and children of 4 and 3 ms, 3 ms or 30% remain.
    TSF32 const            fOther = Parent.m_fLastTime - fCurrentSum;
    TSF32 const            fRest  = Parent.m_fWindowTime - fTotalSum;
    // fRest is a sum over the window: 0.6 s over 200 frames is 3 ms per frame.
    TSF32 const fAvgRest = Parent.m_iWindowFrames != 0 ? fRest / static_cast<TSF32>(Parent.m_iWindowFrames) : 0.0f;
    eCPerformanceEntry Other;
    Other.m_strText.Format("%s (%i hidden): act:%.2fms(%.1f%%)  avg:%.2fms(%.1f%%)", "Other", iHidden, Ms(fOther),
                           Share(fOther, Parent.m_fLastTime), Ms(fAvgRest), Share(fRest, Parent.m_fWindowTime));
    Other.m_iLevel   = a_iLevel;
    Other.m_u32Color = ms_u32ColorOther;
    a_arrList.Add(Other);
}

namespace
{
    // One profile section in the statistics browser: its lines are the
    // profiler's entries with the section as the current root; the "EXTRA"
    // statistic shows the absolute sections. Children for the sections below
    // appear as the developer descends.
    class eCStatisticPerformance : public eCStatisticText
    {
    public:
        eCStatisticPerformance(bCString const & a_strTitle, eCProfilerAdmin * a_pAdmin, TSBool a_bExtra,
                               bCProfileNode const * a_pSection)
            : eCStatisticText(a_strTitle), m_pAdmin(a_pAdmin), m_bExtra(a_bExtra), m_pSection(a_pSection)
        {
        }

        void Update() override
        {
            // The "EXTRA" statistic has no section, so it adds no children and leaves the current
            // root as it is.
            if (!m_bExtra)
                AddSectionChildren(*this);
            if (m_pSection)
                m_pAdmin->SetCurrentRoot(m_pSection);
            RemoveAllItems();
            for (eCProfilerAdmin::eCPerformanceEntry const & Entry :
                 m_bExtra ? m_pAdmin->GetEntriesEx() : m_pAdmin->GetEntries())
                AddItem(Entry.m_strText, Entry.m_u32Color, Entry.m_iLevel * 15);
        }

    private:
        static void AddSectionChildren(eCStatisticPerformance & a_Statistic)
        {
            if (!a_Statistic.m_pSection)
                return;
            for (bCProfileNode const * pSection = a_Statistic.m_pSection->GetChild(); pSection;
                 pSection                       = pSection->GetSibling())
            {
                if (!pSection->GetChild())
                    continue;
                // Each Update comes through here, so a child made earlier is looked up by title
                // and reused instead of added twice. A new child is not searched at once: its own
                // children follow at a later Update, one level at a time.
                bCString const           strName(pSection->GetName());
                eCStatisticPerformance * pKnown = nullptr;
                for (eCStatistic * pChild = a_Statistic.GetFirstChild(); pChild && !pKnown;
                     pChild               = pChild->GetNextSibling())
                    if (pChild->GetTitle() == strName)
                        pKnown = dynamic_cast<eCStatisticPerformance *>(pChild);
                if (pKnown)
                    AddSectionChildren(*pKnown);
                else
                    a_Statistic.AddChild(new eCStatisticPerformance(strName, a_Statistic.m_pAdmin, TSFalse, pSection));
            }
        }

        eCProfilerAdmin *     m_pAdmin;
        TSBool                m_bExtra;
        bCProfileNode const * m_pSection;
    };
} // namespace

eCStatistic * eCProfilerAdmin::CreateStatistics()
{
    // NextFrame refreshes the lists only while profiling is enabled, so the statistics made here
    // depend on this switch.
    bCProfileManager::EnableProfiling(TSTrue);
    eCStatisticPerformance * pStatistic = new eCStatisticPerformance("Performance", this, TSFalse, m_pCurrentRoot);
    pStatistic->AddChild(new eCStatisticPerformance("EXTRA", this, TSTrue, nullptr));
    return pStatistic;
}

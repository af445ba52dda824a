#ifndef TS_PROFILERADMIN_H_INCLUDED
#define TS_PROFILERADMIN_H_INCLUDED

// eCProfilerAdmin: the engine component that turns the base library's
// profile tree into lines a developer reads. It sets the profile manager's
// frame queue from the profiler options, refreshes two lists of entries at
// the configured interval (a positive UpdateInterval in milliseconds, else
// every -UpdateInterval frames), colours them by the alert thresholds, and
// appends every refreshed line to "#K4:/appdata/ProfileLog.csv" while
// LogToFile is on.
//
// Entries: the tree view below the root ("Total" first, then the sections
// level by level, each level closed by an "Other" line with what its hidden
// sections and untimed work took) and the list of absolute sections.
// The queue holds UpdateInterval / 1000 * 200 frames, at most the profile
// manager's largest queue; a frame interval keeps at least FrameQueueLength.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCProfileNode;
class CFXVirtualFile;

class ENGINE_EXPORT eCProfilerAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCProfilerAdmin, eCEngineComponentBase)

public:
    struct eCPerformanceEntry
    {
        bCString              m_strText;
        TSI32                 m_iLevel   = 0;
        TSU32                 m_u32Color = 0xFFFFFFFF;
        bCProfileNode const * m_pSection = nullptr; // null for "Other"
    };

    static constexpr TSU32 ms_u32ColorWhite  = 0xFFFFFFFF;
    static constexpr TSU32 ms_u32ColorWatch  = 0xFF00FFFF;
    static constexpr TSU32 ms_u32ColorPeak   = 0xFFA0FFA0;
    static constexpr TSU32 ms_u32ColorRed    = 0xFFFFA0A0;
    static constexpr TSU32 ms_u32ColorYellow = 0xFFFFFF00;
    static constexpr TSU32 ms_u32ColorOther  = 0xFFA0A0FF;

public:
    // The registered profiler; null while the application is not
    // initialised or when there is none.
    static eCProfilerAdmin * GetInstance();
    // The queue length an update interval asks for (see above).
    static TSI32 GetQueueLengthFor(TSI32 a_iUpdateInterval, TSI32 a_iFrameQueueLength);

    // Registers with the module registry (level 20).
    eCProfilerAdmin();
    ~eCProfilerAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override; // the profile root, then ApplyConfiguration
    void     ApplyConfiguration() override;
    // Switches profiling on and answers a new "Performance" statistic for
    // the current root, with an "EXTRA" child for the absolute sections.
    eCStatistic * CreateStatistics() override;

    // The per-frame step, after rendering.
    void NextFrame();

    bTObjArray<eCPerformanceEntry> const & GetEntries() const { return m_arrEntries; }
    bTObjArray<eCPerformanceEntry> const & GetEntriesEx() const { return m_arrEntriesEx; }
    bCProfileNode const *                  GetCurrentRoot() const { return m_pCurrentRoot; }
    void                                   SetCurrentRoot(bCProfileNode const * a_pRoot) { m_pCurrentRoot = a_pRoot; }
    TSBool                                 IsLogging() const { return m_pLogFile != nullptr; }

    eCPerformanceEntry CreateEntry(bCProfileNode const & a_Section, TSI32 a_iLevel) const;
    TSU32 GetNodeColor(char const * a_pcName, TSF32 a_fAverageShare, TSF32 a_fAverageTime, TSF32 a_fMaxTime) const;
    // Sort mode 1 by current, 2 by average, 3 by maximum time, descending;
    // any other mode keeps the order.
    void SortEntries(bTObjArray<eCPerformanceEntry> & a_arrEntries) const;
    void WriteLogEntry(bCProfileNode const & a_Section);

private:
    void Refresh();
    void CollectData();
    void CollectDataEx();
    void CollectFromNodes(bCProfileNode const * a_pFirst, bTObjArray<eCPerformanceEntry> & a_arrList, TSI32 a_iLevel,
                          TSI32 a_iForced);
    void CloseLog();
    void Reset();

    bCProfileNode const *          m_pCurrentRoot;
    bTObjArray<eCPerformanceEntry> m_arrEntries;
    bTObjArray<eCPerformanceEntry> m_arrEntriesEx;
    TSF32                          m_fLastRefreshTime;
    TSI32                          m_iLastRefreshFrame;
    TSI32                          m_iUpdateInterval;
    TSI32                          m_iRecursionDepth;
    TSI32                          m_iSortMode;
    TSI32                          m_iMaxNodesPerLevel;
    TSF32                          m_fHideBelow;
    TSF32                          m_fYellowAlert;
    TSF32                          m_fRedAlert;
    TSF32                          m_fPeakAlert;
    bCString                       m_strWatchString;
    CFXVirtualFile *               m_pLogFile;
};

#endif

#ifndef TS_GLOBALSTATISTICS_H_INCLUDED
#define TS_GLOBALSTATISTICS_H_INCLUDED

// The content of the developers' statistics browser and its switch.
//
// eCGlobalStatistics owns the browser's screen and the statistics tree. The
// tree is built on the first show: its root "Application" shows the frame
// rate (averaged over 20 updates), the frame time, the current camera's
// position and the memory in use; its children are the statistics each
// module offers (CreateStatistics) and "Memory", which lists the memory
// admin's subsystems ("All" first) with their counters and allocation
// summaries. The switch works only with "/Engine/Debug/TestMode" on; hiding
// keeps the statistic that was shown for the next show.
//
// Main thread only.

#include "engine/components/gui/ts_statisticscreen.h"
#include "engine/core/ts_statistic.h"

struct bSAllocationSummery;

// Byte sizes as the memory lines show them: "%d bytes" below 1 KiB, else
// "%4.2f KB", "MB" or "GB" of the size divided by the unit; a signed size
// keeps its sign.
ENGINE_EXPORT bCString g_FormatMemorySize(TSU32 a_u32Size);
ENGINE_EXPORT bCString g_FormatMemoryGrowSize(TSI32 a_iSize);

class ENGINE_EXPORT eCGeneralStatistic : public eCStatisticText
{
public:
    // Builds the tree: "Memory", then each module's statistics in the
    // registry's order (each put first).
    eCGeneralStatistic();
    ~eCGeneralStatistic() override;

    void Update() override;

    // Forgets the frame-rate samples (they are shared by the process).
    static void ResetFrameSamples();
};

class ENGINE_EXPORT eCMemoryStatistics : public eCStatisticText
{
public:
    eCMemoryStatistics();
    ~eCMemoryStatistics() override;

    void Update() override;
};

class ENGINE_EXPORT eCMemorySubSystemMain : public eCStatisticText
{
public:
    explicit eCMemorySubSystemMain(TSI32 a_iSubSystem);
    ~eCMemorySubSystemMain() override;

    void  Update() override;
    TSI32 GetSubSystem() const { return m_iSubSystem; }

private:
    TSI32 m_iSubSystem;
};

class ENGINE_EXPORT eCMemorySubSystemClear : public eCStatisticText
{
public:
    explicit eCMemorySubSystemClear(TSI32 a_iSubSystem);
    ~eCMemorySubSystemClear() override;

    // Resets the subsystem's grow counters.
    void Update() override;

private:
    TSI32 m_iSubSystem;
};

class ENGINE_EXPORT eCMemorySubSystemList : public eCStatisticList
{
public:
    // "Overview" or, with a_bGrowing, "Growing".
    eCMemorySubSystemList(TSI32 a_iSubSystem, TSBool a_bGrowing);
    ~eCMemorySubSystemList() override;

    TSI32                   GetColumnCount() override;
    bCString                GetColumnName(TSI32 a_iColumn) override;
    TSBool                  FirstItem() override;
    TSBool                  NextItem() override;
    TSBool                  FilterItem() const override;
    bCString                GetItemText(TSI32 a_iColumn) override;
    TSI32                   GetItemData(TSI32 a_iColumn) const override;
    eEStatisticListSortMode GetSortMode(TSI32 a_iColumn) override;

private:
    // The column of the full table shown at a position; -1 outside.
    TSI32 GetTableColumn(TSI32 a_iColumn) const;

    TSI32                       m_iSubSystem;
    TSBool                      m_bGrowing;
    TSI32                       m_iBucket  = -1;
    bSAllocationSummery const * m_pCurrent = nullptr;
};

class ENGINE_EXPORT eCGlobalStatistics
{
public:
    eCGlobalStatistics() = default;
    virtual ~eCGlobalStatistics();
    eCGlobalStatistics(eCGlobalStatistics const &)             = delete;
    eCGlobalStatistics & operator=(eCGlobalStatistics const &) = delete;

public:
    bEResult Create() { return bEResult_Ok; }
    // Hides the screen and deletes the tree.
    void Destroy();

    void ToggleStatistics();
    // The shown view refreshes; nothing while hidden.
    void UpdateStatistics();

    TSBool               IsShown() const { return m_bShown; }
    eCGeneralStatistic * GetRoot() const { return m_pRoot; }
    eCStatisticScreen &  GetScreen() { return m_Screen; }

private:
    eCGeneralStatistic * m_pRoot = nullptr;
    eCStatisticScreen    m_Screen;
    TSBool               m_bShown = TSFalse;
};

#endif

#ifndef TS_RESOURCESTATISTICS2_H_INCLUDED
#define TS_RESOURCESTATISTICS2_H_INCLUDED

// The resource caches' pages of the statistics screens: the module's
// "Cache" page (a summary per kind, totals and the preset) with its action
// page "=== [Flush Caches] ===" and one page per cache, each with six lists
// of its hashed resources (all, then those Failed, Unloaded, Pending, Loaded
// and in use). The lists walk the buckets in order and each chain from its
// head, the order the cache's report uses too.

#include "bedrock/kernel/ts_string.h"
#include "engine/components/resource/ts_resourcecache2.h"
#include "engine/core/ts_statistic.h"

class eCResourceModule2;

// A byte count as statistics show it: "%d bytes" below 1 KiB, else "%4.2f"
// KB, MB or GB (scaled in single precision).
ENGINE_EXPORT bCString g_FormatResourceSize(TSU32 a_u32Bytes);

// The in-use test of the statistics: Loaded and either locked or used in
// the cache's current or previous frame.
ENGINE_EXPORT bool g_IsResourceInUse(eCResource2 const & a_Resource, TSU32 a_u32Frame);

// The module's "Cache" page.
class ENGINE_EXPORT eCResourceModuleStatistic : public eCStatisticText
{
public:
    explicit eCResourceModuleStatistic(eCResourceModule2 & a_Module);

    void Update() override;

private:
    eCResourceModule2 & m_Module;
};

// The action page: opening it flushes every cache; its text is empty.
class ENGINE_EXPORT eCResourceFlushStatistic : public eCStatisticText
{
public:
    explicit eCResourceFlushStatistic(eCResourceModule2 & a_Module);

    void              Update() override;
    eCStatisticView * CreateView(eCGuiWindow2 * a_pParent) override;

private:
    eCResourceModule2 & m_Module;
};

// The page of one cache, named after its kind.
class ENGINE_EXPORT eCResourceCacheStatistic : public eCStatisticText
{
public:
    explicit eCResourceCacheStatistic(eCResourceCache2 const & a_Cache);

    void Update() override;

private:
    eCResourceCache2 const & m_Cache;
};

// Which resources a list shows.
enum eEResourceListFilter : TSI32
{
    eEResourceListFilter_All      = 0,
    eEResourceListFilter_Failed   = 1,
    eEResourceListFilter_Unloaded = 2,
    eEResourceListFilter_Pending  = 3,
    eEResourceListFilter_Loaded   = 4,
    eEResourceListFilter_Used     = 5,
    eEResourceListFilter_Count    = 6
};

// A list of a cache's resources: "Index", "Name", "State", "Lock", "Frame",
// "Data", "Cache", "Hash".
class ENGINE_EXPORT eCResourceListStatistic : public eCStatisticList
{
public:
    static constexpr TSI32 ms_iColumnCount = 8;

    // "All Resources", "Failed Resources" ... "Used Resources".
    static bCString GetListTitle(eEResourceListFilter a_enuFilter);

    eCResourceListStatistic(eCResourceCache2 const & a_Cache, eEResourceListFilter a_enuFilter);

    TSI32    GetColumnCount() override { return ms_iColumnCount; }
    bCString GetColumnName(TSI32 a_iColumn) override;
    TSBool   FirstItem() override;
    TSBool   NextItem() override;
    TSBool   FilterItem() const override;
    bCString GetItemText(TSI32 a_iColumn) override;

private:
    // Moves to the next hashed resource from the current place (bucket and
    // chain order); false at the end.
    TSBool Advance();

    eCResourceCache2 const & m_Cache;
    eEResourceListFilter     m_enuFilter;
    TSU32                    m_u32Bucket = 0;
    eCResource2 *            m_pResource = nullptr;
    TSI32                    m_iIndex    = -1; // position in the walk over all hashed resources
};

#endif

/*
 * Turns the contents of the resource caches into readable form, as a text report and as a tree of
 * statistics pages. CollectStatistics walks a cache's hash buckets and fills a record, which Dump,
 * the module's summary and the page of each kind then format. The list pages walk the same buckets
 * themselves, one resource at a time, and leave the choice of rows to a filter. The figures are a
 * snapshot: the text pages clear their items and build them again on each Update. Opening the
 * flush page is the one step here that acts on the caches instead of reading them.
 */
#include "engine/components/resource/ts_resourcestatistics2.h"

#include "engine/components/resource/ts_resource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/io/archivesystem/ts_archivefile.h"

namespace
{
    // Indexed by column number, so the order must match the cases of GetItemText: 0 is the running
    // index and 7 the bucket.
    char const * const g_apcColumns[eCResourceListStatistic::ms_iColumnCount] = {"Index", "Name", "State", "Lock",
                                                                                 "Frame", "Data", "Cache", "Hash"};
    // Indexed by the filter's value, so the order must follow the enumerators. A new enumerator
    // without a label here still compiles, but leaves a null pointer in the last place.
    char const * const g_apcFilters[eEResourceListFilter_Count]               = {"All",     "Failed", "Unloaded",
                                                                                 "Pending", "Loaded", "Used"};

    // The in-use share of the soft limit; none of a limit of 0.
    TSF32 InUseFraction(TSU32 a_u32InUse, TSI32 a_iSoftLimit)
    {
        // The result is a fraction and is not clamped: 49 MiB in use against a soft limit of 196
        // MiB gives 0.25, and more in use than the limit gives a value above 1.
        TSU32 const u32Soft = static_cast<TSU32>(a_iSoftLimit);
        return u32Soft ? static_cast<TSF32>(a_u32InUse) / static_cast<TSF32>(u32Soft) : 0.0f;
    }

    bCString Size(TSU32 a_u32Bytes)
    {
        return g_FormatResourceSize(a_u32Bytes);
    }

    bool Accepts(eEResourceListFilter a_enuFilter, eCResource2 const & a_Resource, TSU32 a_u32Frame)
    {
        // Failed, Unloaded, Pending and Loaded compare the state and exclude each other. Used is a
        // separate test that depends on the frame, so a resource can appear there and in a state's
        // list too. A resource in some other state passes none of the four state filters, but
        // still shows under All.
        switch (a_enuFilter)
        {
        case eEResourceListFilter_All:
            return true;
        case eEResourceListFilter_Failed:
            return a_Resource.GetResourceState() == eEResourceState_Failed;
        case eEResourceListFilter_Unloaded:
            return a_Resource.GetResourceState() == eEResourceState_Unloaded;
        case eEResourceListFilter_Pending:
            return a_Resource.GetResourceState() == eEResourceState_Pending;
        case eEResourceListFilter_Loaded:
            return a_Resource.GetResourceState() == eEResourceState_Loaded;
        case eEResourceListFilter_Used:
            return g_IsResourceInUse(a_Resource, a_u32Frame);
        default:
            return false;
        }
    }
} // namespace

// Picks the unit by powers of 1024 and compares before rounding: 1023 gives "1023 bytes", 1536
// gives "1.50 KB", and 1048575 is still below the MB threshold, so it prints as "1024.00 KB". The
// largest 32-bit value prints as "4.00 GB".
bCString g_FormatResourceSize(TSU32 a_u32Bytes)
{
    if (a_u32Bytes < 0x400)
        return bCString::GetFormattedString("%d bytes", static_cast<int>(a_u32Bytes));
    TSF32 const fBytes = static_cast<TSF32>(a_u32Bytes);
    if (a_u32Bytes < 0x100000)
        return bCString::GetFormattedString("%4.2f KB", static_cast<double>(fBytes * (1.0f / 1024.0f)));
    if (a_u32Bytes < 0x40000000)
        return bCString::GetFormattedString("%4.2f MB", static_cast<double>(fBytes * (1.0f / 1048576.0f)));
    return bCString::GetFormattedString("%4.2f GB", static_cast<double>(fBytes * (1.0f / 1073741824.0f)));
}

bool g_IsResourceInUse(eCResource2 const & a_Resource, TSU32 a_u32Frame)
{
    // In use means that the data is loaded and the resource is either locked or was stamped in
    // this frame or the one before. At frame 100 a stamp of 99 counts and one of 98 does not. The
    // subtraction is unsigned, so it also holds when the counter wraps: frame 0 minus stamp
    // 0xFFFFFFFF is 1. A stamp ahead of the frame gives a huge difference and does not count.
    return a_Resource.IsDataLoaded() && (a_Resource.IsLocked() || a_u32Frame - a_Resource.GetCacheFrame() <= 1);
}

// --- the cache's record and report ----------------------------------------------------------

void eCResourceCache2::CollectStatistics(SStats & a_Stats) const
{
    // Everything is reset first, so callers may pass an uninitialised record, and a record cannot
    // be used to add up several caches.
    a_Stats                    = SStats{};
    // These three are the cache's own running counters, copied and not recounted. The counts per
    // state come from the walk below, so a line such as "Loaded: n resources (x data)" joins
    // figures from two sources.
    a_Stats.m_u32HashedCount   = m_u32HashedCount;
    a_Stats.m_u32CachedBytes   = m_u32CachedBytes;
    a_Stats.m_u32QueuedBytes   = m_u32QueuedBytes;
    // Starts at the fixed cost of the cache itself, so an empty cache reports that amount; the
    // walk adds the share of each resource.
    a_Stats.m_u32OverheadBytes = ms_u32CacheOverhead;
    for (TSU32 u32Bucket = 0; u32Bucket < BucketCount; ++u32Bucket)
    {
        TSU32 u32Count = 0;
        for (eCResource2 const * pResource = m_apBuckets[u32Bucket]; pResource; pResource = pResource->GetHashNext())
        {
            ++u32Count;
            TSU32 u32Data = 0, u32Overhead = 0;
            pResource->CalculateFootprint(u32Data, u32Overhead);
            switch (pResource->GetResourceState())
            {
            case eEResourceState_Loaded:
                ++a_Stats.m_u32LoadedCount;
                break;
            case eEResourceState_Unloaded:
                ++a_Stats.m_u32UnloadedCount;
                break;
            case eEResourceState_Pending:
                ++a_Stats.m_u32PendingCount;
                break;
            case eEResourceState_Failed:
                ++a_Stats.m_u32FailedCount;
                break;
            // Any state without a case of its own lands here, so the five state counts together
            // equal the number of resources walked.
            default:
                ++a_Stats.m_u32InvalidCount;
                break;
            }
            // Counted apart from the state above: a resource in use is also in one of the state
            // counts, so the two must not be added together.
            if (g_IsResourceInUse(*pResource, m_u32Frame))
            {
                ++a_Stats.m_u32InUseCount;
                a_Stats.m_u32InUseBytes += u32Data;
            }
            // Takes the larger of the resource's recorded data size and its calculated footprint:
            // 300 recorded against 200 calculated adds 300. The in-use bytes above take the
            // footprint alone, so a resource never adds more there than here.
            a_Stats.m_u32DataBytes += pResource->GetDataSize() > u32Data ? pResource->GetDataSize() : u32Data;
            a_Stats.m_u32OverheadBytes += u32Overhead;
        }
        // Bucket 0 sets the starting values. Without that the minimum would stay at its initial 0,
        // as no count is below it. The comparisons are strict, so the lowest index wins a tie:
        // counts of 3, 1, 1, 5 give a minimum of 1 at index 1 and a maximum of 5 at index 3.
        if (u32Bucket == 0 || u32Count < a_Stats.m_u32MinCount)
        {
            a_Stats.m_u32MinCount  = u32Count;
            a_Stats.m_u32MinBucket = u32Bucket;
        }
        if (u32Bucket == 0 || u32Count > a_Stats.m_u32MaxCount)
        {
            a_Stats.m_u32MaxCount  = u32Count;
            a_Stats.m_u32MaxBucket = u32Bucket;
        }
    }
}

eCStatistic * eCResourceCache2::CreateStatistics() const
{
    // Builds one node for the cache with one list below it per filter, and returns the node
    // without attaching it; the module's page adds it as a child.
    eCResourceCacheStatistic * pNode = new eCResourceCacheStatistic(*this);
    // Children are put first as they are added: the last list goes in first.
    for (TSI32 i = eEResourceListFilter_Count - 1; i >= 0; --i)
        pNode->AddChild(new eCResourceListStatistic(*this, static_cast<eEResourceListFilter>(i)));
    return pNode;
}

void eCResourceCache2::Dump(eCArchiveFile & a_File)
{
    SStats Stats;
    CollectStatistics(Stats);
    bCString const strHeavy = bCString("+") + bCString('=', 62);
    bCString const strLight = bCString("+") + bCString('-', 62);
    bCString const strTable = bCString("+") + bCString('-', 124);
    // Works on a copy because ToUpper changes the string in place; the cache's own kind name is
    // also the title of its page.
    bCString       strKind  = m_strKindName;
    strKind.ToUpper();

    a_File.WriteLine(strHeavy);
    a_File.WriteLine(bCString::GetFormattedString("| >>>>>>>>>  %s CACHE", strKind.GetText()));
    a_File.WriteLine(strHeavy);
    // GetPreset adds the preset key with its default when it is missing, so writing a report can
    // also add to the configuration. The text pointers here and below belong to temporary strings
    // that live until the end of the statement; kept in a variable of their own they would dangle.
    a_File.WriteLine(bCString::GetFormattedString("| Preset    : %s", eCResourceModule2::GetPreset().GetText()));
    a_File.WriteLine(bCString::GetFormattedString("| Soft-Limit: %s", Size(m_u32SoftLimit).GetText()));
    a_File.WriteLine(bCString::GetFormattedString("| Hard-Limit: %s", Size(m_u32HardLimit).GetText()));
    a_File.WriteLine(strHeavy);
    a_File.WriteLine(bCString::GetFormattedString("| Frame     : %d", static_cast<int>(m_u32Frame)));
    a_File.WriteLine(bCString::GetFormattedString("| Hashed    : %d", static_cast<int>(m_u32HashedCount)));
    a_File.WriteLine(bCString::GetFormattedString("| Cached    : %s", Size(m_u32CachedBytes).GetText()));
    a_File.WriteLine(bCString::GetFormattedString("| Queued    : %s", Size(m_u32QueuedBytes).GetText()));
    a_File.WriteLine(strLight);
    a_File.WriteLine(bCString::GetFormattedString("| Min       : %4d resources (Idx: %3d)",
                                                  static_cast<int>(Stats.m_u32MinCount),
                                                  static_cast<int>(Stats.m_u32MinBucket)));
    a_File.WriteLine(bCString::GetFormattedString("| Max       : %4d resources (Idx: %3d)",
                                                  static_cast<int>(Stats.m_u32MaxCount),
                                                  static_cast<int>(Stats.m_u32MaxBucket)));
    // The count is made a float before the division, which would otherwise drop the fraction: 6
    // resources in 4 buckets would average 1, not 1.50.
    a_File.WriteLine(
        bCString::GetFormattedString("| Average   : %4.2f resources",
                                     static_cast<double>(static_cast<TSF32>(Stats.m_u32HashedCount) / BucketCount)));
    a_File.WriteLine(bCString::GetFormattedString(
        "| Total     : %4d resources (%s overhead, %s data)", static_cast<int>(Stats.m_u32HashedCount),
        Size(Stats.m_u32OverheadBytes).GetText(), Size(Stats.m_u32DataBytes).GetText()));
    a_File.WriteLine(strLight);
    a_File.WriteLine(bCString::GetFormattedString("| InUse     : %4d resources (%s data)",
                                                  static_cast<int>(Stats.m_u32InUseCount),
                                                  Size(Stats.m_u32InUseBytes).GetText()));
    a_File.WriteLine(bCString::GetFormattedString("| Loaded    : %4d resources (%s data)",
                                                  static_cast<int>(Stats.m_u32LoadedCount),
                                                  Size(Stats.m_u32CachedBytes).GetText()));
    a_File.WriteLine(bCString::GetFormattedString("| Pending   : %4d resources (%s data)",
                                                  static_cast<int>(Stats.m_u32PendingCount),
                                                  Size(Stats.m_u32QueuedBytes).GetText()));
    a_File.WriteLine(
        bCString::GetFormattedString("| Unloaded  : %4d resources", static_cast<int>(Stats.m_u32UnloadedCount)));
    a_File.WriteLine(
        bCString::GetFormattedString("| Failed    : %4d resources", static_cast<int>(Stats.m_u32FailedCount)));
    a_File.WriteLine(
        bCString::GetFormattedString("| Invalid   : %4d resources", static_cast<int>(Stats.m_u32InvalidCount)));
    a_File.WriteLine(strTable);

    // The two tables: resources in use, then the failed ones, in bucket order.
    for (int iTable = 0; iTable < 2; ++iTable)
    {
        a_File.WriteLine(bCString(iTable == 0 ? "|             IN USE" : "|             FAILED"));
        a_File.WriteLine(strTable);
        // The widths pad but do not cut: a title of more than 50 characters is written in full and
        // pushes the columns after it to the right. The rows below use the same format, which
        // keeps them aligned with this heading.
        a_File.WriteLine(
            bCString::GetFormattedString("| %-50s | %-11s | %-11s", "File Title", "Data Size", "Cached Size"));
        a_File.WriteLine(strTable);
        for (TSU32 u32Bucket = 0; u32Bucket < BucketCount; ++u32Bucket)
            for (eCResource2 const * pResource = m_apBuckets[u32Bucket]; pResource;
                 pResource                     = pResource->GetHashNext())
            {
                // The same tests and the same frame as in CollectStatistics, so the rows of the
                // two tables match the InUse and Failed counts printed above.
                bool const bListed = iTable == 0 ? g_IsResourceInUse(*pResource, m_u32Frame)
                                                 : pResource->GetResourceState() == eEResourceState_Failed;
                if (bListed)
                    a_File.WriteLine(bCString::GetFormattedString(
                        "| %-50s | %-11s | %-11s", pResource->GetFileTitleA().GetText(),
                        Size(pResource->GetDataSize()).GetText(), Size(pResource->GetCachedSize()).GetText()));
            }
        a_File.WriteLine(strTable);
    }
    // An empty line sets this report apart from that of the next cache in the same file.
    a_File.WriteLine(bCString());
}

// --- the module's pages ------------------------------------------------------------------------

eCResourceModuleStatistic::eCResourceModuleStatistic(eCResourceModule2 & a_Module)
    : eCStatisticText(bCString("Cache")), m_Module(a_Module)
{
    // Children are put first as they are added: the caches go in last to
    // first, the action page last of all.
    for (TSI32 i = a_Module.GetCacheCount() - 1; i >= 0; --i)
        if (eCResourceCache2 * pCache = a_Module.GetCache(static_cast<eEResourceType>(i)))
            AddChild(pCache->CreateStatistics());
    // Being added last, the flush page ends up ahead of all the caches.
    AddChild(new eCResourceFlushStatistic(a_Module));
}

void eCResourceModuleStatistic::Update()
{
    // Without this, each Update would append another full set of lines to the old ones.
    RemoveAllItems();
    // Must start at zero, since the loop only adds to it, while the record of a single cache is
    // reset by CollectStatistics.
    eCResourceCache2::SStats Totals = {};
    AddTopic(bCString("Summary:"));
    for (TSI32 i = 0; i < m_Module.GetCacheCount(); ++i)
    {
        eCResourceCache2 const * pCache = m_Module.GetCache(static_cast<eEResourceType>(i));
        if (!pCache)
            continue;
        eCResourceCache2::SStats Stats;
        pCache->CollectStatistics(Stats);
        AddValue(pCache->GetKindName());
        AddDetail(bCString::GetFormattedString(
            "%d cached (%s data), %d queued (%s data), %d total (%s overhead)",
            static_cast<int>(Stats.m_u32LoadedCount), Size(Stats.m_u32CachedBytes).GetText(),
            static_cast<int>(Stats.m_u32PendingCount), Size(Stats.m_u32QueuedBytes).GetText(),
            static_cast<int>(Stats.m_u32HashedCount), Size(Stats.m_u32OverheadBytes).GetText()));
        // The one fraction serves twice: multiplied by 100 for the text and unscaled for the
        // percentage argument. With 5 MiB in use and a soft limit of 20 MiB the text says 25.00%
        // and the argument is 0.25.
        TSF32 const fInUse = InUseFraction(Stats.m_u32InUseBytes, pCache->GetSoftLimit());
        AddDetailPercentage(bCString::GetFormattedString("%d in use (%s data) [%4.2f%% of %s soft-limit]",
                                                         static_cast<int>(Stats.m_u32InUseCount),
                                                         Size(Stats.m_u32InUseBytes).GetText(),
                                                         static_cast<double>(100.0f * fInUse),
                                                         Size(static_cast<TSU32>(pCache->GetSoftLimit())).GetText()),
                            fInUse);
        // Only the fields printed under "Totals:" are summed; the others, such as the data bytes
        // and the bucket extremes, stay 0 in this record. A new totals line needs its sum added
        // here.
        Totals.m_u32InUseCount += Stats.m_u32InUseCount;
        Totals.m_u32InUseBytes += Stats.m_u32InUseBytes;
        Totals.m_u32LoadedCount += Stats.m_u32LoadedCount;
        Totals.m_u32CachedBytes += Stats.m_u32CachedBytes;
        Totals.m_u32PendingCount += Stats.m_u32PendingCount;
        Totals.m_u32QueuedBytes += Stats.m_u32QueuedBytes;
        Totals.m_u32HashedCount += Stats.m_u32HashedCount;
        Totals.m_u32OverheadBytes += Stats.m_u32OverheadBytes;
    }
    AddDelimiter();
    AddTopic(bCString("Totals:"));
    AddValue(bCString::GetFormattedString("%d resources in use (%s data)", static_cast<int>(Totals.m_u32InUseCount),
                                          Size(Totals.m_u32InUseBytes).GetText()));
    AddValue(bCString::GetFormattedString("%d resources cached (%s data)", static_cast<int>(Totals.m_u32LoadedCount),
                                          Size(Totals.m_u32CachedBytes).GetText()));
    AddValue(bCString::GetFormattedString("%d resources queued (%s data)", static_cast<int>(Totals.m_u32PendingCount),
                                          Size(Totals.m_u32QueuedBytes).GetText()));
    AddValue(bCString::GetFormattedString("%d resources hashed (%s overhead)",
                                          static_cast<int>(Totals.m_u32HashedCount),
                                          Size(Totals.m_u32OverheadBytes).GetText()));
    AddDelimiter();
    AddTopic(bCString("Settings:"));
    AddValue(bCString::GetFormattedString("Preset: %s", eCResourceModule2::GetPreset().GetText()));
}

// The module cannot be copied, so m_Module refers to the live one, and the page must not be used
// after the module is gone.
eCResourceFlushStatistic::eCResourceFlushStatistic(eCResourceModule2 & a_Module)
    : eCStatisticText(bCString("=== [Flush Caches] ===")), m_Module(a_Module)
{
}

void eCResourceFlushStatistic::Update()
{
    // The page has no text of its own. Flushing here would repeat it with every refresh, so the
    // action sits in CreateView.
    RemoveAllItems();
}

eCStatisticView * eCResourceFlushStatistic::CreateView(eCGuiWindow2 * a_pParent)
{
    // Creating the view is the command: the caches are flushed each time the page is opened,
    // before the empty text view is made.
    m_Module.FlushCaches();
    return eCStatisticText::CreateView(a_pParent);
}

eCResourceCacheStatistic::eCResourceCacheStatistic(eCResourceCache2 const & a_Cache)
    : eCStatisticText(a_Cache.GetKindName()), m_Cache(a_Cache)
{
}

void eCResourceCacheStatistic::Update()
{
    RemoveAllItems();
    eCResourceCache2::SStats Stats;
    m_Cache.CollectStatistics(Stats);

    AddTopic(bCString("Extensions:"));
    AddValue(bCString::GetFormattedString("Compiled: %s", m_Cache.GetCompiledExt().GetText()));
    // Joins the raw extensions with a separator between them but none at the end; for the Image
    // kind this reads "Raw: .dds; .tga; .jpg; .bmp; .png".
    bCString strRaw("Raw: ");
    for (TSI32 i = 0; i < m_Cache.GetRawExts().GetCount(); ++i)
    {
        if (i != 0)
            strRaw += "; ";
        strRaw += m_Cache.GetRawExts()[i];
    }
    AddValue(strRaw);
    AddDelimiter();
    AddTopic(bCString("Limits:"));
    AddValue(
        bCString::GetFormattedString("Soft limit: %s", Size(static_cast<TSU32>(m_Cache.GetSoftLimit())).GetText()));
    AddValue(
        bCString::GetFormattedString("Hard limit: %s", Size(static_cast<TSU32>(m_Cache.GetHardLimit())).GetText()));
    AddDelimiter();
    AddTopic(bCString("Hash:"));
    AddValue(bCString::GetFormattedString(
        "Avg: %4.2f resources",
        static_cast<double>(static_cast<TSF32>(Stats.m_u32HashedCount) / eCResourceCache2::BucketCount)));
    AddValue(bCString::GetFormattedString("Min: %u resources (Idx: %u)", Stats.m_u32MinCount, Stats.m_u32MinBucket));
    AddValue(bCString::GetFormattedString("Max: %u resources (Idx: %u)", Stats.m_u32MaxCount, Stats.m_u32MaxBucket));
    AddValue(bCString::GetFormattedString("Total: %u resources (%s overhead, %s data)", Stats.m_u32HashedCount,
                                          Size(Stats.m_u32OverheadBytes).GetText(),
                                          Size(Stats.m_u32DataBytes).GetText()));
    AddDelimiter();
    AddTopic(bCString("Cache:"));
    AddValue(bCString::GetFormattedString("Cached: %d resources (%s data)", static_cast<int>(Stats.m_u32LoadedCount),
                                          Size(Stats.m_u32CachedBytes).GetText()));
    // Computed as on the module's summary page, so both show the same share for the same state of
    // the cache.
    TSF32 const fInUse = InUseFraction(Stats.m_u32InUseBytes, m_Cache.GetSoftLimit());
    AddValuePercentage(bCString::GetFormattedString("InUse: %d resources (%s data) [%4.2f%% of %s soft-limit]",
                                                    static_cast<int>(Stats.m_u32InUseCount),
                                                    Size(Stats.m_u32InUseBytes).GetText(),
                                                    static_cast<double>(100.0f * fInUse),
                                                    Size(static_cast<TSU32>(m_Cache.GetSoftLimit())).GetText()),
                       fInUse);
    AddDelimiter();
    AddTopic(bCString("Queue:"));
    AddValue(bCString::GetFormattedString("Queued: %d resources (%s data)", static_cast<int>(Stats.m_u32PendingCount),
                                          Size(Stats.m_u32QueuedBytes).GetText()));
}

// --- the lists -------------------------------------------------------------------------------

bCString eCResourceListStatistic::GetListTitle(eEResourceListFilter a_enuFilter)
{
    // The unsigned cast lets one comparison cover both ends of the range, as a value of -1 becomes
    // 0xFFFFFFFF. Anything out of range gets an empty title instead of a read past the table.
    if (static_cast<TSU32>(a_enuFilter) >= static_cast<TSU32>(eEResourceListFilter_Count))
        return bCString();
    // The label is made a bCString first because two plain character pointers cannot be added. The
    // Failed filter gives "Failed Resources".
    return bCString(g_apcFilters[a_enuFilter]) + " Resources";
}

eCResourceListStatistic::eCResourceListStatistic(eCResourceCache2 const & a_Cache, eEResourceListFilter a_enuFilter)
    : eCStatisticList(GetListTitle(a_enuFilter)), m_Cache(a_Cache), m_enuFilter(a_enuFilter)
{
}

bCString eCResourceListStatistic::GetColumnName(TSI32 a_iColumn)
{
    return a_iColumn >= 0 && a_iColumn < ms_iColumnCount ? bCString(g_apcColumns[a_iColumn]) : bCString();
}

// Steps to the next resource of the chain, or to the head of the next bucket that is not empty.
// Called with no current resource it searches from the bucket after m_u32Bucket, which FirstItem
// relies on. At the end it returns false with m_pResource null and the index unchanged.
TSBool eCResourceListStatistic::Advance()
{
    m_pResource = m_pResource ? m_pResource->GetHashNext() : nullptr;
    while (!m_pResource)
    {
        if (++m_u32Bucket >= eCResourceCache2::BucketCount)
            return TSFalse;
        m_pResource = m_Cache.GetBucketHead(m_u32Bucket);
    }
    // Counts every resource walked, whether or not the filter accepts it, so the numbers in a
    // filtered list can have gaps: 3 may be followed by 17.
    ++m_iIndex;
    return TSTrue;
}

TSBool eCResourceListStatistic::FirstItem()
{
    // Starts the walk over. If bucket 0 is empty the index begins at -1, so that Advance raises it
    // to 0 for the first resource found. The walk keeps a plain pointer into the hash chain, so
    // the current resource must stay in the cache until the next step has been taken.
    m_u32Bucket = 0;
    m_pResource = m_Cache.GetBucketHead(0);
    m_iIndex    = m_pResource ? 0 : -1;
    return m_pResource ? TSTrue : Advance();
}

TSBool eCResourceListStatistic::NextItem()
{
    // Once the walk has ended, a further call returns false here without moving the bucket number
    // on.
    return m_pResource ? Advance() : TSFalse;
}

TSBool eCResourceListStatistic::FilterItem() const
{
    // Tests against the cache's present frame, so the Used list can change from one frame to the
    // next although no state has changed.
    return m_pResource && Accepts(m_enuFilter, *m_pResource, m_Cache.GetFrameCounter());
}

bCString eCResourceListStatistic::GetItemText(TSI32 a_iColumn)
{
    // Before the first item or after the last there is nothing to describe, and each column is
    // empty.
    if (!m_pResource)
        return bCString();
    switch (a_iColumn)
    {
    case 0:
        return bCString::GetFormattedString("%4d", static_cast<int>(m_iIndex));
    case 1:
        return m_pResource->GetFileTitleA();
    case 2:
        return bCString(g_GetResourceStateName(m_pResource->GetResourceState()));
    case 3:
        return m_pResource->IsLocked() ? bCString::GetFormattedString("locked (%3u)", m_pResource->GetLockCount())
                                       : bCString();
    case 4:
        // The stamp that g_IsResourceInUse compares with the cache's frame, which helps explain
        // why an unlocked resource is or is not in the Used list.
        return bCString::GetFormattedString("%8u", m_pResource->GetCacheFrame());
    case 5:
        return Size(m_pResource->GetDataSize());
    case 6:
        return Size(m_pResource->GetCachedSize());
    case 7:
        // Shows the bucket number worked out from the title, not a full hash value, so it can be
        // compared with the "Idx" of the Min and Max lines.
        return bCString::GetFormattedString(
            "%4d", static_cast<int>(eCResourceCache2::GetBucketIndex(m_pResource->GetFileTitleA())));
    default:
        return bCString();
    }
}

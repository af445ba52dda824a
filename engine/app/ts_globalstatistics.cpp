/*
 * Fills a tree of text and table views with live figures, and switches the screen that shows them.
 * A toggle builds the tree on the first show, when the root asks each registered module for its
 * statistics, and later toggles reuse that tree. The text views drop their items and build them
 * again from the timer or the memory admin on each Update, while the table view walks the memory
 * admin's allocation summaries through a cursor and copies no rows. Frame-rate samples belong to
 * the process rather than to a root, so they outlive the tree. The screen must let go of its
 * statistic before the tree is deleted.
 */
#include "engine/app/ts_globalstatistics.h"

#include <cstdlib>

#include "bedrock/kernel/ts_basemem.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_timer.h"

namespace
{
    constexpr TSU32 g_u32White      = 0xFFFFFFFF;
    constexpr TSU32 g_u32Yellow     = 0xFFFFFF00;
    constexpr TSU32 g_u32Red        = 0xFFFF0000;
    constexpr TSI32 g_iDetailIndent = 10;
    // Both the number of updates between two refreshes of the frame line and the divisor of the
    // average, so the two cannot drift apart.
    constexpr TSI32 g_iFrameSamples = 20;

    // The frame line and its samples, shared by every root of the process.
    struct SFrameSamples
    {
        // Kept between refreshes, because Update shows it every time but formats it only once per
        // full set of samples.
        bCString m_strLine;
        TSF32    m_fSum   = 0.0f;
        TSI32    m_iCount = 0;
    };

    // Allocated on the first call and never deleted, so the reference stays valid even while other
    // static objects are destroyed at exit.
    SFrameSamples & GetFrameSamples()
    {
        static SFrameSamples * s_pSamples = new SFrameSamples;
        return *s_pSamples;
    }

    // The sign comes as text, so the unit is chosen from the magnitude alone: 1536 with "-" gives
    // "-1.50 KB". The unit is picked before rounding, so 1048575, one byte short of a megabyte,
    // reads "1024.00 KB".
    bCString FormatMagnitude(TSU32 a_u32Magnitude, char const * a_pcSign)
    {
        if (a_u32Magnitude >= (1u << 30))
            return bCString::GetFormattedString(
                "%s%4.2f GB", a_pcSign, static_cast<double>(static_cast<TSF32>(a_u32Magnitude) / 1073741824.0f));
        if (a_u32Magnitude >= (1u << 20))
            return bCString::GetFormattedString("%s%4.2f MB", a_pcSign,
                                                static_cast<double>(static_cast<TSF32>(a_u32Magnitude) / 1048576.0f));
        if (a_u32Magnitude < 1024)
            return bCString::GetFormattedString("%s%d bytes", a_pcSign, static_cast<TSI32>(a_u32Magnitude));
        return bCString::GetFormattedString("%s%4.2f KB", a_pcSign,
                                            static_cast<double>(static_cast<TSF32>(a_u32Magnitude) / 1024.0f));
    }

    char const * GetSubSystemName(TSI32 a_iSubSystem)
    {
        return bCMemorySubSystemStack::GetMemorySubSystemName(static_cast<bEMemorySubSystem>(a_iSubSystem));
    }

    // The three lines of a subsystem.
    void AddSubSystemLines(eCStatisticText & a_Text, TSI32 a_iSubSystem)
    {
        // One snapshot feeds all three lines, so their figures belong together. The heading
        // carries the peak count. "Ptr" holds current bytes, peak bytes, current count, grow size
        // and grow count; "Heap" holds current bytes, peak bytes and the same current count.
        bSMemoryStatistics const Stats =
            bCMemoryAdmin::GetInstance().GetMemoryStatistics(static_cast<bEMemorySubSystem>(a_iSubSystem));
        a_Text.AddItem(bCString::GetFormattedString("%s %u", GetSubSystemName(a_iSubSystem), Stats.m_u32PeakCount),
                       g_u32Yellow, 0);
        // The strings behind these GetText pointers are temporaries that live until the end of the
        // full statement, so the formatting has to stay inside this one expression.
        a_Text.AddItem(bCString::GetFormattedString(
                           "Ptr :%s|%s|%u|%s|%i", g_FormatMemorySize(Stats.m_u32CurrentPtrBytes).GetText(),
                           g_FormatMemorySize(Stats.m_u32PeakPtrBytes).GetText(), Stats.m_u32CurrentCount,
                           g_FormatMemoryGrowSize(Stats.m_iGrowSize).GetText(), Stats.m_iGrowCount),
                       g_u32White, g_iDetailIndent);
        a_Text.AddItem(bCString::GetFormattedString(
                           "Heap:%s|%s|%u", g_FormatMemorySize(Stats.m_u32CurrentHeapBytes).GetText(),
                           g_FormatMemorySize(Stats.m_u32PeakHeapBytes).GetText(), Stats.m_u32CurrentCount),
                       g_u32White, g_iDetailIndent);
    }

    // The memory lists' full table.
    enum EColumn : TSI32
    {
        // The values index g_apcColumnNames and appear as plain numbers in the two column arrays,
        // so a new or moved entry means changing all three. GetSortMode also relies on the order:
        // text columns stand before EColumn_Line, numeric ones from there on.
        EColumn_Object,
        EColumn_Function,
        EColumn_File,
        EColumn_Line,
        EColumn_ItemCount,
        EColumn_MemorySize,
        EColumn_HeapSize,
        EColumn_HeapOverhead,
        EColumn_MaxPeak,
        EColumn_GrowSize,
        EColumn_GrowCount
    };

    char const * const g_apcColumnNames[] = {"Object",     "Function",    "File",      "Line",
                                             "Item Count", "Memory Size", "Heap Size", "Heap Overhead",
                                             "Max Peak",   "Grow Size",   "Grow Count"};

    TSI32 const g_aiOverviewColumns[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Shares the first four columns with the overview, then jumps to the grow size and grow count.
    // The lengths 6 and 9 are repeated in GetTableColumn and GetColumnCount and must follow any
    // change here.
    TSI32 const g_aiGrowingColumns[]  = {0, 1, 2, 3, 9, 10};
} // namespace

bCString g_FormatMemorySize(TSU32 a_u32Size)
{
    return FormatMagnitude(a_u32Size, "");
}

bCString g_FormatMemoryGrowSize(TSI32 a_iSize)
{
    // Negating in unsigned arithmetic keeps the lowest value defined: -2147483648 becomes
    // 2147483648 and prints as "-2.00 GB", where negating the signed value would overflow.
    TSU32 const u32Magnitude = a_iSize < 0 ? 0u - static_cast<TSU32>(a_iSize) : static_cast<TSU32>(a_iSize);
    return FormatMagnitude(u32Magnitude, a_iSize < 0 ? "-" : "");
}

// --- root ---------------------------------------------------------------------------------------

eCGeneralStatistic::eCGeneralStatistic() : eCStatisticText("Application")
{
    AddChild(new eCMemoryStatistics);
    eCModuleAdmin & Registry = eCModuleAdmin::GetInstance();
    // Null modules and modules that offer no statistic are skipped. The registry is read only
    // here, so a module registered later does not appear until the tree is destroyed and built
    // again.
    for (TSI32 i = 0, iCount = Registry.GetModuleCount(); i < iCount; ++i)
        if (eCEngineComponentBase * pModule = Registry.GetModule(i))
            if (eCStatistic * pStatistic = pModule->CreateStatistics())
                AddChild(pStatistic);
}

eCGeneralStatistic::~eCGeneralStatistic() = default;

// Clears the finished line along with the sum and count, so the frame line is blank again until 20
// new samples are in.
void eCGeneralStatistic::ResetFrameSamples()
{
    SFrameSamples & Samples = GetFrameSamples();
    Samples                 = SFrameSamples();
}

void eCGeneralStatistic::Update()
{
    // Without this the lines of earlier updates would pile up, since every Update adds its full
    // set again.
    RemoveAllItems();
    SFrameSamples & Samples = GetFrameSamples();
    eCTimer &       Timer   = eCTimer::GetInstance();
    // Tested before the current sample is added, so the average covers the 20 updates before this
    // one. Starting from nothing, updates 1 to 20 show an empty line and the 21st shows the first
    // average.
    if (Samples.m_iCount >= g_iFrameSamples)
    {
        // Stays at the origin when there is no application or no current camera.
        bCVector Position(0.0f, 0.0f, 0.0f);
        if (eCApplication * pApplication = eCApplication::GetInstance())
            if (eCCameraBase * pCamera = pApplication->GetCurrentCamera())
                Position = pCamera->GetPosition();
        // Only the frame rate is averaged, and the cast cuts its fraction off: a sum of 1199 over
        // 20 samples gives 59. Frame time and position are those of the moment of the refresh.
        Samples.m_strLine = bCString::GetFormattedString(
            "Fps: %d, Frame(sec): %f / Position: %.2f, %.2f, %.2f ",
            static_cast<TSI32>(Samples.m_fSum / static_cast<TSF32>(g_iFrameSamples)),
            static_cast<double>(Timer.GetFrameTimeInSeconds()), static_cast<double>(Position.GetX()),
            static_cast<double>(Position.GetY()), static_cast<double>(Position.GetZ()));
        Samples.m_fSum   = 0.0f;
        Samples.m_iCount = 0;
    }
    Samples.m_fSum += Timer.GetFPS();
    ++Samples.m_iCount;
    AddItem(Samples.m_strLine, g_u32White, 0);

    bSMemoryStatistics const All = bCMemoryAdmin::GetInstance().GetMemoryStatistics(bEMemorySubSystem_All);
    AddItem(bCString::GetFormattedString("Memusage: %d, Units: %d", static_cast<TSI32>(All.m_u32CurrentPtrBytes),
                                         static_cast<TSI32>(All.m_u32CurrentCount)),
            g_u32White, 0);
}

// --- memory -------------------------------------------------------------------------------------

eCMemoryStatistics::eCMemoryStatistics() : eCStatisticText("Memory")
{
    // Includes the "All" entry, which gets a node of its own, whereas the loop in Update stops
    // before it and lists the single subsystems only. Both loops need the enumeration to run
    // without gaps from Global to All.
    for (TSI32 i = bEMemorySubSystem_Global; i <= bEMemorySubSystem_All; ++i)
        AddChild(new eCMemorySubSystemMain(i));
}

eCMemoryStatistics::~eCMemoryStatistics() = default;

void eCMemoryStatistics::Update()
{
    RemoveAllItems();
    for (TSI32 i = bEMemorySubSystem_Global; i < bEMemorySubSystem_All; ++i)
        AddSubSystemLines(*this, i);
}

eCMemorySubSystemMain::eCMemorySubSystemMain(TSI32 a_iSubSystem)
    : eCStatisticText(GetSubSystemName(a_iSubSystem)), m_iSubSystem(a_iSubSystem)
{
    AddChild(new eCMemorySubSystemList(a_iSubSystem, TSFalse));
    AddChild(new eCMemorySubSystemList(a_iSubSystem, TSTrue));
    AddChild(new eCMemorySubSystemClear(a_iSubSystem));
}

eCMemorySubSystemMain::~eCMemorySubSystemMain() = default;

void eCMemorySubSystemMain::Update()
{
    RemoveAllItems();
    AddSubSystemLines(*this, m_iSubSystem);
}

eCMemorySubSystemClear::eCMemorySubSystemClear(TSI32 a_iSubSystem)
    : eCStatisticText("Clear"), m_iSubSystem(a_iSubSystem)
{
}

eCMemorySubSystemClear::~eCMemorySubSystemClear() = default;

// The reset is part of Update itself, so it happens again with each call; growth can add up only
// once this entry is no longer being updated.
void eCMemorySubSystemClear::Update()
{
    RemoveAllItems();
    AddItem("All GROW statistic values cleared. Open GROW list to view results.", g_u32Red, 0);
    bCMemoryAdmin::GetInstance().ResetGrowSizeAndCount(static_cast<bEMemorySubSystem>(m_iSubSystem));
}

eCMemorySubSystemList::eCMemorySubSystemList(TSI32 a_iSubSystem, TSBool a_bGrowing)
    : eCStatisticList(a_bGrowing ? "Growing" : "Overview"), m_iSubSystem(a_iSubSystem), m_bGrowing(a_bGrowing)
{
}

eCMemorySubSystemList::~eCMemorySubSystemList() = default;

// Every column query goes through this mapping, which lets one class serve both tables. Position 4
// is column 4, the item count, in the overview but column 9, the grow size, in the growing list.
TSI32 eCMemorySubSystemList::GetTableColumn(TSI32 a_iColumn) const
{
    if (m_bGrowing)
        return a_iColumn >= 0 && a_iColumn < 6 ? g_aiGrowingColumns[a_iColumn] : -1;
    return a_iColumn >= 0 && a_iColumn < 9 ? g_aiOverviewColumns[a_iColumn] : -1;
}

TSI32 eCMemorySubSystemList::GetColumnCount()
{
    return m_bGrowing ? 6 : 9;
}

bCString eCMemorySubSystemList::GetColumnName(TSI32 a_iColumn)
{
    TSI32 const iColumn = GetTableColumn(a_iColumn);
    return iColumn < 0 ? bCString() : bCString(g_apcColumnNames[iColumn]);
}

// Places the cursor before the first entry, and answers true even when there are no entries. Until
// NextItem finds one, FilterItem answers false and the item getters give an empty string or 0.
TSBool eCMemorySubSystemList::FirstItem()
{
    m_iBucket  = -1;
    m_pCurrent = nullptr;
    return TSTrue;
}

// Follows the chain of the current bucket to its end, then looks for the next bucket that is not
// empty. With entries A and B in bucket 1 alone, the calls yield A, then B, then false. Entries of
// all subsystems come up here; FilterItem sorts them out.
TSBool eCMemorySubSystemList::NextItem()
{
    if (m_pCurrent && m_pCurrent->m_pNext)
    {
        m_pCurrent = m_pCurrent->m_pNext;
        return TSTrue;
    }
    bCMemoryAdmin & Admin = bCMemoryAdmin::GetInstance();
    TSI32 const     iSize = Admin.GetAllocationSummeryHashSize();
    // Cleared before the search so that a table of size 0, or one already walked through, leaves
    // no old entry current.
    m_pCurrent            = nullptr;
    // The increment comes before the test, which is why FirstItem starts the bucket at -1: bucket
    // 0 is then the first one examined.
    while (++m_iBucket < iSize)
        if ((m_pCurrent = Admin.GetAllocationSummery(m_iBucket)) != nullptr)
            return TSTrue;
    return TSFalse;
}

TSBool eCMemorySubSystemList::FilterItem() const
{
    if (!m_pCurrent)
        return TSFalse;
    // A list made for "All" accepts every entry; any other list accepts only entries with its own
    // subsystem number.
    return m_iSubSystem == bEMemorySubSystem_All || static_cast<TSI32>(m_pCurrent->m_u32SubSystem) == m_iSubSystem;
}

bCString eCMemorySubSystemList::GetItemText(TSI32 a_iColumn)
{
    if (!m_pCurrent)
        return bCString();
    bSAllocationSummery const & Item = *m_pCurrent;
    switch (GetTableColumn(a_iColumn))
    {
    case EColumn_Object:
        return bCString(Item.m_acObjectName);
    case EColumn_Function:
        return bCString(Item.m_acFunctionName);
    case EColumn_File:
        return bCString(Item.m_acSourceFile);
    case EColumn_Line:
        return bCString::GetFormattedString("%d", Item.m_iLine);
    case EColumn_ItemCount:
        return bCString::GetFormattedString("%u", Item.m_u32ItemCount);
    case EColumn_MemorySize:
        return bCString::GetFormattedString("%u", Item.m_u32Footprint);
    case EColumn_HeapSize:
        return bCString::GetFormattedString("%u", Item.m_u32HeapFootprint);
    case EColumn_HeapOverhead:
        return bCString::GetFormattedString("%u", Item.m_u32HeapFootprint - Item.m_u32Footprint);
    case EColumn_MaxPeak:
        return bCString::GetFormattedString("%u", Item.m_u32MaxFootprint);
    case EColumn_GrowSize:
        return bCString::GetFormattedString("%d", Item.m_iGrowSize);
    case EColumn_GrowCount:
        return bCString::GetFormattedString("%d", Item.m_iGrowCount);
    default:
        return bCString();
    }
}

// The numeric twin of GetItemText. Object, function and file have no number and give 0, which
// matches GetSortMode naming them as string columns.
TSI32 eCMemorySubSystemList::GetItemData(TSI32 a_iColumn) const
{
    if (!m_pCurrent)
        return 0;
    bSAllocationSummery const & Item = *m_pCurrent;
    switch (GetTableColumn(a_iColumn))
    {
    case EColumn_Line:
        return Item.m_iLine;
    case EColumn_ItemCount:
        return static_cast<TSI32>(Item.m_u32ItemCount);
    case EColumn_MemorySize:
        return static_cast<TSI32>(Item.m_u32Footprint);
    case EColumn_HeapSize:
        return static_cast<TSI32>(Item.m_u32HeapFootprint);
    case EColumn_HeapOverhead:
        return static_cast<TSI32>(Item.m_u32HeapFootprint - Item.m_u32Footprint);
    case EColumn_MaxPeak:
        return static_cast<TSI32>(Item.m_u32MaxFootprint);
    case EColumn_GrowSize:
        return Item.m_iGrowSize;
    case EColumn_GrowCount:
        return Item.m_iGrowCount;
    default:
        return 0;
    }
}

eEStatisticListSortMode eCMemorySubSystemList::GetSortMode(TSI32 a_iColumn)
{
    TSI32 const iColumn = GetTableColumn(a_iColumn);
    // A position outside the table maps to -1 and therefore falls on the string side.
    return iColumn >= EColumn_Line ? eEStatisticListSortMode_Number : eEStatisticListSortMode_String;
}

// --- the switch ---------------------------------------------------------------------------------

eCGlobalStatistics::~eCGlobalStatistics()
{
    Destroy();
}

// Can be called repeatedly, as the destructor does after an explicit call: deleting a null root
// does nothing. A later toggle builds a new tree.
void eCGlobalStatistics::Destroy()
{
    if (m_Screen.IsShown())
        m_Screen.Hide();
    // Must come before the delete, or the screen would keep a pointer into the deleted tree.
    m_Screen.SetActiveStatistic(nullptr);
    delete m_pRoot;
    m_pRoot  = nullptr;
    m_bShown = TSFalse;
}

void eCGlobalStatistics::ToggleStatistics()
{
    bool bTestMode = false;
    eCConfigAdmin::GetInstance().GetValue<bool>("/Engine/Debug/TestMode", bTestMode, false);
    // Returns before m_bShown changes, so the flag and the screen stay in step when the toggle is
    // refused.
    if (!bTestMode)
        return;
    m_bShown = !m_bShown;
    if (!m_bShown)
    {
        m_Screen.Hide();
        return;
    }
    m_Screen.Show();
    // The root becomes the active statistic only when it is built; setting it on every show would
    // throw away the view that was open before hiding.
    if (!m_pRoot)
    {
        m_pRoot = new eCGeneralStatistic;
        m_Screen.SetActiveStatistic(m_pRoot);
    }
}

void eCGlobalStatistics::UpdateStatistics()
{
    m_Screen.Update();
}

/*
 * Keeps the scene's registry of nodes: a map from identifiers to counted entries, beside it a set
 * of the entry addresses that still exist, and name maps that keep templates apart from other
 * entities. A node and the proxies that refer to it share one entry, which leaves the map and the
 * set together when its last holder releases it. Registering and releasing work between Create,
 * which raises the initialised flag, and Shutdown, which lowers it. A global generation counter is
 * raised when an entry gains or loses its entity or is removed, so that remembered lookups expire.
 * Searches by name, by part of a name or by template walk these maps, and a list of deleted
 * template identifiers is loaded and saved separately.
 */
#include "engine/components/scene/ts_sceneadmin.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_statistic.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSceneAdmin, eCEngineComponentBase)

TSBool                    eCSceneAdmin::ms_bInitialised = TSFalse;
// Null means no tracing; Shutdown tests it before it builds its leak report.
eCSceneAdmin::eFTraceLine eCSceneAdmin::ms_pfnTrace     = nullptr;
// Whoever remembers a lookup result stores this number with it and trusts the result only while
// the number is unchanged. New code that changes an entry's entity or removes an entry has to
// raise it too.
TSU32                     g_u32EntityEntryGeneration    = 0;

namespace
{
    constexpr char const * g_pcDeletedTemplateList = "Data/Common/Templates/_Intern/DeletedTemplates.dtl";

    // The figures the entity and prefetch admins keep for the statistics
    // page.
    void GatherAdminFigures(eCEntityAdmin const & a_EntityAdmin, eCPrefetchAdmin const & a_PrefetchAdmin,
                            eSSceneStatistics & a_Figures)
    {
        auto const & Statistics         = a_EntityAdmin.GetStatistics();
        a_Figures.m_u32KilledLastFrame  = Statistics.m_u32KilledLastFrame;
        a_Figures.m_u64CollectTicks     = Statistics.m_u64Collect;
        a_Figures.m_u64ProcessTicks     = Statistics.m_u64Process;
        a_Figures.m_fProcessingRadius   = a_PrefetchAdmin.GetROISphere().GetRadius();
        a_Figures.m_iProcessingRange    = a_PrefetchAdmin.GetProcessingRangeEntityCount();
        a_Figures.m_iCachedIn           = a_PrefetchAdmin.GetCachedInEntityCount();
        a_Figures.m_iPrefetchNodes      = a_PrefetchAdmin.GetPrefetchTreeNodeCount();
        a_Figures.m_iPrefetchEntities   = a_PrefetchAdmin.GetPrefetchTreeEntityCount();
        a_Figures.m_iSceneNodes         = a_PrefetchAdmin.GetSceneTreeNodeCount();
        a_Figures.m_iSceneEntities      = a_PrefetchAdmin.GetSceneTreeEntityCount();
        a_Figures.m_iSceneVisuals       = a_PrefetchAdmin.GetSceneTreeVisualEntityCount();
        auto const & Timings            = a_PrefetchAdmin.GetTimings();
        // The five slots are matched by position with the labels in FillStatistics, so both lists
        // have to be changed together. Slot 0 is also the whole that the shares of slots 1 to 4
        // are worked out from.
        a_Figures.m_arrPrefetchTicks[0] = Timings.m_u64Prefetch;
        a_Figures.m_arrPrefetchTicks[1] = Timings.m_u64UpdatePrefetchTree;
        a_Figures.m_arrPrefetchTicks[2] = Timings.m_u64PrefetchScene;
        a_Figures.m_arrPrefetchTicks[3] = Timings.m_u64CacheInOutScene;
        a_Figures.m_arrPrefetchTicks[4] = Timings.m_u64UpdateSceneTree;
    }

    char FoldCase(char a_cChar)
    {
        // Folds the letters A to Z only, without regard to a locale; any other character, an
        // accented letter for instance, has to match exactly.
        return (a_cChar >= 'A' && a_cChar <= 'Z') ? static_cast<char>(a_cChar - 'A' + 'a') : a_cChar;
    }

    // The name begins with the part, ignoring case (an empty part begins
    // every name).
    TSBool BeginsWithNoCase(bCString const & a_strName, bCString const & a_strPart)
    {
        TSI32 const iLength = a_strPart.GetLength();
        // Checked before the loop, which reads as many characters of the name as the part has.
        if (a_strName.GetLength() < iLength)
            return TSFalse;
        char const * pcName = a_strName.GetText();
        char const * pcPart = a_strPart.GetText();
        for (TSI32 i = 0; i < iLength; ++i)
            if (FoldCase(pcName[i]) != FoldCase(pcPart[i]))
                return TSFalse;
        return TSTrue;
    }

    eCEntity * EntityOf(eCNode * a_pNode)
    {
        // Lets VisitMatches pass on the result of GetRoot without testing it for null first.
        return a_pNode ? a_pNode->QueryEntity() : nullptr;
    }

    // Ticks of a counter of the frequency in microseconds, without the
    // product overflowing; 0 without a frequency.
    TSU64 Microseconds(TSU64 a_u64Ticks, TSU64 a_u64Frequency)
    {
        if (a_u64Frequency == 0)
            return 0;
        // Whole seconds and the rest are converted apart, so the large tick count itself is not
        // multiplied by a million. At 10,000,000 Hz, 25,000,000 ticks are 2 whole seconds and a
        // rest of 5,000,000, which gives 2,000,000 + 500,000 = 2,500,000 microseconds.
        TSU64 const u64Whole = a_u64Ticks / a_u64Frequency;
        TSU64 const u64Rest  = a_u64Ticks % a_u64Frequency;
        // The rest is below the frequency; a frequency beyond 2^44 Hz would
        // let rest × 10^6 overflow, so such a counter is scaled down first.
        if (a_u64Frequency >= (TSU64(1) << 44))
            return u64Whole * 1000000u + u64Rest / (a_u64Frequency / 1000000u);
        return u64Whole * 1000000u + u64Rest * 1000000u / a_u64Frequency;
    }

    bCString FormatTiming(TSU64 a_u64Microseconds)
    {
        // 2500 microseconds are shown as "2.50 MS".
        return bCString::GetFormattedString("%4.2f MS", static_cast<double>(a_u64Microseconds) / 1000.0);
    }

    bCString FormatShare(TSU64 a_u64Microseconds, TSU64 a_u64Whole)
    {
        // The percentage is cut off, not rounded: 2 of 3 microseconds show 66%. A whole of 0, as
        // before anything was measured, shows 0% instead of dividing by zero.
        TSI32 const iShare = a_u64Whole ? static_cast<TSI32>(a_u64Microseconds * 100u / a_u64Whole) : 0;
        return bCString::GetFormattedString("%4.2f MS (%i%%)", static_cast<double>(a_u64Microseconds) / 1000.0, iShare);
    }

    // The "Scene" page: its lines are made afresh from the admin's figures on
    // every update.
    class eCSceneStatistic : public eCStatisticText
    {
    public:
        // The page keeps a reference to the admin and reads it on every update, so it must not be
        // updated once the admin is gone.
        explicit eCSceneStatistic(eCSceneAdmin const & a_Admin) : eCStatisticText(bCString("Scene")), m_Admin(a_Admin)
        {
        }
        void Update() override { eCSceneAdmin::FillStatistics(m_Admin.GetStatistics(), *this); }

    private:
        eCSceneAdmin const & m_Admin;
    };
} // namespace

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

eCDynamicEntity * eSEntityID::GetDynamicEntity() const
{
    // The stored kind is tested before the entity is asked. An entry held by proxies alone has no
    // entity and gives null here.
    return m_u8Kind == eEEntityType_Dynamic && m_pEntity ? m_pEntity->QueryDynamicEntity() : nullptr;
}

eCTemplateEntity * eSEntityID::GetTemplateEntity() const
{
    return m_u8Kind == eEEntityType_Template && m_pEntity ? m_pEntity->QueryTemplateEntity() : nullptr;
}

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

constinit eTModuleAccessor<eCSceneAdmin> g_SceneAdminAccessor("eCSceneAdmin");

eCSceneAdmin::eFTraceLine eCSceneAdmin::SetTraceSink(eFTraceLine a_pfnSink)
{
    // The former sink is returned so that a caller can put it back when done.
    eFTraceLine const pfnOld = ms_pfnTrace;
    ms_pfnTrace              = a_pfnSink;
    return pfnOld;
}

// Asked on every use of a reference, so an open-addressing set (linear
// probing, deletion by backward shift, at most half full) keyed by the
// mixed address: no division and no node per entry. The entry last found
// is answered without a probe while the entry generation stands (every
// removal raises it): a script's references are mostly to one entity in a
// row, its self.
struct eCSceneAdmin::SLiveEntries
{
    // The length is 0 or a power of two (64, then doubled), because slot numbers are wrapped with
    // length - 1 as a bit mask. An empty slot is null.
    std::vector<eSEntityID const *> m_arrSlots;
    std::size_t                     m_uCount                 = 0;
    // Mutable, because the const Contains updates the remembered entry and its generation.
    mutable eSEntityID const *      m_pLastFound             = nullptr;
    mutable TSU32                   m_u32LastFoundGeneration = 0;

    static std::size_t Home(eSEntityID const * a_pEntry, std::size_t a_uMask)
    {
        // Addresses of aligned objects share their low bits, and the mask keeps just the low bits
        // of the key. The shifts and the multiplication bring the higher bits down, so that
        // neighbouring entries do not crowd into a few slots.
        std::uint64_t u64Key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pEntry));
        u64Key ^= u64Key >> 33;
        u64Key *= 0xff51afd7ed558ccdull;
        u64Key ^= u64Key >> 33;
        return static_cast<std::size_t>(u64Key) & a_uMask;
    }

    // The slot of the entry, or the empty slot where it would go.
    std::size_t Find(eSEntityID const * a_pEntry) const
    {
        // The table must not be empty here, as the mask would wrap round to all ones. The search
        // ends because at least half of the slots are null, a rule that Insert keeps.
        std::size_t const uMask = m_arrSlots.size() - 1;
        std::size_t       uSlot = Home(a_pEntry, uMask);
        while (m_arrSlots[uSlot] && m_arrSlots[uSlot] != a_pEntry)
            uSlot = (uSlot + 1) & uMask;
        return uSlot;
    }

    bool Contains(eSEntityID const * a_pEntry) const
    {
        // The final test for null is needed: after Erase or Clear the remembered pointer is itself
        // null, and a null argument would otherwise count as found.
        if (a_pEntry == m_pLastFound && m_u32LastFoundGeneration == g_u32EntityEntryGeneration && a_pEntry)
            return true;
        // Compares addresses and does not read through the pointer, so it can be asked about an
        // entry that has been removed already. The test for an empty table has to come before
        // Find.
        if (!a_pEntry || m_arrSlots.empty() || m_arrSlots[Find(a_pEntry)] != a_pEntry)
            return false;
        m_pLastFound             = a_pEntry;
        m_u32LastFoundGeneration = g_u32EntityEntryGeneration;
        return true;
    }

    void Insert(eSEntityID const * a_pEntry)
    {
        // Grows before the table would be more than half full. The first entry makes 64 slots; the
        // 33rd needs 66 > 64 and doubles them to 128.
        if ((m_uCount + 1) * 2 > m_arrSlots.size())
        {
            std::vector<eSEntityID const *> arrOld;
            arrOld.swap(m_arrSlots);
            m_arrSlots.assign(arrOld.empty() ? 64 : arrOld.size() * 2, nullptr);
            // The mask has changed with the size, so every old entry is placed anew instead of
            // being copied slot by slot.
            for (eSEntityID const * pOld : arrOld)
                if (pOld)
                    m_arrSlots[Find(pOld)] = pOld;
        }
        // Looked up after the growth, because a slot number found earlier would belong to the old
        // table.
        std::size_t const uSlot = Find(a_pEntry);
        // Already in the set; the count must not rise, since it decides when the table grows.
        if (m_arrSlots[uSlot])
            return;
        m_arrSlots[uSlot] = a_pEntry;
        ++m_uCount;
    }

    void Erase(eSEntityID const * a_pEntry)
    {
        if (!Contains(a_pEntry))
            return;
        // Contains has just remembered this very entry, under the current generation, so it has to
        // be forgotten after that call. Otherwise the next question about the erased entry would
        // be answered with true without a probe.
        m_pLastFound            = nullptr;
        std::size_t const uMask = m_arrSlots.size() - 1;
        std::size_t       uHole = Find(a_pEntry);
        m_arrSlots[uHole]       = nullptr;
        --m_uCount;
        // Entries after the hole whose home does not lie between the hole
        // and themselves move into it, so that no search stops short.
        for (std::size_t uNext = (uHole + 1) & uMask; m_arrSlots[uNext]; uNext = (uNext + 1) & uMask)
        {
            // The second form of the test is for a run that wraps past the end of the table. With
            // the hole at 5 and an entry at 7, home 6 or 7 stays and home 5 moves. With the hole
            // at 62 of 64 slots and an entry at 1, homes 63, 0 and 1 stay and home 62 moves.
            std::size_t const uHome = Home(m_arrSlots[uNext], uMask);
            bool const bStays = uHole <= uNext ? (uHole < uHome && uHome <= uNext) : (uHole < uHome || uHome <= uNext);
            if (bStays)
                continue;
            // The moved entry leaves a new hole behind it, and the scan goes on from there until
            // it meets an empty slot.
            m_arrSlots[uHole] = m_arrSlots[uNext];
            m_arrSlots[uNext] = nullptr;
            uHole             = uNext;
        }
    }

    void Clear()
    {
        // Leaves a table of length 0, which Contains tests for and the next Insert replaces with
        // 64 slots.
        m_arrSlots.clear();
        m_uCount     = 0;
        m_pLastFound = nullptr;
    }
};

eCSceneAdmin::eCSceneAdmin() : m_pLiveEntries(new SLiveEntries), m_u32StaticEntityCount(0), m_u32DynamicEntityCount(0)
{
    // Answers remembered under an earlier generation no longer count once this admin exists.
    ++g_u32EntityEntryGeneration;
    g_RegisterEngineComponent(*this, "eCSceneAdmin");
}

eCSceneAdmin::~eCSceneAdmin()
{
    ++g_u32EntityEntryGeneration;
    delete m_pLiveEntries;
}

TSU16 eCSceneAdmin::GetVersion() const
{
    return 1;
}

bEResult eCSceneAdmin::Create()
{
    // The flag goes up before the entity admin is created, so that a registration made during that
    // call would not be refused. The bucket counts are set first, so the maps are ready by then.
    eCEngineComponentBase::Create();
    m_mapEntities.SetSize(ms_iEntityBuckets);
    m_mapEntityNames.SetSize(ms_iNameBuckets);
    m_mapTemplateNames.SetSize(ms_iNameBuckets);
    ms_bInitialised = TSTrue;
    ++g_u32EntityEntryGeneration;
    m_EntityAdmin.Create();
    return bEResult_Ok;
}

void eCSceneAdmin::Destroy()
{
    // The entity admin goes first, while the registry still has its entries. The map and the set
    // of live entries are then emptied together: an address left in the set would make a destroyed
    // entry look alive to IsLive and ReleaseEntry.
    m_EntityAdmin.Destroy();
    m_mapEntities.RemoveAll();
    m_pLiveEntries->Clear();
    ++g_u32EntityEntryGeneration;
    m_u32StaticEntityCount  = 0;
    m_u32DynamicEntityCount = 0;
    eCEngineComponentBase::Destroy();
}

bEResult eCSceneAdmin::Initialize()
{
    ApplyConfiguration();
    return bEResult_Ok;
}

void eCSceneAdmin::ApplyConfiguration()
{
    eSSceneOptions & Options = eSSceneOptions::GetInstance();
    // The sphere is centred on the origin, and the options supply its radius alone. Initialize
    // calls this, and it can be called again to hand changed options on to both admins.
    bCSphere         Sphere;
    Sphere.SetSphere(bCVector(0.0f, 0.0f, 0.0f), Options.m_EntityROI.Get());
    m_PrefetchAdmin.SetROISphere(Sphere);
    m_EntityAdmin.EnableProcessing(Options.m_ProcessEntitiesEnabled.Get());
}

bEResult eCSceneAdmin::Shutdown()
{
    if (!m_mapEntities.IsEmpty())
    {
        // Root templates hold the reference they were made with until now;
        // releasing one takes its tree out of the registry, so the roots are
        // gathered first.
        bTPtrArray<eCTemplateEntity *> arrRoots;
        GetRootTemplateEntities(arrRoots);
        for (eCTemplateEntity * pRoot : arrRoots)
            pRoot->ReleaseReference();
    }
    // Asked a second time because releasing the root templates may have emptied the registry. What
    // is left now is still held by somebody.
    if (!m_mapEntities.IsEmpty() && ms_pfnTrace)
    {
        ms_pfnTrace(bCString::GetFormattedString("eCSceneAdmin::Shutdown---> SceneEntities Dynamic(%d), Hybrid(%d)",
                                                 static_cast<TSI32>(m_u32DynamicEntityCount),
                                                 static_cast<TSI32>(m_u32StaticEntityCount)));
        for (auto const & Node : m_mapEntities)
        {
            // Entries of templates, of other nodes and of proxies without an entity give null and
            // are left out of the list.
            eCDynamicEntity const * const pEntity = Node.GetValue().GetDynamicEntity();
            if (!pEntity)
                continue;
            // The number shown is the entry's holder count, so it includes the proxies as well as
            // the entity itself.
            ms_pfnTrace(bCString::GetFormattedString("+ %s-Entity leaked with %d reference(s). (%s, %s)", "Dynamic",
                                                     static_cast<TSI32>(Node.GetValue().m_u16ReferenceCount),
                                                     Node.GetKey().GetText().GetText(), pEntity->GetName().GetText()));
        }
    }
    // Lowered last: while the root templates are released above, ReleaseEntry must still work, and
    // it refuses everything once the flag is down. Later releases return false and leave the
    // caller's pointer as it was.
    ms_bInitialised = TSFalse;
    ++g_u32EntityEntryGeneration;
    return bEResult_Ok;
}

// ---------------------------------------------------------------------------
// Statistics
// ---------------------------------------------------------------------------

eCStatistic * eCSceneAdmin::CreateStatistics()
{
    // The new page refers back to this admin, so the admin has to outlive its use.
    return new eCSceneStatistic(*this);
}

eSSceneStatistics eCSceneAdmin::GetStatistics() const
{
    eSSceneStatistics Figures;
    Figures.m_u32StaticEntities  = m_u32StaticEntityCount;
    Figures.m_u32DynamicEntities = m_u32DynamicEntityCount;
    // Ticks are passed on raw together with the counter's frequency; FillStatistics converts them
    // when it writes the lines.
    Figures.m_u64Frequency       = bCTimer::QueryPerformanceFrequency();
    GatherAdminFigures(m_EntityAdmin, m_PrefetchAdmin, Figures);
    return Figures;
}

void eCSceneAdmin::FillStatistics(eSSceneStatistics const & a_Figures, eCStatisticText & a_Page)
{
    // The page is filled from nothing each time; without this the lines of every update would pile
    // up. The method needs just the figures and a page, not an admin.
    a_Page.RemoveAllItems();
    a_Page.AddTopic("Entities:");
    a_Page.AddValue(bCString::GetFormattedString("Static: %d", static_cast<TSI32>(a_Figures.m_u32StaticEntities)));
    a_Page.AddValue(bCString::GetFormattedString("Dynamic: %d", static_cast<TSI32>(a_Figures.m_u32DynamicEntities)));
    a_Page.AddValue(
        bCString::GetFormattedString("Killed last frame: %d", static_cast<TSI32>(a_Figures.m_u32KilledLastFrame)));

    a_Page.AddTopic("Processing Range:");
    a_Page.AddValue(bCString::GetFormattedString("Radius: %f", static_cast<double>(a_Figures.m_fProcessingRadius)));
    a_Page.AddValue(bCString::GetFormattedString("Entities: %i", a_Figures.m_iProcessingRange));

    a_Page.AddTopic("Prefetcher:");
    a_Page.AddValue(bCString::GetFormattedString("Cached In Entities: %i", a_Figures.m_iCachedIn));
    a_Page.AddValue(bCString::GetFormattedString("Prefetch Tree Nodes: %i", a_Figures.m_iPrefetchNodes));
    a_Page.AddValue(bCString::GetFormattedString("Prefetch Tree Entities: %i", a_Figures.m_iPrefetchEntities));
    a_Page.AddValue(bCString::GetFormattedString("Scene Tree Nodes: %i", a_Figures.m_iSceneNodes));
    a_Page.AddValue(bCString::GetFormattedString("Scene Tree Entities: %i", a_Figures.m_iSceneEntities));
    a_Page.AddValue(bCString::GetFormattedString("Scene Tree Visual Entities: %i", a_Figures.m_iSceneVisuals));

    a_Page.AddTopic("Performance:");
    TSU64 const  u64Frequency         = a_Figures.m_u64Frequency;
    // In the order in which GatherAdminFigures fills the tick slots.
    char const * arrPrefetchLabels[5] = {
        "Prefetch:", "Update Prefetch Tree:", "Prefetch Scene:", "Cache In/Out Scene:", "Update Cached In Scene Tree:"};
    TSU64 const u64Prefetch = Microseconds(a_Figures.m_arrPrefetchTicks[0], u64Frequency);
    for (TSI32 i = 0; i < 5; ++i)
    {
        TSU64 const u64Line = Microseconds(a_Figures.m_arrPrefetchTicks[i], u64Frequency);
        a_Page.AddValue(arrPrefetchLabels[i]);
        // The first line is the whole and is shown without a percentage; the other four show their
        // share of it.
        a_Page.AddDetail(i == 0 ? FormatTiming(u64Line) : FormatShare(u64Line, u64Prefetch));
    }
    TSU64 const u64Collect    = Microseconds(a_Figures.m_u64CollectTicks, u64Frequency);
    TSU64 const u64Process    = Microseconds(a_Figures.m_u64ProcessTicks, u64Frequency);
    // The ticks are added before they are converted, because converting cuts off fractions. At
    // 10,000,000 Hz, 5 and 5 ticks are 0 microseconds each, but their sum of 10 ticks is 1.
    TSU64 const u64Processing = Microseconds(a_Figures.m_u64CollectTicks + a_Figures.m_u64ProcessTicks, u64Frequency);
    a_Page.AddValue("Processing:");
    a_Page.AddDetail(FormatTiming(u64Processing));
    a_Page.AddValue("Collect:");
    a_Page.AddDetail(FormatShare(u64Collect, u64Processing));
    a_Page.AddValue("Process:");
    a_Page.AddDetail(FormatShare(u64Process, u64Processing));
}

// ---------------------------------------------------------------------------
// Identifier registry
// ---------------------------------------------------------------------------

eSEntityID * eCSceneAdmin::RegisterEntity(eCNode * a_pNode, bCPropertyID const & a_ID)
{
    if (!ms_bInitialised || !a_pNode)
        return nullptr;
    // Stored in the entry so that GetDynamicEntity and GetTemplateEntity can turn down the wrong
    // kind without asking the node. A node that is neither dynamic nor a template is kept as a
    // plain node.
    TSU8 const u8Kind = static_cast<TSU8>(a_pNode->QueryDynamicEntity()    ? eEEntityType_Dynamic
                                          : a_pNode->QueryTemplateEntity() ? eEEntityType_Template
                                                                           : eEEntityType_Node);
    if (!a_pNode->IsValid())
        a_pNode->Create();
    // A copy, since CreateRandom may change it. The caller's identifier stays as it was, so the
    // identifier really used has to be read from the returned entry.
    bCPropertyID ID(a_ID);
    // A taken identifier is replaced by fresh random ones until one is free
    // or held by proxies only.
    for (;;)
    {
        bCEntityMap::bSNode * pNode = m_mapEntities.Find(ID);
        eSEntityID &          Entry = pNode ? pNode->GetValue() : *NewEntry(ID);
        // Registering the same node again under its identifier returns the entry without counting
        // another holder, so it must not be paid back with a second release.
        if (Entry.m_pEntity == a_pNode)
            return &Entry; // registered under it already
        // Either a new entry or one that proxies made before the node arrived. If one proxy
        // waited, the count goes from 1 to 2, and the proxy finds the node through the entry it
        // already holds.
        if (!Entry.m_pEntity)
        {
            Entry.m_u8Kind  = u8Kind;
            Entry.m_pEntity = a_pNode;
            // An earlier lookup may have remembered that this entry has no entity; raising the
            // generation makes it look again.
            ++g_u32EntityEntryGeneration;
            Entry.CountHolder();
            return &Entry;
        }
        // Reached only when another node holds the entry, so no unused entry is left behind if no
        // new identifier can be made.
        if (!ID.CreateRandom())
            return nullptr;
    }
}

eSEntityID * eCSceneAdmin::NewEntry(bCPropertyID const & a_ID)
{
    // The entry starts without a holder; both callers count one straight afterwards.
    m_mapEntities.AccessAt(a_ID)      = eSEntityID{nullptr, 0, eEEntityType_Node, nullptr};
    bCEntityMap::bSNode * const pNode = m_mapEntities.Find(a_ID);
    // Points at the key inside the map's own node, so it is valid just as long as the entry is in
    // the map. Callers keep the entry's address as well, so the map must not move its nodes while
    // they exist.
    pNode->GetValue().m_pID           = &pNode->GetKey();
    m_pLiveEntries->Insert(&pNode->GetValue());
    return &pNode->GetValue();
}

TSBool eCSceneAdmin::IsLive(eSEntityID const * a_pEntry) const
{
    return m_pLiveEntries->Contains(a_pEntry);
}

TSBool eCSceneAdmin::ReleaseEntry(eSEntityID *& a_pEntry, TSBool a_bEntity)
{
    // Refused before the pointer is touched, so here the caller keeps its value. On every later
    // path the pointer has been set to null, even when the result is false.
    if (!ms_bInitialised)
        return TSFalse;
    eSEntityID * const pEntry = a_pEntry;
    a_pEntry                  = nullptr;
    // Releasing nothing counts as success, which also makes a second release through the same
    // variable harmless.
    if (!pEntry)
        return TSTrue;
    // An entry removed meanwhile (the registry emptied, or released through
    // another copy of the pointer) is not touched.
    if (!m_pLiveEntries->Contains(pEntry))
        return TSFalse;
    // The last holder takes the entry with it. For an entity with one proxy the count is 2:
    // releasing the entity leaves 1 and an entry without an entity, and releasing the proxy then
    // removes it.
    if (pEntry->m_u16ReferenceCount <= 1)
    {
        ++g_u32EntityEntryGeneration;
        m_pLiveEntries->Erase(pEntry);
        // Copied, because the identifier belongs to the map node that Remove is about to destroy.
        bCPropertyID const ID(*pEntry->m_pID);
        m_mapEntities.Remove(ID);
        return TSTrue;
    }
    pEntry->UncountHolder();
    // The entity leaves; the proxies that remain resolve to null.
    if (a_bEntity)
    {
        // Entity and kind are reset together, so that the entry is again like one made for a proxy
        // alone. A node registered later under this identifier can take it over, and the waiting
        // proxies find that node.
        pEntry->m_pEntity = nullptr;
        pEntry->m_u8Kind  = eEEntityType_Node;
        ++g_u32EntityEntryGeneration;
    }
    return TSTrue;
}

TSBool eCSceneAdmin::UnregisterEntity(eSEntityID *& a_pEntry)
{
    // The flag says that the entity itself leaves, so the entry forgets it even if proxies still
    // hold the entry. UnregisterEntityProxy passes false and leaves the entity in place.
    return ReleaseEntry(a_pEntry, TSTrue);
}

eSEntityID * eCSceneAdmin::RegisterEntityProxy(bCPropertyID const & a_ID)
{
    if (!ms_bInitialised)
        return nullptr;
    bCEntityMap::bSNode * const pNode = m_mapEntities.Find(a_ID);
    // An unknown identifier gets an entry without an entity, so a reference can be made before its
    // entity is loaded. RegisterEntity fills the same entry later.
    eSEntityID &                Entry = pNode ? pNode->GetValue() : *NewEntry(a_ID);
    Entry.CountHolder();
    return &Entry;
}

eSEntityID * eCSceneAdmin::RegisterEntityProxy(eCNode * a_pNode)
{
    return HoldNodeEntry(a_pNode);
}

eSEntityID * eCSceneAdmin::HoldNodeEntry(eCNode * a_pNode)
{
    if (!ms_bInitialised || !a_pNode)
        return nullptr;
    // Uses the entry that the node already has and makes none: a node that was not registered
    // gives null. The pointer the node keeps may be older than the registry's contents, so it is
    // checked against the live set before it is counted.
    eSEntityID * const pEntry = a_pNode->GetEntityID();
    if (!pEntry || !m_pLiveEntries->Contains(pEntry))
        return nullptr;
    pEntry->CountHolder();
    return pEntry;
}

TSBool eCSceneAdmin::UnregisterEntityProxy(eSEntityID *& a_pEntry)
{
    return ReleaseEntry(a_pEntry, TSFalse);
}

eCNode * eCSceneAdmin::GetEntity(bCPropertyID const & a_ID, eEEntityType)
{
    // The type argument is not looked at. Null means either an unknown identifier or an entry that
    // proxies alone hold.
    bCEntityMap::bSNode const * const pNode = m_mapEntities.Find(a_ID);
    return pNode ? pNode->GetValue().m_pEntity : nullptr;
}

eCNode const * eCSceneAdmin::GetEntity(bCPropertyID const & a_ID, eEEntityType a_enuType) const
{
    // The other overload changes nothing, so casting the const away is just a way to share the
    // lookup.
    return const_cast<eCSceneAdmin *>(this)->GetEntity(a_ID, a_enuType);
}

// ---------------------------------------------------------------------------
// Name registries
// ---------------------------------------------------------------------------

eCSceneAdmin::bCNameMap & eCSceneAdmin::NameMapOf(eCEntity const & a_Entity)
{
    // The two maps keep a template and an entity of the same name apart. Remove an entity from the
    // map this chose for it, or it will not be found.
    return const_cast<eCEntity &>(a_Entity).QueryTemplateEntity() ? m_mapTemplateNames : m_mapEntityNames;
}

eCEntityNameInfo * eCSceneAdmin::RegisterNameInfo(eCEntity const & a_Entity, bCString const & a_strName)
{
    // Entities without a name are not recorded, and null tells the caller that there is no record.
    if (a_strName.IsEmpty())
        return nullptr;
    bCNameMap &         Map   = NameMapOf(a_Entity);
    bCNameMap::bSNode * pNode = Map.Find(a_strName);
    if (!pNode)
    {
        Map.AccessAt(a_strName);
        pNode                     = Map.Find(a_strName);
        // The record's name is the key inside the map node, so it lives exactly as long as the
        // record.
        pNode->GetValue().m_pName = &pNode->GetKey();
    }
    // No test for duplicates: an entity registered twice under a name is listed twice, and each
    // removal takes one listing away. The returned record is valid until the last entity of the
    // name is removed.
    pNode->GetValue().m_arrEntities.Add(const_cast<eCEntity *>(&a_Entity));
    return &pNode->GetValue();
}

TSBool eCEntityNameInfo::Remove(eCEntity * a_pEntity)
{
    eCEntity ** const pData  = m_arrEntities.GetArray();
    TSI32 const       iCount = m_arrEntities.GetCount();
    TSI32             iIndex = -1;
    // The entities lie from m_iFirst up to the end of the array; slots before that are free. The
    // search closes in from both ends, so the oldest and newest entities are found soonest. With
    // five entities from slot 0 it looks at 4, 0, 3, 1 and 2.
    for (TSI32 iLow = m_iFirst, iHigh = iCount - 1; iLow <= iHigh; ++iLow, --iHigh)
    {
        if (pData[iHigh] == a_pEntity)
        {
            iIndex = iHigh;
            break;
        }
        if (pData[iLow] == a_pEntity)
        {
            iIndex = iLow;
            break;
        }
    }
    if (iIndex < 0)
        return TSFalse;
    // Moves whichever side is shorter. With slots 0 to 5 in use and slot 1 leaving, one entity
    // lies before it and four after, so slot 0 moves to 1 and m_iFirst becomes 1.
    if (iIndex - m_iFirst < iCount - 1 - iIndex)
    {
        // Nearer the front: the ones before it move up a slot.
        std::memmove(pData + m_iFirst + 1, pData + m_iFirst,
                     sizeof(eCEntity *) * static_cast<size_t>(iIndex - m_iFirst));
        pData[m_iFirst++] = nullptr;
    }
    else
        m_arrEntities.RemoveAt(iIndex);
    // The count of the array includes the free slots at the front. With m_iFirst 5 and a count of
    // 9, 4 entities are left; 5 > 4, so they move down to slot 0 and the count becomes 4.
    TSI32 const iLeft = m_arrEntities.GetCount() - m_iFirst;
    if (iLeft == 0)
    {
        m_arrEntities.RemoveAll();
        m_iFirst = 0;
    }
    else if (m_iFirst > iLeft)
    {
        // The free slots at the front outnumber the entities: they move
        // down once, which the removals that made the slots pay for.
        std::memmove(pData, pData + m_iFirst, sizeof(eCEntity *) * static_cast<size_t>(iLeft));
        m_arrEntities.SetCount(iLeft);
        m_iFirst = 0;
    }
    return TSTrue;
}

TSBool eCSceneAdmin::RemoveFromName(bCNameMap & a_Map, eCEntityNameInfo * a_pInfo, eCEntity * a_pEntity)
{
    if (!a_pInfo)
        return TSFalse;
    // Copied, because the record's name is the key of the map node, and that node may be removed
    // below while the name is still needed.
    bCString const            strName(a_pInfo->GetName());
    bCNameMap::bSNode * const pNode = a_Map.Find(strName);
    // The record must be the very one this map keeps under the name; one from the other name map
    // is turned down and nothing changes.
    if (!pNode || &pNode->GetValue() != a_pInfo)
        return TSFalse;
    if (!pNode->GetValue().Remove(a_pEntity))
        return TSFalse;
    // Empty records do not stay in the map. CheckIfEntityNameExists relies on this, as it asks
    // just whether the key is there.
    if (pNode->GetValue().GetEntityCount() == 0)
        a_Map.Remove(strName);
    return TSTrue;
}

TSBool eCSceneAdmin::UnregisterNameInfo(eCDynamicEntity & a_Entity)
{
    // The entity remembers its record, so it is found even if the entity's name has changed since.
    // The pointer is cleared first, since the record may be destroyed by the removal; a second
    // call finds null and returns false.
    eCEntityNameInfo * const pInfo = a_Entity.m_pNameInfo;
    a_Entity.m_pNameInfo           = nullptr;
    return RemoveFromName(m_mapEntityNames, pInfo, &a_Entity);
}

TSBool eCSceneAdmin::UnregisterNameInfo(eCTemplateEntity & a_Template)
{
    // A template is looked up by its current name, so it has to be unregistered before the name is
    // changed.
    bCNameMap::bSNode * const pNode = m_mapTemplateNames.Find(a_Template.GetName());
    return pNode ? RemoveFromName(m_mapTemplateNames, &pNode->GetValue(), &a_Template) : TSFalse;
}

void eCSceneAdmin::ClearRegisteredEntities()
{
    // Dynamic entities forget their records first, so that none points into
    // the emptied registry.
    for (auto & Node : m_mapEntityNames)
        for (eCEntity * pEntity : Node.GetValue())
            if (eCDynamicEntity * pDynamic = pEntity->QueryDynamicEntity())
                pDynamic->m_pNameInfo = nullptr;
    // Template names are kept in their own map and are not touched.
    m_mapEntityNames.RemoveAll();
    m_mapEntityNames.SetSize(ms_iNameBuckets);
}

eCEntity * eCSceneAdmin::GetEntityByName(bCString const & a_strName)
{
    bCNameMap::bSNode * const pNode = m_mapEntityNames.Find(a_strName);
    return pNode && pNode->GetValue().GetEntityCount() > 0 ? pNode->GetValue().GetEntityAt(0) : nullptr;
}

eCEntity const * eCSceneAdmin::GetEntityByName(bCString const & a_strName) const
{
    return const_cast<eCSceneAdmin *>(this)->GetEntityByName(a_strName);
}

TSBool eCSceneAdmin::GetEntitiesByName(bCString const & a_strName, bTPtrArray<eCEntity *> & a_arrEntities) const
{
    // Emptied before the lookup, so an unknown name leaves an empty list and not the caller's old
    // contents.
    a_arrEntities.RemoveAll();
    bCNameMap::bSNode const * const pNode = m_mapEntityNames.Find(a_strName);
    if (!pNode || pNode->GetValue().GetEntityCount() == 0)
        return TSFalse;
    for (eCEntity * pEntity : pNode->GetValue())
        a_arrEntities.Add(pEntity);
    return TSTrue;
}

TSBool eCSceneAdmin::GetUniqueEntityByName(bCString const & a_strName, eCEntity *& a_pEntity) const
{
    bCNameMap::bSNode const * const pNode  = m_mapEntityNames.Find(a_strName);
    TSI32 const                     iCount = pNode ? pNode->GetValue().GetEntityCount() : 0;
    // Filled in even when the name is not unique: with three entities of the name the caller gets
    // one of them and the result false. Check the result, not the pointer, to learn whether the
    // name is unique.
    a_pEntity                              = iCount > 0 ? pNode->GetValue().GetEntityAt(0) : nullptr;
    return iCount == 1;
}

TSI32 eCSceneAdmin::GetNumEntitiesByName(bCString const & a_strName) const
{
    bCNameMap::bSNode const * const pNode = m_mapEntityNames.Find(a_strName);
    // An unknown name gives -1, not 0, so the result cannot be used as a plain count without a
    // test.
    return pNode ? pNode->GetValue().GetEntityCount() : -1;
}

TSBool eCSceneAdmin::CheckIfEntityNameExists(bCString const & a_strName) const
{
    // Looks among the entity names; a name that just a template has gives false.
    return m_mapEntityNames.Contains(a_strName);
}

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

eCTemplateEntity * eCSceneAdmin::GetTemplateEntityByName(bCString const & a_strName, TSBool a_bHelpers, TSBool a_bMulti,
                                                         TSBool)
{
    bCNameMap::bSNode * const pNode = m_mapTemplateNames.Find(a_strName);
    if (!pNode)
        return nullptr;
    for (eCEntity * pEntity : pNode->GetValue())
    {
        eCTemplateEntity * const pTemplate = pEntity->QueryTemplateEntity();
        // Each switch that is off rules out a group: a_bHelpers the helper parents, a_bMulti the
        // templates that are not single. The first one left in the record is returned, even if
        // more would fit.
        if (!pTemplate || (!a_bHelpers && pTemplate->IsHelperParent()) || (!a_bMulti && !pTemplate->IsSingleTemplate()))
            continue;
        return pTemplate;
    }
    return nullptr;
}

void eCSceneAdmin::GetTemplateEntities(bTPtrArray<eCTemplateEntity *> & a_arrTemplates, TSBool a_bMulti,
                                       TSBool a_bHelpers, TSBool, TSBool a_bReferencing, TSBool a_bSingle) const
{
    // Adds to the list without emptying it, unlike the other searches here, so several calls can
    // gather into one list.
    for (auto const & Node : m_mapEntities)
    {
        eCTemplateEntity * const pTemplate = Node.GetValue().GetTemplateEntity();
        if (!pTemplate)
            continue;
        TSBool const bSingle = pTemplate->IsSingleTemplate();
        // A template is left out as soon as one switch that is off applies to it. With both
        // a_bMulti and a_bSingle off nothing can pass, since every template is either single or
        // not.
        if ((!a_bMulti && !bSingle) || (!a_bHelpers && pTemplate->IsHelperParent()) || (!a_bSingle && bSingle) ||
            (!a_bReferencing && pTemplate->IsReferencedTemplateEntity()))
            continue;
        a_arrTemplates.Add(pTemplate);
    }
}

void eCSceneAdmin::GetRootTemplateEntities(bTPtrArray<eCTemplateEntity *> & a_arrTemplates) const
{
    a_arrTemplates.RemoveAll();
    for (auto const & Node : m_mapEntities)
        if (eCTemplateEntity * pTemplate = Node.GetValue().GetTemplateEntity())
            if (pTemplate->IsRoot())
                a_arrTemplates.Add(pTemplate);
}

TSI32 eCSceneAdmin::GetTemplateEntitiesByName(bCString const &                 a_strName,
                                              bTPtrArray<eCTemplateEntity *> & a_arrTemplates) const
{
    a_arrTemplates.RemoveAll();
    // Walks the whole registry and not the name map, so its cost grows with the number of entries,
    // but it also finds templates whose name was not registered.
    for (auto const & Node : m_mapEntities)
        if (eCTemplateEntity * pTemplate = Node.GetValue().GetTemplateEntity())
            if (pTemplate->GetName() == a_strName)
                a_arrTemplates.Add(pTemplate);
    return a_arrTemplates.GetCount();
}

// ---------------------------------------------------------------------------
// Part-name searches
// ---------------------------------------------------------------------------

// Calls a_Visit(entity) for every match in registry order until it returns
// false.
template <typename F>
void eCSceneAdmin::VisitMatches(bCString const & a_strPart, eEEntityType a_enuType, F && a_Visit) const
{
    // The node type stands for dynamic entities in this search. Asking for the dynamic type
    // itself, or for any other, visits nothing.
    if (a_enuType != eEEntityType_Template && a_enuType != eEEntityType_Node)
        return;
    // The map is being walked while a_Visit runs, so the visitor must not register or release
    // entities.
    for (auto const & Node : m_mapEntities)
    {
        eSEntityID const & Entry  = Node.GetValue();
        eCEntity *         pMatch = nullptr;
        if (a_enuType == eEEntityType_Template)
        {
            eCTemplateEntity * const pTemplate = Entry.GetTemplateEntity();
            if (!pTemplate)
                continue;
            // A template also matches through the name of its root: the part "wol" finds a
            // template "Alpha" whose root is called "Wolves".
            eCEntity * const pRoot = EntityOf(pTemplate->GetRoot());
            if ((pRoot && BeginsWithNoCase(pRoot->GetName(), a_strPart)) ||
                BeginsWithNoCase(pTemplate->GetName(), a_strPart))
                pMatch = pTemplate;
        }
        else if (eCDynamicEntity * pDynamic = Entry.GetDynamicEntity())
        {
            // Killed entities can still have an entry, so they are filtered out here.
            if (!pDynamic->IsKilled() && BeginsWithNoCase(pDynamic->GetName(), a_strPart))
                pMatch = pDynamic;
        }
        if (pMatch && !a_Visit(pMatch))
            return;
    }
}

TSI32 eCSceneAdmin::GetEntityCountByPartName(bCString const & a_strPart, eEEntityType a_enuType) const
{
    TSI32 iCount = 0;
    VisitMatches(a_strPart, a_enuType,
                 [&iCount](eCEntity *)
                 {
                     ++iCount;
                     return true;
                 });
    return iCount;
}

TSBool eCSceneAdmin::GetEntitiesByPartName(bCString const & a_strPart, bTPtrArray<eCEntity *> & a_arrEntities,
                                           eEEntityType a_enuType) const
{
    a_arrEntities.RemoveAll();
    VisitMatches(a_strPart, a_enuType,
                 [&a_arrEntities](eCEntity * a_pEntity)
                 {
                     a_arrEntities.Add(a_pEntity);
                     return true;
                 });
    return !a_arrEntities.IsEmpty();
}

eCEntity * eCSceneAdmin::GetEntityByPartName(bCString const & a_strPart, eEEntityType a_enuType, TSI32 a_iIndex) const
{
    // An index of -1 takes the first match in registry order and stops there, without collecting
    // or sorting. It can therefore differ from index 0: for "Wolf_b" and "Wolf_A" in that order,
    // -1 gives "Wolf_b" and 0 gives "Wolf_A".
    if (a_iIndex == -1)
    {
        eCEntity * pFirst = nullptr;
        VisitMatches(a_strPart, a_enuType,
                     [&pFirst](eCEntity * a_pEntity)
                     {
                         pFirst = a_pEntity;
                         return false;
                     });
        return pFirst;
    }
    // Other negative values end here, before the cast to size_t below would turn them into huge
    // numbers.
    if (a_iIndex < 0)
        return nullptr;
    std::vector<eCEntity *> arrMatches;
    VisitMatches(a_strPart, a_enuType,
                 [&arrMatches](eCEntity * a_pEntity)
                 {
                     arrMatches.push_back(a_pEntity);
                     return true;
                 });
    if (static_cast<size_t>(a_iIndex) >= arrMatches.size())
        return nullptr;
    // Stable, so that entities whose names are equal apart from case keep their registry order.
    // While the registry is unchanged, the same index gives the same entity, and a caller can step
    // through the matches until null.
    std::stable_sort(arrMatches.begin(), arrMatches.end(),
                     [](eCEntity * a_pLeft, eCEntity * a_pRight)
                     { return S_CompareEntityNames(&a_pLeft, &a_pRight) < 0; });
    return arrMatches[static_cast<size_t>(a_iIndex)];
}

TSI32 eCSceneAdmin::S_CompareEntityNames(void const * a_pLeft, void const * a_pRight)
{
    // Takes the addresses of two entity pointers, in the form that qsort passes them, and not the
    // entities themselves; the sort above therefore passes the addresses of its parameters.
    eCEntity const * const pLeft  = *static_cast<eCEntity * const *>(a_pLeft);
    eCEntity const * const pRight = *static_cast<eCEntity * const *>(a_pRight);
    return pLeft->GetName().CompareNoCase(pRight->GetName());
}

// ---------------------------------------------------------------------------
// Dynamic entity contexts
// ---------------------------------------------------------------------------

TSBool eCSceneAdmin::RegisterDynamicEntityContext(eCEntityDynamicContext & a_Context)
{
    // Stores the address alone, so a context has to be unregistered before it is destroyed.
    m_arrContexts.Add(&a_Context);
    return TSTrue;
}

TSBool eCSceneAdmin::UnregisterDynamicEntityContext(eCEntityDynamicContext & a_Context)
{
    // Searched from the end, so of two registrations of one context the later one goes; the
    // earlier one stays until the next call.
    for (TSI32 i = m_arrContexts.GetCount() - 1; i >= 0; --i)
        if (m_arrContexts[i] == &a_Context)
        {
            m_arrContexts.RemoveAt(i);
            return TSTrue;
        }
    return TSFalse;
}

// ---------------------------------------------------------------------------
// Deleted templates
// ---------------------------------------------------------------------------

bCString eCSceneAdmin::GetDeletedTemplateListFile()
{
    return bCString(g_pcDeletedTemplateList);
}

TSBool eCSceneAdmin::LoadDeletedTemplateList()
{
    eCArchiveFile File;
    if (!eCArchiveManager::GetInstance().GetFile(GetDeletedTemplateListFile(), File) || !File.IsValid() ||
        !File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        return TSFalse;
    // Emptied only once the file is open, so the list in memory survives a missing or unreadable
    // file.
    m_arrDeletedTemplates.RemoveAll();
    bCString strLine;
    while (File.ReadLine(strLine) > 0)
    {
        strLine.Trim();
        bCPropertyID ID;
        // Blank lines and lines that do not parse as an identifier are passed over without failing
        // the load.
        if (!strLine.IsEmpty() && ID.SetText(strLine))
            m_arrDeletedTemplates.Add(ID);
    }
    File.Close();
    return TSTrue;
}

TSBool eCSceneAdmin::SaveDeletedTemplateList()
{
    // Written beside the old list and renamed over it, so that a failed
    // write keeps the old one.
    bCMemoryStream Text;
    for (bCPropertyID const & ID : m_arrDeletedTemplates)
        Text.WriteLine(ID.GetText());
    TSU32 const u32Size = static_cast<TSU32>(Text.GetSize());
    // Writing leaves the position at the end, so the stream is set back to the start before its
    // bytes are fetched.
    Text.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * const pBytes     = u32Size ? Text.GetBuffer(u32Size) : nullptr;
    // An empty list has no bytes to point at. This gives SaveFile an address that is not null
    // together with size 0, so an empty list can be saved as well.
    static char const  s_cNothing = 0;
    return eCArchiveManager::GetInstance().SaveFile(GetDeletedTemplateListFile(),
                                                    pBytes ? static_cast<void const *>(pBytes) : &s_cNothing, u32Size);
}

TSBool eCSceneAdmin::AddDeletedTemplate(bCPropertyID const & a_ID)
{
    // Keeps an identifier from being added twice; false tells the caller that it was there
    // already.
    if (IsDeletedTemplate(a_ID))
        return TSFalse;
    m_arrDeletedTemplates.Add(a_ID);
    return TSTrue;
}

TSBool eCSceneAdmin::AddDeletedTemplate(eCTemplateEntity * a_pTemplate, TSBool a_bChildren)
{
    if (!a_pTemplate)
        return TSTrue;
    // The result is ignored on purpose of the return value below: a template that is listed
    // already is no failure, and its children are still gone through.
    AddDeletedTemplate(a_pTemplate->GetID());
    // Goes down the whole tree of templates. A child that is not a template arrives as null and
    // returns at once, so nothing below it is added.
    if (a_bChildren)
        for (eCNode * pChild = a_pTemplate->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            AddDeletedTemplate(pChild->QueryTemplateEntity(), TSTrue);
    return TSTrue;
}

TSBool eCSceneAdmin::RemoveDeletedTemplate(bCPropertyID const & a_ID)
{
    for (TSI32 i = m_arrDeletedTemplates.GetCount() - 1; i >= 0; --i)
        if (m_arrDeletedTemplates[i] == a_ID)
        {
            m_arrDeletedTemplates.RemoveAt(i);
            return TSTrue;
        }
    return TSFalse;
}

TSBool eCSceneAdmin::RemoveDeletedTemplate(eCTemplateEntity * a_pTemplate)
{
    // Takes off this one template and not its children, unlike AddDeletedTemplate with
    // a_bChildren; a tree has to be removed template by template.
    return a_pTemplate ? RemoveDeletedTemplate(a_pTemplate->GetID()) : TSFalse;
}

TSBool eCSceneAdmin::IsDeletedTemplate(bCPropertyID const & a_ID) const
{
    for (bCPropertyID const & ID : m_arrDeletedTemplates)
        if (ID == a_ID)
            return TSTrue;
    return TSFalse;
}

TSBool eCSceneAdmin::ClearTemplateEntities()
{
    return TSTrue;
}

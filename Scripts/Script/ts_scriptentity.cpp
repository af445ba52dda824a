#include "Scripts/Script/ts_scriptentity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include "Scripts/Script/ts_entitycolumn.h"
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/resource/ts_resource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_propertysetchanges.h"
#include "engine/components/scene/ts_areaadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/core/ts_timer.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/infos/ts_svmadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysets/ts_aizone_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/session/ts_session.h"
#include "game/session/ts_sessioncheats.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "game/world/ts_world.h"

Entity const None;

namespace
{
    typedef std::pair<eCEntity *, eCEntity *> SPair;

    // What tests decided; made on first use and kept to the end.
    struct STestControls
    {
        std::deque<int>                                                 m_arrNumbers;
        std::map<eCEntity *, eCEntity *>                                m_mapRooms;
        std::map<SPair, bool>                                           m_mapInView;
        std::map<SPair, bool>                                           m_mapBlocked;
        std::set<std::pair<eCEntity *, std::string>>                    m_setAreaProperties;
        std::map<eCEntity *, bCVector>                                  m_mapVelocities;
        std::map<eCEntity *, std::vector<bCString>>                     m_mapPropertyNames;
        float                                                           m_fPlayingTime = -1.0f;
        float                                                           m_fFrameTime   = -1.0f;
        float                                                           m_fTimeStamp   = -1.0f;
        std::set<eCEntity *>                                            m_setWaterContact;
        std::map<eCEntity *, std::string>                               m_mapStateGraphStates;
        int                                                             m_iDialogCamera = -1; // -1: not decided
        float                                                           m_fWorldTime    = -1.0f;
        bool                                                            m_bCameraPose   = false;
        bCMatrix                                                        m_matCameraPose;
        std::map<eCEntity *, std::pair<bCVector, float>>                m_mapSpheres;
        std::vector<std::pair<std::string, std::pair<bCVector, float>>> m_arrAreaSpheres;
        std::vector<std::pair<eCEntity *, std::pair<bCVector, float>>>  m_arrRoomSpheres;
    };

    STestControls & Controls()
    {
        static STestControls * const s_pControls = new STestControls;
        return *s_pControls;
    }

    // The entity classes share their nodes' class record, so the kind is
    // asked of the node itself.
    eCGeometryEntity const * Geometry(eCEntity const * a_pEntity)
    {
        return a_pEntity ? const_cast<eCEntity *>(a_pEntity)->QueryGeometryEntity() : nullptr;
    }

    gCCharacterMovement_PS const * EntityMovementOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCharacterMovement_PS const *>(
                               a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                         : nullptr;
    }

    SPair Ordered(eCEntity * a_pFirst, eCEntity * a_pSecond)
    {
        return a_pFirst < a_pSecond ? SPair(a_pFirst, a_pSecond) : SPair(a_pSecond, a_pFirst);
    }

    // Half the opening of the field of view, in degrees.
    constexpr float g_fHalfFOVDegrees = 60.0f;
    constexpr float g_fFarAway        = 3.4e38f;
} // namespace

// One registration of an entity shared by all its handles, and what it
// resolved to at the registry's entry generation of that moment: while the
// generation stays, no entry changed what it resolves to, and the answer
// stands without asking the registry.
struct Entity::SHandle : Entity::SHandleHead
{
    eCEntityProxy m_Proxy;
    eCEntity *    m_pEntity = nullptr; // the key of the record in the table
    // The record's place among the kept records while no handle holds it;
    // -1 while one does.
    int m_iKept = -1;
    // Whether the table finds the record by its entity (false once a record
    // of another entity at the address took its place).
    bool m_bListed = true;

    eCEntity * Resolve()
    {
        if (m_u32Generation != g_u32EntityEntryGeneration)
            ResolveNow();
        return m_pResolved;
    }

    [[gnu::noinline]] void ResolveNow()
    {
        m_pResolved        = m_Proxy.GetEntity();
        m_u32Generation    = g_u32EntityEntryGeneration;
        m_bDynamic         = m_pResolved && m_pResolved->QueryDynamicEntity();
        m_u32PlayerChanges = 0;
    }
};

namespace
{
    // The record each entity's new handles share, by the entity's address.
    // Made on first use and never destroyed, so that handles let go at the
    // end of the process still find it.
    template <typename T> std::unordered_map<eCEntity const *, T *> & HandleTable()
    {
        static auto * const s_pTable = new std::unordered_map<eCEntity const *, T *>;
        return *s_pTable;
    }

    unsigned int & HandleRecordCount()
    {
        static unsigned int s_uCount = 0;
        return s_uCount;
    }

    // The records found last, one slot for each run of addresses: a call by
    // name makes its handles again from the same few entities, and a slot
    // answers without the table's bucket search. A slot holds only a record
    // that is still alive (each record clears its slot before it goes) and
    // counts only while the table lists the record under its entity.
    constexpr unsigned    s_uRecentSlotBits = 10;
    constexpr std::size_t s_uRecentSlots    = std::size_t{1} << s_uRecentSlotBits;

    Entity::SHandle *& RecentSlot(eCEntity const * a_pEntity)
    {
        static Entity::SHandle * s_arrRecent[s_uRecentSlots] = {};
        std::uint64_t const      u64Key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(a_pEntity));
        return s_arrRecent[(u64Key * 0x9e3779b97f4a7c15ull) >> (64 - s_uRecentSlotBits)];
    }
} // namespace

namespace
{
    // Records whose last handle went, kept (with their registration) for the
    // next handle of the same entity: a call that makes its handles from
    // the pointers it is given, as every script called by name does, then
    // finds its entities' records instead of registering them anew. At most
    // s_uKeptRecords are kept (when full, one goes for each new one), and
    // none past the frame they were let go in (the engine timer's master
    // frame) or past ClearEntityLists.
    constexpr std::size_t s_uKeptRecords = 256;

    // Zero before any code runs and never destroyed (nothing to destroy),
    // so that handles let go at the end of the process still find it.
    struct SKeptRecords
    {
        Entity::SHandle * m_arrRecords[s_uKeptRecords];
        std::size_t       m_uCount;
        TSU32             m_u32Frame;
        // The engine's timer lives to the end of the process: asked for once.
        eCTimer const * m_pTimer;
    };
    SKeptRecords g_KeptRecords;

    TSU32 KeptFrameNow()
    {
        if (!g_KeptRecords.m_pTimer)
            g_KeptRecords.m_pTimer = &eCTimer::GetInstance();
        return g_KeptRecords.m_pTimer->GetMasterFrameCounter();
    }

    void TakeFromKept(Entity::SHandle * a_pHandle)
    {
        SKeptRecords &    Kept    = g_KeptRecords;
        std::size_t const uPlace  = static_cast<std::size_t>(a_pHandle->m_iKept);
        Entity::SHandle * pLast   = Kept.m_arrRecords[--Kept.m_uCount];
        Kept.m_arrRecords[uPlace] = pLast;
        pLast->m_iKept            = static_cast<int>(uPlace);
        a_pHandle->m_iKept        = -1;
    }

    // Lets the record go for good: out of the table (unless another record
    // of its address took its place), its registration released.
    void DeleteRecord(Entity::SHandle * a_pHandle)
    {
        Entity::SHandle *& rRecent = RecentSlot(a_pHandle->m_pEntity);
        if (rRecent == a_pHandle)
            rRecent = nullptr;
        delete a_pHandle;
    }

    [[gnu::noinline]] void DropRecord(Entity::SHandle * a_pHandle)
    {
        if (a_pHandle->m_bListed)
            HandleTable<Entity::SHandle>().erase(a_pHandle->m_pEntity);
        DeleteRecord(a_pHandle);
    }

    [[gnu::noinline]] void DropKeptRecords()
    {
        SKeptRecords & Kept = g_KeptRecords;
        while (Kept.m_uCount != 0)
        {
            Entity::SHandle * const pHandle = Kept.m_arrRecords[--Kept.m_uCount];
            pHandle->m_iKept                = -1;
            DropRecord(pHandle);
        }
    }
} // namespace

namespace
{
    // One share more of a found record, taken back from the kept ones.
    Entity::SHandle * ShareRecord(Entity::SHandle * a_pFound)
    {
        if (a_pFound->m_iKept >= 0)
        {
            TakeFromKept(a_pFound);
            ++HandleRecordCount();
        }
        ++a_pFound->m_uShares;
        return a_pFound;
    }

    // The table's answer, where the recent records had none: apart from the
    // common case, which then saves nothing it does not use.
    [[gnu::noinline]] Entity::SHandle * AcquireFromTable(eCEntity * a_pEntity)
    {
        Entity::SHandle *& rRecent = RecentSlot(a_pEntity);
        auto &             Table   = HandleTable<Entity::SHandle>();
        auto const         It      = Table.find(a_pEntity);
        // A record whose entity went (or that never resolved) stays with the
        // handles that hold it; the entity now at the address gets its own.
        if (It != Table.end() && It->second->Resolve() == a_pEntity)
        {
            rRecent = It->second;
            return ShareRecord(It->second);
        }
        auto * pHandle     = new Entity::SHandle;
        pHandle->m_pEntity = a_pEntity;
        pHandle->m_uShares = 1;
        pHandle->m_Proxy.SetEntity(a_pEntity);
        pHandle->ResolveNow();
        ++HandleRecordCount();
        if (It != Table.end())
        {
            // A kept record of the entity that went has no handle left to hold it.
            Entity::SHandle * const pOld = It->second;
            It->second                   = pHandle;
            pOld->m_bListed              = false;
            if (pOld->m_iKept >= 0)
            {
                TakeFromKept(pOld);
                DeleteRecord(pOld);
            }
        }
        else
            Table.emplace(a_pEntity, pHandle);
        rRecent = pHandle;
        return pHandle;
    }
} // namespace

Entity::SHandleHead * Entity::Acquire(eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return nullptr;
    SHandle * const pRecent = RecentSlot(a_pEntity);
    if (pRecent && pRecent->m_pEntity == a_pEntity && pRecent->m_bListed && pRecent->Resolve() == a_pEntity)
        return ShareRecord(pRecent);
    return AcquireFromTable(a_pEntity);
}

namespace
{
    // A record whose last handle went: kept, or let go (see KeptRecords).
    [[gnu::noinline]] void KeepOrDrop(Entity::SHandle * a_pHandle)
    {
        SKeptRecords & Kept     = g_KeptRecords;
        TSU32 const    u32Frame = KeptFrameNow();
        if (Kept.m_u32Frame != u32Frame)
        {
            DropKeptRecords();
            Kept.m_u32Frame = u32Frame;
        }
        // A record no longer in the table (another entity took the address)
        // or whose entity went is not found again; it goes at once.
        if (!a_pHandle->m_bListed || a_pHandle->Resolve() != a_pHandle->m_pEntity)
        {
            DropRecord(a_pHandle);
            return;
        }
        if (Kept.m_uCount >= s_uKeptRecords)
        {
            Entity::SHandle * const pGoing = Kept.m_arrRecords[0];
            TakeFromKept(pGoing);
            DropRecord(pGoing);
        }
        a_pHandle->m_iKept                 = static_cast<int>(Kept.m_uCount);
        Kept.m_arrRecords[Kept.m_uCount++] = a_pHandle;
    }
} // namespace

void Entity::Release(SHandleHead * a_pHead)
{
    if (!a_pHead || a_pHead->m_uShares != 0)
        return;
    auto * const pHandle = static_cast<SHandle *>(a_pHead);
    if (pHandle->m_iKept >= 0)
        return;
    --HandleRecordCount();
    // The common case in short: the frame the kept records are of, the
    // record listed and still resolving to its entity, and a place free.
    SKeptRecords & Kept = g_KeptRecords;
    if (Kept.m_pTimer && Kept.m_u32Frame == Kept.m_pTimer->GetMasterFrameCounter() && pHandle->m_bListed &&
        pHandle->m_u32Generation == g_u32EntityEntryGeneration && pHandle->m_pResolved == pHandle->m_pEntity &&
        Kept.m_uCount < s_uKeptRecords)
    {
        pHandle->m_iKept                   = static_cast<int>(Kept.m_uCount);
        Kept.m_arrRecords[Kept.m_uCount++] = pHandle;
        return;
    }
    KeepOrDrop(pHandle);
}

eCEntity * Entity::Refresh() const
{
    return static_cast<SHandle *>(m_pHandle)->Resolve();
}

eCEntityPropertySet * Entity::KeepPropertySet(EKeptSet a_enuSet) const
{
    static constexpr eEPropertySetType s_arrTypes[EKeptSet_Count] = {
        eEPropertySetType_NPC, eEPropertySetType_ScriptRoutine, eEPropertySetType_Navigation, eEPropertySetType_Party,
        eEPropertySetType_Interaction};
    SHandleHead * const pHead = m_pHandle;
    if (!pHead)
        return nullptr;
    eCEntity * const            pEntity = GetInstance();
    eCEntityPropertySet * const pSet    = pEntity ? pEntity->GetPropertySet(s_arrTypes[a_enuSet]) : nullptr;
    if (pHead->m_u32SetsGeneration != g_u32EntityEntryGeneration || pHead->m_u32SetChanges != g_u32PropertySetChanges)
    {
        pHead->m_uKeptSets         = 0;
        pHead->m_u32SetsGeneration = g_u32EntityEntryGeneration;
        pHead->m_u32SetChanges     = g_u32PropertySetChanges;
    }
    // Another kind of entity may read its content when asked: it is asked
    // each time.
    if (!pEntity || pHead->m_bDynamic)
    {
        pHead->m_arrKeptSets[a_enuSet] = pSet;
        pHead->m_uKeptSets |= 1u << a_enuSet;
    }
    return pSet;
}

Entity::Entity() = default;

Entity::Entity(eCEntity * a_pEntity) : m_pHandle(Acquire(a_pEntity)) {}

void Entity::AttachTo(eCEntity * a_pEntity)
{
    SHandleHead * const pOld = m_pHandle;
    m_pHandle                = Acquire(a_pEntity);
    if (pOld && --pOld->m_uShares == 0)
        Release(pOld);
}

unsigned int Entity::GetShareCount() const
{
    return m_pHandle ? m_pHandle->m_uShares : 0;
}

unsigned int Entity::GetHandleRecordCount()
{
    return HandleRecordCount();
}

// --- the world -------------------------------------------------------------------------------------------

Entity Entity::GetPlayer()
{
    gCSession * pSession = gCSession::GetInstance();
    return Entity(pSession ? pSession->GetPlayer() : nullptr);
}

Entity Entity::GetEntity(bCString const & a_strName)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return Entity(pScene ? pScene->GetEntityByName(a_strName) : nullptr);
}

float Entity::GetPlayingTimeInSeconds()
{
    // The time played, not the world's date, in seconds: the clock's own
    // count (the session's hours would round).
    if (Controls().m_fPlayingTime >= 0.0f)
        return Controls().m_fPlayingTime;
    gCClock_PS const * pClock = gCSession::GetInstance() ? gCSession::GetWorldClock() : nullptr;
    if (!pClock)
        return 0.0f;
    return static_cast<float>(static_cast<double>(pClock->GetDaysPlayed()) * 86400.0 +
                              static_cast<double>(pClock->GetSecondsPlayed()));
}

float Entity::GetWorldTime()
{
    if (Controls().m_fWorldTime >= 0.0f)
        return Controls().m_fWorldTime;
    eCEntity *   pWorld = GetEntity(bCString(gCWorld::ms_pcWorldEntityName)).GetInstance();
    auto const * pClock =
        pWorld ? static_cast<gCClock_PS const *>(pWorld->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
    if (!pClock)
        return 0.0f;
    return static_cast<float>(pClock->GetHour()) + static_cast<float>(pClock->GetMinute()) / 60.0f;
}

int Entity::GetRandomNumber(int a_iCount)
{
    if (a_iCount <= 0)
        return 0;
    std::deque<int> & arrNumbers = Controls().m_arrNumbers;
    if (!arrNumbers.empty())
    {
        int const iNumber = arrNumbers.front();
        arrNumbers.pop_front();
        int const iModulo = iNumber % a_iCount;
        return iModulo < 0 ? iModulo + a_iCount : iModulo;
    }
    return static_cast<int>(bCMersenneTwister::GetInstance().RandU32() % static_cast<unsigned int>(a_iCount));
}

namespace
{
    // The grid of a kept list's positions (see EntityList::CollectNear):
    // square cells on the ground plane (x and z), each with the indices of
    // the entities whose position lies in it; entities without a finite
    // position there (no geometry, gone, not finite, very far out) are kept
    // apart and are a candidate of every question.
    //
    // The grid stays in step with the entities through the world matrix
    // observer: every write of any entity's world matrix lands in one log of
    // moved entities that each grid reads up to its end before it answers
    // (the entities it holds are placed anew). It is built anew when the
    // registry's entries changed since (an entity came or went: a handle may
    // resolve elsewhere), when it fell behind the log (the log is dropped
    // when it grows long and nobody reads it), or when more of its entities
    // moved than it holds.
    class CNearGrid;

    constexpr double      g_dNearCell     = 256.0;
    constexpr double      g_dNearLimit    = 1.0e9; // farther out is kept apart
    constexpr float       g_fNearMaxReach = 1.0e8f;
    constexpr std::size_t g_uNearLogLimit = 1u << 16;
    constexpr TSU64       g_u64NearApart  = ~TSU64(0);
    constexpr TSU32       g_u32NearNoSlot = ~TSU32(0);

    struct SNearLog
    {
        std::vector<eCGeometryEntity const *> m_arrMoved;
        TSU64                                 m_u64Base = 0; // the count of moves dropped before m_arrMoved
        std::vector<CNearGrid *>              m_arrGrids;
    };

    SNearLog & NearLog()
    {
        static SNearLog * const s_pLog = new SNearLog;
        return *s_pLog;
    }

    TSU64 NearEnd(SNearLog const & a_Log)
    {
        return a_Log.m_u64Base + a_Log.m_arrMoved.size();
    }

    void NearObserve(eCGeometryEntity const & a_Entity)
    {
        SNearLog & Log = NearLog();
        if (Log.m_arrGrids.empty())
            return;
        if (Log.m_arrMoved.size() >= g_uNearLogLimit)
        {
            // Nobody read the log for long: it is dropped, and the grids
            // behind it are built anew when asked.
            Log.m_u64Base += Log.m_arrMoved.size();
            Log.m_arrMoved.clear();
        }
        Log.m_arrMoved.push_back(&a_Entity);
    }

    TSI64 NearCellOf(double a_dCoordinate)
    {
        return static_cast<TSI64>(std::floor(a_dCoordinate / g_dNearCell));
    }

    TSU64 NearKey(TSI64 a_i64X, TSI64 a_i64Z)
    {
        return (static_cast<TSU64>(static_cast<TSU32>(a_i64X)) << 32) | static_cast<TSU32>(a_i64Z);
    }

    class CNearGrid
    {
    public:
        explicit CNearGrid(std::vector<Entity> const & a_arrEntities) : m_arrEntities(a_arrEntities)
        {
            SNearLog & Log = NearLog();
            if (Log.m_arrGrids.empty())
                eCGeometryEntity::SetWorldMatrixObserver(&NearObserve);
            Log.m_arrGrids.push_back(this);
            Build();
        }
        ~CNearGrid()
        {
            SNearLog & Log = NearLog();
            Log.m_arrGrids.erase(std::find(Log.m_arrGrids.begin(), Log.m_arrGrids.end(), this));
            if (Log.m_arrGrids.empty())
            {
                eCGeometryEntity::SetWorldMatrixObserver(nullptr);
                Log.m_u64Base += Log.m_arrMoved.size();
                Log.m_arrMoved.clear();
            }
        }
        CNearGrid(CNearGrid const &)             = delete;
        CNearGrid & operator=(CNearGrid const &) = delete;

        void Collect(bCVector const & a_vecOrigin, float a_fReach, std::vector<TSU32> & a_arrIndices)
        {
            CatchUp();
            double const dMargin = 1.0 + 1.0e-3 * (static_cast<double>(a_fReach) + std::fabs(a_vecOrigin.GetX()) +
                                                   std::fabs(a_vecOrigin.GetZ()));
            double const dReach  = static_cast<double>(a_fReach) + dMargin;
            TSI64 const  i64X0   = NearCellOf(a_vecOrigin.GetX() - dReach);
            TSI64 const  i64X1   = NearCellOf(a_vecOrigin.GetX() + dReach);
            TSI64 const  i64Z0   = NearCellOf(a_vecOrigin.GetZ() - dReach);
            TSI64 const  i64Z1   = NearCellOf(a_vecOrigin.GetZ() + dReach);
            a_arrIndices.assign(m_arrApart.begin(), m_arrApart.end());
            double const dCells = static_cast<double>(i64X1 - i64X0 + 1) * static_cast<double>(i64Z1 - i64Z0 + 1);
            if (dCells > static_cast<double>(m_mapCells.size()))
            {
                for (auto const & Cell : m_mapCells)
                {
                    TSI64 const i64X = static_cast<TSI32>(static_cast<TSU32>(Cell.first >> 32));
                    TSI64 const i64Z = static_cast<TSI32>(static_cast<TSU32>(Cell.first));
                    if (i64X >= i64X0 && i64X <= i64X1 && i64Z >= i64Z0 && i64Z <= i64Z1)
                        a_arrIndices.insert(a_arrIndices.end(), Cell.second.begin(), Cell.second.end());
                }
            }
            else
                for (TSI64 i64X = i64X0; i64X <= i64X1; ++i64X)
                    for (TSI64 i64Z = i64Z0; i64Z <= i64Z1; ++i64Z)
                    {
                        auto const It = m_mapCells.find(NearKey(i64X, i64Z));
                        if (It != m_mapCells.end())
                            a_arrIndices.insert(a_arrIndices.end(), It->second.begin(), It->second.end());
                    }
            std::sort(a_arrIndices.begin(), a_arrIndices.end());
        }

    private:
        void Build()
        {
            m_mapCells.clear();
            m_arrApart.clear();
            m_mapIndexOf.clear();
            m_arrCellOf.assign(m_arrEntities.size(), g_u64NearApart);
            m_arrSlotOf.assign(m_arrEntities.size(), g_u32NearNoSlot);
            for (std::size_t i = 0; i < m_arrEntities.size(); ++i)
            {
                if (eCGeometryEntity const * pGeometry = Geometry(m_arrEntities[i].GetInstance()))
                    m_mapIndexOf[pGeometry] = static_cast<TSU32>(i);
                Place(static_cast<TSU32>(i));
            }
            m_u32Generation = g_u32EntityEntryGeneration;
            m_u64Read       = NearEnd(NearLog());
        }

        // The entity's cell as its position gives it now.
        TSU64 CellOf(TSU32 a_u32Index) const
        {
            eCGeometryEntity const * pGeometry = Geometry(m_arrEntities[a_u32Index].GetInstance());
            if (!pGeometry)
                return g_u64NearApart;
            bCVector const & vecPosition = pGeometry->GetWorldPosition();
            double const     dX          = vecPosition.GetX();
            double const     dZ          = vecPosition.GetZ();
            if (!(std::fabs(dX) < g_dNearLimit) || !(std::fabs(dZ) < g_dNearLimit) ||
                !std::isfinite(vecPosition.GetY()))
                return g_u64NearApart;
            return NearKey(NearCellOf(dX), NearCellOf(dZ));
        }

        void Place(TSU32 a_u32Index)
        {
            TSU64 const u64Cell = CellOf(a_u32Index);
            if (u64Cell == m_arrCellOf[a_u32Index] && m_arrSlotOf[a_u32Index] != g_u32NearNoSlot)
                return;
            Remove(a_u32Index);
            std::vector<TSU32> & arrCell = u64Cell == g_u64NearApart ? m_arrApart : m_mapCells[u64Cell];
            m_arrCellOf[a_u32Index]      = u64Cell;
            m_arrSlotOf[a_u32Index]      = static_cast<TSU32>(arrCell.size());
            arrCell.push_back(a_u32Index);
        }

        void Remove(TSU32 a_u32Index)
        {
            TSU32 const u32Slot = m_arrSlotOf[a_u32Index];
            if (u32Slot == g_u32NearNoSlot)
                return;
            TSU64 const          u64Cell = m_arrCellOf[a_u32Index];
            auto                 It      = m_mapCells.find(u64Cell);
            std::vector<TSU32> & arrCell = u64Cell == g_u64NearApart ? m_arrApart : It->second;
            TSU32 const          u32Last = arrCell.back();
            arrCell[u32Slot]             = u32Last;
            m_arrSlotOf[u32Last]         = u32Slot;
            arrCell.pop_back();
            m_arrSlotOf[a_u32Index] = g_u32NearNoSlot;
            if (u64Cell != g_u64NearApart && arrCell.empty())
                m_mapCells.erase(It);
        }

        void CatchUp()
        {
            SNearLog const & Log = NearLog();
            if (m_u32Generation != g_u32EntityEntryGeneration || m_u64Read < Log.m_u64Base ||
                NearEnd(Log) - m_u64Read > m_arrEntities.size())
                Build();
            else
            {
                for (std::size_t i = static_cast<std::size_t>(m_u64Read - Log.m_u64Base); i < Log.m_arrMoved.size();
                     ++i)
                {
                    auto const It = m_mapIndexOf.find(Log.m_arrMoved[i]);
                    if (It != m_mapIndexOf.end())
                        Place(It->second);
                }
                m_u64Read = NearEnd(Log);
            }
            // Read by every grid: the log starts again.
            if (std::all_of(Log.m_arrGrids.begin(), Log.m_arrGrids.end(),
                            [&Log](CNearGrid const * a_pGrid) { return a_pGrid->m_u64Read == NearEnd(Log); }))
            {
                SNearLog & Kept = NearLog();
                Kept.m_u64Base += Kept.m_arrMoved.size();
                Kept.m_arrMoved.clear();
            }
        }

        std::vector<Entity> const &                         m_arrEntities;
        std::unordered_map<TSU64, std::vector<TSU32>>       m_mapCells;
        std::vector<TSU32>                                  m_arrApart;
        std::unordered_map<eCGeometryEntity const *, TSU32> m_mapIndexOf;
        std::vector<TSU64>                                  m_arrCellOf;
        std::vector<TSU32>                                  m_arrSlotOf;
        TSU32                                               m_u32Generation = 0;
        TSU64                                               m_u64Read       = 0;
    };
} // namespace

namespace
{
    // Each entity's set of one type, as its GetPropertySet answered, and
    // what that rests on (see g_GetNPCSetColumn).
    struct SSetColumn
    {
        std::vector<eCEntityPropertySet *> m_arrSets;
        TSI32                              m_iType         = -1;
        TSU32                              m_u32Generation = 0;
        TSU32                              m_u32SetChanges = 0;
        // Every entity a dynamic one, whose sets a question reads as they are.
        bool m_bPlain = false;
    };
} // namespace

namespace
{
    // The place of each entity in a kept list (see
    // EntityList::CollectIndicesOf), and what it rests on.
    struct SPlaces
    {
        std::unordered_map<eCEntity const *, TSU32> m_mapIndexOf;
        std::vector<TSU32>                          m_arrUnresolved;
        TSU32                                       m_u32Generation = 0;
        bool                                        m_bBuilt        = false;
        // An entity held twice: the places cannot name each entry once.
        bool m_bTwice = false;
    };
} // namespace

struct EntityList::SBlock
{
    std::vector<Entity>         m_arrEntities;
    unsigned int                m_uViews = 0;
    std::unique_ptr<CNearGrid>  m_pGrid;
    std::unique_ptr<SSetColumn> m_pColumn;
    std::unique_ptr<SPlaces>    m_pPlaces;
};

EntityList::EntityList() = default;

EntityList::EntityList(SBlock * a_pBlock) : m_pBlock(a_pBlock)
{
    if (m_pBlock)
        ++m_pBlock->m_uViews;
}

EntityList::EntityList(EntityList const & a_Source) : EntityList(a_Source.m_pBlock) {}

EntityList & EntityList::operator=(EntityList const & a_Source)
{
    SBlock * const pOld = m_pBlock;
    m_pBlock            = a_Source.m_pBlock;
    if (m_pBlock)
        ++m_pBlock->m_uViews;
    if (pOld && --pOld->m_uViews == 0)
        delete pOld;
    return *this;
}

EntityList::~EntityList()
{
    if (m_pBlock && --m_pBlock->m_uViews == 0)
        delete m_pBlock;
}

Entity const * EntityList::begin() const
{
    return m_pBlock ? m_pBlock->m_arrEntities.data() : nullptr;
}

Entity const * EntityList::end() const
{
    return m_pBlock ? m_pBlock->m_arrEntities.data() + m_pBlock->m_arrEntities.size() : nullptr;
}

std::size_t EntityList::size() const
{
    return m_pBlock ? m_pBlock->m_arrEntities.size() : 0;
}

namespace
{
    bool g_bNearQuestions = true;
} // namespace

void EntityList::EnableNearQuestions(bool a_bEnable)
{
    g_bNearQuestions = a_bEnable;
}

bool EntityList::CollectNear(Entity const & a_Origin, float a_fReach, std::vector<TSU32> & a_arrIndices) const
{
    a_arrIndices.clear();
    eCGeometryEntity const * pOrigin = Geometry(a_Origin.GetInstance());
    if (!g_bNearQuestions || !m_pBlock || !pOrigin || !(a_fReach >= 0.0f) || !(a_fReach <= g_fNearMaxReach))
        return false;
    bCVector const & vecOrigin = pOrigin->GetWorldPosition();
    if (!(std::fabs(vecOrigin.GetX()) < g_dNearLimit) || !(std::fabs(vecOrigin.GetY()) < g_dNearLimit) ||
        !(std::fabs(vecOrigin.GetZ()) < g_dNearLimit))
        return false;
    if (!m_pBlock->m_pGrid)
        m_pBlock->m_pGrid = std::make_unique<CNearGrid>(m_pBlock->m_arrEntities);
    m_pBlock->m_pGrid->Collect(vecOrigin, a_fReach, a_arrIndices);
    return true;
}

bool EntityList::CollectIndicesOf(std::vector<eCEntity *> const & a_arrEntities,
                                  std::vector<TSU32> &            a_arrIndices) const
{
    a_arrIndices.clear();
    if (!m_pBlock)
        return false;
    if (!m_pBlock->m_pPlaces)
        m_pBlock->m_pPlaces = std::make_unique<SPlaces>();
    SPlaces & Places = *m_pBlock->m_pPlaces;
    if (!Places.m_bBuilt || Places.m_u32Generation != g_u32EntityEntryGeneration)
    {
        Places.m_mapIndexOf.clear();
        Places.m_arrUnresolved.clear();
        Places.m_bTwice                     = false;
        std::vector<Entity> const & arrList = m_pBlock->m_arrEntities;
        for (std::size_t i = 0; i < arrList.size(); ++i)
        {
            eCEntity const * const pEntity = arrList[i].GetInstance();
            if (!pEntity)
                Places.m_arrUnresolved.push_back(static_cast<TSU32>(i));
            else if (!Places.m_mapIndexOf.emplace(pEntity, static_cast<TSU32>(i)).second)
                Places.m_bTwice = true;
        }
        Places.m_u32Generation = g_u32EntityEntryGeneration;
        Places.m_bBuilt        = true;
    }
    if (Places.m_bTwice)
        return false;
    bool bUnresolved = false;
    for (eCEntity * const pEntity : a_arrEntities)
    {
        if (!pEntity)
        {
            bUnresolved = true;
            continue;
        }
        auto const It = Places.m_mapIndexOf.find(pEntity);
        if (It != Places.m_mapIndexOf.end())
            a_arrIndices.push_back(It->second);
    }
    if (bUnresolved)
        a_arrIndices.insert(a_arrIndices.end(), Places.m_arrUnresolved.begin(), Places.m_arrUnresolved.end());
    std::sort(a_arrIndices.begin(), a_arrIndices.end());
    a_arrIndices.erase(std::unique(a_arrIndices.begin(), a_arrIndices.end()), a_arrIndices.end());
    return true;
}

namespace
{
    // The lists kept for a frame, each a block that the lists hold one view
    // on. Made on first use and never destroyed, so that no handle is let
    // go after the scene at the end of the process.
    struct SEntityLists
    {
        EntityList::SBlock * m_pEntities      = nullptr;
        EntityList::SBlock * m_pNPCs          = nullptr;
        TSU32                ms_u32LastFrame  = 0;
        TSI32                m_iRegistryCount = -1;
    };

    SEntityLists & EntityLists()
    {
        static SEntityLists * const s_pLists = new SEntityLists;
        return *s_pLists;
    }

    // The kept list emptied for a new gathering: in place while no view but
    // the lists' own holds it, else in a fresh block (the views held keep
    // the old one whole, and the last of them lets it go). The handles of
    // a list emptied in place go to a_arrOld, so that the caller lets them
    // go after the new list holds its own: an entity in both lists keeps
    // its record, which is then found again, not let go and made anew
    // (beyond the few records kept, each with its registration).
    // Its grid goes to a_pOldGrid likewise: the caller gives it back when
    // the new list holds the same entities in the same order (the grid
    // follows their moves itself), so that a frame's gathering of an
    // unchanged world does not place every entity in a new grid.
    std::vector<Entity> & Refill(EntityList::SBlock *& a_pBlock, std::vector<Entity> & a_arrOld,
                                 std::unique_ptr<CNearGrid> & a_pOldGrid, std::unique_ptr<SSetColumn> & a_pOldColumn,
                                 std::unique_ptr<SPlaces> & a_pOldPlaces)
    {
        if (a_pBlock && a_pBlock->m_uViews > 1)
        {
            --a_pBlock->m_uViews;
            a_pBlock = nullptr;
        }
        if (!a_pBlock)
        {
            a_pBlock           = new EntityList::SBlock;
            a_pBlock->m_uViews = 1;
        }
        a_pOldGrid   = std::move(a_pBlock->m_pGrid);
        a_pOldColumn = std::move(a_pBlock->m_pColumn);
        a_pOldPlaces = std::move(a_pBlock->m_pPlaces);
        a_arrOld.swap(a_pBlock->m_arrEntities);
        a_pBlock->m_arrEntities.clear();
        a_pBlock->m_arrEntities.reserve(a_arrOld.size());
        return a_pBlock->m_arrEntities;
    }

    void GatherEntityLists(SEntityLists & a_Lists)
    {
        eCSceneAdmin * pScene   = eCSceneAdmin::GetInstance();
        TSU32 const    u32Frame = eCTimer::GetInstance().GetMasterFrameCounter();
        TSI32 const    iCount   = pScene ? pScene->GetEntityRegistry().GetCount() : -1;
        if (a_Lists.m_pEntities && a_Lists.ms_u32LastFrame != 0 && a_Lists.ms_u32LastFrame == u32Frame &&
            a_Lists.m_iRegistryCount == iCount)
            return;
        std::vector<Entity>         arrOldEntities, arrOldNPCs;
        std::unique_ptr<CNearGrid>  pOldEntitiesGrid, pOldNPCsGrid;
        std::unique_ptr<SSetColumn> pOldEntitiesColumn, pOldNPCsColumn;
        std::unique_ptr<SPlaces>    pOldEntitiesPlaces, pOldNPCsPlaces;
        std::vector<Entity> &       arrEntities =
            Refill(a_Lists.m_pEntities, arrOldEntities, pOldEntitiesGrid, pOldEntitiesColumn, pOldEntitiesPlaces);
        std::vector<Entity> & arrNPCs =
            Refill(a_Lists.m_pNPCs, arrOldNPCs, pOldNPCsGrid, pOldNPCsColumn, pOldNPCsPlaces);
        a_Lists.ms_u32LastFrame  = u32Frame;
        a_Lists.m_iRegistryCount = iCount;
        if (!pScene)
            return;
        bTPtrArray<eCEntity *> arrFound;
        pScene->GetEntitiesByPartName(bCString(), arrFound, eEEntityType_Node);
        // The registry is keyed by identifier; the names give an order that
        // does not change from run to run.
        // Each name is asked once, not at every compare of the sort.
        std::vector<std::pair<char const *, eCEntity *>> arrSorted;
        arrSorted.reserve(static_cast<std::size_t>(arrFound.GetCount()));
        for (eCEntity * pEntity : arrFound)
            arrSorted.emplace_back(pEntity->GetName().GetText(), pEntity);
        std::stable_sort(arrSorted.begin(), arrSorted.end(),
                         [](auto const & a_Left, auto const & a_Right)
                         { return std::strcmp(a_Left.first, a_Right.first) < 0; });
        arrEntities.reserve(arrSorted.size());
        for (auto const & Sorted : arrSorted)
        {
            eCEntity * const pEntity = Sorted.second;
            arrEntities.emplace_back(pEntity);
            if (pEntity->GetPropertySet(eEPropertySetType_NPC))
                arrNPCs.push_back(arrEntities.back());
        }
        // The same list keeps its places too: they check themselves
        // against the entries.
        if (arrEntities == arrOldEntities)
        {
            if (pOldEntitiesGrid)
                a_Lists.m_pEntities->m_pGrid = std::move(pOldEntitiesGrid);
            a_Lists.m_pEntities->m_pPlaces = std::move(pOldEntitiesPlaces);
        }
        // The same list keeps its column: the column checks itself against
        // the entries and the sets.
        if (arrNPCs == arrOldNPCs)
        {
            a_Lists.m_pNPCs->m_pGrid   = std::move(pOldNPCsGrid);
            a_Lists.m_pNPCs->m_pColumn = std::move(pOldNPCsColumn);
            a_Lists.m_pNPCs->m_pPlaces = std::move(pOldNPCsPlaces);
        }
    }
} // namespace

EntityList Entity::GetEntities()
{
    SEntityLists & Lists = EntityLists();
    GatherEntityLists(Lists);
    return EntityList(Lists.m_pEntities);
}

EntityList Entity::GetNPCs()
{
    SEntityLists & Lists = EntityLists();
    GatherEntityLists(Lists);
    return EntityList(Lists.m_pNPCs);
}

SEntitySetColumn g_GetNPCSetColumn(eEPropertySetType a_enuType)
{
    SEntitySetColumn Result;
    Result.List                 = Entity::GetNPCs();
    EntityList::SBlock * pBlock = EntityLists().m_pNPCs;
    if (!pBlock)
        return Result;
    std::unique_ptr<SSetColumn> & pColumn = pBlock->m_pColumn;
    if (!pColumn)
        pColumn = std::make_unique<SSetColumn>();
    if (pColumn->m_iType != a_enuType || pColumn->m_u32Generation != g_u32EntityEntryGeneration ||
        pColumn->m_u32SetChanges != g_u32PropertySetChanges)
    {
        pColumn->m_arrSets.clear();
        pColumn->m_bPlain = true;
        for (Entity const & Npc : pBlock->m_arrEntities)
        {
            eCEntity * const pEntity = Npc.GetInstance();
            if (pEntity && !pEntity->QueryDynamicEntity())
            {
                pColumn->m_bPlain = false;
                break;
            }
            pColumn->m_arrSets.push_back(pEntity ? pEntity->GetPropertySet(a_enuType) : nullptr);
        }
        pColumn->m_iType         = a_enuType;
        pColumn->m_u32Generation = g_u32EntityEntryGeneration;
        pColumn->m_u32SetChanges = g_u32PropertySetChanges;
    }
    if (pColumn->m_bPlain && !pColumn->m_arrSets.empty())
        Result.ppSets = pColumn->m_arrSets.data();
    return Result;
}

void Entity::ClearEntityLists()
{
    DropKeptRecords();
    SEntityLists &              Lists = EntityLists();
    std::vector<Entity>         arrOld;
    std::unique_ptr<CNearGrid>  pOldGrid;
    std::unique_ptr<SSetColumn> pOldColumn;
    std::unique_ptr<SPlaces>    pOldPlaces;
    if (Lists.m_pEntities)
        Refill(Lists.m_pEntities, arrOld, pOldGrid, pOldColumn, pOldPlaces);
    arrOld.clear();
    pOldGrid.reset();
    pOldColumn.reset();
    pOldPlaces.reset();
    if (Lists.m_pNPCs)
        Refill(Lists.m_pNPCs, arrOld, pOldGrid, pOldColumn, pOldPlaces);
    arrOld.clear();
    pOldGrid.reset();
    pOldColumn.reset();
    pOldPlaces.reset();
    Lists.ms_u32LastFrame  = 0;
    Lists.m_iRegistryCount = -1;
}

bool Entity::IsCheatInvisibleEnabled()
{
    gCSession * pSession = gCSession::GetInstance();
    return pSession && pSession->GetCheats().IsCheatInvisibleEnabled();
}

bool Entity::IsCheatGodEnabled()
{
    gCSession * pSession = gCSession::GetInstance();
    return pSession && pSession->GetCheats().IsCheatGodEnabled();
}

// --- test controls ---------------------------------------------------------------------------------------

void Entity::SetRandomSeed(unsigned int a_uSeed)
{
    bCMersenneTwister::SetSeed(a_uSeed);
}

void Entity::PlayRandomNumbers(std::vector<int> const & a_arrNumbers)
{
    Controls().m_arrNumbers.assign(a_arrNumbers.begin(), a_arrNumbers.end());
}

void Entity::SetRoom(Entity const & a_Entity, Entity const & a_Room)
{
    Controls().m_mapRooms[a_Entity.GetInstance()] = a_Room.GetInstance();
}

void Entity::SetInFOV(Entity const & a_Viewer, Entity const & a_Target, bool a_bInView)
{
    Controls().m_mapInView[SPair(a_Viewer.GetInstance(), a_Target.GetInstance())] = a_bInView;
}

void Entity::BlockLOS(Entity const & a_First, Entity const & a_Second, bool a_bBlocked)
{
    Controls().m_mapBlocked[Ordered(a_First.GetInstance(), a_Second.GetInstance())] = a_bBlocked;
}

void Entity::SetInAreaWithProperty(Entity const & a_Entity, bCString const & a_strProperty, bool a_bInArea)
{
    auto const Key = std::make_pair(a_Entity.GetInstance(), std::string(a_strProperty.GetText()));
    if (a_bInArea)
        Controls().m_setAreaProperties.insert(Key);
    else
        Controls().m_setAreaProperties.erase(Key);
}

bool Entity::IsStanding() const
{
    return GetVelocity().GetSquareMagnitude() == 0.0f;
}

bool Entity::IsClimbing() const
{
    gCCharacterMovement_PS const * pMovement = EntityMovementOf(GetInstance());
    return pMovement && pMovement->GetMovementMode() == gECharMovementMode_JumpUp;
}

bool Entity::IsFalling() const
{
    gCCharacterMovement_PS const * pMovement = EntityMovementOf(GetInstance());
    return pMovement && pMovement->GetMovementMode() == gECharMovementMode_Fall;
}

void Entity::ResetTestControls()
{
    STestControls & Test = Controls();
    Test.m_bCameraPose   = false;
    Test.m_mapSpheres.clear();
    Test.m_arrAreaSpheres.clear();
    Test.m_arrRoomSpheres.clear();
    Test.m_arrNumbers.clear();
    Test.m_mapRooms.clear();
    Test.m_mapInView.clear();
    Test.m_mapBlocked.clear();
    Test.m_setAreaProperties.clear();
    Test.m_mapVelocities.clear();
    Test.m_mapPropertyNames.clear();
    Test.m_fPlayingTime = -1.0f;
    Test.m_fFrameTime   = -1.0f;
    Test.m_fTimeStamp   = -1.0f;
    Test.m_fWorldTime   = -1.0f;
    Test.m_setWaterContact.clear();
    Test.m_mapStateGraphStates.clear();
    Test.m_iDialogCamera = -1;
}

void Entity::SetWaterContact(Entity const & a_Entity, bool a_bContact)
{
    if (a_bContact)
        Controls().m_setWaterContact.insert(a_Entity.GetInstance());
    else
        Controls().m_setWaterContact.erase(a_Entity.GetInstance());
}

void Entity::SetStateGraphState(Entity const & a_Entity, bCString const & a_strState)
{
    Controls().m_mapStateGraphStates[a_Entity.GetInstance()] = a_strState.GetText();
}

bCString Entity::GetStateGraphState() const
{
    if (eCEntity * pEntity = GetInstance())
    {
        eCEntityPropertySet * pSet = pEntity->GetPropertySet(eEPropertySetType_StateGraph);
        if (pSet && pSet->IsKindOf(&gCStateGraph_PS::GetThisType()))
            return static_cast<gCStateGraph_PS *>(pSet)->GetCurrentStateName();
    }
    auto const It = Controls().m_mapStateGraphStates.find(GetInstance());
    return It == Controls().m_mapStateGraphStates.end() ? bCString() : bCString(It->second.c_str());
}

void Entity::SetDialogCameraActive(bool a_bActive)
{
    Controls().m_iDialogCamera = a_bActive ? 1 : 0;
}

bool Entity::IsDialogCameraActive()
{
    if (Controls().m_iDialogCamera >= 0)
        return Controls().m_iDialogCamera != 0;
    gCCameraAdmin const * const pCamera = gCCameraAdmin::GetInstance();
    return pCamera && pCamera->IsDialogCameraActive();
}

bool Entity::HasWaterContact() const
{
    eCEntity * pEntity = GetInstance();
    if (!pEntity)
        return false;
    if (auto const * pMovement =
            static_cast<gCCharacterMovement_PS const *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement)))
        if (pMovement->HasWaterContact())
            return true;
    return Controls().m_setWaterContact.count(pEntity) != 0;
}

void Entity::InjectPlayingTime(float a_fSeconds)
{
    Controls().m_fPlayingTime = a_fSeconds;
}

void Entity::InjectFrameTime(float a_fSeconds)
{
    Controls().m_fFrameTime = a_fSeconds;
}

void Entity::InjectTimeStamp(float a_fSeconds)
{
    Controls().m_fTimeStamp = a_fSeconds;
}

float Entity::GetTimeStampInSeconds()
{
    if (Controls().m_fTimeStamp >= 0.0f)
        return Controls().m_fTimeStamp;
    return static_cast<float>(eCTimer::GetInstance().GetTotalTime()) / 1000.0f;
}

float Entity::GetLastFrameTimeInSeconds()
{
    if (Controls().m_fFrameTime >= 0.0f)
        return Controls().m_fFrameTime;
    return eCTimer::GetInstance().GetLastFrameTimeInSeconds();
}

void Entity::InjectWorldTime(float a_fHours)
{
    Controls().m_fWorldTime = a_fHours;
}

float Entity::GetPlayingTime()
{
    return GetPlayingTimeInSeconds() / 3600.0f;
}

void Entity::SetPlayingTime(float a_fHours)
{
    gCSession * pSession = gCSession::GetInstance();
    if (!pSession)
        return;
    // The world's date moves on by as much as the time played, so that the
    // hour of the day follows (a night's sleep ends in the next morning).
    TSF64 const dSeconds = static_cast<TSF64>(a_fHours) * 3600.0;
    TSF64 const dAhead   = dSeconds - static_cast<TSF64>(GetPlayingTimeInSeconds());
    pSession->SetSecondsPlayed(dSeconds);
    if (std::isfinite(dAhead))
        pSession->MoveWorldTime(dAhead);
}

namespace
{
    // The entity stands where the other is and keeps its own facing; either
    // without a place in the world: nothing moves.
    void EntityTeleport(eCEntity * a_pSelf, eCEntity * a_pOther)
    {
        eCGeometryEntity * pSelf = Geometry(a_pSelf) ? const_cast<eCGeometryEntity *>(Geometry(a_pSelf)) : nullptr;
        eCGeometryEntity const * pOther = Geometry(a_pOther);
        if (!pSelf || !pOther)
            return;
        bCMatrix matWorld            = pSelf->GetWorldMatrix();
        matWorld.AccessTranslation() = pOther->GetWorldPosition();
        pSelf->SetWorldMatrix(matWorld);
    }
} // namespace

void Entity::Teleport(Entity const & a_Other)
{
    ScriptLog::Record("Teleport", *this, {ScriptLog::NameOf(a_Other)});
    EntityTeleport(GetInstance(), a_Other.GetInstance());
}

void Entity::SetVelocity(Entity const & a_Entity, bCVector const & a_vecVelocity)
{
    Controls().m_mapVelocities[a_Entity.GetInstance()] = a_vecVelocity;
}

void Entity::SetListOfPropertyNames(Entity const & a_Entity, std::vector<bCString> const & a_arrNames)
{
    Controls().m_mapPropertyNames[a_Entity.GetInstance()] = a_arrNames;
}

// --- questions of one entity -----------------------------------------------------------------------------

bCVector Entity::GetPosition() const
{
    eCGeometryEntity const * pSelf = Geometry(GetInstance());
    return pSelf ? pSelf->GetWorldPosition() : bCVector(0.0f);
}

void Entity::SetGroundBias(Entity const &)
{
    eCEntity * pEntity = GetInstance();
    if (auto * pMovement = pEntity ? static_cast<gCCharacterMovement_PS *>(
                                         pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                                   : nullptr)
        pMovement->SetGroundBias(0.0f);
}

float Entity::GetDistanceTo(Entity const & a_Other) const
{
    eCGeometryEntity const * pSelf  = Geometry(GetInstance());
    eCGeometryEntity const * pOther = Geometry(a_Other.GetInstance());
    if (!pSelf || !pOther)
        return g_fFarAway;
    return std::sqrt((pOther->GetWorldPosition() - pSelf->GetWorldPosition()).GetSquareMagnitude());
}

bCVector Entity::GetDirectionTo(Entity const & a_Other) const
{
    eCGeometryEntity const * pSelf  = Geometry(GetInstance());
    eCGeometryEntity const * pOther = Geometry(a_Other.GetInstance());
    if (!pSelf || !pOther)
        return bCVector(0.0f);
    return pOther->GetWorldPosition() - pSelf->GetWorldPosition();
}

bool Entity::HasInFOV(Entity const & a_Other) const
{
    auto const & mapInView = Controls().m_mapInView;
    auto const   It        = mapInView.find(SPair(GetInstance(), a_Other.GetInstance()));
    if (It != mapInView.end())
        return It->second;
    eCGeometryEntity const * pSelf  = Geometry(GetInstance());
    eCGeometryEntity const * pOther = Geometry(a_Other.GetInstance());
    if (!pSelf || !pOther)
        return false;
    bCVector const vecTo      = pOther->GetWorldPosition() - pSelf->GetWorldPosition();
    float const    fToSquared = vecTo.GetSquareMagnitude();
    if (fToSquared <= 0.0f)
        return true;
    bCVector const vecForward = pSelf->GetWorldMatrix().GetZAxis();
    float const    fForward   = std::sqrt(vecForward.GetSquareMagnitude());
    if (fForward <= 0.0f)
        return false;
    float const fCos = vecForward.GetDotProduct(vecTo) / (fForward * std::sqrt(fToSquared));
    return fCos >= std::cos(g_fHalfFOVDegrees * 3.14159265f / 180.0f);
}

bool Entity::IsFreeLOS(Entity const & a_Other, bool a_bFlag) const
{
    auto const & mapBlocked = Controls().m_mapBlocked;
    auto const   It         = mapBlocked.find(Ordered(GetInstance(), a_Other.GetInstance()));
    if (It != mapBlocked.end())
        return !It->second;
    // The world's collision: a ray between the two entities' eye points.
    eCGeometryEntity const * pSelf  = Geometry(GetInstance());
    eCGeometryEntity const * pOther = Geometry(a_Other.GetInstance());
    return pSelf && pOther && pSelf->IsFreeLOS(const_cast<eCGeometryEntity *>(pOther), a_bFlag);
}

bool Entity::KeepIsPlayer() const
{
    // A handle resolves only to a registered entity, so the session's player
    // it equals is the one a handle of the player would resolve to.
    eCEntity * const  pSelf    = GetInstance();
    gCSession const * pSession = pSelf ? gCSession::GetInstance() : nullptr;
    if (!pSession)
        return false;
    // While the player reference's resolved answer stands it is the entity
    // GetPlayer resolves, the player when it is a dynamic one.
    bool bPlayer = false;
    if (eCEntity * const pKept = pSession->GetKeptPlayerEntity())
        bPlayer = pKept == pSelf && m_pHandle->m_bDynamic;
    else
        bPlayer = pSelf == pSession->GetPlayer();
    // GetInstance left the record resolved at the present generation.
    SHandleHead * const pHead    = m_pHandle;
    pHead->m_bPlayer             = bPlayer;
    pHead->m_u32PlayerDepartures = __atomic_load_n(&g_u32ModuleDepartures, __ATOMIC_ACQUIRE);
    pHead->m_u32PlayerChanges    = g_u32SessionPlayerChanges;
    return bPlayer;
}

Entity Entity::GetRoom() const
{
    auto const & mapRooms = Controls().m_mapRooms;
    auto const   It       = mapRooms.find(GetInstance());
    if (It != mapRooms.end())
        return Entity(It->second);
    // The world's portal room that holds the entity's position: the one
    // GetRoom(position) gives for it, whether or not it is cached in (an
    // entity without a visual has no node sphere to place it by).
    eCGeometryEntity const * const pSelf    = Geometry(GetInstance());
    eCPortalAdmin const * const    pPortals = pSelf ? eCPortalAdmin::GetInstance() : nullptr;
    eCPortalRoom_PS * const        pRoom    = pPortals ? pPortals->FindPortalRoom(pSelf->GetWorldPosition()) : nullptr;
    return pRoom && pRoom->GetEntity() ? Entity(pRoom->GetEntity()) : None;
}

Template Entity::GetTemplate() const
{
    eCEntity * const pEntity = GetInstance();
    return Template(pEntity ? pEntity->GetCreator() : nullptr);
}

bool Entity::IsInAreaWithProperty(bCString const & a_strProperty) const
{
    eCEntity * const pEntity = GetInstance();
    if (!pEntity)
        return false;
    if (Controls().m_setAreaProperties.count(std::make_pair(pEntity, std::string(a_strProperty.GetText()))))
        return true;
    eCGeometryEntity const * const pSelf  = Geometry(pEntity);
    eCAreaAdmin const * const      pAreas = pSelf ? eCAreaAdmin::GetInstance() : nullptr;
    return pAreas && pAreas->IsInAreaWithProperty(*pSelf, a_strProperty);
}

bCVector Entity::GetVelocity() const
{
    eCEntity * pEntity = GetInstance();
    if (!pEntity)
        return bCVector(0.0f);
    auto const & mapVelocities = Controls().m_mapVelocities;
    auto const   It            = mapVelocities.find(pEntity);
    if (It != mapVelocities.end())
        return It->second;
    auto const * pMovement =
        static_cast<gCCharacterMovement_PS const *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement));
    return pMovement ? pMovement->GetLocalAniVelocity() : bCVector(0.0f);
}

std::vector<bCString> Entity::GetListOfPropertyNames() const
{
    eCEntity * const pEntity = GetInstance();
    if (!pEntity)
        return std::vector<bCString>();
    auto const & mapNames = Controls().m_mapPropertyNames;
    auto const   It       = mapNames.find(pEntity);
    if (It != mapNames.end())
        return It->second;
    // The names of the world's areas the entity stands in, each once.
    std::vector<bCString>          arrNames;
    eCGeometryEntity const * const pSelf  = Geometry(pEntity);
    eCAreaAdmin const * const      pAreas = pSelf ? eCAreaAdmin::GetInstance() : nullptr;
    bTObjArray<bCString>           arrFound;
    if (pAreas && pAreas->GetListOfPropertyNames(*pSelf, arrFound))
        for (bCString const & strName : arrFound)
            arrNames.push_back(strName);
    return arrNames;
}

bool Entity::HasPropertyName(bCString const & a_strName) const
{
    eCEntity * const pEntity = GetInstance();
    if (!pEntity)
        return false;
    auto const & mapNames = Controls().m_mapPropertyNames;
    auto const   It       = mapNames.find(pEntity);
    if (It != mapNames.end())
        return std::find(It->second.begin(), It->second.end(), a_strName) != It->second.end();
    std::vector<bCString> const arrNames = GetListOfPropertyNames();
    return std::find(arrNames.begin(), arrNames.end(), a_strName) != arrNames.end();
}

std::size_t Entity::FindFirstPropertyName(bCString const * a_pNames, std::size_t a_uCount) const
{
    eCEntity * const pEntity = GetInstance();
    if (!pEntity || a_uCount == 0)
        return a_uCount;
    auto const &                  mapNames = Controls().m_mapPropertyNames;
    auto const                    It       = mapNames.find(pEntity);
    std::vector<bCString>         arrWorld;
    std::vector<bCString> const * pList = &arrWorld;
    if (It != mapNames.end())
        pList = &It->second;
    else
        arrWorld = GetListOfPropertyNames();
    for (std::size_t i = 0; i < a_uCount; ++i)
        if (std::find(pList->begin(), pList->end(), a_pNames[i]) != pList->end())
            return i;
    return a_uCount;
}

int Entity::GetAIZoneSecurityLevel() const
{
    eCEntity *          pEntity = GetInstance();
    gCAIZone_PS const * pZone =
        pEntity ? static_cast<gCAIZone_PS const *>(pEntity->GetPropertySet(eEPropertySetType_AIZone)) : nullptr;
    if (!pZone || !pZone->GetSecurityLevelFunc().IsValid())
        return 0;
    return pZone->GetSecurityLevelFunc().CallScript(pEntity, nullptr, 0);
}

bCString Entity::GetAIZoneGroup() const
{
    eCEntity *          pEntity = GetInstance();
    gCAIZone_PS const * pZone =
        pEntity ? static_cast<gCAIZone_PS const *>(pEntity->GetPropertySet(eEPropertySetType_AIZone)) : nullptr;
    return pZone ? pZone->GetGroup() : bCString();
}

namespace
{
    // A line spoken at once, with no script waiting for its end, as the
    // dialogue speaks its lines: in a conversation with the player the
    // dialogue camera turns to the speaker and the listener; the subtitle,
    // when asked for, shows on the talk page until the next line or the
    // end of the dialogue; the voice plays through the speaker's script
    // routine (as a dialogue line in a conversation, else as the player's
    // own or a bystander's). A speaker without a routine stays silent; a
    // sound that cannot be found plays nothing.
    void EntitySpeak(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strSound,
                     bCString const & a_strTextKey, bool a_bSubtitle, bool a_bInDialogue)
    {
        eCEntity * pSpeaker = a_Speaker.GetInstance();
        if (!pSpeaker)
            return;
        eCEntity *      pListener = a_Listener.GetInstance();
        gCSession *     pSession  = gCSession::GetInstance();
        eCEntity *      pPlayer   = pSession ? pSession->GetPlayer() : nullptr;
        gCCameraAdmin * pCamera   = gCCameraAdmin::GetInstance();
        if (a_bInDialogue && pCamera && pListener && pPlayer && (pSpeaker == pPlayer || pListener == pPlayer))
            pCamera->SetDialogRoles(pSpeaker, pListener, false, false);
        if (a_bSubtitle)
            Panelkit::StartTalk(a_Speaker, a_strTextKey);
        auto * pRoutine = static_cast<gCScriptRoutine_PS *>(pSpeaker->GetPropertySet(eEPropertySetType_ScriptRoutine));
        if (!pRoutine)
            return;
        // The routine's unit speaks for the routine's own entity, which its
        // frame hands it; a routine that has not run a frame yet has none.
        pRoutine->GetSPU().SetSelfEntity(pSpeaker);
        gEOutputType const enuType = gEOutputType(a_bInDialogue ? 3 : (a_Speaker.IsPlayer() ? 2 : 0));
        pRoutine->StartOutput(a_strSound, enuType);
    }

    bCString EntityVoice(Entity const & a_Speaker)
    {
        auto const * pNPC =
            a_Speaker.GetInstance()
                ? static_cast<gCNPC_PS const *>(a_Speaker.GetInstance()->GetPropertySet(eEPropertySetType_NPC))
                : nullptr;
        return pNPC ? pNPC->GetVoice() : bCString();
    }
} // namespace

void Entity::StartSaySVM(Entity const & a_Listener, bCString const & a_strLine, bool a_bFirst, bool a_bSecond) const
{
    ScriptLog::Record(
        "StartSaySVM", *this,
        {ScriptLog::NameOf(a_Listener), a_strLine.GetText(), a_bFirst ? "1" : "0", a_bSecond ? "1" : "0"});
    if (!GetInstance() || a_strLine.IsEmpty())
        return;
    // The text keeps the speaker's own voice; the sound falls back to the
    // common "NPC" voice when the speaker has none or lacks the recording.
    gCSvmAdmin &   Admin    = gCSvmAdmin::GetInstance();
    bCString const strVoice = EntityVoice(*this);
    bCString       strKey;
    Admin.FormatTableKey(strVoice, a_strLine, strKey);
    bCString strSound;
    bCString strFile;
    if (!strVoice.IsEmpty())
    {
        Admin.FormatSampleTitle(strVoice, a_strLine, strSound);
        Admin.FormatSampleFileName(strVoice, a_strLine, strFile);
    }
    eCResource2 * pRecording = strVoice.IsEmpty() ? nullptr : eCResource2::GetResource(strFile);
    if (!pRecording || !PrefetchResource(strFile) ||
        pRecording->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy) == eEResourceState_Failed)
        Admin.FormatSampleTitle(bCString("NPC"), a_strLine, strSound);
    EntitySpeak(*this, a_Listener, strSound, strKey, a_bFirst, a_bSecond);
}

void Entity::SortEntityListByDistanceTo(std::vector<Entity> & a_arrEntities) const
{
    std::vector<std::pair<float, Entity>> arrKeyed;
    arrKeyed.reserve(a_arrEntities.size());
    for (Entity const & Candidate : a_arrEntities)
        arrKeyed.emplace_back(GetDistanceTo(Candidate), Candidate);
    std::stable_sort(arrKeyed.begin(), arrKeyed.end(),
                     [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
    for (size_t i = 0; i < arrKeyed.size(); ++i)
        a_arrEntities[i] = arrKeyed[i].second;
}

bool Entity::IsProcessingRangeEntered() const
{
    eCEntity const * pEntity = GetInstance();
    return pEntity && pEntity->IsInProcessingRange();
}

void Entity::StartSay(Entity const & a_Listener, bCString const & a_strTextID, bool a_bFirst, bool a_bSecond) const
{
    ScriptLog::Record(
        "StartSay", *this,
        {ScriptLog::NameOf(a_Listener), a_strTextID.GetText(), a_bFirst ? "1" : "0", a_bSecond ? "1" : "0"});
    if (!a_strTextID.IsEmpty())
        EntitySpeak(*this, a_Listener, GetSampleTitle(a_strTextID), a_strTextID, a_bFirst, a_bSecond);
}

bCMatrix Entity::GetBonePose(bCString const & a_strBone) const
{
    eCGeometryEntity const * pSelf = Geometry(GetInstance());
    if (!pSelf)
        return bCMatrix::GetIdentity();
    eCEntityPropertySet * const pSet = GetInstance()->GetPropertySet(eEPropertySetType_Animation);
    bCMatrix                    matBone;
    if (pSet && pSet->IsKindOf(&eCAnimation_PS::GetThisType()) &&
        static_cast<eCAnimation_PS const *>(pSet)->GetBoneMatrix(a_strBone, matBone))
        return matBone;
    return pSelf->GetWorldMatrix();
}

bCVector Entity::GetBonePosition(bCString const & a_strBone) const
{
    return GetBonePose(a_strBone).GetTranslation();
}

void Entity::StartFixCam(bCMatrix const & a_matPose, bCVector const & a_vecPoint, bool a_bForce, float a_fFOV,
                         float a_fFOVChangeSpeedMax, float a_fMoveSpeedMax, float a_fRotationSpeedMax,
                         float a_fMoveAcceleration, float a_fMoveDecceleration, float a_fRotationAcceleration,
                         float a_fRotationDecceleration, bool a_bSync) const
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StartFixCam", *this,
                          {bCString::GetFormattedString("%g", a_vecPoint.GetX()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPoint.GetY()).GetText(),
                           bCString::GetFormattedString("%g", a_vecPoint.GetZ()).GetText(), a_bForce ? "1" : "0",
                           bCString::GetFormattedString("%g", a_fFOV).GetText()});
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->SetFixCamera(a_matPose, a_vecPoint, a_bForce, a_fFOV, a_fFOVChangeSpeedMax, a_fMoveSpeedMax,
                              a_fRotationSpeedMax, a_fMoveAcceleration, a_fMoveDecceleration, a_fRotationAcceleration,
                              a_fRotationDecceleration, a_bSync);
}

void Entity::StopFixCam() const
{
    ScriptLog::Record("StopFixCam", *this);
    if (gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance())
        pCamera->StopFixCamera();
}

bool Entity::IsFixCamActive() const
{
    gCCameraAdmin const * pCamera = gCCameraAdmin::GetInstance();
    return pCamera && pCamera->IsFixCameraActive();
}

bCVector Entity::GetRandomNavigationPoint(bCVector const & a_vecCentre, float a_fRadius) const
{
    eCEntity const *    pEntity = GetInstance();
    gCNavigationAdmin * pAdmin  = gCNavigationAdmin::GetInstance();
    return pEntity && pAdmin ? pAdmin->GetRandomNavigationPoint(*pEntity, a_vecCentre, a_fRadius) : bCVector(0.0f);
}

void Entity::Teleport(Entity const & a_Target) const
{
    ScriptLog::Record("Teleport", *this, {ScriptLog::NameOf(a_Target)});
    EntityTeleport(GetInstance(), a_Target.GetInstance());
}

bool Entity::IsAdvancedTestModeEnabled()
{
    eCApplication const * pApplication = eCApplication::GetInstance();
    return pApplication && pApplication->IsInAdvancedTestMode();
}

void Entity::SetTestCameraPose(bCMatrix const & a_matPose)
{
    Controls().m_bCameraPose   = true;
    Controls().m_matCameraPose = a_matPose;
}

bool Entity::GetCameraPose(bCMatrix & a_matPose)
{
    if (Controls().m_bCameraPose)
    {
        a_matPose = Controls().m_matCameraPose;
        return true;
    }
    gCCameraAdmin const * pCamera = gCCameraAdmin::GetInstance();
    return pCamera && pCamera->GetCameraMatrix(a_matPose);
}

void Entity::MoveTo(bCMatrix const & a_matPose)
{
    bCVector const vecPosition = a_matPose.GetTranslation();
    if (ScriptLog::IsRecording())
        ScriptLog::Record("MoveTo", *this,
                          {bCString::GetFormattedString("%g", vecPosition.GetX()).GetText(),
                           bCString::GetFormattedString("%g", vecPosition.GetY()).GetText(),
                           bCString::GetFormattedString("%g", vecPosition.GetZ()).GetText()});
    // The player takes the whole pose: a console "goto" places him where its
    // target stands, facing as it faces. Other entities are only recorded:
    // a shot's projectile, placed so, would leave the flight its launch
    // gave it.
    if (!IsPlayer())
        return;
    if (eCGeometryEntity const * pSelf = Geometry(GetInstance()))
        const_cast<eCGeometryEntity *>(pSelf)->SetWorldMatrix(a_matPose);
}

bool Entity::GetStateGraphRenderDebug()
{
    return gCStateGraph_PS::GetRenderDebug();
}

void Entity::SetStateGraphRenderDebug(bool a_bRender)
{
    gCStateGraph_PS::SetRenderDebug(a_bRender);
}

void Entity::SetFrozen(bool a_bFrozen)
{
    eCEntity * pEntity = GetInstance();
    if (!pEntity)
        return;
    ScriptLog::Record("SetFrozen", *this, {a_bFrozen ? "1" : "0"});
    pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32Frozen, a_bFrozen);
}

bool Entity::IsFrozen() const
{
    eCEntity const * pEntity = GetInstance();
    return pEntity && pEntity->GetEntityFlags().Has(eSEntityFlags::ms_u32Frozen);
}

void Entity::GetBoundingSphere(bCVector & a_vecCentre, float & a_fRadius) const
{
    eCEntity * pEntity = GetInstance();
    auto const It      = Controls().m_mapSpheres.find(pEntity);
    if (pEntity && It != Controls().m_mapSpheres.end())
    {
        a_vecCentre = It->second.first;
        a_fRadius   = It->second.second;
        return;
    }
    if (eCGeometryEntity const * pGeometry = Geometry(pEntity))
    {
        a_vecCentre = pGeometry->GetWorldNodeSphere().GetPosition();
        a_fRadius   = pGeometry->GetWorldNodeSphere().GetRadius();
        return;
    }
    a_vecCentre = GetPosition();
    a_fRadius   = 0.0f;
}

void Entity::SetTestBoundingSphere(Entity const & a_Entity, bCVector const & a_vecCentre, float a_fRadius)
{
    if (eCEntity * pEntity = a_Entity.GetInstance())
        Controls().m_mapSpheres[pEntity] = std::make_pair(a_vecCentre, a_fRadius);
}

bool Entity::IsInAreaWithProperty(bCString const & a_strProperty, bCVector const & a_vecPoint) const
{
    for (auto const & Area : Controls().m_arrAreaSpheres)
        if (Area.first == a_strProperty.GetText() &&
            (a_vecPoint - Area.second.first).GetMagnitude() <= Area.second.second)
            return true;
    // The world's areas that hold the point.
    eCAreaAdmin const * const pAreas = eCAreaAdmin::GetInstance();
    return pAreas && pAreas->IsInAreaWithProperty(a_vecPoint, a_strProperty);
}

void Entity::SetAreaWithProperty(bCString const & a_strProperty, bCVector const & a_vecCentre, float a_fRadius)
{
    Controls().m_arrAreaSpheres.emplace_back(a_strProperty.GetText(), std::make_pair(a_vecCentre, a_fRadius));
}

void Entity::SetRoomArea(Entity const & a_Room, bCVector const & a_vecCentre, float a_fRadius)
{
    if (eCEntity * pRoom = a_Room.GetInstance())
        Controls().m_arrRoomSpheres.emplace_back(pRoom, std::make_pair(a_vecCentre, a_fRadius));
}

Entity Entity::GetRoom(bCVector const & a_vecPosition)
{
    for (auto const & Room : Controls().m_arrRoomSpheres)
        if ((a_vecPosition - Room.second.first).GetMagnitude() <= Room.second.second)
            return Entity(Room.first);
    // The world's rooms: the portal room whose space holds the position.
    eCPortalAdmin const * const pPortals = eCPortalAdmin::GetInstance();
    eCPortalRoom_PS * const     pRoom    = pPortals ? pPortals->FindPortalRoom(a_vecPosition) : nullptr;
    return pRoom && pRoom->GetEntity() ? Entity(pRoom->GetEntity()) : None;
}

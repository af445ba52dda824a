#include "engine/components/illumination/ts_dynamiclight_ps.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <strings.h>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/illumination/ts_pointreach.h"
#include "engine/components/illumination/ts_rendercontextdynamiclight.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_frustumelementitem.h"

namespace
{
    constexpr TSU16 g_u16DynamicLightVersion = 1;

    // The identities of the live lights, and the serial that spreads new
    // ones over the 32 bits (an odd factor visits every value once).
    std::unordered_set<TSU32> & LiveIdentities()
    {
        static std::unordered_set<TSU32> s_setIdentities;
        return s_setIdentities;
    }
    TSU32 g_u32IdentitySerial = 0;

    TSU32 DrawIdentity()
    {
        std::unordered_set<TSU32> & setLive = LiveIdentities();
        TSU32                       u32Identity;
        do
            u32Identity = ++g_u32IdentitySerial * 0x9E3779B1u;
        while (u32Identity == 0 || setLive.count(u32Identity) != 0);
        setLive.insert(u32Identity);
        return u32Identity;
    }

    // The stamp of the latest update's marks on the objects in reach.
    TSU64 g_u64ReachStamp = 0;

    // The process-wide Strobe toggle: the first call answers 0.
    bool g_bStrobeOn = true;

    // The light's range tests through its table.
    struct SAnyLightReach
    {
        eCDynamicLight_PS & m_Light;
        bool IsSphereInRange(bCSphere const & a_Sphere) const { return m_Light.IsSphereInRange(a_Sphere); }
        bool IsBoxInRange(bCBox const & a_Box) const { return m_Light.IsBoxInRange(a_Box); }
    };

    // A point light's, the same comparisons inline on copies of its place
    // and range, which the walk's stores cannot change.
    struct SPointLightReach
    {
        explicit SPointLightReach(eCPointLight_PS const & a_Light)
            : m_vecPosition(a_Light.GetPosition()), m_vecRangeMin(a_Light.GetRangeMin()),
              m_vecRangeMax(a_Light.GetRangeMax()), m_fRange(a_Light.GetRange())
        {
        }
        bool IsSphereInRange(bCSphere const & a_Sphere) const
        {
            return eNPointReach::IsSphereInReach(m_vecPosition, m_fRange, a_Sphere);
        }
        bool IsBoxInRange(bCBox const & a_Box) const
        {
            return eNPointReach::IsBoxInReach(m_vecRangeMin, m_vecRangeMax, m_fRange, a_Box);
        }
        bCVector m_vecPosition;
        bCVector m_vecRangeMin;
        bCVector m_vecRangeMax;
        TSF32    m_fRange;
    };

    // What the walk below reads of a parent's children, kept packed from
    // one walk to the next so that a walk meets no node it does not enter:
    // each child's world sphere, whether it is a geometry entity and has
    // children, its illuminated component, its world box. The tree's change
    // log says what to read again: a parent whose child list changed is read
    // anew when it is next entered, a child whose boundary, components or
    // children changed has its entry read again. Shared by every light (the
    // walk only reads the scene), main thread only. A parent's copy not
    // used for a while goes, so that the copies of nodes that are gone do
    // not pile up.
    class CKeptTree
    {
    public:
        static constexpr TSU8 ms_u8Geometry    = 1;
        static constexpr TSU8 ms_u8HasChildren = 2;

        struct SChild
        {
            bCBox              m_Box;
            eCIlluminated_PS * m_pIlluminated;
            eCNode *           m_pNode;
        };
        struct SChildren
        {
            std::vector<bCSphere> m_arrSpheres;
            std::vector<TSU8>     m_arrFlags;
            std::vector<SChild>   m_arrChildren;
            TSU64                 m_u64Used = 0;
            bool                  m_bStale  = false;
        };

        static CKeptTree & Get()
        {
            static CKeptTree * const s_pTree = new CKeptTree; // outlives every light
            return *s_pTree;
        }

        // Before a walk: the logged changes applied, the copies long unused
        // dropped.
        void CatchUp()
        {
            ++m_u64Walk;
            TSI32                      iCount   = 0;
            TSBool                     bDropped = TSFalse;
            eSNodeChange const * const pLog     = eCNode::GetChangeLog(iCount, bDropped);
            if (bDropped)
            {
                m_mapPlaces.clear();
                m_mapChildren.clear();
            }
            else
            {
                // The parents whose lists changed first: a child whose
                // parent's copy survives that is still listed there, and
                // so alive.
                for (TSI32 i = 0; i < iCount; ++i)
                    if (pLog[i].IsChildList())
                        Forget(pLog[i].GetNode());
                // A node whose list changed may have gained its first
                // child or lost its last: read again as well.
                for (TSI32 i = 0; i < iCount; ++i)
                {
                    auto const itPlace = m_mapPlaces.find(pLog[i].GetNode());
                    if (itPlace != m_mapPlaces.end() && !itPlace->second.first->m_bStale)
                        Read(*itPlace->second.first, itPlace->second.second);
                }
            }
            eCNode::ClearChangeLog();
            if (m_u64Walk - m_u64Swept >= ms_u64SweepEvery)
            {
                for (auto it = m_mapChildren.begin(); it != m_mapChildren.end();)
                    if (m_u64Walk - it->second.m_u64Used > ms_u64SweepEvery)
                    {
                        Unplace(it->second);
                        it = m_mapChildren.erase(it);
                    }
                    else
                        ++it;
                m_u64Swept = m_u64Walk;
            }
        }

        // The parent's children as they are now.
        SChildren const & ChildrenOf(eCNode * a_pParent)
        {
            auto [it, bNew]      = m_mapChildren.try_emplace(a_pParent);
            SChildren & Children = it->second;
            if (bNew || Children.m_bStale)
                Build(a_pParent, Children);
            Children.m_u64Used = m_u64Walk;
            return Children;
        }

    private:
        static constexpr TSU64 ms_u64SweepEvery = 1024;

        void Forget(eCNode const * a_pParent)
        {
            auto const it = m_mapChildren.find(a_pParent);
            if (it == m_mapChildren.end())
                return;
            Unplace(it->second);
            m_mapChildren.erase(it);
        }

        void Unplace(SChildren & a_Children)
        {
            for (SChild const & Child : a_Children.m_arrChildren)
            {
                auto const itPlace = m_mapPlaces.find(Child.m_pNode);
                if (itPlace != m_mapPlaces.end() && itPlace->second.first == &a_Children)
                    m_mapPlaces.erase(itPlace);
            }
        }

        void Build(eCNode * a_pParent, SChildren & a_Children)
        {
            Unplace(a_Children);
            a_Children.m_bStale = false;
            a_Children.m_arrSpheres.clear();
            a_Children.m_arrFlags.clear();
            a_Children.m_arrChildren.clear();
            for (eCNode * pNode = a_pParent->GetFirstChild(); pNode; pNode = pNode->GetNextNeighbour())
            {
                TSI32 const iPlace = static_cast<TSI32>(a_Children.m_arrChildren.size());
                a_Children.m_arrSpheres.emplace_back();
                a_Children.m_arrFlags.push_back(0);
                a_Children.m_arrChildren.push_back({bCBox(), nullptr, pNode});
                auto [itPlace, bNew] = m_mapPlaces.try_emplace(pNode, &a_Children, iPlace);
                if (!bNew && itPlace->second.first != &a_Children)
                {
                    // Listed twice (a raw parent link): the other copy is
                    // read anew when its parent is entered.
                    itPlace->second.first->m_bStale = true;
                    itPlace->second                 = {&a_Children, iPlace};
                }
                Read(a_Children, iPlace);
            }
        }

        static void Read(SChildren & a_Children, TSI32 a_iPlace)
        {
            std::size_t const  uPlace  = static_cast<std::size_t>(a_iPlace);
            SChild &           Child   = a_Children.m_arrChildren[uPlace];
            eCGeometryEntity * pEntity = Child.m_pNode->QueryGeometryEntity();
            TSU8               u8Flags = Child.m_pNode->GetFirstChild() ? ms_u8HasChildren : 0;
            if (pEntity)
            {
                u8Flags |= ms_u8Geometry;
                a_Children.m_arrSpheres[uPlace] = pEntity->GetWorldNodeSphere();
                Child.m_Box                     = pEntity->GetWorldNodeBoundary();
                Child.m_pIlluminated            = pEntity->GetFrustumElementItem().GetIlluminationPS();
            }
            a_Children.m_arrFlags[uPlace] = u8Flags;
        }

        std::unordered_map<eCNode const *, SChildren>                     m_mapChildren;
        std::unordered_map<eCNode const *, std::pair<SChildren *, TSI32>> m_mapPlaces;
        TSU64                                                             m_u64Walk  = 0;
        TSU64                                                             m_u64Swept = 0;
    };

    // The objects whose illuminated components the light's range tests
    // accept, from the children of the scene's root down (the root itself is
    // never tested; a node whose sphere is in range is entered).
    template <typename REACH>
    void CollectInReach(REACH const & a_Reach, CKeptTree & a_Tree, eCNode * a_pParent,
                        bTValArray<eCIlluminated_PS *> & a_arrOut)
    {
        CKeptTree::SChildren const & Children = a_Tree.ChildrenOf(a_pParent);
        std::size_t const            uCount   = Children.m_arrChildren.size();
        for (std::size_t i = 0; i < uCount; ++i)
        {
            TSU8 const u8Flags = Children.m_arrFlags[i];
            if (!(u8Flags & CKeptTree::ms_u8Geometry))
            {
                if (u8Flags & CKeptTree::ms_u8HasChildren)
                    CollectInReach(a_Reach, a_Tree, Children.m_arrChildren[i].m_pNode, a_arrOut);
                continue;
            }
            if (!a_Reach.IsSphereInRange(Children.m_arrSpheres[i]))
                continue;
            CKeptTree::SChild const & Child = Children.m_arrChildren[i];
            if (Child.m_pIlluminated && a_Reach.IsBoxInRange(Child.m_Box))
                a_arrOut.Add(Child.m_pIlluminated);
            if (u8Flags & CKeptTree::ms_u8HasChildren)
                CollectInReach(a_Reach, a_Tree, Child.m_pNode, a_arrOut);
        }
    }

    // The working arrays of UpdateEffectedObjects, kept from one call to
    // the next so that a light's update allocates none once they have
    // grown (a moving light updates every frame). A call made while
    // another runs (a light told of an object may update) takes arrays of
    // its own. Main thread only, as the lights are.
    struct SReachScratch
    {
        bTValArray<eCNode *>            m_arrRoots;
        bTValArray<eCIlluminated_PS *>  m_arrInReach;
        std::vector<TSI32>              m_arrEarlier;
        bTValArray<eCLightSet *>        m_arrSets;
        bTValArray<eCIlluminated_PS *>  m_arrObjects;
        bTValArray<eCDynamicLight_PS *> m_arrLights; // GiveChangedSet's
        bool                            m_bInUse = false;
    };

    // The kept arrays for one call (never freed: they outlive every
    // light), or none while another call has them.
    class CReachScratchLease
    {
    public:
        CReachScratchLease()
        {
            static SReachScratch * const s_pKept = new SReachScratch;
            if (!s_pKept->m_bInUse)
            {
                m_pKept           = s_pKept;
                m_pKept->m_bInUse = true;
            }
        }
        ~CReachScratchLease()
        {
            if (m_pKept)
                m_pKept->m_bInUse = false;
        }
        CReachScratchLease(CReachScratchLease const &)             = delete;
        CReachScratchLease & operator=(CReachScratchLease const &) = delete;

        SReachScratch * Get() const { return m_pKept; }

    private:
        SReachScratch * m_pKept = nullptr;
    };

    // The set for the object's lights with a_pLight taken out or added: one
    // the admin holds, else a new one (whose creator's reference the object
    // takes over). a_arrLights is the working array (the lights are
    // read from it before the object changes set).
    void GiveChangedSet(eCIlluminated_PS & a_Object, eCDynamicLight_PS * a_pLight, bool a_bAdd,
                        bTValArray<eCDynamicLight_PS *> & a_arrLights)
    {
        eCLightSet const * const          pOld      = a_Object.GetLightSet();
        bTValArray<eCDynamicLight_PS *> & arrLights = a_arrLights;
        arrLights.SetCount(0);
        if (pOld)
        {
            bTValArray<eCDynamicLight_PS *> const & arrOld = pOld->GetEffectedDynamicLights();
            arrLights.Reserve(arrOld.GetCount() + 1);
            for (TSI32 i = 0; i < arrOld.GetCount(); ++i)
                arrLights.Add(arrOld[i]);
        }
        if (a_bAdd)
            arrLights.Add(a_pLight);
        else
            arrLights.Remove(a_pLight);
        TSU32 const                 u32CheckSum = pOld ? (a_bAdd ? pOld->GetCheckSum() + a_pLight->GetIdentity()
                                                                 : pOld->GetCheckSum() - a_pLight->GetIdentity())
                                                       : a_pLight->GetIdentity();
        eCIlluminationAdmin * const pAdmin      = eCIlluminationAdmin::GetInstance();
        if (eCLightSet * const pFound = pAdmin ? pAdmin->GetLightSet(u32CheckSum, &arrLights) : nullptr)
        {
            a_Object.SetLightSet(pFound);
            return;
        }
        eCLightSet * const pNew = new eCLightSet;
        pNew->SetEffectedDynamicLights(arrLights);
        a_Object.SetLightSet(pNew);
        pNew->ReleaseReference();
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCDynamicLight_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(eCDynamicLight_PS, m_bEnabled, "Enabled", "", "", bEPropertyType_Default, 0);
}

eCDynamicLight_PS::eCDynamicLight_PS() : m_u32Identity(DrawIdentity())
{
    // As the class registry's binding leaves a new object.
    eCDynamicLight_PS::PostInitializeProperties();
}

eCDynamicLight_PS::~eCDynamicLight_PS()
{
    RemoveFromAllLightSets();
    if (eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance())
        pAdmin->DeregisterDynamicLightPS(this);
    LiveIdentities().erase(m_u32Identity);
}

TSU16 eCDynamicLight_PS::GetVersion() const
{
    return g_u16DynamicLightVersion;
}

TSBool eCDynamicLight_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCDynamicLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DynamicLightVersion);
    return TSTrue;
}

bEResult eCDynamicLight_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void eCDynamicLight_PS::Destroy()
{
    RemoveFromAllLightSets();
    eCEntityPropertySet::Destroy();
}

bEResult eCDynamicLight_PS::PostInitializeProperties()
{
    m_bEnabled = TSTrue;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCDynamicLight_PS::IsTriggerable() const
{
    return TSTrue;
}

void eCDynamicLight_PS::OnTrigger(eCEntity *, eCEntity *)
{
    if (!m_bEnabled)
        SetEnabled(TSTrue);
}

void eCDynamicLight_PS::OnUntrigger(eCEntity *, eCEntity *)
{
    if (m_bEnabled)
        SetEnabled(TSFalse);
}

TS_PROPERTYSET_SETTER(eCDynamicLight_PS, TSBool, Enabled, m_bEnabled)

eCRenderContext * eCDynamicLight_PS::CreateRenderContext()
{
    eCGeometryEntity * const pEntity = GetGeometryEntity();
    if (!pEntity)
        return nullptr;
    eCRenderContextDynamicLight * const pContext = new eCRenderContextDynamicLight;
    pContext->Create(pEntity, this);
    return pContext;
}

TSBool eCDynamicLight_PS::SetIdentityForTest(TSU32 a_u32Identity)
{
    std::unordered_set<TSU32> & setLive = LiveIdentities();
    if (a_u32Identity == 0 || !m_arrLightSets.IsEmpty() ||
        (a_u32Identity != m_u32Identity && setLive.count(a_u32Identity) != 0))
        return TSFalse;
    setLive.erase(m_u32Identity);
    m_u32Identity = a_u32Identity;
    setLive.insert(m_u32Identity);
    return TSTrue;
}

// ---------------------------------------------------------------------------
// Changes, caching, moving
// ---------------------------------------------------------------------------

TSBool eCDynamicLight_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (!a_bFromStream)
    {
        if (a_pcName && strcasecmp(a_pcName, "Enabled") == 0)
        {
            eCEntity const * const pEntity = GetEntity();
            if (!m_bEnabled)
            {
                RemoveFromAllLightSets();
                ResetResources(TSFalse);
            }
            else if (pEntity && pEntity->IsCachedIn())
                UpdateEffectedObjects();
        }
        UpdateIllumination();
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

void eCDynamicLight_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    UpdateIllumination();
}

void eCDynamicLight_PS::OnCacheIn()
{
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetInstance();
    if (pAdmin && pAdmin->RegisterDynamicLightPS(this) == bEResult_Ok)
        UpdateEffectedObjects();
}

void eCDynamicLight_PS::OnCacheOut()
{
    eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
    if (pAdmin && pAdmin->DeregisterDynamicLightPS(this) == bEResult_Ok)
        RemoveFromAllLightSets();
    ResetResources(TSFalse);
}

// ---------------------------------------------------------------------------
// Light sets
// ---------------------------------------------------------------------------

void eCDynamicLight_PS::RemoveLightSet(eCLightSet * a_pSet)
{
    for (TSI32 i = m_arrLightSets.GetCount() - 1; i >= 0; --i)
        if (m_arrLightSets[i] == a_pSet)
        {
            m_arrLightSets.RemoveAt(i);
            return;
        }
}

void eCDynamicLight_PS::AddLightSet(eCLightSet * a_pSet)
{
    if (!m_arrLightSets.Contains(a_pSet))
        m_arrLightSets.Add(a_pSet);
}

void eCDynamicLight_PS::UpdateIllumination()
{
    for (TSI32 i = m_arrLightSets.GetCount() - 1; i >= 0; --i)
        m_arrLightSets[i]->UpdateIllumination();
}

TSBool eCDynamicLight_PS::RemoveFromAllLightSets()
{
    for (TSI32 i = m_arrLightSets.GetCount() - 1; i >= 0; --i)
    {
        if (i >= m_arrLightSets.GetCount())
            continue;
        eCLightSet * const                   pSet       = m_arrLightSets[i];
        bTValArray<eCIlluminated_PS *> const arrObjects = pSet->GetEffectedObjects();
        for (TSI32 j = 0; j < arrObjects.GetCount(); ++j)
            OnEffectedObjectRemoved(arrObjects[j]);
        pSet->RemoveEffectedDynamicLight(this);
    }
    return m_arrLightSets.IsEmpty();
}

void eCDynamicLight_PS::UpdateEffectedObjects()
{
    eCEntity * const pEntity = GetEntity();
    if (!m_bEnabled || (pEntity && pEntity->QueryTemplateEntity()))
        return;
    CReachScratchLease const Lease;
    SReachScratch            Own;
    SReachScratch &          Scratch = Lease.Get() ? *Lease.Get() : Own;
    // The scene's trees: the one the light stands in and every dynamic
    // context's (each layer of the world has its own).
    bTValArray<eCNode *> & arrRoots = Scratch.m_arrRoots;
    arrRoots.SetCount(0);
    if (pEntity)
        arrRoots.Add(pEntity->GetRoot());
    if (eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance())
        for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
            if (eCNode * const pGraph = pScene->GetDynamicEntityContext(i)->GetGraph())
                if (!arrRoots.Contains(pGraph->GetRoot()))
                    arrRoots.Add(pGraph->GetRoot());
    bTValArray<eCIlluminated_PS *> & arrInReach = Scratch.m_arrInReach;
    arrInReach.SetCount(0);
    // A light of exactly the point light's class has its tests inline; a
    // class derived from it may have tests of its own.
    eCPointLight_PS const * const pPoint =
        typeid(*this) == typeid(eCPointLight_PS) ? static_cast<eCPointLight_PS const *>(this) : nullptr;
    CKeptTree & Tree = CKeptTree::Get();
    Tree.CatchUp();
    for (TSI32 i = 0; i < arrRoots.GetCount(); ++i)
        if (pPoint)
            CollectInReach(SPointLightReach(*pPoint), Tree, arrRoots[i], arrInReach);
        else
            CollectInReach(SAnyLightReach{*this}, Tree, arrRoots[i], arrInReach);

    // Each object in reach marked with the call's stamp and its latest
    // place in the list, and each place the object's place before it (-1
    // for none), so that each object of the light's sets is looked up where
    // it stands. A call made inside this one (a light told of an object may
    // update) marks with its own stamp: the marks are made again after it.
    TSI32 const          iInReach   = arrInReach.GetCount();
    std::vector<TSI32> & arrEarlier = Scratch.m_arrEarlier;
    arrEarlier.resize(static_cast<std::size_t>(iInReach));
    TSU64      u64Stamp = 0;
    auto const Mark     = [&]
    {
        u64Stamp = ++g_u64ReachStamp;
        for (TSI32 k = 0; k < iInReach; ++k)
            if (eCIlluminated_PS * const pObject = arrInReach[k])
            {
                arrEarlier[static_cast<std::size_t>(k)] =
                    pObject->m_u64ReachStamp == u64Stamp ? pObject->m_iReachPlace : -1;
                pObject->m_u64ReachStamp = u64Stamp;
                pObject->m_iReachPlace   = k;
            }
    };
    Mark();
    // The latest place of the object in reach not yet matched, or -1.
    auto const TakeInReach = [&](eCIlluminated_PS * a_pObject)
    {
        if (g_u64ReachStamp != u64Stamp)
            Mark();
        if (a_pObject->m_u64ReachStamp != u64Stamp)
            return TSI32(-1);
        for (TSI32 iPlace = a_pObject->m_iReachPlace; iPlace >= 0;
             iPlace       = arrEarlier[static_cast<std::size_t>(iPlace)])
            if (arrInReach[iPlace])
                return iPlace;
        return TSI32(-1);
    };

    // Objects that may have left. A set may lose its last object (and die)
    // while it is walked: the lists are copies, and a dead set is skipped.
    bTValArray<eCLightSet *> & arrSets = Scratch.m_arrSets;
    arrSets.SetCount(0);
    arrSets.Reserve(m_arrLightSets.GetCount());
    for (TSI32 i = 0; i < m_arrLightSets.GetCount(); ++i)
        arrSets.Add(m_arrLightSets[i]);
    bTValArray<eCIlluminated_PS *> & arrObjects = Scratch.m_arrObjects;
    for (TSI32 i = arrSets.GetCount() - 1; i >= 0; --i)
    {
        if (!m_arrLightSets.Contains(arrSets[i]))
            continue;
        arrObjects.SetCount(0);
        arrSets[i]->CopyEffectedObjects(arrObjects);
        for (TSI32 j = arrObjects.GetCount() - 1; j >= 0; --j)
        {
            eCIlluminated_PS * const pObject = arrObjects[j];
            TSI32 const              iFound  = TakeInReach(pObject);
            if (iFound >= 0)
                arrInReach[iFound] = nullptr;
            else if (pObject->GetLightSet() && pObject->GetLightSet()->IsEffectedByDynamicLight(this))
                GiveChangedSet(*pObject, this, false, Scratch.m_arrLights);
        }
    }
    // Objects that have entered.
    for (TSI32 k = arrInReach.GetCount() - 1; k >= 0; --k)
    {
        eCIlluminated_PS * const pObject = arrInReach[k];
        if (!pObject)
            continue;
        eCLightSet const * const pOld = pObject->GetLightSet();
        if (pOld && pOld->IsEffectedByDynamicLight(this))
            continue;
        GiveChangedSet(*pObject, this, true, Scratch.m_arrLights);
    }
    UpdateIllumination();
}

TSBool eCDynamicLight_PS::IsSphereInRange(bCSphere const &)
{
    return TSTrue;
}

TSBool eCDynamicLight_PS::IsBoxInRange(bCBox const &)
{
    return TSTrue;
}

TSBool eCDynamicLight_PS::IsObjectInRange(eCEntity * a_pEntity)
{
    eCGeometryEntity * const pEntity = a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    return pEntity && IsBoxInRange(pEntity->GetWorldNodeBoundary());
}

void eCDynamicLight_PS::AddToLightList(eSShaderMaterialLightList &) {}

void eCDynamicLight_PS::UpdateShadowMaps() {}

void eCDynamicLight_PS::ApplyConfiguration() {}

bEResult eCDynamicLight_PS::ResetResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCDynamicLight_PS::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

void eCDynamicLight_PS::OnEffectedObjectRemoved(eCIlluminated_PS *) {}

void eCDynamicLight_PS::OnEffectedObjectAdded(eCIlluminated_PS *) {}

// ---------------------------------------------------------------------------
// Animated intensity
// ---------------------------------------------------------------------------

TSF32 eCDynamicLight_PS::CalculateEffectIntensity(eEDynamicLightEffect a_enuEffect, TSF32 a_fPhase, TSF32 a_fPeriod,
                                                  TSF32 a_fTime) const
{
    switch (a_enuEffect)
    {
    case eEDynamicLightEffect_Pulse:
        return sinf(a_fTime / (a_fPeriod > 1.0f ? a_fPeriod : 1.0f) + a_fPhase) * 0.39f + 0.6f;
    case eEDynamicLightEffect_Blink:
    {
        if (!(a_fPeriod > 0.0f))
            return 1.0f;
        TSF32 const fValue = a_fTime / a_fPeriod + 1.0f + a_fPhase;
        TSF32 const fFrac  = fValue - floorf(fValue);
        return std::isfinite(fFrac) ? fFrac : 1.0f;
    }
    case eEDynamicLightEffect_Flicker:
    {
        TSF32 const fRandom = bCMersenneTwister::GetInstance().RandF();
        return fRandom < 0.5f ? 0.0f : fRandom;
    }
    case eEDynamicLightEffect_Strobe:
        g_bStrobeOn = !g_bStrobeOn;
        return g_bStrobeOn ? 1.0f : 0.0f;
    default:
        return 1.0f;
    }
}

void eCDynamicLight_PS::ResetStrobe()
{
    g_bStrobeOn = true;
}

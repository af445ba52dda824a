#include "engine/components/scene/ts_sceneiterator.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    constexpr TSI32 g_iIteratorGoOn = 0;
    constexpr TSI32 g_iIteratorSkip = 1;

    bool IteratorHasAll(eIterator::eEHitSubType a_enuValue, TSI32 a_iBits)
    {
        return (static_cast<TSI32>(a_enuValue) & a_iBits) == a_iBits;
    }

    bool IteratorHasAny(eIterator::eEHitSubType a_enuValue, TSI32 a_iBits)
    {
        return (static_cast<TSI32>(a_enuValue) & a_iBits) != 0;
    }

    struct SIteratorTreeWalk
    {
        eCIterator *                         m_pIterator;
        eSRayIntersectionDesc *              m_pDesc;
        eCPrefetchAdmin::eCSceneTree const * m_pTree;
        TSI32                                m_iResult;
    };

    TSI32 IteratorVisitTreeNode(TSI32 a_iNode, void * a_pUserData)
    {
        auto &                          Walk = *static_cast<SIteratorTreeWalk *>(a_pUserData);
        eCSphereTreeBase::SNode const & Node = Walk.m_pTree->GetNode(a_iNode);
        if (Walk.m_pTree->IsLeafInUse(a_iNode))
        {
            eCGeometryEntity * pEntity = Walk.m_pTree->GetObject(a_iNode).m_pEntity;
            if (pEntity && Walk.m_pIterator->CollectEntity(*Walk.m_pDesc, *pEntity) == eCIterator::ms_iStop)
            {
                Walk.m_iResult = eCIterator::ms_iStop;
                return eCSphereTreeBase::eEVisitResult_Stop;
            }
            return eCSphereTreeBase::eEVisitResult_Skip;
        }
        TSF32 fDistance = 0.0f;
        return Walk.m_pDesc->m_WorldRay.Intersects(Node.m_Sphere, fDistance) ? eCSphereTreeBase::eEVisitResult_Enter
                                                                             : eCSphereTreeBase::eEVisitResult_Skip;
    }
} // namespace

// --- eCIteratorReport --------------------------------------------------------------------------------------

eCIteratorReport::eCIteratorReport(eCIteratorReport const & a_Source)
    : m_pEntity(a_Source.m_pEntity), m_pPropertySet(a_Source.m_pPropertySet), m_enuHitSubType(a_Source.m_enuHitSubType)
{
    SetCollisionPSReport(a_Source.m_pDesc);
}

eCIteratorReport & eCIteratorReport::operator=(eCIteratorReport const & a_Source)
{
    if (this != &a_Source)
    {
        m_pEntity       = a_Source.m_pEntity;
        m_pPropertySet  = a_Source.m_pPropertySet;
        m_enuHitSubType = a_Source.m_enuHitSubType;
        SetCollisionPSReport(a_Source.m_pDesc);
    }
    return *this;
}

eCIteratorReport::~eCIteratorReport()
{
    Destroy();
}

void eCIteratorReport::Destroy()
{
    m_pEntity      = nullptr;
    m_pPropertySet = nullptr;
    SetCollisionPSReport(nullptr);
}

void eCIteratorReport::SetCollisionPSReport(eCCollisionDesc * a_pDesc)
{
    if (a_pDesc)
        a_pDesc->AddReference();
    eCCollisionDesc * pOld = m_pDesc;
    m_pDesc                = a_pDesc;
    if (pOld)
        pOld->ReleaseReference();
}

// --- eCIterator --------------------------------------------------------------------------------------------

eCIterator::eCIterator() = default;

eCIterator::eCIterator(eCIterator const & a_Source) = default;

eCIterator & eCIterator::operator=(eCIterator const & a_Source) = default;

eCIterator::~eCIterator() = default;

void eCIterator::EnableEntityFilter(bool a_bEnable, eFEntityFilter a_pfnFilter)
{
    m_bEntityFilter   = a_bEnable;
    m_pfnEntityFilter = a_pfnFilter;
}

void eCIterator::EnablePropertysetFilter(bool a_bEnable, eFPropertySetFilter a_pfnFilter)
{
    m_bPropertySetFilter   = a_bEnable;
    m_pfnPropertySetFilter = a_pfnFilter;
}

bool eCIterator::IsIteratorReportValid(TSI32 a_i) const
{
    return static_cast<TSU32>(a_i) < static_cast<TSU32>(m_arrReports.GetCount());
}

void eCIterator::ClearIteratorReports()
{
    m_arrReports.RemoveAll();
    m_bFirstHit     = false;
    m_enuHitSubType = eIterator::eEHitSubType_None;
}

TSBool eCIterator::Collect(eSRayIntersectionDesc & a_Desc, eIterator::eEHitSubType a_enuHitSubType,
                           eEPropertySetType const * a_pTypes)
{
    m_arrReports.RemoveAll();
    m_pTypes        = a_pTypes;
    m_enuHitSubType = a_enuHitSubType;
    m_bFirstHit     = a_Desc.m_HitMode == 1;
    m_bSingleReport = a_Desc.m_HitMode == 2;
    if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_SphereTree))
        CollectSphereTree(a_Desc);
    else if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_Contexts))
        CollectGameContexts(a_Desc);
    return TSTrue;
}

TSBool eCIterator::TraceRayMode(bCUnitedRay const & a_Ray, TSU32 a_u32Mode, eIterator::eEHitSubType a_enuHitSubType,
                                eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    eSRayIntersectionDesc Desc;
    Desc.m_Sides        = m_enuSides;
    Desc.m_HitMode      = a_u32Mode;
    Desc.m_fMaxDistance = a_fMaxDistance;
    Desc.m_WorldRay     = a_Ray;
    Collect(Desc, a_enuHitSubType, a_pTypes);
    return m_arrReports.GetCount() > 0;
}

TSBool eCIterator::TraceRay(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                            eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    return TraceRayMode(a_Ray, 0, a_enuHitSubType, a_pTypes, a_fMaxDistance);
}

TSBool eCIterator::TraceRayFirstHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                                    eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    return TraceRayMode(a_Ray, 1, a_enuHitSubType, a_pTypes, a_fMaxDistance);
}

TSBool eCIterator::TraceRayNearestHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                                      eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    return TraceRayMode(a_Ray, 2, a_enuHitSubType, a_pTypes, a_fMaxDistance);
}

TSI32 eCIterator::CollectSphereTree(eSRayIntersectionDesc & a_Desc)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return g_iIteratorGoOn;
    eCPrefetchAdmin::eCSceneTree const & Tree = pScene->GetPrefetchAdmin().GetSceneTree();
    if (Tree.GetRoot() == eCSphereTreeBase::ms_iNone)
        return g_iIteratorGoOn;
    SIteratorTreeWalk Walk{this, &a_Desc, &Tree, g_iIteratorGoOn};
    Tree.Visit(&IteratorVisitTreeNode, &Walk);
    return Walk.m_iResult;
}

TSI32 eCIterator::CollectGameContexts(eSRayIntersectionDesc & a_Desc)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return g_iIteratorGoOn;
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
    {
        eCEntityDynamicContext * pContext = pScene->GetDynamicEntityContext(i);
        if (!pContext || !pContext->IsEnabled() || !pContext->GetGraph())
            continue;
        eCEntity * pRoot = pContext->GetGraph()->QueryEntity();
        if (pRoot && CollectEntities(a_Desc, pRoot) == ms_iStop)
            return ms_iStop;
    }
    return g_iIteratorGoOn;
}

TSI32 eCIterator::CollectEntities(eSRayIntersectionDesc & a_Desc, eCEntity * a_pEntity)
{
    if (!a_pEntity)
        return g_iIteratorSkip;
    eSEntityFlags const & Flags = a_pEntity->GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || Flags.Has(eSEntityFlags::ms_u32Killed) ||
        !Flags.Has(eSEntityFlags::ms_u32PickingEnabled))
        return g_iIteratorSkip;
    eCGeometryEntity * pGeometry = a_pEntity->QueryGeometryEntity();
    if (!pGeometry || !Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid))
        return g_iIteratorSkip;
    TSF32 fDistance = 0.0f;
    if (!a_Desc.m_WorldRay.Intersects(pGeometry->GetWorldTreeBoundary(), fDistance))
        return g_iIteratorSkip;
    if (a_Desc.m_HitMode == 2 && fDistance > a_Desc.m_fMaxDistance)
        return g_iIteratorSkip;
    if (CollectEntity(a_Desc, *a_pEntity) == ms_iStop)
        return ms_iStop;
    for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
    {
        eCEntity * pChild = (*It)->QueryEntity();
        if (pChild && CollectEntities(a_Desc, pChild) == ms_iStop)
            return ms_iStop;
    }
    return g_iIteratorGoOn;
}

TSI32 eCIterator::CollectEntity(eSRayIntersectionDesc & a_Desc, eCEntity & a_Entity)
{
    eSEntityFlags const & Flags = a_Entity.GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || !Flags.Has(eSEntityFlags::ms_u32PickingEnabled))
        return g_iIteratorSkip;
    eCGeometryEntity * pGeometry = a_Entity.QueryGeometryEntity();
    if (!pGeometry)
        return g_iIteratorSkip;
    TSF32 fDistance = 0.0f;
    if (!a_Desc.m_WorldRay.Intersects(pGeometry->GetWorldNodeBoundary(), fDistance))
        return g_iIteratorSkip;
    if (a_Desc.m_HitMode == 2 && fDistance > a_Desc.m_fMaxDistance)
        return g_iIteratorSkip;
    if (m_bEntityFilter && m_pfnEntityFilter && !m_pfnEntityFilter(&a_Entity, *this))
        return g_iIteratorSkip;
    if (IteratorHasAny(m_enuHitSubType, eIterator::eEHitSubType_PropertySet) ||
        IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
    {
        if (m_pTypes)
        {
            for (eEPropertySetType const * pType = m_pTypes; *pType < eEPropertySetType_Count; ++pType)
            {
                eCEntityPropertySet * pSet = a_Entity.GetPropertySet(*pType);
                if (pSet && CollectPropertySet(a_Desc, a_Entity, *pSet) == ms_iStop)
                    return ms_iStop;
            }
        }
        else
        {
            for (TSI32 i = 0; i < a_Entity.GetPropertySetCount(); ++i)
            {
                eCEntityPropertySet * pSet = a_Entity.GetPropertySetAt(i);
                if (pSet && CollectPropertySet(a_Desc, a_Entity, *pSet) == ms_iStop)
                    return ms_iStop;
            }
        }
        return g_iIteratorSkip;
    }
    AddEntityReport(a_Entity, nullptr, nullptr);
    if (a_Desc.m_HitMode == 2)
    {
        a_Desc.m_fMaxDistance = fDistance;
        return g_iIteratorSkip;
    }
    return a_Desc.m_HitMode == 1 ? ms_iStop : g_iIteratorSkip;
}

TSI32 eCIterator::CollectPropertySet(eSRayIntersectionDesc & a_Desc, eCEntity & a_Entity, eCEntityPropertySet & a_Set)
{
    if (m_bPropertySetFilter && m_pfnPropertySetFilter && !m_pfnPropertySetFilter(&a_Set, *this))
        return g_iIteratorGoOn;
    eCCollisionDesc * pDesc = nullptr;
    if (IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
    {
        eCGeometryEntity * pGeometry = a_Entity.QueryGeometryEntity();
        if (!pGeometry)
            return g_iIteratorGoOn;
        bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
        a_Desc.m_LocalRay         = a_Desc.m_WorldRay.GetInvTransformed(matWorld);
        if (!a_Set.IntersectsRay(a_Desc, matWorld, &pDesc))
        {
            if (pDesc)
                pDesc->ReleaseReference();
            return g_iIteratorGoOn;
        }
    }
    AddEntityReport(a_Entity, &a_Set, pDesc);
    if (pDesc)
        pDesc->ReleaseReference(); // the report holds its own
    return a_Desc.m_HitMode == 1 ? ms_iStop : g_iIteratorGoOn;
}

TSBool eCIterator::AddEntityReport(eCEntity & a_Entity, bCObjectRefBase * a_pSet, eCCollisionDesc * a_pDesc)
{
    eCIteratorReport & Report =
        (m_bSingleReport && m_arrReports.GetCount() > 0) ? m_arrReports[0] : m_arrReports.AddNew();
    Report.SetCollisionEntity(&a_Entity);
    Report.SetCollisionPropertySet(a_pSet);
    Report.SetCollisionPSReport(a_pDesc);
    Report.m_enuHitSubType = m_enuHitSubType;
    return TSTrue;
}

#include "engine/components/scene/entity/ts_geometryentity.h"

#include <cmath>
#include <cstdio>

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_quaternion.h"
#include "engine/components/scene/entity/ts_geometrychecks.h"
#include "engine/components/scene/ts_physicshooks.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/scene/ts_visibilityhooks.h"

namespace
{
    char const * const g_pcSource = "engine/components/scene/entity/ts_geometryentity";

    eCGeometryEntity::eFQueryLightSet g_pfnQueryLightSet = nullptr;

    eCFrustumElementItem * CreateFrustumElementItem()
    {
        eSVisibilityHooks const & Hooks = eSVisibilityHooks::Get();
        return Hooks.m_pfnCreateItem ? Hooks.m_pfnCreateItem() : nullptr;
    }

    // Calls a hook on the entity's record, when both are there.
    template <typename... ARGS>
    void OnFrustumElementItem(eCFrustumElementItem * a_pItem, void (*a_pfnHook)(eCFrustumElementItem &, ARGS...),
                              ARGS... a_Args)
    {
        if (a_pItem && a_pfnHook)
            a_pfnHook(*a_pItem, a_Args...);
    }

    // A box stored or read as a 24-byte block, a sphere as 16 bytes.
    constexpr TSU32 g_u32LegacyBlockSize = 16;

    TSBool HasPhysicsScene()
    {
        eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
        return Hooks.m_pfnHasPhysicsScene && Hooks.m_pfnHasPhysicsScene();
    }

    void DeletePhysicObject(eCPhysicObject * a_pObject)
    {
        if (a_pObject && eSPhysicsHooks::Get().m_pfnDeletePhysicObject)
            eSPhysicsHooks::Get().m_pfnDeletePhysicObject(a_pObject);
    }

    // The point a line of sight starts from or ends at: the centre of the
    // world node box, a quarter of its height higher for a box lower than
    // 350; for an entity without a box with volume, its position, a little
    // higher.
    bCVector GetEyePoint(eCGeometryEntity const & a_Entity)
    {
        bCBox const & Box = a_Entity.GetWorldNodeBoundary();
        if (Box.IsValid() && Box.GetVolume() > 0.0f)
        {
            bCVector vecEye = Box.GetCenter();
            if (Box.GetHeight() < 350.0f)
                vecEye.AccessY() += Box.GetHeight() * 0.25f;
            return vecEye;
        }
        bCVector vecEye = a_Entity.GetWorldPosition();
        vecEye.AccessY() += 0.005f;
        return vecEye;
    }

    TSF32 WrapDegrees(TSF32 a_fAngle)
    {
        if (a_fAngle < -180.0f)
            return a_fAngle + 360.0f;
        if (a_fAngle > 180.0f)
            return a_fAngle - 360.0f;
        return a_fAngle;
    }

    TSBool Fail(bCIStream & a_Stream, char const * a_pcText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcText, g_pcSource, a_iLine);
        a_Stream.SetFailed();
        return TSFalse;
    }
} // namespace

void g_SphereAroundBox(bCBox const & a_Box, bCSphere & a_Sphere)
{
    if (!a_Box.IsValid())
    {
        a_Sphere.Invalidate();
        return;
    }
    a_Sphere.SetSphere(a_Box.GetCenter(), 0.5f * a_Box.GetMagnitude().GetMagnitude());
}

// ---------------------------------------------------------------------------
// Construction and life
// ---------------------------------------------------------------------------

eCGeometryEntity::eCGeometryEntity()
    : m_pPhysicObject(nullptr), m_pFrustumElementItem(CreateFrustumElementItem()), m_pContext(nullptr)
{
    Invalidate();
}

eCGeometryEntity::eCGeometryEntity(eCGeometryEntity const & a_Source)
    : eCEntity(), m_pPhysicObject(nullptr), m_pFrustumElementItem(CreateFrustumElementItem()), m_pContext(nullptr)
{
    Invalidate();
    CopyFrom(a_Source, TSFalse);
}

eCGeometryEntity & eCGeometryEntity::operator=(eCGeometryEntity const & a_Source)
{
    if (this != &a_Source)
        CopyFrom(a_Source, TSFalse);
    return *this;
}

eCGeometryEntity::~eCGeometryEntity()
{
    // The node's own destructor lets listed children go without this class's
    // hooks: none may keep pointing here, and a parent still counting this
    // box gives its union up.
    for (eCNode * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        if (eCGeometryEntity * pGeometry = pChild->QueryGeometryEntity(); pGeometry && pGeometry->m_pCountedIn == this)
            pGeometry->m_pCountedIn = nullptr;
    if (m_pCountedIn)
        m_pCountedIn->m_ChildBoxes.Reset();
    m_pCountedIn = nullptr;
    // Freed without Destroy: the physic object goes with the entity.
    DeletePhysicObject(m_pPhysicObject);
    m_pPhysicObject = nullptr;
    if (m_pFrustumElementItem && eSVisibilityHooks::Get().m_pfnDeleteItem)
        eSVisibilityHooks::Get().m_pfnDeleteItem(m_pFrustumElementItem);
    m_pFrustumElementItem = nullptr;
}

void eCGeometryEntity::Invalidate()
{
    m_pPhysicObject = nullptr;
    m_matWorld.SetIdentity();
    bCBox Invalid;
    Invalid.Invalidate();
    AssignWorldTreeBoundary(Invalid);
    m_sphWorldTree.Clear();
    m_fRenderAlphaValue = 1.0f;
    m_fViewRange        = 0.0f;
    m_fCacheInRange     = 0.0f;
    m_pContext          = nullptr;
    m_u32PrefetchSphere = ms_u32NoPrefetchSphere;
}

TSU16 eCGeometryEntity::GetVersion() const
{
    return ms_u16Version;
}

bEResult eCGeometryEntity::Create()
{
    eCEntity::Create();
    OnFrustumElementItem(m_pFrustumElementItem, eSVisibilityHooks::Get().m_pfnSetItemEntity, this);
    return bEResult_Ok;
}

void eCGeometryEntity::Destroy()
{
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->RemoveEntity(this);
    OnFrustumElementItem(m_pFrustumElementItem, eSVisibilityHooks::Get().m_pfnDestroyItem);
    eCEntity::Destroy();
    DestroyPhysicObject();
    Invalidate();
}

eCPrefetchAdmin * eCGeometryEntity::GetPrefetchAdmin()
{
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    return pAdmin ? &pAdmin->GetPrefetchAdmin() : nullptr;
}

eCGeometryEntity * eCGeometryEntity::QueryGeometryEntity()
{
    return this;
}

void eCGeometryEntity::Enable(TSBool a_bEnable)
{
    eCEntity::Enable(a_bEnable);
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->UpdateEntity(this);
}

bCString const & eCGeometryEntity::GetName() const
{
    return g_strDefault;
}

void eCGeometryEntity::SetName(bCString const &) {}

TSBool eCGeometryEntity::HasCreator() const
{
    return TSFalse;
}

void eCGeometryEntity::OnUpdateBoundary() {}

eCLightSet * eCGeometryEntity::QueryLightSet()
{
    return g_pfnQueryLightSet ? g_pfnQueryLightSet(this) : nullptr;
}

void eCGeometryEntity::SetLightSetQuery(eFQueryLightSet a_pfnQuery)
{
    g_pfnQueryLightSet = a_pfnQuery;
}

eCGeometryEntity::eFWorldMatrixObserver eCGeometryEntity::ms_pfnWorldMatrixObserver = nullptr;

eCGeometryEntity::eFWorldMatrixObserver eCGeometryEntity::SetWorldMatrixObserver(eFWorldMatrixObserver a_pfnObserver)
{
    eFWorldMatrixObserver const pfnOld = ms_pfnWorldMatrixObserver;
    ms_pfnWorldMatrixObserver          = a_pfnObserver;
    return pfnOld;
}

// ---------------------------------------------------------------------------
// Tree and context
// ---------------------------------------------------------------------------

void eCGeometryEntity::OnAttachChild(eCNode * a_pChild)
{
    eCEntity::OnAttachChild(a_pChild);
    if (eCGeometryEntity * pChild = a_pChild ? a_pChild->QueryGeometryEntity() : nullptr)
        pChild->SetContext(m_pContext);
}

void eCGeometryEntity::OnDetachChild(eCNode * a_pChild)
{
    if (eCGeometryEntity * pChild = a_pChild ? a_pChild->QueryGeometryEntity() : nullptr)
        pChild->SetContext(nullptr);
    eCEntity::OnDetachChild(a_pChild);
}

void eCGeometryEntity::OnChildLinked(eCNode * a_pChild)
{
    eCEntity::OnChildLinked(a_pChild);
    eCGeometryEntity * const pChild = a_pChild ? a_pChild->QueryGeometryEntity() : nullptr;
    if (!pChild)
        return;
    // A new child is the last: its box merges in child order.
    m_ChildBoxes.Add(pChild->m_boxWorldTree, TSTrue);
    pChild->m_pCountedIn = this;
}

void eCGeometryEntity::OnChildUnlinked(eCNode * a_pChild)
{
    eCGeometryEntity * const pChild = a_pChild ? a_pChild->QueryGeometryEntity() : nullptr;
    if (pChild && pChild->m_pCountedIn == this)
    {
        m_ChildBoxes.Remove(pChild->m_boxWorldTree);
        pChild->m_pCountedIn = nullptr;
    }
    eCEntity::OnChildUnlinked(a_pChild);
}

bCBox const & eCGeometryEntity::GetChildTreeUnion()
{
    if (!m_ChildBoxes.IsValid())
    {
        m_ChildBoxes.Start();
        for (eCNode * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCGeometryEntity * pGeometry = pChild->QueryGeometryEntity())
            {
                m_ChildBoxes.Add(pGeometry->m_boxWorldTree, TSTrue);
                pGeometry->m_pCountedIn = this;
            }
    }
    return m_ChildBoxes.GetBox();
}

void eCGeometryEntity::AssignWorldTreeBoundary(bCBox const & a_Box)
{
    if (m_pCountedIn)
        m_pCountedIn->m_ChildBoxes.Replace(m_boxWorldTree, a_Box);
    m_boxWorldTree = a_Box;
    // Every writer of the box writes the sphere beside it.
    LogNodeChanged(this);
}

void eCGeometryEntity::SetContext(eCContextBase * a_pContext)
{
    // Without recursion: a tree read from a file may be deep. A subtree
    // shares its root's context, so one that has it already is left: a
    // chain released from its root detaches each child with no context
    // left to clear, and so costs one step per entity, not one walk.
    if (m_pContext == a_pContext)
        return;
    bTPtrArray<eCGeometryEntity *> arrPending;
    arrPending.Add(this);
    while (arrPending.GetCount())
    {
        eCGeometryEntity * const pEntity = arrPending[arrPending.GetCount() - 1];
        arrPending.SetCount(arrPending.GetCount() - 1);
        pEntity->m_pContext = a_pContext;
        for (eCNode * pChild = pEntity->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCGeometryEntity * pGeometry = pChild->QueryGeometryEntity())
                arrPending.Add(pGeometry);
    }
}

void eCGeometryEntity::OnPortalRoomChanged(eCEntity * a_pRoom)
{
    SendListenerEvent(eSEntityListenerEvent(eSEntityListenerEvent::eEEvent_PortalRoomChanged, a_pRoom), TSFalse);
}

// ---------------------------------------------------------------------------
// Transformation
// ---------------------------------------------------------------------------

void eCGeometryEntity::OnUpdatedWorldMatrix(bCMatrix const & a_matNew, bCMatrix const & a_matOld)
{
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (m_pPhysicObject && !(HasPhysicsScene() && Hooks.m_pfnIsPlacingEntities && Hooks.m_pfnIsPlacingEntities()) &&
        Hooks.m_pfnSetPhysicObjectMatrix)
        Hooks.m_pfnSetPhysicObjectMatrix(*m_pPhysicObject, a_matNew);
    ForEachSetBackward([&](eCEntityPropertySet & a_Set) { a_Set.OnUpdatedWorldMatrix(a_matNew, a_matOld); });
}

void eCGeometryEntity::OnUpdatedWorldTreeBoundary()
{
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.OnUpdatedWorldTreeBoundary(); });
}

void eCGeometryEntity::SetWorldMatrix(bCMatrix const & a_matWorld)
{
    bCMatrix const matOld = m_matWorld;
    m_matWorld            = a_matWorld;
    NotifyWorldMatrix();
    bCMatrix const matNew = m_matWorld;
    OnUpdatedWorldMatrix(matNew, matOld);
}

void eCGeometryEntity::SetLocalMatrix(bCMatrix const & a_matLocal)
{
    m_matWorld = a_matLocal;
    NotifyWorldMatrix();
}

bCMatrix const & eCGeometryEntity::GetLocalMatrix() const
{
    return m_matWorld;
}

void eCGeometryEntity::SetToWorldMatrix(bCMatrix const & a_matWorld)
{
    eCGeometryEntity const * const pParent =
        HasParent() ? const_cast<eCNode *>(GetParent())->QueryGeometryEntity() : nullptr;
    if (!pParent)
    {
        SetLocalMatrix(a_matWorld);
        return;
    }
    bCMatrix matLocal = pParent->GetWorldMatrix().GetInverted();
    matLocal *= a_matWorld;
    SetLocalMatrix(matLocal);
}

void eCGeometryEntity::SetWorldPosition(bCVector const & a_vecPosition)
{
    bCMatrix matLocal = GetLocalMatrix();
    matLocal.ModifyTranslation(matLocal.GetTranslation() - GetWorldPosition() + a_vecPosition);
    SetLocalMatrix(matLocal);
}

bCQuaternion eCGeometryEntity::GetWorldRotation() const
{
    return bCQuaternion(m_matWorld);
}

void eCGeometryEntity::GetWorldRotation(bCQuaternion & a_quatOut) const
{
    a_quatOut = bCQuaternion(m_matWorld);
}

void eCGeometryEntity::SetLocalPosition(bCVector const & a_vecPosition)
{
    bCMatrix matLocal = GetLocalMatrix();
    matLocal.ModifyTranslation(a_vecPosition);
    SetLocalMatrix(matLocal);
}

bCQuaternion eCGeometryEntity::GetLocalRotation() const
{
    return bCQuaternion(GetLocalMatrix());
}

void eCGeometryEntity::GetLocalRotation(bCQuaternion & a_quatOut) const
{
    a_quatOut = bCQuaternion(GetLocalMatrix());
}

void eCGeometryEntity::SetLocalRotation(bCQuaternion const & a_quatRotation)
{
    bCMatrix matLocal = GetLocalMatrix();
    matLocal.ModifyRotation(a_quatRotation);
    SetLocalMatrix(matLocal);
}

TSF32 eCGeometryEntity::GetUniformScaling() const
{
    TSF32 const fSquare = m_matWorld.GetXAxis().GetSquareMagnitude();
    if (std::fabs(fSquare - 1.0f) < g_fEpsilon)
        return 1.0f;
    return std::sqrt(fSquare);
}

void eCGeometryEntity::MoveToWorldNode(eCGeometryEntity * a_pNewParent)
{
    if (!a_pNewParent)
        return;
    bCMatrix const matWorld = m_matWorld;
    // A refused move (the new parent lies below this entity) keeps the
    // entity where and under whom it is.
    if (!MoveToNode(a_pNewParent))
        return;
    bCMatrix matLocal = a_pNewParent->GetWorldMatrix().GetInverted();
    matLocal *= matWorld;
    SetLocalMatrix(matLocal);
}

void eCGeometryEntity::MoveToLocalNode(eCGeometryEntity * a_pNewParent)
{
    if (!a_pNewParent || !MoveToNode(a_pNewParent))
        return;
    UpdateChildDependencies();
    if (HasParent())
        UpdateParentBoundaries();
    a_pNewParent->UpdateChildDependencies();
    if (a_pNewParent->HasParent())
        a_pNewParent->UpdateParentBoundaries();
}

// ---------------------------------------------------------------------------
// Boundaries, alpha and ranges
// ---------------------------------------------------------------------------

void eCGeometryEntity::StoreWorldTreeBoundary(bCBox const & a_Box)
{
    AssignWorldTreeBoundary(a_Box);
    g_SphereAroundBox(m_boxWorldTree, m_sphWorldTree);
}

void eCGeometryEntity::SetWorldTreeBoundary(bCBox const & a_Box)
{
    StoreWorldTreeBoundary(a_Box);
    TSBool const bValid = m_boxWorldTree.IsValid();
    GetEntityFlags().Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid | eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                             eSEntityFlags::ms_u32WorldTreeBoundaryValid,
                         bValid);
    OnUpdatedWorldTreeBoundary();
}

bCBox const & eCGeometryEntity::GetLocalNodeBoundary() const
{
    return m_boxWorldTree;
}

bCBox const & eCGeometryEntity::GetWorldNodeBoundary() const
{
    return m_boxWorldTree;
}

bCSphere const & eCGeometryEntity::GetWorldNodeSphere() const
{
    return m_sphWorldTree;
}

void eCGeometryEntity::SetViewRange(TSF32 a_fValue)
{
    m_fViewRange = a_fValue;
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->UpdateEntity(this);
}

void eCGeometryEntity::SetCacheInRange(TSF32 a_fValue)
{
    m_fCacheInRange = a_fValue;
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->UpdateEntity(this);
}

// ---------------------------------------------------------------------------
// Physics, processing range and caching
// ---------------------------------------------------------------------------

void eCGeometryEntity::SetPhysicObject(eCPhysicObject * a_pObject)
{
    if (!a_pObject)
    {
        DeletePhysicObject(m_pPhysicObject);
        m_pPhysicObject = nullptr;
        return;
    }
    m_pPhysicObject = a_pObject;
    if (HasPhysicsScene() && eSPhysicsHooks::Get().m_pfnAddPhysicObject)
        eSPhysicsHooks::Get().m_pfnAddPhysicObject(a_pObject);
}

void eCGeometryEntity::CreatePhysicObject()
{
    // Without a physics scene there is nothing to simulate the object in.
    if (m_pPhysicObject || !HasPhysicsScene() || !eSPhysicsHooks::Get().m_pfnCreatePhysicObject)
        return;
    SetPhysicObject(eSPhysicsHooks::Get().m_pfnCreatePhysicObject(*this));
}

void eCGeometryEntity::DestroyPhysicObject()
{
    if (m_pPhysicObject)
        SetPhysicObject(nullptr);
}

void eCGeometryEntity::EnableCollision(TSBool a_bEnable)
{
    GetEntityFlags().Set(eSEntityFlags::ms_u32CollisionEnabled, a_bEnable);
    if (eSPhysicsHooks::Get().m_pfnSetCollisionDisabled)
        eSPhysicsHooks::Get().m_pfnSetCollisionDisabled(*this, !a_bEnable);
    for (eCNode * pChild = GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        if (eCGeometryEntity * pGeometry = pChild->QueryGeometryEntity())
            pGeometry->EnableCollision(a_bEnable);
}

void eCGeometryEntity::EnterProcessingRange()
{
    GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSTrue);
    if (!m_pPhysicObject && IsPhysicRelevant())
        CreatePhysicObject();
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.EnterProcessingRange(); });
}

void eCGeometryEntity::ExitProcessingRange()
{
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.ExitProcessingRange(); });
    GetEntityFlags().Set(eSEntityFlags::ms_u32InProcessingRange, TSFalse);
    // A shape whose range is the world or the visibility range keeps its
    // body when the entity leaves the processing range.
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (m_pPhysicObject &&
        !(Hooks.m_pfnHasShapeBeyondProcessingRange && Hooks.m_pfnHasShapeBeyondProcessingRange(*this)))
        DestroyPhysicObject();
}

void eCGeometryEntity::OnCacheIn()
{
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.OnCacheIn(); });
    OnFrustumElementItem(m_pFrustumElementItem, eSVisibilityHooks::Get().m_pfnCacheInItem);
    GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSTrue);
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->OnEntityCachedIn(this);
}

void eCGeometryEntity::OnCacheOut()
{
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->OnEntityCachedOut(this);
    OnFrustumElementItem(m_pFrustumElementItem, eSVisibilityHooks::Get().m_pfnCacheOutItem);
    ForEachSetBackward([](eCEntityPropertySet & a_Set) { a_Set.OnCacheOut(); });
    GetEntityFlags().Set(eSEntityFlags::ms_u32CachedIn, TSFalse);
}

void eCGeometryEntity::CacheOut()
{
    if (eCPrefetchAdmin * pPrefetch = GetPrefetchAdmin())
        pPrefetch->CacheOutEntity(this);
    else if (IsCachedIn())
        OnCacheOut();
}

// ---------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------

void eCGeometryEntity::CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll)
{
    eCEntity::CopyEntityPrivateData(a_Source, a_bAll);
    eCGeometryEntity const * const pSource = const_cast<eCEntity &>(a_Source).QueryGeometryEntity();
    if (!pSource || !a_bAll || pSource == this)
        return;
    m_fRenderAlphaValue = pSource->m_fRenderAlphaValue;
    m_fViewRange        = pSource->m_fViewRange;
    m_fCacheInRange     = pSource->m_fCacheInRange;
    m_matWorld          = pSource->m_matWorld;
    NotifyWorldMatrix();
    AssignWorldTreeBoundary(pSource->m_boxWorldTree);
    m_sphWorldTree      = pSource->m_sphWorldTree;
    TSU32 const u32Bits = eSEntityFlags::ms_u32LocalNodeBoundaryValid | eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                          eSEntityFlags::ms_u32WorldTreeBoundaryValid;
    GetEntityFlags().m_u32Bits =
        (GetEntityFlags().m_u32Bits & ~u32Bits) | (pSource->GetEntityFlags().m_u32Bits & u32Bits);
}

TSBool eCGeometryEntity::OnCopyFrom(bCObjectBase const & a_Source)
{
    if (a_Source.IsKindOf(&eCNode::GetThisType()))
        if (eCEntity const * pSource = const_cast<eCNode &>(static_cast<eCNode const &>(a_Source)).QueryEntity())
            CopyEntityPrivateData(*pSource, TSTrue);
    TSBool const bCopied = eCEntity::OnCopyFrom(a_Source);
    DestroyPhysicObject();
    return bCopied;
}

// ---------------------------------------------------------------------------
// Queries between entities
// ---------------------------------------------------------------------------

TSF32 eCGeometryEntity::GetDistanceToEntity(eCGeometryEntity const & a_Other) const
{
    return (GetWorldPosition() - a_Other.GetWorldPosition()).GetMagnitude();
}

TSF32 eCGeometryEntity::GetDistanceToEntity2(eCGeometryEntity const & a_Other) const
{
    return (GetWorldPosition() - a_Other.GetWorldPosition()).GetSquareMagnitude();
}

void eCGeometryEntity::GetAziElev(bCVector const & a_vecPoint, TSF32 & a_fAzimuth, TSF32 & a_fElevation) const
{
    // The facing of a scaled entity is still a direction.
    TSF32 fFacingAzimuth   = 0.0f;
    TSF32 fFacingElevation = 0.0f;
    m_matWorld.GetZAxis().GetNormalized().GetAziElevUnit(fFacingAzimuth, fFacingElevation);
    bCBox const &  Box       = GetWorldNodeBoundary();
    bCVector const vecCenter = Box.IsValid() ? Box.GetCenter() : GetWorldPosition();
    bCVector       vecDirection(a_vecPoint - vecCenter);
    vecDirection.NormalizeApprox();
    // The approximate length may leave the up component a little above 1,
    // which has no angle.
    if (vecDirection.GetY() > 1.0f)
        vecDirection.AccessY() = 1.0f;
    else if (vecDirection.GetY() < -1.0f)
        vecDirection.AccessY() = -1.0f;
    TSF32 fAzimuth   = 0.0f;
    TSF32 fElevation = 0.0f;
    vecDirection.GetAziElevUnit(fAzimuth, fElevation);
    a_fAzimuth   = WrapDegrees((fAzimuth - fFacingAzimuth) * g_fRadToDeg);
    a_fElevation = WrapDegrees((fElevation - fFacingElevation) * g_fRadToDeg);
}

TSBool eCGeometryEntity::IsFreeLOS(eCGeometryEntity * a_pOther, TSBool a_bFlag) const
{
    if (!a_pOther)
        return TSFalse;
    eSPhysicsHooks const & Hooks = eSPhysicsHooks::Get();
    if (!HasPhysicsScene() || !Hooks.m_pfnTraceRayFirstHit)
        return TSTrue;
    bCVector const                 vecFrom = GetEyePoint(*this);
    bCVector const                 vecTo   = GetEyePoint(*a_pOther);
    bTPtrArray<eCGeometryEntity *> arrIgnore;
    arrIgnore.Add(const_cast<eCGeometryEntity *>(this));
    arrIgnore.Add(a_pOther);
    return !Hooks.m_pfnTraceRayFirstHit(arrIgnore, vecFrom, vecTo - vecFrom, a_bFlag ? 15u : 31u);
}

// ---------------------------------------------------------------------------
// The geometry part of the entity record
// ---------------------------------------------------------------------------

TSBool eCGeometryEntity::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16Version);
    g_FiniteForWriting(m_matWorld) >> a_Stream;
    g_FiniteForWriting(m_boxWorldTree) >> a_Stream;
    g_FiniteForWriting(m_sphWorldTree) >> a_Stream;
    a_Stream.Write(m_fRenderAlphaValue);
    a_Stream.Write(m_fViewRange);
    a_Stream.Write(m_fCacheInRange);
    return eCEntity::OnWrite(a_Stream);
}

TSBool eCGeometryEntity::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (u16Version < 214)
    {
        TSF32 fLegacy = 0.0f;
        a_Stream.Read(fLegacy);
    }
    bCMatrix matWorld;
    matWorld.SetIdentity();
    bCBox Box;
    Box.Invalidate();
    bCSphere Sphere;
    Sphere.Invalidate();
    matWorld << a_Stream;
    Box << a_Stream;
    Sphere << a_Stream;
    if (u16Version < 212)
    {
        TSU8 arrLegacy[g_u32LegacyBlockSize];
        if (a_Stream.Read(arrLegacy, g_u32LegacyBlockSize) < g_u32LegacyBlockSize)
            a_Stream.SetFailed();
    }
    TSF32 fAlpha     = 1.0f;
    TSF32 fViewRange = 0.0f;
    TSF32 fCacheIn   = 0.0f;
    if (u16Version >= 212)
    {
        a_Stream.Read(fAlpha);
        a_Stream.Read(fViewRange);
    }
    if (u16Version >= 213)
        a_Stream.Read(fCacheIn);
    if (a_Stream.IsFailed())
        return Fail(a_Stream, "eCGeometryEntity::OnRead - the entity record ends inside its geometry part", __LINE__);

    TSBool const bFinite = g_MakeAllFinite(matWorld, Box, Sphere);
    if (!bFinite)
        bCErrorAdmin::GetInstance().CallFaultError(
            "eCGeometryEntity::OnRead - the entity record holds a matrix, box or sphere that is not finite: the box "
            "is read as invalid and the matrix as the identity",
            g_pcSource, __LINE__);
    m_matWorld = matWorld;
    NotifyWorldMatrix();
    AssignWorldTreeBoundary(Box);
    m_sphWorldTree      = Sphere;
    m_fRenderAlphaValue = fAlpha;
    m_fViewRange        = fViewRange;
    m_fCacheInRange     = fCacheIn;
    if (u16Version < 211)
        GetEntityFlags().Set(eSEntityFlags::ms_u32LocalNodeBoundaryValid | eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                                 eSEntityFlags::ms_u32WorldTreeBoundaryValid,
                             m_boxWorldTree.IsValid());
    TSBool const bRead = eCEntity::OnRead(a_Stream);
    if (bRead)
        PostRead(TSFalse);
    return bRead;
}

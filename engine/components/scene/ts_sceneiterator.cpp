/*
 * Finds the entities, or the property sets on them, that meet a volume, a ray, a screen point or a
 * screen rectangle, and keeps the hits as a list of reports. Collect drops the old reports, stores
 * hit type, type list and flags, then walks either the prefetch admin's sphere tree or the graphs
 * of the dynamic entity contexts. Both walks hand candidates to CollectEntity, which tests the
 * entity's own box and the filter, then reports the entity or passes its property sets to
 * CollectPropertySet. A Stop result travels up through every level and ends the walk. Filters,
 * camera and sides are members that a query reads, so they have to be set before it starts.
 */
#include "engine/components/scene/ts_sceneiterator.h"

#include <cassert>
#include <vector>

#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // The largest float: a maximum distance of this value sets no range.
    constexpr TSF32 g_fIteratorNoRange  = 3.4028234663852886e38f;
    // The value of a_fRange that switches the range box off in a volume query; ray queries use the
    // largest float for the same purpose.
    constexpr TSF32 g_fIteratorNoVolume = -1.0f;
    // The first type value that ends a type list.
    constexpr TSI32 g_iIteratorTypeEnd = 106;
    // Hit modes of a ray query: 1 ends the walk at the first report, 2 keeps one report and
    // replaces it as nearer hits turn up. Mode 0, used by TraceRay and PickScene, gathers all
    // hits.
    constexpr TSU32 g_u32IteratorFirst = 1;
    constexpr TSU32 g_u32IteratorNear  = 2;

    typedef eCIterator::eEIteratorResult EResult;
    // The walks compare results with Stop alone; Continue and Skip both let the caller carry on
    // with its next candidate.
    constexpr EResult                    g_enuGoOn = eCIterator::eEIteratorResult_Continue;
    constexpr EResult                    g_enuSkip = eCIterator::eEIteratorResult_Skip;
    constexpr EResult                    g_enuStop = eCIterator::eEIteratorResult_Stop;

    // Every bit of the mask must be set, which matters for a mask of several bits: value 2 against
    // mask 6 fails here but passes IteratorHasAny. The Exact tests use this form, so a value that
    // shares just some of its bits is not taken for exact.
    bool IteratorHasAll(eIterator::eEHitSubType a_enuValue, TSI32 a_iBits)
    {
        return (static_cast<TSI32>(a_enuValue) & a_iBits) == a_iBits;
    }

    bool IteratorHasAny(eIterator::eEHitSubType a_enuValue, TSI32 a_iBits)
    {
        return (static_cast<TSI32>(a_enuValue) & a_iBits) != 0;
    }

    // The iterator only reads entities; the scene graph's look-ups are not
    // const.
    eCEntity & IteratorMutable(eCEntity const & a_Entity)
    {
        return const_cast<eCEntity &>(a_Entity);
    }

    // Null when the entity is no geometry entity; callers pass over such an entity, since there is
    // no box to test.
    eCGeometryEntity * IteratorGeometry(eCEntity const & a_Entity)
    {
        return IteratorMutable(a_Entity).QueryGeometryEntity();
    }

    // The tests of a sphere-tree node for the two kinds of query.
    bool IteratorMeetsSphere(bCVolume & a_Volume, bCSphere const & a_Sphere)
    {
        return a_Volume.Intersects(a_Sphere);
    }

    // The answer of bCUnitedRay::Intersects for the sphere, by the same
    // arithmetic, without the entry distance the walk never reads (two
    // roots and a division per node met).
    bool IteratorMeetsSphere(eSRayIntersectionDesc & a_Desc, bCSphere const & a_Sphere)
    {
        // Finds the point of the ray nearest to the sphere's centre and compares squared
        // distances. With origin (0,0,0), direction (10,0,0), centre (4,3,0) and radius 3, vecM is
        // (-4,-3,0), fT is 40/100 = 0.4 and vecQ is (0,-3,0); 9 <= 9 holds, so touching counts as
        // meeting.
        bCUnitedRay const & Ray           = a_Desc.m_WorldRay;
        bCVector const &    vecDirection  = Ray.GetDirection();
        TSF32 const         fSquareLength = vecDirection.GetSquareMagnitude();
        // The negated comparison also turns away a NaN length, and a zero length would divide by
        // zero below. A radius of negative infinity has to go here because its square is positive
        // infinity, which would accept any ray.
        if (!(fSquareLength > 0.0f) || a_Sphere.GetRadius() == g_fNegInfinity)
            return false;
        bCVector const vecM     = Ray.GetOrigin() - a_Sphere.GetPosition();
        TSF32          fT       = -vecDirection.GetDotProduct(vecM) * (1.0f / fSquareLength);
        TSU32 const    u32Flags = Ray.GetExtensionFlags();
        // The direction spans the whole segment, so fT runs from 0 at the origin to 1 at the end.
        // Each end is clamped unless the ray's flags extend it beyond that end.
        if (fT < 0.0f && !(u32Flags & bCUnitedRay::bERayExtension_Negative))
            fT = 0.0f;
        if (fT > 1.0f && !(u32Flags & bCUnitedRay::bERayExtension_Positive))
            fT = 1.0f;
        bCVector const vecQ = vecM + vecDirection * fT;
        return vecQ.GetSquareMagnitude() <= a_Sphere.GetRadius() * a_Sphere.GetRadius();
    }
} // namespace

// --- eCIteratorReport --------------------------------------------------------------------------------------

eCIteratorReport::eCIteratorReport(eCIteratorReport const & a_Source)
    : m_pEntity(a_Source.m_pEntity), m_pPropertySet(a_Source.m_pPropertySet), m_enuHitSubType(a_Source.m_enuHitSubType)
{
    // Goes through the setter, not the initialiser list, so that the copy takes a reference of its
    // own. The setter releases whatever m_pDesc held before, so the member has to start out null.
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

void eCIteratorReport::Create()
{
    Destroy();
}

// Clears the pointers without releasing the description, so a held reference has to be given up
// first, as Destroy does through SetCollisionPSReport.
void eCIteratorReport::Invalidate()
{
    m_pEntity       = nullptr;
    m_pDesc         = nullptr;
    m_pPropertySet  = nullptr;
    m_enuHitSubType = eIterator::eEHitSubType_None;
}

void eCIteratorReport::Destroy()
{
    SetCollisionPSReport(nullptr);
    Invalidate();
}

void eCIteratorReport::SetCollisionPSReport(eCCollisionDesc * a_pDesc)
{
    // The new description is referenced before the old one is released. If both are the same
    // object with a single reference, the other order would destroy it before it is stored again.
    if (a_pDesc)
        a_pDesc->AddReference();
    eCCollisionDesc * pOld = m_pDesc;
    m_pDesc                = a_pDesc;
    if (pOld)
        pOld->ReleaseReference();
}

// --- eCIterator: life and options --------------------------------------------------------------------------

eCIterator::eCIterator() = default;

// Copies member by member: the copy points to the same camera, filter functions and type list as
// the source.
eCIterator::eCIterator(eCIterator const & a_Source) = default;

eCIterator & eCIterator::operator=(eCIterator const & a_Source) = default;

eCIterator::~eCIterator() = default;

void eCIterator::Create()
{
    m_arrReports.RemoveAll();
    Invalidate();
}

void eCIterator::Destroy()
{
    m_arrReports.RemoveAll();
    Invalidate();
}

// Puts the options back to their defaults but leaves the type list and range box alone; BeginQuery
// sets the list for the next query, and the box is read only while its flag is set.
void eCIterator::Invalidate()
{
    m_u16Flags                  = 0;
    m_pfnContextFilter          = nullptr;
    m_pfnEntityFilter           = nullptr;
    m_pfnPropertySetFilter      = nullptr;
    m_pfnMaterialFilter         = nullptr;
    m_pfnRenderStateFilter      = nullptr;
    m_enuHitSubType             = eIterator::eEHitSubType_None;
    m_enuAlphaMaterialCollision = eIterator::eAlphaMaterialCollision_None;
    m_pCamera                   = nullptr;
    m_enuSides                  = static_cast<bCTriangle::bESides>(3);
}

// The bit operations promote to int, hence the casts back to 16 bits. Other bits stay as they are,
// so filter switches and query flags can share the word.
void eCIterator::SetFlag(TSU16 a_u16Flag, bool a_bOn)
{
    if (a_bOn)
        m_u16Flags = static_cast<TSU16>(m_u16Flags | a_u16Flag);
    else
        m_u16Flags = static_cast<TSU16>(m_u16Flags & ~a_u16Flag);
}

// The function is stored even when the filter is switched off. The walks call a context, entity or
// property set filter only if its flag is set and its pointer is not null, so enabling one with
// null lets everything pass.
void eCIterator::EnableContextFilter(bool a_bEnable, eFContextFilter a_pfnFilter)
{
    SetFlag(ms_u16ContextFilter, a_bEnable);
    m_pfnContextFilter = a_pfnFilter;
}

void eCIterator::EnableEntityFilter(bool a_bEnable, eFEntityFilter a_pfnFilter)
{
    SetFlag(ms_u16EntityFilter, a_bEnable);
    m_pfnEntityFilter = a_pfnFilter;
}

void eCIterator::EnablePropertysetFilter(bool a_bEnable, eFPropertySetFilter a_pfnFilter)
{
    SetFlag(ms_u16PropertySetFilter, a_bEnable);
    m_pfnPropertySetFilter = a_pfnFilter;
}

void eCIterator::EnableMaterialFilter(bool a_bEnable, eFMaterialFilter a_pfnFilter)
{
    SetFlag(ms_u16MaterialFilter, a_bEnable);
    m_pfnMaterialFilter = a_pfnFilter;
}

void eCIterator::EnableRenderstateFilter(bool a_bEnable, eFRenderStateFilter a_pfnFilter)
{
    SetFlag(ms_u16RenderStateFilter, a_bEnable);
    m_pfnRenderStateFilter = a_pfnFilter;
}

// --- eCIterator: reports -----------------------------------------------------------------------------------

bool eCIterator::IsIteratorReportValid(TSI32 a_i) const
{
    // One unsigned comparison covers both ends: -1 becomes 4294967295 and fails against any count.
    return static_cast<TSU32>(a_i) < static_cast<TSU32>(m_arrReports.GetCount());
}

eCIteratorReport const & eCIterator::GetIteratorReportAtIndex(TSI32 a_i) const
{
    // The check exists only in builds with assertions on; elsewhere the caller has to keep the
    // index below the report count.
    assert(IsIteratorReportValid(a_i) && "report index outside the reports");
    return m_arrReports[a_i];
}

eCIteratorReport & eCIterator::AccessIteratorReportAtIndex(TSI32 a_i)
{
    assert(IsIteratorReportValid(a_i) && "report index outside the reports");
    return m_arrReports[a_i];
}

eCIteratorReport const & eCIterator::operator[](TSI32 a_i) const
{
    return GetIteratorReportAtIndex(a_i);
}

// Drops the results and the marks of the last query but keeps filters, camera and sides. Clearing
// the first-hit flag matters to CollectIteratorEntries, which sets no flags itself.
void eCIterator::ClearIteratorReports()
{
    m_arrReports.RemoveAll();
    SetFlag(ms_u16FirstHit, false);
    SetFlag(ms_u16RangeBox, false);
    m_enuHitSubType = eIterator::eEHitSubType_None;
}

TSBool eCIterator::AddEntityReport(eCEntity const & a_Entity, bCObjectRefBase const * a_pSet, eCCollisionDesc * a_pDesc)
{
    // In single-report mode slot 0 is reused, so a later hit replaces the earlier one. Every field
    // is written again, null set and description included, so nothing of the replaced hit remains.
    eCIteratorReport & Report =
        (Has(ms_u16SingleReport) && m_arrReports.GetCount() > 0) ? m_arrReports[0] : m_arrReports.AddNew();
    Report.SetCollisionEntity(&IteratorMutable(a_Entity));
    Report.SetCollisionPropertySet(const_cast<bCObjectRefBase *>(a_pSet));
    // The report takes its own reference here; the caller still owns the one it came with.
    Report.SetCollisionPSReport(a_pDesc);
    Report.m_enuHitSubType = m_enuHitSubType;
    return TSTrue;
}

// --- eCIterator: query entries -----------------------------------------------------------------------------

void eCIterator::BeginQuery(eIterator::eEHitSubType a_enuHitSubType, eEPropertySetType const * a_pTypes)
{
    // Must run before a walk, since CollectEntity and CollectPropertySets read both members. The
    // type list is kept as a pointer and not copied, so the caller's array has to outlive the
    // walk.
    m_arrReports.RemoveAll();
    m_pTypes        = a_pTypes;
    m_enuHitSubType = a_enuHitSubType;
}

// Returns true whether or not something was found; the result is in the reports. The sphere tree
// bit wins when the contexts bit is set too, and with neither bit no walk takes place.
TSBool eCIterator::Collect(bCVolume & a_Volume, eIterator::eEHitSubType a_enuHitSubType,
                           eEPropertySetType const * a_pTypes, bool a_bFirstOnly, TSF32 a_fRange)
{
    BeginQuery(a_enuHitSubType, a_pTypes);
    SetFlag(ms_u16FirstHit, a_bFirstOnly);
    SetFlag(ms_u16RangeBox, a_fRange != g_fIteratorNoVolume);
    SetFlag(ms_u16SingleReport, false);
    // The box is centred on the volume and is tested only by the walk over the contexts, on tree
    // boundaries.
    if (Has(ms_u16RangeBox))
        m_RangeBox.SetBox(a_Volume.GetCenter(), a_fRange);
    if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_SphereTree))
        CollectSphereTree(a_Volume);
    else if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_Contexts))
        CollectGameContexts(a_Volume);
    return TSTrue;
}

TSBool eCIterator::Collect(eSRayIntersectionDesc & a_Desc, eIterator::eEHitSubType a_enuHitSubType,
                           eEPropertySetType const * a_pTypes)
{
    BeginQuery(a_enuHitSubType, a_pTypes);
    // The hit mode is mirrored in flags because AddEntityReport sees the iterator and not the ray
    // description. The ray walks themselves read m_HitMode.
    SetFlag(ms_u16FirstHit, a_Desc.m_HitMode == g_u32IteratorFirst);
    SetFlag(ms_u16RangeBox, a_Desc.m_fMaxDistance != g_fIteratorNoRange);
    SetFlag(ms_u16SingleReport, a_Desc.m_HitMode == g_u32IteratorNear);
    // Set once from the starting distance. In nearest mode m_fMaxDistance shrinks during the walk,
    // while this box keeps its first size.
    if (Has(ms_u16RangeBox))
        m_RangeBox.SetBox(a_Desc.m_WorldRay.GetOrigin(), a_Desc.m_fMaxDistance);
    if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_SphereTree))
        CollectSphereTree(a_Desc);
    else if (IteratorHasAny(a_enuHitSubType, eIterator::eEHitSubType_Contexts))
        CollectGameContexts(a_Desc);
    return TSTrue;
}

TSBool eCIterator::Collect(eIterator::eEHitSubType a_enuHitSubType, eEPropertySetType const * a_pTypes)
{
    // A box this large lets the ordinary volume walk serve a query without bounds; flags, box
    // validity and filters still decide which entities are reported.
    bTVolume<bCBox> Everything(bCBox(bCVector(-g_fHuge, -g_fHuge, -g_fHuge), bCVector(g_fHuge, g_fHuge, g_fHuge)));
    return Collect(Everything, a_enuHitSubType, a_pTypes, false, g_fIteratorNoVolume);
}

TSBool eCIterator::TraceRayMode(bCUnitedRay const & a_Ray, TSU32 a_u32Mode, eIterator::eEHitSubType a_enuHitSubType,
                                eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    // The description is local, so the shortening of its maximum distance in nearest mode stays
    // hidden from the caller.
    eSRayIntersectionDesc Desc;
    Desc.m_Sides        = m_enuSides;
    Desc.m_HitMode      = a_u32Mode;
    Desc.m_fMaxDistance = a_fMaxDistance;
    Desc.m_WorldRay     = a_Ray;
    Collect(Desc, a_enuHitSubType, a_pTypes);
    // Collect answers true even without a hit, so the count is what tells whether the ray met
    // something.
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
    return TraceRayMode(a_Ray, g_u32IteratorFirst, a_enuHitSubType, a_pTypes, a_fMaxDistance);
}

TSBool eCIterator::TraceRayNearestHit(bCUnitedRay const & a_Ray, eIterator::eEHitSubType a_enuHitSubType,
                                      eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    return TraceRayMode(a_Ray, g_u32IteratorNear, a_enuHitSubType, a_pTypes, a_fMaxDistance);
}

TSBool eCIterator::PickScene(bCPoint const & a_Point, eIterator::eEHitSubType a_enuHitSubType,
                             eEPropertySetType const * a_pTypes, TSF32 a_fMaxDistance)
{
    // The iterator's own camera comes first, then the current one of the runtime state.
    eCCameraBase * const pCamera = m_pCamera ? m_pCamera : eCRuntimeState::sGetCurrentCamera();
    bCRay                Ray;
    if (!pCamera || !pCamera->PointToRay(a_Point, Ray))
    {
        // Begins a query that does no walk, so that the reports of an earlier query are not taken
        // for the answer to this one.
        BeginQuery(a_enuHitSubType, a_pTypes);
        return TSFalse;
    }
    eSRayIntersectionDesc Desc;
    Desc.m_Sides        = m_enuSides;
    Desc.m_HitMode      = 0;
    Desc.m_fMaxDistance = a_fMaxDistance;
    Desc.m_WorldRay     = bCUnitedRay(Ray);
    Desc.m_pCamera      = pCamera;
    Desc.m_ScreenPoint  = a_Point;
    Collect(Desc, a_enuHitSubType, a_pTypes);
    return m_arrReports.GetCount() > 0;
}

TSBool eCIterator::CollectScreenRect(bCRect & a_Rect, eIterator::eEHitSubType a_enuHitSubType,
                                     eEPropertySetType const * a_pTypes, bool a_bFirstOnly, TSF32 a_fRange)
{
    // Only the camera set on the iterator counts here; there is no fall-back to the current camera
    // as in PickScene.
    if (!m_pCamera)
        return TSFalse;
    // The product applies the view first and the projection second, so it leads from world to clip
    // space.
    bCMatrix matClip = m_pCamera->GetProjectionMatrix();
    matClip *= m_pCamera->GetViewMatrix();
    bCRect const & Screen  = m_pCamera->GetScreen();
    TSF64 const    dWidth  = static_cast<TSF64>(Screen.GetRight() - Screen.GetLeft());
    TSF64 const    dHeight = static_cast<TSF64>(Screen.GetBottom() - Screen.GetTop());
    // Pixels map to -1..1: on a screen 800 wide, left 200 gives 200 * (2 / 800) - 1 = -0.5 and
    // right 600 gives 0.5.
    TSF32 const    fX0     = static_cast<TSF32>(a_Rect.GetLeft() * (2.0 / dWidth) - 1.0);
    TSF32 const    fYTop   = static_cast<TSF32>(a_Rect.GetTop() * (2.0 / dHeight) - 1.0);
    TSF32 const    fX1     = static_cast<TSF32>(a_Rect.GetRight() * (2.0 / dWidth) - 1.0);
    TSF32 const    fYBot   = static_cast<TSF32>(a_Rect.GetBottom() * (2.0 / dHeight) - 1.0);
    // Screen rows grow downwards and clip space upwards, so the y values change sign and the
    // bottom edge supplies the minimum. With height 600, top 0 and bottom 150 give -1 and -0.5,
    // and the box runs from 0.5 to 1.
    bCFrustum      Frustum(bCBox(bCVector(fX0, -fYBot, 0.0f), bCVector(fX1, -fYTop, 1.0f)));
    // Takes the clip-space box back through the matrix, because the walks compare against boxes in
    // world space.
    Frustum.InvTransform(matClip);
    bTVolume<bCFrustum> Volume(Frustum);
    return Collect(Volume, a_enuHitSubType, a_pTypes, a_bFirstOnly, a_fRange);
}

// --- eCIterator: the walks ---------------------------------------------------------------------------------

template <typename Q> eCIterator::eEIteratorResult eCIterator::CollectSphereTree(Q & a_Query)
{
    // Walks the tree depth first with its own stack in place of recursion. The template serves
    // both query kinds: the overloads of IteratorMeetsSphere and CollectEntity pick the right
    // test.
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return g_enuGoOn;
    eCPrefetchAdmin::eCSceneTree const & Tree  = pScene->GetPrefetchAdmin().GetSceneTree();
    TSI32 const                          iRoot = Tree.GetRoot();
    if (!Tree.IsInUse(iRoot))
        return g_enuGoOn;
    // A sound tree is visited node by node at most once: more visits than
    // it holds nodes mean a broken chain, and the walk ends there.
    TSI32 iBudget = Tree.GetNodeCount();
    // The nodes still to open: the first 64 on the frame (no allocation
    // per ray for trees of sound depth), the rest in a growing block.
    constexpr TSI32    iFixed = 64;
    TSI32              arrFixed[iFixed];
    std::vector<TSI32> arrMore;
    TSI32              iPending = 0;
    // iPending counts the nodes of both stores. The 65th node finds iPending at 64 and goes to
    // arrMore, so the vector fills only while the fixed array is full.
    auto const         Push     = [&](TSI32 a_iNode)
    {
        if (iPending < iFixed)
            arrFixed[iPending] = a_iNode;
        else
            arrMore.push_back(a_iNode);
        ++iPending;
    };
    // The root is opened without a sphere test; testing starts with its children.
    Push(iRoot);
    while (iPending > 0)
    {
        --iPending;
        // After the decrement the same comparison as in Push tells where the top node lies: 64 or
        // more means the end of arrMore. It has to be read before pop_back removes it.
        TSI32 const iNode = iPending < iFixed ? arrFixed[iPending] : arrMore.back();
        if (iPending >= iFixed)
            arrMore.pop_back();
        for (TSI32 iChild = Tree.GetNode(iNode).m_iFirstChild; iChild != eCSphereTreeBase::ms_iNone;
             iChild       = Tree.GetNode(iChild).m_iNext)
        {
            // Each child met costs one of the budget, so a sibling chain that loops back on itself
            // still ends. Reports gathered up to then are kept.
            if (--iBudget < 0 || !Tree.IsInUse(iChild))
                return g_enuGoOn;
            // A leaf is not tested against its sphere; the box test in CollectEntity decides. A
            // Skip from there concerns this entity alone, and the next sibling follows.
            if (Tree.IsLeafInUse(iChild))
            {
                eCGeometryEntity * const pEntity = Tree.GetObject(iChild).m_pEntity;
                if (pEntity && CollectEntity(a_Query, *pEntity) == g_enuStop)
                    return g_enuStop;
                continue;
            }
            // A branch whose sphere is missed is dropped with everything below it. An inner node
            // without children is not pushed, as opening it would yield nothing.
            if (IteratorMeetsSphere(a_Query, Tree.GetSphere(iChild)) &&
                Tree.GetNode(iChild).m_iFirstChild != eCSphereTreeBase::ms_iNone)
                Push(iChild);
        }
    }
    return g_enuGoOn;
}

eCIterator::eEIteratorResult eCIterator::CollectGameContexts(bCVolume & a_Volume)
{
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return g_enuGoOn;
    // The count is read again on every pass, so the index stays within the list even if a filter
    // function unregisters a context.
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
    {
        eCEntityDynamicContext * const pContext = pScene->GetDynamicEntityContext(i);
        if (!pContext || !pContext->IsEnabled() || !pContext->GetGraph())
            continue;
        eCEntity * const         pRoot     = pContext->GetGraph()->QueryEntity();
        eCGeometryEntity * const pGeometry = pContext->GetGraph()->QueryGeometryEntity();
        if (!pRoot || !pGeometry)
            continue;
        // The tree boundary stands for the whole graph, so one failed test spares the visit to all
        // its entities. Validity is asked first, so an invalid box is not intersected.
        bCBox const & Boundary = pGeometry->GetWorldTreeBoundary();
        if (!Boundary.IsValid() || !a_Volume.Intersects(Boundary))
            continue;
        if (Has(ms_u16RangeBox) && !m_RangeBox.Intersects(Boundary))
            continue;
        // Called after the box tests, so the filter sees only contexts that the query can reach.
        if (Has(ms_u16ContextFilter) && m_pfnContextFilter && !m_pfnContextFilter(pContext, *this))
            continue;
        if (CollectEntities(a_Volume, pRoot) == g_enuStop)
            return g_enuStop;
    }
    return g_enuGoOn;
}

eCIterator::eEIteratorResult eCIterator::CollectGameContexts(eSRayIntersectionDesc & a_Desc)
{
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return g_enuGoOn;
    for (TSI32 i = 0; i < pScene->GetDynamicEntityContextCount(); ++i)
    {
        eCEntityDynamicContext * const pContext = pScene->GetDynamicEntityContext(i);
        if (!pContext || !pContext->IsEnabled() || !pContext->GetGraph())
            continue;
        eCEntity * const         pRoot     = pContext->GetGraph()->QueryEntity();
        eCGeometryEntity * const pGeometry = pContext->GetGraph()->QueryGeometryEntity();
        // The ray walk asks the root's flag whether the tree boundary is valid, before the box is
        // used.
        if (!pRoot || !pGeometry || !pRoot->GetEntityFlags().Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid))
            continue;
        bCBox const & Boundary  = pGeometry->GetWorldTreeBoundary();
        TSF32         fDistance = 0.0f;
        if (!a_Desc.m_WorldRay.Intersects(Boundary, fDistance))
            continue;
        if (Has(ms_u16RangeBox) && !m_RangeBox.Intersects(Boundary))
            continue;
        // Once a hit has shortened m_fMaxDistance, graphs entered farther away cannot improve on
        // it: after a hit at 12, a context whose box is entered at 20 is left out.
        if (a_Desc.m_HitMode == g_u32IteratorNear && fDistance > a_Desc.m_fMaxDistance)
            continue;
        if (Has(ms_u16ContextFilter) && m_pfnContextFilter && !m_pfnContextFilter(pContext, *this))
            continue;
        if (CollectEntities(a_Desc, pRoot) == g_enuStop)
            return g_enuStop;
    }
    return g_enuGoOn;
}

// Visits an entity and then its children. A Skip from the tests up here leaves out the whole
// branch, unlike a Skip from CollectEntity, after which the children are still visited.
eCIterator::eEIteratorResult eCIterator::CollectEntities(bCVolume & a_Volume, eCEntity const * a_pEntity)
{
    if (!a_pEntity)
        return g_enuSkip;
    eSEntityFlags const & Flags = a_pEntity->GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || Flags.Has(eSEntityFlags::ms_u32Killed) ||
        !Flags.Has(eSEntityFlags::ms_u32PickingEnabled) || !Flags.Has(eSEntityFlags::ms_u32WorldTreeBoundaryValid))
        return g_enuSkip;
    eCGeometryEntity * const pGeometry = IteratorGeometry(*a_pEntity);
    if (!pGeometry)
        return g_enuSkip;
    bCBox const & Boundary = pGeometry->GetWorldTreeBoundary();
    // Uses the tree boundary, since the entity's own box may be missed while a child is hit;
    // CollectEntity tests the own box afterwards.
    if (!a_Volume.Intersects(Boundary) || (Has(ms_u16RangeBox) && !m_RangeBox.Intersects(Boundary)))
        return g_enuSkip;
    if (CollectEntity(a_Volume, *a_pEntity) == g_enuStop)
        return g_enuStop;
    // A child node that is no entity is passed over together with what lies below it.
    for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
        if (eCEntity * const pChild = (*It)->QueryEntity())
            if (CollectEntities(a_Volume, pChild) == g_enuStop)
                return g_enuStop;
    return g_enuGoOn;
}

eCIterator::eEIteratorResult eCIterator::CollectEntities(eSRayIntersectionDesc & a_Desc, eCEntity const * a_pEntity)
{
    if (!a_pEntity)
        return g_enuSkip;
    eSEntityFlags const & Flags = a_pEntity->GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || Flags.Has(eSEntityFlags::ms_u32Killed) ||
        !Flags.Has(eSEntityFlags::ms_u32PickingEnabled))
        return g_enuSkip;
    eCGeometryEntity * const pGeometry = IteratorGeometry(*a_pEntity);
    if (!pGeometry)
        return g_enuSkip;
    bCBox const & Boundary  = pGeometry->GetWorldTreeBoundary();
    TSF32         fDistance = 0.0f;
    if (!a_Desc.m_WorldRay.Intersects(Boundary, fDistance))
        return g_enuSkip;
    if (Has(ms_u16RangeBox) && !m_RangeBox.Intersects(Boundary))
        return g_enuSkip;
    // The distance is compared afresh for each child, so a hit in one child can rule out its later
    // siblings.
    if (a_Desc.m_HitMode == g_u32IteratorNear && fDistance > a_Desc.m_fMaxDistance)
        return g_enuSkip;
    if (CollectEntity(a_Desc, *a_pEntity) == g_enuStop)
        return g_enuStop;
    for (eCNode::eCIterator It = a_pEntity->GetChildIterator(); It != eCNode::EndIterator(); ++It)
        if (eCEntity * const pChild = (*It)->QueryEntity())
            if (CollectEntities(a_Desc, pChild) == g_enuStop)
                return g_enuStop;
    return g_enuGoOn;
}

// Shared by both query kinds: a ray passes a_pDesc and null for the volume, a volume query the
// reverse. With a_pDesc null, a_pVolume is dereferenced and must be set.
eCIterator::eEIteratorResult eCIterator::CollectPropertySets(eSRayIntersectionDesc * a_pDesc, bCVolume * a_pVolume,
                                                             eCEntity const & a_Entity)
{
    eCEntity & Entity = IteratorMutable(a_Entity);
    auto       Offer  = [&](eCEntityPropertySet * a_pSet)
    {
        // An entity need not have a set of each listed type; a missing one counts as no hit and
        // the loop goes on.
        if (!a_pSet)
            return g_enuGoOn;
        return a_pDesc ? CollectPropertySet(*a_pDesc, a_Entity, *a_pSet)
                       : CollectPropertySet(*a_pVolume, a_Entity, *a_pSet);
    };
    if (m_pTypes)
    {
        // The list has no length: the first value of 106 or more ends it, so a caller must close
        // its list with one. For {5, 12, 106} the sets of types 5 and 12 are offered, in that
        // order. A null list offers every set of the entity.
        for (eEPropertySetType const * pType = m_pTypes; static_cast<TSI32>(*pType) < g_iIteratorTypeEnd; ++pType)
            if (Offer(Entity.GetPropertySet(*pType)) == g_enuStop)
                return g_enuStop;
    }
    else
    {
        for (TSI32 i = 0; i < Entity.GetPropertySetCount(); ++i)
            if (Offer(Entity.GetPropertySetAt(i)) == g_enuStop)
                return g_enuStop;
    }
    return g_enuSkip;
}

eCIterator::eEIteratorResult eCIterator::CollectEntity(bCVolume & a_Volume, eCEntity const & a_Entity)
{
    eSEntityFlags const & Flags = a_Entity.GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || !Flags.Has(eSEntityFlags::ms_u32PickingEnabled))
        return g_enuSkip;
    eCGeometryEntity * const pGeometry = IteratorGeometry(a_Entity);
    if (!pGeometry)
        return g_enuSkip;
    bCBox const & Boundary = pGeometry->GetWorldNodeBoundary();
    if (!Boundary.IsValid() || !a_Volume.Intersects(Boundary))
        return g_enuSkip;
    // A refusal drops this entity only; CollectEntities still goes on to its children.
    if (Has(ms_u16EntityFilter) && m_pfnEntityFilter && !m_pfnEntityFilter(&IteratorMutable(a_Entity), *this))
        return g_enuSkip;
    // In these modes the entity gets no report of its own. Reports come from its property sets, so
    // an entity with no matching set leaves none.
    if (IteratorHasAny(m_enuHitSubType, eIterator::eEHitSubType_PropertySet) ||
        IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
        return CollectPropertySets(nullptr, &a_Volume, a_Entity);
    AddEntityReport(a_Entity, nullptr, nullptr);
    return Has(ms_u16FirstHit) ? g_enuStop : g_enuSkip;
}

eCIterator::eEIteratorResult eCIterator::CollectEntity(eSRayIntersectionDesc & a_Desc, eCEntity const & a_Entity)
{
    eSEntityFlags const & Flags = a_Entity.GetEntityFlags();
    if (!Flags.Has(eSEntityFlags::ms_u32Enabled) || !Flags.Has(eSEntityFlags::ms_u32PickingEnabled))
        return g_enuSkip;
    eCGeometryEntity * const pGeometry = IteratorGeometry(a_Entity);
    if (!pGeometry)
        return g_enuSkip;
    TSF32 fDistance = 0.0f;
    if (!a_Desc.m_WorldRay.Intersects(pGeometry->GetWorldNodeBoundary(), fDistance))
        return g_enuSkip;
    // Only a greater distance is turned away, so a later hit at the same distance replaces the
    // report.
    if (a_Desc.m_HitMode == g_u32IteratorNear && fDistance > a_Desc.m_fMaxDistance)
        return g_enuSkip;
    // The filter runs before the distance is shortened below; a refused entity therefore cannot
    // hide an accepted one behind it.
    if (Has(ms_u16EntityFilter) && m_pfnEntityFilter && !m_pfnEntityFilter(&IteratorMutable(a_Entity), *this))
        return g_enuSkip;
    if (IteratorHasAny(m_enuHitSubType, eIterator::eEHitSubType_PropertySet) ||
        IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
        return CollectPropertySets(&a_Desc, nullptr, a_Entity);
    AddEntityReport(a_Entity, nullptr, nullptr);
    if (a_Desc.m_HitMode == g_u32IteratorNear)
    {
        // Narrows the search for the rest of the walk. From a limit of 100, a hit at 30 sets it to
        // 30; an entity at 45 is then skipped, and one at 12 replaces the report and sets the
        // limit to 12. Skip and not Stop is returned because a nearer entity may still follow.
        a_Desc.m_fMaxDistance = fDistance;
        return g_enuSkip;
    }
    return a_Desc.m_HitMode == g_u32IteratorFirst ? g_enuStop : g_enuSkip;
}

eCIterator::eEIteratorResult eCIterator::CollectPropertySet(bCVolume & a_Volume, eCEntity const & a_Entity,
                                                            eCEntityPropertySet & a_Set)
{
    if (Has(ms_u16PropertySetFilter) && m_pfnPropertySetFilter && !m_pfnPropertySetFilter(&a_Set, *this))
        return g_enuGoOn;
    // Without the full Exact bits the set is reported on the strength of the entity's box, which
    // CollectEntity has already tested.
    if (IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
    {
        eCGeometryEntity const * const pGeometry = a_Set.GetGeometryEntity();
        if (!pGeometry || !a_Set.IntersectsVolume(a_Volume, pGeometry->GetWorldMatrix(), nullptr, Has(ms_u16FirstHit)))
            return g_enuGoOn;
    }
    // The report carries no collision description, as a volume test yields none here.
    AddEntityReport(a_Entity, &a_Set, nullptr);
    // Continue lets the entity's next set be offered, so one entity can give several reports.
    return Has(ms_u16FirstHit) ? g_enuStop : g_enuGoOn;
}

eCIterator::eEIteratorResult eCIterator::CollectPropertySet(eSRayIntersectionDesc & a_Desc, eCEntity const & a_Entity,
                                                            eCEntityPropertySet & a_Set)
{
    if (Has(ms_u16PropertySetFilter) && m_pfnPropertySetFilter && !m_pfnPropertySetFilter(&a_Set, *this))
        return g_enuGoOn;
    // Stays null unless the exact test fills it; a description received comes with a reference
    // that this method must release on every path.
    eCCollisionDesc * pDesc = nullptr;
    if (IteratorHasAll(m_enuHitSubType, eIterator::eEHitSubType_Exact))
    {
        eCGeometryEntity * const pGeometry = IteratorGeometry(a_Entity);
        if (!pGeometry)
            return g_enuGoOn;
        bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
        // The local ray is shared state in the description, so it has to be worked out again for
        // each entity before the set's test uses it.
        a_Desc.m_LocalRay         = a_Desc.m_WorldRay.GetInvTransformed(matWorld);
        if (!a_Set.IntersectsRay(a_Desc, matWorld, &pDesc))
        {
            // A test that made a description and then missed gives it up.
            if (pDesc)
                pDesc->ReleaseReference();
            return g_enuGoOn;
        }
    }
    // Must come before the release below: the report adds its reference first, so the description
    // survives when this method gives up its own.
    AddEntityReport(a_Entity, &a_Set, pDesc);
    if (pDesc)
        pDesc->ReleaseReference(); // the report holds its own
    return a_Desc.m_HitMode == g_u32IteratorFirst ? g_enuStop : g_enuGoOn;
}

// Tests the reported entities of another iterator again, for instance to narrow a result. It does
// not begin a query: new reports are appended under the hit type, flags and filters in force, and
// the type list of the last query is read again and must still exist.
eCIterator::eEIteratorResult eCIterator::CollectIteratorEntries(bCVolume & a_Volume, eCIterator const & a_Other)
{
    // The count of the moment: the other iterator may be this one.
    TSI32 const iCount = a_Other.GetIteratorReportCount();
    // Reports are fetched by index on each pass because adding one may move the array when both
    // iterators are the same. Reports added meanwhile lie beyond iCount and are not visited.
    for (TSI32 i = 0; i < iCount; ++i)
        if (eCEntity const * pEntity = a_Other.m_arrReports[i].GetCollisionEntity())
            if (CollectEntity(a_Volume, *pEntity) == g_enuStop)
                return g_enuStop;
    return g_enuGoOn;
}

// The mode in a_Desc decides when to stop and when to shorten the distance, but the reuse of one
// report slot follows the flag left by the last Collect, so the two should agree.
eCIterator::eEIteratorResult eCIterator::CollectIteratorEntries(eSRayIntersectionDesc & a_Desc,
                                                                eCIterator const &      a_Other)
{
    // The count of the moment: the other iterator may be this one.
    TSI32 const iCount = a_Other.GetIteratorReportCount();
    for (TSI32 i = 0; i < iCount; ++i)
        if (eCEntity const * pEntity = a_Other.m_arrReports[i].GetCollisionEntity())
            if (CollectEntity(a_Desc, *pEntity) == g_enuStop)
                return g_enuStop;
    return g_enuGoOn;
}

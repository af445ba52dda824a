/*
 * Runs the editor's gizmos: it hands out one shared instance per kind, draws and picks their
 * handles, and turns mouse drags into changes of a local matrix. Picking passes the index of a hit
 * handle to the scene hooks, and OnMove later reads that index back to choose between moving,
 * scaling and turning. A caller loads the object's matrix with SetLocalData, which splits it into
 * unit axes and a scale; drags change those parts, and GetLocalData joins them again. Instances,
 * hooks, creators and enable flags live in one process-wide settings object. The handles
 * themselves are shared primitives, so a gizmo stores pointers to them, and their order in its
 * list is what gives an index its meaning.
 */
#include "engine/components/editor/ts_gizmobase.h"

#include <cmath>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_point.h"
#include "engine/components/editor/ts_collisiondesc.h"
#include "engine/components/editor/ts_gizmoprimitives.h"
#include "engine/components/editor/ts_gizmoshapes.h"
#include "engine/components/gfx/ts_gfxmixer.h"

TSBool eCGizmoBase::s_bApplyToTemplateEnabled = TSFalse;
TSI32  eCGizmoBase::s_iLastHelperIndex        = -1;
// Horizontal mouse travel gathered over several OnMove calls of the scale handle until it makes a
// step. It is static, so all gizmos share one running total.
TSI32  eCGizmoBase::s_iMouseDeltaX            = 0;

namespace
{
    // The state behind the static functions of eCGizmoBase. An empty m_arrForPropertySet means
    // that the flags have not been set up yet; the functions that use the table check for this
    // first.
    struct SGizmoSettings
    {
        // The instance handed out for each kind. A pointer here says nothing about ownership,
        // since SetInstance may have put in a gizmo that belongs to its caller.
        eCGizmoBase * m_arrInstances[eCGizmoBase::ms_iKindCount] = {};
        // What GetInstance made, in the order made: this registry's to delete,
        // also after SetInstance put another in its place.
        bTPtrArray<eCGizmoBase *>  m_arrMade;
        eCGizmoBase::eFKindCreator m_arrCreators[eCGizmoBase::ms_iKindCount] = {};
        eSGizmoSceneHooks const *  m_pHooks                                  = nullptr;
        TSBool                     m_bForEntity                              = TSTrue;
        TSBool                     m_bForPropertySets                        = TSTrue;
        eETransformSpace           m_enuTransformSpace                       = eETransformSpace_Local;
        bTValArray<bool>           m_arrForPropertySet;
    };

    // Never destroyed by a static destructor: the instances go with
    // DestroyInstances, the flag table with the process.
    SGizmoSettings & Settings()
    {
        static SGizmoSettings * s_pSettings = new SGizmoSettings;
        return *s_pSettings;
    }

    // Guards the arrays indexed by kind: the none value and anything from ms_iKindCount up are
    // rejected.
    TSBool IsKind(eEGizmoType a_enuType)
    {
        return a_enuType > eEGizmoType_None && a_enuType < eCGizmoBase::ms_iKindCount;
    }

    eCGizmoBase * MakeKind(eEGizmoType a_enuType)
    {
        switch (a_enuType)
        {
        case eEGizmoType_TranslateAndScale:
            return new eCGizmoTranslateAndScale;
        case eEGizmoType_TranslateAndScaleBox:
            return new eCGizmoTranslateAndScaleBox;
        case eEGizmoType_TranslateAndScaleSphere:
            return new eCGizmoTranslateAndScaleSphere;
        case eEGizmoType_Transform:
            return new eCGizmoTransform;
        case eEGizmoType_TransformOBB:
            return new eCGizmoTransformOBB;
        case eEGizmoType_TransformCapsule:
            return new eCGizmoTransformCapsule;
        case eEGizmoType_TransformSphere:
            return new eCGizmoTransformSphere;
        default:
            break;
        }
        // Registered creators are asked for kinds the switch does not build; one registered for a
        // built-in kind is never reached. The index is unchecked here, so GetInstance tests the
        // kind with IsKind first.
        eCGizmoBase::eFKindCreator const pfnCreator = Settings().m_arrCreators[a_enuType];
        return pfnCreator ? pfnCreator() : nullptr;
    }

    // InitializeGizmoForPropertySet writes these indices without a range check, so each has to be
    // below ms_iPropertySetTypes.
    constexpr TSI32 g_arrDefaultPropertySetGizmos[] = {35, 97, 99};

    // One infinite or NaN component is enough to reject the vector.
    TSBool IsFinite(bCVector const & a_vec)
    {
        return std::isfinite(a_vec.GetX()) && std::isfinite(a_vec.GetY()) && std::isfinite(a_vec.GetZ());
    }

    // The pick of one handle range, the shared description released.
    struct SSharedCollision
    {
        // Starts null. Pick hands its address to the handles' ray tests, and the destructor gives
        // up the reference found here when the pick ends, whichever way it ends.
        eCPrimitiveCollisionDesc * m_pCollision = nullptr;
        ~SSharedCollision()
        {
            if (m_pCollision)
                m_pCollision->ReleaseReference();
        }
    };
} // namespace

// ---------------------------------------------------------------------------
// eCGizmoBase

eCGizmoBase::eCGizmoBase() = default;

// The copy shares the same handle primitives, but it is entered neither as an instance nor on the
// made list, so its creator has to delete it.
eCGizmoBase::eCGizmoBase(eCGizmoBase const & a_Source) : m_arrHandles(a_Source.m_arrHandles) {}

eCGizmoBase & eCGizmoBase::operator=(eCGizmoBase const & a_Source)
{
    m_arrHandles = a_Source.m_arrHandles;
    return *this;
}

eCGizmoBase::~eCGizmoBase()
{
    // An instance that goes away is no longer handed out.
    SGizmoSettings & Set = Settings();
    for (eCGizmoBase *& pInstance : Set.m_arrInstances)
        if (pInstance == this)
            pInstance = nullptr;
    // DestroyInstances loops until this list is empty, so an instance must take itself off or the
    // loop would delete it again.
    Set.m_arrMade.Remove(this);
}

// Forgets the pointers only; the primitives belong to the shared set from g_GetGizmoPrimitives.
void eCGizmoBase::Invalidate()
{
    m_arrHandles.RemoveAll();
}

void eCGizmoBase::RenderHandles(bCMatrix const & a_matGizmo, TSI32 a_iFirst, TSI32 a_iEnd,
                                eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha)
{
    // The range is half open and its end is cut to the handles present: 10 to 13 on a gizmo with
    // ten handles draws nothing. The start is not checked and must not be negative.
    TSI32 const iEnd = a_iEnd < m_arrHandles.GetCount() ? a_iEnd : m_arrHandles.GetCount();
    for (TSI32 i = a_iFirst; i < iEnd; ++i)
        if (m_arrHandles[i])
            m_arrHandles[i]->Render(&a_matGizmo, a_enuZFunc, a_bZWrite, a_u8Alpha);
}

// Goes through the whole range instead of stopping at the first hit, handing each handle the same
// ray description. The index hook is called for each hit, so its last call names the last handle
// in list order that reported one.
TSBool eCGizmoBase::PickHandles(bCMatrix const & a_matGizmo, TSI32 a_iFirst, TSI32 a_iEnd,
                                eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo,
                                eCPrimitiveCollisionDesc ** a_ppCollision)
{
    TSBool                          bHit   = TSFalse;
    eSGizmoSceneHooks const * const pHooks = Settings().m_pHooks;
    TSI32 const                     iEnd   = a_iEnd < m_arrHandles.GetCount() ? a_iEnd : m_arrHandles.GetCount();
    for (TSI32 i = a_iFirst; i < iEnd; ++i)
    {
        if (!m_arrHandles[i] || !m_arrHandles[i]->IntersectsRay(a_Desc, a_matGizmo, a_ppCollision))
            continue;
        bHit = TSTrue;
        // Without pick info, hooks or this hook the hit still counts, but no index is recorded and
        // a later OnMove has no handle to act on.
        if (a_pInfo && pHooks && pHooks->m_pfnSetHandleIndex)
            pHooks->m_pfnSetHandleIndex(*a_pInfo, i);
    }
    return bHit;
}

TSBool eCGizmoBase::Pick(bCMatrix const & a_matGizmo, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo)
{
    // Must outlive the call below, because its destructor releases the collision description that
    // the handles share.
    SSharedCollision Shared;
    return PickHandles(a_matGizmo, 0, m_arrHandles.GetCount(), a_Desc, a_pInfo, &Shared.m_pCollision);
}

// The base has no shape of its own, so nothing can be hit; kinds with a shape supply their own
// test.
TSBool eCGizmoBase::PickShape(bCMatrix const &, eSRayIntersectionDesc &, eCPrimitiveCollisionDesc &)
{
    return TSFalse;
}

TSBool eCGizmoBase::OnMove(bCMatrix const &, eSGizmoPickInfo const *, eCCameraBase *, bCPoint const &, TSF32)
{
    return TSFalse;
}

void eCGizmoBase::Render(bCMatrix const & a_matGizmo)
{
    // Draws the parts hidden behind the scene first, at about half alpha and without writing
    // depth, then the visible parts opaque. In the other order the opaque pass would fill the
    // depth buffer, and handles lying behind other handles would pass the Greater test and shine
    // through.
    RenderHandles(a_matGizmo, 0, m_arrHandles.GetCount(), eCGfxShared::eECmpFunc_Greater, false, 0x80);
    RenderHandles(a_matGizmo, 0, m_arrHandles.GetCount(), eCGfxShared::eECmpFunc_LessEqual, true, 0xFF);
}

void eCGizmoBase::RenderAlpha(bCMatrix const & a_matGizmo)
{
    // A single opaque pass whose depth test always succeeds, so scene geometry in front does not
    // hide the handles.
    RenderHandles(a_matGizmo, 0, m_arrHandles.GetCount(), eCGfxShared::eECmpFunc_Always, true, 0xFF);
}

void eCGizmoBase::RenderShape(bCMatrix const &) {}

// The base ignores the colour and forwards to the overload without one.
void eCGizmoBase::RenderShape(bCMatrix const & a_matGizmo, TSU32)
{
    RenderShape(a_matGizmo);
}

void eCGizmoBase::Destroy()
{
    Invalidate();
}

TSBool eCGizmoBase::Create()
{
    return TSTrue;
}

// Makes an instance on the first request and keeps it for later ones. Null comes back for an
// invalid kind or one that nothing can build; that failure is not remembered, so registering a
// creator afterwards makes the next call succeed. The caller must not delete the result while
// others may still use it.
eCGizmoBase * eCGizmoBase::GetInstance(eEGizmoType a_enuType)
{
    if (!IsKind(a_enuType))
        return nullptr;
    SGizmoSettings & Set = Settings();
    if (!Set.m_arrInstances[a_enuType])
    {
        eCGizmoBase * const pMade = MakeKind(a_enuType);
        if (!pMade)
            return nullptr;
        Set.m_arrMade.Add(pMade);
        Set.m_arrInstances[a_enuType] = pMade;
    }
    return Set.m_arrInstances[a_enuType];
}

// Does not take ownership: the new gizmo is not put on the made list, so its owner still has to
// delete it. Passing null empties the slot, and the next GetInstance makes a fresh gizmo. A null
// result can mean either an invalid kind or an empty slot.
eCGizmoBase * eCGizmoBase::SetInstance(eEGizmoType a_enuType, eCGizmoBase * a_pGizmo)
{
    if (!IsKind(a_enuType))
        return nullptr;
    SGizmoSettings &    Set       = Settings();
    eCGizmoBase * const pOld      = Set.m_arrInstances[a_enuType];
    Set.m_arrInstances[a_enuType] = a_pGizmo;
    return pOld;
}

// Affects the next making of that kind; an instance that already exists stays in place. Passing
// null removes the creator.
void eCGizmoBase::SetKindCreator(eEGizmoType a_enuType, eFKindCreator a_pfnCreator)
{
    if (IsKind(a_enuType))
        Settings().m_arrCreators[a_enuType] = a_pfnCreator;
}

void eCGizmoBase::DestroyInstances()
{
    SGizmoSettings & Set = Settings();
    // Last made first; each one's destructor takes it off the lists.
    while (Set.m_arrMade.GetCount() > 0)
        delete Set.m_arrMade[Set.m_arrMade.GetCount() - 1];
    Set.m_arrMade.RemoveAll();
    // Gizmos that GetInstance made have cleared their slots on deletion. What is left came in
    // through SetInstance and is forgotten here, not deleted.
    for (eCGizmoBase *& pInstance : Set.m_arrInstances)
        pInstance = nullptr;
}

// Keeps the pointer and makes no copy, so the hooks must live until they are replaced or set to
// null.
void eCGizmoBase::SetSceneHooks(eSGizmoSceneHooks const * a_pHooks)
{
    Settings().m_pHooks = a_pHooks;
}

eSGizmoSceneHooks const * eCGizmoBase::GetSceneHooks()
{
    return Settings().m_pHooks;
}

void eCGizmoBase::EnableGizmoForEntity(TSBool a_bEnable)
{
    Settings().m_bForEntity = a_bEnable;
}

TSBool eCGizmoBase::IsGizmoForEntityEnabled()
{
    return Settings().m_bForEntity;
}

// A master switch over the single flags: it leaves the table as it is, so switching it back on
// restores the earlier choice.
void eCGizmoBase::EnableGizmoForPropertySets(TSBool a_bEnable)
{
    Settings().m_bForPropertySets = a_bEnable;
}

TSBool eCGizmoBase::IsGizmoForPropertySetsEnabled()
{
    return Settings().m_bForPropertySets;
}

// Puts back the defaults and discards whatever EnableGizmoForPropertySet changed before.
void eCGizmoBase::InitializeGizmoForPropertySet()
{
    bTValArray<bool> & arrFlags = Settings().m_arrForPropertySet;
    arrFlags.RemoveAll();
    arrFlags.SetCount(ms_iPropertySetTypes);
    for (TSI32 i = 0; i < ms_iPropertySetTypes; ++i)
        arrFlags[i] = false;
    for (TSI32 const iType : g_arrDefaultPropertySetGizmos)
        arrFlags[iType] = true;
}

// Returns the live table, not a copy, so later changes show through the reference. The master
// switch is not applied here; IsGizmoForPropertySetEnabled does that.
bTValArray<bool> const & eCGizmoBase::GetGizmoForPropertySetEnabled()
{
    if (Settings().m_arrForPropertySet.GetCount() == 0)
        InitializeGizmoForPropertySet();
    return Settings().m_arrForPropertySet;
}

void eCGizmoBase::EnableGizmoForPropertySet(eEPropertySetType a_enuType, TSBool a_bEnable)
{
    // The defaults must be in place before the write: the table has no slots until then.
    if (Settings().m_arrForPropertySet.GetCount() == 0)
        InitializeGizmoForPropertySet();
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    // Index 0 is refused along with everything outside the table, so its flag stays false.
    if (iType <= 0 || iType >= ms_iPropertySetTypes)
        return;
    Settings().m_arrForPropertySet[iType] = a_bEnable != TSFalse;
}

// True needs both the master switch and the type's own flag. By default type 35 gives true and
// type 36 false, and with the master switch off both give false.
TSBool eCGizmoBase::IsGizmoForPropertySetEnabled(eEPropertySetType a_enuType)
{
    if (Settings().m_arrForPropertySet.GetCount() == 0)
        InitializeGizmoForPropertySet();
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    if (!Settings().m_bForPropertySets || iType <= 0 || iType >= ms_iPropertySetTypes)
        return TSFalse;
    return Settings().m_arrForPropertySet[iType] ? TSTrue : TSFalse;
}

void eCGizmoBase::SetTransformSpace(eETransformSpace a_enuSpace)
{
    Settings().m_enuTransformSpace = a_enuSpace;
}

eETransformSpace eCGizmoBase::GetTransformSpace()
{
    return Settings().m_enuTransformSpace;
}

void eCGizmoBase::SetApplyToTemplateEnabled(TSBool a_bEnable)
{
    s_bApplyToTemplateEnabled = a_bEnable;
}

TSBool eCGizmoBase::IsApplyToTemplateEnabled()
{
    return s_bApplyToTemplateEnabled;
}

// OnMove adds to this value, so travel left from one drag counts towards the first step of the
// next unless it is set back to 0.
void eCGizmoBase::SetMouseDeltaX(TSI32 a_iDelta)
{
    s_iMouseDeltaX = a_iDelta;
}

TSI32 eCGizmoBase::GetMouseDeltaX()
{
    return s_iMouseDeltaX;
}

void eCGizmoBase::SetLastHelperIndex(TSI32 a_iIndex)
{
    s_iLastHelperIndex = a_iIndex;
}

TSI32 eCGizmoBase::GetLastHelperIndex()
{
    return s_iLastHelperIndex;
}

// ---------------------------------------------------------------------------
// eCGizmoTranslateAndScale

eCGizmoTranslateAndScale::eCGizmoTranslateAndScale()
{
    // Calls made in a constructor run this class's versions, not those of a derived kind. A
    // derived gizmo therefore has to call its own Create, as eCGizmoTransform does.
    Invalidate();
    Create();
}

eCGizmoTranslateAndScale::~eCGizmoTranslateAndScale() = default;

// Zeroes the matrix and the scale as well as dropping the handles, so SetLocalData has to run
// before a drag or GetLocalData gives anything meaningful.
void eCGizmoTranslateAndScale::Invalidate()
{
    m_matLocal.SetMatrix(0.0f);
    m_vecScale = bCVector(0.0f);
    eCGizmoBase::Invalidate();
}

void eCGizmoTranslateAndScale::Destroy()
{
    Invalidate();
    eCGizmoBase::Destroy();
}

// The order of these calls fixes the handle indices that OnMove and GetMoveDelta rely on: 0
// scales, 1 and 2 move along X, 3 and 4 along Y, 5 and 6 along Z, and 7, 8 and 9 move in the XY,
// XZ and YZ planes. Create appends, so calling it again without Invalidate would double the list.
TSBool eCGizmoTranslateAndScale::Create()
{
    eCGizmoBase::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    m_arrHandles.Add(&Prims.m_Scale);
    m_arrHandles.Add(&Prims.m_MoveXArrow);
    m_arrHandles.Add(&Prims.m_MoveXLine);
    m_arrHandles.Add(&Prims.m_MoveYArrow);
    m_arrHandles.Add(&Prims.m_MoveYLine);
    m_arrHandles.Add(&Prims.m_MoveZArrow);
    m_arrHandles.Add(&Prims.m_MoveZLine);
    m_arrHandles.Add(&Prims.m_MoveEdgeXY);
    m_arrHandles.Add(&Prims.m_MoveEdgeXZ);
    m_arrHandles.Add(&Prims.m_MoveEdgeYZ);
    return TSTrue;
}

// A new gizmo of the same kind in its starting state; the local matrix and scale are not carried
// over. The caller owns it.
eCGizmoBase * eCGizmoTranslateAndScale::Clone()
{
    return new eCGizmoTranslateAndScale;
}

// Splits the matrix into unit axes and their lengths, so that a drag can change one without
// disturbing the other. Axes of length zero are rebuilt from the rest to keep a full orientation.
// With axes (2, 0, 0), (0, 3, 0) and zero, the scale becomes (2, 3, 0) and the third axis (0, 0,
// 1). Lengths are not negative, so a mirroring stays in the axis directions.
void eCGizmoTranslateAndScale::SetLocalData(bCMatrix const & a_matLocal)
{
    m_matLocal    = a_matLocal;
    bCVector vecX = a_matLocal.GetXAxis();
    bCVector vecY = a_matLocal.GetYAxis();
    bCVector vecZ = a_matLocal.GetZAxis();
    m_vecScale    = bCVector(vecX.GetMagnitude(), vecY.GetMagnitude(), vecZ.GetMagnitude());
    // The lengths are tested before normalising, because a zero vector has no direction to keep.
    bool const bX = m_vecScale.GetX() != 0.0f;
    bool const bY = m_vecScale.GetY() != 0.0f;
    bool const bZ = m_vecScale.GetZ() != 0.0f;
    if (bX)
        vecX.Normalize();
    if (bY)
        vecY.Normalize();
    if (bZ)
        vecZ.Normalize();
    bCVector const vecUnitX(1.0f, 0.0f, 0.0f);
    bCVector const vecUnitY(0.0f, 1.0f, 0.0f);
    bCVector const vecUnitZ(0.0f, 0.0f, 1.0f);
    // With no axis left there is nothing to build on, so the orientation falls back to the unit
    // axes.
    if (!bX && !bY && !bZ)
    {
        vecX = vecUnitX;
        vecY = vecUnitY;
        vecZ = vecUnitZ;
    }
    else if (!bX && !bY)
    {
        // With one axis left, a helper direction supplies the first perpendicular and a second
        // cross product the other. For z = (0, 0, 1) the helper is (0, 1, 0), which gives x = (1,
        // 0, 0) and then y = (0, 1, 0). The operand order in these branches keeps the rebuilt
        // frame right-handed.
        bCVector const vecHelp = vecZ == vecUnitY ? vecUnitZ : vecUnitY;
        vecX                   = bCVector::CrossProduct(vecHelp, vecZ).NormalizeSafe();
        vecY                   = bCVector::CrossProduct(vecZ, vecX);
    }
    else if (!bX && !bZ)
    {
        bCVector const vecHelp = vecY == vecUnitZ ? vecUnitY : vecUnitZ;
        vecX                   = bCVector::CrossProduct(vecY, vecHelp).NormalizeSafe();
        vecZ                   = bCVector::CrossProduct(vecX, vecY);
    }
    else if (!bY && !bZ)
    {
        bCVector const vecHelp = vecX == vecUnitZ ? vecUnitX : vecUnitZ;
        vecY                   = bCVector::CrossProduct(vecHelp, vecX).NormalizeSafe();
        vecZ                   = bCVector::CrossProduct(vecX, vecY);
    }
    else if (!bX)
        vecX = bCVector::CrossProduct(vecY, vecZ);
    else if (!bY)
        vecY = bCVector::CrossProduct(vecZ, vecX);
    else if (!bZ)
        vecZ = bCVector::CrossProduct(vecX, vecY);
    // Only the axes are replaced, so the translation stays as it was passed in.
    m_matLocal.ModifyXAxis(vecX);
    m_matLocal.ModifyYAxis(vecY);
    m_matLocal.ModifyZAxis(vecZ);
}

// The inverse of SetLocalData: each unit axis gets its own length back. An axis rebuilt there from
// zero length comes out as zero again, because its scale is still zero.
void eCGizmoTranslateAndScale::GetLocalData(bCMatrix & a_matLocal)
{
    a_matLocal = m_matLocal;
    a_matLocal.ModifyXAxis(m_matLocal.GetXAxis() * m_vecScale.GetX());
    a_matLocal.ModifyYAxis(m_matLocal.GetYAxis() * m_vecScale.GetY());
    a_matLocal.ModifyZAxis(m_matLocal.GetZAxis() * m_vecScale.GetZ());
}

// Prepares what a drag needs: the three gizmo axes, the direction in which each appears on screen,
// and the mouse travel as a vector. Moving and turning then reduce to dot products of the last
// two.
void eCGizmoTranslateAndScale::GetDragFrame(bCMatrix const & a_matGizmo, eCCameraBase * a_pCamera,
                                            bCPoint const & a_Delta, TSF32 a_fFactor, SDragFrame & a_Frame)
{
    bCMatrix                        matView;
    eSGizmoSceneHooks const * const pHooks = Settings().m_pHooks;
    // Without a camera or a view hook the identity stands in, so x and y of the axes are taken
    // directly as screen directions.
    if (a_pCamera && pHooks && pHooks->m_pfnGetViewMatrix)
        pHooks->m_pfnGetViewMatrix(*a_pCamera, matView);
    else
        matView.SetIdentity();
    for (TSI32 i = 0; i < 3; ++i)
    {
        a_Frame.m_arrAxes[i] = a_matGizmo(i);
        bCVector vecScreen;
        vecScreen.SetTransformedDirection(a_Frame.m_arrAxes[i], matView);
        vecScreen.SetZ(0.0f);
        // An axis that points almost straight at the viewer has no usable direction on screen, and
        // normalising it would magnify noise. It is given the upward direction instead, so
        // vertical mouse travel drives it.
        if (vecScreen.GetSquareMagnitude() < g_fEpsilon)
            vecScreen.SetY(1.0f);
        else
            vecScreen.Normalize();
        a_Frame.m_arrScreen[i] = vecScreen;
    }
    // Mouse y grows downwards while view y grows upwards, hence the minus sign. A delta of (3, 4)
    // with factor 0.5 gives (1.5, -2, 0).
    a_Frame.m_vecMouse =
        bCVector(static_cast<TSF32>(a_Delta.GetX()) * a_fFactor, -static_cast<TSF32>(a_Delta.GetY()) * a_fFactor, 0.0f);
}

bCVector eCGizmoTranslateAndScale::GetMoveDelta(TSI32 a_iHandle, SDragFrame const & a_Frame)
{
    // Which axes (X, Y, Z) take part in handles 1 to 9.
    static constexpr bool s_arrAxes[10][3] = {
        {false, false, false}, {true, false, false}, {true, false, false}, {false, true, false}, {false, true, false},
        {false, false, true},  {false, false, true}, {true, true, false},  {true, false, true},  {false, true, true}};
    bCVector vecDelta(0.0f);
    // Covers the scale handle, the rotation plates and the -1 for no handle, and keeps the index
    // inside the table.
    if (a_iHandle < 1 || a_iHandle > 9)
        return vecDelta;
    for (TSI32 i = 0; i < 3; ++i)
        if (s_arrAxes[a_iHandle][i])
            vecDelta += a_Frame.m_arrAxes[i] * a_Frame.m_arrScreen[i].GetDotProduct(a_Frame.m_vecMouse);
    return vecDelta;
}

// The -1 for a missing pick or hook matches no handle, so a drag with it leaves the object where
// it is.
TSI32 eCGizmoTranslateAndScale::GetHandleIndex(eSGizmoPickInfo const * a_pInfo)
{
    eSGizmoSceneHooks const * const pHooks = Settings().m_pHooks;
    if (!a_pInfo || !pHooks || !pHooks->m_pfnGetHandleIndex)
        return -1;
    return pHooks->m_pfnGetHandleIndex(*a_pInfo);
}

// On false the facts stay as the caller made them, so callers check the result before relying on
// them.
TSBool eCGizmoTranslateAndScale::GetEntity(eSGizmoPickInfo const * a_pInfo, eSGizmoEntityFacts & a_Facts)
{
    eSGizmoSceneHooks const * const pHooks = Settings().m_pHooks;
    if (!a_pInfo || !pHooks || !pHooks->m_pfnGetEntity)
        return TSFalse;
    return pHooks->m_pfnGetEntity(*a_pInfo, a_Facts) ? TSTrue : TSFalse;
}

void eCGizmoTranslateAndScale::AddTranslation(bCVector a_vecDelta, TSBool a_bHasEntity,
                                              eSGizmoEntityFacts const & a_Facts, TSBool a_bToParent)
{
    // The drag is measured in world axes, but the local translation is relative to the parent, so
    // the delta is turned into the parent's space. It is transformed as a direction, so the
    // parent's position plays no part.
    if (a_bToParent && a_bHasEntity && a_Facts.m_bHasParent)
        a_vecDelta = a_vecDelta.GetInvTransformedDirection(a_Facts.m_matParentWorld);
    // A broken drag (a NaN factor, a degenerate frame) never reaches the
    // object.
    if (!IsFinite(a_vecDelta))
        return;
    m_matLocal.AccessTranslation() += a_vecDelta;
}

// Handle 0 scales in percent steps, the others move. The result does not tell whether anything
// changed: scaling returns true even when no step was due, and moving returns false.
TSBool eCGizmoTranslateAndScale::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo,
                                        eCCameraBase * a_pCamera, bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    TSBool const       bEntity = GetEntity(a_pInfo, Facts);
    if (iHandle == 0)
    {
        // Snapping by percent of the size.
        TSF32 fPercent = 10.0f;
        if (bEntity)
        {
            // An entity from a template takes its step size from its scale grid, and a grid of 0
            // forbids scaling. Of the other entities only a dummy may be scaled, at the default 10
            // percent, which also applies when there is no entity.
            if (Facts.m_bFromTemplate)
            {
                fPercent = static_cast<TSF32>(Facts.m_u8ScaleGrid);
                if (Facts.m_u8ScaleGrid == 0)
                    return TSFalse;
            }
            else if (!Facts.m_bDummy)
                return TSFalse;
        }
        TSF32 fScale = m_vecScale.GetX();
        // Travel is collected until it reaches 5 in either direction. Deltas of 2, 2 and 2 give 2,
        // 4 and 6: the third call takes a step, from 1.0 to 1.1 at 10 percent, and resets the
        // total, dropping the extra 1. However large the delta, one call makes at most one step.
        s_iMouseDeltaX += a_Delta.GetX();
        if (s_iMouseDeltaX >= 5)
        {
            fScale         = fScale + fScale * fPercent / 100.0f;
            s_iMouseDeltaX = 0;
        }
        else if (s_iMouseDeltaX <= -5)
        {
            // The percentage is of the current scale, so a step down does not undo a step up: 1.0
            // goes to 1.1 and then to 0.99.
            fScale         = fScale - fScale * fPercent / 100.0f;
            s_iMouseDeltaX = 0;
        }
        // Entities other than dummies are held between 0.5 and 10. This runs even when no step was
        // due, so a scale of 0.3 becomes 0.5 on the first drag.
        if (bEntity && !Facts.m_bDummy)
            fScale = fScale < 0.5f ? 0.5f : (fScale > 10.0f ? 10.0f : fScale);
        // All three axes take the value derived from X, so a non-uniform scale becomes uniform
        // here.
        if (std::isfinite(fScale))
            m_vecScale = bCVector(fScale, fScale, fScale);
        return TSTrue;
    }
    SDragFrame Frame;
    GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
    AddTranslation(GetMoveDelta(iHandle, Frame), bEntity, Facts, TSTrue);
    return TSFalse;
}

// Scales smoothly with the mouse instead of in steps. a_bRefused is what the caller wants returned
// when the scale is left unchanged.
TSBool eCGizmoTranslateAndScale::ScaleContinuous(TSBool a_bHasEntity, eSGizmoEntityFacts const & a_Facts,
                                                 bCPoint const & a_Delta, TSF32 a_fFactor, TSBool a_bRefused)
{
    TSBool const bLimited = a_bHasEntity && !a_Facts.m_bDummy;
    TSF32 const  fScale   = m_vecScale.GetX();
    if (bLimited && (fScale <= 0.5f || fScale >= 10.0f))
        return a_bRefused;
    // Horizontal travel of 4 with factor 0.5 gives 1 + 0.1 * 0.5 * 4 = 1.2, so the object grows by
    // a fifth.
    TSF32 fFactor = 1.0f + 0.1f * a_fFactor * static_cast<TSF32>(a_Delta.GetX());
    // A long drag to the left can bring the factor to zero or below, which would flatten or mirror
    // the object; such a move is refused as a whole.
    if (!std::isfinite(fFactor) || fFactor < 0.1f)
        return a_bRefused;
    if (bLimited)
        fFactor = fFactor < 0.5f ? 0.5f : (fFactor > 10.0f ? 10.0f : fFactor);
    // Multiplies all three components, so the proportions survive, unlike the percent steps in
    // OnMove.
    m_vecScale *= fFactor;
    return TSTrue;
}

eCGizmoTranslateAndScale::eCIteratorPrimitiveScale::eCIteratorPrimitiveScale()
{
    g_BuildGizmoBox(GetTriangleList(), bCVector(-1.0f), bCVector(1.0f), bCVector(5.0f, 0.0f, 0.0f),
                    bCVector(0.0f, 5.0f, 0.0f), bCVector(0.0f, 0.0f, 5.0f));
    SetColor(0xFFFFFF00);
}

namespace
{
    // Carries a point of a model shape into the frame given by three vectors, so one shape can be
    // built in different directions: (0, 0, 0.8) becomes 0.8 times the third vector.
    bCVector Map(bCVector const & a_vec, bCVector const & a_vecX, bCVector const & a_vecY, bCVector const & a_vecZ)
    {
        return a_vecX * a_vec.GetX() + a_vecY * a_vec.GetY() + a_vecZ * a_vec.GetZ();
    }
} // namespace

eCGizmoTranslateAndScale::eCIteratorPrimitiveMoveArrow::eCIteratorPrimitiveMoveArrow(bCVector const & a_vecX,
                                                                                     bCVector const & a_vecY,
                                                                                     bCVector const & a_vecZ,
                                                                                     TSU32            a_u32Colour)
{
    bCVector const         T(0.0f, 0.0f, 1.0f);
    bCVector const         B0(0.0f, 0.05f, 0.8f);
    bCVector const         B1(0.05f, 0.0f, 0.8f);
    bCVector const         B2(0.0f, -0.05f, 0.8f);
    bCVector const         B3(-0.05f, 0.0f, 0.8f);
    // Four side triangles from the tip at 1 to the base ring at 0.8, then two triangles that close
    // the base. The head points along the third vector passed in.
    bCVector const         arrCorners[18] = {T, B0, B1, T, B1, B2, T, B2, B3, T, B3, B0, B2, B1, B0, B3, B2, B0};
    bTValArray<bCVector> & arrList        = GetTriangleList();
    arrList.Reserve(18);
    for (bCVector const & vec : arrCorners)
        arrList.Add(Map(vec, a_vecX, a_vecY, a_vecZ));
    SetColor(a_u32Colour);
}

eCGizmoTranslateAndScale::eCIteratorPrimitiveMoveLine::eCIteratorPrimitiveMoveLine(bCVector const & a_vecEnd,
                                                                                   TSU32            a_u32Colour)
{
    GetLineList().Add(bCVector(0.0f));
    GetLineList().Add(a_vecEnd);
    SetColor(a_u32Colour);
}

eCGizmoTranslateAndScale::eCIteratorPrimitiveMoveEdge::eCIteratorPrimitiveMoveEdge(bCVector const & a_vecX,
                                                                                   bCVector const & a_vecY,
                                                                                   bCVector const & a_vecZ,
                                                                                   TSU32            a_u32Colour)
{
    // An L-shaped band between 0.15 and 0.2 in the plane of the first and third vectors. All
    // corners have y = 0, so the second vector has no effect on the shape.
    bCVector const V0(0.0f, 0.0f, 0.2f);
    bCVector const V1(0.2f, 0.0f, 0.2f);
    bCVector const V2(0.2f, 0.0f, 0.0f);
    bCVector const V3(0.15f, 0.0f, 0.0f);
    bCVector const V4(0.15f, 0.0f, 0.15f);
    bCVector const V5(0.0f, 0.0f, 0.15f);
    // Each triangle in both windings: the band shows from both sides.
    bCVector const         arrCorners[24] = {V0, V1, V5, V0, V5, V1, V1, V4, V5, V1, V5, V4,
                                             V4, V1, V2, V4, V2, V1, V4, V2, V3, V4, V3, V2};
    bTValArray<bCVector> & arrList        = GetTriangleList();
    arrList.Reserve(24);
    for (bCVector const & vec : arrCorners)
        arrList.Add(Map(vec, a_vecX, a_vecY, a_vecZ));
    SetColor(a_u32Colour);
}

// ---------------------------------------------------------------------------
// eCGizmoTransform

eCGizmoTransform::eCGizmoTransform()
{
    // The translate-and-scale handles are there; the plates follow.
    eCGizmoTranslateAndScale::Invalidate();
    // The base constructor has already added ten handles, which Invalidate removed again. Without
    // that this call would add them a second time and the plates would not land at indices 10 to
    // 12.
    Create();
}

eCGizmoTransform::~eCGizmoTransform() = default;

void eCGizmoTransform::Invalidate()
{
    eCGizmoTranslateAndScale::Invalidate();
}

void eCGizmoTransform::Destroy()
{
    Invalidate();
    eCGizmoTranslateAndScale::Destroy();
}

TSBool eCGizmoTransform::Create()
{
    eCGizmoTranslateAndScale::Create();
    eSGizmoPrimitives & Prims = g_GetGizmoPrimitives();
    // Appended after the ten handles of the base, which gives the plates the indices 10, 11 and 12
    // that OnMove and Rotate test for.
    m_arrHandles.Add(&Prims.m_RotateXBox);
    m_arrHandles.Add(&Prims.m_RotateYBox);
    m_arrHandles.Add(&Prims.m_RotateZBox);
    return TSTrue;
}

eCGizmoBase * eCGizmoTransform::Clone()
{
    return new eCGizmoTransform;
}

TSBool eCGizmoTransform::Rotate(TSI32 a_iHandle, bCMatrix const & a_matGizmo, SDragFrame const & a_Frame)
{
    // Plate 10 turns about X, driven by the screen direction of Z; 11 about
    // Y by X; 12 about Z by Y.
    TSI32 const    iAxis   = a_iHandle - 10;
    TSI32 const    iDrive  = (iAxis + 2) % 3;
    // Mouse travel of 2 along the driving direction gives an angle of -0.1.
    TSF32 const    fAngle  = a_Frame.m_arrScreen[iDrive].GetDotProduct(a_Frame.m_vecMouse) * -0.05f;
    // The frame's axis comes from the gizmo matrix; taking it back through that matrix expresses
    // it in the gizmo's own space, as needed for a turn applied ahead of the old orientation.
    bCVector const vecAxis = a_Frame.m_arrAxes[iAxis].GetInvTransformedDirection(a_matGizmo);
    // A broken angle or axis leaves the matrix alone, but the drag still counts as handled.
    if (!std::isfinite(fAngle) || !IsFinite(vecAxis))
        return TSTrue;
    bCMatrix matRotation;
    matRotation.SetToRotation(bCAxisAngle(vecAxis, fAngle));
    bCMatrix matTurned;
    // The turn first, then the old orientation: about the object's own axis.
    matTurned.SetToProduct(m_matLocal, matRotation);
    // Puts the old position back, so the object turns in place. The scale needs no care, as it is
    // kept in m_vecScale, apart from this matrix.
    matTurned.ModifyTranslation(m_matLocal.GetTranslation());
    m_matLocal = matTurned;
    return TSTrue;
}

TSBool eCGizmoTransform::OnMove(bCMatrix const & a_matGizmo, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                                bCPoint const & a_Delta, TSF32 a_fFactor)
{
    TSI32 const        iHandle = GetHandleIndex(a_pInfo);
    eSGizmoEntityFacts Facts;
    // The plates act only with an entity behind the pick. Otherwise the drag goes on to the base,
    // where indices above 9 give a zero move.
    if (iHandle >= 10 && iHandle <= 12 && GetEntity(a_pInfo, Facts))
    {
        SDragFrame Frame;
        GetDragFrame(a_matGizmo, a_pCamera, a_Delta, a_fFactor, Frame);
        return Rotate(iHandle, a_matGizmo, Frame);
    }
    return eCGizmoTranslateAndScale::OnMove(a_matGizmo, a_pInfo, a_pCamera, a_Delta, a_fFactor);
}

eCGizmoTransform::eCIteratorPrimitiveRotateBox::eCIteratorPrimitiveRotateBox(bCVector const & a_vecX,
                                                                             bCVector const & a_vecY,
                                                                             bCVector const & a_vecZ, TSU32 a_u32Colour)
{
    g_BuildGizmoBox(GetTriangleList(), bCVector(-0.1f, -0.01f, 0.6f), bCVector(0.1f, 0.01f, 0.7f), a_vecX, a_vecY,
                    a_vecZ);
    SetColor(a_u32Colour);
}

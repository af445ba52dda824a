/*
 * Decides per frame what a camera may see and measures how near or large things are.
 * UpdateFrameDependencies must run first: it takes over the camera's values, then derives the
 * frustum, a sphere round it, that sphere's box and the beam tree, which the tests read until the
 * next update. The CullCamera tests go from cheap to costly: sphere or box, view range where one
 * is given, then the beam tree. A camera without a usable far depth sets one flag, m_bNoCulling,
 * under which the sphere and tree tests accept everything. The rejection counters sit behind one
 * pointer shared by all filters.
 */
#include "engine/components/visibility/ts_frustumfilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "engine/core/ts_runtimestate.h"

namespace
{
    // Null while nobody counts. The filters never create or delete the target; SetCullStatistics
    // only swaps the pointer.
    eSCullStatistics * s_pCullStatistics = nullptr;

    void Count(TSU32 eSCullStatistics::*a_pCounter)
    {
        if (s_pCullStatistics)
            ++(s_pCullStatistics->*a_pCounter);
    }

    // Any index other than 0 and 1 reads Z.
    TSF32 Axis(bCVector const & a_vec, TSI32 a_iAxis)
    {
        return a_iAxis == 0 ? a_vec.GetX() : (a_iAxis == 1 ? a_vec.GetY() : a_vec.GetZ());
    }

    // The dot product of (x, y, z, 1) with a_vecZ, so W carries the translation.
    TSF32 Depth(bCVector const & a_vecPoint, bCVector4 const & a_vecZ)
    {
        return a_vecPoint.GetX() * a_vecZ.GetX() + a_vecPoint.GetY() * a_vecZ.GetY() +
               a_vecPoint.GetZ() * a_vecZ.GetZ() + a_vecZ.GetW();
    }

    // Touching counts as meeting: radii 2 and 3 at distance 5 give 25 <= 25. Comparing squares
    // saves the root.
    TSBool SpheresMeet(bCSphere const & a_Left, bCSphere const & a_Right)
    {
        TSF32 const fReach = a_Left.GetRadius() + a_Right.GetRadius();
        return (a_Left.GetPosition() - a_Right.GetPosition()).GetSquareMagnitude() <= fReach * fReach;
    }

} // namespace

eCFrustumFilter::eCFrustumFilter() : m_OccluderView(*this)
{
    Invalidate();
}

eCFrustumFilter::~eCFrustumFilter() = default;

// The result is not the no-culling state: the flag is off and the frustum sphere is a mere point
// at the origin, so cull results mean something only after UpdateFrameDependencies.
void eCFrustumFilter::Invalidate()
{
    m_pCamera           = nullptr;
    m_fFarCullDistance  = 0.0f;
    m_fNearClipDepth    = 0.0f;
    m_vecClipProjection = bCVector2(0.0f, 0.0f);
    m_pViewMatrix       = nullptr;
    m_pProjectionMatrix = nullptr;
    m_vecViewDirection  = bCVector(0.0f, 0.0f, 1.0f);
    m_FrustumSphere     = bCSphere(bCVector(0.0f), 0.0f);
    m_FrustumSphereBox  = bCBox(bCVector(0.0f), bCVector(0.0f));
    m_vecCameraZProj    = bCVector4(0.0f, 0.0f, 0.0f, 0.0f);
    m_fDepthScale       = 0.0f;
    m_Frustum.Clear();
    // Indices 0, 1, 2 select the box's Min corner until FillViewFrustum picks by the plane's
    // normal.
    m_arrNearCorner[0] = 0;
    m_arrNearCorner[1] = 1;
    m_arrNearCorner[2] = 2;
    m_bNoCulling       = TSFalse;
    m_BeamTree.Clear();
}

bEResult eCFrustumFilter::Create()
{
    Invalidate();
    return bEResult_Ok;
}

void eCFrustumFilter::Destroy()
{
    Invalidate();
}

// ---------------------------------------------------------------------------
// Frame set-up
// ---------------------------------------------------------------------------

void eCFrustumFilter::UpdateFrameDependencies(eCFrustumDatabase & a_Database)
{
    // Without a current camera nothing is touched, and the values of the last update stay in
    // force.
    if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
        UpdateFrameDependencies(*pCamera, a_Database.GetCaps().EnablePortalCulling);
}

// Refreshes the camera values alone; frustum, sphere, depth scale and beam tree keep the state of
// the last UpdateFrameDependencies.
void eCFrustumFilter::UpdateCameraObject()
{
    if (eCCameraBase * pCamera = eCRuntimeState::sGetCurrentCamera())
        UpdateCameraObject(*pCamera);
}

void eCFrustumFilter::UpdateCameraObject(eCCameraBase & a_Camera)
{
    m_pCamera           = &a_Camera;
    // Both matrices are kept by address, so the camera must outlive its use here and later changes
    // to them show through. The depths, clip projection and view direction below are copies that
    // stay as they are until the next call.
    m_pViewMatrix       = &a_Camera.GetViewMatrix();
    m_pProjectionMatrix = &a_Camera.GetProjectionMatrix();
    m_fFarCullDistance  = a_Camera.GetClipDepth().GetY() + ms_fFarCullMargin;
    m_fNearClipDepth    = a_Camera.GetClipDepth().GetX();
    m_vecClipProjection = a_Camera.GetClipProjection();
    // The inverse of the view matrix leads from view to world space, so its Z axis is the viewing
    // direction in the world.
    m_vecViewDirection  = m_pViewMatrix->GetInverted().GetZAxis();
}

void eCFrustumFilter::UpdateFrameDependencies(eCCameraBase & a_Camera, TSBool a_bPortalCulling)
{
    // Has to come first, since the two matrix pointers read below are set here.
    UpdateCameraObject(a_Camera);
    bCMatrix matViewProjection;
    matViewProjection.SetToProduct(*m_pProjectionMatrix, *m_pViewMatrix);
    FillViewFrustum(matViewProjection);

    // Starts as a point on corner 0 and grows over the other seven, so it needs the frustum filled
    // just before.
    m_FrustumSphere = bCSphere(m_Frustum.GetVertex(0), 0.0f);
    for (TSI32 i = 1; i < 8; ++i)
        m_FrustumSphere.Merge(m_Frustum.GetVertex(i));
    // The box reaches one radius from the centre on each axis: centre 10 and radius 4 give 6 to
    // 14. It lets boxes be rejected by plain comparisons per axis.
    bCVector const vecReach(m_FrustumSphere.GetRadius());
    m_FrustumSphereBox = bCBox(m_FrustumSphere.GetPosition() - vecReach, m_FrustumSphere.GetPosition() + vecReach);

    bCMatrix const & matView = *m_pViewMatrix;
    // The view matrix's third column, with the translation in W: Depth turns it and a world point
    // into the view depth.
    m_vecCameraZProj         = bCVector4(matView(0, 2), matView(1, 2), matView(2, 2), matView(3, 2));

    // A camera without a sound far clip depth has no view volume to cull
    // by: everything counts as seen and every depth sort value is 0.
    TSF32 const fFar = a_Camera.GetClipDepth().GetY();
    // The negated comparison also catches a NaN, which would pass a test for fFar <= 0.
    m_bNoCulling     = !(fFar > 0.0f) || !std::isfinite(fFar) || !m_FrustumSphere.IsValid() ||
                   !std::isfinite(m_FrustumSphere.GetRadius());
    // Maps depth 0 to 0 and the far clip depth to ms_u32MaxDepthSortValue; a point at half the far
    // depth gets half the maximum.
    m_fDepthScale = m_bNoCulling ? 0.0f : static_cast<TSF32>(ms_u32MaxDepthSortValue) / fFar;

    if (m_bNoCulling)
    {
        // One plane that every point lies far in front of: the tree holds
        // all of space, so portal walks and the world query see everything.
        bCPlane const AllSpace(0.0f, 0.0f, 0.0f, ms_fAllSpaceDistance);
        // The frustum's own planes are replaced as well, because GetNearPlaneDistance reads plane
        // 0 directly and not through the tree.
        for (TSI32 i = 0; i < 6; ++i)
            m_Frustum.SetClippingPlane(i, AllSpace);
        m_BeamTree.Clear();
        m_BeamTree.AddPlane(AllSpace);
        return;
    }
    m_BeamTree.Init(matViewProjection, a_bPortalCulling);
}

void eCFrustumFilter::FillViewFrustum(bCMatrix const & a_matViewProjection)
{
    m_Frustum.SetFrustum(a_matViewProjection);
    m_Frustum.Normalize();
    bCVector const & vecNear = m_Frustum.GetClippingPlane(0).GetNormal();
    // Indexes the six values Min X, Y, Z, Max X, Y, Z. A positive normal component takes Min, any
    // other takes Max, which yields the corner lowest along the normal: (0.6, -0.8, 0) gives 0, 4,
    // 5, that is Min X, Max Y, Max Z. GetNearPlaneDistance relies on this layout.
    for (TSI32 i = 0; i < 3; ++i)
        m_arrNearCorner[i] = static_cast<TSU8>(Axis(vecNear, i) > 0.0f ? i : i + 3);
}

// ---------------------------------------------------------------------------
// Culling
// ---------------------------------------------------------------------------

eCFrustumFilter::eECullStatus eCFrustumFilter::CullCamera(bCBox const & a_Box, bCSphere const & a_Sphere,
                                                          TSF32 a_fViewRange) const
{
    // Each call counts once as tested and, if rejected, under exactly one reason: the first test
    // that failed.
    Count(&eSCullStatistics::m_u32Tested);
    if (!CullCameraSphere(a_Sphere))
    {
        Count(&eSCullStatistics::m_u32CameraSphereCulled);
        return eECullStatus_Outside;
    }
    eECullStatus enuDistance = eECullStatus_Inside;
    // A range of 0 or below skips the distance test. With a positive range the test applies even
    // while m_bNoCulling is set.
    if (a_fViewRange > 0.0f)
    {
        enuDistance = CullCameraDistance(a_Sphere, a_fViewRange);
        if (enuDistance == eECullStatus_Outside)
        {
            Count(&eSCullStatistics::m_u32DistanceCulled);
            return eECullStatus_Outside;
        }
    }
    // The cast relies on both enumerations giving Outside, Partial and Inside the same values.
    eECullStatus const enuBox = static_cast<eECullStatus>(CullFrustum(a_Box));
    if (enuBox == eECullStatus_Outside)
    {
        Count(&eSCullStatistics::m_u32FrustumBoxCulled);
        return eECullStatus_Outside;
    }
    // Inside must hold for range and frustum alike. A box wholly in the frustum but crossing the
    // range limit is Partial, so that a caller doesn't take all its contents as in range.
    if (enuDistance == eECullStatus_Partial && enuBox == eECullStatus_Inside)
        return eECullStatus_Partial;
    return enuBox;
}

eCFrustumFilter::eECullStatus eCFrustumFilter::CullCamera(bCBox const & a_Box) const
{
    Count(&eSCullStatistics::m_u32Tested);
    if (!CullCameraSphere(a_Box))
    {
        Count(&eSCullStatistics::m_u32CameraSphereCulled);
        return eECullStatus_Outside;
    }
    eECullStatus const enuBox = static_cast<eECullStatus>(CullFrustum(a_Box));
    if (enuBox == eECullStatus_Outside)
        Count(&eSCullStatistics::m_u32FrustumBoxCulled);
    return enuBox;
}

// Tries to settle at once the status that CullCamera would give each box lying within a_Box.
// TSFalse means the boxes need their own tests, and a_enuStatus is then not written. Nothing is
// counted here; CountEnclosed does that.
TSBool eCFrustumFilter::CullCameraEnclosing(bCBox const & a_Box, eECullStatus & a_enuStatus,
                                            TSBool & a_bSphereCulled) const
{
    a_bSphereCulled = TSFalse;
    if (m_bNoCulling)
    {
        a_enuStatus = eECullStatus_Inside;
        return TSTrue;
    }
    // A box inside a_Box has its Min no lower and its Max no higher: beyond
    // the sphere's box on an axis where a_Box is, within it where a_Box is.
    TSBool bWithin = TSTrue;
    for (TSI32 i = 0; i < 3; ++i)
    {
        TSF32 const fMin = Axis(a_Box.GetMin(), i), fMax = Axis(a_Box.GetMax(), i);
        if (fMin > Axis(m_FrustumSphereBox.GetMax(), i) || fMax < Axis(m_FrustumSphereBox.GetMin(), i))
        {
            a_bSphereCulled = TSTrue;
            a_enuStatus     = eECullStatus_Outside;
            return TSTrue;
        }
        // If a_Box sticks out, some boxes in it may fail the sphere's box and others not, so no
        // common answer exists. The loop still goes on, as a later axis can prove all of them
        // outside: with a sphere box of 0 to 10 on each axis, X from 8 to 12 clears the flag, then
        // Y from 20 to 30 returns Outside.
        if (!(fMin >= Axis(m_FrustumSphereBox.GetMin(), i) && fMax <= Axis(m_FrustumSphereBox.GetMax(), i)))
            bWithin = TSFalse;
    }
    eCBeamTree::eECull enuBeam = eCBeamTree::eECull_Outside;
    if (!bWithin || !m_BeamTree.CullOneSided(a_Box, enuBeam))
        return TSFalse;
    a_enuStatus = static_cast<eECullStatus>(enuBeam);
    return TSTrue;
}

// Adds what a_u32Boxes separate box tests would have counted: 12 boxes rejected by the sphere's
// box add 12 to the tested and 12 to the sphere-culled counter.
void eCFrustumFilter::CountEnclosed(eECullStatus a_enuStatus, TSBool a_bSphereCulled, TSU32 a_u32Boxes)
{
    if (!s_pCullStatistics)
        return;
    s_pCullStatistics->m_u32Tested += a_u32Boxes;
    if (a_enuStatus != eECullStatus_Outside)
        return;
    if (a_bSphereCulled)
        s_pCullStatistics->m_u32CameraSphereCulled += a_u32Boxes;
    else
        s_pCullStatistics->m_u32FrustumBoxCulled += a_u32Boxes;
}

eCFrustumFilter::eECullStatus eCFrustumFilter::CullCamera(bCSphere const & a_Sphere) const
{
    Count(&eSCullStatistics::m_u32Tested);
    if (!CullCameraSphere(a_Sphere))
    {
        Count(&eSCullStatistics::m_u32CameraSphereCulled);
        return eECullStatus_Outside;
    }
    eECullStatus const enuSphere = static_cast<eECullStatus>(CullFrustum(a_Sphere));
    if (enuSphere == eECullStatus_Outside)
        Count(&eSCullStatistics::m_u32FrustumSphereCulled);
    return enuSphere;
}

// TSTrue means the point may be seen. The sphere check spares the tree walk for points far off; no
// counter is touched.
TSBool eCFrustumFilter::CullFrustum(bCVector const & a_vecPoint) const
{
    if (m_bNoCulling)
        return TSTrue;
    TSF32 const fRadius = m_FrustumSphere.GetRadius();
    if ((a_vecPoint - m_FrustumSphere.GetPosition()).GetSquareMagnitude() > fRadius * fRadius)
        return TSFalse;
    return m_BeamTree.Cull(a_vecPoint);
}

eCBeamTree::eECull eCFrustumFilter::CullFrustum(bCSphere const & a_Sphere) const
{
    return m_bNoCulling ? eCBeamTree::eECull_Inside : m_BeamTree.Cull(a_Sphere);
}

eCBeamTree::eECull eCFrustumFilter::CullFrustum(bCBox const & a_Box) const
{
    return m_bNoCulling ? eCBeamTree::eECull_Inside : m_BeamTree.Cull(a_Box);
}

// Despite the verb, TSTrue means keep: the sphere reaches the frustum's sphere, or culling is off.
TSBool eCFrustumFilter::CullCameraSphere(bCSphere const & a_Sphere) const
{
    return m_bNoCulling || SpheresMeet(a_Sphere, m_FrustumSphere);
}

TSBool eCFrustumFilter::CullCameraSphere(bCBox const & a_Box) const
{
    if (m_bNoCulling)
        return TSTrue;
    // One separating axis is enough to reject. The comparisons are strict, so a box that just
    // touches is kept.
    for (TSI32 i = 0; i < 3; ++i)
        if (Axis(a_Box.GetMin(), i) > Axis(m_FrustumSphereBox.GetMax(), i) ||
            Axis(a_Box.GetMax(), i) < Axis(m_FrustumSphereBox.GetMin(), i))
            return TSFalse;
    return TSTrue;
}

// Compares squared distances. With radius 10 and range 100 a sphere is Outside beyond 110, Inside
// up to 90 and Partial in between.
eCFrustumFilter::eECullStatus eCFrustumFilter::CullCameraDistance(bCSphere const & a_Sphere, TSF32 a_fRange) const
{
    TSF32 const fRadius   = a_Sphere.GetRadius();
    TSF32 const fDistance = (GetCameraPosition() - a_Sphere.GetPosition()).GetSquareMagnitude();
    if (fDistance > (fRadius + a_fRange) * (fRadius + a_fRange))
        return eECullStatus_Outside;
    // The radius check is needed because squaring hides a negative difference: radius 30 and range
    // 10 give 400, and a sphere at distance 15 (225) would pass as Inside though it reaches far
    // past the range.
    if (fRadius <= a_fRange && fDistance <= (a_fRange - fRadius) * (a_fRange - fRadius))
        return eECullStatus_Inside;
    return eECullStatus_Partial;
}

// ---------------------------------------------------------------------------
// Measures
// ---------------------------------------------------------------------------

TSU32 eCFrustumFilter::CalcDepthSortValue(bCVector const & a_vecPosition, TSF32 a_fBias) const
{
    // A positive bias sorts the position as if it were nearer. Points behind the camera come out
    // negative and end at 0.
    TSF32 const fValue = (Depth(a_vecPosition, m_vecCameraZProj) - a_fBias) * m_fDepthScale;
    // Written so that a NaN gives 0.
    if (!(fValue > 0.0f))
        return 0;
    // Clamped before the cast, since converting a float too large for the integer type is
    // undefined.
    if (fValue >= static_cast<TSF32>(ms_u32MaxDepthSortValue))
        return ms_u32MaxDepthSortValue;
    return static_cast<TSU32>(fValue);
}

TSF32 eCFrustumFilter::CalculateAreaFactor(bCSphere const & a_Sphere) const
{
    // Depth along the view direction, not the straight distance. A centre level with or behind the
    // camera is held at g_fEpsilon, which avoids a division by zero and drives all but the tiniest
    // spheres to the cap of 1. Radius 1 at depth 10 gives a share of 0.1 and a factor of about
    // 0.031; the field of view plays no part.
    TSF32 const fDepth  = m_vecViewDirection.GetDotProduct(a_Sphere.GetPosition() - GetCameraPosition());
    TSF32 const fShare  = a_Sphere.GetRadius() / std::max(g_fEpsilon, fDepth);
    TSF32 const fFactor = std::numbers::pi_v<TSF32> * fShare * fShare;
    if (!(fFactor > 0.0f))
        return 0.0f;
    return std::min(fFactor, 1.0f);
}

TSF32 eCFrustumFilter::GetNearPlaneDistance(bCBox const & a_Box) const
{
    TSF32 const    arrCorners[6] = {a_Box.GetMin().GetX(), a_Box.GetMin().GetY(), a_Box.GetMin().GetZ(),
                                    a_Box.GetMax().GetX(), a_Box.GetMax().GetY(), a_Box.GetMax().GetZ()};
    // Of the eight corners this one has the least signed distance along plane 0's normal, so one
    // plane evaluation serves for the whole box.
    bCVector const Corner(arrCorners[m_arrNearCorner[0]], arrCorners[m_arrNearCorner[1]],
                          arrCorners[m_arrNearCorner[2]]);
    return m_Frustum.GetClippingPlane(0).ClassifyPoint(Corner);
}

TSF32 eCFrustumFilter::GetOCPriority(bCBox const & a_Box) const
{
    return ((a_Box.GetMin() + a_Box.GetMax()) * 0.5f).GetSquareMagnitude();
}

// Read from the camera on each call, not stored; without a camera it is the origin.
bCVector eCFrustumFilter::GetCameraPosition() const
{
    return m_pCamera ? m_pCamera->GetPosition() : bCVector(0.0f);
}

void eCFrustumFilter::SetCullStatistics(eSCullStatistics * a_pStatistics)
{
    s_pCullStatistics = a_pStatistics;
}

eSCullStatistics * eCFrustumFilter::GetCullStatistics()
{
    return s_pCullStatistics;
}

// ---------------------------------------------------------------------------
// The occluders' view
// ---------------------------------------------------------------------------

TSF32 eCFrustumFilter::eCOccluderView::CalculateAreaFactor(bCSphere const & a_Sphere) const
{
    return m_Filter.CalculateAreaFactor(a_Sphere);
}

// Goes through the counting test, so occluder spheres show up in the statistics too.
TSI32 eCFrustumFilter::eCOccluderView::CullCamera(bCSphere const & a_Sphere) const
{
    return m_Filter.CullCamera(a_Sphere);
}

bCVector eCFrustumFilter::eCOccluderView::GetCameraPosition() const
{
    return m_Filter.GetCameraPosition();
}

bCVector4 eCFrustumFilter::eCOccluderView::GetCameraZProjection() const
{
    return m_Filter.GetCameraZProj();
}

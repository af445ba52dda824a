/*
 * Holds at most one kit tree and turns calls on it into engine terms: loading or instancing, level
 * of detail, billboard fading, collision shapes and hit tests. A tree arrives through Create,
 * ReadFromMemory or CopyFrom. RefreshLoDValues then caches the values of its level, and UpdateLoD
 * and SetLoD renew that cache. The ray and volume tests read their branch and frond levels from
 * the cache, so they test the level of the last refresh. Without a tree the queries answer with
 * empty, zero, null or false results.
 */
#include "engine/components/environment/ts_wraper_speedtreert.h"

#include <algorithm>
#include <memory>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_capsule.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_matrix3.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_volume.h"
#include "engine/components/editor/ts_iterator.h"
#include "engine/components/environment/ts_speedtreecollisiondesc.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/resource/ts_shapematerial.h"
#include "engine/core/ts_runtimestate.h"

eCWraper_SpeedTreeRT::eCWraper_SpeedTreeRT() = default;

// Deletes the tree if one is still held, so a wrapper whose tree belongs to another owner must go
// through Invalidate first, or the tree would be deleted twice.
eCWraper_SpeedTreeRT::~eCWraper_SpeedTreeRT()
{
    Destroy();
}

// Can be called repeatedly, as resetting an empty pointer does nothing. The cached level values,
// the level and the factor stay as they were.
void eCWraper_SpeedTreeRT::Destroy()
{
    m_pTree.reset();
}

void eCWraper_SpeedTreeRT::Invalidate()
{
    // The owner elsewhere keeps the tree alive: give up the pointer without deleting.
    [[maybe_unused]] TreeKit::SpeedTreeRT * pForgotten = m_pTree.release();
}

// Any tree held before is deleted once the new one has taken its place. The new tree has no model
// yet; ReadFromMemory loads one into it.
void eCWraper_SpeedTreeRT::Create()
{
    m_pTree = std::make_unique<TreeKit::SpeedTreeRT>();
    TreeKit::SetTextureFlip(true);
    RefreshLoDValues();
}

// The previous tree is given up before the data is tried, so a failed read leaves the wrapper
// empty rather than with its old model.
bool eCWraper_SpeedTreeRT::ReadFromMemory(void const * a_pData, TSU32 a_u32Size)
{
    Create();
    if (!m_pTree->LoadTree(a_pData, a_u32Size))
    {
        // Dropping the tree makes IsValid answer false, and the refresh after it then sets the
        // cached values back to their defaults.
        m_pTree.reset();
        RefreshLoDValues();
        return false;
    }
    // Four rows of four with no translation: a model point (1, 2, 3) becomes (100, 200, 300).
    float const afScale[16] = {100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 1};
    TreeKit::SetNumWindMatrices(3);
    m_pTree->SetBranchLightingMethod(0);
    m_pTree->SetLeafLightingMethod(0);
    m_pTree->SetFrondLightingMethod(0);
    m_pTree->SetBranchWindMethod(0);
    m_pTree->SetLeafWindMethod(0);
    m_pTree->SetFrondWindMethod(0);
    m_pTree->SetNumLeafRockingGroups(1);
    m_pTree->Compute(afScale, 1, true);
    m_pTree->SetWind(true);
    TreeKit::SetDropToBillboard(true);
    TreeKit::SGeometry Geometry;
    m_pTree->GetGeometry(Geometry, TreeKit::EGeometry_All);
    // Level 0 can be asked for only when the model has leaf levels. A model without them leaves
    // the scaler at its former value.
    if (m_pTree->GetNumLeafLodLevels() > 0)
        m_vecLeafRockAndRustleScaler = bCVector2(m_pTree->GetLeafRockScalar(0), m_pTree->GetLeafRustleScalar(0));
    RefreshLoDValues();
    return true;
}

// The source must be another wrapper: the own tree is released before the source is looked at, so
// copying a wrapper onto itself would leave it empty. The level and the distance factor are not
// taken over; an empty source makes this one empty too.
void eCWraper_SpeedTreeRT::CopyFrom(eCWraper_SpeedTreeRT & a_Other)
{
    m_pTree.reset();
    if (a_Other.m_pTree)
        m_pTree = a_Other.m_pTree->MakeInstance();
    m_vecLeafRockAndRustleScaler = a_Other.m_vecLeafRockAndRustleScaler;
    RefreshLoDValues();
}

// Without a tree the box stays invalidated, so a caller has to expect a box with no extent.
// Otherwise it spans the two corners the kit reports.
void eCWraper_SpeedTreeRT::GetBoundary(bCBox & a_Box) const
{
    a_Box.Invalidate();
    if (!m_pTree)
        return;
    float afBox[6] = {};
    m_pTree->GetBoundingBox(afBox);
    a_Box.Merge(bCVector(afBox[0], afBox[1], afBox[2]));
    a_Box.Merge(bCVector(afBox[3], afBox[4], afBox[5]));
}

void eCWraper_SpeedTreeRT::UpdateLoD(bCVector const & a_vecPosition)
{
    if (!m_pTree)
        return;
    // The position has to reach the kit before ComputeLodLevel, which derives the level for this
    // tree's place.
    m_pTree->SetTreePosition(a_vecPosition.GetX(), a_vecPosition.GetY(), a_vecPosition.GetZ());
    float fNear = 0.0f, fFar = 0.0f;
    m_pTree->GetLodLimits(fNear, fFar);
    // With limits 1000 and 5000 and a factor of 2, the level is computed for 2000 and 10000.
    m_pTree->SetLodLimits(fNear * m_fLoDFactor, fFar * m_fLoDFactor);
    m_pTree->ComputeLodLevel();
    m_fLoD = m_pTree->GetLodLevel();
    RefreshLoDValues();
    // The unscaled limits go back in because the next call multiplies them again: left scaled, a
    // factor of 2 would have grown to 4 by the second call.
    m_pTree->SetLodLimits(fNear, fFar);
}

// The level is stored even without a tree, but it is not handed to a tree that arrives later. The
// next UpdateLoD with a tree overwrites it.
void eCWraper_SpeedTreeRT::SetLoD(TSF32 a_fLevel)
{
    m_fLoD = a_fLevel;
    if (m_pTree)
        m_pTree->SetLodLevel(a_fLevel);
    RefreshLoDValues();
}

// Takes distances without the factor, which UpdateLoD and GetBillboardFadeValues apply themselves.
// Without a tree the values are lost, not kept for later.
void eCWraper_SpeedTreeRT::SetLoDLimits(TSF32 a_fNear, TSF32 a_fFar)
{
    if (m_pTree)
        m_pTree->SetLodLimits(a_fNear, a_fFar);
}

void eCWraper_SpeedTreeRT::GetLoDLimits(TSF32 & a_fNear, TSF32 & a_fFar) const
{
    a_fNear = a_fFar = 0.0f;
    if (m_pTree)
        m_pTree->GetLodLimits(a_fNear, a_fFar);
}

// Asks about any level without changing the tree's own level or the cached values.
void eCWraper_SpeedTreeRT::GetLodValues(TreeKit::SLodValues & a_Values, TSF32 a_fLevel) const
{
    a_Values = TreeKit::SLodValues();
    if (m_pTree)
        m_pTree->GetLodValues(a_Values, a_fLevel);
}

// Only the kit's level changes here; m_fLoD and the cached values still describe the earlier one.
// SetLoD or UpdateLoD brings the two back in line.
void eCWraper_SpeedTreeRT::GetBillboardGeometry(TreeKit::SGeometry & a_Geometry)
{
    a_Geometry = TreeKit::SGeometry();
    if (!m_pTree)
        return;
    m_pTree->SetLodLevel(0.01f);
    m_pTree->GetGeometry(a_Geometry, TreeKit::EGeometry_Billboard);
}

// The fade starts where the share m of the distance range is left and ends where a third of m is
// left. With limits 1000 and 5000, factor 1 and m = 0.3, r is 4000, so the start is 1000 + 4000 *
// 0.7 = 3800 and the end 1000 + 4000 * 0.9 = 4600.
void eCWraper_SpeedTreeRT::GetBillboardFadeValues(TSF32 & a_fStart, TSF32 & a_fEnd) const
{
    a_fStart = a_fEnd = 0.0f;
    if (!m_pTree)
        return;
    float fNear = 0.0f, fFar = 0.0f;
    m_pTree->GetLodLimits(fNear, fFar);
    // The kit holds unscaled limits between calls to UpdateLoD, so the factor has to be applied
    // here to match the distances used for the level.
    float const fN     = fNear * m_fLoDFactor;
    float const fR     = fFar * m_fLoDFactor - fN;
    float const fM     = m_pTree->GetBillboardTransitionLevel();
    float const fThird = fM / 3.0f;
    a_fStart           = fN + fR * (1.0f - fM);
    a_fEnd             = fN + fR * (1.0f - fThird);
}

TreeKit::MapBank const & eCWraper_SpeedTreeRT::GetMapBank() const
{
    // Static so that the returned reference stays valid without a tree. With a tree the bank
    // belongs to that tree, and the reference must not outlive it.
    static TreeKit::MapBank const s_EmptyTreeMaps;
    return m_pTree ? m_pTree->GetMapBank() : s_EmptyTreeMaps;
}

// An index below this count can still give null from CreateCollisionShape, when its dimensions or
// its type are refused.
TSI32 eCWraper_SpeedTreeRT::GetCollisionShapeCount() const
{
    return m_pTree ? static_cast<TSI32>(m_pTree->GetCollisionObjectCount()) : 0;
}

// Has to run after each change of the tree or its level, since the hit tests pick their geometry
// by these values. Resetting first gives defaults when there is no tree.
void eCWraper_SpeedTreeRT::RefreshLoDValues()
{
    m_CurrentLoDValues = TreeKit::SLodValues();
    if (m_pTree)
        m_pTree->GetLodValues(m_CurrentLoDValues, -1.0f);
}

// Negative indices are refused before the cast to unsigned, which would turn them into huge ones.
// Only the capsule keeps its collision response and gets a material; the sphere and the box are
// obstacles for the camera alone.
eCCollisionShape * eCWraper_SpeedTreeRT::CreateCollisionShape(TSI32 a_iIndex) const
{
    TreeKit::CollisionObject const * pObject =
        m_pTree && a_iIndex >= 0 ? m_pTree->GetCollisionObject(static_cast<std::uint32_t>(a_iIndex)) : nullptr;
    if (!pObject)
        return nullptr;
    bCVector const p(pObject->m_afPosition[0], pObject->m_afPosition[1], pObject->m_afPosition[2]);
    bCVector const d(pObject->m_afDimensions[0], pObject->m_afDimensions[1], pObject->m_afDimensions[2]);
    TSF32 const    fRadius  = std::max(d.GetX(), d.GetZ());
    auto           NewShape = []() { return static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject()); };
    switch (pObject->m_u32Type)
    {
    case 0:
    {
        // Written as a negated comparison so that a radius that is not a number is refused as
        // well.
        if (!(fRadius > 0.0f))
            return nullptr;
        eCCollisionShape * pShape = NewShape();
        pShape->SetShape(bCSphere(p, fRadius));
        pShape->SetGroup(eEShapeGroup_Camera_Obstacle);
        pShape->SetDisableResponse(true);
        return pShape;
    }
    case 1:
    {
        if (!(d.GetX() > 0.0f && d.GetY() > 0.0f))
            return nullptr;
        // The two round ends are taken off the length: d = (20, 300, 20) gives radius 20, height
        // 260 and a centre 130 above p. For d = (20, 30, 20) the difference is -10, and the lower
        // bound keeps the height positive.
        TSF32 const fHeight = std::max(d.GetY() - 2.0f * fRadius, 0.0001f);
        bCCapsule   Capsule;
        Capsule.SetRadius(fRadius);
        Capsule.SetHeight(fHeight);
        Capsule.SetCenter(p + bCVector(0.0f, fHeight / 2.0f, 0.0f));
        bCMatrix3 matIdentity;
        matIdentity.SetIdentity();
        Capsule.SetOrientation(matIdentity);
        eCCollisionShape * pShape = NewShape();
        pShape->SetShape(Capsule);
        pShape->SetMaterial(eEShapeMaterial_Wood);
        pShape->SetGroup(eEShapeGroup_Tree_Trunk);
        return pShape;
    }
    case 2:
    {
        if (!(d.GetX() > 0.0f && d.GetY() > 0.0f && d.GetZ() > 0.0f))
            return nullptr;
        // Half sizes, used below with y and z exchanged: d = (2, 4, 6) gives a box measuring 2
        // along x, 6 along y and 4 along z.
        bCVector const e     = d * 0.5f;
        bCVector const vecAt = p * 2.0f;
        bCBox const    Box(bCVector(-e.GetX(), -e.GetZ(), -e.GetY()) + vecAt,
                           bCVector(e.GetX(), e.GetZ(), e.GetY()) + vecAt);
        bCMatrix3      matIdentity;
        matIdentity.SetIdentity();
        eCCollisionShape * pShape = NewShape();
        pShape->SetShape(bCOrientedBox(Box, matIdentity));
        pShape->SetGroup(eEShapeGroup_Camera_Obstacle);
        pShape->SetDisableResponse(true);
        return pShape;
    }
    default:
        return nullptr;
    }
}

// The target of a_ppCollision is written only at the first accepted hit, so it keeps its value on
// a miss. Without a place for the description nothing is tested.
bool eCWraper_SpeedTreeRT::IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const
{
    if (!m_pTree || !a_ppCollision)
        return false;
    TreeKit::SGeometry Geometry;
    m_pTree->GetGeometry(Geometry, TreeKit::EGeometry_Branches | TreeKit::EGeometry_Fronds);
    eCSpeedTreeCollisionDesc * pDesc   = nullptr;
    bool const                 bEditor = eCRuntimeState::sIsEditorRunning() != TSFalse;
    struct SPart
    {
        TreeKit::BranchGeometry const * m_pGeometry;
        // A negative level leaves the part out, which is how fronds are skipped while the editor
        // is not running.
        int                             m_nLevel;
    } const arrParts[2] = {{&Geometry.m_Branches, m_CurrentLoDValues.m_nBranchLevel},
                           {&Geometry.m_Fronds, bEditor ? m_CurrentLoDValues.m_nFrondLevel : -1}};
    for (SPart const & Part : arrParts)
    {
        TreeKit::BranchGeometry const & Geo = *Part.m_pGeometry;
        if (Part.m_nLevel < 0 || static_cast<std::size_t>(Part.m_nLevel) >= Geo.m_arrLevels.size() ||
            Geo.m_arrLevels[static_cast<std::size_t>(Part.m_nLevel)].empty())
            continue;
        std::vector<std::uint32_t> const & arrStrip  = Geo.m_arrLevels[static_cast<std::size_t>(Part.m_nLevel)].front();
        std::size_t const                  nVertices = Geo.m_arrPositions.size() / 3;
        // Each index from the third on closes a triangle with the two before it, so 5 indices give
        // 3 triangles. Adding 2 to k, rather than subtracting from the unsigned size, keeps strips
        // shorter than three from wrapping around.
        for (std::size_t k = 0; k + 2 < arrStrip.size(); ++k)
        {
            std::uint32_t const a = arrStrip[k], b = arrStrip[k + 1], c = arrStrip[k + 2];
            if (a == b || b == c || a == c || a >= nVertices || b >= nVertices || c >= nVertices)
                continue;
            auto Corner = [&Geo](std::uint32_t a_u32)
            {
                return bCVector(Geo.m_arrPositions[a_u32 * 3], Geo.m_arrPositions[a_u32 * 3 + 1],
                                Geo.m_arrPositions[a_u32 * 3 + 2]);
            };
            bCVector const arrCorners[3] = {Corner(a), Corner(b), Corner(c)};
            TSF32          fT            = 0.0f;
            // The winding alternates along a strip, so a one-sided test would miss every other
            // triangle.
            if (!a_Desc.m_LocalRay.Intersects(arrCorners, bCTriangle::bESides_Both, fT))
                continue;
            // Hits at 50, 80 and 30 leave one record: 50 is stored, 80 is passed over, 30 replaces
            // it. The lowered distance stays in the query, so later tests with the same query must
            // come at least as close.
            if (a_Desc.m_HitMode == 2)
            {
                if (fT > a_Desc.m_fMaxDistance)
                    continue;
                a_Desc.m_fMaxDistance = fT;
            }
            if (!pDesc)
            {
                pDesc = new eCSpeedTreeCollisionDesc;
                pDesc->Create();
                *a_ppCollision = pDesc;
            }
            eCSpeedTreeCollisionDesc::eSHit const Hit{bCTriangle(arrCorners), fT};
            if (a_Desc.m_HitMode == 2 && !pDesc->GetHits().empty())
                pDesc->AccessHits()[0] = Hit;
            else
                pDesc->AccessHits().push_back(Hit);
            // Branches are tested first, so a branch hit in this mode means the fronds are not
            // looked at.
            if (a_Desc.m_HitMode == 1)
                return true;
        }
    }
    return pDesc != nullptr;
}

// Unlike the ray test, this one includes fronds whether or not the editor runs. The triangle list
// is not cleared, so a caller can gather hits over several calls.
bool eCWraper_SpeedTreeRT::IntersectsVolume(bCVolume & a_Volume, bTValArray<bCTriangle> * a_pTriangles,
                                            bool a_bFirst) const
{
    if (!m_pTree)
        return false;
    TreeKit::SGeometry Geometry;
    m_pTree->GetGeometry(Geometry, TreeKit::EGeometry_Branches | TreeKit::EGeometry_Fronds);
    struct SPart
    {
        TreeKit::BranchGeometry const * m_pGeometry;
        int                             m_nLevel;
    } const arrParts[2] = {{&Geometry.m_Branches, m_CurrentLoDValues.m_nBranchLevel},
                           {&Geometry.m_Fronds, m_CurrentLoDValues.m_nFrondLevel}};
    bool bHit           = false;
    for (SPart const & Part : arrParts)
    {
        TreeKit::BranchGeometry const & Geo = *Part.m_pGeometry;
        if (Part.m_nLevel < 0 || static_cast<std::size_t>(Part.m_nLevel) >= Geo.m_arrLevels.size() ||
            Geo.m_arrLevels[static_cast<std::size_t>(Part.m_nLevel)].empty())
            continue;
        std::vector<std::uint32_t> const & arrStrip  = Geo.m_arrLevels[static_cast<std::size_t>(Part.m_nLevel)].front();
        std::size_t const                  nVertices = Geo.m_arrPositions.size() / 3;
        auto                               Corner    = [&Geo](std::uint32_t a_u32)
        {
            return bCVector(Geo.m_arrPositions[a_u32 * 3], Geo.m_arrPositions[a_u32 * 3 + 1],
                            Geo.m_arrPositions[a_u32 * 3 + 2]);
        };
        for (std::size_t k = 0; k + 2 < arrStrip.size(); ++k)
        {
            std::uint32_t const a = arrStrip[k], b = arrStrip[k + 1], c = arrStrip[k + 2];
            // Must stay ahead of Corner, which reads the positions without checking the index.
            if (a >= nVertices || b >= nVertices || c >= nVertices)
                continue;
            bCVector const   arrCorners[3] = {Corner(a), Corner(b), Corner(c)};
            bCTriangle const Triangle(arrCorners);
            if (!a_Volume.Intersects(Triangle))
                continue;
            bHit = true;
            if (a_pTriangles)
                a_pTriangles->Add(Triangle);
            if (a_bFirst)
                return true;
        }
    }
    return bHit;
}

// Moving one volume into the tree's space saves transforming every triangle. The matrix has to be
// invertible, and triangles collected this way are in the tree's local space.
bool eCWraper_SpeedTreeRT::IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix,
                                            bTValArray<bCTriangle> * a_pTriangles, bool a_bFirst) const
{
    if (!m_pTree)
        return false;
    // The copy keeps the caller's volume unchanged and is deleted on return. A volume that yields
    // no copy counts as no hit.
    std::unique_ptr<bCVolume> pLocal(a_Volume.Clone());
    if (!pLocal)
        return false;
    pLocal->Transform(a_Matrix.GetInverted());
    return IntersectsVolume(*pLocal, a_pTriangles, a_bFirst);
}

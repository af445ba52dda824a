#ifndef TS_WRAPER_SPEEDTREERT_H_INCLUDED
#define TS_WRAPER_SPEEDTREERT_H_INCLUDED

// eCWraper_SpeedTreeRT: the engine's handle on one tree of the tree kit.
// A tree resource owns one master wrapper that read the model; each tree
// component owns a second one holding a kit instance of that master with
// the entity's own level of detail.
//
// ReadFromMemory: a new kit tree, texture flip on, LoadTree, 3 wind
// matrices, lighting and wind methods 0, one rocking group, Compute at a
// uniform scale of 100 (seed 1), the tree's wind flag and the process-wide
// drop-to-billboard on; the leaf rock and rustle scaler from leaf level 0.
// It answers the kit's result and holds no tree when the kit refuses the
// file (reporting success for an unreadable file would let a bad tree
// resource load).
//
// UpdateLoD(position) scales the kit's near and far distances by the
// factor while the level is computed from the kit's camera and restores
// them afterwards. SetLoD stores the value as given (the kit clamps its
// own copy). Billboard fade distances, in single precision, with n and f
// the distances times the factor, r = f - n and m the kit's billboard
// transition level: start = n + r (1 - m), end = n + r (1 - m / 3).
//
// Main thread only.

#include <memory>

#include "bedrock/kernel/ts_types.h"
#include "bedrock/math/ts_vector2.h"
#include "engine_export.h"
#include "platform/speedtree/ts_speedtree.h"

class bCBox;
class bCMatrix;
class bCTriangle;
class bCVolume;
class eCCollisionDesc;
class eCCollisionShape;
struct eSRayIntersectionDesc;
class bCVector;
template <typename T> class bTValArray;

class ENGINE_EXPORT eCWraper_SpeedTreeRT
{
public:
    eCWraper_SpeedTreeRT();
    eCWraper_SpeedTreeRT(eCWraper_SpeedTreeRT const &)             = delete;
    eCWraper_SpeedTreeRT & operator=(eCWraper_SpeedTreeRT const &) = delete;
    ~eCWraper_SpeedTreeRT();

    void Destroy();
    // Forgets the tree without destroying it (its owner is elsewhere).
    void Invalidate();
    bool IsValid() const { return m_pTree != nullptr; }
    void Create();
    bool ReadFromMemory(void const * a_pData, TSU32 a_u32Size);
    void CopyFrom(eCWraper_SpeedTreeRT & a_Other);
    void GetBoundary(bCBox & a_Box) const;

    void                        UpdateLoD(bCVector const & a_vecPosition);
    void                        SetLoD(TSF32 a_fLevel);
    void                        SetLoDLimits(TSF32 a_fNear, TSF32 a_fFar);
    void                        GetLoDLimits(TSF32 & a_fNear, TSF32 & a_fFar) const;
    TSF32                       GetLodLevel() const { return m_fLoD; }
    TSF32                       GetLoDFactor() const { return m_fLoDFactor; }
    void                        SetLoDFactor(TSF32 a_fFactor) { m_fLoDFactor = a_fFactor; }
    TreeKit::SLodValues const & GetCurrentLoDValues() const { return m_CurrentLoDValues; }
    void                        GetLodValues(TreeKit::SLodValues & a_Values, TSF32 a_fLevel) const;

    // The kit tree's level becomes 0.01 (left there), then the billboard.
    void GetBillboardGeometry(TreeKit::SGeometry & a_Geometry);
    void GetBillboardFadeValues(TSF32 & a_fStart, TSF32 & a_fEnd) const;
    // The map bank (empty without a tree).
    TreeKit::MapBank const & GetMapBank() const;
    bCVector2 const &        GetLeafRockAndRustleScaler() const { return m_vecLeafRockAndRustleScaler; }

    // The kit's collision objects as engine shapes: sphere r = max(d.x, d.z)
    // > 0 at p (group 17, response off); capsule when d.x and d.y > 0,
    // radius max(d.x, d.z), height max(d.y - 2r, 0.0001), centre p + (0,
    // h / 2, 0) (material 1, group 9); box when d is positive, half size
    // d / 2 with y and z swapped, moved by 2p (group 17, response off). A
    // new shape (reference count 1, the caller's) or null.
    TSI32              GetCollisionShapeCount() const;
    eCCollisionShape * CreateCollisionShape(TSI32 a_iIndex) const;
    // The ray (local space) against the first strip of the current branch
    // level, and of the frond level while the editor runs, from both sides;
    // triangles with two equal indices, or an index beyond the positions,
    // are skipped. Mode 2 keeps the nearest hit (one record, the query's
    // best distance lowered), mode 1 stops at the first. The description
    // (type 2, owned by the caller) is made at the first hit; false
    // without a tree or a hit.
    bool IntersectsRay(eSRayIntersectionDesc & a_Desc, eCCollisionDesc ** a_ppCollision) const;
    // The volume (local space) against every triangle of the first strip of
    // the current branch level and of the current frond level, equal
    // indices not passed over (an index beyond the positions is); a hit
    // triangle is appended to a_pTriangles when given, and a_bFirst ends
    // the test at the first. False without a tree or a hit.
    bool IntersectsVolume(bCVolume & a_Volume, bTValArray<bCTriangle> * a_pTriangles, bool a_bFirst) const;
    // The same with a volume in world space: a copy of it is brought into
    // the tree's space by the inverse of the local-to-world matrix.
    bool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, bTValArray<bCTriangle> * a_pTriangles,
                          bool a_bFirst) const;

    // The kit's tree, null without one.
    TreeKit::SpeedTreeRT const * GetSpeedTree() const { return m_pTree.get(); }
    TreeKit::SpeedTreeRT *       AccessSpeedTree() { return m_pTree.get(); }

private:
    void RefreshLoDValues();

    std::unique_ptr<TreeKit::SpeedTreeRT> m_pTree;
    TreeKit::SLodValues                   m_CurrentLoDValues;
    TSF32                                 m_fLoD       = 1.0f;
    TSF32                                 m_fLoDFactor = 1.0f;
    bCVector2                             m_vecLeafRockAndRustleScaler;
};

#endif

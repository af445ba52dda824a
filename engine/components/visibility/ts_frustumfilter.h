#ifndef TS_FRUSTUMFILTER_H_INCLUDED
#define TS_FRUSTUMFILTER_H_INCLUDED

// eCFrustumFilter: the culling state of one frustum database, computed from
// the application's current camera once per extraction pass: the six view
// planes (near, far, left, right, bottom, top), a sphere around the view
// volume and that sphere's box, the main beam tree (the view volume, cut
// down by occluders and portals during the pass), the camera's depth
// column and the depth scale of the 24-bit depth sort values.
//
// CullCamera(box, sphere, range) is the test every entity goes through: the
// sphere must meet the view volume's sphere, lie within the view range
// (when one is given) and the box must not be behind the beam tree. The
// answer is 0 outside, 1 inside, 2 partly inside; a box inside the beam
// tree but straddling the view range answers 2.
//
// A camera whose far clip depth is not positive has no view volume to cull
// by: nothing is culled (the beam tree and the six planes hold all of
// space, the distance test alone still applies) and the depth scale is 0
// (every depth sort value 0) instead of a division by zero. Culls are
// counted into the statistics set with SetCullStatistics (none: not
// counted).
//
// Main thread only.

#include "bedrock/kernel/ts_objectbase.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector2.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/visibility/ts_beamtree.h"
#include "engine/components/visibility/ts_occluderview.h"

class bCMatrix;
class eCCameraBase;
class eCFrustumDatabase;

// The cull counters of the render statistics.
struct eSCullStatistics
{
    TSU32 m_u32Tested              = 0; // every CullCamera
    TSU32 m_u32CameraSphereCulled  = 0; // missed the view volume's sphere (or its box)
    TSU32 m_u32DistanceCulled      = 0; // beyond the view range
    TSU32 m_u32FrustumSphereCulled = 0; // a sphere outside the beam tree
    TSU32 m_u32FrustumBoxCulled    = 0; // a box outside the beam tree
};

class ENGINE_EXPORT eCFrustumFilter : public bCObjectRefBase
{
public:
    enum eECullStatus : TSI32
    {
        eECullStatus_Outside = 0,
        eECullStatus_Inside  = 1,
        eECullStatus_Partial = 2
    };

    // Added to the camera's far clip depth for the far cull distance.
    static constexpr TSF32 ms_fFarCullMargin = 1500.0f;
    // The largest depth sort value (24 bits).
    static constexpr TSU32 ms_u32MaxDepthSortValue = 0xFFFFFF;
    // The distance of the plane that holds all of space (a camera that
    // cannot cull).
    static constexpr TSF32 ms_fAllSpaceDistance = 1.0e30f;

public:
    eCFrustumFilter();
    eCFrustumFilter(eCFrustumFilter const &)             = delete;
    eCFrustumFilter & operator=(eCFrustumFilter const &) = delete;
    ~eCFrustumFilter() override;

public:
    // Clear the camera data.
    bEResult Create() override;
    void     Destroy() override;

    // Everything from the application's current camera, the beam tree
    // without its near plane when the database culls by portals. Without a
    // current camera nothing changes.
    void UpdateFrameDependencies(eCFrustumDatabase & a_Database);
    // The same from the given camera.
    void UpdateFrameDependencies(eCCameraBase & a_Camera, TSBool a_bPortalCulling);
    // The camera part: the application's current camera (nothing without
    // one), respectively the given one.
    void UpdateCameraObject();
    void UpdateCameraObject(eCCameraBase & a_Camera);
    // The six planes of the view-projection matrix, normalised, and the
    // near plane's nearest-corner indices.
    void FillViewFrustum(bCMatrix const & a_matViewProjection);

    // The per-entity test (a range of 0 or less: no distance test).
    eECullStatus CullCamera(bCBox const & a_Box, bCSphere const & a_Sphere, TSF32 a_fViewRange) const;
    // The box against the sphere's box, then the beam tree.
    eECullStatus CullCamera(bCBox const & a_Box) const;
    // The answer CullCamera(box) gives every box inside a_Box (each Min no
    // more than its Max on every axis), when one answer holds for them all:
    // a_Box lies wholly inside or wholly outside the view volume sphere's
    // box and wholly on one side of every plane the beam tree's walk
    // reaches (eCBeamTree::CullOneSided). a_bSphereCulled tells an outside
    // answer of the sphere's box from one of the beam tree. False when a
    // box inside could answer otherwise. Counts nothing.
    TSBool CullCameraEnclosing(bCBox const & a_Box, eECullStatus & a_enuStatus, TSBool & a_bSphereCulled) const;
    // Counts a_u32Boxes box tests answered by their enclosing box as
    // CullCamera(box) would have counted each.
    static void CountEnclosed(eECullStatus a_enuStatus, TSBool a_bSphereCulled, TSU32 a_u32Boxes);
    // The sphere against the view volume's sphere, then the beam tree.
    eECullStatus CullCamera(bCSphere const & a_Sphere) const;
    // The point must lie in the view volume's sphere and the beam tree.
    TSBool                    CullFrustum(bCVector const & a_vecPoint) const;
    eCBeamTree::eECull        CullFrustum(bCSphere const & a_Sphere) const;
    eCBeamTree::eECull        CullFrustum(bCBox const & a_Box) const;
    TSBool                    CullCameraSphere(bCSphere const & a_Sphere) const;
    TSBool                    CullCameraSphere(bCBox const & a_Box) const;
    eECullStatus              CullCameraDistance(bCSphere const & a_Sphere, TSF32 a_fRange) const;
    TSU32                     CalcDepthSortValue(bCVector const & a_vecPosition, TSF32 a_fBias) const;
    TSF32                     CalculateAreaFactor(bCSphere const & a_Sphere) const;
    TSF32                     GetNearPlaneDistance(bCBox const & a_Box) const;
    TSF32                     GetOCPriority(bCBox const & a_Box) const;
    eIOccluderView const &    GetOccluderView() const { return m_OccluderView; }
    static void               SetCullStatistics(eSCullStatistics * a_pStatistics);
    static eSCullStatistics * GetCullStatistics();

    eCCameraBase *    GetCamera() const { return m_pCamera; }
    bCVector          GetCameraPosition() const;
    TSF32             GetFarCullDistance() const { return m_fFarCullDistance; }
    TSF32             GetNearClipDepth() const { return m_fNearClipDepth; }
    bCVector2 const & GetClipProjection() const { return m_vecClipProjection; }
    bCMatrix const *  GetViewMatrix() const { return m_pViewMatrix; }
    bCMatrix const *  GetProjectionMatrix() const { return m_pProjectionMatrix; }
    bCVector const &  GetViewDirection() const { return m_vecViewDirection; }
    bCSphere const &  GetFrustumSphere() const { return m_FrustumSphere; }
    bCBox const &     GetFrustumSphereBox() const { return m_FrustumSphereBox; }
    bCVector4 const & GetCameraZProj() const { return m_vecCameraZProj; }
    TSF32             GetDepthScale() const { return m_fDepthScale; }
    // Whether the camera's far clip depth left nothing to cull by.
    TSBool             IsCullingDisabled() const { return m_bNoCulling; }
    bCFrustum &        GetFrustum() { return m_Frustum; }
    bCFrustum const &  GetFrustum() const { return m_Frustum; }
    eCBeamTree &       GetBeamTree() { return m_BeamTree; }
    eCBeamTree const & GetBeamTree() const { return m_BeamTree; }

private:
    class eCOccluderView : public eIOccluderView
    {
    public:
        explicit eCOccluderView(eCFrustumFilter const & a_Filter) : m_Filter(a_Filter) {}
        TSF32     CalculateAreaFactor(bCSphere const & a_Sphere) const override;
        TSI32     CullCamera(bCSphere const & a_Sphere) const override;
        bCVector  GetCameraPosition() const override;
        bCVector4 GetCameraZProjection() const override;

    private:
        eCFrustumFilter const & m_Filter;
    };

    void Invalidate();

    eCCameraBase *   m_pCamera;
    TSF32            m_fFarCullDistance;
    TSF32            m_fNearClipDepth;
    bCVector2        m_vecClipProjection;
    bCMatrix const * m_pViewMatrix;
    bCMatrix const * m_pProjectionMatrix;
    bCVector         m_vecViewDirection;
    bCSphere         m_FrustumSphere;
    bCBox            m_FrustumSphereBox;
    bCVector4        m_vecCameraZProj;
    TSF32            m_fDepthScale;
    bCFrustum        m_Frustum;
    TSU8             m_arrNearCorner[3];
    TSBool           m_bNoCulling;
    eCBeamTree       m_BeamTree;
    eCOccluderView   m_OccluderView;
};

#endif

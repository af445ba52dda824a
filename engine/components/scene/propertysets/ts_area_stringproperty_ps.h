#ifndef TS_AREA_STRINGPROPERTY_PS_H_INCLUDED
#define TS_AREA_STRINGPROPERTY_PS_H_INCLUDED

// eCArea_StringProperty_PS (type 97): makes its entity an area, a box in the
// entity's local space (the entity's world transform places, turns and
// scales it) with a list of free-form names, compared exactly. The
// component registers with the area admin when a set is added to its
// non-template entity, and leaves the admin's list when it is itself removed
// or destroyed, so the admin never holds a component that is gone.
//
// A component whose entity has no geometry, or whose entity's world matrix
// is singular, contains no point and is at no finite distance from any.
//
// Its own stream data (behind the property block): u16 1, read and ignored.
//
// Picking: while the editor runs, a screen pick finds the box's edges (the
// class-wide cube line list under the debug-drawing matrix); otherwise the
// query's local ray is tested against the box itself. In the editor the
// box's gizmo (kind 2) edits the box; its handlers do nothing while the
// component gizmos are switched off or no such gizmo is installed.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_mathtypenames.h"

class eCPrimitiveWeatherZoneBox;

class ENGINE_EXPORT eCArea_StringProperty_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCArea_StringProperty_PS, eCEntityPropertySet, eEPropertySetType_Area_StringProperty)

public:
    // The colour of the debug box: opaque red, alpha first.
    static constexpr TSU32 ms_u32DebugColour = 0xffff0000;
    // The half size of the box a zero-volume box becomes after reading.
    static constexpr TSF32 ms_fDefaultHalfSize = 700.0f;
    // The colour the box gizmo draws the box's shape in: translucent cyan.
    static constexpr TSU32 ms_u32GizmoShapeColour = 0x3f00ffff;
    // The gizmo grows by this much per unit of distance from the camera.
    static constexpr TSF32 ms_fGizmoScalingPerDistance = 0.002f;
    // The edges of the cube from (-1, -1, -1) to (1, 1, 1) in the debug
    // colour, shared by all areas for debug drawing and editor picking.
    static eCPrimitiveWeatherZoneBox & ms_BoxPrimitive;

public:
    eCArea_StringProperty_PS();
    eCArea_StringProperty_PS(eCArea_StringProperty_PS const & a_Source);
    // The base's assignment, then the box and the names.
    eCArea_StringProperty_PS & operator=(eCArea_StringProperty_PS const & a_Source);
    // Leaves the admin's list.
    ~eCArea_StringProperty_PS() override;

public:
    TSU16    GetVersion() const override; // 1
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    // Leaves the admin's list, then the base's Destroy.
    void     Destroy() override;
    bEResult PostInitializeProperties() override;
    TSBool   IsReferencedByTemplate() const override; // false
    TSBool   IsEntityListener() const override;       // true
    // The box with the debug colour, while the admin's debug drawing is on.
    void OnRenderDebug() override;
    // The local boundary: the box.
    void GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    // A box of exactly zero volume becomes the default box.
    void OnPostRead() override;
    // The description made on a hit goes to the output (null on a miss);
    // the matrix argument is not used.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCCollisionDesc ** a_ppCollision) const override;
    // Draws as RenderAlphaGizmo.
    void RenderGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    // The box gizmo's handles and the box's shape.
    void RenderAlphaGizmo(eCCameraBase * a_pCamera, TSI32 a_iPass) override;
    // A hit fills the pick record (kind 2, this entity, type 97); the
    // camera of the ray stands in for the view.
    TSBool PickGizmo(eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo, TSI32 a_iPass) override;
    // The gizmo drags the box (its centre in the entity's parent frame, its
    // size as the gizmo's scaling); true whenever the gizmo exists.
    TSBool OnMoveGizmo(eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera, bCPoint const & a_Mouse,
                       TSF32 a_fDelta, TSI32 a_iPass) override;
    // Registers on a set added to a non-template entity; deregisters when
    // the removed set is this one. Always handled.
    TSBool OnListenEntityEvent(eSEntityListenerEvent const & a_Event) override;

public:
    bCRange3 const &             GetAreaBox() const { return m_AreaBox; }
    bCRange3 &                   AccessAreaBox() { return m_AreaBox; }
    void                         SetAreaBox(bCRange3 const & a_Box);
    bTObjArray<bCString> const & GetPropertyNameList() const { return m_arrPropertyNames; }
    bTObjArray<bCString> &       AccessPropertyNameList() { return m_arrPropertyNames; }
    void                         SetPropertyNameList(bTObjArray<bCString> const & a_arrNames);

    // Whether the world point lies in the box (in the entity's local space).
    TSBool Contains(bCVector const & a_vecPoint) const;
    // The distance of the world point from the box, in the entity's local
    // units; 0 inside. The largest float when there is no geometry or the
    // matrix is singular.
    TSF32 GetDistanceTo(bCVector const & a_vecPoint) const;
    // The twelve edges of the box in world space, as pairs of points; empty
    // without geometry.
    void GetWorldBoxLines(bTValArray<bCVector> & a_arrPoints) const;
    // The matrix that turns the cube from (-1, -1, -1) to (1, 1, 1) into the
    // box in world space; false without geometry.
    TSBool GetDebugMatrix(bCMatrix & a_matOut) const;
    // 1 without a camera; otherwise 0.002 times the distance of the
    // entity's position from the camera.
    TSF32 GetGizmoScaling(eCCameraBase * a_pCamera) const;
    // The frame the gizmo works in (by the gizmo transform space: the
    // entity's own, its parent's axes at its position, or world axes at its
    // position), orthonormalised, with the handles scaled by the gizmo
    // scaling and moved to the box's centre. A space outside 0 to 2 leaves
    // the frame as it comes in.
    void GetGizmoTrafoSpaceWorldMatrix(eCCameraBase * a_pCamera, bCMatrix & a_matOut) const;

private:
    bCRange3             m_AreaBox;
    bTObjArray<bCString> m_arrPropertyNames;

    // The world point in the entity's local space; false without geometry
    // or for a singular matrix.
    TSBool ToLocal(bCVector const & a_vecPoint, bCVector & a_vecLocal) const;
    void   LeaveAdmin();
};

#endif

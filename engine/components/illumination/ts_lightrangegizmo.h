#ifndef TS_LIGHTRANGEGIZMO_H_INCLUDED
#define TS_LIGHTRANGEGIZMO_H_INCLUDED

// eCLightRangeGizmo: the editor's sphere gizmo over a light at a point of
// its entity ("Offset", entity space) with a spherical "Range", as the point
// light and the two static lights show it. The gizmo is drawn, picked and
// dragged in the editor's transform space, placed at the offset and scaled
// by the camera's distance; dragging it moves the offset and resizes the
// range. Every operation does nothing (false) while gizmos are disabled for
// the light's property-set type, or without the sphere gizmo.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCMatrix;
class bCPoint;
class bCVector;
class eCCameraBase;
class eCGeometryEntity;
struct eSGizmoPickInfo;
struct eSRayIntersectionDesc;
enum eEPropertySetType : TSI32;

class ENGINE_EXPORT eCLightRangeGizmo
{
public:
    static constexpr TSU32 ms_u32Colour = 0x3FFFFF00;
    static constexpr TSF32 ms_fScaling  = 0.002f;

    // 1 without a camera or entity, else the entity's distance from the
    // camera × 0.002.
    static TSF32 GetScaling(eCGeometryEntity const * a_pEntity, eCCameraBase const * a_pCamera);
    // The gizmo's frame in the editor's transform space (local: the
    // entity's world matrix; parent: the parent's, at the entity's place;
    // world: the identity there), orthonormal, then moved to the offset and
    // scaled by the gizmo scale. The identity without an entity.
    static void GetTrafoSpaceWorldMatrix(eCGeometryEntity const * a_pEntity, bCVector const & a_vecOffset,
                                         eCCameraBase const * a_pCamera, bCMatrix & a_matOut);

    static void Render(eEPropertySetType a_enuType, eCGeometryEntity const * a_pEntity, bCVector const & a_vecOffset,
                       TSF32 a_fRange, eCCameraBase const * a_pCamera);
    // A hit fills the pick information (sphere gizmo, the entity, the type)
    // and makes the sphere's handle the last one picked.
    static TSBool Pick(eEPropertySetType a_enuType, eCGeometryEntity * a_pEntity, bCVector const & a_vecOffset,
                       TSF32 a_fRange, eSRayIntersectionDesc & a_Desc, eSGizmoPickInfo * a_pInfo);
    // Drags the sphere picked last; true with the new offset and range in
    // the two outputs, which the light then sets. False (outputs
    // untouched) without an entity or when another handle was picked.
    static TSBool Move(eEPropertySetType a_enuType, eCGeometryEntity const * a_pEntity, bCVector const & a_vecOffset,
                       TSF32 a_fRange, eSGizmoPickInfo const * a_pInfo, eCCameraBase * a_pCamera,
                       bCPoint const & a_Mouse, TSF32 a_fDelta, bCVector & a_vecNewOffset, TSF32 & a_fNewRange);
};

#endif

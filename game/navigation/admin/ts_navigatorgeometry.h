#ifndef TS_NAVIGATORGEOMETRY_H_INCLUDED
#define TS_NAVIGATORGEOMETRY_H_INCLUDED

// The small geometry the navigator's goto steps share: directions in the
// ground plane, a facing that looks along one, a turn about the vertical
// axis, an entity's world pose and whether an entity is the player.

#include <cmath>

#include "bedrock/math/ts_axisangle.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_motion.h"
#include "bedrock/math/ts_quaternion.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/session/ts_session.h"

// The vector with its height removed.
inline bCVector g_NavFlat(bCVector const & a_vecValue)
{
    return bCVector(a_vecValue.GetX(), 0.0f, a_vecValue.GetZ());
}

// The horizontal distance of two points.
inline TSF32 g_NavFlatDistance(bCVector const & a_vecA, bCVector const & a_vecB)
{
    return g_NavFlat(a_vecB - a_vecA).GetMagnitude();
}

// The horizontal unit direction from one point to another; zero when they
// stand above each other.
inline bCVector g_NavFlatDirection(bCVector const & a_vecFrom, bCVector const & a_vecTo)
{
    bCVector    vecDirection = g_NavFlat(a_vecTo - a_vecFrom);
    TSF32 const fLength      = vecDirection.GetMagnitude();
    return fLength > 0.0f ? vecDirection * (1.0f / fLength) : bCVector(0.0f, 0.0f, 0.0f);
}

// The facing that looks along the direction in the ground plane (forward
// the direction, up vertical, side up × forward); the identity for a
// direction without horizontal length.
inline bCQuaternion g_NavFacing(bCVector const & a_vecDirection)
{
    bCVector const vecForward = g_NavFlatDirection(bCVector(0.0f, 0.0f, 0.0f), a_vecDirection);
    if (vecForward.HasZeroMagnitude())
        return bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    bCMatrix       matFacing;
    matFacing.SetIdentity();
    matFacing.SetXAxis(bCVector::CrossProduct(vecUp, vecForward));
    matFacing.SetYAxis(vecUp);
    matFacing.SetZAxis(vecForward);
    matFacing.Orthonormalize();
    return bCQuaternion(matFacing);
}

// The rotation turned by the angle (radians) about the vertical axis.
inline bCQuaternion g_NavTurn(bCQuaternion const & a_quatRotation, TSF32 a_fAngle)
{
    bCQuaternion const quatTurn(bCAxisAngle(bCVector(0.0f, 1.0f, 0.0f), a_fAngle));
    return quatTurn.GetProduct(a_quatRotation);
}

// The entity's world matrix; the identity for an entity without geometry.
inline bCMatrix g_NavWorldMatrix(eCEntity const * a_pEntity)
{
    eCGeometryEntity const * const pGeometry = dynamic_cast<eCGeometryEntity const *>(a_pEntity);
    if (pGeometry)
        return pGeometry->GetWorldMatrix();
    bCMatrix matWorld;
    matWorld.SetIdentity();
    return matWorld;
}

inline bCVector g_NavWorldPosition(eCEntity const * a_pEntity)
{
    return g_NavWorldMatrix(a_pEntity).GetTranslation();
}

inline bCQuaternion g_NavWorldRotation(eCEntity const * a_pEntity)
{
    eCGeometryEntity const * const pGeometry = dynamic_cast<eCGeometryEntity const *>(a_pEntity);
    return pGeometry ? pGeometry->GetWorldRotation() : bCQuaternion(0.0f, 0.0f, 0.0f, 1.0f);
}

inline TSBool g_NavIsPlayer(eCEntity const * a_pEntity)
{
    gCSession * const pSession = gCSession::GetInstance();
    return a_pEntity && pSession && static_cast<eCEntity const *>(pSession->GetPlayer()) == a_pEntity;
}

// The signed angle (radians) from one horizontal unit direction to another,
// positive when a × b points upward.
inline TSF32 g_NavSignedAngle(bCVector const & a_vecA, bCVector const & a_vecB)
{
    TSF32 fCosine      = a_vecA.GetDotProduct(a_vecB);
    fCosine            = fCosine > 1.0f ? 1.0f : (fCosine < -1.0f ? -1.0f : fCosine);
    TSF32 const fAngle = std::acos(fCosine);
    return bCVector::CrossProduct(a_vecA, a_vecB).GetY() < 0.0f ? -fAngle : fAngle;
}

// The zone a character is in: that of its current area's entity, else of
// its last one's; null when that entity has no zone component.
inline gCNavZone_PS * g_NavCharacterZone(gCNavigation_PS const * a_pNavigation)
{
    eCEntity * pArea = a_pNavigation->GetCurrentZoneEntityProxy().GetEntity();
    if (!pArea)
        pArea = a_pNavigation->GetLastZoneEntityProxy().GetEntity();
    return pArea ? static_cast<gCNavZone_PS *>(pArea->GetPropertySet(eEPropertySetType_NavZone)) : nullptr;
}

#endif

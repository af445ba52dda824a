#ifndef TS_ITERATOR_H_INCLUDED
#define TS_ITERATOR_H_INCLUDED

// eSRayIntersectionDesc: the ray query record handed to every ray test of
// property sets, gizmos and the editor's debug primitives.
//
// The scene iterator (eCIterator) fills it for each query it runs and hands
// it to the tests of the entities and property sets it walks.

#include "bedrock/math/ts_point.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_triangle.h"

class eCCameraBase;

struct eSRayIntersectionDesc
{
    // The world ray in the space of the object being tested.
    bCUnitedRay m_LocalRay;
    bCUnitedRay m_WorldRay;
    // 0 all hits, 1 first hit, 2 nearest hit.
    TSU32               m_HitMode      = 0;
    bCTriangle::bESides m_Sides        = static_cast<bCTriangle::bESides>(3);
    TSF32               m_fMaxDistance = g_fPosInfinity;
    // Set only by a screen pick.
    eCCameraBase * m_pCamera     = nullptr;
    bCPoint        m_ScreenPoint = bCPoint(0, 0);
};

#endif

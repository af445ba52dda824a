#ifndef TS_POINTREACH_H_INCLUDED
#define TS_POINTREACH_H_INCLUDED

// The range tests of a point light, inline: the light's own queries and the
// walk that gathers its objects, which asks them of every node of the scene
// it reaches (a call through the light's table per node cost more than the
// comparisons). A range reaches something when it is a positive finite
// number; a sphere is in reach when its centre lies nearer than the sum of
// the radii, a box when it overlaps the cube of the range on every axis.

#include <cmath>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"

namespace eNPointReach
{
    inline bool IsReaching(TSF32 a_fRange)
    {
        return a_fRange > 0.0f && std::isfinite(a_fRange);
    }

    inline bool IsSphereInReach(bCVector const & a_vecPosition, TSF32 a_fRange, bCSphere const & a_Sphere)
    {
        if (!IsReaching(a_fRange))
            return false;
        TSF32 const fReach = a_Sphere.GetRadius() + a_fRange;
        return (a_Sphere.GetPosition() - a_vecPosition).GetSquareMagnitude() < fReach * fReach;
    }

    inline bool IsBoxInReach(bCVector const & a_vecRangeMin, bCVector const & a_vecRangeMax, TSF32 a_fRange,
                             bCBox const & a_Box)
    {
        if (!IsReaching(a_fRange))
            return false;
        for (TSI32 i = 0; i < 3; ++i)
            if (a_Box.GetMin()[i] > a_vecRangeMax[i] || a_Box.GetMax()[i] < a_vecRangeMin[i])
                return false;
        return true;
    }
} // namespace eNPointReach

#endif

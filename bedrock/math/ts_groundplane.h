#ifndef TS_GROUNDPLANE_H_INCLUDED
#define TS_GROUNDPLANE_H_INCLUDED

// Ground-plane (X and Z) helpers shared by the vertical cylinder shapes.
// Internal to the library.

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"

namespace bNGroundPlane
{
    // (x, z) of a vector.
    inline bCVector2 Project(bCVector const & a_vecPoint)
    {
        return bCVector2(a_vecPoint.GetX(), a_vecPoint.GetZ());
    }

    // The squared ground distance; the Y difference enters as 0.
    inline TSF32 SquareDistance(bCVector const & a_vecA, bCVector const & a_vecB)
    {
        TSF32 const fX = a_vecA.GetX() - a_vecB.GetX();
        TSF32 const fZ = a_vecA.GetZ() - a_vecB.GetZ();
        return fX * fX + 0.0f + fZ * fZ;
    }

    // The bend of a walk starting at a_vecStart around the circle (centre,
    // radius): the ground point to head for so that the walk touches the
    // circle of 0.93 times the radius tangentially, and the tangent length
    // less the radius. The angle to the centre line is negated when
    // a_bNegate. A start inside the shrunk circle (or on the centre) clamps
    // the sine of the angle to 1 so that the outputs stay finite.
    void Bend(bCVector2 const & a_vecStart, bCVector2 const & a_vecCenter, TSF32 a_fRadius, TSBool a_bNegate,
              bCVector2 & a_vecPoint, TSF32 & a_fDistance);

    // Solves a + s·da = b + u·db by determinant. False when the directions
    // are parallel (or not finite), leaving s and u untouched.
    TSBool Cross(bCVector2 const & a_vecA, bCVector2 const & a_vecDirA, bCVector2 const & a_vecB,
                 bCVector2 const & a_vecDirB, TSF32 & a_fS, TSF32 & a_fU);
} // namespace bNGroundPlane

#endif

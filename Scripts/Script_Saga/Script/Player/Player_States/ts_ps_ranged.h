#ifndef TS_PS_RANGED_H_INCLUDED
#define TS_PS_RANGED_H_INCLUDED

// What the ranged and magic scripts share: the elevation of a shot
// direction, safe normalisation, the player's aim from the camera and the
// orientation of a launched projectile.

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "platform/script/ts_scriptentity.h"

// The elevation in degrees of a unit direction: 90 minus its angle to the
// up axis, within -80 to 80. The dot product is held to -1 to 1 first, so
// that rounding never makes the arc cosine undefined.
float g_RangedElevation(bCVector const & a_vecDirection);

// The direction normalised; a zero (or not finite) vector gives the
// fallback.
bCVector g_RangedNormalized(bCVector const & a_vecValue, bCVector const & a_vecFallback);

// The camera's position and view axis; false without a camera.
bool g_RangedCamera(bCVector & a_vecPosition, bCVector & a_vecView);

// The pose turned to look along the direction: x = up × d, y = d × x, z = d,
// normalised (the pose's own axes where the cross products vanish), at the
// translation.
bCMatrix g_RangedLookAlong(bCMatrix const & a_matPose, bCVector const & a_vecUp, bCVector const & a_vecDirection,
                           bCVector const & a_vecTranslation);

#endif

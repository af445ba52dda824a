#ifndef TS_VISIBILITYTESTING_H_INCLUDED
#define TS_VISIBILITYTESTING_H_INCLUDED

// Shared pieces of the visibility tests: a camera with a square 90-degree
// view along +Z whose matrices are set directly (no graphics module needed),
// and boxes with their spheres.

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"
#include "engine/components/scene/ts_camerabase.h"

// A camera at the position looking along +Z: x and y within ±depth are in
// view, the far plane lies at a_fFar. Created; the caller releases it.
eCCameraBase * g_NewViewCamera(bCVector const & a_vecPosition, TSF32 a_fNear, TSF32 a_fFar);

// The cube of the half size around the centre, and its sphere.
bCBox    g_Cube(bCVector const & a_vecCenter, TSF32 a_fHalfSize);
bCSphere g_CubeSphere(bCVector const & a_vecCenter, TSF32 a_fHalfSize);

#endif

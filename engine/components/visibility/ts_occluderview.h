#ifndef TS_OCCLUDERVIEW_H_INCLUDED
#define TS_OCCLUDERVIEW_H_INCLUDED

// What an occluder asks of the camera's frustum filter in a pass. The
// frustum filter hands one out (eCFrustumFilter::GetOccluderView); tests
// and benchmarks make their own.

#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector4.h"
#include "engine_export.h"

class bCSphere;

class ENGINE_EXPORT eIOccluderView
{
public:
    // The share of the screen the sphere covers.
    virtual TSF32 CalculateAreaFactor(bCSphere const & a_Sphere) const = 0;
    // 0 outside, 1 inside, 2 partly inside.
    virtual TSI32 CullCamera(bCSphere const & a_Sphere) const = 0;
    // The active camera's position, world space.
    virtual bCVector GetCameraPosition() const = 0;
    // The column of the view-projection that gives a point's view depth
    // as (x, y, z, 1) · column.
    virtual bCVector4 GetCameraZProjection() const = 0;

protected:
    ~eIOccluderView() = default;
};

#endif

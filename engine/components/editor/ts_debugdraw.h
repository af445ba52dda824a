#ifndef TS_DEBUGDRAW_H_INCLUDED
#define TS_DEBUGDRAW_H_INCLUDED

// Where the entities' debug drawings (axes, cones, boundary corners) go: a
// sink with the three drawing calls of the render mixer that they use. The
// render mixer is the sink of a running engine; without a sink (headless,
// or before the render device stands) the drawings draw nothing. Tests
// install a sink that records the calls.
//
// Colours are 32-bit ARGB. Main thread only.

#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class bCMatrix;
class bCVector;
template <typename T> class bTValArray;

class ENGINE_EXPORT eIDebugDrawSink
{
public:
    // The world matrix of the following primitives.
    virtual void SetWorldMatrix(bCMatrix const & a_matWorld) = 0;
    // A cone at the position along the direction.
    virtual bEResult DrawCone(bCVector const & a_vecPosition, TSF32 a_fSize, TSF32 a_fLength,
                              bCVector const & a_vecDirection, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                              TSBool a_bFlag1, TSBool a_bFlag2, TSBool a_bFlag3) = 0;
    // Each pair of points as one line.
    virtual bEResult DrawLineList(bTValArray<bCVector> const & a_arrPoints, TSU32 a_u32Colour, TSBool a_bFlag1,
                                  TSBool a_bFlag2) = 0;

protected:
    ~eIDebugDrawSink() = default;
};

// Installs the sink (null: none) and gives the one installed before.
ENGINE_EXPORT eIDebugDrawSink * g_SetDebugDrawSink(eIDebugDrawSink * a_pSink);
ENGINE_EXPORT eIDebugDrawSink * g_GetDebugDrawSink();

#endif

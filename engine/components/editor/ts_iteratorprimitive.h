#ifndef TS_ITERATORPRIMITIVE_H_INCLUDED
#define TS_ITERATORPRIMITIVE_H_INCLUDED

// Iterator primitives: small pieces of debug geometry in their own local
// space that draw themselves under a world matrix and answer the scene
// queries' two questions, does a ray hit you and does a volume touch you.
// Components without a mesh of their own keep class-wide primitives and
// forward their debug drawing and picking to them with their own matrix.
//
// The line list is picked on screen: only a ray of a screen pick (one that
// carries its camera and screen point) can hit it, within a squared distance
// of 3 pixels of a line. A hit is recorded in a primitive collision
// description, created on the first hit; one description handed to several
// tests collects one distance per primitive hit (the nearest hit mode keeps
// exactly one, the best).
//
// Main thread only: the class-wide primitives are shared.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine_export.h"

class bCMatrix;
class bCVolume;
class eCCameraBase;
class eCPrimitiveCollisionDesc;
struct eSRayIntersectionDesc;

class ENGINE_EXPORT eCIteratorPrimitive
{
public:
    virtual void     Destroy();
    virtual bEResult Create();
    virtual bEResult CopyFrom(eCIteratorPrimitive const & a_Source);
    // Draws under the matrix (null: the current world matrix) with the
    // depth compare function, depth writing and the alpha byte given.
    virtual void   Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite,
                          TSU8 a_u8Alpha)                                                                      = 0;
    virtual TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                                 eCPrimitiveCollisionDesc ** a_ppCollision) const                              = 0;
    virtual TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, TSBool a_bFirstOnly) const = 0;
    virtual ~eCIteratorPrimitive();

protected:
    // Records the best distance of one test: a description is created when
    // there is none; the nearest-hit mode keeps only this distance (and
    // notes it in the query), the others append it.
    static void RecordHit(eSRayIntersectionDesc & a_Desc, TSF32 a_fBest, eCPrimitiveCollisionDesc ** a_ppCollision);
};

// Each consecutive pair of vertices is one line; an odd last vertex is
// ignored. The colour is A8R8G8B8; drawing replaces its alpha.
class ENGINE_EXPORT eCIteratorPrimitiveLineList : public eCIteratorPrimitive
{
public:
    static constexpr TSU32 ms_u32DefaultColour = 0xFFFFFFFF;
    // The squared screen distance (pixels) within which a line is hit, and
    // the half width of the box around the pick point that lines must reach.
    static constexpr TSF32 ms_fPickDistanceSquared = 3.0f;
    static constexpr TSF32 ms_fPickBox             = 3.0f;

    // A screen pick measures the lines with its camera's world-to-screen and
    // projection matrices. The cameras sit above the editor's helpers and
    // install the query (null removes it: no line is hit).
    typedef void (*eFCameraMatrices)(eCCameraBase const & a_Camera, bCMatrix & a_matWorldToScreen,
                                     bCMatrix & a_matProjection);
    static void SetCameraMatrixQuery(eFCameraMatrices a_pfnQuery);

public:
    eCIteratorPrimitiveLineList();
    eCIteratorPrimitiveLineList(eCIteratorPrimitiveLineList const & a_Source);
    eCIteratorPrimitiveLineList & operator=(eCIteratorPrimitiveLineList const & a_Source);
    ~eCIteratorPrimitiveLineList() override;

public:
    void     Destroy() override;
    bEResult Create() override;
    void Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override;
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCPrimitiveCollisionDesc ** a_ppCollision) const override;
    // Each line as a segment under the matrix.
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, TSBool a_bFirstOnly) const override;
    virtual bEResult CopyFrom(eCIteratorPrimitiveLineList const & a_Source);
    using eCIteratorPrimitive::CopyFrom;

    bTValArray<bCVector> &       GetLineList() { return m_arrVertices; }
    bTValArray<bCVector> const & GetLineList() const { return m_arrVertices; }
    void                         SetLineList(bTValArray<bCVector> const & a_arrVertices);
    TSU32                        GetColor() const { return m_u32Colour; }
    void                         SetColor(TSU32 a_u32Colour) { m_u32Colour = a_u32Colour; }
    TSI32                        GetLineCount() const { return m_arrVertices.GetCount() / 2; }

protected:
    void Invalidate();

private:
    bTValArray<bCVector> m_arrVertices;
    TSU32                m_u32Colour = ms_u32DefaultColour;
};

// The twelve edges of the cube from (-1, -1, -1) to (1, 1, 1): the face
// z = -1 around, the face z = 1 around, then the four edges along z.
class ENGINE_EXPORT eCPrimitiveWeatherZoneBox : public eCIteratorPrimitiveLineList
{
public:
    explicit eCPrimitiveWeatherZoneBox(TSU32 a_u32Colour);
    ~eCPrimitiveWeatherZoneBox() override;
};

#endif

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
// The triangle lists are hit by any ray, in their own space, without
// backface culling; the nearest triangle of one test is recorded (on equal
// distance the earlier). An indexed list whose index reaches past its
// vertices answers no hit and draws nothing.
//
// The billboard primitive draws and picks an editor icon through the
// billboard module, which sits above the editor's helpers: the world
// environment installs the hooks it needs. Without them (or without a
// billboard module) it draws nothing and is never hit. A volume never
// touches it.
//
// Main thread only: the class-wide primitives are shared, and a billboard's
// render and ray test move its one quad.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/shadermaterial/ts_shadermaterialtypes.h"
#include "engine_export.h"

class bCMatrix;
class bCVolume;
class eCBillboard;
class eCCameraBase;
class eCCollisionDesc;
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

// Each consecutive triple of vertices is one triangle. The colour is
// A8R8G8B8; drawing replaces its alpha.
class ENGINE_EXPORT eCIteratorPrimitiveTriangleList : public eCIteratorPrimitive
{
public:
    static constexpr TSU32 ms_u32DefaultColour = 0xFFFFFFFF;

public:
    eCIteratorPrimitiveTriangleList();
    eCIteratorPrimitiveTriangleList(eCIteratorPrimitiveTriangleList const & a_Source);
    eCIteratorPrimitiveTriangleList & operator=(eCIteratorPrimitiveTriangleList const & a_Source);
    ~eCIteratorPrimitiveTriangleList() override;

public:
    void     Destroy() override;
    bEResult Create() override;
    void Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override;
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCPrimitiveCollisionDesc ** a_ppCollision) const override;
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, TSBool a_bFirstOnly) const override;
    virtual bEResult CopyFrom(eCIteratorPrimitiveTriangleList const & a_Source);
    using eCIteratorPrimitive::CopyFrom;

    bTValArray<bCVector> &       GetTriangleList() { return m_arrVertices; }
    bTValArray<bCVector> const & GetTriangleList() const { return m_arrVertices; }
    void                         SetTriangleList(bTValArray<bCVector> const & a_arrVertices);
    TSU32                        GetColor() const { return m_u32Colour; }
    void                         SetColor(TSU32 a_u32Colour) { m_u32Colour = a_u32Colour; }
    // Whole triangles (of the indices, for the indexed list).
    virtual TSI32 GetTriangleCount() const { return m_arrVertices.GetCount() / 3; }

protected:
    void Invalidate();
    // Triangle k in the list's space; false for an index past the vertices.
    virtual bool GetTriangle(TSI32 a_k, bCVector (&a_arrCorners)[3]) const;
    TSU32        RenderColour(TSU8 a_u8Alpha) const;

private:
    bTValArray<bCVector> m_arrVertices;
    TSU32                m_u32Colour = ms_u32DefaultColour;
};

// Each consecutive triple of indices into the vertices is one triangle.
class ENGINE_EXPORT eCIteratorPrimitiveIndexedTriangleList : public eCIteratorPrimitiveTriangleList
{
public:
    eCIteratorPrimitiveIndexedTriangleList();
    eCIteratorPrimitiveIndexedTriangleList(eCIteratorPrimitiveIndexedTriangleList const & a_Source);
    eCIteratorPrimitiveIndexedTriangleList & operator=(eCIteratorPrimitiveIndexedTriangleList const & a_Source);
    ~eCIteratorPrimitiveIndexedTriangleList() override;

public:
    void     Destroy() override;
    bEResult Create() override;
    // Nothing is drawn while an index reaches past the vertices.
    void Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override;
    // An index past the vertices ends the test with no hit.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCPrimitiveCollisionDesc ** a_ppCollision) const override;
    using eCIteratorPrimitiveTriangleList::CopyFrom;
    virtual bEResult CopyFrom(eCIteratorPrimitiveIndexedTriangleList const & a_Source);

    bTValArray<TSU16> &       GetIndexList() { return m_arrIndices; }
    bTValArray<TSU16> const & GetIndexList() const { return m_arrIndices; }
    void                      SetIndexList(bTValArray<TSU16> const & a_arrIndices);
    TSI32                     GetTriangleCount() const override { return m_arrIndices.GetCount() / 3; }

protected:
    void Invalidate();
    bool GetTriangle(TSI32 a_k, bCVector (&a_arrCorners)[3]) const override;

private:
    bTValArray<TSU16> m_arrIndices;
};

// The billboard operations the primitive needs, installed by the world
// environment (the billboard, the resource module and the billboard module
// sit above the editor's helpers).
struct eSBillboardPrimitiveHooks
{
    // A new billboard and its end.
    eCBillboard * (*m_pfnCreate)();
    void (*m_pfnDelete)(eCBillboard * a_pBillboard);
    // One quad at the origin of the size, rotation 0.
    void (*m_pfnReset)(eCBillboard & a_Billboard, TSF32 a_fWidth, TSF32 a_fHeight);
    // Material, texture and quads, as the billboard's assignment.
    void (*m_pfnAssign)(eCBillboard & a_Target, eCBillboard const & a_Source);
    void (*m_pfnSetPosition)(eCBillboard & a_Billboard, bCVector const & a_vecPosition);
    bool (*m_pfnHasTexture)(eCBillboard const & a_Billboard);
    // Forgets the texture and the material.
    void (*m_pfnClearTexture)(eCBillboard & a_Billboard);
    // The named texture or material through the resource module.
    void (*m_pfnLoad)(eCBillboard & a_Billboard, bCString const & a_strName);
    // One draw between the shader material admin's BeginMaterial and
    // EndMaterial through the billboard module; false without one.
    bool (*m_pfnRender)(eCBillboard & a_Billboard, eEShaderMaterialBlendMode a_enuBlendMode);
    bool (*m_pfnIntersectsRay)(eCBillboard const & a_Billboard, eSRayIntersectionDesc & a_Desc,
                               eCCollisionDesc ** a_ppCollision);
};

// A camera-facing icon: one quad of size (40, 40) named by its texture.
class ENGINE_EXPORT eCIteratorPrimitiveBillboard : public eCIteratorPrimitive
{
public:
    static constexpr TSF32                     ms_fDefaultSize    = 40.0f;
    static constexpr eEShaderMaterialBlendMode ms_enuDefaultBlend = eEShaderMaterialBlendMode_Masked;
    // Null removes them: no billboard is made, drawn or hit.
    static void                              SetBillboardHooks(eSBillboardPrimitiveHooks const * a_pHooks);
    static eSBillboardPrimitiveHooks const * GetBillboardHooks();

public:
    eCIteratorPrimitiveBillboard();
    explicit eCIteratorPrimitiveBillboard(bCString const & a_strTexture);
    // Resets, then copies the billboard only.
    eCIteratorPrimitiveBillboard(eCIteratorPrimitiveBillboard const & a_Source);
    eCIteratorPrimitiveBillboard & operator=(eCIteratorPrimitiveBillboard const & a_Source);
    ~eCIteratorPrimitiveBillboard() override;

public:
    void     Destroy() override;
    bEResult Create() override;
    // Moves the quad to the matrix's translation, loads the texture when
    // the billboard has none, and draws it; the depth arguments and the
    // alpha are not used.
    void Render(bCMatrix const * a_pMatrix, eCGfxShared::eECmpFunc a_enuZFunc, bool a_bZWrite, TSU8 a_u8Alpha) override;
    // Moves the quad to the matrix's translation and asks the billboard,
    // which writes the description.
    TSBool IntersectsRay(eSRayIntersectionDesc & a_Desc, bCMatrix const & a_Matrix,
                         eCPrimitiveCollisionDesc ** a_ppCollision) const override;
    // Always false.
    TSBool IntersectsVolume(bCVolume & a_Volume, bCMatrix const & a_Matrix, TSBool a_bFirstOnly) const override;
    // The billboard only (material, texture, quads), not the name nor the
    // blend mode.
    virtual bEResult CopyFrom(eCIteratorPrimitiveBillboard const & a_Source);
    using eCIteratorPrimitive::CopyFrom;

    // Null while no hooks are installed.
    eCBillboard *       GetBillboard();
    eCBillboard const * GetBillboard() const;
    bCString const &    GetTexture() const { return m_strTexture; }
    // Stores the name and forgets the billboard's texture and material, so
    // that the next render loads the new one.
    void                      SetTexture(bCString const & a_strTexture);
    eEShaderMaterialBlendMode GetBlendMode() const { return m_enuBlendMode; }
    void                      SetBlendMode(eEShaderMaterialBlendMode a_enuMode) { m_enuBlendMode = a_enuMode; }

protected:
    void Invalidate();

private:
    // The billboard, made on first need once the hooks are there (the
    // class-wide primitives are built before the environment installs them).
    eCBillboard * Billboard() const;

    // Written by the const ray test too (the quad follows the matrix).
    mutable eCBillboard *                     m_pBillboard = nullptr;
    mutable eSBillboardPrimitiveHooks const * m_pMadeBy    = nullptr;
    bCString                                  m_strTexture;
    eEShaderMaterialBlendMode                 m_enuBlendMode = ms_enuDefaultBlend;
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

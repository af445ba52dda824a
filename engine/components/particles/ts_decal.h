#ifndef TS_DECAL_H_INCLUDED
#define TS_DECAL_H_INCLUDED

// eCDecal: one projected decal. The triangles of its owner entity's mesh
// that lie inside an oriented projection volume of six planes are clipped
// to it and kept as a small triangle list of the decal's own, with the
// material or image to draw it with and a fading alpha. What the decal
// needs of the mesh (positions, normals, tangents, lightmap coordinates,
// the alpha of colour set 1) is copied when it is made, so it does not
// depend on the mesh's buffers afterwards.
//
// A point p is inside plane k when n_k . p + d_k >= 0 (a point on a plane
// is inside). Plane 0's normal is the facing direction: a triangle is kept
// only when facing . n < 0 for its face normal n, and then facing . n̂ <
// -threshold for the unit normal; it is also the normal of vertices of a
// mesh without normals. Plane 2's normal is the tangent of a mesh without
// tangents. Each triangle is clipped against the planes in turn, keeping
// the inside part of every edge, and stored as a fan.
//
// A dynamic owner (entity flag 0x20000) keeps the decal in its local space
// so that it follows the owner; any other decal is moved to world space.
// A decal holds at most 65,535 vertices (its indices are 16 bits): a
// polygon that would pass that is left out. Triangles naming a vertex the
// mesh does not have are skipped. The decal registers itself with the
// decal admin while it has geometry; before the admin exists it keeps its
// geometry unregistered.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine_export.h"

class bCFrustum;
class bCPlane;
class bCMatrix;
class eCEntity;
class eCImageResource2;
class eCMaterialResource2;
class eCMeshResource2;
class eCResource2;

class ENGINE_EXPORT eCDecal
{
public:
    // The vertex of a decal and of the decal admin's vertex buffer (60
    // bytes): position, normal, tangent, colour 0 and 1 (A8R8G8B8),
    // texture coordinates set 0 and the lightmap coordinates (set 6).
    struct eSDecalVertex
    {
        bCVector  m_vecPosition;
        bCVector  m_vecNormal;
        bCVector  m_vecTangent;
        TSU32     m_u32Color0;
        TSU32     m_u32Color1;
        bCVector2 m_vecTexCoord;
        bCVector2 m_vecLightmapCoord;
    };

    // What one triangle clipped by six planes can become.
    static constexpr TSI32 ms_iMaxClipVertices = 9;
    // What the plane clipper accepts.
    static constexpr TSI32 ms_iMaxPlaneClipVertices = 16;
    // The most vertices 16-bit indices address in one decal.
    static constexpr TSI32 ms_iMaxVertices = 65535;
    // Colour 0 after creation.
    static constexpr TSU32 ms_u32CreatedColor = 0xFFFF0000u;

    // One polygon's attributes while it is clipped.
    struct eSClipPolygon
    {
        bCVector  m_arrPositions[ms_iMaxPlaneClipVertices];
        bCVector  m_arrNormals[ms_iMaxPlaneClipVertices];
        bCVector  m_arrTangents[ms_iMaxPlaneClipVertices];
        bCVector2 m_arrLightmap[ms_iMaxPlaneClipVertices];
        TSF32     m_arrAlphas[ms_iMaxPlaneClipVertices];
    };

    // The views of a mesh the mesh clipper reads; a view without data is a
    // stream the mesh does not have.
    struct eSMeshSource
    {
        eTVertexBufferArray<bCVector>  m_Positions;
        eTVertexBufferArray<bCVector>  m_Normals;
        eTVertexBufferArray<bCVector>  m_Tangents;
        eTVertexBufferArray<bCVector2> m_Lightmap;
        eTVertexBufferArray<TSU32>     m_Colors1;
    };

public:
    eCDecal();
    eCDecal(eCDecal const & a_Source);
    eCDecal & operator=(eCDecal const & a_Source);
    ~eCDecal();

public:
    // The box form: centred on the position, size.x along the side axis,
    // size.y along direction x side and size.z along the facing direction
    // (unit vectors are expected). Texture coordinates run from 0 to 1
    // across size.x and size.y, then are scaled and offset. False, with
    // an empty decal, when nothing of the owner's mesh lies in the box.
    bool Create(bCVector const & a_vecPosition, bCVector const & a_vecDirection, bCVector const & a_vecSide,
                bCVector const & a_vecSize, bCVector2 const & a_vecTexOffset, bCVector2 const & a_vecTexScale,
                eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold);
    bool Create(bCVector const & a_vecPosition, bCVector const & a_vecDirection, bCVector const & a_vecSide,
                bCVector const & a_vecSize, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold);
    // The projector form: the cube from (-1, -1, -1) to (1, 1, 1) of the
    // projector's space; u = 0.5 x' + 0.5, v = 0.5 - 0.5 y'.
    bool Create(bCMatrix const & a_matProjector, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold);

    bool IsDynamic() const { return m_bDynamic; }
    // A non-null material clears the texture, a non-null texture the
    // material.
    void                  SetMaterial(eCMaterialResource2 * a_pMaterial);
    eCMaterialResource2 * GetMaterial() const { return m_pMaterial; }
    void                  SetTexture(eCImageResource2 * a_pTexture);
    eCImageResource2 *    GetTexture() const { return m_pTexture; }
    // The resource's material when it answers one, else its image.
    void          SetMaterialOrTexture(eCResource2 * a_pResource);
    eCResource2 * GetMaterialOrTexture() const;

    eCMeshResource2 *                 GetLightmapMesh() const { return m_pLightmapMesh; }
    eCEntity *                        GetOwner() const { return m_Owner.GetEntity(); }
    bTValArray<eSDecalVertex> const & GetVertices() const { return m_arrVertices; }
    bTValArray<TSU16> const &         GetIndices() const { return m_arrIndices; }
    TSF32                             GetAlpha() const { return m_fAlpha; }
    void                              SetAlpha(TSF32 a_fAlpha) { m_fAlpha = a_fAlpha; }

    // The six planes of the box form, in world space.
    static void GetBoxPlanes(bCVector const & a_vecPosition, bCVector const & a_vecDirection,
                             bCVector const & a_vecSide, bCVector const & a_vecSize, bCFrustum & a_Volume);

protected:
    // The frustum form (the volume in world space): the owner's level-0
    // mesh, when its mesh component allows decals, is cut by the volume;
    // the vertices stay in the owner's local space.
    bool Create(bCFrustum const & a_Volume, eCEntity * a_pOwner, TSF32 a_fBackfaceThreshold);
    // Clips the triangles of a_pIndices (a_u32Count / 3 of them) by the
    // volume and adds what is left. Triangles naming a vertex a_Mesh does
    // not have are skipped.
    void ClipMesh(bCFrustum const & a_Volume, TSU32 const * a_pIndices, TSU32 a_u32Count, eSMeshSource const & a_Mesh,
                  TSF32 a_fBackfaceThreshold);
    // Clips a polygon against the six planes in order; the result is left
    // in a_Out (which may be a_In). 0 as soon as a plane leaves nothing.
    static TSI32 ClipPolygon(bCFrustum const & a_Volume, TSI32 a_iCount, eSClipPolygon const & a_In,
                             eSClipPolygon & a_Out);
    // One pass of Sutherland-Hodgman clipping; a_Out must not be a_In.
    static TSI32 ClipPolygonAgainstPlane(bCPlane const & a_Plane, TSI32 a_iCount, eSClipPolygon const & a_In,
                                         eSClipPolygon & a_Out);
    // Appends the polygon as a fan; false (nothing added) when the decal
    // would pass 65,535 vertices or for fewer than three points.
    bool AddPolygon(TSI32 a_iCount, eSClipPolygon const & a_Polygon);
    // Frees the geometry, leaves the admin, then Invalidate.
    void Destroy();
    // No material or texture, alpha 1, not dynamic, no lightmap mesh, no
    // owner.
    void Invalidate();

private:
    // Moves a static decal to world space.
    void MoveToWorld(eCEntity * a_pOwner);
    // Unit normal and tangent, colour 0 as created.
    void FinishVertices();

private:
    eCMaterialResource2 *     m_pMaterial = nullptr;
    eCImageResource2 *        m_pTexture  = nullptr;
    eCEntityProxy             m_Owner;
    bTValArray<eSDecalVertex> m_arrVertices;
    bTValArray<TSU16>         m_arrIndices;
    TSF32                     m_fAlpha        = 1.0f;
    bool                      m_bDynamic      = false;
    eCMeshResource2 *         m_pLightmapMesh = nullptr;
};

#endif

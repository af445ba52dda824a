#ifndef TS_OCCLUDER_PS_H_INCLUDED
#define TS_OCCLUDER_PS_H_INCLUDED

// eCOccluder_PS (type 35): turns a closed, convex mesh into occlusion
// polygons for outdoor visibility. From the mesh ("MeshFileName") it keeps a
// welded triangle set in world space (vertices equal bit for bit are one),
// the edge adjacency (each edge shared by exactly two triangles of a shape)
// and the connected convex shapes with their bounding spheres. A mesh that
// is missing, open, or has a shape that is not convex (within 0.01) leaves
// the occluder without data; it then emits nothing.
//
// Each pass, every shape that is large on screen and not culled traces the
// silhouette of its camera-facing triangles and emits one polygon per
// silhouette loop, with a supporting plane through its farthest vertex
// whose normal is the area-weighted normal of the shape's camera-facing
// triangles.
// The walk is bounded by the shape's edge count, so data that is not what
// the build makes can never make it run away.
//
// Stream (own part, little-endian): u32 version (3), box, then shapes
// (32 bytes each: sphere centre, radius, first triangle, triangle count,
// first edge, edge count), vertices (12 bytes), triangles (44 bytes: shape,
// a, b, c, the edges a->b, b->c, c->a, normal, area) and edges (20 bytes:
// start, end, first triangle, second triangle, shape), each array behind a
// u8 format (1) and a u32 count; then the cell part. Version 2 data is read
// and dropped; versions 0 and 1 hold only the cell part. Data that does not
// hold together (an index out of range, adjacency that does not match the
// triangles, a shape range past its array) is dropped and rebuilt from the
// mesh on cache-in; a short stream or a count larger than the bytes left
// fails the read.
//
// The occluder registers with the portal admin from construction to
// destruction.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_plane.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/visibility/ts_occluderview.h"
#include "engine/components/visibility/ts_portalcell_ps.h"

// One occlusion polygon: a loop of indices into the occluder's vertices.
struct eSOccluderDesc
{
    bCVector const * m_pVertices = nullptr;
    bCPlane          m_Plane;
    TSF32            m_fPriority     = 0.0f; // the greatest view depth of its vertices
    TSU32            m_u32FirstIndex = 0;    // into the caller's index list
    TSU32            m_u32IndexCount = 0;
};

class ENGINE_EXPORT eCOccluder_PS : public eCPortalCell_PS
{
    TS_DECLARE_PROPERTYSET(eCOccluder_PS, eCPortalCell_PS, eEPropertySetType_Occluder)

public:
    static constexpr TSU32 ms_u32Version     = 3;
    static constexpr TSF32 ms_fMinAreaFactor = 0.4f;
    static constexpr TSF32 ms_fConvexEpsilon = 0.01f;
    static constexpr TSU32 ms_u32DebugColour = 0xFFFF0000;

    struct eSTriangle
    {
        TSI32    m_iShape         = 0;
        TSU32    m_arrVertices[3] = {0, 0, 0}; // a, b, c
        TSU32    m_arrEdges[3]    = {0, 0, 0}; // a->b, b->c, c->a
        bCVector m_vecNormal;
        TSF32    m_fArea = 0.0f;
    };
    struct eSEdge
    {
        TSU32 m_u32Start = 0;
        TSU32 m_u32End   = 0;
        TSI32 m_iFirst   = -1; // runs start->end in its winding
        TSI32 m_iSecond  = -1; // runs end->start in its winding
        TSI32 m_iShape   = 0;
    };
    struct eSShape
    {
        bCSphere m_Sphere;
        TSU32    m_u32FirstTriangle = 0;
        TSU32    m_u32TriangleCount = 0;
        TSU32    m_u32FirstEdge     = 0;
        TSU32    m_u32EdgeCount     = 0;
    };
    struct eSDebugLoop
    {
        TSU32 m_u32Start = 0;
        TSU32 m_u32Count = 0;
    };

public:
    eCOccluder_PS();
    eCOccluder_PS(eCOccluder_PS const & a_Source);
    eCOccluder_PS & operator=(eCOccluder_PS const & a_Source);
    ~eCOccluder_PS() override;

public:
    TSU16    GetVersion() const override; // 3
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    TSBool   IsReferencedByTemplate() const override; // false
    void     OnRenderDebug() override;
    void     GetBoundary(bCBox & a_Box, TSBool a_bWorld) override;
    void     OnUpdatedWorldMatrix(bCMatrix const & a_New, bCMatrix const & a_Old) override;
    void     OnCacheIn() override;
    void     OnCacheOut() override;
    TSBool   Intersects(bCFrustum & a_Volume) const override;
    // A portal into the room (only rooms), facing out of it.
    void AddPortalTo(bCFrustum const & a_Volume, eCPortalCell_PS * a_pCell) override;
    // Appends one polygon per silhouette loop of each visible, large shape;
    // true.
    virtual TSBool AddOccluder(eIOccluderView const & a_View, bTValArray<eSOccluderDesc> & a_arrDescs,
                               bTValArray<TSU32> & a_arrIndices);

public:
    bCString GetMeshFileName() const { return m_strMeshFileName; }
    void     SetMeshFileName(bCString const & a_strName);
    // Rebuilds from the mesh when a name is set.
    void CreateOccluder();

    bTValArray<bCVector> const &    GetVertices() const { return m_arrVertices; }
    bTValArray<eSTriangle> const &  GetTriangles() const { return m_arrTriangles; }
    bTValArray<eSEdge> const &      GetEdges() const { return m_arrEdges; }
    bTValArray<eSShape> const &     GetShapes() const { return m_arrShapes; }
    bTValArray<TSU32> const &       GetDebugIndices() const { return m_arrDebugIndices; }
    bTValArray<eSDebugLoop> const & GetDebugLoops() const { return m_arrDebugLoops; }

    // Orders triangles by shape, descending.
    static TSBool SortTriangles(eSTriangle const & a_Left, eSTriangle const & a_Right);
    // Builds from mesh data under the world matrix; false (and no data) for
    // an open or non-convex mesh.
    TSBool BuildFromMesh(eSPortalMeshData const & a_Mesh, bCMatrix const & a_matWorld);

protected:
    void CreateFromMesh();
    void ClearData();
    // Whether the arrays hold together; see above.
    TSBool IsDataConsistent() const;

private:
    void   BuildEdges();
    TSBool BuildShapes();
    // One silhouette loop from the edge; false when the walk did not close.
    TSBool TraceLoop(eSShape const & a_Shape, TSU32 a_u32Edge, bTValArray<TSU32> & a_arrIndices);

    bCString                m_strMeshFileName;
    bCBox                   m_boxBoundary;
    bTValArray<bCVector>    m_arrVertices;
    bTValArray<eSTriangle>  m_arrTriangles;
    bTValArray<eSEdge>      m_arrEdges;
    bTValArray<eSShape>     m_arrShapes;
    bTValArray<TSU8>        m_arrEdgeVisited;
    bTValArray<TSU8>        m_arrTriangleFacing;
    bTValArray<TSU32>       m_arrDebugIndices;
    bTValArray<eSDebugLoop> m_arrDebugLoops;
};

#endif

/*
 * Turns a closed mesh of convex parts into occluders for the visibility pass: welded world-space
 * vertices, triangles, edges shared by two triangles, and connected shapes. The geometry comes
 * from a stream through OnRead or from the mesh through BuildFromMesh, which pairs the edges,
 * splits the triangles into shapes and rejects what is open or not convex. During a pass
 * AddOccluder marks the triangles that face the camera, and TraceLoop follows the border between
 * facing and averted ones to produce an outline and a supporting plane. The geometry stays fixed
 * between builds, while the facing and visited marks are scratch data of the current AddOccluder
 * call. Objects enter the portal admin's list on construction and leave it on destruction.
 */
#include "engine/components/visibility/ts_occluder_ps.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_triangle.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCOccluder_PS, eCPortalCell_PS)
{
    // The property goes through the accessor pair, so setting it runs SetMeshFileName and with it
    // a rebuild when an entity is attached.
    TS_PROPERTY_FUNC_CONV(eCOccluder_PS, GetMeshFileName, SetMeshFileName, bCPropertyTypeConverterMeshResource,
                          "MeshFileName");
}

namespace
{
    // Record sizes in the stream, not in memory; they must follow the field order of OnWrite. A
    // triangle takes 4 (shape) + 12 (vertices) + 12 (edges) + 12 (normal) + 4 (area) = 44 bytes,
    // an edge five 4-byte fields = 20.
    constexpr TSI64 g_i64ShapeBytes    = 32;
    constexpr TSI64 g_i64VertexBytes   = 12;
    constexpr TSI64 g_i64TriangleBytes = 44;
    constexpr TSI64 g_i64EdgeBytes     = 20;

    // The bit pattern of a float, as one third of a weld key. Comparison is exact: positions that
    // differ in the last bit stay two vertices, and a gap between them later counts as an open
    // edge.
    TSU32 Bits(TSF32 a_fValue)
    {
        // Equal floats are one vertex: +0 and -0 too.
        if (a_fValue == 0.0f)
            a_fValue = 0.0f;
        TSU32 u32Bits = 0;
        // Copying the bytes avoids reading a float through an integer pointer, which the language
        // does not allow.
        std::memcpy(&u32Bits, &a_fValue, sizeof(u32Bits));
        return u32Bits;
    }

    // Three words used as a map key in two ways: the coordinate bits of a position when welding,
    // and (start, end, shape) when pairing edges.
    struct SKey
    {
        TSU32 m_arrValues[3];
        bool  operator==(SKey const & a_Other) const
        {
            return m_arrValues[0] == a_Other.m_arrValues[0] && m_arrValues[1] == a_Other.m_arrValues[1] &&
                   m_arrValues[2] == a_Other.m_arrValues[2];
        }
    };
    // Order matters in the hash, so that edge (5, 8) and its reverse (8, 5) do not collide by
    // design. The final shift mixes high bits into the low ones, which pick the bucket in many
    // tables.
    struct SKeyHash
    {
        std::size_t operator()(SKey const & a_Key) const
        {
            std::size_t Hash = a_Key.m_arrValues[0];
            Hash             = Hash * 0x9E3779B97F4A7C15ull + a_Key.m_arrValues[1];
            Hash             = Hash * 0x9E3779B97F4A7C15ull + a_Key.m_arrValues[2];
            return Hash ^ (Hash >> 29);
        }
    };

    // Reads the u8 format and the count of an array of records of the size;
    // fails a count the bytes left cannot hold.
    TSBool ReadArrayHead(bCIStream & a_Stream, TSI64 a_i64RecordBytes, TSU32 & a_u32Count)
    {
        TSU8 u8Format = 0;
        a_Stream.Read(u8Format);
        a_Stream.Read(a_u32Count);
        if (a_Stream.IsFailed())
            return TSFalse;
        // A negative remaining size means the stream cannot tell, and the count is then accepted.
        // With 100 bytes left and 12-byte records at most 8 fit, so a count of 9 fails here before
        // the array grows.
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (i64Left >= 0 && static_cast<TSI64>(a_u32Count) > i64Left / a_i64RecordBytes)
        {
            a_Stream.SetFailed();
            return TSFalse;
        }
        return TSTrue;
    }

    // Counterpart of ReadArrayHead: a format byte of 1, which the reader skips over without
    // testing it, then the count as 32 bits.
    void WriteArrayHead(bCOStream & a_Stream, TSI32 a_iCount)
    {
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_iCount));
    }

    // Reads the records one at a time, so that a stream of unknown size
    // ends at its first short record.
    template <typename T, typename F>
    TSBool ReadArray(bCIStream & a_Stream, TSI64 a_i64RecordBytes, bTValArray<T> & a_arrOut, F a_ReadRecord)
    {
        // The output is emptied first, so after a failure it holds just the records read before
        // the short one; OnRead then clears everything.
        a_arrOut.RemoveAll();
        TSU32 u32Count = 0;
        if (!ReadArrayHead(a_Stream, a_i64RecordBytes, u32Count))
            return TSFalse;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            T Record;
            a_ReadRecord(a_Stream, Record);
            // Testing before the Add keeps a half-read record out of the array.
            if (a_Stream.IsFailed())
                return TSFalse;
            a_arrOut.Add(Record);
        }
        return TSTrue;
    }

    // The field order here and in the readers below must match the loops in OnWrite; a field added
    // to one side shifts everything that follows it in the stream.
    void ReadShape(bCIStream & a_Stream, eCOccluder_PS::eSShape & a_Shape)
    {
        a_Shape.m_Sphere << a_Stream;
        a_Stream.Read(a_Shape.m_u32FirstTriangle);
        a_Stream.Read(a_Shape.m_u32TriangleCount);
        a_Stream.Read(a_Shape.m_u32FirstEdge);
        a_Stream.Read(a_Shape.m_u32EdgeCount);
    }

    void ReadVertex(bCIStream & a_Stream, bCVector & a_vecVertex)
    {
        a_vecVertex << a_Stream;
    }

    void ReadTriangle(bCIStream & a_Stream, eCOccluder_PS::eSTriangle & a_Triangle)
    {
        a_Stream.Read(a_Triangle.m_iShape);
        for (TSU32 & u32Vertex : a_Triangle.m_arrVertices)
            a_Stream.Read(u32Vertex);
        for (TSU32 & u32Edge : a_Triangle.m_arrEdges)
            a_Stream.Read(u32Edge);
        a_Triangle.m_vecNormal << a_Stream;
        a_Stream.Read(a_Triangle.m_fArea);
    }

    void ReadEdge(bCIStream & a_Stream, eCOccluder_PS::eSEdge & a_Edge)
    {
        a_Stream.Read(a_Edge.m_u32Start);
        a_Stream.Read(a_Edge.m_u32End);
        a_Stream.Read(a_Edge.m_iFirst);
        a_Stream.Read(a_Edge.m_iSecond);
        a_Stream.Read(a_Edge.m_iShape);
    }

    // A 16-byte record of version 2 data that has no use any more. It is read just to move the
    // stream on to the cell part.
    struct SSkipped
    {
        TSU8 m_arrBytes[16];
    };
    void ReadSkipped(bCIStream & a_Stream, SSkipped & a_Record)
    {
        // This raw read reports a short count as its result; setting the stream to failed lets
        // ReadArray stop as it does for the other record types.
        if (a_Stream.Read(a_Record.m_arrBytes, sizeof(a_Record.m_arrBytes)) < sizeof(a_Record.m_arrBytes))
            a_Stream.SetFailed();
    }

    // Half the length of the cross product of two sides: sides of 2 and 3 at a right angle give 3.
    // Three points on a line give 0.
    TSF32 TriangleArea(bCVector const & a_vecA, bCVector const & a_vecB, bCVector const & a_vecC)
    {
        return 0.5f * bCVector::CrossProduct(a_vecB - a_vecA, a_vecC - a_vecA).GetMagnitude();
    }
} // namespace

// Registration is skipped when there is no portal admin; the destructor makes the same test, since
// the admin may be gone by then.
eCOccluder_PS::eCOccluder_PS()
{
    ClearData();
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->AddOccluder(this);
}

// The base is default-constructed and the assignment below brings over the data. The copy is an
// occluder of its own, so it registers itself instead of sharing the source's entry.
eCOccluder_PS::eCOccluder_PS(eCOccluder_PS const & a_Source) : eCPortalCell_PS()
{
    ClearData();
    *this = a_Source;
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->AddOccluder(this);
}

// Takes the built geometry as it is, without a rebuild. The debug loops and the facing and visited
// marks are left out, because AddOccluder sizes and fills them itself.
eCOccluder_PS & eCOccluder_PS::operator=(eCOccluder_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    m_strMeshFileName = a_Source.m_strMeshFileName;
    m_boxBoundary     = a_Source.m_boxBoundary;
    m_arrVertices     = a_Source.m_arrVertices;
    m_arrTriangles    = a_Source.m_arrTriangles;
    m_arrEdges        = a_Source.m_arrEdges;
    m_arrShapes       = a_Source.m_arrShapes;
    m_arrPortals      = a_Source.m_arrPortals;
    return *this;
}

eCOccluder_PS::~eCOccluder_PS()
{
    if (eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance())
        pAdmin->RemoveOccluder(this);
}

// Drops the built geometry but keeps the mesh name, so that CreateOccluder can build again, and
// the portals, which OnRead clears separately when reading fails. The box becomes invalid until a
// build or a read sets it.
void eCOccluder_PS::ClearData()
{
    m_boxBoundary.Invalidate();
    m_arrVertices.RemoveAll();
    m_arrTriangles.RemoveAll();
    m_arrEdges.RemoveAll();
    m_arrShapes.RemoveAll();
}

TSU16 eCOccluder_PS::GetVersion() const
{
    return static_cast<TSU16>(ms_u32Version);
}

TSBool eCOccluder_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

bEResult eCOccluder_PS::Create()
{
    // A second call on a valid object does not run the base creation again.
    if (!IsValid())
        eCPortalCell_PS::Create();
    return bEResult_Ok;
}

void eCOccluder_PS::Destroy()
{
    eCPortalCell_PS::Destroy();
    ClearData();
}

// Writes version, box, shapes, vertices, triangles, edges and the cell part, in exactly the order
// OnRead takes for versions above 2. Changing the layout needs a new version number and a branch
// there for the old one.
TSBool eCOccluder_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u32Version);
    m_boxBoundary >> a_Stream;
    WriteArrayHead(a_Stream, m_arrShapes.GetCount());
    for (TSI32 i = 0; i < m_arrShapes.GetCount(); ++i)
    {
        eSShape const & Shape = m_arrShapes[i];
        Shape.m_Sphere >> a_Stream;
        a_Stream.Write(Shape.m_u32FirstTriangle);
        a_Stream.Write(Shape.m_u32TriangleCount);
        a_Stream.Write(Shape.m_u32FirstEdge);
        a_Stream.Write(Shape.m_u32EdgeCount);
    }
    WriteArrayHead(a_Stream, m_arrVertices.GetCount());
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
        m_arrVertices[i] >> a_Stream;
    WriteArrayHead(a_Stream, m_arrTriangles.GetCount());
    for (TSI32 i = 0; i < m_arrTriangles.GetCount(); ++i)
    {
        eSTriangle const & Triangle = m_arrTriangles[i];
        a_Stream.Write(Triangle.m_iShape);
        for (TSU32 u32Vertex : Triangle.m_arrVertices)
            a_Stream.Write(u32Vertex);
        for (TSU32 u32Edge : Triangle.m_arrEdges)
            a_Stream.Write(u32Edge);
        Triangle.m_vecNormal >> a_Stream;
        a_Stream.Write(Triangle.m_fArea);
    }
    WriteArrayHead(a_Stream, m_arrEdges.GetCount());
    for (TSI32 i = 0; i < m_arrEdges.GetCount(); ++i)
    {
        eSEdge const & Edge = m_arrEdges[i];
        a_Stream.Write(Edge.m_u32Start);
        a_Stream.Write(Edge.m_u32End);
        a_Stream.Write(Edge.m_iFirst);
        a_Stream.Write(Edge.m_iSecond);
        a_Stream.Write(Edge.m_iShape);
    }
    WriteCellPart(a_Stream);
    return TSTrue;
}

// Versions below 2 carry no geometry, just the cell part after the version. A version 2 stream is
// read through to reach its cell part, but its geometry is not kept. Newer data is kept if it
// passes IsDataConsistent.
TSBool eCOccluder_PS::OnRead(bCIStream & a_Stream)
{
    ClearData();
    TSU32 u32Version = 0;
    a_Stream.Read(u32Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    if (u32Version >= 2)
    {
        m_boxBoundary << a_Stream;
        TSBool bRead = TSFalse;
        if (u32Version == 2)
        {
            TSU32                u32Ignored = 0;
            bTValArray<SSkipped> arrSkipped;
            a_Stream.Read(u32Ignored);
            // The && chain stops at the first array that fails. A failure in the box or the
            // ignored word before it shows here too, as ReadArrayHead tests the stream state.
            bRead = ReadArray(a_Stream, g_i64VertexBytes, m_arrVertices, ReadVertex) &&
                    ReadArray(a_Stream, g_i64TriangleBytes, m_arrTriangles, ReadTriangle) &&
                    ReadArray(a_Stream, 16, arrSkipped, ReadSkipped);
        }
        else
            bRead = ReadArray(a_Stream, g_i64ShapeBytes, m_arrShapes, ReadShape) &&
                    ReadArray(a_Stream, g_i64VertexBytes, m_arrVertices, ReadVertex) &&
                    ReadArray(a_Stream, g_i64TriangleBytes, m_arrTriangles, ReadTriangle) &&
                    ReadArray(a_Stream, g_i64EdgeBytes, m_arrEdges, ReadEdge);
        // After a broken array the position of the cell part is unknown, so nothing is kept, the
        // portals included.
        if (!bRead)
        {
            ClearData();
            ClearPortals();
            return TSFalse;
        }
        // Old data, or data that does not hold together, is dropped: the
        // occluder rebuilds from its mesh on cache-in.
        if (u32Version == 2 || !IsDataConsistent())
        {
            // The box is saved across ClearData, so GetBoundary has an answer until the rebuild.
            // The emptied vertex array is what makes OnCacheIn start that rebuild.
            bCBox const boxKept = m_boxBoundary;
            ClearData();
            m_boxBoundary = boxKept;
        }
    }
    return ReadCellPart(a_Stream);
}

// Checks the links that TraceLoop and AddOccluder follow without range tests of their own: indices
// in range, two distinct triangles per edge, and triangles and edges that name each other. Empty
// arrays pass.
TSBool eCOccluder_PS::IsDataConsistent() const
{
    TSU32 const u32Vertices  = static_cast<TSU32>(m_arrVertices.GetCount());
    TSU32 const u32Triangles = static_cast<TSU32>(m_arrTriangles.GetCount());
    TSU32 const u32Edges     = static_cast<TSU32>(m_arrEdges.GetCount());
    TSI32 const iShapes      = m_arrShapes.GetCount();
    for (TSU32 t = 0; t < u32Triangles; ++t)
    {
        eSTriangle const & Triangle = m_arrTriangles[t];
        if (Triangle.m_iShape < 0 || Triangle.m_iShape >= iShapes)
            return TSFalse;
        for (TSI32 k = 0; k < 3; ++k)
            if (Triangle.m_arrVertices[k] >= u32Vertices || Triangle.m_arrEdges[k] >= u32Edges)
                return TSFalse;
        // Edge slot k must run from corner k to corner k + 1, with slot 2 running back to corner
        // 0. The edge's first triangle walks it from start to end, its second from end to start;
        // TraceLoop relies on this to find an outline's direction.
        for (TSI32 k = 0; k < 3; ++k)
        {
            TSU32 const    u32From = Triangle.m_arrVertices[k];
            TSU32 const    u32To   = Triangle.m_arrVertices[(k + 1) % 3];
            eSEdge const & Edge    = m_arrEdges[Triangle.m_arrEdges[k]];
            TSBool const   bFirst =
                Edge.m_iFirst == static_cast<TSI32>(t) && Edge.m_u32Start == u32From && Edge.m_u32End == u32To;
            TSBool const bSecond =
                Edge.m_iSecond == static_cast<TSI32>(t) && Edge.m_u32Start == u32To && Edge.m_u32End == u32From;
            if (!bFirst && !bSecond)
                return TSFalse;
        }
    }
    for (TSU32 e = 0; e < u32Edges; ++e)
    {
        eSEdge const & Edge = m_arrEdges[e];
        // The sign tests come before the casts, since -1 turned unsigned would be a huge index. An
        // edge with one triangle has no second side to compare and so cannot be judged a
        // silhouette.
        if (Edge.m_iFirst < 0 || Edge.m_iSecond < 0 || Edge.m_iFirst == Edge.m_iSecond ||
            static_cast<TSU32>(Edge.m_iFirst) >= u32Triangles || static_cast<TSU32>(Edge.m_iSecond) >= u32Triangles)
            return TSFalse;
        // Each of its triangles must name this edge back, on the same shape.
        for (TSI32 iTriangle : {Edge.m_iFirst, Edge.m_iSecond})
        {
            eSTriangle const & Triangle = m_arrTriangles[iTriangle];
            if (Triangle.m_iShape != Edge.m_iShape ||
                (Triangle.m_arrEdges[0] != e && Triangle.m_arrEdges[1] != e && Triangle.m_arrEdges[2] != e))
                return TSFalse;
        }
    }
    for (TSI32 s = 0; s < iShapes; ++s)
    {
        eSShape const & Shape = m_arrShapes[s];
        // Written with subtraction because first + count could wrap: first 10 and count 0xFFFFFFFF
        // add up to 9 in 32 bits and would pass a plain comparison. Testing first against the
        // total beforehand keeps the subtraction from going below 0.
        if (Shape.m_u32FirstTriangle > u32Triangles ||
            Shape.m_u32TriangleCount > u32Triangles - Shape.m_u32FirstTriangle || Shape.m_u32FirstEdge > u32Edges ||
            Shape.m_u32EdgeCount > u32Edges - Shape.m_u32FirstEdge)
            return TSFalse;
        for (TSU32 e = Shape.m_u32FirstEdge; e < Shape.m_u32FirstEdge + Shape.m_u32EdgeCount; ++e)
            if (m_arrEdges[e].m_iShape != s)
                return TSFalse;
    }
    return TSTrue;
}

// Without an entity just the name is stored, and the build waits for OnCacheIn or a matrix update.
// With one, the build comes before UpdateBoundary because it sets the box that GetBoundary hands
// out.
void eCOccluder_PS::SetMeshFileName(bCString const & a_strName)
{
    m_strMeshFileName = a_strName;
    if (eCEntity * pEntity = GetEntity())
    {
        CreateOccluder();
        pEntity->UpdateBoundary();
    }
}

// An empty name leaves the present geometry untouched instead of clearing it.
void eCOccluder_PS::CreateOccluder()
{
    if (!m_strMeshFileName.IsEmpty())
        CreateFromMesh();
}

void eCOccluder_PS::OnCacheIn()
{
    // Geometry that came from the stream is used as it is; the mesh is needed only when there are
    // no vertices.
    if (m_arrVertices.GetCount() == 0)
        CreateOccluder();
}

void eCOccluder_PS::OnCacheOut() {}

// The vertices and normals are stored in world space, so a moved entity needs them built again
// from the mesh. The matrices passed in are not used; CreateFromMesh asks the entity for its world
// matrix.
void eCOccluder_PS::OnUpdatedWorldMatrix(bCMatrix const &, bCMatrix const &)
{
    if (eCEntity * pEntity = GetEntity())
    {
        CreateOccluder();
        pEntity->UpdateBoundary();
    }
}

// The box is the mesh's own, untransformed, unlike the vertices, which are in world space.
void eCOccluder_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box = m_boxBoundary;
}

void eCOccluder_PS::CreateFromMesh()
{
    // Clearing first means that a mesh that cannot be fetched leaves no geometry of the former one
    // behind.
    ClearData();
    eSPortalMeshData Mesh;
    if (!g_GetPortalMesh(m_strMeshFileName, Mesh))
        return;
    // Without a geometry entity the mesh positions are taken as world positions.
    bCMatrix matWorld = bCMatrix::GetIdentity();
    if (eCGeometryEntity const * pEntity = GetGeometryEntity())
        matWorld = pEntity->GetWorldMatrix();
    BuildFromMesh(Mesh, matWorld);
}

// Welds the mesh's corners, turns them into world space, pairs the edges and splits the result
// into shapes. One open edge or one shape that is not convex rejects the whole mesh; the data is
// then empty, box included, and the answer is TSFalse.
TSBool eCOccluder_PS::BuildFromMesh(eSPortalMeshData const & a_Mesh, bCMatrix const & a_matWorld)
{
    ClearData();
    m_boxBoundary                                          = a_Mesh.m_Box;
    TSU32 const                               u32Positions = static_cast<TSU32>(a_Mesh.m_arrPositions.GetCount());
    TSU32 const                               u32Indices   = static_cast<TSU32>(a_Mesh.m_arrIndices.GetCount());
    std::unordered_map<SKey, TSU32, SKeyHash> mapWeld;
    for (TSI32 iSub = 0; iSub < a_Mesh.m_arrSubMeshes.GetCount(); ++iSub)
    {
        eSPortalMeshData::eSSubMesh const & Sub = a_Mesh.m_arrSubMeshes[iSub];
        if (Sub.m_u32FirstIndex > u32Indices)
            continue;
        // Clamps the range to the index array without a sum that could wrap. With 100 indices,
        // first 90 and count 30 the end is 90 + min(30, 10) = 100; the loop takes triangles at 90,
        // 93 and 96 and drops the one index left over.
        TSU32 const u32End = Sub.m_u32FirstIndex + std::min(Sub.m_u32IndexCount, u32Indices - Sub.m_u32FirstIndex);
        for (TSU32 i = Sub.m_u32FirstIndex; i + 3 <= u32End; i += 3)
        {
            TSU32 const arrIndex[3] = {a_Mesh.m_arrIndices[i], a_Mesh.m_arrIndices[i + 1], a_Mesh.m_arrIndices[i + 2]};
            // A triangle with a bad index is left out. In an otherwise closed mesh its neighbours
            // then have unpaired edges, and the build fails below.
            if (arrIndex[0] >= u32Positions || arrIndex[1] >= u32Positions || arrIndex[2] >= u32Positions)
                continue;
            bCVector const & vecP0 = a_Mesh.m_arrPositions[arrIndex[0]];
            bCVector const & vecP1 = a_Mesh.m_arrPositions[arrIndex[1]];
            bCVector const & vecP2 = a_Mesh.m_arrPositions[arrIndex[2]];
            eSTriangle       Triangle;
            // For now the sub-mesh number stands in for the shape, so BuildEdges pairs edges
            // within one sub-mesh only. BuildShapes replaces it with the number of the connected
            // shape.
            Triangle.m_iShape    = iSub;
            // The normal fits the reversed corner order P2, P1, P0 stored below. For P0 (0,0,0),
            // P1 (1,0,0), P2 (0,1,0) it is (1,-1,0) x (0,-1,0) = (0,0,-1).
            Triangle.m_vecNormal = bCVector::CrossProduct(vecP1 - vecP2, vecP0 - vecP2).GetNormalized();
            Triangle.m_vecNormal.SetTransformedDirection(Triangle.m_vecNormal, a_matWorld);
            // A matrix with scale changes the length of the direction, and the convexity test
            // needs unit normals to measure real distances.
            Triangle.m_vecNormal.Normalize();
            // Measured in mesh space. The area serves as a weight among the triangles of one
            // shape, and a uniform scale does not change such ratios.
            Triangle.m_fArea             = TriangleArea(vecP0, vecP1, vecP2);
            bCVector const * arrOrder[3] = {&vecP2, &vecP1, &vecP0};
            for (TSI32 k = 0; k < 3; ++k)
            {
                bCVector const & vecPoint = *arrOrder[k];
                SKey const       Key{{Bits(vecPoint.GetX()), Bits(vecPoint.GetY()), Bits(vecPoint.GetZ())}};
                // The offered index equals the present vertex count, so it is right exactly when
                // the vertex is new and added next. A known position returns the index it got the
                // first time.
                auto const       Found = mapWeld.try_emplace(Key, static_cast<TSU32>(m_arrVertices.GetCount()));
                if (Found.second)
                    m_arrVertices.Add(vecPoint);
                Triangle.m_arrVertices[k] = Found.first->second;
            }
            m_arrTriangles.Add(Triangle);
        }
    }
    // Moved after welding, so a vertex shared by several triangles is transformed once and the
    // weld compares the mesh's exact values.
    for (TSI32 i = 0; i < m_arrVertices.GetCount(); ++i)
        m_arrVertices[i] *= a_matWorld;
    BuildEdges();
    // An edge without a second triangle means a hole, or neighbours wound in opposite senses.
    // Outlines could not be traced across it.
    for (TSI32 i = 0; i < m_arrEdges.GetCount(); ++i)
        if (m_arrEdges[i].m_iSecond < 0)
        {
            ClearData();
            return TSFalse;
        }
    if (!BuildShapes())
    {
        ClearData();
        return TSFalse;
    }
    return TSTrue;
}

// Pairs each triangle side with the same side walked the other way by another triangle of the same
// shape number, and writes the edge indices back into the triangles. BuildFromMesh runs it with
// sub-mesh numbers; BuildShapes runs it again after sorting, when triangle indices and shape
// numbers have changed.
void eCOccluder_PS::BuildEdges()
{
    m_arrEdges.RemoveAll();
    // Unmatched edges by (start, end, shape), oldest first, chained through
    // arrNext, so that an edge meets the first unmatched reverse edge as a
    // search in list order would.
    struct SChain
    {
        TSI32 m_iHead = -1;
        TSI32 m_iTail = -1;
    };
    std::unordered_map<SKey, SChain, SKeyHash> mapOpen;
    bTValArray<TSI32>                          arrNext;
    // A closed mesh has 1.5 edges per triangle, so two per triangle leaves room: a box of 12
    // triangles has 18 edges, and 24 are reserved.
    mapOpen.reserve(static_cast<std::size_t>(m_arrTriangles.GetCount()) * 2);
    for (TSI32 t = 0; t < m_arrTriangles.GetCount(); ++t)
    {
        eSTriangle & Triangle = m_arrTriangles[t];
        for (TSI32 k = 0; k < 3; ++k)
        {
            TSU32 const u32Start = Triangle.m_arrVertices[k];
            TSU32 const u32End   = Triangle.m_arrVertices[(k + 1) % 3];
            TSU32 const u32Shape = static_cast<TSU32>(Triangle.m_iShape);
            // If triangle 0 opened edge 5 to 8, triangle 1 walking 8 to 5 looks up (5, 8) and
            // finds it. Two triangles that both walk 5 to 8 do not match, and both edges stay
            // open.
            auto        Reverse  = mapOpen.find(SKey{{u32End, u32Start, u32Shape}});
            if (Reverse != mapOpen.end() && Reverse->second.m_iHead >= 0)
            {
                TSI32 const iEdge           = Reverse->second.m_iHead;
                m_arrEdges[iEdge].m_iSecond = t;
                Triangle.m_arrEdges[k]      = static_cast<TSU32>(iEdge);
                Reverse->second.m_iHead     = arrNext[iEdge];
                // The tail has to be reset with the head. Otherwise the next edge with this key
                // would be linked behind an edge already paired, and the head would remain -1, so
                // no search could find it.
                if (Reverse->second.m_iHead < 0)
                    Reverse->second.m_iTail = -1;
                continue;
            }
            eSEdge Edge;
            Edge.m_u32Start   = u32Start;
            Edge.m_u32End     = u32End;
            Edge.m_iFirst     = t;
            Edge.m_iSecond    = -1;
            Edge.m_iShape     = Triangle.m_iShape;
            TSI32 const iEdge = m_arrEdges.GetCount();
            m_arrEdges.Add(Edge);
            // arrNext runs parallel to m_arrEdges: one entry per edge, added in the same step.
            arrNext.Add(-1);
            Triangle.m_arrEdges[k] = static_cast<TSU32>(iEdge);
            SChain & Chain         = mapOpen[SKey{{u32Start, u32End, u32Shape}}];
            if (Chain.m_iTail >= 0)
                arrNext[Chain.m_iTail] = iEdge;
            else
                Chain.m_iHead = iEdge;
            Chain.m_iTail = iEdge;
        }
    }
}

// Descending order, so shape 0 ends up last in the triangle array. Its purpose is to bring a
// shape's triangles together.
TSBool eCOccluder_PS::SortTriangles(eSTriangle const & a_Left, eSTriangle const & a_Right)
{
    return a_Left.m_iShape > a_Right.m_iShape;
}

// Numbers the connected groups of triangles, tests that they are convex, sorts the triangles by
// group and fills in the shapes' ranges and spheres. Needs the edges of BuildEdges with both
// triangles set. After TSFalse the arrays are half converted, so BuildFromMesh clears them.
TSBool eCOccluder_PS::BuildShapes()
{
    TSI32 const iTriangles = m_arrTriangles.GetCount();
    // The sub-mesh numbers have done their work in the edge pairing; -1 now means not yet reached
    // by the fill.
    for (TSI32 t = 0; t < iTriangles; ++t)
        m_arrTriangles[t].m_iShape = -1;
    TSI32             iShapes = 0;
    bTValArray<TSI32> arrStack;
    for (TSI32 t = 0; t < iTriangles; ++t)
    {
        if (m_arrTriangles[t].m_iShape >= 0)
            continue;
        m_arrTriangles[t].m_iShape = iShapes;
        arrStack.Add(t);
        // Flood fill across shared edges with a stack of its own instead of recursion, so a large
        // mesh cannot exhaust the call stack. A triangle gets its number when it is pushed, which
        // keeps it from being pushed twice.
        while (arrStack.GetCount())
        {
            TSI32 const iCurrent = arrStack.GetLast();
            arrStack.RemoveAt(arrStack.GetCount() - 1);
            for (TSU32 u32Edge : m_arrTriangles[iCurrent].m_arrEdges)
                for (TSI32 iNext : {m_arrEdges[u32Edge].m_iFirst, m_arrEdges[u32Edge].m_iSecond})
                    if (iNext >= 0 && m_arrTriangles[iNext].m_iShape < 0)
                    {
                        m_arrTriangles[iNext].m_iShape = iShapes;
                        arrStack.Add(iNext);
                    }
        }
        ++iShapes;
    }

    // Convexity: over all planes of a shape, no vertex of the shape may lie
    // more than the tolerance on both sides. The shape's vertices stand for
    // those of its other triangles (a triangle's own lie on its plane).
    bTValArray<TSI32> arrVertexShape;
    arrVertexShape.SetCount(m_arrVertices.GetCount());
    for (TSI32 v = 0; v < arrVertexShape.GetCount(); ++v)
        arrVertexShape[v] = -1;
    bTObjArray<bTValArray<TSU32>> arrVertices;
    arrVertices.SetCount(iShapes);
    for (TSI32 t = 0; t < iTriangles; ++t)
        for (TSU32 u32Vertex : m_arrTriangles[t].m_arrVertices)
            if (arrVertexShape[u32Vertex] != m_arrTriangles[t].m_iShape)
            {
                // A welded vertex belongs to one shape only: shapes meet
                // in no edge, but may touch in a vertex; it is then listed
                // for each shape it touches.
                arrVertexShape[u32Vertex] = m_arrTriangles[t].m_iShape;
                // The marker remembers just the last shape, so a vertex whose triangles alternate
                // between two shapes can be listed twice. That costs a repeated test and does not
                // change the result.
                arrVertices[m_arrTriangles[t].m_iShape].Add(u32Vertex);
            }
    bTValArray<TSU8> arrFront;
    bTValArray<TSU8> arrBack;
    arrFront.SetCount(iShapes);
    arrBack.SetCount(iShapes);
    for (TSI32 s = 0; s < iShapes; ++s)
        arrFront[s] = arrBack[s] = 0;
    for (TSI32 t = 0; t < iTriangles; ++t)
    {
        eSTriangle const &        Triangle = m_arrTriangles[t];
        TSI32 const               s        = Triangle.m_iShape;
        // The plane and the points must be in the same space, which is why normals and vertices
        // were both moved to world space earlier.
        bCPlane const             Plane(Triangle.m_vecNormal, m_arrVertices[Triangle.m_arrVertices[0]]);
        bTValArray<TSU32> const & arrShape = arrVertices[s];
        // The flags belong to the shape and carry over from plane to plane. With outward normals a
        // box sets just the back flag; in an L-shaped block a face at the inner corner has
        // vertices in front while others have them behind, and both flags are set.
        for (TSI32 i = 0; i < arrShape.GetCount() && !(arrFront[s] && arrBack[s]); ++i)
        {
            TSF32 const fDistance = Plane.ClassifyPoint(m_arrVertices[arrShape[i]]);
            if (fDistance < -ms_fConvexEpsilon)
                arrBack[s] = 1;
            else if (fDistance > ms_fConvexEpsilon)
                arrFront[s] = 1;
        }
        if (arrFront[s] && arrBack[s])
            return TSFalse;
    }

    // The triangle indices held by m_arrEdges are out of date from here until BuildEdges runs
    // below; the steps between use only vertices and shape numbers.
    std::stable_sort(&m_arrTriangles[0], &m_arrTriangles[0] + iTriangles,
                     [](eSTriangle const & a_Left, eSTriangle const & a_Right)
                     { return SortTriangles(a_Left, a_Right); });
    m_arrShapes.SetCount(iShapes);
    for (TSI32 s = 0; s < iShapes; ++s)
    {
        m_arrShapes[s] = eSShape();
        // The sphere must start out empty, as the loop below grows it vertex by vertex.
        m_arrShapes[s].m_Sphere.Invalidate();
    }
    // Walking backwards, the last index written for a shape is its lowest. Shape numbers 0, 1, 0,
    // 2 sort to 2, 1, 0, 0; shape 0 is met at 3 and then at 2, giving first 2 and count 2.
    for (TSI32 t = iTriangles - 1; t >= 0; --t)
    {
        eSTriangle const & Triangle = m_arrTriangles[t];
        eSShape &          Shape    = m_arrShapes[Triangle.m_iShape];
        Shape.m_u32FirstTriangle    = static_cast<TSU32>(t);
        ++Shape.m_u32TriangleCount;
        for (TSU32 u32Vertex : Triangle.m_arrVertices)
            Shape.m_Sphere.Merge(m_arrVertices[u32Vertex]);
    }
    // With the triangles grouped, new edges are created shape by shape as well, so a shape's edges
    // form one range. Pairs found earlier lie within one connected shape, so no edge is left open
    // this time.
    BuildEdges();
    for (TSI32 e = m_arrEdges.GetCount() - 1; e >= 0; --e)
    {
        eSShape & Shape      = m_arrShapes[m_arrEdges[e].m_iShape];
        Shape.m_u32FirstEdge = static_cast<TSU32>(e);
        ++Shape.m_u32EdgeCount;
    }
    return TSTrue;
}

// Tests the entity's world box first, as it is far cheaper than the triangles. Only the surface
// counts: a volume that meets the box but no triangle gives TSFalse, as does an occluder without a
// geometry entity.
TSBool eCOccluder_PS::Intersects(bCFrustum & a_Volume) const
{
    eCGeometryEntity const * pEntity = GetGeometryEntity();
    if (!pEntity)
        return TSFalse;
    bCBox const & boxWorld = pEntity->GetWorldNodeBoundary();
    if (!boxWorld.IsValid() || !a_Volume.Intersects(boxWorld))
        return TSFalse;
    for (TSI32 t = 0; t < m_arrTriangles.GetCount(); ++t)
    {
        eSTriangle const & Triangle = m_arrTriangles[t];
        bCTriangle const   Corners(m_arrVertices[Triangle.m_arrVertices[0]], m_arrVertices[Triangle.m_arrVertices[1]],
                                   m_arrVertices[Triangle.m_arrVertices[2]]);
        if (a_Volume.Intersects(Corners))
            return TSTrue;
    }
    return TSFalse;
}

void eCOccluder_PS::AddPortalTo(bCFrustum const & a_Volume, eCPortalCell_PS * a_pCell)
{
    // A null cell and a cell that is not a room both end here, without adding a portal.
    eCPortalRoom_PS * pRoom = dynamic_cast<eCPortalRoom_PS *>(a_pCell);
    if (!pRoom)
        return;
    eCPortalBSP::eSPortalRect Rect;
    if (!pRoom->GetPortalBSP().ComputePortalRect(a_Volume, Rect))
        return;
    eCPortal &                  Portal = m_arrPortals.AddNew();
    eCPortalBSP::eSPortalRect & Target = Portal.GetPortalRect();
    // Reversing the corners and negating the normal go together: order 0, 1, 2, 3 becomes 3, 2, 1,
    // 0, so the portal faces the other way and its winding still fits its normal.
    for (TSI32 i = 0; i < 4; ++i)
        Target.m_arrCorners[i] = Rect.m_arrCorners[3 - i];
    Target.m_vecNormal = -Rect.m_vecNormal;
    Portal.SetCell(pRoom);
    Portal.SetArea(eCPortal::ComputeArea(Target));
}

// Appends the vertex indices of one outline, walking along facing triangles. For a quad seen
// face-on with triangles (0,1,2) and (0,2,3), starting at edge 0-1, it adds 0 and 1, crosses the
// diagonal, then adds 2 and 3 and closes at 0. On TSFalse the indices added so far remain, and
// AddOccluder cuts them off.
TSBool eCOccluder_PS::TraceLoop(eSShape const & a_Shape, TSU32 a_u32Edge, bTValArray<TSU32> & a_arrIndices)
{
    auto IsSilhouette = [this](TSU32 a_u32Index)
    {
        eSEdge const & Edge = m_arrEdges[a_u32Index];
        return m_arrTriangleFacing[Edge.m_iFirst] != m_arrTriangleFacing[Edge.m_iSecond];
    };
    // The edge's start and end in the winding of the triangle.
    auto StartIn = [this](TSU32 a_u32Index, TSI32 a_iTriangle)
    {
        eSEdge const & Edge = m_arrEdges[a_u32Index];
        return Edge.m_iFirst == a_iTriangle ? Edge.m_u32Start : Edge.m_u32End;
    };
    auto EndIn = [this](TSU32 a_u32Index, TSI32 a_iTriangle)
    {
        eSEdge const & Edge = m_arrEdges[a_u32Index];
        return Edge.m_iFirst == a_iTriangle ? Edge.m_u32End : Edge.m_u32Start;
    };

    m_arrEdgeVisited[a_u32Edge] = 1;
    eSEdge const & First        = m_arrEdges[a_u32Edge];
    // The walk starts in the facing one of the two triangles and stays on facing triangles, since
    // it crosses just those edges that are not part of the silhouette.
    TSI32          iTriangle    = m_arrTriangleFacing[First.m_iFirst] ? First.m_iFirst : First.m_iSecond;
    TSU32 const    u32LoopStart = StartIn(a_u32Edge, iTriangle);
    a_arrIndices.Add(u32LoopStart);
    // An edge that starts and ends in the same vertex is a finished loop of one index, which the
    // caller discards as too short.
    if (EndIn(a_u32Edge, iTriangle) == u32LoopStart)
        return TSTrue;
    TSU32 u32Current = a_u32Edge;
    // Every step moves to another edge of the shape, and each edge can be
    // met from its two triangles: more steps mean data the build would not
    // make.
    TSU64 const u64MaxSteps = static_cast<TSU64>(a_Shape.m_u32EdgeCount) * 2 + 3;
    for (TSU64 u64Step = 0; u64Step < u64MaxSteps; ++u64Step)
    {
        eSTriangle const & Triangle = m_arrTriangles[iTriangle];
        TSI32              k        = 0;
        while (k < 3 && Triangle.m_arrEdges[k] != u32Current)
            ++k;
        if (k == 3)
            return TSFalse;
        // The side after the current one begins at the vertex where the outline has arrived.
        TSU32 const u32Next = Triangle.m_arrEdges[(k + 1) % 3];
        if (IsSilhouette(u32Next))
        {
            // Marked so that AddOccluder does not begin a second loop from an edge already part of
            // this one.
            m_arrEdgeVisited[u32Next] = 1;
            if (EndIn(u32Next, iTriangle) == u32LoopStart)
            {
                a_arrIndices.Add(StartIn(u32Next, iTriangle));
                return TSTrue;
            }
            a_arrIndices.Add(StartIn(u32Next, iTriangle));
            u32Current = u32Next;
            continue;
        }
        eSEdge const & Edge = m_arrEdges[u32Next];
        // Crossing to the neighbour turns around the same outline vertex: the shared edge ends
        // there in the neighbour's winding, so its following side starts there again. This goes on
        // until a silhouette edge comes up.
        iTriangle           = Edge.m_iFirst == iTriangle ? Edge.m_iSecond : Edge.m_iFirst;
        u32Current          = u32Next;
    }
    return TSFalse;
}

// Appends one descriptor per closed outline, with its indices, to arrays that may already hold
// those of other occluders; existing entries are not touched. Shapes that look too small or lie
// outside the view add nothing.
TSBool eCOccluder_PS::AddOccluder(eIOccluderView const & a_View, bTValArray<eSOccluderDesc> & a_arrDescs,
                                  bTValArray<TSU32> & a_arrIndices)
{
    bCVector const  vecCamera = a_View.GetCameraPosition();
    bCVector4 const vecZ      = a_View.GetCameraZProjection();
    m_arrDebugIndices.RemoveAll();
    m_arrDebugLoops.RemoveAll();
    eCPortalAdmin const * pAdmin = eCPortalAdmin::GetInstance();
    TSBool const          bDebug = pAdmin && pAdmin->IsRenderOccluderEnabled();
    // Sized for the whole occluder but filled shape by shape; entries of skipped shapes hold old
    // values and are not read, as a shape's edges join triangles of that same shape.
    m_arrEdgeVisited.SetCount(m_arrEdges.GetCount());
    m_arrTriangleFacing.SetCount(m_arrTriangles.GetCount());
    for (TSI32 s = 0; s < m_arrShapes.GetCount(); ++s)
    {
        eSShape const & Shape = m_arrShapes[s];
        if (a_View.CalculateAreaFactor(Shape.m_Sphere) < ms_fMinAreaFactor || a_View.CullCamera(Shape.m_Sphere) == 0)
            continue;
        // The supporting plane's normal: the area-weighted normal of all the
        // shape's camera-facing triangles. Those along the silhouette alone
        // can sum to a normal across the view (a box seen face-on), whose
        // plane would hide what stands between camera and occluder.
        bCVector vecWeighted(0.0f, 0.0f, 0.0f);
        for (TSU32 t = Shape.m_u32FirstTriangle; t < Shape.m_u32FirstTriangle + Shape.m_u32TriangleCount; ++t)
        {
            eSTriangle const & Triangle = m_arrTriangles[t];
            // A triangle faces the camera when the camera is on the side its normal points to.
            // Camera at the origin, corner (0,0,5), normal (0,0,-1): the product is -5, so it
            // faces. Inside a convex shape all triangles agree, no silhouette edge exists and
            // nothing is added.
            m_arrTriangleFacing[t] =
                (m_arrVertices[Triangle.m_arrVertices[0]] - vecCamera).GetDotProduct(Triangle.m_vecNormal) < 0.0f;
            if (m_arrTriangleFacing[t])
                vecWeighted += Triangle.m_vecNormal * Triangle.m_fArea;
        }
        for (TSU32 e = Shape.m_u32FirstEdge; e < Shape.m_u32FirstEdge + Shape.m_u32EdgeCount; ++e)
            m_arrEdgeVisited[e] = 0;
        TSU32 u32Start = static_cast<TSU32>(a_arrIndices.GetCount());
        for (TSU32 e = Shape.m_u32FirstEdge; e < Shape.m_u32FirstEdge + Shape.m_u32EdgeCount; ++e)
        {
            eSEdge const & Edge = m_arrEdges[e];
            if (m_arrEdgeVisited[e] || m_arrTriangleFacing[Edge.m_iFirst] == m_arrTriangleFacing[Edge.m_iSecond])
                continue;
            TSBool const bClosed  = TraceLoop(Shape, e, a_arrIndices);
            TSU32 const  u32Count = static_cast<TSU32>(a_arrIndices.GetCount()) - u32Start;
            // Fewer than three points enclose no area. Cutting back to u32Start removes this
            // loop's indices and leaves those of earlier loops in place.
            if (!bClosed || u32Count < 3)
                a_arrIndices.SetCount(static_cast<TSI32>(u32Start));
            else
            {
                eSOccluderDesc Desc;
                // A pointer into this occluder's own array, so the descriptor is valid only until
                // the vertices are rebuilt or cleared. The indices are given as an offset instead,
                // because a_arrIndices may move in memory as it grows.
                Desc.m_pVertices      = &m_arrVertices[0];
                Desc.m_u32FirstIndex  = u32Start;
                Desc.m_u32IndexCount  = u32Count;
                bCVector const * pFar = &m_arrVertices[0];
                for (TSU32 i = u32Start; i < u32Start + u32Count; ++i)
                {
                    bCVector const & vecVertex = m_arrVertices[a_arrIndices[i]];
                    // Depth along the view from the camera's depth column: with (0, 0, 1, -10) a
                    // vertex at z = 25 has depth 15. The greatest depth on the outline becomes the
                    // priority, and its vertex carries the plane.
                    TSF32 const      fDepth    = vecVertex.GetX() * vecZ.GetX() + vecVertex.GetY() * vecZ.GetY() +
                                         vecVertex.GetZ() * vecZ.GetZ() + vecZ.GetW();
                    if (fDepth > Desc.m_fPriority)
                    {
                        Desc.m_fPriority = fDepth;
                        pFar             = &vecVertex;
                    }
                }
                bCVector const vecNormal = vecWeighted.GetNormalized();
                // The last term puts the farthest outline vertex on the plane. For normal (0,0,-1)
                // and vertex (0,0,25) it is 25, and -25 + 25 = 0 there; a camera at smaller z is
                // on the positive side.
                Desc.m_Plane =
                    bCPlane(vecNormal.GetX(), vecNormal.GetY(), vecNormal.GetZ(), -vecNormal.GetDotProduct(*pFar));
                a_arrDescs.Add(Desc);
                if (bDebug)
                {
                    eSDebugLoop Loop;
                    Loop.m_u32Start = static_cast<TSU32>(m_arrDebugIndices.GetCount());
                    Loop.m_u32Count = u32Count;
                    // The indices are copied because a_arrIndices belongs to the caller, while
                    // these are drawn later in OnRenderDebug.
                    for (TSU32 i = u32Start; i < u32Start + u32Count; ++i)
                        m_arrDebugIndices.Add(a_arrIndices[i]);
                    m_arrDebugLoops.Add(Loop);
                }
            }
            u32Start = static_cast<TSU32>(a_arrIndices.GetCount());
        }
    }
    return TSTrue;
}

void eCOccluder_PS::OnRenderDebug()
{
    eCPortalAdmin const * pAdmin = eCPortalAdmin::GetInstance();
    eIDebugDrawSink *     pSink  = g_GetDebugDrawSink();
    if (pAdmin && pAdmin->IsRenderOccluderEnabled() && m_arrDebugLoops.GetCount() && pSink)
    {
        bTValArray<bCVector> arrLines;
        for (TSI32 i = 0; i < m_arrDebugLoops.GetCount(); ++i)
        {
            eSDebugLoop const & Loop = m_arrDebugLoops[i];
            for (TSU32 k = 0; k < Loop.m_u32Count; ++k)
            {
                TSU32 const u32From = m_arrDebugIndices[Loop.m_u32Start + k];
                // The modulo closes the outline: with 4 indices the last segment runs from entry 3
                // back to entry 0.
                TSU32 const u32To   = m_arrDebugIndices[Loop.m_u32Start + (k + 1) % Loop.m_u32Count];
                arrLines.Add(m_arrVertices[u32From]);
                arrLines.Add(m_arrVertices[u32To]);
            }
        }
        // The vertices are already in world space, so the entity's matrix must not be applied
        // again.
        pSink->SetWorldMatrix(bCMatrix::GetIdentity());
        pSink->DrawLineList(arrLines, ms_u32DebugColour, TSFalse, TSFalse);
    }
    // Emptied even when nothing was drawn, so an outline is shown once at most per AddOccluder
    // call.
    m_arrDebugIndices.RemoveAll();
    m_arrDebugLoops.RemoveAll();
    eCPortalCell_PS::OnRenderDebug();
}

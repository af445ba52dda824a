// Cooking: our own format for triangle meshes and convex hulls, written by
// NxCookTriangleMesh / NxCookConvexMesh and read by the SDK's mesh creation.
//
// Layout (little-endian):
//   char[4] tag      "TMSH" (triangle mesh) or "CVXH" (convex hull)
//   u16     version  1
//   u16     flags    bit 0: a u16 material per triangle follows the indices
//   u32     payload  bytes that follow
//   triangle mesh:  u32 vertex count (1-2,000,000), u32 triangle count
//                   (<= 4,000,000), 3 x f32 per vertex, 3 x u32 per
//                   triangle, [u16 per triangle]
//   convex hull:    u32 vertex count (4-256), 3 x f32 per vertex
// The reader checks the tag, the version, the payload against its contents,
// the bytes the stream has left, the caps, finite coordinates and indices
// below the vertex count: it takes what cooking writes and nothing else (a
// mesh without vertices, which cooking refuses, would be read and then not
// written again). Once the header is read, a bad mesh consumes exactly its
// payload, so the stream stays in step for whatever follows it.

#include <cmath>
#include <cstring>

#include "platform/physx/ts_physxinternal.h"

using namespace physx_impl;

namespace
{
    NxU32 const g_u32MaxVertices  = 2000000;
    NxU32 const g_u32MaxTriangles = 4000000;
    NxU16 const g_u16Version      = 1;

    NxU32 Tag(char const * a_pc)
    {
        return NxU32(NxU8(a_pc[0])) | (NxU32(NxU8(a_pc[1])) << 8) | (NxU32(NxU8(a_pc[2])) << 16) |
               (NxU32(NxU8(a_pc[3])) << 24);
    }

    NxVec3 PointAt(void const * a_pBase, NxU32 a_u32Stride, NxU32 a_u32Index)
    {
        NxF32 v[3];
        std::memcpy(v, static_cast<char const *>(a_pBase) + size_t(a_u32Index) * a_u32Stride, sizeof(v));
        return NxVec3(v[0], v[1], v[2]);
    }

    NxU32 IndexAt(NxSimpleTriangleMesh const & a_Desc, NxU32 a_u32Triangle, int a_iCorner)
    {
        char const * p =
            static_cast<char const *>(a_Desc.triangles) + size_t(a_u32Triangle) * a_Desc.triangleStrideBytes;
        if (a_Desc.flags & NX_MF_16_BIT_INDICES)
        {
            NxU16 u;
            std::memcpy(&u, p + 2 * a_iCorner, 2);
            return u;
        }
        NxU32 u;
        std::memcpy(&u, p + 4 * a_iCorner, 4);
        return u;
    }

    // Reads what is left of a bad payload so that the stream stays in step.
    void Skip(NxStream const & a_Stream, NxU32 a_u32Bytes)
    {
        NxU8 arrBuffer[4096];
        while (a_u32Bytes)
        {
            NxU32 const n = a_u32Bytes < sizeof(arrBuffer) ? a_u32Bytes : NxU32(sizeof(arrBuffer));
            a_Stream.readBuffer(arrBuffer, n);
            a_u32Bytes -= n;
        }
    }

    // Reads the header; false (nothing more read) on a wrong tag or version.
    bool ReadHeader(NxStream const & a_Stream, char const * a_pcTag, NxU16 & a_u16Flags, NxU32 & a_u32Payload)
    {
        NxU32 const u32Tag     = a_Stream.readDword();
        NxU16 const u16Version = a_Stream.readWord();
        a_u16Flags             = a_Stream.readWord();
        a_u32Payload           = a_Stream.readDword();
        return u32Tag == Tag(a_pcTag) && u16Version == g_u16Version && a_u32Payload <= a_Stream.getRemaining();
    }

    bool ReadVertices(NxStream const & a_Stream, NxU32 a_u32Count, std::vector<NxVec3> & a_arrOut)
    {
        a_arrOut.resize(a_u32Count);
        bool bFinite = true;
        for (NxVec3 & v : a_arrOut)
        {
            v.x = a_Stream.readFloat(), v.y = a_Stream.readFloat(), v.z = a_Stream.readFloat();
            bFinite = bFinite && v.isFinite();
        }
        return bFinite;
    }
} // namespace

CTriangleMesh * physx_impl::ReadTriangleMesh(NxStream const & a_Stream)
{
    NxU16 u16Flags;
    NxU32 u32Payload;
    if (!ReadHeader(a_Stream, "TMSH", u16Flags, u32Payload))
        return nullptr;
    if (u32Payload < 8)
    {
        Skip(a_Stream, u32Payload);
        return nullptr;
    }
    NxU32 const u32Vertices  = a_Stream.readDword();
    NxU32 const u32Triangles = a_Stream.readDword();
    bool const  bMaterials   = (u16Flags & 1) != 0;
    // The payload must hold exactly what the counts say; checked before any
    // allocation, so a lying count costs nothing.
    std::uint64_t const u64Need = 8 + std::uint64_t(u32Vertices) * 12 + std::uint64_t(u32Triangles) * 12 +
                                  (bMaterials ? std::uint64_t(u32Triangles) * 2 : 0);
    if (u32Vertices == 0 || u32Vertices > g_u32MaxVertices || u32Triangles > g_u32MaxTriangles || u64Need != u32Payload)
    {
        Skip(a_Stream, u32Payload - 8);
        return nullptr;
    }
    std::vector<NxVec3> arrVertices;
    bool                bGood = ReadVertices(a_Stream, u32Vertices, arrVertices);
    std::vector<NxU32>  arrIndices(size_t(u32Triangles) * 3);
    for (NxU32 & i : arrIndices)
    {
        i     = a_Stream.readDword();
        bGood = bGood && i < u32Vertices;
    }
    std::vector<NxU16> arrMaterials;
    if (bMaterials)
    {
        arrMaterials.resize(u32Triangles);
        for (NxU16 & m : arrMaterials)
            m = a_Stream.readWord();
    }
    if (!bGood)
        return nullptr;
    return new CTriangleMesh(std::move(arrVertices), std::move(arrIndices), std::move(arrMaterials));
}

CConvexMesh * physx_impl::ReadConvexMesh(NxStream const & a_Stream)
{
    NxU16 u16Flags;
    NxU32 u32Payload;
    if (!ReadHeader(a_Stream, "CVXH", u16Flags, u32Payload))
        return nullptr;
    if (u32Payload < 4)
    {
        Skip(a_Stream, u32Payload);
        return nullptr;
    }
    NxU32 const u32Vertices = a_Stream.readDword();
    if (u32Vertices < 4 || u32Vertices > 256 || 4 + std::uint64_t(u32Vertices) * 12 != u32Payload)
    {
        Skip(a_Stream, u32Payload - 4);
        return nullptr;
    }
    std::vector<NxVec3> arrVertices;
    if (!ReadVertices(a_Stream, u32Vertices, arrVertices))
        return nullptr;
    return new CConvexMesh(std::move(arrVertices));
}

bool NxCookTriangleMesh(NxTriangleMeshDesc const & desc, NxStream & stream)
{
    if (!desc.isValid() || desc.numVertices > g_u32MaxVertices || desc.numTriangles > g_u32MaxTriangles)
        return false;
    for (NxU32 i = 0; i < desc.numVertices; ++i)
        if (!PointAt(desc.points, desc.pointStrideBytes, i).isFinite())
            return false;
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
        for (int c = 0; c < 3; ++c)
            if (IndexAt(desc, t, c) >= desc.numVertices)
                return false;
    bool const  bMaterials = desc.materialIndices != nullptr;
    NxU32 const u32Payload =
        8 + desc.numVertices * 12 + desc.numTriangles * 12 + (bMaterials ? desc.numTriangles * 2 : 0);
    stream.storeDword(Tag("TMSH")).storeWord(g_u16Version).storeWord(bMaterials ? 1 : 0).storeDword(u32Payload);
    stream.storeDword(desc.numVertices).storeDword(desc.numTriangles);
    for (NxU32 i = 0; i < desc.numVertices; ++i)
    {
        NxVec3 const v = PointAt(desc.points, desc.pointStrideBytes, i);
        stream.storeFloat(v.x).storeFloat(v.y).storeFloat(v.z);
    }
    for (NxU32 t = 0; t < desc.numTriangles; ++t)
    {
        NxU32 a = IndexAt(desc, t, 0), b = IndexAt(desc, t, 1), c = IndexAt(desc, t, 2);
        if (desc.flags & NX_MF_FLIPNORMALS)
            std::swap(b, c);
        stream.storeDword(a).storeDword(b).storeDword(c);
    }
    if (bMaterials)
    {
        NxU32 const u32Stride = desc.materialIndexStride ? desc.materialIndexStride : 2;
        for (NxU32 t = 0; t < desc.numTriangles; ++t)
        {
            NxU16 m;
            std::memcpy(&m, static_cast<char const *>(desc.materialIndices) + size_t(t) * u32Stride, 2);
            stream.storeWord(m);
        }
    }
    return true;
}

bool NxCookConvexMesh(NxConvexMeshDesc const & desc, NxStream & stream)
{
    if (!desc.isValid())
        return false;
    for (NxU32 i = 0; i < desc.numVertices; ++i)
        if (!PointAt(desc.points, desc.pointStrideBytes, i).isFinite())
            return false;
    stream.storeDword(Tag("CVXH")).storeWord(g_u16Version).storeWord(0).storeDword(4 + desc.numVertices * 12);
    stream.storeDword(desc.numVertices);
    for (NxU32 i = 0; i < desc.numVertices; ++i)
    {
        NxVec3 const v = PointAt(desc.points, desc.pointStrideBytes, i);
        stream.storeFloat(v.x).storeFloat(v.y).storeFloat(v.z);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Meshes
// ---------------------------------------------------------------------------

CTriangleMesh::CTriangleMesh(std::vector<NxVec3> && a_arrVertices, std::vector<NxU32> && a_arrIndices,
                             std::vector<NxU16> && a_arrMaterials)
    : m_arrVertices(std::move(a_arrVertices)), m_arrIndices(std::move(a_arrIndices)),
      m_arrMaterials(std::move(a_arrMaterials))
{
    if (m_arrIndices.empty() || m_arrVertices.empty())
        return;
    // The library reads the arrays in place.
    m_pArray = new btTriangleIndexVertexArray(
        int(m_arrIndices.size() / 3), reinterpret_cast<int *>(m_arrIndices.data()), 3 * sizeof(NxU32),
        int(m_arrVertices.size()), reinterpret_cast<btScalar *>(&m_arrVertices[0].x), sizeof(NxVec3));
    m_pBvh = new btBvhTriangleMeshShape(m_pArray, true, true);
}

CTriangleMesh::~CTriangleMesh()
{
    delete m_pBvh;
    delete m_pArray;
}

NxU32 CTriangleMesh::getCount(NxU32, int what) const
{
    return what == 0 ? NxU32(m_arrVertices.size()) : NxU32(m_arrIndices.size() / 3);
}

NxMaterialIndex CTriangleMesh::getTriangleMaterial(NxU32 t) const
{
    return t < m_arrMaterials.size() ? m_arrMaterials[t] : NxMaterialIndex(0xFFFF);
}

NxU32 CConvexMesh::getCount(NxU32, int what) const
{
    return what == 0 ? NxU32(m_arrVertices.size()) : 0;
}

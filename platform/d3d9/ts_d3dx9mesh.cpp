// The D3DX meshes of the stand-in: mesh objects over a vertex and an index
// buffer of the device, the stock shapes, adjacency, validation, cleaning,
// simplification by edge collapse and a simple UV atlas partition.

#include "ts_d3d9device.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace d3d9
{
    namespace
    {
        // Marks an edge without a neighbour in adjacency arrays. The same value means "not yet
        // assigned" for new vertex numbers and charts further down. Face counts stay at or below 1
        // << 24, so a test such as u32Other < u32Faces rejects this marker as well.
        constexpr TSU32 g_u32NoFace   = 0xFFFFFFFFu;
        constexpr TSF32 g_fPi         = 3.14159265358979f;
        // The element types and usages below carry the numbers that D3DVERTEXELEMENT9 stores in
        // its Type and Usage bytes, so OffsetOf can compare them directly with an application's
        // own declaration.
        constexpr TSU8  g_u8Float1    = 0;
        constexpr TSU8  g_u8Float2    = 1;
        constexpr TSU8  g_u8Float3    = 2;
        constexpr TSU8  g_u8Float4    = 3;
        constexpr TSU8  g_u8Colour    = 4;
        constexpr TSU8  g_u8Position  = 0;
        constexpr TSU8  g_u8Normal    = 3;
        constexpr TSU8  g_u8TexCoord  = 5;
        constexpr TSU8  g_u8ColourUse = 10;
        // No mesh beyond this many faces or vertices.
        constexpr TSU32 g_u32MaxElements = 1u << 24;

        // Bytes taken by an element type, looked up by its number; g_u8Float3, for example, gives
        // 12. Numbers outside the table count as 0 bytes, so such an element adds nothing beyond
        // its offset when the stride is worked out.
        TSU32 TypeSize(TSU8 a_u8Type)
        {
            static TSU8 const s_arrSizes[17] = {4, 8, 12, 16, 4, 4, 4, 8, 4, 4, 8, 4, 8, 4, 4, 4, 8};
            return a_u8Type < 17 ? s_arrSizes[a_u8Type] : 0;
        }

        // The elements of a flexible vertex format (positions, normal,
        // colours, texture sets); false for a format the stand-in does not
        // lay out.
        bool DeclFromFVF(TSU32 a_u32FVF, std::vector<D3DVERTEXELEMENT9> & a_arrElements)
        {
            // The elements follow in the fixed order that a flexible vertex format prescribes,
            // each starting where the last one ended. Position, normal and one set of two floats
            // give offsets 0, 12 and 24 and a stride of 32. Any other kind of position is refused,
            // and the list is then left empty.
            a_arrElements.clear();
            TSU16 u16Offset = 0;
            if ((a_u32FVF & D3DFVF_POSITION_MASK) != D3DFVF_XYZ)
                return false;
            a_arrElements.push_back({0, u16Offset, g_u8Float3, 0, g_u8Position, 0});
            u16Offset += 12;
            if (a_u32FVF & D3DFVF_NORMAL)
            {
                a_arrElements.push_back({0, u16Offset, g_u8Float3, 0, g_u8Normal, 0});
                u16Offset += 12;
            }
            if (a_u32FVF & D3DFVF_DIFFUSE)
            {
                a_arrElements.push_back({0, u16Offset, g_u8Colour, 0, g_u8ColourUse, 0});
                u16Offset += 4;
            }
            if (a_u32FVF & D3DFVF_SPECULAR)
            {
                a_arrElements.push_back({0, u16Offset, g_u8Colour, 0, g_u8ColourUse, 1});
                u16Offset += 4;
            }
            TSU32 const u32Sets = (a_u32FVF & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
            for (TSU32 i = 0; i < u32Sets && i < 8; ++i)
            {
                // Each texture set has two bits in the format, starting at bit 16, and their
                // values do not follow the number of floats: 0 means two floats, 1 three, 2 four
                // and 3 one. The table must keep this order.
                static TSU8 const s_arrTypes[4] = {g_u8Float2, g_u8Float3, g_u8Float4, g_u8Float1};
                TSU8 const        u8Type        = s_arrTypes[(a_u32FVF >> (16 + 2 * i)) & 3];
                a_arrElements.push_back({0, u16Offset, u8Type, 0, g_u8TexCoord, static_cast<TSU8>(i)});
                u16Offset = static_cast<TSU16>(u16Offset + TypeSize(u8Type));
            }
            a_arrElements.push_back(D3DDECL_END);
            return true;
        }

        HRESULT MakeBuffer(ID3DXBuffer ** a_ppBuffer, void const * a_pData, TSU32 a_u32Size)
        {
            *a_ppBuffer    = nullptr;
            // The out pointer is cleared first, so a caller that cleans up after a failure can
            // test it. A size of zero makes the buffer but copies nothing, which allows a null
            // data pointer.
            HRESULT Result = D3DXCreateBuffer(a_u32Size, a_ppBuffer);
            if (SUCCEEDED(Result) && a_u32Size)
                std::memcpy((*a_ppBuffer)->GetBufferPointer(), a_pData, a_u32Size);
            return Result;
        }

        // Three packed floats, 12 bytes, laid out like a position at the start of a vertex.
        // CMesh::Position and the UV projection copy raw vertex bytes straight into it, so no
        // field may be added or moved.
        struct SVec
        {
            TSF32 x, y, z;
        };
        SVec Sub(SVec a_A, SVec a_B)
        {
            return {a_A.x - a_B.x, a_A.y - a_B.y, a_A.z - a_B.z};
        }
        SVec Cross(SVec a_A, SVec a_B)
        {
            return {a_A.y * a_B.z - a_A.z * a_B.y, a_A.z * a_B.x - a_A.x * a_B.z, a_A.x * a_B.y - a_A.y * a_B.x};
        }
        TSF32 Dot(SVec a_A, SVec a_B)
        {
            return a_A.x * a_B.x + a_A.y * a_B.y + a_A.z * a_B.z;
        }
        // A vector without length comes back as zero instead of being divided by zero. The chart
        // growing in D3DXUVAtlasPartition relies on this: the normal of a face without area gives
        // a dot product of 0 with everything.
        SVec Normalised(SVec a_A)
        {
            TSF32 const fLength = std::sqrt(Dot(a_A, a_A));
            return fLength > 0.0f ? SVec{a_A.x / fLength, a_A.y / fLength, a_A.z / fLength} : SVec{0, 0, 0};
        }

        // Holds one reference to the device and one to each of its two buffers. The counts and the
        // layout are fixed at construction, and the buffers come only with MakeBuffers, so a mesh
        // must go through NewMesh before any method that locks or hands out a buffer is called.
        class CMesh : public TObject<ID3DXMesh>
        {
        public:
            CMesh(IDirect3DDevice9 * a_pDevice, TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options,
                  TSU32 a_u32FVF, std::vector<D3DVERTEXELEMENT9> a_arrElements)
                : m_pDevice(a_pDevice), m_u32Faces(a_u32Faces), m_u32Vertices(a_u32Vertices),
                  m_u32Options(a_u32Options), m_u32FVF(a_u32FVF), m_arrElements(std::move(a_arrElements))
            {
                m_pDevice->AddRef();
                // The stride is the furthest end of any element in stream 0, not the sum of the
                // sizes, so gaps and elements listed out of order are covered. The end marker has
                // stream 0xFF and is passed over. A layout with nothing in stream 0 leaves the
                // stride at 0, which NewMesh refuses.
                for (D3DVERTEXELEMENT9 const & Element : m_arrElements)
                    if (Element.Stream == 0)
                        m_u32Stride = std::max<TSU32>(m_u32Stride, Element.Offset + TypeSize(Element.Type));
            }
            ~CMesh() override
            {
                // Either buffer can be null here, because NewMesh also releases a mesh whose
                // MakeBuffers failed halfway or was never reached.
                if (m_pVertices)
                    m_pVertices->Release();
                if (m_pIndices)
                    m_pIndices->Release();
                m_pDevice->Release();
            }

            HRESULT MakeBuffers()
            {
                // Sizes are worked out in 64 bits, since 1 << 24 vertices of 256 bytes are 1 << 32
                // bytes, which would wrap to 0 in 32 bits. Only after the check against the
                // resource limit may they be narrowed for the device.
                TSU64 const u64VertexBytes = static_cast<TSU64>(m_u32Vertices) * m_u32Stride;
                TSU64 const u64IndexBytes  = static_cast<TSU64>(m_u32Faces) * 3 * IndexSize();
                if (u64VertexBytes > g_u64MaxResourceBytes || u64IndexBytes > g_u64MaxResourceBytes)
                    return E_OUTOFMEMORY;
                // The pools of the two buffers are chosen separately, by bits 0x10 and 0x20 for
                // the vertices and 0x100 and 0x200 for the indices. System memory wins if both
                // bits of a pair are set, and the default pool is taken if neither is.
                D3DPOOL const enuVertexPool = (m_u32Options & 0x10)   ? D3DPOOL_SYSTEMMEM
                                              : (m_u32Options & 0x20) ? D3DPOOL_MANAGED
                                                                      : D3DPOOL_DEFAULT;
                D3DPOOL const enuIndexPool  = (m_u32Options & 0x100)   ? D3DPOOL_SYSTEMMEM
                                              : (m_u32Options & 0x200) ? D3DPOOL_MANAGED
                                                                       : D3DPOOL_DEFAULT;
                HRESULT       Result = m_pDevice->CreateVertexBuffer(static_cast<TSU32>(u64VertexBytes), 0, m_u32FVF,
                                                                     enuVertexPool, &m_pVertices, nullptr);
                // If the index buffer fails after this point, the vertex buffer stays in its
                // member and goes with the mesh, so nothing is released here.
                if (FAILED(Result))
                    return Result;
                return m_pDevice->CreateIndexBuffer(static_cast<TSU32>(u64IndexBytes), 0,
                                                    Is32Bit() ? D3DFMT_INDEX32 : D3DFMT_INDEX16, enuIndexPool,
                                                    &m_pIndices, nullptr);
            }

            bool  Is32Bit() const { return (m_u32Options & D3DXMESH_32BIT) != 0; }
            TSU32 IndexSize() const { return Is32Bit() ? 4 : 2; }
            // The offset of an element of stream 0, or -1.
            TSI32 OffsetOf(TSU8 a_u8Usage, TSU8 a_u8Index, TSU8 a_u8Type) const
            {
                // Usage, usage index and type must all match, so a position of four floats is not
                // found when three are asked for. Callers compare the result with 0 to demand that
                // the position comes first in the vertex; the -1 of a missing element fails that
                // same test.
                for (D3DVERTEXELEMENT9 const & Element : m_arrElements)
                    if (Element.Stream == 0 && Element.Usage == a_u8Usage && Element.UsageIndex == a_u8Index &&
                        Element.Type == a_u8Type)
                        return Element.Offset;
                return -1;
            }
            std::vector<D3DVERTEXELEMENT9> const & Elements() const { return m_arrElements; }

            // Copies of the vertices and the indices (as 32 bits).
            bool ReadVertices(std::vector<TSU8> & a_arrBytes)
            {
                // The copy lets callers work on the vertices without holding the lock and change
                // them without touching the mesh. It has exactly vertices times stride bytes, the
                // size that WriteVertices expects back.
                void * pData = nullptr;
                if (FAILED(LockVertexBuffer(D3DLOCK_READONLY, &pData)))
                    return false;
                TSU8 const * pBytes = static_cast<TSU8 const *>(pData);
                a_arrBytes.assign(pBytes, pBytes + static_cast<std::size_t>(m_u32Vertices) * m_u32Stride);
                UnlockVertexBuffer();
                return true;
            }
            bool ReadIndices(std::vector<TSU32> & a_arrIndices)
            {
                void * pData = nullptr;
                if (FAILED(LockIndexBuffer(D3DLOCK_READONLY, &pData)))
                    return false;
                a_arrIndices.resize(static_cast<std::size_t>(m_u32Faces) * 3);
                // Indices of 16 bits are widened, so the algorithms below handle a single index
                // type whatever the mesh stores. The values are not checked against the vertex
                // count; each caller has to do that before it uses them to address vertices.
                for (std::size_t i = 0; i < a_arrIndices.size(); ++i)
                    a_arrIndices[i] =
                        Is32Bit() ? static_cast<TSU32 const *>(pData)[i] : static_cast<TSU16 const *>(pData)[i];
                UnlockIndexBuffer();
                return true;
            }
            bool WriteVertices(TSU8 const * a_pBytes)
            {
                void * pData = nullptr;
                if (FAILED(LockVertexBuffer(0, &pData)))
                    return false;
                // The source must hold at least vertices times stride bytes, as the length comes
                // from the mesh and not from the caller.
                std::memcpy(pData, a_pBytes, static_cast<std::size_t>(m_u32Vertices) * m_u32Stride);
                return SUCCEEDED(UnlockVertexBuffer());
            }
            bool WriteIndices(TSU32 const * a_pu32Indices)
            {
                void * pData = nullptr;
                if (FAILED(LockIndexBuffer(0, &pData)))
                    return false;
                for (std::size_t i = 0; i < static_cast<std::size_t>(m_u32Faces) * 3; ++i)
                {
                    // Narrowing to 16 bits loses nothing for an index below the vertex count,
                    // because NewMesh allows at most 0x10000 vertices without the 32-bit option,
                    // which makes 65535 the highest index.
                    if (Is32Bit())
                        static_cast<TSU32 *>(pData)[i] = a_pu32Indices[i];
                    else
                        static_cast<TSU16 *>(pData)[i] = static_cast<TSU16>(a_pu32Indices[i]);
                }
                return SUCCEEDED(UnlockIndexBuffer());
            }
            SVec Position(std::vector<TSU8> const & a_arrBytes, TSU32 a_u32Vertex) const
            {
                SVec Position;
                // The position is taken from the first 12 bytes of the vertex, so callers first
                // make sure that OffsetOf places it at 0, and that the vertex number is below the
                // count. Copying the bytes avoids reading floats through a byte pointer that may
                // not be aligned for them.
                std::memcpy(&Position, &a_arrBytes[static_cast<std::size_t>(a_u32Vertex) * m_u32Stride], 12);
                return Position;
            }

            // --- ID3DXMesh ---
            TSU32   GetNumFaces() override { return m_u32Faces; }
            TSU32   GetNumVertices() override { return m_u32Vertices; }
            TSU32   GetFVF() override { return m_u32FVF; }
            TSU32   GetNumBytesPerVertex() override { return m_u32Stride; }
            TSU32   GetOptions() override { return m_u32Options; }
            HRESULT GetDeclaration(D3DVERTEXELEMENT9 * a_pElements) override
            {
                if (!a_pElements)
                    return D3DERR_INVALIDCALL;
                // The end marker is part of the stored elements and is copied too, so the caller's
                // array needs room for it. The creating functions accept at most MAX_FVF_DECL_SIZE
                // entries with the marker included, and an array of that length is enough.
                std::copy(m_arrElements.begin(), m_arrElements.end(), a_pElements);
                return D3D_OK;
            }
            HRESULT GetDevice(IDirect3DDevice9 ** a_ppDevice) override
            {
                if (!a_ppDevice)
                    return D3DERR_INVALIDCALL;
                *a_ppDevice = m_pDevice;
                // The caller receives a reference of its own and must release it, as MeshLike
                // does; the same goes for the two buffer getters below.
                m_pDevice->AddRef();
                return D3D_OK;
            }
            HRESULT GetVertexBuffer(IDirect3DVertexBuffer9 ** a_ppBuffer) override
            {
                if (!a_ppBuffer)
                    return D3DERR_INVALIDCALL;
                *a_ppBuffer = m_pVertices;
                m_pVertices->AddRef();
                return D3D_OK;
            }
            HRESULT GetIndexBuffer(IDirect3DIndexBuffer9 ** a_ppBuffer) override
            {
                if (!a_ppBuffer)
                    return D3DERR_INVALIDCALL;
                *a_ppBuffer = m_pIndices;
                m_pIndices->AddRef();
                return D3D_OK;
            }
            HRESULT LockVertexBuffer(TSU32 a_u32Flags, void ** a_ppData) override
            {
                // Offset 0 and size 0 lock the whole buffer in Direct3D 9.
                return m_pVertices->Lock(0, 0, a_ppData, a_u32Flags);
            }
            HRESULT UnlockVertexBuffer() override { return m_pVertices->Unlock(); }
            HRESULT LockIndexBuffer(TSU32 a_u32Flags, void ** a_ppData) override
            {
                return m_pIndices->Lock(0, 0, a_ppData, a_u32Flags);
            }
            HRESULT UnlockIndexBuffer() override { return m_pIndices->Unlock(); }
            HRESULT GenerateAdjacency(TSF32 a_fEpsilon, TSU32 * a_pu32Adjacency) override;

        private:
            IDirect3DDevice9 *             m_pDevice;
            IDirect3DVertexBuffer9 *       m_pVertices = nullptr;
            IDirect3DIndexBuffer9 *        m_pIndices  = nullptr;
            TSU32                          m_u32Faces;
            TSU32                          m_u32Vertices;
            TSU32                          m_u32Options;
            TSU32                          m_u32FVF;
            TSU32                          m_u32Stride = 0;
            std::vector<D3DVERTEXELEMENT9> m_arrElements;
        };

        // Gets from the interface to the class with its raw read and write helpers. An ID3DXMesh
        // of some other class gives null just as a null pointer does, so the callers turn both
        // down with a single test.
        CMesh * MeshOf(ID3DXMesh * a_pMesh)
        {
            return a_pMesh ? dynamic_cast<CMesh *>(a_pMesh) : nullptr;
        }

        // A new mesh with its buffers; the result of the buffers' creation.
        HRESULT NewMesh(IDirect3DDevice9 * a_pDevice, TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options,
                        TSU32 a_u32FVF, std::vector<D3DVERTEXELEMENT9> a_arrElements, CMesh ** a_ppMesh)
        {
            *a_ppMesh = nullptr;
            // Empty meshes are refused here, so every mesh that exists has at least one face and
            // one vertex. With 16-bit indices 0x10000 vertices still fit, numbered 0 to 65535, and
            // one more does not.
            if (!a_pDevice || a_u32Faces == 0 || a_u32Vertices == 0 || a_u32Faces > g_u32MaxElements ||
                a_u32Vertices > g_u32MaxElements || (!(a_u32Options & D3DXMESH_32BIT) && a_u32Vertices > 0x10000))
                return D3DERR_INVALIDCALL;
            CMesh * pMesh =
                new CMesh(a_pDevice, a_u32Faces, a_u32Vertices, a_u32Options, a_u32FVF, std::move(a_arrElements));
            // A stride of 0 would make vertex buffers of no bytes, and MeshLike divides by the
            // stride. Refusing it here lets the other functions rely on a stride above zero.
            if (pMesh->GetNumBytesPerVertex() == 0)
            {
                pMesh->Release();
                return D3DERR_INVALIDCALL;
            }
            HRESULT const Result = pMesh->MakeBuffers();
            if (FAILED(Result))
            {
                // Releasing the mesh also gives back its device reference and whichever buffer was
                // already made.
                pMesh->Release();
                return Result;
            }
            *a_ppMesh = pMesh;
            return D3D_OK;
        }

        // A new mesh filled with the vertex bytes and the indices (three a
        // face).
        HRESULT FilledMesh(IDirect3DDevice9 * a_pDevice, TSU32 a_u32Options, TSU32 a_u32FVF,
                           std::vector<D3DVERTEXELEMENT9> const & a_arrElements, TSU8 const * a_pBytes,
                           TSU32 a_u32Vertices, std::vector<TSU32> const & a_arrIndices, CMesh ** a_ppMesh)
        {
            // The face count comes from the indices, so an empty index list ends in
            // D3DERR_INVALIDCALL from NewMesh.
            HRESULT const Result = NewMesh(a_pDevice, static_cast<TSU32>(a_arrIndices.size() / 3), a_u32Vertices,
                                           a_u32Options, a_u32FVF, a_arrElements, a_ppMesh);
            if (FAILED(Result))
                return Result;
            // The mesh is handed out only when both buffers are filled. After a failed write it is
            // released and the out pointer cleared again, so on any failure the caller has nothing
            // to release.
            if ((*a_ppMesh)->WriteVertices(a_pBytes) && (*a_ppMesh)->WriteIndices(a_arrIndices.data()))
                return D3D_OK;
            (*a_ppMesh)->Release();
            *a_ppMesh = nullptr;
            return E_FAIL;
        }

        // The same with the device, layout and options of another mesh
        // (and more options).
        HRESULT MeshLike(CMesh * a_pSource, TSU32 a_u32MoreOptions, std::vector<TSU8> const & a_arrBytes,
                         std::vector<TSU32> const & a_arrIndices, CMesh ** a_ppMesh)
        {
            // GetDevice adds a reference, which is given back after the new mesh has taken its
            // own. The vertex count follows from the bytes and the stride of the source, so the
            // byte array must hold whole vertices of that same layout.
            IDirect3DDevice9 * pDevice = nullptr;
            a_pSource->GetDevice(&pDevice);
            HRESULT const Result = FilledMesh(pDevice, a_pSource->GetOptions() | a_u32MoreOptions, a_pSource->GetFVF(),
                                              a_pSource->Elements(), a_arrBytes.data(),
                                              static_cast<TSU32>(a_arrBytes.size() / a_pSource->GetNumBytesPerVertex()),
                                              a_arrIndices, a_ppMesh);
            pDevice->Release();
            return Result;
        }

        // Vertices whose positions lie within epsilon of each other share
        // one representative: found over the vertices sorted by x.
        std::vector<TSU32> Representatives(std::vector<SVec> const & a_arrPositions, TSF32 a_fEpsilon)
        {
            // Returns, for each vertex, the number of the vertex that stands for it. Each one
            // starts as its own representative and takes over that of an earlier match in the
            // sorted order, so the numbers are those of real vertices and equal numbers mean
            // merged vertices.
            std::size_t const  Count = a_arrPositions.size();
            std::vector<TSU32> arrRep(Count);
            std::vector<TSU32> arrOrder(Count);
            for (TSU32 i = 0; i < Count; ++i)
                arrRep[i] = arrOrder[i] = i;
            std::sort(arrOrder.begin(), arrOrder.end(),
                      [&](TSU32 a_A, TSU32 a_B) { return a_arrPositions[a_A].x < a_arrPositions[a_B].x; });
            // A negative epsilon counts as 0, which still merges vertices whose coordinates are
            // equal.
            TSF32 const fEpsilon = a_fEpsilon < 0.0f ? 0.0f : a_fEpsilon;
            for (std::size_t i = 0; i < Count; ++i)
            {
                TSU32 const u32Vertex = arrOrder[i];
                SVec const  Position  = a_arrPositions[u32Vertex];
                // Walks back over the vertices with a smaller or equal x. Because of the sorting,
                // the first one further away than epsilon in x ends the search: every one before
                // it is at least as far away. Without the sort this break would miss matches.
                for (std::size_t j = i; j-- > 0;)
                {
                    SVec const Other = a_arrPositions[arrOrder[j]];
                    if (Position.x - Other.x > fEpsilon)
                        break;
                    // Closeness is tested per axis, so the reach is a box and not a ball: with an
                    // epsilon of 1, an offset of (1, 1, 1) still matches.
                    if (std::fabs(Position.y - Other.y) <= fEpsilon && std::fabs(Position.z - Other.z) <= fEpsilon)
                    {
                        // Taking the representative of the match, not the match itself, joins
                        // chains. With an epsilon of 1 and x values of 0, 0.8 and 1.6, the third
                        // vertex matches the second and ends up with the first, though those two
                        // are 1.6 apart.
                        arrRep[u32Vertex] = arrRep[arrOrder[j]];
                        break;
                    }
                }
            }
            return arrRep;
        }

        // Adjacency of faces given by representative vertices: the face that
        // shares each edge (either direction), the first one found.
        void AdjacencyOf(std::vector<TSU32> const & a_arrIndices, std::vector<TSU32> const & a_arrRep,
                         TSU32 * a_pu32Adjacency)
        {
            // The output needs three entries a face, where entry f * 3 + e belongs to the edge
            // from corner e to corner e + 1, with the last edge going back to corner 0. The map
            // remembers for each edge the entry that still waits for a partner. Every index must
            // be a valid position in the representatives.
            std::size_t const                Faces = a_arrIndices.size() / 3;
            std::unordered_map<TSU64, TSU32> mapEdges;
            auto                             Key = [](TSU32 a_A, TSU32 a_B)
            { return a_A < a_B ? (static_cast<TSU64>(a_A) << 32) | a_B : (static_cast<TSU64>(a_B) << 32) | a_A; };
            std::vector<std::pair<TSU64, TSU32>> arrEdges;
            // Room for every edge being different, the most there can be, so the map need not grow
            // while it is filled.
            mapEdges.reserve(Faces * 3);
            for (std::size_t i = 0; i < Faces * 3; ++i)
                a_pu32Adjacency[i] = g_u32NoFace;
            for (TSU32 f = 0; f < Faces; ++f)
            {
                for (TSU32 e = 0; e < 3; ++e)
                {
                    // Edges are compared by representatives, so faces meet across vertices that
                    // are separate in the mesh but lie at the same place, such as the corners of a
                    // box, where each side has its own vertices.
                    TSU32 const u32A = a_arrRep[a_arrIndices[f * 3 + e]];
                    TSU32 const u32B = a_arrRep[a_arrIndices[f * 3 + (e + 1) % 3]];
                    // Both ends have merged into one point, so this is no edge; its entry stays
                    // without a neighbour.
                    if (u32A == u32B)
                        continue;
                    TSU64 const u64Key = Key(u32A, u32B);
                    auto const  It     = mapEdges.find(u64Key);
                    if (It == mapEdges.end())
                    {
                        mapEdges.emplace(u64Key, f * 3 + e);
                        continue;
                    }
                    // Pair the edge with the first one of the other face that
                    // is still free.
                    TSU32 const u32Other = It->second;
                    // An edge joins two faces at most. Once a pair is made, the map entry is
                    // marked as used up, and a third face on the same edge finds the marker and
                    // keeps no neighbour. The test on the face number stops a face from becoming
                    // its own neighbour when two of its edges merge.
                    if (u32Other != g_u32NoFace && a_pu32Adjacency[u32Other] == g_u32NoFace && u32Other / 3 != f)
                    {
                        a_pu32Adjacency[u32Other]  = f;
                        a_pu32Adjacency[f * 3 + e] = u32Other / 3;
                        It->second                 = g_u32NoFace;
                    }
                }
            }
        }

        // --- shapes ---

        struct SShape
        {
            std::vector<TSF32> m_arrVertices; // position and normal
            std::vector<TSU32> m_arrIndices;

            TSU32 Add(SVec a_Position, SVec a_Normal)
            {
                // Six floats make one vertex, so the size gives the number of the vertex about to
                // be added. The shape builders use the returned number as the base for the ring
                // that follows it, which works as long as nothing else is added in between.
                TSU32 const u32Index     = static_cast<TSU32>(m_arrVertices.size() / 6);
                TSF32 const arrValues[6] = {a_Position.x, a_Position.y, a_Position.z,
                                            a_Normal.x,   a_Normal.y,   a_Normal.z};
                m_arrVertices.insert(m_arrVertices.end(), arrValues, arrValues + 6);
                return u32Index;
            }
            void Face(TSU32 a_A, TSU32 a_B, TSU32 a_C)
            {
                m_arrIndices.push_back(a_A);
                m_arrIndices.push_back(a_B);
                m_arrIndices.push_back(a_C);
            }
        };

        // Makes the mesh of a shape (position and normal, 16-bit indices,
        // managed) and its adjacency.
        HRESULT MeshOfShape(IDirect3DDevice9 * a_pDevice, SShape const & a_Shape, ID3DXMesh ** a_ppMesh,
                            ID3DXBuffer ** a_ppAdjacency)
        {
            // This layout is 24 bytes a vertex, the same as the six floats that SShape::Add
            // stores, so the float array can be written to the buffer as it is.
            std::vector<D3DVERTEXELEMENT9> arrElements;
            DeclFromFVF(D3DFVF_XYZ | D3DFVF_NORMAL, arrElements);
            CMesh * pMesh = nullptr;
            // The shapes have 16-bit indices, so a shape of more than 65536 vertices is refused
            // further down with D3DERR_INVALIDCALL, whatever limits the creating function has
            // checked.
            HRESULT Result =
                FilledMesh(a_pDevice, D3DXMESH_MANAGED, D3DFVF_XYZ | D3DFVF_NORMAL, arrElements,
                           reinterpret_cast<TSU8 const *>(a_Shape.m_arrVertices.data()),
                           static_cast<TSU32>(a_Shape.m_arrVertices.size() / 6), a_Shape.m_arrIndices, &pMesh);
            if (FAILED(Result))
                return Result;
            if (a_ppAdjacency)
            {
                // An epsilon of 0 is enough to connect faces across vertices that were doubled for
                // the sake of their normals. On a box, each side has four vertices of its own, but
                // their positions equal those of the neighbouring sides, so the adjacency runs
                // over the box edges.
                std::vector<TSU32> arrAdjacency(a_Shape.m_arrIndices.size());
                pMesh->GenerateAdjacency(0.0f, arrAdjacency.data());
                Result = MakeBuffer(a_ppAdjacency, arrAdjacency.data(),
                                    static_cast<TSU32>(arrAdjacency.size() * sizeof(TSU32)));
                if (FAILED(Result))
                {
                    // The out pointer of the mesh is set only at the very end, so a failed
                    // adjacency buffer leaves the caller without a mesh as well as without
                    // adjacency.
                    pMesh->Release();
                    return Result;
                }
            }
            *a_ppMesh = pMesh;
            return D3D_OK;
        }

        // A box of four vertices per side, centred at the origin.
        void AddBox(SShape & a_Shape, SVec a_Centre, SVec a_Half)
        {
            // The box is built around the centre passed in, which D3DXCreateBox sets to the origin
            // and D3DXCreateTextA to the middle of a character cell. Each side has vertices of its
            // own because its normal is flat: 24 vertices and 12 faces in all.
            static TSF32 const s_arrNormals[6][3] = {{-1, 0, 0}, {0, 1, 0}, {1, 0, 0},
                                                     {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
            for (auto const & arrNormal : s_arrNormals)
            {
                SVec const Normal = {arrNormal[0], arrNormal[1], arrNormal[2]};
                // Two axes across the side, so that u x v = normal.
                SVec const  U = std::fabs(Normal.y) > 0.5f ? SVec{0, 0, Normal.y} : SVec{0, 1, 0};
                SVec const  V = Cross(U, Normal);
                TSU32       arrCorners[4];
                TSF32 const arrSigns[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
                for (TSU32 c = 0; c < 4; ++c)
                {
                    // The normal is one of the main axes and U and V are the other two, so each
                    // component of the direction is exactly 1 or -1. Multiplied by the half sizes,
                    // this gives a corner of the box, and different sides get exactly equal corner
                    // positions.
                    SVec const Direction = {Normal.x + U.x * arrSigns[c][0] + V.x * arrSigns[c][1],
                                            Normal.y + U.y * arrSigns[c][0] + V.y * arrSigns[c][1],
                                            Normal.z + U.z * arrSigns[c][0] + V.z * arrSigns[c][1]};
                    arrCorners[c] =
                        a_Shape.Add({a_Centre.x + Direction.x * a_Half.x, a_Centre.y + Direction.y * a_Half.y,
                                     a_Centre.z + Direction.z * a_Half.z},
                                    Normal);
                }
                // For the side with normal (1, 0, 0), U is (0, 1, 0) and V is (0, 0, -1). The
                // first three corner directions are (1, -1, 1), (1, -1, -1) and (1, 1, -1), and
                // the cross product of the edges from the first corner points along +x. The order
                // of the corners thus makes the face agree with its normal.
                a_Shape.Face(arrCorners[0], arrCorners[1], arrCorners[2]);
                a_Shape.Face(arrCorners[0], arrCorners[2], arrCorners[3]);
            }
        }

        // A body of revolution around y: a ring of `a_u32Slices` vertices for
        // each inner point of the profile (radius, height), a pole at each
        // end.
        void AddLathe(SShape & a_Shape, std::vector<std::pair<TSF32, TSF32>> const & a_arrProfile, TSU32 a_u32Slices)
        {
            // The first and last points of the profile are the poles and get one vertex each; only
            // their heights are used for positions. At least three points are needed, since one
            // ring must exist for the fans at both ends. The result has 2 + slices * rings
            // vertices and 2 * slices * rings faces.
            std::size_t const Rings    = a_arrProfile.size() - 2;
            TSU32 const       u32Top   = a_Shape.Add({0, a_arrProfile.front().second, 0}, {0, 1, 0});
            TSU32 const       u32First = u32Top + 1;
            for (std::size_t r = 0; r < Rings; ++r)
            {
                TSF32 const fRadius = a_arrProfile[r + 1].first;
                TSF32 const fHeight = a_arrProfile[r + 1].second;
                // The normal of the profile at this point.
                TSF32 const fDr = a_arrProfile[r + 2].first - a_arrProfile[r].first;
                // The direction from the previous point to the next one, turned by a right angle,
                // gives the normal. With the profile (0, 1), (1, 0), (0, -1) the middle point has
                // a change of 0 in radius and -2 in height, so its normal points straight
                // outwards. The profile must run from top to bottom, or the normals point inwards.
                TSF32 const fDh = a_arrProfile[r + 2].second - a_arrProfile[r].second;
                for (TSU32 s = 0; s < a_u32Slices; ++s)
                {
                    TSF32 const fAngle = 2.0f * g_fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_u32Slices);
                    TSF32 const fCos   = std::cos(fAngle);
                    TSF32 const fSin   = std::sin(fAngle);
                    // Vertices go in ring by ring and slice by slice, so slice s of ring r has the
                    // number u32First + r * slices + s. The faces below rely on this order.
                    a_Shape.Add({fRadius * fCos, fHeight, fRadius * fSin}, Normalised({-fDh * fCos, fDr, -fDh * fSin}));
                }
            }
            TSU32 const u32Bottom = a_Shape.Add({0, a_arrProfile.back().second, 0}, {0, -1, 0});
            for (TSU32 s = 0; s < a_u32Slices; ++s)
            {
                // The last slice joins the first one again, so no ring has a doubled vertex at its
                // seam.
                TSU32 const u32Next = (s + 1) % a_u32Slices;
                a_Shape.Face(u32Top, u32First + u32Next, u32First + s);
                // Joins each ring to the one below it with two triangles a slice. With a single
                // ring the loop does not run, and only the fans to the two poles remain.
                for (std::size_t r = 0; r + 1 < Rings; ++r)
                {
                    TSU32 const u32Ring = u32First + static_cast<TSU32>(r) * a_u32Slices;
                    TSU32 const u32Down = u32Ring + a_u32Slices;
                    a_Shape.Face(u32Ring + s, u32Ring + u32Next, u32Down + s);
                    a_Shape.Face(u32Ring + u32Next, u32Down + u32Next, u32Down + s);
                }
                TSU32 const u32Last = u32First + static_cast<TSU32>(Rings - 1) * a_u32Slices;
                a_Shape.Face(u32Last + s, u32Last + u32Next, u32Bottom);
            }
        }

        // The attribute makes the compiler check the arguments against the format. Text beyond 127
        // characters is cut off by vsnprintf; the messages in use stay below 100 even with the
        // largest numbers.
        __attribute__((format(printf, 1, 2))) std::string Format(char const * a_pcFormat, ...)
        {
            char    acLine[128];
            va_list Arguments;
            va_start(Arguments, a_pcFormat);
            std::vsnprintf(acLine, sizeof(acLine), a_pcFormat, Arguments);
            va_end(Arguments);
            return acLine;
        }

        // The report is optional, so a missing out pointer counts as success. The size includes
        // the closing zero, and the buffer can be read as a C string.
        HRESULT ReportBuffer(std::string const & a_strText, ID3DXBuffer ** a_ppBuffer)
        {
            if (!a_ppBuffer)
                return D3D_OK;
            return MakeBuffer(a_ppBuffer, a_strText.c_str(), static_cast<TSU32>(a_strText.size() + 1));
        }
    } // namespace

    // Merges vertices by position with Representatives, then pairs the edges with AdjacencyOf. The
    // caller's array must hold three entries a face. Epsilon only decides which vertices count as
    // one; the mesh itself is not changed.
    HRESULT CMesh::GenerateAdjacency(TSF32 a_fEpsilon, TSU32 * a_pu32Adjacency)
    {
        CCall Call(ECall::Mesh_GenerateAdjacency, g_FloatArg(a_fEpsilon));
        if (Call.Injected())
            return Call.Done(Call.Injection());
        if (!a_pu32Adjacency || OffsetOf(g_u8Position, 0, g_u8Float3) != 0)
            return Call.Invalid();
        std::vector<TSU8>  arrBytes;
        std::vector<TSU32> arrIndices;
        if (!ReadVertices(arrBytes) || !ReadIndices(arrIndices))
            return Call.Done(E_FAIL);
        std::vector<SVec> arrPositions(m_u32Vertices);
        for (TSU32 i = 0; i < m_u32Vertices; ++i)
            arrPositions[i] = Position(arrBytes, i);
        std::vector<TSU32> arrRep = Representatives(arrPositions, a_fEpsilon);
        // Indices outside the vertices keep their own number.
        for (TSU32 & u32Index : arrIndices)
            if (u32Index >= m_u32Vertices)
            {
                // Each occurrence gets a new place at the end that stands for itself; with 4
                // vertices, two indices of 9 become 4 and 5. No edge at such a corner is shared
                // with another face, and AdjacencyOf never reads beyond the representatives.
                arrRep.push_back(static_cast<TSU32>(arrRep.size()));
                u32Index = static_cast<TSU32>(arrRep.size() - 1);
            }
        AdjacencyOf(arrIndices, arrRep, a_pu32Adjacency);
        return Call.Done(D3D_OK);
    }
} // namespace d3d9

using namespace d3d9;

extern "C" HRESULT D3DXCreateMesh(TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options,
                                  D3DVERTEXELEMENT9 const * a_pDeclaration, IDirect3DDevice9 * a_pDevice,
                                  ID3DXMesh ** a_ppMesh)
{
    CCall Call(ECall::D3DXCreateMesh, a_u32Faces, a_u32Vertices, a_u32Options);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    if (!a_ppMesh || !a_pDeclaration)
        return Call.Invalid();
    *a_ppMesh = nullptr;
    std::vector<D3DVERTEXELEMENT9> arrElements;
    // Copies the declaration up to and including its end marker, which has stream 0xFF. The number
    // of entries is not known beforehand, so the limit keeps the loop from running on through
    // memory if the marker is missing.
    for (TSU32 i = 0;; ++i)
    {
        if (i == MAX_FVF_DECL_SIZE)
            return Call.Invalid();
        arrElements.push_back(a_pDeclaration[i]);
        if (a_pDeclaration[i].Stream == 0xFF)
            break;
    }
    CMesh * pMesh  = nullptr;
    // The format code is 0, as the layout came from a declaration; GetFVF then reports 0 and the
    // vertex buffer is created without a format.
    HRESULT Result = NewMesh(a_pDevice, a_u32Faces, a_u32Vertices, a_u32Options, 0, arrElements, &pMesh);
    // An invalid call goes through Call.Invalid like the argument checks above. Other failures are
    // returned as they are, and the mesh pointer is null then because NewMesh cleared it.
    if (Result == D3DERR_INVALIDCALL)
        return Call.Invalid();
    *a_ppMesh = pMesh;
    return Call.Done(Result);
}

extern "C" HRESULT D3DXCreateMeshFVF(TSU32 a_u32Faces, TSU32 a_u32Vertices, TSU32 a_u32Options, TSU32 a_u32FVF,
                                     IDirect3DDevice9 * a_pDevice, ID3DXMesh ** a_ppMesh)
{
    CCall Call(ECall::D3DXCreateMesh, a_u32Faces, a_u32Vertices, a_u32Options, a_u32FVF);
    if (Call.Injected())
        return Call.Done(Call.Injection());
    std::vector<D3DVERTEXELEMENT9> arrElements;
    // The format is turned into elements before anything is created, so a format that DeclFromFVF
    // does not lay out counts as an invalid call. The mesh keeps both forms: the elements for its
    // own offsets and the format for GetFVF and the vertex buffer.
    if (!a_ppMesh || !DeclFromFVF(a_u32FVF, arrElements))
        return Call.Invalid();
    *a_ppMesh      = nullptr;
    CMesh * pMesh  = nullptr;
    HRESULT Result = NewMesh(a_pDevice, a_u32Faces, a_u32Vertices, a_u32Options, a_u32FVF, arrElements, &pMesh);
    if (Result == D3DERR_INVALIDCALL)
        return Call.Invalid();
    *a_ppMesh = pMesh;
    return Call.Done(Result);
}

namespace
{
    // The common start of a stock mesh: counted, failure injection, out
    // pointers cleared.
    bool BeginStock(CCall & a_Call, IDirect3DDevice9 * a_pDevice, ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency,
                    HRESULT & a_Result)
    {
        // The out pointers are cleared before the first possible failure, injected ones included,
        // so a caller that looks at them after any failure finds null. The adjacency pointer may
        // be missing; the mesh pointer and the device may not. On false, a_Result holds the
        // finished result and the caller must return it without going on.
        if (a_ppAdjacency)
            *a_ppAdjacency = nullptr;
        if (a_ppMesh)
            *a_ppMesh = nullptr;
        if (a_Call.Injected())
        {
            a_Result = a_Call.Done(a_Call.Injection());
            return false;
        }
        if (!a_pDevice || !a_ppMesh)
        {
            a_Result = a_Call.Invalid();
            return false;
        }
        return true;
    }
} // namespace

extern "C" HRESULT D3DXCreateBox(IDirect3DDevice9 * a_pDevice, TSF32 a_fWidth, TSF32 a_fHeight, TSF32 a_fDepth,
                                 ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency)
{
    // All stock shapes are recorded under one call, and the first argument tells them apart: 0
    // box, 1 cylinder, 2 polygon, 3 sphere, 4 torus, 5 teapot and 6 text.
    CCall   Call(ECall::D3DXCreateStockMesh, 0);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // Written as "not at least zero" so that a NaN is refused too, since it fails every
    // comparison; "less than zero" would let it through. The other shapes test their sizes the
    // same way. A size of exactly 0 is allowed and gives a flat box.
    if (!(a_fWidth >= 0.0f) || !(a_fHeight >= 0.0f) || !(a_fDepth >= 0.0f))
        return Call.Invalid();
    SShape Shape;
    AddBox(Shape, {0, 0, 0}, {a_fWidth / 2, a_fHeight / 2, a_fDepth / 2});
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreateCylinder(IDirect3DDevice9 * a_pDevice, TSF32 a_fRadius1, TSF32 a_fRadius2, TSF32 a_fLength,
                                      TSU32 a_u32Slices, TSU32 a_u32Stacks, ID3DXMesh ** a_ppMesh,
                                      ID3DXBuffer ** a_ppAdjacency)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 1, a_u32Slices, a_u32Stacks);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // The caps bound the work done before the mesh is created, but do not promise that it will be.
    // The shape has 2 * (slices + 1) + (stacks + 1) * slices vertices, 34 for 8 slices and 1
    // stack, and must stay within 65536 for its 16-bit indices.
    if (!(a_fRadius1 >= 0.0f) || !(a_fRadius2 >= 0.0f) || !(a_fLength >= 0.0f) || a_u32Slices < 2 || a_u32Stacks < 1 ||
        a_u32Slices > 4096 || a_u32Stacks > 4096)
        return Call.Invalid();
    // Along z from -length/2 (radius 1) to +length/2 (radius 2): two caps
    // of their own vertices, then the side's rings.
    SShape      Shape;
    TSF32 const fHalf = a_fLength / 2;
    for (TSU32 u32Cap = 0; u32Cap < 2; ++u32Cap)
    {
        TSF32 const fZ        = u32Cap ? fHalf : -fHalf;
        TSF32 const fRadius   = u32Cap ? a_fRadius2 : a_fRadius1;
        SVec const  Normal    = {0, 0, u32Cap ? 1.0f : -1.0f};
        // The cap's ring follows its centre directly, so the vertex of slice s has the number
        // u32Centre + 1 + s. The caps share no vertices with the side, because their normals point
        // along z while those of the side point outwards.
        TSU32 const u32Centre = Shape.Add({0, 0, fZ}, Normal);
        for (TSU32 s = 0; s < a_u32Slices; ++s)
        {
            TSF32 const fAngle = 2.0f * g_fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_u32Slices);
            Shape.Add({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), fZ}, Normal);
        }
        for (TSU32 s = 0; s < a_u32Slices; ++s)
        {
            TSU32 const u32A = u32Centre + 1 + s;
            TSU32 const u32B = u32Centre + 1 + (s + 1) % a_u32Slices;
            // The two caps face opposite ways, so their triangles are wound in opposite orders,
            // each in agreement with its own normal.
            if (u32Cap)
                Shape.Face(u32Centre, u32A, u32B);
            else
                Shape.Face(u32Centre, u32B, u32A);
        }
    }
    TSU32 const u32Side = static_cast<TSU32>(Shape.m_arrVertices.size() / 6);
    // The tilt of the side's normal towards z. For radii of 1 and 0 and a length of 1 it is 1, so
    // the normal leans 45 degrees towards the narrow end; equal radii give 0. A cylinder without
    // length also uses 0, which avoids dividing by zero.
    TSF32 const fSlope  = a_fLength > 0.0f ? (a_fRadius1 - a_fRadius2) / a_fLength : 0.0f;
    // There is one ring more than there are stacks, since each stack lies between two rings.
    for (TSU32 k = 0; k <= a_u32Stacks; ++k)
    {
        TSF32 const fT      = static_cast<TSF32>(k) / static_cast<TSF32>(a_u32Stacks);
        TSF32 const fRadius = a_fRadius1 + (a_fRadius2 - a_fRadius1) * fT;
        for (TSU32 s = 0; s < a_u32Slices; ++s)
        {
            TSF32 const fAngle = 2.0f * g_fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_u32Slices);
            SVec const  Normal = Normalised({std::cos(fAngle), std::sin(fAngle), fSlope});
            Shape.Add({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), -fHalf + a_fLength * fT}, Normal);
        }
    }
    for (TSU32 k = 0; k < a_u32Stacks; ++k)
        for (TSU32 s = 0; s < a_u32Slices; ++s)
        {
            // A and B are neighbours on ring k, and adding the number of slices gives the vertices
            // above them on ring k + 1. The remainder closes the ring at the last slice.
            TSU32 const u32A = u32Side + k * a_u32Slices + s;
            TSU32 const u32B = u32Side + k * a_u32Slices + (s + 1) % a_u32Slices;
            Shape.Face(u32A, u32B, u32A + a_u32Slices);
            Shape.Face(u32B, u32B + a_u32Slices, u32A + a_u32Slices);
        }
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreatePolygon(IDirect3DDevice9 * a_pDevice, TSF32 a_fLength, TSU32 a_u32Sides,
                                     ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 2, a_u32Sides);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // With the centre, 65535 sides make 65536 vertices, the most that 16-bit indices can address.
    if (!(a_fLength >= 0.0f) || a_u32Sides < 3 || a_u32Sides > 65535)
        return Call.Invalid();
    // A regular polygon of sides of the given length in the x-y plane.
    SShape      Shape;
    // The length is that of one side, while the vertices need the radius of the circle through
    // them. Half a side is the radius times the sine of half the angle of a slice: for 6 sides of
    // length 1 the sine is 0.5 and the radius 1.
    TSF32 const fRadius   = a_fLength / (2.0f * std::sin(g_fPi / static_cast<TSF32>(a_u32Sides)));
    TSU32 const u32Centre = Shape.Add({0, 0, 0}, {0, 0, 1});
    for (TSU32 s = 0; s < a_u32Sides; ++s)
    {
        TSF32 const fAngle = 2.0f * g_fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_u32Sides);
        Shape.Add({fRadius * std::cos(fAngle), fRadius * std::sin(fAngle), 0}, {0, 0, 1});
    }
    for (TSU32 s = 0; s < a_u32Sides; ++s)
        Shape.Face(u32Centre, u32Centre + 1 + (s + 1) % a_u32Sides, u32Centre + 1 + s);
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreateSphere(IDirect3DDevice9 * a_pDevice, TSF32 a_fRadius, TSU32 a_u32Slices, TSU32 a_u32Stacks,
                                    ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 3, a_u32Slices, a_u32Stacks);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // AddLathe needs at least one ring between the poles, hence two stacks or more. The sphere has
    // 2 + slices * (stacks - 1) vertices: 256 slices with 256 stacks make 65282 and fit, while one
    // stack more makes 65538 and is refused by NewMesh.
    if (!(a_fRadius >= 0.0f) || a_u32Slices < 2 || a_u32Stacks < 2 || a_u32Slices > 4096 || a_u32Stacks > 4096)
        return Call.Invalid();
    std::vector<std::pair<TSF32, TSF32>> arrProfile;
    for (TSU32 k = 0; k <= a_u32Stacks; ++k)
    {
        // The angle runs from 0 at the top to pi at the bottom, the direction that AddLathe needs
        // for normals that point outwards. With two stacks the profile is the top pole, the
        // equator and the bottom pole.
        TSF32 const fAngle = g_fPi * static_cast<TSF32>(k) / static_cast<TSF32>(a_u32Stacks);
        arrProfile.emplace_back(a_fRadius * std::sin(fAngle), a_fRadius * std::cos(fAngle));
    }
    SShape Shape;
    AddLathe(Shape, arrProfile, a_u32Slices);
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreateTorus(IDirect3DDevice9 * a_pDevice, TSF32 a_fInnerRadius, TSF32 a_fOuterRadius,
                                   TSU32 a_u32Sides, TSU32 a_u32Rings, ID3DXMesh ** a_ppMesh,
                                   ID3DXBuffer ** a_ppAdjacency)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 4, a_u32Sides, a_u32Rings);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // The torus has rings times sides vertices, so 256 by 256 is just within the 16-bit limit. The
    // outer radius may be smaller than the inner one; the surface then passes through itself.
    if (!(a_fInnerRadius >= 0.0f) || !(a_fOuterRadius >= 0.0f) || a_u32Sides < 3 || a_u32Rings < 3 ||
        a_u32Sides > 4096 || a_u32Rings > 4096)
        return Call.Invalid();
    // Rings around z at the outer radius; each a circle of the inner
    // radius.
    SShape Shape;
    for (TSU32 r = 0; r < a_u32Rings; ++r)
    {
        TSF32 const fTheta = 2.0f * g_fPi * static_cast<TSF32>(r) / static_cast<TSF32>(a_u32Rings);
        for (TSU32 s = 0; s < a_u32Sides; ++s)
        {
            TSF32 const fPhi   = 2.0f * g_fPi * static_cast<TSF32>(s) / static_cast<TSF32>(a_u32Sides);
            SVec const  Normal = {std::cos(fPhi) * std::cos(fTheta), std::cos(fPhi) * std::sin(fTheta), std::sin(fPhi)};
            // The outer radius leads to the middle of the tube and the inner one is the radius of
            // the tube itself. With 1 for the inner and 3 for the outer radius, the distance from
            // the z axis thus runs from 2 to 4.
            TSF32 const fRadius = a_fOuterRadius + a_fInnerRadius * std::cos(fPhi);
            Shape.Add({fRadius * std::cos(fTheta), fRadius * std::sin(fTheta), a_fInnerRadius * std::sin(fPhi)},
                      Normal);
        }
    }
    for (TSU32 r = 0; r < a_u32Rings; ++r)
        for (TSU32 s = 0; s < a_u32Sides; ++s)
        {
            // A and B are neighbours on one circle, C and D their counterparts on the next. Both
            // directions wrap around, so the surface closes without doubled vertices and every
            // vertex is used by six faces.
            TSU32 const u32A = r * a_u32Sides + s;
            TSU32 const u32B = r * a_u32Sides + (s + 1) % a_u32Sides;
            TSU32 const u32C = ((r + 1) % a_u32Rings) * a_u32Sides + s;
            TSU32 const u32D = ((r + 1) % a_u32Rings) * a_u32Sides + (s + 1) % a_u32Sides;
            Shape.Face(u32A, u32C, u32B);
            Shape.Face(u32B, u32C, u32D);
        }
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreateTeapot(IDirect3DDevice9 * a_pDevice, ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 5);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    // Our own substitute: a pot body with a lid and its knob turned around
    // y, 32 slices of a profile of 17 points (482 vertices, 960 faces).
    static TSF32 const s_arrProfile[17][2] = {
        {0.00f, 1.05f},  {0.08f, 1.02f},  {0.10f, 0.95f},  {0.20f, 0.90f},  {0.45f, 0.85f}, {0.70f, 0.78f},
        {0.80f, 0.72f},  {0.95f, 0.60f},  {1.05f, 0.45f},  {1.12f, 0.25f},  {1.15f, 0.05f}, {1.12f, -0.15f},
        {1.05f, -0.35f}, {0.95f, -0.50f}, {0.80f, -0.60f}, {0.60f, -0.62f}, {0.00f, -0.62f}};
    // The points run from the tip of the knob down to the base, and the first and last have radius
    // 0, as AddLathe expects of its poles. The 15 points between them become rings, and 15 * 32 +
    // 2 gives the 482 vertices.
    std::vector<std::pair<TSF32, TSF32>> arrProfile;
    for (auto const & arrPoint : s_arrProfile)
        arrProfile.emplace_back(arrPoint[0], arrPoint[1]);
    SShape Shape;
    AddLathe(Shape, arrProfile, 32);
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXCreateTextA(IDirect3DDevice9 * a_pDevice, HDC a_hDC, char const * a_pcText, TSF32 a_fDeviation,
                                   TSF32 a_fExtrusion, ID3DXMesh ** a_ppMesh, ID3DXBuffer ** a_ppAdjacency,
                                   void * a_pGlyphMetrics)
{
    CCall   Call(ECall::D3DXCreateStockMesh, 6);
    HRESULT Result = D3D_OK;
    if (!BeginStock(Call, a_pDevice, a_ppMesh, a_ppAdjacency, Result))
        return Result;
    if (!a_pcText || a_pGlyphMetrics || !(a_fDeviation >= 0.0f) || !(a_fExtrusion >= 0.0f))
        return Call.Invalid();
    // Longer texts are cut to 4096 characters. Each box takes 24 vertices, so at most 2730 visible
    // characters fit the 16-bit indices; a text with more passes this point but is refused when
    // the mesh is made.
    TSI32 const        iLength = static_cast<TSI32>(std::min<std::size_t>(std::strlen(a_pcText), 4096));
    // The extra entry gives the array a valid address even for an empty text.
    std::vector<TSU16> arrGlyphs(static_cast<std::size_t>(iLength) + 1);
    if (GetGlyphIndicesA(a_hDC, a_pcText, iLength, arrGlyphs.data(), GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
        return Call.Done(E_FAIL);
    // One cell per character: 0.6 wide, 1 high; a box for each glyph that
    // shows something.
    SShape Shape;
    // GetGlyphIndicesA writes 0xFFFF for a character that the font lacks, because of the flag
    // passed above. Such characters and spaces get no box but still take up their cell, since the
    // position depends on i alone. The box of character 1 runs from 0.65 to 1.15 in x, and in z
    // from minus the extrusion to 0.
    for (TSI32 i = 0; i < iLength; ++i)
        if (arrGlyphs[static_cast<std::size_t>(i)] != 0xFFFF && a_pcText[i] != ' ')
            AddBox(Shape, {0.6f * static_cast<TSF32>(i) + 0.3f, 0.5f, -a_fExtrusion / 2},
                   {0.25f, 0.45f, a_fExtrusion / 2});
    // An empty text, or one of nothing but spaces and missing glyphs, leaves no faces to make a
    // mesh of and is a failure rather than an invalid call.
    if (Shape.m_arrIndices.empty())
        return Call.Done(E_FAIL);
    return Call.Done(MeshOfShape(a_pDevice, Shape, a_ppMesh, a_ppAdjacency));
}

extern "C" HRESULT D3DXValidMesh(ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency, ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXValidMesh);
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CMesh * pMesh = MeshOf(a_pMesh);
    if (!pMesh)
        return Call.Invalid();
    std::vector<TSU32> arrIndices;
    if (!pMesh->ReadIndices(arrIndices))
        return Call.Done(E_FAIL);
    TSU32 const u32Faces    = pMesh->GetNumFaces();
    TSU32 const u32Vertices = pMesh->GetNumVertices();
    std::string strReport;
    // Goes through all faces and gathers every finding, not just the first, so that one call
    // reports the whole mesh. An empty report at the end is what makes the mesh valid.
    for (TSU32 f = 0; f < u32Faces; ++f)
    {
        TSU32 const * pFace = &arrIndices[static_cast<std::size_t>(f) * 3];
        for (TSU32 e = 0; e < 3; ++e)
            if (pFace[e] >= u32Vertices)
                strReport += Format("Face %u: index %u is outside the vertices.\n", f, pFace[e]);
        if (pFace[0] == pFace[1] || pFace[1] == pFace[2] || pFace[0] == pFace[2])
            strReport += Format("Face %u is degenerate.\n", f);
        // The adjacency is optional here; without it only the indices are checked.
        if (!a_pu32Adjacency)
            continue;
        for (TSU32 e = 0; e < 3; ++e)
        {
            TSU32 const u32Other = a_pu32Adjacency[f * 3 + e];
            if (u32Other == g_u32NoFace)
                continue;
            // A neighbour must list this face in turn: if face 0 names face 5, one of the three
            // entries of face 5 has to be 0. Which edge it stands at is not compared. A face
            // number beyond the mesh has no entries to look at and is reported in the same way.
            TSU32 const * pBack = u32Other < u32Faces ? &a_pu32Adjacency[u32Other * 3] : nullptr;
            if (!pBack || (pBack[0] != f && pBack[1] != f && pBack[2] != f))
                strReport += Format("Face %u: adjacency %u is not reciprocal.\n", f, u32Other);
        }
    }
    if (strReport.empty())
        return Call.Done(D3D_OK);
    // The result of making the report is not passed on, so the caller learns that the mesh is
    // invalid even if the report could not be made; the out pointer may then be null.
    ReportBuffer(strReport, a_ppErrors);
    return Call.Done(D3DXERR_INVALIDMESH);
}

extern "C" HRESULT D3DXCleanMesh(TSU32 a_u32CleanType, ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency,
                                 ID3DXMesh ** a_ppCleanMesh, TSU32 * a_pu32AdjacencyOut, ID3DXBuffer ** a_ppErrors)
{
    CCall Call(ECall::D3DXCleanMesh, a_u32CleanType);
    if (a_ppErrors)
        *a_ppErrors = nullptr;
    if (a_ppCleanMesh)
        *a_ppCleanMesh = nullptr;
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CMesh * pMesh = MeshOf(a_pMesh);
    if (!pMesh || !a_ppCleanMesh || !a_pu32Adjacency)
        return Call.Invalid();
    std::vector<TSU8>  arrBytes;
    std::vector<TSU32> arrIndices;
    if (!pMesh->ReadVertices(arrBytes) || !pMesh->ReadIndices(arrIndices))
        return Call.Done(E_FAIL);
    TSU32 const        u32Vertices = pMesh->GetNumVertices();
    std::vector<TSU32> arrKept;
    TSU32              u32Dropped = 0;
    for (std::size_t f = 0; f < arrIndices.size() / 3; ++f)
    {
        TSU32 const * pFace = &arrIndices[f * 3];
        // Cleaning only drops faces: those with an index outside the vertices and those that use a
        // vertex twice. Faces without area but with three different indices stay. The vertices are
        // all kept, used or not, so the remaining indices need no renumbering.
        if (pFace[0] >= u32Vertices || pFace[1] >= u32Vertices || pFace[2] >= u32Vertices || pFace[0] == pFace[1] ||
            pFace[1] == pFace[2] || pFace[0] == pFace[2])
        {
            ++u32Dropped;
            continue;
        }
        arrKept.insert(arrKept.end(), pFace, pFace + 3);
    }
    // NewMesh accepts no mesh without faces, so a mesh with nothing left is reported as invalid
    // here, before that call would refuse it.
    if (arrKept.empty())
        return Call.Done(D3DXERR_INVALIDMESH);
    CMesh *       pClean = nullptr;
    HRESULT const Result = MeshLike(pMesh, 0, arrBytes, arrKept, &pClean);
    if (FAILED(Result))
        return Call.Done(Result);
    // The adjacency is worked out anew from the clean mesh, as dropping faces shifts the numbers
    // of those behind them. It fills three entries for each kept face, so an array sized for the
    // source mesh is large enough.
    if (a_pu32AdjacencyOut)
        pClean->GenerateAdjacency(0.0f, a_pu32AdjacencyOut);
    // The report is written even if nothing was removed, and then counts 0 faces.
    ReportBuffer(Format("Removed %u of %u faces that were degenerate or indexed outside the vertices.\n", u32Dropped,
                        static_cast<TSU32>(arrIndices.size() / 3)),
                 a_ppErrors);
    *a_ppCleanMesh = pClean;
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXSimplifyMesh(ID3DXMesh * a_pMesh, TSU32 const * a_pu32Adjacency, D3DXATTRIBUTEWEIGHTS const *,
                                    TSF32 const *, TSU32 a_u32MinValue, TSU32 a_u32Options, ID3DXMesh ** a_ppMesh)
{
    CCall Call(ECall::D3DXSimplifyMesh, a_u32MinValue, a_u32Options);
    if (a_ppMesh)
        *a_ppMesh = nullptr;
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CMesh * pMesh = MeshOf(a_pMesh);
    // The position must come first in the vertex, because the edge lengths are read through
    // CMesh::Position. The option says whether the minimum counts faces or vertices.
    if (!pMesh || !a_ppMesh || !a_pu32Adjacency || pMesh->OffsetOf(g_u8Position, 0, g_u8Float3) != 0 ||
        (a_u32Options != D3DXMESHSIMP_FACE && a_u32Options != D3DXMESHSIMP_VERTEX))
        return Call.Invalid();
    std::vector<TSU8>  arrBytes;
    std::vector<TSU32> arrIndices;
    if (!pMesh->ReadVertices(arrBytes) || !pMesh->ReadIndices(arrIndices))
        return Call.Done(E_FAIL);
    TSU32 const u32Vertices = pMesh->GetNumVertices();
    TSU32 const u32Faces    = pMesh->GetNumFaces();
    // The indices address the per-vertex lists below without further checks, so one bad index ends
    // the call here.
    for (TSU32 u32Index : arrIndices)
        if (u32Index >= u32Vertices)
            return Call.Done(D3DXERR_INVALIDMESH);

    // Greedy collapse of the shortest edge: b goes into a, faces that lose
    // their area go; the queue keeps stale edges, checked when popped.
    std::vector<std::vector<TSU32>> arrFacesOf(u32Vertices);
    // Faces and vertices are only marked as gone while edges collapse, so their numbers in the
    // lists and in the queue remain valid. The gaps are closed at the end.
    std::vector<bool>               arrFaceAlive(u32Faces, true);
    std::vector<bool>               arrVertexAlive(u32Vertices, true);
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 e = 0; e < 3; ++e)
            arrFacesOf[arrIndices[f * 3 + e]].push_back(f);
    struct SEdge
    {
        TSF32 m_fLength;
        TSU32 m_u32A;
        TSU32 m_u32B;
        bool  operator>(SEdge const & a_Other) const { return m_fLength > a_Other.m_fLength; }
    };
    // std::greater turns the queue around, so the shortest edge is on top rather than the longest.
    std::priority_queue<SEdge, std::vector<SEdge>, std::greater<SEdge>> queEdges;
    auto                                                                Push = [&](TSU32 a_u32A, TSU32 a_u32B)
    {
        // The squared length gives the same order as the length and saves the root. It never goes
        // stale: the surviving vertex keeps its place and no vertex moves, so an entry stays
        // correct for as long as both of its ends are alive.
        SVec const Delta = Sub(pMesh->Position(arrBytes, a_u32A), pMesh->Position(arrBytes, a_u32B));
        queEdges.push({Dot(Delta, Delta), std::min(a_u32A, a_u32B), std::max(a_u32A, a_u32B)});
    };
    // An edge between two faces is pushed once for each of them. The second entry does no harm:
    // after the first has collapsed, one of its ends is gone and it is skipped.
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 e = 0; e < 3; ++e)
            if (arrIndices[f * 3 + e] < arrIndices[f * 3 + (e + 1) % 3])
                Push(arrIndices[f * 3 + e], arrIndices[f * 3 + (e + 1) % 3]);
            else
                Push(arrIndices[f * 3 + (e + 1) % 3], arrIndices[f * 3 + e]);
    TSU32 u32AliveFaces    = u32Faces;
    TSU32 u32AliveVertices = u32Vertices;
    // Checked before each collapse. One collapse can remove several faces, usually two for an edge
    // inside a surface, so the face count may end below the minimum: from 11 faces with a minimum
    // of 10 it can go to 9.
    auto  Done             = [&]
    { return a_u32Options == D3DXMESHSIMP_FACE ? u32AliveFaces <= a_u32MinValue : u32AliveVertices <= a_u32MinValue; };
    while (!Done() && !queEdges.empty())
    {
        SEdge const Edge = queEdges.top();
        queEdges.pop();
        TSU32 const u32A = Edge.m_u32A;
        TSU32 const u32B = Edge.m_u32B;
        // An entry of the queue is stale if one of its ends has already merged into another
        // vertex.
        if (!arrVertexAlive[u32A] || !arrVertexAlive[u32B])
            continue;
        bool bShared = false;
        // Both ends being alive is not enough: the faces that held this edge may have gone since
        // it was queued. Only a living face with both vertices proves that the edge still exists;
        // without this check, parts that are no longer connected could be joined.
        for (TSU32 f : arrFacesOf[u32B])
        {
            TSU32 const * pFace = &arrIndices[static_cast<std::size_t>(f) * 3];
            if (arrFaceAlive[f] && (pFace[0] == u32A || pFace[1] == u32A || pFace[2] == u32A))
                bShared = true;
        }
        if (!bShared)
            continue;
        for (TSU32 f : arrFacesOf[u32B])
        {
            if (!arrFaceAlive[f])
                continue;
            TSU32 * pFace = &arrIndices[static_cast<std::size_t>(f) * 3];
            // Every living face of B now uses A instead. A face that held both ends of the edge
            // thereby names A twice and is dropped below; the others only change shape.
            for (TSU32 e = 0; e < 3; ++e)
                if (pFace[e] == u32B)
                    pFace[e] = u32A;
            if (pFace[0] == pFace[1] || pFace[1] == pFace[2] || pFace[0] == pFace[2])
            {
                arrFaceAlive[f] = false;
                --u32AliveFaces;
                continue;
            }
            // A takes over the face, so a later collapse of A also finds it. The edges from A to
            // the other two corners are new and must be queued, while the edge opposite A did not
            // change and needs no new entry.
            arrFacesOf[u32A].push_back(f);
            for (TSU32 e = 0; e < 3; ++e)
                if (pFace[e] != u32A)
                    Push(u32A, pFace[e]);
        }
        arrFacesOf[u32B].clear();
        arrVertexAlive[u32B] = false;
        --u32AliveVertices;
    }
    // A very low minimum can collapse everything, and a mesh without faces cannot be made.
    if (u32AliveFaces == 0)
        return Call.Done(D3DXERR_INVALIDMESH);

    // The vertices still used, in their order, and the faces still alive.
    std::vector<TSU32> arrNewIndex(u32Vertices, g_u32NoFace);
    std::vector<TSU32> arrFaces;
    TSU32              u32Used = 0;
    // New numbers are given out in the order in which the living faces first use the vertices: a
    // first face of 7, 2 and 9 becomes 0, 1 and 2. Vertices that no living face uses keep the
    // marker and are left out of the new mesh.
    for (TSU32 f = 0; f < u32Faces; ++f)
    {
        if (!arrFaceAlive[f])
            continue;
        for (TSU32 e = 0; e < 3; ++e)
        {
            TSU32 & u32New = arrNewIndex[arrIndices[f * 3 + e]];
            if (u32New == g_u32NoFace)
                u32New = u32Used++;
            arrFaces.push_back(u32New);
        }
    }
    TSU32 const       u32Stride = pMesh->GetNumBytesPerVertex();
    std::vector<TSU8> arrNewBytes(static_cast<std::size_t>(u32Used) * u32Stride);
    // Vertices are copied whole, so normals, colours and texture coordinates are those of the
    // surviving vertex; nothing is blended when two vertices merge.
    for (TSU32 v = 0; v < u32Vertices; ++v)
        if (arrNewIndex[v] != g_u32NoFace)
            std::memcpy(&arrNewBytes[static_cast<std::size_t>(arrNewIndex[v]) * u32Stride],
                        &arrBytes[static_cast<std::size_t>(v) * u32Stride], u32Stride);
    CMesh *       pSimple = nullptr;
    HRESULT const Result  = MeshLike(pMesh, 0, arrNewBytes, arrFaces, &pSimple);
    if (FAILED(Result))
        return Call.Done(Result);
    *a_ppMesh = pSimple;
    return Call.Done(D3D_OK);
}

extern "C" HRESULT D3DXUVAtlasPartition(ID3DXMesh * a_pMesh, TSU32 a_u32MaxChartNumber, TSF32, TSU32 a_u32TextureIndex,
                                        TSU32 const *   a_pu32Adjacency, TSU32 const *, TSF32 const *,
                                        LPD3DXUVATLASCB a_pfnStatusCallback, TSF32, void * a_pUserContext,
                                        ID3DXMesh ** a_ppMeshOut, ID3DXBuffer ** a_ppFacePartitioning,
                                        ID3DXBuffer ** a_ppVertexRemap, ID3DXBuffer ** a_ppPartitionAdjacency,
                                        TSF32 * a_pfMaxStretchOut, TSU32 * a_pu32NumChartsOut)
{
    CCall Call(ECall::D3DXUVAtlasPartition, a_u32MaxChartNumber, a_u32TextureIndex);
    for (ID3DXBuffer ** ppBuffer : {a_ppFacePartitioning, a_ppVertexRemap, a_ppPartitionAdjacency})
        if (ppBuffer)
            *ppBuffer = nullptr;
    if (a_ppMeshOut)
        *a_ppMeshOut = nullptr;
    if (Call.Injected())
        return Call.Done(Call.Injection());
    CMesh * pMesh = MeshOf(a_pMesh);
    if (!pMesh || !a_ppMeshOut || !a_pu32Adjacency || a_u32TextureIndex > 7)
        return Call.Invalid();
    // The coordinates are written into the existing texture set, so the mesh must already have two
    // floats at that index; no element is added to the layout.
    TSI32 const iUV = pMesh->OffsetOf(g_u8TexCoord, static_cast<TSU8>(a_u32TextureIndex), g_u8Float2);
    if (iUV < 0 || pMesh->OffsetOf(g_u8Position, 0, g_u8Float3) != 0)
        return Call.Invalid();
    // The callback can stop the work at this point by returning a failure. The call at the end
    // only reports completion, and its result is not used.
    if (a_pfnStatusCallback && FAILED(a_pfnStatusCallback(0.0f, a_pUserContext)))
        return Call.Done(E_FAIL);
    std::vector<TSU8>  arrBytes;
    std::vector<TSU32> arrIndices;
    if (!pMesh->ReadVertices(arrBytes) || !pMesh->ReadIndices(arrIndices))
        return Call.Done(E_FAIL);
    TSU32 const u32Faces    = pMesh->GetNumFaces();
    TSU32 const u32Vertices = pMesh->GetNumVertices();
    // All positions and vertex keys below are addressed through these indices, so this one check
    // covers the rest of the function.
    for (TSU32 u32Index : arrIndices)
        if (u32Index >= u32Vertices)
            return Call.Done(D3DXERR_INVALIDMESH);
    std::vector<SVec> arrNormals(u32Faces);
    for (TSU32 f = 0; f < u32Faces; ++f)
    {
        SVec const A  = pMesh->Position(arrBytes, arrIndices[f * 3]);
        SVec const B  = pMesh->Position(arrBytes, arrIndices[f * 3 + 1]);
        SVec const C  = pMesh->Position(arrBytes, arrIndices[f * 3 + 2]);
        // The cross product follows the winding of the face, so two neighbours wound in opposite
        // ways get opposite normals and do not join one chart. Faces without area get a zero
        // normal.
        arrNormals[f] = Normalised(Cross(Sub(B, A), Sub(C, A)));
    }

    // Charts grown through the adjacency from their first face.
    std::vector<TSU32> arrChart(u32Faces, g_u32NoFace);
    std::vector<TSU32> arrQueue;
    TSU32              u32Charts = 0;
    for (TSU32 f = 0; f < u32Faces; ++f)
    {
        if (arrChart[f] != g_u32NoFace)
            continue;
        // Every candidate is compared with the normal of the first face and not with that of its
        // neighbour. A chart therefore cannot creep around a curved surface step by step, and all
        // its faces stay within 60 degrees of the seed.
        SVec const Seed = arrNormals[f];
        arrChart[f]     = u32Charts;
        arrQueue.assign(1, f);
        // The queue grows while it is being read, which makes this a breadth-first search. A face
        // gets its chart when it is queued, so it cannot be queued twice.
        for (std::size_t q = 0; q < arrQueue.size(); ++q)
            for (TSU32 e = 0; e < 3; ++e)
            {
                TSU32 const u32Other = a_pu32Adjacency[arrQueue[q] * 3 + e];
                // Unit normals make the dot product the cosine of the angle, and 0.5 stands for 60
                // degrees. On a box, neighbouring sides give 0, so it falls into 6 charts of 2
                // faces. A face without area gives 0 with everything and is always a chart of its
                // own. Missing neighbours fail the first comparison.
                if (u32Other < u32Faces && arrChart[u32Other] == g_u32NoFace && Dot(Seed, arrNormals[u32Other]) >= 0.5f)
                {
                    arrChart[u32Other] = u32Charts;
                    arrQueue.push_back(u32Other);
                }
            }
        ++u32Charts;
    }

    // One output vertex for each chart an input vertex is used in.
    std::unordered_map<TSU64, TSU32> mapVertex;
    std::vector<TSU32>               arrRemap;
    std::vector<TSU32>               arrOutIndices(arrIndices.size());
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 e = 0; e < 3; ++e)
        {
            // The chart in the upper half and the source vertex in the lower half make one key for
            // the pair. A vertex used in charts 0 and 2 becomes two output vertices, since it
            // needs different coordinates in each.
            TSU64 const u64Key = (static_cast<TSU64>(arrChart[f]) << 32) | arrIndices[f * 3 + e];
            auto const  It     = mapVertex.emplace(u64Key, static_cast<TSU32>(arrRemap.size()));
            // The number offered to the map is used only if the key is new; the vertex is then
            // added to the remap at that very number. The remap thus leads from each output vertex
            // back to its source, and vertices that no face uses are absent from it.
            if (It.second)
                arrRemap.push_back(arrIndices[f * 3 + e]);
            arrOutIndices[f * 3 + e] = It.first->second;
        }
    TSU32 const       u32Stride = pMesh->GetNumBytesPerVertex();
    std::vector<TSU8> arrOut(arrRemap.size() * u32Stride);
    for (std::size_t v = 0; v < arrRemap.size(); ++v)
        std::memcpy(&arrOut[v * u32Stride], &arrBytes[static_cast<std::size_t>(arrRemap[v]) * u32Stride], u32Stride);

    // Each chart projected along the main axis of its summed normal and
    // scaled into the unit square.
    std::vector<SVec> arrChartNormal(u32Charts, SVec{0, 0, 0});
    // Unit normals are summed, so each face with an area counts the same, whatever its size.
    for (TSU32 f = 0; f < u32Faces; ++f)
    {
        SVec & Sum = arrChartNormal[arrChart[f]];
        Sum        = {Sum.x + arrNormals[f].x, Sum.y + arrNormals[f].y, Sum.z + arrNormals[f].z};
    }
    // The bounds start inside out, so the first vertex of a chart replaces both. Entry c * 2
    // belongs to u and c * 2 + 1 to v. Every chart has at least one face, so no chart keeps the
    // starting values.
    std::vector<TSF32> arrMin(u32Charts * 2, 1e30f);
    std::vector<TSF32> arrMax(u32Charts * 2, -1e30f);
    std::vector<TSU32> arrVertexChart(arrRemap.size());
    // All corners that share an output vertex lie in the same chart, because the chart is part of
    // its key, so repeated writes store the same value.
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 e = 0; e < 3; ++e)
            arrVertexChart[arrOutIndices[f * 3 + e]] = arrChart[f];
    auto Project = [&](std::size_t a_Vertex, TSF32 & a_fU, TSF32 & a_fV)
    {
        SVec const N = arrChartNormal[arrVertexChart[a_Vertex]];
        SVec       P;
        std::memcpy(&P, &arrOut[a_Vertex * u32Stride], 12);
        // Leaves out the axis along which the chart's normal is largest, so the chart is seen from
        // its broadest side. A normal of (0.1, 0.9, 0.2) drops y and uses x and z. The choice
        // depends on the chart alone, so all its vertices are projected the same way.
        if (std::fabs(N.x) >= std::fabs(N.y) && std::fabs(N.x) >= std::fabs(N.z))
            a_fU = P.z, a_fV = P.y;
        else if (std::fabs(N.y) >= std::fabs(N.z))
            a_fU = P.x, a_fV = P.z;
        else
            a_fU = P.x, a_fV = P.y;
    };
    // The bounds of a chart are known only after all its vertices have been seen, so the scaling
    // needs a second pass that projects them again.
    for (std::size_t v = 0; v < arrRemap.size(); ++v)
    {
        TSF32 fU = 0, fV = 0;
        Project(v, fU, fV);
        TSU32 const c     = arrVertexChart[v];
        arrMin[c * 2]     = std::min(arrMin[c * 2], fU);
        arrMin[c * 2 + 1] = std::min(arrMin[c * 2 + 1], fV);
        arrMax[c * 2]     = std::max(arrMax[c * 2], fU);
        arrMax[c * 2 + 1] = std::max(arrMax[c * 2 + 1], fV);
    }
    for (std::size_t v = 0; v < arrRemap.size(); ++v)
    {
        TSF32 fU = 0, fV = 0;
        Project(v, fU, fV);
        TSU32 const c        = arrVertexChart[v];
        // Both directions are divided by the larger extent, which keeps the proportions: a chart
        // of 4 by 2 fills u from 0 to 1 and v from 0 to 0.5. Each chart starts at its own (0, 0),
        // so different charts cover the same part of the square. A chart shrunk to one point gets
        // 0 for both.
        TSF32 const fExtent  = std::max(arrMax[c * 2] - arrMin[c * 2], arrMax[c * 2 + 1] - arrMin[c * 2 + 1]);
        TSF32 const arrUV[2] = {fExtent > 0.0f ? (fU - arrMin[c * 2]) / fExtent : 0.0f,
                                fExtent > 0.0f ? (fV - arrMin[c * 2 + 1]) / fExtent : 0.0f};
        std::memcpy(&arrOut[v * u32Stride + static_cast<std::size_t>(iUV)], arrUV, sizeof(arrUV));
    }

    CMesh *       pOut   = nullptr;
    // Splitting vertices between charts can push their number past 65536 even if the source had
    // 16-bit indices, so the output always gets 32-bit ones.
    HRESULT const Result = MeshLike(pMesh, D3DXMESH_32BIT, arrOut, arrOutIndices, &pOut);
    if (FAILED(Result))
        return Call.Done(Result);
    std::vector<TSU32> arrPartitionAdjacency(arrIndices.size());
    for (TSU32 f = 0; f < u32Faces; ++f)
        for (TSU32 e = 0; e < 3; ++e)
        {
            TSU32 const u32Other = a_pu32Adjacency[f * 3 + e];
            // The adjacency is cut where two charts meet, so a walk along it stays within one
            // chart. The faces keep their order and number, which is why the caller's adjacency
            // can be used for the output mesh.
            arrPartitionAdjacency[f * 3 + e] =
                u32Other < u32Faces && arrChart[u32Other] == arrChart[f] ? u32Other : g_u32NoFace;
        }
    if ((a_ppFacePartitioning &&
         FAILED(MakeBuffer(a_ppFacePartitioning, arrChart.data(), u32Faces * static_cast<TSU32>(sizeof(TSU32))))) ||
        (a_ppVertexRemap &&
         FAILED(MakeBuffer(a_ppVertexRemap, arrRemap.data(), static_cast<TSU32>(arrRemap.size() * sizeof(TSU32))))) ||
        (a_ppPartitionAdjacency &&
         FAILED(MakeBuffer(a_ppPartitionAdjacency, arrPartitionAdjacency.data(),
                           static_cast<TSU32>(arrPartitionAdjacency.size() * sizeof(TSU32))))))
    {
        // If one buffer fails, those made before it are released and their pointers cleared, so
        // the caller gets either all the results asked for or none. MakeBuffer clears the pointer
        // before it starts, and pointers not reached yet are still null from the beginning of the
        // call.
        for (ID3DXBuffer ** ppBuffer : {a_ppFacePartitioning, a_ppVertexRemap, a_ppPartitionAdjacency})
            if (ppBuffer && *ppBuffer)
            {
                (*ppBuffer)->Release();
                *ppBuffer = nullptr;
            }
        pOut->Release();
        return Call.Done(E_OUTOFMEMORY);
    }
    if (a_pfMaxStretchOut)
        *a_pfMaxStretchOut = 0.0f;
    // The counts and the mesh are handed out only here, after the last step that can fail.
    if (a_pu32NumChartsOut)
        *a_pu32NumChartsOut = u32Charts;
    if (a_pfnStatusCallback)
        a_pfnStatusCallback(1.0f, a_pUserContext);
    *a_ppMeshOut = pOut;
    return Call.Done(D3D_OK);
}

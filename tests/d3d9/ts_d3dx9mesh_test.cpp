/*
 * Builds meshes on a Direct3D 9 device through the D3DX mesh calls and checks their counts,
 * buffers, adjacency and result codes. The helpers read and write a mesh's index buffer and build
 * a flat grid whose face and vertex numbers can be worked out by hand, so a test can damage one
 * known face and look for it in a report. Adjacency has three entries per face and has to be
 * generated before validation, cleaning, simplification or partitioning can use it. Meshes and
 * buffers are COM objects, and each test releases what it was given.
 */
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/ts_d3dx9.h"
#include "tests/d3d9/ts_d3d9testing.h"

class D3DX9Mesh : public D3D9Test
{
};

namespace
{
    // Copies the indices out as 32-bit values whatever the buffer's own width, so callers can
    // compare and edit them without caring about the format. The copy is finished before the
    // unlock, after which pData may no longer be read.
    std::vector<TSU32> Indices(ID3DXMesh * a_pMesh)
    {
        std::vector<TSU32> arrIndices(a_pMesh->GetNumFaces() * 3);
        void *             pData = nullptr;
        EXPECT_EQ(a_pMesh->LockIndexBuffer(D3DLOCK_READONLY, &pData), D3D_OK);
        // The width has to come from the mesh's options: reading a 16-bit buffer as 32-bit would
        // fuse two indices into one and run past the buffer's end.
        bool const b32Bit = (a_pMesh->GetOptions() & D3DXMESH_32BIT) != 0;
        for (std::size_t i = 0; i < arrIndices.size(); ++i)
            arrIndices[i] = b32Bit ? static_cast<TSU32 *>(pData)[i] : static_cast<TSU16 *>(pData)[i];
        a_pMesh->UnlockIndexBuffer();
        return arrIndices;
    }

    // Writes the list from the start of the buffer in the mesh's own index width. The list must
    // hold no more than three indices per face, as nothing here checks it against the buffer. In a
    // 16-bit mesh the cast keeps the low 16 bits, so values must stay below 65536; the
    // deliberately bad index 500 used below does.
    void SetIndices(ID3DXMesh * a_pMesh, std::vector<TSU32> const & a_arrIndices)
    {
        void * pData = nullptr;
        // A fatal assertion needs a function that returns void, which this one does. It leaves
        // this helper alone; the calling test carries on.
        ASSERT_EQ(a_pMesh->LockIndexBuffer(0, &pData), D3D_OK);
        for (std::size_t i = 0; i < a_arrIndices.size(); ++i)
            if (a_pMesh->GetOptions() & D3DXMESH_32BIT)
                static_cast<TSU32 *>(pData)[i] = a_arrIndices[i];
            else
                static_cast<TSU16 *>(pData)[i] = static_cast<TSU16>(a_arrIndices[i]);
        a_pMesh->UnlockIndexBuffer();
    }

    // A flat grid of n x n quads in the x-y plane, positions only.
    ID3DXMesh * MakeGrid(IDirect3DDevice9 * a_pDevice, TSU32 a_u32N, TSU32 a_u32Options = D3DXMESH_MANAGED)
    {
        // A row of n quads needs n + 1 vertices. For n = 2 that is 3 a side, so 9 vertices and 2 *
        // 2 * 2 = 8 faces.
        TSU32 const u32Side = a_u32N + 1;
        ID3DXMesh * pMesh   = nullptr;
        EXPECT_EQ(
            D3DXCreateMeshFVF(a_u32N * a_u32N * 2, u32Side * u32Side, a_u32Options, D3DFVF_XYZ, a_pDevice, &pMesh),
            D3D_OK);
        void * pData = nullptr;
        pMesh->LockVertexBuffer(0, &pData);
        TSF32 * pfVertex = static_cast<TSF32 *>(pData);
        for (TSU32 y = 0; y < u32Side; ++y)
            for (TSU32 x = 0; x < u32Side; ++x)
            {
                *pfVertex++ = static_cast<TSF32>(x);
                *pfVertex++ = static_cast<TSF32>(y);
                *pfVertex++ = 0.0f;
            }
        pMesh->UnlockVertexBuffer();
        std::vector<TSU32> arrIndices;
        for (TSU32 y = 0; y < a_u32N; ++y)
            for (TSU32 x = 0; x < a_u32N; ++x)
            {
                // u32A is the quad's corner with the lowest x and y, and u32A + u32Side the one a
                // row further in y. With n = 2 the first quad gives faces {0, 3, 1} and {1, 3, 4},
                // which share the edge 1-3 in opposite directions. Faces are numbered two per quad
                // along x first; the validation test relies on that.
                TSU32 const u32A = y * u32Side + x;
                arrIndices.insert(arrIndices.end(), {u32A, u32A + u32Side, u32A + 1});
                arrIndices.insert(arrIndices.end(), {u32A + 1, u32A + u32Side, u32A + u32Side + 1});
            }
        SetIndices(pMesh, arrIndices);
        // The caller owns the mesh and has to release it.
        return pMesh;
    }
} // namespace

TEST_F(D3DX9Mesh, StockMeshesHaveThePlatformsCounts)
{
    struct SCase
    {
        char const * m_pcName;
        TSU32        m_u32Vertices;
        TSU32        m_u32Faces;
    };
    // The two pointers are taken by reference because the create call that fills them is itself an
    // argument: copies could be taken before that call has run. Check also releases both objects,
    // so a case leaves nothing for its caller to free.
    auto Check = [&](SCase const & a_Case, HRESULT a_Result, ID3DXMesh *& a_pMesh, ID3DXBuffer *& a_pAdjacency)
    {
        SCOPED_TRACE(a_Case.m_pcName);
        ASSERT_EQ(a_Result, D3D_OK);
        ASSERT_NE(a_pMesh, nullptr);
        EXPECT_EQ(a_pMesh->GetNumVertices(), a_Case.m_u32Vertices);
        EXPECT_EQ(a_pMesh->GetNumFaces(), a_Case.m_u32Faces);
        EXPECT_EQ(a_pMesh->GetFVF(), D3DFVF_XYZ | D3DFVF_NORMAL);
        // Three floats of position and three of normal: 12 + 12 bytes.
        EXPECT_EQ(a_pMesh->GetNumBytesPerVertex(), 24u);
        EXPECT_EQ(a_pMesh->GetOptions() & D3DXMESH_32BIT, 0u);
        ASSERT_NE(a_pAdjacency, nullptr);
        // One 32-bit entry for each of a face's three edges, so the box's 12 faces need 144 bytes.
        EXPECT_EQ(a_pAdjacency->GetBufferSize(), a_Case.m_u32Faces * 3 * 4);
        // Every index lies within the vertices, and the mesh is valid.
        for (TSU32 u32Index : Indices(a_pMesh))
            EXPECT_LT(u32Index, a_Case.m_u32Vertices);
        EXPECT_EQ(D3DXValidMesh(a_pMesh, static_cast<TSU32 *>(a_pAdjacency->GetBufferPointer()), nullptr), D3D_OK);
        a_pMesh->Release();
        a_pAdjacency->Release();
    };
    ID3DXMesh *   pMesh      = nullptr;
    ID3DXBuffer * pAdjacency = nullptr;
    // Each of the six sides has four vertices of its own, since the normals differ at a shared
    // corner: 6 * 4 = 24 vertices and 6 * 2 = 12 faces. The cylinder's 4 stacks need 5 rings, and
    // each cap a further ring and a centre: 2 + 10 * 7 = 72 vertices, with 80 side faces and 20
    // cap faces.
    Check({"box", 24, 12}, D3DXCreateBox(m_pDevice, 1, 2, 3, &pMesh, &pAdjacency), pMesh, pAdjacency);
    Check({"cylinder", 2 + 10 * (4 + 3), 2 * 10 * (4 + 1)},
          D3DXCreateCylinder(m_pDevice, 1, 0.5f, 2, 10, 4, &pMesh, &pAdjacency), pMesh, pAdjacency);
    Check({"polygon", 7, 6}, D3DXCreatePolygon(m_pDevice, 1, 6, &pMesh, &pAdjacency), pMesh, pAdjacency);
    // Twelve slices and eight stacks leave 7 rings between the poles, so 2 + 12 * 7 = 86 vertices.
    // The faces are two fans of 12 at the poles and 6 bands of 24 between them, 168 in all.
    Check({"sphere", 2 + 12 * 7, 2 * 12 * 7}, D3DXCreateSphere(m_pDevice, 1, 12, 8, &pMesh, &pAdjacency), pMesh,
          pAdjacency);
    // The torus closes on itself in both directions without a repeated seam, so it has exactly 8 *
    // 16 vertices and two faces for each.
    Check({"torus", 8 * 16, 2 * 8 * 16}, D3DXCreateTorus(m_pDevice, 0.25f, 1, 8, 16, &pMesh, &pAdjacency), pMesh,
          pAdjacency);
    Check({"teapot", 482, 960}, D3DXCreateTeapot(m_pDevice, &pMesh, &pAdjacency), pMesh, pAdjacency);
}

TEST_F(D3DX9Mesh, StockMeshesRefuseShapesThatCannotBeBuilt)
{
    ID3DXMesh *   pMesh      = nullptr;
    ID3DXBuffer * pAdjacency = nullptr;
    EXPECT_EQ(D3DXCreateSphere(m_pDevice, 1, 1, 8, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateSphere(m_pDevice, -1, 8, 8, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateSphere(m_pDevice, std::nanf(""), 8, 8, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreatePolygon(m_pDevice, 1, 2, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateTorus(m_pDevice, 1, 2, 2, 8, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    // By the count used for the cylinder above, this many slices with one stack would take 2 + 4 *
    // 0xFFFFFFFF vertices, more than 32 bits can hold.
    EXPECT_EQ(D3DXCreateCylinder(m_pDevice, 1, 1, 1, 0xFFFFFFFFu, 1, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXCreateBox(nullptr, 1, 1, 1, &pMesh, &pAdjacency), D3DERR_INVALIDCALL);
    // Both pointers began as null, so this shows that none of the refused calls left an object
    // behind.
    EXPECT_EQ(pMesh, nullptr);
    EXPECT_EQ(pAdjacency, nullptr);
    // A context that is no font's makes no text.
    EXPECT_EQ(D3DXCreateTextA(m_pDevice, reinterpret_cast<HDC>(0x1234), "A", 0, 1, &pMesh, &pAdjacency, nullptr),
              E_FAIL);
}

TEST_F(D3DX9Mesh, TextIsOneBoxPerGlyphOfTheFont)
{
    ID3DXFont * pFont = nullptr;
    ASSERT_EQ(D3DXCreateFontA(m_pDevice, 16, 0, 400, 1, 0, 0, 0, 0, 0, "Arial", &pFont), D3D_OK);
    ID3DXMesh * pMesh = nullptr;
    ASSERT_EQ(D3DXCreateTextA(m_pDevice, pFont->GetDC(), "Hi yo", 0.01f, 0.2f, &pMesh, nullptr, nullptr), D3D_OK);
    // "Hi yo" has four visible glyphs, and the space adds no geometry. Each glyph counts as a box
    // of 12 faces and 24 vertices, giving 48 and 96.
    EXPECT_EQ(pMesh->GetNumFaces(), 4u * 12u);
    EXPECT_EQ(pMesh->GetNumVertices(), 4u * 24u);
    pMesh->Release();
    // Nothing to show: no mesh.
    EXPECT_EQ(D3DXCreateTextA(m_pDevice, pFont->GetDC(), "   ", 0, 1, &pMesh, nullptr, nullptr), E_FAIL);
    // pMesh still held the released mesh before the failed call, so a null here means that the
    // call cleared it.
    EXPECT_EQ(pMesh, nullptr);
    pFont->Release();
}

TEST_F(D3DX9Mesh, AdjacencyJoinsFacesAcrossSharedEdgesWithinEpsilon)
{
    // Two triangles that share an edge only through vertices 1e-3 apart.
    ID3DXMesh * pMesh = nullptr;
    ASSERT_EQ(D3DXCreateMeshFVF(2, 6, D3DXMESH_SYSTEMMEM, D3DFVF_XYZ, m_pDevice, &pMesh), D3D_OK);
    TSF32 const arrPositions[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1.001f, 0, 0}, {0, 1.001f, 0}, {1, 1, 0}};
    void *      pData              = nullptr;
    pMesh->LockVertexBuffer(0, &pData);
    std::memcpy(pData, arrPositions, sizeof(arrPositions));
    pMesh->UnlockVertexBuffer();
    // The faces use separate vertices, and their facing edges run in opposite directions: 2 to 1
    // in the first, 3 to 4 in the second. Vertex 1 lies 0.001 from vertex 3, and vertex 2 as far
    // from vertex 4.
    SetIndices(pMesh, {0, 2, 1, 3, 4, 5});
    TSU32 arrAdjacency[6];
    // Entry 3 * face + edge names the neighbour, and 0xFFFFFFFF means there is none. With an
    // epsilon of zero the 0.001 gap keeps the faces apart; 0.01 bridges it.
    ASSERT_EQ(pMesh->GenerateAdjacency(0.0f, arrAdjacency), D3D_OK);
    for (TSU32 u32Entry : arrAdjacency)
        EXPECT_EQ(u32Entry, 0xFFFFFFFFu);
    ASSERT_EQ(pMesh->GenerateAdjacency(0.01f, arrAdjacency), D3D_OK);
    EXPECT_EQ(arrAdjacency[1], 1u); // edge 2-1 of face 0
    EXPECT_EQ(arrAdjacency[3], 0u); // edge 3-4 of face 1
    pMesh->Release();
}

TEST_F(D3DX9Mesh, ValidationReportsAndCleaningDropsBrokenFaces)
{
    ID3DXMesh *        pMesh      = MakeGrid(m_pDevice, 2);
    // The grid's second face is {1, 3, 4} and its third {1, 4, 2}. The two edits turn them into
    // {3, 3, 4}, which repeats a vertex, and {1, 500, 2}, which points past the 9 vertices.
    std::vector<TSU32> arrIndices = Indices(pMesh);
    arrIndices[3]                 = arrIndices[4]; // face 1 degenerate
    arrIndices[7]                 = 500;           // face 2 outside the vertices
    SetIndices(pMesh, arrIndices);
    std::vector<TSU32> arrAdjacency(pMesh->GetNumFaces() * 3);
    ASSERT_EQ(pMesh->GenerateAdjacency(0.0f, arrAdjacency.data()), D3D_OK);
    ID3DXBuffer * pErrors = nullptr;
    EXPECT_EQ(D3DXValidMesh(pMesh, arrAdjacency.data(), &pErrors), D3DXERR_INVALIDMESH);
    ASSERT_NE(pErrors, nullptr);
    std::string const strReport(static_cast<char const *>(pErrors->GetBufferPointer()));
    EXPECT_NE(strReport.find("Face 1 is degenerate."), std::string::npos);
    EXPECT_NE(strReport.find("Face 2: index 500 is outside the vertices."), std::string::npos);
    pErrors->Release();
    // Adjacency naming a face that is not there.
    std::vector<TSU32> arrBroken(arrAdjacency);
    // The mesh has 8 faces, so 77 names none of them.
    arrBroken[0] = 77;
    EXPECT_EQ(D3DXValidMesh(pMesh, arrBroken.data(), nullptr), D3DXERR_INVALIDMESH);

    ID3DXMesh * pClean = nullptr;
    // arrAdjacency is both input and output here. The cleaned mesh needs 18 entries and the vector
    // has room for 24, so the result fits, and it then describes pClean and no longer pMesh.
    ASSERT_EQ(
        D3DXCleanMesh(D3DXCLEAN_SIMPLIFICATION, pMesh, arrAdjacency.data(), &pClean, arrAdjacency.data(), &pErrors),
        D3D_OK);
    EXPECT_EQ(pClean->GetNumFaces(), 6u);
    // Cleaning drops the two bad faces but keeps all 9 vertices.
    EXPECT_EQ(pClean->GetNumVertices(), 9u);
    EXPECT_EQ(D3DXValidMesh(pClean, arrAdjacency.data(), nullptr), D3D_OK);
    EXPECT_NE(std::string(static_cast<char const *>(pErrors->GetBufferPointer())).find("Removed 2 of 8"),
              std::string::npos);
    pErrors->Release();
    pClean->Release();
    pMesh->Release();
}

TEST_F(D3DX9Mesh, SimplificationCollapsesEdgesDownToTheFaceTarget)
{
    ID3DXMesh *        pMesh = MakeGrid(m_pDevice, 8);
    std::vector<TSU32> arrAdjacency(pMesh->GetNumFaces() * 3);
    pMesh->GenerateAdjacency(0.0f, arrAdjacency.data());
    ID3DXMesh * pSimple = nullptr;
    ASSERT_EQ(D3DXSimplifyMesh(pMesh, arrAdjacency.data(), nullptr, nullptr, 40, D3DXMESHSIMP_FACE, &pSimple), D3D_OK);
    // The grid starts with 128 faces and 81 vertices. The result may land below the target of 40,
    // but the next check fails if it falls to half of that or less.
    EXPECT_LE(pSimple->GetNumFaces(), 40u);
    EXPECT_GT(pSimple->GetNumFaces(), 20u);
    EXPECT_LT(pSimple->GetNumVertices(), 81u);
    // The adjacency made for pMesh does not fit the reduced mesh, whose faces are renumbered and
    // fewer, so a new one is generated before validating.
    std::vector<TSU32> arrSimpleAdjacency(pSimple->GetNumFaces() * 3);
    pSimple->GenerateAdjacency(0.0f, arrSimpleAdjacency.data());
    EXPECT_EQ(D3DXValidMesh(pSimple, arrSimpleAdjacency.data(), nullptr), D3D_OK);
    pSimple->Release();
    // A target above the faces keeps them all.
    ASSERT_EQ(D3DXSimplifyMesh(pMesh, arrAdjacency.data(), nullptr, nullptr, 1000, D3DXMESHSIMP_FACE, &pSimple),
              D3D_OK);
    EXPECT_EQ(pSimple->GetNumFaces(), 128u);
    pSimple->Release();
    EXPECT_EQ(D3DXSimplifyMesh(pMesh, nullptr, nullptr, nullptr, 10, D3DXMESHSIMP_FACE, &pSimple), D3DERR_INVALIDCALL);
    pMesh->Release();
}

TEST_F(D3DX9Mesh, AtlasPartitionSplitsChartsAtSharpEdgesAndDuplicatesSeams)
{
    // Two quads folded at 90 degrees along x = 1: two charts, the fold's
    // two vertices duplicated.
    static D3DVERTEXELEMENT9 const arrElements[] = {{0, 0, 2, 0, 0, 0}, {0, 12, 1, 0, 5, 0}, D3DDECL_END};
    ID3DXMesh *                    pMesh         = nullptr;
    ASSERT_EQ(D3DXCreateMesh(4, 6, D3DXMESH_MANAGED | D3DXMESH_32BIT, arrElements, m_pDevice, &pMesh), D3D_OK);
    TSF32 const arrPositions[6][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 1}, {1, 1, 1}};
    void *      pData              = nullptr;
    pMesh->LockVertexBuffer(0, &pData);
    // A vertex is 20 bytes: 12 of position, then 8 of texture coordinate at offset 12. The literal
    // sizes here and in the read below must follow the declaration. Zeroing first gives the
    // coordinates a defined value before the positions are copied in.
    std::memset(pData, 0, 6 * 20);
    for (TSU32 i = 0; i < 6; ++i)
        std::memcpy(static_cast<TSU8 *>(pData) + i * 20, arrPositions[i], 12);
    pMesh->UnlockVertexBuffer();
    // The first two faces lie in the plane z = 0 and the last two in x = 1. They meet along the
    // edge 1-3, where the charts are expected to part.
    SetIndices(pMesh, {0, 2, 1, 1, 2, 3, 1, 3, 4, 4, 3, 5});
    std::vector<TSU32> arrAdjacency(12);
    pMesh->GenerateAdjacency(0.0f, arrAdjacency.data());
    ID3DXMesh *   pOut          = nullptr;
    ID3DXBuffer * pPartitioning = nullptr;
    ID3DXBuffer * pRemap        = nullptr;
    ID3DXBuffer * pAdjacency    = nullptr;
    TSU32         u32Charts     = 0;
    ASSERT_EQ(D3DXUVAtlasPartition(pMesh, 0, 0.5f, 0, arrAdjacency.data(), nullptr, nullptr, nullptr, 0.0f, nullptr,
                                   &pOut, &pPartitioning, &pRemap, &pAdjacency, nullptr, &u32Charts),
              D3D_OK);
    EXPECT_EQ(u32Charts, 2u);
    // Six vertices plus second copies of 1 and 3, because each chart needs its own coordinates
    // along the fold.
    EXPECT_EQ(pOut->GetNumVertices(), 8u);
    TSU32 const * pu32Charts = static_cast<TSU32 const *>(pPartitioning->GetBufferPointer());
    // The partitioning holds a chart number per face, so the two faces of a quad must agree and
    // the two quads must differ.
    EXPECT_EQ(pu32Charts[0], pu32Charts[1]);
    EXPECT_EQ(pu32Charts[2], pu32Charts[3]);
    EXPECT_NE(pu32Charts[0], pu32Charts[2]);
    TSU32 const * pu32Remap = static_cast<TSU32 const *>(pRemap->GetBufferPointer());
    TSU32         u32Ones   = 0;
    // The remap names the source vertex of each output vertex. Vertex 1 is on the fold, so it has
    // to appear twice.
    for (TSU32 i = 0; i < 8; ++i)
        u32Ones += pu32Remap[i] == 1 ? 1 : 0;
    EXPECT_EQ(u32Ones, 2u);
    // Every coordinate lies in the unit square.
    pOut->LockVertexBuffer(D3DLOCK_READONLY, &pData);
    for (TSU32 i = 0; i < 8; ++i)
    {
        TSF32 arrUV[2];
        std::memcpy(arrUV, static_cast<TSU8 const *>(pData) + i * 20 + 12, 8);
        EXPECT_GE(arrUV[0], 0.0f);
        EXPECT_LE(arrUV[0], 1.0f);
        EXPECT_GE(arrUV[1], 0.0f);
        EXPECT_LE(arrUV[1], 1.0f);
    }
    pOut->UnlockVertexBuffer();
    pOut->Release();
    pPartitioning->Release();
    pRemap->Release();
    pAdjacency->Release();
    // A mesh without texture coordinates cannot be partitioned.
    ID3DXMesh *        pPlain = MakeGrid(m_pDevice, 1);
    std::vector<TSU32> arrPlainAdjacency(6);
    pPlain->GenerateAdjacency(0.0f, arrPlainAdjacency.data());
    EXPECT_EQ(D3DXUVAtlasPartition(pPlain, 0, 0, 0, arrPlainAdjacency.data(), nullptr, nullptr, nullptr, 0, nullptr,
                                   &pOut, nullptr, nullptr, nullptr, nullptr, nullptr),
              D3DERR_INVALIDCALL);
    pPlain->Release();
    pMesh->Release();
}

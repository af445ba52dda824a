/*
 * Builds stock shapes, simplified meshes and UV atlases through the device and checks the sizes,
 * formats and contents of the resulting buffers and arrays. Shapes come back as a pair of vertex
 * and index data that the test owns and must release; the simplification tests feed such a pair
 * back in as their source. Face counts are derived from the byte size of the index data. The d3d9
 * call log shows with which options the intermediate D3DX mesh was made, so it is cleared before a
 * call whose options are checked.
 */
#include <cstring>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "platform/d3d9/ts_d3dx9.h"
#include "tests/engine/ts_dx9testing.h"

namespace
{
    // Adds release and log helpers to the device fixture. Its TearDown removes the buffer creation
    // callbacks while the device still exists, and skips this when there is none.
    class DX9MeshTest : public DX9DeviceTest
    {
    protected:
        void TearDown() override
        {
            if (m_pDevice)
            {
                m_pDevice->SetVertexBufferCreateCallback(nullptr);
                m_pDevice->SetIndexBufferCreateCallback(nullptr);
            }
            DX9DeviceTest::TearDown();
        }

        // Takes the pointers by reference and nulls them after release, so the same variables can
        // receive the next mesh and a later null check tells whether a call handed anything out.
        // Either pointer may already be null.
        static void Free(eCAPIVertexData *& a_pVertices, eCAPIIndexData *& a_pIndices)
        {
            if (a_pVertices)
                a_pVertices->Release();
            if (a_pIndices)
                a_pIndices->Release();
            a_pVertices = nullptr;
            a_pIndices  = nullptr;
        }

        // The options the last D3DX mesh was made with.
        static TSU32 LastMeshOptions()
        {
            // Stays at this value when the log holds no mesh creation, so the comparison with real
            // options fails instead of passing by accident. The loop does not stop at the first
            // match, because a later mesh has to win. Argument 2 of D3DXCreateMesh is the options,
            // after the face and vertex counts.
            TSU32 u32Options = 0xFFFFFFFFu;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall == d3d9::ECall::D3DXCreateMesh)
                    u32Options = static_cast<TSU32>(Record.m_arrArgs[2]);
            }
            return u32Options;
        }
    };
} // namespace

TEST_F(DX9MeshTest, StockMeshesBecomeVertexAndIndexData)
{
    m_pDevice->SetVertexBufferCreateCallback(&g_CountHook);
    m_pDevice->SetIndexBufferCreateCallback(&g_CountHook);
    eCAPIVertexData *            pVertices = nullptr;
    eCAPIIndexData *             pIndices  = nullptr;
    eCGfxShared::eSGfxSphereData Sphere;
    Sphere.m_u32Slices = 16;
    Sphere.m_u32Stacks = 8;
    ASSERT_EQ(m_pDevice->CreateSphere(Sphere, &pVertices, &pIndices), bEResult_Ok);
    ASSERT_NE(pVertices, nullptr);
    ASSERT_NE(pIndices, nullptr);
    // One report for the vertex buffer and one for the index buffer; both callbacks share the same
    // counter.
    EXPECT_EQ(g_u32HookCalls, 2u);
    eCGfxShared::eSGfxVertexBufDesc VertexDesc;
    eCGfxShared::eSGfxIndexBufDesc  IndexDesc;
    pVertices->GetDesc(&VertexDesc);
    pIndices->GetDesc(&IndexDesc);
    // 0x12 combines position (0x02) and normal (0x10), six floats or 24 bytes per vertex.
    EXPECT_EQ(VertexDesc.m_u32FVF, 0x12u);
    // Two poles and seven rings of 16 vertices give 114 vertices, or 2736 bytes.
    EXPECT_EQ(VertexDesc.m_u32Size, (2u + 16u * 7u) * 24u);
    EXPECT_EQ(IndexDesc.m_u32Format, 101u);
    // 224 faces with three indices of two bytes each give 1344 bytes. Format 101 above is the
    // 16-bit index format.
    EXPECT_EQ(IndexDesc.m_u32Size, 2u * 16u * 7u * 3u * 2u);
    // The data stay readable after the mesh has gone.
    TSU8 * pBytes = nullptr;
    ASSERT_EQ(pVertices->LockBuffer(0, 0, D3DLOCK_READONLY, &pBytes), bEResult_Ok);
    TSF32 fTopY = 0;
    // Bytes 4 to 7 are the y coordinate of the first vertex. Copying them out avoids reading a
    // float through a byte pointer.
    std::memcpy(&fTopY, pBytes + 4, 4);
    EXPECT_EQ(fTopY, 1.0f);
    pVertices->UnlockBuffer();
    Free(pVertices, pIndices);

    struct SCase
    {
        char const * m_pcName;
        bEResult     m_enuResult;
        TSU32        m_u32Faces;
    };
    eCGfxShared::eSGfxTextData Text;
    Text.m_hDC        = m_pDevice->GetDefaultFont()->GetDC();
    Text.m_pcText     = "ab";
    Text.m_fExtrusion = 0.1f;
    // Turns the outcome of a create call into a face count and releases the mesh. The create call
    // is the argument, so it has already filled the captured pointers when the body runs. Success
    // must coincide with index data being present, which works only because the pointers are null
    // again after each use. Six bytes make one face with 16-bit indices.
    auto Faces        = [&](bEResult a_enuResult) -> TSU32
    {
        EXPECT_EQ(a_enuResult == bEResult_Ok, pIndices != nullptr);
        if (a_enuResult != bEResult_Ok)
            return 0;
        eCGfxShared::eSGfxIndexBufDesc Desc;
        pIndices->GetDesc(&Desc);
        Free(pVertices, pIndices);
        return Desc.m_u32Size / 6;
    };
    // Two triangles on each of the six sides.
    EXPECT_EQ(Faces(m_pDevice->CreateBox(eCGfxShared::eSGfxBoxData(), &pVertices, &pIndices)), 12u);
    EXPECT_EQ(Faces(m_pDevice->CreateCylinder(eCGfxShared::eSGfxCylinderData(), &pVertices, &pIndices)), 32u);
    EXPECT_EQ(Faces(m_pDevice->CreatePolygon(eCGfxShared::eSGfxPolygonData(), &pVertices, &pIndices)), 3u);
    EXPECT_EQ(Faces(m_pDevice->CreateTorus(eCGfxShared::eSGfxTorusData(), &pVertices, &pIndices)), 128u);
    EXPECT_EQ(Faces(m_pDevice->CreateTeapot(&pVertices, &pIndices)), 960u);
    EXPECT_EQ(Faces(m_pDevice->CreateText(Text, &pVertices, &pIndices)), 24u);
    // Shapes D3DX refuses hand out nothing.
    Sphere.m_u32Slices = 1;
    // One slice cannot enclose a volume. The stack count is still 8, so the slice count alone
    // causes the refusal.
    EXPECT_EQ(Faces(m_pDevice->CreateSphere(Sphere, &pVertices, &pIndices)), 0u);
    Text.m_hDC = nullptr;
    EXPECT_EQ(Faces(m_pDevice->CreateText(Text, &pVertices, &pIndices)), 0u);
    // Both output pointers are required; leaving out the vertex one is refused even for a valid
    // box.
    EXPECT_EQ(m_pDevice->CreateBox(eCGfxShared::eSGfxBoxData(), nullptr, &pIndices), bEResult_False);
}

// Simplifies a sphere of 224 faces towards 100, first with 16-bit and then with 32-bit source
// indices, and follows the index width from the source through the working mesh to the result.
TEST_F(DX9MeshTest, LevelOfDetailMeshesKeepTheIndexWidthAndReachTheFaceTarget)
{
    eCAPIVertexData *            pVertices = nullptr;
    eCAPIIndexData *             pIndices  = nullptr;
    eCGfxShared::eSGfxSphereData Sphere;
    Sphere.m_u32Slices = 16;
    Sphere.m_u32Stacks = 8; // 224 faces
    ASSERT_EQ(m_pDevice->CreateSphere(Sphere, &pVertices, &pIndices), bEResult_Ok);
    eCGfxShared::eSGfxAttributeWeigths const Weights;
    eCAPIVertexData *                        pLowVertices = nullptr;
    eCAPIIndexData *                         pLowIndices  = nullptr;
    d3d9::ClearCalls();
    ASSERT_EQ(
        m_pDevice->GenerateLODMesh(pVertices, pIndices, Weights, nullptr, 100, &pLowVertices, &pLowIndices, false),
        bEResult_Ok);
    EXPECT_EQ(LastMeshOptions(), D3DXMESH_SYSTEMMEM);
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    pLowIndices->GetDesc(&IndexDesc);
    EXPECT_LE(IndexDesc.m_u32Size / 6, 100u);
    // The target is an upper limit. The lower bound leaves room for a reduction that overshoots,
    // but catches a mesh that has collapsed.
    EXPECT_GT(IndexDesc.m_u32Size / 6, 50u);
    // The source was locked read-only and not written.
    EXPECT_EQ(d3d9::GetReadOnlyWriteCount(), 0u);
    Free(pLowVertices, pLowIndices);

    // The same indices in 32 bits: the working mesh has 32-bit indices.
    eCGfxShared::eSGfxIndexBufDesc Wide;
    // The description was overwritten with that of the simplified mesh, so the source's size has
    // to be read again before it is doubled.
    pIndices->GetDesc(&IndexDesc);
    Wide.m_u32Size         = IndexDesc.m_u32Size * 2;
    // Format 102 is the 32-bit index format, the wide counterpart of 101.
    Wide.m_u32Format       = 102;
    Wide.m_enuPool         = eCGfxShared::eEPoolType_Managed;
    eCAPIIndexData * pWide = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexData(Wide, &pWide), bEResult_Ok);
    TSU8 * pNarrowBytes = nullptr;
    TSU8 * pWideBytes   = nullptr;
    pIndices->LockBuffer(0, 0, D3DLOCK_READONLY, &pNarrowBytes);
    pWide->LockBuffer(0, 0, 0, &pWideBytes);
    // Dividing by two bytes turns the size into an index count, 1344 / 2 = 672. Each index is
    // widened on its own, since a block copy would pack two narrow indices into one wide slot.
    for (TSU32 i = 0; i < IndexDesc.m_u32Size / 2; ++i)
    {
        TSU16 u16Index = 0;
        std::memcpy(&u16Index, pNarrowBytes + i * 2, 2);
        TSU32 const u32Index = u16Index;
        std::memcpy(pWideBytes + i * 4, &u32Index, 4);
    }
    // Both buffers are unlocked before the simplification, which has to read them itself.
    pIndices->UnlockBuffer();
    pWide->UnlockBuffer();
    d3d9::ClearCalls();
    ASSERT_EQ(m_pDevice->GenerateLODMesh(pVertices, pWide, Weights, nullptr, 100, &pLowVertices, &pLowIndices, true),
              bEResult_Ok);
    EXPECT_EQ(LastMeshOptions(), D3DXMESH_SYSTEMMEM | D3DXMESH_32BIT);
    pLowIndices->GetDesc(&IndexDesc);
    // The result keeps 32-bit indices although so small a mesh would fit into 16 bits.
    EXPECT_EQ(IndexDesc.m_u32Format, 102u);
    Free(pLowVertices, pLowIndices);

    // Missing input, and vertices without a vertex format, give 0.
    EXPECT_EQ(m_pDevice->GenerateLODMesh(nullptr, pIndices, Weights, nullptr, 10, &pLowVertices, &pLowIndices, false),
              bEResult_False);
    eCGfxShared::eSGfxVertexBufDesc Declared;
    // Ten vertices of 24 bytes. The size and stride are plausible; the vertex format is the field
    // left unset.
    Declared.m_u32Size          = 240;
    Declared.m_u32Stride        = 24;
    Declared.m_enuPool          = eCGfxShared::eEPoolType_Managed;
    eCAPIVertexData * pDeclared = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexData(Declared, &pDeclared), bEResult_Ok);
    EXPECT_EQ(m_pDevice->GenerateLODMesh(pDeclared, pIndices, Weights, nullptr, 10, &pLowVertices, &pLowIndices, false),
              bEResult_False);
    // Free had nulled the pointers after the last good call, so this shows that the refused calls
    // handed out nothing.
    EXPECT_EQ(pLowVertices, nullptr);
    pDeclared->Release();
    pWide->Release();
    Free(pVertices, pIndices);
}

// Damages one face of a torus and checks that it is reported and dropped before the
// simplification.
TEST_F(DX9MeshTest, LevelOfDetailCleansABrokenMeshFirst)
{
    eCAPIVertexData * pVertices = nullptr;
    eCAPIIndexData *  pIndices  = nullptr;
    ASSERT_EQ(m_pDevice->CreateTorus(eCGfxShared::eSGfxTorusData(), &pVertices, &pIndices), bEResult_Ok);
    TSU8 * pBytes = nullptr;
    pIndices->LockBuffer(0, 0, 0, &pBytes);
    // Copies the first 16-bit index over the second, turning a face (a, b, c) into (a, a, c),
    // which has no area.
    std::memcpy(pBytes + 2, pBytes, 2); // face 0 repeats a vertex
    pIndices->UnlockBuffer();
    eCAPIVertexData * pLowVertices = nullptr;
    eCAPIIndexData *  pLowIndices  = nullptr;
    CDebugCapture     Capture;
    // The target of 1000 lies above the 128 faces of the torus, so there is nothing to simplify,
    // and the drop to 127 comes from the cleaning alone. The capture has to exist before this call
    // to receive its message.
    ASSERT_EQ(m_pDevice->GenerateLODMesh(pVertices, pIndices, eCGfxShared::eSGfxAttributeWeigths(), nullptr, 1000,
                                         &pLowVertices, &pLowIndices, false),
              bEResult_Ok);
    EXPECT_NE(Capture.Text().find("Removed 1 of 128"), std::string::npos);
    eCGfxShared::eSGfxIndexBufDesc IndexDesc;
    pLowIndices->GetDesc(&IndexDesc);
    EXPECT_EQ(IndexDesc.m_u32Size / 6, 127u);
    Free(pLowVertices, pLowIndices);
    Free(pVertices, pIndices);
}

TEST_F(DX9MeshTest, UVAtlasOfACubeHasOneChartPerSide)
{
    // The three low bits of the corner number are its x, y and z, so corner 5 (binary 101) lies at
    // (1, 0, 1). The face table below lists the two triangles of a side next to each other.
    bTValArray<bCVector> arrPositions;
    for (TSU32 i = 0; i < 8; ++i)
        arrPositions.Add(
            bCVector(static_cast<TSF32>(i & 1), static_cast<TSF32>((i >> 1) & 1), static_cast<TSF32>((i >> 2) & 1)));
    TSU32 const       arrFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    bTValArray<TSU32> arrIndices;
    for (auto const & arrFace : arrFaces)
        for (TSU32 u32Index : arrFace)
            arrIndices.Add(u32Index);
    bTValArray<bCVector2> arrUVs;
    bTValArray<TSU32>     arrRemap;
    bTValArray<TSU32>     arrCharts;
    // The index array is both input and output: it goes in addressing the 8 corners and comes back
    // addressing the new atlas vertices.
    ASSERT_EQ(m_pDevice->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.5f), bEResult_Ok);
    EXPECT_EQ(arrIndices.GetCount(), 36);
    // A corner is shared by three sides but needs its own UV in each chart, so 8 corners become 6
    // * 4 = 24 vertices. The remap array has one entry per new vertex, and the chart array one per
    // face.
    EXPECT_EQ(arrUVs.GetCount(), 24);
    EXPECT_EQ(arrRemap.GetCount(), 24);
    ASSERT_EQ(arrCharts.GetCount(), 12);
    TSU32 u32MaxChart = 0;
    for (TSU32 u32Chart : arrCharts)
        u32MaxChart = std::max(u32MaxChart, u32Chart);
    // Charts are numbered from zero, so six sides end at 5.
    EXPECT_EQ(u32MaxChart, 5u);
    for (TSU32 u32Index : arrIndices)
        EXPECT_LT(u32Index, 24u);
    // Remap entries name the source corner of a new vertex and therefore stay below 8, while the
    // rewritten indices run up to 23.
    for (TSU32 u32Vertex : arrRemap)
        EXPECT_LT(u32Vertex, 8u);
}

TEST_F(DX9MeshTest, UVAtlasTakesWholeFacesAndRefusesBrokenIndices)
{
    bTValArray<bCVector> arrPositions;
    arrPositions.Add(bCVector(0, 0, 0));
    arrPositions.Add(bCVector(1, 0, 0));
    arrPositions.Add(bCVector(0, 1, 0));
    // Five indices: one face.
    bTValArray<TSU32> arrIndices;
    for (TSU32 u32Index : {0u, 2u, 1u, 0u, 1u})
        arrIndices.Add(u32Index);
    bTValArray<bCVector2> arrUVs;
    bTValArray<TSU32>     arrRemap;
    bTValArray<TSU32>     arrCharts;
    ASSERT_EQ(m_pDevice->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.0f), bEResult_Ok);
    // 5 / 3 leaves one whole face; the two spare indices are dropped, and the array itself shrinks
    // to the three that were used.
    EXPECT_EQ(arrIndices.GetCount(), 3);
    EXPECT_EQ(arrUVs.GetCount(), 3);
    EXPECT_EQ(arrCharts.GetCount(), 1);

    // An index beyond the positions: reported, no partition, 0.
    arrIndices.RemoveAll();
    // With three positions the valid indices are 0 to 2, so 9 makes face 0 invalid. The array is
    // emptied first because the previous call has rewritten it.
    for (TSU32 u32Index : {0u, 2u, 9u})
        arrIndices.Add(u32Index);
    CDebugCapture Capture;
    EXPECT_EQ(m_pDevice->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.0f), bEResult_False);
    EXPECT_NE(Capture.Text().find("eCDX9Device::CreateUVAtlas - D3DXValidMesh: Face 0: index 9"), std::string::npos);
    // Fewer than three indices: no mesh at all.
    arrIndices.RemoveAll();
    arrIndices.Add(0);
    EXPECT_EQ(m_pDevice->CreateUVAtlas(arrPositions, arrIndices, arrUVs, arrRemap, arrCharts, 0.0f), bEResult_False);
}

/*
 * Runs the texture baker inside a sandbox game with its own Direct3D 9 device and checks what a
 * bake leaves behind. A fixture brings up the device, graphics module and shader module in a fixed
 * order; helpers then save small flat meshes and default materials and load the meshes back, so a
 * bake starts from resources as the game would find them. Tests go through g_BakeTextures or a
 * baker object and compare images, materials, set 0 coordinates, lock counts and the recorded
 * progress. Single steps, such as the edge fill and the face search, are called through a subclass
 * that opens the baker's inner members.
 */
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/core/ts_componenttable.h"
#include "importer/baker/ts_texturebaker.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "tests/support/ts_dx9devicesupport.h"
#include "ts_compilertesting.h"

namespace
{
    // The declaration entry that MakeMesh fills in, one for each vertex field it announces.
    typedef eCGfxShared::eSGfxDclElement SBakeTestElement;

    // One vertex of a test mesh: position, normal, colour, texture sets 0 and 6.
    struct SBakeTestVertex
    {
        // The byte offsets of the fields are position 0, normal 12, colour 24, set 0 at 28 and set
        // 6 at 36. MakeMesh repeats these numbers in its declaration, so a field added or moved
        // here has to be changed there too.
        float         afPosition[3];
        float         afNormal[3];
        std::uint32_t u32Color;
        float         afUV0[2];
        float         afUV6[2];
    };
    // The vertices are copied as raw bytes and 44 is the sum 12 + 12 + 4 + 8 + 8. Padding between
    // the fields would shift the data away from the offsets in the declaration.
    static_assert(sizeof(SBakeTestVertex) == 44, "packed test vertex");

    // Chooses which texture sets the vertex declaration announces. The vertex bytes and the stride
    // stay the same, so a set that is switched off is still in the buffer but the mesh does not
    // declare it.
    struct SBakeTestShape
    {
        bool bSet0 = true;
        bool bSet6 = true;
    };

    // Derives from the context admin to set its static device pointer. The pointer is shared by
    // the whole process, so whoever sets it has to clear it again before the device goes away.
    class CBakeContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Puts progress numbers and status texts into one list, so that a test can compare their order
    // as well as their values. Numbers go through std::to_string, which writes six decimals: 0.25
    // becomes "0.250000". Expected lists therefore build their numbers with the same function.
    class CBakeProgressLog : public iITextureBakerProgress
    {
    public:
        void SetProgress(TSF32 a_fProgress) override { m_arrEvents.push_back(std::to_string(a_fProgress)); }
        void SetStatusText(bCString const & a_strText) override { m_arrEvents.push_back(a_strText.GetText()); }
        std::vector<std::string> m_arrEvents;
    };

    // Makes inner steps and state of the baker public, so that a test can run one step alone, set
    // its input by hand and read its result without a whole bake.
    class CTestTextureBaker : public iCTextureBaker
    {
    public:
        using iCTextureBaker::Create;
        using iCTextureBaker::Destroy;
        using iCTextureBaker::FillTextureEdges;
        using iCTextureBaker::FindBestHighPolyFace;
        using iCTextureBaker::m_arrTexelMarks;
        using iCTextureBaker::m_HighPolyHit;
        using iCTextureBaker::m_pCopyImage;
    };

    // The fixture for tests that need a device. SetUp goes from the device to the game and then to
    // the two modules, since the later parts draw through the earlier ones; TearDown lets go of
    // the device last.
    class TextureBaker : public CCompilerSandbox
    {
    protected:
        void SetUp() override
        {
            // The device comes before the sandbox starts, so that the static pointer is already
            // set while the game comes up.
            m_pDevice = g_MakeDX9Device();
            ASSERT_NE(m_pDevice, nullptr);
            CBakeContextAdmin::SetDevice(m_pDevice);
            // The default material's effect file, which the sample world's
            // writer leaves out: without it no pass of a default material
            // compiles and nothing is drawn. The file index is made at start-up:
            // the file is there before.
            {
                std::ifstream In(std::string(KALDER_SAMPLE_DATA) + "/common/effects/ts_default_phong.fx",
                                 std::ios::binary);
                ASSERT_TRUE(In.good());
                // An output stream makes the file but not its folders, so these have to exist
                // first.
                std::filesystem::create_directories(Physical("data/common/effects"));
                std::ofstream Out(Physical("data/common/effects/ts_default_phong.fx"), std::ios::binary);
                Out << In.rdbuf();
                // Inserting a stream buffer that yields no characters sets the fail bit, so this
                // also catches an empty source file. The streams close at the end of the block,
                // which puts the whole file on disk before the sandbox starts.
                ASSERT_TRUE(Out.good());
            }
            CCompilerSandbox::SetUp();
            // The graphics module the run draws and saves through.
            m_pGfx = new eCGfxAdmin;
            // Registration comes before the mixer and the assistant are created, and both have to
            // succeed before a material or mesh is made.
            ASSERT_TRUE(g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin"));
            CBakeContextAdmin::SetDevice(m_pDevice); // the new module's contexts forgot it
            ASSERT_EQ(m_pGfx->GetAccessToMixer().Create(), bEResult_Ok);
            ASSERT_EQ(m_pGfx->GetAccessToAssistant().Create(), bEResult_Ok);
            // The shader material module the materials draw through.
            if (!eCShaderMaterialAdmin::GetInstance())
            {
                // Made here just when no instance exists yet. The member stays null otherwise, and
                // the delete in TearDown then does nothing, so an instance owned by someone else
                // is left alone.
                m_pShaders = new eCShaderMaterialAdmin;
                ASSERT_EQ(m_pShaders->Create(), bEResult_Ok);
            }
        }
        // Runs even when an ASSERT ended SetUp early, so the members may still be null here. The
        // order matters: the modules and the game go first, the device they draw through goes
        // last.
        void TearDown() override
        {
            // The device is the test's own: the module must not release it.
            CBakeContextAdmin::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            m_Game.Stop();
            delete m_pShaders;
            // Cleared a second time after the game and the shader module are gone, so the static
            // pointer is surely null when the device is released on the next line.
            CBakeContextAdmin::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
        }

        // A material with a default shader, saved under the name.
        // A default material; with a_bVertexColour its diffuse is the
        // vertex colour.
        void MakeMaterial(char const * a_pcName, bool a_bVertexColour = false)
        {
            // The ASSERT macros leave just this function, not the test that called it. After a
            // failure here the test goes on, but it is already marked as failed.
            eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
            ASSERT_NE(pMaterial, nullptr);
            auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
            ASSERT_NE(pShader, nullptr);
            pShader->PostInitializeProperties();
            if (a_bVertexColour)
            {
                auto * pVertex = static_cast<eCColorSrcVertexColor *>(eCColorSrcVertexColor::CreateObject());
                ASSERT_NE(pVertex, nullptr);
                pVertex->PostInitializeProperties();
                // Two steps are needed: the element is added to the shader, and the diffuse input
                // is then pointed at it. The local reference is dropped after both.
                pShader->AddEllement(pVertex);
                pShader->GetColorSrcDiffuse().SetShaderEllement(pVertex);
                pVertex->ReleaseReference();
            }
            pMaterial->SetShader(pShader);
            pShader->ReleaseReference();
            // What counts for the tests is the saved file: the object made here is released
            // straight after, and submeshes refer to the material by its bare name, such as
            // "BakeHigh._xmat".
            ASSERT_TRUE(pMaterial->SaveCopyAs(bCString("#K4:/data/common/materials/") + a_pcName));
            eCResource2::ReleaseResource(pMaterial);
        }

        // A mesh saved under the name and loaded again.
        eCMeshResource2 * MakeMesh(char const * a_pcName, std::vector<SBakeTestVertex> const & a_arrVertices,
                                   std::vector<TSU32> const & a_arrIndices, char const * a_pcMaterial,
                                   SBakeTestShape const & a_Shape = SBakeTestShape())
        {
            // Room for the five fields and the closing entry. The zero initialiser matters because
            // Add leaves the remaining members, such as the stream number, untouched.
            SBakeTestElement arrElements[6] = {};
            TSI32            iCount         = 0;
            auto             Add            = [&](TSU16 a_u16Offset, TSU8 a_u8Type, TSU8 a_u8Usage, TSU8 a_u8Index)
            {
                SBakeTestElement & E = arrElements[iCount++];
                E.m_u16Offset        = a_u16Offset;
                E.m_u8Type           = a_u8Type;
                E.m_u8Usage          = a_u8Usage;
                E.m_u8UsageIndex     = a_u8Index;
            };
            // The first argument of each call is the byte offset of a field in SBakeTestVertex,
            // the last one its usage index, which tells texture set 0 from set 6.
            Add(0, 2, 0, 0);
            Add(12, 2, 3, 0);
            Add(24, 4, 10, 0);
            if (a_Shape.bSet0)
                Add(28, 1, 5, 0);
            if (a_Shape.bSet6)
                Add(36, 1, 5, 6);
            // A Direct3D 9 declaration carries no count; an entry with stream 0xFF ends it. It
            // goes right behind the last entry in use: index 5 with both texture sets, index 4
            // when one is left out.
            arrElements[iCount].m_u16Stream = 0xFF;
            arrElements[iCount].m_u8Type    = 17;

            auto *                          pVisual = new eCGfxVisual;
            auto *                          pData   = new eCGfxVertexData;
            auto *                          pIndex  = new eCGfxIndexData;
            auto *                          pDecl   = new eCGfxVertexDecl;
            eCGfxShared::eSGfxVertexBufDesc VertexDesc;
            // The size is in bytes: a quad's four vertices give 4 * 44 = 176.
            VertexDesc.m_u32Size   = TSU32(a_arrVertices.size() * sizeof(SBakeTestVertex));
            VertexDesc.m_u32Usage  = 8;
            VertexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
            VertexDesc.m_u32Stride = sizeof(SBakeTestVertex);
            eCGfxShared::eSGfxIndexBufDesc IndexDesc;
            // Four bytes for each index, as in the TSU32 values copied below; a quad's six indices
            // give 24 bytes. A narrower index type would need another size and another format.
            IndexDesc.m_u32Size   = TSU32(4 * a_arrIndices.size());
            IndexDesc.m_u32Usage  = 8;
            IndexDesc.m_u32Format = 102;
            IndexDesc.m_enuPool   = eCGfxShared::eEPoolType_Managed;
            TSU8 * pBytes         = nullptr;
            // EXPECT and not ASSERT from here on, because the ASSERT macros do not compile in a
            // function that returns a value. A failed step is recorded and the function carries
            // on.
            EXPECT_EQ(pVisual->Create(), bEResult_Ok);
            EXPECT_EQ(pDecl->Create(arrElements), bEResult_Ok);
            EXPECT_EQ(pData->Create(VertexDesc), bEResult_Ok);
            EXPECT_EQ(pData->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
            // The pointer is still null if the lock failed and did not set it. The copy is then
            // skipped, so the test reports the failed EXPECT instead of crashing.
            if (pBytes)
                std::memcpy(pBytes, a_arrVertices.data(), VertexDesc.m_u32Size);
            pData->UnlockBuffer();
            // Reset before the second lock. Otherwise a failed index lock would leave the old
            // address here, and the indices would be copied into a vertex buffer that is already
            // unlocked.
            pBytes = nullptr;
            EXPECT_EQ(pIndex->Create(IndexDesc), bEResult_Ok);
            EXPECT_EQ(pIndex->LockBuffer(0, 0, 0, &pBytes), bEResult_Ok);
            if (pBytes)
                std::memcpy(pBytes, a_arrIndices.data(), IndexDesc.m_u32Size);
            pIndex->UnlockBuffer();
            pVisual->AttachVertexData(0, pData);
            pVisual->AttachIndexData(pIndex);
            pVisual->AttachVertexDecl(pDecl);
            // The local references are dropped after the three objects are attached; from here on
            // they are reached through the visual alone.
            pData->ReleaseReference();
            pIndex->ReleaseReference();
            pDecl->ReleaseReference();
            eCMeshResource2 * pMesh = eCResource2::CreateMesh();
            pMesh->SetVisual(pVisual);
            pVisual->ReleaseReference();
            // One submesh covers the whole buffer, so a mesh made here has exactly one material,
            // and tests may read it from submesh 0.
            eCSubMesh SubMesh;
            SubMesh.SetMaterialName(bCString(a_pcMaterial));
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(TSU32(a_arrIndices.size()));
            SubMesh.SetFirstVertex(0);
            SubMesh.SetVertexCount(TSU32(a_arrVertices.size()));
            pMesh->AccessSubMeshes().Add(SubMesh);
            pMesh->UpdateSubMeshes();
            bCString const strFile = bCString("#K4:/Data/common/meshes/") + a_pcName;
            EXPECT_TRUE(pMesh->SaveCopyAs(strFile));
            eCResource2::ReleaseResource(pMesh);
            // Loaded by its bare name, although it was saved under a full path. Direct mode is
            // asked for because the next line already looks at the data.
            eCMeshResource2 * pLoaded = eCResource2::LoadMesh(bCString(a_pcName), eEResourceLoadMode_Direct);
            // The whole chain of conditions is tested before the choice, so null comes back when
            // the load failed, the resource has no data or its visual is missing. Callers check
            // for null before they use the mesh.
            return pLoaded && pLoaded->Exists() && pLoaded->GetVisual() ? pLoaded : nullptr;
        }

        // A flat square of side a_fSide at height a_fZ, facing +z, with set 6
        // spanning [0, 1]² and the colour on every vertex.
        eCMeshResource2 * MakeQuad(char const * a_pcName, TSF32 a_fSide, TSF32 a_fZ, std::uint32_t a_u32Color,
                                   char const * a_pcMaterial, SBakeTestShape const & a_Shape = SBakeTestShape())
        {
            // The two low bits of the vertex number give the corner: 0 is (0, 0), 1 is (1, 0), 2
            // is (0, 1) and 3 is (1, 1). Position is scaled by the side, while both texture sets
            // stay in [0, 1] whatever the side is.
            std::vector<SBakeTestVertex> arrVertices;
            for (int v = 0; v < 4; ++v)
            {
                float const x = float(v & 1), y = float(v >> 1);
                arrVertices.push_back({{x * a_fSide, y * a_fSide, a_fZ}, {0, 0, 1}, a_u32Color, {x, y}, {x, y}});
            }
            // Both triangles run counterclockwise seen from +z, in agreement with the vertex
            // normals. They share the edge from vertex 1 to vertex 2.
            return MakeMesh(a_pcName, arrVertices, {0, 1, 2, 1, 3, 2}, a_pcMaterial, a_Shape);
        }

        // Asks the file system itself, so a resource that is known to the game but was not written
        // does not count.
        bool Exists(std::string const & a_strRelative) { return std::filesystem::exists(Physical(a_strRelative)); }

        // Owned by the fixture. The static pointer in the context admin is a second, plain copy of
        // it.
        eCAPIDevice *           m_pDevice  = nullptr;
        eCGfxAdmin *            m_pGfx     = nullptr;
        eCShaderMaterialAdmin * m_pShaders = nullptr;
    };
} // namespace

TEST(TextureBakerBitmap, AGroupTakesItsScaledExtentRoundedUpPlusOneSpareTexelEachSide)
{
    // The rule is each extent times the size, rounded up, plus 2. For the first case 0.25 * 512 =
    // 128 gives 130, and 0.1 * 512 = 51.2 is rounded up to 52 and gives 54. An empty group still
    // gets its two spare texels, and 0.01 * 64 = 0.64 becomes 1 + 2 = 3.
    struct SCase
    {
        float fWidth, fHeight;
        int   iSize, iWidth, iHeight;
    } const arrCases[] = {
        {0.25f, 0.1f, 512, 130, 54},
        {0.0f, 0.0f, 512, 2, 2},
        {1.0f, 0.5f, 64, 66, 34},
        {0.01f, 0.0f, 64, 3, 2},
    };
    for (SCase const & Case : arrCases)
    {
        TSI32 iWidth = 0, iHeight = 0;
        iCTextureBaker::GetBitmapSize(bCVector2(Case.fWidth, Case.fHeight), Case.iSize, iWidth, iHeight);
        EXPECT_EQ(iWidth, Case.iWidth) << Case.fWidth;
        EXPECT_EQ(iHeight, Case.iHeight) << Case.fHeight;
    }
}

// With no pairs there is no texture to bake, so no "Baking texture" line stands between the
// progress of 0.25 and "Done!". The run still counts as a success.
TEST_F(TextureBaker, WithoutPairsTheRunReportsItsStepsWritesNothingAndSucceeds)
{
    iCTextureBaker   Baker;
    CBakeProgressLog Log;
    EXPECT_TRUE(Baker.Process(&Log));
    std::vector<std::string> const arrExpected = {"Creating and placing UV-groups...", std::to_string(0.0f),
                                                  std::to_string(0.25f), "Done!", std::to_string(1.0f)};
    EXPECT_EQ(Log.m_arrEvents, arrExpected);
    // rfind with position 0 can match at the start of the name alone, so this is a prefix test,
    // and npos means that the name begins differently.
    for (auto const & Entry : std::filesystem::recursive_directory_iterator(Physical("data")))
        EXPECT_EQ(Entry.path().filename().string().rfind("TextureBake", 0), std::string::npos) << Entry.path();
}

TEST_F(TextureBaker, TheEdgeFillAveragesTheMarkedNeighboursOfEachUnmarkedTexel)
{
    CTestTextureBaker Baker;
    // Set before Create, which makes the copy image and the marks that the test then addresses as
    // 4 × 4 texels.
    Baker.m_iTextureSize = 4;
    ASSERT_EQ(Baker.Create(), bEResult_Ok);
    ASSERT_NE(Baker.m_pCopyImage, nullptr);
    // Marked: (0, 0) opaque black, (2, 0) opaque white; texel (3, 3) has no
    // marked neighbour.
    eCGfxShared::eSGfxLockedRect Locked;
    ASSERT_EQ(Baker.m_pCopyImage->LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0), bEResult_Ok);
    // The lambda captures Locked by reference and reads it at each call, so it also works after
    // the second lock, which may give another address. The pitch counts bytes and is therefore
    // added to a byte pointer; x is added afterwards in whole 32-bit texels.
    auto Texel = [&](int x, int y)
    { return reinterpret_cast<std::uint32_t *>(static_cast<TSU8 *>(Locked.m_pBits) + y * Locked.m_iPitch) + x; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            *Texel(x, y) = 0x12345678u; // unmarked texels' old values must not leak in
    *Texel(0, 0) = 0xFF000000u;
    *Texel(2, 0) = 0xFFFFFFFFu;
    Baker.m_pCopyImage->UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
    // The marks run along a row first: index 0 is texel (0, 0) and index 2 is texel (2, 0), the
    // two written above.
    Baker.m_arrTexelMarks[0] = 1;
    Baker.m_arrTexelMarks[2] = 1;
    // The image is unlocked while the fill works on it and is locked again afterwards to read the
    // result.
    Baker.FillTextureEdges();

    ASSERT_EQ(Baker.m_pCopyImage->LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0), bEResult_Ok);
    // Texel (1, 0) averages 0 and 255 to 127.5, stored as 127 or 0x7F; (1, 1) gets the same, since
    // diagonal neighbours count too. Texel (0, 1) stays pure black although (1, 0) next to it is
    // filled, and (0, 2) is untouched although (0, 1) is filled. So just the original marks count,
    // and the fill grows by one texel, not further.
    struct SCase
    {
        int           x, y;
        std::uint32_t u32Expected;
    } const arrCases[] = {
        {1, 0, 0xFF7F7F7Fu},                      // black and white: 127.5 truncated
        {1, 1, 0xFF7F7F7Fu}, {0, 1, 0xFF000000u}, // black alone
        {3, 1, 0xFFFFFFFFu},                      // white alone
        {0, 0, 0xFF000000u},                      // marked texels stay
        {2, 0, 0xFFFFFFFFu}, {3, 3, 0x12345678u}, // no marked neighbour: untouched
        {0, 2, 0x12345678u},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(*Texel(Case.x, Case.y), Case.u32Expected) << Case.x << "," << Case.y;
    Baker.m_pCopyImage->UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
    Baker.Destroy();
}

TEST_F(TextureBaker, ABakeWritesTheImageAndItsMaterialAndGivesTheLowPolyMeshTheNewSet0)
{
    MakeMaterial("BakeHigh._xmat");
    MakeMaterial("BakeLow._xmat");
    eCMeshResource2 * pHigh = MakeQuad("bake_high._xmsh", 1.0f, 0.1f, 0xFF00FF00u, "BakeHigh._xmat");
    eCMeshResource2 * pLow  = MakeQuad("bake_low._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeLow._xmat");
    ASSERT_NE(pHigh, nullptr);
    ASSERT_NE(pLow, nullptr);
    // Read before the bake and compared afterwards: the baker may lock the mesh, but it has to
    // give back as many locks as it took.
    TSU32 const u32Locks = pLow->GetLockCount();

    CBakeProgressLog Log;
    // The numbers are texture size 16, density 8 and search distance 0.5. The high-poly square
    // lies 0.1 above the low one and so within reach. The output name is a pattern: each texture
    // puts its two-digit number before the extension.
    ASSERT_TRUE(g_BakeTextures(pLow, pHigh, bCString("#K4:/Data/common/images/Bake.tga"), 16, 8.0f, 0.5f, &Log));
    EXPECT_TRUE(Exists("data/common/images/Bake_01.tga"));
    EXPECT_FALSE(Exists("data/common/images/Bake_02.tga"));
    std::vector<std::string> const arrExpected = {"Creating and placing UV-groups...",
                                                  std::to_string(0.0f),
                                                  std::to_string(0.25f),
                                                  "Baking texture 1...",
                                                  std::to_string(1.0f),
                                                  "Done!",
                                                  std::to_string(1.0f)};
    EXPECT_EQ(Log.m_arrEvents, arrExpected);
    EXPECT_EQ(pLow->GetLockCount(), u32Locks);
    // The material's name follows the image's name, number included: Bake_01.tga goes with
    // Bake_01._xmat.
    eCMaterialResource2 * pBaked = eCResource2::GetMaterial(bCString("Bake_01._xmat"));
    ASSERT_NE(pBaked, nullptr);
    EXPECT_TRUE(pBaked->Exists());
    for (eCSubMesh const & SubMesh : pLow->GetSubMeshes())
        EXPECT_EQ(SubMesh.GetMaterial(), pBaked);
    // A unit square at density 8 in a 16-texel texture: half the texture,
    // its lower corner one texel inside its bitmap at (0, 1).
    eTVertexBufferArray<bCVector2> const UVs = pLow->GetUVData(0, true);
    ASSERT_EQ(UVs.GetCount(), 4u);
    TSF32 fMaxU = 0.0f, fMinU = 1.0f;
    for (TSU32 v = 0; v < 4; ++v)
    {
        // Least and greatest value are taken over all four vertices, so the check does not depend
        // on which corner comes first.
        fMaxU = std::max(fMaxU, UVs.Get(v)[0]);
        fMinU = std::min(fMinU, UVs.Get(v)[0]);
    }
    // One unit at 8 texels per unit covers 8 of 16 texels, hence 0.5. The group starts behind one
    // spare texel, hence 1 / 16 = 0.0625 for the lower edge.
    EXPECT_NEAR(fMaxU - fMinU, 0.5f, 1e-4f);
    EXPECT_NEAR(fMinU, 1.0f / 16.0f, 1e-4f);
}

TEST_F(TextureBaker, AFailedBakeRestoresAndUnlocksTheMeshAndWritesNothing)
{
    MakeMaterial("BakeHigh._xmat");
    eCMeshResource2 * pHigh = MakeQuad("fail_high._xmsh", 1.0f, 0.1f, 0xFF00FF00u, "BakeHigh._xmat");
    SBakeTestShape    NoSet0;
    NoSet0.bSet0            = false;
    eCMeshResource2 * pBare = MakeQuad("fail_bare._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat", NoSet0);
    // Too large for the texture: the packing fails after set 0 was rewritten.
    eCMeshResource2 * pHuge = MakeQuad("fail_huge._xmsh", 20.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat");
    ASSERT_NE(pHigh, nullptr);
    ASSERT_NE(pBare, nullptr);
    ASSERT_NE(pHuge, nullptr);
    // The values are copied before the runs, because a failing bake may rewrite set 0 on the way
    // and has to put it back.
    std::vector<bCVector2> arrBefore;
    for (TSU32 v = 0; v < 4; ++v)
        arrBefore.push_back(pHuge->GetUVData(0, true).Get(v));

    // Three reasons to fail. The mesh without set 0 lacks the set that a bake replaces. The huge
    // one needs 20 * 1 + 2 = 22 texels where the texture has 16. The last one fits no better and
    // also has no high-poly mesh to read from.
    struct SCase
    {
        char const *      pcWhat;
        eCMeshResource2 * pLow;
        eCMeshResource2 * pHighPoly;
    } const arrCases[] = {
        {"no set 0", pBare, pHigh},
        {"does not fit", pHuge, pHigh},
        {"no high-poly partner", pHuge, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        TSU32 const      u32Locks = Case.pLow->GetLockCount();
        CBakeProgressLog Log;
        EXPECT_FALSE(g_BakeTextures(Case.pLow, Case.pHighPoly, bCString("#K4:/Data/common/images/Fail.tga"), 16, 1.0f,
                                    0.5f, &Log))
            << Case.pcWhat;
        EXPECT_EQ(Case.pLow->GetLockCount(), u32Locks) << Case.pcWhat;
        EXPECT_FALSE(Exists("data/common/images/Fail_01.tga")) << Case.pcWhat;
        // Either answer is fine: no material under this name, or a resource object without data
        // behind it. Just a material that really exists fails the check.
        EXPECT_EQ(eCResource2::GetMaterial(bCString("Fail_01._xmat")) &&
                      eCResource2::GetMaterial(bCString("Fail_01._xmat"))->Exists(),
                  false)
            << Case.pcWhat;
        // The log ends after the first progress value: in each case the run fails before it
        // reports 0.25, and no "Done!" follows.
        std::vector<std::string> const arrExpected = {"Creating and placing UV-groups...", std::to_string(0.0f)};
        EXPECT_EQ(Log.m_arrEvents, arrExpected) << Case.pcWhat;
    }
    for (TSU32 v = 0; v < 4; ++v)
    {
        // Compared for exact equality, as a restore has to bring back the same floats. The mesh
        // went through two of the three failing cases by now.
        EXPECT_EQ(pHuge->GetUVData(0, true).Get(v)[0], arrBefore[v][0]) << v;
        EXPECT_EQ(pHuge->GetUVData(0, true).Get(v)[1], arrBefore[v][1]) << v;
    }
}

TEST_F(TextureBaker, MeshesShareATextureWhileTheyFitAndOpenTheNextOneWhenNot)
{
    MakeMaterial("BakeHigh._xmat");
    eCMeshResource2 * pHigh = MakeQuad("pack_high._xmsh", 1.0f, 0.1f, 0xFF00FF00u, "BakeHigh._xmat");
    eCMeshResource2 * pLowA = MakeQuad("pack_a._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat");
    eCMeshResource2 * pLowB = MakeQuad("pack_b._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat");
    ASSERT_NE(pHigh, nullptr);
    ASSERT_NE(pLowA, nullptr);
    ASSERT_NE(pLowB, nullptr);
    // At 16 texels: density 4 gives two 6 × 6 bitmaps (one texture), density
    // 8 two 10 × 10 bitmaps (two textures).
    struct SCase
    {
        float        fDensity;
        char const * pcName;
        bool         bSecond;
    } const arrCases[] = {{4.0f, "Share", false}, {8.0f, "Apart", true}};
    // Both cases use the same low-poly meshes, so the second one starts from meshes whose set 0
    // and material the first one has already replaced.
    for (SCase const & Case : arrCases)
    {
        iCTextureBaker Baker;
        Baker.AddMeshPair(pLowA, pHigh);
        Baker.AddMeshPair(pLowB, pHigh);
        Baker.m_strOutputFile   = bCString("#K4:/Data/common/images/") + Case.pcName + ".tga";
        Baker.m_iTextureSize    = 16;
        Baker.m_fTexelDensity   = Case.fDensity;
        Baker.m_fSearchDistance = 0.5f;
        // The progress receiver is optional; null is passed here.
        ASSERT_TRUE(Baker.Process(nullptr)) << Case.pcName;
        std::string const strBase = std::string("data/common/images/") + Case.pcName;
        EXPECT_TRUE(Exists(strBase + "_01.tga")) << Case.pcName;
        // Side by side, 6 + 6 = 12 texels fit into 16, but 10 + 10 = 20 do not, and the second
        // mesh then opens texture 2.
        EXPECT_EQ(Exists(strBase + "_02.tga"), Case.bSecond) << Case.pcName;
        eCMaterialResource2 * pSecond =
            eCResource2::GetMaterial(bCString(Case.pcName) + (Case.bSecond ? "_02._xmat" : "_01._xmat"));
        ASSERT_NE(pSecond, nullptr) << Case.pcName;
        // The second mesh has to point at the texture it was packed into: number 1 when shared,
        // number 2 when apart.
        EXPECT_EQ(pLowB->GetSubMeshes()[0].GetMaterial(), pSecond) << Case.pcName;
    }
}

TEST_F(TextureBaker, TheImageOfASmallBakeIsATextureOfTheBakeSizeTheCodecReads)
{
    MakeMaterial("BakeHigh._xmat");
    eCMeshResource2 * pHigh = MakeQuad("small_high._xmsh", 1.0f, 0.1f, 0xFF00FF00u, "BakeHigh._xmat");
    eCMeshResource2 * pLow  = MakeQuad("small_low._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat");
    ASSERT_NE(pHigh, nullptr);
    ASSERT_NE(pLow, nullptr);
    // One unit at density 4 needs 4 + 2 = 6 texels, so the group fits into the 8-texel texture.
    ASSERT_TRUE(g_BakeTextures(pLow, pHigh, bCString("#K4:/Data/common/images/Small.tga"), 8, 4.0f, 0.5f, nullptr));
    std::ifstream      File(Physical("data/common/images/Small_01.tga"), std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    std::string const  strBytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
    d3d9::image::SFile Image;
    std::string        strError;
    ASSERT_TRUE(d3d9::image::ReadFile(strBytes.data(), strBytes.size(), Image, strError)) << strError;
    EXPECT_EQ(Image.m_Info.m_enuFile, d3d9::image::EFile::TGA);
    EXPECT_EQ(Image.m_Info.m_u32Width, 8u);
    EXPECT_EQ(Image.m_Info.m_u32Height, 8u);
}

TEST_F(TextureBaker, TheTexelsOfTheBitmapAreDrawnWithTheHighPolyMaterialAndTheRestStaysClear)
{
    // A unit square at density 4 in an 8-texel texture: a 6 × 6 bitmap at
    // (0, 1), drawn with the material of the high-poly square (colour writes
    // only, so alpha keeps the clear's 0): a plain default material draws
    // its grey, one whose diffuse is the vertex colour the square's green.
    // The bake must really draw, whatever the test run's default.
    struct SRasterising
    {
        // Takes the old state in the member initialiser, before the constructor body turns
        // rasterising on. The destructor restores it, also when an ASSERT leaves the test early,
        // so later tests see the setting unchanged.
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    struct SMaterialCase
    {
        char const *  m_pcName;
        bool          m_bVertexColour;
        std::uint32_t u32Drawn;
    } const arrMaterials[] = {{"Grey", false, 0x00808080u}, {"Green", true, 0x0000FF00u}};
    // Each material gets its own file names, so the second round does not load a mesh or material
    // of the first.
    for (SMaterialCase const & Material : arrMaterials)
    {
        std::string const strName = Material.m_pcName;
        MakeMaterial((strName + "High._xmat").c_str(), Material.m_bVertexColour);
        eCMeshResource2 * pHigh =
            MakeQuad((strName + "_high._xmsh").c_str(), 1.0f, 0.1f, 0xFF00FF00u, (strName + "High._xmat").c_str());
        eCMeshResource2 * pLow =
            MakeQuad((strName + "_low._xmsh").c_str(), 1.0f, 0.0f, 0xFFFFFFFFu, (strName + "High._xmat").c_str());
        ASSERT_NE(pHigh, nullptr);
        ASSERT_NE(pLow, nullptr);
        ASSERT_TRUE(g_BakeTextures(pLow, pHigh, bCString(("#K4:/Data/common/images/" + strName + ".tga").c_str()), 8,
                                   4.0f, 0.5f, nullptr));
        std::ifstream      File(Physical("data/common/images/" + strName + "_01.tga"), std::ios::binary);
        std::string const  strBytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
        d3d9::image::SFile Image;
        std::string        strError;
        ASSERT_TRUE(d3d9::image::ReadFile(strBytes.data(), strBytes.size(), Image, strError)) << strError;
        ASSERT_EQ(Image.m_Info.m_u32Width, 8u);
        ASSERT_EQ(Image.m_Info.m_u32Height, 8u);
        d3d9::image::SPicture const & Picture = Image.Picture(0, 0);
        // The row pitch counts bytes and may be larger than 4 * width, so the address is built
        // from it. memcpy reads the four bytes without asking for alignment.
        auto                          Texel   = [&](TSU32 x, TSU32 y) -> std::uint32_t
        {
            std::uint32_t u32Value = 0;
            std::memcpy(&u32Value, Picture.Bits() + y * Picture.m_u32RowPitch + 4 * x, 4);
            return u32Value;
        };
        std::uint32_t const u32Drawn = Material.u32Drawn;
        // The bitmap covers columns 0 to 5 and rows 1 to 6. Its outer texels are the spare ones
        // around the square, and they have to carry the colour too. Rows 0 and 7 and columns 6 and
        // 7 lie outside and keep the clear value.
        struct SCase
        {
            TSU32         x, y;
            std::uint32_t u32Expected;
        } const arrCases[] = {
            {0, 1, u32Drawn},    {5, 1, u32Drawn},    {2, 3, u32Drawn},    // the bitmap's corners and inside
            {0, 6, u32Drawn},    {5, 6, u32Drawn},                         // its far corners
            {0, 0, 0x00000000u}, {6, 1, 0x00000000u}, {7, 4, 0x00000000u}, // beside it: the clear
            {3, 7, 0x00000000u}, {7, 7, 0x00000000u},
        };
        for (SCase const & Case : arrCases)
        {
            // Compared channel by channel with a tolerance of 2. As one number, a difference of
            // one step in a high channel would look far larger than a big one in the lowest.
            std::uint32_t const u32Texel = Texel(Case.x, Case.y);
            for (int iShift = 0; iShift < 32; iShift += 8)
                EXPECT_NEAR(double((u32Texel >> iShift) & 0xFF), double((Case.u32Expected >> iShift) & 0xFF), 2.0)
                    << strName << " " << Case.x << "," << Case.y << " channel at bit " << iShift;
        }
    }
}

TEST_F(TextureBaker, TheSearchTakesTheFaceNearestTheQueryPointOnEitherSideWithinTheDistance)
{
    MakeMaterial("BakeHigh._xmat");
    // The query point has height 0, so the height of a square without its sign is its distance. In
    // the first case 0.3 loses to 0.1 and the second square wins; at 0.2 on both sides the first
    // is kept; 0.8 and 0.9 both exceed 0.5.
    struct SCase
    {
        char const * pcWhat;
        float        fFirst, fSecond; // heights of the two unit squares, faces 0-1 and 2-3
        float        fDistance;
        bool         bFound;
        int          iFirstFace; // the face found is this one or the next
    } const arrCases[] = {
        {"nearer one below", 0.3f, -0.1f, 0.5f, true, 2},
        {"nearer one above", -0.3f, 0.1f, 0.5f, true, 2},
        {"equal distances keep the first", 0.2f, -0.2f, 0.5f, true, 0},
        {"beyond the distance", 0.8f, -0.9f, 0.5f, false, 0},
        {"only one within", 0.8f, -0.3f, 0.5f, true, 2},
    };
    int iMesh = 0;
    for (SCase const & Case : arrCases)
    {
        std::vector<SBakeTestVertex> arrVertices;
        // The first square takes vertices 0 to 3 and the second 4 to 7; the index list below turns
        // them into faces 0-1 and 2-3 in that order.
        for (float fZ : {Case.fFirst, Case.fSecond})
            for (int v = 0; v < 4; ++v)
            {
                float const x = float(v & 1), y = float(v >> 1);
                arrVertices.push_back({{x, y, fZ}, {0, 0, 1}, 0xFFFFFFFFu, {x, y}, {x, y}});
            }
        // A new name for each case, so that loading by name cannot hand back the mesh of an
        // earlier case.
        std::string const strName = "search_" + std::to_string(iMesh++) + "._xmsh";
        eCMeshResource2 * pHigh =
            MakeMesh(strName.c_str(), arrVertices, {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}, "BakeHigh._xmat");
        ASSERT_NE(pHigh, nullptr) << Case.pcWhat;
        CTestTextureBaker Baker;
        Baker.m_fSearchDistance = Case.fDistance;
        bool const bFound = Baker.FindBestHighPolyFace(pHigh, bCVector(0.3f, 0.2f, 0.0f), bCVector(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(bFound, Case.bFound) << Case.pcWhat;
        // Without a hit there is nothing more to compare, and a wrong answer was already recorded
        // above.
        if (!bFound || !Case.bFound)
            continue;
        EXPECT_EQ(Baker.m_HighPolyHit.m_pMesh, pHigh) << Case.pcWhat;
        // Either triangle of the expected square is accepted, so the check does not depend on how
        // the square is split.
        EXPECT_GE(Baker.m_HighPolyHit.m_iFace, Case.iFirstFace) << Case.pcWhat;
        EXPECT_LE(Baker.m_HighPolyHit.m_iFace, Case.iFirstFace + 1) << Case.pcWhat;
        float const fZ = Case.iFirstFace == 0 ? Case.fFirst : Case.fSecond;
        EXPECT_NEAR(Baker.m_HighPolyHit.m_vecLocalHit[2], fZ, 1e-4f) << Case.pcWhat;
    }
}

TEST_F(TextureBaker, AMeshWithoutChartsKeepsItsSet0AndAnExistingMaterialIsReusedUnchanged)
{
    MakeMaterial("BakeHigh._xmat");
    // The material the bake would make, there already (specular on, which a
    // new one would switch off).
    {
        eCMaterialResource2 * pMaterial = eCResource2::CreateMaterial();
        ASSERT_NE(pMaterial, nullptr);
        auto * pShader = static_cast<eCShaderDefault *>(eCShaderDefault::CreateObject());
        pShader->PostInitializeProperties();
        // Serves as a marker: if the bake replaced or reset the material, specular would be off at
        // the end.
        pShader->SetEnableSpecular(true);
        pMaterial->SetShader(pShader);
        pShader->ReleaseReference();
        // The name is the one a bake to Kept.tga derives for its first texture, so the bake has to
        // meet this material.
        ASSERT_TRUE(pMaterial->SaveCopyAs(bCString("#K4:/data/common/materials/Kept_01._xmat")));
        eCResource2::ReleaseResource(pMaterial);
    }
    SBakeTestShape NoCharts;
    // Without set 6 the low-poly mesh has no charts, so there is nothing to place in the texture.
    NoCharts.bSet6          = false;
    eCMeshResource2 * pHigh = MakeQuad("kept_high._xmsh", 1.0f, 0.1f, 0xFF00FF00u, "BakeHigh._xmat");
    eCMeshResource2 * pLow  = MakeQuad("kept_low._xmsh", 1.0f, 0.0f, 0xFFFFFFFFu, "BakeHigh._xmat", NoCharts);
    ASSERT_NE(pHigh, nullptr);
    ASSERT_NE(pLow, nullptr);
    eCMaterialResource2 * pKept = eCResource2::GetMaterial(bCString("Kept_01._xmat"));
    ASSERT_NE(pKept, nullptr);
    // Loaded before the bake, so that the material exists in memory when the baker looks for it
    // and the pointer comparison below means something.
    pKept->RequestData(eEResourceLoadMode_Direct);
    ASSERT_TRUE(pKept->Exists());

    ASSERT_TRUE(g_BakeTextures(pLow, pHigh, bCString("#K4:/Data/common/images/Kept.tga"), 16, 4.0f, 0.5f, nullptr));
    // The image is written even though the only low-poly mesh brought no charts.
    EXPECT_TRUE(Exists("data/common/images/Kept_01.tga"));
    EXPECT_EQ(eCResource2::GetMaterial(bCString("Kept_01._xmat")), pKept);
    EXPECT_EQ(pLow->GetSubMeshes()[0].GetMaterial(), pKept);
    auto const * pShader = dynamic_cast<eCShaderDefault const *>(pKept->GetShader());
    ASSERT_NE(pShader, nullptr);
    EXPECT_TRUE(pShader->GetEnableSpecular());
    // No charts: set 0 is as the mesh had it.
    eTVertexBufferArray<bCVector2> const UVs = pLow->GetUVData(0, true);
    for (TSU32 v = 0; v < 4; ++v)
    {
        // These are the values MakeQuad wrote, x from the low bit and y from the high bit of the
        // vertex number. They are compared exactly, since nothing should have rewritten them.
        EXPECT_EQ(UVs.Get(v)[0], float(v & 1)) << v;
        EXPECT_EQ(UVs.Get(v)[1], float(v >> 1)) << v;
    }
}

/*
 * Drives iCMasterWriter from faked importer state to finished output and checks what comes out.
 * The input travels through process-wide records: WriterMaterials fills the scene data, WriterFill
 * the optimized mesh, and a test adds the mesh name before it starts a build or a pass. Results
 * are read back from the compiled files through the resource loader, from the raw bytes of vertex
 * stream 0, from the writer's own lists, or from the entities that a pass leaves in a test world.
 * Since those records outlive a test, the fixture resets them on both sides of it, and a test that
 * stores a layer or world pointer in the settings takes it out again before that world ends.
 */
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_submesh.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcconstant.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcsampler.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcvertexcolor.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderdefault.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "importer/writer/ts_masterwriter.h"
#include "platform/physx/ts_physx.h"
#include "tests/support/ts_dx9devicesupport.h"
#include "ts_compilertesting.h"

namespace
{
    typedef eCGfxShared::eSGfxDclElement SWriterElement;

    // One triangle per three vertices in order; every vertex of one run of
    // sub-material ids.
    struct SWriterMesh
    {
        // The number of positions is the vertex count for the whole record. WriterFill reads one
        // id for each position without a check, so arrIds must be at least as long.
        std::vector<bCVector>  arrPositions;
        // Normals, UVs and alphas are optional: an empty array makes WriterFill leave out the
        // stream bit as well as the data, and that changes the vertex layout the writer produces.
        // A filled one needs one entry per vertex, because its count is set from the positions.
        std::vector<bCVector>  arrNormals;
        std::vector<bCVector2> arrUV0;
        std::vector<TSI32>     arrIds;
        std::vector<TSI32>     arrIndices;
        std::vector<TSF32>     arrAlphas;
    };

    // Builds separate triangles that share no vertex, so three triangles have nine vertices and
    // the indices simply run from 0 to 8. a_arrIds holds one id per triangle, copied to its three
    // corners; it is either empty, which gives id 0 throughout, or at least a_iTriangles long.
    SWriterMesh WriterTriangles(TSI32 a_iTriangles, std::vector<TSI32> const & a_arrIds = {})
    {
        SWriterMesh Mesh;
        for (TSI32 t = 0; t < a_iTriangles; ++t)
            for (TSI32 c = 0; c < 3; ++c)
            {
                // Triangle t has its corners at (10t, 0, 0), (10t + 1, 0, 0) and (10t, 0, 1). For
                // t = 2 that is (20, 0, 0), (21, 0, 0) and (20, 0, 1), so the triangles never
                // touch.
                TSF32 const x = static_cast<TSF32>(t * 10 + (c == 1 ? 1 : 0));
                TSF32 const z = static_cast<TSF32>(c == 2 ? 1 : 0);
                Mesh.arrPositions.push_back(bCVector(x, 0.0f, z));
                // The triangles lie in the plane y = 0, so this is not their geometric normal. It
                // is a value that can be recognised later: the first test finds the -1 at byte 20
                // of each vertex.
                Mesh.arrNormals.push_back(bCVector(0.0f, 0.0f, -1.0f));
                Mesh.arrUV0.push_back(bCVector2(c == 1 ? 1.0f : 0.0f, c == 2 ? 1.0f : 0.0f));
                Mesh.arrIds.push_back(a_arrIds.empty() ? 0 : a_arrIds[static_cast<std::size_t>(t)]);
                Mesh.arrIndices.push_back(t * 3 + c);
            }
        return Mesh;
    }

    // Loads the optimized-mesh record as the optimizer would leave it.
    void WriterFill(SWriterMesh const & a_Mesh)
    {
        // Tests call this several times in a loop. Without the reset the Add calls below would
        // append to the previous mesh, and its optional stream bits would stay set. It also means
        // that a test which alters the record by hand must do so after this call.
        ResetOptimizedMesh();
        iSOptimizedMesh & O = iSOptimizedMesh::GetInstance();
        TSI32 const       n = static_cast<TSI32>(a_Mesh.arrPositions.size());
        // These three streams are set for every mesh; the optional ones are added below only when
        // there is data for them.
        O.m_dwStreams =
            g_u32OptimizedStream_Indices | g_u32OptimizedStream_VertexMaterialIds | iEImportBuffer_Positions;
        O.m_arrPositionSets.AddNew();
        for (TSI32 v = 0; v < n; ++v)
        {
            O.m_arrPositionSets[0].Add(a_Mesh.arrPositions[static_cast<std::size_t>(v)]);
            O.m_arrVertexMaterialIds.Add(a_Mesh.arrIds[static_cast<std::size_t>(v)]);
        }
        // The record keeps its counts apart from its arrays, so both have to be set. The failure
        // test makes use of this when it claims 99 indices while only three are stored.
        O.m_iPositionCount         = n;
        O.m_iVertexMaterialIdCount = n;
        if (!a_Mesh.arrNormals.empty())
        {
            O.m_dwStreams |= iEImportBuffer_Normals;
            for (bCVector const & vecNormal : a_Mesh.arrNormals)
                O.m_arrNormals.Add(vecNormal);
            O.m_iNormalCount = n;
        }
        if (!a_Mesh.arrUV0.empty())
        {
            O.m_dwStreams |= iEImportBuffer_UV0;
            for (bCVector2 const & vecUV : a_Mesh.arrUV0)
                O.m_arrUVSets[0].Add(vecUV);
            O.m_iUVCount[0]      = n;
            // Two components per coordinate, matching the bCVector2 values stored above.
            O.m_iUVComponents[0] = 2;
        }
        if (!a_Mesh.arrAlphas.empty())
        {
            O.m_dwStreams |= iEImportBuffer_Alphas;
            for (TSF32 fAlpha : a_Mesh.arrAlphas)
                O.m_arrAlphas.Add(fAlpha);
            O.m_iAlphaCount = n;
        }
        for (TSI32 x : a_Mesh.arrIndices)
            O.m_arrIndices.Add(x);
        O.m_iIndexCount = static_cast<TSI32>(a_Mesh.arrIndices.size());
    }

    // One material list of sub-materials of these names.
    void WriterMaterials(std::vector<char const *> const & a_arrNames)
    {
        // A sub-material's position in the list is the id that vertices refer to: with the names
        // Wood, Iron and Gold, id 0 means Wood and id 2 means Gold.
        iSImportSceneData & S = iSImportSceneData::GetInstance();
        // Lists from an earlier call are dropped first, so the new list is the one at index 0,
        // which m_iMaterialList selects below. An empty set of names selects -1, no list.
        S.m_arrMaterialLists.RemoveAll();
        bTObjArray<iSImportMaterial> & List = S.m_arrMaterialLists.AddNew();
        for (char const * pcName : a_arrNames)
            List.AddNew().m_strName = bCString(pcName);
        S.m_iMaterialList = a_arrNames.empty() ? -1 : 0;
        S.m_iSubMaterial  = 0;
    }

    // Returns the vertex elements of the compiled mesh, up to and including the end marker with
    // stream 0xFF. If the visual, its declaration or the query fails, the result is empty, which a
    // caller sees as a wrong size or as a missing element.
    std::vector<SWriterElement> WriterDeclaration(eCMeshResource2 const & a_Mesh)
    {
        std::vector<SWriterElement> arrElements;
        eCGfxVertexDecl *           pDecl = nullptr;
        if (!a_Mesh.GetVisual() || a_Mesh.GetVisual()->GetAttachedVertexDecl(pDecl) != bEResult_Ok || !pDecl)
            return arrElements;
        // u32Count goes in as the capacity of the array and afterwards bounds the loop, which
        // stops earlier once it has copied the end marker.
        SWriterElement aElements[64] = {};
        TSU32          u32Count      = 64;
        if (pDecl->GetDeclaration(aElements, u32Count) != bEResult_Ok)
            return arrElements;
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            arrElements.push_back(aElements[i]);
            if (aElements[i].m_u16Stream == 0xFF)
                break;
        }
        return arrElements;
    }

    // Copies the whole of vertex stream 0 out of the compiled mesh. A failure gives an empty
    // string, so callers assert the size, vertices times stride, before they read at any offset.
    std::string WriterStreamBytes(eCMeshResource2 const & a_Mesh)
    {
        eCGfxVertexData * pData = nullptr;
        if (!a_Mesh.GetVisual() || a_Mesh.GetVisual()->GetAttachedVertexData(0, pData) != bEResult_Ok || !pData)
            return std::string();
        eCGfxShared::eSGfxVertexBufDesc Desc;
        pData->GetBufferDescription(Desc);
        TSU8 * pBytes = nullptr;
        if (pData->LockBuffer(0, 0, 16, &pBytes) != bEResult_Ok || !pBytes)
            return std::string();
        // The length is passed explicitly because vertex data is full of zero bytes, at which a
        // plain C string would end. The copy is taken before the unlock, as the pointer belongs to
        // the lock.
        std::string strBytes(reinterpret_cast<char const *>(pBytes), Desc.m_u32Size);
        pData->UnlockBuffer();
        return strBytes;
    }

    // Reads four bytes in the machine's own byte order. memcpy works at an offset of any
    // alignment; there is no bounds check, so a_uAt + 4 must not exceed the size of the string.
    TSU32 WriterU32(std::string const & a_strBytes, std::size_t a_uAt)
    {
        TSU32 u32Value = 0;
        std::memcpy(&u32Value, a_strBytes.data() + a_uAt, 4);
        return u32Value;
    }

    TSF32 WriterF32(std::string const & a_strBytes, std::size_t a_uAt)
    {
        TSF32 fValue = 0;
        std::memcpy(&fValue, a_strBytes.data() + a_uAt, 4);
        return fValue;
    }

    // Asks the archive manager, so it takes paths in the \"#K4:/Data/...\" form. Tests that need a
    // file's size or time go through Physical instead, because std::filesystem needs the path on
    // disk.
    TSBool WriterFileExists(char const * a_pcPath)
    {
        return eCArchiveManager::GetInstance().GetFile(bCString(a_pcPath)).IsValid();
    }

    // Hands the physics SDK's memory requests straight to the C runtime. The SDK is given a
    // pointer to this object, so the object has to live until the SDK is released; as a member of
    // the fixture it does, since TearDown releases the SDK first.
    class CWriterAllocator : public NxUserAllocator
    {
    public:
        void * mallocDEBUG(size_t a_uSize, char const *, int) override { return std::malloc(a_uSize); }
        void * malloc(size_t a_uSize) override { return std::malloc(a_uSize); }
        void * realloc(void * a_p, size_t a_uSize) override { return std::realloc(a_p, a_uSize); }
        void   free(void * a_p) override { std::free(a_p); }
    };

    // Kept outside the fixture because the accessor registered in SetUp is a lambda without
    // captures, which can't reach a member. The accessor reads the pointer at each call, so it
    // follows a change of value.
    NxPhysicsSDK * g_pWriterSDK = nullptr;

    // Makes the stand-in's device the one graphics objects are made on.
    class CWriterContextAdmin : public eCGfxContextAdmin
    {
    public:
        // Writes a static member inherited from eCGfxContextAdmin, so the device applies to the
        // whole process and not to one object. TearDown puts null back before the device is
        // released.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Gives each test its own device, physics SDK, sandbox project and blank import records. SetUp
    // puts the device and the SDK in place before the sandbox starts, and TearDown stops the game
    // before it takes either of them away.
    class MasterWriter : public CCompilerSandbox
    {
    protected:
        void SetUp() override
        {
            m_pDevice = g_MakeDX9Device();
            ASSERT_NE(m_pDevice, nullptr);
            CWriterContextAdmin::SetDevice(m_pDevice);
            // Collision meshes are cooked through the physics stand-in.
            g_pWriterSDK =
                NxCreatePhysicsSDK(NX_PHYSICS_SDK_VERSION, &m_Allocator, nullptr, NxPhysicsSDKDesc(), nullptr);
            ASSERT_NE(g_pWriterSDK, nullptr);
            eCCollisionMeshResource2::SetSDKAccess([]() { return g_pWriterSDK; });
            CCompilerSandbox::SetUp();
            ASSERT_NE(MakeProjectCurrent(), nullptr);
            ResetImportSettings();
            ResetImportBuffers();
            ResetOptimizedMesh();
            // The source file's name becomes the folder of the compiled meshes, which is why the
            // tests look under \"meshes/Fixture/\".
            iSImportSettings::GetInstance().m_strFileName = bCString("Fixture");
        }
        void TearDown() override
        {
            // The import's records are the process's: a test that stopped
            // early leaves its layer in the settings, and the writer lists
            // the geometry it passed over, which a later test would read.
            ResetImportSettings();
            ResetImportBuffers();
            ResetOptimizedMesh();
            ClearEmptyEntityList();
            // The resources go with the game, before the device they were made on.
            m_Game.Stop();
            CWriterContextAdmin::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
            eCCollisionMeshResource2::SetSDKAccess(nullptr);
            // googletest runs TearDown even after a fatal failure in SetUp, so the SDK may not
            // have been created by the time this is reached.
            if (g_pWriterSDK)
                g_pWriterSDK->release();
            g_pWriterSDK = nullptr;
        }
        // Builds the record's mesh under that name; the build's answer.
        TSBool Build(iCMasterWriter & a_Writer, char const * a_pcName)
        {
            // BuildMesh takes no arguments: the name goes in through the scene record, and the
            // geometry and materials must already have been loaded with WriterFill and
            // WriterMaterials. The name stays in the record after the call.
            iSImportSceneData::GetInstance().m_strMeshName = bCString(a_pcName);
            return a_Writer.BuildMesh();
        }
        // Loads the compiled mesh by its bare file name, without the folder, for example
        // \"Tri._xmsh\". It answers null unless the resource exists and has a visual, so a test
        // needs only one null check before it looks at vertices.
        eCMeshResource2 * Compiled(char const * a_pcName)
        {
            eCMeshResource2 * pMesh = eCResource2::LoadMesh(bCString(a_pcName) + "._xmsh", eEResourceLoadMode_Direct);
            return pMesh && pMesh->Exists() && pMesh->GetVisual() ? pMesh : nullptr;
        }

        eCAPIDevice *    m_pDevice = nullptr;
        CWriterAllocator m_Allocator;
    };
} // namespace

TEST_F(MasterWriter, ATaglessTriangleGetsTheFullDeclarationAndItsBytesInTheCompiledFile)
{
    // The mesh has positions, normals and one UV set but no alphas, and its name carries no tag,
    // so it shows the layout that the other tests deviate from.
    WriterMaterials({"Plain"});
    WriterFill(WriterTriangles(1));
    iCMasterWriter Writer;
    ASSERT_TRUE(Build(Writer, "Tri"));
    EXPECT_TRUE(WriterFileExists("#K4:/Data/common/meshes/Fixture/Tri._xmsh"));
    ASSERT_EQ(Writer.GetWrittenMeshes().GetCount(), 1);
    EXPECT_STREQ(Writer.GetWrittenMeshes()[0].m_strName.GetText(), "Tri");
    EXPECT_EQ(Writer.GetWrittenMeshes()[0].m_iKind, 2);

    eCMeshResource2 * pMesh = Compiled("Tri");
    ASSERT_NE(pMesh, nullptr);
    // Each row gives stream, offset, type, usage and usage index. The offsets in stream 0 follow
    // from the sizes before them: three vectors of 12 bytes end at 36, two colours of 4 end at 44,
    // and the UV pair of 8 closes the vertex at 52. The row for stream 3 adds nothing to that
    // stride, and the last row is the end marker.
    struct SExpected
    {
        TSU16 u16Stream, u16Offset;
        TSU8  u8Type, u8Usage, u8Index;
    } const arrExpected[] = {{0, 0, 2, 0, 0},   {0, 12, 2, 3, 0}, {0, 24, 2, 6, 0}, {0, 36, 4, 10, 0},
                             {0, 40, 4, 10, 1}, {0, 44, 1, 5, 0}, {3, 0, 0, 5, 4},  {0xFF, 0, 17, 0, 0}};
    std::vector<SWriterElement> const arrElements = WriterDeclaration(*pMesh);
    // This has to stop the test on a mismatch, because the loop below indexes arrExpected by the
    // length of the list that was read. A declaration that could not be read arrives here as
    // length 0.
    ASSERT_EQ(arrElements.size(), std::size(arrExpected));
    for (std::size_t i = 0; i < arrElements.size(); ++i)
    {
        EXPECT_EQ(arrElements[i].m_u16Stream, arrExpected[i].u16Stream) << i;
        EXPECT_EQ(arrElements[i].m_u16Offset, arrExpected[i].u16Offset) << i;
        EXPECT_EQ(arrElements[i].m_u8Type, arrExpected[i].u8Type) << i;
        EXPECT_EQ(arrElements[i].m_u8Method, 0) << i;
        // The end marker is compared by stream, offset, type and method only; its usage fields are
        // left out.
        if (arrExpected[i].u16Stream != 0xFF)
        {
            EXPECT_EQ(arrElements[i].m_u8Usage, arrExpected[i].u8Usage) << i;
            EXPECT_EQ(arrElements[i].m_u8UsageIndex, arrExpected[i].u8Index) << i;
        }
    }
    // Stride 52: position, normal, tangent, two colours, one UV pair.
    std::string const strBytes = WriterStreamBytes(*pMesh);
    ASSERT_EQ(strBytes.size(), 3u * 52u);
    // WriterTriangles gives the same result for the same arguments, so a second call serves as the
    // reference. Comparing vertex v with vertex v also requires the writer to keep the order of
    // the vertices.
    SWriterMesh const Source = WriterTriangles(1);
    for (std::size_t v = 0; v < 3; ++v)
    {
        std::size_t const uAt = v * 52;
        EXPECT_EQ(WriterF32(strBytes, uAt + 0), Source.arrPositions[v].GetX()) << v;
        EXPECT_EQ(WriterF32(strBytes, uAt + 8), Source.arrPositions[v].GetZ()) << v;
        EXPECT_EQ(WriterF32(strBytes, uAt + 20), -1.0f) << v;       // normal z
        EXPECT_EQ(WriterU32(strBytes, uAt + 40), 0xFF000000u) << v; // no alphas: opaque
        EXPECT_EQ(WriterF32(strBytes, uAt + 44), Source.arrUV0[v].GetX()) << v;
        EXPECT_EQ(WriterF32(strBytes, uAt + 48), Source.arrUV0[v].GetY()) << v;
        // The handedness byte of the mended frame is 0xFF or 0, nothing else.
        TSU32 const u32Hand = (WriterU32(strBytes, uAt + 36) >> 16) & 0xFF;
        EXPECT_TRUE(u32Hand == 0xFF || u32Hand == 0) << v;
    }
    ASSERT_EQ(pMesh->AccessSubMeshes().GetCount(), 1);
    EXPECT_STREQ(pMesh->AccessSubMeshes()[0].GetMaterialName().GetText(), "Plain._xmat");
}

TEST_F(MasterWriter, TwoSubMaterialsGiveTwoRebasedSubMeshesAndAnIdPastTheListTakesTheFirstName)
{
    WriterMaterials({"Wood", "Iron", "Gold"});
    // With one id per triangle, vertices 0 to 2 get id 0 and vertices 3 to 8 get id 7. The list
    // holds only ids 0 to 2, so 7 falls back to the first name, Wood, but still forms a sub-mesh
    // of its own instead of joining the one with id 0.
    WriterFill(WriterTriangles(3, {0, 7, 7}));
    iCMasterWriter Writer;
    ASSERT_TRUE(Build(Writer, "Pair"));
    eCMeshResource2 * pMesh = Compiled("Pair");
    ASSERT_NE(pMesh, nullptr);
    ASSERT_EQ(pMesh->AccessSubMeshes().GetCount(), 2);
    eCSubMesh const & First  = pMesh->AccessSubMeshes()[0];
    eCSubMesh const & Second = pMesh->AccessSubMeshes()[1];
    EXPECT_STREQ(First.GetMaterialName().GetText(), "Wood._xmat");
    EXPECT_STREQ(Second.GetMaterialName().GetText(), "Wood._xmat"); // id 7 of 3
    EXPECT_EQ(First.GetFirstVertex(), 0u);
    EXPECT_EQ(First.GetVertexCount(), 3u);
    EXPECT_EQ(Second.GetFirstVertex(), 3u);
    EXPECT_EQ(Second.GetVertexCount(), 6u);
    EXPECT_EQ(First.GetIndexCount(), 3u);
    EXPECT_EQ(Second.GetFirstIndex(), 3u);
    EXPECT_EQ(Second.GetIndexCount(), 6u);
    eTIndexBufferArray<TSU32> const Indices = pMesh->GetIndexData(true);
    ASSERT_EQ(Indices.GetCount(), 9u);
    for (TSU32 i = 0; i < 9; ++i)
    {
        // The indices count from the start of the mesh's vertices, not from the start of each
        // sub-mesh: the first three stay within 0 to 2 and the other six within 3 to 8.
        EXPECT_GE(Indices[i], i < 3 ? 0u : 3u) << i;
        EXPECT_LT(Indices[i], i < 3 ? 3u : 9u) << i;
    }
}

TEST_F(MasterWriter, TheVertexAlphaGoesToTheTopByteOfTheSecondColourWithTheFractionCut)
{
    struct SCase
    {
        std::vector<TSF32> arrAlphas;
        // The alpha is multiplied by 255, cut to an integer, and its low byte is moved to bits 24
        // to 31. So 0.5 gives 127.5, then 127, which is 0x7F. Values outside 0 to 1 wrap and are
        // not clamped: 2.0 gives 510, or 0x1FE, which leaves 0xFE, and -1.0 gives -255, whose low
        // byte is 0x01. Without alphas each vertex gets 0xFF.
        TSU32              au32Expected[3];
    } const arrCases[] = {
        {{0.5f, 1.0f, 0.0f}, {0x7F000000u, 0xFF000000u, 0x00000000u}},
        {{}, {0xFF000000u, 0xFF000000u, 0xFF000000u}},
        {{2.0f, -1.0f, 0.999f}, {0xFE000000u, 0x01000000u, 0xFE000000u}}, // low byte of 510, of -255, of 254
    };
    // Numbers the mesh names, so that each case loads its own compiled file and not the one from
    // the case before.
    TSI32 iCase = 0;
    for (SCase const & Case : arrCases)
    {
        SWriterMesh Mesh = WriterTriangles(1);
        Mesh.arrUV0.clear(); // no tangent frame: the colours stay the file's
        Mesh.arrAlphas = Case.arrAlphas;
        WriterFill(Mesh);
        iCMasterWriter    Writer;
        std::string const strName = "Alpha" + std::to_string(iCase++);
        ASSERT_TRUE(Build(Writer, strName.c_str()));
        iSOptimizedMesh const & O = iSOptimizedMesh::GetInstance();
        // The colours are checked in two places: here in the optimized record, where the build has
        // added them, and below in the bytes of the compiled file.
        ASSERT_EQ(O.m_arrColors2.GetCount(), 3);
        for (TSI32 v = 0; v < 3; ++v)
            EXPECT_EQ(O.m_arrColors2[v], Case.au32Expected[v]) << strName << " " << v;
        eCMeshResource2 * pMesh = Compiled(strName.c_str());
        ASSERT_NE(pMesh, nullptr);
        // Position, normal, COLOR 1: the colour sits at 24 of 28.
        std::string const strBytes = WriterStreamBytes(*pMesh);
        ASSERT_EQ(strBytes.size(), 3u * 28u) << strName;
        for (std::size_t v = 0; v < 3; ++v)
            EXPECT_EQ(WriterU32(strBytes, v * 28 + 24), Case.au32Expected[v]) << strName << " " << v;
    }
}

// The tag in the name picks the kind of output. \"_COL_\" and \"_cv\" send the mesh to the physics
// folder as a collision file and leave it out of the written meshes, though the build still
// answers true. \"_Depth_\" gives an ordinary mesh without the first colour.
TEST_F(MasterWriter, NameTagsDecideWhatIsWrittenAndRegistered)
{
    struct SCase
    {
        char const * pcName;
        bool         bRegistered;
        char const * pcFile;   // a file the build writes
        char const * pcAbsent; // one it does not
        bool         bColour0; // the declaration has COLOR 0
    } const arrCases[] = {
        {"Rock_COL_01", false, "#K4:/Data/common/physics/Rock_COL_01._xcom",
         "#K4:/Data/common/meshes/Fixture/Rock_COL_01._xmsh", false},
        {"Rock_cv", false, "#K4:/Data/common/physics/Rock_cv._xcom", "#K4:/Data/common/meshes/Fixture/Rock_cv._xmsh",
         false},
        {"Wall_Depth_", true, "#K4:/Data/common/meshes/Fixture/Wall_Depth_._xmsh",
         "#K4:/Data/common/physics/Wall_Depth_._xcom", false},
        {"Wall", true, "#K4:/Data/common/meshes/Fixture/Wall._xmsh", "#K4:/Data/common/physics/Wall._xcom", true},
    };
    for (SCase const & Case : arrCases)
    {
        WriterMaterials({"Stone"});
        WriterFill(WriterTriangles(2));
        // A new writer for each case, so the count of written meshes starts at zero and can be
        // compared with 1 or 0.
        iCMasterWriter Writer;
        ASSERT_TRUE(Build(Writer, Case.pcName)) << Case.pcName;
        EXPECT_EQ(Writer.GetWrittenMeshes().GetCount(), Case.bRegistered ? 1 : 0) << Case.pcName;
        EXPECT_TRUE(WriterFileExists(Case.pcFile)) << Case.pcName;
        EXPECT_FALSE(WriterFileExists(Case.pcAbsent)) << Case.pcName;
        // For a collision mesh no ordinary mesh file exists, so there is no declaration to look
        // at.
        if (!Case.bRegistered)
            continue;
        eCMeshResource2 * pMesh = Compiled(Case.pcName);
        ASSERT_NE(pMesh, nullptr) << Case.pcName;
        // Both flags are gathered over all elements, since the place of an element in the list
        // doesn't matter here. Only stream 0 counts.
        bool bColour0 = false;
        bool bTangent = false;
        for (SWriterElement const & Element : WriterDeclaration(*pMesh))
        {
            bColour0 = bColour0 || (Element.m_u16Stream == 0 && Element.m_u8Usage == 10 && Element.m_u8UsageIndex == 0);
            bTangent = bTangent || (Element.m_u16Stream == 0 && Element.m_u8Usage == 6);
        }
        EXPECT_EQ(bColour0, Case.bColour0) << Case.pcName;
        EXPECT_TRUE(bTangent) << Case.pcName; // "_Depth_" keeps its tangents
    }
}

TEST_F(MasterWriter, FixNormalsMaterialsAndUVSetFourChangeTheStreams)
{
    // A sub-material named with the fix-normals tag points every normal up.
    {
        // The tag is in the name of the material, not of the mesh. The source normals are (0, 0,
        // -1), so the (0, 1, 0) read back below can only come from the writer.
        WriterMaterials({"Glass_FIXNORMALS_"});
        SWriterMesh Mesh = WriterTriangles(1);
        // Without UVs there is no tangent frame, and a vertex shrinks to 28 bytes: position at 0,
        // normal at 12, colour at 24. The reads at 12, 16 and 20 are therefore the three parts of
        // the normal.
        Mesh.arrUV0.clear();
        WriterFill(Mesh);
        iCMasterWriter Writer;
        ASSERT_TRUE(Build(Writer, "Pane"));
        eCMeshResource2 * pMesh = Compiled("Pane");
        ASSERT_NE(pMesh, nullptr);
        std::string const strBytes = WriterStreamBytes(*pMesh);
        ASSERT_EQ(strBytes.size(), 3u * 28u);
        for (std::size_t v = 0; v < 3; ++v)
        {
            EXPECT_EQ(WriterF32(strBytes, v * 28 + 12), 0.0f);
            EXPECT_EQ(WriterF32(strBytes, v * 28 + 16), 1.0f);
            EXPECT_EQ(WriterF32(strBytes, v * 28 + 20), 0.0f);
        }
    }
    // UV set 4 present: TEXCOORD 6 in stream 0 and no instance element.
    {
        WriterMaterials({"Plain"});
        WriterFill(WriterTriangles(1));
        iSOptimizedMesh & O = iSOptimizedMesh::GetInstance();
        // WriterFill knows only UV set 0, so set 4 is added by hand after it: the stream bit, one
        // value per vertex, the count and the number of components.
        O.m_dwStreams |= iEImportBuffer_UV4;
        for (TSI32 v = 0; v < 3; ++v)
            O.m_arrUVSets[4].Add(bCVector2(0.25f, 0.75f));
        O.m_iUVCount[4]      = 3;
        O.m_iUVComponents[4] = 2;
        iCMasterWriter Writer;
        ASSERT_TRUE(Build(Writer, "Lit"));
        eCMeshResource2 * pMesh = Compiled("Lit");
        ASSERT_NE(pMesh, nullptr);
        bool bTexCoord6 = false;
        bool bStream3   = false;
        for (SWriterElement const & Element : WriterDeclaration(*pMesh))
        {
            bTexCoord6 =
                bTexCoord6 || (Element.m_u16Stream == 0 && Element.m_u8Usage == 5 && Element.m_u8UsageIndex == 6);
            bStream3 = bStream3 || Element.m_u16Stream == 3;
        }
        EXPECT_TRUE(bTexCoord6);
        EXPECT_FALSE(bStream3);
    }
}

TEST_F(MasterWriter, FailedBuildsWriteNothingAndRegisterNothing)
{
    struct SCase
    {
        char const * pcName;
        // A plain function pointer is enough because the lambdas capture nothing. Each one damages
        // a single aspect of a record that is valid otherwise, so a refusal can be put down to
        // that aspect.
        void (*pfnSpoil)(iSOptimizedMesh &);
    } const arrCases[] = {
        // UV set 2 with three components, no compiled material: the set is taken and refused.
        {"ThreeComponents",
         [](iSOptimizedMesh & O)
         {
             O.m_dwStreams |= iEImportBuffer_UV2;
             for (TSI32 v = 0; v < 3; ++v)
                 O.m_arrUVSets[2].Add(bCVector2(0.0f, 0.0f));
             O.m_iUVComponents[2] = 3;
         }},
        // An index past the vertices.
        {"PastTheEnd", [](iSOptimizedMesh & O) { O.m_arrIndices[2] = 3; }},
        {"Negative", [](iSOptimizedMesh & O) { O.m_arrIndices[0] = -1; }},
        // More indices claimed than stored.
        {"ShortIndices", [](iSOptimizedMesh & O) { O.m_iIndexCount = 99; }},
        // No vertex at all: the empty mesh.
        {"Empty", [](iSOptimizedMesh & O) { O.m_arrVertexMaterialIds.RemoveAll(); }},
    };
    for (SCase const & Case : arrCases)
    {
        // The name must belong to no compiled material, as the case with three UV components
        // depends on that.
        WriterMaterials({"NoSuchCompiledMaterial"});
        WriterFill(WriterTriangles(1));
        // The damage has to come after WriterFill, which resets the record and would undo it.
        Case.pfnSpoil(iSOptimizedMesh::GetInstance());
        iCMasterWriter Writer;
        iSImportSceneData::GetInstance().m_strMeshName = bCString(Case.pcName);
        EXPECT_FALSE(Writer.BuildMesh()) << Case.pcName;
        // The direct build reports the failure, whereas the pass hides it from its caller. The
        // checks for the list and the file come after both calls and so cover both ways in.
        EXPECT_TRUE(Writer.RunMeshPass(0, TSFalse)) << Case.pcName; // the pass answers true all the same
        EXPECT_EQ(Writer.GetWrittenMeshes().GetCount(), 0) << Case.pcName;
        std::string const strFile = std::string("#K4:/Data/common/meshes/Fixture/") + Case.pcName + "._xmsh";
        EXPECT_FALSE(WriterFileExists(strFile.c_str())) << Case.pcName;
    }
}

TEST_F(MasterWriter, WithReplaceOffACompiledMeshIsKeptAndStillRegistered)
{
    WriterMaterials({"Plain"});
    WriterFill(WriterTriangles(1));
    {
        // The first writer ends with this block. The single entry counted further down therefore
        // belongs to the second writer, which registers the mesh although it writes no file.
        iCMasterWriter Writer;
        ASSERT_TRUE(Build(Writer, "Kept"));
    }
    std::string const strPhysical = Physical("data/common/meshes/Fixture/Kept._xmsh");
    ASSERT_TRUE(std::filesystem::exists(strPhysical));
    auto const Before = std::filesystem::last_write_time(strPhysical);
    // Size and time are both kept. A mesh of four triangles takes more room than one of a single
    // triangle, so the size gives a rewrite away even if it falls within the resolution of the
    // file time.
    auto const Size   = std::filesystem::file_size(strPhysical);

    // Switched off only now, after the first build has written the file that is to be kept.
    iSImportSettings::GetInstance().m_bReplaceOldMeshFiles = TSFalse;
    WriterFill(WriterTriangles(4)); // a different mesh of the same name
    iCMasterWriter Writer;
    ASSERT_TRUE(Build(Writer, "Kept"));
    ASSERT_EQ(Writer.GetWrittenMeshes().GetCount(), 1);
    EXPECT_STREQ(Writer.GetWrittenMeshes()[0].m_strName.GetText(), "Kept");
    EXPECT_EQ(std::filesystem::file_size(strPhysical), Size);
    EXPECT_EQ(std::filesystem::last_write_time(strPhysical), Before);
}

// The function is static and works on its argument alone, so the test does without the fixture.
// The division gives 6.4 / 12.8 = 0.5, while 40 / 12.8 = 3.125 is cut to 1 and a negative
// shininess to 0.
TEST(MasterWriterMaterial, TheSpecularPowerAlphaIsShininessOverTwelvePointEightClamped)
{
    struct SCase
    {
        TSF32 fShininess, fAlpha;
    } const arrCases[] = {{6.4f, 0.5f}, {12.8f, 1.0f}, {40.0f, 1.0f}, {-3.0f, 0.0f}, {0.0f, 0.0f}};
    for (SCase const & Case : arrCases)
        EXPECT_FLOAT_EQ(iCMasterWriter::GetSpecularPowerAlpha(Case.fShininess), Case.fAlpha) << Case.fShininess;
}

TEST_F(MasterWriter, MaterialsAreWiredFromTheirSlotsAndKeptUnlessReplaced)
{
    struct SCase
    {
        char const * pcName;
        bool         bAlphaTest, bOpacity, bSecondLayer, bBump;
        // Alpha test takes precedence over opacity: \"Masked\" sets both flags and expects mode 1,
        // \"Blended\" sets opacity alone and expects 2, and with neither flag the mode is 0.
        TSI32        iBlendMode;
    } const arrCases[] = {
        {"OnlyDiffuse", false, false, false, false, 0},
        {"Masked", true, true, false, false, 1},
        {"Blended", false, true, true, true, 2},
    };
    for (SCase const & Case : arrCases)
    {
        WriterMaterials({Case.pcName});
        // A reference into the list that WriterMaterials has just made. It must not be used after
        // the next call, which removes all lists.
        iSImportMaterial & Record     = iSImportSceneData::GetInstance().m_arrMaterialLists[0][0];
        Record.m_arrMaps[0].m_strPath = bCString("base.tga");
        if (Case.bSecondLayer)
            Record.m_arrMaps[1].m_strPath = bCString("second.tga");
        if (Case.bBump)
            Record.m_arrMaps[4].m_strPath = bCString("bump.tga");
        Record.m_bAlphaTest  = Case.bAlphaTest;
        Record.m_bOpacityMap = Case.bOpacity;
        // By the division tested above, 6.4 becomes an alpha of 0.5, the value expected from the
        // constant at the end of the loop.
        Record.m_fShininess  = 6.4f;
        iCMasterWriter Writer;
        EXPECT_TRUE(Writer.RunMaterialPass(0));
        std::string const strPath = std::string("#K4:/Data/common/materials/") + Case.pcName + "._xmat";
        ASSERT_TRUE(WriterFileExists(strPath.c_str())) << Case.pcName;
        eCMaterialResource2 * pMaterial =
            eCResource2::LoadMaterial(bCString(strPath.c_str()), eEResourceLoadMode_Direct);
        ASSERT_TRUE(pMaterial && pMaterial->Exists()) << Case.pcName;
        auto * pShader = dynamic_cast<eCShaderDefault *>(pMaterial->GetShader());
        ASSERT_NE(pShader, nullptr) << Case.pcName;
        EXPECT_EQ(static_cast<TSI32>(pShader->GetBlendMode()), Case.iBlendMode) << Case.pcName;
        if (Case.bAlphaTest)
        {
            EXPECT_EQ(pShader->GetMaskReference(), 176) << Case.pcName;
        }
        auto const * pDiffuse = pShader->GetInput(eCShaderDefault::EInput_Diffuse)->GetShaderEllement();
        ASSERT_NE(pDiffuse, nullptr) << Case.pcName;
        // With one layer the diffuse input is fed directly by a texture sampler. A second map puts
        // some other element at the input, so the cast to a sampler then has to fail.
        EXPECT_EQ(dynamic_cast<eCColorSrcSampler const *>(pDiffuse) != nullptr, !Case.bSecondLayer) << Case.pcName;
        EXPECT_EQ(pShader->GetInput(eCShaderDefault::EInput_Normal)->GetShaderEllement() != nullptr, Case.bBump)
            << Case.pcName;
        // No case fills a specular map, so this input stays unconnected. The specular power is
        // wired all the same, as a constant made from the shininess.
        EXPECT_EQ(pShader->GetInput(eCShaderDefault::EInput_Specular)->GetShaderEllement(), nullptr) << Case.pcName;
        auto const * pPower = dynamic_cast<eCColorSrcConstant const *>(
            pShader->GetInput(eCShaderDefault::EInput_SpecularPower)->GetShaderEllement());
        ASSERT_NE(pPower, nullptr) << Case.pcName;
        EXPECT_FLOAT_EQ(pPower->GetAlpha(), 0.5f) << Case.pcName;
    }

    // A second write of an existing material with replace off leaves the file as it was.
    std::string const strPhysical = Physical("data/common/materials/OnlyDiffuse._xmat");
    ASSERT_TRUE(std::filesystem::exists(strPhysical));
    auto const Before = std::filesystem::last_write_time(strPhysical);
    WriterMaterials({"OnlyDiffuse"});
    // Alpha test was off when this material was first written, so the record now differs from the
    // file. The test doesn't touch the replace setting for materials and relies on the state that
    // ResetImportSettings leaves.
    iSImportSceneData::GetInstance().m_arrMaterialLists[0][0].m_bAlphaTest = TSTrue;
    iCMasterWriter Writer;
    EXPECT_TRUE(Writer.RunMaterialPass(0));
    EXPECT_EQ(std::filesystem::last_write_time(strPhysical), Before);
}

namespace
{
    // Registers a written mesh of that name through a build of one triangle.
    void WriterRegister(iCMasterWriter & a_Writer, char const * a_pcName)
    {
        // Replaces the material list, the optimized mesh and the mesh name in the shared records,
        // so a test has to set its own values after this call. The build's answer is not passed
        // on; a failure shows in the caller's later checks.
        WriterMaterials({"Plain"});
        WriterFill(WriterTriangles(1));
        iSImportSceneData::GetInstance().m_strMeshName = bCString(a_pcName);
        a_Writer.BuildMesh();
    }

    // Searches all levels of the layer's graph and returns the first entity of that name, or null.
    // The loop runs on after a match so that a_pCount, if given, receives the number of entities
    // sharing the name. A missing layer, context or graph counts as an empty layer, with a count
    // of 0.
    eCDynamicEntity * WriterLayerEntity(gCDynamicLayer * a_pLayer, char const * a_pcName, TSI32 * a_pCount = nullptr)
    {
        eCDynamicEntity *        pFound   = nullptr;
        eCEntityDynamicContext * pContext = a_pLayer ? a_pLayer->GetDynamicContext() : nullptr;
        if (a_pCount)
            *a_pCount = 0;
        if (!pContext || !pContext->HasGraph())
            return nullptr;
        bTPtrArray<eCNode *> arrNodes;
        pContext->GetGraph()->CollectChildrenRecursive(arrNodes);
        for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
            if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(arrNodes[i]))
                if (pEntity->GetName() == bCString(a_pcName))
                {
                    pFound = pFound ? pFound : pEntity;
                    if (a_pCount)
                        ++*a_pCount;
                }
        return pFound;
    }
} // namespace

TEST_F(MasterWriter, OnlyTheFirstLodBecomesAnEntityUnlessEveryLevelIsAskedFor)
{
    for (TSBool bMultiple : {TSFalse, TSTrue})
    {
        // A new world for each setting: otherwise entities made under one setting would still be
        // in the layer when the other is checked.
        CTestWorld World({"Sector_A"});
        ASSERT_TRUE(World.IsActivated());
        gCDynamicLayer * pLayer = World.Layer("Sector_A");
        ASSERT_NE(pLayer, nullptr);
        iSImportSettings & Settings               = iSImportSettings::GetInstance();
        Settings.m_pDynamicLayer                  = pLayer;
        Settings.m_bMultipleEntityWriteForLODMesh = bMultiple;
        iCMasterWriter     Writer;
        char const * const arrLevels[] = {"House_L01", "House_L02", "House_L03"};
        for (char const * pcLevel : arrLevels)
            WriterRegister(Writer, pcLevel);
        // Comes after the three meshes are registered and before the first geometry pass. The
        // writer then knows the complete set of levels when it decides about each one.
        Writer.BeginGeomEntityPasses(TSFalse);
        for (char const * pcLevel : arrLevels)
        {
            // The geometry passes read their own name field, separate from m_strMeshName, which
            // the builds above have set.
            iSImportSceneData::GetInstance().m_strGeomEntityMeshName = bCString(pcLevel);
            iSImportSceneData::GetInstance().m_matObjectWorld        = bCMatrix::GetIdentity();
            EXPECT_TRUE(Writer.RunGeomEntityPass(0, TSFalse)) << pcLevel;
        }
        EXPECT_NE(WriterLayerEntity(pLayer, "House_L01"), nullptr) << bMultiple;
        EXPECT_EQ(WriterLayerEntity(pLayer, "House_L02") != nullptr, bMultiple != TSFalse);
        EXPECT_EQ(WriterLayerEntity(pLayer, "House_L03") != nullptr, bMultiple != TSFalse);
        // The pass answers true for a level it skips, and doesn't list it as empty. That list is
        // for names without a written mesh, as the next test shows with \"Unbuilt\".
        EXPECT_EQ(g_GetEmptyEntityList().GetCount(), 0);
        // World is destroyed at the end of this round, while the settings live on and would be
        // left holding a pointer to its layer.
        Settings.m_pDynamicLayer = nullptr;
    }
}

TEST_F(MasterWriter, GeometryObjectsWithoutAMeshArePassedOverAndPortalHullsEquipTheirRoom)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    iSImportSettings &  Settings = iSImportSettings::GetInstance();
    iSImportSceneData & Scene    = iSImportSceneData::GetInstance();
    iCMasterWriter      Writer;
    // No layer: false.
    Scene.m_strGeomEntityMeshName = bCString("Anything");
    // This is the only call in the test made without a layer, so it must come before the
    // assignment below.
    EXPECT_FALSE(Writer.RunGeomEntityPass(0, TSFalse));

    Settings.m_pDynamicLayer  = pLayer;
    eCDynamicEntity * pCellar = pLayer->CreateDynamicEntity();
    ASSERT_NE(pCellar, nullptr);
    pCellar->SetName(bCString("Cellar"));
    // Set beforehand so that its removal can be seen: the check at the end shows that equipping
    // the room clears the flag.
    pCellar->GetEntityFlags().Set(eSEntityFlags::ms_u32ForceOutdoor, TSTrue);
    Writer.BeginImport();
    // The pass answers true for all four names, so the cases differ only in what they leave
    // behind. For a portal hull the text before the tag names the room: \"Cellar_portalhull_A\"
    // looks for the entity \"Cellar\".
    struct SCase
    {
        char const * pcName;
        bool         bEntity; // an entity of the name exists afterwards
        bool         bEmpty;  // the name is listed as empty
    } const arrCases[] = {
        {"Unbuilt", false, true},              // no written mesh
        {"Cellar_portalhull_A", false, false}, // equips "Cellar"
        {"Attic_portalhull_A", false, false},  // no "Attic": nothing, still true
        {"Bell_soundoccluder", false, false},
    };
    for (SCase const & Case : arrCases)
    {
        Scene.m_strGeomEntityMeshName = bCString(Case.pcName);
        Scene.m_matObjectWorld        = bCMatrix::GetIdentity();
        EXPECT_TRUE(Writer.RunGeomEntityPass(0, TSFalse)) << Case.pcName;
        EXPECT_EQ(WriterLayerEntity(pLayer, Case.pcName) != nullptr, Case.bEntity) << Case.pcName;
        bool bListed = false;
        for (TSI32 i = 0; i < g_GetEmptyEntityList().GetCount(); ++i)
            bListed = bListed || g_GetEmptyEntityList()[i] == bCString(Case.pcName);
        EXPECT_EQ(bListed, Case.bEmpty) << Case.pcName;
    }
    // The entity was created by this test without any portal room, so a set found here was added
    // by the pass for \"Cellar_portalhull_A\".
    auto * pRoom = static_cast<eCPortalRoom_PS *>(pCellar->GetPropertySet(eEPropertySetType_PortalRoom));
    ASSERT_NE(pRoom, nullptr);
    EXPECT_FALSE(pCellar->GetEntityFlags().Has(eSEntityFlags::ms_u32ForceOutdoor));
    // A portal whose compiled mesh is missing answers false.
    Scene.m_strGeomEntityMeshName = bCString("Door_Portal");
    // An ordinary name without a mesh is merely listed and answers true, but a portal needs the
    // geometry of its compiled mesh, so here the pass fails and captures nothing.
    EXPECT_FALSE(Writer.RunGeomEntityPass(0, TSFalse));
    EXPECT_EQ(Writer.GetPortals().GetCount(), 0);
    Settings.m_pDynamicLayer = nullptr;
}

TEST_F(MasterWriter, ThePureMatrixPassMovesOnlyAnEntityCloserThanOneUnit)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    struct SCase
    {
        TSF32 fOffset;
        bool  bMoved;
    } const arrCases[] = {{0.5f, true}, {1.5f, false}};
    // The entity is never given the name \"Moved\" and no mesh is built for it, so the pass can
    // find it only by position. At 0.5 units from the target it takes over the matrix; at 1.5 it
    // keeps its own.
    for (SCase const & Case : arrCases)
    {
        eCDynamicEntity * pEntity = pLayer->CreateDynamicEntity();
        ASSERT_NE(pEntity, nullptr);
        // Each case far from the other's entity.
        TSF32 const fBase         = Case.bMoved ? 1000.0f : 3000.0f;
        // The entity starts with unit axes, so an x axis of length 2 afterwards shows that it
        // received the whole corrected matrix and not just the new position.
        bCMatrix    matAt         = bCMatrix::GetIdentity();
        matAt.AccessTranslation() = bCVector(fBase + Case.fOffset, 0.0f, 0.0f);
        pEntity->SetLocalMatrix(matAt);
        iSImportSettings & Settings                              = iSImportSettings::GetInstance();
        Settings.m_pDynamicLayer                                 = pLayer;
        Settings.m_bPureMatrixCorrectPass                        = TSTrue;
        bCMatrix matScaled                                       = bCMatrix::GetIdentity();
        matScaled.AccessTranslation()                            = bCVector(fBase, 0.0f, 0.0f);
        matScaled.AccessXAxis()                                  = bCVector(2.0f, 0.0f, 0.0f); // the corrected matrix
        iSImportSceneData::GetInstance().m_strGeomEntityMeshName = bCString("Moved");
        iSImportSceneData::GetInstance().m_matObjectWorld        = matScaled;
        iCMasterWriter Writer;
        EXPECT_TRUE(Writer.RunGeomEntityPass(0, TSFalse));
        EXPECT_EQ(pEntity->GetLocalMatrix().GetXAxis().GetX() == 2.0f, Case.bMoved) << Case.fOffset;
        // Switched off again in each round, together with the layer, because the settings belong
        // to the process and not to this test.
        Settings.m_bPureMatrixCorrectPass = TSFalse;
        Settings.m_pDynamicLayer          = nullptr;
    }
}

TEST_F(MasterWriter, NavigationEntitiesGetTheirSetsNamesZonesAndMesh)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    iSImportSettings &  Settings = iSImportSettings::GetInstance();
    iSImportSceneData & Scene    = iSImportSceneData::GetInstance();
    iCMasterWriter      Writer;
    Scene.m_eNavEntityKind = 2;
    // Unlike the geometry passes, this one needs the world and not a layer, and without it refuses
    // even a valid kind.
    EXPECT_FALSE(Writer.RunDynamicEntityPass(0)); // no world
    Settings.m_pWorld = &World.World();
    Writer.BeginMeshPasses();
    // The mesh is registered ahead of the passes, since a mesh name the writer has not built makes
    // the pass answer false, as the last check shows.
    WriterRegister(Writer, "NavMesh");
    Scene.m_strNavEntityMesh = bCString("NavMesh");

    // The pass takes its input from the scene record, so names and points must be set before each
    // call. Whatever a run doesn't need can stay in the record for the next.
    auto const Run = [&](TSU32 a_u32Kind)
    {
        Scene.m_eNavEntityKind = a_u32Kind;
        EXPECT_TRUE(Writer.RunDynamicEntityPass(0)) << a_u32Kind;
    };
    // Two zones named Z1: references go to the first.
    Scene.m_strNavZoneName = bCString("Z1");
    Scene.m_arrNavZonePoints.RemoveAll();
    Scene.m_arrNavZonePoints.Add(bCVector(0.0f, 0.0f, 0.0f));
    Scene.m_arrNavZonePoints.Add(bCVector(100.0f, 0.0f, 0.0f));
    Scene.m_arrNavZonePoints.Add(bCVector(0.0f, 0.0f, 100.0f));
    Run(2);
    Run(2);
    ASSERT_EQ(Writer.GetNavZones().GetCount(), 2);
    // Kept as the expected target of all later references. The check below makes sure that the two
    // zones have different ids, because otherwise a reference to the wrong one would go unnoticed.
    bCPropertyID const idFirst = Writer.GetNavZones()[0].m_idEntity;
    EXPECT_FALSE(idFirst == Writer.GetNavZones()[1].m_idEntity);
    Scene.m_strNegZoneParent   = bCString("Z1");
    Scene.m_strNavPathFromZone = bCString("Z1");
    Scene.m_strNavPathToZone   = bCString("Z1");
    // These kinds run after the zones because the negative zone and the path refer to \"Z1\" by
    // name, and the name can only be resolved once the zones exist.
    for (TSU32 u32Kind : {3u, 5u, 1u, 7u, 8u})
        Run(u32Kind);

    // Find the entities of the world by their sets.
    gCNegZone_PS *                pNeg    = nullptr;
    gCNavPath_PS *                pPath   = nullptr;
    gCNavigation_PS *             pNpc    = nullptr;
    gCDynamicCollisionCircle_PS * pCircle = nullptr;
    TSI32                         iPointA = 0, iPointB = 0;
    bTPtrArray<eCNode *>          arrNodes;
    // The test gives the pass a world but no layer, so it makes no assumption about where the
    // entities went and walks through each dynamic layer of each sector.
    for (TSI32 s = 0; s < World.World().GetSectorCount(); ++s)
        if (gCSector * pSector = World.World().GetSectorAt(s))
            for (TSI32 l = 0; l < pSector->GetDynamicLayerCount(); ++l)
                if (gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(l))
                    if (pLayer->GetDynamicContext() && pLayer->GetDynamicContext()->HasGraph())
                        pLayer->GetDynamicContext()->GetGraph()->CollectChildrenRecursive(arrNodes);
    for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
        if (auto * pEntity = dynamic_cast<eCDynamicEntity *>(arrNodes[i]))
        {
            // The two points are told apart by entity name, the other entities by the property set
            // they carry. The names are counted so that a duplicate would fail the test too.
            iPointA += pEntity->GetName() == bCString("NAVPOINT_A") ? 1 : 0;
            iPointB += pEntity->GetName() == bCString("NAVPOINT_B") ? 1 : 0;
            if (auto * p = static_cast<gCNegZone_PS *>(pEntity->GetPropertySet(bCString("gCNegZone_PS"))))
                pNeg = p;
            if (auto * p = static_cast<gCNavPath_PS *>(pEntity->GetPropertySet(bCString("gCNavPath_PS"))))
                pPath = p;
            if (auto * p = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(bCString("gCNavigation_PS"))))
                pNpc = p;
            if (auto * p = static_cast<gCDynamicCollisionCircle_PS *>(
                    pEntity->GetPropertySet(bCString("gCDynamicCollisionCircle_PS"))))
                pCircle = p;
        }
    EXPECT_EQ(iPointA, 1); // kind 8
    EXPECT_EQ(iPointB, 1); // kind 7
    ASSERT_NE(pNeg, nullptr);
    EXPECT_TRUE(pNeg->GetZoneEntityProxy().GetEntityID() == idFirst);
    ASSERT_NE(pPath, nullptr);
    // Both ends of the path were given the same zone name, so both must point to the first \"Z1\".
    EXPECT_TRUE(pPath->GetZoneAEntityProxy().GetEntityID() == idFirst);
    EXPECT_TRUE(pPath->GetZoneBEntityProxy().GetEntityID() == idFirst);
    ASSERT_NE(pNpc, nullptr);
    EXPECT_EQ(pNpc->GetDestination().GetCount(), 2);
    ASSERT_NE(pCircle, nullptr);
    EXPECT_FLOAT_EQ(pCircle->AccessRadius(), 60.0f);

    // A mesh the mesh group did not make: false, and the entity stays.
    Scene.m_strNavEntityMesh = bCString("NotBuilt");
    Scene.m_eNavEntityKind   = 8;
    EXPECT_FALSE(Writer.RunDynamicEntityPass(0));
    // World is a local object, so the settings must let go of it before the test returns.
    Settings.m_pWorld = nullptr;
}

TEST_F(MasterWriter, APortalIsCapturedOnceAndASecondImportStartsWithoutTheFirstsPortals)
{
    CTestWorld World({"Sector_A"});
    ASSERT_TRUE(World.IsActivated());
    gCDynamicLayer * pLayer = World.Layer("Sector_A");
    ASSERT_NE(pLayer, nullptr);
    // An upright triangle: one normal up, two facing along -z (the portal's).
    SWriterMesh Mesh  = WriterTriangles(1);
    // One corner lies 200 units up, so unlike the triangles of WriterTriangles this one stands in
    // the plane z = 0, which its two normals along -z fit.
    Mesh.arrPositions = {bCVector(0.0f, 0.0f, 0.0f), bCVector(100.0f, 0.0f, 0.0f), bCVector(0.0f, 200.0f, 0.0f)};
    Mesh.arrNormals   = {bCVector(0.0f, 1.0f, 0.0f), bCVector(0.0f, 0.0f, -1.0f), bCVector(0.0f, 0.0f, -1.0f)};
    Mesh.arrUV0.clear();
    WriterMaterials({"Plain"});
    WriterFill(Mesh);
    iCMasterWriter Writer;
    // Built once, before the loop: both imports capture the portal from the same compiled mesh.
    ASSERT_TRUE(Build(Writer, "Door_Portal"));
    iSImportSettings::GetInstance().m_pDynamicLayer = pLayer;
    for (int iImport = 0; iImport < 2; ++iImport)
    {
        // Empties the list of portals. Without it the second round would begin with the portal of
        // the first.
        Writer.BeginImport();
        EXPECT_EQ(Writer.GetPortals().GetCount(), 0) << iImport;
        iSImportSceneData::GetInstance().m_strGeomEntityMeshName = bCString("Door_Portal");
        iSImportSceneData::GetInstance().m_matObjectWorld        = bCMatrix::GetIdentity();
        EXPECT_TRUE(Writer.RunGeomEntityPass(0, TSFalse)) << iImport;
        // Exactly one in each round: the second import captures the portal afresh, and nothing is
        // carried over from the first.
        EXPECT_EQ(Writer.GetPortals().GetCount(), 1) << iImport;
        EXPECT_EQ(WriterLayerEntity(pLayer, "Door_Portal"), nullptr) << iImport; // a portal is no entity
        EXPECT_TRUE(Writer.FinishGeomEntityPasses(TSFalse));
    }
    iSImportSettings::GetInstance().m_pDynamicLayer = nullptr;
}

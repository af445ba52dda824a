/*
 * Checks how eCMeshResource2 loads, saves, unloads and draws a mesh, and how its surface tools
 * group and sample triangles. Mesh blocks are assembled in memory, passed to the resource through
 * a stream, and the outcome is read back from the visual, the saved bytes, the captured fault
 * reports and a log of Direct3D calls. The fixtures build on each other: the plain one loads
 * blocks, one adds a mounted folder for saving, one adds a material with a recording shader, and
 * the last adds a running shader-material admin. The call log is shared state, so the tests clear
 * it just before the step they measure. Resource states are set by hand, because drawing depends
 * on them and no resource here is loaded through the resource system.
 */
#include "engine/components/resource/ts_meshresource2.h"

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_materialresource2.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderbase.h"
#include "engine/components/shadermaterial/objects/version/ts_shaderversionbase.h"
#include "engine/components/shadermaterial/ts_shadermaterialillumination.h"
#include "engine/components/visibility/ts_portalbsp.h"
#include "engine/components/visibility/ts_portalcell_ps.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_gfxtesting.h"
#include "tests/engine/ts_meshtesting.h"
#include "tests/engine/ts_resourcetesting.h"
#include "winframe/ts_testfolder.h"
#include "winframe/ts_virtualfilesystem.h"

#include "../bedrock/ts_faultcapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
    // Four vertices (position and one UV pair), two triangles of 16-bit indices.
    SMeshBlock Quad()
    {
        // The block most tests start from. Its sizes recur in their numbers: 4 vertices of 20
        // bytes make an 80-byte stream, and 6 indices of 2 bytes make 12 bytes of index data.
        SMeshBlock Block;
        // The fields follow the Direct3D 9 vertex element: stream, offset, type, method, usage,
        // usage index. The position is a FLOAT3 at offset 0 and the UV pair a FLOAT2 at offset 12,
        // which together fill the stride of 20.
        Block.arrElements    = {{0, 0, 2, 0, 0, 0}, {0, 12, 1, 0, 5, 0}};
        Block.au32Strides[0] = 20;
        for (TSI32 v = 0; v < 4; ++v)
        {
            // Bit 0 of v gives x and bit 1 gives y, so the vertices run (0,0), (1,0), (0,1),
            // (1,1). The UV pair repeats the same two values.
            SMeshBlock::PutF32(Block.astrStreams[0], static_cast<TSF32>(v & 1));
            SMeshBlock::PutF32(Block.astrStreams[0], static_cast<TSF32>(v >> 1));
            SMeshBlock::PutF32(Block.astrStreams[0], 0.0f);
            SMeshBlock::PutF32(Block.astrStreams[0], static_cast<TSF32>(v & 1));
            SMeshBlock::PutF32(Block.astrStreams[0], static_cast<TSF32>(v >> 1));
        }
        // The triangles 0 1 2 and 2 1 3 share the edge 1-2. The highest index is 3, the last valid
        // vertex, so raising it by one is enough to make the block invalid.
        for (TSU16 u16Index : {0, 1, 2, 2, 1, 3})
            SMeshBlock::PutU16(Block.strIndices, u16Index);
        return Block;
    }

    // Copies a whole vertex buffer into a string, so that it can be compared with the stream bytes
    // a block was built from.
    std::string Locked(eCGfxVertexData * a_pData)
    {
        eCGfxShared::eSGfxVertexBufDesc Desc;
        a_pData->GetBufferDescription(Desc);
        TSU8 * pBytes = nullptr;
        // Offset 0 and size 0 lock the entire buffer, and 16 is the Direct3D read-only flag. The
        // bytes are copied before UnlockBuffer, as the pointer is valid just for the duration of
        // the lock.
        a_pData->LockBuffer(0, 0, 16, &pBytes);
        std::string strBytes(reinterpret_cast<char const *>(pBytes), Desc.m_u32Size);
        a_pData->UnlockBuffer();
        return strBytes;
    }

    // A shader element that records what drawing asks of it.
    class eCRecordingShader : public eCShaderBase
    {
        TS_DECLARE_PROPERTYOBJECT(eCRecordingShader, eCShaderBase)

    public:
        bool IsBlended() const override { return m_bBlended; }
        bool IsMasked() const override { return m_bMasked; }
        TSU8 GetMaxInstanceCount() const override { return m_u8Capacity; }
        // Notes the slot and drops the matrix. The number of slots gathered here until the next
        // OnGetPasses is the size of the batch being drawn.
        void SetWorldMatrix(bCMatrix const &, TSI32 a_iSlot) override { m_arrSlots.push_back(a_iSlot); }
        bool ExecuteSpecialPass(bool) override
        {
            // Counted per call and not per sub-mesh, so a run of merged sub-meshes shows up as a
            // single pass.
            ++m_iSpecialPasses;
            return true;
        }
        bool ExecuteRadiosityPass(eERadiosityLightmapType a_enuType) override
        {
            m_arrRadiosityTypes.push_back(a_enuType);
            return true;
        }
        bool OnGetPasses(bTValArray<eSShaderMaterialPass> & a_arrPasses, TSI32, eSShaderMaterialIllumination *,
                         eEShaderMaterialLightmapCombi a_enuCombination, bool a_bInstanced, TSU8) override
        {
            // Called once for each draw, which makes it the place where a batch is closed: the
            // slots collected by SetWorldMatrix become one entry in m_arrDraws and the list is
            // emptied for the next batch. A batch holding a single instance is recorded as 1,
            // which keeps it apart from the -1 of a plain draw.
            m_arrCombinations.push_back(a_enuCombination);
            m_arrDraws.push_back(a_bInstanced ? static_cast<TSI32>(m_arrSlots.size()) : -1);
            m_arrSlots.clear();
            // One default pass is offered, so each batch leads to one DrawIndexedPrimitive and the
            // draw calls can be compared with the number of batches.
            a_arrPasses.AddNew();
            return true;
        }
        bool ExecutePass(TSI32) override { return true; }

        bool               m_bBlended   = false;
        bool               m_bMasked    = false;
        // Upper limit for the instances in one batch. The default is far above what the tests
        // queue, so batches split for other reasons unless a test lowers it.
        TSU8               m_u8Capacity = 64;
        std::vector<TSI32> m_arrSlots; // instance slots given a matrix since the last draw
        std::vector<TSI32> m_arrDraws; // per draw: the instances of the batch, -1 when not instanced
        TSI32              m_iSpecialPasses = 0;
        std::vector<TSI32> m_arrRadiosityTypes;
        std::vector<TSI32> m_arrCombinations; // per draw: the lightmap combination asked for
    };
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT(eCRecordingShader, eCShaderBase)

class MeshResource2Test : public GfxObjectTest
{
protected:
    // Runs a block through ReadDataBlock as if it came from a file. The stream has to be rewound
    // first, since writing leaves its position at the end. The name passed along is the one the
    // failure reports quote, and the tests look for it there.
    bool Load(eCMeshResource2 & a_Mesh, std::string const & a_strBlock, TSU32 a_u32Revision)
    {
        bCMemoryStream Stream;
        Stream.Write(a_strBlock.data(), static_cast<TSU32>(a_strBlock.size()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        return a_Mesh.ReadDataBlock(Stream, a_u32Revision, bCString("rock._xmsh"));
    }
    static TSU32 V2() { return eCMeshResource2::GetClassDataRevision(); }
    static TSU32 V1() { return eCMeshResource2::GetClassDataRevisionV1(); }

    // The flags of every logged lock of a kind.
    std::vector<TSU32> LockFlags(d3d9::ECall a_enuCall) const
    {
        // The lock flags are the third logged argument. The result keeps the order of the calls,
        // so comparing it with a one-element list also proves that there was exactly one lock.
        std::vector<TSU32> arrFlags;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == a_enuCall)
                arrFlags.push_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[2]));
        return arrFlags;
    }
};

TEST_F(MeshResource2Test, AVersion2BlockLoadsThroughWritableLocksAndSavesBackByteForByte)
{
    SMeshBlock Block           = Quad();
    // Sets the instancing flag, so the byte comparison at the end also covers the flag that is
    // stored behind the index data.
    Block.bInstancing          = true;
    std::string const strBlock = Block.Version2();
    eCMeshResource2   Mesh;
    ASSERT_TRUE(Load(Mesh, strBlock, V2()));
    ASSERT_NE(nullptr, Mesh.GetVisual());
    EXPECT_TRUE(Mesh.IsInstancingEnabled());
    EXPECT_EQ(4u, Mesh.GetVertexCount());
    // Filled through locks that write (flag 0), never through read-only ones.
    EXPECT_EQ(std::vector<TSU32>{0}, LockFlags(d3d9::ECall::VertexBuffer_Lock));
    EXPECT_EQ(std::vector<TSU32>{0}, LockFlags(d3d9::ECall::IndexBuffer_Lock));
    EXPECT_EQ(0u, d3d9::GetReadOnlyWriteCount());
    // Stream 0 is read back from the visual and compared with the source bytes, which shows that
    // the data reached the buffer and not just that a lock took place.
    eCGfxVertexData * pStream = nullptr;
    Mesh.GetVisual()->GetAttachedVertexData(0, pStream);
    ASSERT_NE(nullptr, pStream);
    EXPECT_EQ(Block.astrStreams[0], Locked(pStream));
    eCGfxShared::eECullingMode enuCulling = eCGfxShared::eECullingMode_None;
    Mesh.GetVisual()->GetCullingMode(enuCulling);
    EXPECT_EQ(eCGfxShared::eECullingMode_CW, enuCulling);

    // Forgets the locks made by loading and by Locked above. What the log holds at the end then
    // belongs to the save alone.
    d3d9::ClearCalls();
    bCMemoryStream Saved;
    ASSERT_TRUE(Mesh.WriteDataBlock(Saved));
    // The string is sized from the stream before reading, and the stream is rewound because
    // WriteDataBlock leaves it at its end.
    std::string strSaved(static_cast<std::size_t>(Saved.GetSize()), '\0');
    Saved.Seek(0, bEStreamSeekMode_Begin);
    Saved.Read(strSaved.data(), static_cast<TSU32>(strSaved.size()));
    EXPECT_EQ(strBlock, strSaved);
    // Saving must lock with the read-only flag 16, in contrast to the flag 0 that loading needs.
    EXPECT_EQ(std::vector<TSU32>{16}, LockFlags(d3d9::ECall::VertexBuffer_Lock));
}

TEST_F(MeshResource2Test, InstancingComesFromTheFlagInVersion2AndFromTheDeclarationInVersion1)
{
    SMeshBlock Block = Quad();
    // An element on stream 3 is accepted although the block has no data for that stream. For other
    // streams this is an error, as the case with stream 1 in the next test shows.
    Block.arrElements.push_back({3, 0, 0, 0, 5, 4}); // stream 3, FLOAT1, TEXCOORD 4
    struct SCase
    {
        char const * pcWhat;
        std::string  strBlock;
        TSU32        u32Revision;
        bool         bInstancing;
    };
    SMeshBlock WithFlag  = Block;
    WithFlag.bInstancing = true;
    // The first case is the telling one: in version 2 the element is present but the flag is not,
    // and the flag decides. In version 1, which is judged by its declaration, the same element is
    // enough to turn instancing on.
    SCase const aCases[] = {
        {"version 2 without the flag", Block.Version2(), V2(), false},
        {"version 2 with the flag", WithFlag.Version2(), V2(), true},
        {"version 1 with the element", Block.Version1(), V1(), true},
        {"version 1 without the element", Quad().Version1(), V1(), false},
    };
    for (SCase const & Case : aCases)
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Load(Mesh, Case.strBlock, Case.u32Revision)) << Case.pcWhat;
        EXPECT_EQ(Case.bInstancing, Mesh.IsInstancingEnabled()) << Case.pcWhat;
    }
}

TEST_F(MeshResource2Test, ABlockThatDoesNotFitItsRecordFailsWithAReportAndKeepsNothing)
{
    struct SCase
    {
        char const * pcWhat;
        std::string  strBlock;
        TSU32        u32Revision;
    };
    // Applies one change to a fresh quad and serialises it, so every case differs from a loadable
    // block in a single point.
    auto Changed = [](auto a_fnChange, bool a_bVersion1 = false)
    {
        SMeshBlock Block = Quad();
        a_fnChange(Block);
        return a_bVersion1 ? Block.Version1() : Block.Version2();
    };
    // This block is 297 bytes long: a record of 204, the vertex stream of 80, the indices of 12
    // and one byte for the instancing flag. The cut cases below choose their lengths by this
    // layout.
    std::string const strGood  = Quad().Version2();
    // Each case breaks one rule. A stream of 70 bytes is no multiple of the stride 20; an 8-byte
    // UV at offset 16 ends at 24, past the stride; byte 10 of the indices is the low byte of the
    // last one, which turns 3 into 4 with four vertices present. Length 150 ends inside the
    // record, and 204 + 40 ends halfway through the vertex stream.
    SCase const       aCases[] = {
              {"no end element in 16 slots", Changed([](SMeshBlock & b) { b.bNoEnd = true; }), V2()},
              {"no element before the end", Changed([](SMeshBlock & b) { b.arrElements.clear(); }), V2()},
              {"stream size beyond the data", Changed([](SMeshBlock & b) { b.au32SizeOverride[0] = 80 * 1000; }), V2()},
              {"stream size not a multiple of the stride", Changed([](SMeshBlock & b) { b.au32SizeOverride[0] = 70; }), V2()},
              {"index size beyond the data", Changed([](SMeshBlock & b) { b.u32IndexSizeOverride = 1200; }), V2()},
              {"odd index size", Changed([](SMeshBlock & b) { b.u32IndexSizeOverride = 11; }), V2()},
              {"unknown index format", Changed([](SMeshBlock & b) { b.u32IndexFormat = 77; }), V2()},
              {"element offset beyond the stride", Changed([](SMeshBlock & b) { b.arrElements[1].u16Offset = 16; }), V2()},
              {"element on a stream without data", Changed([](SMeshBlock & b) { b.arrElements[1].u16Stream = 1; }), V2()},
              {"element of an unknown type", Changed([](SMeshBlock & b) { b.arrElements[1].u8Type = 40; }), V2()},
              {"index past the vertices", Changed([](SMeshBlock & b) { b.strIndices[10] = 4; }), V2()},
              {"record cut", strGood.substr(0, 150), V2()},
              {"stream bytes cut", strGood.substr(0, 204 + 40), V2()},
              {"instancing flag cut", strGood.substr(0, strGood.size() - 1), V2()},
              {"version 1 with four stream descriptions", Quad().Version1(4), V1()},
              {"version 1 cut", Quad().Version1().substr(0, 30), V1()},
              {"an unknown revision", strGood, 0x3330534Du},
    };
    for (SCase const & Case : aCases)
    {
        // The capture is in place before the load, so the report is caught. The visual must stay
        // null after a failure: a block that breaks late, such as one missing its last byte, may
        // not leave a half-filled mesh behind.
        FaultCapture    Capture;
        eCMeshResource2 Mesh;
        EXPECT_FALSE(Load(Mesh, Case.strBlock, Case.u32Revision)) << Case.pcWhat;
        EXPECT_EQ(nullptr, Mesh.GetVisual()) << Case.pcWhat;
        EXPECT_TRUE(Capture.Reported("rock._xmsh")) << Case.pcWhat;
    }
}

TEST_F(MeshResource2Test, ASubMeshRangeBeyondTheBuffersFailsTheLoad)
{
    struct SCase
    {
        TSU32 u32FirstIndex, u32IndexCount, u32FirstVertex, u32VertexCount;
        bool  bLoads;
    };
    // The quad has 6 indices and 4 vertices. The second case fits exactly, with 3 + 3 = 6 and 1 +
    // 3 = 4. The third reaches index 7 and the fourth vertex 5. In the last, 0xFFFFFFFF + 2 wraps
    // to 1 in 32 bits, so a check that simply adds the two would let it through.
    SCase const aCases[] = {
        {0, 6, 0, 4, true}, {3, 3, 1, 3, true}, {3, 4, 0, 4, false}, {0, 6, 2, 3, false}, {0xFFFFFFFFu, 2, 0, 1, false},
    };
    for (SCase const & Case : aCases)
    {
        eCMeshResource2 Mesh;
        // The sub-mesh is added before the load because sub-meshes belong to the header, and
        // ReadDataBlock compares their ranges with the buffers it has just read.
        eCSubMesh &     SubMesh = Mesh.AccessSubMeshes().AddNew();
        SubMesh.SetFirstIndex(Case.u32FirstIndex);
        SubMesh.SetIndexCount(Case.u32IndexCount);
        SubMesh.SetFirstVertex(Case.u32FirstVertex);
        SubMesh.SetVertexCount(Case.u32VertexCount);
        FaultCapture Capture;
        EXPECT_EQ(Case.bLoads, Load(Mesh, Quad().Version2(), V2())) << Case.u32FirstIndex << " " << Case.u32FirstVertex;
    }
}

TEST_F(MeshResource2Test, SavingRefusesADeclarationOfSixteenEntries)
{
    // The end element takes an entry too: 14 elements make 15 entries and can be saved, while 15
    // make 16 and are refused. Both load, so the limit is stricter for writing than for reading.
    for (TSU32 u32Elements : {14u, 15u})
    {
        SMeshBlock Block;
        // Each element is one 4-byte float with its own texture coordinate index. Fifteen of them
        // end at byte 60, inside the stride of 64, so the number of entries is the sole obstacle.
        // The 128 bytes of data are two vertices.
        Block.au32Strides[0] = 64;
        for (TSU32 i = 0; i < u32Elements; ++i)
            Block.arrElements.push_back({0, static_cast<TSU16>(4 * i), 0, 0, 5, static_cast<TSU8>(i)});
        Block.astrStreams[0].assign(128, '\0');
        eCMeshResource2 Loaded;
        ASSERT_TRUE(Load(Loaded, Block.Version2(), V2())) << u32Elements;
        // A second mesh is given just the visual, so the writer works from the visual's
        // declaration and buffers and not from anything remembered from loading.
        eCMeshResource2 Mesh;
        Mesh.SetVisual(Loaded.GetVisual());
        bCMemoryStream Saved;
        EXPECT_EQ(u32Elements == 14, Mesh.WriteDataBlock(Saved)) << u32Elements;
        // The size is 204 for the record, 128 for the vertices, none for indices and 1 for the
        // flag, 333 in all. A refused save must leave the stream empty, which means the check
        // comes before the first write.
        EXPECT_EQ(u32Elements == 14 ? 204 + 128 + 1 : 0, Saved.GetSize()) << u32Elements;
    }
}

// The mesh's compiled file in a mounted folder, written through the
// resource's own save (the archive manager writes beside the old file and
// renames over it).
class MeshResource2SaveTest : public MeshResource2Test
{
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns from that function alone. Without the check
        // below, this one would carry on with a fixture that is not ready.
        MeshResource2Test::SetUp();
        if (HasFatalFailure())
            return;
        ::mkdir(m_Folder.Path("data").GetText(), 0755);
        ASSERT_TRUE(m_System.Startup());
        // The volume and the virtual directory have to exist before the real folder is mounted on
        // them. The test then uses the virtual path for saving and m_Folder for looking at the
        // disk directly.
        m_System.CreateVolume(bCString("K4"));
        m_System.CreateDirectoryA(bCString("#K4:/data"));
        ASSERT_TRUE(m_System.RemountDirectory(bCString("#K4:/data"), m_Folder.Path("data"), RK_MOUNT_NO_WATCH));
        m_System.EnableCache(true);
    }
    void TearDown() override
    {
        // The file system is a single instance that outlives the test, so the mount is taken off
        // here. Otherwise the next test would find the path already there, pointing at this test's
        // folder.
        m_System.UnmountDirectory(bCString("#K4:/data"));
        m_System.RemoveDirectoryA(bCString("#K4:/data"));
        MeshResource2Test::TearDown();
    }
    std::vector<std::string> FolderNames() const
    {
        // Lists what is really on disk, past the virtual file system, so that a temporary file
        // left by an aborted save would be seen.
        std::vector<std::string> arrNames;
        for (auto const & Entry : std::filesystem::directory_iterator(m_Folder.Path("data").GetText()))
            arrNames.push_back(Entry.path().filename().string());
        return arrNames;
    }

    CWFTestFolder          m_Folder;
    CFXVirtualFileSystem & m_System = CFXVirtualFileSystem::GetInstance();
};

TEST_F(MeshResource2SaveTest, ARefusedBlockFailsTheSaveWithAReportAndTheFileOnDiskStays)
{
    eCMeshResource2 Mesh;
    eCResource2TestAccess::SetName(Mesh, "rock");
    ASSERT_TRUE(Load(Mesh, Quad().Version2(), V2()));
    // The first save must succeed: it puts the file in place that the refused saves below have to
    // leave alone.
    ASSERT_TRUE(Mesh.SaveCopyAs(bCString("#K4:/data/rock._xmsh")));
    std::string const strSaved = m_Folder.Read("data/rock._xmsh");
    ASSERT_GT(strSaved.size(), 40u + 204u);
    // The saved file is the mesh's own, found by its name from now on.
    ASSERT_EQ(Mesh.GetFilePath().GetText(), std::string("#K4:/data/rock._xmsh"));

    // Fifteen elements plus the end element: a mesh that can be loaded but not written, as in the
    // test of the sixteen entries.
    SMeshBlock Wide;
    Wide.au32Strides[0] = 64;
    for (TSU32 i = 0; i < 15; ++i)
        Wide.arrElements.push_back({0, static_cast<TSU16>(4 * i), 0, 0, 5, static_cast<TSU8>(i)});
    Wide.astrStreams[0].assign(128, '\0');
    struct SCase
    {
        // Serves twice, as the trace for a failing case and as the expected end of the report. The
        // wording therefore has to match the resource's message exactly.
        char const *                           m_pcWhy;
        std::function<void(eCMeshResource2 &)> m_fnBreak;
    };
    // The three ways in which a mesh becomes unwritable: a declaration that is too long, a visual
    // whose stream 0 has been detached, and no visual at all after unloading.
    SCase const arrCases[] = {
        {"its vertex declaration has 16 or more entries, the end element included",
         [&](eCMeshResource2 & a_Mesh) { ASSERT_TRUE(Load(a_Mesh, Wide.Version2(), V2())); }},
        {"its visual has no vertex data on stream 0",
         [](eCMeshResource2 & a_Mesh) { a_Mesh.GetVisual()->AttachVertexData(0, nullptr); }},
        {"it has no visual", [](eCMeshResource2 & a_Mesh) { a_Mesh.OnUnloadData(); }},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhy);
        // The previous case left the mesh broken, so each one starts again from a quad that can be
        // saved.
        ASSERT_TRUE(Load(Mesh, Quad().Version2(), V2()));
        Case.m_fnBreak(Mesh);
        // Created after the mesh was broken, so that the captured report comes from Save and not
        // from the preparation.
        FaultCapture Capture;
        EXPECT_FALSE(Mesh.Save());
        EXPECT_TRUE(Capture.Reported((std::string("the mesh \"rock._xmsh\" is not saved: ") + Case.m_pcWhy).c_str()))
            << g_strReport;
        // The contents are compared and not merely the existence of the file: a save that opened
        // the old file before finding the block unwritable would have emptied or shortened it.
        EXPECT_EQ(m_Folder.Read("data/rock._xmsh"), strSaved);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"rock._xmsh"}); // no file left beside it
        // The block the writer refused is not handed on either.
        eCResourceOutputStream2 Data;
        // This takes the other way out of the resource, without a file. The refusal has to show as
        // a failed write on the stream, or the caller would take the missing block for a complete
        // one.
        Mesh.OnSaveData(Data);
        EXPECT_TRUE(Data.IsWriteFailed());
    }
    // Once the visual can be written again the save goes through.
    ASSERT_TRUE(Load(Mesh, Quad().Version2(), V2()));
    // The earlier refusals must not stick to the mesh. The same quad gives a file of the same
    // length as the first save.
    EXPECT_TRUE(Mesh.Save());
    EXPECT_EQ(m_Folder.Read("data/rock._xmsh").size(), strSaved.size());
}

TEST_F(MeshResource2Test, UnloadingDropsTheVisualAndKeepsTheHeader)
{
    eCMeshResource2 Mesh;
    Mesh.SetLightmapName(bCString());
    // Six indices are exactly what the quad holds, so the sub-mesh passes the range check of the
    // load.
    Mesh.AccessSubMeshes().AddNew().SetIndexCount(6);
    ASSERT_TRUE(Load(Mesh, Quad().Version2(), V2()));
    Mesh.OnUnloadData();
    EXPECT_EQ(nullptr, Mesh.GetVisual());
    EXPECT_EQ(1, Mesh.GetSubMeshes().GetCount());
    EXPECT_EQ(nullptr, Mesh.GetLightmap(0));
    EXPECT_EQ(nullptr, Mesh.GetLightmap(1));
    bCMemoryStream Saved;
    // With the visual gone there is nothing to write: the call fails and leaves the stream empty,
    // which is better than a record without buffers.
    EXPECT_FALSE(Mesh.WriteDataBlock(Saved));
    EXPECT_EQ(0, Saved.GetSize());
}

// --- drawing ---------------------------------------------------------------------------------

class MeshRenderTest : public MeshResource2Test
{
protected:
    void SetUp() override
    {
        MeshResource2Test::SetUp();
        // The material takes its own reference, after which the one from creation is given up.
        // m_pShader is then a plain pointer that stays valid as long as the material keeps the
        // shader.
        m_pShader = new eCRecordingShader;
        m_Material.SetShader(m_pShader);
        m_pShader->ReleaseReference();
        // Marked as loaded by hand. For the mesh below this is required, because AddRenderInstance
        // ignores a mesh that is not loaded.
        eCResource2TestAccess::SetState(m_Material, eEResourceState_Loaded);
        SMeshBlock Block  = Quad();
        // Without the flag the mesh would not be drawn in instanced batches, and the batch tests
        // would record -1 for each draw.
        Block.bInstancing = true;
        ASSERT_TRUE(Load(m_Mesh, Block.Version2(), V2()));
        eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
    }
    void TearDown() override
    {
        // The mesh lets go of its visual first, then the material of its shader, and the base
        // fixture is taken down last, so no graphics object is left when its turn comes.
        m_Mesh.OnUnloadData();
        eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
        m_Material.OnUnloadData();
        MeshResource2Test::TearDown();
    }
    // Sub-meshes of one triangle each, all with the material.
    void AddSubMeshes(TSI32 a_iCount)
    {
        // All sub-meshes use the quad's first triangle, indices 0 to 2. They are added after the
        // load, so the load's range check does not see them and the ranges have to be valid by
        // themselves.
        for (TSI32 i = 0; i < a_iCount; ++i)
        {
            eCSubMesh & SubMesh = m_Mesh.AccessSubMeshes().AddNew();
            SubMesh.SetMaterial(&m_Material);
            SubMesh.SetFirstIndex(0);
            SubMesh.SetIndexCount(3);
            SubMesh.SetVertexCount(3);
        }
    }

    eCMaterialResource2 m_Material;
    eCRecordingShader * m_pShader = nullptr;
    eCMeshResource2     m_Mesh;
};

TEST_F(MeshRenderTest, EqualInstancesAreDrawnInBatchesCappedByTheShadersCapacity)
{
    AddSubMeshes(1);
    // With room for two instances, five equal records split into 2, 2 and 1. The last one is still
    // drawn as an instanced batch, since it is recorded as 1 and not as -1.
    m_pShader->m_u8Capacity = 2;
    eSShaderMaterialIllumination Record;
    for (TSI32 i = 0; i < 5; ++i)
        m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
    m_Mesh.SortRenderInstances();
    d3d9::ClearCalls();
    m_Mesh.ExecuteRenderInstances(0);
    EXPECT_EQ((std::vector<TSI32>{2, 2, 1}), m_pShader->m_arrDraws);
    EXPECT_EQ(3u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    // The geometry streams repeat per batch: 0x40000000 | k, then back to 1.
    std::vector<TSU32> arrFrequencies;
    // For SetStreamSourceFreq the first logged argument is the stream and the second the setting.
    // Only stream 0, the geometry, is of interest here.
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::SetStreamSourceFreq &&
            d3d9::GetCallLogEntry(i).m_arrArgs[0] == 0)
            arrFrequencies.push_back(static_cast<TSU32>(d3d9::GetCallLogEntry(i).m_arrArgs[1]));
    ASSERT_FALSE(arrFrequencies.empty());
    // 0x40000000 marks indexed data in Direct3D, and the low bits give the number of instances: 2
    // for the first batch.
    EXPECT_EQ(0x40000002u, arrFrequencies.front());
}

TEST_F(MeshRenderTest, ARecordWithLightsEndsItsBatchAndOneRecordOrLightmapsTakeThePlainPath)
{
    AddSubMeshes(1);
    // The reader is a plain function pointer, so its lambda cannot capture anything. A static
    // variable is how it learns which record counts as lit.
    static eSShaderMaterialIllumination const * s_pLit = nullptr;
    eCMeshResource2::SetIlluminationKeyReader(
        [](eSShaderMaterialIllumination const * a_pIllumination, eCMeshResource2::eSIlluminationKeys & a_Keys)
        {
            // Both records get the identity 7 and may therefore share a batch. They differ just in
            // the light count, which is 1 for the lit record and 0 for the plain one.
            a_Keys                      = eCMeshResource2::eSIlluminationKeys();
            a_Keys.m_u64Identity        = 7;
            a_Keys.m_au32LightCounts[0] = a_pIllumination == s_pLit;
        });
    eSShaderMaterialIllumination   aRecords[2];
    eSShaderMaterialIllumination * pPlain = &aRecords[0];
    eSShaderMaterialIllumination * pLit   = &aRecords[1];
    s_pLit                                = pLit;
    // The order matters, as this queue is not sorted. Plain and lit go together, the lit record
    // then closes the batch, and the remaining two plain ones form the second: 2 and 2.
    m_Mesh.AddRenderInstance(bCMatrix(), 0, pPlain, 0);
    m_Mesh.AddRenderInstance(bCMatrix(), 0, pLit, 0);
    m_Mesh.AddRenderInstance(bCMatrix(), 0, pPlain, 0);
    m_Mesh.AddRenderInstance(bCMatrix(), 0, pPlain, 0);
    m_Mesh.ExecuteRenderInstances(0);
    EXPECT_EQ((std::vector<TSI32>{2, 2}), m_pShader->m_arrDraws);
    // The reader is set for the whole class and not for one mesh. Left in place, it would also
    // decide the batches of the tests that follow.
    eCMeshResource2::SetIlluminationKeyReader(nullptr);

    // One record: the plain path, even with instancing on.
    m_Mesh.ClearRenderInstances();
    m_pShader->m_arrDraws.clear();
    m_Mesh.AddRenderInstance(bCMatrix(), 0, pPlain, 0);
    m_Mesh.ExecuteRenderInstances(0);
    EXPECT_EQ((std::vector<TSI32>{-1}), m_pShader->m_arrDraws);
}

TEST_F(MeshRenderTest, RecordsLitAlikeShareABatchAndARecordWithLightingOfItsOwnIsDrawnAlone)
{
    AddSubMeshes(1);
    // A light set's list, which batching compares by its address only.
    eSShaderMaterialIllumination Plain;
    // Any non-null address would serve. The list is not read, and the mesh is simply an object at
    // hand with an address of its own.
    Plain.m_pLightList = reinterpret_cast<eSShaderMaterialLightList const *>(&m_Mesh);
    // Plain, other, plain, other, plain, sorted and drawn: the batches'
    // sizes, smallest first. Another record lit alike joins the plain
    // copies; otherwise the other two copies form a batch of their own, or
    // two when their record has a light count (such a record ends its
    // batch).
    struct SCase
    {
        char const * pcWhat;
        void (*pfnChange)(eSShaderMaterialIllumination &);
        std::vector<TSI32> arrBatches;
    };
    // The first case is a copy at another address with equal contents, and all five still go into
    // one batch: the record's own address does not count. A changed list, factor or harmonics flag
    // splits the queue into 3 and 2. With a light count, each of the two changed records ends its
    // batch, which gives 3, 1 and 1.
    SCase const aCases[] = {
        {"another record of the list", [](eSShaderMaterialIllumination &) {}, {5}},
        {"another list", [](eSShaderMaterialIllumination & a_Record) { a_Record.m_pLightList = nullptr; }, {2, 3}},
        {"another outdoor factor",
         [](eSShaderMaterialIllumination & a_Record) { a_Record.m_fOutdoorFactor = 0.5f; },
         {2, 3}},
        {"static harmonics", [](eSShaderMaterialIllumination & a_Record) { a_Record.m_bHasStaticSH = TSTrue; }, {2, 3}},
        {"a static light",
         [](eSShaderMaterialIllumination & a_Record) { a_Record.m_u8StaticLightCount = 1; },
         {1, 1, 3}},
        {"no directional light",
         [](eSShaderMaterialIllumination & a_Record) { a_Record.m_u8NoDirectionalLight = 1; },
         {1, 1, 3}},
    };
    for (SCase const & Case : aCases)
    {
        eSShaderMaterialIllumination Other = Plain;
        Case.pfnChange(Other);
        m_Mesh.ClearRenderInstances();
        m_pShader->m_arrDraws.clear();
        // The records are queued alternately, so equal ones are not neighbours until
        // SortRenderInstances has brought them together.
        for (eSShaderMaterialIllumination * pRecord : {&Plain, &Other, &Plain, &Other, &Plain})
            m_Mesh.AddRenderInstance(bCMatrix(), 0, pRecord, 0);
        m_Mesh.SortRenderInstances();
        m_Mesh.ExecuteRenderInstances(0);
        std::vector<TSI32> arrDraws = m_pShader->m_arrDraws;
        // Which batch is drawn first depends on the sort keys, and that is not what is tested
        // here. Sorting the sizes makes the comparison independent of it.
        std::sort(arrDraws.begin(), arrDraws.end());
        EXPECT_EQ(Case.arrBatches, arrDraws) << Case.pcWhat;
    }

    // Of two records with lighting of their own, neither takes the other's.
    eSShaderMaterialIllumination Lit    = Plain;
    Lit.m_u8StaticLightCount            = 1;
    // A copy with the same contents. Even so, the three records give three draws, while plain
    // records with equal contents would have shared one.
    eSShaderMaterialIllumination LitToo = Lit;
    m_Mesh.ClearRenderInstances();
    m_pShader->m_arrDraws.clear();
    for (eSShaderMaterialIllumination * pRecord : {&Lit, &LitToo, &Lit})
        m_Mesh.AddRenderInstance(bCMatrix(), 0, pRecord, 0);
    m_Mesh.SortRenderInstances();
    m_Mesh.ExecuteRenderInstances(0);
    EXPECT_EQ(3u, m_pShader->m_arrDraws.size());
}

TEST_F(MeshRenderTest, SortingKeepsEveryRecordAndOrdersThemByTheirKeys)
{
    eSShaderMaterialIllumination Record;
    // Pass arguments 3, 1, 2, 1 and byte arguments compared as signed: 0x80 before 0.
    struct SRecord
    {
        TSI32 iPass;
        TSU8  u8Byte;
        TSF32 fMark;
    };
    // Pass 1 comes first, and within it the byte 0x80, which is -128 when read as signed, precedes
    // 0. That puts mark 4 before mark 2, followed by pass 2 with mark 3 and pass 3 with mark 1.
    SRecord const aRecords[] = {{3, 0, 1.0f}, {1, 0, 2.0f}, {2, 0, 3.0f}, {1, 0x80, 4.0f}};
    for (SRecord const & Added : aRecords)
    {
        bCMatrix matWorld;
        // The mark travels as the x translation of the world matrix, so each record can be
        // recognised after sorting, and a lost or doubled one would be noticed.
        matWorld.SetToTranslation(bCVector(Added.fMark, 0.0f, 0.0f));
        m_Mesh.AddRenderInstance(matWorld, Added.iPass, &Record, Added.u8Byte);
    }
    m_Mesh.SortRenderInstances();
    ASSERT_EQ(4u, m_Mesh.GetRenderInstanceCount());
    std::vector<TSF32> arrMarks;
    for (TSU32 i = 0; i < m_Mesh.GetRenderInstanceCount(); ++i)
        arrMarks.push_back(m_Mesh.GetRenderInstance(i).m_matWorld.GetTranslation()[0]);
    EXPECT_EQ((std::vector<TSF32>{4.0f, 2.0f, 3.0f, 1.0f}), arrMarks);
}

TEST_F(MeshRenderTest, NoInstanceIsQueuedForAnUnloadedMeshOrWithoutIllumination)
{
    eSShaderMaterialIllumination Record;
    // A null illumination is dropped quietly even though the mesh is loaded. The next step tries
    // the opposite, a valid record on an unloaded mesh, and the last shows that both conditions
    // together are sufficient.
    m_Mesh.AddRenderInstance(bCMatrix(), 0, nullptr, 0);
    EXPECT_EQ(0u, m_Mesh.GetRenderInstanceCount());
    eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Unloaded);
    m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
    EXPECT_EQ(0u, m_Mesh.GetRenderInstanceCount());
    eCResource2TestAccess::SetState(m_Mesh, eEResourceState_Loaded);
    m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
    EXPECT_EQ(1u, m_Mesh.GetRenderInstanceCount());
    m_Mesh.ClearRenderInstances();
    EXPECT_EQ(0u, m_Mesh.GetRenderInstanceCount());
}

TEST_F(MeshRenderTest, TheDepthPassMergesConsecutiveOpaqueSubMeshes)
{
    // opaque, opaque, masked, opaque: three draws.
    eCMaterialResource2 Masked;
    // A second shader gets its own counters, so the passes of the masked sub-mesh can be told from
    // those of the opaque ones.
    eCRecordingShader * pMasked = new eCRecordingShader;
    pMasked->m_bMasked          = true;
    Masked.SetShader(pMasked);
    pMasked->ReleaseReference();
    eCResource2TestAccess::SetState(Masked, eEResourceState_Loaded);
    AddSubMeshes(4);
    // The masked sub-mesh stands third and interrupts the run. The first two are merged into one
    // draw, and the fourth cannot join them because merging works on neighbours.
    m_Mesh.AccessSubMeshes()[2].SetMaterial(&Masked);
    d3d9::ClearCalls();
    EXPECT_TRUE(m_Mesh.RenderZPass(nullptr, -1, 0, false));
    EXPECT_EQ(3u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    EXPECT_EQ(1, pMasked->m_iSpecialPasses);
    // Two special passes for three opaque sub-meshes: one for the merged pair and one for the
    // last.
    EXPECT_EQ(2, m_pShader->m_iSpecialPasses);
    Masked.OnUnloadData();
}

TEST_F(MeshRenderTest, TheRadiosityPassTypeFollowsThePassNumber)
{
    AddSubMeshes(1);
    struct SCase
    {
        TSI32 iPass;
        TSI32 iType;
    };
    // No lightmaps are bound in this fixture, so pass -1 gives type 3. With the mesh's own
    // lightmaps in place the same pass gives type 4, as the test of the bound lightmaps shows.
    for (SCase const & Case : {SCase{0, 0}, SCase{-1, 3}})
    {
        m_pShader->m_arrRadiosityTypes.clear();
        EXPECT_TRUE(m_Mesh.RenderRadiosityPass(bCMatrix(), Case.iPass, 0, 0));
        EXPECT_EQ(std::vector<TSI32>{Case.iType}, m_pShader->m_arrRadiosityTypes) << Case.iPass;
    }
    // A positive pass needs a lightmap name.
    EXPECT_FALSE(m_Mesh.RenderRadiosityPass(bCMatrix(), 3, 0, 0));
}

// --- drawing with the shader-material admin running --------------------------------------------

// Fills a mesh's lightmap slots directly, as the lookup by name would.
class eCMeshResource2TestAccess
{
public:
    static void SetLightmap(eCMeshResource2 & a_Mesh, TSI32 a_iSlot, eCImageResource2 * a_pImage)
    {
        a_Mesh.m_arrLightmaps[a_iSlot] = a_pImage;
    }
};

class MeshAdminRenderTest : public MeshRenderTest
{
protected:
    // The application runs and the admin is registered before the mesh loads.
    void SetUp() override
    {
        // The admin must exist before the base SetUp loads the mesh, because loading an instanced
        // mesh takes its stream 3 from the admin.
        m_pApplication = std::make_unique<eCTestApplication>();
        eCTestApplication::SetInitialised(TSTrue);
        m_pAdmin = new eCShaderMaterialAdmin;
        MeshRenderTest::SetUp();
        // Constructing the admin is what registers it, so GetInstance must return this very object
        // before Create is called on it.
        ASSERT_EQ(m_pAdmin, eCShaderMaterialAdmin::GetInstance());
        ASSERT_EQ(bEResult_Ok, m_pAdmin->Create());
    }
    void TearDown() override
    {
        // The mesh's lightmap images and visual go before the admin and the device.
        eCMeshResource2TestAccess::SetLightmap(m_Mesh, 0, nullptr);
        eCMeshResource2TestAccess::SetLightmap(m_Mesh, 1, nullptr);
        m_Mesh.OnUnloadData();
        // The images are members and are destroyed after TearDown. Their textures have to be
        // released here, or they would outlive the device.
        for (eCImageResource2 & Image : m_aImages)
            Image.SetImageData(nullptr);
        // Taken down in reverse order of SetUp: the admin, the application, then the base fixture.
        // The base unloads the mesh a second time, which finds no visual any more.
        delete m_pAdmin;
        m_pAdmin = nullptr;
        m_pApplication.reset();
        MeshRenderTest::TearDown();
    }

    // Lightmap image a_iIndex with a 4x4 texture; the Direct3D texture it binds.
    TSU64 MakeLightmap(TSI32 a_iIndex)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width         = 4;
        Desc.m_u32Height        = 4;
        Desc.m_u32MipLevels     = 1;
        Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
        Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
        eCGfxImageData * pImage = new eCGfxImageData;
        // EXPECT is used because ASSERT needs a function that returns nothing. If the creation
        // fails, the return value 0 is caught by the callers' own checks.
        EXPECT_EQ(bEResult_Ok, pImage->Create(Desc));
        m_aImages[a_iIndex].SetImageData(pImage);
        // The image resource holds the data from here on, so pImage can still be used below after
        // the creation reference has been given up.
        pImage->ReleaseReference();
        eCResource2TestAccess::SetState(m_aImages[a_iIndex], eEResourceState_Loaded);
        // Bound once on a unit of its own to learn its texture.
        d3d9::ClearCalls();
        // Unit 7 is apart from the lightmap units 4 and 5, so this trial binding does not disturb
        // the state the tests look at.
        pImage->SetUnitNumber(7);
        pImage->Execute();
        // The last SetTexture on the unit names the texture. If nothing was bound the result is 0,
        // and the log is cleared so that the caller does not find these calls in it.
        TSU64 const u64Texture = Textures(7).empty() ? 0 : Textures(7).back();
        d3d9::ClearCalls();
        return u64Texture;
    }

    // Units 4 and 5 emptied, so that a lightmap bound again is set again.
    void ClearLightmapUnits()
    {
        for (TSU32 u32Unit : {4u, 5u})
            m_pDevice->SetTextureNULL(u32Unit);
        // Emptying the units covers the device's side. The image data is marked as changed as
        // well, so that it does not rely on an earlier binding and the next one reaches the log.
        for (eCImageResource2 & Image : m_aImages)
            if (Image.GetImageData())
                Image.GetImageData()->SetChanged();
    }

    // The textures set on a sampler unit, in order.
    static std::vector<TSU64> Textures(TSU32 a_u32Unit)
    {
        // Keeps repeated bindings, so a comparison with a one-element list also proves that a
        // texture was set exactly once.
        std::vector<TSU64> arrTextures;
        for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::SetTexture &&
                d3d9::GetCallLogEntry(i).m_arrArgs[0] == a_u32Unit)
                arrTextures.push_back(static_cast<TSU64>(d3d9::GetCallLogEntry(i).m_arrArgs[1]));
        return arrTextures;
    }

    std::unique_ptr<eCTestApplication> m_pApplication;
    eCShaderMaterialAdmin *            m_pAdmin = nullptr;
    eCImageResource2                   m_aImages[2];
};

TEST_F(MeshAdminRenderTest, AnInstancedMeshFeedsStream3FromTheAdminsInstanceNumbers)
{
    eCGfxVertexData * pInstances = m_pAdmin->GetHardwareInstancingVertexData();
    ASSERT_NE(nullptr, pInstances);
    SMeshBlock WithElement = Quad();
    // Turns the quad into one that counts as instanced in version 1, where no flag exists. The
    // second case is a quad with neither the element nor the flag.
    WithElement.arrElements.push_back({3, 0, 0, 0, 5, 4}); // stream 3, FLOAT1, TEXCOORD 4
    struct SCase
    {
        char const * pcWhat;
        std::string  strBlock;
        TSU32        u32Revision;
        bool         bInstanced;
    };
    SCase const aCases[] = {
        {"version 1 with the instancing element", WithElement.Version1(), V1(), true},
        {"version 2 without the flag", Quad().Version2(), V2(), false},
    };
    for (SCase const & Case : aCases)
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(Load(Mesh, Case.strBlock, Case.u32Revision)) << Case.pcWhat;
        eCGfxVertexData * pStream3 = nullptr;
        Mesh.GetVisual()->GetAttachedVertexData(3, pStream3);
        EXPECT_EQ(Case.bInstanced ? pInstances : nullptr, pStream3) << Case.pcWhat;
        // Without instancing stream 3 keeps the frequency 1, the Direct3D setting for a stream
        // that is not instanced.
        EXPECT_EQ(Case.bInstanced ? eCMeshResource2::ms_u32InstanceStreamFrequency : 1u,
                  Mesh.GetVisual()->GetStreamSourceFrequency(3))
            << Case.pcWhat;
        // A visual handed over later is fed the same way.
        eCMeshResource2 Other;
        // Both meshes now share one visual. The second was not loaded from a block, so whether it
        // is instanced has to come from the visual it was given.
        Other.SetVisual(Mesh.GetVisual());
        EXPECT_EQ(Case.bInstanced, Other.IsInstancingEnabled()) << Case.pcWhat;
        // Detaches stream 3 from the shared visual and hands that visual over again. An instanced
        // one must be fed anew although it is the visual the mesh already holds; the other must
        // stay without the stream.
        Mesh.GetVisual()->AttachVertexData(3, nullptr);
        Other.SetVisual(Mesh.GetVisual());
        Mesh.GetVisual()->GetAttachedVertexData(3, pStream3);
        EXPECT_EQ(Case.bInstanced ? pInstances : nullptr, pStream3) << Case.pcWhat;
        Other.SetVisual(nullptr);
    }

    // The fixture's mesh carries the flag: its batched draw binds stream 3
    // with the one-float instance numbers, one per instance.
    AddSubMeshes(1);
    eSShaderMaterialIllumination Record;
    for (TSI32 i = 0; i < 3; ++i)
        m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
    d3d9::ClearCalls();
    m_Mesh.ExecuteRenderInstances(0);
    EXPECT_EQ((std::vector<TSI32>{3}), m_pShader->m_arrDraws);
    ASSERT_EQ(1u, Calls(d3d9::ECall::DrawIndexedPrimitive));
    bool  bStream3 = false, bFrequency3 = false;
    // 0 stands for no draw seen yet, so the conditions below consider just the calls before the
    // first draw. If stream 3 is set several times, the last setting before the draw is the one
    // that counts.
    TSU32 u32Draw = 0;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
    {
        d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
        if (Record.m_enuCall == d3d9::ECall::DrawIndexedPrimitive)
            u32Draw = i;
        // The buffer must not be null and the stride must be that of one float, since each
        // instance reads a single number from this stream.
        if (u32Draw == 0 && Record.m_enuCall == d3d9::ECall::SetStreamSource && Record.m_arrArgs[0] == 3)
            bStream3 = Record.m_arrArgs[1] != 0 && Record.m_arrArgs[3] == sizeof(TSF32);
        // 0x80000000 marks per-instance data in Direct3D, and the 1 advances the stream by one
        // element for each instance.
        if (u32Draw == 0 && Record.m_enuCall == d3d9::ECall::SetStreamSourceFreq && Record.m_arrArgs[0] == 3)
            bFrequency3 = Record.m_arrArgs[1] == 0x80000001u;
    }
    EXPECT_TRUE(bStream3) << "stream 3 bound to a buffer of floats before the draw";
    EXPECT_TRUE(bFrequency3) << "stream 3 steps once per instance";
}

TEST_F(MeshAdminRenderTest, BoundLightmapsAreSetOnTheLightmapSamplersOfTheMaterial)
{
    AddSubMeshes(1);
    TSU64 const au64Textures[2] = {MakeLightmap(0), MakeLightmap(1)};
    ASSERT_NE(0u, au64Textures[0]);
    ASSERT_NE(0u, au64Textures[1]);
    // Failed and Empty are two ways for a slot to be filled without a usable texture. One has the
    // state Failed, the other is still Unloaded.
    eCImageResource2 Failed;
    eCResource2TestAccess::SetState(Failed, eEResourceState_Failed);
    eCImageResource2 Empty; // registered but its data is not there (yet)
    eCResource2TestAccess::SetState(Empty, eEResourceState_Unloaded);
    struct SCase
    {
        char const *       pcWhat;
        eCImageResource2 * apSlots[2];
        TSI32              iCombination;
        TSU64              au64Units[2]; // what units 4 and 5 receive, 0: nothing
    };
    // The first slot decides. With its data present the lightmap passes are used even if the
    // second slot failed, and just unit 4 receives a texture. When the first has no data, nothing
    // is bound, although the second slot would be ready.
    SCase const aCases[] = {
        {"both slots", {&m_aImages[0], &m_aImages[1]}, 1, {au64Textures[0], au64Textures[1]}},
        {"second slot Failed", {&m_aImages[0], &Failed}, 1, {au64Textures[0], 0}},
        {"first slot without data", {&Empty, &m_aImages[1]}, 0, {0, 0}},
        {"no lightmaps", {nullptr, nullptr}, 0, {0, 0}},
    };
    eSShaderMaterialIllumination Record;
    for (SCase const & Case : aCases)
    {
        // Each case starts from empty lightmap samplers and units inside the material bracket.
        m_pAdmin->SetLightmap(nullptr, 0);
        m_pAdmin->SetLightmap(nullptr, 1);
        ASSERT_TRUE(m_pAdmin->BeginMaterial()) << Case.pcWhat;
        ClearLightmapUnits();
        eCMeshResource2TestAccess::SetLightmap(m_Mesh, 0, Case.apSlots[0]);
        eCMeshResource2TestAccess::SetLightmap(m_Mesh, 1, Case.apSlots[1]);
        m_pShader->m_arrCombinations.clear();
        m_pShader->m_arrDraws.clear();
        m_Mesh.ClearRenderInstances();
        // Two equal instances are needed to tell the paths apart: without lightmaps they form one
        // batch of 2, with lightmaps they become two plain draws, recorded as -1 each.
        m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
        m_Mesh.AddRenderInstance(bCMatrix(), 0, &Record, 0);
        d3d9::ClearCalls();
        m_Mesh.ExecuteRenderInstances(0);
        for (TSU32 u32Slot = 0; u32Slot < 2; ++u32Slot)
        {
            // Slot 0 belongs to unit 4 and slot 1 to unit 5. The expected list is either exactly
            // one binding or none, so a superfluous SetTexture would fail the case too.
            std::vector<TSU64> const arrExpected =
                Case.au64Units[u32Slot] ? std::vector<TSU64>{Case.au64Units[u32Slot]} : std::vector<TSU64>{};
            EXPECT_EQ(arrExpected, Textures(4 + u32Slot)) << Case.pcWhat << ", lightmap " << u32Slot;
        }
        // The material is asked for its lightmap passes exactly when they are bound;
        // lightmapped copies are drawn one by one.
        EXPECT_EQ((Case.iCombination ? std::vector<TSI32>{1, 1} : std::vector<TSI32>{0}), m_pShader->m_arrCombinations)
            << Case.pcWhat;
        EXPECT_EQ((Case.iCombination ? std::vector<TSI32>{-1, -1} : std::vector<TSI32>{2}), m_pShader->m_arrDraws)
            << Case.pcWhat;
        ASSERT_TRUE(m_pAdmin->EndMaterial()) << Case.pcWhat;
    }

    // The radiosity pass of the mesh's own lightmaps binds them too (type 4 for pass -1).
    m_pAdmin->SetLightmap(nullptr, 0);
    m_pAdmin->SetLightmap(nullptr, 1);
    eCMeshResource2TestAccess::SetLightmap(m_Mesh, 0, &m_aImages[0]);
    eCMeshResource2TestAccess::SetLightmap(m_Mesh, 1, &m_aImages[1]);
    ASSERT_TRUE(m_pAdmin->BeginMaterial());
    ClearLightmapUnits();
    d3d9::ClearCalls();
    // The list still holds nothing from this pass type, but it is emptied so that the comparison
    // with a single 4 covers this call alone.
    m_pShader->m_arrRadiosityTypes.clear();
    EXPECT_TRUE(m_Mesh.RenderRadiosityPass(bCMatrix(), -1, 0, 0));
    EXPECT_EQ(std::vector<TSI32>{4}, m_pShader->m_arrRadiosityTypes);
    EXPECT_EQ(std::vector<TSU64>{au64Textures[0]}, Textures(4));
    EXPECT_EQ(std::vector<TSU64>{au64Textures[1]}, Textures(5));
    ASSERT_TRUE(m_pAdmin->EndMaterial());
    // The admin is left without the fixture's images, which are released in TearDown before the
    // admin is deleted.
    m_pAdmin->SetLightmap(nullptr, 0);
    m_pAdmin->SetLightmap(nullptr, 1);
}

// --- surface tools ---------------------------------------------------------------------------

TEST(MeshWeldBucket, EveryPositionHasABucketInRange)
{
    TSF32 const fNaN = std::numeric_limits<TSF32>::quiet_NaN();
    TSF32 const fInf = std::numeric_limits<TSF32>::infinity();
    struct SCase
    {
        bCVector vecPosition;
        TSU32    u32Bucket;
    };
    // The bucket comes from x + 10y + 100z, cut to a whole number and reduced modulo the bucket
    // count: (1, 2, 3) gives 321, and 321 mod 43 is 20. Cutting goes towards zero, so -1.5 becomes
    // -1. For z the factor is applied first: -1.5 gives -150, not -100. Values that are not finite
    // or do not fit into 64 bits go to bucket 0, as converting them would be undefined.
    SCase const aCases[] = {
        {bCVector(1.0f, 2.0f, 3.0f), 321u % 43u},         // 300 + 1 + 20
        {bCVector(-1.5f, 0.0f, 0.0f), 4294967295u % 43u}, // -1: its low 32 bits, unsigned
        {bCVector(0.0f, 0.0f, -1.5f), (4294967296u - 150u) % 43u},
        {bCVector(fNaN, 0.0f, 0.0f), 0u},
        {bCVector(0.0f, fInf, 0.0f), 0u},
        {bCVector(0.0f, 0.0f, -fInf), 0u},
        {bCVector(0.0f, 0.0f, 3.0e38f), 0u}, // z·100 overflows to infinity
        {bCVector(0.0f, 0.0f, 1.0e17f), 0u}, // past the 64-bit range
    };
    for (SCase const & Case : aCases)
        EXPECT_EQ(Case.u32Bucket, eCMeshResource2::GetWeldBucket(Case.vecPosition, 43))
            << Case.vecPosition[0] << " " << Case.vecPosition[1] << " " << Case.vecPosition[2];
    // With no buckets the result is 0, where a plain modulo would divide by zero.
    EXPECT_EQ(0u, eCMeshResource2::GetWeldBucket(bCVector(1.0f, 2.0f, 3.0f), 0));
}

TEST_F(MeshResource2Test, TrianglesSharingAWeldedVertexFormOneGroupAndASeamSplitsThem)
{
    // Two triangles over the unit square sharing the edge 1-2 in position.
    std::vector<TSF32> const arrPositions = {0, 0, 0, 1, 0, 0, 0, 1, 0, /**/ 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // Vertices 3 and 4 lie at the positions of 1 and 2 but are separate entries. The triangles are
    // therefore joined by welding and not by common indices.
    struct SCase
    {
        char const *       pcWhat;
        std::vector<TSF32> arrUVs;
        TSI32              iGroups;
    };
    // In the first case the copies also agree in their UVs, so both triangles end up in one group.
    // In the second they lie elsewhere in UV space, the vertices are kept apart and there are two
    // groups.
    SCase const aCases[] = {
        {"equal UVs", {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1}, 1},
        {"a seam", {0, 0, 1, 0, 0, 1, 2, 0, 3, 1, 4, 1}, 2},
    };
    for (SCase const & Case : aCases)
    {
        eCMeshResource2 Mesh;
        ASSERT_TRUE(
            Load(Mesh, SMeshBlock::Triangles(arrPositions, Case.arrUVs, {0, 1, 2, 3, 4, 5}, 6).Version2(), V2()));
        bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
        // The 6 is the texture coordinate channel and matches the one the block was built with.
        Mesh.BuildUVGroups(arrGroups, 6, false);
        ASSERT_EQ(Case.iGroups, arrGroups.GetCount()) << Case.pcWhat;
        // Two triangles divided by the number of groups: 2 in the single group, 1 in each of the
        // two.
        EXPECT_EQ(2 / Case.iGroups, arrGroups[0].m_arrTriangles.GetCount()) << Case.pcWhat;
        EXPECT_EQ(0.0f, arrGroups[0].m_vecUVMin[0]) << Case.pcWhat;
        // Equal world and UV lengths: scale 1.
        EXPECT_NEAR(1.0f, arrGroups[0].m_fScale, 1e-5f) << Case.pcWhat;
    }
}

TEST_F(MeshResource2Test, AGroupWithoutUVExtentKeepsScaleOneAndAMissingChannelGivesNoGroups)
{
    std::vector<TSF32> const arrPositions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    eCMeshResource2          Mesh;
    // All three UVs are the same point. The ratio of world length to UV length would have zero as
    // its divisor, so the scale has to keep its value of 1.
    ASSERT_TRUE(Load(Mesh,
                     SMeshBlock::Triangles(arrPositions, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, {0, 1, 2}, 6).Version2(),
                     V2()));
    bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
    Mesh.BuildUVGroups(arrGroups, 6, false);
    ASSERT_EQ(1, arrGroups.GetCount());
    EXPECT_EQ(1.0f, arrGroups[0].m_fScale);
    bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrNone;
    // The mesh has UVs on channel 6 but none on channel 5. That is answered with an empty list.
    Mesh.BuildUVGroups(arrNone, 5, false);
    EXPECT_EQ(0, arrNone.GetCount());
}

TEST_F(MeshResource2Test, ARotatedRectangularChartComesBackAxisAlignedAndWiderThanTall)
{
    // A 2-by-1 rectangle in UV space turned by 30 degrees.
    TSF32 const        c = std::cos(0.5235988f), s = std::sin(0.5235988f);
    std::vector<TSF32> arrUVs;
    for (auto const & Corner : {std::pair{0.0f, 0.0f}, {2.0f, 0.0f}, {0.0f, 1.0f}, {2.0f, 1.0f}})
    {
        // The usual rotation by an angle: the corner (2, 0) moves to about (1.73, 1). Left as it
        // is, the chart would need a box of about 2.23 by 1.87 instead of 2 by 1.
        arrUVs.push_back(Corner.first * c - Corner.second * s);
        arrUVs.push_back(Corner.first * s + Corner.second * c);
    }
    std::vector<TSF32> const arrPositions = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    eCMeshResource2          Mesh;
    ASSERT_TRUE(Load(Mesh, SMeshBlock::Triangles(arrPositions, arrUVs, {0, 1, 2, 2, 1, 3}, 6).Version2(), V2()));
    bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
    Mesh.BuildUVGroups(arrGroups, 6, false);
    ASSERT_EQ(1, arrGroups.GetCount());
    bTValArray<bCVector2> arrRotated;
    // Gives one rotated UV pair per vertex and also updates the bounds stored in the groups, which
    // is why width and height are read after this call.
    Mesh.RotateUVGroups(arrRotated, arrGroups, 1.0f, 6);
    ASSERT_EQ(4, arrRotated.GetCount());
    TSF32 const fWidth  = arrGroups[0].m_vecUVMax[0] - arrGroups[0].m_vecUVMin[0];
    TSF32 const fHeight = arrGroups[0].m_vecUVMax[1] - arrGroups[0].m_vecUVMin[1];
    // The longer side must end up along u. The tolerance of 0.05 leaves room for an angle that is
    // not hit exactly.
    EXPECT_NEAR(2.0f, fWidth, 0.05f);
    EXPECT_NEAR(1.0f, fHeight, 0.05f);
    EXPECT_EQ(1.0f, arrGroups[0].m_fScale);
}

TEST_F(MeshResource2Test, RandomPointsLieOnTheTrianglesAndFollowTheDirection)
{
    // Triangle 0 faces +z, triangle 1 faces +x.
    std::vector<TSF32> const arrPositions = {0, 0, 0, 1, 0, 0, 0, 1, 0, /**/ 5, 0, 0, 5, 1, 0, 5, 0, 1};
    eCMeshResource2          Mesh;
    // All six vertices are loaded but just the first triangle is indexed, so a point at x = 5
    // would mean that unused vertices had been sampled.
    ASSERT_TRUE(
        Load(Mesh, SMeshBlock::Triangles(arrPositions, std::vector<TSF32>(12, 0.0f), {0, 1, 2}, 0).Version2(), V2()));
    bCVector aPoints[10];
    // Without a direction no triangle is ruled out, and all ten points are delivered.
    ASSERT_EQ(10, Mesh.GetRandomPointsOnMesh(aPoints, 10, nullptr, 0.0f));
    for (bCVector const & vecPoint : aPoints)
    {
        EXPECT_EQ(0.0f, vecPoint[2]);
        EXPECT_GE(vecPoint[0], 0.0f);
        EXPECT_GE(vecPoint[1], 0.0f);
        // Inside the triangle x + y is at most 1. The small surplus allows for rounding.
        EXPECT_LE(vecPoint[0] + vecPoint[1], 1.0001f);
    }

    eCMeshResource2 Two;
    ASSERT_TRUE(
        Load(Two, SMeshBlock::Triangles(arrPositions, std::vector<TSF32>(12, 0.0f), {0, 1, 2, 3, 4, 5}, 0).Version2(),
             V2()));
    bCVector vecUp(0.0f, 0.0f, 1.0f);
    // A value of 1 narrows the permitted angle to 0, and not even triangle 0, which faces exactly
    // along +z, is accepted.
    EXPECT_EQ(0, Two.GetRandomPointsOnMesh(aPoints, 10, &vecUp, 1.0f)); // limit 0
    // Within 60 degrees of +z: only triangle 0, one point at most.
    EXPECT_EQ(1, Two.GetRandomPointsOnMesh(aPoints, 10, &vecUp, 0.5f));
    EXPECT_EQ(0.0f, aPoints[0][2]);
    eCMeshResource2 Unloaded;
    EXPECT_EQ(0, Unloaded.GetRandomPointsOnMesh(aPoints, 10, nullptr, 0.0f));
}

TEST(MeshResource2Header, SubMeshesLightmapNameAndBoundaryTravelInTheHeader)
{
    eCMeshResource2 Mesh;
    for (TSU32 i = 0; i < 2; ++i)
    {
        eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
        SubMesh.SetMaterialName(bCString(i ? "bark" : "leaves"));
        // The two sub-meshes get different values, so a reader that mixed up entries or fields
        // would be noticed. The second starts at index 3 and vertex 1, and its box reaches x = 2.
        SubMesh.SetFirstIndex(3 * i);
        SubMesh.SetIndexCount(3);
        SubMesh.SetFirstVertex(i);
        SubMesh.SetVertexCount(3);
        SubMesh.SetExtends(bCBox(bCVector(0.0f), bCVector(1.0f + i, 2.0f, 3.0f)));
    }
    // The boundary as the importer stores it: the union of the boxes.
    Mesh.AccessBoundary()     = bCBox(bCVector(0.0f), bCVector(2.0f, 2.0f, 3.0f));
    Mesh.AccessLightmapName() = "Hero";
    bCMemoryStream Stream;
    bCPropertyObjectTypeBase::WriteObject(Stream, &Mesh);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    // ReadObject creates the object from the class named in the stream, and the caller owns it.
    // The type is checked before the cast below relies on it.
    std::unique_ptr<bCObjectBase> pRead(bCPropertyObjectTypeBase::ReadObject(Stream));
    ASSERT_NE(nullptr, pRead);
    ASSERT_TRUE(pRead->IsKindOf(&eCMeshResource2::GetThisType()));
    eCMeshResource2 const & Read = static_cast<eCMeshResource2 const &>(*pRead);
    ASSERT_EQ(2, Read.GetSubMeshes().GetCount());
    EXPECT_EQ(bCString("bark"), Read.GetSubMeshes()[1].GetMaterialName());
    EXPECT_EQ(3u, Read.GetSubMeshes()[1].GetFirstIndex());
    EXPECT_EQ(1u, Read.GetSubMeshes()[1].GetFirstVertex());
    EXPECT_EQ(2.0f, Read.GetSubMeshes()[1].GetExtends().GetMax()[0]);
    EXPECT_EQ(bCString("Hero"), Read.GetLightmapName());
    EXPECT_EQ(2.0f, Read.GetBoundary().GetMax()[0]);
    EXPECT_EQ(3.0f, Read.GetBoundary().GetMax()[2]);

    // A new mesh made by its class starts without a boundary.
    std::unique_ptr<bCObjectBase> pNew(bCPropertyObjectTypeBase::QueryNewObject("eCMeshResource2"));
    ASSERT_NE(nullptr, pNew);
    // A default box of zero size would count as a valid boundary at the origin. The invalid state
    // lets a mesh without one be recognised.
    EXPECT_FALSE(static_cast<eCMeshResource2 &>(*pNew).GetBoundary().IsValid());

    // The text form of a sub-mesh.
    bCString strText;
    bTPropertyTypeConverter<eCSubMesh>::ValueToText(Read.GetSubMeshes()[1], strText);
    // The order is first index, index count, first vertex, vertex count and material name. The box
    // is not part of the text.
    EXPECT_EQ(bCString("3; 3; 1; 3; bark"), strText);
    eCSubMesh Parsed;
    ASSERT_TRUE(bTPropertyTypeConverter<eCSubMesh>::TextToValue(strText, Parsed));
    EXPECT_EQ(bCString("bark"), Parsed.GetMaterialName());
    EXPECT_EQ(1u, Parsed.GetFirstVertex());
    // An empty text, too few fields, a field that is no number, and a count above 4294967295, the
    // largest 32-bit value. Each has to be refused and not read in part or wrapped around.
    for (char const * pcBad : {"", "3; 3; 1", "x; 3; 1; 3; bark", "3; 3; 1; 99999999999; bark"})
        EXPECT_FALSE(bTPropertyTypeConverter<eCSubMesh>::TextToValue(bCString(pcBad), Parsed)) << pcBad;
}

TEST_F(MeshResource2Test, WithMatchNormalsAHardEdgeSeparatesTheGroups)
{
    // Position, normal and lightmap UV (TEXCOORD 6) in one 32-byte vertex.
    SMeshBlock Block;
    // Three elements fill the stride of 32: the position takes 12 bytes, the normal 12 and the UV
    // pair 8. The usage 3 is the normal in Direct3D.
    Block.arrElements    = {{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {0, 24, 1, 0, 5, 6}};
    Block.au32Strides[0] = 32;
    struct SVertex
    {
        TSF32 afPosition[3];
        TSF32 afNormal[3];
        TSF32 afUV[2];
    };
    // Two triangles sharing the edge 1-2 in position and UV; the second's
    // copies of that edge carry another normal.
    SVertex const aVertices[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 0}}, {{1, 0, 0}, {0, 0, 1}, {1, 0}}, {{0, 1, 0}, {0, 0, 1}, {0, 1}},
        {{1, 0, 0}, {1, 0, 0}, {1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 1}}, {{1, 1, 1}, {1, 0, 0}, {1, 1}},
    };
    // Written in the order of the elements, as the stream has to match the declaration byte for
    // byte.
    for (SVertex const & Vertex : aVertices)
        for (TSF32 fValue : {Vertex.afPosition[0], Vertex.afPosition[1], Vertex.afPosition[2], Vertex.afNormal[0],
                             Vertex.afNormal[1], Vertex.afNormal[2], Vertex.afUV[0], Vertex.afUV[1]})
            SMeshBlock::PutF32(Block.astrStreams[0], fValue);
    for (TSU16 u16Index : {0, 1, 2, 3, 4, 5})
        SMeshBlock::PutU16(Block.strIndices, u16Index);
    eCMeshResource2 Mesh;
    ASSERT_TRUE(Load(Mesh, Block.Version2(), V2()));
    for (bool bMatchNormals : {false, true})
    {
        bTObjArray<eCMeshResource2::eSLightmapUVGroup> arrGroups;
        Mesh.BuildUVGroups(arrGroups, 6, bMatchNormals);
        // Without normals the copies of the shared edge are welded and there is one group. With
        // normals they differ, +z against +x, so they stay apart and the group falls in two.
        EXPECT_EQ(bMatchNormals ? 2 : 1, arrGroups.GetCount()) << bMatchNormals;
    }
}

// A room's hull read from a mesh: its corners and triangles as the mesh
// holds them, its sub-meshes and boundary, and a hull built of them that
// holds the room's inside and nothing beyond its walls. A mesh without
// data gives nothing.
TEST_F(MeshResource2Test, APortalHullReadFromAMeshIsTheMeshsCornersAndTriangles)
{
    // A cube two units wide, its faces wound as the hull wants them (their
    // normals out of the cube by the right hand), two triangles a face.
    std::vector<TSF32> arrPositions;
    // Bit k of the corner number chooses the side on axis k. Corner 5, binary 101, is therefore at
    // (1, -1, 1).
    for (TSU32 c = 0; c < 8; ++c)
        for (TSU32 k = 0; k < 3; ++k)
            arrPositions.push_back((c >> k) & 1 ? 1.0f : -1.0f);
    // Each row is one side of the cube. The first, 1 3 7 5, holds the corners with bit 0 set,
    // which is the side x = 1; going round in this order gives a normal along +x.
    std::vector<TSU32> const arrFaces[] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                                           {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
    std::vector<TSU32>       arrIndices;
    for (std::vector<TSU32> const & arrFace : arrFaces)
        for (TSU32 u : {0u, 1u, 2u, 0u, 2u, 3u})
            arrIndices.push_back(arrFace[u]);
    eCMeshResource2 Mesh;
    // The boundary is set by hand, because it belongs to the header and the data block does not
    // bring it along.
    Mesh.AccessBoundary() = bCBox(bCVector(-1.0f), bCVector(1.0f));
    ASSERT_TRUE(
        Load(Mesh, SMeshBlock::Triangles(arrPositions, std::vector<TSF32>(16, 0.0f), arrIndices, 0).Version2(), V2()));
    eCSubMesh & SubMesh = Mesh.AccessSubMeshes().AddNew();
    SubMesh.SetFirstIndex(0);
    SubMesh.SetIndexCount(static_cast<TSU32>(arrIndices.size()));

    eSPortalMeshData Data;
    ASSERT_TRUE(g_ReadPortalMesh(Mesh, Data));
    ASSERT_EQ(8, Data.m_arrPositions.GetCount());
    // Corners are compared one by one in their original order. The indices refer to that order, so
    // a reader that merged or sorted vertices would break them.
    for (TSI32 c = 0; c < 8; ++c)
        for (TSI32 k = 0; k < 3; ++k)
            EXPECT_EQ(arrPositions[3 * c + k], Data.m_arrPositions[c][k]) << c << " " << k;
    ASSERT_EQ(36, Data.m_arrIndices.GetCount());
    for (TSI32 i = 0; i < 36; ++i)
        EXPECT_EQ(arrIndices[i], Data.m_arrIndices[i]) << i;
    ASSERT_EQ(1, Data.m_arrSubMeshes.GetCount());
    EXPECT_EQ(36u, Data.m_arrSubMeshes[0].m_u32IndexCount);
    EXPECT_EQ(bCVector(-1.0f), Data.m_Box.GetMin());
    EXPECT_EQ(bCVector(1.0f), Data.m_Box.GetMax());

    eCPortalBSP Hull;
    ASSERT_TRUE(Hull.Build(&Data.m_arrPositions[0], Data.m_arrPositions.GetCount(), Data.m_arrIndices));
    struct SCase
    {
        bCVector m_vecPoint;
        TSBool   m_bInside;
    };
    // One point in the middle and one close to an edge but within 1 on each axis are inside. The
    // other two are past a wall on a single axis, so one missing or reversed wall would be enough
    // to change an answer.
    SCase const arrCases[] = {{bCVector(0.0f), TSTrue},
                              {bCVector(0.9f, -0.9f, 0.5f), TSTrue},
                              {bCVector(1.5f, 0.0f, 0.0f), TSFalse},
                              {bCVector(0.0f, -1.5f, 0.0f), TSFalse}};
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Case.m_bInside, Hull.Contains(Case.m_vecPoint))
            << Case.m_vecPoint.GetX() << " " << Case.m_vecPoint.GetY() << " " << Case.m_vecPoint.GetZ();

    // A mesh that holds no data yet gives nothing, and leaves no data of an
    // earlier read behind.
    eCMeshResource2 Empty;
    // Data still holds the cube from the first read. Reusing it shows that a failed read empties
    // it and does not leave the old corners to be taken for the new mesh.
    EXPECT_FALSE(g_ReadPortalMesh(Empty, Data));
    EXPECT_EQ(0, Data.m_arrPositions.GetCount());
    EXPECT_EQ(0, Data.m_arrIndices.GetCount());
}

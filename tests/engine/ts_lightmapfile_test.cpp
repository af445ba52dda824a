/*
 * Exercises the lightmap preprocessor from a page's rasterised geometry, through the incremental
 * file, to finished page images and radiosity images. The fixture builds small meshes in memory.
 * Tests then either fill page and mesh records by hand, for the geometry buffer, or register
 * meshes through AddLightmap and AddMesh, for files and rendering. Callbacks and hooks are plain
 * function pointers without a context argument, so what they need or record sits in globals that
 * the tests set or reset first. The folder source, the hooks, the row-visit switch and the
 * rasterising switch outlive a single preprocessor, so the code that changes them also puts them
 * back.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../bedrock/ts_faultcapture.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/imagefilter/ts_imagefiltereffect.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "platform/d3d9/ts_d3d9control.h"
#include "tests/engine/ts_meshtesting.h"
#include "ts_filesandbox.h"
#include "ts_gfxadmintesting.h"
#include "ts_resourcetesting.h"
#include "winframe/ts_memorystream.h"

namespace
{
    typedef eCGfxShared G;
    using Bytes = std::vector<TSU8>;

    // Holds the folder that LightmapTestFolder hands out. It is read when the callback runs, not
    // when the callback is installed, so a test may set it before or after installing.
    std::string g_strLightmapTestFolder;
    // Matches the preprocessor's folder source, a bare function pointer. It can carry no state of
    // its own and takes the path from the global above.
    bCString    LightmapTestFolder()
    {
        return bCString(g_strLightmapTestFolder.c_str());
    }

    // Three parallel arrays: element i of each belongs to the i-th progress report. They must grow
    // together, so RecordFileProgress is the one place that appends.
    struct SFileProgress
    {
        std::vector<std::string> m_arrTexts;
        std::vector<TSI32>       m_arrIndices;
        std::vector<TSI32>       m_arrTotals;
    };
    // SetUp empties this for each test. A test that checks several runs has to empty it again
    // between them, as the read-back cases do, or the reports of both runs add up.
    SFileProgress g_FileProgress;

    // Records the report and answers TSTrue, which lets the run go on. CancelFrom further down is
    // the counterpart that answers false to stop one.
    TSBool RecordFileProgress(TSI32 a_iIndex, TSI32 a_iTotal, bCString const & a_strText)
    {
        g_FileProgress.m_arrTexts.push_back(a_strText.GetText());
        g_FileProgress.m_arrIndices.push_back(a_iIndex);
        g_FileProgress.m_arrTotals.push_back(a_iTotal);
        return TSTrue;
    }

    // Opens the protected steps.
    class eCFileTestPreprocessor : public eCLightmapPreprocessor
    {
    public:
        using eCLightmapPreprocessor::AllowWideRowVisits;
        using eCLightmapPreprocessor::CreateGBuffer;
        using eCLightmapPreprocessor::FillGBuffer;
        using eCLightmapPreprocessor::GetLayerTarget;
        using eCLightmapPreprocessor::GetMeshIDRamp;
        using eCLightmapPreprocessor::GetMeshIDTexture;
        using eCLightmapPreprocessor::GetNormalTexture;
        using eCLightmapPreprocessor::GetPositionTexture;
        using eCLightmapPreprocessor::GetTangentTexture;
        using eCLightmapPreprocessor::PackLightmap;
        using eCLightmapPreprocessor::PrepareLightMap;
        using eCLightmapPreprocessor::ReadGBuffer;
        using eCLightmapPreprocessor::ReadLightMap;
        using eCLightmapPreprocessor::RenderLightMap;
        using eCLightmapPreprocessor::WriteLightMap;
        // Casts away the const of the list GetLightmaps() gives, so that tests can hand the
        // lightmap to single steps and change its pages between them, for example to add a light
        // or set the radiosity flag.
        eSLightmap & AccessLightmap(TSI32 a_iIndex) { return const_cast<eSLightmap &>(GetLightmaps()[a_iIndex]); }
    };

    // One triangle's vertices: position, normal, tangent, colour (ARGB) and
    // page coordinate in texels.
    struct SVertex
    {
        // In the geometry tests this often equals the texel coordinate, so a stored world position
        // can be checked directly against the column and row it was read from.
        TSF32 m_arrPosition[3];
        TSF32 m_arrNormal[3];
        TSF32 m_arrTangent[3];
        // The red byte of a triangle's first vertex shows up in the top two bits of the stored
        // normal: red 0 gives 3 and red 255 gives 0 in the expectations below.
        TSU32 m_u32Colour;
        // In texels of a 1024 page, not in 0 to 1. NewMesh divides by 1024 when it writes the
        // vertex, so 512 becomes 0.5.
        TSF32 m_arrTexel[2];
    };

    // Appends the float's bit pattern, lowest byte first. The copy through memcpy keeps the bits,
    // where a cast would convert the value: 1.0 is 0x3F800000 and goes out as 00 00 80 3F.
    void PutF32(Bytes & a_arrOut, TSF32 a_f)
    {
        TSU32 u32 = 0;
        std::memcpy(&u32, &a_f, 4);
        for (TSI32 i = 0; i < 4; ++i)
            a_arrOut.push_back(TSU8(u32 >> (8 * i)));
    }
    // Writes the low 16 bits, lowest byte first. Anything above them is dropped without notice, so
    // counts and string indices passed here must stay below 65536.
    void PutU16(Bytes & a_arrOut, TSU32 a_u32)
    {
        a_arrOut.push_back(TSU8(a_u32));
        a_arrOut.push_back(TSU8(a_u32 >> 8));
    }
    // Low half first, which makes the whole value little-endian: 0x12345678 goes out as 78 56 34
    // 12.
    void PutU32(Bytes & a_arrOut, TSU32 a_u32)
    {
        PutU16(a_arrOut, a_u32 & 0xFFFF);
        PutU16(a_arrOut, a_u32 >> 16);
    }

    // Builds the 32-bit texel that a stored normal or tangent is compared with: ten bits each for
    // x, y and z from the lowest bit up, and two extra bits on top. The direction (0, 0, 1) with
    // top 3 gives 511, 511, 1023 and 3, together 0xFFF7FDFF.
    TSU32 PackDirection(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ, TSU32 a_u32Top)
    {
        // Maps -1 to 0 and 1 to 1023. Zero gives 511.5, which is cut to 511, not rounded to 512.
        // The cut matters because the tests compare texels for equality.
        auto const Channel = [](TSF32 a_f) { return TSU32(TSI32((a_f + 1.0f) * 511.5f)) & 0x3FFu; };
        return Channel(a_fX) | (Channel(a_fY) << 10) | (Channel(a_fZ) << 20) | (a_u32Top << 30);
    }

    // Fixture for the tests below: it brings up a device, owns the meshes a test makes, and
    // restores the preprocessor's folder source afterwards.
    class LightmapFileTest : public GfxAdminTest
    {
    protected:
        // The base fixture comes first because CreateDevice builds on it. The folder source is
        // remembered before a test body can replace it.
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            g_FileProgress    = SFileProgress();
            m_pfnFolderBefore = eCLightmapPreprocessor::GetLightmapFolderSource();
        }
        // Undoes the set-up from the inside out: the meshes go while the base fixture is still
        // standing, and the base is taken down last. The folder source is static, so leaving ours
        // in place would reach into later tests.
        void TearDown() override
        {
            m_arrMeshes.clear();
            eCLightmapPreprocessor::SetLightmapFolderSource(m_pfnFolderBefore);
            GfxAdminTest::TearDown();
        }

        // Every triangle its own three vertices; set 6 holds the page
        // coordinates (texels / 1024).
        eCMeshResource2 & NewMesh(std::vector<SVertex> const & a_arrVertices, char const * a_pcName)
        {
            // The mesh is not assembled through setters. Its serialised block is written here and
            // then read by ReadDataBlock, so the mesh goes through the ordinary loading code.
            SMeshBlock Block;
            // The second number of each element is its byte offset, and it must follow the order
            // in which the loop writes the fields: three floats at 0, 12 and 24, the colour at 36,
            // the two page coordinates at 40. The final 6 is the coordinate set.
            Block.arrElements    = {{0, 0, 2, 0, 0, 0},
                                    {0, 12, 2, 0, 3, 0},
                                    {0, 24, 2, 0, 6, 0},
                                    {0, 36, 4, 0, 10, 0},
                                    {0, 40, 1, 0, 5, 6}};
            // Bytes per vertex: 3 * 12 for position, normal and tangent, 4 for the colour and 8
            // for the coordinates make 48. Adding a field means changing this, the offsets and the
            // loop together.
            Block.au32Strides[0] = 48;
            for (SVertex const & Vertex : a_arrVertices)
            {
                for (TSF32 f : Vertex.m_arrPosition)
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
                for (TSF32 f : Vertex.m_arrNormal)
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
                for (TSF32 f : Vertex.m_arrTangent)
                    SMeshBlock::PutF32(Block.astrStreams[0], f);
                SMeshBlock::PutU32(Block.astrStreams[0], Vertex.m_u32Colour);
                for (TSF32 f : Vertex.m_arrTexel)
                    SMeshBlock::PutF32(Block.astrStreams[0], f / 1024.0f);
            }
            Block.u32IndexFormat = 102;
            // The index list simply counts up, so triangle t uses vertices 3t, 3t + 1 and 3t + 2.
            // SetUpMeshRecord depends on this when it derives the triangle count from the vertex
            // count.
            for (TSU32 i = 0; i < a_arrVertices.size(); ++i)
                SMeshBlock::PutU32(Block.strIndices, i);
            // The vector holds pointers to the meshes, so the references handed out stay valid
            // when later calls make the vector grow. The meshes live until TearDown.
            m_arrMeshes.push_back(std::make_unique<eCMeshResource2>());
            eCMeshResource2 & Mesh     = *m_arrMeshes.back();
            std::string const strBlock = Block.Version2();
            bCMemoryStream    Stream;
            Stream.Write(strBlock.data(), TSU32(strBlock.size()));
            // Writing left the stream at its end. Without going back to the start, the read below
            // would find no block.
            Stream.Seek(0, bEStreamSeekMode_Begin);
            EXPECT_TRUE(Mesh.ReadDataBlock(Stream, eCMeshResource2::GetClassDataRevision(), bCString("wall._xmsh")));
            // The name is what the incremental file stores for a mesh and what reading uses to
            // find it again, so two meshes in one lightmap need different names.
            eCResource2TestAccess::SetName(Mesh, a_pcName);
            return Mesh;
        }

        // A flat square of a_fSide world units at x offset a_fX in the plane
        // z = 0 facing +z: two triangles, its coordinates a_fSide / 1000 of
        // the page.
        eCMeshResource2 & NewSquare(char const * a_pcName, TSF32 a_fSide, TSF32 a_fX = 0.0f)
        {
            // The side in texels. NewMesh divides by 1024 again, which leaves side / 1000 of the
            // page: a side of 40 gives 40.96 texels and a coordinate of 0.04.
            TSF32 const fT = a_fSide * 1024.0f / 1000.0f;
            // Takes a corner as 0 or 1 along each axis. Both the position and the page coordinate
            // come from it, so the coordinates run evenly across the square.
            auto const  At = [&](TSF32 a_fU, TSF32 a_fV)
            {
                return SVertex{{a_fX + a_fU * a_fSide, a_fV * a_fSide, 0.0f},
                               {0.0f, 0.0f, 1.0f},
                               {1.0f, 0.0f, 0.0f},
                               0xFFFFFFFFu,
                               {a_fU * fT, a_fV * fT}};
            };
            // Vertex 0 is the corner (0, 0) and vertex 4 the opposite corner (1, 1). Later tests
            // average or interpolate these two to find a place on the wall, so the order must not
            // change.
            return NewMesh({At(0, 0), At(1, 0), At(0, 1), At(1, 0), At(1, 1), At(0, 1)}, a_pcName);
        }

        static bCMatrix Identity()
        {
            bCMatrix mat;
            mat.SetIdentity();
            return mat;
        }

        void UseFolder(CEngineFileSandbox const & a_Sandbox)
        {
            g_strLightmapTestFolder = a_Sandbox.Path("lightmaps/");
            std::filesystem::create_directories(a_Sandbox.Path("lightmaps/Temp"));
            eCLightmapPreprocessor::SetLightmapFolderSource(&LightmapTestFolder);
        }

        // Owns the meshes. Records and lightmaps in the tests hold plain pointers to them, so
        // nothing may be removed from here while a test runs.
        std::vector<std::unique_ptr<eCMeshResource2>> m_arrMeshes;
        eCLightmapPreprocessor::eFLightmapFolder      m_pfnFolderBefore = nullptr;
    };

    // Locked texels of a geometry texture, read as T.
    template <typename T> struct SLocked
    {
        // Locks the top level for the object's lifetime. Tests put it in an inner block when the
        // preprocessor has to use the image afterwards, so that the lock has ended by then.
        SLocked(eCGfxImageData & a_Image) : m_Image(a_Image)
        {
            // A failed lock is reported but does not stop the test, since an assertion that
            // returns cannot be used in a constructor.
            EXPECT_EQ(m_Image.LockRect(G::eECubeMapFace_None, 0, &m_Locked, nullptr, 0), bEResult_Ok);
        }
        ~SLocked() { m_Image.UnlockRect(G::eECubeMapFace_None, 0); }
        // The pitch is in bytes and may exceed the width of a row, so the step is done on byte
        // pointers and the cast to T comes last. A column index counts elements of T: the position
        // texture has four floats per texel, hence the 4 * x at the callers.
        T const * Row(TSI32 a_iY) const
        {
            return reinterpret_cast<T const *>(static_cast<TSU8 const *>(m_Locked.m_pBits) +
                                               std::size_t(a_iY) * std::size_t(m_Locked.m_iPitch));
        }
        eCGfxImageData &   m_Image;
        G::eSGfxLockedRect m_Locked;
    };

    // A page with one entry per given chart list, all of one mesh record.
    void SetUpPage(eCLightmapPreprocessor::eSLightmapImage & a_Page, eCLightmapPreprocessor::eSLightmapMesh & a_Mesh,
                   TSI32 a_iEntries, TSI32 a_iChartEntry)
    {
        // The page size has to agree with the 1024 that NewMesh divides by. Otherwise coordinates
        // and bitmap offsets would speak of different texels.
        a_Page.m_iSize   = 1024;
        a_Page.m_strName = "Page_0";
        for (TSI32 e = 0; e < a_iEntries; ++e)
        {
            eCLightmapPreprocessor::eSLightmapImageEntry & Entry = a_Page.m_arrEntries.AddNew();
            Entry.m_pMesh                                        = &a_Mesh;
            // Just one entry gets the chart. The others stay empty and serve to push its index up,
            // which is how the tests produce a chosen mesh id.
            if (e == a_iChartEntry)
                Entry.m_arrCharts.Add(0);
        }
    }

    // The mesh record of a mesh whose single chart holds all its triangles,
    // its bitmap at (a_iX, a_iY) of the given size.
    void SetUpMeshRecord(eCLightmapPreprocessor::eSLightmapMesh & a_Record, eCMeshResource2 & a_Mesh, TSI32 a_iX,
                         TSI32 a_iY, TSI32 a_iWidth, TSI32 a_iHeight, TSF32 a_fDensity)
    {
        a_Record.m_pMesh    = &a_Mesh;
        // The inverse of this is what ends up in w of the position texture: a density of 4 gives
        // 0.25.
        a_Record.m_fDensity = a_fDensity;
        a_Record.m_matWorld.SetIdentity();
        // Copies the coordinates out of the mesh into the record. The record's copy can then be
        // changed without touching the mesh, as the test with one mesh on the page twice does.
        eTVertexBufferArray<bCVector2> const UVs(
            a_Mesh.GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, true));
        for (TSU32 v = 0; v < UVs.GetCount(); ++v)
            a_Record.m_arrLightmapUVs.Add(UVs.Get(v));
        eCLightmapPreprocessor::eSLightmapChart & Chart = a_Record.m_arrCharts.AddNew();
        // Three vertices to a triangle holds because NewMesh shares none. The single chart lists
        // them all in mesh order, and that order decides which triangle wins a texel both cover.
        for (TSU32 t = 0; t < UVs.GetCount() / 3; ++t)
            Chart.m_arrTriangles.Add(TSI32(t));
        eCLightmapBitmap & Bitmap = a_Record.m_arrBitmaps.AddNew();
        Bitmap.Create(a_iWidth, a_iHeight, 3);
        // The offset places the bitmap on the page. Together with its size it bounds what may be
        // drawn: offset 10 and width 8 allow columns 10 to 17 and no others.
        Bitmap.AccessOffsetX() = a_iX;
        Bitmap.AccessOffsetY() = a_iY;
    }
} // namespace

// ---------------------------------------------------------------------------
// The geometry buffer
// ---------------------------------------------------------------------------

TEST_F(LightmapFileTest, TheGeometryBufferKeepsTheFirstCoveringTriangleAndFillsTheBorderFromTheNearestOne)
{
    // Triangle A (11, 11) (17, 11) (11, 17) facing +z, its first vertex red 0;
    // triangle B (17, 11) (17, 17) (11, 17) facing +x. They meet on x + y =
    // 28, where texel centres lie on both.
    auto const A = [](TSF32 a_fU, TSF32 a_fV, TSU32 a_u32Colour) {
        // World position and page coordinate are the same numbers, so the texel in column 12
        // should store x = 12.5, its centre.
        return SVertex{{a_fU, a_fV, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, a_u32Colour, {a_fU, a_fV}};
    };
    // Differs from A in normal, tangent and colour, so the stored normal alone tells which
    // triangle filled a texel.
    auto const B = [](TSF32 a_fU, TSF32 a_fV) {
        return SVertex{{a_fU, a_fV, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 0xFFFFFFFFu, {a_fU, a_fV}};
    };
    eCMeshResource2 & Mesh = NewMesh(
        {A(11, 11, 0xFF00FF00u), A(17, 11, 0xFFFFFFFFu), A(11, 17, 0xFFFFFFFFu), B(17, 11), B(17, 17), B(11, 17)},
        "twotri");
    eCFileTestPreprocessor                  Preprocessor;
    eCLightmapPreprocessor::eSLightmapMesh  Record;
    eCLightmapPreprocessor::eSLightmapImage Page;
    // The bitmap covers columns and rows 10 … 17.
    SetUpMeshRecord(Record, Mesh, 10, 10, 8, 8, 4.0f);
    SetUpPage(Page, Record, 1, 0);
    ASSERT_TRUE(Preprocessor.CreateGBuffer());
    {
        // The mesh-id texture is not cleared: a mark outside the chart stays.
        SLocked<TSU8> Ids(*Preprocessor.GetMeshIDTexture());
        // The two marks test opposite outcomes. The one at (500, 500) lies outside the bitmap and
        // must survive; the one at (12, 12) lies in triangle A and must become entry 0. The
        // enclosing block ends the lock before the page is filled.
        const_cast<TSU8 *>(Ids.Row(500))[500] = 0x77;
        const_cast<TSU8 *>(Ids.Row(12))[12]   = 0x77;
    }
    bCMemoryStream Stored;
    ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Stored));

    // Top bits 3 come from A's first vertex with red 0, top bits 0 from B's with red 255. The
    // other two vertices of A have red 255, so the first vertex alone decides.
    TSU32 const u32A = PackDirection(0.0f, 0.0f, 1.0f, 3);
    TSU32 const u32B = PackDirection(1.0f, 0.0f, 0.0f, 0);
    struct SCase
    {
        char const * m_pcWhat;
        TSI32        m_iX, m_iY;
        TSU32        m_u32Normal; // 0: uncovered
    };
    // Texel centres lie at + 0.5. Texel (12, 12) sums to 25, below the edge at 28 and so in A;
    // (16, 16) sums to 33 and is in B. Texel (13, 14) gives 13.5 + 14.5 = 28, exactly on the edge,
    // where the earlier triangle wins. Column 10 has its centre at 10.5, half a texel outside A,
    // and is filled as border.
    SCase const arrCases[] = {
        {"inside A", 12, 12, u32A},
        {"inside B", 16, 16, u32B},
        {"on the shared edge: the first triangle", 13, 14, u32A},
        {"border beside A", 10, 10, u32A},
        {"border beside B", 17, 17, u32B},
        {"border corner nearer B", 17, 10, u32B},
        {"outside the chart's bitmap", 18, 12, 0},
        {"far from every chart", 500, 500, 0},
    };
    SLocked<TSU32> Normals(*Preprocessor.GetNormalTexture());
    SLocked<TSU32> Tangents(*Preprocessor.GetTangentTexture());
    SLocked<TSF32> Positions(*Preprocessor.GetPositionTexture());
    SLocked<TSU8>  Ids(*Preprocessor.GetMeshIDTexture());
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        EXPECT_EQ(Normals.Row(Case.m_iY)[Case.m_iX], Case.m_u32Normal);
        TSF32 const * const pPosition = Positions.Row(Case.m_iY) + 4 * Case.m_iX;
        // An uncovered texel is zero in normal, tangent and w. A covered one has a w above zero,
        // the inverse density, so w alone separates the two. The mesh id is not checked here,
        // since uncovered texels keep their old one.
        if (Case.m_u32Normal == 0)
        {
            EXPECT_EQ(Tangents.Row(Case.m_iY)[Case.m_iX], 0u);
            EXPECT_EQ(pPosition[3], 0.0f);
            continue;
        }
        // Positions follow the plane of the mesh (world = texels here),
        // extrapolated on the border; w is the inverse density.
        EXPECT_NEAR(pPosition[0], TSF32(Case.m_iX) + 0.5f, 1e-3f);
        EXPECT_NEAR(pPosition[1], TSF32(Case.m_iY) + 0.5f, 1e-3f);
        EXPECT_EQ(pPosition[3], 0.25f);
        // The tangent's top bits are 3 for both triangles, unlike those of the normal, which
        // follow the vertex colour.
        EXPECT_EQ(Tangents.Row(Case.m_iY)[Case.m_iX],
                  Case.m_u32Normal == u32A ? PackDirection(1.0f, 0.0f, 0.0f, 3) : PackDirection(0.0f, 1.0f, 0.0f, 3));
        EXPECT_EQ(Ids.Row(Case.m_iY)[Case.m_iX], 0) << "entry 0";
    }
    EXPECT_EQ(Ids.Row(500)[500], 0x77) << "the mesh ids of uncovered texels stay";

    // The stored form: position, normal, tangent, mesh id, each a 64-bit
    // byte count and a DDS image.
    Stored.SetPosition(0, bEStreamSeekMode_Begin);
    // The order of the names is the order in the stream. They serve as failure text; the images
    // themselves carry no name.
    for (char const * pcImage : {"position", "normal", "tangent", "mesh id"})
    {
        TSU64 u64Size = 0;
        ASSERT_EQ(Stored.Read(&u64Size, 8), 8u) << pcImage;
        // A DDS file starts with a 4-byte magic and a 124-byte header. More than 128 bytes
        // therefore means that texel data follows.
        ASSERT_GT(u64Size, 128u) << pcImage;
        ASSERT_LE(TSI64(u64Size), Stored.GetRemainingSize()) << pcImage;
        // Checked against the remaining size first, so a wrong count fails the test and does not
        // lead to a read past the end. The call also moves the stream on to the next count.
        TSU8 const * const pImage = Stored.GetBuffer(TSU32(u64Size));
        ASSERT_NE(pImage, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<char const *>(pImage), 4), "DDS ") << pcImage;
    }
    // Nothing may follow the fourth image. Trailing bytes would count into the geometry size that
    // the incremental file stores.
    EXPECT_EQ(Stored.GetRemainingSize(), 0);
}

// Checks the limits of drawing with two charts on one page, and that the stored images equal
// ordinary saves. The page is filled twice because the second fill has to clear or redraw what the
// first one left.
TEST_F(LightmapFileTest, NothingIsDrawnBetweenBitmapsAndEachStoredImageIsItsOwnSave)
{
    // Two charts on one row of the page: the left triangle reaches well
    // beyond its bitmap (columns 10 … 14) towards the right chart's bitmap
    // (columns 40 … 47), so the texels between them lie within the
    // rasteriser's reach of a triangle but outside every bitmap.
    auto const Triangle = [this](TSF32 a_fX, char const * a_pcName) -> eCMeshResource2 &
    {
        auto const At = [&](TSF32 a_fU, TSF32 a_fV) {
            return SVertex{{a_fU, a_fV, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, 0xFFFFFFFFu, {a_fU, a_fV}};
        };
        // A right triangle with its corner at (x + 1, 11) and legs of 6 texels. For x = 10 its
        // slanted edge is x + y = 28, so row 12, with centres at 12.5, is covered up to the centre
        // at 15.5.
        return NewMesh({At(a_fX + 1, 11), At(a_fX + 7, 11), At(a_fX + 1, 17)}, a_pcName);
    };
    eCMeshResource2 &                       Left  = Triangle(10, "left");
    eCMeshResource2 &                       Right = Triangle(40, "right");
    eCLightmapPreprocessor::eSLightmapMesh  LeftRecord, RightRecord;
    eCLightmapPreprocessor::eSLightmapImage Page;
    // Only 5 columns wide on purpose: the triangle runs on to column 16, but the bitmap ends at
    // 14, and the bitmap has to win.
    SetUpMeshRecord(LeftRecord, Left, 10, 10, 5, 8, 1.0f);
    SetUpMeshRecord(RightRecord, Right, 40, 10, 8, 8, 1.0f);
    Page.m_iSize   = 1024;
    Page.m_strName = "Page_0";
    // The order fixes the mesh ids checked below: the left record is entry 0 and the right one
    // entry 1.
    for (eCLightmapPreprocessor::eSLightmapMesh * pRecord : {&LeftRecord, &RightRecord})
    {
        eCLightmapPreprocessor::eSLightmapImageEntry & Entry = Page.m_arrEntries.AddNew();
        Entry.m_pMesh                                        = pRecord;
        Entry.m_arrCharts.Add(0);
    }
    eCFileTestPreprocessor Preprocessor;
    ASSERT_TRUE(Preprocessor.CreateGBuffer());
    {
        SLocked<TSU8> Ids(*Preprocessor.GetMeshIDTexture());
        // Two marks in texels no bitmap contains, one far away and one in row 12 between the
        // charts. Both must survive both fills.
        const_cast<TSU8 *>(Ids.Row(500))[500] = 0x77;
        const_cast<TSU8 *>(Ids.Row(12))[20]   = 0x66;
    }
    // Listed in the order in which the stream stores them, so the loop below can pair each stored
    // image with its source.
    eCGfxImageData * const arrImages[4] = {Preprocessor.GetPositionTexture(), Preprocessor.GetNormalTexture(),
                                           Preprocessor.GetTangentTexture(), Preprocessor.GetMeshIDTexture()};
    // The first page and a second one after it, the same page: each stored
    // image is, byte for byte, what a save of the image gives.
    for (char const * pcFill : {"first fill", "second fill"})
    {
        SCOPED_TRACE(pcFill);
        bCMemoryStream Stored;
        ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Stored));
        EXPECT_EQ(Stored.GetPosition(), Stored.GetSize()) << "the stream stands behind what was written";
        Stored.SetPosition(0, bEStreamSeekMode_Begin);
        for (eCGfxImageData * pImage : arrImages)
        {
            TSU64 u64Size = 0;
            ASSERT_EQ(Stored.Read(&u64Size, 8), 8u);
            ASSERT_LE(TSI64(u64Size), Stored.GetRemainingSize());
            TSU8 const * const pStored = Stored.GetBuffer(TSU32(u64Size));
            bCMemoryStream     Own;
            ASSERT_TRUE(pImage->SaveToStream(Own));
            Own.SetPosition(0, bEStreamSeekMode_Begin);
            // Equal sizes are required before the comparison, as std::equal takes its end from the
            // stored image alone and would otherwise run past the shorter buffer.
            ASSERT_EQ(TSU64(Own.GetSize()), u64Size);
            TSU8 const * const pOwn = Own.GetBuffer(TSU32(Own.GetSize()));
            EXPECT_TRUE(std::equal(pStored, pStored + u64Size, pOwn));
        }
        EXPECT_EQ(Stored.GetRemainingSize(), 0);

        struct SCase
        {
            char const * m_pcWhat;
            TSI32        m_iX;
            TSBool       m_bCovered;
        };
        // All cases are in row 12. Column 14 is the left bitmap's last. Column 15 still lies on
        // the triangle, since 15.5 + 12.5 = 28, yet is outside the bitmap and must stay empty.
        // Column 40 has its centre at 40.5, half a texel before the right triangle starts at 41,
        // and is filled as border.
        SCase const arrCases[] = {
            {"inside the left triangle and bitmap", 12, TSTrue},
            {"the left bitmap's last column", 14, TSTrue},
            {"inside the left triangle, beyond its bitmap", 15, TSFalse},
            {"two texels beyond the left bitmap", 16, TSFalse},
            {"the left triangle's border, three texels beyond its bitmap", 17, TSFalse},
            {"the left triangle's border, four texels beyond its bitmap", 18, TSFalse},
            {"between the bitmaps", 30, TSFalse},
            {"the right bitmap's first column, border of its triangle", 40, TSTrue},
            {"inside the right triangle", 43, TSTrue},
        };
        SLocked<TSU32> Normals(*Preprocessor.GetNormalTexture());
        SLocked<TSF32> Positions(*Preprocessor.GetPositionTexture());
        SLocked<TSU8>  Ids(*Preprocessor.GetMeshIDTexture());
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(Case.m_pcWhat);
            // White vertices give top bits 0. The covered value is still not zero, because the x
            // and y channels of (0, 0, 1) hold 511 each.
            EXPECT_EQ(Normals.Row(12)[Case.m_iX], Case.m_bCovered ? PackDirection(0.0f, 0.0f, 1.0f, 0) : 0u);
            EXPECT_EQ(Positions.Row(12)[4 * Case.m_iX + 3], Case.m_bCovered ? 1.0f : 0.0f);
            if (Case.m_bCovered)
            {
                EXPECT_NEAR(Positions.Row(12)[4 * Case.m_iX], TSF32(Case.m_iX) + 0.5f, 1e-3f);
                EXPECT_EQ(Ids.Row(12)[Case.m_iX], Case.m_iX < 40 ? 0 : 1) << "the entry";
            }
        }
        EXPECT_EQ(Ids.Row(12)[20], 0x66) << "an uncovered texel between the bitmaps keeps its mesh id";
        EXPECT_EQ(Ids.Row(500)[500], 0x77) << "and so does one far from both";
    }
}

// Fills one page with the wide row visits allowed and then forbidden, and expects the same bytes.
// This holds the two code paths together: a change to the rounding or coverage rule of one must be
// made in the other.
TEST_F(LightmapFileTest, TheEightAndTheFourTexelRowVisitsStoreTheSameBytes)
{
    // Small triangles of many shapes whose rows start and end at every
    // lane, their normals and tangents turning from one to the next.
    std::vector<SVertex> arrVertices;
    // A grid of 19 by 10 cells at a spacing of 3 texels, six vertices to a cell, which makes 380
    // triangles and 1140 vertices.
    for (TSI32 j = 0; j < 10; ++j)
        for (TSI32 i = 0; i < 19; ++i)
        {
            auto const At = [&](TSF32 a_fDU, TSF32 a_fDV)
            {
                // The added shift takes five values from 0 to 0.4, and in the next line seven
                // values from 0 to 0.6, so edges meet the texel centres at many different
                // fractions.
                TSF32 const fU = 11.0f + 3.0f * TSF32(i) + a_fDU + 0.1f * TSF32((i * 7 + j * 3) % 5);
                TSF32 const fV = 11.0f + 3.0f * TSF32(j) + a_fDV + 0.1f * TSF32((i * 3 + j * 5) % 7);
                // The height, normal and tangent depend on the corner as well as the cell, so they
                // change within a triangle and interpolation is compared too, not just coverage.
                // The colour alternates like a chequerboard to get both kinds of top bits.
                return SVertex{{fU, fV, 0.1f * fU * a_fDV},
                               {TSF32(i % 4) - 1.5f, TSF32(j % 3) - 1.0f, 2.0f + a_fDU},
                               {1.0f, 0.5f * a_fDV - 0.25f * TSF32(i % 3), 0.1f * TSF32(j)},
                               (i + j) % 2 ? 0xFFFFFFFFu : 0xFF00FF00u,
                               {fU, fV}};
            };
            // The fourth corner is at (3.2, 3.1) rather than (3, 3), which makes the second
            // triangle reach a little into the neighbouring cells. Some texels are then wanted by
            // several triangles, and both paths have to pick the same one.
            for (SVertex const & Vertex : {At(0, 0), At(3, 0), At(0, 3), At(3, 0), At(3.2f, 3.1f), At(0, 3)})
                arrVertices.push_back(Vertex);
        }
    eCMeshResource2 &                       Mesh = NewMesh(arrVertices, "grid");
    eCLightmapPreprocessor::eSLightmapMesh  Record;
    eCLightmapPreprocessor::eSLightmapImage Page;
    // Columns 10 to 72 and rows 10 to 44. The grid reaches at most 11 + 54 + 3.2 + 0.4 = 68.6
    // across and 41.7 down, so the bitmap does not cut it.
    SetUpMeshRecord(Record, Mesh, 10, 10, 63, 35, 2.0f);
    SetUpPage(Page, Record, 1, 0);
    // The switch is static and would stay off for other tests. The destructor turns it on again
    // even when an ASSERT leaves the test early.
    struct SWideAgain
    {
        ~SWideAgain() { eCFileTestPreprocessor::AllowWideRowVisits(TSTrue); }
    } WideAgain;
    eCFileTestPreprocessor Preprocessor;
    bCMemoryStream         Wide, Narrow;
    eCFileTestPreprocessor::AllowWideRowVisits(TSTrue);
    // CreateGBuffer was not called here. The fill has to provide the images itself, as it does in
    // several tests below.
    ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Wide));
    eCFileTestPreprocessor::AllowWideRowVisits(TSFalse);
    ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Narrow));
    ASSERT_GT(Wide.GetSize(), 0);
    ASSERT_EQ(Wide.GetSize(), Narrow.GetSize());
    Wide.SetPosition(0, bEStreamSeekMode_Begin);
    Narrow.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * const pWide   = Wide.GetBuffer(TSU32(Wide.GetSize()));
    TSU8 const * const pNarrow = Narrow.GetBuffer(TSU32(Narrow.GetSize()));
    EXPECT_TRUE(std::equal(pWide, pWide + Wide.GetSize(), pNarrow));
    // The page is drawn: the texels within the grid are covered, with
    // normals of both kinds.
    SLocked<TSU32> Normals(*Preprocessor.GetNormalTexture());
    TSI32          iCovered = 0, iTop = 0;
    // A window of 29 rows by 56 columns well inside the grid. Without this check two empty pages
    // would pass the comparison above.
    for (TSI32 y = 12; y < 41; ++y)
        for (TSI32 x = 12; x < 68; ++x)
        {
            iCovered += Normals.Row(y)[x] != 0 ? 1 : 0;
            iTop += (Normals.Row(y)[x] >> 30) == 3 ? 1 : 0;
        }
    EXPECT_EQ(iCovered, 29 * 56);
    // Some normals must have top bits 3 and some must not. If all were alike, a path that ignored
    // the vertex colour could go unnoticed.
    EXPECT_GT(iTop, 0);
    EXPECT_LT(iTop, iCovered);
}

// Fills a large page and then a small one with the same preprocessor, and the small one alone with
// a second preprocessor, then compares the stored images.
TEST_F(LightmapFileTest, APageFilledAfterAnotherIsStoredAsOnAFreshPreprocessor)
{
    // The rasteriser keeps its scratch between pages: nothing of the first
    // page may show in the second. Texels only the first covered are
    // cleared again; their mesh ids stay, as for any uncovered texel.
    eCMeshResource2 &                       Big   = NewSquare("big", 20.0f);
    eCMeshResource2 &                       Small = NewSquare("small", 5.0f);
    eCLightmapPreprocessor::eSLightmapMesh  BigRecord, SmallRecord;
    eCLightmapPreprocessor::eSLightmapImage BigPage, SmallPage;
    // 20 units are 20.48 texels, 5 units are 5.12. Texel (15, 15) is therefore covered by the
    // first page alone and (2, 2) by both. The densities 1 and 2 give w values of 1 and 0.5, so a
    // stale position would show.
    SetUpMeshRecord(BigRecord, Big, 0, 0, 24, 24, 1.0f);
    SetUpMeshRecord(SmallRecord, Small, 0, 0, 8, 8, 2.0f);
    // The first page has its chart in entry 1, the second in entry 0. A leftover mesh id can so be
    // told from a new one.
    SetUpPage(BigPage, BigRecord, 2, 1);
    SetUpPage(SmallPage, SmallRecord, 1, 0);
    // The four stored images of a geometry stream, each without its count.
    auto const Images = [](bCMemoryStream & a_Stored)
    {
        std::vector<std::string> arrImages;
        a_Stored.SetPosition(0, bEStreamSeekMode_Begin);
        for (TSI32 i = 0; i < 4; ++i)
        {
            TSU64 u64Size = 0;
            // A short or oversized count ends the loop early, and the list then has fewer than
            // four images. The callers check for four before they index into it.
            if (a_Stored.Read(&u64Size, 8) != 8 || TSI64(u64Size) > a_Stored.GetRemainingSize())
                break;
            TSU8 const * const pImage = a_Stored.GetBuffer(TSU32(u64Size));
            arrImages.emplace_back(reinterpret_cast<char const *>(pImage), std::size_t(u64Size));
        }
        return arrImages;
    };
    eCFileTestPreprocessor Reused, Fresh;
    bCMemoryStream         First, Second, Alone;
    ASSERT_TRUE(Reused.FillGBuffer(BigPage, First));
    {
        SLocked<TSU32> Normals(*Reused.GetNormalTexture());
        ASSERT_NE(Normals.Row(15)[15], 0u) << "the first page covers the texel";
    }
    ASSERT_TRUE(Reused.FillGBuffer(SmallPage, Second));
    ASSERT_TRUE(Fresh.FillGBuffer(SmallPage, Alone));
    std::vector<std::string> const arrFirst = Images(First), arrSecond = Images(Second), arrAlone = Images(Alone);
    ASSERT_EQ(arrSecond.size(), 4u);
    ASSERT_EQ(arrAlone.size(), 4u);
    ASSERT_EQ(arrFirst.size(), 4u);
    // Three of the four images are compared. The mesh-id image is left out because the reused
    // preprocessor keeps old ids in uncovered texels, where a fresh one has none.
    for (TSI32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        // Guards the next check: if both pages gave the same image, equality with the fresh
        // preprocessor would prove nothing.
        EXPECT_NE(arrFirst[std::size_t(i)], arrSecond[std::size_t(i)]) << "the pages differ";
        EXPECT_TRUE(arrSecond[std::size_t(i)] == arrAlone[std::size_t(i)])
            << "position, normal and tangent as on a fresh preprocessor";
    }
    SLocked<TSU32> Normals(*Reused.GetNormalTexture());
    SLocked<TSF32> Positions(*Reused.GetPositionTexture());
    SLocked<TSU8>  Ids(*Reused.GetMeshIDTexture());
    EXPECT_EQ(Normals.Row(15)[15], 0u);
    EXPECT_EQ(Positions.Row(15)[4 * 15 + 3], 0.0f);
    EXPECT_EQ(Ids.Row(15)[15], 1) << "the first page's mesh id stays on a texel the second leaves uncovered";
    EXPECT_EQ(Ids.Row(2)[2], 0) << "the second page's entry";
    EXPECT_EQ(Positions.Row(2)[4 * 2 + 3], 0.5f) << "the second page's inverse density";
}

// Checks that world positions are worked out per entry. Both records point to the same mesh, so
// anything kept per mesh alone would give the second entry the first one's positions.
TEST_F(LightmapFileTest, TwoEntriesOfOneMeshEachTakeItsVerticesToTheWorldByItsOwnMatrix)
{
    // One mesh twice on a page: the second entry 100 texels to the right
    // and 1000 units along x. The vertices are taken to the world once per
    // entry; the second entry's texels must follow its own matrix, not the
    // vertices as the first took them.
    eCMeshResource2 &                      Mesh = NewSquare("twice", 20.0f);
    eCLightmapPreprocessor::eSLightmapMesh Left, Right;
    SetUpMeshRecord(Left, Mesh, 0, 0, 24, 24, 1.0f);
    SetUpMeshRecord(Right, Mesh, 100, 0, 24, 24, 1.0f);
    // Moves the copied coordinates 100 texels to the right, to match the bitmap offset of 100
    // given above. One without the other would put the triangles outside their bitmap.
    for (TSI32 v = 0; v < Right.m_arrLightmapUVs.GetCount(); ++v)
    {
        bCVector2 const UV        = Right.m_arrLightmapUVs[v];
        Right.m_arrLightmapUVs[v] = bCVector2(UV.GetX() + 100.0f / 1024.0f, UV.GetY());
    }
    Right.m_matWorld.SetToTranslation(bCVector(1000.0f, 0.0f, 0.0f));
    eCLightmapPreprocessor::eSLightmapImage Page;
    Page.m_iSize   = 1024;
    Page.m_strName = "Page_0";
    for (eCLightmapPreprocessor::eSLightmapMesh * pRecord : {&Left, &Right})
    {
        eCLightmapPreprocessor::eSLightmapImageEntry & Entry = Page.m_arrEntries.AddNew();
        Entry.m_pMesh                                        = pRecord;
        Entry.m_arrCharts.Add(0);
    }
    eCFileTestPreprocessor Preprocessor;
    bCMemoryStream         Stored;
    ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Stored));
    SLocked<TSF32> Positions(*Preprocessor.GetPositionTexture());
    SLocked<TSU8>  Ids(*Preprocessor.GetMeshIDTexture());
    // Points on the diagonal of the 20.48-texel square, so all three lie inside it, and again 100
    // columns further on in the second copy.
    for (TSI32 const iAt : {3, 10, 17})
    {
        SCOPED_TRACE(iAt);
        TSF32 const * const pLeft  = Positions.Row(iAt) + 4 * iAt;
        TSF32 const * const pRight = Positions.Row(iAt) + 4 * (iAt + 100);
        EXPECT_EQ(Ids.Row(iAt)[iAt], 0);
        EXPECT_EQ(Ids.Row(iAt)[iAt + 100], 1);
        // Bounds the left copy to the untranslated square. Comparing just the difference of the
        // two would miss an error that moved both.
        EXPECT_GT(pLeft[0], 0.0f);
        EXPECT_LT(pLeft[0], 20.0f);
        EXPECT_NEAR(pRight[0], pLeft[0] + 1000.0f, 1e-2f);
        EXPECT_NEAR(pRight[1], pLeft[1], 1e-3f);
    }
}

// Shrinks all four images behind the preprocessor's back, fills a page and expects the bytes a
// fresh preprocessor stores.
TEST_F(LightmapFileTest, GeometryImagesOfAnotherSizeAreMadePageSizedBeforeTheyAreFilled)
{
    // A damaged incremental file can load a geometry image of any size into
    // the preprocessor's images; the next page's rasterising writes a whole
    // page into each, so each is made page-sized again first.
    eCMeshResource2 &                       Mesh = NewSquare("refit", 5.0f);
    eCLightmapPreprocessor::eSLightmapMesh  Record;
    eCLightmapPreprocessor::eSLightmapImage Page;
    SetUpMeshRecord(Record, Mesh, 0, 0, 8, 8, 1.0f);
    SetUpPage(Page, Record, 1, 0);
    eCFileTestPreprocessor Preprocessor, Fresh;
    ASSERT_TRUE(Preprocessor.CreateGBuffer());
    eCGfxImageData * const arrImages[4] = {Preprocessor.GetPositionTexture(), Preprocessor.GetNormalTexture(),
                                           Preprocessor.GetTangentTexture(), Preprocessor.GetMeshIDTexture()};
    for (TSI32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        // Starts from the image's present description, so that here the size is wrong and the
        // format still right.
        eCGfxShared::eSGfxLayersDesc Small = arrImages[i]->GetLayersDescription();
        Small.m_u32Width                   = 4;
        Small.m_u32Height                  = 2;
        ASSERT_EQ(arrImages[i]->Create(Small), bEResult_Ok);
    }
    // The normal image gets a wrong format as well, one byte per texel where directions need four.
    // Testing the size alone before a fill would not be enough.
    arrImages[1]->Create(
        [&]
        {
            eCGfxShared::eSGfxLayersDesc Other = arrImages[1]->GetLayersDescription();
            Other.m_enuFormat                  = eCGfxShared::eEColorFormat_L8;
            return Other;
        }());
    bCMemoryStream Stored, Alone;
    ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Stored));
    // The reference result, from a preprocessor whose images were never disturbed.
    ASSERT_TRUE(Fresh.FillGBuffer(Page, Alone));
    for (TSI32 i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        eCGfxShared::eSGfxLayersDesc const & Desc = arrImages[i]->GetLayersDescription();
        EXPECT_EQ(Desc.m_u32Width, 1024u);
        EXPECT_EQ(Desc.m_u32Height, 1024u);
    }
    // The pointers taken before the fill must still be the preprocessor's images. A replacement
    // object would leave the pointers in arrImages dangling or out of date.
    EXPECT_EQ(Preprocessor.GetNormalTexture(), arrImages[1]) << "the same image, made page-sized in place";
    ASSERT_EQ(Stored.GetSize(), Alone.GetSize());
    TSU32 const u32Size = TSU32(Stored.GetSize());
    Stored.SetPosition(0, bEStreamSeekMode_Begin);
    Alone.SetPosition(0, bEStreamSeekMode_Begin);
    TSU8 const * const pStored = Stored.GetBuffer(u32Size);
    TSU8 const * const pAlone  = Alone.GetBuffer(u32Size);
    ASSERT_TRUE(pStored && pAlone);
    EXPECT_EQ(std::memcmp(pStored, pAlone, u32Size), 0) << "stored as by a fresh preprocessor";
}

TEST_F(LightmapFileTest, TheMeshIdIsTheLowByteOfTheEntryAndTheRampCountsUp)
{
    eCMeshResource2 & Mesh = NewSquare("square", 5.0f);
    struct SCase
    {
        TSI32 m_iEntry;
        TSU8  m_u8Id;
    };
    // The chart sits in the entry with the tested index, after that many empty ones. For 256 the
    // page has 257 entries, and 256 & 0xFF = 0, so the id of entry 0 comes round again.
    for (SCase const & Case : {SCase{1, 1}, SCase{255, 255}, SCase{256, 0}})
    {
        SCOPED_TRACE(Case.m_iEntry);
        eCFileTestPreprocessor                  Preprocessor;
        eCLightmapPreprocessor::eSLightmapMesh  Record;
        eCLightmapPreprocessor::eSLightmapImage Page;
        SetUpMeshRecord(Record, Mesh, 0, 0, 8, 8, 1.0f);
        SetUpPage(Page, Record, Case.m_iEntry + 1, Case.m_iEntry);
        bCMemoryStream Stored;
        ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Stored));
        SLocked<TSU8> Ids(*Preprocessor.GetMeshIDTexture());
        EXPECT_EQ(Ids.Row(2)[2], Case.m_u8Id);
        SLocked<TSU8> Ramp(*Preprocessor.GetMeshIDRamp());
        // The ramp holds value i in column i for all 256 possible ids.
        for (TSI32 i = 0; i < 256; ++i)
            ASSERT_EQ(Ramp.Row(0)[i], TSU8(i));
    }
}

// ---------------------------------------------------------------------------
// The incremental file
// ---------------------------------------------------------------------------

namespace
{
    // The archive around a body: header, body, string table.
    Bytes ArchiveAround(Bytes const & a_arrBody, std::vector<std::string> const & a_arrStrings)
    {
        // The header takes 14 bytes: 8 of signature, a 16-bit version and a 32-bit position of the
        // string table. The body follows at once.
        Bytes arrFile;
        for (char c : std::string("TESSLFLE"))
            arrFile.push_back(TSU8(c));
        PutU16(arrFile, 1);
        // An absolute file position, not one within the body: an empty body gives 14, a body of
        // 100 bytes gives 114. The test with damaged files finds this value at byte 10.
        PutU32(arrFile, TSU32(14 + a_arrBody.size()));
        arrFile.insert(arrFile.end(), a_arrBody.begin(), a_arrBody.end());
        PutU32(arrFile, 0xC0DE7A11u);
        arrFile.push_back(1);
        PutU32(arrFile, TSU32(a_arrStrings.size()));
        for (std::string const & strText : a_arrStrings)
        {
            // Each string is a 16-bit length and the characters, with no terminating zero.
            PutU16(arrFile, TSU32(strText.size()));
            arrFile.insert(arrFile.end(), strText.begin(), strText.end());
        }
        return arrFile;
    }

    // The body's strings in the order of their first use.
    struct SStrings
    {
        std::vector<std::string> m_arrTable;
        // Returns the string's place in the table and appends it on first use, so a repeated name
        // costs no second entry. The order of calls decides the numbering: the expectation has to
        // ask for strings in the order in which the file writes them.
        TSU32                    Index(std::string const & a_strText)
        {
            for (std::size_t i = 0; i < m_arrTable.size(); ++i)
                if (m_arrTable[i] == a_strText)
                    return TSU32(i);
            m_arrTable.push_back(a_strText);
            return TSU32(m_arrTable.size() - 1);
        }
    };

    // Minimum corner first, then maximum, three floats each, 24 bytes in all.
    void PutBox(Bytes & a_arrOut, bCBox const & a_Box)
    {
        for (TSI32 i = 0; i < 3; ++i)
            PutF32(a_arrOut, a_Box.GetMin()[i]);
        for (TSI32 i = 0; i < 3; ++i)
            PutF32(a_arrOut, a_Box.GetMax()[i]);
    }

    // Runs WriteLightMap into memory and returns the archive's bytes. The step's own result goes
    // out through a_bResult, so a caller can check it apart from opening and closing.
    Bytes WrittenFile(eCFileTestPreprocessor & a_Preprocessor, eCLightmapPreprocessor::eSLightmap & a_Lightmap,
                      TSBool & a_bResult)
    {
        CFXMemoryStream Content;
        eCArchiveFile   File(bCString("World.xilmf"));
        EXPECT_TRUE(File.OpenFromStream(Content, bEArchiveFileAccessMode_Write));
        a_bResult = a_Preprocessor.WriteLightMap(File, a_Lightmap);
        // The bytes are taken after Close, so that whatever the archive adds on closing is part of
        // them.
        EXPECT_TRUE(File.Close());
        return Bytes(Content.GetData(), Content.GetData() + Content.GetSize());
    }

    // Gives TSFalse both when the archive does not open and when its content is refused. A test
    // that means the second has to keep the archive's frame intact.
    TSBool ReadFile(eCFileTestPreprocessor & a_Preprocessor, eCLightmapPreprocessor::eSLightmap & a_Lightmap,
                    Bytes const & a_arrFile)
    {
        // The stream is made over the given bytes with their length. Counts in the file that
        // promise more than this must be caught by the reader.
        CFXMemoryStream Content(a_arrFile.data(), TSU32(a_arrFile.size()));
        eCArchiveFile   File(bCString("World.xilmf"));
        if (!File.OpenFromStream(Content, bEArchiveFileAccessMode_Read))
            return TSFalse;
        TSBool const bRead = a_Preprocessor.ReadLightMap(File, a_Lightmap);
        File.Close();
        return bRead;
    }
} // namespace

TEST_F(LightmapFileTest, TheIncrementalFileHoldsMeshesAndPagesFieldByFieldAndReadsBack)
{
    // Mesh "two" is two squares of 682 texels each: two pages of its own,
    // both closed. Mesh "single" takes the third page.
    TSF32 const fT   = 680.0f * 1024.0f / 1000.0f;
    // Builds one square of 680 units with its left edge at a_fX, which is 696.32 texels wide. The
    // page coordinates move along with a_fX, so a square at 1360 starts at two widths and lies
    // beyond the page until packing places it.
    auto const  Quad = [&](TSF32 a_fX)
    {
        auto const At = [&](TSF32 a_fU, TSF32 a_fV)
        {
            return SVertex{{a_fX + a_fU * 680.0f, a_fV * 680.0f, 0.0f},
                           {0.0f, 0.0f, 1.0f},
                           {1.0f, 0.0f, 0.0f},
                           0xFFFFFFFFu,
                           {(a_fX / 680.0f + a_fU) * fT, a_fV * fT}};
        };
        return std::vector<SVertex>{At(0, 0), At(1, 0), At(0, 1), At(1, 0), At(1, 1), At(0, 1)};
    };
    std::vector<SVertex> arrTwo   = Quad(0.0f);
    // Starts at 1360 while the first square ends at 680. The gap leaves the two without a common
    // edge, so they form two charts that can go to different pages.
    std::vector<SVertex> arrRight = Quad(1360.0f);
    arrTwo.insert(arrTwo.end(), arrRight.begin(), arrRight.end());
    eCMeshResource2 & Two    = NewMesh(arrTwo, "two");
    eCMeshResource2 & Single = NewSquare("single", 300.0f);

    eCFileTestPreprocessor Preprocessor;
    Preprocessor.SetProgressCallback(&RecordFileProgress);
    ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
    ASSERT_TRUE(Preprocessor.AddMesh(0, &Two, 1.0f, Identity(), TSTrue));
    ASSERT_TRUE(Preprocessor.AddMesh(0, &Single, 1.0f, Identity(), TSTrue));
    eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
    TSBool                               bWritten = TSFalse;
    // Writing also prepares the lightmap: beforehand just the meshes were added, afterwards the
    // pages, charts and bitmaps exist. The expectation further down reads them from here.
    Bytes const                          arrFile  = WrittenFile(Preprocessor, Lightmap, bWritten);
    EXPECT_TRUE(bWritten);
    ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 3);
    ASSERT_EQ(Lightmap.m_arrMeshes.GetCount(), 2);
    EXPECT_TRUE(Lightmap.m_arrMeshes[0].m_bSplit);
    EXPECT_TRUE(Lightmap.m_arrImages[0].m_bClosed);
    EXPECT_TRUE(Lightmap.m_arrImages[1].m_bClosed);
    EXPECT_FALSE(Lightmap.m_arrImages[2].m_bClosed);
    std::vector<std::string> const arrWrite(6, "Write file \"World.xilmf\"");
    // The first two reports precede the write and are left out. The six that follow count from 0
    // to 5 with a total of 5, so the last index equals the total.
    std::vector<std::string>       arrTexts(g_FileProgress.m_arrTexts.begin() + 2, g_FileProgress.m_arrTexts.end());
    EXPECT_EQ(arrTexts, arrWrite);
    EXPECT_EQ(std::vector<TSI32>(g_FileProgress.m_arrIndices.begin() + 2, g_FileProgress.m_arrIndices.end()),
              (std::vector<TSI32>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<TSI32>(g_FileProgress.m_arrTotals.begin() + 2, g_FileProgress.m_arrTotals.end()),
              (std::vector<TSI32>(6, 5)));

    // The expectation, field by field; the geometry buffers are those the
    // rasteriser gives for each page.
    SStrings Strings;
    // Holds the body without the header. Any position within the file is therefore 14 more than
    // the size of this array.
    Bytes    arrBody;
    PutU16(arrBody, 1);
    PutU16(arrBody, Strings.Index("World"));
    PutU32(arrBody, 2);
    for (TSI32 m = 0; m < 2; ++m)
    {
        eCLightmapPreprocessor::eSLightmapMesh const & Mesh = Lightmap.m_arrMeshes[m];
        PutU16(arrBody, 1);
        // Meshes are stored by file name, not by content or pointer. Reading has to find a mesh of
        // that name among those given to the lightmap.
        PutU16(arrBody, Strings.Index(Mesh.m_pMesh->GetFileName().GetText()));
        PutU32(arrBody, TSU32(Mesh.m_arrLightmapUVs.GetCount()));
        for (TSI32 v = 0; v < Mesh.m_arrLightmapUVs.GetCount(); ++v)
        {
            PutF32(arrBody, Mesh.m_arrLightmapUVs[v].GetX());
            PutF32(arrBody, Mesh.m_arrLightmapUVs[v].GetY());
        }
        PutF32(arrBody, 1.0f);
        // Both meshes were added with the identity matrix, so the 16 floats are written from that
        // rule and not from the record.
        for (TSI32 r = 0; r < 4; ++r)
            for (TSI32 c = 0; c < 4; ++c)
                PutF32(arrBody, r == c ? 1.0f : 0.0f);
        PutBox(arrBody, Mesh.m_boxWorld);
        arrBody.push_back(Mesh.m_bRadiosity ? 1 : 0);
        arrBody.push_back(Mesh.m_bSplit ? 1 : 0);
        arrBody.push_back(1);
        PutU32(arrBody, TSU32(Mesh.m_arrBitmaps.GetCount()));
        for (TSI32 b = 0; b < Mesh.m_arrBitmaps.GetCount(); ++b)
        {
            eCLightmapBitmap const & Bitmap = Mesh.m_arrBitmaps[b];
            // Five 32-bit values in this order: offset x and y, width, height, layer count. The
            // pixels are not stored, which is why a bitmap read back has none.
            for (TSI32 i : {Bitmap.GetOffsetX(), Bitmap.GetOffsetY(), Bitmap.GetWidth(), Bitmap.GetHeight(),
                            Bitmap.GetLayerCount()})
                PutU32(arrBody, TSU32(i));
            PutF32(arrBody, Bitmap.GetScale());
        }
        PutU32(arrBody, TSU32(Mesh.m_arrCharts.GetCount()));
        for (TSI32 c = 0; c < Mesh.m_arrCharts.GetCount(); ++c)
        {
            eCLightmapPreprocessor::eSLightmapChart const & Chart = Mesh.m_arrCharts[c];
            arrBody.push_back(1);
            PutU32(arrBody, TSU32(Chart.m_arrTriangles.GetCount()));
            for (TSI32 t = 0; t < Chart.m_arrTriangles.GetCount(); ++t)
                PutU32(arrBody, TSU32(Chart.m_arrTriangles[t]));
            PutF32(arrBody, Chart.m_fScale);
            // Maximum before minimum, the reverse of the order in PutBox. Swapping these lines
            // would still give a file of the right length.
            PutF32(arrBody, Chart.m_vecUVMax.GetX());
            PutF32(arrBody, Chart.m_vecUVMax.GetY());
            PutF32(arrBody, Chart.m_vecUVMin.GetX());
            PutF32(arrBody, Chart.m_vecUVMin.GetY());
            PutBox(arrBody, Chart.m_boxWorld);
        }
    }
    PutU32(arrBody, 3);
    for (TSI32 p = 0; p < 3; ++p)
    {
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages[p];
        PutU16(arrBody, 1);
        PutU32(arrBody, TSU32(Page.m_iSize));
        PutU32(arrBody, TSU32(Page.m_iFreePixels));
        PutU16(arrBody, Strings.Index(Page.m_strName.GetText()));
        arrBody.push_back(Page.m_bClosed ? 1 : 0);
        arrBody.push_back(Page.m_bRadiosity ? 1 : 0);
        bCMemoryStream Geometry;
        // Rasterises the page a second time to get the expected bytes. Mesh ids left by other
        // pages do not disturb this: each page has one entry, so the id written is 0 throughout.
        ASSERT_TRUE(Preprocessor.FillGBuffer(Page, Geometry));
        // The offset is where the buffer starts in the whole file.
        PutU32(arrBody, TSU32(14 + arrBody.size() + 8));
        // The same position as in the line above, worked out after its four bytes were added. With
        // 100 bytes in the body before, 14 + 100 + 8 = 122; now the body has 104, and 14 + 104 + 4
        // = 122. The 8 are the offset field and the size field that precede the geometry.
        EXPECT_EQ(Page.m_u32GeometryOffset, TSU32(14 + arrBody.size() + 4)) << "page " << p;
        PutU32(arrBody, TSU32(Geometry.GetSize()));
        Geometry.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * const pGeometry = Geometry.GetBuffer(TSU32(Geometry.GetSize()));
        arrBody.insert(arrBody.end(), pGeometry, pGeometry + Geometry.GetSize());
        PutU32(arrBody, TSU32(Page.m_arrEntries.GetCount()));
        for (TSI32 e = 0; e < Page.m_arrEntries.GetCount(); ++e)
        {
            arrBody.push_back(1);
            PutU32(arrBody, TSU32(Page.m_arrEntries[e].m_arrCharts.GetCount()));
            // Chart numbers take 16 bits here, while the triangle numbers within a chart take 32.
            for (TSI32 c = 0; c < Page.m_arrEntries[e].m_arrCharts.GetCount(); ++c)
                PutU16(arrBody, Page.m_arrEntries[e].m_arrCharts[c]);
            // An entry names its mesh again by string index. The name was stored with the mesh
            // above, so this adds nothing to the table.
            PutU16(arrBody, Strings.Index(Page.m_arrEntries[e].m_pMesh->m_pMesh->GetFileName().GetText()));
        }
    }
    Bytes const arrExpected = ArchiveAround(arrBody, Strings.m_arrTable);
    // The length is compared first and ends the test when it differs, which tells a missing or
    // extra field from a wrong value.
    ASSERT_EQ(arrFile.size(), arrExpected.size());
    EXPECT_TRUE(arrFile == arrExpected) << "the file differs from the field-by-field expectation";

    // Reading back with packing off: closed pages stay temporary, the open
    // one is final; the meshes are the ones given before the run.
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bPacking;
        TSBool       m_bSingleGiven; // "single" among the meshes before reading
    };
    SCase const arrCases[] = {
        {"packing on", TSTrue, TSTrue},
        {"packing off", TSFalse, TSTrue},
        {"the mesh of the third page missing", TSTrue, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // The reports of writing, or of the case before, are still in the record and would add to
        // the three expected here.
        g_FileProgress = SFileProgress();
        eCFileTestPreprocessor Reader;
        Reader.SetProgressCallback(&RecordFileProgress);
        Reader.EnableLightmapPacking(Case.m_bPacking);
        // The name, the density 3 and the radiosity flag given here differ from the stored ones,
        // to show that the file's values win over those set up before reading.
        Reader.AddLightmap(bCString("Other"));
        Reader.AddMesh(0, &Two, 3.0f, Identity(), TSFalse);
        if (Case.m_bSingleGiven)
            Reader.AddMesh(0, &Single, 3.0f, Identity(), TSFalse);
        eCLightmapPreprocessor::eSLightmap & Read = Reader.AccessLightmap(0);
        FaultCapture                         Faults;
        // Succeeds in all three cases: a mesh that is not loaded costs its own record and the page
        // entries that name it, not the whole read.
        EXPECT_TRUE(ReadFile(Reader, Read, arrFile));
        EXPECT_EQ(g_FileProgress.m_arrIndices, (std::vector<TSI32>{0, 1, 2}));
        EXPECT_EQ(g_FileProgress.m_arrTotals, (std::vector<TSI32>{2, 2, 2}));
        EXPECT_EQ(g_FileProgress.m_arrTexts, std::vector<std::string>(3, "Load file \"World.xilmf\""));
        EXPECT_EQ(Read.m_strName, bCString("World"));
        ASSERT_EQ(Read.m_arrMeshes.GetCount(), Case.m_bSingleGiven ? 2 : 1);
        ASSERT_EQ(Read.m_arrImages.GetCount(), 3);
        // Equal indices mean the same mesh even in the case with a missing one, because the
        // missing mesh is the last.
        for (TSI32 m = 0; m < Read.m_arrMeshes.GetCount(); ++m)
        {
            eCLightmapPreprocessor::eSLightmapMesh const & Stored = Lightmap.m_arrMeshes[m];
            eCLightmapPreprocessor::eSLightmapMesh const & Back   = Read.m_arrMeshes[m];
            EXPECT_EQ(Back.m_pMesh, Stored.m_pMesh);
            EXPECT_EQ(Back.m_fDensity, 1.0f) << "the stored density replaces the given one";
            EXPECT_EQ(Back.m_bSplit, Stored.m_bSplit);
            ASSERT_EQ(Back.m_arrCharts.GetCount(), Stored.m_arrCharts.GetCount());
            ASSERT_EQ(Back.m_arrLightmapUVs.GetCount(), Stored.m_arrLightmapUVs.GetCount());
            for (TSI32 v = 0; v < Back.m_arrLightmapUVs.GetCount(); ++v)
                EXPECT_EQ(Back.m_arrLightmapUVs[v], Stored.m_arrLightmapUVs[v]);
            for (TSI32 b = 0; b < Back.m_arrBitmaps.GetCount(); ++b)
            {
                EXPECT_EQ(Back.m_arrBitmaps[b].GetOffsetX(), Stored.m_arrBitmaps[b].GetOffsetX());
                EXPECT_EQ(Back.m_arrBitmaps[b].GetWidth(), Stored.m_arrBitmaps[b].GetWidth());
                EXPECT_FALSE(Back.m_arrBitmaps[b].HasPixels());
            }
        }
        for (TSI32 p = 0; p < 3; ++p)
        {
            eCLightmapPreprocessor::eSLightmapImage const & Page = Read.m_arrImages[p];
            EXPECT_EQ(Page.m_strName, Lightmap.m_arrImages[p].m_strName);
            EXPECT_EQ(Page.m_bClosed, Lightmap.m_arrImages[p].m_bClosed);
            // Pages 0 and 1 are closed and so temporary in every case. Page 2 is open, and there
            // the packing switch of the reading preprocessor decides.
            EXPECT_EQ(Page.m_bTemporary, Page.m_bClosed || Case.m_bPacking) << "page " << p;
            EXPECT_EQ(Page.m_u32GeometryOffset, Lightmap.m_arrImages[p].m_u32GeometryOffset);
            EXPECT_EQ(Page.m_u32GeometrySize, Lightmap.m_arrImages[p].m_u32GeometrySize);
            // The third page remains when its mesh is missing, but without entries. Page numbers
            // thus stay as they were stored.
            TSI32 const iEntries = (p == 2 && !Case.m_bSingleGiven) ? 0 : 1;
            ASSERT_EQ(Page.m_arrEntries.GetCount(), iEntries) << "page " << p;
            if (iEntries)
            {
                // The entry must point to the record in the lightmap that was read, not to the one
                // the file was written from.
                EXPECT_EQ(Page.m_arrEntries[0].m_pMesh, &Read.m_arrMeshes[p < 2 ? 0 : 1]);
            }
        }
        EXPECT_EQ(Faults.Reported("single._xmsh\" is not loaded"), !Case.m_bSingleGiven);
        EXPECT_EQ(Faults.Reported("has no mesh: it is dropped"), !Case.m_bSingleGiven);
    }
}

TEST_F(LightmapFileTest, ADamagedIncrementalFileFailsItsReadWithoutAllocatingWhatItAnnounces)
{
    eCMeshResource2 &      Mesh = NewSquare("wall", 40.0f);
    eCFileTestPreprocessor Preprocessor;
    Preprocessor.AddLightmap(bCString("World"));
    Preprocessor.AddMesh(0, &Mesh, 1.0f, Identity(), TSFalse);
    TSBool      bWritten = TSFalse;
    Bytes const arrFile  = WrittenFile(Preprocessor, Preprocessor.AccessLightmap(0), bWritten);
    ASSERT_TRUE(bWritten);
    // The body starts after the 14-byte header: version (2), name (2), mesh
    // count (4), then the first mesh's version (2), file name (2) and
    // coordinate count (4).
    struct SCase
    {
        char const * m_pcWhat;
        std::size_t  m_uCut;   // bytes kept (0: all)
        std::size_t  m_uPatch; // offset of a u32 overwritten (0: none)
        TSU32        m_u32Value;
    };
    // 14 + 8 + 20 = 42 keeps the mesh's first 8 bytes and 12 bytes of coordinates, one and a half
    // pairs. The patches hit byte 18, the mesh count, and byte 26, the coordinate count, where
    // 0x10000000 pairs of 8 bytes would announce 2 GiB.
    SCase const arrCases[] = {
        {"cut inside the mesh record", 14 + 8 + 20, 0, 0},
        {"cut inside the page's geometry", arrFile.size() / 2, 0, 0},
        {"a mesh count beyond the bytes", 0, 14 + 4, 0x7FFFFFFFu},
        {"a coordinate count beyond the bytes", 0, 14 + 8 + 4, 0x10000000u},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        Bytes arrDamaged = arrFile;
        if (Case.m_uCut)
        {
            // Keep the trailer (where the header points) so the archive
            // opens: the body alone is cut.
            TSU32 u32At = 0;
            std::memcpy(&u32At, arrFile.data() + 10, 4);
            // A cut at or behind the string table would remove no body bytes, and the case would
            // test nothing.
            ASSERT_LT(Case.m_uCut, u32At);
            Bytes const arrTrailer(arrFile.begin() + u32At, arrFile.end());
            arrDamaged.resize(Case.m_uCut);
            arrDamaged.insert(arrDamaged.end(), arrTrailer.begin(), arrTrailer.end());
            TSU32 const u32Trailer = TSU32(Case.m_uCut);
            // Points the header at the string table's new place, directly behind the shortened
            // body.
            std::memcpy(arrDamaged.data() + 10, &u32Trailer, 4);
        }
        if (Case.m_uPatch)
            std::memcpy(arrDamaged.data() + Case.m_uPatch, &Case.m_u32Value, 4);
        eCFileTestPreprocessor Reader;
        Reader.AddLightmap(bCString("World"));
        Reader.AddMesh(0, &Mesh, 1.0f, Identity(), TSFalse);
        FaultCapture Faults;
        EXPECT_FALSE(ReadFile(Reader, Reader.AccessLightmap(0), arrDamaged));
        EXPECT_TRUE(Faults.Reported("is damaged"));
        // The mesh added before the read is gone too. A failed read leaves an empty lightmap,
        // neither the old content nor half of the new.
        EXPECT_EQ(Reader.AccessLightmap(0).m_arrMeshes.GetCount(), 0);
        EXPECT_EQ(Reader.AccessLightmap(0).m_arrImages.GetCount(), 0);
    }
}

// ---------------------------------------------------------------------------
// Rendering and packing pages into files
// ---------------------------------------------------------------------------

namespace
{
    // Reads the effect from the source tree: going up three times from this source file drops the
    // file name, then the engine folder, then the tests folder. If the file cannot be opened, the
    // text comes back empty.
    std::string ShippedEffect()
    {
        std::filesystem::path const Path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                                           "data" / "common" / "effects" / "pre_lightmap.fx";
        std::ifstream      In(Path, std::ios::binary);
        std::ostringstream Text;
        Text << In.rdbuf();
        return Text.str();
    }

    // A static ambient light at a fixed place (its stored position).
    eCStaticAmbientLight_PS * NewAmbientAt(bCVector const & a_vecAt, TSF32 a_fRange)
    {
        auto * const pLight       = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
        // Three clearly different channels, red above green above blue, so that a lit texel can be
        // recognised by their order after lossy compression.
        pLight->AccessColor()     = bCFloatColor(1.0f, 0.5f, 0.25f);
        pLight->AccessIntensity() = 1.0f;
        pLight->AccessRange()     = a_fRange;
        // The position goes in through OnRead, from a small stream holding a 16-bit 2 and then x,
        // y and z. The caller gets the reference and has to release it.
        bCMemoryStream Trailer;
        Trailer.Write(TSU16(2));
        for (TSI32 i = 0; i < 3; ++i)
            Trailer.Write(a_vecAt[i]);
        Trailer.SetPosition(0, bEStreamSeekMode_Begin);
        pLight->OnRead(Trailer);
        return pLight;
    }

    // The first level of a DDS file in 32-bit ARGB, with its size and format.
    struct SPageImage
    {
        // These defaults stand when decoding fails: size 0, unknown format, no texels.
        TSU32              m_u32Size   = 0;
        G::eEColorFormat   m_enuFormat = G::eEColorFormat_Unknown;
        std::vector<TSU32> m_arrTexels;
        // Does no range check. Callers first assert that the number of texels is the size squared.
        TSU32              At(TSU32 a_u32X, TSU32 a_u32Y) const { return m_arrTexels[a_u32Y * m_u32Size + a_u32X]; }
    };
    SPageImage DecodePage(std::string const & a_strBytes)
    {
        SPageImage       Page;
        eCGfxImageData * pImage = new eCGfxImageData;
        if (pImage->CreateImageFromMemoryExt(G::eEPoolType_Managed, 1, a_strBytes.data(), TSU32(a_strBytes.size()),
                                             0) == bEResult_Ok)
        {
            // Taken before the conversion below, which changes the image's format. Afterwards the
            // check for DXT5 would see the 32-bit format instead.
            Page.m_enuFormat = pImage->GetLayersDescription().m_enuFormat;
            Page.m_u32Size   = pImage->GetLayersDescription().m_u32Width;
            G::eSGfxLockedRect Locked;
            if (pImage->ConvertInPlace(G::eEColorFormat_A8R8G8B8) == bEResult_Ok &&
                pImage->LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0) == bEResult_Ok)
            {
                // Uses the width for the rows as well, so the page must be square. Rows are found
                // through the pitch and copied without any padding.
                for (TSU32 y = 0; y < Page.m_u32Size; ++y)
                    for (TSU32 x = 0; x < Page.m_u32Size; ++x)
                        Page.m_arrTexels.push_back(reinterpret_cast<TSU32 const *>(
                            static_cast<TSU8 const *>(Locked.m_pBits) + y * TSU32(Locked.m_iPitch))[x]);
                pImage->UnlockRect(G::eECubeMapFace_None, 0);
            }
        }
        pImage->ReleaseReference();
        return Page;
    }
} // namespace

// Takes a wall of one square through the stages of a run: the incremental file, rendering, and
// packing when it is on. The cases differ in where the images go, in the final page size and in
// what happens to a chart without light.
TEST_F(LightmapFileTest, ALitPageIsRenderedToItsTemporariesThenPackedIntoDXT5PagesAndTheMeshIsSaved)
{
    // The page's passes must really draw, whatever the test run's default.
    struct SRasterising
    {
        // Remembered before the constructor body switches rasterising on, and put back by the
        // destructor, so the setting is restored even when an ASSERT returns early.
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/fx/pre_lightmap.fx", ShippedEffect());
    // An otherwise unused file that makes the Temp folder exist before the run writes into it.
    Sandbox.Write("data/lightmaps/Temp/keep.txt", "");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    g_strLightmapTestFolder = "#K4:/data/lightmaps/";
    eCLightmapPreprocessor::SetLightmapFolderSource(&LightmapTestFolder);

    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bLight;
        TSBool       m_bPacking;
        TSBool       m_bRadiosity; // the page's flag: its bent normals are kept
    };
    SCase const arrCases[] = {
        {"a light beside the wall, packed", TSTrue, TSTrue, TSTrue},
        {"a light beside the wall, written directly", TSTrue, TSFalse, TSFalse},
        {"no light reaches the wall", TSFalse, TSTrue, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        // Clears the results of the previous case, so the checks for existence speak of this one.
        // Removing a file that is not there does no harm.
        for (char const * pcFile :
             {"data/lightmaps/World_0_1.dds", "data/lightmaps/World_0_2.dds", "data/lightmaps/Temp/World_0_Temp_1.dds",
              "data/lightmaps/Temp/World_0_Temp_2.dds", "data/lightmaps/Temp/World_0_Bent.dds"})
            std::filesystem::remove(Sandbox.Path(pcFile));
        // A 40-unit wall at one texel per unit: one chart of 42 texels.
        eCMeshResource2 & Wall = NewSquare("wall", 40.0f);
        // Gives the mesh a file that was written before any baking. Finding the page name in it at
        // the end shows that it was written again.
        ASSERT_TRUE(Wall.SaveCopyAs(bCString("#K4:/data/wall._xmsh")));
        eCFileTestPreprocessor Preprocessor;
        Preprocessor.EnableLightmapPacking(Case.m_bPacking);
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        ASSERT_TRUE(Preprocessor.AddMesh(0, &Wall, 1.0f, Identity(), TSFalse));
        eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);

        // The incremental file, as a run writes it.
        TSBool      bWritten = TSFalse;
        Bytes const arrFile  = WrittenFile(Preprocessor, Lightmap, bWritten);
        ASSERT_TRUE(bWritten);
        // The geometry offsets noted in the pages count from the start of this file, so it must be
        // these very bytes that are saved.
        ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/lightmaps/Temp/World.xilmf"),
                                                             arrFile.data(), TSU32(arrFile.size())));
        ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages[0];
        EXPECT_EQ(Page.m_bTemporary, Case.m_bPacking);

        // In front of the wall's middle, 10 units away. With a range of 100 it reaches the whole
        // 40-unit square. The light is made in every case, but joins the page in the lit ones
        // alone.
        eCStaticAmbientLight_PS * const pLight = NewAmbientAt(bCVector(20.0f, 20.0f, 10.0f), 100.0f);
        if (Case.m_bLight)
            Page.m_arrAmbientLights.Add(pLight);
        // Set by hand, since the mesh was added without radiosity. It decides whether the
        // bent-normal image is kept.
        Page.m_bRadiosity = Case.m_bRadiosity;
        FaultCapture Faults;
        ASSERT_TRUE(Preprocessor.RenderLightMap(Page, Lightmap));
        EXPECT_EQ(Sandbox.Exists("data/lightmaps/Temp/World_0_Bent.dds"), Case.m_bRadiosity != TSFalse);
        ASSERT_NE(Preprocessor.GetLayerTarget(1), nullptr);
        // With packing on, rendering stops at the two temporaries and PackLightmap makes the final
        // pages from them. With packing off, the final files appear straight away and no
        // temporaries do.
        EXPECT_EQ(Sandbox.Exists("data/lightmaps/Temp/World_0_Temp_1.dds"), Case.m_bPacking != TSFalse);
        EXPECT_EQ(Sandbox.Exists("data/lightmaps/Temp/World_0_Temp_2.dds"), Case.m_bPacking != TSFalse);
        EXPECT_EQ(Sandbox.Exists("data/lightmaps/World_0_1.dds"), !Case.m_bPacking);
        if (Case.m_bPacking)
            Preprocessor.PackLightmap(Lightmap);
        EXPECT_FALSE(Faults.Reported("could not")) << "every file was written and read";

        SPageImage const Layer1 = DecodePage(Sandbox.Read("data/lightmaps/World_0_1.dds"));
        SPageImage const Layer2 = DecodePage(Sandbox.Read("data/lightmaps/World_0_2.dds"));
        EXPECT_EQ(Layer1.m_enuFormat, G::eEColorFormat_DXT5);
        EXPECT_EQ(Layer2.m_enuFormat, G::eEColorFormat_DXT5);
        // Packed: the 44-texel bitmap fits 64 but not 32; unlit: the chart
        // is dropped and the page is one compressed block.
        TSU32 const u32Size = !Case.m_bPacking ? 1024u : (Case.m_bLight ? 64u : 4u);
        // Without packing the page keeps its full 1024. The smallest size is 4 because DXT5 stores
        // texels in blocks of 4 by 4.
        EXPECT_EQ(Layer1.m_u32Size, u32Size);
        ASSERT_EQ(Layer1.m_arrTexels.size(), std::size_t(u32Size) * u32Size);
        eTVertexBufferArray<bCVector2> const UVs(
            Wall.GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, true));
        if (Case.m_bLight)
        {
            // The wall's middle is lit in the light's colour (red above
            // green above blue); outside the chart the page is black.
            bCVector2 const vecMiddle = (UVs.Get(0) + UVs.Get(4)) * 0.5f;
            // The mesh is read after baking, so the coordinates are already those of the finished
            // page. A middle at 0.5 on a page of 64 would look up column 32.
            TSU32 const     u32Texel =
                Layer1.At(TSU32(vecMiddle.GetX() * TSF32(u32Size)), TSU32(vecMiddle.GetY() * TSF32(u32Size)));
            TSU32 const u32Red = (u32Texel >> 16) & 0xFF, u32Green = (u32Texel >> 8) & 0xFF, u32Blue = u32Texel & 0xFF;
            EXPECT_GT(u32Red, 0u);
            EXPECT_GT(u32Red, u32Green);
            EXPECT_GT(u32Green, u32Blue);
            // The mask leaves out alpha, since only the colour has to be black here.
            EXPECT_EQ(Layer1.At(u32Size - 1, u32Size - 1) & 0x00FFFFFFu, 0u);
            EXPECT_GT(vecMiddle.GetX(), 0.0f);
        }
        else
            for (TSU32 v = 0; v < UVs.GetCount(); ++v)
                EXPECT_LT(UVs.Get(v).GetX(), 0.0f) << "an unlit chart maps outside the page";
        EXPECT_EQ(Wall.GetLightmapName(), bCString("World_0"));
        EXPECT_NE(Sandbox.Read("data/wall._xmsh").find("World_0"), std::string::npos) << "the mesh was saved";
        pLight->ReleaseReference();
    }
}

namespace
{
    // The depth the baker's shadow map gets on one cube face after it was
    // drawn (none: the face stays as drawn), written as the map is handed
    // to the effect.
    TSI32                                   g_iShadowFace  = -1;
    // The depth value to be put on that face, as a share from 0 to 1. It only matters when a face
    // is chosen.
    TSF32                                   g_fShadowDepth = 1.0f;
    // The hooks that were installed before the test. The replacement passes each call on through
    // them, so the effect still gets its parameters.
    eCLightmapPreprocessor::eSLightmapHooks g_ForwardHooks;
    // Counts how often a shadow map reached the effect. Each case sets it to zero, as it does the
    // number of cleared faces below.
    TSI32                                   g_iShadowMapsHandedOver = 0;
    TSI32                                   g_iShadowFacesCleared   = 0;

    // Stands in for the hook that sets effect parameters. When the shadow map passes by, it
    // overwrites one cube face with a flat depth, which acts as a caster filling that whole face.
    // No occluding mesh is needed.
    TSBool SetParameterWithShadowFace(eCImageFilterEffect * a_pFilter, bCString const & a_strName, void const * a_pData,
                                      TSU32 a_u32Size)
    {
        if (a_strName == bCString("ShadowTexture") && a_u32Size == sizeof(eCGfxImageData *))
        {
            ++g_iShadowMapsHandedOver;
            eCGfxImageData * pMap = nullptr;
            // The parameter data is the address of a pointer. The size test above makes sure that
            // a pointer's worth of bytes is there to copy.
            std::memcpy(&pMap, a_pData, sizeof(pMap));
            // The face is cleared to the depth as a colour: its red byte
            // over 255 is what a float target stores.
            eCGfxMixerAdmin * const pMixer  = eCGfxMixerAdmin::GetInstance();
            void *                  pHandle = nullptr;
            if (pMap && pMixer && g_iShadowFace >= 0 &&
                pMap->GetRenderTargetHandle(static_cast<G::eECubeMapFace>(g_iShadowFace), pHandle) == bEResult_Ok)
            {
                // The call comes in the middle of the baker's drawing. Target and viewport are
                // noted here and put back below, or the following pass would draw into the cube
                // face.
                void * pSaved = nullptr;
                pMixer->GetRenderTargetAt(pSaved, 0);
                G::eSGfxViewport Saved{bCRect(0, 0, 0, 0), 0.0f, 1.0f};
                pMixer->GetViewport(Saved);
                TSI32 const iSize = TSI32(pMap->GetLayersDescription().m_u32Width);
                pMixer->SetRenderTargetAt(pHandle, 0);
                pMixer->SetViewport(G::eSGfxViewport{bCRect(0, 0, iSize, iSize), 0.0f, 1.0f});
                // For a caster at 5 units with range 100 the depth is 0.808, times 255 gives
                // 206.06 and is rounded to 206. The map then holds 206 / 255 = 0.8078.
                TSU32 const u32Red = TSU32(std::lround(g_fShadowDepth * 255.0f));
                pMixer->ClearViewport(G::eEViewportClear_Target, u32Red << 16, 1.0f, 0);
                // Target first, viewport second. Direct3D 9 resets the viewport to the full target
                // whenever target 0 is set, so the other order would lose the saved one.
                pMixer->SetRenderTargetAt(pSaved, 0);
                pMixer->SetViewport(Saved);
                ++g_iShadowFacesCleared;
            }
        }
        // Forwarded after the clear, so the effect samples the face with its new depth.
        return g_ForwardHooks.m_pfnSetParameter(a_pFilter, a_strName, a_pData, a_u32Size);
    }

    // The depth a face of a map of that range stores for a caster at that
    // distance along the face's axis.
    TSF32 FaceDepth(TSF32 a_fDistance, TSF32 a_fRange)
    {
        // The usual perspective depth with the near plane at 1 and the far plane at the range:
        // distance 1 gives 0 and distance 100 gives 1 for a range of 100. The wall at 10 gives
        // 0.909, a caster at 5 gives 0.808 and one at 15 gives 0.943.
        return a_fRange / (a_fRange - 1.0f) * (1.0f - 1.0f / a_fDistance);
    }
} // namespace

// Bakes the same wall under the same light with different contents of the shadow map, and compares
// the wall's middle with a point near its corner.
TEST_F(LightmapFileTest, AShadowCastingLightLeavesTheTexelsBehindACasterOfItsShadowMapUnlit)
{
    struct SRasterising
    {
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    // The baker's map: a 32-bit float cube texture from the illumination
    // admin's pool.
    auto const FourCC = [](char const * a_pc)
    {
        // Packs four characters into a format number with the first in the lowest byte, the layout
        // Direct3D uses for such codes.
        return TSU32(TSU8(a_pc[0])) | (TSU32(TSU8(a_pc[1])) << 8) | (TSU32(TSU8(a_pc[2])) << 16) |
               (TSU32(TSU8(a_pc[3])) << 24);
    };
    // Fixes the answers to the format questions, so the choice of shadow map does not depend on
    // the device: as a texture only 114 and 75 are available. The next line adds 114 as a cube
    // texture.
    for (TSU32 u32Format : {111u, 114u, 80u, 75u, FourCC("DF16"), FourCC("DF24"), 112u, 115u})
        d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(u32Format), D3DRTYPE_TEXTURE, u32Format == 114 || u32Format == 75);
    d3d9::SetFormatAnswer(static_cast<D3DFORMAT>(114), D3DRTYPE_CUBETEXTURE, true);
    struct SIllumination
    {
        eCIlluminationAdmin * const m_pAdmin = static_cast<eCIlluminationAdmin *>(eCIlluminationAdmin::CreateObject());
        ~SIllumination()
        {
            // The buffer is deleted while the admin still exists, then the admin is released. The
            // prepared format answers go last.
            m_pAdmin->DeleteShadowMapBuffer();
            m_pAdmin->ReleaseReference();
            d3d9::ClearFormatAnswers();
        }
    } const Illumination;
    ASSERT_EQ(eCIlluminationAdmin::GetLiveInstance(), Illumination.m_pAdmin);
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/fx/pre_lightmap.fx", ShippedEffect());
    Sandbox.Write("data/lightmaps/Temp/keep.txt", "");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    g_strLightmapTestFolder = "#K4:/data/lightmaps/";
    eCLightmapPreprocessor::SetLightmapFolderSource(&LightmapTestFolder);
    // Copies the installed hooks and replaces one of them, so filters are still created, rendered
    // and released by the real functions. The saved copy goes back at the end of the test.
    g_ForwardHooks                                = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::eSLightmapHooks Hooks = g_ForwardHooks;
    Hooks.m_pfnSetParameter                       = &SetParameterWithShadowFace;
    eCLightmapPreprocessor::SetLightmapHooks(Hooks);

    // The light 10 units in front of the middle of a 40-unit wall in the
    // plane z = 0: the wall's middle looks down the map's -Z face, its
    // corners down the side faces.
    TSF32 const fRange = 100.0f;
    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bShadows; // the run's switch
        TSBool       m_bCasts;   // the light's
        TSI32        m_iFace;    // the face given a caster, or -1
        TSF32        m_fCaster;  // the caster's distance along the face's axis
        bool         m_bMiddleLit;
    };
    // Only a caster between light and wall may darken the middle. At 5 units its depth of 0.808 is
    // below the wall's 0.909; at 15 units its 0.943 is above. The last case puts the near caster
    // on the face that looks away from the wall.
    SCase const arrCases[] = {
        {"shadows off", TSFalse, TSTrue, -1, 0.0f, true},
        {"no caster in the map", TSTrue, TSTrue, -1, 0.0f, true},
        {"a caster halfway to the wall", TSTrue, TSTrue, G::eECubeMapFace_NegativeZ, 5.0f, false},
        {"a caster behind the wall", TSTrue, TSTrue, G::eECubeMapFace_NegativeZ, 15.0f, true},
        {"a caster on the opposite face", TSTrue, TSTrue, G::eECubeMapFace_PositiveZ, 5.0f, true},
    };
    // The colour of the first lit case, 0 while there is none. Later lit cases must match it
    // exactly, so a partly shadowed middle fails as well.
    TSU32 u32LitMiddle = 0;
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        g_iShadowFace           = Case.m_iFace;
        g_fShadowDepth          = Case.m_iFace >= 0 ? FaceDepth(Case.m_fCaster, fRange) : 1.0f;
        g_iShadowMapsHandedOver = 0;
        g_iShadowFacesCleared   = 0;
        std::filesystem::remove(Sandbox.Path("data/lightmaps/World_0_1.dds"));
        eCMeshResource2 & Wall = NewSquare("wall", 40.0f);
        ASSERT_TRUE(Wall.SaveCopyAs(bCString("#K4:/data/wall._xmsh")));
        eCFileTestPreprocessor Preprocessor;
        // Without packing the page is written directly at 1024, so page coordinates times 1024
        // give the texel.
        Preprocessor.EnableLightmapPacking(TSFalse);
        Preprocessor.EnableShadows(Case.m_bShadows);
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        ASSERT_TRUE(Preprocessor.AddMesh(0, &Wall, 1.0f, Identity(), TSFalse));
        eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
        TSBool                               bWritten = TSFalse;
        Bytes const                          arrFile  = WrittenFile(Preprocessor, Lightmap, bWritten);
        ASSERT_TRUE(bWritten);
        ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/lightmaps/Temp/World.xilmf"),
                                                             arrFile.data(), TSU32(arrFile.size())));
        ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
        eCLightmapPreprocessor::eSLightmapImage & Page   = Lightmap.m_arrImages[0];
        eCStaticAmbientLight_PS * const           pLight = NewAmbientAt(bCVector(20.0f, 20.0f, 10.0f), fRange);
        pLight->AccessCastShadows()                      = Case.m_bCasts;
        Page.m_arrAmbientLights.Add(pLight);
        ASSERT_TRUE(Preprocessor.RenderLightMap(Page, Lightmap));
        EXPECT_EQ(g_iShadowMapsHandedOver > 0, Case.m_bShadows && Case.m_bCasts) << "the map goes to the passes";
        // Every handed-over map must have had its face cleared. If the clear had failed silently,
        // the lit cases would pass without testing a caster.
        EXPECT_EQ(g_iShadowFacesCleared, Case.m_iFace >= 0 ? g_iShadowMapsHandedOver : 0);

        SPageImage const Layer1 = DecodePage(Sandbox.Read("data/lightmaps/World_0_1.dds"));
        ASSERT_EQ(Layer1.m_u32Size, 1024u);
        ASSERT_EQ(Layer1.m_arrTexels.size(), std::size_t(1024) * 1024);
        eTVertexBufferArray<bCVector2> const UVs(
            Wall.GetVertexData(eCMeshResource2::ms_u8UsageTexCoord, eCMeshResource2::ms_u8LightmapUVSet, true));
        // Goes along the diagonal from vertex 0 to vertex 4. A share of 0.5 is the point (20, 20),
        // straight below the light. A share of 0.1 is (4, 4), which is 16 units away sideways but
        // 10 in depth, so a side face and not -Z covers it.
        auto const TexelAt = [&](TSF32 a_fShare)
        {
            bCVector2 const vecAt = UVs.Get(0) + (UVs.Get(4) - UVs.Get(0)) * a_fShare;
            return Layer1.At(TSU32(vecAt.GetX() * 1024.0f), TSU32(vecAt.GetY() * 1024.0f)) & 0x00FFFFFFu;
        };
        TSU32 const u32Middle = TexelAt(0.5f);
        TSU32 const u32Corner = TexelAt(0.1f);
        EXPECT_NE(u32Corner, 0u) << "the corner sees the light past the side faces";
        if (Case.m_bMiddleLit)
        {
            EXPECT_NE(u32Middle, 0u);
            // The cases without shadows come first, so the reference colour is one no shadow map
            // has touched.
            if (u32LitMiddle == 0)
                u32LitMiddle = u32Middle;
            EXPECT_EQ(u32Middle, u32LitMiddle) << "a light that reaches the texel lights it fully";
        }
        else
            EXPECT_EQ(u32Middle, 0u) << "the caster keeps the light from the middle";
        pLight->ReleaseReference();
    }
    eCLightmapPreprocessor::SetLightmapHooks(g_ForwardHooks);
}

namespace
{
    // Answers false from the first report that starts with the text.
    std::string g_strCancelFrom;
    // Searching backwards from position 0 can match at the very start only, so this asks whether
    // the report begins with the text. If it does, the answer is false and the run is cancelled;
    // any other report lets it go on.
    TSBool      CancelFrom(TSI32, TSI32, bCString const & a_strText)
    {
        return std::string(a_strText.GetText()).rfind(g_strCancelFrom, 0) != 0;
    }
} // namespace

// Stops a full run once while preparing and once while rendering, then checks what is left on disk
// and in the mesh.
TEST_F(LightmapFileTest, ACancelledRunWritesNoPageAndLeavesNoTemporary)
{
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/fx/pre_lightmap.fx", ShippedEffect());
    Sandbox.Write("data/lightmaps/Temp/keep.txt", "");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    g_strLightmapTestFolder = "#K4:/data/lightmaps/";
    eCLightmapPreprocessor::SetLightmapFolderSource(&LightmapTestFolder);
    // The order matters because both rounds share the folder. The first must leave no incremental
    // file, the second does leave one; the other way round, that leftover would fail the first
    // check.
    for (char const * pcCancel : {"Prepare", "Render"})
    {
        SCOPED_TRACE(pcCancel);
        g_strCancelFrom             = pcCancel;
        eCMeshResource2 &      Wall = NewSquare("wall", 40.0f);
        eCLightmapPreprocessor Preprocessor;
        Preprocessor.SetProgressCallback(&CancelFrom);
        Preprocessor.AddLightmap(bCString("World"));
        Preprocessor.AddMesh(0, &Wall, 1.0f, Identity(), TSFalse);
        // The complete run through the public interface, unlike the tests above, which call its
        // steps one by one.
        Preprocessor.RenderLightmaps(TSFalse);
        EXPECT_EQ(Preprocessor.GetLightmaps().GetCount(), 0);
        for (char const * pcFile : {"data/lightmaps/World_0_1.dds", "data/lightmaps/World_0_2.dds",
                                    "data/lightmaps/Temp/World_0_Temp_1.dds", "data/lightmaps/Temp/World_0_Temp_2.dds"})
            EXPECT_FALSE(Sandbox.Exists(pcFile)) << pcFile;
        // The incremental file is written once the preparation is whole.
        EXPECT_EQ(Sandbox.Exists("data/lightmaps/Temp/World.xilmf"), std::string(pcCancel) == "Render");
        EXPECT_EQ(Wall.GetLightmapName(), bCString()) << "nothing was packed";
    }
}

namespace
{
    // The radiosity steps opened, and a filter that draws the accumulation
    // as one flat colour (the techniques themselves are the effect's).
    class eCRadiosityFileTestPreprocessor : public eCFileTestPreprocessor
    {
    public:
        using eCLightmapPreprocessor::GetRadiosityImage;
        using eCLightmapPreprocessor::RenderRadiosityPass;
    };

    // Four different bytes, so swapped channels would be noticed, and not 0, which is what an
    // image without accumulation holds.
    constexpr TSU32          g_u32AccumulatedColour = 0xFF336699u;
    // The techniques asked for, in order of the calls. The render hook appends to it and the test
    // empties it for each case.
    std::vector<std::string> g_arrRadiosityTechniques;

    // Replaces the effect altogether: filters are bare objects, parameters are accepted and
    // ignored, and rendering is recorded. The lambdas capture nothing, as they have to convert to
    // plain function pointers; that is why the colour and the record are globals.
    eCLightmapPreprocessor::eSLightmapHooks FlatAccumulationHooks()
    {
        eCLightmapPreprocessor::eSLightmapHooks Hooks;
        Hooks.m_pfnCreateFilter = [](bCString const &) -> eCImageFilterEffect *
        { return static_cast<eCImageFilterEffect *>(eCImageFilterEffect::CreateObject()); };
        Hooks.m_pfnReleaseFilter = [](eCImageFilterEffect * a_pFilter)
        {
            if (a_pFilter)
                a_pFilter->ReleaseReference();
        };
        Hooks.m_pfnSetParameter = [](eCImageFilterEffect *, bCString const &, void const *, TSU32) -> TSBool
        { return TSTrue; };
        Hooks.m_pfnRender = [](eCImageFilterEffect *, bCString const & a_strTechnique) -> TSBool
        {
            g_arrRadiosityTechniques.push_back(a_strTechnique.GetText());
            // Fills whatever target is current at the time. The saved image can only show the
            // colour if the pass has bound its accumulation target before it renders.
            if (a_strTechnique == bCString("AccumulateRadiositySamples"))
                eCGfxMixerAdmin::GetInstance()->ClearViewport(eCGfxShared::eEViewportClear_Target,
                                                              g_u32AccumulatedColour, 1.0f, 0);
            return TSTrue;
        };
        return Hooks;
    }
} // namespace

TEST_F(LightmapFileTest, TheRadiosityPassSavesItsAccumulationAsAPageSizedImageNamedAfterPageAndPass)
{
    struct SRasterising
    {
        bool const m_bWas = d3d9::IsRasterising();
        SRasterising() { d3d9::SetRasterising(true); }
        ~SRasterising() { d3d9::SetRasterising(m_bWas); }
    } const Rasterising;
    eCLightmapPreprocessor::eSLightmapHooks const Old = eCLightmapPreprocessor::GetLightmapHooks();
    eCLightmapPreprocessor::SetLightmapHooks(FlatAccumulationHooks());
    CEngineFileSandbox Sandbox;
    Sandbox.Write("data/lightmaps/Temp/keep.txt", "");
    ASSERT_TRUE(Sandbox.Mount(CEngineFileSandbox::DataMountList()));
    g_strLightmapTestFolder = "#K4:/data/lightmaps/";
    eCLightmapPreprocessor::SetLightmapFolderSource(&LightmapTestFolder);

    struct SCase
    {
        char const * m_pcWhat;
        TSBool       m_bMeshRadiosity;
        TSI32        m_iPass;
        char const * m_pcFile;
        TSU32        m_u32Texel; // every texel of the saved image
    };
    // The pass index goes into the file name as it is, counted from 0: the third pass is index 2
    // and gives Rad2. Without a radiosity mesh the image is still written, with every texel 0.
    SCase const arrCases[] = {
        {"a radiosity mesh, third pass", TSTrue, 2, "data/lightmaps/Temp/World_0_Rad2.dds", g_u32AccumulatedColour},
        {"no radiosity mesh: nothing accumulated", TSFalse, 0, "data/lightmaps/Temp/World_0_Rad0.dds", 0u},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        g_arrRadiosityTechniques.clear();
        eCMeshResource2 &               Wall = NewSquare("wall", 40.0f);
        eCRadiosityFileTestPreprocessor Preprocessor;
        ASSERT_EQ(Preprocessor.AddLightmap(bCString("World")), 0);
        ASSERT_TRUE(Preprocessor.AddMesh(0, &Wall, 1.0f, Identity(), Case.m_bMeshRadiosity));
        eCLightmapPreprocessor::eSLightmap & Lightmap = Preprocessor.AccessLightmap(0);
        // Preparing alone is enough to get pages and charts. No incremental file is written in
        // this test.
        ASSERT_TRUE(Preprocessor.PrepareLightMap(Lightmap));
        ASSERT_EQ(Lightmap.m_arrImages.GetCount(), 1);
        eCLightmapPreprocessor::eSLightmapImage & Page = Lightmap.m_arrImages[0];
        Page.m_bRadiosity                              = TSTrue;
        FaultCapture Faults;

        Preprocessor.RenderRadiosityPass(Page, Lightmap, Case.m_iPass);

        // One accumulation per sampled direction of a radiosity mesh.
        TSI32 iAccumulations = 0;
        for (std::string const & strTechnique : g_arrRadiosityTechniques)
            iAccumulations += strTechnique == "AccumulateRadiositySamples" ? 1 : 0;
        // The radiosity mesh is sampled in 128 directions, one accumulation each. Without such a
        // mesh there must be none at all.
        EXPECT_EQ(iAccumulations, Case.m_bMeshRadiosity ? 128 : 0);
        ASSERT_TRUE(Sandbox.Exists(Case.m_pcFile));
        EXPECT_FALSE(Faults.Reported("could not")) << "the image was written";
        SPageImage const Saved = DecodePage(Sandbox.Read(Case.m_pcFile));
        EXPECT_EQ(Saved.m_enuFormat, G::eEColorFormat_A8R8G8B8);
        EXPECT_EQ(Saved.m_u32Size, 1024u);
        ASSERT_EQ(Saved.m_arrTexels.size(), std::size_t(1024) * 1024);
        // The first texel, the one in row 512 and column 300, and the last. A picture drawn only
        // in part or at a smaller size would miss at least one of them.
        for (TSU32 u32At : {0u, 512u * 1024u + 300u, 1024u * 1024u - 1u})
            EXPECT_EQ(Saved.m_arrTexels[u32At], Case.m_u32Texel) << "texel " << u32At;
        ASSERT_NE(Preprocessor.GetRadiosityImage(), nullptr);
        EXPECT_EQ(Preprocessor.GetRadiosityImage()->GetLayersDescription().m_u32Width, 1024u);
        // Removes the image of this case, so nothing of it is left in the sandbox for the next
        // one.
        std::filesystem::remove(Sandbox.Path(Case.m_pcFile));
    }
    eCLightmapPreprocessor::SetLightmapHooks(Old);
}

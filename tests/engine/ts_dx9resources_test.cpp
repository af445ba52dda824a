/*
 * Drives the Direct3D 9 resource classes through the engine's device: textures, cube maps,
 * volumes, buffers, primitives, fonts, sprites and the instance. Small DDS and TGA images are
 * built in memory, loaded through the device factories, and checked by the description that comes
 * back, by locked pixels or by the bytes of saved files. Where the number of Direct3D calls
 * matters, a test clears the call log, acts, and then reads the counters. The shared fixture
 * supplies the device and a temporary folder, and its teardown expects no live Direct3D object, so
 * a test must unbind and release what it made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/math/ts_vector2.h"
#include "engine/components/gfx/dx9/ts_dx9buffers.h"
#include "engine/components/gfx/dx9/ts_dx9cubemap.h"
#include "engine/components/gfx/dx9/ts_dx9font.h"
#include "engine/components/gfx/dx9/ts_dx9instance.h"
#include "engine/components/gfx/dx9/ts_dx9primitive.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "support/ts_tempfolder.h"
#include "ts_dx9testing.h"

namespace
{
    typedef eCGfxShared G;

    // Zero levels asks for the full mip chain: a 16x16 texture then gets five levels (16, 8, 4, 2,
    // 1). Depth, usage and the cube flag keep the defaults of the description, so tests that need
    // them set them afterwards.
    G::eSGfxLayersDesc MakeDesc(TSU32 a_u32Width, TSU32 a_u32Height, G::eEColorFormat a_enuFormat,
                                TSU32 a_u32Levels = 0, G::eEPoolType a_enuPool = G::eEPoolType_Managed)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = a_u32Width;
        Desc.m_u32Height    = a_u32Height;
        Desc.m_u32MipLevels = a_u32Levels;
        Desc.m_enuFormat    = a_enuFormat;
        Desc.m_enuPool      = a_enuPool;
        return Desc;
    }

    // A DDS file of the given levels (a cube map with six faces when asked).
    std::vector<TSU8> MakeDDS(TSU32 a_u32Side, TSU32 a_u32Levels, D3DFORMAT a_enuFormat, bool a_bCube = false)
    {
        d3d9::image::SFile File;
        File.m_Info.m_u32Width = File.m_Info.m_u32Height = a_u32Side;
        File.m_Info.m_u32Levels                          = a_u32Levels;
        File.m_Info.m_enuFormat                          = a_enuFormat;
        File.m_Info.m_enuType                            = a_bCube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
        File.m_Info.m_enuFile                            = d3d9::image::EFile::DDS;
        File.m_u32Faces                                  = a_bCube ? 6 : 1;
        // Pictures are stored face by face, and within a face from the largest level down. A cube
        // of side 16 with five levels therefore holds 30 pictures, with level 0 of face 1 at index
        // 5.
        for (TSU32 f = 0; f < File.m_u32Faces; ++f)
            for (TSU32 l = 0; l < a_u32Levels; ++l)
            {
                d3d9::image::SPicture Picture;
                Picture.m_enuFormat = a_enuFormat;
                // The shift would reach 0 once more levels are asked than the side can halve, so
                // the side is held at 1. With side 64, level 6 is 64 >> 6 = 1.
                Picture.m_u32Width = Picture.m_u32Height = std::max(1u, a_u32Side >> l);
                // EXPECT is used here because the ASSERT macros return without a value, which does
                // not compile in a function that returns the bytes.
                EXPECT_TRUE(Picture.Allocate());
                // One byte value fills a whole level, with the face in the high digit and the
                // level in the low one: face 2, level 1 is filled with 0x21. Compressed formats
                // are not filled, as their bytes are blocks and not plain texels.
                if (!d3d9::image::IsCompressed(a_enuFormat))
                    std::memset(Picture.OwnBits(), static_cast<int>(0x10 * f + l), Picture.m_arrOwn.size());
                File.m_arrPictures.push_back(std::move(Picture));
            }
        std::vector<TSU8> arrBytes;
        EXPECT_TRUE(d3d9::image::WriteDDS(File, arrBytes));
        return arrBytes;
    }

    // The pixels stay as Allocate leaves them, because the tests that load these bytes look at
    // sizes and level counts, not at colors.
    std::vector<TSU8> MakeTGA(TSU32 a_u32Width, TSU32 a_u32Height)
    {
        d3d9::image::SPicture Picture;
        Picture.m_enuFormat = D3DFMT_A8R8G8B8;
        Picture.m_u32Width  = a_u32Width;
        Picture.m_u32Height = a_u32Height;
        EXPECT_TRUE(Picture.Allocate());
        std::vector<TSU8> arrBytes;
        EXPECT_TRUE(d3d9::image::WriteTGA(Picture, arrBytes));
        return arrBytes;
    }

    // Reads raw bytes with no whitespace skipped. A file that cannot be opened gives an empty
    // vector rather than an error, so callers check the size before they compare any bytes.
    std::vector<TSU8> ReadFile(std::string const & a_strPath)
    {
        std::ifstream Stream(a_strPath, std::ios::binary);
        return std::vector<TSU8>(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
    }

    // The draw callback is a plain function without a context pointer, so its totals live in
    // globals. They run on across tests, and a test that reads them must zero them first or
    // compare against a saved value.
    TSU32 g_u32DrawCalls = 0, g_u32DrawnPrimitives = 0;
    void  CountDraw(TSU32, TSU32 a_u32Primitives, G::eEPrimitiveType)
    {
        ++g_u32DrawCalls;
        g_u32DrawnPrimitives += a_u32Primitives;
    }

    class DX9ResourcesTest : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            // The base goes first because it creates the device and zeroes the hook counter and
            // the call log that the tests build on.
            DX9DeviceTest::SetUp();
            m_strFolder = g_MakeTempFolder("dx9resources_");
        }
        void TearDown() override
        {
            // These two switches are static and the callbacks could outlast a test as well, so all
            // are put back here, whether the test passed or stopped early at an ASSERT. The
            // callbacks need the device, which the base teardown releases.
            eCDX9Texture::sForceLowestMipMapLevel(false);
            eCDX9Primitive::SetIgnoreDrawCalls(false);
            m_pDevice->SetTextureCreateCallback(nullptr);
            m_pDevice->SetDrawCallback(nullptr);
            std::filesystem::remove_all(m_strFolder);
            // Must come last: it sets the device free and then expects a live object count of 0. A
            // texture or buffer that a test forgot to release shows up there, not in the test
            // body.
            DX9DeviceTest::TearDown();
        }

        std::string Path(char const * a_pcName) const { return m_strFolder + "/" + a_pcName; }
        // A path no file can be made at: its folder is a file.
        std::string Blocked(char const * a_pcName) const
        {
            // The temporary stream is destroyed at the end of the statement, so the file is closed
            // and on disk before the path is returned. For "shot.dds" the result ends in
            // "blocker/shot.dds", and opening it fails because "blocker" is no folder.
            std::ofstream(Path("blocker")) << "x";
            return Path("blocker") + "/" + a_pcName;
        }

        // The caller owns the returned texture and must release it. A failed creation is recorded
        // as a test failure but does not stop the test.
        eCAPITexture * NewTexture(G::eSGfxLayersDesc const & a_Desc)
        {
            eCAPITexture * pTexture = nullptr;
            EXPECT_EQ(m_pDevice->CreateTexture(a_Desc, &pTexture), bEResult_Ok);
            return pTexture;
        }

        std::string m_strFolder;
    };
} // namespace

// --- factories and loading ------------------------------------------------------------------

TEST_F(DX9ResourcesTest, FactoryHandsOutTheObjectAlsoWhenCreationFails)
{
    // The hook adds to a counter that the fixture zeroes for each test, so the totals below count
    // only creations made here.
    m_pDevice->SetTextureCreateCallback(&g_CountHook);
    eCAPITexture * pTexture = NewTexture(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8));
    ASSERT_NE(pTexture, nullptr);
    EXPECT_EQ(g_u32HookCalls, 1u);
    G::eSGfxLockedRect Locked;
    EXPECT_EQ(pTexture->LockRect(0, &Locked, nullptr, 0), bEResult_Ok);
    // 16 texels of 4 bytes make a row of 64 bytes.
    EXPECT_EQ(Locked.m_iPitch, 64);
    EXPECT_EQ(pTexture->UnlockRect(0), bEResult_Ok);
    // Release answers the references that are left, so 0 proves that the factory handed out the
    // only one.
    EXPECT_EQ(pTexture->Release(), 0u);

    // A failed creation: result 0, an empty object that answers 0, which the
    // caller releases.
    d3d9::FailNext(d3d9::ECall::CreateTexture, E_OUTOFMEMORY);
    eCAPITexture * pFailed = nullptr;
    EXPECT_EQ(m_pDevice->CreateTexture(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8), &pFailed), bEResult_False);
    ASSERT_NE(pFailed, nullptr);
    // The count goes from 1 to 2, so the create callback also runs for a creation that fails.
    EXPECT_EQ(g_u32HookCalls, 2u);
    EXPECT_EQ(pFailed->LockRect(0, &Locked, nullptr, 0), bEResult_False);
    EXPECT_EQ(pFailed->SetTexture(0), bEResult_False);
    EXPECT_EQ(pFailed->Release(), 0u);
}

TEST_F(DX9ResourcesTest, TextureFromMemoryTakesSizesAndClampsTheSkip)
{
    // A single-level scratch image of no size gets the file's exact size.
    std::vector<TSU8>  arrTGA   = MakeTGA(24, 10);
    // Size 0 and an unknown format leave both to the file. The image is 24 by 10, neither a power
    // of two, so any rounding of the size would show in the checks below.
    G::eSGfxLayersDesc Scratch  = MakeDesc(0, 0, G::eEColorFormat_Unknown, 1, G::eEPoolType_Scratch);
    eCAPITexture *     pTexture = nullptr;
    ASSERT_EQ(
        m_pDevice->CreateTextureFromMemory(Scratch, 0, arrTGA.data(), static_cast<TSU32>(arrTGA.size()), &pTexture),
        bEResult_Ok);
    // The description is passed by reference and written back with what was really created.
    EXPECT_EQ(Scratch.m_u32Width, 24u);
    EXPECT_EQ(Scratch.m_u32Height, 10u);
    pTexture->Release();

    // Skip 5 with three levels asked loads with skip 2.
    std::vector<TSU8>  arrDDS = MakeDDS(64, 7, D3DFMT_A8R8G8B8);
    G::eSGfxLayersDesc Desc   = MakeDesc(0, 0, G::eEColorFormat_Unknown, 3);
    ASSERT_EQ(m_pDevice->CreateTextureFromMemory(Desc, 5, arrDDS.data(), static_cast<TSU32>(arrDDS.size()), &pTexture),
              bEResult_Ok);
    // The skip may be at most the asked level count less one, here 3 - 1 = 2, which gives 64 >> 2
    // = 16. An unclamped skip of 5 would give a width of 2, too small for three levels.
    EXPECT_EQ(Desc.m_u32Width, 16u);
    EXPECT_EQ(Desc.m_u32MipLevels, 3u);
    pTexture->Release();

    // Bytes that are no image: 0, and the object released by the caller.
    std::vector<TSU8> arrBad(arrDDS.begin(), arrDDS.begin() + 60);
    // The load above wrote its size and format into the description, so it is filled anew before
    // the next attempt. The 60 bytes passed end inside the DDS header, which is 128 bytes long
    // with its magic.
    Desc = MakeDesc(0, 0, G::eEColorFormat_Unknown, 0);
    EXPECT_EQ(m_pDevice->CreateTextureFromMemory(Desc, 0, arrBad.data(), 60, &pTexture), bEResult_False);
    if (pTexture)
        pTexture->Release();
}

TEST_F(DX9ResourcesTest, CreateImageFromMemoryChoosesLevelsByTheFile)
{
    // A negative level count selects a mode, and its meaning depends on the file. For a DDS both
    // -1 and -2 keep the stored levels and honor the skip. For a TGA, -1 builds the full chain and
    // -2 makes a single level, with the skip having no effect.
    struct SCase
    {
        char const * pcName;
        bool         bDDS;
        TSI32        iMips;
        TSU8         u8Skip;
        TSU32        u32Width;
        TSU32        u32Levels;
    } const arrCases[] = {
        {"DDS as stored, skip clamped to 8", true, -1, 12, 1, 1},
        {"DDS as stored, skip 2", true, -2, 2, 64, 7},
        {"DDS whole", true, -1, 0, 256, 9},
        {"TGA full chain, skip ignored", false, -1, 12, 32, 6},
        {"TGA one level", false, -2, 0, 32, 1},
    };
    // Side 256 has nine levels, so the largest usable skip is 8. Skip 12 becomes 8 and leaves 256
    // >> 8 = 1 with one level, while skip 2 leaves 256 >> 2 = 64 with 9 - 2 = 7 levels.
    std::vector<TSU8> const arrDDS = MakeDDS(256, 9, D3DFMT_A8R8G8B8);
    // A side of 32 gives a full chain of six levels: 32, 16, 8, 4, 2, 1.
    std::vector<TSU8> const arrTGA = MakeTGA(32, 32);
    for (auto const & Case : arrCases)
    {
        std::vector<TSU8> const & arrBytes = Case.bDDS ? arrDDS : arrTGA;
        G::eSGfxLayersDesc        Desc;
        // The object comes back untyped because it may be a texture or a cube map. The cube flag
        // in the description tells which, and the cast must follow it, since a void pointer
        // carries no type to check.
        void *                    pObject = nullptr;
        ASSERT_EQ(m_pDevice->CreateImageFromMemory(G::eEPoolType_Managed, Case.iMips, Case.u8Skip, arrBytes.data(),
                                                   static_cast<TSU32>(arrBytes.size()), Desc, pObject),
                  bEResult_Ok)
            << Case.pcName;
        EXPECT_EQ(Desc.m_u32Width, Case.u32Width) << Case.pcName;
        EXPECT_EQ(Desc.m_u32MipLevels, Case.u32Levels) << Case.pcName;
        EXPECT_EQ(Desc.m_u8CubeMap, 0) << Case.pcName;
        static_cast<eCAPITexture *>(pObject)->Release();
    }

    std::vector<TSU8> const arrCube = MakeDDS(16, 5, D3DFMT_A8R8G8B8, true);
    G::eSGfxLayersDesc      Desc;
    void *                  pObject = nullptr;
    ASSERT_EQ(m_pDevice->CreateImageFromMemory(G::eEPoolType_Managed, -1, 3, arrCube.data(),
                                               static_cast<TSU32>(arrCube.size()), Desc, pObject),
              bEResult_Ok);
    EXPECT_EQ(Desc.m_u8CubeMap, 1);
    // The skip applies to cube faces as well: 16 >> 3 = 2. It lies under the limit of 4 that five
    // levels allow, so nothing is clamped.
    EXPECT_EQ(Desc.m_u32Width, 2u);
    static_cast<eCAPICubeMap *>(pObject)->Release();
}

TEST_F(DX9ResourcesTest, ImageInfoFromFileZeroesTheRecordOfAnUnreadableFile)
{
    eCAPIDevice::eSImageInfo Info;
    // A nonzero value is planted so that the 0 expected below can only come from the call, not
    // from a default.
    Info.m_u32Width = 77;
    EXPECT_EQ(m_pDevice->GetImageInfoFromFile(bCString(Path("missing.dds").c_str()), Info), bEResult_False);
    EXPECT_EQ(Info.m_u32Width, 0u);
    EXPECT_EQ(Info.m_u32Format, 0u);

    std::vector<TSU8> const arrCube = MakeDDS(8, 4, D3DFMT_A8R8G8B8, true);
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // device reads the file back.
    std::ofstream(Path("cube.dds"), std::ios::binary)
        .write(reinterpret_cast<char const *>(arrCube.data()), static_cast<std::streamsize>(arrCube.size()));
    ASSERT_EQ(m_pDevice->GetImageInfoFromFile(bCString(Path("cube.dds").c_str()), Info), bEResult_Ok);
    EXPECT_TRUE(Info.m_bIsCubeMap);
    EXPECT_FALSE(Info.m_bIsVolume);
    EXPECT_EQ(Info.m_u32Width, 8u);
    EXPECT_EQ(Info.m_u32MipLevels, 4u);

    G::eSGfxImageInfo MemoryInfo;
    ASSERT_EQ(m_pDevice->GetImageInfoFromMemory(arrCube.data(), static_cast<TSU32>(arrCube.size()), MemoryInfo),
              bEResult_Ok);
    // 5 is the Direct3D resource type D3DRTYPE_CUBETEXTURE, and the 4 below is the D3DX file
    // format number for DDS.
    EXPECT_EQ(MemoryInfo.m_u32ResourceType, 5u);
    EXPECT_EQ(MemoryInfo.m_u32FileFormat, 4u);
    // The length 7 covers the letters without the terminator. Text that matches no image format
    // has to give a failure.
    EXPECT_EQ(m_pDevice->GetImageInfoFromMemory("nothing", 7, MemoryInfo), bEResult_False);
}

TEST_F(DX9ResourcesTest, CheckDeviceFormatAsksForBlendingAndTheResourceType)
{
    // The usage gains the blending query; the resource type follows the
    // description (depth 2 or more a volume, else the cube flag).
    struct SCase
    {
        // Types 3, 4 and 5 are Direct3D's texture, volume texture and cube texture. The row with
        // depth 2 and the cube flag shows that depth wins, and the row with depth 1 shows that a
        // single slice still counts as a flat texture.
        TSU32 u32Depth;
        TSU8  u8Cube;
        bool  bBlending;
        // 0x80001 is the usage 0x1 set below combined with 0x80000, Direct3D's query for blending
        // after the pixel shader. The usage of the description has to survive, so the bit is added
        // and does not replace it.
        TSU32 u32Usage, u32Type;
    } const arrCases[] = {
        {0, 0, true, 0x80001, 3}, {0, 0, false, 0x1, 3},    {0, 1, false, 0x1, 5},
        {2, 1, false, 0x1, 4},    {1, 0, true, 0x80001, 3},
    };
    for (auto const & Case : arrCases)
    {
        G::eSGfxLayersDesc Desc = MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8);
        Desc.m_u32Usage         = 0x1;
        Desc.m_u32Depth         = Case.u32Depth;
        Desc.m_u8CubeMap        = Case.u8Cube;
        // Cleared for each row, so that the count of 1 and the last log entry both belong to this
        // check alone.
        d3d9::ClearCalls();
        EXPECT_EQ(m_pDevice->CheckDeviceFormat(Desc, Case.bBlending), bEResult_Ok);
        ASSERT_EQ(Calls(d3d9::ECall::D3D_CheckDeviceFormat), 1u);
        // The format check is the newest entry, hence size - 1. Its arguments 1 and 2 hold the
        // usage and the resource type.
        d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1);
        EXPECT_EQ(Record.m_arrArgs[1], Case.u32Usage);
        EXPECT_EQ(Record.m_arrArgs[2], Case.u32Type);
    }
    EXPECT_EQ(m_pDevice->CheckDeviceFormat(MakeDesc(16, 16, static_cast<G::eEColorFormat>(0x7777)), false),
              bEResult_False);
}

// --- texture operations ---------------------------------------------------------------------

TEST_F(DX9ResourcesTest, BindingTwiceReachesDirect3DOnceAndLowestMipIsForced)
{
    eCAPITexture * pTexture = NewTexture(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8));
    // Creation may log calls of its own, so the log is cleared before the binds are counted.
    d3d9::ClearCalls();
    EXPECT_EQ(pTexture->SetTexture(0), bEResult_Ok);
    EXPECT_EQ(pTexture->SetTexture(0), bEResult_Ok);
    // The second bind of the same texture to the same stage is filtered out before it reaches
    // Direct3D. With forcing off, no level of detail is set either.
    EXPECT_EQ(Calls(d3d9::ECall::SetTexture), 1u);
    EXPECT_EQ(Calls(d3d9::ECall::Texture_SetLOD), 0u);

    m_pDevice->SetForceLowestMipMapLevel(true);
    bool bForce = false;
    m_pDevice->GetForceLowestMipMapLevel(bForce);
    EXPECT_TRUE(bForce);
    // The texture is already bound to stage 0, yet the changed switch still has to reach it. The
    // level of detail is therefore handled apart from the filter for repeated binds.
    EXPECT_EQ(pTexture->SetTexture(0), bEResult_Ok);
    EXPECT_EQ(Calls(d3d9::ECall::Texture_SetLOD), 1u);
    IDirect3DTexture9 * pD3D = nullptr;
    static_cast<eCDX9Texture *>(pTexture)->GetTextureHandle(&pD3D);
    // The 16x16 texture has five levels, so the lowest one has index 4.
    EXPECT_EQ(pD3D->GetLOD(), 4u);
    m_pDevice->SetForceLowestMipMapLevel(false);
    // Turning the switch off does not itself touch the texture here; the check comes after another
    // bind, which brings the level of detail back to 0.
    EXPECT_EQ(pTexture->SetTexture(1), bEResult_Ok);
    EXPECT_EQ(pD3D->GetLOD(), 0u);
    // Both stages are cleared before the release, since a texture still bound to the device would
    // be kept alive by it.
    m_pDevice->SetTextureNULL(0);
    m_pDevice->SetTextureNULL(1);
    pTexture->Release();
}

TEST_F(DX9ResourcesTest, ConvertFromCopiesLevelsWithAnOffset)
{
    eCAPITexture *     pSource = NewTexture(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8));
    G::eSGfxLockedRect Locked;
    ASSERT_EQ(pSource->LockRect(2, &Locked, nullptr, 0), bEResult_Ok);
    // Rows are stepped in bytes by the pitch and texels in units of 4 bytes. The pitch can be
    // wider than the 16 bytes of a row, so the level must not be filled as one flat block. Level 2
    // of a 16x16 texture is 4x4, hence the bounds.
    for (TSU32 y = 0; y < 4; ++y)
        for (TSU32 x = 0; x < 4; ++x)
            reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(Locked.m_pBits) + y * Locked.m_iPitch)[x] = 0xFF203040;
    pSource->UnlockRect(2);

    eCAPITexture * pTarget = NewTexture(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8));
    // The last argument is the source level that feeds level 0 of the target. Level 2 of the
    // source is 16 >> 2 = 4 texels wide, the size of the target, so the point filter copies
    // without scaling.
    ASSERT_EQ(pTarget->ConvertFrom(pSource, G::eECopyFilter_Point, true, 2), bEResult_Ok);
    TSI32  iPitch = 0;
    void * pBits  = nullptr;
    ASSERT_EQ(pTarget->LockImageLayer(0, D3DLOCK_READONLY, &iPitch, &pBits), bEResult_Ok);
    EXPECT_EQ(*static_cast<TSU32 *>(pBits), 0xFF203040u);
    pTarget->UnlockImageLayer(0);
    // Locking a level the texture does not have fails.
    EXPECT_EQ(pTarget->LockImageLayer(3, 0, &iPitch, &pBits), bEResult_False);
    pTarget->Release();
    pSource->Release();
}

TEST_F(DX9ResourcesTest, SaveTextureWritesTheFormatOfTheExtension)
{
    eCAPITexture * pTexture = NewTexture(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1));
    struct SCase
    {
        // The message flag marks the rows that fall back to DDS. There the call still succeeds and
        // the file keeps its asked name, so "shot.png" holds DDS bytes. "shot.JPG" shows that the
        // case of the extension does not matter.
        char const * pcName;
        char const * pcMagic;
        bool         bMessage;
    } const arrCases[] = {
        {"shot.bmp", "BM", false},  {"shot.JPG", "\xFF\xD8", false}, {"shot.dds", "DDS ", false},
        {"shot.png", "DDS ", true}, {"shot", "DDS ", true},
    };
    for (auto const & Case : arrCases)
    {
        std::string const strPath = Path(Case.pcName);
        // The save call gets a writable buffer. Copying the characters of the string leaves out
        // the terminator, so it is added by hand.
        std::vector<char> arrPath(strPath.begin(), strPath.end());
        arrPath.push_back(0);
        // Made inside the loop so that each row starts with empty text. Otherwise the message of
        // one fallback row would still be found in the next.
        CDebugCapture Capture;
        ASSERT_EQ(pTexture->SaveTextureToFile(arrPath.data()), bEResult_Ok) << Case.pcName;
        std::vector<TSU8> const arrBytes = ReadFile(strPath);
        // Guards the comparison below, which would read past the end of a file shorter than the
        // magic.
        ASSERT_GE(arrBytes.size(), std::strlen(Case.pcMagic)) << Case.pcName;
        EXPECT_EQ(std::memcmp(arrBytes.data(), Case.pcMagic, std::strlen(Case.pcMagic)), 0) << Case.pcName;
        EXPECT_EQ(Capture.Text().find("Saving as dds!") != std::string::npos, Case.bMessage) << Case.pcName;
    }
    // A file that cannot be made is a failure, with its message.
    std::string const strBad = Blocked("shot.dds");
    std::vector<char> arrBad(strBad.begin(), strBad.end());
    arrBad.push_back(0);
    CDebugCapture Capture;
    EXPECT_EQ(pTexture->SaveTextureToFile(arrBad.data()), bEResult_False);
    EXPECT_NE(Capture.Text().find("Couldn't open file to write texture"), std::string::npos);

    bCMemoryStream Stream;
    ASSERT_EQ(pTexture->SaveTextureToMemory(Stream), bEResult_Ok);
    // The stream is handed back at its start, so a caller can read the image without seeking
    // first.
    EXPECT_EQ(Stream.GetPosition(), 0);
    EXPECT_EQ(std::memcmp(Stream.GetBuffer(4), "DDS ", 4), 0);
    pTexture->Release();
}

TEST_F(DX9ResourcesTest, ScreenshotIsWrittenInTheFormatItsExtensionNames)
{
    struct SCase
    {
        // Unlike a texture save, a screenshot can be a real PNG, and an unknown extension falls
        // back to BMP and not to DDS.
        char const * pcName;
        char const * pcMagic;
    } const arrCases[] = {{"s.JPG", "\xFF\xD8"}, {"s.bmp", "BM"}, {"s.tga", ""}, {"s.png", "\x89PNG"}, {"s.xyz", "BM"}};
    for (auto const & Case : arrCases)
    {
        std::string const strPath = Path(Case.pcName);
        std::vector<char> arrPath(strPath.begin(), strPath.end());
        arrPath.push_back(0);
        ASSERT_EQ(m_pDevice->SaveBackbufferToFile(arrPath.data()), bEResult_Ok) << Case.pcName;
        std::vector<TSU8> const arrBytes = ReadFile(strPath);
        ASSERT_FALSE(arrBytes.empty()) << Case.pcName;
        EXPECT_EQ(std::memcmp(arrBytes.data(), Case.pcMagic, std::strlen(Case.pcMagic)), 0) << Case.pcName;
        // The first bytes alone would also match a damaged file, so the header is parsed too and
        // must give the size of the back buffer, 64 by 32.
        d3d9::image::SInfo Info;
        std::string        strError;
        ASSERT_TRUE(d3d9::image::ReadInfo(arrBytes.data(), arrBytes.size(), Info, strError)) << strError;
        EXPECT_EQ(Info.m_u32Width, 64u);
        EXPECT_EQ(Info.m_u32Height, 32u);
    }
    // A screenshot that cannot be written is not reported as saved.
    std::string const strBad = Blocked("s.bmp");
    std::vector<char> arrBad(strBad.begin(), strBad.end());
    arrBad.push_back(0);
    EXPECT_EQ(m_pDevice->SaveBackbufferToFile(arrBad.data()), bEResult_False);

    bCMemoryStream Stream;
    ASSERT_EQ(m_pDevice->SaveBackbufferToMemory(Stream), bEResult_Ok);
    EXPECT_EQ(Stream.GetPosition(), 0);
    // In memory there is no extension to choose by, and the result is a JPEG, which starts with FF
    // D8.
    EXPECT_EQ(std::memcmp(Stream.GetBuffer(2), "\xFF\xD8", 2), 0);
}

// --- volumes and buffers --------------------------------------------------------------------

TEST_F(DX9ResourcesTest, VolumeLocksWholeLevelsAndBindsOnce)
{
    // Two levels exist, 0 and 1, so the lock of level 2 below is the first one out of range.
    G::eSGfxLayersDesc Desc = MakeDesc(8, 4, G::eEColorFormat_A8R8G8B8, 2);
    Desc.m_u32Depth         = 2;
    eCAPIVolume * pVolume   = nullptr;
    ASSERT_EQ(m_pDevice->CreateVolume(Desc, &pVolume), bEResult_Ok);
    TSI32  iRow = 0, iSlice = 0;
    void * pBits = nullptr;
    ASSERT_EQ(pVolume->LockVolumeBox(0, 0, &iRow, &iSlice, &pBits), bEResult_Ok);
    // A row is 8 texels of 4 bytes, 32 bytes. A slice is four such rows, 128 bytes.
    EXPECT_EQ(iRow, 32);
    EXPECT_EQ(iSlice, 128);
    EXPECT_EQ(pVolume->UnlockVolumeBox(0), bEResult_Ok);
    EXPECT_EQ(pVolume->LockVolumeBox(2, 0, &iRow, &iSlice, &pBits), bEResult_False);
    d3d9::ClearCalls();
    EXPECT_EQ(pVolume->SetVolume(4), bEResult_Ok);
    EXPECT_EQ(pVolume->SetVolume(4), bEResult_Ok);
    // A volume is bound through the same SetTexture call as a flat texture, and the repeated bind
    // is filtered in the same way.
    EXPECT_EQ(Calls(d3d9::ECall::SetTexture), 1u);
    m_pDevice->SetTextureNULL(4);
    pVolume->Release();
}

TEST_F(DX9ResourcesTest, BuffersTakeTheirStrideAndRefuseLocksBeyondTheirEnd)
{
    G::eSGfxVertexBufDesc FVFDesc;
    FVFDesc.m_u32Size      = 160;
    FVFDesc.m_u32FVF       = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    FVFDesc.m_enuPool      = G::eEPoolType_Managed;
    // A deliberately wrong stride. When a vertex format is given, the stride comes from it: 12
    // bytes of position and 4 of color make 16, and the 99 must be ignored.
    FVFDesc.m_u32Stride    = 99;
    eCAPIVertexData * pFVF = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexData(FVFDesc, &pFVF), bEResult_Ok);
    G::eSGfxVertexBufDesc DeclDesc = FVFDesc;
    // Without a vertex format there is nothing to work the stride out from, so the value in the
    // description counts.
    DeclDesc.m_u32FVF              = 0;
    DeclDesc.m_u32Stride           = 20;
    eCAPIVertexData * pDecl        = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexData(DeclDesc, &pDecl), bEResult_Ok);

    eCDX9Primitive * pPrimitive = nullptr;
    {
        // The factory returns the base interface, while the stride getter is called on the
        // Direct3D 9 class, hence the cast.
        eCAPIPrimitive * p = nullptr;
        ASSERT_EQ(m_pDevice->CreatePrimititve(&p), bEResult_Ok);
        pPrimitive = static_cast<eCDX9Primitive *>(p);
    }
    pPrimitive->SetStream(0, pFVF);
    pPrimitive->SetStream(1, pDecl);
    EXPECT_EQ(pPrimitive->GetStreamStride(0), 16u); // from the vertex format
    EXPECT_EQ(pPrimitive->GetStreamStride(1), 20u); // from the description
    // A primitive is destroyed with delete, not with Release as the buffers are. It goes before
    // the buffers it was given as streams.
    delete pPrimitive;

    G::eSGfxVertexBufDesc Read;
    ASSERT_EQ(pFVF->GetDesc(&Read), bEResult_Ok);
    EXPECT_EQ(Read.m_u32Size, 160u);
    EXPECT_EQ(Read.m_u32FVF, FVFDesc.m_u32FVF);

    struct SCase
    {
        // The buffer has 160 bytes, and a lock may end exactly there: 150 + 10 passes, 150 + 11
        // does not. An offset of 160 with size 0 is still allowed, 161 is not. In the last row 8 +
        // 0xFFFFFFF8 wraps to 0 in 32 bits, so a plain sum compared with the size would wrongly
        // let it through.
        TSU32 u32Offset, u32Size;
        bool  bOk;
    } const arrCases[] = {{0, 0, true},   {0, 160, true},  {150, 10, true}, {150, 11, false},
                          {160, 0, true}, {161, 0, false}, {200, 4, false}, {8, 0xFFFFFFF8u, false}};
    for (auto const & Case : arrCases)
    {
        TSU8 * pData = nullptr;
        EXPECT_EQ(pFVF->LockBuffer(Case.u32Offset, Case.u32Size, 0, &pData) == bEResult_Ok, Case.bOk)
            << Case.u32Offset << " + " << Case.u32Size;
        // Only a lock that succeeded is paired with an unlock.
        if (Case.bOk)
        {
            EXPECT_NE(pData, nullptr);
            pFVF->UnlockBuffer();
        }
    }

    G::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size   = 12;
    IndexDesc.m_enuPool   = G::eEPoolType_Managed;
    eCAPIIndexData * pIdx = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexData(IndexDesc, &pIdx), bEResult_Ok);
    TSU8 * pData = nullptr;
    // 4 + 9 = 13 exceeds the 12 bytes, while 4 + 8 = 12 ends exactly at the end.
    EXPECT_EQ(pIdx->LockBuffer(4, 9, 0, &pData), bEResult_False);
    EXPECT_EQ(pIdx->LockBuffer(4, 8, 0, &pData), bEResult_Ok);
    pIdx->UnlockBuffer();
    G::eSGfxIndexBufDesc IndexRead;
    ASSERT_EQ(pIdx->GetDesc(&IndexRead), bEResult_Ok);
    // 101 is D3DFMT_INDEX16, although the test never set a format itself.
    EXPECT_EQ(IndexRead.m_u32Format, 101u);
    pIdx->Release();
    pDecl->Release();
    pFVF->Release();
}

// --- primitives -----------------------------------------------------------------------------

TEST_F(DX9ResourcesTest, PrimitiveBindsOnlyWhatChangedAndUnbindsDisabledStreams)
{
    G::eSGfxVertexBufDesc VertexDesc;
    // Six vertices of 16 bytes, matching the six indices and the two triangles drawn below.
    VertexDesc.m_u32Size       = 16 * 6;
    VertexDesc.m_u32FVF        = D3DFVF_XYZ | D3DFVF_DIFFUSE;
    VertexDesc.m_enuPool       = G::eEPoolType_Managed;
    eCAPIVertexData *pVertices = nullptr, *pSecond = nullptr;
    ASSERT_EQ(m_pDevice->CreateVertexData(VertexDesc, &pVertices), bEResult_Ok);
    ASSERT_EQ(m_pDevice->CreateVertexData(VertexDesc, &pSecond), bEResult_Ok);
    G::eSGfxIndexBufDesc IndexDesc;
    IndexDesc.m_u32Size       = 12;
    IndexDesc.m_enuPool       = G::eEPoolType_Managed;
    eCAPIIndexData * pIndices = nullptr;
    ASSERT_EQ(m_pDevice->CreateIndexData(IndexDesc, &pIndices), bEResult_Ok);
    TSU8 * pData = nullptr;
    // Offset 0 with size 0 locks the whole buffer, so all 12 bytes can be written.
    ASSERT_EQ(pIndices->LockBuffer(0, 0, 0, &pData), bEResult_Ok);
    TSU16 const arrIndices[6] = {0, 1, 2, 3, 4, 5};
    std::memcpy(pData, arrIndices, sizeof(arrIndices));
    pIndices->UnlockBuffer();

    eCAPIPrimitive * pPrimitive = nullptr;
    ASSERT_EQ(m_pDevice->CreatePrimititve(&pPrimitive), bEResult_Ok);
    pPrimitive->SetStream(0, pVertices);
    pPrimitive->SetStream(1, pSecond);
    pPrimitive->SetIndexData(pIndices);
    pPrimitive->SetFVF(VertexDesc.m_u32FVF);
    G::eSGfxDrawCallDesc Draw;
    // With this draw kind the primitive issues an indexed draw, as the call counts below confirm.
    Draw.m_u32DrawKind       = 1;
    Draw.m_enuPrimitiveType  = static_cast<G::eEPrimitiveType>(D3DPT_TRIANGLELIST);
    Draw.m_u32PrimitiveCount = 2;
    Draw.m_u32VertexCount    = 6;
    pPrimitive->SetDrawCallDescription(Draw);
    m_pDevice->SetDrawCallback(&CountDraw);
    g_u32DrawCalls = g_u32DrawnPrimitives = 0;

    // Direct3D accepts draws only between BeginScene and EndScene. The log is cleared after this
    // call so that it holds nothing but the work of the primitive.
    ASSERT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
    d3d9::ClearCalls();
    EXPECT_TRUE(pPrimitive->Execute());
    EXPECT_EQ(Calls(d3d9::ECall::SetStreamSource), 2u);
    EXPECT_EQ(Calls(d3d9::ECall::SetIndices), 1u);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);

    // The second execute only sets the vertex format and draws.
    d3d9::ClearCalls();
    EXPECT_TRUE(pPrimitive->Execute());
    // The streams and indices on the device still match those of the primitive, so they are not
    // sent again. This comparison relies on the engine's own record of the bindings, so bindings
    // changed behind its back would go unnoticed.
    EXPECT_EQ(Calls(d3d9::ECall::SetStreamSource), 0u);
    EXPECT_EQ(Calls(d3d9::ECall::SetIndices), 0u);
    EXPECT_EQ(Calls(d3d9::ECall::SetFVF), 1u);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);

    // A frequency reaches the device once, then only when it changes.
    pPrimitive->SetStreamSrcFrequency(0, 3);
    d3d9::ClearCalls();
    EXPECT_TRUE(pPrimitive->Execute());
    EXPECT_TRUE(pPrimitive->Execute());
    // Two draws but one call: the second finds the frequency unchanged.
    EXPECT_EQ(Calls(d3d9::ECall::SetStreamSourceFreq), 1u);
    TSU32 u32Frequency = 0;
    m_pD3D->GetStreamSourceFreq(0, &u32Frequency);
    EXPECT_EQ(u32Frequency, 3u);
    // Back to 1, the normal frequency. The setter only stores the value, and the device receives
    // it at the next Execute.
    pPrimitive->SetStreamSrcFrequency(0, 1);

    // A disabled stream is unbound at the next draw.
    pPrimitive->EnableStream(1, false);
    d3d9::ClearCalls();
    EXPECT_TRUE(pPrimitive->Execute());
    // The single call is the one that unbinds stream 1. Stream 0 is unchanged and costs nothing.
    EXPECT_EQ(Calls(d3d9::ECall::SetStreamSource), 1u);
    IDirect3DVertexBuffer9 * pBound    = nullptr;
    TSU32                    u32Offset = 0, u32Stride = 0;
    // GetStreamSource adds a reference to the buffer it returns. Here the result must be null, so
    // there is nothing to release.
    m_pD3D->GetStreamSource(1, &pBound, &u32Offset, &u32Stride);
    EXPECT_EQ(pBound, nullptr);

    // Ignored draws are still counted by the draw callback.
    eCDX9Primitive::SetIgnoreDrawCalls(true);
    d3d9::ClearCalls();
    // The counter has been running since the first Execute, so its present value is kept and only
    // the growth by one is checked.
    TSU32 const u32Counted = g_u32DrawCalls;
    EXPECT_TRUE(pPrimitive->Execute());
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 0u);
    EXPECT_EQ(g_u32DrawCalls, u32Counted + 1);
    // Stream index 4 is refused with false, and the primitive stays usable.
    EXPECT_EQ(pPrimitive->SetStream(4, pVertices), false);
    m_pDevice->EndScene();

    delete pPrimitive;
    // The draws left buffers bound to the device. They are unbound before the releases so that the
    // device does not keep them alive.
    m_pDevice->SetVertexDataNULL(0);
    m_pDevice->SetVertexDataNULL(1);
    m_pDevice->SetIndexDataNULL();
    pIndices->Release();
    pSecond->Release();
    pVertices->Release();
}

// --- cube maps ------------------------------------------------------------------------------

TEST_F(DX9ResourcesTest, CubeMapsConvertPerFaceAndSaveOnlyDDS)
{
    G::eSGfxLayersDesc Desc  = MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8, 3);
    eCAPICubeMap *     pCube = nullptr;
    ASSERT_EQ(m_pDevice->CreateCubeMap(Desc, &pCube), bEResult_Ok);
    for (TSU32 f = 0; f < 6; ++f)
    {
        G::eSGfxLockedRect Locked;
        // Only the first texel of level 1 is written, with the face number in its low bits. A
        // mix-up of faces during the conversion would then show as a wrong number.
        ASSERT_EQ(pCube->LockRect(static_cast<G::eECubeMapFace>(f), 1, &Locked, nullptr, 0), bEResult_Ok);
        *static_cast<TSU32 *>(Locked.m_pBits) = 0xFF000000u | f;
        pCube->UnlockRect(static_cast<G::eECubeMapFace>(f), 1);
    }
    G::eSGfxLayersDesc Small   = MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 2);
    eCAPICubeMap *     pTarget = nullptr;
    ASSERT_EQ(m_pDevice->CreateCubeMap(Small, &pTarget), bEResult_Ok);
    // Source level 1 is 16 >> 1 = 8 texels wide, the size of the target's level 0, so the first
    // texel of each face arrives unscaled.
    ASSERT_EQ(pTarget->ConvertFrom(pCube, G::eECopyFilter_Point, true, 1), bEResult_Ok);
    for (TSU32 f = 0; f < 6; ++f)
    {
        TSI32  iPitch = 0;
        void * pBits  = nullptr;
        // Mind the argument order: this lock takes the level first and then the face, while the
        // matching unlock below takes the face first and then the level.
        ASSERT_EQ(pTarget->LockCubeMapLayer(0, static_cast<G::eECubeMapFace>(f), D3DLOCK_READONLY, &iPitch, &pBits),
                  bEResult_Ok);
        EXPECT_EQ(*static_cast<TSU32 *>(pBits), 0xFF000000u | f);
        pTarget->UnlockCubeMapLayer(static_cast<G::eECubeMapFace>(f), 0);
    }

    // The name asks for PNG, but a cube map is saved as DDS whatever the extension says.
    std::string const strPath = Path("sky.png");
    std::vector<char> arrPath(strPath.begin(), strPath.end());
    arrPath.push_back(0);
    ASSERT_EQ(pTarget->SaveTextureToFile(arrPath.data()), bEResult_Ok);
    std::vector<TSU8> const arrBytes = ReadFile(strPath);
    ASSERT_GE(arrBytes.size(), 4u);
    EXPECT_EQ(std::memcmp(arrBytes.data(), "DDS ", 4), 0);
    d3d9::image::SInfo Info;
    std::string        strError;
    ASSERT_TRUE(d3d9::image::ReadInfo(arrBytes.data(), arrBytes.size(), Info, strError));
    // Confirms that the file describes a whole cube and not just one flat face.
    EXPECT_EQ(Info.m_enuType, D3DRTYPE_CUBETEXTURE);
    std::string const strBad = Blocked("sky.dds");
    std::vector<char> arrBad(strBad.begin(), strBad.end());
    arrBad.push_back(0);
    EXPECT_EQ(pTarget->SaveTextureToFile(arrBad.data()), bEResult_False);

    // From bytes, an explicit count of 2 clamps a skip of 3 to 1.
    G::eSGfxLayersDesc Loaded = MakeDesc(0, 0, G::eEColorFormat_Unknown, 2);
    eCAPICubeMap *     pFile  = nullptr;
    ASSERT_EQ(m_pDevice->CreateCubeMapFromMemory(Loaded, 3, const_cast<TSU8 *>(arrBytes.data()),
                                                 static_cast<TSU32>(arrBytes.size()), &pFile),
              bEResult_Ok);
    // The bytes come from the target saved above, whose side is 8. With the skip clamped to 2 - 1
    // = 1 the width is 8 >> 1 = 4.
    EXPECT_EQ(Loaded.m_u32Width, 4u);
    pFile->Release();
    pTarget->Release();
    pCube->Release();
}

// --- fonts and sprites ----------------------------------------------------------------------

TEST_F(DX9ResourcesTest, FontMeasuresAndSharesItsGlyphSheets)
{
    G::eSFontDesc Desc;
    Desc.m_iHeight     = 16;
    Desc.m_strFaceName = bCUnicodeString(u"Arial");
    eCAPIFont * pFont  = nullptr;
    ASSERT_EQ(m_pDevice->CreateFontA(Desc, &pFont), bEResult_Ok);
    // The description holds what the font made of it.
    EXPECT_NE(Desc.m_u32Weight, 0u);

    // The second argument switches the external leading off when it is 1. The bare height then
    // equals the 16 asked for, and the height with leading can only be the same or larger.
    TSI32 const iWithLeading    = pFont->CalcFontHeight(nullptr, 0);
    TSI32 const iWithoutLeading = pFont->CalcFontHeight(nullptr, 1);
    EXPECT_EQ(iWithoutLeading, 16);
    EXPECT_GE(iWithLeading, iWithoutLeading);
    EXPECT_GT(pFont->CalcCharWidth(nullptr, 0), 0);

    // Starts empty, so a positive right edge can only come from the measurement. The length -1
    // means that the text runs to its terminator.
    tagRECT     Rect    = {0, 0, 0, 0};
    TSI32 const iHeight = pFont->CalcTextRectA(nullptr, "Hello", -1, &Rect, 0);
    EXPECT_GT(iHeight, 0);
    EXPECT_GT(Rect.right, 0);

    // Glyph indices: a character the font lacks is marked 0xFFFF.
    TSU16   arrIndices[4] = {};
    // The call takes the pointer by reference, and an array cannot be passed that way, so it needs
    // a variable of its own.
    TSU16 * pIndices      = arrIndices;
    TSU16   u16Count      = 0;
    ASSERT_EQ(pFont->GetTextIndices(bCUnicodeString(u"Ab\uE000"), pIndices, u16Count), bEResult_Ok);
    EXPECT_EQ(u16Count, 3);
    // The text is two letters and U+E000, a private use character with no standard glyph. The
    // letters must get real and different indices, and the last one the marker.
    EXPECT_NE(arrIndices[0], 0xFFFF);
    EXPECT_NE(arrIndices[0], arrIndices[1]);
    EXPECT_EQ(arrIndices[2], 0xFFFF);

    bCRect             Box;
    bCVector2          vecCell;
    eCAPITexture *     pSheetA = nullptr, *pSheetB = nullptr;
    G::eSGfxLayersDesc SheetDesc;
    ASSERT_EQ(pFont->GetGlyphData(arrIndices[0], Box, vecCell, pSheetA, SheetDesc), bEResult_Ok);
    // The box, cell and sheet description are overwritten by this second call, so the size checks
    // below speak for the second glyph. Only the sheet pointers are kept apart, to show that both
    // glyphs lie on one texture.
    ASSERT_EQ(pFont->GetGlyphData(arrIndices[1], Box, vecCell, pSheetB, SheetDesc), bEResult_Ok);
    EXPECT_NE(pSheetA, nullptr);
    EXPECT_EQ(pSheetA, pSheetB);
    EXPECT_GT(SheetDesc.m_u32Width, 0u);
    EXPECT_GT(vecCell.GetX(), 0.0f);
    // The sheets are not released by the test, as they belong to the font. A sheet left over would
    // show in the live object count at teardown.
    EXPECT_EQ(pFont->Release(), 0u);
}

TEST_F(DX9ResourcesTest, SpriteRecordsWhatItDraws)
{
    eCAPISprite * pSprite = nullptr;
    ASSERT_EQ(m_pDevice->CreateSprite(&pSprite), bEResult_Ok);
    eCAPITexture * pTexture = NewTexture(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1));
    ASSERT_EQ(m_pDevice->BeginScene(), bEResult_Ok);
    ASSERT_EQ(pSprite->Begin(0), bEResult_Ok);
    // The order is left, top, right, bottom, so the record must show 1 as left and 6 as bottom.
    bCRect const   Source(1, 2, 5, 6);
    bCVector const Position(10.0f, 20.0f, 0.0f);
    ASSERT_EQ(pSprite->Draw(pTexture, &Source, nullptr, &Position, 0xFFFFFFFF), bEResult_Ok);
    IDirect3DTexture9 * pD3D = nullptr;
    static_cast<eCDX9Texture *>(pTexture)->GetTextureHandle(&pD3D);
    ID3DXSprite * pHandle = static_cast<eCDX9Sprite *>(pSprite)->GetHandle();
    // Read before End, so the draw is recorded when it is issued and not when the batch is
    // flushed.
    ASSERT_EQ(d3d9::GetSpriteRecordCount(pHandle), 1u);
    d3d9::SSpriteRecord const Record = d3d9::GetSpriteRecord(pHandle, 0);
    // The sprite must be given the Direct3D texture behind the engine's object, which is why the
    // handle was fetched for this comparison.
    EXPECT_EQ(Record.m_pObject, pD3D);
    EXPECT_EQ(Record.m_Rect.left, 1);
    EXPECT_EQ(Record.m_Rect.bottom, 6);
    EXPECT_EQ(Record.m_Position.y, 20.0f);
    EXPECT_EQ(pSprite->End(), bEResult_Ok);
    m_pDevice->EndScene();
    pTexture->Release();
    EXPECT_EQ(pSprite->Release(), 0u);
}

TEST_F(DX9ResourcesTest, InstanceWorksOnlyForDirect3D9)
{
    eCAPIInstance * pInstance = nullptr;
    // The constructor stores the new object through the address it is given, so both pointers must
    // name the same instance.
    eCDX9Instance * pDX9      = new eCDX9Instance(&pInstance);
    ASSERT_EQ(pInstance, pDX9);
    TSU32 u32Count = 0;
    EXPECT_EQ(pInstance->Init(static_cast<G::eEAPIType>(2)), bEResult_False);
    // After a refused Init the instance answers no queries, yet a later Init with the accepted
    // type 3 still brings the same object to life.
    EXPECT_EQ(pInstance->GetAdapterCount(&u32Count), bEResult_False);
    EXPECT_EQ(pInstance->Init(static_cast<G::eEAPIType>(3)), bEResult_Ok);
    EXPECT_EQ(pInstance->GetAdapterCount(&u32Count), bEResult_Ok);
    EXPECT_EQ(u32Count, d3d9::GetAdapterCount());
    pInstance->Release();
}

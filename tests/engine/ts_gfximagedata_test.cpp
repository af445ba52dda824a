/*
 * Tests eCGfxImageData on a Direct3D 9 device: size and level arithmetic, locking, binding to
 * texture units, the stream form, conversions, import and video images. Images come from NewImage
 * or NewTestImage, which list them for TearDown to release while the device is still set. Several
 * pixel checks follow one path: Pattern fills an image with values that encode their own position,
 * the image is stored or converted, and the values are looked up where they should have ended up.
 * Device pointer, load callback, video factory and master images are static state shared between
 * tests, so TearDown clears them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/ts_faultcapture.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxgauge.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_videoplayer.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "support/ts_tempfolder.h"
#include "ts_dx9testing.h"

namespace
{
    typedef eCGfxShared G;

    class eCTestContextAdmin : public eCGfxContextAdmin
    {
    public:
        // ms_pAPIDevice is a static member of the base, so a derived class can set it without an
        // instance. The fixture sets it before a test and clears it afterwards.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // The protected surface copy made reachable.
    class eCTestImageData : public eCGfxImageData
    {
    public:
        using eCGfxImageData::LoadSurfaceFromSurface;
    };

    // A level count of 0 asks for the full chain, as the size cases below show, and a depth of 0
    // means a flat image or a cube map.
    G::eSGfxLayersDesc MakeDesc(TSU32 a_u32Width, TSU32 a_u32Height, G::eEColorFormat a_enuFormat,
                                TSU32 a_u32Levels = 0, TSU8 a_u8Cube = 0, TSU32 a_u32Depth = 0)
    {
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = a_u32Width;
        Desc.m_u32Height    = a_u32Height;
        Desc.m_u32Depth     = a_u32Depth;
        Desc.m_u8CubeMap    = a_u8Cube;
        Desc.m_u32MipLevels = a_u32Levels;
        Desc.m_enuFormat    = a_enuFormat;
        Desc.m_enuPool      = G::eEPoolType_Managed;
        return Desc;
    }

    // A pixel value that tells face, level, row and column apart.
    TSU32 PatternPixel(TSU32 a_u32Face, TSU32 a_u32Level, TSU32 a_u32X, TSU32 a_u32Y)
    {
        // Each field has its own bits: x in 0 to 7, y in 8 to 15, the level in 16 to 19, the face
        // from 20 up, with alpha at 255. This holds for sides up to 256 and levels below 16;
        // beyond that the fields would overlap. Face 5, level 2, x 1, y 1 gives 0xFF520101.
        return 0xFF000000u | (a_u32Face << 20) | (a_u32Level << 16) | (a_u32Y << 8) | a_u32X;
    }

    // Writes or checks the pattern in every level of every face of a
    // 32-bit image; the number of pixels that differ.
    TSU32 Pattern(eCGfxImageData & a_Image, bool a_bWrite)
    {
        // Taken from the image after Create, so the level count is the one worked out there and
        // not the 0 a test may have passed.
        G::eSGfxLayersDesc const & Desc     = a_Image.GetLayersDescription();
        TSU32 const                u32Faces = Desc.m_u8CubeMap ? 6 : 1;
        TSU32                      u32Wrong = 0;
        for (TSU32 f = 0; f < u32Faces; ++f)
            for (TSU32 l = 0; l < Desc.m_u32MipLevels; ++l)
            {
                TSI32  iPitch = 0, iSlice = 0;
                void * pBits = nullptr;
                // A flat image is locked with eECubeMapFace_None; f is then 0 and only feeds the
                // pattern.
                auto   Face  = Desc.m_u8CubeMap ? static_cast<G::eECubeMapFace>(f) : G::eECubeMapFace_None;
                EXPECT_EQ(a_Image.LockLayer(l, Face, a_bWrite ? 0 : 0x10, iPitch, iSlice, &pBits), bEResult_Ok);
                // The sides of level l are the top sides halved l times and held at 1 or more:
                // level 2 of a 16 x 8 image is 4 x 2.
                TSU32 const w = std::max(1u, Desc.m_u32Width >> l), h = std::max(1u, Desc.m_u32Height >> l);
                for (TSU32 y = 0; y < h; ++y)
                    for (TSU32 x = 0; x < w; ++x)
                    {
                        // Rows are iPitch bytes apart, which may be more than w * 4, so the row is
                        // found in bytes and the column in 32-bit pixels.
                        TSU32 * p = reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(pBits) + y * iPitch) + x;
                        if (a_bWrite)
                            *p = PatternPixel(f, l, x, y);
                        else if (*p != PatternPixel(f, l, x, y))
                            ++u32Wrong;
                    }
                // Unlocked at once, because an image that stays locked refuses to execute and to
                // be written to a stream.
                a_Image.UnlockLayer(Face, l);
            }
        // Stays 0 when writing; after a check it counts the wrong pixels of all faces and levels
        // together.
        return u32Wrong;
    }

    // A video decoder for the tests: a fixed frame size, and a record of
    // what the image asked of it.
    struct STestVideo
    {
        // The answer of both open calls; false plays a video that cannot be opened.
        bool        m_bOpens = true;
        std::string m_strCalls;
    };
    // Global because the image gets its player from a plain factory function, so a test has no
    // pointer to that player and reads the record here instead.
    STestVideo g_Video;

    class eCTestVideoPlayer : public eCVideoPlayer
    {
    public:
        // A failed open is recorded as well, since Note appends the name before it answers.
        bool  OpenFile(bCString const &, eCGfxImageData *) override { return Note("file ", g_Video.m_bOpens); }
        bool  OpenMemory(void const *, TSU32, eCGfxImageData *) override { return Note("memory ", g_Video.m_bOpens); }
        // The video test expects this 32 x 16 frame size as the size of the image.
        TSU32 GetFrameWidth() const override { return 32; }
        TSU32 GetFrameHeight() const override { return 16; }
        void  Start() override { Note("start ", true); }
        void  Advance() override { Note("advance ", true); }
        void  Stop() override { Note("stop ", true); }
        void  Rewind() override { Note("rewind ", true); }

    private:
        static bool Note(char const * a_pcWhat, bool a_bResult)
        {
            // Each name ends in a space, so the record reads as a list in call order, such as
            // "file start advance ".
            g_Video.m_strCalls += a_pcWhat;
            return a_bResult;
        }
    };
    eCVideoPlayer * CreateTestPlayer()
    {
        return new eCTestVideoPlayer;
    }

    class GfxImageDataTest : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            // The base set-up runs first, since m_pDevice from the base is handed on next.
            DX9DeviceTest::SetUp();
            eCTestContextAdmin::SetDevice(m_pDevice);
            m_strFolder = g_MakeTempFolder("imagedata_");
            // Bindings remembered from an earlier test could otherwise make Execute skip a
            // SetTexture call that a test counts.
            eCGfxImageData::sResetCachedStates();
            // With optimisation on, an unchanged image that is already bound causes no device
            // call; ExecuteOfALockedImageUnbindsItsUnit relies on that.
            eCGfxImageData::sEnableOptimization();
        }
        void TearDown() override
        {
            // The images go first, while the device is still set and the base has not torn it
            // down, because they hold textures made by it.
            for (auto * p : m_arrImages)
                p->ReleaseReference();
            m_arrImages.clear();
            // This and the settings below are static, so one left behind would act on the images
            // of the next test.
            eCGfxImageData::SetImageLoadMaxMipmapCallback(nullptr, 0);
            eCVideoPlayer::SetFactory(nullptr);
            // One master slot for each unit: 15 is the highest number that SetUnitNumber takes.
            for (TSU32 u = 0; u < 16; ++u)
                eCGfxImageData::sSetMasterImageData(u, nullptr);
            eCTestContextAdmin::SetDevice(nullptr);
            std::filesystem::remove_all(m_strFolder);
            DX9DeviceTest::TearDown();
        }

        eCGfxImageData & NewImage()
        {
            // The list holds pointers to images on the heap, so a returned reference stays valid
            // when a later call makes the vector grow. TearDown gives the image's reference back,
            // so a test must not release the image itself.
            m_arrImages.push_back(new eCGfxImageData);
            return *m_arrImages.back();
        }
        eCTestImageData & NewTestImage()
        {
            auto * pImage = new eCTestImageData;
            // Goes into the same list through its base class, so TearDown releases it like the
            // others.
            m_arrImages.push_back(pImage);
            return *pImage;
        }

        // A file in the test's folder holding an image of one colour.
        std::string WriteImageFile(std::string const & a_strName, TSU32 a_u32ARGB, bool a_bAlpha, TSU32 a_u32Side = 8)
        {
            d3d9::image::SPicture Picture;
            // The format of the file, not the alpha value of its pixels, decides whether the
            // importer sees alpha: 0xFF808080 written as A8R8G8B8 still counts as a picture with
            // alpha.
            Picture.m_enuFormat = a_bAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
            Picture.m_u32Width = Picture.m_u32Height = a_u32Side;
            EXPECT_TRUE(Picture.Allocate());
            // One colour everywhere keeps DXT blocks uniform, so compressed results can be
            // compared within a small tolerance.
            for (TSU32 i = 0; i < a_u32Side * a_u32Side; ++i)
                std::memcpy(Picture.OwnBits() + 4 * i, &a_u32ARGB, 4);
            std::vector<TSU8> arrBytes;
            EXPECT_TRUE(d3d9::image::WriteTGA(Picture, arrBytes));
            return WriteBytes(a_strName, arrBytes);
        }

        std::string WriteBytes(std::string const & a_strName, std::vector<TSU8> const & a_arrBytes)
        {
            std::string const strPath = m_strFolder + "/" + a_strName;
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement and can be opened as soon as the path is returned.
            std::ofstream(strPath, std::ios::binary)
                .write(reinterpret_cast<char const *>(a_arrBytes.data()),
                       static_cast<std::streamsize>(a_arrBytes.size()));
            return strPath;
        }

        // The A8R8G8B8 pixels of level 0 of a 2D image, decoded from DXT
        // where needed.
        std::vector<TSU32> TopLevel(eCGfxImageData & a_Image)
        {
            // Apart from DXT the image must have 4 bytes per pixel, since rows are copied as width
            // * 4 bytes.
            G::eSGfxLayersDesc const & Desc   = a_Image.GetLayersDescription();
            TSI32                      iPitch = 0, iSlice = 0;
            void *                     pBits = nullptr;
            // Tightly packed whatever the pitch of the lock is: pixel (x, y) is at y * width + x.
            std::vector<TSU32>         arrPixels(Desc.m_u32Width * Desc.m_u32Height);
            EXPECT_EQ(a_Image.LockLayer(0, G::eECubeMapFace_None, 0x10, iPitch, iSlice, &pBits), bEResult_Ok);
            // The engine's format numbers are used as Direct3D's own, so a cast is enough.
            auto const enuFormat = static_cast<D3DFORMAT>(Desc.m_enuFormat);
            // In a DXT image one pitch covers a row of 4 x 4 blocks and not a row of pixels, so a
            // copy by pixel rows would not work and the blocks are decoded.
            if (d3d9::image::IsCompressed(enuFormat))
                d3d9::image::DecodeDXT(enuFormat, static_cast<TSU8 *>(pBits), iPitch, Desc.m_u32Width, Desc.m_u32Height,
                                       reinterpret_cast<TSU8 *>(arrPixels.data()), Desc.m_u32Width * 4);
            else
                for (TSU32 y = 0; y < Desc.m_u32Height; ++y)
                    std::memcpy(&arrPixels[y * Desc.m_u32Width], static_cast<TSU8 *>(pBits) + y * iPitch,
                                Desc.m_u32Width * 4);
            a_Image.UnlockLayer(G::eECubeMapFace_None, 0);
            return arrPixels;
        }

        // Made for each test and removed with all its files in TearDown.
        std::string                   m_strFolder;
        std::vector<eCGfxImageData *> m_arrImages;
    };
} // namespace

// --- sizes and levels -----------------------------------------------------------------------

TEST(GfxImageDataSizes, LevelCountAndCompleteSize)
{
    struct SCase
    {
        G::eSGfxLayersDesc Desc;
        // The number of top levels left out of the size; -1 is the special case that cuts the
        // chain to one level.
        TSI32              iSkip;
        // At 256 x 64 the short side of a DXT image runs 64, 32, 16, 8, 4, which is 5 levels. The
        // uncompressed image goes on through 2 and 1 to 7 levels, with 21844 pixels in all.
        TSU32              u32Levels;
        // In bytes: DXT1 takes half a byte per pixel, DXT5 one, A8R8G8B8 four. A stored chain of 4
        // levels at 64 x 64 with a skip of 2 gives 4 * (256 + 64) = 1280, while the level count
        // stays 4.
        TSU32              u32Size;
    } const arrCases[] = {
        // Compressed chains stop at the last level whose short side is 4.
        {MakeDesc(256, 64, G::eEColorFormat_DXT1), 0, 5, (16384 + 4096 + 1024 + 256 + 64) / 2},
        {MakeDesc(256, 64, G::eEColorFormat_A8R8G8B8), 0, 7, 4 * 21844},
        {MakeDesc(256, 64, G::eEColorFormat_DXT5), 0, 5, 16384 + 4096 + 1024 + 256 + 64},
        // A cube map counts six faces.
        {MakeDesc(64, 64, G::eEColorFormat_A8R8G8B8, 0, 1), 0, 7, 6 * 4 * 5461},
        // A stored count below the chain wins; skip 2 sums levels 2 and 3.
        {MakeDesc(64, 64, G::eEColorFormat_A8R8G8B8, 4), 2, 4, 4 * (256 + 64)},
        {MakeDesc(64, 64, G::eEColorFormat_A8R8G8B8, 4), 0, 4, 4 * (4096 + 1024 + 256 + 64)},
        // -1 forces one level.
        {MakeDesc(64, 64, G::eEColorFormat_R5G6B5), -1, 1, 2 * 4096},
        // A volume: levels by the smallest of the three sides, an eighth
        // per level.
        {MakeDesc(16, 16, G::eEColorFormat_L8, 0, 0, 4), 0, 3, 1024 + 128 + 16},
        {MakeDesc(8, 8, G::eEColorFormat_A32B32G32R32F), 0, 4, 16 * (64 + 16 + 4 + 1)},
        // Depth and packed video formats have their sizes.
        {MakeDesc(8, 8, static_cast<G::eEColorFormat>(75)), 0, 4, 4 * (64 + 16 + 4 + 1)},
        {MakeDesc(8, 8, static_cast<G::eEColorFormat>(80)), 0, 4, 2 * (64 + 16 + 4 + 1)},
        {MakeDesc(8, 8, G::eEColorFormat_YUY2), 0, 4, 2 * (64 + 16 + 4 + 1)},
        // A format without a size per pixel counts nothing.
        {MakeDesc(8, 8, static_cast<G::eEColorFormat>(100)), 0, 4, 0},
    };
    for (auto const & Case : arrCases)
    {
        G::eSGfxLayersDesc Desc = Case.Desc;
        // Works in place on a copy of the case, since the level count is an input (0 for the full
        // chain) as well as a result.
        eCGfxImageData::FillResourceSizeAndLevelCount(Desc, Case.iSkip);
        EXPECT_EQ(Desc.m_u32MipLevels, Case.u32Levels) << Case.Desc.m_u32Width << " " << Case.Desc.m_enuFormat;
        EXPECT_EQ(Desc.m_u32CompleteSize, Case.u32Size) << Case.Desc.m_u32Width << " " << Case.Desc.m_enuFormat;
    }
}

TEST(GfxImageDataSizes, TheCompleteSizeIsTheGaugesSizeOfTheSameChain)
{
    // Both count bytes through one table and one chain rule: a flat image's
    // complete size is what the memory gauges give for its level count.
    G::eEColorFormat const arrFormats[]  = {G::eEColorFormat_A8R8G8B8,
                                            G::eEColorFormat_R8G8B8,
                                            G::eEColorFormat_L8,
                                            G::eEColorFormat_A32B32G32R32F,
                                            G::eEColorFormat_YUY2,
                                            G::eEColorFormat_UYVY,
                                            static_cast<G::eEColorFormat>(75), // D24S8
                                            static_cast<G::eEColorFormat>(80), // D16
                                            G::eEColorFormat_DXT1,
                                            G::eEColorFormat_DXT5};
    // A side of 1 is the edge case for DXT: one pixel at half a byte would round down to 0, which
    // the second check below forbids.
    TSU32 const            arrSides[][2] = {{64, 64}, {64, 16}, {16, 64}, {8, 8}, {1, 1}, {256, 1}};
    for (G::eEColorFormat const enuFormat : arrFormats)
        for (auto const & Side : arrSides)
        {
            G::eSGfxLayersDesc Desc = MakeDesc(Side[0], Side[1], enuFormat);
            eCGfxImageData::FillResourceSizeAndLevelCount(Desc, 0);
            // The gauge gets the level count just computed and not 0, so both sides add up the
            // same levels.
            TSU64 const u64Gauge = eCGfxGaugeAdmin::GetTotalSizeWithMipmaps(G::eEGraphicMemoryType_Texture, Side[0],
                                                                            Side[1], Desc.m_u32MipLevels, enuFormat);
            EXPECT_EQ(Desc.m_u32CompleteSize, u64Gauge) << enuFormat << " " << Side[0] << "x" << Side[1];
            // Two zeros would also be equal, so equality alone would let a format without a known
            // size pass.
            EXPECT_GT(Desc.m_u32CompleteSize, 0u) << enuFormat << " " << Side[0] << "x" << Side[1];
        }
}

// --- creation, locks and units --------------------------------------------------------------

TEST_F(GfxImageDataTest, CreatesByKindAndLocksWithinTheImage)
{
    eCGfxImageData & Texture = NewImage();
    ASSERT_EQ(Texture.Create(MakeDesc(64, 32, G::eEColorFormat_A8R8G8B8)), bEResult_Ok);
    // The description counts levels by the short side; the device's
    // texture has the full chain of the long one.
    EXPECT_EQ(Texture.GetLayersDescription().m_u32MipLevels, 6u);
    EXPECT_EQ(Texture.GetResourceSize(0), Texture.GetLayersDescription().m_u32CompleteSize);

    G::eSGfxLockedRect Locked;
    // The description counts levels 0 to 5, but the device's chain for a side of 64 runs from 0 to
    // 6. So 7 is the first level that cannot be locked, and level 6 below still can.
    EXPECT_EQ(Texture.LockRect(G::eECubeMapFace_None, 7, &Locked, nullptr, 0), bEResult_False);
    // A refused lock must not leave the image marked as locked.
    EXPECT_FALSE(Texture.IsLocked());
    EXPECT_EQ(Texture.LockRect(G::eECubeMapFace_None, 6, &Locked, nullptr, 0), bEResult_Ok);
    EXPECT_TRUE(Texture.IsLocked());
    EXPECT_EQ(Texture.UnlockRect(G::eECubeMapFace_None, 6), bEResult_Ok);
    EXPECT_FALSE(Texture.IsLocked());

    eCGfxImageData & Cube = NewImage();
    ASSERT_EQ(Cube.Create(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8, 0, 1)), bEResult_Ok);
    // The last face in Direct3D's order, at the upper end of the face range.
    EXPECT_EQ(Cube.LockRect(G::eECubeMapFace_NegativeZ, 0, &Locked, nullptr, 0), bEResult_Ok);
    EXPECT_EQ(Cube.UnlockRect(G::eECubeMapFace_NegativeZ, 0), bEResult_Ok);

    // A volume is locked by layers only: LockRect answers "not supported".
    eCGfxImageData & Volume = NewImage();
    ASSERT_EQ(Volume.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1, 0, 4)), bEResult_Ok);
    // A code of its own, so a caller can tell this answer from a lock that failed.
    EXPECT_EQ(Volume.LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0), eCGfxImageData::ms_enuNotSupported);
    TSI32  iPitch = 0, iSlice = 0;
    void * pBits = nullptr;
    EXPECT_EQ(Volume.LockLayer(0, G::eECubeMapFace_None, 0, iPitch, iSlice, &pBits), bEResult_Ok);
    // The distance between two depth slices: 8 rows of 8 pixels at 4 bytes are 256 bytes.
    EXPECT_EQ(iSlice, 8 * 8 * 4);
    EXPECT_EQ(Volume.UnlockLayer(G::eECubeMapFace_None, 0), bEResult_Ok);

    // An image without an object answers 0 everywhere.
    eCGfxImageData & Empty = NewImage();
    EXPECT_EQ(Empty.LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0), bEResult_False);
    EXPECT_EQ(Empty.Execute(), bEResult_False);
    EXPECT_EQ(Empty.ConvertInPlace(G::eEColorFormat_DXT1), bEResult_False);
}

TEST_F(GfxImageDataTest, UnitNumbersStopAtFifteen)
{
    eCGfxImageData & Image   = NewImage();
    // Starts at a value no unit can have, so the 15 found below must come from the call.
    TSU32            u32Unit = 99;
    EXPECT_EQ(Image.SetUnitNumber(15), bEResult_Ok);
    // A refused number leaves the old one in place, as the unit read back below shows.
    EXPECT_EQ(Image.SetUnitNumber(16), bEResult_False);
    EXPECT_EQ(Image.GetUnitNumber(u32Unit), bEResult_Ok);
    EXPECT_EQ(u32Unit, 15u);
}

TEST_F(GfxImageDataTest, ExecuteOfALockedImageUnbindsItsUnit)
{
    eCGfxImageData & Image = NewImage();
    ASSERT_EQ(Image.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    // Execute binds to this unit, so the device is asked about unit 3 throughout the test.
    ASSERT_EQ(Image.SetUnitNumber(3), bEResult_Ok);
    EXPECT_EQ(Image.Execute(), bEResult_Ok);
    IDirect3DBaseTexture9 * pBound = nullptr;
    // GetTexture adds a reference to the texture it returns, so the pointer has to be released or
    // the texture would outlive its image.
    m_pD3D->GetTexture(3, &pBound);
    EXPECT_NE(pBound, nullptr);
    if (pBound)
        pBound->Release();
    EXPECT_EQ(eCGfxImageData::sGetActiveImageData(3), &Image);

    // Unchanged and already bound: no device call.
    d3d9::ClearCalls();
    // The counters were cleared just before, so the check below sees this second Execute alone.
    EXPECT_EQ(Image.Execute(), bEResult_Ok);
    EXPECT_EQ(Calls(d3d9::ECall::SetTexture), 0u);

    G::eSGfxLockedRect Locked;
    ASSERT_EQ(Image.LockRect(G::eECubeMapFace_None, 0, &Locked, nullptr, 0), bEResult_Ok);
    // The refused Execute still acts on the device: unit 3 held the texture a moment ago and is
    // empty afterwards.
    EXPECT_EQ(Image.Execute(), bEResult_False);
    pBound = nullptr;
    m_pD3D->GetTexture(3, &pBound);
    EXPECT_EQ(pBound, nullptr);

    // Unlocked, it binds again although optimisation is on.
    Image.UnlockRect(G::eECubeMapFace_None, 0);
    // The unbinding has to clear the remembered binding as well; otherwise optimisation would take
    // the image for already bound and leave the unit empty.
    EXPECT_EQ(Image.Execute(), bEResult_Ok);
    m_pD3D->GetTexture(3, &pBound);
    EXPECT_NE(pBound, nullptr);
    if (pBound)
        pBound->Release();
}

TEST_F(GfxImageDataTest, ExecuteBindsTheUnitsMasterInstead)
{
    eCGfxImageData & Image  = NewImage();
    eCGfxImageData & Master = NewImage();
    ASSERT_EQ(Image.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    // The master is a cube map of another size, so it need not match the image it replaces.
    ASSERT_EQ(Master.Create(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8, 1, 1)), bEResult_Ok);
    Image.SetUnitNumber(2);
    eCGfxImageData::sSetMasterImageData(2, &Master);
    EXPECT_EQ(Image.Execute(), bEResult_Ok);
    EXPECT_EQ(eCGfxImageData::sGetActiveImageData(2), &Master);
    // One call in all, so Image's own texture was not set first and then replaced.
    EXPECT_EQ(Calls(d3d9::ECall::SetTexture), 1u);
}

// --- the image stream -----------------------------------------------------------------------

TEST_F(GfxImageDataTest, StreamRoundTripKeepsEveryLevelAndFace)
{
    struct SCase
    {
        G::eSGfxLayersDesc Desc;
    } const arrCases[] = {{MakeDesc(16, 8, G::eEColorFormat_A8R8G8B8)},
                          {MakeDesc(8, 8, G::eEColorFormat_X8R8G8B8, 0, 1)}};
    for (auto const & Case : arrCases)
    {
        eCGfxImageData & Source = NewImage();
        ASSERT_EQ(Source.Create(Case.Desc), bEResult_Ok);
        Pattern(Source, true);
        bCMemoryStream Stream;
        ASSERT_TRUE(Source.OnWrite(Stream));
        // Base version, magic, header, then every level of every face.
        TSU32 const u32Faces = Case.Desc.m_u8CubeMap ? 6 : 1;
        // The complete size already includes all faces, so it must not be multiplied by the face
        // count.
        TSU32 const u32Bytes = Source.GetLayersDescription().m_u32CompleteSize;
        // 55 bytes come before the pixels: 2 for the version, 5 for the magic and 48 for the
        // header. The header therefore begins at offset 7 and the pixels at 55.
        ASSERT_EQ(Stream.GetSize(), 2 + 5 + 48 + u32Bytes);
        // Writing left the position at the end, and GetBuffer works from the current position.
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * p = Stream.GetBuffer(2 + 5 + 48);
        // The version takes 16 bits, low byte first.
        EXPECT_EQ(p[0] | (p[1] << 8), 1);
        EXPECT_EQ(std::memcmp(p + 2, "K4IMG", 5), 0);
        EXPECT_EQ(p[7], 2);
        TSU32 u32Width;
        std::memcpy(&u32Width, p + 7 + 4, 4);
        EXPECT_EQ(u32Width, Case.Desc.m_u32Width);
        // The cube flag is a single byte, 12 bytes after the width, at stream offset 23.
        EXPECT_EQ(p[7 + 4 + 12], Case.Desc.m_u8CubeMap);
        for (int i = 7 + 44; i < 7 + 48; ++i)
            EXPECT_EQ(p[i], 0) << "label and padding are zero";
        // The first stored level is the smallest one (1 x 1).
        TSU32 u32Smallest;
        std::memcpy(&u32Smallest, p + 55, 4);
        Stream.SetPosition(55, bEStreamSeekMode_Begin);
        std::memcpy(&u32Smallest, Stream.GetBuffer(4), 4);
        // Levels are stored from small to large, so the first pixel behind the header belongs to
        // the last level. Both cases have 4 levels, which makes this level 3 of face 0 and the
        // value 0xFF030000.
        EXPECT_EQ(u32Smallest, PatternPixel(0, Source.GetLayersDescription().m_u32MipLevels - 1, 0, 0));

        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCGfxImageData & Copy              = NewImage();
        TSU64 const      u64ReadOnlyWrites = d3d9::GetReadOnlyWriteCount();
        ASSERT_TRUE(Copy.OnRead(Stream));
        // The pixels went in through writable locks.
        EXPECT_EQ(d3d9::GetReadOnlyWriteCount(), u64ReadOnlyWrites);
        // OnRead must stop exactly at the end of its own data, because something else may follow
        // in the stream.
        EXPECT_EQ(Stream.GetRemainingSize(), 0);
        EXPECT_EQ(Copy.GetLayersDescription().m_u32MipLevels, Source.GetLayersDescription().m_u32MipLevels);
        EXPECT_EQ(Copy.GetLayersDescription().m_u8CubeMap, Case.Desc.m_u8CubeMap);
        EXPECT_STREQ(Copy.GetLayersDescription().m_pcLabel, "eCGfxImageData::OnRead");
        EXPECT_EQ(Pattern(Copy, false), 0u);
        (void)u32Faces;
    }
}

TEST_F(GfxImageDataTest, StreamRoundTripOfDXT)
{
    eCGfxImageData & Source = NewImage();
    ASSERT_EQ(Source.Create(MakeDesc(16, 16, G::eEColorFormat_DXT5)), bEResult_Ok);
    // Sides of 16, 8 and 4: the chain ends at one whole block.
    EXPECT_EQ(Source.GetLayersDescription().m_u32MipLevels, 3u);
    bCMemoryStream Stream;
    ASSERT_TRUE(Source.OnWrite(Stream));
    // DXT5 takes 16 bytes for a block of 4 x 4 pixels, and the levels have 16, 4 and 1 blocks: 55
    // + 336 = 391 bytes.
    EXPECT_EQ(Stream.GetSize(), 55 + 16 * (16 + 4 + 1));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGfxImageData & Copy = NewImage();
    ASSERT_TRUE(Copy.OnRead(Stream));
    EXPECT_EQ(Copy.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT5);
}

TEST_F(GfxImageDataTest, StreamWriterRefusesWhatItCannotStore)
{
    eCGfxImageData & NotPowerOfTwo = NewImage();
    // Creating these images works; it is storing them that is refused. 640 and 480 are not powers
    // of two, and a width of 4096 is one the reader rejects as well.
    ASSERT_EQ(NotPowerOfTwo.Create(MakeDesc(640, 480, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    eCGfxImageData & TooLarge = NewImage();
    ASSERT_EQ(TooLarge.Create(MakeDesc(4096, 4, G::eEColorFormat_L8, 1)), bEResult_Ok);
    eCGfxImageData & Volume = NewImage();
    ASSERT_EQ(Volume.Create(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8, 1, 0, 4)), bEResult_Ok);
    eCGfxImageData & Locked = NewImage();
    ASSERT_EQ(Locked.Create(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    G::eSGfxLockedRect Rect;
    // Stays locked through the loop, since the lock itself is what OnWrite has to refuse here.
    ASSERT_EQ(Locked.LockRect(G::eECubeMapFace_None, 0, &Rect, nullptr, 0), bEResult_Ok);
    for (eCGfxImageData * pImage : {&NotPowerOfTwo, &TooLarge, &Volume, &Locked})
    {
        bCMemoryStream Stream;
        EXPECT_FALSE(pImage->OnWrite(Stream));
        // All checks have to come before the first byte, or a refused image would leave a partial
        // record in the stream.
        EXPECT_EQ(Stream.GetSize(), 0) << "nothing written";
        // SaveToStream may succeed for the two images that only break the size rules of the stream
        // form; for the volume and the locked image it has to fail.
        EXPECT_FALSE(pImage->SaveToStream(Stream) && pImage != &NotPowerOfTwo && pImage != &TooLarge);
    }
    Locked.UnlockRect(G::eECubeMapFace_None, 0);
}

TEST_F(GfxImageDataTest, AnEmptyImageIsStoredAsAnEmptyDescription)
{
    eCGfxImageData & Empty = NewImage();
    bCMemoryStream   Stream;
    ASSERT_TRUE(Empty.OnWrite(Stream));
    ASSERT_EQ(Stream.GetSize(), 2 + 5 + 48);
    // A marker behind the image: reading it back shows that OnRead took exactly the 55 bytes of
    // the empty description.
    Stream.Write(static_cast<TSU32>(0xC0FFEE));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    // Read over an image that holds pixels: it is empty afterwards.
    eCGfxImageData & Image = NewImage();
    ASSERT_EQ(Image.Create(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    ASSERT_TRUE(Image.OnRead(Stream));
    EXPECT_EQ(Image.GetAPIObject(), nullptr);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Width, 0u);
    TSU32 u32After = 0;
    Stream.Read(u32After);
    EXPECT_EQ(u32After, 0xC0FFEEu);
}

TEST_F(GfxImageDataTest, StreamReaderRejectsLyingHeaders)
{
    // A valid 8 x 8 A8R8G8B8 stream with 4 levels, then one field changed.
    eCGfxImageData & Source = NewImage();
    ASSERT_EQ(Source.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8)), bEResult_Ok);
    bCMemoryStream Good;
    ASSERT_TRUE(Source.OnWrite(Good));
    Good.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 const       u32Size = static_cast<TSU32>(Good.GetSize());
    TSU8 const *      pGood   = Good.GetBuffer(u32Size);
    // Copied out of the stream, because each case starts from the valid bytes and changes its own
    // copy.
    std::vector<TSU8> arrGood(pGood, pGood + u32Size);

    struct SCase
    {
        char const * pcName;
        // Offsets include the 7 bytes of version and magic: the width is at 11, the height at 15,
        // the depth at 19, the cube flag at 23, the level count at 27 and the format at 35.
        TSU32        u32Offset; // in the stream; 0xFFFFFFFF: cut the stream there instead
        // An 8 x 8 chain has 4 levels, so a stored count of 5 is too high. Setting the height to 2
        // instead shortens the chain to 2 levels, and the unchanged count of 4 becomes too high.
        TSU32        u32Value;
        // Used by the three cut cases alone: u32Size - 1 loses the last pixel byte, 30 ends inside
        // the header, which runs up to offset 55, and 0 leaves an empty stream.
        TSU32        u32Cut;
    } const arrCases[] = {
        {"wrong magic", 2, 'X', 0},
        {"header version 3", 7, 3, 0},
        {"header version 0", 7, 0, 0},
        {"huge width", 11, 1u << 30, 0},
        {"width 4096", 11, 4096, 0},
        {"width not a power of two", 11, 12, 0},
        {"width 0", 11, 0, 0},
        {"depth", 19, 4, 0},
        {"cube flag 2", 23, 2, 0},
        {"mip count above the chain", 27, 5, 0},
        {"mip count above the short side's chain", 15, 2, 0},
        {"mip count 0", 27, 0, 0},
        {"unlisted format", 35, 77, 0},
        {"unknown format", 35, 0, 0},
        {"truncated pixels", 0xFFFFFFFF, 0, u32Size - 1},
        {"truncated header", 0xFFFFFFFF, 0, 30},
        {"empty", 0xFFFFFFFF, 0, 0},
    };
    // Header version 1 is read as well.
    {
        std::vector<TSU8> arrBytes = arrGood;
        // Offset 7 is the header version. 1 and 2 are accepted, while 0 and 3 are among the cases
        // refused below.
        arrBytes[7]                = 1;
        bCMemoryStream Stream;
        Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(NewImage().OnRead(Stream));
    }
    for (auto const & Case : arrCases)
    {
        // Offsets 2, 7 and 23 are changed as single bytes, because a 4-byte write there would also
        // alter the neighbours and the case would no longer test one field.
        std::vector<TSU8> arrBytes = arrGood;
        if (Case.u32Offset == 0xFFFFFFFF)
            arrBytes.resize(Case.u32Cut);
        else if (Case.u32Offset == 2 || Case.u32Offset == 7 || Case.u32Offset == 23)
            arrBytes[Case.u32Offset] = static_cast<TSU8>(Case.u32Value);
        else
            std::memcpy(&arrBytes[Case.u32Offset], &Case.u32Value, 4);
        bCMemoryStream Stream;
        // data() of an empty vector may be null, so the empty case writes nothing.
        if (!arrBytes.empty())
            Stream.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        // Taken before the read, so the count afterwards shows whether a texture was made and left
        // over.
        TSU32 const      u32Live = d3d9::GetLiveObjectCount();
        eCGfxImageData & Image   = NewImage();
        // Lives for one case, so a report from an earlier case cannot satisfy this one.
        FaultCapture     Capture;
        EXPECT_FALSE(Image.OnRead(Stream)) << Case.pcName;
        EXPECT_TRUE(Capture.Reported("Engine: image stream is corrupt")) << Case.pcName;
        // The stream is marked as failed too, so code that goes on with it can notice the error
        // without the result of OnRead.
        EXPECT_TRUE(Stream.IsFailed()) << Case.pcName;
        EXPECT_EQ(Image.GetAPIObject(), nullptr) << Case.pcName;
        EXPECT_EQ(d3d9::GetLiveObjectCount(), u32Live) << Case.pcName << ": nothing created";
    }
}

TEST_F(GfxImageDataTest, StreamReaderRejectsACubeMapThatIsNotSquare)
{
    // An 8 x 2 image stored as a cube map, with the bytes of six faces:
    // its faces would be made 8 x 8 (a cube map's edge is its width) and
    // filled by rows of the stored size.
    eCGfxImageData & Source = NewImage();
    // Two levels, 2 x 8 and 1 x 4, at 4 bytes a pixel: 64 + 16 = 80 bytes of pixels.
    ASSERT_EQ(Source.Create(MakeDesc(2, 8, G::eEColorFormat_A8R8G8B8, 2)), bEResult_Ok);
    bCMemoryStream Stream;
    ASSERT_TRUE(Source.OnWrite(Stream));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSU32 const       u32Size = static_cast<TSU32>(Stream.GetSize());
    TSU8 const *      p       = Stream.GetBuffer(u32Size);
    std::vector<TSU8> arrBytes(p, p + u32Size);
    arrBytes[23] = 1;
    // Pads the pixels to six faces, 55 + 6 * 80 = 535 bytes, so the length fits a cube map and
    // only the unequal sides are left to reject.
    arrBytes.resize(55 + 6 * (u32Size - 55), 0x5A);
    bCMemoryStream Cube;
    Cube.Write(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    Cube.SetPosition(0, bEStreamSeekMode_Begin);
    eCGfxImageData & Image = NewImage();
    FaultCapture     Capture;
    EXPECT_FALSE(Image.OnRead(Cube));
    // Looks for this particular reason, since a general corruption report would not show which
    // rule refused the stream.
    EXPECT_TRUE(Capture.Reported("a cube map that is not square"));
    EXPECT_EQ(Image.GetAPIObject(), nullptr);
}

TEST_F(GfxImageDataTest, LoadCallbackDropsTopLevelsAndReadsPastThem)
{
    eCGfxImageData & Source = NewImage();
    ASSERT_EQ(Source.Create(MakeDesc(16, 16, G::eEColorFormat_A8R8G8B8, 0, 1)), bEResult_Ok);
    Pattern(Source, true);
    bCMemoryStream Stream;
    ASSERT_TRUE(Source.OnWrite(Stream));
    Stream.Write(static_cast<TSU32>(0xC0FFEE));

    struct SCase
    {
        bool  bKeep;
        // The cube has levels of 16, 8, 4, 2 and 1, and the callback turns down widths above 4.
        // With bKeep the levels 4, 2 and 1 remain; without it just the one of width 4.
        TSU32 u32Levels;
    } const arrCases[] = {{true, 3}, {false, 1}};
    for (auto const & Case : arrCases)
    {
        // Static, because the callback is a plain function pointer: the lambda may not capture
        // anything, but it can read a static variable.
        static bool s_bKeep;
        s_bKeep = Case.bKeep;
        // The 7 passed last comes back as a_u32User. The lambda checks it, so with a wrong user
        // value it would accept no level at all.
        eCGfxImageData::SetImageLoadMaxMipmapCallback(
            [](TSU32 a_u32User, TSU32 a_u32Width, TSU32, bool & a_bKeep)
            {
                a_bKeep = s_bKeep;
                return a_u32User == 7 && a_u32Width <= 4;
            },
            7);
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        eCGfxImageData & Image = NewImage();
        ASSERT_TRUE(Image.OnRead(Stream));
        G::eSGfxLayersDesc const & Desc = Image.GetLayersDescription();
        EXPECT_EQ(Desc.m_u32Width, 4u);
        EXPECT_EQ(Desc.m_u32MipLevels, Case.u32Levels);
        // Level 0 holds what was level 2 of each face.
        for (TSU32 f = 0; f < 6; ++f)
        {
            TSI32  iPitch = 0, iSlice = 0;
            void * pBits = nullptr;
            ASSERT_EQ(Image.LockLayer(0, static_cast<G::eECubeMapFace>(f), 0x10, iPitch, iSlice, &pBits), bEResult_Ok);
            TSU32 u32Pixel;
            // One pitch plus 4 bytes is row 1, column 1; for face 5 the value expected there is
            // 0xFF520101.
            std::memcpy(&u32Pixel, static_cast<TSU8 *>(pBits) + iPitch + 4, 4);
            EXPECT_EQ(u32Pixel, PatternPixel(f, 2, 1, 1));
            Image.UnlockLayer(static_cast<G::eECubeMapFace>(f), 0);
        }
        // What follows the image is read from its place.
        TSU32 u32After = 0;
        Stream.Read(u32After);
        // The bytes of the dropped levels still lie in the stream, so OnRead has to pass over them
        // to reach this marker.
        EXPECT_EQ(u32After, 0xC0FFEEu);
    }
}

// --- conversions ----------------------------------------------------------------------------

TEST_F(GfxImageDataTest, ConvertInPlaceChangesFormatAndDropsLevels)
{
    eCGfxImageData & Image = NewImage();
    ASSERT_EQ(Image.Create(MakeDesc(32, 16, G::eEColorFormat_A8R8G8B8)), bEResult_Ok);
    Pattern(Image, true);
    // Drops the two top levels: 32 x 16 becomes 8 x 4, and 3 of the 5 levels remain.
    ASSERT_EQ(Image.ConvertInPlace(2), bEResult_Ok);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Width, 8u);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Height, 4u);
    EXPECT_EQ(Image.GetLayersDescription().m_u32MipLevels, 3u);
    // Index 17 is row 2, column 1 of a level 8 pixels wide. The expected value carries level 2, so
    // the old pixels were moved up and not scaled anew.
    EXPECT_EQ(TopLevel(Image)[4 * 8 / 2 + 1], PatternPixel(0, 2, 1, 2) & 0xFFFFFFFF);

    // The short side would end at 3 pixels or less: refused, image kept.
    EXPECT_EQ(Image.ConvertInPlace(1), bEResult_False);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Width, 8u);
    eCGfxImageData & Small = NewImage();
    // The long side of 64 does not help: the short one would go from 2 to 1.
    ASSERT_EQ(Small.Create(MakeDesc(2, 64, G::eEColorFormat_A8R8G8B8)), bEResult_Ok);
    EXPECT_EQ(Small.ConvertInPlace(1), bEResult_False);

    // A skip beyond the chain keeps the smallest level of a cube map.
    eCGfxImageData & Cube = NewImage();
    ASSERT_EQ(Cube.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 0, 1)), bEResult_Ok);
    // The limit on the short side does not apply to this cube map, which goes down through its 4
    // levels to 1 x 1 instead of being refused.
    ASSERT_EQ(Cube.ConvertInPlace(9), bEResult_Ok);
    EXPECT_EQ(Cube.GetLayersDescription().m_u32Width, 1u);
    EXPECT_EQ(Cube.GetLayersDescription().m_u32MipLevels, 1u);

    eCGfxImageData & Colour = NewImage();
    ASSERT_EQ(Colour.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    Pattern(Colour, true);
    // The type of the argument picks the overload: a colour format converts the pixels, a number
    // drops top levels.
    ASSERT_EQ(Colour.ConvertInPlace(G::eEColorFormat_DXT1), bEResult_Ok);
    EXPECT_EQ(Colour.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT1);
    // 8 x 8 pixels are 4 DXT1 blocks of 8 bytes each.
    EXPECT_EQ(Colour.GetLayersDescription().m_u32CompleteSize, 32u);
}

TEST_F(GfxImageDataTest, CompressNormalMapMovesRedToAlpha)
{
    eCGfxImageData & Image = NewImage();
    ASSERT_EQ(Image.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    TSI32  iPitch = 0, iSlice = 0;
    void * pBits = nullptr;
    ASSERT_EQ(Image.LockLayer(0, G::eECubeMapFace_None, 0, iPitch, iSlice, &pBits), bEResult_Ok);
    // The value is alpha 0x33, red 0xC0, green 0x40 and blue 0x80: four different bytes, so a
    // mixed-up channel would show.
    for (TSU32 y = 0; y < 8; ++y)
        for (TSU32 x = 0; x < 8; ++x)
            reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(pBits) + y * iPitch)[x] = 0x33C04080u;
    Image.UnlockLayer(G::eECubeMapFace_None, 0);
    ASSERT_EQ(Image.CompressNormalMapToDXT5InPlace(), bEResult_Ok);
    EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT5);
    // Index 9 is x 1, y 1, inside the first block. Alpha is compared exactly, because a block with
    // one alpha value can store it unchanged as an 8-bit endpoint, while green is rounded to 6
    // bits and gets a tolerance of 2.
    TSU32 const u32Pixel = TopLevel(Image)[9];
    EXPECT_EQ(u32Pixel >> 24, 0xC0u);                               // the old red
    EXPECT_NEAR(static_cast<int>((u32Pixel >> 8) & 0xFF), 0x40, 2); // green kept
    EXPECT_EQ((u32Pixel >> 16) & 0xFF, 0u);
    EXPECT_EQ(u32Pixel & 0xFF, 0u);

    // Not a 32-bit image: refused rather than read as one.
    eCGfxImageData & Narrow = NewImage();
    ASSERT_EQ(Narrow.Create(MakeDesc(8, 8, G::eEColorFormat_R5G6B5, 1)), bEResult_Ok);
    EXPECT_EQ(Narrow.CompressNormalMapToDXT5InPlace(), bEResult_False);
}

// --- loading and importing ------------------------------------------------------------------

TEST_F(GfxImageDataTest, CreateImageFromMemoryExtSkipsTopLevelsOfDDS)
{
    d3d9::image::SFile File;
    File.m_Info.m_u32Width = File.m_Info.m_u32Height = 64;
    File.m_Info.m_u32Levels                          = 5;
    File.m_Info.m_enuFormat                          = D3DFMT_DXT1;
    File.m_Info.m_enuFile                            = d3d9::image::EFile::DDS;
    // The 5 pictures run from 64 down to 4, the last size that fills a whole DXT block.
    for (TSU32 l = 0; l < 5; ++l)
    {
        d3d9::image::SPicture Picture;
        Picture.m_enuFormat = D3DFMT_DXT1;
        Picture.m_u32Width = Picture.m_u32Height = 64 >> l;
        ASSERT_TRUE(Picture.Allocate());
        File.m_arrPictures.push_back(std::move(Picture));
    }
    std::vector<TSU8> arrDDS;
    ASSERT_TRUE(d3d9::image::WriteDDS(File, arrDDS));

    eCGfxImageData & Whole = NewImage();
    ASSERT_EQ(
        Whole.CreateImageFromMemoryExt(G::eEPoolType_Managed, -1, arrDDS.data(), static_cast<TSU32>(arrDDS.size()), 0),
        bEResult_Ok);
    EXPECT_EQ(Whole.GetLayersDescription().m_u32Width, 64u);
    EXPECT_EQ(Whole.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT1);
    EXPECT_STREQ(Whole.GetLayersDescription().m_pcLabel, "eCGfxImageData::CreateImageFromMemoryExt");
    eCGfxImageData & Skipped = NewImage();
    // The last argument is the number of top levels to skip: without 64 and 32 the image starts at
    // 16 and keeps 3 levels.
    ASSERT_EQ(Skipped.CreateImageFromMemoryExt(G::eEPoolType_Managed, -1, arrDDS.data(),
                                               static_cast<TSU32>(arrDDS.size()), 2),
              bEResult_Ok);
    EXPECT_EQ(Skipped.GetLayersDescription().m_u32Width, 16u);
    EXPECT_EQ(Skipped.GetLayersDescription().m_u32MipLevels, 3u);

    // Bad bytes: a failure and no object.
    std::vector<TSU8> arrBad(arrDDS.begin(), arrDDS.begin() + 100);
    eCGfxImageData &  Bad = NewImage();
    EXPECT_EQ(Bad.CreateImageFromMemoryExt(G::eEPoolType_Managed, -1, arrBad.data(), 100, 0), bEResult_False);
    EXPECT_EQ(Bad.GetAPIObject(), nullptr);
}

TEST_F(GfxImageDataTest, ImportPicksTheFormatByAlphaAndTags)
{
    struct SCase
    {
        // The name takes part in choosing the format. A DXT tag counts only for a picture with
        // alpha, so plainDXT5.tga still becomes DXT1, and alpha without a tag becomes DXT3. The
        // tags _Bump_ and _normal_ lead to DXT5 although these files have no alpha.
        char const *     pcName;
        bool             bAlpha;
        G::eEColorFormat enuFormat;
    } const arrCases[] = {
        {"plain.tga", false, G::eEColorFormat_DXT1},        {"plainDXT5.tga", false, G::eEColorFormat_DXT1},
        {"alpha.tga", true, G::eEColorFormat_DXT3},         {"alphaDXT1.tga", true, G::eEColorFormat_DXT1},
        {"alphaDXT2.tga", true, G::eEColorFormat_DXT2},     {"alphaDXT4.tga", true, G::eEColorFormat_DXT4},
        {"alphaDXT5.tga", true, G::eEColorFormat_DXT5},     {"rock_Bump_.tga", false, G::eEColorFormat_DXT5},
        {"rock_normal_.tga", false, G::eEColorFormat_DXT5},
    };
    for (auto const & Case : arrCases)
    {
        std::string const strPath = WriteImageFile(Case.pcName, 0xFF808080u, Case.bAlpha);
        eCGfxImageData &  Image   = NewImage();
        EXPECT_EQ(Image.Import(bCString(strPath.c_str()), true), bEResult_Ok) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, Case.enuFormat) << Case.pcName;
        // Import is called with true here; ImportOfDDSKeepsItsFormatLevelsAndKind passes false and
        // gets the system pool.
        EXPECT_EQ(Image.GetLayersDescription().m_enuPool, G::eEPoolType_Managed) << Case.pcName;
    }
}

TEST_F(GfxImageDataTest, ImportOfAMissingFileFails)
{
    eCGfxImageData & Image = NewImage();
    // A missing file and an unusable one give different codes: ms_enuUnreadable here,
    // bEResult_False for the three bytes below.
    EXPECT_EQ(Image.Import(bCString((m_strFolder + "/missing.tga").c_str()), false), eCGfxImageData::ms_enuUnreadable);
    EXPECT_EQ(Image.GetAPIObject(), nullptr);
    // So does a file that is not an image.
    std::string const strPath = WriteBytes("garbage.tga", {1, 2, 3});
    EXPECT_EQ(Image.Import(bCString(strPath.c_str()), false), bEResult_False);
    EXPECT_EQ(Image.GetAPIObject(), nullptr);
}

TEST_F(GfxImageDataTest, ImportOfABumpMapHoldsTheNormalsInAlphaAndGreen)
{
    // A height ramp along x: the normals lean against it (x below 0 in
    // alpha), none along y (green at the middle).
    d3d9::image::SPicture Picture;
    Picture.m_enuFormat = D3DFMT_X8R8G8B8;
    Picture.m_u32Width = Picture.m_u32Height = 16;
    ASSERT_TRUE(Picture.Allocate());
    for (TSU32 y = 0; y < 16; ++y)
        for (TSU32 x = 0; x < 16; ++x)
        {
            // The height sits in the red byte and grows by 8 per column, from 0 to 120.
            TSU32 const u32Height = 0xFF000000u | ((x * 8) << 16);
            std::memcpy(Picture.OwnBits() + 4 * (y * 16 + x), &u32Height, 4);
        }
    std::vector<TSU8> arrBytes;
    ASSERT_TRUE(d3d9::image::WriteTGA(Picture, arrBytes));
    std::string const strPath = WriteBytes("ramp_Bump_.tga", arrBytes);
    eCGfxImageData &  Image   = NewImage();
    ASSERT_EQ(Image.Import(bCString(strPath.c_str()), true), bEResult_Ok);
    EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT5);
    EXPECT_GT(Image.GetLayersDescription().m_u32MipLevels, 1u);
    // Row 5, column 5: the columns on both sides belong to the ramp, so the slope here is the
    // regular one.
    TSU32 const u32Pixel = TopLevel(Image)[5 * 16 + 5];
    // A rise of 8/255 per pixel, amplitude 2: x = -0.0627, stored as 120.
    EXPECT_NEAR(static_cast<int>(u32Pixel >> 24), 120, 2);
    // DXT5 stores colour with fewer bits than alpha, so green gets the wider tolerance.
    EXPECT_NEAR(static_cast<int>((u32Pixel >> 8) & 0xFF), 0x80, 4);
    EXPECT_EQ((u32Pixel >> 16) & 0xFF, 0u);
}

TEST_F(GfxImageDataTest, ImportScalesNormalsByTheAmplitudeTag)
{
    // x 0.6, up 0.8 (red 204, green at 0, blue 229): after the amplitude
    // the compressed alpha holds x.
    struct SCase
    {
        // The tag is read with a capital or a small first letter. 10 is the neutral value and
        // gives the same result as a name without the tag.
        char const * pcName;
        // Alpha holds x after the normal is brought back to length 1. For Amplitude5, x drops to
        // 0.3 with up at 0.8; the length is 0.854, so x becomes 0.351 and (1 + 0.351) * 127.5 is
        // about 172. For amplitude20, up drops to 0.4 and x becomes 0.6 / 0.721 = 0.832, about
        // 233.
        int          iAlpha;
    } const arrCases[] = {
        {"n_normal__Amplitude5.tga", 172},  // tangent components halved
        {"n_normal__Amplitude10.tga", 204}, // unchanged
        {"n_normal__amplitude20.tga", 233}, // up halved
        {"n_normal_.tga", 204},
    };
    for (auto const & Case : arrCases)
    {
        std::string const strPath = WriteImageFile(Case.pcName, 0xFFCC80E5u, false);
        eCGfxImageData &  Image   = NewImage();
        ASSERT_EQ(Image.Import(bCString(strPath.c_str()), true), bEResult_Ok) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, G::eEColorFormat_DXT5);
        EXPECT_NEAR(static_cast<int>(TopLevel(Image)[0] >> 24), Case.iAlpha, 2) << Case.pcName;
    }
}

TEST_F(GfxImageDataTest, ImportInvertsXAndYByTag)
{
    std::string const strPath = WriteImageFile("n_InvertXY_.tga", 0xFF102030u, false);
    eCGfxImageData &  Image   = NewImage();
    // Gives the image a format before the import, which Import then keeps instead of compressing.
    // The exact comparison below needs pixels that have not been through DXT.
    ASSERT_EQ(Image.Create(G::eEColorFormat_A8R8G8B8), bEResult_Ok);
    ASSERT_EQ(Image.Import(bCString(strPath.c_str()), true), bEResult_Ok);
    EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, G::eEColorFormat_A8R8G8B8);
    // Red and green are subtracted from 255, so 0x10 becomes 0xEF and 0x20 becomes 0xDF, while
    // blue stays 0x30.
    EXPECT_EQ(TopLevel(Image)[0], 0xFFEFDF30u);
}

// --- video images ---------------------------------------------------------------------------

TEST_F(GfxImageDataTest, VideoImageShowsItsFirstFrameStopped)
{
    // The upper-case extension has to be recognised as a video too. The content does not matter,
    // because the test player ignores what it is asked to open.
    std::string const strPath = WriteBytes("intro.BIK", {'B', 'I', 'K', 'i'});
    eCVideoPlayer::SetFactory(&CreateTestPlayer);
    // The record is global, so it is reset before the image makes its first call.
    g_Video                 = STestVideo();
    eCGfxImageData &  Image = NewImage();
    std::vector<char> arrName(strPath.begin(), strPath.end());
    // Copying the characters of a string leaves out its terminating zero, so it is added here.
    arrName.push_back(0);
    ASSERT_EQ(Image.CreateImageFromFile(G::eEPoolType_Managed, 0, arrName.data(), 0), bEResult_Ok);
    ASSERT_NE(Image.GetVideoPlayer(), nullptr);
    // The order is part of the check: the single advance between start and stop yields the first
    // frame, and the rewind comes last.
    EXPECT_EQ(g_Video.m_strCalls, "file start advance stop rewind ");
    EXPECT_EQ(Image.GetLayersDescription().m_u32Width, 32u);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Height, 16u);
    EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, G::eEColorFormat_X8R8G8B8);
    EXPECT_EQ(Image.GetLayersDescription().m_u32MipLevels, 1u);
    // Every execute advances the player.
    g_Video.m_strCalls.clear();
    Image.Execute();
    EXPECT_EQ(g_Video.m_strCalls, "advance ");

    // A video that cannot be opened: 4 and no player.
    g_Video.m_bOpens        = false;
    // A new image, so a player or texture found after the failed open could only come from that
    // attempt. It is used again below without a factory.
    eCGfxImageData & Broken = NewImage();
    EXPECT_EQ(Broken.CreateImageFromFile(G::eEPoolType_Managed, 0, arrName.data(), 0),
              eCGfxImageData::ms_enuUnreadable);
    EXPECT_EQ(Broken.GetVideoPlayer(), nullptr);
    EXPECT_EQ(Broken.GetAPIObject(), nullptr);
    // Without a video playback installed, likewise.
    eCVideoPlayer::SetFactory(nullptr);
    EXPECT_EQ(Broken.CreateImageFromFile(G::eEPoolType_Managed, 0, arrName.data(), 0),
              eCGfxImageData::ms_enuUnreadable);
}

TEST_F(GfxImageDataTest, CreateImageFromFileLoadsOtherFilesAsImages)
{
    std::string const strPath = WriteImageFile("stone.tga", 0xFF112233u, false, 16);
    std::vector<char> arrName(strPath.begin(), strPath.end());
    arrName.push_back(0);
    eCGfxImageData & Image = NewImage();
    ASSERT_EQ(Image.CreateImageFromFile(G::eEPoolType_Managed, 1, arrName.data(), 0), bEResult_Ok);
    EXPECT_EQ(Image.GetLayersDescription().m_u32Width, 16u);
    EXPECT_EQ(Image.GetLayersDescription().m_u32MipLevels, 1u);
    // The file was written without alpha, so the top byte is masked out and the colour alone is
    // compared.
    EXPECT_EQ(TopLevel(Image)[3] & 0xFFFFFF, 0x112233u);
    char acMissing[] = "/nonexistent/stone.tga";
    // A missing picture gives bEResult_False here, whereas a video that cannot be opened gives
    // ms_enuUnreadable.
    EXPECT_EQ(Image.CreateImageFromFile(G::eEPoolType_Managed, 1, acMissing, 0), bEResult_False);
}

TEST_F(GfxImageDataTest, ImportOfDDSKeepsItsFormatLevelsAndKind)
{
    struct SCase
    {
        char const *     pcName;
        D3DFORMAT        enuFormat;
        bool             bCube;
        // DXT1 and A8R8G8B8 stay as they are in the file, but a _normal_ name still leads to DXT5,
        // with the 3 levels of the file kept.
        G::eEColorFormat enuResult;
        TSU32            u32Levels;
    } const arrCases[] = {
        {"plain.dds", D3DFMT_DXT1, false, G::eEColorFormat_DXT1, 3},
        {"sky.DDS", D3DFMT_A8R8G8B8, true, G::eEColorFormat_A8R8G8B8, 3},
        {"wall_normal_.dds", D3DFMT_X8R8G8B8, false, G::eEColorFormat_DXT5, 3},
    };
    for (auto const & Case : arrCases)
    {
        d3d9::image::SFile File;
        File.m_Info.m_u32Width = File.m_Info.m_u32Height = 16;
        File.m_Info.m_u32Levels                          = 3;
        File.m_Info.m_enuFormat                          = Case.enuFormat;
        File.m_Info.m_enuType                            = Case.bCube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
        File.m_Info.m_enuFile                            = d3d9::image::EFile::DDS;
        // Set from the same flag as m_enuType, so that type and face count agree on the kind of
        // texture being written.
        File.m_u32Faces                                  = Case.bCube ? 6 : 1;
        // The pictures go face after face, each with its whole chain, and i % 3 is the level. The
        // cube map thus gets 18 pictures, with the sides 16, 8 and 4 repeated six times.
        for (TSU32 i = 0; i < 3 * File.m_u32Faces; ++i)
        {
            d3d9::image::SPicture Picture;
            Picture.m_enuFormat = Case.enuFormat;
            Picture.m_u32Width = Picture.m_u32Height = 16 >> (i % 3);
            ASSERT_TRUE(Picture.Allocate());
            File.m_arrPictures.push_back(std::move(Picture));
        }
        std::vector<TSU8> arrBytes;
        ASSERT_TRUE(d3d9::image::WriteDDS(File, arrBytes));
        std::string const strPath = WriteBytes(Case.pcName, arrBytes);
        eCGfxImageData &  Image   = NewImage();
        ASSERT_EQ(Image.Import(bCString(strPath.c_str()), false), bEResult_Ok) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_enuFormat, Case.enuResult) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_u32MipLevels, Case.u32Levels) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_u8CubeMap, Case.bCube ? 1 : 0) << Case.pcName;
        EXPECT_EQ(Image.GetLayersDescription().m_enuPool, G::eEPoolType_System) << Case.pcName;
    }
}

TEST_F(GfxImageDataTest, SurfaceCopiesNeedTwoTextures)
{
    // Made by NewTestImage, because LoadSurfaceFromSurface is protected in eCGfxImageData.
    eCTestImageData & Source = NewTestImage();
    eCTestImageData & Target = NewTestImage();
    eCTestImageData & Cube   = NewTestImage();
    ASSERT_EQ(Source.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    ASSERT_EQ(Target.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1)), bEResult_Ok);
    ASSERT_EQ(Cube.Create(MakeDesc(8, 8, G::eEColorFormat_A8R8G8B8, 1, 1)), bEResult_Ok);
    Pattern(Source, true);
    // No rectangles are given, and the check below shows that all 64 pixels arrive.
    ASSERT_EQ(Target.LoadSurfaceFromSurface(0, nullptr, nullptr, &Source, 0, nullptr, nullptr, 1, 0), bEResult_Ok);
    EXPECT_EQ(Pattern(Target, false), 0u);
    // Size and format match, so it is the kind of image alone that makes this call and the next
    // one fail, with the cube map first as target and then as source.
    EXPECT_EQ(Cube.LoadSurfaceFromSurface(0, nullptr, nullptr, &Source, 0, nullptr, nullptr, 1, 0), bEResult_False);
    EXPECT_EQ(Target.LoadSurfaceFromSurface(0, nullptr, nullptr, &Cube, 0, nullptr, nullptr, 1, 0), bEResult_False);
    EXPECT_EQ(Cube.ConvertFrom(Source, G::eECopyFilter_Point, true), bEResult_False);
    EXPECT_EQ(Cube.ConvertVolume(Source, G::eECopyFilter_Point, true), bEResult_False);
    // A volume keeps its data: none of the conversions apply to it.
    eCGfxImageData & Volume = NewImage();
    ASSERT_EQ(Volume.Create(MakeDesc(4, 4, G::eEColorFormat_A8R8G8B8, 1, 0, 4)), bEResult_Ok);
    EXPECT_EQ(Volume.ConvertInPlace(G::eEColorFormat_DXT1), bEResult_False);
    EXPECT_EQ(Volume.ConvertInPlace(1), bEResult_False);
    // The format is unchanged after both refusals, so a refused conversion must not alter the
    // description.
    EXPECT_EQ(Volume.GetLayersDescription().m_enuFormat, G::eEColorFormat_A8R8G8B8);
}

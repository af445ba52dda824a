/*
 * Checks that an image created from a video file takes the video's size and that its player writes
 * successive frames into the image's first layer. The fixture installs a graphics device and two
 * factories, so CreateImageFromFile gets its player and decoder from here. The decoder paints its
 * frame number into the pixels, and FirstPixel locks the layer to read it back. The device and the
 * factories are static settings that outlast a test, so TearDown resets them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_videoplayer.h"
#include "support/ts_tempfolder.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    typedef eCGfxShared G;

    // A video of three 8 x 4 frames whose pixels hold 0xFF000000 + the frame.
    class CFrameDecoder : public eIVideoDecoder
    {
    public:
        TSBool OpenFile(bCString const &) override { return TSTrue; }
        TSBool OpenMemory(void const *, TSU32) override { return TSTrue; }
        TSU32  GetWidth() const override { return 8; }
        TSU32  GetHeight() const override { return 4; }
        TSU32  GetFrameCount() const override { return 3; }
        TSU32  GetCurrentFrame() const override { return m_u32Frame; }
        // A frame is due at each ask, so the test needs no clock: one Advance of a playing video
        // gives one frame.
        TSBool IsFrameDue() override { return TSTrue; }
        TSBool DecodeFrame() override { return TSTrue; }
        // The pitch counts bytes and may exceed the 32 bytes of eight pixels, so the row is found
        // through a byte pointer before the cast to pixels.
        void   CopyToBuffer(void * a_pBits, TSI32 a_iPitch, TSU32 a_u32Height) override
        {
            for (TSU32 y = 0; y < a_u32Height; ++y)
                for (TSU32 x = 0; x < 8; ++x)
                    reinterpret_cast<TSU32 *>(static_cast<TSU8 *>(a_pBits) + y * a_iPitch)[x] = 0xFF000000 + m_u32Frame;
        }
        void   NextFrame() override { ++m_u32Frame; }
        void   Goto(TSU32 a_u32Frame) override { m_u32Frame = a_u32Frame; }
        void   SetSoundOnOff(TSBool) override {}
        void   Pause(TSBool) override {}
        TSBool IsPaused() const override { return TSFalse; }
        void   SetSoundSystem(TSBool, void *) override {}

    private:
        // Frames count from 1, so the first one paints 0xFF000001.
        TSU32 m_u32Frame = 1;
    };

    eIVideoDecoder * CreateFrameDecoder()
    {
        return new CFrameDecoder;
    }

    eCVideoPlayer * CreatePlayer()
    {
        return new eCVideoPlayer;
    }

    class VideoImage : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            DX9DeviceTest::SetUp();
            eCTestContextAdmin::SetDevice(m_pDevice);
            m_strFolder = g_MakeTempFolder("videoimage_");
            eCVideoPlayer::SetFactory(&CreatePlayer);
            eCVideoPlayer::SetDecoderFactory(&CreateFrameDecoder);
        }
        void TearDown() override
        {
            // The image is released while the device is still set.
            if (m_pImage)
                m_pImage->ReleaseReference();
            eCVideoPlayer::SetFactory(nullptr);
            eCVideoPlayer::SetDecoderFactory(nullptr);
            eCTestContextAdmin::SetDevice(nullptr);
            std::filesystem::remove_all(m_strFolder);
            DX9DeviceTest::TearDown();
        }
        // Returns 0 if the lock gives no memory, which no frame paints. LockLayer takes the layer
        // before the face, UnlockLayer the face before the layer.
        TSU32 FirstPixel()
        {
            TSI32  iPitch = 0, iSlice = 0;
            void * pBits = nullptr;
            EXPECT_EQ(m_pImage->LockLayer(0, G::eECubeMapFace_None, 0x10, iPitch, iSlice, &pBits), bEResult_Ok);
            TSU32 const u32Pixel = pBits ? *static_cast<TSU32 *>(pBits) : 0;
            m_pImage->UnlockLayer(G::eECubeMapFace_None, 0);
            return u32Pixel;
        }

        std::string      m_strFolder;
        eCGfxImageData * m_pImage = nullptr;
    };
} // namespace

// An image made from a video is sized after it and shows the video's frames
// as the player advances.
TEST_F(VideoImage, TheEnginesPlayerPlaysIntoTheImagesFirstLayer)
{
    std::string const strPath = m_strFolder + "/intro.bik";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // image is created. Its content does not matter, as the decoder accepts any file.
    std::ofstream(strPath, std::ios::binary) << "video";
    m_pImage = new eCGfxImageData;
    std::vector<char> arrName(strPath.begin(), strPath.end());
    // The copied characters carry no terminator, so it is added here.
    arrName.push_back(0);
    ASSERT_EQ(m_pImage->CreateImageFromFile(G::eEPoolType_Managed, 0, arrName.data(), 0), bEResult_Ok);
    eCVideoPlayer * pPlayer = m_pImage->GetVideoPlayer();
    ASSERT_NE(pPlayer, nullptr);
    EXPECT_EQ(m_pImage->GetLayersDescription().m_u32Width, 8u);
    EXPECT_EQ(m_pImage->GetLayersDescription().m_u32Height, 4u);
    // The image shows the first frame and leaves the player stopped at it.
    EXPECT_EQ(FirstPixel(), 0xFF000001u);
    EXPECT_FALSE(pPlayer->IsPlaying());
    pPlayer->Start();
    pPlayer->Advance();
    // Advance shows the current frame and then steps on. The first call paints frame 1 again, and
    // frame 2 appears with the second.
    EXPECT_EQ(FirstPixel(), 0xFF000001u);
    pPlayer->Advance();
    EXPECT_EQ(FirstPixel(), 0xFF000002u);
}

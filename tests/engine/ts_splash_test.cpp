/*
 * Tests the splash window from loading its bitmap to the message loop. Small bitmap files holding
 * headers alone are written to a temporary folder and given to the splash, whose size, window and
 * painting are then read back through window calls and the winsys helpers. Those helpers keep
 * shared state, so the fixture resets them before and after a test. The remaining tests cover
 * refused files, the ownership of bitmap handles and the loop's exit code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/ts_splash.h"
#include "platform/winsys/ts_winsys.h"
#include "support/ts_tempfolder.h"

namespace
{
    typedef std::vector<TSU8> Bytes;

    // Writes the lowest byte first, as bitmap headers need: 400 in four bytes becomes 144, 1, 0,
    // 0. It overwrites in place and does not grow the array, so the offset plus the byte count
    // must fit.
    void PutLE(Bytes & a_arrOut, std::size_t a_uOffset, TSU64 a_u64Value, int a_iBytes)
    {
        for (int i = 0; i < a_iBytes; ++i)
            a_arrOut[a_uOffset + static_cast<std::size_t>(i)] = static_cast<TSU8>(a_u64Value >> (8 * i));
    }

    // The headers of a bitmap file: "BM", the 14-byte file header, then an info
    // header of 40 bytes (or a core header of 12) with the size.
    Bytes BitmapHeader(TSI32 a_iWidth, TSI32 a_iHeight, TSU32 a_u32InfoSize = 40)
    {
        // No pixel rows follow, so the file size at offset 2 and the pixel offset at 10 are the
        // same number, 54 for the 40-byte header. Sizes above 40 keep zeros in the additional
        // fields.
        Bytes arrOut(14 + a_u32InfoSize, 0);
        arrOut[0] = 'B';
        arrOut[1] = 'M';
        PutLE(arrOut, 2, arrOut.size(), 4);
        PutLE(arrOut, 10, arrOut.size(), 4);
        PutLE(arrOut, 14, a_u32InfoSize, 4);
        if (a_u32InfoSize == 12)
        {
            // The core header stores width and height in two bytes each, which moves the plane
            // count and the 24 bits per pixel forward to 22 and 24.
            PutLE(arrOut, 18, static_cast<TSU32>(a_iWidth), 2);
            PutLE(arrOut, 20, static_cast<TSU32>(a_iHeight), 2);
            PutLE(arrOut, 22, 1, 2);
            PutLE(arrOut, 24, 24, 2);
        }
        else
        {
            // The cast keeps the bit pattern, so a height of -10 is stored as a negative 32-bit
            // number, the mark of rows running from the top down.
            PutLE(arrOut, 18, static_cast<TSU32>(a_iWidth), 4);
            PutLE(arrOut, 22, static_cast<TSU32>(a_iHeight), 4);
            PutLE(arrOut, 26, 1, 2);
            PutLE(arrOut, 28, 24, 2);
        }
        return arrOut;
    }

    class SplashTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            winsys::Reset();
            m_strFolder = g_MakeTempFolder("engine_splash_");
        }
        void TearDown() override
        {
            // The files go first, since rmdir removes nothing but an empty folder. WriteFile lists
            // its files here for that reason.
            for (std::string const & strFile : m_arrFiles)
                std::remove(strFile.c_str());
            ::rmdir(m_strFolder.c_str());
            winsys::Reset();
        }

        std::string WriteFile(char const * a_pcName, Bytes const & a_arrBytes)
        {
            std::string strPath = m_strFolder + "/" + a_pcName;
            if (std::FILE * pFile = std::fopen(strPath.c_str(), "wb"))
            {
                // The data pointer of an empty vector may be null, so nothing is written and the
                // file stays at zero bytes.
                if (!a_arrBytes.empty())
                    std::fwrite(a_arrBytes.data(), 1, a_arrBytes.size(), pFile);
                std::fclose(pFile);
            }
            m_arrFiles.push_back(strPath);
            return strPath;
        }

        std::string              m_strFolder;
        std::vector<std::string> m_arrFiles;
    };
} // namespace

TEST_F(SplashTest, ShowMakesACentredTopMostBannerOfTheBitmapsSizeAndPaintsTheBitmap)
{
    std::string const strFile = WriteFile("splash.bmp", BitmapHeader(400, 300));
    eCSplash          Splash(strFile.c_str(), 0x808080);
    ASSERT_NE(Splash.GetBitmap(), nullptr);
    EXPECT_EQ(Splash.GetWidth(), 400);
    EXPECT_EQ(Splash.GetHeight(), 300);
    EXPECT_EQ(Splash.GetTransparentColor(), 0x808080u);
    ASSERT_TRUE(Splash.Show());
    HWND hWnd = Splash.GetWindowHandle();
    ASSERT_TRUE(IsWindow(hWnd));

    WNDCLASSEXA Class{};
    ASSERT_TRUE(GetClassInfoExA(nullptr, "Splash", &Class));
    EXPECT_EQ(Class.style, CS_BYTEALIGNWINDOW | CS_BYTEALIGNCLIENT);
    EXPECT_EQ(Class.hCursor, LoadCursorA(nullptr, MAKEINTRESOURCE(IDC_WAIT)));
    EXPECT_EQ(Class.hbrBackground, GetStockObject(LTGRAY_BRUSH));
    char acTitle[16];
    GetWindowTextA(hWnd, acTitle, sizeof(acTitle));
    EXPECT_STREQ(acTitle, "Banner");
    EXPECT_EQ(static_cast<TSU32>(GetWindowLongA(hWnd, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
    // Layered windows do not exist here: no colour key, no layered style.
    EXPECT_FALSE(Splash.CanBeTransparent());
    EXPECT_EQ(static_cast<TSU32>(GetWindowLongA(hWnd, GWL_EXSTYLE)), WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    tagRECT rc;
    GetWindowRect(hWnd, &rc);
    // On the screen of 1920 by 1080 the corner comes to (760, 390).
    EXPECT_EQ(rc.left, (1920 - 400) / 2);
    EXPECT_EQ(rc.top, (1080 - 300) / 2);
    EXPECT_EQ(rc.right - rc.left, 400);
    EXPECT_EQ(rc.bottom - rc.top, 300);

    // Shown and updated at once: the bitmap was copied at (0, 0) in its size.
    winsys::SBlit Blit{};
    ASSERT_TRUE(winsys::GetLastBlit(hWnd, &Blit));
    EXPECT_EQ(winsys::GetBlitCount(hWnd), 1);
    EXPECT_EQ(Blit.hbmSource, Splash.GetBitmap());
    EXPECT_EQ(Blit.x, 0);
    EXPECT_EQ(Blit.y, 0);
    EXPECT_EQ(Blit.cx, 400);
    EXPECT_EQ(Blit.cy, 300);
    // No area waits for painting, so the single blit counted above covered the whole window.
    EXPECT_FALSE(GetUpdateRect(hWnd, nullptr, TSFalse));

    // Showing again replaces the window.
    ASSERT_TRUE(Splash.Show());
    // The first handle must be dead after the second Show; otherwise two banners would stand on
    // the screen.
    EXPECT_FALSE(IsWindow(hWnd));
    EXPECT_TRUE(IsWindow(Splash.GetWindowHandle()));

    Splash.Close();
    EXPECT_EQ(Splash.GetWindowHandle(), nullptr);
    EXPECT_FALSE(GetClassInfoExA(nullptr, "Splash", &Class)) << "the class went with the window";
}

TEST_F(SplashTest, BitmapFilesOfBothHeaderKindsAndTopDownRowsGiveTheirSize)
{
    struct Case
    {
        char const * pcName;
        Bytes        arrBytes;
        TSI32        iWidth, iHeight;
    };
    // The top-down file stores -10 and must report 10. The 124-byte header has its size fields at
    // the same offsets as the 40-byte one.
    std::vector<Case> const arrCases = {
        {"info.bmp", BitmapHeader(64, 32), 64, 32},
        {"core.bmp", BitmapHeader(17, 9, 12), 17, 9},
        {"topdown.bmp", BitmapHeader(20, -10), 20, 10},
        {"v5.bmp", BitmapHeader(5, 6, 124), 5, 6},
    };
    for (Case const & c : arrCases)
    {
        eCSplash Splash;
        EXPECT_TRUE(Splash.SetBitmap(bCString(WriteFile(c.pcName, c.arrBytes).c_str()))) << c.pcName;
        EXPECT_EQ(Splash.GetWidth(), c.iWidth) << c.pcName;
        EXPECT_EQ(Splash.GetHeight(), c.iHeight) << c.pcName;
    }
}

TEST_F(SplashTest, FilesThatAreNoBitmapsLeaveTheSplashWithoutOne)
{
    Bytes NotBM   = BitmapHeader(4, 4);
    NotBM[1]      = 'X';
    Bytes BadInfo = BitmapHeader(4, 4);
    // Changes just the header's size field to 20, a size that neither kind has, and leaves the
    // file's length as it was.
    PutLE(BadInfo, 14, 20, 4);
    Bytes Huge = BitmapHeader(40000, 4);
    Bytes Flat = BitmapHeader(4, 0);
    Bytes Wide = BitmapHeader(-3, 4);
    Bytes Cut  = BitmapHeader(4, 4);
    // The width starts at byte 18, so a file of 20 bytes ends in the middle of it.
    Cut.resize(20);
    struct Case
    {
        char const * pcName;
        Bytes        arrBytes;
    };
    std::vector<Case> const arrCases = {{"empty.bmp", {}},  {"notbm.bmp", NotBM}, {"badinfo.bmp", BadInfo},
                                        {"huge.bmp", Huge}, {"flat.bmp", Flat},   {"negative.bmp", Wide},
                                        {"cut.bmp", Cut}};
    for (Case const & c : arrCases)
    {
        eCSplash Splash;
        EXPECT_FALSE(Splash.SetBitmap(bCString(WriteFile(c.pcName, c.arrBytes).c_str()))) << c.pcName;
        EXPECT_EQ(Splash.GetBitmap(), nullptr) << c.pcName;
        EXPECT_EQ(Splash.GetWidth(), 0) << c.pcName;
    }
    // A path never written, so the failure is that of opening the file and not of its contents.
    eCSplash Missing;
    EXPECT_FALSE(Missing.SetBitmap(bCString((m_strFolder + "/absent.bmp").c_str())));
}

TEST_F(SplashTest, ABitmapWhoseSizeCannotBeReadIsFreed)
{
    eCSplash Splash;
    HBITMAP  hFirst = CreateBitmap(8, 8, 1, 32, nullptr);
    // The splash takes the handle over: setting another bitmap frees this one, so the test must
    // not delete it.
    ASSERT_TRUE(Splash.SetBitmap(hFirst));
    HBITMAP hSecond = CreateBitmap(16, 4, 1, 32, nullptr);
    ASSERT_TRUE(Splash.SetBitmap(hSecond));
    EXPECT_EQ(GetObjectA(hFirst, 0, nullptr), 0) << "the previous bitmap was freed";
    EXPECT_EQ(Splash.GetWidth(), 16);

    // A valid handle of another kind, for which no bitmap size can be read. The failed call still
    // gives up the bitmap held before, so the splash ends with none.
    HDC hNotABitmap = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(Splash.SetBitmap(reinterpret_cast<HBITMAP>(hNotABitmap)));
    EXPECT_EQ(Splash.GetBitmap(), nullptr);
    EXPECT_EQ(GetObjectA(hSecond, 0, nullptr), 0);
    DeleteDC(hNotABitmap);
}

TEST_F(SplashTest, TheLoopRunsUntilQuitAndAnswersItsCode)
{
    eCSplash Splash;
    Splash.SetBitmap(CreateBitmap(2, 2, 1, 32, nullptr));
    ASSERT_TRUE(Splash.Show());
    // The quit message comes after the messages already posted, so the loop still handles this
    // paint. Show painted once and the loop once more, which makes the two blits expected below.
    PostMessageA(Splash.GetWindowHandle(), WM_PAINT, 0, 0);
    PostQuitMessage(7);
    EXPECT_EQ(Splash.DoLoop(), 7);
    EXPECT_EQ(winsys::GetBlitCount(Splash.GetWindowHandle()), 2);
}

// GUI fonts: the font base, deferred fonts and proxies, the font cache with
// its font files and library, fixed bitmap fonts and system fonts, over the
// stand-in device, the software GDI and a private data tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "engine/components/gui/resources/ts_guibitmaplist2.h"
#include "engine/components/gui/ts_font.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "engine/io/archivesystem/ts_xmlfile.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "platform/softgdi/ts_softgdi.h"
#include "platform/winsys/ts_winsys.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"

// What the shaping stand-in was last asked to analyse. Its header cannot be
// included beside the Direct3D stand-in's (both define the result codes),
// so the test side of it is declared here as the stand-in exports it.
namespace uniscribe
{
    struct SAnalyseRequest
    {
        TSI32 m_iString;
        TSI32 m_iGlyphs;
        TSI32 m_iCharset;
        TSU32 m_u32Flags;
    };
    SAnalyseRequest GetLastAnalyseRequest();
} // namespace uniscribe

namespace
{
    class GuiFonts : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_Sandbox.MakeFolder("data/raw/panelkit/fonts");
            m_Sandbox.MakeFolder("data/common/panelkit/fonts");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<eCGuiDevice2>();
            m_pDevice->SetSprite(&m_Sprite);
            m_pModule->SetGuiDevice(m_pDevice.get());
            winsys::ClearBroadcasts();
            ASSERT_TRUE(m_Sprite.Begin(0));
        }
        void TearDown() override
        {
            m_Sprite.End();
            m_pModule->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_Sprite.Destroy();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }

        eCGuiFontCache2 & Cache() { return m_pDevice->AccessFontCache(); }

        // A fixed bitmap font of the name over a texture made in memory.
        static eCFixedGuiBitmapFont2 * NewFixedFont(char const * a_pcName, TSU32 a_u32Size = 256)
        {
            eCFixedGuiBitmapFont2 * pFont = new eCFixedGuiBitmapFont2;
            EXPECT_TRUE(pFont->CreateTexture(a_u32Size, a_u32Size, 0xFFFFFFFF));
            pFont->SetFontNameA(bCString(a_pcName));
            return pFont;
        }

        // A raw system font document of the face in the sandbox.
        static void SaveSystemFont(char const * a_pcTitle, char const * a_pcFace)
        {
            eCGuiSystemFont2 * pFont = new eCGuiSystemFont2;
            pFont->SetFaceName(bCString(a_pcFace));
            pFont->SetHeight(14);
            EXPECT_TRUE(pFont->SaveRawAs(bCString(a_pcTitle), eCGuiFont2::GetClassRawPath()));
            pFont->Release();
        }

        static LOGFONTW FaceFont(char const * a_pcFace, TSI32 a_iHeight)
        {
            LOGFONTW Font = {};
            Font.lfHeight = a_iHeight;
            Font.lfWeight = 400;
            for (TSI32 i = 0; a_pcFace[i]; ++i)
                Font.lfFaceName[i] = static_cast<TSWChar>(a_pcFace[i]);
            return Font;
        }

        static std::string FaceOf(eCGuiSystemFont2 const & a_Font)
        {
            std::string strFace;
            if (!a_Font.GetLiveFont())
                return strFace;
            for (TSWChar const * p = a_Font.GetLiveFont()->GetPrimary().GetLogFont().lfFaceName; *p; ++p)
                strFace += static_cast<char>(*p);
            return strFace;
        }

        CEngineFileSandbox                 m_Sandbox;
        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        std::unique_ptr<eCGuiDevice2>      m_pDevice;
        eCSprite                           m_Sprite;
    };

    tagRECT const g_FontTarget = {0, 0, 400, 100};

    bool IsFontRect(tagRECT const & a_Rect, TSI32 a_iL, TSI32 a_iT, TSI32 a_iR, TSI32 a_iB)
    {
        return a_Rect.left == a_iL && a_Rect.top == a_iT && a_Rect.right == a_iR && a_Rect.bottom == a_iB;
    }
    TSWChar const g_acFontText[] = {'H', 'i', 0};
} // namespace

// --- base, deferred fonts and proxies ----------------------------------------------------------

TEST_F(GuiFonts, TheBaseDrawsNothingTrulyAndMeasuresNothing)
{
    eCGuiFont2 * pPlain    = static_cast<eCGuiFont2 *>(eCGuiFont2::CreateObject());
    eIGuiFont2 * pFont     = pPlain;
    TSI32        iOut      = 77;
    void *       pAnalysis = nullptr;
    tagRECT      Rect      = g_FontTarget;
    EXPECT_TRUE(pFont->DrawTextW(&m_Sprite, g_acFontText, -1, &Rect, 0, 0, 0, nullptr, nullptr));
    EXPECT_FALSE(pFont->CalcTextRectW(g_acFontText, -1, &Rect, 0, iOut, nullptr, nullptr));
    EXPECT_FALSE(pFont->CalcFontHeight(iOut, 0));
    EXPECT_FALSE(pFont->CalcCharWidth(iOut, 'A'));
    EXPECT_FALSE(pFont->Analyze(g_acFontText, pAnalysis));
    EXPECT_EQ(iOut, 77);
    void * pOut = nullptr;
    EXPECT_EQ(pPlain->QueryInterface(IID_IRKGuiFont2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiFont2 *>(pPlain));
    pPlain->Release();
    EXPECT_EQ(g_QueryGuiEngineInterface<eIGuiFont2>(static_cast<IRKGuiFont2 *>(pPlain), IID_eIGuiFont2), pFont);
    // A font is no bitmap: the answer clears the out pointer and counts
    // nothing.
    TSU32 const u32Count = pPlain->GetReferenceCount();
    pOut                 = reinterpret_cast<void *>(1);
    EXPECT_EQ(pPlain->QueryInterface(IID_IRKGuiBitmap2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(pPlain->GetReferenceCount(), u32Count);

    // The raw form's tag and folder.
    EXPECT_EQ(pPlain->GetRawExt(), ".xfnt");
    EXPECT_EQ(pPlain->GetRawPath(), "#K4:/data/raw/panelkit/fonts/");
    bCXMLParserNode Node;
    EXPECT_FALSE(pPlain->OnSerialize(nullptr));
    ASSERT_TRUE(pPlain->OnSerialize(&Node));
    EXPECT_EQ(Node.GetTag(), "Font");
    EXPECT_TRUE(pPlain->OnDeserialize(&Node));
    Node.SetTag(bCString("Cursor"));
    EXPECT_FALSE(pPlain->OnDeserialize(&Node));
    pPlain->Release();
}

TEST_F(GuiFonts, ProxiesDrawThroughTheFontLaterBoundToTheirName)
{
    eCGuiFontProxy2 Proxy(bCString("fonts/Title.xfnt"));
    eCGuiFontProxy2 Other(bCString("TITLE.XFNT"));
    ASSERT_NE(Proxy.GetFont(), nullptr);
    EXPECT_EQ(Proxy.GetFont(), Other.GetFont());
    EXPECT_EQ(Proxy.GetName(), "title.xfnt");
    EXPECT_EQ(Proxy.GetFont()->GetReferenceCount(), 2u);
    eIGuiFont2 * pDeferred = Proxy.GetFont();
    tagRECT      Rect      = g_FontTarget;
    TSI32        iHeight   = 5;
    EXPECT_FALSE(pDeferred->DrawTextW(&m_Sprite, g_acFontText, -1, &Rect, 0, 0xFFFFFFFF, 0, nullptr, nullptr));
    EXPECT_FALSE(pDeferred->CalcFontHeight(iHeight, 0));
    EXPECT_EQ(iHeight, 5);

    // A font of the name is added: the same proxy now draws with it.
    eCFixedGuiBitmapFont2 * pFont = NewFixedFont("Title.xfnt");
    ASSERT_TRUE(Cache().AddFont(pFont));
    EXPECT_EQ(Proxy.GetFont()->GetFont(), pFont);
    EXPECT_EQ(pFont->GetDeferredFont(), Proxy.GetFont());
    EXPECT_EQ(Proxy.GetFont()->GetReferenceCount(), 3u); // two proxies and the font
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pDeferred->DrawTextW(&m_Sprite, g_acFontText, -1, &Rect, 0, 0xFFFFFFFF, 0, nullptr, nullptr));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 2);
    EXPECT_TRUE(pDeferred->CalcFontHeight(iHeight, 0));
    EXPECT_EQ(iHeight, 32);

    // A bound font that refuses to measure: the deferred font still says
    // true and leaves the output as the font left it.
    eCGuiFont2 * pPlain = static_cast<eCGuiFont2 *>(eCGuiFont2::CreateObject());
    pPlain->SetFontNameA(bCString("Plain"));
    ASSERT_TRUE(Cache().AddFont(pPlain));
    eCDeferredGuiFont2 * pPlainName = Cache().QueryFont("plain");
    iHeight                         = 9;
    EXPECT_TRUE(static_cast<eIGuiFont2 *>(pPlainName)->CalcFontHeight(iHeight, 0));
    EXPECT_EQ(iHeight, 9);
    pPlainName->Release();

    // The stream form is the name; reading finds the same deferred font.
    bCMemoryStream Stream;
    Proxy.Write(Stream);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiFontProxy2 Read;
    Read.Read(Stream);
    EXPECT_TRUE(Read == Proxy);
    EXPECT_EQ(Read.GetFont(), Proxy.GetFont());
    EXPECT_EQ(Proxy.GetFont()->GetReferenceCount(), 4u);
    // Self-assignment keeps the count; an empty name holds nothing.
    eCGuiFontProxy2 & Self = Proxy;
    Proxy                  = Self;
    EXPECT_EQ(Proxy.GetFont()->GetReferenceCount(), 4u);
    Read.SetName(bCString());
    EXPECT_EQ(Read.GetFont(), nullptr);
    EXPECT_EQ(Read.GetName(), "");

    // Unloaded: the deferred font stays with its users and draws nothing.
    m_Sprite.Flush(); // the quads drawn so far name the font's texture
    EXPECT_TRUE(Cache().UnloadFont(pFont));
    EXPECT_EQ(Proxy.GetFont()->GetFont(), nullptr);
    EXPECT_EQ(pFont->GetDeferredFont(), nullptr);
    EXPECT_FALSE(pDeferred->DrawTextW(&m_Sprite, g_acFontText, -1, &Rect, 0, 0, 0, nullptr, nullptr));
    pFont->Release();
    pPlain->Release();
}

TEST_F(GuiFonts, DeferredFontsHeldByProxiesOutliveTheirCache)
{
    eCGuiFontProxy2         Proxy(bCString("late"));
    eCFixedGuiBitmapFont2 * pFont = NewFixedFont("late");
    ASSERT_TRUE(Cache().AddFont(pFont));
    pFont->Release();
    m_pModule->SetGuiDevice(nullptr);
    m_pDevice.reset();
    ASSERT_NE(Proxy.GetFont(), nullptr);
    EXPECT_EQ(Proxy.GetFont()->GetFontCache(), nullptr);
    EXPECT_EQ(Proxy.GetFont()->GetFont(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "late");
    // Without a device a proxy keeps the name it is given, for its stream.
    eCGuiFontProxy2 Kept(bCString("Fonts/Kept"));
    EXPECT_EQ(Kept.GetFont(), nullptr);
    EXPECT_EQ(Kept.GetName(), "Fonts/Kept");
    m_pDevice = std::make_unique<eCGuiDevice2>();
}

// --- the font cache --------------------------------------------------------------------------

TEST_F(GuiFonts, TheCacheLoadsOneFontPerNameAndRefusesToUnloadAnotherNamesFont)
{
    EXPECT_EQ(Cache().QueryFont(""), nullptr);
    eCDeferredGuiFont2 * pTitle = Cache().QueryFont("Title");
    EXPECT_EQ(Cache().QueryFont("TITLE"), pTitle);
    EXPECT_EQ(Cache().GetDeferredFontCount(), 1);
    EXPECT_EQ(pTitle->GetReferenceCount(), 2u);
    pTitle->Release();

    SaveSystemFont("Title", "Kalder Sans");
    eCGuiFont2 * pFirst  = Cache().LoadFont("title");
    eCGuiFont2 * pSecond = Cache().LoadFont("TITLE");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_TRUE(pFirst->IsKindOf(&eCGuiSystemFont2::GetThisType()));
    EXPECT_EQ(pFirst->GetReferenceCount(), 3u); // the map's and two callers'
    EXPECT_EQ(pFirst->GetFontCache(), &Cache());
    EXPECT_EQ(pTitle->GetFont(), pFirst);
    EXPECT_EQ(Cache().FindFont("Title"), pFirst);
    // A loaded system font has its live font at once.
    EXPECT_NE(static_cast<eCGuiSystemFont2 *>(pFirst)->GetLiveFont(), nullptr);
    EXPECT_EQ(Cache().LoadFont("nosuchfont"), nullptr);
    EXPECT_EQ(Cache().LoadFont(""), nullptr);
    pSecond->Release();

    // A second font of the same name cannot be listed. Bound to the name
    // and then replaced by the loaded one, it cannot unload the name's
    // binding: the refusal changes nothing.
    eCFixedGuiBitmapFont2 * pImpostor = NewFixedFont("Title");
    EXPECT_FALSE(Cache().AddFont(pImpostor));
    ASSERT_TRUE(Cache().BindDeferredFont(pImpostor));
    EXPECT_EQ(pTitle->GetFont(), pImpostor);
    ASSERT_TRUE(Cache().BindDeferredFont(pFirst));
    ASSERT_TRUE(Cache().BindDeferredFont(pFirst)); // again: no reference more
    EXPECT_EQ(pTitle->GetFont(), pFirst);
    EXPECT_EQ(pTitle->GetReferenceCount(), 3u); // ours and each font's
    EXPECT_FALSE(Cache().UnloadFont(pImpostor));
    EXPECT_FALSE(Cache().UnbindFont(pImpostor));
    EXPECT_EQ(Cache().FindFont("title"), pFirst);
    EXPECT_EQ(pTitle->GetFont(), pFirst);
    EXPECT_EQ(pImpostor->GetDeferredFont(), pTitle);
    pImpostor->Release();
    EXPECT_EQ(pTitle->GetReferenceCount(), 2u);
    pTitle->Release();
    EXPECT_FALSE(Cache().UnloadFont(nullptr));
    EXPECT_FALSE(Cache().UnbindFont(nullptr));
    pFirst->Release();
}

TEST_F(GuiFonts, FontFilesInstallTheFolderTtfFilesOnceAndAnnounceTheChange)
{
    std::string const strBytes(300, 'x');
    for (char const * pcFile : {"a.ttf", "b.TXT", "C.TTF"})
        ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString(eCGuiFontCache2::GetFontFileFolder()) + pcFile,
                                                             strBytes.data(), TSU32(strBytes.size())));
    TSI32 const iFontsBefore = softgdi::GetMemoryFontCount();
    Cache().InstallFontFiles();
    EXPECT_EQ(Cache().GetFontFileCount(), 2);
    eCGuiFontFile2 * pFile = Cache().FindFontFile("A.TTF");
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(pFile->GetFileNameA(), "a.ttf");
    EXPECT_EQ(softgdi::GetMemoryFontSize(pFile->GetHandle()), 300u);
    EXPECT_EQ(softgdi::GetMemoryFontCount(), iFontsBefore + 2);
    EXPECT_EQ(Cache().FindFontFile("b.TXT"), nullptr);
    std::vector<MSG> arrBroadcasts = winsys::GetBroadcasts();
    ASSERT_EQ(arrBroadcasts.size(), 1u);
    EXPECT_EQ(arrBroadcasts[0].message, WM_FONTCHANGE);
    EXPECT_EQ(arrBroadcasts[0].wParam, 0u);
    EXPECT_EQ(arrBroadcasts[0].lParam, 0);
    EXPECT_EQ(winsys::GetQueueLength(), 0); // not queued for our own windows

    // Installed already: the same file, nothing installed twice.
    EXPECT_EQ(Cache().InstallFontFile("A.ttf"), pFile);
    EXPECT_EQ(Cache().GetFontFileCount(), 2);
    EXPECT_FALSE(Cache().AddFontFile(pFile));
    EXPECT_EQ(Cache().InstallFontFile("missing.ttf"), nullptr);

    // Uninstalled, then installed again.
    Cache().UninstallFontFiles();
    EXPECT_EQ(Cache().GetFontFileCount(), 0);
    EXPECT_EQ(softgdi::GetMemoryFontCount(), iFontsBefore);
    Cache().InstallFontFiles();
    EXPECT_EQ(Cache().GetFontFileCount(), 2);
    EXPECT_EQ(winsys::GetBroadcasts().size(), 3u);
    Cache().UninstallFontFiles();
}

TEST_F(GuiFonts, FontFilesRefuseEmptyAndHugeFiles)
{
    ASSERT_TRUE(
        eCArchiveManager::GetInstance().SaveFile(bCString(eCGuiFontCache2::GetFontFileFolder()) + "empty.ttf", "", 0));
    eCGuiFontFile2 * pFile = new eCGuiFontFile2;
    EXPECT_FALSE(pFile->CreateA("empty.ttf"));
    EXPECT_FALSE(pFile->CreateA(nullptr));
    EXPECT_EQ(pFile->GetFileNameA(), "");
    // A file above the cap is refused before it is read.
    std::string const strPath = m_Sandbox.Path("data/common/panelkit/fonts/huge.ttf");
    {
        std::ofstream Out(strPath, std::ios::binary);
        Out.seekp(static_cast<std::streamoff>(eCGuiFontFile2::ms_u64MaxFileSize));
        Out.put('x');
    }
    ASSERT_TRUE(
        eCArchiveManager::GetInstance().SaveFile(bCString(eCGuiFontCache2::GetFontFileFolder()) + "probe.ttf", "x", 1));
    FaultCapture     Capture;
    eCGuiFontFile2 * pHuge = new eCGuiFontFile2;
    EXPECT_FALSE(pHuge->CreateA(strPath.c_str()));
    EXPECT_TRUE(Capture.Reported("more than the 67108864 a font file may")) << g_strReport;
    EXPECT_EQ(pHuge->GetHandle(), nullptr);
    pHuge->Release();
    EXPECT_TRUE(pFile->CreateA("probe.ttf"));
    EXPECT_NE(pFile->GetHandle(), nullptr);
    pFile->Release();
}

TEST_F(GuiFonts, LoadResourcesBindsTheLibraryFontsToTheNamesUsersHold)
{
    SaveSystemFont("Kalder Sans", "Kalder Sans");
    SaveSystemFont("fnt_small", "Kalder Sans");
    eCGuiFontProxy2 Small(bCString("FNT_SMALL"));
    eCGuiFontProxy2 Missing(bCString("nothing"));
    m_pDevice->LoadResources();
    ASSERT_EQ(Cache().GetFontCount(), 2);
    eCGuiFont2 * pSmall = Cache().FindFont("fnt_small");
    ASSERT_NE(pSmall, nullptr);
    EXPECT_EQ(Small.GetFont()->GetFont(), pSmall);
    EXPECT_EQ(Missing.GetFont()->GetFont(), nullptr);
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_fonts.bin"));

    // Again, now from the compiled library: new fonts, bound again.
    m_pDevice->LoadResources();
    ASSERT_EQ(Cache().GetFontCount(), 2);
    eCGuiFont2 * pAgain = Cache().FindFont("fnt_small");
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(Small.GetFont()->GetFont(), pAgain);
    EXPECT_EQ(pAgain->GetFontCache(), &Cache());

    // The iteration visits every loaded font once.
    std::vector<eCGuiFont2 *> arrSeen;
    void *                    pPos = m_pDevice->GetFirstFontPos();
    EXPECT_EQ(pPos, reinterpret_cast<void *>(UINTPTR_MAX));
    while (pPos)
        arrSeen.push_back(m_pDevice->GetNextFont(pPos));
    ASSERT_EQ(arrSeen.size(), 2u);
    EXPECT_NE(arrSeen[0], arrSeen[1]);

    // A line drawn with the sample font through the device's entry points.
    IRKGuiFont2 * pLoaded = m_pDevice->LoadFontA("fonts/Kalder Sans", nullptr);
    ASSERT_NE(pLoaded, nullptr);
    eIGuiFont2 * pEngine = g_QueryGuiEngineInterface<eIGuiFont2>(pLoaded, IID_eIGuiFont2);
    ASSERT_NE(pEngine, nullptr);
    tagRECT     Rect    = g_FontTarget;
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pEngine->DrawTextW(&m_Sprite, g_acFontText, -1, &Rect, 0, 0xFFFFFFFF, 0, nullptr, nullptr));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 2);
    pLoaded->Release();

    m_Sprite.Flush();
    m_pDevice->UnloadResources();
    EXPECT_EQ(Cache().GetFontCount(), 0);
    EXPECT_EQ(Small.GetFont()->GetFont(), nullptr);
}

TEST_F(GuiFonts, RawFontDocumentsThatAreNoFontsAreRefusedWithAReport)
{
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(
        bCString("#K4:/data/raw/panelkit/fonts/list.xfnt"),
        "<ImageList ClassName=\"eCGuiImageList2\" ImageSize=\"1; 1\"><Images/></ImageList>", 77));
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString("#K4:/data/raw/panelkit/fonts/broken.xfnt"),
                                                         "<Font ClassName=", 16));
    FaultCapture Capture;
    EXPECT_EQ(Cache().LoadFont("list"), nullptr);
    EXPECT_TRUE(Capture.Reported("list.xfnt is no font")) << g_strReport;
    EXPECT_EQ(Cache().LoadFont("broken"), nullptr);
    EXPECT_TRUE(Capture.Reported("broken.xfnt")) << g_strReport; // the reader's report
    EXPECT_EQ(Cache().GetFontCount(), 0);
    // A name no file gives is no fault: it stays unbound.
    g_strReport.clear();
    EXPECT_EQ(Cache().LoadFont("absent"), nullptr);
    EXPECT_EQ(g_strReport, "");

    // A bitmap font that names no texture reads; one whose texture is
    // missing does not.
    ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(
        bCString("#K4:/data/raw/panelkit/fonts/letters.xfnt"),
        "<Font ClassName=\"eCFixedGuiBitmapFont2\" Texture=\"\" CharSize=\"8; 8\"/>", 68));
    eCGuiFont2 * pLetters = Cache().LoadFont("letters");
    ASSERT_NE(pLetters, nullptr);
    EXPECT_EQ(static_cast<eCFixedGuiBitmapFont2 *>(pLetters)->GetCharSize(), bCPoint(8, 8));
    pLetters->Release();
    bCXMLParserNode Node;
    Node.SetTag(bCString("Font"));
    Node.SetAttribute(bCString("ClassName"), bCString("eCGuiBitmapFont2"));
    Node.SetAttribute(bCString("Texture"), bCString("nosuchletters.tga"));
    eCGuiBitmapFont2 * pMissing = new eCGuiBitmapFont2;
    EXPECT_FALSE(pMissing->Deserialize(&Node));
    EXPECT_EQ(pMissing->GetImageResource(), nullptr);
    pMissing->Release();
}

// --- system fonts ----------------------------------------------------------------------------

TEST_F(GuiFonts, SystemFontsAreFoundAgainByTheirStructureAndCutTheFace)
{
    LOGFONTW const     Font  = FaceFont("Kalder Sans", 16);
    IRKGuiFont2 *      pMade = m_pDevice->CreateFontW(Font);
    eCGuiSystemFont2 * pFont = dynamic_cast<eCGuiSystemFont2 *>(pMade);
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pFont->Matches(Font));
    EXPECT_EQ(Cache().FindSystemFont(Font), pFont);
    EXPECT_EQ(m_pDevice->CreateFontW(Font), pMade);
    EXPECT_EQ(Cache().GetSystemFontCount(), 1);
    EXPECT_EQ(pFont->GetReferenceCount(), 3u);
    EXPECT_NE(pFont->GetLiveFont(), nullptr);
    EXPECT_EQ(pFont->GetFontCache(), &Cache());

    // The 8-bit form converts: numbers as they are, the face cut to 31.
    LOGFONTA Narrow = {};
    Narrow.lfHeight = 16;
    Narrow.lfWeight = 400;
    std::string const strLong(40, 'k');
    for (TSI32 i = 0; i < LF_FACESIZE - 1; ++i)
        Narrow.lfFaceName[i] = strLong[static_cast<std::size_t>(i)];
    LOGFONTW Wide;
    eCGuiSystemFont2::ConvertLogFont(Narrow, Wide);
    EXPECT_EQ(Wide.lfHeight, 16);
    EXPECT_EQ(Wide.lfFaceName[30], 'k');
    EXPECT_EQ(Wide.lfFaceName[31], 0);
    IRKGuiFont2 * pNarrow = m_pDevice->CreateFontA(Narrow);
    ASSERT_NE(pNarrow, nullptr);
    EXPECT_NE(pNarrow, pMade);
    EXPECT_EQ(Cache().FindSystemFont(Narrow), dynamic_cast<eCGuiSystemFont2 *>(pNarrow));

    // The fallback font: the sample face with a shadow, made once.
    eCGuiSystemFont2 * pFallback = m_pDevice->CreateFallbackFont();
    ASSERT_NE(pFallback, nullptr);
    EXPECT_EQ(m_pDevice->CreateFallbackFont(), pFallback);
    EXPECT_TRUE(pFallback->GetShadow());
    EXPECT_EQ(pFallback->GetFaceName(), "Kalder Sans");
    EXPECT_EQ(pFallback->GetWeight(), 400);
    // The fallback is the device's own, in no cache: the same description
    // asked of the device is a font of its own, without the shadow.
    EXPECT_EQ(pFallback->GetFontCache(), nullptr);
    LOGFONTW Same  = {};
    Same.lfWeight  = 400;
    Same.lfCharSet = 1;
    for (TSI32 i = 0; i < 11; ++i)
        Same.lfFaceName[i] = static_cast<TSWChar>("Kalder Sans"[i]);
    EXPECT_TRUE(pFallback->Matches(Same)) << "the fallback's own description";
    EXPECT_EQ(Cache().FindSystemFont(Same), nullptr);
    IRKGuiFont2 * pSame = m_pDevice->CreateFontW(Same);
    ASSERT_NE(pSame, nullptr);
    EXPECT_NE(dynamic_cast<eCGuiSystemFont2 *>(pSame), pFallback);
    EXPECT_FALSE(dynamic_cast<eCGuiSystemFont2 *>(pSame)->GetShadow());
    EXPECT_TRUE(pFallback->GetShadow());
    pSame->Release();
    pMade->Release();
    pMade->Release();
    pNarrow->Release();
}

TEST_F(GuiFonts, SystemFontsPickTheirFaceByTheTextLanguage)
{
    eCGuiSystemFont2 * pFont = new eCGuiSystemFont2;
    EXPECT_EQ(pFont->GetWeight(), 500);
    EXPECT_EQ(pFont->GetCharSet(), 1);
    EXPECT_EQ(pFont->GetOutPrecision(), 4);
    EXPECT_EQ(pFont->GetQuality(), 5);
    EXPECT_FALSE(pFont->GetShadow());
    EXPECT_EQ(pFont->GetShadowOffset(), bCPoint(1, 1));
    pFont->SetFaceName(bCString("Kalder Sans"));
    pFont->AccessLanguages().Add(eCGuiSystemFontLanguage2(bCString("Other Face"), bCString("Russian;Polish")));
    struct Case
    {
        char const * pcLanguage;
        char const * pcFace;
    };
    for (Case const & c : {Case{"polish", "Other Face"}, Case{"RUSSIAN", "Other Face"}, Case{"German", "Kalder Sans"},
                           Case{"", "Kalder Sans"}})
    {
        eCLocAdmin2::GetInstance().SetTextLanguage(bCString(c.pcLanguage), TSFalse, TSTrue);
        ASSERT_EQ(eCLocAdmin2::GetInstance().GetTextLanguage(), c.pcLanguage);
        pFont->SetHeight(12); // drops the live font
        EXPECT_EQ(pFont->GetLiveFont(), nullptr);
        EXPECT_TRUE(pFont->EnsureFont());
        EXPECT_EQ(FaceOf(*pFont), c.pcFace) << c.pcLanguage;
        EXPECT_EQ(pFont->GetFaceName(), "Kalder Sans"); // the descriptor stays
    }
    // Written and read back with its languages.
    bCXMLParserNode Node;
    ASSERT_TRUE(pFont->Serialize(&Node));
    EXPECT_EQ(Node.GetTag(), "Font");
    eCGuiSystemFont2 * pBack = new eCGuiSystemFont2;
    ASSERT_TRUE(pBack->Deserialize(&Node));
    ASSERT_EQ(pBack->GetLanguages().GetCount(), 1);
    EXPECT_TRUE(pBack->GetLanguages()[0] == pFont->GetLanguages()[0]);
    EXPECT_EQ(pBack->GetHeight(), 12);
    EXPECT_NE(pBack->GetLiveFont(), nullptr);
    pBack->Release();
    pFont->Release();
}

TEST_F(GuiFonts, SystemFontsDrawTheShadowFirstAndPassOnlyTheLayoutBits)
{
    eCGuiSystemFont2 * pFont = new eCGuiSystemFont2;
    ASSERT_TRUE(pFont->CreateFontW(FaceFont("Kalder Sans", 16)));
    eIGuiFont2 *  pDraw   = pFont;
    TSWChar const acOne[] = {'A', 0};

    pFont->SetShadow(true);
    tagRECT Rect    = g_FontTarget;
    TSI32   iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pDraw->DrawTextW(&m_Sprite, acOne, -1, &Rect, 0, 0x80FFFFFF, 0, nullptr, nullptr));
    ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 2);
    eCSprite::SRecord const & Shadow = m_Sprite.GetRecord(iBefore);
    eCSprite::SRecord const & Text   = m_Sprite.GetRecord(iBefore + 1);
    EXPECT_EQ(Shadow.m_u32Color, 0x80000000u);
    EXPECT_EQ(Text.m_u32Color, 0x80FFFFFFu);
    EXPECT_FLOAT_EQ(Shadow.m_arrCorners[0][0], Text.m_arrCorners[0][0] + 1.0f);
    EXPECT_FLOAT_EQ(Shadow.m_arrCorners[0][1], Text.m_arrCorners[0][1] + 1.0f);
    // Without a rectangle only the text is drawn (nothing, here).
    iBefore = m_Sprite.GetRecordCount();
    EXPECT_FALSE(pDraw->DrawTextW(&m_Sprite, acOne, -1, nullptr, 0, 0x80FFFFFF, 0, nullptr, nullptr));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore);
    pFont->SetShadow(false);

    // The bit 0x2000 (stop before a line past the bottom) never reaches the
    // engine font: both lines of a text in a one-line rectangle are drawn,
    // where the engine font itself with that bit draws one.
    TSWChar const acTwo[] = {'A', '\n', 'B', 0};
    TSI32         iLine   = 0;
    ASSERT_TRUE(pDraw->CalcFontHeight(iLine, 0));
    tagRECT const Small = {0, 0, 400, iLine + iLine / 2};
    Rect                = Small;
    iBefore             = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pDraw->DrawTextW(&m_Sprite, acTwo, -1, &Rect, 0x2000, 0xFFFFFFFF, 0, nullptr, nullptr));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 2);
    Rect    = Small;
    iBefore = m_Sprite.GetRecordCount();
    EXPECT_NE(pFont->GetLiveFont()->DrawTextW(&m_Sprite, acTwo, -1, &Rect, 0x2000, 0xFFFFFFFF, 0, nullptr, nullptr), 0);
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 1);

    // The keep-transform bit keeps the caller's transform; without it the
    // transform is reset.
    bCMatrix Depth;
    Depth.SetIdentity();
    Depth.AccessElement(3, 2) = 0.5f;
    struct Case
    {
        TSU32 u32Format;
        TSF32 fDepth;
    };
    for (Case const & c : {Case{0x10000000, 0.5f}, Case{0, 0.0f}})
    {
        m_Sprite.SetTransform(&Depth);
        Rect = g_FontTarget;
        EXPECT_TRUE(pDraw->DrawTextW(&m_Sprite, acOne, -1, &Rect, c.u32Format, 0xFFFFFFFF, 0, nullptr, nullptr));
        EXPECT_FLOAT_EQ(m_Sprite.GetRecord(m_Sprite.GetRecordCount() - 1).m_fDepth, c.fDepth) << c.u32Format;
    }
    m_Sprite.SetTransform(nullptr);

    // Measuring, and the analysis with the length plus one.
    TSI32 iHeight = 0;
    Rect          = g_FontTarget;
    EXPECT_TRUE(pDraw->CalcTextRectW(acTwo, -1, &Rect, 0, iHeight, nullptr, nullptr));
    EXPECT_EQ(iHeight, 2 * iLine);
    TSI32 iWidth = 0;
    EXPECT_TRUE(pDraw->CalcCharWidth(iWidth, 'A'));
    EXPECT_GT(iWidth, 0);
    void * pAnalysis = nullptr;
    ASSERT_TRUE(pDraw->Analyze(acTwo, pAnalysis));
    ASSERT_NE(pAnalysis, nullptr);
    uniscribe::SAnalyseRequest const Request = uniscribe::GetLastAnalyseRequest();
    EXPECT_EQ(Request.m_iString, 4);
    EXPECT_EQ(Request.m_iGlyphs, (3 * 3) / 2 + 16);
    EXPECT_EQ(Request.m_iCharset, -1);
    EXPECT_EQ(Request.m_u32Flags, 0x10C0u);
    m_pDevice->FreeAnalysis(pAnalysis);
    m_pDevice->FreeAnalysis(nullptr);
    m_Sprite.Flush();
    pFont->Release();
}

// --- bitmap fonts ----------------------------------------------------------------------------

TEST_F(GuiFonts, FixedBitmapFontsFindTheCellOfEachCharacter)
{
    eCFixedGuiBitmapFont2 * pFont = NewFixedFont("cells");
    pFont->SetCharSize(bCPoint(16, 16));
    pFont->SetFirstChar(32);
    tagPOINT const Size = {256, 256};
    struct Case
    {
        TSWChar Char;
        TSU16   u16LastChar;
        TSI32   iL, iT, iR, iB;
    };
    for (Case const & c : {
             Case{'A', 255, 16, 32, 32, 48},      // index 33: column 1, row 2
             Case{0xE4, 255, 64, 192, 80, 208},   // index 196: column 4, row 12
             Case{'a', 255, 16, 64, 32, 80},      // its own cell (index 65)
             Case{'a', 90, 16, 32, 32, 48},       // no lower case: the cell of "A"
             Case{0x1241, 255, 16, 32, 32, 48},   // the low 8 bits: 0x41
             Case{' ' - 2, 255, -32, 0, -16, 16}, // below FirstChar: truncating arithmetic
         })
    {
        pFont->SetLastChar(c.u16LastChar);
        tagRECT Cell;
        EXPECT_TRUE(pFont->GetCharRectW(c.Char, Cell, Size));
        EXPECT_TRUE(IsFontRect(Cell, c.iL, c.iT, c.iR, c.iB))
            << std::hex << TSI32(c.Char) << " " << Cell.left << "," << Cell.top;
    }
    // No columns or no cell size, or a cell beyond the 32-bit coordinates
    // (row 2 of cells 2^30 high): the empty cell.
    for (bCPoint const & CharSize :
         {bCPoint(0, 16), bCPoint(16, 0), bCPoint(-4, 16), bCPoint(300, 16), bCPoint(16, 1 << 30)})
    {
        pFont->SetCharSize(CharSize);
        tagRECT Cell = {1, 1, 1, 1};
        EXPECT_TRUE(pFont->GetCharRectA('A', Cell, Size));
        EXPECT_TRUE(IsFontRect(Cell, 0, 0, 0, 0)) << CharSize.GetX();
    }
    TSI32 iOut = 0;
    pFont->SetCharSize(bCPoint(12, 20));
    EXPECT_TRUE(pFont->CalcFontHeight(iOut, 0));
    EXPECT_EQ(iOut, 20);
    EXPECT_TRUE(pFont->CalcCharWidth(iOut, 'W'));
    EXPECT_EQ(iOut, 12);
    void * pAnalysis = nullptr;
    EXPECT_FALSE(static_cast<eIGuiFont2 *>(pFont)->Analyze(g_acFontText, pAnalysis));
    pFont->Release();
}

TEST_F(GuiFonts, FixedBitmapGlyphsAreClippedEdgeByEdgeAndKeepTheTransformOnRequest)
{
    eCFixedGuiBitmapFont2 * pFont = NewFixedFont("clip");
    pFont->SetCharSize(bCPoint(16, 16));
    eSGlyph Glyph = {};
    Glyph.m_iLeft = 16, Glyph.m_iTop = 32, Glyph.m_iRight = 32, Glyph.m_iBottom = 48;
    tagRECT Clip = {10, 0, 100, 100};
    struct Case
    {
        TSI32 iPenX;
        bool  bDrawn;
        TSI32 iPenAfter;
    };
    for (Case const & c : {Case{-20, false, -20}, Case{4, true, 20}, Case{50, true, 66}, Case{100, false, 100}})
    {
        tagPOINT    Pen     = {c.iPenX, 0};
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        EXPECT_TRUE(pFont->DrawGlyph(&m_Sprite, Glyph, Pen, &Clip, 0xFFFFFFFF));
        EXPECT_EQ(m_Sprite.GetRecordCount() - iBefore, c.bDrawn ? 1 : 0) << c.iPenX;
        EXPECT_EQ(Pen.x, c.iPenAfter) << c.iPenX;
        if (c.iPenX == 4)
        {
            // Six pixels cut on the left, of the target and the source.
            eCSprite::SRecord const & Record = m_Sprite.GetRecord(iBefore);
            EXPECT_FLOAT_EQ(Record.m_arrCorners[0][0], 10.0f);
            EXPECT_FLOAT_EQ(Record.m_fU0, (16.0f + 6.0f + 0.5f) / 256.0f);
        }
    }

    // A cell as wide as the coordinates reach: the target and the pen stop
    // at the largest coordinate instead of wrapping round.
    pFont->SetCharSize(bCPoint(2147483647, 16));
    for (tagRECT * pClip : {&Clip, static_cast<tagRECT *>(nullptr)})
    {
        tagPOINT Pen = {50, 0};
        pFont->DrawGlyph(&m_Sprite, Glyph, Pen, pClip, 0xFFFFFFFF);
        EXPECT_EQ(Pen.x, 2147483647) << (pClip ? "clipped" : "unclipped");
    }
    pFont->SetCharSize(bCPoint(16, 16));

    // A line of text: one quad per character (the blank has its cell too),
    // the transform reset unless the format keeps it.
    bCMatrix Depth;
    Depth.SetIdentity();
    Depth.AccessElement(3, 2) = 0.25f;
    for (TSU32 u32Format : {0x10000000u, 0u})
    {
        m_Sprite.SetTransform(&Depth);
        tagRECT     Rect    = g_FontTarget;
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        EXPECT_TRUE(static_cast<eIGuiFont2 *>(pFont)->DrawTextA(&m_Sprite, "AB C", -1, &Rect, u32Format, 0xFFFFFFFF, 0,
                                                                nullptr, nullptr));
        ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 4);
        EXPECT_FLOAT_EQ(m_Sprite.GetRecord(iBefore).m_fDepth, u32Format ? 0.25f : 0.0f);
    }
    m_Sprite.SetTransform(nullptr);
    tagRECT Rect    = {0, 0, 50, 0};
    TSI32   iHeight = 0;
    EXPECT_TRUE(static_cast<eIGuiFont2 *>(pFont)->CalcTextRectA("AB CD", -1, &Rect, 0x400, iHeight, nullptr, nullptr));
    EXPECT_EQ(iHeight, 32); // "AB " and "CD": the break at the space only
    EXPECT_FALSE(static_cast<eIGuiFont2 *>(pFont)->DrawTextA(nullptr, "A", -1, &Rect, 0, 0, 0, nullptr, nullptr));
    m_Sprite.Flush();
    pFont->Release();
}

TEST_F(GuiFonts, BitmapFontsGiveTheirTextureLockBackOnEveryDrop)
{
    eCFixedGuiBitmapFont2 * pFont  = NewFixedFont("locks", 64);
    eCImageResource2 *      pImage = pFont->GetImageResource();
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetLockCount(), 1u);
    pImage->Lock(); // ours, so that the image outlives the font
    pFont->Release();
    EXPECT_EQ(pImage->GetLockCount(), 1u);
    pImage->Unlock();

    // A name that names no image leaves the font without texture.
    eCFixedGuiBitmapFont2 * pNamed = new eCFixedGuiBitmapFont2;
    EXPECT_FALSE(pNamed->LoadTextureA("nosuchletters.tga"));
    EXPECT_EQ(pNamed->GetTexture(), "nosuchletters.tga");
    EXPECT_EQ(pNamed->GetImageResource(), nullptr);
    tagRECT Rect = g_FontTarget;
    EXPECT_FALSE(static_cast<eIGuiFont2 *>(pNamed)->DrawTextA(&m_Sprite, "A", -1, &Rect, 0, 0, 0, nullptr, nullptr));
    EXPECT_EQ(m_pDevice->CreateFontA("nosuchletters.tga", tagPOINT{8, 8}), nullptr);
    pNamed->Release();
}

// The sandbox's data tree serves a document that writes itself: the bitmap
// list's raw file.
TEST_F(GuiFonts, BitmapListsSaveTheirRawFileUnderTheirName)
{
    eCGuiBitmapList2 * pList = new eCGuiBitmapList2;
    pList->AccessBitmaps().AddNew().SetName(bCString("Sword"));
    pList->AccessBitmaps().AddNew().SetName(bCString("Shield"));
    pList->SetBitmapListName(bCString("N"));
    ASSERT_TRUE(pList->SaveImageList());
    bCXMLParserNode * pRoot = nullptr;
    ASSERT_TRUE(eCXMLFile::Load(bCString("#K4:/Data/Raw/Panelkit/ImageLists/N.xbml"), pRoot));
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->GetTag(), "BitmapList");
    bCXMLParserNode * pBitmaps = pRoot->GetChild(bCString("Bitmaps"));
    ASSERT_NE(pBitmaps, nullptr);
    EXPECT_EQ(pBitmaps->GetChildCount(), 2);
    eCGuiBitmapList2 * pBack = new eCGuiBitmapList2;
    ASSERT_TRUE(pBack->Deserialize(pRoot));
    ASSERT_EQ(pBack->GetImageCount(), 2);
    EXPECT_EQ(pBack->GetBitmaps()[1].GetName(), "Shield");
    delete pRoot;
    pBack->Release();
    pList->Release();
}

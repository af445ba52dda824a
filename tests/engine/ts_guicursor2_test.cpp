// GUI cursors: the cursor document, its size rule and drawing, deferred
// cursors and proxies, the cursor cache with its library, and the device's
// cursor entry points, over the stand-in device and a private data tree.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/cursor/ts_guicursorcache2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_filesandbox.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // Runs cursors against a real GUI module and device built over the graphics admin of the base
    // fixture. SaveCursor writes raw documents into the sandbox, which the device's load functions
    // and its cache then find by name, while cursors made by hand enter the cache through
    // AddCursor. The tests check exact reference counts, so each reference they take by a query, a
    // load or a creation has its own release.
    class GuiCursor : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            // Both folders stand before the mount: the raw one takes the documents that SaveCursor
            // writes, the library one takes the compiled file that LoadResources makes in the last
            // test.
            m_Sandbox.MakeFolder("data/raw/panelkit/cursors");
            m_Sandbox.MakeFolder("data/compiled/library");
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<eCGuiDevice2>();
            // The module is given a plain pointer while the fixture's unique_ptr owns the device,
            // so the pointer has to be taken back before the device is destroyed.
            m_pModule->SetGuiDevice(m_pDevice.get());
        }
        // Undoes SetUp in reverse: the module lets go of the device, then device, module,
        // resources and application end, and the graphics under them goes last. Resetting an empty
        // pointer does nothing, so a test may end the device itself, as the proxy test does.
        void TearDown() override
        {
            m_pModule->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }

        // The cache belongs to the device, so the reference is valid only until m_pDevice is
        // reset.
        eCGuiCursorCache2 & Cache() { return m_pDevice->AccessCursorCache(); }

        // A raw cursor document of the title over the named image.
        static void SaveCursor(char const * a_pcTitle, char const * a_pcImage)
        {
            // The title becomes the cursor's name, under which later loads find the document. It
            // has to be set before saving, because SaveCursor fails for a cursor without a name,
            // as the last test checks.
            eCGuiCursor2 * pCursor      = new eCGuiCursor2;
            pCursor->AccessCursorName() = a_pcTitle;
            pCursor->SetImgImage(bCString(a_pcImage));
            pCursor->AccessHotSpot() = bCPoint(1, 1);
            // A failure here is only noted, not fatal, so the release below still gives back the
            // creator's reference.
            EXPECT_TRUE(pCursor->SaveCursor()) << a_pcTitle;
            pCursor->Release();
        }

        CEngineFileSandbox                 m_Sandbox;
        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        std::unique_ptr<eCGuiDevice2>      m_pDevice;
    };

    // Compares all four edges, so an expected 0, 0, 16, 24 checks the origin as well as the size.
    bool SameCursorRect(tagRECT const & a_Rect, TSI32 a_iL, TSI32 a_iT, TSI32 a_iR, TSI32 a_iB)
    {
        return a_Rect.left == a_iL && a_Rect.top == a_iT && a_Rect.right == a_iR && a_Rect.bottom == a_iB;
    }
} // namespace

// Needs no fixture, since the property table hangs on the class and not on an object. Names,
// categories and descriptions are compared by index and character by character, spelling included:
// a property moved or a text changed in the class has to be changed here too.
TEST(GuiCursorClass, ThePropertiesStandInOrderWithTheirCategoriesAndDescriptions)
{
    struct SRow
    {
        char const * pcName;
        char const * pcCategory;
        char const * pcDescription;
    };
    std::vector<SRow> const arrRows = {
        {"CursorName", "Resource", ""},
        {"HotSpot", "Appearance", "The point within the image where the actual mouse cooridnate maps to."},
        {"IconSize", "Appearance",
         "The size of the cursor when displayed on screen (when set to eEGuiCursorSize_Independent)."},
        {"CursorSize", "Appearance", "Specified how to calculate the screen size of the cursor."},
        {"ImgImage", "Appearance", "The cursor image."},
        {"ImgOverlay", "Appearance", "The cursor image."},
    };
    bCPropertyObjectTypeBase const & Type = eCGuiCursor2::GetThisType();
    // Fatal on a mismatch, because the loop uses the type's indices to read arrRows and would run
    // past its end if the class had more properties than there are rows.
    ASSERT_EQ(Type.GetPropertyTypeCount(), static_cast<TSI32>(arrRows.size()));
    for (TSI32 i = 0; i < Type.GetPropertyTypeCount(); ++i)
    {
        bCPropertyTypeBase const & Property = Type.GetPropertyType(i);
        EXPECT_STREQ(Property.GetPropertyName().GetText(), arrRows[i].pcName) << i;
        EXPECT_STREQ(Property.GetPropertyCategory().GetText(), arrRows[i].pcCategory) << i;
        EXPECT_STREQ(Property.GetPropertyDescription().GetText(), arrRows[i].pcDescription) << i;
    }
    EXPECT_EQ(eCGuiBaseCursor2::GetThisType().GetPropertyTypeCount(), 0);
    // The two paths differ in letter case only. The extension given here is ".cur", while the
    // documents written by hand in the last test end in ".xcur".
    EXPECT_EQ(eCGuiCursor2::GetRawFilePath(), "#K4:/Data/Raw/Panelkit/Cursors/");
    EXPECT_EQ(eCGuiCursor2::GetClassRawPath(), "#K4:/data/raw/panelkit/cursors/");
    EXPECT_EQ(eCGuiCursor2::GetFileExt(), ".cur");
}

TEST_F(GuiCursor, TheSizeRuleAndTheHotSpotPlaceTheImageThenTheOverlay)
{
    // The image: a listed 8 × 4 texture under "arrow.tga"; the overlay a
    // 2 × 2 one.
    eCGuiBitmap2 * pArrow = m_pDevice->AccessBitmapCache().CreateTexture(8, 4, 0xFFFFFFFF, "arrow.tga");
    eCGuiBitmap2 * pDot   = m_pDevice->AccessBitmapCache().CreateTexture(2, 2, 0xFF0000FF, "dot.tga");
    eCGuiCursor2   Cursor;
    EXPECT_EQ(Cursor.GetIconSize(), bCPoint(32, 32)); // the system cursor size
    // Starts at a value that no case expects, so a GetCursorRect that left the rectangle untouched
    // would be noticed.
    tagRECT Rect = {7, 7, 7, 7};
    EXPECT_FALSE(Cursor.Draw(nullptr, tagPOINT{0, 0}, 0, 0)); // no images
    struct Case
    {
        eEGuiCursorSize enuSize;
        bCPoint         IconSize;
        TSI32           iRight;
        TSI32           iBottom;
    };
    // The name is written in another case than the listed "arrow.tga"; the image check on the
    // first sprite record below shows that it still finds that bitmap.
    Cursor.SetImgImage(bCString("Arrow.TGA"));
    Cursor.SetImgOverlay(bCString("dot.tga"));
    Cursor.SetHotSpot(bCPoint(4, 2));
    // Independent takes the icon size as it is, 16 × 24 or 32 × 32. The other two rules get an
    // icon size of 1 × 1 to show that they ignore it: FromImage gives the arrow's 8 × 4, not the
    // overlay's 2 × 2, and FromSystem gives 32 × 32. The hot spot (4, 2) is already set, yet the
    // rectangle starts at 0, 0: it tells the size, not the place.
    for (Case const & c : {Case{eEGuiCursorSize_Independent, bCPoint(16, 24), 16, 24},
                           Case{eEGuiCursorSize_Independent, bCPoint(32, 32), 32, 32},
                           Case{eEGuiCursorSize_FromImage, bCPoint(1, 1), 8, 4},
                           Case{eEGuiCursorSize_FromSystem, bCPoint(1, 1), 32, 32}})
    {
        Cursor.AccessCursorSize() = c.enuSize;
        Cursor.SetIconSize(c.IconSize);
        ASSERT_TRUE(Cursor.GetCursorRect(Rect));
        EXPECT_TRUE(SameCursorRect(Rect, 0, 0, c.iRight, c.iBottom)) << c.enuSize;
    }

    // Hot spot (4, 2), 32 × 32 at (100, 100): (96, 98) to (128, 130), the
    // overlay drawn after the image (both stretched by the sprite flags).
    Cursor.AccessCursorSize() = eEGuiCursorSize_Independent;
    Cursor.SetIconSize(bCPoint(32, 32));
    eCSprite Sprite;
    ASSERT_TRUE(Sprite.Begin(0));
    EXPECT_TRUE(Cursor.Draw(&Sprite, tagPOINT{100, 100}, 0xFFFFFFFF, 0x1B));
    ASSERT_EQ(Sprite.GetRecordCount(), 2);
    // Corner 0 is the left top and corner 3 the right bottom. Both records share them, so the 2 ×
    // 2 overlay fills the same 32 × 32 target as the 8 × 4 image instead of keeping its own size.
    for (TSI32 i = 0; i < 2; ++i)
    {
        eCSprite::SRecord const & Record = Sprite.GetRecord(i);
        EXPECT_EQ(Record.m_arrCorners[0][0], 96.0f) << i;
        EXPECT_EQ(Record.m_arrCorners[0][1], 98.0f) << i;
        EXPECT_EQ(Record.m_arrCorners[3][0], 128.0f) << i;
        EXPECT_EQ(Record.m_arrCorners[3][1], 130.0f) << i;
    }
    // The image has to be the first record and the overlay the second, so that the overlay lies on
    // top.
    EXPECT_EQ(Sprite.GetRecord(0).GetImage(), static_cast<eCGuiTexture2 *>(pArrow)->QueryImageData(true));
    EXPECT_EQ(Sprite.GetRecord(1).GetImage(), static_cast<eCGuiTexture2 *>(pDot)->QueryImageData(true));

    // From the image with only an overlay: no size.
    Cursor.SetImgImage(bCString());
    Cursor.AccessCursorSize() = eEGuiCursorSize_FromImage;
    // Drops the two records from before, so the count of 0 below speaks for the next draw alone.
    Sprite.Flush();
    // Still true, unlike the draw with neither image nor overlay: the overlay is there, but the
    // rule takes the size from the missing image and the target comes out empty.
    EXPECT_TRUE(Cursor.Draw(&Sprite, tagPOINT{100, 100}, 0xFFFFFFFF, 0x1B));
    EXPECT_EQ(Sprite.GetRecordCount(), 0); // an empty target draws nothing
    Sprite.End();
    Sprite.Destroy();

    // A name set before its bitmap binds when the bitmap comes.
    eCGuiCursor2 Late;
    Late.SetImgImage(bCString("late.tga"));
    EXPECT_EQ(Late.GetImgImage(), "late.tga");
    eCGuiBitmap2 * pLate    = m_pDevice->AccessBitmapCache().CreateTexture(2, 2, 0xFFFFFFFF, "late.tga");
    // With this rule the size can only come from the bitmap, so 2 × 2 below proves that the name
    // was bound after the bitmap was made.
    Late.AccessCursorSize() = eEGuiCursorSize_FromImage;
    ASSERT_TRUE(Late.GetCursorRect(Rect));
    EXPECT_TRUE(SameCursorRect(Rect, 0, 0, 2, 2));
    for (eCGuiBitmap2 * p : {pArrow, pDot, pLate})
        p->Release();
}

TEST_F(GuiCursor, DeferredCursorsStandForANameInEitherCaseUntilACursorComes)
{
    // One deferred cursor stands for a name whatever its case, and each query adds a reference:
    // two queries give the same object with a count of 2, and both have to be released.
    eCDeferredGuiCursor2 * pFoo   = Cache().QueryCursor("Foo");
    eCDeferredGuiCursor2 * pUpper = Cache().QueryCursor("FOO");
    ASSERT_NE(pFoo, nullptr);
    EXPECT_EQ(pFoo, pUpper);
    EXPECT_EQ(pFoo->GetReferenceCount(), 2u);
    EXPECT_EQ(pFoo->GetCursorNameA(), "foo");
    EXPECT_EQ(Cache().QueryCursor(""), nullptr);
    tagRECT Rect;
    EXPECT_FALSE(pFoo->Draw(nullptr, tagPOINT{0, 0}, 0, 0));
    EXPECT_FALSE(pFoo->GetCursorRect(Rect));

    // A cursor named "foo" cached in binds to it; out again, it unbinds.
    eCGuiCursor2 * pCursor = new eCGuiCursor2;
    pCursor->SetFileTitleA(bCString("foo"));
    pCursor->AccessCursorName() = "foo";
    // The independent size needs no image, so this cursor can answer 16 × 24 through pFoo although
    // no bitmap is set.
    pCursor->AccessCursorSize() = eEGuiCursorSize_Independent;
    pCursor->SetIconSize(bCPoint(16, 24));
    ASSERT_TRUE(Cache().AddCursor(pCursor, eEGuiCache_Permanent));
    EXPECT_FALSE(Cache().AddCursor(pCursor, eEGuiCache_Permanent)); // key present
    EXPECT_EQ(pFoo->GetCursor(), pCursor);
    EXPECT_EQ(pCursor->GetDeferredCursor(), pFoo);
    ASSERT_TRUE(pFoo->GetCursorRect(Rect));
    EXPECT_TRUE(SameCursorRect(Rect, 0, 0, 16, 24));
    EXPECT_EQ(Cache().FindCursor("FOO"), pCursor);
    // A bound cursor holds a reference to its deferred cursor, which the proxy test counts.
    // Unloading gives it back, so the two from the queries remain. The cursor itself lives on
    // through the creator's reference until the release below.
    EXPECT_TRUE(Cache().UnloadCursor(pCursor));
    EXPECT_EQ(pFoo->GetCursor(), nullptr);
    EXPECT_EQ(pCursor->GetCursorCache(), nullptr);
    EXPECT_EQ(pFoo->GetReferenceCount(), 2u);
    pCursor->Release();

    // The last release of a deferred cursor removes it.
    pUpper->Release();
    pFoo->Release();
    EXPECT_EQ(Cache().GetDeferredCursorCount(), 0);
}

TEST_F(GuiCursor, TheDeviceLoadsCursorsOnDemandByNameOrStandardIdentifier)
{
    SaveCursor("x", "arrow.tga");
    SaveCursor("IDC_ARROW", "arrow.tga");
    // Twice by name: one cursor, two references; both released, it goes.
    eCGuiCursor2 * pFirst  = m_pDevice->LoadCursorEngineA("some/where/x");
    eCGuiCursor2 * pSecond = m_pDevice->LoadCursorEngineA("X");
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pSecond);
    EXPECT_EQ(pFirst->GetReferenceCount(), 3u); // the cache's and ours
    EXPECT_EQ(pFirst->GetCacheType(), eEGuiCache_Transient);
    EXPECT_EQ(Cache().GetCursorCount(), 1);
    // The count falls from 3 to 2 and the cursor stays listed. The next release leaves only the
    // cache's own reference, and at that point a transient cursor is dropped from the list.
    pSecond->Release();
    EXPECT_EQ(Cache().GetCursorCount(), 1);
    pFirst->Release();
    EXPECT_EQ(Cache().GetCursorCount(), 0);

    // Identifiers: 32512 names "IDC_ARROW"; others of no name give null.
    struct Case
    {
        std::uintptr_t uId;
        bool           bFound;
    };
    // The first case depends on the "IDC_ARROW" document saved at the start of the test.
    for (Case const & c : {Case{32512, true}, Case{32647, false}, Case{32517, false}, Case{0, false}})
    {
        // The number travels in the pointer itself, as with MAKEINTRESOURCE in Win32, so the
        // device has to tell an identifier from an address and must not read it as text.
        IRKGuiCursor2 * pCursor = m_pDevice->LoadCursorA(reinterpret_cast<char const *>(c.uId), nullptr);
        EXPECT_EQ(pCursor != nullptr, c.bFound) << c.uId;
        if (!pCursor)
            continue;
        EXPECT_EQ(dynamic_cast<eCGuiCursor2 *>(pCursor)->GetCursorName(), "IDC_ARROW");
        pCursor->Release();
    }
    IRKGuiCursor2 * pWide = m_pDevice->LoadCursorW(reinterpret_cast<TSWChar const *>(std::uintptr_t{32512}), nullptr);
    ASSERT_NE(pWide, nullptr);
    pWide->Release();
    EXPECT_EQ(m_pDevice->LoadCursorA("missing", nullptr), nullptr);

    // No cursor: the device draws nothing and does not fail.
    m_pDevice->DrawImage(static_cast<IRKGuiCursor2 *>(nullptr), bCPoint(0, 0), 0, 0);
}

TEST_F(GuiCursor, ProxiesKeepTheNameAndOutliveTheDevice)
{
    // The proxy keeps the title without its folders and in lower case, but with the extension:
    // "Some/Path/Hand.XCUR" becomes "hand.xcur".
    eCGuiCursorProxy2 Proxy(bCString("Some/Path/Hand.XCUR"));
    ASSERT_NE(Proxy.GetCursor(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "hand.xcur");
    bCMemoryStream Stream;
    Stream << Proxy;
    // Writing leaves the position behind the data, so the stream is rewound before it is read.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiCursorProxy2 Back;
    Stream >> Back;
    EXPECT_TRUE(Back == Proxy);
    // Proxy and Back reach one deferred cursor through the same name, each with a reference of its
    // own.
    EXPECT_EQ(Proxy.GetCursor()->GetReferenceCount(), 2u);
    eCGuiCursorProxy2 Copy(Proxy);
    // Assigning a proxy to itself must neither lose nor add a reference: the count stays 3 for
    // Proxy, Back and Copy.
    Copy = Copy;
    EXPECT_EQ(Proxy.GetCursor()->GetReferenceCount(), 3u);

    // A cursor copy holds its own reference and is in no cache.
    eCGuiCursor2 * pCursor = new eCGuiCursor2;
    pCursor->SetFileTitleA(bCString("hand.xcur"));
    pCursor->AccessCursorName() = "hand.xcur";
    ASSERT_TRUE(Cache().AddCursor(pCursor, eEGuiCache_Permanent));
    {
        eCGuiCursor2 Duplicate(*pCursor);
        EXPECT_EQ(Duplicate.GetDeferredCursor(), Proxy.GetCursor());
        EXPECT_EQ(Duplicate.GetCursorCache(), nullptr);
        // Five holders: Proxy, Back, Copy, the cached cursor and its duplicate. The end of the
        // scope takes the duplicate's reference away again.
        EXPECT_EQ(Proxy.GetCursor()->GetReferenceCount(), 5u);
    }
    EXPECT_EQ(Proxy.GetCursor()->GetReferenceCount(), 4u);
    pCursor->Release();

    // The device goes first: proxies and the cursor they reach forget it.
    m_pModule->SetGuiDevice(nullptr);
    m_pDevice.reset();
    // The proxies' references keep the deferred cursor alive without the device, so it can still
    // be asked; its cache pointer is null instead of pointing at the destroyed cache.
    EXPECT_EQ(Proxy.GetCursor()->GetCursorCache(), nullptr);
    EXPECT_FALSE(Proxy.GetCursor()->Draw(nullptr, tagPOINT{0, 0}, 0, 0));
}

TEST_F(GuiCursor, TheLibraryHoldsEveryRawCursorResidentAndBadDocumentsLoadNone)
{
    SaveCursor("IDC_ARROW", "icon_red");
    SaveCursor("IDC_HAND", "icon_red");
    // Queried before the library is loaded, to show that loading binds deferred cursors that are
    // already handed out.
    eCDeferredGuiCursor2 * pHand = m_pDevice->QueryCursorA("idc_hand");
    ASSERT_TRUE(Cache().LoadResources());
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_cursors.bin"));
    ASSERT_EQ(Cache().GetCursorCount(), 2);
    eCGuiCursor2 * pArrow = Cache().FindCursor("idc_arrow");
    ASSERT_NE(pArrow, nullptr);
    EXPECT_EQ(pArrow->GetCacheType(), eEGuiCache_Permanent);
    EXPECT_EQ(pHand->GetCursor(), Cache().FindCursor("IDC_HAND"));
    // Resident: a caller's release leaves it listed.
    eCGuiCursor2 * pLoaded = Cache().LoadCursor("IDC_ARROW", eEGuiCache_Transient);
    EXPECT_EQ(pLoaded, pArrow);
    pLoaded->Release();
    EXPECT_EQ(Cache().GetCursorCount(), 2);
    Cache().PreloadCursor("IDC_ARROW");
    EXPECT_EQ(Cache().GetCursorCount(), 2);

    // A cursor still held when the list empties stays alive and bound.
    pArrow->AddRef();
    // This takes the cache's references away. The arrow survives on the one added above, while the
    // hand cursor, held by nobody else, is gone, so pHand reaches nothing afterwards.
    Cache().UnloadResources();
    EXPECT_EQ(Cache().GetCursorCount(), 0);
    EXPECT_EQ(pArrow->GetReferenceCount(), 1u);
    EXPECT_NE(pArrow->GetDeferredCursor(), nullptr);
    pArrow->Release();
    EXPECT_EQ(pHand->GetCursor(), nullptr);
    pHand->Release();

    // Documents that are no cursor, or not one in XML, load nothing.
    FaultCapture       Capture;
    eCArchiveManager & Manager  = eCArchiveManager::GetInstance();
    // Well-formed XML with another root and class, so the load fails over what the document is and
    // not over its syntax. The report has to name the file.
    std::string const  strOther = "<Font ClassName=\"eCGuiSystemFont2\"></Font>";
    ASSERT_TRUE(Manager.SaveFile(bCString("#K4:/data/raw/panelkit/cursors/other.xcur"), strOther.data(),
                                 static_cast<TSU32>(strOther.size())));
    EXPECT_EQ(Cache().LoadCursor("other", eEGuiCache_Transient), nullptr);
    EXPECT_NE(g_strReport.find("other.xcur"), std::string::npos) << g_strReport;
    // The start tag is never closed, so this one already fails as XML.
    std::string const strBroken = "<Cursor ClassName=\"eCGuiCursor2\"";
    ASSERT_TRUE(Manager.SaveFile(bCString("#K4:/data/raw/panelkit/cursors/broken.xcur"), strBroken.data(),
                                 static_cast<TSU32>(strBroken.size())));
    EXPECT_EQ(Cache().LoadCursor("broken", eEGuiCache_None), nullptr);
    EXPECT_EQ(Cache().LoadCursor("", eEGuiCache_None), nullptr);
    eCGuiCursor2 * pUnnamed = new eCGuiCursor2;
    EXPECT_FALSE(pUnnamed->SaveCursor());
    pUnnamed->Release();
}

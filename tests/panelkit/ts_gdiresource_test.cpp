// The GDI device's fonts, bitmaps, cursors and image lists: sharing through
// the caches, leaving them, outliving the device, and the image grid.

#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "panelkit/ts_gdidevice.h"
#include <gtest/gtest.h>

#include "ts_recordingdevice.h"

namespace
{
    struct SDevice
    {
        CRKGdiDevice * m_pDevice = g_RKNewObject<CRKGdiDevice>();
        SDevice() { m_pDevice->AddRef(); }
        ~SDevice()
        {
            if (m_pDevice)
                m_pDevice->Release();
        }
        CRKGdiDevice * operator->() const { return m_pDevice; }
    };

    LOGFONTW FontOf(TSI32 a_iHeight, std::u16string const & a_strFace)
    {
        LOGFONTW Font = {};
        Font.lfHeight = a_iHeight;
        std::copy(a_strFace.begin(), a_strFace.end(), Font.lfFaceName);
        return Font;
    }

    TSU32 Count(IRKUnknown * a_pObject)
    {
        return dynamic_cast<CRKUnknown *>(a_pObject)->GetRefCount();
    }

    TSWChar const * Id(std::uintptr_t a_Id)
    {
        return reinterpret_cast<TSWChar const *>(a_Id);
    }

    HINSTANCE Instance(TSU32 a_u32Token)
    {
        return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x6C000000u + a_u32Token));
    }

    // One resource of each kind per instance, registered once per process.
    void RegisterResources(HINSTANCE a_hInstance)
    {
        std::vector<TSU32> arrPixels(64 * 32, 0xFF808080);
        softgdi::RegisterBitmapResource(a_hInstance, u"Icons", 64, 32, arrPixels.data());
        softgdi::RegisterBitmapResource(a_hInstance, Id(7), 16, 16, arrPixels.data());
        softgdi::RegisterCursorResource(a_hInstance, u"Hand", 4, 4, arrPixels.data(), 1, 1);
        softgdi::RegisterCursorResource(a_hInstance, Id(9), 4, 4, arrPixels.data(), 0, 0);
    }
} // namespace

TEST(GdiResourceTest, EqualFontDescriptionsShareOneFont)
{
    SDevice       Device;
    LOGFONTW      Font   = FontOf(-12, u"Sans");
    IRKGuiFont2 * pFirst = Device->CreateFontW(Font);
    IRKGuiFont2 * pAgain = Device->CreateFontW(Font);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst, pAgain);
    // Two callers and the cache.
    EXPECT_EQ(Count(pFirst), 3u);
    EXPECT_EQ(Device->GetFontCache().GetCount(), 1);
    EXPECT_TRUE(pFirst->GetFontNameW() == bCUnicodeString(u"Sans"));
    EXPECT_TRUE(pFirst->GetFontNameA() == "Sans");

    // The whole record is the key, bytes after the name included.
    LOGFONTW Other       = Font;
    Other.lfFaceName[20] = u'x';
    IRKGuiFont2 * pOther = Device->CreateFontW(Other);
    EXPECT_NE(pOther, pFirst);
    EXPECT_EQ(Device->GetFontCache().GetCount(), 2);
    pOther->Release();
    EXPECT_EQ(Device->GetFontCache().GetCount(), 1);

    // The last outside reference takes the font out of the cache (2 to 1).
    pAgain->Release();
    EXPECT_EQ(Device->GetFontCache().GetCount(), 1);
    pFirst->Release();
    EXPECT_EQ(Device->GetFontCache().GetCount(), 0);
    IRKGuiFont2 * pNew = Device->CreateFontW(Font);
    EXPECT_EQ(Count(pNew), 2u);
    EXPECT_EQ(Device->GetFontCache().GetCount(), 1);
    pNew->Release();
}

TEST(GdiResourceTest, FaceNamesAreReadWithinTheirRecord)
{
    SDevice Device;
    // A face name filling all 32 units has no terminator: the name is the 32
    // units and nothing beyond the record is read.
    auto * pFont = new LOGFONTW(FontOf(-12, u""));
    for (TSI32 i = 0; i < LF_FACESIZE; ++i)
        pFont->lfFaceName[i] = static_cast<TSWChar>(u'A' + i % 26);
    IRKGuiFont2 * pFull = Device->CreateFontW(*pFont);
    delete pFont;
    EXPECT_EQ(pFull->GetFontNameW().GetLength(), LF_FACESIZE);
    pFull->Release();

    // The 8-bit form: fields before the name as they are, the name widened
    // byte for byte and cut at 31 characters; equal records share a font.
    LOGFONTA Narrow = {};
    Narrow.lfHeight = -12;
    Narrow.lfWeight = FW_BOLD;
    std::memcpy(Narrow.lfFaceName, "Caf\xE9", 5);
    LOGFONTW Wide    = FontOf(-12, u"Caf\u00E9");
    Wide.lfWeight    = FW_BOLD;
    IRKGuiFont2 * pA = Device->CreateFontA(Narrow);
    IRKGuiFont2 * pW = Device->CreateFontW(Wide);
    EXPECT_EQ(pA, pW);
    pA->Release();
    pW->Release();
    std::memset(Narrow.lfFaceName, 'n', LF_FACESIZE);
    IRKGuiFont2 * pLong = Device->CreateFontA(Narrow);
    EXPECT_EQ(pLong->GetFontNameW().GetLength(), LF_FACESIZE - 1);
    pLong->Release();
}

TEST(GdiResourceTest, BitmapsAndCursorsAreSharedByInstanceAndNameOrIdentifier)
{
    HINSTANCE hOne = Instance(1), hTwo = Instance(2);
    RegisterResources(hOne);
    RegisterResources(hTwo);
    SDevice Device;

    IRKGuiBitmap2 * pIcons = Device->LoadBitmapW(u"Icons", hOne);
    ASSERT_NE(pIcons, nullptr);
    EXPECT_TRUE(pIcons->GetBitmapNameW() == bCUnicodeString(u"Icons"));
    // Letter case is ignored; another instance has its own object.
    IRKGuiBitmap2 * pUpper = Device->LoadBitmapA("ICONS", hOne);
    EXPECT_EQ(pUpper, pIcons);
    IRKGuiBitmap2 * pOther = Device->LoadBitmapW(u"icons", hTwo);
    ASSERT_NE(pOther, nullptr);
    EXPECT_NE(pOther, pIcons);
    // An identifier: the same through both forms, never the same as a name,
    // and with an empty name.
    IRKGuiBitmap2 * pById  = Device->LoadBitmapW(Id(7), hOne);
    IRKGuiBitmap2 * pByIdA = Device->LoadBitmapA(reinterpret_cast<char const *>(7), hOne);
    ASSERT_NE(pById, nullptr);
    EXPECT_EQ(pByIdA, pById);
    EXPECT_TRUE(pById->GetBitmapNameW().IsEmpty());
    EXPECT_EQ(Device->LoadBitmapW(u"#7", hOne), nullptr);
    EXPECT_EQ(Device->GetBitmapCache().GetCount(), 3);
    // A missing resource is null and leaves the cache as it was.
    EXPECT_EQ(Device->LoadBitmapW(u"Missing", hOne), nullptr);
    EXPECT_EQ(Device->LoadBitmapW(Id(8), hOne), nullptr);
    EXPECT_EQ(Device->LoadBitmapW(nullptr, hOne), nullptr);
    EXPECT_EQ(Device->GetBitmapCache().GetCount(), 3);

    IRKGuiCursor2 * pHand = Device->LoadCursorW(u"HAND", hOne);
    ASSERT_NE(pHand, nullptr);
    IRKGuiCursor2 * pHandA = Device->LoadCursorA("hand", hOne);
    EXPECT_EQ(pHandA, pHand);
    EXPECT_TRUE(static_cast<CRKGdiCursor *>(pHand)->GetNameA() == "HAND");
    IRKGuiCursor2 * pNine    = Device->LoadCursorW(Id(9), hOne);
    IRKGuiCursor2 * pHandTwo = Device->LoadCursorW(u"Hand", hTwo);
    ASSERT_TRUE(pNine && pHandTwo);
    EXPECT_NE(pNine, pHand);
    EXPECT_NE(pHandTwo, pHand);
    EXPECT_EQ(Device->GetCursorCache().GetCount(), 3);
    EXPECT_EQ(Device->LoadCursorW(u"Arrow", hOne), nullptr);

    // Each object leaves its cache with its last outside reference.
    for (IRKUnknown * pObject : std::initializer_list<IRKUnknown *>{pIcons, pUpper, pOther, pById, pByIdA})
        pObject->Release();
    EXPECT_EQ(Device->GetBitmapCache().GetCount(), 0);
    for (IRKUnknown * pObject : std::initializer_list<IRKUnknown *>{pHand, pHandA, pNine})
        pObject->Release();
    EXPECT_EQ(Device->GetCursorCache().GetCount(), 1);
    pHandTwo->Release();
    EXPECT_EQ(Device->GetCursorCache().GetCount(), 0);
}

TEST(GdiResourceTest, ObjectsHeldWhenTheDeviceEndsLiveOnUncached)
{
    HINSTANCE hModule = Instance(3);
    RegisterResources(hModule);
    SDevice            Device;
    IRKGuiFont2 *      pFont   = Device->CreateFontW(FontOf(-10, u"Kept"));
    IRKGuiBitmap2 *    pBitmap = Device->LoadBitmapW(u"Icons", hModule);
    IRKGuiCursor2 *    pCursor = Device->LoadCursorW(u"Hand", hModule);
    IRKGuiImageList2 * pList   = Device->CreateImageList(16, 16, pBitmap);
    ASSERT_TRUE(pFont && pBitmap && pCursor && pList);
    Device.m_pDevice->Release();
    Device.m_pDevice = nullptr;
    // Each has only its caller's reference now, and no cache.
    EXPECT_EQ(Count(pFont), 1u);
    EXPECT_EQ(Count(pBitmap), 2u); // the caller's and the image list's
    EXPECT_EQ(Count(pCursor), 1u);
    EXPECT_EQ(static_cast<CRKCachedGdiFont *>(pFont)->GetCache(), nullptr);
    EXPECT_EQ(static_cast<CRKCachedGdiBitmap *>(pBitmap)->GetCache(), nullptr);
    // They still work and go when released.
    EXPECT_EQ(pList->GetImageCount(), 8);
    EXPECT_TRUE(pFont->GetFontNameW() == bCUnicodeString(u"Kept"));
    pBitmap->Release();
    EXPECT_EQ(pList->GetImageCount(), 8);
    pList->Release();
    pFont->Release();
    pCursor->Release();
}

TEST(GdiResourceTest, ImageListsCutTheirBitmapIntoCells)
{
    HINSTANCE hModule = Instance(4);
    RegisterResources(hModule);
    SDevice         Device;
    IRKGuiBitmap2 * pBitmap = Device->LoadBitmapW(u"Icons", hModule); // 64 x 32
    struct SCase
    {
        TSI32 m_iWidth, m_iHeight;
        TSI32 m_iCount;
    };
    // A cell size of 0 or less holds nothing instead of dividing by it.
    for (SCase Case : {SCase{16, 16, 8}, SCase{20, 20, 3}, SCase{64, 32, 1}, SCase{65, 32, 0}, SCase{16, 33, 0},
                       SCase{0, 16, 0}, SCase{16, 0, 0}, SCase{-16, 16, 0}})
    {
        IRKGuiImageList2 * pList = Device->CreateImageList(Case.m_iWidth, Case.m_iHeight, pBitmap);
        EXPECT_EQ(pList->GetImageCount(), Case.m_iCount) << Case.m_iWidth << "x" << Case.m_iHeight;
        tagRECT Cell = {-1, -1, -1, -1};
        EXPECT_EQ(pList->GetImageRect(Case.m_iCount - 1, Cell), Case.m_iCount > 0);
        EXPECT_FALSE(pList->GetImageRect(Case.m_iCount, Cell));
        EXPECT_EQ(pList->GetIconSize(), bCPoint(Case.m_iWidth, Case.m_iHeight));
        pList->Release();
    }
    // Cells are numbered row by row and stay inside the bitmap.
    IRKGuiImageList2 * pList = Device->CreateImageList(16, 16, pBitmap);
    tagRECT            Cell;
    ASSERT_TRUE(pList->GetImageRect(5, Cell));
    EXPECT_EQ(Cell.left, 16);
    EXPECT_EQ(Cell.top, 16);
    EXPECT_EQ(Cell.right, 32);
    EXPECT_EQ(Cell.bottom, 32);
    EXPECT_FALSE(pList->GetImageRect(-1, Cell));
    tagUI_IMAGEINFO Info = {};
    EXPECT_FALSE(pList->GetImageInfo(0, &Info));
    EXPECT_EQ(pList->GetOverlayImage(1), 0);
    EXPECT_FALSE(pList->SetIconSize(bCPoint(8, 8)));
    EXPECT_EQ(Count(pBitmap), 3u); // the caller's, the cache's and the list's
    pList->Release();

    // A bitmap of another device makes a list without bitmap.
    CTestBitmap * pForeign = g_RKNewObject<CTestBitmap>();
    pForeign->AddRef();
    IRKGuiImageList2 * pEmpty = Device->CreateImageList(16, 16, pForeign);
    EXPECT_EQ(pEmpty->GetImageCount(), 0);
    EXPECT_FALSE(pEmpty->GetImageRect(0, Cell));
    EXPECT_EQ(Count(pForeign), 1u);
    pEmpty->Release();
    pForeign->Release();
    pBitmap->Release();
}

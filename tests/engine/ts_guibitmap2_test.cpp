// GUI bitmaps over the stand-in device and the resource module: textures
// made in memory, the bitmap cache's listing and binding by name, deferred
// bitmaps, proxies and the device's bitmap entry points.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    class GuiBitmap : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            ASSERT_EQ(eCGuiModule2::GetInstance(), m_pModule.get());
        }
        void TearDown() override
        {
            m_Sprite.Destroy();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }

        // A listed texture of the name, made in memory.
        eCGuiBitmap2 * Texture(eCGuiBitmapCache2 & a_Cache, char const * a_pcName, TSI32 a_iSize = 4)
        {
            return a_Cache.CreateTexture(a_iSize, a_iSize, 0xFF00FF00, a_pcName);
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        eCSprite                           m_Sprite;
    };

    tagRECT const g_Target = {10, 20, 30, 40};
} // namespace

TEST_F(GuiBitmap, CreatedBitmapsFillEveryWordOfTheirRowsIncludingThePadding)
{
    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(2, 2, 0x2F7F0000));
    ASSERT_NE(Texture.GetImageResource(), nullptr);
    EXPECT_EQ(Texture.GetImageResource()->GetLockCount(), 1u);
    eCGfxImageData * pData = Texture.QueryImageData(true);
    ASSERT_NE(pData, nullptr);
    G::eSGfxLayersDesc const & Desc = pData->GetLayersDescription();
    EXPECT_EQ(Desc.m_u32Width, 2u);
    EXPECT_EQ(Desc.m_u32Height, 2u);
    EXPECT_EQ(Desc.m_enuFormat, G::eEColorFormat_A8R8G8B8);
    EXPECT_STREQ(Desc.m_pcLabel, "eCGuiTexture2::CreateBitmap");
    TSI32  iPitch = 0, iSlice = 0;
    void * pBits  = nullptr;
    ASSERT_EQ(pData->LockLayer(0, G::eECubeMapFace_None, 0, iPitch, iSlice, &pBits), bEResult_Ok);
    ASSERT_GE(iPitch, 8);
    TSU32 const * pWords = static_cast<TSU32 const *>(pBits);
    for (TSI32 i = 0; i < iPitch * 2 / 4; ++i)
        EXPECT_EQ(pWords[i], 0x2F7F0000u) << i;
    pData->UnlockLayer(G::eECubeMapFace_None, 0);
    tagRECT Rect = {9, 9, 9, 9};
    ASSERT_TRUE(Texture.GetTextureRect(Rect));
    EXPECT_EQ(Rect.left, 0);
    EXPECT_EQ(Rect.top, 0);
    EXPECT_EQ(Rect.right, 2);
    EXPECT_EQ(Rect.bottom, 2);
    EXPECT_TRUE(Texture.GetTextureName().IsEmpty());
    EXPECT_FALSE(eCGuiTexture2::ColorFill(nullptr, 0));
}

TEST_F(GuiBitmap, UnknownNamesKeepTheNameAndDrawNothing)
{
    eCGuiBitmapCache2 Cache;
    eCGuiTexture2 *   pTexture = new eCGuiTexture2;
    ASSERT_TRUE(Cache.AddBitmap(Texture(Cache, "placeholder"), eEGuiCache_Permanent));
    EXPECT_FALSE(pTexture->LoadBitmapA("nosuchpicture.tga"));
    EXPECT_EQ(pTexture->GetTextureName(), "nosuchpicture.tga");
    EXPECT_EQ(pTexture->GetDeferredBitmap(), nullptr);
    EXPECT_EQ(pTexture->GetImageResource(), nullptr);
    EXPECT_FALSE(pTexture->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));
    EXPECT_FALSE(pTexture->Draw(nullptr, nullptr, g_Target, 0, 0, 0.0f));
    tagRECT Rect;
    EXPECT_FALSE(pTexture->GetTextureRect(Rect));
    EXPECT_EQ(Cache.LoadTexture("nosuchpicture.tga", eEGuiCache_Transient), nullptr);
    EXPECT_EQ(Cache.FindBitmap("nosuchpicture.tga"), nullptr);
    pTexture->Release();
    // The placeholder: the cache's reference and the creator's.
    eCGuiBitmap2 * pPlaceholder = Cache.FindBitmap("PLACEHOLDER");
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_EQ(pPlaceholder->GetReferenceCount(), 2u);
    pPlaceholder->Release();
}

TEST_F(GuiBitmap, AZeroAngleDrawsUntransformedAndAnyOtherRotatesAndClearsAgain)
{
    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(4, 4, 0xFFFFFFFF));
    ASSERT_TRUE(m_Sprite.Begin(0));
    struct Case
    {
        TSF32 fAngle;
        bool  bRotated;
    };
    for (Case const & c : {Case{0.0f, false}, Case{1e-7f, true}, Case{1.5707964f, true}})
    {
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        EXPECT_TRUE(Texture.Draw(&m_Sprite, nullptr, g_Target, 0xFFFFFFFF, 0, c.fAngle)) << c.fAngle;
        ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 1) << c.fAngle;
        eCSprite::SRecord const & Record = m_Sprite.GetRecord(iBefore);
        bool const bMoved = Record.m_arrCorners[0][0] != static_cast<TSF32>(g_Target.left) ||
                            Record.m_arrCorners[0][1] != static_cast<TSF32>(g_Target.top);
        if (c.fAngle > 1.0f)
            EXPECT_TRUE(bMoved);
        else if (!c.bRotated)
            EXPECT_FALSE(bMoved);
        // The transform is cleared again after a rotated draw.
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        EXPECT_TRUE(m_Sprite.GetTransform() == matIdentity) << c.fAngle;
    }
    m_Sprite.End();
}

TEST_F(GuiBitmap, ProxiesDrawWhatTheCacheLaterBindsToTheirName)
{
    eCGuiDevice2 Device;
    Device.SetSprite(&m_Sprite);
    m_pModule->SetGuiDevice(&Device);
    eCGuiBitmapCache2 & Cache = Device.AccessBitmapCache();
    ASSERT_TRUE(m_Sprite.Begin(0));

    // Paths whose file names differ in case name one deferred bitmap.
    eCGuiBitmapProxy2 Proxy(bCString("Icons/Arrow.TGA"));
    eCGuiBitmapProxy2 Other(bCString("#K4:/gui/ARROW.tga"));
    ASSERT_NE(Proxy.GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetBitmap(), Other.GetBitmap());
    EXPECT_TRUE(Proxy == Other);
    EXPECT_EQ(Proxy.GetName(), "arrow.tga");
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 2u);
    EXPECT_FALSE(static_cast<eIGuiBitmap2 *>(Proxy.GetBitmap())->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));

    eCGuiBitmap2 * pArrow = Texture(Cache, "arrow.tga");
    ASSERT_NE(pArrow, nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pArrow);
    EXPECT_EQ(pArrow->GetDeferredBitmap(), Proxy.GetBitmap());
    EXPECT_EQ(pArrow->GetReferenceCount(), 2u); // the cache's and ours
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(static_cast<eIGuiBitmap2 *>(Proxy.GetBitmap())->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));
    EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 1);

    // Transient: our release takes it out of the cache and ends it; the
    // deferred bitmap draws nothing again.
    pArrow->Release();
    EXPECT_EQ(Cache.FindBitmap("arrow.tga"), nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 2u);
    eCGuiBitmap2 * pAgain = Texture(Cache, "arrow.tga");
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pAgain);
    pAgain->Release();

    // The stream form is the name; reading resolves it.
    bCMemoryStream Stream;
    Proxy.Write(Stream);
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiBitmapProxy2 Read;
    Read.Read(Stream);
    EXPECT_TRUE(Read == Proxy);
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 3u);

    // Self-assignment changes no count; an empty name holds nothing.
    eCGuiBitmapProxy2 & Self = Proxy;
    Proxy                    = Self;
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 3u);
    Read.SetName(bCString());
    EXPECT_EQ(Read.GetBitmap(), nullptr);
    EXPECT_EQ(Read.GetName(), "");
    m_Sprite.End();
    m_pModule->SetGuiDevice(nullptr);
}

TEST_F(GuiBitmap, ProxiesWithoutADeviceKeepTheirNameForTheStream)
{
    ASSERT_EQ(eCGuiModule2::GetDevice(), nullptr);
    // Bytes of a proxy as they were stored before: a string of the name.
    bCMemoryStream Old;
    Old.Write(bCString("Icons/Arrow.TGA"));
    Old.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiBitmapProxy2 Proxy;
    Proxy.Read(Old);
    EXPECT_EQ(Proxy.GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "Icons/Arrow.TGA");
    bCMemoryStream Again;
    Proxy.Write(Again);
    ASSERT_EQ(Again.GetSize(), Old.GetSize());
    Again.SetPosition(0, bEStreamSeekMode_Begin);
    bCString strBack;
    Again.Read(strBack);
    EXPECT_EQ(strBack, "Icons/Arrow.TGA");
    EXPECT_TRUE(Proxy == eCGuiBitmapProxy2(bCString("Icons/Arrow.TGA")));
}

TEST_F(GuiBitmap, CacheTypesDecideSharingAndReleases)
{
    eCGuiBitmapCache2 Cache;
    EXPECT_EQ(Cache.GetFirstBitmapPos(), nullptr);
    void * pEmpty = nullptr;
    EXPECT_EQ(Cache.GetNextBitmap(pEmpty), nullptr);

    // None: listed but unbound, and never the same as a listed one.
    eCGuiTexture2 * pPlain = new eCGuiTexture2;
    ASSERT_TRUE(pPlain->CreateBitmap(2, 2, 0));
    pPlain->AccessTextureName() = "Plain";
    ASSERT_TRUE(Cache.AddBitmap(pPlain, eEGuiCache_None));
    EXPECT_EQ(pPlain->GetDeferredBitmap(), nullptr);
    EXPECT_EQ(pPlain->GetCacheType(), eEGuiCache_None);
    EXPECT_EQ(pPlain->GetBitmapCache(), &Cache);
    EXPECT_EQ(Cache.FindBitmap("plain"), pPlain);

    // Empty names and nulls are refused.
    eCGuiTexture2 * pNameless = new eCGuiTexture2;
    EXPECT_FALSE(Cache.AddBitmap(pNameless, eEGuiCache_Permanent));
    EXPECT_FALSE(Cache.AddBitmap(nullptr, eEGuiCache_Permanent));
    EXPECT_FALSE(Cache.RemoveBitmap(pNameless));
    EXPECT_EQ(Cache.GetDeferredBitmap(""), nullptr);
    EXPECT_EQ(Cache.FindBitmap(static_cast<char const *>(nullptr)), nullptr);
    pNameless->Release();

    // A second bitmap of the name takes the entry; the first leaves the
    // cache whole: uncached, unbound, and only its creator's reference.
    eCGuiTexture2 * pShared = new eCGuiTexture2;
    ASSERT_TRUE(pShared->CreateBitmap(2, 2, 0));
    pShared->AccessTextureName() = "PLAIN";
    ASSERT_TRUE(Cache.AddBitmap(pShared, eEGuiCache_Permanent));
    EXPECT_EQ(Cache.FindBitmap("plain"), pShared);
    EXPECT_EQ(pPlain->GetBitmapCache(), nullptr);
    EXPECT_EQ(pPlain->GetReferenceCount(), 1u);
    EXPECT_FALSE(Cache.RemoveBitmap(pPlain));
    pPlain->Release();
    ASSERT_NE(pShared->GetDeferredBitmap(), nullptr);
    EXPECT_EQ(pShared->GetDeferredBitmap()->GetBitmap(), pShared);
    // Adding the listed bitmap again keeps one reference of the cache's.
    ASSERT_TRUE(Cache.AddBitmap(pShared, eEGuiCache_Permanent));
    EXPECT_EQ(pShared->GetReferenceCount(), 2u);

    // The iteration visits the deferred bitmaps' bitmaps.
    void * pPos = Cache.GetFirstBitmapPos();
    EXPECT_EQ(pPos, reinterpret_cast<void *>(UINTPTR_MAX));
    EXPECT_EQ(Cache.GetNextBitmap(pPos), pShared);
    EXPECT_EQ(pPos, nullptr);

    // A permanent bitmap stays through its holder's release.
    pShared->Release();
    EXPECT_EQ(Cache.FindBitmap("plain"), pShared);
    EXPECT_EQ(pShared->GetReferenceCount(), 1u);
    ASSERT_TRUE(Cache.RemoveBitmap(pShared));
    EXPECT_EQ(Cache.GetBitmapCount(), 0);
    // Its deferred bitmap went with its last reference.
    EXPECT_EQ(Cache.GetDeferredBitmapCount(), 0);

    // None always gives a new texture, even over a listed one.
    eCGuiBitmap2 * pMade  = Texture(Cache, "made");
    eCGuiBitmap2 * pFound = Cache.CreateTexture(1, 1, 0, "MADE");
    EXPECT_EQ(pFound, pMade);
    EXPECT_EQ(pMade->GetReferenceCount(), 3u);
    pFound->Release();
    pMade->Release(); // transient: gone
    EXPECT_EQ(Cache.FindBitmap("made"), nullptr);
}

TEST_F(GuiBitmap, DeferredBitmapsBindImagesAndTexturesApart)
{
    eCGuiBitmapCache2      Cache;
    eCDeferredGuiBitmap2 * pDeferred = Cache.GetDeferredBitmap("Sky");
    ASSERT_NE(pDeferred, nullptr);
    EXPECT_EQ(pDeferred->GetBitmapNameA(), "sky");
    EXPECT_EQ(Cache.GetDeferredBitmap("SKY"), pDeferred);
    EXPECT_EQ(pDeferred->GetReferenceCount(), 2u);
    pDeferred->Release();

    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(2, 2, 0));
    eCGuiBitmap2 * pPlain = static_cast<eCGuiBitmap2 *>(eCGuiBitmap2::CreateObject());
    EXPECT_FALSE(pDeferred->Attach(nullptr));
    EXPECT_TRUE(pDeferred->Attach(pPlain)); // no texture, no image: nothing bound
    EXPECT_EQ(pDeferred->GetBitmap(), nullptr);
    EXPECT_TRUE(pDeferred->Attach(&Texture));
    EXPECT_EQ(pDeferred->GetTexture(), &Texture);
    tagRECT Rect;
    EXPECT_TRUE(pDeferred->GetBitmapRect(Rect));
    EXPECT_EQ(Rect.right, 2);
    // A bitmap bound in neither slot clears both.
    EXPECT_FALSE(pDeferred->Detach(pPlain));
    EXPECT_EQ(pDeferred->GetTexture(), nullptr);
    EXPECT_FALSE(pDeferred->GetBitmapRect(Rect));
    EXPECT_FALSE(pDeferred->SetImageData(nullptr));
    EXPECT_TRUE(pDeferred->Attach(&Texture));
    EXPECT_TRUE(pDeferred->Detach(&Texture));
    EXPECT_FALSE(pDeferred->Detach(nullptr));
    pPlain->Release();
    pDeferred->Release();
    EXPECT_EQ(Cache.GetDeferredBitmapCount(), 0);
}

TEST_F(GuiBitmap, DeferredBitmapsHeldByProxiesOutliveTheirCache)
{
    auto             pDevice = std::make_unique<eCGuiDevice2>();
    m_pModule->SetGuiDevice(pDevice.get());
    eCGuiBitmapProxy2 Proxy(bCString("late.tga"));
    eCGuiBitmap2 *    pLate = Texture(pDevice->AccessBitmapCache(), "late.tga");
    ASSERT_NE(pLate, nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pLate);
    pLate->Release();
    m_pModule->SetGuiDevice(nullptr);
    pDevice.reset();
    // The deferred bitmap lives on, unbound and without a cache.
    ASSERT_NE(Proxy.GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmapCache(), nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "late.tga");
    // The proxy's destructor frees it (ASan sees any slip).
}

TEST_F(GuiBitmap, TheDeviceLoadsBitmapsByFileNameAndDrawsTheFallbackForNothing)
{
    eCGuiDevice2 Device;
    EXPECT_EQ(Device.GetRefCount(), 0u);
    void * pOut = nullptr;
    EXPECT_EQ(Device.QueryInterface(IID_IRKGuiDevice2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiDevice2 *>(&Device));
    EXPECT_EQ(Device.QueryInterface(IID_IRKGuiBitmap2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    Device.SetSprite(&m_Sprite);
    ASSERT_TRUE(Device.Create());
    EXPECT_EQ(Device.LoadBitmapA("", nullptr), nullptr);
    EXPECT_EQ(Device.QueryBitmapA(""), nullptr);

    IRKGuiBitmap2 * pMade = Device.CreateBitmap(3, 3, 0xFF0000FF);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(Device.GetBitmapCache().GetBitmapCount(), 0); // not listed

    ASSERT_NE(Device.CreateFallbackBitmap(), nullptr);
    EXPECT_EQ(Device.CreateFallbackBitmap(), Device.GetFallbackBitmap());
    ASSERT_TRUE(m_Sprite.Begin(0));
    bCRect const Rect(0, 0, 8, 8);
    struct Case
    {
        IRKGuiBitmap2 * pBitmap;
        bool            bFallback;
        TSI32           iRecords;
    };
    eCDeferredGuiBitmap2 * pUnbound = Device.QueryBitmapA("gui/unbound.tga");
    Case const             arrCases[] = {
        {pMade, true, 1},    // drawn itself
        {pUnbound, true, 1}, // nothing bound: the fallback
        {pUnbound, false, 0},
        {nullptr, true, 0}, // no engine bitmap: nothing
    };
    for (Case const & c : arrCases)
    {
        Device.EnableFallbackDrawing(c.bFallback);
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        Device.DrawImage(c.pBitmap, Rect, 0xFFFFFFFF, 0);
        EXPECT_EQ(m_Sprite.GetRecordCount() - iBefore, c.iRecords);
        if (c.iRecords == 1 && c.pBitmap == pUnbound)
            EXPECT_EQ(m_Sprite.GetRecord(iBefore).m_pImage,
                      static_cast<eCGuiTexture2 *>(Device.GetFallbackBitmap())->QueryImageData(false));
    }
    // An image list that is no engine list draws the fallback.
    Device.EnableFallbackDrawing(true);
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    Device.DrawImage(static_cast<IRKGuiImageList2 *>(nullptr), 0, Rect, 0xFFFFFFFF, 0);
    EXPECT_EQ(m_Sprite.GetRecordCount() - iBefore, 1);
    m_Sprite.End();
    pUnbound->Release();
    pMade->Release();
    Device.Destroy();
}

TEST(GuiDeviceCallbacks, AreKeptInOrderWithoutDuplicates)
{
    struct Callback : eIGuiDrawCallback
    {
        void OnBeginFrame(eCGuiDevice2 *, eCSprite *) override {}
        void OnEndFrame(eCGuiDevice2 *, eCSprite *) override {}
    } A, B;
    eCGuiDevice2 Device;
    Device.RegisterDrawCallback(&A);
    Device.RegisterDrawCallback(&B);
    Device.RegisterDrawCallback(&A);
    Device.RegisterDrawCallback(nullptr);
    EXPECT_EQ(Device.GetDrawCallbacks(), (std::vector<eIGuiDrawCallback *>{&A, &B}));
    Device.UnRegisterDrawCallback(&A);
    Device.UnRegisterDrawCallback(&A);
    EXPECT_EQ(Device.GetDrawCallbacks(), (std::vector<eIGuiDrawCallback *>{&B}));
}

// GUI bitmaps over the stand-in device and the resource module: textures
// made in memory, the bitmap cache's listing and binding by name, deferred
// bitmaps, proxies and the device's bitmap entry points.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/components/gui/resources/ts_guitexture2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "tests/bedrock/ts_faultcapture.h"
#include "tests/engine/ts_gfxadmintesting.h"

namespace
{
    // A bitmap with the GUI module's interface only.
    class CForeignBitmap : public CRKUnknown, public IRKGuiBitmap2
    {
    public:
        // The interface declares the counting methods too, so these overrides send calls through
        // either base to the one count in CRKUnknown.
        TSU32 AddRef() override { return CRKUnknown::AddRef(); }
        TSU32 Release() override { return CRKUnknown::Release(); }
        TSU32 QueryInterface(RKGUID const & a_ID, void ** a_ppOut) override
        {
            // The cast picks the IRKGuiBitmap2 part of the object, whose address can differ from
            // that of the CRKUnknown part. A null out pointer skips this branch and is left to the
            // base, as is any other id.
            if (a_ppOut && a_ID == IID_IRKGuiBitmap2)
                return g_RKAnswerInterface(static_cast<IRKGuiBitmap2 *>(this), a_ppOut);
            return CRKUnknown::QueryInterface(a_ID, a_ppOut);
        }
        bCString        GetBitmapNameA() override { return bCString("foreign"); }
        bCUnicodeString GetBitmapNameW() override { return bCUnicodeString(u"foreign"); }
    };

    // Each test gets a fresh application, resource module and GUI module on top of the device.
    // TearDown takes them apart in the reverse order of SetUp, so nothing is left using a module
    // that has already gone.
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
            // A fatal failure here ends SetUp and gtest then skips the test body, so no test runs
            // on a resource module that did not start.
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            // Proxies find their device through the static side of the GUI module, so the instance
            // it reports has to be the one this fixture owns and sets devices on.
            ASSERT_EQ(eCGuiModule2::GetInstance(), m_pModule.get());
        }
        void TearDown() override
        {
            // The sprite is a member and lives until the fixture object is destroyed, which is
            // after TearDown. It is therefore emptied by hand, before the modules and the base
            // fixture go.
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
            // The pointer comes with a reference for the caller on top of the cache's, so each
            // user has to release it. The entry is transient: once the caller's references are
            // gone, it leaves the cache.
            return a_Cache.CreateTexture(a_iSize, a_iSize, 0xFF00FF00, a_pcName);
        }

        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        eCSprite                           m_Sprite;
    };

    // The order is left, top, right, bottom, so this is a square of 20 by 20 whose first corner is
    // at (10, 20).
    tagRECT const g_Target = {10, 20, 30, 40};
} // namespace

TEST_F(GuiBitmap, CreatedBitmapsFillEveryWordOfTheirRowsIncludingThePadding)
{
    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(2, 2, 0x2F7F0000));
    ASSERT_NE(Texture.GetImageResource(), nullptr);
    // Making the bitmap leaves one lock on its image resource. The count is read before anything
    // else touches the resource.
    EXPECT_EQ(Texture.GetImageResource()->GetLockCount(), 1u);
    eCGfxImageData * pData = Texture.QueryImageData(true);
    ASSERT_NE(pData, nullptr);
    G::eSGfxLayersDesc const & Desc = pData->GetLayersDescription();
    EXPECT_EQ(Desc.m_u32Width, 2u);
    EXPECT_EQ(Desc.m_u32Height, 2u);
    EXPECT_EQ(Desc.m_enuFormat, G::eEColorFormat_A8R8G8B8);
    EXPECT_STREQ(Desc.m_pcLabel, "eCGuiTexture2::CreateBitmap");
    TSI32  iPitch = 0, iSlice = 0;
    void * pBits = nullptr;
    ASSERT_EQ(pData->LockLayer(0, G::eECubeMapFace_None, 0, iPitch, iSlice, &pBits), bEResult_Ok);
    // Two pixels of four bytes make 8 bytes, the least a row can take. The device may choose a
    // longer pitch.
    ASSERT_GE(iPitch, 8);
    TSU32 const * pWords = static_cast<TSU32 const *>(pBits);
    // The bound counts the words of both rows by pitch and not by width. With a pitch of 16 bytes
    // that is 16 * 2 / 4 = 8 words, of which four are pixels and four are padding.
    for (TSI32 i = 0; i < iPitch * 2 / 4; ++i)
        EXPECT_EQ(pWords[i], 0x2F7F0000u) << i;
    pData->UnlockLayer(G::eECubeMapFace_None, 0);
    // Starting from nines shows up any field that the call leaves unwritten, which zeros would
    // hide for left and top.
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
    // This texture is put in no cache, so the creator's reference is its only one and the Release
    // below ends it.
    eCGuiTexture2 *   pTexture = new eCGuiTexture2;
    // The helper has already listed the placeholder as transient. Adding it again as permanent
    // changes its cache type without taking a second reference, which the count of 2 further down
    // confirms.
    ASSERT_TRUE(Cache.AddBitmap(Texture(Cache, "placeholder"), eEGuiCache_Permanent));
    // A failed load still stores the name as it was given, but neither binds a deferred bitmap nor
    // leaves an image resource behind.
    EXPECT_FALSE(pTexture->LoadBitmapA("nosuchpicture.tga"));
    EXPECT_EQ(pTexture->GetTextureName(), "nosuchpicture.tga");
    EXPECT_EQ(pTexture->GetDeferredBitmap(), nullptr);
    EXPECT_EQ(pTexture->GetImageResource(), nullptr);
    EXPECT_FALSE(pTexture->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));
    EXPECT_FALSE(pTexture->Draw(nullptr, nullptr, g_Target, 0, 0, 0.0f));
    tagRECT Rect;
    EXPECT_FALSE(pTexture->GetTextureRect(Rect));
    // The cache's own load answers null on failure and lists nothing, so the lookup after it finds
    // no half-made entry.
    EXPECT_EQ(Cache.LoadTexture("nosuchpicture.tga", eEGuiCache_Transient), nullptr);
    EXPECT_EQ(Cache.FindBitmap("nosuchpicture.tga"), nullptr);
    pTexture->Release();
    // The placeholder: the cache's reference and the creator's.
    eCGuiBitmap2 * pPlaceholder = Cache.FindBitmap("PLACEHOLDER");
    // The lookup ignores case and adds no reference, so the count below is still that of the two
    // holders.
    ASSERT_NE(pPlaceholder, nullptr);
    EXPECT_EQ(pPlaceholder->GetReferenceCount(), 2u);
    pPlaceholder->Release();
}

TEST_F(GuiBitmap, AZeroAngleDrawsUntransformedAndAnyOtherRotatesAndClearsAgain)
{
    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(4, 4, 0xFFFFFFFF));
    // Draws are recorded between Begin and End, and the test reads those records back to see where
    // the corners went.
    ASSERT_TRUE(m_Sprite.Begin(0));
    struct Case
    {
        TSF32 fAngle;
        bool  bRotated;
    };
    // The middle angle counts as a rotation but is so small that rounding may leave the corners
    // where they were. Neither branch below claims anything about its corners; it has to add one
    // record and leave a cleared transform. The last angle is a quarter turn, which must move the
    // first corner.
    for (Case const & c : {Case{0.0f, false}, Case{1e-7f, true}, Case{1.5707964f, true}})
    {
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        EXPECT_TRUE(Texture.Draw(&m_Sprite, nullptr, g_Target, 0xFFFFFFFF, 0, c.fAngle)) << c.fAngle;
        ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 1) << c.fAngle;
        // Records are appended, so the count taken before the draw is the index of the new record.
        // The assertion above makes sure that it exists.
        eCSprite::SRecord const & Record = m_Sprite.GetRecord(iBefore);
        bool const                bMoved = Record.m_arrCorners[0][0] != static_cast<TSF32>(g_Target.left) ||
                            Record.m_arrCorners[0][1] != static_cast<TSF32>(g_Target.top);
        if (c.fAngle > 1.0f)
        {
            EXPECT_TRUE(bMoved);
        }
        else if (!c.bRotated)
        {
            EXPECT_FALSE(bMoved);
        }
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
    // Proxies resolve their name through the module's device, so it has to be set before the first
    // proxy is built. Without one they would hold a name and no bitmap.
    m_pModule->SetGuiDevice(&Device);
    eCGuiBitmapCache2 & Cache = Device.AccessBitmapCache();
    ASSERT_TRUE(m_Sprite.Begin(0));

    // Paths whose file names differ in case name one deferred bitmap.
    eCGuiBitmapProxy2 Proxy(bCString("Icons/Arrow.TGA"));
    eCGuiBitmapProxy2 Other(bCString("#K4:/gui/ARROW.tga"));
    ASSERT_NE(Proxy.GetBitmap(), nullptr);
    // The key is the file name in lower case without its path: both "Icons/Arrow.TGA" and
    // "#K4:/gui/ARROW.tga" come down to "arrow.tga". Each proxy still reports the full name it was
    // given.
    EXPECT_EQ(Proxy.GetBitmap(), Other.GetBitmap());
    EXPECT_TRUE(Proxy == Other);
    EXPECT_EQ(Proxy.GetName(), "Icons/Arrow.TGA");
    EXPECT_EQ(Other.GetName(), "#K4:/gui/ARROW.tga");
    // One reference for each of the two proxies. The cache lists a deferred bitmap without holding
    // a reference, so the entry can end with its last user.
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 2u);
    EXPECT_FALSE(static_cast<eIGuiBitmap2 *>(Proxy.GetBitmap())->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));

    eCGuiBitmap2 * pArrow = Texture(Cache, "arrow.tga");
    ASSERT_NE(pArrow, nullptr);
    // Listing the texture binds it to the deferred bitmap that the proxies made earlier, so they
    // reach it without being told.
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pArrow);
    EXPECT_EQ(pArrow->GetDeferredBitmap(), Proxy.GetBitmap());
    // The binding adds no reference to the texture. If it did, the release below could not end it
    // while proxies still wait on the name.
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
    // The proxies kept the deferred bitmap alive, so a new texture of the same name is bound to it
    // and they draw again.
    eCGuiBitmap2 * pAgain = Texture(Cache, "arrow.tga");
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pAgain);
    pAgain->Release();

    // The stream form is the name; reading resolves it.
    bCMemoryStream Stream;
    Proxy.Write(Stream);
    // Writing leaves the position at the end, so the stream is rewound before the name is read
    // from it.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiBitmapProxy2 Read;
    Read.Read(Stream);
    EXPECT_TRUE(Read == Proxy);
    // The third reference belongs to the proxy just read, which resolved the stored name to the
    // same deferred bitmap.
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 3u);

    // Self-assignment changes no count; an empty name holds nothing.
    eCGuiBitmapProxy2 & Self = Proxy;
    Proxy                    = Self;
    EXPECT_EQ(Proxy.GetBitmap()->GetReferenceCount(), 3u);
    // Setting an empty name lets go of the deferred bitmap as well as the text, and asks the cache
    // for nothing.
    Read.SetName(bCString());
    EXPECT_EQ(Read.GetBitmap(), nullptr);
    EXPECT_EQ(Read.GetName(), "");
    m_Sprite.End();
    // The module was given the address of a local device, so it has to forget it before the
    // function returns. The proxies were declared after the device and are destroyed before it.
    m_pModule->SetGuiDevice(nullptr);
}

TEST_F(GuiBitmap, ProxiesWithoutADeviceKeepTheirNameForTheStream)
{
    // This is the precondition of the whole test: with no device there is no cache to ask, and a
    // proxy can hold nothing but its name.
    ASSERT_EQ(eCGuiModule2::GetDevice(), nullptr);
    // Bytes of a proxy as they were stored before: a string of the name.
    bCMemoryStream Old;
    Old.Write(bCString("Icons/Arrow.TGA"));
    Old.SetPosition(0, bEStreamSeekMode_Begin);
    eCGuiBitmapProxy2 Proxy;
    // Reading succeeds without a device. The name is kept unresolved, with its case and path
    // untouched, so that writing can give back the same string.
    Proxy.Read(Old);
    EXPECT_EQ(Proxy.GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "Icons/Arrow.TGA");
    bCMemoryStream Again;
    Proxy.Write(Again);
    // Equal sizes show that nothing was stored besides the string; the text itself is compared
    // after rewinding.
    ASSERT_EQ(Again.GetSize(), Old.GetSize());
    Again.SetPosition(0, bEStreamSeekMode_Begin);
    bCString strBack;
    Again.Read(strBack);
    EXPECT_EQ(strBack, "Icons/Arrow.TGA");
    EXPECT_TRUE(Proxy == eCGuiBitmapProxy2(bCString("Icons/Arrow.TGA")));
}

TEST_F(GuiBitmap, ProxiesWithADeviceKeepTheNameAsGivenForTheStream)
{
    eCGuiDevice2 Device;
    m_pModule->SetGuiDevice(&Device);
    eCGuiBitmap2 * pArrow = Texture(Device.AccessBitmapCache(), "arrow.tga");
    ASSERT_NE(pArrow, nullptr);
    struct Case
    {
        char const * pcName;
        char const * pcBoundTo; // the listed bitmap the name reaches, or null
    };
    // The cases cover a name with no listed bitmap, three spellings that reach "arrow.tga", and
    // the empty name. The first still gets a deferred bitmap, only an unbound one, while the empty
    // name gets none.
    Case const aCases[] = {
        {"Skill_STR", nullptr},
        {"Icons/Arrow.TGA", "arrow.tga"},
        {"#K4:/gui/ARROW.tga", "arrow.tga"},
        {"arrow.tga", "arrow.tga"},
        {"", nullptr},
    };
    for (Case const & c : aCases)
    {
        SCOPED_TRACE(c.pcName);
        // Bytes as stored by a document: a string of the name.
        bCMemoryStream Old;
        Old.Write(bCString(c.pcName));
        Old.SetPosition(0, bEStreamSeekMode_Begin);
        eCGuiBitmapProxy2 Proxy;
        Proxy.Read(Old);
        EXPECT_EQ(Proxy.GetName(), c.pcName);
        if (c.pcName[0] == 0)
        {
            EXPECT_EQ(Proxy.GetBitmap(), nullptr);
        }
        else
        {
            ASSERT_NE(Proxy.GetBitmap(), nullptr) << "a name is resolved while a device exists";
            // A missing texture shows one level down: the proxy has its deferred bitmap, and it is
            // that bitmap's own target that is null.
            EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), c.pcBoundTo ? pArrow : nullptr);
        }

        // Written again, byte for byte the same.
        bCMemoryStream Again;
        Proxy.Write(Again);
        // The second buffer below takes its size from the first stream, so the sizes have to be
        // known equal before the bytes are read.
        ASSERT_EQ(Again.GetSize(), Old.GetSize());
        std::vector<unsigned char> vOld(static_cast<std::size_t>(Old.GetSize()));
        std::vector<unsigned char> vAgain(vOld.size());
        // One stream was read to its end and the other written to its end, so both are rewound
        // before their raw bytes are taken.
        Old.SetPosition(0, bEStreamSeekMode_Begin);
        Again.SetPosition(0, bEStreamSeekMode_Begin);
        Old.Read(vOld.data(), static_cast<TSU32>(vOld.size()));
        Again.Read(vAgain.data(), static_cast<TSU32>(vAgain.size()));
        EXPECT_EQ(vAgain, vOld);

        // The text form, a copy and an assignment keep it too.
        bCString strText;
        // The converter has to give the name as stored and not the lower-case key, or a document
        // saved as text would change.
        bTPropertyTypeConverter<eCGuiBitmapProxy2>::ValueToText(Proxy, strText);
        EXPECT_EQ(strText, c.pcName);
        eCGuiBitmapProxy2 Copy(Proxy);
        EXPECT_EQ(Copy.GetName(), c.pcName);
        EXPECT_EQ(Copy.GetBitmap(), Proxy.GetBitmap());
        // The target starts with another name and another deferred bitmap, so the assignment has
        // to replace both for the checks below to hold.
        eCGuiBitmapProxy2 Assigned(bCString("other.tga"));
        Assigned = Proxy;
        EXPECT_EQ(Assigned.GetName(), c.pcName);
        EXPECT_TRUE(Assigned == Proxy);
    }
    // This gives back the creator's reference. The texture is transient, so it leaves the cache
    // while the device still exists.
    pArrow->Release();
    m_pModule->SetGuiDevice(nullptr);
}

TEST_F(GuiBitmap, CacheTypesDecideSharingAndReleases)
{
    eCGuiBitmapCache2 Cache;
    // An empty cache has no start position, and asking for the next bitmap from a null position is
    // allowed and gives null. A loop over the positions therefore needs no special case for it.
    EXPECT_EQ(Cache.GetFirstBitmapPos(), nullptr);
    void * pEmpty = nullptr;
    EXPECT_EQ(Cache.GetNextBitmap(pEmpty), nullptr);

    // None: listed but unbound, and never the same as a listed one.
    eCGuiTexture2 * pPlain = new eCGuiTexture2;
    ASSERT_TRUE(pPlain->CreateBitmap(2, 2, 0));
    // The name has to be set before the texture is added, since the cache refuses a bitmap without
    // one.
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
    // Removal reports false for a bitmap that this cache does not hold, and leaves the caller's
    // reference alone.
    EXPECT_FALSE(Cache.RemoveBitmap(pNameless));
    EXPECT_EQ(Cache.GetDeferredBitmap(""), nullptr);
    EXPECT_EQ(Cache.FindBitmap(static_cast<char const *>(nullptr)), nullptr);
    pNameless->Release();

    // A second bitmap of the name takes the entry; the first leaves the
    // cache whole: uncached, unbound, and only its creator's reference.
    eCGuiTexture2 * pShared = new eCGuiTexture2;
    ASSERT_TRUE(pShared->CreateBitmap(2, 2, 0));
    // The name differs from the listed one in case alone, so both compete for a single entry.
    pShared->AccessTextureName() = "PLAIN";
    ASSERT_TRUE(Cache.AddBitmap(pShared, eEGuiCache_Permanent));
    EXPECT_EQ(Cache.FindBitmap("plain"), pShared);
    EXPECT_EQ(pPlain->GetBitmapCache(), nullptr);
    EXPECT_EQ(pPlain->GetReferenceCount(), 1u);
    // The replacement has already taken the old bitmap out, so removing it by hand finds nothing
    // and must not drop a reference a second time.
    EXPECT_FALSE(Cache.RemoveBitmap(pPlain));
    pPlain->Release();
    ASSERT_NE(pShared->GetDeferredBitmap(), nullptr);
    EXPECT_EQ(pShared->GetDeferredBitmap()->GetBitmap(), pShared);
    // Adding the listed bitmap again keeps one reference of the cache's.
    ASSERT_TRUE(Cache.AddBitmap(pShared, eEGuiCache_Permanent));
    // One reference is the creator's and one the cache's. A second reference taken on re-adding
    // would make it 3 and keep the texture alive after its removal.
    EXPECT_EQ(pShared->GetReferenceCount(), 2u);

    // The iteration visits the deferred bitmaps' bitmaps.
    void * pPos = Cache.GetFirstBitmapPos();
    // The start position is a marker with all bits set, not a pointer to follow. The call below
    // trades it for the first entry and, as there is no second one, sets the position to null.
    EXPECT_EQ(pPos, reinterpret_cast<void *>(UINTPTR_MAX));
    EXPECT_EQ(Cache.GetNextBitmap(pPos), pShared);
    EXPECT_EQ(pPos, nullptr);

    // A permanent bitmap stays through its holder's release.
    pShared->Release();
    EXPECT_EQ(Cache.FindBitmap("plain"), pShared);
    // What is left is the cache's own reference. A transient bitmap would have been dropped at
    // this point.
    EXPECT_EQ(pShared->GetReferenceCount(), 1u);
    // Removing it gives up the last reference and ends the texture, so the pointer must not be
    // used after this line.
    ASSERT_TRUE(Cache.RemoveBitmap(pShared));
    EXPECT_EQ(Cache.GetBitmapCount(), 0);
    // Its deferred bitmap went with its last reference.
    EXPECT_EQ(Cache.GetDeferredBitmapCount(), 0);

    // None always gives a new texture, even over a listed one.
    eCGuiBitmap2 * pMade  = Texture(Cache, "made");
    eCGuiBitmap2 * pFound = Cache.CreateTexture(1, 1, 0, "MADE");
    EXPECT_EQ(pFound, pMade);
    // Asking for a listed name returns the listed texture with one more reference, whatever size
    // and colour were asked for: the cache's, the first caller's and this one. The two releases
    // below take it from 3 to 1, and a transient entry goes when the cache's reference is the
    // last.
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
    // The deferred bitmap stores its name in lower case, which is how "Sky" and "SKY" reach the
    // same object.
    EXPECT_EQ(pDeferred->GetBitmapNameA(), "sky");
    EXPECT_EQ(Cache.GetDeferredBitmap("SKY"), pDeferred);
    // Each request hands the caller a reference, even when it finds an existing object. One is
    // given back at once and the other at the end of the test.
    EXPECT_EQ(pDeferred->GetReferenceCount(), 2u);
    pDeferred->Release();

    eCGuiTexture2 Texture;
    ASSERT_TRUE(Texture.CreateBitmap(2, 2, 0));
    eCGuiBitmap2 * pPlain = static_cast<eCGuiBitmap2 *>(eCGuiBitmap2::CreateObject());
    EXPECT_FALSE(pDeferred->Attach(nullptr));
    // Attaching succeeds although nothing gets bound, so a true result alone does not mean that
    // there is something to draw.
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
    // Detaching the bound texture reports true. It also has to happen before the texture goes out
    // of scope, so that the deferred bitmap is not left pointing at it.
    EXPECT_TRUE(pDeferred->Detach(&Texture));
    EXPECT_FALSE(pDeferred->Detach(nullptr));
    pPlain->Release();
    pDeferred->Release();
    // The list entry goes with the last reference, which shows again that the cache does not keep
    // deferred bitmaps alive.
    EXPECT_EQ(Cache.GetDeferredBitmapCount(), 0);
}

TEST_F(GuiBitmap, DeferredBitmapsHeldByProxiesOutliveTheirCache)
{
    // The device is on the heap so that it can end in the middle of the test while the proxy lives
    // on.
    auto pDevice = std::make_unique<eCGuiDevice2>();
    m_pModule->SetGuiDevice(pDevice.get());
    eCGuiBitmapProxy2 Proxy(bCString("late.tga"));
    eCGuiBitmap2 *    pLate = Texture(pDevice->AccessBitmapCache(), "late.tga");
    ASSERT_NE(pLate, nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), pLate);
    pLate->Release();
    // The module has to forget the device before it is destroyed, as it would otherwise hand out a
    // dangling pointer.
    m_pModule->SetGuiDevice(nullptr);
    pDevice.reset();
    // The deferred bitmap lives on, unbound and without a cache.
    ASSERT_NE(Proxy.GetBitmap(), nullptr);
    // The cache goes with its device and has to clear the link to itself in each deferred bitmap
    // still held. The proxy's last release would otherwise reach into a cache that no longer
    // exists.
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmapCache(), nullptr);
    EXPECT_EQ(Proxy.GetBitmap()->GetBitmap(), nullptr);
    EXPECT_EQ(Proxy.GetName(), "late.tga");
    // The proxy's destructor frees it (ASan sees any slip).
}

TEST_F(GuiBitmap, TheDeviceLoadsBitmapsByFileNameAndDrawsTheFallbackForNothing)
{
    eCGuiDevice2 Device;
    // The device is a local object with a count of zero, so its lifetime here follows the scope
    // and not the count.
    EXPECT_EQ(Device.GetRefCount(), 0u);
    void * pOut = nullptr;
    EXPECT_EQ(Device.QueryInterface(IID_IRKGuiDevice2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiDevice2 *>(&Device));
    EXPECT_EQ(Device.QueryInterface(IID_IRKGuiBitmap2, &pOut), RK_E_NOINTERFACE);
    // The out pointer still held the device from the query before, so a null here shows that a
    // refused query clears it.
    EXPECT_EQ(pOut, nullptr);
    Device.SetSprite(&m_Sprite);
    ASSERT_TRUE(Device.Create());
    // An empty name is no request at all: nothing is loaded, and no deferred bitmap is made for
    // it.
    EXPECT_EQ(Device.LoadBitmapA("", nullptr), nullptr);
    EXPECT_EQ(Device.QueryBitmapA(""), nullptr);

    IRKGuiBitmap2 * pMade = Device.CreateBitmap(3, 3, 0xFF0000FF);
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(Device.GetBitmapCache().GetBitmapCount(), 0); // not listed

    ASSERT_NE(Device.CreateFallbackBitmap(), nullptr);
    // A repeated request returns the fallback that already exists, so callers can ask without
    // tracking whether it was made.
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
    // A bitmap of another device's making: no engine side to draw it.
    CForeignBitmap * pForeign = g_RKNewObject<CForeignBitmap>();
    // This is the test's own reference, matched by the release after the table of cases. It keeps
    // the object alive through all the draws.
    pForeign->AddRef();
    // The image's address identifies the fallback: a record that carries this pointer came from it
    // and from no other texture.
    eCGfxImageData * const pFallbackImage =
        static_cast<eCGuiTexture2 *>(Device.GetFallbackBitmap())->QueryImageData(false);
    ASSERT_NE(pFallbackImage, nullptr);
    Case const arrCases[] = {
        {pMade, true, 1},     // drawn itself
        {pUnbound, true, 1},  // nothing bound: the fallback
        {pUnbound, false, 0}, // fallback drawing off
        {pForeign, true, 1},  // no engine bitmap: the fallback
        {pForeign, false, 0}, // fallback drawing off
        {nullptr, true, 0},   // none: nothing to draw
    };
    for (Case const & c : arrCases)
    {
        SCOPED_TRACE(::testing::Message() << (c.pBitmap == pMade      ? "made"
                                              : c.pBitmap == pUnbound ? "unbound"
                                              : c.pBitmap == pForeign ? "foreign"
                                                                      : "none")
                                          << (c.bFallback ? ", fallback on" : ", fallback off"));
        Device.EnableFallbackDrawing(c.bFallback);
        TSI32 const iBefore = m_Sprite.GetRecordCount();
        Device.DrawImage(c.pBitmap, Rect, 0xFFFFFFFF, 0);
        // The count is asserted first because the next check reads the record at that index, which
        // exists only if something was drawn.
        ASSERT_EQ(m_Sprite.GetRecordCount() - iBefore, c.iRecords);
        if (c.iRecords == 1 && c.pBitmap != pMade)
            EXPECT_EQ(m_Sprite.GetRecord(iBefore).GetImage(), pFallbackImage);
    }
    // What the fallback draws is its own translucent dark red.
    G::eSGfxLockedRect Locked;
    ASSERT_EQ(pFallbackImage->LockRect(G::eECubeMapFace_PositiveX, 0, &Locked, nullptr, 0), bEResult_Ok);
    TSU32 u32Pixel = 0;
    // The first four bytes are one pixel. Read as A8R8G8B8, 0x2F7F0000 has an alpha of 47 out of
    // 255, a red of 127, and no green or blue.
    std::memcpy(&u32Pixel, Locked.m_pBits, 4);
    pFallbackImage->UnlockRect(G::eECubeMapFace_PositiveX, 0);
    EXPECT_EQ(u32Pixel, 0x2F7F0000u);
    pForeign->Release();
    // An image list that is no engine list draws the fallback.
    Device.EnableFallbackDrawing(true);
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    // The cast selects the overload for image lists. A null list draws the fallback, unlike the
    // null bitmap in the table above, which draws nothing.
    Device.DrawImage(static_cast<IRKGuiImageList2 *>(nullptr), 0, Rect, 0xFFFFFFFF, 0);
    EXPECT_EQ(m_Sprite.GetRecordCount() - iBefore, 1);
    m_Sprite.End();
    pUnbound->Release();
    pMade->Release();
    Device.Destroy();
}

// The device draws an engine bitmap through the side it keeps: each
// object's own, also after a copy or an assignment from another, so that a
// copy drawn after its source is gone draws itself.
TEST_F(GuiBitmap, EachBitmapKeepsItsOwnEngineSideThroughCopiesAndAssignments)
{
    auto ExpectOwnSide = [](eCGuiBaseBitmap2 * a_pBitmap, char const * a_pcWhat)
    {
        SCOPED_TRACE(a_pcWhat);
        // The checks go through the module's interface because that is the side a caller of the
        // device holds.
        IRKGuiBitmap2 * const pModuleSide = a_pBitmap;
        void *                pAnswer     = nullptr;
        ASSERT_EQ(pModuleSide->QueryInterface(IID_eIGuiBitmap2, &pAnswer), RK_S_OK);
        // The successful query added a reference, which is given back at once. The answer is from
        // here on just an address to compare.
        a_pBitmap->Release();
        // The right answer is the address inside this very object. A side copied along with the
        // other members would still point into the source and fail here.
        EXPECT_EQ(pAnswer, static_cast<eIGuiBitmap2 *>(a_pBitmap));
        EXPECT_EQ(pModuleSide->GetDeviceSide(), pAnswer);
        EXPECT_EQ(g_GuiEngineBitmap(pModuleSide), pAnswer);
    };
    eCGuiTexture2 * const pSource = new eCGuiTexture2;
    ASSERT_TRUE(pSource->CreateBitmap(4, 4, 0xFF0000FF));
    eCGuiTexture2 * const pCopy  = new eCGuiTexture2(*pSource);
    eCGuiTexture2 * const pOther = new eCGuiTexture2;
    // The target has green pixels of its own before the assignment. That it later draws the
    // fallback shows that assigning drops them too.
    ASSERT_TRUE(pOther->CreateBitmap(8, 8, 0xFF00FF00));
    *pOther = *pSource;
    ExpectOwnSide(pSource, "texture");
    ExpectOwnSide(pCopy, "copied texture");
    ExpectOwnSide(pOther, "assigned texture");
    // The other kinds, made and copied.
    eCGuiBaseBitmap2 * const     pBase         = new eCGuiBaseBitmap2;
    eCGuiBaseBitmap2 * const     pBaseCopy     = new eCGuiBaseBitmap2(*pBase);
    eCDeferredGuiBitmap2 * const pDeferred     = new eCDeferredGuiBitmap2;
    eCDeferredGuiBitmap2 * const pDeferredCopy = new eCDeferredGuiBitmap2(*pDeferred);
    eCGuiImageList2 * const      pList         = new eCGuiImageList2;
    eCGuiImageList2 * const      pListCopy     = new eCGuiImageList2(*pList);
    ExpectOwnSide(pBase, "base");
    ExpectOwnSide(pBaseCopy, "copied base");
    ExpectOwnSide(pDeferred, "deferred");
    ExpectOwnSide(pDeferredCopy, "copied deferred");
    ExpectOwnSide(pList, "image list");
    ExpectOwnSide(pListCopy, "copied image list");
    for (eCGuiBaseBitmap2 * pBitmap :
         std::initializer_list<eCGuiBaseBitmap2 *>{pBase, pBaseCopy, pDeferred, pDeferredCopy, pList, pListCopy})
        pBitmap->Release();

    // A copy of a texture made in memory takes its name only, not its
    // pixels: drawn through the device, the copy and the assigned texture
    // each draw as themselves (nothing: the fallback), never as the source,
    // while the source lives and after it is gone.
    eCGuiDevice2 Device;
    Device.SetSprite(&m_Sprite);
    ASSERT_TRUE(Device.Create());
    Device.EnableFallbackDrawing(true);
    eCGfxImageData * const pFallbackImage =
        static_cast<eCGuiTexture2 *>(Device.GetFallbackBitmap())->QueryImageData(false);
    // The address is taken while the source lives and is compared in the first round alone, before
    // the source is released.
    eCGfxImageData * const pSourceImage = pSource->QueryImageData(false);
    ASSERT_NE(pSourceImage, nullptr);
    ASSERT_TRUE(m_Sprite.Begin(0));
    // The first round draws with the source alive, the second after its release. A copy that still
    // leaned on the source would show its image in the first round or touch freed memory in the
    // second.
    for (TSI32 iRound = 0; iRound < 2; ++iRound)
    {
        if (iRound == 1)
            pSource->Release();
        for (eCGuiTexture2 * pTexture : {pCopy, pOther})
        {
            TSI32 const iBefore = m_Sprite.GetRecordCount();
            Device.DrawImage(pTexture, bCRect(0, 0, 8, 8), 0xFFFFFFFF, 0);
            EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 1) << iRound;
            // The test goes on after a wrong count so that the releases at its end still run. This
            // condition keeps it from reading a record that is not there.
            if (m_Sprite.GetRecordCount() == iBefore + 1)
                EXPECT_EQ(m_Sprite.GetRecord(iBefore).GetImage(), pFallbackImage) << iRound;
        }
        // The source itself still draws its own pixels.
        if (iRound == 0)
        {
            // The source may be touched in the first round only. Its own image in the record shows
            // that the copies' fallback is not simply what the device draws for everything.
            TSI32 const iBefore = m_Sprite.GetRecordCount();
            Device.DrawImage(pSource, bCRect(0, 0, 8, 8), 0xFFFFFFFF, 0);
            EXPECT_EQ(m_Sprite.GetRecordCount(), iBefore + 1);
            if (m_Sprite.GetRecordCount() == iBefore + 1)
                EXPECT_EQ(m_Sprite.GetRecord(iBefore).GetImage(), pSourceImage);
        }
    }
    m_Sprite.End();
    pCopy->Release();
    pOther->Release();
    Device.Destroy();
}

TEST(GuiDeviceCallbacks, AreKeptInOrderWithoutDuplicates)
{
    // The bodies are empty because the test looks at which pointers the device keeps and in what
    // order, not at any call to them.
    struct Callback : eIGuiDrawCallback
    {
        void OnBeginFrame(eCGuiDevice2 *, eCSprite *) override {}
        void OnEndFrame(eCGuiDevice2 *, eCSprite *) override {}
    } A, B;
    // The device is not created, as keeping the list of callbacks needs neither a sprite nor a
    // graphics device.
    eCGuiDevice2 Device;
    Device.RegisterDrawCallback(&A);
    Device.RegisterDrawCallback(&B);
    Device.RegisterDrawCallback(&A);
    Device.RegisterDrawCallback(nullptr);
    // Four registrations leave two entries. The second one of A neither adds it again nor moves it
    // behind B, and the null is dropped.
    EXPECT_EQ(Device.GetDrawCallbacks(), (std::vector<eIGuiDrawCallback *>{&A, &B}));
    Device.UnRegisterDrawCallback(&A);
    // Removing a callback that is no longer listed changes nothing, so B keeps its place.
    Device.UnRegisterDrawCallback(&A);
    EXPECT_EQ(Device.GetDrawCallbacks(), (std::vector<eIGuiDrawCallback *>{&B}));
}

// --- images and image lists ----------------------------------------------------------------

namespace
{
    bool SameRect(bCRect const & a_Rect, TSI32 a_iL, TSI32 a_iT, TSI32 a_iR, TSI32 a_iB)
    {
        // The last two numbers are the right and bottom edges, not a width and height.
        return a_Rect == bCRect(a_iL, a_iT, a_iR, a_iB);
    }

    // A list over a texture of the size made in memory.
    eCGuiImageList2 * NewList(TSU32 a_u32Width, TSU32 a_u32Height)
    {
        eCGuiImageList2 * pList = new eCGuiImageList2;
        // A fatal assertion needs a function that returns nothing, so the helper uses the kind
        // that records a failure and goes on. The caller owns the returned list and has to release
        // it.
        EXPECT_TRUE(pList->CreateBitmap(a_u32Width, a_u32Height, 0xFFFFFFFF));
        return pList;
    }
} // namespace

TEST_F(GuiBitmap, ImagesDrawTheirPartOfTheListsTextureWithTheirBlend)
{
    eCGuiImageList2 * pList  = NewList(64, 128);
    // AddImage returns the index that GetImage takes. The image is 16 by 16 pixels with its corner
    // at (32, 64), and it belongs to the list, so the test does not release it.
    eCGuiImage2 *     pImage = pList->GetImage(pList->AddImage(tagRECT{32, 64, 48, 80}));
    ASSERT_NE(pImage, nullptr);
    struct SourceCase
    {
        tagRECT const * pSource;
        TSI32           iL, iT, iR, iB;
    };
    // Sources are relative to the image and clipped to it. For {8, 8, 100, 100}, the corner moves
    // to (32 + 8, 64 + 8) = (40, 72) and the far edges stop at 48 and 80. The inverted rectangle
    // and null both give the whole image.
    tagRECT const rctWhole = {0, 0, 16, 16}, rctOver = {8, 8, 100, 100}, rctInverted = {16, 16, 0, 0};
    for (SourceCase const & c : {SourceCase{&rctWhole, 32, 64, 48, 80}, SourceCase{&rctOver, 40, 72, 48, 80},
                                 SourceCase{&rctInverted, 32, 64, 48, 80}, SourceCase{nullptr, 32, 64, 48, 80}})
        EXPECT_TRUE(SameRect(pImage->GetSourceOnTexture(c.pSource), c.iL, c.iT, c.iR, c.iB)) << c.iL << "," << c.iT;

    struct BlendCase
    {
        eEImageBlend enuMode;
        TSU32        u32Flags;
        TSU32        u32Passed;
    };
    // In these cases a number in bits 16 to 18 overrides the image's own mode and lands one lower
    // in bits 12 to 14: 0x40000 becomes 0x3000 and 0x70000 becomes 0x6000. Without one, the
    // image's mode replaces whatever bits 12 to 14 held, while lower bits pass through, as the 5
    // in 0x7005 does.
    for (BlendCase const & c :
         {BlendCase{eEImageBlend_Add, 0x40000, 0x3000}, BlendCase{eEImageBlend_AlphaBlend, 0x1000, 0x0000},
          BlendCase{eEImageBlend_Modulate2X, 0x7005, 0x4005}, BlendCase{eEImageBlend_Add, 0x70000, 0x6000}})
    {
        pImage->AccessBlendMode() = c.enuMode;
        EXPECT_EQ(pImage->GetDrawFlags(c.u32Flags), c.u32Passed) << c.u32Flags;
    }
    tagRECT rctBitmap;
    EXPECT_TRUE(pImage->GetBitmapRect(rctBitmap));
    // An image reports its place on the texture, so the rectangle starts at 32 and not at zero as
    // a texture's does.
    EXPECT_EQ(rctBitmap.left, 32);
    EXPECT_EQ(rctBitmap.bottom, 80);

    // Through the list: one sprite of the list's texture with the blend.
    pImage->AccessBlendMode() = eEImageBlend_Modulate;
    ASSERT_TRUE(m_Sprite.Begin(0));
    TSI32 const iBefore = m_Sprite.GetRecordCount();
    EXPECT_TRUE(pList->Draw(&m_Sprite, 0, g_Target, 0xFFFFFFFF, 0, 0.0f));
    ASSERT_EQ(m_Sprite.GetRecordCount(), iBefore + 1);
    // No flags were passed in, so the blend in the record comes from the image's mode alone.
    EXPECT_EQ(m_Sprite.GetRecord(iBefore).GetBlend(), 0x3000u);
    EXPECT_EQ(m_Sprite.GetRecord(iBefore).GetImage(), pList->QueryImageData(false));
    // The coordinate is moved half a pixel inwards to the centre of the first pixel: 32.5 / 64 =
    // 0.5078125. Without that, filtering could pull in pixels of the neighbouring image.
    EXPECT_FLOAT_EQ(m_Sprite.GetRecord(iBefore).m_fU0, (32.0f + 0.5f) / 64.0f);
    // The list holds one image, so these are the indices just before and just after the valid
    // range.
    for (TSI32 iIndex : {-1, 1})
        EXPECT_FALSE(pList->Draw(&m_Sprite, iIndex, g_Target, 0, 0, 0.0f)) << iIndex;
    m_Sprite.End();

    // Made by the class registry: no list, nothing drawn, no pixels taken.
    eCGuiImage2 * pLonely = static_cast<eCGuiImage2 *>(eCGuiImage2::CreateObject());
    EXPECT_FALSE(pLonely->Draw(&m_Sprite, nullptr, g_Target, 0, 0, 0.0f));
    EXPECT_FALSE(pLonely->SetImageData(nullptr));
    EXPECT_EQ(pLonely->GetBlendMode(), eEImageBlend_AlphaBlend);
    pLonely->Release();
    pList->Release();
}

TEST_F(GuiBitmap, ListsCutTheirTextureColumnByColumnAndCloseGapsOnRemoval)
{
    // Cells of 16 cut a width of 64 into four columns. A width of 70 leaves 6 pixels over, too few
    // for a fifth, so both give 4 * 2 = 8 images.
    for (TSU32 u32Width : {64u, 70u})
    {
        eCGuiImageList2 * pList = NewList(u32Width, 32);
        pList->GenerateImages(tagPOINT{16, 16});
        ASSERT_EQ(pList->GetImageCount(), 8) << u32Width;
        tagRECT Rect;
        ASSERT_TRUE(pList->GetImageRect(1, Rect));
        // Images are numbered down a column first. With two rows, index 1 lies below index 0, and
        // index 2 starts the second column at x = 16.
        EXPECT_TRUE(SameRect(bCRect(Rect), 0, 16, 16, 32));
        ASSERT_TRUE(pList->GetImageRect(2, Rect));
        EXPECT_TRUE(SameRect(bCRect(Rect), 16, 0, 32, 16));
        EXPECT_FALSE(pList->GetImageRect(8, Rect));
        EXPECT_FALSE(pList->GetImageRect(-1, Rect));
        tagUI_IMAGEINFO Info;
        EXPECT_FALSE(pList->GetImageInfo(-1, &Info));
        EXPECT_FALSE(pList->GetImageInfo(0, nullptr));
        ASSERT_TRUE(pList->GetImageInfo(7, &Info));
        // The information names the whole list as the image, and the rectangle says which part to
        // use. Index 7 is the second row of the fourth column, hence a left edge of 3 * 16 = 48.
        EXPECT_EQ(Info.pImage, static_cast<IRKGuiBitmap2 *>(pList));
        EXPECT_EQ(Info.rcImage.left, 48);
        EXPECT_EQ(Info.u32Unused[0], 0u);
        EXPECT_EQ(pList->GetOverlayImage(3), 0);

        // Removal moves the later images down.
        eCGuiImage2 * pSecond = pList->GetImage(1);
        EXPECT_TRUE(pList->RemoveImage(0));
        EXPECT_EQ(pList->GetImage(0), pSecond);
        EXPECT_EQ(pList->FindImageIndex(pSecond), 0);
        // Index 7 was valid a moment ago, but seven images are left and the last one is now 6.
        EXPECT_FALSE(pList->RemoveImage(7));
        EXPECT_FALSE(pList->RemoveImage(-1));
        pList->RemoveAllImages();
        EXPECT_EQ(pList->GetImageCount(), 0);

        // A cell without area adds nothing.
        pList->GenerateImages(tagPOINT{0, 16});
        pList->GenerateImages(tagPOINT{16, -1});
        EXPECT_EQ(pList->GetImageCount(), 0);
        pList->Release();
    }
    // Nor does a list whose texture is not loaded.
    eCGuiImageList2 * pUnloaded = new eCGuiImageList2;
    pUnloaded->GenerateImages(tagPOINT{16, 16});
    EXPECT_EQ(pUnloaded->GetImageCount(), 0);
    void * pOut = nullptr;
    EXPECT_EQ(pUnloaded->QueryInterface(IID_IRKGuiImageList2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiImageList2 *>(pUnloaded));
    // This pays back the reference that the query added. The creator's is left for the end of the
    // test.
    pUnloaded->Release();
    // The helper's result is compared and not released, unlike that of a direct query.
    EXPECT_EQ(
        g_QueryGuiEngineInterface<eIGuiImageList2>(static_cast<IRKGuiImageList2 *>(pUnloaded), IID_eIGuiImageList2),
        static_cast<eIGuiImageList2 *>(pUnloaded));
    EXPECT_FALSE(pUnloaded->SaveImageList()); // no name
    pUnloaded->Release();
}

TEST_F(GuiBitmap, ImagesOfACachedListAreBoundByNameAndRebindOnRenaming)
{
    eCGuiBitmapCache2 Cache;
    eCGuiImageList2 * pList    = NewList(32, 16);
    // The list's name and those of its images are set before it is added, because adding is what
    // binds them in the cache.
    pList->AccessTextureName() = "icons";
    pList->GenerateImages(tagPOINT{16, 16});
    ASSERT_EQ(pList->GetImageCount(), 2);
    pList->GetImage(0)->AccessImageName() = "Sword";
    pList->GetImage(1)->AccessImageName() = "Shield";
    ASSERT_TRUE(Cache.AddBitmap(pList, eEGuiCache_Permanent));
    eCDeferredGuiBitmap2 * pSword = Cache.GetDeferredBitmap("sword");
    // No image has this name yet, so the deferred bitmap starts unbound and waits for the renaming
    // below. The test owns a reference to each deferred bitmap it asks for.
    eCDeferredGuiBitmap2 * pAxe   = Cache.GetDeferredBitmap("axe");
    EXPECT_EQ(pSword->GetBitmap(), pList->GetImage(0));
    EXPECT_EQ(pSword->GetImage(), pList->GetImage(0));
    // The list itself is bound as a texture under its name.
    eCDeferredGuiBitmap2 * pIcons = Cache.GetDeferredBitmap("icons");
    EXPECT_EQ(pIcons->GetTexture(), pList);

    // The same name rebinds (the binding stays); a new name moves it.
    pList->GetImage(0)->SetImageName(bCString("Sword"));
    EXPECT_EQ(pSword->GetBitmap(), pList->GetImage(0));
    // The image has to leave its old name as well as take the new one, or both deferred bitmaps
    // would draw it.
    pList->GetImage(0)->SetImageName(bCString("AXE"));
    EXPECT_EQ(pSword->GetBitmap(), nullptr);
    EXPECT_EQ(pAxe->GetBitmap(), pList->GetImage(0));
    // Other properties leave the binding alone.
    pList->GetImage(0)->SetRectOnTexture(bCRect(0, 0, 1, 1));
    EXPECT_EQ(pAxe->GetBitmap(), pList->GetImage(0));
    // An image of a one-image list of the texture's size takes pixels.
    EXPECT_FALSE(pList->GetImage(0)->SetImageData(nullptr)); // two images

    // The cache out unbinds every image.
    ASSERT_TRUE(Cache.RemoveBitmap(pList));
    EXPECT_EQ(pAxe->GetBitmap(), nullptr);
    EXPECT_EQ(pIcons->GetBitmap(), nullptr);
    for (eCDeferredGuiBitmap2 * p : {pSword, pAxe, pIcons})
        p->Release();
    pList->Release();
}

TEST_F(GuiBitmap, CompiledListsReadTheirImagesAndRefuseImpossibleCounts)
{
    eCGuiImageList2 * pList = NewList(32, 16);
    pList->GenerateImages(tagPOINT{16, 16});
    // The name and blend are set on the second image, so reading them back also shows that the
    // first image took up exactly its own bytes.
    pList->GetImage(1)->AccessImageName() = "Two";
    pList->GetImage(1)->AccessBlendMode() = eEImageBlend_Add;
    bCMemoryStream Stream;
    ASSERT_TRUE(pList->OnWrite(Stream));
    pList->Release();

    // Read back into a list whose texture cannot be found: the images are
    // read, the load fails on the texture. A list naming none reads.
    eCGuiImageList2 * pBack = new eCGuiImageList2;
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pBack->OnRead(Stream));
    EXPECT_EQ(pBack->GetImageCount(), 2);
    // The stream does not replace the texture name, so the one set here is what the load looks
    // for. The same bytes that were accepted a moment ago now fail on it.
    pBack->AccessTextureName() = "missing";
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(pBack->OnRead(Stream));
    // The stream's state tells the two failures apart: here the data was good and just the texture
    // is missing.
    EXPECT_FALSE(Stream.IsFailed());
    // The second read replaces the images of the first. Appending them would give four.
    ASSERT_EQ(pBack->GetImageCount(), 2);
    EXPECT_EQ(pBack->GetImage(1)->GetImageName(), "Two");
    EXPECT_EQ(pBack->GetImage(1)->GetBlendMode(), eEImageBlend_Add);
    // Images find their texture through their list, so the link has to be set up anew on reading
    // and point to the list being read.
    EXPECT_EQ(pBack->GetImage(1)->GetImageList(), pBack);
    EXPECT_TRUE(SameRect(pBack->GetImage(1)->GetRectOnTexture(), 16, 0, 32, 16));

    // A count far beyond the bytes left: a fault report and a failed stream,
    // and nothing made.
    FaultCapture   Capture;
    bCMemoryStream Bad;
    Bad.Write(static_cast<TSU16>(1));
    // The count claims 2147483647 images while ten bytes follow. It has to be checked against what
    // is left before anything is allocated for it.
    Bad.Write(static_cast<TSI32>(0x7FFFFFFF));
    for (TSI32 i = 0; i < 10; ++i)
        Bad.Write(static_cast<TSU8>(0));
    Bad.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(pBack->OnRead(Bad));
    EXPECT_TRUE(Bad.IsFailed());
    // The two images of the earlier read are gone as well, so a failed read leaves an empty list
    // and not the old content.
    EXPECT_EQ(pBack->GetImageCount(), 0);
    EXPECT_NE(g_strReport.find("2147483647 images stored"), std::string::npos) << g_strReport;
    pBack->Release();
}

TEST_F(GuiBitmap, RawListsReadEveryKindSkipOtherTagsAndFailOnABadImage)
{
    bCXMLParserNode Root;
    Root.SetTag(bCString("ImageList"));
    Root.SetAttribute(bCString("ClassName"), bCString("eCGuiImageList2"));
    Root.SetAttribute(bCString("ImageSize"), bCString("16; 16"));
    Root.SetAttribute(bCString("TextureName"), bCString("missing"));
    bCXMLParserNode * pImages = Root.InsertChild();
    pImages->SetTag(bCString("Images"));
    struct Child
    {
        char const * pcTag;
        char const * pcClass;
    };
    // The second child has a valid image class under a foreign tag, so it is the tag that decides
    // whether an element is skipped. Five children therefore give four images.
    for (Child const & c :
         {Child{"Image", "eCGuiImage2"}, Child{"Note", "eCGuiImage2"}, Child{"SplitImage", "eCGuiSplitImage2"},
          Child{"AnimImage", "eCGuiAnimImage2"}, Child{"LayeredImage", "eCGuiLayeredImage2"}})
    {
        bCXMLParserNode * pChild = pImages->InsertChild();
        pChild->SetTag(bCString(c.pcTag));
        pChild->SetAttribute(bCString("ClassName"), bCString(c.pcClass));
        pChild->SetAttribute(bCString("ImageName"), bCString(c.pcTag));
        pChild->SetAttribute(bCString("RectOnTexture"), bCString("0; 0; 16; 16"));
    }
    eCGuiImageList2 * pList = new eCGuiImageList2;
    // The texture is not found: the images are there, the load fails.
    EXPECT_FALSE(pList->Deserialize(&Root));
    ASSERT_EQ(pList->GetImageCount(), 4);
    EXPECT_TRUE(pList->GetImage(1)->IsKindOf(&eCGuiSplitImage2::GetThisType()));
    // The skipped element takes up no index: the order is plain, split, animated, layered, which
    // puts the layered image at 3.
    EXPECT_TRUE(pList->GetImage(3)->IsKindOf(&eCGuiLayeredImage2::GetThisType()));
    EXPECT_EQ(pList->GetImageSize(), bCPoint(16, 16));

    // Written again: each image under its kind's tag.
    bCXMLParserNode Written;
    ASSERT_TRUE(pList->Serialize(&Written));
    EXPECT_EQ(Written.GetTag(), "ImageList");
    bCXMLParserNode const * pWritten = Written.GetChild(bCString("Images"));
    ASSERT_NE(pWritten, nullptr);
    // The skipped element was not kept anywhere, so it is missing when the list is written.
    ASSERT_EQ(pWritten->GetChildCount(), 4);
    EXPECT_EQ(pWritten->GetFirstChild()->GetNextSibling()->GetTag(), "SplitImage");

    // An image element of another class fails the list.
    bCXMLParserNode * pBad = pImages->InsertChild();
    pBad->SetTag(bCString("Image"));
    pBad->SetAttribute(bCString("ClassName"), bCString("eCGuiImageList2"));
    EXPECT_FALSE(pList->Deserialize(&Root));
    bCXMLParserNode Other;
    Other.SetTag(bCString("Cursor"));
    // The root's tag is checked too: an element of another kind is refused before it is taken for
    // a list.
    EXPECT_FALSE(pList->OnDeserialize(&Other));
    pList->Release();
}

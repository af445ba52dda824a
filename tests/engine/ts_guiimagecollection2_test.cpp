// GUI image collections (image lists stacked as layers), the bitmap cache's
// collections and their library, the editor's views of lists and
// collections, and the sample data's image lists, over the stand-in device
// and a private data tree.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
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
    class GuiImageCollection : public GfxAdminTest
    {
    protected:
        void SetUp() override
        {
            GfxAdminTest::SetUp();
            CreateDevice();
            m_Sandbox.MakeFolder("data/raw/panelkit/imagelists");
            m_Sandbox.MakeFolder("data/compiled/library");
            m_Sandbox.MakeFolder("data/common/images");
            // A fatal assertion returns from SetUp at once, and GoogleTest then skips the test's
            // body.
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pResources = std::make_unique<eCResourceModule2>();
            ASSERT_EQ(m_pResources->Initialize(), bEResult_Ok);
            m_pModule = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<eCGuiDevice2>();
            // The device gets only the address of the sprite, so the sprite has to stay usable
            // until the device is gone; TearDown destroys it after the device for that reason.
            m_pDevice->SetSprite(&m_Sprite);
            // The module receives a raw pointer while m_pDevice keeps the ownership, so the two
            // must be parted again before the device is reset.
            m_pModule->SetGuiDevice(m_pDevice.get());
        }
        void TearDown() override
        {
            // Unhooking comes first, or the module would be left with a pointer to a destroyed
            // device. The rest is taken down roughly in the reverse of the order in SetUp, the
            // base class last.
            m_pModule->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_Sprite.Destroy();
            m_pModule.reset();
            m_pResources->Shutdown();
            m_pResources.reset();
            m_pApplication.reset();
            GfxAdminTest::TearDown();
        }

        // Needs a live m_pDevice: the cache is reached through the device, so a reference kept
        // from here must not be used after TearDown resets it.
        eCGuiBitmapCache2 & Cache() { return m_pDevice->AccessBitmapCache(); }

        // A collection of the title with layers of the image counts; each
        // layer's images are cells of 16 × 16 in a row, and a layer with
        // images has a texture made in memory.
        static eCGuiImageCollection2 * NewCollection(char const * a_pcTitle, std::vector<TSI32> const & a_arrCounts)
        {
            // The first reference passes to the caller, who must call Release.
            eCGuiImageCollection2 * pCollection = new eCGuiImageCollection2;
            // The title serves as the key under which the cache lists the collection; one without
            // a title is refused there.
            pCollection->SetFileTitleA(bCString(a_pcTitle));
            for (TSI32 iCount : a_arrCounts)
            {
                // AddLayer answers the new layer's index, and GetLayer turns it into a pointer
                // that is borrowed: the helper releases no reference for it.
                eCGuiImageList2 * pLayer = pCollection->GetLayer(pCollection->AddLayer());
                // A count of 0 leaves a layer with neither texture nor images, which is how the
                // cases get the empty layers that indices have to pass over.
                if (iCount > 0)
                {
                    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions can only
                    // stand in functions that return void. A count of 3 gives a texture of 48 ×
                    // 16.
                    EXPECT_TRUE(pLayer->CreateBitmap(static_cast<TSU32>(16 * iCount), 16, 0xFFFFFFFF));
                }
                // Right and bottom edges are exclusive: image 2 runs from 32 to 48, so the last
                // cell ends exactly at the texture's width.
                for (TSI32 i = 0; i < iCount; ++i)
                    pLayer->AddImage(tagRECT{16 * i, 0, 16 * (i + 1), 16});
            }
            return pCollection;
        }

        CEngineFileSandbox                 m_Sandbox;
        std::unique_ptr<eCTestApplication> m_pApplication;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiModule2>      m_pModule;
        std::unique_ptr<eCGuiDevice2>      m_pDevice;
        eCSprite                           m_Sprite;
    };

    // The target measures 20 × 20, unlike the 16 × 16 source cells. The cases check whether a draw
    // leaves a record and with which image, not where it lands.
    tagRECT const g_CollectionTarget = {10, 20, 30, 40};

    bool SameTagRect(tagRECT const & a_Rect, TSI32 a_iL, TSI32 a_iT, TSI32 a_iR, TSI32 a_iB)
    {
        return a_Rect.left == a_iL && a_Rect.top == a_iT && a_Rect.right == a_iR && a_Rect.bottom == a_iB;
    }

    // A null entry becomes a text of its own, so that an index out of range can be compared like a
    // label instead of being dereferenced.
    std::string ViewLabel(bCPropertyConverterPtr const & a_pEntry)
    {
        return a_pEntry ? std::string(a_pEntry->GetPropertyName().GetText()) : std::string("<none>");
    }

    // Unlike ViewLabel this needs an entry that is not null.
    std::string ViewText(bCPropertyConverterPtr const & a_pEntry)
    {
        bCString strText;
        a_pEntry->GetValueAsString(strText);
        return strText.GetText();
    }
} // namespace

// One collection is carried through the whole test, so each step relies on what the earlier ones
// left. At the start indices 0 to 2 lie in layer 0 and 3 to 4 in layer 2.
TEST_F(GuiImageCollection, IndicesRunThroughTheLayersAndPassOverEmptyOnes)
{
    // Layers of 3, 0 and 2 images.
    eCGuiImageCollection2 * pCollection = NewCollection("stack", {3, 0, 2});
    ASSERT_EQ(pCollection->GetLayerCount(), 3);
    EXPECT_EQ(pCollection->GetImageCount(), 5);
    struct Case
    {
        TSI32 iIndex;
        bool  bFound;
        // Means nothing where bFound is false.
        TSI32 iLeft; // of the image's rectangle in its layer
    };
    // Index 3 is past the three images of layer 0 and skips the empty layer, so it is the first of
    // layer 2, with left edge 0; index 4 follows at 16. Index 5 is one past the end, and the
    // largest TSI32 would show up an index sum that overflows.
    for (Case const & c : {Case{0, true, 0}, Case{2, true, 32}, Case{3, true, 0}, Case{4, true, 16}, Case{5, false, 0},
                           Case{-1, false, 0}, Case{0x7FFFFFFF, false, 0}})
    {
        // The sevens mark the rectangle as untouched: a look-up that fails must leave the caller's
        // value as it was.
        tagRECT Rect = {7, 7, 7, 7};
        EXPECT_EQ(pCollection->GetImageRect(c.iIndex, Rect), c.bFound) << c.iIndex;
        if (c.bFound)
        {
            EXPECT_TRUE(SameTagRect(Rect, c.iLeft, 0, c.iLeft + 16, 16)) << c.iIndex;
        }
        else
        {
            EXPECT_TRUE(SameTagRect(Rect, 7, 7, 7, 7)) << c.iIndex;
        }
        tagUI_IMAGEINFO Info{};
        EXPECT_EQ(pCollection->GetImageInfo(c.iIndex, &Info), c.bFound) << c.iIndex;
    }
    // The image information names the layer's own texture.
    tagUI_IMAGEINFO Info{};
    ASSERT_TRUE(pCollection->GetImageInfo(4, &Info));
    // Index 4 lies in layer 2. The cast yields the address of the layer's IRKGuiBitmap2 base,
    // which need not equal the address of the object itself.
    EXPECT_EQ(Info.pImage, static_cast<IRKGuiBitmap2 *>(pCollection->GetLayer(2)));
    // Index 0 is valid, so it is the null output pointer alone that makes this call fail.
    EXPECT_FALSE(pCollection->GetImageInfo(0, nullptr));
    EXPECT_EQ(pCollection->GetOverlayImage(3), 0);
    EXPECT_EQ(pCollection->GetIconSize(), bCPoint(0, 0));
    EXPECT_TRUE(pCollection->SetIconSize(bCPoint(24, 24)));
    // The size reported for images is the icon size just set, although the cells are 16 × 16.
    EXPECT_EQ(pCollection->GetImageSize(), bCPoint(24, 24));

    // Drawing goes to the layer with the image of the layer's texture.
    ASSERT_TRUE(m_Sprite.Begin(0));
    // The record count tells whether a draw reached the sprite: index 3 adds one record, and the
    // two indices out of range below return false and leave the count at 1.
    EXPECT_TRUE(pCollection->Draw(&m_Sprite, 3, g_CollectionTarget, 0xFFFFFFFF, 0, 0.0f));
    ASSERT_EQ(m_Sprite.GetRecordCount(), 1);
    EXPECT_EQ(m_Sprite.GetRecord(0).GetImage(), pCollection->GetLayer(2)->QueryImageData(true));
    EXPECT_FALSE(pCollection->Draw(&m_Sprite, 5, g_CollectionTarget, 0xFFFFFFFF, 0, 0.0f));
    EXPECT_FALSE(pCollection->Draw(&m_Sprite, -1, g_CollectionTarget, 0xFFFFFFFF, 0, 0.0f));
    EXPECT_EQ(m_Sprite.GetRecordCount(), 1);
    m_Sprite.End();

    // Removal moves the later images of the layer and of later layers down.
    eCGuiImage2 * pThird = pCollection->GetLayer(0)->GetImage(2);
    EXPECT_TRUE(pCollection->RemoveImage(1));
    EXPECT_EQ(pCollection->GetImageCount(), 4);
    EXPECT_EQ(pCollection->GetLayer(0)->GetImage(1), pThird);
    tagRECT Rect;
    // Layer 0 now holds indices 0 and 1, so index 2, its own last image before, has passed to
    // layer 2.
    ASSERT_TRUE(pCollection->GetImageRect(2, Rect));
    EXPECT_TRUE(SameTagRect(Rect, 0, 0, 16, 16)); // the last layer's first
    // Index 4 was valid until the removal above; with four images left it equals the count and is
    // refused.
    EXPECT_FALSE(pCollection->RemoveImage(4));
    pCollection->RemoveAllImages();
    // Only the images go; the layers themselves stay in place, empty.
    EXPECT_EQ(pCollection->GetLayerCount(), 3);
    EXPECT_EQ(pCollection->GetImageCount(), 0);

    // Layers by index, searched from the last.
    eCGuiImageList2 * pMiddle = pCollection->GetLayer(1);
    EXPECT_EQ(pCollection->FindLayerIndex(pMiddle), 1);
    EXPECT_EQ(pCollection->GetLayer(3), nullptr);
    EXPECT_EQ(pCollection->GetLayer(-1), nullptr);
    EXPECT_FALSE(pCollection->RemoveLayer(3));
    EXPECT_FALSE(pCollection->RemoveLayer(-1));
    EXPECT_TRUE(pCollection->RemoveLayer(1));
    EXPECT_EQ(pCollection->FindLayerIndex(pMiddle), -1);
    EXPECT_EQ(pCollection->GetLayerCount(), 2);

    // The interfaces: the image list's identifiers answer the collection.
    void * pOut = nullptr;
    // A successful query adds a reference, which the Release below returns; the count of 1 checked
    // further down depends on it.
    EXPECT_EQ(pCollection->QueryInterface(IID_IRKGuiImageList2, &pOut), RK_S_OK);
    EXPECT_EQ(pOut, static_cast<IRKGuiImageList2 *>(pCollection));
    pCollection->Release();
    // Starts from a value that is not null, so that the null afterwards proves that a failed query
    // clears the output. The layers answer as bitmaps, the collection does not.
    pOut = reinterpret_cast<void *>(1);
    EXPECT_EQ(pCollection->QueryInterface(IID_IRKGuiBitmap2, &pOut), RK_E_NOINTERFACE);
    EXPECT_EQ(pOut, nullptr);
    EXPECT_EQ(pCollection->GetReferenceCount(), 1u);
    EXPECT_EQ(eCGuiImageCollection2::GetRawFilePath(), "#K4:/Data/Raw/Panelkit/ImageLists/");
    EXPECT_EQ(pCollection->GetRawPath(), "#K4:/data/raw/panelkit/imagelists/");
    EXPECT_EQ(pCollection->GetRawExt(), ".ximc");
    EXPECT_EQ(eCGuiImageCollection2::GetFileExt(), ".imc");
    pCollection->Release();
}

// The layers are changed directly and not through the collection, so a look-up must not rest on
// image counts remembered from the one before.
TEST_F(GuiImageCollection, IndicesFollowLayersChangedAfterALookUp)
{
    // Layers of 2, 0 and 1 images; every step looks an index up first, so
    // a change made on a layer itself must show in the next look-up.
    eCGuiImageCollection2 * pCollection = NewCollection("changing", {2, 0, 1});
    tagRECT                 Rect;
    ASSERT_TRUE(pCollection->GetImageRect(2, Rect));
    EXPECT_TRUE(SameTagRect(Rect, 0, 0, 16, 16)); // the last layer's first
    // Gives the left edge of the image, or -1 if the index is not found; the rectangles used here
    // have no negative edges, so the two cannot be confused.
    auto Left = [&](TSI32 a_iIndex)
    {
        tagRECT Found = {-1, -1, -1, -1};
        return pCollection->GetImageRect(a_iIndex, Found) ? Found.left : -1;
    };
    // An image added to the empty middle layer takes index 2.
    pCollection->GetLayer(1)->AddImage(tagRECT{48, 0, 64, 16});
    EXPECT_EQ(Left(2), 48);
    EXPECT_EQ(Left(3), 0);
    EXPECT_EQ(Left(4), -1);
    // An image removed from the first layer moves every later one down.
    EXPECT_TRUE(pCollection->GetLayer(0)->RemoveImage(0));
    EXPECT_EQ(Left(0), 16);
    EXPECT_EQ(Left(1), 48);
    EXPECT_EQ(Left(3), -1);
    // A new layer's images follow the last; a removed layer's go.
    pCollection->GetLayer(pCollection->AddLayer())->AddImage(tagRECT{80, 0, 96, 16});
    EXPECT_EQ(Left(3), 80);
    // Layer 1 held only the image at 48. Without it the edges run 16, 0, 80, so the total falls
    // from four to three.
    EXPECT_TRUE(pCollection->RemoveLayer(1));
    EXPECT_EQ(Left(1), 0);
    EXPECT_EQ(Left(2), 80);
    EXPECT_EQ(Left(3), -1);
    EXPECT_EQ(pCollection->GetImageCount(), 3);
    pCollection->Release();
}

TEST_F(GuiImageCollection, TheCompiledFormPutsTheCountFirstAndTheBaseValueLast)
{
    eCGuiImageCollection2 * pCollection = NewCollection("stack", {2, 1});
    bCMemoryStream          Stream;
    ASSERT_TRUE(pCollection->OnWrite(Stream));
    pCollection->Release();
    // The layer count, then the records; u16 1 closes the form.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSI32 iCount = 0;
    Stream.Read(iCount);
    EXPECT_EQ(iCount, 2);
    // The closing value takes two bytes, so it is read from two before the end, whatever the
    // length of the records.
    Stream.SetPosition(Stream.GetSize() - 2, bEStreamSeekMode_Begin);
    TSU16 u16Last = 0;
    Stream.Read(u16Last);
    EXPECT_EQ(u16Last, 1u);

    eCGuiImageCollection2 * pBack = new eCGuiImageCollection2;
    // If the read kept this layer, the count below would be 3 instead of 2.
    pBack->AddLayer(); // released by the read
    // The reads above moved the position, and OnRead starts from wherever the stream stands.
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pBack->OnRead(Stream));
    ASSERT_EQ(pBack->GetLayerCount(), 2);
    EXPECT_EQ(pBack->GetImageCount(), 3);
    EXPECT_EQ(pBack->GetLayer(0)->GetImageCount(), 2);

    // A record of another class is dropped.
    bCMemoryStream Mixed;
    // Two records are announced, but the first is an image and not an image list. The read still
    // succeeds, and since pBack held two layers before, the count of 1 also shows that the old
    // ones were replaced.
    Mixed.Write(static_cast<TSI32>(2));
    eCGuiImage2 * pImage = new eCGuiImage2;
    bCPropertyObjectTypeBase::WriteObject(Mixed, pImage);
    pImage->Release();
    eCGuiImageList2 * pList = new eCGuiImageList2;
    bCPropertyObjectTypeBase::WriteObject(Mixed, pList);
    pList->Release();
    Mixed.Write(static_cast<TSU16>(1));
    Mixed.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_TRUE(pBack->OnRead(Mixed));
    EXPECT_EQ(pBack->GetLayerCount(), 1);

    // A count far beyond the bytes left: a fault report, a failed stream,
    // nothing made.
    FaultCapture   Capture;
    bCMemoryStream Bad;
    // Claims 2147483647 layers with only ten bytes behind the count. The claim has to be checked
    // against the bytes left before anything is made from it.
    Bad.Write(static_cast<TSI32>(0x7FFFFFFF));
    for (TSI32 i = 0; i < 10; ++i)
        Bad.Write(static_cast<TSU8>(0));
    Bad.SetPosition(0, bEStreamSeekMode_Begin);
    EXPECT_FALSE(pBack->OnRead(Bad));
    EXPECT_TRUE(Bad.IsFailed());
    // The layer left by the read before is gone as well: a failed read empties the collection
    // instead of keeping its old state.
    EXPECT_EQ(pBack->GetLayerCount(), 0);
    EXPECT_NE(g_strReport.find("2147483647 layers stored"), std::string::npos) << g_strReport;
    pBack->Release();
}

TEST_F(GuiImageCollection, RawCollectionsReadTheirLayersAndFailOnABadOne)
{
    eCGuiImageCollection2 * pCollection      = new eCGuiImageCollection2;
    // The name is a field of its own in the raw document and comes back with Deserialize below.
    pCollection->AccessImageCollectionName() = "stack";
    for (TSI32 i = 0; i < 2; ++i)
        pCollection->GetLayer(pCollection->AddLayer())->AddImage(tagRECT{0, 0, 8, 8});
    bCXMLParserNode Root;
    ASSERT_TRUE(pCollection->Serialize(&Root));
    pCollection->Release();
    EXPECT_EQ(Root.GetTag(), "ImageCollection");
    bCXMLParserNode * pLayers = Root.GetChild(bCString("ImageLayers"));
    ASSERT_NE(pLayers, nullptr);
    ASSERT_EQ(pLayers->GetChildCount(), 2);
    EXPECT_EQ(pLayers->GetFirstChild()->GetTag(), "ImageList");

    eCGuiImageCollection2 * pBack = new eCGuiImageCollection2;
    ASSERT_TRUE(pBack->Deserialize(&Root));
    EXPECT_EQ(pBack->GetImageCollectionName(), "stack");
    EXPECT_EQ(pBack->GetLayerCount(), 2);
    EXPECT_EQ(pBack->GetImageCount(), 2);

    // A layer that does not read fails the collection; those before stay.
    bCXMLParserNode * pBad = pLayers->InsertChild();
    pBad->SetTag(bCString("ImageList"));
    pBad->SetAttribute(bCString("ClassName"), bCString("eCGuiImageList2"));
    // No texture of this name exists in the sandbox, and that makes the layer fail; the two good
    // layers name no texture at all.
    pBad->SetAttribute(bCString("TextureName"), bCString("missing"));
    EXPECT_FALSE(pBack->Deserialize(&Root));
    EXPECT_EQ(pBack->GetLayerCount(), 2);
    bCXMLParserNode Other;
    // A layer's tag at the root is refused: the root has to be an ImageCollection.
    Other.SetTag(bCString("ImageList"));
    EXPECT_FALSE(pBack->OnDeserialize(&Other));
    pBack->Release();
}

TEST_F(GuiImageCollection, TheCacheKeepsCollectionsByKeyAndCachesTheirLayersIn)
{
    eCGuiImageCollection2 * pCollection           = NewCollection("Stack", {1, 1});
    // Named before the collection is added, because caching the layer in is what binds it to the
    // deferred bitmap of that name.
    pCollection->GetLayer(0)->AccessTextureName() = "icons";
    // Asked for before any texture of the name is cached. The holder keeps this object, and its
    // texture appears once the layer is cached in. Its reference is given back at the end.
    eCDeferredGuiBitmap2 *  pIcons                = Cache().GetDeferredBitmap("icons");
    // Has no title and therefore no key to be listed under.
    eCGuiImageCollection2 * pNoKey                = new eCGuiImageCollection2;
    EXPECT_FALSE(Cache().AddImageCollection(nullptr, eEGuiCache_Permanent));
    EXPECT_FALSE(Cache().AddImageCollection(pNoKey, eEGuiCache_Permanent));
    ASSERT_TRUE(Cache().AddImageCollection(pCollection, eEGuiCache_Permanent));
    EXPECT_FALSE(Cache().AddImageCollection(pCollection, eEGuiCache_Permanent));
    // One reference is the test's and one the map's; the refused second add took none.
    EXPECT_EQ(pCollection->GetReferenceCount(), 2u);
    EXPECT_EQ(pCollection->GetCacheType(), eEGuiCache_Permanent);
    EXPECT_EQ(pCollection->GetLayer(1)->GetBitmapCache(), &Cache());
    EXPECT_EQ(pIcons->GetTexture(), pCollection->GetLayer(0));
    // Keys ignore case. Neither this look-up nor the finds below add a reference, as the count of
    // 3 after the later load shows.
    EXPECT_EQ(Cache().LookupImageCollection("STACK"), pCollection);
    // Goes from a layer back to the listed collection that holds it; a list in no collection gives
    // null.
    EXPECT_EQ(Cache().FindImageCollection(pCollection->GetLayer(1)), pCollection);
    EXPECT_EQ(Cache().FindImageCollection(nullptr), nullptr);
    eCGuiImageList2 * pStranger = new eCGuiImageList2;
    EXPECT_EQ(Cache().FindImageCollection(pStranger), nullptr);
    pStranger->Release();
    // A layer added later is cached in as the collection is.
    eCGuiImageList2 * pLater = pCollection->GetLayer(pCollection->AddLayer());
    EXPECT_EQ(pLater->GetCacheType(), eEGuiCache_Permanent);

    // Listed collections come back with a reference; None loads anew.
    eCGuiImageCollection2 * pAgain = Cache().LoadImageCollection("stack", eEGuiCache_Permanent);
    EXPECT_EQ(pAgain, pCollection);
    EXPECT_EQ(pCollection->GetReferenceCount(), 3u);
    pAgain->Release();
    // The collection is listed under this key, yet None passes over the map and goes to the raw
    // document.
    EXPECT_EQ(Cache().LoadImageCollection("stack", eEGuiCache_None), nullptr); // no raw file
    EXPECT_EQ(Cache().LoadImageCollection("", eEGuiCache_Permanent), nullptr);

    // Out: uncached, unbound, the map's reference gone.
    EXPECT_FALSE(Cache().RemoveImageCollection(pNoKey));
    // The test's own reference keeps the collection and its layers alive, so that their state
    // after the removal can be looked at.
    EXPECT_TRUE(Cache().RemoveImageCollection(pCollection));
    EXPECT_FALSE(Cache().RemoveImageCollection(pCollection));
    EXPECT_EQ(pCollection->GetBitmapCache(), nullptr);
    EXPECT_EQ(pCollection->GetLayer(0)->GetBitmapCache(), nullptr);
    // The deferred bitmap outlives the texture it was bound to and merely loses it.
    EXPECT_EQ(pIcons->GetBitmap(), nullptr);
    EXPECT_EQ(pCollection->GetReferenceCount(), 1u);

    // Emptying the map caches out what a holder keeps.
    ASSERT_TRUE(Cache().AddImageCollection(pCollection, eEGuiCache_Transient));
    Cache().ClearImageCollections();
    EXPECT_EQ(Cache().GetImageCollectionCount(), 0);
    EXPECT_EQ(pCollection->GetBitmapCache(), nullptr);
    EXPECT_EQ(pLater->GetBitmapCache(), nullptr);
    // The three pointers are of different classes, so they are released through the interface they
    // share.
    for (IRKUnknown * p : std::initializer_list<IRKUnknown *>{pCollection, pNoKey, pIcons})
        p->Release();
}

TEST_F(GuiImageCollection, PreloadingAListedListChangesNoCountAndAMissingOneListsNothing)
{
    eCGuiImageList2 * pList    = new eCGuiImageList2;
    // The texture name is the key of an image list; a collection is kept by its title.
    pList->AccessTextureName() = "Stone";
    ASSERT_TRUE(Cache().AddImageList(pList, eEGuiCache_Permanent));
    // Taken after the list is added, so the map's reference is already in it. PreloadImageList
    // hands nothing back, which means that a reference it kept by mistake would show only in this
    // count.
    TSU32 const u32Count = pList->GetReferenceCount();
    // Listed under any spelling: the same list, no reference more or less.
    for (char const * pcName : {"Stone", "STONE", "stone"})
    {
        Cache().PreloadImageList(pcName);
        EXPECT_EQ(Cache().GetImageListCount(), 1) << pcName;
        EXPECT_EQ(Cache().FindImageList(pcName), pList) << pcName;
        EXPECT_EQ(pList->GetReferenceCount(), u32Count) << pcName;
    }
    // No raw document of the name, or no name: nothing listed.
    for (char const * pcName : {"absent", ""})
    {
        Cache().PreloadImageList(pcName);
        EXPECT_EQ(Cache().GetImageListCount(), 1) << pcName;
        EXPECT_EQ(Cache().FindImageList(pcName), nullptr) << pcName;
    }
    EXPECT_EQ(pList->GetReferenceCount(), u32Count);
    ASSERT_TRUE(Cache().RemoveImageList(pList));
    // Exactly one reference goes, the map's.
    EXPECT_EQ(pList->GetReferenceCount(), u32Count - 1);
    pList->Release();
}

TEST_F(GuiImageCollection, RawCollectionsSaveByNameAndComeBackThroughTheLibrary)
{
    eCGuiImageCollection2 * pUnnamed = new eCGuiImageCollection2;
    // Without a name there is no file name to save under, so saving fails.
    EXPECT_FALSE(pUnnamed->SaveImageCollection());
    pUnnamed->Release();
    for (char const * pcName : {"Stack", "Other"})
    {
        eCGuiImageCollection2 * pCollection      = new eCGuiImageCollection2;
        // The name becomes the file title with its case kept: "Stack" is written as Stack.ximc.
        pCollection->AccessImageCollectionName() = pcName;
        pCollection->GetLayer(pCollection->AddLayer())->AddImage(tagRECT{0, 0, 8, 8});
        EXPECT_TRUE(pCollection->SaveImageCollection()) << pcName;
        pCollection->Release();
    }
    ASSERT_TRUE(m_Sandbox.Exists("data/raw/panelkit/imagelists/Stack.ximc"));

    // One by name through the raw document, and through the device.
    eCGuiImageCollection2 * pRaw = Cache().LoadImageCollection("stack", eEGuiCache_None);
    ASSERT_NE(pRaw, nullptr);
    EXPECT_EQ(pRaw->GetLayerCount(), 1);
    EXPECT_EQ(pRaw->GetBitmapCache(), nullptr);
    EXPECT_EQ(Cache().GetImageCollectionCount(), 0);
    pRaw->Release();
    // Only the file title counts: the folder and extension are dropped and "Other" is left. The
    // device's load also lists the collection, which the load with None did not.
    eCGuiImageCollection2 * pThroughDevice = m_pDevice->LoadImageCollectionA("any/where/Other.ximc");
    ASSERT_NE(pThroughDevice, nullptr);
    EXPECT_EQ(pThroughDevice->GetImageCount(), 1);
    EXPECT_EQ(m_pDevice->LoadImageCollectionA(nullptr), nullptr);
    EXPECT_EQ(Cache().GetImageCollectionCount(), 1);
    // The wide form finds the same resident collection by its file title.
    eCGuiImageCollection2 * pWide = m_pDevice->LoadImageCollectionW(u"else/where/Other.ximc");
    EXPECT_EQ(pWide, pThroughDevice);
    EXPECT_EQ(m_pDevice->LoadImageCollectionW(nullptr), nullptr);
    EXPECT_EQ(m_pDevice->LoadImageCollectionW(u""), nullptr);
    // The check above does not stop the test on failure, so a null has to be caught here. The wide
    // form gives a reference of its own, apart from that of pThroughDevice.
    if (pWide)
        pWide->Release();
    EXPECT_EQ(Cache().GetImageCollectionCount(), 1);
    Cache().PreloadImageCollection("Other"); // present: unchanged
    EXPECT_EQ(Cache().GetImageCollectionCount(), 1);

    // The library: built from the raw documents, every collection resident.
    ASSERT_TRUE(Cache().LoadImageCollectionLibrary());
    EXPECT_TRUE(m_Sandbox.Exists("data/compiled/library/compiled_imagelists.bin"));
    ASSERT_EQ(Cache().GetImageCollectionCount(), 2);
    eCGuiImageCollection2 * pStack = Cache().LookupImageCollection("STACK");
    ASSERT_NE(pStack, nullptr);
    EXPECT_EQ(pStack->GetCacheType(), eEGuiCache_Permanent);
    EXPECT_EQ(pStack->GetLayer(0)->GetCacheType(), eEGuiCache_Permanent);
    EXPECT_EQ(pStack->GetReferenceCount(), 1u); // the map's only
    // The one the device handed out left the cache when the map was
    // refilled; its holder keeps it.
    eCGuiImageCollection2 * pHeld = dynamic_cast<eCGuiImageCollection2 *>(pThroughDevice);
    EXPECT_EQ(pHeld->GetBitmapCache(), nullptr);
    EXPECT_NE(Cache().LookupImageCollection("other"), pHeld);
    pThroughDevice->Release();

    std::vector<std::string> arrWalk;
    // The position is a token and not an address to read from: all bits set means before the first
    // entry, null means the end. Each GetNextImageCollection moves it on through the reference.
    void *                   pPosition = Cache().GetFirstImageCollectionPos();
    EXPECT_EQ(pPosition, reinterpret_cast<void *>(UINTPTR_MAX));
    while (pPosition)
        if (eCGuiImageCollection2 * p = Cache().GetNextImageCollection(pPosition))
            arrWalk.push_back(p->GetFileKey().GetText());
    EXPECT_EQ(arrWalk.size(), 2u);

    // Saving writes every listed collection back; unloading empties them.
    Cache().SaveResources();
    Cache().UnloadResources();
    EXPECT_EQ(Cache().GetImageCollectionCount(), 0);
}

TEST_F(GuiImageCollection, TheEditorViewsListImagesAndLayersAndAddThroughNew)
{
    eCGuiImageList2 * pList = new eCGuiImageList2;
    // The texture is twice as wide as the first image, so an image over the whole texture can be
    // told from it.
    ASSERT_TRUE(pList->CreateBitmap(32, 16, 0xFFFFFFFF));
    pList->AddImage(tagRECT{0, 0, 16, 16});
    pList->GetImage(0)->AccessImageName() = "Sword";
    // One entry for each image plus "New:" at the end. With one image, index 1 is "New:", and 2
    // and -1 give a null entry.
    EXPECT_EQ(pList->GetNativePropertyCount(), 2);
    bCPropertyConverterPtr pFirst = pList->GetNativePropertyAt(0);
    bCPropertyConverterPtr pNew   = pList->GetNativePropertyAt(1);
    // Labels count from 1 with two digits. The image's name is the value of the entry and not part
    // of its label.
    EXPECT_EQ(ViewLabel(pFirst), "01: ");
    EXPECT_EQ(ViewLabel(pNew), "New:");
    EXPECT_EQ(ViewLabel(pList->GetNativePropertyAt(2)), "<none>");
    EXPECT_EQ(ViewLabel(pList->GetNativePropertyAt(-1)), "<none>");
    bCString strCategory, strDescription;
    pNew->GetPropertyCategory(strCategory);
    pNew->GetPropertyDescription(strDescription);
    EXPECT_EQ(strCategory, "Images");
    EXPECT_EQ(strDescription, "Insert a new image");
    EXPECT_EQ(pNew->GetValueTypeName(), "struct gSNewImageProperty");
    EXPECT_EQ(ViewText(pFirst), "Sword");
    EXPECT_EQ(ViewText(pNew), "");
    // A text renames the image; "New:" adds one over the whole texture.
    EXPECT_TRUE(pFirst->SetValueFromString(bCString("Shield")));
    EXPECT_EQ(pList->GetImage(0)->GetImageName(), "Shield");
    // The added image takes index 1, where "New:" stood, so the entry fetched from there
    // afterwards is labelled "02: ".
    EXPECT_TRUE(pNew->SetValueFromString(bCString("Whole")));
    ASSERT_EQ(pList->GetImageCount(), 2);
    EXPECT_EQ(pList->GetImage(1)->GetImageName(), "Whole");
    EXPECT_EQ(pList->GetImage(1)->GetRectOnTexture(), bCRect(0, 0, 32, 16));
    EXPECT_EQ(ViewLabel(pList->GetNativePropertyAt(1)), "02: ");
    // Removing the entry's image takes it out.
    EXPECT_TRUE(pFirst->RemoveElement(nullptr));
    ASSERT_EQ(pList->GetImageCount(), 1);
    EXPECT_EQ(pList->GetImage(0)->GetImageName(), "Whole");
    pList->Release();

    eCGuiImageCollection2 * pCollection = NewCollection("stack", {1});
    EXPECT_EQ(pCollection->GetNativePropertyCount(), 2);
    bCPropertyConverterPtr pLayer    = pCollection->GetNativePropertyAt(0);
    bCPropertyConverterPtr pNewLayer = pCollection->GetNativePropertyAt(1);
    EXPECT_EQ(ViewLabel(pLayer), "01: Layer");
    pLayer->GetPropertyCategory(strCategory);
    EXPECT_EQ(strCategory, "Layers");
    pNewLayer->GetPropertyDescription(strDescription);
    EXPECT_EQ(strDescription, "Insert a new image list");
    EXPECT_EQ(pNewLayer->GetValueTypeName(), "struct gSNewImageLayerProperty");
    EXPECT_EQ(pLayer->GetValueObject(), pCollection->GetLayer(0));
    // A texture name for "New:" adds a layer loading it (here: none found,
    // the name kept).
    EXPECT_TRUE(pNewLayer->SetValueFromString(bCString("nosuchtexture")));
    ASSERT_EQ(pCollection->GetLayerCount(), 2);
    EXPECT_EQ(pCollection->GetLayer(1)->GetTextureName(), "nosuchtexture");
    EXPECT_EQ(ViewText(pCollection->GetNativePropertyAt(1)), "nosuchtexture");
    // Through a layer's entry: an image of it, then the layer itself.
    eCGuiImageList2 * pFirstLayer = pCollection->GetLayer(0);
    EXPECT_EQ(pFirstLayer->GetImageCount(), 1);
    bCPropertyConverterPtr pImageEntry = pFirstLayer->GetNativePropertyAt(0);
    // An entry of one of the layer's images is passed as the raw pointer behind the smart one.
    // Only that image goes and the layer stays; a null, as below, removes the layer itself.
    EXPECT_TRUE(pLayer->RemoveElement(pImageEntry.operator->()));
    EXPECT_EQ(pFirstLayer->GetImageCount(), 0);
    EXPECT_TRUE(pLayer->RemoveElement(nullptr));
    EXPECT_EQ(pCollection->GetLayerCount(), 1);
    // The layer added through "New:" has moved down to index 0.
    EXPECT_EQ(pCollection->GetLayer(0)->GetTextureName(), "nosuchtexture");
    pCollection->Release();
}

TEST_F(GuiImageCollection, TheSampleDataImageListsLoadWithTheirTexture)
{
    for (char const * pcFile : {"raw/panelkit/imagelists/Icons.ximl", "common/images/Sample_Stone._ximg"})
    {
        // Binary mode keeps the bytes as they are, with no translation of line ends.
        std::ifstream     In(std::string(KALDER_SAMPLE_DATA) + "/" + pcFile, std::ios::binary);
        std::stringstream Content;
        Content << In.rdbuf();
        std::string const strContent = Content.str();
        // A file that cannot be opened also ends as an empty text, so this one check covers a
        // missing file too.
        ASSERT_FALSE(strContent.empty()) << pcFile;
        // Through the file system, so that its name cache knows the file.
        ASSERT_TRUE(eCArchiveManager::GetInstance().SaveFile(bCString((std::string("#K4:/data/") + pcFile).c_str()),
                                                             strContent.data(), static_cast<TSU32>(strContent.size())))
            << pcFile;
    }
    m_pDevice->LoadResources();
    ASSERT_EQ(Cache().GetImageListCount(), 1);
    // Lists are kept by their texture's name.
    eCGuiImageList2 * pIcons = Cache().FindImageList("SAMPLE_STONE");
    ASSERT_NE(pIcons, nullptr);
    EXPECT_EQ(pIcons->GetImageCount(), 3);
    EXPECT_EQ(pIcons->GetImage(0)->GetImageName(), "icon_stone");
    EXPECT_EQ(pIcons->GetIconSize(), bCPoint(16, 16));
    ASSERT_TRUE(m_Sprite.Begin(0));
    EXPECT_TRUE(pIcons->Draw(&m_Sprite, 0, g_CollectionTarget, 0xFFFFFFFF, 0, 0.0f));
    EXPECT_EQ(m_Sprite.GetRecordCount(), 1);
    m_Sprite.End();
}

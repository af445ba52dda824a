#include "engine/components/resource/ts_imageresource2.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/core/ts_configadmin.h"
#include "tests/engine/ts_gfxtesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
    typedef eCGfxShared G;

    // A square image of a_u32Width pixels with its whole mip chain.
    eCGfxImageData * MakeImage(TSU32 a_u32Width, G::eEColorFormat a_enuFormat = G::eEColorFormat_A8R8G8B8)
    {
        eCGfxImageData *   pImage = new eCGfxImageData;
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = a_u32Width;
        Desc.m_u32Height    = a_u32Width;
        Desc.m_u32MipLevels = 0;
        Desc.m_enuFormat    = a_enuFormat;
        EXPECT_EQ(bEResult_Ok, pImage->Create(Desc));
        return pImage;
    }

    std::string DDSOf(eCGfxImageData & a_Image)
    {
        bCMemoryStream Stream;
        EXPECT_TRUE(a_Image.SaveToStream(Stream));
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    // The global layer holds the settings; it goes with the test.
    class CConfigLayer
    {
    public:
        CConfigLayer() { eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global); }
        ~CConfigLayer() { eCConfigAdmin::GetInstance().DropLayers(); }
        template <typename T> void Set(char const * a_pcKey, T const & a_Value)
        {
            eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString(a_pcKey), a_Value);
        }
    };
} // namespace

class ImageResource2Test : public GfxObjectTest
{
protected:
    void TearDown() override
    {
        eCImageResource2::StaticShutdown();
        {
            CConfigLayer Layer;
            Layer.Set("/Engine/Cache/Preset", bCString("Medium"));
            eCImageResource2::ApplyConfiguration();
        }
        GfxObjectTest::TearDown();
    }
};

TEST_F(ImageResource2Test, ThePresetIsReadWithoutRegardToCase)
{
    struct SCase
    {
        char const *               pcPreset;
        eCImageResource2::EQuality enuQuality;
    };
    SCase const aCases[] = {{"low", eCImageResource2::EQuality_Low},
                            {"MEDIUM", eCImageResource2::EQuality_Medium},
                            {"High", eCImageResource2::EQuality_High},
                            {"ultra", eCImageResource2::EQuality_High},
                            {"", eCImageResource2::EQuality_High}};
    for (SCase const & Case : aCases)
    {
        CConfigLayer Layer;
        Layer.Set("/Engine/Cache/Preset", bCString(Case.pcPreset));
        eCImageResource2::ApplyConfiguration();
        EXPECT_EQ(Case.enuQuality, eCImageResource2::GetQuality()) << Case.pcPreset;
    }
}

TEST_F(ImageResource2Test, MountsAreReadInOrderWithTheirDefaults)
{
    CConfigLayer Layer;
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Path", bCString("/hero/"));
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Qualities/Low/MinWidth", static_cast<TSI32>(256));
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Qualities/Low/NumSkipMips", static_cast<TSI32>(4));
    Layer.Set("/Engine/Cache/Image/Mounts/Sky/NoMip", true);
    eCImageResource2::StaticInit();
    bTObjArray<eCImageResource2::SFolderQuality> const & arrMounts = eCImageResource2::GetFolderQualities();
    ASSERT_EQ(2, arrMounts.GetCount());
    EXPECT_EQ(bCString("Hero"), arrMounts[0].strMount);
    EXPECT_EQ(bCString("/hero/"), arrMounts[0].strPath);
    EXPECT_FALSE(arrMounts[0].bNoMip);
    EXPECT_EQ(256, arrMounts[0].aiMinWidth[0]);
    EXPECT_EQ(4, arrMounts[0].aiNumSkipMips[0]);
    EXPECT_EQ(2, arrMounts[0].aiMinWidth[2]); // defaults: MinWidth 2, NumSkipMips 0
    EXPECT_EQ(0, arrMounts[0].aiNumSkipMips[2]);
    EXPECT_EQ(bCString("Sky"), arrMounts[1].strMount);
    EXPECT_TRUE(arrMounts[1].bNoMip);
    EXPECT_TRUE(arrMounts[1].strPath.IsEmpty());
}

TEST_F(ImageResource2Test, SkipCountsStopAtMinWidthAndNumSkipMipsAndGiveTheFootprints)
{
    struct SCase
    {
        char const * pcWhat;
        TSU32        u32Width;
        char const * pcPath;
        bool         bNoMip;
        TSI32        iMinWidth, iNumSkipMips;
        TSU8         u8Skip;
    };
    SCase const aCases[] = {
        {"1024 down to 256", 1024, "/hero/", false, 256, 4, 2},
        {"256 is not above 256", 256, "/hero/", false, 256, 3, 0},
        {"never more than NumSkipMips", 1024, "/hero/", false, 2, 1, 1},
        {"no-mip mount", 1024, "/hero/", true, 2, 4, 0},
        {"no mount", 1024, "", false, 2, 4, 0},
    };
    for (SCase const & Case : aCases)
    {
        eCImageResource2                 Resource;
        eCImageResource2::SFolderQuality Quality;
        Quality.strPath = Case.pcPath;
        Quality.bNoMip  = Case.bNoMip;
        for (TSI32 q = 0; q < 3; ++q)
        {
            Quality.aiMinWidth[q]    = Case.iMinWidth;
            Quality.aiNumSkipMips[q] = q == 0 ? Case.iNumSkipMips : 0; // only Low skips
        }
        eCGfxImageData * pImage = MakeImage(Case.u32Width, G::eEColorFormat_DXT1);
        Resource.SetImageData(pImage);
        Resource.UpdateSkipMips(Quality, *pImage);
        EXPECT_EQ(Case.u8Skip, Resource.GetSkipMips()) << Case.pcWhat;
        EXPECT_EQ(Case.u8Skip ? pImage->GetResourceSize(Case.u8Skip) : 0u, Resource.GetFootprint(0)) << Case.pcWhat;
        EXPECT_EQ(0u, Resource.GetFootprint(1)) << Case.pcWhat;
        EXPECT_EQ(0u, Resource.GetFootprint(3)) << Case.pcWhat;

        // The footprint of the current quality replaces the data figure.
        CConfigLayer Layer;
        Layer.Set("/Engine/Cache/Preset", bCString("Low"));
        eCImageResource2::ApplyConfiguration();
        TSU32 u32Data = 12345, u32Overhead = 7;
        Resource.OnCalculateFootprint(u32Data, u32Overhead);
        EXPECT_EQ(Case.u8Skip ? Resource.GetFootprint(0) : 12345u, u32Data) << Case.pcWhat;
        EXPECT_EQ(7u, u32Overhead);
        pImage->ReleaseReference();
    }
}

TEST_F(ImageResource2Test, SkipMipsPacksOneByteperQualityAndTheHeaderCarriesFootprintsAndMiniature)
{
    eCImageResource2 Resource;
    Resource.SetSkipMips(0xFF030201u);
    EXPECT_EQ(0x00030201u, Resource.GetSkipMips()); // byte 3 stays zero

    eCImageResource2::SFolderQuality Quality;
    Quality.strPath          = "/x/";
    Quality.aiNumSkipMips[1] = 1;
    eCGfxImageData * pImage  = MakeImage(64);
    Resource.SetImageData(pImage);
    Resource.UpdateSkipMips(Quality, *pImage);
    ASSERT_NE(0u, Resource.GetFootprint(1));

    bCMemoryStream Stream;
    ASSERT_TRUE(Resource.OnWrite(Stream));
    TSI64 const i64Size = Stream.GetSize();
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCImageResource2 Read;
    ASSERT_TRUE(Read.OnRead(Stream));
    EXPECT_EQ(Resource.GetFootprint(1), Read.GetFootprint(1));
    EXPECT_EQ(0, std::memcmp(Resource.GetMiniature(), Read.GetMiniature(), 16));
    EXPECT_EQ(0, Stream.GetRemainingSize());

    // Cut inside the 32 bytes: nothing of them is taken.
    std::string strBytes(static_cast<std::size_t>(i64Size), '\0');
    Stream.Seek(0, bEStreamSeekMode_Begin);
    Stream.Read(strBytes.data(), static_cast<TSU32>(i64Size));
    bCMemoryStream Cut;
    Cut.Write(strBytes.data(), static_cast<TSU32>(i64Size - 10));
    Cut.Seek(0, bEStreamSeekMode_Begin);
    eCImageResource2 Untouched;
    EXPECT_FALSE(Untouched.OnRead(Cut));
    EXPECT_EQ(0u, Untouched.GetFootprint(1));
    pImage->ReleaseReference();
}

TEST_F(ImageResource2Test, LoadingDropsTheLevelsOfTheCurrentQuality)
{
    eCGfxImageData *  pSource = MakeImage(64);
    std::string const strDDS  = DDSOf(*pSource);
    pSource->ReleaseReference();
    struct SCase
    {
        char const * pcPreset;
        TSU32        u32Width;
    };
    for (SCase const & Case : {SCase{"Low", 64}, SCase{"Medium", 32}, SCase{"High", 16}})
    {
        CConfigLayer Layer;
        Layer.Set("/Engine/Cache/Preset", bCString(Case.pcPreset));
        eCImageResource2::ApplyConfiguration();
        eCImageResource2 Resource;
        Resource.SetSkipMips(0x020100); // Low 0, Medium 1, High 2
        ASSERT_TRUE(Resource.ReadDataBlock(strDDS.data(), static_cast<TSU32>(strDDS.size()))) << Case.pcPreset;
        ASSERT_NE(nullptr, Resource.GetImageData());
        EXPECT_EQ(Case.u32Width, Resource.GetImageData()->GetLayersDescription().m_u32Width) << Case.pcPreset;
        // Width and height stay what the header says.
        EXPECT_EQ(0, Resource.GetWidth());
        Resource.OnUnloadData();
        EXPECT_EQ(nullptr, Resource.GetImageData());
    }
}

TEST_F(ImageResource2Test, BadDataAndAnotherRevisionLoadNothing)
{
    eCImageResource2  Resource;
    std::string const strJunk = "DDS not really an image";
    EXPECT_FALSE(Resource.ReadDataBlock(strJunk.data(), static_cast<TSU32>(strJunk.size())));
    EXPECT_FALSE(Resource.ReadDataBlock(nullptr, 0));
    EXPECT_EQ(nullptr, Resource.GetImageData());
    eCResourceInputStream2 Other; // revision 0
    EXPECT_FALSE(Resource.OnLoadData(Other));
    eCResourceOutputStream2 Out;
    Resource.OnSaveData(Out); // nothing loaded: nothing written
    EXPECT_EQ(0, Out.GetSize());
}

TEST_F(ImageResource2Test, SetImageDataTakesWidthHeightAndFormatFromTheImage)
{
    eCImageResource2 Resource;
    eCGfxImageData * pImage = MakeImage(32, G::eEColorFormat_DXT5);
    Resource.SetImageData(pImage);
    EXPECT_EQ(2u, pImage->GetReferenceCount());
    EXPECT_EQ(32, Resource.GetWidth());
    EXPECT_EQ(32, Resource.GetHeight());
    EXPECT_EQ(G::eEColorFormat_DXT5, Resource.GetPixelFormat().GetValue());
    Resource.SetImageData(nullptr);
    EXPECT_EQ(1u, pImage->GetReferenceCount());
    EXPECT_EQ(0, Resource.GetWidth());
    EXPECT_EQ(G::eEColorFormat_Unknown, Resource.GetPixelFormat().GetValue());
    pImage->ReleaseReference();
}

TEST_F(ImageResource2Test, PlaceHoldersAreDiscardLockedPerSlotAndGoneDuringAReset)
{
    eCImageResource2 Resource;
    for (TSI32 iSlot : {-1, 16, 0})
        EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(iSlot)) << iSlot; // none made yet
    ASSERT_EQ(bEResult_Ok, eCImageResource2::RestoreResources());
    d3d9::ClearCalls();
    eCGfxImageData * pPlaceHolder = Resource.GetPlaceHolderImageData(3);
    ASSERT_NE(nullptr, pPlaceHolder);
    EXPECT_EQ(4u, pPlaceHolder->GetLayersDescription().m_u32Width);
    EXPECT_EQ(G::eEColorFormat_DXT5, pPlaceHolder->GetLayersDescription().m_enuFormat);
    bool bDiscard = false;
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::Texture_LockRect)
            bDiscard = (d3d9::GetCallLogEntry(i).m_arrArgs[2] & 0x2000) != 0;
    EXPECT_TRUE(bDiscard);
    EXPECT_NE(pPlaceHolder, Resource.GetPlaceHolderImageData(4));
    for (TSI32 iSlot : {-1, 16})
        EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(iSlot)) << iSlot;
    eCImageResource2::ResetResources();
    EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(3));
}

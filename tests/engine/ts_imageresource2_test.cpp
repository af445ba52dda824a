/*
 * Checks how an image resource picks, stores, loads and imports its pixels, and how the quality
 * preset decides the number of mip levels dropped. Small builders make source bytes in memory: DDS
 * from a real image object, BMP and TGA written byte by byte. Settings go through a scoped
 * configuration layer, and eCImageResource2 sees them once ApplyConfiguration or StaticInit has
 * run. Quality, mounts and placeholders are static to that class, so the fixture puts them back
 * after each test. The import tests add an assistant object and load the written block into a
 * second resource, to prove that the stored bytes alone carry the result.
 */
#include "engine/components/resource/ts_imageresource2.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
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
        // The new image starts with one reference, which belongs to the caller. Tests end with
        // ReleaseReference even when a resource has taken a reference of its own.
        eCGfxImageData *   pImage = new eCGfxImageData;
        G::eSGfxLayersDesc Desc;
        Desc.m_u32Width     = a_u32Width;
        Desc.m_u32Height    = a_u32Width;
        // Zero requests the full chain down to one pixel, so a width of 64 gives seven levels: 64,
        // 32, 16, 8, 4, 2, 1.
        Desc.m_u32MipLevels = 0;
        Desc.m_enuFormat    = a_enuFormat;
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a pointer. A failed Create is therefore recorded, and the image is returned all the
        // same.
        EXPECT_EQ(bEResult_Ok, pImage->Create(Desc));
        return pImage;
    }

    std::string DDSOf(eCGfxImageData & a_Image)
    {
        bCMemoryStream Stream;
        EXPECT_TRUE(a_Image.SaveToStream(Stream));
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        // Saving leaves the position behind the last byte, so the stream has to be rewound before
        // the bytes can be copied out.
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    void PutU16(std::string & a_str, TSU32 a_u32)
    {
        // Low byte first, as BMP and TGA want it: 0x1234 is appended as 34 12. Bits above the
        // sixteenth are dropped.
        a_str.push_back(static_cast<char>(a_u32 & 0xFF));
        a_str.push_back(static_cast<char>((a_u32 >> 8) & 0xFF));
    }
    void PutU32(std::string & a_str, TSU32 a_u32)
    {
        // The low half goes first, which keeps the whole value little-endian: 0x00000336 becomes
        // 36 03 00 00.
        PutU16(a_str, a_u32 & 0xFFFF);
        PutU16(a_str, a_u32 >> 16);
    }

    // An uncompressed 24-bit BMP of a_u32Size × a_u32Size pixels, rows bottom-up.
    std::string Bmp24(TSU32 a_u32Size)
    {
        // BMP rows are padded to a multiple of four bytes. A width of 16 needs 48 bytes and no
        // padding; a width of 5 needs 15 and is rounded up to 16.
        TSU32 const u32Row = (a_u32Size * 3 + 3) / 4 * 4;
        std::string strFile("BM");
        // Total file size: 14 bytes of file header, 40 of info header, then the rows. For 16
        // pixels that is 54 + 48 * 16 = 822.
        PutU32(strFile, 54 + u32Row * a_u32Size);
        PutU32(strFile, 0);
        // Offset of the first pixel byte. It must match the header bytes written here, so a field
        // added or removed below has to change it too.
        PutU32(strFile, 54);
        PutU32(strFile, 40);
        PutU32(strFile, a_u32Size);
        PutU32(strFile, a_u32Size);
        PutU16(strFile, 1);
        PutU16(strFile, 24);
        // Six zero fields of four bytes complete the info header: the 16 bytes already written
        // plus 24 make the 40 it declares. The first of them is the compression field, where zero
        // means plain pixels.
        for (TSI32 i = 0; i < 6; ++i)
            PutU32(strFile, 0);
        for (TSU32 y = 0; y < a_u32Size; ++y)
        {
            // Bytes go out as blue, green, red. The factor 16 spreads a width of 16 over 0 to 240;
            // larger sizes wrap within the byte.
            for (TSU32 x = 0; x < a_u32Size; ++x)
                strFile += {static_cast<char>(x * 16), static_cast<char>(y * 16), static_cast<char>(0x80)};
            strFile.append(u32Row - a_u32Size * 3, '\0');
        }
        return strFile;
    }

    // An uncompressed 32-bit TGA with an alpha gradient.
    std::string Tga32(TSU32 a_u32Size)
    {
        std::string strFile;
        // The braces append three chars, zeros included. A string literal in their place would end
        // at its first zero byte. The header built here comes to 18 bytes in all.
        strFile += {0, 0, 2};    // no id, no palette, true colour
        strFile.append(5, '\0'); // palette description
        PutU16(strFile, 0);      // origin
        PutU16(strFile, 0);
        PutU16(strFile, a_u32Size);
        PutU16(strFile, a_u32Size);
        strFile += {32, 8}; // bits per pixel, 8 alpha bits
        // Alpha is i * 4 cut to a byte, so at 16 x 16 it runs from 0 to 252 four times over. The
        // varied alpha is what separates this source from the BMP when a stored format is chosen.
        for (TSU32 i = 0; i < a_u32Size * a_u32Size; ++i)
            strFile +=
                {static_cast<char>(i), static_cast<char>(2 * i), static_cast<char>(3 * i), static_cast<char>(i * 4)};
        return strFile;
    }

    // The global layer holds the settings; it goes with the test.
    class CConfigLayer
    {
    public:
        // Lifetime sets the scope of the settings: the destructor drops the layers at the end of
        // the block, even when a failed ASSERT leaves the test early. Code that reads the settings
        // has to run while the object lives.
        CConfigLayer() { eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global); }
        ~CConfigLayer() { eCConfigAdmin::GetInstance().DropLayers(); }
        // T is deduced from the argument, and a bare text literal would deduce a char array.
        // Callers therefore wrap text in bCString and cast numbers to TSI32.
        template <typename T> void Set(char const * a_pcKey, T const & a_Value)
        {
            eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString(a_pcKey), a_Value);
        }
    };
} // namespace

// Hands back the static state of eCImageResource2 after each test, so that no test depends on the
// preset or mounts of the one before it.
class ImageResource2Test : public GfxObjectTest
{
protected:
    void TearDown() override
    {
        // Static resources go first, while whatever the base fixture set up is still there; its
        // own TearDown comes last.
        eCImageResource2::StaticShutdown();
        {
            // The inner block keeps the layer alive just long enough for ApplyConfiguration to
            // read Medium, and drops it before the base teardown.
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
    // Lower, upper and mixed case are all recognised. A name that matches no quality, such as
    // ultra, ends up as High.
    SCase const aCases[] = {{"low", eCImageResource2::EQuality_Low},
                            {"MEDIUM", eCImageResource2::EQuality_Medium},
                            {"High", eCImageResource2::EQuality_High},
                            {"ultra", eCImageResource2::EQuality_High},
                            {"", eCImageResource2::EQuality_High}};
    for (SCase const & Case : aCases)
    {
        // A new layer for each case, dropped at the end of the pass, so no preset is carried over
        // to the next one.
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
    // The mounts are read here, so every setting has to be in the layer before this call.
    eCImageResource2::StaticInit();
    bTObjArray<eCImageResource2::SFolderQuality> const & arrMounts = eCImageResource2::GetFolderQualities();
    // An ASSERT, because the lines below index both entries and must not run on a shorter array.
    ASSERT_EQ(2, arrMounts.GetCount());
    EXPECT_EQ(bCString("Hero"), arrMounts[0].strMount);
    EXPECT_EQ(bCString("/hero/"), arrMounts[0].strPath);
    EXPECT_FALSE(arrMounts[0].bNoMip);
    // The arrays are indexed by quality: 0 is Low, 1 Medium, 2 High. Hero sets Low alone, which
    // leaves the other entries to show the defaults.
    EXPECT_EQ(256, arrMounts[0].aiMinWidth[0]);
    EXPECT_EQ(4, arrMounts[0].aiNumSkipMips[0]);
    EXPECT_EQ(2, arrMounts[0].aiMinWidth[2]); // defaults: MinWidth 2, NumSkipMips 0
    EXPECT_EQ(0, arrMounts[0].aiNumSkipMips[2]);
    EXPECT_EQ(bCString("Sky"), arrMounts[1].strMount);
    EXPECT_TRUE(arrMounts[1].bNoMip);
    // Sky was given no Path. Its entry is still created, under its name and with an empty path.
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
    // A level is skipped while the width is above MinWidth and fewer than NumSkipMips are gone. In
    // the first case 1024 -> 512 -> 256 stops after two, although four are allowed. In the third
    // the limit of one stops it at 512. A no-mip mount or an empty path skips nothing, whatever
    // the numbers say.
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
            // With zeros for Medium and High, the packed skip value equals the Low count, so it
            // can be compared with u8Skip directly.
            Quality.aiNumSkipMips[q] = q == 0 ? Case.iNumSkipMips : 0; // only Low skips
        }
        eCGfxImageData * pImage = MakeImage(Case.u32Width, G::eEColorFormat_DXT1);
        Resource.SetImageData(pImage);
        Resource.UpdateSkipMips(Quality, *pImage);
        EXPECT_EQ(Case.u8Skip, Resource.GetSkipMips()) << Case.pcWhat;
        // The footprint is the image's size without the skipped levels. When nothing is skipped it
        // stays 0, which stands for no separate figure.
        EXPECT_EQ(Case.u8Skip ? pImage->GetResourceSize(Case.u8Skip) : 0u, Resource.GetFootprint(0)) << Case.pcWhat;
        EXPECT_EQ(0u, Resource.GetFootprint(1)) << Case.pcWhat;
        // Index 3 lies behind the last quality and must answer 0 as well.
        EXPECT_EQ(0u, Resource.GetFootprint(3)) << Case.pcWhat;

        // The footprint of the current quality replaces the data figure.
        CConfigLayer Layer;
        Layer.Set("/Engine/Cache/Preset", bCString("Low"));
        eCImageResource2::ApplyConfiguration();
        // Arbitrary starting figures, chosen unequal so that a mix-up of the two would show.
        TSU32 u32Data = 12345, u32Overhead = 7;
        Resource.OnCalculateFootprint(u32Data, u32Overhead);
        // With a footprint of 0 the incoming 12345 has to survive; otherwise an image with no
        // skipped levels would be reported as taking no memory.
        EXPECT_EQ(Case.u8Skip ? Resource.GetFootprint(0) : 12345u, u32Data) << Case.pcWhat;
        EXPECT_EQ(7u, u32Overhead);
        pImage->ReleaseReference();
    }
}

TEST_F(ImageResource2Test, SkipMipsPacksOneByteperQualityAndTheHeaderCarriesFootprintsAndMiniature)
{
    eCImageResource2 Resource;
    // One byte per quality from the lowest up: Low 1, Medium 2, High 3. The 0xFF on top belongs to
    // no quality and is masked away.
    Resource.SetSkipMips(0xFF030201u);
    EXPECT_EQ(0x00030201u, Resource.GetSkipMips()); // byte 3 stays zero

    eCImageResource2::SFolderQuality Quality;
    Quality.strPath          = "/x/";
    // Medium alone skips, so footprint 1 is the one that becomes non-zero. MinWidth keeps its
    // default of 2, which a width of 64 is well above.
    Quality.aiNumSkipMips[1] = 1;
    eCGfxImageData * pImage  = MakeImage(64);
    Resource.SetImageData(pImage);
    Resource.UpdateSkipMips(Quality, *pImage);
    // Guards the comparison after the round trip: two zeros would match even if nothing had been
    // written.
    ASSERT_NE(0u, Resource.GetFootprint(1));

    bCMemoryStream Stream;
    ASSERT_TRUE(Resource.OnWrite(Stream));
    TSI64 const i64Size = Stream.GetSize();
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCImageResource2 Read;
    ASSERT_TRUE(Read.OnRead(Stream));
    EXPECT_EQ(Resource.GetFootprint(1), Read.GetFootprint(1));
    EXPECT_EQ(0, std::memcmp(Resource.GetMiniature(), Read.GetMiniature(), 16));
    // Reading has to use up exactly what OnWrite produced; a leftover would shift whatever is read
    // next from the same stream.
    EXPECT_EQ(0, Stream.GetRemainingSize());

    // Cut inside the 32 bytes: nothing of them is taken.
    std::string strBytes(static_cast<std::size_t>(i64Size), '\0');
    Stream.Seek(0, bEStreamSeekMode_Begin);
    Stream.Read(strBytes.data(), static_cast<TSU32>(i64Size));
    bCMemoryStream Cut;
    // Ten bytes are missing at the end, so the early fields could still be read in full. That
    // makes it visible if a reader stores them before it knows the rest is there.
    Cut.Write(strBytes.data(), static_cast<TSU32>(i64Size - 10));
    Cut.Seek(0, bEStreamSeekMode_Begin);
    eCImageResource2 Untouched;
    EXPECT_FALSE(Untouched.OnRead(Cut));
    // Still the initial value, not the non-zero footprint held in the cut stream: the read takes
    // everything or nothing.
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
    // The source is 64 wide and each skipped level halves it: Low 64 >> 0 = 64, Medium 64 >> 1 =
    // 32, High 64 >> 2 = 16.
    for (SCase const & Case : {SCase{"Low", 64}, SCase{"Medium", 32}, SCase{"High", 16}})
    {
        CConfigLayer Layer;
        Layer.Set("/Engine/Cache/Preset", bCString(Case.pcPreset));
        // Must come before ReadDataBlock, since the quality in force at load time decides which
        // skip byte is used.
        eCImageResource2::ApplyConfiguration();
        eCImageResource2 Resource;
        Resource.SetSkipMips(0x020100); // Low 0, Medium 1, High 2
        ASSERT_TRUE(Resource.ReadDataBlock(strDDS.data(), static_cast<TSU32>(strDDS.size()))) << Case.pcPreset;
        ASSERT_NE(nullptr, Resource.GetImageData());
        EXPECT_EQ(Case.u32Width, Resource.GetImageData()->GetLayersDescription().m_u32Width) << Case.pcPreset;
        // Width and height stay what the header says.
        EXPECT_EQ(0, Resource.GetWidth());
        // Unloading lets go of the pixels; the getter must answer null afterwards and not hand out
        // the old pointer.
        Resource.OnUnloadData();
        EXPECT_EQ(nullptr, Resource.GetImageData());
    }
}

TEST_F(ImageResource2Test, BadDataAndAnotherRevisionLoadNothing)
{
    eCImageResource2  Resource;
    // Begins with the DDS signature on purpose, so a check of the first bytes alone would let it
    // through.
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
    // One reference for the test, one for the resource. The image would outlive either of them
    // letting go.
    EXPECT_EQ(2u, pImage->GetReferenceCount());
    EXPECT_EQ(32, Resource.GetWidth());
    EXPECT_EQ(32, Resource.GetHeight());
    EXPECT_EQ(G::eEColorFormat_DXT5, Resource.GetPixelFormat().GetValue());
    // Null gives the reference back and also resets size and format, so nothing of the old image
    // remains in the description.
    Resource.SetImageData(nullptr);
    EXPECT_EQ(1u, pImage->GetReferenceCount());
    EXPECT_EQ(0, Resource.GetWidth());
    EXPECT_EQ(G::eEColorFormat_Unknown, Resource.GetPixelFormat().GetValue());
    pImage->ReleaseReference();
}

TEST_F(ImageResource2Test, PlaceHoldersAreDiscardLockedPerSlotAndGoneDuringAReset)
{
    eCImageResource2 Resource;
    // -1 and 16 are outside the slot range, 0 is inside it. All three answer null as long as
    // RestoreResources has not run.
    for (TSI32 iSlot : {-1, 16, 0})
        EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(iSlot)) << iSlot; // none made yet
    ASSERT_EQ(bEResult_Ok, eCImageResource2::RestoreResources());
    // Empties the call log, so that the locks found below come from GetPlaceHolderImageData and
    // not from making the placeholders.
    d3d9::ClearCalls();
    eCGfxImageData * pPlaceHolder = Resource.GetPlaceHolderImageData(3);
    ASSERT_NE(nullptr, pPlaceHolder);
    EXPECT_EQ(4u, pPlaceHolder->GetLayersDescription().m_u32Width);
    EXPECT_EQ(G::eEColorFormat_DXT5, pPlaceHolder->GetLayersDescription().m_enuFormat);
    bool bDiscard = false;
    // The last texture lock in the log decides. Its third argument holds the lock flags, and the
    // discard bit must be set among them.
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        if (d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::Texture_LockRect)
            bDiscard = (d3d9::GetCallLogEntry(i).m_arrArgs[2] & 0x2000) != 0;
    EXPECT_TRUE(bDiscard);
    // Neighbouring slots have separate images, so filling one does not overwrite the other.
    EXPECT_NE(pPlaceHolder, Resource.GetPlaceHolderImageData(4));
    for (TSI32 iSlot : {-1, 16})
        EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(iSlot)) << iSlot;
    // After the reset the getter must return null until the resources are restored, even for a
    // slot that worked a moment ago.
    eCImageResource2::ResetResources();
    EXPECT_EQ(nullptr, Resource.GetPlaceHolderImageData(3));
}

// Adds the assistant that ImportDataBlock needs. It is made after the base SetUp and released
// before the base TearDown, so it lives strictly inside the base fixture's span.
class ImageImportTest : public ImageResource2Test
{
protected:
    void SetUp() override
    {
        ImageResource2Test::SetUp();
        m_pAssistant = new eCGfxAssistantAdmin;
        ASSERT_EQ(bEResult_Ok, m_pAssistant->Create());
    }
    void TearDown() override
    {
        m_pAssistant->ReleaseReference();
        ImageResource2Test::TearDown();
    }
    bool Import(eCImageResource2 & a_Resource, std::string const & a_strRaw, char const * a_pcPath,
                eCResourceOutputStream2 & a_Out)
    {
        bCString const strPath(a_pcPath);
        // The title is what follows the last slash. In "#K4:/data/raw/rock.bmp" that slash is at
        // 13 of 22 characters, so Mid(14, 8) gives "rock.bmp". The import receives both the full
        // path and this title.
        TSI32 const    iSlash = strPath.ReverseFind('/');
        return a_Resource.ImportDataBlock(*m_pAssistant, a_strRaw.data(), static_cast<TSU32>(a_strRaw.size()), strPath,
                                          strPath.Mid(iSlash + 1, strPath.GetLength() - iSlash - 1), a_Out);
    }

    eCGfxAssistantAdmin * m_pAssistant = nullptr;
};

TEST_F(ImageImportTest, TheStoredFormatFollowsTheSourceAndTheTitle)
{
    eCGfxImageData *  pDDSSource = MakeImage(16);
    std::string const strDDS     = DDSOf(*pDDSSource);
    pDDSSource->ReleaseReference();
    struct SCase
    {
        char const *     pcPath;
        std::string      strRaw;
        G::eEColorFormat enuStored;
    };
    // Without alpha a BMP becomes DXT1, while the TGA with its gradient becomes DXT3. A title with
    // _normal or _dxt5 leads to DXT5 instead, from the same pixels.
    SCase const aCases[] = {
        {"#K4:/data/raw/rock.dds", strDDS, G::eEColorFormat_A8R8G8B8}, // a DDS keeps its format
        {"#K4:/data/raw/rock.bmp", Bmp24(16), G::eEColorFormat_DXT1},
        {"#K4:/data/raw/rock_normal.bmp", Bmp24(16), G::eEColorFormat_DXT5},
        {"#K4:/data/raw/leaves.tga", Tga32(16), G::eEColorFormat_DXT3},
        {"#K4:/data/raw/leaves_dxt5.tga", Tga32(16), G::eEColorFormat_DXT5},
    };
    for (SCase const & Case : aCases)
    {
        eCImageResource2        Resource;
        eCResourceOutputStream2 Out;
        ASSERT_TRUE(Import(Resource, Case.strRaw, Case.pcPath, Out)) << Case.pcPath;
        EXPECT_EQ(Case.enuStored, Resource.GetPixelFormat().GetValue()) << Case.pcPath;
        EXPECT_EQ(16, Resource.GetWidth()) << Case.pcPath;
        EXPECT_EQ(16, Resource.GetHeight()) << Case.pcPath;
        // The block is the stored image: it loads at that format.
        std::string strBlock(static_cast<std::size_t>(Out.GetSize()), '\0');
        Out.Seek(0, bEStreamSeekMode_Begin);
        Out.Read(strBlock.data(), static_cast<TSU32>(strBlock.size()));
        // A fresh resource knows nothing of the import, so the format it reports can come from the
        // block alone.
        eCImageResource2 Loaded;
        ASSERT_TRUE(Loaded.ReadDataBlock(strBlock.data(), static_cast<TSU32>(strBlock.size()))) << Case.pcPath;
        EXPECT_EQ(Case.enuStored, Loaded.GetImageData()->GetLayersDescription().m_enuFormat) << Case.pcPath;
        // No mount: no level skipped, no footprint.
        EXPECT_EQ(0u, Resource.GetSkipMips()) << Case.pcPath;
        EXPECT_EQ(0u, Resource.GetFootprint(2)) << Case.pcPath;
    }
}

TEST_F(ImageImportTest, AMountSelectsSkipCountsAndANoMipMountOneLevel)
{
    CConfigLayer Layer;
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Path", bCString("/HERO/"));
    // Low may skip five levels but must stop at width 4. From 16 that allows two, so MinWidth is
    // the limit that takes effect here.
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Qualities/Low/MinWidth", static_cast<TSI32>(4));
    Layer.Set("/Engine/Cache/Image/Mounts/Hero/Qualities/Low/NumSkipMips", static_cast<TSI32>(5));
    Layer.Set("/Engine/Cache/Image/Mounts/Sky/Path", bCString("/sky/"));
    Layer.Set("/Engine/Cache/Image/Mounts/Sky/NoMip", true);
    // Sky permits five skips as well, which shows that the zero checked below comes from NoMip and
    // not from a missing setting.
    Layer.Set("/Engine/Cache/Image/Mounts/Sky/Qualities/Low/NumSkipMips", static_cast<TSI32>(5));
    // Reads the mounts for the imports below; a mount set after this point would not be known to
    // them.
    eCImageResource2::StaticInit();

    eCImageResource2        Hero;
    eCResourceOutputStream2 HeroOut;
    ASSERT_TRUE(Import(Hero, Bmp24(16), "#K4:/data/raw/hero/face.bmp", HeroOut)); // the path matches without case
    EXPECT_EQ(2u, Hero.GetSkipMips());                                            // 16 -> 8 -> 4
    EXPECT_NE(0u, Hero.GetFootprint(0));

    eCImageResource2        Sky;
    eCResourceOutputStream2 SkyOut;
    ASSERT_TRUE(Import(Sky, Bmp24(16), "#K4:/data/raw/sky/clouds.bmp", SkyOut));
    EXPECT_EQ(0u, Sky.GetSkipMips());
    std::string strBlock(static_cast<std::size_t>(SkyOut.GetSize()), '\0');
    SkyOut.Seek(0, bEStreamSeekMode_Begin);
    SkyOut.Read(strBlock.data(), static_cast<TSU32>(strBlock.size()));
    eCImageResource2 Loaded;
    ASSERT_TRUE(Loaded.ReadDataBlock(strBlock.data(), static_cast<TSU32>(strBlock.size())));
    // The no-mip mount acts on the stored block too: one level is written, not the whole chain.
    EXPECT_EQ(1u, Loaded.GetImageData()->GetLayersDescription().m_u32MipLevels);
}

TEST_F(ImageImportTest, ARawFileThatIsNoImageFailsTheImport)
{
    eCImageResource2        Resource;
    eCResourceOutputStream2 Out;
    EXPECT_FALSE(Import(Resource, std::string("not an image at all"), "#K4:/data/raw/rock.bmp", Out));
    EXPECT_FALSE(Import(Resource, std::string(), "#K4:/data/raw/rock.bmp", Out));
    // Both failed imports share this stream, and neither may leave a partial block behind.
    EXPECT_EQ(0, Out.GetSize());
}

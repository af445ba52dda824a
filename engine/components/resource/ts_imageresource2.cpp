/*
 * Turns raw picture files into stored DDS data and loads that data back as device images, with the
 * detail set by the quality preset. Import goes from OnImportData to ImportDataBlock, which picks
 * a format, works out skip counts and footprints and fills the miniature. Loading goes from
 * OnLoadData to ReadDataBlock, which leaves out the levels skipped at the current preset. Mounts,
 * preset and place-holders are static and shared by all image resources, so StaticInit and
 * ApplyConfiguration must run first for their settings to count. Samplers reach images through
 * hooks installed during static initialisation.
 */
#include "engine/components/resource/ts_imageresource2.h"

#include <cstring>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxassistantadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/resource/ts_resourcestream2.h"
#include "engine/components/shadermaterial/admin/ts_shadersampler.h"
#include "engine/core/ts_configadmin.h"

namespace
{
    typedef eCGfxShared G;

    // Same order as EQuality, so one index selects the config key here and the matching entry in
    // SFolderQuality and m_au8SkipMips.
    char const * const g_apcQualities[3] = {"Low", "Medium", "High"};

    // Made on first use, ended by StaticShutdown.
    bTObjArray<eCImageResource2::SFolderQuality> *& FolderQualities()
    {
        // A function-local static is ready whenever the first caller arrives, whatever the order
        // of static initialisation. The function returns the pointer by reference so that callers
        // can fill it and set it back to null.
        static bTObjArray<eCImageResource2::SFolderQuality> * s_parrQualities = nullptr;
        return s_parrQualities;
    }

    // T is deduced from the key's default as well as from the result, so the type of the default
    // decides what is read. That is why callers cast their integer literals to TSI32.
    template <typename T> T ReadValue(bCString const & a_strKey, T const & a_Default)
    {
        T Value = a_Default;
        eCConfigAdmin::GetInstance().GetValue(a_strKey, Value, a_Default);
        return Value;
    }

    // Formats whose alpha a 1-bit block cannot keep: stored as DXT3 (or the
    // variant the title names).
    bool HasAlphaGradient(G::eEColorFormat a_enuFormat)
    {
        switch (a_enuFormat)
        {
        case G::eEColorFormat_A8R8G8B8:
        case G::eEColorFormat_A4R4G4B4:
        case G::eEColorFormat_A8R3G3B2:
        case G::eEColorFormat_A2B10G10R10:
        case G::eEColorFormat_A8B8G8R8:
        case G::eEColorFormat_A2R10G10B10:
            return true;
        default:
            return false;
        }
    }

    // "…dxt1…" to "…dxt5…" in the title choose that variant, tested in that
    // order; otherwise DXT3.
    G::eEColorFormat AlphaTarget(bCString const & a_strTitle)
    {
        // The title must already be lower-cased, since the search is for lower-case text. A title
        // without "dxt" skips the five searches below.
        if (a_strTitle.Find("dxt") < 0)
            return G::eEColorFormat_DXT3;
        G::eEColorFormat const aenuVariants[5] = {G::eEColorFormat_DXT1, G::eEColorFormat_DXT2, G::eEColorFormat_DXT3,
                                                  G::eEColorFormat_DXT4, G::eEColorFormat_DXT5};
        char                   acName[5]       = {'d', 'x', 't', '1', 0};
        for (TSI32 i = 0; i < 5; ++i)
        {
            // Only the digit changes: i = 0 searches "dxt1", i = 4 searches "dxt5". A title
            // holding both yields DXT1, because the first hit wins.
            acName[3] = static_cast<char>('1' + i);
            if (a_strTitle.Find(acName) >= 0)
                return aenuVariants[i];
        }
        return G::eEColorFormat_DXT3;
    }

    // Drops one reference and clears the caller's pointer, so a second call on the same pointer
    // does nothing. Null is accepted.
    void Release(eCGfxImageData *& a_pImage)
    {
        if (a_pImage)
            a_pImage->ReleaseReference();
        a_pImage = nullptr;
    }

    // A material's sampler slot holds an image resource: it references it
    // and asks for its device image through these.
    void ReferenceForSampler(eCImageResource2 * a_pResource, TSI32 a_iDelta)
    {
        // Only the sign counts: a delta of 2 still adds one reference, and 0 releases one like a
        // negative delta.
        if (a_iDelta > 0)
            a_pResource->AddReference();
        else
            a_pResource->ReleaseReference();
    }

    eCGfxImageData * ImageForSampler(eCImageResource2 * a_pResource, TSU32 a_u32Unit)
    {
        // A lazy request does not make the draw wait for the data. Until the image is there, the
        // unit number doubles as the place-holder slot, so units 0 to 15 can show different
        // miniatures at once and a higher unit gets null.
        a_pResource->RequestData(eEResourceLoadMode_Lazy);
        eCGfxImageData * pImage = a_pResource->GetImageData();
        return pImage ? pImage : a_pResource->GetPlaceHolderImageData(static_cast<TSI32>(a_u32Unit));
    }

    // The samplers look their images up by name through these.
    eCImageResource2 * FindForSampler(bCString const & a_strFile)
    {
        return eCResource2::GetImage(a_strFile);
    }

    bool ExistsForSampler(eCImageResource2 * a_pImage)
    {
        return a_pImage->Exists();
    }

    bCString FileNameForSampler(eCImageResource2 * a_pImage)
    {
        return a_pImage->GetFileName();
    }

    void SizeForSampler(eCImageResource2 * a_pImage, TSI32 & a_iWidth, TSI32 & a_iHeight)
    {
        // These are the header's sizes. ReadDataBlock leaves them alone, so they stay at full size
        // even when the loaded image lacks its top levels.
        a_iWidth  = a_pImage->GetWidth();
        a_iHeight = a_pImage->GetHeight();
    }

    void PrefetchForSampler(eCImageResource2 * a_pImage)
    {
        a_pImage->PrefetchData(0, nullptr, eEResourceLoadMode_Lazy);
    }

    void LoadForSampler(eCImageResource2 * a_pImage)
    {
        // Direct mode, unlike the lazy requests above: the caller wants the data now rather than
        // at some later time.
        a_pImage->RequestData(eEResourceLoadMode_Direct);
    }

    // The comma operator runs both installations while this variable is initialised, then yields
    // true. The variable itself is never read; it exists to run the calls before normal use of the
    // samplers.
    [[maybe_unused]] bool const g_bSamplerHooksInstalled =
        (eSShaderSampler::SetResourceHooks({&ReferenceForSampler, &ImageForSampler}),
         eSShaderSampler::SetImageHooks({&FindForSampler, &ExistsForSampler, &FileNameForSampler, &SizeForSampler,
                                         &PrefetchForSampler, &LoadForSampler}),
         true);
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCImageResource2, eCResource2)
{
    TS_PROPERTY_MEMBER(eCImageResource2, m_iWidth, "Width");
    TS_PROPERTY_MEMBER(eCImageResource2, m_iHeight, "Height");
    // Goes through the accessor pair because the member is a byte array while the property is one
    // packed 32-bit number.
    TS_PROPERTY_FUNC(eCImageResource2, GetSkipMips, SetSkipMips, "SkipMips");
    bTPropertyContainer<G::eEColorFormat>::SetDefault(G::eEColorFormat_Unknown);
    TS_PROPERTY_MEMBER(eCImageResource2, m_enuPixelFormat, "PixelFormat")
        .AddEnumValue("eEColorFormat_Unknown", G::eEColorFormat_Unknown)
        .AddEnumValue("eEColorFormat_A8R8G8B8", G::eEColorFormat_A8R8G8B8)
        .AddEnumValue("eEColorFormat_X8R8G8B8", G::eEColorFormat_X8R8G8B8)
        .AddEnumValue("eEColorFormat_DXT1", G::eEColorFormat_DXT1)
        .AddEnumValue("eEColorFormat_DXT2", G::eEColorFormat_DXT2)
        .AddEnumValue("eEColorFormat_DXT3", G::eEColorFormat_DXT3)
        .AddEnumValue("eEColorFormat_DXT4", G::eEColorFormat_DXT4)
        .AddEnumValue("eEColorFormat_DXT5", G::eEColorFormat_DXT5);
}

// Medium holds until ApplyConfiguration runs. The value is used directly as an array index, so it
// must stay within 0 to 2.
eCImageResource2::EQuality eCImageResource2::ms_enuQuality                                 = EQuality_Medium;
// A null entry means the place-holder is not available, and GetPlaceHolderImageData checks for it.
eCGfxImageData *           eCImageResource2::ms_arrPlaceHolderImages[ms_iPlaceHolderCount] = {};

// --- the class's state ---------------------------------------------------------------------

bTObjArray<eCImageResource2::SFolderQuality> const & eCImageResource2::GetFolderQualities()
{
    bTObjArray<SFolderQuality> *& rpQualities = FolderQualities();
    if (!rpQualities)
        rpQualities = new bTObjArray<SFolderQuality>;
    return *rpQualities;
}

void eCImageResource2::StaticInit()
{
    // Called for its side effect: it creates the array, so the pointer dereferenced on the next
    // line is not null.
    GetFolderQualities();
    bTObjArray<SFolderQuality> & arrQualities = *FolderQualities();
    // Emptying the list first lets a repeated call read the mounts afresh instead of adding them
    // twice.
    arrQualities.RemoveAll();
    bTObjArray<bCString> arrMounts;
    eCConfigAdmin::GetInstance().GetKeysFromNode(arrMounts, bCString("/Engine/Cache/Image/Mounts"));
    for (TSI32 i = 0; i < arrMounts.GetCount(); ++i)
    {
        // A mount named "Level" gives keys such as
        // "/Engine/Cache/Image/Mounts/Level/Qualities/Low/MinWidth". The order of the keys is the
        // order in which FindQuality tries the mounts.
        bCString const   strKey = bCString::GetFormattedString("/Engine/Cache/Image/Mounts/%s", arrMounts[i].GetText());
        SFolderQuality & Quality = arrQualities.AddNew();
        Quality.strMount         = arrMounts[i];
        Quality.strPath          = ReadValue(strKey + "/Path", bCString());
        Quality.bNoMip           = ReadValue(strKey + "/NoMip", false);
        for (TSI32 q = 0; q < 3; ++q)
        {
            bCString const strQuality = strKey + "/Qualities/" + g_apcQualities[q];
            Quality.aiMinWidth[q]     = ReadValue(strQuality + "/MinWidth", static_cast<TSI32>(2));
            Quality.aiNumSkipMips[q]  = ReadValue(strQuality + "/NumSkipMips", static_cast<TSI32>(0));
        }
    }
    RestoreResources();
}

void eCImageResource2::StaticShutdown()
{
    ResetResources();
    // Deleting null is harmless, so this works without a preceding StaticInit. Clearing the
    // pointer lets GetFolderQualities build a new, empty list later.
    delete FolderQualities();
    FolderQualities() = nullptr;
}

void eCImageResource2::ApplyConfiguration()
{
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    bCString const  strKey("/Engine/Cache/Preset");
    bCString        strPreset;
    // A missing preset is written to the global layer as "High", so the configuration then shows
    // the value in use.
    if (!Admin.GetValue(strKey, strPreset, bCString("High")))
        Admin.SetValue(eECfgLayer_Global, strKey, bCString("High"));
    strPreset.MakeLower();
    // Changes only the index for later loads and footprint queries. Images already loaded keep
    // their levels until their data is read again.
    ms_enuQuality = strPreset == "low" ? EQuality_Low : (strPreset == "medium" ? EQuality_Medium : EQuality_High);
}

bEResult eCImageResource2::ResetResources()
{
    for (eCGfxImageData *& rpImage : ms_arrPlaceHolderImages)
        Release(rpImage);
    return bEResult_Ok;
}

bEResult eCImageResource2::RestoreResources()
{
    // Releases what is still held before the array is overwritten, so calling this twice does not
    // leak the first set.
    ResetResources();
    G::eSGfxLayersDesc Desc;
    // One 4×4 DXT5 level is a single 16-byte block, exactly the size of m_au8Miniature.
    Desc.m_u32Width     = 4;
    Desc.m_u32Height    = 4;
    Desc.m_u32MipLevels = 1;
    Desc.m_enuFormat    = G::eEColorFormat_DXT5;
    Desc.m_u32Usage     = 512;
    Desc.m_enuPool      = G::eEPoolType_Default;
    for (eCGfxImageData *& rpImage : ms_arrPlaceHolderImages)
    {
        // A failed creation leaves an image without texture: it refuses its lock.
        rpImage = new eCGfxImageData;
        rpImage->Create(Desc);
    }
    return bEResult_Ok;
}

bool eCImageResource2::FindQuality(bCString const & a_strPath, SFolderQuality & a_Quality)
{
    bTObjArray<SFolderQuality> const & arrQualities = GetFolderQualities();
    // The first mount whose path fragment occurs anywhere in the path wins, ignoring case, so with
    // overlapping fragments the earlier one decides. Without a match a_Quality keeps the caller's
    // values.
    for (TSI32 i = 0; i < arrQualities.GetCount(); ++i)
        if (a_strPath.FindNoCase(arrQualities[i].strPath.GetText()) >= 0)
        {
            a_Quality = arrQualities[i];
            return true;
        }
    return false;
}

// --- an image --------------------------------------------------------------------------------

eCImageResource2::eCImageResource2() = default;

// Takes the header values but not the device image: m_pImage starts as null. A plain pointer copy
// would let two destructors release one reference.
eCImageResource2::eCImageResource2(eCImageResource2 const & a_Source)
    : eCResource2(a_Source), m_iWidth(a_Source.m_iWidth), m_iHeight(a_Source.m_iHeight),
      m_enuPixelFormat(a_Source.m_enuPixelFormat)
{
    std::memcpy(m_au8SkipMips, a_Source.m_au8SkipMips, sizeof(m_au8SkipMips));
    std::memcpy(m_au32Footprints, a_Source.m_au32Footprints, sizeof(m_au32Footprints));
    std::memcpy(m_au8Miniature, a_Source.m_au8Miniature, sizeof(m_au8Miniature));
}

eCImageResource2 & eCImageResource2::operator=(eCImageResource2 const & a_Source)
{
    if (this != &a_Source)
    {
        eCResource2::operator=(a_Source);
        m_iWidth         = a_Source.m_iWidth;
        m_iHeight        = a_Source.m_iHeight;
        m_enuPixelFormat = a_Source.m_enuPixelFormat;
        std::memcpy(m_au8SkipMips, a_Source.m_au8SkipMips, sizeof(m_au8SkipMips));
        std::memcpy(m_au32Footprints, a_Source.m_au32Footprints, sizeof(m_au32Footprints));
        std::memcpy(m_au8Miniature, a_Source.m_au8Miniature, sizeof(m_au8Miniature));
    }
    return *this;
}

eCImageResource2::~eCImageResource2()
{
    Release(m_pImage);
}

void eCImageResource2::SetWidth(TSI32 const & a_iWidth)
{
    NotifyPropertyValueChangedEnterEx("Width", TSFalse);
    m_iWidth = a_iWidth;
    NotifyPropertyValueChangedExitEx("Width", TSFalse);
}

void eCImageResource2::SetHeight(TSI32 const & a_iHeight)
{
    NotifyPropertyValueChangedEnterEx("Height", TSFalse);
    m_iHeight = a_iHeight;
    NotifyPropertyValueChangedExitEx("Height", TSFalse);
}

void eCImageResource2::SetPixelFormat(bTPropertyContainer<G::eEColorFormat> const & a_enuFormat)
{
    NotifyPropertyValueChangedEnterEx("PixelFormat", TSFalse);
    m_enuPixelFormat = a_enuFormat;
    NotifyPropertyValueChangedExitEx("PixelFormat", TSFalse);
}

TSU32 eCImageResource2::GetSkipMips() const
{
    // Skip counts of 3, 2 and 1 for Low, Medium and High pack to 0x00010203.
    return static_cast<TSU32>(m_au8SkipMips[0]) | static_cast<TSU32>(m_au8SkipMips[1]) << 8 |
           static_cast<TSU32>(m_au8SkipMips[2]) << 16;
}

void eCImageResource2::SetSkipMips(TSU32 const & a_u32SkipMips)
{
    // The casts keep the low eight bits of each shifted value. The top byte of the input is
    // dropped and stored as zero, matching what GetSkipMips returns.
    m_au8SkipMips[0] = static_cast<TSU8>(a_u32SkipMips);
    m_au8SkipMips[1] = static_cast<TSU8>(a_u32SkipMips >> 8);
    m_au8SkipMips[2] = static_cast<TSU8>(a_u32SkipMips >> 16);
    m_au8SkipMips[3] = 0;
}

TSU32 eCImageResource2::GetFootprint(TSI32 a_iQuality) const
{
    // Index 3 is accepted because the stored array has four entries, though UpdateSkipMips fills
    // just the first three and leaves the last at 0.
    return a_iQuality >= 0 && a_iQuality < 4 ? m_au32Footprints[a_iQuality] : 0;
}

TSBool eCImageResource2::OnWrite(bCOStream & a_Stream)
{
    if (!eCResource2::OnWrite(a_Stream))
        return TSFalse;
    // Four footprints and then the miniature, 16 + 16 = 32 bytes. OnRead expects this order and
    // total, so both must change together.
    for (TSU32 u32Footprint : m_au32Footprints)
        a_Stream.Write(u32Footprint);
    a_Stream.Write(m_au8Miniature, sizeof(m_au8Miniature));
    return TSTrue;
}

TSBool eCImageResource2::OnRead(bCIStream & a_Stream)
{
    if (!eCResource2::OnRead(a_Stream))
        return TSFalse;
    // Reads into locals first, so a stream that ends early leaves the footprints and miniature of
    // this object as they were.
    TSU32 au32Footprints[4] = {};
    TSU8  au8Miniature[16]  = {};
    TSU32 u32Read           = 0;
    for (TSU32 & u32Footprint : au32Footprints)
        u32Read += a_Stream.Read(u32Footprint);
    u32Read += a_Stream.Read(au8Miniature, sizeof(au8Miniature));
    if (u32Read != 32 || a_Stream.IsFailed())
    {
        // A cut header takes nothing of these bytes.
        a_Stream.SetFailed();
        return TSFalse;
    }
    std::memcpy(m_au32Footprints, au32Footprints, sizeof(m_au32Footprints));
    std::memcpy(m_au8Miniature, au8Miniature, sizeof(m_au8Miniature));
    return TSTrue;
}

void eCImageResource2::SetImageData(eCGfxImageData * a_pImage)
{
    // The new reference is taken before the old one is dropped. Otherwise, passing the image
    // already held could destroy it in between.
    if (a_pImage)
        a_pImage->AddReference();
    Release(m_pImage);
    m_pImage = a_pImage;
    G::eSGfxLayersDesc Desc;
    if (m_pImage && m_pImage->GetLayersDescription(Desc) == bEResult_Ok)
    {
        m_iWidth         = static_cast<TSI32>(Desc.m_u32Width);
        m_iHeight        = static_cast<TSI32>(Desc.m_u32Height);
        m_enuPixelFormat = Desc.m_enuFormat;
    }
    else
    {
        m_iWidth         = 0;
        m_iHeight        = 0;
        m_enuPixelFormat = G::eEColorFormat_Unknown;
    }
}

eCGfxImageData * eCImageResource2::GetPlaceHolderImageData(TSI32 a_iSlot) const
{
    // The unsigned cast folds both bounds into one test: -1 becomes 4294967295 and is rejected
    // along with 16 and above.
    if (static_cast<TSU32>(a_iSlot) >= static_cast<TSU32>(ms_iPlaceHolderCount))
        return nullptr;
    eCGfxImageData * pPlaceHolder = ms_arrPlaceHolderImages[a_iSlot];
    if (!pPlaceHolder)
        return nullptr;
    TSI32  iPitch = 0, iSlicePitch = 0;
    void * pBits = nullptr;
    if (pPlaceHolder->LockLayer(0, G::eECubeMapFace_PositiveX, 0x2000, iPitch, iSlicePitch, &pBits) != bEResult_Ok ||
        !pBits)
    {
        // A lock can succeed and still give no pointer, in which case it has to be undone before
        // leaving.
        if (pPlaceHolder->IsLocked())
            pPlaceHolder->UnlockLayer(G::eECubeMapFace_PositiveX, 0);
        return nullptr;
    }
    // Overwrites the shared slot, so the result shows this image only until another resource asks
    // for the same slot. The caller gets no reference of its own.
    std::memcpy(pBits, m_au8Miniature, sizeof(m_au8Miniature));
    pPlaceHolder->UnlockLayer(G::eECubeMapFace_PositiveX, 0);
    return pPlaceHolder;
}

void eCImageResource2::UpdateSkipMips(SFolderQuality const & a_Quality, eCGfxImageData & a_Image)
{
    // Old counts are cleared first, so an image that no longer falls under a mount ends with no
    // reduction.
    std::memset(m_au8SkipMips, 0, sizeof(m_au8SkipMips));
    std::memset(m_au32Footprints, 0, sizeof(m_au32Footprints));
    if (a_Quality.bNoMip || a_Quality.strPath.IsEmpty())
        return;
    for (TSI32 q = 0; q < 3; ++q)
    {
        TSI32 iWidth = m_iWidth;
        TSI32 iSkips = a_Quality.aiNumSkipMips[q];
        // With width 1024, MinWidth 256 and NumSkipMips 3, the width goes 1024, 512, 256 and the
        // loop stops with two skips, one allowance unused. The 255 limit keeps the byte counter
        // from wrapping to 0.
        while (iSkips > 0 && iWidth > a_Quality.aiMinWidth[q] && m_au8SkipMips[q] < 255)
        {
            ++m_au8SkipMips[q];
            iWidth /= 2;
            --iSkips;
        }
        if (m_au8SkipMips[q] != 0)
            m_au32Footprints[q] = a_Image.GetResourceSize(m_au8SkipMips[q]);
    }
}

void eCImageResource2::OnCalculateFootprint(TSU32 & a_u32Data, TSU32 &) const
{
    // A stored 0 means no reduction at this quality, so the caller's size is left untouched.
    if (m_au32Footprints[ms_enuQuality] != 0)
        a_u32Data = m_au32Footprints[ms_enuQuality];
}

bool eCImageResource2::OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out)
{
    eCGfxAdmin * pAdmin = eCGfxAdmin::GetInstance();
    if (!pAdmin)
        return false;
    return ImportDataBlock(pAdmin->GetAccessToAssistant(), a_Raw.GetBuffer(), a_Raw.GetDataSize(), a_Raw.GetFilePath(),
                           a_Raw.GetFileName(), a_Out);
}

bool eCImageResource2::ImportDataBlock(eCGfxAssistantAdmin & a_Assistant, void const * a_pRaw, TSU32 a_u32Size,
                                       bCString const & a_strRawPath, bCString const & a_strRawName,
                                       eCResourceOutputStream2 & a_Out)
{
    // Starts with the struct's defaults: if no mount matches, the path stays empty and
    // UpdateSkipMips records no skips.
    SFolderQuality Quality;
    FindQuality(a_strRawPath, Quality);
    void const * pBytes  = a_pRaw;
    TSU32 const  u32Size = a_u32Size;
    if (!pBytes || u32Size == 0)
        return false;
    G::eSGfxImageInfo Info;
    if (a_Assistant.GetImageInfoFromMemory(pBytes, u32Size, Info) != bEResult_Ok)
        return false;
    bool const  bDDS  = Info.m_u32FileFormat == 4;
    // The no-mip flag beats everything, even a DDS file's own levels: 9 stored levels give 9
    // normally and 1 under such a mount.
    TSI32 const iMips = Quality.bNoMip ? 1 : (bDDS ? static_cast<TSI32>(Info.m_u32MipLevels) : 0);

    eCGfxImageData *   pImage = new eCGfxImageData;
    G::eSGfxLayersDesc Desc;
    // The last argument is the number of skipped levels. It is 0 here because the stored data must
    // serve all qualities; ReadDataBlock passes the real count.
    if (pImage->CreateImageFromMemoryExt(G::eEPoolType_System, iMips, pBytes, u32Size, 0) != bEResult_Ok ||
        pImage->GetLayersDescription(Desc) != bEResult_Ok)
    {
        Release(pImage);
        return false;
    }

    // The title: the file name without folder and extension, lower-cased.
    bCString    strTitle = a_strRawName;
    // Only the last extension goes: "Rock.v2.TGA" becomes "rock.v2". A name without a dot is kept
    // whole.
    TSI32 const iDot     = strTitle.ReverseFind('.');
    if (iDot >= 0)
        strTitle = strTitle.Left(iDot);
    strTitle.MakeLower();
    // A DDS file keeps the format it came with, so its title has no influence.
    if (!bDDS)
    {
        bool bConverted = true;
        // Normal maps take their own path and ignore any "dxt" variant in the title. They are
        // brought to A8R8G8B8 before the compression step.
        if (strTitle.Find("_normal") >= 0)
            bConverted = pImage->ConvertInPlace(G::eEColorFormat_A8R8G8B8) == bEResult_Ok &&
                         pImage->CompressNormalMapToDXT5InPlace() == bEResult_Ok;
        else
        {
            // An A8R8G8B8 image titled "leaf" becomes DXT3 and "leaf_dxt5" becomes DXT5, while
            // X8R8G8B8 becomes DXT1 whatever its title.
            G::eEColorFormat const enuTarget =
                HasAlphaGradient(Desc.m_enuFormat) ? AlphaTarget(strTitle) : G::eEColorFormat_DXT1;
            if (enuTarget != Desc.m_enuFormat)
                bConverted = pImage->ConvertInPlace(enuTarget) == bEResult_Ok;
        }
        // The description is fetched again because the one in Desc predates the conversion, and
        // the header must name the stored format.
        if (!bConverted || pImage->GetLayersDescription(Desc) != bEResult_Ok)
        {
            Release(pImage);
            return false;
        }
    }
    m_iWidth         = static_cast<TSI32>(Desc.m_u32Width);
    m_iHeight        = static_cast<TSI32>(Desc.m_u32Height);
    m_enuPixelFormat = Desc.m_enuFormat;
    // Needs m_iWidth set and the conversion done: the width drives the skip counts, and the
    // footprints are measured on the image as stored.
    UpdateSkipMips(Quality, *pImage);
    if (!pImage->SaveToStream(a_Out))
    {
        Release(pImage);
        return false;
    }

    // The miniature: the whole image averaged into one DXT5 block.
    std::memset(m_au8Miniature, 0, sizeof(m_au8Miniature));
    G::eSGfxLayersDesc MiniDesc;
    MiniDesc.m_u32Width         = 4;
    MiniDesc.m_u32Height        = 4;
    MiniDesc.m_u32MipLevels     = 1;
    MiniDesc.m_enuFormat        = G::eEColorFormat_DXT5;
    MiniDesc.m_enuPool          = G::eEPoolType_Managed;
    eCGfxImageData * pMiniature = new eCGfxImageData;
    // The image is already written at this point, so a failure in this part leaves a zeroed
    // miniature and the import still succeeds.
    if (pMiniature->Create(MiniDesc) == bEResult_Ok &&
        pMiniature->ConvertFrom(*pImage, G::eECopyFilter_Linear, false) == bEResult_Ok)
    {
        TSI32  iPitch = 0, iSlicePitch = 0;
        void * pBits = nullptr;
        if (pMiniature->LockLayer(0, G::eECubeMapFace_PositiveX, 0, iPitch, iSlicePitch, &pBits) == bEResult_Ok &&
            pBits)
            std::memcpy(m_au8Miniature, pBits, sizeof(m_au8Miniature));
        // Checked apart from the copy, so that a lock without a usable pointer is also released.
        if (pMiniature->IsLocked())
            pMiniature->UnlockLayer(G::eECubeMapFace_PositiveX, 0);
    }
    Release(pMiniature);
    Release(pImage);
    return true;
}

bool eCImageResource2::OnLoadData(eCResourceInputStream2 & a_Data)
{
    // Data of another revision is refused before any byte of it is interpreted.
    if (a_Data.GetDataRevision() != GetClassDataRevision())
        return false;
    return ReadDataBlock(a_Data.GetBuffer(), a_Data.GetDataSize());
}

bool eCImageResource2::ReadDataBlock(void const * a_pData, TSU32 a_u32Size)
{
    if (!a_pData || a_u32Size == 0)
        return false;
    eCGfxImageData * pImage = new eCGfxImageData;
    // The current preset selects the skip byte. With 2 skips, a 1024-wide image is loaded from its
    // 256-wide level down.
    if (pImage->CreateImageFromMemoryExt(G::eEPoolType_Managed, -1, a_pData, a_u32Size, m_au8SkipMips[ms_enuQuality]) !=
        bEResult_Ok)
    {
        Release(pImage);
        return false;
    }
    // The old image goes only after the new one exists. The new object's first reference passes to
    // m_pImage, so none is added.
    Release(m_pImage);
    m_pImage = pImage;
    return true;
}

void eCImageResource2::OnSaveData(eCResourceOutputStream2 & a_Out)
{
    // Without an image nothing is written, and no error is raised.
    if (m_pImage)
        m_pImage->SaveToStream(a_Out);
}

void eCImageResource2::OnUnloadData()
{
    // Drops just this resource's reference and clears the pointer, after which samplers fall back
    // to the place-holder. The header values stay.
    Release(m_pImage);
}

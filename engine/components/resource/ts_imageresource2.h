#ifndef TS_IMAGERESOURCE2_H_INCLUDED
#define TS_IMAGERESOURCE2_H_INCLUDED

// eCImageResource2: the resource kind of textures. Compiled extension
// "._ximg", data revision "IM04"; the data block is the image in the DDS form
// the graphics device writes. Its header carries width, height, pixel format,
// how many top mip levels each quality preset drops ("SkipMips", one byte per
// quality: Low, Medium, High), the data size at each quality and a 4×4 DXT5
// miniature of the whole image, so the cache budgets memory and shaders show
// something before the data arrives.
//
// The kind also owns the texture quality: the preset read from
// "/Engine/Cache/Preset" and the mounts under "/Engine/Cache/Image/Mounts",
// path fragments that choose per quality how many levels of the images below
// them are skipped. While an image is not loaded, a shader binds one of 16
// shared 4×4 place-holders filled with the image's miniature.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/components/resource/ts_resource2.h"

class eCGfxAssistantAdmin;
class eCGfxImageData;

TS_DECLARE_PROPERTY_ENUM(eCGfxShared::eEColorFormat)

class ENGINE_EXPORT eCImageResource2 : public eCResource2
{
    TS_DECLARE_PROPERTYOBJECT(eCImageResource2, eCResource2)

public:
    static TSU32    GetClassDataRevision() { return MakeRevision('I', 'M', '0', '4'); }
    static bCString GetClassCompiledExt() { return bCString("._ximg"); }

    enum EQuality : TSI32
    {
        EQuality_Low    = 0,
        EQuality_Medium = 1,
        EQuality_High   = 2
    };
    static constexpr TSI32 ms_iPlaceHolderCount = 16;

    // One mount: where it applies and, per quality, the narrowest width that
    // still loses a level and how many levels at most.
    struct SFolderQuality
    {
        bCString strMount;
        bCString strPath;
        bool     bNoMip           = false;
        TSI32    aiMinWidth[3]    = {2, 2, 2};
        TSI32    aiNumSkipMips[3] = {0, 0, 0};
    };

    // Reads the mounts, then makes the place-holders.
    static void StaticInit();
    // Releases the place-holders and forgets the mounts.
    static void StaticShutdown();
    // Reads the quality preset: "low", "medium" (any case), else High.
    static void ApplyConfiguration();
    // Around a device reset: the place-holders go and come back.
    static bEResult ResetResources();
    static bEResult RestoreResources();

    static EQuality                           GetQuality() { return ms_enuQuality; }
    static bTObjArray<SFolderQuality> const & GetFolderQualities();

public:
    eCImageResource2();
    eCImageResource2(eCImageResource2 const & a_Source);
    eCImageResource2 & operator=(eCImageResource2 const & a_Source);
    ~eCImageResource2() override;

public:
    bCString           GetCompiledExt() const override { return GetClassCompiledExt(); }
    TSU32              GetDataRevision() const override { return GetClassDataRevision(); }
    eCImageResource2 * QueryImage() override { return this; }
    void               OnCalculateFootprint(TSU32 & a_u32Data, TSU32 & a_u32Overhead) const override;
    bool               OnImportData(eCResourceInputStream2 & a_Raw, eCResourceOutputStream2 & a_Out) override;
    bool               OnLoadData(eCResourceInputStream2 & a_Data) override;
    void               OnSaveData(eCResourceOutputStream2 & a_Out) override;
    void               OnUnloadData() override;
    // The four footprints and the miniature follow the properties.
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

public:
    // The setters send the property-change notifications around the assignment.
    TSI32 const &                                           GetWidth() const { return m_iWidth; }
    TSI32 &                                                 AccessWidth() { return m_iWidth; }
    void                                                    SetWidth(TSI32 const & a_iWidth);
    TSI32 const &                                           GetHeight() const { return m_iHeight; }
    TSI32 &                                                 AccessHeight() { return m_iHeight; }
    void                                                    SetHeight(TSI32 const & a_iHeight);
    bTPropertyContainer<eCGfxShared::eEColorFormat> const & GetPixelFormat() const { return m_enuPixelFormat; }
    bTPropertyContainer<eCGfxShared::eEColorFormat> &       AccessPixelFormat() { return m_enuPixelFormat; }
    void SetPixelFormat(bTPropertyContainer<eCGfxShared::eEColorFormat> const & a_enuFormat);
    // Byte 0 Low, byte 1 Medium, byte 2 High, byte 3 zero.
    TSU32 GetSkipMips() const;
    void  SetSkipMips(TSU32 const & a_u32SkipMips);
    // The data size at each quality (0: no reduction) and the miniature block.
    TSU32        GetFootprint(TSI32 a_iQuality) const;
    TSU8 const * GetMiniature() const { return m_au8Miniature; }

    eCGfxImageData * GetImageData() const { return m_pImage; }
    // An image built in memory: width, height and format follow it (0, 0 and
    // Unknown for null) without notification.
    void SetImageData(eCGfxImageData * a_pImage);
    // The place-holder of the slot filled with this image's miniature; null
    // for a slot outside 0-15, while the device is reset, or when it cannot
    // be locked.
    eCGfxImageData * GetPlaceHolderImageData(TSI32 a_iSlot) const;

    // OnImportData's work over the raw file's bytes, its virtual path (which
    // selects the mount) and its name (whose title selects the format), with
    // the assistant that reads image files: the image in its stored format
    // written to the output, and the header's width, height, format, skip
    // counts, footprints and miniature set.
    bool ImportDataBlock(eCGfxAssistantAdmin & a_Assistant, void const * a_pRaw, TSU32 a_u32Size,
                         bCString const & a_strRawPath, bCString const & a_strRawName, eCResourceOutputStream2 & a_Out);
    // OnLoadData's reader over the data block's bytes (a DDS image): loads it
    // without the levels the current quality skips. False, keeping the image
    // held before, when the device cannot make an image of them.
    bool ReadDataBlock(void const * a_pData, TSU32 a_u32Size);
    // The skip counts and footprints of an image (of this resource's width)
    // under a mount: per quality, one level for each halving while the width
    // is above MinWidth, at most NumSkipMips; nothing without a mount or with
    // its no-mip flag.
    void UpdateSkipMips(SFolderQuality const & a_Quality, eCGfxImageData & a_Image);

private:
    static bool FindQuality(bCString const & a_strPath, SFolderQuality & a_Quality);

    static EQuality         ms_enuQuality;
    static eCGfxImageData * ms_arrPlaceHolderImages[ms_iPlaceHolderCount];

    TSI32                                           m_iWidth  = 0;
    TSI32                                           m_iHeight = 0;
    bTPropertyContainer<eCGfxShared::eEColorFormat> m_enuPixelFormat;
    eCGfxImageData *                                m_pImage            = nullptr;
    TSU8                                            m_au8SkipMips[4]    = {};
    TSU32                                           m_au32Footprints[4] = {};
    TSU8                                            m_au8Miniature[16]  = {};
};

#endif

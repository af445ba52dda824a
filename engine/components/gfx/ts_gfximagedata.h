#ifndef TS_GFXIMAGEDATA_H_INCLUDED
#define TS_GFXIMAGEDATA_H_INCLUDED

// eCGfxImageData: the engine's texture, a 2D texture, a cube map or a volume
// texture (or a video played into a texture), by its layers description:
// cube flag 1 makes a cube map, else a depth above 0 a volume. It is made
// empty from a description, loaded from image bytes or a file through the
// interface device, imported from a raw image file with processing chosen by
// tags in the file name, stored in and read from its own "K4IMG" stream,
// converted between formats and mip chains in place, and bound to one of 16
// texture units when executed.
//
// Everything read from a stream is checked against the writer's own limits
// before anything is created: a side that is a power of two up to 2048, a
// listed format, a level count within the chain, and the bytes of every level
// present in the stream. Pixels read from a stream are written through a
// writable lock.
//
// Results: 1 success, 0 failure; `LockRect` on a volume answers 2 (not
// supported), a video that cannot be opened and an import whose file cannot
// be read answer 4.

#include "engine/components/gfx/ts_gfxobject.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class bCIStream;
class bCOStream;
class bCMemoryStream;
class bCRect;
class bCString;
class eCVideoPlayer;

class ENGINE_EXPORT eCGfxImageData : public eCGfxObject
{
    TS_DECLARE_PROPERTYOBJECT(eCGfxImageData, eCGfxObject)

public:
    typedef eCGfxShared G;
    // (user value, width, height, keep-mips flag): whether the size is
    // acceptable to load.
    typedef bool (*eFLoadMaxMipmapCallback)(TSU32 a_u32UserData, TSU32 a_u32Width, TSU32 a_u32Height,
                                            bool & a_bKeepMips);

    // The result of an operation that is not supported (a volume's
    // `LockRect`) and of a video or import file that cannot be read.
    static constexpr bEResult ms_enuNotSupported = static_cast<bEResult>(2);
    static constexpr bEResult ms_enuUnreadable   = static_cast<bEResult>(4);

    eCGfxImageData();
    eCGfxImageData(eCGfxImageData const & a_Source);
    ~eCGfxImageData() override;

public:
    TSU16  GetVersion() const override;
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    using eCGfxObject::Create;
    bEResult Create(G::eEColorFormat a_enuFormat);
    bEResult Create(G::eSGfxLayersDesc const & a_Desc);
    void     Destroy() override;
    // Defaults of every member; frees nothing.
    void Invalidate();

    bEResult CreateImageFromMemory(G::eEPoolType a_enuPool, TSU32 a_u32Mips, void * a_pData, TSU32 a_u32Size,
                                   TSU8 a_u8Skip);
    bEResult CreateImageFromMemoryExt(G::eEPoolType a_enuPool, TSI32 a_iMips, void const * a_pData, TSU32 a_u32Size,
                                      TSU8 a_u8Skip);
    bEResult CreateImageFromFile(G::eEPoolType a_enuPool, TSU32 a_u32Mips, char * a_pcName, TSU8 a_u8Skip);
    // The raw-image importer. Unlike loading, a file that cannot be opened or
    // read is a failure (4): the image has no interface object then.
    bEResult Import(bCString const & a_strName, bool a_bManaged);
    // False without an object, while locked, or for a volume.
    bool SaveToStream(bCMemoryStream & a_Stream);

    bEResult                   GetLayersDescription(G::eSGfxLayersDesc & a_Desc) const;
    G::eSGfxLayersDesc const & GetLayersDescription() const { return m_Desc; }
    // A number that grows with every image object made (copies included):
    // an order of images that does not depend on their addresses.
    TSU64    GetCreationSerial() const { return m_u64CreationSerial; }
    bEResult LockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked,
                      tagRECT const * a_pRect, TSU32 a_u32Flags);
    bEResult UnlockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level);
    bEResult LockLayer(TSU32 a_u32Level, G::eECubeMapFace a_enuFace, TSU32 a_u32Flags, TSI32 & a_iPitch,
                       TSI32 & a_iSlicePitch, void ** a_ppBits);
    bEResult UnlockLayer(G::eECubeMapFace a_enuFace, TSU32 a_u32Level);
    bool     IsLocked() const { return m_bLocked; }
    // 0 (the unit kept) above 15.
    bEResult        SetUnitNumber(TSU32 a_u32Unit);
    bEResult        GetUnitNumber(TSU32 & a_u32Unit) const;
    bEResult        SetMipMapCountForRead(TSU32 a_u32Count);
    bEResult        GetMipMapCountForRead(TSU32 & a_u32Count) const;
    bEResult        UseDefaultPoolForRead(bool a_bUse);
    bEResult        GetRenderTargetHandle(G::eECubeMapFace a_enuFace, void *& a_pHandle);
    bEResult        GetRenderTargetData(G::eECubeMapFace a_enuFace, eCGfxImageData * a_pTarget, TSI32 a_iLevel);
    eCVideoPlayer * GetVideoPlayer() const { return m_pVideoPlayer; }
    TSU32           GetResourceSize(TSI32 a_iSkip) const;
    // The interface object (texture, cube map or volume by kind), or null.
    eCAPIRefCounted * GetAPIObject() const { return m_pObject; }

    bEResult GenerateMipMaps(TSU32 a_u32Level, G::eECopyFilter a_enuFilter);
    // Cube maps and volumes convert only in place (format and levels):
    // these answer 0.
    bEResult ConvertCubeMap(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag);
    bEResult ConvertVolume(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag);
    bEResult ConvertVolumeInPlace(G::eEColorFormat a_enuFormat);
    bEResult ConvertVolumeInPlace(TSI32 a_iSkip);
    bEResult ConvertFrom(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag);
    bEResult ConvertInPlace(G::eEColorFormat a_enuFormat);
    // Drops the top `a_iSkip` levels.
    bEResult ConvertInPlace(TSI32 a_iSkip);
    bEResult ComputeNormalMap(eCGfxImageData & a_Source, G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel,
                              TSF32 a_fAmplitude);
    bEResult ComputeNormalMapInPlace(G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel, TSF32 a_fAmplitude);
    // Red to alpha, green kept, red and blue 0, then DXT5.
    bEResult CompressNormalMapToDXT5InPlace();

    bEResult Execute() override;

    static void             sSetMasterImageData(TSU32 a_u32Unit, eCGfxImageData * a_pImage);
    static eCGfxImageData * sGetMasterImageData(TSU32 a_u32Unit);
    static eCGfxImageData * sGetActiveImageData(TSU32 a_u32Unit);
    static void             sSetImageDataExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback);
    static void             sEnableOptimization();
    static void             sDisableOptimization();
    static void             sResetCachedStates();
    static void             SetImageLoadMaxMipmapCallback(eFLoadMaxMipmapCallback a_pfnCallback, TSU32 a_u32UserData);
    // Sets the description's mip count and complete size; `a_iSkip` above 0
    // leaves the first levels out of the size, -1 forces one level. The
    // count follows the short side (a DXT chain ends at its last level whose
    // short side is 4); the size is that of g_GfxMipChainBytes.
    static void FillResourceSizeAndLevelCount(G::eSGfxLayersDesc & a_Desc, TSI32 a_iSkip);

public:
    // What the interface object is: from the layer description.
    enum class EKind
    {
        Texture,
        CubeMap,
        Volume
    };
    EKind Kind() const;

protected:
    bEResult CreateLayers(G::eSGfxLayersDesc const & a_Desc);
    bEResult DestroyLayers();
    bEResult WrapAPITexture(eCAPITexture * a_pTexture, G::eSGfxLayersDesc & a_Desc);
    bEResult FillImageFromMemory(G::eSGfxLayersDesc & a_Desc, void * a_pData, TSU32 a_u32Size, TSU8 a_u8Skip);
    bEResult FillImageFromFile(G::eSGfxLayersDesc & a_Desc, char * a_pcName, TSU8 a_u8Skip);
    bEResult SaveImageToFile(char * a_pcName);
    bEResult SaveImageToMemory(bCMemoryStream & a_Stream);
    bEResult UpdateCompleteSize(TSI32 a_iSkip, TSU32 * a_pu32Size);
    bool     HasAlphaLayer(bCString const & a_strFile);
    bEResult GetTextureHandle(eCAPITexture ** a_ppTexture);
    // The 2D texture's copies to and from the current render target and
    // between surfaces; 0 without the objects or for another kind.
    bEResult CopyCurrentRTToImage(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget);
    bEResult CopyImageToCurrentRT(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget);
    bEResult LoadSurfaceFromSurface(TSU32 a_u32Level, void const * a_pPalette, bCRect const * a_pRect,
                                    eCGfxImageData * a_pSource, TSU32 a_u32SourceLevel, void const * a_pSourcePalette,
                                    bCRect const * a_pSourceRect, TSU32 a_u32Filter, TSU32 a_u32ColourKey);
    bEResult ConvertTexture(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag);
    bEResult ConvertTextureInPlace(G::eEColorFormat a_enuFormat);
    bEResult ConvertTextureInPlace(TSI32 a_iSkip);
    bEResult ConvertCubeMapInPlace(G::eEColorFormat a_enuFormat);
    bEResult ConvertCubeMapInPlace(TSI32 a_iSkip);

private:
    // The assistant offers the protected loading, saving and copying to
    // engine code.
    friend class eCGfxAssistantAdmin;

    eCAPITexture * Texture() const { return static_cast<eCAPITexture *>(m_pObject); }
    eCAPICubeMap * CubeMap() const { return static_cast<eCAPICubeMap *>(m_pObject); }
    eCAPIVolume *  Volume() const { return static_cast<eCAPIVolume *>(m_pObject); }
    void           ReleaseObject();
    bEResult       CreateVideoImage();
    // Applies `a_fnPixel` to every 32-bit pixel of every level (face 6).
    template <typename F> bEResult ForEachPixel(F && a_fnPixel);
    bEResult                       ReplaceObjectConverted(G::eSGfxLayersDesc const & a_NewDesc, TSI32 a_iSkip);

    G::eSGfxLayersDesc m_Desc;
    G::eEColorFormat   m_enuTargetFormat   = G::eEColorFormat_Unknown;
    bool               m_bLocked           = false;
    TSU32              m_u32MipCountRead   = 0;
    bool               m_bDefaultPoolRead  = false;
    eCAPIRefCounted *  m_pObject           = nullptr; // eCAPITexture, eCAPICubeMap or eCAPIVolume by kind
    eCVideoPlayer *    m_pVideoPlayer      = nullptr;
    TSU64              m_u64CreationSerial = NextCreationSerial();

    static TSU64 NextCreationSerial();

    static eCGfxExecuteState       ms_State;
    static eFLoadMaxMipmapCallback ms_pfuncLoadMaxMipmapCallback;
    static TSU32                   ms_u32UserData;
};

#endif

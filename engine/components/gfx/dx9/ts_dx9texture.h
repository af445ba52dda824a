#ifndef TS_DX9TEXTURE_H_INCLUDED
#define TS_DX9TEXTURE_H_INCLUDED

// eCDX9Texture and eCDX9Volume: the Direct3D 9 back end of 2D textures (also
// render targets and glyph sheets) and volume textures. The device creates
// them (eCDX9Device::CreateTexture ...); creation reports success through a
// flag, and an object whose creation failed has no Direct3D resource, so
// every operation on it answers 0.
//
// Each holds its Direct3D object with two references (the creation's and one
// more); destruction gives back the first and, when references remain, the
// second. A texture wrapped around a texture someone else owns (a font's
// glyph sheet) holds and gives back one. Nothing guards the release: a
// reference-count fault elsewhere shows where it happens.
//
// The class-wide hooks count locks and binds for the gauges; the lowest-mip
// switch makes every texture sample only its smallest level, applied lazily
// at the texture's next bind.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class ENGINE_EXPORT eCDX9Texture : public eCAPITexture
{
public:
    ~eCDX9Texture() override;

    bEResult LockRect(TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked, tagRECT const * a_pRect,
                      TSU32 a_u32Flags) override;
    bEResult UnlockRect(TSU32 a_u32Level) override;
    bEResult LockImageLayer(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piPitch, void ** a_ppBits) override;
    bEResult UnlockImageLayer(TSU32 a_u32Level) override;
    bEResult GetRenderTargetHandle(void ** a_ppSurface) override;
    bEResult SetTexture(TSU32 a_u32Sampler) override;
    bEResult ComputeNormalMap(eCAPITexture * a_pSource, G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel,
                              TSF32 a_fAmplitude) override;
    bEResult ConvertFrom(eCAPITexture * a_pSource, G::eECopyFilter a_enuFilter, bool a_bFlag,
                         TSI32 a_iLevelOffset) override;
    bEResult GenerateTextureMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter) override;
    // By the path's extension: ".JPG", ".BMP", ".TGA" and ".DDS" (any case);
    // any other saves DDS data under the path. 0 when saving fails, the file
    // does not open or not every byte reaches it.
    bEResult SaveTextureToFile(char * a_pcPath) override;
    // DDS data at the stream's position; the stream then stands at 0. 0
    // when nothing was saved.
    bEResult SaveTextureToMemory(bCMemoryStream & a_Stream) override;
    bEResult CopyCurrentRTToImage(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget) override;
    bEResult CopyImageToCurrentRT(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget) override;
    bEResult CopySurface(eCAPITexture * a_pSource) override;
    bEResult LoadSurfaceFromSurface(TSU32 a_u32Level, void const * a_pPalette, bCRect const * a_pRect,
                                    eCAPITexture * a_pSource, TSU32 a_u32SourceLevel, void const * a_pSourcePalette,
                                    bCRect const * a_pSourceRect, TSU32 a_u32Filter, TSU32 a_u32ColourKey) override;
    bEResult GetRenderTargetData(eCAPITexture * a_pTarget, TSI32 a_iLevel) override;

    // The Direct3D texture, no reference added.
    bEResult GetTextureHandle(IDirect3DTexture9 ** a_ppTexture);

    static void sSetTextureLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sSetTextureActCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sEnableOptimization();
    static void sDisableOptimization();
    static void sForceLowestMipMapLevel(bool a_bForce);
    static bool sGetForceLowestMipMapLevel();

protected:
    friend class eCDX9Device;
    friend class eCDX9Font;

    // From a description.
    eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated);
    // From an image file or its bytes, with top levels of a DDS file
    // skipped; the description receives what was made.
    eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath,
                 bool & a_bCreated);
    eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void const * a_pData,
                 TSU32 a_u32Size, bool & a_bCreated);
    // Around a texture someone else owns, with one added reference; the
    // description receives the texture's.
    eCDX9Texture(IDirect3DTexture9 * a_pTexture, eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc);

    static eCAPIDevice::eFRegisterCall ms_pRegTextureLock;
    static eCAPIDevice::eFRegisterCall ms_pRegTextureSwitch;
    static bool                        ms_bOptimize;
    static bool                        ms_bForceLowestMipMapLevel;

private:
    bool Load(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath, void const * a_pData, TSU32 a_u32Size);
    IDirect3DDevice9 * D3DDevice() const;

    eCDX9Device *       m_pDevice       = nullptr;
    IDirect3DTexture9 * m_pTexture      = nullptr;
    bool                m_bLowestMip    = false; // the level-of-detail setting last applied
    TSU32               m_u32References = 2;
};

class ENGINE_EXPORT eCDX9Volume : public eCAPIVolume
{
public:
    ~eCDX9Volume() override;

    bEResult LockVolumeBox(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piRowPitch, TSI32 * a_piSlicePitch,
                           void ** a_ppBits) override;
    bEResult UnlockVolumeBox(TSU32 a_u32Level) override;
    bEResult SetVolume(TSU32 a_u32Sampler) override;
    bEResult GenerateVolumeMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter) override;

    // The Direct3D volume texture, no reference added.
    bEResult GetTextureHandle(IDirect3DVolumeTexture9 ** a_ppTexture);

    static void sSetVolumeLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sSetVolumeActCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sEnableOptimization();
    static void sDisableOptimization();

protected:
    friend class eCDX9Device;

    eCDX9Volume(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated);

    static eCAPIDevice::eFRegisterCall ms_pRegVolumeLock;
    static eCAPIDevice::eFRegisterCall ms_pRegVolumeSwitch;
    static bool                        ms_bOptimize;

private:
    eCDX9Device *             m_pDevice = nullptr;
    IDirect3DVolumeTexture9 * m_pVolume = nullptr;
};

// Saving helpers the image classes of the back end share.
namespace dx9
{
    // The D3DX file format an extension names (".JPG", ".BMP", ".TGA",
    // ".DDS", any case); false for another.
    bool FormatOfExtension(char const * a_pcPath, D3DXIMAGE_FILEFORMAT & a_enuFormat);
    // Writes the bytes as a new engine file at the path; false, with the
    // message followed by the path and "!" to the debug output, when the
    // file does not open, and false when not every byte reaches it.
    bool WriteFile(char const * a_pcPath, void const * a_pData, TSU32 a_u32Size, char const * a_pcOpenFailure);
    // Copies a saved image to the stream's position and rewinds the stream;
    // false without bytes or when the stream cannot hold them.
    bool CopyToStream(ID3DXBuffer * a_pBuffer, bCMemoryStream & a_Stream);
    // A texture (2D or cube) saved in the format and written as a new
    // engine file at the path (WriteFile); false when saving fails.
    bool SaveTexture(IDirect3DBaseTexture9 * a_pTexture, D3DXIMAGE_FILEFORMAT a_enuFormat, char const * a_pcPath,
                     char const * a_pcOpenFailure);
    // What loading a texture or cube map from a file or its bytes settles
    // first: a single-level scratch description of no size takes the
    // image's size, and a skip count not below an explicit level count
    // becomes that count minus 1. Returns the D3DX mip filter (box) with
    // the skip count in it.
    TSU32 PrepareLoad(eCGfxShared::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath, void const * a_pData,
                      TSU32 a_u32Size);
    // The texture's DDS data at the stream's position (CopyToStream).
    bool SaveTextureToStream(IDirect3DBaseTexture9 * a_pTexture, bCMemoryStream & a_Stream);
    // Gives back the references an object holds, one and, when some remain
    // and it holds two, the other.
    template <typename T> void ReleaseHeld(T *& a_pObject, TSU32 a_u32References)
    {
        T * pObject = a_pObject;
        a_pObject   = nullptr;
        if (pObject && pObject->Release() > 0 && a_u32References > 1)
            pObject->Release();
    }
} // namespace dx9

#endif

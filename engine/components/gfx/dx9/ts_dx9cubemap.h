#ifndef TS_DX9CUBEMAP_H_INCLUDED
#define TS_DX9CUBEMAP_H_INCLUDED

// eCDX9CubeMap: the Direct3D 9 back end of cube maps (six square faces of
// levels, the edge given by the description's width). The device creates it
// from a description, an image file or image bytes; an object whose creation
// failed has no cube texture and answers every operation with 0. It holds
// the cube texture with two references, given back at destruction.
//
// Cube maps are saved as DDS only, whatever the path's extension.

#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/ts_gfxrecords.h"

class ENGINE_EXPORT eCDX9CubeMap : public eCAPICubeMap
{
public:
    ~eCDX9CubeMap() override;

    bEResult LockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked,
                      tagRECT const * a_pRect, TSU32 a_u32Flags) override;
    bEResult UnlockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level) override;
    bEResult LockCubeMapLayer(TSU32 a_u32Level, G::eECubeMapFace a_enuFace, TSU32 a_u32Flags, TSI32 * a_piPitch,
                              void ** a_ppBits) override;
    bEResult UnlockCubeMapLayer(G::eECubeMapFace a_enuFace, TSU32 a_u32Level) override;
    bEResult GetRenderTargetHandle(G::eECubeMapFace a_enuFace, void ** a_ppSurface) override;
    bEResult SetCubeMap(TSU32 a_u32Stage) override;
    // Each face's levels below the smaller level count from the source's
    // levels `a_iSkip` further down.
    bEResult ConvertFrom(eCAPICubeMap * a_pSource, G::eECopyFilter a_enuFilter, bool a_bFlag, TSI32 a_iSkip) override;
    bEResult GenerateCubeMapMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter) override;
    bEResult GetRenderTargetData(G::eECubeMapFace a_enuFace, eCAPITexture * a_pTarget, TSI32 a_iLevel) override;
    // DDS data under the path (a diagnostic names another extension); 0 when
    // saving fails, the file does not open or not every byte reaches it.
    bEResult SaveTextureToFile(char * a_pcPath) override;
    // DDS data at the stream's position, the stream then at 0; 0 when
    // nothing was saved.
    bEResult SaveTextureToMemory(bCMemoryStream & a_Stream) override;

    static void sSetCubemapLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook);
    static void sSetCubemapActCallback(eCAPIDevice::eFRegisterCall a_pfnHook);

protected:
    friend class eCDX9Device;
    friend class eCDX9Effect;

    eCDX9CubeMap(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated);
    // From an image file or its bytes (a DDS cube map), top levels skipped.
    eCDX9CubeMap(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath,
                 void const * a_pData, TSU32 a_u32Size, bool & a_bCreated);

    bEResult GetTextureHandle(IDirect3DCubeTexture9 ** a_ppTexture);

    static eCAPIDevice::eFRegisterCall ms_pRegCubemapLock;
    static eCAPIDevice::eFRegisterCall ms_pRegCubemapSwitch;

private:
    eCDX9Device *           m_pDevice = nullptr;
    IDirect3DCubeTexture9 * m_pCube   = nullptr;
};

#endif

// The device's resource operations: the factories of textures, cube maps,
// volumes, buffers, fonts, sprites and primitives, image information, the
// format check, saving the back buffer, the lowest-mip switch and the lock
// and bind hooks of the resource classes.

#include "engine/components/gfx/dx9/ts_dx9buffers.h"
#include "engine/components/gfx/dx9/ts_dx9cubemap.h"
#include "engine/components/gfx/dx9/ts_dx9device.h"
#include "engine/components/gfx/dx9/ts_dx9font.h"
#include "engine/components/gfx/dx9/ts_dx9primitive.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

#include <cstring>

namespace
{
    // A factory's end: the object goes out even when its creation failed
    // (the caller releases it); the result is the creation's. The flag is
    // taken by reference: the object's construction, another argument of
    // the same call, sets it, and arguments are evaluated in no set order.
    template <typename T, typename I> bEResult HandOut(T * a_pObject, bool const & a_bCreated, I ** a_ppOut)
    {
        // With no out pointer nobody could release the object later, so its one reference is given
        // back here and the call fails.
        if (a_ppOut)
            *a_ppOut = a_pObject;
        else if (a_pObject)
            a_pObject->Release();
        // A failure can still come with a non-null object, so a caller has to look at the pointer
        // as well as the result. The flag is read here, after all arguments were evaluated, so the
        // constructor has already set it.
        return a_pObject && a_bCreated && a_ppOut ? bEResult_Ok : bEResult_False;
    }

    // The refusal of a factory that never reached its constructor. Clearing the caller's pointer
    // matters because HandOut's failures leave an object to release; here the same clean-up code
    // finds null instead of an old address.
    template <typename I> bEResult NoDevice(I ** a_ppOut)
    {
        if (a_ppOut)
            *a_ppOut = nullptr;
        return bEResult_False;
    }

    // Hooks are optional. The factories run theirs before the constructor, so a hook also sees
    // attempts that then fail, but not those turned away by the device or path check.
    void Call(eCAPIDevice::eFRegisterCall a_pfnHook)
    {
        if (a_pfnHook)
            a_pfnHook();
    }
} // namespace

// --- factories ------------------------------------------------------------------------------

bEResult eCDX9Device::CreatePrimititve(eCAPIPrimitive ** a_ppPrimitive)
{
    // The one factory here that works without a Direct3D device and runs no hook: the primitive
    // gets the engine's device object, not `m_pDevice`.
    if (!a_ppPrimitive)
        return bEResult_False;
    *a_ppPrimitive = new eCDX9Primitive(this);
    return *a_ppPrimitive ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::CreateIndexData(G::eSGfxIndexBufDesc const & a_Desc, eCAPIIndexData ** a_ppData)
{
    // The device test stands before the hook and the constructor, because the constructor is given
    // the raw `m_pDevice`.
    if (!m_pDevice)
        return NoDevice(a_ppData);
    Call(ms_pRegIndexBufferCreate);
    // The flag starts as false, so a constructor that gives up without touching it counts as a
    // failed creation. The other factories that use HandOut rely on the same start value.
    bool bCreated = false;
    return HandOut(new eCDX9IndexData(a_Desc, m_pDevice, bCreated), bCreated, a_ppData);
}

bEResult eCDX9Device::CreateVertexData(G::eSGfxVertexBufDesc const & a_Desc, eCAPIVertexData ** a_ppData)
{
    if (!m_pDevice)
        return NoDevice(a_ppData);
    Call(ms_pRegVertexBufferCreate);
    bool bCreated = false;
    return HandOut(new eCDX9VertexData(a_Desc, m_pDevice, bCreated), bCreated, a_ppData);
}

bEResult eCDX9Device::CreateTexture(G::eSGfxLayersDesc const & a_Desc, eCAPITexture ** a_ppTexture)
{
    if (!m_pDevice)
        return NoDevice(a_ppTexture);
    Call(ms_pRegTextureCreate);
    bool bCreated = false;
    return HandOut(new eCDX9Texture(this, a_Desc, bCreated), bCreated, a_ppTexture);
}

// The description is not const here, unlike in CreateTexture: the constructor gets it by reference
// and can write to it, so a caller should not reuse it as if it were unchanged.
bEResult eCDX9Device::CreateTextureFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                            eCAPITexture ** a_ppTexture)
{
    // A missing path is answered like a missing device: the out pointer is cleared and no hook
    // runs.
    if (!m_pDevice || !a_pcPath)
        return NoDevice(a_ppTexture);
    Call(ms_pRegTextureCreate);
    bool bCreated = false;
    return HandOut(new eCDX9Texture(this, a_Desc, a_u8Skip, a_pcPath, bCreated), bCreated, a_ppTexture);
}

bEResult eCDX9Device::CreateTextureFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData,
                                              TSU32 a_u32Size, eCAPITexture ** a_ppTexture)
{
    // The data pointer and size go on as they come. CreateImageFromMemory tests the pointer for
    // null before it calls this method.
    if (!m_pDevice)
        return NoDevice(a_ppTexture);
    Call(ms_pRegTextureCreate);
    bool bCreated = false;
    return HandOut(new eCDX9Texture(this, a_Desc, a_u8Skip, static_cast<void const *>(a_pData), a_u32Size, bCreated),
                   bCreated, a_ppTexture);
}

bEResult eCDX9Device::CreateCubeMap(G::eSGfxLayersDesc const & a_Desc, eCAPICubeMap ** a_ppCubeMap)
{
    if (!m_pDevice)
        return NoDevice(a_ppCubeMap);
    Call(ms_pRegCubemapCreate);
    bool bCreated = false;
    return HandOut(new eCDX9CubeMap(this, a_Desc, bCreated), bCreated, a_ppCubeMap);
}

bEResult eCDX9Device::CreateCubeMapFromFile(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char * a_pcPath,
                                            eCAPICubeMap ** a_ppCubeMap)
{
    if (!m_pDevice || !a_pcPath)
        return NoDevice(a_ppCubeMap);
    Call(ms_pRegCubemapCreate);
    bool bCreated = false;
    // One cube map constructor serves both sources: a path with null data and size 0 here, a null
    // path with data and size in CreateCubeMapFromMemory. Exactly one of the two is meant to be
    // filled.
    return HandOut(new eCDX9CubeMap(this, a_Desc, a_u8Skip, a_pcPath, nullptr, 0, bCreated), bCreated, a_ppCubeMap);
}

bEResult eCDX9Device::CreateCubeMapFromMemory(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void * a_pData,
                                              TSU32 a_u32Size, eCAPICubeMap ** a_ppCubeMap)
{
    if (!m_pDevice)
        return NoDevice(a_ppCubeMap);
    Call(ms_pRegCubemapCreate);
    bool bCreated = false;
    return HandOut(new eCDX9CubeMap(this, a_Desc, a_u8Skip, nullptr, a_pData, a_u32Size, bCreated), bCreated,
                   a_ppCubeMap);
}

bEResult eCDX9Device::CreateImageFromMemory(G::eEPoolType a_enuPool, TSI32 a_iMipLevels, TSU8 a_u8Skip,
                                            void const * a_pData, TSU32 a_u32Size, G::eSGfxLayersDesc & a_Desc,
                                            void *& a_pObject)
{
    // Cleared before the first test, so that every early return leaves null. The description is
    // still untouched when the header cannot be read; it is first written after the level count
    // has been worked out.
    a_pObject = nullptr;
    D3DXIMAGE_INFO Info;
    if (!m_pDevice || !a_pData || FAILED(D3DXGetImageInfoFromFileInMemory(a_pData, a_u32Size, &Info)))
        return bEResult_False;
    // -1 asks for the whole chain and -2 for one level, except that a DDS
    // file keeps its own levels (with a skip below their count).
    TSU32 u32Levels = static_cast<TSU32>(a_iMipLevels);
    // Other level counts than -1 and -2 pass through unchanged: 4 asks for 4 levels. The skip is
    // copied because it may be lowered below.
    TSU8  u8Skip    = a_u8Skip;
    if (a_iMipLevels == -1 || a_iMipLevels == -2)
    {
        // For D3DX a level count of 0 means the complete chain. A PNG thus gives 0 for -1 and 1
        // for -2, while a DDS file gives D3DX_FROM_FILE for both.
        u32Levels = a_iMipLevels == -1 ? 0 : 1;
        if (Info.ImageFileFormat == D3DXIFF_DDS)
        {
            u32Levels = D3DX_FROM_FILE;
            // The skip is held to the last level the file has. With 5 levels, a skip of 7 or 5
            // becomes 4, and a skip of 4 stays.
            if (u8Skip != 0 && u8Skip >= Info.MipLevels)
                u8Skip = static_cast<TSU8>(Info.MipLevels - 1);
        }
    }
    // Pool, format and level count are written before the creation because the factories below
    // read them from the description. The cast works without a table since the engine's format
    // enumerators carry D3DFORMAT numbers; CheckDeviceFormat casts them back.
    a_Desc.m_enuPool      = a_enuPool;
    a_Desc.m_enuFormat    = static_cast<G::eEColorFormat>(Info.Format);
    a_Desc.m_u32MipLevels = u32Levels;
    void * pData          = const_cast<void *>(a_pData);
    if (Info.ResourceType == D3DRTYPE_TEXTURE)
    {
        // A typed local is needed, as the factory wants an eCAPITexture pointer to fill. The
        // untyped result has to be cast back to exactly that type: eCAPITexture when `m_u8CubeMap`
        // is 0, eCAPICubeMap when it is 1.
        eCAPITexture * pTexture  = nullptr;
        a_Desc.m_u8CubeMap       = 0;
        bEResult const enuResult = CreateTextureFromMemory(a_Desc, u8Skip, pData, a_u32Size, &pTexture);
        a_pObject                = pTexture;
        return enuResult;
    }
    eCAPICubeMap * pCube     = nullptr;
    bEResult const enuResult = CreateCubeMapFromMemory(a_Desc, u8Skip, pData, a_u32Size, &pCube);
    a_pObject                = pCube;
    // Also on failure, so that the caller knows what to release.
    a_Desc.m_u8CubeMap = 1;
    return enuResult == bEResult_Ok ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::CreateVolume(G::eSGfxLayersDesc const & a_Desc, eCAPIVolume ** a_ppVolume)
{
    if (!m_pDevice)
        return NoDevice(a_ppVolume);
    Call(ms_pRegVolumeCreate);
    bool bCreated = false;
    return HandOut(new eCDX9Volume(this, a_Desc, bCreated), bCreated, a_ppVolume);
}

bEResult eCDX9Device::CreateFontA(G::eSFontDesc & a_Desc, eCAPIFont ** a_ppFont)
{
    if (!m_pDevice)
        return NoDevice(a_ppFont);
    Call(ms_pRegFontCreate);
    bool bCreated = false;
    return HandOut(new eCDX9Font(a_Desc, m_pDevice, this, bCreated), bCreated, a_ppFont);
}

bEResult eCDX9Device::CreateSprite(eCAPISprite ** a_ppSprite)
{
    if (!m_pDevice)
        return NoDevice(a_ppSprite);
    Call(ms_pRegSpriteCreate);
    // The sprite takes no settings from the caller; a default-constructed description is used.
    G::eSSpriteDesc Desc;
    bool            bCreated = false;
    return HandOut(new eCDX9Sprite(Desc, m_pDevice, this, bCreated), bCreated, a_ppSprite);
}

// --- image information and formats ----------------------------------------------------------

bEResult eCDX9Device::GetImageInfoFromFile(bCString const & a_strPath, eSImageInfo & a_Info)
{
    // A file that cannot be read leaves a zeroed record and a failure, not
    // whatever was in the record before.
    a_Info = eSImageInfo();
    D3DXIMAGE_INFO Info;
    // D3DX opens this path itself, so it is looked up in the host's file system and not in the
    // engine's archives.
    if (FAILED(D3DXGetImageInfoFromFileA(a_strPath.GetText(), &Info)))
        return bEResult_False;
    a_Info.m_u32Width     = Info.Width;
    a_Info.m_u32Height    = Info.Height;
    a_Info.m_u32Depth     = Info.Depth;
    a_Info.m_u32MipLevels = Info.MipLevels;
    a_Info.m_u32Format    = Info.Format;
    a_Info.m_bIsVolume    = Info.ResourceType == D3DRTYPE_VOLUMETEXTURE;
    // The two flags exclude each other; both false means an ordinary two-dimensional texture.
    a_Info.m_bIsCubeMap   = !a_Info.m_bIsVolume && Info.ResourceType == D3DRTYPE_CUBETEXTURE;
    return bEResult_Ok;
}

bEResult eCDX9Device::GetImageInfoFromMemory(void const * a_pData, TSU32 a_u32Size, G::eSGfxImageInfo & a_Info)
{
    // Here too the record is reset first. Unlike the file variant, this one hands out Direct3D's
    // resource type and file format as raw numbers instead of two flags.
    a_Info = G::eSGfxImageInfo();
    D3DXIMAGE_INFO Info;
    if (!a_pData || FAILED(D3DXGetImageInfoFromFileInMemory(a_pData, a_u32Size, &Info)))
        return bEResult_False;
    a_Info.m_u32Width        = Info.Width;
    a_Info.m_u32Height       = Info.Height;
    a_Info.m_u32Depth        = Info.Depth;
    a_Info.m_u32MipLevels    = Info.MipLevels;
    a_Info.m_u32Format       = Info.Format;
    a_Info.m_u32ResourceType = Info.ResourceType;
    a_Info.m_u32FileFormat   = Info.ImageFileFormat;
    return bEResult_Ok;
}

bEResult eCDX9Device::CheckDeviceFormat(G::eSGfxLayersDesc const & a_Desc, bool a_bBlending)
{
    // Direct3D judges a format against an adapter, a device type and a display format. All three
    // are taken from the existing device and its adapter's current mode, so the answer holds for
    // that mode.
    D3DDEVICE_CREATION_PARAMETERS Creation;
    D3DDISPLAYMODE                Mode;
    if (!ms_p3DBase || !m_pDevice || FAILED(m_pDevice->GetCreationParameters(&Creation)) ||
        FAILED(ms_p3DBase->GetAdapterDisplayMode(Creation.AdapterOrdinal, &Mode)))
        return bEResult_False;
    // The extra usage bit asks whether the format can also be blended when it is drawn to.
    TSU32 const           u32Usage = a_Desc.m_u32Usage | (a_bBlending ? D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING : 0);
    // Depth decides before the cube flag: a depth of 4 with the cube flag set is still checked as
    // a volume. Depths 0 and 1 count as flat.
    D3DRESOURCETYPE const enuType  = a_Desc.m_u32Depth >= 2    ? D3DRTYPE_VOLUMETEXTURE
                                     : a_Desc.m_u8CubeMap == 1 ? D3DRTYPE_CUBETEXTURE
                                                               : D3DRTYPE_TEXTURE;
    return SUCCEEDED(ms_p3DBase->CheckDeviceFormat(Creation.AdapterOrdinal, Creation.DeviceType, Mode.Format, u32Usage,
                                                   enuType, static_cast<D3DFORMAT>(a_Desc.m_enuFormat)))
               ? bEResult_Ok
               : bEResult_False;
}

// --- the back buffer ----------------------------------------------------------------------------

bEResult eCDX9Device::SaveBackbufferToFile(char * a_pcPath)
{
    // Whatever is bound as render target 0 at this moment gets saved. The query adds a reference
    // to the surface, which the Release at the end gives back.
    IDirect3DSurface9 * pSurface = nullptr;
    if (!m_pDevice || FAILED(m_pDevice->GetRenderTarget(0, &pSurface)) || !pSurface)
        return bEResult_False;
    // The format the extension names (".PNG" too); BMP for any other.
    D3DXIMAGE_FILEFORMAT enuFormat = D3DXIFF_BMP;
    bCString             strExtension;
    eCArchiveManager::GetInstance().SplitPath(a_pcPath ? a_pcPath : "", nullptr, nullptr, &strExtension);
    if (strExtension.CompareNoCase(".PNG") == 0)
        enuFormat = D3DXIFF_PNG;
    else if (!dx9::FormatOfExtension(a_pcPath, enuFormat))
        enuFormat = D3DXIFF_BMP;
    // The chain encodes into memory first and opens the file last, so a failed encoding creates no
    // file. Both objects are released after it whatever the outcome.
    ID3DXBuffer * pBuffer = nullptr;
    bool          bSaved  = SUCCEEDED(D3DXSaveSurfaceToFileInMemory(&pBuffer, enuFormat, pSurface, nullptr, nullptr)) &&
                  pBuffer &&
                  dx9::WriteFile(a_pcPath, pBuffer->GetBufferPointer(), pBuffer->GetBufferSize(),
                                 "eCDX9Device::SaveBackbufferToFile - Couldn't open file to write: ");
    if (pBuffer)
        pBuffer->Release();
    pSurface->Release();
    return bSaved ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9Device::SaveBackbufferToMemory(bCMemoryStream & a_Stream)
{
    IDirect3DSurface9 * pSurface = nullptr;
    if (!m_pDevice || FAILED(m_pDevice->GetRenderTarget(0, &pSurface)) || !pSurface)
        return bEResult_False;
    ID3DXBuffer * pBuffer = nullptr;
    // No path means no extension to choose by, so the image is always JPG. The stream gets its
    // bytes before the buffer is released.
    bool const bSaved = SUCCEEDED(D3DXSaveSurfaceToFileInMemory(&pBuffer, D3DXIFF_JPG, pSurface, nullptr, nullptr)) &&
                        dx9::CopyToStream(pBuffer, a_Stream);
    if (pBuffer)
        pBuffer->Release();
    pSurface->Release();
    return bSaved ? bEResult_Ok : bEResult_False;
}

// --- the resource classes' switches and hooks ------------------------------------------------------

bEResult eCDX9Device::SetForceLowestMipMapLevel(bool a_bForce)
{
    // The switch belongs to the texture class and not to this device, so it needs no Direct3D
    // device and reaches beyond the textures this device made.
    eCDX9Texture::sForceLowestMipMapLevel(a_bForce);
    return bEResult_Ok;
}

bEResult eCDX9Device::GetForceLowestMipMapLevel(bool & a_bForce)
{
    a_bForce = eCDX9Texture::sGetForceLowestMipMapLevel();
    return bEResult_Ok;
}

bEResult eCDX9Device::SetTextureLockCallback(eFRegisterCall a_pfnHook)
{
    // The class keeps a single hook for its textures. The hook type takes no arguments, so it
    // cannot tell which texture was locked. The setters below follow the same pattern for their
    // own classes.
    eCDX9Texture::sSetTextureLockCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetCubemapLockCallback(eFRegisterCall a_pfnHook)
{
    eCDX9CubeMap::sSetCubemapLockCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetVolumeLockCallback(eFRegisterCall a_pfnHook)
{
    eCDX9Volume::sSetVolumeLockCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetVertexBufferLockCallback(eFRegisterCall a_pfnHook)
{
    eCDX9VertexData::sSetVertexBufferLockCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetIndexBufferLockCallback(eFRegisterCall a_pfnHook)
{
    eCDX9IndexData::sSetIndexBufferLockCallback(a_pfnHook);
    return bEResult_Ok;
}

// The Act hooks are separate from the lock hooks: setting one leaves the other as it was.
bEResult eCDX9Device::SetTextureActCallback(eFRegisterCall a_pfnHook)
{
    eCDX9Texture::sSetTextureActCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetCubemapActCallback(eFRegisterCall a_pfnHook)
{
    eCDX9CubeMap::sSetCubemapActCallback(a_pfnHook);
    return bEResult_Ok;
}

bEResult eCDX9Device::SetVolumeActCallback(eFRegisterCall a_pfnHook)
{
    eCDX9Volume::sSetVolumeActCallback(a_pfnHook);
    return bEResult_Ok;
}

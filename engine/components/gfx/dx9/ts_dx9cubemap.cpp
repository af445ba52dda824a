// Cube maps of the Direct3D 9 back end.

#include "engine/components/gfx/dx9/ts_dx9cubemap.h"

#include "bedrock/kernel/ts_wrappers.h"
#include "engine/components/gfx/dx9/ts_dx9texture.h"

#include <algorithm>
#include <cstdio>

// Creates cube maps from a description, an image file or image bytes, and gives access to their
// faces for locking, rendering, copying, filtering and saving. Each operation first checks that
// the cube texture exists and, where a face is named, that the face is valid, then passes the work
// to Direct3D or D3DX and turns the HRESULT into a bEResult. Constructors take two references on
// the cube texture and the destructor returns them, while surfaces and the texture itself are
// handed out as borrowed pointers. Lock and switch hooks are static and so shared by all cube
// maps.
eCAPIDevice::eFRegisterCall eCDX9CubeMap::ms_pRegCubemapLock   = nullptr;
eCAPIDevice::eFRegisterCall eCDX9CubeMap::ms_pRegCubemapSwitch = nullptr;

namespace
{
    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    // Checks the range before the face is cast to D3DCUBEMAP_FACES. It relies on the six faces
    // having consecutive values from PositiveX to NegativeZ.
    bool IsFace(eCGfxShared::eECubeMapFace a_enuFace)
    {
        return a_enuFace >= eCGfxShared::eECubeMapFace_PositiveX && a_enuFace <= eCGfxShared::eECubeMapFace_NegativeZ;
    }
} // namespace

eCDX9CubeMap::eCDX9CubeMap(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    a_bCreated = false;
    if (!m_pDevice || !m_pDevice->GetHandle() ||
        FAILED(m_pDevice->GetHandle()->CreateCubeTexture(a_Desc.m_u32Width, a_Desc.m_u32MipLevels, a_Desc.m_u32Usage,
                                                         static_cast<D3DFORMAT>(a_Desc.m_enuFormat),
                                                         static_cast<D3DPOOL>(a_Desc.m_enuPool), &m_pCube, nullptr)) ||
        !m_pCube)
    {
        m_pCube = nullptr;
        return;
    }
    // Creation gave one reference; this is the second of the two that the destructor returns.
    m_pCube->AddRef();
    a_bCreated = true;
}

eCDX9CubeMap::eCDX9CubeMap(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath,
                           void const * a_pData, TSU32 a_u32Size, bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    a_bCreated = false;
    // One source is enough. When both a path and data are given, the path wins below and the data
    // is not loaded.
    if (!m_pDevice || !m_pDevice->GetHandle() || (!a_pcPath && !a_pData))
        return;
    // A single-level scratch cube map of no size takes the file's edge.
    TSU32 const u32MipFilter = dx9::PrepareLoad(a_Desc, a_u8Skip, a_pcPath, a_pData, a_u32Size);
    HRESULT     hr;
    if (a_pcPath)
        hr = D3DXCreateCubeTextureFromFileExA(
            m_pDevice->GetHandle(), a_pcPath, a_Desc.m_u32Width, a_Desc.m_u32MipLevels, a_Desc.m_u32Usage,
            static_cast<D3DFORMAT>(a_Desc.m_enuFormat), static_cast<D3DPOOL>(a_Desc.m_enuPool), D3DX_DEFAULT,
            u32MipFilter, 0, nullptr, nullptr, &m_pCube);
    else
        hr = D3DXCreateCubeTextureFromFileInMemoryEx(
            m_pDevice->GetHandle(), a_pData, a_u32Size, a_Desc.m_u32Width, a_Desc.m_u32MipLevels, a_Desc.m_u32Usage,
            static_cast<D3DFORMAT>(a_Desc.m_enuFormat), static_cast<D3DPOOL>(a_Desc.m_enuPool), D3DX_DEFAULT,
            u32MipFilter, 0, nullptr, nullptr, &m_pCube);
    if (FAILED(hr) || !m_pCube)
    {
        m_pCube = nullptr;
        return;
    }
    m_pCube->AddRef();
    D3DSURFACE_DESC Level;
    // The description is also an output: D3DX may choose other values than those requested, so it
    // is rewritten from the finished texture. A full chain with an edge of 256, for example,
    // reports 9 levels, from 256 down to 1.
    a_Desc.m_u32MipLevels = m_pCube->GetLevelCount();
    if (SUCCEEDED(m_pCube->GetLevelDesc(0, &Level)))
    {
        a_Desc.m_enuFormat = static_cast<G::eEColorFormat>(Level.Format);
        a_Desc.m_u32Width  = Level.Width;
        a_Desc.m_u32Height = Level.Height;
    }
    a_bCreated = true;
}

eCDX9CubeMap::~eCDX9CubeMap()
{
    dx9::ReleaseHeld(m_pCube, 2);
}

bEResult eCDX9CubeMap::LockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked,
                                tagRECT const * a_pRect, TSU32 a_u32Flags)
{
    if (!m_pCube || !IsFace(a_enuFace))
        return bEResult_False;
    // Called after the checks but before the lock, so the hook also sees locks that Direct3D
    // refuses.
    if (ms_pRegCubemapLock)
        ms_pRegCubemapLock();
    // The cast lets Direct3D write straight into the caller's record, so eSGfxLockedRect must keep
    // the layout of D3DLOCKED_RECT. A null a_pRect locks the whole face level.
    return Result(m_pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(a_enuFace), a_u32Level,
                                    reinterpret_cast<D3DLOCKED_RECT *>(a_pLocked), a_pRect, a_u32Flags));
}

// Forwards to the layer variant, so a face level may be locked through one pair of methods and
// unlocked through the other.
bEResult eCDX9CubeMap::UnlockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)
{
    return UnlockCubeMapLayer(a_enuFace, a_u32Level);
}

bEResult eCDX9CubeMap::LockCubeMapLayer(TSU32 a_u32Level, G::eECubeMapFace a_enuFace, TSU32 a_u32Flags,
                                        TSI32 * a_piPitch, void ** a_ppBits)
{
    if (!m_pCube || !IsFace(a_enuFace))
        return bEResult_False;
    if (ms_pRegCubemapLock)
        ms_pRegCubemapLock();
    // Goes through a local record because the caller wants pitch and bits separately, and either
    // may be null. Neither is written when the lock fails.
    D3DLOCKED_RECT Locked;
    if (FAILED(m_pCube->LockRect(static_cast<D3DCUBEMAP_FACES>(a_enuFace), a_u32Level, &Locked, nullptr, a_u32Flags)))
        return bEResult_False;
    if (a_piPitch)
        *a_piPitch = Locked.Pitch;
    if (a_ppBits)
        *a_ppBits = Locked.pBits;
    return bEResult_Ok;
}

bEResult eCDX9CubeMap::UnlockCubeMapLayer(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)
{
    if (!m_pCube || !IsFace(a_enuFace))
        return bEResult_False;
    return Result(m_pCube->UnlockRect(static_cast<D3DCUBEMAP_FACES>(a_enuFace), a_u32Level));
}

bEResult eCDX9CubeMap::GetRenderTargetHandle(G::eECubeMapFace a_enuFace, void ** a_ppSurface)
{
    if (!a_ppSurface)
        return bEResult_False;
    *a_ppSurface                 = nullptr;
    IDirect3DSurface9 * pSurface = nullptr;
    if (!m_pCube || !IsFace(a_enuFace) ||
        FAILED(m_pCube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(a_enuFace), 0, &pSurface)) || !pSurface)
        return bEResult_False;
    // GetCubeMapSurface added a reference that is dropped at once. The caller gets a borrowed
    // pointer that is good while the cube texture lives, and must not release it.
    pSurface->Release();
    *a_ppSurface = pSurface;
    return bEResult_Ok;
}

bEResult eCDX9CubeMap::SetCubeMap(TSU32 a_u32Stage)
{
    if (!m_pCube || !m_pDevice || !m_pDevice->GetHandle())
        return bEResult_False;
    // The hook runs before the texture is set, so it counts requests, whatever the device answers.
    if (ms_pRegCubemapSwitch)
        ms_pRegCubemapSwitch();
    return Result(m_pDevice->SetCachedTexture(a_u32Stage, m_pCube));
}

bEResult eCDX9CubeMap::ConvertFrom(eCAPICubeMap * a_pSource, G::eECopyFilter a_enuFilter, bool, TSI32 a_iSkip)
{
    // The cast yields null for a null source and for a cube map of another back end; the check
    // below refuses both.
    eCDX9CubeMap * pSource = dynamic_cast<eCDX9CubeMap *>(a_pSource);
    if (!m_pCube || !pSource || !pSource->m_pCube || a_iSkip < 0)
        return bEResult_False;
    // The source needs a_iSkip levels beyond this count. With 8 target levels, 9 source levels and
    // a skip of 1, target levels 0 to 7 are filled from source levels 1 to 8.
    TSU32 const u32Levels = std::min(m_pCube->GetLevelCount(), pSource->m_pCube->GetLevelCount());
    for (TSU32 f = 0; f < 6; ++f)
        for (TSU32 j = 0; j < u32Levels; ++j)
        {
            IDirect3DSurface9 * pTarget = nullptr;
            IDirect3DSurface9 * pFrom   = nullptr;
            D3DCUBEMAP_FACES    enuFace = static_cast<D3DCUBEMAP_FACES>(f);
            // The chain stops at the first failure and leaves the surfaces it did not reach null.
            // The releases below then return exactly what was obtained, on success and failure
            // alike.
            bool const          bLoaded =
                SUCCEEDED(m_pCube->GetCubeMapSurface(enuFace, j, &pTarget)) &&
                SUCCEEDED(pSource->m_pCube->GetCubeMapSurface(enuFace, j + static_cast<TSU32>(a_iSkip), &pFrom)) &&
                SUCCEEDED(D3DXLoadSurfaceFromSurface(pTarget, nullptr, nullptr, pFrom, nullptr, nullptr,
                                                     static_cast<TSU32>(a_enuFilter), 0));
            if (pTarget)
                pTarget->Release();
            if (pFrom)
                pFrom->Release();
            // Leaves at the first failing level; faces and levels converted before it keep their
            // new content.
            if (!bLoaded)
                return bEResult_False;
        }
    return bEResult_Ok;
}

bEResult eCDX9CubeMap::GenerateCubeMapMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter)
{
    if (!m_pCube)
        return bEResult_False;
    // D3DXFilterTexture rebuilds the levels below the source level from it, on all six faces in
    // one call.
    return Result(D3DXFilterTexture(m_pCube, nullptr, a_u32SourceLevel, static_cast<TSU32>(a_enuFilter)));
}

bEResult eCDX9CubeMap::GetRenderTargetData(G::eECubeMapFace a_enuFace, eCAPITexture * a_pTarget, TSI32 a_iLevel)
{
    eCDX9Texture *      pTargetTexture = dynamic_cast<eCDX9Texture *>(a_pTarget);
    IDirect3DTexture9 * pTarget        = nullptr;
    if (!m_pCube || !IsFace(a_enuFace) || a_iLevel < 0 || !pTargetTexture ||
        !pTargetTexture->GetTextureHandle(&pTarget) || !m_pDevice || !m_pDevice->GetHandle())
        return bEResult_False;
    IDirect3DSurface9 * pFrom   = nullptr;
    IDirect3DSurface9 * pTo     = nullptr;
    // a_iLevel picks the level read from the cube map; the data always lands in level 0 of the
    // target. Direct3D copies only into a system memory surface of the same size and format,
    // otherwise the call fails.
    bool const          bCopied = SUCCEEDED(m_pCube->GetCubeMapSurface(static_cast<D3DCUBEMAP_FACES>(a_enuFace),
                                                                       static_cast<TSU32>(a_iLevel), &pFrom)) &&
                         SUCCEEDED(pTarget->GetSurfaceLevel(0, &pTo)) &&
                         SUCCEEDED(m_pDevice->GetHandle()->GetRenderTargetData(pFrom, pTo));
    if (pFrom)
        pFrom->Release();
    if (pTo)
        pTo->Release();
    return bCopied ? bEResult_Ok : bEResult_False;
}

bEResult eCDX9CubeMap::SaveTextureToFile(char * a_pcPath)
{
    if (!m_pCube)
        return bEResult_False;
    D3DXIMAGE_FILEFORMAT enuFormat = D3DXIFF_DDS;
    // An unknown or different extension only causes the message. The save below still runs under
    // the given path and writes DDS.
    if (!dx9::FormatOfExtension(a_pcPath, enuFormat) || enuFormat != D3DXIFF_DDS)
    {
        // A fixed buffer is enough because snprintf cuts an overlong path short and still ends the
        // text with a zero.
        char acText[1024];
        std::snprintf(acText, sizeof(acText),
                      "eCDX9CubeMap::SaveTextureToFile Invalid target file format for file: %s. Saving as dds!",
                      a_pcPath ? a_pcPath : "");
        g_OutputDebugString(acText);
    }
    return dx9::SaveTexture(m_pCube, D3DXIFF_DDS, a_pcPath,
                            "eCDX9CubeMap::SaveTextureToFile Couldn't open file to write texture: ")
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9CubeMap::SaveTextureToMemory(bCMemoryStream & a_Stream)
{
    return dx9::SaveTextureToStream(m_pCube, a_Stream) ? bEResult_Ok : bEResult_False;
}

// Lends the texture without adding a reference, so a friend class that keeps it longer than this
// object needs one of its own.
bEResult eCDX9CubeMap::GetTextureHandle(IDirect3DCubeTexture9 ** a_ppTexture)
{
    if (!a_ppTexture || !m_pCube)
        return bEResult_False;
    *a_ppTexture = m_pCube;
    return bEResult_Ok;
}

void eCDX9CubeMap::sSetCubemapLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegCubemapLock = a_pfnHook;
}

void eCDX9CubeMap::sSetCubemapActCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegCubemapSwitch = a_pfnHook;
}

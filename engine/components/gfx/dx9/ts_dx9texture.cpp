// 2D textures and volume textures of the Direct3D 9 back end, and the
// helpers that save images to engine files and memory streams.

#include "engine/components/gfx/dx9/ts_dx9texture.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_wrappers.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Wraps Direct3D 9 textures and volume textures: creates or loads them, locks their levels, binds
// them to samplers, copies and filters between them, and saves them. Load first lets PrepareLoad
// settle size and mip skipping, then writes what the loader really made back into the caller's
// description. Creation and loading leave two references on the Direct3D object, wrapping an
// existing one adds a single reference, and the destructors pass the matching number to
// ReleaseHeld. Surfaces fetched for a copy are released before the method returns. Hooks and the
// lowest-mip switch are static, so they act on all textures together.
static_assert(sizeof(eCGfxShared::eSGfxLockedRect) == sizeof(D3DLOCKED_RECT) &&
                  offsetof(eCGfxShared::eSGfxLockedRect, m_pBits) == offsetof(D3DLOCKED_RECT, pBits),
              "the locked rectangle is the platform's");

// The hooks are optional: while one is null, the lock or bind simply goes ahead without it.
eCAPIDevice::eFRegisterCall eCDX9Texture::ms_pRegTextureLock         = nullptr;
eCAPIDevice::eFRegisterCall eCDX9Texture::ms_pRegTextureSwitch       = nullptr;
bool                        eCDX9Texture::ms_bOptimize               = true;
bool                        eCDX9Texture::ms_bForceLowestMipMapLevel = false;
eCAPIDevice::eFRegisterCall eCDX9Volume::ms_pRegVolumeLock           = nullptr;
eCAPIDevice::eFRegisterCall eCDX9Volume::ms_pRegVolumeSwitch         = nullptr;
bool                        eCDX9Volume::ms_bOptimize                = true;

namespace
{
    // Folds any success code, not only S_OK, into bEResult_Ok.
    bEResult Result(HRESULT a_Result)
    {
        return SUCCEEDED(a_Result) ? bEResult_Ok : bEResult_False;
    }

    // The Direct3D texture of a texture of this back end; null for another
    // kind of texture or one without its Direct3D texture.
    IDirect3DTexture9 * HandleOf(eCAPITexture * a_pTexture)
    {
        // Starts as null because GetTextureHandle writes nothing when it fails. The pointer
        // carries no reference of its own, so callers here do not release it.
        IDirect3DTexture9 * pHandle  = nullptr;
        eCDX9Texture *      pTexture = dynamic_cast<eCDX9Texture *>(a_pTexture);
        return pTexture && pTexture->GetTextureHandle(&pHandle) ? pHandle : nullptr;
    }

    tagRECT ToRect(bCRect const & a_Rect)
    {
        return tagRECT{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    }

    // The description of a created texture: its levels and its first
    // level's format and size.
    void FillFromTexture(IDirect3DTexture9 * a_pTexture, eCGfxShared::eSGfxLayersDesc & a_Desc, bool a_bAll)
    {
        D3DSURFACE_DESC Level;
        // The level count is written even when the level's description cannot be read; the other
        // fields then keep the caller's values.
        a_Desc.m_u32MipLevels = a_pTexture->GetLevelCount();
        if (FAILED(a_pTexture->GetLevelDesc(0, &Level)))
            return;
        a_Desc.m_enuFormat = static_cast<eCGfxShared::eEColorFormat>(Level.Format);
        a_Desc.m_u32Width  = Level.Width;
        a_Desc.m_u32Height = Level.Height;
        // A wrapped texture has its usage and pool read back as well, since the caller did not
        // choose them. After a load they keep what the caller asked for.
        if (a_bAll)
        {
            a_Desc.m_u32Usage  = Level.Usage;
            a_Desc.m_enuPool   = static_cast<eCGfxShared::eEPoolType>(Level.Pool);
            a_Desc.m_u32Depth  = 0;
            a_Desc.m_u8CubeMap = 0;
        }
    }
} // namespace

// --- saving helpers ----------------------------------------------------------------------

bool dx9::FormatOfExtension(char const * a_pcPath, D3DXIMAGE_FILEFORMAT & a_enuFormat)
{
    // The table entries begin with a dot, so the extension is compared with its dot and without
    // regard to case: "a.Tga" matches ".TGA".
    bCString strExtension;
    eCArchiveManager::GetInstance().SplitPath(a_pcPath ? a_pcPath : "", nullptr, nullptr, &strExtension);
    static struct
    {
        char const *         m_pcExtension;
        D3DXIMAGE_FILEFORMAT m_enuFormat;
    } const s_arrFormats[] = {
        {".JPG", D3DXIFF_JPG}, {".BMP", D3DXIFF_BMP}, {".TGA", D3DXIFF_TGA}, {".DDS", D3DXIFF_DDS}};
    for (auto const & Format : s_arrFormats)
        if (strExtension.CompareNoCase(Format.m_pcExtension) == 0)
        {
            a_enuFormat = Format.m_enuFormat;
            return true;
        }
    // The output is left alone here, so a default the caller put in it beforehand survives an
    // unknown extension.
    return false;
}

// Writes the whole block as one file. The failure text is a prefix to which the path and an
// exclamation mark are added; it is printed as a string and must not be null.
bool dx9::WriteFile(char const * a_pcPath, void const * a_pData, TSU32 a_u32Size, char const * a_pcOpenFailure)
{
    eCArchiveFile File = eCArchiveManager::GetInstance().CreateFileA(a_pcPath ? a_pcPath : "");
    if (!File.Open(bEArchiveFileAccessMode_ReadWrite, TSFalse))
    {
        char acText[1024];
        std::snprintf(acText, sizeof(acText), "%s%s!", a_pcOpenFailure, a_pcPath ? a_pcPath : "");
        g_OutputDebugString(acText);
        return false;
    }
    bool const bWritten = File.Write(a_pData, a_u32Size) == a_u32Size;
    // Close stands first so that the file is closed after a short write too; success needs both
    // the full size and a clean close.
    return File.Close() && bWritten;
}

bool dx9::CopyToStream(ID3DXBuffer * a_pBuffer, bCMemoryStream & a_Stream)
{
    // An empty image counts as a failure, and the stream is not touched then.
    if (!a_pBuffer || !a_pBuffer->GetBufferPointer() || a_pBuffer->GetBufferSize() == 0)
        return false;
    TSU8 * pTarget = a_Stream.AccessBuffer(a_pBuffer->GetBufferSize());
    if (!pTarget)
        return false;
    std::memcpy(pTarget, a_pBuffer->GetBufferPointer(), a_pBuffer->GetBufferSize());
    // Back to the start, so that the next read begins at the first byte of the image.
    a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
    return true;
}

bool dx9::SaveTexture(IDirect3DBaseTexture9 * a_pTexture, D3DXIMAGE_FILEFORMAT a_enuFormat, char const * a_pcPath,
                      char const * a_pcOpenFailure)
{
    ID3DXBuffer * pBuffer = nullptr;
    // D3DX builds the complete file image in memory first, so the target file is not opened when
    // the conversion fails.
    if (!a_pTexture || FAILED(D3DXSaveTextureToFileInMemory(&pBuffer, a_enuFormat, a_pTexture, nullptr)) || !pBuffer)
        return false;
    bool const bWritten = WriteFile(a_pcPath, pBuffer->GetBufferPointer(), pBuffer->GetBufferSize(), a_pcOpenFailure);
    // The buffer belongs to this function and must outlive the write, which reads straight from
    // it.
    pBuffer->Release();
    return bWritten;
}

bool dx9::SaveTextureToStream(IDirect3DBaseTexture9 * a_pTexture, bCMemoryStream & a_Stream)
{
    ID3DXBuffer * pBuffer = nullptr;
    // The stream form is DDS whatever the texture came from. A null buffer is not tested here
    // because CopyToStream refuses it, which is why the release below has its own test.
    if (!a_pTexture || FAILED(D3DXSaveTextureToFileInMemory(&pBuffer, D3DXIFF_DDS, a_pTexture, nullptr)))
        return false;
    bool const bCopied = CopyToStream(pBuffer, a_Stream);
    if (pBuffer)
        pBuffer->Release();
    return bCopied;
}

TSU32 dx9::PrepareLoad(eCGfxShared::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath,
                       void const * a_pData, TSU32 a_u32Size)
{
    // A single-level scratch image of no size gets the file's exact size
    // (the loader would round it up to a power of two).
    if (a_Desc.m_u32Width == 0 && a_Desc.m_u32Height == 0 && a_Desc.m_u32MipLevels == 1 &&
        a_Desc.m_enuPool == eCGfxShared::eEPoolType_Scratch)
    {
        // A file of 300 by 200 would otherwise come out as 512 by 256. When the header cannot be
        // read, the size stays 0 and the loader decides.
        D3DXIMAGE_INFO Info;
        if (SUCCEEDED(a_pcPath ? D3DXGetImageInfoFromFileA(a_pcPath, &Info)
                               : D3DXGetImageInfoFromFileInMemory(a_pData, a_u32Size, &Info)))
        {
            a_Desc.m_u32Width  = Info.Width;
            a_Desc.m_u32Height = Info.Height;
        }
    }
    TSU32 u32Skip = a_u8Skip;
    // At least one level has to remain: with 2 levels wanted and 3 to skip, the skip becomes 1. A
    // level count of 0 asks for the full chain and must be left out, since 0 - 1 would wrap to a
    // huge number.
    if (a_Desc.m_u32MipLevels != 0 && a_Desc.m_u32MipLevels != D3DX_FROM_FILE && u32Skip >= a_Desc.m_u32MipLevels)
        u32Skip = a_Desc.m_u32MipLevels - 1;
    // The macro packs the skip count into the upper bits of the filter value, so one argument
    // tells the loader both. As its name says, the skip concerns DDS files; the box filter builds
    // missing mip levels.
    return D3DX_SKIP_DDS_MIP_LEVELS(u32Skip, D3DX_FILTER_BOX);
}

// --- textures -------------------------------------------------------------------------------

eCDX9Texture::eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    // A constructor cannot return a failure, so the flag carries it. An object whose flag is false
    // has no Direct3D texture, and its operations answer bEResult_False.
    a_bCreated = false;
    if (!D3DDevice() ||
        FAILED(D3DDevice()->CreateTexture(a_Desc.m_u32Width, a_Desc.m_u32Height, a_Desc.m_u32MipLevels,
                                          a_Desc.m_u32Usage, static_cast<D3DFORMAT>(a_Desc.m_enuFormat),
                                          static_cast<D3DPOOL>(a_Desc.m_enuPool), &m_pTexture, nullptr)) ||
        !m_pTexture)
    {
        // Makes sure that a failed creation leaves the null that the other methods test for.
        m_pTexture = nullptr;
        return;
    }
    // The second reference, on top of the one CreateTexture returned; the destructor has to give
    // back both.
    m_pTexture->AddRef();
    a_bCreated = true;
}

eCDX9Texture::eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath,
                           bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    a_bCreated = Load(a_Desc, a_u8Skip, a_pcPath, nullptr, 0);
}

eCDX9Texture::eCDX9Texture(eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, void const * a_pData,
                           TSU32 a_u32Size, bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    // Load picks its source by whether the path is null, so the null path selects memory, and a
    // null block has to be refused here.
    a_bCreated = a_pData && Load(a_Desc, a_u8Skip, nullptr, a_pData, a_u32Size);
}

// Wraps a texture made elsewhere. The caller keeps its own reference and this object adds one,
// hence the count of 1. A null texture gives an empty object and leaves the description unchanged.
eCDX9Texture::eCDX9Texture(IDirect3DTexture9 * a_pTexture, eCDX9Device * a_pDevice, G::eSGfxLayersDesc & a_Desc)
    : m_pDevice(a_pDevice), m_pTexture(a_pTexture), m_u32References(1)
{
    if (!m_pTexture)
        return;
    m_pTexture->AddRef();
    FillFromTexture(m_pTexture, a_Desc, true);
}

eCDX9Texture::~eCDX9Texture()
{
    // The count differs with the way the object was made, and releasing more than were taken would
    // destroy a texture still used elsewhere.
    dx9::ReleaseHeld(m_pTexture, m_u32References);
}

IDirect3DDevice9 * eCDX9Texture::D3DDevice() const
{
    // Null for a missing device as well as for one without its Direct3D device, so callers need a
    // single test.
    return m_pDevice ? m_pDevice->GetHandle() : nullptr;
}

bool eCDX9Texture::Load(G::eSGfxLayersDesc & a_Desc, TSU8 a_u8Skip, char const * a_pcPath, void const * a_pData,
                        TSU32 a_u32Size)
{
    if (!D3DDevice())
        return false;
    // Has to run before the loader call, because it may write the width and height that are passed
    // on below.
    TSU32 const u32MipFilter = dx9::PrepareLoad(a_Desc, a_u8Skip, a_pcPath, a_pData, a_u32Size);
    HRESULT     Result;
    if (a_pcPath)
        Result = D3DXCreateTextureFromFileExA(
            D3DDevice(), a_pcPath, a_Desc.m_u32Width, a_Desc.m_u32Height, a_Desc.m_u32MipLevels, a_Desc.m_u32Usage,
            static_cast<D3DFORMAT>(a_Desc.m_enuFormat), static_cast<D3DPOOL>(a_Desc.m_enuPool), D3DX_DEFAULT,
            u32MipFilter, 0, nullptr, nullptr, &m_pTexture);
    else
        Result = D3DXCreateTextureFromFileInMemoryEx(
            D3DDevice(), a_pData, a_u32Size, a_Desc.m_u32Width, a_Desc.m_u32Height, a_Desc.m_u32MipLevels,
            a_Desc.m_u32Usage, static_cast<D3DFORMAT>(a_Desc.m_enuFormat), static_cast<D3DPOOL>(a_Desc.m_enuPool),
            D3DX_DEFAULT, u32MipFilter, 0, nullptr, nullptr, &m_pTexture);
    if (FAILED(Result) || !m_pTexture)
    {
        m_pTexture = nullptr;
        return false;
    }
    m_pTexture->AddRef();
    // The loader may pick another size, format or level count than asked for, for example where
    // the description left them at 0, so the real values replace the request.
    FillFromTexture(m_pTexture, a_Desc, false);
    return true;
}

bEResult eCDX9Texture::LockRect(TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked, tagRECT const * a_pRect,
                                TSU32 a_u32Flags)
{
    if (!m_pTexture)
        return bEResult_False;
    // Called before the lock is tried, so it also runs for a lock that then fails.
    if (ms_pRegTextureLock)
        ms_pRegTextureLock();
    // The cast relies on the layout check at the top: Direct3D writes pitch and bits directly into
    // the engine's structure. A null rectangle locks the whole level.
    return Result(m_pTexture->LockRect(a_u32Level, reinterpret_cast<D3DLOCKED_RECT *>(a_pLocked), a_pRect, a_u32Flags));
}

bEResult eCDX9Texture::UnlockRect(TSU32 a_u32Level)
{
    // Both unlock methods end in the same Direct3D call, so either one closes a lock taken by
    // LockRect or LockImageLayer.
    return UnlockImageLayer(a_u32Level);
}

bEResult eCDX9Texture::LockImageLayer(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piPitch, void ** a_ppBits)
{
    if (!m_pTexture)
        return bEResult_False;
    if (ms_pRegTextureLock)
        ms_pRegTextureLock();
    // A local result keeps the outputs unchanged when the lock fails, and lets the caller pass
    // null for a value it does not need.
    D3DLOCKED_RECT Locked;
    if (FAILED(m_pTexture->LockRect(a_u32Level, &Locked, nullptr, a_u32Flags)))
        return bEResult_False;
    // The pitch is the distance in bytes from one row to the next and may be larger than the width
    // times the pixel size, so rows must be stepped by it.
    if (a_piPitch)
        *a_piPitch = Locked.Pitch;
    if (a_ppBits)
        *a_ppBits = Locked.pBits;
    return bEResult_Ok;
}

bEResult eCDX9Texture::UnlockImageLayer(TSU32 a_u32Level)
{
    if (!m_pTexture)
        return bEResult_False;
    return Result(m_pTexture->UnlockRect(a_u32Level));
}

// Hands out the surface of level 0 without a reference: the caller must not release it, nor use it
// after the texture is gone. On failure the output is null.
bEResult eCDX9Texture::GetRenderTargetHandle(void ** a_ppSurface)
{
    if (!a_ppSurface)
        return bEResult_False;
    *a_ppSurface                 = nullptr;
    IDirect3DSurface9 * pSurface = nullptr;
    if (!m_pTexture || FAILED(m_pTexture->GetSurfaceLevel(0, &pSurface)) || !pSurface)
        return bEResult_False;
    // The texture keeps its surface alive.
    pSurface->Release();
    *a_ppSurface = pSurface;
    return bEResult_Ok;
}

bEResult eCDX9Texture::SetTexture(TSU32 a_u32Sampler)
{
    if (!m_pTexture || !D3DDevice())
        return bEResult_False;
    // The static switch reaches a texture only when it is next bound. m_bLowestMip remembers the
    // state last applied, so SetLOD is called on a change and not for each bind.
    if (ms_bForceLowestMipMapLevel != m_bLowestMip)
    {
        // Levels count from 0 at full size, so of 5 levels the smallest is 4; setting 0 brings
        // back the full chain.
        m_pTexture->SetLOD(ms_bForceLowestMipMapLevel ? m_pTexture->GetLevelCount() - 1 : 0);
        m_bLowestMip = ms_bForceLowestMipMapLevel;
    }
    // Runs before the device is asked, so it is called even when the binding then fails.
    if (ms_pRegTextureSwitch)
        ms_pRegTextureSwitch();
    return Result(m_pDevice->SetCachedTexture(a_u32Sampler, m_pTexture));
}

bEResult eCDX9Texture::ComputeNormalMap(eCAPITexture * a_pSource, G::eENormalMapGen a_enuFlags,
                                        G::eEChannel a_enuChannel, TSF32 a_fAmplitude)
{
    IDirect3DTexture9 * pSource = HandleOf(a_pSource);
    if (!m_pTexture || !pSource)
        return bEResult_False;
    // This texture receives the normals and the source supplies the heights. Flags and channel
    // pass as plain numbers, so the engine's values must agree with those of D3DX. A larger
    // amplitude gives steeper normals.
    return Result(D3DXComputeNormalMap(m_pTexture, pSource, nullptr, static_cast<TSU32>(a_enuFlags),
                                       static_cast<TSU32>(a_enuChannel), a_fAmplitude));
}

bEResult eCDX9Texture::ConvertFrom(eCAPITexture * a_pSource, G::eECopyFilter a_enuFilter, bool, TSI32 a_iLevelOffset)
{
    IDirect3DTexture9 * pSource = HandleOf(a_pSource);
    // A negative offset must be refused before the cast below, which would turn it into a huge
    // level index.
    if (!m_pTexture || !pSource || a_iLevelOffset < 0)
        return bEResult_False;
    TSU32 const u32Levels = std::min(m_pTexture->GetLevelCount(), pSource->GetLevelCount());
    for (TSU32 i = 0; i < u32Levels; ++i)
    {
        IDirect3DSurface9 * pTarget = nullptr;
        IDirect3DSurface9 * pFrom   = nullptr;
        // The source level is shifted against the target's: with an offset of 1, target level 0 is
        // filled from source level 1. The chain stops at the first failure, so pFrom may still be
        // null afterwards.
        bool const          bLoaded = SUCCEEDED(m_pTexture->GetSurfaceLevel(i, &pTarget)) &&
                             SUCCEEDED(pSource->GetSurfaceLevel(i + static_cast<TSU32>(a_iLevelOffset), &pFrom)) &&
                             SUCCEEDED(D3DXLoadSurfaceFromSurface(pTarget, nullptr, nullptr, pFrom, nullptr, nullptr,
                                                                  static_cast<TSU32>(a_enuFilter), 0));
        // Both surfaces are given back in every pass, before the result is looked at, so the early
        // return leaks none.
        if (pTarget)
            pTarget->Release();
        if (pFrom)
            pFrom->Release();
        // Levels copied in earlier passes keep their new content.
        if (!bLoaded)
            return bEResult_False;
    }
    return bEResult_Ok;
}

bEResult eCDX9Texture::GenerateTextureMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter)
{
    if (!m_pTexture)
        return bEResult_False;
    // Reads the source level and rebuilds the smaller ones after it; the source level and those
    // before it stay as they are. The null argument is the palette.
    return Result(D3DXFilterTexture(m_pTexture, nullptr, a_u32SourceLevel, static_cast<TSU32>(a_enuFilter)));
}

bEResult eCDX9Texture::SaveTextureToFile(char * a_pcPath)
{
    if (!m_pTexture)
        return bEResult_False;
    // The default counts: an unknown extension only prints a message, and the texture is then
    // written as DDS under the name given.
    D3DXIMAGE_FILEFORMAT enuFormat = D3DXIFF_DDS;
    if (!dx9::FormatOfExtension(a_pcPath, enuFormat))
    {
        char acText[1024];
        std::snprintf(acText, sizeof(acText),
                      "eCDX9Device::SaveTextureToFile - Unknown target file format for file: %s. Saving as dds!",
                      a_pcPath ? a_pcPath : "");
        g_OutputDebugString(acText);
    }
    return dx9::SaveTexture(m_pTexture, enuFormat, a_pcPath,
                            "eCDX9Device::SaveTextureToFile - Couldn't open file to write texture: ")
               ? bEResult_Ok
               : bEResult_False;
}

bEResult eCDX9Texture::SaveTextureToMemory(bCMemoryStream & a_Stream)
{
    // A missing texture is refused in the helper, so it needs no test here.
    return dx9::SaveTextureToStream(m_pTexture, a_Stream) ? bEResult_Ok : bEResult_False;
}

namespace
{
    // Stretches between the first level of a texture and render target 0.
    bEResult StretchWithTarget(IDirect3DDevice9 * a_pDevice, IDirect3DTexture9 * a_pTexture, bool a_bToTexture,
                               eCGfxShared::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget)
    {
        if (!a_pDevice || !a_pTexture)
            return bEResult_False;
        IDirect3DSurface9 * pTarget0 = nullptr;
        IDirect3DSurface9 * pLevel   = nullptr;
        // Filled only when the caller gave a rectangle; otherwise null is passed below and the
        // whole surface is used.
        tagRECT             Source, Target;
        if (a_pSource)
            Source = ToRect(*a_pSource);
        if (a_pTarget)
            Target = ToRect(*a_pTarget);
        // The flag swaps the two surfaces, but the rectangles keep their roles: a_pSource always
        // lies on the surface read and a_pTarget on the one written, in either direction.
        // Differing sizes are scaled with the filter.
        bool const bDone =
            SUCCEEDED(a_pDevice->GetRenderTarget(0, &pTarget0)) && SUCCEEDED(a_pTexture->GetSurfaceLevel(0, &pLevel)) &&
            SUCCEEDED(a_pDevice->StretchRect(a_bToTexture ? pTarget0 : pLevel, a_pSource ? &Source : nullptr,
                                             a_bToTexture ? pLevel : pTarget0, a_pTarget ? &Target : nullptr,
                                             static_cast<TSU32>(a_enuFilter)));
        // GetRenderTarget and GetSurfaceLevel each add a reference. Without these releases the
        // render target would stay alive and could block a later device reset.
        if (pTarget0)
            pTarget0->Release();
        if (pLevel)
            pLevel->Release();
        return bDone ? bEResult_Ok : bEResult_False;
    }
} // namespace

bEResult eCDX9Texture::CopyCurrentRTToImage(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget)
{
    return StretchWithTarget(D3DDevice(), m_pTexture, true, a_enuFilter, a_pSource, a_pTarget);
}

bEResult eCDX9Texture::CopyImageToCurrentRT(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget)
{
    return StretchWithTarget(D3DDevice(), m_pTexture, false, a_enuFilter, a_pSource, a_pTarget);
}

bEResult eCDX9Texture::CopySurface(eCAPITexture * a_pSource)
{
    // Copies first level to first level without scaling, so a 64 by 64 source fills only the top
    // left quarter of a 128 by 128 target. The colour key of 0 switches keying off.
    return LoadSurfaceFromSurface(0, nullptr, nullptr, a_pSource, 0, nullptr, nullptr, D3DX_FILTER_NONE, 0);
}

bEResult eCDX9Texture::LoadSurfaceFromSurface(TSU32 a_u32Level, void const * a_pPalette, bCRect const * a_pRect,
                                              eCAPITexture * a_pSource, TSU32 a_u32SourceLevel,
                                              void const * a_pSourcePalette, bCRect const * a_pSourceRect,
                                              TSU32 a_u32Filter, TSU32 a_u32ColourKey)
{
    IDirect3DTexture9 * pSourceTexture = HandleOf(a_pSource);
    if (!m_pTexture || !pSourceTexture)
        return bEResult_False;
    IDirect3DSurface9 * pTarget = nullptr;
    IDirect3DSurface9 * pSource = nullptr;
    // Each rectangle is valid only when its argument was given, so the call below must test the
    // arguments again before passing an address.
    tagRECT             Target, Source;
    if (a_pRect)
        Target = ToRect(*a_pRect);
    if (a_pSourceRect)
        Source = ToRect(*a_pSourceRect);
    // Goes through D3DX rather than StretchRect, so format conversion, palettes and colour keying
    // are possible. A null rectangle stands for the whole level.
    bool const bLoaded = SUCCEEDED(m_pTexture->GetSurfaceLevel(a_u32Level, &pTarget)) &&
                         SUCCEEDED(pSourceTexture->GetSurfaceLevel(a_u32SourceLevel, &pSource)) &&
                         SUCCEEDED(D3DXLoadSurfaceFromSurface(
                             pTarget, static_cast<PALETTEENTRY const *>(a_pPalette), a_pRect ? &Target : nullptr,
                             pSource, static_cast<PALETTEENTRY const *>(a_pSourcePalette),
                             a_pSourceRect ? &Source : nullptr, a_u32Filter, a_u32ColourKey));
    if (pTarget)
        pTarget->Release();
    if (pSource)
        pSource->Release();
    return bLoaded ? bEResult_Ok : bEResult_False;
}

// Copies one level of this texture into the first level of the target; this texture is the source
// here, unlike in the other copy methods.
bEResult eCDX9Texture::GetRenderTargetData(eCAPITexture * a_pTarget, TSI32 a_iLevel)
{
    IDirect3DTexture9 * pTargetTexture = HandleOf(a_pTarget);
    if (!m_pTexture || !D3DDevice() || !pTargetTexture || a_iLevel < 0)
        return bEResult_False;
    IDirect3DSurface9 * pSource = nullptr;
    IDirect3DSurface9 * pTarget = nullptr;
    D3DSURFACE_DESC     TargetDesc;
    bool                bCopied = SUCCEEDED(m_pTexture->GetSurfaceLevel(static_cast<TSU32>(a_iLevel), &pSource)) &&
                   SUCCEEDED(pTargetTexture->GetSurfaceLevel(0, &pTarget)) && SUCCEEDED(pTarget->GetDesc(&TargetDesc));
    // The target's usage picks the way: another render target takes a stretch with point sampling,
    // while Direct3D's own GetRenderTargetData needs a system-memory surface of the same size and
    // format. TargetDesc is read only after GetDesc succeeded.
    if (bCopied)
        bCopied = (TargetDesc.Usage & D3DUSAGE_RENDERTARGET)
                      ? SUCCEEDED(D3DDevice()->StretchRect(pSource, nullptr, pTarget, nullptr, D3DTEXF_POINT))
                      : SUCCEEDED(D3DDevice()->GetRenderTargetData(pSource, pTarget));
    if (pSource)
        pSource->Release();
    if (pTarget)
        pTarget->Release();
    return bCopied ? bEResult_Ok : bEResult_False;
}

// Lends the texture without adding a reference. Unlike GetRenderTargetHandle it leaves the output
// unchanged on failure, so callers should set it to null first.
bEResult eCDX9Texture::GetTextureHandle(IDirect3DTexture9 ** a_ppTexture)
{
    if (!a_ppTexture || !m_pTexture)
        return bEResult_False;
    *a_ppTexture = m_pTexture;
    return bEResult_Ok;
}

void eCDX9Texture::sSetTextureLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    // Replaces the previous hook for all textures; null turns it off.
    ms_pRegTextureLock = a_pfnHook;
}

void eCDX9Texture::sSetTextureActCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegTextureSwitch = a_pfnHook;
}

void eCDX9Texture::sEnableOptimization()
{
    ms_bOptimize = true;
}

void eCDX9Texture::sDisableOptimization()
{
    ms_bOptimize = false;
}

void eCDX9Texture::sForceLowestMipMapLevel(bool a_bForce)
{
    // Changes no texture by itself: SetTexture compares the switch with each texture's own state
    // at its next bind.
    ms_bForceLowestMipMapLevel = a_bForce;
}

bool eCDX9Texture::sGetForceLowestMipMapLevel()
{
    return ms_bForceLowestMipMapLevel;
}

// --- volumes -------------------------------------------------------------------------------

eCDX9Volume::eCDX9Volume(eCDX9Device * a_pDevice, G::eSGfxLayersDesc const & a_Desc, bool & a_bCreated)
    : m_pDevice(a_pDevice)
{
    a_bCreated = false;
    // The volume follows the pattern of the texture: the flag reports failure and a failed object
    // keeps a null handle. Depth is passed in addition to width and height.
    if (!m_pDevice || !m_pDevice->GetHandle() ||
        FAILED(m_pDevice->GetHandle()->CreateVolumeTexture(
            a_Desc.m_u32Width, a_Desc.m_u32Height, a_Desc.m_u32Depth, a_Desc.m_u32MipLevels, a_Desc.m_u32Usage,
            static_cast<D3DFORMAT>(a_Desc.m_enuFormat), static_cast<D3DPOOL>(a_Desc.m_enuPool), &m_pVolume, nullptr)) ||
        !m_pVolume)
    {
        m_pVolume = nullptr;
        return;
    }
    // Together with the reference from creation this makes two.
    m_pVolume->AddRef();
    a_bCreated = true;
}

eCDX9Volume::~eCDX9Volume()
{
    // The count is fixed at 2 because a volume has just one constructor, which takes both
    // references; a new way to make one would need its own count.
    dx9::ReleaseHeld(m_pVolume, 2);
}

bEResult eCDX9Volume::LockVolumeBox(TSU32 a_u32Level, TSU32 a_u32Flags, TSI32 * a_piRowPitch, TSI32 * a_piSlicePitch,
                                    void ** a_ppBits)
{
    if (!m_pVolume)
        return bEResult_False;
    if (ms_pRegVolumeLock)
        ms_pRegVolumeLock();
    D3DLOCKED_BOX Locked;
    // The null box locks the whole level.
    if (FAILED(m_pVolume->LockBox(a_u32Level, &Locked, nullptr, a_u32Flags)))
        return bEResult_False;
    // Outputs are optional and written only after a successful lock. Row pitch leads to the next
    // row and slice pitch to the next depth slice, both in bytes: row 2 of slice 3 starts at bits
    // + 3 * slice pitch + 2 * row pitch.
    if (a_piRowPitch)
        *a_piRowPitch = Locked.RowPitch;
    if (a_piSlicePitch)
        *a_piSlicePitch = Locked.SlicePitch;
    if (a_ppBits)
        *a_ppBits = Locked.pBits;
    return bEResult_Ok;
}

bEResult eCDX9Volume::UnlockVolumeBox(TSU32 a_u32Level)
{
    if (!m_pVolume)
        return bEResult_False;
    return Result(m_pVolume->UnlockBox(a_u32Level));
}

// Lends the volume under the same terms as the texture's handle: no added reference, output
// unchanged on failure.
bEResult eCDX9Volume::GetTextureHandle(IDirect3DVolumeTexture9 ** a_ppTexture)
{
    if (!a_ppTexture || !m_pVolume)
        return bEResult_False;
    *a_ppTexture = m_pVolume;
    return bEResult_Ok;
}

bEResult eCDX9Volume::SetVolume(TSU32 a_u32Sampler)
{
    if (!m_pVolume || !m_pDevice || !m_pDevice->GetHandle())
        return bEResult_False;
    if (ms_pRegVolumeSwitch)
        ms_pRegVolumeSwitch();
    // Uses the same device call as 2D textures, so a volume and a texture set on one sampler
    // replace each other.
    return Result(m_pDevice->SetCachedTexture(a_u32Sampler, m_pVolume));
}

bEResult eCDX9Volume::GenerateVolumeMipMaps(TSU32 a_u32SourceLevel, G::eECopyFilter a_enuFilter)
{
    if (!m_pVolume)
        return bEResult_False;
    // Works as for 2D textures, except that the smaller levels are halved in depth as well.
    return Result(D3DXFilterTexture(m_pVolume, nullptr, a_u32SourceLevel, static_cast<TSU32>(a_enuFilter)));
}

void eCDX9Volume::sSetVolumeLockCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    // Kept apart from the texture's hook, so volume locks can be watched on their own.
    ms_pRegVolumeLock = a_pfnHook;
}

void eCDX9Volume::sSetVolumeActCallback(eCAPIDevice::eFRegisterCall a_pfnHook)
{
    ms_pRegVolumeSwitch = a_pfnHook;
}

void eCDX9Volume::sEnableOptimization()
{
    ms_bOptimize = true;
}

void eCDX9Volume::sDisableOptimization()
{
    ms_bOptimize = false;
}

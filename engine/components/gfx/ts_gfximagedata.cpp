#include "engine/components/gfx/ts_gfximagedata.h"

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "engine/components/gfx/ts_gfxformat.h"
#include "engine/components/gfx/ts_videoplayer.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

TS_IMPLEMENT_PROPERTYOBJECT(eCGfxImageData, eCGfxObject)

eCGfxExecuteState                       eCGfxImageData::ms_State(16);
eCGfxImageData::eFLoadMaxMipmapCallback eCGfxImageData::ms_pfuncLoadMaxMipmapCallback = nullptr;
TSU32                                   eCGfxImageData::ms_u32UserData                = 0;

namespace
{
    typedef eCGfxShared G;

    constexpr TSU32 g_u32MaxStreamSide = 2048;
    constexpr TSU32 g_u32StreamVersion = 2;
    constexpr TSU32 g_u32HeaderBytes   = 48;
    constexpr TSU32 g_u32DescBytes     = 40;
    char const      g_acMagic[5]       = {'K', '4', 'I', 'M', 'G'};

    // The lock flags of the platform a stream reader and writer use.
    constexpr TSU32 g_u32LockReadOnly = 0x10;
    constexpr TSU32 g_u32LockDiscard  = 0x2000;
    constexpr TSU32 g_u32UsageDynamic = 0x200;

    bool IsCompressed(G::eEColorFormat a_enuFormat)
    {
        return a_enuFormat == G::eEColorFormat_DXT1 || a_enuFormat == G::eEColorFormat_DXT2 ||
               a_enuFormat == G::eEColorFormat_DXT3 || a_enuFormat == G::eEColorFormat_DXT4 ||
               a_enuFormat == G::eEColorFormat_DXT5;
    }

    bool IsPowerOfTwoUpTo(TSU32 a_u32Value, TSU32 a_u32Limit)
    {
        return a_u32Value != 0 && a_u32Value <= a_u32Limit && (a_u32Value & (a_u32Value - 1)) == 0;
    }

    // The formats the image stream stores.
    bool IsStreamFormat(G::eEColorFormat a_enuFormat)
    {
        TSI32 const i = a_enuFormat;
        return (i >= 20 && i <= 36) || i == 40 || i == 41 || (i >= 50 && i <= 52) || (i >= 60 && i <= 64) || i == 67 ||
               i == 81 || (i >= 110 && i <= 117) || IsCompressed(a_enuFormat);
    }

    // Rows and the bytes of each row of a level as the stream stores them:
    // rows of pixels, or for DXT one piece (a single "row" of all blocks).
    void StreamLevel(G::eEColorFormat a_enuFormat, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 & a_u32Rows,
                     TSU32 & a_u32RowBytes)
    {
        if (IsCompressed(a_enuFormat))
        {
            TSU32 const u32Blocks = (a_u32Width / 4 ? a_u32Width / 4 : 1) * (a_u32Height / 4 ? a_u32Height / 4 : 1);
            a_u32Rows             = 1;
            a_u32RowBytes         = u32Blocks * (a_enuFormat == G::eEColorFormat_DXT1 ? 8 : 16);
            return;
        }
        a_u32Rows     = a_u32Height;
        a_u32RowBytes = a_u32Width * g_GfxBitsPerPixel(static_cast<TSU32>(a_enuFormat)) / 8;
    }

    TSU32 LevelSide(TSU32 a_u32Side, TSU32 a_u32Level)
    {
        TSU32 const u32Side = a_u32Level < 32 ? a_u32Side >> a_u32Level : 0;
        return u32Side ? u32Side : 1;
    }

    void PutU32(TSU8 * a_pTarget, TSU32 a_u32Value)
    {
        for (int i = 0; i < 4; ++i)
            a_pTarget[i] = static_cast<TSU8>(a_u32Value >> (8 * i));
    }

    TSU32 GetU32(TSU8 const * a_pSource)
    {
        return a_pSource[0] | (a_pSource[1] << 8) | (a_pSource[2] << 16) | (static_cast<TSU32>(a_pSource[3]) << 24);
    }

    bool StartsWithNoCase(char const * a_pcText, char const * a_pcStart)
    {
        for (; *a_pcStart; ++a_pcText, ++a_pcStart)
            if (!*a_pcText || std::tolower(static_cast<unsigned char>(*a_pcText)) !=
                                  std::tolower(static_cast<unsigned char>(*a_pcStart)))
                return false;
        return true;
    }

    bool EndsWithNoCase(bCString const & a_strText, char const * a_pcEnd)
    {
        TSU32 const u32Length = static_cast<TSU32>(std::strlen(a_pcEnd));
        return static_cast<TSU32>(a_strText.GetLength()) >= u32Length &&
               StartsWithNoCase(a_strText.GetText() + a_strText.GetLength() - u32Length, a_pcEnd);
    }

    bool Contains(bCString const & a_strText, char const * a_pcPart)
    {
        return std::strstr(a_strText.GetText(), a_pcPart) != nullptr;
    }

    // Opens a file through the archive manager (a name the file cache does
    // not know is taken as a path) and reads it whole. False when it does
    // not open or not every byte arrives; `a_bOpened` tells the two apart.
    bool ReadWholeFile(bCString const & a_strName, std::vector<TSU8> & a_arrBytes, bCString * a_pPhysical,
                       bool & a_bOpened)
    {
        a_bOpened = false;
        eCArchiveFile File;
        if (!eCArchiveManager::GetInstance().GetFile(a_strName, File))
            File.Create(a_strName);
        if (a_pPhysical && !File.GetPhysicalPath(*a_pPhysical))
            *a_pPhysical = a_strName;
        if (!File.Open(bEArchiveFileAccessMode_Read, TSFalse))
            return false;
        a_bOpened           = true;
        TSI64 const i64Size = File.GetRemainingSize();
        if (i64Size < 0 || i64Size > 0x7FFFFFFF)
        {
            File.Close();
            return false;
        }
        a_arrBytes.resize(static_cast<std::size_t>(i64Size));
        TSU32 const u32Read = i64Size ? File.Read(a_arrBytes.data(), static_cast<TSU32>(i64Size)) : 0;
        File.Close();
        return u32Read == static_cast<TSU32>(i64Size);
    }

    // Normalises (x, y, z); a zero vector stays.
    void Normalize(TSF32 & a_fX, TSF32 & a_fY, TSF32 & a_fZ)
    {
        TSF32 const fLength = std::sqrt(a_fX * a_fX + a_fY * a_fY + a_fZ * a_fZ);
        if (fLength <= 0.0f)
            return;
        a_fX /= fLength;
        a_fY /= fLength;
        a_fZ /= fLength;
    }

    TSU32 ToByte(TSF32 a_fValue)
    {
        TSF32 const f = (a_fValue + 1.001f) * 127.5f;
        return f <= 0.0f ? 0u : (f >= 255.0f ? 255u : static_cast<TSU32>(f));
    }
} // namespace

// --- construction ---------------------------------------------------------------------------

TSU64 eCGfxImageData::NextCreationSerial()
{
    // Images are made on the main thread, like all drawing.
    static TSU64 s_u64Next = 0;
    return ++s_u64Next;
}

eCGfxImageData::eCGfxImageData() = default;

eCGfxImageData::eCGfxImageData(eCGfxImageData const & a_Source) : eCGfxObject()
{
    // A copy is a new empty image on the current device: interface objects
    // are never shared.
    CopyConstructFrom(a_Source);
}

eCGfxImageData::~eCGfxImageData()
{
    ms_State.Forget(this);
    delete m_pVideoPlayer;
    m_pVideoPlayer = nullptr;
    ReleaseObject();
}

TSU16 eCGfxImageData::GetVersion() const
{
    return 1;
}

void eCGfxImageData::Invalidate()
{
    m_Desc             = G::eSGfxLayersDesc();
    m_enuTargetFormat  = G::eEColorFormat_Unknown;
    m_bLocked          = false;
    m_u32MipCountRead  = 0;
    m_bDefaultPoolRead = false;
    m_pObject          = nullptr;
    m_pVideoPlayer     = nullptr;
    eCGfxObject::Invalidate();
}

void eCGfxImageData::Destroy()
{
    delete m_pVideoPlayer;
    m_pVideoPlayer = nullptr;
    DestroyLayers();
    ReleaseObject();
    ms_State.Forget(this);
    Invalidate();
    eCGfxObject::Destroy();
}

eCGfxImageData::EKind eCGfxImageData::Kind() const
{
    if (m_Desc.m_u8CubeMap == 1)
        return EKind::CubeMap;
    return m_Desc.m_u32Depth != 0 ? EKind::Volume : EKind::Texture;
}

void eCGfxImageData::ReleaseObject()
{
    eCAPIRefCounted * pObject = m_pObject;
    m_pObject                 = nullptr;
    m_bLocked                 = false;
    if (pObject)
        pObject->Release();
}

bEResult eCGfxImageData::Create(G::eEColorFormat a_enuFormat)
{
    Create();
    if (!m_pAPIDevice)
        return bEResult_False;
    m_enuTargetFormat = a_enuFormat;
    return bEResult_Ok;
}

bEResult eCGfxImageData::Create(G::eSGfxLayersDesc const & a_Desc)
{
    Create();
    return CreateLayers(a_Desc);
}

bEResult eCGfxImageData::CreateLayers(G::eSGfxLayersDesc const & a_Desc)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    m_Desc = a_Desc;
    ReleaseObject();
    bEResult enuResult = bEResult_False;
    switch (Kind())
    {
    case EKind::CubeMap:
    {
        eCAPICubeMap * pCube = nullptr;
        enuResult            = m_pAPIDevice->CreateCubeMap(m_Desc, &pCube);
        m_pObject            = pCube;
        break;
    }
    case EKind::Volume:
    {
        eCAPIVolume * pVolume = nullptr;
        enuResult             = m_pAPIDevice->CreateVolume(m_Desc, &pVolume);
        m_pObject             = pVolume;
        break;
    }
    case EKind::Texture:
    {
        eCAPITexture * pTexture = nullptr;
        enuResult               = m_pAPIDevice->CreateTexture(m_Desc, &pTexture);
        m_pObject               = pTexture;
        break;
    }
    }
    // An object whose creation failed holds nothing: it is not kept.
    if (enuResult != bEResult_Ok)
    {
        ReleaseObject();
        return enuResult;
    }
    FillResourceSizeAndLevelCount(m_Desc, 0);
    SetChanged();
    return enuResult;
}

bEResult eCGfxImageData::DestroyLayers()
{
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseObject();
    return bEResult_Ok;
}

bEResult eCGfxImageData::WrapAPITexture(eCAPITexture * a_pTexture, G::eSGfxLayersDesc & a_Desc)
{
    ReleaseObject();
    m_pObject = a_pTexture;
    m_Desc    = a_Desc;
    FillResourceSizeAndLevelCount(m_Desc, 0);
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxImageData::FillImageFromMemory(G::eSGfxLayersDesc & a_Desc, void * a_pData, TSU32 a_u32Size,
                                             TSU8 a_u8Skip)
{
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseObject();
    bEResult enuResult = bEResult_False;
    if (a_Desc.m_u8CubeMap == 0)
    {
        eCAPITexture * pTexture = nullptr;
        enuResult = m_pAPIDevice->CreateTextureFromMemory(a_Desc, a_u8Skip, a_pData, a_u32Size, &pTexture);
        m_pObject = pTexture;
    }
    else
    {
        eCAPICubeMap * pCube = nullptr;
        enuResult            = m_pAPIDevice->CreateCubeMapFromMemory(a_Desc, a_u8Skip, a_pData, a_u32Size, &pCube);
        m_pObject            = pCube;
    }
    if (enuResult != bEResult_Ok)
    {
        ReleaseObject();
        return enuResult;
    }
    m_Desc = a_Desc;
    // The loader reports the object's own depth; only volumes keep one.
    m_Desc.m_u32Depth = 0;
    FillResourceSizeAndLevelCount(m_Desc, 0);
    SetChanged();
    return enuResult;
}

bEResult eCGfxImageData::CreateImageFromMemory(G::eEPoolType a_enuPool, TSU32 a_u32Mips, void * a_pData,
                                               TSU32 a_u32Size, TSU8 a_u8Skip)
{
    Create();
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseObject();
    m_Desc.m_u32MipLevels   = a_u32Mips;
    m_Desc.m_enuPool        = a_enuPool;
    G::eSGfxLayersDesc Desc = m_Desc;
    return FillImageFromMemory(Desc, a_pData, a_u32Size, a_u8Skip);
}

bEResult eCGfxImageData::CreateImageFromMemoryExt(G::eEPoolType a_enuPool, TSI32 a_iMips, void const * a_pData,
                                                  TSU32 a_u32Size, TSU8 a_u8Skip)
{
    Create();
    if (!m_pAPIDevice)
        return bEResult_False;
    ReleaseObject();
    m_Desc.m_enuPool           = a_enuPool;
    m_Desc.m_pcLabel           = "eCGfxImageData::CreateImageFromMemoryExt";
    G::eSGfxLayersDesc Desc    = m_Desc;
    void *             pObject = nullptr;
    bEResult const     enuResult =
        m_pAPIDevice->CreateImageFromMemory(a_enuPool, a_iMips, a_u8Skip, a_pData, a_u32Size, Desc, pObject);
    // The device says by the cube flag what it made, also on failure.
    if (pObject)
        m_pObject = Desc.m_u8CubeMap == 1 ? static_cast<eCAPIRefCounted *>(static_cast<eCAPICubeMap *>(pObject))
                                          : static_cast<eCAPIRefCounted *>(static_cast<eCAPITexture *>(pObject));
    if (enuResult != bEResult_Ok)
    {
        ReleaseObject();
        return enuResult;
    }
    m_Desc            = Desc;
    m_Desc.m_u32Depth = 0;
    FillResourceSizeAndLevelCount(m_Desc, 0);
    SetChanged();
    return enuResult;
}

bEResult eCGfxImageData::FillImageFromFile(G::eSGfxLayersDesc & a_Desc, char * a_pcName, TSU8 a_u8Skip)
{
    if (!m_pAPIDevice || !a_pcName)
        return bEResult_False;
    std::vector<TSU8> arrBytes;
    bool              bOpened = false;
    if (!ReadWholeFile(bCString(a_pcName), arrBytes, nullptr, bOpened))
        return bEResult_False;
    return FillImageFromMemory(a_Desc, arrBytes.data(), static_cast<TSU32>(arrBytes.size()), a_u8Skip);
}

bEResult eCGfxImageData::CreateImageFromFile(G::eEPoolType a_enuPool, TSU32 a_u32Mips, char * a_pcName, TSU8 a_u8Skip)
{
    Create();
    if (!m_pAPIDevice || !a_pcName)
        return bEResult_False;
    bCString const strName(a_pcName);
    bool const     bVideo = EndsWithNoCase(strName, ".bik");
    eCArchiveFile  File;
    if (!eCArchiveManager::GetInstance().GetFile(strName, File))
        File.Create(strName);
    if (!File.Open(bEArchiveFileAccessMode_Read, TSFalse))
        return bEResult_False;
    bEResult enuRemembered = bEResult_False;
    bCString strPhysical;
    if (bVideo && File.IsPhysical() && File.GetPhysicalPath(strPhysical))
    {
        if (!m_pVideoPlayer)
            m_pVideoPlayer = eCVideoPlayer::CreatePlayer();
        if (!m_pVideoPlayer)
            eCVideoPlayer::RecordUndecodedRequest(strPhysical);
        if (m_pVideoPlayer && m_pVideoPlayer->OpenFile(strPhysical, this))
        {
            File.Close();
            return CreateVideoImage();
        }
        delete m_pVideoPlayer;
        m_pVideoPlayer = nullptr;
        enuRemembered  = ms_enuUnreadable;
    }
    TSI64 const i64Size = File.GetRemainingSize();
    if (i64Size < 0 || i64Size > 0x7FFFFFFF)
    {
        File.Close();
        return enuRemembered;
    }
    std::vector<TSU8> arrBytes(static_cast<std::size_t>(i64Size));
    TSU32 const       u32Read = i64Size ? File.Read(arrBytes.data(), static_cast<TSU32>(i64Size)) : 0;
    File.Close();
    arrBytes.resize(u32Read);
    if (bVideo)
    {
        if (!m_pVideoPlayer)
            m_pVideoPlayer = eCVideoPlayer::CreatePlayer();
        if (!m_pVideoPlayer && strPhysical.IsEmpty())
            eCVideoPlayer::RecordUndecodedRequest(bCString()); // a physical file was recorded above
        if (m_pVideoPlayer && m_pVideoPlayer->OpenMemory(arrBytes.data(), u32Read, this))
            return CreateVideoImage();
        delete m_pVideoPlayer;
        m_pVideoPlayer = nullptr;
        return ms_enuUnreadable;
    }
    return CreateImageFromMemory(a_enuPool, a_u32Mips, arrBytes.data(), u32Read, a_u8Skip);
}

bEResult eCGfxImageData::CreateVideoImage()
{
    G::eSGfxLayersDesc Desc;
    Desc.m_u32Width          = m_pVideoPlayer->GetFrameWidth();
    Desc.m_u32Height         = m_pVideoPlayer->GetFrameHeight();
    Desc.m_enuFormat         = G::eEColorFormat_X8R8G8B8;
    Desc.m_u32MipLevels      = 1;
    Desc.m_enuPool           = G::eEPoolType_Managed;
    bEResult const enuResult = CreateLayers(Desc);
    if (enuResult != bEResult_Ok)
    {
        delete m_pVideoPlayer;
        m_pVideoPlayer = nullptr;
        return enuResult;
    }
    // The first frame lands in the texture; the video then waits at its
    // start until someone plays it.
    m_pVideoPlayer->Start();
    m_pVideoPlayer->Advance();
    m_pVideoPlayer->Stop();
    m_pVideoPlayer->Rewind();
    return bEResult_Ok;
}

// --- import ---------------------------------------------------------------------------------

bool eCGfxImageData::HasAlphaLayer(bCString const & a_strFile)
{
    if (!m_pAPIDevice)
        return false;
    eCAPIDevice::eSImageInfo Info;
    if (m_pAPIDevice->GetImageInfoFromFile(a_strFile, Info) != bEResult_Ok)
        return false;
    switch (Info.m_u32Format)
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

template <typename F> bEResult eCGfxImageData::ForEachPixel(F && a_fnPixel)
{
    if (!m_pObject || Kind() != EKind::Texture || g_GfxBitsPerPixel(static_cast<TSU32>(m_Desc.m_enuFormat)) != 32)
        return bEResult_False;
    for (TSU32 u32Level = 0; u32Level < m_Desc.m_u32MipLevels; ++u32Level)
    {
        TSI32          iPitch = 0, iSlicePitch = 0;
        void *         pBits     = nullptr;
        bEResult const enuResult = LockLayer(u32Level, G::eECubeMapFace_None, 0, iPitch, iSlicePitch, &pBits);
        if (enuResult != bEResult_Ok)
            return enuResult;
        TSU32 const u32Width  = LevelSide(m_Desc.m_u32Width, u32Level);
        TSU32 const u32Height = LevelSide(m_Desc.m_u32Height, u32Level);
        for (TSU32 y = 0; y < u32Height; ++y)
        {
            TSU8 * pRow = static_cast<TSU8 *>(pBits) + static_cast<std::ptrdiff_t>(y) * iPitch;
            for (TSU32 x = 0; x < u32Width; ++x)
            {
                TSU32 u32Pixel;
                std::memcpy(&u32Pixel, pRow + 4 * x, 4);
                u32Pixel = a_fnPixel(u32Pixel);
                std::memcpy(pRow + 4 * x, &u32Pixel, 4);
            }
        }
        UnlockLayer(G::eECubeMapFace_None, u32Level);
    }
    return bEResult_Ok;
}

bEResult eCGfxImageData::Import(bCString const & a_strName, bool a_bManaged)
{
    Create();
    if (!m_pAPIDevice)
        return bEResult_False;
    m_Desc.m_u32Width     = 0;
    m_Desc.m_u32Height    = 0;
    m_Desc.m_u32MipLevels = 0;
    m_Desc.m_u32Usage     = 0;
    m_Desc.m_enuPool      = a_bManaged ? G::eEPoolType_Managed : G::eEPoolType_System;

    std::vector<TSU8> arrBytes;
    bCString          strPhysical;
    bool              bOpened = false;
    bool const        bRead   = ReadWholeFile(a_strName, arrBytes, &strPhysical, bOpened);

    bool const       bNormal   = Contains(a_strName, "_Normal_") || Contains(a_strName, "_normal_");
    bool             bBump     = false;
    G::eEColorFormat enuTarget = m_enuTargetFormat;
    if (enuTarget == G::eEColorFormat_Unknown)
    {
        if (Contains(a_strName, ".dds") || Contains(a_strName, ".DDS"))
        {
            eCAPIDevice::eSImageInfo Info;
            if (m_pAPIDevice->GetImageInfoFromFile(strPhysical, Info) == bEResult_Ok)
            {
                m_Desc.m_u32MipLevels = Info.m_u32MipLevels;
                m_Desc.m_u8CubeMap    = Info.m_bIsCubeMap ? 1 : 0;
            }
            if (bNormal)
                enuTarget = G::eEColorFormat_A8R8G8B8;
        }
        else
        {
            if (!HasAlphaLayer(strPhysical) || Contains(a_strName, "DXT1"))
                enuTarget = G::eEColorFormat_DXT1;
            else if (Contains(a_strName, "DXT2"))
                enuTarget = G::eEColorFormat_DXT2;
            else if (Contains(a_strName, "DXT4"))
                enuTarget = G::eEColorFormat_DXT4;
            else if (Contains(a_strName, "DXT5"))
                enuTarget = G::eEColorFormat_DXT5;
            else
                enuTarget = G::eEColorFormat_DXT3;
            if (bNormal)
            {
                enuTarget             = G::eEColorFormat_A8R8G8B8;
                m_Desc.m_u32MipLevels = 0;
            }
            if (Contains(a_strName, "_Bump_") || Contains(a_strName, "_bump_"))
            {
                bBump                 = true;
                m_Desc.m_u32MipLevels = 1;
            }
        }
    }
    // A file that cannot be opened or read is a failure: nothing was
    // imported.
    if (!bRead)
    {
        ReleaseObject();
        return ms_enuUnreadable;
    }
    (void)bOpened;

    void * const       pData   = arrBytes.data();
    TSU32 const        u32Size = static_cast<TSU32>(arrBytes.size());
    G::eSGfxLayersDesc Desc    = m_Desc;
    if (bBump)
    {
        Desc.m_enuFormat   = G::eEColorFormat_A8R8G8B8;
        bEResult enuResult = FillImageFromMemory(Desc, pData, u32Size, 0);
        if (enuResult != bEResult_Ok)
            return enuResult;
        enuResult = ComputeNormalMapInPlace(G::eENormalMapGen_None, G::eEChannel_Red, 2.0f);
        if (enuResult != bEResult_Ok)
            return enuResult;
        return CompressNormalMapToDXT5InPlace();
    }
    Desc.m_enuFormat   = enuTarget;
    bEResult enuResult = FillImageFromMemory(Desc, pData, u32Size, 0);
    if (enuResult != bEResult_Ok)
        return enuResult;
    if (enuTarget != G::eEColorFormat_Unknown && enuTarget != m_Desc.m_enuFormat)
    {
        enuResult = ConvertInPlace(enuTarget);
        if (enuResult != bEResult_Ok)
            return enuResult;
    }
    if (g_GfxBitsPerPixel(static_cast<TSU32>(m_Desc.m_enuFormat)) != 32)
        return bEResult_Ok;
    if (Contains(a_strName, "_InvertXY_") || Contains(a_strName, "_invertxy_"))
    {
        enuResult = ForEachPixel([](TSU32 a_u32Pixel) { return a_u32Pixel ^ 0x00FFFF00u; });
        if (enuResult != bEResult_Ok)
            return enuResult;
    }
    if (Contains(a_strName, "_Amplitude") || Contains(a_strName, "_amplitude"))
    {
        char const * pcText  = a_strName.GetText();
        char const * pcFound = nullptr;
        for (char const * pc = pcText; *pc && !pcFound; ++pc)
            if (StartsWithNoCase(pc, "_amplitude"))
                pcFound = pc;
        TSF32 const fT = static_cast<TSF32>(std::atoi(pcFound + 10)) / 10.0f;
        if (fT != 1.0f && fT >= 0.0f)
        {
            enuResult = ForEachPixel(
                [fT](TSU32 a_u32Pixel)
                {
                    TSF32 fX = static_cast<TSF32>((a_u32Pixel >> 16) & 0xFF) / 127.5f - 1.0f;
                    TSF32 fZ = static_cast<TSF32>((a_u32Pixel >> 8) & 0xFF) / 127.5f - 1.0f;
                    TSF32 fY = static_cast<TSF32>(a_u32Pixel & 0xFF) / 127.5f - 1.0f;
                    Normalize(fX, fY, fZ);
                    if (fT < 1.0f)
                    {
                        fX *= fT;
                        fZ *= fT;
                    }
                    else
                        fY /= fT;
                    Normalize(fX, fY, fZ);
                    return (a_u32Pixel & 0xFF000000u) | (ToByte(fX) << 16) | (ToByte(fZ) << 8) | ToByte(fY);
                });
            if (enuResult != bEResult_Ok)
                return enuResult;
        }
    }
    if (bNormal)
        return CompressNormalMapToDXT5InPlace();
    return bEResult_Ok;
}

// --- saving ---------------------------------------------------------------------------------

bool eCGfxImageData::SaveToStream(bCMemoryStream & a_Stream)
{
    if (!m_pObject || m_bLocked || Kind() == EKind::Volume)
        return false;
    return SaveImageToMemory(a_Stream) == bEResult_Ok;
}

bEResult eCGfxImageData::SaveImageToFile(char * a_pcName)
{
    if (!m_pObject || Kind() == EKind::Volume)
        return bEResult_False;
    return Kind() == EKind::CubeMap ? CubeMap()->SaveTextureToFile(a_pcName) : Texture()->SaveTextureToFile(a_pcName);
}

bEResult eCGfxImageData::SaveImageToMemory(bCMemoryStream & a_Stream)
{
    if (!m_pObject || Kind() == EKind::Volume)
        return bEResult_False;
    return Kind() == EKind::CubeMap ? CubeMap()->SaveTextureToMemory(a_Stream)
                                    : Texture()->SaveTextureToMemory(a_Stream);
}

// --- access ---------------------------------------------------------------------------------

bEResult eCGfxImageData::GetLayersDescription(G::eSGfxLayersDesc & a_Desc) const
{
    a_Desc = m_Desc;
    return bEResult_Ok;
}

bEResult eCGfxImageData::LockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level, G::eSGfxLockedRect * a_pLocked,
                                  tagRECT const * a_pRect, TSU32 a_u32Flags)
{
    if (!m_pObject)
        return bEResult_False;
    if (Kind() == EKind::Volume)
        return ms_enuNotSupported;
    bEResult const enuResult = Kind() == EKind::CubeMap
                                   ? CubeMap()->LockRect(a_enuFace, a_u32Level, a_pLocked, a_pRect, a_u32Flags)
                                   : Texture()->LockRect(a_u32Level, a_pLocked, a_pRect, a_u32Flags);
    if (enuResult == bEResult_Ok)
        m_bLocked = true;
    return enuResult;
}

bEResult eCGfxImageData::UnlockRect(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)
{
    if (!m_pObject)
        return bEResult_False;
    if (Kind() == EKind::Volume)
        return ms_enuNotSupported;
    m_bLocked = false;
    return Kind() == EKind::CubeMap ? CubeMap()->UnlockRect(a_enuFace, a_u32Level) : Texture()->UnlockRect(a_u32Level);
}

bEResult eCGfxImageData::LockLayer(TSU32 a_u32Level, G::eECubeMapFace a_enuFace, TSU32 a_u32Flags, TSI32 & a_iPitch,
                                   TSI32 & a_iSlicePitch, void ** a_ppBits)
{
    if (!m_pObject)
        return bEResult_False;
    bEResult enuResult = bEResult_False;
    switch (Kind())
    {
    case EKind::CubeMap:
        enuResult = CubeMap()->LockCubeMapLayer(a_u32Level, a_enuFace, a_u32Flags, &a_iPitch, a_ppBits);
        break;
    case EKind::Volume:
        enuResult = Volume()->LockVolumeBox(a_u32Level, a_u32Flags, &a_iPitch, &a_iSlicePitch, a_ppBits);
        break;
    case EKind::Texture:
        enuResult = Texture()->LockImageLayer(a_u32Level, a_u32Flags, &a_iPitch, a_ppBits);
        break;
    }
    if (enuResult == bEResult_Ok)
        m_bLocked = true;
    return enuResult;
}

bEResult eCGfxImageData::UnlockLayer(G::eECubeMapFace a_enuFace, TSU32 a_u32Level)
{
    if (!m_pObject)
        return bEResult_False;
    m_bLocked = false;
    switch (Kind())
    {
    case EKind::CubeMap:
        return CubeMap()->UnlockCubeMapLayer(a_enuFace, a_u32Level);
    case EKind::Volume:
        return Volume()->UnlockVolumeBox(a_u32Level);
    case EKind::Texture:
        break;
    }
    return Texture()->UnlockImageLayer(a_u32Level);
}

bEResult eCGfxImageData::SetUnitNumber(TSU32 a_u32Unit)
{
    if (a_u32Unit > 15)
        return bEResult_False;
    m_u32UnitNumber = a_u32Unit;
    return bEResult_Ok;
}

bEResult eCGfxImageData::GetUnitNumber(TSU32 & a_u32Unit) const
{
    a_u32Unit = m_u32UnitNumber;
    return bEResult_Ok;
}

bEResult eCGfxImageData::SetMipMapCountForRead(TSU32 a_u32Count)
{
    m_u32MipCountRead = a_u32Count;
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxImageData::GetMipMapCountForRead(TSU32 & a_u32Count) const
{
    a_u32Count = m_u32MipCountRead;
    return bEResult_Ok;
}

bEResult eCGfxImageData::UseDefaultPoolForRead(bool a_bUse)
{
    m_bDefaultPoolRead = a_bUse;
    return bEResult_Ok;
}

bEResult eCGfxImageData::GetRenderTargetHandle(G::eECubeMapFace a_enuFace, void *& a_pHandle)
{
    if (!m_pObject || Kind() == EKind::Volume)
        return bEResult_False;
    return Kind() == EKind::CubeMap ? CubeMap()->GetRenderTargetHandle(a_enuFace, &a_pHandle)
                                    : Texture()->GetRenderTargetHandle(&a_pHandle);
}

bEResult eCGfxImageData::GetRenderTargetData(G::eECubeMapFace a_enuFace, eCGfxImageData * a_pTarget, TSI32 a_iLevel)
{
    if (!m_pObject || Kind() == EKind::Volume || !a_pTarget || !a_pTarget->m_pObject ||
        a_pTarget->Kind() != EKind::Texture)
        return bEResult_False;
    return Kind() == EKind::CubeMap ? CubeMap()->GetRenderTargetData(a_enuFace, a_pTarget->Texture(), a_iLevel)
                                    : Texture()->GetRenderTargetData(a_pTarget->Texture(), a_iLevel);
}

bEResult eCGfxImageData::GetTextureHandle(eCAPITexture ** a_ppTexture)
{
    if (!m_pObject || Kind() != EKind::Texture || !a_ppTexture)
        return bEResult_False;
    *a_ppTexture = Texture();
    return bEResult_Ok;
}

TSU32 eCGfxImageData::GetResourceSize(TSI32 a_iSkip) const
{
    G::eSGfxLayersDesc Desc = m_Desc;
    FillResourceSizeAndLevelCount(Desc, a_iSkip);
    return Desc.m_u32CompleteSize;
}

bEResult eCGfxImageData::UpdateCompleteSize(TSI32 a_iSkip, TSU32 * a_pu32Size)
{
    G::eSGfxLayersDesc Desc = m_Desc;
    FillResourceSizeAndLevelCount(Desc, a_iSkip);
    if (a_pu32Size)
        *a_pu32Size = Desc.m_u32CompleteSize;
    else
    {
        m_Desc.m_u32MipLevels    = Desc.m_u32MipLevels;
        m_Desc.m_u32CompleteSize = Desc.m_u32CompleteSize;
    }
    return bEResult_Ok;
}

// --- conversion -----------------------------------------------------------------------------

bEResult eCGfxImageData::GenerateMipMaps(TSU32 a_u32Level, G::eECopyFilter a_enuFilter)
{
    if (!m_pObject)
        return bEResult_False;
    switch (Kind())
    {
    case EKind::CubeMap:
        return CubeMap()->GenerateCubeMapMipMaps(a_u32Level, a_enuFilter);
    case EKind::Volume:
        return Volume()->GenerateVolumeMipMaps(a_u32Level, a_enuFilter);
    case EKind::Texture:
        break;
    }
    return Texture()->GenerateTextureMipMaps(a_u32Level, a_enuFilter);
}

bEResult eCGfxImageData::ConvertCubeMap(eCGfxImageData &, G::eECopyFilter, bool)
{
    return bEResult_False;
}

bEResult eCGfxImageData::ConvertVolume(eCGfxImageData &, G::eECopyFilter, bool)
{
    return bEResult_False;
}

bEResult eCGfxImageData::ConvertVolumeInPlace(G::eEColorFormat)
{
    return bEResult_False;
}

bEResult eCGfxImageData::ConvertVolumeInPlace(TSI32)
{
    return bEResult_False;
}

bEResult eCGfxImageData::CopyCurrentRTToImage(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget)
{
    if (!m_pObject || Kind() != EKind::Texture)
        return bEResult_False;
    return Texture()->CopyCurrentRTToImage(a_enuFilter, a_pSource, a_pTarget);
}

bEResult eCGfxImageData::CopyImageToCurrentRT(G::eETexFilter a_enuFilter, bCRect * a_pSource, bCRect * a_pTarget)
{
    if (!m_pObject || Kind() != EKind::Texture)
        return bEResult_False;
    return Texture()->CopyImageToCurrentRT(a_enuFilter, a_pSource, a_pTarget);
}

bEResult eCGfxImageData::LoadSurfaceFromSurface(TSU32 a_u32Level, void const * a_pPalette, bCRect const * a_pRect,
                                                eCGfxImageData * a_pSource, TSU32 a_u32SourceLevel,
                                                void const * a_pSourcePalette, bCRect const * a_pSourceRect,
                                                TSU32 a_u32Filter, TSU32 a_u32ColourKey)
{
    if (!m_pObject || Kind() != EKind::Texture || !a_pSource || !a_pSource->m_pObject ||
        a_pSource->Kind() != EKind::Texture)
        return bEResult_False;
    return Texture()->LoadSurfaceFromSurface(a_u32Level, a_pPalette, a_pRect, a_pSource->Texture(), a_u32SourceLevel,
                                             a_pSourcePalette, a_pSourceRect, a_u32Filter, a_u32ColourKey);
}

bEResult eCGfxImageData::ConvertFrom(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag)
{
    if (Kind() != EKind::Texture)
        return bEResult_False;
    return ConvertTexture(a_Source, a_enuFilter, a_bFlag);
}

bEResult eCGfxImageData::ConvertTexture(eCGfxImageData & a_Source, G::eECopyFilter a_enuFilter, bool a_bFlag)
{
    if (!a_Source.m_pObject || a_Source.Kind() != EKind::Texture)
        return bEResult_False;
    if (!m_pObject)
    {
        Create();
        if (m_enuTargetFormat == G::eEColorFormat_Unknown)
            return bEResult_False;
        G::eSGfxLayersDesc Desc  = a_Source.m_Desc;
        Desc.m_enuFormat         = m_enuTargetFormat;
        bEResult const enuResult = CreateLayers(Desc);
        if (enuResult != bEResult_Ok)
            return enuResult;
    }
    if (a_bFlag)
    {
        bEResult const enuResult = Texture()->ConvertFrom(a_Source.Texture(), a_enuFilter, false, 0);
        if (enuResult != bEResult_Ok)
            return enuResult;
        return GenerateMipMaps(0, G::eECopyFilter_Box);
    }
    bEResult const enuResult = Texture()->ConvertFrom(a_Source.Texture(), a_enuFilter, true, 0);
    UpdateCompleteSize(0, nullptr);
    return enuResult;
}

bEResult eCGfxImageData::ConvertInPlace(G::eEColorFormat a_enuFormat)
{
    switch (Kind())
    {
    case EKind::CubeMap:
        return ConvertCubeMapInPlace(a_enuFormat);
    case EKind::Volume:
        return bEResult_False;
    case EKind::Texture:
        break;
    }
    return ConvertTextureInPlace(a_enuFormat);
}

bEResult eCGfxImageData::ConvertInPlace(TSI32 a_iSkip)
{
    switch (Kind())
    {
    case EKind::CubeMap:
        return ConvertCubeMapInPlace(a_iSkip);
    case EKind::Volume:
        return bEResult_False;
    case EKind::Texture:
        break;
    }
    return ConvertTextureInPlace(a_iSkip);
}

bEResult eCGfxImageData::ReplaceObjectConverted(G::eSGfxLayersDesc const & a_NewDesc, TSI32 a_iSkip)
{
    // The old object stays the image's until the new one holds the
    // converted pixels: a failure leaves the image as it was.
    eCAPIRefCounted * const  pOld    = m_pObject;
    G::eSGfxLayersDesc const OldDesc = m_Desc;
    m_pObject                        = nullptr;
    bEResult enuResult               = CreateLayers(a_NewDesc);
    if (enuResult == bEResult_Ok)
        enuResult =
            Kind() == EKind::CubeMap
                ? CubeMap()->ConvertFrom(static_cast<eCAPICubeMap *>(pOld), G::eECopyFilter_Point, true, a_iSkip)
                : Texture()->ConvertFrom(static_cast<eCAPITexture *>(pOld), G::eECopyFilter_Point, true, a_iSkip);
    if (enuResult != bEResult_Ok)
    {
        ReleaseObject();
        m_pObject = pOld;
        m_Desc    = OldDesc;
        return bEResult_False;
    }
    pOld->Release();
    UpdateCompleteSize(0, nullptr);
    return bEResult_Ok;
}

bEResult eCGfxImageData::ConvertTextureInPlace(G::eEColorFormat a_enuFormat)
{
    if (!m_pObject || a_enuFormat == G::eEColorFormat_Unknown || m_bLocked)
        return bEResult_False;
    G::eSGfxLayersDesc Desc = m_Desc;
    Desc.m_enuFormat        = a_enuFormat;
    return ReplaceObjectConverted(Desc, 0);
}

bEResult eCGfxImageData::ConvertCubeMapInPlace(G::eEColorFormat a_enuFormat)
{
    return ConvertTextureInPlace(a_enuFormat);
}

bEResult eCGfxImageData::ConvertTextureInPlace(TSI32 a_iSkip)
{
    if (!m_pObject || m_bLocked || a_iSkip < 0 || m_Desc.m_u32Width <= 3 || m_Desc.m_u32Height <= 3 ||
        m_Desc.m_u32MipLevels == 0)
        return bEResult_False;
    TSU32 u32Skip = static_cast<TSU32>(a_iSkip);
    if (u32Skip > m_Desc.m_u32MipLevels - 1)
        u32Skip = m_Desc.m_u32MipLevels - 1;
    G::eSGfxLayersDesc Desc = m_Desc;
    Desc.m_u32MipLevels -= u32Skip;
    Desc.m_u32Width >>= u32Skip;
    Desc.m_u32Height >>= u32Skip;
    if (Desc.m_u32Width <= 3 || Desc.m_u32Height <= 3)
        return bEResult_False;
    return ReplaceObjectConverted(Desc, static_cast<TSI32>(u32Skip));
}

bEResult eCGfxImageData::ConvertCubeMapInPlace(TSI32 a_iSkip)
{
    if (!m_pObject || m_bLocked || a_iSkip < 0 || m_Desc.m_u32MipLevels == 0)
        return bEResult_False;
    // A skip of the whole chain keeps the smallest level (a mip count of 0
    // would ask for a whole new chain).
    TSU32 u32Skip = static_cast<TSU32>(a_iSkip);
    if (u32Skip >= m_Desc.m_u32MipLevels)
        u32Skip = m_Desc.m_u32MipLevels - 1;
    G::eSGfxLayersDesc Desc = m_Desc;
    Desc.m_u32MipLevels -= u32Skip;
    Desc.m_u32Width  = LevelSide(Desc.m_u32Width, u32Skip);
    Desc.m_u32Height = LevelSide(Desc.m_u32Height, u32Skip);
    return ReplaceObjectConverted(Desc, static_cast<TSI32>(u32Skip));
}

bEResult eCGfxImageData::ComputeNormalMap(eCGfxImageData & a_Source, G::eENormalMapGen a_enuFlags,
                                          G::eEChannel a_enuChannel, TSF32 a_fAmplitude)
{
    if (!a_Source.m_pObject || a_Source.Kind() != EKind::Texture || !m_pObject || Kind() != EKind::Texture)
        return bEResult_False;
    return Texture()->ComputeNormalMap(a_Source.Texture(), a_enuFlags, a_enuChannel, a_fAmplitude);
}

bEResult eCGfxImageData::ComputeNormalMapInPlace(G::eENormalMapGen a_enuFlags, G::eEChannel a_enuChannel,
                                                 TSF32 a_fAmplitude)
{
    if (!m_pObject || Kind() != EKind::Texture || m_bLocked || !m_pAPIDevice)
        return bEResult_False;
    G::eSGfxLayersDesc NormalDesc = m_Desc;
    NormalDesc.m_enuFormat        = G::eEColorFormat_X8R8G8B8;
    eCAPITexture * pNormal        = nullptr;
    if (m_pAPIDevice->CreateTexture(NormalDesc, &pNormal) != bEResult_Ok)
    {
        if (pNormal)
            pNormal->Release();
        return bEResult_False;
    }
    bEResult enuResult = pNormal->ComputeNormalMap(Texture(), a_enuFlags, a_enuChannel, a_fAmplitude);
    if (enuResult != bEResult_Ok)
    {
        pNormal->Release();
        return enuResult;
    }
    G::eSGfxLayersDesc ChainDesc = NormalDesc;
    ChainDesc.m_u32MipLevels     = 0;
    eCAPITexture * pChain        = nullptr;
    if (m_pAPIDevice->CreateTexture(ChainDesc, &pChain) != bEResult_Ok || pChain->CopySurface(pNormal) != bEResult_Ok)
    {
        if (pChain)
            pChain->Release();
        pNormal->Release();
        return bEResult_False;
    }
    pNormal->Release();
    ReleaseObject();
    m_pObject = pChain;
    m_Desc    = ChainDesc;
    FillResourceSizeAndLevelCount(m_Desc, 0);
    GenerateMipMaps(0, G::eECopyFilter_Box);
    SetChanged();
    return bEResult_Ok;
}

bEResult eCGfxImageData::CompressNormalMapToDXT5InPlace()
{
    if (!m_pObject || Kind() != EKind::Texture || m_bLocked)
        return bEResult_False;
    // The normals' x goes to alpha: a format whose fourth byte is unused
    // (a computed normal map is X8R8G8B8) would lose it in the conversion,
    // so such an image first gets an alpha channel.
    if (m_Desc.m_enuFormat == G::eEColorFormat_X8R8G8B8 || m_Desc.m_enuFormat == G::eEColorFormat_X8B8G8R8)
    {
        bEResult const enuResult = ConvertTextureInPlace(
            m_Desc.m_enuFormat == G::eEColorFormat_X8R8G8B8 ? G::eEColorFormat_A8R8G8B8 : G::eEColorFormat_A8B8G8R8);
        if (enuResult != bEResult_Ok)
            return enuResult;
    }
    bEResult const enuResult =
        ForEachPixel([](TSU32 a_u32Pixel) { return ((a_u32Pixel & 0x00FF0000u) << 8) | (a_u32Pixel & 0x0000FF00u); });
    if (enuResult != bEResult_Ok)
        return enuResult;
    G::eSGfxLayersDesc Desc = m_Desc;
    Desc.m_enuFormat        = G::eEColorFormat_DXT5;
    return ReplaceObjectConverted(Desc, 0);
}

// --- binding --------------------------------------------------------------------------------

bEResult eCGfxImageData::Execute()
{
    eCGfxImageData * pImage = this;
    if (pImage->m_pVideoPlayer)
        pImage->m_pVideoPlayer->Advance();
    for (;;)
    {
        eCGfxImageData * pMaster = static_cast<eCGfxImageData *>(ms_State.GetMaster(pImage->m_u32UnitNumber));
        if (!pMaster || pMaster == pImage)
            break;
        pImage = pMaster;
        if (pImage->m_pVideoPlayer)
            pImage->m_pVideoPlayer->Advance();
    }
    if (!pImage->m_pObject)
        return bEResult_False;
    if (pImage->m_bLocked)
    {
        if (pImage->m_pAPIDevice)
            pImage->m_pAPIDevice->SetTextureNULL(pImage->m_u32UnitNumber);
        // The unit no longer holds the image: the next execute binds again.
        if (ms_State.GetActive(pImage->m_u32UnitNumber) == pImage)
            pImage->SetChanged();
        return bEResult_False;
    }
    bEResult         enuResult;
    eCGfxImageData * pBind = static_cast<eCGfxImageData *>(ms_State.BeginExecute(*pImage, enuResult));
    if (!pBind)
        return enuResult;
    switch (pBind->Kind())
    {
    case EKind::Volume:
        return pBind->Volume()->SetVolume(pBind->m_u32UnitNumber);
    case EKind::CubeMap:
        return pBind->CubeMap()->SetCubeMap(pBind->m_u32UnitNumber);
    case EKind::Texture:
        break;
    }
    return pBind->Texture()->SetTexture(pBind->m_u32UnitNumber);
}

void eCGfxImageData::sSetMasterImageData(TSU32 a_u32Unit, eCGfxImageData * a_pImage)
{
    ms_State.SetMaster(a_u32Unit, a_pImage);
}

eCGfxImageData * eCGfxImageData::sGetMasterImageData(TSU32 a_u32Unit)
{
    return static_cast<eCGfxImageData *>(ms_State.GetMaster(a_u32Unit));
}

eCGfxImageData * eCGfxImageData::sGetActiveImageData(TSU32 a_u32Unit)
{
    return static_cast<eCGfxImageData *>(ms_State.GetActive(a_u32Unit));
}

void eCGfxImageData::sSetImageDataExecuteCallback(eCGfxExecuteState::eFExecuteCallback a_pfnCallback)
{
    ms_State.SetCallback(a_pfnCallback);
}

void eCGfxImageData::sEnableOptimization()
{
    ms_State.EnableOptimization();
}

void eCGfxImageData::sDisableOptimization()
{
    ms_State.DisableOptimization();
}

void eCGfxImageData::sResetCachedStates()
{
    ms_State.ResetCachedStates();
}

void eCGfxImageData::SetImageLoadMaxMipmapCallback(eFLoadMaxMipmapCallback a_pfnCallback, TSU32 a_u32UserData)
{
    ms_pfuncLoadMaxMipmapCallback = a_pfnCallback;
    ms_u32UserData                = a_u32UserData;
}

// --- sizes ----------------------------------------------------------------------------------

void eCGfxImageData::FillResourceSizeAndLevelCount(G::eSGfxLayersDesc & a_Desc, TSI32 a_iSkip)
{
    bool const bVolume = a_Desc.m_u8CubeMap != 1 && a_Desc.m_u32Depth != 0;
    TSU32      u32Side = a_Desc.m_u32Width < a_Desc.m_u32Height ? a_Desc.m_u32Width : a_Desc.m_u32Height;
    if (bVolume && a_Desc.m_u32Depth <= u32Side)
        u32Side = a_Desc.m_u32Depth;
    // Compressed chains end at the last level whose smaller side is 4.
    TSU32 const u32Smallest = IsCompressed(a_Desc.m_enuFormat) ? 4 : 1;
    TSU32       u32Levels   = 1;
    for (u32Side >>= 1; u32Levels < 32 && u32Side >= u32Smallest; u32Side >>= 1)
        ++u32Levels;
    if (a_Desc.m_u32MipLevels != 0 && a_Desc.m_u32MipLevels < u32Levels)
        u32Levels = a_Desc.m_u32MipLevels;
    if (a_iSkip == -1)
        u32Levels = 1;
    TSU64 u64Bytes =
        g_GfxMipChainBytes(static_cast<TSU32>(a_Desc.m_enuFormat), a_Desc.m_u32Width, a_Desc.m_u32Height,
                           bVolume ? a_Desc.m_u32Depth : 0, u32Levels, a_iSkip > 0 ? static_cast<TSU32>(a_iSkip) : 0);
    if (a_Desc.m_u8CubeMap == 1)
        u64Bytes *= 6;
    a_Desc.m_u32MipLevels    = u32Levels;
    a_Desc.m_u32CompleteSize = u64Bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<TSU32>(u64Bytes);
}

// --- the image stream -----------------------------------------------------------------------

TSBool eCGfxImageData::OnWrite(bCOStream & a_Stream)
{
    // An image that holds nothing (never created or loaded) is stored as
    // the header of an empty description, so that it reads back as itself.
    if (!m_pObject)
    {
        eCGfxObject::OnWrite(a_Stream);
        a_Stream.Write(g_acMagic, 5);
        TSU8 arrEmpty[g_u32HeaderBytes] = {};
        arrEmpty[0]                     = static_cast<TSU8>(g_u32StreamVersion);
        a_Stream.Write(arrEmpty, g_u32HeaderBytes);
        return TSTrue;
    }
    if (m_bLocked || Kind() == EKind::Volume || !IsPowerOfTwoUpTo(m_Desc.m_u32Width, g_u32MaxStreamSide) ||
        !IsPowerOfTwoUpTo(m_Desc.m_u32Height, g_u32MaxStreamSide) || !IsStreamFormat(m_Desc.m_enuFormat))
        return TSFalse;
    eCGfxObject::OnWrite(a_Stream);
    a_Stream.Write(g_acMagic, 5);
    TSU8 arrHeader[g_u32HeaderBytes] = {};
    arrHeader[0]                     = static_cast<TSU8>(g_u32StreamVersion);
    TSU8 * p                         = arrHeader + 4;
    PutU32(p + 0, m_Desc.m_u32Width);
    PutU32(p + 4, m_Desc.m_u32Height);
    PutU32(p + 8, m_Desc.m_u32Depth);
    p[12] = m_Desc.m_u8CubeMap;
    PutU32(p + 16, m_Desc.m_u32MipLevels);
    PutU32(p + 20, m_Desc.m_u32Usage);
    PutU32(p + 24, static_cast<TSU32>(m_Desc.m_enuFormat));
    PutU32(p + 28, static_cast<TSU32>(m_Desc.m_enuPool));
    PutU32(p + 32, m_Desc.m_u32CompleteSize);
    // The label means nothing outside this process: written as 0.
    a_Stream.Write(arrHeader, g_u32HeaderBytes);

    bool const  bCube    = Kind() == EKind::CubeMap;
    TSU32 const u32Faces = bCube ? 6 : 1;
    for (TSU32 u32Face = 0; u32Face < u32Faces; ++u32Face)
        for (TSU32 u32Level = m_Desc.m_u32MipLevels; u32Level-- > 0;)
        {
            G::eECubeMapFace const enuFace = bCube ? static_cast<G::eECubeMapFace>(u32Face) : G::eECubeMapFace_None;
            TSU32                  u32Rows = 0, u32RowBytes = 0;
            StreamLevel(m_Desc.m_enuFormat, LevelSide(m_Desc.m_u32Width, u32Level),
                        LevelSide(m_Desc.m_u32Height, u32Level), u32Rows, u32RowBytes);
            TSI32  iPitch = 0, iSlicePitch = 0;
            void * pBits = nullptr;
            if (LockLayer(u32Level, enuFace, g_u32LockReadOnly, iPitch, iSlicePitch, &pBits) != bEResult_Ok || !pBits)
                return TSFalse;
            // DXT levels go in one piece; the lock may lay their block rows
            // apart, so they are taken row by row of blocks.
            TSU32 u32Pieces = u32Rows, u32PieceBytes = u32RowBytes;
            if (IsCompressed(m_Desc.m_enuFormat))
            {
                TSU32 const u32BlockRows =
                    LevelSide(m_Desc.m_u32Height, u32Level) / 4 ? LevelSide(m_Desc.m_u32Height, u32Level) / 4 : 1;
                u32Pieces     = u32BlockRows;
                u32PieceBytes = u32RowBytes / u32BlockRows;
            }
            for (TSU32 y = 0; y < u32Pieces; ++y)
                a_Stream.Write(static_cast<TSU8 const *>(pBits) + static_cast<std::ptrdiff_t>(y) * iPitch,
                               u32PieceBytes);
            UnlockLayer(enuFace, u32Level);
        }
    return TSTrue;
}

TSBool eCGfxImageData::OnRead(bCIStream & a_Stream)
{
    // Corrupt data: a fault report, the stream marked failed.
    auto const Corrupt = [&](char const * a_pcWhat)
    {
        a_Stream.SetFailed();
        g_RKReportDataFault(bCString::GetFormattedString("Engine: image stream is corrupt: %s", a_pcWhat).GetText(),
                            "engine/components/gfx/ts_gfximagedata", __LINE__);
        return TSFalse;
    };
    eCGfxObject::OnRead(a_Stream);
    char acMagic[5] = {};
    if (a_Stream.Read(acMagic, 5) != 5 || std::memcmp(acMagic, g_acMagic, 5) != 0)
        return Corrupt("no \"K4IMG\" magic");
    TSU8 arrHeader[g_u32HeaderBytes];
    if (a_Stream.Read(arrHeader, g_u32HeaderBytes) != g_u32HeaderBytes)
        return Corrupt("the header is cut short");
    if (arrHeader[0] != 1 && arrHeader[0] != 2)
        return Corrupt("an unknown header version");
    TSU8 const *       p = arrHeader + 4;
    G::eSGfxLayersDesc Desc;
    Desc.m_u32Width        = GetU32(p + 0);
    Desc.m_u32Height       = GetU32(p + 4);
    Desc.m_u32Depth        = GetU32(p + 8);
    Desc.m_u8CubeMap       = p[12];
    Desc.m_u32MipLevels    = GetU32(p + 16);
    Desc.m_u32Usage        = GetU32(p + 20);
    Desc.m_enuFormat       = static_cast<G::eEColorFormat>(GetU32(p + 24));
    Desc.m_u32CompleteSize = GetU32(p + 32);
    static_assert(g_u32DescBytes == 40, "the description's stored form");
    // The empty image's record: nothing to make.
    if (std::all_of(arrHeader + 4, arrHeader + g_u32HeaderBytes, [](TSU8 a_u8Byte) { return a_u8Byte == 0; }))
    {
        ReleaseObject();
        m_Desc = G::eSGfxLayersDesc();
        SetChanged();
        return TSTrue;
    }

    // The writer's own limits, before anything is made: what it would not
    // write is not read either.
    if (Desc.m_u32Depth != 0 || Desc.m_u8CubeMap > 1 ||
        (Desc.m_u8CubeMap == 1 && Desc.m_u32Width != Desc.m_u32Height) ||
        !IsPowerOfTwoUpTo(Desc.m_u32Width, g_u32MaxStreamSide) ||
        !IsPowerOfTwoUpTo(Desc.m_u32Height, g_u32MaxStreamSide) || !IsStreamFormat(Desc.m_enuFormat))
        return Corrupt("a volume, a cube map that is not square, a side that is not a power of two up to 2048 or "
                       "a format that is not stored");
    // The writer stores the description's own chain (by the short side,
    // compressed chains ending at 4): no more levels than that.
    G::eSGfxLayersDesc Chain = Desc;
    Chain.m_u32MipLevels     = 0;
    FillResourceSizeAndLevelCount(Chain, 0);
    TSU32 const u32Stored = Desc.m_u32MipLevels;
    if (u32Stored == 0 || u32Stored > Chain.m_u32MipLevels)
        return Corrupt("a level count of 0 or beyond the chain of the sizes");
    bool const  bCube    = Desc.m_u8CubeMap == 1;
    TSU32 const u32Faces = bCube ? 6 : 1;
    TSU64       u64Bytes = 0;
    for (TSU32 u32Level = 0; u32Level < u32Stored; ++u32Level)
    {
        TSU32 u32Rows = 0, u32RowBytes = 0;
        StreamLevel(Desc.m_enuFormat, LevelSide(Desc.m_u32Width, u32Level), LevelSide(Desc.m_u32Height, u32Level),
                    u32Rows, u32RowBytes);
        u64Bytes += static_cast<TSU64>(u32Rows) * u32RowBytes;
    }
    u64Bytes *= u32Faces;
    TSI64 const i64Remaining = a_Stream.GetRemainingSize();
    if (i64Remaining >= 0 && static_cast<TSU64>(i64Remaining) < u64Bytes)
        return Corrupt("the pixels are cut short");

    ReleaseObject();
    // The load callback may drop top levels; with its keep flag cleared
    // only the largest level left is made.
    TSU32 u32Dropped = 0;
    bool  bKeepMips  = true;
    if (ms_pfuncLoadMaxMipmapCallback)
        while (u32Stored - u32Dropped > 1 &&
               !ms_pfuncLoadMaxMipmapCallback(ms_u32UserData, LevelSide(Desc.m_u32Width, u32Dropped),
                                              LevelSide(Desc.m_u32Height, u32Dropped), bKeepMips))
            ++u32Dropped;
    G::eSGfxLayersDesc Made = Desc;
    Made.m_u32Width         = LevelSide(Desc.m_u32Width, u32Dropped);
    Made.m_u32Height        = LevelSide(Desc.m_u32Height, u32Dropped);
    Made.m_u32MipLevels     = bKeepMips ? u32Stored - u32Dropped : 1;
    Made.m_enuPool          = m_bDefaultPoolRead ? G::eEPoolType_Default : G::eEPoolType_Managed;
    Made.m_pcLabel          = "eCGfxImageData::OnRead";
    if (Create(Made) != bEResult_Ok)
        return TSFalse;
    TSU32 const u32MadeLevels = m_Desc.m_u32MipLevels;

    // Pixels are written: the lock must be a writable one (discarding for
    // a dynamic texture), or a managed texture keeps stale contents.
    TSU32 const       u32WriteFlags = (m_Desc.m_u32Usage & g_u32UsageDynamic) ? g_u32LockDiscard : 0;
    std::vector<TSU8> arrSkip;
    for (TSU32 u32Face = 0; u32Face < u32Faces; ++u32Face)
        for (TSU32 u32Stream = u32Stored; u32Stream-- > 0;)
        {
            TSU32 u32Rows = 0, u32RowBytes = 0;
            StreamLevel(Desc.m_enuFormat, LevelSide(Desc.m_u32Width, u32Stream), LevelSide(Desc.m_u32Height, u32Stream),
                        u32Rows, u32RowBytes);
            bool const             bMade    = u32Stream >= u32Dropped && u32Stream - u32Dropped < u32MadeLevels;
            TSU32 const            u32Level = u32Stream - u32Dropped;
            G::eECubeMapFace const enuFace  = bCube ? static_cast<G::eECubeMapFace>(u32Face) : G::eECubeMapFace_None;
            TSI32                  iPitch = 0, iSlicePitch = 0;
            void *                 pBits = nullptr;
            if (bMade &&
                (LockLayer(u32Level, enuFace, u32WriteFlags, iPitch, iSlicePitch, &pBits) != bEResult_Ok || !pBits))
            {
                ReleaseObject();
                return TSFalse;
            }
            TSU32 u32Pieces = u32Rows, u32PieceBytes = u32RowBytes;
            if (IsCompressed(Desc.m_enuFormat))
            {
                TSU32 const u32Height = LevelSide(Desc.m_u32Height, u32Stream);
                u32Pieces             = u32Height / 4 ? u32Height / 4 : 1;
                u32PieceBytes         = u32RowBytes / u32Pieces;
            }
            bool bComplete = true;
            arrSkip.resize(u32PieceBytes);
            for (TSU32 y = 0; y < u32Pieces && bComplete; ++y)
            {
                TSU8 * pTarget =
                    bMade ? static_cast<TSU8 *>(pBits) + static_cast<std::ptrdiff_t>(y) * iPitch : arrSkip.data();
                bComplete = a_Stream.Read(pTarget, u32PieceBytes) == u32PieceBytes;
            }
            if (bMade)
                UnlockLayer(enuFace, u32Level);
            if (!bComplete)
            {
                ReleaseObject();
                return Corrupt("the pixels are cut short");
            }
        }
    SetChanged();
    return TSTrue;
}

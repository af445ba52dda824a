/*
 * Wraps engine sound resources, found by name, in counted objects for the sequencer, and loads and
 * drops the music documents. CreateSoundStream and CreateSoundInfo look the resource up and pass
 * out an object with a reference added for the caller; a stream's GetState then requests the data
 * whose sound GetSound hands out. A missing resource is carried as a null pointer, which the
 * methods answer with an unavailable state, null, zero or false. LoadLibrary fills the two maps
 * that ClearDocuments empties.
 */
#include "game/music/ts_musicdevice2.h"

#include <new>

#include "engine/components/audio/objects/ts_audiosound.h"
#include "engine/components/resource/ts_soundresource2.h"

namespace
{
    // Null when the memory could not be had; the caller then stores null
    // and still answers success (the sequencer tests the pointer).
    template <class T> T * MusicDeviceNew(eCSoundResource2 * a_pResource)
    {
        try
        {
            return g_RKNewObject<T>(a_pResource);
        }
        catch (std::bad_alloc const &)
        {
            return nullptr;
        }
    }
} // namespace

gCMusicStream2::gCMusicStream2(eCSoundResource2 * a_pResource) : m_pResource(a_pResource)
{
    if (m_pResource)
        m_pResource->Lock();
}

gCMusicStream2::~gCMusicStream2()
{
    if (m_pResource)
        m_pResource->Unlock();
}

TSU32 gCMusicStream2::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    // There are two base classes, so the cast picks the part that carries the asked interface. A
    // null out-pointer or another identifier goes on to CRKUnknown.
    if (a_ppOut && a_ID == IID_IRKMusicSoundStream)
        return g_RKAnswerInterface(static_cast<IRKMusicSoundStream *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

TSI32 gCMusicStream2::GetState()
{
    if (!m_pResource)
        return EState_Unavailable;
    // Asking for the state also requests the data, so repeated calls both start the load and
    // follow it.
    switch (m_pResource->RequestData(eEResourceLoadMode_Lazy))
    {
    case eEResourceState_Unloaded:
    case eEResourceState_Pending:
        return EState_Loading;
    case eEResourceState_Loaded:
        return EState_Ready;
    default:
        return EState_Unavailable;
    }
}

FMOD::Sound * gCMusicStream2::GetSound()
{
    // Null while the resource has no sound data, so a caller must expect no sound even from an
    // existing stream.
    eCAudioSound * pData = m_pResource ? m_pResource->GetSoundData() : nullptr;
    return pData ? pData->GetHandle() : nullptr;
}

gCMusicStreamInfo2::gCMusicStreamInfo2(eCSoundResource2 * a_pResource) : m_pResource(a_pResource) {}

TSU32 gCMusicStreamInfo2::QueryInterface(const RKGUID & a_ID, void ** a_ppOut)
{
    if (a_ppOut && a_ID == IID_IRKMusicSoundInfo)
        return g_RKAnswerInterface(static_cast<IRKMusicSoundInfo *>(this), a_ppOut);
    return CRKUnknown::QueryInterface(a_ID, a_ppOut);
}

TSU32 gCMusicStreamInfo2::GetDuration()
{
    return m_pResource ? m_pResource->GetDuration() : 0;
}

TSU32 gCMusicStreamInfo2::GetLinkCount()
{
    return m_pResource ? static_cast<TSU32>(m_pResource->GetLinks().GetCount()) : 0;
}

bool gCMusicStreamInfo2::GetLink(TSU32 a_u32Index, bCString & a_strName, TSU32 & a_u32Value, TSU32 & a_u32Extra)
{
    // GetLinkCount is 0 without a resource, so this test also keeps the access below off a null
    // pointer. With 3 links, index 2 passes and 3 is refused, the outputs left as they were.
    if (a_u32Index >= GetLinkCount())
        return false;
    eCSoundResource2::SLink const & Link = m_pResource->GetLinks()[static_cast<TSI32>(a_u32Index)];
    a_strName                            = Link.m_strName;
    a_u32Value                           = Link.m_u32Position;
    a_u32Extra                           = 0;
    return true;
}

gCMusicDevice2::gCMusicDevice2(FMOD::System * a_pSystem, FMOD::ChannelGroup * a_pGroup)
    : m_pSystem(a_pSystem), m_pGroup(a_pGroup)
{
}

gCMusicDevice2::~gCMusicDevice2()
{
    ClearDocuments();
}

eSDocArchiveConfig gCMusicDevice2::GetLibraryConfig()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_music";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = "#K4:/data/raw/library/music/";
    Config.m_arrRawExts.Add(bCString(".xmloc"));
    Config.m_arrRawExts.Add(bCString(".xmtra"));
    return Config;
}

void gCMusicDevice2::LoadLibrary()
{
    eCDocArchive Archive;
    Archive.Create(GetLibraryConfig());
    Archive.Load();
    // Both maps read from this one archive, so it is destroyed after the second. A location takes
    // its themes from the music system when it is read; without that system its track names are
    // dropped.
    m_mapLocations.ReadDocs(Archive, false);
    m_mapTransitions.ReadDocs(Archive, false);
    Archive.Destroy();
}

gCMusicLocation2 * gCMusicDevice2::FindLocation(bCString const & a_strName) const
{
    return m_mapLocations.FindDoc(a_strName);
}

void gCMusicDevice2::ClearDocuments()
{
    // FindLocation adds no reference, so a pointer got from it may be dead after this.
    m_mapLocations.ReleaseAll();
    m_mapTransitions.ReleaseAll();
}

FMOD::System * gCMusicDevice2::GetSystem()
{
    return m_pSystem;
}

FMOD::ChannelGroup * gCMusicDevice2::GetChannelGroup()
{
    return m_pGroup;
}

bool gCMusicDevice2::CreateSoundInfo(const char * a_pcName, IRKMusicSoundInfo ** a_ppInfo)
{
    if (!a_ppInfo || !a_pcName || !*a_pcName)
        return false;
    gCMusicStreamInfo2 * pInfo = MusicDeviceNew<gCMusicStreamInfo2>(eCResource2::GetSound(bCString(a_pcName)));
    // This reference is the caller's, who has to release it.
    if (pInfo)
        pInfo->AddRef();
    *a_ppInfo = pInfo;
    return true;
}

bool gCMusicDevice2::CreateSoundStream(const char * a_pcName, IRKMusicSoundStream ** a_ppStream)
{
    if (!a_ppStream || !a_pcName || !*a_pcName)
        return false;
    gCMusicStream2 * pStream = MusicDeviceNew<gCMusicStream2>(eCResource2::GetSound(bCString(a_pcName)));
    if (pStream)
        pStream->AddRef();
    *a_ppStream = pStream;
    return true;
}

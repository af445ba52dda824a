#ifndef TS_MUSICDEVICE2_H_INCLUDED
#define TS_MUSICDEVICE2_H_INCLUDED

// What the music sequencer plays through: the engine's FMOD system and its
// "Music" channel group, and streams and sound information made over the
// engine's sound resources by name. A stream keeps its resource locked from
// its construction to its destruction, so the sound stays in memory while
// the sequencer holds it. The device also keeps the music documents: the
// locations and transitions of the library, by file key.

#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/music/ts_musiclocation2.h"
#include "game/music/ts_musictransition2.h"
#include "game_export.h"
#include "platform/music/ts_rkmusic.h"

class eCSoundResource2;

class GAME_EXPORT gCMusicStream2 : public CRKUnknown, public IRKMusicSoundStream
{
public:
    // Locks the resource once (null: a stream of no sound).
    explicit gCMusicStream2(eCSoundResource2 * a_pResource);
    ~gCMusicStream2() override;

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    // 0 without resource; else the resource's data is asked for without
    // waiting: 1 while it is not there yet, 2 once loaded, 0 when it failed.
    TSI32         GetState() override;
    FMOD::Sound * GetSound() override;

    eCSoundResource2 * GetResource() const { return m_pResource; }

private:
    eCSoundResource2 * m_pResource;
};

class GAME_EXPORT gCMusicStreamInfo2 : public CRKUnknown, public IRKMusicSoundInfo
{
public:
    // The resource is not locked.
    explicit gCMusicStreamInfo2(eCSoundResource2 * a_pResource);

    TSU32 QueryInterface(const RKGUID & a_ID, void ** a_ppOut) override;
    TSU32 GetDuration() override;
    TSU32 GetLinkCount() override;
    // The link's name and offset in milliseconds; extra is always 0.
    bool GetLink(TSU32 a_u32Index, bCString & a_strName, TSU32 & a_u32Value, TSU32 & a_u32Extra) override;

private:
    eCSoundResource2 * m_pResource;
};

class GAME_EXPORT gCMusicDevice2 : public IRKMusicDevice
{
public:
    gCMusicDevice2(FMOD::System * a_pSystem, FMOD::ChannelGroup * a_pGroup);
    ~gCMusicDevice2() override;

    FMOD::System *       GetSystem() override;
    FMOD::ChannelGroup * GetChannelGroup() override;
    // False for a null out-pointer or a null or empty name. An unknown sound
    // still gives an object (over no resource).
    bool CreateSoundInfo(const char * a_pcName, IRKMusicSoundInfo ** a_ppInfo) override;
    bool CreateSoundStream(const char * a_pcName, IRKMusicSoundStream ** a_ppStream) override;

public:
    // Loads the library "compiled_music" (raw ".xmloc" and ".xmtra" files
    // below "#K4:/data/raw/library/music/") and fills both maps; of two
    // documents of one key the later in the library is kept, documents
    // without a title are left out.
    void LoadLibrary();
    // The location of the name, in any case; no reference added.
    gCMusicLocation2 * FindLocation(bCString const & a_strName) const;
    // Releases every document of both maps.
    void ClearDocuments();

    eTDocObjectMap<gCMusicLocation2> const &   GetLocations() const { return m_mapLocations; }
    eTDocObjectMap<gCMusicTransition2> const & GetTransitions() const { return m_mapTransitions; }

    static eSDocArchiveConfig GetLibraryConfig();

private:
    eTDocObjectMap<gCMusicLocation2>   m_mapLocations;
    eTDocObjectMap<gCMusicTransition2> m_mapTransitions;
    FMOD::System *                     m_pSystem;
    FMOD::ChannelGroup *               m_pGroup;
};

#endif

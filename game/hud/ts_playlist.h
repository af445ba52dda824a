#ifndef TS_PLAYLIST_H_INCLUDED
#define TS_PLAYLIST_H_INCLUDED

// gCPlayList: a queue of sound tracks played one after another on the GUI
// channel group, with a fixed pause between two tracks. The credits roll
// embeds one and fills it from its track events; the outro scripts keep one
// of their own for the narration.
//
// What a caller may rely on:
// - State 0 stopped, 1 a track plays, 2 waiting between two tracks. The
//   play time is above zero exactly while the list plays or waits.
// - Play starts the head of the queue unless a track plays already (then it
//   answers true and changes nothing). A name that cannot be played answers
//   false and stays at the head: in the waiting state every Update tries it
//   again, so it blocks the queue until Stop.
// - Update must be called every frame; without it a finished track is never
//   followed by the next one.
// - The static operations drive the music module's overlay music and touch
//   no list.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/audio/objects/ts_audiochannel.h"
#include "game_export.h"

enum gEPlayListState : TSI32
{
    gEPlayListState_Stopped = 0,
    gEPlayListState_Playing = 1,
    gEPlayListState_Waiting = 2
};

class GAME_EXPORT gCPlayList
{
public:
    static void PlayMusic(bCString const & a_strSound);
    static void StopMusic();
    static bool IsPlayingMusic();

public:
    gCPlayList();
    gCPlayList(gCPlayList const & a_Source);
    gCPlayList & operator=(gCPlayList const & a_Source);
    ~gCPlayList();

public:
    void AddTrack(bCString const & a_strSound);
    bool Play();
    void Stop();
    void Update(TSF32 a_fSeconds);
    bool IsPlaying() const { return m_fPlayTime > 0.0f; }

    TSF32 GetTransition() const { return m_fTransition; }
    void  SetTransition(TSF32 a_fSeconds) { m_fTransition = a_fSeconds; }

    gEPlayListState              GetState() const { return m_enuState; }
    TSF32                        GetPlayTime() const { return m_fPlayTime; }
    TSF32                        GetPauseTime() const { return m_fPauseTime; }
    bTObjArray<bCString> const & GetTracks() const { return m_arrTracks; }
    // The channel of the track playing; stopping it ends the track.
    eCAudioChannel & AccessChannel() { return m_Channel; }

private:
    gEPlayListState      m_enuState    = gEPlayListState_Stopped;
    TSF32                m_fPlayTime   = 0.0f;
    TSF32                m_fPauseTime  = 0.0f;
    TSF32                m_fTransition = 0.0f;
    eCAudioChannel       m_Channel;
    bTObjArray<bCString> m_arrTracks;
};

#endif

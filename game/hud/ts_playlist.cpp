/*
 * Plays queued sounds through one channel and moves between stopped, playing and waiting. Play
 * takes the head off the queue once it has started; Update notices the end of a track, counts the
 * pause and calls Play for the next one. Stop returns to the start state and empties the queue.
 */
#include "game/hud/ts_playlist.h"

#include "engine/components/resource/ts_soundresource2.h"
#include "game/music/ts_musicmodule2.h"

void gCPlayList::PlayMusic(bCString const & a_strSound)
{
    if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
        pMusic->StartOverlay(a_strSound);
}

void gCPlayList::StopMusic()
{
    if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
        pMusic->StopOverlay();
}

bool gCPlayList::IsPlayingMusic()
{
    gCMusicModule2 const * pMusic = gCMusicModule2::GetInstance();
    return pMusic && pMusic->IsOverlayPlaying();
}

gCPlayList::gCPlayList() = default;

gCPlayList::gCPlayList(gCPlayList const & a_Source)
    : m_enuState(a_Source.m_enuState), m_fPlayTime(a_Source.m_fPlayTime), m_fPauseTime(a_Source.m_fPauseTime),
      m_fTransition(a_Source.m_fTransition), m_Channel(a_Source.m_Channel)
{
    for (TSI32 i = 0; i < a_Source.m_arrTracks.GetCount(); ++i)
        m_arrTracks.Add(a_Source.m_arrTracks[i]);
}

gCPlayList & gCPlayList::operator=(gCPlayList const & a_Source)
{
    // Without this test RemoveAll below would empty the source before its tracks are copied.
    if (this == &a_Source)
        return *this;
    m_enuState    = a_Source.m_enuState;
    m_fPlayTime   = a_Source.m_fPlayTime;
    m_fPauseTime  = a_Source.m_fPauseTime;
    m_fTransition = a_Source.m_fTransition;
    m_Channel     = a_Source.m_Channel;
    m_arrTracks.RemoveAll();
    for (TSI32 i = 0; i < a_Source.m_arrTracks.GetCount(); ++i)
        m_arrTracks.Add(a_Source.m_arrTracks[i]);
    return *this;
}

gCPlayList::~gCPlayList()
{
    m_arrTracks.RemoveAll();
}

void gCPlayList::AddTrack(bCString const & a_strSound)
{
    m_arrTracks.Add(a_strSound);
}

bool gCPlayList::Play()
{
    if (m_enuState == gEPlayListState_Playing)
        return true;
    bCString const strSound = m_arrTracks.GetCount() > 0 ? m_arrTracks[0] : bCString();
    if (!eCSoundResource2::Play2D(strSound, eEAudioChannelGroup_GUI, 1.0f, &m_Channel))
        return false;
    // IsPlaying tests for a time above zero, so a small start value makes it true before the first
    // Update.
    m_fPlayTime  = 0.001f;
    m_enuState   = gEPlayListState_Playing;
    m_fPauseTime = 0.0f;
    m_arrTracks.RemoveAt(0);
    return true;
}

void gCPlayList::Stop()
{
    m_enuState   = gEPlayListState_Stopped;
    m_fPlayTime  = 0.0f;
    m_fPauseTime = 0.0f;
    m_Channel.Stop();
    m_arrTracks.RemoveAll();
}

void gCPlayList::Update(TSF32 a_fSeconds)
{
    // Play has already removed the running track, so this counts only the tracks still to come.
    TSI32 const iQueued = m_arrTracks.GetCount();
    switch (m_enuState)
    {
    case gEPlayListState_Playing:
        m_fPlayTime += a_fSeconds;
        if (!m_Channel.IsPlaying())
        {
            if (iQueued > 0)
                m_enuState = gEPlayListState_Waiting;
            else
                Stop();
        }
        break;
    case gEPlayListState_Waiting:
        m_fPlayTime += a_fSeconds;
        m_fPauseTime += a_fSeconds;
        // The pause must exceed the transition: with 2.0 and steps of 0.5 the fourth waiting
        // Update reaches 2.0 and does nothing, the fifth calls Play. If Play fails, the pause time
        // stays above the limit.
        if (m_fPauseTime > m_fTransition)
            Play();
        break;
    default:
        break;
    }
}

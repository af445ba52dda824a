/*
 * Hands the scripts' music requests and volume to the game's music and audio modules, and logs
 * both kinds of call while recording is on. The volume is held twice, in the object and in the
 * music channel group, and the group's value wins when it can be reached.
 */
#include "Scripts/Script/ts_scriptmusic.h"

#include <string>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "game/music/ts_musicmodule2.h"

Music music;

void Music::Request(bCString const & a_strLocation, int a_iNight, float a_fIntensity)
{
    // Night 1 at intensity 0.5 ends the line with ":1:0.5". The arguments are views of temporaries
    // that last only until this statement ends; Record copies their text before that.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("Music.Request", None,
                          {a_strLocation.GetText(), std::to_string(a_iNight),
                           bCString::GetFormattedString("%g", a_fIntensity).GetText()});
    // The combined request, which the module's script lock holds back.
    if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
        pMusic->Request(a_strLocation, static_cast<gEMusicLocationTheme>(a_iNight), a_fIntensity);
}

namespace
{
    eCAudioChannelGroup * MusicChannelGroup()
    {
        eCAudioModule * const pAudio = eCAudioModule::GetInstance();
        return pAudio ? pAudio->GetChannelGroup(eEAudioChannelGroup_Music) : nullptr;
    }
} // namespace

float Music::GetMusicVolume() const
{
    // Starts from the stored volume, which remains the answer when there is no group.
    TSF32 fVolume = m_fVolume;
    if (eCAudioChannelGroup * pGroup = MusicChannelGroup())
        pGroup->GetVolume(fVolume);
    return fVolume;
}

void Music::SetMusicVolume(float a_fVolume)
{
    if (ScriptLog::IsRecording())
        ScriptLog::Record("Music.SetMusicVolume", None, {bCString::GetFormattedString("%g", a_fVolume).GetText()});
    // Stored even when a group takes the value, so that GetMusicVolume can still answer without
    // one.
    m_fVolume = a_fVolume;
    if (eCAudioChannelGroup * pGroup = MusicChannelGroup())
        pGroup->SetVolume(a_fVolume);
}

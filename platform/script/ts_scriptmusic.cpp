/*
 * Logs each music request as text, then passes it to the music module if there is one.
 */
#include "platform/script/ts_scriptmusic.h"

#include <string>

#include "game/music/ts_musicmodule2.h"
#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scriptlog.h"

Music music;

void Music::Request(bCString const & a_strLocation, int a_iNight, float a_fIntensity)
{
    // Logged before the module is looked up, so the line appears either way; "%g" writes 0.5 as
    // "0.5" and 1.0 as "1".
    ScriptLog::Record("Music.Request", None,
                      {a_strLocation.GetText(), std::to_string(a_iNight),
                       bCString::GetFormattedString("%g", a_fIntensity).GetText()});
    // The combined request, which the module's script lock holds back.
    if (gCMusicModule2 * pMusic = gCMusicModule2::GetInstance())
        pMusic->Request(a_strLocation, static_cast<gEMusicLocationTheme>(a_iNight), a_fIntensity);
}

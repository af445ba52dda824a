#ifndef TS_RKMUSICCONTROL_H_INCLUDED
#define TS_RKMUSICCONTROL_H_INCLUDED

// The test side of the music sequencer: "no music" on demand and the log of
// the calls the modules received. Each call is one line ("PlayTheme Town
// [D]", "SetSituation 0.50", "Start", ...); the log keeps the latest 4096
// lines, so a game that runs for hours holds it bounded.

#include <string>
#include <vector>

#include "music_export.h"

MUSIC_EXPORT void RKMusicTest_SetNoMusic(bool a_bNoMusic);
MUSIC_EXPORT void RKMusicTest_ClearLog();
MUSIC_EXPORT std::vector<std::string> RKMusicTest_GetLog();

#endif

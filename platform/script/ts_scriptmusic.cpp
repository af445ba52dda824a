#include "platform/script/ts_scriptmusic.h"

#include <string>

#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scriptlog.h"

Music music;

void Music::Request(bCString const & a_strLocation, int a_iNight, float a_fIntensity)
{
    ScriptLog::Record("Music.Request", None,
                      {a_strLocation.GetText(), std::to_string(a_iNight),
                       bCString::GetFormattedString("%g", a_fIntensity).GetText()});
}

#ifndef TS_SCRIPTMUSIC_H_INCLUDED
#define TS_SCRIPTMUSIC_H_INCLUDED

// Music: the scripting library's music object. The scripts ask it for the
// music of a place (location name, night 0/1, fight intensity 0 ... 1);
// the music module is not part of the game yet, so each request is logged
// ("Music.Request:None:location:night:intensity") for the tests to read.

#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT Music
{
public:
    void Request(bCString const & a_strLocation, int a_iNight, float a_fIntensity);
};

SCRIPT_EXPORT extern Music music;

#endif

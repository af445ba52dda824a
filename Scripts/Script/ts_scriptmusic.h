#ifndef TS_SCRIPTMUSIC_H_INCLUDED
#define TS_SCRIPTMUSIC_H_INCLUDED

// Music: the scripting library's music object. The scripts ask it for the
// music of a place (location name, night 0/1, fight intensity 0 ... 1);
// each request is logged ("Music.Request:None:location:night:intensity")
// for the tests to read and handed to the game's music module, when there
// is one. The music volume is the audio module's "Music" channel group's;
// without an audio module the last one set (1.0 at first). Each volume set
// is logged ("Music.SetMusicVolume:None:volume").

#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT Music
{
public:
    void  Request(bCString const & a_strLocation, int a_iNight, float a_fIntensity);
    float GetMusicVolume() const;
    void  SetMusicVolume(float a_fVolume);

private:
    float m_fVolume = 1.0f;
};

SCRIPT_EXPORT extern Music music;

#endif

#ifndef TS_SPEAKERSTATIC_H_INCLUDED
#define TS_SPEAKERSTATIC_H_INCLUDED

// gCSpeakerStatic: a picture of the speaker layout the audio system runs
// with, picked anew at each background erase: "Sound_Stereo" for modes 0
// to 2, "Sound_Quad" for 3 and 4, "Sound_51" for 5 and 7, "Sound_71" for
// 6 and no picture for any other mode. Without an audio system the picture
// stays as it was. It changes nothing.

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game_export.h"

class GAME_EXPORT gCSpeakerStatic : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCSpeakerStatic, eCGuiStatic2)

public:
    gCSpeakerStatic();
    ~gCSpeakerStatic() override;

public:
    TSBool OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult) override;

    // The bitmap name of a speaker mode; empty for a mode without one.
    static char const * GetSpeakerBitmap(TSI32 a_iMode);
};

#endif

#ifndef TS_SCRIPTEVENTS_H_INCLUDED
#define TS_SCRIPTEVENTS_H_INCLUDED

// The tutorial as scripts reach it: each call is logged
// ("StartEvent:None:name:0|1", "StopCurrentEvent:None:0|1") and handed to
// the game's tutorial admin, when there is one. (The world's prefetch is
// World's, in ts_scriptgameworld.h.)
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "script_export.h"

class bCString;
class bCUnicodeString;

class SCRIPT_EXPORT Tutorial
{
public:
    // The flag skips the event's condition.
    static void StartEvent(bCString const & a_strName, bool a_bForce);
    // Ends the tutorial event that runs ("StopCurrentEvent:None:0|1").
    static void StopCurrentEvent(bool a_bFlag);
    // Ends the named tutorial event, completed or not ("StopEvent:None:name:0|1").
    static void StopEvent(bCString const & a_strName, bool a_bCompleted);
    // The user's tutorial progress read and written (logged
    // "ReadConfigUser:None", "WriteConfigUser:None"); false without a
    // tutorial admin.
    static bool ReadConfigUser();
    static bool WriteConfigUser();
    // Whether the tutorials are on; false without a tutorial admin.
    static bool GetEnable();
    // Switches the tutorial system on or off ("SetEnable:None:0|1");
    // nothing more without a tutorial admin.
    static void SetEnable(bool a_bEnable);
    // The loading screen's hint: its image (asking moves on to the next hint
    // once the hint delay has passed) and its text; empty without a
    // tutorial admin.
    static bCString        GetLoadingImage();
    static bCUnicodeString GetLoadingText();
    // Whether the event of that name (case ignored) is completed, and its
    // duration in seconds (-1: it never runs out); false and 0 for an
    // unknown event or without a tutorial admin.
    static bool  IsCompleted(bCString const & a_strName);
    static float GetDuration(bCString const & a_strName);
};

#endif

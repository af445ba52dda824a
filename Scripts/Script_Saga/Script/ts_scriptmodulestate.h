#ifndef TS_SCRIPTMODULESTATE_H_INCLUDED
#define TS_SCRIPTMODULESTATE_H_INCLUDED

// The script library's own state, one object for the whole library: the
// camera the player's states choose (the first-person view the console
// switches on, the free camera the debug key toggles) and the wish to
// parry that the melee state keeps between frames, and the crossbow's
// sniper mode. Made when the library
// starts and gone when it is unloaded; tests put it back as at start.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_matrix.h"
#include "game/hud/ts_playlist.h"

struct ScriptModuleState
{
    bool m_bFirstPersonCamera = false;
    bool m_bFreeCamera        = false;
    bool m_bParadePending     = false;
    // The crossbow's sniper mode: cleared when the crossbow is taken up,
    // toggled by each press of the secondary key.
    bool m_bCrossBowSniper = false;
    // The water sequences: the frame they started in, the landing point
    // the return to land chose (the camera looks at it last) and the
    // player the tideworm swallows; handles, so a removed entity reads as
    // None.
    unsigned int m_uWaterFrame = 0;
    Entity       m_LandingPoint;
    Entity       m_TidewormPlayer;
    // The narration of the outro, played while its roll waits.
    gCPlayList m_OutroPlayList;
    // The pose of the stomper camera trigger the player last passed, and
    // whether it still holds: the first stomper death after it turns the
    // player toward that camera and clears it.
    bCMatrix m_matStomperCamPose{};
    bool     m_bStomperCamActive = false;
    // The row text the save-game list's update-data script answers with
    // (its address): overwritten on each call.
    bCUnicodeString m_strSaveGameListData;

    static ScriptModuleState & Get();
    // Every member as at start.
    static void Reset();
};

#endif

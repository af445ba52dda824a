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

struct ScriptModuleState
{
    bool m_bFirstPersonCamera = false;
    bool m_bFreeCamera        = false;
    bool m_bParadePending     = false;
    // The crossbow's sniper mode: cleared when the crossbow is taken up,
    // toggled by each press of the secondary key.
    bool m_bCrossBowSniper = false;

    static ScriptModuleState & Get();
    // Every member as at start.
    static void Reset();
};

#endif

#ifndef TS_SCRIPTFOCUS_H_INCLUDED
#define TS_SCRIPTFOCUS_H_INCLUDED

// Focus: the scripting library's access to the player's focus. The game's
// focus module only reports an entity; choosing a new one is the
// library's: SetFocusEntity keeps the entity the scripts chose, which
// GetFocusEntity then gives (else the module's); RefreshFocusEntity gives
// what a new search of the surroundings finds, which is what a test set
// (SetRefreshResult), else the module's entity. The focus mode (which
// kind of target the focus looks for, "interact", "none" ...) is the
// library's too: SetFocusMode keeps it (GetFocusMode; empty at first), and
// hands it to the focus module, which makes the mode of that name current
// when its library has one.
//
// Main thread only.

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
#include "script_export.h"

class SCRIPT_EXPORT Focus
{
public:
    static Entity   GetFocusEntity();
    static Entity   RefreshFocusEntity();
    static void     SetFocusEntity(Entity const & a_Entity);
    static void     SetFocusMode(bCString const & a_strMode);
    static bCString GetFocusMode();
    // The point the player aims at: the test point, else the focus
    // module's valid target point, else the focus entity's position; false
    // when there is none of them.
    static bool GetTargetPoint(bCVector & a_vecPoint);

    // --- test controls ------------------------------------------------------------------------------
    static void SetRefreshResult(Entity const & a_Entity);
    static void SetTestTargetPoint(bCVector const & a_vecPoint);
    // Forgets the chosen entity, the refresh result and the mode.
    static void Forget();
};

#endif

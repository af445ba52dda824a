#ifndef TS_SCRIPTFOCUS_H_INCLUDED
#define TS_SCRIPTFOCUS_H_INCLUDED

// Focus: the scripting library's access to the player's focus. The game's
// focus module only reports an entity; choosing a new one is the
// library's: SetFocusEntity keeps the entity the scripts chose, which
// GetFocusEntity then gives (else the module's); RefreshFocusEntity gives
// what a new search of the surroundings finds, which is what a test set
// (SetRefreshResult), else the module's entity.
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

class SCRIPT_EXPORT Focus
{
public:
    static Entity GetFocusEntity();
    static Entity RefreshFocusEntity();
    static void   SetFocusEntity(Entity const & a_Entity);

    // --- test controls ------------------------------------------------------------------------------
    static void SetRefreshResult(Entity const & a_Entity);
    // Forgets the chosen entity and the refresh result.
    static void Forget();
};

#endif

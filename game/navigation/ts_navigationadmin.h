#ifndef TS_NAVIGATIONADMIN_H_INCLUDED
#define TS_NAVIGATIONADMIN_H_INCLUDED

// gCNavigationAdmin: the game's navigation module. Only the call the session
// makes when a game starts is declared so far, and the game has no
// navigation module yet: GetInstance answers null, and a game then starts
// without a compiled navigation scene. The navigation's own work replaces
// this declaration.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCNavigationAdmin
{
public:
    // Null while the game has no navigation module.
    static gCNavigationAdmin * GetInstance();

    virtual ~gCNavigationAdmin();

public:
    // Compiles the navigation scene of the current world (and binds doors to
    // their paths); 1 when it compiled.
    virtual TSI32 CompileNavigationScene(TSBool a_bForce, bCString const & a_strFile, TSBool a_bKeepZones) = 0;
};

#endif

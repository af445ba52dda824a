#ifndef TS_SESSION_H_INCLUDED
#define TS_SESSION_H_INCLUDED

// gCSession: the game session, the component that starts, pauses and ends a
// game. Only what the application asks of it is here: the session that the
// module registry holds (none while no session component runs, as in tool
// runs), whether a game runs in it, and the entity the editor works on. A
// session without a running game answers false and no entity.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class eCEntity;

class GAME_EXPORT gCSession : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSession, eCEngineComponentBase)

public:
    // Null while the application is not initialised or no session runs.
    static gCSession * GetInstance();

    // Registers with the module registry (level 40).
    gCSession();
    ~gCSession() override;

public:
    TSU16 GetVersion() const override; // 1

    // True between the start and the end of a game.
    virtual TSBool IsGameRunning() const;
    // The entity the editor works on; null without one.
    virtual eCEntity * GetEditorEntity();
};

#endif

#ifndef TS_FOCUSMODULE2_H_INCLUDED
#define TS_FOCUSMODULE2_H_INCLUDED

// gCFocusModule2: the game's focus module (what the player looks at). Only
// what the session asks of it is declared so far, with the answers of a
// focus module without a focus system; the game makes no focus module yet.
// GetInstance finds a registered module of this class name (null while
// there is none, and before the application is initialised). The focus
// work fills this class in, in place.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

class eCEntity;

class GAME_EXPORT gCFocusModule2 : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCFocusModule2, eCEngineComponentBase)

public:
    // The registered focus module; null while there is none.
    static gCFocusModule2 * GetInstance();

    ~gCFocusModule2() override;

public:
    // The entity in focus; null without a focus (as here). The session's
    // editor entity falls back to it.
    virtual eCEntity * GetFocusEntity() const;
};

#endif

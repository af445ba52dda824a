#ifndef TS_SESSIONCHEATS_H_INCLUDED
#define TS_SESSIONCHEATS_H_INCLUDED

// gCSessionCheats: the cheats of a game session, two properties:
// "CheatGodEnabled" (the player takes no damage) and "CheatInvisibleEnabled"
// (nobody perceives the player). The setters go through the property-change
// notification (enter, change, exit), as an edit through the property
// system does; both are off in a new session.

#include "bedrock/kernel/ts_objectbase.h"
#include "game_export.h"

class GAME_EXPORT gCSessionCheats : public bCObjectRefBase
{
    TS_DECLARE_PROPERTYOBJECT(gCSessionCheats, bCObjectRefBase)

public:
    gCSessionCheats();
    ~gCSessionCheats() override;

public:
    TSU16 GetVersion() const override; // 1

    TSBool IsCheatGodEnabled() const { return m_bCheatGodEnabled; }
    TSBool IsCheatInvisibleEnabled() const { return m_bCheatInvisibleEnabled; }
    void   SetCheatGodEnabled(TSBool a_bEnabled);
    void   SetCheatInvisibleEnabled(TSBool a_bEnabled);

public:
    TSBool m_bCheatGodEnabled       = TSFalse;
    TSBool m_bCheatInvisibleEnabled = TSFalse;

private:
    void Set(TSBool & a_bValue, char const * a_pcName, TSBool a_bEnabled);
};

#endif

#ifndef TS_ACHIEVEMENTADMIN_H_INCLUDED
#define TS_ACHIEVEMENTADMIN_H_INCLUDED

// gCAchievementAdmin: the game's achievements and their typed counters.
// Only what the live-service entry points ask of it is declared so far,
// with the answers of an admin that knows no achievement and no counter;
// the game makes no achievement admin yet. GetInstance finds a registered
// module of this class name (null while there is none). The achievement
// work fills this class in, in place.

#include "engine/core/ts_enginecomponentbase.h"
#include "game_export.h"

// The value type of a counter; -1 for an identifier that is not known.
enum gEPropertyType : TSI32
{
    gEPropertyType_Unknown = -1,
    gEPropertyType_Long    = 0,
    gEPropertyType_Int64   = 1,
    gEPropertyType_Float   = 2,
    gEPropertyType_Double  = 3
};

class GAME_EXPORT gCAchievementAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCAchievementAdmin, eCEngineComponentBase)

public:
    // The registered achievement admin; null while there is none.
    static gCAchievementAdmin * GetInstance();

    ~gCAchievementAdmin() override;

public:
    // Unknown here.
    virtual gEPropertyType GetPropertyType(TSU32 a_u32Identifier) const;
    // True and the value for a known counter of that type; false here.
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSI32 & a_iValue) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSI64 & a_i64Value) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSF32 & a_fValue) const;
    virtual TSBool GetProperty(TSU32 a_u32Identifier, TSF64 & a_dValue) const;
    // True when the counter is known and of that type; false here.
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSI32 a_iValue);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSI64 a_i64Value);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSF32 a_fValue);
    virtual TSBool SetProperty(TSU32 a_u32Identifier, TSF64 a_dValue);
    // Marks a known achievement achieved; nothing here.
    virtual void SetAchieved(TSU32 a_u32Identifier);
    // Opens the achievements page; false without a HUD (here).
    virtual TSBool ShowAchievementsUI();
};

#endif

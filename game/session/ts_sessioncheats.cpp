/*
 * Registers the two cheat flags as named properties and routes both setters through one helper,
 * which wraps the write in the enter and exit notifications.
 */
#include "game/session/ts_sessioncheats.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCSessionCheats, bCObjectRefBase)
{
    TS_PROPERTY_MEMBER(gCSessionCheats, m_bCheatGodEnabled, "CheatGodEnabled");
    TS_PROPERTY_MEMBER(gCSessionCheats, m_bCheatInvisibleEnabled, "CheatInvisibleEnabled");
}

gCSessionCheats::gCSessionCheats()  = default;
gCSessionCheats::~gCSessionCheats() = default;

TSU16 gCSessionCheats::GetVersion() const
{
    return 1;
}

// The name must be the one registered for the member passed by reference. Setting the value it
// already has still notifies.
void gCSessionCheats::Set(TSBool & a_bValue, char const * a_pcName, TSBool a_bEnabled)
{
    NotifyPropertyValueChangedEnterEx(a_pcName, TSFalse);
    a_bValue = a_bEnabled;
    NotifyPropertyValueChangedExitEx(a_pcName, TSFalse);
}

void gCSessionCheats::SetCheatGodEnabled(TSBool a_bEnabled)
{
    Set(m_bCheatGodEnabled, "CheatGodEnabled", a_bEnabled);
}

void gCSessionCheats::SetCheatInvisibleEnabled(TSBool a_bEnabled)
{
    Set(m_bCheatInvisibleEnabled, "CheatInvisibleEnabled", a_bEnabled);
}

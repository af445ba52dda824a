/*
 * Forwards sector switching to the current world and the trader query to the session. Both are
 * looked up afresh on each call, and a missing one gives false or None.
 */
#include "platform/script/ts_scriptgameworld.h"

#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"

bool World::SetSectorStatus(bCString const & a_strSector, bool a_bEnabled)
{
    gCWorld * pWorld = gCWorld::GetCurrentWorld();
    return pWorld && pWorld->SetSectorStatus(a_strSector, a_bEnabled);
}

Entity World::GetTrader()
{
    gCSession const * pSession = gCSession::GetInstance();
    return Entity(pSession ? pSession->GetTrader() : nullptr);
}

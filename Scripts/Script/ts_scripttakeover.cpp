/*
 * Moves control of the player between entities through the session's OnControlEntity, and stops
 * animations played on an entity. The acting methods first check the entity and, where they use
 * it, the session, and write to the script log only after these checks pass.
 */
#include "Scripts/Script/ts_scriptanimationplay.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/session/ts_session.h"

// Control of the player passing to another entity (a transformation) and
// back: the session keeps the player's own entity meanwhile.

void Entity::StartTakeOver()
{
    eCEntity *   pEntity  = GetInstance();
    gCSession *  pSession = gCSession::GetInstance();
    auto * const pDynamic = pEntity ? dynamic_cast<eCDynamicEntity *>(pEntity) : nullptr;
    if (!pDynamic || !pSession)
        return;
    ScriptLog::Record("StartTakeOver", *this);
    pSession->OnControlEntity(pDynamic);
}

void Entity::EndTakeOver()
{
    gCSession * pSession = gCSession::GetInstance();
    if (!GetInstance() || !pSession)
        return;
    ScriptLog::Record("EndTakeOver", *this);
    // This entity only has to exist; control goes back to the session's original player whatever
    // entity the call is made on. Without an original nothing changes.
    if (eCDynamicEntity * pOriginal = pSession->GetOriginalPlayer())
        pSession->OnControlEntity(pOriginal);
}

Entity Entity::GetOriginalPlayer()
{
    gCSession const * pSession = gCSession::GetInstance();
    if (!pSession)
        return None;
    if (eCDynamicEntity * pOriginal = pSession->GetOriginalPlayer())
        return Entity(pOriginal);
    // Without an original kept by the session, the current player is the answer.
    return GetPlayer();
}

void Entity::StopPlayAni() const
{
    if (!GetInstance())
        return;
    ScriptLog::Record("StopPlayAni", *this);
    g_ScriptStopPlayedAnimations(*this);
}

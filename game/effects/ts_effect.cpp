/*
 * Builds and tears down the state that the inline Process works on. Start turns the sequence's
 * sorted items into records, each tying one command to this effect, and makes the first pass
 * itself. Stop and Destroy both end commands through StopAllCommands, but Stop keeps the sequence
 * and records, while Destroy gives up both. Spawned entities are held by proxy, and an entry whose
 * entity is gone reads as null and is skipped.
 */
#include "game/effects/ts_effect.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/effects/ts_effectcommandsequence2.h"
#include "game/session/ts_session.h"

gCEffect::gCEffect()
{
    m_matTarget.SetIdentity();
}

gCEffect::~gCEffect()
{
    Destroy();
}

void gCEffect::SetCommandSequence(gCEffectCommandSequence2 * a_pSequence)
{
    // With this order, setting the sequence already held cannot drop its last reference in
    // between.
    if (a_pSequence)
        a_pSequence->AddReference();
    if (m_pSequence)
        m_pSequence->ReleaseReference();
    m_pSequence = a_pSequence;
}

void gCEffect::Start(eCEntity * a_pTarget, eCEntity * a_pOwner, bCMatrix const & a_matTarget, TSBool a_bPermanent)
{
    if (m_pSequence)
        m_pSequence->SortItems();
    // Must come before the assignments below, since it clears the target, owner, matrix and clock.
    Reset();
    m_Target.SetEntity(a_pTarget);
    m_Owner.SetEntity(a_pOwner);
    m_matTarget         = a_matTarget;
    m_bPermanent        = a_bPermanent;
    m_bWaitingForPlayer = TSTrue;
    m_bStopped          = TSFalse;
    if (m_pSequence)
    {
        TSI32 const iCount = m_pSequence->GetItemCount();
        m_arrInstances.SetCountExact(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
        {
            gSEffectCommandInstance & Instance = m_arrInstances.GetAt(i);
            Instance.m_pEffect                 = this;
            Instance.m_pCommand                = m_pSequence->GetItem(i);
            Instance.m_u32State                = gSEffectCommandInstance::ms_u32StateNotStarted;
            Instance.m_pData                   = nullptr;
        }
    }
    // Commands with a time offset of 0 or less start within this call, unless the player is out of
    // range.
    Process(0.0f);
}

void gCEffect::Stop(TSBool a_bDecay)
{
    // Set first, so that a Process pass already running breaks off once the current command's step
    // returns.
    m_bStopped = TSTrue;
    StopAllCommands();
    for (TSI32 i = 0; i < m_arrSpawnedEntities.GetCount();)
    {
        eCEntity * pEntity = m_arrSpawnedEntities.GetAt(i).GetEntity();
        if (!pEntity)
        {
            ++i;
            continue;
        }
        // The index stays put because another entry moves into this slot. With live, stale, live
        // entries, both live ones go and the stale one remains.
        m_arrSpawnedEntities.RemoveAt(i);
        if (a_bDecay)
            pEntity->Decay();
        else
            pEntity->Kill();
    }
}

TSBool gCEffect::IsFinished() const
{
    for (TSI32 i = 0; i < m_arrInstances.GetCount(); ++i)
        if (m_arrInstances.GetAt(i).m_u32State != gSEffectCommandInstance::ms_u32StateFinished)
            return TSFalse;
    return TSTrue;
}

TSBool gCEffect::IsPlayerInRange() const
{
    TSF32 const fDistance = m_pSequence ? m_pSequence->GetDistToPlayer() : -1.0f;
    // The negated test also lets a NaN distance through, and the -1 used without a sequence.
    if (!(fDistance > 0.0f))
        return TSTrue;
    eCEntity * pTarget = GetTarget();
    if (!pTarget)
        return TSTrue;
    gCSession *        pSession = gCSession::GetInstance();
    eCDynamicEntity *  pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    eCGeometryEntity * pPlace   = pTarget->QueryGeometryEntity();
    if (!pPlayer || !pPlace)
        return TSTrue;
    return (pPlayer->GetWorldPosition() - pPlace->GetWorldPosition()).GetMagnitude() <= fDistance;
}

eCEntity * gCEffect::GetTarget() const
{
    return m_Target.GetEntity();
}

eCEntity * gCEffect::GetOwner() const
{
    return m_Owner.GetEntity();
}

void gCEffect::StopAllCommands()
{
    for (TSI32 i = 0; i < m_arrInstances.GetCount(); ++i)
    {
        gSEffectCommandInstance & Instance = m_arrInstances.GetAt(i);
        // A record stopped once is done: a stop and the destruction after
        // it must not end the same run of a command twice.
        if (Instance.m_pCommand && Instance.m_pCommand->Stop(Instance))
            Instance.m_u32State = gSEffectCommandInstance::ms_u32StateFinished;
    }
}

void gCEffect::KillSpawnees()
{
    for (TSI32 i = 0; i < m_arrSpawnedEntities.GetCount(); ++i)
        if (eCEntity * pEntity = m_arrSpawnedEntities.GetAt(i).GetEntity())
            pEntity->Kill();
}

void gCEffect::Reset()
{
    // Runs before the proxies are cleared; the flags are left alone, and Start sets them itself.
    KillSpawnees();
    m_fTime = 0.0f;
    m_Target.SetEntity(static_cast<eCEntity *>(nullptr));
    m_Owner.SetEntity(static_cast<eCEntity *>(nullptr));
    m_matTarget.SetIdentity();
    m_mapSpawnedEntities.RemoveAll();
    m_arrInstances.RemoveAll();
}

void gCEffect::Destroy()
{
    // The records hold raw command pointers taken from the sequence, so commands are stopped while
    // its reference is still held.
    StopAllCommands();
    SetCommandSequence(nullptr);
    Reset();
}

void gCEffect::Invalidate()
{
    Destroy();
    // Emptied only after Destroy, which needs the list to find the entities it kills.
    m_arrSpawnedEntities.RemoveAll();
    m_bPermanent        = TSFalse;
    m_bWaitingForPlayer = TSFalse;
}

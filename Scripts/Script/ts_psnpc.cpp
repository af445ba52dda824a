/*
 * Gives scripts access to a character's state through the component pointer taken at construction.
 * Status effects are the larger part: name, duration and the frozen test walk the component's
 * effect list, while time and user data go through one helper that returns the effect itself so
 * that setters can change it in place.
 */
#include "Scripts/Script/ts_psnpc.h"

#include <vector>

#include "engine/components/scene/entity/ts_entity.h"
#include "game/npc/ts_npc_ps.h"

PSNpc::PSNpc(Entity const & a_Entity) : m_pComponent(ComponentOf(a_Entity)) {}

bool PSNpc::IsDead() const
{
    return m_pComponent && m_pComponent->IsDead();
}

bool PSNpc::IsDown() const
{
    return m_pComponent && m_pComponent->IsDown();
}

Entity PSNpc::GetCurrentTarget() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentTargetEntity().GetEntity() : nullptr);
}

void PSNpc::SetCurrentTarget(Entity const & a_Target)
{
    if (m_pComponent)
        m_pComponent->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
}

bCString PSNpc::GetStatusEffectName(int a_iKind) const
{
    if (!m_pComponent)
        return bCString();
    // The first effect of the kind in list order decides the answer.
    for (gSNPCStatusEffect const & Effect : m_pComponent->GetStatusEffects())
        if (static_cast<int>(Effect.m_enuStatusEffect) == a_iKind)
            return Effect.m_strName;
    return bCString();
}

int PSNpc::GetStatusEffectDuration(int a_iKind) const
{
    if (!m_pComponent)
        return 0;
    for (gSNPCStatusEffect const & Effect : m_pComponent->GetStatusEffects())
        if (static_cast<int>(Effect.m_enuStatusEffect) == a_iKind)
            return static_cast<int>(Effect.m_u32Duration);
    return 0;
}

bool PSNpc::IsFrozen() const
{
    if (!m_pComponent)
        return false;
    // The match is on the effect's name, so its kind plays no part.
    for (gSNPCStatusEffect const & Effect : m_pComponent->GetStatusEffects())
        if (Effect.m_strName == bCString("Frozen"))
            return true;
    return false;
}

bool PSNpc::EndStatusEffect(int a_iKind)
{
    if (!m_pComponent)
        return false;
    // Zero and above end one kind; any negative number, not just -1, goes on to end them all.
    if (a_iKind >= 0)
        return m_pComponent->EndStatusEffect(static_cast<gEStatusEffect>(a_iKind));
    // The kinds are copied first because ending effects may change the list being walked.
    std::vector<gEStatusEffect>           arrKinds;
    bTObjArray<gSNPCStatusEffect> const & arrEffects = m_pComponent->GetStatusEffects();
    for (TSI32 i = 0; i < arrEffects.GetCount(); ++i)
        arrKinds.push_back(arrEffects[i].m_enuStatusEffect);
    bool bEnded = false;
    for (gEStatusEffect enuKind : arrKinds)
        bEnded = m_pComponent->EndStatusEffect(enuKind) || bEnded;
    return bEnded;
}

bool PSNpc::BeginStatusEffect(gSNPCStatusEffect const & a_Effect)
{
    return m_pComponent && m_pComponent->BeginStatusEffect(a_Effect, 0);
}

namespace
{
    // Kinds of 0 and below give null, which the callers treat as no such effect running.
    gSNPCStatusEffect * NpcEffectOfKind(gCNPC_PS * a_pComponent, int a_iKind)
    {
        return a_pComponent && a_iKind > 0 ? a_pComponent->GetStatusEffect(static_cast<gEStatusEffect>(a_iKind))
                                           : nullptr;
    }
} // namespace

int PSNpc::GetStatusEffectTime(int a_iKind) const
{
    gSNPCStatusEffect const * pEffect = NpcEffectOfKind(m_pComponent, a_iKind);
    return pEffect ? static_cast<int>(pEffect->m_u32Time) : 0;
}

void PSNpc::SetStatusEffectTime(int a_iKind, int a_iSeconds)
{
    gSNPCStatusEffect * pEffect = NpcEffectOfKind(m_pComponent, a_iKind);
    if (!pEffect)
        return;
    // Elapsed time and start time are set together to agree: at clock 1000, 30 seconds gives start
    // 970. At clock 20 the start stops at 0 instead of wrapping round. Negative seconds count as
    // 0.
    TSU32 const u32Now      = gCNPC_PS::GetWorldClockSeconds();
    TSU32 const u32Elapsed  = a_iSeconds < 0 ? 0u : static_cast<TSU32>(a_iSeconds);
    pEffect->m_u32Time      = u32Elapsed;
    pEffect->m_u32StartTime = u32Now >= u32Elapsed ? u32Now - u32Elapsed : 0u;
}

int PSNpc::GetStatusEffectUserData(int a_iKind) const
{
    gSNPCStatusEffect const * pEffect = NpcEffectOfKind(m_pComponent, a_iKind);
    return pEffect ? static_cast<int>(pEffect->m_u32UserData) : 0;
}

void PSNpc::SetStatusEffectUserData(int a_iKind, int a_iData)
{
    if (gSNPCStatusEffect * pEffect = NpcEffectOfKind(m_pComponent, a_iKind))
        pEffect->m_u32UserData = static_cast<TSU32>(a_iData);
}

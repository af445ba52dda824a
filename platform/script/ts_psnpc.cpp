/*
 * Gives scripts the character component's state, its target and its status effects. The effects
 * are searched from the front of the component's array on each call, by kind or by name, and
 * nothing is cached here. Without a component the readers answer false, None, an empty name or 0,
 * and the changes do nothing.
 */
#include "platform/script/ts_psnpc.h"

#include <vector>

#include "engine/components/scene/entity/ts_entity.h"
#include "game/npc/ts_npc_ps.h"

PSNpc::PSNpc(Entity const & a_Entity)
    : m_pComponent(a_Entity.GetInstance()
                       ? static_cast<gCNPC_PS *>(a_Entity.GetInstance()->GetPropertySet(eEPropertySetType_NPC))
                       : nullptr)
{
}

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
    // a_Target is not tested, so None is handed to the component too.
    if (m_pComponent)
        m_pComponent->SetCurrentTargetEntity(eCEntityProxy(a_Target.GetInstance()));
}

bCString PSNpc::GetStatusEffectName(int a_iKind) const
{
    if (!m_pComponent)
        return bCString();
    // The first entry of the kind decides when there are several; GetStatusEffectDuration searches
    // the same way, so both describe the same entry.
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
    // An absent effect and one whose duration is 0 give the same answer.
    return 0;
}

bool PSNpc::IsFrozen() const
{
    if (!m_pComponent)
        return false;
    // Matched by name instead of kind, so an effect of whatever kind counts if it bears this name.
    for (gSNPCStatusEffect const & Effect : m_pComponent->GetStatusEffects())
        if (Effect.m_strName == bCString("Frozen"))
            return true;
    return false;
}

void PSNpc::EndStatusEffect(int a_iKind)
{
    if (!m_pComponent)
        return;
    // A kind from 0 up ends that kind alone; any negative number ends all the listed effects.
    if (a_iKind >= 0)
    {
        m_pComponent->EndStatusEffect(static_cast<gEStatusEffect>(a_iKind));
        return;
    }
    // The kinds are copied first because GetStatusEffects is held by reference and ending an
    // effect may change that array during the walk. With kinds 2 and 5 listed, both are ended even
    // if the first call shortens the array.
    std::vector<gEStatusEffect>           arrKinds;
    bTObjArray<gSNPCStatusEffect> const & arrEffects = m_pComponent->GetStatusEffects();
    for (TSI32 i = 0; i < arrEffects.GetCount(); ++i)
        arrKinds.push_back(arrEffects[i].m_enuStatusEffect);
    for (gEStatusEffect enuKind : arrKinds)
        m_pComponent->EndStatusEffect(enuKind);
}

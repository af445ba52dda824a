/*
 * Switches an entity's effect component and its named runtime effects on and off for scripts. The
 * wrapper keeps only the entity and fetches the component anew in each call through Component(),
 * so a component gained or lost between calls is noticed. Calls that find none change nothing, and
 * those with a result answer false.
 */
#include "Scripts/Script/ts_pseffect.h"

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/effects/ts_effect_ps.h"

gCEffect_PS * PSEffect::Component() const
{
    eCEntity *            pEntity = m_Entity.GetInstance();
    eCEntityPropertySet * pSet    = pEntity ? pEntity->GetPropertySet(eEPropertySetType_Effect) : nullptr;
    // The set's class is checked before the downcast, so a set of another class filed under the
    // effect type counts as no component.
    return pSet && pSet->IsKindOf(&gCEffect_PS::GetThisType()) ? static_cast<gCEffect_PS *>(pSet) : nullptr;
}

void PSEffect::Start()
{
    // Leaving before the record keeps calls on None out of the log; an entity without the
    // component is still logged.
    if (m_Entity == None)
        return;
    ScriptLog::Record("PSEffect.Start", m_Entity);
    if (gCEffect_PS * pComponent = Component())
        pComponent->Start();
}

void PSEffect::Stop()
{
    if (m_Entity == None)
        return;
    ScriptLog::Record("PSEffect.Stop", m_Entity);
    if (gCEffect_PS * pComponent = Component())
        pComponent->Stop();
}

bool PSEffect::StartRuntimeEffect(bCString const & a_strName)
{
    gCEffect_PS * pComponent = Component();
    return pComponent && pComponent->StartRuntimeEffect(a_strName, nullptr);
}

bool PSEffect::StopRuntimeEffect(bCString const & a_strName, bool a_bDecay)
{
    if (m_Entity == None)
        return false;
    ScriptLog::Record("StopRuntimeEffect", m_Entity, {a_strName.GetText(), a_bDecay ? "1" : "0"});
    gCEffect_PS * pComponent = Component();
    return pComponent && pComponent->StopRuntimeEffect(a_strName, a_bDecay);
}

bool PSEffect::StopAllRuntimeEffects()
{
    gCEffect_PS * pComponent = Component();
    // TSTrue asks for decay.
    return pComponent && pComponent->StopAllRuntimeEffects(TSTrue);
}

bool PSEffect::IsRuntimeEffectStarted(bCString const & a_strName) const
{
    gCEffect_PS * pComponent = Component();
    return pComponent && pComponent->IsRuntimeEffectStarted(a_strName);
}

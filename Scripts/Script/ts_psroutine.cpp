#include "Scripts/Script/ts_psroutine.h"

#include <unordered_map>

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    // The unit acts on its self entity, which the component sets only when
    // it runs: a script may reach an NPC whose unit has not run yet.
    gCScriptRoutine_PS * RoutineReady(gCScriptRoutine_PS * a_pComponent)
    {
        if (a_pComponent)
            a_pComponent->GetSPU().SetSelfEntity(a_pComponent->GetEntity());
        return a_pComponent;
    }

    // Asked by every NPC on its routine each time its action loops: a
    // hashed map keeps that look-up constant as the village grows (an
    // ordered tree walked ten nodes deep at 800 NPCs, each one a cache
    // miss). Nothing walks it in order. Each entry keeps its entity's
    // identifier beside the address: an entity that went while its last
    // ambient looped leaves its entry, and another made later at the same
    // address must not take the flag over.
    std::unordered_map<eCEntity *, bCPropertyID> & RoutineAmbientLoops()
    {
        static auto * const s_pLoops = new std::unordered_map<eCEntity *, bCPropertyID>;
        return *s_pLoops;
    }

    // The identifier the scene's registry knows the entity by; none for an
    // entity that has none.
    bCPropertyID RoutineIdentifier(eCEntity * a_pEntity)
    {
        eCDynamicEntity * const  pDynamic = a_pEntity->QueryDynamicEntity();
        eSEntityID const * const pID      = pDynamic ? pDynamic->GetEntityID() : nullptr;
        return pID ? pID->GetID() : bCPropertyID();
    }
} // namespace

PSRoutine::PSRoutine(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(static_cast<gCScriptRoutine_PS *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_Routine)))
{
}

void PSRoutine::AISetState(bCString const & a_strName)
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AISetState(a_strName);
}

void PSRoutine::AISetTask(bCString const & a_strName)
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AISetTask(a_strName);
}

void PSRoutine::AIContinueRoutine()
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AIContinueRoutine();
}

void PSRoutine::SetRoutine(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->SetRoutine(eCScriptProxyScript(a_strName));
}

void PSRoutine::AIFullStop()
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AIFullStop();
}

void PSRoutine::AISetTaskCallback(bCString const & a_strName)
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AISetTaskCallback(a_strName);
}

void PSRoutine::AISetLocalCallback(bCString const & a_strName)
{
    if (RoutineReady(m_pComponent))
        m_pComponent->AISetLocalCallback(a_strName);
}

void PSRoutine::StopAIGoto(bool a_bPlain)
{
    ScriptLog::Record("StopAIGoto", m_Entity, {a_bPlain ? "1" : "0"});
    if (RoutineReady(m_pComponent))
        m_pComponent->AIStopGoto(a_bPlain);
}

void PSRoutine::SetAniState(gEAniState a_enuState, gEAniState a_enuFallback)
{
    PropertyAniState         = a_enuState;
    PropertyFallbackAniState = a_enuFallback;
}

Entity PSRoutine::GetActionTarget() const
{
    return Entity(m_pComponent ? m_pComponent->GetActionTarget().GetEntity() : nullptr);
}

void PSRoutine::SetActionTarget(Entity const & a_Target)
{
    if (m_pComponent)
        m_pComponent->SetActionTarget(eCEntityProxy(a_Target.GetInstance()));
}

bool PSRoutine::GetLastAmbientWasLoop() const
{
    eCEntity * const pEntity = m_Entity.GetInstance();
    if (!pEntity)
        return false;
    auto const It = RoutineAmbientLoops().find(pEntity);
    return It != RoutineAmbientLoops().end() && It->second == RoutineIdentifier(pEntity);
}

void PSRoutine::SetLastAmbientWasLoop(bool a_bLoop)
{
    eCEntity * const pEntity = m_Entity.GetInstance();
    if (a_bLoop && pEntity)
        RoutineAmbientLoops()[pEntity] = RoutineIdentifier(pEntity);
    else
        RoutineAmbientLoops().erase(pEntity);
}

void PSRoutine::ForgetAmbientLoops()
{
    RoutineAmbientLoops().clear();
}

float PSRoutine::GetTaskTime() const
{
    return m_pComponent ? m_pComponent->GetSPU().AIGetTaskTime() : 0.0f;
}

void PSRoutine::SetTaskTime(float a_fSeconds)
{
    if (m_pComponent)
        m_pComponent->GetSPU().AISetTaskTime(a_fSeconds);
}

float PSRoutine::GetStateTime() const
{
    return m_pComponent ? m_pComponent->GetSPU().AIGetStateTime() : 0.0f;
}

void PSRoutine::SetStateTime(float a_fSeconds)
{
    if (m_pComponent)
        m_pComponent->GetSPU().AISetStateTime(a_fSeconds);
}

void PSRoutine::StopAIPlayAnimation()
{
    ScriptLog::Record("StopAIPlayAnimation", m_Entity);
    if (RoutineReady(m_pComponent))
        m_pComponent->AIStopPlayAnimation();
}

void PSRoutine::StopAIWait()
{
    ScriptLog::Record("StopAIWait", m_Entity);
    if (RoutineReady(m_pComponent))
        m_pComponent->AIStopWait();
}

void PSRoutine::StopAICombatMove()
{
    ScriptLog::Record("StopAICombatMove", m_Entity, {});
    if (RoutineReady(m_pComponent))
        m_pComponent->AIStopCombatMove();
}

bCString PSRoutine::GetRoutine() const
{
    return m_pComponent ? m_pComponent->GetRoutine().GetScriptName() : bCString();
}

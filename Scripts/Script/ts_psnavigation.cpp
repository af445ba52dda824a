/*
 * Joins two sources of movement state: the entity's navigation component, found once at
 * construction, and a process-wide table of gotos started by scripts, keyed by entity. StartGoto
 * writes a record, StopGoto and ForgetGotos remove records, and IsTravelling and GetTargetPosition
 * consult the table before the component's own state. The table is shared by all wrappers, so a
 * goto started through one is seen through another made for the same entity. Most other methods
 * forward to the component and fall back to a neutral value without it.
 */
#include "Scripts/Script/ts_psnavigation.h"

#include <map>

#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

namespace
{
    // The table is created on first use and never deleted, so it stays usable during static
    // destruction. The key is the entity's address, and an entry stays until StopGoto or
    // ForgetGotos removes it.
    std::map<eCEntity *, SScriptGoto> & ScriptGotos()
    {
        static auto * const s_pGotos = new std::map<eCEntity *, SScriptGoto>;
        return *s_pGotos;
    }
} // namespace

PSNavigation::PSNavigation(Entity const & a_Entity)
    : m_Entity(a_Entity),
      m_pComponent(static_cast<gCNavigation_PS *>(a_Entity.GetKeptPropertySet(Entity::EKeptSet_Navigation)))
{
}

bool PSNavigation::IsValidFor(Entity const & a_Entity)
{
    return a_Entity.GetKeptPropertySet(Entity::EKeptSet_Navigation) != nullptr;
}

bool PSNavigation::IsTravelling() const
{
    if (!m_pComponent)
        return false;
    // A record is enough by itself: the entity counts as travelling even while the navigation's
    // own status is idle.
    if (ScriptGotos().count(m_Entity.GetInstance()))
        return true;
    gEGotoStatus const enuStatus = m_pComponent->GetGotoStatus();
    return enuStatus == gEGotoStatus_GotoRunning || enuStatus == gEGotoStatus_GotoRunningToSpecialTarget ||
           enuStatus == gEGotoStatus_GotoRunningToPlayer;
}

bool PSNavigation::IsOnDestination() const
{
    return m_pComponent && m_pComponent->GetIsOnDestination();
}

bCVector PSNavigation::GetStartPosition() const
{
    return m_pComponent ? m_pComponent->GetStartPosition() : bCVector(0.0f);
}

Entity PSNavigation::GetCurrentDestinationPoint() const
{
    return m_pComponent ? Entity(m_pComponent->GetCurrentDestinationPointProxy().GetEntity()) : None;
}

bCVector PSNavigation::GetTargetPosition() const
{
    // A script's record takes precedence over the navigation's path. A target entity is asked for
    // its position on every call, so the answer follows it as it moves; a point goto has Target
    // None and gives the stored point. Without the component a record is ignored and the entity's
    // own position is returned.
    auto const It = ScriptGotos().find(m_Entity.GetInstance());
    if (m_pComponent && It != ScriptGotos().end())
        return It->second.Target != None ? It->second.Target.GetPosition() : It->second.vecPoint;
    if (m_pComponent && m_pComponent->GetCurrentDestination().GetCount() > 0)
    {
        // The last point is the end of the way: with 4 points, index 3. The count test above keeps
        // the index from becoming -1.
        bTValArray<bCVector> const & arrPoints = m_pComponent->GetCurrentDestination();
        return arrPoints[arrPoints.GetCount() - 1];
    }
    return m_Entity.GetPosition();
}

bool PSNavigation::StartGoto(Entity const & a_Target, int a_iWalkMode)
{
    if (!m_pComponent || a_Target == None)
        return false;
    // The lookup creates the record or reuses the entity's old one, so a second start replaces the
    // first. Every field is written, so nothing of an earlier goto remains.
    SScriptGoto & Goto = ScriptGotos()[m_Entity.GetInstance()];
    Goto.Target        = a_Target;
    Goto.vecPoint      = bCVector(0.0f);
    Goto.iWalkMode     = a_iWalkMode;
    return true;
}

bool PSNavigation::StartGoto(bCVector const & a_vecPoint, int a_iWalkMode)
{
    if (!m_pComponent)
        return false;
    SScriptGoto & Goto = ScriptGotos()[m_Entity.GetInstance()];
    // None marks this as a point goto; GetTargetPosition chooses between entity and point by it.
    Goto.Target        = None;
    Goto.vecPoint      = a_vecPoint;
    Goto.iWalkMode     = a_iWalkMode;
    return true;
}

void PSNavigation::StopGoto()
{
    // Erasing an absent record does nothing, and the routine is told to stop in either case, so a
    // goto that began without StartGoto is reached too. The navigation component is not needed
    // here.
    ScriptGotos().erase(m_Entity.GetInstance());
    eCEntity * pEntity = m_Entity.GetInstance();
    if (auto * pRoutine =
            pEntity ? static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                    : nullptr)
        pRoutine->AIStopGoto(true);
}

bool PSNavigation::GetGoto(Entity const & a_Entity, SScriptGoto & a_Goto)
{
    // A search with find adds no entry, where the index operator would make the entity look like a
    // traveller. The output is left untouched when the answer is false.
    auto const It = ScriptGotos().find(a_Entity.GetInstance());
    if (It == ScriptGotos().end())
        return false;
    a_Goto = It->second;
    return true;
}

void PSNavigation::ForgetGotos()
{
    // Drops the records of all entities but tells no routine to stop, unlike StopGoto.
    ScriptGotos().clear();
}

void PSNavigation::SetCurrentDestinationPoint(Entity const & a_Point)
{
    if (m_pComponent)
        m_pComponent->SetCurrentDestinationPointProxy(eCEntityProxy(a_Point.GetInstance()));
}

void PSNavigation::SetStartPosition(bCVector const & a_vecPosition)
{
    if (m_pComponent)
        m_pComponent->SetStartPosition(a_vecPosition);
}

void PSNavigation::SetIsOnDestination(bool a_bOnDestination)
{
    if (m_pComponent)
        m_pComponent->SetIsOnDestination(a_bOnDestination);
}

int PSNavigation::GetGotoStatus() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetGotoStatus()) : 0;
}

Entity PSNavigation::GetSleepingPoint() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentSleepingPoint() : nullptr);
}

Entity PSNavigation::GetWorkingPoint() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentWorkingPoint() : nullptr);
}

Entity PSNavigation::GetRelaxingPoint() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentRelaxingPoint() : nullptr);
}

void PSNavigation::SetSleepingPoint(Entity const & a_Point)
{
    if (m_pComponent)
        m_pComponent->SetCurrentSleepingPoint(a_Point.GetInstance());
}

void PSNavigation::SetWorkingPoint(Entity const & a_Point)
{
    if (m_pComponent)
        m_pComponent->SetCurrentWorkingPoint(a_Point.GetInstance());
}

void PSNavigation::SetRelaxingPoint(Entity const & a_Point)
{
    if (m_pComponent)
        m_pComponent->SetCurrentRelaxingPoint(a_Point.GetInstance());
}

int PSNavigation::GetGuideWalkMode() const
{
    return m_pComponent ? static_cast<int>(m_pComponent->GetGuideWalkMode().GetValue()) : 0;
}

void PSNavigation::SetGuideWalkMode(int a_iWalkMode)
{
    if (m_pComponent)
        m_pComponent->SetGuideWalkMode(bTPropertyContainer<gEWalkMode>(static_cast<gEWalkMode>(a_iWalkMode)));
}

Entity PSNavigation::GetCurrentZone() const
{
    return Entity(m_pComponent ? m_pComponent->GetCurrentZoneEntityProxy().GetEntity() : nullptr);
}

void PSNavigation::UpdateGotoMovementMode(int a_iWalkMode)
{
    ScriptLog::Record("UpdateGotoMovementMode", m_Entity, {std::to_string(a_iWalkMode)});
    // Only a running goto changes its pace: the navigation keeps the mode
    // for the rest of the way, and a character already walking, running or
    // sprinting takes it at once.
    if (!m_pComponent || m_pComponent->GetGotoStatus() == gEGotoStatus_GotoIdle)
        return;
    gECharMovementMode const enuMode = gCScriptProcessingUnit::GetGotoMovementMode(a_iWalkMode);
    // The wish is stored before the movement component is looked up, so the navigation keeps the
    // new mode even for an entity without one.
    m_pComponent->SetWishedMovementMode(enuMode);
    eCEntity * pEntity = m_Entity.GetInstance();
    auto *     pMovement =
        pEntity ? static_cast<gCCharacterMovement_PS *>(pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                    : nullptr;
    if (!pMovement)
        return;
    gECharMovementMode const enuNow = pMovement->GetMovementMode();
    // This range test relies on the enum's order, Sneak through Sprint; a character in a mode
    // outside it is left as it is.
    if (enuNow >= gECharMovementMode_Sneak && enuNow <= gECharMovementMode_Sprint)
        pMovement->SetMovementMode(enuMode);
}

bool PSNavigation::SetRoutine(bCString const & a_strName)
{
    ScriptLog::Record("PSNavigation.SetRoutine", m_Entity, {a_strName.GetText()});
    return m_pComponent && m_pComponent->SetRoutine(a_strName);
}

void PSNavigation::SetDCCEnabled(bool a_bEnabled)
{
    ScriptLog::Record("SetDCCEnabled", m_Entity, {a_bEnabled ? "1" : "0"});
    // The collision circle can be missing even when the component exists; then only the log entry
    // is made.
    if (gCDynamicCollisionCircle_PS * pCircle = m_pComponent ? m_pComponent->GetDCC() : nullptr)
        pCircle->SetDCCEnabled(a_bEnabled);
}

Entity PSNavigation::GetRoutinePoint(int a_iRoutineTime) const
{
    switch (a_iRoutineTime)
    {
    case 0:
        return GetSleepingPoint();
    case 1:
        return GetWorkingPoint();
    case 2:
        return GetRelaxingPoint();
    default:
        return None;
    }
}

bool PSNavigation::IsInProcessingRange() const
{
    // This asks the entity itself, so it can be true without a navigation component.
    eCEntity const * pEntity = m_Entity.GetInstance();
    return pEntity && pEntity->IsInProcessingRange();
}

Entity PSNavigation::GetLastWaterContact() const
{
    return m_pComponent ? Entity(m_pComponent->GetLastWaterContactEntityProxy().GetEntity()) : None;
}

bCVector PSNavigation::GetLastNavigationPosition() const
{
    return m_pComponent ? m_pComponent->GetLastUseableNavigationPosition() : bCVector(0.0f);
}

float PSNavigation::GetUnderWaterDepth() const
{
    return m_pComponent ? m_pComponent->GetUnderWaterDepth() : 0.0f;
}

bCString PSNavigation::GetOnEnterWaterScript() const
{
    return m_pComponent ? bCString(m_pComponent->GetOnEnterWater().GetScriptName()) : bCString();
}

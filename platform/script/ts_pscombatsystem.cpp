/*
 * Answers which combat mode and fist items an entity has, from its combat component if there is
 * one, otherwise from a fixed rule over both hands' use types and a process-wide table filled by
 * SetFakeFistItems. GetCombatMode without arguments finds the stacks in the hands and passes them
 * to the two-stack form, which turns them into use types. Commands to the component are logged
 * before they are forwarded, so they leave a trace even without one.
 */
#include "platform/script/ts_pscombatsystem.h"

#include <initializer_list>
#include <map>
#include <utility>

#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_scriptlog.h"

namespace
{
    typedef std::pair<Template, Template> SFists;

    // Keyed by the bare instance pointer, which does not keep the entity alive; entries stay until
    // ForgetFakes.
    std::map<eCEntity *, SFists> & CombatFakeFists()
    {
        // Created on first use and never deleted, so the templates in it are not destroyed during
        // static destruction at exit.
        static std::map<eCEntity *, SFists> * const s_pFists = new std::map<eCEntity *, SFists>;
        return *s_pFists;
    }

    gEItemUseType CombatStackUseType(gCInventory_PS const * a_pInventory, int a_iStack)
    {
        // A missing inventory or an index it rejects reads as None, so callers can pass a stack
        // index unchecked.
        return a_pInventory && a_pInventory->IsValidIndex(a_iStack) ? a_pInventory->GetStackUseType(a_iStack)
                                                                    : gEItemUseType_None;
    }
} // namespace

PSCombatSystem::PSCombatSystem(Entity const & a_Entity)
    : m_Entity(a_Entity), m_pComponent(g_GetInventoryComponent<gCCombatSystem_PS>(a_Entity.GetInstance()))
{
}

// The first matching rule wins, so the order matters: a bow in the left hand with a 1H weapon in
// the right gives Ranged, not Melee.
gECombatMode PSCombatSystem::GetFakeCombatMode(gEItemUseType a_enuLeft, gEItemUseType a_enuRight)
{
    auto const Either = [a_enuLeft, a_enuRight](std::initializer_list<gEItemUseType> a_List)
    {
        for (gEItemUseType const enuType : a_List)
            if (a_enuLeft == enuType || a_enuRight == enuType)
                return true;
        return false;
    };
    if (Either({gEItemUseType_Bow, gEItemUseType_CrossBow}))
        return gECombatMode_Ranged;
    if (Either({gEItemUseType_MagicMissile, gEItemUseType_MagicFireball, gEItemUseType_MagicIcelance,
                gEItemUseType_MagicAmmo, gEItemUseType_MagicFrost}))
        return gECombatMode_Magic;
    if (Either({gEItemUseType_Cast, gEItemUseType_FocusCast}))
        return gECombatMode_Cast;
    // Melee depends on the right hand alone: a 1H weapon in the left with None in the right ends
    // as None.
    switch (a_enuRight)
    {
    case gEItemUseType_1H:
    case gEItemUseType_2H:
    case gEItemUseType_BS:
    case gEItemUseType_Staff:
    case gEItemUseType_Axe:
    case gEItemUseType_Fist:
        return gECombatMode_Melee;
    default:
        break;
    }
    // A torch counts only in the left hand and only after the melee test: with a 1H weapon in the
    // right the mode is Melee, with None there it is Carry.
    if (Either({gEItemUseType_CarryFront}) || a_enuLeft == gEItemUseType_Torch)
        return gECombatMode_Carry;
    return gECombatMode_None;
}

void PSCombatSystem::SetFakeFistItems(Entity const & a_Entity, Template const & a_Left, Template const & a_Right)
{
    // A second call for the same entity replaces its pair.
    CombatFakeFists()[a_Entity.GetInstance()] = SFists(a_Left, a_Right);
}

void PSCombatSystem::ForgetFakes()
{
    CombatFakeFists().clear();
}

int PSCombatSystem::GetCombatMode() const
{
    if (m_pComponent)
        return m_pComponent->GetCurrentCombatMode();
    auto const * pInventory = g_GetInventoryComponent<gCInventory_PS>(m_Entity.GetInstance());
    return pInventory ? GetCombatMode(pInventory->FindStackIndex(gESlot_LeftHand),
                                      pInventory->FindStackIndex(gESlot_RightHand))
                      : static_cast<int>(gECombatMode_None);
}

int PSCombatSystem::GetCombatMode(int a_iLeftStack, int a_iRightStack) const
{
    auto const *        pInventory = g_GetInventoryComponent<gCInventory_PS>(m_Entity.GetInstance());
    gEItemUseType const enuLeft    = CombatStackUseType(pInventory, a_iLeftStack);
    gEItemUseType const enuRight   = CombatStackUseType(pInventory, a_iRightStack);
    return m_pComponent ? m_pComponent->GetCombatMode(enuLeft, enuRight) : GetFakeCombatMode(enuLeft, enuRight);
}

Template PSCombatSystem::GetLeftFistItem() const
{
    if (m_pComponent)
    {
        // With a component its species alone decides: no species gives an empty template, and the
        // table is not consulted.
        gCCombatSpecies * pSpecies = m_pComponent->GetSpecies();
        return pSpecies ? Template(pSpecies->GetLeftFistItem().GetEntity()) : Template();
    }
    // Uses find, not the index operator, so asking about an unknown entity adds no entry.
    auto const It = CombatFakeFists().find(m_Entity.GetInstance());
    return It == CombatFakeFists().end() ? Template() : It->second.first;
}

Template PSCombatSystem::GetRightFistItem() const
{
    if (m_pComponent)
    {
        gCCombatSpecies * pSpecies = m_pComponent->GetSpecies();
        return pSpecies ? Template(pSpecies->GetRightFistItem().GetEntity()) : Template();
    }
    auto const It = CombatFakeFists().find(m_Entity.GetInstance());
    return It == CombatFakeFists().end() ? Template() : It->second.second;
}

void PSCombatSystem::SetCurrentTarget(Entity const & a_Target)
{
    ScriptLog::Record("SetCurrentTarget", m_Entity, {ScriptLog::NameOf(a_Target)});
    if (m_pComponent)
        m_pComponent->SetCurrentTarget(a_Target.GetInstance());
}

void PSCombatSystem::StopCurrentCombo()
{
    ScriptLog::Record("StopCurrentCombo", m_Entity);
    if (m_pComponent)
        m_pComponent->StopCurrentCombo();
}

void PSCombatSystem::DelegateActiveStatus()
{
    ScriptLog::Record("DelegateActiveStatus", m_Entity);
    if (m_pComponent)
        m_pComponent->DelegateActiveStatus();
}

// Takes use types, not stack indices, and applies the fixed rule even when the entity has a
// component.
int PSCombatSystem::GetCombatPose(int a_iLeftUse, int a_iRightUse) const
{
    return static_cast<int>(
        GetFakeCombatMode(static_cast<gEItemUseType>(a_iLeftUse), static_cast<gEItemUseType>(a_iRightUse)));
}

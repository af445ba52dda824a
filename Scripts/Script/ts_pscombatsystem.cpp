/*
 * Answers scripts' combat questions and passes their requests to the entity's combat component,
 * looked up once at construction. Where the component is missing, many getters answer from tables
 * kept per entity in this file, which the static SetFake methods fill and ForgetFakes empties.
 * Those tables are shared by every wrapper of the same entity, so a wrapper can be made, asked and
 * dropped freely. Several requests are logged before they are forwarded, so the log line appears
 * even when there is no component to act on it.
 */
#include "Scripts/Script/ts_pscombatsystem.h"

#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"

namespace
{
    typedef std::pair<Template, Template> SFists;

    // The map is made on first use and never deleted, so its templates are not destroyed during
    // program exit. The key is the bare entity pointer, and an entry stays until it is overwritten
    // or ForgetFakes runs. The other tables below are built the same way.
    std::map<eCEntity *, SFists> & CombatFakeFists()
    {
        static std::map<eCEntity *, SFists> * const s_pFists = new std::map<eCEntity *, SFists>;
        return *s_pFists;
    }

    // A character's fake fight AI.
    struct SFightFake
    {
        // A setter that touches one field creates the whole record, so these defaults are what the
        // remaining questions then answer. The evade set holds the barred directions, not the
        // allowed ones: empty means every direction is open.
        float           m_fRange         = 200.0f;
        float           m_fMeleeDistance = 200.0f;
        std::set<int>   m_setBarred;
        std::deque<int> m_arrNextMoves;
        int             m_iNextMove         = 0;
        int             m_iWalkMode         = 1;
        float           m_fNextWalkDuration = 0.0f;
    };

    std::map<eCEntity *, SFightFake> & CombatFightFakes()
    {
        static std::map<eCEntity *, SFightFake> * const s_pFakes = new std::map<eCEntity *, SFightFake>;
        return *s_pFakes;
    }

    // Looks up without inserting: an entity that was never configured gets the one shared default
    // record, and asking leaves the table as it was. The reference into the map is good only until
    // ForgetFakes clears it, so use it at once and do not keep it.
    SFightFake const & CombatFightFakeOf(eCEntity * a_pEntity)
    {
        static SFightFake const s_Default;
        auto const              It = CombatFightFakes().find(a_pEntity);
        return It == CombatFightFakes().end() ? s_Default : It->second;
    }

    // The target is read through PSNpc on each call, so the range tests follow a change of target
    // without any state here.
    float CombatDistanceToTarget(Entity const & a_Entity)
    {
        return a_Entity.GetDistanceTo(PSNpc(a_Entity).GetCurrentTarget());
    }

    std::set<eCEntity *> & CombatFakeParades()
    {
        static std::set<eCEntity *> * const s_pParades = new std::set<eCEntity *>;
        return *s_pParades;
    }

    std::map<eCEntity *, int> & CombatFakeFightAIModes()
    {
        static std::map<eCEntity *, int> * const s_pModes = new std::map<eCEntity *, int>;
        return *s_pModes;
    }

    // Turns a stack index into a use type; a missing inventory or an index it does not accept,
    // such as the -1 of an empty hand, becomes None and so matches no weapon row.
    gEItemUseType CombatStackUseType(gCInventory_PS const * a_pInventory, int a_iStack)
    {
        return a_pInventory && a_pInventory->IsValidIndex(a_iStack) ? a_pInventory->GetStackUseType(a_iStack)
                                                                    : gEItemUseType_None;
    }
} // namespace

// The entity is kept beside the component because it is the key into the fake tables and the
// subject of the log lines. The component pointer is not looked up again, so a wrapper should not
// outlive the component it found.
PSCombatSystem::PSCombatSystem(Entity const & a_Entity)
    : m_Entity(a_Entity), m_pComponent(g_GetInventoryComponent<gCCombatSystem_PS>(a_Entity.GetInstance()))
{
}

// The order of the tests is the rule: the first match returns. A Bow on the left with a 1H on the
// right gives Ranged, because the bow test returns before the right hand is looked at for melee.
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
    // Only the right hand counts here. A 1H on the left with nothing on the right passes through
    // this switch and the carry test, and ends as None.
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
    // Comes after melee, so a left Torch with a right 1H is already Melee; with an empty right
    // hand the same torch gives Carry. A Torch on the right does not match.
    if (Either({gEItemUseType_CarryFront}) || a_enuLeft == gEItemUseType_Torch)
        return gECombatMode_Carry;
    return gECombatMode_None;
}

void PSCombatSystem::SetFakeFistItems(Entity const & a_Entity, Template const & a_Left, Template const & a_Right)
{
    CombatFakeFists()[a_Entity.GetInstance()] = SFists(a_Left, a_Right);
}

void PSCombatSystem::SetFakeFightAIMode(Entity const & a_Entity, int a_iMode)
{
    CombatFakeFightAIModes()[a_Entity.GetInstance()] = a_iMode;
}

// Clears all four tables for every entity at once. A new fake table has to be cleared here too, or
// its entries carry over from one test to the next.
void PSCombatSystem::ForgetFakes()
{
    CombatFakeFists().clear();
    CombatFakeFightAIModes().clear();
    CombatFightFakes().clear();
    CombatFakeParades().clear();
}

void PSCombatSystem::SetFakeParade(Entity const & a_Entity, bool a_bParries)
{
    if (a_bParries)
        CombatFakeParades().insert(a_Entity.GetInstance());
    else
        CombatFakeParades().erase(a_Entity.GetInstance());
}

// Sets both distances together and leaves the record's queue, barred directions and walk values as
// they were.
void PSCombatSystem::SetFakeRange(Entity const & a_Entity, float a_fRange, float a_fMeleeDistance)
{
    SFightFake & Fake     = CombatFightFakes()[a_Entity.GetInstance()];
    Fake.m_fRange         = a_fRange;
    Fake.m_fMeleeDistance = a_fMeleeDistance;
}

void PSCombatSystem::SetFakeCanEvade(Entity const & a_Entity, int a_iDirection, bool a_bCan)
{
    SFightFake & Fake = CombatFightFakes()[a_Entity.GetInstance()];
    if (a_bCan)
        Fake.m_setBarred.erase(a_iDirection);
    else
        Fake.m_setBarred.insert(a_iDirection);
}

// Replaces whatever was still queued instead of appending. The move already chosen stays readable
// through GetNextMove until the next SelectNextMove.
void PSCombatSystem::SetFakeNextMoves(Entity const & a_Entity, std::vector<int> const & a_arrMoves)
{
    SFightFake & Fake = CombatFightFakes()[a_Entity.GetInstance()];
    Fake.m_arrNextMoves.assign(a_arrMoves.begin(), a_arrMoves.end());
}

void PSCombatSystem::SetFakeWalk(Entity const & a_Entity, int a_iWalkMode, float a_fNextWalkDuration)
{
    SFightFake & Fake        = CombatFightFakes()[a_Entity.GetInstance()];
    Fake.m_iWalkMode         = a_iWalkMode;
    Fake.m_fNextWalkDuration = a_fNextWalkDuration;
}

bool PSCombatSystem::IsToFar(float a_fOffset, float a_fFactor) const
{
    if (m_pComponent)
        return m_pComponent->IsToFar(a_fOffset, a_fFactor);
    SFightFake const & Fake = CombatFightFakeOf(m_Entity.GetInstance());
    // With range 200, offset 50 and factor 0.1 the limit is 200 + 50 + 20 = 270: a target at 271
    // is too far, one at exactly 270 is not.
    return CombatDistanceToTarget(m_Entity) > Fake.m_fRange + a_fOffset + a_fFactor * Fake.m_fRange;
}

bool PSCombatSystem::IsToNear(float a_fOffset, float a_fFactor) const
{
    if (m_pComponent)
        return m_pComponent->IsToNear(a_fOffset, a_fFactor);
    SFightFake const & Fake = CombatFightFakeOf(m_Entity.GetInstance());
    // The factor is subtracted here, so it narrows the near zone while it widens the limit in
    // IsToFar. With range 200, offset 50 and factor 0.1 the limit is 200 + 50 - 20 = 230, and only
    // a smaller distance is too near.
    return CombatDistanceToTarget(m_Entity) < Fake.m_fRange + a_fOffset - a_fFactor * Fake.m_fRange;
}

bool PSCombatSystem::IsToNearMeleeDistance(float a_fOffset, float a_fFactor) const
{
    if (m_pComponent)
        return m_pComponent->IsToNearMeleeDistance(a_fOffset, a_fFactor);
    SFightFake const & Fake = CombatFightFakeOf(m_Entity.GetInstance());
    // Same form as IsToNear, but scaled by the melee distance: 150 with offset 0 and factor 0.2
    // gives a limit of 120.
    return CombatDistanceToTarget(m_Entity) < Fake.m_fMeleeDistance + a_fOffset - a_fFactor * Fake.m_fMeleeDistance;
}

bool PSCombatSystem::CanEvade(Entity const &, int a_iDirection) const
{
    // The target plays no part in the answer; only the wrapped entity's barred directions do.
    return CombatFightFakeOf(m_Entity.GetInstance()).m_setBarred.count(a_iDirection) == 0;
}

// Without the component each call uses up one queued move, even when the preference rejects it.
// With 5 and 7 queued and a preference of 7, the first call takes 5, stores 0 and returns false;
// the second takes 7 and returns true. This needs a writable record, so unlike the getters it
// creates one for an entity that has none.
bool PSCombatSystem::SelectNextMove(int a_iPreference)
{
    if (m_pComponent)
        return m_pComponent->SelectNextMove(static_cast<gECombatMove>(a_iPreference));
    SFightFake & Fake  = CombatFightFakes()[m_Entity.GetInstance()];
    int          iMove = 0;
    if (!Fake.m_arrNextMoves.empty())
    {
        iMove = Fake.m_arrNextMoves.front();
        Fake.m_arrNextMoves.pop_front();
    }
    if (a_iPreference != 0 && iMove != a_iPreference)
        iMove = 0;
    // Stored on failure too, so GetNextMove reads 0 after a failed choice and not the move chosen
    // before it.
    Fake.m_iNextMove = iMove;
    return iMove != 0;
}

int PSCombatSystem::GetNextMove() const
{
    if (m_pComponent)
        return m_pComponent->GetNextMove();
    return CombatFightFakeOf(m_Entity.GetInstance()).m_iNextMove;
}

int PSCombatSystem::GetCombatWalkMode() const
{
    return CombatFightFakeOf(m_Entity.GetInstance()).m_iWalkMode;
}

float PSCombatSystem::GetNextWalkDuration() const
{
    if (m_pComponent)
        return m_pComponent->GetNextWalkDuration();
    return CombatFightFakeOf(m_Entity.GetInstance()).m_fNextWalkDuration;
}

void PSCombatSystem::RequestActiveStatus()
{
    ScriptLog::Record("RequestActiveStatus", m_Entity);
    if (m_pComponent)
        m_pComponent->RequestActiveStatus();
}

int PSCombatSystem::GetFightAIMode() const
{
    if (m_pComponent)
        return m_pComponent->GetFightAIMode().GetValue();
    // Uses find and not the index operator, which would add an entry for each entity that is
    // merely asked about.
    auto const It = CombatFakeFightAIModes().find(m_Entity.GetInstance());
    return It == CombatFakeFightAIModes().end() ? 0 : It->second;
}

bCString PSCombatSystem::GetActiveFightAI() const
{
    return m_pComponent ? m_pComponent->GetActiveFightAI() : bCString();
}

void PSCombatSystem::SetActiveFightAI(bCString const & a_strName)
{
    if (m_pComponent)
        m_pComponent->SetActiveFightAI(a_strName);
}

// Without the component the hands' stack indices go to the two-argument overload, which turns them
// into use types and ends in the fake table. Without an inventory either, the mode is None.
int PSCombatSystem::GetCombatMode() const
{
    if (m_pComponent)
        return m_pComponent->GetCurrentCombatMode();
    auto const * pInventory = g_GetInventoryComponent<gCInventory_PS>(m_Entity.GetInstance());
    return pInventory ? GetCombatMode(pInventory->FindStackIndex(gESlot_LeftHand),
                                      pInventory->FindStackIndex(gESlot_RightHand))
                      : static_cast<int>(gECombatMode_None);
}

void PSCombatSystem::SetNextMove(int a_iMove)
{
    if (m_pComponent)
        m_pComponent->SetNextMove(static_cast<gECombatMove>(a_iMove));
}

int PSCombatSystem::GetCurrentMove() const
{
    // The move's number is read only while a move is running, so an idle fighter reports 0
    // whatever number the component holds.
    return m_pComponent && m_pComponent->GetCurrentMove() ? static_cast<int>(m_pComponent->GetCurrentCombatMove()) : 0;
}

bool PSCombatSystem::StartComboMove(int a_iMove)
{
    return m_pComponent && m_pComponent->StartComboMove(static_cast<gECombatMove>(a_iMove));
}

bool PSCombatSystem::IsMoveInteruptable() const
{
    return m_pComponent && m_pComponent->IsCurrentMoveInteruptable();
}

void PSCombatSystem::InteruptCurrentMove()
{
    if (m_pComponent)
        m_pComponent->InteruptCurrentMove();
}

namespace
{
    // The running melee move and its record; null when none runs.
    gCCombatMoveMelee * CurrentMeleeMove(gCCombatSystem_PS * a_pComponent, gSCombatMoveInstanceMelee *& a_pRecord)
    {
        a_pRecord            = nullptr;
        gCCombatMove * pMove = a_pComponent ? a_pComponent->GetCurrentMove() : nullptr;
        // The type check has to come before the melee record is fetched and before the cast below,
        // since the running move may be of another kind.
        if (!pMove || !pMove->IsKindOf(&gCCombatMoveMelee::GetThisType()))
            return nullptr;
        a_pRecord = gCCombatMoveMelee::GetMeleeInstance(a_pComponent->GetCurrentMoveInstance());
        return a_pRecord ? static_cast<gCCombatMoveMelee *>(pMove) : nullptr;
    }
} // namespace

void PSCombatSystem::InteruptPowerRaise()
{
    ScriptLog::Record("InteruptPowerRaise", m_Entity);
    gSCombatMoveInstanceMelee * pRecord = nullptr;
    if (gCCombatMoveMelee * pMelee = CurrentMeleeMove(m_pComponent, pRecord))
        pMelee->InteruptPowerRaise(pRecord);
}

float PSCombatSystem::GetCurrentPowerLoad() const
{
    gSCombatMoveInstanceMelee * pRecord = nullptr;
    // The condition is evaluated first and fills pRecord, so the charge is read only from a record
    // that was found.
    return CurrentMeleeMove(m_pComponent, pRecord) ? pRecord->m_fPowerCharge : 0.0f;
}

namespace
{
    // The current style when it is a melee style.
    gCCombatStyleMelee const * CurrentMeleeStyle(gCCombatSystem_PS * a_pComponent)
    {
        gCCombatStyle * pStyle = a_pComponent ? a_pComponent->GetCurrentStyle() : nullptr;
        return pStyle && pStyle->IsKindOf(&gCCombatStyleMelee::GetThisType())
                   ? static_cast<gCCombatStyleMelee const *>(pStyle)
                   : nullptr;
    }
} // namespace

bool PSCombatSystem::IsSideAttacksEnabled() const
{
    gCCombatStyleMelee const * pStyle = CurrentMeleeStyle(m_pComponent);
    return pStyle && pStyle->GetEnableSideAttacks();
}

bool PSCombatSystem::IsAttackSecEnabled() const
{
    gCCombatStyleMelee const * pStyle = CurrentMeleeStyle(m_pComponent);
    return pStyle && pStyle->GetEnableAttackSec();
}

bool PSCombatSystem::IsPowerRaiseEnabled() const
{
    gCCombatStyleMelee const * pStyle = CurrentMeleeStyle(m_pComponent);
    return pStyle && pStyle->GetEnablePowerRaise();
}

bool PSCombatSystem::HasMove() const
{
    return m_pComponent && m_pComponent->GetCurrentMove();
}

bool PSCombatSystem::HasMoveAttackCombo() const
{
    return m_pComponent && m_pComponent->HasMoveAttackCombo();
}

float PSCombatSystem::GetHitSufferRadius() const
{
    return m_pComponent ? m_pComponent->GetHitSufferRadius() : 0.0f;
}

bool PSCombatSystem::IsStumbling() const
{
    gCCombatMove const * pMove = m_pComponent ? m_pComponent->GetCurrentMove() : nullptr;
    return pMove && pMove->GetCombatAction() == gECombatAction_Stumble;
}

// Both paths start from the same pair of use types; the component only changes who judges them.
int PSCombatSystem::GetCombatMode(int a_iLeftStack, int a_iRightStack) const
{
    auto const *        pInventory = g_GetInventoryComponent<gCInventory_PS>(m_Entity.GetInstance());
    gEItemUseType const enuLeft    = CombatStackUseType(pInventory, a_iLeftStack);
    gEItemUseType const enuRight   = CombatStackUseType(pInventory, a_iRightStack);
    return m_pComponent ? m_pComponent->GetCombatMode(enuLeft, enuRight) : GetFakeCombatMode(enuLeft, enuRight);
}

Template PSCombatSystem::GetLeftFistItem() const
{
    // Once there is a component the test's fists are ignored: a component without a species gives
    // an empty template, not the fake one.
    if (m_pComponent)
    {
        gCCombatSpecies * pSpecies = m_pComponent->GetSpecies();
        return pSpecies ? Template(pSpecies->GetLeftFistItem().GetEntity()) : Template();
    }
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

// Without the component the request is only logged; no target is stored here.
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

// Uses the fake table even when the component is there, so the pose can differ from what
// GetCombatMode gives for the same items. A right 2H with an empty left hand gives the number of
// gECombatMode_Melee.
int PSCombatSystem::GetCombatPose(int a_iLeftUse, int a_iRightUse) const
{
    return static_cast<int>(
        GetFakeCombatMode(static_cast<gEItemUseType>(a_iLeftUse), static_cast<gEItemUseType>(a_iRightUse)));
}

bCString PSCombatSystem::GetEffectMaterialName() const
{
    eCEntity *   pEntity = m_Entity.GetInstance();
    auto const * pNPC =
        pEntity ? static_cast<gCNPC_PS const *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    return pNPC ? pNPC->GetEffectMaterial() : bCString();
}

bool PSCombatSystem::IsInParade(int a_iParadeType, bCVector const & a_vecDirection) const
{
    if (m_pComponent)
        return m_pComponent->IsInParade(static_cast<gECombatParadeType>(a_iParadeType), a_vecDirection);
    // An empty entity is ruled out first, so it does not parry even if SetFakeParade was called
    // with one.
    return m_Entity != None && CombatFakeParades().count(m_Entity.GetInstance()) != 0;
}

// The log line is written before the component is tested, so a false result can still have a line.
// The one push direction fills both direction arguments of the component's call.
bool PSCombatSystem::StartStumble(int a_iMove, bCVector const & a_vecDirection)
{
    ScriptLog::Record("StartStumble", m_Entity, {std::to_string(a_iMove)});
    return m_pComponent &&
           m_pComponent->StartStumble(static_cast<gECombatMove>(a_iMove), a_vecDirection, a_vecDirection);
}

bool PSCombatSystem::StartStumble(Entity const & a_Attacker)
{
    ScriptLog::Record("StartStumble", m_Entity, {ScriptLog::NameOf(a_Attacker)});
    return m_pComponent && m_pComponent->StartStumble(a_Attacker.GetInstance());
}

bool PSCombatSystem::StartStumble(Entity const & a_Attacker, int a_iMove, int a_iBackMove)
{
    // Asked first so that the name and the two number strings are not built when nothing is being
    // recorded.
    if (ScriptLog::IsRecording())
        ScriptLog::Record("StartStumble", m_Entity,
                          {ScriptLog::NameOf(a_Attacker), std::to_string(a_iMove), std::to_string(a_iBackMove)});
    return m_pComponent && m_pComponent->StartStumble(a_Attacker.GetInstance(), static_cast<gECombatMove>(a_iMove),
                                                      static_cast<gECombatMove>(a_iBackMove));
}

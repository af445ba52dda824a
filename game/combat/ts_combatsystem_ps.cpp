/*
 * Runs the fighting side of one entity: it finds the species by name, chooses a style from the
 * item use types in both hands, drives one running move and settles which attacker of a target
 * fights actively. While the entity is in processing range, a registered processor calls
 * OnProcess, which advances the running move. Starting a move finishes the previous one, calls the
 * new move's Start and adopts the instance it returns. Instance, move and style are held as one
 * set, with a reference on the latter two, and are replaced and given up together. An instance
 * given up during an Update waits in a list until the outermost Update has returned.
 */
#include "game/combat/ts_combatsystem_ps.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/core/ts_timer.h"
#include "game/combat/ts_combatadmin.h"
#include "game/combat/ts_combatai.h"
#include "game/combat/ts_combatmove.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatweaponconfig.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/interaction/ts_interactionadmin.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"

template class bTPropertyContainer<gECombatFightAIMode>;

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatSystem_PS, eCEntityPropertySet)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    TS_PROPERTY_MEMBER(gCCombatSystem_PS, m_strCombatSpecies, "CombatSpecies", "Species",
                       "The combat species for this entity", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(
        gCCombatSystem_PS, m_strActiveFightAI, "ActiveFightAI", "AI",
        "The fight AI for active fighter this overwrites the property in the current style of this combat system",
        bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatSystem_PS, m_strPassiveFightAI, "PassiveFightAI", "AI",
                       "The fight AI for passive passive fighter this overwrites the property in the current style of "
                       "this combat system",
                       bEPropertyType_Default, 0);
    // The mode and the active attacker below are run-time state: RequestActiveStatus and
    // DelegateActiveStatus write them through the setters, and both carry the read-only attribute.
    TS_PROPERTY_MEMBER(gCCombatSystem_PS, m_enuFightAIMode, "FightAIMode", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly)
        .AddEnumValue("gECombatFightAIMode_Active", gECombatFightAIMode_Active)
        .AddEnumValue("gECombatFightAIMode_Passive", gECombatFightAIMode_Passive);
    TS_PROPERTY_MEMBER_CONV(gCCombatSystem_PS, m_ActiveAttacker, gCEntityProxyTextConverter, "ActiveAttacker", "Intern",
                            "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCCombatSystem_PS, m_strFightVoice, "FightVoice", "Sound", "The fight voice for this entity",
                       bEPropertyType_Default, 0);
}

namespace
{
    // Entity kinds through the node's own answers, null for no entity.
    eCGeometryEntity * CombatGeometryOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    }

    eCDynamicEntity * CombatDynamicOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? a_pEntity->QueryDynamicEntity() : nullptr;
    }

    constexpr TSU16 g_u16CombatSystemVersion = 1;

    // One switch for every combat component; it starts on.
    TSBool & CombatSystemClassProcessing()
    {
        // A local static handed out by reference: it is initialised on first use, and
        // EnableClassProcessing writes through the same reference the processors read.
        static TSBool s_bEnabled = TSTrue;
        return s_bEnabled;
    }

    TSBool CombatSystemIsAttack(gECombatMove a_enuMove)
    {
        // Relies on the enum keeping the attack kinds in one run from Attack to AttackRight. An
        // attack kind added outside that run would not be remembered as the last attack, and its
        // end would not set the wait before the next one.
        return a_enuMove >= gECombatMove_Attack && a_enuMove <= gECombatMove_AttackRight;
    }

    TSF32 CombatSystemGameSeconds()
    {
        // A timer value of 2500 gives 2.5. The attack end and the next attack time stamp both come
        // from this clock, so they can be compared with each other.
        return static_cast<TSF32>(eCTimer::GetInstance().GetGameTime()) / 1000.0f;
    }

    gCCombatSystem_PS * CombatSystemOf(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCombatSystem_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_CombatSystem))
                         : nullptr;
    }

    gEItemUseType CombatSystemUseTypeIn(gCInventory_PS const * a_pInventory, gESlot a_enuSlot)
    {
        eCGeometryEntity * pItem = a_pInventory ? a_pInventory->GetStackFromSlot(a_enuSlot) : nullptr;
        auto const *       pItemPS =
            pItem ? static_cast<gCItem_PS const *>(pItem->GetPropertySet(eEPropertySetType_Item)) : nullptr;
        // A gap anywhere on the way (no inventory, empty slot, no item set) ends as None, so an
        // empty hand is an ordinary use type for the style choice.
        return pItemPS ? pItemPS->GetUseType().GetValue() : gEItemUseType_None;
    }

    TSBool CombatSystemIsAttacking(eCEntity * a_pEntity)
    {
        auto * pRoutine =
            a_pEntity ? static_cast<gCScriptRoutine_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                      : nullptr;
        // An entity without a script routine counts as not attacking: RequestActiveStatus may then
        // displace it whatever its score, and DelegateActiveStatus passes it over.
        return pRoutine && pRoutine->GetAIMode().GetValue() == gEAIMode_Attack;
    }

    // A distance test against the current target: true without a target,
    // false without a fight AI, else the test of the distance the AI finds
    // (0 when it finds none).
    template <typename TTest>
    TSBool CombatSystemDistanceTest(gCCombatSystem_PS & a_Self, TSF32 a_fLookAhead, TTest const & a_Test)
    {
        auto * pTarget = CombatGeometryOf(a_Self.GetCurrentTarget());
        if (!pTarget)
            return TSTrue;
        gCCombatAI * pAI = a_Self.GetCurrentFightAI();
        if (!pAI)
            return TSFalse;
        TSF32 fDistance = 0.0f;
        pAI->GetDistance(&a_Self, pTarget, a_fLookAhead, fDistance);
        return a_Test(*pAI, fDistance);
    }
} // namespace

// --- the processor ---------------------------------------------------------------------------

gCCombatSystem_PS::CProcessor::~CProcessor()
{
    // The global processor holds a plain pointer to this object, so it must be taken out before
    // the memory goes.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
}

void gCCombatSystem_PS::CProcessor::OnProcess()
{
    // The switch is read on every tick, so turning it off needs no unregistering and turning it on
    // resumes at the next tick.
    if (m_pComponent && CombatSystemClassProcessing())
        m_pComponent->OnProcess();
}

void gCCombatSystem_PS::CProcessor::SetComponent(gCCombatSystem_PS * a_pComponent)
{
    // Unregistering first lets the call be repeated without a double registration; a null
    // component leaves the processor unregistered.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pComponent = a_pComponent;
    if (m_pComponent)
        eCProcessor::GetInstance().Register(this);
}

// --- life cycle ------------------------------------------------------------------------------

gCCombatSystem_PS::gCCombatSystem_PS() = default;

gCCombatSystem_PS::gCCombatSystem_PS(gCCombatSystem_PS const & a_Source) : eCEntityPropertySet()
{
    CopyFrom(a_Source, TSFalse);
}

// Copies the properties, the next-move choice and the attack time stamps. The current target is
// not copied.
gCCombatSystem_PS & gCCombatSystem_PS::operator=(gCCombatSystem_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_strCombatSpecies     = a_Source.m_strCombatSpecies;
    m_strActiveFightAI     = a_Source.m_strActiveFightAI;
    m_strPassiveFightAI    = a_Source.m_strPassiveFightAI;
    m_enuFightAIMode       = a_Source.m_enuFightAIMode;
    m_ActiveAttacker       = a_Source.m_ActiveAttacker;
    m_strFightVoice        = a_Source.m_strFightVoice;
    m_enuNextMove          = a_Source.m_enuNextMove;
    m_fNextWalkDuration    = a_Source.m_fNextWalkDuration;
    m_enuLastAttackMove    = a_Source.m_enuLastAttackMove;
    m_fLastAttackEnd       = a_Source.m_fLastAttackEnd;
    m_fNextAttackTimeStamp = a_Source.m_fNextAttackTimeStamp;
    // The species with a reference of its own; a running move stays with
    // its owner.
    if (a_Source.m_pSpecies != m_pSpecies)
    {
        // Releasing before taking the new reference is in order here: the two pointers differ, and
        // the source holds its own reference on the new species meanwhile.
        ReleaseSpecies();
        m_pSpecies = a_Source.m_pSpecies;
        if (m_pSpecies)
            m_pSpecies->AddReference();
    }
    return *this;
}

gCCombatSystem_PS::~gCCombatSystem_PS()
{
    // The processor goes first so that no tick reaches a component being torn down. The instance
    // is then freed without Finish being called, so a move that has something to give back depends
    // on Destroy having run before.
    m_Processor.SetComponent(nullptr);
    if (m_pMoveInstance)
        FreeInstance(m_pMoveInstance, m_pCurrentMove);
    if (m_pInstanceStyle)
        m_pInstanceStyle->ReleaseReference();
    ReleaseSpecies();
}

TSU16 gCCombatSystem_PS::GetVersion() const
{
    return g_u16CombatSystemVersion;
}

bEResult gCCombatSystem_PS::Create()
{
    // A component that is already valid is left as it is, and the repeated call reports success.
    if (!IsValid())
        return eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCCombatSystem_PS::Destroy()
{
    // A move still running is finished first, while the species is still
    // held: it gives back what it took over (movement control, the game's
    // time scaling) before its instance and the references it held go
    // (after the running Update, when Destroy comes from inside one).
    if (m_pMoveInstance)
    {
        gSCombatMoveInstance * pInstance = m_pMoveInstance;
        gCCombatMove *         pMove     = m_pCurrentMove;
        gCCombatStyle *        pStyle    = m_pInstanceStyle;
        // The members are cleared before Finish runs, so a call that comes back into this
        // component from there, such as FinishCurrentMove, finds no running move and returns at
        // once.
        m_pMoveInstance                  = nullptr;
        m_pCurrentMove                   = nullptr;
        m_pInstanceStyle                 = nullptr;
        if (pMove)
            pMove->Finish(pInstance);
        RetireInstance(pInstance, pMove, pStyle);
    }
    // Null already if a move was running, since its style reference went along to RetireInstance;
    // this way it is not released twice.
    if (m_pInstanceStyle)
        m_pInstanceStyle->ReleaseReference();
    ReleaseSpecies();
    m_pMoveInstance     = nullptr;
    m_pCurrentMove      = nullptr;
    m_pInstanceStyle    = nullptr;
    m_enuNextMove       = gECombatMove_None;
    m_enuLastAttackMove = gECombatMove_None;
    eCEntityPropertySet::Destroy();
}

bEResult gCCombatSystem_PS::PostInitializeProperties()
{
    eCEntityPropertySet::PostInitializeProperties();
    return bEResult_Ok;
}

// A new species name only drops the held species; the next ResolveSpecies looks the new name up. A
// running move goes on, because its move and style are held by references of their own.
TSBool gCCombatSystem_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (a_pcName && bCString(a_pcName) == bCString("CombatSpecies"))
        ReleaseSpecies();
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

TSBool gCCombatSystem_PS::IsReferencedByTemplate() const
{
    return TSTrue;
}

void gCCombatSystem_PS::GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrFiles,
                                        bTObjArray<eCTemplateEntityProxy> & a_arrTemplates)
{
    // Reports a species already held and does not look one up, so a component that has not
    // resolved its species adds nothing here.
    if (m_pSpecies)
        m_pSpecies->GetDependencies(a_arrResources, a_arrFiles, a_arrTemplates);
}

TSBool gCCombatSystem_PS::IsClassProcessible() const
{
    return TSTrue;
}

TSBool gCCombatSystem_PS::IsClassProcessingEnabled() const
{
    return CombatSystemClassProcessing();
}

// Called on one component, it switches the processing of all of them.
void gCCombatSystem_PS::EnableClassProcessing(TSBool a_bEnable)
{
    CombatSystemClassProcessing() = a_bEnable;
}

void gCCombatSystem_PS::EnterProcessingRange()
{
    m_Processor.SetComponent(this);
    eCEntityPropertySet::EnterProcessingRange();
}

void gCCombatSystem_PS::ExitProcessingRange()
{
    // Stops the ticks but not the move: the instance stays adopted, and its time stands still
    // until something calls UpdateCurrentMove again.
    m_Processor.SetComponent(nullptr);
    eCEntityPropertySet::ExitProcessingRange();
}

void gCCombatSystem_PS::OnProcess()
{
    UpdateCurrentMove();
}

TSBool gCCombatSystem_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    // The answer is true for other kinds of event, false when some other property set is removed,
    // and true after the removal of this one, which first asks the running move to stop.
    if (a_Event.m_enuEvent != eSEntityListenerEvent::eEEvent_PropertySetRemoved)
        return TSTrue;
    if (a_Event.GetParameter<eCEntityPropertySet>() != this)
        return TSFalse;
    StopCurrentMove();
    return TSTrue;
}

// Only forgets the pointers: no move is finished and no reference is released, which Destroy does.
void gCCombatSystem_PS::Invalidate()
{
    m_pSpecies          = nullptr;
    m_pCurrentMove      = nullptr;
    m_pMoveInstance     = nullptr;
    m_pInstanceStyle    = nullptr;
    m_enuNextMove       = gECombatMove_None;
    m_enuLastAttackMove = gECombatMove_None;
}

void gCCombatSystem_PS::ReleaseSpecies()
{
    if (m_pSpecies)
        m_pSpecies->ReleaseReference();
    m_pSpecies = nullptr;
}

void gCCombatSystem_PS::FreeInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove)
{
    // The instance is deleted while its move is still referenced; the move may go with the release
    // that follows.
    delete a_pInstance;
    if (a_pMove)
        a_pMove->ReleaseReference();
}

// Takes ownership of the instance and adds a reference to the move and to the style. Both
// arguments must be non-null, and the previous set must have been given up already, since the
// members are overwritten without a release. The style comes from the instance and not from
// GetCurrentStyle, as the weapons may change while the move runs.
void gCCombatSystem_PS::AdoptInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove)
{
    m_pMoveInstance = a_pInstance;
    m_pCurrentMove  = a_pMove;
    m_pCurrentMove->AddReference();
    m_pInstanceStyle = a_pInstance->m_pStyle;
    if (m_pInstanceStyle)
        m_pInstanceStyle->AddReference();
}

void gCCombatSystem_PS::RetireInstance(gSCombatMoveInstance * a_pInstance, gCCombatMove * a_pMove,
                                       gCCombatStyle * a_pStyle)
{
    // Takes over the instance and both references. If a move ends itself inside its own Update,
    // the depth is 1 and the three pointers are queued, so that the Update still on the stack does
    // not lose its instance or its move. UpdateCurrentMove calls here again at depth 0, and then
    // they are freed.
    if (m_iUpdateDepth > 0)
    {
        m_arrRetired.push_back({a_pInstance, a_pMove, a_pStyle});
        return;
    }
    FreeInstance(a_pInstance, a_pMove);
    if (a_pStyle)
        a_pStyle->ReleaseReference();
}

// --- look-ups --------------------------------------------------------------------------------

gCCombatSpecies * gCCombatSystem_PS::ResolveSpecies()
{
    // A failed look-up is not remembered, so a name the admin does not know yet is tried again on
    // the next call. A species once found is kept by a reference until ReleaseSpecies.
    if (!m_pSpecies)
    {
        gCCombatAdmin * pAdmin = gCCombatAdmin::GetInstance();
        if (gCCombatSpecies * pSpecies = pAdmin ? pAdmin->GetSpecies(m_strCombatSpecies) : nullptr)
        {
            pSpecies->AddReference();
            m_pSpecies = pSpecies;
        }
    }
    return m_pSpecies;
}

gCCombatStyle * gCCombatSystem_PS::GetStyle(gEItemUseType a_enuLeft, gEItemUseType a_enuRight)
{
    eCEntity *        pEntity  = GetEntity();
    gCCombatSpecies * pSpecies = pEntity ? GetSpecies() : nullptr;
    if (!pSpecies)
        return nullptr;
    auto const * pSkills = static_cast<gCSkills_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Skills));
    return g_ChooseCombatStyle(*pSpecies, a_enuLeft, a_enuRight, pSkills);
}

// Nothing is cached: a changed weapon or skill counts at the next call, while a running move keeps
// the style stored with its instance.
gCCombatStyle * gCCombatSystem_PS::GetCurrentStyle()
{
    eCEntity * pEntity = GetEntity();
    if (!pEntity)
        return nullptr;
    auto const * pInventory = static_cast<gCInventory_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Inventory));
    return GetStyle(CombatSystemUseTypeIn(pInventory, gESlot_LeftHand),
                    CombatSystemUseTypeIn(pInventory, gESlot_RightHand));
}

gCCombatAI * gCCombatSystem_PS::GetCurrentFightAI()
{
    gCCombatSpecies * pSpecies = GetSpecies();
    if (!pSpecies)
        return nullptr;
    // The name is looked up where it stands (asked every frame of an aim).
    TSBool const     bActive = m_enuFightAIMode.GetValue() == gECombatFightAIMode_Active;
    // The component's own name for the present mode wins. Only if it is empty is the style worked
    // out, which walks inventory, items and skills. An override for the other mode has no effect:
    // in passive mode with only the active name set, the style's passive name is used.
    bCString const * pName   = bActive ? &m_strActiveFightAI : &m_strPassiveFightAI;
    if (pName->IsEmpty())
    {
        gCCombatStyle * pStyle = GetCurrentStyle();
        if (!pStyle)
            return nullptr;
        // Points into the style's own string, so it is used at once and not kept.
        pName = bActive ? &pStyle->GetActiveFightAI() : &pStyle->GetPassiveFightAI();
    }
    return pName->IsEmpty() ? nullptr : pSpecies->GetFightAI(*pName);
}

gECombatMode gCCombatSystem_PS::GetCombatMode(gEItemUseType a_enuLeft, gEItemUseType a_enuRight)
{
    gCCombatStyle * pStyle = GetStyle(a_enuLeft, a_enuRight);
    return pStyle ? pStyle->GetCombatMode().GetValue() : gECombatMode_None;
}

gECombatMode gCCombatSystem_PS::GetCurrentCombatMode()
{
    gCCombatStyle * pStyle = GetCurrentStyle();
    return pStyle ? pStyle->GetCombatMode().GetValue() : gECombatMode_None;
}

TSF32 gCCombatSystem_PS::GetHitSufferRadius()
{
    gCCombatSpecies * pSpecies = GetSpecies();
    return pSpecies ? pSpecies->GetHitSufferRadius() : 0.0f;
}

bCString const & gCCombatSystem_PS::GetEffectMaterial() const
{
    // Never destroyed: callers may hold the reference to the end.
    static bCString const * const s_pEmpty = new bCString;
    eCEntity const *              pEntity  = GetEntity();
    auto const *                  pNPC =
        pEntity ? static_cast<gCNPC_PS const *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    return pNPC ? pNPC->GetEffectMaterial() : *s_pEmpty;
}

// --- moves -----------------------------------------------------------------------------------

TSBool gCCombatSystem_PS::StartMove(gCCombatMove * a_pMove, gCCombatStyle * a_pStyle, gECombatMove a_enuMove)
{
    // A null move is refused before anything is touched, so the running move goes on.
    if (!a_pMove)
        return TSFalse;
    // The combo record is made from the running instance and must therefore be taken before
    // FinishCurrentMove gives that instance up. With no move running, the new move gets a default
    // record.
    gSComboData * pRecord = nullptr;
    if (m_pCurrentMove && m_pMoveInstance)
        pRecord = m_pCurrentMove->CreateComboData(m_pMoveInstance);
    else
        pRecord = new gSComboData();
    FinishCurrentMove();
    gSCombatMoveInstance * pInstance = a_pMove->Start(this, a_pStyle, pRecord);
    delete pRecord;
    // The previous move is already finished at this point, so a Start that fails leaves the
    // fighter without a move.
    if (!pInstance)
        return TSFalse;
    if (m_pMoveInstance)
        FinishCurrentMove(); // the move's Start began another run itself
    // The instance may name another move than the one asked for; the move it names is the one to
    // reference and to call from now on.
    AdoptInstance(pInstance, pInstance->m_pMove ? pInstance->m_pMove : a_pMove);
    if (a_enuMove != gECombatMove_None)
    {
        // Set only after the FinishCurrentMove calls, which reset the kind to None. The last
        // attack changes for attack kinds only: after an attack followed by a move of another
        // kind, it still names the attack.
        m_enuCurrentCombatMove = a_enuMove;
        if (CombatSystemIsAttack(a_enuMove))
            m_enuLastAttackMove = a_enuMove;
    }
    return TSTrue;
}

TSBool gCCombatSystem_PS::StartMove(gECombatMove a_enuMove)
{
    gCCombatStyle * pStyle = GetCurrentStyle();
    gCCombatMove *  pMove  = nullptr;
    // With a style, its answer is final: if it has no such move, nothing starts. The species is
    // asked directly only when no style applies.
    if (pStyle)
        pMove = pStyle->GetMove(a_enuMove);
    else if (gCCombatSpecies * pSpecies = GetSpecies())
        pMove = pSpecies->GetMove(a_enuMove);
    if (!pMove)
        return TSFalse;
    return StartMove(pMove, pStyle, a_enuMove);
}

TSBool gCCombatSystem_PS::StartComboMove(gECombatMove a_enuMove)
{
    return m_pCurrentMove && m_pMoveInstance && m_pCurrentMove->StartCombo(m_pMoveInstance, a_enuMove);
}

TSBool gCCombatSystem_PS::StartStumble(eCEntity * a_pAttacker)
{
    gCCombatSystem_PS * pAttacker = CombatSystemOf(a_pAttacker);
    if (!pAttacker || !pAttacker->m_pCurrentMove || !pAttacker->m_pMoveInstance)
        return TSFalse;
    // The attacker's running move decides how this fighter stumbles; this component is passed as
    // the one hit.
    return pAttacker->m_pCurrentMove->StartStumble(pAttacker->m_pMoveInstance, this);
}

TSBool gCCombatSystem_PS::StartStumble(eCEntity * a_pAttacker, gECombatMove a_enuMove, gECombatMove a_enuBackMove)
{
    auto const *             pAttacker = CombatGeometryOf(a_pAttacker);
    eCGeometryEntity const * pSelf     = GetGeometryEntity();
    if (!pAttacker || !pSelf)
        return TSFalse;
    // Points from this fighter to the attacker and is scaled to length 1 below.
    bCVector    vecDirection = pAttacker->GetWorldPosition() - pSelf->GetWorldPosition();
    TSF32 const fLength      = vecDirection.GetMagnitude();
    // A zero vector stays zero.
    if (fLength > 0.0f)
        vecDirection = vecDirection * (1.0f / fLength);
    bCVector const vecForward = pAttacker->GetWorldMatrix().GetZAxis();
    gECombatMove   enuMove    = a_enuMove;
    // The facings decide, not the positions: a positive product means both look roughly the same
    // way, as in a hit from behind. Take this fighter at the origin and the attacker at (0, 0,
    // -200), both facing (0, 0, 1): the direction is (0, 0, -1), the product 1, so the back move
    // is used with the direction turned to (0, 0, 1). Face to face the product is -1 and the front
    // move stays. Without a back move, the front move and the direction are kept.
    if (pSelf->GetWorldMatrix().GetZAxis().GetDotProduct(vecForward) > 0.0f && a_enuBackMove != gECombatMove_None)
    {
        vecDirection = vecDirection.GetInverted();
        enuMove      = a_enuBackMove;
    }
    return StartStumble(enuMove, vecForward, vecDirection);
}

TSBool gCCombatSystem_PS::StartStumble(gECombatMove a_enuMove, bCVector const & a_vecAttackerForward,
                                       bCVector const & a_vecDirection)
{
    // The running move ends before the stumble is looked up, so it is gone even if the species has
    // no such move and the answer is false.
    FinishCurrentMove();
    gCCombatSpecies * pSpecies = GetSpecies();
    gCCombatMove *    pMove    = pSpecies ? pSpecies->GetMove(a_enuMove) : nullptr;
    if (!pMove)
        return TSFalse;
    gSComboDataStumble * pRecord = new gSComboDataStumble();
    if (pRecord)
    {
        pRecord->m_vecAttackerAxis     = a_vecAttackerForward;
        pRecord->m_vecStumbleDirection = a_vecDirection;
    }
    // The move comes from the species, but the current style, which may be null, goes along so
    // that the instance can carry it.
    gSCombatMoveInstance * pInstance = pMove->Start(this, GetCurrentStyle(), pRecord);
    // Moves read the record only inside Start.
    delete pRecord;
    if (!pInstance)
        return TSFalse;
    if (m_pMoveInstance)
        FinishCurrentMove();
    AdoptInstance(pInstance, pMove);
    return TSTrue;
}

void gCCombatSystem_PS::StopCurrentCombo()
{
    if (m_pCurrentMove && m_pMoveInstance)
        m_pCurrentMove->StopCombo(m_pMoveInstance);
}

void gCCombatSystem_PS::StopCurrentMove()
{
    // Only asks the move to stop; this method itself gives up neither the instance nor the
    // references, which FinishCurrentMove does.
    if (m_pCurrentMove && m_pMoveInstance)
        m_pCurrentMove->Stop(m_pMoveInstance);
}

void gCCombatSystem_PS::InteruptCurrentMove()
{
    if (m_pCurrentMove && m_pMoveInstance)
        m_pCurrentMove->Interupt(m_pMoveInstance);
}

void gCCombatSystem_PS::FinishCurrentMove()
{
    if (!m_pCurrentMove || !m_pMoveInstance)
        return;
    gCCombatMove *         pMove     = m_pCurrentMove;
    gSCombatMoveInstance * pInstance = m_pMoveInstance;
    // A move that ends itself again from inside Finish is finished once.
    if (m_pFinishing == pInstance)
        return;
    // The instance stays current while Finish runs, so the move can still reach it through the
    // component; this marker makes a nested call for the same instance return.
    m_pFinishing = pInstance;
    pMove->Finish(pInstance);
    m_pFinishing = nullptr;
    if (m_pMoveInstance != pInstance)
        return; // replaced from inside Finish
    gCCombatStyle * pStyle = m_pInstanceStyle;
    m_pCurrentMove         = nullptr;
    m_pMoveInstance        = nullptr;
    m_pInstanceStyle       = nullptr;
    RetireInstance(pInstance, pMove, pStyle);
    // The kind still belongs to the move just finished, which is why it is reset only at the end.
    // An attack that ends at 10.0 with a drawn wait of 2.0 sets the next attack to 12.0; without a
    // fight AI the time stamp keeps its old value.
    if (CombatSystemIsAttack(m_enuCurrentCombatMove))
    {
        m_fLastAttackEnd = CombatSystemGameSeconds();
        if (gCCombatAI * pAI = GetCurrentFightAI())
            m_fNextAttackTimeStamp = m_fLastAttackEnd + bCMersenneTwister::GetInstance().RandCount(
                                                            pAI->GetMinWaitDuration(), pAI->GetMaxWaitDuration());
    }
    m_enuCurrentCombatMove = gECombatMove_None;
}

TSBool gCCombatSystem_PS::UpdateCurrentMove()
{
    if (!m_pCurrentMove || !m_pMoveInstance)
        return TSFalse;
    // Time is added before the Update, so the move sees the current frame included: 0.40 with a
    // frame of 0.02 is updated at 0.42.
    m_pMoveInstance->m_fTime += eCTimer::GetInstance().GetFrameTimeInSeconds();
    ++m_iUpdateDepth;
    // The Update may finish or replace the move, so the members can be different or null
    // afterwards; from here on only the saved result is used.
    TSBool const bResult = m_pCurrentMove->Update(m_pMoveInstance);
    if (--m_iUpdateDepth == 0)
    {
        std::vector<SRetired> arrRetired;
        // Swapped into a local list so that the loop is not disturbed if a release leads to
        // further retiring. The depth is 0 by now, so RetireInstance frees the entries and does
        // not queue them again.
        arrRetired.swap(m_arrRetired);
        for (SRetired const & Retired : arrRetired)
            RetireInstance(Retired.m_pInstance, Retired.m_pMove, Retired.m_pStyle);
    }
    return bResult;
}

void gCCombatSystem_PS::OnAction(gSAction const & a_Action)
{
    if (m_pCurrentMove)
        m_pCurrentMove->OnAction(a_Action, m_pMoveInstance);
}

gCCombatMove * gCCombatSystem_PS::GetCurrentMove() const
{
    return m_pCurrentMove;
}

TSBool gCCombatSystem_PS::IsCurrentMoveInteruptable() const
{
    if (m_pCurrentMove && m_pMoveInstance)
        return m_pCurrentMove->IsInteruptable(m_pMoveInstance);
    // With no move running, nothing stands in the way of a new one.
    return TSTrue;
}

TSBool gCCombatSystem_PS::IsInParade(gECombatParadeType a_enuType, bCVector const & a_vecDirection)
{
    return m_pCurrentMove && m_pCurrentMove->IsInParade(m_pMoveInstance, a_enuType, a_vecDirection);
}

TSBool gCCombatSystem_PS::IsInParade(gCCombatSystem_PS * a_pAttacker, bCVector const & a_vecDirection)
{
    if (!a_pAttacker || !a_pAttacker->m_pCurrentMove)
        return TSFalse;
    // The attack type is judged by the style the attacker's move was started with, not by the
    // weapons held now.
    gCCombatStyle *          pStyle  = a_pAttacker->m_pMoveInstance ? a_pAttacker->m_pMoveInstance->m_pStyle : nullptr;
    gECombatParadeType const enuType = a_pAttacker->m_pCurrentMove->GetAttackType(pStyle);
    if (!m_pCurrentMove)
        return TSFalse;
    return m_pCurrentMove->IsInParade(m_pMoveInstance, enuType, a_vecDirection);
}

TSBool gCCombatSystem_PS::HasMoveAttackCombo() const
{
    if (!m_pCurrentMove)
        return TSFalse;
    auto * pSelf = const_cast<gCCombatSystem_PS *>(this);
    // Asks the running move for a follow-up of each kind with the values 1 to 7; one hit is
    // enough. Renumbering the enum changes which kinds are asked.
    for (TSI32 i = 1; i <= 7; ++i)
        if (m_pCurrentMove->GetMove(pSelf, static_cast<gECombatMove>(i)))
            return TSTrue;
    return TSFalse;
}

TSBool gCCombatSystem_PS::CanCounterCurrentTarget(gECombatMove a_enuMove)
{
    gCCombatSystem_PS * pTarget = CombatSystemOf(GetCurrentTarget());
    if (!pTarget || !pTarget->m_pCurrentMove)
        return TSFalse;
    // The target's running move decides; the target is passed as its owner and this fighter as the
    // one countering.
    return pTarget->m_pCurrentMove->CanCounterMove(pTarget, this, a_enuMove);
}

// --- fight AI and targets --------------------------------------------------------------------

TSBool gCCombatSystem_PS::SelectNextMove(gECombatMove a_enuRequested)
{
    // Cleared first, so that a missing target or fight AI leaves None and not an earlier choice.
    m_enuNextMove        = gECombatMove_None;
    auto *       pTarget = CombatGeometryOf(GetCurrentTarget());
    gCCombatAI * pAI     = pTarget ? GetCurrentFightAI() : nullptr;
    if (!pAI)
        return TSFalse;
    // The choice is only stored, not started. The walk duration below is drawn even if the choice
    // is None.
    m_enuNextMove = pAI->SelectNextMove(this, pTarget, a_enuRequested);
    m_fNextWalkDuration =
        bCMersenneTwister::GetInstance().RandCount(pAI->GetMinWalkDuration(), pAI->GetMaxWalkDuration());
    return m_enuNextMove != gECombatMove_None;
}

TSBool gCCombatSystem_PS::IsToNear(TSF32 a_fOffset, TSF32 a_fLookAhead)
{
    // The offset is added to the distance before the AI judges it: a distance of 150 with an
    // offset of 50 is tested as 200.
    return CombatSystemDistanceTest(*this, a_fLookAhead,
                                    [&](gCCombatAI & a_AI, TSF32 a_fDistance)
                                    { return a_AI.IsToNear(this, a_fDistance + a_fOffset); });
}

TSBool gCCombatSystem_PS::IsToFar(TSF32 a_fOffset, TSF32 a_fLookAhead)
{
    return CombatSystemDistanceTest(*this, a_fLookAhead,
                                    [&](gCCombatAI & a_AI, TSF32 a_fDistance)
                                    { return a_AI.IsToFar(this, a_fDistance + a_fOffset); });
}

TSBool gCCombatSystem_PS::IsToNearMeleeDistance(TSF32 a_fOffset, TSF32 a_fLookAhead)
{
    return CombatSystemDistanceTest(*this, a_fLookAhead,
                                    [&](gCCombatAI &, TSF32 a_fDistance)
                                    {
                                        gCCombatSpecies * pSpecies = GetSpecies();
                                        // Strictly greater: with a radius of 200, a distance of
                                        // 150 and an offset of 50, the test is 200 > 200 and
                                        // fails. The AI supplies only the distance here, yet
                                        // without one the answer is still false.
                                        return pSpecies && pSpecies->GetMeleeDistanceRadius() > a_fDistance + a_fOffset;
                                    });
}

eCEntity * gCCombatSystem_PS::GetCurrentTarget() const
{
    return m_CurrentTarget.GetEntity();
}

// Rates how well placed an attacker is: 0.8 for facing the target and 0.2 for nearness, which
// reaches zero at a distance of 4000 and turns negative beyond. Looking straight at a target 1000
// away gives 0.8 + 0.2 * 0.75 = 0.95; looking away from it gives 0.15. A missing entity scores 0.
TSF32 gCCombatSystem_PS::GetAttackerScore(eCGeometryEntity const * a_pAttacker, eCGeometryEntity const * a_pTarget)
{
    if (!a_pAttacker || !a_pTarget)
        return 0.0f;
    bCVector const vecTo     = a_pTarget->GetWorldPosition() - a_pAttacker->GetWorldPosition();
    TSF32 const    fDistance = vecTo.GetMagnitude();
    TSF32          fFacing   = 0.0f;
    // Guards the division; two entities at the same spot get no facing part and score 0.2.
    if (fDistance > 0.0f)
    {
        TSF32 const fDot = a_pAttacker->GetWorldMatrix().GetZAxis().GetDotProduct(vecTo) / fDistance;
        if (fDot > 0.0f)
            fFacing = fDot;
    }
    return 0.8f * fFacing + 0.2f * (1.0f - fDistance / 4000.0f);
}

// Makes this fighter the one active attacker of its target, if the present holder can be
// displaced. The role is stored twice, as the mode on the attacker and as the proxy on the target,
// and both have to change together. The player does not take part.
TSBool gCCombatSystem_PS::RequestActiveStatus()
{
    auto *      pSelf    = CombatDynamicOf(GetEntity());
    auto *      pTarget  = CombatDynamicOf(GetCurrentTarget());
    gCSession * pSession = gCSession::GetInstance();
    if (!pSelf || !pTarget || (pSession && pSession->GetPlayer() == pSelf))
        return TSFalse;
    gCCombatSystem_PS * pTargetCombat = CombatSystemOf(pTarget);
    if (!pTargetCombat)
        return TSFalse;
    auto * pHolder = CombatDynamicOf(pTargetCombat->m_ActiveAttacker.GetEntity());
    if (pHolder && pHolder != pSelf)
    {
        // A holder keeps the role only while it is attacking and the challenger does not score
        // higher, so a tie favours the holder. A challenger with 0.70 fails against an attacking
        // holder with 0.95 but displaces the same holder once it no longer attacks.
        if (!(GetAttackerScore(pSelf, pTarget) > GetAttackerScore(pHolder, pTarget)) &&
            CombatSystemIsAttacking(pHolder))
            return TSFalse;
        if (gCCombatSystem_PS * pHolderCombat = CombatSystemOf(pHolder))
            pHolderCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Passive));
    }
    SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Active));
    pTargetCombat->SetActiveAttacker(eCEntityProxy(pSelf));
    return TSTrue;
}

TSBool gCCombatSystem_PS::DelegateActiveStatus()
{
    auto *      pSelf    = CombatDynamicOf(GetEntity());
    auto *      pTarget  = CombatDynamicOf(GetCurrentTarget());
    gCSession * pSession = gCSession::GetInstance();
    eCEntity *  pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    if (!pSelf || !pTarget || pPlayer == pSelf)
        return TSFalse;
    gCCombatSystem_PS * pTargetCombat = CombatSystemOf(pTarget);
    // Only the fighter the target names as its active attacker can pass the role on.
    if (!pTargetCombat || pTargetCombat->m_ActiveAttacker.GetEntity() != pSelf)
        return TSFalse;
    // The role is given up before a successor is sought, so the target is free even when none is
    // found and the answer is false.
    SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Passive));
    pTargetCombat->SetActiveAttacker(eCEntityProxy());
    eCDynamicEntity *   pBest       = nullptr;
    gCCombatSystem_PS * pBestCombat = nullptr;
    // A candidate must score above -1. One facing away at a distance of 24000 gets 0.2 * (1 - 6) =
    // -1 and is not taken. Of equal scores, the first one found stays.
    TSF32               fBest       = -1.0f;
    for (gCInteractionAdmin::gCIterator it(gEInteractionUseType_NPC); it.IsValid(); ++it)
    {
        auto * pCandidate = CombatDynamicOf((*it)->GetEntity());
        if (!pCandidate || pCandidate == pSelf || pCandidate == pTarget || pCandidate == pPlayer)
            continue;
        gCCombatSystem_PS * pCombat = CombatSystemOf(pCandidate);
        // A successor must have the same target and be in attack mode itself.
        if (!pCombat || pCombat->GetCurrentTarget() != pTarget || !CombatSystemIsAttacking(pCandidate))
            continue;
        TSF32 const fScore = GetAttackerScore(pCandidate, pTarget);
        if (fScore > fBest)
        {
            fBest       = fScore;
            pBest       = pCandidate;
            pBestCombat = pCombat;
        }
    }
    if (!pBest)
        return TSFalse;
    pTargetCombat->SetActiveAttacker(eCEntityProxy(pBest));
    pBestCombat->SetFightAIMode(bTPropertyContainer<gECombatFightAIMode>(gECombatFightAIMode_Active));
    return TSTrue;
}

TSBool gCCombatSystem_PS::SetCurrentTarget(eCEntity * a_pEntity)
{
    if (!CombatDynamicOf(GetEntity()))
        return TSFalse;
    if (a_pEntity != GetCurrentTarget())
    {
        // Must run before the target is replaced, because it reads the current target to find
        // whose active attacker to clear.
        DelegateActiveStatus();
        m_CurrentTarget.SetEntity(a_pEntity);
    }
    // Also asked for when the target is unchanged, so repeated calls compete for the role again.
    // The answer is true even if the role is refused or the new target is null.
    RequestActiveStatus();
    return TSTrue;
}

/*
 * Supplies what the move classes build on: allocation of the run and combo records, the arithmetic
 * for combo windows and blends, neutral answers for the virtual operations, and the lookup of
 * another move by name. Since a move is shared, its operations work on the record they are handed.
 * Stop reaches the fighter through that record, and CreateComboData reads from it what the
 * following move needs.
 */
#include "game/combat/ts_combatmove.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatstyle.h"
#include "game/combat/ts_combatsystem_ps.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCCombatMove, gCCombatObject)

gSCombatMoveInstance::~gSCombatMoveInstance() = default;

// Being noexcept, a null result makes the new expression skip the constructor and yield null, so
// callers have to test it. Derived records inherit this operator and arrive with their own larger
// size.
void * gSCombatMoveInstance::operator new(std::size_t a_Size) noexcept
{
    return bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_Size), "gSCombatMoveInstance");
}

// Must stay paired with the operator new above, as both use the same memory admin. The virtual
// destructor lets a derived record be deleted through a base pointer.
void gSCombatMoveInstance::operator delete(void * a_pBlock) noexcept
{
    bCMemoryAdmin::GetInstance().Free(a_pBlock);
}

gSComboData::~gSComboData() = default;

// The melee, ranged and stumble records inherit this operator, so they too come back null when
// memory runs out.
void * gSComboData::operator new(std::size_t a_Size) noexcept
{
    return bCMemoryAdmin::GetInstance().Malloc(static_cast<TSU32>(a_Size), "gSComboData");
}

void gSComboData::operator delete(void * a_pBlock) noexcept
{
    bCMemoryAdmin::GetInstance().Free(a_pBlock);
}

gSComboDataMelee::~gSComboDataMelee()     = default;
gSComboDataRanged::~gSComboDataRanged()   = default;
gSComboDataStumble::~gSComboDataStumble() = default;

TSF32 g_GetComboWeight(TSF32 a_fTime, TSF32 a_fWindowStart, TSF32 a_fWindowEnd)
{
    // Both ends are excluded, so a window of zero width always gives 0 and the division below
    // never has a zero divisor.
    if (!(a_fTime > a_fWindowStart && a_fTime < a_fWindowEnd))
        return 0.0f;
    // Falls from near 1 to near 0 across the window: for a window from 2 to 6, time 3 gives 1 -
    // 1/4 = 0.75.
    return 1.0f - (a_fTime - a_fWindowStart) / (a_fWindowEnd - a_fWindowStart);
}

TSF32 g_Interpolate(TSF32 a_fT, TSF32 const & a_fA, TSF32 const & a_fB)
{
    TSF32 const fSpan = a_fB - a_fA;
    TSF32 const fStep = fSpan * a_fT;
    return a_fA + fStep;
}

gCCombatMove::gCCombatMove() = default;

gCCombatMove::gCCombatMove(gCCombatMove const & a_Source) : gCCombatObject(a_Source), m_pSpecies(a_Source.m_pSpecies) {}

gCCombatMove & gCCombatMove::operator=(gCCombatMove const & a_Source)
{
    gCCombatObject::operator=(a_Source);
    m_pSpecies = a_Source.m_pSpecies;
    return *this;
}

gCCombatMove::~gCCombatMove()
{
    m_pSpecies = nullptr;
}

void gCCombatMove::Destroy()
{
    // Cleared before the base is torn down, so GetCombatSpecies already answers null during that
    // step.
    m_pSpecies = nullptr;
    gCCombatObject::Destroy();
}

gECombatAction gCCombatMove::GetCombatAction() const
{
    return gECombatAction_Attack;
}

// Read from the style on each call, so one shared move can parry differently for fighters with
// different styles.
gECombatParadeType gCCombatMove::GetParadeType(gCCombatStyle * a_pStyle) const
{
    return a_pStyle ? a_pStyle->GetParadeType().GetValue() : gECombatParadeType_None;
}

// Without a style the type is None, which CanParade refuses for every parade.
gECombatParadeType gCCombatMove::GetAttackType(gCCombatStyle * a_pStyle) const
{
    return a_pStyle ? a_pStyle->GetAttackType().GetValue() : gECombatParadeType_None;
}

gCCombatMove * gCCombatMove::GetMove(gCCombatSystem_PS *, gECombatMove) const
{
    return nullptr;
}

eCGeometryEntity * gCCombatMove::GetWeapon(gCCombatSystem_PS *) const
{
    return nullptr;
}

// The ranged fight AI asks this before it offers a follow-up shot, so a move that keeps this
// answer gets none there.
TSBool gCCombatMove::CanStartComboMove(gSCombatMoveInstance *, gECombatMove) const
{
    return TSFalse;
}

TSBool gCCombatMove::StartStumble(gSCombatMoveInstance *, gCCombatSystem_PS *)
{
    return TSFalse;
}

TSBool gCCombatMove::StartCombo(gSCombatMoveInstance *, gECombatMove)
{
    return TSFalse;
}

void gCCombatMove::StopCombo(gSCombatMoveInstance *) {}

gSCombatMoveInstance * gCCombatMove::Start(gCCombatSystem_PS *, gCCombatStyle *, gSComboData *)
{
    return nullptr;
}

// Leaves the record itself alone and lets the owner end the run. The component deletes the record
// after Finish, so a caller should not use a_pInstance afterwards.
void gCCombatMove::Stop(gSCombatMoveInstance * a_pInstance)
{
    if (a_pInstance && a_pInstance->m_pCombatSystem)
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
}

void gCCombatMove::Interupt(gSCombatMoveInstance *) {}

void gCCombatMove::Finish(gSCombatMoveInstance *) {}

TSBool gCCombatMove::Update(gSCombatMoveInstance *)
{
    return TSFalse;
}

TSBool gCCombatMove::IsInParade(gSCombatMoveInstance *, gECombatParadeType, bCVector const &)
{
    return TSFalse;
}

TSBool gCCombatMove::IsInAttack(gCCombatSystem_PS *, eCGeometryEntity *, TSF32 &)
{
    return TSFalse;
}

TSBool gCCombatMove::IsInteruptable(gSCombatMoveInstance *) const
{
    return TSFalse;
}

TSF32 gCCombatMove::GetFAIWeight(gCCombatSystem_PS *, gCCombatSystem_PS *, gSFAIMoveDesc &, gSComboData *)
{
    return 0.0f;
}

gSComboData * gCCombatMove::CreateComboData(gSCombatMoveInstance * a_pInstance)
{
    if (!a_pInstance)
        return nullptr;
    // The move is taken from the record, not from this object. The weight is 0 because the base
    // knows no combo window.
    return new gSComboData(a_pInstance->m_pMove, a_pInstance->m_fTime, 0.0f);
}

TSBool gCCombatMove::CanCounterMove(gCCombatSystem_PS *, gCCombatSystem_PS *, gECombatMove) const
{
    return TSFalse;
}

void gCCombatMove::OnAction(gSAction const &, gSCombatMoveInstance *) {}

void gCCombatMove::GetDependencies(bTObjArray<bCString> &, bTObjArray<bCString> &, bTObjArray<eCTemplateEntityProxy> &)
{
}

gCCombatMove * gCCombatMove::GetMoveOfStyle(gCCombatSystem_PS * a_pOwner, bCString const & a_strName,
                                            gECombatMove a_enuKey) const
{
    // The species is the owner's, not m_pSpecies, and it is required even when the name is
    // "style".
    gCCombatSpecies * pSpecies = a_pOwner ? a_pOwner->GetSpecies() : nullptr;
    if (!pSpecies)
        return nullptr;
    // The key counts only in this branch. The word is reserved: a species move with that name
    // cannot be reached from here.
    if (a_strName.CompareNoCase("style") == 0)
    {
        gCCombatStyle * pStyle = a_pOwner->GetCurrentStyle();
        return pStyle ? pStyle->GetMove(a_enuKey) : nullptr;
    }
    return pSpecies->GetMove(a_strName);
}

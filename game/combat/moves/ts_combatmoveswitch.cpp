/*
 * Picks the follow-up of a combo by the time of the previous move and starts it in its own place.
 * Each entry pairs a minimum time with a move name; SelectMove finds the entry whose time was
 * passed most recently and resolves its name through the owner's species, and Start hands over to
 * that move. The switch keeps no run of its own: the instance it returns is the chosen move's.
 */
#include "game/combat/moves/ts_combatmoveswitch.h"

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/combat/ts_combatspecies.h"
#include "game/combat/ts_combatsystem_ps.h"

// --- one entry ------------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveSwitch, bCObjectBase)
{
    TS_PROPERTY_MEMBER(gCCombatMoveSwitch, m_fMoveTimeMin, "MoveTimeMin", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveSwitch, m_strComboMove, "ComboMove", "", "", bEPropertyType_Default, 0);
}

gCCombatMoveSwitch::gCCombatMoveSwitch() = default;

gCCombatMoveSwitch::gCCombatMoveSwitch(gCCombatMoveSwitch const & a_Source)
    : bCObjectBase(a_Source), m_fMoveTimeMin(a_Source.m_fMoveTimeMin), m_strComboMove(a_Source.m_strComboMove)
{
}

gCCombatMoveSwitch & gCCombatMoveSwitch::operator=(gCCombatMoveSwitch const & a_Source)
{
    if (this == &a_Source)
        return *this;
    bCObjectBase::operator=(a_Source);
    m_fMoveTimeMin = a_Source.m_fMoveTimeMin;
    m_strComboMove = a_Source.m_strComboMove;
    return *this;
}

gCCombatMoveSwitch::~gCCombatMoveSwitch() = default;

bool gCCombatMoveSwitch::operator==(gCCombatMoveSwitch const & a_Other) const
{
    return m_fMoveTimeMin == a_Other.m_fMoveTimeMin && m_strComboMove == a_Other.m_strComboMove;
}

// --- the switch -----------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveComboSwitch, gCCombatMove)
{
    TS_PROPERTY_MEMBER(gCCombatMoveComboSwitch, m_arrComboMoves, "ComboMoves", "Move", "The combo moves",
                       bEPropertyType_Default, 0);
}

gCCombatMoveComboSwitch::gCCombatMoveComboSwitch() = default;

gCCombatMoveComboSwitch::gCCombatMoveComboSwitch(gCCombatMoveComboSwitch const & a_Source)
    : gCCombatMove(a_Source), m_arrComboMoves(a_Source.m_arrComboMoves)
{
}

gCCombatMoveComboSwitch & gCCombatMoveComboSwitch::operator=(gCCombatMoveComboSwitch const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    // The start guard is not copied, since it describes a Start in progress on this object and is
    // not a setting.
    m_arrComboMoves = a_Source.m_arrComboMoves;
    return *this;
}

gCCombatMoveComboSwitch::~gCCombatMoveComboSwitch() = default;

gCCombatMove * gCCombatMoveComboSwitch::SelectMove(gCCombatSpecies const * a_pSpecies, TSF32 a_fPreviousMoveTime) const
{
    gCCombatMove * pChosen = nullptr;
    TSF32          fBest   = ms_fSwitchWindow;
    for (TSI32 i = 0; i < m_arrComboMoves.GetCount(); ++i)
    {
        gCCombatMoveSwitch const & Entry       = m_arrComboMoves[i];
        TSF32 const                fDifference = a_fPreviousMoveTime - Entry.GetMoveTimeMin();
        // A negative difference means the entry's time was not reached, and the strict comparison
        // keeps the earlier of two equal entries. With a previous time of 1.0 and minimum times of
        // 0.2 and 0.7 the differences are 0.8 and 0.3, so the second wins if 0.3 lies inside the
        // window.
        if (!(fDifference >= 0.0f && fDifference < fBest))
            continue;
        gCCombatMove * pMove = a_pSpecies ? a_pSpecies->GetMove(Entry.GetComboMove()) : nullptr;
        // An entry whose move cannot be found leaves fBest alone, so it does not shut out a valid
        // entry further away.
        if (!pMove)
            continue;
        pChosen = pMove;
        fBest   = fDifference;
    }
    return pChosen;
}

gSCombatMoveInstance * gCCombatMoveComboSwitch::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                      gSComboData * a_pComboData)
{
    // A list that leads back to this switch (itself or through another
    // switch) is not followed a second time: that start fails.
    if (m_arrComboMoves.IsEmpty() || !a_pComboData || m_bStarting)
        return nullptr;
    gCCombatMove * pChosen = SelectMove(a_pOwner ? a_pOwner->GetSpecies() : nullptr, a_pComboData->m_fPreviousMoveTime);
    if (!pChosen)
        return nullptr;
    // The guard lives in the move object, not in a run, and spans just the nested call, so it is
    // cleared even when the chosen move returns null. No second entry is tried then.
    m_bStarting                      = TSTrue;
    gSCombatMoveInstance * pInstance = pChosen->Start(a_pOwner, a_pStyle, a_pComboData);
    m_bStarting                      = TSFalse;
    return pInstance;
}

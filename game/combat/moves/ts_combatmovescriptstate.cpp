/*
 * Runs a combat move whose behaviour is a single AI function, executed on the fighter's own script
 * unit. Start only builds a record; Update does the work, stopping the unit's instructions and
 * then either resuming the function it left on the unit's stack or calling it afresh. The record
 * carries the stack depth and argument pointer that tell these two cases apart, so both must
 * change together. Stop hands the ending to the combat component.
 */
#include "game/combat/moves/ts_combatmovescriptstate.h"

#include <new>

#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/combat/moves/ts_combatmovespeed.h"
#include "game/combat/ts_combatsystem_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptadmin.h"
#include "game/script/ts_scriptprocessingunit.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCombatMoveScriptState, gCCombatMove)
{
    TS_PROPERTY_MEMBER(gCCombatMoveScriptState, m_enuMoveCombatAction, "MoveCombatAction", "Move",
                       "The action for this move", bEPropertyType_Default, 0)
        .AddEnumValue("gECombatAction_None", gECombatAction_None)
        .AddEnumValue("gECombatAction_Attack", gECombatAction_Attack)
        .AddEnumValue("gECombatAction_Parade", gECombatAction_Parade)
        .AddEnumValue("gECombatAction_Stumble", gECombatAction_Stumble);
    TS_PROPERTY_MEMBER(gCCombatMoveScriptState, m_AIFunction, "AIFunction", "Move", "The AI function to call",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCombatMoveScriptState, m_OnGetFAIWeight, "OnGetFAIWeight", "Move",
                       "The fight AI weighting script", bEPropertyType_Default, 0);
}

gCCombatMoveScriptState::gCCombatMoveScriptState() = default;

// The members are listed by hand here and again in operator=, so a new property has to be added to
// both or copies lose it.
gCCombatMoveScriptState::gCCombatMoveScriptState(gCCombatMoveScriptState const & a_Source)
    : gCCombatMove(a_Source), m_enuMoveCombatAction(a_Source.m_enuMoveCombatAction),
      m_AIFunction(a_Source.m_AIFunction), m_OnGetFAIWeight(a_Source.m_OnGetFAIWeight)
{
}

gCCombatMoveScriptState & gCCombatMoveScriptState::operator=(gCCombatMoveScriptState const & a_Source)
{
    if (this == &a_Source)
        return *this;
    gCCombatMove::operator=(a_Source);
    m_enuMoveCombatAction = a_Source.m_enuMoveCombatAction;
    m_AIFunction          = a_Source.m_AIFunction;
    m_OnGetFAIWeight      = a_Source.m_OnGetFAIWeight;
    return *this;
}

gCCombatMoveScriptState::~gCCombatMoveScriptState() = default;

gECombatAction gCCombatMoveScriptState::GetCombatAction() const
{
    return m_enuMoveCombatAction;
}

gCCombatMoveScriptState::gSCombatMoveInstanceScriptState::gSCombatMoveInstanceScriptState()  = default;
gCCombatMoveScriptState::gSCombatMoveInstanceScriptState::~gSCombatMoveInstanceScriptState() = default;

gSCombatMoveInstance * gCCombatMoveScriptState::Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                                      gSComboData *)
{
    // Update looks for its two held fields with a dynamic_cast, so the record has to be of this
    // derived type. Depth starts at 0, which makes the first Update call the function afresh.
    auto * pRecord = new gSCombatMoveInstanceScriptState;
    if (!pRecord)
        return nullptr;
    pRecord->m_pMove         = this;
    pRecord->m_pCombatSystem = a_pOwner;
    pRecord->m_pStyle        = a_pStyle;
    return pRecord;
}

void gCCombatMoveScriptState::Stop(gSCombatMoveInstance * a_pInstance)
{
    if (a_pInstance && a_pInstance->m_pCombatSystem)
        a_pInstance->m_pCombatSystem->FinishCurrentMove();
}

TSBool gCCombatMoveScriptState::Update(gSCombatMoveInstance * a_pInstance)
{
    gCCombatSystem_PS * pOwner   = a_pInstance ? a_pInstance->m_pCombatSystem : nullptr;
    eCGeometryEntity *  pFighter = pOwner ? pOwner->GetGeometryEntity() : nullptr;
    if (!pFighter)
        return TSFalse;
    auto * pRoutine = dynamic_cast<gCScriptRoutine_PS *>(pFighter->GetPropertySet(eEPropertySetType_ScriptRoutine));
    if (!pRoutine)
        return TSFalse;
    gCScriptProcessingUnit &                Unit  = pRoutine->GetSPU();
    bTObjStack<gScriptRunTimeSingleState> & Stack = Unit.GetStack();
    auto *                                  pHeld = dynamic_cast<gSCombatMoveInstanceScriptState *>(a_pInstance);
    // Resumes only if the element on top is the one this move left there. Depth above 0 and equal
    // to the count also proves the stack is not empty before Top() is read. The stored pointer is
    // only compared, never followed.
    if (pHeld && pHeld->m_iHeldDepth > 0 && Stack.GetCount() == pHeld->m_iHeldDepth &&
        Stack.Top().m_pArguments == pHeld->m_pHeldArguments)
    {
        // The stop comes before the function runs, here and in the path below; the other way round
        // it would break off instructions the function had just issued.
        Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
        gCScriptAdmin * pAdmin = gCScriptAdmin::GetInstance();
        // The held fields stay set on this return and the next, so the following Update tries the
        // same element again.
        if (!pAdmin)
            return TSTrue;
        // The script comes from the stack element, not from m_AIFunction, so the function that was
        // started is the one resumed.
        auto * pFunction = const_cast<eSScriptBase *>(Stack.Top().m_AIFunction.GetScript());
        if (!pAdmin->RunScriptFunction(pFunction, Stack, &Unit))
            return TSTrue;
        // The function has finished, so the fields are cleared and a further Update would call it
        // from its beginning.
        pHeld->m_iHeldDepth     = 0;
        pHeld->m_pHeldArguments = nullptr;
        return TSFalse;
    }
    // The unit keeps the record with the state it pushes and deletes it.
    auto * pArguments = new (std::nothrow) gSAIScriptArgs(pFighter, pOwner->GetCurrentTarget(), 0);
    if (!pArguments)
        return TSFalse;
    Unit.AIFullStop(gCScriptProcessingUnit::gEAIInstruction_All);
    TSBool const bFinished = Unit.CallAIFunction(m_AIFunction, pArguments);
    if (pHeld)
    {
        // Example: one element lies on the stack, the function is pushed and holds, so the count
        // is 2 and 2 is stored. The next Update resumes only while the count is still 2 with the
        // same arguments on top. If the function finished or something else is on top, 0 and null
        // are stored. IsEmpty has to be tested before Top().
        TSBool const bHolds     = !bFinished && !Stack.IsEmpty() && Stack.Top().m_pArguments == pArguments;
        pHeld->m_iHeldDepth     = bHolds ? Stack.GetCount() : 0;
        pHeld->m_pHeldArguments = bHolds ? pArguments : nullptr;
    }
    return bFinished ? TSFalse : TSTrue;
}

TSF32 gCCombatMoveScriptState::GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget,
                                            gSFAIMoveDesc & a_Desc, gSComboData *)
{
    return g_GetCombatMoveScriptWeight(m_OnGetFAIWeight, a_pSelf, a_pTarget, a_Desc);
}

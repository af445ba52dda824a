#ifndef TS_COMBATMOVESCRIPTSTATE_H_INCLUDED
#define TS_COMBATMOVESCRIPTSTATE_H_INCLUDED

// gCCombatMoveScriptState: a combat move written as an AI function. While
// it is current, every frame breaks off whatever AI instruction the
// fighter's script unit executes and calls "AIFunction" through that unit
// with the fighter and its combat target. The move never ends itself: the
// function (or another script) ends it through the combat component.
//
// Stored data: the combat object's properties, then "MoveCombatAction",
// "AIFunction" and "OnGetFAIWeight".

#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game_export.h"

struct gSArgsForScriptBase;

class GAME_EXPORT gCCombatMoveScriptState : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveScriptState, gCCombatMove)

public:
    // The function the move left holding on the unit's stack: the stack's
    // depth with its element on top and the element's argument record.
    struct GAME_EXPORT gSCombatMoveInstanceScriptState : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceScriptState();
        ~gSCombatMoveInstanceScriptState() override;

        TSI32                 m_iHeldDepth     = 0;
        gSArgsForScriptBase * m_pHeldArguments = nullptr;
    };

public:
    gCCombatMoveScriptState();
    gCCombatMoveScriptState(gCCombatMoveScriptState const & a_Source);
    gCCombatMoveScriptState & operator=(gCCombatMoveScriptState const & a_Source);
    ~gCCombatMoveScriptState() override;

public:
    gECombatAction GetCombatAction() const override; // "MoveCombatAction"
    // A base record; never null (unless memory runs out).
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    void                   Stop(gSCombatMoveInstance * a_pInstance) override; // finishes
    // AIFullStop(0), then the function with a new argument record (the unit
    // owns it); true while the function has not finished. While the function
    // an earlier frame started still holds on top of the unit's stack, it is
    // resumed there instead of being pushed once more, so the stack keeps
    // its depth however long the function holds. False, doing nothing,
    // without geometry entity or script routine.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // "OnGetFAIWeight" answers the weight x 100; 1 without a present script.
    TSF32 GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                       gSComboData * a_pComboData) override;

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatAction>, MoveCombatAction, m_enuMoveCombatAction)
    TS_COMPONENT_PROPERTY(gCScriptProxyAIFunction, AIFunction, m_AIFunction)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetFAIWeight, m_OnGetFAIWeight)

private:
    bTPropertyContainer<gECombatAction> m_enuMoveCombatAction;
    gCScriptProxyAIFunction             m_AIFunction;
    eCScriptProxyScript                 m_OnGetFAIWeight;
};

#endif

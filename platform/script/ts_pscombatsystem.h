#ifndef TS_PSCOMBATSYSTEM_H_INCLUDED
#define TS_PSCOMBATSYSTEM_H_INCLUDED

// PSCombatSystem: the scripting library's wrapper of an entity's combat
// component. IsValid tells whether the entity carries one.
//
// The combat mode of a pair of hand stacks (GetCombatMode(left, right); -1
// for an empty hand) and the current one (the stacks in the hands) come
// from the component's styles when it is there; without it, from the hand
// use types by this table of our own (GetFakeCombatMode), first match
// (bows and spells are held in the left hand, their ammunition in the
// right):
//   either hand Bow or CrossBow                                   Ranged
//   either hand a magic missile, fireball, ice lance, frost, ammo Magic
//   either hand Cast or FocusCast                                 Cast
//   right 1H, 2H, BS, Staff, Axe or Fist                          Melee
//   either hand CarryFront, or left Torch                         Carry
//   anything else (a fist or a shield alone included)             None
//
// The fist templates (GetLeftFistItem/GetRightFistItem) are the combat
// species' with the component, else what a test gave the entity
// (SetFakeFistItems); none by default.
//
// The target, the combo stop and the hand-over of the active status reach
// the component when there is one, and are logged either way (ScriptLog
// lines "SetCurrentTarget:self:target", "StopCurrentCombo:self",
// "DelegateActiveStatus:self"), so that scripts' requests can be read back
// also of characters without a combat component.
//
// Main thread only.

#include "platform/script/ts_scriptentity.h"
#include "platform/script/ts_scripttemplate.h"
#include "script_export.h"

class gCCombatSystem_PS;
enum gECombatMode : TSI32;
enum gEItemUseType : TSI32;

class SCRIPT_EXPORT PSCombatSystem
{
public:
    explicit PSCombatSystem(Entity const & a_Entity);
    PSCombatSystem(PSCombatSystem const &)             = delete;
    PSCombatSystem & operator=(PSCombatSystem const &) = delete;

public:
    static gECombatMode GetFakeCombatMode(gEItemUseType a_enuLeft, gEItemUseType a_enuRight);

    // --- test controls ------------------------------------------------------------------------------
    static void SetFakeFistItems(Entity const & a_Entity, Template const & a_Left, Template const & a_Right);
    static void ForgetFakes();

public:
    bool                IsValid() const { return m_pComponent != nullptr; }
    gCCombatSystem_PS * GetComponent() const { return m_pComponent; }

    // gECombatMode values.
    int      GetCombatMode() const;
    int      GetCombatMode(int a_iLeftStack, int a_iRightStack) const;
    Template GetLeftFistItem() const;
    Template GetRightFistItem() const;
    // The pose of a fighter holding items of those use types: the combat
    // mode of the pair (GetFakeCombatMode), a number of our own.
    int  GetCombatPose(int a_iLeftUse, int a_iRightUse) const;
    void SetCurrentTarget(Entity const & a_Target);
    void StopCurrentCombo();
    void DelegateActiveStatus();

private:
    Entity              m_Entity;
    gCCombatSystem_PS * m_pComponent;
};

#endif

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
// (SetFakeFistItems); none by default. GetFightAIMode likewise: the
// component's FightAIMode, else the test's (SetFakeFightAIMode), else
// Active (0).
//
// The fight AI's questions come from the component when it is there; for a
// character without one they are the fake's (our own rules):
// - the range tests, from the distance d to the current target (3.4e38
//   without one), a weapon range r (SetFakeRange; 200 by default) and a
//   melee distance m (the same r unless set): IsToFar(o, f) when
//   d > r + o + f * r; IsToNear(o, f) when d < r + o - f * r;
//   IsToNearMeleeDistance(o, f) when d < m + o - f * m;
// - CanEvade(target, direction): true unless a test barred the direction;
// - SelectNextMove(preference): takes the next of the moves a test queued
//   (SetFakeNextMoves; none when the queue is empty); with a preference
//   other than 0 only that move counts as chosen. GetNextMove: the move
//   last chosen (0 for none);
// - the combat walk mode and the next walk duration a test gave (Walk, 0 s
//   by default).
// RequestActiveStatus is logged ("RequestActiveStatus:self") either way.
//
// The target, the combo stop and the hand-over of the active status reach
// the component when there is one, and are logged either way (ScriptLog
// lines "SetCurrentTarget:self:target", "StopCurrentCombo:self",
// "DelegateActiveStatus:self"), so that scripts' requests can be read back
// also of characters without a combat component.
//
// Parades and stumbles: IsInParade(type, direction) asks the component's
// current move; a character without the component parries when a test said
// so (SetFakeParade; not by default). StartStumble(attacker, move, back
// move) starts the component's stumble away from the attacker and is logged
// ("StartStumble:self:attacker:move:back move") either way.
//
// Main thread only.

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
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
    static void SetFakeFightAIMode(Entity const & a_Entity, int a_iMode);
    static void SetFakeRange(Entity const & a_Entity, float a_fRange, float a_fMeleeDistance);
    static void SetFakeCanEvade(Entity const & a_Entity, int a_iDirection, bool a_bCan);
    static void SetFakeNextMoves(Entity const & a_Entity, std::vector<int> const & a_arrMoves);
    static void SetFakeWalk(Entity const & a_Entity, int a_iWalkMode, float a_fNextWalkDuration);
    static void SetFakeParade(Entity const & a_Entity, bool a_bParries);
    static void ForgetFakes();

public:
    bool                IsValid() const { return m_pComponent != nullptr; }
    gCCombatSystem_PS * GetComponent() const { return m_pComponent; }

    // gECombatMode values.
    int GetCombatMode() const;
    // Whether the running move is a stumble; false without the component.
    bool IsStumbling() const;
    // The material name of the fighter's effects (hits, splatter): the NPC
    // component's EffectMaterial; empty without one.
    bCString GetEffectMaterialName() const;
    int      GetCombatMode(int a_iLeftStack, int a_iRightStack) const;
    Template GetLeftFistItem() const;
    Template GetRightFistItem() const;
    int      GetFightAIMode() const;
    // The combat AI the fighter attacks with (a combat AI's name); empty,
    // and nothing set, without the component.
    bCString GetActiveFightAI() const;
    void     SetActiveFightAI(bCString const & a_strName);
    bool     IsToFar(float a_fOffset, float a_fFactor) const;
    bool     IsToNear(float a_fOffset, float a_fFactor) const;
    bool     IsToNearMeleeDistance(float a_fOffset, float a_fFactor) const;
    bool     CanEvade(Entity const & a_Target, int a_iDirection) const;
    bool     SelectNextMove(int a_iPreference);
    int      GetNextMove() const;
    int      GetCombatWalkMode() const;
    float    GetNextWalkDuration() const;
    void     RequestActiveStatus();
    // The pose of a fighter holding items of those use types: the combat
    // mode of the pair (GetFakeCombatMode), a number of our own.
    int  GetCombatPose(int a_iLeftUse, int a_iRightUse) const;
    void SetCurrentTarget(Entity const & a_Target);
    void StopCurrentCombo();
    void DelegateActiveStatus();
    // A gECombatParadeType value against an attack along the direction.
    bool IsInParade(int a_iParadeType, bCVector const & a_vecDirection) const;
    // gECombatMove values; true when a stumble started.
    bool StartStumble(Entity const & a_Attacker, int a_iMove, int a_iBackMove);
    // The stumble the combat species gives a hit by the attacker (logged
    // "StartStumble:self:attacker").
    bool StartStumble(Entity const & a_Attacker);
    // The stumble move along the direction of the push (logged
    // "StartStumble:self:move").
    bool StartStumble(int a_iMove, bCVector const & a_vecDirection);
    // --- the player's melee ---
    // The move the next combat-move instruction starts (gECombatMove).
    void SetNextMove(int a_iMove);
    // The running move (gECombatMove; 0 for none or without the component).
    int GetCurrentMove() const;
    // Chains the move into the running one; false when it does not start.
    bool StartComboMove(int a_iMove);
    bool IsMoveInteruptable() const;
    void InteruptCurrentMove();
    // The power raise of a melee attack: interrupted (logged
    // "InteruptPowerRaise:self"), and its load (0 to 1; 0 while no melee
    // attack charges).
    void  InteruptPowerRaise();
    float GetCurrentPowerLoad() const;
    // What the current style allows; false without a style.
    bool IsSideAttacksEnabled() const;
    bool IsAttackSecEnabled() const;
    bool IsPowerRaiseEnabled() const;
    // Whether a combat move runs, and whether the running one is an attack
    // combo; false without the component.
    bool HasMove() const;
    bool HasMoveAttackCombo() const;
    // The fighter's hit-suffer radius; 0 without the component.
    float GetHitSufferRadius() const;

private:
    Entity              m_Entity;
    gCCombatSystem_PS * m_pComponent;
};

#endif

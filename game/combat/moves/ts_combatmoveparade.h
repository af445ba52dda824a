#ifndef TS_COMBATMOVEPARADE_H_INCLUDED
#define TS_COMBATMOVEPARADE_H_INCLUDED

// gCCombatMoveParade: the fighter's block. While it runs, melee attacks of a
// type the style parries that come from within ParadeAngle of the
// fighter's facing are parried. Its stored data is final: the combat
// object's properties, then the ten below in registration order.
//
// A run blends the fighter into the parade pose and holds it: the player
// while PlayerHoldScript answers non-zero (at least HoldDuration), then
// BlendOutTime more; a non-player fighter for HoldDuration at a time, after
// which its melee fight AI renews the hold or names the next move. The
// player's turn actions add an angle that turns the alignment away from
// the target and decays back at 45 degrees per second.

#include "bedrock/math/ts_vector.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/moves/ts_combatmovemelee.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game_export.h"

class GAME_EXPORT gCCombatMoveParade : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveParade, gCCombatMove)

public:
    // One run. HoldEndTime 0 means "not decided yet" (the player holding);
    // a combo key that came too early waits in QueuedComboMove.
    struct GAME_EXPORT gSCombatMoveInstanceParade : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceParade();
        ~gSCombatMoveInstanceParade() override;

        gEAniState   m_enuRestoreAniState = gEAniState_Stand;
        TSF32        m_fHoldEndTime       = 0.0f;
        TSBool       m_bIsPlayer          = TSFalse;
        gECombatMove m_enuQueuedComboMove = gECombatMove_None;
        TSF32        m_fQueuedComboTime   = 0.0f;
        TSF32        m_fTurnAngle         = 0.0f; // radians
    };

public:
    gCCombatMoveParade();
    gCCombatMoveParade(gCCombatMoveParade const & a_Source);
    gCCombatMoveParade & operator=(gCCombatMoveParade const & a_Source);
    ~gCCombatMoveParade() override;

public:
    bEResult PostInitializeProperties() override; // BlendInTime 0.2
    // The XML attribute of ParadeAngle holds the plain number of degrees.
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;

public:
    gECombatAction GetCombatAction() const override; // Parade
    // The current style's move for the key; null without species or style.
    gCCombatMove * GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const override;
    // AttackSec, CounterParade and Parade always; any other key once the
    // end time is decided.
    TSBool CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const override;
    // Parade and keys without a move are swallowed (true); a key that may
    // start starts, any other is queued (the later replaces the earlier).
    TSBool StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) override;
    // The parade record with the blend-in played; null without geometry
    // entity. The combo record is not read.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    void                   Stop(gSCombatMoveInstance * a_pInstance) override; // finishes
    // The routine's states back to RestoreAniState, the alignment back to
    // the combat target; the animation tracks are left to the next move.
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // One frame: the hold (script or fight AI), the queued combo, the
    // alignment with the turn angle and its decay, and the end.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // A style that parries the attack type, an attack from within the cone.
    TSBool IsInParade(gSCombatMoveInstance * a_pInstance, gECombatParadeType a_enuAttackType,
                      bCVector const & a_vecAttackDirection) override;
    TSBool IsInteruptable(gSCombatMoveInstance * a_pInstance) const override; // false
    // 1 against an attack, 0.2 against another melee move, x 0.2 when the
    // style cannot parry it; 0 without a melee move of the target, when it
    // would not reach, from outside the cone or past its hit point.
    TSF32 GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                       gSComboData * a_pComboData) override;
    // TurnLeft and TurnRight add to the turn angle (keys by frame time,
    // axes by value).
    void OnAction(gSAction const & a_Action, gSCombatMoveInstance * a_pInstance) override;
    // The item in the right hand (WeaponSide Right) or the left hand; null
    // for any other side or without inventory.
    eCGeometryEntity * GetWeapon(gCCombatSystem_PS * a_pOwner) const override;
    // The resource names get the blend-in motion (also when empty).
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // The parrying weapon's "EffectMaterial" (also when empty), else the
    // owner's.
    bCString const & GetWeaponMaterial(gCCombatSystem_PS * a_pOwner) const;
    // Starts "eff_hit_" + the two materials in alphabetical order (case
    // ignored in the comparison, kept in the name) + the strength suffix
    // ("_01" below 0.9, "_03" above 1.1, else "_02") at the owner, offset by
    // EffectOffset; an unknown name falls back to the "_01" variant, and a
    // second refusal is silent. The handle started, or null.
    void * StartParadeEffect(gCCombatSystem_PS * a_pOwner, bCString const & a_strOtherMaterial, TSF32 a_fForce);

public:
    // The record as a parade record of this move class, or null.
    static gSCombatMoveInstanceParade * GetParadeInstance(gSCombatMoveInstance * a_pInstance);

protected:
    // The blend-in animation and the parade ani state.
    void StartAni(gSCombatMoveInstanceParade * a_pRecord);
    // The two directions, flattened and normalised (zero stays zero), are
    // at most ParadeAngle apart.
    TSBool IsInParadeAngle(bCVector const & a_vecForward, bCVector const & a_vecTowardsAttacker) const;

public:
    TS_COMPONENT_PROPERTY(bCString, BlendInAnimationFile, m_strBlendInAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, BlendAniDuration, m_fBlendAniDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(TSF32, BlendOutTime, m_fBlendOutTime)
    TS_COMPONENT_PROPERTY(TSF32, HoldDuration, m_fHoldDuration)
    TS_COMPONENT_PROPERTY(TSF32, ParadeAngle, m_fParadeAngle)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, PlayerHoldScript, m_PlayerHoldScript)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gECombatMoveSide>, WeaponSide, m_enuWeaponSide)
    TS_COMPONENT_PROPERTY(bCVector, EffectOffset, m_vecEffectOffset)
    TS_COMPONENT_PROPERTY(bool, OverlayBlend, m_bOverlayBlend)

private:
    bCString                              m_strBlendInAnimationFile;
    TSF32                                 m_fBlendAniDuration = 0.0f;
    TSF32                                 m_fBlendInTime      = 0.2f;
    TSF32                                 m_fBlendOutTime     = 0.0f;
    TSF32                                 m_fHoldDuration     = 0.0f;
    TSF32                                 m_fParadeAngle      = 0.0f;
    eCScriptProxyScript                   m_PlayerHoldScript;
    bTPropertyContainer<gECombatMoveSide> m_enuWeaponSide;
    bCVector                              m_vecEffectOffset = bCVector(0.0f);
    bool                                  m_bOverlayBlend   = false;
};

#endif

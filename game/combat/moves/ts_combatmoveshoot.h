#ifndef TS_COMBATMOVESHOOT_H_INCLUDED
#define TS_COMBATMOVESHOOT_H_INCLUDED

// gCCombatMoveShoot: releases a ranged attack. It plays the shot animation
// (forward, or blended towards the up or the down variant by the angle the
// angle script answers), calls OnShoot once at ShootPoint of the animation
// (the script fires whatever is shot, with the power reached by the aim) and
// when the animation has played out continues into a queued combo, the
// move the fight AI or the player's auto-combo script picks, or FollowMove.
// While the shot runs the fighter's own movement is off; Finish always
// gives it back.
//
// Normal mode plays on body tracks 0 (primary) and 1 (partner); overlay
// mode on tracks 4 and 5. ShootPoint and AniDuration are animation time.
// Stored data: the combat object's properties, then the twenty below in
// registration order, all in the category "Script".

#include "bedrock/math/ts_range.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class eCAnimation_PS;

class GAME_EXPORT gCCombatMoveShoot : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveShoot, gCCombatMove)

public:
    // One run: the power handed to OnShoot, whether the shot went, whether
    // the primary animation plays, and a combo key waiting for the end.
    struct GAME_EXPORT gSCombatMoveInstanceShoot : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceShoot();
        ~gSCombatMoveInstanceShoot() override;

        TSF32        m_fPower            = 0.0f;
        TSBool       m_bShotFired        = TSFalse;
        TSBool       m_bAnimationStarted = TSFalse;
        gECombatMove m_enuQueuedMove     = gECombatMove_None;
    };

public:
    gCCombatMoveShoot();
    gCCombatMoveShoot(gCCombatMoveShoot const & a_Source);
    gCCombatMoveShoot & operator=(gCCombatMoveShoot const & a_Source);
    ~gCCombatMoveShoot() override;

public:
    // ShotPower 1, BlendAnimations on, OnShoot bound to "OnShoot"; the
    // ranges 0..0.
    bEResult PostInitializeProperties() override;

public:
    gECombatAction GetCombatAction() const override; // Attack
    // Attack: ComboAttack ("style": the style's attack move); null else.
    gCCombatMove * GetMove(gCCombatSystem_PS * a_pOwner, gECombatMove a_enuKey) const override;
    // While no combo is queued.
    TSBool CanStartComboMove(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) const override;
    // Queues the key for the end of the shot; false without a move for it
    // or with a key queued already.
    TSBool StartCombo(gSCombatMoveInstance * a_pInstance, gECombatMove a_enuKey) override;
    // Null without geometry entity, or with a forward animation but no
    // animation component.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    // Freezes the shot pose (normal mode) or stops the overlays, then
    // finishes.
    void Stop(gSCombatMoveInstance * a_pInstance) override;
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // True while the shot runs and when a successor started.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // OnGetFAIWeight's answer / 100 (given the combo record's address); 1
    // without a script.
    TSF32 GetFAIWeight(gCCombatSystem_PS * a_pSelf, gCCombatSystem_PS * a_pTarget, gSFAIMoveDesc & a_Desc,
                       gSComboData * a_pComboData) override;
    void  GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                          bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    static gSCombatMoveInstanceShoot * GetShootInstance(gSCombatMoveInstance * a_pInstance);
    TSF32                              GetSpeedFactor(gCCombatSystem_PS * a_pOwner) const;
    TSF32 GetSpeedScaledValue(gCCombatSystem_PS * a_pOwner, bCRange1 const & a_Range) const;

protected:
    // Plays primary and secondary; whether the primary plays.
    TSBool StartAnimations(eCAnimation_PS * a_pAnimation, bCString a_strPrimary, bCString a_strSecondary,
                           TSF32 a_fSecondaryWeight, TSF32 a_fDuration);
    // Clears the tracks the shot will use.
    void ResetAnimations(eCAnimation_PS * a_pAnimation);

public:
    TS_COMPONENT_PROPERTY(bCString, AnimationFileUp, m_strAnimationFileUp)
    TS_COMPONENT_PROPERTY(bCString, AnimationFileFwd, m_strAnimationFileFwd)
    TS_COMPONENT_PROPERTY(bCString, AnimationFileDown, m_strAnimationFileDown)
    TS_COMPONENT_PROPERTY(bCRange1, ElevationAngle, m_ElevationAngle)
    TS_COMPONENT_PROPERTY(eCTemplateEntityProxy, Projectile, m_Projectile)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnShoot, m_OnShoot)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnCalcShootAngle, m_OnCalcShootAngle)
    TS_COMPONENT_PROPERTY(TSF32, ShootPoint, m_fShootPoint)
    TS_COMPONENT_PROPERTY(TSF32, AniDuration, m_fAniDuration)
    TS_COMPONENT_PROPERTY(bCRange1, ShootDuration, m_ShootDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(bCString, ComboAttack, m_strComboAttack)
    TS_COMPONENT_PROPERTY(bCString, FollowMove, m_strFollowMove)
    TS_COMPONENT_PROPERTY(bCString, FollowAnimationFile, m_strFollowAnimationFile)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetFAIWeight, m_OnGetFAIWeight)
    TS_COMPONENT_PROPERTY(TSF32, ShotPower, m_fShotPower)
    TS_COMPONENT_PROPERTY(bool, BlendAnimations, m_bBlendAnimations)
    TS_COMPONENT_PROPERTY(bool, OverlayAnimations, m_bOverlayAnimations)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnStartAutoCombo, m_OnStartAutoCombo)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, OnGetSpeedFactor, m_OnGetSpeedFactor)

private:
    bCString              m_strAnimationFileUp;
    bCString              m_strAnimationFileFwd;
    bCString              m_strAnimationFileDown;
    bCRange1              m_ElevationAngle;
    eCTemplateEntityProxy m_Projectile;
    eCScriptProxyScript   m_OnShoot;
    eCScriptProxyScript   m_OnCalcShootAngle;
    TSF32                 m_fShootPoint  = 0.0f;
    TSF32                 m_fAniDuration = 0.0f;
    bCRange1              m_ShootDuration;
    TSF32                 m_fBlendInTime = 0.0f;
    bCString              m_strComboAttack;
    bCString              m_strFollowMove;
    bCString              m_strFollowAnimationFile;
    eCScriptProxyScript   m_OnGetFAIWeight;
    TSF32                 m_fShotPower         = 1.0f;
    bool                  m_bBlendAnimations   = true;
    bool                  m_bOverlayAnimations = false;
    eCScriptProxyScript   m_OnStartAutoCombo;
    eCScriptProxyScript   m_OnGetSpeedFactor;
};

#endif

#ifndef TS_COMBATMOVEFINISHING_H_INCLUDED
#define TS_COMBATMOVEFINISHING_H_INCLUDED

// gCCombatMoveFinishing: the final blow to a defeated opponent. One
// full-body animation on the attacker, which turns towards the victim and,
// inside [MovementBegin, MovementEnd), slides so that it ends at
// DesiredDistanceToTarget; HitScript once the play time passed HitPoint;
// at the end the follow move of the style's combat pose.
//
// Times: HitPoint, MovementBegin/End and MoveDuration are animation time;
// FinishingDuration is the real time into which MoveDuration is fitted
// (play speed MoveDuration / FinishingDuration when both are positive, else
// 1). MaxDistanceToTarget is stored and edited only. Stored data: the
// combat object's properties, then the thirteen below in registration
// order.

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

// One run: the play time read each update, the victim and whether the hit
// script ran. The victim's reference goes in Finish, else with the record.
struct GAME_EXPORT gSCombatMoveInstanceFinishing : public gSCombatMoveInstance
{
    gSCombatMoveInstanceFinishing();
    ~gSCombatMoveInstanceFinishing() override;

    TSF32         m_fPlayTime = 0.0f;
    eCEntityProxy m_Target;
    TSBool        m_bHitScriptCalled = TSFalse;
};

class GAME_EXPORT gCCombatMoveFinishing : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveFinishing, gCCombatMove)

public:
    // A remaining distance up to this gives no new approach velocity.
    static constexpr TSF32 ms_fApproachThreshold = 1.0f;

public:
    gCCombatMoveFinishing();
    gCCombatMoveFinishing(gCCombatMoveFinishing const & a_Source);
    gCCombatMoveFinishing & operator=(gCCombatMoveFinishing const & a_Source);
    ~gCCombatMoveFinishing() override;

public:
    bEResult PostInitializeProperties() override; // BlendInTime 0.2, the durations and distance 0

public:
    gECombatAction GetCombatAction() const override; // Attack
    // Null, having changed nothing, without a geometry target, geometry
    // entity, animation component, actor or motion.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    // Freezes the pose (play speed 0), then finishes; no follow move.
    void Stop(gSCombatMoveInstance * a_pInstance) override;
    // Owner 6 on the primary track; movement and rotation back to the script
    // unit; the victim's reference released.
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // True while the run goes on or after its follow move started; false
    // when it ended without one, or without animation or actor (the run is
    // then not ended).
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    void   GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                           bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    TSF32                                  GetPlaySpeed() const;
    static gSCombatMoveInstanceFinishing * GetFinishingInstance(gSCombatMoveInstance * a_pInstance);

public:
    TS_COMPONENT_PROPERTY(bCString, AnimationFile, m_strAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, HitPoint, m_fHitPoint)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, HitScript, m_HitScript)
    TS_COMPONENT_PROPERTY(TSF32, MovementBegin, m_fMovementBegin)
    TS_COMPONENT_PROPERTY(TSF32, MovementEnd, m_fMovementEnd)
    TS_COMPONENT_PROPERTY(TSF32, DesiredDistanceToTarget, m_fDesiredDistanceToTarget)
    TS_COMPONENT_PROPERTY(TSF32, MaxDistanceToTarget, m_fMaxDistanceToTarget)
    TS_COMPONENT_PROPERTY(TSF32, MoveDuration, m_fMoveDuration)
    TS_COMPONENT_PROPERTY(TSF32, FinishingDuration, m_fFinishingDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP0, m_strFollowMoveP0)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP1, m_strFollowMoveP1)
    TS_COMPONENT_PROPERTY(bCString, FollowMoveP2, m_strFollowMoveP2)

private:
    bCString            m_strAnimationFile;
    TSF32               m_fHitPoint = 0.0f;
    eCScriptProxyScript m_HitScript;
    TSF32               m_fMovementBegin           = 0.0f;
    TSF32               m_fMovementEnd             = 0.0f;
    TSF32               m_fDesiredDistanceToTarget = 0.0f;
    TSF32               m_fMaxDistanceToTarget     = 0.0f;
    TSF32               m_fMoveDuration            = 0.0f;
    TSF32               m_fFinishingDuration       = 0.0f;
    TSF32               m_fBlendInTime             = 0.2f;
    bCString            m_strFollowMoveP0;
    bCString            m_strFollowMoveP1;
    bCString            m_strFollowMoveP2;
};

#endif

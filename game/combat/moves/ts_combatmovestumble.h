#ifndef TS_COMBATMOVESTUMBLE_H_INCLUDED
#define TS_COMBATMOVESTUMBLE_H_INCLUDED

// gCCombatMoveStumble: the full-body hit reaction. One animation takes the
// primary track over (the overlays keep playing), the fighter turns to a
// direction and is pushed along the blow inside a window of the animation,
// and when the animation reaches MoveDuration (or stops) the script
// routine gets ResultingAniState and the move ends itself. Stop freezes the
// pose and ends the run without the resulting state.
//
// Times: MoveDuration, MovementBegin and MovementEnd are animation time;
// StumbleDuration is the real time into which MoveDuration is fitted (the
// play speed MoveDuration / StumbleDuration when both are positive, else 1).
//
// Stored data: the combat object's properties, then the eight below in
// registration order.

#include "bedrock/math/ts_vector.h"
#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game_export.h"

class GAME_EXPORT gCCombatMoveStumble : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveStumble, gCCombatMove)

public:
    // One run: the play time read each update, the direction the fighter
    // turns to and the direction of the push.
    struct GAME_EXPORT gSCombatMoveInstanceStumble : public gSCombatMoveInstance
    {
        gSCombatMoveInstanceStumble();
        ~gSCombatMoveInstanceStumble() override;

        TSF32    m_fPlayTime         = 0.0f;
        bCVector m_vecAlignDirection = bCVector(0.0f);
        bCVector m_vecMoveDirection  = bCVector(0.0f);
    };

public:
    gCCombatMoveStumble();
    gCCombatMoveStumble(gCCombatMoveStumble const & a_Source);
    gCCombatMoveStumble & operator=(gCCombatMoveStumble const & a_Source);
    ~gCCombatMoveStumble() override;

public:
    bEResult PostInitializeProperties() override; // BlendInTime 0.2, the rest 0

public:
    gECombatAction GetCombatAction() const override; // Stumble
    // Plays the animation on the primary track and takes movement and
    // rotation from the script unit. Null, having changed nothing, without
    // geometry entity, animation component, actor or motion. A stumble combo
    // record gives the push (its attacker axis) and the facing (its stumble
    // direction); otherwise the fighter keeps its facing and is not pushed.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    // The same without style or combo record, then the two directions (the
    // facing normalised); null when the run does not start.
    gSCombatMoveInstanceStumble * Start(gCCombatSystem_PS * a_pOwner, bCVector const & a_vecMoveDirection,
                                        bCVector const & a_vecAlignDirection);
    // Freezes the pose (play speed 0), then finishes.
    void Stop(gSCombatMoveInstance * a_pInstance) override;
    // Owner 6 on the primary track; combat movement and rotation off, the
    // script unit's on; a falling fighter searches its ground again, any
    // other stops.
    void Finish(gSCombatMoveInstance * a_pInstance) override;
    // Turns and pushes while the animation runs; at its end sets the
    // resulting state and finishes. False without animation or actor (the
    // run is then not ended).
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // The resource names get the animation (also when empty).
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    // The play rate that fits MoveDuration into StumbleDuration.
    TSF32 GetPlayRate() const;
    // The record as a stumble record of this move class, or null.
    static gSCombatMoveInstanceStumble * GetStumbleInstance(gSCombatMoveInstance * a_pInstance);

public:
    TS_COMPONENT_PROPERTY(bCString, AnimationFile, m_strAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, MovementDistance, m_fMovementDistance)
    TS_COMPONENT_PROPERTY(TSF32, MovementBegin, m_fMovementBegin)
    TS_COMPONENT_PROPERTY(TSF32, MovementEnd, m_fMovementEnd)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEAniState>, ResultingAniState, m_enuResultingAniState)
    TS_COMPONENT_PROPERTY(TSF32, MoveDuration, m_fMoveDuration)
    TS_COMPONENT_PROPERTY(TSF32, StumbleDuration, m_fStumbleDuration)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)

private:
    bCString                        m_strAnimationFile;
    TSF32                           m_fMovementDistance = 0.0f;
    TSF32                           m_fMovementBegin    = 0.0f;
    TSF32                           m_fMovementEnd      = 0.0f;
    bTPropertyContainer<gEAniState> m_enuResultingAniState;
    TSF32                           m_fMoveDuration    = 0.0f;
    TSF32                           m_fStumbleDuration = 0.0f;
    TSF32                           m_fBlendInTime     = 0.2f;
};

#endif

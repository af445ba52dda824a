#ifndef TS_COMBATMOVEOVERLAYSTUMBLE_H_INCLUDED
#define TS_COMBATMOVEOVERLAYSTUMBLE_H_INCLUDED

// gCCombatMoveOverlayStumble: the light hit reaction. A short animation on
// the overlay track plays on top of whatever the body does, an extra
// movement velocity pushes the fighter along the blow (rising over
// MovementFadeIn, holding MovementDuration, falling over MovementFadeOut),
// and the move stays current, classed as a stumble, for StumbleDuration
// seconds of run time; then it ends itself. Finishing takes nothing back:
// the overlay plays out and the push runs on.
//
// Stored data: the combat object's properties, then the eight below in
// registration order. BlendOutTime is a member only: documents, streams
// and CopyFrom pass it by (0.1 for every move built from data); copy
// construction and assignment copy it.

#include "game/combat/ts_combatmove.h"
#include "game/npc/ts_componentproperty.h"
#include "game_export.h"

class GAME_EXPORT gCCombatMoveOverlayStumble : public gCCombatMove
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatMoveOverlayStumble, gCCombatMove)

public:
    gCCombatMoveOverlayStumble();
    gCCombatMoveOverlayStumble(gCCombatMoveOverlayStumble const & a_Source);
    gCCombatMoveOverlayStumble & operator=(gCCombatMoveOverlayStumble const & a_Source);
    ~gCCombatMoveOverlayStumble() override;

public:
    // Velocity 1, duration 1, fade in 0, fade out 0.3, both blends 0.1.
    bEResult PostInitializeProperties() override;

public:
    gECombatAction GetCombatAction() const override; // Stumble
    // Plays the overlay and starts the push; a base record. Null, having
    // changed nothing, without geometry entity, animation component, actor
    // or motion. The push goes along a stumble combo record's attacker axis,
    // else along the fighter's forward axis (a zero axis: along +X). A
    // primary motion a finished move left behind (owner 6) is frozen and
    // freed. A fighter without movement component is not pushed.
    gSCombatMoveInstance * Start(gCCombatSystem_PS * a_pOwner, gCCombatStyle * a_pStyle,
                                 gSComboData * a_pComboData) override;
    // Finishes once the run time reached StumbleDuration (false), else true.
    TSBool Update(gSCombatMoveInstance * a_pInstance) override;
    // "Interuptable", whatever the record.
    TSBool IsInteruptable(gSCombatMoveInstance * a_pInstance) const override;
    // The resource names get the animation.
    void GetDependencies(bTObjArray<bCString> & a_arrResources, bTObjArray<bCString> & a_arrNames,
                         bTObjArray<eCTemplateEntityProxy> & a_arrTemplates) override;

public:
    TS_COMPONENT_PROPERTY(bCString, AnimationFile, m_strAnimationFile)
    TS_COMPONENT_PROPERTY(TSF32, MovementVelocity, m_fMovementVelocity)
    TS_COMPONENT_PROPERTY(TSF32, MovementDuration, m_fMovementDuration)
    TS_COMPONENT_PROPERTY(TSF32, MovementFadeIn, m_fMovementFadeIn)
    TS_COMPONENT_PROPERTY(TSF32, MovementFadeOut, m_fMovementFadeOut)
    TS_COMPONENT_PROPERTY(TSF32, BlendInTime, m_fBlendInTime)
    TS_COMPONENT_PROPERTY(TSF32, BlendOutTime, m_fBlendOutTime)
    TS_COMPONENT_PROPERTY(TSF32, StumbleDuration, m_fStumbleDuration)
    TS_COMPONENT_PROPERTY(bool, Interuptable, m_bInteruptable)

private:
    bCString m_strAnimationFile;
    TSF32    m_fMovementVelocity = 1.0f;
    TSF32    m_fMovementDuration = 1.0f;
    TSF32    m_fMovementFadeIn   = 0.0f;
    TSF32    m_fMovementFadeOut  = 0.3f;
    TSF32    m_fBlendInTime      = 0.1f;
    TSF32    m_fBlendOutTime     = 0.1f;
    TSF32    m_fStumbleDuration  = 0.0f;
    bool     m_bInteruptable     = false;
};

#endif

#ifndef TS_SCRIPTANIMATION_H_INCLUDED
#define TS_SCRIPTANIMATION_H_INCLUDED

// The action and phase names the scripting library exports besides those
// of ts_scriptactions.h, and PSAnimation, the wrapper of an entity's
// animation as scripts ask it.
//
// Animation names: Entity::GetAni and its siblings build names of our own
// that spell out every argument, "Ani|<action>|<phase>|L<left use>|R<right
// use>|D<direction>|F<flag>|P<pose>|S<ani-state argument>|B<babe>" (hold
// and overlay names begin "HoldAni", "HoldOverlayAni", "OverlayAni" and
// carry the hold types in place of the use types), so that what a script
// passed can be read back from the name. The game has no animation by such
// a name, and a play instruction of one finishes at once.
//
// PSAnimation: StopAni and the ambient variation exclusion are logged
// (ScriptLog "StopAni:self:motion:blend", "UseAmbientVariationExclusion:
// self"); the current direction of the entity's animation is 0 here.

#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptentity.h"
#include "script_export.h"

SCRIPT_EXPORT extern bCString const g_strAction_Ambient;
SCRIPT_EXPORT extern bCString const g_strAction_BabeAmbient;
SCRIPT_EXPORT extern bCString const g_strAction_Stand;
SCRIPT_EXPORT extern bCString const g_strAction_Say;
SCRIPT_EXPORT extern bCString const g_strAction_Jump;
SCRIPT_EXPORT extern bCString const g_strAction_ClimbLow;
SCRIPT_EXPORT extern bCString const g_strAction_ClimbHigh;
SCRIPT_EXPORT extern bCString const g_strAction_Fall;
SCRIPT_EXPORT extern bCString const g_strAction_Slide;
SCRIPT_EXPORT extern bCString const g_strAction_Heal;
SCRIPT_EXPORT extern bCString const g_strAction_Finished;
SCRIPT_EXPORT extern bCString const g_strAction_Kneel;
SCRIPT_EXPORT extern bCString const g_strAction_Plunder;
SCRIPT_EXPORT extern bCString const g_strAction_Eat;

SCRIPT_EXPORT extern bCString const g_strAction_Hold;
SCRIPT_EXPORT extern bCString const g_strAction_HoldLeft;
SCRIPT_EXPORT extern bCString const g_strAction_HoldRight;
SCRIPT_EXPORT extern bCString const g_strAction_Transfer;
SCRIPT_EXPORT extern bCString const g_strAction_Drop;
SCRIPT_EXPORT extern bCString const g_strAction_Take;
SCRIPT_EXPORT extern bCString const g_strAction_Reach;
SCRIPT_EXPORT extern bCString const g_strAction_Enjoy;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumePotion;
SCRIPT_EXPORT extern bCString const g_strAction_SleepGround;

SCRIPT_EXPORT extern bCString const g_strPhase_Begin;
SCRIPT_EXPORT extern bCString const g_strPhase_End;
SCRIPT_EXPORT extern bCString const g_strPhase_Loop;
SCRIPT_EXPORT extern bCString const g_strPhase_Ambient;
SCRIPT_EXPORT extern bCString const g_strPhase_Run;
SCRIPT_EXPORT extern bCString const g_strPhase_Jump;
SCRIPT_EXPORT extern bCString const g_strPhase_Preach;
SCRIPT_EXPORT extern bCString const g_strPhase_Hit;

// EffectSystem: effects started on an entity are logged ("StartEffect:
// entity:name"); the game's effect system does not take script requests
// yet.
class SCRIPT_EXPORT EffectSystem
{
public:
    static void StartEffect(bCString const & a_strEffect, Entity const & a_Entity);
    // A full-screen image effect ("StartImageEffect:None:name:a:b:c",
    // "StopImageEffect:None").
    static void StartImageEffect(bCString const & a_strName, int a_iFirst, int a_iSecond, int a_iThird);
    static void StopImageEffect();
};

class SCRIPT_EXPORT PSAnimation
{
public:
    // A push of the body at the point; logged ("AddForceAtPos:self:force
    // x:y:z:at x:y:z") for the physics kit the game does not drive from
    // here yet.
    void AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition) const;

    explicit PSAnimation(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSAnimation(PSAnimation const &)             = delete;
    PSAnimation & operator=(PSAnimation const &) = delete;

    int GetDirection() const { return 0; }
    // Logged ("SetDirection:self:n").
    void SetDirection(int a_iDirection);
    // The animation component active again (logged "Reactivate:self").
    void Reactivate();
    void StopAni(int a_iMotion, int a_iBlend);
    void UseAmbientVariationExclusionForNextAnimation();
    // Whether the body still wants its death animation: true while the
    // animation kit is not there to say it has one playing.
    bool NeedsDeathAnimation() const { return true; }

private:
    Entity m_Entity;
};

#endif

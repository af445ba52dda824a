#ifndef TS_SCRIPTANIMATION_H_INCLUDED
#define TS_SCRIPTANIMATION_H_INCLUDED

// The action and phase names the scripting library exports besides those
// of ts_scriptactions.h, and PSAnimation, the wrapper of an entity's
// animation as scripts ask it.
//
// Animation names: Entity::GetAni and its siblings build names of our own
// that spell out every argument, "Ani_<action>_<phase>_L<left use>_R<right
// use>_D<direction>_F<flag>_P<pose>_S<ani-state argument>_B<babe>" (hold
// and overlay names begin "HoldAni", "HoldOverlayAni", "OverlayAni" and
// carry the hold types in place of the use types), so that what a script
// passed can be read back from the name. The parts are joined by '_' as a
// motion file's name is, so a motion file of that name (the sample's bed
// motions) is played; a play instruction of a name no motion has finishes
// at once.
//
// Direct plays (Entity::StartPlayAni, StartPlayAniLoop, StartFacialAni):
// the motion file of the name plays on a channel (motion type 0 to 7) of
// the entity's animation component, started at once with no blend-in, the
// motion the channel had fading out over the new one's intro; the channel
// is then owned by no game system (owner 2). A body channel (0 to 3) that
// takes the whole body stops the other body channels. Nothing plays for
// an entity without an animation component with an actor, without the
// animation module, for a dead body, a channel outside 0 to 7 or a name
// no motion file has. A loop count below 0 plays endlessly, 0 once. A
// facial animation is the motion named as the line's sample title,
// looping on channel 7 (no game system plays there) until StopFacialAni.
// Entity::StopPlayAni ends the direct plays still running where they were
// started (a motion another system put on the channel since stays): the
// facade remembers, per animation component, the motion and the kit's
// instance of each direct play until StopPlayAni or ForgetAnimations.
//
// PSAnimation: StopAni ends the motion of the channel over the blend time
// (a negative or non-finite blend ends it at once) and gives the channel
// back; the ambient variation exclusion sets the component's flag that the
// next play instruction reads (and clears). SetDirection turns the
// entity's navigation to the animation direction (gEDirection 0 to 8;
// other values and an entity without navigation are ignored); the
// direction GetDirection answers for the names is 0 here. Each is logged
// (ScriptLog "StopAni:self:motion:blend", "UseAmbientVariationExclusion:
// self", "SetDirection:self:n").
// Target weights and attachments reach the entity's animation component
// when it has one with an actor; the weights are also kept here per entity
// and motion type (0 until set), so that a script reads back what it blended
// to while no animation kit drives the entity, and both are logged
// ("SetTargetWeight:self:motion:weight:blend", "AddAttachment:self:entity:
// slot", "RemoveAttachment:self:entity"). The play and maximum time of a
// motion type come from the actor, else from what a test set (0 without).

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/kernel/ts_string.h"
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
SCRIPT_EXPORT extern bCString const g_strAction_Forge;
SCRIPT_EXPORT extern bCString const g_strAction_Anvil;
SCRIPT_EXPORT extern bCString const g_strAction_CoolWeapon;
SCRIPT_EXPORT extern bCString const g_strAction_GrindStone;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeApple;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeBread;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeJar;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeJoint;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeMeat;
SCRIPT_EXPORT extern bCString const g_strAction_ConsumeStew;
SCRIPT_EXPORT extern bCString const g_strAction_MinorHeal;
SCRIPT_EXPORT extern bCString const g_strAction_MediumHeal;
SCRIPT_EXPORT extern bCString const g_strAction_SleepBed;
SCRIPT_EXPORT extern bCString const g_strAction_Telekinesis;
SCRIPT_EXPORT extern bCString const g_strAction_TransformNautilus;
SCRIPT_EXPORT extern bCString const g_strAction_TransformBeast;
SCRIPT_EXPORT extern bCString const g_strAction_Protection;
SCRIPT_EXPORT extern bCString const g_strAction_Berserker;
SCRIPT_EXPORT extern bCString const g_strAction_SummonLight;
SCRIPT_EXPORT extern bCString const g_strAction_Alchemy;
SCRIPT_EXPORT extern bCString const g_strAction_Bookstand;
SCRIPT_EXPORT extern bCString const g_strAction_LizardBook;
SCRIPT_EXPORT extern bCString const g_strAction_Cauldron;
SCRIPT_EXPORT extern bCString const g_strAction_PlayGuitar;
SCRIPT_EXPORT extern bCString const g_strAction_Barbecue;
SCRIPT_EXPORT extern bCString const g_strAction_SawLog;
SCRIPT_EXPORT extern bCString const g_strAction_RakeField;
SCRIPT_EXPORT extern bCString const g_strAction_CleanFloor;
SCRIPT_EXPORT extern bCString const g_strAction_SitThrone;
SCRIPT_EXPORT extern bCString const g_strAction_Stove;
SCRIPT_EXPORT extern bCString const g_strAction_Think;
SCRIPT_EXPORT extern bCString const g_strAction_PlayFlute;
SCRIPT_EXPORT extern bCString const g_strAction_Waterpipe;
SCRIPT_EXPORT extern bCString const g_strAction_Pee;
SCRIPT_EXPORT extern bCString const g_strAction_HandsOnHips;
SCRIPT_EXPORT extern bCString const g_strAction_BabeHandsOnHips;
SCRIPT_EXPORT extern bCString const g_strAction_Guard;
SCRIPT_EXPORT extern bCString const g_strAction_ArmsCrossed;
SCRIPT_EXPORT extern bCString const g_strAction_Goldsmith;
SCRIPT_EXPORT extern bCString const g_strAction_WriteScroll;
SCRIPT_EXPORT extern bCString const g_strAction_PracticeMagic;
SCRIPT_EXPORT extern bCString const g_strAction_SitBathtub;
SCRIPT_EXPORT extern bCString const g_strAction_Fry;
SCRIPT_EXPORT extern bCString const g_strAction_Lockpick;
SCRIPT_EXPORT extern bCString const g_strAction_MagicOpen;
SCRIPT_EXPORT extern bCString const g_strAction_MagicOrb;
SCRIPT_EXPORT extern bCString const g_strAction_CheckFloor;
SCRIPT_EXPORT extern bCString const g_strAction_DigGround;
SCRIPT_EXPORT extern bCString const g_strAction_PickGround;
SCRIPT_EXPORT extern bCString const g_strAction_Dance;
SCRIPT_EXPORT extern bCString const g_strAction_PirateTreasure;
SCRIPT_EXPORT extern bCString const g_strAction_SitStool;
SCRIPT_EXPORT extern bCString const g_strAction_SitBench;
SCRIPT_EXPORT extern bCString const g_strAction_SitGround;
SCRIPT_EXPORT extern bCString const g_strAction_Altar;
SCRIPT_EXPORT extern bCString const g_strAction_LeverFlip;
SCRIPT_EXPORT extern bCString const g_strAction_LeverDraw;
SCRIPT_EXPORT extern bCString const g_strAction_WinchRelease;
SCRIPT_EXPORT extern bCString const g_strAction_WinchSpin;
SCRIPT_EXPORT extern bCString const g_strAction_SecretRingPull;
SCRIPT_EXPORT extern bCString const g_strAction_ButtonPushIn;
SCRIPT_EXPORT extern bCString const g_strAction_DoorOpen;
SCRIPT_EXPORT extern bCString const g_strAction_DoorClose;
SCRIPT_EXPORT extern bCString const g_strAction_CheckWall;
SCRIPT_EXPORT extern bCString const g_strAction_PickOre;
SCRIPT_EXPORT extern bCString const g_strAction_BreakDoor;
SCRIPT_EXPORT extern bCString const g_strAction_TelekinesisPull;
SCRIPT_EXPORT extern bCString const g_strAction_TelekinesisPush;

SCRIPT_EXPORT extern bCString const g_strPhase_Begin;
SCRIPT_EXPORT extern bCString const g_strPhase_End;
SCRIPT_EXPORT extern bCString const g_strPhase_Loop;
SCRIPT_EXPORT extern bCString const g_strPhase_Ambient;
SCRIPT_EXPORT extern bCString const g_strPhase_Run;
SCRIPT_EXPORT extern bCString const g_strPhase_Jump;
SCRIPT_EXPORT extern bCString const g_strPhase_Preach;
SCRIPT_EXPORT extern bCString const g_strPhase_Hit;
SCRIPT_EXPORT extern bCString const g_strPhase_Fail;

// EffectSystem: effects started by scripts are logged ("StartEffect:
// entity:name") and started as one-shot effects by the game's effect system
// (nothing when there is none or it does not know the name).
class SCRIPT_EXPORT EffectSystem
{
public:
    static void StartEffect(bCString const & a_strEffect, Entity const & a_Entity);
    // The image effect of that name (the image-filter admin's library, any
    // letter case) laid over the picture as the overlay effect: for the
    // duration (seconds; 0 or less: until stopped), blended in and out over
    // the two times. An unknown name, or no admin, leaves the overlay as it
    // is. StopImageEffect blends the running overlay out over its own
    // blend-out time (at once when that is 0). Traced ("StartImageEffect:
    // None:name:duration:in:out", "StopImageEffect:None").
    static void StartImageEffect(bCString const & a_strName, float a_fDuration, float a_fBlendInTime,
                                 float a_fBlendOutTime);
    static void StopImageEffect();
    // An effect started at a pose of the world ("StartEffect:None:name:x:y:z",
    // the pose's translation).
    static void StartEffect(bCString const & a_strEffect, bCMatrix const & a_matPose);
};

class SCRIPT_EXPORT PSAnimation
{
public:
    // A push of the body at the point (world units): a rag-doll spreads
    // it over its nearest bodies, a body without one takes it through its
    // rigid body as a force; nothing without either, or for a force or
    // point that is not finite. Traced as "AddForceAtPos:self:force
    // x:y:z:at x:y:z".
    void AddForceAtPos(bCVector const & a_vecForce, bCVector const & a_vecPosition) const;
    // The name of the bone of that index; empty without an actor or for an
    // index past its bones.
    bCString GetBoneName(int a_iBone) const;

    explicit PSAnimation(Entity const & a_Entity) : m_Entity(a_Entity) {}
    PSAnimation(PSAnimation const &)             = delete;
    PSAnimation & operator=(PSAnimation const &) = delete;

    int GetDirection() const { return 0; }
    // The navigation's current animation direction.
    void SetDirection(int a_iDirection);
    // The animation component active again (logged "Reactivate:self").
    void Reactivate();
    // The channel's motion ends over the blend time (seconds).
    void StopAni(int a_iMotion, float a_fBlend);
    // The next play instruction avoids the variation played last.
    void UseAmbientVariationExclusionForNextAnimation();
    // Whether the body still wants its death animation: true while the
    // animation kit is not there to say it has one playing.
    bool NeedsDeathAnimation() const { return true; }
    // The weight the motion type blends to over the blend time (seconds).
    void  SetTargetWeight(int a_iMotion, float a_fWeight, float a_fBlend);
    float GetTargetWeight(int a_iMotion) const;
    // The entity hangs at the slot (a bone of the actor) until removed.
    void AddAttachment(Entity const & a_Entity, bCString const & a_strSlot);
    void RemoveAttachment(Entity const & a_Entity);
    // Seconds into the motion of the type, and its length.
    float GetPlayTime(int a_iMotion) const;
    float GetMaxTime(int a_iMotion) const;
    // The motion of the type moves to that many seconds into it (kept
    // within its length; a time that is not finite is dropped); nothing
    // without an actor or a motion there. Logged "SetPlayTime:self:motion:
    // seconds".
    void SetPlayTime(int a_iMotion, float a_fSeconds);
    // The name of the motion of the type, also one whose play has ended
    // and holds its last frame; empty without an actor or a motion there.
    bCString GetMotionName(int a_iMotion) const;
    // --- test controls: the times a motion type answers with, and
    // forgetting every kept weight and time and every direct play.
    static void SetMotionTimes(Entity const & a_Entity, int a_iMotion, float a_fPlayTime, float a_fMaxTime);
    static void ForgetAnimations();
    // The pose kept while the actor is frozen, and the freeze itself, on
    // the entity's animation component: the static pose takes every node's
    // world matrix (nothing without an actor), is cleared unless the body
    // is dead, and a frozen actor is no longer processed. Nothing without
    // the component. Traced as "SaveStaticPose:self", "ClearStaticPose:self"
    // and "SetActorFrozen:self:0|1".
    void SaveStaticPose();
    void ClearStaticPose();
    void SetActorFrozen(bool a_bFrozen);

private:
    Entity m_Entity;
};

#endif

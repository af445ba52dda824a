#ifndef TS_PS_RANGED_H_INCLUDED
#define TS_PS_RANGED_H_INCLUDED

// What the ranged and magic scripts share: the elevation of a shot
// direction, safe normalisation, the player's aim from the camera and the
// orientation of a launched projectile.

#include <cstdint>

#include "Scripts/Script/ts_scriptentity.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"

// The elevation in degrees of a unit direction: 90 minus its angle to the
// up axis, within -80 to 80. The dot product is held to -1 to 1 first, so
// that rounding never makes the arc cosine undefined.
float g_RangedElevation(bCVector const & a_vecDirection);

// The direction normalised; a zero (or not finite) vector gives the
// fallback.
bCVector g_RangedNormalized(bCVector const & a_vecValue, bCVector const & a_vecFallback);

// The camera's position and view axis; false without a camera.
bool g_RangedCamera(bCVector & a_vecPosition, bCVector & a_vecView);

// The pose turned to look along the direction: x = up × d, y = d × x, z = d,
// normalised (the pose's own axes where the cross products vanish), at the
// translation.
bCMatrix g_RangedLookAlong(bCMatrix const & a_matPose, bCVector const & a_vecUp, bCVector const & a_vecDirection,
                           bCVector const & a_vecTranslation);

// --- the player's ranged and magic states ---
class gCScriptProcessingUnit;
struct gScriptRunTimeSingleState;
template <typename T> class bTObjStack;

// "Back to normal": the player's ordinary state in the routine mode.
void g_RangedBackToNormal(Entity const & a_Self);

// The ranged camera: the player as both camera targets with the offset
// (0, 200, 0), then the camera by name; with a_bWhenNotCurrent nothing
// when that camera is current already.
void g_RangedCameraByName(Entity const & a_Self, char const * a_pcCamera, bool a_bWhenNotCurrent);

// Starts the combat move on self's combat component; false while the
// state must wait for it.
bool g_RangedStartMove(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                       Entity const & a_Self, int a_iMove);

// The requests every ranged loop shares: jump back, the side steps and
// the jumps set their states; quick use 24 to 34 uses a quick slot; 35 to
// 39 run the page scripts. True when the request was one of them.
bool g_RangedCommonRequest(Entity const & a_Self, int a_iRequest);

// --- bow and crossbow ---
// Takes the ranged weapon of that use type into the left hand unless the
// player holds it in the ranged mode already; without such a weapon in
// the ranged-weapon slot the player goes back to normal (a_bNormal). False
// while the state must wait for the hands.
bool g_RangedTakeWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Self, int a_iWeaponUse, bool & a_bNormal);
// Makes sure ammunition of that use type is equipped (a stack of the
// template when the slot holds none); false, with the voice line and the
// log text, when there is none.
bool g_RangedAssureAmmo(Entity const & a_Self, int a_iAmmoUse, char const * a_pcTemplate, char const * a_pcNoAmmo,
                        char const * a_pcLogText);
// Whether the right hand holds an item of that use type; whether both
// ranged slots hold a stack.
bool g_RangedHolds(Entity const & a_Self, int a_iUseType);
bool g_RangedSlotsFilled(Entity const & a_Self);
// Standing animation state and the movement mode.
void g_RangedStand(Entity const & a_Self, int a_iMovementMode);
// The input script of bow and crossbow; the crossbow queues the attack
// and toggles the sniper mode on the action keys' presses.
TSI32 g_RangedHandleInput(Entity const & a_Self, Entity const & a_Other, std::intptr_t a_iArgument, bool a_bCrossBow);

// --- spells ---
struct gSCombatMoveShootArgs;
class Template;

// The stack in the magic equip slot (11) and its template item, whose cast
// information tells the spell's states.
int      g_MagicSpellStack(Entity const & a_Caster);
Template g_MagicSpell(Entity const & a_Caster);

// A projectile template as a move hands it (the move's other entity);
// none for anything else.
Template g_ProjectileTemplateOf(Entity const & a_Other);

// Aims a new spell projectile from s and shoots it. The player aims along
// the camera's view, starting where the view meets the plane 100 in front
// of s across the caster's forward axis (so that nothing between camera
// and caster is the aim), at the first obstacle; its distance to s less
// the cut becomes the projectile's distance to impact. Others take the
// flight path's direction to their target, or straight at it. The
// projectile starts the offset along the direction from s.
void g_MagicLaunch(Entity const & a_Caster, Entity const & a_Projectile, bCVector const & a_vecStart,
                   float a_fImpactCut, float a_fStartOffset, gSCombatMoveShootArgs const & a_Shot);

#endif

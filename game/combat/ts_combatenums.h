#ifndef TS_COMBATENUMS_H_INCLUDED
#define TS_COMBATENUMS_H_INCLUDED

// The enumerations of the combat framework that are stored as properties or
// key the moves of styles and species. Every one is 32-bit; a stored number
// outside its list keeps its number (its text is then the type's name).
// The walk mode a fight AI uses is gEWalkMode (game/npc/ts_walkmode.h).

#include "bedrock/kernel/ts_types.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "game_export.h"

// The kinds of combat move. 1 to 5 are the attacks; a style answers the
// style keys, the species the stumble, jump and strafe keys.
enum gECombatMove : TSI32
{
    gECombatMove_None                = 0,
    gECombatMove_Attack              = 1,
    gECombatMove_AttackSec           = 2,
    gECombatMove_AttackAlt           = 3,
    gECombatMove_AttackLeft          = 4,
    gECombatMove_AttackRight         = 5,
    gECombatMove_StrafeAttackLeft    = 6,
    gECombatMove_StrafeAttackRight   = 7,
    gECombatMove_StormAttack         = 8,
    gECombatMove_CounterParade       = 9,
    gECombatMove_Parade              = 10,
    gECombatMove_AttackStumble       = 11,
    gECombatMove_AttackStumbleLeft   = 12,
    gECombatMove_AttackStumbleRight  = 13,
    gECombatMove_ParadeStumble       = 14,
    gECombatMove_ParadeStumbleHeavy  = 15,
    gECombatMove_Finishing           = 16,
    gECombatMove_MoveWait            = 17,
    gECombatMove_MoveGoTo            = 18,
    gECombatMove_MoveStormTo         = 19,
    gECombatMove_MoveGoFwd           = 20,
    gECombatMove_MoveGoBack          = 21,
    gECombatMove_MoveGoLeft          = 22,
    gECombatMove_MoveGoRight         = 23,
    gECombatMove_JumpBack            = 24,
    gECombatMove_Stumble             = 25,
    gECombatMove_StumbleLight        = 26,
    gECombatMove_StumbleHeavy        = 27,
    gECombatMove_StumbleOverlay      = 28,
    gECombatMove_StumbleOverlayLight = 29,
    gECombatMove_StumbleOverlayHeavy = 30,
    gECombatMove_StumbleBack         = 31,
    gECombatMove_StumbleDown         = 32,
    gECombatMove_StumbleDownBack     = 33,
    gECombatMove_StumbleDead         = 34,
    gECombatMove_StumbleDeadBack     = 35,
    gECombatMove_StrafeLeft          = 36,
    gECombatMove_StrafeRight         = 37,
    gECombatMove_Aim                 = 38,
    gECombatMove_Sniper              = 39,
    gECombatMove_Reload              = 40,
    gECombatMove_Count               = 41
};

// What a move is.
enum gECombatAction : TSI32
{
    gECombatAction_None    = 0,
    gECombatAction_Attack  = 1,
    gECombatAction_Parade  = 2,
    gECombatAction_Stumble = 3
};

// The pose a style's movement animation plays with.
enum gECombatPose : TSI32
{
    gECombatPose_P0 = 0,
    gECombatPose_P1 = 1,
    gECombatPose_P2 = 2
};

// A set of bits: a parade type parries an attack type that is not None and
// whose bits all lie in it (Shield parries everything but magic).
enum gECombatParadeType : TSI32
{
    gECombatParadeType_None    = 0,
    gECombatParadeType_Fist    = 1,
    gECombatParadeType_Weapon  = 2,
    gECombatParadeType_Magic   = 4,
    gECombatParadeType_Ranged  = 8,
    gECombatParadeType_Monster = 16,
    gECombatParadeType_Shield  = 27
};

// The combat mode a style puts its fighter in.
enum gECombatMode : TSI32
{
    gECombatMode_None   = 0,
    gECombatMode_Carry  = 1,
    gECombatMode_Melee  = 2,
    gECombatMode_Ranged = 3,
    gECombatMode_Magic  = 4,
    gECombatMode_Cast   = 5
};

TS_DECLARE_PROPERTY_ENUM(gECombatMove)
TS_DECLARE_PROPERTY_ENUM(gECombatAction)
TS_DECLARE_PROPERTY_ENUM(gECombatPose)
TS_DECLARE_PROPERTY_ENUM(gECombatParadeType)
TS_DECLARE_PROPERTY_ENUM(gECombatMode)

// Instantiated once, with the combat styles and weapon configurations.
extern template class GAME_EXPORT bTPropertyContainer<gECombatPose>;
extern template class GAME_EXPORT bTPropertyContainer<gECombatParadeType>;
extern template class GAME_EXPORT bTPropertyContainer<gECombatMode>;

#endif

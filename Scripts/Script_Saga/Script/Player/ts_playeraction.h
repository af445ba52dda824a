#ifndef TS_PLAYERACTION_H_INCLUDED
#define TS_PLAYERACTION_H_INCLUDED

// The player's action requests: what the key handler and the player
// states' input scripts queue in the player's action buffer and the player
// states' loops carry out on their next step.

#include "bedrock/kernel/ts_types.h"

enum gEPlayerAction : TSI32
{
    gEPlayerAction_None              = 0,
    gEPlayerAction_Attack            = 1,
    gEPlayerAction_AttackSec         = 2,
    gEPlayerAction_AttackRight       = 3,
    gEPlayerAction_AttackLeft        = 4,
    gEPlayerAction_StormAttack       = 5,
    gEPlayerAction_StrafeAttackLeft  = 6,
    gEPlayerAction_StrafeAttackRight = 7,
    gEPlayerAction_JumpBack          = 8,
    gEPlayerAction_StrafeLeft        = 9,
    gEPlayerAction_StrafeRight       = 10,
    gEPlayerAction_Finishing         = 11,
    gEPlayerAction_Parade            = 12,
    gEPlayerAction_CounterParade     = 13,
    gEPlayerAction_CounterAttack     = 14,
    gEPlayerAction_ToggleSniper      = 17,
    gEPlayerAction_MagicShoot        = 18,
    gEPlayerAction_Cast              = 19,
    gEPlayerAction_Jump              = 20,
    gEPlayerAction_JumpUp            = 21,
    gEPlayerAction_Primary           = 22,
    gEPlayerAction_Secondary         = 23,
    gEPlayerAction_WeaponMode        = 24,
    gEPlayerAction_QuickUse1         = 25, // ... QuickUse9 = 33
    gEPlayerAction_QuickUse0         = 34,
    gEPlayerAction_QuickBar          = 35,
    gEPlayerAction_Inventory         = 36,
    gEPlayerAction_Map               = 37,
    gEPlayerAction_Log               = 38,
    gEPlayerAction_Equipment         = 39
};

#endif

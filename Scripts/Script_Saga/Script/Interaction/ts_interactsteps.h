#ifndef TS_INTERACTSTEPS_H_INCLUDED
#define TS_INTERACTSTEPS_H_INCLUDED

// The pieces every player interaction is built from.
//
// gSInteractArgs: the self (the actor), other (the object) and integer of
// the argument record (gSAIScriptArgs) of the top stack element; with no
// record, or one of another kind, both handles are empty and the integer 0.
//
// The steps (each returns true when what it started finished within the
// call, so that the caller goes on; false when the caller must yield and is
// resumed after the step):
// - g_InteractGoto: the walk to the object ("PreInteract_Player_Goto" with
//   a new record (player, object, 0));
// - g_InteractEmptyHands: "_AI_HoldInventoryItems" (player, -1, -1, false);
// - g_InteractHoldTools: "_AI_HoldItems" with two templates (no template
//   for an empty hand);
// - g_InteractChangeAction: "_AI_ChangeAction" (player, object, new action,
//   the player's current action);
// - g_InteractAniStateAction: "_AI_AniStateAction" (player, object, action,
//   the animation state twice);
// - g_InteractPlay: the play-animation instruction of the animation, with
//   the partner (or none), speed 1.
// g_InteractPlainAni: the name of the plain animation of an action and a
// phase (direction, true, pose 0, animation state 30).
//
// The endings: g_InteractEnd puts the user's page mode back, the camera on
// the player (offset g_vecCameraOffset) with the named camera, and lets the
// routine choose again; g_InteractEndWithoutRoutine does the first two with
// "cam_normal_fix" for an interaction that ends early on its own path (its
// caller then goes on as its path says).

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "bedrock/container/ts_objstack.h"
#include "bedrock/math/ts_vector.h"
#include "game/script/ts_scriptruntimesinglestate.h"

class gCScriptProcessingUnit;

// (0, 200, 0): where the camera looks at the player from, centimetres.
extern bCVector const g_vecCameraOffset;

struct gSInteractArgs
{
    Entity Self;
    Entity Other;
    TSI32  Param = 0;

    explicit gSInteractArgs(bTObjStack<gScriptRunTimeSingleState> & a_Stack);
};

TSBool   g_InteractGoto(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                        Entity const & a_Player, Entity const & a_Object);
TSBool   g_InteractEmptyHands(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              Entity const & a_Player);
TSBool   g_InteractHoldTools(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                             Entity const & a_Player, Template const & a_Left, Template const & a_Right);
TSBool   g_InteractChangeAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                                Entity const & a_Player, Entity const & a_Object, bCString const & a_strAction);
TSBool   g_InteractAniStateAction(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                                  Entity const & a_Player, Entity const & a_Object, bCString const & a_strAction,
                                  TSI32 a_iAniState);
bCString g_InteractPlainAni(Entity const & a_Player, bCString const & a_strAction, bCString const & a_strPhase,
                            int a_iDirection = 1);
TSBool   g_InteractPlay(gCScriptProcessingUnit * a_pUnit, Entity const & a_Player, Entity const & a_Partner,
                        bCString const & a_strAnimation);

void g_InteractEnd(Entity const & a_Player, char const * a_pcCamera);
void g_InteractEndWithoutRoutine(Entity const & a_Player);

#endif

#ifndef TS_SHAREDFUNCTIONS_H_INCLUDED
#define TS_SHAREDFUNCTIONS_H_INCLUDED

// The plain functions many scripts share:
// - input timing: a double tap of an action key (pressed again within
//   0.2 s of a release that followed a hold of under 0.2 s), a key held or
//   released under 0.1 s ago;
// - the player's pending action request (gSPlayerActionBuffer), his focus
//   target and his movement mode from the keys held;
// - voice lines: the player's (never the same line twice within a second)
//   and the NPCs' through a limiter of 32 slots shared by all speakers (a
//   slot is an occasion: a reason, or the fixed slots 1 to 3), each
//   remembering when a line was last said through it and its priority;
//   a line may repeat within a slot's interval only when it outranks the
//   last. A slot outside the 32 (a reason read from data) says nothing;
// - the security level of the place an entity stands at;
// - searches of the world: the nearest item two tests accept, the nearest
//   NPC in an AI mode targeting an entity, a smalltalk partner.
// Variants of a line are the base name with a two-digit number, drawn at
// random and never the same twice in a row.
//
// Main thread only; the buffer, the limiter and the variant memories are
// plain values of the library, not saved.

#include <vector>

#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/AI/ts_opencontaineraction.h"
#include "game/movement/ts_movementtypes.h"

// The security level of a place.
enum gESecurityLevel : TSI32
{
    gESecurityLevel_None        = 0,
    gESecurityLevel_Public      = 1,
    gESecurityLevel_Watched     = 2,
    gESecurityLevel_Forbidden   = 3,
    gESecurityLevel_Inquisition = 4
};

// --- input timing ---
bool IsActionKeyDoubleTap(gSAction const & a_Event);
bool IsActionKeyHeldOrJustReleased(gSAction const & a_Event, gEActionKey a_enuKey);

// --- the player's action request ---
struct gSPlayerActionRequest
{
    TSI32  m_iAction          = 0;
    TSI32  m_iFirstParameter  = -1;
    TSI32  m_iSecondParameter = 0;
    Entity m_Target;
};

struct gSPlayerActionBuffer
{
    static void SetAction(Entity const & a_Entity, TSI32 a_iAction);
    static void SetActionWithSecondParameter(Entity const & a_Entity, TSI32 a_iAction, TSI32 a_iSecond);
    static void SetActionWithFirstParameter(Entity const & a_Entity, TSI32 a_iAction, TSI32 a_iFirst);
    static void SetActionWithTargetOnly(Entity const & a_Entity, TSI32 a_iAction, Entity const & a_Target);
    static void SetActionWithTarget(Entity const & a_Entity, TSI32 a_iAction, TSI32 a_iSecond, Entity const & a_Target);
    // Of the first queued request: 0, -1, 0 and None when there is none.
    static TSI32  GetAction(Entity const & a_Entity);
    static TSI32  GetActionParam(Entity const & a_Entity);
    static TSI32  GetActionSecondParam(Entity const & a_Entity);
    static Entity GetActionTarget(Entity const & a_Entity);
    // Only for the player.
    static void RemoveFirst(Entity const & a_Entity);
    static void Clear(Entity const & a_Entity);
    static void Replace(Entity const & a_Entity, gSPlayerActionRequest const & a_Request);
    // The pending fields and the queue as at start.
    static void Reset();
};

// --- the player's focus and movement ---
void UpdatePlayerFocusTarget(Entity const & a_Entity, bool a_bAlign, bool a_bKeep);
void UpdatePlayerMovementMode(Entity const & a_Entity, bool a_bAlign, bool a_bKeep);

// --- voice lines ---
bool PlayerSaySVM(bCString const & a_strName, TSI32 a_iVariants);
bool PlayerSaySVMLine(bCString const & a_strName);
bool SaySVMLimited(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName, TSI32 a_iPriority,
                   TSF32 a_fInterval, TSI32 a_iVariants, TSI32 a_iSlot, bool a_bFlag);
bool SaySVMLimitedByReason(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                           TSI32 a_iPriority, TSF32 a_fInterval, TSI32 a_iVariants);
bool SaySVMLimitedByReasonSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                 TSI32 a_iPriority, TSF32 a_fInterval);
bool SaySVMLimitedByReasonFlagged(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                  TSI32 a_iPriority, TSF32 a_fInterval, TSI32 a_iVariants);
bool SaySVMLimitedByReasonFlaggedSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                        TSI32 a_iPriority, TSF32 a_fInterval);
bool SaySVMLimitedSlot1(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants);
bool SaySVMLimitedSlot1Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName);
bool SaySVMLimitedSlot2(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants);
bool SaySVMLimitedSlot2Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName);
bool SaySVMLimitedSlot3(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                        TSI32 a_iVariants);
bool SaySVMLimitedSlot3Single(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName);
// The slots, the variant memories and the player's last line as at start.
void ResetVoiceLineMemory();

// --- places and searches ---
gESecurityLevel EvaluateStoryLocation(Entity const & a_Entity);
Entity          FindNearestItem(Entity const & a_A, bCString const & a_strTestA, Entity const & a_B,
                                bCString const & a_strTestB);
Entity          FindNearestNPCInAIModeTargeting(TSI32 a_iMode, Entity const & a_Entity);
Entity          FindNearestAttacker(Entity const & a_Entity);
Entity          GetPlayerAttackerOrSelf(Entity const & a_Entity);
bool FindSmalltalkPartner(Entity const & a_Self, Entity const & a_Place, Entity & a_Partner, Entity & a_Point);

#endif

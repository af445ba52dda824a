#ifndef TS_SHAREDPENDING_H_INCLUDED
#define TS_SHAREDPENDING_H_INCLUDED

// Shared script functions the NPC AI scripts call that belong with the
// library's shared player, voice-line and location functions; they stand
// here, with the least answers the AI scripts need, until those arrive,
// and are then removed:
// - EvaluateStoryLocation: the security level of the entity's place; 0 (no
//   marker, no zone) for every entity.
// - FindNearestAttacker: the nearest NPC in Attack whose current target is
//   the entity; None without one. GetPlayerAttackerOrSelf: for the player
//   that attacker, for anyone else the entity itself.
// - SaySVMLimited and its ByReason wrappers (slot: the speaker's Reason):
//   logged as "SaySVMLimited:speaker:listener:line:priority:interval:
//   variants:slot:flag" (ScriptLog) and handled (true) unless the line is
//   empty; no line is spoken.

#include "platform/script/ts_scriptentity.h"

class bCString;

int    EvaluateStoryLocation(Entity const & a_Entity);
Entity FindNearestAttacker(Entity const & a_Entity);
Entity GetPlayerAttackerOrSelf(Entity const & a_Entity);
bool   SaySVMLimited(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName, int a_iPriority,
                     float a_fInterval, int a_iVariants, int a_iSlot, bool a_bFlag);
bool   SaySVMLimitedByReason(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                             int a_iPriority, float a_fInterval, int a_iVariants);
bool   SaySVMLimitedByReasonSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                   int a_iPriority, float a_fInterval);

#endif

#ifndef TS_PARTYCOMMANDS_H_INCLUDED
#define TS_PARTYCOMMANDS_H_INCLUDED

// The party commands dialogue infos run on their NPC (join, dismiss, wait,
// guide), also callable by name, and the tests they rest on. Each command
// tells the game log what happened: the localised text of its key with
// "$(name)" replaced by the NPC's focus name.

#include "Scripts/Script/ts_scriptentity.h"

class bCString;

// Whether the entity is a member of the player's party (never the player).
bool g_IsInPlayerParty(Entity const & a_Entity);
// The localised text of the key, "$(name)" replaced by the focus name of
// the entity (empty for none), printed to the game log with the type.
void g_PrintPartyMessage(char const * a_pcKey, Entity const & a_NameOf, int a_iType);
// The commands "DismissPlayerParty" (the NPC leaves the player's party: no
// party, not waiting, no member type) and "WaitPlayerParty", with their
// messages.
void g_DismissPlayerParty(Entity const & a_Npc);
void g_WaitPlayerParty(Entity const & a_Npc);

#endif

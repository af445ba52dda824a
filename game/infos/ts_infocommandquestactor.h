#ifndef TS_INFOCOMMANDQUESTACTOR_H_INCLUDED
#define TS_INFOCOMMANDQUESTACTOR_H_INCLUDED

// What the two quest-actor commands (AddQuestActor, RemoveQuestActor) share:
// their validation and their one-line form of three words with single
// blanks between them: the quest name (or "QUESTNAME"), the actor's entity
// name (or "ACTORNAME") and "Client", "Target" or "invalid" for the actor
// type. Read back, the placeholders stay as they are (validation then
// reports them) and a third word other than exactly "Client" or "Target"
// leaves the type Client.

#include "bedrock/kernel/ts_string.h"

class gCQuestActor;

// A quest name, an actor name (neither a placeholder) and an actor type
// must be given; all three are checked and reported in that order.
bool g_QuestActorCommandIsValid(bCString & a_strMessages, bCString const & a_strQuest, gCQuestActor const & a_Actor);
bCString g_QuestActorCommandToString(bCString const & a_strQuest, gCQuestActor const & a_Actor);
// The quest name and the entity name are reset quietly; the type's reset,
// like every change the text makes to the actor, is announced on the actor.
void g_QuestActorCommandFromString(bCString const & a_strText, bCString & a_strQuest, gCQuestActor & a_Actor);

#endif

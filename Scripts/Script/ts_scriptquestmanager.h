#ifndef TS_SCRIPTQUESTMANAGER_H_INCLUDED
#define TS_SCRIPTQUESTMANAGER_H_INCLUDED

// QuestManager: the scripting library's access to the game's quests, by
// quest name. Each call answers false while the game has no quest manager
// or the name names no quest. How each maps onto the game:
// - RunQuest, OpenQuest, SucceedQuest, FailQuest: the manager's operations
//   of those names (RunQuest acts on an Open quest only, OpenQuest reopens
//   any with its counters emptied);
// - CloseQuest: the manager's CloseQuest with messages (Open becomes
//   Obsolete, Running Cancelled);
// - CancelQuest: the quest's own cancelling (Open becomes Obsolete, any
//   other status Cancelled where the status machine allows it);
// - IsRunning (status Running), IsFinished (a final state), IsSucceeded
//   (Success or Won);
// - InsertQuestActor: the manager's, an actor of the entity and type;
// - OnNPCKilled, OnNPCDefeated, OnEnter, OnLeave: the manager's events of
//   those names for the entity (false for a null entity).
//
// Main thread only.

#include "script_export.h"

class bCString;
class eCEntity;

class SCRIPT_EXPORT QuestManager
{
public:
    static bool RunQuest(bCString const & a_strQuest);
    static bool OpenQuest(bCString const & a_strQuest);
    static bool SucceedQuest(bCString const & a_strQuest);
    static bool FailQuest(bCString const & a_strQuest);
    static bool CloseQuest(bCString const & a_strQuest);
    static bool CancelQuest(bCString const & a_strQuest);
    static bool IsRunning(bCString const & a_strQuest);
    static bool IsFinished(bCString const & a_strQuest);
    static bool IsSucceeded(bCString const & a_strQuest);
    // a_iActorType: 0 client, 1 target.
    static bool InsertQuestActor(bCString const & a_strQuest, bCString const & a_strEntity, int a_iActorType);
    static bool OnNPCKilled(eCEntity const * a_pEntity);
    static bool OnNPCDefeated(eCEntity const * a_pEntity);
    static bool OnEnter(eCEntity const * a_pEntity, bCString const & a_strArea);
    static bool OnLeave(eCEntity const * a_pEntity, bCString const & a_strArea);
};

#endif

#ifndef TS_QUESTMANAGER_H_INCLUDED
#define TS_QUESTMANAGER_H_INCLUDED

// gCQuestManager: the quests. Only what the save games and the front end's
// new game call is declared so far, and the game has no quest module yet: GetInstance answers null, and a
// save then records chapter 0. The quests' own work replaces this
// declaration.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "game_export.h"

class gCQuest;

class GAME_EXPORT gCQuestManager
{
public:
    // Null while the game has no quest module.
    static gCQuestManager * GetInstance();

    virtual ~gCQuestManager();

public:
    virtual TSU32 GetCurrentChapter() const = 0;
    // Reads the quests afresh (a new game in the world that is current).
    virtual TSBool ReadQuests() = 0;
    // The quest of the name; none here (no quest library is read yet).
    virtual gCQuest * GetQuest(bCString const & a_strName) const;
};

#endif

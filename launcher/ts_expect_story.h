#ifndef TS_EXPECT_STORY_H_INCLUDED
#define TS_EXPECT_STORY_H_INCLUDED

// The play scripts' expectations of the story's progress beyond its quests
// (ts_playscript.cpp hands each such step here).

#include <string>

#include "bedrock/kernel/ts_types.h"

// "expect chapter <n>": the game's chapter, the quest manager's, whose
// bounds the infos and quests follow and which a save keeps; empty when it
// is that one, else what was found.
std::string g_PlayCheckChapter(TSI32 a_iChapter);

#endif

#ifndef TS_NPCINFOLOCSTRING_H_INCLUDED
#define TS_NPCINFOLOCSTRING_H_INCLUDED

// gCNPCInfoLocString: the description of a note about a character, held by
// its key in the "npcInfo" localisation table. New keys are composed as every
// localised string's are (computer name, time, counter). Main thread only.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_locstring.h"
#include "game_export.h"

class GAME_EXPORT gCNPCInfoLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;

public:
    // "npcInfo:NPCINFO_".
    bCString GetPrefix() const override;
};

#endif

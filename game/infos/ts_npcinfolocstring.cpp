/*
 * Supplies the prefix under which the keys of character notes are composed.
 */
#include "game/infos/ts_npcinfolocstring.h"

bCString gCNPCInfoLocString::GetPrefix() const
{
    static bCString const s_strPrefix("npcInfo:NPCINFO_");
    return s_strPrefix;
}

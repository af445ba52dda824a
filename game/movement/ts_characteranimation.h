#ifndef TS_CHARACTERANIMATION_H_INCLUDED
#define TS_CHARACTERANIMATION_H_INCLUDED

// gCCharacterAnimation: the process-wide cache of characters' motion sets,
// one owned record per actor and motion set, filled on demand and emptied
// when the scripts shut down, and the process-wide switch that mixes walk
// animations. Main thread only.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class GAME_EXPORT gCCharacterAnimation
{
public:
    struct SRecord
    {
        bCString               m_strActor;
        bCString               m_strMotionSet;
        bTPtrArray<bCString *> m_arrMotions; // the motion table, owned
        ~SRecord();
    };

    // The record of the actor and motion set (case-insensitive), made empty
    // on first use; null for an empty actor or motion-set name.
    static SRecord * GetRecord(bCString const & a_strActor, bCString const & a_strMotionSet);
    static SRecord * FindRecord(bCString const & a_strActor, bCString const & a_strMotionSet);
    static TSI32     GetRecordCount();
    // Deletes every record.
    static void ClearCache();

    static TSBool IsWalkAnimationMixingEnabled();
    static void   EnableWalkAnimationMixing(TSBool a_bEnable);
    // Flips the switch and answers the new state.
    static TSBool ToggleWalkAnimationMixing();
};

#endif

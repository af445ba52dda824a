/*
 * Finds who is attacking an entity and turns requests for voice lines into log records. The two
 * shorter voice-line functions only fill in arguments and end in SaySVMLimited, which does the
 * logging and decides the result.
 */
#include "Scripts/Script_Saga/Script/AI/ts_sharedpending.h"

#include <string>

#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "bedrock/kernel/ts_string.h"
#include "platform/script/ts_scriptlog.h"

int EvaluateStoryLocation(Entity const &)
{
    return 0;
}

Entity FindNearestAttacker(Entity const & a_Entity)
{
    Entity Nearest;
    float  fNearest = 0.0f;
    for (Entity const & Npc : Entity::GetNPCs())
    {
        // For None as the argument every NPC is skipped, so the result is None too.
        if (AIModeOf(Npc) != gEAIMode_Attack || AITargetOf(Npc) != a_Entity || a_Entity == None)
            continue;
        float const fDistance = Npc.GetDistanceTo(a_Entity);
        // The first match is taken whatever its distance; after that only a strictly smaller one
        // replaces it. Distances 300, 120 and 120 give the second NPC.
        if (Nearest == None || fDistance < fNearest)
        {
            Nearest  = Npc;
            fNearest = fDistance;
        }
    }
    return Nearest;
}

Entity GetPlayerAttackerOrSelf(Entity const & a_Entity)
{
    // A player whom nobody attacks yields None, so callers must be ready for it.
    return a_Entity.IsPlayer() ? FindNearestAttacker(a_Entity) : a_Entity;
}

bool SaySVMLimited(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName, int a_iPriority,
                   float a_fInterval, int a_iVariants, int a_iSlot, bool a_bFlag)
{
    if (a_strName.IsEmpty())
        return false;
    bCString strInterval;
    // %g drops trailing zeros: 3.0 is logged as 3, and 2.5 stays 2.5.
    strInterval.Format("%g", a_fInterval);
    ScriptLog::Record("SaySVMLimited", a_Speaker,
                      {ScriptLog::NameOf(a_Listener), a_strName.GetText(), std::to_string(a_iPriority),
                       strInterval.GetText(), std::to_string(a_iVariants), std::to_string(a_iSlot),
                       a_bFlag ? "1" : "0"});
    return true;
}

bool SaySVMLimitedByReason(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                           int a_iPriority, float a_fInterval, int a_iVariants)
{
    // The Reason is read from the speaker at the moment of the call and passed as the integer
    // slot.
    return SaySVMLimited(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, a_iVariants, AIReasonOf(a_Speaker),
                         false);
}

bool SaySVMLimitedByReasonSingle(Entity const & a_Speaker, Entity const & a_Listener, bCString const & a_strName,
                                 int a_iPriority, float a_fInterval)
{
    return SaySVMLimitedByReason(a_Speaker, a_Listener, a_strName, a_iPriority, a_fInterval, 1);
}

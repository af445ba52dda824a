/*
 * Turns resource enumeration values into display text through tables indexed by the value.
 */
#include "engine/components/resource/ts_resourcetypes.h"

// The order must follow eEResourceType. A kind added there without a name here leaves a null entry
// at the end.
char const * const g_ppszResourceTypes[eEResourceType_Count] = {
    "Image", "Material", "Mesh", "Motion", "MotionActor", "Sound", "SpeedTree", "CollisionMesh"};

namespace
{
    char const * const g_pcInvalid = "<<invalid>>";
}

char const * g_GetResourceStateName(eEResourceState a_enuState)
{
    static char const * const s_apcNames[] = {"Failed", "Unloaded", "Pending", "Loaded", "Static"};
    // The unsigned cast lets one comparison catch both ends: -1 becomes 4294967295 and gives the
    // invalid text. Names must stay in enumeration order; a new state without one also reads as
    // invalid.
    TSU32 const               u32Index     = static_cast<TSU32>(a_enuState);
    return u32Index < sizeof(s_apcNames) / sizeof(s_apcNames[0]) ? s_apcNames[u32Index] : g_pcInvalid;
}

char const * g_GetResourceFileStateName(eEResourceFileState a_enuState)
{
    static char const * const s_apcNames[] = {"ok",
                                              "raw file missing",
                                              "compiled file missing",
                                              "compiled file invalid",
                                              "compiled file outdated",
                                              "version mismatch",
                                              "revision mismatch"};
    TSU32 const               u32Index     = static_cast<TSU32>(a_enuState);
    return u32Index < sizeof(s_apcNames) / sizeof(s_apcNames[0]) ? s_apcNames[u32Index] : g_pcInvalid;
}

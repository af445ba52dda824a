#ifndef TS_RESOURCETYPES_H_INCLUDED
#define TS_RESOURCETYPES_H_INCLUDED

// The enumerations every resource, cache and report shares, with the
// display names statistics and dumps show.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

// The kinds; the value indexes the resource module's list of caches.
enum eEResourceType : TSI32
{
    eEResourceType_Image         = 0,
    eEResourceType_Material      = 1,
    eEResourceType_Mesh          = 2,
    eEResourceType_Motion        = 3,
    eEResourceType_MotionActor   = 4,
    eEResourceType_Sound         = 5,
    eEResourceType_SpeedTree     = 6,
    eEResourceType_CollisionMesh = 7,
    eEResourceType_Count         = 8
};

// "Image", "Material", "Mesh", "Motion", "MotionActor", "Sound", "SpeedTree", "CollisionMesh".
ENGINE_EXPORT extern char const * const g_ppszResourceTypes[eEResourceType_Count];

enum eEResourceState : TSI32
{
    eEResourceState_Failed   = 0, // the compiled file is missing, unreadable or invalid
    eEResourceState_Unloaded = 1, // header known, data not in memory
    eEResourceState_Pending  = 2, // data queued for an asynchronous read
    eEResourceState_Loaded   = 3, // data in memory and charged to the cache
    eEResourceState_Static   = 4  // built in memory by a caller, owned by it until released
};

// The result of reading a compiled resource file.
enum eEResourceFileState : TSI32
{
    eEResourceFileState_Ok               = 0,
    eEResourceFileState_RawFileMissing   = 1,
    eEResourceFileState_FileMissing      = 2,
    eEResourceFileState_FileInvalid      = 3,
    eEResourceFileState_FileOutdated     = 4,
    eEResourceFileState_VersionMismatch  = 5,
    eEResourceFileState_RevisionMismatch = 6
};

// How data is requested: at once on the calling thread, or queued as an
// asynchronous read; any other value requests nothing.
enum eEResourceLoadMode : TSI32
{
    eEResourceLoadMode_Direct = 0,
    eEResourceLoadMode_Lazy   = 1
};

// Display names; a value outside the enumeration gives "<<invalid>>".
ENGINE_EXPORT char const * g_GetResourceStateName(eEResourceState a_enuState);
ENGINE_EXPORT char const * g_GetResourceFileStateName(eEResourceFileState a_enuState);

#endif

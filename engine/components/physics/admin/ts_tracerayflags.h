#ifndef TS_TRACERAYFLAGS_H_INCLUDED
#define TS_TRACERAYFLAGS_H_INCLUDED

// The flags of the physics scene's ray traces (the overlap queries use the
// shape-type bits and the two ignore bits only).

#include "bedrock/kernel/ts_types.h"

enum eETraceRayFlag : TSU32
{
    eETraceRayFlag_Static                 = 0x00001, // test static shapes
    eETraceRayFlag_Dynamic                = 0x00002, // test dynamic shapes (neither: no test)
    eETraceRayFlag_Filtered               = 0x00004, // first and nearest hit through the filter
    eETraceRayFlag_IgnoreNPCsAndEquipment = 0x00008,
    eETraceRayFlag_IgnoreItems            = 0x00010,
    eETraceRayFlag_FaceNormal             = 0x00020,
    eETraceRayFlag_Normal                 = 0x00040,
    eETraceRayFlag_Impact                 = 0x00080,
    eETraceRayFlag_Distance               = 0x00100,
    eETraceRayFlag_Material               = 0x00200,
    eETraceRayFlag_Shape                  = 0x00400,
    eETraceRayFlag_Actor                  = 0x00800,
    eETraceRayFlag_Unbounded              = 0x01000, // the direction is a unit vector, no length limit
    eETraceRayFlag_StaticSkipsPairTest    = 0x02000,
    eETraceRayFlag_CameraObstacles        = 0x04000,
    eETraceRayFlag_Water                  = 0x08000,
    eETraceRayFlag_IgnoreCreated          = 0x10000,
    eETraceRayFlag_IgnoreNPCs             = 0x20000
};

#endif

#ifndef TS_PHYSXCONTROL_H_INCLUDED
#define TS_PHYSXCONTROL_H_INCLUDED

// The test side of the physics stand-in: failures on demand, the version the
// loader accepts, control over the step, injected error reports, counters
// and the last parameters and descriptors passed. PhysXTest_Reset puts every
// switch back (version 0x02080100 accepted, no forced failure, the step on
// the worker and released at once) and zeroes the counters.

#include "platform/physx/ts_physx.h"

// The creations a test can make fail once.
enum
{
    PHYSXTEST_FAIL_SDK         = 0,
    PHYSXTEST_FAIL_SCENE       = 1,
    PHYSXTEST_FAIL_MESH        = 2, // triangle or convex mesh
    PHYSXTEST_FAIL_ACTOR       = 3,
    PHYSXTEST_FAIL_SHAPE       = 4,
    PHYSXTEST_FAIL_CCDSKELETON = 5,
    PHYSXTEST_FAIL_JOINT       = 6,
    PHYSXTEST_FAIL_COUNT       = 7
};

struct PhysXTestCounters
{
    // Live objects.
    NxU32 sdks, scenes, actors, shapes, triangleMeshes, convexMeshes, ccdSkeletons, joints, materials;
    // Queries.
    NxU32 raycastAny, raycastClosest, raycastAll, capsuleSweeps, boxSweeps, overlapLists, overlapChecks;
    // Steps taken, reports delivered, blocks taken and given back through the allocator.
    NxU32 steps, contactReports, triggerReports, allocations, frees;
};

struct PhysXTestLastCalls
{
    NxU32            sdkVersion;
    NxPhysicsSDKDesc sdkDesc;
    NxSceneDesc      sceneDesc;
    NxParameter      parameter;
    NxReal           parameterValue;
    NxReal           simulateStep;
    NxU32            actorFlags, bodyFlags, shapeCount;
};

extern "C"
{
    PHYSX_EXPORT void PhysXTest_Reset();
    PHYSX_EXPORT void PhysXTest_FailNext(int kind);
    PHYSX_EXPORT void PhysXTest_SetAcceptedVersion(NxU32 version);
    // While held, fetchResults answers false even when the step is done.
    PHYSX_EXPORT void PhysXTest_HoldStep(bool hold);
    // Steps run inside simulate on the caller's thread.
    PHYSX_EXPORT void PhysXTest_RunSynchronously(bool on);
    // Hands a report to the live SDK's output stream as the SDK would.
    PHYSX_EXPORT void PhysXTest_InjectError(NxErrorCode code, char const * message, char const * file, int line);
    PHYSX_EXPORT void PhysXTest_GetCounters(PhysXTestCounters * counters);
    PHYSX_EXPORT void PhysXTest_GetLastCalls(PhysXTestLastCalls * last);
    // Writes a contact stream with one shape pair, one patch of `normal` and
    // the points (separations <= 0) into `stream` (room for
    // 10 + 4 * count words); answers the words written.
    PHYSX_EXPORT NxU32 PhysXTest_BuildContactStream(NxShape * shape0, NxShape * shape1, NxVec3 const & normal,
                                                    NxVec3 const * points, NxReal const * separations, NxU32 count,
                                                    NxU32 * stream, NxU32 room);
}

#endif

#ifndef TS_ACTORTESTING_H_INCLUDED
#define TS_ACTORTESTING_H_INCLUDED

// The compiled data block of a finalised actor, as a motion-actor resource
// file holds it (no look-at constraints): for tests that save skeletons of
// their own under data/compiled.

#include <cstddef>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/resource/ts_motionactorresource2.h"
#include "platform/emfx/ts_emfx.h"
#include "platform/emfx/ts_emfxfile.h"

inline std::vector<TSU8> g_ActorDataBlock(AnimKit::Actor const & a_Actor)
{
    AnimKit::ByteArray arrActor;
    AnimKit::WriteActor(a_Actor, arrActor);
    bCMemoryStream Block;
    eCMotionActorResource2::WriteDataBlock(arrActor.data(), static_cast<TSU32>(arrActor.size()), nullptr, 0,
                                           bTObjArray<eAnimShared::eSLookAtConstraintData>(), Block);
    std::vector<TSU8> arrBytes(static_cast<std::size_t>(Block.GetSize()));
    Block.SetPosition(0, bEStreamSeekMode_Begin);
    Block.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
    return arrBytes;
}

#endif

#ifndef TS_CONTACTREPORT_H_INCLUDED
#define TS_CONTACTREPORT_H_INCLUDED

// eCContactReport: the physics scene's receiver of the SDK's contact
// reports, called on the main thread inside the scene's fetch (with the
// re-entrant scene lock held). A pair of two entities becomes OnTouch (start
// of touch), OnUntouch (end) and OnIntersect (touching) messages to the
// first dynamic entity of the two, then to the other when it is dynamic
// too, each naming the other and with an iterator of its own over the
// pair. Nothing is sent for one entity with itself, for an entity being
// killed on either side, or when an actor was released; then the
// survivor's collision-shape component counts its touching shapes as out
// of date.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCContactReport : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair & a_Pair, NxU32 a_u32Events) override;
    ~eCContactReport() override = default;
};

#endif

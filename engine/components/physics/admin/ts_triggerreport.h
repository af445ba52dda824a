#ifndef TS_TRIGGERREPORT_H_INCLUDED
#define TS_TRIGGERREPORT_H_INCLUDED

// eCTriggerReport: the physics scene's receiver of the SDK's trigger
// reports, called on the main thread inside the scene's fetch (with the
// re-entrant scene lock held). Enter, leave and stay become OnTouch,
// OnUntouch and OnIntersect of the trigger's entity, naming the other
// entity (null when it is not dynamic) with the other shape in its
// iterator; then of the other entity, when it is dynamic, naming the
// trigger's with the trigger shape. A trigger whose entity is not dynamic
// sends nothing.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCTriggerReport : public NxUserTriggerReport
{
public:
    void onTrigger(NxShape & a_TriggerShape, NxShape & a_OtherShape, NxTriggerFlag a_Status) override;
    ~eCTriggerReport() override = default;
};

#endif

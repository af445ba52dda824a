#ifndef TS_TRIGGERREPORT_H_INCLUDED
#define TS_TRIGGERREPORT_H_INCLUDED

// eCTriggerReport: the physics scene's receiver of the SDK's trigger
// reports, called on the main thread inside the scene's fetch. For now it
// takes the reports and passes nothing on: the intersect messages to
// entities come with the scene's report handling.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCTriggerReport : public NxUserTriggerReport
{
public:
    void onTrigger(NxShape & a_TriggerShape, NxShape & a_OtherShape, NxTriggerFlag a_Status) override;
    ~eCTriggerReport() override = default;
};

#endif

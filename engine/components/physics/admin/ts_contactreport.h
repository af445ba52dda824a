#ifndef TS_CONTACTREPORT_H_INCLUDED
#define TS_CONTACTREPORT_H_INCLUDED

// eCContactReport: the physics scene's receiver of the SDK's contact
// reports, called on the main thread inside the scene's fetch. For now it
// takes the reports and passes nothing on: the touch and untouch messages to
// entities come with the scene's report handling.

#include "engine_export.h"
#include "platform/physx/ts_physx.h"

class ENGINE_EXPORT eCContactReport : public NxUserContactReport
{
public:
    void onContactNotify(NxContactPair & a_Pair, NxU32 a_u32Events) override;
    ~eCContactReport() override = default;
};

#endif

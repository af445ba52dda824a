#include "engine/components/physics/admin/ts_triggerreport.h"

void eCTriggerReport::onTrigger(NxShape &, NxShape &, NxTriggerFlag) {}

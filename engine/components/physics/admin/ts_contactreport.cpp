#include "engine/components/physics/admin/ts_contactreport.h"

void eCContactReport::onContactNotify(NxContactPair &, NxU32) {}

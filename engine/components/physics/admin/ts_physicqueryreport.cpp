#include "engine/components/physics/admin/ts_physicqueryreport.h"

eCPhysicQueryReport::eCPhysicQueryReport()
{
    Invalidate();
}

eCPhysicQueryReport::~eCPhysicQueryReport() = default;

void eCPhysicQueryReport::Reset() {}

void eCPhysicQueryReport::Invalidate()
{
    Reset();
}

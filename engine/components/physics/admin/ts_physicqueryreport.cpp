#include "engine/components/physics/admin/ts_physicqueryreport.h"

eCPhysicQueryReport::eCPhysicQueryReport()
{
    Invalidate();
}

eCPhysicQueryReport::~eCPhysicQueryReport() = default;

void eCPhysicQueryReport::Reset()
{
    m_pEntity   = nullptr;
    m_pShape    = nullptr;
    m_vecImpact = bCVector(0.0f);
}

void eCPhysicQueryReport::Invalidate()
{
    Reset();
}

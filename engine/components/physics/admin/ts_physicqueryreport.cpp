/*
 * Holds the results of a physics query as single values plus parallel arrays, and clears them at
 * two depths. Reset prepares the report for another trace, while Invalidate also empties the
 * arrays through RemoveAll; construction, destruction and Destroy all go through Invalidate.
 */
#include "engine/components/physics/admin/ts_physicqueryreport.h"

eCPhysicQueryReport::eCPhysicQueryReport()
{
    // Gives the plain members their first defined values.
    Invalidate();
}

eCPhysicQueryReport::~eCPhysicQueryReport()
{
    Invalidate();
}

void eCPhysicQueryReport::Reset()
{
    m_bHit      = TSFalse;
    m_pEntity   = nullptr;
    m_pShape    = nullptr;
    m_pActor    = nullptr;
    m_eMaterial = eEShapeMaterial_None;
    m_vecImpact = m_vecFaceNormal = m_vecNormal = bCVector(0.0f);
    // Emptied, storage kept: the next trace fills them again.
    m_arrEntities.SetCount(0);
    m_arrShapes.SetCount(0);
    m_arrImpacts.SetCount(0);
    m_arrMaterials.SetCount(0);
    m_arrFaceNormals.SetCount(0);
    m_arrNormals.SetCount(0);
    m_arrDistances.SetCount(0);
}

void eCPhysicQueryReport::Invalidate()
{
    Reset();
    m_arrEntities.RemoveAll();
    m_arrShapes.RemoveAll();
    m_arrImpacts.RemoveAll();
    m_arrMaterials.RemoveAll();
    m_arrFaceNormals.RemoveAll();
    m_arrNormals.RemoveAll();
    m_arrDistances.RemoveAll();
    // The sweep normal and the distance are cleared here only; Reset leaves them as they are.
    m_vecSweepNormal = bCVector(0.0f);
    m_fDistance      = 0.0f;
}

void eCPhysicQueryReport::Destroy()
{
    Invalidate();
}

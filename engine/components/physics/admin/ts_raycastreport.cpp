/*
 * Runs each ray cast hit through a chain of filters and gathers the accepted ones in parallel
 * lists. Reset must come first, then SetOptions and the other filters, then the cast, since Reset
 * wipes whatever was set before it. During the cast the SDK calls onHit once per hit; true tells
 * it to go on and false to stop, so a rejected hit returns true as well. The getters then copy the
 * lists out.
 */
#include "engine/components/physics/admin/ts_raycastreport.h"

#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/admin/ts_tracerayflags.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

void eCRayCastReport::Reset()
{
    m_arrIgnore.SetCount(0);
    // StaticLight stands for "no property-set filter" here; onHit applies the filter only for
    // other values.
    m_enuPropertySetFilter = eEPropertySetType_StaticLight;
    m_bFirstHitMode        = TSFalse;
    m_arrEntities.SetCount(0);
    m_arrShapes.SetCount(0);
    m_arrImpacts.SetCount(0);
    m_arrNormals.SetCount(0);
    m_arrFaceNormals.SetCount(0);
    m_arrDistances.SetCount(0);
    m_arrMaterials.SetCount(0);
    m_bCollectImpacts         = TSTrue;
    m_bCollectNormals         = TSFalse;
    m_bCollectFaceNormals     = TSTrue;
    m_bCollectDistances       = TSTrue;
    m_bReportMaterial         = TSFalse;
    m_bIgnoreNPCsAndEquipment = TSFalse;
    m_bIgnoreNPCs             = TSFalse;
    m_bIgnoreItems            = TSFalse;
    m_bStaticSkipsPairTest    = TSFalse;
    m_bAcceptWater            = TSFalse;
    m_bAcceptCameraObstacles  = TSFalse;
    m_pPairEntity             = nullptr;
    m_bCollectShapes          = TSFalse;
    m_bIgnoreCreated          = TSFalse;
    m_pfnFilter               = nullptr;
    m_pScene                  = nullptr;
}

void eCRayCastReport::SetIgnoreEntities(bTPtrArray<eCGeometryEntity *> const & a_arrEntities)
{
    m_arrIgnore = a_arrEntities;
}

void eCRayCastReport::AddIgnoreEntity(eCGeometryEntity const * a_pEntity)
{
    if (a_pEntity)
        m_arrIgnore.Add(const_cast<eCGeometryEntity *>(a_pEntity));
}

void eCRayCastReport::SetOptions(TSU32 a_u32Flags)
{
    // Each option below is set from its bit, so a clear bit also turns off the impacts, face
    // normals and distances that Reset turns on. With 0x08100, distances are collected and water
    // is accepted, and the other options are off. The ignore list, property-set filter, pair
    // entity, scene, callback and first-hit mode are left alone.
    auto const Has            = [a_u32Flags](TSU32 a_u32Bit) { return (a_u32Flags & a_u32Bit) ? TSTrue : TSFalse; };
    m_bCollectImpacts         = Has(eETraceRayFlag_Impact);
    m_bCollectNormals         = Has(eETraceRayFlag_Normal);
    m_bCollectFaceNormals     = Has(eETraceRayFlag_FaceNormal);
    m_bCollectDistances       = Has(eETraceRayFlag_Distance);
    m_bReportMaterial         = Has(eETraceRayFlag_Material);
    m_bIgnoreNPCsAndEquipment = Has(eETraceRayFlag_IgnoreNPCsAndEquipment);
    m_bIgnoreNPCs             = Has(eETraceRayFlag_IgnoreNPCs);
    m_bIgnoreItems            = Has(eETraceRayFlag_IgnoreItems);
    m_bStaticSkipsPairTest    = Has(eETraceRayFlag_StaticSkipsPairTest);
    m_bAcceptWater            = Has(eETraceRayFlag_Water);
    m_bAcceptCameraObstacles  = Has(eETraceRayFlag_CameraObstacles);
    m_bCollectShapes          = Has(eETraceRayFlag_Shape);
    m_bIgnoreCreated          = Has(eETraceRayFlag_IgnoreCreated);
}

bool eCRayCastReport::onHit(NxRaycastHit const & a_Hit)
{
    NxShape * const pShape = a_Hit.shape;
    if (!pShape)
        return true;
    if (!m_bAcceptCameraObstacles && pShape->getGroup() == eEShapeGroup_Camera_Obstacle)
        return true;
    NxActor &                pActor  = pShape->getActor();
    eCGeometryEntity * const pEntity = static_cast<eCGeometryEntity *>(pActor.userData);
    if (!pEntity)
        return true;
    if (m_bIgnoreCreated && pEntity->GetCreator())
        return true;
    eCGeometryEntity const & Entity   = *pEntity;
    TSBool const             bDynamic = Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32Dynamic);
    TSBool const             bNPC     = bDynamic && Entity.GetPropertySet(eEPropertySetType_NPC) != nullptr;
    if (m_bIgnoreNPCsAndEquipment && bDynamic && (bNPC || pActor.getGroup() == 5))
        return true;
    // Drops only NPCs whose CollisionEnabled flag is off; one with collision enabled goes on to
    // the next tests.
    if (m_bIgnoreNPCs && bNPC && !Entity.GetEntityFlags().Has(eSEntityFlags::ms_u32CollisionEnabled))
        return true;
    if (m_bIgnoreItems && bDynamic && Entity.GetPropertySet(eEPropertySetType_Item))
        return true;
    if (m_enuPropertySetFilter != eEPropertySetType_StaticLight && !Entity.GetPropertySet(m_enuPropertySetFilter))
        return true;
    if (!m_arrIgnore.IsEmpty() && m_arrIgnore.Contains(pEntity))
        return true;
    // The SDK's material index is one above the engine value, so index 1 becomes material 0.
    eEShapeMaterial const enuMaterial = static_cast<eEShapeMaterial>(TSI32(pShape->getMaterial()) - 1);
    if (enuMaterial == eEShapeMaterial_Water && !m_bAcceptWater)
        return true;
    if (m_pPairEntity && m_pScene)
    {
        eCGeometryEntity & Pair = *const_cast<eCGeometryEntity *>(m_pPairEntity);
        if (!m_pScene->GetEntityPairsCanCollide(*pEntity, Pair))
            return true;
        // The option lifts only this second test, and only for static shapes; the pair test above
        // applies either way.
        if (!(m_bStaticSkipsPairTest && pShape->getGroup() == eEShapeGroup_Static) &&
            !m_pScene->GetEntitiesCanCollide(*pEntity, Pair, false))
            return true;
    }
    eCCollisionShape * const pCollisionShape = static_cast<eCCollisionShape *>(pShape->userData);
    // The callback comes last and sees only hits that passed every other test; true from it
    // rejects the hit.
    if (m_pfnFilter && m_pfnFilter(pEntity, pCollisionShape))
        return true;
    // Entities and materials are added for each accepted hit, the other lists only when their
    // option is on. No test may reject the hit after this point, or the lists would lose their
    // common index.
    m_arrEntities.Add(pEntity);
    m_arrMaterials.Add(enuMaterial);
    NxVec3 const & n = a_Hit.worldNormal;
    if (m_bCollectShapes)
        m_arrShapes.Add(pCollisionShape);
    // SDK lengths are a hundredth of engine lengths: a distance of 2.5 is stored as 250. Normals
    // are directions and are not scaled.
    if (m_bCollectImpacts)
        m_arrImpacts.Add(bCVector(a_Hit.worldImpact.x, a_Hit.worldImpact.y, a_Hit.worldImpact.z) * 100.0f);
    if (m_bCollectDistances)
        m_arrDistances.Add(a_Hit.distance * 100.0f);
    if (m_bCollectFaceNormals)
        m_arrFaceNormals.Add(bCVector(n.x, n.y, n.z));
    if (m_bCollectNormals)
        m_arrNormals.Add(bCVector(n.x, n.y, n.z));
    return !m_bFirstHitMode;
}

/*
 * Turns the imported scene data into entities, one object for each pass call, reading its input
 * from the settings and scene singletons. Geometry passes fill the dynamic layer and navigation
 * passes fill the world. Two tables carry state from call to call: portals captured during the
 * geometry passes wait for FinishGeomEntityPasses, which hands them to the portal cells, and
 * navigation zones are remembered by name so that later zones, circles and paths can point at
 * them. The Begin methods empty these tables, so they have to run before the passes that fill
 * them, not between them.
 */
#include "importer/writer/ts_masterwriter.h"

#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/mesh/ts_mesh_ps.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "engine/components/resource/ts_collisionmeshresource2.h"
#include "engine/components/resource/ts_meshresource2.h"
#include "engine/components/resource/ts_vertexbufferarray.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/components/visibility/ts_occluder_ps.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/components/visibility/ts_portalroom_ps.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"
#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navpath_ps.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_negzone_ps.h"
#include "game/navigation/propertysets/ts_prefpath_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "game/world/ts_world.h"
#include "importer/admin/ts_importtrace.h"

namespace
{
    bCString WriterTitle(bCString const & a_strName)
    {
        return eCArchiveManager::GetInstance().PathGetFileTitle(a_strName);
    }

    // The entity's property set of that type; one of the class is added
    // first when it has none.
    template <typename T> T * WriterGetOrAdd(eCEntity & a_Entity, eEPropertySetType a_enuType)
    {
        // A set the entity already has is returned with its values untouched, so callers overwrite
        // just what they mean to change.
        if (eCEntityPropertySet * pSet = a_Entity.GetPropertySet(a_enuType))
            return static_cast<T *>(pSet);
        auto * pNew = static_cast<T *>(T::CreateObject());
        if (!pNew)
            return nullptr;
        a_Entity.AddPropertySet(pNew);
        pNew->ReleaseReference(); // the entity holds it
        // Looked up again by type instead of returning the new pointer, so the answer is null when
        // the entity does not hold the set under that type.
        return static_cast<T *>(a_Entity.GetPropertySet(a_enuType));
    }

    // Depth first, a node before its children: the first node whose
    // translation lies closer than one unit to the point.
    eCGeometryEntity * WriterFindNear(eCNode * a_pNode, bCVector const & a_vecPoint)
    {
        if (!a_pNode)
            return nullptr;
        auto * pEntity = dynamic_cast<eCGeometryEntity *>(a_pNode);
        // The squared length is compared, which needs no root and is the same test for a bound of
        // one: an offset of (0.6, 0.6, 0) gives 0.72 and matches, an offset of (1, 0, 0) gives 1.0
        // and does not. Nodes that are no geometry entity are passed over, but their children are
        // still searched.
        if (pEntity && (pEntity->GetLocalMatrix().GetTranslation() - a_vecPoint).GetSquareMagnitude() < 1.0f)
            return pEntity;
        for (eCNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            if (eCGeometryEntity * pFound = WriterFindNear(pChild, a_vecPoint))
                return pFound;
        return nullptr;
    }

    TSBool WriterFileExists(bCString const & a_strName)
    {
        return eCArchiveManager::GetInstance().GetFile(a_strName).IsValid();
    }

    eCEntityDynamicContext * WriterContext(gCDynamicLayer * a_pLayer)
    {
        return a_pLayer ? a_pLayer->GetDynamicContext() : nullptr;
    }

    // The collision shape of the object: its "_COL" collision mesh, else its
    // "_CV" one; nothing when neither exists.
    eCCollisionShape_PS * WriterCollisionShape(eCEntity & a_Entity, bCString const & a_strName)
    {
        eCCollisionMeshResource2 * pMesh = eCResource2::GetCollisionMesh(a_strName + "_COL");
        if (!pMesh || !pMesh->Exists())
            pMesh = eCResource2::GetCollisionMesh(a_strName + "_CV");
        if (!pMesh || !pMesh->Exists())
            return nullptr;
        // The old shape goes only after a collision mesh has been found. An updated entity whose
        // object has no such mesh therefore keeps the shape it had.
        a_Entity.RemovePropertySet(bCString("eCCollisionShape_PS"));
        auto * pShape = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
        if (!pShape)
            return nullptr;
        a_Entity.AddPropertySet(pShape);
        pShape->ReleaseReference();
        pShape->SetShape(pMesh->GetFileName(), false);
        return pShape;
    }

    // The first zone of that name (names compared case-sensitively).
    TSBool WriterFindZone(bTObjArray<iSNavZoneEntry> const & a_arrZones, bCString const & a_strName,
                          bCPropertyID & a_idZone)
    {
        for (TSI32 i = 0; i < a_arrZones.GetCount(); ++i)
            if (a_arrZones[i].m_strName == a_strName)
            {
                a_idZone = a_arrZones[i].m_idEntity;
                return TSTrue;
            }
        return TSFalse;
    }

    template <typename T> void WriterCopy(bTValArray<T> & a_arrTo, bTValArray<T> const & a_arrFrom)
    {
        // The target is emptied before the source is read, so the two must be different arrays.
        a_arrTo.RemoveAll();
        for (TSI32 i = 0; i < a_arrFrom.GetCount(); ++i)
            a_arrTo.Add(a_arrFrom[i]);
    }
} // namespace

iCMasterWriter::iCMasterWriter() = default;

iCMasterWriter::~iCMasterWriter() = default;

// A linear search for the exact name. On a miss a_pKind is left as it was, so a caller that reads
// it afterwards has to set it beforehand; null is accepted when the kind does not matter.
TSBool iCMasterWriter::IsWrittenMesh(bCString const & a_strName, TSI32 * a_pKind) const
{
    for (TSI32 i = 0; i < m_arrWrittenMeshes.GetCount(); ++i)
        if (m_arrWrittenMeshes[i].m_strName == a_strName)
        {
            if (a_pKind)
                *a_pKind = m_arrWrittenMeshes[i].m_iKind;
            return TSTrue;
        }
    return TSFalse;
}

// The zone table is emptied together with the mesh table. A call between the zones and the objects
// that refer to them would leave those objects with empty zone proxies.
TSU32 iCMasterWriter::BeginMeshPasses()
{
    m_arrWrittenMeshes.RemoveAll();
    m_arrNavZones.RemoveAll();
    return 0;
}

// When the layer's context has no graph yet, one entity is created through the layer before the
// first object arrives. The matrix correction mode creates nothing, since its pass only moves
// nodes that already exist.
TSU32 iCMasterWriter::BeginGeomEntityPasses(TSBool)
{
    iSImportSettings const & Settings = iSImportSettings::GetInstance();
    if (Settings.m_bPureMatrixCorrectPass || !Settings.m_pDynamicLayer)
        return 0;
    eCEntityDynamicContext * pContext = WriterContext(Settings.m_pDynamicLayer);
    if (pContext && !pContext->HasGraph())
        Settings.m_pDynamicLayer->CreateDynamicEntity();
    return 0;
}

// Portals left from an earlier import would otherwise be handed to the portal cells a second time.
TSBool iCMasterWriter::BeginImport()
{
    g_GetEmptyEntityList().RemoveAll();
    m_arrPortals.RemoveAll();
    return TSTrue;
}

// Places one scene object in the dynamic layer. The object's name decides its treatment, and the
// tests run in a fixed order: level of detail, matrix correction, portal hull, portal, sound
// occluder, and last an ordinary entity. True also covers objects that are skipped on purpose;
// false means there is no layer, no entity could be created, or a portal's mesh is missing.
TSBool iCMasterWriter::RunGeomEntityPass(TSU32, TSBool a_bReplace)
{
    iSImportSettings &  Settings = iSImportSettings::GetInstance();
    iSImportSceneData & Scene    = iSImportSceneData::GetInstance();
    if (!Settings.m_pDynamicLayer)
        return TSFalse;
    bCString const strName  = Scene.m_strGeomEntityMeshName;
    bCString       strLower = strName;
    bCString       strUpper = strName;
    strLower.ToLower();
    strUpper.ToUpper();
    bCString const strTitle = WriterTitle(strName);

    // Of the names with "_L0" in them only those with "_L01" go on: "House_L01" gets an entity,
    // while "House_L02" is skipped and counts as done. "House_L1" has no "_L0" in it and goes on
    // too. The upper-case copy makes the test ignore case.
    if (!Settings.m_bMultipleEntityWriteForLODMesh && strUpper.Contains("_L0") && !strUpper.Contains("_L01"))
        return TSTrue;
    // Nothing is created here: the first node within one unit of the object's position takes over
    // its whole matrix, rotation included. Without such a node the object is skipped, still with
    // success.
    if (Settings.m_bPureMatrixCorrectPass)
    {
        eCEntityDynamicContext * pContext = WriterContext(Settings.m_pDynamicLayer);
        if (pContext && pContext->HasGraph())
            if (eCGeometryEntity * pNode =
                    WriterFindNear(pContext->GetGraph(), Scene.m_matObjectWorld.GetTranslation()))
                pNode->SetLocalMatrix(Scene.m_matObjectWorld);
        return TSTrue;
    }
    // This test must come before the one for "portal", which a hull's name contains as well. The
    // hull gets no entity of its own; it becomes the room mesh of the entity named by the part
    // before the suffix, so "Cellar_portalhull" belongs to "Cellar". That entity has to be in the
    // scene already, or the hull is only traced and skipped.
    if (strLower.Contains("_portalhull"))
    {
        bCString    strRoom = strTitle;
        TSI32 const iCut    = strRoom.FindNoCase("_portalhull");
        if (iCut >= 0)
            strRoom = strRoom.Left(iCut);
        eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
        eCEntity *     pEntity = pScene ? pScene->GetEntityByName(strRoom) : nullptr;
        if (!pEntity)
        {
            g_ImportTrace(bCString::GetFormattedString(
                "iCMasterWriter::RunGeomEntityPass - Entity for portal hull:%s  not found !", strName.GetText()));
            return TSTrue;
        }
        auto * pNew = static_cast<eCPortalRoom_PS *>(eCPortalRoom_PS::CreateObject());
        if (pNew)
        {
            pEntity->AddPropertySet(pNew);
            pNew->ReleaseReference();
        }
        if (auto * pRoom = static_cast<eCPortalRoom_PS *>(pEntity->GetPropertySet(eEPropertySetType_PortalRoom)))
        {
            pRoom->ClearPortals();
            pRoom->SetMeshFileName(strTitle + "._xmsh");
        }
        // A room is not forced outdoor. This undoes the flag that the end of this method sets on
        // an entity placed before it had a room set.
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32ForceOutdoor, TSFalse);
        return TSTrue;
    }
    // Any other name with "portal" in it, in upper or lower case, describes an opening and not an
    // object, so its frustum is stored and no entity is made.
    if (strLower.Contains("portal"))
        return CapturePortal(strName);
    if (strLower.Contains("_soundoccluder"))
        return TSTrue;

    // The entity: the layer's entity of that name, or a new one.
    eCDynamicEntity * pEntity = nullptr;
    // Updating reuses the first layer entity whose name equals the title exactly, case included.
    // This works because the end of this method names each entity by its title. Without a match,
    // or outside update mode, a new entity is created.
    if (Settings.m_bEntityUpdate)
        for (TSI32 i = 0; i < Settings.m_arrLayerNodes.GetCount() && !pEntity; ++i)
        {
            auto * pCandidate = dynamic_cast<eCDynamicEntity *>(Settings.m_arrLayerNodes[i]);
            if (pCandidate && pCandidate->GetName() == strTitle)
                pEntity = pCandidate;
        }
    if (!pEntity)
        pEntity = Settings.m_pDynamicLayer->CreateDynamicEntity();
    if (!pEntity)
        return TSFalse;
    // An object without a mesh leaves its entity nowhere: detached, it goes
    // with the layer's reference (as a killed entity does), and the list of
    // the layer's nodes forgets it first.
    auto const Drop = [&]()
    {
        g_GetEmptyEntityList().Add(strName);
        // Runs from the end so that a removal does not shift entries still to be visited.
        for (TSI32 i = Settings.m_arrLayerNodes.GetCount() - 1; i >= 0; --i)
            if (Settings.m_arrLayerNodes[i] == pEntity)
                Settings.m_arrLayerNodes.RemoveAt(i);
        pEntity->RemoveFromParent();
        return TSTrue;
    };

    // Replacing relies on the mesh file that the archive manager finds, not on the table of meshes
    // written in this run. Only the mesh and, unless skipped, the collision shape are renewed;
    // lighting, room and water sets stay as they are. Collision meshes serve other objects through
    // WriterCollisionShape and get no entity themselves.
    if (a_bReplace)
    {
        if (!WriterFileExists(strName + "._xmsh") || strUpper.Contains("_COL") || strUpper.Contains("_CV"))
            return Drop();
        if (auto * pMesh = WriterGetOrAdd<eCMesh_PS>(*pEntity, eEPropertySetType_Mesh))
            pMesh->SetMeshFileName(strName + "._xmsh");
        if (!Settings.m_bCollisionMeshSkip)
            WriterCollisionShape(*pEntity, strName);
    }
    else
    {
        if (!IsWrittenMesh(strName, nullptr))
            return Drop();
        // An occluder gets the occluder set alone: this branch adds no visible mesh, lighting or
        // collision shape.
        if (strLower.Contains("_occluder"))
        {
            if (auto * pOccluder = WriterGetOrAdd<eCOccluder_PS>(*pEntity, eEPropertySetType_Occluder))
            {
                pOccluder->ClearPortals();
                pOccluder->SetMeshFileName(strTitle + "._xmsh");
            }
        }
        else
        {
            // The room can come from either side: here from a hull file that already exists when
            // the object is placed, or from the hull's own pass further up when that comes later.
            bCString const strHull = strName + "_portalhull._xmsh";
            if (WriterFileExists(strHull))
                if (auto * pRoom = WriterGetOrAdd<eCPortalRoom_PS>(*pEntity, eEPropertySetType_PortalRoom))
                {
                    pRoom->ClearPortals();
                    pRoom->SetMeshFileName(strHull);
                }
            eCMesh_PS * pMesh = WriterGetOrAdd<eCMesh_PS>(*pEntity, eEPropertySetType_Mesh);
            // The shadow defaults are written only together with a new set, so an updated entity
            // keeps the lighting values it already has.
            if (!pEntity->GetPropertySet(eEPropertySetType_Illuminated))
                if (auto * pLight = WriterGetOrAdd<eCIlluminated_PS>(*pEntity, eEPropertySetType_Illuminated))
                {
                    pLight->SetShadowCasterType(bTPropertyContainer<eEShadowCasterType>(eEShadowCasterType_Building));
                    pLight->SetCastDirLightShadows(TSTrue);
                    pLight->SetCastPntLightShadows(TSTrue);
                    pLight->SetCastStaticShadows(TSTrue);
                }
            if (pMesh)
                pMesh->SetMeshFileName(strName + "._xmsh");
            // Unlike the tests above, these look at the name as given, so case matters:
            // "Bay_Lakemesh_1" is water, "bay_lakemesh_1" is not.
            TSBool const bWater = strName.Contains("_Rivermesh_") || strName.Contains("_Oceanmesh_") ||
                                  strName.Contains("_Lakemesh_") || strName.Contains("_Fogmesh_") ||
                                  strName.Contains("_Lavamesh_");
            if (bWater)
            {
                // Without this an updated entity would gain the same sub zones again with each
                // import.
                if (auto * pOld = static_cast<gCWaterZone_PS *>(pEntity->GetPropertySet(eEPropertySetType_WaterZone)))
                    pOld->AccessSubZones().RemoveAll();
                for (TSI32 z = 0; z < Scene.m_arrZones.GetCount(); ++z)
                {
                    iSImportZone const & Zone = Scene.m_arrZones[z];
                    // Zones are matched by name: for the title "Bay_Lakemesh_1" the zone
                    // "Bay_Lakemesh_1_Zone2" is taken. The set is fetched inside the loop, so
                    // water without a matching zone gets no water set, and several zones share
                    // one.
                    if (!Zone.m_strName.Contains(strTitle.GetText()) || !Zone.m_strName.Contains("_Zone"))
                        continue;
                    if (auto * pWater = WriterGetOrAdd<gCWaterZone_PS>(*pEntity, eEPropertySetType_WaterZone))
                        pWater->CreateNewWaterSubZone(Zone.m_arrPoints);
                }
            }
            if (!Settings.m_bCollisionMeshSkip)
                if (eCCollisionShape_PS * pShape = WriterCollisionShape(*pEntity, strName))
                    if (bWater)
                        pShape->SetDisableResponse(true);
        }
    }

    // Reached only by objects that keep their entity; a dropped one gets no pose and does not
    // enter the list of imported names.
    pEntity->SetLocalMatrix(Scene.m_matObjectWorld);
    pEntity->SetName(strTitle);
    Settings.m_arrImportedEntityNames.Add(strTitle);
    // Comes after the room set may have been added, because having one is what decides: an entity
    // with a room is left alone, any other is forced outdoor.
    if (!pEntity->GetPropertySet(eEPropertySetType_PortalRoom))
        pEntity->GetEntityFlags().Set(eSEntityFlags::ms_u32ForceOutdoor, TSTrue);
    return TSTrue;
}

// Turns a portal's mesh into a world-space frustum and stores it for FinishGeomEntityPasses. Two
// perpendicular normals of the mesh give a frame, and the vertices measured in that frame give the
// box. A mesh without normals, or without such a pair, stores no portal but still counts as done;
// only a missing mesh is a failure.
TSBool iCMasterWriter::CapturePortal(bCString const & a_strName)
{
    iSImportSceneData const & Scene = iSImportSceneData::GetInstance();
    eCMeshResource2 *         pMesh = eCResource2::LoadMesh(a_strName + "._xmsh", eEResourceLoadMode_Direct);
    if (!pMesh || !pMesh->Exists())
    {
        g_ImportTrace(bCString::GetFormattedString("iCMasterWriter::RunGeomEntityPass - Mesh resource: %s is no mesh!",
                                                   a_strName.GetText()));
        return TSFalse;
    }
    eTVertexBufferArray<bCVector> const Positions = pMesh->GetPositionData(true);
    eTVertexBufferArray<bCVector> const Normals   = pMesh->GetNormalData(true);
    if (Normals.GetCount() == 0)
        return TSTrue;
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    // The first normal is merely the fallback. The search starts at the second and takes the first
    // one that is level, meaning its product with the up vector is within 0.001 of zero. With (0,
    // 1, 0) followed by (1, 0, 0) the products are 1 and 0, so (1, 0, 0) is chosen.
    bCVector       vecNormal = Normals.Get(0);
    for (TSU32 i = 1; i < Normals.GetCount(); ++i)
    {
        bCVector const vecCandidate = Normals.Get(i);
        TSF32 const    fDot         = vecCandidate.GetDotProduct(vecUp);
        if ((fDot < 0.0f ? -fDot : fDot) < 0.001f)
        {
            vecNormal = vecCandidate;
            break;
        }
    }
    TSBool   bUp = TSFalse;
    bCVector vecPortalUp;
    // The frame needs a second axis at a right angle to the chosen normal. For (1, 0, 0) the
    // normal (0, 1, 0) qualifies with a product of 0. Mesh normals that all lie along one line
    // give no such axis, and then no portal is stored.
    for (TSU32 i = 0; i < Normals.GetCount() && !bUp; ++i)
    {
        bCVector const vecCandidate = Normals.Get(i);
        TSF32 const    fDot         = vecCandidate.GetDotProduct(vecNormal);
        if ((fDot < 0.0f ? -fDot : fDot) < 0.001f)
        {
            vecPortalUp = vecCandidate;
            bUp         = TSTrue;
        }
    }
    if (!bUp)
        return TSTrue;
    bCMatrix matFrame = bCMatrix::GetIdentity();
    matFrame.LookAt(vecNormal, vecPortalUp);
    matFrame.AccessTranslation() = Scene.m_matObjectWorld.GetTranslation();
    bCMatrix const matInverse    = matFrame.GetInverted();
    bCBox          boxPortal;
    // The box has to start out empty, so that it spans the vertices and nothing else.
    boxPortal.Invalidate();
    for (TSU32 i = 0; i < Positions.GetCount(); ++i)
    {
        bCVector vecWorld;
        // Each vertex goes from mesh space to world space and from there into the portal's frame,
        // so the box lies along the portal and not along the world axes.
        vecWorld.SetTransformed(Positions.Get(i), Scene.m_matObjectWorld);
        bCVector vecLocal;
        vecLocal.SetTransformed(vecWorld, matInverse);
        boxPortal.Merge(vecLocal);
    }
    bCFrustum & Portal = m_arrPortals.AddNew();
    // The box is still in the frame's own space, so the frustum is built there first and then
    // carried into the world, where the cells are tested against it.
    Portal.SetFrustum(boxPortal);
    Portal.Transform(matFrame);
    return TSTrue;
}

// Connects the captured portals to the portal cells they touch. The list is not emptied here but
// in BeginImport, so a second call within one import would add the same portals again.
TSBool iCMasterWriter::FinishGeomEntityPasses(TSBool)
{
    eCPortalAdmin * pAdmin = eCPortalAdmin::GetInstance();
    if (!pAdmin)
        return TSTrue;
    for (TSI32 p = 0; p < m_arrPortals.GetCount(); ++p)
    {
        bCFrustum &                           Portal   = m_arrPortals[p];
        bTValArray<eCPortalCell_PS *> const & Cells    = pAdmin->GetPortalCells();
        eCPortalCell_PS *                     apHit[3] = {};
        TSI32                                 iHits    = 0;
        // Counting stops at three, since three hits already rule the portal out: only one or two
        // cells can be connected. A portal that touches none, or more than two, is left out
        // without a report.
        for (TSI32 c = 0; c < Cells.GetCount() && iHits < 3; ++c)
            if (Cells[c] && Cells[c]->Intersects(Portal))
                apHit[iHits++] = Cells[c];
        // One cell means that nothing lies on the far side, so no neighbour is given. With two,
        // each cell gets the portal with the other as its neighbour, so the link can be followed
        // both ways.
        if (iHits == 1)
            apHit[0]->AddPortalTo(Portal, nullptr);
        else if (iHits == 2)
        {
            apHit[0]->AddPortalTo(Portal, apHit[1]);
            apHit[1]->AddPortalTo(Portal, apHit[0]);
        }
    }
    return TSTrue;
}

// Creates one navigation entity in the world. The kind is used twice, first to choose the property
// sets the entity is created with and later to fill them, so a new kind needs a case in both
// switches. The mesh comes last, and a false answer at that point does not take the entity back:
// it stays in the world, filled and, if a zone, registered.
TSBool iCMasterWriter::RunDynamicEntityPass(TSU32)
{
    iSImportSettings const &  Settings = iSImportSettings::GetInstance();
    iSImportSceneData const & Scene    = iSImportSceneData::GetInstance();
    if (!Settings.m_pWorld)
        return TSFalse;
    bTObjArray<bCString> arrClasses;
    arrClasses.Add(bCString("eCMesh_PS"));
    TSU32 const enuKind = Scene.m_eNavEntityKind;
    // Kinds without a case, 7 and 8 among them, get the mesh set alone.
    switch (enuKind)
    {
    case 1:
        for (char const * pcClass :
             {"gCNPC_PS", "gCNavigation_PS", "gCDynamicCollisionCircle_PS", "gCCharacterMovement_PS", "eCRigidBody_PS"})
            arrClasses.Add(bCString(pcClass));
        break;
    case 2:
        arrClasses.Add(bCString("gCNavZone_PS"));
        break;
    case 3:
        arrClasses.Add(bCString("gCNegZone_PS"));
        break;
    case 4:
        arrClasses.Add(bCString("gCCollisionCircle_PS"));
        break;
    case 5:
        arrClasses.Add(bCString("gCNavPath_PS"));
        break;
    case 6:
        arrClasses.Add(bCString("gCPrefPath_PS"));
        break;
    default:
        break;
    }
    eCDynamicEntity * pEntity = Settings.m_pWorld->CreateDynamicEntity(arrClasses);
    if (!pEntity)
        return TSFalse;
    if (enuKind == 8)
        pEntity->SetName(bCString("NAVPOINT_A"));
    else if (enuKind == 7)
        pEntity->SetName(bCString("NAVPOINT_B"));
    // Zones register here under their name, and the later cases look them up. A zone must
    // therefore be passed before anything that names it; one that follows is not seen, and the
    // proxy stays empty.
    if (enuKind == 2)
    {
        iSNavZoneEntry & Zone = m_arrNavZones.AddNew();
        Zone.m_strName        = Scene.m_strNavZoneName;
        Zone.m_idEntity       = pEntity->GetID();
    }
    pEntity->SetLocalMatrix(Scene.m_matNavEntityPose);

    // A proxy to the first zone of that name; none when no zone has it.
    auto const ZoneProxy = [&](bCString const & a_strZone)
    {
        eCEntityProxy Proxy;
        bCPropertyID  idZone;
        if (WriterFindZone(m_arrNavZones, a_strZone, idZone))
            Proxy.SetEntity(idZone);
        return Proxy;
    };
    switch (enuKind)
    {
    case 1:
        if (auto * pNavigation = static_cast<gCNavigation_PS *>(pEntity->GetPropertySet(bCString("gCNavigation_PS"))))
        {
            // The order in the list counts: the destination is added first and the start second.
            pNavigation->AccessDestination().Add(Scene.m_motNPCDestination);
            pNavigation->AccessDestination().Add(Scene.m_motNPCStart);
        }
        if (auto * pCircle = static_cast<gCDynamicCollisionCircle_PS *>(
                pEntity->GetPropertySet(bCString("gCDynamicCollisionCircle_PS"))))
            pCircle->SetRadius(60.0f);
        break;
    case 2:
        if (auto * pZone = static_cast<gCNavZone_PS *>(pEntity->GetPropertySet(bCString("gCNavZone_PS"))))
        {
            // The points replace whatever the new set holds, and the same goes for the other
            // arrays copied below.
            WriterCopy(pZone->AccessPoint(), Scene.m_arrNavZonePoints);
            pZone->SetRadius(Scene.m_fNavZoneRadius);
            pZone->SetRadiusOffset(bCVector(0.0f, 0.0f, 0.0f));
            pZone->SetZoneIsCCW(Scene.m_bNavZoneCounterClockwise);
        }
        break;
    case 3:
        if (auto * pZone = static_cast<gCNegZone_PS *>(pEntity->GetPropertySet(bCString("gCNegZone_PS"))))
        {
            WriterCopy(pZone->AccessPoint(), Scene.m_arrNegZonePoints);
            pZone->SetRadius(Scene.m_fNegZoneRadius);
            pZone->SetRadiusOffset(bCVector(0.0f, 0.0f, 0.0f));
            pZone->SetZoneIsCCW(Scene.m_bNegZoneCounterClockwise);
            pZone->SetZoneEntityProxy(ZoneProxy(Scene.m_strNegZoneParent));
        }
        break;
    case 4:
        if (auto * pCircle =
                static_cast<gCCollisionCircle_PS *>(pEntity->GetPropertySet(bCString("gCCollisionCircle_PS"))))
        {
            WriterCopy(pCircle->AccessOffset(), Scene.m_arrNegCircleOffsets);
            WriterCopy(pCircle->AccessRadius(), Scene.m_arrNegCircleRadii);
            pCircle->SetType(bTPropertyContainer<gENavObstacleType>(gENavObstacleType_Obstacle));
            // The list ends up with exactly one proxy, which is empty when no zone has the
            // parent's name.
            pCircle->AccessZoneEntityProxies().RemoveAll();
            pCircle->AccessZoneEntityProxies().Add(ZoneProxy(Scene.m_strNegCircleParent));
        }
        break;
    case 5:
        if (auto * pPath = static_cast<gCNavPath_PS *>(pEntity->GetPropertySet(bCString("gCNavPath_PS"))))
        {
            WriterCopy(pPath->AccessPoint(), Scene.m_arrNavPathPoints);
            WriterCopy(pPath->AccessRadius(), Scene.m_arrNavPathRadii);
            eCEntityProxy ZoneA;
            eCEntityProxy ZoneB;
            TSBool        bA = TSFalse;
            TSBool        bB = TSFalse;
            // One walk looks for both ends and stops once it has them. The two tests are
            // independent, so a path may begin and end in the same zone. Until both are found, a
            // later zone of the same name replaces an earlier one: with zones A, A, B and a path
            // from A to B, the second A is used, where ZoneProxy would give the first.
            for (TSI32 i = 0; i < m_arrNavZones.GetCount() && !(bA && bB); ++i)
            {
                if (m_arrNavZones[i].m_strName == Scene.m_strNavPathFromZone)
                {
                    ZoneA.SetEntity(m_arrNavZones[i].m_idEntity);
                    bA = TSTrue;
                }
                if (m_arrNavZones[i].m_strName == Scene.m_strNavPathToZone)
                {
                    ZoneB.SetEntity(m_arrNavZones[i].m_idEntity);
                    bB = TSTrue;
                }
            }
            // Both are set even when a name was not found, in which case that end is an empty
            // proxy.
            pPath->SetZoneAEntityProxy(ZoneA);
            pPath->SetZoneBEntityProxy(ZoneB);
        }
        break;
    case 6:
        if (auto * pPath = static_cast<gCPrefPath_PS *>(pEntity->GetPropertySet(bCString("gCPrefPath_PS"))))
        {
            WriterCopy(pPath->AccessPoint(), Scene.m_arrPrefPathPoints);
            WriterCopy(pPath->AccessPointRadius(), Scene.m_arrPrefPathRadii);
            pPath->SetRadius(Scene.m_fPrefPathExtent);
            pPath->SetRadiusOffset(bCVector(0.0f, 0.0f, 0.0f));
            pPath->SetZoneEntityProxy(ZoneProxy(Scene.m_strPrefPathFromZone));
        }
        break;
    default:
        break;
    }

    // The mesh must have been written since the last BeginMeshPasses and be of kind 2. The check
    // comes after the entity is filled, so it decides the mesh name and the answer, not whether
    // the entity exists.
    TSI32 iKind = 0;
    if (!IsWrittenMesh(Scene.m_strNavEntityMesh, &iKind) || iKind != 2)
        return TSFalse;
    if (auto * pMesh = static_cast<eCMesh_PS *>(pEntity->GetPropertySet(eEPropertySetType_Mesh)))
        pMesh->SetMeshFileName(Scene.m_strNavEntityMesh + "._xmsh");
    return TSTrue;
}

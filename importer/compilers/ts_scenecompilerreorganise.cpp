// The world compiler's reorganisation of a world: gathering the dynamic
// layers into the system layer, deleting emptied layers and sectors, and the
// spatial tree of grouping nodes.

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_mesh.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_entityadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "game/layers/ts_dynamiclayer.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"
#include "importer/compilers/ts_physicalfolders.h"
#include "importer/compilers/ts_scenecompiler.h"

namespace
{
    // Callers walk the sectors from the last index down to 0, so the percentage rises: with 4
    // sectors, index 3 gives 25 and index 0 gives 100. A count of zero or less gives 0 rather than
    // a division by zero.
    double ReorganisePercent(TSI32 a_iIndex, TSI32 a_iCount)
    {
        return a_iCount > 0 ? static_cast<double>(static_cast<TSF32>(a_iCount - a_iIndex) /
                                                  static_cast<TSF32>(a_iCount) * 100.0f)
                            : 0.0;
    }

    // Follows layer, context and graph to the root entity; a missing link at any step gives null,
    // which the callers treat as a layer without content.
    eCEntity * ReorganiseLayerRoot(gCLayerBase * a_pLayer)
    {
        eCContextBase * pContext = a_pLayer ? a_pLayer->GetContext() : nullptr;
        eCNode *        pGraph   = pContext ? pContext->GetGraph() : nullptr;
        return pGraph ? pGraph->QueryEntity() : nullptr;
    }

    void ReorganiseKillEntities()
    {
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->GetAccessToEntityAdmin().KillEntities();
    }

    // The work lists hold plain reference-counted objects, so each one is cast back to a node
    // first. Null, or an object that is no node, gives null.
    eCEntity * ReorganiseEntity(bCObjectRefBase * a_pObject)
    {
        auto * pNode = dynamic_cast<eCNode *>(a_pObject);
        return pNode ? pNode->QueryEntity() : nullptr;
    }

    // The centre the tree sorts by: the local box's centre in the world when
    // the box is valid, else the world position.
    bCVector ReorganiseCentre(eCEntity * a_pEntity)
    {
        // Without geometry the origin stands in, so such an entity still gets a sort key of 0 on
        // whichever axis is chosen and is not lost from the tree.
        eCGeometryEntity * pGeometry = a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
        if (!pGeometry)
            return bCVector(0.0f, 0.0f, 0.0f);
        bCBox const & boxLocal = pGeometry->GetLocalNodeBoundary();
        if (boxLocal.IsValid())
            return boxLocal.GetTransformed(pGeometry->GetWorldMatrix()).GetCenter();
        return pGeometry->GetWorldMatrix().GetTranslation();
    }

    // World box around the entities that have a valid local box; the others are skipped. When none
    // contributes, the result stays invalid, and BuildKDTree then splits along its default axis.
    bCBox ReorganiseBox(std::vector<bCObjectRefBase *> const & a_arrEntities)
    {
        bCBox box;
        box.Invalidate();
        for (bCObjectRefBase * pObject : a_arrEntities)
        {
            eCEntity *         pEntity   = ReorganiseEntity(pObject);
            eCGeometryEntity * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
            if (!pGeometry || !pGeometry->GetLocalNodeBoundary().IsValid())
                continue;
            bCBox const boxWorld = pGeometry->GetLocalNodeBoundary().GetTransformed(pGeometry->GetWorldMatrix());
            // The first box is assigned, not merged, because the start value is invalid and has no
            // extent to merge with.
            if (box.IsValid())
                box |= boxWorld;
            else
                box = boxWorld;
        }
        return box;
    }
} // namespace

// The order matters. OptimizeDynamicGeometry moves the entities out and then strips the dynamic
// layers from the sectors; only after that can DeleteEmptySectors find sectors with a layer count
// of zero.
void iCSceneCompiler::CompressWorld(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TS_SILENTLOG_OUT("Compressing world %s...", a_pWorld->GetFileName().GetText());
    TS_SILENTLOG_OUT("Compressing dynamic geometry:");
    OptimizeDynamicGeometry(a_pWorld);
    TS_SILENTLOG_OUT("Deleting empty sectors:");
    DeleteEmptySectors(a_pWorld);
    TS_SILENTLOG_OUT("Saveing reorganized world...");
    a_pWorld->Save();
    TS_SILENTLOG_OUT("Compressworld finished !");
}

// Hangs the root entity of each dynamic layer, with whatever is below it, under the root of the
// system layer, saves both sides and then has the emptied layers deleted. The system sector and
// the excluded sectors keep their layers.
void iCSceneCompiler::OptimizeDynamicGeometry(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TS_SILENTLOG_ERR("Optimizing dynamic geometry...");
    gCSector * const       pSystemSector = a_pWorld->GetSystemSector();
    gCDynamicLayer * const pSystemLayer  = a_pWorld->GetSystemLayer();
    bTObjArray<bCString>   arrExcluded;
    ReadExcludedSectors(arrExcluded);
    // Without a system layer there is nowhere to gather the entities, so the method leaves before
    // a layer is moved or deleted.
    if (!pSystemLayer)
        return;
    // An existing root of the system layer is reused, so a repeated run adds to it; a new entity
    // is created only when the layer has none.
    eCEntity * pTarget = ReorganiseLayerRoot(pSystemLayer);
    if (!pTarget)
        pTarget = pSystemLayer->CreateDynamicEntity();
    eCGeometryEntity * pTargetGeometry = pTarget ? pTarget->QueryGeometryEntity() : nullptr;
    TSI32 const        iCount          = a_pWorld->GetSectorCount();
    TS_SILENTLOG_OUT("Storing dynamic entities in new singleton structures. Found %d sectors to analyze...", iCount);
    for (TSI32 i = iCount - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector || pSector == pSystemSector || IsExcludedSector(*pSector, arrExcluded))
            continue;
        for (TSI32 j = 0; j < pSector->GetDynamicLayerCount(); ++j)
        {
            gCDynamicLayer * pLayer = pSector->GetDynamicLayerAt(j);
            eCEntity *       pRoot  = ReorganiseLayerRoot(pLayer);
            if (!pRoot || !pTargetGeometry)
                continue;
            // The extra reference keeps the root alive while it changes parents and while its old
            // context lets go of it.
            pRoot->AddReference();
            if (eCGeometryEntity * pGeometry = pRoot->QueryGeometryEntity())
                pGeometry->MoveToWorldNode(pTargetGeometry);
            // The root now belongs to the system layer's tree. Clearing the graph before the save
            // below makes the old layer be written without it, so that the entity is not stored in
            // two layers.
            pLayer->GetContext()->SetGraph(nullptr);
            pRoot->ReleaseReference();
            pLayer->Save();
        }
        TS_SILENTLOG_OUT("%d out %d new dynamiclayer stored (%.2f) -> %s", i, iCount, ReorganisePercent(i, iCount),
                         pSector->GetFileName().GetText());
    }
    TS_SILENTLOG_OUT("Saving dynamic system layer...");
    // Killed entities are dealt with before the system layer is written, so this call has to stay
    // ahead of the save.
    ReorganiseKillEntities();
    if (eCContextBase * pContext = pSystemLayer->GetContext())
        pContext->DisableUpdateInternalsOnWrite();
    pSystemLayer->Save();
    // Comes after the save of the system layer because it deletes the files the entities were
    // loaded from.
    DeleteOldDynamicLayers(a_pWorld);
}

// Takes the dynamic layers out of every sector but the system sector and the excluded ones, and
// deletes their files. It reads the exclusion list again for itself, so it must apply the same
// test as the gathering loop: a sector skipped there still has its entities in its own layers.
void iCSceneCompiler::DeleteOldDynamicLayers(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    TS_SILENTLOG_OUT("Delete old static layers from disk... Found %d possible layers", a_pWorld->GetSectorCount());
    bTObjArray<bCString> arrExcluded;
    ReadExcludedSectors(arrExcluded);
    gCSector * const pSystemSector = a_pWorld->GetSystemSector();
    for (TSI32 i = 0; i < a_pWorld->GetSectorCount(); ++i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        if (!pSector || pSector == pSystemSector)
            continue;
        if (IsExcludedSector(*pSector, arrExcluded))
        {
            // An excluded sector is saved as it stands and keeps its layers.
            pSector->Save();
            continue;
        }
        while (pSector->GetDynamicLayerCount() > 0)
        {
            gCDynamicLayer * pLayer      = pSector->GetDynamicLayerAt(pSector->GetDynamicLayerCount() - 1);
            // Both paths are copied before the removal, since the layer may no longer exist
            // afterwards.
            bCString const   strFile     = pLayer->GetFilePath();
            bCString const   strDataFile = pLayer->GetDataFilePath();
            TSI32 const      iBefore     = pSector->GetDynamicLayerCount();
            TSBool const     bRemoved    = pSector->RemoveDynamicLayer(pLayer);
            // The sector is saved without the layer before the layer's files are deleted, so that
            // the stored sector does not name files that are gone.
            pSector->Save();
            g_DeleteElementFile(strFile);
            g_DeleteElementFile(strDataFile);
            // A layer the sector refuses to give up would loop for ever.
            if (!bRemoved || pSector->GetDynamicLayerCount() >= iBefore)
                break;
        }
    }
}

// A sector counts as empty when it has no dynamic layer. The exclusion list is not consulted here;
// an excluded sector stays because it still holds a dynamic layer.
void iCSceneCompiler::DeleteEmptySectors(gCWorld * a_pWorld)
{
    if (!a_pWorld)
        return;
    gCSector * const pSystemSector = a_pWorld->GetSystemSector();
    // Runs backwards because a removal can shift the sectors behind it: with 5 sectors, removing
    // index 3 moves the old index 4 to 3, which has been visited already. A forward loop would
    // skip one.
    for (TSI32 i = a_pWorld->GetSectorCount() - 1; i >= 0; --i)
    {
        gCSector * pSector = a_pWorld->GetSectorAt(i);
        // The system sector holds the world's own entities: never deleted.
        if (!pSector || pSector == pSystemSector || pSector->IsSysSector() || pSector->GetDynamicLayerCount() > 0)
            continue;
        // The paths are copied first, as the sector must not be touched once the world has removed
        // it.
        bCString const strFile     = pSector->GetFilePath();
        bCString const strDataFile = pSector->GetDataFilePath();
        a_pWorld->RemoveSector(pSector);
        g_DeleteElementFile(strFile);
        g_DeleteElementFile(strDataFile);
        // Last of the three, since the folder can only be empty once both files are gone.
        g_DeleteElementFolderWhenEmpty(strFile);
    }
    a_pWorld->Save();
}

// Flattens a subtree into the list, parents before their children, and leaves every visited entity
// without children. Each entry carries one reference, which the holder of the list must release.
// An entity without a parent, such as the top of a tree, is not listed, nor is a killed one, but
// their children still are. The result is false only for null.
TSBool iCSceneCompiler::CollectKDEntities(eCEntity * a_pEntity, bTPtrArray<bCObjectRefBase *> & a_arrEntities)
{
    if (!a_pEntity)
        return TSFalse;
    if (a_pEntity->HasParent() && !a_pEntity->IsKilled())
    {
        a_pEntity->AddReference();
        a_arrEntities.Add(a_pEntity);
    }
    // Fetches the first child again each time; the detach at the end of the body is what moves the
    // loop on.
    while (eCNode * pChild = a_pEntity->GetFirstChild())
    {
        // The child stays alive while it is flattened and detached.
        pChild->AddReference();
        // The recursion must run while the child is still attached, because it lists only entities
        // that have a parent. Detached first, the child would be missing from the list. A child
        // that is no entity is dropped together with everything below it.
        if (eCEntity * pChildEntity = pChild->QueryEntity())
            CollectKDEntities(pChildEntity, a_arrEntities);
        else
            pChild->RemoveAllChildren();
        a_pEntity->DetachChild(pChild);
        pChild->ReleaseReference();
    }
    return TSTrue;
}

TSBool iCSceneCompiler::BuildKDTree(gCSector * a_pSector)
{
    return a_pSector != nullptr;
}

// Rebuilds the tree below the layer's root. It refuses a layer whose root has no geometry or no
// valid tree boundary, and then leaves the layer untouched. The root is not asked to be left out,
// as one without a parent is not collected anyway.
TSBool iCSceneCompiler::BuildKDTree(gCLayerBase * a_pLayer)
{
    eCEntity *         pRoot     = ReorganiseLayerRoot(a_pLayer);
    eCGeometryEntity * pGeometry = pRoot ? pRoot->QueryGeometryEntity() : nullptr;
    if (!pGeometry || !pGeometry->GetWorldTreeBoundary().IsValid())
        return TSFalse;
    return BuildKDTree(pRoot, TSFalse);
}

// Flattens everything below the root, throws away entities without property sets and hands the
// rest to the recursive overload. The caller sets a_bLeaveRootOut for a root that itself has a
// parent: it would otherwise be in its own list and be moved below itself.
TSBool iCSceneCompiler::BuildKDTree(eCEntity * a_pRoot, TSBool a_bLeaveRootOut)
{
    if (!a_pRoot)
        return TSFalse;
    eCGeometryEntity * pRootGeometry = a_pRoot->QueryGeometryEntity();
    bCBox              boxRoot;
    boxRoot.Invalidate();
    // Read before the collection, which detaches all children and so takes away what the tree
    // boundary is made of.
    if (pRootGeometry)
        boxRoot = pRootGeometry->GetWorldTreeBoundary();
    bTPtrArray<bCObjectRefBase *> arrEntities;
    CollectKDEntities(a_pRoot, arrEntities);
    if (a_bLeaveRootOut)
        for (TSI32 i = arrEntities.GetCount() - 1; i >= 0; --i)
            if (arrEntities[i] == a_pRoot)
            {
                // Taking the root off the list also means giving back the reference the collection
                // added. The root is listed once at most, so the search ends here.
                arrEntities.RemoveAt(i);
                a_pRoot->ReleaseReference();
                break;
            }
    bTPtrArray<bCObjectRefBase *> arrKept;
    for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
    {
        eCEntity * pEntity = ReorganiseEntity(arrEntities[i]);
        // An entity without property sets is a mere grouping node, like those the recursive
        // overload creates. Killing them here keeps a second run from sorting the groups of the
        // first one in among the real entities.
        if (pEntity && pEntity->GetPropertySetCount() == 0)
        {
            pEntity->Kill();
            arrEntities[i]->ReleaseReference();
            continue;
        }
        arrKept.Add(arrEntities[i]);
    }
    // The references in the kept list pass to this call, which releases each one after placing its
    // entity.
    BuildKDTree(a_pRoot, arrKept, boxRoot);
    a_pRoot->UpdateAll(TSFalse);
    return TSTrue;
}

// Splits the list at the median until a part fits into one leaf. Takes over one reference per
// entry and leaves the list empty; with a null node it returns false and list and references stay
// with the caller. With 12 entities per leaf, 30 become 15 and 15, and each 15 becomes 7 and 8,
// which gives four leaves.
TSBool iCSceneCompiler::BuildKDTree(eCEntity * a_pNode, bTPtrArray<bCObjectRefBase *> & a_arrEntities,
                                    bCBox const & a_boxBounds)
{
    if (!a_pNode)
        return TSFalse;
    eCGeometryEntity * pNodeGeometry = a_pNode->QueryGeometryEntity();
    if (a_arrEntities.GetCount() <= m_iEntitiesPerLeaf)
    {
        for (TSI32 i = 0; i < a_arrEntities.GetCount(); ++i)
        {
            eCEntity *         pEntity   = ReorganiseEntity(a_arrEntities[i]);
            eCGeometryEntity * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
            if (pGeometry && pNodeGeometry)
                pGeometry->MoveToWorldNode(pNodeGeometry);
            // Released only after the move, so the entity stays alive until the node has taken it.
            if (a_arrEntities[i])
                a_arrEntities[i]->ReleaseReference();
        }
        a_arrEntities.RemoveAll();
        return TSTrue;
    }
    // The axis of the largest extent; a later axis only when strictly larger.
    TSI32 iAxis = 0;
    // Extents of 10, 40 and 40 choose axis 1: 40 beats 10, but the second 40 does not beat the
    // first. An invalid box leaves axis 0.
    if (a_boxBounds.IsValid())
    {
        bCVector const vecExtent = a_boxBounds.GetMax() - a_boxBounds.GetMin();
        for (TSI32 i = 1; i < 3; ++i)
            if (vecExtent[i] > vecExtent[iAxis])
                iAxis = i;
    }
    // The key is worked out once per entity, so the sort does not transform boxes on every
    // comparison.
    std::vector<std::pair<TSF32, bCObjectRefBase *>> arrSorted;
    arrSorted.reserve(static_cast<std::size_t>(a_arrEntities.GetCount()));
    for (TSI32 i = 0; i < a_arrEntities.GetCount(); ++i)
        arrSorted.emplace_back(ReorganiseCentre(ReorganiseEntity(a_arrEntities[i]))[iAxis], a_arrEntities[i]);
    // Stable, so entities with equal centres keep their order and the same input gives the same
    // tree.
    std::stable_sort(arrSorted.begin(), arrSorted.end(),
                     [](auto const & a_Left, auto const & a_Right) { return a_Left.first < a_Right.first; });
    // From here on the sorted array carries the references, and every path below has to hand them
    // on or release them.
    a_arrEntities.RemoveAll();

    // A clone comes back attached to the tree's root, which holds its only
    // reference; moving it below the node hands that reference on.
    eCEntity * arrGroups[2] = {nullptr, nullptr};
    for (eCEntity *& pGroup : arrGroups)
    {
        eCNode * pClone = a_pNode->Clone();
        pGroup          = pClone ? pClone->QueryEntity() : nullptr;
        // A clone that is no entity cannot serve as a group; taking it from its parent drops it,
        // and the empty slot leads to the fallback below.
        if (!pGroup)
        {
            if (pClone)
                pClone->RemoveFromParent();
            continue;
        }
        // The clone brings the node's own placement with it. The identity leaves the group without
        // an offset of its own.
        if (eCGeometryEntity * pGeometry = pGroup->QueryGeometryEntity())
            pGeometry->SetLocalMatrix(bCMatrix::GetIdentity());
        // A group must not repeat the node's components. Being without property sets also marks it
        // as disposable for the next rebuild.
        if (pGroup->GetPropertySetCount() > 0)
            pGroup->RemoveAllPropertySets();
    }
    for (eCEntity * pGroup : arrGroups)
        if (pGroup)
            a_pNode->AttachChild(pGroup);
    if (!arrGroups[0] || !arrGroups[1])
    {
        // A node that cannot be cloned keeps its entities as one leaf.
        for (eCEntity * pGroup : arrGroups)
            if (pGroup)
                pGroup->RemoveFromParent();
        // This leaf may exceed the limit per leaf. The list was emptied above, so the references
        // are released from the sorted array.
        for (auto const & Entry : arrSorted)
        {
            eCEntity *         pEntity   = ReorganiseEntity(Entry.second);
            eCGeometryEntity * pGeometry = pEntity ? pEntity->QueryGeometryEntity() : nullptr;
            if (pGeometry && pNodeGeometry)
                pGeometry->MoveToWorldNode(pNodeGeometry);
            if (Entry.second)
                Entry.second->ReleaseReference();
        }
        return TSTrue;
    }
    // An odd count puts the extra entity into the second half: 13 become 6 and 7.
    std::size_t const              uHalf = arrSorted.size() / 2;
    std::vector<bCObjectRefBase *> arrFirst, arrSecond;
    for (std::size_t i = 0; i < arrSorted.size(); ++i)
        (i < uHalf ? arrFirst : arrSecond).push_back(arrSorted[i].second);
    // Each half gets a box from its own contents instead of a cut of the parent's box, so the next
    // split follows the real spread of the entities.
    bCBox const                   boxFirst  = ReorganiseBox(arrFirst);
    bCBox const                   boxSecond = ReorganiseBox(arrSecond);
    bTPtrArray<bCObjectRefBase *> arrHalf;
    for (bCObjectRefBase * pObject : arrFirst)
        arrHalf.Add(pObject);
    // The call empties the list before it returns, which is why the same list can be filled again
    // for the second half.
    BuildKDTree(arrGroups[0], arrHalf, boxFirst);
    for (bCObjectRefBase * pObject : arrSecond)
        arrHalf.Add(pObject);
    BuildKDTree(arrGroups[1], arrHalf, boxSecond);
    return TSTrue;
}

// Works source by source: first each mesh is matched to a target mesh, then the plants inside the
// box are copied with their mesh ID rewritten to the target's.
void iCSceneCompiler::OptimizeVegetation(eCEntity * a_pTarget, iSStaticBoundaryItem & a_Item)
{
    if (!a_pTarget)
        return;
    eCVegetation_PS * pNew = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
    if (!pNew)
        return;
    a_pTarget->AddPropertySet(pNew);
    pNew->ReleaseReference(); // the entity holds its own reference
    // Fetched back from the entity and checked for its type, so that the work below goes to the
    // set the entity really holds.
    eCEntityPropertySet * pSet = a_pTarget->GetPropertySet(eEPropertySetType_Vegetation);
    if (!pSet || !pSet->IsKindOf(&eCVegetation_PS::GetThisType()))
        return;
    eCVegetation_PS & Target = *static_cast<eCVegetation_PS *>(pSet);
    // The grid has to exist before the first plant is inserted.
    if (!Target.GetGrid())
        Target.Create();
    bCBox const & boxItem = a_Item.m_boxBoundary;
    // One target mesh per mesh file, over every source.
    std::unordered_map<std::string, eSVegetationMeshID> mapByPath;
    for (TSI32 s = 0; s < a_Item.m_arrSources.GetCount(); ++s)
    {
        eCEntity *            pSource    = a_Item.m_arrSources[s];
        eCEntityPropertySet * pSourceSet = pSource ? pSource->GetPropertySet(eEPropertySetType_Vegetation) : nullptr;
        if (!pSourceSet || !pSourceSet->IsKindOf(&eCVegetation_PS::GetThisType()))
            continue;
        eCVegetation_PS const &                       Source = *static_cast<eCVegetation_PS const *>(pSourceSet);
        // Kept per source, because a mesh ID has meaning only within its own component: ID 1 may
        // be one file in the first source and another file in the second.
        std::unordered_map<TSU32, eSVegetationMeshID> mapIDs;
        for (TSI32 m = 0; m < Source.GetMeshCount(); ++m)
        {
            eCVegetation_Mesh const * pMesh = Source.GetMeshAt(m);
            if (!pMesh)
                continue;
            std::string const strPath = pMesh->GetMeshFilePath().GetText();
            auto              itPath  = mapByPath.find(strPath);
            // The first mesh met with a file decides wind strength, sidedness and shading for the
            // target. Later meshes of the same file only map to it, and their own settings are not
            // taken over.
            if (itPath == mapByPath.end())
            {
                eCVegetation_Mesh * pCopy = Target.CreateMesh();
                if (!pCopy)
                    continue;
                pCopy->SetMeshFilePath(pMesh->GetMeshFilePath());
                pCopy->SetWindStrength(pMesh->GetWindStrength());
                pCopy->SetDoubleSided(pMesh->GetDoubleSided());
                pCopy->SetMeshShading(pMesh->GetMeshShading());
                itPath = mapByPath.emplace(strPath, pCopy->GetMeshID()).first;
            }
            mapIDs[pMesh->GetMeshID().m_u32Value] = itPath->second;
        }
        eCVegetation_Grid const * pGrid = Source.GetGrid();
        for (TSI32 c = 0; pGrid && c < pGrid->GetCellCount(); ++c)
        {
            eCVegetation_GridNode const * pNode = pGrid->GetNodeAt(c);
            // A cheap rejection of whole cells. A cell that merely touches the box passes, so each
            // plant is still tested below.
            if (!pNode || pNode->GetEntryCount() == 0 || !pNode->GetBoundingBox().Intersects(boxItem))
                continue;
            for (TSI32 e = 0; e < pNode->GetEntryCount(); ++e)
            {
                // A copy, since the source is read only and the mesh ID is about to change. The
                // position is tested and stored as it is, with no transformation between source
                // and target.
                eSVegetationNodeEntry Entry = pNode->GetEntry(e);
                if (!boxItem.Contains(bCVector(Entry.m_arrPosition[0], Entry.m_arrPosition[1], Entry.m_arrPosition[2])))
                    continue;
                auto const itID = mapIDs.find(Entry.m_MeshID.m_u32Value);
                // A plant of a slot the source has no mesh in has nothing to
                // stand for in the target.
                if (itID == mapIDs.end())
                    continue;
                Entry.m_MeshID = itID->second;
                Target.GetGrid()->InsertEntry(Entry);
            }
        }
    }
}

// Templates made, copied and destroyed, reference templates, and entities
// made from templates: patching and the instances of a template.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_box.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{
    // Every entity of the tree, the root first.
    void CollectEntities(eCEntity * a_pRoot, bTPtrArray<eCEntity *> & a_arrEntities)
    {
        // The root is added by hand because the recursive call gathers what lies below it. Nodes
        // that are not entities are skipped, but entities beneath them are still found.
        a_arrEntities.Add(a_pRoot);
        bTPtrArray<eCNode *> arrNodes;
        a_pRoot->CollectChildrenRecursive(arrNodes);
        for (TSI32 i = 0; i < arrNodes.GetCount(); ++i)
            if (eCEntity * pEntity = arrNodes[i]->QueryEntity())
                a_arrEntities.Add(pEntity);
    }

    // The entities below a context's graph, which need not be an entity
    // itself.
    void CollectGraph(eCNode * a_pGraph, bTPtrArray<eCEntity *> & a_arrRoots)
    {
        if (!a_pGraph)
            return;
        if (eCEntity * pEntity = a_pGraph->QueryEntity())
        {
            // The descent stops at the first entity on each branch. PatchInstances and
            // DeleteInstances walk the tree below each root themselves, so adding deeper entities
            // here would make them visit those twice.
            a_arrRoots.Add(pEntity);
            return;
        }
        for (eCNode * pChild = a_pGraph->GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
            CollectGraph(pChild, a_arrRoots);
    }

    void CollectContextRoots(bTPtrArray<eCEntity *> & a_arrRoots)
    {
        // Without a scene admin the array stays empty, and the callers then have nothing to patch
        // or delete.
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            for (TSI32 i = 0; i < pAdmin->GetDynamicEntityContextCount(); ++i)
                CollectGraph(pAdmin->GetDynamicEntityContext(i)->GetGraph(), a_arrRoots);
    }
} // namespace

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

void eCTemplateEntity::InvalidateTemplate()
{
    // Puts the template's own state back to defaults without removing property sets. It also
    // clears m_bContentLoaded, so a caller that needs that flag set has to set it after this call,
    // as Destroy and OnCopyFrom do.
    m_bHelperParent  = TSFalse;
    m_bContentLoaded = TSFalse;
    m_bGameRelevant  = TSFalse;
    ClearRefTemplate();
    TSU32 const u32Cleared = eSEntityFlags::ms_u32Locked | eSEntityFlags::ms_u32Killed | eSEntityFlags::ms_u32CachedIn |
                             eSEntityFlags::ms_u32HasListeners | eSEntityFlags::ms_u32IgnoreProcessingRange |
                             eSEntityFlags::ms_u32LocalNodeBoundaryValid | eSEntityFlags::ms_u32WorldNodeBoundaryValid |
                             eSEntityFlags::ms_u32WorldTreeBoundaryValid | eSEntityFlags::ms_u32Dynamic;
    TSU32 const u32Set = eSEntityFlags::ms_u32RenderingEnabled | eSEntityFlags::ms_u32Enabled |
                         eSEntityFlags::ms_u32PickingEnabled | eSEntityFlags::ms_u32CollisionEnabled;
    eSEntityFlags & Flags = GetEntityFlags();
    // Bits in neither mask keep their value. With cleared bits 0110 and set bits 0001, old flags
    // 1010 become 1001: the top bit survives, the second goes and the lowest is switched on.
    Flags.m_u32Bits       = (Flags.m_u32Bits & ~u32Cleared) | u32Set;
    Modified();
    m_fRenderAlphaValue     = 1.0f;
    m_fViewRange            = 0.0f;
    m_u8ScaleGridPercentage = 0;
    m_vecPosition           = bCVector(0.0f);
    m_quatRotation.Clear();
}

// The name and the reference are dropped before the base class tears the entity down. The loaded
// flag is raised only around the base call and lowered afterwards, so the object ends up marked as
// having no content.
void eCTemplateEntity::Destroy()
{
    SetName(bCString());
    ClearRefTemplate();
    InvalidateTemplate();
    // The sets go as they are: no content is read on the way out.
    m_bContentLoaded = TSTrue;
    eCEntity::Destroy();
    m_bContentLoaded = TSFalse;
}

eCTemplateEntity * eCTemplateEntity::CreateNewEntity()
{
    eCTemplateEntity * const pTemplate = new eCTemplateEntity;
    pTemplate->Create();
    return pTemplate;
}

// Copies a template into a new one and marks the result as loaded, since its sets came from the
// source. A null source gives null.
eCTemplateEntity * eCTemplateEntity::CreateEntityCopy(eCTemplateEntity * a_pSource)
{
    if (!a_pSource)
        return nullptr;
    eCTemplateEntity * const pTemplate = CreateNewEntity();
    pTemplate->CopyFrom(*a_pSource, TSFalse);
    pTemplate->m_bContentLoaded = TSTrue;
    return pTemplate;
}

// Makes a template from a dynamic entity. When a_bRefTemplate is set and the entity has a creator,
// the new template refers to the last template of the creator's reference chain, not to the
// creator itself.
eCTemplateEntity * eCTemplateEntity::CreateEntityCopy(eCDynamicEntity * a_pSource, TSBool a_bRefTemplate)
{
    if (!a_pSource)
        return nullptr;
    eCTemplateEntity * const pTemplate = CreateNewEntity();
    pTemplate->CopyFrom(*a_pSource, TSFalse);
    eCTemplateEntity const * pLast = a_bRefTemplate ? a_pSource->GetCreator() : nullptr;
    if (pLast)
    {
        // A chain that comes back to one of its templates ends there.
        bTPtrArray<eCTemplateEntity const *> arrVisited;
        arrVisited.Add(pLast);
        // For a creator A with the chain A, B, C the walk ends at C, which becomes the reference.
        // If B leads back to A, A is already in the visited list, so the walk stops and B is used.
        // Without the list such a ring would loop forever.
        while (eCTemplateEntity const * pNext = pLast->GetRefTemplate())
        {
            if (arrVisited.Find(pNext) >= 0)
                break;
            arrVisited.Add(pNext);
            pLast = pNext;
        }
        pTemplate->SetRefTemplate(*pLast);
    }
    return pTemplate;
}

// Picks the copy by what the source turns out to be. A template source ignores a_bRefTemplate,
// because its reference is taken over in OnCopyFrom; an entity that is neither template nor
// dynamic gives null.
eCTemplateEntity * eCTemplateEntity::CreateEntityCopy(eCEntity * a_pSource, TSBool a_bRefTemplate)
{
    if (!a_pSource)
        return nullptr;
    if (eCTemplateEntity * pTemplate = a_pSource->QueryTemplateEntity())
        return CreateEntityCopy(pTemplate);
    if (eCDynamicEntity * pDynamic = a_pSource->QueryDynamicEntity())
        return CreateEntityCopy(pDynamic, a_bRefTemplate);
    return nullptr;
}

TSBool eCTemplateEntity::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Copying onto itself has to stop here, since the reset below would wipe the very values about
    // to be copied.
    if (&a_Source == this)
        return TSTrue;
    InvalidateTemplate();
    // The sets are copied in, not read.
    m_bContentLoaded                 = TSTrue;
    TSBool const             bCopied = eCEntity::OnCopyFrom(a_Source);
    // The kind is checked before the static_cast, because the source arrives as a plain
    // bCObjectBase and need not be a node. The const_cast is there to reach the query and, further
    // down, to let the source read its content.
    eCTemplateEntity * const pSource =
        a_Source.IsKindOf(&eCNode::GetThisType())
            ? const_cast<eCNode &>(static_cast<eCNode const &>(a_Source)).QueryTemplateEntity()
            : nullptr;
    if (pSource)
    {
        pSource->OnReadContent();
        // No else is needed: InvalidateTemplate has already cleared the reference, so a source
        // without one leaves this template without one too.
        if (pSource->m_bHasRefTemplate)
            SetRefTemplateID(pSource->m_RefTemplateID);
        m_bHelperParent = pSource->m_bHelperParent;
        m_bGameRelevant = pSource->m_bGameRelevant;
        SetName(pSource->GetName());
    }
    return bCopied;
}

// Takes over alpha, view range and, from a template, the scale grid. Position and rotation follow
// only with a_bAll. A source that is neither template nor geometry entity adds nothing beyond the
// base class's copy.
void eCTemplateEntity::CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll)
{
    eCEntity::CopyEntityPrivateData(a_Source, a_bAll);
    eCEntity & Source = const_cast<eCEntity &>(a_Source);
    if (eCTemplateEntity const * pTemplate = Source.QueryTemplateEntity())
    {
        m_fRenderAlphaValue     = pTemplate->m_fRenderAlphaValue;
        m_fViewRange            = pTemplate->m_fViewRange;
        m_u8ScaleGridPercentage = pTemplate->m_u8ScaleGridPercentage;
        if (a_bAll)
        {
            m_vecPosition  = pTemplate->m_vecPosition;
            m_quatRotation = pTemplate->m_quatRotation;
        }
    }
    else if (eCGeometryEntity const * pGeometry = Source.QueryGeometryEntity())
    {
        m_fRenderAlphaValue = pGeometry->GetRenderAlphaValue();
        m_fViewRange        = pGeometry->GetViewRange();
        if (a_bAll)
        {
            // A geometry entity has its placement in its world matrix, so it is split into
            // translation and pure rotation. The quaternion is normalised to remove rounding error
            // from the conversion.
            bCMatrix const & matWorld = pGeometry->GetWorldMatrix();
            m_vecPosition             = matWorld.GetTranslation();
            m_quatRotation            = bCQuaternion(matWorld.GetPureRotation());
            m_quatRotation.Normalize();
        }
    }
}

void eCTemplateEntity::OnReadContent()
{
    ReadAll();
}

// Attaching and detaching children is deliberately without effect here: the base class's handling
// is not called.
void eCTemplateEntity::OnAttachChild(eCNode *) {}

void eCTemplateEntity::OnDetachChild(eCNode *) {}

void eCTemplateEntity::DeleteContent()
{
    // The flag is raised while the sets are removed, as in Destroy, and lowered afterwards because
    // the template then holds no content.
    m_bContentLoaded = TSTrue;
    RemoveAllPropertySets();
    m_bContentLoaded = TSFalse;
}

void eCTemplateEntity::CalculateLocalNode(bCBox & a_Box)
{
    // Starts from an invalid box and merges in the boundary of each set, so a template without
    // sets ends with an invalid box rather than one of zero size at the origin.
    a_Box.Invalidate();
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i))
        {
            bCBox Box;
            Box.Invalidate();
            pSet->GetBoundary(Box, TSFalse);
            a_Box.Merge(Box);
        }
}

// ---------------------------------------------------------------------------
// Structure and reference templates
// ---------------------------------------------------------------------------

TSBool eCTemplateEntity::IsMultiTemplate() const
{
    // The question is put to the root, so a template deep in a tree looks at the root's children
    // and not at its own.
    return GetRoot()->GetFirstChild() && !IsSingleTemplate();
}

bCPropertyID const & eCTemplateEntity::GetRefTemplateID() const
{
    // The static empty ID gives the returned reference something lasting to point to when there is
    // no reference template.
    static bCPropertyID const s_None;
    return m_bHasRefTemplate ? m_RefTemplateID : s_None;
}

// Looks the template up by ID on every call instead of keeping a pointer. The result is null
// without a reference, without a scene admin, or when the ID leads to no template, so
// m_bHasRefTemplate being set does not promise a non-null result.
eCTemplateEntity * eCTemplateEntity::GetRefTemplate() const
{
    eCSceneAdmin * const pAdmin = m_bHasRefTemplate ? eCSceneAdmin::GetInstance() : nullptr;
    eCNode * const       pNode  = pAdmin ? pAdmin->GetEntity(m_RefTemplateID, eEEntityType_Template) : nullptr;
    return pNode ? pNode->QueryTemplateEntity() : nullptr;
}

void eCTemplateEntity::SetRefTemplate(eCTemplateEntity const & a_Template)
{
    SetRefTemplateID(a_Template.GetID());
}

void eCTemplateEntity::SetRefTemplateID(bCPropertyID const & a_ID)
{
    // The flag, not the ID's value, says whether a reference exists, so both are changed together
    // here and in ClearRefTemplate.
    m_RefTemplateID   = a_ID;
    m_bHasRefTemplate = TSTrue;
}

void eCTemplateEntity::ClearRefTemplate()
{
    m_RefTemplateID   = bCPropertyID();
    m_bHasRefTemplate = TSFalse;
}

// ---------------------------------------------------------------------------
// Patching
// ---------------------------------------------------------------------------

bEResult eCTemplateEntity::PatchEntity(eCEntity * a_pEntity, TSBool a_bForce, TSBool a_bFlag)
{
    // One visited list serves the whole chain of a patch, so each template takes part at most
    // once.
    bTPtrArray<eCTemplateEntity const *> arrVisited;
    return PatchEntityVisited(a_pEntity, a_bForce, a_bFlag, arrVisited);
}

// Patches an entity from this template and then follows the reference chain. A template with no
// sets of its own leaves the sets to the one it refers to; otherwise its sets are applied first
// and the referenced template is applied afterwards. Null or killed entities and repeated
// templates give the failure result.
bEResult eCTemplateEntity::PatchEntityVisited(eCEntity * a_pEntity, TSBool a_bForce, TSBool a_bFlag,
                                              bTPtrArray<eCTemplateEntity const *> & a_arrVisited)
{
    bEResult const enuFailed = static_cast<bEResult>(3);
    if (!a_pEntity || a_pEntity->IsKilled())
        return enuFailed;
    // A chain of reference templates that comes back to a template patches
    // nothing more.
    if (a_arrVisited.Find(this) >= 0)
        return enuFailed;
    a_arrVisited.Add(this);
    OnReadContent();
    // The template's private data, keeping the entity's own flags of the
    // mask.
    auto CopyPrivateDataKeeping = [&](TSU32 a_u32Kept)
    {
        // The kept bits are saved before the copy and put back after it. With a mask of 0110,
        // entity flags 0010 and copied flags 1101 the result is 1011: the middle bits are the
        // entity's, the outer ones the template's.
        TSU32 const u32Old = a_pEntity->GetEntityFlags().m_u32Bits & a_u32Kept;
        a_pEntity->CopyEntityPrivateData(*this, a_bForce);
        a_pEntity->GetEntityFlags().m_u32Bits = (a_pEntity->GetEntityFlags().m_u32Bits & ~a_u32Kept) | u32Old;
    };

    if (m_bHasRefTemplate && GetPropertySetCount() == 0)
    {
        eCTemplateEntity * const pReferenced = GetRefTemplate();
        if (!pReferenced || pReferenced == this)
            return enuFailed;
        bEResult const enuResult = pReferenced->PatchEntityVisited(a_pEntity, a_bForce, a_bFlag, a_arrVisited);
        // Runs after the referenced template has patched, so this template's private data has the
        // last word although the sets came from elsewhere.
        CopyPrivateDataKeeping(eSEntityFlags::ms_u32CachedIn | eSEntityFlags::ms_u32Killed);
        return enuResult;
    }

    // The entity is cached out before its sets are exchanged. Nothing in this function caches it
    // in again.
    if (a_pEntity->IsCachedIn())
        a_pEntity->CacheOut();
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSource = GetPropertySetAt(i);
        eEPropertySetType const     enuType = pSource->GetPropertySetType();
        // For types 0 and 4 the type number does not pick out the set, so the entity's counterpart
        // is found by class name.
        eCEntityPropertySet * const pTarget = (enuType == 0 || enuType == 4)
                                                  ? a_pEntity->GetPropertySet(pSource->GetClassName())
                                                  : a_pEntity->GetPropertySet(enuType);
        // A set is cloned if it is referenced by the template, if the patch is forced, or if the
        // entity lacks it and it may be copied. An existing set is otherwise kept as an object and
        // just receives the values. A missing set that is not copyable is left out.
        if (pSource->IsReferencedByTemplate() || a_bForce || (!pTarget && pSource->IsCopyable()))
        {
            if (eCEntityPropertySet * pClone = pSource->Clone(a_pEntity))
            {
                a_pEntity->SetPropertySet(pClone);
                // Drops the reference held here from Clone; after SetPropertySet the clone belongs
                // to the entity.
                pClone->ReleaseReference();
            }
        }
        else if (pTarget)
            pTarget->CopyFrom(*pSource, TSTrue);
    }
    // Removes sets whose type the template does not have. Counting down keeps the indices valid:
    // removing set 2 of 4 shifts only set 3, which has already been looked at.
    for (TSI32 i = a_pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        if (!HasPropertySet(a_pEntity->GetPropertySetAt(i)->GetPropertySetType()))
            a_pEntity->RemovePropertySetAt(i);
    // The temporary mark is kept here as well, so patching a temporary entity does not turn it
    // into a lasting one.
    CopyPrivateDataKeeping(eSEntityFlags::ms_u32Temporary | eSEntityFlags::ms_u32CachedIn |
                           eSEntityFlags::ms_u32Killed);
    // The referenced template patches without force, even if this patch was forced. The creator is
    // set where the chain ends: if A refers to B and B to nothing, the entity's creator becomes B,
    // not A.
    eCTemplateEntity * const pReferenced = GetRefTemplate();
    if (pReferenced && a_arrVisited.Find(pReferenced) < 0)
        pReferenced->PatchEntityVisited(a_pEntity, TSFalse, a_bFlag, a_arrVisited);
    else
        a_pEntity->SetCreator(this);
    a_pEntity->UpdateBoundary();
    return bEResult_Ok;
}

// ---------------------------------------------------------------------------
// Instances
// ---------------------------------------------------------------------------

TSBool eCTemplateEntity::PatchInstances(eCEntity * a_pRoot)
{
    if (!a_pRoot)
        return TSTrue;
    // The entities are gathered before the first one is patched, so changes made while patching do
    // not disturb a walk of the tree. A null root counts as success.
    bTPtrArray<eCEntity *> arrEntities;
    CollectEntities(a_pRoot, arrEntities);
    TSBool bPatched = TSTrue;
    for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
        if (arrEntities[i]->GetCreator() == this)
            bPatched = arrEntities[i]->PatchWithTemplate(*this, TSFalse) && bPatched;
    return bPatched;
}

void eCTemplateEntity::DeleteInstances(eCEntity * a_pRoot)
{
    if (!a_pRoot)
        return;
    bTPtrArray<eCEntity *> arrEntities;
    CollectEntities(a_pRoot, arrEntities);
    for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
        if (arrEntities[i]->GetCreator() == this && !arrEntities[i]->IsKilled())
        {
            // The link to this template is cut before the kill, so the killed entity no longer
            // names it as creator.
            arrEntities[i]->SetCreator(nullptr);
            arrEntities[i]->Kill();
        }
}

// Patches the instances in all dynamic entity contexts. One failure makes the answer false but
// does not stop the remaining roots.
TSBool eCTemplateEntity::PatchInstances()
{
    bTPtrArray<eCEntity *> arrRoots;
    CollectContextRoots(arrRoots);
    TSBool bPatched = TSTrue;
    for (TSI32 i = 0; i < arrRoots.GetCount(); ++i)
        bPatched = PatchInstances(arrRoots[i]) && bPatched;
    return bPatched;
}

void eCTemplateEntity::DeleteInstances()
{
    bTPtrArray<eCEntity *> arrRoots;
    CollectContextRoots(arrRoots);
    for (TSI32 i = 0; i < arrRoots.GetCount(); ++i)
        DeleteInstances(arrRoots[i]);
}

// Entities made from templates, patched with them and copied from one
// another, and references redirected after a group of entities was copied.

#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/propertysystem/converters/ts_propertyconverter_generic.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_entitynativeproperties.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_engineoptions.h"

namespace
{
    // Property values nest through objects; a value that reaches itself
    // again must not recurse for ever.
    constexpr TSI32 g_iMaxRemapDepth = 64;

    // Null without a scene admin, for an unknown ID, and for a node that is no template. The
    // callers that take an ID turn that null into TSFalse.
    eCTemplateEntity * FindTemplate(bCPropertyID const & a_ID)
    {
        eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
        eCNode * const       pNode  = pAdmin ? pAdmin->GetEntity(a_ID, eEEntityType_Template) : nullptr;
        return pNode ? pNode->QueryTemplateEntity() : nullptr;
    }

    // The copy made of a_pOld. Null means a_pOld is null or lies outside the copied group, and
    // Remap treats both the same way.
    eCEntity * MapEntity(bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew, eCEntity * a_pOld)
    {
        eCEntity * pNew = nullptr;
        if (a_pOld && a_mapOldToNew.Lookup(a_pOld, pNew))
            return pNew;
        return nullptr;
    }

    // Walks two converter trees in step: the old reference is read from the source and its
    // replacement is written to the target. A pair whose names or types differ is left alone
    // together with everything below it.
    void Remap(bCPropertyConverter * a_pSource, bCPropertyConverter * a_pTarget,
               bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew, TSBool a_bRemapIdentifiers,
               TSBool a_bClearOutside, TSI32 a_iDepth)
    {
        // The first call has depth 0, so levels 0 to 64 are handled and level 65 ends the descent.
        if (!a_pSource || !a_pTarget || a_iDepth > g_iMaxRemapDepth)
            return;
        if (a_pSource->GetPropertyName() != a_pTarget->GetPropertyName())
            return;
        bCString const strType = a_pSource->GetValueTypeName();
        if (strType != a_pTarget->GetValueTypeName())
            return;
        bCString const strStoredType = bCClassNameBase::UnMangle(strType.GetText());
        if (strStoredType == "eCEntityProxy")
        {
            auto * const pSource = bTPropertyConverterTyped<eCEntityProxy>::CastFrom(a_pSource);
            auto * const pTarget = bTPropertyConverterTyped<eCEntityProxy>::CastFrom(a_pTarget);
            if (pSource && pTarget && pSource->AccessTypedValue())
            {
                // If A refers to B and both were copied, the copy of A gets the copy of B. If B
                // was not copied, the replacement stays empty: the target then keeps its value, or
                // is emptied when a_bClearOutside is set.
                eCEntityProxy Replacement;
                Replacement.SetEntity(MapEntity(a_mapOldToNew, pSource->AccessTypedValue()->GetEntity()));
                if (Replacement.IsEntityIDValid() || a_bClearOutside)
                    pTarget->SetTypedValue(Replacement);
            }
        }
        else if (a_bRemapIdentifiers && strStoredType == "bCPropertyID")
        {
            auto * const pSource = bTPropertyConverterTyped<bCPropertyID>::CastFrom(a_pSource);
            auto * const pTarget = bTPropertyConverterTyped<bCPropertyID>::CastFrom(a_pTarget);
            if (pSource && pTarget && pSource->AccessTypedValue())
            {
                // The map is keyed by entity, not by ID, so a temporary proxy first turns the ID
                // into its entity. An ID that leads to no entity counts as outside the group, and
                // a_bClearOutside overwrites it too.
                eCEntityProxy Resolver;
                Resolver.SetEntity(*pSource->AccessTypedValue());
                eCEntity * const pNew = MapEntity(a_mapOldToNew, Resolver.GetEntity());
                bCPropertyID     Replacement;
                if (pNew)
                    Replacement = pNew->GetID();
                if (Replacement.IsValid() || a_bClearOutside)
                    pTarget->SetTypedValue(Replacement);
            }
        }
        // Children are paired by index and the shorter side sets the limit: with 3 source and 2
        // target children, only 0 and 1 are visited. This also runs below a value that was just
        // replaced.
        TSI32 const iSourceCount = a_pSource->GetChildCount();
        TSI32 const iTargetCount = a_pTarget->GetChildCount();
        for (TSI32 i = 0; i < iSourceCount && i < iTargetCount; ++i)
            Remap(a_pSource->GetChild(i), a_pTarget->GetChild(i), a_mapOldToNew, a_bRemapIdentifiers, a_bClearOutside,
                  a_iDepth + 1);
    }
} // namespace

// ---------------------------------------------------------------------------
// Templates
// ---------------------------------------------------------------------------

TSBool eCEntity::CreateFromTemplate(eCTemplateEntity const & a_Template)
{
    // Forced, so that a time stamp equal to the template's does not skip the patch.
    OnPatchWithTemplate(a_Template, TSTrue, TSFalse);
    // The children are gathered first, so that the loop below does not follow neighbour links
    // while it creates and attaches entities.
    bTPtrArray<eCNode *> arrTemplateChildren;
    for (eCNode const * pChild = a_Template.GetFirstChild(); pChild; pChild = pChild->GetNextNeighbour())
        arrTemplateChildren.Add(const_cast<eCNode *>(pChild));
    for (TSI32 i = 0; i < arrTemplateChildren.GetCount(); ++i)
    {
        // A new, empty entity of this entity's own class per template child.
        eCNode * const pChild = DoClone();
        // Children attached in earlier rounds stay attached when this fails.
        if (!pChild)
            return TSFalse;
        pChild->Create();
        AttachChild(pChild);
        // Gives up the creation reference. The child is still used below, so this must come after
        // AttachChild, which leaves it in the parent's keeping.
        pChild->ReleaseReference();
        eCEntity * const         pChildEntity   = pChild->QueryEntity();
        eCTemplateEntity * const pChildTemplate = arrTemplateChildren[i]->QueryTemplateEntity();
        // Recursion builds the deeper levels. A template child that is no template entity still
        // leaves its empty entity here.
        if (pChildEntity && pChildTemplate)
            pChildEntity->CreateFromTemplate(*pChildTemplate);
    }
    return TSTrue;
}

TSBool eCEntity::CreateFromTemplate(bCPropertyID const & a_TemplateID)
{
    eCTemplateEntity * const pTemplate = FindTemplate(a_TemplateID);
    return pTemplate ? CreateFromTemplate(*pTemplate) : TSFalse;
}

// The unforced counterpart of CreateFromTemplate: it depends on the configuration, and an entity
// whose time stamp already equals the template's is not patched again.
TSBool eCEntity::PatchWithTemplate(eCTemplateEntity const & a_Template, TSBool a_bFlag)
{
    // Switched off by configuration: nothing to do, which is no failure.
    if (eSSceneOptions::GetInstance().m_TemplateLoading.Get() == 0)
        return TSTrue;
    return OnPatchWithTemplate(a_Template, TSFalse, a_bFlag);
}

// The template is looked up before the option is tested, so a missing template gives TSFalse even
// while template loading is switched off. The overload taking a name behaves the same.
TSBool eCEntity::PatchWithTemplate(bCPropertyID const & a_TemplateID, TSBool a_bFlag)
{
    eCTemplateEntity * const pTemplate = FindTemplate(a_TemplateID);
    return pTemplate ? PatchWithTemplate(*pTemplate, a_bFlag) : TSFalse;
}

TSBool eCEntity::PatchWithTemplate(bCString const & a_strTemplateName, TSBool a_bFlag)
{
    eCSceneAdmin * const     pAdmin = eCSceneAdmin::GetInstance();
    eCTemplateEntity * const pTemplate =
        pAdmin ? pAdmin->GetTemplateEntityByName(a_strTemplateName, TSFalse, TSFalse, TSFalse) : nullptr;
    return pTemplate ? PatchWithTemplate(*pTemplate, a_bFlag) : TSFalse;
}

TSBool eCEntity::OnPatchWithTemplate(eCTemplateEntity const & a_Template, TSBool a_bForce, TSBool a_bFlag)
{
    eCTemplateEntity & Template = const_cast<eCTemplateEntity &>(a_Template);
    // The stamps are compared for equality, not for age: a template with an older stamp than the
    // entity's also leads to a patch.
    if (!a_bForce && a_Template.GetDataChangedTimeStamp() == m_DataChangedTimeStamp)
    {
        // The entity still needs its link to the template, since GetTemplateID answers from the
        // creator.
        SetCreator(&Template);
        return TSTrue;
    }
    if (Template.PatchEntity(this, a_bForce, a_bFlag) != bEResult_Ok)
        return TSFalse;
    // Taken over only after a successful patch, so that a failed one is tried again at the next
    // call.
    m_DataChangedTimeStamp = a_Template.GetDataChangedTimeStamp();
    return TSTrue;
}

// An entity without a creator answers with its own ID, so a valid result does not prove that there
// is a template.
bCPropertyID const & eCEntity::GetTemplateID() const
{
    eCTemplateEntity const * const pCreator = GetCreator();
    return pCreator ? pCreator->GetID() : GetID();
}

// ---------------------------------------------------------------------------
// Copying
// ---------------------------------------------------------------------------

TSBool eCEntity::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Copying from itself or from something that is no entity leaves flags and sets alone and goes
    // straight to the node part.
    eCEntity * const pSource = (&a_Source != this && a_Source.IsKindOf(&eCNode::GetThisType()))
                                   ? const_cast<eCNode &>(static_cast<eCNode const &>(a_Source)).QueryEntity()
                                   : nullptr;
    if (!pSource)
        return eCNode::OnCopyFrom(a_Source);

    CopyEntityPrivateData(*pSource, TSTrue);
    // Runs backwards because a removal moves the later sets down: after removing index 2 of 4, the
    // former index 3 sits at 2 and has already been checked. Sets not referenced by a template
    // stay.
    for (TSI32 i = GetPropertySetCount() - 1; i >= 0; --i)
        if (eCEntityPropertySet * pSet = GetPropertySetAt(i); pSet && pSet->IsReferencedByTemplate())
            RemovePropertySetAt(i);
    // CopyEntityPrivateData has just brought over the source's flag, which speaks for the source's
    // sets and not for those added here.
    m_Flags.Set(eSEntityFlags::ms_u32HasListeners, TSFalse);
    for (TSI32 i = 0; i < pSource->GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSet = pSource->GetPropertySetAt(i);
        if (!pSet || !pSet->IsCopyable())
            continue;
        eCEntityPropertySet * const pClone = pSet->Clone(this);
        if (!pClone)
            continue;
        // OnPostCopy runs only for a clone that was accepted, when it already belongs to this
        // entity.
        if (AddPropertySet(pClone))
            pClone->OnPostCopy(*pSet);
        // A clone that could not be added goes with its creation reference.
        pClone->ReleaseReference();
    }
    return eCNode::OnCopyFrom(a_Source);
}

// Merges two flag words: bits in the mask come from the source, the others stay. With own bits
// 1010, source bits 0101 and mask 0011, the result is 1000 | 0001 = 1001. Without a_bAll, states
// such as enabled, locked and the boundary flags remain this entity's own.
void eCEntity::CopyEntityPrivateData(eCEntity const & a_Source, TSBool a_bAll)
{
    TSU32 const u32Always = eSEntityFlags::ms_u32HasListeners | eSEntityFlags::ms_u32PickingEnabled |
                            eSEntityFlags::ms_u32CollisionEnabled | eSEntityFlags::ms_u32IgnoreProcessingRange |
                            eSEntityFlags::ms_u32InsertTypeMask | eSEntityFlags::ms_u32ForceOutdoor |
                            eSEntityFlags::ms_u32SaveGameRelevant | eSEntityFlags::ms_u32Frozen |
                            eSEntityFlags::ms_u32Burned | eSEntityFlags::ms_u32Highlighted;
    TSU32 const u32All = eSEntityFlags::ms_u32Locked | eSEntityFlags::ms_u32RenderingEnabled |
                         eSEntityFlags::ms_u32Enabled | eSEntityFlags::ms_u32LocalNodeBoundaryValid |
                         eSEntityFlags::ms_u32WorldNodeBoundaryValid | eSEntityFlags::ms_u32WorldTreeBoundaryValid |
                         eSEntityFlags::ms_u32Temporary;
    TSU32 const u32Copied = u32Always | (a_bAll ? u32All : 0);
    // The cached-in bit is in neither mask and is dropped here, so it is neither kept nor copied.
    TSU32       u32Bits   = m_Flags.m_u32Bits & ~eSEntityFlags::ms_u32CachedIn;
    u32Bits               = (u32Bits & ~u32Copied) | (a_Source.m_Flags.m_u32Bits & u32Copied);
    // Killed is in neither mask as well: a full copy clears it, a partial one leaves this entity's
    // own bit.
    if (a_bAll)
        u32Bits &= ~eSEntityFlags::ms_u32Killed;
    m_Flags.m_u32Bits = u32Bits;
}

// ---------------------------------------------------------------------------
// Reference remapping
// ---------------------------------------------------------------------------

void eCEntity::RemapEntityProxies(bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew, TSBool a_bRemapIdentifiers,
                                  TSBool a_bClearOutside)
{
    // The map serves twice: its pairs say which entities to walk, and as a whole it is the lookup
    // for each reference found. The old entities must still exist, because references are read
    // from their sets.
    for (auto itPair = a_mapOldToNew.Begin(); itPair != a_mapOldToNew.End(); ++itPair)
    {
        eCEntity * const pOld = itPair.GetKey();
        eCEntity * const pNew = itPair.GetValue();
        if (!pOld || !pNew)
            continue;
        for (TSI32 i = 0; i < pOld->GetPropertySetCount(); ++i)
        {
            eCEntityPropertySet * const pSource = pOld->GetPropertySetAt(i);
            eCEntityPropertySet * const pTarget =
                pSource ? pNew->GetPropertySet(pSource->GetPropertySetType()) : nullptr;
            // One class name is used to make both converters, so sets that match by type but
            // differ in class are passed over.
            if (!pTarget || pTarget->GetPropertySetClassName() != pSource->GetPropertySetClassName())
                continue;
            bCString const & strName = pSource->GetPropertySetClassName();
            RemapEntityProxiesRecursive(g_GetPropertySetConverter(pSource, strName, bCString(), TSFalse),
                                        g_GetPropertySetConverter(pTarget, strName, bCString(), TSFalse), a_mapOldToNew,
                                        a_bRemapIdentifiers, a_bClearOutside);
        }
    }
}

void eCEntity::RemapEntityProxiesRecursive(bCPropertyConverterPtr a_pSource, bCPropertyConverterPtr a_pTarget,
                                           bTValMap<eCEntity *, eCEntity *> const & a_mapOldToNew,
                                           TSBool a_bRemapIdentifiers, TSBool a_bClearOutside)
{
    // The two parameters hold the converters while Remap works on plain pointers, and the depth
    // count starts here.
    Remap(a_pSource.GetInstance(), a_pTarget.GetInstance(), a_mapOldToNew, a_bRemapIdentifiers, a_bClearOutside, 0);
}

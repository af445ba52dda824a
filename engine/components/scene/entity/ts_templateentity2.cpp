/*
 * Registers templates with the scene admin by identifier and name, and brings existing entities
 * into line with a template. PatchEntity does the latter in a fixed order: read the content, clone
 * or copy sets across, remove those the template lacks, copy the private data, then set the
 * creator and update the boundary. The registration methods share m_pEntry, which is null while
 * the template has no entry.
 */
#include "engine/components/scene/entity/ts_templateentity2.h"

#include "engine/components/scene/ts_sceneadmin.h"

eCTemplateEntity::eCTemplateEntity() : m_pEntry(nullptr), m_bHelperParent(TSFalse)
{
    bCPropertyID ID;
    ID.CreateRandom();
    Register(ID);
}

eCTemplateEntity::~eCTemplateEntity()
{
    if (!m_strName.IsEmpty())
        if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
            pAdmin->UnregisterNameInfo(*this);
    Unregister();
}

void eCTemplateEntity::Register(bCPropertyID const & a_ID)
{
    m_ID = a_ID;
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        if ((m_pEntry = pAdmin->RegisterEntity(this, a_ID)) != nullptr)
            m_ID = m_pEntry->GetID();
}

void eCTemplateEntity::Unregister()
{
    if (!m_pEntry)
        return;
    if (eCSceneAdmin * pAdmin = eCSceneAdmin::GetInstance())
        pAdmin->UnregisterEntity(m_pEntry);
    m_pEntry = nullptr;
}

TSU16 eCTemplateEntity::GetVersion() const
{
    return 219;
}

eCTemplateEntity * eCTemplateEntity::QueryTemplateEntity()
{
    return this;
}

eSEntityID * eCTemplateEntity::GetEntityID() const
{
    return m_pEntry;
}

eCNode * eCTemplateEntity::DoClone() const
{
    return new eCTemplateEntity;
}

bCPropertyID const & eCTemplateEntity::GetID() const
{
    // Answers without an entry too: Register stores the requested identifier before it looks for
    // the scene admin.
    return m_ID;
}

bCString const & eCTemplateEntity::GetName() const
{
    return m_strName;
}

void eCTemplateEntity::SetID(bCPropertyID const & a_ID)
{
    Unregister();
    Register(a_ID);
}

TSBool eCTemplateEntity::IsHelperParent() const
{
    return m_bHelperParent;
}

void eCTemplateEntity::SetName(bCString const & a_strName)
{
    // The scene admin finds templates by name in its registry of template
    // names; the name may be the template's own, which goes when the
    // template leaves its record.
    bCString const       strName(a_strName);
    eCSceneAdmin * const pAdmin = eCSceneAdmin::GetInstance();
    if (pAdmin && !m_strName.IsEmpty())
        pAdmin->UnregisterNameInfo(*this);
    m_strName = strName;
    if (pAdmin)
        pAdmin->RegisterNameInfo(*this, m_strName);
}

TSBool eCTemplateEntity::IsSingleTemplate() const
{
    eCNode const * const pRoot = GetRoot();
    return pRoot->HasSingleChild() && !pRoot->GetFirstChild()->GetFirstChild();
}

bCMatrix eCTemplateEntity::CalculateWorldMatrix() const
{
    bCMatrix matWorld;
    matWorld.SetToTranslation(m_vecPosition);
    matWorld.ModifyRotation(m_quatRotation);
    return matWorld;
}

bCDateTime const & eCTemplateEntity::Modified()
{
    bCDateTime Now;
    Now.Update();
    SetDataChangedTimeStamp(Now);
    return GetDataChangedTimeStamp();
}

bEResult eCTemplateEntity::PatchEntity(eCEntity * a_pEntity, TSBool a_bForce, TSBool)
{
    if (!a_pEntity || a_pEntity->IsKilled())
        return static_cast<bEResult>(3);
    // Sets are read on demand. With the content unread, the first loop would copy nothing and the
    // second would strip the entity of its sets.
    OnReadContent();
    if (a_pEntity->IsCachedIn())
        a_pEntity->CacheOut();
    for (TSI32 i = 0; i < GetPropertySetCount(); ++i)
    {
        eCEntityPropertySet * const pSource = GetPropertySetAt(i);
        eEPropertySetType const     enuType = pSource->GetPropertySetType();
        // Types 0 and 4 are matched by class name, so an entity's set of the same type but another
        // class counts as missing here.
        eCEntityPropertySet * const pTarget = (enuType == 0 || enuType == 4)
                                                  ? a_pEntity->GetPropertySet(pSource->GetClassName())
                                                  : a_pEntity->GetPropertySet(enuType);
        // A forced or referenced set is cloned even over an existing one; otherwise an existing
        // target copies the values and a missing one is cloned if copyable. When it is missing and
        // not copyable, nothing happens.
        if (pSource->IsReferencedByTemplate() || a_bForce || (!pTarget && pSource->IsCopyable()))
        {
            if (eCEntityPropertySet * pClone = pSource->Clone(a_pEntity))
            {
                a_pEntity->SetPropertySet(pClone);
                // Given up only after the entity has the clone; released earlier, the clone could
                // be gone before it is attached.
                pClone->ReleaseReference();
            }
        }
        else if (pTarget)
            pTarget->CopyFrom(*pSource, TSTrue);
    }
    // Backwards, because a removal moves later sets down: after dropping index 1 of 3, old index 2
    // sits at 1 and has been checked already.
    for (TSI32 i = a_pEntity->GetPropertySetCount() - 1; i >= 0; --i)
        if (!HasPropertySet(a_pEntity->GetPropertySetAt(i)->GetPropertySetType()))
            a_pEntity->RemovePropertySetAt(i);
    TSU32 const u32Kept = eSEntityFlags::ms_u32Temporary | eSEntityFlags::ms_u32CachedIn | eSEntityFlags::ms_u32Killed;
    // Saved after CacheOut and before the copy: a temporary entity patched from a template without
    // that bit stays temporary, and a killed bit on the template does not reach it.
    TSU32 const u32Old  = a_pEntity->GetEntityFlags().m_u32Bits & u32Kept;
    a_pEntity->CopyEntityPrivateData(*this, a_bForce);
    a_pEntity->GetEntityFlags().m_u32Bits = (a_pEntity->GetEntityFlags().m_u32Bits & ~u32Kept) | u32Old;
    a_pEntity->SetCreator(this);
    a_pEntity->UpdateBoundary();
    return bEResult_Ok;
}

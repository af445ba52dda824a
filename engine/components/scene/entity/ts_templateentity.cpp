/*
 * Ties a template to the scene admin's two registries, identifiers and names, and answers small
 * questions about its tree and placement. Construction registers a random identifier, SetID trades
 * one entry for another, SetName does the same for the name, and destruction withdraws both.
 * m_pEntry is the link to the identifier registry and m_ID follows it. The scene admin may be
 * absent, so its pointer is tested before use.
 */
#include "engine/components/scene/entity/ts_templateentity.h"

#include "bedrock/kernel/ts_erroradmin.h"
#include "engine/components/scene/ts_sceneadmin.h"

eCTemplateEntity::eCTemplateEntity() : m_pEntry(nullptr), m_bHelperParent(TSFalse)
{
    InvalidateTemplate();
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

// The entry may carry another identifier than the one asked for, so m_ID is read back from it. An
// entry already held would be overwritten here, which is why SetID unregisters first.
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
    // m_ID is the entry's identifier, copied when the entry was given.
    if (m_pEntry)
        return m_ID;
    // Only a template made while no scene admin stands has no entry.
    bCErrorAdmin::GetInstance().CallFatalError("eCTemplateEntity::GetID - no valid id found !",
                                               "engine/components/scene/entity/ts_templateentity", __LINE__);
    // Static, so the returned reference outlives the call.
    static bCPropertyID const s_EmptyID;
    return s_EmptyID;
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
    // A root with one childless child gives true; a root alone, or a child with a child of its
    // own, gives false. The first test also guards the dereference of GetFirstChild.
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
    // Refers to the stored stamp, not to Now, which ends with this call.
    return GetDataChangedTimeStamp();
}

#include "engine/components/scene/ts_sceneadmin.h"

#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_moduleaccess.h"
#include "engine/components/scene/entity/ts_templateentity2.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSceneAdmin, eCEngineComponentBase)

struct eCSceneAdmin::SEntry
{
    eSEntityID   m_Entry;
    bCPropertyID m_ID;
};

eCSceneAdmin * eCSceneAdmin::GetInstance()
{
    static eTModuleAccessor<eCSceneAdmin> s_Accessor("eCSceneAdmin");
    return s_Accessor.Get();
}

eCSceneAdmin::eCSceneAdmin() : m_bInitialised(TSFalse)
{
    g_RegisterEngineComponent(*this, "eCSceneAdmin");
}

eCSceneAdmin::~eCSceneAdmin()
{
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
        delete m_arrEntries[i];
}

TSU16 eCSceneAdmin::GetVersion() const
{
    return 1;
}

bEResult eCSceneAdmin::Create()
{
    eCEngineComponentBase::Create();
    m_bInitialised = TSTrue;
    return bEResult_Ok;
}

void eCSceneAdmin::Destroy()
{
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
        delete m_arrEntries[i];
    m_arrEntries.RemoveAll();
    m_bInitialised = TSFalse;
    eCEngineComponentBase::Destroy();
}

eCSceneAdmin::SEntry * eCSceneAdmin::Find(bCPropertyID const & a_ID) const
{
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
        if (m_arrEntries[i]->m_ID == a_ID)
            return m_arrEntries[i];
    return nullptr;
}

eSEntityID * eCSceneAdmin::RegisterEntity(eCNode * a_pNode, bCPropertyID const & a_ID)
{
    if (!m_bInitialised || !a_pNode)
        return nullptr;
    bCPropertyID ID(a_ID);
    while (!ID.IsValid() || Find(ID))
        if (!ID.CreateRandom())
            return nullptr;
    SEntry * const pEntry               = new SEntry;
    pEntry->m_ID                        = ID;
    pEntry->m_Entry.m_pEntity           = a_pNode;
    pEntry->m_Entry.m_u16ReferenceCount = 1;
    pEntry->m_Entry.m_u8Kind            = static_cast<TSU8>(a_pNode->QueryDynamicEntity()    ? eEEntityType_Dynamic
                                                            : a_pNode->QueryTemplateEntity() ? eEEntityType_Template
                                                                                             : eEEntityType_Node);
    pEntry->m_Entry.m_pID               = &pEntry->m_ID;
    m_arrEntries.Add(pEntry);
    return &pEntry->m_Entry;
}

TSBool eCSceneAdmin::UnregisterEntity(eSEntityID *& a_pEntry)
{
    if (!a_pEntry)
        return TSFalse;
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
        if (&m_arrEntries[i]->m_Entry == a_pEntry)
        {
            delete m_arrEntries[i];
            m_arrEntries.RemoveAt(i);
            break;
        }
    a_pEntry = nullptr;
    return TSTrue;
}

eCNode * eCSceneAdmin::GetEntity(bCPropertyID const & a_ID, eEEntityType)
{
    SEntry const * const pEntry = Find(a_ID);
    return pEntry ? pEntry->m_Entry.m_pEntity : nullptr;
}

eCTemplateEntity * eCSceneAdmin::GetTemplateEntityByName(bCString const & a_strName, TSBool a_bHelpers, TSBool a_bMulti,
                                                         TSBool)
{
    for (TSI32 i = 0; i < m_arrEntries.GetCount(); ++i)
    {
        eCTemplateEntity * const pTemplate = m_arrEntries[i]->m_Entry.m_pEntity->QueryTemplateEntity();
        if (!pTemplate || pTemplate->GetName() != a_strName)
            continue;
        if (!a_bHelpers && pTemplate->IsHelperParent())
            continue;
        if (!a_bMulti && !pTemplate->IsSingleTemplate())
            continue;
        return pTemplate;
    }
    return nullptr;
}

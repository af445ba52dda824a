#include "engine/components/scene/ts_sceneadmin.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/admin/ts_componenttable.h"
#include "engine/admin/ts_moduleaccess.h"
#include "engine/components/scene/entity/ts_dynamicentity2.h"
#include "engine/components/scene/entity/ts_templateentity2.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCSceneAdmin, eCEngineComponentBase)

// Entries are linked in registration order, so that removing one costs no
// walk and the template lookup sees the oldest first.
struct eCSceneAdmin::SEntry
{
    eSEntityID   m_Entry;
    bCPropertyID m_ID;
    SEntry *     m_pPrevious = nullptr;
    SEntry *     m_pNext     = nullptr;
};

namespace
{
    std::string KeyOf(bCPropertyID const & a_ID)
    {
        return std::string(reinterpret_cast<char const *>(a_ID.GetCore().m_arrBytes), sizeof(bCPropertyID::bSCore));
    }
} // namespace

// Entries by identifier, and the live entries (an entity may still hold its
// entry's address after the registry was emptied).
struct eCSceneAdmin::SIndex
{
    std::unordered_map<std::string, SEntry *> m_mapByID;
    std::unordered_set<eSEntityID const *>    m_setLive;
};

struct eCSceneAdmin::SNames
{
    std::unordered_map<std::string, std::unique_ptr<std::pair<bCString, eCEntityNameInfo>>> m_mapByName;
};

eCSceneAdmin * eCSceneAdmin::GetInstance()
{
    static eTModuleAccessor<eCSceneAdmin> s_Accessor("eCSceneAdmin");
    return s_Accessor.Get();
}

eCSceneAdmin::eCSceneAdmin()
    : m_pFirstEntry(nullptr), m_pLastEntry(nullptr), m_pIndex(new SIndex), m_pNames(new SNames),
      m_u32DynamicEntityCount(0), m_bInitialised(TSFalse)
{
    g_RegisterEngineComponent(*this, "eCSceneAdmin");
}

eCSceneAdmin::~eCSceneAdmin()
{
    RemoveAllEntries();
    delete m_pIndex;
    delete m_pNames;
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
    RemoveAllEntries();
    m_pNames->m_mapByName.clear();
    m_arrContexts.RemoveAll();
    m_arrDeletedTemplates.RemoveAll();
    m_u32DynamicEntityCount = 0;
    m_bInitialised          = TSFalse;
    eCEngineComponentBase::Destroy();
}

void eCSceneAdmin::RemoveAllEntries()
{
    for (SEntry * pEntry = m_pFirstEntry; pEntry;)
    {
        SEntry * const pNext = pEntry->m_pNext;
        delete pEntry;
        pEntry = pNext;
    }
    m_pFirstEntry = m_pLastEntry = nullptr;
    m_pIndex->m_mapByID.clear();
    m_pIndex->m_setLive.clear();
}

eCSceneAdmin::SEntry * eCSceneAdmin::Find(bCPropertyID const & a_ID) const
{
    auto const itFound = m_pIndex->m_mapByID.find(KeyOf(a_ID));
    return itFound == m_pIndex->m_mapByID.end() ? nullptr : itFound->second;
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
    pEntry->m_pPrevious                 = m_pLastEntry;
    if (m_pLastEntry)
        m_pLastEntry->m_pNext = pEntry;
    else
        m_pFirstEntry = pEntry;
    m_pLastEntry = pEntry;
    m_pIndex->m_mapByID.emplace(KeyOf(ID), pEntry);
    m_pIndex->m_setLive.insert(&pEntry->m_Entry);
    return &pEntry->m_Entry;
}

TSBool eCSceneAdmin::UnregisterEntity(eSEntityID *& a_pEntry)
{
    if (!a_pEntry)
        return TSFalse;
    eSEntityID * const pEntryID = a_pEntry;
    a_pEntry                    = nullptr;
    if (!m_pIndex->m_setLive.erase(pEntryID))
        return TSFalse;
    // The registry's record begins with the entry.
    SEntry * const pEntry = reinterpret_cast<SEntry *>(pEntryID);
    m_pIndex->m_mapByID.erase(KeyOf(pEntry->m_ID));
    (pEntry->m_pPrevious ? pEntry->m_pPrevious->m_pNext : m_pFirstEntry) = pEntry->m_pNext;
    (pEntry->m_pNext ? pEntry->m_pNext->m_pPrevious : m_pLastEntry)      = pEntry->m_pPrevious;
    delete pEntry;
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
    for (SEntry const * pEntry = m_pFirstEntry; pEntry; pEntry = pEntry->m_pNext)
    {
        eCTemplateEntity * const pTemplate = pEntry->m_Entry.m_pEntity->QueryTemplateEntity();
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

eCEntityNameInfo * eCSceneAdmin::RegisterNameInfo(eCEntity const & a_Entity, bCString const & a_strName)
{
    if (a_strName.IsEmpty())
        return nullptr;
    auto & pSlot = m_pNames->m_mapByName[std::string(a_strName.GetText(), a_strName.GetLength())];
    if (!pSlot)
    {
        pSlot                 = std::make_unique<std::pair<bCString, eCEntityNameInfo>>();
        pSlot->first          = a_strName;
        pSlot->second.m_pName = &pSlot->first;
    }
    pSlot->second.m_arrEntities.Add(const_cast<eCEntity *>(&a_Entity));
    return &pSlot->second;
}

TSBool eCSceneAdmin::UnregisterNameInfo(eCDynamicEntity & a_Entity)
{
    eCEntityNameInfo * const pInfo = a_Entity.m_pNameInfo;
    a_Entity.m_pNameInfo           = nullptr;
    if (!pInfo)
        return TSFalse;
    bCString const & strName = pInfo->GetName();
    auto const       itFound = m_pNames->m_mapByName.find(std::string(strName.GetText(), strName.GetLength()));
    if (itFound == m_pNames->m_mapByName.end() || &itFound->second->second != pInfo)
        return TSFalse;
    bTPtrArray<eCEntity *> & arrEntities = itFound->second->second.m_arrEntities;
    TSI32 const              iIndex      = arrEntities.Find(&a_Entity);
    if (iIndex < 0)
        return TSFalse;
    arrEntities.RemoveAt(iIndex);
    if (arrEntities.GetCount() == 0)
        m_pNames->m_mapByName.erase(itFound);
    return TSTrue;
}

TSBool eCSceneAdmin::RegisterDynamicEntityContext(eCEntityDynamicContext & a_Context)
{
    m_arrContexts.Add(&a_Context);
    return TSTrue;
}

TSBool eCSceneAdmin::UnregisterDynamicEntityContext(eCEntityDynamicContext & a_Context)
{
    for (TSI32 i = m_arrContexts.GetCount() - 1; i >= 0; --i)
        if (m_arrContexts[i] == &a_Context)
        {
            m_arrContexts.RemoveAt(i);
            return TSTrue;
        }
    return TSFalse;
}

TSBool eCSceneAdmin::AddDeletedTemplate(bCPropertyID const & a_ID)
{
    if (IsDeletedTemplate(a_ID))
        return TSFalse;
    m_arrDeletedTemplates.Add(a_ID);
    return TSTrue;
}

TSBool eCSceneAdmin::IsDeletedTemplate(bCPropertyID const & a_ID) const
{
    for (TSI32 i = 0; i < m_arrDeletedTemplates.GetCount(); ++i)
        if (m_arrDeletedTemplates[i] == a_ID)
            return TSTrue;
    return TSFalse;
}

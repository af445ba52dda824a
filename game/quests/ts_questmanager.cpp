#include "game/quests/ts_questmanager.h"

#include <vector>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_gamecomponents.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCQuestManager, eCEngineComponentBase)

gCQuestManager * gCQuestManager::GetInstance()
{
    static eTModuleAccessor<gCQuestManager> s_Accessor("gCQuestManager");
    return s_Accessor.Get();
}

gCQuestManager::gCQuestManager()
{
    g_RegisterGameComponent(*this, "gCQuestManager");
}

gCQuestManager::~gCQuestManager()
{
    Clear();
}

TSU16 gCQuestManager::GetVersion() const
{
    return 3;
}

bEResult gCQuestManager::PostInitialize()
{
    ReadQuests();
    return eCEngineComponentBase::PostInitialize();
}

bEResult gCQuestManager::Shutdown()
{
    Clear();
    return eCEngineComponentBase::Shutdown();
}

void gCQuestManager::Clear()
{
    for (std::vector<gCQuest *> & arrQuests : m_arrByType)
        arrQuests.clear();
    m_Library.RemoveAll();
}

TSBool gCQuestManager::ReadQuests()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_quests";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCQuest::GetClassRawPath();
    Config.m_arrRawExts.Add(gCQuest::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!Archive.Load())
        return TSFalse;
    Clear();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        if (!pDocument || !pDocument->IsKindOf(&gCQuest::GetThisType()))
            continue;
        // Taken from the last: a key already there is the later document's.
        AddQuest(static_cast<gCQuest *>(pDocument));
    }
    return TSTrue;
}

TSBool gCQuestManager::AddQuest(gCQuest * a_pQuest)
{
    if (!a_pQuest || a_pQuest->GetFileKey().IsEmpty() || m_Library.Find(a_pQuest->GetFileKey()) ||
        !m_Library.Add(a_pQuest))
        return TSFalse;
    TSI32 const iType = a_pQuest->GetType().GetValue();
    if (iType >= 0 && iType < gEQuestType_Count)
        m_arrByType[iType].push_back(a_pQuest);
    return TSTrue;
}

void gCQuestManager::RemoveFromTypeList(gCQuest const & a_Quest)
{
    for (std::vector<gCQuest *> & arrQuests : m_arrByType)
        std::erase(arrQuests, &a_Quest);
}

void gCQuestManager::AddToTypeList(gCQuest & a_Quest)
{
    if (m_Library.Find(a_Quest.GetFileKey()) != &a_Quest)
        return;
    RemoveFromTypeList(a_Quest);
    TSI32 const iType = a_Quest.GetType().GetValue();
    if (iType >= 0 && iType < gEQuestType_Count)
        m_arrByType[iType].push_back(&a_Quest);
}

gCQuest * gCQuestManager::GetQuest(bCString const & a_strName) const
{
    bCString strKey = a_strName;
    strKey.ToLower();
    return m_Library.Find(strKey);
}

TSI32 gCQuestManager::GetQuestCount(gEQuestType a_enuType) const
{
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    return iType >= 0 && iType < gEQuestType_Count ? static_cast<TSI32>(m_arrByType[iType].size()) : 0;
}

gCQuest * gCQuestManager::GetQuestAt(TSI32 a_iIndex) const
{
    if (a_iIndex < 0)
        return nullptr;
    std::size_t uIndex = static_cast<std::size_t>(a_iIndex);
    for (std::vector<gCQuest *> const & arrQuests : m_arrByType)
    {
        if (uIndex < arrQuests.size())
            return arrQuests[uIndex];
        uIndex -= arrQuests.size();
    }
    return nullptr;
}

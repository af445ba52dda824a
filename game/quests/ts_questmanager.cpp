#include "game/quests/ts_questmanager.h"

#include <vector>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"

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

void gCQuestManager::RemoveQuestByType(gCQuest const & a_Quest)
{
    for (std::vector<gCQuest *> & arrQuests : m_arrByType)
        std::erase(arrQuests, &a_Quest);
}

void gCQuestManager::AddQuestByType(gCQuest & a_Quest)
{
    if (m_Library.Find(a_Quest.GetFileKey()) != &a_Quest)
        return;
    RemoveQuestByType(a_Quest);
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

void gCQuestManager::SetCurrentChapter(TSU32 a_u32Chapter, TSBool)
{
    m_u32CurrentChapter = a_u32Chapter;
    if (gCInfoModule * pModule = gCInfoModule::GetInstance())
        if (gCInfoSystem * pSystem = pModule->GetSystem())
            pSystem->SyncronizeToChapter(a_u32Chapter);
    for (TSI32 i = 0; i < m_Library.GetCount(); ++i)
    {
        gCQuest *   pQuest = m_Library.GetAt(i);
        TSI32 const iEnd   = pQuest->GetEndChapter();
        if (iEnd == -1 || static_cast<TSI64>(iEnd) >= static_cast<TSI64>(a_u32Chapter))
            continue;
        gEQuestStatus const enuStatus = pQuest->GetStatus().GetValue();
        if (enuStatus == gEQuestStatus_Open)
            pQuest->SetStatus(gEQuestStatus_Obsolete);
        else if (enuStatus == gEQuestStatus_Running)
            pQuest->SetStatus(gEQuestStatus_Cancelled);
    }
}

bEResult gCQuestManager::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(GetVersion());
    a_Stream.Write(m_u32CurrentChapter);
    a_Stream.Write(static_cast<TSU32>(m_Library.GetCount()));
    for (TSI32 i = 0; i < m_Library.GetCount(); ++i)
    {
        gCQuest * pQuest = m_Library.GetAt(i);
        a_Stream.Write(pQuest->GetFileKey());
        pQuest->WriteRuntimeData(a_Stream);
    }
    return bEResult_Ok;
}

bEResult gCQuestManager::ReadSaveGame(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed() || u16Version < 2)
        return bEResult_Ok;
    if (u16Version >= 3)
    {
        TSU32 u32Chapter = 0;
        a_Stream.Read(u32Chapter);
        if (a_Stream.IsFailed())
            return bEResult_Ok;
        SetCurrentChapter(u32Chapter, TSTrue);
    }
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // The smallest record: an empty key and a version-1 record without
    // counters.
    constexpr TSI64 i64SmallestRecord = 2 + 2 + 4 * 4 + 1 + 4;
    TSI64 const     i64Left           = a_Stream.GetRemainingSize();
    if (a_Stream.IsFailed() || (i64Left >= 0 && static_cast<TSI64>(u32Count) > i64Left / i64SmallestRecord))
    {
        a_Stream.SetFailed();
        bCErrorAdmin::GetInstance().CallFaultError("The quests' save block is damaged: the quest count exceeds it",
                                                   "game/quests/ts_questmanager", __LINE__);
        return bEResult_Ok;
    }
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        bCString strKey;
        a_Stream.Read(strKey);
        strKey.ToLower();
        if (gCQuest * pQuest = m_Library.Find(strKey))
        {
            pQuest->ReadRuntimeData(a_Stream);
            continue;
        }
        // A quest the library no longer holds: read past its record.
        auto * pLoose = static_cast<gCQuest *>(gCQuest::CreateObject());
        if (!pLoose)
        {
            a_Stream.SetFailed();
            break;
        }
        pLoose->ReadRuntimeData(a_Stream);
        pLoose->ReleaseReference();
    }
    return bEResult_Ok;
}

TSBool gCQuestManager::OpenQuest(bCString const & a_strName)
{
    return OpenQuest(GetQuest(a_strName));
}

TSBool gCQuestManager::OpenQuest(gCQuest * a_pQuest)
{
    return a_pQuest && a_pQuest->SetStatus(gEQuestStatus_Open, true, false);
}

TSBool gCQuestManager::RunQuest(bCString const & a_strName)
{
    return RunQuest(GetQuest(a_strName));
}

TSBool gCQuestManager::RunQuest(gCQuest * a_pQuest)
{
    return a_pQuest && a_pQuest->GetStatus().GetValue() == gEQuestStatus_Open &&
           a_pQuest->SetStatus(gEQuestStatus_Running, false, false);
}

TSBool gCQuestManager::SucceedQuest(bCString const & a_strName)
{
    return SucceedQuest(GetQuest(a_strName));
}

TSBool gCQuestManager::SucceedQuest(gCQuest * a_pQuest)
{
    return a_pQuest && a_pQuest->SetStatus(gEQuestStatus_Success, false, false);
}

TSBool gCQuestManager::FailQuest(bCString const & a_strName)
{
    return FailQuest(GetQuest(a_strName));
}

TSBool gCQuestManager::FailQuest(gCQuest * a_pQuest)
{
    return a_pQuest && a_pQuest->SetStatus(gEQuestStatus_Failed, false, false);
}

TSBool gCQuestManager::CloseQuest(bCString const & a_strName, TSBool a_bNoMessage)
{
    return CloseQuest(GetQuest(a_strName), a_bNoMessage);
}

TSBool gCQuestManager::CloseQuest(gCQuest * a_pQuest, TSBool a_bNoMessage)
{
    if (!a_pQuest)
        return TSFalse;
    gEQuestStatus const enuStatus = a_pQuest->GetStatus().GetValue();
    if (enuStatus == gEQuestStatus_Open)
        return a_pQuest->SetStatus(gEQuestStatus_Obsolete, false, a_bNoMessage);
    if (enuStatus == gEQuestStatus_Running)
        return a_pQuest->SetStatus(gEQuestStatus_Cancelled, false, a_bNoMessage);
    return TSFalse;
}

void gCQuestManager::CloseQuests(gEQuestType a_enuType, bCString const & a_strDestination)
{
    TSI32 const iType = static_cast<TSI32>(a_enuType);
    if (iType < 0 || iType >= gEQuestType_Count)
        return;
    // A status script may change the lists: a copy is walked.
    std::vector<gCQuest *> const arrQuests = m_arrByType[iType];
    for (gCQuest * pQuest : arrQuests)
        if (pQuest->GetDestinationEntity() == a_strDestination)
            CloseQuest(pQuest, TSFalse);
}

TSBool gCQuestManager::InsertQuestActor(bCString const & a_strQuest, gCQuestActor const & a_Actor)
{
    gCQuest * pQuest = GetQuest(a_strQuest);
    if (!pQuest || pQuest->GetActors().Find(a_Actor) >= 0)
        return TSFalse;
    pQuest->AccessActors().Add(a_Actor);
    return TSTrue;
}

TSBool gCQuestManager::RemoveQuestActor(bCString const & a_strQuest, gCQuestActor const & a_Actor)
{
    gCQuest * pQuest = GetQuest(a_strQuest);
    return pQuest && pQuest->AccessActors().Remove(a_Actor);
}

void gCQuestManager::ResetQuests()
{
    for (TSI32 i = 0; i < m_Library.GetCount(); ++i)
        m_Library.GetAt(i)->Reset();
}

/*
 * Keeps the quests in a library found by file key and, beside it, in one list per quest type, and
 * drives their status changes, events, saves and statistics from there. Loading fills both through
 * AddQuest. The library holds the references and the lists plain pointers, so a quest has to leave
 * the lists before it leaves the library. Calls that take a name look the quest up with GetQuest
 * and go on to the version for a pointer, which leaves the change itself to the quest's SetStatus.
 */
#include "game/quests/ts_questmanager.h"

#include <vector>

#include "bedrock/container/array/ts_refpropertyarray.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/core/ts_moduleaccess.h"
#include "engine/core/ts_statistic.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/admin/ts_gameoptions.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/session/ts_session.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCQuestManager, eCEngineComponentBase)

gCQuestManager * gCQuestManager::GetInstance()
{
    // Has to be the name the constructor registers, since the module is looked up by it.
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
    // The option is read once, here; later code looks only at the copy, which Invalidate sets back
    // to false.
    m_bRetroMessages = gSGameOptions::GetInstance().m_RetroQuestMessageSystem.Get();
    ReadQuests();
    return eCEngineComponentBase::PostInitialize();
}

bEResult gCQuestManager::Shutdown()
{
    Clear();
    return eCEngineComponentBase::Shutdown();
}

void gCQuestManager::Destroy()
{
    Invalidate();
    eCEngineComponentBase::Destroy();
}

void gCQuestManager::Invalidate()
{
    // Resets the plain state only. The quests stay until Clear, which Shutdown and the destructor
    // call.
    m_u32CurrentChapter     = 0;
    m_bStatusCheckTriggered = false;
    m_bRetroMessages        = false;
    m_bLogTextAdded         = false;
}

void gCQuestManager::Clear()
{
    // The lists go first, so that none of them is left with a pointer to a quest the library has
    // just released.
    for (std::vector<gCQuest *> & arrQuests : m_arrByType)
        arrQuests.clear();
    m_Library.RemoveAll();
}

eSDocArchiveConfig gCQuestManager::GetLibraryConfig()
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_quests";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCQuest::GetClassRawPath();
    Config.m_arrRawExts.Add(gCQuest::GetClassRawExt());
    return Config;
}

TSBool gCQuestManager::ReadQuests()
{
    eCDocArchive Archive;
    Archive.Create(GetLibraryConfig());
    if (!Archive.Load())
        return TSFalse;
    // The old quests are dropped only after the archive has loaded: a failed load leaves the
    // library as it was.
    Clear();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    // If documents 1 and 3 of five share a key, 3 is added first and 1 is then turned away by
    // RegisterQuestByName.
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        eCDocObject * pDocument = arrDocuments[i];
        // The order of the tests matters: the cast in the last one is valid only once the kind is
        // known to be a quest.
        if (!pDocument || !pDocument->IsKindOf(&gCQuest::GetThisType()) ||
            !gCQuest::IsAcceptedDocument(*static_cast<gCQuest *>(pDocument)))
            continue;
        // Taken from the last: a key already there is the later document's.
        AddQuest(static_cast<gCQuest *>(pDocument));
    }
    return TSTrue;
}

TSBool gCQuestManager::AddQuest(gCQuest * a_pQuest, bCString const & a_strName)
{
    // Comes before the registration, which asks the quest for its file key at that moment.
    if (a_pQuest && a_pQuest->GetFileTitleA() != a_strName)
        a_pQuest->SetFileTitleA(a_strName);
    return AddQuest(a_pQuest);
}

bool gCQuestManager::RegisterQuestByName(gCQuest & a_Quest)
{
    bCString const strKey = a_Quest.GetFileKey();
    // An empty key is refused, and so is one already in use: the quest registered first keeps its
    // place and the new one is not added.
    return !strKey.IsEmpty() && !m_Library.Find(strKey) && m_Library.Add(&a_Quest);
}

bool gCQuestManager::UnregisterQuestByName(gCQuest const & a_Quest)
{
    bCString const strKey = a_Quest.GetFileKey();
    // The pointer is compared as well as the key, so a quest that was never registered cannot push
    // out another one with the same key.
    return !strKey.IsEmpty() && m_Library.Find(strKey) == &a_Quest && m_Library.Remove(strKey);
}

TSBool gCQuestManager::AddQuest(gCQuest * a_pQuest)
{
    if (!a_pQuest || !RegisterQuestByName(*a_pQuest))
        return TSFalse;
    TSI32 const iType = a_pQuest->GetType().GetValue();
    // A quest whose type lies outside the range is still in the library and found by name, but it
    // is in no list; GetQuestAt and the events that go by type do not reach it.
    if (iType >= 0 && iType < gEQuestType_Count)
        m_arrByType[iType].push_back(a_pQuest);
    return TSTrue;
}

void gCQuestManager::RemoveQuestByType(gCQuest const & a_Quest)
{
    // Each list is searched, not just the one of the present type, because the type may have
    // changed since the quest was listed.
    for (std::vector<gCQuest *> & arrQuests : m_arrByType)
        std::erase(arrQuests, &a_Quest);
}

void gCQuestManager::AddQuestByType(gCQuest & a_Quest)
{
    // Only a quest the library holds may be listed. One that is listed already is taken out first,
    // so it never appears twice and moves to the end of its list.
    if (m_Library.Find(a_Quest.GetFileKey()) != &a_Quest)
        return;
    RemoveQuestByType(a_Quest);
    TSI32 const iType = a_Quest.GetType().GetValue();
    if (iType >= 0 && iType < gEQuestType_Count)
        m_arrByType[iType].push_back(&a_Quest);
}

gCQuest * gCQuestManager::GetQuest(bCString const & a_strName) const
{
    // Lowered in a copy, so the case of the caller's name does not matter; the keys of the library
    // have to be in lower case for this to find them.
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
    // The index runs through the type lists as if they were joined. With lists of 2, 0 and 3
    // quests, index 3 becomes 1 after the first list, stays 1 after the empty one and gives the
    // second quest of the third. The order is therefore not that of the library.
    std::size_t uIndex = static_cast<std::size_t>(a_iIndex);
    for (std::vector<gCQuest *> const & arrQuests : m_arrByType)
    {
        if (uIndex < arrQuests.size())
            return arrQuests[uIndex];
        uIndex -= arrQuests.size();
    }
    return nullptr;
}

void gCQuestManager::SetCurrentChapter(TSU32 a_u32Chapter, TSBool a_bNoMessage)
{
    if (a_u32Chapter == m_u32CurrentChapter)
        return;
    // Stored before infos and quests are brought up to it, so that whatever they run finds the new
    // chapter, and a nested call with the same chapter ends at the test above.
    m_u32CurrentChapter = a_u32Chapter;
    if (gCInfoModule * pModule = gCInfoModule::GetInstance())
        if (gCInfoSystem * pSystem = pModule->GetSystem())
            pSystem->SyncronizeToChapter(a_u32Chapter);
    SyncronizeToChapter(a_u32Chapter, a_bNoMessage);
}

void gCQuestManager::SyncronizeToChapter(TSU32 a_u32Chapter, TSBool a_bNoMessage)
{
    // A status script may change the library: a copy is walked.
    std::vector<gCQuest *> const arrQuests(m_Library.begin(), m_Library.end());
    for (gCQuest * pQuest : arrQuests)
    {
        TSI32 const iEnd = pQuest->GetEndChapter();
        // An end chapter of -1 means no end. A quest with end chapter 2 stays through chapter 2
        // and is closed when chapter 3 begins. Both sides are widened to 64 bits because one is
        // signed and the other is not; compared in 32 bits, a negative end would count as a huge
        // chapter.
        if (iEnd == -1 || static_cast<TSI64>(iEnd) >= static_cast<TSI64>(a_u32Chapter))
            continue;
        CloseQuest(pQuest, a_bNoMessage);
    }
}

bEResult gCQuestManager::WriteSaveGame(bCOStream & a_Stream)
{
    // ReadSaveGame takes the fields in this same order: version, chapter, count, then for each
    // quest its key and its runtime data. A change to the order or the fields needs a new version
    // number and a branch for it there.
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
    // A block older than version 2 is left unread and still reported as Ok, so the quests keep the
    // state they have.
    if (a_Stream.IsFailed() || u16Version < 2)
        return bEResult_Ok;
    // Version 2 has no chapter: its count follows the version directly.
    if (u16Version >= 3)
    {
        TSU32 u32Chapter = 0;
        a_Stream.Read(u32Chapter);
        if (a_Stream.IsFailed())
            return bEResult_Ok;
        // Done before the records are read: a quest that the chapter closes here gets its saved
        // state back from its own record below. No messages are shown for it.
        SetCurrentChapter(u32Chapter, TSTrue);
    }
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // The smallest record: an empty key and a version-1 record without
    // counters.
    constexpr TSI64 i64SmallestRecord = 2 + 2 + 4 * 4 + 1 + 4;
    TSI64 const     i64Left           = a_Stream.GetRemainingSize();
    // A record takes at least 2 + 2 + 16 + 1 + 4 = 25 bytes, so with 100 bytes left a count of 4
    // passes and 5 is refused before the loop starts. A negative remaining size skips this test;
    // the loop then ends when the stream fails.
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
            // The next frame watches again, with bases of the loaded state.
            pQuest->RemoveInventoryListener();
            continue;
        }
        // A quest the library no longer holds: read past its record.
        auto * pLoose = static_cast<gCQuest *>(gCQuest::CreateObject());
        // Without an object to read into there is no way past the record, and what follows would
        // be read from the wrong place; the stream is marked as failed instead.
        if (!pLoose)
        {
            a_Stream.SetFailed();
            break;
        }
        // The throwaway quest takes in its record just as a known one would, which leaves the
        // stream at the next key.
        pLoose->ReadRuntimeData(a_Stream);
        pLoose->ReleaseReference();
    }
    // Log texts reported while loading are not to bring up a notice in the next frame.
    m_bLogTextAdded = false;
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
    // The status is tested here, so only an open quest can be started. SucceedQuest and FailQuest
    // make no such test and leave the decision to SetStatus.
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
    // The status decides how a quest ends: an open one becomes obsolete, a running one cancelled.
    // In any other status nothing changes and the result is false, so closing a quest twice does
    // no harm.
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
    // An actor equal in entity and type to one already there is not added again; Find gives a
    // negative index when there is none.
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

TSI32 gCQuestManager::GetQuestCount_Succeeded() const
{
    TSI32 iCount = 0;
    // Silent quests are left out, so the number can be lower than that of the quests that have
    // succeeded.
    for (gCQuest const * pQuest : m_Library)
        if (!pQuest->GetSilent() && pQuest->IsSucceeded())
            ++iCount;
    return iCount;
}

TSBool gCQuestManager::RemoveQuest(gCQuest * a_pQuest)
{
    if (!a_pQuest || m_Library.Find(a_pQuest->GetFileKey()) != a_pQuest)
        return TSFalse;
    // Has to come before the library lets go of the quest, which may be the end of it: afterwards
    // the reference could no longer be used. Callers that still need the quest hold a reference of
    // their own, as RenameQuest does.
    RemoveQuestByType(*a_pQuest);
    return UnregisterQuestByName(*a_pQuest);
}

TSBool gCQuestManager::RemoveQuest(bCString const & a_strName)
{
    return RemoveQuest(GetQuest(a_strName));
}

TSBool gCQuestManager::RenameQuest(bCString const & a_strOldName, bCString const & a_strNewName)
{
    gCQuest * pQuest = GetQuest(a_strOldName);
    // The lookup ignores case, so a new name that differs from the old one only in case finds the
    // quest itself and is refused like any other name in use.
    if (a_strOldName == a_strNewName || !pQuest || a_strNewName.IsEmpty() || GetQuest(a_strNewName))
        return TSFalse;
    // Keeps the quest alive between its removal from the library and its return under the new
    // name.
    pQuest->AddReference();
    RemoveQuest(pQuest);
    TSBool const bAdded = AddQuest(pQuest, a_strNewName);
    pQuest->ReleaseReference();
    for (gCQuest * pOther : m_Library)
    {
        // Other quests refer to finished quests by name, so their entries have to follow the new
        // name.
        bTObjArray<bCString> & arrFinished = pOther->AccessFinishedQuests();
        for (TSI32 i = 0; i < arrFinished.GetCount(); ++i)
            if (arrFinished[i] == a_strOldName)
                arrFinished[i] = a_strNewName;
    }
    return bAdded;
}

gCQuest * gCQuestManager::LoadRawQuest(bCString const & a_strName, TSBool a_bReload)
{
    if (gCQuest * pKnown = GetQuest(a_strName))
    {
        if (!a_bReload)
            return pKnown;
        RemoveQuest(pKnown);
    }
    gCQuest * pLoaded = gCQuest::LoadRaw(gCQuest::GetClassRawPath() + a_strName + gCQuest::GetClassRawExt());
    if (!pLoaded)
        return nullptr;
    TSBool const bAdded = AddQuest(pLoaded, a_strName);
    // Gives up the reference that came from loading; from here on the library's own keeps the
    // quest. If it was not added, this may have been the last one, hence the null result.
    pLoaded->ReleaseReference();
    return bAdded ? pLoaded : nullptr;
}

TSBool gCQuestManager::SaveRawQuest(bCString const & a_strName)
{
    gCQuest * pQuest = GetQuest(a_strName);
    return pQuest && pQuest->SaveRaw();
}

TSBool gCQuestManager::SaveRawQuestAs(bCString const & a_strName, bCString const & a_strFolder)
{
    gCQuest * pQuest = GetQuest(a_strName);
    return pQuest && pQuest->SaveRawAs(pQuest->GetFileTitleA(), a_strFolder);
}

// --- events -------------------------------------------------------------------------

namespace
{
    // The quests of the lists, copied first: a status script may change the
    // lists while they are walked.
    template <typename... TLists> std::vector<gCQuest *> QuestListCopy(TLists const &... a_arrLists)
    {
        // The lists are appended in the order of the arguments: OnLeave reaches the arena quests
        // before the sparring ones.
        std::vector<gCQuest *> arrQuests;
        (arrQuests.insert(arrQuests.end(), a_arrLists.begin(), a_arrLists.end()), ...);
        return arrQuests;
    }
} // namespace

TSBool gCQuestManager::OnEnter(eCEntity const & a_Entity, bCString const & a_strArea)
{
    for (gCQuest * pQuest : QuestListCopy(m_arrByType[gEQuestType_EnterArea]))
        pQuest->OnEnter(a_Entity, a_strArea);
    return TSTrue;
}

TSBool gCQuestManager::OnLeave(eCEntity const & a_Entity, bCString const & a_strArea)
{
    // Only the player's leaving matters to these quests; for anyone else the call still reports
    // true.
    if (!gCQuest::IsEqualEntity(a_Entity, bCString("player")))
        return TSTrue;
    for (gCQuest * pQuest : QuestListCopy(m_arrByType[gEQuestType_Arena], m_arrByType[gEQuestType_Sparring]))
        pQuest->OnLeave(a_Entity, a_strArea);
    return TSTrue;
}

TSBool gCQuestManager::OnNPCKilled(eCEntity const & a_Entity)
{
    for (gCQuest * pQuest : QuestListCopy(m_Library))
        pQuest->OnNPCKilled(a_Entity);
    // Told after the quests, so the infos already find the statuses this death has changed.
    if (gCInfoModule * pModule = gCInfoModule::GetInstance())
        if (gCInfoSystem * pSystem = pModule->GetSystem())
            pSystem->OnNPCKilled(a_Entity);
    return TSTrue;
}

TSBool gCQuestManager::OnNPCDefeated(eCEntity const & a_Entity)
{
    for (gCQuest * pQuest : QuestListCopy(m_Library))
        pQuest->OnNPCDefeated(a_Entity);
    return TSTrue;
}

// --- the frame's work ---------------------------------------------------------------

namespace
{
    // The time collected since the last retro notice, one for the program.
    TSF32 g_fRetroNoticeTimer = 0.0f;

    bool QuestDialogueProcessesInfo()
    {
        gCInfoModule *        pModule  = gCInfoModule::GetInstance();
        gCInfoSystem *        pSystem  = pModule ? pModule->GetSystem() : nullptr;
        gCRuntimeInfo const * pCurrent = pSystem && pSystem->IsRunning() ? pSystem->GetCurrentInfo() : nullptr;
        return pCurrent && pCurrent->IsProcessingEnabled();
    }
} // namespace

TSBool gCQuestManager::AddInventoryListeners()
{
    for (gCQuest * pQuest : m_Library)
        pQuest->AddInventoryListener();
    return TSTrue;
}

void gCQuestManager::CheckTriggeredDeliveryEntitiesStatusChecks()
{
    // While a running info is being processed the checks are put off. The triggers stay set, and a
    // later call takes them up.
    if (QuestDialogueProcessesInfo())
        return;
    for (gCQuest * pQuest : QuestListCopy(m_Library))
        if (pQuest->GetDeliveryEntitiesStatusCheckTriggered())
            pQuest->CheckDeliveryEntitiesStatus();
    // Counted afresh after the checks, since a quest may still be waiting or have been triggered
    // by another one's change. The manager's flag stays set as long as one quest waits.
    bool bWaiting = false;
    for (gCQuest const * pQuest : m_Library)
        bWaiting = bWaiting || pQuest->GetDeliveryEntitiesStatusCheckTriggered();
    m_bStatusCheckTriggered = bWaiting;
}

void gCQuestManager::RunTextOutputs()
{
    if (m_bRetroMessages)
    {
        // At most one notice a second. The time runs on while there is no text, so the first text
        // after a quiet spell is announced at once, whereas one that comes 0.4 seconds after a
        // notice gets none, because the flag is cleared at the end of each call.
        g_fRetroNoticeTimer += eCTimer::GetInstance().GetFrameTimeInSeconds();
        if (m_bLogTextAdded && g_fRetroNoticeTimer >= 1.0f)
        {
            g_fRetroNoticeTimer = 0.0f;
            if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
            {
                static char s_acEffect[] = "eff_script_questretromessage_01";
                pHud->PrintGameLog(eCLocString(bCString("GO_NewLogText")).GetText(), static_cast<gELogMessageType>(2),
                                   nullptr, false, s_acEffect);
            }
        }
    }
    m_bLogTextAdded = false;
}

// --- statistics ---------------------------------------------------------------------

namespace
{
    // The quests of one status (or all, for -1) with their topic, type,
    // status and location.
    class gCStatisticQuestList : public eCStatisticList
    {
    public:
        gCStatisticQuestList(char const * a_pcName, TSI32 a_iStatus)
            : eCStatisticList(bCString(a_pcName)), m_iStatus(a_iStatus)
        {
        }

        TSI32    GetColumnCount() override { return 4; }
        bCString GetColumnName(TSI32 a_iColumn) override
        {
            char const * const arrNames[4] = {"Topic", "Type", "Status", "Location"};
            return a_iColumn >= 0 && a_iColumn < 4 ? bCString(arrNames[a_iColumn]) : bCString();
        }
        TSBool FirstItem() override
        {
            // One before the first quest, as NextItem steps forward before it looks.
            m_iIndex = -1;
            return NextItem();
        }
        TSBool NextItem() override
        {
            gCQuestManager * pManager = gCQuestManager::GetInstance();
            TSI32 const      iCount   = pManager ? pManager->GetQuestCount() : 0;
            // Goes on from the item after the last one given. At the end the index equals the
            // count, for which Current gives null and GetItemText empty texts.
            for (++m_iIndex; m_iIndex < iCount; ++m_iIndex)
                if (m_iStatus < 0 || Current()->GetStatus().GetValue() == m_iStatus)
                    return TSTrue;
            return TSFalse;
        }
        bCString GetItemText(TSI32 a_iColumn) override
        {
            gCQuest const * pQuest = Current();
            if (!pQuest)
                return bCString();
            TSI32 const iType   = pQuest->GetType().GetValue();
            TSI32 const iStatus = pQuest->GetStatus().GetValue();
            switch (a_iColumn)
            {
            case 0:
                return bCString(pQuest->GetLogTopic().GetPlainText());
            case 1:
                // A type may have no name in the table, so the entry is tested as well as the
                // range.
                return iType >= 0 && iType < gEQuestType_Count && g_strQuestType[iType]
                           ? bCString(g_strQuestType[iType])
                           : bCString();
            case 2:
                return iStatus >= 0 && iStatus < gEQuestStatus_Count ? bCString(g_strQuestStatus[iStatus]) : bCString();
            case 3:
                return g_GetInfoLocationID(pQuest->GetLocationInfo().GetValue());
            default:
                return bCString();
            }
        }

    private:
        gCQuest const * Current() const
        {
            gCQuestManager * pManager = gCQuestManager::GetInstance();
            if (!pManager || m_iIndex < 0 || m_iIndex >= pManager->GetQuestCount())
                return nullptr;
            // Counts in the library's order, which matches the bounds test above and also covers
            // quests that are in no type list.
            return *(pManager->QuestBegin() + m_iIndex);
        }

        TSI32 m_iStatus;
        TSI32 m_iIndex = -1;
    };

    class gCStatisticQuests : public eCStatisticText
    {
    public:
        gCStatisticQuests() : eCStatisticText(bCString("Quests"))
        {
            // A child goes before the others: the last list first.
            AddChild(new gCStatisticQuestList("All", -1));
            // Runs from the last status down to 0, so the finished list shows status 0 first and
            // "All", added before the loop, last.
            for (TSI32 i = gEQuestStatus_Count; i-- > 0;)
                AddChild(new gCStatisticQuestList(g_strQuestStatus[i], i));
        }

        void Update() override
        {
            RemoveAllItems();
            gCQuestManager * pManager = gCQuestManager::GetInstance();
            AddItem(bCString("Quests:"), 0xFFFFFFFFu, 0);
            // The total comes from the library. It can exceed the sum of the lines below, which
            // leave out types without a name and quests whose type is out of range.
            AddItem(bCString::GetFormattedString("All: %d", pManager ? pManager->GetQuestCount() : 0), 0xFFFFFF00u, 20);
            for (TSI32 i = 0; i < gEQuestType_Count; ++i)
                if (g_strQuestType[i])
                    AddItem(bCString::GetFormattedString("%s: %d", g_strQuestType[i],
                                                         pManager ? pManager->GetQuestCount(static_cast<gEQuestType>(i))
                                                                  : 0),
                            0xFFFFFF00u, 20);
        }
    };
} // namespace

eCStatistic * gCQuestManager::CreateStatistics()
{
    return new gCStatisticQuests;
}

/*
 * Runs a dialogue as a loop over offers. The library holds the infos, and m_arrRunningInfos holds
 * and owns the current offer. StartInfoSystem sets the partners and fills the offer through
 * GetInfoList, then runs its first info at once or shows the choices on the HUD. OnInfoFinished
 * picks what follows: a forced info, children, siblings, the top level or the end, where
 * EndInfoSystem runs the stored end scripts. These steps delete and rebuild the running infos, so
 * a pointer to one must pass IsRunningInfo before it is used again. Game variables, notes about
 * characters and the save-game block are kept alongside.
 */
#include "game/infos/ts_infosystem.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "bedrock/container/map/ts_arraymap.h"
#include "bedrock/container/map/ts_objmap.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/admin/ts_trace.h"
#include "game/camera/admin/ts_cameraadmin.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_info.h"
#include "game/infos/ts_npcinfo.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"
#include "winframe/ts_locstring.h"
#include "winframe/ts_table.h"

// The state that needs heavier types than the header names.
struct gCInfoSystem::gSVariables
{
    // Game variables by name. Load and Reset empty them, and the save-game block carries them.
    bTArrayMap<bCString, TSI32>                  m_mapValues;
    // Plain pointers that own nothing: the library keeps the infos alive. Whatever takes infos out
    // of the library must also clean these lists, as LoadInfos and RemoveInfo do, or they would
    // point to released infos.
    std::map<std::string, std::vector<gCInfo *>> m_mapInfosByOwner;
    // When the player takes part he stands here and the other one in m_SecondPartner:
    // StartInfoSystem swaps the two if needed, and StartComment sets them that way.
    eCEntityProxy                                m_FirstPartner;
    eCEntityProxy                                m_SecondPartner;
    // Holds at most one note per entity name, location and type as long as the entities resolve,
    // because AddNPCInfo overwrites the description of an equal note.
    std::vector<gSNPCInfo>                       m_arrNPCInfos;
};

// Two notes are equal when location, type and the entity's name agree. The description is left
// out, which lets AddNPCInfo find the old note and replace its text. A proxy that gives no entity
// equals nothing, not even itself, so such a note is neither updated nor found by RemoveNPCInfo.
bool gSNPCInfo::operator==(gSNPCInfo const & a_Other) const
{
    if (m_enuLocation != a_Other.m_enuLocation || m_enuType != a_Other.m_enuType)
        return false;
    eCEntity const * pThis  = m_Entity.GetEntity();
    eCEntity const * pOther = a_Other.m_Entity.GetEntity();
    return pThis && pOther && pThis->GetName() == pOther->GetName();
}

gCInfoSystem::gCInfoSystem() : m_pVariables(new gSVariables) {}

gCInfoSystem::~gCInfoSystem()
{
    // The running infos first: each makes its info forget it. The infos
    // then unlink their parents and children as they go.
    DeleteRunningInfos();
    m_Library.RemoveAll();
    delete m_pVariables;
}

// Starts from nothing: the dialogue state, variables, notes, partners and end scripts go before
// the library is filled again. The parent change callback is dropped as well, so whoever wants it
// has to set it after this call.
bool gCInfoSystem::Load()
{
    DeleteRunningInfos();
    m_Library.RemoveAll();
    m_iCurrentIndex    = 0;
    m_bChildMode       = false;
    m_bRunning         = false;
    m_bEndAfterInfo    = false;
    m_bInDialogueState = false;
    m_fnParentChanged  = nullptr;
    m_strForcedNextInfo.Clear();
    ClearGameVariables();
    m_pVariables->m_arrNPCInfos.clear();
    m_pVariables->m_FirstPartner.Clear();
    m_pVariables->m_SecondPartner.Clear();
    m_arrEndScripts.clear();
    // The result is not looked at. If the archive cannot be read the library stays empty, the
    // steps below run over no infos, and the method still answers true.
    LoadInfos(false);
    // Parents and children can only be linked once all infos are in the library, so this waits
    // until LoadInfos is through.
    RefreshParentChildInfos();
    if (!eCRuntimeState::sIsEditorRunning())
        BuildMapInfosByOwners();
    return true;
}

// Swaps the infos for those of the raw files and leaves variables, notes and partners alone. When
// the import fails the old library, its links and its lists by owner are still in place.
bool gCInfoSystem::ReloadRawInfos()
{
    if (!LoadInfos(true))
        return false;
    RefreshParentChildInfos();
    // The lists by owner pointed to the infos that went: they are made of
    // the new ones.
    if (!eCRuntimeState::sIsEditorRunning())
        BuildMapInfosByOwners();
    return true;
}

// Fills the library from the raw files or from the compiled archive. The archive is read before
// the old infos are touched, so a failure returns false with the library unchanged.
bool gCInfoSystem::LoadInfos(bool a_bImportRaw)
{
    eSDocArchiveConfig Config;
    Config.m_strCompiledFolder = "#K4:/data/compiled/library/";
    Config.m_strCompiledName   = "compiled_infos";
    Config.m_strCompiledExt    = ".bin";
    Config.m_strRawFolder      = gCInfo::GetClassRawPath();
    Config.m_arrRawExts.Add(gCInfo::GetClassRawExt());
    eCDocArchive Archive;
    Archive.Create(Config);
    if (!(a_bImportRaw ? Archive.ImportRaw() : Archive.Load()))
        return false;
    // The running infos belong to the infos that go, and so do the lists by
    // owner.
    DeleteRunningInfos();
    m_pVariables->m_mapInfosByOwner.clear();
    m_Library.RemoveAll();
    bTRefPropertyArray<eCDocObject *> const & arrDocuments = Archive.GetDocuments();
    for (TSI32 i = arrDocuments.GetCount(); i-- > 0;)
    {
        // Empty entries and documents of another class are passed over, which is what makes the
        // cast below valid.
        eCDocObject * pDocument = arrDocuments[i];
        if (!pDocument || !pDocument->IsKindOf(&gCInfo::GetThisType()))
            continue;
        auto * pInfo = static_cast<gCInfo *>(pDocument);
        // The name is always taken from the file title, so a name stored inside the document does
        // not count.
        pInfo->SetName(pInfo->GetFileTitleA());
        m_Library.Add(pInfo);
    }
    return true;
}

// Puts the infos back to their state before play, without loading them again: not given, at
// command 0, not running. ReadSaveGame relies on this, since infos that a save does not mention
// keep exactly these values.
void gCInfoSystem::Reset()
{
    m_bRunning = false;
    ClearGameVariables();
    for (gCInfo * pInfo : m_Library)
    {
        pInfo->ResetRuntimeInfo();
        pInfo->SetInfoGiven(false);
        pInfo->SetCurrentInfoCommandIndex(0);
        pInfo->SetInfoIsRunnig(false);
    }
    DeleteRunningInfos();
}

// The dialogue goes first, so an info that ends in this step has done so before the quest manager
// checks deliveries and runs its text outputs.
void gCInfoSystem::Process()
{
    ProcessRunningInfo();
    if (gCQuestManager * pManager = gCQuestManager::GetInstance())
    {
        pManager->AddInventoryListeners();
        if (pManager->GetDeliveryEntitiesStatusCheckTriggered())
            pManager->CheckTriggeredDeliveryEntitiesStatusChecks();
        pManager->RunTextOutputs();
    }
}

void gCInfoSystem::ProcessRunningInfo()
{
    if (!m_bRunning)
        return;
    // A running dialogue with nothing left to run, for instance after SyncronizeToChapter stopped
    // its last info, is ended here instead of staying open.
    if (m_arrRunningInfos.IsEmpty())
    {
        EndInfoSystem(nullptr, false);
        return;
    }
    // GetRunningInfo gives null for an index outside the list, so an index that no longer fits
    // does nothing here until the list or the index changes.
    gCRuntimeInfo * pCurrent = GetRunningInfo(m_iCurrentIndex);
    gCInfo *        pInfo    = pCurrent ? pCurrent->GetInfoPS() : nullptr;
    // Asked before the processing flag: a refused info without a state gets its command reported
    // as completed from here, even when its processing is switched off.
    if (pCurrent && pCurrent->IsRefusedWithoutState())
    {
        pCurrent->OnCommandCompleted(true);
        return;
    }
    if (!pInfo || !pCurrent->IsProcessingEnabled())
        return;
    // Infos of the types Info and Parent are the choices of a dialogue. They are not driven from
    // here; ProcessOffer, StartInfoSystem or ExecuteDialogInfo start them.
    if (pInfo->GetType() != gEInfoType_Info && pInfo->GetType() != gEInfoType_Parent)
        pCurrent->Process();
}

// Looks in the library only, first with the name in lower case and then with that name trimmed.
// "Foo " is tried as "foo " and then as "foo", so a name with a stray blank is still found. Null
// when neither is there.
gCInfo * gCInfoSystem::GetInfoPS(bCString const & a_strName) const
{
    if (m_Library.IsEmpty())
        return nullptr;
    bCString strKey = a_strName;
    strKey.ToLower();
    if (gCInfo * pInfo = m_Library.Find(strKey))
        return pInfo;
    strKey.Trim();
    return m_Library.Find(strKey);
}

void gCInfoSystem::RefreshParentChildInfos()
{
    for (gCInfo * pInfo : m_Library)
        pInfo->RefreshParentChildInfos();
}

// Makes a new info under a free name. If "Talk" is taken, "Talk0" is tried, then "Talk1", each
// built from the name asked for, so the digits do not pile up.
gCInfo * gCInfoSystem::CreateInfo(bCString const & a_strName)
{
    bCString strName = a_strName;
    for (TSI32 iCounter = 0; GetInfoPS(strName); ++iCounter)
        strName.Format("%s%d", a_strName.GetText(), iCounter);
    auto * pInfo = static_cast<gCInfo *>(gCInfo::CreateObject());
    if (!pInfo)
        return nullptr;
    pInfo->SetFileTitleA(strName);
    pInfo->SetName(strName);
    // One above the highest, so the new info comes after those that differ from it in nothing but
    // the sort ID. In an empty library the highest is 0 and the first info gets 1.
    pInfo->SetSortID(GetHighestSortID() + 1);
    m_Library.Add(pInfo);
    // Gives up the reference from the creation. The library holds its own by now, so the pointer
    // returned is valid for as long as the info stays there, and the caller must not release it.
    pInfo->ReleaseReference();
    return pInfo;
}

// Unlike GetInfoPS this does not trim the name. The running infos are searched only while the
// library is empty, and there the name has to match in upper and lower case too.
gCInfo * gCInfoSystem::GetInfo(bCString const & a_strName) const
{
    if (!m_Library.IsEmpty())
    {
        bCString strKey = a_strName;
        strKey.ToLower();
        return m_Library.Find(strKey);
    }
    for (gCRuntimeInfo const * pRunning : m_arrRunningInfos)
        if (pRunning->GetInfoPS() && pRunning->GetInfoPS()->GetName() == a_strName)
            return pRunning->GetInfoPS();
    return nullptr;
}

// Returns the info from the library, read again from its raw file if asked for, and loads it only
// when the library lacks it. The caller gets no reference of its own.
gCInfo * gCInfoSystem::LoadRawInfo(bCString const & a_strName, bool a_bReload)
{
    if (gCInfo * pInfo = GetInfoPS(a_strName))
    {
        if (a_bReload)
            pInfo->ReloadRaw();
        return pInfo;
    }
    gCInfo * pLoaded = gCInfo::LoadRaw(gCInfo::GetClassRawPath() + a_strName + gCInfo::GetClassRawExt());
    if (!pLoaded)
        return nullptr;
    // The file may carry another name than the one asked for. When the library already has an info
    // of that name, the loaded one is released and the result is null, so no existing info is
    // replaced.
    if (GetInfoPS(pLoaded->GetName()))
    {
        pLoaded->ReleaseReference();
        return nullptr;
    }
    pLoaded->SetFileTitleA(a_strName);
    m_Library.Add(pLoaded);
    pLoaded->ReleaseReference();
    pLoaded->SetName(a_strName);
    return pLoaded;
}

bool gCInfoSystem::SaveRawInfo(bCString const & a_strName) const
{
    gCInfo * pInfo = GetInfoPS(a_strName);
    return pInfo && pInfo->SaveRaw();
}

// Writes the info to another folder under its own file title; the library entry is still found by
// the same name.
bool gCInfoSystem::SaveRawInfoAs(bCString const & a_strName, bCString const & a_strFolder) const
{
    gCInfo * pInfo = GetInfoPS(a_strName);
    return pInfo && pInfo->SaveRawAs(pInfo->GetFileTitleA(), a_strFolder);
}

// Takes an info out of the library after cutting its links. Its children are not removed with it:
// they lose their parent and become top-level infos.
bool gCInfoSystem::RemoveInfo(bCString const & a_strName)
{
    gCInfo * pInfo = GetInfoPS(a_strName);
    if (!pInfo)
        return false;
    for (gCInfo * pOther : m_Library)
    {
        if (pOther->GetParent() != a_strName)
            continue;
        pOther->SetParent(bCString());
        pOther->RefreshParentChildInfos();
    }
    // The info's own link to its parent is cut while the library still holds it, so the parent
    // does not keep a child that is about to be released.
    pInfo->SetParent(bCString());
    pInfo->RefreshParentChildInfos();
    // The lists by owner must not keep the info the library releases.
    for (auto & Entry : m_pVariables->m_mapInfosByOwner)
        Entry.second.erase(std::remove(Entry.second.begin(), Entry.second.end(), pInfo), Entry.second.end());
    return m_Library.Remove(pInfo->GetFileKey());
}

// Exchanges the places of two infos by exchanging their sort IDs: 12 and 15 become 15 and 12. The
// same info given twice is refused.
bool gCInfoSystem::SwapInfos(bCString const & a_strFirst, bCString const & a_strSecond)
{
    gCInfo * pFirst  = GetInfoPS(a_strFirst);
    gCInfo * pSecond = GetInfoPS(a_strSecond);
    if (!pFirst || !pSecond || pFirst == pSecond)
        return false;
    // CompareInfos looks at type, condition type and owner before the sort ID. Were one of them
    // different, it would decide the order and the exchange could have no visible effect. With
    // equal sort IDs there is nothing to exchange.
    if (pFirst->GetType() != pSecond->GetType() || pFirst->GetConditionType() != pSecond->GetConditionType() ||
        pFirst->IsOwnerPlayer() != pSecond->IsOwnerPlayer() || pFirst->GetSortID() == pSecond->GetSortID())
        return false;
    TSU32 const u32First = pFirst->GetSortID();
    pFirst->SetSortID(pSecond->GetSortID());
    pSecond->SetSortID(u32First);
    return true;
}

// 0 for an empty library, which is also the lowest value a sort ID can have.
TSU32 gCInfoSystem::GetHighestSortID() const
{
    TSU32 u32Highest = 0;
    for (gCInfo * pInfo : m_Library)
        if (pInfo->GetSortID() > u32Highest)
            u32Highest = pInfo->GetSortID();
    return u32Highest;
}

// Brings the "info" text table in line with the infos and exports it. All keys are first noted as
// unconfirmed, the infos then go through the table, and what is still unconfirmed afterwards is
// deleted. False without the tables or without this one.
bool gCInfoSystem::UpdateTable()
{
    CFXLocTable *         pTables   = CFXLocTable::FindInstance();
    bCUnicodeString const strPrefix = bCString("info").GetUnicodeText();
    CFXTable *            pTable    = pTables ? pTables->FindTableByPrefix(strPrefix) : nullptr;
    if (!pTable)
        return false;
    bTObjMap<bCString, int> mapUnconfirmed;
    for (TSI32 iRow = 0; iRow < pTable->GetKeyCount(); ++iRow)
    {
        bCUnicodeString strKey;
        if (!pTable->GetKey(iRow, strKey))
            continue;
        // Keys are compared in lower case throughout, here and in the deleting loop below; both
        // sides must do the same or rows in use would be taken for leftovers.
        bCString strLower(strKey);
        strLower.ToLower();
        mapUnconfirmed.SetAt(strLower, iRow);
    }
    int iOrder  = 0;
    int iSerial = -1;
    // Child infos are not asked from this loop; it hands the table on to top-level infos only.
    for (gCInfo * pInfo : m_Library)
        if (!pInfo->IsChildInfo())
            pInfo->UpdateTable(*pTable, mapUnconfirmed, iOrder, iSerial);
    // Keys that no command confirmed: their rows go, last first.
    for (TSI32 iRow = pTable->GetKeyCount(); iRow-- > 0;)
    {
        // The key is read afresh instead of using the row noted in the map, since rows may have
        // moved while the infos updated the table. Going from the end keeps the rows still to be
        // visited in their places when one is deleted.
        bCUnicodeString strKey;
        if (!pTable->GetKey(iRow, strKey))
            continue;
        bCString strLower(strKey);
        strLower.ToLower();
        if (mapUnconfirmed.Contains(strLower))
            pTable->DeleteRow(iRow);
    }
    pTables->ExportTable(strPrefix);
    return true;
}

// Adds an empty running info to the offer; the list owns it from here on, and StopInfo or
// DeleteRunningInfos deletes it. The info passed in is only checked for validity, not linked to
// the new object. Null if it is not valid.
gCRuntimeInfo * gCInfoSystem::CreateInfo(gCInfo const & a_Info)
{
    if (!a_Info.IsValid())
        return nullptr;
    auto * pRuntimeInfo = new gCRuntimeInfo;
    pRuntimeInfo->Create();
    m_arrRunningInfos.Add(pRuntimeInfo);
    return pRuntimeInfo;
}

// Takes one running info out of the list and deletes it. The pointer is only compared until it is
// found, so one that is no longer in the list does no harm and gives false. Indices behind the
// removed entry move down by one.
bool gCInfoSystem::StopInfo(gCRuntimeInfo * a_pRuntimeInfo)
{
    for (TSI32 i = m_arrRunningInfos.GetCount(); i-- > 0;)
    {
        if (m_arrRunningInfos[i] != a_pRuntimeInfo)
            continue;
        // Out of the list before the delete, so that code reached from the destructor no longer
        // finds the entry there.
        m_arrRunningInfos.RemoveAt(i);
        // Counts each time entries are taken out of the list, here and in DeleteRunningInfos.
        // Adding an entry leaves it alone.
        ++m_u32RunningRebuilds;
        delete a_pRuntimeInfo;
        return true;
    }
    return false;
}

// Empties the offer. The pointers move to a local list first: whatever the destructors reach sees
// an empty offer, and a nested call finds nothing to delete twice.
void gCInfoSystem::DeleteRunningInfos()
{
    bTValArray<gCRuntimeInfo *> arrRunningInfos;
    arrRunningInfos.Swap(m_arrRunningInfos);
    ++m_u32RunningRebuilds;
    for (gCRuntimeInfo * pRuntimeInfo : arrRunningInfos)
        delete pRuntimeInfo;
}

// Compares addresses and never looks into the object, so it may be asked about a running info that
// has been deleted meanwhile. Null gives false.
bool gCInfoSystem::IsRunningInfo(gCRuntimeInfo const * a_pRuntimeInfo) const
{
    return a_pRuntimeInfo &&
           std::find(m_arrRunningInfos.begin(), m_arrRunningInfos.end(), a_pRuntimeInfo) != m_arrRunningInfos.end();
}

// Drives by hand a running info whose own processing is switched off; with processing enabled
// nothing is called. The result says whether the info is in the list, not whether Process was
// called.
bool gCInfoSystem::ProcessInfo(gCRuntimeInfo * a_pRuntimeInfo)
{
    if (!IsRunningInfo(a_pRuntimeInfo))
        return false;
    if (!a_pRuntimeInfo->IsProcessingEnabled())
        a_pRuntimeInfo->Process();
    return true;
}

bool gCInfoSystem::EnableInfoProcessing(gCRuntimeInfo * a_pRuntimeInfo, bool a_bEnable)
{
    if (!IsRunningInfo(a_pRuntimeInfo))
        return false;
    a_pRuntimeInfo->EnableProcessing(a_bEnable);
    return true;
}

// Adds to the messages instead of replacing them, so one string can collect the results of several
// checks.
bool gCInfoSystem::IsValid(gCRuntimeInfo const * a_pRuntimeInfo, bCString & a_strMessages) const
{
    if (!IsRunningInfo(a_pRuntimeInfo))
    {
        a_strMessages += "gCInfoSystem: Info is not available!";
        return false;
    }
    return a_pRuntimeInfo->IsValid(a_strMessages);
}

// A Back info does not count. Otherwise a parent whose children are all used up would still open a
// list with nothing in it but the way back.
bool gCInfoSystem::AreChildInfosAvailable(gCInfo const & a_Info)
{
    for (gCInfo * pChild : a_Info.GetChildInfos())
        if (pChild && pChild->IsAvailable() && pChild->GetConditionType() != gEInfoCondType_Back)
            return true;
    return false;
}

void gCInfoSystem::NotifyParentChanged(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew)
{
    if (m_fnParentChanged)
        m_fnParentChanged(a_pInfo, a_pOld, a_pNew);
}

// --- the offer -------------------------------------------------------------------

namespace
{
    bool IsDialogChoice(gCInfo const & a_Info)
    {
        return a_Info.GetType() == gEInfoType_Info || a_Info.GetType() == gEInfoType_Parent;
    }

    // Gives the lists of infos and of running infos one order, that of CompareInfos.
    int CompareOfferedInfos(gCInfo const * a_pLeft, gCInfo const * a_pRight)
    {
        return gCInfoSystem::CompareInfos(a_pLeft, a_pRight);
    }

    // A stable sort: infos that compare as equal keep the order of the list they came from.
    void SortOfferedInfos(std::vector<gCInfo *> & a_arrInfos)
    {
        if (a_arrInfos.size() > 1)
            std::stable_sort(a_arrInfos.begin(), a_arrInfos.end(),
                             [](gCInfo const * a_pLeft, gCInfo const * a_pRight)
                             { return CompareOfferedInfos(a_pLeft, a_pRight) < 0; });
    }

    // Keeps the first info of the condition type.
    void RemoveDuplicatedInfos(std::vector<gCInfo *> & a_arrInfos, gEInfoCondType a_enuType)
    {
        // Captured by reference because remove_if may copy the predicate; a flag held by value
        // could be lost between the copies, and a second info would slip through.
        bool bSeen = false;
        a_arrInfos.erase(std::remove_if(a_arrInfos.begin(), a_arrInfos.end(),
                                        [&bSeen, a_enuType](gCInfo const * a_pInfo)
                                        {
                                            if (a_pInfo->GetConditionType() != a_enuType)
                                                return false;
                                            bool const bLater = bSeen;
                                            bSeen             = true;
                                            return bLater;
                                        }),
                         a_arrInfos.end());
    }

    // Null when the world, its entity or the routine's property set is missing, so callers have to
    // check before they set a state.
    gCScriptRoutine_PS * WorldEntityRoutine()
    {
        gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
        eCDynamicEntity * pEntity = pWorld ? pWorld->GetWorldEntity() : nullptr;
        return pEntity ? static_cast<gCScriptRoutine_PS *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                       : nullptr;
    }

    // The HUD's system; null without the HUD module or its system.
    gCHudSystem2 * InfoHud()
    {
        gCHudModule2 * pModule = gCHudModule2::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    void CloseDialogPage()
    {
        if (gCHudSystem2 * pHud = InfoHud())
            pHud->Close(gEHudPage_Dialog);
    }

    // A line cut off by the dialogue's end (an attack, a forced end) never
    // clears its subtitle itself: the end of the dialogue does.
    void CloseTalkPage()
    {
        gCHudSystem2 * pHud = InfoHud();
        if (!pHud)
            return;
        pHud->SendGameMessage(gCTalkSpeakerView::ms_iTalkLineMessage, 0, 0, gEHudPage_Talk, false);
        if (pHud->IsPageOpen(gEHudPage_Talk))
            pHud->Close(gEHudPage_Talk);
    }

    // A missing entity gives an empty name, which spares the callers that look up lists by owner a
    // check of their own.
    bCString EntityName(eCEntity const * a_pEntity)
    {
        return a_pEntity ? a_pEntity->GetName() : bCString();
    }
} // namespace

// Gives -1, 0 or 1. Two choices (Info or Parent) are compared by main sort ID, every other pair by
// type. Ties go on to the condition type, then the owner, with the player's infos last, then the
// sort ID. An Info with main sort ID 10 thus comes before a Parent with 20, whatever their types'
// values are.
int gCInfoSystem::CompareInfos(gCInfo const * a_pLeft, gCInfo const * a_pRight)
{
    // Empty elements go last, so that the order stays a strict one.
    if (!a_pLeft || !a_pRight)
        return a_pLeft == a_pRight ? 0 : (a_pLeft ? -1 : 1);
    bool const  bChoices = IsDialogChoice(*a_pLeft) && IsDialogChoice(*a_pRight);
    TSI32 const iLeft    = bChoices ? a_pLeft->GetMainSortID() : static_cast<TSI32>(a_pLeft->GetType());
    TSI32 const iRight   = bChoices ? a_pRight->GetMainSortID() : static_cast<TSI32>(a_pRight->GetType());
    if (iLeft != iRight)
        return iLeft < iRight ? -1 : 1;
    if (a_pLeft->GetConditionType() != a_pRight->GetConditionType())
        return a_pLeft->GetConditionType() < a_pRight->GetConditionType() ? -1 : 1;
    bool const bLeftPlayer  = a_pLeft->IsOwnerPlayer();
    bool const bRightPlayer = a_pRight->IsOwnerPlayer();
    if (bLeftPlayer != bRightPlayer)
        return bLeftPlayer ? 1 : -1;
    if (a_pLeft->GetSortID() != a_pRight->GetSortID())
        return a_pLeft->GetSortID() < a_pRight->GetSortID() ? -1 : 1;
    return 0;
}

// Makes one list per owner and appends the player's infos to the lists of all others. With A1 and
// A2 owned by A and P1 by the player, A's list is A1, A2, P1 and the player's is P1. An owner
// without infos gets no list, which is why the lookups need a fallback.
void gCInfoSystem::BuildMapInfosByOwners()
{
    std::map<std::string, std::vector<gCInfo *>> & mapByOwner = m_pVariables->m_mapInfosByOwner;
    mapByOwner.clear();
    for (gCInfo * pInfo : m_Library)
        mapByOwner[pInfo->GetOwner().GetText()].push_back(pInfo);
    auto const itPlayer = mapByOwner.find(gCSession::ms_pcPlayerName);
    if (itPlayer == mapByOwner.end())
        return;
    // A copy, so that the appended range does not depend on a list inside the map that is being
    // changed.
    std::vector<gCInfo *> const arrPlayerInfos = itPlayer->second;
    for (auto & Entry : mapByOwner)
        if (Entry.first != gCSession::ms_pcPlayerName)
            Entry.second.insert(Entry.second.end(), arrPlayerInfos.begin(), arrPlayerInfos.end());
}

// Adds the infos on offer for two partners to the running ones. The second partner's list is used,
// or the first one's if there is none; the two are never joined. The old offer is not removed
// here, so callers run DeleteRunningInfos first.
void gCInfoSystem::GetInfoList(bCString const & a_strFirst, bCString const & a_strSecond, bool a_bChildMode,
                               bool a_bWithRefuse, bool a_bWithImportant, bool a_bWithNews)
{
    std::map<std::string, std::vector<gCInfo *>> const & mapByOwner = m_pVariables->m_mapInfosByOwner;
    auto                                                 itList     = mapByOwner.find(a_strSecond.GetText());
    if (itList == mapByOwner.end())
        itList = mapByOwner.find(a_strFirst.GetText());
    if (itList == mapByOwner.end())
        return;
    std::vector<gCInfo *> arrOffered;
    bool                  bRefuse    = false;
    bool                  bImportant = false;
    for (gCInfo * pInfo : itList->second)
    {
        // Either the top level or the children are wanted, never both in one offer.
        if (pInfo->IsChildInfo() != a_bChildMode)
            continue;
        gEInfoType const enuType = pInfo->GetType();
        // At most one Refuse and one Important info get in, the first available ones in list
        // order; News infos are not limited. Choices are always wanted, whatever the flags say.
        bool const       bWanted = (enuType == gEInfoType_Refuse && a_bWithRefuse && !bRefuse) ||
                             (enuType == gEInfoType_Important && a_bWithImportant && !bImportant) ||
                             (enuType == gEInfoType_News && a_bWithNews) || IsDialogChoice(*pInfo);
        // The availability is asked last, only for infos that could still be taken. An unavailable
        // Refuse does not set the flag below, so a later one can take its place.
        if (!bWanted || !pInfo->IsAvailable())
            continue;
        bRefuse    = bRefuse || enuType == gEInfoType_Refuse;
        bImportant = bImportant || enuType == gEInfoType_Important;
        arrOffered.push_back(pInfo);
    }
    // Has to come before the duplicates are removed: the info kept of each condition type is the
    // first in sorted order, not the first in the library.
    SortOfferedInfos(arrOffered);
    for (gEInfoCondType enuType :
         {gEInfoCondType_End, gEInfoCondType_Trade, gEInfoCondType_MasterThief, gEInfoCondType_NothingToSay,
          gEInfoCondType_Join, gEInfoCondType_Dismiss, gEInfoCondType_Wait, gEInfoCondType_MobJoin,
          gEInfoCondType_MobDismiss, gEInfoCondType_SlaveJoin})
        RemoveDuplicatedInfos(arrOffered, enuType);
    // A NothingToSay info is only a stopgap. It stays when nothing but End and NothingToSay infos
    // are on offer; with End, NothingToSay and Trade, only End and Trade are left.
    bool const bOtherKind = std::any_of(arrOffered.begin(), arrOffered.end(),
                                        [](gCInfo const * a_pInfo)
                                        {
                                            return a_pInfo->GetConditionType() != gEInfoCondType_End &&
                                                   a_pInfo->GetConditionType() != gEInfoCondType_NothingToSay;
                                        });
    if (bOtherKind)
        arrOffered.erase(std::remove_if(arrOffered.begin(), arrOffered.end(),
                                        [](gCInfo const * a_pInfo)
                                        { return a_pInfo->GetConditionType() == gEInfoCondType_NothingToSay; }),
                         arrOffered.end());
    for (gCInfo * pInfo : arrOffered)
        pInfo->CreateRuntimeInfo(false);
}

// Adds the children of one info that belong to either partner and are available. Only the type
// Info is taken, so a child of type Parent is not offered. Back infos are included, although
// AreChildInfosAvailable does not count them.
void gCInfoSystem::GetChildInfoList(gCInfo const & a_Parent)
{
    bCString const strFirst  = EntityName(GetDialogPartner1());
    bCString const strSecond = EntityName(GetDialogPartner2());
    for (gCInfo * pChild : a_Parent.GetChildInfos())
        if (pChild && pChild->GetType() == gEInfoType_Info &&
            (pChild->GetOwner() == strFirst || pChild->GetOwner() == strSecond) && pChild->IsAvailable())
            pChild->CreateRuntimeInfo(false);
    // Sorts the running infos themselves, not a list of infos as GetInfoList does. A running info
    // without an info goes last, as CompareInfos treats null.
    if (m_arrRunningInfos.GetCount() > 1)
        std::stable_sort(m_arrRunningInfos.begin(), m_arrRunningInfos.end(),
                         [](gCRuntimeInfo const * a_pLeft, gCRuntimeInfo const * a_pRight)
                         {
                             return CompareOfferedInfos(a_pLeft ? a_pLeft->GetInfoPS() : nullptr,
                                                        a_pRight ? a_pRight->GetInfoPS() : nullptr) < 0;
                         });
}

// Also true for an empty offer. Callers that need an End info to exist must check for emptiness
// first, as StartInfoSystem and OnInfoFinished do.
bool gCInfoSystem::AreOnlyEndInfosAvailable() const
{
    for (gCRuntimeInfo const * pRunning : m_arrRunningInfos)
        if (!pRunning->GetInfoPS() || pRunning->GetInfoPS()->GetConditionType() != gEInfoCondType_End)
            return false;
    return true;
}

gCInfo * gCInfoSystem::GetAvailableInfo(int a_iIndex) const
{
    gCRuntimeInfo * pRunning = GetRunningInfo(a_iIndex);
    return pRunning ? pRunning->GetInfoPS() : nullptr;
}

bool gCInfoSystem::IsDialogInfo(gCInfo const & a_Info) const
{
    return IsDialogChoice(a_Info);
}

bool gCInfoSystem::IsParentInfoAvailable(gCInfo & a_Info) const
{
    return a_Info.GetType() == gEInfoType_Parent && a_Info.IsAvailable();
}

// --- the dialogue ---------------------------------------------------------------

bool gCInfoSystem::StartInfoSystem(eCEntity & a_First, eCEntity & a_Second)
{
    // Scripts stored before this dialogue must not run at its end, so the list is emptied before
    // anything here can add to it.
    ResetInfoSystemEndScriptList();
    eCEntity * pFirst  = &a_First;
    eCEntity * pSecond = &a_Second;
    // The player becomes the first partner if he was passed as the second. Between two other
    // characters the order given stays.
    if (pSecond == static_cast<eCEntity *>(gCInfo::GetPlayer()))
        std::swap(pFirst, pSecond);
    m_pVariables->m_FirstPartner.SetEntity(pFirst);
    m_pVariables->m_SecondPartner.SetEntity(pSecond);
    m_iCurrentIndex = 0;
    m_bRunning      = true;
    m_strForcedNextInfo.Clear();
    DeleteRunningInfos();
    GetInfoList(EntityName(pFirst), EntityName(pSecond), false, true, true, true);
    g_TraceInfo("gCInfoSystem::StartInfoSystem: Available infos: %d", static_cast<int>(m_arrRunningInfos.GetCount()));
    if (m_arrRunningInfos.IsEmpty())
    {
        EndInfoSystem(nullptr, false);
        return false;
    }
    // With nothing to say but goodbye no dialogue is opened at all. OnInfoFinished is different:
    // in the middle of a dialogue it lets the End info run.
    if (AreOnlyEndInfosAvailable())
    {
        EndInfoSystem(nullptr, false);
        // EndInfoSystem clears the flag when it ends the dialogue, but it can also go back to the
        // top-level choices and return early. The flag tells the two cases apart.
        return m_bRunning;
    }
    gCInfo const * pFirstInfo = m_arrRunningInfos[0]->GetInfoPS();
    // An info that is not a choice, such as an Important one sorted to the front, speaks first
    // without asking the player. A single info is started directly too, as there is nothing to
    // choose.
    if ((pFirstInfo && !IsDialogChoice(*pFirstInfo)) || m_arrRunningInfos.GetCount() == 1)
    {
        m_iCurrentIndex = 0;
        m_arrRunningInfos[0]->Process();
        return true;
    }
    ShowDialogManager();
    return true;
}

// Starts or shows an offer that was just built. The list must not be empty, because its first
// entry is used without a check; both callers look at that before.
void gCInfoSystem::ProcessOffer()
{
    m_iCurrentIndex = 0;
    if (AreOnlyEndInfosAvailable())
    {
        // Only the first End info is kept.
        while (m_arrRunningInfos.GetCount() > 1)
            StopInfo(m_arrRunningInfos[m_arrRunningInfos.GetCount() - 1]);
        m_arrRunningInfos[0]->Process();
        return;
    }
    gCInfo const * pFirstInfo = m_arrRunningInfos[0]->GetInfoPS();
    if (m_arrRunningInfos.GetCount() == 1 || (pFirstInfo && !IsDialogChoice(*pFirstInfo)))
        m_arrRunningInfos[0]->Process();
    else
        ShowDialogManager();
}

// Ends the dialogue, or only leaves the child level. Within the children an unforced end goes back
// to the top-level choices if there are some; with a_bForce or m_bEndAfterInfo the dialogue ends
// at once. The info passed in is not used.
void gCInfoSystem::EndInfoSystem(gCInfo *, bool a_bForce)
{
    if (m_bChildMode && !m_bEndAfterInfo && !a_bForce)
    {
        // Back to the top-level choices, when there are any.
        m_bChildMode = false;
        // Child mode is off before the list is rebuilt, so an end reached from within the new
        // offer does not come back to this branch.
        DeleteRunningInfos();
        GetInfoList(EntityName(GetDialogPartner1()), EntityName(GetDialogPartner2()), false, false, false, false);
        m_iCurrentIndex = 0;
        if (!m_arrRunningInfos.IsEmpty())
        {
            ProcessOffer();
            return;
        }
    }
    eCEntity *  pPlayer  = gCInfo::GetPlayer();
    gCSession * pSession = gCSession::GetInstance();
    // Each partner but the player remembers that he has been talked to and when, in hours played.
    // This has to happen before the partners are cleared below.
    for (eCEntity * pPartner : {GetDialogPartner1(), GetDialogPartner2()})
    {
        if (!pPartner || pPartner == pPlayer)
            continue;
        if (auto * pDialog = static_cast<gCDialog_PS *>(pPartner->GetPropertySet(eEPropertySetType_Dialog)))
        {
            pDialog->SetTalkedToPlayer(true);
            pDialog->SetEndDialogTimestamp(pSession ? pSession->GetNumHoursPlayed() : 0.0f);
        }
    }
    CloseDialogPage();
    CloseTalkPage();
    // Without a world entity only its state is left out: the dialogue still
    // ends, so that it does not run on for ever with its end scripts held.
    if (gCScriptRoutine_PS * pRoutine = WorldEntityRoutine())
    {
        pRoutine->AIFullStop();
        pRoutine->AISetState(bCString("IS_2_Idle_Closed"));
    }
    m_iCurrentIndex = 0;
    m_pVariables->m_FirstPartner.Clear();
    m_pVariables->m_SecondPartner.Clear();
    m_bRunning      = false;
    m_bEndAfterInfo = false;
    // The running infos go before the scripts run, and the partners and flags are cleared already.
    // An end script therefore meets a finished dialogue, and one that starts a new dialogue does
    // not have its state wiped afterwards.
    DeleteRunningInfos();
    ProcessInfoSystemEndScriptList();
}

// Runs the choice the player made. Only an info on the current offer is accepted; null or an info
// that is no longer offered gives false and leaves the page open.
bool gCInfoSystem::ExecuteDialogInfo(gCInfo * a_pInfo)
{
    auto const itRunning = std::find_if(m_arrRunningInfos.begin(), m_arrRunningInfos.end(),
                                        [a_pInfo](gCRuntimeInfo const * a_pRunning)
                                        { return a_pInfo && a_pRunning->GetInfoPS() == a_pInfo; });
    if (itRunning == m_arrRunningInfos.end())
        return false;
    CloseDialogPage();
    // Set before Process, so that code reached from there finds the chosen info as the current
    // one. The iterator is not used after Process, which may have rebuilt the list.
    m_iCurrentIndex = static_cast<int>(itRunning - m_arrRunningInfos.begin());
    (*itRunning)->Process();
    // The library holds the info whatever the running info did; the script
    // gets the address of its name.
    eCScriptProxyScript const OnInfo{bCString("OnInfo")};
    OnInfo(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&a_pInfo->GetName()));
    return true;
}

// Decides how the dialogue goes on after an info. The checks run from strongest to weakest: a
// forced next info, the end after this info, an info that ends by its kind, then its children, its
// siblings and at last the top level.
void gCInfoSystem::OnInfoFinished(gCRuntimeInfo const * a_pRuntimeInfo)
{
    gCInfo * pInfo = nullptr;
    // The running info may be gone by now, so its address is looked up before it is read. If it is
    // unknown, pInfo stays null and the steps below fall through to the top-level choices.
    if (IsRunningInfo(a_pRuntimeInfo))
    {
        pInfo = a_pRuntimeInfo->GetInfoPS();
        if (pInfo && m_bInDialogueState)
            const_cast<gCRuntimeInfo *>(a_pRuntimeInfo)->OnEndInfo();
    }
    if (!m_strForcedNextInfo.IsEmpty())
    {
        gCInfo * pNext = GetInfoPS(m_strForcedNextInfo);
        // Cleared before the info starts, so the wish counts once. A name that is not in the
        // library is dropped, and the normal choice follows.
        m_strForcedNextInfo.Clear();
        if (pNext)
        {
            m_bEndAfterInfo = false;
            DeleteRunningInfos();
            m_iCurrentIndex = 0;
            pNext->CreateRuntimeInfo(true);
            return;
        }
    }
    if (m_bEndAfterInfo)
    {
        // The flag is still set during this call on purpose of the check in EndInfoSystem: it
        // keeps child mode from leading back to the choices. Only afterwards is it cleared.
        EndInfoSystem(pInfo, false);
        m_bEndAfterInfo = false;
        return;
    }
    if (pInfo &&
        (pInfo->GetConditionType() == gEInfoCondType_End || pInfo->GetConditionType() == gEInfoCondType_NothingToSay ||
         pInfo->GetConditionType() == gEInfoCondType_MasterThief || pInfo->GetType() == gEInfoType_Refuse))
    {
        EndInfoSystem(pInfo, false);
        return;
    }
    // An info that clears its siblings marks them as given, but only those in the current offer.
    // This must come before the list is deleted and before the children of the parent are asked
    // for availability below.
    if (pInfo && m_bChildMode && m_bInDialogueState && pInfo->GetClearChildren() && !pInfo->GetParent().IsEmpty())
        for (gCRuntimeInfo * pOther : m_arrRunningInfos)
            if (pOther != a_pRuntimeInfo && pOther->GetInfoPS() &&
                pOther->GetInfoPS()->GetParent() == pInfo->GetParent())
                pOther->GetInfoPS()->SetInfoGiven(true);
    // Infos belong to the library, so pInfo and its parent stay usable after DeleteRunningInfos,
    // while a_pRuntimeInfo does not.
    gCInfo * pParent = pInfo ? pInfo->GetParentInfo() : nullptr;
    // First choice: go down to the children of the info just finished.
    if (pInfo && m_bInDialogueState && AreChildInfosAvailable(*pInfo))
    {
        DeleteRunningInfos();
        GetChildInfoList(*pInfo);
        m_bChildMode = true;
    }
    else if (m_bChildMode && pInfo && pInfo->GetConditionType() != gEInfoCondType_Back && pParent &&
             AreChildInfosAvailable(*pParent))
    {
        DeleteRunningInfos();
        GetChildInfoList(*pParent);
        m_bChildMode = true;
    }
    else
    {
        // Neither children nor siblings are left, or a Back info was chosen: back to the top
        // level. News infos may come up again here, Refuse and Important ones do not, as those
        // belong to the start of a dialogue.
        DeleteRunningInfos();
        GetInfoList(EntityName(GetDialogPartner1()), EntityName(GetDialogPartner2()), false, false, false, true);
        m_bChildMode = false;
    }
    if (m_arrRunningInfos.IsEmpty())
    {
        EndInfoSystem(pInfo, false);
        return;
    }
    if (AreOnlyEndInfosAvailable())
        g_TraceInfo("gCInfoSystem::OnInfoFinished: Executing End Info directly...");
    ProcessOffer();
}

// Lets the character say the first available Comment info of his own and returns true if there was
// one. It searches the whole library by owner, not the lists by owner, so the player's infos are
// not considered.
bool gCInfoSystem::StartComment(eCEntity * a_pNPC)
{
    if (!a_pNPC)
        return false;
    for (gCInfo * pInfo : m_Library)
    {
        if (pInfo->GetType() != gEInfoType_Comment || pInfo->GetOwner() != a_pNPC->GetName() || !pInfo->IsAvailable())
            continue;
        // The partners are set only once an info was found, so without a comment a dialogue's
        // state is left as it is.
        m_pVariables->m_FirstPartner.SetEntity(gCInfo::GetPlayer());
        m_pVariables->m_SecondPartner.SetEntity(a_pNPC);
        m_iCurrentIndex = 0;
        m_bRunning      = true;
        // Makes OnInfoFinished end after this single info rather than build an offer of choices.
        m_bEndAfterInfo = true;
        DeleteRunningInfos();
        pInfo->StartRuntimeInfo();
        return true;
    }
    return false;
}

// The partner who owns the current info. When the second partner owns it he is the speaker; in all
// other cases, also without a current info, it is the first. GetCurrentOther gives the opposite
// partner by the same test, so both have to change together.
eCEntity * gCInfoSystem::GetCurrentSelf() const
{
    gCRuntimeInfo * pCurrent = GetCurrentInfo();
    gCInfo *        pInfo    = pCurrent ? pCurrent->GetInfoPS() : nullptr;
    eCEntity *      pSecond  = GetDialogPartner2();
    if (pInfo && pSecond && pInfo->GetOwner() == pSecond->GetName())
        return pSecond;
    return GetDialogPartner1();
}

eCEntity * gCInfoSystem::GetCurrentOther() const
{
    gCRuntimeInfo * pCurrent = GetCurrentInfo();
    gCInfo *        pInfo    = pCurrent ? pCurrent->GetInfoPS() : nullptr;
    eCEntity *      pSecond  = GetDialogPartner2();
    if (pInfo && pSecond && pInfo->GetOwner() == pSecond->GetName())
        return GetDialogPartner1();
    return pSecond;
}

void gCInfoSystem::ShowDialogManager()
{
    // The choices are shown on the HUD's dialogue page while the world
    // entity waits in the selection state; without either nothing happens.
    gCHudSystem2 *       pHud     = InfoHud();
    gCScriptRoutine_PS * pRoutine = WorldEntityRoutine();
    if (!pHud || !pRoutine)
        return;
    pRoutine->AIFullStop();
    pRoutine->AISetState(bCString("IS_2_Running_SelectInfo"));
    pHud->Open(gEHudPage_Dialog);
    eCEntity *      pPlayer = gCInfo::GetPlayer();
    eCEntity *      pFirst  = GetDialogPartner1();
    eCEntity *      pSecond = GetDialogPartner2();
    gCCameraAdmin * pCamera = gCCameraAdmin::GetInstance();
    // The camera is given its roles only for a dialogue the player takes part in.
    if (pCamera && pPlayer && (pFirst == pPlayer || pSecond == pPlayer))
        pCamera->SetDialogRoles(pFirst, pSecond, true, false);
}

void gCInfoSystem::HideDialogManager()
{
    CloseDialogPage();
}

// Opens the choices again after a game was loaded. ReadSaveGame restores the offer and the flags
// but opens no page, so this is needed when the world entity was saved in the selection state; its
// restored state must be there already.
void gCInfoSystem::ResumeLoadedDialogue()
{
    gCScriptRoutine_PS const * pRoutine = WorldEntityRoutine();
    if (m_bRunning && !m_arrRunningInfos.IsEmpty() && pRoutine &&
        pRoutine->GetCurrentState() == bCString("IS_2_Running_SelectInfo"))
        ShowDialogManager();
}

// Puts the world entity into the state in which an info runs. Without its routine nothing changes,
// not even m_bInDialogueState.
void gCInfoSystem::OnInfoStarted(bCString const & a_strState)
{
    gCScriptRoutine_PS * pRoutine = WorldEntityRoutine();
    if (!pRoutine)
        return;
    pRoutine->AIFullStop();
    pRoutine->AISetState(a_strState);
    // True only for the two states named here. OnInfoFinished needs it to call OnEndInfo, to clear
    // siblings and to go down to children.
    m_bInDialogueState = a_strState == "IS_2_Running_ProcessInfo" || a_strState == "IS_2_Running_SelectInfo";
    CloseDialogPage();
}

namespace
{
    // Sets the partners for the questions and puts the former ones back.
    class CInfoQuestionPartners
    {
    public:
        // The old partners are copied in the initialisers, before the body writes through the
        // references.
        CInfoQuestionPartners(eCEntityProxy & a_First, eCEntityProxy & a_Second, eCEntity * a_pNPC)
            : m_First(a_First), m_Second(a_Second), m_OldFirst(a_First), m_OldSecond(a_Second)
        {
            m_First.SetEntity(gCInfo::GetPlayer());
            m_Second.SetEntity(a_pNPC);
        }
        ~CInfoQuestionPartners()
        {
            m_First  = m_OldFirst;
            m_Second = m_OldSecond;
        }
        CInfoQuestionPartners(CInfoQuestionPartners const &)             = delete;
        CInfoQuestionPartners & operator=(CInfoQuestionPartners const &) = delete;

    private:
        eCEntityProxy & m_First;
        eCEntityProxy & m_Second;
        eCEntityProxy   m_OldFirst;
        eCEntityProxy   m_OldSecond;
    };

    void TraceQuestion(char const * a_pcQuestion, eCEntity const * a_pNPC, bool a_bResult)
    {
        g_TraceInfo("gCInfoSystem::%s: NPC = '%s', result = %s", a_pcQuestion, EntityName(a_pNPC).GetText(),
                    a_bResult ? "true" : "false");
    }
} // namespace

// The character's list, which already ends with the player's infos, or the player's own list if
// the character has none. Null if there is neither. The pointer refers into the map and is lost
// when the lists are built again.
std::vector<gCInfo *> const * gCInfoSystem::InfosOfOwner(eCEntity const * a_pNPC) const
{
    std::map<std::string, std::vector<gCInfo *>> const & mapByOwner = m_pVariables->m_mapInfosByOwner;
    auto                                                 itList     = mapByOwner.find(EntityName(a_pNPC).GetText());
    if (itList == mapByOwner.end())
        itList = mapByOwner.find(gCSession::ms_pcPlayerName);
    return itList == mapByOwner.end() ? nullptr : &itList->second;
}

// Whether the character has something important to tell. The list order counts: an available
// Refuse before an available Important gives false, the other way round gives true. A refusal that
// is owned by the player or has the condition type NothingToSay does not block.
bool gCInfoSystem::HasImportantInfo(eCEntity * a_pNPC)
{
    std::vector<gCInfo *> const * pList = InfosOfOwner(a_pNPC);
    if (!pList)
        return false;
    CInfoQuestionPartners Partners(m_pVariables->m_FirstPartner, m_pVariables->m_SecondPartner, a_pNPC);
    bool                  bImportant = false;
    for (gCInfo * pInfo : *pList)
    {
        if (pInfo->GetType() == gEInfoType_Important && pInfo->IsAvailable())
            bImportant = true;
        else if (!bImportant && pInfo->GetType() == gEInfoType_Refuse &&
                 pInfo->GetConditionType() != gEInfoCondType_NothingToSay &&
                 pInfo->GetOwner() != gCSession::ms_pcPlayerName && pInfo->IsAvailable())
            return false; // a refusal before anything important
    }
    return bImportant;
}

// Whether there is something to talk about at the top level. Comments, Back and End infos and
// children do not count, so a character who could only say goodbye gives false.
bool gCInfoSystem::HasInfos(eCEntity * a_pNPC)
{
    std::vector<gCInfo *> const * pList = InfosOfOwner(a_pNPC);
    if (!pList)
        return false;
    CInfoQuestionPartners Partners(m_pVariables->m_FirstPartner, m_pVariables->m_SecondPartner, a_pNPC);
    for (gCInfo * pInfo : *pList)
        if (pInfo->GetType() != gEInfoType_Comment && pInfo->GetConditionType() != gEInfoCondType_Back &&
            pInfo->GetConditionType() != gEInfoCondType_End && !pInfo->IsChildInfo() && pInfo->IsAvailable())
            return true;
    return false;
}

bool gCInfoSystem::HasInfoOfType(eCEntity * a_pNPC, int a_iType)
{
    std::vector<gCInfo *> const * pList = InfosOfOwner(a_pNPC);
    if (!pList)
        return false;
    CInfoQuestionPartners Partners(m_pVariables->m_FirstPartner, m_pVariables->m_SecondPartner, a_pNPC);
    for (gCInfo * pInfo : *pList)
        if (pInfo->GetType() == a_iType && pInfo->IsAvailable())
            return true;
    return false;
}

bool gCInfoSystem::HasCommentInfo(eCEntity * a_pNPC)
{
    // Something important takes precedence over a comment, so the comment is not even looked for
    // then.
    bool const bResult = !HasImportantInfo(a_pNPC) && HasInfoOfType(a_pNPC, gEInfoType_Comment);
    TraceQuestion("HasCommentInfo", a_pNPC, bResult);
    return bResult;
}

bool gCInfoSystem::HasNewsInfo(eCEntity * a_pNPC)
{
    bool const bResult = HasInfoOfType(a_pNPC, gEInfoType_News);
    TraceQuestion("HasNewsInfo", a_pNPC, bResult);
    return bResult;
}

bool gCInfoSystem::HasRefuseInfo(eCEntity * a_pNPC)
{
    bool const bResult = HasInfoOfType(a_pNPC, gEInfoType_Refuse);
    TraceQuestion("HasRefuseInfo", a_pNPC, bResult);
    return bResult;
}

// Besides Success and Failed the condition type Won counts as well. The whole library is searched,
// whoever owns the infos.
bool gCInfoSystem::IsSuccessOrFailedInfoAvailable(gCQuest const & a_Quest) const
{
    bCString const strQuest = a_Quest.GetName();
    for (gCInfo * pInfo : m_Library)
    {
        gEInfoCondType const enuType = pInfo->GetConditionType();
        if ((enuType == gEInfoCondType_Success || enuType == gEInfoCondType_Failed || enuType == gEInfoCondType_Won) &&
            pInfo->GetQuest() == strQuest && pInfo->IsAvailable())
            return true;
    }
    return false;
}

// Stops running infos outside their chapters. A bound of -1 means none, and both ends are
// included: in chapter 3 an info from 4 on or up to 2 is stopped, one up to 3 stays.
void gCInfoSystem::SyncronizeToChapter(TSU32 a_u32Chapter)
{
    // Widened to a signed 64-bit value, so that the comparison with the signed bounds below is
    // exact for any chapter number.
    TSI64 const iChapter = a_u32Chapter;
    // From the end, since StopInfo removes the entry and moves those behind it.
    for (TSI32 i = m_arrRunningInfos.GetCount(); i-- > 0;)
    {
        gCInfo const * pInfo = m_arrRunningInfos[i]->GetInfoPS();
        if (!pInfo)
            continue;
        bool const bBefore = pInfo->GetStartChapter() != -1 && pInfo->GetStartChapter() > iChapter;
        bool const bAfter  = pInfo->GetEndChapter() != -1 && pInfo->GetEndChapter() < iChapter;
        if (bBefore || bAfter)
            StopInfo(m_arrRunningInfos[i]);
    }
}

bool gCInfoSystem::AddInfoSystemEndScript(gSInfoSytemEndScript & a_Script)
{
    m_arrEndScripts.push_back(a_Script);
    return true;
}

// Runs the scripts stored during the dialogue, each with the entities of the given names. A name
// that gives no entity passes null for self or other; the script is still called.
bool gCInfoSystem::ProcessInfoSystemEndScriptList()
{
    // A script may add to the list; only those there now run.
    std::vector<gSInfoSytemEndScript> arrScripts;
    arrScripts.swap(m_arrEndScripts);
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    for (gSInfoSytemEndScript const & Script : arrScripts)
    {
        if (!Script.m_Script.IsScriptValid())
            continue;
        eCEntity * pSelf  = pScene ? pScene->GetEntityByName(Script.m_strSelf) : nullptr;
        eCEntity * pOther = pScene ? pScene->GetEntityByName(Script.m_strOther) : nullptr;
        Script.m_Script(pSelf, pOther, Script.m_iParameter);
    }
    // Drops what the scripts themselves added, so the list is empty when the next dialogue begins.
    m_arrEndScripts.clear();
    return true;
}

bool gCInfoSystem::ResetInfoSystemEndScriptList()
{
    m_arrEndScripts.clear();
    return true;
}

// Only notes the name. OnInfoFinished looks it up when the current info ends, and a start of a new
// dialogue forgets it. A second call replaces the first.
bool gCInfoSystem::ForceAsNextInfo(bCString const & a_strName)
{
    m_strForcedNextInfo = a_strName;
    return true;
}

// Adds the variable if it does not exist yet, otherwise overwrites its value.
bool gCInfoSystem::SetGameVariable(bCString const & a_strName, int a_iValue)
{
    m_pVariables->m_mapValues.AccessAt(a_strName) = a_iValue;
    return true;
}

// The output is written only when the variable exists; otherwise it keeps what the caller put
// there, which can serve as a default.
bool gCInfoSystem::GetGameVariable(bCString const & a_strName, int & a_iValue) const
{
    TSI32 iValue = 0;
    if (!m_pVariables->m_mapValues.Lookup(a_strName, iValue))
        return false;
    a_iValue = iValue;
    return true;
}

bool gCInfoSystem::GameVariableExists(bCString const & a_strName) const
{
    return m_pVariables->m_mapValues.Find(a_strName) != nullptr;
}

bool gCInfoSystem::RemoveGameVariable(bCString const & a_strName)
{
    return m_pVariables->m_mapValues.Remove(a_strName);
}

void gCInfoSystem::ClearGameVariables()
{
    m_pVariables->m_mapValues.RemoveAll();
}

bTArrayMap<bCString, TSI32> const & gCInfoSystem::GetGameVariables() const
{
    return m_pVariables->m_mapValues;
}

// --- partners ---------------------------------------------------------------------

eCEntity * gCInfoSystem::GetDialogPartner1() const
{
    return m_pVariables->m_FirstPartner.GetEntity();
}

eCEntity * gCInfoSystem::GetDialogPartner2() const
{
    return m_pVariables->m_SecondPartner.GetEntity();
}

// The partner who is not the player. In a dialogue without the player it is the first one.
eCEntity * gCInfoSystem::GetDialogPartnerNPC() const
{
    eCEntity * pFirst = GetDialogPartner1();
    if (pFirst && pFirst == static_cast<eCEntity *>(gCInfo::GetPlayer()))
        return GetDialogPartner2();
    return pFirst;
}

// The one place where an index is checked: a negative one or one at or past the end gives null, so
// a restored m_iCurrentIndex may be passed as it is.
gCRuntimeInfo * gCInfoSystem::GetRunningInfo(int a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= m_arrRunningInfos.GetCount())
        return nullptr;
    return m_arrRunningInfos[a_iIndex];
}

// --- notes about characters -------------------------------------------------------

void gCInfoSystem::AddNPCInfo(gSNPCInfo const & a_Info)
{
    std::vector<gSNPCInfo> & arrInfos = m_pVariables->m_arrNPCInfos;
    for (std::size_t i = arrInfos.size(); i-- > 0;)
    {
        if (!(arrInfos[i] == a_Info))
            continue;
        arrInfos[i].m_Description = a_Info.m_Description;
        return;
    }
    arrInfos.push_back(a_Info);
}

void gCInfoSystem::RemoveNPCInfo(gSNPCInfo const & a_Info)
{
    std::vector<gSNPCInfo> & arrInfos = m_pVariables->m_arrNPCInfos;
    for (std::size_t i = arrInfos.size(); i-- > 0;)
    {
        if (!(arrInfos[i] == a_Info))
            continue;
        arrInfos.erase(arrInfos.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// Removes every note about the entity. Here the entity itself is compared, not its name as in
// operator==, so notes about a namesake stay. Going backwards keeps the remaining indices right
// after an erase.
bool gCInfoSystem::OnNPCKilled(eCEntity const & a_Entity)
{
    std::vector<gSNPCInfo> & arrInfos = m_pVariables->m_arrNPCInfos;
    for (std::size_t i = arrInfos.size(); i-- > 0;)
        if (arrInfos[i].m_Entity.GetEntity() == &a_Entity)
            arrInfos.erase(arrInfos.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

unsigned int gCInfoSystem::GetNPCInfoCount() const
{
    return static_cast<unsigned int>(m_pVariables->m_arrNPCInfos.size());
}

// The reference points into the list and holds only until notes are added or removed.
gSNPCInfo const & gCInfoSystem::GetNPCInfo(int a_iIndex) const
{
    // An index outside the list gives one shared empty note.
    static gSNPCInfo const         s_Empty;
    std::vector<gSNPCInfo> const & arrInfos = m_pVariables->m_arrNPCInfos;
    if (a_iIndex < 0 || static_cast<std::size_t>(a_iIndex) >= arrInfos.size())
        return s_Empty;
    return arrInfos[static_cast<std::size_t>(a_iIndex)];
}

// --- the save-game block ----------------------------------------------------------

namespace
{
    constexpr TSU16 g_u16InfoSystemBlockVersion = 1;
    constexpr TSU8  g_u8InfoVariablesVersion    = 1;
    constexpr TSU8  g_u8InfoVariablesArray      = 1;

    // What a block holds, read whole before any of it is used.
    struct SInfoSaveRecord
    {
        bCString m_strName;
        bool     m_bGiven   = false;
        TSI32    m_iIndex   = 0;
        bool     m_bRunning = false;
    };
    // Collects the whole block first, so that a damaged one can be turned down before ReadSaveGame
    // has changed anything.
    struct SInfoSaveBlock
    {
        std::vector<SInfoSaveRecord> arrInfos;
        std::vector<bCString>        arrRunning;
        bCPropertyID                 FirstPartner;
        bCPropertyID                 SecondPartner;
        TSI32                        iCurrentIndex    = 0;
        bool                         bChildMode       = false;
        bool                         bRunning         = false;
        bool                         bEndAfterInfo    = false;
        bool                         bInDialogueState = false;
        std::vector<bCString>        arrVariableNames;
        std::vector<TSI32>           arrVariableValues;
        bool                         bVariablesUnsorted = false;
        std::vector<gSNPCInfo>       arrNPCInfos;
    };

    // A count the rest of the stream can hold, each element taking at least
    // the bytes given; false (and the stream failed) otherwise.
    bool ReadCount(bCIStream & a_Stream, TSU32 a_u32SmallestElement, TSU32 & a_u32Count)
    {
        a_u32Count = 0;
        a_Stream.Read(a_u32Count);
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        if (a_Stream.IsFailed() || i64Left < 0 || a_u32Count > static_cast<TSU64>(i64Left) / a_u32SmallestElement)
        {
            a_Stream.SetFailed();
            return false;
        }
        return true;
    }

    // Reads the fields in exactly the order in which WriteSaveGame writes them; a change on one
    // side needs the same on the other. Single reads are not checked, since the stream's failed
    // state is asked at each count and once more at the end.
    bool ReadInfoSaveBlock(bCIStream & a_Stream, SInfoSaveBlock & a_Block)
    {
        TSU16 u16Version = 0;
        a_Stream.Read(u16Version);
        TSU32 u32Count = 0;
        // A name is at least its length word, a runtime record 8 bytes.
        if (!ReadCount(a_Stream, 2 + 8, u32Count))
            return false;
        a_Block.arrInfos.resize(u32Count);
        for (SInfoSaveRecord & Record : a_Block.arrInfos)
        {
            // Part of each runtime record; it has to be read to reach the fields behind it, but
            // its value is not used.
            TSU16 u16RecordVersion = 0;
            a_Stream.Read(Record.m_strName);
            a_Stream.Read(u16RecordVersion);
            a_Stream.Read(Record.m_bGiven);
            a_Stream.Read(Record.m_iIndex);
            a_Stream.Read(Record.m_bRunning);
        }
        if (!ReadCount(a_Stream, 2, u32Count))
            return false;
        a_Block.arrRunning.resize(u32Count);
        for (bCString & strName : a_Block.arrRunning)
            a_Stream.Read(strName);
        a_Block.FirstPartner.Read(a_Stream);
        a_Block.SecondPartner.Read(a_Stream);
        a_Stream.Read(a_Block.iCurrentIndex);
        a_Stream.Read(a_Block.bChildMode);
        a_Stream.Read(a_Block.bRunning);
        a_Stream.Read(a_Block.bEndAfterInfo);
        a_Stream.Read(a_Block.bInDialogueState);
        TSU8 u8Version = 0;
        // Two bytes stand here, the version of the variables and the kind of container. Both are
        // read only to step over them.
        a_Stream.Read(u8Version);
        a_Stream.Read(u8Version);
        // A variable is at least a name's length word and its value.
        if (!ReadCount(a_Stream, 2 + 4, u32Count))
            return false;
        a_Block.arrVariableNames.resize(u32Count);
        a_Block.arrVariableValues.resize(u32Count);
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            a_Stream.Read(a_Block.arrVariableNames[i]);
            a_Stream.Read(a_Block.arrVariableValues[i]);
        }
        a_Stream.Read(a_Block.bVariablesUnsorted);
        // A note is at least an empty proxy (3 bytes), two words and a key's
        // length word.
        if (!ReadCount(a_Stream, 3 + 8 + 2, u32Count))
            return false;
        a_Block.arrNPCInfos.resize(u32Count);
        for (gSNPCInfo & Info : a_Block.arrNPCInfos)
        {
            // The enums are stored as 32-bit words, so they are read into such words and converted
            // afterwards.
            TSU32 u32Location = 0;
            TSU32 u32Type     = 0;
            Info.m_Entity.Read(a_Stream);
            a_Stream.Read(u32Location);
            a_Stream.Read(u32Type);
            Info.m_Description.Read(a_Stream);
            Info.m_enuLocation = static_cast<gEInfoLocation>(u32Location);
            Info.m_enuType     = static_cast<gEInfoNPCType>(u32Type);
        }
        return !a_Stream.IsFailed();
    }

    // A missing partner is written as a default ID, so the block has the same fields with or
    // without a dialogue. ReadSaveGame sets a partner only from a valid ID.
    void WritePartner(bCOStream & a_Stream, eCEntity const * a_pPartner)
    {
        bCPropertyID const Empty;
        (a_pPartner ? a_pPartner->GetID() : Empty).Write(a_Stream);
    }
} // namespace

// Writes infos, running infos, partners, flags, variables and notes in this fixed order. Each list
// is preceded by its count, which ReadCount checks against the rest of the stream.
bEResult gCInfoSystem::WriteSaveGame(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16InfoSystemBlockVersion);
    a_Stream.Write(static_cast<TSU32>(m_Library.GetCount()));
    for (gCInfo * pInfo : m_Library)
    {
        a_Stream.Write(pInfo->GetName());
        pInfo->WriteRuntimeData(a_Stream);
    }
    // Running infos are stored by name and in offer order, because m_iCurrentIndex below is a
    // position in that order. One without an info still writes a name, so the count stays right.
    a_Stream.Write(static_cast<TSU32>(m_arrRunningInfos.GetCount()));
    for (gCRuntimeInfo * pRunning : m_arrRunningInfos)
        a_Stream.Write(pRunning->GetInfoPS() ? pRunning->GetInfoPS()->GetName() : bCString());
    WritePartner(a_Stream, GetDialogPartner1());
    WritePartner(a_Stream, GetDialogPartner2());
    a_Stream.Write(static_cast<TSI32>(m_iCurrentIndex));
    a_Stream.Write(m_bChildMode);
    a_Stream.Write(m_bRunning);
    a_Stream.Write(m_bEndAfterInfo);
    a_Stream.Write(m_bInDialogueState);
    bTArrayMap<bCString, TSI32> const & mapVariables = m_pVariables->m_mapValues;
    a_Stream.Write(g_u8InfoVariablesVersion);
    a_Stream.Write(g_u8InfoVariablesArray);
    a_Stream.Write(static_cast<TSU32>(mapVariables.GetCount()));
    for (auto const & Pair : mapVariables)
    {
        a_Stream.Write(Pair.GetKey());
        a_Stream.Write(Pair.GetValue());
    }
    // Stored the other way round: true means the pairs are not sorted.
    a_Stream.Write(!mapVariables.IsSorted());
    a_Stream.Write(static_cast<TSU32>(m_pVariables->m_arrNPCInfos.size()));
    for (gSNPCInfo const & Info : m_pVariables->m_arrNPCInfos)
    {
        Info.m_Entity.Write(a_Stream);
        a_Stream.Write(static_cast<TSU32>(Info.m_enuLocation));
        a_Stream.Write(static_cast<TSU32>(Info.m_enuType));
        Info.m_Description.Write(a_Stream);
    }
    return bEResult_Ok;
}

// Restores the state in two steps: the block is read whole, then applied. If reading fails the
// present dialogue state stays untouched and the result is bEResult_False.
bEResult gCInfoSystem::ReadSaveGame(bCIStream & a_Stream)
{
    SInfoSaveBlock Block;
    if (!ReadInfoSaveBlock(a_Stream, Block))
    {
        bCErrorAdmin::GetInstance().CallFaultError(
            "gCInfoSystem::ReadSaveGame - the dialogue block is damaged; the dialogue state is kept", __FILE__,
            __LINE__);
        return bEResult_False;
    }
    // Clears flags, variables and running infos first, so nothing of the present game is mixed
    // with the loaded one.
    Reset();
    for (SInfoSaveRecord const & Record : Block.arrInfos)
    {
        gCInfo * pInfo = GetInfoPS(Record.m_strName);
        // An info that the library no longer has is skipped, and its record is lost without an
        // error.
        if (!pInfo)
            continue;
        pInfo->SetInfoGiven(Record.m_bGiven);
        pInfo->SetCurrentInfoCommandIndex(Record.m_iIndex);
        pInfo->SetInfoIsRunnig(Record.m_bRunning);
    }
    // Comes after the records were applied to the infos and rebuilds the offer in the stored
    // order. Names without an info are left out, so the list can be shorter than the stored one.
    for (bCString const & strName : Block.arrRunning)
        if (gCInfo * pInfo = GetInfoPS(strName))
            pInfo->CreateRuntimeInfo(false);
    m_pVariables->m_FirstPartner.Clear();
    m_pVariables->m_SecondPartner.Clear();
    if (Block.FirstPartner.IsValid())
        m_pVariables->m_FirstPartner.SetEntity(Block.FirstPartner);
    if (Block.SecondPartner.IsValid())
        m_pVariables->m_SecondPartner.SetEntity(Block.SecondPartner);
    // The state is set directly, without StartInfoSystem, so no page is opened and no info is
    // started here. ResumeLoadedDialogue does the part on the HUD.
    m_iCurrentIndex                            = Block.iCurrentIndex;
    m_bChildMode                               = Block.bChildMode;
    m_bRunning                                 = Block.bRunning;
    m_bEndAfterInfo                            = Block.bEndAfterInfo;
    m_bInDialogueState                         = Block.bInDialogueState;
    bTArrayMap<bCString, TSI32> & mapVariables = m_pVariables->m_mapValues;
    mapVariables.RemoveAll();
    for (std::size_t i = 0; i < Block.arrVariableNames.size(); ++i)
        mapVariables.AccessAt(Block.arrVariableNames[i]) = Block.arrVariableValues[i];
    // Pairs that were stored sorted are sorted again (nothing moves).
    if (!Block.bVariablesUnsorted)
        mapVariables.Sort();
    m_pVariables->m_arrNPCInfos = std::move(Block.arrNPCInfos);
    return bEResult_Ok;
}

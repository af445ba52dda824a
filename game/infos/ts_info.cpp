/*
 * Decides when a dialogue info can be offered, stores it and links it to its running counterpart.
 * The info owns two sequences of counted pointers, commands and conditions, which may contain
 * empty slots. IsAvailable checks the given flag and the chapters, then AreConditionsFulfilled
 * checks owner, quest, condition type, the conditions and, for a parent, its children. Tests on
 * the dialogue partner go through the info module's system and fail when a link is missing.
 * Reading in binary or XML form replaces both sequences, and the runtime info has to be stopped
 * before the commands are released.
 */
#include "game/infos/ts_info.h"

#include <cstring>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyid.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/admin/ts_trace.h"
#include "game/infos/ts_dialogdescription.h"
#include "game/infos/ts_infocommand.h"
#include "game/infos/ts_infocommandteach.h"
#include "game/infos/ts_infocondition.h"
#include "game/infos/ts_infolocstring.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_party_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"

// Registers the stored properties with their names, groups and enumeration texts. The properties
// marked read-only carry state or structure, such as the name, the parent and the running command
// index.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCInfo, eCDocObject)
{
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    // One default per enumeration, set here once: a new info is an Open
    // info of type Info.
    bTPropertyContainer<gEInfoCondType>::SetDefault(gEInfoCondType_Open);
    bTPropertyContainer<gEInfoType>::SetDefault(gEInfoType_Info);

    // The quoted name must agree with the one the setter of the property reports, because the
    // setter macro makes its text from its first argument.
    TS_PROPERTY_MEMBER(gCInfo, m_strName, "Name", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInfo, m_iMainSortID, "MainSortID", "SortID", "The main sort ID for infos",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_u32SortID, "SortID", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInfo, m_strOwner, "Owner", "", "The info owner entity", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_bInfoGiven, "InfoGiven", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInfo, m_strParent, "Parent", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    // The quest is stored as a name and resolved by FindQuest when it is needed, so the info holds
    // no pointer to it.
    TS_PROPERTY_MEMBER_CONV(gCInfo, m_strQuest, gCPropertyTypeConverterQuestName, "Quest", "",
                            "The quest where the info belongs to", bEPropertyType_Default, 0);
    // GetTitle finds this property by the text "ConditionType" and cuts the prefix
    // "gEInfoCondType_" from its value. Changing the name or the prefix changes the titles.
    TS_PROPERTY_MEMBER(gCInfo, m_enuConditionType, "ConditionType", "", "The condition type of the info",
                       bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoCondType_Crime", gEInfoCondType_Crime)
        .AddEnumValue("gEInfoCondType_Duel", gEInfoCondType_Duel)
        .AddEnumValue("gEInfoCondType_Hello", gEInfoCondType_Hello)
        .AddEnumValue("gEInfoCondType_General", gEInfoCondType_General)
        .AddEnumValue("gEInfoCondType_Overtime", gEInfoCondType_Overtime)
        .AddEnumValue("gEInfoCondType_Open", gEInfoCondType_Open)
        .AddEnumValue("gEInfoCondType_Activator", gEInfoCondType_Activator)
        .AddEnumValue("gEInfoCondType_Running", gEInfoCondType_Running)
        .AddEnumValue("gEInfoCondType_Delivery", gEInfoCondType_Delivery)
        .AddEnumValue("gEInfoCondType_PartDelivery", gEInfoCondType_PartDelivery)
        .AddEnumValue("gEInfoCondType_Success", gEInfoCondType_Success)
        .AddEnumValue("gEInfoCondType_DoCancel", gEInfoCondType_DoCancel)
        .AddEnumValue("gEInfoCondType_Failed", gEInfoCondType_Failed)
        .AddEnumValue("gEInfoCondType_Cancelled", gEInfoCondType_Cancelled)
        .AddEnumValue("gEInfoCondType_Join", gEInfoCondType_Join)
        .AddEnumValue("gEInfoCondType_Dismiss", gEInfoCondType_Dismiss)
        .AddEnumValue("gEInfoCondType_Trade", gEInfoCondType_Trade)
        .AddEnumValue("gEInfoCondType_PickPocket", gEInfoCondType_PickPocket)
        .AddEnumValue("gEInfoCondType_Ready", gEInfoCondType_Ready)
        .AddEnumValue("gEInfoCondType_Lost", gEInfoCondType_Lost)
        .AddEnumValue("gEInfoCondType_Reactivator", gEInfoCondType_Reactivator)
        .AddEnumValue("gEInfoCondType_Won", gEInfoCondType_Won)
        .AddEnumValue("gEInfoCondType_MasterThief", gEInfoCondType_MasterThief)
        .AddEnumValue("gEInfoCondType_FirstWarn", gEInfoCondType_FirstWarn)
        .AddEnumValue("gEInfoCondType_SecondWarn", gEInfoCondType_SecondWarn)
        .AddEnumValue("gEInfoCondType_MobJoin", gEInfoCondType_MobJoin)
        .AddEnumValue("gEInfoCondType_SlaveJoin", gEInfoCondType_SlaveJoin)
        .AddEnumValue("gEInfoCondType_LongTimeNoSee", gEInfoCondType_LongTimeNoSee)
        .AddEnumValue("gEInfoCondType_PoliticalCrime", gEInfoCondType_PoliticalCrime)
        .AddEnumValue("gEInfoCondType_MobDismiss", gEInfoCondType_MobDismiss)
        .AddEnumValue("gEInfoCondType_Wait", gEInfoCondType_Wait)
        .AddEnumValue("gEInfoCondType_Heal", gEInfoCondType_Heal)
        .AddEnumValue("gEInfoCondType_NothingToSay", gEInfoCondType_NothingToSay)
        .AddEnumValue("gEInfoCondType_End", gEInfoCondType_End)
        .AddEnumValue("gEInfoCondType_Back", gEInfoCondType_Back)
        .AddEnumValue("gEInfoCondType_NotYetFinished", gEInfoCondType_NotYetFinished)
        .AddEnumValue("gEInfoCondType_Finished", gEInfoCondType_Finished);
    TS_PROPERTY_MEMBER(gCInfo, m_enuType, "Type", "", "The type of the info", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoType_Refuse", gEInfoType_Refuse)
        .AddEnumValue("gEInfoType_Important", gEInfoType_Important)
        .AddEnumValue("gEInfoType_News", gEInfoType_News)
        .AddEnumValue("gEInfoType_Info", gEInfoType_Info)
        .AddEnumValue("gEInfoType_Parent", gEInfoType_Parent)
        .AddEnumValue("gEInfoType_Comment", gEInfoType_Comment);
    TS_PROPERTY_MEMBER(gCInfo, m_iGoldCost, "GoldCost", "", "The cost of the info", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_iLearnPointCost, "LearnPointCost", "", "The learn point cost of the info",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_bClearChildren, "ClearChildren", "", "Determines if the children would be cleared",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_bPermanent, "Permanent", "", "Determines if the info is permanent",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_strFolder, "Folder", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInfo, m_iCurrentInfoCommandIndex, "CurrentInfoCommandIndex", "Intern", "",
                       bEPropertyType_Default, u8ReadOnly);
    // Member, property text and setter share this spelling; changing one alone would break the
    // match between the property and its change notification.
    TS_PROPERTY_MEMBER(gCInfo, m_bInfoIsRunnig, "InfoIsRunnig", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCInfo, m_iStartChapter, "StartChapter", "Chapter", "The first chapter to run this quest",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCInfo, m_iEndChapter, "EndChapter", "Chapter", "The last chapter to run this quest",
                       bEPropertyType_Default, 0);
}

namespace
{
    // Indexed by gEInfoNPCStatus, so the order of the words must follow the enumeration. "Dead"
    // stands at index 3 and StringToNPCstatus returns 3 for it.
    char const * const g_arrNPCStatusWords[] = {"Alive", "UnHarmed",       "Defeated",
                                                "Dead",  "TalkedToPlayer", "NotTalkedToPlayer"};

    // The smallest object record a sequence can hold: an absent object
    // (u16 1, bool 0).
    constexpr TSI64 g_iSmallestRecord = 3;

    // Null while there is no module or the module has no system. Callers test for this and then do
    // nothing or answer that the info is not available.
    gCInfoSystem * InfoSystemOfModule()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        return pModule ? pModule->GetSystem() : nullptr;
    }

    // The dialogue partner that is not the player; none without a dialogue.
    eCEntity * DialoguePartner()
    {
        gCInfoModule * pModule = gCInfoModule::GetInstance();
        gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr;
        return pSystem ? pSystem->GetDialogPartnerNPC() : nullptr;
    }

    // The property set is requested by its type, and that request is what the static cast relies
    // on. PartnerDialog and PartnerParty work in the same way.
    gCNPC_PS const * PartnerNPC()
    {
        eCEntity * pPartner = DialoguePartner();
        return pPartner ? static_cast<gCNPC_PS const *>(pPartner->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
    }

    gCDialog_PS const * PartnerDialog()
    {
        eCEntity * pPartner = DialoguePartner();
        return pPartner ? static_cast<gCDialog_PS const *>(pPartner->GetPropertySet(eEPropertySetType_Dialog))
                        : nullptr;
    }

    gCParty_PS const * PartnerParty()
    {
        eCEntity * pPartner = DialoguePartner();
        return pPartner ? static_cast<gCParty_PS const *>(pPartner->GetPropertySet(eEPropertySetType_Party)) : nullptr;
    }

    // Whether the party component's leader is the session's player.
    bool IsLedByPlayer(gCParty_PS const & a_Party)
    {
        eCEntity * pLeader = a_Party.GetPartyLeaderEntity().GetEntity();
        // The leader is tested for null first; otherwise a party without a leader would match a
        // session without a player.
        return pLeader && pLeader == static_cast<eCEntity *>(gCInfo::GetPlayer());
    }

    // The join rows: the partner's dialogue component allows it (the flag
    // the row names) and it has a party component, and the player does not
    // lead it already, unless it waits.
    bool CanPartnerJoin(bool const & (gCDialog_PS::*a_pfnEnabled)() const)
    {
        gCDialog_PS const * pDialog = PartnerDialog();
        gCParty_PS const *  pParty  = PartnerParty();
        if (!pDialog || !(pDialog->*a_pfnEnabled)() || !pParty)
            return false;
        // A partner not led by the player can join. One led by the player can join only while
        // waiting, which is the state that the Wait row excludes.
        return !IsLedByPlayer(*pParty) || pParty->GetWaiting();
    }

    // The script of the name with the partner's NPC entity as self, no other
    // entity and 0; true when it answers other than 0. No partner, or one
    // without an NPC component, fails.
    bool PartnerScriptAnswers(char const * a_pcScript)
    {
        // The script's self is the entity that the NPC component names, so partner, component and
        // entity must all be present before the script is run.
        eCEntity *            pPartner = DialoguePartner();
        eCEntityPropertySet * pNPC     = pPartner ? pPartner->GetPropertySet(eEPropertySetType_NPC) : nullptr;
        eCEntity *            pSelf    = pNPC ? pNPC->GetEntity() : nullptr;
        if (!pSelf)
            return false;
        eCScriptProxyScript const Script{bCString(a_pcScript)};
        return Script(pSelf, nullptr, 0) != 0;
    }

    // Null means either that no quest is named or that the named one was not found. Callers that
    // must tell these apart test the name for emptiness themselves.
    gCQuest * FindQuest(bCString const & a_strName)
    {
        if (a_strName.IsEmpty())
            return nullptr;
        gCQuestManager * pManager = gCQuestManager::GetInstance();
        return pManager ? pManager->GetQuest(a_strName) : nullptr;
    }

    eCGeometryEntity * AsGeometryEntity(eCEntity * a_pEntity)
    {
        // The entity classes share their nodes' class record: the node
        // tells its own kind.
        return a_pEntity ? a_pEntity->QueryGeometryEntity() : nullptr;
    }

    bool GameRuns()
    {
        eCRuntimeState * pState = eCRuntimeState::GetInstance();
        return pState && pState->IsGameRunning();
    }

    // The command-name table's name of the id: the class name without
    // "gCInfoCommand".
    char const * CommandName(gEInfoCommand a_enuType)
    {
        // A linear search through the name table. An id without an entry gives an empty text,
        // which leaves InsertComSeqItem with the bare class prefix.
        TSI32                     iCount = 0;
        gSInfoCommandName const * pNames = g_GetInfoCommandNames(iCount);
        for (TSI32 i = 0; i < iCount; ++i)
            if (pNames[i].m_Type == a_enuType)
                return pNames[i].m_pcName;
        return "";
    }

    // How a sequence's reading ended.
    enum ESequenceRead
    {
        // The two bad endings are kept apart because OnRead treats them differently: another
        // version still yields a usable info with empty sequences, while a failed stream makes the
        // reading fail.
        ESequenceRead_Done,
        ESequenceRead_OtherVersion,
        ESequenceRead_Failed
    };

    // Reads a sequence (u16 1, i32 count, the objects) into the array,
    // keeping the objects of the kind with their reference; the array must
    // be empty.
    template <typename T> ESequenceRead ReadSequence(bCIStream & a_Stream, bTValArray<T *> & a_arrItems)
    {
        TSU16 u16Version = 0;
        a_Stream.Read(u16Version);
        if (a_Stream.IsFailed())
            return ESequenceRead_Failed;
        if (u16Version != 1)
            return ESequenceRead_OtherVersion;
        TSI32 iCount = 0;
        a_Stream.Read(iCount);
        if (a_Stream.IsFailed())
            return ESequenceRead_Failed;
        TSI64 const iRemaining = a_Stream.GetRemainingSize();
        // A count is refused before the loop if the rest of the stream cannot hold it. With 30
        // bytes left, 10 records of at least 3 bytes can fit and a count of 11 fails. A negative
        // remaining size skips this comparison.
        if (iCount < 0 || (iRemaining >= 0 && iCount > iRemaining / g_iSmallestRecord))
        {
            // The stream itself is marked as failed, so that callers further up that test IsFailed
            // see the bad count too.
            a_Stream.SetFailed();
            return ESequenceRead_Failed;
        }
        for (TSI32 i = 0; i < iCount; ++i)
        {
            bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(a_Stream);
            // A failed read may still have produced an object, which is discarded here. Items
            // added before it stay in the array, and the caller releases them.
            if (a_Stream.IsFailed())
            {
                bCObjectBase::DiscardObject(pObject);
                return ESequenceRead_Failed;
            }
            // Absent objects are skipped, so the array can become shorter than the stored count.
            // Empty slots that WriteSequence wrote do not come back, and later items move down.
            if (!pObject)
                continue;
            // The test must precede the static cast below. An object of another class is dropped
            // and the reading goes on, since its record has been consumed.
            if (!pObject->IsKindOf(&T::GetThisType()))
            {
                bCObjectBase::DiscardObject(pObject);
                continue;
            }
            // The reference of the creation is the sequence's.
            a_arrItems.Add(static_cast<T *>(pObject));
        }
        return ESequenceRead_Done;
    }

    template <typename T> void WriteSequence(bCOStream & a_Stream, bTValArray<T *> const & a_arrItems)
    {
        a_Stream.Write(static_cast<TSU16>(1));
        // The count includes empty slots, and the loop hands null pointers to WriteObject as well.
        // Count and number of records therefore agree, as ReadSequence requires.
        a_Stream.Write(static_cast<TSI32>(a_arrItems.GetCount()));
        for (TSI32 i = 0; i < a_arrItems.GetCount(); ++i)
            bCPropertyObjectTypeBase::WriteObject(a_Stream, a_arrItems[i]);
    }

    template <typename T> void ReleaseAll(bTValArray<T *> & a_arrItems)
    {
        // The array is emptied by the swap before the first release. Code that a release sets off
        // and that looks at the info then finds an empty sequence and no pointer to a released
        // item.
        bTValArray<T *> arrItems;
        arrItems.Swap(a_arrItems);
        for (TSI32 i = 0; i < arrItems.GetCount(); ++i)
            if (arrItems[i])
                arrItems[i]->ReleaseReference();
    }

    // Searches from the end, so for A, B, A the index of A is 2. A null pointer finds the last
    // empty slot in the same way, and an empty array gives -1.
    template <typename T> int LastIndexOf(bTValArray<T *> const & a_arrItems, T * a_pItem)
    {
        for (TSI32 i = a_arrItems.GetCount(); i-- > 0;)
            if (a_arrItems[i] == a_pItem)
                return i;
        return -1;
    }

    template <typename T> bool RemoveAtIndex(bTValArray<T *> & a_arrItems, int a_iIndex)
    {
        if (a_iIndex < 0 || a_iIndex >= a_arrItems.GetCount())
            return false;
        // The pointer is saved and taken out of the array before its reference goes, so the array
        // does not hold an item that may just have been destroyed.
        T * pItem = a_arrItems[a_iIndex];
        a_arrItems.RemoveAt(a_iIndex);
        if (pItem)
            pItem->ReleaseReference();
        return true;
    }

    template <typename T> void SetItemCount(bTValArray<T *> & a_arrItems, int a_iCount)
    {
        if (a_iCount < 0)
            a_iCount = 0;
        // Elements that are cut are released, or they would leak.
        while (a_arrItems.GetCount() > a_iCount)
            RemoveAtIndex(a_arrItems, a_arrItems.GetCount() - 1);
        // Growing fills up with null pointers. This is why the loops over commands and conditions
        // test each slot before using it.
        while (a_arrItems.GetCount() < a_iCount)
            a_arrItems.Add(nullptr);
    }

    template <typename T> bool ExchangeItems(bTValArray<T *> & a_arrItems, int a_iFirst, int a_iSecond)
    {
        TSI32 const iCount = a_arrItems.GetCount();
        if (a_iFirst < 0 || a_iFirst >= iCount || a_iSecond < 0 || a_iSecond >= iCount)
            return false;
        // Only the pointers change places, so no reference is added or released. Two equal valid
        // indexes change nothing and still give true.
        T * pFirst            = a_arrItems[a_iFirst];
        a_arrItems[a_iFirst]  = a_arrItems[a_iSecond];
        a_arrItems[a_iSecond] = pFirst;
        return true;
    }

    // Moves the last occurrence of the item. The sequence's reference stays with the pointer while
    // it is out of the array, so it is neither released nor added. False means that the item is
    // not there or already stands at the index.
    template <typename T> bool MoveItem(bTValArray<T *> & a_arrItems, T * a_pItem, int a_iIndex)
    {
        int const iIndex = LastIndexOf(a_arrItems, a_pItem);
        if (iIndex < 0 || iIndex == a_iIndex)
            return false;
        a_arrItems.RemoveAt(iIndex);
        if (a_iIndex < 0)
            a_iIndex = 0;
        // The index is cut to the length after the removal and names the final place. Moving A to
        // 2 in A, B, C, D gives B, C, A, D; moving it to 9 puts it at 3, the end.
        if (a_iIndex > a_arrItems.GetCount())
            a_iIndex = a_arrItems.GetCount();
        a_arrItems.InsertAt(a_iIndex, a_pItem);
        return true;
    }
} // namespace

// --- class operations -------------------------------------------------------

bCString gCInfo::GetClassRawExt()
{
    return bCString(".xinf");
}

bCString gCInfo::GetClassRawPath()
{
    return bCString("#K4:/data/raw/infos/");
}

gCInfo * gCInfo::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // The general loader can return a document of another class. It is released here, since the
    // caller gets null and could not release it.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCInfo *>(pDoc);
}

gCInfo * gCInfo::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    // As in LoadRaw, the class is checked before the cast, and a foreign document loses the
    // reference from loading.
    if (pDoc && !pDoc->IsKindOf(&GetThisType()))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCInfo *>(pDoc);
}

bCString gCInfo::NPCstatusToString(gEInfoNPCStatus a_enuStatus)
{
    // The range test protects the array access below, since a value cast from a number may lie
    // outside the enumeration.
    if (a_enuStatus < gEInfoNPCStatus_Alive || a_enuStatus > gEInfoNPCStatus_NotTalkedToPlayer)
        return bCString("<invalid>");
    return bCString(g_arrNPCStatusWords[a_enuStatus]);
}

gEInfoNPCStatus gCInfo::StringToNPCstatus(bCString const & a_strStatus)
{
    for (TSI32 i = 0; i <= gEInfoNPCStatus_NotTalkedToPlayer; ++i)
        if (a_strStatus == bCString(g_arrNPCStatusWords[i]))
            return static_cast<gEInfoNPCStatus>(i);
    // An unknown word gives -1, which is no member of the enumeration. NPCstatusToString turns
    // that value into "<invalid>".
    return static_cast<gEInfoNPCStatus>(-1);
}

gCNPC_PS * gCInfo::GetNPC(bCString const & a_strName)
{
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    eCEntity *     pEntity = pScene ? pScene->GetEntityByName(a_strName) : nullptr;
    // Null covers a missing scene, a missing entity and an entity without an NPC component alike.
    return pEntity ? static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
}

gCNPC_PS * gCInfo::GetNPC(bCPropertyID const & a_ID)
{
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    // Only dynamic entities are searched by id. The result is a node, which must be asked for its
    // entity before property sets can be reached.
    eCNode *       pNode   = pScene ? pScene->GetEntity(a_ID, eEEntityType_Dynamic) : nullptr;
    eCEntity *     pEntity = pNode ? pNode->QueryEntity() : nullptr;
    if (!pEntity)
        return nullptr;
    return static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC));
}

eCDynamicEntity * gCInfo::GetPlayer()
{
    gCSession * pSession = gCSession::GetInstance();
    return pSession ? pSession->GetPlayer() : nullptr;
}

// --- life -------------------------------------------------------------------

gCInfo::gCInfo()
{
    // As the class registry's binding leaves a new object.
    gCInfo::PostInitializeProperties();
}

// The delegated constructor has set the defaults and left both sequences empty before CopyFrom
// runs.
gCInfo::gCInfo(gCInfo const & a_Source) : gCInfo()
{
    CopyFrom(a_Source, TSFalse);
}

gCInfo::~gCInfo()
{
    // The runtime info is stopped first because it was given a pointer to this info, and its
    // commands must still exist while it stops.
    StopOwnRuntimeInfo();
    ReleaseAll(m_arrCommands);
    ReleaseAll(m_arrConditions);
}

TSU16 gCInfo::GetVersion() const
{
    return 1;
}

bEResult gCInfo::Create()
{
    // An info that is already valid is left as it is, so a repeated call does not create it again.
    if (!IsValid())
        eCDocObject::Create();
    return bEResult_Ok;
}

void gCInfo::StopOwnRuntimeInfo()
{
    if (!m_pRuntimeInfo)
        return;
    // The member is cleared before the system is called. If stopping leads back to this info, it
    // finds no runtime info and does not stop it a second time. Without a system only the pointer
    // is dropped.
    gCRuntimeInfo * pRuntimeInfo = m_pRuntimeInfo;
    m_pRuntimeInfo               = nullptr;
    if (gCInfoSystem * pSystem = InfoSystemOfModule())
        pSystem->StopInfo(pRuntimeInfo);
}

void gCInfo::Destroy()
{
    // Leaves the parent's list while this object is still intact, so the parent keeps no pointer
    // to it.
    if (m_pParentInfo)
        m_pParentInfo->RemoveChildInfo(this);
    m_pParentInfo = nullptr;
    // The children's back pointers are cleared directly. RemoveChildInfo would take entries out of
    // the array while this loop counts through it.
    for (TSI32 i = 0; i < m_arrChildInfos.GetCount(); ++i)
        if (m_arrChildInfos[i])
            m_arrChildInfos[i]->m_pParentInfo = nullptr;
    m_arrChildInfos.RemoveAll();
    // Stopping comes before the two releases, as in the destructor, so that the running info does
    // not lose its commands while it is still active.
    StopOwnRuntimeInfo();
    ReleaseAll(m_arrCommands);
    ReleaseAll(m_arrConditions);
    eCDocObject::Destroy();
    m_pRuntimeInfo = nullptr;
    m_pParentInfo  = nullptr;
}

// Forgets the links without stopping the runtime info or leaving the parent's list; Destroy does
// both.
void gCInfo::Invalidate()
{
    m_pRuntimeInfo = nullptr;
    m_pParentInfo  = nullptr;
}

bEResult gCInfo::PostInitializeProperties()
{
    bEResult const enuResult = eCDocObject::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_strName.Clear();
    // -1 switches a chapter limit off in IsAvailable. Zero would be a real limit: an end chapter
    // of 0 rules out chapter 1 and later ones.
    m_iStartChapter = -1;
    m_iEndChapter   = -1;
    m_iMainSortID   = 0;
    return enuResult;
}

bCString gCInfo::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCInfo::GetRawPath() const
{
    return GetClassRawPath();
}

TSBool gCInfo::OnCopyFrom(bCObjectBase const & a_Source)
{
    // Stopping comes before the checks, so the runtime info ends even if the source turns out to
    // be this info or an object of another class.
    StopOwnRuntimeInfo();
    if (!a_Source.IsKindOf(&GetThisType()) || &a_Source == this)
        return TSTrue;
    gCInfo const & Source = static_cast<gCInfo const &>(a_Source);
    // Conditions and commands are cloned, so each info owns its own objects and releasing one does
    // not touch the other. Empty slots and failed clones are left out, which can shift later
    // indexes.
    for (TSI32 i = 0; i < Source.m_arrConditions.GetCount(); ++i)
        if (gCInfoCondition const * pCondition = Source.m_arrConditions[i])
            if (gCInfoCondition * pClone = pCondition->Clone())
                m_arrConditions.Add(pClone);
    for (TSI32 i = 0; i < Source.m_arrCommands.GetCount(); ++i)
        if (gCInfoCommand const * pCommand = Source.m_arrCommands[i])
            if (gCInfoCommand * pClone = pCommand->Clone())
                m_arrCommands.Add(pClone);
    return TSTrue;
}

// --- stored forms -------------------------------------------------------------

TSBool gCInfo::OnWrite(bCOStream & a_Stream)
{
    // The block is a version, the commands and then the conditions, each sequence with its own
    // version and count. An info without items takes 2 + 6 + 6 = 14 bytes. OnRead depends on this
    // order.
    a_Stream.Write(static_cast<TSU16>(1));
    WriteCompiledComSeq(a_Stream);
    WriteCompiledCondSeq(a_Stream);
    return TSTrue;
}

bEDoNotOverwriteMethod gCInfo::Read(bCIStream & a_Stream)
{
    // Cleared before the base reads, so that a value left from an earlier reading cannot turn a
    // new failure into success.
    m_bOwnBlockCut                         = false;
    bEDoNotOverwriteMethod const enuResult = eCDocObject::Read(a_Stream);
    // The frame reports the bytes the cut block left unread and puts the
    // stream behind the record; the properties were read.
    if (enuResult != bEDoNotOverwriteMethod_True && m_bOwnBlockCut && !a_Stream.IsFailed())
        return bEDoNotOverwriteMethod_True;
    return enuResult;
}

TSBool gCInfo::OnRead(bCIStream & a_Stream)
{
    m_bOwnBlockCut = false;
    // Both sequences are released before reading, because ReadSequence appends and needs an empty
    // array. Reading into a used info thus replaces its contents.
    RemoveAllComSeqItems();
    RemoveAllCondSeqItems();
    TSU16 u16Version = 0;
    // This number is read to move past it and is not compared. The version that decides about the
    // contents is the one inside each sequence.
    a_Stream.Read(u16Version);
    if (a_Stream.IsFailed())
        return TSFalse;
    ESequenceRead enuRead = ReadSequence(a_Stream, m_arrCommands);
    // The conditions follow the commands directly, so their start is known only when the commands
    // were read to the end.
    if (enuRead == ESequenceRead_Done)
        enuRead = ReadSequence(a_Stream, m_arrConditions);
    if (enuRead == ESequenceRead_Done)
        return TSTrue;
    // A sequence that cannot be read ends the info's own block: reading the
    // conditions from inside the commands' data would give garbage. The
    // object's size frame puts the stream behind the info.
    RemoveAllComSeqItems();
    RemoveAllCondSeqItems();
    // Another sequence version counts as a cut block: the info stays, without commands and
    // conditions, and Read reports success. A failed stream returns false instead.
    m_bOwnBlockCut = enuRead == ESequenceRead_OtherVersion;
    return m_bOwnBlockCut ? TSTrue : TSFalse;
}

void gCInfo::ReadCompiledComSeq(bCIStream & a_Stream)
{
    RemoveAllComSeqItems();
    // After a failure the items read so far are released, so no partial sequence remains. With
    // another version ReadSequence stops before adding an item, and the array is empty already.
    if (ReadSequence(a_Stream, m_arrCommands) == ESequenceRead_Failed)
        RemoveAllComSeqItems();
}

void gCInfo::WriteCompiledComSeq(bCOStream & a_Stream) const
{
    WriteSequence(a_Stream, m_arrCommands);
}

void gCInfo::ReadCompiledCondSeq(bCIStream & a_Stream)
{
    RemoveAllCondSeqItems();
    // Treats a partial reading as ReadCompiledComSeq does: the result is the whole sequence or an
    // empty one.
    if (ReadSequence(a_Stream, m_arrConditions) == ESequenceRead_Failed)
        RemoveAllCondSeqItems();
}

void gCInfo::WriteCompiledCondSeq(bCOStream & a_Stream) const
{
    WriteSequence(a_Stream, m_arrConditions);
}

TSBool gCInfo::OnSerialize(bCXMLParserNode * a_pNode)
{
    if (!a_pNode)
        return TSTrue;
    // Commands are written before conditions and empty slots are left out. The order within each
    // sequence is kept, which is the order OnDeserialize rebuilds.
    for (TSI32 i = 0; i < m_arrCommands.GetCount(); ++i)
    {
        if (!m_arrCommands[i])
            continue;
        if (bCXMLParserNode * pChild = a_pNode->InsertChild())
        {
            // The tag tells OnDeserialize which of the two sequences the child belongs to, so both
            // sides must use the same word.
            pChild->SetTag(bCString("Command"));
            m_arrCommands[i]->Serialize(pChild);
        }
    }
    for (TSI32 i = 0; i < m_arrConditions.GetCount(); ++i)
    {
        if (!m_arrConditions[i])
            continue;
        if (bCXMLParserNode * pChild = a_pNode->InsertChild())
        {
            pChild->SetTag(bCString("Condition"));
            m_arrConditions[i]->Serialize(pChild);
        }
    }
    return TSTrue;
}

TSBool gCInfo::OnDeserialize(bCXMLParserNode * a_pNode)
{
    // Reading again (a reload of the raw file) replaces the sequences.
    RemoveAllComSeqItems();
    RemoveAllCondSeqItems();
    if (!a_pNode)
        return TSTrue;
    static bCString const s_strClassName("ClassName");
    // Both sequences are rebuilt in one pass, each in the order of its own tags. Children with
    // other tags are passed over, so extra nodes do no harm to the reading.
    for (bCXMLParserNode * pChild = a_pNode->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        bool const bCommand   = pChild->GetTag() == bCString("Command");
        bool const bCondition = pChild->GetTag() == bCString("Condition");
        if (!bCommand && !bCondition)
            continue;
        bCString strClassName;
        // Without a class name there is nothing to create, so this child is skipped and the next
        // one is tried. An unknown class is handled in the same way below.
        if (!pChild->GetAttribute(s_strClassName, strClassName))
            continue;
        bCObjectBase * pObject = bCPropertyObjectTypeBase::QueryNewObject(strClassName.GetText());
        if (!pObject)
            continue;
        // The class must match the tag: a condition class under a "Command" tag is discarded. The
        // casts further down depend on this test.
        bool const bKind = bCommand ? pObject->IsKindOf(&gCInfoCommand::GetThisType())
                                    : pObject->IsKindOf(&gCInfoCondition::GetThisType());
        // Deserialize runs only if the kind is right. Either failure discards the new object and
        // keeps the items read before it.
        if (!bKind || !pObject->Deserialize(pChild))
        {
            bCObjectBase::DiscardObject(pObject);
            continue;
        }
        // The reference from the creation passes to the sequence, so none is added here.
        if (bCommand)
            m_arrCommands.Add(static_cast<gCInfoCommand *>(pObject));
        else
            m_arrConditions.Add(static_cast<gCInfoCondition *>(pObject));
    }
    return TSTrue;
}

bEResult gCInfo::ReadRuntimeData(bCIStream & a_Stream)
{
    // The values go into locals because a failure is tested only after the last read. Either the
    // three fields change together or none does.
    TSU16 u16Version           = 0;
    bool  bInfoGiven           = false;
    TSI32 iCurrentCommandIndex = 0;
    bool  bInfoIsRunnig        = false;
    a_Stream.Read(u16Version);
    a_Stream.Read(bInfoGiven);
    a_Stream.Read(iCurrentCommandIndex);
    a_Stream.Read(bInfoIsRunnig);
    // A short record keeps the fields as they were.
    if (a_Stream.IsFailed())
        return bEResult_Ok;
    m_bInfoGiven               = bInfoGiven;
    m_iCurrentInfoCommandIndex = iCurrentCommandIndex;
    m_bInfoIsRunnig            = bInfoIsRunnig;
    return bEResult_Ok;
}

bEResult gCInfo::WriteRuntimeData(bCOStream & a_Stream)
{
    // The order must match ReadRuntimeData: version, given flag, command index, running flag. That
    // makes 2 + 1 + 4 + 1 = 8 bytes.
    a_Stream.Write(static_cast<TSU16>(1));
    a_Stream.Write(m_bInfoGiven);
    a_Stream.Write(m_iCurrentInfoCommandIndex);
    a_Stream.Write(m_bInfoIsRunnig);
    return bEResult_Ok;
}

// --- setters ----------------------------------------------------------------

#define TS_INFO_SETTER(NAME, TYPE, MEMBER)                                                                             \
    void gCInfo::Set##NAME(TYPE const & a_Value)                                                                       \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

// Each line makes one setter that assigns between an enter and an exit notification carrying the
// property's name. Code that writes a member directly, such as ReadRuntimeData, sends no such
// notifications.
TS_INFO_SETTER(Name, bCString, m_strName)
TS_INFO_SETTER(MainSortID, TSI32, m_iMainSortID)
TS_INFO_SETTER(SortID, TSU32, m_u32SortID)
TS_INFO_SETTER(Owner, bCString, m_strOwner)
TS_INFO_SETTER(InfoGiven, bool, m_bInfoGiven)
TS_INFO_SETTER(Parent, bCString, m_strParent)
TS_INFO_SETTER(Quest, bCString, m_strQuest)
TS_INFO_SETTER(ConditionType, gEInfoCondType, m_enuConditionType)
TS_INFO_SETTER(Type, gEInfoType, m_enuType)
TS_INFO_SETTER(GoldCost, TSI32, m_iGoldCost)
TS_INFO_SETTER(LearnPointCost, TSI32, m_iLearnPointCost)
TS_INFO_SETTER(ClearChildren, bool, m_bClearChildren)
TS_INFO_SETTER(Permanent, bool, m_bPermanent)
TS_INFO_SETTER(Folder, bCString, m_strFolder)
TS_INFO_SETTER(CurrentInfoCommandIndex, TSI32, m_iCurrentInfoCommandIndex)
TS_INFO_SETTER(InfoIsRunnig, bool, m_bInfoIsRunnig)
TS_INFO_SETTER(StartChapter, TSI32, m_iStartChapter)
TS_INFO_SETTER(EndChapter, TSI32, m_iEndChapter)

#undef TS_INFO_SETTER

// --- parent and children ------------------------------------------------------

void gCInfo::AddChildInfo(gCInfo * a_pChild)
{
    // Links both directions at once, with plain pointers and no reference. It does not look for an
    // existing entry or leave an earlier parent; RefreshParentChildInfos takes care of both before
    // it calls this.
    if (!a_pChild)
        return;
    a_pChild->m_pParentInfo = this;
    m_arrChildInfos.Add(a_pChild);
}

void gCInfo::RemoveChildInfo(gCInfo * a_pChild)
{
    if (!a_pChild)
        return;
    // The back pointer is cleared together with the entry, so a caller that still needs the old
    // parent must save it first.
    a_pChild->m_pParentInfo = nullptr;
    m_arrChildInfos.Remove(a_pChild);
}

void gCInfo::RefreshParentChildInfos()
{
    gCInfoSystem * pSystem = InfoSystemOfModule();
    if (!pSystem)
        return;
    gCInfo * pParent = pSystem->GetInfoPS(m_strParent);
    // An unchanged parent ends here. Going on would remove and add the same child, moving it to
    // another place in the parent's list, and would report a change that did not happen.
    if (pParent == m_pParentInfo)
        return;
    // Saved because RemoveChildInfo clears m_pParentInfo, while the notification below still needs
    // the former parent.
    gCInfo * pOld = m_pParentInfo;
    if (pOld)
        pOld->RemoveChildInfo(this);
    m_pParentInfo = pParent;
    if (pParent)
        pParent->AddChildInfo(this);
    // The system is told last, when the lists of both parents and the pointer of this info already
    // show the new state.
    pSystem->NotifyParentChanged(this, pOld, pParent);
}

// --- command sequence ---------------------------------------------------------

bool gCInfo::IsValidComSeqIndex(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrCommands.GetCount();
}

gCInfoCommand * gCInfo::GetComSeqItem(int a_iIndex) const
{
    // Null stands for an index out of range and also for an empty slot; IsValidComSeqIndex tells
    // the two apart.
    return IsValidComSeqIndex(a_iIndex) ? m_arrCommands[a_iIndex] : nullptr;
}

int gCInfo::GetComSeqItemIndex(gCInfoCommand * a_pCommand) const
{
    return LastIndexOf(m_arrCommands, a_pCommand);
}

int gCInfo::InsertComSeqItem(gCInfoCommand * a_pCommand)
{
    if (!a_pCommand)
        return -1;
    // The caller keeps its own reference and the sequence takes another. The form that creates a
    // command from its id adds none.
    a_pCommand->AddReference();
    m_arrCommands.Add(a_pCommand);
    // The command is told after it was added, so it can already find itself in the sequence of the
    // info.
    a_pCommand->OnAttachedToInfo(*this);
    return m_arrCommands.GetCount() - 1;
}

// Creates the command from its id through the class registry. The result is the new index, or -1
// when the id is out of range or not creatable, or when the class is unknown or of the wrong kind.
int gCInfo::InsertComSeqItem(gEInfoCommand a_enuType)
{
    if (a_enuType < 1 || a_enuType > 66 || !g_IsCreatableInfoCommand(a_enuType))
        return -1;
    // The class name is the prefix plus the table's name: "Teach" gives "gCInfoCommandTeach". A
    // table entry must therefore match a registered class to be created.
    bCString const strClassName = bCString("gCInfoCommand") + CommandName(a_enuType);
    bCObjectBase * pObject      = bCPropertyObjectTypeBase::QueryNewObject(strClassName.GetText());
    if (!pObject)
        return -1;
    if (!pObject->IsKindOf(&gCInfoCommand::GetThisType()))
    {
        // An object that is no command is discarded before anything has been added, so the
        // sequence stays as it was.
        bCObjectBase::DiscardObject(pObject);
        return -1;
    }
    auto * pCommand = static_cast<gCInfoCommand *>(pObject);
    // The creation's reference becomes the sequence's.
    m_arrCommands.Add(pCommand);
    pCommand->OnAttachedToInfo(*this);
    return m_arrCommands.GetCount() - 1;
}

int gCInfo::InsertComSeqItem(bCString a_strName)
{
    gEInfoCommand const enuType = GetComSeqCommand(a_strName);
    // The name form takes ids below 59, while the id form accepts up to 66. An id from 59 to 66
    // can thus be inserted by id, if it is creatable, but not by name.
    if (enuType < 0 || enuType >= 59)
        return -1;
    return InsertComSeqItem(enuType);
}

gEInfoCommand gCInfo::GetComSeqCommand(bCString const & a_strName)
{
    return static_cast<gEInfoCommand>(g_FindInfoCommandByName(a_strName));
}

bool gCInfo::RemoveComSeqItem(int a_iIndex)
{
    return RemoveAtIndex(m_arrCommands, a_iIndex);
}

bool gCInfo::RemoveComSeqItem(gCInfoCommand * a_pCommand)
{
    // If the same command stands in the sequence more than once, the last entry is removed and one
    // reference released.
    int const iIndex = GetComSeqItemIndex(a_pCommand);
    return iIndex >= 0 && RemoveComSeqItem(iIndex);
}

void gCInfo::RemoveAllComSeqItems()
{
    ReleaseAll(m_arrCommands);
}

void gCInfo::SetComSeqItemCount(int a_iCount)
{
    // Shrinking releases the commands at the end. Growing adds empty slots, for which
    // OnAttachedToInfo is not called.
    SetItemCount(m_arrCommands, a_iCount);
}

bool gCInfo::ExchangeComSeqItems(int a_iFirst, int a_iSecond)
{
    return ExchangeItems(m_arrCommands, a_iFirst, a_iSecond);
}

bool gCInfo::SetComSeqItemIndex(gCInfoCommand * a_pCommand, int a_iIndex)
{
    return MoveItem(m_arrCommands, a_pCommand, a_iIndex);
}

// Checks the commands against the given info and goes on after a bad one, so the text gathers the
// messages of all of them. A sequence without slots is invalid at once.
bool gCInfo::IsValidComSeq(bCString & a_strMessages, gCInfo const & a_Info) const
{
    if (m_arrCommands.GetCount() == 0)
    {
        a_strMessages += "CommandSequence is empty\n";
        return false;
    }
    bool bValid = true;
    for (TSI32 i = 0; i < m_arrCommands.GetCount(); ++i)
    {
        if (!m_arrCommands[i])
            continue;
        // A fresh text for each command keeps its messages separate until they are appended,
        // whatever the command does with the string it is given.
        bCString strMessages;
        if (!m_arrCommands[i]->IsValid(strMessages, a_Info))
            bValid = false;
        a_strMessages += strMessages;
    }
    return bValid;
}

// --- condition sequence ---------------------------------------------------------

bool gCInfo::IsValidCondSeqIndex(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < m_arrConditions.GetCount();
}

gCInfoCondition * gCInfo::GetCondSeqItem(int a_iIndex) const
{
    // As with the commands, an empty slot and a bad index both give null.
    return IsValidCondSeqIndex(a_iIndex) ? m_arrConditions[a_iIndex] : nullptr;
}

int gCInfo::GetCondSeqItemIndex(gCInfoCondition * a_pCondition) const
{
    return LastIndexOf(m_arrConditions, a_pCondition);
}

int gCInfo::InsertCondSeqItem(gCInfoCondition * a_pCondition)
{
    if (!a_pCondition)
        return -1;
    // The sequence takes a reference of its own beside the caller's. Unlike a command, a condition
    // gets no call that tells it about the info.
    a_pCondition->AddReference();
    m_arrConditions.Add(a_pCondition);
    return m_arrConditions.GetCount() - 1;
}

bool gCInfo::RemoveCondSeqItem(int a_iIndex)
{
    return RemoveAtIndex(m_arrConditions, a_iIndex);
}

bool gCInfo::RemoveCondSeqItem(gCInfoCondition * a_pCondition)
{
    // Finds the last entry of the condition, then removes it by index, which also releases the
    // sequence's reference.
    int const iIndex = GetCondSeqItemIndex(a_pCondition);
    return iIndex >= 0 && RemoveCondSeqItem(iIndex);
}

void gCInfo::RemoveAllCondSeqItems()
{
    ReleaseAll(m_arrConditions);
}

void gCInfo::SetCondSeqItemCount(int a_iCount)
{
    SetItemCount(m_arrConditions, a_iCount);
}

bool gCInfo::ExchangeCondSeqItems(int a_iFirst, int a_iSecond)
{
    return ExchangeItems(m_arrConditions, a_iFirst, a_iSecond);
}

bool gCInfo::SetCondSeqItemIndex(gCInfoCondition * a_pCondition, int a_iIndex)
{
    return MoveItem(m_arrConditions, a_pCondition, a_iIndex);
}

bool gCInfo::IsValidCondSeq(bCString & a_strMessages, gCInfo const & a_Info) const
{
    // Gathers the messages of the conditions; the answer is true in every case. An empty sequence
    // is accepted here, unlike an empty command sequence.
    for (TSI32 i = 0; i < m_arrConditions.GetCount(); ++i)
        if (m_arrConditions[i])
            m_arrConditions[i]->IsValid(a_strMessages, a_Info);
    return true;
}

// --- running info ---------------------------------------------------------------

void gCInfo::CreateRuntimeInfo(bool a_bProcess)
{
    // One runtime info at a time: a second call leaves the existing one running. An info without a
    // name is not started.
    if (m_pRuntimeInfo || m_strName.IsEmpty())
        return;
    gCInfoSystem * pSystem = InfoSystemOfModule();
    if (!pSystem)
        return;
    gCRuntimeInfo * pRuntimeInfo = pSystem->CreateInfo(*this);
    if (!pRuntimeInfo)
    {
        // When the system gives no runtime info the name is cleared, so the test at the top turns
        // away later calls until a name is set again.
        m_strName.Clear();
        return;
    }
    // Both directions are linked before Process, so that the first step already finds the info
    // from the runtime info and the other way round.
    m_pRuntimeInfo = pRuntimeInfo;
    pRuntimeInfo->SetInfoPS(this);
    if (a_bProcess)
        pRuntimeInfo->Process();
}

bool gCInfo::StartRuntimeInfo()
{
    // Creation can end early without a runtime info, so the true returned below does not show that
    // one is running.
    CreateRuntimeInfo(true);
    return true;
}

void gCInfo::DestroyRuntimeInfo()
{
    StopOwnRuntimeInfo();
}

// --- queries ----------------------------------------------------------------------

bool gCInfo::IsAvailable()
{
    // The cheap tests come first; quest, scene and scripts are asked only for an info that has not
    // been given and lies within its chapters.
    if (m_bInfoGiven)
        return false;
    // Without a quest manager the chapter is the manager's start value.
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    TSI64 const      iChapter = pManager ? static_cast<TSI64>(pManager->GetCurrentChapter()) : 0;
    // Both limits are inclusive. With start 2 and end 4 the info passes in chapters 2, 3 and 4 and
    // fails in 1 and 5; -1 leaves that side open.
    if (m_iStartChapter != -1 && iChapter < m_iStartChapter)
        return false;
    if (m_iEndChapter != -1 && iChapter > m_iEndChapter)
        return false;
    return AreConditionsFulfilled();
}

// All the tests must hold, and the first that fails ends the check. The condition type is tested
// before the conditions of the sequence, which therefore run only when the general situation fits.
bool gCInfo::AreConditionsFulfilled()
{
    gCInfoSystem * pSystem = InfoSystemOfModule();
    if (!pSystem)
        return false;
    // The owner must exist in the scene as a geometry entity. This is required for every condition
    // type, even for those that look only at the quest.
    if (!AsGeometryEntity(GetEntityByName(m_strOwner)))
    {
        g_TraceWarning("gCInfo::AreConditionsFulfilled: Owner not found");
        return false;
    }
    // A named quest must exist even if the condition type does not use one. An empty name passes
    // here and fails later if the type needs a quest.
    if (!m_strQuest.IsEmpty() && !FindQuest(m_strQuest))
    {
        g_TraceWarning("gCInfo::AreConditionsFulfilled: Info %s is not valid: Quest with specified name doesn't exist",
                       bCString(GetTitle()).GetText());
        return false;
    }
    if (!IsConditionTypeFulfilled())
        return false;
    // The conditions are joined by "and". Empty slots are passed over, and a sequence without
    // conditions holds.
    for (TSI32 i = 0; i < m_arrConditions.GetCount(); ++i)
        if (m_arrConditions[i] && !m_arrConditions[i]->IsSatisfied(*this))
            return false;
    // A parent info also needs available children, so its own conditions alone do not make it
    // appear. The system decides this from the children.
    if (GetType() == gEInfoType_Parent)
        return pSystem->AreChildInfosAvailable(*this);
    return true;
}

bool gCInfo::IsConditionTypeFulfilled()
{
    // Groups the types by what they ask: the quest, the partner's components, a script, or the
    // owner. A new type falls to the default and passes unless it gets a row here.
    switch (GetConditionType())
    {
    case gEInfoCondType_Overtime:
    case gEInfoCondType_Open:
    case gEInfoCondType_Activator:
    case gEInfoCondType_Running:
    case gEInfoCondType_DoCancel:
    case gEInfoCondType_Delivery:
    case gEInfoCondType_PartDelivery:
    case gEInfoCondType_Success:
    case gEInfoCondType_Failed:
    case gEInfoCondType_Cancelled:
    case gEInfoCondType_Lost:
    case gEInfoCondType_Reactivator:
    case gEInfoCondType_Won:
    case gEInfoCondType_NotYetFinished:
    case gEInfoCondType_Ready:
    case gEInfoCondType_Finished:
    {
        // These types have no meaning without a quest, so an empty name, which
        // AreConditionsFulfilled lets pass, fails here with a warning.
        gCQuest const * pQuest = FindQuest(m_strQuest);
        if (!pQuest)
        {
            g_TraceWarning("gCInfo::AreConditionsFulfilled: Info %s is not valid: Quest missing",
                           bCString(GetTitle()).GetText());
            return false;
        }
        return IsQuestRowFulfilled(*pQuest);
    }
    case gEInfoCondType_Trade:
    {
        // Trading depends on the partner's dialogue component alone; without a partner or such a
        // component the row fails.
        gCDialog_PS const * pDialog = PartnerDialog();
        return pDialog && pDialog->GetTradeEnabled();
    }
    case gEInfoCondType_MasterThief:
        // This row and the three after it leave the decision to a script called by name. The names
        // are fixed texts, so a renamed script must be renamed here too.
        return PartnerScriptAnswers("HasMasterThiefInfo");
    case gEInfoCondType_LongTimeNoSee:
        return PartnerScriptAnswers("HasLongTimeNoSeeInfo");
    case gEInfoCondType_PoliticalCrime:
        return PartnerScriptAnswers("HasBossNews");
    case gEInfoCondType_Heal:
        return PartnerScriptAnswers("HasHealInfo");
    case gEInfoCondType_Join:
        // The three join rows differ only in the flag they read; the rules on the party are shared
        // in CanPartnerJoin.
        return CanPartnerJoin(&gCDialog_PS::GetPartyEnabled);
    case gEInfoCondType_MobJoin:
        return CanPartnerJoin(&gCDialog_PS::GetMobEnabled);
    case gEInfoCondType_SlaveJoin:
        return CanPartnerJoin(&gCDialog_PS::GetSlaveryEnabled);
    case gEInfoCondType_Dismiss:
    {
        gCDialog_PS const * pDialog = PartnerDialog();
        gCParty_PS const *  pParty  = PartnerParty();
        if (!pDialog || !pDialog->GetPartyEnabled() || !pParty || !IsLedByPlayer(*pParty))
            return false;
        // Slaves and summoned members are led by the player too, but cannot be dismissed by this
        // row.
        gEPartyMemberType const enuType = pParty->GetPartyMemberType().GetValue();
        return enuType != gEPartyMemberType_Slave && enuType != gEPartyMemberType_Summoned;
    }
    case gEInfoCondType_MobDismiss:
    {
        gCDialog_PS const * pDialog = PartnerDialog();
        gCParty_PS const *  pParty  = PartnerParty();
        // Needs the mob flag and the player as leader; the member type plays no part here, unlike
        // in the Dismiss row.
        return pDialog && pDialog->GetMobEnabled() && pParty && IsLedByPlayer(*pParty);
    }
    case gEInfoCondType_Wait:
    {
        gCParty_PS const * pParty = PartnerParty();
        // Holds while the partner follows the player. Once it waits, this row fails and a join row
        // can hold again, so the two orders take turns.
        return pParty && IsLedByPlayer(*pParty) && !pParty->GetWaiting();
    }
    case gEInfoCondType_PickPocket:
    {
        eCDynamicEntity * pPlayer = eCSceneAdmin::GetInstance() ? GetPlayer() : nullptr;
        auto const *      pSkills =
            pPlayer ? static_cast<gCSkills_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
        // A player without the skills component is treated like one with a skill value of 0: the
        // row fails.
        if (!pSkills || pSkills->GetSkillValue(gESkill_Misc_Pickpocket) == 0)
            return false;
        gCDialog_PS const * pDialog = PartnerDialog();
        // The partner needs both an NPC and a dialogue component, and its pocket must not have
        // been picked yet.
        return PartnerNPC() && pDialog && !pDialog->GetPickedPocket();
    }
    case gEInfoCondType_Crime:
    {
        gCNPC_PS const * pNPC = PartnerNPC();
        return pNPC && pNPC->GetLastPlayerCrime() == gECrime_None;
    }
    case gEInfoCondType_FirstWarn:
    {
        gCNPC_PS const * pNPC = PartnerNPC();
        // Needs an existing guard point and the status Active. The second warning asks for
        // FirstWarnGiven, so the two rows cannot hold at the same time.
        return pNPC && pNPC->GetGuardPoint().GetEntity() && pNPC->GetGuardStatus() == gEGuardStatus_Active;
    }
    case gEInfoCondType_SecondWarn:
    {
        gCNPC_PS const * pNPC = PartnerNPC();
        if (!pNPC || !pNPC->GetGuardPoint().GetEntity() || pNPC->GetGuardStatus() != gEGuardStatus_FirstWarnGiven)
            return false;
        // The guard point was found as an entity above, but the distance needs it as a geometry
        // entity, so it is tested again.
        eCGeometryEntity const * pGuardPoint = pNPC->GetGuardPoint().GetGeometryEntity();
        eCDynamicEntity const *  pPlayer     = GetPlayer();
        if (!pGuardPoint)
        {
            g_TraceWarning("gCInfo::AreConditionsFulfilled: Guard point not found!");
            return false;
        }
        if (!pPlayer)
            return false;
        TSF32 const fDistance = (pPlayer->GetWorldPosition() - pGuardPoint->GetWorldPosition()).GetMagnitude();
        // The player must have come more than 80 units closer than the stored distance. With 500
        // stored, 419 passes while 420 and 460 do not.
        return fDistance < pNPC->GetLastDistToGuardPoint() - 80.0f;
    }
    case gEInfoCondType_Hello:
    {
        // The owner's dialogue component, not the partner's; an owner
        // without one fails.
        eCEntity *          pOwner = GetEntityByName(m_strOwner);
        gCDialog_PS const * pDialog =
            pOwner ? static_cast<gCDialog_PS const *>(pOwner->GetPropertySet(eEPropertySetType_Dialog)) : nullptr;
        // Holds until the owner has talked to the player, so a greeting is offered for the first
        // talk.
        return pDialog && !pDialog->GetTalkedToPlayer();
    }
    default:
        // Types without a row, such as General and End, set no demand of their own and leave the
        // decision to the condition sequence.
        return true;
    }
}

// A missing entity counts as dead. An entity that exists but has no NPC component counts as not
// dead.
bool gCInfo::IsDead(eCEntity * a_pEntity) const
{
    if (!a_pEntity)
        return true;
    auto const * pNPC = static_cast<gCNPC_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_NPC));
    return pNPC && pNPC->IsDead();
}

bool gCInfo::IsOwnerPlayer() const
{
    eCEntity * pOwner = GetEntityByName(m_strOwner);
    // The owner is tested first, so that a missing owner and a missing player do not compare as
    // equal.
    return pOwner && pOwner == static_cast<eCEntity *>(GetPlayer());
}

eCEntity * gCInfo::GetEntityByName(bCString const & a_strName) const
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return pScene ? pScene->GetEntityByName(a_strName) : nullptr;
}

// Resolves the words "player" and "npc" in any case, and takes everything else as an entity name.
// It works only while the game runs, so it gives null otherwise even for an entity that is in the
// scene.
eCEntity * gCInfo::GetEntityByKeyword(bCString const & a_strKeyword) const
{
    if (!GameRuns())
        return nullptr;
    if (a_strKeyword.CompareNoCase("player") == 0)
        return GetPlayer();
    if (a_strKeyword.CompareNoCase("npc") == 0)
    {
        gCInfoSystem * pSystem = InfoSystemOfModule();
        if (!pSystem)
            return nullptr;
        // "npc" means the partner who is not the player. The player may be either partner, so the
        // second is returned when the first is the player; otherwise the first is returned, which
        // may be null.
        eCEntity * pFirst = pSystem->GetDialogPartner1();
        if (pFirst && pFirst == static_cast<eCEntity *>(GetPlayer()))
            return pSystem->GetDialogPartner2();
        return pFirst;
    }
    return GetEntityByName(a_strKeyword);
}

// Finds the template behind a keyword without needing a running game. "npc" depends on the current
// dialogue and gives null here.
eCEntity * gCInfo::GetTemplateEntityByKeyword(bCString const & a_strKeyword) const
{
    if (a_strKeyword.CompareNoCase("npc") == 0)
        return nullptr;
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return nullptr;
    // "player" is replaced by the session's player name, since templates are looked up by name.
    // Other words go through unchanged.
    bCString const strName =
        a_strKeyword.CompareNoCase("player") == 0 ? bCString(gCSession::ms_pcPlayerName) : a_strKeyword;
    return pScene->GetTemplateEntityByName(strName, TSTrue, TSTrue, TSFalse);
}

bool gCInfo::IsValidEntityKeyword(bCString const & a_strKeyword) const
{
    // Both keywords are valid without a look at the scene. A true answer for "npc" therefore does
    // not mean that GetTemplateEntityByKeyword finds something.
    if (a_strKeyword.CompareNoCase("player") == 0 || a_strKeyword.CompareNoCase("npc") == 0)
        return true;
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return pScene && pScene->GetTemplateEntityByName(a_strKeyword, TSTrue, TSTrue, TSFalse) != nullptr;
}

float gCInfo::GetDistOwnerToEntity(bCString const & a_strName) const
{
    eCGeometryEntity * pOwner  = AsGeometryEntity(GetEntityByName(m_strOwner));
    eCGeometryEntity * pEntity = AsGeometryEntity(GetEntityByName(a_strName));
    // A missing owner or entity gives a very large distance instead of an error, so a test for
    // being near fails by itself.
    if (!pOwner || !pEntity)
        return 99999.0f;
    // For an entity with an NPC component a quarter of the distance is returned: 400 becomes 100.
    // The forms taking an id or an entity return the 400 unchanged, so their results cannot be
    // compared directly.
    float const fFactor = pEntity->GetPropertySet(eEPropertySetType_NPC) ? 0.25f : 1.0f;
    return pOwner->GetDistanceToEntity(*pEntity) * fFactor;
}

float gCInfo::GetDistOwnerToEntity(bCPropertyID const & a_ID) const
{
    eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
    eCNode *       pNode   = pScene ? pScene->GetEntity(a_ID, eEEntityType_Dynamic) : nullptr;
    eCEntity *     pEntity = pNode ? pNode->QueryEntity() : nullptr;
    if (!pEntity)
        return 99999.0f;
    // The id is resolved to an entity, and the entity form measures it. An id that finds no
    // dynamic entity gives the large distance.
    return GetDistOwnerToEntity(*pEntity);
}

float gCInfo::GetDistOwnerToEntity(eCEntity const & a_Entity) const
{
    // Either one not a geometry entity of the scene: as the name form.
    eCGeometryEntity * pOwner = AsGeometryEntity(GetEntityByName(m_strOwner));
    // The cast is needed because QueryGeometryEntity is called on a non-const entity; the entity
    // is only measured here.
    eCGeometryEntity * pOther = const_cast<eCEntity &>(a_Entity).QueryGeometryEntity();
    if (!pOwner || !pOther)
        return 99999.0f;
    return pOwner->GetDistanceToEntity(*pOther);
}

int gCInfo::GetCurrentGoldCost() const
{
    // Zero is a fixed price as well and means that no gold is asked. Only a negative value goes on
    // to the scripts.
    if (m_iGoldCost >= 0)
        return m_iGoldCost;
    // A negative cost asks the scripts for the price of the first lesson in
    // mana, strength or dexterity; lessons in other skills are passed over.
    for (TSI32 i = 0; i < m_arrCommands.GetCount(); ++i)
    {
        // The dynamic cast also gives null for an empty slot, so this one test covers both empty
        // slots and other commands.
        auto const * pTeach = dynamic_cast<gCInfoCommandTeach const *>(m_arrCommands[i]);
        if (!pTeach)
            continue;
        char const * pcScript = nullptr;
        switch (pTeach->GetTeachSkill().GetSkill().GetValue())
        {
        case gESkill_Stat_MP:
            pcScript = "GetManaGoldCost";
            break;
        case gESkill_Stat_STR:
            pcScript = "GetStrengthGoldCost";
            break;
        case gESkill_Stat_DEX:
            pcScript = "GetDexterityGoldCost";
            break;
        default:
            // Inside the switch this continues the loop over the commands, so a lesson in another
            // skill does not end the search.
            continue;
        }
        eCScriptProxyScript const Script{bCString(pcScript)};
        // The amount taught goes to the script as its number. With a cost of -1 and a first
        // matching lesson of 5 strength, the price is what GetStrengthGoldCost returns for 5.
        return Script(nullptr, nullptr, static_cast<std::intptr_t>(pTeach->GetTeachSkill().GetAmount()));
    }
    // No matching lesson leaves the negative value, which GetDialogDescription does not show,
    // since it prints costs above zero only.
    return m_iGoldCost;
}

// Builds a readable label from owner, quest and condition type for warnings. For the owner
// "Guard_01", no quest and the type Open it gives "Guard_01: ? - Open".
bCUnicodeString gCInfo::GetTitle() const
{
    bCString strCondition;
    if (bCPropertyTypeBase const * pProperty = GetThisType().FindPropertyTemplate(bCString("ConditionType")))
        pProperty->GetValueAsText(this, strCondition);
    bCString strTitle;
    strTitle.Format("%s: %s - %s", m_strOwner.GetText(), m_strQuest.IsEmpty() ? "?" : m_strQuest.GetText(),
                    strCondition.GetText());
    // The prefix is cut from the finished title, so it would also vanish from an owner or quest
    // name that contained it.
    strTitle.Replace("gEInfoCondType_", "");
    return strTitle.GetUnicodeText();
}

// Returns the line for the dialogue list and can fill a description beside it. If the info system
// or the commands are missing, the line is a message that says so.
bCUnicodeString gCInfo::GetDialogDescription(SDialogDescription * a_pDescription)
{
    if (!InfoSystemOfModule())
        return bCString("missing dialog description ( info system is not available ).").GetUnicodeText();
    if (m_arrCommands.GetCount() == 0)
        return bCString("missing dialog description ( command sequence count zero ).").GetUnicodeText();
    int const iLearnPoints = m_iLearnPointCost;
    int const iGold        = GetCurrentGoldCost();
    // The description is optional. The first command that answers true supplies the texts and ends
    // the search; if none does, the costs are not written either.
    if (a_pDescription)
    {
        for (TSI32 i = 0; i < m_arrCommands.GetCount(); ++i)
        {
            if (m_arrCommands[i] && m_arrCommands[i]->GetDialogDescription(a_pDescription, m_pRuntimeInfo))
            {
                a_pDescription->m_iLearnPointCost = iLearnPoints;
                a_pDescription->m_iGoldCost       = iGold;
                break;
            }
        }
    }
    // An empty first slot (after SetComSeqItemCount) has no text.
    bCString strText;
    if (gCInfoCommand * pFirst = m_arrCommands[0])
        strText = bCString(pFirst->GetText().GetPlainText());
    // Costs of zero or less add nothing, so a free info shows its text alone.
    if (iGold > 0)
    {
        bCString strCost;
        strCost.Format(" ( %i %s )", iGold, bCString(eCLocString(bCString("GO_GoldCost")).GetPlainText()).GetText());
        strText += strCost;
    }
    if (iLearnPoints > 0)
    {
        bCString strCost;
        // The two leading spaces are needed: together with the end of the gold part they form the
        // ")  (" that is cut below.
        strCost.Format("  ( %i %s )", iLearnPoints,
                       bCString(eCLocString(bCString("GO_LearningPoints")).GetPlainText()).GetText());
        strText += strCost;
    }
    // Joins the two brackets into one. " ( 50 Gold )" followed by "  ( 5 LP )" becomes " ( 50 Gold
    // 5 LP )". With only one cost the pattern does not arise from the costs.
    strText.Replace(")  (", "");
    return strText.GetUnicodeText();
}

// Gathers all findings as lines of text and goes on after each one. An empty result means that
// these checks found nothing.
bCString gCInfo::Validate()
{
    bCString strReport;
    if (m_strName.IsEmpty())
        strReport += "InfoName is empty\n";
    if (!GetEntityByName(m_strOwner))
        strReport += bCString("Owner '") + m_strOwner + "' not found\n";
    gCInfoSystem * pSystem = InfoSystemOfModule();
    // The parent can be looked up only through the system; without one this check is left out.
    if (pSystem && !m_strParent.IsEmpty() && !pSystem->GetInfoPS(m_strParent))
        strReport += bCString("Parent Info '") + m_strParent + "' doesn't exist\n";
    gCQuest * pQuest = FindQuest(m_strQuest);
    // An empty quest name is no finding here. Whether the condition type needs a quest is tested
    // further down.
    if (!m_strQuest.IsEmpty() && !pQuest)
        strReport += bCString("Quest '") + m_strQuest + "' doesn't exist\n";
    else if (pQuest && !pQuest->IsValid())
        strReport += bCString("Attached existing Quest '") + m_strQuest + "' is not valid.\n";
    for (TSI32 i = 0; i < m_arrConditions.GetCount(); ++i)
    {
        gCInfoCondition * pCondition = m_arrConditions[i];
        if (!pCondition)
            continue;
        bCString strMessages;
        // Messages of a condition that calls itself valid are not used at this point; only a
        // failing one gets a line with its index and its texts.
        if (pCondition->IsValid(strMessages, *this))
            continue;
        bCString strLine;
        strLine.Format("Invalid condition:%i", static_cast<int>(i));
        strReport += strLine;
        strReport += strMessages;
    }
    // The type is compared as a number, so these ranges depend on the values of gEInfoCondType.
    // Whoever inserts or renumbers a type must adapt them.
    TSI32 const iCondition = GetConditionType();
    bool const  bNeedsQuest =
        (iCondition >= 4 && iCondition <= 13) || (iCondition >= 19 && iCondition <= 22) || iCondition == 54;
    if (bNeedsQuest && !pQuest)
        strReport += "A valid quest is required for the selected condition type\n";
    // Without the system the report ends here, and the two sequence checks below are not made.
    if (!pSystem)
        return strReport;
    // The return values are not needed, because both calls append their messages to the report.
    IsValidComSeq(strReport, *this);
    IsValidCondSeq(strReport, *this);
    return strReport;
}

// Lets the commands of this info fill the table first and then goes down into the children, depth
// first. Order and serial are passed by reference, so the numbering runs on through the whole
// tree.
bool gCInfo::UpdateTable(CFXTable & a_Table, bTObjMap<bCString, int> & a_mapUnconfirmed, int & a_iOrder,
                         int & a_iSerial) const
{
    for (TSI32 i = 0; i < m_arrCommands.GetCount(); ++i)
        if (m_arrCommands[i])
            m_arrCommands[i]->UpdateTable(a_Table, a_mapUnconfirmed, a_iOrder, a_iSerial, *this);
    for (TSI32 i = 0; i < m_arrChildInfos.GetCount(); ++i)
        if (m_arrChildInfos[i])
            m_arrChildInfos[i]->UpdateTable(a_Table, a_mapUnconfirmed, a_iOrder, a_iSerial);
    return true;
}

// Compares the quest's status with what the condition type asks. IsConditionTypeFulfilled calls it
// only for types that have a row here, so from there the default is not reached.
bool gCInfo::IsQuestRowFulfilled(gCQuest const & a_Quest) const
{
    gEQuestStatus const enuStatus = a_Quest.GetStatus().GetValue();
    switch (GetConditionType())
    {
    case gEInfoCondType_Overtime:
        // Being over time counts only while the quest still runs; an ended quest does not fulfil
        // this row.
        return enuStatus == gEQuestStatus_Running && a_Quest.IsOvertime();
    case gEInfoCondType_Open:
    case gEInfoCondType_Activator:
        // An open quest can be offered only when the quests it depends on are finished and the
        // quest itself lies in its chapter range. This range is the quest's own and is tested
        // beside that of the info.
        return enuStatus == gEQuestStatus_Open && a_Quest.AreFinishedQuestsFinished() && a_Quest.IsInChapterRange();
    case gEInfoCondType_Running:
    case gEInfoCondType_DoCancel:
        return enuStatus == gEQuestStatus_Running;
    case gEInfoCondType_Delivery:
        // The status is tested first, so the search for entities in IsQuestDelivered runs only for
        // a running quest.
        return enuStatus == gEQuestStatus_Running && IsQuestDelivered(a_Quest);
    case gEInfoCondType_PartDelivery:
        // A part of the items: the inventory holds no stacks yet, so no one
        // holds a part.
        return false;
    case gEInfoCondType_Success:
        return enuStatus == gEQuestStatus_Success;
    case gEInfoCondType_Failed:
        return enuStatus == gEQuestStatus_Failed;
    case gEInfoCondType_Cancelled:
        return enuStatus == gEQuestStatus_Cancelled;
    case gEInfoCondType_Lost:
    case gEInfoCondType_Reactivator:
        return enuStatus == gEQuestStatus_Lost;
    case gEInfoCondType_Won:
        return enuStatus == gEQuestStatus_Won;
    case gEInfoCondType_NotYetFinished:
        // Names the two accepted states directly, while Ready and Finished below ask the quest
        // whether its state is final and are exact opposites.
        return enuStatus == gEQuestStatus_Open || enuStatus == gEQuestStatus_Running;
    case gEInfoCondType_Ready:
        return !a_Quest.IsInFinalState();
    case gEInfoCondType_Finished:
        return a_Quest.IsInFinalState();
    default:
        return true;
    }
}

// Checks whether the goal of the quest is reached, by quest type. The caller has already made sure
// that the quest is running.
bool gCInfo::IsQuestDelivered(gCQuest const & a_Quest) const
{
    bTObjArray<gCQuest::gSDeliveryEntity> const & arrEntities = a_Quest.GetDeliveryEntities();
    switch (a_Quest.GetType().GetValue())
    {
    case gEQuestType_HasItems:
        // The items of the player and the destination: the inventory holds
        // no stacks yet, so nobody holds them.
        return false;
    case gEQuestType_Defeat:
    case gEQuestType_Duel:
    {
        // The destination names the opponent. A missing opponent, or one without an NPC component,
        // counts as not delivered.
        gCNPC_PS const * pNPC = GetNPC(a_Quest.GetDestinationEntity());
        return pNPC && pNPC->GetDefeatedByPlayer();
    }
    case gEQuestType_BringNpc:
    {
        // Without this test an empty list would pass the loop below and count as delivered.
        if (arrEntities.GetCount() == 0)
        {
            g_TraceWarning("gCInfo::AreConditionsFulfilled: BringNPC quest without delivery entities");
            return false;
        }
        eCDynamicEntity * pPlayer = GetPlayer();
        for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
        {
            eCEntity *   pEntity = GetEntityByName(arrEntities[i].m_strEntity);
            auto const * pParty =
                pEntity ? static_cast<gCParty_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Party)) : nullptr;
            eCEntityProxy const Leader = pParty ? pParty->GetPartyLeaderEntity() : eCEntityProxy();
            // Every listed entity must have the player as party leader, and the first that does
            // not ends the check. An entity that is missing or has no party component gets an
            // empty leader and fails as well.
            if (!pPlayer || !Leader.GetEntityID().IsValid() || Leader.GetEntity() != static_cast<eCEntity *>(pPlayer))
                return false;
        }
        return true;
    }
    case gEQuestType_FollowNpc:
    {
        eCGeometryEntity * pDestination = AsGeometryEntity(GetEntityByName(a_Quest.GetDestinationEntity()));
        if (!pDestination)
        {
            g_TraceWarning("gCInfo::AreConditionsFulfilled: DestinationEntity not found.");
            return true;
        }
        for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
        {
            eCGeometryEntity * pEntity = AsGeometryEntity(GetEntityByName(arrEntities[i].m_strEntity));
            // Each entity found may be at most 500 units from the destination: 500 still passes,
            // 501 fails. An entity that is not in the scene is passed over.
            if (pEntity && (pEntity->GetWorldPosition() - pDestination->GetWorldPosition()).GetMagnitude() > 500.0f)
                return false;
        }
        return true;
    }
    default:
        // Quest types without a test of their own count as delivered, so for them the Delivery row
        // holds as soon as the quest runs.
        return true;
    }
}

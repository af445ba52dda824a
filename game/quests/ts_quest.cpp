/*
 * Implements a quest document together with its status machine, its runtime record, its validation
 * and its reaction to game events. A kill, a defeat, an entered area or a changed item stack
 * alters the counters of matching delivery entities; CheckDeliveryEntitiesStatus then compares
 * counters with amounts and either calls SetStatus, postpones the check or prints progress.
 * SetStatus tests the transition, stamps the activation time, announces, rewards, runs scripts and
 * stores the status. Scene, session, manager, info system and world clock are looked up at each
 * use and may be absent, so each path has an answer for a null.
 */
#include "game/quests/ts_quest.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_xmlparser.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_runtimestate.h"
#include "engine/io/physical/ts_configfile.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infopropertyconverters.h"
#include "game/infos/ts_infosystem.h"
#include "game/infos/ts_runtimeinfo.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/navigation/propertysets/ts_arena_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_scriptroutine_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/quests/ts_questentityid.h"
#include "game/quests/ts_questinventorylistener.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"
#include "game/world/ts_world.h"

template class bTPropertyContainer<gEQuestType>;
template class bTPropertyContainer<gEQuestStatus>;
template class bTPropertyContainer<gEInfoLocation>;

// The entries stand in the same status order as the script table in SetStatus; a status added to
// the enumeration needs an entry in both.
char const * const g_strQuestStatus[gEQuestStatus_Count] = {"Open",     "Running",   "Success", "Failed",
                                                            "Obsolete", "Cancelled", "Lost",    "Won"};
// Slots 9 and 10 are null because these two numbers name no quest type, which is why "Plunder"
// sits at 11. IsKnownQuestType excludes the same two numbers. Code that prints a type name has to
// expect the null.
char const * const g_strQuestType[gEQuestType_Count] = {"HasItems", "Report",   "Kill",      "Defeat",    "DriveAway",
                                                        "Arena",    "BringNpc", "FollowNpc", "EnterArea", nullptr,
                                                        nullptr,    "Plunder",  "Sparring",  "Duel"};
char const * const g_strQuestActor[2]                = {"Client", "Target"};

// The property names are more than labels: IsTypeChangeFromCode compares against "Type", so
// renaming that property here without changing the comparison would stop the quest from being
// refiled in the manager when its type changes.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCQuest, eCDocObject)
{
    // Set on the fields the game fills in while it runs: the log text, the status and the
    // activation time.
    TSU8 const u8ReadOnly = bCPropertyTypeBase::ms_u8AttributeReadOnly;
    bTPropertyContainer<gEQuestType>::SetDefault(gEQuestType_HasItems);
    TS_PROPERTY_MEMBER(gCQuest, m_enuType, "Type", "General", "The quest's type", bEPropertyType_Default, 0)
        .AddEnumValue("gEQuestType_HasItems", gEQuestType_HasItems)
        .AddEnumValue("gEQuestType_Report", gEQuestType_Report)
        .AddEnumValue("gEQuestType_Kill", gEQuestType_Kill)
        .AddEnumValue("gEQuestType_Defeat", gEQuestType_Defeat)
        .AddEnumValue("gEQuestType_DriveAway", gEQuestType_DriveAway)
        .AddEnumValue("gEQuestType_Arena", gEQuestType_Arena)
        .AddEnumValue("gEQuestType_BringNpc", gEQuestType_BringNpc)
        .AddEnumValue("gEQuestType_FollowNpc", gEQuestType_FollowNpc)
        .AddEnumValue("gEQuestType_EnterArea", gEQuestType_EnterArea)
        .AddEnumValue("gEQuestType_Plunder", gEQuestType_Plunder)
        .AddEnumValue("gEQuestType_Sparring", gEQuestType_Sparring)
        .AddEnumValue("gEQuestType_Duel", gEQuestType_Duel);
    TS_PROPERTY_MEMBER_CONV(gCQuest, m_arrFinishedQuests, gCPropertyTypeConverterQuestNames, "FinishedQuests",
                            "Dependencies", "Other quest's must be finished to make this available",
                            bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_LogTopic, "LogTopic", "QuestLog", "The quest's log topic", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_arrLogText, "LogText", "Intern", "", bEPropertyType_Default, u8ReadOnly);
    TS_PROPERTY_MEMBER(gCQuest, m_u32ExperiencePoints, "ExperiencePoints", "Reward", "XP's given if the quest succeed",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_arrModifySkillsSuccess, "ModifySkillsSuccess", "Reward",
                       "The skills to modify if this quests succeeded", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_arrDeliveryEntities, "DeliveryEntities", "Dependencies", "The delivery entity",
                       bEPropertyType_Default, 0);
    // The default belongs to the container type for gEWalkMode, not to this one member;
    // PostInitializeProperties also sets the member itself to Run.
    bTPropertyContainer<gEWalkMode>::SetDefault(gEWalkMode_Run);
    TS_PROPERTY_MEMBER(gCQuest, m_enuGuideWalkMode, "GuideWalkMode", "AI",
                       "Walk mode when running quest to guide the player", bEPropertyType_Default, 0)
        .AddEnumValue("gEWalkMode_Sneak", gEWalkMode_Sneak)
        .AddEnumValue("gEWalkMode_Walk", gEWalkMode_Walk)
        .AddEnumValue("gEWalkMode_Run", gEWalkMode_Run)
        .AddEnumValue("gEWalkMode_Sprint", gEWalkMode_Sprint);
    TS_PROPERTY_MEMBER(gCQuest, m_strDestinationEntity, "DestinationEntity", "Dependencies", "The destination entity",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_u32RunningTimeYears, "RunningTimeYears", "Time",
                       "The maximum years running this quest", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_u32RunningTimeDays, "RunningTimeDays", "Time", "The maximum years running this quest",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_u32RunningTimeHours, "RunningTimeHours", "Time",
                       "The maximum years running this quest", bEPropertyType_Default, 0);
    bTPropertyContainer<gEInfoLocation>::SetDefault(gEInfoLocation_Main);
    TS_PROPERTY_MEMBER(gCQuest, m_enuLocationInfo, "LocationInfo", "Intern", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEInfoLocation_Main", gEInfoLocation_Main)
        .AddEnumValue("gEInfoLocation_Harbor", gEInfoLocation_Harbor)
        .AddEnumValue("gEInfoLocation_Monastery", gEInfoLocation_Monastery)
        .AddEnumValue("gEInfoLocation_Don", gEInfoLocation_Don);
    bTPropertyContainer<gEQuestStatus>::SetDefault(gEQuestStatus_Open);
    TS_PROPERTY_MEMBER(gCQuest, m_enuStatus, "Status", "Intern", "", bEPropertyType_Default, u8ReadOnly)
        .AddEnumValue("gEQuestStatus_Open", gEQuestStatus_Open)
        .AddEnumValue("gEQuestStatus_Running", gEQuestStatus_Running)
        .AddEnumValue("gEQuestStatus_Success", gEQuestStatus_Success)
        .AddEnumValue("gEQuestStatus_Failed", gEQuestStatus_Failed)
        .AddEnumValue("gEQuestStatus_Obsolete", gEQuestStatus_Obsolete)
        .AddEnumValue("gEQuestStatus_Cancelled", gEQuestStatus_Cancelled)
        .AddEnumValue("gEQuestStatus_Lost", gEQuestStatus_Lost)
        .AddEnumValue("gEQuestStatus_Won", gEQuestStatus_Won);
    TS_PROPERTY_MEMBER(gCQuest, m_RunningQuestScript, "RunningQuestScript", "Script proxy",
                       "Calling script when quest is started", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_SucceededQuestScript, "SucceededQuestScript", "Script proxy",
                       "Calling script when quest is succeed", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_FailedQuestScript, "FailedQuestScript", "Script proxy",
                       "Calling script when quest is failed", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_ObsoleteQuestScript, "ObsoleteQuestScript", "Script proxy",
                       "Calling script when quest is obsolet", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_CancelledQuestScript, "CancelledQuestScript", "Script proxy",
                       "Calling script when quest is cancelled", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_LostQuestScript, "LostQuestScript", "Script proxy",
                       "Calling script when quest is lost", bEPropertyType_Default, 0);
    // The editor's category text keeps its trailing blank.
    TS_PROPERTY_MEMBER(gCQuest, m_WonQuestScript, "WonQuestScript", "Script proxy ", "Calling script when quest is won",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_u32ActivationYear, "ActivationTime_Year", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCQuest, m_u32ActivationDay, "ActivationTime_Day", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCQuest, m_u32ActivationHour, "ActivationTime_Hour", "Intern", "", bEPropertyType_Default,
                       u8ReadOnly);
    TS_PROPERTY_MEMBER(gCQuest, m_iStartChapter, "StartChapter", "Chapter", "The first chapter to run this quest",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_iEndChapter, "EndChapter", "Chapter", "The last chapter to run this quest",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_bSilent, "Silent", "Silent-Mode", "Mode for displaying messages on screen / in log",
                       bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_arrActors, "Actors", "Map Information",
                       "List of all entities which should be shown on a map.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_OverlayClient, "OverlayClient", "Map Information",
                       "overlay image for all actors of type client.", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuest, m_OverlayTarget, "OverlayTarget", "Map Information",
                       "overlay image for all actors of type target.", bEPropertyType_Default, 0);
}

namespace
{
    // Written at the head of the document data and of the runtime record. ReadRuntimeData treats
    // any higher number as form 5, so raising this value means teaching that method the new form
    // as well.
    constexpr TSU16 g_u16QuestVersion = 5;

    char const * const g_pcQuestSource = "game/quests/ts_quest";

    // a_iLine is the caller's __LINE__, so the report points at the place where the problem was
    // noticed and not at this helper.
    void ReportQuestFault(bCString const & a_strText, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_strText.GetText(), g_pcQuestSource, a_iLine);
    }

    // A list header of the runtime record: u8 (not checked), u32 count; the
    // count must fit the bytes left at a_u32ItemSize bytes an item.
    bool ReadListHeader(bCIStream & a_Stream, TSU32 a_u32ItemSize, TSU32 & a_u32Count)
    {
        TSU8 u8Version = 0;
        a_Stream.Read(u8Version);
        a_Stream.Read(a_u32Count);
        if (a_Stream.IsFailed())
            return false;
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        // Runs before the caller sizes its vector, so a damaged count cannot ask for a huge
        // allocation. With 40 bytes left and 4 bytes an item, a count of 10 passes and 11 fails
        // the stream. Dividing the bytes left avoids the overflow that multiplying the count could
        // cause. A negative remaining size skips the test.
        if (i64Left >= 0 && static_cast<TSI64>(a_u32Count) > i64Left / a_u32ItemSize)
        {
            a_Stream.SetFailed();
            return false;
        }
        return true;
    }

    // The counterpart of ReadListHeader: one byte, then the 32-bit count. Both must change
    // together.
    void WriteListHeader(bCOStream & a_Stream, TSI32 a_iCount)
    {
        a_Stream.Write(static_cast<TSU8>(1));
        a_Stream.Write(static_cast<TSU32>(a_iCount));
    }

    bCString ReadKey(bCIStream & a_Stream)
    {
        bCString strKey;
        a_Stream.Read(strKey);
        return strKey;
    }
} // namespace

// --- records ----------------------------------------------------------------------

bool gCQuest::SLogEntry::operator==(SLogEntry const & a_Other) const
{
    // Equality is that of the string IDs, not of the texts they stand for: two IDs with the same
    // wording make different entries.
    return m_Speaker.GetID() == a_Other.m_Speaker.GetID() && m_Text.GetID() == a_Other.m_Text.GetID();
}

bCIStream & gCQuest::SLogEntry::operator<<(bCIStream & a_Stream)
{
    // The version is read to get past its two bytes and selects nothing. Speaker and text follow
    // in the order in which operator>> writes them.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    m_Speaker.SetID(ReadKey(a_Stream));
    m_Text.SetID(ReadKey(a_Stream));
    return a_Stream;
}

bCOStream & gCQuest::SLogEntry::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(static_cast<TSU16>(1));
    a_Stream.Write(m_Speaker.GetID());
    a_Stream.Write(m_Text.GetID());
    return a_Stream;
}

// m_iBase takes no part in copying, comparing or streaming this record. It belongs to the
// inventory being watched: AddInventoryListener computes it, and it is saved through the quest's
// runtime record.
gCQuest::gSDeliveryEntity::gSDeliveryEntity(gSDeliveryEntity const & a_Source)
    : m_strEntity(a_Source.m_strEntity), m_u32Amount(a_Source.m_u32Amount), m_u32Counter(a_Source.m_u32Counter)
{
}

gCQuest::gSDeliveryEntity & gCQuest::gSDeliveryEntity::operator=(gSDeliveryEntity const & a_Source)
{
    // The target keeps its own m_iBase. Plain member copies also make a self-assignment harmless,
    // so there is no test for it.
    m_strEntity  = a_Source.m_strEntity;
    m_u32Amount  = a_Source.m_u32Amount;
    m_u32Counter = a_Source.m_u32Counter;
    return *this;
}

bool gCQuest::gSDeliveryEntity::operator==(gSDeliveryEntity const & a_Other) const
{
    return m_strEntity == a_Other.m_strEntity && m_u32Amount == a_Other.m_u32Amount &&
           m_u32Counter == a_Other.m_u32Counter;
}

bCIStream & gCQuest::gSDeliveryEntity::operator<<(bCIStream & a_Stream)
{
    // There is no version in front of these fields, unlike SLogEntry, so their order is the whole
    // format and must match operator>>.
    a_Stream.Read(m_strEntity);
    a_Stream.Read(m_u32Amount);
    a_Stream.Read(m_u32Counter);
    return a_Stream;
}

bCOStream & gCQuest::gSDeliveryEntity::operator>>(bCOStream & a_Stream) const
{
    a_Stream.Write(m_strEntity);
    a_Stream.Write(m_u32Amount);
    a_Stream.Write(m_u32Counter);
    return a_Stream;
}

void bTPropertyTypeConverter<gCQuest::SLogEntry>::ValueToText(gCQuest::SLogEntry const & a_Value, bCString & a_strText)
{
    // The text form carries the text ID alone. The speaker is dropped here, and TextToValue leaves
    // whatever speaker the value already had; the node form keeps both.
    a_strText = a_Value.m_Text.GetID();
}

TSBool bTPropertyTypeConverter<gCQuest::SLogEntry>::TextToValue(bCString const &     a_strText,
                                                                gCQuest::SLogEntry & a_Value)
{
    a_Value.m_Text.SetID(a_strText);
    return TSTrue;
}

void bTPropertyTypeConverter<gCQuest::SLogEntry>::ValueToNode(gCQuest::SLogEntry const & a_Value,
                                                              bCXMLParserNode &          a_Node)
{
    a_Node.SetAttribute(bCString("Speaker"), a_Value.m_Speaker.GetID());
    a_Node.SetAttribute(bCString("Text"), a_Value.m_Text.GetID());
}

TSBool bTPropertyTypeConverter<gCQuest::SLogEntry>::NodeToValue(bCXMLParserNode const & a_Node,
                                                                gCQuest::SLogEntry &    a_Value)
{
    bCString strSpeaker;
    bCString strText;
    // "Text" is required and "Speaker" is not, as the result of its lookup is ignored. Reading
    // into locals first means that a refused node leaves a_Value unchanged.
    if (!a_Node.GetAttribute(bCString("Text"), strText))
        return TSFalse;
    a_Node.GetAttribute(bCString("Speaker"), strSpeaker);
    a_Value.m_Speaker.SetID(strSpeaker);
    a_Value.m_Text.SetID(strText);
    return TSTrue;
}

void bTPropertyTypeConverter<gCQuest::gSDeliveryEntity>::ValueToText(gCQuest::gSDeliveryEntity const & a_Value,
                                                                     bCString &                        a_strText)
{
    // The text form is the entity name alone; reading it back with TextToValue leaves the amount
    // and the counter of the target as they were.
    a_strText = a_Value.m_strEntity;
}

TSBool bTPropertyTypeConverter<gCQuest::gSDeliveryEntity>::TextToValue(bCString const &            a_strText,
                                                                       gCQuest::gSDeliveryEntity & a_Value)
{
    a_Value.m_strEntity = a_strText;
    return TSTrue;
}

void bTPropertyTypeConverter<gCQuest::gSDeliveryEntity>::ValueToNode(gCQuest::gSDeliveryEntity const & a_Value,
                                                                     bCXMLParserNode &                 a_Node)
{
    // The counter is left out: the node describes what the quest asks for, while the progress goes
    // through the runtime record.
    a_Node.SetAttribute(bCString("Entity"), a_Value.m_strEntity);
    a_Node.SetAttribute(bCString("Amount"), bCString::GetFormattedString("%u", a_Value.m_u32Amount));
}

TSBool bTPropertyTypeConverter<gCQuest::gSDeliveryEntity>::NodeToValue(bCXMLParserNode const &     a_Node,
                                                                       gCQuest::gSDeliveryEntity & a_Value)
{
    bCString strEntity;
    if (!a_Node.GetAttribute(bCString("Entity"), strEntity))
        return TSFalse;
    // A node without an "Amount" attribute asks for one piece.
    TSU32    u32Amount = 1;
    bCString strAmount;
    if (a_Node.GetAttribute(bCString("Amount"), strAmount))
    {
        char const * pcText = strAmount.GetText();
        auto const   Result = std::from_chars(pcText, pcText + strAmount.GetLength(), u32Amount);
        // The whole attribute has to be a number that fits 32 bits: "12" gives 12, while "12x",
        // "-1" and an empty text are refused. The value is assigned below this test, so a refusal
        // leaves it unchanged.
        if (Result.ec != std::errc() || Result.ptr != pcText + strAmount.GetLength())
            return TSFalse;
    }
    a_Value.m_strEntity = strEntity;
    a_Value.m_u32Amount = u32Amount;
    return TSTrue;
}

bCString gCQuestLocString::GetPrefix() const
{
    static bCString const s_strPrefix("quest:QUEST_");
    return s_strPrefix;
}

// --- the document -----------------------------------------------------------------

bCString gCQuest::GetClassRawExt()
{
    return bCString(".xqst");
}

bCString gCQuest::GetClassRawPath()
{
    return bCString("#K4:/data/raw/quests/");
}

bCString gCQuest::GetRawFileExtension()
{
    static bCString const s_strExtension(".xqst");
    return s_strExtension;
}

// Shared by LoadRaw and LoadBinary, which discard a document that this method refuses. A count
// equal to the limit is still accepted.
bool gCQuest::IsAcceptedDocument(gCQuest const & a_Quest)
{
    if (a_Quest.m_arrDeliveryEntities.GetCount() <= ms_iMaxDeliveryEntities)
        return true;
    ReportQuestFault("Quest '" + a_Quest.GetName() + "' holds more than 65535 delivery entities and is refused",
                     __LINE__);
    return false;
}

gCQuest * gCQuest::LoadRaw(bCString const & a_strPath)
{
    eCDocObject * pDoc = eCDocObject::LoadRaw(a_strPath);
    // The kind test must come first: the || stops at a document of another class, so the cast and
    // IsAcceptedDocument meet nothing but quests. A null document skips the block and is returned
    // as null.
    if (pDoc && (!pDoc->IsKindOf(&GetThisType()) || !IsAcceptedDocument(*static_cast<gCQuest *>(pDoc))))
    {
        // The loader handed over a reference, and a refused document has no one else here to give
        // it back.
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCQuest *>(pDoc);
}

gCQuest * gCQuest::LoadBinary(bCIStream & a_Stream)
{
    eCDocObject * pDoc = eCDocObject::LoadBinary(a_Stream);
    if (pDoc && (!pDoc->IsKindOf(&GetThisType()) || !IsAcceptedDocument(*static_cast<gCQuest *>(pDoc))))
    {
        pDoc->ReleaseReference();
        return nullptr;
    }
    return static_cast<gCQuest *>(pDoc);
}

gCQuest::gCQuest()
{
    // As the class registry's binding leaves a new object.
    gCQuest::PostInitializeProperties();
}

// The listener was built with a pointer to this quest and is registered with an inventory. It has
// to be taken off before the quest is gone, or the next stack change would reach a destroyed
// object.
gCQuest::~gCQuest()
{
    RemoveInventoryListener();
}

TSU16 gCQuest::GetVersion() const
{
    return g_u16QuestVersion;
}

TSBool gCQuest::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    // An older document still carried the run-time state.
    if (u16Version == 2)
    {
        // Four 32-bit values in this fixed order: status, year, day, hour. They are skipped for
        // other versions, whose data here ends after the version number.
        TSU32 u32Status = 0;
        a_Stream.Read(u32Status);
        a_Stream.Read(m_u32ActivationYear);
        a_Stream.Read(m_u32ActivationDay);
        a_Stream.Read(m_u32ActivationHour);
        m_enuStatus = static_cast<gEQuestStatus>(u32Status);
    }
    return TSTrue;
}

TSBool gCQuest::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16QuestVersion);
    return TSTrue;
}

bEResult gCQuest::Create()
{
    // A second call on a document that is already valid does nothing, and the answer is Ok in both
    // cases.
    if (!IsValid())
        eCDocObject::Create();
    return bEResult_Ok;
}

void gCQuest::Destroy()
{
    // Comes before the base class's Destroy, so that the inventory listener is taken off while the
    // document is still intact.
    Invalidate();
    eCDocObject::Destroy();
}

// The constructor calls this too, so a quest built directly starts with the same values as one
// made through the class registry. If the base class reports a failure, none of the defaults below
// are set.
bEResult gCQuest::PostInitializeProperties()
{
    bEResult const enuResult = eCDocObject::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    m_enuGuideWalkMode = gEWalkMode_Run;
    // -1 stands for no bound in IsInChapterRange, so a new quest fits every chapter until its data
    // says otherwise.
    m_iStartChapter    = -1;
    m_iEndChapter      = -1;
    m_bSilent          = false;
    m_OverlayClient.SetName(bCString("map_overlay_client_default"));
    m_OverlayTarget.SetName(bCString("map_overlay_target_default"));
    return bEResult_Ok;
}

bCString gCQuest::GetRawExt() const
{
    return GetClassRawExt();
}

bCString gCQuest::GetRawPath() const
{
    return GetClassRawPath();
}

namespace
{
    bool IsTypeChangeFromCode(char const * a_pcName, TSBool a_bFromStream)
    {
        // Changes that come from a stream do not count, and the null test has to precede strcmp.
        return !a_bFromStream && a_pcName && std::strcmp(a_pcName, "Type") == 0;
    }
} // namespace

// Enter is notified while the old type is still stored, which is the moment to take the quest out
// of the manager's filing by type. The exit handler files it again once the new type is in place.
// Both halves use the same condition, so a removal is matched by an addition as long as the
// manager exists.
TSBool gCQuest::OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (IsTypeChangeFromCode(a_pcName, a_bFromStream))
        if (gCQuestManager * pManager = gCQuestManager::GetInstance())
            pManager->RemoveQuestByType(*this);
    return eCDocObject::OnNotifyPropertyValueChangedEnterEx(a_pcName, a_bFromStream);
}

TSBool gCQuest::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    if (IsTypeChangeFromCode(a_pcName, a_bFromStream))
        if (gCQuestManager * pManager = gCQuestManager::GetInstance())
            pManager->AddQuestByType(*this);
    return eCDocObject::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

// Sets the status directly, past SetStatus: no transition test, no message, no script and no
// OnQuestChange. The counters and bases of the delivery entities stay; Reset clears those as well.
void gCQuest::Invalidate()
{
    RemoveInventoryListener();
    m_bStatusCheckTriggered = false;
    m_enuStatus             = gEQuestStatus_Open;
    m_u32ActivationYear     = 0;
    m_u32ActivationDay      = 0;
    m_u32ActivationHour     = 0;
}

void gCQuest::Reset()
{
    // Comes first so that the listener is off before the counters and bases it works with are
    // zeroed. A later AddInventoryListener computes new bases.
    Invalidate();
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        m_arrDeliveryEntities[i].m_u32Counter = 0;
        m_arrDeliveryEntities[i].m_iBase      = 0;
    }
}

bCString gCQuest::GetName() const
{
    return GetFileTitleA();
}

bCString gCQuest::GetIconName() const
{
    return "gui_location_" + g_GetInfoLocationID(m_enuLocationInfo.GetValue());
}

bCString gCQuest::GetActorOverlay(TSI32 a_iIndex) const
{
    // An index out of range gives an empty name, as does an actor that is neither client nor
    // target.
    if (a_iIndex < 0 || a_iIndex >= m_arrActors.GetCount())
        return bCString();
    switch (m_arrActors[a_iIndex].GetActorType().GetValue())
    {
    case gEQuestActor_Client:
        return m_OverlayClient.GetName();
    case gEQuestActor_Target:
        return m_OverlayTarget.GetName();
    default:
        return bCString();
    }
}

// --- the runtime record -------------------------------------------------------------

bEResult gCQuest::WriteRuntimeData(bCOStream & a_Stream)
{
    // The order of these writes is the format that ReadRuntimeData follows: version, status,
    // activation time, counters, log, actors, bases. The reader takes the log from form 2 on,
    // actors from form 4 and bases from form 5, so each later part stands behind the earlier ones.
    // That is why the bases come last and not next to the counters. A new part belongs at the end,
    // with a higher version.
    a_Stream.Write(g_u16QuestVersion);
    a_Stream.Write(static_cast<TSU32>(m_enuStatus.GetValue()));
    a_Stream.Write(m_u32ActivationYear);
    a_Stream.Write(m_u32ActivationDay);
    a_Stream.Write(m_u32ActivationHour);
    WriteListHeader(a_Stream, m_arrDeliveryEntities.GetCount());
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        a_Stream.Write(m_arrDeliveryEntities[i].m_u32Counter);
    WriteListHeader(a_Stream, m_arrLogText.GetCount());
    for (TSI32 i = 0; i < m_arrLogText.GetCount(); ++i)
        m_arrLogText[i] >> a_Stream;
    // Actors have no list header, just a signed 16-bit count, which the reader handles on its own.
    a_Stream.Write(static_cast<TSI16>(m_arrActors.GetCount()));
    for (TSI32 i = 0; i < m_arrActors.GetCount(); ++i)
    {
        a_Stream.Write(m_arrActors[i].GetActor().GetEntityName());
        a_Stream.Write(static_cast<TSU32>(m_arrActors[i].GetActorType().GetValue()));
    }
    WriteListHeader(a_Stream, m_arrDeliveryEntities.GetCount());
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        a_Stream.Write(m_arrDeliveryEntities[i].m_iBase);
    return bEResult_Ok;
}

bEResult gCQuest::ReadRuntimeData(bCIStream & a_Stream)
{
    // Everything is read first and taken only when the whole record read.
    TSU16 u16Version = 0;
    TSU32 u32Status  = 0;
    TSU32 au32Activation[3]{};
    a_Stream.Read(u16Version);
    a_Stream.Read(u32Status);
    for (TSU32 & u32Value : au32Activation)
        a_Stream.Read(u32Value);
    // Brings the version into the range 1 to 5 that the branches below know: 0 becomes 1, 3 stays
    // 3 and 7 is read as 5.
    TSU16 const u16Form = u16Version < 2 ? 1 : (u16Version > 5 ? 5 : u16Version);

    std::vector<TSU32> arrCounters;
    TSU32              u32Count = 0;
    // A bad header ends the read with the quest unchanged. The result is still Ok here and at the
    // other early exits; a caller learns of the failure from the stream's failed state.
    if (!ReadListHeader(a_Stream, 4, u32Count))
        return bEResult_Ok;
    arrCounters.resize(u32Count);
    for (TSU32 & u32Counter : arrCounters)
        a_Stream.Read(u32Counter);

    // Tells a record that has no log from one whose log is empty: the first leaves the present
    // entries alone, the second clears them. bNewActors does the same for the actors.
    bool                   bNewLog = false;
    std::vector<SLogEntry> arrLog;
    if (u16Form >= 3)
    {
        // An entry is at least its version and two empty keys.
        if (!ReadListHeader(a_Stream, 6, u32Count))
            return bEResult_Ok;
        arrLog.resize(u32Count);
        for (SLogEntry & Entry : arrLog)
            Entry << a_Stream;
        bNewLog = true;
    }
    else if (u16Form == 2)
    {
        // Form 2 holds one text key per entry, at least 2 bytes each, and neither an entry version
        // nor a speaker.
        if (!ReadListHeader(a_Stream, 2, u32Count))
            return bEResult_Ok;
        arrLog.resize(u32Count);
        for (SLogEntry & Entry : arrLog)
            Entry.m_Text.SetID(ReadKey(a_Stream));
        bNewLog = true;
    }

    bool                                    bNewActors = false;
    std::vector<std::pair<bCString, TSU32>> arrActors;
    if (u16Form >= 4)
    {
        TSI16 i16Count = 0;
        a_Stream.Read(i16Count);
        // A negative count is reported and read as zero. The stream is not failed for it, so the
        // rest of the record can still be taken.
        if (i16Count < 0)
        {
            ReportQuestFault("Quest '" + GetName() + "': negative actor count in the runtime record", __LINE__);
            i16Count = 0;
        }
        TSI64 const i64Left = a_Stream.GetRemainingSize();
        // An actor needs at least 6 bytes, 2 for an empty name and 4 for its type: with 20 bytes
        // left, a count of 3 passes and 4 does not. The test stands before the resize for the same
        // reason as in ReadListHeader.
        if (a_Stream.IsFailed() || (i64Left >= 0 && i16Count > i64Left / 6))
        {
            a_Stream.SetFailed();
            return bEResult_Ok;
        }
        arrActors.resize(static_cast<std::size_t>(i16Count));
        for (auto & Actor : arrActors)
        {
            a_Stream.Read(Actor.first);
            a_Stream.Read(Actor.second);
        }
        bNewActors = true;
    }

    std::vector<TSI32> arrBases;
    if (u16Form >= 5)
    {
        if (!ReadListHeader(a_Stream, 4, u32Count))
            return bEResult_Ok;
        arrBases.resize(u32Count);
        for (TSI32 & iBase : arrBases)
            a_Stream.Read(iBase);
    }
    // The last way out before the quest is changed. Any new read belongs above this line, or a
    // broken record could leave the quest half updated.
    if (a_Stream.IsFailed())
        return bEResult_Ok;

    if (u32Status >= static_cast<TSU32>(gEQuestStatus_Count))
        ReportQuestFault(bCString::GetFormattedString("Quest '%s': unknown status %u in the runtime record",
                                                      GetName().GetText(), u32Status),
                         __LINE__);
    m_enuStatus           = static_cast<gEQuestStatus>(u32Status);
    m_u32ActivationYear   = au32Activation[0];
    m_u32ActivationDay    = au32Activation[1];
    m_u32ActivationHour   = au32Activation[2];
    TSI32 const iEntities = m_arrDeliveryEntities.GetCount();
    // The record and the document may disagree on the number of delivery entities. They are paired
    // by index up to the shorter of the two: with three entities and two saved counters, the third
    // entity keeps the counter it has.
    for (TSI32 i = 0; i < iEntities && i < static_cast<TSI32>(arrCounters.size()); ++i)
        m_arrDeliveryEntities[i].m_u32Counter = arrCounters[static_cast<std::size_t>(i)];
    for (TSI32 i = 0; i < iEntities && i < static_cast<TSI32>(arrBases.size()); ++i)
        m_arrDeliveryEntities[i].m_iBase = arrBases[static_cast<std::size_t>(i)];
    if (bNewLog)
    {
        m_arrLogText.RemoveAll();
        for (SLogEntry const & Entry : arrLog)
            m_arrLogText.Add(Entry);
    }
    if (bNewActors)
    {
        m_arrActors.RemoveAll();
        for (auto const & Read : arrActors)
        {
            gCQuestActor Actor;
            Actor.SetActor(eCEntityStringProxy(Read.first));
            Actor.SetActorType(static_cast<gEQuestActor>(Read.second));
            m_arrActors.Add(Actor);
        }
    }
    return bEResult_Ok;
}

// --- status queries -----------------------------------------------------------------

bool gCQuest::IsSucceeded() const
{
    gEQuestStatus const enuStatus = m_enuStatus.GetValue();
    return enuStatus == gEQuestStatus_Success || enuStatus == gEQuestStatus_Won;
}

bool gCQuest::IsInFinalState() const
{
    switch (m_enuStatus.GetValue())
    {
    case gEQuestStatus_Success:
    case gEQuestStatus_Failed:
    case gEQuestStatus_Obsolete:
    case gEQuestStatus_Cancelled:
    case gEQuestStatus_Won:
        return true;
    // Lost alone is not an end, because IsStatusChangeAllowed lets a lost quest run again. It
    // becomes final once the script routine of one delivery entity is in the dead AI mode. Without
    // a scene, or when no such entity is found, the quest still counts as repeatable.
    case gEQuestStatus_Lost:
    {
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        for (TSI32 i = 0; pScene && i < m_arrDeliveryEntities.GetCount(); ++i)
        {
            eCEntity *   pEntity = pScene->GetEntityByName(m_arrDeliveryEntities[i].m_strEntity);
            auto const * pRoutine =
                pEntity
                    ? static_cast<gCScriptRoutine_PS const *>(pEntity->GetPropertySet(eEPropertySetType_ScriptRoutine))
                    : nullptr;
            if (pRoutine && pRoutine->GetAIMode().GetValue() == gEAIMode_Dead)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

// Measures the world clock against the activation time that SetStatus stored when the quest went
// to Running. An open quest is never overtime. Finished quests are not excluded here, so a caller
// that cares has to ask IsInFinalState as well.
bool gCQuest::IsOvertime() const
{
    if (m_enuStatus.GetValue() == gEQuestStatus_Open)
        return false;
    gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
    eCDynamicEntity * pEntity = pWorld ? pWorld->GetWorldEntity() : nullptr;
    auto const *      pClock =
        pEntity ? static_cast<gCClock_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
    if (!pClock)
    {
        // A dialogue condition outside a world must not end the game.
        if (!m_bClockFaultReported)
        {
            m_bClockFaultReported = true;
            ReportQuestFault(bCString(!pWorld    ? "No current world found, overtime check cannot be done because no "
                                                   "world clock can be retrieved"
                                      : !pEntity ? "No current world entity found, cannot check overtime beause no "
                                                   "world clock can be retrieved"
                                                 : "Cannot check overtime because no world clock has been found"),
                             __LINE__);
        }
        return false;
    }
    TSU32 const u32Years = pClock->GetYear() - m_u32ActivationYear;
    TSU32 const u32Days  = pClock->GetDay() - m_u32ActivationDay;
    TSU32 const u32Hours = pClock->GetHour() - m_u32ActivationHour;
    // The first unit that differs decides, from years down to hours, and the hour limit itself
    // already counts as over. With a limit of 0 years, 2 days and 5 hours, an elapsed 0/2/4 is in
    // time, while 0/2/5 and 0/3/0 are not. A limit of zero in all three units is therefore over as
    // soon as the quest has started.
    if (u32Years != m_u32RunningTimeYears)
        return u32Years > m_u32RunningTimeYears;
    if (u32Days != m_u32RunningTimeDays)
        return u32Days > m_u32RunningTimeDays;
    return u32Hours >= m_u32RunningTimeHours;
}

bool gCQuest::IsInChapterRange() const
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    TSI64 const      iChapter = pManager ? static_cast<TSI64>(pManager->GetCurrentChapter()) : 0;
    // Both bounds are inclusive and -1 leaves a side open: 2 to 4 accepts chapters 2, 3 and 4, and
    // -1 to 3 accepts everything up to 3. Without a manager the chapter counts as 0, which a start
    // chapter of 1 or more then rejects.
    return (m_iStartChapter == -1 || iChapter >= m_iStartChapter) && (m_iEndChapter == -1 || m_iEndChapter >= iChapter);
}

// Finished means a final state, not a success: a failed or cancelled quest in the list no longer
// holds this one back. A name that leads to no quest is passed over, and without a manager the
// answer is true.
bool gCQuest::AreFinishedQuestsFinished() const
{
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    for (TSI32 i = 0; pManager && i < m_arrFinishedQuests.GetCount(); ++i)
    {
        gCQuest const * pQuest = pManager->GetQuest(m_arrFinishedQuests[i]);
        if (pQuest && !pQuest->IsInFinalState())
            return false;
    }
    return true;
}

int gCQuest::GetQuestProgress(int * a_pDone, int * a_pTotal) const
{
    // Counts fulfilled entries, not single items: counters of 5 out of 5 and 2 out of 3 give 1
    // done of 2. An amount of zero counts as fulfilled. Both output pointers may be null.
    int iDone = 0;
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        if (m_arrDeliveryEntities[i].m_u32Counter >= m_arrDeliveryEntities[i].m_u32Amount)
            ++iDone;
    if (a_pDone)
        *a_pDone = iDone;
    if (a_pTotal)
        *a_pTotal = m_arrDeliveryEntities.GetCount();
    return iDone;
}

// One listed quest that is final and has such an info is enough, whereas AreFinishedQuestsFinished
// needs all of them. A missing manager or info system gives false here, the reverse of that
// method's answer.
bool gCQuest::AreInfosForFinishedQuestsAvailable() const
{
    gCQuestManager * pManager = GetQuestManager();
    gCInfoSystem *   pInfos   = GetInfoManager();
    if (!pManager || !pInfos)
        return false;
    for (TSI32 i = 0; i < m_arrFinishedQuests.GetCount(); ++i)
    {
        gCQuest const * pQuest = pManager->GetQuest(m_arrFinishedQuests[i]);
        if (pQuest && pQuest->IsInFinalState() && pInfos->IsSuccessOrFailedInfoAvailable(*pQuest))
            return true;
    }
    return false;
}

// --- the status machine -------------------------------------------------------------

namespace
{
    // What SetStatus needs to announce a status: the string table ID of the message, followed by
    // the type, the flag and the effect name that it passes to PrintGameLog.
    struct SStatusRow
    {
        char const * pcMessage; // null: none
        TSI32        iLogType;
        bool         bFlag;
        char const * pcEffect;
    };

    // Won shares the row of Success, and Lost that of Cancelled. Open and Obsolete have no row, so
    // SetStatus announces neither. The rows are static, which keeps the returned pointers valid
    // after the call.
    SStatusRow const * StatusRow(gEQuestStatus a_enuStatus)
    {
        static SStatusRow const s_Running{"GO_QuestRunning", 2, false, "eff_script_questactivate_01"};
        static SStatusRow const s_Success{"GO_QuestSuccess", 0, true, "eff_script_questsuccess_01"};
        static SStatusRow const s_Failed{"GO_QuestFailure", 1, false, "eff_script_questfailed_01"};
        static SStatusRow const s_Cancel{"GO_QuestCancel", 2, false, "eff_script_questfailed_01"};
        switch (a_enuStatus)
        {
        case gEQuestStatus_Running:
            return &s_Running;
        case gEQuestStatus_Success:
        case gEQuestStatus_Won:
            return &s_Success;
        case gEQuestStatus_Failed:
            return &s_Failed;
        case gEQuestStatus_Cancelled:
        case gEQuestStatus_Lost:
            return &s_Cancel;
        default:
            return nullptr;
        }
    }

    // The transition table. a_bReset matters for Open alone, and a reset may come from any status.
    // Success, Won, Failed, Obsolete and Cancelled can be left in no other way, while Lost may
    // also go back to Running. Repeating the current status is refused, except for Open by a
    // reset.
    bool IsStatusChangeAllowed(gEQuestStatus a_enuOld, gEQuestStatus a_enuNew, bool a_bReset)
    {
        bool const bOpenOrRunning = a_enuOld == gEQuestStatus_Open || a_enuOld == gEQuestStatus_Running;
        switch (a_enuNew)
        {
        case gEQuestStatus_Open:
            return a_bReset;
        case gEQuestStatus_Running:
            return a_enuOld == gEQuestStatus_Open || a_enuOld == gEQuestStatus_Lost;
        case gEQuestStatus_Success:
        case gEQuestStatus_Won:
        case gEQuestStatus_Failed:
            return bOpenOrRunning;
        case gEQuestStatus_Obsolete:
            return a_enuOld == gEQuestStatus_Open;
        case gEQuestStatus_Cancelled:
        case gEQuestStatus_Lost:
            return a_enuOld == gEQuestStatus_Running;
        default:
            return false;
        }
    }
} // namespace

// A false answer means that nothing was changed. The order of the steps matters to scripts: the
// script of the new status runs before m_enuStatus is stored and so still finds the old status in
// the quest, while OnQuestChange runs after the store and receives both values.
bool gCQuest::SetStatus(gEQuestStatus const & a_enuStatus, bool a_bReset, bool a_bNoMessage)
{
    gEQuestStatus const enuNew = a_enuStatus;
    gEQuestStatus const enuOld = m_enuStatus.GetValue();
    if (static_cast<TSI32>(enuNew) < 0 || enuNew >= gEQuestStatus_Count ||
        !IsStatusChangeAllowed(enuOld, enuNew, a_bReset))
        return false;
    // Reopening clears the progress but, unlike Reset, keeps the inventory listener and the bases.
    if (enuNew == gEQuestStatus_Open)
        for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
            m_arrDeliveryEntities[i].m_u32Counter = 0;
    if (enuNew == gEQuestStatus_Running)
    {
        gCWorld *         pWorld  = gCWorld::GetCurrentWorld();
        eCDynamicEntity * pEntity = pWorld ? pWorld->GetWorldEntity() : nullptr;
        auto const *      pClock =
            pEntity ? static_cast<gCClock_PS const *>(pEntity->GetPropertySet(eEPropertySetType_Clock)) : nullptr;
        // A quest cannot start without a world clock, since IsOvertime would have no activation
        // time to measure from. The return comes before any field has been touched.
        if (!pClock)
            return false;
        m_u32ActivationYear = pClock->GetYear();
        m_u32ActivationDay  = pClock->GetDay();
        m_u32ActivationHour = pClock->GetHour();
    }

    SStatusRow const * pRow        = StatusRow(enuNew);
    bool const         bFromRun    = enuOld == gEQuestStatus_Running;
    bool const         bSuccess    = enuNew == gEQuestStatus_Success || enuNew == gEQuestStatus_Won;
    // A failure is announced just for a quest that was running; one that fails straight from Open
    // changes without a message.
    bool const         bMessage    = pRow && (enuNew != gEQuestStatus_Failed || bFromRun);
    // Decides on more than the printing: GrantRewards is called inside this block, so a success of
    // a silent quest, or one set with a_bNoMessage, brings no skills and no experience.
    bool const         bMessageDue = bMessage && !m_bSilent && !a_bNoMessage;
    if (bMessageDue)
    {
        gCQuestManager * pManager = gCQuestManager::GetInstance();
        if (pManager && pManager->GetRetroQuestMessageSystemActivated())
        {
            // Retro mode prints nothing here and tells the manager that log text was added. A
            // quest that succeeds straight from Open, without having run, is left out.
            if (!bSuccess || bFromRun)
                pManager->SetLogTextAddedForQuest();
        }
        else if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
        {
            bCUnicodeString strText = eCLocString(bCString(pRow->pcMessage)).GetPlainText();
            strText += bCString(": ").GetUnicodeText();
            strText += m_LogTopic.GetPlainText();
            // No bitmap cache yet: the icon is none.
            pHud->PrintGameLog(strText, static_cast<gELogMessageType>(pRow->iLogType), nullptr, pRow->bFlag,
                               const_cast<char *>(pRow->pcEffect));
        }
        // The rewards come with every success whose message is due, also
        // when retro mode prints none.
        if (bSuccess)
            GrantRewards();
    }

    // Indexed by the status value, so the order must follow gEQuestStatus. Open has no script. The
    // range test at the top keeps enuNew inside the array.
    eCScriptProxyScript const * arrScripts[gEQuestStatus_Count] = {nullptr,
                                                                   &m_RunningQuestScript,
                                                                   &m_SucceededQuestScript,
                                                                   &m_FailedQuestScript,
                                                                   &m_ObsoleteQuestScript,
                                                                   &m_CancelledQuestScript,
                                                                   &m_LostQuestScript,
                                                                   &m_WonQuestScript};
    eCRuntimeState *            pState                          = eCRuntimeState::GetInstance();
    // Outside a running game the status still changes, just without its script.
    if (eCScriptProxyScript const * pScript = arrScripts[enuNew])
        if (pScript->IsValid() && pState && pState->IsGameRunning())
            (*pScript)(nullptr, nullptr, 0);

    m_enuStatus       = enuNew;
    TSI32 const iType = m_enuType.GetValue();
    // The arena follows the quest: for these two types Running switches it on and any other new
    // status switches it off. OnLeave depends on this to recognise a fight that has just been
    // lost.
    if (iType == gEQuestType_Arena || iType == gEQuestType_Sparring)
        SetArenaStatus(enuNew == gEQuestStatus_Running);

    gSQuestChange             Change{GetName(), static_cast<TSI32>(enuNew), static_cast<TSI32>(enuOld)};
    // Called for every accepted change, including silent ones and those made while the game is not
    // running. The script gets the address of a local variable as an integer, so it may use the
    // data during the call but must not keep the pointer.
    eCScriptProxyScript const OnQuestChange{bCString("OnQuestChange")};
    OnQuestChange(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&Change));
    return true;
}

// Skills are changed first and experience comes second. Both need the player: without a session, a
// player or a skills component the skill changes are passed over.
void gCQuest::GrantRewards()
{
    gCSession *       pSession = gCSession::GetInstance();
    eCDynamicEntity * pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
    auto * pSkills = pPlayer ? static_cast<gCSkills_PS *>(pPlayer->GetPropertySet(eEPropertySetType_Skills)) : nullptr;
    if (pSkills)
        for (TSI32 i = 0; i < m_arrModifySkillsSuccess.GetCount(); ++i)
            pSkills->ModifySkillValue(m_arrModifySkillsSuccess[i], true);
    // Ends the method, so a quest without experience points does not start the player's comment
    // either.
    if (m_u32ExperiencePoints == 0)
        return;
    eCScriptProxyScript const GiveXP{bCString("GiveXP")};
    GiveXP(nullptr, pPlayer, static_cast<std::intptr_t>(m_u32ExperiencePoints));
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    if (gCInfoSystem * pSystem = pModule ? pModule->GetSystem() : nullptr)
        pSystem->StartComment(pPlayer);
}

// A quest that was never started becomes Obsolete instead of Failed. The transition table would
// also allow Open to Failed, so the choice has to be made here. From any other status SetStatus
// decides: a running quest fails, a finished one stays as it is and the answer is false.
bool gCQuest::SetFailed()
{
    return SetStatus(m_enuStatus.GetValue() == gEQuestStatus_Open ? gEQuestStatus_Obsolete : gEQuestStatus_Failed,
                     false, false);
}

// The same split as in SetFailed, but here it is needed for the call to work at all: the
// transition table accepts Cancelled from Running alone and would refuse it for an open quest.
bool gCQuest::SetCancelled()
{
    return SetStatus(m_enuStatus.GetValue() == gEQuestStatus_Open ? gEQuestStatus_Obsolete : gEQuestStatus_Cancelled,
                     false, false);
}

// --- validation ---------------------------------------------------------------------

eCTemplateEntity * gCQuest::GetTemplateEntityByKeyword(bCString const & a_strName)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return nullptr;
    // "player", in any mix of cases, stands for the session's player name, so quest data can mean
    // the player without spelling out that entity's name.
    bCString const strName = a_strName.CompareNoCase("player") == 0 ? bCString(gCSession::ms_pcPlayerName) : a_strName;
    return pScene->GetTemplateEntityByName(strName, TSTrue, TSTrue, TSFalse);
}

namespace
{
    // Whether the scene entity of the name carries a component of the type.
    bool SceneEntityHas(bCString const & a_strName, eEPropertySetType a_enuType)
    {
        eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
        eCEntity *     pEntity = pScene && !a_strName.IsEmpty() ? pScene->GetEntityByName(a_strName) : nullptr;
        return pEntity && pEntity->GetPropertySet(a_enuType);
    }

    // A chain of finished quests back to the start, depth first, each quest
    // visited once; the path in a_arrPath when found.
    bool FindFinishedCycle(gCQuestManager const & a_Manager, gCQuest const & a_Start, gCQuest const & a_Quest,
                           std::vector<gCQuest const *> & a_arrVisited, std::vector<bCString> & a_arrPath)
    {
        for (TSI32 i = 0; i < a_Quest.GetFinishedQuests().GetCount(); ++i)
        {
            gCQuest const * pNext = a_Manager.GetQuest(a_Quest.GetFinishedQuests()[i]);
            if (!pNext)
                continue;
            // Tested before the visited list, because the caller has already put the start quest
            // there and the loop would otherwise never be recognised.
            if (pNext == &a_Start)
            {
                a_arrPath.push_back(a_Start.GetName());
                return true;
            }
            // Visited quests are kept when the search steps back, while the path is shortened: a
            // quest that did not lead back to the start by one route will not do so by another.
            // This also ends the walk when the prerequisites form a loop that does not contain the
            // start; such a loop is not reported for this quest.
            if (std::find(a_arrVisited.begin(), a_arrVisited.end(), pNext) != a_arrVisited.end())
                continue;
            a_arrVisited.push_back(pNext);
            a_arrPath.push_back(pNext->GetName());
            if (FindFinishedCycle(a_Manager, a_Start, *pNext, a_arrVisited, a_arrPath))
                return true;
            a_arrPath.pop_back();
        }
        return false;
    }
} // namespace

// Collects every problem as text and does not stop at the first, so the checks must each cope with
// data that an earlier one has complained about. An empty result means that nothing was found. The
// quest is not changed.
bCString gCQuest::Validate() const
{
    bCString         strMessages;
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    // Without a manager no name can be resolved, and each listed quest is reported as missing.
    for (TSI32 i = 0; i < m_arrFinishedQuests.GetCount(); ++i)
        if (!pManager || !pManager->GetQuest(m_arrFinishedQuests[i]))
            strMessages += "Finished Quest '" + m_arrFinishedQuests[i] + "' doesn't exist\n";
    if (pManager)
    {
        // The quest itself opens both lists, so that the path reads from the quest back to the
        // quest: if A needs B and B needs A, the text is "A=>B=>A".
        std::vector<gCQuest const *> arrVisited{this};
        std::vector<bCString>        arrPath{GetName()};
        if (FindFinishedCycle(*pManager, *this, *this, arrVisited, arrPath))
        {
            strMessages += "Endless recursion of finished quests, none of these quests will be solved: ";
            for (std::size_t i = 0; i < arrPath.size(); ++i)
                strMessages += (i ? "=>" : "") + arrPath[i];
        }
    }
    if (!m_LogTopic.ExistsID())
        strMessages += "LogTopic with ID '" + m_LogTopic.GetID() + "' doesn't exist in string table\n";
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        if (!GetTemplateEntityByKeyword(m_arrDeliveryEntities[i].m_strEntity))
            strMessages += bCString::GetFormattedString("DeliveryEntity %d couldn't be found templateentity.\n", i);
        if (m_arrDeliveryEntities[i].m_u32Amount == 0)
            strMessages += bCString::GetFormattedString("DeliveryEntityAmount %d is zero.\n", i);
    }
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    // An empty destination passes here, since not every type needs one. The types that do are
    // caught below, because SceneEntityHas answers false for an empty name.
    if (!m_strDestinationEntity.IsEmpty() && !(pScene && pScene->GetEntityByName(m_strDestinationEntity)))
        strMessages += "DestinationEntity '" + m_strDestinationEntity + "' couldn't be found\n";
    TSI32 const iType = m_enuType.GetValue();
    // Arena and Sparring are missing from this list, so they may come without delivery entities.
    // An unknown type is passed over here and reported by the next switch.
    switch (iType)
    {
    case gEQuestType_HasItems:
    case gEQuestType_Report:
    case gEQuestType_Kill:
    case gEQuestType_Defeat:
    case gEQuestType_DriveAway:
    case gEQuestType_BringNpc:
    case gEQuestType_FollowNpc:
    case gEQuestType_EnterArea:
    case gEQuestType_Plunder:
    case gEQuestType_Duel:
        if (m_arrDeliveryEntities.GetCount() == 0)
            strMessages += "Current Quest Type requires at least one DeliveryEntity\n";
        break;
    default:
        break;
    }
    switch (iType)
    {
    case gEQuestType_HasItems:
    case gEQuestType_Plunder:
        if (!SceneEntityHas(m_strDestinationEntity, eEPropertySetType_Inventory))
            strMessages += "HasItems/Plunder Quest requires DestinationEntity with gCInventory_PS\n";
        for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        {
            eCTemplateEntity * pTemplate = GetTemplateEntityByKeyword(m_arrDeliveryEntities[i].m_strEntity);
            if (!pTemplate)
                strMessages += bCString::GetFormattedString("TemplateEntity: %s for delivery item %i not found!",
                                                            m_arrDeliveryEntities[i].m_strEntity.GetText(), i);
            else if (!pTemplate->GetPropertySet(eEPropertySetType_Item))
                strMessages += "NTT '" + m_arrDeliveryEntities[i].m_strEntity + "' doesn't contain a gCItem_PS\n";
        }
        break;
    // Kill makes no demand of its own in this switch: it needs no particular destination, and
    // unlike the group below it may ask for amounts other than 1. The check for the NPC component
    // further down still applies to it.
    case gEQuestType_Kill:
        break;
    case gEQuestType_Arena:
    case gEQuestType_Sparring:
        if (!SceneEntityHas(m_strDestinationEntity, eEPropertySetType_Arena))
            strMessages += "Arena/Sparring Quest requires DestinationEntity with gCArena_PS\n";
        break;
    case gEQuestType_Report:
    case gEQuestType_Defeat:
    case gEQuestType_DriveAway:
    case gEQuestType_BringNpc:
    case gEQuestType_FollowNpc:
    case gEQuestType_EnterArea:
    case gEQuestType_Duel:
        // These types are about particular entities and not about quantities, so each entry has to
        // ask for exactly one.
        for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
            if (m_arrDeliveryEntities[i].m_u32Amount != 1)
                strMessages +=
                    bCString::GetFormattedString("DeliveryAmount: %i for delivery entity %i has to be set to 1\n",
                                                 static_cast<TSI32>(m_arrDeliveryEntities[i].m_u32Amount), i);
        break;
    default:
        strMessages += bCString::GetFormattedString("Invalid quest type '%d' detected.\n", iType);
        break;
    }
    if (iType == gEQuestType_BringNpc && !SceneEntityHas(m_strDestinationEntity, eEPropertySetType_NPC))
        strMessages += "BringNPC Quest requires DestinationEntity with gCNPC_PS\n";
    if (iType == gEQuestType_Kill || iType == gEQuestType_Defeat || iType == gEQuestType_Arena ||
        iType == gEQuestType_Sparring || iType == gEQuestType_Duel)
        for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        {
            eCTemplateEntity * pTemplate = GetTemplateEntityByKeyword(m_arrDeliveryEntities[i].m_strEntity);
            // A template that was not found has already been reported in the first loop over the
            // delivery entities, so a null is passed over here to avoid a second message.
            if (pTemplate && !pTemplate->GetPropertySet(eEPropertySetType_NPC))
                strMessages += bCString::GetFormattedString("DeliveryEntity %d (%s) requires gCNPC_PS for current "
                                                            "QuestType\n",
                                                            i, m_arrDeliveryEntities[i].m_strEntity.GetText());
        }
    return strMessages;
}

// --- keywords -----------------------------------------------------------------------

namespace
{
    eCDynamicEntity * QuestPlayer()
    {
        gCSession * pSession = gCSession::GetInstance();
        return pSession ? pSession->GetPlayer() : nullptr;
    }

    // The template a delivery entity names (keyword rule), loaded by the
    // session when the game has not needed it yet.
    eCTemplateEntity * QuestDeliveryTemplate(bCString const & a_strName)
    {
        bCString const strName =
            gCQuest::IsValidEntityKeyword(a_strName) ? bCString(gCSession::ms_pcPlayerName) : a_strName;
        gCSession *        pSession  = gCSession::GetInstance();
        eCTemplateEntity * pTemplate = pSession ? pSession->GetTemplate(strName) : nullptr;
        // The fallback gets the name as it was given, because GetTemplateEntityByKeyword
        // translates the player keyword itself.
        return pTemplate ? pTemplate : gCQuest::GetTemplateEntityByKeyword(a_strName);
    }

    // The amount of the first Normal stack of the delivery entity's
    // template; -1 without such a stack.
    TSI32 QuestStackAmount(gCInventory_PS & a_Inventory, bCString const & a_strEntity)
    {
        eCTemplateEntity * pTemplate = QuestDeliveryTemplate(a_strEntity);
        gCInventoryStack * pStack =
            pTemplate ? a_Inventory.FindStack(g_GetTemplateEntityID(pTemplate), gEStackType_Normal, -1) : nullptr;
        // -1 keeps a missing stack apart from a stack whose amount is 0. Callers must not
        // calculate with it unchecked: AddInventoryListener and HaveNPCsAllRequiredItems raise it
        // to 0 first, and HasNPCallRequiredItems takes it as a refusal.
        return pStack ? pStack->GetAmount() : -1;
    }

    gCArena_PS * QuestArena(bCString const & a_strName)
    {
        eCSceneAdmin * pScene  = eCSceneAdmin::GetInstance();
        eCEntity *     pEntity = pScene && !a_strName.IsEmpty() ? pScene->GetEntityByName(a_strName) : nullptr;
        return pEntity ? static_cast<gCArena_PS *>(pEntity->GetPropertySet(eEPropertySetType_Arena)) : nullptr;
    }

    bool QuestGameRunning()
    {
        eCRuntimeState * pState = eCRuntimeState::GetInstance();
        return pState && pState->IsGameRunning();
    }

    // The longest list an old ini file may fill.
    constexpr TSI32 g_iMaxImportedEntries = 1024;
} // namespace

bool gCQuest::IsValidEntityKeyword(bCString const & a_strName)
{
    // Every event compares every delivery name: the length first.
    return a_strName.GetLength() == 6 && a_strName.CompareNoCase("player") == 0;
}

eCEntity * gCQuest::GetEntityByKeyword(bCString const & a_strName)
{
    // For the keyword the scene is not searched: with no session or no player the answer is null,
    // even if some entity bears that name.
    if (IsValidEntityKeyword(a_strName))
        return QuestPlayer();
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return pScene ? pScene->GetEntityByName(a_strName) : nullptr;
}

bool gCQuest::IsEqualEntity(eCEntity const & a_Entity, bCString const & a_strName)
{
    // The player is matched by ID, every other entity by its exact name. While there is no player,
    // nothing equals the keyword.
    if (IsValidEntityKeyword(a_strName))
    {
        eCDynamicEntity const * pPlayer = QuestPlayer();
        return pPlayer && pPlayer->GetID() == a_Entity.GetID();
    }
    return a_Entity.GetName() == a_strName;
}

// Both names may be the keyword. Two ordinary names are compared as they stand, which needs no
// session. As soon as the keyword is involved a player must exist: without one even "player" and
// "Player" are unequal.
bool gCQuest::IsEqualEntity(bCString const & a_strName1, bCString const & a_strName2)
{
    bool const bPlayer1 = IsValidEntityKeyword(a_strName1);
    bool const bPlayer2 = IsValidEntityKeyword(a_strName2);
    if (!bPlayer1 && !bPlayer2)
        return a_strName1 == a_strName2;
    eCDynamicEntity const * pPlayer = QuestPlayer();
    if (!pPlayer)
        return false;
    if (bPlayer1 && bPlayer2)
        return true;
    // Exactly one of the names is the keyword at this point, so the other one is compared with the
    // player's real name.
    return pPlayer->GetName() == (bPlayer1 ? a_strName2 : a_strName1);
}

bool gCQuest::IsEntityDeliveryEntity(bCString const & a_strName) const
{
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        if (IsEqualEntity(a_strName, m_arrDeliveryEntities[i].m_strEntity))
            return true;
    return false;
}

// --- the old ini form ---------------------------------------------------------------

namespace
{
    // The ";"-separated entries, each trimmed; cut at the import's limit.
    std::vector<bCString> QuestSplitList(bCString const & a_strList, bCString const & a_strKey)
    {
        std::vector<bCString> arrEntries;
        // An empty list has no entries, but an empty piece inside a list is kept: "a;;b" gives
        // "a", "" and "b", and "a;" gives "a" and "". ImportOldData matches names, amounts and
        // counters by position, and dropping empty pieces would shift the later ones against each
        // other.
        if (a_strList.IsEmpty())
            return arrEntries;
        std::string const strList = a_strList.GetText();
        std::size_t       uStart  = 0;
        while (true)
        {
            std::size_t const uEnd = strList.find(';', uStart);
            // Tested before an entry is added, so a list of exactly 1024 entries passes without a
            // report and the message comes with the 1025th.
            if (static_cast<TSI32>(arrEntries.size()) == g_iMaxImportedEntries)
            {
                ReportQuestFault("The old quest's list " + a_strKey + " is cut at 1024 entries", __LINE__);
                break;
            }
            bCString strEntry(
                strList.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart).c_str());
            strEntry.Trim();
            arrEntries.push_back(strEntry);
            if (uEnd == std::string::npos)
                break;
            uStart = uEnd + 1;
        }
        return arrEntries;
    }

    // Takes the number at the start of the text and ignores the rest, so "12x" gives 12, where the
    // node converter for delivery entities would refuse it. A text that starts with no number, is
    // empty or exceeds 64 bits gives 0.
    TSU32 QuestNumber(bCString const & a_strText)
    {
        std::string const strText = a_strText.GetText();
        TSI64             iValue  = 0;
        auto const        Result  = std::from_chars(strText.data(), strText.data() + strText.size(), iValue);
        if (Result.ec != std::errc())
            return 0;
        // The conversion from signed 64 to unsigned 32 bits wraps: "-1" becomes 4294967295.
        return static_cast<TSU32>(iValue);
    }
} // namespace

// False means that the file could not be read; the quest and a_strName are then unchanged.
bool gCQuest::ImportOldData(bCString const & a_strPath, bCString & a_strName)
{
    eCConfigFile File;
    if (!File.ReadFile(a_strPath))
        return false;
    ImportOldData(File, a_strName);
    return true;
}

void gCQuest::ImportOldData(eCConfigFile const & a_File, bCString & a_strName)
{
    bCString const strSection("Quest");
    // A missing key gives an empty text, which turns into 0 for a number and into no entries for a
    // list. The import therefore overwrites each field it reads, also those the file does not
    // mention, and a file without "Type" yields type 0, HasItems.
    auto           Value = [&](char const * a_pcKey)
    {
        bCString const * pValue   = a_File.FindValue(strSection, bCString(a_pcKey));
        bCString         strValue = pValue ? *pValue : bCString();
        strValue.Trim();
        return strValue;
    };
    a_strName = Value("Name");
    SetType(static_cast<gEQuestType>(QuestNumber(Value("Type"))));
    bTObjArray<bCString> arrFinished;
    for (bCString const & strName : QuestSplitList(Value("FinishedQuests"), bCString("FinishedQuests")))
        arrFinished.Add(strName);
    SetFinishedQuests(arrFinished);
    m_LogTopic.SetID(Value("LogTopic"));
    SetExperiencePoints(QuestNumber(Value("ExperiencePoints")));
    std::vector<bCString> const arrNames    = QuestSplitList(Value("DeliveryEntities"), bCString("DeliveryEntities"));
    std::vector<bCString> const arrAmounts  = QuestSplitList(Value("DeliveryAmounts"), bCString("DeliveryAmounts"));
    std::vector<bCString> const arrCounters = QuestSplitList(Value("DeliveryCounter"), bCString("DeliveryCounter"));
    // The longest of the three lists sets the number of delivery entities. With three names, two
    // amounts and no counters there are three entities; the third keeps the amount, and all three
    // the counter, that a new gSDeliveryEntity has.
    std::size_t const           uCount      = std::max({arrNames.size(), arrAmounts.size(), arrCounters.size()});
    m_arrDeliveryEntities.RemoveAll();
    for (std::size_t i = 0; i < uCount; ++i)
    {
        gSDeliveryEntity Entity;
        if (i < arrNames.size())
            Entity.m_strEntity = arrNames[i];
        if (i < arrAmounts.size())
            Entity.m_u32Amount = QuestNumber(arrAmounts[i]);
        if (i < arrCounters.size())
            Entity.m_u32Counter = QuestNumber(arrCounters[i]);
        m_arrDeliveryEntities.Add(Entity);
    }
    SetDestinationEntity(Value("DestinationEntity"));
    SetRunningTimeYears(QuestNumber(Value("RunningTimeYears")));
    SetRunningTimeDays(QuestNumber(Value("RunningTimeDays")));
    SetRunningTimeHours(QuestNumber(Value("RunningTimeHours")));
}

// --- completion and progress --------------------------------------------------------

namespace
{
    bool IsKnownQuestType(TSI32 a_iType)
    {
        // 9 and 10 are the gaps in the numbering, for which g_strQuestType holds null.
        return a_iType >= 0 && a_iType < gEQuestType_Count && a_iType != 9 && a_iType != 10;
    }

    void QuestPrintLine(bCUnicodeString const & a_strText)
    {
        if (gCHudSystem2 * pHud = gCHudSystem2::GetInstance())
            pHud->PrintGameLog(a_strText, static_cast<gELogMessageType>(0), nullptr, false, nullptr);
    }
} // namespace

// The common end of the counting paths, to be called after counters have changed. A quest in a
// final state is left alone. Otherwise there are three outcomes: all counters have reached their
// amounts and the status changes, a dialogue is being processed and the check is put off, or the
// progress is printed.
void gCQuest::CheckDeliveryEntitiesStatus()
{
    if (IsInFinalState())
    {
        m_bStatusCheckTriggered = false;
        return;
    }
    TSI32 const iType = m_enuType.GetValue();
    if (!IsKnownQuestType(iType))
        return;
    // An empty list leaves this true, so a quest of a known type without delivery entities is
    // complete on its first check.
    bool bComplete = true;
    for (TSI32 i = 0; bComplete && i < m_arrDeliveryEntities.GetCount(); ++i)
        bComplete = m_arrDeliveryEntities[i].m_u32Counter >= m_arrDeliveryEntities[i].m_u32Amount;
    if (bComplete)
    {
        // The flag first: the status change may check again.
        m_bStatusCheckTriggered = false;
        // Sparring ends in Won, not in Success. A Duel succeeds just while it is running; if its
        // counters fill up earlier, nothing happens beyond clearing the flag. The other types may
        // succeed straight from Open, which the transition table allows, so a player can fulfil a
        // quest before accepting it.
        if (iType == gEQuestType_Sparring)
            SetStatus(gEQuestStatus_Won, false, false);
        else if (iType != gEQuestType_Duel || m_enuStatus.GetValue() == gEQuestStatus_Running)
            SetStatus(gEQuestStatus_Success, false, false);
        return;
    }
    gCInfoModule *        pModule  = gCInfoModule::GetInstance();
    gCInfoSystem *        pSystem  = pModule ? pModule->GetSystem() : nullptr;
    gCRuntimeInfo const * pCurrent = pSystem && pSystem->IsRunning() ? pSystem->GetCurrentInfo() : nullptr;
    if (pCurrent && pCurrent->IsProcessingEnabled())
    {
        // The dialogue's own lines come first; the manager checks again.
        m_bStatusCheckTriggered = true;
        if (gCQuestManager * pManager = gCQuestManager::GetInstance())
            pManager->SetDeliveryEntitiesStatusCheckTriggered(true);
        return;
    }
    m_bStatusCheckTriggered = false;
    if (!m_bSilent)
        PrintProgress();
}

void gCQuest::PrintProgress() const
{
    TSI32 const iType = m_enuType.GetValue();
    // Report quests have no progress worth a line: their amounts are 1 and they are about being
    // told something, not about a running count.
    if (iType == gEQuestType_Report || !IsKnownQuestType(iType))
        return;
    gCQuestManager * pManager = gCQuestManager::GetInstance();
    if (pManager && pManager->GetRetroQuestMessageSystemActivated())
        return;
    // Chooses between two layouts. If every amount is 1, one line shows the sum of the counters
    // against the number of entities under the quest's topic: two of three targets give "( 2 / 3
    // )". If any amount differs, each entity gets its own line with its own count, such as "( 4 /
    // 10 )", and its focus name.
    bool  bTotals = true;
    TSI32 iDone   = 0;
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        bTotals = bTotals && m_arrDeliveryEntities[i].m_u32Amount == 1;
        iDone += static_cast<TSI32>(m_arrDeliveryEntities[i].m_u32Counter);
    }
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        gSDeliveryEntity const & Entity = m_arrDeliveryEntities[i];
        bCUnicodeString          strName;
        TSI32                    iCount = iDone;
        TSI32                    iTotal = m_arrDeliveryEntities.GetCount();
        if (bTotals)
            strName = m_LogTopic.GetPlainText();
        else
        {
            eCTemplateEntity * pTemplate = QuestDeliveryTemplate(Entity.m_strEntity);
            auto const *       pInteraction =
                pTemplate
                          ? static_cast<gCInteraction_PS const *>(pTemplate->GetPropertySet(eEPropertySetType_Interaction))
                          : nullptr;
            // Without a template or its interaction component there is no name to show, so this
            // entity's line is left out and the others are still printed.
            if (!pInteraction)
                continue;
            strName = pInteraction->GetFocusName();
            iCount  = static_cast<TSI32>(Entity.m_u32Counter);
            iTotal  = static_cast<TSI32>(Entity.m_u32Amount);
        }
        bCUnicodeString strLine = bCString::GetFormattedString(" ( %i / %i ) ", iCount, iTotal).GetUnicodeText();
        strLine += strName;
        strLine += bCString(" ").GetUnicodeText();
        QuestPrintLine(strLine);
        // The line with the totals would be the same for each entity, so the loop ends after
        // printing it once.
        if (bTotals)
            return;
    }
}

// --- the inventory watch ------------------------------------------------------------

bool gCQuest::AddInventoryListener()
{
    TSI32 const iType = m_enuType.GetValue();
    // True also covers the cases with nothing to do: another quest type, a listener already in
    // place or no destination named. False means that the destination or its inventory was not
    // found, and no listener has been created then.
    if ((iType != gEQuestType_HasItems && iType != gEQuestType_Plunder) || m_pInventoryListener ||
        m_strDestinationEntity.IsEmpty())
        return true;
    eCSceneAdmin *   pScene  = eCSceneAdmin::GetInstance();
    eCEntity *       pEntity = pScene ? pScene->GetEntityByName(m_strDestinationEntity) : nullptr;
    gCInventory_PS * pInventory =
        pEntity ? static_cast<gCInventory_PS *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
    if (!pInventory)
        return false;
    // The quest owns the listener; RemoveInventoryListener deletes it. The inventory is remembered
    // too, because the listener has to be taken off the same one later.
    m_pInventoryListener = new gCQuestInventoryListener(this);
    m_pWatchedInventory  = pInventory;
    pInventory->AddListener(m_pInventoryListener);
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        gSDeliveryEntity & Entity  = m_arrDeliveryEntities[i];
        TSI32 const        iAmount = QuestStackAmount(*pInventory, Entity.m_strEntity);
        // The base is the stack amount at which the counter would be zero, so that amount minus
        // base gives the progress. With 7 pieces held and a counter of 2 the base is 5, and when
        // the stack grows to 9, OnInventoryStackChange counts 4. With a counter of 0 the base is
        // 7: what was held before does not count.
        Entity.m_iBase             = (iAmount < 0 ? 0 : iAmount) - static_cast<TSI32>(Entity.m_u32Counter);
    }
    return true;
}

bool gCQuest::RemoveInventoryListener()
{
    // Having no listener is a success, which lets the destructor and Invalidate call this without
    // asking first.
    if (!m_pInventoryListener)
        return true;
    // The inventory the listener was given to: a destination renamed since
    // must not keep a listener that is gone.
    if (m_pWatchedInventory)
        m_pWatchedInventory->RemoveListener(m_pInventoryListener);
    // Must follow RemoveListener, or the inventory would still hold a pointer to a deleted
    // listener. Clearing both pointers allows AddInventoryListener to start afresh.
    delete m_pInventoryListener;
    m_pInventoryListener = nullptr;
    m_pWatchedInventory  = nullptr;
    return true;
}

void gCQuest::OnInventoryStackChange(gCInventoryStack const * a_pStack)
{
    TSI32 const iType = m_enuType.GetValue();
    if ((iType != gEQuestType_HasItems && iType != gEQuestType_Plunder) || !a_pStack ||
        a_pStack->GetType().GetValue() != gEStackType_Normal)
        return;
    eCTemplateEntity const * pStackTemplate = a_pStack->GetTemplate().GetEntity();
    if (!pStackTemplate)
        return;
    bCPropertyID const StackID  = g_GetTemplateEntityID(pStackTemplate);
    bool               bChanged = false;
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        gSDeliveryEntity & Entity    = m_arrDeliveryEntities[i];
        eCTemplateEntity * pTemplate = QuestDeliveryTemplate(Entity.m_strEntity);
        if (!pTemplate || g_GetTemplateEntityID(pTemplate) != StackID)
            continue;
        // A stack below its base counts nothing: the unsigned difference
        // would wrap and the cap make it a full counter.
        TSI64 const iCounted = static_cast<TSI64>(a_pStack->GetAmount()) - Entity.m_iBase;
        // Holds the result between 0 and the required amount. With a base of 5 and an amount of 3,
        // a stack of 4 counts 0, one of 7 counts 2 and one of 20 counts 3. The work is done in 64
        // bits because the base may be negative, when the counter was higher than the stack.
        TSU32 const u32Counter =
            iCounted <= 0 ? 0u : static_cast<TSU32>(std::min<TSI64>(iCounted, static_cast<TSI64>(Entity.m_u32Amount)));
        // The counter may also go down, when pieces leave the inventory.
        if (u32Counter != Entity.m_u32Counter)
        {
            Entity.m_u32Counter = u32Counter;
            bChanged            = true;
        }
    }
    // Checked once after all entities are up to date, and not at all if no counter moved, so a
    // change beyond the required amount does not print the same progress again.
    if (bChanged)
        CheckDeliveryEntitiesStatus();
}

// --- game events --------------------------------------------------------------------

void gCQuest::CountDeliveryEntity(eCEntity const & a_Entity)
{
    bool bCounted = false;
    // Every matching entry is raised, so an entity listed twice advances both. The counter is not
    // capped at the amount, unlike in OnInventoryStackChange, and so completion has to be tested
    // with >= rather than ==.
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
        if (IsEqualEntity(a_Entity, m_arrDeliveryEntities[i].m_strEntity))
        {
            ++m_arrDeliveryEntities[i].m_u32Counter;
            bCounted = true;
        }
    if (bCounted)
        CheckDeliveryEntitiesStatus();
}

void gCQuest::SetArenaStatus(bool a_bRunning) const
{
    if (gCArena_PS * pArena = QuestArena(m_strDestinationEntity))
        pArena->SetStatus(a_bRunning ? gEArenaStatus_Running : gEArenaStatus_None);
}

void gCQuest::OnEnter(eCEntity const & a_Entity, bCString const & a_strArea)
{
    if (!QuestGameRunning() || m_enuType.GetValue() != gEQuestType_EnterArea || m_strDestinationEntity != a_strArea ||
        m_arrDeliveryEntities.IsEmpty())
        return;
    // Only the first delivery entity decides for this type; further entries are never raised by
    // this event.
    if (!IsEqualEntity(a_Entity, m_arrDeliveryEntities[0].m_strEntity))
        return;
    ++m_arrDeliveryEntities[0].m_u32Counter;
    CheckDeliveryEntitiesStatus();
}

void gCQuest::OnLeave(eCEntity const & a_Entity, bCString const & a_strArea)
{
    TSI32 const iType = m_enuType.GetValue();
    if (!QuestGameRunning() || (iType != gEQuestType_Arena && iType != gEQuestType_Sparring) || IsInFinalState() ||
        a_strArea != m_strDestinationEntity)
        return;
    // The player loses the quest by leaving while the fight is on. SetStatus accepts Lost from
    // Running alone, so for a quest that is still open the call changes nothing.
    if (IsEqualEntity(a_Entity, bCString("player")))
        if (gCArena_PS const * pArena = QuestArena(m_strDestinationEntity))
            if (pArena->GetStatus().GetValue() == gEArenaStatus_Running)
                SetStatus(gEQuestStatus_Lost, false, false);
    // The arena's status is read again on purpose: if the player has just lost, SetStatus has
    // switched the arena off and the leaving is not counted. For anyone else, leaving a running
    // arena counts like being beaten.
    gCArena_PS const * pArena = QuestArena(m_strDestinationEntity);
    if (pArena && pArena->GetStatus().GetValue() == gEArenaStatus_Running)
        CountDeliveryEntity(a_Entity);
}

void gCQuest::OnNPCKilled(eCEntity const & a_Entity)
{
    // The player's own death neither advances nor fails a quest here.
    if (IsEqualEntity(a_Entity, bCString("player")))
        return;
    TSI32 const iType   = m_enuType.GetValue();
    bool const  bArena  = iType == gEQuestType_Arena || iType == gEQuestType_Sparring;
    bool        bListed = false;
    for (TSI32 i = 0; !bListed && i < m_arrDeliveryEntities.GetCount(); ++i)
        bListed = IsEqualEntity(a_Entity, m_arrDeliveryEntities[i].m_strEntity);
    if (bArena && bListed && m_enuStatus.GetValue() == gEQuestStatus_Lost)
    {
        // The fight that was lost can no longer be fought again.
        SetStatus(gEQuestStatus_Open, true, true);
        // Obsolete can be reached from Open alone, and a lost quest gets to Open just by a reset,
        // hence the two steps. Both suppress the message.
        SetStatus(gEQuestStatus_Obsolete, false, true);
        return;
    }
    // Has to stand after the branch above: a lost quest with a dead opponent already counts as
    // final, so testing first would keep it from ever becoming obsolete.
    if (IsInFinalState())
        return;
    switch (iType)
    {
    // For these types a death is progress, also where the quest asks for no more than a defeat.
    case gEQuestType_Kill:
    case gEQuestType_Defeat:
    case gEQuestType_DriveAway:
    case gEQuestType_Duel:
        CountDeliveryEntity(a_Entity);
        return;
    case gEQuestType_HasItems:
        // With the receiver of the items dead the quest can no longer be completed. SetFailed
        // makes a quest that is still open obsolete instead.
        if (a_Entity.GetName() == m_strDestinationEntity)
            SetFailed();
        return;
    case gEQuestType_Report:
        // A report fails with the death of someone who has not been told yet. Those whose counter
        // has reached the amount no longer matter.
        for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
            if (IsEqualEntity(a_Entity, m_arrDeliveryEntities[i].m_strEntity) &&
                m_arrDeliveryEntities[i].m_u32Counter < m_arrDeliveryEntities[i].m_u32Amount)
            {
                SetFailed();
                return;
            }
        return;
    case gEQuestType_Arena:
    case gEQuestType_Sparring:
        // Killing a listed opponent fails the fight; winning takes a defeat, which arrives through
        // OnNPCDefeated.
        if (bListed)
            SetFailed();
        return;
    default:
        break;
    }
    if (m_arrDeliveryEntities.IsEmpty())
        return;
    gSDeliveryEntity const & First = m_arrDeliveryEntities[0];
    // Escort quests look at the first entity alone, and just as long as it has not been delivered.
    // BringNpc also fails when the destination dies, which FollowNpc does not test. EnterArea and
    // Plunder get this far too and are left unchanged.
    bool const bPending = IsEqualEntity(a_Entity, First.m_strEntity) && First.m_u32Counter < First.m_u32Amount;
    if ((iType == gEQuestType_BringNpc && (bPending || a_Entity.GetName() == m_strDestinationEntity)) ||
        (iType == gEQuestType_FollowNpc && bPending))
        SetFailed();
}

void gCQuest::OnNPCDefeated(eCEntity const & a_Entity)
{
    TSI32 const iType = m_enuType.GetValue();
    // For these two types the defeat counts whatever the status, whereas Arena and Sparring below
    // have to be running.
    if (iType == gEQuestType_Defeat || iType == gEQuestType_Duel)
    {
        CountDeliveryEntity(a_Entity);
        return;
    }
    if ((iType != gEQuestType_Arena && iType != gEQuestType_Sparring) ||
        m_enuStatus.GetValue() != gEQuestStatus_Running)
        return;
    if (IsEqualEntity(a_Entity, bCString("player")))
    {
        eCDynamicEntity * pPlayer = QuestPlayer();
        auto const *      pNPC =
            pPlayer ? static_cast<gCNPC_PS const *>(pPlayer->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
        eCEntity const * pAttacker = pNPC ? pNPC->GetCurrentAttackerEntity().GetEntity() : nullptr;
        // A beaten player loses the quest just when the current attacker is one of the listed
        // opponents; a defeat by anyone else, or with no attacker known, leaves it running. After
        // the first match a second one changes nothing, because Lost is not accepted from Lost.
        for (TSI32 i = 0; pAttacker && i < m_arrDeliveryEntities.GetCount(); ++i)
            if (IsEqualEntity(pAttacker->GetName(), m_arrDeliveryEntities[i].m_strEntity))
                SetStatus(gEQuestStatus_Lost, false, false);
    }
    // For an opponent this is the step that wins the fight. For the player it counts nothing
    // unless the list names the player.
    CountDeliveryEntity(a_Entity);
}

// --- items in inventories -----------------------------------------------------------

bool gCQuest::HasNPCallRequiredItems(bCPropertyID const & a_EntityID) const
{
    gCInventory_PS * pInventory = m_enuType.GetValue() == gEQuestType_HasItems ? GetInventory(a_EntityID) : nullptr;
    if (!pInventory)
        return false;
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        TSI32 const iAmount = QuestStackAmount(*pInventory, m_arrDeliveryEntities[i].m_strEntity);
        // A missing stack refuses even an amount of 0, because the helper's -1 is tested by
        // itself. HaveNPCsAllRequiredItems differs here: it takes a missing stack as 0.
        if (iAmount < 0 || static_cast<TSI64>(iAmount) < static_cast<TSI64>(m_arrDeliveryEntities[i].m_u32Amount))
            return false;
    }
    return true;
}

bool gCQuest::HasNPCpartOfRequiredItems(bCPropertyID const & a_EntityID) const
{
    gCInventory_PS * pInventory = m_enuType.GetValue() == gEQuestType_HasItems ? GetInventory(a_EntityID) : nullptr;
    // One piece of any listed item is enough. Types other than HasItems leave pInventory null and
    // answer false.
    for (TSI32 i = 0; pInventory && i < m_arrDeliveryEntities.GetCount(); ++i)
        if (QuestStackAmount(*pInventory, m_arrDeliveryEntities[i].m_strEntity) > 0)
            return true;
    return false;
}

bool gCQuest::HaveNPCsAllRequiredItems(bCPropertyID const & a_EntityID1, bCPropertyID const & a_EntityID2) const
{
    gCInventory_PS * pFirst  = GetInventory(a_EntityID1);
    gCInventory_PS * pSecond = GetInventory(a_EntityID2);
    if (!pFirst || !pSecond)
        return false;
    for (TSI32 i = 0; i < m_arrDeliveryEntities.GetCount(); ++i)
    {
        // The helper's -1 for a missing stack is raised to 0 before adding, or 5 pieces in one
        // inventory and none in the other would add up to 4. The sum is 64 bits wide so that two
        // large stacks cannot overflow.
        TSI64 iHeld = std::max<TSI64>(0, QuestStackAmount(*pFirst, m_arrDeliveryEntities[i].m_strEntity));
        // When both IDs lead to the same inventory its pieces are counted once.
        if (pSecond != pFirst)
            iHeld += std::max<TSI64>(0, QuestStackAmount(*pSecond, m_arrDeliveryEntities[i].m_strEntity));
        if (iHeld < static_cast<TSI64>(m_arrDeliveryEntities[i].m_u32Amount))
            return false;
    }
    return true;
}

// --- look-ups -----------------------------------------------------------------------

gCQuestManager * gCQuest::GetQuestManager()
{
    return gCQuestManager::GetInstance();
}

gCInfoSystem * gCQuest::GetInfoManager()
{
    gCInfoModule * pModule = gCInfoModule::GetInstance();
    return pModule ? pModule->GetSystem() : nullptr;
}

eCEntity * gCQuest::GetEntity(bCString const & a_strName)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    return pScene && !a_strName.IsEmpty() ? pScene->GetEntityByName(a_strName) : nullptr;
}

eCEntity * gCQuest::GetEntity(bCPropertyID const & a_ID)
{
    eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
    // An invalid ID is not looked up. The search covers dynamic entities and returns a node, which
    // QueryEntity turns into the entity.
    eCNode *       pNode  = pScene && a_ID.IsValid() ? pScene->GetEntity(a_ID, eEEntityType_Dynamic) : nullptr;
    return pNode ? pNode->QueryEntity() : nullptr;
}

gCInventory_PS * gCQuest::GetInventory(bCString const & a_strName)
{
    eCEntity * pEntity = GetEntity(a_strName);
    return pEntity ? static_cast<gCInventory_PS *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

gCInventory_PS * gCQuest::GetInventory(bCPropertyID const & a_ID)
{
    eCEntity * pEntity = GetEntity(a_ID);
    return pEntity ? static_cast<gCInventory_PS *>(pEntity->GetPropertySet(eEPropertySetType_Inventory)) : nullptr;
}

gCNPC_PS * gCQuest::GetNPC(bCString const & a_strName)
{
    eCEntity * pEntity = GetEntity(a_strName);
    return pEntity ? static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
}

gCNPC_PS * gCQuest::GetNPC(bCPropertyID const & a_ID)
{
    eCEntity * pEntity = GetEntity(a_ID);
    return pEntity ? static_cast<gCNPC_PS *>(pEntity->GetPropertySet(eEPropertySetType_NPC)) : nullptr;
}

bCPropertyID const & gCQuest::GetPropertyIDFromString(bCString const & a_strName)
{
    // The method returns a reference, so the ID for an unknown name has to outlive the call.
    static bCPropertyID const s_Empty;
    eCEntity const *          pEntity = GetEntity(a_strName);
    return pEntity ? pEntity->GetID() : s_Empty;
}

bool gCQuest::IsDead(eCEntity const * a_pEntity)
{
    // No entity counts as dead, and through the two overloads below so does a name or an ID that
    // leads to none. An entity without an NPC component is not dead.
    if (!a_pEntity)
        return true;
    auto const * pNPC = static_cast<gCNPC_PS const *>(a_pEntity->GetPropertySet(eEPropertySetType_NPC));
    return pNPC && pNPC->IsDead();
}

bool gCQuest::IsDead(bCString const & a_strName)
{
    return IsDead(GetEntity(a_strName));
}

bool gCQuest::IsDead(bCPropertyID const & a_ID)
{
    return IsDead(GetEntity(a_ID));
}

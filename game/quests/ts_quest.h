#ifndef TS_QUEST_H_INCLUDED
#define TS_QUEST_H_INCLUDED

// gCQuest: one task of the player, a document (".xqst" in
// "#K4:/data/raw/quests/") named by its file title. It describes the task
// (type, the quests to finish first, the log topic, rewards, the entities
// to deliver, kill or reach and where the task ends, a time limit, the
// chapters it may run in, map markers and a script per outcome) and carries
// its run-time state (status, activation time, a counter per delivery
// entity, the log entries collected).
//
// Stored forms:
//   raw      the document's properties; the delivery list as "Item"
//            elements whose "Value" carries "Entity" and "Amount";
//   compiled the property object, then u16 5 (a stored 2 is followed by the
//            status and the activation time as four u32);
//   runtime  u16 5, u32 status, 3 x u32 activation time, the counters
//            (u8 1, u32 n, n x u32), the log (from version 3: u8 1, u32 n,
//            n x (u16 1, speaker key, text key)), the actors (from 4: i16 n,
//            n x (name, u32 type)), the bases (from 5: u8 1, u32 n, n x i32).
//            A version-2 record holds log texts without speakers instead.
// Reading a runtime record takes every version (below 2 as 1, above 5 as
// 5). A count that the bytes left cannot hold fails the stream and keeps
// the quest's run-time state; a status above Won is kept as read, with a
// fault report; a negative actor count reads as none, with a fault report.
//
// Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/converters/ts_propertytypeconverter.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game/infos/ts_infolocation.h"
#include "game/npc/ts_componentproperty.h"
#include "game/npc/ts_skillvalue.h"
#include "game/npc/ts_walkmode.h"
#include "game/quests/ts_questactor.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCPropertyID;
class bCXMLParserNode;
class eCConfigFile;
class eCEntity;
class eCTemplateEntity;
class gCInfoSystem;
class gCInventory_PS;
class gCInventoryStack;
class gCNPC_PS;
class gCQuestManager;
class gCQuestInventoryListener;

enum gEQuestType : TSI32
{
    gEQuestType_HasItems  = 0,
    gEQuestType_Report    = 1,
    gEQuestType_Kill      = 2,
    gEQuestType_Defeat    = 3,
    gEQuestType_DriveAway = 4,
    gEQuestType_Arena     = 5,
    gEQuestType_BringNpc  = 6,
    gEQuestType_FollowNpc = 7,
    gEQuestType_EnterArea = 8,
    gEQuestType_Plunder   = 11,
    gEQuestType_Sparring  = 12,
    gEQuestType_Duel      = 13,
    gEQuestType_Count     = 14
};
TS_DECLARE_PROPERTY_ENUM(gEQuestType)

enum gEQuestStatus : TSI32
{
    gEQuestStatus_Open      = 0,
    gEQuestStatus_Running   = 1,
    gEQuestStatus_Success   = 2,
    gEQuestStatus_Failed    = 3,
    gEQuestStatus_Obsolete  = 4,
    gEQuestStatus_Cancelled = 5,
    gEQuestStatus_Lost      = 6,
    gEQuestStatus_Won       = 7,
    gEQuestStatus_Count     = 8
};
TS_DECLARE_PROPERTY_ENUM(gEQuestStatus)

extern template class GAME_EXPORT bTPropertyContainer<gEQuestType>;
extern template class GAME_EXPORT bTPropertyContainer<gEQuestStatus>;

// The value names without their prefix, indexed by value; the unused quest
// types 9 and 10 have a null entry.
GAME_EXPORT extern char const * const g_strQuestStatus[gEQuestStatus_Count];
GAME_EXPORT extern char const * const g_strQuestType[gEQuestType_Count];
GAME_EXPORT extern char const * const g_strQuestActor[2];

// The log topic of a quest: a localised text whose new keys start
// "quest:QUEST_". Its stream form is its key.
class GAME_EXPORT gCQuestLocString : public eCLocString
{
public:
    using eCLocString::eCLocString;

public:
    bCString GetPrefix() const override;
};
TS_DECLARE_PROPERTY_CLASS_TYPENAME(gCQuestLocString)

template <> class bTPropertyTypeConverter<gCQuestLocString>
{
public:
    static constexpr bool ms_bHasTextForm = true;

    static void   ValueToText(gCQuestLocString const & a_Value, bCString & a_strText) { a_strText = a_Value.GetID(); }
    static TSBool TextToValue(bCString const & a_strText, gCQuestLocString & a_Value)
    {
        a_Value.SetID(a_strText);
        return TSTrue;
    }
};

// What the script "OnQuestChange" gets the address of: the quest's name,
// the new and the old status.
struct gSQuestChange
{
    bCString m_strName;
    TSI32    m_iNewStatus = 0;
    TSI32    m_iOldStatus = 0;
};

class GAME_EXPORT gCQuest : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCQuest, eCDocObject)

public:
    // One line of the quest log: the speaker's focus name ("FO_" + entity
    // name; empty for a plain line) and the text. Stream form: u16 1, the
    // two keys.
    struct GAME_EXPORT SLogEntry
    {
        eCLocString m_Speaker;
        eCLocString m_Text;

        // Both keys equal.
        bool        operator==(SLogEntry const & a_Other) const;
        bCIStream & operator<<(bCIStream & a_Stream);
        bCOStream & operator>>(bCOStream & a_Stream) const;
    };

    // What is to be delivered, killed or reached, by name (a template, an
    // entity or "player"), how many, and the run-time count. Base is the
    // part of a watched stack that does not count; neither copies nor the
    // compiled form (Entity, u32 Amount, u32 Counter) carry it.
    struct GAME_EXPORT gSDeliveryEntity
    {
        gSDeliveryEntity() = default;
        gSDeliveryEntity(gSDeliveryEntity const & a_Source);
        gSDeliveryEntity & operator=(gSDeliveryEntity const & a_Source);

        bCString m_strEntity;
        TSU32    m_u32Amount  = 1;
        TSU32    m_u32Counter = 0;
        TSI32    m_iBase      = 0;

        // Entity, Amount and Counter equal.
        bool        operator==(gSDeliveryEntity const & a_Other) const;
        bCIStream & operator<<(bCIStream & a_Stream);
        bCOStream & operator>>(bCOStream & a_Stream) const;
    };

public:
    static bCString GetClassRawExt();  // ".xqst"
    static bCString GetClassRawPath(); // "#K4:/data/raw/quests/"
    static bCString GetRawFileExtension();

    // The most delivery entities a stored quest may hold.
    static constexpr TSI32 ms_iMaxDeliveryEntities = 65535;

    // The document of the file or the record as a quest (one reference for
    // the caller); null when it does not load, is no quest or holds more
    // delivery entities than a stored quest may (with a fault report).
    static gCQuest * LoadRaw(bCString const & a_strPath);
    static gCQuest * LoadBinary(bCIStream & a_Stream);
    // False, with a fault report, for a quest holding more delivery
    // entities than a stored quest may.
    static bool IsAcceptedDocument(gCQuest const & a_Quest);

public:
    gCQuest();
    ~gCQuest() override;
    gCQuest(gCQuest const &)             = delete;
    gCQuest & operator=(gCQuest const &) = delete;

public:
    TSU16    GetVersion() const override; // 5
    TSBool   OnRead(bCIStream & a_Stream) override;
    TSBool   OnWrite(bCOStream & a_Stream) override;
    bEResult Create() override;
    void     Destroy() override;
    // Run, -1/-1, not silent, the two default overlays.
    bEResult PostInitializeProperties() override;
    bCString GetRawExt() const override;
    bCString GetRawPath() const override;
    // A change of Type from code moves the quest between the manager's
    // type lists.
    TSBool OnNotifyPropertyValueChangedEnterEx(char const * a_pcName, TSBool a_bFromStream) override;
    TSBool OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream) override;

    // The runtime record (see above); always success.
    bEResult ReadRuntimeData(bCIStream & a_Stream);
    bEResult WriteRuntimeData(bCOStream & a_Stream);

    // Open, no activation time, no pending check; and every delivery
    // counter and base 0.
    void Reset();

    // The quest's name (its file title).
    bCString GetName() const;
    // "gui_location_" + the location ID.
    bCString GetIconName() const;
    // The overlay of the actor's type (Client, Target); empty for an index
    // outside the list or an actor of no type.
    bCString GetActorOverlay(TSI32 a_iIndex) const;

    // The status machine: a change the old status allows (Open only with
    // reset, which empties the counters; Running from Open or Lost, needing
    // the world clock for the activation time; Success, Won and Failed from
    // Open or Running; Obsolete from Open; Cancelled and Lost from Running)
    // prints its message with the log topic unless the quest is silent or
    // noMessage is set (in retro mode the manager is told instead), grants
    // the rewards of a success whenever its message is due, runs the status
    // script while the game runs, stores the status and calls the script
    // "OnQuestChange" with the address of a gSQuestChange. False, with
    // nothing changed, for a change not allowed.
    bool SetStatus(gEQuestStatus const & a_enuStatus, bool a_bReset, bool a_bNoMessage);
    // Obsolete when Open, else Failed (or Cancelled); with messages.
    bool SetFailed();
    bool SetCancelled();

    // The findings of the checks, in order, each its own text; empty for a
    // sound quest: the finished quests (unknown names; a chain back to this
    // quest), the log topic's key, the delivery entities (a template for
    // each, amounts above 0), the destination, and what the type asks of
    // them.
    bCString Validate() const;
    // Entity names: the keyword "player" (any case) stands for the
    // session's player (the template "PC_Hero"); every other name is
    // compared exactly.
    // - IsEqualEntity(entity, name): for "player" the player's identifier,
    //   else the entity's name;
    // - IsEqualEntity(name, name): both "player" only while a player
    //   exists; one "player" compares the player's name with the other;
    // - IsEntityDeliveryEntity: some delivery entity's name is equal.
    static bool               IsValidEntityKeyword(bCString const & a_strName);
    static eCEntity *         GetEntityByKeyword(bCString const & a_strName);
    static eCTemplateEntity * GetTemplateEntityByKeyword(bCString const & a_strName);
    static bool               IsEqualEntity(eCEntity const & a_Entity, bCString const & a_strName);
    static bool               IsEqualEntity(bCString const & a_strName1, bCString const & a_strName2);
    bool                      IsEntityDeliveryEntity(bCString const & a_strName) const;

    // Fills the quest from the section "Quest" of an old ini file (Name into
    // a_strName, Type, FinishedQuests, LogTopic, ExperiencePoints, the
    // delivery names, amounts and counters as ";" lists, DestinationEntity
    // and the running time); false when the file does not read. A list is
    // cut at 1,024 entries, with a fault report.
    bool ImportOldData(bCString const & a_strPath, bCString & a_strName);
    void ImportOldData(eCConfigFile const & a_File, bCString & a_strName);

    // The completion check: a final quest only forgets a pending check;
    // with every counter at its amount a Sparring quest is Won, a Duel
    // succeeds while Running, any other known type succeeds. Otherwise,
    // while a dialogue processes its info, the check waits (the quest and
    // the manager flagged); else the progress is printed unless silent:
    // " ( done / total ) topic " once when every amount is 1, else a line
    // per entity whose template can be focused (counter, amount, focus
    // name); Report quests and retro mode print none.
    void CheckDeliveryEntitiesStatus();

    // The watch of the destination's inventory for HasItems and Plunder
    // quests: added once (true also when nothing is to watch; false while
    // the destination or its inventory is missing), with each entity's
    // Base the first Normal stack of its template less its counter. A
    // change of a Normal stack of a delivery template sets the counter to
    // the stack's amount less Base, between 0 and the amount, and checks.
    bool AddInventoryListener();
    bool RemoveInventoryListener();
    void OnInventoryStackChange(gCInventoryStack const * a_pStack);

    // Game events while the game runs: an entity entering or leaving an
    // area, an NPC killed or defeated. Each counts the quest's delivery
    // entities the entity is (and checks), fails or loses the quest as its
    // type asks.
    void OnEnter(eCEntity const & a_Entity, bCString const & a_strArea);
    void OnLeave(eCEntity const & a_Entity, bCString const & a_strArea);
    void OnNPCKilled(eCEntity const & a_Entity);
    void OnNPCDefeated(eCEntity const & a_Entity);

    // Items of HasItems quests in inventories (the first Normal stack of
    // each delivery template): all at their amounts, some of any, and all
    // between two inventories (of any quest type).
    bool HasNPCallRequiredItems(bCPropertyID const & a_EntityID) const;
    bool HasNPCpartOfRequiredItems(bCPropertyID const & a_EntityID) const;
    bool HaveNPCsAllRequiredItems(bCPropertyID const & a_EntityID1, bCPropertyID const & a_EntityID2) const;

    // Status queries:
    // - IsSucceeded: Success or Won;
    // - IsInFinalState (IsFinished): not Open or Running, and a Lost quest
    //   only while some delivery entity's scene entity is dead (a lost fight
    //   runs again while all opponents live); a status of no name is not
    //   final either;
    // - IsOvertime: not for an Open quest; otherwise the elapsed years, then
    //   days, then hours since the activation (unsigned differences) against
    //   the running time, hours reaching it. Without a world clock: a fault
    //   report (once for a quest) and false;
    // - IsInChapterRange: the manager's chapter (0 without a manager)
    //   within StartChapter and EndChapter (-1: no bound);
    // - AreFinishedQuestsFinished: every named quest that exists is final.
    bool IsSucceeded() const;
    bool IsInFinalState() const;
    bool IsFinished() const { return IsInFinalState(); }
    bool IsOvertime() const;
    bool IsInChapterRange() const;
    bool AreFinishedQuestsFinished() const;
    // The delivery entities counted as done (Counter at least Amount, the
    // completion test of the status checks); the number is also stored in
    // a_pDone and the length of the list in a_pTotal, each when not null.
    int GetQuestProgress(int * a_pDone, int * a_pTotal) const;
    // Whether the player has something to report of the quests this one
    // waits for: some named quest that exists and is final has an available
    // Success, Failed or Won info (the info system's
    // IsSuccessOrFailedInfoAvailable). False without quest manager or info
    // system.
    bool AreInfosForFinishedQuestsAvailable() const;

    bool GetDeliveryEntitiesStatusCheckTriggered() const { return m_bStatusCheckTriggered; }
    void SetDeliveryEntitiesStatusCheckTriggered(bool a_bTriggered) { m_bStatusCheckTriggered = a_bTriggered; }

public:
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEQuestType>, Type, m_enuType)
    TS_COMPONENT_PROPERTY(bTObjArray<bCString>, FinishedQuests, m_arrFinishedQuests)
    TS_COMPONENT_PROPERTY(gCQuestLocString, LogTopic, m_LogTopic)
    TS_COMPONENT_PROPERTY(bTObjArray<SLogEntry>, LogText, m_arrLogText)
    TS_COMPONENT_PROPERTY(TSU32, ExperiencePoints, m_u32ExperiencePoints)
    TS_COMPONENT_PROPERTY(bTObjArray<gCModifySkill>, ModifySkillsSuccess, m_arrModifySkillsSuccess)
    TS_COMPONENT_PROPERTY(bTObjArray<gSDeliveryEntity>, DeliveryEntities, m_arrDeliveryEntities)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEWalkMode>, GuideWalkMode, m_enuGuideWalkMode)
    TS_COMPONENT_PROPERTY(bCString, DestinationEntity, m_strDestinationEntity)
    TS_COMPONENT_PROPERTY(TSU32, RunningTimeYears, m_u32RunningTimeYears)
    TS_COMPONENT_PROPERTY(TSU32, RunningTimeDays, m_u32RunningTimeDays)
    TS_COMPONENT_PROPERTY(TSU32, RunningTimeHours, m_u32RunningTimeHours)
    TS_COMPONENT_PROPERTY(bTPropertyContainer<gEInfoLocation>, LocationInfo, m_enuLocationInfo)
    bTPropertyContainer<gEQuestStatus> const & GetStatus() const { return m_enuStatus; }
    bTPropertyContainer<gEQuestStatus> &       AccessStatus() { return m_enuStatus; }
    // Only assigns: the status machine is the quest's own work.
    void SetStatus(bTPropertyContainer<gEQuestStatus> const & a_enuStatus) { m_enuStatus = a_enuStatus; }
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, RunningQuestScript, m_RunningQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, SucceededQuestScript, m_SucceededQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, FailedQuestScript, m_FailedQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, ObsoleteQuestScript, m_ObsoleteQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, CancelledQuestScript, m_CancelledQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, LostQuestScript, m_LostQuestScript)
    TS_COMPONENT_PROPERTY(eCScriptProxyScript, WonQuestScript, m_WonQuestScript)
    TS_COMPONENT_PROPERTY(TSU32, ActivationTime_Year, m_u32ActivationYear)
    TS_COMPONENT_PROPERTY(TSU32, ActivationTime_Day, m_u32ActivationDay)
    TS_COMPONENT_PROPERTY(TSU32, ActivationTime_Hour, m_u32ActivationHour)
    TS_COMPONENT_PROPERTY(TSI32, StartChapter, m_iStartChapter)
    TS_COMPONENT_PROPERTY(TSI32, EndChapter, m_iEndChapter)
    TS_COMPONENT_PROPERTY(bool, Silent, m_bSilent)
    TS_COMPONENT_PROPERTY(bTObjArray<gCQuestActor>, Actors, m_arrActors)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, OverlayClient, m_OverlayClient)
    TS_COMPONENT_PROPERTY(eCGuiBitmapProxy2, OverlayTarget, m_OverlayTarget)

protected:
    static gCQuestManager * GetQuestManager();
    static gCInfoSystem *   GetInfoManager();
    // Scene entities and their components by name or identifier; null when
    // the entity or the component is absent. An entity is dead when it is
    // missing or its NPC component says so (none: alive).
    static eCEntity *           GetEntity(bCString const & a_strName);
    static eCEntity *           GetEntity(bCPropertyID const & a_ID);
    static gCInventory_PS *     GetInventory(bCString const & a_strName);
    static gCInventory_PS *     GetInventory(bCPropertyID const & a_ID);
    static gCNPC_PS *           GetNPC(bCString const & a_strName);
    static gCNPC_PS *           GetNPC(bCPropertyID const & a_ID);
    static bCPropertyID const & GetPropertyIDFromString(bCString const & a_strName);
    static bool                 IsDead(eCEntity const * a_pEntity);
    static bool                 IsDead(bCString const & a_strName);
    static bool                 IsDead(bCPropertyID const & a_ID);

    // No listener, Open, no activation time, no pending check.
    void Invalidate();
    // Counter + 1 for every delivery entity the entity is; one check after.
    void CountDeliveryEntity(eCEntity const & a_Entity);
    void PrintProgress() const;
    void SetArenaStatus(bool a_bRunning) const;
    // The skill changes of a success for the player, then its experience
    // (the script "GiveXP") and the player's comment.
    void GrantRewards();

private:
    bTPropertyContainer<gEQuestType>    m_enuType;
    bTObjArray<bCString>                m_arrFinishedQuests;
    gCQuestLocString                    m_LogTopic;
    bTObjArray<SLogEntry>               m_arrLogText;
    TSU32                               m_u32ExperiencePoints = 0;
    bTObjArray<gCModifySkill>           m_arrModifySkillsSuccess;
    bTObjArray<gSDeliveryEntity>        m_arrDeliveryEntities;
    bTPropertyContainer<gEWalkMode>     m_enuGuideWalkMode;
    bCString                            m_strDestinationEntity;
    TSU32                               m_u32RunningTimeYears = 0;
    TSU32                               m_u32RunningTimeDays  = 0;
    TSU32                               m_u32RunningTimeHours = 0;
    bTPropertyContainer<gEInfoLocation> m_enuLocationInfo;
    bTPropertyContainer<gEQuestStatus>  m_enuStatus;
    eCScriptProxyScript                 m_RunningQuestScript;
    eCScriptProxyScript                 m_SucceededQuestScript;
    eCScriptProxyScript                 m_FailedQuestScript;
    eCScriptProxyScript                 m_ObsoleteQuestScript;
    eCScriptProxyScript                 m_CancelledQuestScript;
    eCScriptProxyScript                 m_LostQuestScript;
    eCScriptProxyScript                 m_WonQuestScript;
    TSU32                               m_u32ActivationYear = 0;
    TSU32                               m_u32ActivationDay  = 0;
    TSU32                               m_u32ActivationHour = 0;
    TSI32                               m_iStartChapter     = 0;
    TSI32                               m_iEndChapter       = 0;
    bool                                m_bSilent           = false;
    bTObjArray<gCQuestActor>            m_arrActors;
    eCGuiBitmapProxy2                   m_OverlayClient;
    eCGuiBitmapProxy2                   m_OverlayTarget;

    gCQuestInventoryListener * m_pInventoryListener = nullptr;
    gCInventory_PS *           m_pWatchedInventory  = nullptr;

    bool         m_bStatusCheckTriggered = false;
    mutable bool m_bClockFaultReported   = false;
};

TS_DECLARE_PROPERTY_TYPENAME(gCQuest::SLogEntry, "struct gCQuest::SLogEntry")
TS_DECLARE_PROPERTY_TYPENAME(gCQuest::gSDeliveryEntity, "struct gCQuest::gSDeliveryEntity")

// A log line's text form is its text key; its raw form a "Value" element
// with the attributes "Speaker" and "Text" (the keys).
template <> class GAME_EXPORT bTPropertyTypeConverter<gCQuest::SLogEntry>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static constexpr bool ms_bNodeForm    = true;

    static void   ValueToText(gCQuest::SLogEntry const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gCQuest::SLogEntry & a_Value);
    static void   ValueToNode(gCQuest::SLogEntry const & a_Value, bCXMLParserNode & a_Node);
    static TSBool NodeToValue(bCXMLParserNode const & a_Node, gCQuest::SLogEntry & a_Value);
};

// A delivery entity's text form is its name; its raw form a "Value"
// element with the attributes "Entity" and "Amount" (decimal; 1 when
// absent). A raw element without "Entity" does not read.
template <> class GAME_EXPORT bTPropertyTypeConverter<gCQuest::gSDeliveryEntity>
{
public:
    static constexpr bool ms_bHasTextForm = true;
    static constexpr bool ms_bNodeForm    = true;

    static void   ValueToText(gCQuest::gSDeliveryEntity const & a_Value, bCString & a_strText);
    static TSBool TextToValue(bCString const & a_strText, gCQuest::gSDeliveryEntity & a_Value);
    static void   ValueToNode(gCQuest::gSDeliveryEntity const & a_Value, bCXMLParserNode & a_Node);
    static TSBool NodeToValue(bCXMLParserNode const & a_Node, gCQuest::gSDeliveryEntity & a_Value);
};

#endif

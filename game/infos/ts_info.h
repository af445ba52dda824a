#ifndef TS_INFO_H_INCLUDED
#define TS_INFO_H_INCLUDED

// gCInfo: one dialogue info, a document (".xinf" in "#K4:/data/raw/infos/")
// that belongs to an owner entity. Its condition type is a built-in
// availability test, mostly on its quest; its conditions must all hold for
// it to be offered; its commands run in order when it is chosen. It also
// carries a little run-time state (given, running, current command) that
// the save game keeps through the runtime record.
//
// Stored forms:
//   raw      the document's properties, then one "Command" child per
//            command and one "Condition" child per condition, each the
//            object's XML form;
//   compiled the property object, then u16 1, the command sequence and the
//            condition sequence, each: u16 1, i32 count, the objects;
//   runtime  u16 1 (not checked), bool InfoGiven, i32
//            CurrentInfoCommandIndex, bool InfoIsRunnig.
// Reading a sequence whose count cannot be there (negative, or more objects
// than the bytes left can hold) fails the stream and leaves the sequence
// empty; a sequence of another version ends the reading of the info's own
// block (both sequences empty), and the record's size frame puts the stream
// behind the info. Reading the raw form replaces the sequences.
//
// The info holds one reference on each command and condition. Parent and
// child pointers hold none: the info system keeps them consistent. Main
// thread only.

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/io/archivesystem/ts_docobject.h"
#include "game/infos/ts_infocommandtype.h"
#include "game_export.h"

class CFXTable;
class bCIStream;
class bCOStream;
class bCPropertyID;
class eCEntity;
class eCDynamicEntity;
class gCInfoCommand;
class gCInfoCondition;
class gCInfoSystem;
class gCNPC_PS;
class gCQuest;
class gCRuntimeInfo;
struct SDialogDescription;
template <typename K, typename V> class bTObjMap;

// How an info is offered.
enum gEInfoType : TSI32
{
    gEInfoType_Refuse    = 0,
    gEInfoType_Important = 1,
    gEInfoType_News      = 2,
    gEInfoType_Info      = 3,
    gEInfoType_Parent    = 4,
    gEInfoType_Comment   = 5
};
TS_DECLARE_PROPERTY_ENUM(gEInfoType)

// The built-in availability test of an info.
enum gEInfoCondType : TSI32
{
    gEInfoCondType_Crime          = 0,
    gEInfoCondType_Duel           = 1,
    gEInfoCondType_Hello          = 2,
    gEInfoCondType_General        = 3,
    gEInfoCondType_Overtime       = 4,
    gEInfoCondType_Open           = 5,
    gEInfoCondType_Activator      = 6,
    gEInfoCondType_Running        = 7,
    gEInfoCondType_Delivery       = 8,
    gEInfoCondType_PartDelivery   = 9,
    gEInfoCondType_Success        = 10,
    gEInfoCondType_DoCancel       = 11,
    gEInfoCondType_Failed         = 12,
    gEInfoCondType_Cancelled      = 13,
    gEInfoCondType_Join           = 14,
    gEInfoCondType_Dismiss        = 15,
    gEInfoCondType_Trade          = 17,
    gEInfoCondType_PickPocket     = 18,
    gEInfoCondType_Ready          = 19,
    gEInfoCondType_Lost           = 20,
    gEInfoCondType_Reactivator    = 21,
    gEInfoCondType_Won            = 22,
    gEInfoCondType_MasterThief    = 23,
    gEInfoCondType_FirstWarn      = 26,
    gEInfoCondType_SecondWarn     = 27,
    gEInfoCondType_MobJoin        = 28,
    gEInfoCondType_SlaveJoin      = 29,
    gEInfoCondType_LongTimeNoSee  = 30,
    gEInfoCondType_PoliticalCrime = 32,
    gEInfoCondType_MobDismiss     = 33,
    gEInfoCondType_Wait           = 34,
    gEInfoCondType_Heal           = 35,
    gEInfoCondType_NothingToSay   = 50,
    gEInfoCondType_End            = 51,
    gEInfoCondType_Back           = 52,
    gEInfoCondType_NotYetFinished = 53,
    gEInfoCondType_Finished       = 54
};
TS_DECLARE_PROPERTY_ENUM(gEInfoCondType)

// What the NPC-status condition asks of a character.
enum gEInfoNPCStatus : TSI32
{
    gEInfoNPCStatus_Alive             = 0,
    gEInfoNPCStatus_UnHarmed          = 1,
    gEInfoNPCStatus_Defeated          = 2,
    gEInfoNPCStatus_Dead              = 3,
    gEInfoNPCStatus_TalkedToPlayer    = 4,
    gEInfoNPCStatus_NotTalkedToPlayer = 5
};
TS_DECLARE_PROPERTY_ENUM(gEInfoNPCStatus)

class GAME_EXPORT gCInfo : public eCDocObject
{
    TS_DECLARE_PROPERTYOBJECT(gCInfo, eCDocObject)

public:
    static bCString GetClassRawExt();  // ".xinf"
    static bCString GetClassRawPath(); // "#K4:/data/raw/infos/"
    static bCString GetRawFileExtension() { return GetClassRawExt(); }

    // The document of the file or the record as an info (one reference for
    // the caller); null when it does not load or is no info.
    static gCInfo * LoadRaw(bCString const & a_strPath);
    static gCInfo * LoadBinary(bCIStream & a_Stream);

    // "Alive" ... "NotTalkedToPlayer"; "<invalid>" for any other value.
    static bCString NPCstatusToString(gEInfoNPCStatus a_enuStatus);
    // The exact word back; -1 for anything else.
    static gEInfoNPCStatus StringToNPCstatus(bCString const & a_strStatus);

    // The NPC component of the scene entity of that name or identifier.
    static gCNPC_PS * GetNPC(bCString const & a_strName);
    static gCNPC_PS * GetNPC(bCPropertyID const & a_ID);
    // The session's player; null without a session.
    static eCDynamicEntity * GetPlayer();

public:
    gCInfo();
    // An empty info that then copies the source (OnCopyFrom).
    gCInfo(gCInfo const & a_Source);
    gCInfo & operator=(gCInfo const &) = delete;
    ~gCInfo() override;

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnDeserialize(bCXMLParserNode * a_pNode) override;
    TSBool OnSerialize(bCXMLParserNode * a_pNode) override;
    TSBool OnRead(bCIStream & a_Stream) override;
    // As the base; a record whose own block was cut short by a sequence of
    // another version still loads (its frame puts the stream behind it).
    bEDoNotOverwriteMethod Read(bCIStream & a_Stream) override;
    TSBool                 OnWrite(bCOStream & a_Stream) override;
    bEResult               Create() override;
    void                   Destroy() override;
    TSBool                 OnCopyFrom(bCObjectBase const & a_Source) override;
    bEResult               PostInitializeProperties() override;
    bCString               GetRawExt() const override;
    bCString               GetRawPath() const override;
    // The editor's entries: one per command, one per condition, then the
    // two "New:" entries (ts_infoeditrecords.h).
    TSI32                  GetNativePropertyCount() const override;
    bCPropertyConverterPtr GetNativePropertyAt(TSI32 a_iIndex) override;

    // The runtime record; always success (a short record fails the stream
    // and leaves the fields as they were).
    virtual bEResult ReadRuntimeData(bCIStream & a_Stream);
    virtual bEResult WriteRuntimeData(bCOStream & a_Stream);

public:
    // --- properties (setters announce the change) ---

    bCString const &                      GetName() const { return m_strName; }
    bCString &                            AccessName() { return m_strName; }
    void                                  SetName(bCString const & a_strValue);
    TSI32 const &                         GetMainSortID() const { return m_iMainSortID; }
    TSI32 &                               AccessMainSortID() { return m_iMainSortID; }
    void                                  SetMainSortID(TSI32 const & a_iValue);
    TSU32 const &                         GetSortID() const { return m_u32SortID; }
    TSU32 &                               AccessSortID() { return m_u32SortID; }
    void                                  SetSortID(TSU32 const & a_u32Value);
    bCString const &                      GetOwner() const { return m_strOwner; }
    bCString &                            AccessOwner() { return m_strOwner; }
    void                                  SetOwner(bCString const & a_strValue);
    bool const &                          GetInfoGiven() const { return m_bInfoGiven; }
    bool &                                AccessInfoGiven() { return m_bInfoGiven; }
    void                                  SetInfoGiven(bool const & a_bValue);
    bCString const &                      GetParent() const { return m_strParent; }
    bCString &                            AccessParent() { return m_strParent; }
    void                                  SetParent(bCString const & a_strValue);
    bCString const &                      GetQuest() const { return m_strQuest; }
    bCString &                            AccessQuest() { return m_strQuest; }
    void                                  SetQuest(bCString const & a_strValue);
    gEInfoCondType                        GetConditionType() const { return m_enuConditionType.GetValue(); }
    bTPropertyContainer<gEInfoCondType> & AccessConditionType() { return m_enuConditionType; }
    void                                  SetConditionType(gEInfoCondType const & a_enuValue);
    gEInfoType                            GetType() const { return m_enuType.GetValue(); }
    bTPropertyContainer<gEInfoType> &     AccessType() { return m_enuType; }
    void                                  SetType(gEInfoType const & a_enuValue);
    TSI32 const &                         GetGoldCost() const { return m_iGoldCost; }
    TSI32 &                               AccessGoldCost() { return m_iGoldCost; }
    void                                  SetGoldCost(TSI32 const & a_iValue);
    TSI32 const &                         GetLearnPointCost() const { return m_iLearnPointCost; }
    TSI32 &                               AccessLearnPointCost() { return m_iLearnPointCost; }
    void                                  SetLearnPointCost(TSI32 const & a_iValue);
    bool const &                          GetClearChildren() const { return m_bClearChildren; }
    bool &                                AccessClearChildren() { return m_bClearChildren; }
    void                                  SetClearChildren(bool const & a_bValue);
    bool const &                          GetPermanent() const { return m_bPermanent; }
    bool &                                AccessPermanent() { return m_bPermanent; }
    void                                  SetPermanent(bool const & a_bValue);
    bCString const &                      GetFolder() const { return m_strFolder; }
    bCString &                            AccessFolder() { return m_strFolder; }
    void                                  SetFolder(bCString const & a_strValue);
    TSI32 const &                         GetCurrentInfoCommandIndex() const { return m_iCurrentInfoCommandIndex; }
    TSI32 &                               AccessCurrentInfoCommandIndex() { return m_iCurrentInfoCommandIndex; }
    void                                  SetCurrentInfoCommandIndex(TSI32 const & a_iValue);
    bool const &                          GetInfoIsRunnig() const { return m_bInfoIsRunnig; }
    bool &                                AccessInfoIsRunnig() { return m_bInfoIsRunnig; }
    void                                  SetInfoIsRunnig(bool const & a_bValue);
    TSI32 const &                         GetStartChapter() const { return m_iStartChapter; }
    TSI32 &                               AccessStartChapter() { return m_iStartChapter; }
    void                                  SetStartChapter(TSI32 const & a_iValue);
    TSI32 const &                         GetEndChapter() const { return m_iEndChapter; }
    TSI32 &                               AccessEndChapter() { return m_iEndChapter; }
    void                                  SetEndChapter(TSI32 const & a_iValue);

public:
    // --- parent and children ---

    gCInfo *                     GetParentInfo() const { return m_pParentInfo; }
    bTValArray<gCInfo *> const & GetChildInfos() const { return m_arrChildInfos; }
    bool                         IsChildInfo() const { return !m_strParent.IsEmpty(); }
    void                         AddChildInfo(gCInfo * a_pChild);
    void                         RemoveChildInfo(gCInfo * a_pChild);
    // Links this info to the info its Parent names (through the info system,
    // which is told of a change); nothing without an info system.
    void RefreshParentChildInfos();

    // --- the command sequence ---

    int             GetComSeqItemCount() const { return m_arrCommands.GetCount(); }
    bool            IsValidComSeqIndex(int a_iIndex) const;
    gCInfoCommand * GetComSeqItem(int a_iIndex) const;
    // The last occurrence; -1 when absent.
    int GetComSeqItemIndex(gCInfoCommand * a_pCommand) const;
    // Each gives the new index, or -1: a null command; an id without a
    // class, or a failed creation; a name that is unknown or names an id of
    // 59 and above.
    int  InsertComSeqItem(gCInfoCommand * a_pCommand);
    int  InsertComSeqItem(gEInfoCommand a_enuType);
    int  InsertComSeqItem(bCString a_strName);
    bool RemoveComSeqItem(int a_iIndex);
    bool RemoveComSeqItem(gCInfoCommand * a_pCommand);
    void RemoveAllComSeqItems();
    // New slots are empty; cut elements are released.
    void SetComSeqItemCount(int a_iCount);
    bool ExchangeComSeqItems(int a_iFirst, int a_iSecond);
    bool SetComSeqItemIndex(gCInfoCommand * a_pCommand, int a_iIndex);
    void ReadCompiledComSeq(bCIStream & a_Stream);
    void WriteCompiledComSeq(bCOStream & a_Stream) const;
    bool IsValidComSeq(bCString & a_strMessages, gCInfo const & a_Info) const;

    // --- the condition sequence ---

    int               GetCondSeqItemCount() const { return m_arrConditions.GetCount(); }
    bool              IsValidCondSeqIndex(int a_iIndex) const;
    gCInfoCondition * GetCondSeqItem(int a_iIndex) const;
    int               GetCondSeqItemIndex(gCInfoCondition * a_pCondition) const;
    int               InsertCondSeqItem(gCInfoCondition * a_pCondition);
    bool              RemoveCondSeqItem(int a_iIndex);
    bool              RemoveCondSeqItem(gCInfoCondition * a_pCondition);
    void              RemoveAllCondSeqItems();
    void              SetCondSeqItemCount(int a_iCount);
    bool              ExchangeCondSeqItems(int a_iFirst, int a_iSecond);
    bool              SetCondSeqItemIndex(gCInfoCondition * a_pCondition, int a_iIndex);
    void              ReadCompiledCondSeq(bCIStream & a_Stream);
    void              WriteCompiledCondSeq(bCOStream & a_Stream) const;
    // Appends every condition's messages; always true.
    bool IsValidCondSeq(bCString & a_strMessages, gCInfo const & a_Info) const;

    // --- the running info ---

    gCRuntimeInfo * GetRuntimeInfo() const { return m_pRuntimeInfo; }
    void            CreateRuntimeInfo(bool a_bProcess);
    bool            StartRuntimeInfo();
    // Forgets the running info without stopping it.
    void ResetRuntimeInfo() { m_pRuntimeInfo = nullptr; }

    // --- queries ---

    // Not given, inside the chapter range (no quest manager counts as
    // chapter 0), and AreConditionsFulfilled.
    bool       IsAvailable();
    bool       AreConditionsFulfilled();
    bool       IsDead(eCEntity * a_pEntity) const;
    bool       IsOwnerPlayer() const;
    eCEntity * GetEntityByName(bCString const & a_strName) const;
    // "player", "npc" (case ignored) or an entity name; nothing while no
    // game runs.
    eCEntity * GetEntityByKeyword(bCString const & a_strKeyword) const;
    // "npc" none, "player" the player's template, another word its template.
    eCEntity * GetTemplateEntityByKeyword(bCString const & a_strKeyword) const;
    // "player", "npc" (case ignored), or the name of a template.
    bool IsValidEntityKeyword(bCString const & a_strKeyword) const;
    // 99999 unless both are geometry entities; a quarter of the distance to
    // an NPC. The identifier and entity forms give the plain distance, and
    // 99999 too when either is not a geometry entity in the scene.
    float GetDistOwnerToEntity(bCString const & a_strName) const;
    float GetDistOwnerToEntity(bCPropertyID const & a_ID) const;
    float GetDistOwnerToEntity(eCEntity const & a_Entity) const;

    int             GetCurrentGoldCost() const;
    bCUnicodeString GetTitle() const;
    bCUnicodeString GetDialogDescription(SDialogDescription * a_pDescription);
    bCString        Validate();
    // Every command's rows of the info localisation table, then those of
    // every child info, in list order; true.
    bool UpdateTable(CFXTable & a_Table, bTObjMap<bCString, int> & a_mapUnconfirmed, int & a_iOrder,
                     int & a_iSerial) const;

protected:
    gEInfoCommand GetComSeqCommand(bCString const & a_strName);
    void          DestroyComSeq() { RemoveAllComSeqItems(); }
    void          DestroyCondSeq() { RemoveAllCondSeqItems(); }
    void          InvalidateComSeq() {}
    void          InvalidateCondSeq() {}
    void          DestroyRuntimeInfo();
    // Forgets the running info and the parent pointer.
    void Invalidate();

private:
    // The built-in test of the condition type; false, after the trace, when
    // the quest it needs is not there.
    bool IsConditionTypeFulfilled();
    // The rows of the condition types that test the info's quest, and the
    // delivery test of the quest's type.
    bool IsQuestRowFulfilled(gCQuest const & a_Quest) const;
    bool IsQuestDelivered(gCQuest const & a_Quest) const;
    void StopOwnRuntimeInfo();

private:
    bCString                            m_strName;
    TSI32                               m_iMainSortID = 0;
    TSU32                               m_u32SortID   = 0;
    bCString                            m_strOwner;
    bool                                m_bInfoGiven = false;
    bCString                            m_strParent;
    bCString                            m_strQuest;
    bTPropertyContainer<gEInfoCondType> m_enuConditionType;
    bTPropertyContainer<gEInfoType>     m_enuType;
    TSI32                               m_iGoldCost       = 0;
    TSI32                               m_iLearnPointCost = 0;
    bool                                m_bClearChildren  = false;
    bool                                m_bPermanent      = false;
    bCString                            m_strFolder;
    TSI32                               m_iCurrentInfoCommandIndex = 0;
    bool                                m_bInfoIsRunnig            = false;
    TSI32                               m_iStartChapter            = 0;
    TSI32                               m_iEndChapter              = 0;

    bTValArray<gCInfoCommand *>   m_arrCommands;
    bTValArray<gCInfoCondition *> m_arrConditions;
    gCRuntimeInfo *               m_pRuntimeInfo = nullptr;
    gCInfo *                      m_pParentInfo  = nullptr;
    bTValArray<gCInfo *>          m_arrChildInfos;
    // The last OnRead stopped at a sequence of another version.
    bool m_bOwnBlockCut = false;
};

#endif

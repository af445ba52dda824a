#ifndef TS_QUESTMANAGER_H_INCLUDED
#define TS_QUESTMANAGER_H_INCLUDED

// gCQuestManager: the component (level 40) that holds the quest library.
// After start-up it reads the compiled quest library
// ("#K4:/data/compiled/library/compiled_quests.bin", raw documents
// "#K4:/data/raw/quests/*.xqst"); the documents are taken from the last to
// the first, and of two documents with one key the later one stays. A quest
// is found by its name without regard to case; each is also listed by its
// type. The game makes it at start-up; GetInstance answers null while the
// application is not initialised.
//
// Save block: u16 3, u32 chapter, u32 n, n x (quest key, runtime record),
// the quests in library order. Reading takes every version: 0 and 1 hold
// nothing more, 2 no chapter; a record of a key the library does not hold
// is read into a quest that is dropped. A count the bytes left cannot hold
// fails the read with a fault report (the chunk's frame keeps the save
// loading).
//
// It has no processor of its own: the info system's frame asks it to watch
// the inventories of new item quests, to run the completion checks that
// waited for a dialogue, and (in retro mode) to show at most one notice a
// second that the quest log has new lines.

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_types.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/quests/ts_quest.h"
#include "game_export.h"

#include <vector>

class eCEntity;
class eCStatistic;
struct eSDocArchiveConfig;

class GAME_EXPORT gCQuestManager : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCQuestManager, eCEngineComponentBase)

public:
    // Null while the application is not initialised or without the module.
    static gCQuestManager * GetInstance();

    gCQuestManager();
    ~gCQuestManager() override;

public:
    TSU16    GetVersion() const override; // 3
    bEResult PostInitialize() override;   // the retro setting, then the quests
    bEResult Shutdown() override;         // lets the quests go
    // Chapter 0, no pending check, no retro mode, no new log text.
    void          Destroy() override;
    eCStatistic * CreateStatistics() override;

public:
    TSU32 GetCurrentChapter() const { return m_u32CurrentChapter; }
    // A new chapter: the info system drops its running infos outside it,
    // and quests whose last chapter lies before it close (Open ones become
    // Obsolete, Running ones Cancelled; noMessage passed on). The current
    // chapter again does nothing.
    void SetCurrentChapter(TSU32 a_u32Chapter, TSBool a_bNoMessage);
    void SyncronizeToChapter(TSU32 a_u32Chapter, TSBool a_bNoMessage);
    // Reads the quests afresh; false, keeping the library, when the library
    // cannot be read.
    TSBool ReadQuests();
    // Where the library is: the compiled quests and the raw folder.
    static eSDocArchiveConfig GetLibraryConfig();
    // The quest of the name (any case); null when there is none.
    gCQuest * GetQuest(bCString const & a_strName) const;
    TSI32     GetQuestCount() const { return m_Library.GetCount(); }
    // Takes a reference and lists the quest by its type; false for null, a
    // quest without a name or a name the library holds. The second form
    // first gives the quest the name as its file title.
    TSBool AddQuest(gCQuest * a_pQuest);
    TSBool AddQuest(gCQuest * a_pQuest, bCString const & a_strName);
    // Takes the quest out of its type's list and the library (which lets it
    // go); false for null or an unknown name.
    TSBool RemoveQuest(gCQuest * a_pQuest);
    TSBool RemoveQuest(bCString const & a_strName);
    // The quest under a new name, which every quest's finished quests
    // follow; false for equal names, an unknown old or a taken new name.
    TSBool RenameQuest(bCString const & a_strOldName, bCString const & a_strNewName);
    // The quest of the name, read from its raw document when the library
    // lacks it (or, on reload, afresh); null when the document does not
    // load or its name is taken.
    gCQuest * LoadRawQuest(bCString const & a_strName, TSBool a_bReload);
    // The quest's raw document in the raw folder or another; false for an
    // unknown name or a failed write.
    TSBool SaveRawQuest(bCString const & a_strName);
    TSBool SaveRawQuestAs(bCString const & a_strName, bCString const & a_strFolder);
    // The library in its own order.
    gCQuest * const * QuestBegin() const { return m_Library.begin(); }
    gCQuest * const * QuestEnd() const { return m_Library.end(); }
    // The quests that are not silent and have succeeded or been won.
    TSI32 GetQuestCount_Succeeded() const;
    // The quests of the type; 0 for a type outside 0 to 13.
    TSI32 GetQuestCount(gEQuestType a_enuType) const;
    // The quests of all types, the type lists in type order; null outside.
    gCQuest * GetQuestAt(TSI32 a_iIndex) const;

    // Status changes by name or quest (false for an unknown name or null,
    // else the status machine's answer): OpenQuest (any status; resets the
    // counters, with messages), RunQuest (only an Open quest), SucceedQuest
    // and FailQuest (Open or Running), CloseQuest (Open becomes Obsolete,
    // Running Cancelled; noMessage passed on).
    TSBool OpenQuest(bCString const & a_strName);
    TSBool OpenQuest(gCQuest * a_pQuest);
    TSBool RunQuest(bCString const & a_strName);
    TSBool RunQuest(gCQuest * a_pQuest);
    TSBool SucceedQuest(bCString const & a_strName);
    TSBool SucceedQuest(gCQuest * a_pQuest);
    TSBool FailQuest(bCString const & a_strName);
    TSBool FailQuest(gCQuest * a_pQuest);
    TSBool CloseQuest(bCString const & a_strName, TSBool a_bNoMessage);
    TSBool CloseQuest(gCQuest * a_pQuest, TSBool a_bNoMessage);
    // Closes, with messages, every quest of the type whose destination has
    // exactly that name.
    void CloseQuests(gEQuestType a_enuType, bCString const & a_strDestination);
    // Appends the actor unless an equal one is there (false then, or for an
    // unknown quest); removes the equal actor (false when there is none).
    TSBool InsertQuestActor(bCString const & a_strQuest, gCQuestActor const & a_Actor);
    TSBool RemoveQuestActor(bCString const & a_strQuest, gCQuestActor const & a_Actor);
    // Every quest back to its document state.
    void ResetQuests();

    // Events, passed to the quests they concern (each true): an entity
    // entering an area (EnterArea quests), the player leaving one (Arena,
    // then Sparring quests), an NPC killed (every quest, then the info
    // system) or defeated (every quest).
    TSBool OnEnter(eCEntity const & a_Entity, bCString const & a_strArea);
    TSBool OnLeave(eCEntity const & a_Entity, bCString const & a_strArea);
    TSBool OnNPCKilled(eCEntity const & a_Entity);
    TSBool OnNPCDefeated(eCEntity const & a_Entity);

    // The frame's work (the info system calls it): every quest's inventory
    // watch; the postponed completion checks once no dialogue processes
    // its info (the flag stays while some quest still waits); the retro
    // notice "GO_NewLogText", at most once in a second of frame time, for
    // the log texts added since the last frame (the flag is cleared always).
    TSBool AddInventoryListeners();
    void   CheckTriggeredDeliveryEntitiesStatusChecks();
    void   RunTextOutputs();
    bool   GetDeliveryEntitiesStatusCheckTriggered() const { return m_bStatusCheckTriggered; }
    void   SetDeliveryEntitiesStatusCheckTriggered(bool a_bTriggered) { m_bStatusCheckTriggered = a_bTriggered; }

    // Retro mode: quest messages are not printed; the manager is told that
    // a log text was added instead.
    bool GetRetroQuestMessageSystemActivated() const { return m_bRetroMessages; }
    void SetRetroQuestMessageSystemActivated(bool a_bActivated) { m_bRetroMessages = a_bActivated; }
    void SetLogTextAddedForQuest() { m_bLogTextAdded = true; }
    bool GetLogTextAddedForQuest() const { return m_bLogTextAdded; }

protected:
    friend class gCQuest;
    // A quest of the library leaves the list of its type before its type
    // changes from code and joins the new one after (the quest calls them).
    void RemoveQuestByType(gCQuest const & a_Quest);
    void AddQuestByType(gCQuest & a_Quest);
    // Into or out of the library by name (a quest of no name is neither; a
    // key already used keeps its quest); true when the library changed.
    bool RegisterQuestByName(gCQuest & a_Quest);
    bool UnregisterQuestByName(gCQuest const & a_Quest);

    bEResult ReadSaveGame(bCIStream & a_Stream) override;
    bEResult WriteSaveGame(bCOStream & a_Stream) override;

protected:
    void Invalidate();

private:
    void Clear();

    eTDocObjectMap<gCQuest> m_Library;
    std::vector<gCQuest *>  m_arrByType[gEQuestType_Count];
    TSU32                   m_u32CurrentChapter     = 0;
    bool                    m_bRetroMessages        = false;
    bool                    m_bLogTextAdded         = false;
    bool                    m_bStatusCheckTriggered = false;
};

#endif

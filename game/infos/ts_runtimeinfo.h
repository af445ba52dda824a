#ifndef TS_RUNTIMEINFO_H_INCLUDED
#define TS_RUNTIMEINFO_H_INCLUDED

// gCRuntimeInfo: the execution state of one info while it is on offer or
// carried out: the position in its command sequence, whether the command
// there is still in progress, whether the info was refused. Only the info
// system creates and deletes running infos; the info document points to its
// running info and forgets it when the running info is destroyed. No
// reference is held on the info (the library owns it).
//
// Process executes the command at the current position; a command that
// finishes is followed by the next at once (OnCommandCompleted), one in
// progress leaves the running info waiting until the dialogue script state
// reports completion. Before the first command the info's checks and price
// run (PrepareExecute); a refusal sets a refusal state whose completion
// (with the abort flag) finishes the info. A refusal that can set no state
// (no player, or no inventory or skills for a price) is finished in the
// info system's next frame as a refusal, so that the dialogue never waits
// for a completion that cannot come. A price is checked before the party
// checks and charged after them, so a refused service costs nothing.
// A delivery info hands over its quest's items or reports to it after its
// first command; a finished dialogue info starts, cancels or logs its quest.

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class bCPropertyID;
class eCEntity;
class gCInfo;
class gCInfoCommand;
class gCQuest;
class gCQuestManager;
enum gEStackType : TSI32;

class GAME_EXPORT gCRuntimeInfo
{
public:
    // Current index 0, not waiting, not aborted, no info, processing on.
    gCRuntimeInfo();
    gCRuntimeInfo(gCRuntimeInfo const &)             = delete;
    gCRuntimeInfo & operator=(gCRuntimeInfo const &) = delete;
    // As Destroy.
    virtual ~gCRuntimeInfo();

public:
    // Reset.
    void     Create();
    void     SetInfoPS(gCInfo * a_pInfo) { m_pInfo = a_pInfo; }
    gCInfo * GetInfoPS() const { return m_pInfo; }
    int      GetCurrentCommandIndex() const { return m_iCurrentCommandIndex; }
    bool     IsWaiting() const { return m_bWaiting; }
    bool     IsAborted() const { return m_bAborted; }
    bool     IsProcessingEnabled() const { return m_bProcessingEnabled; }
    void     EnableProcessing(bool a_bEnable) { m_bProcessingEnabled = a_bEnable; }

    // Refuse and Parent infos, PartDelivery and Back conditions, Permanent
    // infos and infos the player owns are never marked as given; false
    // without an info.
    bool IsPermanent() const;
    // The info exists and names a parent.
    bool IsChildInfo() const;
    // The info's command sequence check; true without an info.
    bool IsValid(bCString & a_strMessages) const;

    // Executes the command at the current position (see above).
    void Process();
    // The current command finished (abort: a refusal state finished).
    // False when the info was finished here without going on.
    bool OnCommandCompleted(bool a_bAbort);
    // The quest items of a delivery info, after its first command: a
    // HasItems quest gets what is still owed from the player; a Delivery
    // info then reports to its quest by type (a report counted; a defeat,
    // brought NPC or duel succeeded and its characters stopped; a guiding
    // succeeded). False when the info is no delivery or names no quest.
    bool OnDelivery();
    // The consequences of a finished dialogue info: the party scripts of
    // the Join, Dismiss, MobJoin, SlaveJoin, MobDismiss and Wait infos with
    // the partner, a Duel's fight and comment forgotten, a warning's guard
    // status and distance; an Activator or Reactivator runs its quest and
    // starts its guiding, bringing or arena, a DoCancel cancels it. Then the
    // info's Say and Think lines join its quest's log, each once.
    void OnEndInfo();
    // Refused before its first command without a refusal state: the info
    // system finishes it as a refusal in its next frame.
    bool             IsRefusedWithoutState() const { return m_bRefusedWithoutState; }
    gCQuestManager * GetQuestManager() const;

    // The info's keyword resolution ("player", "npc", an entity name); null
    // without an info.
    eCEntity * GetEntityByKeyword(bCString const & a_strKeyword) const;
    // The scene entity of the name; null without a scene.
    eCEntity * GetEntity(bCString const & a_strName) const;
    eCEntity * GetEntity(bCPropertyID const & a_ID) const;
    // That entity's identifier; empty when there is none.
    bCPropertyID GetEntityID(bCString const & a_strName) const;
    // The scene entity named by the info's Owner; null without an info.
    eCEntity * GetOwnerEntity() const;

    // The entity's inventory made to hold at least that many items of the
    // template in stacks of the type (the missing ones created): the
    // stack's index; -1 without an inventory or when nothing can be made.
    int AssureItems(eCEntity * a_pEntity, bCPropertyID const & a_Item, int a_iAmount, gEStackType a_enuType);
    // The info system's item transfer of the same form.
    bool Give(eCEntity * a_pFrom, eCEntity * a_pTo, int a_iStackIndex, int a_iAmount);
    bool Give(bCPropertyID const & a_From, bCPropertyID const & a_To, bCPropertyID const & a_Item,
              TSU32 const & a_u32Amount);

protected:
    // The checks and price before the first command: false when the info
    // may not run; a refusal state set clears a_bOk.
    bool PrepareExecute(bool & a_bOk);
    // One command: the first of a fresh run checks first (a failure aborts
    // the info and counts as finished); true when the command finished.
    bool Execute(gCInfoCommand * a_pCommand, bool a_bResumed);
    // Position 0, not waiting, not aborted; the commands' proxies reset.
    void Reset();
    // Processing on, no info, Reset; the info is not told.
    void Invalidate();
    // The info forgets its running info, then Invalidate.
    void Destroy();

private:
    int      m_iCurrentCommandIndex = 0;
    bool     m_bWaiting             = false;
    bool     m_bAborted             = false;
    gCInfo * m_pInfo                = nullptr;
    bool     m_bProcessingEnabled   = true;
    bool     m_bRefusedWithoutState = false;

    // One position on, mirrored in the info.
    void Advance();
    // The quest the info names; null when none or unknown.
    gCQuest * GetInfoQuest() const;
    // "StopBringNPC" for every delivery entity of the quest, whose dialogue
    // then offers no party, mob or slavery; a missing one is traced.
    void StopBringingDeliveryEntities(gCQuest & a_Quest, char const * a_pcOperation) const;
    // The guiding, bringing and arena scripts of a quest just run.
    void StartQuestOfInfo(gCQuest & a_Quest, eCEntity * a_pPartner) const;
    // The info's Say and Think lines appended to the quest's log (none
    // without a quest), and its AddLogText lines to the quest they name or
    // else that one, each unless there.
    void AddLogEntries(gCQuest * a_pQuest) const;
};

#endif

#ifndef TS_INFOSYSTEM_H_INCLUDED
#define TS_INFOSYSTEM_H_INCLUDED

// gCInfoSystem: the dialogue runtime, owned by the info module and reached
// through gCInfoModule::GetInstance()->GetSystem(). What is here: the
// library of infos (by their lower-case name), the running infos that infos
// create and stop, the parent-changed callback, the children test, the
// forced next info, the game variables, the notes about characters (NPC
// infos), the end scripts, the save-game block, and the start and end of a
// dialogue with the offer of infos it builds. The choices are shown on the
// HUD's dialogue page (11); the game has no HUD module yet, so the running
// game shows none. Main thread only.
//
// Save-game block (little-endian):
//   u16 1 (not checked on reading)
//   u32 info count; per info its name (string) and runtime record
//   u32 running count; per running info the name of its info
//   the first and the second partner as identifiers (empty for none)
//   i32 current index; bool child mode, running, end after info, in
//   dialogue state
//   u8 1 (variables), u8 1, u32 count, per variable name and i32 value in
//   the variables' array order, then bool unsorted
//   u32 NPC info count; per note the entity proxy, u32 location, u32 kind
//   and the description's key
// Reading parses the whole block first: a block that is cut short or holds
// a count that cannot be there fails with a fault report and leaves the
// state as it was. Otherwise the system is reset and takes the block: an
// info of an unknown name is passed over, so is an unknown running info,
// and a partner no scene entity has is none.

#include <vector>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_result.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_scriptproxy.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game_export.h"

class bCIStream;
class bCOStream;
class bCPropertyID;
class eCEntity;
class eCTemplateEntity;
class gCInfo;
class gCQuest;
class gCRuntimeInfo;
struct gSNPCInfo;
template <typename K, typename V> class bTArrayMap;

class GAME_EXPORT gCInfoSystem
{
public:
    // A script to run when the dialogue ends, with the entities of the two
    // names and the parameter.
    struct gSInfoSytemEndScript
    {
        eCScriptProxyScript m_Script;
        bCString            m_strSelf;
        bCString            m_strOther;
        TSI32               m_iParameter = 0;
    };

    // Told when an info's parent changes (info, old parent, new parent).
    using gFInfoParentChanged = void (*)(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew);

public:
    gCInfoSystem();
    gCInfoSystem(gCInfoSystem const &)             = delete;
    gCInfoSystem & operator=(gCInfoSystem const &) = delete;

    // The block above. Reading a damaged block is reported and fails, the
    // state kept; writing always succeeds.
    virtual bEResult ReadSaveGame(bCIStream & a_Stream);
    virtual bEResult WriteSaveGame(bCOStream & a_Stream);
    // After a load: a dialogue the save holds waiting for the player's
    // choice (running, with running infos, the world entity in the
    // selection state) shows its choices again, as the game showed them
    // when it was saved; without that the dialogue would run on with no
    // page to end it. Nothing otherwise.
    void ResumeLoadedDialogue();
    virtual ~gCInfoSystem();

public:
    // Clears the state (running infos, library, dialogue, game variables,
    // callback), loads the library and links parents and children; always
    // true (a library that does not load leaves the library empty).
    bool Load();
    // Imports the raw documents again and links parents and children;
    // false, with the library unchanged, when the import fails.
    bool ReloadRawInfos();
    // For a new game and before a save is read: the game variables go, every
    // info forgets its running info and is neither given nor running nor
    // past its first command, and the running infos are deleted. The NPC
    // infos stay.
    void Reset();
    // No dialogue runs while the library is not read.
    bool IsRunning() const { return m_bRunning; }
    // The frame: while a dialogue runs, an empty offer ends it, a current
    // running info refused without a state is finished as a refusal, and
    // otherwise the current running info is processed when its info is
    // neither an Info nor a Parent info (those advance through their
    // commands alone) and its processing is on. Then the quest manager's
    // frame: inventory watches, the waiting completion checks, the retro
    // notice.
    void Process();

    // --- the library ---

    eTDocObjectMap<gCInfo> &       GetAllInfos() { return m_Library; }
    eTDocObjectMap<gCInfo> const & GetAllInfos() const { return m_Library; }
    // The info of the name (case ignored; tried as given, then trimmed);
    // null for an empty library or an unknown name.
    gCInfo * GetInfoPS(bCString const & a_strName) const;
    // Links every info of the library to its parent.
    void RefreshParentChildInfos();

    // --- editing the library ---

    // A new info under the first free name of name, name0, name1, ...,
    // sorted behind every other (SortID one above the highest); the library
    // holds it.
    gCInfo * CreateInfo(bCString const & a_strName);
    // The children's parent is emptied and their links refreshed, then the
    // info's own; then the library releases it. False for an unknown name.
    bool RemoveInfo(bCString const & a_strName);
    // Exchanges the SortIDs of two different infos of the same type,
    // condition type and player ownership whose SortIDs differ; otherwise
    // false and nothing changes.
    bool SwapInfos(bCString const & a_strFirst, bCString const & a_strSecond);
    // The info of the name, its raw document read again when asked; else
    // the raw document of that title is loaded and added under the name.
    // Null when there is none, or when an info of the document's own Name
    // is in the library already.
    gCInfo * LoadRawInfo(bCString const & a_strName, bool a_bReload);
    // Save the info's raw document (into the folder given); false for an
    // unknown name.
    bool SaveRawInfo(bCString const & a_strName) const;
    bool SaveRawInfoAs(bCString const & a_strName, bCString const & a_strFolder) const;
    // The largest SortID of the library; 0 for an empty one.
    TSU32 GetHighestSortID() const;
    // The localisation export: every top-level info (library order) writes
    // its commands' rows, and those of its children, into the "info" table;
    // keys no command confirmed leave the table, which is then exported.
    // False without an "info" table.
    bool UpdateTable();

    // --- running infos ---

    // A new running info for the info, reset and listed; null for an info
    // that is not valid as an object.
    gCRuntimeInfo * CreateInfo(gCInfo const & a_Info);
    // Destroys, deletes and unlists the running info; false when it is not
    // listed (looked up from the end).
    bool StopInfo(gCRuntimeInfo * a_pRuntimeInfo);
    // Stops every running info.
    void DeleteRunningInfos();
    int  GetRunningInfoCount() const { return m_arrRunningInfos.GetCount(); }
    // The running infos in their order (during a dialogue: the offer).
    bTValArray<gCRuntimeInfo *> const & GetRunningInfos() const { return m_arrRunningInfos; }
    // The running info is listed.
    bool IsRunningInfo(gCRuntimeInfo const * a_pRuntimeInfo) const;
    // Counts every change of the running list: a caller that holds a
    // running info across a call that may rebuild the list compares it.
    TSU32 GetRunningInfoRebuildCount() const { return m_u32RunningRebuilds; }
    // Processes a listed running info whose processing is off; false for
    // one not listed.
    bool ProcessInfo(gCRuntimeInfo * a_pRuntimeInfo);
    bool EnableInfoProcessing(gCRuntimeInfo * a_pRuntimeInfo, bool a_bEnable);
    // The running info's check; an unknown one appends "gCInfoSystem: Info
    // is not available!" and gives false.
    bool IsValid(gCRuntimeInfo const * a_pRuntimeInfo, bCString & a_strMessages) const;

    // Some child of the info is available and is not a Back info.
    bool AreChildInfosAvailable(gCInfo const & a_Info);

    void SetInfoParentChangedCallback(gFInfoParentChanged a_fnCallback) { m_fnParentChanged = a_fnCallback; }
    // Calls the parent-changed callback when one is set.
    void NotifyParentChanged(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew);

    // --- the dialogue ---

    // Starts a dialogue of the two (the player becomes the first partner):
    // the end scripts left over go, the offer is built (the first available
    // Refuse and Important info, every News, Info and Parent info of the
    // second partner, else of the first). No info: the dialogue ends, false.
    // Only End infos: the dialogue ends; the result is whether it still
    // runs. A first info that is no dialogue choice, or a single one, is
    // processed at once; otherwise the choices are shown. True.
    bool StartInfoSystem(eCEntity & a_First, eCEntity & a_Second);
    // Ends the dialogue. In child mode (unless forced or ending after the
    // info) it goes back to the top-level choices first, when there are
    // any. Otherwise the partners that are not the player have talked to
    // the player (their dialogue components), the world entity's dialogue
    // state becomes "IS_2_Idle_Closed" (when there is one), the dialogue
    // state is cleared and the end scripts run.
    void EndInfoSystem(gCInfo * a_pInfo, bool a_bForce);
    // The player chose the info: its running info becomes current and is
    // processed, then the script "OnInfo" gets the address of the info's
    // name. False when the info is not on offer.
    bool ExecuteDialogInfo(gCInfo * a_pInfo);
    // The running info has finished: its consequences (in a dialogue
    // state), then a forced next info, the end of the dialogue, or the next
    // offer (children, the parent's children, or the top level).
    void OnInfoFinished(gCRuntimeInfo const * a_pRuntimeInfo);
    // Starts the first available Comment info of the character, ending the
    // dialogue after it; false when it has none.
    bool StartComment(eCEntity * a_pNPC);
    // The speaker of the current info (the partner that owns it) and the
    // one spoken to.
    eCEntity * GetCurrentSelf() const;
    eCEntity * GetCurrentOther() const;
    // The End command's mark: the dialogue ends after the current info.
    void OnEndInfoSystem() { m_bEndAfterInfo = true; }
    void SetChildMode(bool a_bChildMode) { m_bChildMode = a_bChildMode; }
    // The running info at the current index; null when there is none.
    gCRuntimeInfo * GetCurrentInfo() const { return GetRunningInfo(m_iCurrentIndex); }
    // The infos on offer are the running infos.
    int      GetAvailableInfoCount() const { return GetRunningInfoCount(); }
    gCInfo * GetAvailableInfo(int a_iIndex) const;
    // Info and Parent infos are dialogue choices.
    bool IsDialogInfo(gCInfo const & a_Info) const;
    bool IsParentInfoAvailable(gCInfo & a_Info) const;

    // Appends a copy; true.
    bool AddInfoSystemEndScript(gSInfoSytemEndScript & a_Script);
    // Runs the scripts in order with the entities of their names, then
    // empties the list; true.
    bool ProcessInfoSystemEndScriptList();
    bool ResetInfoSystemEndScriptList(); // true
    int  GetInfoSystemEndScriptCount() const { return static_cast<int>(m_arrEndScripts.size()); }

    // Stops the world entity's script unit and sets the dialogue state on
    // it, remembering whether it is one of the two running states
    // ("IS_2_Running_ProcessInfo", "IS_2_Running_SelectInfo"); nothing
    // without a world entity with a routine.
    void OnInfoStarted(bCString const & a_strState);
    // Stores the info to run after the current one; true.
    bool             ForceAsNextInfo(bCString const & a_strName);
    bCString const & GetForcedNextInfo() const { return m_strForcedNextInfo; }
    // The dialogue partners (the player first when it takes part); none
    // while no dialogue runs or when the entity is gone.
    eCEntity * GetDialogPartner1() const;
    eCEntity * GetDialogPartner2() const;
    // The partner that is not the player: the second when the first is the
    // player, else the first.
    eCEntity * GetDialogPartnerNPC() const;
    int        GetCurrentIndex() const { return m_iCurrentIndex; }
    bool       IsChildMode() const { return m_bChildMode; }
    bool       IsEndAfterInfo() const { return m_bEndAfterInfo; }
    bool       IsInDialogueState() const { return m_bInDialogueState; }
    // The running info at that position; null out of range.
    gCRuntimeInfo * GetRunningInfo(int a_iIndex) const;

    // Item transfer between two inventories, reported in the game log when
    // the player gives or receives. By stack: n = the amount, at most the
    // stack's; gold ("It_Gold", any case) given to anyone but the player is
    // deleted from the giver, everything else moves into the receiver's
    // Normal stacks. False without either inventory, without the stack or
    // its template, or when the move fails. The other forms find the
    // giver's first Normal stack of the template (by template, by the
    // template's identifier, or with the two entities by identifier).
    static bool Give(eCEntity * a_pFrom, eCEntity * a_pTo, int a_iStackIndex, int a_iAmount);
    static bool Give(eCEntity * a_pFrom, eCEntity * a_pTo, eCTemplateEntity const * a_pItem, TSU32 a_u32Amount);
    static bool Give(eCEntity * a_pFrom, eCEntity * a_pTo, bCPropertyID const & a_Item, TSU32 a_u32Amount);
    static bool Give(bCPropertyID const & a_From, bCPropertyID const & a_To, bCPropertyID const & a_Item,
                     TSU32 const & a_u32Amount);

    // The order of the offer: between two dialogue choices (Info, Parent)
    // the main sort ID, else the type; then the condition type; an info of
    // another owner before the player's; then the SortID. -1, 0 or 1; an
    // empty element comes last.
    static int CompareInfos(gCInfo const * a_pLeft, gCInfo const * a_pRight);

    // --- questions about a character's infos ---
    // Each walks the character's list by owner (the player's when it has
    // none) with the player and the character as partners for the
    // availability tests, and restores the partners before it answers.

    // An available Important info, unless an available Refuse info that is
    // no NothingToSay and not the player's own comes first.
    bool HasImportantInfo(eCEntity * a_pNPC);
    // An available top-level info that is no Comment, Back or End info.
    bool HasInfos(eCEntity * a_pNPC);
    // An available Comment info, when there is no important one.
    bool HasCommentInfo(eCEntity * a_pNPC);
    bool HasNewsInfo(eCEntity * a_pNPC);
    bool HasRefuseInfo(eCEntity * a_pNPC);
    // Some info of the library that names the quest, of condition type
    // Success, Failed or Won, is available (library order).
    bool IsSuccessOrFailedInfoAvailable(gCQuest const & a_Quest) const;
    // The chapter changed: running infos whose chapter range (-1: no bound)
    // leaves it out are removed, last first.
    void SyncronizeToChapter(TSU32 a_u32Chapter);

    // --- game variables: names compare case-sensitively ---

    bool SetGameVariable(bCString const & a_strName, int a_iValue); // true
    // False, with the value untouched, for an unknown name.
    bool GetGameVariable(bCString const & a_strName, int & a_iValue) const;
    bool GameVariableExists(bCString const & a_strName) const;
    // False for an unknown name.
    bool RemoveGameVariable(bCString const & a_strName);
    void ClearGameVariables();
    // In array order: insertion order until a search sorts them by name.
    bTArrayMap<bCString, TSI32> const & GetGameVariables() const;

    // --- notes about characters ---

    // Replaces the description of the last equal note, or appends.
    void AddNPCInfo(gSNPCInfo const & a_Info);
    // Removes the last equal note.
    void RemoveNPCInfo(gSNPCInfo const & a_Info);
    // Removes every note of that character; true.
    bool         OnNPCKilled(eCEntity const & a_Entity);
    unsigned int GetNPCInfoCount() const;
    // A shared empty note for an index outside the list.
    gSNPCInfo const & GetNPCInfo(int a_iIndex) const;

protected:
    // With a library: the info of the lower-cased name (not trimmed); with
    // an empty one: the info of the first running info of exactly that
    // name.
    gCInfo * GetInfo(bCString const & a_strName) const;
    // The lists of infos by owner name, in library order; the player's
    // infos are appended to every other owner's list.
    void BuildMapInfosByOwners();
    // Appends a running info for each info offered by the owner named
    // second (else first): of those whose child state is the one asked and
    // which are available, the first Refuse and the first Important info
    // when asked, every News info when asked, and every Info and Parent
    // info; sorted, with one of each of End, Trade, MasterThief,
    // NothingToSay, Join, Dismiss, Wait, MobJoin, MobDismiss and SlaveJoin,
    // and without NothingToSay infos while another kind is offered.
    void GetInfoList(bCString const & a_strFirst, bCString const & a_strSecond, bool a_bChildMode, bool a_bWithRefuse,
                     bool a_bWithImportant, bool a_bWithNews);
    // Appends a running info for each available Info child of the parent
    // owned by a partner; sorted when more than one.
    void GetChildInfoList(gCInfo const & a_Parent);
    // Every running info is of condition type End (true for none).
    bool AreOnlyEndInfosAvailable() const;
    // The character's list by owner, else the player's; null without one.
    std::vector<gCInfo *> const * InfosOfOwner(eCEntity const * a_pNPC) const;
    // An available info of the type in the character's list.
    bool HasInfoOfType(eCEntity * a_pNPC, int a_iType);
    // With the HUD and the world entity's routine: stops the routine, sets
    // the selection state and opens the dialogue page; else nothing.
    void ShowDialogManager();
    // Closes the dialogue page when there is a HUD.
    void HideDialogManager();
    // The first running info processed when it is the only End info left,
    // the only one, or no dialogue choice; otherwise the choices shown.
    void ProcessOffer();

    // Reads the archive (imports the raw documents with a_bImportRaw); on
    // success the library holds its infos, each named after its file title,
    // taken from the last document to the first; on failure it is
    // unchanged and the result is false.
    bool LoadInfos(bool a_bImportRaw);

private:
    void ProcessRunningInfo();
    struct gSVariables;
    gSVariables *                     m_pVariables         = nullptr;
    bool                              m_bRunning           = false;
    int                               m_iCurrentIndex      = 0;
    bool                              m_bChildMode         = false;
    bool                              m_bEndAfterInfo      = false;
    bool                              m_bInDialogueState   = false;
    TSU32                             m_u32RunningRebuilds = 0;
    eTDocObjectMap<gCInfo>            m_Library;
    bTValArray<gCRuntimeInfo *>       m_arrRunningInfos;
    std::vector<gSInfoSytemEndScript> m_arrEndScripts;
    gFInfoParentChanged               m_fnParentChanged = nullptr;
    bCString                          m_strForcedNextInfo;
};

#endif

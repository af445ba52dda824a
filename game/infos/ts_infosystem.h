#ifndef TS_INFOSYSTEM_H_INCLUDED
#define TS_INFOSYSTEM_H_INCLUDED

// gCInfoSystem: the dialogue runtime, owned by the info module and reached
// through gCInfoModule::GetInstance()->GetSystem(). What is here: the
// library of infos (by their lower-case name), the running infos that infos
// create and stop, the parent-changed callback, the children test, the
// forced next info, and the game variables. No dialogue runs yet: there are
// no partners, OnInfoStarted has no world entity to set a state on, and Load
// does not read a library (it empties the state and answers true, as it
// does when its library cannot be read). The dialogue flow completes the
// class. Main thread only.

#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game_export.h"

class eCEntity;
class gCInfo;
class gCRuntimeInfo;

class GAME_EXPORT gCInfoSystem
{
public:
    // Told when an info's parent changes (info, old parent, new parent).
    using gFInfoParentChanged = void (*)(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew);

public:
    gCInfoSystem();
    gCInfoSystem(gCInfoSystem const &)             = delete;
    gCInfoSystem & operator=(gCInfoSystem const &) = delete;
    virtual ~gCInfoSystem();

public:
    // Clears the state (running infos, library, dialogue, game variables,
    // callback), loads the library and links parents and children; always
    // true (a library that does not load leaves the library empty).
    bool Load();
    // Imports the raw documents again and links parents and children;
    // false, with the library unchanged, when the import fails.
    bool ReloadRawInfos();
    // For a new game and before a save is read: the game variables go and
    // no dialogue runs.
    void Reset();
    // No dialogue runs while the library is not read.
    bool IsRunning() const { return m_bRunning; }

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
    int  GetRunningInfoCount() const { return static_cast<int>(m_arrRunningInfos.size()); }

    // Some child of the info is available and is not a Back info.
    bool AreChildInfosAvailable(gCInfo const & a_Info);

    void SetInfoParentChangedCallback(gFInfoParentChanged a_fnCallback) { m_fnParentChanged = a_fnCallback; }
    // Calls the parent-changed callback when one is set.
    void NotifyParentChanged(gCInfo * a_pInfo, gCInfo * a_pOld, gCInfo * a_pNew);

    // --- the dialogue ---

    // Sets the dialogue script state on the world entity; there is no world
    // entity to set it on yet, so nothing happens.
    void OnInfoStarted(bCString const & a_strState);
    // Stores the info to run after the current one; true.
    bool             ForceAsNextInfo(bCString const & a_strName);
    bCString const & GetForcedNextInfo() const { return m_strForcedNextInfo; }
    // The dialogue partners; none while no dialogue runs.
    eCEntity * GetDialogPartner1() const { return nullptr; }
    eCEntity * GetDialogPartner2() const { return nullptr; }
    // The partner that is not the player; none while no dialogue runs.
    eCEntity * GetDialogPartnerNPC() const { return nullptr; }

    // --- game variables: names compare case-sensitively ---

    bool SetGameVariable(bCString const & a_strName, int a_iValue); // true
    bool GetGameVariable(bCString const & a_strName, int & a_iValue) const;
    bool GameVariableExists(bCString const & a_strName) const;
    void ClearGameVariables();

protected:
    // Reads the archive (imports the raw documents with a_bImportRaw); on
    // success the library holds its infos, each named after its file title,
    // taken from the last document to the first; on failure it is
    // unchanged and the result is false.
    bool LoadInfos(bool a_bImportRaw);

private:
    struct gSVariables;
    gSVariables *                m_pVariables = nullptr;
    bool                         m_bRunning   = false;
    eTDocObjectMap<gCInfo>       m_Library;
    std::vector<gCRuntimeInfo *> m_arrRunningInfos;
    gFInfoParentChanged          m_fnParentChanged = nullptr;
    bCString                     m_strForcedNextInfo;
};

#endif

#ifndef TS_COMBATADMIN_H_INCLUDED
#define TS_COMBATADMIN_H_INCLUDED

// gCCombatAdmin: the game component (level 40) that owns the combat library,
// every combat species by its name (without regard to case). After start-up
// it loads the library ("#K4:/data/compiled/library/compiled_combatspecies.bin",
// raw documents "#K4:/data/raw/library/combatspecies/*.xcs"); of two
// documents of one name the later one stays. Outside the editor it watches
// the raw folder: a changed ".xcs" file (any case) is noted on the watcher
// thread and reloaded on the main thread in the next frame (processing
// bucket 48, mask 16), each name once per frame however often it changed.
//
// Only the list of changed names is shared with the watcher thread; it and
// its lock are process-wide and live to the end of the process, as does the
// file-change listener, which holds no state: a notification that arrives
// while the admin shuts down never reaches a freed object. Process takes
// the list out under the lock and reloads outside it, so the watcher thread
// never waits on file reads; a notification that arrives meanwhile is
// handled in the next frame.
//
// A reload keeps the species object and replaces its styles, moves and fight
// AIs: whoever keeps one of them (a running move's style) holds its own
// reference. A raw file that cannot be read leaves the species as it was; a
// readable file that holds no species leaves it without elements, with a
// fault report naming the file. The admin writes nothing into save games.

#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "engine/io/archivesystem/ts_docobjectmap.h"
#include "game/combat/ts_combatspecies.h"
#include "game_export.h"

struct SRKFileChangeEx;

class GAME_EXPORT gCCombatAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCCombatAdmin, eCEngineComponentBase)

public:
    typedef eTDocObjectMap<gCCombatSpecies> CSpeciesMap;
    typedef gCCombatSpecies * const *       CIterator;

    static constexpr TSU8  ms_u8ProcessingPriority = 48;
    static constexpr TSU32 ms_u32ProcessingMask    = 16;

public:
    // Null while the application is not initialised or without the module.
    static gCCombatAdmin * GetInstance();

    // Registers with the module registry and the processor.
    gCCombatAdmin();
    ~gCCombatAdmin() override;

public:
    bEResult Create() override;
    void     Destroy() override;        // lets every species go
    bEResult Initialize() override;     // 1 when valid, else 5
    bEResult PostInitialize() override; // loads; watches the raw folder outside the editor
    bEResult Shutdown() override;       // stops watching, then Destroy
    void     Process() override;        // reloads the changed species

public:
    // The species of the name (any case); null when there is none.
    gCCombatSpecies * GetSpecies(bCString const & a_strName) const;
    TSI32             GetSpeciesCount() const;
    CIterator         GetIteratorBegin() const;
    CIterator         GetIteratorEnd() const;
    // Nothing when the name is taken; else the species gets the name as its
    // title and the map a reference.
    void AddSpecies(gCCombatSpecies * a_pSpecies, bCString const & a_strName);
    void RemoveSpecies(gCCombatSpecies * a_pSpecies);
    // False for equal names, an unknown old name or a taken new name.
    TSBool RenameSpecies(bCString const & a_strOldName, bCString const & a_strNewName);
    // The species of the name (read again from its raw file first when
    // asked), else the raw file "<name>.xcs" loaded and added; null when it
    // does not load.
    gCCombatSpecies * LoadRawSpecies(bCString const & a_strName, TSBool a_bReload);
    TSBool            SaveRawSpecies(bCString const & a_strName);
    TSBool            SaveRawSpeciesAs(bCString const & a_strName, bCString const & a_strFolder);
    // The whole library anew; false, keeping the map, when it cannot be read.
    TSBool LoadSpecieses();
    // Whether the file-change listener is registered.
    TSBool IsWatching() const { return m_bWatching; }

    // What the file system's watcher thread calls: a changed ".xcs" file
    // (any case) notes its title once; anything else is ignored.
    static void OnSpeciesFileChanged(SRKFileChangeEx const & a_Change);

protected:
    // Notes the name unless it is noted already (under the lock).
    static void SetSpeciesFileDirty(bCString const & a_strName);
    // The names noted and not yet reloaded, in order (under the lock).
    static std::vector<bCString> GetChangedSpeciesNames();
    void                         Invalidate() { m_bWatching = TSFalse; }

private:
    void ReloadSpecies(gCCombatSpecies & a_Species);

    eTOwnedProcessible<gCCombatAdmin> m_Processor{ms_u8ProcessingPriority, ms_u32ProcessingMask};
    CSpeciesMap                       m_mapSpecies;
    TSBool                            m_bWatching = TSFalse;
};

#endif

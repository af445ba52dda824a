#ifndef TS_WORLD_H_INCLUDED
#define TS_WORLD_H_INCLUDED

// gCWorld: a world of a project, a processible element with the file
// "<name>.wrl" and three ini files found by name beside it:
//   "<name>_local.ini"   the world's settings: [Start] PositionX, PositionY,
//                        PositionZ (centimetres) and Yaw (degrees), where a
//                        new game puts the player;
//   "<name>_editor.ini"  the editor's settings (no editor reads them yet; the
//                        load events name the file);
//   "<name>_sectors.ini" the sector list: [SystemSectors] one key per system
//                        sector; [Sectors] one key per ordinary sector, its
//                        value "true" when it is enabled ("false" otherwise).
// A missing ini file counts as empty.
//
// Activate loads the world in three passes and sends world event 1 for each
// step (gCWorldEventSource): -1 before the first pass, then pass 0 "World"
// (the three ini files), pass 1 "SystemSectors" (each system sector with its
// layers), pass 2 "Sectors" (each enabled sector with its layers; the
// disabled ones are loaded without their layers, which load when they are
// enabled). A sector that does not load is reported by its reader and left
// out. A world whose list names no system sector gets one in memory
// ("<name>_System"). The system sector's first layer is the system layer
// (made in memory when it has none); the system temporary layer lives in
// memory with the world. Then the world becomes the current world, its
// project the current project, "World_MCP" is made (CreateWorldMCP) and
// engine message 0 (world activated) goes out.
//
// Releasing the data sends engine message 1, refuses new entities, releases
// every sector and layer (engine messages 11 and 12 for each), stops being
// the current world and sends engine message 2.
//
// Entities are made in the system layer, temporary ones in the temporary
// layer; all factories answer null while the world is not active or refuses
// new entities. Names of sectors compare with ASCII case folding.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/base/ts_processibleelement.h"
#include "engine/components/scene/core/ts_contextbase.h"
#include "game_export.h"

class bCMatrix;
class eCDynamicEntity;
class eCEntity;
class eCTemplateEntity;
class gCDynamicLayer;
class gCProject;
class gCSector;

class GAME_EXPORT gCWorld : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCWorld, eCProcessibleElement)

public:
    static constexpr TSI32 ms_iPassCount = 3;
    // The world entity's name.
    static char const * const ms_pcWorldEntityName; // "World_MCP"

    // The active world; null when none.
    static gCWorld * GetCurrentWorld();

public:
    gCWorld();
    // The data goes.
    ~gCWorld() override;

public:
    TSU16    GetVersion() const override;     // 1
    bCString GetFileExt() const override;     // ".wrl"
    bCString GetFileType() const override;    // "World"
    TSU16    GetFileVersion() const override; // 1
    // Activated (while it saves: holds its data).
    TSBool IsActive() const override;
    TSBool IsDataAvailable() const override;
    TSBool OnReleaseData() override;
    // The world file and every sector with a file of its own.
    TSBool Save() override;

    // See above; false when the world has no data and no file to load it
    // from. Activating an active world does nothing and answers true.
    TSBool Activate();
    // Releases the data and activates the world anew from its files: the
    // state of a new game.
    TSBool Restart();

    gCProject * GetProject() const { return m_pProject; }
    void        SetProject(gCProject * a_pProject) { m_pProject = a_pProject; }

    // --- sectors and layers ---------------------------------------------------------------
    TSI32      GetSectorCount() const { return m_arrSectors.GetCount(); }
    gCSector * GetSectorAt(TSI32 a_iIndex) const; // null outside
    // By file base name, letters of either case (ASCII) alike.
    gCSector * GetSector(bCString const & a_strName) const;
    // Enables or disables the sector of that name; false (nothing changes)
    // without one. The status of a sector that does not exist is false.
    TSBool     SetSectorStatus(bCString const & a_strName, TSBool a_bEnabled);
    TSBool     GetSectorStatus(bCString const & a_strName) const;
    gCSector * GetSectorForEntity(eCEntity const * a_pEntity) const;
    // The first system sector; null before activation.
    gCSector *       GetSystemSector() const;
    gCDynamicLayer * GetSystemLayer() const;
    gCDynamicLayer * GetSystemTempLayer() const { return m_pTempLayer; }
    // The system sector and its layers are loaded.
    TSBool HasSystemLayers() const;
    // The sector's data goes and it leaves the world; false when it is not
    // one of the world's.
    TSBool RemoveSector(gCSector * a_pSector);
    // Adds a sector (the world takes a reference); ordinary sectors are
    // listed as enabled. For worlds built in memory.
    TSBool AddSector(gCSector * a_pSector);

    // EnumEntities' flag: only what a world's files and saves keep, so the
    // temporary layer and entities marked temporary are passed over.
    static constexpr TSU32 ms_u32EnumPersistentOnly = 1;

    // Calls the callback for every entity of every sector's layers in
    // sector order, then for the temporary layer's; stops when it answers
    // false (then false). See ms_u32EnumPersistentOnly; other flag bits
    // change nothing.
    TSBool EnumEntities(eCContextBase::eFEnumEntities a_pfnCallback, void * a_pUser, TSU32 a_u32Flags) const;

    // --- the world entity and the factories --------------------------------------------------
    // "World_MCP" of this world; null when there is none.
    eCDynamicEntity * GetWorldEntity() const;
    // See the type's comment; null when there is no world entity and none can
    // be made.
    eCDynamicEntity * CreateWorldMCP();
    eCDynamicEntity * CreateDynamicEntity();
    // With one new component of each named class (classes that are unknown,
    // make no component or repeat a type are passed over).
    eCDynamicEntity * CreateDynamicEntity(bTObjArray<bCString> const & a_arrPropertySetClasses);
    eCDynamicEntity * CreateTempDynamicEntity();
    eCDynamicEntity * CreateTempDynamicEntity(bCString const & a_strClassName);
    // A new child of the parent built from the template: made by the
    // parent's context when it has one, else made in the system layer and
    // moved under the parent. Its creator is the template. Null when the
    // parent is no geometry entity or the world refuses new entities.
    eCDynamicEntity * CreateChildEntityFromTemplate(eCEntity * a_pParent, eCTemplateEntity const * a_pTemplate);
    // A new entity built from the template in the system layer, named when
    // the name is not empty, placed at the matrix, else at the reference
    // entity, else where the template leaves it.
    eCDynamicEntity * Spawn(eCTemplateEntity const * a_pTemplate, eCEntity const * a_pReference,
                            bCString const & a_strName, bCMatrix const * a_pMatrix);
    // New entities are refused while set (the world sets it while it
    // releases its data).
    void   SetRefuseEntities(TSBool a_bRefuse) { m_bRefuseEntities = a_bRefuse; }
    TSBool IsRefusingEntities() const { return m_bRefuseEntities; }

    // --- settings ----------------------------------------------------------------------------
    bCVector const & GetStartPosition() const { return m_vecStartPosition; }
    TSF32            GetStartYaw() const { return m_fStartYaw; }

private:
    void   SendLoadEvent(TSI32 a_iPass, TSI32 a_iItem, TSI32 a_iItemCount, char const * a_pcPass,
                         bCString const & a_strItem);
    void   ReadSettings();
    void   ReadSectorList(bTObjArray<bCString> & a_arrSystem, bTObjArray<bCString> & a_arrSectors,
                          bTObjArray<TSBool> & a_arrEnabled);
    TSBool LoadSector(bCString const & a_strName, TSBool a_bSystem, TSBool a_bLayers);
    void   EnsureSystemLayers();
    void   ReleaseSectors();

    gCProject *            m_pProject = nullptr;
    bTPtrArray<gCSector *> m_arrSectors;
    gCDynamicLayer *       m_pTempLayer      = nullptr;
    TSBool                 m_bActivated      = TSFalse;
    TSBool                 m_bRefuseEntities = TSFalse;
    TSBool                 m_bSaving         = TSFalse;
    bCVector               m_vecStartPosition{0.0f, 0.0f, 0.0f};
    TSF32                  m_fStartYaw = 0.0f;
};

#endif

#ifndef TS_SECTOR_H_INCLUDED
#define TS_SECTOR_H_INCLUDED

// gCSector: a part of a world, a processible element with the file
// "<name>.sec". Its properties name its dynamic layers ("Layers", the base
// names of their ".lrent" files) and whether it is a system sector. Its data
// are those layers: LoadLayers reads each layer's file and data file, and
// releasing the sector's data (engine messages 11 and 12 with the sector)
// releases them. A layer that does not load is reported by its reader and
// left out; the others load.
//
// Layers made at run time (InsertNewDynamicLayer) live in memory with the
// sector; in a sector with a file of its own they are made persistable in
// the sector's folder and listed, so that Save writes them.
//
// The two static switches concern every sector. The speed-up switch is only
// recorded: it concerns static layers, which the game has none of yet. With
// activation off, Enable
// only records the state and leaves the layers as they are. With it on, a
// sector whose layers were not loaded (loaded disabled) loads them when it is
// enabled.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_ptrarray.h"
#include "engine/components/base/ts_processibleelement.h"
#include "game/layers/ts_layerbase.h"
#include "game_export.h"

class eCEntity;
class gCDynamicLayer;

class GAME_EXPORT gCSector : public eCProcessibleElement
{
    TS_DECLARE_PROPERTYOBJECT(gCSector, eCProcessibleElement)

public:
    static void   EnableSectorSpeedup(TSBool a_bEnable);
    static TSBool IsSectorSpeedupEnabled();
    static void   EnableSectorActivation(TSBool a_bEnable);
    static TSBool IsSectorActivationEnabled();

public:
    gCSector();
    // The layers go.
    ~gCSector() override;

public:
    TSU16    GetVersion() const override;     // 1
    bCString GetFileExt() const override;     // ".sec"
    bCString GetFileType() const override;    // "Sector"
    TSU16    GetFileVersion() const override; // 1
    TSBool   IsDataAvailable() const override;
    TSBool   OnReleaseData() override;
    // The sector file, then every persistable layer.
    TSBool Save() override;

    // Loads every listed layer that is not loaded yet; false when one of
    // them did not load. The callback hears of each layer before it loads.
    typedef void (*gFLayerProgress)(gCSector const & a_Sector, bCString const & a_strLayer, void * a_pUser);
    TSBool LoadLayers(gFLayerProgress a_pfnProgress = nullptr, void * a_pUser = nullptr);

    TSBool IsSysSector() const { return m_bIsSystemSector; }
    void   SetSysSector(TSBool a_bSystem) { m_bIsSystemSector = a_bSystem; }
    // Whether the entity belongs to the tree of one of the sector's layers.
    TSBool ContainsEntity(eCEntity const & a_Entity) const;
    void   Enable(TSBool a_bEnable);
    TSBool IsEnabled() const { return m_bEnabled; }

    TSI32            GetDynamicLayerCount() const { return m_arrLayers.GetCount(); }
    gCDynamicLayer * GetDynamicLayerAt(TSI32 a_iIndex) const; // null outside
    // Null when there is none or the sector's data is not loaded (names
    // compare with ASCII case folding).
    gCDynamicLayer * GetDynamicLayer(bCString const & a_strName) const;
    // The layer of that name when the sector's data is loaded and has one;
    // else a new layer of the type, inserted; null when it cannot be made or
    // the sector has no data.
    gCDynamicLayer * InsertNewDynamicLayer(bCString const & a_strName, gEEntityType a_enuType);
    // Adds a layer made elsewhere, with its data, in memory (not listed); the
    // sector takes a reference. False when it has no data or the sector one
    // of its name.
    TSBool AddDynamicLayer(gCDynamicLayer * a_pLayer);
    // The layer's data goes and it leaves the sector (and its list); false
    // when it is not one of the sector's.
    TSBool RemoveDynamicLayer(gCDynamicLayer * a_pLayer);

    bTObjArray<bCString> const & GetLayerNames() const { return m_arrLayerNames; }
    void                         AddLayerName(bCString const & a_strName) { m_arrLayerNames.Add(a_strName); }

public:
    TSBool               m_bIsSystemSector = TSFalse;
    bTObjArray<bCString> m_arrLayerNames;

private:
    void ReleaseLayers();

    bTPtrArray<gCDynamicLayer *> m_arrLayers;
    TSBool                       m_bEnabled = TSTrue;
};

#endif

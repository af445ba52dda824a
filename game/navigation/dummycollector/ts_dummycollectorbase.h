#ifndef TS_DUMMYCOLLECTORBASE_H_INCLUDED
#define TS_DUMMYCOLLECTORBASE_H_INCLUDED

// The navigation view's collectors.
// - gCDummyCollectorBase: the interface the dummy collector admin drives;
//   it holds the admin's root entity (which it names
//   "gCDummyCollectorBase_Root").
// - gCDummyCollectorPSet_Base: the collection of one property-set type.
//   One entry per collected component (or per run-time object of the
//   navigation map), each with a supporter entity at the game entity's
//   world matrix under the collector's root, the member dummies (one per
//   element the user can move) and the link dummies (relations between
//   elements). The type-specific collectors describe what an entry shows
//   (BuildDummies) and how moved dummies are written back (Apply).
//
// An entry's dummies are placed again in the order they were made when a
// refresh finds them all there; otherwise (the element counts changed, the
// helper settings changed, or the world declined to make a dummy) the
// entry's dummies are killed and made anew, so that a member list never
// holds more or fewer dummies than the component has elements.

#include <unordered_map>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class bCBox;
class bCVector;
class eCDynamicEntity;
class eCEntity;

struct GAME_EXPORT gSDummyCollectionMember
{
    eCEntity *              m_pMainDummy = nullptr;
    std::vector<eCEntity *> m_arrHelperDummies;
};

struct GAME_EXPORT gSDummyLink
{
    eCEntity * m_pDummy  = nullptr;
    TSI32      m_iFirst  = 0;
    TSI32      m_iSecond = 0;
};

struct GAME_EXPORT gSDummyCollectionEntry
{
    eCDynamicEntity *                    m_pEntity        = nullptr;
    eCEntityPropertySet *                m_pPropertySet   = nullptr;
    void *                               m_pRuntimeObject = nullptr;
    eCDynamicEntity *                    m_pSupporter     = nullptr;
    std::vector<gSDummyCollectionMember> m_arrMembers;
    std::vector<gSDummyLink>             m_arrLinks;
};

class GAME_EXPORT gCDummyCollectorBase
{
public:
    // Names the root "gCDummyCollectorBase_Root".
    explicit gCDummyCollectorBase(eCDynamicEntity * a_pRoot);
    virtual ~gCDummyCollectorBase();
    gCDummyCollectorBase(gCDummyCollectorBase const &)             = delete;
    gCDummyCollectorBase & operator=(gCDummyCollectorBase const &) = delete;

public:
    virtual bEResult          CollectAutomatic(bCVector const & a_vecCentre, TSF32 a_fRadius); // success
    virtual bEResult          Collect(eCDynamicEntity & a_Entity)              = 0;
    virtual bEResult          Collect(bCBox const & a_Box)                     = 0;
    virtual bEResult          Apply(eCDynamicEntity & a_Entity)                = 0;
    virtual bEResult          Apply(bCBox const & a_Box)                       = 0;
    virtual bEResult          Apply()                                          = 0;
    virtual bEResult          UpdateCollection(eCDynamicEntity & a_Entity)     = 0;
    virtual bEResult          UpdateCollection()                               = 0;
    virtual bEResult          ClearCollection()                                = 0;
    virtual bEResult          RemoveFromCollection(eCDynamicEntity & a_Entity) = 0;
    virtual TSU32             GetReferencedEntitiesCount() const               = 0;
    virtual eCDynamicEntity * GetReferencedEntityAt(TSU32 a_u32Index) const    = 0;
    virtual TSBool            IsInUpdateCollection() const                     = 0;

    // The component collectors answer true (the entity collector false).
    virtual TSBool IsPropertySetCollector() const { return TSFalse; }

    eCEntity * GetBaseRoot() const { return m_BaseRoot.GetEntity(); }

protected:
    // The root the proxy holds while it lives; else, with a current world, a
    // new temporary entity of the name under the base root, then held.
    eCDynamicEntity * EnsureChildRoot(eCEntityProxy & a_Root, char const * a_pcName);

    eCEntityProxy m_BaseRoot;
};

class GAME_EXPORT gCDummyCollectorPSet_Base : public gCDummyCollectorBase
{
public:
    // What a build or a refresh places, in order: a member's main dummy or
    // a link dummy, with its name, mesh, image, set-up flags, local matrix
    // (relative to the supporter), material switch (-1: none) and, for a
    // link, the two element indices it joins.
    struct SDummyShape
    {
        TSBool   m_bMember = TSTrue;
        bCString m_strName;
        bCString m_strMesh;
        bCString m_strImage;
        TSBool   m_bInsertFloor = TSFalse; // insert type 1
        TSBool   m_bViewRange   = TSFalse; // view range 4000
        TSBool   m_bNoPicking   = TSFalse;
        TSBool   m_bNoRendering = TSFalse;
        bCMatrix m_matLocal;
        TSI32    m_iMaterial = -1;
        TSI32    m_iFirst    = 0;
        TSI32    m_iSecond   = 0;
    };

public:
    // Makes its own root "gCDummyCollectorPSet_Base_Root" under the base
    // root when there is a current world.
    explicit gCDummyCollectorPSet_Base(eCDynamicEntity * a_pRoot);
    ~gCDummyCollectorPSet_Base() override;

public:
    // Both collect nothing while the view shows run-time objects instead.
    bEResult Collect(eCDynamicEntity & a_Entity) override;
    bEResult Collect(bCBox const & a_Box) override;
    // The run-time objects in the area, while the view shows them.
    bEResult          CollectAutomatic(bCVector const & a_vecCentre, TSF32 a_fRadius) override;
    bEResult          Apply(eCDynamicEntity & a_Entity) override; // a refresh of the entry
    bEResult          Apply(bCBox const & a_Box) override;
    bEResult          Apply() override;
    bEResult          UpdateCollection(eCDynamicEntity & a_Entity) override;
    bEResult          UpdateCollection() override;
    bEResult          ClearCollection() override;
    bEResult          RemoveFromCollection(eCDynamicEntity & a_Entity) override;
    TSU32             GetReferencedEntitiesCount() const override;
    eCDynamicEntity * GetReferencedEntityAt(TSU32 a_u32Index) const override;
    TSBool            IsInUpdateCollection() const override { return m_bInUpdateCollection; }
    TSBool            IsPropertySetCollector() const override { return TSTrue; }

    // Appends the entity and, depth first, its descendants.
    virtual void RemoveFromCollectionInternal(eCDynamicEntity & a_Entity, std::vector<eCDynamicEntity *> & a_arrOut);
    virtual bEResult          Refresh(eCDynamicEntity & a_Entity); // nothing here
    virtual bEResult          Refresh(bCBox const & a_Box);        // nothing here
    virtual eEPropertySetType GetPropertySetType() const = 0;
    virtual TSI32             GetPropertySetMemberCount(eCDynamicEntity & a_Entity) const;
    virtual bEResult AddPropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity *& a_pNewDummy, TSI32 a_iIndex,
                                          TSI32 a_iSource, TSI32 a_iFurther);
    virtual bEResult DeleteIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iMember);
    virtual bEResult AddIndexInPropertySet(TSI32 a_iEntry, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther);
    // Builds (false) or places again (true) the entry's dummies.
    virtual bEResult VisualizeCollectionMember(TSI32 a_iEntry, TSBool a_bRefresh);

    // --- the operations the admin's editing calls land on ----------------------------------
    bEResult CollectPropertySets(eCDynamicEntity & a_Entity, eEPropertySetType const & a_enuType);
    bEResult CollectPropertySets(bCBox const & a_Box, eEPropertySetType const & a_enuType);
    bEResult ApplyPropertySet(bCBox const & a_Box, eEPropertySetType const & a_enuType);
    bEResult RefreshPropertySet(bCBox const & a_Box, eEPropertySetType const & a_enuType);
    bEResult AddNewPropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity *& a_pNewDummy, TSI32 a_iIndex,
                                     TSI32 a_iSource, TSI32 a_iFurther);
    bEResult DeletePropertySetMember(eCDynamicEntity & a_Entity, eCDynamicEntity * a_pDummy);
    bEResult DeletePropertySetMember(eCDynamicEntity & a_Entity, TSI32 a_iIndex);
    eCDynamicEntity * GetDummyEntity(eCDynamicEntity const & a_Entity) const;
    eCDynamicEntity * GetDummyEntity(TSI32 a_iEntry) const;
    eCEntity *        GetDummyEntityAtIndex(eCDynamicEntity & a_Entity, TSI32 a_iIndex) const;
    void              EnableRenderingForIndex(eCDynamicEntity & a_Entity, TSI32 a_iIndex, TSBool a_bEnable);
    eCEntity *        GetMainDummyByHelperDummy(eCEntity const * a_pHelper) const;
    TSI32             GetEntityAndMemberIndex(eCDynamicEntity const * a_pDummy, eCDynamicEntity *& a_pEntity) const;
    bEResult          RemoveFromCollection(TSI32 a_iEntry);
    void              BlockAllDummyVisuals(TSI32 a_iEntry);
    void              UnblockAllDummyVisuals(TSI32 a_iEntry);

    // --- inspection ---------------------------------------------------------------------------
    TSI32                          GetEntryCount() const { return static_cast<TSI32>(m_arrEntries.size()); }
    gSDummyCollectionEntry const & GetEntry(TSI32 a_iEntry) const { return *m_arrEntries[a_iEntry]; }
    // The first entry of the entity; -1 when none.
    TSI32      FindEntry(eCDynamicEntity const & a_Entity) const;
    TSI32      FindEntryOfRuntimeObject(void const * a_pObject) const;
    eCEntity * GetRoot() const { return m_Root.GetEntity(); }

protected:
    // What the entry shows, in the order of making (type-specific).
    virtual void BuildDummies(TSI32 a_iEntry, std::vector<SDummyShape> & a_arrShapes);
    // The collector's Refresh rebuilds entries.
    void RefreshEntries() { m_bRefreshEntries = TSTrue; }
    // The collector can show the map's run-time objects of its kind.
    void ShowRuntimeObjects() { m_bRuntimeObjects = TSTrue; }
    // Whether the navigation admin asks the view for run-time objects now.
    TSBool UsesRuntimeObjects() const;
    // The collector's run-time objects in the area.
    virtual void QueryRuntimeObjects(bCVector const & a_vecCentre, TSF32 a_fRadius, std::vector<void *> & a_arrOut);
    // One entry per object of the list, in list order: entries of objects
    // not listed go, listed objects without an entry get one (no entity, a
    // supporter at the identity) and their dummies.
    void CollectRuntimeObjects(std::vector<void *> const & a_arrObjects);
    // Whether the entry's dummies must be made anew although a refresh was
    // asked for (the type-specific helper settings changed).
    virtual TSBool NeedsRebuild() { return TSFalse; }
    // Re-made when the root is missing ("Dummy Collector Internal Root
    // Entity"); null without a world.
    eCDynamicEntity * EnsureRoot();
    // Appends an entry with a supporter at the matrix; its index, -1 when
    // there is no root.
    TSI32                    AddEntry(eCDynamicEntity * a_pEntity, eCEntityPropertySet * a_pSet, void * a_pObject,
                                      bCMatrix const & a_matSupporter);
    gSDummyCollectionEntry & AccessEntry(TSI32 a_iEntry) { return *m_arrEntries[a_iEntry]; }
    // The entry of the very component; -1 when none.
    TSI32 FindEntryOfSet(eCEntityPropertySet const * a_pSet) const;
    // Kills the entry's dummies and forgets its members and links.
    void KillEntryDummies(TSI32 a_iEntry);
    // Refreshes the entry of the entity (success without one; failure
    // without component or object).
    bEResult RefreshEntity(eCDynamicEntity & a_Entity);
    // Entities of the scene whose components of the type lie in the box.
    static void QueryBox(bCBox const & a_Box, eEPropertySetType a_enuType, std::vector<eCDynamicEntity *> & a_arrOut);

private:
    void   RemoveEntryAt(TSI32 a_iEntry);
    void   Reindex();
    void   PlaceDummy(eCEntity & a_Dummy, SDummyShape const & a_Shape);
    TSBool MatchesShapes(gSDummyCollectionEntry const & a_Entry, std::vector<SDummyShape> const & a_arrShapes) const;

    eCEntityProxy                                          m_Root;
    std::vector<gSDummyCollectionEntry *>                  m_arrEntries;
    std::unordered_map<eCEntityPropertySet const *, TSI32> m_mapSetToEntry;
    std::unordered_map<eCDynamicEntity const *, TSI32>     m_mapEntityToEntry; // the first entry
    TSBool                                                 m_bInUpdateCollection = TSFalse;
    TSBool                                                 m_bRuntimeObjects     = TSFalse;
    TSBool                                                 m_bRefreshEntries     = TSFalse;
};

#endif

#ifndef TS_DUMMYCOLLECTORADMIN_H_INCLUDED
#define TS_DUMMYCOLLECTORADMIN_H_INCLUDED

// gCDummyCollectorAdmin: the navigation view. Once property-set types are
// enabled (the debug key's ViewNavigation), every frame gathers the
// components of those types around the camera into collectors, each of
// which shows its components as temporary dummy entities of the current
// world under the admin's root "gCDummyCollectorAdmin_Root"; an entity
// dummy marks every game entity that owns a collected component, and the
// billboards of a door's dummies are stacked above the door.
//
// The game entities it references carry the game's editor component, which
// reports their destruction (RemoveEntity) and their moves
// (OnUpdatedWorldMatrix). The collections go with the workspace, with a
// world's deactivation and with the release of the sector that holds the
// root (or of a system sector).
//
// While the editor and a game run at the same time the collections are
// deleted once and the admin stays passive.

#include <unordered_set>
#include <vector>

#include "engine/components/scene/entity/ts_entityproxy.h"
#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_processor.h"
#include "game_export.h"

class bCBox;
class bCVector;
class eCDynamicEntity;
class eCEntity;
class gCDummyCollectorBase;
class gCDummyCollectorEntity;
class gCDummyCollectorPSet_Base;

class GAME_EXPORT gCDummyCollectorAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(gCDummyCollectorAdmin, eCEngineComponentBase)

public:
    // The per-frame processible: priority 48, mask 16.
    class GAME_EXPORT CProcessor : public eCProcessible
    {
    public:
        CProcessor() = default;
        ~CProcessor() override;

    public:
        TSU8  GetProcessingPriority() const override { return 48; }
        TSU32 GetProcessingMask() const override { return 16; }
        // The admin's processing, when attached.
        void OnProcess() override;
        // Unregisters when attached, records the admin and registers.
        void Attach(gCDummyCollectorAdmin * a_pAdmin);
        // Unregisters and forgets the admin.
        void                    Detach();
        gCDummyCollectorAdmin * GetAdmin() const { return m_pAdmin; }

    private:
        gCDummyCollectorAdmin * m_pAdmin = nullptr;
    };

public:
    // Null while the application is not initialised or the admin is absent.
    static gCDummyCollectorAdmin * GetInstance();

    // Registers with the module registry (level 40), attaches the processor.
    gCDummyCollectorAdmin();
    ~gCDummyCollectorAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    void     Destroy() override;
    bEResult Initialize() override; // 5 when the object is not valid
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    bEResult WorldActivate() override;
    bEResult WorldDeactivate() override; // OnDestroyWorkspace
    // Message 11 for a sector that holds the root or is a system sector:
    // OnDestroyWorkspace. Then the base's handling.
    void EngineMessageProc(eSEngineMessage & a_Message) override;
    void Process() override;

    // The workspace goes: collectors deleted, root killed.
    virtual bEResult OnDestroyWorkspace();

    // --- switches ------------------------------------------------------------------------------
    void   EnablePropertyset(eEPropertySetType a_enuType, TSBool a_bEnable);
    void   EnablePropertyset(eEPropertySetType a_enuType, TSBool a_bEnable, bCBox const & a_Box);
    void   EnablePropertyset(eEPropertySetType a_enuType, TSBool a_bEnable, eCDynamicEntity & a_Entity);
    TSBool IsPropertysetEnabled(eEPropertySetType a_enuType) const;
    void   DisableAllPropertySets();
    void   ViewNavigation();
    void   ViewLights();
    void   ViewLabels();
    void   ViewWeatherZones();
    void   ViewSounds() {}

    TSBool GetShowPropertyset_Types() const { return m_bShowTypes; }
    void   SetShowPropertyset_Types(TSBool a_bShow);
    TSBool GetShowPropertyset_Attribs() const { return m_bShowAttribs; }
    void   SetShowPropertyset_Attribs(TSBool a_bShow);
    TSBool GetShowPropertyset_Entities() const { return m_bShowEntities; }
    void   SetShowPropertyset_Entities(TSBool a_bShow);
    TSBool GetShowNavigationPSCollisionHelpers() const { return m_bShowHelpers; }
    void   SetShowNavigationPSCollisionHelpers(TSBool a_bShow) { m_bShowHelpers = a_bShow; }
    TSF32  GetNavigationPSCollisionHelpersDistance() const { return m_fHelperDistance; }
    void   SetNavigationPSCollisionHelpersDistance(TSF32 a_fDistance) { m_fHelperDistance = a_fDistance; }
    TSBool IsApplyToTemplateEnabled() const { return m_bApplyToTemplate; }
    void   EnableApplyToTemplate(TSBool a_bEnable) { m_bApplyToTemplate = a_bEnable; }
    TSBool IsApplyToTemplateInstancesEnabled() const { return m_bApplyToTemplateInstances; }
    void   EnableApplyToTemplateInstances(TSBool a_bEnable) { m_bApplyToTemplateInstances = a_bEnable; }
    TSBool IsCollecting() const { return m_bCollecting; }

    void ClearAllCollections();
    void Invalidate();

    // --- calls of the game entities' editor components -----------------------------------
    void OnUpdatedWorldMatrix(eCDynamicEntity & a_Entity);
    void RemoveEntity(eCDynamicEntity & a_Entity);

    // --- editing through dummies (the first collector of the type) ----------------------------
    bEResult   AddPropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                    eCDynamicEntity *& a_pNewDummy, TSI32 a_iIndex, TSI32 a_iSource, TSI32 a_iFurther);
    bEResult   DeletePropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity,
                                       eCDynamicEntity * a_pDummy);
    bEResult   DeletePropertySetMember(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity, TSI32 a_iIndex);
    TSI32      GetPropertySetMemberCount(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity) const;
    TSI32      GetEntityAndMemberIndex(eEPropertySetType a_enuType, eCDynamicEntity const * a_pDummy,
                                       eCDynamicEntity *& a_pEntity);
    eCEntity * GetDummyEntityAtIndex(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity, TSI32 a_iIndex) const;
    eCEntity * GetMainDummyByHelperDummy(eEPropertySetType a_enuType, eCEntity const * a_pHelper);
    void       EnableRenderingForIndex(eEPropertySetType a_enuType, eCDynamicEntity & a_Entity, TSI32 a_iIndex,
                                       TSBool a_bEnable);
    void       RefreshCollector(eEPropertySetType a_enuType, bCBox const & a_Box);

    // --- inspection ------------------------------------------------------------------------------
    eCEntity *                  GetRoot() const { return m_Root.GetEntity(); }
    TSI32                       GetCollectorCount() const { return static_cast<TSI32>(m_arrCollectors.size()); }
    gCDummyCollectorBase *      GetCollectorAt(TSI32 a_iIndex) const;
    gCDummyCollectorPSet_Base * GetCollector(eEPropertySetType a_enuType) const;
    gCDummyCollectorEntity *    GetEntityCollector() const { return m_pEntityCollector; }
    std::vector<eCDynamicEntity *> const & GetEntityList() const { return m_arrEntities; }
    std::vector<eEPropertySetType> const & GetEnabledTypes() const { return m_arrEnabledTypes; }
    TSF32                                  GetDecalTimer() const { return m_fDecalTimer; }
    TSBool                                 IsHeldBack() const { return m_bHeldBack; }
    CProcessor const &                     GetProcessor() const { return m_Processor; }

protected:
    void         DeleteAllCollections();
    void         LazyCreateCollections();
    void         CollectProcessingRange();
    void         CollectAutomatic(bCVector const & a_vecCentre, TSF32 a_fRadius);
    void         CollectEntity(eCDynamicEntity & a_Entity);
    void         AddEntitiesFromCollections();
    void         AddEntitiesFromCollection(gCDummyCollectorBase * a_pCollector);
    void         CreateDummyEntities();
    void         UpdateDecals();
    static TSI32 OnQueryNodesCollect(TSI32 a_iNode, void * a_pUser);

private:
    void ToggleView(eEPropertySetType a_enuKey, eEPropertySetType const * a_pTypes, TSI32 a_iCount);
    void RemoveFromEntityList(eCDynamicEntity & a_Entity);
    gCDummyCollectorPSet_Base * FirstCollectorOfType(eEPropertySetType a_enuType) const;

    CProcessor                                  m_Processor;
    TSBool                                      m_bShowTypes    = TSTrue;
    TSBool                                      m_bShowAttribs  = TSTrue;
    TSBool                                      m_bShowEntities = TSTrue;
    TSBool                                      m_bCollecting   = TSFalse;
    TSBool                                      m_bHeldBack     = TSFalse;
    std::vector<eEPropertySetType>              m_arrEnabledTypes;
    std::vector<eCDynamicEntity *>              m_arrEntities;
    std::unordered_set<eCDynamicEntity const *> m_setEntities;
    std::vector<gCDummyCollectorBase *>         m_arrCollectors;
    eCEntityProxy                               m_Root;
    gCDummyCollectorEntity *                    m_pEntityCollector          = nullptr;
    gCDummyCollectorPSet_Base *                 m_arrSlots[10]              = {};
    TSF32                                       m_fDecalTimer               = 1.0f;
    TSBool                                      m_bApplyToTemplate          = TSTrue;
    TSBool                                      m_bApplyToTemplateInstances = TSTrue;
    TSBool                                      m_bShowHelpers              = TSFalse;
    TSF32                                       m_fHelperDistance           = 35.0f;
};

#endif

#ifndef TS_AREAADMIN_H_INCLUDED
#define TS_AREAADMIN_H_INCLUDED

// eCAreaAdmin: keeps every area component of a live (non-template) entity
// and answers where a point or an entity stands: inside an area with a name,
// which areas or names apply there, and whether an entity's prefetch sphere
// reaches an area with a name. The list holds plain pointers in registration
// order; the components register and deregister themselves (their entity's
// listener events, and deregistration on destruction), so the list never
// holds a component that is gone. Every query walks the whole list; there is
// no spatial index. The admin does no per-frame work and writes nothing into
// save games. Main thread only.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_string.h"
#include "engine/core/ts_enginecomponentbase.h"

class bCVector;
class eCArea_StringProperty_PS;
class eCEntity;
class eCGeometryEntity;

class ENGINE_EXPORT eCAreaAdmin : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCAreaAdmin, eCEngineComponentBase)

public:
    // The registered admin; null while the application is not initialised
    // or when there is none.
    static eCAreaAdmin * GetInstance();
    // The admin alive now, whether or not the application is initialised:
    // what a dying component deregisters from.
    static eCAreaAdmin * GetLiveInstance() { return ms_pLive; }
    // Registers with the module registry (level 30).
    eCAreaAdmin();
    ~eCAreaAdmin() override;

public:
    TSU16    GetVersion() const override; // 1
    bEResult Create() override;
    // Clears the render-debug flag; the list stays.
    void     Destroy() override;
    bEResult Initialize() override;
    bEResult PostInitialize() override;
    bEResult Shutdown() override;
    bEResult ResetResources(TSBool a_bFull) override;
    bEResult RestoreResources(TSBool a_bFull) override;

public:
    // False for a component already in the list (or null).
    TSBool RegisterAreaStringPropertyPS(eCArea_StringProperty_PS * a_pArea);
    // False for a component not in the list; the later entries keep their order.
    TSBool                                         DeregisterAreaStringPropertyPS(eCArea_StringProperty_PS * a_pArea);
    bTValArray<eCArea_StringProperty_PS *> const & GetAreaStringPropertyPSList() const { return m_arrAreas; }

    TSBool IsRenderDebugEnabled() const { return m_bRenderDebug; }
    void   SetRenderDebugEnabled(TSBool a_bEnable) { m_bRenderDebug = a_bEnable; }

    // Some containing area holds the name (any containing area for "").
    TSBool IsInAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName) const;
    TSBool IsInAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName) const;
    // The combined test: the required names (all or any) must be held by
    // containing areas and the excluded names (all, or any) must not.
    TSBool IsInAreaWithProperties(bCVector const & a_vecPoint, bTObjArray<bCString> const & a_arrRequired,
                                  TSBool a_bAllRequired, bTObjArray<bCString> const & a_arrExcluded,
                                  TSBool a_bAllExcluded) const;
    TSBool IsInAreaWithProperties(eCGeometryEntity const & a_Entity, bTObjArray<bCString> const & a_arrRequired,
                                  TSBool a_bAllRequired, bTObjArray<bCString> const & a_arrExcluded,
                                  TSBool a_bAllExcluded) const;
    // The entity names of the containing areas that hold the name; whether
    // there is any.
    TSBool GetListOfAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName,
                                     bTObjArray<bCString> & a_arrNames) const;
    TSBool GetListOfAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName,
                                     bTObjArray<bCString> & a_arrNames) const;
    // The same, the area entities themselves.
    TSBool GetListOfAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName,
                                     bTValArray<eCEntity *> & a_arrEntities) const;
    TSBool GetListOfAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName,
                                     bTValArray<eCEntity *> & a_arrEntities) const;
    // Every name of the containing areas, once, first occurrence first.
    TSBool GetListOfPropertyNames(bCVector const & a_vecPoint, bTObjArray<bCString> & a_arrNames) const;
    TSBool GetListOfPropertyNames(eCGeometryEntity const & a_Entity, bTObjArray<bCString> & a_arrNames) const;
    // Whether the entity's prefetch sphere reaches (strictly) an area that
    // holds the name; "" matches only an empty entry. An area without
    // geometry is never reached.
    TSBool IsInPrefetchRange(eCGeometryEntity const & a_Entity, bCString const & a_strName) const;

private:
    static eCAreaAdmin * ms_pLive;

    bTValArray<eCArea_StringProperty_PS *> m_arrAreas;
    TSBool                                 m_bRenderDebug = TSFalse;
};

#endif

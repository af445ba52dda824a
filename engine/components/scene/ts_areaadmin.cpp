/*
 * Answers area queries by walking one list of registered area components. The point queries first
 * drop areas that don't contain the point and then test names; their entity overloads only pass on
 * the entity's world position. The prefetch query differs: it takes a sphere from the scene
 * admin's prefetch admin and compares distances instead of containment. Results follow
 * registration order, since areas are appended and nothing sorts them.
 */
#include "engine/components/scene/ts_areaadmin.h"

#include "bedrock/math/ts_sphere.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/propertysets/ts_area_stringproperty_ps.h"
#include "engine/components/scene/ts_prefetchadmin.h"
#include "engine/components/scene/ts_sceneadmin.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_moduleaccess.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCAreaAdmin, eCEngineComponentBase)

namespace
{
    // Exact test against the area's own name list, without the wildcard meaning that MatchesName
    // gives the empty name.
    TSBool HoldsName(eCArea_StringProperty_PS const & a_Area, bCString const & a_strName)
    {
        return a_Area.GetPropertyNameList().Contains(a_strName);
    }

    // A query's name test: the empty name matches every area.
    TSBool MatchesName(eCArea_StringProperty_PS const & a_Area, bCString const & a_strName)
    {
        return a_strName.IsEmpty() || HoldsName(a_Area, a_strName);
    }
} // namespace

eCAreaAdmin * eCAreaAdmin::ms_pLive = nullptr;

eCAreaAdmin * eCAreaAdmin::GetInstance()
{
    // The accessor is built on the first call and reused by all later ones.
    static eTModuleAccessor<eCAreaAdmin> s_Accessor("eCAreaAdmin");
    return s_Accessor.Get();
}

eCAreaAdmin::eCAreaAdmin()
{
    // The newest admin takes over the pointer, even if an older one still exists.
    ms_pLive = this;
    g_RegisterEngineComponent(*this, "eCAreaAdmin");
}

eCAreaAdmin::~eCAreaAdmin()
{
    // An admin that has already been replaced must not clear its successor's entry.
    if (ms_pLive == this)
        ms_pLive = nullptr;
    m_arrAreas.RemoveAll();
}

TSU16 eCAreaAdmin::GetVersion() const
{
    return 1;
}

bEResult eCAreaAdmin::Create()
{
    // A repeated Create on a valid admin succeeds without running the base's Create again.
    if (IsValid())
        return bEResult_Ok;
    return eCEngineComponentBase::Create();
}

void eCAreaAdmin::Destroy()
{
    m_bRenderDebug = TSFalse;
    eCEngineComponentBase::Destroy();
}

bEResult eCAreaAdmin::Initialize()
{
    return bEResult_Ok;
}

bEResult eCAreaAdmin::PostInitialize()
{
    return bEResult_Ok;
}

bEResult eCAreaAdmin::Shutdown()
{
    // Areas registered before the shutdown remain in the list, so they needn't register again
    // after a later Create.
    Destroy();
    return bEResult_Ok;
}

bEResult eCAreaAdmin::ResetResources(TSBool)
{
    return bEResult_Ok;
}

bEResult eCAreaAdmin::RestoreResources(TSBool)
{
    return bEResult_Ok;
}

TSBool eCAreaAdmin::RegisterAreaStringPropertyPS(eCArea_StringProperty_PS * a_pArea)
{
    // Refusing duplicates keeps deregistration sound: it removes a single entry, and a second one
    // would stay behind as a dangling pointer once the component is gone.
    if (!a_pArea || m_arrAreas.Contains(a_pArea))
        return TSFalse;
    m_arrAreas.Add(a_pArea);
    return TSTrue;
}

TSBool eCAreaAdmin::DeregisterAreaStringPropertyPS(eCArea_StringProperty_PS * a_pArea)
{
    TSI32 const iIndex = m_arrAreas.Find(a_pArea);
    if (iIndex < 0)
        return TSFalse;
    m_arrAreas.RemoveAt(iIndex);
    return TSTrue;
}

TSBool eCAreaAdmin::IsInAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName) const
{
    // Containment and name must hold for the same area; a point inside one area while another,
    // distant area holds the name does not count.
    for (eCArea_StringProperty_PS const * pArea : m_arrAreas)
        if (pArea && pArea->Contains(a_vecPoint) && MatchesName(*pArea, a_strName))
            return TSTrue;
    return TSFalse;
}

TSBool eCAreaAdmin::IsInAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName) const
{
    return IsInAreaWithProperty(a_Entity.GetWorldPosition(), a_strName);
}

TSBool eCAreaAdmin::IsInAreaWithProperties(bCVector const & a_vecPoint, bTObjArray<bCString> const & a_arrRequired,
                                           TSBool a_bAllRequired, bTObjArray<bCString> const & a_arrExcluded,
                                           TSBool a_bAllExcluded) const
{
    // One flag per name, gathered over all containing areas, because the names may be spread among
    // them. With A and B both required, a point inside one area holding A and another holding B
    // passes.
    bTValArray<TSBool> arrRequiredFound;
    bTValArray<TSBool> arrExcludedFound;
    for (TSI32 i = 0; i < a_arrRequired.GetCount(); ++i)
        arrRequiredFound.Add(TSFalse);
    for (TSI32 i = 0; i < a_arrExcluded.GetCount(); ++i)
        arrExcludedFound.Add(TSFalse);

    for (eCArea_StringProperty_PS const * pArea : m_arrAreas)
    {
        if (!pArea || !pArea->Contains(a_vecPoint))
            continue;
        // Excluded names come before required ones, so an area holding both kinds can't accept the
        // point before its veto is seen.
        for (TSI32 i = 0; i < a_arrExcluded.GetCount(); ++i)
        {
            if (!HoldsName(*pArea, a_arrExcluded[i]))
                continue;
            // When any excluded name is enough to reject, the first hit decides the whole query.
            if (!a_bAllExcluded)
                return TSFalse;
            arrExcludedFound[i] = TSTrue;
        }
        for (TSI32 i = 0; i < a_arrRequired.GetCount(); ++i)
        {
            if (!HoldsName(*pArea, a_arrRequired[i]))
                continue;
            // Accepting early is possible only without excluded names; otherwise a later area
            // could still hold one and reject the point.
            if (!a_bAllRequired && a_arrExcluded.IsEmpty())
                return TSTrue;
            arrRequiredFound[i] = TSTrue;
        }
    }

    // An empty required list sets no condition. Without this guard the "any" mode would reject
    // every point, as bAny would stay false. With both lists empty, even a point outside all areas
    // passes.
    if (!a_arrRequired.IsEmpty())
    {
        TSBool bAll = TSTrue;
        TSBool bAny = TSFalse;
        for (TSBool const bFound : arrRequiredFound)
        {
            bAll = bAll && bFound;
            bAny = bAny || bFound;
        }
        if (a_bAllRequired ? !bAll : !bAny)
            return TSFalse;
    }
    // Only the "all" mode is left to judge here, since the "any" mode has already returned on a
    // hit. The emptiness test matters because bAll starts true and would reject every point for an
    // empty list. With X and Y excluded, finding X alone still passes; finding both fails.
    if (!a_arrExcluded.IsEmpty() && a_bAllExcluded)
    {
        TSBool bAll = TSTrue;
        for (TSBool const bFound : arrExcludedFound)
            bAll = bAll && bFound;
        if (bAll)
            return TSFalse;
    }
    return TSTrue;
}

TSBool eCAreaAdmin::IsInAreaWithProperties(eCGeometryEntity const &     a_Entity,
                                           bTObjArray<bCString> const & a_arrRequired, TSBool a_bAllRequired,
                                           bTObjArray<bCString> const & a_arrExcluded, TSBool a_bAllExcluded) const
{
    return IsInAreaWithProperties(a_Entity.GetWorldPosition(), a_arrRequired, a_bAllRequired, a_arrExcluded,
                                  a_bAllExcluded);
}

TSBool eCAreaAdmin::GetListOfAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName,
                                              bTObjArray<bCString> & a_arrNames) const
{
    // Emptied up front, so old contents never mix with the result and a false return leaves the
    // array empty.
    a_arrNames.RemoveAll();
    for (eCArea_StringProperty_PS const * pArea : m_arrAreas)
    {
        if (!pArea || !pArea->Contains(a_vecPoint) || !MatchesName(*pArea, a_strName))
            continue;
        // An area without an entity adds nothing, so this can return false where
        // IsInAreaWithProperty returns true. Names are not made unique: two areas whose entities
        // share a name give two entries.
        if (eCEntity const * pEntity = pArea->GetEntity())
            a_arrNames.Add(pEntity->GetName());
    }
    return !a_arrNames.IsEmpty();
}

TSBool eCAreaAdmin::GetListOfAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName,
                                              bTObjArray<bCString> & a_arrNames) const
{
    return GetListOfAreaWithProperty(a_Entity.GetWorldPosition(), a_strName, a_arrNames);
}

TSBool eCAreaAdmin::GetListOfAreaWithProperty(bCVector const & a_vecPoint, bCString const & a_strName,
                                              bTValArray<eCEntity *> & a_arrEntities) const
{
    a_arrEntities.RemoveAll();
    for (eCArea_StringProperty_PS * pArea : m_arrAreas)
    {
        if (!pArea || !pArea->Contains(a_vecPoint) || !MatchesName(*pArea, a_strName))
            continue;
        // The pointers stay owned elsewhere; the array only refers to the entities.
        if (eCEntity * pEntity = pArea->GetEntity())
            a_arrEntities.Add(pEntity);
    }
    return !a_arrEntities.IsEmpty();
}

TSBool eCAreaAdmin::GetListOfAreaWithProperty(eCGeometryEntity const & a_Entity, bCString const & a_strName,
                                              bTValArray<eCEntity *> & a_arrEntities) const
{
    return GetListOfAreaWithProperty(a_Entity.GetWorldPosition(), a_strName, a_arrEntities);
}

TSBool eCAreaAdmin::GetListOfPropertyNames(bCVector const & a_vecPoint, bTObjArray<bCString> & a_arrNames) const
{
    a_arrNames.RemoveAll();
    for (eCArea_StringProperty_PS const * pArea : m_arrAreas)
    {
        if (!pArea || !pArea->Contains(a_vecPoint))
            continue;
        // Overlapping areas often share names, hence the check before adding. Areas holding A, B
        // and B, C give A, B, C.
        for (bCString const & strName : pArea->GetPropertyNameList())
            if (!a_arrNames.Contains(strName))
                a_arrNames.Add(strName);
    }
    return !a_arrNames.IsEmpty();
}

TSBool eCAreaAdmin::GetListOfPropertyNames(eCGeometryEntity const & a_Entity, bTObjArray<bCString> & a_arrNames) const
{
    return GetListOfPropertyNames(a_Entity.GetWorldPosition(), a_arrNames);
}

TSBool eCAreaAdmin::IsInPrefetchRange(eCGeometryEntity const & a_Entity, bCString const & a_strName) const
{
    eCSceneAdmin * const pScene = eCSceneAdmin::GetInstance();
    if (!pScene)
        return TSFalse;
    bCSphere Sphere;
    // The cast is needed because GetPrefetchSphere takes a non-const entity. Without a sphere for
    // the entity, no area counts as reached.
    if (!pScene->GetPrefetchAdmin().GetPrefetchSphere(const_cast<eCGeometryEntity *>(&a_Entity), Sphere))
        return TSFalse;
    for (eCArea_StringProperty_PS const * pArea : m_arrAreas)
    {
        // An area without geometry has no place, so no sphere reaches it.
        if (!pArea || !pArea->GetGeometryEntity() || !HoldsName(*pArea, a_strName))
            continue;
        // Compares the radius with the area's distance from the sphere's centre. A radius of 50
        // reaches an area 49 away, but not one exactly 50 away.
        if (Sphere.GetRadius() > pArea->GetDistanceTo(Sphere.GetPosition()))
            return TSTrue;
    }
    return TSFalse;
}

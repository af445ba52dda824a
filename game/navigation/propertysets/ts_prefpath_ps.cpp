/*
 * Stores a path as local points with a radius for each, tests whether a position lies on it, and
 * builds a world-space record of it for navigation. Points and radii sit in two arrays that are
 * set separately, so Count limits the position test and the bounding box to their common length.
 * Entity events register the component with the navigation admin, and its removal also destroys
 * the record. Before a record is deleted, the zones and the navigation components must both let go
 * of it. OnRead relies on the zone identifier that Read resets and HandleDeprecatedProperty fills.
 */
#include "game/navigation/propertysets/ts_prefpath_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_infdoublecylinder.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_prefpath_psobj.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_navzonedetach.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCPrefPath_PS, eCEntityPropertySet)
{
    // The setters at the end report changes under these same names. The modification time is
    // absent here and travels through OnWrite and OnRead instead.
    TS_PROPERTY_MEMBER(gCPrefPath_PS, m_arrPoint, "Point");
    TS_PROPERTY_MEMBER(gCPrefPath_PS, m_arrPointRadius, "PointRadius");
    TS_PROPERTY_MEMBER(gCPrefPath_PS, m_fRadius, "Radius");
    TS_PROPERTY_MEMBER(gCPrefPath_PS, m_vecRadiusOffset, "RadiusOffset");
    TS_PROPERTY_MEMBER_CONV(gCPrefPath_PS, m_ZoneEntityProxy, gCNavEntityProxyConverter, "ZoneEntityProxy");
    g_AddNavTestResultNames(TS_PROPERTY_MEMBER(gCPrefPath_PS, m_enuNavTestResult, "NavTestResult"));
}

gCPrefPath_PS::gCPrefPath_PS() = default;

gCPrefPath_PS::gCPrefPath_PS(gCPrefPath_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

// The record pointer is not taken over, since both objects would then delete the same record. The
// target's own record, if it has one, keeps the old path until it is rebuilt.
gCPrefPath_PS & gCPrefPath_PS::operator=(gCPrefPath_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_arrPoint             = a_Source.m_arrPoint;
    m_arrPointRadius       = a_Source.m_arrPointRadius;
    m_fRadius              = a_Source.m_fRadius;
    m_vecRadiusOffset      = a_Source.m_vecRadiusOffset;
    m_ZoneEntityProxy      = a_Source.m_ZoneEntityProxy;
    m_enuNavTestResult     = a_Source.m_enuNavTestResult;
    m_LastModificationTime = a_Source.m_LastModificationTime;
    return *this;
}

gCPrefPath_PS::~gCPrefPath_PS()
{
    // A record still present here would otherwise leak, with zones and navigation components left
    // holding its address.
    DestroyPSObject();
}

TSU16 gCPrefPath_PS::GetVersion() const
{
    return 1;
}

TSBool gCPrefPath_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCPrefPath_PS::IsEntityListener() const
{
    return TSTrue;
}

bEResult gCPrefPath_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

void gCPrefPath_PS::Invalidate()
{
    DestroyPSObject();
}

void gCPrefPath_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Safe to repeat, because a null pointer ends it at once and the pointer is null after the delete.
// Both rounds of detaching need the record alive, so the delete comes last.
void gCPrefPath_PS::DestroyPSObject()
{
    if (!m_pObject)
        return;
    g_DeregisterFromEveryNavZone(m_pObject, &gCNavZone_PS::DeregisterPrefPathPSObject);
    // No character may follow a record that is gone.
    if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
    {
        bTValArray<gCNavigation_PS *> const & arrNavigations = pAdmin->GetNavigationPSList();
        for (TSI32 i = 0; i < arrNavigations.GetCount(); ++i)
            if (arrNavigations[i])
                arrNavigations[i]->ForgetArea(m_pObject);
    }
    delete m_pObject;
    m_pObject = nullptr;
}

// The shorter array decides: five points with three radii count as three. This keeps an index
// below the result valid in both arrays, also between a call of SetPoint and the matching
// SetPointRadius.
TSI32 gCPrefPath_PS::Count() const
{
    return m_arrPoint.GetCount() < m_arrPointRadius.GetCount() ? m_arrPoint.GetCount() : m_arrPointRadius.GetCount();
}

void gCPrefPath_PS::CreatePSObject()
{
    // Replacing the pointer first would lose the old record while zones still list it.
    DestroyPSObject();
    m_pObject                                = new gCPrefPath_PSObj;
    eCEntity const * const         pEntity   = GetEntity();
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    bCMatrix                       matWorld;
    // The identity matrix stands in when there is no geometry entity, so the record then holds the
    // local points unchanged.
    matWorld.SetIdentity();
    if (pGeometry)
        matWorld = pGeometry->GetWorldMatrix();
    if (pEntity)
        m_pObject->SetEntityID(pEntity->GetID());
    bTValArray<bCVector> arrWorld;
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        arrWorld.Add(matWorld * m_arrPoint[i]);
    // All points and, below, all radii are handed over in full, without the limit that Count sets.
    m_pObject->SetWorldPoint(arrWorld);
    // Radii are taken as they stand: a scaled owner keeps the local ones.
    m_pObject->SetPointRadius(m_arrPointRadius);
    m_pObject->SetRadius(m_fRadius);
    m_pObject->SetWorldRadiusOffset(matWorld * m_vecRadiusOffset);
    m_pObject->SetNavZoneEntityID(m_ZoneEntityProxy.GetEntityID());
    m_pObject->SetNavTestResult(m_enuNavTestResult.GetValue());
}

// The point is brought into local space instead of moving the whole path into world space. Radii
// are therefore compared in local units: under a uniform scale of 2, a radius of 100 reaches 200
// in the world.
TSBool gCPrefPath_PS::Test3DPointOnPath(bCVector const & a_vecPoint) const
{
    bCMatrix matWorld;
    matWorld.SetIdentity();
    if (eCGeometryEntity const * const pGeometry = GetGeometryEntity())
        matWorld = pGeometry->GetWorldMatrix();
    // A singular matrix has no inverse: nothing lies on such a path.
    TSF32 const fDeterminant = matWorld.GetDeterminant();
    // A scale of zero on one axis gives a determinant of 0. The finite check also stops NaN and
    // infinity, which a comparison with zero would let through.
    if (!std::isfinite(fDeterminant) || fDeterminant == 0.0f)
        return TSFalse;
    bCVector const vecLocal = matWorld.GetInverted() * a_vecPoint;
    TSI32 const    iCount   = Count();
    if (iCount == 0)
        return TSFalse;
    // One point forms no segment, so it is tested as an upright cylinder: height is ignored, and a
    // point exactly on the rim is outside. With radius 5, offsets of 3 and 4 give 25 < 25, which
    // is false.
    if (iCount == 1)
    {
        TSF32 const fX = vecLocal.GetX() - m_arrPoint[0].GetX();
        TSF32 const fZ = vecLocal.GetZ() - m_arrPoint[0].GetZ();
        return fX * fX + fZ * fZ < m_arrPointRadius[0] * m_arrPointRadius[0];
    }
    // Neighbouring points form the segments, each with its own radius at either end. Four points
    // give three segments, as the path is not closed, and the first match ends the search.
    for (TSI32 i = 0; i + 1 < iCount; ++i)
    {
        bCInfDoubleCylinder const Segment(m_arrPoint[i], m_arrPointRadius[i], m_arrPoint[i + 1],
                                          m_arrPointRadius[i + 1]);
        if (Segment.Cull(vecLocal, TSFalse, nullptr))
            return TSTrue;
    }
    return TSFalse;
}

// Only the strict check can reject a path, and it asks for at least two points. Radii play no
// part.
TSBool gCPrefPath_PS::IsPathIllegal(TSBool a_bStrict) const
{
    return a_bStrict && m_arrPoint.GetCount() < 2;
}

// Each point is widened by its radius on all three axes: (10, 0, 0) with radius 2 contributes (8,
// -2, -2) to (12, 2, 2). The box is in local space, and points without a radius are left out. An
// empty path leaves it invalidated.
void gCPrefPath_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
    TSI32 const iCount = Count();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const    fRadius = m_arrPointRadius[i];
        bCVector const vecReach(fRadius, fRadius, fRadius);
        a_Box.Merge(m_arrPoint[i] - vecReach);
        a_Box.Merge(m_arrPoint[i] + vecReach);
    }
}

TSBool gCPrefPath_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (!GetGeometryEntity())
        return TSTrue;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
    {
        // The event may concern another property set of the same entity, which must not register
        // this path.
        if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
            return TSFalse;
        if (pAdmin)
            pAdmin->RegisterPrefPathPS(this);
    }
    else if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved)
    {
        if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
            return TSFalse;
        if (pAdmin)
            pAdmin->DeregisterPrefPathPS(this);
        // Runs with or without a navigation admin, as the record is owned here.
        DestroyPSObject();
    }
    return TSTrue;
}

TSBool gCPrefPath_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Loading must keep the time read from the data, so only a named change from outside a stream
    // stamps a new one.
    if (!a_bFromStream && a_pcName)
        g_StampNavModificationTime(m_LastModificationTime);
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bEDoNotOverwriteMethod gCPrefPath_PS::Read(bCIStream & a_Stream)
{
    // The retired identifier belongs to this read alone.
    m_RetiredZoneID.Invalidate();
    m_bRetiredZoneID = TSFalse;
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCPrefPath_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    // Other names are reported as not handled, and nothing is taken from the stream for them.
    if (a_strName != "ZoneEntityID")
        return TSFalse;
    a_Stream >> m_RetiredZoneID;
    // The identifier counts only if it was read whole; otherwise OnRead falls back to an empty
    // proxy.
    m_bRetiredZoneID = !a_Stream.IsFailed();
    return TSTrue;
}

TSBool gCPrefPath_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    if (u16Version < 37)
    {
        // Both lists are read into locals first, points before radii. If the second fails, the
        // members keep their former pair rather than new points with old radii.
        bTValArray<bCVector> arrPoints;
        bTValArray<TSF32>    arrRadii;
        if (!g_ReadNavLegacyArray(a_Stream, arrPoints) || !g_ReadNavLegacyArray(a_Stream, arrRadii))
            return TSFalse;
        m_arrPoint       = arrPoints;
        m_arrPointRadius = arrRadii;
    }
    // The time is in the data from version 38 on; the flag tells the helper whether to expect it.
    if (!g_ReadNavModificationTime(a_Stream, u16Version >= 38, m_LastModificationTime))
        return TSFalse;
    if (u16Version < 39)
    {
        // Data without the retired identifier gets an empty proxy.
        if (m_bRetiredZoneID && m_RetiredZoneID.IsValid())
            m_ZoneEntityProxy.SetEntity(m_RetiredZoneID);
        else
            m_ZoneEntityProxy.SetEntity(static_cast<eCEntity *>(nullptr));
    }
    // Once used, the identifier is dropped so that it cannot supply the zone for a later read.
    m_RetiredZoneID.Invalidate();
    m_bRetiredZoneID = TSFalse;
    return TSTrue;
}

TSBool gCPrefPath_PS::OnWrite(bCOStream & a_Stream)
{
    // OnRead needs the version first to know what follows it.
    a_Stream.Write(ms_u16ClassDataVersion);
    a_Stream.Write(m_LastModificationTime);
    return TSTrue;
}

// Enter comes before the assignment and exit after it. The argument becomes both the method name
// and the reported property name, so SetPointRadius sends "PointRadius". Each array has its own
// setter, hence a new path takes two calls.
#define TS_PREFPATH_SETTER(NAME, TYPE, MEMBER)                                                                         \
    void gCPrefPath_PS::Set##NAME(TYPE const & a_Value)                                                                \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_PREFPATH_SETTER(Point, bTValArray<bCVector>, m_arrPoint)
TS_PREFPATH_SETTER(PointRadius, bTValArray<TSF32>, m_arrPointRadius)
TS_PREFPATH_SETTER(Radius, TSF32, m_fRadius)
TS_PREFPATH_SETTER(RadiusOffset, bCVector, m_vecRadiusOffset)
TS_PREFPATH_SETTER(ZoneEntityProxy, eCEntityProxy, m_ZoneEntityProxy)
TS_PREFPATH_SETTER(NavTestResult, bTPropertyContainer<gENavTestResult>, m_enuNavTestResult)

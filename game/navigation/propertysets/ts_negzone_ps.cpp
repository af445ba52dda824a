/*
 * Keeps a closed polygon of stakes in entity-local space, derives its centre, radius and winding,
 * and turns it into a world-space record that navigation zones can list. Entity events register
 * the component with the navigation admin and deregister it again. The record is owned here
 * through m_pObject, and DestroyPSObject clears it from the zone lists before deleting it. It is a
 * snapshot: stakes changed here do not reach it until CreatePSObject runs again. Reading depends
 * on order, since Read clears the retired zone identifier, HandleDeprecatedProperty may fill it
 * and OnRead uses it up.
 */
#include "game/navigation/propertysets/ts_negzone_ps.h"

#include <cmath>

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_negzone_psobj.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"
#include "game/navigation/propertysets/ts_navzone_ps.h"
#include "game/navigation/propertysets/ts_navzonedetach.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCNegZone_PS, eCEntityPropertySet)
{
    // These names are the ones the setters at the end send in their notifications, so the two must
    // be changed together. m_LastModificationTime is not registered here; OnWrite and OnRead carry
    // it themselves.
    TS_PROPERTY_MEMBER(gCNegZone_PS, m_arrPoint, "Point");
    TS_PROPERTY_MEMBER(gCNegZone_PS, m_fRadius, "Radius");
    TS_PROPERTY_MEMBER(gCNegZone_PS, m_vecRadiusOffset, "RadiusOffset");
    TS_PROPERTY_MEMBER(gCNegZone_PS, m_bZoneIsCCW, "ZoneIsCCW");
    TS_PROPERTY_MEMBER_CONV(gCNegZone_PS, m_ZoneEntityProxy, gCNavEntityProxyConverter, "ZoneEntityProxy");
    g_AddNavTestResultNames(TS_PROPERTY_MEMBER(gCNegZone_PS, m_enuNavTestResult, "NavTestResult"));
}

gCNegZone_PS::gCNegZone_PS() = default;

gCNegZone_PS::gCNegZone_PS(gCNegZone_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

// m_pObject stays out of the assignment: each object deletes its own record, and a shared pointer
// would be deleted twice. A record the target already has remains, still built from the old
// values, until CreatePSObject runs.
gCNegZone_PS & gCNegZone_PS::operator=(gCNegZone_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_arrPoint             = a_Source.m_arrPoint;
    m_fRadius              = a_Source.m_fRadius;
    m_vecRadiusOffset      = a_Source.m_vecRadiusOffset;
    m_bZoneIsCCW           = a_Source.m_bZoneIsCCW;
    m_ZoneEntityProxy      = a_Source.m_ZoneEntityProxy;
    m_enuNavTestResult     = a_Source.m_enuNavTestResult;
    m_LastModificationTime = a_Source.m_LastModificationTime;
    return *this;
}

gCNegZone_PS::~gCNegZone_PS()
{
    DestroyPSObject();
}

// Separate from ms_u16ClassDataVersion, the 39 that OnWrite stores and OnRead compares against.
TSU16 gCNegZone_PS::GetVersion() const
{
    return 1;
}

TSBool gCNegZone_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCNegZone_PS::IsEntityListener() const
{
    return TSTrue;
}

bEResult gCNegZone_PS::Create()
{
    // A set that is already valid is not created a second time, and the call still counts as a
    // success.
    if (IsValid())
        return bEResult_Ok;
    return eCEntityPropertySet::Create();
}

void gCNegZone_PS::Invalidate()
{
    // Forgetting the record would leak it and leave it in its zones: it is
    // taken out of them and deleted.
    DestroyPSObject();
}

void gCNegZone_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

// Without a record this does nothing, so the removal event, Destroy and the destructor may follow
// one another; resetting the pointer to null makes that work.
void gCNegZone_PS::DestroyPSObject()
{
    if (!m_pObject)
        return;
    g_DeregisterFromEveryNavZone(m_pObject, &gCNavZone_PS::DeregisterNegZonePSObject);
    delete m_pObject;
    m_pObject = nullptr;
}

void gCNegZone_PS::CreatePSObject()
{
    // An earlier record has to go before m_pObject is overwritten, or it would leak and stay
    // listed in its zones.
    DestroyPSObject();
    m_pObject                                = new gCNegZone_PSObj;
    eCEntity const * const         pEntity   = GetEntity();
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    bCMatrix                       matWorld;
    matWorld.SetIdentity();
    if (pGeometry)
        matWorld = pGeometry->GetWorldMatrix();
    if (pEntity)
        m_pObject->SetEntityID(pEntity->GetID());
    bTValArray<bCVector> arrWorld;
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        arrWorld.Add(matWorld * m_arrPoint[i]);
    m_pObject->SetWorldPoint(arrWorld);
    // The radius is taken as it stands: a scaled entity keeps the local one.
    m_pObject->SetRadius(m_fRadius);
    // The centre takes the same product as the stakes: with an entity moved by (10, 0, 0), a local
    // centre of (2, 0, 1) becomes (12, 0, 1).
    m_pObject->SetWorldRadiusOffset(matWorld * m_vecRadiusOffset);
    m_pObject->SetZoneIsCCW(m_bZoneIsCCW);
    m_pObject->SetNavZoneEntityID(m_ZoneEntityProxy.GetEntityID());
    m_pObject->SetNavTestResult(m_enuNavTestResult.GetValue());
}

// The stakes are transformed anew on each call, so the answer follows an entity that has moved
// since its record was built. Without a geometry entity the local stakes are compared with the
// point directly.
TSBool gCNegZone_PS::Test3DPointInZone(bCVector const & a_vecPoint, TSBool a_bBoundaryAnswer) const
{
    eCGeometryEntity const * const pGeometry = GetGeometryEntity();
    if (!pGeometry)
        return gCNegZone_PSObj::StakesContain(m_arrPoint, a_vecPoint, a_bBoundaryAnswer);
    bCMatrix const &     matWorld = pGeometry->GetWorldMatrix();
    bTValArray<bCVector> arrWorld;
    arrWorld.Reserve(m_arrPoint.GetCount());
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        arrWorld.Add(matWorld * m_arrPoint[i]);
    return gCNegZone_PSObj::StakesContain(arrWorld, a_vecPoint, a_bBoundaryAnswer);
}

// Fewer than three stakes enclose no area, so the caller decides what they count as. From three
// on, the zone is illegal when its edges cross.
TSBool gCNegZone_PS::IsZoneIllegal(TSBool a_bFewStakesAnswer) const
{
    if (m_arrPoint.GetCount() < 3)
        return a_bFewStakesAnswer;
    return gCNegZone_PSObj::StakesCross(m_arrPoint);
}

bEResult gCNegZone_PS::AddLeftAndRightAngle(bCVector & a_vecPrevious, bCVector & a_vecNext, TSF32 & a_fLeft,
                                            TSF32 & a_fRight) const
{
    return gCNegZone_PSObj::AddLeftAndRightAngle(a_vecPrevious, a_vecNext, a_fLeft, a_fRight);
}

// A mirroring matrix reverses the winding, so the sums can differ from those of the untransformed
// stakes.
bEResult gCNegZone_PS::GetAngleSums(TSF32 & a_fLeft, TSF32 & a_fRight) const
{
    bCMatrix matLocal;
    matLocal.SetIdentity();
    if (eCGeometryEntity const * const pGeometry = GetGeometryEntity())
        matLocal = pGeometry->GetLocalMatrix();
    bTValArray<bCVector> arrLocal;
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        arrLocal.Add(matLocal * m_arrPoint[i]);
    return gCNegZone_PSObj::StakeAngleSums(arrLocal, a_fLeft, a_fRight);
}

// The centre is the mean of the stakes, not the middle of their box, and the radius is the
// distance to the farthest stake. Stakes (0,0,0), (4,0,0), (4,0,2) and (0,0,2) give the centre
// (2,0,1) and a radius of about 2.24. Results go straight into the members, bypassing the setters
// and their notifications.
void gCNegZone_PS::OnStakesChanged()
{
    TSI32 const iCount = m_arrPoint.GetCount();
    bCVector    vecMean(0.0f, 0.0f, 0.0f);
    for (TSI32 i = 0; i < iCount; ++i)
        vecMean += m_arrPoint[i];
    // An empty list would divide by zero; it keeps the zero centre and ends with radius 0.
    if (iCount > 0)
        vecMean = vecMean * (1.0f / static_cast<TSF32>(iCount));
    TSF32 fRadius = 0.0f;
    for (TSI32 i = 0; i < iCount; ++i)
    {
        TSF32 const fDistance = std::sqrt((m_arrPoint[i] - vecMean).GetSquareMagnitude());
        if (fDistance > fRadius)
            fRadius = fDistance;
    }
    m_vecRadiusOffset = vecMean;
    m_fRadius         = fRadius;
    TSF32 fLeft = 0.0f, fRight = 0.0f;
    // If the sums cannot be formed, the flag keeps its former value. Equal sums set it to true.
    if (GetAngleSums(fLeft, fRight) == bEResult_Ok)
        m_bZoneIsCCW = fRight <= fLeft;
}

void gCNegZone_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    // Starting from an invalidated box keeps the caller's old extent out of the result. With no
    // stakes the box stays invalidated.
    a_Box.Invalidate();
    for (TSI32 i = 0; i < m_arrPoint.GetCount(); ++i)
        a_Box.Merge(m_arrPoint[i]);
}

TSBool gCNegZone_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    if (!GetGeometryEntity())
        return TSTrue;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded)
    {
        if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
            return TSFalse;
        if (pAdmin)
            pAdmin->RegisterNegZonePS(this);
    }
    else if (a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved &&
             a_Event.GetParameter<eCEntityPropertySet const>() == this)
    {
        if (pAdmin)
            pAdmin->DeregisterNegZonePS(this);
        // The record belongs to this object, so it is deleted even when there is no navigation
        // admin.
        DestroyPSObject();
    }
    return TSTrue;
}

TSBool gCNegZone_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // A change that comes from a stream must not replace the stored time with the present one.
    if (!a_bFromStream && a_pcName)
        g_StampNavModificationTime(m_LastModificationTime);
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bEDoNotOverwriteMethod gCNegZone_PS::Read(bCIStream & a_Stream)
{
    // The retired identifier belongs to this read alone.
    m_RetiredZoneID.Invalidate();
    m_bRetiredZoneID = TSFalse;
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCNegZone_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &, bCIStream & a_Stream)
{
    if (a_strName != "ZoneEntityID")
        return TSFalse;
    a_Stream >> m_RetiredZoneID;
    // A failed extraction leaves the flag false, so OnRead ignores the identifier. The property
    // still counts as handled, because its name was recognised.
    m_bRetiredZoneID = !a_Stream.IsFailed();
    return TSTrue;
}

// Version 36 reads a stake list and no time, while 38 reads the time alone; both take their zone
// from the retired identifier. Version 39 reads the time and leaves the proxy as it is.
TSBool gCNegZone_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    m_u16StoredDataVersion = u16Version;
    if (u16Version < 37 && !g_ReadNavLegacyArray(a_Stream, m_arrPoint))
        return TSFalse;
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
    m_RetiredZoneID.Invalidate();
    m_bRetiredZoneID = TSFalse;
    return !a_Stream.IsFailed();
}

TSBool gCNegZone_PS::OnWrite(bCOStream & a_Stream)
{
    // The object now matches the current layout, so the version remembered from an older read is
    // replaced. The version must precede the time, as OnRead expects.
    m_u16StoredDataVersion = ms_u16ClassDataVersion;
    a_Stream.Write(ms_u16ClassDataVersion);
    a_Stream.Write(m_LastModificationTime);
    return TSTrue;
}

// The assignment sits between the enter and exit notifications. The name is made from the macro
// argument, so SetPoint reports "Point", and the TSFalse marks a change that did not come from a
// stream. Writing through an Access method skips both notifications.
#define TS_NEGZONE_SETTER(NAME, TYPE, MEMBER)                                                                          \
    void gCNegZone_PS::Set##NAME(TYPE const & a_Value)                                                                 \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_NEGZONE_SETTER(Point, bTValArray<bCVector>, m_arrPoint)
TS_NEGZONE_SETTER(Radius, TSF32, m_fRadius)
TS_NEGZONE_SETTER(RadiusOffset, bCVector, m_vecRadiusOffset)
TS_NEGZONE_SETTER(ZoneIsCCW, TSBool, m_bZoneIsCCW)
TS_NEGZONE_SETTER(ZoneEntityProxy, eCEntityProxy, m_ZoneEntityProxy)
TS_NEGZONE_SETTER(NavTestResult, bTPropertyContainer<gENavTestResult>, m_enuNavTestResult)

/*
 * Holds an entity's fixed navigation circles and turns them into the record that zones and
 * clusters work with. Edits pass through the setters at the end, whose closing notification stamps
 * the modification time, updates the registration with the navigation admin and keeps the circle
 * count equal to the number of offsets. CreatePSObject combines the lists with the owner's world
 * matrix into a fresh record, which this object owns until DestroyPSObject. Reading starts in
 * Read, collects retired zone identifiers in HandleDeprecatedProperty and finishes the migration
 * in OnRead, so these three depend on that order.
 */
#include "game/navigation/propertysets/ts_collisioncircle_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/propertysetobjects/ts_collisioncircle_psobj.h"
#include "game/navigation/propertysets/ts_naventityproxyconverter.h"
#include "game/navigation/propertysets/ts_navlegacyarray.h"
#include "game/navigation/propertysets/ts_navmodificationtime.h"
#include "game/navigation/ts_dummycollectoradmin.h"

// The quoted names are also what the setters announce and what the change notification compares
// against, so a rename has to reach all three places.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCollisionCircle_PS, eCEntityPropertySet)
{
    TSU8 const u8Patchable = bCPropertyTypeBase::ms_u8AttributePatchable;
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_bEnabledAsObstacle, "EnabledAsObstacle", "Intern",
                       "Enables collision circle as navigation obstacle", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_u32CircleCount, "CircleCount", "Intern", "Number of circles",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_fDefaultRadius, "DefaultRadius", "Intern",
                       "Default radius of the circles", bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_arrOffset, "Offset", "Intern", "Offset positions of the circle centers",
                       bEPropertyType_Default, u8Patchable);
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_arrRadius, "Radius", "Intern", "Radii of the circles",
                       bEPropertyType_Default, u8Patchable);
    bTPropertyContainer<gENavObstacleType>::SetDefault(gENavObstacleType_Obstacle);
    TS_PROPERTY_MEMBER(gCCollisionCircle_PS, m_enuType, "Type", "Intern", "Obstacle type", bEPropertyType_Default,
                       u8Patchable)
        .AddEnumValue("gENavObstacleType_Obstacle", gENavObstacleType_Obstacle)
        .AddEnumValue("gENavObstacleType_Climbable", gENavObstacleType_Climbable);
    TS_PROPERTY_MEMBER_CONV(gCCollisionCircle_PS, m_arrZoneEntityProxies, gCNavEntityProxyListConverter,
                            "ZoneEntityProxies", "Intern", "All zone entities", bEPropertyType_Default,
                            bCPropertyTypeBase::ms_u8AttributeReadOnly);
}

gCCollisionCircle_PS::gCCollisionCircle_PS()
{
    // As the class registry's binding leaves a new object.
    ApplyDefaults();
}

gCCollisionCircle_PS::gCCollisionCircle_PS(gCCollisionCircle_PS const & a_Source) : eCEntityPropertySet(a_Source) {}

// m_pObject is not assigned, because two owners of one record would delete it twice. A record this
// object already has still shows the circles from before the assignment until CreatePSObject runs
// again.
gCCollisionCircle_PS & gCCollisionCircle_PS::operator=(gCCollisionCircle_PS const & a_Source)
{
    if (this == &a_Source)
        return *this;
    eCEntityPropertySet::operator=(a_Source);
    m_bEnabledAsObstacle   = a_Source.m_bEnabledAsObstacle;
    m_u32CircleCount       = a_Source.m_u32CircleCount;
    m_fDefaultRadius       = a_Source.m_fDefaultRadius;
    m_arrOffset            = a_Source.m_arrOffset;
    m_arrRadius            = a_Source.m_arrRadius;
    m_enuType              = a_Source.m_enuType;
    m_arrZoneEntityProxies = a_Source.m_arrZoneEntityProxies;
    m_LastModificationTime = a_Source.m_LastModificationTime;
    return *this;
}

gCCollisionCircle_PS::~gCCollisionCircle_PS()
{
    // Covers an object released without Destroy or a removal event; after either of those the
    // pointer is already null and nothing happens.
    DestroyPSObject();
}

TSU16 gCCollisionCircle_PS::GetVersion() const
{
    // Unrelated to ms_u16ClassDataVersion, the 40 that OnWrite stores and OnRead uses to choose
    // the migration steps.
    return 1;
}

TSBool gCCollisionCircle_PS::IsReferencedByTemplate() const
{
    return TSFalse;
}

TSBool gCCollisionCircle_PS::IsEntityListener() const
{
    return TSTrue;
}

void gCCollisionCircle_PS::ApplyDefaults()
{
    // Taken from the list instead of being set to zero, so an object that already holds two
    // offsets starts with a count of 2.
    m_u32CircleCount     = static_cast<TSU32>(m_arrOffset.GetCount());
    m_fDefaultRadius     = ms_fDefaultRadius;
    m_bEnabledAsObstacle = TSTrue;
}

bEResult gCCollisionCircle_PS::Create()
{
    // On an object that is already valid this changes nothing and still reports success, so a
    // repeated call does not reset an edited flag or radius.
    if (!IsValid())
    {
        ApplyDefaults();
        eCEntityPropertySet::Create();
    }
    return bEResult_Ok;
}

bEResult gCCollisionCircle_PS::PostInitializeProperties()
{
    // The opposite condition to Create: here only a valid object gets the defaults, and whatever
    // flag and default radius it had are overwritten.
    if (IsValid())
    {
        ApplyDefaults();
        eCEntityPropertySet::PostInitializeProperties();
    }
    return bEResult_Ok;
}

void gCCollisionCircle_PS::Invalidate()
{
    DestroyPSObject();
}

void gCCollisionCircle_PS::Destroy()
{
    Invalidate();
    eCEntityPropertySet::Destroy();
}

void gCCollisionCircle_PS::DestroyPSObject()
{
    // The record takes itself out of every zone and cluster as it goes.
    delete m_pObject;
    // Invalidate, Destroy, the destructor and a rebuild all come through here, sometimes one after
    // another. The null keeps a later call from deleting the same record again.
    m_pObject = nullptr;
}

TSI32 gCCollisionCircle_PS::Count() const
{
    return m_arrOffset.GetCount() < m_arrRadius.GetCount() ? m_arrOffset.GetCount() : m_arrRadius.GetCount();
}

void gCCollisionCircle_PS::CreatePSObject()
{
    DestroyPSObject();
    m_pObject = new gCCollisionCircle_PSObj;
    // The place is the world matrix the owner has now: bringing the entity
    // up to date derives its world matrix from its local one again, which
    // would put an owner placed only through its world matrix back where
    // its local matrix says.
    bCMatrix matWorld;
    matWorld.SetIdentity();
    TSF32 fScale = 1.0f;
    // Without a geometry owner the identity matrix and scale 1 stay in force, so the record's
    // centres are simply the local offsets.
    if (eCGeometryEntity const * const pGeometry = GetGeometryEntity())
    {
        matWorld = pGeometry->GetWorldMatrix();
        fScale   = pGeometry->GetUniformScaling();
    }
    if (eCEntity * const pEntity = GetEntity())
    {
        pEntity->UpdateAll(TSFalse);
        m_pObject->SetEntityID(pEntity->GetID());
    }
    // One height serves the whole record: that of the owner's origin, whatever Y the single
    // offsets have.
    m_pObject->SetWorldPositionY(matWorld.GetTranslation().GetY());
    bTValArray<bCVector> arrWorld;
    for (TSI32 i = 0; i < m_arrOffset.GetCount(); ++i)
        arrWorld.Add(matWorld * m_arrOffset[i]);
    m_pObject->SetWorldOffset(arrWorld);
    // The matrix is applied to the centres only. Radii are plain lengths, so the owner's uniform
    // scaling is handed over beside them.
    m_pObject->SetRadius(m_arrRadius, fScale);
    m_pObject->SetNavObstacleType(m_enuType.GetValue());
    bTObjArray<bCPropertyID> arrZones;
    for (TSI32 i = 0; i < m_arrZoneEntityProxies.GetCount(); ++i)
        arrZones.Add(m_arrZoneEntityProxies[i].GetEntityID());
    m_pObject->SetNavZoneEntityIDs(arrZones);
}

void gCCollisionCircle_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    eCEntity const * const pEntity = GetEntity();
    if (pEntity && pEntity->HasVisual())
        return;
    // Starting from an invalid box makes the result depend on the circles alone; with no complete
    // pair of offset and radius it stays invalid.
    a_Box.Invalidate();
    TSI32 const iCount = Count();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        bCVector const & vecCentre = m_arrOffset[i];
        TSF32 const      fRadius   = m_arrRadius[i];
        bCBox            Circle;
        Circle.Invalidate();
        // Two opposite corners are enough for the flat square. A centre at (100, 0, 50) with
        // radius 200 gives (-100, 0, -150) and (300, 0, 250).
        Circle.Merge(bCVector(vecCentre.GetX() - fRadius, vecCentre.GetY(), vecCentre.GetZ() - fRadius));
        Circle.Merge(bCVector(vecCentre.GetX() + fRadius, vecCentre.GetY(), vecCentre.GetZ() + fRadius));
        a_Box.Merge(Circle);
    }
}

void gCCollisionCircle_PS::OnPostRead()
{
    // The stored count may disagree with the list just read; the list wins. A default radius of 0
    // is likewise replaced by 200, as circles added later would otherwise have no size.
    m_u32CircleCount = static_cast<TSU32>(m_arrOffset.GetCount());
    if (m_fDefaultRadius == 0.0f)
        m_fDefaultRadius = ms_fDefaultRadius;
    eCEntityPropertySet::OnPostRead();
}

TSBool gCCollisionCircle_PS::OnListenEntityEvent(eSEntityListenerEvent const & a_Event)
{
    bool const bAdded   = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetAdded;
    bool const bRemoved = a_Event.m_enuEvent == eSEntityListenerEvent::eEEvent_PropertySetRemoved;
    if ((!bAdded && !bRemoved) || !GetGeometryEntity())
        return TSTrue;
    // The event carries the property set it is about. News of another set on the same entity must
    // not touch this one's registration or record.
    if (a_Event.GetParameter<eCEntityPropertySet const>() != this)
        return TSFalse;
    gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
    if (bAdded)
    {
        // A disabled circle is not registered here; switching the flag on later does it through
        // the change notification.
        if (pAdmin && m_bEnabledAsObstacle)
            pAdmin->RegisterCollisionCirclePS(this);
        return TSTrue;
    }
    if (pAdmin)
        pAdmin->DeregisterCollisionCirclePS(this);
    DestroyPSObject();
    return TSTrue;
}

// Brings the lists in line with a count that was just edited. The rules serve 1 and 2 from nearby
// states; every other request, such as 0 or 3, empties both lists. Asking for 1 while three
// offsets exist matches no rule, so the lists stay and the caller puts the count back to 3.
void gCCollisionCircle_PS::OnCircleCountChanged()
{
    TSI32 const          iCount   = m_arrOffset.GetCount();
    TSU32 const          u32Asked = m_u32CircleCount;
    bTValArray<bCVector> arrOffset(m_arrOffset);
    bTValArray<TSF32>    arrRadius(m_arrRadius);
    bool                 bChanged = false;
    if (u32Asked == 1)
    {
        if (iCount == 0)
        {
            arrOffset.Add(bCVector(0.0f, 0.0f, 0.0f));
            arrRadius.Add(m_fDefaultRadius);
            bChanged = true;
        }
        else if (iCount == 2)
        {
            arrOffset.RemoveAt(1);
            if (arrRadius.GetCount() > 1)
                arrRadius.RemoveAt(1);
            bChanged = true;
        }
    }
    else if (u32Asked == 2)
    {
        if (iCount == 0)
        {
            // With the default radius of 200 the centres lie at x = 400 and x = -400, which leaves
            // a gap of 400 between the two circles.
            arrOffset.Add(bCVector(2.0f * m_fDefaultRadius, 0.0f, 0.0f));
            arrOffset.Add(bCVector(-2.0f * m_fDefaultRadius, 0.0f, 0.0f));
            arrRadius.Add(m_fDefaultRadius);
            arrRadius.Add(m_fDefaultRadius);
            bChanged = true;
        }
        else if (iCount == 1)
        {
            // A first circle without a radius counts as one of radius 0.
            TSF32 const fFirst = arrRadius.GetCount() > 0 ? arrRadius[0] : 0.0f;
            // The distance grows with the first circle: a first radius of 100 and the default of
            // 200 put the new centre at x = 600.
            arrOffset.Add(bCVector(2.0f * (m_fDefaultRadius + fFirst), 0.0f, 0.0f));
            arrRadius.Add(m_fDefaultRadius);
            bChanged = true;
        }
    }
    else
    {
        arrOffset.RemoveAll();
        arrRadius.RemoveAll();
        bChanged = true;
    }
    if (bChanged)
    {
        // The edits were made on copies, so each list changes once and through its setter, with
        // notification. SetOffset re-enters the notification and already corrects the count; until
        // SetRadius follows, the lists may differ in length, which Count allows for.
        SetOffset(arrOffset);
        SetRadius(arrRadius);
    }
}

TSBool gCCollisionCircle_PS::OnNotifyPropertyValueChangedExitEx(char const * a_pcName, TSBool a_bFromStream)
{
    // Values arriving from a stream skip all of this: they are no edits, and stamping them would
    // replace the modification time that belongs to the data.
    if (!a_bFromStream && a_pcName)
    {
        g_StampNavModificationTime(m_LastModificationTime);
        bCString const strName(a_pcName);
        if (strName == "EnabledAsObstacle")
        {
            if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
            {
                if (m_bEnabledAsObstacle)
                    pAdmin->RegisterCollisionCirclePS(this);
                else
                    pAdmin->DeregisterCollisionCirclePS(this);
            }
            gCDummyCollectorAdmin * const pCollector = gCDummyCollectorAdmin::GetInstance();
            eCEntity * const              pEntity    = GetEntity();
            eCDynamicEntity * const       pDynamic   = pEntity ? pEntity->QueryDynamicEntity() : nullptr;
            if (pCollector && pDynamic)
                pCollector->RemoveEntity(*pDynamic);
        }
        else if (strName == "CircleCount" || strName == "Offset")
        {
            // This test also ends the recursion. SetCircleCount below announces "CircleCount"
            // again, but by then count and offsets agree, so the nested call neither edits the
            // lists nor sets the count once more.
            bool const bSnap = strName == "Offset" || m_u32CircleCount != static_cast<TSU32>(m_arrOffset.GetCount());
            if (strName == "CircleCount" && bSnap)
                OnCircleCountChanged();
            // The count always ends as the number of offsets (a request the
            // rules do not serve snaps back).
            if (bSnap)
                SetCircleCount(static_cast<TSU32>(m_arrOffset.GetCount()));
        }
    }
    return eCEntityPropertySet::OnNotifyPropertyValueChangedExitEx(a_pcName, a_bFromStream);
}

bEDoNotOverwriteMethod gCCollisionCircle_PS::Read(bCIStream & a_Stream)
{
    // The retired zone list belongs to this read alone.
    m_arrRetiredZoneIDs.RemoveAll();
    return eCEntityPropertySet::Read(a_Stream);
}

TSBool gCCollisionCircle_PS::HandleDeprecatedProperty(bCString const & a_strName, bCString const &,
                                                      bCIStream &      a_Stream)
{
    // False leaves the property unhandled. For the one known name the answer is true even when
    // reading fails; the failure is reported through the stream's state.
    if (a_strName != "ZoneEntityIDs")
        return TSFalse;
    m_arrRetiredZoneIDs.RemoveAll();
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(u8Version);
    if (a_Stream.Read(u32Count) != sizeof(u32Count))
    {
        a_Stream.SetFailed();
        return TSTrue;
    }
    // Twenty bytes an identifier: a count the bytes left cannot hold fails
    // the read before anything is allocated.
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    // Widening to 64 bits before the multiplication keeps a huge count from wrapping round to a
    // small size. Three identifiers need 60 bytes, so 59 remaining bytes fail. A negative
    // remaining size skips this comparison, and then the cap and the loop's own failure check set
    // the limit.
    if (u32Count > g_u32NavLegacyArrayCap || (i64Left >= 0 && static_cast<TSI64>(u32Count) * 20 > i64Left))
    {
        a_Stream.SetFailed();
        return TSTrue;
    }
    for (TSU32 i = 0; i < u32Count && !a_Stream.IsFailed(); ++i)
    {
        bCPropertyID ID;
        a_Stream >> ID;
        if (!a_Stream.IsFailed())
            m_arrRetiredZoneIDs.Add(ID);
    }
    return TSTrue;
}

// Each step is tied to a version, and the order is that of the bytes in the stream. Data of
// version 38, for example, skips the arrays, reads a stored time, rebuilds the zone proxies and
// gets the flag true; version 40 reads only the time.
TSBool gCCollisionCircle_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    if (u16Version < 37)
    {
        // Both arrays are read into locals first, so a failure in the second does not leave new
        // offsets beside old radii.
        bTValArray<bCVector> arrOffsets;
        bTValArray<TSF32>    arrRadii;
        if (!g_ReadNavLegacyArray(a_Stream, arrOffsets) || !g_ReadNavLegacyArray(a_Stream, arrRadii))
            return TSFalse;
        m_arrOffset = arrOffsets;
        m_arrRadius = arrRadii;
    }
    if (!g_ReadNavModificationTime(a_Stream, u16Version >= 38, m_LastModificationTime))
        return TSFalse;
    if (u16Version < 39)
    {
        // Uses the identifiers HandleDeprecatedProperty gathered earlier in the same read. If it
        // found none, the object ends up with no zones.
        m_arrZoneEntityProxies.RemoveAll();
        for (TSI32 i = 0; i < m_arrRetiredZoneIDs.GetCount(); ++i)
            m_arrZoneEntityProxies.AddNew().SetEntity(m_arrRetiredZoneIDs[i]);
    }
    if (u16Version < 40)
        m_bEnabledAsObstacle = TSTrue;
    m_arrRetiredZoneIDs.RemoveAll();
    return TSTrue;
}

TSBool gCCollisionCircle_PS::OnWrite(bCOStream & a_Stream)
{
    // OnRead expects the version first, since it decides how the following bytes are understood. A
    // change to this layout needs a higher version and a matching branch there.
    a_Stream.Write(ms_u16ClassDataVersion);
    a_Stream.Write(m_LastModificationTime);
    return TSTrue;
}

// Generates a setter that announces the change before and after the assignment. The name is turned
// into the announced string, so it must equal the registered property name; for EnabledAsObstacle,
// CircleCount and Offset the closing call also triggers the follow-up work. Writing through an
// Access method or the public member skips both.
#define TS_COLLISIONCIRCLE_SETTER(NAME, TYPE, MEMBER)                                                                  \
    void gCCollisionCircle_PS::Set##NAME(TYPE const & a_Value)                                                         \
    {                                                                                                                  \
        NotifyPropertyValueChangedEnterEx(#NAME, TSFalse);                                                             \
        MEMBER = a_Value;                                                                                              \
        NotifyPropertyValueChangedExitEx(#NAME, TSFalse);                                                              \
    }

TS_COLLISIONCIRCLE_SETTER(EnabledAsObstacle, TSBool, m_bEnabledAsObstacle)
TS_COLLISIONCIRCLE_SETTER(CircleCount, TSU32, m_u32CircleCount)
TS_COLLISIONCIRCLE_SETTER(DefaultRadius, TSF32, m_fDefaultRadius)
TS_COLLISIONCIRCLE_SETTER(Offset, bTValArray<bCVector>, m_arrOffset)
TS_COLLISIONCIRCLE_SETTER(Radius, bTValArray<TSF32>, m_arrRadius)
TS_COLLISIONCIRCLE_SETTER(Type, bTPropertyContainer<gENavObstacleType>, m_enuType)
TS_COLLISIONCIRCLE_SETTER(ZoneEntityProxies, bTObjArray<eCEntityProxy>, m_arrZoneEntityProxies)

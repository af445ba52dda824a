#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCDynamicCollisionCircle_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(gCDynamicCollisionCircle_PS, m_fRadius, "Radius");
}

gCDynamicCollisionCircle_PS::gCDynamicCollisionCircle_PS() = default;

gCDynamicCollisionCircle_PS::gCDynamicCollisionCircle_PS(gCDynamicCollisionCircle_PS const & a_Source)
    : eCEntityPropertySet(a_Source)
{
}

gCDynamicCollisionCircle_PS::~gCDynamicCollisionCircle_PS() = default;

TSU16 gCDynamicCollisionCircle_PS::GetVersion() const
{
    return 1;
}

TSBool gCDynamicCollisionCircle_PS::IsEntityListener() const
{
    return TSTrue;
}

void gCDynamicCollisionCircle_PS::GetBoundary(bCBox & a_Box, TSBool)
{
    a_Box.Invalidate();
}

TSBool gCDynamicCollisionCircle_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    if (a_Stream.Read(u16Version) != sizeof(u16Version))
    {
        a_Stream.SetFailed();
        return TSFalse;
    }
    return TSTrue;
}

TSBool gCDynamicCollisionCircle_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(ms_u16ClassDataVersion);
    return TSTrue;
}

TSF32 gCDynamicCollisionCircle_PS::GetCurrentRadius() const
{
    return m_bDCCEnabled ? m_fRadius : 0.01f;
}

void gCDynamicCollisionCircle_PS::SetRadius(TSF32 const & a_fRadius)
{
    NotifyPropertyValueChangedEnterEx("Radius", TSFalse);
    m_fRadius = a_fRadius;
    NotifyPropertyValueChangedExitEx("Radius", TSFalse);
}

void gCDynamicCollisionCircle_PS::SetEnabled(bool a_bEnabled)
{
    m_bEnabled = a_bEnabled;
    if (!a_bEnabled)
        DestroyCollisionCirclePSObject();
}

void gCDynamicCollisionCircle_PS::DestroyCollisionCirclePSObject()
{
    m_pObstacle     = nullptr;
    m_pObstacleZone = nullptr;
}

TSBool
gCDynamicCollisionCircle_PS::TestPointAgainstCircles(bTValArray<gCDynamicCollisionCircle_PS *> const & a_arrCircles,
                                                     bCVector const & a_vecPoint, eCEntity const * a_pEntity)
{
    gCDynamicCollisionCircle_PS const * const pOwn =
        a_pEntity ? static_cast<gCDynamicCollisionCircle_PS const *>(
                        a_pEntity->GetPropertySet(eEPropertySetType_DynamicCollisionCircle))
                  : nullptr;
    if (!pOwn)
        return TSTrue;
    for (TSI32 i = 0; i < a_arrCircles.GetCount(); ++i)
    {
        gCDynamicCollisionCircle_PS const * const pOther = a_arrCircles[i];
        if (!pOther || pOther == pOwn || !pOther->GetEnabled() || !pOther->GetDCCEnabled())
            continue;
        eCGeometryEntity const * const pOtherEntity = pOther->GetGeometryEntity();
        if (!pOtherEntity)
            continue;
        bCVector const & vecOther = pOtherEntity->GetWorldPosition();
        TSF32 const      fDX      = a_vecPoint.GetX() - vecOther.GetX();
        TSF32 const      fDZ      = a_vecPoint.GetZ() - vecOther.GetZ();
        TSF32 const      fReach   = pOther->GetRadius() + pOwn->GetRadius();
        if (fDX * fDX + fDZ * fDZ < fReach * fReach)
            return TSFalse;
    }
    return TSTrue;
}

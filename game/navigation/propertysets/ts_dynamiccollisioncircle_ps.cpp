#include "game/navigation/propertysets/ts_dynamiccollisioncircle_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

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

#include "engine/components/illumination/ts_dynamiclight_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

namespace
{
    constexpr TSU16 g_u16DynamicLightVersion = 1;
}

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCDynamicLight_PS, eCEntityPropertySet)
{
    TS_PROPERTY_MEMBER(eCDynamicLight_PS, m_bEnabled, "Enabled", "", "", bEPropertyType_Default, 0);
}

TSU16 eCDynamicLight_PS::GetVersion() const
{
    return g_u16DynamicLightVersion;
}

TSBool eCDynamicLight_PS::OnRead(bCIStream & a_Stream)
{
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return TSTrue;
}

TSBool eCDynamicLight_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(g_u16DynamicLightVersion);
    return TSTrue;
}

bEResult eCDynamicLight_PS::Create()
{
    if (!IsValid())
        eCEntityPropertySet::Create();
    return bEResult_Ok;
}

eCDynamicLight_PS::eCDynamicLight_PS()
{
    // As the class registry's binding leaves a new object.
    eCDynamicLight_PS::PostInitializeProperties();
}

bEResult eCDynamicLight_PS::PostInitializeProperties()
{
    m_bEnabled = TSTrue;
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCDynamicLight_PS::IsTriggerable() const
{
    return TSTrue;
}

void eCDynamicLight_PS::OnTrigger(eCEntity *, eCEntity *)
{
    if (!m_bEnabled)
        SetEnabled(TSTrue);
}

void eCDynamicLight_PS::OnUntrigger(eCEntity *, eCEntity *)
{
    if (m_bEnabled)
        SetEnabled(TSFalse);
}

TS_PROPERTYSET_SETTER(eCDynamicLight_PS, TSBool, Enabled, m_bEnabled)

#include "engine/components/physics/ts_physicsscene_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"

TS_IMPLEMENT_PROPERTYOBJECT(eCPhysicsScene_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16PhysicsscenepsVersion = 1;
}

TSU16 eCPhysicsScene_PS::GetVersion() const
{
    return g_u16PhysicsscenepsVersion;
}

TSBool eCPhysicsScene_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool eCPhysicsScene_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16PhysicsscenepsVersion);
}

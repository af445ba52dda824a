/*
 * Supplies the neutral answers of the collision-shape component, so that code can query an
 * entity's component through the base type without knowing whether a derived class keeps shapes.
 * Creation, destruction and property initialisation go straight to eCEntityPropertySet, and the
 * stream methods carry a lone version number.
 */
#include "engine/components/physics/collision/ts_collisionshapebase_ps.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCCollisionShapeBase_PS, eCEntityPropertySet) {}

eCCollisionShapeBase_PS::eCCollisionShapeBase_PS() = default;

eCCollisionShapeBase_PS::~eCCollisionShapeBase_PS() = default;

TSU16 eCCollisionShapeBase_PS::GetVersion() const
{
    return 1;
}

TSBool eCCollisionShapeBase_PS::OnRead(bCIStream & a_Stream)
{
    // The number has to be taken off the stream even though nothing looks at it, or whatever
    // follows would be read two bytes early. Any value is accepted; a failed stream gives false.
    TSU16 u16Version = 0;
    a_Stream.Read(u16Version);
    return !a_Stream.IsFailed();
}

TSBool eCCollisionShapeBase_PS::OnWrite(bCOStream & a_Stream)
{
    a_Stream.Write(static_cast<TSU16>(1));
    return TSTrue;
}

bEResult eCCollisionShapeBase_PS::Create()
{
    return eCEntityPropertySet::Create();
}

void eCCollisionShapeBase_PS::Destroy()
{
    eCEntityPropertySet::Destroy();
}

bEResult eCCollisionShapeBase_PS::PostInitializeProperties()
{
    return eCEntityPropertySet::PostInitializeProperties();
}

TSBool eCCollisionShapeBase_PS::IsEditorRelevant() const
{
    return TSFalse;
}

bEResult eCCollisionShapeBase_PS::SetShape(bCString const &)
{
    return bEResult_False;
}

bEResult eCCollisionShapeBase_PS::SetShape(eCCollisionShape *)
{
    return bEResult_False;
}

bEResult eCCollisionShapeBase_PS::AddShape(bCString const &)
{
    return bEResult_False;
}

bEResult eCCollisionShapeBase_PS::AddShape(eCCollisionShape *)
{
    return bEResult_Ok;
}

TSU32 eCCollisionShapeBase_PS::GetNumShapes() const
{
    return 0;
}

eCCollisionShape * eCCollisionShapeBase_PS::GetShapeAtIndex(TSU32) const
{
    return nullptr;
}

void eCCollisionShapeBase_PS::Invalidate() {}

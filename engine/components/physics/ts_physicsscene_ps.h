#ifndef TS_PHYSICSSCENE_PS_H_INCLUDED
#define TS_PHYSICSSCENE_PS_H_INCLUDED

// eCPhysicsScene_PS: the world entity's link to the physics scene. Only its
// place in the world entity is here so far: it holds no scene settings yet.
// Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class ENGINE_EXPORT eCPhysicsScene_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCPhysicsScene_PS, eCEntityPropertySet, eEPropertySetType_PhysicsScene)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

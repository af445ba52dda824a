#ifndef TS_SKYDOME_PS_H_INCLUDED
#define TS_SKYDOME_PS_H_INCLUDED

// eCSkydome_PS: the sky dome component of the world entity. Only its place
// in the world entity is here so far: it carries no sky data yet.
// Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class ENGINE_EXPORT eCSkydome_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSkydome_PS, eCEntityPropertySet, eEPropertySetType_Skydome)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

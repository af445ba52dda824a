#ifndef TS_PRECIPITATION_PS_H_INCLUDED
#define TS_PRECIPITATION_PS_H_INCLUDED

// eCPrecipitation_PS: the precipitation component of the world entity. Only
// its place in the world entity is here so far: it carries no weather yet.
// Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class ENGINE_EXPORT eCPrecipitation_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCPrecipitation_PS, eCEntityPropertySet, eEPropertySetType_Precipitation)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

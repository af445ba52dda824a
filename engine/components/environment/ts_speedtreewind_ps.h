#ifndef TS_SPEEDTREEWIND_PS_H_INCLUDED
#define TS_SPEEDTREEWIND_PS_H_INCLUDED

// eCSpeedTreeWind_PS: the trees' wind component of the world entity. Only
// its place in the world entity is here so far: it carries no wind yet.
// Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "engine_export.h"

class ENGINE_EXPORT eCSpeedTreeWind_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(eCSpeedTreeWind_PS, eCEntityPropertySet, eEPropertySetType_SpeedTreeWind)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

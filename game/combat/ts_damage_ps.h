#ifndef TS_DAMAGE_PS_H_INCLUDED
#define TS_DAMAGE_PS_H_INCLUDED

// gCDamage_PS: the damage component. Only its place in the world entity is
// here so far: it deals no damage yet. Its own stream data: u16 1, then the
// base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCDamage_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCDamage_PS, eCEntityPropertySet, eEPropertySetType_Damage)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

#ifndef TS_GAMESCRIPT_PS_H_INCLUDED
#define TS_GAMESCRIPT_PS_H_INCLUDED

// gCGameScript_PS: the world entity's game scripts (game start, end, pause).
// Only its place in the world entity is here so far: it runs no script
// yet. Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCGameScript_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCGameScript_PS, eCEntityPropertySet, eEPropertySetType_GameScript)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

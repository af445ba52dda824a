#ifndef TS_SCRIPTROUTINE_PS_H_INCLUDED
#define TS_SCRIPTROUTINE_PS_H_INCLUDED

// gCScriptRoutine_PS: the script routine component (an entity's routine and
// its processing unit). Only its place in the world entity is here so far:
// it runs no routine yet. Its own stream data: u16 1, then the base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

class GAME_EXPORT gCScriptRoutine_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCScriptRoutine_PS, eCEntityPropertySet, eEPropertySetType_ScriptRoutine)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;
};

#endif

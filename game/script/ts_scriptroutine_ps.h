#ifndef TS_SCRIPTROUTINE_PS_H_INCLUDED
#define TS_SCRIPTROUTINE_PS_H_INCLUDED

// gCScriptRoutine_PS: the script routine component (an entity's routine and
// its processing unit). Only its place in the world entity and its AI mode
// (which tells the dead from the living) are here so far: it runs no routine
// yet, and the AI mode is not streamed. Its own stream data: u16 1, then the
// base's.

#include "engine/components/scene/propertysets/ts_entitypropertyset.h"
#include "game_export.h"

enum gEAIMode : TSI32
{
    gEAIMode_None     = 0,
    gEAIMode_Sender   = 1,
    gEAIMode_Routine  = 2,
    gEAIMode_Sleep    = 3,
    gEAIMode_Observe  = 4,
    gEAIMode_Talk     = 5,
    gEAIMode_GotoBody = 6,
    gEAIMode_Watch    = 7,
    gEAIMode_Avoid    = 8,
    gEAIMode_Threaten = 9,
    gEAIMode_Attack   = 10,
    gEAIMode_Down     = 11,
    gEAIMode_Dead     = 12
};

class GAME_EXPORT gCScriptRoutine_PS : public eCEntityPropertySet
{
    TS_DECLARE_PROPERTYSET(gCScriptRoutine_PS, eCEntityPropertySet, eEPropertySetType_ScriptRoutine)

public:
    TSU16  GetVersion() const override; // 1
    TSBool OnRead(bCIStream & a_Stream) override;
    TSBool OnWrite(bCOStream & a_Stream) override;

    gEAIMode GetAIMode() const { return m_enuAIMode; }
    void     SetAIMode(gEAIMode a_enuMode) { m_enuAIMode = a_enuMode; }

private:
    gEAIMode m_enuAIMode = gEAIMode_None;
};

#endif

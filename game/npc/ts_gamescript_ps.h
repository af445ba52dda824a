#ifndef TS_GAMESCRIPT_PS_H_INCLUDED
#define TS_GAMESCRIPT_PS_H_INCLUDED

// gCGameScript_PS: the world entity's game scripts (game start, end, pause).
// Each Run call runs the script of its default name ("OnGameInit",
// "OnGameStart", "OnGameEnd", "OnGamePauseStart", "OnGamePauseEnd") with no
// entities and 0, and answers the script's result: 0 while no script admin
// runs or the name is bound to no script. Worlds cannot name other scripts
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

    TSI32 RunOnGameInitScript();
    TSI32 RunOnGameStartScript();
    TSI32 RunOnGameEndScript();
    TSI32 RunOnGamePauseStartScript();
    TSI32 RunOnGamePauseEndScript();
};

#endif

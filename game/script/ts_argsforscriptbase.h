#ifndef TS_ARGSFORSCRIPTBASE_H_INCLUDED
#define TS_ARGSFORSCRIPTBASE_H_INCLUDED

// gSArgsForScriptBase: the base of the argument records a script hands to an
// AI function it calls. The AI run-time stack element that runs the function
// owns the record and deletes it through this virtual destructor.
//
// gSAIScriptArgs: the record of an AI function that takes the ordinary
// script arguments (self, other, an integer), each entity held by a proxy
// so that it survives the entity's going away (the proxy then gives none).

#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

struct GAME_EXPORT gSArgsForScriptBase
{
    virtual ~gSArgsForScriptBase();
};

struct GAME_EXPORT gSAIScriptArgs : gSArgsForScriptBase
{
    eCEntityProxy OtherProxy;
    TSI32         Param = 0;
    eCEntityProxy SelfProxy;

    gSAIScriptArgs(eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam = 0);
    ~gSAIScriptArgs() override;
};

#endif

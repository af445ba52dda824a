#ifndef TS_SCRIPTRUNTIMESINGLESTATE_H_INCLUDED
#define TS_SCRIPTRUNTIMESINGLESTATE_H_INCLUDED

// gScriptRunTimeSingleState: one element of an NPC's AI run-time stack. The
// bottom element holds the current AI state; each AI function a state or
// function calls runs in an element pushed above it. The step cursor tells
// a state or function where to resume: 0 starts from the beginning.
//
// The element owns its argument record (deleted with it); it is moved, never
// copied, so a record has exactly one owner.

#include "engine/core/ts_scriptproxy.h"
#include "game/script/ts_scriptproxyaicallback.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "game/script/ts_scriptproxyaistate.h"
#include "game_export.h"

struct gSArgsForScriptBase;

struct GAME_EXPORT gScriptRunTimeSingleState
{
    TSI32                   m_iStep = 0;
    gCScriptProxyAIState    m_AIState;
    gCScriptProxyAIFunction m_AIFunction;
    gSArgsForScriptBase *   m_pArguments = nullptr;
    gCScriptProxyAICallback m_LocalCallback;
    TSF32                   m_fCallbackTime = 1000.0f;
    eCScriptProxyScript     m_ExitScript;

    gScriptRunTimeSingleState();
    gScriptRunTimeSingleState(gScriptRunTimeSingleState && a_Source) noexcept;
    gScriptRunTimeSingleState & operator=(gScriptRunTimeSingleState && a_Source) noexcept;
    gScriptRunTimeSingleState(gScriptRunTimeSingleState const &)             = delete;
    gScriptRunTimeSingleState & operator=(gScriptRunTimeSingleState const &) = delete;
    ~gScriptRunTimeSingleState();

    // Gives the element a new argument record, deleting the old one.
    void SetArguments(gSArgsForScriptBase * a_pArguments);
};

#endif

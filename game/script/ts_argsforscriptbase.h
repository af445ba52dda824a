#ifndef TS_ARGSFORSCRIPTBASE_H_INCLUDED
#define TS_ARGSFORSCRIPTBASE_H_INCLUDED

// gSArgsForScriptBase: the base of the argument records a script hands to an
// AI function it calls. The AI run-time stack element that runs the function
// owns the record and deletes it through this virtual destructor.
//
// A record comes and goes with every AI command, so records take their
// blocks from free lists kept by size (up to ms_uPooledSize bytes; larger
// records use the heap directly): a command call in the steady state
// allocates nothing. The lists keep at most ms_uPoolDepth blocks of a size,
// and the pool answers as new does (bad_alloc, or null for the nothrow
// form). Main thread only, as the AI that makes the records.
//
// gSAIScriptArgs: the record of an AI function that takes the ordinary
// script arguments (self, other, an integer), each entity held by a proxy
// so that it survives the entity's going away (the proxy then gives none).

#include <cstddef>
#include <new>

#include "bedrock/kernel/ts_types.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "game_export.h"

struct GAME_EXPORT gSArgsForScriptBase
{
    static constexpr std::size_t ms_uPooledSize = 512;
    static constexpr std::size_t ms_uPoolDepth  = 64;

    virtual ~gSArgsForScriptBase();

    static void * operator new(std::size_t a_uSize);
    static void * operator new(std::size_t a_uSize, std::nothrow_t const &) noexcept;
    static void   operator delete(void * a_pBlock) noexcept;
    static void   operator delete(void * a_pBlock, std::nothrow_t const &) noexcept;

    // The blocks the free lists hold now (all sizes); for tests.
    static std::size_t GetPooledBlockCount();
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

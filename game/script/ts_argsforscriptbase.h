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

    gSArgsForScriptBase() = default;
    // Inline, as the ordinary record's end that Delete makes inline.
    virtual ~gSArgsForScriptBase() = default;

    // A kept block of the size is handed out inline; the library makes the
    // others.
    static void * operator new(std::size_t a_uSize)
    {
        if (void * pRecord = ms_Pool.m_bPoisons ? nullptr : TakeKept(a_uSize))
            return pRecord;
        return NewBlock(a_uSize);
    }
    static void * operator new(std::size_t a_uSize, std::nothrow_t const &) noexcept
    {
        if (void * pRecord = ms_Pool.m_bPoisons ? nullptr : TakeKept(a_uSize))
            return pRecord;
        return NewBlockNoThrow(a_uSize);
    }
    static void operator delete(void * a_pBlock) noexcept
    {
        if (ms_Pool.m_bPoisons || !Keep(a_pBlock))
            FreeBlock(a_pBlock);
    }
    static void operator delete(void * a_pBlock, std::nothrow_t const &) noexcept
    {
        if (ms_Pool.m_bPoisons || !Keep(a_pBlock))
            FreeBlock(a_pBlock);
    }

    // Ends the record (null is nothing) and gives its block back: the
    // ordinary record of an AI command, which comes and goes with every
    // command, without a virtual call.
    static void Delete(gSArgsForScriptBase * a_pRecord);

    // The blocks the free lists hold now (all sizes); for tests.
    static std::size_t GetPooledBlockCount();

    // Every block carries its size class in front of the record (the
    // maximum alignment of new), so that the unsized delete knows its list;
    // the classes are ms_uPoolGrain apart, and the class past the last
    // marks a record too large for the lists.
    static constexpr std::size_t ms_uPoolHeader  = alignof(std::max_align_t);
    static constexpr std::size_t ms_uPoolGrain   = 32;
    static constexpr std::size_t ms_uPoolClasses = ms_uPooledSize / ms_uPoolGrain;

    struct SKeptBlock
    {
        SKeptBlock * m_pNext;
    };
    struct SPool
    {
        SKeptBlock * m_arrHeads[ms_uPoolClasses];
        std::size_t  m_arrCounts[ms_uPoolClasses];
        // The last block kept of each class, outside its list (null for
        // none): a record that comes and goes with every command takes and
        // gives back this one without the list's links and count, which
        // the next command would wait on.
        SKeptBlock * m_arrLast[ms_uPoolClasses];
        // Set where the library poisons its kept blocks (under
        // AddressSanitizer): then every block goes through the library,
        // whatever the caller was compiled with, so that a kept block is
        // never handed out poisoned nor kept unpoisoned.
        bool m_bPoisons;
    };

protected:
    // The ordinary record's: the flag is stored once.
    explicit gSArgsForScriptBase(bool a_bAIScriptArgs) : m_bAIScriptArgs(a_bAIScriptArgs) {}

    // Set by gSAIScriptArgs alone (final): Delete ends it inline.
    bool m_bAIScriptArgs = false;

private:
    static void * NewBlock(std::size_t a_uSize);
    static void * NewBlockNoThrow(std::size_t a_uSize) noexcept;
    static void   FreeBlock(void * a_pRecord) noexcept;

    // The block of a class, header included.
    static constexpr std::size_t GetBlockSize(std::size_t a_uClass)
    {
        return ms_uPoolHeader + (a_uClass + 1) * ms_uPoolGrain;
    }
    // A kept block of the size's class, or null.
    static void * TakeKept(std::size_t a_uSize) noexcept
    {
        std::size_t const uClass = a_uSize == 0 ? 0 : (a_uSize - 1) / ms_uPoolGrain;
        if (uClass >= ms_uPoolClasses)
            return nullptr;
        SKeptBlock * pKept = ms_Pool.m_arrLast[uClass];
        if (pKept)
            ms_Pool.m_arrLast[uClass] = nullptr;
        else
        {
            pKept = ms_Pool.m_arrHeads[uClass];
            if (!pKept)
                return nullptr;
            ms_Pool.m_arrHeads[uClass] = pKept->m_pNext;
            --ms_Pool.m_arrCounts[uClass];
        }
        auto * const pBlock                      = reinterpret_cast<unsigned char *>(pKept);
        *reinterpret_cast<std::size_t *>(pBlock) = uClass;
        return pBlock + ms_uPoolHeader;
    }
    // Puts the block on its list: false for one the library frees (a
    // record too large, a full list).
    static bool Keep(void * a_pRecord) noexcept
    {
        if (!a_pRecord)
            return true;
        unsigned char * const pBlock = static_cast<unsigned char *>(a_pRecord) - ms_uPoolHeader;
        return KeepOfClass(a_pRecord, *reinterpret_cast<std::size_t *>(pBlock));
    }
    // Keep for a caller that knows the block's class (the one its record's
    // size gives): the block's class word is not read.
    static bool KeepOfClass(void * a_pRecord, std::size_t a_uClass) noexcept
    {
        if (a_uClass >= ms_uPoolClasses)
            return false;
        unsigned char * const pBlock = static_cast<unsigned char *>(a_pRecord) - ms_uPoolHeader;
        // The class keeps its list's count and the last block at most
        // ms_uPoolDepth: the last one kept before goes to the list.
        SKeptBlock * const pLast = ms_Pool.m_arrLast[a_uClass];
        if (ms_Pool.m_arrCounts[a_uClass] + (pLast ? 1 : 0) >= ms_uPoolDepth)
            return false;
        if (pLast)
        {
            pLast->m_pNext               = ms_Pool.m_arrHeads[a_uClass];
            ms_Pool.m_arrHeads[a_uClass] = pLast;
            ++ms_Pool.m_arrCounts[a_uClass];
        }
        ms_Pool.m_arrLast[a_uClass] = reinterpret_cast<SKeptBlock *>(pBlock);
        return true;
    }

    // Zero before any record is made, and never destroyed (it owns no
    // block through a destructor): records may go at any time until the
    // process ends.
    static SPool ms_Pool;
};

struct GAME_EXPORT gSAIScriptArgs final : gSArgsForScriptBase
{
    eCEntityProxy OtherProxy;
    TSI32         Param = 0;
    eCEntityProxy SelfProxy;

    // Inline: an AI command's record, made and ended with every command.
    // Delete ends it without its destructor: a member added here is ended
    // there too.
    gSAIScriptArgs(eCEntity * a_pSelf, eCEntity * a_pOther, TSI32 a_iParam = 0)
        : gSArgsForScriptBase(true), OtherProxy(a_pOther), Param(a_iParam), SelfProxy(a_pSelf)
    {
    }
    ~gSAIScriptArgs() override = default;
};

inline void gSArgsForScriptBase::Delete(gSArgsForScriptBase * a_pRecord)
{
    if (!a_pRecord)
        return;
    if (!a_pRecord->m_bAIScriptArgs)
    {
        delete a_pRecord;
        return;
    }
    // The record's storage ends without its destructors, whose only work
    // past their references' letting go is their classes' table writes:
    // the references let go as the destructors would, in their order.
    auto * const pArgs = static_cast<gSAIScriptArgs *>(a_pRecord);
    pArgs->SelfProxy.LetGoAtEnd();
    pArgs->OtherProxy.LetGoAtEnd();
    // The record's block was made for its size (the class is final), so
    // its class is the size's.
    constexpr std::size_t uClass = (sizeof(gSAIScriptArgs) - 1) / ms_uPoolGrain;
    static_assert(uClass < ms_uPoolClasses, "the ordinary record is kept in the lists");
    if (ms_Pool.m_bPoisons || !KeepOfClass(pArgs, uClass))
        FreeBlock(pArgs);
}

#endif

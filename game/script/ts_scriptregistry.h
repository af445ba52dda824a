#ifndef TS_SCRIPTREGISTRY_H_INCLUDED
#define TS_SCRIPTREGISTRY_H_INCLUDED

// The registration record a script library hands to the game's script admin:
// four growable arrays of {name, source path, function}, one per kind of
// script code, in the order AI states, AI functions, AI callbacks, scripts.
// The script library fills it during its static initialisation and returns
// it from its one entry; the host only reads it (names, paths and function
// pointers are copied) and never frees or changes anything in it.
//
// The record is plain data: no virtual functions, zero-filled when made.
// Each array holds {data, count, capacity}; every slot below the capacity
// holds a constructed entry (slots beyond the count hold two empty strings
// and a null function); an array never appended to has a null data pointer
// and count and capacity 0.
//
// A record comes from another library, so the host checks the shape of each
// array (IsReadable) and of each entry (IsUsable) before it trusts them.

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "game_export.h"

class gCScriptProcessingUnit;
struct gScriptRunTimeSingleState;
template <typename T> class bTObjStack;

// The four shapes of script code. The script's integer argument and its
// result are pointer-wide, so a caller can hand a script an address and a
// script can hand one back; a caller that wants a number takes the low 32
// bits.
typedef std::intptr_t (*gFScript)(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                  std::intptr_t a_iArgument);
typedef TSBool (*gFScriptAIState)(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit);
typedef TSBool (*gFScriptAIFunction)(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit);
typedef TSBool (*gFScriptAICallback)(gCScriptProcessingUnit * a_pUnit);

// An entry keeps its function as a bare code pointer (the shape of the
// script function map's records); its array's kind tells the shape to cast
// it back to.
typedef void (*gFScriptRegistryFunction)();

struct GAME_EXPORT gSScriptRegistryEntry
{
    bCString                 m_strName;
    bCString                 m_strSourcePath;
    gFScriptRegistryFunction m_pfnFunction = nullptr;

    // A name and a function: only such an entry may own a name.
    TSBool IsUsable() const;
};

struct GAME_EXPORT gSScriptRegistryArray
{
    gSScriptRegistryEntry * m_pData;
    TSI32                   m_iCount;
    TSI32                   m_iCapacity;

    // Appends a copy. When the array is full it grows by an eighth of its
    // capacity, at least 4 and at most 1024 entries, beyond the new count
    // (empty: 5; full at 40: 46; from 8192 on: +1024). False, with the
    // array unchanged, when the storage cannot be had.
    TSBool Add(gSScriptRegistryEntry const & a_Entry);
    // Destroys every constructed slot, frees the storage; all fields 0.
    void Destroy();
    // 0 <= count <= capacity, and storage behind a non-zero count.
    TSBool IsReadable() const;

    // The capacity a full array of this capacity takes for one more entry.
    static TSI64 GetGrownCapacity(TSI32 a_iCapacity);
};

struct GAME_EXPORT gSScriptRegistry
{
    gSScriptRegistryArray m_arrAIStates;
    gSScriptRegistryArray m_arrAIFunctions;
    gSScriptRegistryArray m_arrAICallbacks;
    gSScriptRegistryArray m_arrScripts;

    // Releases the arrays in the order scripts, AI callbacks, AI functions,
    // AI states.
    void Destroy();
    // Every array is readable.
    TSBool IsReadable() const;
};

#endif

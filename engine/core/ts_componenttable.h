#ifndef TS_COMPONENTTABLE_H_INCLUDED
#define TS_COMPONENTTABLE_H_INCLUDED

// The table of the components: class name, module level and GUID. A
// component registers with the module registry under its row, and the GUID
// keys its chunk in every save game and preload block, so a row never
// changes once files were written with it.
//
// The engine's rows are built in: levels 20 (profiler, audio, graphics,
// physics, animation, input), 22 (resources), 30 (most others), 31 (decals,
// illumination) and 35 (scene). A library above the engine (the game) adds
// its own rows with g_AddComponentRows before it makes its components: the
// game's components use 40 and its script admin 41, its AI helper admin 30.
// The engine names no class of the game.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"

class eCEngineComponentBase;
class eCModuleAdmin;

struct eSEngineComponentEntry
{
    char const * m_pcClassName;
    TSI32        m_iLevel;
    char const * m_pcGuid; // text form in braces
};

// The engine's rows, then the added ones in the order they were added.
ENGINE_EXPORT TSI32 g_GetEngineComponentCount();
// The row at the index; null outside the table.
ENGINE_EXPORT eSEngineComponentEntry const * g_GetEngineComponentEntry(TSI32 a_iIndex);
// The row of the class; null when the class has none.
ENGINE_EXPORT eSEngineComponentEntry const * g_FindEngineComponentEntry(char const * a_pcClassName);

// Adds a library's rows. The table keeps the pointer: the rows must outlive
// their registration (a static array). Every row is checked first; when one
// has no class name, a level below 1, a GUID that does not parse, or a class
// or GUID already in the table (or twice in the rows), a fault report names
// it and none of the rows is added. A second call with the same array adds
// nothing and succeeds. Main thread, before the components are made.
ENGINE_EXPORT TSBool g_AddComponentRows(eSEngineComponentEntry const * a_pRows, TSI32 a_iCount);
// Removes the rows added with that array (a library's shut-down; tests).
ENGINE_EXPORT void g_RemoveComponentRows(eSEngineComponentEntry const * a_pRows);

// Registers the component under its class's row with the registry (the
// process-wide one when none is given). A class without a row is reported
// as a fault and not registered.
ENGINE_EXPORT TSBool g_RegisterEngineComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName,
                                               eCModuleAdmin * a_pRegistry = nullptr);

#endif

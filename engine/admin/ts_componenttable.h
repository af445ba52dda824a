#ifndef TS_COMPONENTTABLE_H_INCLUDED
#define TS_COMPONENTTABLE_H_INCLUDED

// The one table of the engine and game components: class name, module level
// and GUID. A component registers with the module registry under its row, and
// the GUID keys its chunk in every save game and preload block, so a row never
// changes once files were written with it.
//
// Engine components use the levels 20 (profiler, audio, graphics, physics,
// animation, input), 22 (resources), 30 (most others), 31 (decals,
// illumination) and 35 (scene); the game's components 40 and its script admin
// 41, except the AI helper admin of the game library, which registers at 30.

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

ENGINE_EXPORT TSI32 g_GetEngineComponentCount();
// The row at the index; null outside the table.
ENGINE_EXPORT eSEngineComponentEntry const * g_GetEngineComponentEntry(TSI32 a_iIndex);
// The row of the class; null when the class has none.
ENGINE_EXPORT eSEngineComponentEntry const * g_FindEngineComponentEntry(char const * a_pcClassName);

// Registers the component under its class's row with the registry (the
// process-wide one when none is given). A class without a row is reported
// as a fault and not registered.
ENGINE_EXPORT TSBool g_RegisterEngineComponent(eCEngineComponentBase & a_Component, char const * a_pcClassName,
                                               eCModuleAdmin * a_pRegistry = nullptr);

#endif

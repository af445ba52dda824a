#ifndef TS_FINDMODULE_H_INCLUDED
#define TS_FINDMODULE_H_INCLUDED

// g_FindModule<T>: the game's module look-up. It answers null while the
// application is not initialised. Its first call after that finds the
// component of T's class name in the module registry, checks with the class
// registry that it is a T, and keeps a found module for the calls that
// follow. A null answer is kept only until a component joins a registry, so
// that a module made later is found by the next call after it came while a
// module that is not there costs no search on every call. The kept answer
// is dropped when a component leaves a registry (a shut-down), so that a
// later start in the same process never gets a component that is gone.

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "game_export.h"

class eCEngineComponentBase;

// One step of the look-up (see above) for the cache of one T.
// a_u32Miss is the registries' arrival count at the last search that found
// nothing, plus one (0: none kept).
GAME_EXPORT eCEngineComponentBase * g_FindModuleStep(eCEngineComponentBase *& a_pCache, TSBool & a_bLooked,
                                                     TSU32 & a_u32Departures, TSU32 & a_u32Miss,
                                                     bCPropertyObjectTypeBase & a_Kind);

template <typename T> T * g_FindModule()
{
    static eCEngineComponentBase * s_pCache       = nullptr;
    static TSBool                  s_bLooked      = TSFalse;
    static TSU32                   s_u32Departure = 0;
    static TSU32                   s_u32Miss      = 0;
    return static_cast<T *>(g_FindModuleStep(s_pCache, s_bLooked, s_u32Departure, s_u32Miss, T::GetThisType()));
}

#endif

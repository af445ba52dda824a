#ifndef TS_BENCHAPPLICATION_H_INCLUDED
#define TS_BENCHAPPLICATION_H_INCLUDED

// What the engine benchmarks share to run scene code outside a running
// application: module accessors answer only while the application counts as
// initialised, the engine's start-up components (the scene admin among them)
// for the length of a benchmark's run, and a plain geometry entity to place
// in the scene.

#include "engine/app/ts_application.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

class eCBenchApplication : public eCApplication
{
public:
    // The application counts as initialised from here on.
    static void   Open() { ms_bInitialised = TSTrue; }
    static TSBool IsOpen() { return ms_bInitialised; }
    static void   SetOpen(TSBool a_bOpen) { ms_bInitialised = a_bOpen; }
};

// The engine's start-up components, with the application counted as
// initialised, for as long as a holder lives: the first holder makes them,
// the last one gives them back and puts the application's state back as it
// found it. A benchmark holds one for its run (a scene it builds holds one
// before its entities, so that the entities go first), and so leaves the
// process as it found it: a later benchmark that registers a component of
// its own (a graphics module, a physics scene) finds no engine's one in its
// place. Holders nest.
class eCBenchEngine
{
public:
    eCBenchEngine()
    {
        if (ms_iHolders++ == 0)
        {
            ms_bWasOpen    = eCBenchApplication::IsOpen();
            ms_pComponents = new eCStartupComponents;
            ms_pComponents->CreateEngineComponents();
        }
        eCBenchApplication::Open();
    }
    ~eCBenchEngine()
    {
        if (--ms_iHolders != 0)
            return;
        delete ms_pComponents;
        ms_pComponents = nullptr;
        eCBenchApplication::SetOpen(ms_bWasOpen);
    }
    eCBenchEngine(eCBenchEngine const &)             = delete;
    eCBenchEngine & operator=(eCBenchEngine const &) = delete;

    // The start-up's scene admin.
    eCSceneAdmin & Scene() const { return *eCSceneAdmin::GetInstance(); }

private:
    static inline int                   ms_iHolders    = 0;
    static inline TSBool                ms_bWasOpen    = TSFalse;
    static inline eCStartupComponents * ms_pComponents = nullptr;
};

// An entity that goes must be out of the processing range and cached out
// (else its end is a fatal error): g_BenchPrepareToGo makes it so, for each
// node of a tree before its root goes; g_BenchReleaseEntity then gives back
// the reference the entity was made with.
inline void g_BenchPrepareToGo(eCEntity & a_Entity)
{
    if (a_Entity.IsInProcessingRange())
        a_Entity.ExitProcessingRange();
    if (a_Entity.IsCachedIn())
        a_Entity.OnCacheOut();
}
inline void g_BenchReleaseEntity(eCEntity * a_pEntity)
{
    g_BenchPrepareToGo(*a_pEntity);
    a_pEntity->ReleaseReference();
}

class eCBenchGeometry : public eCGeometryEntity
{
public:
    eCBenchGeometry() = default;
};

#endif

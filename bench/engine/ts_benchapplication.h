#ifndef TS_BENCHAPPLICATION_H_INCLUDED
#define TS_BENCHAPPLICATION_H_INCLUDED

// What the engine benchmarks share to run scene code outside a running
// application: module accessors answer only while the application counts as
// initialised, the engine's start-up components (the scene admin among them),
// and a plain geometry entity to place in the scene.

#include "engine/app/ts_application.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

class eCBenchApplication : public eCApplication
{
public:
    // The application counts as initialised from here on.
    static void Open() { ms_bInitialised = TSTrue; }
    // Opens the application with the engine's start-up components, made by
    // the first benchmark that asks: all benchmarks of the binary share them.
    static void OpenEngine()
    {
        static eCStartupComponents * const s_pComponents = []
        {
            eCStartupComponents * const pComponents = new eCStartupComponents;
            pComponents->CreateEngineComponents();
            return pComponents;
        }();
        (void)s_pComponents;
        Open();
    }
    // The start-up's scene admin, the engine opened.
    static eCSceneAdmin & OpenScene()
    {
        OpenEngine();
        return *eCSceneAdmin::GetInstance();
    }
};

class eCBenchGeometry : public eCGeometryEntity
{
public:
    eCBenchGeometry() = default;
};

#endif

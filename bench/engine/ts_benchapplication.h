#ifndef TS_BENCHAPPLICATION_H_INCLUDED
#define TS_BENCHAPPLICATION_H_INCLUDED

// What the engine benchmarks share to run scene code outside a running
// application: module accessors answer only while the application counts as
// initialised, the scene admin, and a plain geometry entity to place in the
// scene.

#include "engine/app/ts_application.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_sceneadmin.h"

class eCBenchApplication : public eCApplication
{
public:
    // The application counts as initialised from here on.
    static void Open() { ms_bInitialised = TSTrue; }
    // Opens the application and answers the scene admin, made by the first
    // benchmark that asks: all benchmarks of the binary share it.
    static eCSceneAdmin & OpenScene()
    {
        Open();
        eCSceneAdmin * pScene = eCSceneAdmin::GetInstance();
        if (!pScene)
        {
            pScene = new eCSceneAdmin;
            pScene->Create();
        }
        return *pScene;
    }
};

class eCBenchGeometry : public eCGeometryEntity
{
public:
    eCBenchGeometry() = default;
};

#endif

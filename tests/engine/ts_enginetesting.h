#ifndef TS_ENGINETESTING_H_INCLUDED
#define TS_ENGINETESTING_H_INCLUDED

// Shared pieces of the engine's tests: an application whose start-up flags a
// test can set, and a component that records what the registry asks of it.

#include <string>
#include <vector>

#include "bedrock/kernel/ts_guid.h"
#include "engine/app/ts_application.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_enginecomponentbase.h"
#include "engine/core/ts_moduleadmin.h"

// An application object whose start-up flags the test sets. Its destructor
// puts them back, so the next test starts without an initialised
// application.
class eCTestApplication : public eCApplication
{
public:
    eCTestApplication() = default;
    ~eCTestApplication() override
    {
        ms_bInitialised   = TSFalse;
        ms_bEngineCreated = TSFalse;
    }

    static void    SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    void           SetDefaultCamera(eCCameraBase * a_pCamera) { m_pDefaultCamera = a_pCamera; }
    eCCameraBase * GetDefaultCamera() const { return m_pDefaultCamera; }
};

// Held by a test or fixture that makes configuration layers in the
// process-wide store: at its end the store is as when first made, so that
// the next test of the process finds no layer of this one.
struct SDropConfigLayers
{
    SDropConfigLayers() {}
    SDropConfigLayers(SDropConfigLayers const &)             = delete;
    SDropConfigLayers & operator=(SDropConfigLayers const &) = delete;
    ~SDropConfigLayers() { eCConfigAdmin::GetInstance().DropLayers(); }
};

// What the recording components were asked, in order: "<name>:<call>".
std::vector<std::string> & g_RecordedCalls();

// A component that records every call of the registry, registered with the
// given registry under a level and a GUID made from its number.
class eCRecordingComponent : public eCEngineComponentBase
{
    TS_DECLARE_PROPERTYOBJECT(eCRecordingComponent, eCEngineComponentBase)

public:
    eCRecordingComponent() = default;
    eCRecordingComponent(std::string a_strName, eCModuleAdmin & a_Registry, TSI32 a_iLevel, TSU32 a_u32Number);

    static bCGuid MakeGuid(TSU32 a_u32Number);

    bEResult Initialize() override { return Record("Initialize", m_enuAnswer); }
    bEResult PostInitialize() override { return Record("PostInitialize", m_enuAnswer); }
    bEResult PreShutdown() override { return Record("PreShutdown", m_enuAnswer); }
    bEResult Shutdown() override { return Record("Shutdown", m_enuAnswer); }
    void     OnAppInitialized() override { Record("OnAppInitialized", bEResult_Ok); }
    bEResult WorldActivate() override { return Record("WorldActivate", m_enuAnswer); }
    bEResult WorldDeactivate() override { return Record("WorldDeactivate", m_enuAnswer); }
    bEResult AfterWorldDeactivate() override { return Record("AfterWorldDeactivate", m_enuAnswer); }
    bEResult ResetResources(TSBool) override { return Record("ResetResources", m_enuAnswer); }
    bEResult RestoreResources(TSBool) override { return Record("RestoreResources", m_enuAnswer); }
    void     OnBeginRenderSolid() override { Record("OnBeginRenderSolid", bEResult_Ok); }
    void     OnEndRenderSolid() override { Record("OnEndRenderSolid", bEResult_Ok); }
    void     OnBeginRenderAlpha() override { Record("OnBeginRenderAlpha", bEResult_Ok); }
    void     OnEndRenderAlpha() override { Record("OnEndRenderAlpha", bEResult_Ok); }
    void     OnPostRender() override { Record("OnPostRender", bEResult_Ok); }

    // What the component's own hooks answer (1 unless a test says otherwise).
    bEResult m_enuAnswer = bEResult_Ok;

private:
    bEResult Record(char const * a_pcCall, bEResult a_enuAnswer)
    {
        g_RecordedCalls().push_back(m_strName + ":" + a_pcCall);
        return a_enuAnswer;
    }

    std::string m_strName;
};

#endif

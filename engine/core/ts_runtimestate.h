#ifndef TS_RUNTIMESTATE_H_INCLUDED
#define TS_RUNTIMESTATE_H_INCLUDED

// eCRuntimeState: what the runtime core, the file layer and the components
// may ask of the program that runs them, without knowing the application:
// whether the engine is initialised, whether the editor or the game runs,
// the application state, the current camera, and where engine messages go.
//
// The application is the one runtime state of a process: it installs itself
// when it is constructed and leaves when it is destroyed (the object
// constructed last answers). Without one every question answers "no": not
// initialised, no editor, no game, no camera, state 0, and a message goes
// nowhere. The initialised flag is the process's, so that it can be read
// (and, by a test's application, set) before and after an instance exists.
//
// Application states (flags): 0 running, 1 paused, 2 loading, 8 time
// frozen, 16 loading finished. Main thread only.

#include "bedrock/kernel/ts_types.h"
#include "engine_export.h"
#include "platform/wintypes/ts_wintypes.h"

class bCString;
class eCCameraBase;
struct eSEngineMessage;

class ENGINE_EXPORT eCRuntimeState
{
public:
    enum eEAppState : TSU32
    {
        eEAppState_Running         = 0,
        eEAppState_Paused          = 1,
        eEAppState_Loading         = 2,
        eEAppState_TimeFrozen      = 8,
        eEAppState_LoadingFinished = 16
    };

public:
    // The installed runtime state; null when none is.
    static eCRuntimeState * GetInstance() { return ms_pInstance; }
    // Set when the application's window exists during start-up, cleared at
    // the end of the shut-down. Module accessors answer null while it is off.
    static TSBool IsInitialised() { return ms_bInitialised; }
    // The installed state's answers for callers that may run without one:
    // false and null when none is installed.
    static TSBool         sIsEditorRunning() { return ms_pInstance && ms_pInstance->IsEditorRunning(); }
    static eCCameraBase * sGetCurrentCamera() { return ms_pInstance ? ms_pInstance->GetCurrentCamera() : nullptr; }

public:
    virtual TSBool IsEditorRunning() = 0;
    // Where tools and the editor write the materials they make; empty here.
    virtual bCString GetMaterialPath();
    // Where tools and the editor write the meshes they make; empty here.
    virtual bCString GetCompiledMeshPath();
    // The program's main window; null here.
    virtual HWND GetMainWindowHandle() const;
    // Lets the program handle its next window message, or run one idle
    // frame when none waits; false (nothing done) here.
    virtual TSBool ProcessNextProgramMessage();
    // Whether the program has been told to end; false here.
    virtual TSBool IsProgramTerminating() const;
    virtual TSBool IsGameRunning() = 0;

    virtual TSU32 GetAppState() const               = 0;
    virtual void  SetAppState(TSU32 a_u32State)     = 0;
    virtual void  RequestAppState(TSU32 a_u32State) = 0;

    // The camera that renders now; null when there is none.
    virtual eCCameraBase * GetCurrentCamera() const                         = 0;
    virtual void           SetCurrentCamera(eCCameraBase const * a_pCamera) = 0;

    virtual void SendEngineMessage(eSEngineMessage & a_Message) = 0;

protected:
    eCRuntimeState() = default;
    virtual ~eCRuntimeState();
    eCRuntimeState(eCRuntimeState const &)             = delete;
    eCRuntimeState & operator=(eCRuntimeState const &) = delete;

    // Makes this the answering runtime state.
    void Install() { ms_pInstance = this; }
    // Leaves when this is the answering one.
    void Leave();

    static TSBool ms_bInitialised;

private:
    static eCRuntimeState * ms_pInstance;
};

#endif

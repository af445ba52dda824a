#ifndef TS_APPLICATION_H_INCLUDED
#define TS_APPLICATION_H_INCLUDED

// eCApplication: the one application object of a process, a window of the
// engine. This part is what every subsystem asks of it: whether the engine
// is up, which state the application is in, which camera renders, and the
// queries the game answers otherwise.
//
// Application states (the current state flags): 0 running, 1 paused,
// 2 loading, 8 time frozen, 16 loading finished. SetAppState sets the
// current and the requested state; RequestAppState only the requested one,
// which becomes current at the end of the next processing step.
//
// Cameras: the current camera is the one set, else the default camera the
// engine made; the main camera likewise. Each slot holds a reference.

#include "bedrock/kernel/ts_string.h"
#include "engine/admin/ts_window.h"

class eCCameraBase;
class eCEntity;
class eCModuleAdmin;
struct eSEngineMessage;

class ENGINE_EXPORT eCApplication : public eCWindow
{
    TS_DECLARE_PROPERTYOBJECT(eCApplication, eCWindow)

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
    // The object constructed last; null once it is gone.
    static eCApplication * GetInstance() { return ms_pApplication; }
    // Set when the application's window exists during start-up, cleared at
    // the end of the shut-down. Module accessors answer null while it is off.
    static TSBool IsInitialised() { return ms_bInitialised; }
    // Set when the modules are initialised, cleared by the shut-down.
    static TSBool IsEngineCreated() { return ms_bEngineCreated; }

public:
    eCApplication();
    // Releases the cameras; the instance pointer is cleared when it is this.
    ~eCApplication() override;

public:
    virtual eCEntity * GetEditorEntity();   // null
    virtual TSBool     IsCompilerRunning(); // false
    virtual TSBool     IsEditorRunning();   // false
    virtual TSBool     IsGameRunning();     // false
    virtual void       OnWorldActivate();
    virtual void       OnWorldDeactivate();
    // Types 0 and 1 call OnWorldActivate and OnWorldDeactivate; then every
    // message goes to the module registry.
    virtual void SendEngineMessage(eSEngineMessage & a_Message);

public:
    eCModuleAdmin &  GetModuleAdmin() const { return *m_pModuleAdmin; }
    bCString const & GetCommandLineA() const { return m_strCommandLine; }

    TSU32 GetAppState() const { return m_u32AppState; }
    TSU32 GetRequestedAppState() const { return m_u32RequestedAppState; }
    void  SetAppState(TSU32 a_u32State);
    void  RequestAppState(TSU32 a_u32State);
    // Milliseconds of the timer's total time when the current state was
    // announced.
    TSU32 GetAppStateTimeStamp() const { return m_u32AppStateTimeStamp; }
    // True when every bit of the mask is set in the current state.
    TSBool CheckAppStateFlags(TSU32 a_u32Mask) const { return (m_u32AppState & a_u32Mask) == a_u32Mask; }

    // Takes a reference on the new camera and releases the old one. While
    // no main camera is set, the main camera becomes the default camera, or
    // the new current camera when there is no default one.
    void SetCurrentCamera(eCCameraBase const * a_pCamera);
    void SetMainCamera(eCCameraBase const * a_pCamera);
    // The set camera, else the default one (null when neither exists).
    eCCameraBase * GetCurrentCamera() const;
    eCCameraBase * GetMainCamera() const;
    TSBool         IsCameraValid() const;

protected:
    static eCApplication * ms_pApplication;
    static TSBool          ms_bInitialised;
    static TSBool          ms_bEngineCreated;

    eCModuleAdmin * m_pModuleAdmin;
    bCString        m_strCommandLine;
    eCCameraBase *  m_pCurrentCamera;
    eCCameraBase *  m_pMainCamera;
    eCCameraBase *  m_pDefaultCamera;
    TSU32           m_u32AppState;
    TSU32           m_u32AnnouncedAppState; // the state last announced to the modules
    TSU32           m_u32RequestedAppState;
    TSU32           m_u32AppStateTimeStamp;
};

#endif

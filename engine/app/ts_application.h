#ifndef TS_APPLICATION_H_INCLUDED
#define TS_APPLICATION_H_INCLUDED

// eCApplication: the one application object of a process, a window of the
// engine. This part is what every subsystem asks of it: whether the engine
// is up, which state the application is in, which camera renders, and the
// queries the game answers otherwise.
//
// The application is the process's runtime state (ts_runtimestate.h), which
// the runtime core, the file layer and the components ask instead of it.
//
// Application states (the current state flags): 0 running, 1 paused,
// 2 loading, 8 time frozen, 16 loading finished. SetAppState sets the
// current and the requested state; RequestAppState only the requested one,
// which becomes current at the end of the next processing step.
//
// Cameras: the current camera is the one set, else the default camera the
// engine made; the main camera likewise. Each slot holds a reference.
//
// Start-up (Create) and shut-down (Destroy): the public Create stores the
// instance, the configuration name and the command line and runs the
// virtual Create; any result but 1 destroys what was made and answers 5.
// The virtual Create answers 1, 11 (another instance runs: the lock file
// "TesselMutex" under $XDG_RUNTIME_DIR, else the temp folder, is held), 5
// or 0, and runs: error callbacks, the file system from the mount list,
// LoadConfiguration, the start-up components (OnCreateComponents: the
// engine's list of ts_startupcomponents.h), CreateEngine, CreateWorkspace (which must answer 1; the
// workspace then counts as created, so that OnDestroyWorkspace runs at the
// end), the modules' application-initialised message and OnSize. Destroy
// shuts the modules down and then gives the start-up components back, so a
// second Create in the same process makes them anew.
//
// Without a graphics module the engine runs headless: the graphics
// subsystem counts as created, the frame processes but draws nothing, and
// the timer still steps once per frame. With one, the start-up takes the
// first display context of the configured adapter, refresh rate, size and
// 32-bit colour (none: a fatal error, a configuration no display offers),
// creates the device on the window and the assistant, gauge and mixer
// admins, and sets the viewport to the back buffer. Each frame then draws
// inside one scene: the camera's picture unless paused or loading, the
// modules' post-render hooks, the GUI; then a pending snapshot is saved and
// the back buffer presented.
//
// The platform parts a test replaces are protected virtuals: the adapter's
// pixel-shader version (a null adapter with version 3.0 here), the
// parental check (no such service here: allowed) and the message box (a log
// line that answers at once).

#include "bedrock/kernel/ts_string.h"
#include "engine/app/ts_window.h"
#include "engine/components/gfx/ts_gfxshared.h"
#include "engine/core/ts_runtimestate.h"

#include "engine/components/gui/resources/window/ts_console2.h"

class bCCommandLine;
class eCCameraBase;
class eCGfxAdmin;
class eCGlobalStatistics;
class eCEntity;
class eCModuleAdmin;
class eCSplash;
class eCStartupComponents;
struct eSEngineMessage;

class ENGINE_EXPORT eCApplication : public eCWindow, public eCRuntimeState
{
    TS_DECLARE_PROPERTYOBJECT(eCApplication, eCWindow)

public:
    // The window's own creation stays callable beside the start-up's
    // overloads below.
    using eCWindow::Create;

    // What the start-up asks of the window and the display.
    struct eSSetupWindow
    {
        TSI32  m_iWidth            = 1024;
        TSI32  m_iHeight           = 768;
        TSI32  m_iRefreshRate      = 0;
        TSI32  m_iAdapterNumber    = 0;
        TSBool m_bFullScreen       = TSFalse;
        TSBool m_bAcceptLargerMode = TSFalse;
        TSBool m_bReserved         = TSTrue; // set by the constructor, read by nobody
        TSBool m_bCaptureCursor    = TSFalse;
        TSBool m_bCenterWindow     = TSFalse;
    };

    struct eSSetupApplication
    {
        bCString m_strCommandLine;
    };

    // The display mode in use: adapter, back-buffer size, refresh rate and
    // pixel format (22: 32-bit colour without alpha).
    struct eSResolution
    {
        TSU32 m_u32Adapter     = 0;
        TSU32 m_u32Width       = 0;
        TSU32 m_u32Height      = 0;
        TSU32 m_u32RefreshRate = 0;
        TSU32 m_u32Format      = 0;
    };

    struct eSHardwareEnvironmentDesc
    {
        TSU16  m_u16ProcessorCount      = 0;
        TSU64  m_u64PhysicalMemoryTotal = 0;
        TSU64  m_u64VirtualMemoryTotal  = 0;
        TSBool m_bSSE                   = TSFalse;
        TSBool m_bSSE2                  = TSFalse;
        TSBool m_bNX                    = TSFalse;
        TSBool m_bRDTSC                 = TSFalse;
        TSU32  m_u32PixelShaderVersion  = 0; // of the configured adapter
    };

    static constexpr TSU32 ms_u32DepthFormat     = 75;  // 24-bit depth, 8-bit stencil
    static constexpr TSU32 ms_u32PreserveFpuFlag = 0x2; // device creation keeps the FPU state
    static constexpr TSU32 ms_u32PixelFormat     = 22;  // 32-bit colour without alpha
    static constexpr TSI32 ms_iNoSavedPriority   = -123456;
    // The name of the single-instance lock.
    static char const * const ms_pcInstanceLockName;

    // Results of the start-up beyond 0 and 1.
    static constexpr bEResult ms_enuResultNotInitialised = static_cast<bEResult>(2);
    static constexpr bEResult ms_enuResultEngineInit     = static_cast<bEResult>(3);
    static constexpr bEResult ms_enuResultFailed         = static_cast<bEResult>(5);
    static constexpr bEResult ms_enuResultWindow         = static_cast<bEResult>(7);
    static constexpr bEResult ms_enuResultOtherInstance  = static_cast<bEResult>(11);

public:
    // The object constructed last; null once it is gone.
    static eCApplication * GetInstance() { return ms_pApplication; }
    // IsInitialised is the runtime state's.

    // Set when the modules are initialised, cleared by the shut-down.
    static TSBool IsEngineCreated() { return ms_bEngineCreated; }

public:
    eCApplication();
    // Releases the cameras; the instance pointer is cleared when it is this.
    ~eCApplication() override;

public:
    // Start-up from outside: see above.
    bEResult Create(HINSTANCE a_hInstance, bCString const & a_strConfigName, bCString const & a_strCommandLine);
    // What the virtual Create answered at the last start-up (11: another
    // instance runs).
    bEResult GetLastCreateResult() const { return m_enuLastCreateResult; }
    bEResult Create() override;
    void     Destroy() override;
    // The message loop until it is terminated; 1.
    bEResult Run();
    // The processing step of a frame.
    void Process();

    LRESULT HandleMessage(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnIdle(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnSize(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnPaint(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnKillFocus(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnSetFocus(WPARAM a_wParam, LPARAM a_lParam) override;
    LRESULT OnSysCommand(WPARAM a_wParam, LPARAM a_lParam) override;
    // Ends the loop unless the editor runs.
    LRESULT OnQuit(WPARAM a_wParam, LPARAM a_lParam) override;

public:
    virtual eCEntity * GetEditorEntity();          // null
    virtual TSBool     IsCompilerRunning();        // false
    TSBool             IsEditorRunning() override; // false
    TSBool             IsGameRunning() override;   // false
    // Where the game keeps its compiled and raw data: empty here.
    bCString GetCompiledMeshPath() override;
    bCString GetMaterialPath() override;
    // The message handler's window and its next message.
    HWND             GetMainWindowHandle() const override { return GetWindowHandle(); }
    TSBool           ProcessNextProgramMessage() override { return ProcessNextMessage(); }
    TSBool           IsProgramTerminating() const override { return IsTerminated(); }
    virtual bCString GetCompiledAnimationPath();
    virtual bCString GetRawAnimationPath();
    virtual bCString GetCompiledImagePath();
    virtual bCString GetCompiledSoundPath();
    virtual bCString GetRawSoundPath();
    virtual bCString GetCompiledPhysicPath();
    virtual bCString GetCommonPhysicPath();
    virtual bCString GetLightmapPath();
    virtual void     OnWorldActivate();
    virtual void     OnWorldDeactivate();
    // Types 0 and 1 call OnWorldActivate and OnWorldDeactivate; then every
    // message goes to the module registry.
    void SendEngineMessage(eSEngineMessage & a_Message) override;

    // The GUI, a pending snapshot, then the back buffer presented to the
    // window (when the graphics module is valid).
    virtual void     Draw(HWND a_hWnd);
    virtual void     OnEngineReadyForBenchmark();
    virtual void     OnEngineCreated();
    virtual void     OnDestroyEngine();
    virtual void     OnDestroyWorkspace();
    virtual void     OnPostInitializeModules(); // creates the console
    virtual bEResult OnInitializeApplication(eSSetupApplication & a_Setup);
    // Makes the components the engine starts with, before the start-up walks
    // the module registry: the engine's list; a game's application adds its
    // own after it.
    virtual void     OnCreateComponents(eCStartupComponents & a_Components);
    virtual bEResult OnCreateWindow(eCWindow::eSCreate & a_Create);
    virtual bEResult OnInitializeEngine();
    virtual void     OnPostRender();
    virtual void     OnPreRender();
    virtual void     OnRenderDraw();
    virtual void     OnRun(); // one frame
    // Refreshes the statistics browser while it exists.
    virtual void     OnProcess();
    virtual bEResult CreateWorkspace(); // 0: a program's application answers 1
    // OnDestroyWorkspace when the workspace was created; the statistics
    // browser goes in any case.
    virtual void   DestroyWorkspace();
    virtual TSBool OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult);
    virtual TSBool LoadConfiguration();
    virtual TSBool SaveConfiguration(); // true

public:
    // Rendering into another window (editors): the current camera set up
    // for it; its drawing (GUI, snapshot, present); a whole frame's drawing
    // presented to it, with or without another camera made current for the
    // frame.
    void SetTargetWindow(HWND a_hWnd);
    void DrawTo(HWND a_hWnd);
    void DrawTo(HWND a_hWnd, eCCameraBase const & a_Camera);
    void RenderAndDrawTo(HWND a_hWnd, TSBool a_bUnused);
    void RenderAndDrawTo(HWND a_hWnd, eCCameraBase const & a_Camera, TSBool a_bUnused);
    // The window the frame presents to: the application's, or the one a
    // RenderAndDrawTo is drawing for.
    HWND GetRenderWindow() const;

    eSSetupWindow const &             GetSetupWindowDesc() const { return m_SetupWindow; }
    eSSetupWindow const &             GetEngineSetup() const { return m_SetupWindow; }
    eSResolution const &              GetResolutionDesc() const { return m_Resolution; }
    TSU32                             GetMultiSampleType() const { return m_u32MultiSampleType; }
    eSHardwareEnvironmentDesc const & GetHardwareEnvironmentDesc() const { return m_Hardware; }
    bCString const &                  GetConfigName() const { return m_strConfigName; }
    bCCommandLine const &             GetCommandLine() const { return *m_pCommandLine; }
    eCConsole2 &                      GetConsole2() { return m_Console; }
    TSI32                             GetLogFilterLevel() const { return m_iLogFilterLevel; }
    TSBool                            IsWorkspaceCreated() const { return m_bWorkspaceCreated; }
    TSBool                            IsInCompilingState() const { return m_bCompilingState; }
    void                              SetIntoCompilingState(TSBool a_bCompiling);
    TSBool                            IsInAdvancedTestMode() const { return m_bAdvancedTestMode; }
    void                              SetAdvancedTestMode(TSBool a_bOn) { m_bAdvancedTestMode = a_bOn; }
    TSBool                            IsResolutionChanged() const { return m_bResolutionChanged; }
    TSBool                            IsSnapshotPending() const { return m_bSnapshotPending; }
    // What the current camera is initialised with: the field of view in
    // radians, the near clip depth and the depth bias.
    TSF32 GetCameraFoV() const { return m_fCameraFoV; }
    TSF32 GetCameraNear() const { return m_fCameraNear; }
    // The far clip depth: the visibility switches' template's, else their
    // default.
    TSF32 GetCameraFar() const { return m_fCameraFar; }
    TSF32 GetCameraBias() const { return m_fCameraBias; }

    // Screenshots under "#K4:/snapshots/": Snapshot names the next free
    // "<prefix>_<date>_<nnnn>.bmp" (the number wraps at MaxSnapshots),
    // SnapshotEx the given name; both mark it pending for the next present.
    void             Snapshot();
    void             SnapshotEx(bCString const & a_strName);
    void             DoSnapshot();
    bCString const & GetLastSnapshotName() const { return m_strLastSnapshot; }

    // True at once when nothing changes; else the caption, mode and client
    // size follow and the next rendered frame resets the device.
    TSBool SetResolutionEx(TSU32 a_u32Adapter, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32RefreshRate,
                           eCWindow::eEWindowMode a_enuMode);
    TSBool SetResolution(TSU32 a_u32Width, TSU32 a_u32Height, eCWindow::eEWindowMode a_enuMode);
    TSBool SetFullscreen(TSBool a_bFullScreen);
    TSBool ToggleFullscreen();
    // The next entry of "/Engine/Debug/Resolutions" ("1024x768xWindow").
    void ToggleDebugResolution();
    // A decimal number from 1 to the maximum and nothing else (no sign, no
    // space); false leaves the value.
    static TSBool ParsePositiveNumber(char const * a_pcText, TSI32 a_iMax, TSI32 & a_iValue);
    // The GUI settings node of the nearest of 16:9, 10:9, 5:4 and 4:3
    // ("Aspect16x9" ...); null for an empty size.
    static char const * GetAspectNode(TSI32 a_iWidth, TSI32 a_iHeight);
    // What the last OnSize chose for the GUI: the settings node, the virtual
    // resolution, draw scaling and the window size.
    struct eSGuiScale
    {
        bCString m_strNode;
        TSI32    m_iVirtualWidth  = 0;
        TSI32    m_iVirtualHeight = 0;
        TSBool   m_bDrawScale     = TSFalse;
        TSI32    m_iWidth         = 0;
        TSI32    m_iHeight        = 0;
    };
    eSGuiScale const & GetGuiScale() const { return m_GuiScale; }
    // The priority the focus handling lowered or restored.
    static TSI32 GetThreadPriority();
    void         SaveUserResolution();
    void         ConfineCursor();

    // Intro videos: every line of "logo.ini" names a video under
    // "data/extern/videos/", played skippable in file order.
    void PlayIntros();
    // Plays a video over the whole window with the message handler
    // disabled; Escape released stops a skippable one. Nothing happens when
    // the video cannot be opened.
    // With the graphics module the picture (a video or a still image, which
    // Escape ends; one that cannot be skipped is shown for one frame) is
    // drawn fitted to the back buffer each pass; headless a video runs undrawn.
    virtual void PlayVideo(bCString const & a_strPath, TSBool a_bSkippable);
    // How a picture of the video's size fits the back buffer: the scale and
    // the offset (in picture pixels) that centres it with bars.
    static void ComputeVideoFit(TSF32 a_fTargetWidth, TSF32 a_fTargetHeight, TSF32 a_fVideoWidth, TSF32 a_fVideoHeight,
                                TSF32 & a_fScale, TSF32 & a_fOffsetX, TSF32 & a_fOffsetY);

    // The running program's full path; its version as "major.minor.build.revision"
    // and as numbers (from the build's version table; 0 when it lacks the
    // program).
    static bCString GetApplicationFileName();
    static bCString GetApplicationVersionString();
    static TSBool   GetFileVersion(TSU16 & a_u16Major, TSU16 & a_u16Minor, TSU16 & a_u16Build, TSU16 & a_u16Revision);

    static void CreateSplashScreen();
    static void DestroySplashScreen();

public:
    eCModuleAdmin & GetModuleAdmin() const { return *m_pModuleAdmin; }
    // The components this application made at its start-up and still holds.
    eCStartupComponents const & GetStartupComponents() const { return *m_pStartupComponents; }
    bCString const &            GetCommandLineA() const { return m_strCommandLine; }

    TSU32 GetAppState() const override { return m_u32AppState; }
    TSU32 GetRequestedAppState() const { return m_u32RequestedAppState; }
    void  SetAppState(TSU32 a_u32State) override;
    void  RequestAppState(TSU32 a_u32State) override;
    // Milliseconds of the timer's total time when the current state was
    // announced.
    TSU32 GetAppStateTimeStamp() const { return m_u32AppStateTimeStamp; }
    // True when every bit of the mask is set in the current state.
    TSBool CheckAppStateFlags(TSU32 a_u32Mask) const { return (m_u32AppState & a_u32Mask) == a_u32Mask; }

    // Takes a reference on the new camera and releases the old one. While
    // no main camera is set, the main camera becomes the default camera, or
    // the new current camera when there is no default one.
    void SetCurrentCamera(eCCameraBase const * a_pCamera) override;
    void SetMainCamera(eCCameraBase const * a_pCamera);
    // The set camera, else the default one (null when neither exists).
    eCCameraBase * GetCurrentCamera() const override;
    eCCameraBase * GetMainCamera() const;
    TSBool         IsCameraValid() const;

    // Shows or hides the developers' statistics browser (only in test
    // mode); the browser is made on first use.
    void                 ToggleGlobalStatistics();
    eCGlobalStatistics * GetGlobalStatistics() const { return m_pGlobalStatistics; }

protected:
    // Platform seams (see above).
    virtual TSU32  QueryPixelShaderVersion(TSI32 a_iAdapter);
    virtual TSBool IsAllowedByParentalControls();
    virtual void   ShowMessageBox(bCString const & a_strText, bCString const & a_strCaption);

    bEResult CreateEngine();
    bEResult CreateGraphicsSubsystem(eSSetupWindow & a_Setup, TSBool a_bPreserveFpu);
    // The context's adapter, refresh rate (any when the setup's is 0),
    // 32-bit colour and size (or a larger one when the setup accepts it).
    static TSBool ContextFits(eCGfxShared::eSGfxContextDesc const & a_Context, eSSetupWindow const & a_Setup);
    // The mixer's viewport over the whole back buffer, depth 0 to 1.
    void SetFullViewport();
    // What the current camera renders; see DoRender.
    void RenderCamera();
    // Drawing a video or still image through the graphics module.
    void ShowVideo(eCGfxAdmin & a_Gfx, bCString const & a_strPath, TSBool a_bSkippable);
    // Dispatches every pending message; true when Escape was released.
    TSBool   PumpVideoMessages();
    bEResult CreateModules();
    void     DestroyEngine();
    void     DoRender(TSBool a_bUnused);
    TSBool   Reset();
    void     ReadHardwareEnvironment();
    // "%s, V%d.%d.%d (Rev. %d) %dx%d" over "/Engine/Window/Name".
    bCString MakeCaption(TSI32 a_iWidth, TSI32 a_iHeight) const;
    // Clears the start-up's values (the public Create and Destroy).
    void Invalidate();

    static eCApplication * ms_pApplication;
    static TSBool          ms_bEngineCreated;
    static eCSplash *      ms_pSplash;

    eCModuleAdmin *       m_pModuleAdmin;
    eCStartupComponents * m_pStartupComponents;
    eCGlobalStatistics *  m_pGlobalStatistics = nullptr; // made by the first toggle
    bCString              m_strCommandLine;
    eCCameraBase *        m_pCurrentCamera;
    eCCameraBase *        m_pMainCamera;
    eCCameraBase *        m_pDefaultCamera;
    TSU32                 m_u32AppState;
    TSU32                 m_u32AnnouncedAppState; // the state last announced to the modules
    TSU32                 m_u32RequestedAppState;
    TSU32                 m_u32AppStateTimeStamp;

    HINSTANCE       m_hAppInstance;
    bCString        m_strConfigName;
    bCCommandLine * m_pCommandLine;
    eSSetupWindow   m_SetupWindow;
    eSResolution    m_Resolution;
    // The display context chosen at start-up; a mode switch sends it with
    // the current resolution's adapter, size and refresh rate.
    eCGfxShared::eSGfxContextDesc m_Context{};
    // The window a RenderAndDrawTo draws for; null: the application's.
    HWND                      m_hRenderWindow = nullptr;
    eSHardwareEnvironmentDesc m_Hardware;
    TSU32                     m_u32MultiSampleType;
    TSU32                     m_u32DepthFormat;
    TSI32                     m_iLogFilterLevel;
    TSBool                    m_bSnapshotPending;
    bCString                  m_strLastSnapshot;
    TSBool                    m_bMemoryValidation;
    TSBool                    m_bWorkspaceCreated;
    TSBool                    m_bCompilingState;
    TSBool                    m_bResolutionChanged;
    TSBool                    m_bAdvancedTestMode;
    TSI32                     m_iInstanceLock; // the lock file's descriptor, -1 when none
    TSI32                     m_iSavedThreadPriority;
    eSGuiScale                m_GuiScale;
    bEResult                  m_enuLastCreateResult;
    TSF32                     m_fCameraFoV;
    TSF32                     m_fCameraNear;
    TSF32                     m_fCameraFar;
    TSF32                     m_fCameraBias;
    // The console asks the application for its test mode through this.
    class CConsoleOwner : public eIConsoleOwner
    {
    public:
        explicit CConsoleOwner(eCApplication & a_App) : m_App(a_App) {}
        TSBool IsInAdvancedTestMode() const override { return m_App.IsInAdvancedTestMode(); }

    private:
        eCApplication & m_App;
    };
    CConsoleOwner m_ConsoleOwner{*this};
    eCConsole2    m_Console{&m_ConsoleOwner};
};

#endif

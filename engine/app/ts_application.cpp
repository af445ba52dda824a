/*
 * Runs the application from start-up to shut-down: it takes the single-instance lock, sets up the
 * file system, loads the configuration, then creates the window, the graphics context, the modules
 * and the workspace in that order. Create calls Destroy when a step fails, so Destroy also has to
 * cope with a half-made start. Window messages pass through the console, the GUI and the input
 * admin. The cameras are counted references in three slots, and m_Resolution is what the viewport,
 * the video fit and the resolution switches work from. Snapshots are requested by name and saved
 * later by DoSnapshot.
 */
#include "engine/app/ts_application.h"
#include "engine/app/ts_globalstatistics.h"
#include "engine/components/gui/ts_guimodule2.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/sysinfo.h>
#include <thread>
#include <unistd.h>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_commandline.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_fpuadmin.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/kernel/ts_versiontable.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_splash.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/editor/ts_debugdraw.h"
#include "engine/components/editor/ts_gizmobase.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxapi.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_videoplayer.h"
#include "engine/components/illumination/ts_lightmappreprocessor.h"
#include "engine/components/physics/collision/ts_collisionshape.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_inputadmin.h"
#include "engine/core/ts_locstring.h"
#include "engine/core/ts_moduleadmin.h"
#include "engine/core/ts_runswitches.h"
#include "engine/core/ts_timer.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "engine/io/physical/ts_virtualfilesystem.h"
#include "platform/winsys/ts_winsys.h"

TS_IMPLEMENT_PROPERTYOBJECT_ABSTRACT(eCApplication, eCWindow)

eCApplication * eCApplication::ms_pApplication   = nullptr;
// Rises near the end of CreateEngine and falls in Destroy. ms_bInitialised, by contrast, is set
// earlier in CreateEngine, as soon as the window stands.
TSBool          eCApplication::ms_bEngineCreated = TSFalse;
eCSplash *      eCApplication::ms_pSplash        = nullptr;

char const * const eCApplication::ms_pcInstanceLockName = "TesselMutex";

namespace
{
    char const * const g_pcSource = "engine/app/ts_application";

    // The thread priority the focus handling lowers and restores. Threads of
    // this system keep the scheduler's priority, so only the value is kept.
    TSI32 s_iThreadPriority = 0;

    // The single-instance lock: a lock file under the runtime folder, held
    // with flock while the application lives. -1 when another process (or
    // another application of this one) holds it or it cannot be made.
    // The runtime folder is the user's own; a shared temporary folder
    // stands in only without one, and there the lock's name carries the
    // user's id, so that another user's lock neither stops this user's game
    // nor is taken for it. A link in the lock's place is never followed.
    TSI32 AcquireInstanceLock(TSBool & a_bOtherInstance)
    {
        // Only a lock held elsewhere sets the flag. Other failures return -1 with the flag clear,
        // and Create then goes on without holding a lock.
        a_bOtherInstance      = TSFalse;
        std::string  strName  = eCApplication::ms_pcInstanceLockName;
        char const * pcFolder = std::getenv("XDG_RUNTIME_DIR");
        if (!pcFolder || !*pcFolder)
        {
            pcFolder = std::getenv("TMPDIR");
            if (!pcFolder || !*pcFolder)
                pcFolder = "/tmp";
            // With a user id of 1000 and neither folder variable set, the path becomes
            // /tmp/TesselMutex-1000.lock.
            strName.push_back('-');
            strName.append(std::to_string(::getuid()));
        }
        std::string const strPath = std::string(pcFolder) + "/" + strName + ".lock";
        // O_CLOEXEC closes the descriptor in a program started from this one; an inherited
        // descriptor would keep the lock held after this application has closed its own. The file
        // stays on the disk after the run, which does not matter, because the lock and not the
        // file's existence marks a running instance.
        TSI32 const       iFile   = ::open(strPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (iFile < 0)
        {
            std::fprintf(stderr, "Kalder: cannot open the instance lock %s (%s)\n", strPath.c_str(),
                         std::strerror(errno));
            return -1;
        }
        // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the
        // other instance to end.
        if (::flock(iFile, LOCK_EX | LOCK_NB) != 0)
        {
            // Read before close, which may change errno.
            a_bOtherInstance = errno == EWOULDBLOCK;
            ::close(iFile);
            return -1;
        }
        return iFile;
    }

    // Closing the descriptor gives up the lock. The -1 written back turns a second call into a
    // no-op, as when the destructor follows Destroy.
    void ReleaseInstanceLock(TSI32 & a_iFile)
    {
        if (a_iFile >= 0)
            ::close(a_iFile);
        a_iFile = -1;
    }

    TSBool g_ErrorApplicationCall(bEErrorType, std::uintptr_t)
    {
        return TSTrue;
    }

    TSBool g_TerminateApplicationCall(bEErrorType, std::uintptr_t)
    {
        // Looked up at call time, so a termination reported while no application exists does
        // nothing here but return TSTrue.
        if (eCApplication * pApplication = eCApplication::GetInstance())
            pApplication->Terminate(TSTrue);
        return TSTrue;
    }

    // Null means that the option was not given at all; an option given without a value still
    // yields a pointer. The pointer leads to the command line's own node, so it must not be kept
    // past the command line's next Create or Destroy.
    bCString const * FindOption(bCCommandLine const & a_CommandLine, char const * a_pcName)
    {
        auto const * pNode = a_CommandLine.GetOptions().Find(bCString(a_pcName));
        return pNode ? &pNode->GetValue() : nullptr;
    }

    // Settings read by key path through the configuration admin.
    template <typename T> T ReadSetting(char const * a_pcKey, T const & a_Default)
    {
        // Starting from the default means that a read which leaves Value alone still returns the
        // default; the result of GetValue is not needed.
        T Value = a_Default;
        eCConfigAdmin::GetInstance().GetValue(bCString(a_pcKey), Value, a_Default);
        return Value;
    }

    // The entities' debug drawings go to the graphics module's mixer while
    // the device stands.
    class eCMixerDebugDrawSink : public eIDebugDrawSink
    {
    public:
        void SetWorldMatrix(bCMatrix const & a_matWorld) override
        {
            if (eCGfxMixerAdmin * pMixer = Mixer())
                pMixer->SetWorldMatrix(a_matWorld);
        }
        bEResult DrawCone(bCVector const & a_vecPosition, TSF32 a_fSize, TSF32 a_fLength,
                          bCVector const & a_vecDirection, TSU32 a_u32Colour, bCMatrix const & a_matTransform,
                          TSBool a_bDepthTest, TSBool a_bDepthWrite, TSBool a_bSolid) override
        {
            eCGfxMixerAdmin * pMixer = Mixer();
            return pMixer ? pMixer->DrawCone(a_vecPosition, a_fSize, a_fLength, a_vecDirection, a_u32Colour,
                                             a_matTransform, a_bDepthTest, a_bDepthWrite, a_bSolid)
                          : bEResult_False;
        }
        bEResult DrawLineList(bTValArray<bCVector> const & a_arrPoints, TSU32 a_u32Colour, TSBool a_bDepthTest,
                              TSBool a_bDepthWrite) override
        {
            eCGfxMixerAdmin * pMixer = Mixer();
            return pMixer ? pMixer->DrawLineList(a_arrPoints, a_u32Colour, a_bDepthTest != TSFalse,
                                                 a_bDepthWrite != TSFalse)
                          : bEResult_False;
        }

    private:
        static eCGfxMixerAdmin * Mixer()
        {
            // Looked up for each drawing call, so the sink can stay installed while there is no
            // valid device: the draws then return bEResult_False and a world matrix is dropped.
            eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
            return pGfx && pGfx->IsValid() ? &pGfx->GetAccessToMixer() : nullptr;
        }
    };

    eIDebugDrawSink * MixerSink()
    {
        // One static object gives a fixed address, which DestroyEngine compares to tell this sink
        // from one that somebody else installed.
        static eCMixerDebugDrawSink s_Sink;
        return &s_Sink;
    }

    // Puts the camera into the slot with a reference and releases the one it
    // held; the new one is taken first, so setting a slot to its own camera
    // keeps it alive.
    void HoldCamera(eCCameraBase *& a_pSlot, eCCameraBase const * a_pCamera)
    {
        eCCameraBase * pNew = const_cast<eCCameraBase *>(a_pCamera);
        if (pNew)
            pNew->AddReference();
        eCCameraBase * pOld = a_pSlot;
        a_pSlot             = pNew;
        if (pOld)
            pOld->ReleaseReference();
    }

    // Collision meshes the editor generates are saved under the
    // application's common physics folder.
    struct SCommonPhysicPathRegistrar
    {
        SCommonPhysicPathRegistrar()
        {
            // Installed while static objects are constructed, when there may be no application
            // yet. The function therefore asks for the application on each call and answers with
            // an empty path without one.
            eCCollisionShape::SetCommonPhysicPathHook(
                []()
                {
                    eCApplication * const pApplication = eCApplication::GetInstance();
                    return pApplication ? pApplication->GetCommonPhysicPath() : bCString();
                });
        }
    } const s_CommonPhysicPathRegistrar;
} // namespace

eCApplication::eCApplication()
    : m_pModuleAdmin(&eCModuleAdmin::GetInstance()), m_pStartupComponents(new eCStartupComponents),
      m_pCurrentCamera(nullptr), m_pMainCamera(nullptr), m_pDefaultCamera(nullptr), m_u32AppState(eEAppState_Running),
      m_u32AnnouncedAppState(eEAppState_Running), m_u32RequestedAppState(eEAppState_Running), m_u32AppStateTimeStamp(0),
      m_hAppInstance(nullptr), m_pCommandLine(new bCCommandLine), m_u32MultiSampleType(0),
      m_u32DepthFormat(ms_u32DepthFormat), m_iLogFilterLevel(1), m_bSnapshotPending(TSFalse),
      m_bMemoryValidation(TSFalse), m_bWorkspaceCreated(TSFalse), m_bCompilingState(TSFalse),
      m_bResolutionChanged(TSFalse), m_bAdvancedTestMode(TSFalse), m_iInstanceLock(-1),
      m_iSavedThreadPriority(ms_iNoSavedPriority), m_enuLastCreateResult(bEResult_False), m_fCameraFoV(0.0f),
      m_fCameraNear(0.0f), m_fCameraFar(0.0f), m_fCameraBias(0.0f)
{
    // The newest application becomes the current one. The pointer is set before the switch change
    // is raised, so whoever reacts to the change already finds this object in ms_pApplication.
    ms_pApplication = this;
    g_RaiseRunSwitchChanges();
    Install();
}

eCApplication::~eCApplication()
{
    // After Destroy the statistics and the camera slots are null and the lock is -1, so these
    // lines then do nothing. For an application that was never destroyed they are what releases
    // them.
    delete m_pGlobalStatistics;
    HoldCamera(m_pCurrentCamera, nullptr);
    HoldCamera(m_pMainCamera, nullptr);
    HoldCamera(m_pDefaultCamera, nullptr);
    ReleaseInstanceLock(m_iInstanceLock);
    delete m_pCommandLine;
    delete m_pStartupComponents;
    // A newer application may have taken the pointer over, so it is cleared only while it still
    // names this one. As in the constructor, the switch change is raised after the pointer is
    // settled.
    if (ms_pApplication == this)
        ms_pApplication = nullptr;
    g_RaiseRunSwitchChanges();
    Leave();
}

eCEntity * eCApplication::GetEditorEntity()
{
    return nullptr;
}

TSBool eCApplication::IsCompilerRunning()
{
    return TSFalse;
}

// A true answer changes much of this class: no cursor capture, no intros, no termination from
// OnQuit, a graphics context that is always windowed, and no message handling unless the game runs
// as well.
TSBool eCApplication::IsEditorRunning()
{
    return TSFalse;
}

TSBool eCApplication::IsGameRunning()
{
    return TSFalse;
}

bCString eCApplication::GetCompiledMeshPath()
{
    return bCString();
}

bCString eCApplication::GetMaterialPath()
{
    return bCString();
}

bCString eCApplication::GetCompiledAnimationPath()
{
    return bCString();
}

bCString eCApplication::GetRawAnimationPath()
{
    return bCString();
}

bCString eCApplication::GetCompiledImagePath()
{
    return bCString();
}

bCString eCApplication::GetCompiledSoundPath()
{
    return bCString();
}

bCString eCApplication::GetRawSoundPath()
{
    return bCString();
}

bCString eCApplication::GetCompiledPhysicPath()
{
    return bCString();
}

// Reaches the collision shapes through the hook installed above, where an empty path also stands
// for no application at all.
bCString eCApplication::GetCommonPhysicPath()
{
    return bCString();
}

bCString eCApplication::GetLightmapPath()
{
    return bCString();
}

namespace
{
    // The lightmap baker writes into the running application's folder.
    bCString ApplicationLightmapFolder()
    {
        eCApplication * const pApplication = eCApplication::GetInstance();
        return pApplication ? pApplication->GetLightmapPath() : bCString();
    }

    // The comma expression calls the setter and then yields true, so initialising this constant is
    // what performs the installation. Nothing reads the constant itself.
    [[maybe_unused]] bool const g_bLightmapFolderInstalled =
        (eCLightmapPreprocessor::SetLightmapFolderSource(&ApplicationLightmapFolder), true);
} // namespace

void eCApplication::OnWorldActivate() {}

void eCApplication::OnWorldDeactivate() {}

void eCApplication::SendEngineMessage(eSEngineMessage & a_Message)
{
    // The application's own hook runs before the modules see the message. The message is then
    // passed to the module admin whatever its type, so handling it here does not hold it back.
    if (a_Message.m_u32Type == eEEngineMessageType_WorldActivated)
        OnWorldActivate();
    else if (a_Message.m_u32Type == eEEngineMessageType_WorldDeactivated)
        OnWorldDeactivate();
    m_pModuleAdmin->SendEngineMessage(a_Message);
}

void eCApplication::SetAppState(TSU32 a_u32State)
{
    // Both values are set, so a state requested earlier is dropped. RequestAppState changes only
    // the request and leaves the current state as it is.
    m_u32AppState          = a_u32State;
    m_u32RequestedAppState = a_u32State;
}

void eCApplication::RequestAppState(TSU32 a_u32State)
{
    m_u32RequestedAppState = a_u32State;
}

void eCApplication::SetCurrentCamera(eCCameraBase const * a_pCamera)
{
    HoldCamera(m_pCurrentCamera, a_pCamera);
    // An empty main slot is filled along with the current one, and the default camera is preferred
    // for it. With a default D and no main camera, SetCurrentCamera(A) makes A current and D main;
    // a following SetCurrentCamera(B) leaves D as main.
    if (!m_pMainCamera)
        HoldCamera(m_pMainCamera, m_pDefaultCamera ? m_pDefaultCamera : m_pCurrentCamera);
}

void eCApplication::SetMainCamera(eCCameraBase const * a_pCamera)
{
    HoldCamera(m_pMainCamera, a_pCamera);
}

eCCameraBase * eCApplication::GetCurrentCamera() const
{
    // Falls back to the default camera that CreateEngine makes, so null comes back only when
    // neither exists. The caller gets no reference of its own and must add one to keep the camera.
    return m_pCurrentCamera ? m_pCurrentCamera : m_pDefaultCamera;
}

eCCameraBase * eCApplication::GetMainCamera() const
{
    return m_pMainCamera ? m_pMainCamera : m_pDefaultCamera;
}

TSBool eCApplication::IsCameraValid() const
{
    // Tests the same two slots as GetCurrentCamera: true means that GetCurrentCamera does not
    // return null. The main camera's slot plays no part.
    return m_pCurrentCamera != nullptr || m_pDefaultCamera != nullptr;
}

// Start-up and shut-down.

void eCApplication::Invalidate()
{
    // Resets plain values only: the lock, the cameras and the workspace are released by other
    // steps of Destroy. Create has to call this before it stores its arguments, because the
    // instance, the configuration name and the command line are cleared here too.
    m_hAppInstance = nullptr;
    m_strConfigName.Clear();
    m_strCommandLine.Clear();
    m_pCommandLine->Destroy();
    m_SetupWindow        = eSSetupWindow();
    m_Resolution         = eSResolution();
    m_Context            = eCGfxShared::eSGfxContextDesc{};
    m_hRenderWindow      = nullptr;
    m_u32MultiSampleType = 0;
    m_u32DepthFormat     = ms_u32DepthFormat;
    m_bSnapshotPending   = TSFalse;
    m_bMemoryValidation  = TSFalse;
    m_bCompilingState    = TSFalse;
    m_bResolutionChanged = TSFalse;
}

bEResult eCApplication::Create(HINSTANCE a_hInstance, bCString const & a_strConfigName,
                               bCString const & a_strCommandLine)
{
    Invalidate();
    m_hAppInstance           = a_hInstance;
    m_strConfigName          = a_strConfigName;
    m_strCommandLine         = a_strCommandLine;
    bEResult const enuResult = Create();
    // Keeps the precise result, because the caller gets ms_enuResultFailed for each kind of
    // failure, another running instance included.
    m_enuLastCreateResult    = enuResult;
    if (enuResult == bEResult_Ok)
        return bEResult_Ok;
    // Undoes the steps that were completed. The workspace flag, ms_bInitialised, the null pointers
    // and the lock's -1 tell the parts of Destroy what there is to release.
    Destroy();
    return ms_enuResultFailed;
}

bEResult eCApplication::Create()
{
    bCErrorAdmin & ErrorAdmin = bCErrorAdmin::GetInstance();
    // Registered before the other steps, so that errors raised during the start already reach both
    // functions. Destroy unregisters them, also when the start stops at the very next check.
    ErrorAdmin.RegisterCallback(&g_ErrorApplicationCall, bEErrorPositionHandling_Before, 0);
    ErrorAdmin.RegisterCallback(&g_TerminateApplicationCall, bEErrorPositionHandling_OnTermination, 0);
    if (!m_hAppInstance)
        return ms_enuResultFailed;

    TSBool bOtherInstance = TSFalse;
    m_iInstanceLock       = AcquireInstanceLock(bOtherInstance);
    if (bOtherInstance)
    {
        std::fprintf(stderr, "Kalder: another instance is running\n");
        return ms_enuResultOtherInstance;
    }

    eSSetupApplication Setup;
    // Parses the command line as well. The window creation and the engine start-up look their
    // options up in the parsed form, so this has to come before them.
    if (OnInitializeApplication(Setup) != bEResult_Ok)
        return ms_enuResultFailed;
    if (!eCVirtualFileSystem::GetInstance().Initialize(bCCommandLine(m_strCommandLine)))
    {
        std::fprintf(stderr, "Kalder: the file system could not be built from the mount list\n");
        DestroySplashScreen();
        return ms_enuResultFailed;
    }
    if (!LoadConfiguration())
    {
        std::fprintf(stderr, "Kalder: %sDefault.xml could not be loaded\n", m_strConfigName.GetText());
        return bEResult_False;
    }
    if (eCWindow::Create() != bEResult_Ok)
        return ms_enuResultFailed;
    // The start-up components have to be made before CreateEngine, which initialises the modules
    // through the module admin.
    OnCreateComponents(*m_pStartupComponents);
    bEResult const enuEngine = CreateEngine();
    if (enuEngine != bEResult_Ok)
    {
        std::fprintf(stderr, "Kalder: the engine could not be created (%d)\n", static_cast<int>(enuEngine));
        return ms_enuResultFailed;
    }
    if (CreateWorkspace() != bEResult_Ok)
    {
        std::fprintf(stderr, "Kalder: the workspace could not be created\n");
        return ms_enuResultFailed;
    }
    // Set here so that the shut-down releases the workspace again.
    m_bWorkspaceCreated = TSTrue;
    // Comes after the workspace, so the modules can count on one during this step.
    if (m_pModuleAdmin->DoOnAppInitializeModules() != bEResult_Ok)
        return ms_enuResultFailed;

    tagRECT rcClient{};
    GetClientRect(GetWindowHandle(), &rcClient);
    // Passes the client size through OnSize in the form of a window message, with the width in the
    // low and the height in the high 16 bits: 1280 x 720 becomes 0x02D00500. The modules are up by
    // now, so the GUI module, if there is one, takes its scale and size here.
    OnSize(0, static_cast<LPARAM>((rcClient.right & 0xFFFF) | ((rcClient.bottom & 0xFFFF) << 16)));
    return bEResult_Ok;
}

void eCApplication::OnCreateComponents(eCStartupComponents & a_Components)
{
    a_Components.CreateEngineComponents();
}

bEResult eCApplication::OnInitializeApplication(eSSetupApplication & a_Setup)
{
    a_Setup.m_strCommandLine = m_strCommandLine;
    m_pCommandLine->Create(m_strCommandLine);
    return bEResult_Ok;
}

TSBool eCApplication::LoadConfiguration()
{
    // Each file replaces its layer: a full Config.xml supersedes the defaults.
    eCConfigAdmin & Admin = eCConfigAdmin::GetInstance();
    // Only this file is required; the results of the two loads below are ignored, so those files
    // may be missing. With a configuration name of "Demo" the files are DemoDefault.xml,
    // Config.xml and DemoLocal.xml.
    if (!Admin.LoadConfigXML(m_strConfigName + "Default.xml", eECfgLayer_Global, TSFalse))
        return TSFalse;
    Admin.LoadConfigXML(bCString("Config.xml"), eECfgLayer_Global, TSFalse);
    Admin.LoadConfigXML(m_strConfigName + "Local.xml", eECfgLayer_Local, TSFalse);
    // The command line's settings ("noaudio", "renderdebug") go into the
    // override layer, which is consulted first.
    Admin.CreateConfig(eECfgLayer_Override);
    // Records made at an earlier start in this process add their defaults
    // to the layers just read, as records made from now on do.
    eCCfgOptionBase::AddEveryDefault();
    return TSTrue;
}

TSBool eCApplication::SaveConfiguration()
{
    return TSTrue;
}

// The low 16 bits hold the version, with the major number in their upper byte. CreateEngine
// compares just that byte: (0xFFFF0300 >> 8) & 0xFF is 3, which meets its minimum of 3.
TSU32 eCApplication::QueryPixelShaderVersion(TSI32)
{
    // The null adapter offers pixel shader 3.0.
    return 0xFFFF0300;
}

TSBool eCApplication::IsAllowedByParentalControls()
{
    // No parental-control service here: as when it cannot be asked.
    return TSTrue;
}

void eCApplication::ShowMessageBox(bCString const & a_strText, bCString const & a_strCaption)
{
    std::fprintf(stderr, "%s: %s\n", a_strCaption.GetText(), a_strText.GetText());
}

bEResult eCApplication::OnInitializeEngine()
{
    bCString strLevel = eSDebugOptions::GetInstance().m_LogFilterLevel.Get();
    strLevel.ToLower();
    // Names other than these three, an empty one included, mean level 1. The command line is
    // looked at afterwards and wins: a configured "high" gives 3, a dbglvl of "low" turns that
    // into 0, and an unknown dbglvl leaves the 3.
    m_iLogFilterLevel = strLevel == "low" ? 0 : strLevel == "high" ? 3 : strLevel == "ignore" ? 4 : 1;
    ReadHardwareEnvironment();
    eCLocAdmin2::GetInstance().ApplyConfiguration();

    if (bCString const * pLevel = FindOption(*m_pCommandLine, "dbglvl"))
    {
        bCString strOption = *pLevel;
        strOption.ToLower();
        if (strOption == "low")
            m_iLogFilterLevel = 0;
        else if (strOption == "normal")
            m_iLogFilterLevel = 1;
        else if (strOption == "high")
            m_iLogFilterLevel = 3;
        else if (strOption == "ignore")
            m_iLogFilterLevel = 4;
    }
    // The case is not lowered here, unlike the log level above: only the exact value "true"
    // switches the setting on, and it goes into the override layer.
    if (bCString const * pDebug = FindOption(*m_pCommandLine, "renderdebug"))
        if (*pDebug == "true")
            eSRenderOptions::GetInstance().m_RenderDebug.Set(eECfgLayer_Override, true);
    return bEResult_Ok;
}

void eCApplication::ReadHardwareEnvironment()
{
    // Starts from a fresh record, so values that cannot be read keep the record's defaults. The
    // processor count can be 0, which is what hardware_concurrency returns when it does not know.
    m_Hardware                     = eSHardwareEnvironmentDesc();
    m_Hardware.m_u16ProcessorCount = static_cast<TSU16>(std::thread::hardware_concurrency());
    struct sysinfo Info
    {
    };
    if (::sysinfo(&Info) == 0)
    {
        // sysinfo counts in units of mem_unit bytes. The cast comes before the multiplication, so
        // the product is formed in 64 bits: 4194304 units of 4096 bytes are 17179869184 bytes, or
        // 16 GiB. The virtual total is the memory plus the swap space.
        m_Hardware.m_u64PhysicalMemoryTotal = static_cast<TSU64>(Info.totalram) * Info.mem_unit;
        m_Hardware.m_u64VirtualMemoryTotal =
            (static_cast<TSU64>(Info.totalram) + static_cast<TSU64>(Info.totalswap)) * Info.mem_unit;
    }
#if defined(__x86_64__)
    m_Hardware.m_bSSE   = __builtin_cpu_supports("sse") ? TSTrue : TSFalse;
    m_Hardware.m_bSSE2  = __builtin_cpu_supports("sse2") ? TSTrue : TSFalse;
    m_Hardware.m_bNX    = TSTrue;
    m_Hardware.m_bRDTSC = TSTrue;
#endif
    m_Hardware.m_u32PixelShaderVersion = QueryPixelShaderVersion(eSWindowOptions::GetInstance().m_AdapterNumber.Get());
}

bCString eCApplication::MakeCaption(TSI32 a_iWidth, TSI32 a_iHeight) const
{
    TSU16 arrVersion[4] = {0, 0, 0, 0};
    GetFileVersion(arrVersion[0], arrVersion[1], arrVersion[2], arrVersion[3]);
    bCString strCaption;
    strCaption.Format("%s, V%d.%d.%d (Rev. %d) %dx%d", eSWindowOptions::GetInstance().m_Name.Get().GetText(),
                      arrVersion[0], arrVersion[1], arrVersion[2], arrVersion[3], a_iWidth, a_iHeight);
    return strCaption;
}

TSBool eCApplication::GetFileVersion(TSU16 & a_u16Major, TSU16 & a_u16Minor, TSU16 & a_u16Build, TSU16 & a_u16Revision)
{
    // Cleared first, so callers that ignore the result, as MakeCaption does, get zeros when the
    // table has no matching entry.
    a_u16Major = a_u16Minor = a_u16Build = a_u16Revision = 0;
    for (TSU32 i = 0; i < g_u32VersionTableSize; ++i)
        if (std::strcmp(g_arrVersionTable[i].m_pcName, "Kalder") == 0)
        {
            a_u16Major    = g_arrVersionTable[i].m_u16Major;
            a_u16Minor    = g_arrVersionTable[i].m_u16Minor;
            a_u16Build    = g_arrVersionTable[i].m_u16Build;
            a_u16Revision = g_arrVersionTable[i].m_u16Revision;
            return TSTrue;
        }
    return TSFalse;
}

bCString eCApplication::GetApplicationVersionString()
{
    TSU16 u16Major = 0, u16Minor = 0, u16Build = 0, u16Revision = 0;
    GetFileVersion(u16Major, u16Minor, u16Build, u16Revision);
    return bCString::GetFormattedString("%u.%u.%u.%u", u16Major, u16Minor, u16Build, u16Revision);
}

bCString eCApplication::GetApplicationFileName()
{
    char          acPath[4096] = {};
    // readlink writes no terminator. The buffer is zeroed and its last byte is held back from the
    // call, so the text is terminated in any case; a longer path is cut at 4095 bytes.
    ssize_t const iLength      = ::readlink("/proc/self/exe", acPath, sizeof(acPath) - 1);
    return iLength > 0 ? bCString(acPath) : bCString();
}

TSBool eCApplication::ParsePositiveNumber(char const * a_pcText, TSI32 a_iMax, TSI32 & a_iValue)
{
    // strtoll would skip leading blanks and accept a sign, so the first character already has to
    // be a digit.
    if (!a_pcText || *a_pcText < '0' || *a_pcText > '9')
        return TSFalse;
    errno              = 0;
    char *      pcEnd  = nullptr;
    TSI64 const iValue = std::strtoll(a_pcText, &pcEnd, 10);
    // The whole text has to be the number: "720" passes, while "720p" leaves pcEnd on the p and
    // fails. Zero, a value above a_iMax and one that overflows fail as well. a_iValue is written
    // only on success.
    if (errno != 0 || *pcEnd != 0 || iValue <= 0 || iValue > a_iMax)
        return TSFalse;
    a_iValue = static_cast<TSI32>(iValue);
    return TSTrue;
}

bEResult eCApplication::OnCreateWindow(eCWindow::eSCreate & a_Create)
{
    eSWindowOptions & Window = eSWindowOptions::GetInstance();
    a_Create.m_rcWindow  = bCRect(Window.m_Left.Get(), Window.m_Top.Get(), Window.m_Right.Get(), Window.m_Bottom.Get());
    a_Create.m_bCenter   = Window.m_Center.Get() ? TSTrue : TSFalse;
    a_Create.m_hInstance = m_hAppInstance;
    a_Create.m_enuWindowMode = Window.m_FullScreen.Get() ? eEWindowMode_FullScreen : eEWindowMode_Framed;

    if (bCString const * pResolution = FindOption(*m_pCommandLine, "res"))
    {
        // Both sides must be positive numbers; anything else changes nothing.
        TSI32 const iCut   = pResolution->FindOneOf("xX");
        TSI32       iWidth = 0, iHeight = 0;
        // For "1280x720" the cut is at 4, so the left part is "1280" and the text behind the cut
        // is "720". A cut at 0 would mean an empty width and is refused. Both numbers are parsed
        // before either edge is set, so a bad height does not leave half a change. The limit
        // 0x7FFF also keeps each side within the 16 bits that OnSize unpacks.
        if (iCut > 0 && ParsePositiveNumber(pResolution->Left(iCut).GetText(), 0x7FFF, iWidth) &&
            ParsePositiveNumber(pResolution->GetText() + iCut + 1, 0x7FFF, iHeight))
        {
            a_Create.m_rcWindow.SetRight(iWidth);
            a_Create.m_rcWindow.SetBottom(iHeight);
        }
    }
    // The option's presence is enough; its value is not read. The check comes after the configured
    // mode was set and so overrides it.
    if (FindOption(*m_pCommandLine, "fullscreen"))
        a_Create.m_enuWindowMode = eEWindowMode_FullScreen;
    a_Create.m_strCaption = MakeCaption(a_Create.m_rcWindow.GetWidth(), a_Create.m_rcWindow.GetHeight());
    return bEResult_Ok;
}

bEResult eCApplication::CreateEngine()
{
    if (OnInitializeEngine() != bEResult_Ok)
        return ms_enuResultEngineInit;

    if (((m_Hardware.m_u32PixelShaderVersion >> 8) & 0xFF) < 3)
    {
        DestroySplashScreen();
        ShowMessageBox(eCLocString(bCString("HUD2_InsufficientGraphicsHardware")).GetText().GetAnsiText(),
                       bCString("Kalder"));
        return bEResult_False;
    }
    if (!IsAllowedByParentalControls())
    {
        DestroySplashScreen();
        ShowMessageBox(eCLocString(bCString("HUD2_ParentalControlsDenied")).GetText().GetAnsiText(),
                       bCString("Kalder"));
        return bEResult_False;
    }
    // Written before CreateModules runs, so the setting is in place when the modules are
    // initialised.
    if (FindOption(*m_pCommandLine, "noaudio"))
        eSAudioOptions::GetInstance().m_DisableAudio.Set(eECfgLayer_Override, true);

    eSWindowOptions & Window       = eSWindowOptions::GetInstance();
    m_SetupWindow.m_iRefreshRate   = Window.m_RefreshRate.Get();
    m_SetupWindow.m_iAdapterNumber = Window.m_AdapterNumber.Get();
    m_SetupWindow.m_bCaptureCursor = Window.m_CaptureCursor.Get() ? TSTrue : TSFalse;

    eCWindow::eSCreate Record;
    if (OnCreateWindow(Record) != bEResult_Ok)
        return static_cast<bEResult>(2);
    TSI32 const iWidth                = Record.m_rcWindow.GetWidth();
    TSI32 const iHeight               = Record.m_rcWindow.GetHeight();
    m_SetupWindow.m_iWidth            = iWidth;
    m_SetupWindow.m_iHeight           = iHeight;
    m_SetupWindow.m_bFullScreen       = Record.m_enuWindowMode == eEWindowMode_FullScreen;
    m_SetupWindow.m_bAcceptLargerMode = static_cast<TSU32>(Record.m_enuWindowMode) == 3;
    m_SetupWindow.m_bCenterWindow     = Record.m_bCenter;
    if (!IsEditorRunning())
    {
        Record.m_rcWindow.SetRight(Record.m_rcWindow.GetLeft() + iWidth);
        Record.m_rcWindow.SetBottom(Record.m_rcWindow.GetTop() + iHeight);
    }
    // A windowed game window keeps its size: no sizing border.
    if (Record.m_enuWindowMode == eEWindowMode_Framed)
        Record.m_enuWindowMode = eEWindowMode_Fixed;
    if (!eCWindow::Create(Record))
        return ms_enuResultWindow;

    m_bMemoryValidation = eSDebugOptions::GetInstance().m_MemoryCorruptionMonitor.Get() ? TSTrue : TSFalse;
    // From here on DestroyEngine shuts the modules down and ConfineCursor may clip the cursor. The
    // flag rises before the graphics context and the modules are made, so a failure in
    // CreateModules still goes through the modules' shut-down.
    ms_bInitialised     = TSTrue;
    bCMessageAdmin::GetInstance().SetFilterType(static_cast<bEMessageFilterTypes>(m_iLogFilterLevel));

    eSFPUOptions & FPU       = eSFPUOptions::GetInstance();
    bCFPUAdmin &   FPUAdm    = bCFPUAdmin::GetInstance();
    // Read into one array because the settings are used twice: for the FPU admin and, combined,
    // for the graphics context. A single enabled exception is enough to ask the context for the
    // preserve flag.
    TSBool const   arrFPU[5] = {FPU.m_DivByZeroExceptionsEnabled.Get(), FPU.m_InvalidExceptionsEnabled.Get(),
                                FPU.m_OverflowExceptionsEnabled.Get(), FPU.m_UnderflowExceptionsEnabled.Get(),
                                FPU.m_DenormalExceptionsEnabled.Get()};
    FPUAdm.EnableZeroDevideExceptions(arrFPU[0]);
    FPUAdm.EnableInvalidFloatExceptions(arrFPU[1]);
    FPUAdm.EnableOverflowExceptions(arrFPU[2]);
    FPUAdm.EnableUnderflowExceptions(arrFPU[3]);
    FPUAdm.EnableDenormalFloatExceptions(arrFPU[4]);
    TSBool const bAnyFPU = arrFPU[0] || arrFPU[1] || arrFPU[2] || arrFPU[3] || arrFPU[4];
    eCTimer::GetInstance().ReadConfig();

    CreateGraphicsSubsystem(m_SetupWindow, bAnyFPU);

    eCCameraBase * pCamera = static_cast<eCCameraBase *>(eCCameraBase::CreateObject());
    // The slot takes its own reference before the local one is released below. pCamera stays
    // usable for the rest of this method only because m_pDefaultCamera holds the camera.
    HoldCamera(m_pDefaultCamera, pCamera);
    pCamera->ReleaseReference();

    // The default camera exists by now but is not yet set up: modules that ask for the current
    // camera during their initialisation find one, while its projection follows only further down.
    if (CreateModules() != bEResult_Ok)
    {
        DestroySplashScreen();
        return ms_enuResultFailed;
    }

    // The default camera draws into the window with the field of view, clip
    // depths and depth bias of the render options.
    eSRenderOptions & Render                  = eSRenderOptions::GetInstance();
    // The setting is in degrees and is turned into radians: 60 becomes about 1.047.
    m_fCameraFoV                              = Render.m_FoV.Get() * 3.14159265358979f / 180.0f;
    m_fCameraNear                             = Render.m_zNear.Get();
    eCRenderSystemAdmin const * pRenderSystem = eCRenderSystemAdmin::GetInstance();
    // The far clip distance comes from the render system's capabilities, and from a default-made
    // record when there is no render system.
    m_fCameraFar =
        pRenderSystem ? pRenderSystem->GetFrustumDatabaseCapsTemplate().FarClipDistance : eSCaps().FarClipDistance;
    m_fCameraBias = Render.m_zBias.Get();
    pCamera->Init(GetHandle(), m_fCameraFoV, m_fCameraNear, m_fCameraFar);
    pCamera->SetDepthBias(m_fCameraBias);

    OnEngineCreated();
    // Set after the hook has returned: on a start, ms_bEngineCreated is still false inside
    // OnEngineCreated and true inside OnEngineReadyForBenchmark.
    ms_bEngineCreated = TSTrue;
    DestroySplashScreen();
    OnEngineReadyForBenchmark();
    return bEResult_Ok;
}

TSBool eCApplication::ContextFits(eCGfxShared::eSGfxContextDesc const & a_Context, eSSetupWindow const & a_Setup)
{
    eCGfxShared::eSGfxModeDesc const & Mode = a_Context.m_ModeDesc;
    // The adapter and the pixel format must match in both the strict and the larger-mode case.
    if (a_Context.m_u32Adapter != static_cast<TSU32>(a_Setup.m_iAdapterNumber) || Mode.m_u32Format != ms_u32PixelFormat)
        return TSFalse;
    // A configured refresh rate of 0 accepts whatever rate the mode has.
    if (a_Setup.m_iRefreshRate != 0 && Mode.m_u32RefreshRate != static_cast<TSU32>(a_Setup.m_iRefreshRate))
        return TSFalse;
    TSI64 const iWidth  = Mode.m_u32Width;
    TSI64 const iHeight = Mode.m_u32Height;
    // With larger modes accepted, a wanted 1280 x 720 is met by 1920 x 1080, but not by 1920 x
    // 700, since both sides count. Otherwise only the same size fits. The 64-bit copies keep the
    // comparison of unsigned mode sizes with signed settings correct.
    if (a_Setup.m_bAcceptLargerMode)
        return iWidth >= a_Setup.m_iWidth && iHeight >= a_Setup.m_iHeight;
    return iWidth == a_Setup.m_iWidth && iHeight == a_Setup.m_iHeight;
}

bEResult eCApplication::CreateGraphicsSubsystem(eSSetupWindow & a_Setup, TSBool a_bPreserveFpu)
{
    typedef eCGfxShared G;
    // Without a graphics module the engine runs headless.
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return bEResult_Ok;
    pGfx->Create(G::eEAPIType_DX9);

    TSU32 u32Count = 0;
    pGfx->GetContextCount(u32Count);
    G::eSGfxContextDesc Context{};
    TSBool              bFound = TSFalse;
    // Stops at the first mode that fits and leaves it in Context. After a search without a match
    // Context is no choice at all, and the search below replaces it.
    for (TSU32 i = 0; i < u32Count && !bFound; ++i)
        bFound = pGfx->EnumContext(i, Context) == bEResult_Ok && ContextFits(Context, a_Setup);
    if (!bFound)
    {
        // A window size or refresh rate no display offers is bad
        // configuration, not a broken program: take the nearest mode in the
        // engine's pixel format, the configured adapter's first, and report
        // it. Only when no display offers that format at all is there
        // nothing to draw with.
        TSU64 arrBest[3] = {~TSU64(0), ~TSU64(0), ~TSU64(0)};
        for (TSU32 i = 0; i < u32Count; ++i)
        {
            G::eSGfxContextDesc Offered{};
            if (pGfx->EnumContext(i, Offered) != bEResult_Ok || Offered.m_ModeDesc.m_u32Format != ms_u32PixelFormat)
                continue;
            // Subtracts the smaller value from the larger, so the difference is not negative when
            // it is cast to the unsigned type.
            auto const Distance = [](TSI64 a_iOffered, TSI64 a_iWanted)
            { return static_cast<TSU64>(a_iOffered > a_iWanted ? a_iOffered - a_iWanted : a_iWanted - a_iOffered); };
            TSU64 const u64W      = Distance(Offered.m_ModeDesc.m_u32Width, a_Setup.m_iWidth);
            TSU64 const u64H      = Distance(Offered.m_ModeDesc.m_u32Height, a_Setup.m_iHeight);
            // The key is compared entry by entry: adapter, then summed size difference, then
            // refresh rate. For a wanted 1300 x 700 on adapter 0, a 1280 x 720 mode of that
            // adapter has a key starting 0, 40. It beats an exact size on adapter 1, whose key
            // starts with 1. A configured rate of 0 makes the last entry 0, so the rate does not
            // count.
            TSU64 const arrKey[3] = {
                Offered.m_u32Adapter != static_cast<TSU32>(a_Setup.m_iAdapterNumber) ? 1u : 0u, u64W + u64H,
                a_Setup.m_iRefreshRate ? Distance(Offered.m_ModeDesc.m_u32RefreshRate, a_Setup.m_iRefreshRate) : 0u};
            // Strictly less, so among equal keys the mode enumerated first stays. The starting key
            // of highest values loses to a real one, as its first entry is 0 or 1; one mode in the
            // right format is therefore enough to set bFound.
            if (std::lexicographical_compare(arrKey, arrKey + 3, arrBest, arrBest + 3))
            {
                std::copy(arrKey, arrKey + 3, arrBest);
                Context = Offered;
                bFound  = TSTrue;
            }
        }
        if (!bFound)
        {
            std::fprintf(stderr, "Kalder: no display context offers a mode in 32-bit colour\n");
            bCErrorAdmin::GetInstance().CallFatalError(
                "eCApplication::CreateEngine - can't find correct context in gfx-system", g_pcSource, 1609);
            return bEResult_False;
        }
        bCString const strText = bCString::GetFormattedString(
            "eCApplication::CreateEngine - no display offers the configured window %i x %i (adapter %i, refresh "
            "rate %i): taking the nearest mode %u x %u (adapter %u, refresh rate %u)",
            a_Setup.m_iWidth, a_Setup.m_iHeight, a_Setup.m_iAdapterNumber, a_Setup.m_iRefreshRate,
            Context.m_ModeDesc.m_u32Width, Context.m_ModeDesc.m_u32Height, Context.m_u32Adapter,
            Context.m_ModeDesc.m_u32RefreshRate);
        bCErrorAdmin::GetInstance().CallFaultError(strText.GetText(), g_pcSource, __LINE__);
    }

    // The mode that was chosen, not the configured one, becomes the current resolution. After a
    // fallback the two can differ.
    m_Resolution.m_u32Adapter     = Context.m_u32Adapter;
    m_Resolution.m_u32Width       = Context.m_ModeDesc.m_u32Width;
    m_Resolution.m_u32Height      = Context.m_ModeDesc.m_u32Height;
    m_Resolution.m_u32RefreshRate = Context.m_ModeDesc.m_u32RefreshRate;
    m_Resolution.m_u32Format      = Context.m_ModeDesc.m_u32Format;
    m_Context                     = Context;
    // The setting is an exponent: 2 gives 1 << 2, which is 4, and 3 gives 8. Zero and negative
    // values give 0.
    TSI32 const iMSAA             = eSRenderOptions::GetInstance().m_MSAA.Get();
    // A shift beyond the type's width would be undefined: such a value
    // counts as no multisampling.
    m_u32MultiSampleType = iMSAA > 0 && iMSAA < 32 ? 1u << iMSAA : 0;

    TSU32 const u32Flags  = G::eEContextCreate_HardwareVertexProcessing | (a_bPreserveFpu ? ms_u32PreserveFpuFlag : 0u);
    // An editor keeps the context windowed even when full screen is configured.
    bool const  bWindowed = !a_Setup.m_bFullScreen || IsEditorRunning();
    pGfx->GetAccessToContext().Create(Context, GetWindowHandle(), static_cast<G::eEContextCreate>(u32Flags), bWindowed,
                                      static_cast<G::eEMultiSample>(m_u32MultiSampleType),
                                      static_cast<G::eEDepthFormat>(m_u32DepthFormat));
    pGfx->GetAccessToAssistant().Create();
    pGfx->GetAccessToGauge().Create();
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
    Mixer.Create();
    Mixer.SetMasterAlphaBlending(true);
    // Needs the mixer made just above and the size already stored in m_Resolution.
    SetFullViewport();
    // A sink a test or tool installed stays.
    if (!g_GetDebugDrawSink())
        g_SetDebugDrawSink(MixerSink());
    return bEResult_Ok;
}

void eCApplication::SetFullViewport()
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx)
        return;
    eCGfxShared::eSGfxViewport Viewport{};
    Viewport.m_Rect =
        bCRect(0, 0, static_cast<TSI32>(m_Resolution.m_u32Width), static_cast<TSI32>(m_Resolution.m_u32Height));
    Viewport.m_fMinZ = 0.0f;
    Viewport.m_fMaxZ = 1.0f;
    pGfx->GetAccessToMixer().SetViewport(Viewport);
}

bEResult eCApplication::CreateModules()
{
    // The || stops at the first failure, so the modules are not initialised in an admin that could
    // not be created. The console is made between the two module passes and therefore exists when
    // the modules' post-initialisation runs.
    if (m_pModuleAdmin->Create() != bEResult_Ok || m_pModuleAdmin->DoInitializeModules() != bEResult_Ok)
        return ms_enuResultFailed;
    OnPostInitializeModules();
    return m_pModuleAdmin->DoPostInitializeModules() == bEResult_Ok ? bEResult_Ok : ms_enuResultFailed;
}

void eCApplication::OnPostInitializeModules()
{
    m_Console.Create();
}

void eCApplication::OnEngineReadyForBenchmark() {}

void eCApplication::OnEngineCreated() {}

void eCApplication::OnDestroyEngine() {}

void eCApplication::OnDestroyWorkspace() {}

bEResult eCApplication::CreateWorkspace()
{
    // This answer makes Create fail with its workspace message, so an application that is to start
    // has to provide its own workspace creation.
    return bEResult_False;
}

void eCApplication::DestroyWorkspace()
{
    // Cleared after the delete because the destructor deletes the same pointer again. The method
    // also runs after a failed start, where deleting a null pointer does nothing.
    delete m_pGlobalStatistics;
    m_pGlobalStatistics = nullptr;
    // Only a workspace whose creation succeeded gets its hook called, and the flag falls
    // afterwards, so a second Destroy does not call it again.
    if (m_bWorkspaceCreated)
    {
        OnDestroyWorkspace();
        m_bWorkspaceCreated = TSFalse;
    }
}

void eCApplication::DestroyEngine()
{
    OnDestroyEngine();
    // Removes only the sink this class installed. One set by a test or tool was left in place by
    // CreateGraphicsSubsystem and is left in place here too.
    if (g_GetDebugDrawSink() == MixerSink())
        g_SetDebugDrawSink(nullptr);
    // The slots give up their references while the modules still stand, before any of them is shut
    // down.
    HoldCamera(m_pCurrentCamera, nullptr);
    HoldCamera(m_pMainCamera, nullptr);
    HoldCamera(m_pDefaultCamera, nullptr);
    // False when the start failed before the window was made. No module was initialised then, so
    // the two shut-down passes are skipped and only the admin itself is destroyed.
    if (ms_bInitialised)
    {
        m_pModuleAdmin->DoPreShutdownModules();
        m_pModuleAdmin->DoShutdownModules();
    }
    m_pModuleAdmin->Destroy();
    // The gizmos an editor host asked for go with the engine.
    eCGizmoBase::DestroyInstances();
}

void eCApplication::Destroy()
{
    // Takes the start apart roughly from the top down: workspace, console, engine, start-up
    // components, window, lock, then the shared services. The workspace goes first, while the
    // modules and the cameras are still there for the code in its hook.
    DestroyWorkspace();
    HoldCamera(m_pCurrentCamera, nullptr);
    HoldCamera(m_pMainCamera, nullptr);
    m_Console.Destroy();
    DestroyEngine();
    // The modules are shut down and forgotten by the registry: the ones made
    // at the start go now, last made first.
    m_pStartupComponents->Destroy();
    ms_bEngineCreated = TSFalse;
    Invalidate();
    eCWindow::Destroy();
    bCErrorAdmin & ErrorAdmin = bCErrorAdmin::GetInstance();
    ErrorAdmin.UnregisterCallback(&g_ErrorApplicationCall);
    ErrorAdmin.UnregisterCallback(&g_TerminateApplicationCall);
    // Another instance can start from here on; this one's window is already gone by then.
    ReleaseInstanceLock(m_iInstanceLock);
    // The string tables were read from the volume that goes now; a start
    // after this one reads them again from its own.
    eCLocAdmin2::Shutdown();
    eCVirtualFileSystem::GetInstance().Shutdown();
    // The layers were read at start-up; a start after this one reads them
    // again.
    eCConfigAdmin::GetInstance().DropLayers();
    // So is the timer: its frame counter, frame times and the limits read
    // from the configuration.
    eCTimer::GetInstance().Restart();
    ms_bInitialised = TSFalse;
}

void eCApplication::SetIntoCompilingState(TSBool a_bCompiling)
{
    m_bCompilingState = a_bCompiling;
    // The error admin is silent for as long as the compiling state lasts; the call with TSFalse
    // lets it speak again.
    bCErrorAdmin::GetInstance().SetSilentMode(a_bCompiling);
}

void eCApplication::CreateSplashScreen()
{
    if (ms_pSplash)
        return;
    ms_pSplash = new eCSplash(bCString("splash.bmp"), 0x808080);
    // A splash that cannot be shown is removed at once. ms_pSplash is then null again, and a later
    // call may try anew instead of returning at the first check.
    if (!ms_pSplash->Show())
        DestroySplashScreen();
}

void eCApplication::DestroySplashScreen()
{
    // Deleting a null pointer does nothing, so the start-up paths call this without asking whether
    // a splash exists.
    delete ms_pSplash;
    ms_pSplash = nullptr;
}

// The window.

char const * eCApplication::GetAspectNode(TSI32 a_iWidth, TSI32 a_iHeight)
{
    static TSF32 const        s_arrRatios[4] = {1.7777778f, 1.1111112f, 1.25f, 1.3333334f};
    static char const * const s_arrNames[4]  = {"Aspect16x9", "Aspect10x9", "Aspect5x4", "Aspect4x3"};
    // A window without an area has no ratio. OnSize takes the null as the sign to keep its last
    // scale.
    if (a_iWidth <= 0 || a_iHeight <= 0)
        return nullptr;
    TSF32 const fRatio = static_cast<TSF32>(a_iWidth) / static_cast<TSF32>(a_iHeight);
    TSI32       iBest  = 0;
    // Takes the nearest ratio, and the earlier one on a tie. 1920 x 1200 is 1.6, which lies 0.178
    // from 16:9 and 0.267 from 4:3, so it gets Aspect16x9; 1280 x 1024 is exactly 1.25 and gets
    // Aspect5x4.
    for (TSI32 i = 1; i < 4; ++i)
        if (std::fabs(s_arrRatios[i] - fRatio) < std::fabs(s_arrRatios[iBest] - fRatio))
            iBest = i;
    return s_arrNames[iBest];
}

LRESULT eCApplication::OnSize(WPARAM, LPARAM a_lParam)
{
    TSI32 const iWidth  = static_cast<TSI32>(a_lParam & 0xFFFF);
    TSI32 const iHeight = static_cast<TSI32>((a_lParam >> 16) & 0xFFFF);
    // A minimised window reports 0 x 0: the last size stays.
    if (char const * pcNode = GetAspectNode(iWidth, iHeight))
    {
        bCString const strNode      = bCString("/Engine/GUI/") + pcNode;
        // The scale is stored even when there is no GUI module to take it. Settings that cannot be
        // read fall back to a virtual size of 1024 x 768 with draw scaling off.
        m_GuiScale.m_strNode        = strNode;
        m_GuiScale.m_iVirtualWidth  = ReadSetting<TSI32>((strNode + "/VirtalWidth").GetText(), 1024);
        m_GuiScale.m_iVirtualHeight = ReadSetting<TSI32>((strNode + "/VirtalHeight").GetText(), 768);
        m_GuiScale.m_bDrawScale     = ReadSetting<bool>((strNode + "/EnableDrawScale").GetText(), false);
        m_GuiScale.m_iWidth         = iWidth;
        m_GuiScale.m_iHeight        = iHeight;
        if (eCGuiModule2 * pGui = eCGuiModule2::GetInstance())
        {
            pGui->EnableDrawScale(m_GuiScale.m_bDrawScale);
            // Follows the same setting as the draw scale, so mouse positions and drawn elements
            // are scaled or left alone together.
            pGui->EnableMouseScale(m_GuiScale.m_bDrawScale);
            pGui->SetVirtualResolution(bCPoint(m_GuiScale.m_iVirtualWidth, m_GuiScale.m_iVirtualHeight));
            pGui->ReSize(iWidth, iHeight);
        }
    }
    // Also runs for a size of 0 x 0, because the clip rectangle follows the window's present state
    // and not the stored scale.
    ConfineCursor();
    return 0;
}

void eCApplication::ConfineCursor()
{
    HWND const hWnd = GetWindowHandle();
    // The cursor is confined only when all four hold: the setting, an initialised engine, no
    // editor and an existing window. Otherwise the call ends in ClipCursor(nullptr), which frees
    // the cursor, so calling this again after a change is enough to bring the clipping up to date.
    if (m_SetupWindow.m_bCaptureCursor && ms_bInitialised && !IsEditorRunning() && hWnd)
    {
        tagRECT rcWindow{};
        tagRECT rcClient{};
        GetWindowRect(hWnd, &rcWindow);
        GetClientRect(hWnd, &rcClient);
        tagRECT const rcClip{rcWindow.left, rcWindow.top, rcWindow.left + rcClient.right,
                             rcWindow.top + rcClient.bottom};
        ClipCursor(&rcClip);
        return;
    }
    ClipCursor(nullptr);
}

LRESULT eCApplication::HandleMessage(HWND a_hWnd, UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam)
{
    // A message consumed by OnHandleMessage is answered with 0, since that method does not use its
    // result pointer. The rest goes on to the window class.
    LRESULT lResult = 0;
    if (OnHandleMessage(a_uMessage, a_wParam, a_lParam, &lResult))
        return lResult;
    return eCWindow::HandleMessage(a_hWnd, a_uMessage, a_wParam, a_lParam);
}

TSBool eCApplication::OnHandleMessage(UINT a_uMessage, WPARAM a_wParam, LPARAM a_lParam, LRESULT *)
{
    // In an editor without a running game no message is consumed here; all of them go on to the
    // window class.
    if (IsEditorRunning() && !IsGameRunning())
        return TSFalse;
    // The console is asked first. What it takes reaches neither the activation handling below nor
    // the GUI or the input admin.
    if (m_Console.OnHandleMessage(a_uMessage, a_wParam, a_lParam))
        return TSTrue;

    TSI32 iActivate = 0; // 1 activate, -1 deactivate
    switch (a_uMessage)
    {
    case WM_SETFOCUS:
        if (GetWindowMode() == eEWindowMode_FullScreen)
            ShowCursor(TSFalse);
        iActivate = 1;
        break;
    case WM_ACTIVATEAPP:
        // wParam is non-zero when the application is being activated. WM_SETFOCUS counts as an
        // activation too, but losing just the focus does not count as a deactivation in this
        // switch.
        iActivate = a_wParam ? 1 : -1;
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself, so they are masked off before the
        // comparison. Consuming the command keeps Alt or F10 from opening the window menu during
        // the game.
        if ((a_wParam & 0xFFF0) == SC_KEYMENU)
            return TSTrue;
        break;
    case WM_LBUTTONDOWN:
        ConfineCursor();
        break;
    default:
        break;
    }
    eCInputAdmin * pInput = eCInputAdmin::GetInstance();
    if (iActivate > 0)
    {
        // Input buffered before the activation is dropped, so old key presses do not act on the
        // game once it is in front again.
        if (pInput)
            pInput->ResetBufferedInput();
        ConfineCursor();
    }
    // Audio falls silent while the window is inactive.
    if (iActivate != 0)
        if (eCAudioModule * pAudio = eCAudioModule::GetInstance())
            pAudio->SuperMute(iActivate < 0);
    eCGuiModule2 * pGui = eCGuiModule2::GetInstance();
    // The GUI gets two chances. PreHandleMessage can consume the message before the input admin
    // sees it; DoHandleMessage comes after the input admin and runs even when that has handled the
    // message. Either of the last two makes the result TSTrue.
    if (pGui && pGui->PreHandleMessage(a_uMessage, a_wParam, a_lParam))
        return TSTrue;
    TSBool bHandled = pInput ? pInput->OnHandleMessage(a_uMessage, a_wParam, a_lParam) : TSFalse;
    if (pGui && pGui->DoHandleMessage(a_uMessage, a_wParam, a_lParam))
        bHandled = TSTrue;
    return bHandled;
}

LRESULT eCApplication::OnKillFocus(WPARAM a_wParam, LPARAM a_lParam)
{
    // Stores the present value for OnSetFocus to put back, then lowers it. The message still gets
    // its default handling.
    m_iSavedThreadPriority = s_iThreadPriority;
    s_iThreadPriority      = -15;
    return DefaultProc(WM_KILLFOCUS, a_wParam, a_lParam);
}

LRESULT eCApplication::OnSetFocus(WPARAM a_wParam, LPARAM a_lParam)
{
    // Until the focus has been lost once there is nothing to restore; ms_iNoSavedPriority marks
    // that case and the value stays as it is.
    if (m_iSavedThreadPriority != ms_iNoSavedPriority)
        s_iThreadPriority = m_iSavedThreadPriority;
    return DefaultProc(WM_SETFOCUS, a_wParam, a_lParam);
}

TSI32 eCApplication::GetThreadPriority()
{
    return s_iThreadPriority;
}

LRESULT eCApplication::OnSysCommand(WPARAM a_wParam, LPARAM a_lParam)
{
    WPARAM const uCommand  = a_wParam & 0xFFF0;
    WPARAM const uTaskList = 0xF130;
    // Outside test mode these three commands are swallowed, so the menu key, the task list and the
    // screen saver do not interrupt the game. In test mode they get their default handling like
    // the other commands.
    if ((uCommand == SC_KEYMENU || uCommand == uTaskList || uCommand == SC_SCREENSAVE) &&
        !eSDebugOptions::GetInstance().m_TestMode.Get())
        return 0;
    return DefaultProc(WM_SYSCOMMAND, a_wParam, a_lParam);
}

LRESULT eCApplication::OnQuit(WPARAM, LPARAM)
{
    // With an editor running, the message ends nothing and is only answered with 0.
    if (!IsEditorRunning())
        Terminate(TSTrue);
    return 0;
}

// Screenshots.

namespace
{
    bCString SnapshotFolder()
    {
        bCString              strFolder("#K4:/snapshots/");
        eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
        if (Files.MakeDir(strFolder))
            return strFolder;
        // Making a folder that exists fails too: only a missing one is news.
        bTObjArray<bCString> arrFolders;
        Files.FindDirectories(bCString("#K4:/"), arrFolders);
        for (TSI32 i = 0; i < arrFolders.GetCount(); ++i)
            if (arrFolders[i].CompareNoCase("snapshots") == 0)
                return strFolder;
        // Not treated as a failure of the request: the folder's name is returned all the same, and
        // the callers build their file name from it.
        std::fprintf(stderr, "Kalder: the snapshot folder %s cannot be made\n", strFolder.GetText());
        return strFolder;
    }
} // namespace

namespace
{
    // The file system's listing does not follow files written behind its
    // back (the snapshots themselves): the disk is asked as well, so that a
    // saved snapshot is never overwritten.
    TSBool SnapshotExists(bCString const & a_strName)
    {
        eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
        if (Files.ExistsFile(a_strName))
            return TSTrue;
        bCString strPhysical = a_strName;
        // The disk can only be asked when the name maps to a physical path; a name that does not
        // map counts as free.
        return Files.MakeAbsPhysicalPath(strPhysical) && ::access(strPhysical.GetText(), F_OK) == 0;
    }
} // namespace

void eCApplication::Snapshot()
{
    // Lives as long as the process, so the next snapshot goes on from the last number instead of
    // testing again from 0000.
    static TSU32            s_u32Counter = 0;
    eSSnapshotOptions const Options;
    TSU32 const             u32Max    = Options.m_MaxSnapshots.Get();
    bCString const          strPrefix = Options.m_Prefix.Get();
    bCString const          strFolder = SnapshotFolder();
    // The date without separators a file name could not hold.
    std::time_t const Now = std::time(nullptr);
    std::tm           Date{};
    localtime_r(&Now, &Date);
    bCString strDate;
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    strDate.Format("%04d-%02d-%02d", Date.tm_year + 1900, Date.tm_mon + 1, Date.tm_mday);

    bCString strName;
    // At most one pass over every number, so a full folder cannot hang it.
    for (TSU32 u32Tries = 0;; ++u32Tries)
    {
        strName.Format("%s%s_%s_%04u.bmp", strFolder.GetText(), strPrefix.GetText(), strDate.GetText(), s_u32Counter);
        // Ends at the first free name. Once more than u32Max + 10000 taken names have been passed,
        // the loop gives up and uses the name it has reached.
        if (!SnapshotExists(strName) || u32Tries > u32Max + 10000)
            break;
        ++s_u32Counter;
    }
    // Steps past the number just used and starts over at the limit: with a maximum of 100, number
    // 0099 is followed by 0000, which the loop above passes over if that file still exists.
    ++s_u32Counter;
    if (s_u32Counter >= u32Max)
        s_u32Counter = 0;
    // Only the name and the flag are set here; DoSnapshot saves the picture. A second request made
    // before that replaces the name of the first, so one file results.
    m_strLastSnapshot  = strName;
    m_bSnapshotPending = TSTrue;
}

void eCApplication::SnapshotEx(bCString const & a_strName)
{
    m_strLastSnapshot  = SnapshotFolder() + a_strName + ".bmp";
    m_bSnapshotPending = TSTrue;
}

void eCApplication::DoSnapshot()
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    // Without a valid device the request stays pending, so a later call can still carry it out.
    if (!pGfx || !pGfx->IsValid())
        return;
    // Cleared before the path is resolved: a request that fails from here on is not tried again
    // with each call.
    m_bSnapshotPending = TSFalse;
    // The device writes to the disk: it gets the file's physical path.
    bCString strPath = m_strLastSnapshot;
    if (!eCVirtualFileSystem::IsAbsPhysical(strPath) &&
        !eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPath))
    {
        std::fprintf(stderr, "Kalder: the snapshot %s has no place on the disk\n", m_strLastSnapshot.GetText());
        return;
    }
    // A failed save is not reported to anyone.
    pGfx->GetAccessToAssistant().SaveImageToFile(nullptr, strPath);
}

// Resolution.

TSBool eCApplication::SetResolutionEx(TSU32 a_u32Adapter, TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32RefreshRate,
                                      eCWindow::eEWindowMode a_enuMode)
{
    // The window mode is part of the comparison, so a switch between window and full screen at an
    // unchanged size still goes through. When nothing differs, the flag below is not raised.
    if (a_u32Width == m_Resolution.m_u32Width && a_u32Height == m_Resolution.m_u32Height &&
        a_u32RefreshRate == m_Resolution.m_u32RefreshRate && a_u32Adapter == m_Resolution.m_u32Adapter &&
        a_enuMode == GetWindowMode())
        return TSTrue;
    SetCaption(MakeCaption(static_cast<TSI32>(a_u32Width), static_cast<TSI32>(a_u32Height)));
    SetWindowMode(a_enuMode);
    SetClientSize(static_cast<TSI32>(a_u32Width), static_cast<TSI32>(a_u32Height), m_SetupWindow.m_bCenterWindow);
    m_Resolution.m_u32Adapter     = a_u32Adapter;
    m_Resolution.m_u32Width       = a_u32Width;
    m_Resolution.m_u32Height      = a_u32Height;
    m_Resolution.m_u32RefreshRate = a_u32RefreshRate;
    // Marks the change for others: this method alters the window and the record of the resolution,
    // but does not touch the graphics device. The pixel format in m_Resolution stays as it was.
    m_bResolutionChanged          = TSTrue;
    return TSTrue;
}

TSBool eCApplication::SetResolution(TSU32 a_u32Width, TSU32 a_u32Height, eCWindow::eEWindowMode a_enuMode)
{
    return SetResolutionEx(m_Resolution.m_u32Adapter, a_u32Width, a_u32Height, m_Resolution.m_u32RefreshRate,
                           a_enuMode);
}

TSBool eCApplication::SetFullscreen(TSBool a_bFullScreen)
{
    // Leaving full screen leads to the fixed frame, the same mode that CreateEngine gives a window
    // configured as framed.
    return SetResolution(m_Resolution.m_u32Width, m_Resolution.m_u32Height,
                         a_bFullScreen ? eEWindowMode_FullScreen : eEWindowMode_Fixed);
}

TSBool eCApplication::ToggleFullscreen()
{
    return SetFullscreen(GetWindowMode() != eEWindowMode_FullScreen);
}

void eCApplication::ToggleDebugResolution()
{
    struct SEntry
    {
        TSU32                  m_u32Width;
        TSU32                  m_u32Height;
        eCWindow::eEWindowMode m_enuMode;
    };
    bTObjArray<eSCfgKeyValuePair> arrPairs;
    eCConfigAdmin::GetInstance().GetAttributesFromNode(arrPairs, bCString("/Engine/Debug/Resolutions"));
    bTObjArray<SEntry> arrEntries;
    for (TSI32 i = 0; i < arrPairs.GetCount(); ++i)
    {
        unsigned int uWidth = 0, uHeight = 0;
        // A value such as "1280x720xFullscreen" splits into 1280, 720 and the mode word. The 31 in
        // the format leaves the last of these 32 bytes for the terminator. The word is compared
        // with its case, and anything but "Fullscreen" means a fixed window.
        char         acMode[32] = {};
        // An entry that does not parse is skipped.
        if (std::sscanf(arrPairs[i].m_strValue.GetText(), "%ux%ux%31s", &uWidth, &uHeight, acMode) != 3)
            continue;
        SEntry Entry{uWidth, uHeight,
                     std::strcmp(acMode, "Fullscreen") == 0 ? eEWindowMode_FullScreen : eEWindowMode_Fixed};
        arrEntries.Add(Entry);
    }
    if (arrEntries.IsEmpty())
        return;
    // Stays 0 when the current size and mode match no entry, so the cycle then begins with the
    // first one. With three entries, a match at index 0 leads to 1, and a match at index 2 wraps
    // round to 0.
    TSI32 iNext = 0;
    for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
        if (arrEntries[i].m_u32Width == m_Resolution.m_u32Width &&
            arrEntries[i].m_u32Height == m_Resolution.m_u32Height && arrEntries[i].m_enuMode == GetWindowMode())
        {
            iNext = i + 1 < arrEntries.GetCount() ? i + 1 : 0;
            break;
        }
    SetResolution(arrEntries[iNext].m_u32Width, arrEntries[iNext].m_u32Height, arrEntries[iNext].m_enuMode);
}

void eCApplication::SaveUserResolution()
{
    eSWindowOptions & Window = eSWindowOptions::GetInstance();
    // With the left and top edges at 0, the right and bottom edges are the width and height
    // themselves. OnCreateWindow reads the same four settings back as its rectangle.
    Window.m_Left.Set(eECfgLayer_Options, 0);
    Window.m_Top.Set(eECfgLayer_Options, 0);
    Window.m_Right.Set(eECfgLayer_Options, static_cast<TSI32>(m_Resolution.m_u32Width));
    Window.m_Bottom.Set(eECfgLayer_Options, static_cast<TSI32>(m_Resolution.m_u32Height));
    Window.m_RefreshRate.Set(eECfgLayer_Options, static_cast<TSI32>(m_Resolution.m_u32RefreshRate));
    Window.m_AdapterNumber.Set(eECfgLayer_Options, static_cast<TSI32>(m_Resolution.m_u32Adapter));
    SaveConfiguration();
}

// Videos.

void eCApplication::ComputeVideoFit(TSF32 a_fTargetWidth, TSF32 a_fTargetHeight, TSF32 a_fVideoWidth,
                                    TSF32 a_fVideoHeight, TSF32 & a_fScale, TSF32 & a_fOffsetX, TSF32 & a_fOffsetY)
{
    // These values are also the answer for a size that is zero or negative, which would otherwise
    // lead to a division by zero below.
    a_fScale   = 1.0f;
    a_fOffsetX = 0.0f;
    a_fOffsetY = 0.0f;
    if (a_fTargetWidth <= 0.0f || a_fTargetHeight <= 0.0f || a_fVideoWidth <= 0.0f || a_fVideoHeight <= 0.0f)
        return;
    TSF32 const fVideoAspect = a_fVideoWidth / a_fVideoHeight;
    // A video at least as wide in proportion as the target fills the width and is centred
    // vertically. For 1280 x 720 on 1280 x 1024 the scale is 1 and the vertical offset (1024 -
    // 720) / 2 = 152.
    if (fVideoAspect >= a_fTargetWidth / a_fTargetHeight)
    {
        a_fScale   = a_fTargetWidth / a_fVideoWidth;
        a_fOffsetY = (a_fTargetHeight - a_fTargetWidth / fVideoAspect) * 0.5f / a_fScale;
    }
    else
    {
        a_fScale   = a_fTargetHeight / a_fVideoHeight;
        // Divided by the scale because the transform that ShowVideo sets scales the position as
        // well. For 640 x 480 on 1920 x 1080 the scale is 2.25 and 480 pixels are left over; half
        // of them is 240, stored as about 106.67, which the transform brings back to 240.
        a_fOffsetX = (a_fTargetWidth - a_fTargetHeight * fVideoAspect) * 0.5f / a_fScale;
    }
}

void eCApplication::PlayIntros()
{
    if (IsEditorRunning() || IsCompilerRunning())
        return;
    eCVirtualFileSystem & Files = eCVirtualFileSystem::GetInstance();
    bCString              strPath("logo.ini");
    // The path is rewritten in place, first to its virtual and then to its physical form. The
    // order matters: ExistsFile is asked with the virtual path, while fopen needs the physical
    // one. Without the file there are no intros.
    if (!Files.MakeAbsVirtualPath(strPath) || !Files.ExistsFile(strPath) || !Files.MakeAbsPhysicalPath(strPath))
        return;
    std::FILE * pFile = std::fopen(strPath.GetText(), "rb");
    if (!pFile)
        return;
    // A list of intro names is small; a larger file is read only this far.
    static constexpr std::size_t s_uMaxBytes = 64 * 1024;
    std::string                  strText(s_uMaxBytes, '\0');
    // Cuts the text to the bytes really read. Otherwise the zeros behind a short file would be
    // taken for a further name.
    strText.resize(std::fread(strText.data(), 1, s_uMaxBytes, pFile));
    std::fclose(pFile);

    std::size_t uStart = 0;
    // The last line needs no newline: uEnd then becomes the text's size, uEnd + 1 lies beyond it
    // and the loop ends. Carriage returns are dropped from each line, and a line that is empty
    // afterwards is skipped, so a trailing newline does no harm.
    while (uStart <= strText.size())
    {
        std::size_t uEnd = strText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = strText.size();
        std::string strLine = strText.substr(uStart, uEnd - uStart);
        uStart              = uEnd + 1;
        std::string strName;
        for (char cChar : strLine)
            if (cChar != '\r' && cChar != '\n')
                strName += cChar;
        if (!strName.empty())
            PlayVideo(bCString("data/extern/videos/") + bCString(strName.c_str()), TSTrue);
    }
}

void eCApplication::PlayVideo(bCString const & a_strPath, TSBool a_bSkippable)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (pGfx && pGfx->IsValid())
    {
        ShowVideo(*pGfx, a_strPath, a_bSkippable);
        return;
    }
    // Headless the video runs its course (or until Escape) undrawn.
    bCString strPhysical = a_strPath;
    if (!eCVirtualFileSystem::IsAbsPhysical(strPhysical))
        eCVirtualFileSystem::GetInstance().MakeAbsPhysicalPath(strPhysical);
    eCVideoPlayer Player;
    // Returns before the window is disabled, so a file that cannot be opened needs no Enable
    // afterwards.
    if (!Player.OpenFile(nullptr, strPhysical))
        return;
    Enable(TSFalse);
    Player.Play();
    while (Player.IsPlaying())
    {
        Player.Update();
        // The pump has to stand first: with the operands swapped, && would leave it out for a
        // video that cannot be skipped, and the window's messages would wait until the end.
        if (PumpVideoMessages() && a_bSkippable)
            Player.Stop();
    }
    Player.Stop();
    Enable(TSTrue);
}

TSBool eCApplication::PumpVideoMessages()
{
    TSBool bEscape = TSFalse;
    MSG    Msg{};
    // A null window takes the messages of all windows of this thread. The queue is emptied even
    // after Escape was seen, and that key's message is dispatched like the others; the callers
    // decide whether it counts.
    while (PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE))
    {
        if (Msg.message == WM_KEYUP && Msg.wParam == VK_ESCAPE)
            bEscape = TSTrue;
        TranslateMessage(&Msg);
        DispatchMessageA(&Msg);
    }
    return bEscape;
}

void eCApplication::ShowVideo(eCGfxAdmin & a_Gfx, bCString const & a_strPath, TSBool a_bSkippable)
{
    typedef eCGfxShared G;
    // Held by the reference it is created with, which is released on the failure path and again at
    // the end of a normal run.
    eCGfxImageData *    pImage = new eCGfxImageData;
    if (a_Gfx.GetAccessToAssistant().CreateImageFromFile(*pImage, G::eEPoolType_Managed, a_strPath, 1, 0) !=
        bEResult_Ok)
    {
        pImage->ReleaseReference();
        return;
    }
    Enable(TSFalse);
    // The file may be a video or a still picture; a null player stands for the latter. The size
    // then comes from the image's layers, and Escape or the one-frame rule ends the loop.
    eCVideoPlayer * pPlayer = pImage->GetVideoPlayer();
    TSF32           fWidth  = 0.0f;
    TSF32           fHeight = 0.0f;
    if (pPlayer)
    {
        pPlayer->Play();
        fWidth  = static_cast<TSF32>(pPlayer->GetWidth());
        fHeight = static_cast<TSF32>(pPlayer->GetHeight());
    }
    else
    {
        G::eSGfxLayersDesc Layers{};
        pImage->GetLayersDescription(Layers);
        fWidth  = static_cast<TSF32>(Layers.m_u32Width);
        fHeight = static_cast<TSF32>(Layers.m_u32Height);
    }
    TSF32 fScale = 1.0f, fOffsetX = 0.0f, fOffsetY = 0.0f;
    ComputeVideoFit(static_cast<TSF32>(m_Resolution.m_u32Width), static_cast<TSF32>(m_Resolution.m_u32Height), fWidth,
                    fHeight, fScale, fOffsetX, fOffsetY);
    bCMatrix matScale;
    matScale.SetIdentity();
    // Only x and y are scaled. The position below is given in unscaled video pixels, which is how
    // ComputeVideoFit delivers its offsets.
    matScale(0, 0) = fScale;
    matScale(1, 1) = fScale;
    bCVector const Position(fOffsetX, fOffsetY, 0.0f);

    eCGfxMixerAdmin & Mixer   = a_Gfx.GetAccessToMixer();
    eCAPIDevice *     pDevice = Mixer.GetAPIDevice();
    for (TSBool bEnd = TSFalse; !bEnd;)
    {
        // Tested before BeginScene, so leaving the loop here does not leave a scene open.
        if (pPlayer && !pPlayer->IsPlaying())
            break;
        if (pPlayer)
            pPlayer->Update();
        Mixer.BeginScene();
        Mixer.ClearViewport(static_cast<G::eEViewportClear>(G::eEViewportClear_Target | G::eEViewportClear_Depth |
                                                            G::eEViewportClear_Stencil),
                            0x00000000, 1.0f, 0);
        // Pumped for each frame, also when skipping is not allowed. A skip only stops the player
        // or sets bEnd: the frame is still finished, so that BeginScene gets its EndScene, and the
        // loop ends on its next test.
        if (PumpVideoMessages() && a_bSkippable)
        {
            if (pPlayer)
                pPlayer->Stop();
            else
                bEnd = TSTrue;
        }
        // A still image that cannot be skipped is shown for one frame: it
        // would otherwise never end.
        if (!pPlayer && !a_bSkippable)
            bEnd = TSTrue;
        // A video that was stopped or ran out during this frame is not drawn any more; the frame
        // then shows just the cleared screen.
        if (pDevice && (!pPlayer || pPlayer->IsPlaying()))
        {
            pDevice->BeginSpriteList(G::eESpriteRenderOpt_None);
            pDevice->SetSpriteListTransform(matScale);
            pDevice->AddSpriteToSpriteList(static_cast<eCAPITexture *>(pImage->GetAPIObject()), nullptr, nullptr,
                                           &Position, 0xFFFFFFFF);
            pDevice->EndSpriteList();
        }
        Mixer.EndScene();
        Mixer.SwapScreen(GetWindowHandle(), nullptr, nullptr);
    }
    // The player came from the image, so it is stopped before the image's reference is released.
    if (pPlayer)
        pPlayer->Stop();
    pImage->ReleaseReference();
    Enable(TSTrue);
}

#ifndef TS_ZUVIVERIDAPP_H_INCLUDED
#define TS_ZUVIVERIDAPP_H_INCLUDED

// aCZuvivEridApp: the program's application, the game's application with the
// program's counters. Beside the game's workspace it keeps a sample scene: a
// row of named areas ahead of the camera, which the render debug view draws
// as boxes while it is on (-renderdebug=true; the sample project's
// configuration leaves it off, so that the frame shows the world alone).
// While a world is current, the default camera stands behind and above the
// world's start, looking over it, until the game's own camera takes over and
// follows the player. It counts its frames, their time and the draw calls of
// the last frame for the summary the program prints at exit, and keeps the
// camera that drew the last frame for its picture. With a frame limit it closes its window after that
// many frames, through the message queue, so the shut-down runs as it does
// for any other close. With a fixed step the engine timer's clock advances
// exactly that many milliseconds per frame and resources load at once, so
// two runs of the same frames compute the same world.

#include <string>
#include <vector>

#include "game/admin/ts_gameapp.h"

class aCPlayScript;
class bCVector;
class eCDynamicEntity;

class aCZuvivEridApp : public gCGameApp
{
public:
    aCZuvivEridApp() = default;

public:
    // The console, then the project's templates.
    void OnPostInitializeModules() override;
    // The game's workspace, then the sample scene; the game's answer.
    bEResult CreateWorkspace() override;
    // The sample scene's entities go, then the game's workspace.
    void OnDestroyWorkspace() override;
    // The graphics gauges count the device's draws from here on.
    void OnEngineCreated() override;
    void OnRun() override;

    // No compiler runs in the program.
    TSBool IsCompilerRunning() override;

    // 0: no limit.
    void SetFrameLimit(TSU32 a_u32Frames) { m_u32FrameLimit = a_u32Frames; }
    // Milliseconds per frame of the timer's clock from now on, the resource
    // module in immediate mode; 0 gives the timer its own clock back and the
    // resources their reads in the background.
    void SetFixedStep(TSU32 a_u32Milliseconds);
    // The base library's time stamps, and every timer and calendar built on
    // them (the world's clock among them), follow the fixed steps from now
    // on instead of the wall clock: called before the application is
    // created, so that nothing starts counting on the wall clock and a run
    // with a fixed step writes the same save every time. The shared random
    // generators start from one fixed seed for the same reason (the
    // characters' daily routines draw from them).
    static void UseFixedBaseClock();
    TSU32       GetFramesRun() const { return m_u32Frames; }
    // The play script whose steps run at the start of each frame (the
    // program keeps it; null: none). A step that fails closes the window.
    void SetPlayScript(aCPlayScript * a_pScript) { m_pPlayScript = a_pScript; }
    // Mean wall-clock time of a frame in milliseconds (0 before the first).
    TSF64 GetMeanFrameTime() const;
    // The device's draw calls in the last frame (0 headless).
    TSU32 GetLastFrameDrawCalls() const { return m_u32LastFrameDraws; }
    // The camera the last frame was drawn through, as a text file that the
    // picture check reads beside the frame's PNG: its eye, a point 1,000
    // units along its view, its vertical field of view in degrees and its
    // view's width over height. False, nothing written, when no frame ran
    // with a camera or the file cannot be written.
    TSBool WriteLastFrameCamera(char const * a_pcPath) const;

    // Where the default camera stands for a world whose start is at
    // a_vecStart with the yaw a_fYawDegrees (0 looks along +z): 500 units
    // behind the start and 250 above the ground, looking at the ground
    // 900 units ahead of the start.
    static constexpr float ms_fCameraBack   = 500.0f;
    static constexpr float ms_fCameraHeight = 250.0f;
    static constexpr float ms_fCameraAhead  = 900.0f;
    static void            GetStartCamera(bCVector const & a_vecStart, float a_fYawDegrees, bCVector & a_vecPosition,
                                          bCVector & a_vecTarget);

private:
    // Every template of the project's template folder into the session's
    // templates, before the modules' post-initialisation (the effect
    // library's spawn commands) and the workspace reads the dialogue and
    // quest documents: the items their commands hand over are found by
    // name, and only a loaded template is. (The project has no template
    // library that would load them.)
    void LoadProjectTemplates();
    void DestroySampleScene();
    // The default camera to the current world's start (see above).
    void PlaceCameraAtStart();
    // Which frames the stand-in draws (see OnRun), once.
    void DecidePicturedFrames();
    // The play script's pictures of the frame just drawn.
    void         WriteShots(std::vector<std::string> const & a_arrNames);
    static TSU32 FixedClock(void * a_pApp);

    // Once a new game's "Game" page shows after its load, the player's
    // start items go to its game log as loot lines, one per stack.
    void LogStartItems();

    TSU32          m_u32FrameLimit     = 0;
    TSU32          m_u32Frames         = 0;
    TSI64          m_i64Nanoseconds    = 0;
    TSU32          m_u32LastFrameDraws = 0;
    TSU32          m_u32FixedStep      = 0;
    TSU32          m_u32FixedClock     = 0;
    aCPlayScript * m_pPlayScript       = nullptr;
    // 1: the stand-in draws only the frames pictures are taken of (see
    // OnRun); -1 not yet decided. The last frame is one with a screenshot
    // or a save after it; the play script's saves in the order of their
    // frames, and the first not yet passed.
    TSI32              m_iPicturedOnly = -1;
    bool               m_bLastPictured = false;
    std::vector<TSU32> m_arrSaveFrames;
    std::size_t        m_uNextSave = 0;
    // The frames the play script takes a picture of (drawn in software
    // like the frame before a save).
    std::vector<TSU32> m_arrShotFrames;
    std::size_t        m_uNextShot = 0;
    // The camera of the last frame (see WriteLastFrameCamera).
    bool  m_bFrameCamera = false;
    float m_arrFrameEye[3]{};
    float m_arrFrameAhead[3]{};
    float m_fFrameFov    = 0.0f;
    float m_fFrameAspect = 0.0f;
    // The sample scene: the root first.
    std::vector<eCDynamicEntity *> m_arrScene;

    // The start items' loot lines: 0 no new game yet, 1 a new game waits
    // for its page, 2 printed.
    TSI32 m_iStartItems = 0;
};

#endif

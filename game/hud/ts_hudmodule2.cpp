/*
 * Ties the HUD system's lifetime and frame step to the engine's component callbacks. The processor
 * is registered from the module's construction to its destruction, which is longer than the system
 * exists, so the callbacks that use the system test m_pSystem first. Initialize makes the system
 * before it starts the entity renderer, and Shutdown frees it last, after the front end, the
 * resolution manager and the renderer.
 */
#include "game/hud/ts_hudmodule2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "engine/app/ts_application.h"
#include "engine/core/ts_enginemessage.h"
#include "engine/core/ts_moduleaccess.h"
#include "game/admin/ts_gamecomponents.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudresolutionmanager2.h"
#include "game/hud/ts_hudsystem2.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCHudModule2, eCEngineComponentBase)

namespace
{
    constexpr TSU32 s_u32HudAppStateChanged = 23;
}

gCHudModule2::CProcessor::~CProcessor()
{
    // The engine processor must not keep a pointer to a processor that is going away.
    Detach();
}

void gCHudModule2::CProcessor::Attach(gCHudModule2 * a_pOwner)
{
    // Detach comes first so that a second Attach does not register twice; it also clears m_pOwner,
    // so the owner can only be set after it.
    Detach();
    m_pOwner = a_pOwner;
    eCProcessor::GetInstance().Register(this);
}

void gCHudModule2::CProcessor::Detach()
{
    // The test makes Detach repeatable: the module's destructor calls it, then the processor's own
    // destructor calls it again.
    if (IsRegistered())
        eCProcessor::GetInstance().Unregister(this);
    m_pOwner = nullptr;
}

void gCHudModule2::CProcessor::OnProcess()
{
    if (m_pOwner)
        m_pOwner->OnProcess();
}

gCHudModule2 * gCHudModule2::GetInstance()
{
    static eTModuleAccessor<gCHudModule2> s_Accessor("gCHudModule2");
    return s_Accessor.Get();
}

gCHudSystem2 * gCHudModule2::GetSystem()
{
    gCHudModule2 * pModule = GetInstance();
    if (pModule && pModule->m_pSystem)
        return pModule->m_pSystem;
    // A module made outside the registry (tools, tests) still serves the
    // system it made.
    return gCHudSystem2::GetInstance();
}

gCHudModule2::gCHudModule2()
{
    g_RegisterGameComponent(*this, "gCHudModule2");
    m_Processor.Attach(this);
}

gCHudModule2::~gCHudModule2()
{
    // Done by hand because the member's destructor runs only after this body, when the system is
    // already deleted.
    m_Processor.Detach();
    // Shutdown frees the system; one left by a module never shut down goes
    // here.
    delete m_pSystem;
}

bEResult gCHudModule2::Initialize()
{
    // A repeated Initialize keeps the existing system, while the renderer calls below run again.
    if (!m_pSystem)
    {
        m_pSystem = new gCHudSystem2;
        m_pSystem->Create();
    }
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->Create();
    eCApplication * pApp = eCApplication::GetInstance();
    // Without an application object the names are drawn, as outside the editor.
    pRenderer->SetRenderEntityNames(!(pApp && pApp->IsEditorRunning()));
    // The video options' list comes from the display modes known now.
    gCHudResolutionManager2::GetInstance().GetNumResolutions();
    return eCEngineComponentBase::Initialize();
}

bEResult gCHudModule2::Shutdown()
{
    gCHUDFileManager::GetInstance().Shutdown();
    gCHudResolutionManager2::GetInstance().Shutdown();
    gCGUIEntityRenderer::GetInstance()->Destroy();
    if (m_pSystem)
    {
        m_pSystem->Destroy();
        delete m_pSystem;
        // Cleared so that the destructor deletes nothing more and a later Initialize makes a new
        // system.
        m_pSystem = nullptr;
    }
    return eCEngineComponentBase::Shutdown();
}

void gCHudModule2::OnAppInitialized()
{
    if (m_pSystem)
        m_pSystem->OnAppInitialized();
    eCEngineComponentBase::OnAppInitialized();
}

bEResult gCHudModule2::WorldActivate()
{
    if (m_pSystem)
        m_pSystem->OnWorldActivate();
    return bEResult_Ok;
}

void gCHudModule2::EngineMessageProc(eSEngineMessage & a_Message)
{
    if (a_Message.m_u32Type == s_u32HudAppStateChanged)
    {
        TSU32 const u32Payload = static_cast<TSU32>(a_Message.m_uParameter);
        // A payload of 0x00020005 gives new state 5 and previous state 2.
        gCHUDFileManager::GetInstance().OnAppStateChanged(u32Payload & 0xFFFF, (u32Payload >> 16) & 0xFFFF);
    }
    eCEngineComponentBase::EngineMessageProc(a_Message);
}

void gCHudModule2::Process()
{
    if (m_pSystem)
        m_pSystem->OnProcess();
}

/*
 * Turns debug key presses into calls on engine and game singletons. Every action is a plain
 * function without parameters; DebugOnPress wraps it into the signature a script needs, and the
 * TS_DEBUG_KEY lines at the end register the wrapped function under the script's name while the
 * program's static objects are built. Most displays keep their on or off state in the module they
 * belong to, and only the switches that have nowhere else to be read from share the one
 * SDebugKeyState. The script that raises the crash signal tests the press itself and is registered
 * by hand.
 */
#include <csignal>
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/app/ts_application.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/infos/ts_svmadmin.h"
#include "game/input/ts_actionadmin.h"
#include "game/input/ts_charactercontrol.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/session/ts_session.h"

// The scripts the debug keys are bound to. Each acts on a press of its key
// and then answers 1 (the press is consumed); a release or a held key
// passes through (0). The engine's and game's modules are asked as they
// are there: a module the program does not run leaves its key without
// effect.
//
// The switches the scripts keep (speed-up, slow motion, the navigation
// view's step, the indicator) are plain values of the library, false or 0
// at start, not saved.

namespace
{
    // One instance serves all the keys, reached through DebugKeyState. The values record what the
    // keys last asked for, not what the modules report, so a change made elsewhere to the clock,
    // the timer or the views does not show up here.
    struct SDebugKeyState
    {
        // True after a press that asked for the fast clock; it picks both the message and the
        // factor of the next press.
        bool  m_bSpeedUp        = false;
        bool  m_bSlowMotion     = false;
        // 0 is off, 1 is the view alone, 2 is the view with the collision helpers;
        // DebugToggleNavigation keeps it in that range.
        TSI32 m_iNavigationStep = 0;
        // Holds 0 to 3 or 5 to 8; DebugCycleIndicators steps over 4.
        TSI32 m_iIndicator      = 0;
    };

    // The state is built on the first call, so it does not depend on the order in which static
    // objects are built. The reference lets callers write straight into it.
    SDebugKeyState & DebugKeyState()
    {
        static SDebugKeyState s_State;
        return s_State;
    }

    bool DebugPressed()
    {
        // The event comes from Input and not from the script's arguments, which is why the scripts
        // here leave their parameters unnamed. Kind 1 is the press.
        return Input::GetCurrentDebugEvent().m_u32Kind == 1;
    }

    void DebugMessage(char const * a_pcText)
    {
        Panelkit::PrintGameLog(bCUnicodeString(a_pcText), 2);
    }

    // The key's script: the action runs on a press only.
    template <void (*ACTION)()> std::intptr_t DebugOnPress(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The test comes before the action because most actions are toggles: acting on the release
        // as well would undo at once what the press did.
        if (!DebugPressed())
            return 0;
        // The action is a template argument, so each one yields a function of its own whose
        // address can be registered. It returns nothing, so the press is consumed even when the
        // action found nothing to do, as DebugSaySVM does with an empty table.
        ACTION();
        return 1;
    }

    // --- the application -----------------------------------------------------------------------

    void DebugChangeResolution()
    {
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->ToggleDebugResolution();
    }

    void DebugToggleFullscreen()
    {
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->ToggleFullscreen();
    }

    void DebugToggleStatistics()
    {
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->ToggleGlobalStatistics();
    }

    void DebugTakeSnapshot()
    {
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->Snapshot();
    }

    void DebugQuitApplication()
    {
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->OnQuit(0, 0);
    }

    // The application's time-frozen state (8) and back.
    void DebugToggleTimeFreeze()
    {
        constexpr TSU32 u32Frozen = 8;
        // Any state other than 8 goes to 8, and 8 goes to 0. The state before the freeze is not
        // remembered: from 3 two presses lead to 8 and then to 0.
        if (eCApplication * pApp = eCApplication::GetInstance())
            pApp->SetAppState(pApp->GetAppState() == u32Frozen ? 0 : u32Frozen);
    }

    // --- time ------------------------------------------------------------------------------------

    // The world clock a thousand and more times faster, and back to its
    // normal factor.
    void DebugToggleSpeedUp()
    {
        SDebugKeyState & State  = DebugKeyState();
        gCClock_PS *     pClock = gCSession::GetWorldClock();
        // The message and the factor both read the flag as it was before this press. On the first
        // press it is false, so the text is "Speed Up" and the factor 1500, which is 125 times the
        // usual 12.
        DebugMessage(State.m_bSpeedUp ? "Speed Normal" : "Speed Up");
        if (pClock)
            pClock->SetFactor(State.m_bSpeedUp ? 12.0f : 1500.0f);
        // Flipped last, since the two choices above depend on the old value.
        State.m_bSpeedUp = !State.m_bSpeedUp;
    }

    void DebugToggleSloMo()
    {
        SDebugKeyState & State = DebugKeyState();
        // Here the flag is flipped first and the new value is used, the reverse of
        // DebugToggleSpeedUp: the first press makes it true and sets 0.3. Switching back writes
        // 1.0, not a scaling remembered from before.
        State.m_bSlowMotion    = !State.m_bSlowMotion;
        eCTimer::GetInstance().SetTimeScaling(State.m_bSlowMotion ? 0.3f : 1.0f);
    }

    // --- the displays ----------------------------------------------------------------------------

    void DebugToggleCollisionShapes()
    {
        // The physics toggles keep no flag in SDebugKeyState; each press only asks the scene to
        // switch, so the scene is the one place that holds the state.
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            pScene->ToggleRenderCollisionShapes();
    }

    void DebugToggleRaycasts()
    {
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            pScene->ToggleRenderRaycasts();
    }

    void DebugConnectPhysicsDebugger()
    {
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            pScene->ToggleVisualDebugger();
    }

    void DebugDumpPhysicsGroups()
    {
        if (eCPhysicsScene * pScene = eCPhysicsScene::GetInstance())
            pScene->DumpPhysicsGroups();
    }

    // No boxes, the world nodes' boxes, the world tree's boxes.
    void DebugToggleBoundingBoxes()
    {
        if (eCRenderSystemAdmin * pAdmin = eCRenderSystemAdmin::GetInstance())
        {
            // A reference into the admin's own template, so the assignment below changes the
            // setting in place. The remainder keeps it within 0 to 2: 0 gives 1, 1 gives 2, and 2
            // gives 3 % 3 = 0.
            TSU32 & u32Mode = pAdmin->GetFrustumDatabaseCapsTemplate().BoundingBoxMode;
            u32Mode         = (u32Mode + 1) % 3;
        }
    }

    // The navigation view on, then with the collision helpers, then off.
    void DebugToggleNavigation()
    {
        gCDummyCollectorAdmin * pAdmin = gCDummyCollectorAdmin::GetInstance();
        // Leaving before the step is read keeps the step and the view together: without an admin
        // the step does not advance.
        if (!pAdmin)
            return;
        TSI32 & iStep = DebugKeyState().m_iNavigationStep;
        switch (iStep)
        {
        case 0:
            pAdmin->ViewNavigation();
            pAdmin->SetShowNavigationPSCollisionHelpers(TSFalse);
            iStep = 1;
            break;
        case 1:
            // One call turns the view on in step 0 and one call turns it off in the last step, so
            // the pair here leaves it on while the helpers join it. Dropping one of the two would
            // upset the following step as well.
            pAdmin->ViewNavigation();
            pAdmin->ViewNavigation();
            pAdmin->SetShowNavigationPSCollisionHelpers(TSTrue);
            iStep = 2;
            break;
        // Step 2 ends here, and so would any unexpected value, which brings the cycle back to 0.
        default:
            pAdmin->ViewNavigation();
            pAdmin->SetShowNavigationPSCollisionHelpers(TSFalse);
            iStep = 0;
            break;
        }
        // Set after every step, also when the helpers have just been switched off, so the distance
        // is in place whenever they are shown.
        pAdmin->SetNavigationPSCollisionHelpersDistance(35.0f);
    }

    void DebugToggleRenderMode()
    {
        if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
            pAdmin->ToggleWireframe();
    }

    // 0, 1, 2, 3, 5, 6, 7, 8 and round again: the shader-material admin's
    // indicator, drawn through the image effect "Indicator" while it is
    // not 0 and through the default effect again once it is.
    void DebugCycleIndicators()
    {
        TSI32 & iIndicator = DebugKeyState().m_iIndicator;
        // Advanced through the reference before either admin is asked, so the cycle moves on even
        // if one of them is absent. For example 2 gives 3, 3 jumps to 5, and 8 falls back to 0.
        iIndicator         = iIndicator >= 8 ? 0 : (iIndicator == 3 ? 5 : iIndicator + 1);
        if (eCImageFilterAdmin * pFilters = eCImageFilterAdmin::GetInstance())
        {
            if (iIndicator != 0)
                pFilters->ActivateEffect(bCString("Indicator"));
            else
                pFilters->ActivateDefaultEffect();
        }
        // Independent of the filter admin above. The 0 is handed on as well, so the shader side
        // learns of the end of the cycle.
        if (eCShaderMaterialAdmin * pAdmin = eCShaderMaterialAdmin::GetInstance())
            pAdmin->SetOverwriteIndicator(iIndicator);
    }

    void DebugToggleEntityInfos()
    {
        // The new value is the opposite of what the module reports now, not of a flag kept here,
        // so the key stays right when something else has changed the display. The name, animation
        // and audio toggles below work the same way.
        if (eCDebugModule * pDebug = eCDebugModule::GetInstance())
            pDebug->ShowEntities(!pDebug->IsVisibleEntities());
    }

    void DebugToggleScreenMessages()
    {
        if (gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance())
            pRenderer->SetRenderEntityNames(!pRenderer->GetRenderEntityNames());
    }

    void DebugAnimationSkeleton()
    {
        eCAnimation_PS::SetRenderDebug(!eCAnimation_PS::GetRenderDebug());
    }

    void DebugAnimationCollisionMesh()
    {
        eCAnimation_PS::SetRenderDebugCM(!eCAnimation_PS::GetRenderDebugCM());
    }

    void DebugToggleAudioEmitter()
    {
        eCAudioEmitter_PS::SetRenderDebug(!eCAudioEmitter_PS::GetRenderDebug());
    }

    // The profiler's log file switched in the override layer.
    void DebugToggleProfileLogging()
    {
        eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
        bool            bLog   = false;
        // Read under the plain path, with false as the fallback, and written back inverted under
        // the "override:" prefix. With no value set the first press therefore writes true.
        Config.GetValue<bool>(bCString("/Engine/Profiler/LogToFile"), bLog, false);
        Config.SetValue<bool>(bCString("override:/Engine/Profiler/LogToFile"), !bLog);
    }

    // --- the player and the focus ----------------------------------------------------------------

    void DebugAutoRunToggle()
    {
        if (gCActionAdmin * pAdmin = gCActionAdmin::GetInstance())
            pAdmin->GetCharacterControl().ToggleAutoRun();
    }

    void DebugToggleMovementDebug()
    {
        gCSession const * pSession = gCSession::GetInstance();
        eCEntity *        pPlayer  = pSession ? pSession->GetPlayer() : nullptr;
        // A missing session, player or property set ends in a null pointer and the press has no
        // effect. The cast is unchecked: it relies on the set stored under this type being a
        // gCCharacterMovement_PS.
        if (auto * pMovement = pPlayer ? static_cast<gCCharacterMovement_PS *>(
                                             pPlayer->GetPropertySet(eEPropertySetType_CharacterMovement))
                                       : nullptr)
            pMovement->SetDebugMode(!pMovement->GetDebugMode());
    }

    void DebugResetPlayer()
    {
        // The script handle is a local static, made on the first press and kept for later ones.
        static gCScriptByName const s_OnResetPlayer("OnResetPlayer");
        s_OnResetPlayer.CallWithoutOther(Entity::GetPlayer());
    }

    void DebugControlFocusEntity()
    {
        static gCScriptByName const s_OnResetPlayer("OnResetPlayer");
        Entity const                Focus    = Focus::GetFocusEntity();
        gCSession *                 pSession = gCSession::GetInstance();
        if (Focus == None)
            return;
        // The script runs on the focus before the session takes control of it, and it runs even
        // without a session.
        s_OnResetPlayer(Focus, None);
        // The focus can be set without having an engine instance behind it; the test guards the
        // call through that pointer and passes null to the session instead.
        if (pSession)
            pSession->OnControlEntity(Focus.GetInstance() ? Focus.GetInstance()->QueryDynamicEntity() : nullptr);
    }

    // A random voice line of the table in the player's mouth. A table
    // without lines has nothing to draw from.
    void DebugSaySVM()
    {
        gCSvmAdmin const & Svm    = gCSvmAdmin::GetInstance();
        TSI32 const        iCount = Svm.GetSvmCount();
        // Must stay ahead of the draw below, which takes the count as its argument; it turns away
        // a negative count too.
        if (iCount <= 0)
            return;
        SaySVMLimitedByReasonSingle(Entity::GetPlayer(), None, Svm.GetSvmName(Entity::GetRandomNumber(iCount)), 7,
                                    3.0f);
    }

    // The focus killed or defeated by the player through the cheat's
    // script, unless it is dead already.
    template <char const * SCRIPT> void DebugCheatOnFocus()
    {
        // Each instantiation has its own static handle, so the kill and the defeat key never share
        // one.
        static gCScriptByName const s_Cheat(SCRIPT);
        Entity const                Focus = Focus::GetFocusEntity();
        // The comparison with None comes first, so the NPC view is built and asked only for a real
        // focus.
        if (Focus != None && !PSNpc(Focus).IsDead())
            s_Cheat(Entity::GetPlayer(), Focus);
    }
    // String literals cannot be template arguments, so the two script names are arrays with static
    // storage, whose addresses can be.
    constexpr char g_acDebugCheatKill[]   = "OnCheatKill";
    constexpr char g_acDebugCheatDefeat[] = "OnCheatDefeat";

    std::intptr_t OnDebugToggleLevitate(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    // The crash guard's key: a defined crash (the signal a bad access
    // would raise), after the press counts as consumed.
    std::intptr_t OnDebugDoNullPointerAccess(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (!DebugPressed())
            return 0;
        // The signal is handled before raise returns. With the default handling the program ends
        // here, so the answer below is reached only if an installed handler returns.
        std::raise(SIGSEGV);
        return 1;
    }

// NAME becomes both the registered script name and part of the variable's name, so renaming it
// changes the name the script is found by, and using it twice does not compile. ACTION may carry
// template arguments as long as they hold no comma outside parentheses, since the preprocessor
// would split it there.
#define TS_DEBUG_KEY(NAME, ACTION) gCScriptRegistration const s_Reg##NAME(#NAME, &DebugOnPress<&ACTION>, __FILE__);
    TS_DEBUG_KEY(OnDebug_ChangeResolution, DebugChangeResolution)
    TS_DEBUG_KEY(OnDebugToggleFullscreen, DebugToggleFullscreen)
    TS_DEBUG_KEY(OnDebugToggleSpeedUp, DebugToggleSpeedUp)
    TS_DEBUG_KEY(OnDebugToggleSloMo, DebugToggleSloMo)
    TS_DEBUG_KEY(OnDebugActionKill, DebugCheatOnFocus<g_acDebugCheatKill>)
    TS_DEBUG_KEY(OnDebugActionDefeat, DebugCheatOnFocus<g_acDebugCheatDefeat>)
    TS_DEBUG_KEY(OnDebugResetPlayer, DebugResetPlayer)
    TS_DEBUG_KEY(OnDebugToggleCollisionShapes, DebugToggleCollisionShapes)
    TS_DEBUG_KEY(OnDebugToggleRaycasts, DebugToggleRaycasts)
    TS_DEBUG_KEY(OnDebugToggleBoundingBoxes, DebugToggleBoundingBoxes)
    TS_DEBUG_KEY(OnDebugToggleNavigation, DebugToggleNavigation)
    TS_DEBUG_KEY(OnDebugToggleRenderMode, DebugToggleRenderMode)
    TS_DEBUG_KEY(OnDebugToggleStatistics, DebugToggleStatistics)
    TS_DEBUG_KEY(OnDebugTakeSnapshot, DebugTakeSnapshot)
    TS_DEBUG_KEY(OnDebugToggleEntityInfos, DebugToggleEntityInfos)
    TS_DEBUG_KEY(OnDebugControlFocusEntity, DebugControlFocusEntity)
    TS_DEBUG_KEY(OnDebugQuitApplication, DebugQuitApplication)
    TS_DEBUG_KEY(OnDebugToggleScreenMessages, DebugToggleScreenMessages)
    TS_DEBUG_KEY(OnDebugToggleTimeFreeze, DebugToggleTimeFreeze)
    TS_DEBUG_KEY(OnDebugConnectPhysXDebugger, DebugConnectPhysicsDebugger)
    TS_DEBUG_KEY(OnDebugDumpPhysicsGroups, DebugDumpPhysicsGroups)
    TS_DEBUG_KEY(OnDebugAnimationSkeleton, DebugAnimationSkeleton)
    TS_DEBUG_KEY(OnDebugAnimationCollisionMesh, DebugAnimationCollisionMesh)
    TS_DEBUG_KEY(OnDebugAutoRunToggle, DebugAutoRunToggle)
    TS_DEBUG_KEY(OnDebugToggleAudioEmitter, DebugToggleAudioEmitter)
    TS_DEBUG_KEY(OnDebugToggleProfileLogging, DebugToggleProfileLogging)
    TS_DEBUG_KEY(OnDebugToggleMovementDebug, DebugToggleMovementDebug)
    TS_DEBUG_KEY(OnDebugSaySVM, DebugSaySVM)
    // Its image effect waits for the image-filter module (DebugCycleIndicators).
    TS_DEBUG_KEY(OnDebugCycleIndicators, DebugCycleIndicators)
#undef TS_DEBUG_KEY
    gCScriptRegistration const s_RegOnDebugToggleLevitate("OnDebugToggleLevitate", &OnDebugToggleLevitate, __FILE__);
    // Registered without the macro because the function already has a script's signature and does
    // its own press test.
    gCScriptRegistration const s_RegOnDebugDoNullPointerAccess("OnDebugDoNullPointerAccess",
                                                               &OnDebugDoNullPointerAccess, __FILE__);
} // namespace

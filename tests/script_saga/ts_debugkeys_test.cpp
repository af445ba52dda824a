// The debug keys' scripts: what each switches on a press, and that a
// release or a held key passes through untouched.

#include <csignal>

#include <gmock/gmock.h>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "engine/components/audio/ts_audioemitter_ps.h"
#include "engine/components/environment/ts_rendercontextspeedtree.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/shadermaterial/admin/ts_shadermaterialadmin.h"
#include "engine/components/visibility/ts_rendersystemadmin.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_debugmodule.h"
#include "engine/core/ts_engineoptions.h"
#include "engine/core/ts_timer.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_svmadmin.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/navigation/ts_dummycollectoradmin.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "support/ts_deathteststyle.h"
#include "tests/game/hud/ts_hudtestpages.h"
#include "ts_scriptworld.h"

namespace
{
    class DebugKeys : public CScriptWorld
    {
    protected:
        DebugKeys()
            : CScriptWorld({"OnCheatKill", "OnCheatDefeat", "OnResetPlayer", "IsHumanoid", "CanStrafe", "RagDollKill"})
        {
        }
        void TearDown() override
        {
            Input::ClearDebugEvent();
            Focus::Forget();
            eCTimer::GetInstance().SetTimeScaling(1.0f);
            CScriptWorld::TearDown();
        }
        // The key's script run for an event of that kind (1 pressed, 2
        // released, 3 held).
        static TSI32 Key(char const * a_pcScript, TSU32 a_u32Kind = 1)
        {
            Input::SetDebugEvent(7, a_u32Kind);
            return Call(a_pcScript, None);
        }
    };
} // namespace

// A release or a held key is not consumed and switches nothing; the
// levitation key consumes every event and does nothing.
TEST_F(DebugKeys, OnlyAPressActs)
{
    bool const bSkeleton = eCAnimation_PS::GetRenderDebug();
    bool const bEmitters = eCAudioEmitter_PS::GetRenderDebug();
    for (TSU32 u32Kind : {2u, 3u})
    {
        for (char const * pcScript :
             {"OnDebugAnimationSkeleton", "OnDebugToggleAudioEmitter", "OnDebugToggleSloMo", "OnDebugToggleSpeedUp",
              "OnDebugCycleIndicators", "OnDebugToggleNavigation", "OnDebugActionKill", "OnDebugResetPlayer",
              "OnDebugToggleEntityInfos", "OnDebugDoNullPointerAccess", "OnDebugSaySVM"})
            EXPECT_EQ(Key(pcScript, u32Kind), 0) << pcScript << " " << u32Kind;
        EXPECT_EQ(Key("OnDebugToggleLevitate", u32Kind), 1);
    }
    EXPECT_EQ(eCAnimation_PS::GetRenderDebug(), bSkeleton);
    EXPECT_EQ(eCAudioEmitter_PS::GetRenderDebug(), bEmitters);
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "no cheat, no reset";
    EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), 1.0f);

    EXPECT_EQ(Key("OnDebugToggleLevitate"), 1);
    EXPECT_EQ(Key("OnDebugAnimationSkeleton"), 1);
    EXPECT_NE(eCAnimation_PS::GetRenderDebug(), bSkeleton);
    EXPECT_EQ(Key("OnDebugAnimationSkeleton"), 1);
    EXPECT_EQ(eCAnimation_PS::GetRenderDebug(), bSkeleton);
    bool const bMeshes = eCAnimation_PS::GetRenderDebugCM();
    EXPECT_EQ(Key("OnDebugAnimationCollisionMesh"), 1);
    EXPECT_NE(eCAnimation_PS::GetRenderDebugCM(), bMeshes);
    eCAnimation_PS::SetRenderDebugCM(bMeshes);
    EXPECT_EQ(Key("OnDebugToggleAudioEmitter"), 1);
    EXPECT_NE(eCAudioEmitter_PS::GetRenderDebug(), bEmitters);
    eCAudioEmitter_PS::SetRenderDebug(bEmitters);
}

// Speed-up twice: the clock 1500 times faster, then at its normal 12,
// each said in the game log; slow motion 0.3 and back.
TEST_F(DebugKeys, SpeedAndSlowMotion)
{
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    auto * pHudModule = new gCHudModule2;
    ASSERT_EQ(pHudModule->Initialize(), bEResult_Ok);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    ASSERT_NE(pHud, nullptr);
    CHudTestPages Pages(*pHud);
    TSI32 const   iLines = HudLogLines(*pHud).GetCount();
    EXPECT_EQ(Key("OnDebugToggleSpeedUp"), 1);
    EXPECT_FLOAT_EQ(pClock->GetFactor(), 1500.0f);
    EXPECT_EQ(Key("OnDebugToggleSpeedUp"), 1);
    EXPECT_FLOAT_EQ(pClock->GetFactor(), 12.0f);
    ASSERT_EQ(HudLogLines(*pHud).GetCount(), iLines + 2);
    EXPECT_STREQ(HudLogLines(*pHud)[iLines].m_strText.GetAnsiText().GetText(), "Speed Up");
    EXPECT_STREQ(HudLogLines(*pHud)[iLines + 1].m_strText.GetAnsiText().GetText(), "Speed Normal");
    EXPECT_EQ(HudLogLines(*pHud)[iLines].m_enuType, gELogMessageType(2));
    pHudModule->Shutdown();
    pHudModule->ReleaseReference();

    EXPECT_EQ(Key("OnDebugToggleSloMo"), 1);
    EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), 0.3f);
    EXPECT_EQ(Key("OnDebugToggleSloMo"), 1);
    EXPECT_FLOAT_EQ(eCTimer::GetInstance().GetTimeScaling(), 1.0f);
}

// The cycles: indicators skip 4 and wrap after 8; bounding boxes 0, 1, 2,
// 0; the navigation view in three steps ends with view and helpers off.
TEST_F(DebugKeys, Cycles)
{
    eCShaderMaterialAdmin * pMaterials = eCShaderMaterialAdmin::GetInstance();
    ASSERT_NE(pMaterials, nullptr);
    eCImageFilterAdmin * pFilters = eCImageFilterAdmin::GetInstance();
    ASSERT_NE(pFilters, nullptr) << "the game runs the image filters";
    // The test world's library holds neither the indicator view nor the
    // default effect the options name.
    bCString const strDefault = eSRenderOptions::GetInstance().m_PostProcessing.m_DefaultEffect.Get();
    pFilters->AddImageEffect(bCString("Indicator"));
    pFilters->AddImageEffect(strDefault);
    eCImageEffect * const pIndicator = pFilters->FindImageEffect(bCString("Indicator"));
    ASSERT_NE(pIndicator, nullptr);
    ASSERT_TRUE(pFilters->ActivateDefaultEffect());
    eCImageEffect * const pDefault = pFilters->GetActiveEffect();
    ASSERT_NE(pDefault, nullptr);
    ASSERT_NE(pDefault, pIndicator);
    {
        TSI32 const        iWas = pMaterials->GetOverwriteIndicator();
        std::vector<TSI32> arrSeen;
        std::vector<bool>  arrThroughIndicator;
        for (int i = 0; i < 9; ++i)
        {
            EXPECT_EQ(Key("OnDebugCycleIndicators"), 1);
            arrSeen.push_back(pMaterials->GetOverwriteIndicator());
            arrThroughIndicator.push_back(pFilters->GetActiveEffect() == pIndicator);
            if (pMaterials->GetOverwriteIndicator() == 0)
                EXPECT_EQ(pFilters->GetActiveEffect(), pDefault) << "back to the default effect at 0";
        }
        EXPECT_EQ(arrSeen, (std::vector<TSI32>{1, 2, 3, 5, 6, 7, 8, 0, 1}));
        EXPECT_EQ(arrThroughIndicator, (std::vector<bool>{true, true, true, true, true, true, true, false, true}));
        // The scripts keep the cycle's place for the process, past the
        // test's game: pressed round to where it started, the next test
        // finds the cycle as this one did.
        for (int i = 0; i < 8 && pMaterials->GetOverwriteIndicator() != iWas; ++i)
            Key("OnDebugCycleIndicators");
        EXPECT_EQ(pMaterials->GetOverwriteIndicator(), iWas);
        pFilters->ActivateDefaultEffect();
    }
    eCRenderSystemAdmin * pRender = eCRenderSystemAdmin::GetInstance();
    ASSERT_NE(pRender, nullptr);
    {
        TSU32 const        u32Was = pRender->GetFrustumDatabaseCapsTemplate().BoundingBoxMode;
        std::vector<TSU32> arrModes;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(Key("OnDebugToggleBoundingBoxes"), 1);
            arrModes.push_back(pRender->GetFrustumDatabaseCapsTemplate().BoundingBoxMode);
        }
        EXPECT_EQ(arrModes, (std::vector<TSU32>{(u32Was + 1) % 3, (u32Was + 2) % 3, u32Was}));
    }
    gCDummyCollectorAdmin * pDummies = gCDummyCollectorAdmin::GetInstance();
    ASSERT_NE(pDummies, nullptr) << "the game runs the dummy collector";
    bool const bViewWas = pDummies->IsPropertysetEnabled(eEPropertySetType_Navigation);
    EXPECT_EQ(Key("OnDebugToggleNavigation"), 1);
    EXPECT_NE(pDummies->IsPropertysetEnabled(eEPropertySetType_Navigation), bViewWas);
    EXPECT_FALSE(pDummies->GetShowNavigationPSCollisionHelpers());
    EXPECT_EQ(Key("OnDebugToggleNavigation"), 1);
    EXPECT_NE(pDummies->IsPropertysetEnabled(eEPropertySetType_Navigation), bViewWas) << "toggled twice: still on";
    EXPECT_TRUE(pDummies->GetShowNavigationPSCollisionHelpers());
    EXPECT_EQ(Key("OnDebugToggleNavigation"), 1);
    EXPECT_EQ(pDummies->IsPropertysetEnabled(eEPropertySetType_Navigation), bViewWas);
    EXPECT_FALSE(pDummies->GetShowNavigationPSCollisionHelpers());
    EXPECT_FLOAT_EQ(pDummies->GetNavigationPSCollisionHelpersDistance(), 35.0f);
}

// The vegetation key switches the vegetation admin on and off, the tree
// key the tree render context's class-wide switch; each takes a press.
TEST_F(DebugKeys, VegetationAndTrees)
{
    eCVegetationAdmin * pVegetation = eCVegetationAdmin::GetInstance();
    ASSERT_NE(pVegetation, nullptr) << "the game runs the vegetation";
    TSBool const bVegetation = pVegetation->IsEnabled();
    bool const   bTrees      = eCRenderContextSpeedTree::IsRenderingEnabled();
    EXPECT_EQ(Key("OnDebugToggleVegetation"), 1);
    EXPECT_NE(pVegetation->IsEnabled(), bVegetation);
    EXPECT_EQ(Key("OnDebugToggleSpeedTree"), 1);
    EXPECT_NE(eCRenderContextSpeedTree::IsRenderingEnabled(), bTrees);
    EXPECT_EQ(Key("OnDebugToggleVegetation", 2), 0);
    EXPECT_EQ(Key("OnDebugToggleSpeedTree", 3), 0);
    EXPECT_NE(pVegetation->IsEnabled(), bVegetation) << "a release switches nothing";
    EXPECT_NE(eCRenderContextSpeedTree::IsRenderingEnabled(), bTrees) << "a held key switches nothing";
    EXPECT_EQ(Key("OnDebugToggleVegetation"), 1);
    EXPECT_EQ(Key("OnDebugToggleSpeedTree"), 1);
    EXPECT_EQ(pVegetation->IsEnabled(), bVegetation);
    EXPECT_EQ(eCRenderContextSpeedTree::IsRenderingEnabled(), bTrees);
}

// The focus: killed or defeated through the cheats' scripts by the player,
// not when it is dead or missing; the player reset through his script;
// the entity infos and the profiler's log switch flipped.
TEST_F(DebugKeys, FocusPlayerAndSwitches)
{
    Player();
    Entity const Wolf = Character("Wolf", gEAIMode_Routine);
    Calls();
    EXPECT_EQ(Key("OnDebugActionKill"), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "no focus";
    Focus::SetFocusEntity(Wolf);
    EXPECT_EQ(Key("OnDebugActionKill"), 1);
    EXPECT_EQ(Key("OnDebugActionDefeat"), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnCheatKill:PC_Hero:Wolf:0", "OnCheatDefeat:PC_Hero:Wolf:0"}));
    Routine(Wolf)->SetAIMode(gEAIMode_Dead);
    EXPECT_EQ(Key("OnDebugActionKill"), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{}) << "the dead are left alone";
    EXPECT_EQ(Key("OnDebugResetPlayer"), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnResetPlayer:PC_Hero:None:0"});

    eCDebugModule * pDebug = eCDebugModule::GetInstance();
    ASSERT_NE(pDebug, nullptr);
    {
        bool const bWas = pDebug->IsVisibleEntities();
        EXPECT_EQ(Key("OnDebugToggleEntityInfos"), 1);
        EXPECT_NE(pDebug->IsVisibleEntities(), bWas);
        pDebug->ShowEntities(bWas);
    }
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Override);
    bool bLog = true;
    Config.GetValue<bool>(bCString("/Engine/Profiler/LogToFile"), bLog, false);
    EXPECT_EQ(Key("OnDebugToggleProfileLogging"), 1);
    bool bNow = bLog;
    Config.GetValue<bool>(bCString("override:/Engine/Profiler/LogToFile"), bNow, bLog);
    EXPECT_NE(bNow, bLog);
    EXPECT_EQ(Key("OnDebugToggleProfileLogging"), 1);
    Config.GetValue<bool>(bCString("/Engine/Profiler/LogToFile"), bNow, bLog);
    EXPECT_EQ(bNow, bLog);
}

// A random line of the voice-line table in the player's mouth; a table
// without lines (as in this world, which reads none) gives nothing to draw
// from and nothing is said, but the press is taken.
TEST_F(DebugKeys, SayARandomVoiceLineOfAnEmptyTable)
{
    Player();
    Answer("IsHumanoid", 1);
    ASSERT_EQ(gCSvmAdmin::GetInstance().GetSvmCount(), 0);
    ScriptLog::Take();
    EXPECT_EQ(Key("OnDebugSaySVM"), 1);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{});
}

// The crash guard's key: a defined crash once the press is taken (by the
// signal, not by an undefined-behaviour report on the way, which ends the
// child as well).
TEST_F(DebugKeys, NullPointerAccessRaisesTheSignal)
{
    CThreadsafeDeathTests const FreshChild;
    EXPECT_EQ(Key("OnDebugDoNullPointerAccess", 2), 0);
    EXPECT_DEATH(Key("OnDebugDoNullPointerAccess", 1), testing::Not(testing::HasSubstr("runtime error:")));
}

// The free camera: for fists and close combat only (a bow drawn: nothing,
// 0); on with its message and camera, off again only for a creature that
// can strafe.
TEST_F(DebugKeys, FreeCamera)
{
    Entity const Hero = Player();
    ScriptLog::Take();
    EXPECT_EQ(Key("OnDebugToggleFreeCam", 2), 0);
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 1);
    std::vector<std::string> arrLog = ScriptLog::Take();
    ASSERT_GE(arrLog.size(), 2u);
    EXPECT_EQ(arrLog[0], "SetCameraTarget:PC_Hero:PC_Hero");
    EXPECT_EQ(arrLog[1], "SetCurrentCameraByName:PC_Hero:cam_free");
    Answer("CanStrafe", 0);
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 1);
    EXPECT_EQ(ScriptLog::Take(), std::vector<std::string>{}) << "no normal camera for this creature";
    Answer("CanStrafe", 1);
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 1);
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"SetCameraTarget:PC_Hero:PC_Hero",
                                                           "SetCurrentCameraByName:PC_Hero:cam_normal"}));
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 1);
    EXPECT_EQ(ScriptLog::Take()[1], "SetCurrentCameraByName:PC_Hero:cam_free") << "on again";
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 1);
    ScriptLog::Take();

    // A bow drawn: nothing.
    Add<gCInventory_PS>(Hero);
    MakeItemTemplate("It_Bow", gEItemUseType_Bow);
    PSInventory Inventory(Hero);
    TSI32 const iBow = Inventory.AssureItems(Template(bCString("It_Bow")), 1, gEStackType_Normal);
    ASSERT_GE(iBow, 0);
    ASSERT_TRUE(Inventory.HoldStacks(iBow, -1));
    ScriptLog::Take();
    EXPECT_EQ(Key("OnDebugToggleFreeCam"), 0) << "a bow in hand";
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{}));
}

// Held keys: the lift and the beam go on while held, a release passes;
// the other player keys act on a press only.
TEST_F(DebugKeys, HeldKeysLiftAndBeam)
{
    Player();
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Key("OnDebugResetWithLift", 1), 1);
    EXPECT_EQ(Key("OnDebugResetWithLift", 3), 1);
    EXPECT_EQ(Key("OnDebugResetWithLift", 2), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"OnResetPlayer:PC_Hero:None:0"}) << "reset on the press only";
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"LiftUpToMinHeightAndMoveFwd:PC_Hero:1",
                                                           "LiftUpToMinHeightAndMoveFwd:PC_Hero:0"}));
    EXPECT_EQ(Key("OnDebugBeamForward", 3), 1);
    EXPECT_EQ(Key("OnDebugBeamForward", 1), 1);
    EXPECT_EQ(Key("OnDebugBeamForward", 2), 0);
    std::vector<std::string> const arrMoves = ScriptLog::Take();
    ASSERT_EQ(arrMoves.size(), 2u);
    EXPECT_EQ(arrMoves[0].compare(0, 16, "MoveTo:PC_Hero:0"), 0) << arrMoves[0];

    for (char const * pcScript : {"OnDebugToggleVegetation", "OnDebugToggleSpeedTree", "OnDebugToggleFixedCam",
                                  "OnDebugMovePlayerToCamera", "OnDebug_ToggleHUD", "OnDebugToggleStateGraphInfos"})
    {
        EXPECT_EQ(Key(pcScript, 2), 0) << pcScript;
        EXPECT_EQ(Key(pcScript, 3), 0) << pcScript;
    }
    // Outside the advanced test mode the free-fly key takes every event.
    for (TSU32 u32Kind : {1u, 2u, 3u})
        EXPECT_EQ(Key("OnDebugToggleFreeFlyCam", u32Kind), 1);
    bool const bGraphs = Entity::GetStateGraphRenderDebug();
    EXPECT_EQ(Key("OnDebugToggleStateGraphInfos"), 1);
    EXPECT_NE(Entity::GetStateGraphRenderDebug(), bGraphs);
    EXPECT_EQ(gCStateGraph_PS::GetRenderDebug() != 0, !bGraphs) << "the component's class-wide switch";
    Entity::SetStateGraphRenderDebug(bGraphs);
}

// The HUD key: panorama, and back to the user's page mode.
TEST_F(DebugKeys, HudPanorama)
{
    auto * pHudModule = new gCHudModule2;
    ASSERT_EQ(pHudModule->Initialize(), bEResult_Ok);
    gCHudSystem2 * pHud = gCHudSystem2::GetInstance();
    ASSERT_NE(pHud, nullptr);
    // The page mode is the "Game" page's.
    CHudTestPages const Pages(*pHud);
    Panelkit::SetPageMode(gEPageMode_Dialog, true);
    EXPECT_EQ(Key("OnDebug_ToggleHUD"), 1);
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_Panorama);
    EXPECT_EQ(Key("OnDebug_ToggleHUD"), 1);
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_Dialog);
    Panelkit::SetPageMode(gEPageMode_None, true);
    pHudModule->Shutdown();
    pHudModule->ReleaseReference();
}

// A forced kill: the focus's attackers, the rag doll, a push away from
// the player and the dead state; a dead or missing focus is taken and left.
TEST_F(DebugKeys, KillWithForce)
{
    Entity const Hero = Player();
    EXPECT_EQ(Key("OnDebugActionKillWithForce"), 1) << "no focus";
    Entity const Wolf = Character("Wolf", gEAIMode_Routine, bCVector(0.0f, 0.0f, 300.0f));
    Entity const Boar(Make("Boar"));
    Npc(Wolf)->SetCurrentAttackerEntity(eCEntityProxy(Boar.GetInstance()));
    eCRigidBody_PS * const pBody = LiveBody(Wolf);
    ASSERT_NE(pBody, nullptr);
    Focus::SetFocusEntity(Wolf);
    Calls();
    ScriptLog::Take();
    EXPECT_EQ(Key("OnDebugActionKillWithForce", 2), 0);
    EXPECT_EQ(Key("OnDebugActionKillWithForce"), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"RagDollKill:PC_Hero:Wolf:0"});
    EXPECT_EQ(Npc(Wolf)->GetLastAttackerEntity().GetEntity(), Boar.GetInstance());
    EXPECT_EQ(Npc(Wolf)->GetCurrentAttackerEntity().GetEntity(), Hero.GetInstance());
    EXPECT_EQ(ScriptLog::Take().front(), "AddForceAtPos:Wolf:0:0:10000:0:150:0");
    // Pushed north at the player's chest, 3 m short of its centre and 1.5 m
    // above it: the body flies north and tips over about +x.
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(50.0f);
    Timer.Update(TSFalse);
    eCPhysicsScene::GetInstance()->SimulateOnce();
    bCVector const vecLinear = pBody->GetLinearVelocity();
    EXPECT_GT(vecLinear.GetZ(), 0.0f);
    EXPECT_NEAR(vecLinear.GetX(), 0.0f, 1e-3f * vecLinear.GetZ());
    EXPECT_NEAR(vecLinear.GetY(), 0.0f, 1e-3f * vecLinear.GetZ());
    bCVector const vecAngular = pBody->GetAngularVelocity();
    EXPECT_GT(vecAngular.GetX(), 0.0f);
    EXPECT_NEAR(vecAngular.GetY(), 0.0f, 1e-3f * vecAngular.GetX());
    EXPECT_NEAR(vecAngular.GetZ(), 0.0f, 1e-3f * vecAngular.GetX());
    EXPECT_EQ(Routine(Wolf)->GetAIMode(), gEAIMode_Dead);
    EXPECT_EQ(Routine(Wolf)->GetCurrentTask(), bCString("ZS_RagDollDead"));
    EXPECT_EQ(Key("OnDebugActionKillWithForce"), 1) << "dead: taken, nothing more";
    EXPECT_EQ(Calls(), std::vector<std::string>{});
    Focus::SetFocusEntity(Boar);
    EXPECT_EQ(Key("OnDebugActionKillWithForce"), 0) << "not a character";
}

// Heads: the templates with "Hero_Head_" sorted, the next one after the
// last chosen, wrapping at the end; the textures of the chosen head.
TEST_F(DebugKeys, HeadsWrap)
{
    Entity const     Hero       = Player();
    gCInventory_PS * pInventory = Add<gCInventory_PS>(Hero);
    for (char const * pcName : {"Hero_Head_B_01", "Hero_Head_A_01", "Hero_Head_A_02", "Hero_Body_01"})
        MakeItemTemplate(pcName);
    std::vector<std::string> arrWorn;
    auto                     Worn = [&]()
    {
        TSI32 const iStack = pInventory->FindStackIndex(gESlot_Head);
        return iStack < 0 ? std::string("-")
                          : std::string(PSInventory(Hero).GetTemplateItem(iStack).GetName().GetText());
    };
    for (char const * pcScript :
         {"OnDebugCycleHeadNext", "OnDebugCycleHeadNext", "OnDebugCycleHeadNext", "OnDebugCycleHeadPrev",
          "OnDebugCycleHeadTexNext", "OnDebugCycleHeadTexNext", "OnDebugCycleHeadTexPrev"})
    {
        EXPECT_EQ(Key(pcScript), 1) << pcScript;
        arrWorn.push_back(Worn());
    }
    // The head names lose their last three characters ("Hero_Head_A",
    // "Hero_Head_B"): such templates do not exist, so nothing is worn
    // until a texture name is chosen.
    EXPECT_EQ(arrWorn,
              (std::vector<std::string>{"-", "-", "-", "-", "Hero_Head_B_01", "Hero_Head_B_01", "Hero_Head_B_01"}));
}

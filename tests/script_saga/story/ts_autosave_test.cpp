#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_GameScripts/ts_gamescripts.h"
#include "Scripts/Script_Saga/Script/ts_scriptinit.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector.h"
#include "engine/components/physics/admin/ts_physicsscene.h"
#include "engine/components/physics/ts_physicobject.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "script_saga/ts_interactiontesting.h"
#include "tools/sampleworld/ts_sample_autosave.h"

namespace
{
    class Autosave : public CInteractionWorld
    {
    protected:
        Autosave() : CInteractionWorld({"ContinueRoutine"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            SetOption("true");
            InfoSystem::RemoveGameVariable(bCString("ReadyForAutosave"));
        }
        void TearDown() override
        {
            eCTimer::GetInstance().SetFixedFrameTime(0.0f);
            eCConfigAdmin::GetInstance().RemoveValue(bCString("override:/Game/AutoSave"));
            CInteractionWorld::TearDown();
        }
        static void SetOption(char const * a_pcText)
        {
            eCConfigAdmin::GetInstance().SetValue<bCString>(bCString("override:/Game/AutoSave"), bCString(a_pcText));
        }
        static bool Pending() { return InfoSystem::ExistsGameVariable(bCString("ReadyForAutosave")); }
        // The saves asked for since the last take.
        static std::vector<std::string> Saves()
        {
            std::vector<std::string> arrSaves;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.rfind("AutoSave:", 0) == 0)
                    arrSaves.push_back(strLine);
            return arrSaves;
        }
        // A zone of the world with an interaction component.
        Entity Zone(char const * a_pcName)
        {
            Entity const Result = Entity(Make(a_pcName));
            Add<gCInteraction_PS>(Result);
            return Result;
        }
        static TSI32 Counter(Entity const & a_Zone) { return PSInteraction(a_Zone).GetInteractionCounter(); }
        // An NPC attacking the one given.
        Entity Attacker(char const * a_pcName, Entity const & a_Target)
        {
            Entity const Npc = Fighter(a_pcName, gESpecies_Human, gEGuild_None, gEAIMode_Attack);
            PSNpc(Npc).SetCurrentTarget(a_Target);
            return Npc;
        }
    };
} // namespace

// A request is taken only while the setting is on; a pending request is
// carried out with the setting on and dropped with it off; nothing pending,
// nothing happens. Text that is no boolean reads as off, as every reader of
// the options takes it.
TEST_F(Autosave, RequestsFollowTheSetting)
{
    Hero();
    ScriptLog::Take();
    SetOption("false");
    EXPECT_EQ(Call("RequestAutosave", None), 1);
    EXPECT_FALSE(Pending()) << "off: no request";
    InfoSystem::SetGameVariable(bCString("ReadyForAutosave"), 1);
    EXPECT_EQ(Call("StartAutosaveWhenReady", None), 1);
    EXPECT_FALSE(Pending()) << "off: the request left from before is dropped";
    EXPECT_TRUE(Saves().empty());

    SetOption("true");
    EXPECT_EQ(Call("StartAutosaveWhenReady", None), 1);
    EXPECT_TRUE(Saves().empty()) << "nothing pending";
    EXPECT_EQ(Call("RequestAutosave", None), 1);
    EXPECT_TRUE(Pending());
    EXPECT_EQ(Call("StartAutosaveWhenReady", None), 1);
    EXPECT_FALSE(Pending());
    EXPECT_EQ(Saves(), std::vector<std::string>{"AutoSave:None:AutoSave"});

    SetOption("sometimes");
    EXPECT_EQ(Call("RequestAutosave", None), 1);
    EXPECT_FALSE(Pending()) << "text that is no boolean reads as off";
}

// An NPC attacking the player stops the save and changes nothing; one
// attacking another NPC does not. A save resets the countdown and starts
// the tutorial's hint.
TEST_F(Autosave, NoSaveWhileThePlayerIsAttacked)
{
    Entity const Player = Hero();
    Entity const Victim = Fighter("Victim");
    Attacker("Brawler", Victim);
    Entity const Thug = Attacker("Thug", Player);
    InfoSystem::SetGameVariable(bCString("ReadyForAutosave"), 1);
    EXPECT_EQ(Call("StartAutosave", None), 0) << "attacked";
    EXPECT_TRUE(Pending());
    EXPECT_TRUE(Saves().empty());

    Routine(Thug)->SetAIMode(gEAIMode_Routine);
    // Ten seconds of play lower the countdown; the save sets it back.
    Entity::InjectFrameTime(10.0f);
    Call("OnGameProcess", None);
    Entity::InjectFrameTime(-1.0f);
    EXPECT_FLOAT_EQ(GetAutoSaveTimer(), 470.0f);
    EXPECT_EQ(Call("StartAutosave", None), 1) << "only an NPC attacking an NPC";
    EXPECT_FALSE(Pending());
    std::vector<std::string> const arrLines = ScriptLog::Take();
    auto const                     Has      = [&](std::string const & a_strLine)
    { return std::find(arrLines.begin(), arrLines.end(), a_strLine) != arrLines.end(); };
    EXPECT_TRUE(Has("AutoSave:None:AutoSave"));
    EXPECT_TRUE(Has("StopCurrentEvent:None:0"));
    EXPECT_TRUE(Has("StartEvent:None:autosave:1"));
    EXPECT_FLOAT_EQ(GetAutoSaveTimer(), 480.0f);
    // The world takes only names the save games take.
    EXPECT_TRUE(World::AutoSave(bCString("AutoSave")));
    EXPECT_FALSE(World::AutoSave(bCString("a/b")));
    EXPECT_FALSE(World::AutoSave(bCString()));
}

// Within one frame (the NPC list kept), the scan answers what the NPCs are
// at the call, not what they were at an earlier scan of the frame: the
// attacker's mode changed, its routine component taken away, replaced by
// one of another mode or put back in attack.
TEST_F(Autosave, TheScanSeesChangesWithinTheFrame)
{
    struct SCase
    {
        char const * pcName;
        void (*pfnChange)(eCEntity * a_pThug);
        std::intptr_t iExpected;
    };
    SCase const arrCases[] = {
        {"mode changed", [](eCEntity * a_pThug) { Routine(Entity(a_pThug))->SetAIMode(gEAIMode_Routine); }, 1},
        {"component removed",
         [](eCEntity * a_pThug)
         { a_pThug->RemovePropertySet(a_pThug->GetPropertySet(eEPropertySetType_ScriptRoutine)); },
         1},
        {"component replaced, not attacking",
         [](eCEntity * a_pThug)
         {
             a_pThug->RemovePropertySet(a_pThug->GetPropertySet(eEPropertySetType_ScriptRoutine));
             Add<gCScriptRoutine_PS>(a_pThug)->SetAIMode(gEAIMode_Routine);
         },
         1},
        {"component replaced, attacking",
         [](eCEntity * a_pThug)
         {
             a_pThug->RemovePropertySet(a_pThug->GetPropertySet(eEPropertySetType_ScriptRoutine));
             Add<gCScriptRoutine_PS>(a_pThug)->SetAIMode(gEAIMode_Attack);
         },
         0},
    };
    Entity const Player = Hero();
    Fighter("Bystander");
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        Entity const Thug = Attacker(("Thug_" + std::to_string(iCase++)).c_str(), Player);
        // A running game's frame: the list is kept from here on.
        eCTimer::GetInstance().IncreaseMasterFrameCounter();
        EXPECT_EQ(Call("StartAutosave", None), 0) << Case.pcName << ": attacked before the change";
        Case.pfnChange(Thug.GetInstance());
        EXPECT_EQ(Call("StartAutosave", None), Case.iExpected) << Case.pcName;
        // Out of the way of the next case.
        if (gCScriptRoutine_PS * pRoutine = Routine(Thug))
            pRoutine->SetAIMode(gEAIMode_Routine);
    }
}

// A zone that saves at once fires when the player enters it, even with the
// setting off; attacked, it saves nothing and fires again next time; once it
// saved it never fires again. Others entering do nothing.
TEST_F(Autosave, TheSavingZoneFiresOnceThePlayerIsSafe)
{
    Entity const Player = Hero();
    Entity const Zone   = this->Zone("Zone_AutoSave");
    Entity const Npc    = Fighter("Passer");
    SetOption("false");
    ScriptLog::Take();
    EXPECT_EQ(Call("OnTriggerZoneAutoSave", Zone, Npc), 1);
    EXPECT_EQ(Counter(Zone), 0) << "not the player";
    Entity const Thug = Attacker("Thug", Player);
    EXPECT_EQ(Call("OnTriggerZoneAutoSave", Zone, Player), 1);
    EXPECT_EQ(Counter(Zone), 0) << "attacked: fires again next time";
    EXPECT_TRUE(Saves().empty());
    Routine(Thug)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("OnTriggerZoneAutoSave", Zone, Player), 1);
    EXPECT_EQ(Counter(Zone), 1);
    EXPECT_EQ(Saves(), std::vector<std::string>{"AutoSave:None:AutoSave"}) << "saves with the setting off";
    EXPECT_EQ(Call("OnTriggerZoneAutoSave", Zone, Player), 1);
    EXPECT_TRUE(Saves().empty()) << "once only";
}

// A requesting zone asks once however often it is entered; a carrying-out
// zone acts on each entry of the player, and only on a pending request.
TEST_F(Autosave, RequestingAndCarryingOutZones)
{
    Entity const Player  = Hero();
    Entity const Request = Zone("Zone_Request");
    Entity const Carry   = Zone("Zone_Carry");
    ScriptLog::Take();
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveOnRequest", Carry, Player), 1);
    EXPECT_TRUE(Saves().empty()) << "nothing pending";
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveSetRequest", Request, Player), 1);
    EXPECT_TRUE(Pending());
    EXPECT_EQ(Counter(Request), 1);
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveOnRequest", Carry, Player), 1);
    EXPECT_EQ(Saves(), std::vector<std::string>{"AutoSave:None:AutoSave"});
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveSetRequest", Request, Player), 1);
    EXPECT_FALSE(Pending()) << "the zone asked once only";
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveSetRequest", None, Player), 1) << "no zone";
    EXPECT_EQ(Call("OnTriggerZoneAutoSaveOnRequest", Carry, None), 1) << "nobody entered";
    EXPECT_TRUE(Saves().empty());
}

// The library's start writes the setting on into the global layer only
// where no layer holds it.
TEST_F(Autosave, TheLibraryStartAddsTheSettingWhenNoLayerHoldsIt)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    for (char const * pcLayer : {"global:", "local:", "options:", "override:"})
        Config.RemoveValue(bCString(pcLayer) + "/Game/AutoSave");
    ScriptInit();
    bCString strText;
    EXPECT_TRUE(Config.GetValue<bCString>(bCString("global:/Game/AutoSave"), strText, bCString()));
    EXPECT_EQ(std::string(strText.GetText()), "true");
    Config.SetValue<bCString>(bCString("global:/Game/AutoSave"), bCString("false"));
    ScriptInit();
    EXPECT_TRUE(Config.GetValue<bCString>(bCString("global:/Game/AutoSave"), strText, bCString()));
    EXPECT_EQ(std::string(strText.GetText()), "false") << "a layer holding it keeps it";
}

// The sample world's zone through the physics scene's trigger report: the
// sample player's body stepping into the zone's trigger box calls its touch
// script, which saves at once; staying inside, and leaving and coming back,
// save nothing more.
TEST_F(Autosave, TheSamplePlayersBodyEnteringTheSampleZoneSavesOnce)
{
    eCPhysicsScene * const pScene = eCPhysicsScene::GetInstance();
    ASSERT_NE(pScene, nullptr);
    ASSERT_NE(pScene->GetScene(), nullptr) << "the game has its physics";
    eCTimer & Timer = eCTimer::GetInstance();
    Timer.SetFixedFrameTime(20.0f);
    Timer.Update(TSFalse);
    Entity const Player = Hero();
    ASSERT_TRUE(g_AddSamplePlayerBody(*Player.GetInstance()));
    eCDynamicEntity * const pZone = Make(g_pcSampleAutoSaveZoneName, bCVector(500.0f, 0.0f, 0.0f));
    ASSERT_TRUE(g_AddSampleAutoSaveZoneSets(*pZone));
    Entity const Zone(pZone);
    for (eCGeometryEntity * pEntity :
         {static_cast<eCGeometryEntity *>(Player.GetInstance()), static_cast<eCGeometryEntity *>(pZone)})
    {
        pEntity->CreatePhysicObject();
        ASSERT_NE(pEntity->GetPhysicObject(), nullptr) << pEntity->GetName().GetText();
        ASSERT_NE(pEntity->GetPhysicObject()->GetActor(), nullptr) << pEntity->GetName().GetText();
    }
    ScriptLog::Take();
    // The player walks east through the zone (it reaches from x 400 to
    // 600) and out on its far side, then back into it.
    struct SStep
    {
        float                    fX;
        std::vector<std::string> arrSaves;
        TSI32                    iCounter;
        char const *             pcWhat;
    } const arrSteps[] = {
        {0.0f, {}, 0, "far from the zone"},
        {300.0f, {}, 0, "his body's edge short of it"},
        {420.0f, {"AutoSave:None:AutoSave"}, 1, "inside: the save"},
        {500.0f, {}, 1, "staying inside"},
        {800.0f, {}, 1, "out on the far side"},
        {550.0f, {}, 1, "back inside: once only"},
    };
    for (SStep const & Step : arrSteps)
    {
        bCMatrix matPose;
        matPose.SetToTranslation(bCVector(Step.fX, 0.0f, 0.0f));
        Player.GetInstance()->QueryGeometryEntity()->SetWorldMatrix(matPose);
        for (int i = 0; i < 3; ++i)
            pScene->SimulateOnce();
        EXPECT_EQ(Saves(), Step.arrSaves) << Step.pcWhat;
        EXPECT_EQ(Counter(Zone), Step.iCounter) << Step.pcWhat;
    }
}

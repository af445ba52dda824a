#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"
#include "game/interaction/ts_door_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/session/ts_sessioncheats.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_interactiontesting.h"

// The deadly objects of the world, who can set them off, the stomper's
// death camera, doors, trap doors, the walk trigger and the page mode of
// the dialogue camera.

namespace
{
    class Traps : public CInteractionWorld
    {
    protected:
        Traps() : CInteractionWorld({"ContinueRoutine", "RagDollKill"}) {}

        void TearDown() override
        {
            gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSFalse);
            CInteractionWorld::TearDown();
        }

        // An object whose state graph stands in the named state.
        Entity Trap(char const * a_pcName, std::initializer_list<char const *> a_States, char const * a_pcCurrent)
        {
            Entity const Result = Entity(Make(a_pcName, bCVector(100.0f, 0.0f, 0.0f)));
            auto *       pGraph = Add<gCStateGraph_PS>(Result);
            for (char const * pcState : a_States)
                pGraph->InsertNewState(bCString(pcState));
            pGraph->SetCurrentState(pGraph->GetStateByName(bCString(a_pcCurrent)));
            return Result;
        }
        // A character on its feet in that movement mode, attacked by "Foe".
        Entity Walker(char const * a_pcName, int a_iMovementMode, gEAIMode a_enuMode = gEAIMode_Routine)
        {
            Entity const Result = Character(a_pcName, a_enuMode);
            Add<gCCharacterMovement_PS>(Result)->SetMovementMode(static_cast<gECharMovementMode>(a_iMovementMode));
            Npc(Result)->SetCurrentAttackerEntity(eCEntityProxy(m_Foe.GetInstance()));
            return Result;
        }
        static std::string Attacker(Entity const & a_Victim, bool a_bLast)
        {
            gCNPC_PS const * pNpc = Npc(a_Victim);
            eCEntity *       pFound =
                (a_bLast ? pNpc->GetLastAttackerEntity() : pNpc->GetCurrentAttackerEntity()).GetEntity();
            return pFound ? pFound->GetName().GetText() : "";
        }

        void SetUp() override
        {
            CInteractionWorld::SetUp();
            m_Foe = Character("Foe", gEAIMode_Attack);
        }

        Entity m_Foe;
    };
} // namespace

// Who may set off a trap: a character of the NPC component that neither
// talks, is dead, has no mode yet nor is a sender, is not immortal, and is
// not the player under the god cheat. A downed character is.
TEST_F(Traps, WhoCanTriggerATrap)
{
    struct SCase
    {
        gEAIMode m_enuMode;
        TSI32    m_iCan;
    } const arrModes[] = {{gEAIMode_Routine, 1}, {gEAIMode_Attack, 1}, {gEAIMode_Down, 1},  {gEAIMode_Talk, 0},
                          {gEAIMode_Dead, 0},    {gEAIMode_None, 0},   {gEAIMode_Sender, 0}};
    int iCase          = 0;
    for (SCase const & Case : arrModes)
    {
        std::string const strName = "Walker" + std::to_string(iCase++);
        EXPECT_EQ(Call("CanTriggerTrap", Character(strName.c_str(), Case.m_enuMode)), Case.m_iCan) << Case.m_enuMode;
    }
    Entity const Ghost = Character("Ghost", gEAIMode_Routine);
    Npc(Ghost)->SetDamageCalculationType(
        bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Immortal));
    EXPECT_EQ(Call("CanTriggerTrap", Ghost), 0) << "immortal";
    Npc(Ghost)->SetDamageCalculationType(bTPropertyContainer<gEDamageCalculationType>(gEDamageCalculationType_Monster));
    EXPECT_EQ(Call("CanTriggerTrap", Ghost), 1) << "a monster's damage";
    EXPECT_EQ(Call("CanTriggerTrap", Entity(Make("Barrel"))), 0) << "no NPC component";
    EXPECT_EQ(Call("CanTriggerTrap", None), 0);

    Entity const Player = Hero();
    EXPECT_EQ(Call("CanTriggerTrap", Player), 1);
    gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSTrue);
    EXPECT_EQ(Call("CanTriggerTrap", Player), 0) << "god mode";
    EXPECT_EQ(Call("CanTriggerTrap", Ghost), 1) << "god mode is the player's alone";
}

// Blades kill outside "On" and "Off", only one on its feet, with the
// splatter of the victim's material where he stood; the victim's attacker
// becomes his last one and he lies dead as a rag doll.
TEST_F(Traps, BladesKillOnlyOutsideTheirRestingStates)
{
    struct SCase
    {
        char const * m_pcState;
        int          m_iMovement;
        TSI32        m_iKilled;
    } const arrCases[] = {{"On", 1, 0},       {"Off", 1, 0},      {"Spinning", 0, 1}, {"Spinning", 1, 1},
                          {"Spinning", 2, 1}, {"Spinning", 4, 1}, {"Spinning", 3, 0}};
    int iCase          = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strCase   = std::string(Case.m_pcState) + " " + std::to_string(Case.m_iMovement);
        std::string const strName   = "Victim" + std::to_string(iCase++);
        Entity const      Blades    = Trap(("Blades" + strName).c_str(), {"On", "Off", "Spinning"}, Case.m_pcState);
        Entity const      Victim    = Walker(strName.c_str(), Case.m_iMovement);
        std::string const strEffect = "StartEffect:None:eff_splatter_" +
                                      std::string(PSCombatSystem(Victim).GetEffectMaterialName().GetText()) +
                                      "_01:0:0:0";
        Calls();
        ScriptLog::Take();
        EXPECT_EQ(Call("OnToucheBlades", Blades, Victim), Case.m_iKilled) << strCase;
        std::vector<std::string> const arrLines = ScriptLog::Take();
        EXPECT_EQ(Has(arrLines, strEffect), Case.m_iKilled == 1) << strCase;
        if (Case.m_iKilled)
        {
            EXPECT_EQ(Calls(), std::vector<std::string>{"RagDollKill:None:" + strName + ":0"}) << strCase;
            EXPECT_EQ(ModeOf(Victim), gEAIMode_Dead) << strCase;
            EXPECT_EQ(State(Victim), "ZS_RagDollDead") << strCase;
            EXPECT_EQ(Attacker(Victim, true), "Foe") << strCase;
            EXPECT_EQ(Attacker(Victim, false), "") << strCase;
        }
        else
        {
            EXPECT_TRUE(Calls().empty()) << strCase;
            EXPECT_EQ(ModeOf(Victim), gEAIMode_Routine) << strCase;
            EXPECT_EQ(Attacker(Victim, false), "Foe") << strCase;
        }
    }
    // A talking character walks through the blades unharmed.
    Entity const Talker = Walker("Talker", 1, gEAIMode_Talk);
    EXPECT_EQ(Call("OnToucheBlades", Trap("Blades", {"On", "Spinning"}, "Spinning"), Talker), 0);
}

// The fire dispenser kills only in its state "Fire"; lava kills anyone a
// trap can take, whatever its state; the downed die too, the dead do not
// die twice.
TEST_F(Traps, FireAndLava)
{
    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcState;
        gEAIMode     m_enuMode;
        TSI32        m_iKilled;
    } const arrCases[] = {
        {"OnIntersectFireDispenser", "Fire", gEAIMode_Routine, 1},
        {"OnIntersectFireDispenser", "Idle", gEAIMode_Routine, 0},
        {"OnIntersectFireDispenser", "Fire", gEAIMode_Talk, 0},
        {"OnTouchLava", "Idle", gEAIMode_Routine, 1},
        {"OnTouchLava", "Idle", gEAIMode_Down, 1},
        {"OnTouchLava", "Idle", gEAIMode_Dead, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strCase =
            std::string(Case.m_pcScript) + " " + Case.m_pcState + " " + std::to_string(Case.m_enuMode);
        std::string const strName = "Victim" + std::to_string(iCase++);
        Entity const      Object  = Trap(("Trap" + strName).c_str(), {"Fire", "Idle"}, Case.m_pcState);
        Entity const      Victim  = Walker(strName.c_str(), 1, Case.m_enuMode);
        Calls();
        EXPECT_EQ(Call(Case.m_pcScript, Object, Victim), Case.m_iKilled) << strCase;
        EXPECT_EQ(Calls().size(), Case.m_iKilled ? 1u : 0u) << strCase;
        if (Case.m_iKilled)
        {
            EXPECT_EQ(State(Victim), "ZS_RagDollDead") << strCase;
        }
    }
    // An object without a state graph is never in the state "Fire".
    EXPECT_EQ(Call("OnIntersectFireDispenser", Entity(Make("Bare")), Walker("Bystander", 1)), 0);
}

// A stomper splatters anyone; the player is put on the ground in mode 4
// with the stomper camera. Turned toward the last stomper camera only
// while one is set, and the first death clears it.
TEST_F(Traps, StomperDeathAndItsCamera)
{
    Entity const Stomper = Trap("Stomper", {"Up", "Down"}, "Down");
    Entity const Npc     = Walker("Miner", 1);
    EXPECT_EQ(Call("OnToucheStomper", Stomper, Npc), 1);
    EXPECT_EQ(State(Npc), "ZS_Splatter");
    EXPECT_EQ(ModeOf(Npc), gEAIMode_Dead);
    EXPECT_EQ(Attacker(Npc, true), "Foe");
    EXPECT_TRUE(Calls().empty()) << "a stomper death is no rag doll";

    Entity const Player = Hero(bCVector(0.0f, 0.0f, 0.0f));
    Add<gCCharacterMovement_PS>(Player);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnToucheStomper", Stomper, Player), 1);
    std::vector<std::string> arrLines = ScriptLog::Take();
    EXPECT_TRUE(Of(arrLines, "SetPose").empty()) << "no stomper camera set: the facing stays";
    EXPECT_EQ(Of(arrLines, "SetCurrentCameraByName"),
              std::vector<std::string>{"SetCurrentCameraByName:PC_Hero:cam_stomper:1"});
    EXPECT_EQ(Get<gCCharacterMovement_PS>(Player)->GetMovementMode(), 4);
    EXPECT_EQ(Entity::GetLastCameraOffset(), bCVector(0.0f, 60.0f, 0.0f));

    // A camera set beyond the stomper (+x), seen from the player at the
    // origin with the stomper at +x: the two directions agree and the
    // player faces +x, his x axis then points along -z.
    Entity const Camera = Entity(Make("StomperCam", bCVector(300.0f, 50.0f, 0.0f)));
    EXPECT_EQ(Call("OnActivateStomperCam", Camera), 1);
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    ScriptLog::Take();
    EXPECT_EQ(Call("OnToucheStomper", Stomper, Player), 1);
    arrLines = ScriptLog::Take();
    EXPECT_EQ(Of(arrLines, "SetPose").size(), 1u);
    bCMatrix const matPose = Player.GetPose();
    EXPECT_EQ(matPose.GetZAxis(), bCVector(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(matPose.GetYAxis(), bCVector(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(matPose.GetXAxis(), bCVector(0.0f, 0.0f, -1.0f));
    // Cleared by that death: the next turns nobody.
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    ScriptLog::Take();
    Call("OnToucheStomper", Stomper, Player);
    EXPECT_TRUE(Of(ScriptLog::Take(), "SetPose").empty());

    // A camera on the player's side makes him face away from it.
    Entity const Behind = Entity(Make("StomperCamBehind", bCVector(-300.0f, 0.0f, 0.0f)));
    Call("OnActivateStomperCam", Behind);
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    Call("OnToucheStomper", Stomper, Player);
    EXPECT_EQ(Player.GetPose().GetZAxis(), bCVector(1.0f, 0.0f, 0.0f));
    // Deactivated before a death: no turn.
    Call("OnActivateStomperCam", Camera);
    EXPECT_EQ(Call("OnDeactivateStomperCam", Camera), 1);
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    ScriptLog::Take();
    Call("OnToucheStomper", Stomper, Player);
    EXPECT_TRUE(Of(ScriptLog::Take(), "SetPose").empty());
    // The god cheat spares the player.
    gCSession::GetInstance()->GetCheats().SetCheatGodEnabled(TSTrue);
    Routine(Player)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Call("OnToucheStomper", Stomper, Player), 0);
    EXPECT_EQ(ModeOf(Player), gEAIMode_Routine);
}

// Doors record whether they stand open; trap doors switch ray tests and
// collision together; the walk trigger fires in its state "On" for one on
// its feet.
TEST_F(Traps, DoorsTrapDoorsAndTheWalkTrigger)
{
    Entity const Door = Entity(Make("Door"));
    Add<gCDoor_PS>(Door);
    EXPECT_EQ(Call("OnDoorClose", Door), 1);
    EXPECT_EQ(Get<gCDoor_PS>(Door)->GetStatus().GetValue(), gEDoorStatus_Closed);
    EXPECT_EQ(Call("OnDoorOpen", Door), 1);
    EXPECT_EQ(Get<gCDoor_PS>(Door)->GetStatus().GetValue(), gEDoorStatus_Open);
    EXPECT_EQ(Call("OnDoorOpen", Entity(Make("NoDoor"))), 1) << "no door component: nothing to record";

    Entity const Hatch   = Entity(Make("Hatch"));
    auto * const pShapes = static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    ASSERT_TRUE(Hatch.GetInstance()->AddPropertySet(pShapes));
    pShapes->ReleaseReference();
    ScriptLog::Take();
    EXPECT_EQ(Call("EventDisableTrapDoorCollision", Hatch), 1);
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"EnableTraceRay:Hatch:0", "EnableCollision:Hatch:0"}));
    EXPECT_TRUE(pShapes->GetIgnoredByTraceRay()) << "rays fall through the open hatch";
    EXPECT_EQ(Call("EventEnableTrapDoorCollision", Hatch), 1);
    EXPECT_EQ(ScriptLog::Take(), (std::vector<std::string>{"EnableTraceRay:Hatch:1", "EnableCollision:Hatch:1"}));
    EXPECT_FALSE(pShapes->GetIgnoredByTraceRay());

    struct SCase
    {
        char const * m_pcState;
        int          m_iMovement;
        bool         m_bFires;
    } const arrCases[] = {{"On", 0, true}, {"On", 1, true},  {"On", 2, true},
                          {"On", 4, true}, {"On", 3, false}, {"Off", 1, false}};
    int iCase          = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Stepper" + std::to_string(iCase++);
        Entity const      Trigger = Trap(("Trigger" + strName).c_str(), {"On", "Off"}, Case.m_pcState);
        Entity const      Walking = Walker(strName.c_str(), Case.m_iMovement);
        ScriptLog::Take();
        EXPECT_EQ(Call("OnIntersectsNPCWalkTrigger", Trigger, Walking), 1);
        EXPECT_EQ(Logged("Trigger").size(), Case.m_bFires ? 1u : 0u) << Case.m_pcState << " " << Case.m_iMovement;
    }
}

// The dialogue camera switches to the dialogue page mode; when it stops,
// the user's own mode comes back unless the talk ended in a trade.
TEST_F(Traps, DialogueCameraPageMode)
{
    Panelkit::SetPageMode(1, true);
    EXPECT_EQ(Call("OnStart_DialogCamera", None), 1);
    EXPECT_EQ(Panelkit::GetPageMode(), 3);
    EXPECT_EQ(Call("OnStop_DialogCamera", None), 1);
    EXPECT_EQ(Panelkit::GetPageMode(), 1);

    Call("OnStart_DialogCamera", None);
    m_Hud.Open(gEHudPage_Trade);
    ASSERT_TRUE(Panelkit::IsPageVisible(gEHudPage_Trade));
    Call("OnStop_DialogCamera", None);
    EXPECT_EQ(Panelkit::GetPageMode(), 3) << "the trade keeps its mode";
}

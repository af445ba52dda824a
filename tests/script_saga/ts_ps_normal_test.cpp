// The player's ordinary state: what its entry sets up (page, input script,
// camera, focus, hands), the requests its loop carries out, and the input
// scripts of walking and interacting.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/animation2/ts_animation_ps.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class PlayerNormal : public CReactionWorld
    {
    protected:
        PlayerNormal()
            : CReactionWorld({"IsInPlayerParty", "EquipBestWeapons", "Reset", "OnQuestChange", "_AI_StandUp",
                              "_AI_HoldInventoryItems", "SetCurrentDestinationPoint", "OnAction_Inventory",
                              "OnAction_Log", "OnAction_Equipment"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            m_Self = Hero();
            Add<eCAnimation_PS>(m_Self);
            // The hands' wish, as the hold command got it.
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * pArgs = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
                scriptworld::CallLog().push_back("Hold:" + std::to_string(pArgs ? pArgs->LeftStack : -9) + ":" +
                                                 std::to_string(pArgs ? pArgs->RightStack : -9));
                return TSTrue;
            };
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            Input::SetActionKeyScript(bCString("OnPlayerGameKeyPressed"));
            Focus::Forget();
            ScriptModuleState::Reset();
            gSPlayerActionBuffer::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }

        // One frame of the player's unit.
        void Frame()
        {
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }
        void Enter(char const * a_pcState)
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString(a_pcState));
            Frame();
        }
        std::string State() const { return Routine(m_Self)->GetCurrentState().GetText(); }
        // The camera and rendering lines of the log since the last look.
        static std::vector<std::string> CameraLines()
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.rfind("SetCameraTarget:", 0) == 0 || strLine.rfind("SetCurrentCameraByName:", 0) == 0 ||
                    strLine.rfind("EnableRendering:", 0) == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }
        TSI32 Held(char const * a_pcName, gEItemUseType a_enuUse, gESlot a_enuSlot)
        {
            MakeItem(a_pcName, a_enuUse);
            TSI32 const iStack = PSInventory(m_Self).AssureItems(Template(bCString(a_pcName)), 1, gEStackType_Normal);
            static_cast<gCInventory_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory))
                ->GetStack(iStack)
                ->SetSlot(a_enuSlot);
            return iStack;
        }
        TSI32 Handle(char const * a_pcScript, TSU32 a_u32Key, TSU32 a_u32Kind)
        {
            gSPlayerActionBuffer::Clear(m_Self);
            Input::SetActionEvent(gSAction(a_u32Key, a_u32Kind, 1.0f));
            return Call(a_pcScript, m_Self);
        }
        TSI32 Queued() const { return gSPlayerActionBuffer::GetAction(m_Self); }

        Entity m_Self;
    };
} // namespace

// The entry: the game page, the walking input script, the camera on the
// player, the focus mode "interact", stand up, the hands, then the loop.
// The first-person view hides the player and wins over the free camera.
TEST_F(PlayerNormal, EntrySetsTheScene)
{
    ScriptLog::Take();
    Enter("PS_Normal");
    EXPECT_TRUE(gCHudSystem2::GetInstance()->IsPageOpen(gEHudPage_Game));
    EXPECT_EQ(Input::GetActionKeyScript(), bCString("OnNormalHandleInput"));
    EXPECT_EQ(Focus::GetFocusMode(), bCString("interact"));
    EXPECT_EQ(CameraLines(), (std::vector<std::string>{"SetCameraTarget:PC_Hero:PC_Hero",
                                                       "SetCurrentCameraByName:PC_Hero:cam_normal:0"}));
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"_AI_StandUp", "Hold:-1:-1", "SetCurrentDestinationPoint:PC_Hero:None:0"}));
    EXPECT_EQ(Routine(m_Self)->AIGetTaskCallback(), bCString("OnPlayer"));
    EXPECT_EQ(State(), "PS_Normal_Loop");

    ScriptModuleState::Get().m_bFreeCamera = true;
    Enter("PS_Normal");
    EXPECT_EQ(CameraLines(),
              (std::vector<std::string>{"SetCameraTarget:PC_Hero:None", "SetCurrentCameraByName:PC_Hero:cam_free:0"}));
    ScriptModuleState::Get().m_bFirstPersonCamera = true;
    Enter("PS_Normal");
    EXPECT_EQ(CameraLines(), (std::vector<std::string>{"SetCameraTarget:PC_Hero:PC_Hero",
                                                       "SetCurrentCameraByName:PC_Hero:cam_firstperson:0",
                                                       "EnableRendering:PC_Hero:0"}));
}

// A drawn weapon is put away on entry; a torch or a carried thing stays in
// the hands.
TEST_F(PlayerNormal, EntryPutsAWeaponAway)
{
    TSI32 const iSword = Held("It_Sword", gEItemUseType_1H, gESlot_RightHand);
    Enter("PS_Normal");
    EXPECT_EQ(CallsOf("Hold"), (std::vector<std::string>{"Hold:-1:-1"}));
    static_cast<gCInventory_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory))
        ->GetStack(iSword)
        ->SetSlot(gESlot_None);
    TSI32 const iTorch = Held("It_Torch", gEItemUseType_Torch, gESlot_LeftHand);
    Calls();
    Enter("PS_Normal");
    EXPECT_EQ(CallsOf("Hold"), (std::vector<std::string>{"Hold:" + std::to_string(iTorch) + ":-1"}));
}

// The loop takes the request from the buffer and carries it out: the
// jumps and side steps switch the state, the quick slots and pages call
// their scripts, every other request is dropped.
TEST_F(PlayerNormal, LoopCarriesOutTheRequest)
{
    struct SCase
    {
        TSI32        m_iRequest;
        char const * m_pcState; // the state after the frame
        char const * m_pcCall;  // the script it called, if any
    };
    SCase const arrCases[] = {
        {8, "PS_JumpBack", nullptr},
        {9, "PS_StrafeLeft", nullptr},
        {10, "PS_StrafeRight", nullptr},
        {20, "PS_Jump", nullptr},
        {21, "PS_JumpUp", nullptr},
        {36, "PS_Normal_Loop", "OnAction_Inventory:PC_Hero:None:0"},
        {38, "PS_Normal_Loop", "OnAction_Log:PC_Hero:None:0"},
        {39, "PS_Normal_Loop", "OnAction_Equipment:PC_Hero:None:0"},
        {15, "PS_Normal_Loop", nullptr},
        {0, "PS_Normal_Loop", nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE("request " + std::to_string(Case.m_iRequest));
        Enter("PS_Normal");
        ASSERT_EQ(State(), "PS_Normal_Loop");
        Calls();
        gSPlayerActionBuffer::SetAction(m_Self, Case.m_iRequest);
        Frame();
        EXPECT_EQ(Queued(), 0) << "the request was taken";
        EXPECT_EQ(State(), Case.m_pcState);
        std::vector<std::string> arrExpected;
        if (Case.m_pcCall)
            arrExpected.push_back(Case.m_pcCall);
        std::vector<std::string> arrPages;
        for (std::string const & strCall : Calls())
            if (strCall.rfind("OnAction_", 0) == 0)
                arrPages.push_back(strCall);
        EXPECT_EQ(arrPages, arrExpected);
    }

    // The weapon key's request reaches the quick slot with -1: the melee
    // weapon (slot 0, never taken up before).
    Enter("PS_Normal");
    gSPlayerActionBuffer::SetAction(m_Self, 24);
    Frame();
    EXPECT_EQ(Routine(m_Self)->GetCurrentTask(), bCString("PS_Melee"));
}

// Walking input: the gate first, then the primary key asks for the
// interaction (not while a page other than the map is browsed), the
// secondary key for the left hand; both are consumed. The rest goes to the
// key handler, whose answer stands.
TEST_F(PlayerNormal, NormalInput)
{
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 22);
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_PrimaryAction, gEActionKind_Released), 1);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_SecondaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 23);
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_MoveForward, gEActionKind_Held), 0) << "the key handler's";
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_Map, gEActionKind_Held), 1) << "the key handler's";
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_Inventory, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 36);

    gCHudSystem2::GetInstance()->Open(gEHudPage(5));
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 22) << "browsing the map";
    gCHudSystem2::GetInstance()->Close(gEHudPage(5));
    gCHudSystem2::GetInstance()->Open(gEHudPage(2));
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_PrimaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 0) << "browsing the inventory";
    gCHudSystem2::GetInstance()->Close(gEHudPage(2));

    Routine(m_Self)->SetAIMode(gEAIMode_Down);
    EXPECT_EQ(Handle("OnNormalHandleInput", gEActionKey_MoveForward, gEActionKind_Pressed), 1) << "the gate swallows";
    EXPECT_EQ(Handle("OnNormalHandleInputNoMovement", gEActionKey_MoveForward, gEActionKind_Pressed), 1);
    Routine(m_Self)->SetAIMode(gEAIMode_Routine);
    EXPECT_EQ(Handle("OnNormalHandleInputNoMovement", gEActionKey_MoveForward, gEActionKind_Pressed), 1);
}

// While an interaction runs every action is consumed; a press of the
// secondary key asks to stop.
TEST_F(PlayerNormal, InteractInput)
{
    EXPECT_EQ(Handle("OnInteractHandleInput", gEActionKey_MoveForward, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Handle("OnInteractHandleInput", gEActionKey_SecondaryAction, gEActionKind_Held), 1);
    EXPECT_EQ(Queued(), 0);
    EXPECT_EQ(Handle("OnInteractHandleInput", gEActionKey_SecondaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(Queued(), 23);
}

// The focus in the mode "interact": a living character high, one knocked
// down normal, a dead one without loot not at all; a dropped item high, one
// lying where it belongs normal; any other object normal while nobody uses
// it.
TEST_F(PlayerNormal, FocusPriority)
{
    struct SCase
    {
        gEAIMode m_enuMode;
        TSI32    m_iPriority;
    };
    for (SCase const & Case :
         {SCase{gEAIMode_Routine, 4}, SCase{gEAIMode_Attack, 4}, SCase{gEAIMode_Down, 3}, SCase{gEAIMode_Dead, 0}})
    {
        Entity const Candidate = Fighter("Candidate", gESpecies_Human, gEGuild_None, Case.m_enuMode);
        EXPECT_EQ(Call("OnGetNormalFocusPriority", Candidate), Case.m_iPriority) << "mode " << Case.m_enuMode;
    }
    Entity const Sword(Make("It_Sword"));
    Add<gCItem_PS>(Sword);
    EXPECT_EQ(Call("OnGetNormalFocusPriority", Sword), 3);
    PSItem(Sword).SetDropped(true);
    EXPECT_EQ(Call("OnGetNormalFocusPriority", Sword), 4);
    EXPECT_EQ(Call("OnGetNormalFocusPriority", Make("Barrel")), 3);
}

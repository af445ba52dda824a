// The player's key handler: what each action key and kind of event
// answers and asks of the player states, the key timing rules of the side
// steps and jumps, the gate of the player-state input scripts, the paused
// handler, the quick slots and quick save.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/gui/resources/window/ts_console2.h"
#include "game/combat/ts_combatenums.h"
#include "game/input/ts_actionadmin.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "tests/script_saga/ts_scriptworld.h"

namespace
{
    class PlayerKeys : public CScriptWorld
    {
    protected:
        PlayerKeys() : CScriptWorld({"OnAction_Inventory", "OnAction_Log", "OnAction_Equipment"}) {}

        void SetUp() override
        {
            CScriptWorld::SetUp();
            gSPlayerActionBuffer::Reset();
            m_Hero = Player();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            Panelkit::SetConsoleVisible(false);
            PSCharacterMovement::ForgetWishes();
            gSPlayerActionBuffer::Reset();
            m_Hero = None;
            CScriptWorld::TearDown();
        }

        static gCActionAdmin & Keys() { return *gCActionAdmin::GetInstance(); }

        // The script's answer to the event, the player's action buffer
        // emptied first.
        TSI32 Press(char const * a_pcScript, TSU32 a_u32Key, TSU32 a_u32Kind, float a_fTime = 1.0f)
        {
            gSPlayerActionBuffer::Clear(m_Hero);
            Input::SetActionEvent(gSAction(a_u32Key, a_u32Kind, a_fTime));
            return Call(a_pcScript, m_Hero);
        }
        TSI32 Queued() const { return gSPlayerActionBuffer::GetAction(m_Hero); }

        // The key held for that long and released, then the time passing.
        static void Tap(gEActionKey a_enuKey, float a_fHeld, float a_fAfter)
        {
            Keys().KeyPressed(a_enuKey);
            Keys().PreProcess(0.0f);
            Keys().PostProcess();
            Keys().PreProcess(a_fHeld);
            Keys().PostProcess();
            Keys().KeyReleased(a_enuKey);
            Keys().PreProcess(0.0f);
            Keys().PostProcess();
            Keys().PreProcess(a_fAfter);
            Keys().PostProcess();
        }
        // The player able to jump, and the climb mode his movement finds.
        void CanJump(int a_iClimbMode)
        {
            PSCharacterMovement::SJumpReport Report;
            Report.m_iClimbMode = a_iClimbMode;
            PSCharacterMovement::SetReport(m_Hero, Report);
        }
        void HoldInRightHand(gEItemUseType a_enuUseType)
        {
            gCInventory_PS * pInventory =
                static_cast<gCInventory_PS *>(m_Hero.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            if (!pInventory)
                pInventory = Add<gCInventory_PS>(m_Hero);
            TSI32 const iStack =
                pInventory->CreateItems(MakeItemTemplate("It_Held", a_enuUseType), 1, gEStackType_Normal);
            pInventory->GetStack(iStack)->SetSlot(gESlot_RightHand);
        }
        bCString                        Task() const { return Routine(m_Hero)->GetCurrentTask(); }
        static std::vector<std::string> LinesStartingWith(std::string const & a_strPrefix)
        {
            std::vector<std::string> arrLines;
            for (std::string const & strLine : ScriptLog::Take())
                if (strLine.compare(0, a_strPrefix.size(), a_strPrefix) == 0)
                    arrLines.push_back(strLine);
            return arrLines;
        }

        Entity m_Hero;
    };
} // namespace

// Every action key with every kind of event, no key held and no key
// released before: the answer (1 consumed, 0 handed on) and what a press
// asks of the player states. The forward, turn and side keys always go on;
// every other key's held and released events are consumed; a press or an
// axis event goes on after its request.
TEST_F(PlayerKeys, KeyTable)
{
    struct SRow
    {
        TSU32 m_u32Key;
        TSI32 m_iPressed, m_iReleased, m_iHeld, m_iAxis;
        TSI32 m_iRequest;
    };
    static SRow const s_arrRows[] = {
        {gEActionKey_Undefined, 0, 1, 1, 0, 0},
        {gEActionKey_MoveForward, 0, 0, 0, 0, 0},
        {gEActionKey_MoveBackward, 0, 0, 0, 0, 0},
        {gEActionKey_MoveLeft, 0, 0, 0, 0, 0},
        {gEActionKey_MoveRight, 0, 0, 0, 0, 0},
        {gEActionKey_MoveUp, 0, 1, 1, 0, 0},
        {gEActionKey_MoveDown, 0, 1, 1, 0, 0},
        {gEActionKey_TurnLeft, 0, 0, 0, 0, 0},
        {gEActionKey_TurnRight, 0, 0, 0, 0, 0},
        {gEActionKey_TurnUp, 0, 1, 1, 0, 0},
        {gEActionKey_TurnDown, 0, 1, 1, 0, 0},
        {gEActionKey_ZoomIn, 0, 1, 1, 0, 0},
        {gEActionKey_ZoomOut, 0, 1, 1, 0, 0},
        {gEActionKey_LookBack, 0, 1, 1, 0, 0},
        {gEActionKey_Walk, 0, 1, 1, 0, 0},
        {gEActionKey_WeaponMode, 0, 1, 1, 0, 24},
        {gEActionKey_PrimaryAction, 0, 1, 1, 0, 0},
        {gEActionKey_SecondaryAction, 0, 1, 1, 0, 0},
        {18, 0, 1, 1, 0, 34},
        {19, 0, 1, 1, 0, 25},
        {20, 0, 1, 1, 0, 26},
        {21, 0, 1, 1, 0, 27},
        {22, 0, 1, 1, 0, 28},
        {23, 0, 1, 1, 0, 29},
        {24, 0, 1, 1, 0, 30},
        {25, 0, 1, 1, 0, 31},
        {26, 0, 1, 1, 0, 32},
        {27, 0, 1, 1, 0, 33},
        {gEActionKey_QuickBar, 0, 1, 1, 0, 35},
        {gEActionKey_Inventory, 0, 1, 1, 0, 36},
        {gEActionKey_Map, 0, 1, 1, 0, 37},
        {gEActionKey_Log, 0, 1, 1, 0, 38},
        {gEActionKey_Equipment, 0, 1, 1, 0, 39},
        {gEActionKey_Escape, 0, 1, 1, 0, 0},
        {gEActionKey_QuickSave, 0, 1, 1, 0, 0},
        {gEActionKey_QuickLoad, 0, 1, 1, 0, 0},
    };
    ASSERT_EQ(std::size(s_arrRows), static_cast<size_t>(gEActionKey_Count));
    for (SRow const & Row : s_arrRows)
    {
        SCOPED_TRACE("key " + std::to_string(Row.m_u32Key));
        EXPECT_EQ(Press("OnPlayerGameKeyPressed", Row.m_u32Key, gEActionKind_Pressed), Row.m_iPressed);
        EXPECT_EQ(Queued(), Row.m_iRequest);
        EXPECT_EQ(Press("OnPlayerGameKeyPressed", Row.m_u32Key, gEActionKind_Released), Row.m_iReleased);
        EXPECT_EQ(Queued(), 0);
        EXPECT_EQ(Press("OnPlayerGameKeyPressed", Row.m_u32Key, gEActionKind_Held), Row.m_iHeld);
        EXPECT_EQ(Queued(), 0);
        EXPECT_EQ(Press("OnPlayerGameKeyPressed", Row.m_u32Key, gEActionKind_Axis), Row.m_iAxis);
        EXPECT_EQ(Queued(), Row.m_iRequest);
    }
}

// A double tap of a side key asks for its move unless one of the other
// move keys is held; the pause and the hold before must both be short.
TEST_F(PlayerKeys, DoubleTapsAskForSideSteps)
{
    Tap(gEActionKey_MoveLeft, 0.1f, 0.0f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveLeft, gEActionKind_Pressed, 0.1f), 0);
    EXPECT_EQ(Queued(), 9);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveLeft, gEActionKind_Pressed, 0.25f), 0);
    EXPECT_EQ(Queued(), 0) << "the pause was too long";

    Keys().KeyPressed(gEActionKey_MoveForward);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveLeft, gEActionKind_Pressed, 0.1f), 0);
    EXPECT_EQ(Queued(), 0) << "forward is held";
    Keys().KeyReleased(gEActionKey_MoveForward);

    Tap(gEActionKey_MoveRight, 0.1f, 0.0f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveRight, gEActionKind_Pressed, 0.1f), 0);
    EXPECT_EQ(Queued(), 10);
    Tap(gEActionKey_MoveBackward, 0.1f, 0.0f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveBackward, gEActionKind_Pressed, 0.1f), 0);
    EXPECT_EQ(Queued(), 8);
    Tap(gEActionKey_MoveBackward, 0.3f, 0.0f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveBackward, gEActionKind_Pressed, 0.1f), 0);
    EXPECT_EQ(Queued(), 0) << "held too long before";
}

// The jump key: with forward held a jump (or a climb where the movement
// finds a ledge); otherwise a side key held or released under 0.1 s ago
// turns it into that side's move; the beast form neither jumps nor climbs.
TEST_F(PlayerKeys, JumpKey)
{
    CanJump(0);
    Tap(gEActionKey_MoveLeft, 0.3f, 0.05f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 9) << "left released 0.05 s ago";
    Tap(gEActionKey_MoveLeft, 0.3f, 0.15f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 20) << "released 0.15 s ago: a jump";
    Tap(gEActionKey_MoveRight, 0.3f, 0.05f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 10);
    Keys().KeyPressed(gEActionKey_MoveBackward);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 10) << "right was released 0.05 s ago, which counts before backward";
    Keys().PreProcess(0.2f);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 8) << "backward held";
    Keys().KeyPressed(gEActionKey_MoveForward);
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 20) << "forward held: a jump whatever else is held";
    Keys().KeyReleased(gEActionKey_MoveBackward);

    for (int const iClimb : {1, 2, 3})
    {
        CanJump(iClimb);
        EXPECT_EQ(Call("OnPlayerJump", m_Hero), 1);
        EXPECT_EQ(Queued(), 21) << "climb mode " << iClimb;
        gSPlayerActionBuffer::Clear(m_Hero);
    }
    PSCharacterMovement::SJumpReport NoJump;
    NoJump.m_bCanJump = false;
    PSCharacterMovement::SetReport(m_Hero, NoJump);
    EXPECT_EQ(Call("OnPlayerJump", m_Hero), 1);
    EXPECT_EQ(Queued(), 0) << "cannot jump";

    CanJump(1);
    Npc(m_Hero)->SetSpecies(bTPropertyContainer<gESpecies>(gESpecies_Ashbeast));
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    EXPECT_EQ(Queued(), 0) << "the beast form";
    Keys().KeyReleased(gEActionKey_MoveForward);
}

// The gate: a player down or dead takes only the quick load key, even with
// the console open; otherwise falling or the console stop every key.
TEST_F(PlayerKeys, CanHandleInput)
{
    EXPECT_EQ(Press("CanHandleInput", gEActionKey_Map, gEActionKind_Pressed), 1);
    // The application's console, which shows only in its advanced test
    // mode.
    eCConsole2 & Console = m_Game.App().GetConsole2();
    ASSERT_TRUE(Console.IsValid());
    Panelkit::SetConsoleVisible(true);
    EXPECT_FALSE(Console.IsVisible()) << "outside the advanced test mode";
    EXPECT_EQ(Press("CanHandleInput", gEActionKey_Map, gEActionKind_Pressed), 1);
    m_Game.App().SetAdvancedTestMode(TSTrue);
    Panelkit::SetConsoleVisible(true);
    EXPECT_TRUE(Console.IsVisible());
    EXPECT_TRUE(Panelkit::IsConsoleVisible());
    EXPECT_EQ(Press("CanHandleInput", gEActionKey_Map, gEActionKind_Pressed), 0);
    for (gEAIMode const enuMode : {gEAIMode_Down, gEAIMode_Dead})
    {
        Routine(m_Hero)->SetAIMode(enuMode);
        EXPECT_EQ(Press("CanHandleInput", gEActionKey_QuickLoad, gEActionKind_Pressed), 1);
        EXPECT_EQ(Press("CanHandleInput", gEActionKey_QuickSave, gEActionKind_Pressed), 0);
        EXPECT_EQ(Press("CanHandleInput", gEActionKey_Map, gEActionKind_Pressed), 0);
    }
}

// While the session is paused only the inventory, log and equipment keys
// do something; every other press goes on, every other event is consumed.
TEST_F(PlayerKeys, PausedHandler)
{
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Map, gEActionKind_Pressed), 0);
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Map, gEActionKind_Released), 1);
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Inventory, gEActionKind_Held), 1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Inventory, gEActionKind_Pressed), 1);
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Log, gEActionKind_Pressed), 1);
    EXPECT_EQ(Press("OnPlayerGameKeyPressedPaused", gEActionKey_Equipment, gEActionKind_Pressed), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnAction_Inventory:PC_Hero:None:0", "OnAction_Log:PC_Hero:None:0",
                                                 "OnAction_Equipment:PC_Hero:None:0"}));
    EXPECT_EQ(Queued(), 0);
}

// The weapon key's slot: the one last taken up (0 when never set) draws
// the melee weapon; with it drawn the player goes back to the plain state.
// The ranged slot takes the bow or crossbow state; the quick bar's slots
// are used through the interaction, a negative slot uses nothing.
TEST_F(PlayerKeys, QuickSlots)
{
    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, -1), 1);
    EXPECT_EQ(Task(), bCString("PS_Melee"));
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 0);
    HoldInRightHand(gEItemUseType_1H);
    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, -1), 1);
    EXPECT_EQ(Task(), bCString("PS_Normal")) << "the melee weapon was drawn";
    EXPECT_EQ(Routine(m_Hero)->GetAIMode().GetValue(), gEAIMode_Routine);

    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, 1), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("CurrentHoldQuickSlot")), 1);
    EXPECT_EQ(Task(), bCString("PS_CrossBow")) << "no bow in the ranged slot";
    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, -1), 1);
    EXPECT_EQ(Task(), bCString("PS_CrossBow")) << "the slot last taken up";

    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, 9), 0) << "nothing lies on the quick bar";
    ScriptLog::Take();
    InfoSystem::SetGameVariable(bCString("CurrentHoldQuickSlot"), -3);
    EXPECT_EQ(Call("PlayerUseQuickSlot", m_Hero, None, -1), 0);
    EXPECT_TRUE(LinesStartingWith("PlayerUseQuickSlot:").empty());
}

// A quick save stops the running tutorial event, starts the quick-save one
// and saves; never in a cut scene, while lockpicking, jumping or falling.
// The quick load key loads without a test of its own.
TEST_F(PlayerKeys, QuickSaveAndLoad)
{
    ScriptLog::Take();
    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_QuickSave, gEActionKind_Pressed), 0);
    std::vector<std::string> const arrSave = {"StopCurrentEvent:None:0", "StartEvent:None:quicksave:1",
                                              "QuickSave:None"};
    std::vector<std::string>       arrSeen;
    for (std::string const & strLine : ScriptLog::Take())
        if (strLine.rfind("StopCurrentEvent:", 0) == 0 || strLine.rfind("StartEvent:", 0) == 0 ||
            strLine.rfind("Quick", 0) == 0)
            arrSeen.push_back(strLine);
    EXPECT_EQ(arrSeen, arrSave);

    auto * pMovement = Add<gCCharacterMovement_PS>(m_Hero);
    for (gECharMovementMode const enuMode :
         {gECharMovementMode_Jump, gECharMovementMode_JumpUp, gECharMovementMode_Fall})
    {
        pMovement->SetMovementMode(enuMode);
        EXPECT_EQ(Call("OnQuickSave", None), 1);
        EXPECT_TRUE(LinesStartingWith("QuickSave:").empty()) << "movement mode " << enuMode;
    }
    pMovement->SetMovementMode(gECharMovementMode_Stand);
    EXPECT_EQ(Call("OnQuickSave", None), 1);
    EXPECT_EQ(LinesStartingWith("QuickSave:").size(), 1u);

    EXPECT_EQ(Press("OnPlayerGameKeyPressed", gEActionKey_QuickLoad, gEActionKind_Pressed), 0);
    EXPECT_EQ(LinesStartingWith("QuickLoad:"), (std::vector<std::string>{"QuickLoad:None"}));
}

// Through the game's action admin: a press of the inventory key reaches the
// handler with the player, which asks for the inventory and hands the key
// on; the forward key reaches the character control untouched.
TEST_F(PlayerKeys, ActionAdminCallsTheHandler)
{
    EXPECT_EQ(Keys().GetActionKeyScript().GetScriptName(), bCString("OnPlayerGameKeyPressed"));
    EXPECT_EQ(Keys().GetPauseActionKeyScript().GetScriptName(), bCString("OnPlayerGameKeyPressedPaused"));
    Keys().KeyPressed(gEActionKey_Inventory);
    Keys().PreProcess(0.016f);
    Keys().PostProcess();
    EXPECT_EQ(Queued(), 36);
    Keys().KeyReleased(gEActionKey_Inventory);
    Keys().PreProcess(0.016f);
    Keys().PostProcess();
}

// The scripts called for an entity without any component (a state entered
// before its entity was set up, a script named by data with a foreign
// entity) answer their nothing-done values and touch nothing.
TEST_F(PlayerKeys, ScriptsTolerateAnEntityWithoutComponents)
{
    Entity const Bare(Make("Bare"));
    Input::SetActionEvent(gSAction(gEActionKey_Inventory, gEActionKind_Pressed, 1.0f));
    struct SCase
    {
        char const * m_pcScript;
        TSI32        m_iAnswer;
    };
    for (SCase const & Case :
         {SCase{"CanHandleInput", 1}, SCase{"OnPlayerGameKeyPressed", 0}, SCase{"OnPlayerGameKeyPressedPaused", 1},
          SCase{"PlayerUseQuickSlot", 1}, SCase{"OnPlayerJump", 1}, SCase{"OnNormalHandleInput", 0},
          SCase{"OnMeleeHandleInput", 0}, SCase{"OnGetNormalFocusPriority", 3}, SCase{"OnGetMeleeFocusPriority", 0},
          SCase{"CanFinish", 0}, SCase{"DoDamage", 0}, SCase{"DoSwordDamage", 0}, SCase{"DoArrowDamage", 0},
          SCase{"DoPhysicalDamage", 0}})
        EXPECT_EQ(Call(Case.m_pcScript, Bare, Bare), Case.m_iAnswer) << Case.m_pcScript;
}

// End to end through the game's keys: two taps of the side key 0.1 s apart
// ask for the side step.
TEST_F(PlayerKeys, DoubleTapThroughTheActionAdmin)
{
    Tap(gEActionKey_MoveLeft, 0.1f, 0.1f);
    Keys().KeyPressed(gEActionKey_MoveLeft);
    Keys().PreProcess(0.016f);
    Keys().PostProcess();
    EXPECT_EQ(Queued(), 9);
    Keys().KeyReleased(gEActionKey_MoveLeft);
    Keys().PreProcess(0.016f);
    Keys().PostProcess();
}

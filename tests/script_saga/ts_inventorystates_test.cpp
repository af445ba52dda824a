// The inventory and character page states: the page requests the loops
// hand on, and the character page's input that takes the movement keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the inventory and character page loops and input handlers on the hero, with the named
    // script functions recorded instead of carried out. A test puts a request in the player action
    // buffer or sets an input event, runs the script, then checks the return value, the buffer and
    // the recorded calls. Buffer and input event are reached through static calls, so they are
    // cleared around each test.
    class InventoryStates : public CReactionWorld
    {
    protected:
        InventoryStates()
            : CReactionWorld({"IsInPlayerParty", "OnPlayerGameKeyPressed", "OnAction_Inventory", "OnAction_Log",
                              "OnAction_Equipment"})
        {
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            gSPlayerActionBuffer::Reset();
            m_Self = Hero();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            gSPlayerActionBuffer::Reset();
            // The entity is let go before the base class tears down the world it belongs to.
            m_Self = None;
            CReactionWorld::TearDown();
        }
        // Starts the task first, then switches to its loop state, so that ProcessScript runs the
        // loop rather than the start of the task.
        void RunLoop(char const * a_pcTask, char const * a_pcLoop)
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString(a_pcTask));
            Routine(m_Self)->AISetState(bCString(a_pcLoop));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }

        Entity m_Self;
    };
} // namespace

// Both loops hand the page requests to the page scripts and drop the rest.
TEST_F(InventoryStates, PageRequests)
{
    struct SCase
    {
        TSI32        m_iRequest;
        char const * m_pcCall;
    };
    SCase const arrCases[] = {
        {36, "OnAction_Inventory:PC_Hero:None:0"},
        {38, "OnAction_Log:PC_Hero:None:0"},
        {39, "OnAction_Equipment:PC_Hero:None:0"},
        {9, nullptr},
        {22, nullptr},
    };
    for (char const * pcLoop : {"PS_Inventory_Loop", "PS_Equipment_Loop"})
        for (SCase const & Case : arrCases)
        {
            SCOPED_TRACE(std::string(pcLoop) + " " + std::to_string(Case.m_iRequest));
            // The parameter 12345 must not reach the page script: the expected calls all end in 0.
            gSPlayerActionBuffer::SetActionWithFirstParameter(m_Self, Case.m_iRequest, 12345);
            // The result is dropped on purpose; this empties the record, so calls from the
            // previous case are not counted again.
            Calls();
            // Index 3 is the first letter after "PS_": 'I' in "PS_Inventory_Loop", 'E' in
            // "PS_Equipment_Loop".
            RunLoop(pcLoop[3] == 'I' ? "PS_Inventory" : "PS_Equipment", pcLoop);
            EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 0);
            std::vector<std::string> arrPages;
            for (std::string const & strCall : Calls())
                if (strCall.compare(0, 9, "OnAction_") == 0)
                    arrPages.push_back(strCall);
            EXPECT_EQ(arrPages, Case.m_pcCall ? std::vector<std::string>{Case.m_pcCall} : std::vector<std::string>{});
        }
}

// On the character page the movement and turn keys are taken; the
// inventory page lets them through to the key handler.
TEST_F(InventoryStates, EquipmentInput)
{
    for (TSU32 const u32Key : {gEActionKey_MoveForward, gEActionKey_MoveBackward, gEActionKey_MoveLeft,
                               gEActionKey_MoveRight, gEActionKey_TurnLeft, gEActionKey_TurnRight})
    {
        Input::SetActionEvent(gSAction(u32Key, gEActionKind_Pressed, 1.0f));
        EXPECT_EQ(Call("OnEquipmentHandleInput", m_Self), 1) << u32Key;
        EXPECT_EQ(Call("OnInventoryHandleInput", m_Self), 0) << u32Key;
    }
    Input::SetActionEvent(gSAction(gEActionKey_PrimaryAction, gEActionKind_Pressed, 1.0f));
    // 7 differs from the 0 and 1 seen above, so getting it back shows that the key handler's own
    // answer is returned.
    Answer("OnPlayerGameKeyPressed", 7);
    EXPECT_EQ(Call("OnEquipmentHandleInput", m_Self), 7);
}

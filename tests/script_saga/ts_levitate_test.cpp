// The levitation state: what ends it (the cancel requests, landing, an
// anti-magic area) and its input, where "MoveUp" lifts only a levitating
// player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_scriptinput.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the levitation loop and its input handler on a hero who has a character movement
    // property set. The loop test starts the effect, arranges one reason to end it or none, runs
    // the loop and looks at the status effect, the action buffer and the logged events. The input
    // test sets the movement mode and feeds single key events to the handler. Both rely on SetUp
    // for an empty action buffer.
    class Levitate : public CReactionWorld
    {
    protected:
        Levitate() : CReactionWorld({"IsInPlayerParty", "OnPlayerGameKeyPressed", "SetCurrentDestinationPoint"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            gSPlayerActionBuffer::Reset();
            auto * pClock =
                static_cast<gCClock_PS *>(m_pWorld->World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
            // A fatal failure here leaves SetUp at once, and gtest then skips the test body, so
            // the null clock is never used.
            ASSERT_NE(pClock, nullptr);
            pClock->SetFactor(1.0f);
            pClock->SetHour(1);
            m_Self = Hero();
            Add<gCCharacterMovement_PS>(m_Self);
            ScriptLog::Take();
        }
        void TearDown() override
        {
            Input::ClearActionEvent();
            gSPlayerActionBuffer::Reset();
            m_Self = None;
            CReactionWorld::TearDown();
        }
        void RunLoop()
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString("PS_Levitate"));
            Routine(m_Self)->AISetState(bCString("PS_Levitate_Loop"));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }

        Entity m_Self;
    };
} // namespace

// The cancel requests end the effect (and the tutorial event), as does an
// anti-magic area or the end of the floating; otherwise it goes on.
TEST_F(Levitate, LoopEnds)
{
    struct SCase
    {
        TSI32        m_iRequest;
        bool         m_bAntimagic;
        bool         m_bFloating;
        bool         m_bEnds;
        char const * m_pcWhat;
    };
    // Each ending row has just one cause. "landed", for example, has no request and no anti-magic,
    // only a movement mode that is not levitating.
    SCase const arrCases[] = {
        {0, false, true, false, "floating on"},   {9, false, true, false, "another request"},
        {23, false, true, true, "secondary"},     {24, false, true, true, "weapon mode"},
        {0, true, true, true, "anti-magic area"}, {0, false, false, true, "landed"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcWhat);
        ASSERT_EQ(Call("StartLevitating", m_Self, None, 60), 1);
        // Set after StartLevitating so that the row decides the mode: 13 counts as levitating, 4
        // does not, as the next check confirms.
        PSCharacterMovement(m_Self).SetMovementMode(Case.m_bFloating ? 13 : 4);
        ASSERT_EQ(PSCharacterMovement(m_Self).IsLevitating(), Case.m_bFloating);
        Entity::SetInAreaWithProperty(m_Self, bCString("Antimagic"), Case.m_bAntimagic);
        // Request 0 stands for an empty buffer, so nothing is queued for those rows.
        if (Case.m_iRequest)
            gSPlayerActionBuffer::SetAction(m_Self, Case.m_iRequest);
        // Clears what starting the effect has logged, so only events from the loop are counted
        // below.
        ScriptLog::Take();
        RunLoop();
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 0) << "the request was taken";
        EXPECT_EQ(PSNpc(m_Self).HasStatusEffect(8), !Case.m_bEnds);
        std::vector<std::string> const arrStops = Logged("StopEvent");
        // Only the cancel requests 23 and 24 stop the tutorial event. Request 9 is below the
        // limit, and anti-magic or landing end the effect without a StopEvent.
        EXPECT_EQ(arrStops.size(), Case.m_iRequest >= 23 ? 1u : 0u);
        if (Case.m_iRequest >= 23)
        {
            EXPECT_EQ(arrStops[0], "StopEvent:None:levitateend:1");
        }
        // Rows that float on still have the effect here; it is ended and the area flag cleared so
        // the next row starts afresh.
        Call("StopLevitating", m_Self);
        Entity::SetInAreaWithProperty(m_Self, bCString("Antimagic"), false);
    }
}

// "MoveUp" goes to the character control only while levitating; the
// secondary key queues the cancel.
TEST_F(Levitate, Input)
{
    auto Handle = [this](TSU32 a_u32Key, TSU32 a_u32Kind)
    {
        Input::SetActionEvent(gSAction(a_u32Key, a_u32Kind, 1.0f));
        return Call("OnLevitateHandleInput", m_Self);
    };
    PSCharacterMovement(m_Self).SetMovementMode(4);
    EXPECT_EQ(Handle(gEActionKey_MoveUp, gEActionKind_Pressed), 1) << "not yet levitating: consumed";
    PSCharacterMovement(m_Self).SetMovementMode(13);
    EXPECT_EQ(Handle(gEActionKey_MoveUp, gEActionKind_Pressed), 0);
    // Releasing the key is consumed too, but queues nothing; only the press below puts 23 in the
    // buffer, the request that the "secondary" row of the loop test uses to end the effect.
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Released), 1);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 0);
    EXPECT_EQ(Handle(gEActionKey_SecondaryAction, gEActionKind_Pressed), 1);
    EXPECT_EQ(gSPlayerActionBuffer::GetAction(m_Self), 23);
}

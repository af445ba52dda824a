// The summoning states: a spell that cannot be paid fails, no target point
// puts the spell back unspent, and a new inferno sends the old one to
// decay before the spell is cast.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptfocus.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "game/interaction/ts_castinfo_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // Runs the summoning state on a hero who has the matching spell equipped, then reads the
    // outcome from his routine and the script log. SetUp builds the spell and equips it, and Run
    // starts a state by name and processes it at once. Whatever steers the state, such as stub
    // answers and the target point, therefore has to be set before Run.
    class Summon : public CReactionWorld
    {
    protected:
        Summon() : CReactionWorld({"IsInPlayerParty", "CanCast", "GetAttitude"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            m_Self                    = Hero();
            eCTemplateEntity * pSpell = MakeItemTemplate("It_Spell_Inferno", gEItemUseType_Cast);
            auto *             pCast  = new gCCastInfo_PS;
            pCast->SetStartTask(bCString("PS_Summon_Inferno"));
            pSpell->AddPropertySet(pCast);
            pCast->ReleaseReference();
            auto * pInventory =
                static_cast<gCInventory_PS *>(m_Self.GetInstance()->GetPropertySet(eEPropertySetType_Inventory));
            pInventory->EquipStack(pInventory->CreateItems(pSpell, 1, gEStackType_Normal));
            // A negative index would mean that slot 10 holds no stack; the assertion then stops
            // the test before its body runs.
            ASSERT_GE(PSInventory(m_Self).GetEquipSlotStack(10), 0);
            // Drops the lines logged while equipping, so the tests read only what the state itself
            // logs.
            ScriptLog::Take();
        }
        void TearDown() override
        {
            // A target point set by one test must not reach the next: Checks relies on having
            // none.
            Focus::Forget();
            m_Self = None;
            CReactionWorld::TearDown();
        }
        void Run(char const * a_pcState)
        {
            StartAIState(m_Self, None, gEAIMode_Routine, bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(m_Self)->GetSPU();
            Unit.SetSelfEntity(m_Self.GetInstance());
            Unit.ProcessScript();
        }

        Entity m_Self;
    };
} // namespace

// The checks come before anything is paid.
TEST_F(Summon, Checks)
{
    // CanCast has no answer yet, which the state takes as a refusal.
    Run("PS_Summon_Inferno");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Summon_Fail"));
    Answer("CanCast", 1);
    Run("PS_Summon_Inferno");
    EXPECT_EQ(Routine(m_Self)->GetCurrentState(), bCString("PS_Cast")) << "no target point";
    // The log has not been taken since SetUp, so this covers both runs.
    EXPECT_TRUE(Logged("Consume").empty());
}

// With a target point the spell is paid and the old inferno decays.
TEST_F(Summon, OldInfernoDecays)
{
    Answer("CanCast", 1);
    Entity const Old = Fighter("Inferno", gESpecies_Human, gEGuild_None, gEAIMode_Sender);
    Focus::SetTestTargetPoint(bCVector(0.0f, 0.0f, 500.0f));
    Run("PS_Summon_Inferno");
    std::vector<std::string> const arrLog = ScriptLog::Take();
    // Matches by prefix, leaving the rest of the line open; the count of 1 also rules out paying
    // twice.
    EXPECT_EQ(std::count_if(arrLog.begin(), arrLog.end(),
                            [](std::string const & a_strLine) { return a_strLine.rfind("Consume:PC_Hero:", 0) == 0; }),
              1);
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "Decay:Inferno"), arrLog.end());
    EXPECT_EQ(Routine(Old)->GetCurrentTask(), bCString("ZS_Decay"));
}

// The conjured creatures: the inferno strikes its victims in turn (each
// once a second, 1000 / n ms apart, a full second with none), and the
// light floats 300 above the player, kept 20 below his ceiling, until the
// player is transformed.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "game/combat/ts_damage_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    // The three scripts named in the constructor are the ones the tests steer or observe: two get
    // their answers set, and the calls of DoDamage are read back.
    class Conjured : public CReactionWorld
    {
    protected:
        Conjured() : CReactionWorld({"IsInPlayerParty", "DoDamage", "IsPlayerTransformed"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            // Ceilings are set through a static function and not held by the fixture, so they are
            // dropped both here and in TearDown; otherwise one test's ceiling could reach the
            // next.
            PSCharacterMovement::ForgetTestCeilings();
            m_Player = Hero();
            ScriptLog::Take();
        }
        void TearDown() override
        {
            PSCharacterMovement::ForgetTestCeilings();
            m_Player = None;
            CReactionWorld::TearDown();
        }
        // Enters the state afresh and processes the script once, so a test sees the effect of a
        // single pass and not of a running loop.
        static void Run(Entity const & a_Self, gEAIMode a_enuMode, char const * a_pcState)
        {
            StartAIState(a_Self, None, a_enuMode, bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
        Entity Inferno()
        {
            Entity const Result  = Fighter("Inferno");
            auto *       pDamage = Add<gCDamage_PS>(Result);
            // The strike goes through this script, which is why the test can count hits as calls
            // of DoDamage.
            pDamage->SetDamageScript(eCScriptProxyScript(bCString("DoDamage")));
            return Result;
        }

        Entity m_Player;
    };
} // namespace

// The wait between strikes by the number of victims within 500 cm; the
// player, his party and those farther away are spared.
TEST_F(Conjured, InfernoStrikes)
{
    struct SCase
    {
        int          m_iVictims;
        char const * m_pcWait;
    };
    // The division drops the remainder: 1000 / 3 gives 333 and 1000 / 7 gives 142. Zero victims
    // must not reach the division and gets the full 1000.
    for (SCase const Case : {SCase{3, "Wait:Inferno:333"}, SCase{1, "Wait:Inferno:1000"}, SCase{0, "Wait:Inferno:1000"},
                             SCase{7, "Wait:Inferno:142"}})
    {
        SCOPED_TRACE(Case.m_iVictims);
        // Even seven victims end at x = 160, well inside the range, while Far stands at 600.
        // Friend is the nearest at 50, so only the party answer for that name spares him.
        for (int i = 0; i < Case.m_iVictims; ++i)
            Fighter(("Victim" + std::to_string(i)).c_str(), gESpecies_Human, gEGuild_None, gEAIMode_Routine,
                    bCVector(100.0f + 10.0f * static_cast<float>(i), 0.0f, 0.0f));
        Fighter("Far", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(0.0f, 0.0f, 600.0f));
        AnswerFor("IsInPlayerParty", "Friend", 1);
        Fighter("Friend", gESpecies_Human, gEGuild_None, gEAIMode_Routine, bCVector(50.0f, 0.0f, 0.0f));
        Entity const Fire = Inferno();
        Calls();
        ScriptLog::Take();
        Run(Fire, gEAIMode_Sender, "ZS_Inferno_Loop");
        EXPECT_EQ(Logged("Wait"), std::vector<std::string>{Case.m_pcWait});
        std::vector<std::string> const arrHits = CallsOf("DoDamage");
        // One pass strikes one victim however many are in range.
        ASSERT_EQ(arrHits.size(), Case.m_iVictims > 0 ? 1u : 0u);
        if (Case.m_iVictims > 0)
        {
            // The 21 characters stop before the victim's number, so any victim may be first, but a
            // hit on Friend, Far or the player fails.
            EXPECT_EQ(arrHits[0].substr(0, 21), "DoDamage:Inferno:Vict");
            EXPECT_EQ(static_cast<TSI32>(PSRoutine(Fire).PropertyStatePosition), 1);
        }
        // The cases share one world. Without this removal the three victims of the first case
        // would still count in the second, making four and a wait of 250 instead of 1000.
        Entity::ClearEntityLists();
        for (Entity Npc : Entity::GetNPCs())
            if (Npc != m_Player)
                Npc.Kill();
    }
}

// The light's goal is 300 above the player, never above his ceiling less
// 20; a half-second frame reaches it; the player's transformation ends it.
TEST_F(Conjured, Light)
{
    Add<gCCharacterMovement_PS>(m_Player);
    struct SCase
    {
        float        m_fCeiling;
        char const * m_pcMove;
    };
    // With the ceiling at 1000 the limit is 980, so the 300 stands; at 250 the limit is 230, which
    // is lower and wins.
    for (SCase const Case : {SCase{1000.0f, "MoveTo:Light:0:300:0"}, SCase{250.0f, "MoveTo:Light:0:230:0"}})
    {
        PSCharacterMovement::SetTestCeilingY(m_Player, Case.m_fCeiling);
        Entity const Light = Character("Light", gEAIMode_None);
        Entity::InjectFrameTime(0.5f);
        Run(Light, gEAIMode_None, "ZS_Light_Loop");
        EXPECT_EQ(Logged("MoveTo"), std::vector<std::string>{Case.m_pcMove}) << Case.m_fCeiling;
    }
    Entity const Light = Character("Light", gEAIMode_None);
    // Set only after the moving cases, since a transformed player makes the light decay.
    Answer("IsPlayerTransformed", 1);
    Run(Light, gEAIMode_None, "ZS_Light_Loop");
    std::vector<std::string> const arrLog = ScriptLog::Take();
    EXPECT_NE(std::find(arrLog.begin(), arrLog.end(), "Decay:Light"), arrLog.end());
    EXPECT_EQ(Routine(Light)->GetCurrentTask(), bCString("ZS_Decay"));
}

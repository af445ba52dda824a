// The beast and sea-creature forms: the beast without claws ends at once,
// its loop starts the attacks the requests ask for; the sea creature
// turns back only where the player could stand.

#include <gtest/gtest.h>

#include <string>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_clock_ps.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    class CreatureStates : public CReactionWorld
    {
    protected:
        CreatureStates() : CReactionWorld({"IsInPlayerParty", "OnPlayerGameKeyPressed", "CanStrafe"}) {}
        void SetUp() override
        {
            CReactionWorld::SetUp();
            gSPlayerActionBuffer::Reset();
            auto * pClock =
                static_cast<gCClock_PS *>(m_pWorld->World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
            ASSERT_NE(pClock, nullptr);
            pClock->SetFactor(1.0f);
            pClock->SetHour(1);
        }
        void TearDown() override
        {
            gSPlayerActionBuffer::Reset();
            CReactionWorld::TearDown();
        }
        static void Run(Entity const & a_Self, char const * a_pcTask, char const * a_pcState, gEAIMode a_enuMode)
        {
            StartAIState(a_Self, None, a_enuMode, bCString(a_pcTask));
            if (a_pcState)
                Routine(a_Self)->AISetState(bCString(a_pcState));
            gCScriptProcessingUnit & Unit = Routine(a_Self)->GetSPU();
            Unit.SetSelfEntity(a_Self.GetInstance());
            Unit.ProcessScript();
        }
    };
} // namespace

// The routines start the forms' states in their AI modes.
TEST_F(CreatureStates, Routines)
{
    Entity const Beast = Fighter("BeastPlayer");
    EXPECT_EQ(Call("Rtn_Beast", Beast), 1);
    EXPECT_EQ(Routine(Beast)->GetCurrentTask(), bCString("PS_Beast"));
    EXPECT_EQ(PSRoutine::GetAIModeOf(Beast), gEAIMode_Attack);
    Entity const Nautilus = Fighter("NautilusPlayer");
    EXPECT_EQ(Call("Rtn_Nautilus", Nautilus), 1);
    EXPECT_EQ(Routine(Nautilus)->GetCurrentTask(), bCString("PS_Nautilus"));
    EXPECT_EQ(PSRoutine::GetAIModeOf(Nautilus), gEAIMode_Routine);
}

// Each form begins on the game screen in the plain page mode: the pages a
// transformed player may not open close, the inventory the scroll was read
// from among them (no key of the form would close it), each moved aside by
// its own page control (as the sample's pages name them) when the game
// screen opens.
TEST_F(CreatureStates, EachFormBeginsOnTheGameScreenWithThePlayersPagesClosed)
{
    struct SCase
    {
        char const * m_pcCreature;
        char const * m_pcTask;
        gEAIMode     m_enuMode;
    };
    struct SPage
    {
        gEHudPage    m_enuPage;
        char const * m_pcControl;
    };
    SPage const arrPages[] = {{gEHudPage_Inventory, "OnControl_Inventory"},
                              {gEHudPage_Character, "OnControl_Character"},
                              {gEHudPage_Log, "OnControl_Log"}};
    for (SPage const & Page : arrPages)
    {
        gCHudPage2 * pPage = m_Hud.FindPage(Page.m_enuPage);
        ASSERT_NE(pPage, nullptr) << Page.m_pcControl;
        pPage->SetPageControl(eCScriptProxyScript(bCString(Page.m_pcControl)));
    }
    for (SCase const & Case :
         {SCase{"BeastPlayer", "PS_Beast", gEAIMode_Attack}, SCase{"NautilusPlayer", "PS_Nautilus", gEAIMode_Routine}})
    {
        for (SPage const & Page : arrPages)
        {
            gEHudPage const enuPage = Page.m_enuPage;
            m_Hud.Close(gEHudPage_Game);
            m_Hud.Open(enuPage);
            ASSERT_TRUE(m_Hud.IsVisible(enuPage));
            Entity const Creature = Fighter(Case.m_pcCreature);
            Run(Creature, Case.m_pcTask, nullptr, Case.m_enuMode);
            EXPECT_FALSE(m_Hud.IsVisible(enuPage)) << Case.m_pcTask << " " << enuPage;
            EXPECT_TRUE(m_Hud.IsVisible(gEHudPage_Game)) << Case.m_pcTask << " " << enuPage;
            EXPECT_EQ(m_Hud.GetPageMode(), gEPageMode_UserMin) << Case.m_pcTask << " " << enuPage;
        }
    }
}

// A beast whose fists make no melee pair ends its form at once.
TEST_F(CreatureStates, BeastWithoutClaws)
{
    Entity const Beast = Fighter("BeastPlayer");
    Run(Beast, "PS_Beast", nullptr, gEAIMode_Attack);
    EXPECT_EQ(Routine(Beast)->GetCurrentState(), bCString("PS_Beast_End"));
}

// The beast loop's requests: the four attacks, the side steps; the rest
// is dropped.
TEST_F(CreatureStates, BeastLoop)
{
    struct SCase
    {
        TSI32        m_iRequest;
        char const * m_pcState;
    };
    SCase const arrCases[] = {
        {1, "PS_Beast_Attack"},      {3, "PS_Beast_AttackRight"}, {4, "PS_Beast_AttackLeft"},
        {5, "PS_Beast_StormAttack"}, {9, "PS_StrafeLeft"},        {12, "PS_Beast_Loop"},
    };
    for (SCase const & Case : arrCases)
    {
        // The form is what the player steers.
        Entity const Beast = Fighter("BeastPlayer");
        gCSession::GetInstance()->SetPlayer(eCEntityProxy(Beast.GetInstance()));
        gSPlayerActionBuffer::SetAction(Beast, Case.m_iRequest);
        Run(Beast, "PS_Beast", "PS_Beast_Loop", gEAIMode_Attack);
        EXPECT_EQ(Routine(Beast)->GetCurrentState(), bCString(Case.m_pcState)) << Case.m_iRequest;
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(Beast), 0);
    }
}

// Over deep water (where the player cannot stand) the sea creature's
// cancel is dropped and the form goes on.
TEST_F(CreatureStates, NautilusStaysOverDeepWater)
{
    Entity const Player   = Hero();
    Entity       Nautilus = Fighter("NautilusPlayer");
    Nautilus.StartTakeOver();
    ASSERT_EQ(Entity::GetOriginalPlayer(), Player);
    ASSERT_EQ(Call("StartBerserker", Nautilus, None, 60), 1) << "a spell effect standing in for the form";
    for (TSI32 const iRequest : {23, 24})
    {
        gSPlayerActionBuffer::SetAction(Nautilus, iRequest);
        Run(Nautilus, "PS_Nautilus", "PS_Nautilus_Loop", gEAIMode_Routine);
        EXPECT_EQ(gSPlayerActionBuffer::GetAction(Nautilus), 0);
        EXPECT_TRUE(PSNpc(Nautilus).HasStatusEffect(8)) << iRequest;
    }
    EXPECT_EQ(Entity::GetPlayer(), Nautilus);
}

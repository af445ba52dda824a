// The scripting library's effects: the runtime effects an entity's effect
// component keeps in the game's effect system, the component switched on
// and off, the burned look, and the overlay image effect of the
// image-filter admin.

#include <string>
#include <vector>

#include "Scripts/Script/ts_pseffect.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "ts_effectstate.h"
#include "ts_scriptworld.h"

namespace
{
    class ScriptEffects : public CScriptWorld
    {
    protected:
        ScriptEffects() : CScriptWorld({}) {}
        void SetUp() override
        {
            CScriptWorld::SetUp();
            effectstate::Known({"eff_smoke", "eff_sparks", "eff_volcano"});
            effectstate::KnownImageEffects({"OverlayBlackScreen", "OverlayHit"});
        }
        static TSI32 RunningCount()
        {
            gCEffectSystem * pSystem = effectstate::System();
            return pSystem ? pSystem->GetRunningEffects().GetCount() : -1;
        }
    };
} // namespace

// A runtime effect runs at its entity from its start until it is stopped,
// once per name however often it is started; the stops end exactly the
// name given, or all of them.
TEST_F(ScriptEffects, RuntimeEffectsRunAtTheEntityUntilTheyAreStopped)
{
    Entity const Bridge(Make("Bridge"));
    Entity const Other(Make("Other"));
    effectstate::GiveEffects(Bridge);
    effectstate::GiveEffects(Other);
    ASSERT_TRUE(PSEffect(Bridge).IsValid());

    Bridge.StartRuntimeEffect(bCString("eff_smoke"));
    Bridge.StartRuntimeEffect(bCString("eff_smoke"));
    Bridge.StartRuntimeEffect(bCString("eff_sparks"));
    Other.StartRuntimeEffect(bCString("eff_smoke"));
    EXPECT_EQ(effectstate::RunningAt(Bridge), (std::vector<std::string>{"eff_smoke", "eff_sparks"}));
    EXPECT_EQ(effectstate::RunningAt(Other), std::vector<std::string>{"eff_smoke"});
    EXPECT_TRUE(PSEffect(Bridge).IsRuntimeEffectStarted(bCString("eff_smoke")));

    EXPECT_FALSE(PSEffect(Bridge).StopRuntimeEffect(bCString("EFF_SMOKE"), true)) << "the exact name";
    EXPECT_TRUE(PSEffect(Bridge).StopRuntimeEffect(bCString("eff_smoke"), true));
    EXPECT_EQ(effectstate::RunningAt(Bridge), std::vector<std::string>{"eff_sparks"});
    EXPECT_FALSE(PSEffect(Bridge).StopRuntimeEffect(bCString("eff_smoke"), true)) << "already stopped";

    Bridge.StartRuntimeEffect(bCString("eff_smoke"));
    EXPECT_EQ(effectstate::RunningAt(Bridge), (std::vector<std::string>{"eff_sparks", "eff_smoke"}));
    Bridge.StopAllRuntimeEffects();
    EXPECT_TRUE(effectstate::RunningAt(Bridge).empty());
    EXPECT_FALSE(PSEffect(Bridge).IsRuntimeEffectStarted(bCString("eff_sparks")));
    EXPECT_EQ(effectstate::RunningAt(Other), std::vector<std::string>{"eff_smoke"}) << "another entity's stay";
}

// Without an effect component, or for None, nothing starts anywhere and
// the wrapper's answers are false; a name the effect library does not know
// starts nothing either.
TEST_F(ScriptEffects, WithoutAComponentOrAKnownNameNothingRuns)
{
    Entity const Bare(Make("Bare"));
    Entity const Fitted(Make("Fitted"));
    effectstate::GiveEffects(Fitted);
    struct SCase
    {
        char const * m_pcWhat;
        Entity       m_Entity;
        char const * m_pcEffect;
    };
    for (SCase const & Case : {SCase{"no component", Bare, "eff_smoke"}, SCase{"None", None, "eff_smoke"},
                               SCase{"unknown name", Fitted, "eff_unknown"}})
    {
        Case.m_Entity.StartRuntimeEffect(bCString(Case.m_pcEffect));
        EXPECT_EQ(RunningCount(), 0) << Case.m_pcWhat;
        Case.m_Entity.StopAllRuntimeEffects();
        PSEffect Effect(Case.m_Entity);
        Effect.Start();
        Effect.Stop();
        EXPECT_FALSE(Effect.StopRuntimeEffect(bCString(Case.m_pcEffect), false)) << Case.m_pcWhat;
        EXPECT_EQ(RunningCount(), 0) << Case.m_pcWhat;
    }
    EXPECT_FALSE(PSEffect(Bare).IsValid());
    EXPECT_FALSE(PSEffect(None).IsValid());
    EXPECT_FALSE(PSEffect(Bare).StartRuntimeEffect(bCString("eff_smoke")));
    EXPECT_FALSE(PSEffect(Bare).StopAllRuntimeEffects());
    EXPECT_EQ(RunningCount(), 0);
}

// Start switches the component on and its own effect runs at the entity;
// Stop ends it and switches it off; a second Start or Stop changes nothing.
TEST_F(ScriptEffects, StartAndStopSwitchTheComponentAndItsOwnEffect)
{
    Entity const  Volcano(Make("EFX_Volcano"));
    gCEffect_PS * pComponent = effectstate::GiveEffects(Volcano, "eff_volcano", false);
    PSEffect      Effect(Volcano);
    EXPECT_TRUE(effectstate::RunningAt(Volcano).empty());

    Effect.Start();
    EXPECT_TRUE(pComponent->GetEnabled());
    EXPECT_EQ(effectstate::RunningAt(Volcano), std::vector<std::string>{"eff_volcano"});
    Effect.Start();
    EXPECT_EQ(effectstate::RunningAt(Volcano), std::vector<std::string>{"eff_volcano"}) << "one effect";

    Effect.Stop();
    EXPECT_FALSE(pComponent->GetEnabled());
    EXPECT_TRUE(effectstate::RunningAt(Volcano).empty());
    Effect.Stop();
    EXPECT_FALSE(pComponent->GetEnabled());
    EXPECT_EQ(RunningCount(), 0);
}

// The burned look is the entity's flag, set and cleared; None is left
// alone.
TEST_F(ScriptEffects, BurnedIsTheEntitysFlag)
{
    Entity Titan(Make("Titan"));
    for (bool bBurned : {true, true, false, true, false})
    {
        Titan.SetBurned(bBurned);
        EXPECT_EQ(Titan.GetInstance()->GetEntityFlags().Has(eSEntityFlags::ms_u32Burned), bBurned);
        EXPECT_EQ(Titan.IsBurned(), bBurned);
    }
    Entity Nobody = None;
    Nobody.SetBurned(true);
    EXPECT_FALSE(Nobody.IsBurned());
}

// The overlay runs from its start: with a duration it ends by itself, with
// none it stays until it is stopped and then blends out over its own
// blend-out time, at once when that is 0. An unknown name keeps the overlay
// that runs.
TEST_F(ScriptEffects, ImageEffectsRunAsTheOverlayUntilTheirEnd)
{
    eCImageFilterAdmin * pAdmin = eCImageFilterAdmin::GetInstance();
    ASSERT_NE(pAdmin, nullptr);
    EffectSystem::StartImageEffect(bCString("overlayhit"), 0.5f, 0.1f, 0.4f);
    EXPECT_EQ(effectstate::Overlay(), "OverlayHit") << "found in any letter case";
    EXPECT_FLOAT_EQ(pAdmin->GetOverlayDuration(), 0.5f);
    effectstate::AdvanceOverlay(0.3f);
    EXPECT_EQ(effectstate::Overlay(), "OverlayHit");
    effectstate::AdvanceOverlay(0.3f);
    EXPECT_EQ(effectstate::Overlay(), "") << "its duration is over";

    EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 1.0f);
    effectstate::AdvanceOverlay(0.5f);
    EXPECT_NEAR(pAdmin->GetOverlayBlendValue(), 0.5f, 1e-5f) << "half blended in";
    effectstate::AdvanceOverlay(60.0f);
    EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << "no duration: until stopped";
    EffectSystem::StartImageEffect(bCString("OverlayUnknown"), 0.0f, 1.0f, 1.0f);
    EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen");

    EffectSystem::StopImageEffect();
    effectstate::AdvanceOverlay(0.5f);
    EXPECT_EQ(effectstate::Overlay(), "OverlayBlackScreen") << "blending out";
    EXPECT_LT(pAdmin->GetOverlayBlendValue(), 1.0f);
    effectstate::AdvanceOverlay(0.6f);
    EXPECT_EQ(effectstate::Overlay(), "");

    EffectSystem::StartImageEffect(bCString("OverlayBlackScreen"), 0.0f, 1.0f, 0.0f);
    EffectSystem::StopImageEffect();
    EXPECT_EQ(effectstate::Overlay(), "") << "no blend-out: at once";
    EffectSystem::StopImageEffect();
    EXPECT_EQ(effectstate::Overlay(), "");
}

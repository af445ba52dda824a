// The world torch: lit from the left hand, burning down on the scripting
// library's timer (held while the player talks), flickering and fading at
// its end, and put out by water.

#include <algorithm>
#include <cmath>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/interaction/ts_interaction_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "ts_effectstate.h"
#include "ts_scriptworld.h"

namespace
{
    class WorldTorch : public CScriptWorld
    {
    protected:
        WorldTorch() : CScriptWorld({}) {}
        void SetUp() override
        {
            CScriptWorld::SetUp();
            Call("OnTorchReset", None);
            Entity::RestoreWorldTorch();
        }
        void TearDown() override
        {
            Call("OnTorchReset", None);
            Entity::RestoreWorldTorch();
            CScriptWorld::TearDown();
        }
        // The light the torch spawns: intensity 2 at a world offset of
        // (10, 0, 0).
        void MakeLightTemplate()
        {
            eCTemplateEntity * pTemplate = MakeTemplate("Default_TorchLight_Dyn");
            auto *             pLight    = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
            pLight->SetIntensity(2.0f);
            pLight->SetWorldOffset(bCVector(10.0f, 0.0f, 0.0f));
            pTemplate->AddPropertySet(pLight);
            pLight->ReleaseReference();
        }
        // The player holding a torch in his left hand; the torch has an
        // effect component for its flames.
        Entity HeroWithTorch()
        {
            effectstate::Known({"eff_env_Torch_Burning"});
            eCTemplateEntity * pTorch = MakeItemTemplate("It_Torch", gEItemUseType_Torch);
            effectstate::GiveEffects(pTorch);
            Entity const     Hero       = Player();
            gCInventory_PS * pInventory = Add<gCInventory_PS>(Hero);
            TSI32 const      iStack     = pInventory->CreateItems(pTorch, 1, gEStackType_Normal);
            EXPECT_TRUE(pInventory->HoldStacks(iStack, -1));
            return Hero;
        }
        static int TimerLeft()
        {
            Entity::InjectFrameTime(0.0f);
            return Entity::ProcessWorldTorchTimer();
        }
        static void Frame(Entity const & a_Hero, float a_fSeconds)
        {
            Entity::InjectFrameTime(a_fSeconds);
            EXPECT_EQ(Call("OnTorchUpdate", a_Hero), 1);
        }
        static eCPointLight_PS * LightOf(Entity const & a_Light)
        {
            return a_Light.GetInstance() ? static_cast<eCPointLight_PS *>(
                                               a_Light.GetInstance()->GetPropertySet(eEPropertySetType_PointLight))
                                         : nullptr;
        }
    };
} // namespace

// The torch taken into the hand is lit for 300 and burns while the player
// is free; in a dialogue or while he uses another object it is held.
TEST_F(WorldTorch, LitFromTheHandAndHeldWhileThePlayerIsBusy)
{
    MakeLightTemplate();
    Entity const Hero  = HeroWithTorch();
    Entity const Torch = PSInventory(Hero).GetLeftHandItem();
    ASSERT_NE(Torch, None);
    ScriptLog::Take();
    Frame(Hero, 1.0f);
    EXPECT_EQ(Entity::GetWorldTorch(), Torch);
    EXPECT_EQ(TimerLeft(), 299);
    EXPECT_EQ(effectstate::RunningAt(Torch), std::vector<std::string>{"eff_env_Torch_Burning"}) << "the flames";

    Entity::SetDialogCameraActive(true);
    Frame(Hero, 1.0f);
    Frame(Hero, 1.0f);
    EXPECT_EQ(TimerLeft(), 299) << "held in a dialogue";
    Entity::SetDialogCameraActive(false);
    PSRoutine(Hero).SetActionTarget(Entity(Make("Bench")));
    Frame(Hero, 1.0f);
    EXPECT_EQ(TimerLeft(), 299) << "held while using something else";
    PSRoutine(Hero).SetActionTarget(Torch);
    Frame(Hero, 1.0f);
    EXPECT_EQ(TimerLeft(), 298) << "using the torch itself burns it";
}

// A torch taken up during a dialogue keeps its full time until the player
// is free (not the timer's value before it was lit, which would put it out).
TEST_F(WorldTorch, LitDuringADialogueKeepsItsTime)
{
    MakeLightTemplate();
    Entity const Hero = HeroWithTorch();
    Entity::SetDialogCameraActive(true);
    Frame(Hero, 1.0f);
    Frame(Hero, 1.0f);
    EXPECT_EQ(Entity::GetWorldTorch(), PSInventory(Hero).GetLeftHandItem());
    EXPECT_EQ(TimerLeft(), 300);
}

// The last seven: six of flicker (the flames stop at their end), one of
// fade; the light is dark a second after the flames stopped, then the
// torch is out and not lit again while the same torch stays in the hand.
TEST_F(WorldTorch, BurnsOutWithAFlickerAndAFade)
{
    MakeLightTemplate();
    Entity const Hero  = HeroWithTorch();
    Entity const Torch = PSInventory(Hero).GetLeftHandItem();
    Frame(Hero, 0.5f);
    Entity::ResetWorldTorchTimer(8);
    Frame(Hero, 0.5f); // 7.5 left: 7
    ScriptLog::Take();
    // The light: the one entity with a point light.
    eCPointLight_PS const * pLight = nullptr;
    for (Entity const & Candidate : Entity::GetEntities())
        if (LightOf(Candidate))
            pLight = LightOf(Candidate);
    ASSERT_NE(pLight, nullptr);
    // x = 0.5 after the first burn-out frame.
    float const fFirst = 0.4f * std::cos(3.0f * std::sqrt(0.5f / 6.0f) * std::sin(6.28f * 0.5f)) + 0.7f;
    EXPECT_NEAR(pLight->GetIntensity(), fFirst * 2.0f, 1e-4f);
    EXPECT_EQ(effectstate::RunningAt(Torch), std::vector<std::string>{"eff_env_Torch_Burning"});
    int iStopFrame = -1;
    for (int i = 1; i <= 11; ++i)
    {
        Frame(Hero, 0.5f);
        if (effectstate::RunningAt(Torch).empty() && iStopFrame < 0)
            iStopFrame = i;
    }
    EXPECT_EQ(iStopFrame, 11) << "the flames stop once six seconds of flicker are over";
    float const fLast = 0.4f * std::cos(3.0f * std::sin(6.28f * 6.0f)) + 0.7f;
    EXPECT_NEAR(pLight->GetIntensity(), fLast * 2.0f, 1e-3f) << "not yet faded";
    Frame(Hero, 0.5f);
    EXPECT_GT(pLight->GetIntensity(), 0.0f);
    Frame(Hero, 0.5f);
    EXPECT_FLOAT_EQ(pLight->GetIntensity(), 0.0f) << "dark a second after the flames stopped";
    EXPECT_EQ(Entity::GetWorldTorch(), Torch) << "one unit left";
    Frame(Hero, 0.5f);
    EXPECT_EQ(Entity::GetWorldTorch(), None) << "burnt out";
    EXPECT_EQ(TimerLeft(), -1);
    Frame(Hero, 0.5f);
    EXPECT_EQ(Entity::GetWorldTorch(), None) << "the burnt torch in the hand is not lit again";
    EXPECT_TRUE(effectstate::RunningAt(Torch).empty());
}

// A torch laid down burns where it lies, with the light on it; in water it
// goes out the next frame.
TEST_F(WorldTorch, ALaidDownTorchGoesOutInWater)
{
    MakeLightTemplate();
    Entity const Hero  = Player();
    Entity const Torch = Entity(Make("Torch", bCVector(100.0f, 0.0f, 50.0f)));
    effectstate::Known({"eff_env_Torch_Burning"});
    effectstate::GiveEffects(Torch);
    Entity::SetWorldTorch(Torch);
    Entity::ResetWorldTorchTimer(300);
    Frame(Hero, 1.0f);
    EXPECT_EQ(TimerLeft(), 299);
    EXPECT_EQ(effectstate::RunningAt(Torch), std::vector<std::string>{"eff_env_Torch_Burning"});
    Entity::SetWaterContact(Torch, true);
    Frame(Hero, 1.0f);
    EXPECT_EQ(Entity::GetWorldTorch(), Torch) << "put out, gone the next frame";
    Frame(Hero, 1.0f);
    EXPECT_EQ(Entity::GetWorldTorch(), None);
    EXPECT_TRUE(effectstate::RunningAt(Torch).empty()) << "the flames are out";
    EXPECT_EQ(TimerLeft(), -1);
}

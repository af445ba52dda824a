// Water contact: the splash sizes, the ring emitter renewed on entry and
// fading out on leaving, the emitter following the player, the switches
// into deep and flat water (only once, never above sea level, never for a
// transformed or levitating player), and the bodies that fall into water
// or lava looted for the player.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psparticle.h"
#include "Scripts/Script/ts_psroutine.h"
#include "engine/components/particles/ts_particle_ps.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/propertysets/ts_waterzone_ps.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // A movement whose floor height the test sets.
    class CWaterFloorMovement : public gCCharacterMovement_PS
    {
    public:
        TSF32 GetFloorY() override { return m_fFloor; }
        TSF32 m_fFloor = 0.0f;
    };

    class WaterContact : public CInteractionWorld
    {
    protected:
        WaterContact()
            : CInteractionWorld({"StopTransformed", "StopLevitating", "IsPlayerLevitating", "InvFilter_Loot"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            m_Hero     = User();
            m_pFloor   = Add<CWaterFloorMovement>(m_Hero);
            m_pRing    = MakeTemplate("Water_Ring");
            auto * pPS = static_cast<eCParticle_PS *>(eCParticle_PS::CreateObject());
            m_pRing->AddPropertySet(pPS);
            pPS->ReleaseReference();
            m_Sea = Water("Sea", "", -20.0f);
            ScriptLog::Take();
        }

        Entity Water(char const * a_pcName, char const * a_pcMaterial, float a_fHeight, bool a_bRing = true)
        {
            eCDynamicEntity * pEntity = Make(a_pcName, bCVector(0.0f, a_fHeight, 0.0f));
            auto *            pZone   = Add<gCWaterZone_PS>(pEntity);
            pZone->SetEffectMaterial(bCString(a_pcMaterial));
            if (a_bRing)
                pZone->SetEmitterTemplate(eCTemplateEntityProxy(m_pRing));
            return Entity(pEntity);
        }
        // The player at that height over a floor at that height.
        void Stand(float a_fHeight, float a_fFloor)
        {
            bCMatrix matPose            = m_Hero.GetPose();
            matPose.AccessTranslation() = bCVector(0.0f, a_fHeight, 0.0f);
            m_Hero.SetPose(matPose);
            m_pFloor->m_fFloor = a_fFloor;
        }
        static bCRange1 Lifetime(Entity const & a_Emitter)
        {
            return static_cast<eCParticle_PS *>(a_Emitter.GetInstance()->GetPropertySet(eEPropertySetType_Particle))
                ->GetLifetime();
        }
        std::vector<std::string> EffectsOf(std::vector<std::string> const & a_arrLines)
        {
            return Of(a_arrLines, "StartEffect");
        }

        Entity                m_Hero;
        CWaterFloorMovement * m_pFloor = nullptr;
        eCTemplateEntity *    m_pRing  = nullptr;
        Entity                m_Sea;
    };
} // namespace

// The splash is sized by the height above the floor; the water's effect
// material names it; leaving splashes too.
TEST_F(WaterContact, SplashSizedByHeightAboveFloor)
{
    struct SCase
    {
        float        m_fHeight;
        float        m_fFloor;
        char const * m_pcMaterial;
        char const * m_pcScript;
        char const * m_pcEffect;
    };
    SCase const arrCases[] = {
        {0.0f, -100.0f, "", "OnEnterWater_Player", "eff_water_enter_medium"},
        {0.5f, -100.0f, "", "OnEnterWater_Player", "eff_water_enter_big"},
        {-50.0f, -100.0f, "", "OnEnterWater_Player", "eff_water_enter_small"},
        {-20.0f, -20.0f, "", "OnEnterWater_Player", "eff_water_enter_small"},
        {10.0f, -100.0f, "lava", "OnEnterWater_Player", "eff_lava_enter_big"},
        {-40.0f, -100.0f, "", "OnLeaveWater_Player", "eff_water_leave_medium"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Pool = Water(Case.m_pcEffect, Case.m_pcMaterial, 0.0f);
        Stand(Case.m_fHeight, Case.m_fFloor);
        ScriptLog::Take();
        EXPECT_EQ(Call(Case.m_pcScript, m_Hero, Pool, -10), 1) << Case.m_pcEffect;
        EXPECT_EQ(EffectsOf(ScriptLog::Take()),
                  std::vector<std::string>{std::string("StartEffect:PC_Hero:") + Case.m_pcEffect});
    }
}

// Entering fades the old ring out (3 to 5 seconds, no new particles) and
// destroys it; a fresh one emits 5 a second. Leaving fades that one out.
TEST_F(WaterContact, RingEmitterRenewedOnEntryAndFadedOnLeaving)
{
    Entity const Old = m_Sea.GetWaterEmitter();
    ASSERT_NE(Old, None);
    PSParticle(Old).PropertyParticlesPerSecond = 7.0f;
    Stand(-10.0f, -100.0f);
    EXPECT_EQ(Call("OnEnterWater_Player", m_Hero, m_Sea, -10), 1);
    EXPECT_EQ(Lifetime(Old).GetMin(), 3.0f);
    EXPECT_EQ(Lifetime(Old).GetMax(), 5.0f);
    EXPECT_EQ(PSParticle(Old).PropertyParticlesPerSecond.Get(), 0.0f);
    Entity const Fresh = m_Sea.GetWaterEmitter();
    ASSERT_NE(Fresh, None);
    EXPECT_NE(Fresh, Old);
    EXPECT_TRUE(PSParticle(Fresh).PropertyEnabled.Get());
    EXPECT_EQ(PSParticle(Fresh).PropertyParticlesPerSecond.Get(), 5.0f);

    ScriptLog::Take();
    EXPECT_EQ(Call("OnLeaveWater_Player", m_Hero, m_Sea, 0), 1);
    EXPECT_TRUE(Has(ScriptLog::Take(), "DestroyWaterEmitter:Sea"));
    EXPECT_EQ(Lifetime(Fresh).GetMin(), 3.0f);
    EXPECT_EQ(PSParticle(Fresh).PropertyParticlesPerSecond.Get(), 0.0f);
    EXPECT_NE(m_Sea.GetWaterEmitter(), Fresh);

    // Water without an emitter template, or no water at all, still splashes.
    Entity const Puddle = Water("Puddle", "", 0.0f, false);
    EXPECT_EQ(Call("OnEnterWater_Player", m_Hero, Puddle, -10), 1);
    EXPECT_EQ(Call("OnLeaveWater_Player", m_Hero, Puddle, 0), 1);
    EXPECT_EQ(Call("OnWater_Player", m_Hero, Puddle, -10), 1);
    EXPECT_EQ(Call("OnEnterWater_Player", None, None, -10), 1);
    EXPECT_EQ(Call("OnWater_Player", None, None, -10), 1);
}

// In the water the ring sits 3 above the surface under the player and
// emits one more particle a second per metre a second of horizontal speed.
TEST_F(WaterContact, RingFollowsThePlayer)
{
    Stand(-30.0f, -100.0f);
    Entity::SetVelocity(m_Hero, bCVector(300.0f, 900.0f, 400.0f));
    EXPECT_EQ(Call("OnWater_Player", m_Hero, m_Sea, -10), 1);
    Entity const Ring = m_Sea.GetWaterEmitter();
    ASSERT_NE(Ring, None);
    EXPECT_TRUE(PSParticle(Ring).PropertyEnabled.Get());
    EXPECT_FLOAT_EQ(PSParticle(Ring).PropertyParticlesPerSecond.Get(), 6.0f);
    EXPECT_FLOAT_EQ(Ring.GetPosition().GetY(), -17.0f);
}

// Which of the deep-water and flat-water handlings takes over, by floor,
// height, depth and the player's state.
TEST_F(WaterContact, DeepAndFlatWaterDecisions)
{
    struct SCase
    {
        char const * m_pcWhat;
        float        m_fHeight;
        float        m_fFloor;
        int          m_iDepth;
        char const * m_pcTask;
        bool         m_bDead;
        int          m_iResult; // of OnWater_Player
        float        m_fHeightAfter;
        char const * m_pcRoutine; // afterwards
        bool         m_bTideworm;
    };
    SCase const arrCases[] = {
        {"shallow, -149: no flat try", -10.0f, -200.0f, -149, "", false, 1, -10.0f, "ContinueRoutine", false},
        {"shallow, -150: tideworm", -10.0f, -200.0f, -150, "", false, 0, -10.0f, "Rtn_FlatWater_Player", true},
        {"deep floor, -100: no move", -10.0f, -300.0f, -100, "", false, 0, -10.0f, "ContinueRoutine", false},
        {"deep floor, -250: switched", -10.0f, -300.0f, -250, "", false, 0, -250.0f, "Rtn_DeepWater_Player", false},
        {"floor exactly -250 is deep", -10.0f, -250.0f, -260, "", false, 0, -250.0f, "Rtn_DeepWater_Player", false},
        {"above sea level", 5.0f, -300.0f, -300, "", false, 1, 5.0f, "ContinueRoutine", false},
        {"already deep", -10.0f, -300.0f, -300, "PS_DeepWater", false, 1, -10.0f, "ContinueRoutine", false},
        {"already flat", -10.0f, -200.0f, -200, "PS_FlatWater", false, 1, -10.0f, "ContinueRoutine", false},
        {"dead", -10.0f, -300.0f, -300, "", true, 1, -10.0f, "ContinueRoutine", false},
    };
    for (SCase const & Case : arrCases)
    {
        Stand(Case.m_fHeight, Case.m_fFloor);
        Entity::SetWaterContact(m_Hero, true);
        Routine(m_Hero)->SetRoutine(eCScriptProxyScript(bCString("ContinueRoutine")));
        Routine(m_Hero)->SetCurrentTask(bCString(Case.m_pcTask));
        Get<gCSkills_PS>(m_Hero)->SetSkillBaseValue(gESkill_Stat_HP, 100);
        Get<gCSkills_PS>(m_Hero)->SetSkillBaseValue(gESkill_Atrib_HP, Case.m_bDead ? 0 : 100);
        Routine(m_Hero)->SetAIMode(bTPropertyContainer<gEAIMode>(Case.m_bDead ? gEAIMode_Dead : gEAIMode_Routine));
        ScriptLog::Take();
        EXPECT_EQ(Call("OnWater_Player", m_Hero, m_Sea, Case.m_iDepth), Case.m_iResult) << Case.m_pcWhat;
        std::vector<std::string> const arrLines = ScriptLog::Take();
        EXPECT_FLOAT_EQ(m_Hero.GetPosition().GetY(), Case.m_fHeightAfter) << Case.m_pcWhat;
        EXPECT_EQ(PSRoutine(m_Hero).GetRoutine(), bCString(Case.m_pcRoutine)) << Case.m_pcWhat;
        EXPECT_EQ(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_tideworm_begin:0"), Case.m_bTideworm)
            << Case.m_pcWhat;
    }
}

// The flat-water scene: refused in movement modes 6, 14 and 15 and
// without water contact; otherwise the player stops, faces the deep water
// and the tideworm comes up before him, turned round and unseen, both in
// their scene routines.
TEST_F(WaterContact, FlatWaterScene)
{
    Stand(-10.0f, -200.0f);
    for (int iMode : {6, 14, 15})
    {
        Entity::SetWaterContact(m_Hero, true);
        m_pFloor->SetMovementMode(static_cast<gECharMovementMode>(iMode));
        EXPECT_EQ(Call("PlayerInFlatWater", m_Hero, m_Sea, -200), 0) << iMode;
    }
    m_pFloor->SetMovementMode(gECharMovementMode_Walk);
    Entity::SetWaterContact(m_Hero, false);
    EXPECT_EQ(Call("PlayerInFlatWater", m_Hero, m_Sea, -200), 0) << "no water contact";
    Entity::SetWaterContact(m_Hero, true);
    EXPECT_EQ(Call("PlayerInFlatWater", None, None, -200), 0) << "neither is the player";

    eCTemplateEntity * pWorm    = MakeTemplate("Tideworm");
    auto *             pRoutine = new gCScriptRoutine_PS;
    pWorm->AddPropertySet(pRoutine);
    pRoutine->ReleaseReference();
    auto * pNpc = new gCNPC_PS;
    pWorm->AddPropertySet(pNpc);
    pNpc->ReleaseReference();
    ScriptLog::Take();
    EXPECT_EQ(Call("PlayerInFlatWater", m_Sea, m_Hero, -200), 1) << "other is the player";
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_TRUE(Has(arrLines, "PlaceOnGround:PC_Hero"));
    EXPECT_TRUE(Has(arrLines, "StopMovement:PC_Hero"));
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_tideworm_begin:0"));
    EXPECT_EQ(PSRoutine(m_Hero).GetRoutine(), bCString("Rtn_FlatWater_Player"));
    Entity const Worm = Entity::GetEntity(bCString("Tideworm"));
    ASSERT_NE(Worm, None);
    EXPECT_EQ(PSRoutine(Worm).GetRoutine(), bCString("Rtn_FlatWater_Tideworm"));
    EXPECT_TRUE(Has(arrLines, "SetAlignmentTarget:PC_Hero:Tideworm"));
    EXPECT_TRUE(Has(arrLines, "EnableRendering:Tideworm:0"));
    // No deep water about: the player keeps facing along his own axis
    // (+z here) and the worm, a centimetre ahead, faces him.
    bCMatrix const matWorm = Worm.GetPose();
    EXPECT_NEAR(matWorm.GetTranslation().GetZ(), 1.0f, 1e-4f);
    EXPECT_NEAR(matWorm.GetZAxis().GetZ(), -1.0f, 1e-4f);
    EXPECT_NEAR(matWorm.GetXAxis().GetX(), -1.0f, 1e-4f);
    Worm.GetInstance()->Kill();
}

// A transformed player is turned back, a levitating one lands; the routine
// stops and no water routine starts.
TEST_F(WaterContact, TransformedOrLevitatingPlayerTurnedBack)
{
    struct SCase
    {
        gESpecies    m_enuSpecies;
        int          m_iLevitating;
        char const * m_pcScript;
        int          m_iDepth;
        float        m_fFloor;
        char const * m_pcCalled;
    };
    SCase const arrCases[] = {
        {gESpecies_Wolf, 0, "PlayerInDeepWater", -260, -300.0f, "StopTransformed:PC_Hero:None:0"},
        {gESpecies_Human, 1, "PlayerInDeepWater", -260, -300.0f, "StopLevitating:PC_Hero:None:0"},
        {gESpecies_Wolf, 0, "PlayerInFlatWater", -200, -200.0f, "StopTransformed:PC_Hero:None:0"},
        {gESpecies_None, 1, "PlayerInFlatWater", -200, -200.0f, "StopLevitating:PC_Hero:None:0"},
    };
    for (SCase const & Case : arrCases)
    {
        Stand(-10.0f, Case.m_fFloor);
        Entity::SetWaterContact(m_Hero, true);
        Npc(m_Hero)->SetSpecies(bTPropertyContainer<gESpecies>(Case.m_enuSpecies));
        Answer("IsPlayerLevitating", Case.m_iLevitating);
        Routine(m_Hero)->SetRoutine(eCScriptProxyScript(bCString("ContinueRoutine")));
        Calls();
        EXPECT_EQ(Call(Case.m_pcScript, m_Hero, m_Sea, Case.m_iDepth), 1) << Case.m_pcCalled;
        EXPECT_EQ(CallsOf(Case.m_iLevitating ? "StopLevitating" : "StopTransformed"),
                  std::vector<std::string>{Case.m_pcCalled});
        EXPECT_EQ(PSRoutine(m_Hero).GetRoutine(), bCString("ContinueRoutine"));
    }
}

// Bodies in water: never the player's own, only the dead, lava at any
// depth, other water when height above floor minus depth reaches 100.
TEST_F(WaterContact, BodiesInWaterLootedForThePlayer)
{
    Answer("InvFilter_Loot", 1);
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None);
    Entity const       Lava  = Water("Lava", "lava", 0.0f, false);
    struct SCase
    {
        char const * m_pcWhat;
        gEAIMode     m_enuMode;
        bool         m_bLava;
        int          m_iDepth;
        int          m_iResult;
    };
    SCase const arrCases[] = {
        {"alive", gEAIMode_Routine, true, -500, 0},
        {"down", gEAIMode_Down, true, -500, 0},
        {"dead in lava, barely", gEAIMode_Dead, true, -1, 1},
        {"dead in water, 99", gEAIMode_Dead, false, -99, 0},
        {"dead in water, 100", gEAIMode_Dead, false, -100, 1},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Body = Fighter(Case.m_pcWhat, gESpecies_Human, gEGuild_None, Case.m_enuMode);
        Give(Body, pGold, 3);
        int const iBefore = Held(m_Hero, pGold);
        EXPECT_EQ(Call("CheckAutoLootWater", Body, Case.m_bLava ? Lava : m_Sea, Case.m_iDepth), Case.m_iResult)
            << Case.m_pcWhat;
        EXPECT_EQ(Held(m_Hero, pGold) - iBefore, Case.m_iResult ? 3 : 0) << Case.m_pcWhat;
    }
    Routine(m_Hero)->SetAIMode(bTPropertyContainer<gEAIMode>(gEAIMode_Dead));
    EXPECT_EQ(Call("CheckAutoLootWater", m_Hero, Lava, -500), 0) << "the player's own body";
    EXPECT_EQ(Call("CheckAutoLootWater", None, None, -500), 0);
}

// A rag doll's body is checked only when it touched water, with its depth
// made an integer (NaN 0, the rest clamped).
TEST_F(WaterContact, RagdollCheckedWithItsDepth)
{
    Answer("InvFilter_Loot", 1);
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None);
    Entity const       Body  = Fighter("Body", gESpecies_Human, gEGuild_None, gEAIMode_Dead);
    Give(Body, pGold, 2);
    EXPECT_EQ(Call("CheckAutoLootRagdoll", Body), 0) << "never in water";
    EXPECT_EQ(Call("CheckAutoLootRagdoll", None), 0);
    auto * pNavigation = Get<gCNavigation_PS>(Body);
    pNavigation->SetLastWaterContactEntityProxy(eCEntityProxy(m_Sea.GetInstance()));
    pNavigation->SetUnderWaterDepth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Call("CheckAutoLootRagdoll", Body), 1);
    EXPECT_EQ(Held(m_Hero, pGold), 0) << "a NaN depth counts as 0: too shallow";
    pNavigation->SetUnderWaterDepth(-1e20f);
    EXPECT_EQ(Call("CheckAutoLootRagdoll", Body), 1);
    EXPECT_EQ(Held(m_Hero, pGold), 2) << "a depth beyond the integers is the deepest";
}

// The damage component's hit: the amount, bonus and multiplier, truncated
// towards zero; the aggressor; the damage script with the damager as self
// and the victim as other; no hit without a victim or a valid script.

#include <gtest/gtest.h>

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"

namespace
{
    class DamageHit : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pWeapon  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pVictim  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pWielder = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pWeapon && m_pVictim && m_pWielder);
            m_pDamage = new gCDamage_PS;
            ASSERT_TRUE(m_pWeapon->AddPropertySet(m_pDamage));
            m_pDamage->ReleaseReference(); // the weapon holds it
        }
        void TearDown() override
        {
            if (m_pEntry)
                m_pEntry->m_pScriptModule = nullptr;
        }
        // Names the damage script and makes it count as loaded.
        void BindScript(char const * a_pcName)
        {
            m_pDamage->AccessDamageScript() = bCString(a_pcName);
            m_pEntry                        = m_pDamage->AccessDamageScript().GetScript();
            ASSERT_NE(m_pEntry, nullptr);
            m_pEntry->m_pScriptModule = &m_iLibrary;
        }

        CGameSandbox           m_Game;
        gCRecordingScriptAdmin m_Scripts;
        eCDynamicEntity *      m_pWeapon  = nullptr;
        eCDynamicEntity *      m_pVictim  = nullptr;
        eCDynamicEntity *      m_pWielder = nullptr;
        gCDamage_PS *          m_pDamage  = nullptr;
        eSScriptBase *         m_pEntry   = nullptr;
        int                    m_iLibrary = 0;
    };
} // namespace

TEST_F(DamageHit, AHitDealsAmountPlusBonusTimesMultiplierTruncatedTowardsZero)
{
    EXPECT_EQ(m_pDamage->GetDamageType(), gEDamageType_Edge);
    BindScript("Hit_Test");
    struct SCase
    {
        TSI32 m_iAmount, m_iBonus;
        TSF32 m_fMultiplier;
        TSI32 m_iDamage;
    };
    SCase const arrCases[] = {{10, 0, 1.0f, 10}, {7, 2, 0.5f, 4}, {-7, -2, 0.5f, -4}, {3, 0, 0.0f, 0}};
    for (SCase const & Case : arrCases)
    {
        m_pDamage->SetDamageAmount(Case.m_iAmount);
        m_pDamage->SetDamageBonus(Case.m_iBonus);
        m_pDamage->SetDamageMultiplier(Case.m_fMultiplier);
        m_Scripts.m_arrCalls.clear();
        m_pDamage->DoDamage(m_pVictim, m_pWielder);
        ASSERT_EQ(m_Scripts.Calls("Hit_Test").size(), 1u) << Case.m_iAmount;
        auto const Call = m_Scripts.Calls("Hit_Test")[0];
        EXPECT_EQ(Call.iParam, Case.m_iDamage) << Case.m_iAmount << " " << Case.m_fMultiplier;
        EXPECT_EQ(Call.pSelf, m_pWeapon);
        EXPECT_EQ(Call.pOther, m_pVictim);
    }
    EXPECT_EQ(m_pDamage->GetAgressor().GetEntity(), m_pWielder) << "stays set after the hit";
    // The script's answer is the hit's.
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim));
    m_Scripts.m_mapAnswers["Hit_Test"] = 1;
    EXPECT_TRUE(m_pDamage->DoDamage(m_pVictim));
}

TEST_F(DamageHit, NoVictimOrNoLoadedScriptIsNoHit)
{
    // No script at all, then one that is named but not loaded.
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim, m_pWielder));
    EXPECT_EQ(m_pDamage->GetAgressor().GetEntity(), m_pWielder) << "the aggressor is set first";
    m_pDamage->AccessDamageScript() = bCString("Hit_NotLoaded");
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim));
    EXPECT_TRUE(m_Scripts.Calls("Hit_NotLoaded").empty());
    BindScript("Hit_Test");
    m_Scripts.m_mapAnswers["Hit_Test"] = 1;
    EXPECT_FALSE(m_pDamage->DoDamage(nullptr));
    EXPECT_TRUE(m_Scripts.Calls("Hit_Test").empty()) << "no victim, no script";
}

// The damage component's hit: the amount, bonus and multiplier, truncated
// towards zero; the aggressor; the damage script with the damager as self
// and the victim as other; no hit without a victim or a valid script.

#include <gtest/gtest.h>

#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/propertysystem/converters/ts_propertyaccessor.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/types/ts_propertytypebase.h"

#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "game/combat/ts_damage_ps.h"
#include "game/world/ts_world.h"
#include "tools/sampleworld/ts_sampleworldwriter.h"
#include "ts_gamescripts.h"
#include "ts_gametesting.h"
#include "ts_propertytable.h"

namespace
{
    // Fixture for hits: a weapon carries the damage component, and a victim and a wielder stand in
    // the same world. BindScript decides whether the component has a loaded script, and m_Scripts
    // records each call with its self, other and parameter, so the tests read a hit's damage from
    // the recorded call and not from the victim.
    class DamageHit : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The order matters: the sample world is written before StartWorld opens it, and the
            // entities come from the current world, which exists only after that. A failed ASSERT
            // here skips the test body, but TearDown still runs.
            ASSERT_EQ(m_Game.Start(""), bEResult_Ok);
            ASSERT_TRUE(g_WriteSampleWorld());
            ASSERT_NE(m_Game.App().StartWorld(bCString("Projects"), bCString("K4_Startup")), nullptr);
            m_pWeapon  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pVictim  = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            m_pWielder = gCWorld::GetCurrentWorld()->CreateDynamicEntity();
            ASSERT_TRUE(m_pWeapon && m_pVictim && m_pWielder);
            m_pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
            ASSERT_TRUE(m_pWeapon->AddPropertySet(m_pDamage));
            m_pDamage->ReleaseReference(); // the weapon holds it
        }
        void TearDown() override
        {
            // The entry points into this fixture, at m_iLibrary, so the pointer is cleared before
            // the fixture goes away; otherwise it would dangle. m_pEntry is still null when a test
            // binds no script or SetUp stopped early.
            if (m_pEntry)
                m_pEntry->m_pScriptModule = nullptr;
        }
        // Names the damage script and makes it count as loaded.
        void BindScript(char const * a_pcName)
        {
            // The name has to be set first, because GetScript looks the entry up through it. The
            // ASSERT below leaves only this helper, not the test that called it.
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
        // Only the address is used, as a module pointer that is not null; the number itself is not
        // read here.
        int                    m_iLibrary = 0;
    };
} // namespace

TEST_F(DamageHit, AHitDealsAmountPlusBonusTimesMultiplierTruncatedTowardsZero)
{
    // A new component deals edge damage without being told to; no test in this fixture sets the
    // type.
    EXPECT_EQ(m_pDamage->GetDamageType(), gEDamageType_Edge);
    BindScript("Hit_Test");
    struct SCase
    {
        TSI32 m_iAmount, m_iBonus;
        TSF32 m_fMultiplier;
        TSI32 m_iDamage;
    };
    // Traced: (7 + 2) * 0.5 = 4.5 gives 4, and (-7 - 2) * 0.5 = -4.5 gives -4, where rounding down
    // would give -5. The last case shows that a damage of 0 still calls the script.
    SCase const arrCases[] = {{10, 0, 1.0f, 10}, {7, 2, 0.5f, 4}, {-7, -2, 0.5f, -4}, {3, 0, 0.0f, 0}};
    for (SCase const & Case : arrCases)
    {
        m_pDamage->SetDamageAmount(Case.m_iAmount);
        m_pDamage->SetDamageBonus(Case.m_iBonus);
        m_pDamage->SetDamageMultiplier(Case.m_fMultiplier);
        // Recorded calls pile up across the cases, so without this the count of one below would
        // fail from the second case on.
        m_Scripts.m_arrCalls.clear();
        m_pDamage->DoDamage(m_pVictim, m_pWielder);
        // Has to be an ASSERT, since the next line takes element 0.
        ASSERT_EQ(m_Scripts.Calls("Hit_Test").size(), 1u) << Case.m_iAmount;
        auto const Call = m_Scripts.Calls("Hit_Test")[0];
        EXPECT_EQ(Call.iParam, Case.m_iDamage) << Case.m_iAmount << " " << Case.m_fMultiplier;
        // Self is the weapon that carries the component, not the wielder who swings it.
        EXPECT_EQ(Call.pSelf, m_pWeapon);
        EXPECT_EQ(Call.pOther, m_pVictim);
    }
    EXPECT_EQ(m_pDamage->GetAgressor().GetEntity(), m_pWielder) << "stays set after the hit";
    // The script's answer is the hit's.
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim));
    // Until here the script had no answer on record, and the hit above came back false. With 1 as
    // the answer the same hit is true.
    m_Scripts.m_mapAnswers["Hit_Test"] = 1;
    EXPECT_TRUE(m_pDamage->DoDamage(m_pVictim));
}

TEST_F(DamageHit, NoVictimOrNoLoadedScriptIsNoHit)
{
    // No script at all, then one that is named but not loaded.
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim, m_pWielder));
    // Even a hit that fails for want of a script has already stored its aggressor.
    EXPECT_EQ(m_pDamage->GetAgressor().GetEntity(), m_pWielder) << "the aggressor is set first";
    // Sets the name without BindScript, so no module pointer is put in place and the script must
    // not be called.
    m_pDamage->AccessDamageScript() = bCString("Hit_NotLoaded");
    EXPECT_FALSE(m_pDamage->DoDamage(m_pVictim));
    EXPECT_TRUE(m_Scripts.Calls("Hit_NotLoaded").empty());
    BindScript("Hit_Test");
    // The script is bound and would answer 1, so the null victim alone can make the next hit
    // false.
    m_Scripts.m_mapAnswers["Hit_Test"] = 1;
    EXPECT_FALSE(m_pDamage->DoDamage(nullptr));
    EXPECT_TRUE(m_Scripts.Calls("Hit_Test").empty()) << "no victim, no script";
}

TEST_F(DamageHit, ASumBeyondTheIntegerRangeDealsTheX86IndefiniteValue)
{
    BindScript("Hit_Test");
    // 2147483647 + 1 is 2147483648, one more than a signed 32-bit integer holds. The multiplier of
    // 1 does not bring it back into range, and the script gets -2147483648 instead of a value
    // clamped to the maximum.
    m_pDamage->SetDamageAmount(2147483647);
    m_pDamage->SetDamageBonus(1);
    m_pDamage->SetDamageMultiplier(1.0f);
    m_pDamage->DoDamage(m_pVictim);
    ASSERT_EQ(m_Scripts.Calls("Hit_Test").size(), 1u);
    EXPECT_EQ(m_Scripts.Calls("Hit_Test")[0].iParam, INT32_MIN);
}

TEST(DamageComponent, DeclaresItsPropertiesWithGroupsAndDescriptionsAndStartsAtItsDefaults)
{
    g_ExpectProperties(gCDamage_PS::GetThisType(),
                       {{"DamageType", "Damage", "The damage type", 0},
                        {"Agressor", "Intern", "", 1},
                        {"DamageBonus", "Intern", "", 1},
                        {"DamageAmount", "Damage", "The amount of damage", 0},
                        {"DamageMultiplier", "Intern", "", 1},
                        {"DamageScript", "Damage", "The script called to dispatch the damage", 0}});
    // This component belongs to no entity, so the test holds the reference and releases it at the
    // end.
    auto * pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
    EXPECT_EQ(pDamage->GetPropertySetType(), eEPropertySetType_Damage);
    EXPECT_EQ(pDamage->GetVersion(), 78);
    EXPECT_EQ(pDamage->GetDamageType(), gEDamageType_Edge);
    EXPECT_EQ(pDamage->GetDamageAmount(), 10);
    EXPECT_EQ(pDamage->GetDamageBonus(), 0);
    EXPECT_FLOAT_EQ(pDamage->GetDamageMultiplier(), 1.0f);
    // The hit bone is missing from the property list above, so its starting value of -1 needs a
    // check of its own.
    EXPECT_EQ(pDamage->GetHitBone(), -1);
    pDamage->ReleaseReference();
}

TEST(DamageComponent, ItsOwnPartIsVersion78AndAnOlderRecordResetsTheMultiplier)
{
    auto *         pDamage = static_cast<gCDamage_PS *>(gCDamage_PS::CreateObject());
    bCMemoryStream Own;
    EXPECT_TRUE(pDamage->OnWrite(Own));
    // The component's own part is a single 16-bit version word, low byte first: 78, then 0.
    ASSERT_EQ(Own.GetSize(), 2);
    Own.Seek(0, bEStreamSeekMode_Begin);
    TSU8 const * pBytes = Own.GetBuffer(2);
    EXPECT_EQ(pBytes[0], 78);
    EXPECT_EQ(pBytes[1], 0);
    for (TSU16 u16Version : {77, 78})
    {
        // Set again on each pass because reading 77 resets it to 1. Reading 78 leaves it alone, so
        // the multiplier is 0.25 after the loop, and the round trip below counts on that.
        pDamage->SetDamageMultiplier(0.25f);
        bCMemoryStream Old;
        Old.Write(u16Version);
        Old.Seek(0, bEStreamSeekMode_Begin);
        EXPECT_TRUE(pDamage->OnRead(Old));
        EXPECT_FLOAT_EQ(pDamage->GetDamageMultiplier(), u16Version < 78 ? 1.0f : 0.25f) << u16Version;
    }

    // The bone hit is no property: neither streamed nor copied.
    pDamage->SetHitBone(4);
    // Amount, type and hit bone all differ from their defaults of 10, edge and -1, so a value that
    // was carried over can be told from one that was merely initialised.
    pDamage->SetDamageAmount(33);
    pDamage->SetDamageType(gEDamageType_Fire);
    bCMemoryStream Stream;
    bCAccessorPropertyObject(static_cast<bCObjectBase *>(pDamage)).Write(Stream);
    Stream.Seek(0, bEStreamSeekMode_Begin);
    bCAccessorPropertyObject Read;
    ASSERT_TRUE(Read.Read(Stream));
    auto * pRead = dynamic_cast<gCDamage_PS *>(Read.GetPropertyObject());
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->GetDamageAmount(), 33);
    EXPECT_EQ(pRead->GetDamageType(), gEDamageType_Fire);
    // This 0.25 was left by the last pass of the version loop.
    EXPECT_FLOAT_EQ(pRead->GetDamageMultiplier(), 0.25f);
    EXPECT_EQ(pRead->GetHitBone(), -1);
    gCDamage_PS const Copy(*pDamage);
    EXPECT_EQ(Copy.GetHitBone(), -1);
    EXPECT_EQ(Copy.GetDamageAmount(), 33);
    pDamage->ReleaseReference();
}

// The status controls of a running game's player: the status bar's figure,
// range, colours (the colour scale per figure, computed here with the same
// single-precision steps), flash band and page modes; the guild label; and
// the amount picker's formats and hiding.

#include "tests/game/hud/ts_hudinventorytesting.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/hud/controls/ts_invamountpicbox.h"
#include "game/hud/controls/ts_misclabel.h"
#include "game/hud/controls/ts_miscprogressbar.h"
#include "game/infos/ts_infomodule.h"
#include "game/infos/ts_infosystem.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "game/session/ts_session.h"
#include "platform/wintypes/ts_wincontrols.h"

namespace
{
    // The one time value that both the tests and the bars read: a test writes it before a paint,
    // and the bar under test gets it back through StatusClock. SetUp puts it to 5000, so nothing
    // carries over from the test before.
    TSU32 s_u32StatusNow = 0;
    // Handed to the bar class as a plain function pointer, which cannot carry a fixture along;
    // that is why the time lives in the namespace and not in a member.
    TSU32 StatusClock()
    {
        return s_u32StatusNow;
    }

    // Adds to the inventory world what the status controls read: a session whose player is the
    // hero, a skill set on him for the figures, and a clock the tests move by hand.
    class HudStatusControls : public CInventoryScreenWorld
    {
    protected:
        // The base set-up has to run first, because the steps below already use m_pHero. The
        // asserts stop the set-up at the first failure, and the test body is then skipped.
        void SetUp() override
        {
            CInventoryScreenWorld::SetUp();
            gCSession * pSession = gCSession::GetInstance();
            ASSERT_NE(pSession, nullptr);
            // A bar names its character by role, so the hero must be the session's player before a
            // bar set to gESpecialEntity_Player can find him.
            pSession->SetPlayer(eCEntityProxy(m_pHero));
            m_pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
            ASSERT_TRUE(m_pHero->AddPropertySet(m_pSkills));
            // Gives up the reference from CreateObject once the hero holds the set. From here on
            // m_pSkills is a borrowed pointer that is good as long as the hero keeps the set.
            m_pSkills->ReleaseReference();
            s_u32StatusNow = 5000;
            // The clock source is static, thus shared by all bars and not bound to one test;
            // TearDown must take it away again.
            gCMiscProgressBar::SetClockSource(&StatusClock);
        }
        // Undoes the set-up in reverse: the clock first, then the session's player, and the base
        // world last, so that the session no longer points at the hero when his world goes.
        void TearDown() override
        {
            gCMiscProgressBar::SetClockSource(nullptr);
            // The session is asked for again and checked, since TearDown also runs after a set-up
            // that stopped at its assert for a null session.
            if (gCSession * pSession = gCSession::GetInstance())
                pSession->SetPlayer(eCEntityProxy());
            CInventoryScreenWorld::TearDown();
        }
        // Sends the paint message straight to the control's window procedure. The bar works out
        // its figure, range and colours while painting, so the tests can read them as soon as this
        // call returns, without a message loop.
        static void  Paint(eCGuiWindow2 * a_pControl) { a_pControl->MsgProcW(a_pControl->GetHandle(), 15, 0, 0); }
        // The progress bar messages that set a colour return the previous one, which makes them
        // usable for reading. The bar needs a live window handle, and the colour comes back as
        // ARGB, so a shift by 24 leaves the alpha.
        static TSU32 BarColour(eCGuiWindow2 * a_pBar, TSU32 a_u32Message)
        {
            // Set and set back: the answer is the colour that stood.
            TSU32 const u32Colour = static_cast<TSU32>(a_pBar->GetHandle()->SendMessageW(a_u32Message, 0, 0));
            a_pBar->GetHandle()->SendMessageW(a_u32Message, 0, static_cast<LPARAM>(u32Colour));
            return u32Colour;
        }
        // The health scale's colour between two stops, in the scale's own
        // single-precision steps, as ARGB with the alpha factor.
        static TSU32 Between(bCFloatAlphaColor const & a_From, bCFloatAlphaColor const & a_To, TSF32 a_fWeight,
                             TSF32 a_fAlphaFactor)
        {
            // The form a + (b - a) * w matters: another arrangement can round differently in
            // single precision, and after the cut to a byte the expected channel could be one off.
            auto Mix = [a_fWeight](TSF32 a_fA, TSF32 a_fB) { return a_fA + (a_fB - a_fA) * a_fWeight; };
            // The factor touches the alpha alone and is applied after the mix. A full alpha with
            // the factor 0.5 gives 127.5, cut to 127, which is the 0x7F of the background colours.
            bCFloatAlphaColor const Colour(Mix(a_From.GetRed(), a_To.GetRed()), Mix(a_From.GetGreen(), a_To.GetGreen()),
                                           Mix(a_From.GetBlue(), a_To.GetBlue()),
                                           Mix(a_From.GetAlpha(), a_To.GetAlpha()) * a_fAlphaFactor);
            return bCByteAlphaColor(Colour).GetColor_ARGB_8888();
        }
        // The bar already has its window when the type is set. Values set on the hero after this
        // call still count, because they are read at the paint.
        gCMiscProgressBar * MakeBar(gEMiscInfo a_enuInfo)
        {
            gCMiscProgressBar * pBar = MakeLive<gCMiscProgressBar>();
            pBar->SetInfoType(a_enuInfo);
            return pBar;
        }

        gCSkills_PS * m_pSkills = nullptr;
    };
} // namespace

TEST_F(HudStatusControls, TheBarsPropertiesInTheirOrderWithTheirValueNames)
{
    // Each entry gives the name, category, type text and kind of a property, then its value names,
    // which stay empty for types that are no enumeration. VisibleMode lists four names only,
    // although other page modes such as gEPageMode_Lockpick exist.
    ExpectPropertyTable(gCMiscProgressBar::GetThisType(),
                        {{"Character",
                          "UserConfig",
                          "bTPropertyContainer<enum gESpecialEntity>",
                          bEPropertyType_Default,
                          {"gESpecialEntity_Player", "gESpecialEntity_Focus", "gESpecialEntity_Interact",
                           "gESpecialEntity_Trader", "gESpecialEntity_DialogNPC"}},
                         {"HideEmpty", "UserConfig", "bool", bEPropertyType_Default, {}},
                         {"InfoType",
                          "UserConfig",
                          "bTPropertyContainer<enum gEMiscInfo>",
                          bEPropertyType_Default,
                          {"gEMiscInfo_StatusEffect", "gEMiscInfo_Health", "gEMiscInfo_Mana", "gEMiscInfo_Guild"}},
                         {"EnableColorScale", "Color", "bool", bEPropertyType_Default, {}},
                         {"EnableFlash", "Color", "bool", bEPropertyType_Default, {}},
                         {"MinFlashPercentage", "Color", "float", bEPropertyType_Default, {}},
                         {"MaxFlashPercentage", "Color", "float", bEPropertyType_Default, {}},
                         {"FlashDelay", "Color", "long", bEPropertyType_Default, {}},
                         {"VisibleMode",
                          "UserConfig",
                          "bTPropertyContainer<enum gEPageMode>",
                          bEPropertyType_Default,
                          {"gEPageMode_UserMin", "gEPageMode_UserSlots", "gEPageMode_UserMax", "gEPageMode_None"}}});
    ExpectPropertyTable(gCMiscLabel::GetThisType(),
                        {{"Character", "UserConfig", "eCEntityStringProxy", bEPropertyType_Default, {}},
                         {"InfoType",
                          "UserConfig",
                          "bTPropertyContainer<enum gEMiscInfo>",
                          bEPropertyType_Default,
                          {"gEMiscInfo_Guild"}}});
    ExpectPropertyTable(gCInvAmountPicbox::GetThisType(),
                        {{"Character", "UserConfig", "eCEntityStringProxy", bEPropertyType_Default, {}},
                         {"HideEmpty", "UserConfig", "bool", bEPropertyType_Default, {}},
                         {"Type",
                          "UserConfig",
                          "bTPropertyContainer<enum gEAmountType>",
                          bEPropertyType_Default,
                          {"gEAmountType_Gold", "gEAmountType_Sale", "gEAmountType_Purchase"}}});
    gCMiscProgressBar Bar;
    // The defaults come from this call and need no window, so a bar on the stack is enough here.
    Bar.PostInitializeProperties();
    EXPECT_EQ(static_cast<gEMiscInfo>(Bar.GetInfoType()), gEMiscInfo_Health);
    EXPECT_TRUE(Bar.GetEnableColorScale());
    EXPECT_FALSE(Bar.GetEnableFlash());
    EXPECT_FLOAT_EQ(Bar.GetMaxFlashPercentage(), 0.1f);
    EXPECT_EQ(Bar.GetFlashDelay(), 200u);
    EXPECT_EQ(static_cast<gEPageMode>(Bar.GetVisibleMode()), gEPageMode_UserMin);
    // The five stops belong to the default type, gEMiscInfo_Health; the scale follows the type,
    // and an unknown type has none.
    EXPECT_EQ(Bar.GetColorScale().GetItemCount(), 5);
}

// Runs value and maximum pairs through the health scale. It is red up to a quarter and yellow at a
// half, so 30 of 100 lies between those two stops, while 60 of 100 is still plain yellow.
TEST_F(HudStatusControls, TheBarShowsTheFigureInTheColourOfItsScale)
{
    bCFloatAlphaColor const Red(1, 0, 0, 1), Yellow(1, 1, 0, 1), Green(0, 1, 0, 1);
    struct SCase
    {
        TSI32 m_iValue, m_iMax;
        TSU32 m_u32Bar, m_u32Back;
    };
    // Each case holds the bar's colour and the same colour at half alpha for the background.
    SCase const arrCases[] = {
        {30, 100, Between(Red, Yellow, (0.3f - 0.25f) / (0.5f - 0.25f), 1.0f),
         Between(Red, Yellow, (0.3f - 0.25f) / (0.5f - 0.25f), 0.5f)},
        {10, 100, 0xFFFF0000u, 0x7FFF0000u},
        {60, 100, 0xFFFFFF00u, 0x7FFFFF00u},
        {100, 100, 0xFF00FF00u, 0x7F00FF00u},
        {150, 100, 0xFF00FF00u, 0x7F00FF00u}, // above the maximum stays green
        {0, 0, 0xFFFF0000u, 0x7FFF0000u},     // no range: fraction 0
    };
    // Pins the helper to a number worked out by hand, so that an error in Between cannot hide
    // behind its own result: (0.3 - 0.25) / 0.25 is 0.2, and 0.2 x 255 is 51, or 0x33.
    EXPECT_EQ(arrCases[0].m_u32Bar, 0xFFFF3300u) << "green 0.2 x 255 truncated";
    for (SCase const & Case : arrCases)
    {
        gCMiscProgressBar * pBar = MakeBar(gEMiscInfo_Health);
        // gESkill_Stat_HP supplies the maximum of gESkill_Atrib_HP. It is set first, so that the
        // value meets the limit of its own case and not the one left by the case before.
        m_pSkills->SetSkillValue(gESkill_Stat_HP, Case.m_iMax);
        m_pSkills->SetSkillValue(gESkill_Atrib_HP, Case.m_iValue);
        Paint(pBar);
        // Range and position are compared with what the skills report and not with the case,
        // because the skills may have limited the value they were given.
        EXPECT_EQ(pBar->GetRangeMax(), m_pSkills->GetSkillMaxValue(gESkill_Atrib_HP)) << Case.m_iValue;
        EXPECT_EQ(pBar->GetPos(), m_pSkills->GetSkillValue(gESkill_Atrib_HP)) << Case.m_iValue;
        // The expected colours hold only for the exact pair of the case. If the skills turned 150
        // of 100 into something else, the colour checks would test another fraction.
        if (m_pSkills->GetSkillValue(gESkill_Atrib_HP) != Case.m_iValue ||
            m_pSkills->GetSkillMaxValue(gESkill_Atrib_HP) != Case.m_iMax)
            continue; // the skills keep their own limits
        EXPECT_EQ(BarColour(pBar, PBM_SETBARCOLOR), Case.m_u32Bar) << Case.m_iValue << "/" << Case.m_iMax;
        EXPECT_EQ(BarColour(pBar, PBM_SETBKCOLOR), Case.m_u32Back) << Case.m_iValue << "/" << Case.m_iMax;
    }
    // Equal arguments leave no range to divide by, and the answer must be 0. The next call takes
    // the extreme values because their difference does not fit into a TSI32.
    EXPECT_FLOAT_EQ(gCMiscProgressBar::CalcFraction(5, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(
        gCMiscProgressBar::CalcFraction(std::numeric_limits<TSI32>::min(), std::numeric_limits<TSI32>::max(), 0), 0.0f);

    // Mana and status bars have one colour; another figure has no stop
    // (white) and shows 0 of 100; a change at run time shows at the next
    // paint.
    gCMiscProgressBar * pBar = MakeBar(gEMiscInfo_Health);
    pBar->SetInfoType(gEMiscInfo_Mana);
    Paint(pBar);
    // 0.4706 x 255 is 120.003, cut to 120, so the expected colour is 0xFF0078FF.
    EXPECT_EQ(BarColour(pBar, PBM_SETBARCOLOR),
              bCByteAlphaColor(bCFloatAlphaColor(0.0f, 0.4706f, 1.0f, 1.0f)).GetColor_ARGB_8888());
    pBar->SetInfoType(static_cast<gEMiscInfo>(9));
    Paint(pBar);
    EXPECT_EQ(pBar->GetColorScale().GetItemCount(), 0);
    EXPECT_EQ(BarColour(pBar, PBM_SETBARCOLOR), 0xFFFFFFFFu);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(pBar->GetPos(), 0);
}

// The first half follows one bar from no NPC component to a running effect; the second checks when
// HideEmpty counts a bar as empty.
TEST_F(HudStatusControls, AStatusEffectBarShowsTheTimeLeftAndAnEmptyBarCanHide)
{
    gCMiscProgressBar * pBar = MakeBar(gEMiscInfo_StatusEffect);
    Paint(pBar);
    EXPECT_EQ(pBar->GetRangeMax(), 100) << "no NPC component: 0 of 100";
    EXPECT_EQ(pBar->GetPos(), 0);
    gCNPC_PS * pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
    ASSERT_TRUE(m_pHero->AddPropertySet(pNPC));
    pNPC->ReleaseReference();
    gSNPCStatusEffect Effect;
    Effect.m_enuStatusEffect = static_cast<gEStatusEffect>(8);
    Effect.m_u32Duration     = 60;
    // The world's clock stands at the start of the day: a status effect
    // needs it running.
    gCClock_PS * pClock = gCSession::GetWorldClock();
    ASSERT_NE(pClock, nullptr);
    pClock->SetHour(10);
    pClock->SetPause(TSFalse);
    pClock->OnProcess();
    ASSERT_TRUE(pNPC->BeginStatusEffect(Effect, 15));
    gSNPCStatusEffect * pRunning = pNPC->GetStatusEffect(static_cast<gEStatusEffect>(8));
    ASSERT_NE(pRunning, nullptr);
    // m_u32Time counts the time already passed, so 15 of a duration of 60 leaves the 45 expected
    // below.
    pRunning->m_u32Time = 15;
    // This bar was painted before the component existed and was not told of it since; it finds the
    // component because it looks again at each paint.
    Paint(pBar);
    EXPECT_EQ(pBar->GetRangeMax(), 60);
    EXPECT_EQ(pBar->GetPos(), 45);

    // HideEmpty: a bar without its entity, or at its minimum, is not drawn.
    struct SCase
    {
        gESpecialEntity m_enuWho;
        TSI32           m_iHealth;
        bool            m_bEmpty;
    };
    // The first case keeps 50 health on the hero on purpose: a missing entity makes the bar empty
    // whatever the figure would be.
    SCase const arrCases[] = {
        {gESpecialEntity_Focus, 50, true}, // nothing focused
        {gESpecialEntity_Player, 0, true},
        {gESpecialEntity_Player, 40, false},
    };
    for (SCase const & Case : arrCases)
    {
        gCMiscProgressBar * pHealth = MakeBar(gEMiscInfo_Health);
        pHealth->SetHideEmpty(TSTrue);
        pHealth->SetCharacter(Case.m_enuWho);
        m_pSkills->SetSkillValue(gESkill_Stat_HP, 100);
        m_pSkills->SetSkillValue(gESkill_Atrib_HP, Case.m_iHealth);
        Paint(pHealth);
        EXPECT_EQ(pHealth->IsBarEmpty(), Case.m_bEmpty) << Case.m_enuWho << " " << Case.m_iHealth;
        // The page being hidden forgets the entity until the next paint.
        EXPECT_FALSE(pHealth->OnGameMessage(gEHudMessage_PageHidden, 0, 0));
        EXPECT_EQ(pHealth->GetEntity().GetEntity(), nullptr);
        // This holds for the case with 40 health too, since a bar that has forgotten its entity
        // counts as empty.
        EXPECT_TRUE(pHealth->IsBarEmpty());
    }
}

// The alpha falls from full to nothing over one delay and then starts again. At 2050, 50 of 200
// have passed since 2000: 0.75 x 255 is 191, or 0xBF, and half of that alpha gives 95, or 0x5F. At
// 2150 a quarter is left: 63 and 31.
TEST_F(HudStatusControls, TheFlashPulsesInsideTheBandAndAZeroDelayHoldsFullAlpha)
{
    struct SStep
    {
        TSI32 m_iHealth;
        TSU32 m_u32Now;
        TSU32 m_u32BarAlpha, m_u32BackAlpha;
    };
    struct SCase
    {
        TSU32              m_u32Delay;
        std::vector<SStep> m_arrSteps;
    };
    SCase const arrCases[] = {
        {200,
         {{50, 1000, 0xFF, 0x7F},   // outside the band: the scale's colours
          {10, 2000, 0xFF, 0x7F},   // enters (exactly a tenth counts): phase 0
          {10, 2050, 0xBF, 0x5F},   // a quarter of a pulse
          {0, 2150, 0x3F, 0x1F},    // empty is in the band too
          {10, 2200, 0xFF, 0x7F},   // the next pulse
          {60, 2300, 0xFF, 0x7F}}}, // leaves: full alpha once
        {0, {{10, 1000, 0xFF, 0x7F}, {10, 1077, 0xFF, 0x7F}}},
    };
    for (SCase const & Case : arrCases)
    {
        // One bar serves all steps of a case, as the pulse depends on the paints before; each case
        // gets a new bar, so no pulse runs on into it.
        gCMiscProgressBar * pBar = MakeBar(gEMiscInfo_Health);
        pBar->SetEnableFlash(TSTrue);
        // A delay of 0 offers no period to divide the time by. The second case expects full alpha
        // at 1000 and at 1077 alike.
        pBar->SetFlashDelay(Case.m_u32Delay);
        m_pSkills->SetSkillValue(gESkill_Stat_HP, 100);
        for (SStep const & Step : Case.m_arrSteps)
        {
            m_pSkills->SetSkillValue(gESkill_Atrib_HP, Step.m_iHealth);
            // Health and time are both set before the paint, because the bar reads them there
            // together.
            s_u32StatusNow = Step.m_u32Now;
            Paint(pBar);
            // Only the alpha is compared: the flash leaves the hue to the scale, which has its own
            // test.
            EXPECT_EQ(BarColour(pBar, PBM_SETBARCOLOR) >> 24, Step.m_u32BarAlpha)
                << Case.m_u32Delay << " at " << Step.m_u32Now;
            EXPECT_EQ(BarColour(pBar, PBM_SETBKCOLOR) >> 24, Step.m_u32BackAlpha)
                << Case.m_u32Delay << " at " << Step.m_u32Now;
        }
    }
}

// Mode 0 shows the bar whatever its visible mode is; any other mode shows it from VisibleMode
// upwards. The same bar runs through both settings, so it must also come back after having been
// hidden.
TEST_F(HudStatusControls, APageModeShowsTheBarFromItsVisibleModeOn)
{
    gCMiscProgressBar * pBar = MakeBar(gEMiscInfo_Health);
    for (gEPageMode const enuVisible : {gEPageMode_UserMin, gEPageMode_UserMax})
    {
        pBar->SetVisibleMode(enuVisible);
        for (TSI32 iMode = 0; iMode < 8; ++iMode)
        {
            // The bar acts on the message and still answers false.
            EXPECT_FALSE(pBar->OnGameMessage(gEHudMessage_PageModeSwap, iMode, 0));
            EXPECT_EQ(pBar->IsVisible() != TSFalse, iMode == 0 || iMode >= enuVisible) << iMode;
        }
    }
}

// The guild code comes from a walk over a fixed table in which the last variable that is set wins.
// MAS stands after NOV there, so both orders of setting give MAS. GRD shows that a variable and
// its code can differ, as it yields ORD.
TEST_F(HudStatusControls, TheGuildIsTheLastVariableInTheGuildsOrder)
{
    struct SCase
    {
        std::vector<char const *> m_arrVariables;
        char const *              m_pcCode;
    };
    SCase const arrCases[] = {
        {{}, "NONE"},
        {{"NOV", "MAS"}, "MAS"},
        {{"MAS", "NOV"}, "MAS"}, // the order of the table, not of setting
        {{"GRD"}, "ORD"},
        {{"TIT", "NOV", "GRD"}, "TIT"},
        {{"Gate_Open"}, "NONE"},
    };
    for (SCase const & Case : arrCases)
    {
        // A new system for each case, since a variable left over from an earlier one could win
        // over those of the next.
        gCInfoSystem System;
        for (char const * pcVariable : Case.m_arrVariables)
            System.SetGameVariable(bCString(pcVariable), 1);
        EXPECT_EQ(std::string(gCMiscLabel::GetGuildCode(&System).GetText()), Case.m_pcCode);
    }
    EXPECT_EQ(std::string(gCMiscLabel::GetGuildCode(nullptr).GetText()), "NONE");

    // Shown pages rewrite the text; another info type keeps the document's.
    gCInfoSystem * pSystem = gCInfoModule::GetInstance()->GetSystem();
    ASSERT_NE(pSystem, nullptr);
    // The label takes no system as an argument but reads the module's, so the variable has to be
    // set in that one.
    pSystem->SetGameVariable(bCString("KDF"), 1);
    gCMiscLabel * pLabel = MakeLive<gCMiscLabel>();
    pLabel->SetText(bCString("from the document").GetUnicodeText());
    EXPECT_FALSE(pLabel->OnGameMessage(gEHudMessage_PageHidden, 0, 0));
    EXPECT_EQ(bCString(pLabel->GetText()), bCString("from the document"));
    EXPECT_FALSE(pLabel->OnGameMessage(gEHudMessage_PageShown, 0, 0));
    // The text is looked up under HUD2_StoryGuild_ followed by the guild code, here KDF.
    EXPECT_EQ(pLabel->GetText(), eCLocString(bCString("HUD2_StoryGuild_KDF")).GetPlainText());
    EXPECT_EQ(pLabel->GetText(), gCMiscLabel::GetGuildText());
    gCMiscLabel * pOther = MakeLive<gCMiscLabel>();
    pOther->SetInfoType(static_cast<gEMiscInfo>(2));
    pOther->SetText(bCString("kept").GetUnicodeText());
    pOther->OnGameMessage(gEHudMessage_PageShown, 0, 0);
    EXPECT_EQ(bCString(pOther->GetText()), bCString("kept"));
}

// The blank is placed once, by splitting the whole part at 1000: 1234567 becomes 1234 and 567, and
// 1000 keeps its zeros as 1 000. The fraction of 12.05 is dropped and not rounded up to 12.1. A
// value that is no number, or one like 3.0e10 that a TSI32 cannot hold, reads as 0.
TEST_F(HudStatusControls, AmountsFormatWithOneBlankBeforeTheLastThreeDigits)
{
    struct SCase
    {
        TSF32        m_fAmount;
        char const * m_pcText;
    };
    SCase const arrCases[] = {
        {1234.0f, "1 234"},
        {1234.5f, "1 234.5"},
        {1234567.0f, "1234 567"},
        {999.0f, "999"},
        {12.05f, "12"},
        {0.5f, "0.5"},
        {0.0f, "0"},
        {1000.0f, "1 000"},
        {999.95f, "1000.0"}, // 999.95 rounds up but
                             // its whole part is
                             // 999: no blank
        {-5.0f, "-5"},
        {NAN, "0"},
        {3.0e10f, "0"},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(std::string(bCString(gCInvAmountPicbox::FormatAmount(Case.m_fAmount)).GetText()), Case.m_pcText)
            << Case.m_fAmount;
}

TEST_F(HudStatusControls, TheAmountFollowsTheInventoryAndHidesWhenEmpty)
{
    gCInvAmountPicbox * pBox = MakeLive<gCInvAmountPicbox>();
    pBox->SetHideEmpty(TSTrue);
    Paint(pBox);
    EXPECT_EQ(bCString(pBox->GetText()), bCString("0"));
    EXPECT_TRUE(pBox->IsHidden());
    eCTemplateEntity * pGold = MakeItem("It_Gold", gEItemUseType_None);
    // Each piece is worth 1, so the count and the worth of the stack are both 1250.
    static_cast<gCItem_PS *>(pGold->GetPropertySet(eEPropertySetType_Item))->AccessGoldValue() = 1;
    AddStack(pGold, 1250, -1);
    // Nothing but this paint follows the change of the inventory, so the text can be right only if
    // painting reads the inventory again.
    Paint(pBox);
    EXPECT_EQ(bCString(pBox->GetText()), bCString("1 250")) << "without any notification";
    EXPECT_FALSE(pBox->IsHidden());
    pBox->SetHideEmpty(TSFalse);
    pBox->SetType(gEAmountType_Purchase);
    Paint(pBox);
    EXPECT_EQ(bCString(pBox->GetText()), bCString("0")) << "no trader";
    EXPECT_FALSE(pBox->IsHidden()) << "only with HideEmpty";

    // Without the character (or its inventory) the text is empty.
    pBox->SetHideEmpty(TSTrue);
    // No entity has this name. The empty text keeps a character that is not there apart from an
    // amount of 0, and both count as empty for HideEmpty.
    pBox->SetCharacter(bCString("Nobody"));
    Paint(pBox);
    EXPECT_EQ(bCString(pBox->GetText()), bCString(""));
    EXPECT_TRUE(pBox->IsHidden());
    EXPECT_EQ(pBox->CreateToolTipData(), nullptr);
}

// The credits and outro page scripts, the map items' use tests and the
// player's transformation queries, on the script world.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "engine/app/ts_application.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/core/ts_configadmin.h"
#include "engine/core/ts_timer.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudmodule2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_clock_ps.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/inventory/ts_item_ps.h"
#include "game/npc/ts_npc_ps.h"
#include "game/npc/ts_skills_ps.h"
#include "script_saga/ts_scriptworld.h"
#include "tests/game/hud/ts_hudtestpages.h"

namespace
{
    // The fixture runs page scripts by name and checks their answers and the state they leave.
    // Entity-based scripts go through Call, and those that take a window's event arguments go
    // through CallWith.
    class GuiCredits : public CScriptWorld
    {
    protected:
        GuiCredits() : CScriptWorld({}) {}
        // Both entities are null here. The argument is as wide as a pointer, because the callers
        // below pass the address of an event-argument object through it; a 32-bit integer would
        // cut that address off on a 64-bit build.
        static TSI32 CallWith(char const * a_pcName, std::intptr_t a_iArgument)
        {
            return eCScriptProxyScript(bCString(a_pcName)).CallScript(nullptr, nullptr, a_iArgument);
        }
        void TearDown() override
        {
            // The play list belongs to the module state, which outlives a single test. Stopping it
            // here also covers a test that a failed ASSERT ended before its own OnStop_Outro call.
            ScriptModuleState::Get().m_OutroPlayList.Stop();
            CScriptWorld::TearDown();
        }
    };
} // namespace

TEST_F(GuiCredits, TheOutroNarratesInTheVoiceLanguageAndHoldsItsRollMeanwhile)
{
    // The layer is created before a value is written to it. "English" is the part of the setting
    // that shows up again in the expected track names below.
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Global);
    eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Global, bCString("/Game/Language/VoiceLanguage"),
                                          bCString("English"));
    gCPlayList & List = ScriptModuleState::Get().m_OutroPlayList;
    // This stale track shows that OnPlay_Outro starts from an emptied list: had it been kept, the
    // count below would be 7 instead of 6.
    List.AddTrack(bCString("left over"));
    // One track is queued here and the answer is still 1, so it is playing that counts for the
    // roll, not having tracks.
    EXPECT_EQ(Call("OnScroll_Outro", None), 1) << "a silent list lets the roll scroll";
    EXPECT_EQ(Call("OnPlay_Outro", None), 0);
    EXPECT_EQ(List.GetTransition(), 1.0f);
    // No narration sound exists in the test world: the first track stays at
    // the head, and the list does not play.
    ASSERT_EQ(List.GetTracks().GetCount(), 6);
    // The tracks are numbered upwards from 8207, so index 0 gives 8207 and index 5 gives 8207 + 5
    // = 8212. The voice language is filled in, while the "%" stays in the name as it is.
    EXPECT_STREQ(List.GetTracks()[0].GetText(), "INFO_FILLERX2_00008207_Druid_English_%_Narrator.wav");
    EXPECT_STREQ(List.GetTracks()[5].GetText(), "INFO_FILLERX2_00008212_Druid_English_%_Narrator.wav");
    EXPECT_EQ(Call("OnScroll_Outro", None), 1);
    // OnPlay_Outro and OnStop_Outro answer 0 even though they did their work, so their effect has
    // to be read from the list.
    EXPECT_EQ(Call("OnStop_Outro", None), 0);
    EXPECT_EQ(List.GetTracks().GetCount(), 0);
    EXPECT_EQ(Call("CanPlay_CreditsTrack", None), 0);
}

TEST_F(GuiCredits, TheOutroTrackNeedsALivingPattyAfterHerQuest)
{
    // This call has to come before Patty is created, since the two refusals differ just in whether
    // she exists.
    EXPECT_EQ(Call("CanPlay_OutroTrack", None), 0) << "no Patty";
    Character("Patty", gEAIMode_Routine);
    EXPECT_EQ(Call("CanPlay_OutroTrack", None), 0) << "her quest not done";
}

TEST_F(GuiCredits, MapsAreUsableInRoomsWhoseNameHoldsTheirText)
{
    Entity const Hero = Player();
    struct SCase
    {
        char const * m_pcRoom;
        char const * m_pcScript;
        TSI32        m_iResult;
    };
    // The room's name is searched for a piece of text, and case matters: "Area_OldMine_Level2" is
    // accepted for the old mine while "Area_Oldmine" is not. What surrounds the text is ignored,
    // as "_Level2" and "_Hall" show. The text need not be spelt like the script's name: the Vulcan
    // map accepts "Vulkan".
    for (SCase const & Case :
         {SCase{"Area_OldMine_Level2", "CanUse_Map_Oldmine", 1}, SCase{"Area_Oldmine", "CanUse_Map_Oldmine", 0},
          SCase{"Dungeon_Blue_01_Hall", "CanUse_Map_BD_VulcanRight", 1},
          SCase{"Dungeon_Blue_01_Hall", "CanUse_Map_BD_Waterfall", 0}, SCase{"Vulkan", "CanUse_Map_Vulcan", 1},
          SCase{"Dungeon_Lizard_Cave", "CanUse_Map_LizardScouts", 1},
          SCase{"Dungeon_Druidjail", "CanUse_Map_Druidjail", 1}})
    {
        // A plain character stands in for the room, because the scripts look at its name. SetRoom
        // then assigns it directly, so the hero need not walk there.
        Entity const Room = Character(Case.m_pcRoom, gEAIMode_Routine, bCVector(5000.0f, 0.0f, 0.0f));
        Entity::SetRoom(Hero, Room);
        EXPECT_EQ(Call(Case.m_pcScript, None), Case.m_iResult) << Case.m_pcRoom << " " << Case.m_pcScript;
    }
    // Without this the hero would still be in the last case's room, and the check would not cover
    // a missing room.
    Entity::SetRoom(Hero, None);
    EXPECT_EQ(Call("CanUse_Map_Oldmine", None), 0) << "outside every room";
}

TEST_F(GuiCredits, TheSpecialEffectsNameTellsTheTransformation)
{
    auto * pClock =
        static_cast<gCClock_PS *>(m_pWorld->World().GetWorldEntity()->GetPropertySet(eEPropertySetType_Clock));
    ASSERT_NE(pClock, nullptr);
    // The clock gets a known rate and hour before effects with a duration are begun on the hero.
    pClock->SetFactor(1.0f);
    pClock->SetHour(1);
    Entity const Hero = Player();
    ASSERT_TRUE(PSNpc(Hero).IsValid());
    struct SCase
    {
        char const * m_pcEffect;
        // Nautilus and Beast count as transformed, Levitating and Berserker do not. Frozen is an
        // effect whose name none of the queries knows, so all five answer 0 although an effect is
        // running.
        TSI32        m_iLevitating, m_iNautilus, m_iBeast, m_iBerserker, m_iTransformed;
    };
    for (SCase const & Case :
         {SCase{"Levitating", 1, 0, 0, 0, 0}, SCase{"Nautilus", 0, 1, 0, 0, 1}, SCase{"Beast", 0, 0, 1, 0, 1},
          SCase{"Berserker", 0, 0, 0, 1, 0}, SCase{"Frozen", 0, 0, 0, 0, 0}})
    {
        gSNPCStatusEffect Effect;
        // The type is the same in each case, so the name alone can make the queries answer
        // differently.
        Effect.m_enuStatusEffect = gEStatusEffect(8);
        Effect.m_strName         = bCString(Case.m_pcEffect);
        Effect.m_u32Duration     = 60;
        ASSERT_TRUE(PSNpc(Hero).BeginStatusEffect(Effect)) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerLevitating", None), Case.m_iLevitating) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerNautilus", None), Case.m_iNautilus) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerBeast", None), Case.m_iBeast) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerBerserker", None), Case.m_iBerserker) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerTransformed", None), Case.m_iTransformed) << Case.m_pcEffect;
        // The answer 1 means an effect was ended, and that holds for Frozen too, so ending does
        // not depend on the names the queries know. It also clears the hero for the next round.
        EXPECT_EQ(Call("StopStatusEffectSpecial", Hero), 1) << Case.m_pcEffect;
        EXPECT_EQ(Call("IsPlayerLevitating", None), 0);
    }
    EXPECT_EQ(Call("StopStatusEffectSpecial", Hero), 0) << "nothing left to end";
}

TEST_F(GuiCredits, TalkTextsFollowTheirMessagesWhileSubtitlesShow)
{
    eCConfigAdmin & Config = eCConfigAdmin::GetInstance();
    Config.CreateConfig(eECfgLayer_Options);
    bCUnicodeString const strName(u"Patty");
    bCUnicodeString const strEmpty;
    struct SCase
    {
        char const *            m_pcScript;
        bool                    m_bSubtitles;
        // The author script reacts to 32828 and the comment script to 32827. Given the other's
        // number, each answers 0 and leaves the control alone.
        TSI32                   m_iMessage;
        // The message carries the address of the string, so the string must live until the script
        // has returned; both strings are declared outside the loop for that.
        bCUnicodeString const * m_pText;
        TSI32                   m_iResult;
        char const *            m_pcText;
        bool                    m_bVisible;
    };
    // With subtitles off both scripts empty the text and answer 0, but the author's control is
    // hidden while the comment's stays visible. An empty author name is still handled, with answer
    // 1, and hides the control as well.
    SCase const aCases[] = {
        {"OnGameMessage_Talk_Author", true, 32828, &strName, 1, "Patty", true},
        {"OnGameMessage_Talk_Author", true, 32828, &strEmpty, 1, "", false},
        {"OnGameMessage_Talk_Author", true, 32827, &strName, 0, "before", true},
        {"OnGameMessage_Talk_Author", false, 32828, &strName, 0, "", false},
        {"OnGameMessage_Talk_Comment", true, 32827, &strName, 1, "Patty", true},
        {"OnGameMessage_Talk_Comment", true, 32828, &strName, 0, "before", true},
        {"OnGameMessage_Talk_Comment", false, 32827, &strName, 0, "", true},
    };
    for (SCase const & Case : aCases)
    {
        Config.SetValue(eECfgLayer_Options, bCString("/Game/ShowSubtitles"), Case.m_bSubtitles);
        eCStaticEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, nullptr);
        // The text "before" and the visible flag are marks: where they survive the call, the
        // script did not touch the control.
        pArgs->SetControlText(bCUnicodeString(u"before"));
        pArgs->SetVisible(true);
        pArgs->SetMsgID(Case.m_iMessage);
        pArgs->SetParamA(reinterpret_cast<std::intptr_t>(Case.m_pText));
        // The pointer is converted to the eCScriptEventArgs base before it becomes an integer. A
        // base may lie at another address than the full object, and an integer keeps no type by
        // which this could be corrected later.
        EXPECT_EQ(CallWith(Case.m_pcScript, reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs))),
                  Case.m_iResult)
            << Case.m_pcScript << " " << Case.m_iMessage;
        EXPECT_EQ(std::string(bCString(pArgs->GetControlText()).GetText()), Case.m_pcText) << Case.m_pcScript;
        EXPECT_EQ(pArgs->GetVisible(), Case.m_bVisible) << Case.m_pcScript;
        pArgs->Release();
    }
    // The last row leaves subtitles switched off in the shared configuration, so they are switched
    // on again for whatever runs next.
    Config.SetValue(eECfgLayer_Options, bCString("/Game/ShowSubtitles"), true);
}

TEST_F(GuiCredits, TheLoadingBarFillsOnceASecondWhileLoading)
{
    eCProgressbarEventArgs * pBar  = eCProgressbarEventArgs::Spawn(nullptr, nullptr);
    auto const               iBar  = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pBar));
    eCStaticEventArgs *      pText = eCStaticEventArgs::Spawn(nullptr, nullptr);
    auto const               iText = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pText));
    // The scripts check the kind of the arguments they get and answer 0 for the wrong kind instead
    // of using them as a bar.
    EXPECT_EQ(CallWith("OnInit_LoadingBar", iText), 0) << "a static is no bar";
    EXPECT_EQ(CallWith("OnInit_LoadingBar", iBar), 1);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(CallWith("OnInit_LoadingImage", iBar), 0);

    TSU32     u32Now = 10000;
    eCTimer & Timer  = eCTimer::GetInstance();
    // The timer now reads u32Now through the context pointer, so the test decides how much time
    // passes. The variable is a local, which is why the clock is set back before the test returns.
    Timer.SetClock([](void * a_pContext) { return *static_cast<TSU32 *>(a_pContext); }, &u32Now);
    Timer.Update(TSFalse);
    eCApplication * pApp = eCApplication::GetInstance();
    ASSERT_NE(pApp, nullptr);
    TSU32 const u32State = pApp->GetAppState();
    // The state is entered before the clock moves on, so that time has passed since its time stamp
    // when the bar is painted. The earlier state is kept and put back at the end.
    pApp->SetAppState(2);
    u32Now += 2345;
    Timer.IncreaseMasterFrameCounter();
    Timer.Update(TSFalse);
    pBar->SetControlText(bCUnicodeString(u"text"));
    EXPECT_EQ(CallWith("OnPaint_LoadingBar", iBar), 1);
    // Painting replaces the range of 100 set at init by 1000, one step for each millisecond of a
    // second.
    EXPECT_EQ(pBar->GetRangeMax(), 1000);
    // The position is the remainder of the time in this state: 2345 ms would put the bar at 345,
    // and 700 ms more make 1045, which wraps to 45.
    EXPECT_EQ(static_cast<TSU32>(pBar->GetPos()), (Timer.GetTotalTime() - pApp->GetAppStateTimeStamp()) % 1000u);
    EXPECT_TRUE(pBar->GetControlText().IsEmpty());
    // 700 ms later the bar has moved on by 700, across its end.
    TSI32 const iBefore = pBar->GetPos();
    u32Now += 700;
    Timer.IncreaseMasterFrameCounter();
    Timer.Update(TSFalse);
    CallWith("OnPaint_LoadingBar", iBar);
    EXPECT_EQ(pBar->GetPos(), (iBefore + 700) % 1000);
    pApp->SetAppState(u32State);
    Timer.SetClock(nullptr, nullptr);
    pBar->Release();
    pText->Release();
}

TEST_F(GuiCredits, TheLoadingPictureShowsTheHintWithoutATutorialEmpty)
{
    eCStaticEventArgs *      pPicture = eCStaticEventArgs::Spawn(nullptr, nullptr);
    auto const               iPicture = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pPicture));
    eCProgressbarEventArgs * pBar     = eCProgressbarEventArgs::Spawn(nullptr, nullptr);
    auto const               iBar     = reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pBar));
    // Old contents are planted first, so that finding both empty afterwards proves the script
    // cleared them.
    pPicture->SetImgBackground(bCString("old.tga"));
    pPicture->SetControlText(bCUnicodeString(u"old"));
    EXPECT_EQ(CallWith("OnPaint_LoadingImage", iPicture), 1);
    EXPECT_TRUE(pPicture->GetImgBackground().IsEmpty());
    EXPECT_TRUE(pPicture->GetControlText().IsEmpty());
    EXPECT_EQ(CallWith("OnPaint_LoadingImage", iBar), 0) << "a bar is no picture";
    // A zero argument is no event-argument object at all, and the script answers 0 for it.
    EXPECT_EQ(CallWith("OnPaint_LoadingImage", 0), 0);
    pPicture->Release();
    pBar->Release();
}

namespace
{
    // A running HUD (its game log) and the message the usability test prints.
    class GuiCanUseItem : public GuiCredits
    {
    protected:
        // The text files are written in the constructor because SetUp sets the text language and
        // needs them in place by then.
        GuiCanUseItem()
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n");
            // The message holds the placeholder "XXX" twice, which lets the test see that both are
            // replaced.
            m_Game.Files().Write("data/compiled/game.csv",
                                 "ID|English_Text\r\nHUD2_MagicFail_SkillMissing|Needs XXX (XXX)\r\n");
        }
        void SetUp() override
        {
            GuiCredits::SetUp();
            // An instance left from earlier is dropped first, so the language is set on a new one
            // that can take up the files written above.
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            m_pHudModule = new gCHudModule2;
            ASSERT_EQ(m_pHudModule->Initialize(), bEResult_Ok);
            // The pages are built on the HUD system, so they have to wait until the module is
            // initialized.
            m_pHudPages = std::make_unique<CHudTestPages>(*m_pHudModule->GetSystem());
        }
        void TearDown() override
        {
            // The pointer is still null when SetUp did not get as far as creating the module. The
            // module goes down before the pages are destroyed, and both go before the world does.
            if (m_pHudModule)
            {
                m_pHudModule->Shutdown();
                m_pHudModule->ReleaseReference();
                m_pHudPages.reset();
            }
            GuiCredits::TearDown();
        }
        // This returns the whole log from its start, each line as "type:text", so lines from
        // earlier calls in the same test show up again.
        static std::vector<std::string> GameLog()
        {
            std::vector<std::string> arrLines;
            CHudLogLines const       arrLog = HudLogLines(*gCHudSystem2::GetInstance());
            for (TSI32 i = 0; i < arrLog.GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(arrLog[i].m_enuType)) + ":" +
                                   arrLog[i].m_strText.GetAnsiText().GetText());
            return arrLines;
        }
        gCHudModule2 *                 m_pHudModule = nullptr;
        std::unique_ptr<CHudTestPages> m_pHudPages;
    };
} // namespace

TEST_F(GuiCanUseItem, AnItemMissingSkillsNamesEachInTheGameLog)
{
    Entity Hero = Player();
    Add<gCInventory_PS>(Hero);
    auto * pSkills = Add<gCSkills_PS>(Hero);
    // Both values lie below what the sword asks for, 20 against 50 and 10 against 30, so one call
    // has two missing skills to report.
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 20);
    pSkills->SetSkillBaseValue(gESkill_Stat_DEX, 10);
    eCTemplateEntity *       pSword = MakeItemTemplate("It_Sword");
    auto *                   pItem  = static_cast<gCItem_PS *>(pSword->GetPropertySet(eEPropertySetType_Item));
    bTObjArray<gCSkillValue> arrRequired;
    arrRequired.Add(gCSkillValue(gESkill_Stat_STR, 50));
    arrRequired.Add(gCSkillValue(gESkill_Stat_DEX, 30));
    pItem->SetRequiredSkills(arrRequired);
    MakeItemTemplate("It_Apple");
    PSInventory Inventory(Hero);
    int const   iSword = Inventory.AssureItems(Template(bCString("It_Sword")), 1, gEStackType_Normal);
    int const   iApple = Inventory.AssureItems(Template(bCString("It_Apple")), 1, gEStackType_Normal);
    ASSERT_GE(iSword, 0);
    ASSERT_GE(iApple, 0);

    struct SCase
    {
        std::intptr_t m_iStack;
        TSI32         m_iResult;
    };
    // Usable without requirements; no stack is not usable.
    for (SCase const & Case : {SCase{iApple, 1}, SCase{-1, 0}, SCase{99, 0}})
        EXPECT_EQ(Call("GUI_CanUse_Item", Hero, None, static_cast<TSI32>(Case.m_iStack)), Case.m_iResult)
            << Case.m_iStack;
    // Neither the refused indices -1 and 99 nor the usable apple wrote a line, so the lines
    // checked below come from the sword alone.
    EXPECT_TRUE(GameLog().empty());

    EXPECT_EQ(Call("GUI_CanUse_Item", Hero, None, iSword), 0);
    // The names are fetched through the same lookup the game offers, so the expected lines hold
    // whatever text that lookup gives for a skill.
    std::string const strStrength  = gCSkills_PS::GetSkillName(gESkill_Stat_STR).GetText().GetAnsiText().GetText();
    std::string const strDexterity = gCSkills_PS::GetSkillName(gESkill_Stat_DEX).GetText().GetAnsiText().GetText();
    // Each "XXX" becomes the skill and the value it has to reach.
    EXPECT_EQ(GameLog(), (std::vector<std::string>{"2:Needs " + strStrength + " 50 (" + strStrength + " 50)",
                                                   "2:Needs " + strDexterity + " 30 (" + strDexterity + " 30)"}));
    // Now 60 reaches both 50 and 30, and the same stack becomes usable without being created anew.
    pSkills->SetSkillBaseValue(gESkill_Stat_STR, 60);
    pSkills->SetSkillBaseValue(gESkill_Stat_DEX, 60);
    EXPECT_EQ(Call("GUI_CanUse_Item", Hero, None, iSword), 1);
}

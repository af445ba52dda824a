#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptmusic.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // Each frame of the processing unit lasts an eighth of a second; the
    // fades read the time stamps the tests set.
    TSF32 DialogActionFrameSeconds()
    {
        return 0.125f;
    }

    class DialogActions : public CInteractionWorld
    {
    protected:
        DialogActions() : CInteractionWorld({"ContinueRoutine"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            gCScriptProcessingUnit::SetFrameSecondsSource(&DialogActionFrameSeconds);
        }
        void TearDown() override
        {
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            Entity::InjectTimeStamp(-1.0f);
            music.SetMusicVolume(1.0f);
            CInteractionWorld::TearDown();
        }
        static void Start(Entity const & a_Self, char const * a_pcFunction, TSI32 a_iParam = 0)
        {
            Routine(a_Self)->GetSPU().CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                                     new gSAIScriptArgs(a_Self.GetInstance(), nullptr, a_iParam));
        }
        // The volumes the music was set to meanwhile.
        static std::vector<std::string> Volumes(std::vector<std::string> const & a_arrLines)
        {
            return Of(a_arrLines, "Music.SetMusicVolume");
        }
    };
} // namespace

// A standing speaker drinks and eats from hidden stacks of the item (nothing
// shows, nothing is used up); a sitting one finishes at once with nothing.
TEST_F(DialogActions, DrinkingAndEatingUseHiddenItemsOnlyStanding)
{
    struct SCase
    {
        char const * m_pcFunction;
        char const * m_pcTemplate;
    } const arrCases[] = {{"DrinkBottle", "It_Rum"},
                          {"DrinkBeer", "It_Beer"},
                          {"EatStew", "It_Stew"},
                          {"EatMeat", "It_Meat_Fried"},
                          {"EatPlant", "It_Plant_Eat"}};
    for (SCase const & Case : arrCases)
    {
        eCTemplateEntity const * pItem       = MakeItem(Case.m_pcTemplate, gEItemUseType_None);
        Entity const             Standing    = Fighter("Drinker");
        PSRoutine(Standing).PropertyAniState = gEAniState_Stand;
        Start(Standing, Case.m_pcFunction);
        Frames(Standing, 3);
        EXPECT_EQ(Held(Standing, pItem, gEStackType_Hidden), 1) << Case.m_pcFunction;
        EXPECT_EQ(Held(Standing, pItem), 0) << Case.m_pcFunction << ": nothing shows";

        Entity const Sitting                = Fighter("Sitter");
        PSRoutine(Sitting).PropertyAniState = gEAniState_SitGround;
        Start(Sitting, Case.m_pcFunction);
        Frames(Sitting, 3);
        EXPECT_EQ(Held(Sitting, pItem, gEStackType_Hidden), 0) << Case.m_pcFunction << " sitting";
    }
}

// Reading takes the letter into the right hand, plays both phases with the
// letter's use effect between them, and ends with both hands empty even
// when a hand held something before.
TEST_F(DialogActions, ReadingALetterEndsWithEmptyHands)
{
    MakeItem("It_FakeLetter", gEItemUseType_None);
    eCTemplateEntity const * pTorch    = MakeItem("It_Torch", gEItemUseType_Torch);
    Entity const             Reader    = Fighter("Reader");
    PSRoutine(Reader).PropertyAniState = gEAniState_Stand;
    TSI32 const iTorch                 = Give(Reader, pTorch);
    PSInventory(Reader).HoldStacks(iTorch, -1);
    ScriptLog::Take();
    Start(Reader, "ReadLetter");
    std::vector<std::string> const arrLines = Frames(Reader, 12);
    std::vector<std::string> const arrPlays = Of(arrLines, "PlayAni");
    ASSERT_EQ(arrPlays.size(), 2u);
    EXPECT_NE(arrPlays[0].find("ReadLetter"), std::string::npos);
    EXPECT_NE(arrPlays[0], arrPlays[1]) << "the beginning, then the end";
    std::vector<std::string> const arrEffects = Of(arrLines, "StartEffect");
    ASSERT_EQ(arrEffects.size(), 1u);
    EXPECT_EQ(arrEffects[0].rfind("StartEffect:Reader:eff_item_", 0), 0u) << arrEffects[0];
    EXPECT_NE(arrEffects[0].find("_use_01"), std::string::npos) << arrEffects[0];
    std::vector<std::string> const arrHolds = Of(arrLines, "HoldStacks");
    ASSERT_EQ(arrHolds.size(), 2u);
    EXPECT_EQ(arrHolds[0], "HoldStacks:Reader:-1:1") << "the letter alone, in the right hand";
    EXPECT_EQ(arrHolds[1], "HoldStacks:Reader:-1:-1") << "both hands emptied";
}

// A fade-out over 2 s from 0.8 is at 0.4 after 1 s and ends at 0; a
// fade-in over 1 s then is at 0.4 after half a second and ends at 0.8. A
// fade of no length ends at once at its end.
TEST_F(DialogActions, MusicFadesOutAndInAgain)
{
    Entity const Speaker = Fighter("Speaker");
    music.SetMusicVolume(0.8f);
    ScriptLog::Take();
    Entity::InjectTimeStamp(100.0f);
    Start(Speaker, "FadeOutMusic", 2000);
    Frames(Speaker, 1);
    Entity::InjectTimeStamp(101.0f);
    std::vector<std::string> const arrHalf = Volumes(Frames(Speaker, 1));
    ASSERT_FALSE(arrHalf.empty());
    EXPECT_EQ(arrHalf.back(), "Music.SetMusicVolume:None:0.4");
    Entity::InjectTimeStamp(103.0f);
    std::vector<std::string> const arrOut = Volumes(Frames(Speaker, 24));
    ASSERT_FALSE(arrOut.empty());
    EXPECT_EQ(arrOut.back(), "Music.SetMusicVolume:None:0");
    EXPECT_FLOAT_EQ(music.GetMusicVolume(), 0.0f);

    Entity::InjectTimeStamp(200.0f);
    Entity const Listener = Fighter("Listener");
    Start(Listener, "FadeInMusic", 1000);
    Frames(Listener, 1);
    Entity::InjectTimeStamp(200.5f);
    std::vector<std::string> const arrRising = Volumes(Frames(Listener, 1));
    ASSERT_FALSE(arrRising.empty());
    EXPECT_EQ(arrRising.back(), "Music.SetMusicVolume:None:0.4");
    Entity::InjectTimeStamp(205.0f);
    std::vector<std::string> const arrIn = Volumes(Frames(Listener, 24));
    ASSERT_FALSE(arrIn.empty());
    EXPECT_EQ(arrIn.back(), "Music.SetMusicVolume:None:0.8");

    Start(Speaker, "FadeOutMusic", 0);
    std::vector<std::string> const arrAtOnce = Volumes(Frames(Speaker, 3));
    ASSERT_FALSE(arrAtOnce.empty());
    EXPECT_EQ(arrAtOnce.back(), "Music.SetMusicVolume:None:0");
}

// Putting everything away leaves both hands empty.
TEST_F(DialogActions, UnholdAllEmptiesBothHands)
{
    eCTemplateEntity const * pTorch = MakeItem("It_Torch", gEItemUseType_Torch);
    Entity const             Holder = Fighter("Holder");
    PSInventory(Holder).HoldStacks(-1, Give(Holder, pTorch));
    ScriptLog::Take();
    Start(Holder, "UnholdAll");
    std::vector<std::string> const arrHolds = Of(Frames(Holder, 6), "HoldStacks");
    ASSERT_FALSE(arrHolds.empty());
    EXPECT_EQ(arrHolds.front(), "HoldStacks:Holder:-1:-1");
}

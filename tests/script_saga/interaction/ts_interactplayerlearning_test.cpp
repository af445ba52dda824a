/*
 * Plays the interactions with books, talking bookstands and magic orbs frame by frame and checks
 * what the player learns, receives, says and sees. One use starts the script function on the
 * player's processing unit and then runs eight frames, collecting the logged lines in order.
 * Frames last half a second here, which lets waits and reading states go on between checks. The
 * three functions that cast an orb's spell are replaced by recorders, so the orb tests end at the
 * stack handed over. Each use first empties the logs and recorded calls, so counts taken
 * afterwards belong to the last use alone.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    class LearningObjects : public CInteractionWorld
    {
    protected:
        LearningObjects()
            : CInteractionWorld({"CanInteract_Player", "ContinueRoutine", "EndGoto", "_AI_Goto_Ext",
                                 "_AI_HoldInventoryItems", "InventoryUse_Player_Levitate", "InventoryUse_Player_Cast",
                                 "InventoryUse_Player_Nautilus"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            // The general test and the end of the walk both answer 1 by default, so the
            // interactions get past them; the orb test changes the first answer later.
            Answer("CanInteract_Player", 1);
            Answer("EndGoto", 1);
            // Frames of half a second: a wait of 500 ms ends in the frame
            // after it began.
            gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.5f; });
            for (char const * pcUse :
                 {"InventoryUse_Player_Levitate", "InventoryUse_Player_Cast", "InventoryUse_Player_Nautilus"})
            {
                // Each answer keeps its own copy of the name, since the loop variable is gone by
                // the time the function is called.
                std::string const strUse = pcUse;
                scriptworld::AIAnswers()[strUse] =
                    [this, strUse](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
                {
                    // The cast gives null for arguments of another type. The entry then reads
                    // "none" for the stack and None for the entity, instead of the call failing.
                    auto const * pArgs = dynamic_cast<gSAIScriptArgs const *>(a_Stack.Top().m_pArguments);
                    m_arrUses.push_back(strUse + ":" + (pArgs ? std::to_string(pArgs->Param) : "none") + ":" +
                                        ScriptLog::NameOf(pArgs ? Entity(pArgs->OtherProxy.GetEntity()) : None));
                    return TSTrue;
                };
            }
        }
        void TearDown() override
        {
            // The frame length is set for the whole class, so it is taken back here; otherwise
            // tests that run later would keep the half-second frames.
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CInteractionWorld::TearDown();
        }
        static void Run(Entity const & a_Player, char const * a_pcFunction, Entity const & a_Object)
        {
            // Unlike an inventory use, the record carries the object as the other entity, and the
            // last value is simply 0.
            gCScriptProcessingUnit & Unit = Routine(a_Player)->GetSPU();
            Unit.SetSelfEntity(a_Player.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Player.GetInstance(), a_Object.GetInstance(), 0));
        }
        // The lines spoken among the log lines, a "~" after a line of
        // variants ("Wisdom02" is "Wisdom~").
        static std::vector<std::string> SaidIn(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrSaid;
            for (std::string const & strLine : a_arrLines)
            {
                if (strLine.rfind("StartSaySVM:PC_Hero:PC_Hero:", 0) != 0)
                    continue;
                // The prefix is 28 characters long: 12 for "StartSaySVM:" and twice 8 for
                // "PC_Hero:". The name runs from there to the next colon.
                std::string strName = strLine.substr(28, strLine.find(':', 28) - 28);
                // A digit at the end marks a variant, and two characters are cut off: "Wisdom02"
                // becomes "Wisdom~", while "WisdomMap" stays whole. A variant number must
                // therefore have two digits.
                if (strName.size() > 2 && std::isdigit(static_cast<unsigned char>(strName.back())))
                    strName = strName.substr(0, strName.size() - 2) + "~";
                arrSaid.push_back(strName);
            }
            return arrSaid;
        }
        // Counts whole lines that are equal, not lines that contain the text, so
        // "Wait:PC_Hero:500" does not count a wait of 5000.
        static int Count(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
        {
            int iCount = 0;
            for (std::string const & strLine : a_arrLines)
                iCount += strLine == a_strLine ? 1 : 0;
            return iCount;
        }
        std::vector<std::string> LogSince(TSI32 a_iMark) const
        {
            // Leaves the HUD log as it is. With no new line since the mark the list is empty,
            // which is what the second read of a book expects.
            std::vector<std::string> arrLines;
            for (TSI32 i = a_iMark; i < HudLogLines(m_Hud).GetCount(); ++i)
                arrLines.push_back(std::to_string(static_cast<int>(HudLogLines(m_Hud)[i].m_enuType)) + ":" +
                                   HudLogLines(m_Hud)[i].m_strText.GetAnsiText().GetText());
            return arrLines;
        }
        // One use of the object's interaction, run to its end; the lines
        // the library logged meanwhile.
        std::vector<std::string> Use(Entity const & a_Player, char const * a_pcFunction, Entity const & a_Object)
        {
            // Forgets the lines spoken before, so that an earlier use cannot influence what is
            // said in this one.
            ResetVoiceLineMemory();
            ScriptLog::Take();
            Calls();
            Run(a_Player, a_pcFunction, a_Object);
            // Taken before the frames run, so the lines of the start come first and the later ones
            // are appended. Eight frames make four seconds, enough for the two half-second waits
            // of a bookstand.
            std::vector<std::string> arrLines = ScriptLog::Take();
            std::vector<std::string> arrLater = Frames(a_Player, 8);
            arrLines.insert(arrLines.end(), arrLater.begin(), arrLater.end());
            return arrLines;
        }
        std::string Intelligence() const
        {
            // Built from the skill's own name, so the expected line follows whatever text the game
            // shows for it.
            return (PSSkills::GetName(gESkill_Stat_INT) + bCUnicodeString(u" + 3")).GetAnsiText().GetText();
        }

        // Entries have the form "function:stack:other entity" and pile up until the orb test
        // clears them for its next case.
        std::vector<std::string> m_arrUses;
    };
} // namespace

// Reading a bookstand or a lizard book raises intelligence by three once
// (with its log line) and says "Wisdom"; a second read, "NothingNew" and
// nothing more. A bookstand waits twice half a second.
TEST_F(LearningObjects, WisdomOncePerObject)
{
    struct SCase
    {
        char const *         pcFunction;
        gEInteractionUseType enuUse;
        int                  iWaits;
    };
    // Bookstands wait twice and lizard books not at all; the plain function and its "_Wisdom" form
    // must behave alike.
    SCase const arrCases[] = {
        {"Interact_Player_Bookstand", gEInteractionUseType_Bookstand, 2},
        {"Interact_Player_Bookstand_Wisdom", gEInteractionUseType_Bookstand, 2},
        {"Interact_Player_LizardBook", gEInteractionUseType_LizardBook, 0},
        {"Interact_Player_LizardBook_Wisdom", gEInteractionUseType_LizardBook, 0},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        SetSkill(Player, gESkill_Stat_INT, 10);
        Entity const Book = Object("Book", Case.enuUse);
        // Both reads use the same book and player, because the book has to remember that it was
        // read.
        for (int iRead = 1; iRead <= 2; ++iRead)
        {
            SetPlayingTime(1000.0 + 10.0 * iRead);
            TSI32 const                    iMark    = HudLogLines(m_Hud).GetCount();
            std::vector<std::string> const arrLines = Use(Player, Case.pcFunction, Book);
            bool const                     bFirst   = iRead == 1;
            EXPECT_EQ(SaidIn(arrLines), std::vector<std::string>{bFirst ? "Wisdom~" : "NothingNew~"})
                << Case.pcFunction << " read " << iRead;
            // Holds for both reads: 10 + 3 = 13 after the first, and still 13 after the second.
            EXPECT_EQ(PSSkills(Player).GetBase(gESkill_Stat_INT), 13) << Case.pcFunction << " read " << iRead;
            EXPECT_EQ(LogSince(iMark),
                      bFirst ? std::vector<std::string>{"0:" + Intelligence()} : std::vector<std::string>{})
                << Case.pcFunction << " read " << iRead;
            // The waits come with the second read too; only the reward is left out.
            EXPECT_EQ(Count(arrLines, "Wait:PC_Hero:500"), Case.iWaits) << Case.pcFunction;
            EXPECT_EQ(Resumed().size(), 1u) << Case.pcFunction << " read " << iRead;
            EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << Case.pcFunction;
        }
        // One after two reads: the read that finds nothing new does not raise the counter.
        EXPECT_EQ(PSInteraction(Book).GetInteractionCounter(), 1);
    }
}

// A map book gives its map once with the single line "WisdomMap"; the
// second use says "NothingNew" and gives no second map.
TEST_F(LearningObjects, MapBooksGiveTheirMapOnce)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcMap;
    };
    SCase const arrCases[] = {
        {"Interact_Player_LizardBook_Map_BD_Waterfall", "It_Map_BD_Waterfall"},
        {"Interact_Player_LizardBook_Map_BD_VulcanRight", "It_Map_BD_VulcanRight"},
    };
    for (SCase const & Case : arrCases)
    {
        // The map's template must exist before the book is used, since the book can only give an
        // item that is known by that name.
        eCTemplateEntity const * pMap   = MakeItem(Case.pcMap, gEItemUseType_None);
        Entity const             Player = User();
        SetSkill(Player, gESkill_Stat_INT, 10);
        Entity const Book = Object("Book", gEInteractionUseType_LizardBook);
        EXPECT_EQ(SaidIn(Use(Player, Case.pcFunction, Book)), std::vector<std::string>{"WisdomMap"});
        EXPECT_EQ(Held(Player, pMap), 1) << Case.pcMap;
        SetPlayingTime(1100.0);
        // The second use goes to the same book, so the refusal comes from the book's state. The
        // count of one map is checked again afterwards.
        EXPECT_EQ(SaidIn(Use(Player, Case.pcFunction, Book)), std::vector<std::string>{"NothingNew~"});
        EXPECT_EQ(Held(Player, pMap), 1) << Case.pcMap;
        EXPECT_EQ(PSSkills(Player).GetBase(gESkill_Stat_INT), 10) << "a map book gives no wisdom";
        // The second use emptied the recorded calls when it began, so this is its own single
        // resume and not the sum of both.
        EXPECT_EQ(Resumed().size(), 1u);
        // Sets the clock back so that the next case has its first use before 1100 again.
        SetPlayingTime(1000.0);
    }
}

// A talking bookstand without a dialogue for the player: two waits, then
// "NothingNew" and the normal end. With one: the dialogue, the image effect
// and the reading state, which closes the interaction when the dialogue
// has ended.
TEST_F(LearningObjects, TalkingBookstand)
{
    effectstate::KnownImageEffects({"OverlayMovieStrips"});
    Entity const Player = User();
    Entity const Silent = Object("Silent", gEInteractionUseType_Bookstand);
    // Set explicitly, so that the quiet path depends on the missing dialogue and not on a default.
    InfoSystem::SetHasInfo(Silent, false);
    std::vector<std::string> arrLines = Use(Player, "Interact_Player_Bookstand_Talk", Silent);
    EXPECT_EQ(Count(arrLines, "Wait:PC_Hero:500"), 2);
    EXPECT_EQ(SaidIn(arrLines), std::vector<std::string>{"NothingNew~"});
    EXPECT_EQ(Resumed().size(), 1u);
    EXPECT_TRUE(Of(arrLines, "StartInfoSystem").empty());
    EXPECT_EQ(effectstate::Overlay(), "");

    Entity const Talking = Object("Talking", gEInteractionUseType_Bookstand);
    InfoSystem::SetHasInfo(Talking, true);
    // The dialogue must already count as running when the use begins. Otherwise the reading state
    // would find it ended and close within the eight frames that the use plays.
    InfoSystem::SetRunning(true);
    SetPlayingTime(1100.0);
    arrLines = Use(Player, "Interact_Player_Bookstand_Talk", Talking);
    EXPECT_TRUE(Has(arrLines, "StartInfoSystem:Talking:PC_Hero")) << ::testing::PrintToString(arrLines);
    EXPECT_EQ(effectstate::Overlay(), "OverlayMovieStrips");
    // Read after those eight frames, so the state has held for four seconds and was not merely
    // entered.
    EXPECT_EQ(State(Player), "PS_Read");
    EXPECT_EQ(ModeOf(Player), gEAIMode_Talk);
    EXPECT_TRUE(SaidIn(arrLines).empty());
    EXPECT_TRUE(Resumed().empty());
    // Two more seconds with the dialogue running must change nothing.
    Frames(Player, 4);
    EXPECT_EQ(effectstate::Overlay(), "OverlayMovieStrips") << "the dialogue still runs";

    // Ending the dialogue is the only change before the next frames, so the closing effect, the
    // camera and the single resume all follow from it.
    InfoSystem::SetRunning(false);
    arrLines = Frames(Player, 4);
    EXPECT_EQ(effectstate::Overlay(), "") << "the letterbox ends with the dialogue";
    EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_EQ(Resumed().size(), 1u);
}

// The bookstand's camera looks at the bookstand, the lizard book's at the
// player, the orb's at the orb; the orb's pre-interaction leaves the page
// mode UserMin.
TEST_F(LearningObjects, PreInteractionCameras)
{
    struct SCase
    {
        char const *         pcPre;
        gEInteractionUseType enuUse;
        char const *         pcTarget;
        char const *         pcCamera;
        bool                 bRestoresPage;
    };
    SCase const arrCases[] = {
        {"PreInteract_Player_Bookstand", gEInteractionUseType_Bookstand, "SetCameraTarget:Thing:Thing",
         "cam_interact_fix", false},
        {"PreInteract_Player_LizardBook", gEInteractionUseType_LizardBook, "SetCameraTarget:PC_Hero:PC_Hero",
         "cam_interact_cauldron", false},
        {"PreInteract_Player_MagicOrb", gEInteractionUseType_MagicOrb, "SetCameraTarget:Thing:Thing",
         "cam_interact_fix", false},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const                   Player     = User();
        Entity const                   Thing      = Object("Thing", Case.enuUse);
        std::vector<std::string> const arrLines   = Use(Player, Case.pcPre, Thing);
        std::vector<std::string> const arrTargets = Of(arrLines, "SetCameraTarget");
        // Asserted because the next line reads the first entry. Only the first target is compared;
        // later ones may follow as the camera moves on.
        ASSERT_FALSE(arrTargets.empty()) << Case.pcPre;
        EXPECT_EQ(arrTargets[0], Case.pcTarget) << Case.pcPre;
        EXPECT_TRUE(Has(arrLines, std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":0")) << Case.pcPre;
        EXPECT_TRUE(Has(arrLines, "SetPageMode:None:4:0")) << Case.pcPre;
        // Mode 4 is set and mode 1 must not follow. Mode 1 is the one that the orb's own
        // interaction brings back after the cast, as the next test checks.
        EXPECT_FALSE(Has(arrLines, "SetPageMode:None:1:0")) << Case.pcPre << ": the page mode stays UserMin";
    }
}

// Each orb assures its hidden orb item and hands that stack to its use
// function; open lock and telekinesis both cast through the generic one;
// an orb of no spell of its own levitates. The user's page mode comes
// back after the cast.
TEST_F(LearningObjects, OrbsCastThroughTheirHiddenItem)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcItem;
        char const * pcUse;
        bool         bAlreadyHeld;
    };
    SCase const arrCases[] = {
        {"Interact_Player_MagicOrb", "It_Orb_Levitate", "InventoryUse_Player_Levitate", false},
        {"Interact_Player_MagicOrb_Levitation", "It_Orb_Levitate", "InventoryUse_Player_Levitate", true},
        {"Interact_Player_MagicOrb_OpenLock", "It_Orb_OpenLock", "InventoryUse_Player_Cast", false},
        {"Interact_Player_MagicOrb_Telekinesis", "It_Orb_Telekinesis", "InventoryUse_Player_Cast", true},
        {"Interact_Player_MagicOrb_Nautilus", "It_Orb_Nautilus", "InventoryUse_Player_Nautilus", false},
    };
    // Levitation appears in two cases, so templates are kept by item name: both cases share one
    // orb template and it is not made twice.
    std::map<std::string, eCTemplateEntity const *> mapOrbs;
    for (SCase const & Case : arrCases)
        if (!mapOrbs.count(Case.pcItem))
            mapOrbs[Case.pcItem] = MakeItem(Case.pcItem, gEItemUseType_None);
    eCTemplateEntity const * pOther = MakeItem("It_Other", gEItemUseType_None);
    for (SCase const & Case : arrCases)
    {
        eCTemplateEntity const * pOrb   = mapOrbs[Case.pcItem];
        Entity const             Player = User();
        // Another item is given first and takes stack 0, so a newly added orb lands at index 1. If
        // the player had nothing else, an index left at 0 by mistake would look right.
        Give(Player, pOther);
        // In the cases that hold the orb already, the index returned here is the one expected
        // later, and the count must stay 1: the orb is found, not added again.
        TSI32 const  iHeld = Case.bAlreadyHeld ? Give(Player, pOrb, 1, gEStackType_Hidden) : -1;
        Entity const Orb   = Object("Orb", gEInteractionUseType_MagicOrb);
        m_arrUses.clear();
        std::vector<std::string> const arrLines = Use(Player, Case.pcFunction, Orb);
        EXPECT_EQ(Held(Player, pOrb, gEStackType_Hidden), 1) << Case.pcFunction;
        TSI32 const iStack = Case.bAlreadyHeld ? iHeld : 1;
        // The entry ends in None: the orb that was touched is not passed on as the target of the
        // spell.
        EXPECT_EQ(m_arrUses, std::vector<std::string>{std::string(Case.pcUse) + ":" + std::to_string(iStack) + ":None"})
            << Case.pcFunction;
        EXPECT_TRUE(Has(arrLines, "SetPageMode:None:1:0")) << Case.pcFunction;
    }
    // The orb's test is the general one.
    Entity const Player = User();
    Entity const Orb    = Object("Orb", gEInteractionUseType_MagicOrb);
    // Both answers are tried, so a test that returned a fixed value would fail one round. This
    // replaces the 1 given in SetUp.
    for (TSI32 iGeneral : {0, 1})
    {
        Answer("CanInteract_Player", iGeneral);
        EXPECT_EQ(Call("CanInteract_Player_MagicOrb", Player, Orb), iGeneral);
    }
}

// Missing player, object or record: nothing is given, nothing faults.
TEST_F(LearningObjects, EmptyHandlesGiveNothing)
{
    Entity const Player = User();
    for (char const * pcFunction :
         {"Interact_Player_Bookstand_Wisdom", "Interact_Player_LizardBook_Wisdom",
          "Interact_Player_LizardBook_Map_BD_Waterfall", "Interact_Player_MagicOrb_Nautilus",
          "Interact_Player_Bookstand_Talk", "PreInteract_Player_Bookstand", "PreInteract_Player_MagicOrb"})
    {
        // The unit still has the player as its self entity; only the argument record is empty. The
        // functions must therefore cope with null handles in the record itself.
        gCScriptProcessingUnit & Unit = Routine(Player)->GetSPU();
        Unit.SetSelfEntity(Player.GetInstance());
        Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(pcFunction)), new gSAIScriptArgs(nullptr, nullptr, 0));
        // Six frames make three seconds, so steps that come after the waits are reached as well
        // and not just the first call.
        Frames(Player, 6);
    }
    // This player's intelligence was not set, so it must still be 0, and having no stacks at all
    // rules out a map or a hidden orb.
    EXPECT_EQ(PSSkills(Player).GetBase(gESkill_Stat_INT), 0);
    EXPECT_EQ(PSInventory(Player).GetStackCount(), 0);
}

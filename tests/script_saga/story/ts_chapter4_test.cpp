// The last chapter: the change to it in its order (Patty relocated or
// killed, the dead of the earlier chapters, Brogar's showdown only with
// one of its two variables, the volcano), the Titan door, the boss fight
// only for the player in chapter four behind the opened door, the armour
// quests, the end of the game with the outro, Patty's dismissal and the
// tester's start.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/session/ts_session.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_effectstate.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The tests call story script functions by name through Call and judge them by two separate
    // records: ScriptLog holds what the engine wrappers did, CallsOf the calls made to named
    // script functions. Kill and OnChapterChange_GiveTradeInv are among the names given to the
    // base and are read back with CallsOf.
    class ChapterFour : public CInteractionWorld
    {
    protected:
        ChapterFour() : CInteractionWorld({"ContinueRoutine", "Kill", "OnChapterChange_GiveTradeInv"}) {}
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            gCStateGraph_PS::SetClassProcessing(TSTrue);
        }
        // Finds the quest by name or creates it, then sets the status in both cases. A second call
        // with the same name therefore changes the one quest instead of adding another, as
        // ArmourQuests does when it moves Player_FindTitanHelmet from Success to Running.
        gCQuest * Quest(char const * a_pcName, gEQuestStatus a_enuStatus)
        {
            gCQuest * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            if (!pQuest)
            {
                pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
                pQuest->SetFileTitleA(bCString(a_pcName));
                EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
                // Gives up the creator's reference once the manager has the quest. The pointer is
                // still used below, so this relies on the manager holding a reference of its own.
                pQuest->ReleaseReference();
            }
            pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(a_enuStatus));
            return pQuest;
        }
        // An unknown quest answers gEQuestStatus_Count, so comparing it with a real status fails
        // the expectation instead of reading through a null pointer.
        static gEQuestStatus StatusOf(char const * a_pcName)
        {
            gCQuest const * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            return pQuest ? pQuest->GetStatus().GetValue() : gEQuestStatus_Count;
        }
        // The door converter in that state (of "Opened", "Closed", "Moving").
        Entity Door(char const * a_pcState)
        {
            Entity const Converter(Make("EVT_Converter_Trigger2Opened_TitanMainDoor"));
            auto *       pGraph = Add<gCStateGraph_PS>(Converter);
            for (char const * pcName : {"Opened", "Closed", "Moving"})
                pGraph->InsertNewState(bCString(pcName));
            // Links each state to the two others, six transitions in all and none to itself, so a
            // command can move the door from whichever state it starts in.
            for (char const * pcFrom : {"Opened", "Closed", "Moving"})
                for (char const * pcTo : {"Opened", "Closed", "Moving"})
                    if (std::string(pcFrom) != pcTo)
                        pGraph->GetStateByName(bCString(pcFrom))->AddTransition(pGraph->GetStateByName(bCString(pcTo)));
            pGraph->SetCurrentState(pGraph->GetStateByName(bCString(a_pcState)));
            // The lists are cleared after the converter is made, so that a look-up by name does
            // not work from lists gathered before it existed. The same is done after each renaming
            // below.
            Entity::ClearEntityLists();
            return Converter;
        }
        // Reads the end of the chain that starts at the current state, not the current state
        // itself, so a door already ordered to move counts as being where it is going. An entity
        // without a graph or without a state gives "-", which matches none of the door's states.
        static std::string StateOf(Entity const & a_Entity)
        {
            auto const *        pGraph = Get<gCStateGraph_PS>(a_Entity);
            gCStateGraphState * pEnd =
                pGraph ? gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), pGraph->GetStateCount()) : nullptr;
            return pEnd ? pEnd->GetName().GetText() : "-";
        }
        // Where the first line of that beginning stands in the log; -1 when
        // none does.
        static int IndexOf(std::vector<std::string> const & a_arrLines, std::string const & a_strLine)
        {
            // Compares beginnings only, so "Teleport:Patty" also finds
            // "Teleport:Patty:Hlp_Story_Patty_Ch4Start". This lets a test leave out the tail of a
            // line, or rule out a teleport to any destination at all.
            for (std::size_t i = 0; i < a_arrLines.size(); ++i)
                if (a_arrLines[i].compare(0, a_strLine.size(), a_strLine) == 0)
                    return static_cast<int>(i);
            return -1;
        }
        // Builds the cast for the change of chapter. With a_bPattyFreed false the quest still
        // exists but is Running; a null a_pcBrogarVariable sets neither of the variables that lead
        // to the showdown.
        void World4(bool a_bPattyFreed, char const * a_pcBrogarVariable)
        {
            effectstate::Known({"eff_volcano"});
            m_Hero   = User();
            m_Patty  = Fighter("Patty");
            m_Brogar = Fighter("Brogar");
            // Two teleport targets, the five who must die and eight volcano effects. The effects
            // of chapter four are burning as well, so the change has to end with one running
            // effect there and not two.
            for (char const * pcName : {"Hlp_Story_Patty_Ch4Start", "Hlp_Story_BrogarShowDownCH4", "Ruzided", "Eronga",
                                        "Erikson", "Vasili", "Balturo", "EFX_Kap1_Vulcan_Perm", "EFX_Kap2_Vulcan_Perm",
                                        "EFX_Kap3_Vulcan_Perm", "EFX_Kap4_Vulcan_Perm", "EFX_Kap1_Vulcan_Random",
                                        "EFX_Kap2_Vulcan_Random", "EFX_Kap3_Vulcan_Random", "EFX_Kap4_Vulcan_Random"})
            {
                Entity const Made(Make(pcName));
                // Every volcano effect burns before the change.
                if (std::strncmp(pcName, "EFX_", 4) == 0)
                    effectstate::GiveSwitchedEffect(Made, "eff_volcano", true);
            }
            Entity::ClearEntityLists();
            Quest("Patty_FreeHerFromRuins", a_bPattyFreed ? gEQuestStatus_Success : gEQuestStatus_Running);
            if (a_pcBrogarVariable)
                InfoSystem::SetGameVariable(bCString(a_pcBrogarVariable), 1);
            m_pGold = MakeItem("It_Gold", gEItemUseType_None);
            MakeItem("It_Torch", gEItemUseType_None);
            MakeItem("It_Po_Health_03", gEItemUseType_None);
            // Empties the log and the recorded calls, so that the tests see only what the change
            // itself does and nothing from building the world.
            ScriptLog::Take();
            Calls();
        }

        Entity             m_Hero;
        Entity             m_Patty;
        Entity             m_Brogar;
        eCTemplateEntity * m_pGold = nullptr;
    };
} // namespace

// The change in its order: chapter, trade goods, Patty (freed: relocated
// at level 24), the five dead, Brogar's showdown on the traitor variable,
// the volcano's three old effects stopped before the fourth starts.
TEST_F(ChapterFour, ChangeToChapterFourInOrder)
{
    World4(true, "Esteban_KnowsBrogarIsTraitor");
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter4", None), 1);
    // Taking the log also empties it, so the lines are kept here and searched for each expected
    // entry.
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_EQ(Entity::GetCurrentChapter(), 4);
    // A recorded call reads as the name, two entities and a number. Comparing the whole list also
    // proves that the trade goods were handed out exactly once.
    EXPECT_EQ(CallsOf("OnChapterChange_GiveTradeInv"),
              std::vector<std::string>{"OnChapterChange_GiveTradeInv:None:None:0"});
    // Beginnings of log lines in the order they must appear. Other lines may stand between them;
    // only the relative order is checked.
    std::vector<std::string> const arrOrder = {
        "SetCurrentChapter:None:4",
        "Teleport:Patty:Hlp_Story_Patty_Ch4Start",
        "PSNavigation.SetRoutine:Patty:Ch4Start",
        "Kill:Ruzided",
        "Kill:Eronga",
        "Kill:Erikson",
        "Kill:Vasili",
        "Kill:Balturo",
        "Teleport:Brogar:Hlp_Story_BrogarShowDownCH4",
        "PSNavigation.SetRoutine:Brogar:ShowDownCH4",
        "PSEffect.Stop:EFX_Kap1_Vulcan_Perm",
        "PSEffect.Stop:EFX_Kap2_Vulcan_Perm",
        "PSEffect.Stop:EFX_Kap3_Vulcan_Perm",
        "PSEffect.Start:EFX_Kap4_Vulcan_Perm",
        "PSEffect.Stop:EFX_Kap1_Vulcan_Random",
        "PSEffect.Stop:EFX_Kap2_Vulcan_Random",
        "PSEffect.Stop:EFX_Kap3_Vulcan_Random",
        "PSEffect.Start:EFX_Kap4_Vulcan_Random",
    };
    // Starting at -1 lets the first entry stand at index 0. A missing entry also gives -1, which
    // is never greater than iLast, so absence fails just like a wrong order: found at 7 and then
    // at 5 fails, found at 7 and then at 9 passes.
    int iLast = -1;
    for (std::string const & strLine : arrOrder)
    {
        int const iAt = IndexOf(arrLines, strLine);
        EXPECT_GT(iAt, iLast) << strLine;
        iLast = iAt;
    }
    for (int iChapter = 1; iChapter <= 4; ++iChapter)
        for (char const * pcKind : {"Perm", "Random"})
        {
            std::string const strName = "EFX_Kap" + std::to_string(iChapter) + "_Vulcan_" + pcKind;
            EXPECT_EQ(effectstate::RunningAt(Entity::GetEntity(bCString(strName.c_str()))),
                      iChapter == 4 ? std::vector<std::string>{"eff_volcano"} : std::vector<std::string>{})
                << strName;
        }
    // This looks at calls to the script function Kill, not at the "Kill:" lines of the log. The
    // five dead appear only in the log, so the list stays empty although they died.
    EXPECT_TRUE(CallsOf("Kill").empty()) << "Patty lives";
    EXPECT_EQ(static_cast<gEDamageCalculationType>(Npc(m_Patty)->GetDamageCalculationType()),
              gEDamageCalculationType_Normal);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Brogar_ShowDownCH4")), 1);
    EXPECT_EQ(Held(m_Brogar, m_pGold), 250);
}

// Patty not freed: set to level 24, then killed by the script; neither
// variable: Brogar untouched. Missing characters are passed over.
TEST_F(ChapterFour, PattyKilledAndBrogarLeftAlone)
{
    World4(false, nullptr);
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter4", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    // Patty is the second entity of the call, and she is the only one killed this way; the
    // comparison of the whole list would show any further call.
    EXPECT_EQ(CallsOf("Kill"), std::vector<std::string>{"Kill:None:Patty:0"});
    EXPECT_EQ(IndexOf(arrLines, "Teleport:Patty"), -1);
    EXPECT_EQ(IndexOf(arrLines, "Teleport:Brogar"), -1);
    // Asks whether the variable exists, not for its value, so a showdown variable written as 0
    // would fail here too.
    EXPECT_FALSE(InfoSystem::ExistsGameVariable(bCString("Brogar_ShowDownCH4")));
    EXPECT_EQ(Held(m_Brogar, m_pGold), 0);

    // The second variable alone prepares the showdown too.
    InfoSystem::SetGameVariable(bCString("BrogarsHut_None"), 1);
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter4", None), 1);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("Brogar_ShowDownCH4")), 1);
    EXPECT_EQ(Held(m_Brogar, m_pGold), 250) << "assured, not added, on the second run";
    // Brogar already holds 250 gold from the run before, and another run must leave him at 250,
    // not raise him to 500.
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter4", None), 1);
    EXPECT_EQ(Held(m_Brogar, m_pGold), 250);
}

TEST_F(ChapterFour, ChangeWithNobodyThere)
{
    // With this variable set the change wants to prepare the showdown although there is no Brogar,
    // so the branch for him is entered and has to cope with his absence.
    InfoSystem::SetGameVariable(bCString("BrogarsHut_None"), 1);
    Calls();
    EXPECT_EQ(Call("OnQuestSuccess_ChangeToChapter4", None), 1);
    EXPECT_TRUE(CallsOf("Kill").empty());
    EXPECT_EQ(Entity::GetCurrentChapter(), 4);
    EXPECT_EQ(Call("OnQuestSuccess_DismissPatty", None), 1);
    EXPECT_EQ(Call("OnQuestSuccess_EldricFixTitanArmor", None), 1);
    // Nobody is not the player, hence 0. Without a converter both door tests below answer 1, the
    // same answers a moving door gives.
    EXPECT_EQ(Call("StartBossFight", None, None), 0);
    EXPECT_EQ(Call("OnTitanMainDoorClosed", None), 1);
    EXPECT_EQ(Call("OnTitanMainDoorOpened", None), 1);
    EXPECT_EQ(Call("TitanMainDoorOpen", None), 1);
}

// The door tests by the converter's state, and the commands that move it.
TEST_F(ChapterFour, TitanMainDoor)
{
    struct SCase
    {
        char const * m_pcState;
        int          m_iClosed;
        int          m_iOpened;
    };
    // Each test says 0 only when the door stands in the opposite state. "Moving" is neither opened
    // nor closed, so both answer 1.
    for (SCase const & Case : {SCase{"Opened", 0, 1}, SCase{"Closed", 1, 0}, SCase{"Moving", 1, 1}})
    {
        Entity const Converter = Door(Case.m_pcState);
        EXPECT_EQ(Call("OnTitanMainDoorClosed", None), Case.m_iClosed) << Case.m_pcState;
        EXPECT_EQ(Call("OnTitanMainDoorOpened", None), Case.m_iOpened) << Case.m_pcState;
        // The old converter stays in the world under another name. Otherwise the next round's
        // look-up could find it instead of the new door with the same name.
        static_cast<eCDynamicEntity *>(Converter.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
    }
    struct SCommand
    {
        char const * m_pcFrom;
        char const * m_pcCommand;
        char const * m_pcTo;
    };
    for (SCommand const & Command :
         {SCommand{"Closed", "TitanMainDoorOpen", "Opened"}, SCommand{"Opened", "TitanMainDoorClose", "Closed"}})
    {
        Entity const Converter = Door(Command.m_pcFrom);
        EXPECT_EQ(Call(Command.m_pcCommand, None), 1);
        // No frames are run between command and check; StateOf follows the chain to its end, so
        // the ordered state is already visible.
        EXPECT_EQ(StateOf(Converter), Command.m_pcTo) << Command.m_pcCommand;
        static_cast<eCDynamicEntity *>(Converter.GetInstance())->SetName(bCString("Gone"));
        Entity::ClearEntityLists();
    }
}

// The boss fight: 0 for anyone but the player; the player starts it only
// in chapter four with the door opened, and gets 1 either way.
TEST_F(ChapterFour, StartBossFight)
{
    Entity const Hero = User();
    Entity const Npc  = Fighter("Guard");
    Door("Opened");
    struct SCase
    {
        bool m_bPlayer;
        int  m_iChapter;
        int  m_iResult;
        bool m_bStarted;
    };
    // The guard fails in the right chapter, the player in chapter three gets 1 without a fight,
    // and only the player in chapter four starts it. The hero's routine is checked in each case,
    // even when the guard is the one calling.
    for (SCase const & Case : {SCase{false, 4, 0, false}, SCase{true, 3, 1, false}, SCase{true, 4, 1, true}})
    {
        Entity::SetCurrentChapter(Case.m_iChapter);
        // Put back before each call, so that PS_Titan_Begin can only come from the call being
        // tested.
        Routine(Hero)->SetCurrentState(bCString("PS_Normal"));
        EXPECT_EQ(Call("StartBossFight", None, Case.m_bPlayer ? Hero : Npc), Case.m_iResult);
        EXPECT_EQ(Routine(Hero)->GetCurrentState() == bCString("PS_Titan_Begin"), Case.m_bStarted) << Case.m_iChapter;
    }
    // The chapter is still 4 from the last case, so the closed door is the only thing left that
    // can hold the fight back.
    Get<gCStateGraph_PS>(Entity::GetEntity(bCString("EVT_Converter_Trigger2Opened_TitanMainDoor")))
        ->SetCurrentState(
            Get<gCStateGraph_PS>(Entity::GetEntity(bCString("EVT_Converter_Trigger2Opened_TitanMainDoor")))
                ->GetStateByName(bCString("Closed")));
    Routine(Hero)->SetCurrentState(bCString("PS_Normal"));
    EXPECT_EQ(Call("StartBossFight", None, Hero), 1);
    EXPECT_EQ(Routine(Hero)->GetCurrentState(), bCString("PS_Normal")) << "the door is closed";
}

// The armour quests: the first of five that succeeded answers 1; the two
// quest steps close and run their quests.
TEST_F(ChapterFour, ArmourQuests)
{
    EXPECT_EQ(Call("OnQuestRunning_FindTitanArmorAll", None), 0);
    Quest("Player_FindTitanHelmet", gEQuestStatus_Success);
    EXPECT_EQ(Call("OnQuestRunning_FindTitanArmorAll", None), 1) << "the helmet alone";
    // Taking the success back leaves two quests that exist but are only running, which must count
    // as little as having no quests at all.
    Quest("Player_FindTitanHelmet", gEQuestStatus_Running);
    Quest("Player_FindTitanArmorPiece_01", gEQuestStatus_Running);
    EXPECT_EQ(Call("OnQuestRunning_FindTitanArmorAll", None), 0);

    Quest("Patty_PartymemberToBDWaterfall", gEQuestStatus_Running);
    EXPECT_EQ(Call("OnQuestSuccess_FoundArmorPieceTitanlord02", None), 1);
    EXPECT_NE(StatusOf("Patty_PartymemberToBDWaterfall"), gEQuestStatus_Running);
    Quest("Eldric_FixTitanArmor", gEQuestStatus_Open);
    EXPECT_EQ(Call("OnQuestSuccess_FoundArmorPieceTitanlord_All", None), 1);
    EXPECT_EQ(StatusOf("Eldric_FixTitanArmor"), gEQuestStatus_Running);
    EXPECT_EQ(Call("OnQuestSuccess_FoundArmorPieceTitanlord01", None), 1);
    EXPECT_EQ(Call("OnQuestSuccess_KillInquisitor", None), 1);
}

// Killing the Titan: the outro video, the end of the game, then the outro
// page, in this order; the program goes on.
TEST_F(ChapterFour, KillingTheTitanEndsTheGame)
{
    User();
    EXPECT_EQ(Call("OnQuestSuccess_KillTitan", None), 1);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    // The video may be the very first line, so it is checked against 0. The two strict comparisons
    // after it then also catch a missing line, since -1 cannot be greater than a found index.
    int const                      iVideo   = IndexOf(arrLines, "PlayVideo:None:Outro.bik:1");
    int const                      iEnd     = IndexOf(arrLines, "EndGame:None");
    int const                      iOpen    = IndexOf(arrLines, "Open:None:27");
    EXPECT_GE(iVideo, 0);
    EXPECT_GT(iEnd, iVideo);
    EXPECT_GT(iOpen, iEnd);
}

// Patty leaves the party and may not join it again.
TEST_F(ChapterFour, DismissPatty)
{
    User();
    Entity const Patty = Fighter("Patty");
    Add<gCDialog_PS>(Patty);
    // Set to true first, so that the false read afterwards must come from the dismissal and not
    // from a default.
    PSDialog(Patty).PropertyPartyEnabled = true;
    EXPECT_EQ(Call("OnQuestSuccess_DismissPatty", None), 1);
    EXPECT_FALSE(PSDialog(Patty).PropertyPartyEnabled.Get());
}

// The tester's start: registered under its own name; the player gets 500
// hit points, all of them, and strength 200, and the log says so.
TEST_F(ChapterFour, TesterStartInChapterFour)
{
    Entity const Hero = User();
    Fighter("Inquisitor");
    // The two hit point values start different from each other and from 500, so both have to be
    // written for the checks below to hold.
    SetSkill(Hero, gESkill_Stat_HP, 100);
    SetSkill(Hero, gESkill_Atrib_HP, 20);
    // The log may already hold lines. The count taken here is also the index of the next line,
    // which is where the new message must appear.
    TSI32 const iMark = HudLogLines(m_Hud).GetCount();
    EXPECT_EQ(Call("OnQuestRunning_TesterQACheatchapter4Start", None), 1);
    PSSkills const Skills(Hero);
    EXPECT_EQ(Skills.GetHitPointsMax(), 500);
    EXPECT_EQ(Skills.GetHitPoints(), 500);
    EXPECT_EQ(Get<gCSkills_PS>(Hero)->GetSkillValue(gESkill_Stat_STR), 200);
    // An assertion and not an expectation, because the lines below read the entry at iMark, which
    // exists only if a line was added.
    ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iMark + 1);
    EXPECT_EQ(HudLogLines(m_Hud)[iMark].m_strText, bCUnicodeString(u"Inquisitors St\u00e4rke angepasst"));
    EXPECT_EQ(static_cast<int>(HudLogLines(m_Hud)[iMark].m_enuType), 0);
}

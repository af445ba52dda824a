/*
 * Runs the first chapter's quest callbacks by script name in a small test world and checks what
 * they leave behind: quest statuses, game variables, story lines in the HUD log, and the recorded
 * script and engine calls. A test first makes the characters, items, quests and variables it
 * needs, then drains the recordings where it is going to read them, and only then runs the
 * callback. Many tests are tables whose rows share one world, so a loop has to undo what the row
 * before left before it calls again. Ordinary callbacks run to their result through Call, while
 * the two scenes at the end are started as AI functions on the player and need several frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptquestmanager.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_argsforscriptbase.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The fixture shared by all tests here. Its helpers work on the quest manager and the game
    // variables by name, so a test holds no pointers and looks the state up afresh after a
    // callback has changed it.
    class ChapterOne : public CInteractionWorld
    {
    protected:
        // Apart from ContinueRoutine, these are the scripts whose calls the tests read back with
        // CallsOf. A recorded call reads as name, two entities and a number, as in
        // "Kill:None:Delgado:0", where None stands for an empty entity.
        ChapterOne()
            : CInteractionWorld({"ContinueRoutine", "Kill", "DismissPlayerMob", "JoinPlayerMob",
                                 "OnQuest_SetDamageCalculationType_Monster"})
        {
        }
        // A quest of that name in the status given.
        gCQuest * Quest(char const * a_pcName, gEQuestStatus a_enuStatus = gEQuestStatus_Running)
        {
            // Looks the quest up before making one, so a second call with the same name resets the
            // existing quest instead of adding a duplicate.
            gCQuest * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            if (!pQuest)
            {
                pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
                pQuest->SetFileTitleA(bCString(a_pcName));
                EXPECT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
                // Gives up the creator's reference only after AddQuest. The pointer is still used
                // below, so from here on the quest lives by the manager's hold on it.
                pQuest->ReleaseReference();
            }
            // Runs for found and new quests alike and writes the status directly. A quest that a
            // callback has already closed can therefore be put back to Running for another round.
            pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(a_enuStatus));
            return pQuest;
        }
        static gEQuestStatus StatusOf(char const * a_pcName)
        {
            gCQuest const * pQuest = gCQuestManager::GetInstance()->GetQuest(bCString(a_pcName));
            // An unknown quest yields gEQuestStatus_Count, which no test expects, so the
            // comparison fails with a message instead of reading through a null pointer.
            return pQuest ? pQuest->GetStatus().GetValue() : gEQuestStatus_Count;
        }
        // Asks whether the variable exists, not what it holds: a counter of 2 counts just as a
        // counter of 1 does. Where the value matters, a test has to use GetGameVariable.
        static bool HasVar(char const * a_pcVariable) { return InfoSystem::ExistsGameVariable(bCString(a_pcVariable)); }
        static void Set(char const * a_pcVariable, int a_iValue = 1)
        {
            InfoSystem::SetGameVariable(bCString(a_pcVariable), a_iValue);
        }
        static void Empty(Entity const & a_Owner)
        {
            gCInventory_PS * pInventory = Get<gCInventory_PS>(a_Owner);
            // Deletes the last stack and reads the count again on each pass, so the index is valid
            // until the inventory is empty. An inventory that is empty from the start skips the
            // loop.
            while (pInventory->GetStackCount() > 0)
                pInventory->DeleteStack(pInventory->GetStackCount() - 1);
        }
        // The story texts of the game log since the count given (closed
        // quests report themselves there too).
        std::vector<std::string> LogSince(TSI32 a_iFrom) const
        {
            // The caller reads the line count before the call and passes it as a_iFrom, so earlier
            // lines stay out. Lines without "STORY_" are dropped, which keeps the reports of
            // closed quests from being counted as story texts.
            std::vector<std::string> arrTexts;
            for (TSI32 i = a_iFrom; i < HudLogLines(m_Hud).GetCount(); ++i)
            {
                std::string strText = HudLogLines(m_Hud)[i].m_strText.GetAnsiText().GetText();
                if (strText.find("STORY_") != std::string::npos)
                    arrTexts.push_back(strText);
            }
            return arrTexts;
        }
    };

    // What a text printed for the key looks like: the key itself while the
    // test world has no localised texts, so a text holds its key.
    bool HoldsKey(std::vector<std::string> const & a_arrTexts, std::string const & a_strKey)
    {
        // A plain key is also a part of its "_REC" form, so a substring search alone would mix the
        // two up. "STORY_CarlosChosen" is therefore refused in a text holding
        // "STORY_CarlosChosen_REC", while the key that itself ends in "_REC" is accepted there.
        // The size check comes first because size() - 4 would wrap round for a shorter key.
        for (std::string const & strText : a_arrTexts)
            if (strText.find(a_strKey) != std::string::npos &&
                (a_strKey.size() > 4 && a_strKey.compare(a_strKey.size() - 4, 4, "_REC") == 0
                     ? true
                     : strText.find(a_strKey + "_REC") == std::string::npos))
                return true;
        return false;
    }
} // namespace

// Carlos's ladder, eight calls in a row: one counter per call, then
// nothing; the fourth closes the Scordo and Don quests and runs the two
// other callbacks (the guard wants to see the player, the Don's quests
// close); texts for rungs 1 to 4 and 7 only.
TEST_F(ChapterOne, CarlosLadderOneRungPerCall)
{
    Player();
    // All six start as Running, the default of Quest, so that Cancelled after the fourth call can
    // only be the work of the callbacks.
    for (char const * pcQuest : {"Scordo_ForTheDon", "Scordo_PackageForDon", "Don_ReportScordo",
                                 "Scordo_BringGoldGoblets", "Beppo_MakeArtefactsCome", "Henson_KillHungryWolves"})
        Quest(pcQuest);
    // One row per call, in call order. A null pcText means that the call must add no story line at
    // all.
    struct SCall
    {
        char const * pcSets;
        char const * pcText;
    };
    SCall const arrCalls[] = {
        {"Carlos_SolvedQuest1", "STORY_CarlosPoint1"},
        {"Carlos_SolvedQuest2", "STORY_CarlosPoint2"},
        {"Carlos_SolvedQuest3", "STORY_CarlosPoint3"},
        {"Carlos_SolvedQuest4", "STORY_CarlosChosen"},
        {"Carlos_SolvedQuest5", nullptr},
        {"Carlos_SolvedQuest6", nullptr},
        {"Carlos_SolvedQuest7", "STORY_CarlosControlsAll"},
        {nullptr, nullptr},
    };
    // The calls build on each other: nothing is reset between the passes, because the counters
    // left by one call decide which rung the next one takes.
    for (int iCall = 0; iCall < 8; ++iCall)
    {
        SCall const & Call_ = arrCalls[iCall];
        // Has to be read before the call, or LogSince would skip the line that the call adds.
        TSI32 const   iLog  = HudLogLines(m_Hud).GetCount();
        // Checked before the call while iCall counts from zero. At iCall 3 the fourth call is
        // still to come and the quest is Running; at iCall 4 it has been made and the quest is
        // Cancelled.
        EXPECT_EQ(StatusOf("Scordo_ForTheDon"), iCall <= 3 ? gEQuestStatus_Running : gEQuestStatus_Cancelled) << iCall;
        EXPECT_EQ(Call("OnQuestSuccess_SolvedQuestForCarlos", None, None, 0), 1);
        // After call number iCall + 1 the counters up to that number exist and no later ones. For
        // iCall 2 these are 1 to 3, with 4 to 7 absent; at the eighth call the limit is 8, so all
        // seven exist and nothing new is needed.
        for (int i = 1; i <= 7; ++i)
            EXPECT_EQ(HasVar(("Carlos_SolvedQuest" + std::to_string(i)).c_str()), i <= iCall + 1)
                << "call " << iCall + 1 << ", counter " << i;
        std::vector<std::string> const arrTexts = LogSince(iLog);
        if (Call_.pcText)
        {
            // Stops the test here if the count is wrong, because the failure message of the next
            // check reads arrTexts[0]. At the fourth call it also shows that closing the quests
            // adds no further story line.
            ASSERT_EQ(arrTexts.size(), 1u) << iCall;
            EXPECT_TRUE(HoldsKey(arrTexts, Call_.pcText)) << arrTexts[0];
        }
        else
            EXPECT_TRUE(arrTexts.empty()) << iCall;
        if (iCall == 3)
        {
            for (char const * pcQuest :
                 {"Scordo_ForTheDon", "Scordo_PackageForDon", "Don_ReportScordo", "Scordo_BringGoldGoblets"})
                EXPECT_EQ(StatusOf(pcQuest), gEQuestStatus_Cancelled) << pcQuest;
            EXPECT_TRUE(HasVar("Carlos_WantsToSeePlayer_GuardActive")) << "the guard wants to see the player";
            EXPECT_EQ(StatusOf("Beppo_MakeArtefactsCome"), gEQuestStatus_Cancelled) << "the Don's first quest";
            EXPECT_EQ(StatusOf("Henson_KillHungryWolves"), gEQuestStatus_Cancelled) << "and the last one";
        }
    }
}

// With "REC" set the Scordo ladder's first three rungs print nothing while
// Carlos's print; the fourth call of both prints the "_REC" chosen text.
// Without it Scordo prints his points and the plain chosen text.
TEST_F(ChapterOne, LaddersWithAndWithoutRec)
{
    Player();
    // One ladder climbed for four calls with one value of "REC". A null text marks a rung that
    // must stay silent.
    struct SCase
    {
        char const *       pcScript;
        int                iRec;
        char const * const arrTexts[4];
    };
    SCase const arrCases[] = {
        {"OnQuestSuccess_SolvedQuestForCarlos",
         1,
         {"STORY_CarlosPoint1", "STORY_CarlosPoint2", "STORY_CarlosPoint3", "STORY_CarlosChosen_REC"}},
        {"OnQuestSuccess_SolvedQuestForScordo", 1, {nullptr, nullptr, nullptr, "STORY_ScordoChosen_REC"}},
        {"OnQuestSuccess_SolvedQuestForScordo",
         0,
         {"STORY_ScordoPoint1", "STORY_ScordoPoint2", "STORY_ScordoPoint3", "STORY_ScordoChosen"}},
        {"OnQuestSuccess_SolvedQuestForCarlos",
         0,
         {"STORY_CarlosPoint1", "STORY_CarlosPoint2", "STORY_CarlosPoint3", "STORY_CarlosChosen"}},
    };
    for (SCase const & Case : arrCases)
    {
        // The counters outlast a row, and a ladder with its first four set would go on at rung 5.
        // Both ladders are cleared so that each row starts at rung 1, whichever ladder ran before.
        for (int i = 1; i <= 7; ++i)
        {
            InfoSystem::RemoveGameVariable(bCString(("Carlos_SolvedQuest" + std::to_string(i)).c_str()));
            InfoSystem::RemoveGameVariable(bCString(("Scordo_SolvedQuest" + std::to_string(i)).c_str()));
        }
        // The rows without "REC" set it to 0 and do not remove it, so they rely on the callbacks
        // reading its value and not merely its presence. The write also replaces the 1 left by the
        // rows before.
        Set("REC", Case.iRec);
        for (int iCall = 0; iCall < 4; ++iCall)
        {
            TSI32 const iLog = HudLogLines(m_Hud).GetCount();
            EXPECT_EQ(Call(Case.pcScript, None, None, 0), 1);
            std::vector<std::string> const arrTexts = LogSince(iLog);
            std::string const              strWhere =
                std::string(Case.pcScript) + " REC " + std::to_string(Case.iRec) + " call " + std::to_string(iCall + 1);
            if (!Case.arrTexts[iCall])
            {
                EXPECT_TRUE(arrTexts.empty()) << strWhere;
                continue;
            }
            ASSERT_EQ(arrTexts.size(), 1u) << strWhere;
            // The rows for the fourth call depend on HoldsKey telling "Chosen" from "Chosen_REC";
            // a plain substring search would let the wrong one pass where the plain text is
            // expected.
            EXPECT_TRUE(HoldsKey(arrTexts, Case.arrTexts[iCall])) << strWhere << ": " << arrTexts[0];
        }
    }
}

// A counter holding 2 stops its ladder at that rung: no later rung
// applies, nothing is set or printed.
TEST_F(ChapterOne, CounterOfTwoStopsTheLadder)
{
    Player();
    // A ladder prepared so that its next open rung is blocked. With iRungs 2, counters 1 and 2
    // hold 1, counter 3 holds 2, and counters 4 to 7 do not exist.
    struct SCase
    {
        char const * pcScript;
        char const * pcPrefix;
        int          iRungs; // counters 1.. set to 1 before the one set to 2
    };
    SCase const arrCases[] = {
        {"OnQuestSuccess_SolvedQuestForCarlos", "Carlos_SolvedQuest", 0},
        {"OnQuestSuccess_SolvedQuestForCarlos", "Carlos_SolvedQuest", 2},
        {"OnQuestSuccess_SolvedQuestForCarlos", "Carlos_SolvedQuest", 5},
        {"OnQuestSuccess_SolvedQuestForScordo", "Scordo_SolvedQuest", 1},
        {"OnQuestSuccess_SolvedQuestForScordo", "Scordo_SolvedQuest", 3},
    };
    for (SCase const & Case : arrCases)
    {
        // Takes away the counters of the row before. Otherwise the 5 rungs of the third row or the
        // 2 that blocks them could stay behind and change where a ladder stops.
        for (int i = 1; i <= 7; ++i)
            InfoSystem::RemoveGameVariable(bCString((Case.pcPrefix + std::to_string(i)).c_str()));
        for (int i = 1; i <= Case.iRungs; ++i)
            Set((Case.pcPrefix + std::to_string(i)).c_str());
        Set((Case.pcPrefix + std::to_string(Case.iRungs + 1)).c_str(), 2);
        TSI32 const iLog = HudLogLines(m_Hud).GetCount();
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), 1);
        std::string const strWhere = std::string(Case.pcScript) + " stopped at " + std::to_string(Case.iRungs + 1);
        EXPECT_TRUE(LogSince(iLog).empty()) << strWhere;
        // Starts one past the blocked counter. With iRungs 0 it looks at counters 2 to 7, with
        // iRungs 5 just at counter 7.
        for (int i = Case.iRungs + 2; i <= 7; ++i)
            EXPECT_FALSE(HasVar((Case.pcPrefix + std::to_string(i)).c_str())) << strWhere << ", counter " << i;
        // Compares the value, since the counter exists either way: a callback that wrote 1 over
        // the 2 would go unnoticed by HasVar.
        EXPECT_EQ(InfoSystem::GetGameVariable(bCString((Case.pcPrefix + std::to_string(Case.iRungs + 1)).c_str())), 2)
            << strWhere;
    }
}

// The harbour tunnel door opens once: the second call finds the variable
// and leaves the quest as it is.
TEST_F(ChapterOne, HarborTunnelDoorOpensOnce)
{
    Quest("Scordo_OpenHarborTunnelDoor");
    EXPECT_EQ(Call("OnQuestSuccess_OpenHarborTunnelDoor", None, None, 0), 1);
    EXPECT_TRUE(HasVar("Scordo_HarborTunnelDoorIsOpen"));
    EXPECT_EQ(StatusOf("Scordo_OpenHarborTunnelDoor"), gEQuestStatus_Success);
    // Puts the quest back to Running while the variable stays set. If the callback did its work
    // again the status would be Success, so Running afterwards proves that it turned back at the
    // variable.
    Quest("Scordo_OpenHarborTunnelDoor");
    EXPECT_EQ(Call("OnQuestSuccess_OpenHarborTunnelDoor", None, None, 0), 1);
    EXPECT_EQ(StatusOf("Scordo_OpenHarborTunnelDoor"), gEQuestStatus_Running) << "not succeeded a second time";
}

// Dismissing Fincher's mob: only living mob members of the player's party
// are sent off (routine "Start", dismissed, stopped and restarted); party
// members and slaves stay, a dead mob member is not touched; the living of
// Fincher and his mob may no longer join the mob; the report quest runs.
TEST_F(ChapterOne, DismissFinchersMob)
{
    // The local variable hides the fixture's method of the same name from its own declaration on,
    // hence the call through this.
    Entity const Hero = this->Hero();
    struct SMember
    {
        char const *      pcName;
        gEPartyMemberType enuType;
        bool              bDead;
        bool              bDismissed;
    };
    // The table separates party type from name. Stranger does not belong to Fincher's men but is
    // in the party as a mob member and goes; Ricardo is one of Fincher's men but is here as a
    // slave and stays.
    SMember const arrMembers[] = {
        {"Clay", gEPartyMemberType_Mob, false, true},      {"Craig", gEPartyMemberType_Mob, true, false},
        {"Vasili", gEPartyMemberType_Party, false, false}, {"Ricardo", gEPartyMemberType_Slave, false, false},
        {"Stranger", gEPartyMemberType_Mob, false, true},
    };
    for (SMember const & Member : arrMembers)
    {
        Entity const Npc =
            Fighter(Member.pcName, gESpecies_Human, gEGuild_None, Member.bDead ? gEAIMode_Dead : gEAIMode_Routine);
        Add<gCDialog_PS>(Npc);
        // Starts as true for every member, so that a false after the callback is a change and a
        // true means that it was left alone.
        PSDialog(Npc).PropertyMobEnabled = true;
        ASSERT_TRUE(PSParty(Hero).AddToParty(Npc)) << Member.pcName;
        // Written after AddToParty, so the type from the table is the one that stands, whatever
        // joining the party puts there.
        PSParty(Npc).PropertyPartyMemberType = Member.enuType;
    }
    Entity const Fincher = Fighter("Fincher");
    Add<gCDialog_PS>(Fincher);
    PSDialog(Fincher).PropertyMobEnabled = true;
    // Comes after the last entity has been made and before anything is looked up by name. The
    // other tests that find characters by name keep the same order.
    Entity::ClearEntityLists();
    // Open and not Running, so that the Running expected below shows that the callback started it.
    Quest("Don_ReportRudolfIsDead", gEQuestStatus_Open);
    // Both results are thrown away on purpose. Reading the recordings empties them, so what the
    // setup caused does not turn up among the lines of the callback.
    ScriptLog::Take();
    Calls();
    EXPECT_EQ(Call("OnQuestSuccess_DismissPartyMob_Fincher", None, None, 0), 1);
    // Built in the order in which the members joined, and compared as a whole below. An extra
    // call, a lost one or another order fails alike; here Clay and then Stranger are expected.
    std::vector<std::string> arrExpected;
    for (SMember const & Member : arrMembers)
        if (Member.bDismissed)
            arrExpected.push_back(std::string("DismissPlayerMob:") + Member.pcName + ":None:0");
    EXPECT_EQ(CallsOf("DismissPlayerMob"), arrExpected);
    std::vector<std::string> const arrLines = ScriptLog::Take();
    EXPECT_EQ(
        Of(arrLines, "PSNavigation.SetRoutine"),
        (std::vector<std::string>{"PSNavigation.SetRoutine:Clay:Start", "PSNavigation.SetRoutine:Stranger:Start"}));
    EXPECT_FALSE(PSDialog(Entity::GetEntity(bCString("Clay"))).PropertyMobEnabled);
    // Fincher was never added to the party, yet he loses the flag too. Clearing it thus follows
    // the list of Fincher and his men, while the dismissal above follows the party.
    EXPECT_FALSE(PSDialog(Fincher).PropertyMobEnabled);
    EXPECT_TRUE(PSDialog(Entity::GetEntity(bCString("Craig"))).PropertyMobEnabled) << "dead: not touched";
    EXPECT_TRUE(PSDialog(Entity::GetEntity(bCString("Vasili"))).PropertyMobEnabled) << "not of Fincher's list";
    EXPECT_EQ(StatusOf("Don_ReportRudolfIsDead"), gEQuestStatus_Running);

    // The remote form closes the report again and forgets the active mob.
    Set("Fincher_MobActive");
    // Running again, so that Cancelled below comes from this call.
    Quest("Don_ReportRudolfIsDead");
    EXPECT_EQ(Call("SetPERMITTED", None, None, 0), 1);
    EXPECT_TRUE(HasVar("PERMITTED"));
    EXPECT_FALSE(HasVar("Fincher_MobActive"));
    EXPECT_EQ(StatusOf("Don_ReportRudolfIsDead"), gEQuestStatus_Cancelled)
        << "closed first; the dismissal's run does not start a cancelled quest again";
}

// Olf's gold goblets: the player and both triplets one each, or the player
// two and one triplet one; two with the player alone are not enough.
TEST_F(ChapterOne, GoldGobletCondition)
{
    Entity const             Hero   = this->Hero();
    Entity const             Dytar  = Fighter("Dytar");
    Entity const             Bart   = Fighter("Bart");
    eCTemplateEntity const * pCup   = MakeItem("It_Goblet_Gold_Carasco", gEItemUseType_None);
    // A goblet with nearly the same name that must not count towards the condition.
    eCTemplateEntity const * pOther = MakeItem("It_Goblet_Gold", gEItemUseType_None);
    Entity::ClearEntityLists();
    struct SCase
    {
        int   iPlayer;
        int   iDytar;
        int   iBart;
        TSI32 iResult;
    };
    // Rows are player, Dytar, Bart and result. {2, 1, 0} and {2, 0, 1} pass with either triplet,
    // while {3, 0, 0} fails because no triplet holds one, {0, 1, 1} because the player holds none,
    // and {1, 1, 0} because Bart has none and the player has no second one to make up for it.
    SCase const arrCases[] = {{2, 0, 0, 0}, {1, 1, 1, 1}, {2, 1, 0, 1}, {2, 0, 1, 1}, {1, 1, 0, 0},
                              {0, 1, 1, 0}, {3, 0, 0, 0}, {1, 0, 1, 0}, {0, 0, 0, 0}};
    for (SCase const & Case : arrCases)
    {
        // Inventories carry over between the rows, and leftover goblets would add up to a
        // condition that the row does not describe.
        for (Entity const & Holder : {Hero, Dytar, Bart})
            Empty(Holder);
        // The player holds five of the other goblet in every row, so {0, 0, 0} and {1, 0, 1} would
        // come out wrong if the condition took them for the right ones.
        Give(Hero, pOther, 5);
        // A count of zero skips Give altogether, so that holder has no stack of the goblet, not an
        // empty one.
        if (Case.iPlayer)
            Give(Hero, pCup, Case.iPlayer);
        if (Case.iDytar)
            Give(Dytar, pCup, Case.iDytar);
        if (Case.iBart)
            Give(Bart, pCup, Case.iBart);
        EXPECT_EQ(Call("OnQuestCondition_PlayerGotOlfsGoldGoblet", None, None, 0), Case.iResult)
            << Case.iPlayer << "/" << Case.iDytar << "/" << Case.iBart;
    }
}

// The conditions on game variables: each answers "no" (0) only when all
// its variables are there.
TEST_F(ChapterOne, ConditionsOnGameVariables)
{
    // iWith is the answer once the condition is met and iWithout the one before. Keeping both in
    // the row lets one loop test callbacks of opposite sense.
    struct SCase
    {
        char const *              pcScript;
        std::vector<char const *> arrVariables;
        TSI32                     iWith;
        TSI32                     iWithout;
        bool                      bAny; // one of the variables is enough
    };
    // The first two callbacks answer 1 until all their variables exist and then 0. The tunnel
    // condition runs the other way: it answers 1 as soon as either variable is there and 0 with
    // none.
    SCase const arrCases[] = {
        {"OnRunningQuest_RodriguezFindSpy", {"Baxter_Witness", "Flavio_Witness", "Nelson_Witness"}, 0, 1, false},
        {"OnQuestSuccess_ErlanSearchNautilus", {"Illumar_Witz", "Illumar_Telekinesis"}, 0, 1, false},
        {"OnQuestCondition_SomeOneLeftTheCityThroughTheTunnel",
         {"Zur_TripletLeftTheCity", "Patty_WaitsAtWhorehouse"},
         1,
         0,
         true},
    };
    for (SCase const & Case : arrCases)
    {
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), Case.iWithout) << Case.pcScript << " with none";
        // Leaves out one variable at a time, so a callback that forgot to ask for one of them is
        // caught. With uOmit 1 in the first row, the Baxter and Nelson variables are set and the
        // Flavio one is removed.
        for (std::size_t uOmit = 0; uOmit < Case.arrVariables.size(); ++uOmit)
        {
            // Sets the others again as well as removing one, because the pass before removed a
            // variable that this pass needs.
            for (std::size_t i = 0; i < Case.arrVariables.size(); ++i)
                if (i == uOmit)
                    InfoSystem::RemoveGameVariable(bCString(Case.arrVariables[i]));
                else
                    Set(Case.arrVariables[i]);
            // Where one variable is enough, leaving one out of two still leaves the condition met.
            // The size check covers a row with a single variable, where leaving it out leaves none
            // and iWithout is right again.
            EXPECT_EQ(Call(Case.pcScript, None, None, 0),
                      Case.bAny && Case.arrVariables.size() > 1 ? Case.iWith : Case.iWithout)
                << Case.pcScript << " without " << Case.arrVariables[uOmit];
        }
        for (char const * pcVariable : Case.arrVariables)
            Set(pcVariable);
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), Case.iWith) << Case.pcScript << " with all";
    }
}

// The player's own tests: hurt below 90 percent; Jervis teaches until bow
// 4, sneak 1 and trophy 1 are all reached; furs for Baxter until five of
// each.
TEST_F(ChapterOne, PlayerTests)
{
    Entity const Hero = this->Hero();
    struct SHurt
    {
        int   iHP;
        int   iMax;
        TSI32 iHurt;
    };
    // The limit is strict and relative to the maximum: 90 of 100 is not hurt, 89 is. With a
    // maximum of 200, 179 points are 89.5 percent and count as hurt although 179 is far above 90,
    // and 180 are exactly 90 percent and do not.
    SHurt const arrHurt[] = {{90, 100, 0}, {89, 100, 1}, {100, 100, 0}, {0, 100, 1}, {179, 200, 1}, {180, 200, 0}};
    for (SHurt const & Case : arrHurt)
    {
        // The maximum goes in first, so that 179 points are not set while the maximum is still the
        // 100 of the row before.
        SetSkill(Hero, gESkill_Stat_HP, Case.iMax);
        SetSkill(Hero, gESkill_Atrib_HP, Case.iHP);
        EXPECT_EQ(Call("OnQuestPlayer_IsHurt", None, None, 0), Case.iHurt) << Case.iHP << " of " << Case.iMax;
    }
    struct STeach
    {
        int   iBow;
        int   iSneak;
        int   iTrophy;
        TSI32 iCanTeach;
    };
    // The answer is 0 only where all three limits are reached. Rows two to four each fall one
    // short in a single skill, and {9, 5, 5} shows that going past the limits still counts as
    // reached.
    STeach const arrTeach[] = {{4, 1, 1, 0}, {3, 1, 1, 1}, {4, 0, 1, 1}, {4, 1, 0, 1}, {9, 5, 5, 0}, {0, 0, 0, 1}};
    for (STeach const & Case : arrTeach)
    {
        SetSkill(Hero, gESkill_Combat_Bow, Case.iBow);
        SetSkill(Hero, gESkill_Misc_Sneak, Case.iSneak);
        SetSkill(Hero, gESkill_Misc_Trophy, Case.iTrophy);
        EXPECT_EQ(Call("OnQuestRunning_JervisCanTeach", None, None, 0), Case.iCanTeach)
            << Case.iBow << "/" << Case.iSneak << "/" << Case.iTrophy;
    }
    eCTemplateEntity const * pWolf = MakeItem("It_Fur_Wolf", gEItemUseType_None);
    eCTemplateEntity const * pBoar = MakeItem("It_Fur_Boar", gEItemUseType_None);
    struct SFurs
    {
        int   iWolf;
        int   iBoar;
        TSI32 iResult;
    };
    // An answer of 1 means that furs are still wanted. Four of one kind is not made up for by five
    // of the other, and {7, 9} shows that more than five will do.
    SFurs const arrFurs[] = {{5, 5, 0}, {4, 5, 1}, {5, 4, 1}, {0, 0, 1}, {7, 9, 0}};
    for (SFurs const & Case : arrFurs)
    {
        Empty(Hero);
        if (Case.iWolf)
            Give(Hero, pWolf, Case.iWolf);
        if (Case.iBoar)
            Give(Hero, pBoar, Case.iBoar);
        EXPECT_EQ(Call("OnQuestRunning_FursForBaxter", None, None, 0), Case.iResult) << Case.iWolf << "/" << Case.iBoar;
    }
}

// Belschwur talks about the mages until both quests are finished.
TEST_F(ChapterOne, BelschwurUntilBothQuestsFinished)
{
    struct SCase
    {
        gEQuestStatus enuBed;
        gEQuestStatus enuFurs;
        TSI32         iResult;
    };
    // Success, Failed and Cancelled count as finished here, Running and Open do not. The second
    // and third rows leave one quest unfinished each, so neither quest alone may decide the
    // answer.
    SCase const arrCases[] = {{gEQuestStatus_Success, gEQuestStatus_Failed, 0},
                              {gEQuestStatus_Running, gEQuestStatus_Success, 1},
                              {gEQuestStatus_Success, gEQuestStatus_Open, 1},
                              {gEQuestStatus_Cancelled, gEQuestStatus_Success, 0}};
    for (SCase const & Case : arrCases)
    {
        Quest("Belschwur_ABedForMartha", Case.enuBed);
        Quest("Flavio_FursForBaxter", Case.enuFurs);
        EXPECT_EQ(Call("OnQuestCondition_BelschwurTalksAboutMages", None, None, 0), Case.iResult)
            << Case.enuBed << "/" << Case.enuFurs;
    }
}

// The Don's men who cannot be driven away are killed where their quest
// succeeded, and their variable set; the others stay.
TEST_F(ChapterOne, KillTheDonsWhoCannotBeDrivenAway)
{
    for (char const * pcName : {"Delgado", "Cid", "Lukor", "Weasel", "Toni"})
        Fighter(pcName);
    Entity::ClearEntityLists();
    // Won counts as succeeded just like Success, which is why Weasel dies along with Delgado.
    // Running and Failed do not count, so those quests must lead to no kill.
    Quest("Delgado_ProtectionMoneyCosta", gEQuestStatus_Success);
    Quest("Doyle_DriveAway", gEQuestStatus_Running);
    Quest("Weasel_BringDrugs", gEQuestStatus_Won);
    Quest("Toni_BringDonsRelict", gEQuestStatus_Failed);
    Calls();
    EXPECT_EQ(Call("OnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway", None, None, 0), 1);
    // The victim is the second entity of the recorded call and the first is None. The whole list
    // is compared, so a third kill would fail here as well.
    EXPECT_EQ(CallsOf("Kill"), (std::vector<std::string>{"Kill:None:Delgado:0", "Kill:None:Weasel:0"}));
    EXPECT_TRUE(HasVar("Carlos_DelgadoIsAway"));
    EXPECT_TRUE(HasVar("Carlos_WeaselIsAway"));
    for (char const * pcVariable : {"Carlos_CidIsAway", "Carlos_LukorIsAway", "Carlos_ToniIsAway"})
        EXPECT_FALSE(HasVar(pcVariable)) << pcVariable;
}

// The guard who brings the player to Carlos: after the Scordo ladder's
// fourth rung and a talk with Carlos he is not needed; after Scordo was
// driven away he is, unless Carlos talked to the player with neither
// Scordo's fourth favour nor the tunnel quest started.
TEST_F(ChapterOne, CarlosGuardConditions)
{
    struct SCase
    {
        char const * pcScript;
        bool         bScordo4;
        bool         bTalked;
        bool         bTunnel;
        bool         bGuard;
    };
    // The first callback leaves the guard out only with both the fourth rung and the talk. The
    // other one leaves him out only with the talk alone. The same state, a talk and nothing else,
    // therefore brings the guard in the third row and not in the fourth.
    SCase const arrCases[] = {
        {"OnQuestSuccess_CarlosWantsToSeePlayer", true, true, false, false},
        {"OnQuestSuccess_CarlosWantsToSeePlayer", true, false, false, true},
        {"OnQuestSuccess_CarlosWantsToSeePlayer", false, true, false, true},
        {"OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway", false, true, false, false},
        {"OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway", false, true, true, true},
        {"OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway", true, true, false, true},
        {"OnQuestSuccess_CarlosWantsToSeePlayerAfterScordoDrivenAway", false, false, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        // The guard's own variable has to go too: the second and third rows set it, and it would
        // still be there when the fourth row expects it to be absent.
        for (char const * pcVariable : {"Scordo_SolvedQuest4", "Carlos_TalkedToPlayer", "Carlos_StartedFindTunnelQuest",
                                        "Carlos_WantsToSeePlayer_GuardActive"})
            InfoSystem::RemoveGameVariable(bCString(pcVariable));
        if (Case.bScordo4)
            Set("Scordo_SolvedQuest4");
        if (Case.bTalked)
            Set("Carlos_TalkedToPlayer");
        if (Case.bTunnel)
            Set("Carlos_StartedFindTunnelQuest");
        // The result is 1 whether or not the guard is wanted, so the variable checked next is what
        // tells the cases apart.
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), 1);
        EXPECT_EQ(HasVar("Carlos_WantsToSeePlayer_GuardActive"), Case.bGuard)
            << Case.pcScript << " " << Case.bScordo4 << Case.bTalked << Case.bTunnel;
    }
}

// The short callbacks: who moves where, which quests close, which NPCs
// are told.
TEST_F(ChapterOne, ShortCallbacks)
{
    // Rudolf's camp but its third guard, who is not in the world.
    char const * const arrCamp[] = {"Rudolf",
                                    "Inq_Guard_Don_01",
                                    "Inq_Guard_Don_02",
                                    "Inq_Guard_Don_04",
                                    "Inq_Novice_Fighter_Don_01",
                                    "Inq_Novice_Fighter_Don_02",
                                    "Inq_Novice_Fighter_Don_03",
                                    "Inq_Novice_Fighter_Don_04",
                                    "Inq_Novice_Fighter_Don_05",
                                    "Inq_Novice_Fighter_Don_06"};
    for (char const * pcName : arrCamp)
        Fighter(pcName);
    for (char const * pcName : {"Alvaro", "Henson", "William", "Abrax"})
        Fighter(pcName);
    // The place to which Henson is teleported; it is made before the calls so that the callback
    // finds it by name.
    Make("Hlp_Story_Henson_WarnsPlayerAfterKillingWolves");
    Entity::ClearEntityLists();
    ScriptLog::Take();
    Calls();

    EXPECT_EQ(Call("OnQuestSuccess_ChangeRoutineAlvaro", None, None, 0), 1);
    EXPECT_EQ(Of(ScriptLog::Take(), "PSNavigation.SetRoutine"),
              std::vector<std::string>{"PSNavigation.SetRoutine:Alvaro:Nightwatch"});

    EXPECT_EQ(Call("OnQuestSuccess_NoviceHensonsWolvesDead", None, None, 0), 1);
    // This reading also empties the log, so the lines taken after the second call belong to that
    // call alone.
    EXPECT_TRUE(ScriptLog::Take().empty()) << "the wolves quest was never started";
    EXPECT_FALSE(HasVar("Henson_INQIsThere"));
    Set("Henson_KillWolvesQuestStarted");
    EXPECT_EQ(Call("OnQuestSuccess_NoviceHensonsWolvesDead", None, None, 0), 1);
    // Kept in a variable because two checks need the lines and a second Take would find nothing.
    std::vector<std::string> const arrHenson = ScriptLog::Take();
    EXPECT_TRUE(HasVar("Henson_INQIsThere"));
    EXPECT_TRUE(Has(arrHenson, "Teleport:Henson:Hlp_Story_Henson_WarnsPlayerAfterKillingWolves"));
    EXPECT_TRUE(Has(arrHenson, "PSNavigation.SetRoutine:Henson:PlayerWarn"));

    // Unlocked first, so that the lock found afterwards was set by the callback.
    Routine(Entity::GetEntity(bCString("William")))->SetLockAIResult(false);
    EXPECT_EQ(Call("OnQuest_ClearWilliamMemory", None, None, 0), 1);
    EXPECT_TRUE(Routine(Entity::GetEntity(bCString("William")))->GetLockAIResult());

    EXPECT_EQ(Call("OnQuestActivate_Fincher_KillRudolfsCamp", None, None, 0), 1);
    std::vector<std::string> arrMonsters;
    // The order of arrCamp is part of the expectation. The fourth guard has to follow the second
    // directly, which shows that a name that is not found does not end the walk through the camp.
    for (char const * pcName : arrCamp)
        arrMonsters.push_back(std::string("OnQuest_SetDamageCalculationType_Monster:") + pcName + ":None:0");
    EXPECT_EQ(CallsOf("OnQuest_SetDamageCalculationType_Monster"), arrMonsters)
        << "the camp in order, the missing guard passed over";

    // A callback together with the quests it must cancel, all of which are running when it is
    // called.
    struct SCloses
    {
        char const *              pcScript;
        std::vector<char const *> arrQuests;
    };
    SCloses const arrCloses[] = {
        {"OnQuestSuccess_Cathy_LostRing", {"Cathy_GiveRing"}},
        {"OnQuestSuccess_CloseQuestWine", {"Bronco_ArenaFight"}},
        {"OnQuestSuccess_PlayerSearchForCivilisation",
         {"Player_EnteredSarasHut", "Player_PlunderFirstChest", "Player_FindFirstChestKey", "Sara_GiveHerFriedMeat"}},
    };
    for (SCloses const & Case : arrCloses)
    {
        for (char const * pcQuest : Case.arrQuests)
            Quest(pcQuest);
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), 1);
        for (char const * pcQuest : Case.arrQuests)
            EXPECT_EQ(StatusOf(pcQuest), gEQuestStatus_Cancelled) << Case.pcScript << ": " << pcQuest;
    }
    // Civilisation found: the quest succeeds while it runs, else it closes.
    Quest("Player_SearchForCivilisation");
    EXPECT_EQ(Call("OnQuestSuccess_PlayerSearchForCivilisation", None, None, 0), 1);
    EXPECT_EQ(StatusOf("Player_SearchForCivilisation"), gEQuestStatus_Success);
    // A quest that is merely Open ends as Obsolete, unlike the running ones above, which end as
    // Cancelled. Both count as closed, so a check for Cancelled alone would miss this one.
    Quest("Player_SearchForCivilisation", gEQuestStatus_Open);
    EXPECT_EQ(Call("OnQuestSuccess_PlayerSearchForCivilisation", None, None, 0), 1);
    EXPECT_EQ(StatusOf("Player_SearchForCivilisation"), gEQuestStatus_Obsolete);
}

// Fincher's mob joins: the living of the mob, in order, may join and are
// taken in and sent to the ambush; the dead stay.
TEST_F(ChapterOne, JoinFinchersMob)
{
    // The dead man stands in the middle of the list, so the three after him show that he is passed
    // over and the walk goes on.
    for (char const * pcName : {"Clay", "Craig", "Ricardo", "Lorenzo", "Domingo", "Phil"})
    {
        Entity const Npc = Fighter(pcName, gESpecies_Human, gEGuild_None,
                                   std::string(pcName) == "Ricardo" ? gEAIMode_Dead : gEAIMode_Routine);
        Add<gCDialog_PS>(Npc);
    }
    Entity::ClearEntityLists();
    ScriptLog::Take();
    Calls();
    EXPECT_EQ(Call("OnQuestSuccess_JoinPartyMob_Fincher", None, None, 0), 1);
    // Names all five living men in order, so a call for Ricardo would fail the comparison.
    EXPECT_EQ(CallsOf("JoinPlayerMob"),
              (std::vector<std::string>{"JoinPlayerMob:Clay:None:0", "JoinPlayerMob:Craig:None:0",
                                        "JoinPlayerMob:Lorenzo:None:0", "JoinPlayerMob:Domingo:None:0",
                                        "JoinPlayerMob:Phil:None:0"}));
    // Phil is the last of the list and comes after the dead man, so his routine shows that the
    // callback got to the end.
    EXPECT_TRUE(Has(ScriptLog::Take(), "PSNavigation.SetRoutine:Phil:Ambush"));
    EXPECT_TRUE(PSDialog(Entity::GetEntity(bCString("Clay"))).PropertyMobEnabled);
    EXPECT_FALSE(PSDialog(Entity::GetEntity(bCString("Ricardo"))).PropertyMobEnabled);
}

// A world without any of the named characters, quests or the player:
// every callback answers its result and changes nothing it could not find.
TEST_F(ChapterOne, NobodyThere)
{
    struct SCase
    {
        char const * pcScript;
        TSI32        iResult;
    };
    // The answers follow from finding nothing: no player means not hurt and no goblets, both 0,
    // but also no skills and no furs, so Jervis can still teach and Baxter still wants furs, both
    // 1.
    SCase const arrCases[] = {
        {"OnRunningQuest_RodriguezFindSpy", 1},
        {"OnQuestPlayer_IsHurt", 0},
        {"OnQuestRunning_JervisCanTeach", 1},
        {"OnQuestCondition_PlayerGotOlfsGoldGoblet", 0},
        {"OnQuestCondition_SomeOneLeftTheCityThroughTheTunnel", 0},
        {"OnQuestSuccess_ErlanSearchNautilus", 1},
        {"OnQuestRunning_FursForBaxter", 1},
        {"OnQuestCondition_BelschwurTalksAboutMages", 1},
        {"OnQuestSuccess_PlayerSearchForCivilisation", 1},
        {"OnQuestActivate_Fincher_KillRudolfsCamp", 1},
        {"OnQuestSuccess_DismissPartyMob_Fincher", 1},
        {"OnQuestSuccess_DismissPartyMob_Fincher_Remote", 1},
        {"OnQuestSuccess_JoinPartyMob_Fincher", 1},
        {"OnQuestSuccess_ChangeRoutineAlvaro", 1},
        {"OnQuestSuccess_OpenMonasteryDoor", 1},
        {"OnQuest_ClearWilliamMemory", 1},
        {"OnQuest_ClearInitiationMemory", 1},
        {"OnQuestSuccess_CauseMONCloseDONQuestsCH1", 1},
        {"OnQuestSuccess_CarlosSolvedQuest4_KillDONsWhoCantBeDrivenAway", 1},
    };
    for (SCase const & Case : arrCases)
        EXPECT_EQ(Call(Case.pcScript, None, None, 0), Case.iResult) << Case.pcScript;
    // Asked once after all callbacks have run, so a single recorded call from any of them would
    // show here.
    EXPECT_TRUE(CallsOf("JoinPlayerMob").empty());
    EXPECT_TRUE(CallsOf("DismissPlayerMob").empty());
    EXPECT_TRUE(CallsOf("Kill").empty());
}

// The two scenes: Ignatius summons at the player (the effect where the
// player stands, then both phases of his summoning); Ursegor stands up,
// the player summons, Ursegor teleports away.
TEST_F(ChapterOne, SealMagicAndFreeUrsegor)
{
    // A position away from the origin, so that the effect's coordinates can be recognised in the
    // log.
    Entity const Hero = this->Hero(bCVector(100.0f, 0.0f, 200.0f));
    Fighter("Ignatius");
    Fighter("Ursegor");
    Entity::ClearEntityLists();
    ScriptLog::Take();
    // The scenes run on the player's own script unit, which carries them on from frame to frame;
    // their effects appear while Frames runs and not at the moment of the call.
    gCScriptProcessingUnit & Unit = Routine(Hero)->GetSPU();
    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_SealMagic")),
                        new gSAIScriptArgs(nullptr, nullptr));
    std::vector<std::string> const arrSeal = Frames(Hero, 4);
    std::vector<std::string>       arrSealShown;
    // rfind with position 0 can match only at the very start, so this is a prefix test. Other
    // lines of these frames are left out and the order of the rest is kept.
    for (std::string const & strLine : arrSeal)
        if (strLine.rfind("StartEffect:", 0) == 0 || strLine.rfind("PlayAni:", 0) == 0)
            arrSealShown.push_back(strLine);
    // The checks below read three elements by index, so a different count has to end the test
    // here.
    ASSERT_EQ(arrSealShown.size(), 3u);
    // The prefix ends in the player's x coordinate of 100; what follows it in the line is not
    // compared.
    EXPECT_EQ(arrSealShown[0].rfind("StartEffect:None:eff_magic_illusion_target_appear_01:100", 0), 0u)
        << arrSealShown[0];
    EXPECT_EQ(arrSealShown[1].rfind("PlayAni:Ignatius:", 0), 0u) << arrSealShown[1];
    EXPECT_NE(arrSealShown[1].find("SummonIllusion"), std::string::npos);
    EXPECT_EQ(arrSealShown[2].rfind("PlayAni:Ignatius:", 0), 0u) << arrSealShown[2];
    EXPECT_NE(arrSealShown[1], arrSealShown[2]) << "the beginning, then the end";

    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("OnQuestRunning_FreeUrsegor")),
                        new gSAIScriptArgs(nullptr, nullptr));
    // The same unit goes on with the second scene after the frames of the first, and this list
    // holds the lines of the new frames.
    std::vector<std::string> const arrFree  = Frames(Hero, 6);
    std::vector<std::string>       arrPlays = Of(arrFree, "PlayAni");
    // Exactly two animations are expected, the player's summoning and then Ursegor's teleport, so
    // his standing up must not appear as a PlayAni line.
    ASSERT_EQ(arrPlays.size(), 2u);
    EXPECT_EQ(arrPlays[0].rfind("PlayAni:PC_Hero:", 0), 0u) << arrPlays[0];
    EXPECT_NE(arrPlays[0].find("SummonIllusion"), std::string::npos);
    EXPECT_EQ(arrPlays[1].rfind("PlayAni:Ursegor:", 0), 0u) << arrPlays[1];
    EXPECT_NE(arrPlays[1].find("Teleport"), std::string::npos);
}

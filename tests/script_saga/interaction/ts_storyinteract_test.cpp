#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptlog.h"
#include "game/interaction/ts_dialog_ps.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

// The story's own items and places: the container items, the shell's
// pearl, the item that must not be opened, the sarcophagus, Cyrus at the
// red door and the kill-them-all test script.

namespace
{
    class StoryInteractions : public CInteractionWorld
    {
    protected:
        StoryInteractions()
            : CInteractionWorld({"ContinueRoutine", "ResumePlayerTask", "CanInteract_Player", "Kill", "EndGoto"})
        {
        }
        void TearDown() override
        {
            for (char const * pcVariable : {"shellnumber", "Cyrus_RedDoor"})
                InfoSystem::RemoveGameVariable(bCString(pcVariable));
            CInteractionWorld::TearDown();
        }

        // The player uses the stack with the item-use function; the lines
        // logged meanwhile.
        std::vector<std::string> Use(Entity const & a_Player, char const * a_pcFunction, TSI32 a_iStack)
        {
            ScriptLog::Take();
            Calls();
            Routine(a_Player)->GetSPU().CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                                       new gSAIScriptArgs(a_Player.GetInstance(), nullptr, a_iStack));
            return Frames(a_Player, 12);
        }
        static std::vector<std::string> Says(std::vector<std::string> const & a_arrLines)
        {
            return Of(a_arrLines, "StartSaySVM");
        }
    };
} // namespace

// A bag or purse: its use effect, one of the stack gone, its content added
// with the item line in the log, and the player's task goes on.
TEST_F(StoryInteractions, ContainerItemsTurnIntoTheirContent)
{
    Entity const       Player = Hero();
    eCTemplateEntity * pGold  = MakeItem("It_Gold", gEItemUseType_None);
    eCTemplateEntity * pJoint = MakeItem("It_Joint", gEItemUseType_None);
    struct SCase
    {
        char const *             m_pcFunction;
        eCTemplateEntity const * m_pContent;
        char const *             m_pcContent;
        TSI32                    m_iCount;
    } const arrCases[] = {
        {"InventoryUse_Player_GoldBagSmall", pGold, "It_Gold", 25},
        {"InventoryUse_Player_GoldBagMedium", pGold, "It_Gold", 50},
        {"InventoryUse_Player_GoldBagLarge", pGold, "It_Gold", 100},
        {"InventoryUse_Player_PacketHemlar", pJoint, "It_Joint", 5},
        {"InventoryUse_Player_PurseCosta", pGold, "It_Gold", 300},
    };
    for (SCase const & Case : arrCases)
    {
        eCTemplateEntity * pBag    = MakeItem((std::string("It_Bag_") + Case.m_pcFunction).c_str(), gEItemUseType_None);
        TSI32 const        iStack  = Give(Player, pBag, 2);
        TSI32 const        iBefore = Held(Player, Case.m_pContent);
        std::vector<std::string> const arrLines = Use(Player, Case.m_pcFunction, iStack);
        EXPECT_EQ(Held(Player, pBag), 1) << Case.m_pcFunction;
        EXPECT_EQ(Held(Player, Case.m_pContent) - iBefore, Case.m_iCount) << Case.m_pcFunction;
        EXPECT_TRUE(
            Has(arrLines, "PrintItemLog:None:" + std::string(Case.m_pcContent) + ":" + std::to_string(Case.m_iCount)))
            << Case.m_pcFunction;
        EXPECT_EQ(CallsOf("ResumePlayerTask"), std::vector<std::string>{"ResumePlayerTask:PC_Hero:None:0"})
            << Case.m_pcFunction;
    }
}

// The first shell ever opened holds a pearl; the next nine are empty; the
// eleventh holds the next pearl.
TEST_F(StoryInteractions, EveryTenthShellAfterAPearlHoldsOne)
{
    Entity const       Player = Hero();
    eCTemplateEntity * pPearl = MakeItem("It_Pearl", gEItemUseType_None);
    eCTemplateEntity * pShell = MakeItem("It_Shell", gEItemUseType_None);
    Give(Player, pShell, 12);
    std::vector<int> arrPearlsAfter;
    for (int iShell = 1; iShell <= 12; ++iShell)
    {
        // The same line is not said twice within a few seconds.
        ResetVoiceLineMemory();
        std::vector<std::string> const arrLines = Use(Player, "InventoryUse_Player_Shell", 0);
        bool const                     bPearl   = Has(arrLines, "PrintItemLog:None:It_Pearl:1");
        if (bPearl)
            arrPearlsAfter.push_back(iShell);
        else
            EXPECT_EQ(Says(arrLines).size(), 1u) << "shell " << iShell << " says there is nothing";
        EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 1u) << "shell " << iShell;
    }
    EXPECT_EQ(arrPearlsAfter, (std::vector<int>{1, 11}));
    EXPECT_EQ(Held(Player, pPearl), 2);
    EXPECT_EQ(Held(Player, pShell), 0);
    EXPECT_EQ(InfoSystem::GetGameVariable(bCString("shellnumber")), 2);
}

// The item that must not be opened stays where it is; the player refuses.
TEST_F(StoryInteractions, TheItemThatMustNotBeOpenedStays)
{
    Entity const                   Player   = Hero();
    eCTemplateEntity *             pBox     = MakeItem("It_Box_DoNotOpen", gEItemUseType_None);
    TSI32 const                    iStack   = Give(Player, pBox);
    std::vector<std::string> const arrLines = Use(Player, "InventoryUse_Player_DoNotOpen", iStack);
    EXPECT_EQ(Held(Player, pBox), 1);
    EXPECT_EQ(Says(arrLines).size(), 1u);
    EXPECT_EQ(CallsOf("ResumePlayerTask").size(), 1u);
}

// The item line of the container items, and the empty container's line.
TEST_F(StoryInteractions, ItemLineAndEmptyContainer)
{
    Entity const       Player = Hero();
    eCTemplateEntity * pFish  = MakeItem("It_Fish", gEItemUseType_None);
    ScriptLog::Take();
    EXPECT_EQ(CallWith("CreateItemsLog", Player, Entity(static_cast<eCEntity *>(pFish)), 3), 1);
    EXPECT_EQ(Held(Player, pFish), 3);
    EXPECT_TRUE(Has(ScriptLog::Take(), "PrintItemLog:None:It_Fish:3"));
    EXPECT_EQ(CallWith("CreateItemsLog", Player, None, 3), 0) << "no item: nothing";
    EXPECT_EQ(Call("ContainerItem_Empty", Player), 1);
    EXPECT_EQ(Says(ScriptLog::Take()).size(), 1u);
}

// The sarcophagus refuses silently when the general test refuses, with
// "BadIdea" until the quest has succeeded, then allows.
TEST_F(StoryInteractions, SarcophagusOpensOnlyAfterItsQuest)
{
    Entity const Player      = Hero();
    Entity const Sarcophagus = Entity(Make("Sarcophagus"));
    gCQuest *    pQuest      = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Ursegor_Freedom"));
    ASSERT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
    pQuest->ReleaseReference();
    pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));

    Answer("CanInteract_Player", [](Entity const &, Entity const &, std::intptr_t) { return 0; });
    ScriptLog::Take();
    EXPECT_EQ(Call("CanInteract_Player_SarcophagusTitanlord", Player, Sarcophagus), 0);
    EXPECT_TRUE(Spoken().empty()) << "refused silently";
    Answer("CanInteract_Player", [](Entity const &, Entity const &, std::intptr_t) { return 1; });
    EXPECT_EQ(Call("CanInteract_Player_SarcophagusTitanlord", Player, Sarcophagus), 0);
    EXPECT_EQ(Spoken().size(), 1u) << "BadIdea";
    pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Success));
    EXPECT_EQ(Call("CanInteract_Player_SarcophagusTitanlord", Player, Sarcophagus), 1);
    EXPECT_TRUE(Spoken().empty());
}

// The test script kills its three fighters in turn; one missing is handed
// on as nobody.
TEST_F(StoryInteractions, MultiKillKillsTheThreeTestFighters)
{
    Character("Test_Fighter_01", gEAIMode_Routine);
    Character("Test_Fighter_03", gEAIMode_Routine);
    Calls();
    EXPECT_EQ(Call("MultiKill", None), 1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Kill:None:Test_Fighter_01:0", "Kill:None:None:0",
                                                 "Kill:None:Test_Fighter_03:0"}));
}

// Cyrus walks to the red door, checks its barrier, records it, joins the
// party and waits in the dungeon; without the door he hangs around; a walk
// that fails records nothing.
TEST_F(StoryInteractions, CyrusChecksTheRedDoor)
{
    struct SCase
    {
        char const * m_pcWhat;
        bool         m_bDoor;
        TSI32        m_iArrived;
        bool         m_bChecked;
    } const arrCases[] = {{"no door", false, 1, false}, {"arrives", true, 1, true}, {"walk fails", true, 0, false}};
    int iCase          = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Cyrus" + std::to_string(iCase++);
        Entity const      Cyrus   = Fighter(strName.c_str());
        Add<gCDialog_PS>(Cyrus);
        Entity const Door =
            Case.m_bDoor ? Entity(Make("Obj_EVT_Door_Magic_Red_Small_Cyrus", bCVector(400.0f, 0, 0))) : Entity(None);
        TSI32 const iArrived = Case.m_iArrived;
        Answer("EndGoto", [iArrived](Entity const &, Entity const &, std::intptr_t) { return iArrived; });
        InfoSystem::RemoveGameVariable(bCString("Cyrus_RedDoor"));
        ScriptLog::Take();
        Routine(Cyrus)->GetSPU().SetCurrentAIState(bCString("ZS_Story_Cyrus_RedDoor"));
        std::vector<std::string> const arrLines = Frames(Cyrus, 40);
        EXPECT_EQ(InfoSystem::ExistsGameVariable(bCString("Cyrus_RedDoor")), Case.m_bChecked) << Case.m_pcWhat;
        EXPECT_EQ(Get<gCDialog_PS>(Cyrus)->GetPartyEnabled() != TSFalse, Case.m_bChecked) << Case.m_pcWhat;
        EXPECT_EQ(Has(arrLines, "PSNavigation.SetRoutine:" + strName + ":DungeonWait"), Case.m_bChecked)
            << Case.m_pcWhat;
        if (!Case.m_bDoor)
        {
            EXPECT_EQ(Routine(Cyrus)->GetAIMode().GetValue(), gEAIMode_Routine) << Case.m_pcWhat;
        }
        if (Door != None)
            Door.GetInstance()->Kill();
    }
}

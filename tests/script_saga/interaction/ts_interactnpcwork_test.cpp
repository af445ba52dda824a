/*
 * Runs the work place scripts of NPCs and checks three things about them: the order given to the
 * AI, the time it is to last and how the script ends. Recorders installed in SetUp stand in for
 * the AI commands, write the order as text to m_arrOrders and keep its time apart in m_iTime.
 * Ending() then reads from the logged calls, or from the NPC's state if these say nothing, what
 * the script did last. The tests set task, gender, species or random draws before Run, because the
 * scripts choose by them while they run.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // Differs from a plain command log in that the time is not part of the order's text: the order
    // can be compared as a whole while the time, which may vary, is held against a range.
    class NpcWorkPlaces : public CInteractionWorld
    {
    protected:
        NpcWorkPlaces()
            : CInteractionWorld({"ContinueRoutine", "HaveABreak", "EndGoto", "_AI_Delay", "_AI_Goto_Ext",
                                 "_AI_InteractAction", "_AI_Action", "_AI_AniStateAction", "Fixture_AIScript"})
        {
        }
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            scriptworld::AIAnswers()["_AI_InteractAction"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_InteractAction>(a_Stack);
                // Pose and tools follow the action, left hand before right, and a hand without an
                // item leaves its place empty: "InteractAction:Alchemy:2::It_EmptyFlask" has the
                // flask on the right, "InteractAction:RakeField:2:It_Rake:" the rake on the left.
                m_arrOrders.push_back("InteractAction:" + std::string(p->Action.GetText()) + ":" +
                                      std::to_string(p->AniState) + ":" + p->LeftItem.GetName().GetText() + ":" +
                                      p->RightItem.GetName().GetText());
                m_iTime = p->Time;
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_Action"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_Action>(a_Stack);
                m_arrOrders.push_back("Action:" + std::string(p->Action.GetText()));
                m_iTime = p->Time;
                return TSTrue;
            };
            // This command leaves m_iTime as it is, so after a pose followed by an action the time
            // is that of the action.
            scriptworld::AIAnswers()["_AI_AniStateAction"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
                m_arrOrders.push_back("AniStateAction:" + std::string(p->Action.GetText()) + ":" +
                                      std::to_string(p->AniState));
                return TSTrue;
            };
            scriptworld::AIAnswers()["Fixture_AIScript"] =
                [this](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                m_arrOrders.push_back("Fixture_AIScript");
                return TSTrue;
            };
        }
        static void Run(Entity const & a_Npc, char const * a_pcFunction, Entity const & a_Object)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Npc)->GetSPU();
            Unit.SetSelfEntity(a_Npc.GetInstance());
            // The record with the NPC and the object is handed to the unit; nothing here keeps a
            // pointer to it. As the recorders finish at once, the tests can look at orders and
            // ending right after this call.
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Npc.GetInstance(), a_Object.GetInstance(), 0));
        }
        // How the place ended: "continue", "break" or the restarted state.
        std::string Ending(Entity const & a_Npc)
        {
            // Calls() hands out the calls logged so far, so the log has to be emptied before Run;
            // a ContinueRoutine left over from an earlier case would otherwise be taken for this
            // one's ending.
            std::vector<std::string> const arrCalls = Calls();
            for (std::string const & strCall : arrCalls)
            {
                // The first matching call decides. The colon belongs to the prefix, so a longer
                // name that merely begins the same way does not match.
                if (strCall.rfind("ContinueRoutine:", 0) == 0)
                    return "continue";
                if (strCall.rfind("HaveABreak:", 0) == 0)
                    return "break";
            }
            // Neither call was made, so the state tells the ending: a script that restarts its
            // task ZS_Smith gives "state ZS_Smith".
            return "state " + State(a_Npc);
        }

        std::vector<std::string> m_arrOrders;
        // The value -1 means that no time was recorded; it lies below the lower bounds in the
        // tests, so a missing time fails there.
        int                      m_iTime = -1;
    };
} // namespace

// Every work place: its order (pose, tools, action), its time and its
// ending; the task decides the book stand's and the cauldron's ending.
TEST_F(NpcWorkPlaces, OrdersTimesAndEndings)
{
    // An ending that starts with "state" names the state the NPC is in after the script; in the
    // table it is the same as the task in that row.
    struct SCase
    {
        char const * pcFunction;
        char const * pcTask;
        char const * pcOrder;
        int          iMin, iMax;
        char const * pcEnding;
    };
    // The paired rows show the choice by task: the book stand restarts ZS_Study but continues the
    // routine under ZS_Smith, and the cauldron continues under ZS_Alchemy but takes a break under
    // ZS_Study.
    SCase const arrCases[] = {
        {"Interact_NPC_Fountain", "", "InteractAction:DrinkWaterBarrel:2::", 10, 10, "continue"},
        {"Interact_NPC_Alchemy", "", "InteractAction:Alchemy:2::It_EmptyFlask", 5, 10, "continue"},
        {"Interact_NPC_Bookstand", "ZS_Study", "InteractAction:Bookstand:2::", 5, 10, "state ZS_Study"},
        {"Interact_NPC_Bookstand", "ZS_Smith", "InteractAction:Bookstand:2::", 5, 10, "continue"},
        {"Interact_NPC_LizardBook", "", "InteractAction:LizardBook:2::", 5, 10, "continue"},
        {"Interact_NPC_Cauldron", "ZS_Alchemy", "InteractAction:Cauldron:2::It_Scoop", 5, 10, "continue"},
        {"Interact_NPC_Cauldron", "ZS_Study", "InteractAction:Cauldron:2::It_Scoop", 5, 10, "break"},
        {"Interact_NPC_Bard", "", "InteractAction:PlayGuitar:2:It_Saringda:It_Saringda_Fiddlestick", 20, 40, "break"},
        {"Interact_NPC_Barbecue", "", "InteractAction:Barbecue:2::", 5, 10, "break"},
        {"Interact_NPC_SawLog", "", "InteractAction:SawLog:2::It_Saw", 20, 40, "break"},
        {"Interact_NPC_Fieldwork", "ZS_Smith", "InteractAction:RakeField:2:It_Rake:", 5, 10, "state ZS_Smith"},
        {"Interact_Human_Plunder", "", "InteractAction:Plunder:2::", 5, 10, "continue"},
        {"Interact_NPC_SweepFloor", "ZS_Smith", "InteractAction:CleanFloor:2:It_Broom:", 5, 10, "state ZS_Smith"},
        {"Interact_Human_Chest", "", "InteractAction:OpenChest:6::", 2, 4, "continue"},
        {"Interact_NPC_Cupboard", "", "InteractAction:OpenCupboard:2::", 2, 4, "continue"},
        {"Interact_NPC_Throne", "", "InteractAction:SitThrone:10::", 20, 40, "continue"},
        {"Interact_NPC_Stove", "ZS_Smith", "InteractAction:Stove:2::It_Pan", 5, 10, "state ZS_Smith"},
        {"Interact_NPC_LookAt", "", "InteractAction:Think:2::", 2, 4, "continue"},
        {"Interact_NPC_Flute", "", "InteractAction:PlayFlute:7::It_Flute", 20, 40, "continue"},
        {"Interact_NPC_Waterpipe", "", "InteractAction:Waterpipe:7::", 20, 40, "continue"},
        {"Interact_NPC_Pee", "", "InteractAction:Pee:2::", 2, 4, "continue"},
        {"Interact_NPC_Boss_Pace", "ZS_Smith", "InteractAction:Think:2::", 2, 4, "state ZS_Smith"},
        {"Interact_NPC_Goldsmith", "", "InteractAction:Goldsmith:2:It_Goldsmith_Tong:It_Goldsmith_Hammer", 5, 10,
         "continue"},
        {"Interact_NPC_WriteScroll", "", "InteractAction:WriteScroll:2::It_Quill", 20, 40, "continue"},
        {"Interact_NPC_PracticeMagic", "", "Action:PracticeMagic", 5, 10, "continue"},
        {"Interact_NPC_Monster_Roam", "", "Action:Ambient", 5, 10, "continue"},
    };
    // The tools need their templates before the first script runs, because the recorded order
    // takes the item names from them. They are made once, since the cases share them.
    for (char const * pcItem :
         {"It_EmptyFlask", "It_Scoop", "It_Saringda", "It_Saringda_Fiddlestick", "It_Saw", "It_Rake", "It_Broom",
          "It_Pan", "It_Flute", "It_Goldsmith_Tong", "It_Goldsmith_Hammer", "It_Quill"})
        MakeItem(pcItem, gEItemUseType_None);
    for (SCase const & Case : arrCases)
    {
        Entity const Npc   = Fighter("Worker");
        Entity const Place = Object("Place", gEInteractionUseType_Bench);
        // The task has to be in place before Run: it selects the ending at some places, and where
        // a script restarts its state it is the name expected back.
        Routine(Npc)->SetCurrentTask(bCString(Case.pcTask));
        m_arrOrders.clear();
        m_iTime = -1;
        Calls();
        Run(Npc, Case.pcFunction, Place);
        // Comparing the whole list also rules out a second command before or after the expected
        // one.
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{Case.pcOrder}) << Case.pcFunction;
        EXPECT_GE(m_iTime, Case.iMin) << Case.pcFunction;
        EXPECT_LE(m_iTime, Case.iMax) << Case.pcFunction;
        EXPECT_EQ(Ending(Npc), Case.pcEnding) << Case.pcFunction << " in " << Case.pcTask;
    }
}

// Into the tub first, then the ambient action.
TEST_F(NpcWorkPlaces, Bathtub)
{
    Entity const Npc = Fighter("Bather");
    Entity const Tub = Object("Tub", gEInteractionUseType_Bathtub);
    Run(Npc, "Interact_NPC_Bathtub", Tub);
    EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"AniStateAction:SitBathtub:13", "Action:Ambient"}));
    // Getting into the tub records no time, so these at least 20 belong to the ambient action.
    EXPECT_GE(m_iTime, 20);
    EXPECT_EQ(Ending(Npc), "continue");
}

// A male boss or trader crosses his arms on a draw below 50, else puts his
// hands on his hips; a woman always the latter.
TEST_F(NpcWorkPlaces, StanceByGenderAndChance)
{
    struct SCase
    {
        char const * pcFunction;
        gEGender     enuGender;
        int          iDraw;
        char const * pcAction;
    };
    // The draws 49 and 50 sit on both sides of the limit. The woman with a draw of 0 shows that
    // gender goes first, as a man with the same draw crosses his arms.
    SCase const arrCases[] = {{"Interact_NPC_Boss_Stand", gEGender_Male, 49, "ArmsCrossed"},
                              {"Interact_NPC_Boss_Stand", gEGender_Male, 50, "HandsOnHips"},
                              {"Interact_NPC_Trader", gEGender_Male, 0, "ArmsCrossed"},
                              {"Interact_NPC_Trader", gEGender_Female, 0, "HandsOnHips"},
                              {"Interact_NPC_Boss_Stand", gEGender_Female, 99, "HandsOnHips"}};
    for (SCase const & Case : arrCases)
    {
        Entity const Boss = Fighter("Boss");
        Npc(Boss)->SetGender(bTPropertyContainer<gEGender>(Case.enuGender));
        Entity const Place = Object("Place", gEInteractionUseType_Boss);
        m_arrOrders.clear();
        // The draw from the table must come first in the list, as it is the one that decides the
        // stance.
        Entity::PlayRandomNumbers({Case.iDraw, 0});
        Run(Boss, Case.pcFunction, Place);
        ASSERT_EQ(m_arrOrders.size(), 1u);
        // The text is compared up to the ani state; the tools behind it are left open.
        EXPECT_EQ(m_arrOrders[0].rfind(std::string("InteractAction:") + Case.pcAction + ":2", 0), 0u)
            << Case.pcFunction << " " << Case.enuGender << " " << Case.iDraw << ": " << m_arrOrders[0];
    }
}

// The dispatchers send each species to its own variant; the generic walk
// goes through the NPC walk.
TEST_F(NpcWorkPlaces, SpeciesDispatchAndWalk)
{
    struct SCase
    {
        char const * pcFunction;
        gESpecies    enuSpecies;
        char const * pcOrder;
    };
    // The ani state tells the chest variants apart, 2 for the gnome and 6 for the human. Tame ogre
    // and lizard share one text on the ground, so these rows prove that they do not take the
    // human's way, which starts with "AniStateAction:SitGround:7".
    SCase const arrCases[] = {
        {"Interact_NPC_SitGround", gESpecies_Ogre_Tame, "InteractAction:Ambient:7::"},
        {"Interact_NPC_SitGround", gESpecies_Lizard, "InteractAction:Ambient:7::"},
        {"Interact_NPC_Chest", gESpecies_Gnome, "InteractAction:OpenChest:2::"},
        {"Interact_NPC_Chest", gESpecies_Human, "InteractAction:OpenChest:6::"},
        {"Interact_NPC_Plunder", gESpecies_Human, "InteractAction:Plunder:2::"},
        {"Interact_NPC_Stand", gESpecies_Ogre, "Action:Ambient"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Npc   = Fighter("Dweller", Case.enuSpecies);
        Entity const Place = Object("Place", gEInteractionUseType_SitGround);
        m_arrOrders.clear();
        Run(Npc, Case.pcFunction, Place);
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{Case.pcOrder}) << Case.pcFunction << " " << Case.enuSpecies;
    }
    // A skeleton is no listed species: it sits on the ground as a human.
    Entity const Skeleton = Fighter("Skeleton", gESpecies_Skeleton);
    m_arrOrders.clear();
    Run(Skeleton, "Interact_NPC_SitGround", Object("Ground", gEInteractionUseType_SitGround));
    // Stops the test before element 0 is read from an empty list. Just the first order is
    // compared, since the pose is enough to recognise the human variant.
    ASSERT_FALSE(m_arrOrders.empty());
    EXPECT_EQ(m_arrOrders[0], "AniStateAction:SitGround:7");

    Entity const Walker = Fighter("Walker");
    // Drops the calls of the runs before, so that the count below belongs to this walk.
    Calls();
    Run(Walker, "PreInteract_NPC", Object("Well", gEInteractionUseType_Fountain));
    // The walk commands leave no line in m_arrOrders, so the walk is recognised by its question to
    // EndGoto whether the NPC arrived, asked exactly once.
    EXPECT_EQ(CallsOf("EndGoto").size(), 1u) << "the NPC walk ran";
}

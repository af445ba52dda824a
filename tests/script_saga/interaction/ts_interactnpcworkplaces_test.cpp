/*
 * Checks how the NPC functions for work places, seats, guard posts and loads behave by running
 * them through a script unit and comparing what they order with tables of expected orders. The
 * fixture replaces a set of AI commands with recorders that write short texts into one shared
 * list, so a test sees the commands, their arguments and their sequence. Run() clears that list,
 * starts one function for an NPC and a place, and leaves the results to be read by the test. What
 * happens outside the recorders, such as animations, waits and teleports, is read from ScriptLog,
 * while the hands are read from the real inventory. A run must therefore come first, and its
 * records must be read before the next one.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // Shared fixture of these tests. The recorders note an order but do not carry it out: a
    // recorded "Hold:-:-" leaves the inventory as it was, so a test that needs the hands changed
    // for its next step has to change them itself.
    class NpcPlaces : public CInteractionWorld
    {
    protected:
        // ContinueRoutine and HaveABreak get no recorder in SetUp(); Ending() finds them again
        // through Calls() by their names, so they have to stay in this list.
        NpcPlaces()
            : CInteractionWorld({"ContinueRoutine", "HaveABreak", "EndGoto", "IsGateGuard", "AssessActive", "_AI_Delay",
                                 "_AI_Goto_Ext", "_AI_InteractAction", "_AI_Action", "_AI_AniStateAction",
                                 "_AI_ChangeAction", "_AI_HoldInventoryItems", "_AI_StandUp", "_AI_Enjoy", "HaveADrink",
                                 "SelectWeapon"})
        {
        }
        // The base class is set up first, because the answers and item templates added afterwards
        // build on its world.
        void SetUp() override
        {
            CInteractionWorld::SetUp();
            Answer("EndGoto", 1);
            // Held by reference, so the assignments below change the shared table and not a copy
            // of it.
            auto & Answers = scriptworld::AIAnswers();
            Answers["_AI_InteractAction"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_InteractAction>(a_Stack);
                // The text is action, animation state, left item, right item. An empty item name
                // leaves its field empty: the forge with raw steel on the left and nothing on the
                // right gives "InteractAction:Forge:2:It_BS_Steel_Raw:", closing colon included.
                m_arrOrders.push_back("InteractAction:" + std::string(p->Action.GetText()) + ":" +
                                      std::to_string(p->AniState) + ":" + p->LeftItem.GetName().GetText() + ":" +
                                      p->RightItem.GetName().GetText());
                // The duration stays out of the order text, because the tests check it as a range
                // and not as one exact value.
                m_iTime = p->Time;
                return TSTrue;
            };
            Answers["_AI_Action"] = [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_Action>(a_Stack);
                m_arrOrders.push_back("Action:" + std::string(p->Action.GetText()));
                // Read while the order is being issued. Once Run() returns, the function has moved
                // past this point, so the callback that applied during the action has to be caught
                // here.
                m_strCallbackAtAction = Routine(p->Self)->GetSPU().AIGetLocalCallback().GetText();
                m_iTime               = p->Time;
                return TSTrue;
            };
            Answers["_AI_AniStateAction"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The time of this order is not kept, so m_iTime still belongs to the last
                // InteractAction or Action.
                auto * p = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
                m_arrOrders.push_back("AniStateAction:" + std::string(p->Action.GetText()) + ":" +
                                      std::to_string(p->AniState));
                return TSTrue;
            };
            Answers["_AI_ChangeAction"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_ChangeAction>(a_Stack);
                m_arrOrders.push_back("ChangeAction:" + std::string(p->NewAction.GetText()));
                return TSTrue;
            };
            // The stacks named by their templates ("-" for an empty hand).
            Answers["_AI_HoldInventoryItems"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto *      p = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
                PSInventory Inventory(p->Self);
                // A negative stack index means an empty hand and must not reach GetTemplateItem().
                // With the left hand on stack -1 and a staff on the right the order reads
                // "Hold:-:It_Staff_Novice".
                auto        Name = [&](TSI32 a_iStack)
                { return a_iStack < 0 ? std::string("-") : Inventory.GetTemplateItem(a_iStack).GetName().GetText(); };
                m_arrOrders.push_back("Hold:" + Name(p->LeftStack) + ":" + Name(p->RightStack));
                return TSTrue;
            };
            Answers["_AI_StandUp"] = [this](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                m_arrOrders.push_back("StandUp");
                return TSTrue;
            };
            Answers["_AI_Enjoy"] = [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_Enjoy>(a_Stack);
                // Food held on the right leaves the left field empty, which is why the tests
                // expect two colons in a row, as in "Enjoy::It_Wine".
                m_arrOrders.push_back("Enjoy:" + std::string(p->LeftItem.GetName().GetText()) + ":" +
                                      p->RightItem.GetName().GetText());
                // Kept apart from m_iTime, since a seat orders a meal and then an idle action in
                // one run and both durations are checked.
                m_iEnjoyTime = p->EnjoyParam;
                return TSTrue;
            };
            Answers["HaveADrink"] = [this](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                m_arrOrders.push_back("Drink");
                return TSTrue;
            };
            // Notes just that a delay was ordered; its length is not recorded.
            Answers["_AI_Delay"] = [this](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                m_arrOrders.push_back("Delay");
                return TSTrue;
            };
            Answers["SelectWeapon"] = [this](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                m_arrOrders.push_back("SelectWeapon");
                return TSTrue;
            };
            Answers["_AI_Goto_Ext"] = [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                auto * p = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                // The text is target, walk mode, kind of goto. The porter's walk gives
                // "Goto:Pile:1:1", the attacker's run "Goto:Battle:2:1".
                m_arrOrders.push_back("Goto:" + ScriptLog::NameOf(p->Target) + ":" + std::to_string(p->WalkMode) + ":" +
                                      std::to_string(p->GotoKind));
                return TSTrue;
            };
            // The flag is already settled here, because GoogleTest calls SetUp() after the
            // constructors of the whole fixture have finished.
            if (!m_bWithoutItems)
            {
                // The places look their items up by template name, so a name missing from this
                // list changes the expected orders: without raw steel the forge works with an
                // empty left hand.
                for (char const * pcItem :
                     {"It_BS_Steel_Raw", "It_BS_Steel_Hot", "It_BS_Steel_Shaped", "It_BS_Steel_Dull", "It_SmithHammer",
                      "It_Pickaxe", "It_Shovel", "Carry_Crate", "Carry_SmallBarrel", "It_1H_Steel_Sharp", "It_Torch",
                      "It_Wine", "It_Apple", "It_Bread", "It_Joint", "It_Meat", "It_Stew", "It_Beer", "It_Jar"})
                    MakeItem(pcItem, gEItemUseType_None);
                // Made with the staff use type, unlike the items above, because the guard and
                // practice functions tell a staff by its kind. The pointer is kept for the guard
                // test, which puts this staff into a hand.
                m_pNoviceStaff = MakeItem("It_Staff_Novice", gEItemUseType_Staff);
            }
        }
        void TearDown() override
        {
            // The time source is static and would outlast the test that sets it, giving later
            // tests its frame length. It is taken back before the base class clears its world.
            gCScriptProcessingUnit::SetFrameSecondsSource(nullptr);
            CInteractionWorld::TearDown();
        }
        // Starts one script function for the NPC at the place. The orders a function issues
        // without having to wait are recorded by the time this returns; what comes after a wait or
        // a running animation needs Frames().
        void Run(Entity const & a_Npc, char const * a_pcFunction, Entity const & a_Place)
        {
            // Records of an earlier run are dropped first, together with the results of Calls()
            // and ScriptLog::Take(), so that what a test reads afterwards comes from this run
            // alone.
            m_arrOrders.clear();
            // -1 lies below all the lower bounds the tests use, so a run that orders no timed
            // action fails those checks.
            m_iTime = -1;
            Calls();
            ScriptLog::Take();
            gCScriptProcessingUnit & Unit = Routine(a_Npc)->GetSPU();
            // The unit needs to know its own entity before the function starts; the same NPC is
            // passed again as the first script argument, with the place as the second.
            Unit.SetSelfEntity(a_Npc.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Npc.GetInstance(), a_Place.GetInstance(), 0));
        }
        // How the place ended: "continue", "break", the restarted state, or
        // "none" while the NPC stays in the state it had.
        std::string Ending(Entity const & a_Npc)
        {
            // Endings are added up and not overwritten, so a function that ends twice is noticed:
            // two ContinueRoutine calls give "continuecontinue", which matches no expected ending.
            std::string strEnding;
            for (std::string const & strCall : Calls())
            {
                // rfind() with position 0 tests for a prefix: a match further inside the text does
                // not count.
                if (strCall.rfind("ContinueRoutine:", 0) == 0)
                    strEnding += "continue";
                if (strCall.rfind("HaveABreak:", 0) == 0)
                    strEnding += "break";
            }
            if (!strEnding.empty())
                return strEnding;
            // Reached when neither call was made. The smithy's restart is the one state told apart
            // here; an NPC in some other state is reported as "none".
            return State(a_Npc) == "ZS_Smith" ? "state ZS_Smith" : "none";
        }
        static std::string LeftHand(Entity const & a_Npc)
        {
            // Reads the real inventory and not the recorded orders, so it shows what the function
            // itself did to the hand.
            PSInventory Inventory(a_Npc);
            int const   iLeft = Inventory.GetLeftHoldStack();
            return iLeft < 0 ? "-" : Inventory.GetTemplateItem(iLeft).GetName().GetText();
        }
        // Takes the animation names out of the PlayAni lines, in the order they were played. The
        // name is the field between the second and the third colon.
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrPlayed;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                // The search starts at 8, the length of "PlayAni:", and so finds the colon behind
                // the NPC's name. In "PlayAni:Slow:Ani.fxm:1" that colon is at 12, the name starts
                // at 13 and ends before the colon at 20, which gives "Ani.fxm". With no further
                // colon the rest of the line is taken.
                std::size_t const uStart = strLine.find(':', 8) + 1;
                arrPlayed.push_back(strLine.substr(uStart, strLine.find(':', uStart) - uStart));
            }
            return arrPlayed;
        }
        // A worker of the routine task "ZS_Smith" (or the one given), not
        // in that state yet.
        Entity Worker(char const * a_pcName, char const * a_pcTask = "ZS_Smith")
        {
            Entity const Result = Fighter(a_pcName);
            // Sets the task but not the state. Ending() depends on this difference: a state
            // "ZS_Smith" after the run shows that the place started it.
            Routine(Result)->SetCurrentTask(bCString(a_pcTask));
            return Result;
        }
        // Gives the item and equips it in the melee slot. The stack index is returned so that a
        // test can later put the same weapon into a hand.
        TSI32 Equip(Entity const & a_Npc, eCTemplateEntity const * a_pItem)
        {
            TSI32 const iStack = Give(a_Npc, a_pItem);
            EXPECT_TRUE(PSInventory(a_Npc).EquipStackToSlot(iStack, gEEquipSlot_MeleeWeapon));
            return iStack;
        }

        // Orders in the sequence they were issued, one text per recorded command; cleared by
        // Run().
        std::vector<std::string> m_arrOrders;
        // Local callback at the latest _AI_Action. Run() does not reset it, so it is meaningful
        // after a run that issued that order.
        std::string              m_strCallbackAtAction;
        // Duration of the latest InteractAction or Action; a later one in the same run replaces
        // the earlier.
        int                      m_iTime        = -1;
        // Duration of the latest meal. It is not reset by Run(), so a test reads it after checking
        // that an "Enjoy" order is in the list.
        int                      m_iEnjoyTime   = -1;
        // Stays null in a world without items, so tests of that fixture must not hand it out.
        eCTemplateEntity *       m_pNoviceStaff = nullptr;
        // A world that knows none of the places' item templates.
        bool m_bWithoutItems = false;
    };

    // The same recorders in a world where the item lookups of the places find nothing.
    class NpcPlacesWithoutItems : public NpcPlaces
    {
    protected:
        // Set in the constructor because SetUp() reads it; a change made in the test body would
        // come after the items were created.
        NpcPlacesWithoutItems() { m_bWithoutItems = true; }
    };
} // namespace

// Each smithy station works the steel of the stage before it and leaves the
// next stage in the left hand; the anvil puts the hammer away, the grind
// stone inspects the blade, empties both hands and offers a break.
TEST_F(NpcPlaces, SmithyChain)
{
    // One station: the expected orders, the inclusive range for the work's duration, the piece
    // left in the left hand and the way the visit ends.
    struct SCase
    {
        char const *             pcFunction;
        std::vector<std::string> arrOrders;
        int                      iMin, iMax;
        char const *             pcLeft;
        char const *             pcEnding;
    };
    // The product of one row is the material of the next: raw becomes hot, hot becomes shaped,
    // shaped becomes dull. The last station offers a break where the others restart the smith's
    // state.
    SCase const arrCases[] = {
        {"Interact_NPC_Forge", {"InteractAction:Forge:2:It_BS_Steel_Raw:"}, 5, 10, "It_BS_Steel_Hot", "state ZS_Smith"},
        {"Interact_NPC_Anvil",
         {"InteractAction:Anvil:2:It_BS_Steel_Hot:It_SmithHammer", "ChangeAction:None", "Hold:It_BS_Steel_Shaped:-"},
         5,
         10,
         "It_BS_Steel_Shaped",
         "state ZS_Smith"},
        {"Interact_NPC_CoolWeapon",
         {"InteractAction:CoolWeapon:2:It_BS_Steel_Shaped:"},
         2,
         4,
         "It_BS_Steel_Dull",
         "state ZS_Smith"},
        {"Interact_NPC_GrindStone",
         {"InteractAction:GrindStone:2:It_BS_Steel_Dull:", "ChangeAction:None", "Hold:-:-"},
         5,
         10,
         "-",
         "break"},
    };
    for (SCase const & Case : arrCases)
    {
        // A fresh smith for each row, so a station has to manage without the pieces of the stage
        // before it.
        Entity const Smith   = Worker("Smith");
        // The use type is the same for all four stations, since Run() picks the function by name
        // and not by the kind of object.
        Entity const Station = Object("Station", gEInteractionUseType_Forge);
        Run(Smith, Case.pcFunction, Station);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        EXPECT_EQ(m_arrOrders, Case.arrOrders) << Case.pcFunction;
        EXPECT_GE(m_iTime, Case.iMin) << Case.pcFunction;
        EXPECT_LE(m_iTime, Case.iMax) << Case.pcFunction;
        // The grind stone is left out because it empties the hands through the recorded hold
        // order, which does not touch the inventory. Its emptying is covered by the expected
        // "Hold:-:-".
        if (std::string(Case.pcFunction) != "Interact_NPC_GrindStone")
        {
            EXPECT_EQ(LeftHand(Smith), Case.pcLeft) << Case.pcFunction;
        }
        EXPECT_EQ(Ending(Smith), Case.pcEnding) << Case.pcFunction;
    }
    // The blade inspected at the grind stone, in the smith's direction.
    Entity Smith = Worker("Grinder");
    // The expected animation name is asked for with direction 2 as well, so the check fails if the
    // function ignores the smith's current direction.
    Smith.SetCurrentAniDirection(2);
    Run(Smith, "Interact_NPC_GrindStone", Object("Stone", gEInteractionUseType_GrindStone));
    EXPECT_EQ(
        Played(ScriptLog::Take()),
        std::vector<std::string>{Smith.GetAni(bCString("InspectWeapon"), g_strPhase_Begin, 2, false, 0, 30).GetText()});
    // Earlier stages stay in the inventory; a second forge visit adds no
    // second hot piece.
    eCTemplateEntity const * pHot = Template(bCString("It_BS_Steel_Hot")).GetInstance();
    // Two visits by the same smith have to end with one hot piece in the hidden stack: the forge
    // reuses the piece it finds and does not add another.
    Run(Smith, "Interact_NPC_Forge", Object("Forge", gEInteractionUseType_Forge));
    Run(Smith, "Interact_NPC_Forge", Object("Forge", gEInteractionUseType_Forge));
    EXPECT_EQ(Held(Smith, pHot, gEStackType_Hidden), 1);
    // The whole chain by one smith: each stage takes the place of the last.
    Entity const Chain = Worker("Chain");
    // Unlike the table above, one smith goes through the stations here, so each of them meets a
    // hand still holding the piece of the stage before and has to replace it.
    for (auto const & Step : {std::make_pair("Interact_NPC_Forge", "It_BS_Steel_Hot"),
                              std::make_pair("Interact_NPC_Anvil", "It_BS_Steel_Shaped"),
                              std::make_pair("Interact_NPC_CoolWeapon", "It_BS_Steel_Dull")})
    {
        Run(Chain, Step.first, Object("Station", gEInteractionUseType_Forge));
        EXPECT_EQ(LeftHand(Chain), Step.second) << Step.first;
    }
}

// Labour: the tool away after the work, then a drink; a plunderer picking
// or digging the ground goes straight on.
TEST_F(NpcPlaces, LabourThenADrink)
{
    // The task is part of the case, because it decides whether a drink follows the work.
    struct SCase
    {
        char const *             pcFunction;
        char const *             pcTask;
        std::vector<std::string> arrOrders;
    };
    // The plunderer's exception covers picking and digging the ground. The rows for ore and dance
    // use the same task and still expect the drink.
    SCase const arrCases[] = {
        {"Interact_NPC_PickGround",
         "ZS_Plunder",
         {"InteractAction:PickGround:2:It_Pickaxe:", "ChangeAction:None", "Hold:-:-"}},
        {"Interact_NPC_PickGround",
         "ZS_Smith",
         {"InteractAction:PickGround:2:It_Pickaxe:", "ChangeAction:None", "Hold:-:-", "Drink"}},
        {"Interact_NPC_DigGround",
         "ZS_Plunder",
         {"InteractAction:DigGround:2:It_Shovel:", "ChangeAction:None", "Hold:-:-"}},
        {"Interact_NPC_DigGround",
         "ZS_Break",
         {"InteractAction:DigGround:2:It_Shovel:", "ChangeAction:None", "Hold:-:-", "Drink"}},
        {"Interact_NPC_PickOre",
         "ZS_Plunder",
         {"InteractAction:PickOre:2:It_Pickaxe:", "ChangeAction:None", "Hold:-:-", "Drink"}},
        {"Interact_NPC_Dance", "ZS_Plunder", {"InteractAction:Dance:2::", "ChangeAction:None", "Hold:-:-", "Drink"}},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Labourer = Worker("Labourer", Case.pcTask);
        Run(Labourer, Case.pcFunction, Object("Ground", gEInteractionUseType_PickGround));
        EXPECT_EQ(m_arrOrders, Case.arrOrders) << Case.pcFunction << " in " << Case.pcTask;
        // Just a lower bound: the work has to last at least 5, and a longer time is accepted.
        EXPECT_GE(m_iTime, 5) << Case.pcFunction;
        // With or without the drink, the labourer is handed back to the routine exactly once.
        EXPECT_EQ(Ending(Labourer), "continue") << Case.pcFunction << " in " << Case.pcTask;
    }
}

// Seats: empty hands, sit down, eat or drink what the draw gives (a short
// meal inside a break, a long one otherwise), idle, go on. A human woman
// idles as a woman; a man, or a woman of another species, plainly.
TEST_F(NpcPlaces, SeatsFoodAndIdle)
{
    // The draw picks the food from the seat's own list, so the same number means different food: 1
    // is an apple on the bench, meat on the ground and beer on the stool. The flag tells which of
    // the two meal lengths is due, and follows from the task.
    struct SCase
    {
        char const * pcFunction;
        gEGender     enuGender;
        gESpecies    enuSpecies;
        int          iDraw;
        char const * pcTask;
        char const * pcSit;
        char const * pcFood;
        char const * pcIdle;
        bool         bLong;
    };
    // The lizard woman's row separates species from sex: she is female but idles with the plain
    // "Ambient".
    SCase const arrCases[] = {
        {"Interact_Human_Bench", gEGender_Female, gESpecies_Human, 0, "ZS_Break", "SitBench:9", "It_Wine",
         "BabeAmbient", false},
        {"Interact_Human_Bench", gEGender_Male, gESpecies_Human, 1, "ZS_Smith", "SitBench:9", "It_Apple", "Ambient",
         true},
        {"Interact_Human_Bench", gEGender_Female, gESpecies_Lizard, 2, "ZS_Smith", "SitBench:9", "It_Bread", "Ambient",
         true},
        {"Interact_Human_Bench", gEGender_Male, gESpecies_Human, 3, "ZS_Break", "SitBench:9", "It_Joint", "Ambient",
         false},
        {"Interact_Human_SitGround", gEGender_Male, gESpecies_Human, 0, "ZS_Break", "SitGround:7", "It_Wine", "Ambient",
         false},
        {"Interact_Human_SitGround", gEGender_Female, gESpecies_Human, 1, "ZS_Smith", "SitGround:7", "It_Meat",
         "BabeAmbient", true},
        {"Interact_Human_SitGround", gEGender_Male, gESpecies_Human, 2, "ZS_Smith", "SitGround:7", "It_Stew", "Ambient",
         true},
        {"Interact_Human_SitGround", gEGender_Male, gESpecies_Human, 3, "ZS_Smith", "SitGround:7", "It_Joint",
         "Ambient", true},
        {"Interact_NPC_Stool", gEGender_Male, gESpecies_Human, 0, "ZS_Break", "SitStool:8", "It_Wine", "Ambient",
         false},
        {"Interact_NPC_Stool", gEGender_Female, gESpecies_Human, 1, "ZS_Smith", "SitStool:8", "It_Beer", "BabeAmbient",
         true},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Sitter = Worker("Sitter", Case.pcTask);
        // Both values are set before the run, as the function reads them when it chooses the idle
        // action.
        Npc(Sitter)->SetGender(bTPropertyContainer<gEGender>(Case.enuGender));
        Npc(Sitter)->SetSpecies(bTPropertyContainer<gESpecies>(Case.enuSpecies));
        Entity const Seat = Object("Seat", gEInteractionUseType_Bench);
        // Queues the food draw alone; the durations that follow are not fixed, which is why they
        // are checked as limits.
        Entity::PlayRandomNumbers({Case.iDraw});
        Run(Sitter, Case.pcFunction, Seat);
        std::string const strCase = std::string(Case.pcFunction) + " " + Case.pcFood;
        // The whole sequence is compared, so a sitter that sat down before its hands were emptied,
        // or idled before eating, would fail.
        EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"Hold:-:-", std::string("AniStateAction:") + Case.pcSit,
                                                         std::string("Enjoy::") + Case.pcFood,
                                                         std::string("Action:") + Case.pcIdle}))
            << strCase;
        // The two limits leave a gap between them: a break's meal lasts 10 at most, any other at
        // least 20, so one length cannot pass for the other.
        if (Case.bLong)
        {
            EXPECT_GE(m_iEnjoyTime, 20) << strCase;
        }
        else
        {
            EXPECT_LE(m_iEnjoyTime, 10) << strCase;
        }
        EXPECT_LE(m_iTime, 4) << strCase << ": the idle is brief";
        EXPECT_EQ(Ending(Sitter), "continue") << strCase;
    }
}

// Standing about: the food of five, then a woman's hands on her hips, a
// man's crossed arms on a draw below 50 or hands on hips. The draws come
// in this order: the food, the meal's time, the stance.
TEST_F(NpcPlaces, StandingPlaces)
{
    // The woman's rows can do without a third draw, because her stance does not depend on one.
    struct SCase
    {
        gEGender         enuGender;
        std::vector<int> arrDraws;
        char const *     pcFood;
        char const *     pcStance;
    };
    // 49 and 50 sit on the two sides of the limit: 49 crosses the arms, 50 puts the hands on the
    // hips. The woman's row with a third draw of 0 keeps her own stance, although a man would
    // cross his arms at that number.
    SCase const arrCases[] = {
        {gEGender_Female, {0, 0}, "It_Wine", "BabeHandsOnHips"},
        {gEGender_Male, {1, 0, 49}, "It_Apple", "ArmsCrossed"},
        {gEGender_Male, {2, 0, 50}, "It_Joint", "HandsOnHips"},
        {gEGender_Female, {3, 0, 0}, "It_Meat", "BabeHandsOnHips"},
        {gEGender_Male, {4, 0, 99}, "It_Jar", "HandsOnHips"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Stander = Worker("Stander");
        Npc(Stander)->SetGender(bTPropertyContainer<gEGender>(Case.enuGender));
        Entity const Spot = Object("Spot", gEInteractionUseType_Stand);
        Entity::PlayRandomNumbers(Case.arrDraws);
        {
            // The list handed over here is the case's draws followed by two values of 50, so {0,
            // 0} becomes 0, 0, 50, 50 and the draws behind the listed ones are known too.
            std::vector<int> v = Case.arrDraws;
            v.push_back(50);
            v.push_back(50);
            Entity::PlayRandomNumbers(v);
        }
        Run(Stander, "Interact_Human_Stand", Spot);
        // The stance is an InteractAction with state 2 and both item fields empty, where the seats
        // end in a plain Action.
        EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"Hold:-:-", "StandUp", std::string("Enjoy::") + Case.pcFood,
                                                         std::string("InteractAction:") + Case.pcStance + ":2::"}))
            << Case.pcFood;
        EXPECT_EQ(Ending(Stander), "continue");
    }
}

// Practice with the melee weapon when it is of the practised kind, else
// with a hidden practice weapon; three swings in their order.
TEST_F(NpcPlaces, WeaponPractice)
{
    // The use type given here, not the name, is what makes a weapon fit a kind of practice.
    eCTemplateEntity const * pStaff = MakeItem("It_Staff_Oak", gEItemUseType_Staff);
    eCTemplateEntity const * pSword = MakeItem("It_1H_Sword", gEItemUseType_1H);
    eCTemplateEntity const * pAxe   = MakeItem("It_2H_Axe", gEItemUseType_2H);
    struct SCase
    {
        char const *             pcFunction;
        eCTemplateEntity const * pMelee;
        char const *             pcWeapon;
        char const *             pcKind;
    };
    // Covers the three situations: a fitting weapon is used, one of another kind is passed over,
    // and an empty slot gets the practice weapon. The two-handed axe shows that one-handed
    // practice does not accept just any blade.
    SCase const arrCases[] = {
        {"Interact_NPC_PracticeStaff", pStaff, "It_Staff_Oak", "Staff"},
        {"Interact_NPC_PracticeStaff", pSword, "It_Staff_Novice", "Staff"},
        {"Interact_NPC_PracticeStaff", nullptr, "It_Staff_Novice", "Staff"},
        {"Interact_Human_PracticeSword", pSword, "It_1H_Sword", "1H"},
        {"Interact_Human_PracticeSword", pAxe, "It_1H_Steel_Sharp", "1H"},
        {"Interact_NPC_PracticeSword", nullptr, "It_1H_Steel_Sharp", "1H"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Fencer = Worker("Fencer");
        // A case without a weapon leaves the melee slot empty.
        if (Case.pMelee)
            Equip(Fencer, Case.pMelee);
        Run(Fencer, Case.pcFunction, Object("Post", gEInteractionUseType_PracticeSword));
        std::string const strKind = Case.pcKind;
        // The weapon belongs in the right hand, and the left is emptied by the same order.
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{std::string("Hold:-:") + Case.pcWeapon}) << Case.pcWeapon;
        // The full file names are compared, so the weapon's kind, the three attacks and their
        // order (left, right, plain) are fixed at once.
        EXPECT_EQ(Played(ScriptLog::Take()),
                  (std::vector<std::string>{"Hero_Stand_None_" + strKind + "_S1_AttackLeft_00_N_Fwd_00_%_00_P0_0.fxm",
                                            "Hero_Stand_None_" + strKind + "_S1_AttackRight_00_N_Fwd_00_%_00_P0_0.fxm",
                                            "Hero_Stand_None_" + strKind + "_S1_Attack_03_N_Fwd_00_%_00_P0_0.fxm"}))
            << Case.pcFunction;
        EXPECT_EQ(Ending(Fencer), "continue") << Case.pcFunction;
    }
    // Each swing waits for the one before.
    PlaysLast(2);
    // This fencer has no melee weapon and so practises with the novice staff; what counts here is
    // the timing of the swings, not the weapon.
    Entity const Slow = Fighter("Slow");
    Run(Slow, "Interact_NPC_PracticeStaff", Object("Post", gEInteractionUseType_PracticeSword));
    // The first number counts the swings started inside Run() itself, and eight more follow, one
    // per frame. Had the function started all swings together, this first number would be 3.
    std::vector<int> arrPlayedPerFrame{static_cast<int>(Played(ScriptLog::Take()).size())};
    for (int iFrame = 0; iFrame < 8; ++iFrame)
        arrPlayedPerFrame.push_back(static_cast<int>(Played(Frames(Slow, 1)).size()));
    int iPlayed = 0;
    for (int iCount : arrPlayedPerFrame)
    {
        // The limit per frame shows that swings do not overlap; the sum below shows that none of
        // the three is lost while waiting.
        EXPECT_LE(iCount, 1) << "one swing at a time";
        iPlayed += iCount;
    }
    EXPECT_EQ(iPlayed, 3);
}

// A porter lifts a load (a small barrel from a draw of 50 up, else a
// crate) only when the left hand holds none, carries it to the dropping
// place and puts it down: the hands empty, the load's stack kept.
TEST_F(NpcPlaces, CarryingCrates)
{
    struct SCase
    {
        int          iDraw;
        char const * pcLoad;
    };
    // 49 and 50 mark the limit between crate and barrel, and 99 covers the upper end of the range.
    SCase const arrCases[] = {{50, "Carry_SmallBarrel"}, {49, "Carry_Crate"}, {99, "Carry_SmallBarrel"}};
    for (SCase const & Case : arrCases)
    {
        Entity const Porter = Worker("Porter");
        // A torch is no load, so the porter has to put it away before walking to the pile.
        PSInventory(Porter).HoldLeftStack(Give(Porter, Template(bCString("It_Torch")).GetInstance()));
        Entity const Pile = Object("Pile", gEInteractionUseType_TakeCarryable);
        Entity const Drop = Object("Drop", gEInteractionUseType_DropCarryable);
        Run(Porter, "PreInteract_NPC_TakeCarryCrate", Pile);
        EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"Hold:-:-", "Goto:Pile:1:1"}));
        EXPECT_EQ(TaskCallback(Porter), "OnRoutine");
        // EndGoto answers 1, so the function leaves the porter at the pile and does not call the
        // routine.
        EXPECT_EQ(Ending(Porter), "none") << "the walk arrived";
        // Does what the recorded "Hold:-:-" merely noted; otherwise the torch would still be in
        // the hand when the lift begins.
        PSInventory(Porter).HoldStacks(-1, -1);

        // The draw has to be queued before the run, because the kind of load is chosen during it.
        Entity::PlayRandomNumbers({Case.iDraw});
        Run(Porter, "PreInteract_NPC_DropCarryCrate", Drop);
        // Barrel and crate are lifted with the same "TakeCrate" animation, its begin phase
        // followed by its end phase.
        EXPECT_EQ(Played(ScriptLog::Take()),
                  (std::vector<std::string>{
                      Porter.GetAni(bCString("TakeCrate"), g_strPhase_Begin, 1, false, 0, 30).GetText(),
                      Porter.GetAni(bCString("TakeCrate"), g_strPhase_End, 1, false, 0, 30).GetText()}));
        EXPECT_EQ(LeftHand(Porter), Case.pcLoad);
        // The walk is the only recorded order. The load gets into the hand without
        // _AI_HoldInventoryItems, which is why LeftHand() can see it.
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{"Goto:Drop:1:1"});

        Run(Porter, "Interact_NPC_DropCarryCrate", Drop);
        EXPECT_EQ(LeftHand(Porter), "-");
        EXPECT_EQ(Ending(Porter), "continue");
        eCTemplateEntity const * pLoad = Template(bCString(Case.pcLoad)).GetInstance();
        // Putting the load down empties the hand but removes nothing: the stack remains among the
        // hidden ones.
        EXPECT_EQ(Held(Porter, pLoad, gEStackType_Hidden), 1) << "the load's stack stays";
    }
}

// A porter already carrying does not lift a second load; a walk that did
// not arrive, or a place that is gone, hands the porter to the routine.
TEST_F(NpcPlaces, NoSecondLift)
{
    // The sack is a load by its use type and is neither of the two loads a porter lifts by itself,
    // so finding it in the hand afterwards proves that nothing replaced it.
    eCTemplateEntity const * pCarried = MakeItem("Carry_Sack", gEItemUseType_CarryFront);
    Entity const             Porter   = Worker("Porter");
    PSInventory(Porter).HoldLeftStack(Give(Porter, pCarried, 1, gEStackType_Hidden));
    // A draw of 0 would give a crate if the porter lifted anything.
    Entity::PlayRandomNumbers({0});
    Run(Porter, "PreInteract_NPC_DropCarryCrate", Object("Drop", gEInteractionUseType_DropCarryable));
    EXPECT_TRUE(Played(ScriptLog::Take()).empty());
    EXPECT_EQ(LeftHand(Porter), "Carry_Sack");
    EXPECT_EQ(m_arrOrders, std::vector<std::string>{"Goto:Drop:1:1"});
    EXPECT_EQ(Ending(Porter), "none");

    // From here on the walk fails, and the runs below also pass no place; the porter must go back
    // to its routine and keep the load.
    Answer("EndGoto", 0);
    for (char const * pcPre : {"PreInteract_NPC_TakeCarryCrate", "PreInteract_NPC_DropCarryCrate"})
    {
        Run(Porter, pcPre, None);
        EXPECT_EQ(Ending(Porter), "continue") << pcPre;
        EXPECT_EQ(LeftHand(Porter), "Carry_Sack") << pcPre << ": the load stays carried";
        // Puts the sack into the left hand again, so the second function starts from the same
        // situation as the first.
        PSInventory(Porter).HoldLeftStack(PSInventory(Porter).FindStackIndex(Template(pCarried), -1, false));
    }
}

// A guard takes the staff of the melee slot into the left hand unless one
// is there; the stance is the guard's with a staff in the left hand, hands
// on hips otherwise; only a gate guard gets the gate callback.
TEST_F(NpcPlaces, GuardPosts)
{
    eCTemplateEntity const * pStaff = MakeItem("It_Staff_Oak", gEItemUseType_Staff);
    eCTemplateEntity const * pSword = MakeItem("It_1H_Sword", gEItemUseType_1H);
    // One post: the weapon in the melee slot, whether a staff is already in the left hand, the
    // answer for the gate guard, and then the expected orders, stance and callback.
    struct SCase
    {
        eCTemplateEntity const * pMelee;
        bool                     bStaffInHand;
        TSI32                    iGateGuard;
        std::vector<std::string> arrPre;
        char const *             pcStance;
        char const *             pcCallback;
    };
    // The hold order appears just in the rows where a staff is equipped and the hand is free. With
    // a staff already in the hand, or a sword in the slot, it is missing and the guard goes
    // straight from standing up to the delay.
    SCase const arrCases[] = {
        {pStaff, false, 0, {"StandUp", "Hold:It_Staff_Oak:-", "Delay", "Goto:Post:1:1"}, "Action:Guard", ""},
        {pStaff, false, 1, {"StandUp", "Hold:It_Staff_Oak:-", "Delay", "Goto:Post:1:1"}, "Action:Guard", "OnGateGuard"},
        {pStaff, true, 0, {"StandUp", "Delay", "Goto:Post:1:1"}, "Action:Guard", ""},
        {pSword, false, 1, {"StandUp", "Delay", "Goto:Post:1:1"}, "Action:HandsOnHips", "OnGateGuard"},
        {nullptr, false, 0, {"StandUp", "Delay", "Goto:Post:1:1"}, "Action:HandsOnHips", ""},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Guard  = Worker("Guard");
        // -1 is the index of no stack, and holding it leaves the hand empty.
        TSI32 const  iMelee = Case.pMelee ? Equip(Guard, Case.pMelee) : -1;
        // This staff differs from the equipped one, so the guard would be seen to swap them if it
        // did not respect the staff in its hand.
        if (Case.bStaffInHand)
            PSInventory(Guard).HoldLeftStack(Give(Guard, m_pNoviceStaff));
        Entity const Post = Object("Post", gEInteractionUseType_Guard);
        Run(Guard, "PreInteract_NPC_Guard", Post);
        EXPECT_EQ(m_arrOrders, Case.arrPre) << Case.pcStance;
        // What the hold order would have put into the hand.
        if (Case.arrPre.size() > 1)
            PSInventory(Guard).HoldLeftStack(iMelee);
        // Set before the second run, in which the callback is chosen and then caught by the
        // recorder of _AI_Action.
        Answer("IsGateGuard", Case.iGateGuard);
        Run(Guard, "Interact_NPC_Guard", Post);
        // The watch consists of a single recorded order, the stance itself.
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{Case.pcStance});
        EXPECT_GE(m_iTime, 20) << "a long watch";
        EXPECT_EQ(m_strCallbackAtAction, Case.pcCallback) << Case.pcStance;
        EXPECT_EQ(Ending(Guard), "continue");
    }
}

// A spectator puts away what it holds and crosses its arms; an attacker
// waits out its delay, readies its weapon, runs to the place and stays for
// as long as the place is its destination.
TEST_F(NpcPlaces, SpectatorsAndAttackers)
{
    Entity const Spectator = Worker("Spectator");
    // Something to put away, so that the expected hold order has a reason.
    PSInventory(Spectator).HoldLeftStack(Give(Spectator, Template(bCString("It_Torch")).GetInstance()));
    Run(Spectator, "Interact_NPC_Spectator", Object("Stand", gEInteractionUseType_Stand));
    EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"Hold:-:-", "StandUp", "Action:ArmsCrossed"}));
    EXPECT_LE(m_iTime, 10);
    EXPECT_EQ(Ending(Spectator), "continue");

    Entity const Attacker = Worker("Attacker");
    Entity const Place    = Object("Battle", gEInteractionUseType_Stand);
    Run(Attacker, "PreInteract_NPC_Attack", Place);
    // The sequence matters: the weapon is ready before the run starts. The walk mode is 2 here,
    // where the porters and guards go with 1.
    EXPECT_EQ(m_arrOrders, (std::vector<std::string>{"Delay", "SelectWeapon", "Goto:Battle:2:1"}));
    EXPECT_EQ(TaskCallback(Attacker), "OnRoutine");
    // The next two runs differ in the destination alone. While it is the place, the attacker is
    // not handed back; once it points elsewhere, the same function calls the routine.
    PSNavigation(Attacker).SetCurrentDestinationPoint(Place);
    Run(Attacker, "Interact_NPC_Attack", Place);
    EXPECT_EQ(Ending(Attacker), "none");
    PSNavigation(Attacker).SetCurrentDestinationPoint(Object("Elsewhere", gEInteractionUseType_Stand));
    Run(Attacker, "Interact_NPC_Attack", Place);
    EXPECT_EQ(Ending(Attacker), "continue");
}

// Lying unconscious: hands empty, down at the place, for 5000 ms and the
// queued draw; then up, the routine "GuardPortal" and on with it.
TEST_F(NpcPlaces, UnconsciousLiesForTheDrawnTime)
{
    // Half a second per frame makes the waiting time countable in frames. TearDown() takes this
    // source back.
    gCScriptProcessingUnit::SetFrameSecondsSource([]() -> TSF32 { return 0.5f; });
    struct SCase
    {
        int iDraw;
        // The time rounded up to whole frames of 500 ms: a draw of 0 gives 5000 ms and 10 frames,
        // 4999 gives 9999 ms and 20 frames, 1234 gives 6234 ms and 13 frames.
        int iFramesDown; // frames of half a second before the NPC gets up
    };
    SCase const arrCases[] = {{0, 10}, {4999, 20}, {1234, 13}};
    for (SCase const & Case : arrCases)
    {
        Entity const Npc   = Fighter("Sleeper");
        // Made by hand to give it a known position away from the sleeper, so the teleport can be
        // checked by distance.
        Entity const Place = Entity(Make("Ground", bCVector(500.0f, 0.0f, 700.0f)));
        Add<gCInteraction_PS>(Place);
        PSInventory(Npc).HoldLeftStack(Give(Npc, Template(bCString("It_Torch")).GetInstance()));
        Entity::PlayRandomNumbers({Case.iDraw});
        Run(Npc, "Interact_NPC_Unconscious", Place);
        std::vector<std::string> const arrLines = ScriptLog::Take();
        // The wait is logged in milliseconds, so the draw can be checked exactly and not just
        // through the frames.
        EXPECT_TRUE(Has(arrLines, "Wait:Sleeper:" + std::to_string(5000 + Case.iDraw))) << Case.iDraw;
        EXPECT_TRUE(Has(arrLines, "HoldStacks:Sleeper:-1:-1"));
        EXPECT_TRUE(Has(arrLines, "Teleport:Sleeper:Ground"));
        // The hands are emptied directly in the inventory here and not through the recorded
        // command, so the torch is really gone.
        EXPECT_EQ(LeftHand(Npc), "-");
        EXPECT_EQ(ModeOf(Npc), gEAIMode_Down);
        EXPECT_LT((Npc.GetPosition() - bCVector(500.0f, 0.0f, 700.0f)).GetMagnitude(), 1.0f);
        // Lying down uses none of the recorded commands; the list stays empty until the NPC stands
        // up, which makes it the sign for waking.
        EXPECT_TRUE(m_arrOrders.empty());
        // One frame short of the end: for a draw of 0 these are 9 frames or 4500 ms, still less
        // than the 5000 ms to wait.
        Frames(Npc, Case.iFramesDown - 1);
        EXPECT_TRUE(m_arrOrders.empty()) << Case.iDraw << ": still lying";
        // Two more frames take in the one in which the time runs out and one after it.
        std::vector<std::string> const arrWake = Frames(Npc, 2);
        EXPECT_EQ(m_arrOrders, std::vector<std::string>{"StandUp"}) << Case.iDraw;
        EXPECT_TRUE(Has(arrWake, "PSNavigation.SetRoutine:Sleeper:GuardPortal"));
        EXPECT_EQ(Ending(Npc), "continue");
    }
}

// A world without the practice weapons, the steel or the loads: the places
// hold nothing, play their animations and hand back to the routine.
TEST_F(NpcPlacesWithoutItems, PlacesWithoutTemplatesHoldNothing)
{
    struct SCase
    {
        char const *             pcFunction;
        std::vector<std::string> arrOrders;
    };
    // The orders are the usual ones with nothing in the hands. Dropping a load issues no recorded
    // order, whether or not there is a load.
    SCase const arrCases[] = {
        {"Interact_NPC_PracticeStaff", {"Hold:-:-"}},
        {"Interact_Human_PracticeSword", {"Hold:-:-"}},
        {"Interact_NPC_Forge", {"InteractAction:Forge:2::"}},
        {"Interact_NPC_DropCarryCrate", {}},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Npc = Worker("Bare");
        Run(Npc, Case.pcFunction, Object("Place", gEInteractionUseType_Forge));
        EXPECT_EQ(m_arrOrders, Case.arrOrders) << Case.pcFunction;
        EXPECT_EQ(LeftHand(Npc), "-") << Case.pcFunction;
        // A template that was not found must not leave an empty stack behind in the inventory.
        EXPECT_EQ(PSInventory(Npc).GetStackCount(), 0) << Case.pcFunction;
        // The ending differs by place, so the check is just that the NPC is not left standing in
        // the state it had.
        EXPECT_NE(Ending(Npc), "none") << Case.pcFunction;
    }
    Entity const Porter = Worker("Porter");
    // The lift is also run by itself and without a place; with no load template to be found, hand
    // and inventory stay empty.
    Run(Porter, "PickUp_CarryFront", None);
    EXPECT_EQ(LeftHand(Porter), "-");
    EXPECT_EQ(PSInventory(Porter).GetStackCount(), 0);
}

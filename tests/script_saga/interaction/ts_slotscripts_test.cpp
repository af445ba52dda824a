/*
 * Calls the slot callbacks by script name and reads their effect back from two places: the script
 * log for the named sockets, the state graph for the plain pair. The table test builds each
 * callback name from a prefix and the socket's name, offers items that must not match, then the
 * one that must. Taking the log also empties it, so each check sees only what was logged since the
 * last take.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/stategraph/ts_stategraph_ps.h"
#include "game/stategraph/ts_stategraphstate.h"
#include "script_saga/ts_interactiontesting.h"

// What sockets and altars do when an item is put into a slot or taken out.

namespace
{
    class SlotScripts : public CInteractionWorld
    {
    protected:
        SlotScripts() : CInteractionWorld({"ContinueRoutine"}) {}
        // An item entity of the name (its template's).
        Entity Item(char const * a_pcName)
        {
            bCMatrix matPose;
            matPose.SetToRotationAxisY(0.0f);
            Entity const Result = Entity::Spawn(Template(MakeItem(a_pcName, gEItemUseType_None)), matPose);
            Entity::ClearEntityLists();
            return Result;
        }
    };
} // namespace

// Each named socket passes its trigger on for its own item only (exactly
// as written), and takes it back when that item goes; every call answers 1.
TEST_F(SlotScripts, NamedSocketsTriggerForTheirItem)
{
    struct SCase
    {
        char const * pcSocket;
        char const * pcItem;
    };
    // The item can't be derived from the socket's name: three BD_VulcanLeft sockets share one
    // bust, and its name has an underscore that theirs lack.
    SCase const arrCases[] = {
        {"BD_VulcanRight_MainDoor", "It_Bust_LizardPriest"},
        {"OldmineGate", "It_Bust_Oldmine"},
        {"VulcanTemple_MainDoor", "It_Bust_VulcanTemple_MainDoor"},
        {"VulcanTemple_Breakthrough", "It_Bust_VulcanTemple_Breakthrough"},
        {"BD_VulcanLeft", "It_Bust_BD_Vulcan_Left"},
        {"BD_VulcanLeft_RDoor", "It_Bust_BD_Vulcan_Left"},
        {"BD_VulcanLeft_LDoor", "It_Bust_BD_Vulcan_Left"},
        {"BD_DonCamp", "It_Bust_BD_DonCamp"},
        {"TitanDungeon_Lord_01", "It_Skull_Titanlord"},
        {"TitanDungeon_Lord_02", "It_Skull_UndeadWarrior"},
        {"TitanDungeon_Lord_03", "It_Skull_UndeadPriest"},
        {"TitanDungeon_Lord_04", "It_Skull_UndeadBeast"},
        {"BD_Farm", "It_Bust_BD_Farm"},
        {"TitanDungeon_Lord_Chamber", "It_Bust_Titanlord_Chamber"},
        {"TitanDungeon_UndeadChambers", "It_Bust_UndeadChambers"},
    };
    Entity const Wrong   = Item("It_Bust_Wrong");
    // Differs from the bust of the BD_VulcanLeft rows in case alone, so those rows fail if names
    // are compared without regard to case.
    Entity const Lowered = Item("it_bust_bd_vulcan_left");
    int          iCase   = 0;
    for (SCase const & Case : arrCases)
    {
        // A fresh name per row ties each log line to its own socket: the first row must log
        // "Trigger:Socket0:None".
        std::string const strSocket = "Socket" + std::to_string(iCase++);
        Entity const      Socket    = Object(strSocket.c_str(), gEInteractionUseType_Altar);
        Entity const      Right     = Item(Case.pcItem);
        std::string const strAttach = std::string("OnAttachSlot_") + Case.pcSocket;
        std::string const strDetach = std::string("OnDetachSlot_") + Case.pcSocket;
        // Drops whatever the setup above logged, so that only the slot calls are judged.
        ScriptLog::Take();
        for (Entity const & Other : {Wrong, Lowered, None})
        {
            EXPECT_EQ(Call(strAttach.c_str(), Socket, Other, 0), 1) << strAttach;
            EXPECT_EQ(Call(strDetach.c_str(), Socket, Other, 0), 1) << strDetach;
        }
        EXPECT_TRUE(Of(ScriptLog::Take(), "Trigger").empty()) << strAttach << ": a wrong item does nothing";
        EXPECT_EQ(Call(strAttach.c_str(), Socket, Right, 1), 1);
        EXPECT_EQ(Call(strDetach.c_str(), Socket, Right, 1), 1);
        // Taken once and kept, because both filters below need the same lines and a second take
        // would come back empty.
        std::vector<std::string> const arrLines = ScriptLog::Take();
        // Comparing the whole list also fails on a trigger sent twice.
        EXPECT_EQ(Of(arrLines, "Trigger"), std::vector<std::string>{"Trigger:" + strSocket + ":None"}) << strAttach;
        EXPECT_EQ(Of(arrLines, "UnTrigger"), std::vector<std::string>{"UnTrigger:" + strSocket + ":None"}) << strDetach;
    }
}

// The plain pair opens and closes the object's state graph whatever the
// item; without a graph it answers 1 all the same.
TEST_F(SlotScripts, PlainPairOpensAndCloses)
{
    Entity const Socket = Object("Socket", gEInteractionUseType_Altar);
    auto *       pGraph = Add<gCStateGraph_PS>(Socket);
    gCStateGraph_PS::SetClassProcessing(TSTrue);
    gCStateGraphState * pClosed = pGraph->InsertNewState(bCString("Closed"));
    gCStateGraphState * pOpened = pGraph->InsertNewState(bCString("Opened"));
    // Linked both ways, so that attaching and detaching each have a transition to follow.
    pClosed->AddTransition(pOpened);
    pOpened->AddTransition(pClosed);
    pGraph->SetCurrentState(pClosed);
    EXPECT_EQ(Call("OnAttachSlot", Socket, Item("It_Anything"), 0), 1);
    EXPECT_EQ(std::string(gCStateGraph_PS::GetChainEnd(pClosed, 4)->GetName().GetText()), "Opened");
    // Set by hand, so the detach half starts from "Opened" whatever state the attach half left
    // current.
    pGraph->SetCurrentState(pOpened);
    EXPECT_EQ(Call("OnDetachSlot", Socket, None, 0), 1);
    EXPECT_EQ(std::string(gCStateGraph_PS::GetChainEnd(pOpened, 4)->GetName().GetText()), "Closed");
    Entity const Bare = Object("Bare", gEInteractionUseType_Altar);
    EXPECT_EQ(Call("OnAttachSlot", Bare, None, 0), 1);
    // Goes one step further than the object without a graph: here there is no object at all.
    EXPECT_EQ(Call("OnDetachSlot", None, None, 0), 1);
}

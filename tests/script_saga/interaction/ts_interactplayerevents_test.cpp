#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_pslock.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptachievement.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/interaction/ts_lock_ps.h"
#include "game/music/ts_achievementadmin.h"
#include "game/quests/ts_quest.h"
#include "game/quests/ts_questmanager.h"
#include "game/stategraph/ts_stategraph_ps.h"
#include "script_saga/ts_interactiontesting.h"

// Keyholes, swing doors, levers, winches, secret rings, buttons,
// destructible doors, magic barriers and altars.

namespace
{
    // The shared base of these tests. It adds answers for the script commands, a builder for state
    // graphs and helpers that cut log lines down to the part a test compares.
    class Mechanisms : public CInteractionWorld
    {
    protected:
        // The names given to the base are the script functions that this code answers itself or
        // whose calls it reads back, such as ContinueRoutine through CallsOf. A test that needs to
        // steer or count another function has to add its name here.
        Mechanisms()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "_AI_Goto_Ext", "_AI_HoldItems",
                                 "_AI_HoldInventoryItems", "Unlock", "SlowDown", "CanOpenLock", "InvFilter_Altar",
                                 "CanInteract_Player", "IsInAntiMagicZone", "ResumePlayerTaskAfterInteract"})
        {
        }
        void SetUp() override
        {
            // The base comes first, so that the answers below are added to a world that is already
            // set up.
            CInteractionWorld::SetUp();
            // The friendly defaults: the walk counts as completed and the general interaction test
            // agrees. A test that wants a broken walk or a refusal overrides them with 0, and puts
            // the 1 back if its later steps need it.
            Answer("EndGoto", 1);
            Answer("CanInteract_Player", 1);
            // This is set on the class and not on one graph, so it covers the graphs that the
            // tests add to their objects later.
            gCStateGraph_PS::SetClassProcessing(TSTrue);
            // The commands go into the script log in order with the rest.
            scriptworld::AIAnswers()["_AI_HoldItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // The line is built as operation, acting entity, left item, right item. With a
                // pickaxe on the left and nothing on the right it reads
                // "HoldItems:PC_Hero:It_Pickaxe:", the last field staying empty.
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldItems>(a_Stack))
                    ScriptLog::Record("HoldItems", pRecord->Self,
                                      {pRecord->LeftItem.GetName().GetText(), pRecord->RightItem.GetName().GetText()});
                // TSTrue tells the script that the command is finished, so it goes on to its next
                // step. It is returned even when no argument record was found; then just the log
                // line is left out.
                return TSTrue;
            };
            scriptworld::AIAnswers()["_AI_HoldInventoryItems"] =
                [](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                // This command names inventory stacks by number where the one above names items.
                // Emptied hands therefore show up as "-1:-1".
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack))
                    ScriptLog::Record("HoldInventoryItems", pRecord->Self,
                                      {std::to_string(pRecord->LeftStack), std::to_string(pRecord->RightStack)});
                return TSTrue;
            };
            // The arguments are not looked at, so the line carries None in place of the entity.
            // Tests expect "SlowDown:None", whoever was slowed.
            scriptworld::AIAnswers()["SlowDown"] = [](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                ScriptLog::Record("SlowDown", None);
                return TSTrue;
            };
            // The one answer that captures the fixture, because it counts down m_iWalkFrames. The
            // line is logged before the countdown is tested, so the frame of arrival logs a Goto
            // as well.
            scriptworld::AIAnswers()["_AI_Goto_Ext"] =
                [this](bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
            {
                if (auto * pRecord = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack))
                    ScriptLog::Record("Goto", pRecord->Self, {ScriptLog::NameOf(pRecord->Target)});
                // The value is compared first and lowered afterwards. Starting from 3 the answers
                // are TSFalse at 3, 2 and 1 and TSTrue at 0, which makes four Goto lines. The
                // counter is then -1, so further walks arrive at the first asking until a test
                // sets it again.
                return m_iWalkFrames-- <= 0 ? TSTrue : TSFalse;
            };
            scriptworld::AIAnswers()["Unlock"] = [](bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
            {
                // The answer logs the call and leaves the lock as it is. Whether a door counts as
                // unlocked afterwards depends on the status the test gave its lock beforehand.
                ScriptLog::Record("Unlock", None);
                return TSTrue;
            };
        }
        // A state graph of those states (each can go to each), in the first
        // named one ("" for none of them: a state "Stuck" that can go to
        // every other).
        static gCStateGraph_PS * Graph(Entity const & a_Object, std::initializer_list<char const *> a_States,
                                       char const * a_pcCurrent)
        {
            // The graph is added to the object itself, where both the scripts and Heading find it.
            // The returned pointer is for tests that want to change the state by hand later.
            auto *                           pGraph = Add<gCStateGraph_PS>(a_Object);
            std::vector<gCStateGraphState *> arrStates;
            for (char const * pcState : a_States)
                arrStates.push_back(pGraph->InsertNewState(bCString(pcState)));
            // An empty name asks for the extra state. It has to be appended last, because the code
            // below reaches it through arrStates.back().
            if (!*a_pcCurrent)
                arrStates.push_back(pGraph->InsertNewState(bCString("Stuck")));
            // Joins each ordered pair of different states, leaving the extra state out on both
            // sides. For {"Up", "Down"} this gives Up to Down and Down to Up, so a script can move
            // the graph either way.
            for (gCStateGraphState * pFrom : arrStates)
                for (gCStateGraphState * pTo : arrStates)
                    if (pFrom != pTo && pFrom->GetName() != bCString("Stuck") + bCString() &&
                        pTo->GetName() != bCString("Stuck"))
                        pFrom->AddTransition(pTo);
            // The extra state gets ways out and none in. An object that starts there can reach
            // each named state, but can't come back, so a heading of "Up" or "Down" proves that
            // the script moved it.
            if (!*a_pcCurrent)
                for (gCStateGraphState * pTo : arrStates)
                    if (pTo != arrStates.back())
                        arrStates.back()->AddTransition(pTo);
            // A name that isn't empty must be one of a_States, since the state is looked up by
            // that name among those just inserted.
            pGraph->SetCurrentState(*a_pcCurrent ? pGraph->GetStateByName(bCString(a_pcCurrent)) : arrStates.back());
            return pGraph;
        }
        // Where the object's state graph is headed (its state when it is
        // going nowhere).
        static std::string Heading(Entity const & a_Object)
        {
            // The end of the chain is compared and not the current state, so a test doesn't depend
            // on whether the move has finished by its last frame. An object without a graph gives
            // an empty string.
            auto *              pGraph = Get<gCStateGraph_PS>(a_Object);
            gCStateGraphState * pEnd   = pGraph ? gCStateGraph_PS::GetChainEnd(pGraph->GetCurrentState(), 8) : nullptr;
            return pEnd ? std::string(pEnd->GetName().GetText()) : std::string();
        }
        // The lines of those operations, in order.
        static std::vector<std::string> Only(std::vector<std::string> const &    a_arrLines,
                                             std::initializer_list<char const *> a_Operations)
        {
            // The log is the outer loop, so the result keeps the order in which things happened,
            // whatever order the operations are listed in. The added colon makes the whole
            // operation name match: "Goto" takes "Goto:PC_Hero:Door" but not a longer name that
            // begins the same way.
            std::vector<std::string> arrResult;
            for (std::string const & strLine : a_arrLines)
                for (char const * pcOperation : a_Operations)
                    if (strLine.rfind(std::string(pcOperation) + ":", 0) == 0)
                        arrResult.push_back(strLine);
            return arrResult;
        }
        // The animations played: "who:name" (the name without its partner
        // and play fields).
        static std::vector<std::string> Played(std::vector<std::string> const & a_arrLines)
        {
            std::vector<std::string> arrResult;
            for (std::string const & strLine : Of(a_arrLines, "PlayAni"))
            {
                // Cuts from after the first colon to the third. In "PlayAni:PC_Hero:LeverFlip:x",
                // uWho is 8, uName 16 and uEnd 25, and the 17 characters from 8 are
                // "PC_Hero:LeverFlip". Without a third colon uEnd is npos and substr simply runs
                // to the end of the line.
                std::size_t const uWho  = strLine.find(':') + 1;
                std::size_t const uName = strLine.find(':', uWho) + 1;
                std::size_t const uEnd  = strLine.find(':', uName);
                arrResult.push_back(strLine.substr(uWho, uEnd - uWho));
            }
            return arrResult;
        }
        // True when each part occurs somewhere in the line, in whatever order. It lets a test name
        // the pieces of an animation name that matter, such as the action and the phase, without
        // spelling out the rest. An empty list is true.
        static bool Mentions(std::string const & a_strLine, std::initializer_list<char const *> a_Parts)
        {
            for (char const * pcPart : a_Parts)
                if (a_strLine.find(pcPart) == std::string::npos)
                    return false;
            return true;
        }
        // How many times a walk still answers that it has not arrived. At 0 it arrives the first
        // time it is asked.
        int m_iWalkFrames = 0;

        // A use runs: the player begins to use the object and that many
        // frames pass; the lines logged.
        std::vector<std::string> Use(Entity const & a_Player, Entity const & a_Object, int a_iFrames)
        {
            // The lines logged while the use begins are thrown away by Take, so the result holds
            // just what the frames themselves logged. A failed Begin is reported, but the frames
            // still run.
            EXPECT_TRUE(Begin(a_Player, a_Object));
            ScriptLog::Take();
            return Frames(a_Player, a_iFrames);
        }
    };
} // namespace

// The walk up to each mechanism: the camera aimed from the table's
// targets and offset (the winch's alone stands back), the camera's name,
// the walk's target, the leave callback left set.
TEST_F(Mechanisms, PreInteractionsAimAndWalk)
{
    // One mechanism with the camera set-up its script is expected to ask for.
    struct SCase
    {
        char const *         pcPre;
        gEInteractionUseType enuUse;
        char const *         pcTargets; // "@" the object, "#" the player
        float                fHeight;
        float                fDepth;
        char const *         pcCamera;
    };
    SCase const arrCases[] = {
        {"PreInteract_Player_Keyhole", gEInteractionUseType_Keyhole, "#:None", 200.0f, 0.0f, "cam_interact_free"},
        {"PreInteract_Player_Lever", gEInteractionUseType_Lever, "@:@", 130.0f, 0.0f, "cam_interact_fix"},
        {"PreInteract_Player_Winch", gEInteractionUseType_Winch, "@:@", 130.0f, 100.0f, "cam_interact_fix"},
        {"PreInteract_Player_SecretRing", gEInteractionUseType_SecretRing, "@:@", 130.0f, 0.0f, "cam_interact_fix"},
        {"PreInteract_Player_Button", gEInteractionUseType_Button, "@:@", 130.0f, 0.0f, "cam_interact_fix"},
        {"PreInteract_Player_DestructableDoor", gEInteractionUseType_Destructable, "@:#", 130.0f, 0.0f,
         "cam_interact_cauldron"},
        {"PreInteract_Player_TouchBarrier", gEInteractionUseType_RedBarrier, "@:#", 130.0f, 0.0f,
         "cam_interact_cauldron"},
        {"PreInteract_Player_Altar", gEInteractionUseType_Altar, "@:#", 110.0f, 0.0f, "cam_interact_altar"},
    };
    // Numbers the objects, so that each case has its own name and a log line can't be mistaken for
    // one about an earlier object.
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Thing" + std::to_string(iCase++);
        Entity const      Player  = User();
        // The last argument is empty: there is no function for the use itself, as just the walk up
        // to the object is under test.
        Entity const      Thing   = Object(strName.c_str(), Case.enuUse, Case.pcPre, "");
        std::string       strTargets(Case.pcTargets);
        // Searches again from the start after each replacement. It ends because the names put in
        // contain neither sign. For the sixth case "@:#" becomes "Thing5:PC_Hero".
        for (std::size_t u = strTargets.find('@'); u != std::string::npos; u = strTargets.find('@'))
            strTargets.replace(u, 1, strName);
        for (std::size_t u = strTargets.find('#'); u != std::string::npos; u = strTargets.find('#'))
            strTargets.replace(u, 1, "PC_Hero");
        // The walk takes a frame more: the callback is looked at on the way.
        m_iWalkFrames                           = 1;
        std::vector<std::string> const arrLines = Use(Player, Thing, 1);
        std::vector<std::string>       arrExpected{"SetCameraTarget:" + strTargets,
                                             std::string("SetCurrentCameraByName:PC_Hero:") + Case.pcCamera + ":0"};
        // The altar sets the page mode after its camera, the others before.
        if (Case.enuUse == gEInteractionUseType_Altar)
            arrExpected.push_back("SetPageMode:None:4:0");
        else
            arrExpected.insert(arrExpected.begin(), "SetPageMode:None:4:0");
        // Filtering the three operations together keeps their order among each other, which is
        // what tells the altar from the rest. Three separate filters would lose it.
        EXPECT_EQ(Only(arrLines, {"SetCameraTarget", "SetCurrentCameraByName", "SetPageMode"}), arrExpected)
            << Case.pcPre;
        // The first Goto is fetched with at(), which throws if there is none, so a script that
        // never walks fails the test instead of reading past the end.
        EXPECT_EQ(Of(arrLines, "Goto").at(0), "Goto:PC_Hero:" + strName) << Case.pcPre;
        // The offset is kept in one place for all entities and holds the last one set, so it has
        // to be read before the next case aims the camera again.
        bCVector const vecOffset = Entity::GetLastCameraOffset();
        EXPECT_EQ(vecOffset.GetX(), 0.0f) << Case.pcPre;
        EXPECT_EQ(vecOffset.GetY(), Case.fHeight) << Case.pcPre;
        EXPECT_EQ(vecOffset.GetZ(), Case.fDepth) << Case.pcPre;
        EXPECT_EQ(std::string(Routine(Player)->GetSPU().AIGetLocalCallback().GetText()), "OnPlayerInteract_Cancel")
            << Case.pcPre;
        // The walk is still under way here. The use is ended and the script unit cleared, so that
        // the next case doesn't start on top of a running script.
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
}

// The swing door's walk goes to what the door hangs from; a walk of
// several frames sets camera and page once; the altar's choice is
// forgotten and its page opened before the walk, so that a walk broken
// off leaves no choice behind.
TEST_F(Mechanisms, SwingDoorWalksToItsFrameAndTheAltarForgets)
{
    Entity const      Player = User();
    Entity const      Door   = Object("Door", gEInteractionUseType_Door, "PreInteract_Player_SwingDoor", "");
    eCDynamicEntity * pFrame = Make("DoorFrame");
    // The door has to hang from the frame before the use starts, because the script takes its walk
    // target from that connection.
    pFrame->AttachChild(Door.GetInstance());
    Entity::ClearEntityLists();
    m_iWalkFrames                          = 3;
    std::vector<std::string> const arrDoor = Use(Player, Door, 4);
    // The walk's command is asked again each frame until it arrives.
    EXPECT_EQ(Of(arrDoor, "Goto"), std::vector<std::string>(4, "Goto:PC_Hero:DoorFrame"));
    // The walk is asked for in each of the four frames, so a script that repeated its opening
    // steps along with it would log four of these lines.
    EXPECT_EQ(Of(arrDoor, "SetPageMode").size(), 1u) << "once, on the first frame";
    EXPECT_EQ(Of(arrDoor, "SetCameraTarget").size(), 1u);
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();

    // A door hanging from nothing: the walk has no target and nothing fails.
    Entity const Loose = Object("LooseDoor", gEInteractionUseType_Door, "PreInteract_Player_SwingDoor", "");
    m_iWalkFrames      = 0;
    // The single line shows two things: the walk is still asked for, with None as its target, and
    // it isn't asked for again in the second frame once it has arrived.
    EXPECT_EQ(Of(Use(Player, Loose, 2), "Goto"), std::vector<std::string>{"Goto:PC_Hero:None"});
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();

    // The altar: a choice of an earlier use is gone even though the walk
    // never arrives.
    Entity const Altar =
        Object("Altar", gEInteractionUseType_Altar, "PreInteract_Player_Altar", "Interact_Player_Altar");
    eCTemplateEntity const * pBust = MakeItem("It_Bust", gEItemUseType_None);
    TSI32 const              iBust = Give(Player, pBust);
    // A slot is there to take the bust, so that the bust staying with the player can't be put down
    // to a lack of room.
    Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
    // The walk command itself finishes at once here, since the countdown is used up. It is EndGoto
    // answering 0 that tells the script that the player did not get there.
    Answer("EndGoto", 0);
    std::vector<std::string> const arrAltar = Use(Player, Altar, 3);
    EXPECT_TRUE(Has(arrAltar, "OpenAltar:None"));
    EXPECT_TRUE(Of(arrAltar, "DeleteItems").empty());
    // The page is left without a choice: nothing is placed.
    Answer("EndGoto", 1);
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();
    // The bust was never chosen on the page, so it must still be in the stack it was given to.
    EXPECT_EQ(Get<gCInventory_PS>(Player)->GetAmount(iBust), 1);
}

// The lever's test: from "Up" only when it can go down, from "Down" only
// when it can go up, never in neither state; the winches' tests by state.
TEST_F(Mechanisms, LeverAndWinchTests)
{
    Entity const Player = User();
    struct SCase
    {
        char const * pcScript;
        char const * pcState;
        bool         bBlocked; // the state graph can go nowhere
        TSI32        iResult;
    };
    // The tests for the released and for the jammed winch give the same results, as both ask for
    // the state "Released". Which of them applies to a winch is therefore not told by its state,
    // but by the script the object is given.
    SCase const arrCases[] = {
        {"CanInteract_Player_Lever", "Up", false, 1},
        {"CanInteract_Player_Lever", "Up", true, 0},
        {"CanInteract_Player_Lever", "Down", false, 1},
        {"CanInteract_Player_Lever", "Down", true, 0},
        {"CanInteract_Player_Lever", "", false, 0},
        {"CanInteract_Player_WinchReleased", "Released", false, 1},
        {"CanInteract_Player_WinchReleased", "Spun", false, 0},
        {"CanInteract_Player_WinchSpun", "Spun", false, 1},
        {"CanInteract_Player_WinchSpun", "Released", false, 0},
        {"CanInteract_Player_WinchJammed", "Released", false, 1},
        {"CanInteract_Player_WinchJammed", "Spun", false, 0},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Thing" + std::to_string(iCase++);
        Entity const      Thing   = Object(strName.c_str(), gEInteractionUseType_Lever);
        // The blocked graph is built by hand, because Graph joins its states in both directions.
        // Here the states "Up" and "Down" exist, but no transition leads out of either, so the
        // state alone would pass and the missing way must refuse.
        if (Case.bBlocked)
        {
            auto * pGraph = Add<gCStateGraph_PS>(Thing);
            pGraph->InsertNewState(bCString("Up"));
            pGraph->InsertNewState(bCString("Down"));
            pGraph->SetCurrentState(pGraph->GetStateByName(bCString(Case.pcState)));
        }
        else if (std::string(Case.pcScript) == "CanInteract_Player_Lever")
            Graph(Thing, {"Up", "Down"}, Case.pcState);
        else
            Graph(Thing, {"Released", "Spun"}, Case.pcState);
        // Call runs the test script directly and hands back its answer. No use is begun and no
        // frames pass.
        EXPECT_EQ(Call(Case.pcScript, Player, Thing), Case.iResult)
            << Case.pcScript << " in " << Case.pcState << (Case.bBlocked ? " blocked" : "");
    }
    Entity const Bare = Object("Bare", gEInteractionUseType_Lever);
    EXPECT_EQ(Call("CanInteract_Player_Lever", Player, Bare), 0) << "no state graph";
    // With neither player nor object the answer is a plain 0.
    EXPECT_EQ(Call("CanInteract_Player_WinchSpun", None, None), 0);
}

// A lever by hand: in "Down" it flips up (both phases) and is reported as
// not going down with the player's room; in "Up" or in neither state it is
// drawn down and reported going down.
TEST_F(Mechanisms, LeverByHand)
{
    // One starting state with the action, the final heading and the report that should follow from
    // it.
    struct SCase
    {
        char const * pcState;
        char const * pcAction;
        char const * pcHeading;
        char const * pcReport;
    };
    // In the report the number says whether the lever goes down: 0 for the flip up, 1 for the draw
    // down. The case with the empty name starts in the extra state that Graph adds and is treated
    // like "Up".
    SCase const arrCases[] = {
        {"Down", "LeverFlip", "Up", "OnHandleLeverInteract:None:0:Cellar"},
        {"Up", "LeverDraw", "Down", "OnHandleLeverInteract:None:1:Cellar"},
        {"", "LeverDraw", "Down", "OnHandleLeverInteract:None:1:Cellar"},
    };
    Entity const Cellar = Entity(Make("Cellar"));
    // The player stands inside this area, which is why the last field of each report in the table
    // reads "Cellar".
    Entity::SetRoomArea(Cellar, bCVector(0.0f), 1000.0f);
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Lever" + std::to_string(iCase++);
        Entity const      Player  = User();
        Entity const      Lever   = Object(strName.c_str(), gEInteractionUseType_Lever, "", "Interact_Player_Lever");
        Graph(Lever, {"Up", "Down"}, Case.pcState);
        std::vector<std::string> const arrLines = Use(Player, Lever, 4);
        std::vector<std::string> const arrPlays = Played(arrLines);
        // An ASSERT and not an EXPECT, because the lines below index the first and second
        // animation.
        ASSERT_EQ(arrPlays.size(), 2u) << Case.pcState;
        for (std::string const & strPlay : arrPlays)
            EXPECT_TRUE(Mentions(strPlay, {"PC_Hero:", Case.pcAction})) << strPlay;
        // The action name is the same in both phases, so the phase word is what proves that the
        // beginning is played before the end.
        EXPECT_TRUE(Mentions(arrPlays[0], {"Begin"})) << arrPlays[0];
        EXPECT_TRUE(Mentions(arrPlays[1], {"End"})) << arrPlays[1];
        EXPECT_EQ(Of(arrLines, "OnHandleLeverInteract"), std::vector<std::string>{Case.pcReport}) << Case.pcState;
        EXPECT_EQ(Heading(Lever), Case.pcHeading) << Case.pcState;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << "the end of the use";
    }
    // Outside every room the report names none.
    Entity const Player = User();
    Entity const Far    = Object("FarLever", gEInteractionUseType_Lever, "", "Interact_Player_Lever");
    Graph(Far, {"Up", "Down"}, "Up");
    // Takes away the room set up above. The report then ends in an empty field,
    // "OnHandleLeverInteract:None:1:".
    Entity::ResetTestControls();
    EXPECT_EQ(Of(Use(Player, Far, 4), "OnHandleLeverInteract"),
              std::vector<std::string>{"OnHandleLeverInteract:None:1:"});
    // A lever without a state graph: drawn, nothing moves, nothing fails.
    Entity const Bare = Object("BareLever", gEInteractionUseType_Lever, "", "Interact_Player_Lever");
    // Still exactly one report: it goes by the choice to draw the lever and doesn't depend on a
    // state graph having moved.
    EXPECT_EQ(Of(Use(Player, Bare, 4), "OnHandleLeverInteract").size(), 1u);
}

// A lever thrown by hand counts for the achievements, either way it goes:
// the first achieves "Leverhand".
TEST_F(Mechanisms, ALeverThrownByHandCountsForTheAchievements)
{
    // An admin filled in by hand with one achievement and one counter. Deriving from the real
    // class gives access to its maps, so no data has to be loaded.
    class CLeverAchievements : public gCAchievementAdmin
    {
    public:
        CLeverAchievements()
        {
            m_mapAchievements[9].AccessID()           = 9;
            m_mapAchievements[9].AccessFriendlyName() = Achievement::ms_pcLeverhand;
            // The map creates the entry on this first access. Its key and the ID stored inside
            // must stay equal, and Count asks for the same number.
            gSAchievementProperty & Counter           = m_mapProperties[0x10000008u];
            Counter.m_u32ID                           = 0x10000008u;
            Counter.m_enuType                         = gEPropertyType_Int32;
            Counter.m_strFriendlyName                 = Achievement::ms_pcLeversThrown;
        }
        // The result starts at -1, so a counter that was never read isn't mistaken for one that
        // stands at 0.
        TSI32 Count() const
        {
            TSI32 iCount = -1;
            GetProperty(0x10000008u, iCount);
            return iCount;
        }
    };
    // Creating the admin makes it the one that GetInstance returns, and the scripts reach it that
    // way. The check on the next line stops the test at once if another admin is in place, because
    // the counts would then be made elsewhere.
    auto * pAdmin = new CLeverAchievements;
    ASSERT_EQ(gCAchievementAdmin::GetInstance(), pAdmin);
    Entity const Player = User();
    Entity const Lever  = Object("CountedLever", gEInteractionUseType_Lever, "", "Interact_Player_Lever");
    Graph(Lever, {"Up", "Down"}, "Up");
    // Looked at before the first throw, so that the achievement seen afterwards must come from it.
    EXPECT_FALSE(pAdmin->GetAchieved(9));
    Use(Player, Lever, 4);
    // Makes sure that the lever really moved. Otherwise a count of 1 could come from a use that
    // did nothing.
    ASSERT_EQ(Heading(Lever), "Down");
    EXPECT_EQ(pAdmin->Count(), 1);
    EXPECT_TRUE(pAdmin->GetAchieved(9));
    Entity const Down = Object("CountedDownLever", gEInteractionUseType_Lever, "", "Interact_Player_Lever");
    Graph(Down, {"Up", "Down"}, "Down");
    Use(Player, Down, 4);
    EXPECT_EQ(Heading(Down), "Up");
    EXPECT_EQ(pAdmin->Count(), 2) << "one thrown up counts too";
    // Gives back the reference the test got from new. It comes last, since pAdmin is read up to
    // the line before.
    pAdmin->ReleaseReference();
}

// Winches: spinning a released one puts both hands away first and leaves
// it spun; a jammed one says "WinchTry" before its jammed animation and
// "WinchJammed" after, and stays released; releasing a spun one needs no
// empty hands.
TEST_F(Mechanisms, Winches)
{
    // One winch script with its starting state, where the winch ends up, whether the hands are
    // emptied and the lines spoken in order.
    struct SCase
    {
        char const *             pcInteract;
        char const *             pcState;
        char const *             pcHeading;
        bool                     bEmptyHands;
        std::vector<std::string> arrSpoken;
    };
    // The jammed winch starts and ends in "Released". Its heading alone would not tell it from a
    // script that did nothing, so the spoken lines and the check of their order below carry that
    // case.
    SCase const arrCases[] = {
        {"Interact_Player_WinchReleased", "Released", "Spun", true, {}},
        {"Interact_Player_WinchJammed",
         "Released",
         "Released",
         true,
         {"PC_Hero:PC_Hero:WinchTry:0:0", "PC_Hero:PC_Hero:WinchJammed:0:0"}},
        {"Interact_Player_WinchSpun", "Spun", "Released", false, {}},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "Winch" + std::to_string(iCase++);
        Entity const      Player  = User();
        Entity const      Winch   = Object(strName.c_str(), gEInteractionUseType_Winch, "", Case.pcInteract);
        Graph(Winch, {"Released", "Spun"}, Case.pcState);
        std::vector<std::string> const arrLines = Use(Player, Winch, 6);
        // Turns "there is such a line" into a bool, so that one comparison covers both the scripts
        // that must empty the hands and the one that must not.
        EXPECT_EQ(!Of(arrLines, "HoldInventoryItems").empty(), Case.bEmptyHands) << Case.pcInteract;
        EXPECT_EQ(Heading(Winch), Case.pcHeading) << Case.pcInteract;
        std::vector<std::string> arrSpoken;
        // The 12 characters cut off are "StartSaySVM:", which leaves the speaker, the one spoken
        // to, the line and its last two fields.
        for (std::string const & strLine : Of(arrLines, "StartSaySVM"))
            arrSpoken.push_back(strLine.substr(12));
        EXPECT_EQ(arrSpoken, Case.arrSpoken) << Case.pcInteract;
        if (!Case.arrSpoken.empty())
        {
            // The try, then the jammed animation with the winch, then the
            // second line.
            std::size_t uTry = 0, uJam = 0, uLine = 0;
            // Remembers the position of each of the three lines. "WinchJammed" is both an
            // animation and a spoken line, so the search also looks at the operation in front. A
            // line that is missing leaves its position at 0, and the comparisons after the loop
            // then fail if it is the animation or the second line.
            for (std::size_t i = 0; i < arrLines.size(); ++i)
            {
                if (arrLines[i].find("WinchTry") != std::string::npos)
                    uTry = i;
                if (arrLines[i].rfind("PlayAni:", 0) == 0 && Mentions(arrLines[i], {"WinchJammed", strName.c_str()}))
                    uJam = i;
                if (arrLines[i].rfind("StartSaySVM:", 0) == 0 && arrLines[i].find("WinchJammed") != std::string::npos)
                    uLine = i;
            }
            EXPECT_LT(uTry, uJam);
            EXPECT_LT(uJam, uLine);
        }
    }
}

// The secret ring is named by its entity before the pull begins and is
// triggered only after the first animation; a button is pushed and
// triggered.
TEST_F(Mechanisms, SecretRingAndButton)
{
    Entity const Player = User();
    Entity const Ring   = Object("Ring", gEInteractionUseType_SecretRing, "", "Interact_Player_SecretRing");
    // The animations now take time. With animations that end at once the first phase would be over
    // in the same step, and the moment before the trigger could not be seen.
    PlaysLast(2);
    EXPECT_TRUE(Begin(Player, Ring));
    ScriptLog::Take();
    std::vector<std::string> arrFirst;
    // Goes one frame at a time and stops with the first animation, at most six frames on. The ring
    // is then looked at while that animation is still playing.
    for (int iFrame = 0; iFrame < 6 && Of(arrFirst, "PlayAni").empty(); ++iFrame)
        for (std::string const & strLine : Frames(Player, 1))
            arrFirst.push_back(strLine);
    ASSERT_EQ(Of(arrFirst, "PlayAni").size(), 1u);
    // Read before the remaining frames run, which shows that the name is set at the start of the
    // pull and not along with the trigger.
    EXPECT_EQ(PSInteraction(Ring).GetFocusNameType(), 1);
    EXPECT_TRUE(Of(arrFirst, "Trigger").empty()) << "not before the first animation has ended";
    std::vector<std::string> const arrRest = Frames(Player, 8);
    // The player is logged as the cause. Exactly one line is expected, so a second trigger at the
    // end of the pull would fail here.
    EXPECT_EQ(Of(arrRest, "Trigger"), std::vector<std::string>{"Trigger:Ring:PC_Hero"});
    EXPECT_TRUE(Mentions(Played(arrFirst).at(0), {"SecretRingPull", "Begin"}));
    // Back to animations that end at once, so that both phases of the button fit into the four
    // frames below.
    PlaysLast(0);
    Entity const                   Button = Object("Button", gEInteractionUseType_Button, "", "Interact_Player_Button");
    std::vector<std::string> const arrButton = Use(Player, Button, 4);
    EXPECT_EQ(Of(arrButton, "Trigger"), std::vector<std::string>{"Trigger:Button:PC_Hero"});
    ASSERT_EQ(Played(arrButton).size(), 2u);
    EXPECT_TRUE(Mentions(Played(arrButton)[0], {"ButtonPushIn"}));
}

// The keyhole's test: not locked is "Unnecessary"; locked with a usable
// key the player carries is 1; a lock already open, no lock, no key
// template or no key carried is "NoKey".
TEST_F(Mechanisms, KeyholeTest)
{
    eCTemplateEntity * pKey = MakeItem("It_Key_Cellar", gEItemUseType_None);
    // One keyhole with its lock and key set-up, the answer expected and the line spoken, nullptr
    // for silence.
    struct SCase
    {
        char const * pcName;
        char const * pcState;
        bool         bLock;
        int          iStatus;
        bool         bKeyTemplate;
        bool         bCarried;
        TSI32        iResult;
        char const * pcLine;
    };
    // The second row is the one that works. The first changes its state, and each row after the
    // second spoils one condition: the lock's status, the lock itself, the key template, the key
    // in the inventory. So each refusal can be traced to a single cause.
    SCase const arrCases[] = {
        {"open", "Unlocked", true, 0, true, true, 0, "Unnecessary"},
        {"usable", "Locked", true, 0, true, true, 1, nullptr},
        {"lock open", "Locked", true, 1, true, true, 0, "NoKey"},
        {"no lock", "Locked", false, 0, true, true, 0, "NoKey"},
        {"no key template", "Locked", true, 0, false, true, 0, "NoKey"},
        {"key not carried", "Locked", true, 0, true, false, 0, "NoKey"},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player  = User();
        Entity const Keyhole = Object(Case.pcName, gEInteractionUseType_Keyhole);
        Graph(Keyhole, {"Locked", "Unlocked"}, Case.pcState);
        if (Case.bLock)
        {
            auto * pLock = Add<gCLock_PS>(Keyhole);
            pLock->SetStatus(bTPropertyContainer<gELockStatus>(static_cast<gELockStatus>(Case.iStatus)));
            // Nested in the test for a lock, because the key template is stored in the lock.
            // Without a lock the column for it has no effect.
            if (Case.bKeyTemplate)
                pLock->AccessKey() = eCTemplateEntityProxy(pKey);
        }
        if (Case.bCarried)
            Give(Player, pKey);
        // Forgets which lines were spoken. "NoKey" is expected in four cases running, and the
        // memory of an earlier one must not keep it back.
        ResetVoiceLineMemory();
        ScriptLog::Take();
        // The test script speaks its refusal itself during this call, so the lines are collected
        // right after it.
        EXPECT_EQ(Call("CanInteract_Player_Keyhole", Player, Keyhole), Case.iResult) << Case.pcName;
        std::vector<std::string> const arrSpoken = Spoken();
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << Case.pcName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << Case.pcName;
    }
}

// The keyhole opened: it goes to "Unlocked" and its lock is set open;
// the lock's status script triggers its entity with no cause.
TEST_F(Mechanisms, KeyholeUnlocksAndTheLockTriggers)
{
    Entity const Player  = User();
    Entity const Keyhole = Object("Keyhole", gEInteractionUseType_Keyhole, "", "Interact_Player_Keyhole");
    Graph(Keyhole, {"Locked", "Unlocked"}, "Locked");
    // The lock gets no key template and the player no key. The use doesn't look for them; that is
    // the work of the test script checked above.
    Add<gCLock_PS>(Keyhole);
    std::vector<std::string> const arrLines = Use(Player, Keyhole, 4);
    EXPECT_EQ(Heading(Keyhole), "Unlocked");
    EXPECT_TRUE(Has(arrLines, "SetLockStatus:Keyhole:1"));
    ASSERT_EQ(Played(arrLines).size(), 2u);
    EXPECT_TRUE(Mentions(Played(arrLines)[0], {"Reach", "Begin"}));
    ScriptLog::Take();
    // The status script is called by hand with the keyhole first and the player second. The
    // trigger line ends in None although a player was passed in, so he isn't handed on as the
    // cause.
    EXPECT_EQ(Call("OnLockStatusChanged_Lock", Keyhole, Player), 1);
    EXPECT_EQ(Of(ScriptLog::Take(), "Trigger"), std::vector<std::string>{"Trigger:Keyhole:None"});
    EXPECT_EQ(Call("OnLockStatusChanged_Lock", None, None), 1);
}

// The swing door: offered only closed, unlockable and able to open; used,
// it is unlocked first, then opened in the player's direction; still
// locked after the unlocking, nothing plays and the page and camera come
// back.
TEST_F(Mechanisms, SwingDoor)
{
    Entity const Player = User();
    struct STest
    {
        char const * pcState;
        TSI32        iCanOpen;
        TSI32        iResult;
    };
    // The first row meets both conditions, and each of the others takes away one: the lock that
    // can be opened, then the closed state.
    STest const arrTests[] = {{"Closed", 1, 1}, {"Closed", 0, 0}, {"Opened", 1, 0}};
    int         iCase      = 0;
    for (STest const & Case : arrTests)
    {
        std::string const strName = "Door" + std::to_string(iCase++);
        Entity const      Door    = Object(strName.c_str(), gEInteractionUseType_Door);
        Graph(Door, {"Closed", "Opened"}, Case.pcState);
        Answer("CanOpenLock", Case.iCanOpen);
        EXPECT_EQ(Call("CanInteract_Player_SwingDoor", Player, Door), Case.iResult) << strName;
    }
    struct SCase
    {
        int          iStatus;
        char const * pcState;
        char const * pcHeading;
        char const * pcAction;
    };
    // The status is given in advance, as the answer to Unlock just logs. With 1 the script finds
    // the lock open after unlocking; with 0 it finds it still locked and has to give up. An open
    // door that is used again closes.
    SCase const arrCases[] = {
        {1, "Closed", "Opened", "DoorOpen"}, {1, "Opened", "Closed", "DoorClose"}, {0, "Closed", "Closed", nullptr}};
    for (SCase const & Case : arrCases)
    {
        std::string const strName = "UsedDoor" + std::to_string(iCase++);
        Entity            User_   = User();
        Entity const      Door    = Object(strName.c_str(), gEInteractionUseType_Door, "", "Interact_Player_SwingDoor");
        Graph(Door, {"Closed", "Opened"}, Case.pcState);
        Add<gCLock_PS>(Door)->SetStatus(bTPropertyContainer<gELockStatus>(static_cast<gELockStatus>(Case.iStatus)));
        // Set before the use, because the script builds the animation name from it. The 3 comes
        // back as "_D3_" in both phases.
        User_.SetCurrentAniDirection(3);
        // Empties the record of calls, so that the ContinueRoutine looked for below belongs to
        // this use and not to an earlier one.
        Calls();
        std::vector<std::string> const arrLines = Use(User_, Door, 5);
        EXPECT_TRUE(Has(arrLines, "Unlock:None")) << strName;
        EXPECT_EQ(Heading(Door), Case.pcHeading) << strName;
        std::vector<std::string> const arrPlays = Played(arrLines);
        // The case that stays locked: beyond the missing animation it must undo the set-up of the
        // use, or the player would be left with the wrong camera and page and a routine that
        // stands still.
        if (!Case.pcAction)
        {
            EXPECT_TRUE(arrPlays.empty()) << strName;
            EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << strName;
            EXPECT_FALSE(Of(arrLines, "SetPageMode").empty()) << "the page mode comes back";
            EXPECT_FALSE(CallsOf("ContinueRoutine").empty()) << "and the routine goes on";
            continue;
        }
        ASSERT_EQ(arrPlays.size(), 2u) << strName;
        for (std::string const & strPlay : arrPlays)
            EXPECT_TRUE(Mentions(strPlay, {Case.pcAction, "_D3_"})) << "the player's direction: " << strPlay;
    }
}

// A destructible door: hands emptied, inspected, the pickaxe taken, two
// strikes, the break's beginning, the door destroyed, the break's end,
// hands emptied again; without a pickaxe "NoPickaxe" after the
// inspection and the door stands.
TEST_F(Mechanisms, DestructibleDoorInOrder)
{
    eCTemplateEntity const * pPickaxe = MakeItem("It_Pickaxe", gEItemUseType_None);
    Entity const             Player   = User();
    Entity const Wall   = Object("Wall", gEInteractionUseType_Destructable, "", "Interact_Player_DestructableDoor");
    // The graph is kept so that the test can put the wall into its final state itself at the end.
    auto *       pGraph = Graph(Wall, {"Standing", "Destroyed"}, "Standing");
    EXPECT_EQ(Call("CanInteract_Player_DestructableDoor", Player, Wall), 1);
    // The wall is unchanged between the two calls, so the second answer comes from the general
    // test alone.
    Answer("CanInteract_Player", 0);
    EXPECT_EQ(Call("CanInteract_Player_DestructableDoor", Player, Wall), 0) << "the general test refuses";
    Answer("CanInteract_Player", 1);

    ResetVoiceLineMemory();
    std::vector<std::string> const arrBare = Use(Player, Wall, 4);
    EXPECT_EQ(Played(arrBare).size(), 1u) << "only the inspection";
    EXPECT_EQ(Heading(Wall), "Standing");
    std::vector<std::string> arrSpoken;
    for (std::string const & strLine : Of(arrBare, "StartSaySVM"))
        arrSpoken.push_back(strLine.substr(12));
    EXPECT_EQ(arrSpoken,
              (std::vector<std::string>{"PC_Hero:PC_Hero:FoundBreakableDoor:0:0", "PC_Hero:PC_Hero:NoPickaxe:0:0"}));
    // The first use is cleared away completely, so that the second one starts from the beginning
    // with the pickaxe in the inventory.
    Get<gCInteraction_PS>(Player)->EndInteraction();
    Routine(Player)->GetSPU().Invalidate();

    Give(Player, pPickaxe);
    ResetVoiceLineMemory();
    // Animations that last spread the steps over several frames, so the wall can be looked at
    // between them.
    PlaysLast(2);
    EXPECT_TRUE(Begin(Player, Wall));
    ScriptLog::Take();
    std::vector<std::string> arrSteps;
    std::string              strHeadingAtEnd;
    // One frame at a time, because the state of the wall leaves no line in the collected steps. It
    // has to be read straight after the frame in which an animation began. The 40 frames are an
    // upper limit for the whole sequence.
    for (int iFrame = 0; iFrame < 40; ++iFrame)
        for (std::string const & strLine : Frames(Player, 1))
        {
            if (strLine.rfind("HoldInventoryItems:", 0) == 0 || strLine.rfind("HoldItems:", 0) == 0)
                arrSteps.push_back(strLine);
            if (strLine.rfind("PlayAni:", 0) == 0)
            {
                std::vector<std::string> const arrOne = Played({strLine});
                arrSteps.push_back(arrOne[0]);
                // Keeps the heading at the moment when the last phase starts. Together with the
                // check at the beginning of the break this places the change between the two
                // phases.
                if (Mentions(strLine, {"BreakDoor", "End"}))
                    strHeadingAtEnd = Heading(Wall);
                if (Mentions(strLine, {"BreakDoor", "Begin"}))
                {
                    EXPECT_EQ(Heading(Wall), "Standing") << "not destroyed before the break begins";
                }
            }
        }
    // Stops here if a step is missing or repeated, as the lines below rely on the exact places 0
    // to 7.
    ASSERT_EQ(arrSteps.size(), 8u);
    EXPECT_EQ(arrSteps[0], "HoldInventoryItems:PC_Hero:-1:-1");
    EXPECT_TRUE(Mentions(arrSteps[1], {"CheckWall", "Begin"})) << arrSteps[1];
    // The left hand is named and the right one empty, so the pickaxe is the sole thing held during
    // the strikes.
    EXPECT_EQ(arrSteps[2], "HoldItems:PC_Hero:It_Pickaxe:");
    EXPECT_TRUE(Mentions(arrSteps[3], {"PickOre", "Loop"})) << arrSteps[3];
    EXPECT_EQ(arrSteps[3], arrSteps[4]) << "the same strike twice";
    EXPECT_TRUE(Mentions(arrSteps[5], {"BreakDoor", "Begin"})) << arrSteps[5];
    EXPECT_TRUE(Mentions(arrSteps[6], {"BreakDoor", "End"})) << arrSteps[6];
    EXPECT_EQ(arrSteps[7], "HoldInventoryItems:PC_Hero:-1:-1");
    EXPECT_EQ(strHeadingAtEnd, "Destroyed") << "destroyed between the break's beginning and end";
    // Set directly, so that the test below sees a wall that is already in "Destroyed" and no
    // longer on its way there.
    pGraph->SetCurrentState(pGraph->GetStateByName(bCString("Destroyed")));
    EXPECT_EQ(Call("CanInteract_Player_DestructableDoor", Player, Wall), 0);
}

// The quest barrier: a touch before the quest runs is a plain touch and
// leaves the counter; the first touch during the quest records the find
// ("TouchBarrierCyrus"), the second is plain again; another barrier is
// always plain.
TEST_F(Mechanisms, TouchBarrierFirstAndSecondTouch)
{
    // The manager takes the quest, and the test then gives back its own reference. The pointer can
    // still be used further down because the manager keeps the quest alive.
    auto * pQuest = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Cyrus_FindEldric"));
    ASSERT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
    pQuest->ReleaseReference();
    Entity const Barrier = Object("Obj_EVT_Door_Magic_Red_Small_Cyrus", gEInteractionUseType_RedBarrier, "",
                                  "Interact_Player_TouchBarrier");
    // This barrier gets no state graph. Its touch works all the same, but its test script refuses
    // at the end.
    Entity const Other =
        Object("Obj_EVT_Door_Magic_Red", gEInteractionUseType_RedBarrier, "", "Interact_Player_TouchBarrier");
    Graph(Barrier, {"Closed", "Destroyed"}, "Closed");
    struct SCase
    {
        bool         bQuest;
        bool         bOther;
        char const * pcLine;
        int          iCounter;
        bool         bFound;
    };
    // The rows build on each other and must stay in this order. The quest, once set to running,
    // stays so, and the counter and the found mark carry over. The third row raises the counter
    // from 0 to 1; the fourth finds it at 1 and is a plain touch again.
    SCase const arrCases[] = {
        {false, false, "TouchBarrier", 0, false},
        {true, true, "TouchBarrier", 0, false},
        {true, false, "TouchBarrierCyrus", 1, true},
        {true, false, "TouchBarrier", 1, true},
    };
    int          iCase  = 0;
    Entity const Player = User();
    for (SCase const & Case : arrCases)
    {
        if (Case.bQuest)
            pQuest->SetStatus(bTPropertyContainer<gEQuestStatus>(gEQuestStatus_Running));
        ResetVoiceLineMemory();
        std::vector<std::string> const arrLines = Use(Player, Case.bOther ? Other : Barrier, 4);
        std::vector<std::string>       arrSpoken;
        for (std::string const & strLine : Of(arrLines, "StartSaySVM"))
            arrSpoken.push_back(strLine.substr(12));
        EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
            << "touch " << iCase;
        // The counter read is that of the quest barrier, even when the other one was touched. In
        // the second row this shows that the foreign touch wasn't counted here.
        EXPECT_EQ(PSInteraction(Barrier).GetInteractionCounter(), Case.iCounter) << "touch " << iCase;
        EXPECT_EQ(InfoSystem::ExistsGameVariable(bCString("Found_RedBarriere")), Case.bFound) << "touch " << iCase;
        ASSERT_EQ(Played(arrLines).size(), 1u);
        EXPECT_TRUE(Mentions(Played(arrLines)[0], {"CheckBarrier", "Begin"}));
        ++iCase;
        Get<gCInteraction_PS>(Player)->EndInteraction();
        Routine(Player)->GetSPU().Invalidate();
    }
    EXPECT_EQ(Call("CanInteract_Player_TouchBarrier", Player, Barrier), 1);
    EXPECT_EQ(Call("CanInteract_Player_TouchBarrier", Player, Other), 0) << "no state graph: not closed";
}

// The barrier spells: each test wants its own spell in hand and the barrier
// closed; the spell stops the player, casts with the camera on him,
// destroys the barrier and hands back to his task, reporting itself
// unfinished once before it finishes.
TEST_F(Mechanisms, BarrierSpells)
{
    eCTemplateEntity const * pRed  = MakeItem("It_Cast_RedBarrier", gEItemUseType_None);
    eCTemplateEntity const * pBlue = MakeItem("It_Cast_BlueBarrier", gEItemUseType_None);
    Entity const             Red   = Object("RedBarrier", gEInteractionUseType_RedBarrier);
    Graph(Red, {"Closed", "Destroyed"}, "Closed");
    // Two casters, each with one spell in the left hand, allow both test scripts to be tried
    // against the right and the wrong spell. Give returns the stack number that the hand then
    // holds.
    Entity const RedCaster  = Fighter("RedCaster");
    Entity const BlueCaster = Fighter("BlueCaster");
    Get<gCInventory_PS>(RedCaster)->HoldStackLeftHand(Give(RedCaster, pRed));
    Get<gCInventory_PS>(BlueCaster)->HoldStackLeftHand(Give(BlueCaster, pBlue));
    EXPECT_EQ(Call("CanInteract_RedBarrier", BlueCaster, Red), 0) << "the blue spell at a red barrier";
    // The blue test accepts an object set up as a red barrier. It goes by the spell in hand and
    // the closed state, not by the kind of barrier.
    EXPECT_EQ(Call("CanInteract_BlueBarrier", BlueCaster, Red), 1);
    EXPECT_EQ(Call("CanInteract_RedBarrier", RedCaster, Red), 1);
    EXPECT_EQ(Call("CanInteract_BlueBarrier", RedCaster, Red), 0);
    EXPECT_EQ(Call("CanInteract_RedBarrier", None, None), 0);

    struct SCase
    {
        char const * pcInteract;
        char const * pcAction;
    };
    SCase const arrCases[] = {{"Interact_RedBarrier", "DestroyRed"}, {"Interact_BlueBarrier", "DestroyBlue"}};
    for (SCase const & Case : arrCases)
    {
        Entity const Caster  = User();
        // The barrier is named after the expected action, which gives each case an object of its
        // own. Nothing is put in the caster's hand, since the spell in hand is a matter for the
        // test scripts above.
        Entity const Barrier = Entity(Make(Case.pcAction));
        Graph(Barrier, {"Closed", "Destroyed"}, "Closed");
        Calls();
        ScriptLog::Take();
        gCScriptProcessingUnit & Unit = Routine(Caster)->GetSPU();
        // The function is started directly on the caster's script unit with the caster as self and
        // the barrier as other. No use is begun through Begin, and the frames below carry the
        // script on from there.
        Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(Case.pcInteract)),
                            new gSAIScriptArgs(Caster.GetInstance(), Barrier.GetInstance(), 0));
        std::vector<std::string> const arrLines = Frames(Caster, 6);
        EXPECT_TRUE(Has(arrLines, "SlowDown:None")) << Case.pcInteract;
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_ranged_fix:0")) << Case.pcInteract;
        std::vector<std::string> const arrPlays = Played(arrLines);
        ASSERT_EQ(arrPlays.size(), 2u) << Case.pcInteract;
        EXPECT_TRUE(Mentions(arrPlays[0], {Case.pcAction, "Begin"})) << arrPlays[0];
        EXPECT_TRUE(Mentions(arrPlays[1], {Case.pcAction, "End"})) << arrPlays[1];
        EXPECT_EQ(Heading(Barrier), "Destroyed") << Case.pcInteract;
        // Exactly one call: a script that handed back again when it finished, after reporting
        // itself unfinished, would be counted twice.
        EXPECT_EQ(CallsOf("ResumePlayerTaskAfterInteract").size(), 1u) << Case.pcInteract;
    }
}

// The altar's tests: no free slot refuses silently; without a stack the
// filter takes, "NoAltarItem"; the Titanlord altar after the Titan chamber
// wants the Occular helmet ("BadIdea" and its log line), before it is the
// plain altar.
TEST_F(Mechanisms, AltarTests)
{
    eCTemplateEntity const * pBust   = MakeItem("It_Bust", gEItemUseType_None);
    eCTemplateEntity const * pHelmet = MakeItem("It_Helmet_Occular", gEItemUseType_None);
    // The quest is created once and its status changed for each case. The manager holds it after
    // the reference is released, so pQuest stays valid through the loop.
    auto *                   pQuest  = static_cast<gCQuest *>(gCQuest::CreateObject());
    pQuest->SetFileTitleA(bCString("Player_OpenTitanChamber"));
    ASSERT_TRUE(gCQuestManager::GetInstance()->AddQuest(pQuest));
    pQuest->ReleaseReference();
    struct SCase
    {
        char const * pcName;
        bool         bSlot;
        TSI32        iFilter; // what the filter answers for every stack
        bool         bChamberDone;
        bool         bHelmet;
        TSI32        iAltar;
        TSI32        iTitanlord;
        char const * pcLine;
    };
    // "no slot" has a filter that would accept the bust, so the missing slot alone refuses it, and
    // without a word. In the last two rows just the helmet differs, which turns the Titanlord test
    // from 0 to 1.
    SCase const arrCases[] = {
        {"no slot", false, 0, false, false, 0, 0, nullptr},
        {"nothing placeable", true, -1, false, false, 0, 0, "NoAltarItem"},
        {"placeable", true, 0, false, false, 1, 1, nullptr},
        {"chamber done", true, 0, true, false, 1, 0, "BadIdea"},
        {"chamber done, helmet", true, 0, true, true, 1, 1, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        // The bust is there in each case, so that the filter has a stack to judge and its answer
        // decides.
        Give(Player, pBust);
        if (Case.bHelmet)
            Give(Player, pHelmet);
        Entity const Altar = Object(Case.pcName, gEInteractionUseType_Altar);
        if (Case.bSlot)
            Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
        pQuest->SetStatus(
            bTPropertyContainer<gEQuestStatus>(Case.bChamberDone ? gEQuestStatus_Success : gEQuestStatus_Running));
        Answer("InvFilter_Altar", Case.iFilter);
        EXPECT_EQ(Call("CanInteract_Player_Altar", Player, Altar), Case.iAltar) << Case.pcName;
        // The plain test above may have spoken too. Memory and log are emptied, so that the lines
        // checked below belong to the Titanlord test, and the same line can be said a second time.
        ResetVoiceLineMemory();
        ScriptLog::Take();
        // The number of lines before the call serves as the index of the next one. The log display
        // grows over the cases, so the new line can't be looked up at a fixed place.
        TSI32 const iLog = HudLogLines(m_Hud).GetCount();
        EXPECT_EQ(Call("CanInteract_Player_AltarTitanlord", Player, Altar), Case.iTitanlord) << Case.pcName;
        std::vector<std::string> const arrSpoken = Spoken();
        if (Case.pcLine)
            EXPECT_EQ(arrSpoken, std::vector<std::string>{std::string("PC_Hero:PC_Hero:") + Case.pcLine + ":0:0"})
                << Case.pcName;
        else
            EXPECT_TRUE(arrSpoken.empty()) << Case.pcName;
        bool const bBadIdea = Case.pcLine && std::string(Case.pcLine) == "BadIdea";
        ASSERT_EQ(HudLogLines(m_Hud).GetCount(), iLog + (bBadIdea ? 1 : 0)) << Case.pcName;
        if (bBadIdea)
        {
            EXPECT_EQ(HudLogLines(m_Hud)[iLog].m_enuType, gELogMessageType(1));
            EXPECT_NE(std::string(HudLogLines(m_Hud)[iLog].m_strText.GetAnsiText().GetText()).find("STORY_BadIdea"),
                      std::string::npos);
        }
    }
    EXPECT_EQ(Call("CanInteract_Player_Altar", None, None), 0);
}

// Placing on the altar: of the stacks chosen on the page (the second and
// the fourth) only the second is placed, one item of it; its choice goes
// back to 0, the fourth keeps its own; the item lies in the slot as
// dropped and the transfer effect names its material. With nothing
// chosen, or an item the slots refuse, the use ends at once with page and
// camera back.
TEST_F(Mechanisms, AltarPlacesTheFirstChosenStack)
{
    eCTemplateEntity * pSkull     = MakeItem("It_Skull", gEItemUseType_None);
    eCTemplateEntity * pBust      = MakeItem("It_Bust", gEItemUseType_None);
    eCTemplateEntity * pPlain     = MakeItem("It_Stone", gEItemUseType_None);
    eCTemplateEntity * pIdol      = MakeItem("It_Idol", gEItemUseType_None);
    auto *             pSkullItem = static_cast<gCItem_PS *>(pSkull->GetPropertySet(eEPropertySetType_Item));
    ASSERT_NE(pSkullItem, nullptr);
    // Set on the template before items are handed out, so the skull that is placed carries it. The
    // other templates get none, which is why the effect for the bust reads "eff_item__transfer_01"
    // with nothing between the two underscores.
    pSkullItem->SetEffectMaterial(bCString("bone"));
    struct SCase
    {
        // The choice per stack, in the order in which the stacks are given out below, and what
        // should end up on the altar.
        char const *     pcName;
        std::vector<int> arrSelections; // per stack: stone, skull, idol, bust
        char const *     pcPlaced;      // nullptr: nothing
        char const *     pcEffect;
    };
    SCase const arrCases[] = {
        {"second and fourth", {0, 1, 0, 2}, "It_Skull", "StartEffect:PC_Hero:eff_item_bone_transfer_01"},
        {"fourth only", {0, 0, 0, 1}, "It_Bust", "StartEffect:PC_Hero:eff_item__transfer_01"},
        {"nothing chosen", {0, 0, 0, 0}, nullptr, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Player      = User();
        // A braced list is worked out from left to right, so stone, skull, idol and bust are given
        // in this order and arrStacks[i] belongs to arrSelections[i].
        TSI32 const  arrStacks[] = {Give(Player, pPlain), Give(Player, pSkull, 3), Give(Player, pIdol),
                                    Give(Player, pBust, 2)};
        Entity const Altar       = Object(Case.pcName, gEInteractionUseType_Altar, "", "Interact_Player_Altar");
        Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
        PSInventory Inventory(Player);
        // Makes the choices directly in the inventory. The altar has no walk-up function here, so
        // no page is opened and nothing wipes them before the use reads them.
        for (int i = 0; i < 4; ++i)
            if (Case.arrSelections[i])
                Inventory.SetSelection(arrStacks[i], Case.arrSelections[i]);
        std::vector<std::string> const arrLines = Use(Player, Altar, 5);
        if (!Case.pcPlaced)
        {
            EXPECT_TRUE(Played(arrLines).empty()) << Case.pcName;
            EXPECT_TRUE(Of(arrLines, "DeleteItems").empty()) << Case.pcName;
            EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1")) << Case.pcName;
            continue;
        }
        // The slot holds a reference to the placed item, and the entity is taken from it. The
        // check for None comes first, because the lines below ask the entity for its template.
        Entity const Placed = Entity(Get<gCInteraction_PS>(Altar)->GetSlots()[0].GetItem().GetEntity());
        ASSERT_NE(Placed, None) << Case.pcName;
        EXPECT_EQ(Placed.GetTemplate().GetName(), bCString(Case.pcPlaced)) << Case.pcName;
        EXPECT_TRUE(PSItem(Placed).IsDropped()) << Case.pcName;
        EXPECT_TRUE(Has(arrLines, Case.pcEffect)) << Case.pcName;
        ASSERT_EQ(Played(arrLines).size(), 2u) << Case.pcName;
        EXPECT_TRUE(Mentions(Played(arrLines)[0], {"Altar", "Begin"}));
        if (std::string(Case.pcPlaced) == "It_Skull")
        {
            // Three skulls less the one placed leave two. The number chosen was 1 here; the bust
            // in the next case shows the same with its stack of two.
            EXPECT_EQ(Inventory.GetAmount(arrStacks[1]), 2) << "one skull of three";
            EXPECT_EQ(Inventory.GetSelection(arrStacks[1]), 0);
            // The bust was chosen with 2 but not reached in this use. Both its choice and its
            // amount must be as before.
            EXPECT_EQ(Inventory.GetSelection(arrStacks[3]), 2) << "the later choice is kept";
            EXPECT_EQ(Inventory.GetAmount(arrStacks[3]), 2);
        }
        else
            EXPECT_EQ(Inventory.GetAmount(arrStacks[3]), 1);
    }
    // A slot that takes nothing of the chosen kind: ended at once.
    Entity const Player = User();
    TSI32 const  iStone = Give(Player, pPlain);
    // No slot is added to this altar, so there is nowhere to put the stone although it is chosen.
    // The use must end without touching the inventory.
    Entity const Full   = Object("Full", gEInteractionUseType_Altar, "", "Interact_Player_Altar");
    PSInventory(Player).SetSelection(iStone, 1);
    std::vector<std::string> const arrFull = Use(Player, Full, 3);
    EXPECT_TRUE(Played(arrFull).empty());
    EXPECT_TRUE(Has(arrFull, "SetCurrentCameraByName:PC_Hero:cam_normal_fix:1"));
    EXPECT_EQ(PSInventory(Player).GetAmount(iStone), 1);
}

// While the page is browsed the altar waits, and takes the choice once it
// is closed.
TEST_F(Mechanisms, AltarWaitsForThePage)
{
    eCTemplateEntity * pSkull = MakeItem("It_Skull", gEItemUseType_None);
    Entity const       Player = User();
    TSI32 const        iSkull = Give(Player, pSkull);
    Entity const       Altar =
        Object("Altar", gEInteractionUseType_Altar, "PreInteract_Player_Altar", "Interact_Player_Altar");
    Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
    // The walk-up function opens the page, and nothing closes it within these four frames. The use
    // has to hold still there.
    std::vector<std::string> const arrOpen = Use(Player, Altar, 4);
    EXPECT_TRUE(Has(arrOpen, "OpenAltar:None"));
    EXPECT_TRUE(Panelkit::IsBrowsingItemSelect());
    EXPECT_TRUE(Played(arrOpen).empty()) << "waiting for the choice";
    // The choice is made after the page has opened, as a player would make it. One made before the
    // use would be dropped by the walk-up function.
    PSInventory(Player).SetSelection(iSkull, 1);
    Panelkit::CloseItemSelect();
    std::vector<std::string> const arrPlaced = Frames(Player, 4);
    // The line names the stack and the number taken. That was the only skull in it, so the stack
    // disappears and the count below is 0.
    EXPECT_TRUE(Has(arrPlaced, "DeleteItems:PC_Hero:" + std::to_string(iSkull) + ":1"));
    EXPECT_EQ(PSInventory(Player).GetStackCount(), 0);
}

// Telekinesis on mechanisms: the tests want the spell in hand (the
// winches their state too); a lever in neither state is pushed up, one up
// is pulled down; a released winch cannot be spun ("WinchJammed"); the
// ring is triggered and named by its entity last; an object in an
// anti-magic zone fails the cast, ends the use and puts the player back
// to casting, its state untouched. The telekinetic lever is not reported.
TEST_F(Mechanisms, TelekinesisOnMechanisms)
{
    eCTemplateEntity const * pSpell = MakeItem("It_Cast_Telekinesis", gEItemUseType_None);
    Entity const             Player = User();
    Entity const             Lever  = Object("Lever", gEInteractionUseType_Lever);
    Graph(Lever, {"Up", "Down"}, "Up");
    // The same lever passes two lines further on, once the spell is held, so the missing spell is
    // the reason for the 0.
    EXPECT_EQ(Call("CanInteract_Magic_Lever", Player, Lever), 0);
    Get<gCInventory_PS>(Player)->HoldStackLeftHand(Give(Player, pSpell));
    for (char const * pcTest : {"CanInteract_Magic_Lever", "CanInteract_Magic_SecretRing", "CanInteract_Magic_Button"})
        EXPECT_EQ(Call(pcTest, Player, None), 1) << pcTest << ": the object is not looked at";
    Entity const Winch = Object("Winch", gEInteractionUseType_Winch);
    Graph(Winch, {"Released", "Spun"}, "Released");
    // Unlike the three tests above, these two do look at the object: with the same spell in hand
    // the answer changes with the state asked for.
    EXPECT_EQ(Call("CanInteract_Magic_WinchReleased", Player, Winch), 1);
    EXPECT_EQ(Call("CanInteract_Magic_WinchSpun", Player, Winch), 0);

    struct SCase
    {
        char const *             pcFunction;
        char const *             pcState;
        char const *             pcAction;
        char const *             pcHeading;
        std::vector<std::string> arrSpoken;
    };
    // Pushing goes with "Up" for a lever and "Released" for a winch, pulling with "Down". The last
    // row pulls as well, but its winch stays released and the player speaks, so there the heading
    // is expected not to change.
    SCase const arrCases[] = {
        {"Telekinesis_Lever", "", "TelekinesisPush", "Up", {}},
        {"Telekinesis_Lever", "Up", "TelekinesisPull", "Down", {}},
        {"Telekinesis_Lever", "Down", "TelekinesisPush", "Up", {}},
        {"Telekinesis_WinchSpun", "Spun", "TelekinesisPush", "Released", {}},
        {"Telekinesis_WinchReleased", "Released", "TelekinesisPull", "Released", {"PC_Hero:PC_Hero:WinchJammed:0:0"}},
    };
    int iCase = 0;
    for (SCase const & Case : arrCases)
    {
        Entity const      Caster  = User();
        std::string const strName = "Object" + std::to_string(iCase++);
        Entity const      Thing   = Entity(Make(strName.c_str()));
        if (std::string(Case.pcFunction) == "Telekinesis_Lever")
            Graph(Thing, {"Up", "Down"}, Case.pcState);
        else
            Graph(Thing, {"Released", "Spun"}, Case.pcState);
        ResetVoiceLineMemory();
        // The log is emptied by hand, because these functions are started directly and not through
        // Use, which would do it.
        ScriptLog::Take();
        Routine(Caster)->GetSPU().CallAIFunction(gCScriptProxyAIFunction(bCString(Case.pcFunction)),
                                                 new gSAIScriptArgs(Caster.GetInstance(), Thing.GetInstance(), 0));
        std::vector<std::string> const arrLines = Frames(Caster, 5);
        std::vector<std::string> const arrPlays = Played(arrLines);
        ASSERT_EQ(arrPlays.size(), 2u) << Case.pcFunction << " " << Case.pcState;
        for (std::string const & strPlay : arrPlays)
            EXPECT_TRUE(Mentions(strPlay, {Case.pcAction})) << strPlay;
        EXPECT_EQ(Heading(Thing), Case.pcHeading) << Case.pcFunction << " " << Case.pcState;
        std::vector<std::string> arrSpoken;
        for (std::string const & strLine : Of(arrLines, "StartSaySVM"))
            arrSpoken.push_back(strLine.substr(12));
        EXPECT_EQ(arrSpoken, Case.arrSpoken) << Case.pcFunction;
        EXPECT_TRUE(Of(arrLines, "OnHandleLeverInteract").empty()) << "not reported";
        EXPECT_TRUE(Has(arrLines, "SetCurrentCameraByName:PC_Hero:cam_ranged_fix:0"));
    }

    // The ring: triggered, then named by its entity.
    Entity const Caster = User();
    Entity const Ring   = Object("Ring", gEInteractionUseType_SecretRing);
    ScriptLog::Take();
    Routine(Caster)->GetSPU().CallAIFunction(gCScriptProxyAIFunction(bCString("Telekinesis_SecretRing")),
                                             new gSAIScriptArgs(Caster.GetInstance(), Ring.GetInstance(), 0));
    // Triggered exactly once within the five frames, with the caster as the cause, just as when
    // the ring is pulled by hand.
    EXPECT_EQ(Of(Frames(Caster, 5), "Trigger"), std::vector<std::string>{"Trigger:Ring:PC_Hero"});
    EXPECT_EQ(PSInteraction(Ring).GetFocusNameType(), 1);

    // The anti-magic zone: the cast fails, the use ends, the player casts
    // again; the lever is not touched.
    Answer("IsInAntiMagicZone", 1);
    Entity const Blocked = Object("Blocked", gEInteractionUseType_Lever);
    Graph(Blocked, {"Up", "Down"}, "Up");
    // Empties the recorded calls, so that the first IsInAntiMagicZone found below is the one about
    // this lever.
    Calls();
    ScriptLog::Take();
    gCScriptProcessingUnit & Unit = Routine(Caster)->GetSPU();
    Unit.SetSelfEntity(Caster.GetInstance());
    // No frames are run after this call. The log is read at once, so the failed cast must already
    // have been started within the call itself.
    Unit.CallAIFunction(gCScriptProxyAIFunction(bCString("PreInteract_Magic_Object")),
                        new gSAIScriptArgs(Caster.GetInstance(), Blocked.GetInstance(), 0));
    std::vector<std::string> const arrBlocked = ScriptLog::Take();
    ASSERT_FALSE(CallsOf("IsInAntiMagicZone").empty());
    // The zone is asked about for the lever and not for the caster, as the first field of the call
    // shows.
    EXPECT_EQ(CallsOf("IsInAntiMagicZone")[0], "IsInAntiMagicZone:Blocked:None:0");
    ASSERT_FALSE(Played(arrBlocked).empty());
    EXPECT_TRUE(Mentions(Played(arrBlocked)[0], {"Cast", "Fail"})) << Played(arrBlocked)[0];
    EXPECT_EQ(Heading(Blocked), "Up") << "untouched";
    EXPECT_EQ(State(Caster), "PS_Cast");
}

// Nobody there: every test answers no and every function finishes without
// touching anything.
TEST_F(Mechanisms, EmptyHandles)
{
    char const * const arrTests[] = {"CanInteract_Player_Lever",
                                     "CanInteract_Player_WinchReleased",
                                     "CanInteract_Player_WinchSpun",
                                     "CanInteract_Player_WinchJammed",
                                     "CanInteract_Player_Keyhole",
                                     "CanInteract_Player_SwingDoor",
                                     "CanInteract_Player_DestructableDoor",
                                     "CanInteract_Player_TouchBarrier",
                                     "CanInteract_RedBarrier",
                                     "CanInteract_BlueBarrier",
                                     "CanInteract_Magic_Lever",
                                     "CanInteract_Magic_WinchSpun",
                                     "CanInteract_Magic_WinchReleased",
                                     "CanInteract_Player_Altar",
                                     "CanInteract_Player_AltarTitanlord"};
    // SetUp answers the general test with 1. Left that way, a script that goes by that answer
    // could say yes for nobody, so both general answers are turned to no here.
    Answer("CanInteract_Player", 0);
    Answer("CanOpenLock", 0);
    for (char const * pcTest : arrTests)
        EXPECT_EQ(Call(pcTest, None, None), 0) << pcTest;
    // The status script differs from the tests above: it reports success even without an entity.
    EXPECT_EQ(Call("OnLockStatusChanged_Lock", None, None), 1);
    Entity const Player = User();
    ScriptLog::Take();
    for (char const * pcFunction : {"Interact_Player_Lever",
                                    "Interact_Player_WinchSpun",
                                    "Interact_Player_SecretRing",
                                    "Interact_Player_Button",
                                    "Interact_Player_WinchReleased",
                                    "Interact_Player_WinchJammed",
                                    "Interact_Player_Keyhole",
                                    "Interact_Player_SwingDoor",
                                    "Interact_Player_DestructableDoor",
                                    "Interact_Player_TouchBarrier",
                                    "Interact_RedBarrier",
                                    "Interact_BlueBarrier",
                                    "Telekinesis_Lever",
                                    "Telekinesis_WinchSpun",
                                    "Telekinesis_WinchReleased",
                                    "Telekinesis_SecretRing",
                                    "Telekinesis_Button",
                                    "PreInteract_Magic_Object",
                                    "Interact_Player_Altar",
                                    "PreInteract_Player_Altar",
                                    "PreInteract_Player_SwingDoor"})
    {
        // Both the acting entity and the object are null, while the script unit still belongs to a
        // real player. What is tried is the functions' handling of empty arguments, not a missing
        // unit.
        Routine(Player)->GetSPU().CallAIFunction(gCScriptProxyAIFunction(bCString(pcFunction)),
                                                 new gSAIScriptArgs(nullptr, nullptr, 0));
        std::vector<std::string> const arrLines = Frames(Player, 12);
        // Just the operations that change something in the world are looked for. Other lines, such
        // as camera or page settings, are allowed and don't fail the test.
        EXPECT_TRUE(Only(arrLines, {"Trigger", "SetLockStatus", "DeleteItems", "OnHandleLeverInteract", "StartEffect",
                                    "OpenAltar"})
                        .empty())
            << pcFunction << ": " << ::testing::PrintToString(arrLines);
        // Cleared after each function, so that one that is still waiting can't log its lines
        // during the next one's frames.
        Routine(Player)->GetSPU().Invalidate();
    }
}

// The choice is made frames before the item is taken: when the chosen
// stack no longer holds the chosen item by then, the item comes from the
// first stack that holds it, and from none when none does.
TEST_F(Mechanisms, AltarTakesFromWhereTheItemIsNow)
{
    eCTemplateEntity * pSkull = MakeItem("It_Skull", gEItemUseType_None);
    eCTemplateEntity * pStone = MakeItem("It_Stone", gEItemUseType_None);
    // One course of events between the choice and the moment the item is taken.
    struct SCase
    {
        char const * pcName;
        bool         bSkullStays; // false: the skulls are all gone meanwhile
    };
    SCase const arrCases[] = {{"moved", true}, {"gone", false}};
    for (SCase const & Case : arrCases)
    {
        Entity const Player = User();
        TSI32 const  iStone = Give(Player, pStone);
        TSI32 const  iSkull = Give(Player, pSkull, 3);
        Entity const Altar  = Object(Case.pcName, gEInteractionUseType_Altar, "", "Interact_Player_Altar");
        Get<gCInteraction_PS>(Altar)->AccessSlots().Add(gCInteractionSlot());
        PSInventory(Player).SetSelection(iSkull, 1);
        // Animations of some length leave a gap between the start of the first one and the taking
        // of the item. The inventory is changed in that gap.
        PlaysLast(3);
        EXPECT_TRUE(Begin(Player, Altar));
        ScriptLog::Take();
        std::vector<std::string> arrLines;
        // Stops as soon as the first animation has begun. By then the script has read the choice,
        // but has not yet taken the skull. After eight frames without one the check below ends the
        // test.
        for (int iFrame = 0; iFrame < 8 && Of(arrLines, "PlayAni").empty(); ++iFrame)
            for (std::string const & strLine : Frames(Player, 1))
                arrLines.push_back(strLine);
        ASSERT_EQ(Of(arrLines, "PlayAni").size(), 1u) << Case.pcName;
        // Meanwhile the stone goes, so the skulls stand first now.
        gCInventory_PS * pInventory = Get<gCInventory_PS>(Player);
        pInventory->DeleteStack(iStone);
        // The stone's stack has just been removed, so the skulls are now at 0 and this removes
        // them too. The order of the two deletions matters for that index.
        if (!Case.bSkullStays)
            pInventory->DeleteStack(0);
        std::vector<std::string> const arrRest = Frames(Player, 10);
        if (Case.bSkullStays)
        {
            // The skull was chosen in stack iSkull, behind the stone, but is taken from stack 0,
            // where the skulls are now. One of the three goes, which leaves two.
            EXPECT_EQ(Of(arrRest, "DeleteItems"), std::vector<std::string>{"DeleteItems:PC_Hero:0:1"});
            EXPECT_EQ(pInventory->GetAmount(0), 2);
        }
        else
            EXPECT_TRUE(Of(arrRest, "DeleteItems").empty());
        // When the skulls stay, their stack is the last one left. When they are gone too, the
        // inventory is empty.
        EXPECT_EQ(pInventory->GetStackCount(), Case.bSkullStays ? 1 : 0) << Case.pcName;
        // Set back for the next round, which builds a new player and altar before it asks for
        // longer animations again.
        PlaysLast(0);
    }
}

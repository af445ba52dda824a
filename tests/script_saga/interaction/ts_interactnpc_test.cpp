/*
 * Runs the NPC interaction scripts directly on a processing unit and compares the AI commands they
 * issue, with their order and arguments, against tables. SetUp replaces the AI commands by
 * recorders that turn the argument record into a line of text and finish at once, so a script can
 * go through several commands within a single Run. The recorded lines gather in m_arrCommands,
 * while Resumed() tells from the logged calls how often the script handed the NPC back to its
 * routine. Both outlast a single Run, so a test that loops over cases empties what it is going to
 * compare before it starts the script.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "game/interaction/ts_interactionslot.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptproxyaifunction.h"
#include "script_saga/ts_interactiontesting.h"

namespace
{
    // The names given to the base are the scripts whose answers the tests set or whose calls they
    // look for: the AI commands get recorders in SetUp, EndGoto and GetRoutineTime get fixed
    // answers, and ContinueRoutine is what Resumed() counts.
    class NpcInteractions : public CInteractionWorld
    {
    protected:
        NpcInteractions()
            : CInteractionWorld({"ContinueRoutine", "EndGoto", "GetRoutineTime", "_AI_Delay", "_AI_Goto_Ext",
                                 "_AI_InteractAction", "_AI_Action", "_AI_AniStateAction", "_AI_HoldInventoryItems"})
        {
        }
        void SetUp() override
        {
            // The base set-up goes first, so that the answers set below are the ones in force when
            // the test body begins.
            CInteractionWorld::SetUp();
            // By default a walk arrives; WalkToThePlace sets the answer to 0 for its second pass.
            Answer("EndGoto", 1);
            // Stores a recorder under the command's name. The inner lambda keeps the name as a
            // bare pointer and outlives this call, so the name must be a string literal or
            // something else that lives as long. It also holds this, and so must not run after the
            // fixture is gone.
            auto const Record = [this](char const * a_pcName, auto a_fnText)
            {
                scriptworld::AIAnswers()[a_pcName] =
                    [this, a_pcName, a_fnText](bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                               gCScriptProcessingUnit *)
                {
                    m_arrCommands.push_back(std::string(a_pcName) + ":" + a_fnText(a_Stack));
                    // True means the command is finished, so the script moves on to its next
                    // command in the same frame; false would keep it waiting.
                    return TSTrue;
                };
            };
            Record("_AI_Delay", [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   { return ScriptLog::NameOf(g_GetAIArgs<gSArgsFor__AI_Delay>(a_Stack)->Self); });
            Record("_AI_Goto_Ext",
                   [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   {
                       auto * p = g_GetAIArgs<gSArgsFor__AI_Goto_Ext>(a_Stack);
                       return ScriptLog::NameOf(p->Target) + ":" + std::to_string(p->WalkMode) + ":" +
                              std::to_string(p->GotoKind);
                   });
            // The time comes last, as in "_AI_InteractAction:Plunder:2:7", so that a test can
            // compare the text before it exactly and read the rest as a number.
            Record("_AI_InteractAction",
                   [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   {
                       auto * p = g_GetAIArgs<gSArgsFor__AI_InteractAction>(a_Stack);
                       return std::string(p->Action.GetText()) + ":" + std::to_string(p->AniState) + ":" +
                              std::to_string(p->Time);
                   });
            Record("_AI_Action",
                   [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   {
                       auto * p = g_GetAIArgs<gSArgsFor__AI_Action>(a_Stack);
                       return std::string(p->Action.GetText()) + ":" + std::to_string(p->Time);
                   });
            // Both the ani state and its parameter are written out, which is why the lying pose in
            // a bed reads "SleepBed:11:11".
            Record("_AI_AniStateAction",
                   [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   {
                       auto * p = g_GetAIArgs<gSArgsFor__AI_AniStateAction>(a_Stack);
                       return std::string(p->Action.GetText()) + ":" + std::to_string(p->AniState) + ":" +
                              std::to_string(p->AniStateParam);
                   });
            // The values are stack indices, left hand before right; -1 stands for an empty hand,
            // so "-1:-1" means both hands are empty.
            Record("_AI_HoldInventoryItems",
                   [](bTObjStack<gScriptRunTimeSingleState> & a_Stack)
                   {
                       auto * p = g_GetAIArgs<gSArgsFor__AI_HoldInventoryItems>(a_Stack);
                       return std::to_string(p->LeftStack) + ":" + std::to_string(p->RightStack);
                   });
        }
        // The NPC runs the AI function with the object, as the frame would.
        static void Run(Entity const & a_Npc, char const * a_pcFunction, Entity const & a_Object)
        {
            gCScriptProcessingUnit & Unit = Routine(a_Npc)->GetSPU();
            // The unit is told whose script it runs before the call; the same NPC also goes into
            // the argument record as the one who acts, next to the object.
            Unit.SetSelfEntity(a_Npc.GetInstance());
            Unit.CallAIFunction(gCScriptProxyAIFunction(bCString(a_pcFunction)),
                                new gSAIScriptArgs(a_Npc.GetInstance(), a_Object.GetInstance(), 0));
        }
        // A place with that many slots, the first ones taken.
        Entity Place(char const * a_pcName, int a_iSlots, int a_iTaken)
        {
            Entity const Result = Object(a_pcName, gEInteractionUseType_Bench);
            auto *       pUse   = Get<gCInteraction_PS>(Result);
            // With 2 slots and 1 taken, slot 0 gets Sitter0 and slot 1 stays free; with 0 slots
            // nothing is added and the place has no slot list to fill up.
            for (int i = 0; i < a_iSlots; ++i)
            {
                gCInteractionSlot Slot;
                if (i < a_iTaken)
                    Slot.SetItem(eCEntityProxy(Make(("Sitter" + std::to_string(i)).c_str())));
                pUse->AccessSlots().Add(Slot);
            }
            return Result;
        }

        // Lines in the order the commands were issued. GoogleTest builds a new fixture for each
        // test, so the list starts empty there, but between the cases of a loop the test has to
        // clear it.
        std::vector<std::string> m_arrCommands;
    };
} // namespace

// A place without slots always takes an NPC, one with a free slot too, a
// full one none; the male test refuses women and else asks the first.
TEST_F(NpcInteractions, CanInteractByFreeSlotsAndGender)
{
    struct SCase
    {
        int      iSlots;
        int      iTaken;
        gEGender enuGender;
        TSI32    iNpc;
        TSI32    iMale;
    };
    // The row {1, 0, female, 1, 0} separates the two checks: the free slot satisfies the general
    // one, yet the male one refuses. In {2, 2, male, 0, 0} the gender fits and the full place
    // alone makes both refuse.
    SCase const arrCases[] = {{0, 0, gEGender_Male, 1, 1},   {2, 1, gEGender_Male, 1, 1},
                              {2, 2, gEGender_Male, 0, 0},   {1, 0, gEGender_Female, 1, 0},
                              {0, 0, gEGender_Female, 1, 0}, {3, 3, gEGender_Female, 0, 0}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        std::string const strName  = "Place" + std::to_string(iCase++);
        Entity const      Villager = Fighter("Villager");
        Npc(Villager)->SetGender(bTPropertyContainer<gEGender>(Case.enuGender));
        Entity const Seat = Place(strName.c_str(), Case.iSlots, Case.iTaken);
        EXPECT_EQ(Call("CanInteract_NPC", Villager, Seat), Case.iNpc) << strName;
        EXPECT_EQ(Call("CanInteract_Male", Villager, Seat), Case.iMale) << strName;
    }
    EXPECT_EQ(Call("CanInteract_NPC", None, None), 1) << "no component: no slots";
}

// The walk: the routine's delay first, then to the place taking its pose
// (1, 1) with the routine's callback; a walk that does not arrive gives up.
TEST_F(NpcInteractions, WalkToThePlace)
{
    for (TSI32 const iArrived : {1, 0})
    {
        Entity const Npc   = Fighter("Walker");
        Entity const Bench = Object("Bench", gEInteractionUseType_Bench);
        Answer("EndGoto", iArrived);
        m_arrCommands.clear();
        Calls();
        Run(Npc, "PreInteract_NPC_Goto", Bench);
        // The commands are the same in both passes, because the script learns from EndGoto, after
        // the walk command, whether it arrived.
        EXPECT_EQ(m_arrCommands, (std::vector<std::string>{"_AI_Delay:Walker", "_AI_Goto_Ext:Bench:1:1"}));
        EXPECT_EQ(TaskCallback(Npc), "OnRoutine");
        // An arrival leaves the routine alone so that the use can follow; a failed walk resumes it
        // exactly once.
        EXPECT_EQ(Resumed().size(), iArrived ? 0u : 1u);
    }
}

// The species' places: the pose with empty hands and the action for its
// time, or the action alone; every one ends with the routine.
TEST_F(NpcInteractions, SpeciesPlaces)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcCommand;
        char const * pcAction;
        int          iAniState; // -1: the action alone
        int          iMin, iMax;
    };
    // Equal bounds, such as 10 and 10 for the gnome's chest, demand a fixed time; otherwise the
    // time may fall anywhere in the range, both ends included.
    SCase const arrCases[] = {
        {"Interact_Gnome_Chest", "_AI_InteractAction", "OpenChest", 2, 10, 10},
        {"Interact_Gnome_Plunder", "_AI_InteractAction", "Plunder", 2, 5, 10},
        {"Interact_Gnome_Stand", "_AI_Action", "Ambient", -1, 20, 40},
        {"Interact_Gnome_SitGround", "_AI_InteractAction", "Ambient", 7, 20, 40},
        {"Interact_Lizard_Stand", "_AI_Action", "Ambient", -1, 20, 40},
        {"Interact_Lizard_SitGround", "_AI_InteractAction", "Ambient", 7, 20, 40},
        {"Interact_Lizard_Bench", "_AI_InteractAction", "Ambient", 9, 20, 40},
        {"Interact_Ogre_Stand", "_AI_Action", "Ambient", -1, 20, 40},
        {"Interact_Ogre_SitGround", "_AI_InteractAction", "Ambient", 7, 20, 40},
    };
    for (SCase const & Case : arrCases)
    {
        Entity const Npc   = Fighter("Dweller");
        Entity const Thing = Object("Thing", gEInteractionUseType_Chest);
        m_arrCommands.clear();
        Calls();
        Run(Npc, Case.pcFunction, Thing);
        // Holding items is recorded too, so a separate command to empty the hands would make this
        // two. The check also guards the access to element 0 below.
        ASSERT_EQ(m_arrCommands.size(), 1u) << Case.pcFunction;
        // For the gnome's plunder the prefix is "_AI_InteractAction:Plunder:2:", and for a plain
        // action "_AI_Action:Ambient:" without an ani state; what is left after it is the time.
        std::string const strPrefix = std::string(Case.pcCommand) + ":" + Case.pcAction + ":" +
                                      (Case.iAniState >= 0 ? std::to_string(Case.iAniState) + ":" : "");
        ASSERT_EQ(m_arrCommands[0].compare(0, strPrefix.size(), strPrefix), 0) << m_arrCommands[0];
        int const iTime = std::stoi(m_arrCommands[0].substr(strPrefix.size()));
        EXPECT_GE(iTime, Case.iMin) << Case.pcFunction;
        EXPECT_LE(iTime, Case.iMax) << Case.pcFunction;
        EXPECT_EQ(Resumed().size(), 1u) << Case.pcFunction;
    }
}

// The record's fourth value is kept apart: a record filled with 6 and 2
// brings the NPC into ani state 2.
TEST_F(NpcInteractions, InteractActionRecordTakesTheFifthValue)
{
    Entity const                 Npc = Fighter("Poser");
    gSArgsFor__AI_InteractAction Record;
    // No script runs here. The two numbers must differ, since with equal ones a swap of
    // InteractParam and AniState would go unnoticed.
    Record.Set(Npc, None, bCString("Ambient"), 6, 2, Template(), Template(), 10);
    EXPECT_EQ(Record.AniState, 2);
    EXPECT_EQ(Record.InteractParam, 6);
}

// A lizard practises with its own two-handed weapon, else with a hidden
// obsidian one in the right hand; three swings, then the routine.
TEST_F(NpcInteractions, LizardPracticeSword)
{
    // The template is made but not given to the lizard, so an obsidian stack found after the run
    // was put there by the script.
    eCTemplateEntity const * pObsidian = MakeItem("It_2H_Obsidian_Sharp", gEItemUseType_2H);
    struct SCase
    {
        gEItemUseType enuOwn;
        bool          bOwnUsed;
    };
    SCase const arrCases[] = {{gEItemUseType_1H, false}, {gEItemUseType_2H, true}};
    int         iCase      = 0;
    for (SCase const & Case : arrCases)
    {
        Entity const Lizard = Fighter("Lizard");
        TSI32 const  iOwn   = Give(Lizard, MakeItem(("Blade" + std::to_string(iCase++)).c_str(), Case.enuOwn));
        Get<gCInventory_PS>(Lizard)->EquipStackToSlot(iOwn, gEEquipSlot_MeleeWeapon);
        Entity const Dummy = Object("Dummy", gEInteractionUseType_PracticeSword);
        m_arrCommands.clear();
        ScriptLog::Take();
        Calls();
        Run(Lizard, "Interact_Lizard_PracticeSword", Dummy);
        // The expected right hand is the lizard's own stack when that is two-handed, otherwise the
        // hidden obsidian stack, looked up after the run because it does not exist before.
        TSI32 const iRight =
            Case.bOwnUsed ? iOwn : Get<gCInventory_PS>(Lizard)->FindStackIndex(pObsidian, gEStackType_Hidden, -1);
        // A missing stack gives -1, which is also the number of an empty hand; without this check
        // the comparison below could pass with no weapon held.
        ASSERT_GE(iRight, 0);
        EXPECT_EQ(m_arrCommands, std::vector<std::string>{"_AI_HoldInventoryItems:-1:" + std::to_string(iRight)});
        std::vector<std::string> const arrPlays = Of(ScriptLog::Take(), "PlayAni");
        ASSERT_EQ(arrPlays.size(), 3u);
        // A match at position 0 means the line starts with this text; whatever follows the file
        // name is left open. The second swing is covered by the count alone.
        EXPECT_EQ(arrPlays[0].rfind("PlayAni:Lizard:Lizard_Stand_None_1H_S1_AttackLeft_00_N_Fwd_00_%_00_P0_0.fxm:", 0),
                  0u);
        EXPECT_EQ(arrPlays[2].rfind("PlayAni:Lizard:Lizard_Stand_None_1H_S1_Attack_03_N_Fwd_00_%_00_P0_0.fxm:", 0), 0u);
        EXPECT_EQ(Resumed().size(), 1u);
    }
}

// To bed and to the ground: the walk, AI mode Sleep with the sleep
// callback, empty hands, the lying pose of the place.
TEST_F(NpcInteractions, GoingToSleep)
{
    struct SCase
    {
        char const * pcFunction;
        char const * pcPose;
    };
    SCase const arrCases[] = {{"PreInteract_NPC_SleepBed", "_AI_AniStateAction:SleepBed:11:11"},
                              {"PreInteract_NPC_SleepGround", "_AI_AniStateAction:SleepGround:12:12"}};
    for (SCase const & Case : arrCases)
    {
        Entity const Npc = Fighter("Sleeper");
        Entity const Bed = Object("Bed", gEInteractionUseType_Bed);
        m_arrCommands.clear();
        Run(Npc, Case.pcFunction, Bed);
        EXPECT_EQ(m_arrCommands, (std::vector<std::string>{"_AI_Delay:Sleeper", "_AI_Goto_Ext:Bed:1:1",
                                                           "_AI_HoldInventoryItems:-1:-1", Case.pcPose}))
            << Case.pcFunction;
        EXPECT_EQ(ModeOf(Npc), gEAIMode_Sleep);
        // The plain walk leaves "OnRoutine" as the callback, so this shows that going to sleep has
        // replaced it.
        EXPECT_EQ(TaskCallback(Npc), "OnSleep");
    }
}

// Asleep: a look after more than 60 s of state time; the waking hours get
// the NPC up, the night starts the count again.
TEST_F(NpcInteractions, SleepingUntilTheWakingHours)
{
    struct SCase
    {
        // State time before the run, the answer of GetRoutineTime, the expected number of resumes
        // and the state time afterwards; a negative fAfter means the time is not compared.
        float  fStateTime;
        TSI32  iAwake;
        size_t uResumed;
        float  fAfter;
    };
    // At 59 and 60 the answer 1 has no effect, so the limit itself does not count as passed. At 61
    // the answer 0 sets the time back to 0, and the answer 1 resumes the routine once.
    SCase const arrCases[] = {{59.0f, 1, 0, 59.0f}, {60.0f, 1, 0, 60.0f}, {61.0f, 0, 0, 0.0f}, {61.0f, 1, 1, -1.0f}};
    for (SCase const & Case : arrCases)
    {
        Entity const Npc = Fighter("Sleeper");
        Entity const Bed = Object("Bed", gEInteractionUseType_Bed);
        Answer("GetRoutineTime", Case.iAwake);
        PSRoutine(Npc).SetStateTime(Case.fStateTime);
        Calls();
        Run(Npc, "Interact_NPC_Sleep", Bed);
        EXPECT_EQ(Resumed().size(), Case.uResumed) << Case.fStateTime << "/" << Case.iAwake;
        if (Case.fAfter >= 0.0f)
        {
            EXPECT_FLOAT_EQ(PSRoutine(Npc).GetStateTime(), Case.fAfter) << Case.fStateTime << "/" << Case.iAwake;
        }
    }
}

/*
 * Turns the use of an ore vein into a permission check, an animated approach and a payout. The
 * approach runs as numbered steps over repeated calls, and its last step sets the vein's
 * interaction counter. The payout creates ore and gems through a script called by name and moves
 * on a strike count held in one state object for all veins of a kind. It does not look at the
 * vein's counter itself: a vein is kept to one yield because the approach sets that counter and
 * the check refuses a vein that has it set.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/components/scene/entity/ts_templateentity.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_scriptprocessingunit.h"

// Ore veins and crystals the player works with a pickaxe. A vein gives
// five pieces of its ore once; every third vein of a kind also gives a
// small gem, the two gems of the kind taking turns. The counts run per
// kind for as long as the library is loaded and are not saved: a loaded
// game starts the cycle again.

namespace
{
    // The values index g_arrVeinYields, so they run from zero without gaps, and EVeinKind_Count
    // stays last because it gives the table its size.
    enum EVeinKind
    {
        EVeinKind_Iron,
        EVeinKind_Gold,
        EVeinKind_Obsidian,
        EVeinKind_Count
    };

    struct SVeinYield
    {
        char const * pcOre;
        char const * pcFirstGem;  // at the count 2
        char const * pcSecondGem; // at the count 5
    };

    // Rows stand in the order of EVeinKind. A new kind needs a row here and a case in
    // MiningStrikeCount; without the case it would fall to the default there and share the iron
    // count.
    SVeinYield const g_arrVeinYields[EVeinKind_Count] = {
        {"It_IronOre", "It_Amber_Small", "It_Sapphire_Small"},
        {"It_GoldOre", "It_Emerald_Small", "It_Ruby_Small"},
        {"It_Obsidian", "It_AntimagicCrystal_Small", "It_Diamond_Small"},
    };

    // The strike counts of the kinds, shared by every vein of a kind.
    struct SMiningState
    {
        int g_iIronOreStrikeCount  = 0;
        int g_iGoldOreStrikeCount  = 0;
        int g_iObsidianStrikeCount = 0;
    };

    // A local static is built on the first call, so the state is ready even if it is asked for
    // while other static objects are still being constructed.
    SMiningState & MiningState()
    {
        static SMiningState s_State;
        return s_State;
    }

    // Assigns a fresh state over the old one, which puts the three counts back to zero. The object
    // itself stays in place, so a reference handed out by MiningStrikeCount still points at the
    // live count.
    void ResetMiningState()
    {
        MiningState() = SMiningState();
    }

    gCScriptModuleReset const s_ResetMining(&ResetMiningState);

    // Returns a reference rather than a value: InteractPlayerPickVein moves the cycle on by
    // writing through it.
    int & MiningStrikeCount(EVeinKind a_enuKind)
    {
        SMiningState & State = MiningState();
        switch (a_enuKind)
        {
        case EVeinKind_Gold:
            return State.g_iGoldOreStrikeCount;
        case EVeinKind_Obsidian:
            return State.g_iObsidianStrikeCount;
        // Iron doubles as the default, so there is a count to refer to for whatever value comes
        // in.
        case EVeinKind_Iron:
        default:
            return State.g_iIronOreStrikeCount;
        }
    }

    // The template an item entity stands for: a template entity itself, or
    // the template an entity in the world was made from.
    Template MiningTemplateOf(Entity const & a_Entity)
    {
        if (auto const * pTemplate = dynamic_cast<eCTemplateEntity const *>(a_Entity.GetInstance()))
            return Template(pTemplate);
        return a_Entity.GetTemplate();
    }

    // The order of the tests decides what the player hears. A refusal by CanInteract_Player ends
    // the check without a line from here; then come the used-up vein, the missing skill and the
    // missing pickaxe. A player with neither skill nor pickaxe hears only NoSkillDigger. The
    // result is 1 only when all four tests pass.
    std::intptr_t CanInteract_Player_PickOre(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        static gCScriptByName const s_CanInteract("CanInteract_Player");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (s_CanInteract(Call.Self, Call.Other, 0) == 0)
            return 0;
        // Step 5 of PreInteract_Player_PickOre sets this counter to 1, which closes the vein for
        // later attempts.
        if (PSInteraction(Call.Other).GetInteractionCounter() >= 1)
        {
            PlayerSaySVM(bCString("NothingToGet"), 3);
            return 0;
        }
        if (PSSkills(Call.Self).GetTotal(gESkill_Misc_Mining) <= 0)
        {
            PlayerSaySVMLine(bCString("NoSkillDigger"));
            return 0;
        }
        if (PSInventory(Call.Self).HasItems(Template(bCString("It_Pickaxe")), 1))
            return 1;
        PlayerSaySVMLine(bCString("NoPickaxe"));
        return 0;
    }

    // Script behind MiningGive: Self receives the items, Other says which item, and the last
    // argument is the number of pieces. The result is 1 even when nothing was created, so it can't
    // be used to tell success from failure.
    std::intptr_t CreatePickOreItems(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iCount)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Template const     Item = MiningTemplateOf(Call.Other);
        // The count comes in a pointer-wide integer: kept to what a stack
        // holds.
        int const iCount = a_iCount < 0 ? 0 : a_iCount > 0xffff ? 0xffff : static_cast<int>(a_iCount);
        // The limits are applied before the cast, so a large value can't wrap: 70000 becomes
        // 65535, while -3 becomes 0 and creates nothing.
        if (!Item.IsValid() || iCount <= 0)
            return 1;
        Panelkit::PrintItemLog(Item, iCount);
        PSInventory(Call.Self).CreateItems(Item, iCount, gEStackType_Normal);
        return 1;
    }

    // Gives the player that many of the named template through the script,
    // as every vein does.
    void MiningGive(Entity const & a_Player, char const * a_pcTemplate, int a_iCount)
    {
        static gCScriptByName const s_Create("CreatePickOreItems");
        Template const              Item{bCString(a_pcTemplate)};
        // The template's own instance travels as the Other entity, so MiningTemplateOf in the
        // called script takes its first branch and gets this same template back.
        s_Create(a_Player, Entity(Item.GetInstance()), a_iCount);
    }

    // Runs the approach as steps 0 to 5. TSFalse means that a walk, a tool change or a stroke is
    // still under way and the function has to be entered again; the position is kept in the
    // script's stack, not in local variables. The numbers have to stay consecutive: 0 walks, 1
    // takes the pickaxe, 2 to 4 strike, 5 finishes.
    TSBool PreInteract_Player_PickOre(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Vein   = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            // Named before the walk starts, so the callback is in place while the player is on the
            // way; step 1 replaces it on arrival.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            Panelkit::SetPageMode(4, false);
            Entity::SetCameraTarget(Vein, Vein, false, bCVector(0.0f, 130.0f, 65.0f), false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_fix"), false);
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Vein))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(bCString("It_Pickaxe")), Template()))
                return TSFalse;
        }
        // Three strokes, each in the direction the player faces now.
        for (int iStroke = 2; iStroke <= 4; ++iStroke)
        {
            if (Steps.IsOver())
                return TSTrue;
            // The loop variable is also the step number, so a call that resumes at step 3 skips
            // the stroke of step 2 and goes on with the second one.
            if (Steps.Run(iStroke) && !g_InteractPlay(a_pUnit, Player, None,
                                                      Player.GetAni(g_strAction_PickOre, g_strPhase_Loop,
                                                                    Player.GetCurrentAniDirection(), true, 0, 30)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            // Set only after the last stroke: an approach broken off earlier leaves the vein open
            // for another attempt.
            PSInteraction(Vein).SetInteractionCounter(1);
            g_InteractEndWithoutRoutine(Player);
        }
        return TSTrue;
    }

    // The kind is a template parameter because a registered function receives only the stack and
    // the unit; each kind thus gets a function of its own to register.
    template <EVeinKind KIND>
    TSBool InteractPlayerPickVein(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        SVeinYield const &   Yield = g_arrVeinYields[KIND];
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            MiningGive(Args.Self, Yield.pcOre, 5);
            // The count before this vein picks the branch. Starting from 0, six veins go 0 to 1, 1
            // to 2, 2 to 3 with the first gem, 3 to 4, 4 to 5, and 5 back to 0 with the second
            // gem. The third and the sixth vein therefore carry the gems.
            int & iCount = MiningStrikeCount(KIND);
            if (iCount == 5)
            {
                MiningGive(Args.Self, Yield.pcSecondGem, 1);
                PlayerSaySVMLine(bCString("FoundJewel"));
                iCount = 0;
            }
            else if (iCount == 2)
            {
                MiningGive(Args.Self, Yield.pcFirstGem, 1);
                PlayerSaySVMLine(bCString("FoundJewel"));
                iCount = 3;
            }
            else
            {
                PlayerSaySVM(bCString("FoundOre"), 3);
                ++iCount;
            }
            PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // A crystal yields nothing here: the player speaks a line and the routine goes on, with
    // neither an item created nor a count changed.
    TSBool Interact_Player_Crystal(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            PlayerSaySVMLine(bCString("AntimagicCrystal"));
            PSRoutine(Args.Self).AIContinueRoutine();
        }
        return TSTrue;
    }

    // The string is the name by which a script is found, as CreatePickOreItems is in MiningGive;
    // renaming one means changing its callers too.
    gCScriptRegistration const           s_RegCanInteract_Player_PickOre("CanInteract_Player_PickOre",
                                                                         &CanInteract_Player_PickOre, __FILE__);
    gCScriptRegistration const           s_RegCreatePickOreItems("CreatePickOreItems", &CreatePickOreItems, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInteract_Player_PickOre("PreInteract_Player_PickOre",
                                                                         &PreInteract_Player_PickOre, __FILE__);
    // Iron is registered under the general name PickOre, while gold and obsidian carry their own
    // names. All three run the same template.
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_PickOre("Interact_Player_PickOre", &InteractPlayerPickVein<EVeinKind_Iron>, __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_PickGold("Interact_Player_PickGold", &InteractPlayerPickVein<EVeinKind_Gold>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_PickObsidian("Interact_Player_PickObsidian",
                                                                           &InteractPlayerPickVein<EVeinKind_Obsidian>,
                                                                           __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_Crystal("Interact_Player_Crystal",
                                                                      &Interact_Player_Crystal, __FILE__);
} // namespace

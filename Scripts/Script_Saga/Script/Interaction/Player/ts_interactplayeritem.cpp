/*
 * Runs the player's item actions as resumable scripts: consuming, healing, picking things up,
 * sweeping dust and teleporting. Registration objects bind script names to functions; the
 * CanInteract tests answer 1 or 0, and the AI functions carry out the action. An AI function
 * begins at its top on each call and finds its place through numbered steps kept with the stack.
 * It returns TSFalse while a started animation, walk or command is unfinished and TSTrue at the
 * end. Locals are lost between such calls, so values needed later sit in game variables, in
 * TakeActions or in routine properties.
 */
#include <cstdint>
#include <new>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinteraction.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psitem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptactions.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptevents.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulereset.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "engine/core/ts_locstring.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// What the player eats, drinks and reads from the inventory, and the
// healing potions. A consumable remembers the player's combat mode (the
// routine puts him back into it), gives its bonus and then either is used
// up at once (from the open character page) or eaten with its animation by
// "_AI_Consume"; a healing potion heals the whole party.

namespace
{
    constexpr int g_iItemPageGame      = 1;
    constexpr int g_iItemPageCharacter = 3;

    // The use from the open character page: refused while an NPC attacks
    // the player (the page closes, the camera returns), else the item is
    // used up at once with its use effect. False: the animated use follows.
    bool ConsumeFromCharacterPage(Entity const & a_User, int a_iStack)
    {
        // The None test comes first, so an invalid user is never compared with a missing player.
        // False here means "not handled": the caller goes on to the animated use.
        if (a_User == None || a_User != Entity::GetPlayer() || !Panelkit::IsPageVisible(g_iItemPageCharacter))
            return false;
        // One NPC is enough to refuse, but it must meet three conditions: it is not the user, its
        // AI mode is attack, and its current target is the user. An NPC fighting somebody else
        // does not block the use.
        for (Entity const & Npc : Entity::GetNPCs())
        {
            if (Npc == a_User || PSRoutine(Npc).PropertyAIMode != gEAIMode_Attack ||
                PSNpc(Npc).GetCurrentTarget() != a_User)
                continue;
            Panelkit::PrintGameLog(eCLocString(bCString("GO_YouAreAttacked")).GetText(), 2);
            ChangeAIMode(a_User, gEAIMode_Routine);
            Panelkit::Open(g_iItemPageGame);
            Panelkit::RestoreUserPageMode();
            Entity::SetCameraTarget(a_User, a_User, false, g_vecCameraOffset, false, None, -1.0f);
            // The camera call needs a non-const entity, and a_User is a const reference; the copy
            // stands for the same entity.
            Entity User = a_User;
            User.SetCurrentCameraByName(bCString("cam_normal"), false);
            // True although nothing was used up: the request is dealt with, and the caller must
            // not start the animation after the page has closed.
            return true;
        }
        PSInventory    Inventory(a_User);
        Template const Item = Inventory.GetTemplate(a_iStack);
        // A stack that went meanwhile: nothing to use up, nothing starts.
        if (!Item.IsValid())
            return true;
        // The effect name is put together from the stack's material, so a material X gives
        // "eff_item_X_use_01". This has to run before ConsumeItems, because taking the last piece
        // can leave no stack to ask for its material.
        EffectSystem::StartEffect(bCString("eff_item_") + Inventory.GetEffectMaterial(a_iStack) + bCString("_use_01"),
                                  a_User);
        Inventory.ConsumeItems(a_iStack, 1);
        return true;
    }

    // Counts apples in a game variable and adds 1 strength when the count lands on 11, 21, 31, 41
    // or 51. The tenth apple gives nothing and the eleventh gives the first point; after the fifth
    // point the count still rises without further effect.
    void AppleBonus()
    {
        bCString const strCount("AppleBonus");
        // The variable does not exist before the first apple, so it is created with 1 instead of
        // being read. The value is then read back, which lets both branches share the test below.
        if (InfoSystem::ExistsGameVariable(strCount))
            InfoSystem::SetGameVariable(strCount, InfoSystem::GetGameVariable(strCount) + 1);
        else
            InfoSystem::SetGameVariable(strCount, 1);
        int const iCount = InfoSystem::GetGameVariable(strCount);
        if (iCount != 11 && iCount != 21 && iCount != 31 && iCount != 41 && iCount != 51)
            return;
        PSSkills(Entity::GetPlayer()).SetStrength(1, gESkillModifier_AddValue);
        Panelkit::PrintGameLog(PSSkills::GetName(gESkill_Stat_STR) + bCUnicodeString(u" + 1"), 0);
        PlayerSaySVM(bCString("OpenLock"), 0);
    }

    // The first joint gives 23 experience and later ones give 3. The existence of "firstjoint" is
    // the memory; its value is not looked at.
    void JointBonus()
    {
        bCString const strFirst("firstjoint");
        // Read once, before the variable is set at the end, because the amount, the log text and
        // the final write must all agree on the same answer.
        bool const     bFirst      = !InfoSystem::ExistsGameVariable(strFirst);
        int const      iExperience = bFirst ? 23 : 3;
        PSSkills(Entity::GetPlayer()).SetExperience(iExperience, gESkillModifier_AddValue);
        // The logged number is a literal of its own, not made from iExperience: a changed amount
        // has to be changed here too.
        Panelkit::PrintGameLog(PSSkills::GetName(gESkill_Stat_XP) + bCUnicodeString(bFirst ? u" + 23" : u" + 3"), 0);
        PlayerSaySVM(bCString("Cook"), 3);
        if (bFirst)
            InfoSystem::SetGameVariable(strFirst, 1);
    }

    // Only makes the player speak; no skill or variable changes.
    void StoneplateBonus()
    {
        PlayerSaySVM(bCString("Wisdom"), 3);
    }

    // One row of the table that drives InventoryUseConsumable. Null in the first three fields
    // means that this part is left out, but pAction is dereferenced without a test and must point
    // to a string.
    struct SConsumable
    {
        char const * pcFirstVariable; // set to 1 first, or null
        void (*pfnBonus)();           // or null
        char const *     pcHoldItem;  // held while eating, or null
        bCString const * pAction;
    };

    // The values index g_arrConsumables directly, so both lists must keep the same order. A new
    // kind needs its row at the same position, or the later kinds take their neighbour's data.
    enum EConsumable
    {
        EConsumable_Apple,
        EConsumable_Bread,
        EConsumable_Jar,
        EConsumable_Joint,
        EConsumable_Meat,
        EConsumable_Plant,
        EConsumable_Potion,
        EConsumable_Stew,
        EConsumable_Turkey,
        EConsumable_HarloksStew,
        EConsumable_Stoneplate
    };

    // Example: EConsumable_Turkey is 8, and row 8 holds "It_Chicken" while playing the meat
    // action. Actions are stored as addresses, so the strings are read when an item is used and
    // not while this table is being set up.
    SConsumable const g_arrConsumables[] = {
        {nullptr, &AppleBonus, nullptr, &g_strAction_ConsumeApple},
        {nullptr, nullptr, nullptr, &g_strAction_ConsumeBread},
        {nullptr, nullptr, nullptr, &g_strAction_ConsumeJar},
        {nullptr, &JointBonus, nullptr, &g_strAction_ConsumeJoint},
        {nullptr, nullptr, nullptr, &g_strAction_ConsumeMeat},
        {nullptr, nullptr, "It_Plant_Eat", &g_strAction_ConsumeApple},
        {nullptr, nullptr, nullptr, &g_strAction_ConsumePotion},
        {nullptr, nullptr, "It_Stew", &g_strAction_ConsumeStew},
        {nullptr, nullptr, "It_Chicken", &g_strAction_ConsumeMeat},
        {"Player_EatHarloksStew", nullptr, "It_Stew", &g_strAction_ConsumeStew},
        {nullptr, &StoneplateBonus, nullptr, &g_strAction_None},
    };

    // Shared body of the consumables; KIND picks the row at compile time, and Args.Param is the
    // inventory stack that is being used. Step 0 applies the effects and starts the use, step 1
    // gives the player back to his task.
    template <EConsumable KIND>
    TSBool InventoryUseConsumable(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_Consume("_AI_Consume");
        static gCScriptByName const s_Resume("ResumePlayerTaskAfterInteract");
        SConsumable const &         Consumable = g_arrConsumables[KIND];
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        // Everything that may happen once per item stands inside this step. Outside it, the bonus
        // would be given again whenever the function is called anew while the player is still
        // eating.
        if (Steps.Run(0))
        {
            if (Consumable.pcFirstVariable)
                InfoSystem::SetGameVariable(bCString(Consumable.pcFirstVariable), 1);
            // Stored before anything else can change the mode. It goes into a game variable
            // because a local would be gone by the time the use has ended.
            InfoSystem::SetGameVariable(bCString("InteractCombatMode"), PSCombatSystem(Player).GetCombatMode());
            if (Consumable.pfnBonus)
                Consumable.pfnBonus();
            // -1 stands for no item to hold and is handed on as it is. Otherwise AssureItems gives
            // the stack of the held item, created as a hidden one, and "_AI_Consume" receives its
            // index.
            TSI32 iHold = -1;
            if (Consumable.pcHoldItem)
                iHold =
                    PSInventory(Player).AssureItems(Template(bCString(Consumable.pcHoldItem)), 1, gEStackType_Hidden);
            // On this path the use is finished within this one call: the interaction is ended
            // here, and neither "_AI_Consume" nor the resume script of step 1 runs.
            if (ConsumeFromCharacterPage(Player, Args.Param))
            {
                PSInteraction(Player).EndInteraction();
                return TSTrue;
            }
            // The record can come back null when memory is short, hence the test before Set. It
            // carries the player, the action, the stack to use up and the stack to hold.
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Consume>();
            if (pRecord)
                pRecord->Set(Player, *Consumable.pAction, Args.Param, iHold);
            // If the command finishes at once, control falls through to step 1 in the same call;
            // otherwise TSFalse leaves the rest to a later call.
            if (!s_Consume(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Reached when "_AI_Consume" is done. Stopping through IsOver above skips this resume.
        if (Steps.Run(1))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

    std::intptr_t HealParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                            std::intptr_t a_iArgument)
    {
        // Wraps the raw self and other pointers as entities; the party is looked up from
        // Call.Self, which InventoryUseHeal sets to the player. The result is 0 for an amount of
        // zero or less or for an empty party, else 1.
        gSScriptCall const        Call(a_pUnit, a_pSelf, a_pOther);
        std::vector<Entity> const arrMembers = PSParty(Call.Self).GetPartyMembers(true);
        if (a_iArgument <= 0 || arrMembers.empty())
            return 0;
        // Heals beyond any hit points a character can have are cut there.
        int const          iAmount  = a_iArgument > 1000000 ? 1000000 : static_cast<int>(a_iArgument);
        // The bounds are exclusive, so the three potions fall into three different effects: 50 is
        // not above 50 and takes the small one, 100 takes the medium one, 150 the full one.
        char const * const pcEffect = iAmount > 100  ? "eff_magic_heal_target_01"
                                      : iAmount > 50 ? "eff_magic_heal_target_medium_01"
                                                     : "eff_magic_heal_target_small_01";
        // The amount is given in full to the members, not divided among them: a potion of 100 adds
        // 100 to each. A member without valid skills gets no hit points but still shows the
        // effect.
        for (Entity const & Member : arrMembers)
        {
            PSSkills Skills(Member);
            if (Skills.IsValid())
                Skills.SetHitPoints(iAmount, gESkillModifier_AddValue);
            EffectSystem::StartEffect(bCString(pcEffect), Member);
        }
        return 1;
    }

    // Amount and animation of one healing potion; the amount also decides which effect HealParty
    // shows.
    struct SHealPotion
    {
        int              iAmount;
        bCString const * pAction;
    };

    // Indexed by the POTION argument of InventoryUseHeal: 0 is minor, 1 medium, 2 the strongest.
    // The registrations below use these numbers, so the order must not change.
    SHealPotion const g_arrHealPotions[] = {
        {50, &g_strAction_MinorHeal}, {100, &g_strAction_MediumHeal}, {150, &g_strAction_Heal}};

    // Shared body of the three healing potions. The healing and the use of the potion happen in
    // step 0, before the animation, so a broken-off animation changes neither.
    template <int POTION>
    TSBool InventoryUseHeal(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_Heal("HealParty");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        SHealPotion const &         Potion = g_arrHealPotions[POTION];
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The game page is opened first, which takes the player out of the inventory before
            // the animation plays.
            Panelkit::Open(g_iItemPageGame);
            Panelkit::RestoreUserPageMode();
            // Called through its registered name, with the amount as the integer argument. This
            // reaches HealParty above with the player as self.
            s_Heal(Player, None, Potion.iAmount);
            PSCastInfo::ConsumeStack(Player, Args.Param);
            bCString const strAni = Player.GetOverlayAni(*Potion.pAction, 0, g_strPhase_Begin, 0);
            if (!g_AIPlay(a_pUnit, Player, None, strAni, false, 1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

// The name is used twice, as the script name through #NAME and as part of the variable name, so
// the two cannot drift apart. The macro brings its own semicolon, which is why the lines below
// have none.
#define TS_CONSUMABLE(NAME, KIND)                                                                                      \
    gCScriptAIFunctionRegistration const s_Reg##NAME(#NAME, &InventoryUseConsumable<KIND>, __FILE__);
    TS_CONSUMABLE(InventoryUse_Player_ConsumeApple, EConsumable_Apple)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeBread, EConsumable_Bread)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeJar, EConsumable_Jar)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeJoint, EConsumable_Joint)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeMeat, EConsumable_Meat)
    TS_CONSUMABLE(InventoryUse_Player_ConsumePlant, EConsumable_Plant)
    TS_CONSUMABLE(InventoryUse_Player_ConsumePotion, EConsumable_Potion)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeStew, EConsumable_Stew)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeTurkey, EConsumable_Turkey)
    TS_CONSUMABLE(InventoryUse_Player_ConsumeHarloksStew, EConsumable_HarloksStew)
    TS_CONSUMABLE(InventoryUse_Player_Stoneplate, EConsumable_Stoneplate)
#undef TS_CONSUMABLE

    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_HealMinor("InventoryUse_Player_HealMinor",
                                                                            &InventoryUseHeal<0>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_HealMedium("InventoryUse_Player_HealMedium",
                                                                             &InventoryUseHeal<1>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_HealEnhanced("InventoryUse_Player_HealEnhanced",
                                                                               &InventoryUseHeal<2>, __FILE__);
    // HealParty is registered as a plain script, not as an AI function: it runs through in one
    // call and has no steps. The name must match the one that InventoryUseHeal calls.
    gCScriptRegistration const           s_RegHealParty("HealParty", &HealParty, __FILE__);

    // --- taking items from the world: the tests ---

    std::intptr_t CanInteract_Player_TakeItem_NotInSlot(gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                                        void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Allows the take, with 1, only for an item that is not attached to a slot.
        return PSInteraction(Call.Other).IsAttachedToSlot() ? 0 : 1;
    }

    std::intptr_t CanInteract_Player_TakeItem_TorchBurning(gCScriptProcessingUnit * a_pUnit, void * a_pSelf,
                                                           void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Without the None test, a missing target would count as the burning torch whenever there
        // is no world torch either, since both would be None.
        return Call.Other != None && Call.Other == Entity::GetWorldTorch() ? 1 : 0;
    }

    // Sweeping needs at least one "It_Broom" in the inventory. The refusal is spoken here, so
    // calling this test has an audible effect and is more than a silent query.
    std::intptr_t CanInteract_Player_TakeDust(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                              std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (PSInventory(Call.Self).HasItems(Template(bCString("It_Broom")), 1))
            return 1;
        PlayerSaySVMLine(bCString("NoBroom"));
        return 0;
    }

    // The story needs these on their altars: taken from there, the player
    // refuses.
    char const * const g_arrTakeAltars[] = {
        "Object_EVT_Altar_Oldmine",
        "Object_EVT_Altar_TitanDungeon_Lord_01",
        "Object_EVT_Altar_TitanDungeon_Lord_02",
        "Object_EVT_Altar_TitanDungeon_Lord_03",
        "Object_EVT_Altar_TitanDungeon_Lord_04",
        "Object_EVT_Altar_VulcanTemple_Breakthrough",
    };

    // Refuses with speech and a log line only while the item is attached to the altar named at
    // index ALTAR. The same item lying free or attached to another object may be taken, so the
    // check is about the place and not about the item.
    template <int ALTAR>
    std::intptr_t CanInteractTakeFromAltar(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity const       Altar = PSInteraction(Call.Other).GetSlotAttachedTo();
        if (Altar == None || Altar.GetName() != bCString(g_arrTakeAltars[ALTAR]))
            return 1;
        PlayerSaySVM(bCString("BadIdea"), 1);
        Panelkit::PrintGameLog(eCLocString(bCString("STORY_BadIdea")).GetText(), 1, false);
        return 0;
    }

    gCScriptRegistration const s_RegCanInteract_Player_TakeItem_NotInSlot("CanInteract_Player_TakeItem_NotInSlot",
                                                                          &CanInteract_Player_TakeItem_NotInSlot,
                                                                          __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_TakeItem_TorchBurning("CanInteract_Player_TakeItem_TorchBurning",
                                                                             &CanInteract_Player_TakeItem_TorchBurning,
                                                                             __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_TakeDust("CanInteract_Player_TakeDust",
                                                                &CanInteract_Player_TakeDust, __FILE__);
    // The template number is the index into g_arrTakeAltars. For example, the Skull_UndeadPriest
    // test uses 3 and so guards "Object_EVT_Altar_TitanDungeon_Lord_03"; inserting a name in the
    // middle of that list would shift the later tests to wrong altars.
    gCScriptRegistration const s_RegCanInteract_Player_TakeItem_Bust_Oldmine("CanInteract_Player_TakeItem_Bust_Oldmine",
                                                                             &CanInteractTakeFromAltar<0>, __FILE__);
    gCScriptRegistration const
        s_RegCanInteract_Player_TakeItem_Skull_Titanlord("CanInteract_Player_TakeItem_Skull_Titanlord",
                                                         &CanInteractTakeFromAltar<1>, __FILE__);
    gCScriptRegistration const
        s_RegCanInteract_Player_TakeItem_Skull_UndeadWarrior("CanInteract_Player_TakeItem_Skull_UndeadWarrior",
                                                             &CanInteractTakeFromAltar<2>, __FILE__);
    gCScriptRegistration const
        s_RegCanInteract_Player_TakeItem_Skull_UndeadPriest("CanInteract_Player_TakeItem_Skull_UndeadPriest",
                                                            &CanInteractTakeFromAltar<3>, __FILE__);
    gCScriptRegistration const
        s_RegCanInteract_Player_TakeItem_Skull_UndeadBeast("CanInteract_Player_TakeItem_Skull_UndeadBeast",
                                                           &CanInteractTakeFromAltar<4>, __FILE__);
    gCScriptRegistration const s_RegCanInteract_Player_TakeItem_VulcanTemple_Breakthrough(
        "CanInteract_Player_TakeItem_VulcanTemple_Breakthrough", &CanInteractTakeFromAltar<5>, __FILE__);
    // --- taking items from the world: the take sequences ---

    // The actions chosen when a take starts, read again when it ends
    // (frames later); the last ones stay until the next take.
    struct STakeActions
    {
        bCString m_strTakeItemAction;
        bCString m_strTakeTorchAction;
    };

    // The object is built on the first call, so it is ready no matter in which order the static
    // objects of the program are set up. There is one instance for all takes; item and torch takes
    // write different members of it.
    STakeActions & TakeActions()
    {
        static STakeActions s_Actions;
        return s_Actions;
    }

    // Puts both actions back to empty strings, so that no choice survives a module reset.
    void ResetTakeActions()
    {
        TakeActions() = STakeActions();
    }

    gCScriptModuleReset const s_ResetTakeActions(&ResetTakeActions);

    // Up to 50 above the player an item is taken low, else reached for.
    bool IsLowTake(Entity const & a_Player, Entity const & a_Item)
    {
        // Uses the height part of the direction from player to item. An item lying below the
        // player gives a negative value and counts as low; exactly 50 is still low, 51 is reached
        // for.
        return a_Player.GetDirectionTo(a_Item).GetY() <= 50.0f;
    }

    // Builds the name from the stored action, so the end phase matches the begin phase.
    // InteractTake must have set the action in step 1 before this is called.
    bCString TakeItemAni(Entity const & a_Player, bCString const & a_strPhase)
    {
        constexpr int iUseTypeTorch = 16;
        // A left-hand stack of -1 means the hand is empty and gives use type 0; any other index
        // gives 16, which selects the animation for a carried torch.
        int const     iLeftUse      = PSInventory(a_Player).GetLeftHoldStack() != -1 ? iUseTypeTorch : 0;
        return a_Player.GetAni(TakeActions().m_strTakeItemAction, iLeftUse, 0, a_strPhase, 1, false, 0, 30, false);
    }

    bCString TakeTorchAni(Entity const & a_Player, bCString const & a_strPhase)
    {
        return a_Player.GetAni(TakeActions().m_strTakeTorchAction, a_strPhase, 1, false, 0, 30);
    }

    // Must run while the item entity can still be asked for its material, that is, before the item
    // goes into the inventory. The effect plays at the player, not at the item.
    void StartTransferEffect(Entity const & a_Player, Entity const & a_Item)
    {
        EffectSystem::StartEffect(bCString("eff_item_") + PSItem(a_Item).GetEffectMaterial() + bCString("_transfer_01"),
                                  a_Player);
    }

    // The item is the player's now: the function's own record no longer
    // names it (a missing record is not written), and the use ends.
    void ForgetTakenItem(bTObjStack<gScriptRunTimeSingleState> & a_Stack, Entity const & a_Player)
    {
        // The count is tested before Top, which needs an entry to return. The cast gives null for
        // a record of another type, and then only the interaction is ended.
        auto * pArgs = a_Stack.GetCount() ? dynamic_cast<gSAIScriptArgs *>(a_Stack.Top().m_pArguments) : nullptr;
        if (pArgs)
            pArgs->OtherProxy = eCEntityProxy();
        PSInteraction(a_Player).EndInteraction();
    }

    // Shared take sequence: slow down, bend or reach, put the item away, resume. TORCH true
    // carries the item on as the burning torch in the left hand; false stores it and lets NPCs
    // judge the theft.
    template <bool TORCH>
    TSBool InteractTake(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_SlowDown("SlowDown");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        static gCScriptByName const s_OnTorchUpdate("OnTorchUpdate");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        Entity const &              Item   = Args.Other;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (!TORCH)
                Tutorial::StopEvent(bCString("takeitem"), true);
            // The command gets a new record naming the player alone. With nothrow, a failed
            // allocation passes null instead of throwing through the script.
            if (!s_SlowDown(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr, 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_normal_fixnosync"), false);
            // The height is judged once, here. In step 2 the item leaves the world and could no
            // longer be measured, so the chosen action is kept in TakeActions.
            bool const bLow = IsLowTake(Player, Item);
            if (TORCH)
                TakeActions().m_strTakeTorchAction = bCString(bLow ? "TakeTorch" : "ReachTorch");
            else
                TakeActions().m_strTakeItemAction = bLow ? g_strAction_Take : g_strAction_Reach;
            bCString const strAni =
                TORCH ? TakeTorchAni(Player, g_strPhase_Begin) : TakeItemAni(Player, g_strPhase_Begin);
            if (!g_InteractPlay(a_pUnit, Player, None, strAni))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // The begin animation is over and the hand is at the item. The order inside matters:
        // effect and theft report still need the item in the world, then it is inserted, and last
        // the record is cleared.
        if (Steps.Run(2))
        {
            StartTransferEffect(Player, Item);
            PSInventory Inventory(Player);
            if (TORCH)
            {
                // InsertStack returns the index of the new stack, which HoldLeftStack puts
                // straight into the left hand. Only then does GetLeftHandItem name the torch, and
                // "OnTorchUpdate" runs after the world torch has been set.
                Inventory.HoldLeftStack(Inventory.InsertStack(Item));
                Entity::SetWorldTorch(Inventory.GetLeftHandItem());
                s_OnTorchUpdate(Player, None, 0);
            }
            else
            {
                // Told to the NPCs before the insertion, with the item itself as the subject.
                gSAIReaction::GetCurrent().BroadcastToNPCs(Item, g_ScriptOf("AssessTheft"));
                Inventory.InsertStack(Item);
            }
            // From here on, a later call of this function reads an empty other entity from its
            // record, so step 3 must not use Item.
            ForgetTakenItem(a_Stack, Player);
            bCString const strAni = TORCH ? TakeTorchAni(Player, g_strPhase_End) : TakeItemAni(Player, g_strPhase_End);
            if (!g_InteractPlay(a_pUnit, Player, None, strAni))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

    // Sweeps up dust in nine steps: walk there, take the broom, four animations, collect, put the
    // broom away, continue the routine. CanInteract_Player_TakeDust tests for the broom
    // beforehand; this function does not test again.
    TSBool Interact_Player_TakeDust(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        gSInteractArgs const Args(a_Stack);
        Entity const &       Player = Args.Self;
        Entity const &       Dust   = Args.Other;
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0))
        {
            Entity::SetCameraTarget(Player, None, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_interact_free"), false);
            // The cancel callback holds for the walk only. Step 1 clears it, so once the player
            // has arrived it can no longer break off the sweeping.
            PSRoutine(Player).AISetLocalCallback(bCString("OnPlayerInteract_Cancel"));
            if (!g_InteractGoto(a_Stack, a_pUnit, Player, Dust))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Player).AISetLocalCallback(bCString());
            if (!g_InteractHoldTools(a_Stack, a_pUnit, Player, Template(bCString("It_Broom")), Template(bCString(""))))
                return TSFalse;
        }
        // Begin, then three sweeps.
        bCString const * const arrSweep[] = {&g_strPhase_Begin, &g_strPhase_Loop, &g_strPhase_Loop, &g_strPhase_Loop};
        // The loop takes up steps 2 to 5, with i = 0 for the begin phase and i = 3 for the last
        // sweep at step 5. On a later call the finished rounds are passed over, because Run is
        // false for them. Changing the number of sweeps moves the fixed numbers 6, 7 and 8 below.
        for (TSI32 i = 0; i < 4; ++i)
        {
            if (Steps.IsOver())
                return TSTrue;
            if (Steps.Run(2 + i) &&
                !g_InteractPlay(a_pUnit, Player, None,
                                Player.GetAni(g_strAction_CleanFloor, *arrSweep[i], 1, false, 0, 30)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(6))
        {
            // Same order as in InteractTake: the effect reads the dust's material before the dust
            // is put into the inventory and forgotten.
            StartTransferEffect(Player, Dust);
            PSInventory(Player).InsertStack(Dust);
            ForgetTakenItem(a_Stack, Player);
            if (!g_InteractPlay(a_pUnit, Player, None,
                                Player.GetAni(g_strAction_CleanFloor, g_strPhase_End, 1, false, 0, 30)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(7))
        {
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Entity Camera = Player;
            Camera.SetCurrentCameraByName(bCString("cam_normal"), true);
            if (!g_InteractEmptyHands(a_Stack, a_pUnit, Player))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        // Ends by continuing the player's routine directly instead of calling "ResumePlayerTask"
        // as the takes above do.
        if (Steps.Run(8))
            PSRoutine(Player).AIContinueRoutine();
        return TSTrue;
    }

    // The shield and the helm of the Titan altars: the altar's converter
    // first, then the take.
    template <bool SHIELD>
    TSBool InteractTakeTitanPiece(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // This is InteractTake<false> under its registered name, so the whole take runs nested as
        // step 0 of this function.
        static gCAICommand const    s_Take("Interact_Player_TakeItem");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        gSInteractArgs const        Args(a_Stack);
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // SHIELD picks the right converter, the helm the left one. The trigger stands inside
            // step 0 and so fires once, not on each call while the take is running.
            Entity::GetEntity(bCString(SHIELD ? "EVT_Converter_Altar_BD_VulcanRight_MainRoom"
                                              : "EVT_Converter_Altar_BD_VulcanLeft_MainRoom"))
                .Trigger(None);
            // Passes on the same player and item in a new record. The nested take clears the item
            // from its own record, not from this one.
            if (!s_Take(a_Stack, a_pUnit,
                        new (std::nothrow) gSAIScriptArgs(Args.Self.GetInstance(), Args.Other.GetInstance(), 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
            s_Resume(Args.Self, None, 0);
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_RegInteract_Player_TakeItem("Interact_Player_TakeItem", &InteractTake<false>,
                                                                       __FILE__);
    gCScriptAIFunctionRegistration const
        s_RegInteract_Player_TakeItem_TorchBurning("Interact_Player_TakeItem_TorchBurning", &InteractTake<true>,
                                                   __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_TakeDust("Interact_Player_TakeDust",
                                                                       &Interact_Player_TakeDust, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_TakeTitanShield("Interact_Player_TakeTitanShield",
                                                                              &InteractTakeTitanPiece<true>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInteract_Player_TakeTitanHelm("Interact_Player_TakeTitanHelm",
                                                                            &InteractTakeTitanPiece<false>, __FILE__);
} // namespace

// --- the teleport spell --------------------------------------------------------------------------------
//
// A teleport item names its destination entity in its cast information;
// the player is moved onto it through an animation and a white screen. The
// item is not used up. Refused while the player fights the Titan or when
// the destination is not in the world.

namespace
{
    // The name comes from the cast information of the item's template. An empty name gives None
    // without a search, the same result the caller handles for a destination that is not found.
    Entity TeleportDestination(Entity const & a_Player, int a_iStack)
    {
        Template const Item    = PSInventory(a_Player).GetTemplateItem(a_iStack);
        bCString const strName = PSCastInfo(Item).GetCastInfo();
        return strName.IsEmpty() ? None : Entity::GetEntity(strName);
    }

    // Speaks, logs and resumes the player's task in one go. The caller must return TSTrue right
    // after it, since the later steps would resume him again.
    void TeleportRefuse(Entity const & a_Player)
    {
        static gCScriptByName const s_Resume("ResumePlayerTask");
        PlayerSaySVM(bCString("BadIdea"), 1);
        Panelkit::PrintGameLog(eCLocString(bCString("STORY_BadIdea")).GetText(), 1, false);
        s_Resume(a_Player, None, 0);
    }

    bCString TeleportAni(Entity const & a_Player, bCString const & a_strPhase)
    {
        return a_Player.GetAni(bCString("Teleport"), a_strPhase, 1, false, 0, 30);
    }

    TSBool InventoryUse_Player_Teleport(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                        gCScriptProcessingUnit *                a_pUnit)
    {
        static gCAICommand const    s_DropTorch("DropTorch");
        static gCScriptByName const s_WaitParty("WaitAllPlayerParty");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        gSInteractArgs const        Args(a_Stack);
        // A copy and not a const reference as elsewhere, because the camera, animation and move
        // calls below need a non-const entity.
        Entity                      Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The mere existence of the variable refuses the spell; its value does not matter.
            // Tested before page and camera are touched.
            if (InfoSystem::ExistsGameVariable(bCString("Player_FightingTitan")))
            {
                TeleportRefuse(Player);
                return TSTrue;
            }
            Panelkit::Open(gEHudPage_Game);
            Panelkit::SetPageMode(2, false);
            Entity::SetCameraTarget(Player, None, false, g_vecCameraOffset, false, None, -1.0f);
            Player.SetCurrentCameraByName(bCString("cam_interact_free"), false);
            // Looked up here only to refuse early; the result is not kept, and step 4 looks again.
            if (TeleportDestination(Player, Args.Param) == None)
            {
                TeleportRefuse(Player);
                return TSTrue;
            }
            if (!s_DropTorch(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr, 0)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            s_WaitParty(None, None, 0);
            PSRoutine Routine(Player);
            // The current mode is saved before it is overwritten with talk. It lies in the routine
            // because step 5, several calls later, has to restore it.
            Routine.PropertyLastAIMode = static_cast<gEAIMode>(Routine.PropertyAIMode);
            Routine.PropertyAIMode     = gEAIMode_Talk;
            if (!g_AIPlay(a_pUnit, Player, None, TeleportAni(Player, g_strPhase_Begin), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            // The looping animation is only started, not waited for; the wait below sets how long
            // this step lasts.
            Player.StartPlayAni(TeleportAni(Player, g_strPhase_Loop), -1, false, 1.0f, true, 0);
            if (!g_AIWait(a_pUnit, Player, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(3))
        {
            // The white screen goes up one step ahead of the move, and the wait gives it time to
            // cover the view before the player changes place.
            EffectSystem::StartImageEffect(bCString("OverlayWhiteScreen"), 0.0f, 1.0f, 1.0f);
            if (!g_AIWait(a_pUnit, Player, 1000))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(4))
        {
            // The destination may have gone since the first look: the move
            // is left out and the camera still comes back.
            Entity const Destination = TeleportDestination(Player, Args.Param);
            // Move, camera change and prefetch all happen before StopImageEffect, so the jump and
            // the loading of the new surroundings stay behind the white screen.
            if (Destination != None)
                Player.MoveTo(Destination.GetPose());
            Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
            Player.SetCurrentCameraByName(bCString("cam_normal_fix"), true);
            World::Prefetch();
            EffectSystem::StopImageEffect();
            if (!g_AIPlay(a_pUnit, Player, None, TeleportAni(Player, g_strPhase_End), false, 1.0f))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(5))
        {
            PSRoutine Routine(Player);
            // Restores the mode saved in step 1 before the task resumes, so the resumed task does
            // not find the player in talk mode.
            Routine.PropertyAIMode = static_cast<gEAIMode>(Routine.PropertyLastAIMode);
            s_Resume(Player, None, 0);
        }
        return TSTrue;
    }

    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Teleport("InventoryUse_Player_Teleport",
                                                                           &InventoryUse_Player_Teleport, __FILE__);
} // namespace

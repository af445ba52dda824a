/*
 * Registers the script functions that test and carry out the use of spells from the player's
 * inventory. The tests return 1 or 0 and reach one another by registered name: the inventory test
 * asks CanCast, which asks IsInAntiMagicZone, so a refusal can be told to the player on the way.
 * The use functions read their arguments from the script state stack and divide their work into
 * numbered steps, with whatever must follow a wait, an AI command or an animation placed in a
 * later step. The status spells share one template whose argument picks a table row; that row
 * decides the panel, camera, animation and the order of consuming and starting.
 */
#include <cstdint>
#include <new>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscastinfo.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/core/ts_locstring.h"
#include "game/inventory/ts_inventory_ps.h"
#include "game/script/ts_argsforscriptbase.h"
#include "game/script/ts_scriptprocessingunit.h"

// Spells and magic from the inventory: whether the player may use a spell
// (cast information, the interface's own test, mana, no anti-magic area),
// putting a spell or crystal into the casting slots, the timed special
// status effects and the transformations, and the magic light.

namespace
{
    // Cast to gEEquipSlot in InventoryUseSlot: the CAST variant equips to slot 10, the other
    // variant to slot 11.
    constexpr int g_iSpellCastSlot  = 10;
    constexpr int g_iSpellMagicSlot = 11;
    // The panel page that the light and every status spell with a page setting open before they
    // change the page mode.
    constexpr int g_iSpellPageGame  = 1;

    // Not a silent query: a return of 1 has already written to the game log and made the player
    // speak. Calling it twice for one attempt would tell the player twice. The entity tested is
    // Self, so a caller may pass an item instead of a caster, as the telekinesis pull does.
    std::intptr_t IsInAntiMagicZone(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // An empty Self counts as outside any such area, and the test for None comes first so that
        // the area is not asked of an empty entity.
        if (Call.Self == None || !Call.Self.IsInAreaWithProperty(bCString("Antimagic")))
            return 0;
        Panelkit::PrintGameLog(eCLocString(bCString("HUD2_MagicFail_Antimagic")).GetText(), 2);
        PlayerSaySVMLine(bCString("Antimagic"));
        return 1;
    }

    // Self is the caster and Other the spell. The refusals are ordered: an entity without cast
    // information fails silently, an anti-magic area fails with the message of IsInAntiMagicZone,
    // and only a spell that gets past both can produce the mana message. The player therefore
    // hears one reason per call at most.
    std::intptr_t CanCast(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_AntiMagic("IsInAntiMagicZone");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        PSCastInfo const            Spell(Call.Other);
        // The validity test stands first, so an Other that is no spell does not set off the
        // anti-magic message.
        if (!Spell.IsValid() || s_AntiMagic(Call.Self, None, 0) == 1)
            return 0;
        if (Spell.CanCast(Call.Self))
            return 1;
        PlayerSaySVM(bCString("NoMana"), 3);
        Panelkit::PrintGameLog(eCLocString(bCString("GO_NoMana00")).GetText(), 1, true);
        return 0;
    }

    // Every condition is asked (each may tell the player why), then all
    // must hold.
    template <bool ASK_MANA>
    std::intptr_t CanInventoryUseSpell(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                       std::intptr_t a_iStack)
    {
        // ASK_MANA decides whether CanCast is called at all. Since CanCast also holds the
        // anti-magic test, the variant with false skips both the mana and the area, and rests on
        // the cast information and GUI_CanUse_Item alone.
        static gCScriptByName const s_CanUse("GUI_CanUse_Item");
        static gCScriptByName const s_CanCast("CanCast");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        bool const                  bCastInfo = PSCastInfo(Call.Other).IsValid();
        bool const                  bCanUse   = s_CanUse(Call.Self, Call.Other, a_iStack) != 0;
        // Stored in its own variable, not chained onto the tests above: with && between the calls,
        // a failed GUI_CanUse_Item would keep CanCast from running and from giving its message.
        bool const                  bCanCast  = !ASK_MANA || s_CanCast(Call.Self, Call.Other, 0) != 0;
        return bCastInfo && bCanUse && bCanCast ? 1 : 0;
    }

    // Puts the stack named by Args.Param into a casting slot and sends the player into the
    // matching AI state: PS_Cast for CAST, PS_Magic otherwise. All the work is in step 0, and it
    // finishes with TSTrue even when Self is None and nothing was done.
    template <bool CAST>
    TSBool InventoryUseSlot(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit *)
    {
        gSInteractArgs const Args(a_Stack);
        gCScriptSteps        Steps(a_Stack);
        if (Steps.Run(0) && Args.Self != None)
        {
            // Without an inventory component the equipping is left out, yet the AI state below is
            // still started.
            if (gCInventory_PS * pInventory = PSInventory(Args.Self).GetComponent())
                pInventory->EquipStackToSlot(Args.Param,
                                             static_cast<gEEquipSlot>(CAST ? g_iSpellCastSlot : g_iSpellMagicSlot));
            // The combat mode is saved before StartAIState, so the value kept in
            // InteractCombatMode is the one from before the casting state begins. The PS_Magic
            // variant leaves the variable untouched.
            if (CAST)
                InfoSystem::SetGameVariable(bCString("InteractCombatMode"), PSCombatSystem(Args.Self).GetCombatMode());
            StartAIState(Args.Self, None, gEAIMode_Routine, bCString(CAST ? "PS_Cast" : "PS_Magic"));
        }
        return TSTrue;
    }

    // Brings the player to rest before a transformation: step 0 waits if the player is moving,
    // step 1 stops the movement and runs the hold command. The hold has to succeed before this
    // reports TSTrue.
    TSBool PreInventoryUse_Player_Transform(bTObjStack<gScriptRunTimeSingleState> & a_Stack,
                                            gCScriptProcessingUnit *                a_pUnit)
    {
        static gCAICommand const s_Hold("_AI_HoldInventoryItems");
        gSInteractArgs const     Args(a_Stack);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            bCVector const vecVelocity = Args.Self.GetVelocity();
            // Each component is compared with exactly zero, so even a tiny remaining speed counts
            // as moving. A velocity of (0, 0, 0) skips the wait of 100.
            bool const bMoving = vecVelocity.GetX() != 0.0f || vecVelocity.GetY() != 0.0f || vecVelocity.GetZ() != 0.0f;
            if (bMoving && !g_AIWait(a_pUnit, Args.Self, 100))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSCharacterMovement(Args.Self).StopMovement();
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // The record comes from an allocation that may give null, so it is filled only when it
            // exists.
            if (pRecord)
                pRecord->Set(Args.Self, -1, -1, false);
            if (!s_Hold(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // What happens to the panel in step 0. None leaves it alone; the other two open the game page
    // first, then either set page mode 4 or restore the page mode of the user.
    enum ESpellPage
    {
        ESpellPage_None,
        ESpellPage_GameUserMin,
        ESpellPage_GameRestore
    };

    // When the effect starts relative to using up the stack. The first two both happen in step 0,
    // before any animation; the third consumes in step 0 but starts the effect in step 1.
    enum ESpellOrder
    {
        ESpellOrder_ConsumeThenStart,
        ESpellOrder_StartThenConsume,
        ESpellOrder_ConsumeThenStartAfter // the start after the animation
    };

    // One row describes one status spell completely, except for the camera return that
    // InventoryUseStatusSpell ties to row 2.
    struct SStatusSpell
    {
        ESpellPage       enuPage;
        ESpellOrder      enuOrder;
        // Name of the registered script that starts the effect; it is looked up when the spell is
        // used.
        char const *     pcStart;
        // Handed to the start script as its integer parameter.
        int              iDuration;
        // A pointer, so the table stores only an address and does not read the string during
        // static initialisation. The string is read when the spell is used.
        bCString const * pAction; // null: no animation
        // Selects GetOverlayAni instead of GetAni for the animation name, and is passed on to
        // g_AIPlay as well, so both agree on the kind of animation.
        bool             bOverlay;
        bool             bCamera; // the transformation's free camera
    };

    // Must outlive the table, which keeps its address.
    bCString const g_strSpellSprint("Sprint");

    // The position of a row is its identity: the registrations below use the index as template
    // argument, so InventoryUseStatusSpell<3> is the sprint row with StartSprinting and 60.
    // Inserting or moving a row means changing those indices and the test for row 2 in step 1.
    SStatusSpell const g_arrStatusSpells[] = {
        {ESpellPage_None, ESpellOrder_ConsumeThenStart, "StartLevitating", 180, nullptr, false, false},
        {ESpellPage_GameUserMin, ESpellOrder_ConsumeThenStartAfter, "StartTransformNautilus", 180,
         &g_strAction_TransformNautilus, false, true},
        {ESpellPage_GameUserMin, ESpellOrder_ConsumeThenStartAfter, "StartTransformBeast", 180,
         &g_strAction_TransformBeast, false, true},
        {ESpellPage_GameRestore, ESpellOrder_ConsumeThenStart, "StartSprinting", 60, &g_strSpellSprint, true, false},
        {ESpellPage_GameRestore, ESpellOrder_StartThenConsume, "StartProtection", 180, &g_strAction_Protection, true,
         false},
        {ESpellPage_GameRestore, ESpellOrder_StartThenConsume, "StartBerserker", 60, &g_strAction_Berserker, true,
         false},
    };

    void SpellStart(SStatusSpell const & a_Spell, Entity const & a_Player)
    {
        // Deliberately built on each call: this function serves all rows, and a static object
        // would keep the name of whichever spell was used first.
        gCScriptByName const Start(a_Spell.pcStart);
        Start(a_Player, None, a_Spell.iDuration);
    }

    // Step 0 sets up panel and camera, consumes the stack and begins the animation; step 1 does
    // what follows it. Row 0 has no animation and ends within step 0. Row 1, for example, opens
    // the page, sets mode 4, stops the special effect, frees the camera, consumes the stack and
    // plays its animation, and only then calls StartTransformNautilus with 180.
    template <int SPELL>
    TSBool InventoryUseStatusSpell(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_StopSpecial("StopStatusEffectSpecial");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        SStatusSpell const &        Spell = g_arrStatusSpells[SPELL];
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            if (Spell.enuPage != ESpellPage_None)
            {
                Panelkit::Open(g_iSpellPageGame);
                if (Spell.enuPage == ESpellPage_GameUserMin)
                    Panelkit::SetPageMode(4, false);
                else
                    Panelkit::RestoreUserPageMode();
            }
            // Comes before every possible SpellStart, in all three orders, so that it cannot act
            // on the effect this spell is about to start.
            s_StopSpecial(Player, None, 0);
            if (Spell.bCamera)
            {
                Entity::SetCameraTarget(Player, None, false, g_vecCameraOffset, false, None, -1.0f);
                Entity Camera = Player;
                Camera.SetCurrentCameraByName(bCString("cam_interact_free"), false);
            }
            if (Spell.enuOrder == ESpellOrder_StartThenConsume)
                SpellStart(Spell, Player);
            // Args.Param names the stack to use up. For the transformations this happens before
            // the animation, so the item is already spent when the effect starts in step 1.
            PSCastInfo::ConsumeStack(Player, Args.Param);
            if (Spell.enuOrder == ESpellOrder_ConsumeThenStart)
                SpellStart(Spell, Player);
            // Has to return here: below, pAction is dereferenced, and step 1 would resume the
            // player's task a second time.
            if (!Spell.pAction)
            {
                s_Resume(Player, None, 0);
                return TSTrue;
            }
            bCString const strAni = Spell.bOverlay ? Player.GetOverlayAni(*Spell.pAction, 0, g_strPhase_Begin, 0)
                                                   : Player.GetAni(*Spell.pAction, g_strPhase_Begin, 1, false, 0, 30);
            if (!g_AIPlay(a_pUnit, Player, None, strAni, false, 1.0f, Spell.bOverlay))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            // The other two orders have already started their effect in step 0; without this test
            // they would start it twice.
            if (Spell.enuOrder == ESpellOrder_ConsumeThenStartAfter)
                SpellStart(Spell, Player);
            // Row 1 also takes the free camera in step 0, but this function switches the camera
            // back for row 2 only.
            if (SPELL == 2) // the beast's camera back on the player
            {
                Entity Hero = Entity::GetPlayer();
                Entity::SetCameraTarget(Hero, Hero, false, g_vecCameraOffset, false, None, -1.0f);
                Hero.SetCurrentCameraByName(bCString("cam_normal"), true);
            }
            s_Resume(Player, None, 0);
        }
        return TSTrue;
    }

    // Creates the one magic light of the player. Step 0 refuses a second light and has the torch
    // dropped, step 1 spends the stack and spawns the light, step 2 resumes the player's task
    // after the animation.
    TSBool InventoryUse_Player_Light(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const    s_DropTorch("DropTorch");
        static gCScriptByName const s_Resume("ResumePlayerTask");
        bCString const              strLight("UniquePlayerLight");
        gSInteractArgs const        Args(a_Stack);
        Entity const &              Player = Args.Self;
        gCScriptSteps               Steps(a_Stack);
        if (Steps.Run(0))
        {
            // The light is found by its name alone. If one exists, the player says so and the use
            // ends before anything is consumed, dropped or opened.
            if (Entity::GetEntity(strLight) != None)
            {
                PlayerSaySVMLine(bCString("Unnecessary"));
                s_Resume(Player, None, 0);
                return TSTrue;
            }
            Panelkit::Open(g_iSpellPageGame);
            Panelkit::RestoreUserPageMode();
            if (!s_DropTorch(a_Stack, a_pUnit, new (std::nothrow) gSAIScriptArgs(Player.GetInstance(), nullptr)))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            Entity::ResetWorldTorchTimer(-1);
            // Must be read before ConsumeStack: the template is reached through the stack index,
            // and consuming may remove that very stack.
            Template const CastItem = PSCastInfo(PSInventory(Player).GetTemplateItem(Args.Param)).GetCastItem();
            PSCastInfo::ConsumeStack(Player, Args.Param);
            bCMatrix matPose;
            matPose.SetToTranslation(Player.GetPosition());
            Entity Light = Entity::Spawn(CastItem, matPose);
            // This name is what the test in step 0 looks for; without it, each further use would
            // spawn another light.
            Light.SetName(strLight);
            if (!g_AIPlay(a_pUnit, Player, None, Player.GetOverlayAni(g_strAction_SummonLight, 0, g_strPhase_Begin, 0),
                          false, 1.0f, true))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
            s_Resume(Player, None, 0);
        return TSTrue;
    }

    // The strings are the names that gCScriptByName looks up, so renaming one here breaks its
    // callers, including the telekinesis code that asks for IsInAntiMagicZone.
    gCScriptRegistration const s_RegIsInAntiMagicZone("IsInAntiMagicZone", &IsInAntiMagicZone, __FILE__);
    gCScriptRegistration const s_RegCanCast("CanCast", &CanCast, __FILE__);
    gCScriptRegistration const s_RegCanInventoryUse_Player_InstantSpell("CanInventoryUse_Player_InstantSpell",
                                                                        &CanInventoryUseSpell<true>, __FILE__);
    gCScriptRegistration const s_RegCanInventoryUse_Player_FocusSpell("CanInventoryUse_Player_FocusSpell",
                                                                      &CanInventoryUseSpell<true>, __FILE__);
    // Uses the variant without CanCast, so this test checks neither mana nor the anti-magic area,
    // unlike the instant and focus spells above.
    gCScriptRegistration const s_RegCanInventoryUse_Player_ProjectileSpell("CanInventoryUse_Player_ProjectileSpell",
                                                                           &CanInventoryUseSpell<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Cast("InventoryUse_Player_Cast",
                                                                       &InventoryUseSlot<true>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Magic("InventoryUse_Player_Magic",
                                                                        &InventoryUseSlot<false>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegPreInventoryUse_Player_Transform("PreInventoryUse_Player_Transform",
                                                                               &PreInventoryUse_Player_Transform,
                                                                               __FILE__);
    // From here to the berserker, the template argument is the row in g_arrStatusSpells and must
    // match the spell in the registered name.
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Levitate("InventoryUse_Player_Levitate",
                                                                           &InventoryUseStatusSpell<0>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Nautilus("InventoryUse_Player_Nautilus",
                                                                           &InventoryUseStatusSpell<1>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Beast("InventoryUse_Player_Beast",
                                                                        &InventoryUseStatusSpell<2>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Sprint("InventoryUse_Player_Sprint",
                                                                         &InventoryUseStatusSpell<3>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Protection("InventoryUse_Player_Protection",
                                                                             &InventoryUseStatusSpell<4>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Berserker("InventoryUse_Player_Berserker",
                                                                            &InventoryUseStatusSpell<5>, __FILE__);
    gCScriptAIFunctionRegistration const s_RegInventoryUse_Player_Light("InventoryUse_Player_Light",
                                                                        &InventoryUse_Player_Light, __FILE__);
} // namespace

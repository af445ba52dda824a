/*
 * Carries out the current info command of a dialogue as an AI state in three steps: the first
 * dispatches on the command type, the second puts out a named sound, and the last takes down the
 * trade camera and reports the command as completed. Spoken commands get a gesture name and an
 * argument record and go to AI functions found by name, while others act at once. A step that
 * returns false keeps the state pending, so completion is not reported before the earlier steps
 * are done. Random draws and the camera flag sit in one memory object shared by all speakers. The
 * praise and weapon functions are registered here too, so that info commands can reach them by
 * name.
 */
#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aiargs.h"
#include "Scripts/Script_Saga/Script/AI/AI_Commands/ts_aicommand.h"
#include "Scripts/Script_Saga/Script/AI/AI_Tasks/Reaction_Tasks/ts_reactioncommands.h"
#include "Scripts/Script_Saga/Script/Engine/Engine_States/ts_infostates.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/infos/ts_infocommandtype.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/inventory/ts_item_ps.h"
#include "game/script/ts_argsforscriptbase.h"

// The dialogue state that carries out one info command after the other, the
// gestures of spoken lines, and the AI functions info commands call by
// name (the teacher's praise, drawing and putting away a weapon).
//
// The trade camera's flag and the previous draws live as long as the
// library; nothing of them is saved.

namespace
{
    // One instance serves every speaker, so a gesture drawn for one character also limits the next
    // draw for another. The draws start at -1, a value no draw yields, so the first draw after a
    // reset is never shifted.
    struct SInfoStateMemory
    {
        // Set when this state itself started the fixed camera. Step 2 stops the camera and shows
        // the player again only then, so a fixed camera started elsewhere is left alone.
        bool  m_bTradeCamera     = false;
        // Each family of numbered names keeps its own last draw, so a confirming line in between
        // does not make a repeated gesture possible.
        TSI32 m_iLastGesture     = -1;
        TSI32 m_iLastConfirm     = -1;
        TSI32 m_iLastLearnedWell = -1;
    };

    // The static is built on first use, so callers do not depend on the order in which file-level
    // objects are initialised.
    SInfoStateMemory & InfoStateMemory()
    {
        static SInfoStateMemory s_Memory;
        return s_Memory;
    }

    // A number below the count, never the previous one twice in a row (a
    // repeat moves on by one, wrapping).
    TSI32 InfoDrawWithoutRepeat(TSI32 a_iCount, TSI32 & a_iLast)
    {
        // With a count of 3, a previous 2 and a draw of 2 give 3, which wraps to 0; a previous 0
        // and a draw of 0 give 1. The successor of the previous number is thus reached by two of
        // the three draws. A count of 1 would return 0 again and again.
        TSI32 iDraw = Entity::GetRandomNumber(a_iCount);
        if (iDraw == a_iLast)
            ++iDraw;
        if (iDraw >= a_iCount)
            iDraw = 0;
        a_iLast = iDraw;
        return iDraw;
    }

    // Pads the number to two digits: "Ambient" with 3 gives "Ambient03", and "KeepItUp_" with 4
    // gives "KeepItUp_04". The line and gesture names depend on this form.
    bCString InfoNumbered(char const * a_pcBase, TSI32 a_iNumber)
    {
        return bCString::GetFormattedString("%s%02i", a_pcBase, a_iNumber);
    }

    // The full gesture set is for a standing male human whose hands are empty or whose left use
    // type is a staff. Whoever fails one of these tests gets the small ambient set from
    // GetSayGesture.
    bool InfoCanGestureFully(Entity const & a_Speaker)
    {
        if (static_cast<gEAniState>(PSRoutine(a_Speaker).PropertyAniState) != gEAniState_Stand)
            return false;
        PSNpc const Npc(a_Speaker);
        if (static_cast<gESpecies>(Npc.PropertySpecies) != gESpecies_Human ||
            static_cast<gEGender>(Npc.PropertyGender) != gEGender_Male)
            return false;
        PSInventory const Inventory(a_Speaker);
        // A negative stack index means that the hand holds nothing. One held item is enough to
        // rule out the full set, unless the staff test lets it through.
        bool const        bEmptyHands = Inventory.GetLeftHoldStack() < 0 && Inventory.GetRightHoldStack() < 0;
        return bEmptyHands || g_AILeftUseType(a_Speaker) == gEItemUseType_Staff;
    }

    // Passes records of different types through their common base pointer and hands the result
    // back unchanged, so that false from the nested function also keeps the calling step pending.
    TSBool InfoCall(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                    gCAICommand const & a_Command, gSArgsForScriptBase * a_pRecord)
    {
        return a_Command(a_Stack, a_pUnit, a_pRecord);
    }
} // namespace

// Speaks a line given by name instead of by text ID. The result must be returned by the calling
// step as it is: false means the line is not finished.
TSBool g_InfoSaySVM(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                    Entity const & a_Speaker, Entity const & a_Listener, TSI32 a_iSayParam,
                    bCString const & a_strGesture, bCString const & a_strLine)
{
    // The name is fixed, so the command object is built once, on the first call, and used again
    // afterwards.
    static gCAICommand const s_SaySVM("_AI_SaySVM");
    auto *                   pRecord = g_MakeAIArgs<gSArgsFor__AI_SaySVM>();
    if (pRecord)
        pRecord->Set(a_Speaker, a_Listener, a_iSayParam, a_strGesture, a_strLine, true, true);
    return s_SaySVM(a_Stack, a_pUnit, pRecord);
}

// Turns the gesture number of an info into a gesture name. A standing, empty-handed male human
// with number 3 gets "Threaten"; the same 3 for a speaker who is not standing draws one of
// "Ambient00" to "Ambient02". A number outside 0 to 12 gives a full speaker "Ambient00".
bCString GetSayGesture(Entity const & a_Speaker, int a_iGesture)
{
    static char const * const s_arrGestures[] = {"Me",   "You",  "Threaten", "Yes",    "No",     "All",
                                                 "Back", "Tell", "Admonish", "Secret", "Recall", "YouAndMe"};
    // Without valid navigation for the speaker's current target the name stays empty, and no draw
    // is used up.
    if (!PSNavigation(PSNpc(a_Speaker).GetCurrentTarget()).IsValid())
        return bCString();
    bool const bFull = InfoCanGestureFully(a_Speaker);
    // Full speakers draw from 00 to 04, the others from 00 to 02. Both ranges share the last draw,
    // so a change of speaker does not bring the same gesture twice in a row either.
    if (a_iGesture == 0 || !bFull)
        return InfoNumbered("Ambient", InfoDrawWithoutRepeat(bFull ? 5 : 3, InfoStateMemory().m_iLastGesture));
    // Infos count named gestures from 1 and the array from 0, so 12 reads index 11, "YouAndMe".
    // The bounds must follow the array when a gesture is added.
    if (a_iGesture >= 1 && a_iGesture <= 12)
        return bCString(s_arrGestures[a_iGesture - 1]);
    return bCString("Ambient00");
}

// Sets the draws back to -1 and forgets the camera flag. It neither stops the camera nor shows the
// player, so it belongs outside a running trade: step 2 relies on the flag to undo both.
void g_ResetInfoStateMemory()
{
    InfoStateMemory() = SInfoStateMemory();
}

namespace
{
    // Step 1 of the state for the current command; false while the command
    // stays to be resumed.
    TSBool ProcessInfoCommand(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit,
                              Entity const & a_Self)
    {
        static gCAICommand const s_Say("_AI_Say");
        static gCAICommand const s_Think("_AI_Think");
        static gCAICommand const s_SayPickPocket("_AI_SayPickPocket");
        static gCAICommand const s_SaySVMPickPocket("_AI_SaySVMPickPocket");
        static gCAICommand const s_PlayerSleep("PlayerSleep");

        // A comment does not hold up the info: Say, SaySVM and Think then start the line directly
        // and return true, instead of running an AI function that has to finish first.
        bool const bComment = InfoSystem::GetCurrentInfoIsComment();
        switch (InfoSystem::GetCurrentCommandType())
        {
        case gEInfoCommand_Attack:
        {
            InfoCommand const Attack    = InfoSystem::GetCurrentCommandAttack();
            bCString const    strName   = Attack.GetName();
            // The command's name selects the reason. Names other than "Kill" and "Enemy" end up as
            // a duel, so a new reason needs its own test here.
            gEReason const    enuReason = strName == bCString("Kill")
                                              ? gEReason_Kill
                                              : (strName == bCString("Enemy") ? gEReason_Enemy : gEReason_Duel);
            // The case returns true right after starting the reaction, so the info does not wait
            // for the outcome of the fight.
            StartAIReactionDefault(Attack.GetEntity1(), Attack.GetEntity2(), gEAIMode_Attack, enuReason);
            return TSTrue;
        }
        case gEInfoCommand_DoTrade:
        {
            SInfoStateMemory & Memory = InfoStateMemory();
            Entity const       Player = Entity::GetPlayer();
            // This case is entered again on each pass while the trade page is open, and the flag
            // makes the setup happen once. If a fixed camera is already active, the flag stays
            // false and the player stays visible.
            if (!Memory.m_bTradeCamera && !Player.IsFixCamActive())
            {
                Entity const   Trader = World::GetTrader();
                bCString const strHead("Bone_Head_Head_1");
                // The view is built from the pose of the trader's head bone and the position of
                // the player's.
                Player.StartFixCam(Trader.GetBonePose(strHead), Player.GetBonePosition(strHead), true, 60.0f, 30.0f,
                                   500.0f, 360.0f, 1000.0f, 1000.0f, 30.0f, 180.0f, false);
                Memory.m_bTradeCamera = true;
                // The player stays hidden for the length of the trade. Step 2 turns rendering on
                // again, and the flag set just above is what tells it to.
                Entity(Player).EnableRendering(false);
            }
            // False from here keeps steps 1 and 2 from being reached, so the camera stays up and
            // the command stays uncompleted as long as the page is visible.
            if (Panelkit::IsPageVisible(gEHudPage_Trade))
            {
                // Again next frame, until the player closes the trade.
                g_AIRepeatFrom(a_Stack, 0);
                return TSFalse;
            }
            // The page has closed: the trade is over, the player deals with
            // no one any more.
            World::EndTrade();
            return TSTrue;
        }
        case gEInfoCommand_Heal:
        {
            InfoCommandHeal const Heal = InfoSystem::GetCurrentCommandHeal();
            PSSkills              Healed(Heal.GetEntity2());
            // The hit points are raised to their total before the healer's animation starts, so
            // the healing does not depend on that animation running to its end. Entity 2 is
            // healed; entity 1 plays the gesture.
            Healed.SetHitPoints(Healed.GetTotal(gESkill_Stat_HP), gESkillModifier_SetToValue);
            Entity const Healer = Heal.GetEntity1();
            return g_AIPlay(a_pUnit, Healer, None, Healer.GetAni(g_strAction_Heal, g_strPhase_Hit, 0, false, 0, 30),
                            false, 1.0f);
        }
        case gEInfoCommand_InfoWait:
            return g_AIWait(a_pUnit, a_Self, InfoSystem::GetCurrentCommandInfoWait().GetNumber());
        case gEInfoCommand_PickPocket:
        {
            InfoCommand const PickPocket = InfoSystem::GetCurrentCommandPickPocket();
            Entity const      Speaker    = PickPocket.GetEntity1();
            bCString const    strGesture = GetSayGesture(Speaker, PickPocket.GetGesture());
            // A command without a text ID speaks the line given by its name, one with a text ID
            // speaks that text. Speaker, listener and gesture are the same either way.
            if (PickPocket.GetTextID().IsEmpty())
            {
                auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_SaySVMPickPocket>();
                if (pRecord)
                    pRecord->Set(Speaker, PickPocket.GetEntity2(), 0, strGesture, PickPocket.GetName(), true, 10000,
                                 true);
                return InfoCall(a_Stack, a_pUnit, s_SaySVMPickPocket, pRecord);
            }
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_SayPickPocket>();
            if (pRecord)
                pRecord->Set(Speaker, PickPocket.GetEntity2(), 0, strGesture, PickPocket.GetTextID(), true, 10000,
                             true);
            return InfoCall(a_Stack, a_pUnit, s_SayPickPocket, pRecord);
        }
        case gEInfoCommand_Say:
        {
            InfoCommandSay const Say = InfoSystem::GetCurrentCommandSay();
            if (bComment)
            {
                Say.GetSpeaker().StartSay(Say.GetListener(), Say.GetTextID(), true, true);
                return TSTrue;
            }
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Say>();
            if (pRecord)
                pRecord->Set(Say.GetSpeaker(), Say.GetListener(), 0, GetSayGesture(Say.GetSpeaker(), Say.GetGesture()),
                             Say.GetTextID(), true, true);
            return InfoCall(a_Stack, a_pUnit, s_Say, pRecord);
        }
        case gEInfoCommand_SayConfirm:
        case gEInfoCommand_SayHoldingPosition:
        {
            static gCScriptByName const s_IsHumanoid("IsHumanoid");
            // Two command types share this body and differ only in the accessor that fetches the
            // command, so the type is asked once more.
            InfoCommand const           Line    = InfoSystem::GetCurrentCommandType() == gEInfoCommand_SayConfirm
                                                      ? InfoSystem::GetCurrentCommandSayConfirm()
                                                      : InfoSystem::GetCurrentCommandSayHoldingPosition();
            Entity const                Speaker = Line.GetEntity1();
            // A speaker who is not humanoid stays silent, and true lets the command complete all
            // the same. The test stands before the draw, so a silent speaker does not use one up.
            if (s_IsHumanoid(Speaker, None) <= 0)
                return TSTrue;
            // Gives "PartyConfirm00" to "PartyConfirm02", never the same one twice in a row.
            bCString const strLine =
                InfoNumbered("PartyConfirm", InfoDrawWithoutRepeat(3, InfoStateMemory().m_iLastConfirm));
            return g_InfoSaySVM(a_Stack, a_pUnit, Speaker, Line.GetEntity2(), 0, GetSayGesture(Speaker, 0), strLine);
        }
        case gEInfoCommand_SayKeepItUp:
        {
            InfoCommand const Line    = InfoSystem::GetCurrentCommandSayKeepItUp();
            Entity const      Speaker = Line.GetEntity1();
            // One of "KeepItUp_00" to "KeepItUp_04". No last draw is kept for these, so the same
            // line can come twice in a row.
            bCString const    strLine = InfoNumbered("KeepItUp_", Entity::GetRandomNumber(5));
            // The player and a speaker without valid navigation say nothing, yet the command
            // counts as done.
            if (Speaker.IsPlayer() || !PSNavigation(Speaker).IsValid())
                return TSTrue;
            return g_InfoSaySVM(a_Stack, a_pUnit, Speaker, Line.GetEntity2(), 0, g_strPhase_Ambient, strLine);
        }
        case gEInfoCommand_SaySound:
        {
            Entity const Speaker = InfoSystem::GetCurrentCommandSaySound().GetEntity1();
            // Only the animation is played here. Step 1 of the state looks at the command type
            // again and puts out the sound itself.
            return g_AIPlay(a_pUnit, Speaker, None,
                            Speaker.GetAni(g_strAction_Say, g_strPhase_Ambient, 0, false, 0, 30), false, 1.0f);
        }
        case gEInfoCommand_SaySVM:
        {
            InfoCommand const Line = InfoSystem::GetCurrentCommandSaySVM();
            if (bComment)
            {
                SaySVMLimitedByReasonFlaggedSingle(Line.GetEntity1(), Line.GetEntity2(), Line.GetName(), 0, 0.0f);
                return TSTrue;
            }
            return g_InfoSaySVM(a_Stack, a_pUnit, Line.GetEntity1(), Line.GetEntity2(), 0,
                                GetSayGesture(Line.GetEntity1(), Line.GetGesture()), Line.GetName());
        }
        case gEInfoCommand_SetSectorStatus:
        {
            InfoCommand const Sector = InfoSystem::GetCurrentCommandSetSectorStatus();
            World::SetSectorStatus(Sector.GetName(), Sector.GetEnabled());
            return TSTrue;
        }
        case gEInfoCommand_Sleep:
        {
            InfoCommand const Sleep   = InfoSystem::GetCurrentCommandSleep();
            // The nothrow form gives a null pointer instead of an exception when memory runs out.
            // The slot for the second entity stays null, as the command supplies only the sleeper
            // and a number.
            auto *            pRecord = new (std::nothrow)
                gSAIScriptArgs(Sleep.GetEntity1().GetInstance(), nullptr, static_cast<TSI32>(Sleep.GetNumber()));
            return InfoCall(a_Stack, a_pUnit, s_PlayerSleep, pRecord);
        }
        case gEInfoCommand_Think:
        {
            InfoCommandThink const Think = InfoSystem::GetCurrentCommandThink();
            if (bComment)
            {
                // A thought is addressed to nobody, so None stands in the listener's place.
                Think.GetSpeaker().StartSay(None, Think.GetTextID(), true, true);
                return TSTrue;
            }
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_Think>();
            if (pRecord)
                pRecord->Set(Think.GetSpeaker(), GetSayGesture(Think.GetSpeaker(), Think.GetGesture()),
                             Think.GetTextID(), true, true);
            return InfoCall(a_Stack, a_pUnit, s_Think, pRecord);
        }
        case gEInfoCommand_RunAIScript:
        {
            InfoCommand const Script  = InfoSystem::GetCurrentCommandRunAIScript();
            // Blanks around the name would become part of the name looked up, so " DrawWeapon "
            // has to be cut to "DrawWeapon" to match the function registered below.
            bCString          strName = Script.GetName();
            strName.TrimLeft();
            strName.TrimRight();
            // The name comes from the info: bound when the command runs.
            gCAICommand const Function(strName.GetText());
            auto *            pRecord = new (std::nothrow) gSAIScriptArgs(Script.GetEntity1().GetInstance(),
                                                                          Script.GetEntity2().GetInstance(), Script.GetNumber());
            return InfoCall(a_Stack, a_pUnit, Function, pRecord);
        }
        // Types without a case count as done, so step 2 still completes them and the dialogue does
        // not stall.
        default:
            return TSTrue;
        }
    }

    // Progress comes from the stack through Steps each time the state is entered. Locals do not
    // last from one pass to the next, so later steps fetch the command from the info system again
    // or use the shared memory.
    TSBool IS_2_Running_ProcessInfo(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        // With no current command there is nothing to complete, so the state ends without calling
        // OnCommandCompleted.
        if (!InfoSystem::GetCurrentCommandIsValid())
            return TSTrue;
        // Only the InfoWait command uses Self; the other commands bring their own entities.
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        // Run(0) has to be asked first: it keeps a command that is already carried out from being
        // dispatched again when the state is resumed in a later step.
        if (Steps.Run(0) && !ProcessInfoCommand(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        // A named sound follows its speaker's gesture.
        if (Steps.Run(1) && InfoSystem::GetCurrentCommandType() == gEInfoCommand_SaySound)
        {
            InfoCommand const Sound = InfoSystem::GetCurrentCommandSaySound();
            // False keeps step 1 pending, so the completion in step 2 waits for the sound.
            if (!g_AIOutput(a_pUnit, Sound.GetEntity1(), Sound.GetName(), 3))
                return TSFalse;
        }
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(2))
        {
            SInfoStateMemory & Memory = InfoStateMemory();
            // This test reads the current command, so it has to come before OnCommandCompleted,
            // which reports that very command as finished.
            if (InfoSystem::GetCurrentCommandType() == gEInfoCommand_DoTrade && Memory.m_bTradeCamera)
            {
                Entity Player = Entity::GetPlayer();
                Player.StopFixCam();
                // Clearing the flag lets the next trade set up its camera again.
                Memory.m_bTradeCamera = false;
                Player.EnableRendering(true);
            }
            InfoSystem::OnCommandCompleted(false);
        }
        return TSTrue;
    }

    // The teacher's praise after a lesson.
    TSBool SayYouLearnedWell(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        Entity const  Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps Steps(a_Stack);
        if (Steps.Run(0))
        {
            // One of "YouLearnedWell00" to "YouLearnedWell02", with a last draw of its own. The
            // gesture is fixed to "Ambient00", so the gesture memory is left alone.
            bCString const strLine =
                InfoNumbered("YouLearnedWell", InfoDrawWithoutRepeat(3, InfoStateMemory().m_iLastLearnedWell));
            if (!g_InfoSaySVM(a_Stack, a_pUnit, Self, Entity::GetPlayer(), 0, bCString("Ambient00"), strLine))
                return TSFalse;
        }
        return TSTrue;
    }

    // Self stands up, listens toward other and takes its best weapon in
    // hand (a sword when it has none for close combat).
    TSBool DrawWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCScriptByName const s_EquipBestWeapons("EquipBestWeapons");
        Entity const                Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        Entity const                Other(a_pUnit ? a_pUnit->GetOtherEntity() : nullptr);
        gCScriptSteps               Steps(a_Stack);
        // Nothing is equipped until Self is up, since false leaves the function in step 0.
        if (Steps.Run(0) && !g_AIStandUp(a_Stack, a_pUnit, Self))
            return TSFalse;
        if (Steps.IsOver())
            return TSTrue;
        if (Steps.Run(1))
        {
            PSRoutine(Self).PropertyAmbientAction = gEAmbientAction_Listen;
            // The setters need an entity that is not const, so they go through a copy of Self.
            Entity Mover(Self);
            Mover.SetLookAtTarget(None);
            Mover.SetAlignmentTarget(Other);
            PSNavigation(Self).SetIsOnDestination(false);
            s_EquipBestWeapons(Self, None);
            PSInventory Inventory(Self);
            // A negative stack means the first equipping found nothing for the melee slot. One
            // sword is then assured, and equipping runs a second time because the first run could
            // not have chosen it.
            if (Inventory.GetEquipSlotStack(gEEquipSlot_MeleeWeapon) < 0)
            {
                Inventory.AssureItems(Template(bCString("It_1H_Sword")), 1, gEStackType_Normal);
                s_EquipBestWeapons(Self, None);
            }
            // The weapon choice is the fight's AI function, run as a
            // nested step.
            if (!ReactionSelectWeapon(a_Stack, a_pUnit, Self, None))
                return TSFalse;
        }
        return TSTrue;
    }

    TSBool UndrawWeapon(bTObjStack<gScriptRunTimeSingleState> & a_Stack, gCScriptProcessingUnit * a_pUnit)
    {
        static gCAICommand const s_HoldInventoryItems("_AI_HoldInventoryItems");
        Entity const             Self(a_pUnit ? a_pUnit->GetSelfEntity() : nullptr);
        gCScriptSteps            Steps(a_Stack);
        if (Steps.Run(0))
        {
            auto * pRecord = g_MakeAIArgs<gSArgsFor__AI_HoldInventoryItems>();
            // Passes -1 for both stacks to hold; InfoCanGestureFully likewise reads a negative
            // stack as an empty hand.
            if (pRecord)
                pRecord->Set(Self, -1, -1, false);
            if (!s_HoldInventoryItems(a_Stack, a_pUnit, pRecord))
                return TSFalse;
        }
        return TSTrue;
    }

    // These constants register the functions from their constructors when the library is loaded.
    // The strings are the names that callers look up, so they must stay the same when a function
    // is renamed. The state is registered through another type than the AI functions.
    gCScriptAIStateRegistration const    s_RegIS_2_Running_ProcessInfo("IS_2_Running_ProcessInfo",
                                                                       &IS_2_Running_ProcessInfo, __FILE__);
    gCScriptAIFunctionRegistration const s_RegSayYouLearnedWell("SayYouLearnedWell", &SayYouLearnedWell, __FILE__);
    gCScriptAIFunctionRegistration const s_RegDrawWeapon("DrawWeapon", &DrawWeapon, __FILE__);
    gCScriptAIFunctionRegistration const s_RegUndrawWeapon("UndrawWeapon", &UndrawWeapon, __FILE__);
} // namespace

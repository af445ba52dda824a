/*
 * Runs the player's change into one of two creatures and back. A start script finds or spawns the
 * creature, has TransformToTemplate pass control to it, and begins the effect on the creature, not
 * on the player; the begin script then sets the routines of both. Processing ends the effect in an
 * Antimagic area, and the end script has TransformToHero reverse the hand-over before the player
 * gets his normal routine and an end task. The two hand-over scripts are counterparts: the
 * gravitation that one takes from the player, the other gives back.
 */
#include <cstdint>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdialog.h"
#include "Scripts/Script/ts_psinventory.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psrigidbody.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/StatusEffects/ts_statuseffect.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/inventory/propertyobjects/ts_inventoryslot.h"
#include "game/npc/ts_scriptroutine_ps.h"

// The player's two transformations: a creature of the world (found by its
// name, else spawned from its template) takes over his control while the
// player waits hidden far below the world; when the effect ends the
// creature dies and the player stands up where it was. The sea creature's
// form ends only where the player can stand.

namespace
{
    // Holds what differs between the two forms; the shared functions below take one as a
    // parameter.
    struct STransformForm
    {
        // The creature's name in the world. A freshly spawned one is given it too, so that a
        // lookup by name can find it.
        char const *          m_pcCreature;
        char const *          m_pcTemplate;
        char const *          m_pcRoutine;
        char const *          m_pcEndTask;
        // Both forms name the same process script; the begin and end scripts differ, because those
        // need to know the form.
        gSStatusEffectScripts m_Scripts;
    };

    STransformForm const g_Nautilus{
        "NautilusPlayer",
        "Nautilus",
        "Rtn_Nautilus",
        "PS_Nautilus_End",
        {"Nautilus", "OnBegin_TransformNautilus", "OnProcess_Transformed", "OnEnd_TransformNautilus"}};
    STransformForm const g_Beast{"BeastPlayer",
                                 "AshBeast",
                                 "Rtn_Beast",
                                 "PS_Beast_End",
                                 {"Beast", "OnBegin_TransformBeast", "OnProcess_Transformed", "OnEnd_TransformBeast"}};

    // Built on the first call and kept from then on, so the returned reference stays valid and the
    // vector cannot be read before it is built.
    bCVector const & TransformCameraOffset()
    {
        static bCVector const s_vecOffset(0.0f, 200.0f, 0.0f);
        return s_vecOffset;
    }

    void StampAndBroadcast(Entity const & a_Subject)
    {
        PSDialog Dialog(a_Subject);
        // A subject without a dialog component still broadcasts; only the timestamp is left out.
        if (Dialog.IsValid())
            Dialog.PropertyEndDialogTimestamp = Entity::GetPlayingTimeInSeconds();
        gSAIReaction().BroadcastToNPCs(a_Subject, bCString("AssessTransform"));
    }

    // Common part of both start scripts. The checks are chained so that TransformToTemplate, the
    // first step that touches the player, runs only after the creature exists, has an NPC
    // component and carries no spell effect. Returns 0 when a step is refused.
    std::intptr_t StartTransform(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iArgument, STransformForm const & a_Form)
    {
        static gCScriptByName const s_ToTemplate("TransformToTemplate");
        static gCScriptByName const s_WaitAll("WaitAllPlayerParty");
        gSScriptCall                Call(a_pUnit, a_pSelf, a_pOther);
        if (!Call.Self.IsPlayer())
            return 0;
        Entity Creature = Entity::GetEntity(bCString(a_Form.m_pcCreature));
        if (!Creature.GetInstance())
        {
            // Spawned at the identity pose; TransformToTemplate moves it to the player afterwards.
            Creature = Entity::Spawn(Template(bCString(a_Form.m_pcTemplate)), bCMatrix::GetIdentity());
            if (eCEntity * pCreature = Creature.GetInstance())
                if (eCGeometryEntity * pGeometry = pCreature->QueryGeometryEntity())
                    pGeometry->SetName(bCString(a_Form.m_pcCreature));
        }
        // Without a creature that can carry the effect the player stays as
        // he is: he is never parked below the world with no one to steer.
        if (!Creature.GetInstance() || !PSNpc(Creature).IsValid() ||
            PSNpc(Creature).HasStatusEffect(gEStatusEffectKind_Spell) || s_ToTemplate(Call.Self, Creature) == 0)
            return 0;
        // The creature is both bearer and source, which is why the scripts of the effect treat
        // self as the creature.
        if (!g_BeginStatusEffect(Creature, gEStatusEffectKind_Spell, a_Form.m_Scripts, Creature,
                                 g_StatusEffectSeconds(a_iArgument)))
            return 0;
        s_WaitAll(None, None);
        return 1;
    }

    std::intptr_t StartTransformNautilus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t a_iArgument)
    {
        return StartTransform(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Nautilus);
    }

    std::intptr_t StartTransformBeast(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                      std::intptr_t a_iArgument)
    {
        return StartTransform(a_pUnit, a_pSelf, a_pOther, a_iArgument, g_Beast);
    }

    // The player (self) hands his control to the creature (other).
    std::intptr_t TransformToTemplate(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity const Player   = Call.Self;
        Entity       Creature = Call.Other;
        // The same entity on both sides is refused, as the steps below would park the very
        // creature that has just taken over.
        if (!Player.GetInstance() || !Creature.GetInstance() || Player == Creature)
            return 0;
        Creature.StartTakeOver();
        // Has to come before the parking below: it reads the pose while the player still stands
        // there.
        Creature.MoveTo(Player.GetPose());
        Creature.SetPose(Player.GetPose());
        ChangeAIMode(Creature, gEAIMode_Sender);
        StampAndBroadcast(Creature);
        ChangeAIMode(Player, gEAIMode_None);
        PSCombatSystem const Combat(Creature);
        PSInventory          Inventory(Creature);
        // Fists are held like items: the creature is assured one of each in a hidden stack, and
        // the stacks returned are what it then holds.
        int const            iLeft  = Inventory.AssureItems(Combat.GetLeftFistItem(), 1, gEStackType_Hidden);
        int const            iRight = Inventory.AssureItems(Combat.GetRightFistItem(), 1, gEStackType_Hidden);
        Inventory.HoldStacks(iLeft, iRight);
        bCMatrix matParked = bCMatrix::GetIdentity();
        matParked.ModifyTranslation(bCVector(0.0f, -100000.0f, 0.0f));
        Entity Parked = Player;
        Parked.MoveTo(matParked);
        Parked.SetPose(matParked);
        // The rigid body gets the pose as well, so that body and entity do not end up in different
        // places.
        PSRigidBody(Player).SetPose(matParked);
        PSNavigation(Player).StopGoto();
        // Parked with no ground below him, he would fall for as long as the
        // form lasts: he hangs where he was put until the form ends.
        PSCharacterMovement ParkedMovement(Player);
        ParkedMovement.StopMovement();
        ParkedMovement.EnableGravitation(false);
        Entity::SetCameraTarget(Creature, Creature, false, TransformCameraOffset(), false, None, -1.0f);
        return 1;
    }

    // Self is the creature that bears the effect. It gets the form's routine and the player the
    // waiting one, each by a full stop, the new routine's name and then going on.
    void BeginForm(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, STransformForm const & a_Form)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        PSRoutine    Routine(Call.Self);
        Routine.AIFullStop();
        Routine.SetRoutine(bCString(a_Form.m_pcRoutine));
        Routine.AIContinueRoutine();
        // Emptied after the switch, so that no action buffered earlier carries over into the new
        // routine.
        gSPlayerActionBuffer::Clear(Call.Self);
        // Looked up by name, because during the takeover Entity::GetPlayer can return the
        // creature, which TransformToHero allows for too.
        Entity const Hero = Entity::GetEntity(bCString("PC_Hero"));
        PSRoutine    HeroRoutine(Hero);
        HeroRoutine.AIFullStop();
        HeroRoutine.SetRoutine(bCString("Rtn_PlayerTransformed"));
        HeroRoutine.AIContinueRoutine();
        gSPlayerActionBuffer::Clear(Hero);
    }

    std::intptr_t OnBegin_TransformNautilus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                            std::intptr_t)
    {
        BeginForm(a_pUnit, a_pSelf, a_pOther, g_Nautilus);
        return 1;
    }

    std::intptr_t OnBegin_TransformBeast(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        BeginForm(a_pUnit, a_pSelf, a_pOther, g_Beast);
        return 1;
    }

    TSBool PS_WaitForTransformEnd(bTObjStack<gScriptRunTimeSingleState> &, gCScriptProcessingUnit *)
    {
        return TSTrue;
    }

    std::intptr_t OnProcess_Transformed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        // Shared by both forms, as StopTransformed ends the effect by kind and needs no form
        // either.
        g_StopInAntimagicArea(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, "StopTransformed");
        return 1;
    }

    std::intptr_t StopTransformed(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        return PSNpc(Call.Self).EndStatusEffect(gEStatusEffectKind_Spell) ? 1 : 0;
    }

    TSI32 EndForm(Entity const & a_Creature, STransformForm const & a_Form)
    {
        static gCScriptByName const s_ToHero("TransformToHero");
        // This has to come first: it ends the takeover, and only then is Entity::GetPlayer asked
        // for the player. When it returns 0, as for a dead creature, routine and task are left as
        // they are.
        if (s_ToHero(a_Creature, None) == 1)
        {
            PSRoutine Routine(Entity::GetPlayer());
            Routine.SetRoutine(bCString("Rtn_Player"));
            Routine.AISetTask(bCString(a_Form.m_pcEndTask));
        }
        return 1;
    }

    std::intptr_t OnEnd_TransformBeast(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        return EndForm(gSScriptCall(a_pUnit, a_pSelf, a_pOther).Self, g_Beast);
    }

    // Over deep water the form lasts until the creature reaches a place
    // where the player can stand.
    std::intptr_t OnEnd_TransformNautilus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                          std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // The original player's movement is asked, since it is he who has to stand there, but at
        // the current player's pose, which is the creature's while it has control. Returning 0
        // keeps the form going.
        if (!PSCharacterMovement(Entity::GetOriginalPlayer()).CanStandAtPose(Entity::GetPlayer().GetPose()))
            return 0;
        return EndForm(Call.Self, g_Nautilus);
    }

    // The creature's pose made upright: y up, z flattened to the ground
    // (the world's z when the creature looked straight up or down), x
    // across.
    bCMatrix UprightPose(bCMatrix const & a_matPose)
    {
        // A creature looking along (0, -0.8, 0.6) gives forward (0, 0, 0.6), normalized (0, 0, 1),
        // and side (1, 0, 0). The three axes end up at right angles and of length 1.
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCVector       vecForward = a_matPose.GetZAxis();
        vecForward.AccessY()      = 0.0f;
        // Tested before Normalize, as a flattened vector of length 0 has no direction to scale.
        if (vecForward.GetSquareMagnitude() <= 0.0f)
            vecForward = bCVector(0.0f, 0.0f, 1.0f);
        vecForward.Normalize();
        // Up first, then forward: the other order would turn x to the opposite side and mirror the
        // pose.
        bCVector vecSide = bCVector::CrossProduct(vecUp, vecForward);
        vecSide.Normalize();
        // Copied from the old pose to keep its position; only the axes are replaced.
        bCMatrix matUpright      = a_matPose;
        matUpright.AccessXAxis() = vecSide;
        matUpright.AccessYAxis() = vecUp;
        matUpright.AccessZAxis() = vecForward;
        return matUpright;
    }

    // The way back from TransformToTemplate, called by EndForm with the creature as self. Returns
    // 0 and changes nothing when there is no living creature.
    std::intptr_t TransformToHero(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Entity       Creature = Call.Self;
        if (!Creature.GetInstance() || PSNpc(Creature).IsDead())
            return 0;
        // Taken before the takeover ends and the creature is killed, while its pose still marks
        // the place to stand.
        bCMatrix const matUpright = UprightPose(Creature.GetPose());
        Creature.EndTakeOver();
        Entity Player = Entity::GetPlayer();
        // If the lookup still yields the creature, the hero is fetched by name; otherwise the
        // entity killed below would also be the one set up as player.
        if (Player == Creature)
            Player = Entity::GetEntity(bCString("PC_Hero"));
        ChangeAIMode(Player, gEAIMode_Sender);
        StampAndBroadcast(Player);
        ChangeAIMode(Creature, gEAIMode_None);
        Creature.Kill();
        Player.EnableRendering(true);
        Player.EnableCollision(true);
        Player.EnableTraceRay(true);
        PSInventory(Player).UpdateVisibility();
        Player.MoveTo(matUpright);
        Player.SetPose(matUpright);
        PSRigidBody(Player).SetPose(matUpright);
        PSNavigation Navigation(Player);
        Navigation.SetDCCEnabled(true);
        Navigation.StopGoto();
        PSCharacterMovement Movement(Player);
        // Movement is stopped before gravitation returns, so he starts from rest. Without the
        // gravitation he would go on hanging where he is put, as he did while parked.
        Movement.StopMovement();
        Movement.EnableGravitation(true);
        return 1;
    }

    // The script names in the form tables and in the gCScriptByName objects above must match these
    // registrations.
    gCScriptRegistration const s_RegStartTransformNautilus("StartTransformNautilus", &StartTransformNautilus, __FILE__);
    gCScriptRegistration const s_RegStartTransformBeast("StartTransformBeast", &StartTransformBeast, __FILE__);
    gCScriptRegistration const s_RegTransformToTemplate("TransformToTemplate", &TransformToTemplate, __FILE__);
    gCScriptRegistration const s_RegOnBegin_TransformNautilus("OnBegin_TransformNautilus", &OnBegin_TransformNautilus,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnBegin_TransformBeast("OnBegin_TransformBeast", &OnBegin_TransformBeast, __FILE__);
    gCScriptRegistration const s_RegOnProcess_Transformed("OnProcess_Transformed", &OnProcess_Transformed, __FILE__);
    gCScriptRegistration const s_RegStopTransformed("StopTransformed", &StopTransformed, __FILE__);
    gCScriptRegistration const s_RegOnEnd_TransformBeast("OnEnd_TransformBeast", &OnEnd_TransformBeast, __FILE__);
    gCScriptRegistration const s_RegOnEnd_TransformNautilus("OnEnd_TransformNautilus", &OnEnd_TransformNautilus,
                                                            __FILE__);
    gCScriptRegistration const s_RegTransformToHero("TransformToHero", &TransformToHero, __FILE__);
    gCScriptAIStateRegistration const s_RegPS_WaitForTransformEnd("PS_WaitForTransformEnd", &PS_WaitForTransformEnd,
                                                                  __FILE__);
} // namespace

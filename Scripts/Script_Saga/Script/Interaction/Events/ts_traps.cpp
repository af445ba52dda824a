/*
 * Decides what happens when a character touches a deadly object, and holds a few small handlers
 * for doors, triggers and the dialogue camera. Blades, fire and lava run the same course: check
 * the object's state where it has one, ask CanTriggerTrap about the victim, then kill through
 * TrapsDeath. The stomper has its own ending, and for the player it uses the camera pose that
 * OnActivateStomperCam left in ScriptModuleState. The kill handlers return 1 when the victim was
 * killed and 0 when it was spared.
 */
#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psdoor.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_psstategraph.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "game/hud/ts_hudvocabulary.h"

// The deadly objects of the world (blades, fire dispensers, lava and
// stompers), who can set them off, the stomper's death camera, doors that
// record whether they stand open, trap doors that switch their collision,
// a trigger only walking characters set off, and the page mode while the
// dialogue camera frames a talk. Self is the object, other the character
// that touched or entered it.

namespace
{
    // The movement modes of a character on its feet: standing, walking,
    // running and sneaking. One falling or swimming does not touch blades.
    bool TrapsOnFoot(Entity const & a_Character)
    {
        int const iMode = PSCharacterMovement(a_Character).GetMovementMode();
        return iMode == 0 || iMode == 1 || iMode == 2 || iMode == 4;
    }

    // Here self is the possible victim, not the trap. Spared are entities without valid NPC data,
    // those in the modes None, Sender, Talk or Dead, immortals, and the player while the god cheat
    // is on. Sparing the dead also keeps a body lying in a trap from being killed again on each
    // touch.
    std::intptr_t CanTriggerTrap(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSNpc const        Npc(Call.Self);
        if (Call.Self == None || !Npc.IsValid())
            return 0;
        gEAIMode const enuMode = PSRoutine::GetAIModeOf(Call.Self);
        if (enuMode == gEAIMode_None || enuMode == gEAIMode_Sender || enuMode == gEAIMode_Talk ||
            enuMode == gEAIMode_Dead)
            return 0;
        if (static_cast<gEDamageCalculationType>(Npc.PropertyDamageCalculationType) == gEDamageCalculationType_Immortal)
            return 0;
        if (Call.Self.IsPlayer() && Entity::IsCheatGodEnabled())
            return 0;
        return 1;
    }

    // The check goes through the registered script name instead of a direct call, and the victim
    // is passed as self. The static keeps one lookup object for all calls.
    bool TrapsCanTrigger(Entity const & a_Victim)
    {
        static gCScriptByName const s_CanTrigger("CanTriggerTrap");
        return s_CanTrigger(a_Victim, None, 0) != 0;
    }

    // Whoever attacked the victim last is remembered as its last attacker;
    // the trap itself attacks nobody.
    void TrapsForgetAttacker(Entity const & a_Victim)
    {
        PSNpc Npc(a_Victim);
        // The copy must come before the clearing in the next line, otherwise the last attacker
        // would be lost as well.
        Npc.PropertyLastAttackerEntity    = static_cast<eCEntityProxy>(Npc.PropertyCurrentAttackerEntity);
        Npc.PropertyCurrentAttackerEntity = eCEntityProxy();
    }

    // The attacker is moved aside before the kill, so that RagDollKill already finds no current
    // attacker. That script gets the victim as other, while the AI state gets it as self.
    void TrapsDeath(Entity const & a_Victim)
    {
        static gCScriptByName const s_RagDollKill("RagDollKill");
        TrapsForgetAttacker(a_Victim);
        s_RagDollKill(None, a_Victim, 0);
        StartAIState(a_Victim, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
    }

    std::intptr_t OnToucheBlades(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSStateGraph const Blades(Call.Self);
        // Blades in the state On or Off do nothing; they kill in any other state of their graph.
        if (Blades.IsInState(bCString("On")) || Blades.IsInState(bCString("Off")))
            return 0;
        if (Call.Other == None || !TrapsCanTrigger(Call.Other) || !TrapsOnFoot(Call.Other))
            return 0;
        bCMatrix matAt            = bCMatrix::GetIdentity();
        // Only the position is taken over, so the splatter appears at the victim but without its
        // rotation.
        matAt.AccessTranslation() = Call.Other.GetPosition();
        // The effect's name is built from the victim's material: a material named X gives
        // eff_splatter_X_01.
        EffectSystem::StartEffect(
            bCString("eff_splatter_") + PSCombatSystem(Call.Other).GetEffectMaterialName() + bCString("_01"), matAt);
        TrapsDeath(Call.Other);
        return 1;
    }

    std::intptr_t OnIntersectFireDispenser(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                           std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Only the state Fire kills. Unlike the blades, fire does not ask how the victim moves, so
        // one that is falling burns too.
        if (Call.Other == None || !PSStateGraph(Call.Self).IsInState(bCString("Fire")) || !TrapsCanTrigger(Call.Other))
            return 0;
        TrapsDeath(Call.Other);
        return 1;
    }

    std::intptr_t OnTouchLava(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Lava has no state to check and is deadly at all times.
        if (Call.Other == None || !TrapsCanTrigger(Call.Other))
            return 0;
        TrapsDeath(Call.Other);
        return 1;
    }

    // The player crushed by a stomper faces it (or away from it) as the
    // death camera looks at him: the camera's direction from the stomper,
    // flat, decides which way he turns.
    void StomperTurnPlayer(Entity & a_Player, Entity const & a_Stomper, bCMatrix const & a_matCamera)
    {
        bCVector vecToStomper  = a_Stomper.GetPosition() - a_Player.GetPosition();
        // Heights are dropped before normalizing, so a camera high above does not tilt the player.
        vecToStomper.AccessY() = 0.0f;
        vecToStomper.NormalizeSafe();
        bCVector vecCamera  = a_matCamera.GetTranslation() - a_Stomper.GetPosition();
        vecCamera.AccessY() = 0.0f;
        vecCamera.NormalizeSafe();
        bCVector const vecDown   = -bCVector::GetUp();
        bCMatrix       matPose   = a_Player.GetPose();
        matPose.AccessYAxis()    = bCVector::GetUp();
        // The sign is chosen so that the player faces the stomper's side, along the camera's line.
        // With player, stomper and camera at z 0, 100 and 300, both directions are +z and the
        // camera's is kept; with the camera at z -200 it is -z, the product is negative, and the
        // reversed direction is +z again.
        bCVector const vecFacing = vecCamera.GetDotProduct(vecToStomper) > 0.0f ? vecCamera : -vecCamera;
        matPose.AccessZAxis()    = vecFacing;
        // The third axis follows from the other two, which keeps the pose at right angles: facing
        // +z with +y up gives +x. Swapping the operands would mirror the player. The position in
        // matPose stays as it was.
        matPose.AccessXAxis()    = bCVector::CrossProduct(vecFacing, vecDown);
        a_Player.SetPose(matPose);
    }

    std::intptr_t OnToucheStomper(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Victim = Call.Other;
        if (Victim == None || !TrapsCanTrigger(Victim))
            return 0;
        TrapsForgetAttacker(Victim);
        // The running routine is stopped before the death state starts, so the stop cannot hit the
        // new state. The stomper uses ZS_Splatter in place of the ragdoll death of TrapsDeath.
        PSRoutine(Victim).AIFullStop();
        StartAIState(Victim, None, gEAIMode_Dead, bCString("ZS_Splatter"));
        if (Victim.IsPlayer())
        {
            ScriptModuleState & State = ScriptModuleState::Get();
            // The stored pose counts only while the flag is set; without it the player keeps his
            // direction, but the camera below is switched all the same.
            if (State.m_bStomperCamActive)
                StomperTurnPlayer(Victim, Call.Self, State.m_matStomperCamPose);
            PSCharacterMovement Movement(Victim);
            Movement.PutToGround();
            Movement.SetMovementMode(4);
            Entity::SetCameraTarget(Victim, Victim, false, bCVector(0.0f, 60.0f, 0.0f), false, None, -1.0f);
            Victim.SetCurrentCameraByName(bCString("cam_stomper"), true);
            // The flag is used up by this death, so a later one needs OnActivateStomperCam to run
            // again.
            State.m_bStomperCamActive = false;
        }
        return 1;
    }

    std::intptr_t OnActivateStomperCam(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        ScriptModuleState & State = ScriptModuleState::Get();
        // Self is the object whose pose serves as the camera's; a second activation replaces the
        // pose of the first.
        State.m_matStomperCamPose = Call.Self.GetPose();
        State.m_bStomperCamActive = true;
        return 1;
    }

    std::intptr_t OnDeactivateStomperCam(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        ScriptModuleState & State = ScriptModuleState::Get();
        State.m_matStomperCamPose.Clear();
        State.m_bStomperCamActive = false;
        return 1;
    }

    // Only the recorded status changes here; the door itself is not moved.
    template <gEDoorStatus STATUS>
    std::intptr_t OnDoorStatus(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSDoor             Door(Call.Self);
        Door.PropertyStatus = STATUS;
        return 1;
    }

    template <bool ENABLE>
    std::intptr_t EventTrapDoorCollision(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                         std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        Call.Self.EnableTraceRay(ENABLE);
        Call.Self.EnableCollision(ENABLE);
        return 1;
    }

    std::intptr_t OnIntersectsNPCWalkTrigger(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                             std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // The trigger must be in the state On and the character on its feet. The character is
        // passed on as the cause, and the result is 1 even when nothing was triggered.
        if (Call.Other != None && PSStateGraph(Call.Self).IsInState(bCString("On")) && TrapsOnFoot(Call.Other))
            Call.Self.Trigger(Call.Other);
        return 1;
    }

    // OnStop_DialogCamera is the counterpart that gives the user's page mode back.
    std::intptr_t OnStart_DialogCamera(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        Panelkit::SetPageMode(3, false);
        return 1;
    }

    // A talk that ends in a trade keeps the trade's page mode.
    std::intptr_t OnStop_DialogCamera(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        if (!Panelkit::IsPageVisible(gEHudPage_Trade))
            Panelkit::RestoreUserPageMode();
        return 1;
    }

    // TrapsCanTrigger finds this one by its string, so the name here and the name there must stay
    // the same.
    gCScriptRegistration const s_RegCanTriggerTrap("CanTriggerTrap", &CanTriggerTrap, __FILE__);
    gCScriptRegistration const s_RegOnToucheBlades("OnToucheBlades", &OnToucheBlades, __FILE__);
    gCScriptRegistration const s_RegOnIntersectFireDispenser("OnIntersectFireDispenser", &OnIntersectFireDispenser,
                                                             __FILE__);
    gCScriptRegistration const s_RegOnTouchLava("OnTouchLava", &OnTouchLava, __FILE__);
    gCScriptRegistration const s_RegOnToucheStomper("OnToucheStomper", &OnToucheStomper, __FILE__);
    gCScriptRegistration const s_RegOnActivateStomperCam("OnActivateStomperCam", &OnActivateStomperCam, __FILE__);
    gCScriptRegistration const s_RegOnDeactivateStomperCam("OnDeactivateStomperCam", &OnDeactivateStomperCam, __FILE__);
    gCScriptRegistration const s_RegOnDoorOpen("OnDoorOpen", &OnDoorStatus<gEDoorStatus_Open>, __FILE__);
    gCScriptRegistration const s_RegOnDoorClose("OnDoorClose", &OnDoorStatus<gEDoorStatus_Closed>, __FILE__);
    gCScriptRegistration const s_RegEventEnableTrapDoorCollision("EventEnableTrapDoorCollision",
                                                                 &EventTrapDoorCollision<true>, __FILE__);
    gCScriptRegistration const s_RegEventDisableTrapDoorCollision("EventDisableTrapDoorCollision",
                                                                  &EventTrapDoorCollision<false>, __FILE__);
    gCScriptRegistration const s_RegOnIntersectsNPCWalkTrigger("OnIntersectsNPCWalkTrigger",
                                                               &OnIntersectsNPCWalkTrigger, __FILE__);
    gCScriptRegistration const s_RegOnStart_DialogCamera("OnStart_DialogCamera", &OnStart_DialogCamera, __FILE__);
    gCScriptRegistration const s_RegOnStop_DialogCamera("OnStop_DialogCamera", &OnStop_DialogCamera, __FILE__);
} // namespace

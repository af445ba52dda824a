// The processing unit's goto instruction: a character walked to a position,
// to an entity or to a point beside it through its navigation and movement
// components, re-targeted while its target moves.

#include <cmath>

#include "bedrock/math/ts_matrix.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "game/movement/ts_charactermovement_ps.h"
#include "game/navigation/admin/ts_navigationadmin.h"
#include "game/navigation/admin/ts_navigatorgeometry.h"
#include "game/navigation/propertysets/ts_navigation_ps.h"
#include "game/npc/ts_walkmode.h"
#include "game/script/ts_scriptprocessingunit.h"

namespace
{
    // A null entity is answered with null, so callers can hand in a proxy's entity unchecked and
    // test only the component they get back.
    gCNavigation_PS * SpuGotoNavigation(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCNavigation_PS *>(a_pEntity->GetPropertySet(eEPropertySetType_Navigation))
                         : nullptr;
    }

    gCCharacterMovement_PS * SpuGotoMovement(eCEntity * a_pEntity)
    {
        return a_pEntity ? static_cast<gCCharacterMovement_PS *>(
                               a_pEntity->GetPropertySet(eEPropertySetType_CharacterMovement))
                         : nullptr;
    }

    bCMatrix SpuGotoWorld(eCEntity const * a_pEntity)
    {
        return g_NavWorldMatrix(a_pEntity);
    }

    TSBool SpuGotoIsPlayer(eCEntity const * a_pEntity)
    {
        return g_NavIsPlayer(a_pEntity);
    }

    // The matrix at the position that looks along the horizontal direction.
    bCMatrix SpuGotoLook(bCVector const & a_vecForward, bCVector const & a_vecPosition)
    {
        return bCMatrix(g_NavFacing(a_vecForward), a_vecPosition);
    }

    // The evade direction of the kind from the horizontal direction d to
    // the target; zero for a kind outside 2 to 8.
    bCVector SpuGotoEvadeDirection(gEDirection a_enuKind, bCVector const & a_vecD)
    {
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        // Both sides come from crossing d with the up axis: d = (0, 0, 1) gives left (-1, 0, 0)
        // and right (1, 0, 0).
        bCVector const vecLeft  = bCVector::CrossProduct(a_vecD, vecUp);
        bCVector const vecRight = bCVector::CrossProduct(a_vecD, vecUp * -1.0f);
        switch (a_enuKind)
        {
        case gEDirection_Backward:
            return a_vecD * -1.0f;
        case gEDirection_Left:
            return vecLeft;
        case gEDirection_Right:
            return vecRight;
        case gEDirection_ForwardLeft:
            // The sum of two unit vectors at a right angle has length 1.41. Without normalizing, a
            // diagonal evade would go that much further than the distance asked for.
            return (vecLeft + a_vecD).GetNormalized();
        case gEDirection_ForwardRight:
            return (vecRight + a_vecD).GetNormalized();
        case gEDirection_BackwardLeft:
            return (vecLeft - a_vecD).GetNormalized();
        case gEDirection_BackwardRight:
            return (vecRight - a_vecD).GetNormalized();
        default:
            return bCVector(0.0f, 0.0f, 0.0f);
        }
    }

    // The goal of an evade goto: the distance along the kind's direction
    // from the character, the direction seen from the character to the
    // target (its forward axis when they stand above each other).
    bCVector SpuGotoEvadeGoal(eCEntity const * a_pSelf, eCEntity const * a_pTarget, gEDirection a_enuKind,
                              TSF32 a_fDistance, bCVector & a_vecDirection)
    {
        bCMatrix const matSelf = SpuGotoWorld(a_pSelf);
        bCVector       vecD    = SpuGotoWorld(a_pTarget).GetTranslation() - matSelf.GetTranslation();
        // Height is dropped, so the evade runs level and the goal keeps the character's own
        // height. From (0, 0, 0) with the target at (0, 50, 500), d is (0, 0, 1), and a backward
        // evade of 100 ends at (0, 0, -100).
        vecD.SetY(0.0f);
        // A zero vector has no direction to normalize, so the fallback must be chosen before the
        // division by the length.
        if (vecD.GetMagnitude() == 0.0f)
        {
            vecD = matSelf.GetZAxis();
            vecD.SetY(0.0f);
        }
        vecD           = vecD.GetNormalized();
        a_vecDirection = SpuGotoEvadeDirection(a_enuKind, vecD);
        return matSelf.GetTranslation() + a_vecDirection * a_fDistance;
    }

    // A stopped goto leaves no moving mode behind.
    void SpuGotoStopMovement(gCCharacterMovement_PS * a_pMovement)
    {
        if (!a_pMovement)
            return;
        // The movement is stopped first and the mode read after it. The five modes listed below
        // become Stand, and a mode outside the list stays as it is.
        a_pMovement->StopMovement(TSTrue);
        switch (a_pMovement->GetMovementMode())
        {
        case gECharMovementMode_Sneak:
        case gECharMovementMode_Walk:
        case gECharMovementMode_Run:
        case gECharMovementMode_Sprint:
        case gECharMovementMode_Stance:
            a_pMovement->SetMovementMode(gECharMovementMode_Stand);
            break;
        default:
            break;
        }
    }

    // The path issued again towards the goal from where the character
    // stands, its own area as its last useable position.
    void SpuGotoReissue(gCNavigation_PS * a_pNavigation, eCEntity * a_pSelf, bCMotion const & a_Goal)
    {
        // The wished target is saved before the reset and written back after it, so the goto keeps
        // its target whatever the reset clears.
        eCEntityProxy const Wished = a_pNavigation->GetWishedTargetEntityProxy();
        a_pNavigation->Reset(TSFalse, TSTrue, TSFalse);
        a_pNavigation->SetWishedTargetEntityProxy(Wished);
        bCVector const vecHere = SpuGotoWorld(a_pSelf).GetTranslation();
        // The new path begins where the character stands: its position becomes the first passed
        // point and the current target before the goal is added.
        a_pNavigation->AccessPassed().InsertAt(0, vecHere);
        a_pNavigation->SetCurrentTarget(vecHere);
        if (gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance())
        {
            // Without a navigation admin or without a zone at this place, the last useable
            // position is left as it was.
            eCEntityProxy Zone;
            bool          bIsPath = false;
            pAdmin->GetZone(*a_pSelf, Zone, bIsPath, TSFalse);
            if (Zone.GetEntity())
                a_pNavigation->SetLastUseableNavPosition(vecHere, Zone.GetEntityID(), bIsPath);
        }
        a_pNavigation->AccessDestination().Add(a_Goal);
        // The running status is what lets sAIGotoItlLoop carry on at its next pass; it is set
        // last, once the destination is in place.
        a_pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    }

    // Decides whether sAIGotoItlLoop may turn to free navigation when the path gives out. No
    // admin, or a largest distance of 0, means no.
    TSBool SpuGotoFreePlayerGotos()
    {
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        return pAdmin && pAdmin->GetMaxFreePlayerGotoDistance(TSFalse) > 0;
    }
} // namespace

// Checks the arguments, then fills the unit and the navigation for a new goto. False makes
// sAIGotoInstr finish at once. The goto status then tells a missing movement component, a missing
// target and a blocked evade apart, while a missing entity, a missing navigation component or a
// kind out of range sets none.
bool gCScriptProcessingUnit::sAIGotoStart(gSAIGotoInstrArgs const & a_Arguments, gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const pSelf = a_Arguments.m_pEntity;
    a_pUnit->m_InstructionEntity.SetEntity(pSelf);
    if (!pSelf)
        return false;
    gCNavigation_PS * const pNavigation = SpuGotoNavigation(pSelf);
    if (!pNavigation)
        return false;
    a_pUnit->m_pNavigation                   = pNavigation;
    gCCharacterMovement_PS * const pMovement = SpuGotoMovement(pSelf);
    if (!pMovement)
    {
        pNavigation->SetGotoStatus(gEGotoStatus_GotoNoMovement);
        return false;
    }
    a_pUnit->m_pMovement     = pMovement;
    eCEntity * const pTarget = a_Arguments.m_pTarget;
    // Kinds outside 1 to 8 give no goal: the goto does not start.
    if (pTarget &&
        (a_Arguments.m_enuGotoKind < gEDirection_Forward || a_Arguments.m_enuGotoKind > gEDirection_BackwardRight))
        return false;
    // A position counts only without a target entity; when both are given, the target wins and the
    // position is not looked at.
    if (!pTarget && (!a_Arguments.m_bUsePosition || !a_Arguments.m_vecPosition.IsValid()))
    {
        pNavigation->SetGotoStatus(gEGotoStatus_GotoNoTarget);
        return false;
    }

    // The reset comes after the checks above, so a goto that they refuse does not reset the path
    // under way.
    pNavigation->Reset(TSFalse, TSTrue, TSTrue);
    // Until a goal is known this holds the character's own matrix. The position branch below still
    // needs it for its fallback direction.
    a_pUnit->m_matGoal     = SpuGotoWorld(pSelf);
    bCVector const vecHere = a_pUnit->m_matGoal.GetTranslation();
    pNavigation->AccessPassed().InsertAt(0, vecHere);
    pNavigation->SetCurrentTarget(vecHere);
    pNavigation->ResetFreeGotoTrail();
    a_pUnit->m_enuGotoKind = a_Arguments.m_enuGotoKind;

    if (pTarget)
    {
        a_pUnit->m_TargetEntity.SetEntity(pTarget);
        if (a_Arguments.m_enuGotoKind == gEDirection_Forward)
        {
            a_pUnit->m_matGoal           = SpuGotoWorld(pTarget);
            a_pUnit->m_vecTargetPosition = a_pUnit->m_matGoal.GetTranslation();
            a_pUnit->m_vecGoalPosition   = a_pUnit->m_vecTargetPosition;
            // A quaternion can hold only a rotation, so the scale is taken out of the target's
            // matrix before the conversion.
            a_pUnit->m_quatGoalRotation  = bCQuaternion(a_pUnit->m_matGoal.GetOrthonormalized());
            // The loop copies this proxy to the reached target on arrival. Evades and gotos to a
            // position leave it empty, so they report no entity as reached.
            pNavigation->SetWishedTargetEntityProxy(eCEntityProxy(pTarget));
        }
        else
        {
            bCVector       vecDirection;
            // The first evade goal lies 100 away from the character; sStandardGotoNotFwd later
            // replaces it with goals 200 away.
            bCVector const vecGoal = SpuGotoEvadeGoal(pSelf, pTarget, a_Arguments.m_enuGotoKind, 100.0f, vecDirection);
            a_pUnit->m_matGoal     = SpuGotoLook(vecDirection, vecGoal);
            a_pUnit->m_vecTargetPosition = vecGoal;
            a_pUnit->m_vecGoalPosition   = vecGoal;
            a_pUnit->m_quatGoalRotation  = bCQuaternion(a_pUnit->m_matGoal);
            pNavigation->SetWishedTargetEntityProxy(eCEntityProxy());
            gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
            // A missing admin counts as a blocked way. By now the unit's goal fields are already
            // written, but no destination has been added.
            if (!pAdmin || !pAdmin->CanEvade(*pSelf, vecGoal, TSTrue))
            {
                pNavigation->SetGotoStatus(gEGotoStatus_GotoFree);
                return false;
            }
        }
    }
    else
    {
        a_pUnit->m_vecTargetPosition = a_Arguments.m_vecPosition;
        a_pUnit->m_vecGoalPosition   = a_Arguments.m_vecPosition;
        // Without a target entity the loop skips its re-target step, so the goal of a position
        // goto stays fixed.
        a_pUnit->m_TargetEntity.SetEntity(nullptr);
        bCVector vecForward = a_Arguments.m_vecPosition - vecHere;
        // The facing ignores height while the goal keeps it: from (0, 0, 0) to (300, 50, 400) the
        // character looks along (0.6, 0, 0.8) and the goal stays at height 50.
        vecForward.SetY(0.0f);
        // When the goal lies straight above, below or at the character, there is no direction to
        // take, and its present forward axis is used.
        if (vecForward.GetMagnitude() == 0.0f)
        {
            vecForward = a_pUnit->m_matGoal.GetZAxis();
            vecForward.SetY(0.0f);
        }
        a_pUnit->m_matGoal          = SpuGotoLook(vecForward.GetNormalized(), a_Arguments.m_vecPosition);
        a_pUnit->m_quatGoalRotation = bCQuaternion(a_pUnit->m_matGoal);
        pNavigation->SetWishedTargetEntityProxy(eCEntityProxy());
    }

    gECharMovementMode const enuMode = GetGotoMovementMode(a_Arguments.m_iWalkMode);
    pMovement->SetMovementMode(enuMode);
    pNavigation->SetWishedMovementMode(enuMode);
    // Cleared so that the entity reached by an earlier goto is not taken for the result of this
    // one.
    pNavigation->SetReachedTargetEntityProxy(eCEntityProxy());
    pNavigation->SetGotoStatus(gEGotoStatus_GotoRunning);
    pNavigation->AccessDestination().Add(bCMotion(a_pUnit->m_vecGoalPosition, a_pUnit->m_quatGoalRotation));

    // Above the re-target time: a moving target is followed from the first
    // check on.
    a_pUnit->m_fInstructionTime      = 501.0f;
    a_pUnit->m_fInstructionTotalTime = 0.0f;
    // The limit is in milliseconds, and the loop only looks at it when it is above 0. With 0 or
    // less the goto has no time limit.
    a_pUnit->m_fInstructionTimeLimit = static_cast<TSF32>(a_Arguments.m_iTimeLimitMs);
    // Makes the first sStandardGotoFwd go past its distance check, so the path to a player is
    // considered afresh even if the player has not moved.
    if (SpuGotoIsPlayer(pTarget))
        pNavigation->SetResetWanted(TSTrue);
    a_pUnit->m_bInstructionFinished = false;
    return true;
}

// Called again until it hands true to KeepRunning. A stop comes before anything else, arguments
// start a new goto, and a call with neither continues the one under way.
bool gCScriptProcessingUnit::sAIGotoInstr(void * a_pArguments, gCScriptProcessingUnit * a_pUnit, bool a_bStop)
{
    if (!a_pUnit)
        return true;
    auto const Finish = [a_pUnit]()
    {
        // The component pointers are good for one call only, so none is kept in the unit once the
        // instruction has ended.
        a_pUnit->m_pNavigation = nullptr;
        a_pUnit->m_pMovement   = nullptr;
        return a_pUnit->KeepRunning(&sAIGotoInstr, true);
    };
    // The components are taken from the entity again each call: a removed
    // entity leaves nothing behind to touch.
    eCEntity * pSelf       = a_pUnit->m_InstructionEntity.GetEntity();
    a_pUnit->m_pNavigation = SpuGotoNavigation(pSelf);
    a_pUnit->m_pMovement   = SpuGotoMovement(pSelf);
    if (a_bStop)
    {
        if (a_pUnit->m_pNavigation)
            a_pUnit->m_pNavigation->Reset(TSFalse, TSTrue, TSTrue);
        SpuGotoStopMovement(a_pUnit->m_pMovement);
        return Finish();
    }
    if (a_pArguments)
    {
        auto const & Args = *static_cast<gSAIGotoInstrArgs const *>(a_pArguments);
        if (!Args.m_pEntity || !sAIGotoStart(Args, a_pUnit))
            return Finish();
        // Each goto starts on the path; free navigation begins only when the loop or
        // sStandardGotoFwd sets this flag.
        a_pUnit->m_bInstructionSubState = false;
        // A goto to a player gets its first loop pass within the starting call; the others wait
        // for the next call.
        if (SpuGotoIsPlayer(a_pUnit->m_TargetEntity.GetEntity()))
            sAIGotoItlLoop(a_pUnit);
    }
    else
        sAIGotoItlLoop(a_pUnit);
    // The start may have put another entity into the proxy since the lookup above, so the movement
    // component is fetched again.
    pSelf                = a_pUnit->m_InstructionEntity.GetEntity();
    a_pUnit->m_pMovement = SpuGotoMovement(pSelf);
    // The loop's finished flag alone does not end the instruction: the movement must have reached
    // its goal too. A character without a movement component has nothing to wait for.
    if (a_pUnit->m_bInstructionFinished &&
        (!a_pUnit->m_pMovement || a_pUnit->m_pMovement->GetGoalReached(TSFalse, TSTrue, TSFalse)))
        return Finish();
    return a_pUnit->KeepRunning(&sAIGotoInstr, false);
}

void gCScriptProcessingUnit::sAIGotoItlLoop(gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const               pSelf       = a_pUnit->m_InstructionEntity.GetEntity();
    gCNavigation_PS * const        pNavigation = SpuGotoNavigation(pSelf);
    gCCharacterMovement_PS * const pMovement   = SpuGotoMovement(pSelf);
    if (!pSelf || !pNavigation)
    {
        a_pUnit->m_bInstructionFinished = true;
        return;
    }
    // The comparison is strict: with a limit of 5000 the goto still runs at a total of 5000 and is
    // stopped beyond it.
    if (a_pUnit->m_fInstructionTimeLimit > 0.0f && a_pUnit->m_fInstructionTotalTime > a_pUnit->m_fInstructionTimeLimit)
    {
        pNavigation->Reset(TSFalse, TSTrue, TSTrue);
        SpuGotoStopMovement(pMovement);
        a_pUnit->m_bInstructionFinished = true;
        return;
    }
    // Read once for the whole pass. A status that the re-target step sets further down is acted on
    // in the next pass.
    gEGotoStatus const enuStatus = pNavigation->GetGotoStatus();
    TSBool const       bToEntity = a_pUnit->m_enuGotoKind == gEDirection_Forward;
    if (enuStatus == gEGotoStatus_GotoRunning || enuStatus == gEGotoStatus_GotoRunningToSpecialTarget)
    {
        a_pUnit->m_bInstructionFinished = false;
        if (bToEntity && enuStatus == gEGotoStatus_GotoRunningToSpecialTarget && SpuGotoFreePlayerGotos())
            a_pUnit->m_bInstructionSubState = true;
    }
    else
    {
        // The range test relies on the order of the enumerators: each status from
        // GotoStartOutsideArea to GotoArrivedTooFar counts as one that free navigation can take
        // over.
        TSBool const bFreeStatus =
            enuStatus == gEGotoStatus_GotoReset || enuStatus == gEGotoStatus_GotoFree ||
            (enuStatus >= gEGotoStatus_GotoStartOutsideArea && enuStatus <= gEGotoStatus_GotoArrivedTooFar);
        if (bToEntity && bFreeStatus && SpuGotoFreePlayerGotos())
        {
            a_pUnit->m_bInstructionSubState = true;
            a_pUnit->m_bInstructionFinished = false;
        }
        else
        {
            // Still under way to a player: the pass ends here with the finished flag untouched and
            // without re-targeting.
            if (enuStatus == gEGotoStatus_GotoRunningToPlayer && pNavigation->GetOnTheWay())
                return;
            // The reached entity is recorded only on the destination itself, so a goto that ended
            // elsewhere leaves the proxy empty.
            if (pNavigation->GetIsOnDestination())
                pNavigation->SetReachedTargetEntityProxy(pNavigation->GetWishedTargetEntityProxy());
            a_pUnit->m_bInstructionFinished = true;
            return;
        }
    }
    if (eCEntity * const pTarget = a_pUnit->m_TargetEntity.GetEntity())
    {
        gCNavigation_PS const * const pTargetNavigation = SpuGotoNavigation(pTarget);
        // The time counts from the last reissue. A path is normally looked at again after 500, a
        // free status shortens that to 100, and evades or a target outside any zone are looked at
        // in every pass. If sStandardGotoFwd finds nothing to change the time runs on, so the
        // check is then repeated each pass.
        if (a_pUnit->m_fInstructionTime > 500.0f ||
            (a_pUnit->m_fInstructionTime > 100.0f && enuStatus == gEGotoStatus_GotoFree) || !bToEntity ||
            (pTargetNavigation && !pTargetNavigation->GetCurrentZoneEntityProxy().GetEntity()))
        {
            if (bToEntity)
                sStandardGotoFwd(a_pUnit);
            else
                sStandardGotoNotFwd(a_pUnit);
        }
    }
    // The flag may have been set earlier in this same pass. When free navigation answers false,
    // the goto is over.
    if (a_pUnit->m_bInstructionSubState && !sSpecialGoToPlayer(a_pUnit))
    {
        a_pUnit->m_bInstructionFinished = true;
        return;
    }
    // After a full pass this holds where the character stands. The goal itself remains in
    // m_vecGoalPosition and m_quatGoalRotation.
    a_pUnit->m_matGoal = SpuGotoWorld(pSelf);
}

void gCScriptProcessingUnit::sStandardGotoFwd(gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const        pSelf       = a_pUnit->m_InstructionEntity.GetEntity();
    eCEntity * const        pTarget     = a_pUnit->m_TargetEntity.GetEntity();
    gCNavigation_PS * const pNavigation = SpuGotoNavigation(pSelf);
    if (!pSelf || !pTarget || !pNavigation)
        return;
    bCMatrix const matTarget = SpuGotoWorld(pTarget);
    bCVector       vecMoved  = matTarget.GetTranslation() - a_pUnit->m_vecTargetPosition;
    vecMoved.SetY(0.0f);
    // 625 is 25 squared and only horizontal movement counts: a target moved by (15, 80, 20) gives
    // 225 + 400 = 625 and the path stays. Written as a negated comparison, it also stays when the
    // result is not a number.
    if (!(vecMoved.GetSquareMagnitude() > 625.0f) && !pNavigation->GetResetWanted())
        return;
    pNavigation->SetResetWanted(TSFalse);
    gCNavigation_PS const * const pTargetNavigation = SpuGotoNavigation(pTarget);
    // The player stands in a zone and the character in none, so the way to the player is left to
    // free navigation. The old target position and the time are kept, which lets the next pass
    // test again.
    if (SpuGotoIsPlayer(pTarget) && pTargetNavigation && pTargetNavigation->GetCurrentZoneEntityProxy().GetEntity() &&
        !pNavigation->GetCurrentZoneEntityProxy().GetEntity())
    {
        a_pUnit->m_bInstructionSubState = true;
        return;
    }
    if (!pNavigation->CanCorrectTarget(matTarget.GetTranslation()))
    {
        // The loop reads this status in its next pass: it turns to free navigation if that is
        // allowed and otherwise ends the goto.
        pNavigation->SetGotoStatus(gEGotoStatus_GotoFree);
        return;
    }
    a_pUnit->m_bInstructionSubState = false;
    a_pUnit->m_vecTargetPosition    = matTarget.GetTranslation();
    a_pUnit->m_vecGoalPosition      = a_pUnit->m_vecTargetPosition;
    a_pUnit->m_quatGoalRotation     = bCQuaternion(matTarget.GetOrthonormalized());
    SpuGotoReissue(pNavigation, pSelf, bCMotion(a_pUnit->m_vecGoalPosition, a_pUnit->m_quatGoalRotation));
    a_pUnit->m_fInstructionTime = 0.0f;
}

void gCScriptProcessingUnit::sStandardGotoNotFwd(gCScriptProcessingUnit * a_pUnit)
{
    eCEntity * const        pSelf       = a_pUnit->m_InstructionEntity.GetEntity();
    eCEntity * const        pTarget     = a_pUnit->m_TargetEntity.GetEntity();
    gCNavigation_PS * const pNavigation = SpuGotoNavigation(pSelf);
    if (pSelf && pTarget && pNavigation)
    {
        bCVector       vecDirection;
        bCVector const vecGoal = SpuGotoEvadeGoal(pSelf, pTarget, a_pUnit->m_enuGotoKind, 200.0f, vecDirection);
        gCNavigationAdmin * const pAdmin = gCNavigationAdmin::GetInstance();
        // The goal is measured from the character, so it moves on as the character does: at (0, 0,
        // 0) with the target at (0, 0, 300) a backward evade aims at (0, 0, -200), and from (0, 0,
        // -50) at (0, 0, -250). A blocked goal is dropped and the former one stays.
        if (vecGoal != a_pUnit->m_vecGoalPosition && pAdmin && pAdmin->CanEvade(*pSelf, vecGoal, TSTrue))
        {
            a_pUnit->m_bInstructionSubState = false;
            a_pUnit->m_vecGoalPosition      = vecGoal;
            a_pUnit->m_vecTargetPosition    = vecGoal;
            a_pUnit->m_matGoal              = SpuGotoLook(vecDirection, vecGoal);
            a_pUnit->m_quatGoalRotation     = bCQuaternion(a_pUnit->m_matGoal);
            SpuGotoReissue(pNavigation, pSelf, bCMotion(vecGoal, a_pUnit->m_quatGoalRotation));
        }
    }
    a_pUnit->m_fInstructionTime = 0.0f;
}

// Runs for whichever goto has the sub state set, not only for those to a player. A missing
// navigation component answers false, which ends the goto.
bool gCScriptProcessingUnit::sSpecialGoToPlayer(gCScriptProcessingUnit * a_pUnit)
{
    gCNavigation_PS * const pNavigation = SpuGotoNavigation(a_pUnit->m_InstructionEntity.GetEntity());
    return pNavigation && pNavigation->RunFreeNavigation(a_pUnit->m_fInstructionTime);
}

// Sneak is walked like Walk, and a walk mode without a case of its own runs.
gECharMovementMode gCScriptProcessingUnit::GetGotoMovementMode(TSI32 a_iWalkMode)
{
    switch (a_iWalkMode)
    {
    case gEWalkMode_Sneak:
    case gEWalkMode_Walk:
        return gECharMovementMode_Walk;
    case gEWalkMode_Sprint:
        return gECharMovementMode_Sprint;
    default:
        return gECharMovementMode_Run;
    }
}

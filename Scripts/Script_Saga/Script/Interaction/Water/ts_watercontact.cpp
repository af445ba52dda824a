/*
 * Water contact scripts take the character as self, the water as other and, where needed, a depth
 * that is negative below the surface. The contact script for the player moves the ring, then tries
 * the deep-water script and, from a depth of -150 down, the flat-water one; either may stop the
 * player's AI and give him a new routine. They call each other by registered name, and a nonzero
 * answer means that the case is dealt with. Looting is a separate path: the ragdoll check finds
 * the last water touched and hands the body to the water check, which decides.
 */
#include <cmath>
#include <cstdint>
#include <limits>

#include "Scripts/Script/ts_pscharactermovement.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparticle.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptanimation.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script/ts_scripttemplate.h"
#include "Scripts/Script_Saga/Script/Interaction/ts_interactsteps.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_range.h"
#include "bedrock/math/ts_vector.h"
#include "game/npc/ts_npc_ps.h"

// Characters touching water: the splashes and the ring emitter that follows
// the player on the surface, the player's switch into the deep-water and
// the flat-water (tideworm) routines, and the bodies that fall into water
// or lava, which the player loots at once so that their items are not lost.
// World height 0 is the level of the sea.

namespace
{
    // Below this floor the sea is deep; the player is held at this height
    // while he swims there.
    constexpr float s_fDeepWaterLevel = -250.0f;

    // The height of self above its floor: over 100 a big splash, over 50 a
    // medium one, else a small one.
    bCString WaterSplashSize(Entity const & a_Self)
    {
        // Both limits are exclusive. With the floor at -200, a character at -80 is 120 above it
        // and makes a big splash; one at -100 is exactly 100 above it and makes a medium one.
        PSCharacterMovement Movement(a_Self);
        float const         fHeight = a_Self.GetPosition().GetY() - Movement.GetFloorY();
        if (fHeight > 100.0f)
            return bCString("big");
        if (fHeight > 50.0f)
            return bCString("medium");
        return bCString("small");
    }

    // The old ring fades out: its particles live on for 3 to 5 seconds,
    // no new ones come.
    void WaterFadeOutEmitter(Entity const & a_Water)
    {
        // The lifetime and the zero rate have to be set before DestroyWaterEmitter, while the
        // water still hands out this emitter.
        PSParticle Particle(a_Water.GetWaterEmitter());
        bCRange1   Lifetime;
        Lifetime.SetMinMax(3.0f, 5.0f);
        Particle.PropertyLifetime           = Lifetime;
        Particle.PropertyParticlesPerSecond = 0.0f;
        a_Water.DestroyWaterEmitter();
    }

    // The water itself turns kind and size into an effect name, so different waters can splash
    // differently. The effect is started on the character, not on the water.
    void WaterSplash(Entity const & a_Self, Entity const & a_Water, char const * a_pcKind)
    {
        bCString const strEffect = a_Water.GetWaterEffect(bCString(a_pcKind), WaterSplashSize(a_Self));
        EffectSystem::StartEffect(strEffect, a_Self);
    }

    // A depth read as a float becomes the script's integer: NaN is 0, the
    // rest is clamped to the integer's range before it is truncated.
    TSI32 WaterDepthToInt(float a_fDepth)
    {
        // NaN has to be caught first: each comparison with it is false, so it would pass both
        // limits and reach the cast, where the result is undefined.
        if (std::isnan(a_fDepth))
            return 0;
        // The limits are compared as doubles because a float cannot hold 2147483647 and would
        // round it up to 2147483648, which is already outside the integer's range.
        double const dMin = static_cast<double>(std::numeric_limits<TSI32>::min());
        double const dMax = static_cast<double>(std::numeric_limits<TSI32>::max());
        double const d    = static_cast<double>(a_fDepth);
        if (d <= dMin)
            return std::numeric_limits<TSI32>::min();
        if (d >= dMax)
            return std::numeric_limits<TSI32>::max();
        // The cast cuts towards zero: -150.7 becomes -150, and -149.9 becomes -149.
        return static_cast<TSI32>(d);
    }

    // Whether the water scripts apply to the player: self or other is the
    // player, who stands at or below the sea level, is in no water task yet
    // and is alive.
    bool WaterAppliesToPlayer(Entity const & a_Self, Entity const & a_Other, Entity const & a_Player)
    {
        // It is enough that one of the two is the player, so the scripts work whichever way round
        // the pair is passed.
        if (a_Player == None || (a_Self != a_Player && a_Other != a_Player))
            return false;
        // A height of exactly 0 still counts as in the water.
        if (a_Player.GetPosition().GetY() > 0.0f)
            return false;
        PSRoutine const Routine(a_Player);
        bCString const  strTask = Routine.PropertyCurrentTask.Get();
        // The contact can be reported again while he is already in one of these tasks; without
        // this test the routine would be started anew each time.
        if (strTask == bCString("PS_FlatWater") || strTask == bCString("PS_DeepWater"))
            return false;
        return !PSNpc(a_Player).IsDead();
    }

    // A transformed player is turned back and a levitating one lands,
    // instead of entering a water routine; true when one of them happened.
    bool WaterEndsTransformation(Entity const & a_Player)
    {
        // Both callers have stopped the player's AI before they ask, and on true they return 1
        // without setting a water routine. At most one of the two endings happens per call, the
        // transformation first.
        static gCScriptByName const s_StopTransformed("StopTransformed");
        static gCScriptByName const s_IsPlayerLevitating("IsPlayerLevitating");
        static gCScriptByName const s_StopLevitating("StopLevitating");
        PSNpc const                 Npc(a_Player);
        gESpecies const             enuSpecies = Npc.PropertySpecies.Get();
        // A species of None counts as not transformed, just like a human.
        if (enuSpecies != gESpecies_None && enuSpecies != gESpecies_Human)
        {
            s_StopTransformed(a_Player, None, 0);
            return true;
        }
        if (s_IsPlayerLevitating(a_Player, None, 0) == 1)
        {
            s_StopLevitating(a_Player, None, 0);
            return true;
        }
        return false;
    }

    std::intptr_t OnEnterWater_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        WaterSplash(Call.Self, Call.Other, "enter");
        WaterFadeOutEmitter(Call.Other);
        // The emitter is fetched again only after the fade-out, so that the new rate goes to the
        // current ring and is not undone by the zero rate given to the old one.
        PSParticle Fresh(Call.Other.GetWaterEmitter());
        Fresh.PropertyEnabled            = true;
        Fresh.PropertyParticlesPerSecond = 5.0f;
        return 1;
    }

    // Leaving only fades the old ring; unlike entering, it sets up no new one.
    std::intptr_t OnLeaveWater_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        WaterSplash(Call.Self, Call.Other, "leave");
        WaterFadeOutEmitter(Call.Other);
        return 1;
    }

    // A 0 means that this is no deep water for the player, and OnWater_Player may then try the
    // flat water. A 1 means that the deep water has claimed the contact, even if nothing was
    // changed yet.
    std::intptr_t PlayerInDeepWater(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iDepth)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Player = Entity::GetPlayer();
        if (!WaterAppliesToPlayer(Call.Self, Call.Other, Player))
            return 0;
        PSCharacterMovement Movement(Player);
        if (Movement.GetFloorY() > s_fDeepWaterLevel)
            return 0;
        // The floor is deep enough but he has not sunk far enough. With the floor at -400 and a
        // depth of -100 he is left alone, yet the 1 keeps the flat-water script from running; at
        // -250 the switch goes ahead.
        if (a_iDepth > static_cast<std::intptr_t>(s_fDeepWaterLevel))
            return 1;
        bCMatrix matPose = Player.GetPose();
        bCVector vecAt   = matPose.GetTranslation();
        // Only the height is replaced; his place on the plane and his facing stay as they were.
        vecAt.SetY(s_fDeepWaterLevel);
        matPose.AccessTranslation() = vecAt;
        Player.SetPose(matPose);
        // The movement gets the same pose as the entity, so that it does not keep a goal at the
        // old height.
        Movement.SetGoalPose(matPose);
        PSRoutine Routine(Player);
        // The order matters: stop the running AI, rule out a transformed or levitating player, set
        // the new routine and only then continue.
        Routine.AIFullStop();
        if (WaterEndsTransformation(Player))
            return 1;
        Routine.SetRoutine(bCString("Rtn_DeepWater_Player"));
        Routine.AIContinueRoutine();
        return 1;
    }

    // The direction from the player to the deep water on the ground plane;
    // where the point is the player's own place he keeps his facing.
    bCVector WaterDirectionTo(bCMatrix const & a_matPose, bCVector const & a_vecPoint)
    {
        // The height is dropped before the length is tested, so a point straight below the player
        // counts as his own place.
        bCVector vecDirection = a_vecPoint - a_matPose.GetTranslation();
        vecDirection.SetY(0.0f);
        // Normalizing a vector of length zero has no meaningful result, hence the test here and
        // again for the facing.
        if (vecDirection.GetMagnitude2D(bCVector::bECoordinate_Y) > 0.0f)
        {
            vecDirection.Normalize();
            return vecDirection;
        }
        bCVector vecFacing = a_matPose.GetZAxis();
        vecFacing.SetY(0.0f);
        if (vecFacing.GetMagnitude2D(bCVector::bECoordinate_Y) > 0.0f)
        {
            vecFacing.Normalize();
            return vecFacing;
        }
        // Reached only when he faces straight up or down. The fixed axis guarantees that callers
        // get a level direction of length 1 in each case.
        return bCVector(0.0f, 0.0f, 1.0f);
    }

    std::intptr_t PlayerInFlatWater(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Player = Entity::GetPlayer();
        if (!WaterAppliesToPlayer(Call.Self, Call.Other, Player))
            return 0;
        PSCharacterMovement Movement(Player);
        // This is the counterpart of the test in PlayerInDeepWater: a floor at exactly -250
        // belongs to the deep water, anything above it to the flat water.
        if (Movement.GetFloorY() <= s_fDeepWaterLevel || !Player.HasWaterContact())
            return 0;
        // In these three movement modes the script leaves him alone. All refusals come before
        // PlaceOnGround, so a return of 0 has changed nothing about the player.
        int const iMode = Movement.GetMovementMode();
        if (iMode == 6 || iMode == 14 || iMode == 15)
            return 0;
        Movement.PlaceOnGround(bCVector(0.0f), true);
        Movement.StopMovement();
        PSRoutine Routine(Player);
        Routine.AIFullStop();
        if (WaterEndsTransformation(Player))
            return 1;

        // The player turns towards the deep water, and the tideworm comes
        // up a centimetre before him, facing him.
        bCMatrix const matPose  = Player.GetPose();
        // The point starts out as the player's own place. If the search leaves it unchanged,
        // WaterDirectionTo sees no distance and falls back to his facing.
        bCVector       vecPoint = matPose.GetTranslation();
        Player.FindDeepPoint(750.0f, vecPoint);
        vecPoint.SetY(matPose.GetTranslation().GetY());
        bCVector const vecDirection = WaterDirectionTo(matPose, vecPoint);
        bCVector const vecUp(0.0f, 1.0f, 0.0f);
        bCMatrix       matGoal;
        matGoal.SetIdentity();
        // Up cross forward gives the right-hand axis. For a forward of (0, 0, 1) it is (1, 0, 0),
        // which is the identity pose. Both inputs are perpendicular and of length 1, so the result
        // needs no normalizing.
        matGoal.AccessXAxis()       = bCVector::CrossProduct(vecUp, vecDirection);
        matGoal.AccessYAxis()       = vecUp;
        matGoal.AccessZAxis()       = vecDirection;
        matGoal.AccessTranslation() = matPose.GetTranslation();
        Movement.SetGoalPose(matGoal);

        bCMatrix matSpawn            = matGoal;
        // Turning X and Z round together is a half turn about the vertical axis; turning only Z
        // round would mirror the pose.
        matSpawn.AccessXAxis()       = matGoal.GetXAxis() * -1.0f;
        matSpawn.AccessZAxis()       = matGoal.GetZAxis() * -1.0f;
        matSpawn.AccessTranslation() = matGoal.GetTranslation() + vecDirection;
        Entity Tideworm              = Entity::Spawn(Template(bCString("Tideworm")), matSpawn);

        // The worm has to be spawned before this, because the player's alignment and his current
        // target both refer to it. The target is set before his routine continues.
        Player.SetAlignmentTarget(Tideworm);
        PSNavigation(Player).SetIsOnDestination(false);
        Routine.SetRoutine(bCString("Rtn_FlatWater_Player"));
        PSNpc(Player).SetCurrentTarget(Tideworm);
        Routine.AIContinueRoutine();
        Entity::SetCameraTarget(Player, Player, false, g_vecCameraOffset, false, None, -1.0f);
        Player.SetCurrentCameraByName(bCString("cam_tideworm_begin"), false);

        // The worm's side of the scene is set up only if the spawn gave an entity. It mirrors the
        // player's: stop, set the routine, set the target, continue.
        if (Tideworm != None)
        {
            PSRoutine WormRoutine(Tideworm);
            WormRoutine.AIFullStop();
            WormRoutine.SetRoutine(bCString("Rtn_FlatWater_Tideworm"));
            PSNpc(Tideworm).SetCurrentTarget(Player);
            // Rendering is switched off before the worm's routine starts, so the worm is not
            // visible at the moment it is placed in front of the player.
            Tideworm.EnableRendering(false);
            WormRoutine.AIContinueRoutine();
        }
        return 1;
    }

    // Returns 0 when one of the two water scripts has claimed the contact and 1 when the player
    // simply stays in the water.
    std::intptr_t OnWater_Player(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                 std::intptr_t a_iDepth)
    {
        static gCScriptByName const s_PlayerInDeepWater("PlayerInDeepWater");
        static gCScriptByName const s_PlayerInFlatWater("PlayerInFlatWater");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);

        // The ring follows on the surface, the faster the more rings.
        Entity      Emitter = Call.Other.GetWaterEmitter();
        // The ring takes its height from the water and not from the player, so it stays 3 above
        // the water entity's height however deep he stands.
        float const fY      = Call.Other.GetPosition().GetY() + 3.0f;
        float const fSpeed  = Call.Self.GetVelocity().GetMagnitude2D(bCVector::bECoordinate_Y);
        bCMatrix    matPose = Call.Self.GetPose();
        bCVector    vecAt   = matPose.GetTranslation();
        vecAt.SetY(fY);
        matPose.AccessTranslation() = vecAt;
        PSParticle Particle(Emitter);
        Particle.PropertyEnabled            = true;
        // Standing still gives 1 particle per second, a speed of 500 gives 6. Only the speed on
        // the ground plane counts, so sinking adds none.
        Particle.PropertyParticlesPerSecond = fSpeed * 0.01f + 1.0f;
        if (Emitter != None)
            Emitter.SetPose(matPose);

        // The deep water is asked first and its nonzero answer ends the contact, so the two
        // routines are never both set from one call.
        if (s_PlayerInDeepWater(Call.Self, Call.Other, a_iDepth) != 0)
            return 0;
        // With the floor at -200 and a depth of -160 the deep-water script returns 0 and this one
        // is tried; at -149 it is not even called.
        if (a_iDepth <= -150 && s_PlayerInFlatWater(Call.Self, Call.Other, a_iDepth) != 0)
            return 0;
        return 1;
    }

    std::intptr_t CheckAutoLootWater(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                     std::intptr_t a_iDepth)
    {
        static gCScriptByName const s_AutoLoot("AutoLoot");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        Entity const                Player = Entity::GetPlayer();
        // The player's own body is never looted this way.
        if (Call.Self == None || Call.Self == Player)
            return 0;
        PSRoutine const Routine(Call.Self);
        // Only a character whose AI mode is Dead goes on; living ones that touch the water end
        // here.
        if (!Routine.IsValid() || Routine.PropertyAIMode.Get() != gEAIMode_Dead)
            return 0;
        bCString const strBase = Call.Other.GetWaterEffect(bCString(), bCString());
        // Lava is recognised by the name of the water's effect. There the depth does not matter,
        // so the body is looted at the first contact.
        if (!strBase.Contains("_lava_"))
        {
            PSCharacterMovement Movement(Call.Self);
            // The depth is negative below the surface, so subtracting it adds to the height above
            // the floor. A body at -180 over a floor at -200 with a depth of -90 gives 20 + 90 =
            // 110 and is looted; with a depth of -70 it gives 90 and is not.
            double const        dAbove = static_cast<double>(Call.Self.GetPosition().GetY()) -
                                  static_cast<double>(Movement.GetFloorY()) - static_cast<double>(a_iDepth);
            // Written as a negated comparison so that a NaN height also ends here instead of being
            // looted.
            if (!(dAbove >= 100.0))
                return 0;
        }
        // The player is self and the body is other: he is the one who loots.
        s_AutoLoot(Player, Call.Self, 0);
        return 1;
    }

    // For a body that is no longer reported by a water contact of its own: self is the body, and
    // the water is the last one its navigation remembers.
    std::intptr_t CheckAutoLootRagdoll(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_CheckAutoLootWater("CheckAutoLootWater");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        PSNavigation const          Navigation(Call.Self);
        Entity const                Water = Navigation.GetLastWaterContact();
        if (Water == None)
            return 0;
        // The answer of the check is not passed on, so the 1 below says only that a water was
        // found, not that the body was looted.
        s_CheckAutoLootWater(Call.Self, Water, WaterDepthToInt(Navigation.GetUnderWaterDepth()));
        return 1;
    }

    // OnWater_Player and CheckAutoLootRagdoll find their helpers through the names registered
    // here, so a string changed here has to be changed in them too.
    gCScriptRegistration const s_RegOnEnterWater_Player("OnEnterWater_Player", &OnEnterWater_Player, __FILE__);
    gCScriptRegistration const s_RegOnLeaveWater_Player("OnLeaveWater_Player", &OnLeaveWater_Player, __FILE__);
    gCScriptRegistration const s_RegOnWater_Player("OnWater_Player", &OnWater_Player, __FILE__);
    gCScriptRegistration const s_RegPlayerInDeepWater("PlayerInDeepWater", &PlayerInDeepWater, __FILE__);
    gCScriptRegistration const s_RegPlayerInFlatWater("PlayerInFlatWater", &PlayerInFlatWater, __FILE__);
    gCScriptRegistration const s_RegCheckAutoLootWater("CheckAutoLootWater", &CheckAutoLootWater, __FILE__);
    gCScriptRegistration const s_RegCheckAutoLootRagdoll("CheckAutoLootRagdoll", &CheckAutoLootRagdoll, __FILE__);
} // namespace

#include "Scripts/Script_Saga/Script/Routine/Routine_Tasks/ts_zs_titan.h"

#include "Scripts/Script_Saga/Script/AI/ts_aiscripts.h"
#include "Scripts/Script_Saga/Script/ts_aireaction.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/script/ts_scriptprocessingunit.h"

// The final fight against the Titan: the arena and its plate controller,
// the Titan's attack cycles, and its weapons. The three parts talk to each
// other only through the fight state and through scripts and states called
// by name.

gSTitanFightState & GetTitanFightState()
{
    static gSTitanFightState s_State;
    return s_State;
}

void ResetTitanFightState()
{
    GetTitanFightState() = gSTitanFightState();
}

// ---------------------------------------------------------------------------
// The arena: the entry cut scene, the routine entries of the Titan and of the
// plate controller, the plates and their patterns, and the player's defeat.
// ---------------------------------------------------------------------------

namespace
{
} // namespace

// ---------------------------------------------------------------------------
// The Titan: its phases, attack cycles, turns, stumbles, death and the
// finishing attack.
// ---------------------------------------------------------------------------

namespace
{
} // namespace

// ---------------------------------------------------------------------------
// The Titan's weapons: projectiles, falling stones, the laser beam, the shock
// wave and the damage scripts.
// ---------------------------------------------------------------------------

#include <cmath>
#include <cstdint>

#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "game/inventory/ts_item_ps.h"
#include "platform/script/ts_pscharactermovement.h"
#include "platform/script/ts_pscombatsystem.h"
#include "platform/script/ts_psdamage.h"
#include "platform/script/ts_psitem.h"
#include "platform/script/ts_psprojectile.h"
#include "platform/script/ts_psroutine.h"
#include "platform/script/ts_psskills.h"
#include "platform/script/ts_scriptanimation.h"
#include "platform/script/ts_scripttemplate.h"

namespace
{
    char const * const s_pcWeaponProjectile = "It_Projectile_Titan";
    // The parade against ranged attacks, the stumble a hit character makes.
    int const   s_iWeaponParadeRanged   = 8;
    int const   s_iWeaponStumbleMove    = 30;
    float const s_fWeaponShockWaveSpeed = 2000.0f;

    gCScriptByName const s_WeaponRagDollKill("RagDollKill");
    gCScriptByName const s_WeaponCheckPlayerToNear("CheckPlayerToNear");
    gCScriptByName const s_WeaponDoDamage("DoDamage");
    gCScriptByName const s_WeaponDoAxeDamage("DoAxeDamage");

    // A uniform number from a_fMin up to a_fEnd from the shared Mersenne
    // twister (the end itself only when the twister's unit value is 1).
    float WeaponRandom(float a_fMin, float a_fEnd)
    {
        return a_fMin + (a_fEnd - a_fMin) * bCMersenneTwister::GetInstance().RandF();
    }

    bCMatrix WeaponPoseAt(bCVector const & a_vecPosition)
    {
        bCMatrix matPose;
        matPose.SetIdentity();
        matPose.ModifyTranslation(a_vecPosition);
        return matPose;
    }

    // The entity turned to look along the direction, where it stands; a zero
    // direction leaves it as it is.
    void WeaponLookAlong(Entity & a_Entity, bCVector const & a_vecDirection)
    {
        if (a_Entity == None || a_vecDirection.GetSquareMagnitude() <= 0.0f)
            return;
        bCMatrix matPose = a_Entity.GetPose();
        matPose.LookAt(a_vecDirection.GetNormalized());
        a_Entity.SetPose(matPose);
    }

    // The character movement modes 1 to 5 keep a character on the ground;
    // in every other it is in the air.
    bool WeaponIsAirborne(Entity const & a_Entity)
    {
        int const iMode = PSCharacterMovement(a_Entity).GetMovementMode();
        return iMode < 1 || iMode > 5;
    }

    bool WeaponIsTitan(Entity const & a_Entity)
    {
        return a_Entity != None && a_Entity.GetName() == bCString("Titan");
    }

    bool WeaponIsInState(Entity const & a_Entity, char const * a_pcState)
    {
        return PSRoutine(a_Entity).PropertyCurrentState.Get() == bCString(a_pcState);
    }

    void WeaponSwitchState(Entity const & a_Entity, char const * a_pcState)
    {
        PSRoutine Routine(a_Entity);
        Routine.AIFullStop();
        Routine.AISetState(bCString(a_pcState));
    }

    // The hit points of the character changed by the amount, unless it is the
    // player under the god cheat; its hit points afterwards.
    int WeaponHurt(Entity const & a_Victim, int a_iAmount)
    {
        PSSkills Skills(a_Victim);
        if (!(a_Victim.IsPlayer() && Entity::IsCheatGodEnabled()))
            Skills.SetHitPoints(a_iAmount, gESkillModifier_AddValue);
        return Skills.GetHitPoints();
    }

    // The victim dies as a rag doll, thrown away from the killer.
    void WeaponRagDoll(Entity const & a_Killer, Entity const & a_Victim, bCVector const & a_vecForce,
                       bCVector const & a_vecAt)
    {
        s_WeaponRagDollKill(a_Killer, a_Victim);
        PSAnimation(a_Victim).AddForceAtPos(a_vecForce, a_vecAt);
        StartAIState(a_Victim, None, gEAIMode_Dead, bCString("ZS_RagDollDead"));
    }

    void WeaponThrowDead(Entity const & a_Killer, Entity const & a_Victim)
    {
        bCVector const vecAway = (a_Victim.GetPosition() - a_Killer.GetPosition()).GetNormalized();
        WeaponRagDoll(a_Killer, a_Victim, vecAway * 50.0f, a_Victim.GetPosition() + bCVector(0.0f, 120.0f, 0.0f));
    }

    // The character knocked to the ground by the Titan's blow.
    void WeaponKnockDown(Entity const & a_Victim)
    {
        PSRoutine Routine(a_Victim);
        Routine.AIFullStop();
        Routine.PropertyAIMode = gEAIMode_Down;
        Routine.AISetState(bCString("ZS_Titan_PlayerDown"));
    }

    void WeaponStumble(Entity const & a_Victim, Entity const & a_Attacker)
    {
        PSRoutine(a_Victim).StopAICombatMove();
        PSCombatSystem(a_Victim).StartStumble(a_Attacker, s_iWeaponStumbleMove, 0);
    }

    void WeaponForgetLaser(gSTitanFightState & a_State)
    {
        a_State.m_LaserImpact.Kill();
        a_State.m_LaserImpact = None;
        a_State.m_LaserBeam.Kill();
        a_State.m_LaserBeam = None;
    }

    // The projectile's work is done: it flies no more and decays.
    void WeaponRetire(Entity & a_Projectile)
    {
        PSProjectile(a_Projectile).Deactivate();
        a_Projectile.Decay();
    }

    TSI32 SpawnTitanProjectiles(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        PSAnimation         Animation(Call.Self);
        for (int i = 0; i < gSTitanFightState::s_iProjectileSlotCount; ++i)
        {
            Entity & Slot = State.m_arrProjectileSlots[i];
            if (Slot == None && Call.Self != None)
                Slot = Entity::Spawn(Template(bCString(s_pcWeaponProjectile)), Call.Self.GetPose());
            Animation.AddAttachment(Slot, bCString::GetFormattedString("SLOT_TitanObject_0%i", i + 1));
        }
        return 1;
    }

    // The slots are emptied too: a killed projectile stays in the world until
    // it is taken out, and must not be held, attached or thrown again.
    TSI32 KillTitanProjectiles(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        for (Entity & Slot : GetTitanFightState().m_arrProjectileSlots)
            if (Slot != None)
            {
                Slot.Kill();
                Slot = None;
            }
        return 1;
    }

    // The slot's projectile thrown at the target: aimed at the target's
    // position plus the aim offset, led by the lead factor times the time of
    // flight. A projectile without a start speed has no time of flight to
    // lead by (t = 0).
    TSI32 ShootTitanProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iSlot)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        if (a_iSlot < 0 || a_iSlot >= gSTitanFightState::s_iProjectileSlotCount)
            return 0;
        Entity Projectile                   = State.m_arrProjectileSlots[a_iSlot];
        State.m_arrProjectileSlots[a_iSlot] = None;
        if (Projectile == None)
            return 1;
        PSAnimation(Call.Self).RemoveAttachment(Projectile);
        PSProjectile   Flight(Projectile);
        bCVector const vecFrom = Projectile.GetPosition();
        bCVector       vecAim  = Call.Other.GetPosition() + State.m_vecAimOffset;
        float const    fSpeed  = Flight.GetStartVelocity();
        float const    fTime   = fSpeed > 0.0f ? (vecAim - vecFrom).GetMagnitude() / (fSpeed * 100.0f) : 0.0f;
        vecAim += Call.Other.GetVelocity() * (State.m_fLeadFactor * fTime);
        WeaponLookAlong(Projectile, vecAim - vecFrom);
        Flight.Shoot(Call.Self);
        return 1;
    }

    // A Titan's projectile hit something. A parry sends it back at the
    // Titan; any other hit on the player hurts him; a hit on the Titan makes
    // it stumble unless it already stumbles or heals.
    TSI32 OnHitTitanProjectile(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iHit)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Projectile = Call.Self;
        Entity const       Player     = Entity::GetPlayer();
        PSItem const       Item(Call.Other);
        bool const         bOnPlayer =
            (Player != None && Call.Other == Player) || (Item.IsValid() && Item.GetUseType() == gEItemUseType_Shield &&
                                                         Player != None && Item.GetEquipOwner() == Player);
        PSProjectile Flight(Projectile);
        if (bOnPlayer)
        {
            bCVector const vecVelocity = Flight.GetVelocity();
            if (PSCombatSystem(Player).IsInParade(s_iWeaponParadeRanged, vecVelocity))
            {
                bCVector const vecImpact = Flight.MoveToPointOfImpact(a_iHit);
                EffectSystem::StartEffect(bCString("eff_titan_projectile_reflect"), WeaponPoseAt(vecImpact));
                bCVector const vecPush =
                    bCVector(vecVelocity.GetX(), 0.0f, vecVelocity.GetZ()).GetNormalized() * 100.0f;
                PSCharacterMovement(Player).SetAdditionalMovementVelo(vecPush, 0.0f, 0.5f, 0.0f);
                Flight.SetShooter(Player);
                float const    fX = WeaponRandom(-200.0f, 200.0f);
                float const    fY = WeaponRandom(500.0f, 900.0f);
                float const    fZ = WeaponRandom(-200.0f, 200.0f);
                bCVector const vecBack =
                    Entity::GetEntity(bCString("Titan")).GetPosition() + bCVector(fX, fY, fZ) - vecImpact;
                Flight.SetVelocity(vecBack.GetNormalized() * Flight.GetStartVelocity());
                return 1;
            }
            EffectSystem::StartEffect(bCString("eff_titan_projectile_hit"),
                                      WeaponPoseAt(Flight.GetPointOfImpact(a_iHit)));
            PSDamage(Projectile).DoDamage(Player, Flight.GetShooter());
            WeaponRetire(Projectile);
            return 1;
        }
        EffectSystem::StartEffect(bCString("eff_titan_projectile_hit"), WeaponPoseAt(Flight.GetPointOfImpact(a_iHit)));
        if (WeaponIsTitan(Call.Other) && !WeaponIsInState(Call.Other, "ZS_Titan_Stumble_01") &&
            !WeaponIsInState(Call.Other, "ZS_Titan_Heal_01"))
            WeaponSwitchState(Call.Other, "ZS_Titan_Stumble_01");
        WeaponRetire(Projectile);
        return 1;
    }

    // A falling stone landed: the nearer its point of impact, the harder it
    // hits the player.
    TSI32 OnHitTitanProjectileStone(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                    std::intptr_t a_iHit)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        Entity             Stone = Call.Self;
        PSProjectile       Flight(Stone);
        bCVector const     vecImpact = Flight.GetPointOfImpact(a_iHit);
        EffectSystem::StartEffect(bCString("eff_titan_projectile_stone_hit_01"), WeaponPoseAt(vecImpact));
        Entity const Player    = Entity::GetPlayer();
        float const  fDistance = (Stone.GetPosition() - vecImpact).GetMagnitude();
        PSDamage     Damage(Stone);
        if (fDistance < 50.0f)
            Damage.SetDamageMultiplier(4.0f);
        else if (fDistance < 100.0f)
            Damage.SetDamageMultiplier(2.0f);
        if (fDistance < 200.0f)
            Damage.DoDamage(Player, Flight.GetShooter());
        WeaponRetire(Stone);
        return 1;
    }

    // The laser beam reached the player: a hundred hit points, and a
    // stumble in the air or a fall on the ground; the last hit points lost
    // throw him as a rag doll.
    TSI32 OnHitTitanLaserBeam(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const  Call(a_pUnit, a_pSelf, a_pOther);
        gSTitanFightState & State = GetTitanFightState();
        Entity const        Beam  = Call.Self;
        if (Call.Other == None || !Call.Other.IsPlayer() || AIIsDownOrDead(Call.Other))
            return 1;
        Entity const Player = Call.Other;
        State.m_bLaserHit   = true;
        if (WeaponHurt(Player, -100) >= 1)
        {
            if (WeaponIsAirborne(Player))
                WeaponStumble(Player, Beam);
            else
                WeaponKnockDown(Player);
            PSRoutine(Entity::GetEntity(bCString("Titan"))).StopAIPlayAnimation();
            State.m_LaserBeam.Kill();
            State.m_LaserBeam = None;
            return 1;
        }
        WeaponThrowDead(Beam, Player);
        return 1;
    }

    // The sweep of the laser: 130 degrees in 4 seconds, from one side of the
    // Titan's forward axis to the other, the beam's end point moving with it.
    TSBool OnTitanLaserBeam_01(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const        Self  = AIUnitSelf(a_pUnit);
        gSTitanFightState & State = GetTitanFightState();
        if (State.m_LaserBeam == None)
            return TSTrue;
        if (s_WeaponCheckPlayerToNear.CallWithoutOther(Self) == 1)
        {
            WeaponForgetLaser(State);
            return TSTrue;
        }
        PSRoutine   Routine(Self);
        float const fRange = State.m_fLaserSign * 130.0f;
        float const fSwept = Routine.GetStateTime() * 0.25f * fRange;
        if (std::fabs(fSwept) > std::fabs(fRange))
        {
            Routine.StopAIPlayAnimation();
            WeaponForgetLaser(State);
            return TSTrue;
        }
        bCMatrix matAim = Self.GetPose();
        matAim.RotateLocalAxisY((fSwept - fRange / 2.0f) * g_fDegToRad);
        bCVector const vecEnd = matAim * bCVector(0.0f, 0.0f, State.m_fLaserLength);
        if (State.m_LaserImpact == None)
            State.m_LaserImpact = Entity::Spawn(Template(bCString("Titan_Laser_Impact")), WeaponPoseAt(vecEnd));
        else
        {
            bCMatrix matImpact = State.m_LaserImpact.GetPose();
            matImpact.ModifyTranslation(vecEnd);
            State.m_LaserImpact.SetPose(matImpact);
        }
        Entity         Beam     = State.m_LaserBeam;
        bCVector const vecStart = Beam.GetPosition();
        WeaponLookAlong(Beam, vecEnd - vecStart);
        Entity const Player = Entity::GetPlayer();
        if (Player != None && (Player.GetPosition() - vecEnd).GetMagnitude() < 150.0f)
        {
            Entity PlayerHit = Player;
            OnHitTitanLaserBeam(a_pUnit, &Beam, &PlayerHit, 0);
        }
        else
            PSProjectile(Beam).CheckFlightPath(vecStart, vecEnd);
        return TSTrue;
    }

    // The ring of a stomp reached the player (tested once per wave). Who is
    // in the air lets it pass; who stands is hurt and falls (the slow wave)
    // or stumbles (the fast one).
    void WeaponShockWave(gCScriptProcessingUnit * a_pUnit, bool a_bFast)
    {
        Entity const Self   = AIUnitSelf(a_pUnit);
        Entity const Player = Entity::GetPlayer();
        PSRoutine    Routine(Self);
        if (Player == None || Routine.GetStateTime() * s_fWeaponShockWaveSpeed <= Self.GetDistanceTo(Player))
            return;
        Routine.AISetLocalCallback(bCString(""));
        if (WeaponIsAirborne(Player))
        {
            if (!a_bFast)
                GetTitanFightState().m_bHintJump = false;
            return;
        }
        if (WeaponHurt(Player, -50) < 1)
            WeaponThrowDead(Self, Player);
        else if (a_bFast)
            WeaponStumble(Player, Self);
        else
            WeaponKnockDown(Player);
    }

    TSBool OnTitanShockWave01(gCScriptProcessingUnit * a_pUnit)
    {
        WeaponShockWave(a_pUnit, false);
        return TSTrue;
    }

    TSBool OnTitanShockWave02(gCScriptProcessingUnit * a_pUnit)
    {
        WeaponShockWave(a_pUnit, true);
        return TSTrue;
    }

    // Stones fall from the ceiling of the arena, one update in five on
    // average, anywhere within 1500 of its centre.
    TSBool OnTitanHeal_01(gCScriptProcessingUnit * a_pUnit)
    {
        Entity const   Self = AIUnitSelf(a_pUnit);
        float const    fX   = WeaponRandom(-1500.0f, 1500.0f);
        float const    fZ   = WeaponRandom(-1500.0f, 1500.0f);
        bCVector const vecFrom(fX, Self.GetPosition().GetY() + 1500.0f, fZ);
        if (Entity::GetRandomNumber(100) >= 20)
            return TSTrue;
        bCMatrix matPose;
        matPose.SetToRotationAxisX(90.0f * g_fDegToRad);
        matPose.ModifyTranslation(vecFrom);
        Entity const Stone = Entity::Spawn(Template(bCString(s_pcWeaponProjectile)), matPose);
        PSProjectile Flight(Stone);
        Flight.SetStartVelocity(60.0f);
        Flight.Shoot(Self);
        return TSTrue;
    }

    // The hammer hurts the Titan only while it stumbles: 200 hit points a
    // blow, and the blow after the last kills it.
    TSI32 DoTitanHammerDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t a_iValue)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (!WeaponIsTitan(Call.Other))
            return s_WeaponDoAxeDamage(Call.Self, Call.Other, a_iValue);
        if (!WeaponIsInState(Call.Other, "ZS_Titan_Stumble_01"))
            return 1;
        PSSkills     Skills(Call.Other);
        char const * pcNext = "ZS_Titan_Death_01";
        if (Skills.GetHitPoints() > 0)
        {
            Skills.SetHitPoints(-200, gESkillModifier_AddValue);
            pcNext = "ZS_Titan_StumbleHit_01";
        }
        WeaponSwitchState(Call.Other, pcNext);
        return 1;
    }

    // The Titan's own blow: the victim stumbles, or dies thrown along the
    // Titan's forward axis.
    TSI32 DoTitanDamage(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        s_WeaponDoDamage(Call.Self, Call.Other, 300);
        if (PSSkills(Call.Other).GetHitPoints() >= 1)
        {
            WeaponStumble(Call.Other, Call.Self);
            return 1;
        }
        WeaponRagDoll(PSDamage(Call.Self).GetAgressor(), Call.Other, Call.Self.GetPose().GetZAxis() * 50.0f,
                      Call.Self.GetPosition());
        return 1;
    }

    gCScriptRegistration const s_RegSpawnTitanProjectiles("SpawnTitanProjectiles", &SpawnTitanProjectiles, __FILE__);
    gCScriptRegistration const s_RegKillTitanProjectiles("KillTitanProjectiles", &KillTitanProjectiles, __FILE__);
    gCScriptRegistration const s_RegShootTitanProjectile("ShootTitanProjectile", &ShootTitanProjectile, __FILE__);
    gCScriptRegistration const s_RegOnHitTitanProjectile("OnHitTitanProjectile", &OnHitTitanProjectile, __FILE__);
    gCScriptRegistration const s_RegOnHitTitanProjectileStone("OnHitTitanProjectileStone", &OnHitTitanProjectileStone,
                                                              __FILE__);
    gCScriptRegistration const s_RegOnHitTitanLaserBeam("OnHitTitanLaserBeam", &OnHitTitanLaserBeam, __FILE__);
    gCScriptRegistration const s_RegDoTitanHammerDamage("DoTitanHammerDamage", &DoTitanHammerDamage, __FILE__);
    gCScriptRegistration const s_RegDoTitanDamage("DoTitanDamage", &DoTitanDamage, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanLaserBeam_01("OnTitanLaserBeam_01", &OnTitanLaserBeam_01,
                                                                  __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanShockWave01("OnTitanShockWave01", &OnTitanShockWave01, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanShockWave02("OnTitanShockWave02", &OnTitanShockWave02, __FILE__);
    gCScriptAICallbackRegistration const s_RegOnTitanHeal_01("OnTitanHeal_01", &OnTitanHeal_01, __FILE__);
} // namespace

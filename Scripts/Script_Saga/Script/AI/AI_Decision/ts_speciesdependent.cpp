/*
 * Sorts characters by species and derives from it what they can do, what they eat, and which
 * times, distances and walk modes apply to them. Plain membership tests are generated by one
 * macro; the scripts with further conditions are written out and registered at the end. Nearly all
 * of them start from SpeciesOf for self, and some ask each other by name. Nothing is remembered
 * between calls about a character: the answers follow from its current properties, the world time
 * and, for roaming, a random number.
 */
#include <initializer_list>

#include "Scripts/Script/ts_pscombatsystem.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "game/npc/ts_walkmode.h"

// What kind of creature a character is, and the times, distances and walk
// modes that depend on it. A species value outside every list (as read
// from data) is in none of them.

namespace
{
    // Asked by every species test: the component is read without the
    // wrapper.
    gESpecies SpeciesOf(Entity const & a_Entity)
    {
        // A character without an NPC component gets the value-initialised species, so that the
        // callers need no null test of their own.
        gCNPC_PS const * const pNpc = PSNpc::ComponentOf(a_Entity);
        return pNpc ? pNpc->GetSpecies().GetValue() : gESpecies();
    }

    bool SpeciesIsOneOf(gESpecies a_enuSpecies, std::initializer_list<gESpecies> a_arrList)
    {
        for (gESpecies enuEntry : a_arrList)
            if (enuEntry == a_enuSpecies)
                return true;
        return false;
    }

// Each use defines a script that looks for self's species in the list and registers it under its
// own name, so a new test takes one entry. Other is accepted because all scripts share one
// signature, but it has no influence.
#define TS_SPECIES_TEST(NAME, ...)                                                                                     \
    std::intptr_t NAME(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)               \
    {                                                                                                                  \
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);                                                           \
        return SpeciesIsOneOf(SpeciesOf(Call.Self), {__VA_ARGS__}) ? 1 : 0;                                            \
    }                                                                                                                  \
    gCScriptRegistration const s_Reg##NAME(#NAME, &NAME, __FILE__);

    // A species may stand in several lists: Chicken is small and livestock, Nautilus small and
    // ambient. Other scripts build on these answers: GetAttitude asks IsLivestock, and both
    // IsBrave and GetFollowTime ask IsHumanoid, so a change to those lists also shifts attitudes,
    // bravery and follow times.
    TS_SPECIES_TEST(IsSmall, gESpecies_Nautilus, gESpecies_Chicken)
    TS_SPECIES_TEST(IsAmbientCreature, gESpecies_Nautilus)
    TS_SPECIES_TEST(IsBig, gESpecies_Zezarodizev)
    TS_SPECIES_TEST(IsGreedy, gESpecies_Gnome)
    TS_SPECIES_TEST(IsHumanoid, gESpecies_Human, gESpecies_Ogre, gESpecies_Ogre_Tame, gESpecies_Ghost)
    TS_SPECIES_TEST(CanRoar, gESpecies_Brontok, gESpecies_Wolf_Tame, gESpecies_Lurker, gESpecies_Ashbeast,
                    gESpecies_Dragonfly, gESpecies_Mantis, gESpecies_Scorpion, gESpecies_Rotworm, gESpecies_Gnome,
                    gESpecies_Boar, gESpecies_Wolf, gESpecies_Stingrat, gESpecies_Vulture, gESpecies_Zezarodizev)
    TS_SPECIES_TEST(IsHungry, gESpecies_Wolf)
    TS_SPECIES_TEST(IsLivestock, gESpecies_Cow, gESpecies_Pig, gESpecies_Chicken)
    TS_SPECIES_TEST(IsUndead, gESpecies_Skeleton, gESpecies_Swampmummy, gESpecies_Skeleton_Tame)
    TS_SPECIES_TEST(CanStrafe, gESpecies_Human, gESpecies_Lizard, gESpecies_Lurker, gESpecies_Ashbeast,
                    gESpecies_Dragonfly, gESpecies_Mantis, gESpecies_Scorpion, gESpecies_Skeleton, gESpecies_Swampmummy,
                    gESpecies_Skeleton_Tame, gESpecies_Gnome, gESpecies_Ogre, gESpecies_Ogre_Tame)

#undef TS_SPECIES_TEST

    std::intptr_t WantToEat(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gESpecies const    enuSelf  = SpeciesOf(Call.Self);
        gESpecies const    enuOther = SpeciesOf(Call.Other);
        // Other has to be in the first list (what is eaten), self in the second (who eats), and
        // the kinds must differ. The lists are not the same: a Wolf wants to eat a Stingrat, a
        // Stingrat does not want to eat a Wolf, and a Wolf does not want another Wolf.
        return enuSelf != enuOther &&
                       SpeciesIsOneOf(enuOther, {gESpecies_Lurker, gESpecies_Ashbeast, gESpecies_Mantis, gESpecies_Wolf,
                                                 gESpecies_Stingrat, gESpecies_Vulture}) &&
                       SpeciesIsOneOf(enuSelf, {gESpecies_Human, gESpecies_Lizard, gESpecies_Lurker, gESpecies_Ashbeast,
                                                gESpecies_Gnome, gESpecies_Boar, gESpecies_Wolf, gESpecies_Vulture})
                   ? 1
                   : 0;
    }

    std::intptr_t CanSneak(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        if (SpeciesOf(Call.Self) != gESpecies_Human)
            return 0;
        int const iMode = PSCombatSystem(Call.Self).GetCombatMode();
        // A combat mode outside 0 to 2 rules out sneaking for NPCs and the player alike.
        if (iMode < 0 || iMode > 2)
            return 0;
        // The skill is asked of the player alone: with a sneak value of 0 he gets 0, while a human
        // NPC that got this far can sneak.
        return Call.Self.IsPlayer() && PSSkills(Call.Self).GetSneak() == 0 ? 0 : 1;
    }

    std::intptr_t IsMoving(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // An exact comparison, so even the slightest drift counts as moving. The square is enough
        // for a test against zero and saves the root.
        return Call.Self.GetVelocity().GetSquareMagnitude() != 0.0f ? 1 : 0;
    }

    std::intptr_t IsOutdoors(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // A room settles the question. Without one, any of the three names below among the
        // entity's property names still makes it count as not outdoors.
        if (Call.Self.GetRoom() != None)
            return 0;
        for (bCString const & strName : Call.Self.GetListOfPropertyNames())
            if (strName == bCString("Harbour") || strName == bCString("Monastery") || strName == bCString("DonCamp"))
                return 0;
        return 1;
    }

    std::intptr_t GetFollowTime(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_IsHumanoid("IsHumanoid");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        // A Wolf gets 15, humanoids get 5 and the remaining kinds 10.
        if (SpeciesOf(Call.Self) == gESpecies_Wolf)
            return 15;
        return s_IsHumanoid(Call.Self, Call.Other) != 0 ? 5 : 10;
    }

    // Gives an index for the part of the day, whose limits depend on the kind. Human and Wolf_Tame
    // have three parts: hour 5.5 gives 0, 6.0 gives 1 and 20.0 gives 2. The animals listed below
    // have two: 1 from 5 up to but not including 23, otherwise 0. So at 22 a Human gets 2 and a
    // Boar 1. The remaining kinds get 1 at any hour.
    std::intptr_t GetRoutineTime(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gESpecies const    enuSpecies = SpeciesOf(Call.Self);
        float const        fHour      = Entity::GetWorldTime();
        if (enuSpecies == gESpecies_Human || enuSpecies == gESpecies_Wolf_Tame)
            return fHour < 6.0f ? 0 : (fHour < 20.0f ? 1 : 2);
        if (SpeciesIsOneOf(enuSpecies, {gESpecies_Boar, gESpecies_Wolf, gESpecies_Stingrat, gESpecies_Vulture,
                                        gESpecies_Zezarodizev, gESpecies_Cow, gESpecies_Pig, gESpecies_Chicken}))
            return fHour >= 5.0f && fHour < 23.0f ? 1 : 0;
        return 1;
    }

    std::intptr_t GetTravellingWalkMode(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther,
                                        std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        return SpeciesOf(Call.Self) == gESpecies_Wolf ? gEWalkMode_Run : gEWalkMode_Walk;
    }

    std::intptr_t GetRandomRoamDist(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // These four kinds roam from a smaller base, 200 instead of 300, and with a smaller random
        // share, 100 instead of 200.
        if (SpeciesIsOneOf(SpeciesOf(Call.Self), {gESpecies_Nautilus, gESpecies_Cow, gESpecies_Pig, gESpecies_Chicken}))
            return 200 + Entity::GetRandomNumber(100);
        return 300 + Entity::GetRandomNumber(200);
    }

    std::intptr_t GetThreatenTime(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // The same for all kinds, which is why the parameters have no names; it is a script so
        // that it can be asked like the others.
        return 4;
    }

    // The macro registers its own tests; the scripts written out by hand need these lines to be
    // found by name.
    gCScriptRegistration const s_RegWantToEat("WantToEat", &WantToEat, __FILE__);
    gCScriptRegistration const s_RegCanSneak("CanSneak", &CanSneak, __FILE__);
    gCScriptRegistration const s_RegIsMoving("IsMoving", &IsMoving, __FILE__);
    gCScriptRegistration const s_RegIsOutdoors("IsOutdoors", &IsOutdoors, __FILE__);
    gCScriptRegistration const s_RegGetFollowTime("GetFollowTime", &GetFollowTime, __FILE__);
    gCScriptRegistration const s_RegGetRoutineTime("GetRoutineTime", &GetRoutineTime, __FILE__);
    gCScriptRegistration const s_RegGetTravellingWalkMode("GetTravellingWalkMode", &GetTravellingWalkMode, __FILE__);
    gCScriptRegistration const s_RegGetRandomRoamDist("GetRandomRoamDist", &GetRandomRoamDist, __FILE__);
    gCScriptRegistration const s_RegGetThreatenTime("GetThreatenTime", &GetThreatenTime, __FILE__);
} // namespace

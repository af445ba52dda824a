/*
 * Answers how self feels about other as a gEAttitude value, through a chain of rules in which the
 * first that applies decides. GetAttitude is the entry: it settles identity, group and the memory
 * of the player itself, then asks the guild script and, where that has no answer, the species
 * script. Between these steps gEAttitude_None means "no answer, go on". GetAttitudeToRoomOf
 * applies the same guild table to the place where other is. Nothing about a character is stored
 * here; the registrations at the end put the scripts under the names by which they ask for each
 * other.
 */
#include "Scripts/Script/ts_psaizone.h"
#include "Scripts/Script/ts_psnavigation.h"
#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psparty.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"
#include "Scripts/Script_Saga/Script/ts_sharedfunctions.h"

// How one character feels about another: by group, by the memory of the
// player, by guild, and by species. The partial answers are scripts of
// their own, asked by name, so that whatever is registered under the name
// answers.

namespace
{
    constexpr TSI32 F = gEAttitude_Friendly;
    constexpr TSI32 N = gEAttitude_Neutral;
    constexpr TSI32 A = gEAttitude_Angry;
    constexpr TSI32 H = gEAttitude_Hostile;

    // Row: self's guild, column: other's guild, both Don ... Pir. Not
    // symmetric: Don is friendly to Dig, Dig neutral to Don.
    constexpr TSI32 g_arrAttitudeGuildTable[7][7] = {
        {F, F, N, N, A, N, H}, // Don
        {N, N, N, N, N, N, A}, // Dig
        {A, F, F, F, F, F, H}, // Grd
        {N, N, N, N, N, N, A}, // Cit
        {A, F, F, F, F, F, H}, // Inq
        {N, N, N, N, N, F, H}, // Mag
        {H, H, H, H, H, H, F}, // Pir
    };

    // None for a guild of none or outside the table (as read from data).
    TSI32 AttitudeOfGuilds(gEGuild a_enuSelf, gEGuild a_enuOther)
    {
        // Has to come before the subtraction in the lookup, which would otherwise index outside
        // the 7 by 7 table. The table also relies on the guild values running without a gap from
        // Don to Pir, in the order of its rows.
        if (a_enuSelf < gEGuild_Don || a_enuSelf > gEGuild_Pir || a_enuOther < gEGuild_Don || a_enuOther > gEGuild_Pir)
            return gEAttitude_None;
        // Example: Inq asked about Mag reads row 4, column 5 and gives Friendly, while Mag asked
        // about Inq reads row 5, column 4 and gives Neutral.
        return g_arrAttitudeGuildTable[a_enuSelf - gEGuild_Don][a_enuOther - gEGuild_Don];
    }

    bool AttitudeIsWild(gESpecies a_enuSpecies)
    {
        // A range test that depends on the order of the enum: a species inserted between Lizard
        // and Ogre counts as wild without a change here.
        return a_enuSpecies >= gESpecies_Lizard && a_enuSpecies <= gESpecies_Ogre;
    }

    bool AttitudeIsTame(gESpecies a_enuSpecies)
    {
        return a_enuSpecies == gESpecies_Human || a_enuSpecies == gESpecies_Ogre_Tame ||
               a_enuSpecies == gESpecies_Wolf_Tame || a_enuSpecies == gESpecies_Skeleton_Tame;
    }

    // Wild kinds that leave the tame alone.
    bool AttitudeIsQuiet(gESpecies a_enuSpecies)
    {
        return a_enuSpecies == gESpecies_Wolf_Tame || a_enuSpecies == gESpecies_Nautilus ||
               a_enuSpecies == gESpecies_Skeleton_Tame;
    }

    // Wild kinds that are only angry with the tame.
    bool AttitudeIsWary(gESpecies a_enuSpecies)
    {
        return a_enuSpecies == gESpecies_Dragonfly || a_enuSpecies == gESpecies_Gnome ||
               a_enuSpecies == gESpecies_Boar || a_enuSpecies == gESpecies_Stingrat ||
               a_enuSpecies == gESpecies_Vulture || a_enuSpecies == gESpecies_Zezarodizev;
    }

    gESpecies AttitudeSpecies(Entity const & a_Entity)
    {
        return PSNpc(a_Entity).PropertySpecies;
    }

    gEGuild AttitudeGuild(Entity const & a_Entity)
    {
        return PSNpc(a_Entity).PropertyGuild;
    }

    std::intptr_t GetGuildAttitude(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // None from here means that one of the two has no guild in the table; GetAttitude takes it
        // as the cue to go on to the species.
        return AttitudeOfGuilds(AttitudeGuild(Call.Self), AttitudeGuild(Call.Other));
    }

    // The answer depends on self alone, so it does not matter whom a caller passes as other.
    std::intptr_t IsInPlayerParty(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        PSParty const      Party(Call.Self);
        return Party.IsValid() && Party.GetPartyName() == bCString("Player") ? 1 : 0;
    }

    // Kinds that are not humanoid count as brave, so a caller that wants livestock left out has to
    // test for it separately. For humanoids the override beats the guild: a Cit with the Brave
    // override gives 1, a Cit without an override gives 0, and a Mag with the Coward override
    // gives 0.
    std::intptr_t IsBrave(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_IsHumanoid("IsHumanoid");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        if (s_IsHumanoid(Call.Self, Call.Other) == 0)
            return 1;
        PSNpc const             Npc(Call.Self);
        gEBraveryOverride const enuOverride = Npc.PropertyBraveryOverride;
        if (enuOverride == gEBraveryOverride_Brave)
            return 1;
        gEGuild const enuGuild = Npc.PropertyGuild;
        return enuOverride != gEBraveryOverride_Coward && enuGuild != gEGuild_Dig && enuGuild != gEGuild_Cit ? 1 : 0;
    }

    std::intptr_t IsCriminal(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gEGuild const      enuGuild = AttitudeGuild(Call.Self);
        return enuGuild == gEGuild_Don || enuGuild == gEGuild_Pir ? 1 : 0;
    }

    std::intptr_t GetSpeciesAttitude(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_IsBrave("IsBrave");
        gSScriptCall const          Call(a_pUnit, a_pSelf, a_pOther);
        gESpecies const             enuSelf  = AttitudeSpecies(Call.Self);
        gESpecies const             enuOther = AttitudeSpecies(Call.Other);
        // With the tame one as self, bravery matters: toward a wild kind that is neither quiet nor
        // wary, a brave self is hostile and any other self merely angry.
        if (AttitudeIsTame(enuSelf) && AttitudeIsWild(enuOther) && !AttitudeIsQuiet(enuOther))
        {
            if (AttitudeIsWary(enuOther))
                return gEAttitude_Angry;
            return s_IsBrave(Call.Self, Call.Other) == 1 ? gEAttitude_Hostile : gEAttitude_Angry;
        }
        // The mirrored pair has no bravery test: a wild self that is neither quiet nor wary is
        // hostile to the tame.
        if (AttitudeIsTame(enuOther) && AttitudeIsWild(enuSelf) && !AttitudeIsQuiet(enuSelf))
            return AttitudeIsWary(enuSelf) ? gEAttitude_Angry : gEAttitude_Hostile;
        // A player whose species reads Ashbeast is not tame, so the rule above misses him; here
        // the wild kinds treat him as they would a tame one. Ashbeasts themselves are left out and
        // end up neutral to him.
        if (Call.Other.IsPlayer() && enuOther == gESpecies_Ashbeast && AttitudeIsWild(enuSelf) &&
            !AttitudeIsQuiet(enuSelf) && enuSelf != gESpecies_Ashbeast)
            return AttitudeIsWary(enuSelf) ? gEAttitude_Angry : gEAttitude_Hostile;
        // The kinds excluded here get no friendship from sharing a species: two Scorpions fall
        // through to Neutral.
        if (enuSelf == enuOther && AttitudeIsWild(enuSelf) && enuSelf != gESpecies_Wolf_Tame &&
            enuSelf != gESpecies_Ashbeast && enuSelf != gESpecies_Nautilus && enuSelf != gESpecies_Scorpion &&
            enuSelf != gESpecies_Rotworm && enuSelf != gESpecies_Skeleton_Tame && enuSelf != gESpecies_Zezarodizev)
            return gEAttitude_Friendly;
        if ((enuSelf == gESpecies_Lizard && enuOther == gESpecies_Brontok) ||
            (enuSelf == gESpecies_Brontok && enuOther == gESpecies_Lizard))
            return gEAttitude_Friendly;
        return gEAttitude_Neutral;
    }

    std::intptr_t GetAttitude(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        static gCScriptByName const s_IsLivestock("IsLivestock");
        static gCScriptByName const s_IsInPlayerParty("IsInPlayerParty");
        static gCScriptByName const s_GetGuildAttitude("GetGuildAttitude");
        static gCScriptByName const s_GetSpeciesAttitude("GetSpeciesAttitude");

        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        // Comes before the equality test, because two empty entities are equal and would otherwise
        // be friends.
        if (Call.Self == None || Call.Other == None)
            return gEAttitude_None;
        if (Call.Self == Call.Other)
            return gEAttitude_Friendly;
        // The player as self has no attitude, though he may be other. A pair in which either side
        // lacks a valid navigation property set is not judged either.
        if (Call.Self.IsPlayer() || !PSNavigation(Call.Self).IsValid() || !PSNavigation(Call.Other).IsValid())
            return gEAttitude_None;
        PSNpc const    Self(Call.Self);
        bCString const strGroup = Self.PropertyGroup;
        // Two empty groups do not count as a match, or all characters without a group would be
        // friends. A shared group outranks everything below, even a fight with the player.
        if (!strGroup.IsEmpty() && strGroup == static_cast<bCString>(PSNpc(Call.Other).PropertyGroup))
            return s_IsLivestock(Call.Self, Call.Other) == 1 ? gEAttitude_Neutral : gEAttitude_Friendly;
        if (Call.Other.IsPlayer())
        {
            gEFight const enuFight = Self.PropertyLastFightAgainstPlayer;
            // A fight for the reason Kill, running or cancelled, outranks both the lock and the
            // party membership below.
            if (static_cast<gEReason>(Self.PropertyLastPlayerAR) == gEReason_Kill &&
                (enuFight == gEFight_Cancel || enuFight == gEFight_Running))
                return gEAttitude_Hostile;
            gEAttitude const enuLock = Self.PropertyAttitudeLock;
            // A lock replaces all the later rules toward the player; None means that no lock is
            // set.
            if (enuLock != gEAttitude_None)
                return enuLock;
            // Settled before the guilds are asked: a Pir in the player's party would otherwise be
            // hostile to a player of guild Don.
            if (static_cast<gEPartyMemberType>(PSParty(Call.Self).PropertyPartyMemberType) ==
                    gEPartyMemberType_PlayerGuide ||
                s_IsInPlayerParty(Call.Self, Call.Other) != 0)
                return gEAttitude_Friendly;
        }
        // A guild answer ends the search, so the species counts where either guild is none or
        // outside the table.
        if (TSI32 const iGuild = s_GetGuildAttitude(Call.Self, Call.Other); iGuild != gEAttitude_None)
            return iGuild;
        // The table has no column for "no guild", so this case is settled here, before the species
        // script is asked.
        if (AttitudeGuild(Call.Self) == gEGuild_Pir && AttitudeGuild(Call.Other) == gEGuild_None &&
            AttitudeSpecies(Call.Other) == gESpecies_Human)
            return gEAttitude_Hostile;
        return s_GetSpeciesAttitude(Call.Self, Call.Other);
    }

    // Judges the place instead of the person. The story location comes first: under Inquisition
    // security the table answers for Inq, and room, zone and group are not consulted. Elsewhere
    // the zone's group beats the zone's guild, much as the group comes first in GetAttitude.
    std::intptr_t GetAttitudeToRoomOf(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        gEGuild const      enuGuild = AttitudeGuild(Call.Self);
        if (EvaluateStoryLocation(Call.Other) == gESecurityLevel_Inquisition)
            return AttitudeOfGuilds(enuGuild, gEGuild_Inq);
        Entity const   Room = Call.Other.GetRoom();
        PSAIZone const Zone(Room);
        if (Room == None || !Zone.IsValid())
            return gEAttitude_None;
        // A self without an NPC component gets an empty group, which the next test refuses, so
        // that the guild decides.
        gCNPC_PS const * const pNpc     = PSNpc::ComponentOf(Call.Self);
        bCString const         strGroup = pNpc ? pNpc->GetGroup() : bCString();
        if (!strGroup.IsEmpty() && strGroup == static_cast<bCString>(Zone.PropertyGroup))
            return gEAttitude_Friendly;
        return AttitudeOfGuilds(enuGuild, Zone.PropertyGuild);
    }

    // These strings are what the gCScriptByName objects above ask for; a name changed here has to
    // be changed there too.
    gCScriptRegistration const s_RegGetAttitude("GetAttitude", &GetAttitude, __FILE__);
    gCScriptRegistration const s_RegGetGuildAttitude("GetGuildAttitude", &GetGuildAttitude, __FILE__);
    gCScriptRegistration const s_RegGetAttitudeToRoomOf("GetAttitudeToRoomOf", &GetAttitudeToRoomOf, __FILE__);
    gCScriptRegistration const s_RegGetSpeciesAttitude("GetSpeciesAttitude", &GetSpeciesAttitude, __FILE__);
    gCScriptRegistration const s_RegIsInPlayerParty("IsInPlayerParty", &IsInPlayerParty, __FILE__);
    gCScriptRegistration const s_RegIsBrave("IsBrave", &IsBrave, __FILE__);
    gCScriptRegistration const s_RegIsCriminal("IsCriminal", &IsCriminal, __FILE__);
} // namespace

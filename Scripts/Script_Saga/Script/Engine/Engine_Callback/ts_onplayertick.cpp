/*
 * Turns the player's surroundings into one music request per tick: a location name, a night flag
 * and an intensity from 0 to 1. OnPlayerTick passes the player on to HandleMusicSituation, which
 * gets the location from TickLocation and the intensity from a scan of the NPCs in
 * GetFightSituation. Nothing is remembered between ticks, so place, hour and fight are worked out
 * afresh each time. The handlers are also registered by name, so each can be called as a script of
 * its own.
 */
#include <cstdint>

#include "Scripts/Script/ts_psnpc.h"
#include "Scripts/Script/ts_psroutine.h"
#include "Scripts/Script/ts_scriptinfosystem.h"
#include "Scripts/Script/ts_scriptmusic.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "Scripts/Script_Saga/Script/ts_scriptsteps.h"

// The session calls OnPlayerTick once a frame with the player as self: it
// asks for the music of the player's place, by day or night, as loud as
// the fight around him.

namespace
{
    // Pairs a name to look for with the location to request; the key is part of a room name in
    // g_arrTickDungeons, but a whole property name in TickLocation's own table.
    struct STickPlace
    {
        char const * m_pcKey;
        char const * m_pcLocation;
    };

    // Dungeons by a part of their room's name, the first that matches.
    STickPlace const g_arrTickDungeons[] = {
        {"Harbour__Dungeon_Tunnels", "harbour"},
        {"Monastery__Dungeon_Graveyard", "Dungeon_Ruins"},
        {"Monastery__Dungeon_Library", "Monastery_Hall"},
        {"DonCamp__Dungeon", "doncamp"},
        {"Dungeon_Lizard", "Dungeon_Lizards"},
        {"Dungeon_Druidjail", "Dungeon_Lizards"},
        {"Dungeon_Blue", "Dungeon_Ruins"},
        {"MiniLocation_Temple_Dungeon", "Dungeon_Ruins"},
        {"Dungeon_Gyrger", "Dungeon_Ruins"},
    };

    // Compares whole names, where the room tests accept a part of one; an empty list gives false.
    bool TickHasPropertyName(std::vector<bCString> const & a_arrNames, char const * a_pcName)
    {
        for (bCString const & strName : a_arrNames)
            if (strName == bCString(a_pcName))
                return true;
        return false;
    }

    // The tests run from special to general and the first hit wins: dungeon rooms, then the
    // harbour property, the church room, the other properties, and "world" when nothing fits.
    bCString TickLocation(Entity const & a_Player)
    {
        bCString const strRoom = a_Player.GetRoom().GetName();
        if (strRoom.Contains("Dungeon"))
        {
            // Only the existence of the variable counts, not its value, and it outranks the
            // dungeon table. Outside a dungeon room it is not looked at.
            if (InfoSystem::ExistsGameVariable(bCString("Player_FightingTitan")))
                return bCString("Bossfight");
            for (STickPlace const & Place : g_arrTickDungeons)
                if (strRoom.Contains(Place.m_pcKey))
                    return bCString(Place.m_pcLocation);
            // A dungeon room without an entry in the table ends here, so the property names below
            // never decide for a dungeon.
            return bCString("dungeon");
        }
        std::vector<bCString> const arrNames = a_Player.GetListOfPropertyNames();
        if (TickHasPropertyName(arrNames, "Harbour"))
            return bCString("harbour");
        if (strRoom.Contains("Monastery_Church_In"))
            return bCString("Monastery_Hall");
        STickPlace const arrPlaces[] = {{"Monastery", "monastery"},
                                        {"Swamp", "swamp"},
                                        {"DonCamp", "doncamp"},
                                        {"GameStart_Music", "gameStart_music"},
                                        {"GyrgerIsland_Music", "Gyrger"}};
        // With several of these properties present, table order decides: a player with both
        // "Monastery" and "Swamp" gets "monastery".
        for (STickPlace const & Place : arrPlaces)
            if (TickHasPropertyName(arrNames, Place.m_pcKey))
                return bCString(Place.m_pcLocation);
        return bCString("world");
    }

    // 100 while someone fights the player's side (or a companion fights),
    // 50 while someone only threatens it, else 0. The party is asked last:
    // most characters are in neither mode.
    std::intptr_t GetFightSituation(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static gCScriptByName const s_IsInPlayerParty("IsInPlayerParty");
        Entity const                Player = Entity::GetPlayer();
        TSI32                       iFight = 0;
        for (Entity const & Npc : Entity::GetNPCs())
        {
            if (Npc == Player)
                continue;
            // Reading the mode first skips the target lookup and the by-name party calls for NPCs
            // that neither attack nor threaten.
            gEAIMode const enuMode = PSRoutine(Npc).PropertyAIMode;
            if (enuMode != gEAIMode_Attack && enuMode != gEAIMode_Threaten)
                continue;
            PSNpc const  Record(Npc);
            Entity const Target = Record.GetCurrentTarget();
            // True if the NPC's target is the player or a party member, or if the NPC itself is in
            // the party. The None test comes first, so the party script is not called for a
            // missing target.
            bool const   bAgainstPlayerSide =
                (Target != None && (Target == Player || s_IsInPlayerParty(Target, None) != 0)) ||
                s_IsInPlayerParty(Npc, None) != 0;
            if (enuMode == gEAIMode_Attack)
            {
                // An attacker whose current target is someone else still counts while its last
                // fight against the player is marked as running. 100 is the highest value, so the
                // scan can stop here.
                if (bAgainstPlayerSide ||
                    static_cast<gEFight>(Record.PropertyLastFightAgainstPlayer) == gEFight_Running)
                    return 100;
            }
            else if (bAgainstPlayerSide)
                iFight = 50;
        }
        // A threat does not end the loop, since a later NPC may still be attacking: one
        // threatening and then one attacking gives 100, not 50.
        return iFight;
    }

    std::intptr_t HandleMusicSituation(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall const Call(a_pUnit, a_pSelf, a_pOther);
        float const        fHour      = Entity::GetWorldTime();
        // Day is strictly between 5 and 22, so exactly 5.0 and 22.0 both count as night (1).
        int const          iNight     = fHour > 5.0f && fHour < 22.0f ? 0 : 1;
        // Scales 0, 50 and 100 to 0.0, 0.5 and 1.0. The null self and other are fine because
        // GetFightSituation ignores its arguments and fetches the player itself.
        float const        fIntensity = static_cast<float>(GetFightSituation(a_pUnit, nullptr, nullptr, 0)) * 0.01f;
        music.Request(TickLocation(Call.Self), iNight, fIntensity);
        return 1;
    }

    std::intptr_t OnPlayerTick(gCScriptProcessingUnit * a_pUnit, void * a_pSelf, void * a_pOther, std::intptr_t)
    {
        gSScriptCall Call(a_pUnit, a_pSelf, a_pOther);
        // For any other self no music is requested, and the result is 1 all the same.
        if (Call.Self.IsPlayer())
            HandleMusicSituation(a_pUnit, &Call.Self, nullptr, 0);
        return 1;
    }

    std::intptr_t OnLeavingDemoAreaInput(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        return 1;
    }

    gCScriptRegistration const s_RegOnPlayerTick("OnPlayerTick", &OnPlayerTick, __FILE__);
    gCScriptRegistration const s_RegHandleMusicSituation("HandleMusicSituation", &HandleMusicSituation, __FILE__);
    gCScriptRegistration const s_RegGetFightSituation("GetFightSituation", &GetFightSituation, __FILE__);
    gCScriptRegistration const s_RegOnLeavingDemoAreaInput("OnLeavingDemoAreaInput", &OnLeavingDemoAreaInput, __FILE__);
} // namespace

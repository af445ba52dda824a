/*
 * Each place's script keeps a constant table of names and strengths and hands it to one shared
 * template, which looks every name up and writes the strength to the entity found. The chapter
 * script has no table and reaches the other three through their registered names, so those strings
 * must match the registrations at the end.
 */
#include <cstdint>

#include "Scripts/Script/ts_psskills.h"
#include "Scripts/Script/ts_scriptentity.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "game/npc/ts_skillvalue.h"

// The strengths the first chapter gives the fighters of three places; story
// data runs each place's script by name, or all three at once. Running one
// again sets the table's values again, whatever raised them meanwhile; a
// fighter missing from the world is passed over.

namespace
{
    struct STunedNpc
    {
        char const * m_pcName;
        int          m_iStrength;
    };

    // COUNT is deduced from the array itself, so a row can be added to a table without keeping a
    // count in step.
    template <std::size_t COUNT> void TuneNpcs(STunedNpc const (&a_arrNpcs)[COUNT])
    {
        for (STunedNpc const & Npc : a_arrNpcs)
        {
            Entity const Named = Entity::GetEntity(bCString(Npc.m_pcName));
            // Only this row is skipped; later rows still apply, and the calling script returns 1
            // either way.
            if (Named == None)
                continue;
            PSSkills Skills(Named);
            // The value is absolute, so it can lower as well as raise: Brogar ends at 50 whether
            // he had 30 or 70.
            Skills.SetStrength(Npc.m_iStrength, gESkillModifier_SetToValue);
        }
    }

    std::intptr_t TuneUpNPCs_DonCamp(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static STunedNpc const s_arrNpcs[] = {{"Brogar", 50}, {"Domingo", 40}, {"Lorenzo", 35},
                                              {"Craig", 30},  {"Ricardo", 25}, {"Clay", 40}};
        TuneNpcs(s_arrNpcs);
        return 1;
    }

    std::intptr_t TuneUpNPCs_Monastery(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static STunedNpc const s_arrNpcs[] = {
            {"Bronco", 80}, {"Kato", 40}, {"William", 40}, {"Ash", 40}, {"Tucker", 25}};
        TuneNpcs(s_arrNpcs);
        return 1;
    }

    std::intptr_t TuneUpNPCs_Harbour(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        static STunedNpc const s_arrNpcs[] = {{"Scordo", 80}, {"Lukor", 40},   {"Costa", 25},  {"Fuller", 40},
                                              {"Gary", 25},   {"Cutter", 40},  {"Dargel", 40}, {"Dick", 40},
                                              {"Doyle", 40},  {"Erikson", 40}, {"Ingvar", 25}, {"Vasili", 40}};
        TuneNpcs(s_arrNpcs);
        return 1;
    }

    std::intptr_t TuneUpNPCs_Chapter1(gCScriptProcessingUnit *, void *, void *, std::intptr_t)
    {
        // Function-local statics are built on the first run, not while the registrations below are
        // being constructed.
        static gCScriptByName const s_Harbour("TuneUpNPCs_Harbour");
        static gCScriptByName const s_Monastery("TuneUpNPCs_Monastery");
        static gCScriptByName const s_DonCamp("TuneUpNPCs_DonCamp");
        // No name stands in two tables, so the order of these calls does not affect the strengths.
        s_Harbour(None, None, 0);
        s_Monastery(None, None, 0);
        s_DonCamp(None, None, 0);
        return 1;
    }

    gCScriptRegistration const s_RegTuneUpNPCs_DonCamp("TuneUpNPCs_DonCamp", &TuneUpNPCs_DonCamp, __FILE__);
    gCScriptRegistration const s_RegTuneUpNPCs_Monastery("TuneUpNPCs_Monastery", &TuneUpNPCs_Monastery, __FILE__);
    gCScriptRegistration const s_RegTuneUpNPCs_Harbour("TuneUpNPCs_Harbour", &TuneUpNPCs_Harbour, __FILE__);
    gCScriptRegistration const s_RegTuneUpNPCs_Chapter1("TuneUpNPCs_Chapter1", &TuneUpNPCs_Chapter1, __FILE__);
} // namespace

// Effective skill values of many characters.
//
// BM_Skills_GetSkillValue10000: GetSkillValue of all 34 skills of 10,000
// skills components (with the live maxima of hit points, mana and
// experience, which look up the value of another skill). Baseline: a plain
// loop of add-and-clamp over two int[34] arrays per character.

#include <benchmark/benchmark.h>

#include <vector>

#include "game/npc/ts_skills_ps.h"

namespace
{
    constexpr int s_iSkillCharacters = 10000;

    // Owns the characters of one benchmark run: each component arrives with a reference from
    // CreateObject, and the destructor gives it back.
    struct SSkillsSetup
    {
        SSkillsSetup()
        {
            for (int i = 0; i < s_iSkillCharacters; ++i)
            {
                auto * pSkills = static_cast<gCSkills_PS *>(gCSkills_PS::CreateObject());
                // Gives the characters different values, so the results are not all alike:
                // strength modifiers run from 0 to 6, levels from 1 to 20. Character 25 gets 25 %
                // 7 = 4 and 1 + 25 % 20 = 6.
                pSkills->SetSkillModifyValue(gESkill_Stat_STR, i % 7);
                pSkills->SetSkillBaseValue(gESkill_Stat_LV, 1 + i % 20);
                m_arrSkills.push_back(pSkills);
            }
        }
        ~SSkillsSetup()
        {
            for (gCSkills_PS * pSkills : m_arrSkills)
                pSkills->ReleaseReference();
        }
        std::vector<gCSkills_PS *> m_arrSkills;
    };

    void BM_Skills_GetSkillValue10000(benchmark::State & a_State)
    {
        // Local, so the components are built before the timed loop and released when the function
        // returns, on each entry.
        SSkillsSetup const Setup;
        for (auto _ : a_State)
        {
            // Summing the values and handing on the total keeps the reads from being optimised
            // away.
            TSI64 iSum = 0;
            for (gCSkills_PS const * pSkills : Setup.m_arrSkills)
                for (TSI32 s = 0; s < gESkill_Count; ++s)
                    iSum += pSkills->GetSkillValue(static_cast<gESkill>(s));
            benchmark::DoNotOptimize(iSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iSkillCharacters * gESkill_Count);
    }
    BENCHMARK(BM_Skills_GetSkillValue10000);

    void BM_Baseline_AddAndClamp10000(benchmark::State & a_State)
    {
        struct SPlain
        {
            int m_arrBase[gESkill_Count];
            int m_arrModify[gESkill_Count];
        };
        int                 arrMax[gESkill_Count];
        int                 arrMin[gESkill_Count];
        std::vector<SPlain> arrPlain(s_iSkillCharacters);
        for (int s = 0; s < gESkill_Count; ++s)
        {
            // Limits are fetched once per skill ahead of the timing, so the loop reads plain
            // arrays and makes no calls.
            arrMax[s] = gCSkills_PS::GetSkillInfoRow(static_cast<gESkill>(s)).m_iMaxValue;
            arrMin[s] = gCSkills_PS::GetSkillInfoRow(static_cast<gESkill>(s)).m_iMinValue;
        }
        for (int i = 0; i < s_iSkillCharacters; ++i)
            for (int s = 0; s < gESkill_Count; ++s)
            {
                // Bases are the table's defaults; the strength modifier repeats the i % 7 of the
                // components.
                arrPlain[i].m_arrBase[s]   = gCSkills_PS::GetSkillInfoRow(static_cast<gESkill>(s)).m_iDefault;
                arrPlain[i].m_arrModify[s] = s == gESkill_Stat_STR ? i % 7 : 0;
            }
        for (auto _ : a_State)
        {
            TSI64 iSum = 0;
            for (SPlain const & Plain : arrPlain)
                for (int s = 0; s < gESkill_Count; ++s)
                {
                    int const iValue = Plain.m_arrBase[s] + Plain.m_arrModify[s];
                    int const iMax   = arrMax[s];
                    // A maximum of zero or less means no limits at all, so the minimum is skipped
                    // as well. With limits 0 and 100, 104 becomes 100 and -3 becomes 0; with a
                    // maximum of 0, 104 stays 104.
                    iSum += iMax <= 0 ? iValue : (iValue > iMax ? iMax : (iValue < arrMin[s] ? arrMin[s] : iValue));
                }
            benchmark::DoNotOptimize(iSum);
        }
        // Counts single skill values as the measured benchmark does, so the two rates can be
        // compared directly.
        a_State.SetItemsProcessed(a_State.iterations() * s_iSkillCharacters * gESkill_Count);
    }
    BENCHMARK(BM_Baseline_AddAndClamp10000);
} // namespace

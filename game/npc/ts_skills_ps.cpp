#include "game/npc/ts_skills_ps.h"

namespace
{
    gCSkills_PS::gFChangedCallback g_pfnSkillsChanged = nullptr;
}

void gCSkills_PS::SetChangedCallback(gFChangedCallback a_pfnCallback)
{
    g_pfnSkillsChanged = a_pfnCallback;
}

gCSkills_PS::gFChangedCallback gCSkills_PS::GetChangedCallback()
{
    return g_pfnSkillsChanged;
}

gCSkills_PS::~gCSkills_PS() = default;

void gCSkills_PS::NotifyChanged(TSI32 a_iSkill)
{
    if (g_pfnSkillsChanged)
        g_pfnSkillsChanged(this, a_iSkill);
}

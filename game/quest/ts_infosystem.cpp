/*
 * Keeps named integer game variables in a std::map owned by the system object; Load and Reset both
 * empty it and clear the running flag.
 */
#include "game/quest/ts_infosystem.h"

#include <map>
#include <string>

struct gCInfoSystem::gSVariables
{
    std::map<std::string, int> m_mapValues;
};

gCInfoSystem::gCInfoSystem() : m_pVariables(new gSVariables) {}

gCInfoSystem::~gCInfoSystem()
{
    delete m_pVariables;
}

bool gCInfoSystem::Load()
{
    m_bRunning = false;
    ClearGameVariables();
    return true;
}

void gCInfoSystem::Reset()
{
    m_bRunning = false;
    ClearGameVariables();
}

bool gCInfoSystem::SetGameVariable(bCString const & a_strName, int a_iValue)
{
    // Creates the entry or overwrites the one already there, so the answer is true either way.
    m_pVariables->m_mapValues[a_strName.GetText()] = a_iValue;
    return true;
}

bool gCInfoSystem::GetGameVariable(bCString const & a_strName, int & a_iValue) const
{
    auto const It = m_pVariables->m_mapValues.find(a_strName.GetText());
    // For an unknown name a_iValue keeps what the caller put there.
    if (It == m_pVariables->m_mapValues.end())
        return false;
    a_iValue = It->second;
    return true;
}

bool gCInfoSystem::GameVariableExists(bCString const & a_strName) const
{
    return m_pVariables->m_mapValues.count(a_strName.GetText()) != 0;
}

void gCInfoSystem::ClearGameVariables()
{
    m_pVariables->m_mapValues.clear();
}

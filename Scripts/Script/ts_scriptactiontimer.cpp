/*
 * Picks random action durations from fixed spans and holds one test flag shared by the whole
 * process. The five spans feed a single draw helper, which does not consult the flag, so switching
 * test mode leaves the durations alone.
 */
#include "Scripts/Script/ts_scriptactiontimer.h"

#include "Scripts/Script/ts_scriptentity.h"

namespace
{
    bool g_bActionTimerTestMode = false;

    // The shortest duration and how many whole seconds may be added to it.
    struct SActionTimerSpan
    {
        int m_iShortest;
        // Counts the shortest duration itself as one choice, so the longest result is m_iShortest
        // + m_iChoices - 1: {3, 4} ends at 6, not 7.
        int m_iChoices;
    };
    constexpr SActionTimerSpan g_ActionTimerBriefly      = {2, 3};
    constexpr SActionTimerSpan g_ActionTimerShort        = {5, 6};
    constexpr SActionTimerSpan g_ActionTimerLong         = {20, 21};
    constexpr SActionTimerSpan g_ActionTimerAmbientSmall = {3, 4};
    constexpr SActionTimerSpan g_ActionTimerAmbient      = {5, 11};

    int ActionTimerDraw(SActionTimerSpan const & a_Span)
    {
        return a_Span.m_iShortest + Entity::GetRandomNumber(a_Span.m_iChoices);
    }
} // namespace

int ScriptActionTimer::ActBriefly()
{
    return ActionTimerDraw(g_ActionTimerBriefly);
}

int ScriptActionTimer::ActShort()
{
    return ActionTimerDraw(g_ActionTimerShort);
}

int ScriptActionTimer::ActLong()
{
    return ActionTimerDraw(g_ActionTimerLong);
}

int ScriptActionTimer::ActAmbient(bool a_bSmall)
{
    return ActionTimerDraw(a_bSmall ? g_ActionTimerAmbientSmall : g_ActionTimerAmbient);
}

void ScriptActionTimer::SetTestMode(bool a_bTestMode)
{
    g_bActionTimerTestMode = a_bTestMode;
}

bool ScriptActionTimer::GetTestMode()
{
    return g_bActionTimerTestMode;
}

#include "launcher/play/ts_playscript.h"

#include <algorithm>
#include <cstdio>

#include "launcher/play/ts_playactions.h"
#include "launcher/play/ts_playexpect.h"
#include "launcher/play/ts_playfinders.h"
#include "launcher/play/ts_playparse.h"

void aCPlayScript::AddWalk(TSU32 a_u32Frames)
{
    SStep Down;
    Down.m_enuAction = EAction_Press;
    Down.m_strName   = "MoveForward";
    SStep Up         = Down;
    Up.m_enuAction   = EAction_Release;
    Up.m_u32Frame    = a_u32Frames;
    m_arrSteps.push_back(Down);
    m_arrSteps.push_back(Up);
    // The file's steps keep their order among the walk's.
    std::stable_sort(m_arrSteps.begin(), m_arrSteps.end(),
                     [](SStep const & a_Left, SStep const & a_Right)
                     { return a_Left.m_u32Frame < a_Right.m_u32Frame; });
    m_uNext = 0;
}

TSBool aCPlayScript::Resolve(std::string & a_strError)
{
    std::string strErrors;
    for (SStep & Step : m_arrSteps)
    {
        aSPlayAction const * pAction = PlayActionOf(Step.m_enuAction);
        std::string const    strWhy  = !pAction                ? std::string("an action without its line in the table")
                                       : pAction->m_pfnResolve ? pAction->m_pfnResolve(Step)
                                                               : std::string();
        if (strWhy.empty())
            continue;
        // Going on, every line whose names are not there is named.
        if (!strErrors.empty())
            strErrors += '\n';
        strErrors += PlayLinePrefix(Step.m_iLine);
        strErrors += strWhy;
        if (!m_bGoingOn)
            break;
    }
    if (strErrors.empty())
        return TSTrue;
    a_strError = strErrors;
    return TSFalse;
}

TSBool aCPlayScript::RunFrame(TSU32 a_u32Frame, void * a_pWindow)
{
    // What the last frame drew through the scene filter, for its expectation.
    m_Frame.m_u32SceneDrawsBefore = m_Frame.m_u32SceneDrawsNow;
    m_Frame.m_u32SceneDrawsNow    = PlaySceneFilterDraws();
    // What the last frame noted for this frame's expectations.
    m_Frame.m_arrFlightsBefore.swap(m_Frame.m_arrFlightsNext);
    m_Frame.m_arrFlightsNext.clear();
    for (; !m_bFailed && m_uNext < m_arrSteps.size() && m_arrSteps[m_uNext].m_u32Frame <= a_u32Frame; ++m_uNext)
    {
        SStep const &        Step    = m_arrSteps[m_uNext];
        aSPlayAction const * pAction = PlayActionOf(Step.m_enuAction);
        aSPlayRun            Run;
        Run.m_pWindow  = a_pWindow;
        Run.m_u32Frame = a_u32Frame;
        Run.m_pShots   = &m_arrShots;
        Run.m_pFrame   = &m_Frame;
        // A step the game cannot take ends the run with exit code 1, a
        // failed expectation with 3, naming the line and why (most also the
        // frame).
        std::string const strWhy =
            pAction ? pAction->m_pfnRun(Step, Run) : std::string("an action without its line in the table");
        if (strWhy.empty())
            continue;
        if (m_bGoingOn && Step.m_enuAction == EAction_Expect)
        {
            // An expectation changes nothing in the world: the frames after
            // it play as they would have, whatever it found.
            std::fprintf(stderr, "kalder: play script %s%s\n", PlayLinePrefix(Step.m_iLine).c_str(), strWhy.c_str());
            ++m_iGonePast;
            continue;
        }
        m_bFailed    = TSTrue;
        m_iExitCode  = Run.m_iExitCode;
        m_strFailure = "play script " + PlayLinePrefix(Step.m_iLine) + strWhy;
    }
    // What the next frame's expectations will compare with.
    for (std::size_t u = m_uNext; !m_bFailed && u < m_arrSteps.size() && m_arrSteps[u].m_u32Frame == a_u32Frame + 1;
         ++u)
        if (m_arrSteps[u].m_enuAction == EAction_Expect && m_arrSteps[u].m_pExpect->m_pfnWatch)
            m_arrSteps[u].m_pExpect->m_pfnWatch(m_arrSteps[u], m_Frame);
    return !m_bFailed;
}

std::vector<std::string> aCPlayScript::TakeShots()
{
    std::vector<std::string> arrShots;
    arrShots.swap(m_arrShots);
    return arrShots;
}

#ifndef TS_PLAYACTIONS_H_INCLUDED
#define TS_PLAYACTIONS_H_INCLUDED

// The actions of a play script's lines, one table of them
// (ts_playactions.cpp): the word of each, its step's action, the reader of
// its words, the look-up of its names in the started game and what it does
// in its frame. Main thread only.
//
// A new action: its enumerator in aCPlayScript::EAction, its reader and its
// run (and, if it names something the game must have, its resolver) in
// ts_playactions.cpp, and one line in the table there.

#include <string>
#include <vector>

#include "bedrock/kernel/ts_types.h"
#include "launcher/play/ts_playscript.h"

// What an action's run has of its frame.
struct aSPlayRun
{
    void *                     m_pWindow  = nullptr; // the window whose queue takes the input
    TSU32                      m_u32Frame = 0;
    std::vector<std::string> * m_pShots   = nullptr; // the pictures asked for
    aSPlayFrame const *        m_pFrame   = nullptr; // what the frames before saw
    // The exit code of a refused step: 1, an expectation 3.
    int m_iExitCode = 1;

    // "frame <n>: " before the reason.
    std::string AtFrame(std::string const & a_strWhy) const;
};

struct aSPlayAction
{
    // Reads the words of the line (the frame [0], the action's word [1]
    // and its arguments) into the step; false with the reason (without the
    // line's prefix).
    using FRead = TSBool (*)(std::vector<std::string> const & a_arrWords, aCPlayScript::SStep & a_Step,
                             std::string & a_strError);
    // Empty when the step's names are there in the started game (it may
    // note what it found in the step, as a key's code); else why not.
    using FResolve = std::string (*)(aCPlayScript::SStep & a_Step);
    // Plays the step in its frame; empty when it was done, else why not.
    using FRun = std::string (*)(aCPlayScript::SStep const & a_Step, aSPlayRun & a_Run);

    char const *          m_pcWord;
    aCPlayScript::EAction m_enuAction;
    FRead                 m_pfnRead;
    FRun                  m_pfnRun;
    FResolve              m_pfnResolve = nullptr;
};

// The action of the word; null for none.
aSPlayAction const * PlayFindAction(std::string const & a_strWord);
// The action of the step's enumerator; null for one without its line in
// the table.
aSPlayAction const * PlayActionOf(aCPlayScript::EAction a_enuAction);
// The words of every action, for a reason: "press, release, ... or expect".
std::string PlayActionWords();

#endif

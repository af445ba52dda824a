/*
 * Forwards script calls to the tutorial admin, which is looked up anew in each function, so
 * nothing is cached here between calls. Starting, stopping, switching and the config calls are
 * recorded before that lookup, so the log shows them even when there is no admin to act. The
 * remaining getters leave no log entry and answer with a neutral value instead.
 */
#include "Scripts/Script/ts_scriptevents.h"

#include "Scripts/Script/ts_scriptlog.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "game/tutorial/ts_tutorialadmin.h"
#include "game/tutorial/ts_tutorialevent.h"

void Tutorial::StartEvent(bCString const & a_strName, bool a_bForce)
{
    // None fills the log's entity slot, as these static functions act on no entity.
    ScriptLog::Record("StartEvent", None, {a_strName.GetText(), a_bForce ? "1" : "0"});
    if (gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance())
        pTutorials->StartEvent(a_strName, a_bForce);
}

void Tutorial::StopCurrentEvent(bool a_bFlag)
{
    ScriptLog::Record("StopCurrentEvent", None, {a_bFlag ? "1" : "0"});
    // The overload without a name is used here; StopEvent below passes one to pick its event.
    if (gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance())
        pTutorials->StopEvent(a_bFlag);
}

void Tutorial::StopEvent(bCString const & a_strName, bool a_bCompleted)
{
    ScriptLog::Record("StopEvent", None, {a_strName.GetText(), a_bCompleted ? "1" : "0"});
    if (gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance())
        pTutorials->StopEvent(a_strName, a_bCompleted);
}

bool Tutorial::ReadConfigUser()
{
    ScriptLog::Record("ReadConfigUser", None);
    gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance();
    // False covers both a missing admin and a failed read, so callers cannot tell them apart.
    return pTutorials && pTutorials->ReadConfigUser();
}

bool Tutorial::WriteConfigUser()
{
    ScriptLog::Record("WriteConfigUser", None);
    gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
    return pTutorials && pTutorials->WriteConfigUser();
}

bool Tutorial::GetEnable()
{
    gCTutorialAdmin * const pAdmin = gCTutorialAdmin::GetInstance();
    return pAdmin && pAdmin->IsEnabled();
}

void Tutorial::SetEnable(bool a_bEnable)
{
    ScriptLog::Record("SetEnable", None, {a_bEnable ? "1" : "0"});
    if (gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance())
        pTutorials->Enable(a_bEnable);
}

bCString Tutorial::GetLoadingImage()
{
    gCTutorialAdmin * pTutorials = gCTutorialAdmin::GetInstance();
    if (!pTutorials)
        return bCString();
    // Hints are processed before the image is read, so the image belongs to the hint now current.
    // GetLoadingText does not advance hints: ask for the image first, then the text, to get a
    // matching pair.
    pTutorials->ProcessHints();
    return pTutorials->GetHintImage();
}

bCUnicodeString Tutorial::GetLoadingText()
{
    gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
    return pTutorials ? pTutorials->GetHintText() : bCUnicodeString();
}

bool Tutorial::IsCompleted(bCString const & a_strName)
{
    gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
    gCTutorialEvent const * pEvent     = pTutorials ? pTutorials->GetEvent(a_strName) : nullptr;
    // A null event, from an unknown name or no admin, counts as not completed.
    return pEvent && pEvent->GetIsCompleted();
}

float Tutorial::GetDuration(bCString const & a_strName)
{
    gCTutorialAdmin const * pTutorials = gCTutorialAdmin::GetInstance();
    gCTutorialEvent const * pEvent     = pTutorials ? pTutorials->GetEvent(a_strName) : nullptr;
    // A duration of -1 passes through as -1.0f, distinct from the 0.0f given when no event is
    // found.
    return pEvent ? static_cast<float>(pEvent->GetDuration()) : 0.0f;
}

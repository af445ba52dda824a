/*
 * Handles two game messages for GUI controls, whose event arguments arrive as a pointer packed
 * into the integer argument. Both handlers test the subtitle option before the message number, so
 * with subtitles off any message that reaches them empties the control. Otherwise each reacts to
 * its own number alone and returns 1 after setting the text.
 */
#include <cstdint>

#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "game/admin/ts_gameoptions.h"

// The two texts of the talk page: the speaker's name and the spoken line,
// each set from its game message's wide text while subtitles are shown.

namespace
{
    constexpr TSI32 s_iTalkComment = 32827;
    constexpr TSI32 s_iTalkAuthor  = 32828;

    bCUnicodeString TalkText(eCScriptEventArgs const & a_Args)
    {
        // ParamA is read as a pointer to a string, which holds just for the talk messages, so
        // callers check the message number first. A null pointer gives an empty text.
        auto const * pText = reinterpret_cast<bCUnicodeString const *>(a_Args.GetParamA());
        return pText ? *pText : bCUnicodeString();
    }

    std::intptr_t OnGameMessage_Talk_Author(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (!pArgs)
            return 0;
        if (!gSGameOptions::GetInstance().m_ShowSubtitles.Get())
        {
            pArgs->SetVisible(false);
            pArgs->SetControlText(bCUnicodeString());
            return 0;
        }
        if (pArgs->GetMsgID() != s_iTalkAuthor)
            return 0;
        bCUnicodeString const strName = TalkText(*pArgs);
        pArgs->SetControlText(strName);
        // An empty name hides the control; a later name shows it again.
        pArgs->SetVisible(!strName.IsEmpty());
        return 1;
    }

    std::intptr_t OnGameMessage_Talk_Comment(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        auto * pArgs = reinterpret_cast<eCScriptEventArgs *>(a_iArg);
        if (!pArgs)
            return 0;
        if (!gSGameOptions::GetInstance().m_ShowSubtitles.Get())
        {
            // Here the text is cleared but visibility stays as it was, unlike for the author.
            pArgs->SetControlText(bCUnicodeString());
            return 0;
        }
        if (pArgs->GetMsgID() != s_iTalkComment)
            return 0;
        pArgs->SetControlText(TalkText(*pArgs));
        return 1;
    }

    gCScriptRegistration const s_RegOnGameMessageTalkAuthor("OnGameMessage_Talk_Author", &OnGameMessage_Talk_Author,
                                                            __FILE__);
    gCScriptRegistration const s_RegOnGameMessageTalkComment("OnGameMessage_Talk_Comment", &OnGameMessage_Talk_Comment,
                                                             __FILE__);
} // namespace

/*
 * Keeps the content of three kinds of dialog in one process-wide state and prints it to standard
 * error on request. A caller creates a dialog, adds to it, shows it and destroys it; a depth
 * counter for each kind lets these pairs nest, and showing or destroying a dialog that does not
 * exist returns false. Each entry point locks the same mutex for its whole run, so calls from
 * several threads take turns. Showing the error dialog also settles its answers, which are then
 * read through a separate call.
 */
#include "ts_dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace
{
    // Lines beyond this are counted, not kept: a runaway report must not
    // grow the dialog without bound.
    constexpr std::size_t c_uMaxLines = 4096;

    // A depth of 0 means no dialog exists, even though old lines and answers may still be stored
    // here. Each line is a pair of its kind and its text.
    struct ErrorDialog
    {
        int  m_iDepth = 0;
        bool m_bFatal = false;
        // The dialog's lines are the first m_uLineCount; those past them are
        // an earlier dialog's, kept with their buffers, so that a program
        // reporting many faults does not allocate every line of every
        // report anew.
        std::vector<std::pair<int, std::string>> m_Lines;
        // Never above m_Lines.size(): AddText appends only when the two are equal, and reuses a
        // stored line otherwise.
        std::size_t                              m_uLineCount    = 0;
        std::size_t                              m_uDroppedLines = 0;
        bool                                     m_bShown        = false;
        bool                                     m_bContinue     = false;
        bool                                     m_bDebug        = false;

        // A dialog of no lines; the lines' buffers stay for the next one.
        void Reset(int a_iDepth, bool a_bFatal, bool a_bShown, bool a_bContinue, bool a_bDebug)
        {
            m_iDepth        = a_iDepth;
            m_bFatal        = a_bFatal;
            m_uLineCount    = 0;
            m_uDroppedLines = 0;
            m_bShown        = a_bShown;
            m_bContinue     = a_bContinue;
            m_bDebug        = a_bDebug;
        }
    };

    struct MemoryDialog
    {
        int         m_iDepth   = 0;
        std::size_t m_uItems   = 0;
        std::size_t m_uInvalid = 0;
    };

    // m_Lock guards every other member, the policy included.
    struct State
    {
        std::mutex   m_Lock;
        ErrorDialog  m_Error;
        MemoryDialog m_Memory;
        int          m_iFileNotUniqueDepth = 0;
        int          m_iPolicy             = DIALOG_ANSWER_FROM_ENVIRONMENT;
        bool         m_bPolicyDebug        = false;
    };

    // The static is built on the first call, and the language makes that safe against concurrent
    // first calls. The caller must take m_Lock before it touches the rest of the state.
    State & GetState()
    {
        static State s_State;
        return s_State;
    }

    // Call with the lock held. A policy set by SetDialogAnswerPolicy returns early, so neither
    // variable is read. Otherwise the environment is read anew at each showing, and a change
    // counts from the next one.
    void ReadPolicy(State const & a_State, int & a_iPolicy, bool & a_bDebug)
    {
        a_iPolicy = a_State.m_iPolicy;
        a_bDebug  = a_State.m_bPolicyDebug;
        if (a_iPolicy != DIALOG_ANSWER_FROM_ENVIRONMENT)
            return;
        a_iPolicy             = DIALOG_ANSWER_DEFAULT;
        char const * pcAnswer = std::getenv("KALDER_DIALOG_ANSWER");
        // The match is exact and case-sensitive: "Continue", like an unset variable, leaves the
        // default policy.
        if (pcAnswer && std::strcmp(pcAnswer, "continue") == 0)
            a_iPolicy = DIALOG_ANSWER_CONTINUE;
        else if (pcAnswer && std::strcmp(pcAnswer, "stop") == 0)
            a_iPolicy = DIALOG_ANSWER_STOP;
        char const * pcDebug = std::getenv("KALDER_DIALOG_DEBUG");
        a_bDebug             = pcDebug && std::strcmp(pcDebug, "1") == 0;
    }

    // AddText stores any number as the kind, so unknown ones must print as something: they become
    // "text".
    char const * KindName(int a_iKind)
    {
        switch (a_iKind)
        {
        case 1:
            return "error";
        case 2:
            return "history";
        case 3:
            return "memory";
        default:
            return "text";
        }
    }
} // namespace

extern "C"
{

    bool CreateErrorDialog(bool a_bFatal)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        // The test sees the depth before the increment. From 0, Reset sets it to 1 again and drops
        // the previous dialog's lines and answers. A nested creation only merges the fatal flag: a
        // fault followed by a fatal one is fatal, and a later fault does not undo that.
        if (S.m_Error.m_iDepth++ == 0)
            S.m_Error.Reset(1, a_bFatal, false, false, false);
        else
            S.m_Error.m_bFatal = S.m_Error.m_bFatal || a_bFatal;
        return true;
    }

    bool DestroyErrorDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        // Refusing an unmatched destruction keeps the depth from going negative, where the next
        // creation would be mistaken for a nested one.
        if (S.m_Error.m_iDepth == 0)
            return false;
        if (--S.m_Error.m_iDepth == 0)
        {
            // The answers stay readable after the dialog is gone.
            S.m_Error.Reset(0, false, S.m_Error.m_bShown, S.m_Error.m_bContinue, S.m_Error.m_bDebug);
        }
        return true;
    }

    // True means a dialog exists, not that the line was kept: a line past the cap is only counted
    // and still returns true.
    bool AddText(int a_iKind, char const * a_pcText)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_Error.m_iDepth == 0)
            return false;
        ErrorDialog & D      = S.m_Error;
        // A std::string must not be built or assigned from a null pointer.
        char const *  pcText = a_pcText ? a_pcText : "";
        // The cap is tested first, then reuse, then growth. After a dialog of 10 lines, one of 12
        // refills the 10 stored strings and appends 2.
        if (D.m_uLineCount >= c_uMaxLines)
            ++D.m_uDroppedLines;
        else if (D.m_uLineCount < D.m_Lines.size())
        {
            // An earlier dialog's line: its buffer takes the text.
            D.m_Lines[D.m_uLineCount].first = a_iKind;
            D.m_Lines[D.m_uLineCount].second.assign(pcText);
            ++D.m_uLineCount;
        }
        else
        {
            D.m_Lines.emplace_back(a_iKind, pcText);
            ++D.m_uLineCount;
        }
        return true;
    }

    // Showing consumes nothing: a second call prints the same lines again and works out the
    // answers afresh. The lock is held while printing, so no line can be added halfway through.
    bool ShowModalErrorDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        ErrorDialog &               D = S.m_Error;
        if (D.m_iDepth == 0)
            return false;
        int  iPolicy = DIALOG_ANSWER_DEFAULT;
        bool bDebug  = false;
        ReadPolicy(S, iPolicy, bDebug);
        // An explicit policy wins over the fatal flag: CONTINUE continues even a fatal error, and
        // STOP refuses even a fault. Only DEFAULT looks at m_bFatal.
        D.m_bContinue = iPolicy == DIALOG_ANSWER_CONTINUE || (iPolicy == DIALOG_ANSWER_DEFAULT && !D.m_bFatal);
        D.m_bDebug    = bDebug;
        D.m_bShown    = true;
        std::fprintf(stderr, "---- %s error ----\n", D.m_bFatal ? "Fatal" : "Fault");
        for (std::size_t i = 0; i < D.m_uLineCount; ++i)
            std::fprintf(stderr, "[%s] %s\n", KindName(D.m_Lines[i].first), D.m_Lines[i].second.c_str());
        // With 4100 lines added, 4096 are printed and this reports 4 more.
        if (D.m_uDroppedLines)
            std::fprintf(stderr, "[text] (%zu more lines)\n", D.m_uDroppedLines);
        std::fprintf(stderr, "---- answer: %s%s ----\n", D.m_bContinue ? "continue" : "do not continue",
                     D.m_bDebug ? ", debug" : "");
        // Pushes the report out before the caller acts on the answer, which may mean ending the
        // process.
        std::fflush(stderr);
        return true;
    }

    // Does not ask for a live dialog, since the answers outlast it; the next outermost creation
    // clears them.
    void GetErrorDialogState(bool * a_pbContinue, bool * a_pbDebug)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (a_pbContinue)
            *a_pbContinue = S.m_Error.m_bShown && S.m_Error.m_bContinue;
        if (a_pbDebug)
            *a_pbDebug = S.m_Error.m_bShown && S.m_Error.m_bDebug;
    }

#ifndef KALDER_DIALOGS_WITHOUT_MEMORY_DIALOG
    bool CreateMemoryDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        // Only the outermost creation zeroes the counts; a nested one goes on counting into the
        // same overview.
        if (S.m_Memory.m_iDepth++ == 0)
            S.m_Memory = MemoryDialog{1, 0, 0};
        return true;
    }

    bool DestroyMemoryDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_Memory.m_iDepth == 0)
            return false;
        // Unlike the error dialog, nothing stays readable once the last destruction has run.
        if (--S.m_Memory.m_iDepth == 0)
            S.m_Memory = MemoryDialog{};
        return true;
    }

    // The pointer is only compared with null, never followed. An invalid item raises both counts,
    // so 5 items with 2 invalid print as "5 blocks, 2 invalid".
    void AddItemToMemoryOverview(void const * a_pItem, bool a_bValid)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_Memory.m_iDepth == 0 || !a_pItem)
            return;
        ++S.m_Memory.m_uItems;
        if (!a_bValid)
            ++S.m_Memory.m_uInvalid;
    }

    bool ShowModalMemoryDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_Memory.m_iDepth == 0)
            return false;
        std::fprintf(stderr, "---- Memory overview: %zu blocks, %zu invalid ----\n", S.m_Memory.m_uItems,
                     S.m_Memory.m_uInvalid);
        std::fflush(stderr);
        return true;
    }
#endif

    // This dialog has no content, so its depth is its whole state.
    bool CreateFileNotUniqueDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        ++S.m_iFileNotUniqueDepth;
        return true;
    }

    bool DestroyFileNotUniqueDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_iFileNotUniqueDepth == 0)
            return false;
        --S.m_iFileNotUniqueDepth;
        return true;
    }

    bool ShowModalFileNotUniqueDialog(void)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        if (S.m_iFileNotUniqueDepth == 0)
            return false;
        std::fprintf(stderr, "---- File not unique ----\n");
        std::fflush(stderr);
        return true;
    }

    // DIALOG_ANSWER_FROM_ENVIRONMENT hands control back to the environment; a_bDebug then has no
    // effect, because ReadPolicy replaces it.
    void SetDialogAnswerPolicy(int a_iPolicy, bool a_bDebug)
    {
        State &                     S = GetState();
        std::lock_guard<std::mutex> Guard(S.m_Lock);
        // Relies on the enumerators running without gaps from -1 to 2. A value such as 7 becomes
        // DEFAULT, which still overrides the environment.
        if (a_iPolicy < DIALOG_ANSWER_FROM_ENVIRONMENT || a_iPolicy > DIALOG_ANSWER_STOP)
            a_iPolicy = DIALOG_ANSWER_DEFAULT;
        S.m_iPolicy      = a_iPolicy;
        S.m_bPolicyDebug = a_bDebug;
    }

} // extern "C"

#ifndef TS_DIALOGS_H_INCLUDED
#define TS_DIALOGS_H_INCLUDED

// The dialog library: an error dialog that collects text lines and reports
// the answers "continue" and "debug", a memory dialog that collects tracking
// records, and a file-not-unique dialog. The program runs without a display,
// so each dialog writes what it collected to standard error when it is shown
// and answers from a policy:
//  - by default a fault error is answered "continue" and a fatal error "do
//    not continue"; the debug answer is no;
//  - the environment variable KALDER_DIALOG_ANSWER ("default", "continue",
//    "stop") and KALDER_DIALOG_DEBUG ("1") change that;
//  - SetDialogAnswerPolicy, for tests, overrides the environment.
// The base library looks the entry points up by name; nothing links this
// library directly.

#include "dialogs_export.h"

extern "C"
{

    // Error dialog. Creating it while it exists keeps its lines (a nested report)
    // and marks it fatal when either creation was; each creation needs its own
    // destruction.
    DIALOGS_EXPORT bool CreateErrorDialog(bool a_bFatal);
    DIALOGS_EXPORT bool DestroyErrorDialog(void);
    // Writes the collected lines and the answer to standard error; false when no
    // error dialog exists.
    DIALOGS_EXPORT bool ShowModalErrorDialog(void);
    // Adds a line of the given kind (1 the error's own lines, 2 history, 3 memory
    // statistics); false when no error dialog exists. A null text is empty.
    DIALOGS_EXPORT bool AddText(int a_iKind, char const * a_pcText);
    // The answers of the last showing (continue, debug); both false before the
    // dialog was shown. Null pointers are skipped.
    DIALOGS_EXPORT void GetErrorDialogState(bool * a_pbContinue, bool * a_pbDebug);

#ifndef KALDER_DIALOGS_WITHOUT_MEMORY_DIALOG
    // Memory dialog: collects tracking records (taken as opaque pointers, only
    // counted: the records may be freed after the call).
    DIALOGS_EXPORT bool CreateMemoryDialog(void);
    DIALOGS_EXPORT bool DestroyMemoryDialog(void);
    DIALOGS_EXPORT bool ShowModalMemoryDialog(void);
    DIALOGS_EXPORT void AddItemToMemoryOverview(void const * a_pItem, bool a_bValid);
#endif

    // File-not-unique dialog.
    DIALOGS_EXPORT bool CreateFileNotUniqueDialog(void);
    DIALOGS_EXPORT bool DestroyFileNotUniqueDialog(void);
    DIALOGS_EXPORT bool ShowModalFileNotUniqueDialog(void);

    // The answer policy.
    enum
    {
        DIALOG_ANSWER_FROM_ENVIRONMENT = -1, // the initial state
        DIALOG_ANSWER_DEFAULT          = 0,  // fault: continue; fatal: do not
        DIALOG_ANSWER_CONTINUE         = 1,  // always continue
        DIALOG_ANSWER_STOP             = 2   // never continue
    };
    DIALOGS_EXPORT void SetDialogAnswerPolicy(int a_iPolicy, bool a_bDebug);

} // extern "C"

#endif

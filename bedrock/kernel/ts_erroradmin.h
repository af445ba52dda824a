#ifndef TS_ERRORADMIN_H_INCLUDED
#define TS_ERRORADMIN_H_INCLUDED

// The process-wide reporter of broken assumptions. A report is assembled from
// the message, the failed condition, the source file and line, the recent
// message history and the memory statistics; it goes to the message admin
// line by line and to the error dialog of the dialog library, whose answers
// decide what happens next:
//  - continue: the call returns;
//  - debug: the debugger is asked to stop, then the call returns;
//  - neither: the callbacks on termination run and the process ends at once
//    with exit code 100 (no exit handlers run); in silent mode the 8-bit
//    text "SilentMode" is thrown instead (a `char const *`), for the caller
//    of a tool run to catch.
// In silent mode no dialog is shown (nor is its text put together: the lines
// still reach the message admin, and the history is emptied as a shown
// report empties it) and the answers are those the dialog library gives by
// default: a fault error continues, a fatal error does not.
// Without the dialog library the answers are the same defaults: a fault
// error is logged (and written to standard error) and the call returns,
// wherever the program runs; a fatal error still ends the process.
//
// Bad data (a file that does not read as its format says) is always a fault
// error, never a fatal one: its load fails, the report names the file, and
// the program goes on.
//
// After a fatal error the admin is in panic state for good: later errors no
// longer run callbacks or show a dialog, but their lines still reach the
// message admin as log lines.

#include <cstdint>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_enginedialogs.h"
#include "bedrock/kernel/ts_types.h"

template <typename T> class bTValArray;
struct bSExceptionPointers;

// The type handed to the error callbacks.
enum bEErrorType : TSI32
{
    bEErrorType_Error = 1
};

// Which callback list: run when an error is reported, or before the process
// is ended for one.
enum bEErrorPositionHandling : TSI32
{
    bEErrorPositionHandling_Before        = 0,
    bEErrorPositionHandling_OnTermination = 1
};

// The result is ignored.
typedef TSBool (*bFErrorCallback)(bEErrorType a_enuType, std::uintptr_t a_uUserData);

class BEDROCK_EXPORT bCErrorAdmin
{
public:
    struct bSCallbackEntry
    {
        bFErrorCallback m_pfnCallback;
        std::uintptr_t  m_uUserData;
    };

    static constexpr TSI32 ms_iHistoryEntries    = 50;
    static constexpr TSI32 ms_iHistoryEntrySize  = 250; // with the terminator
    static constexpr TSI32 ms_iTraceTextLength   = 511;
    static constexpr TSI32 ms_iTerminateExitCode = 100;

public:
    // The process-wide admin, made on first use. It lives for the whole
    // process: at exit its history and callbacks are released, but errors
    // reported during the rest of the shut-down still find a valid object.
    static bCErrorAdmin & GetInstance();
    // Formats at most 511 characters and writes them to the debugger output.
    static void TraceF(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));

public:
    // Copying is not supported: both show a warning box (Yes breaks into the
    // debugger); the copy starts empty and the assignment copies nothing.
    bCErrorAdmin(bCErrorAdmin const & a_Source);
    bCErrorAdmin & operator=(bCErrorAdmin const & a_Source);
    ~bCErrorAdmin();

public:
    void CallFaultError(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile, TSI32 a_iLine);
    void CallFaultError(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine);
    void CallFatalError(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile, TSI32 a_iLine);
    void CallFatalError(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine);
    // The error report. Null message or condition texts count as empty, a
    // null condition leaves the condition out, a null file the file line.
    void CallError(TSBool a_bFatal, char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile,
                   TSI32 a_iLine);

    // False when the callback is in that position's list already; a position
    // other than 0 or 1 registers nothing and gives true.
    TSBool RegisterCallback(bFErrorCallback a_pfnCallback, bEErrorPositionHandling a_enuPosition,
                            std::uintptr_t a_uUserData);
    // Removes it from the first list that holds it (before-list first).
    TSBool UnregisterCallback(bFErrorCallback a_pfnCallback);
    // Index in that list, searched from the end; -1 when absent.
    TSI32 LookupCallback(bEErrorPositionHandling a_enuPosition, bFErrorCallback a_pfnCallback) const;
    // Calls the list's callbacks, last registered first.
    void ExecuteErrorCallbacks(bEErrorPositionHandling a_enuPosition, bEErrorType a_enuType);

    // Appends to the ring of the last 50 lines (at most 249 characters each),
    // dropping the oldest when it is full. Null text: nothing.
    void AddHistoryEntry(char const * a_pcText);
    // The entry of a message line: "<text>, Desc:<description> ", or
    // "<text> " without description, cut as above.
    void AddHistoryEntry(char const * a_pcText, char const * a_pcDescription);
    // Moves every entry, oldest first, into the error dialog and empties the
    // ring.
    void  PrintHistoryEntries();
    TSI32 GetHistoryEntryCount() const;
    // The entry at the index, oldest first, or null. Reads without a lock, so
    // that the crash handler can use it.
    char const * GetHistoryEntry(TSI32 a_iIndex) const;
    void         PrintMemoryDumpStats();
    // Adds the text to the error dialog and sends it to the message admin as
    // a fatal (5) or fault (4) error line.
    void PrintMessage(bCEngineDialogs::bETS3DialogsLogMessageType a_enuKind, char const * a_pcText, TSBool a_bFatal);

    // Writes the crash dump and log under "<documents>/Kalder/Dumps" and tells
    // the user where they are (ts_crashhandler.h). Returns 1.
    TSI32 HandleCrash(TSU32 a_u32ExceptionCode, bSExceptionPointers const * a_pPointers);

    TSBool IsDebuggerPresent() const;
    void   DebugBreak();
    TSBool IsInPanicState() const;
    void   ForcePanicState();
    TSBool IsInSilentMode() const;
    void   SetSilentMode(TSBool a_bSilent);
    void   LockSystem();
    void   UnlockSystem();
    TSBool IsLocked() const;

    // Create makes the history and the callback lists and listens to the
    // message admin; Destroy releases them and clears the state.
    void Create();
    void Destroy();
    void Invalidate();

private:
    bCErrorAdmin();

    typedef bTValArray<bSCallbackEntry> bCCallbackArray;

    void ForwardLines(TSBool a_bFatal, char const * const * a_arrLines, TSI32 a_iCount, bCEngineDialogs * a_pDialogs);
    // The ring's next entry, zero-filled, the oldest dropped when full; null
    // without a ring. The history lock is held.
    char * NextHistoryEntry();
    // Empties the ring without handing its entries to the dialog.
    void              ClearHistory();
    [[noreturn]] void EndProcess();

    TSU32             m_u32LockCount;
    TSBool            m_bPanicState;
    TSBool            m_bSilentMode;
    bCCriticalSection m_Lock;
    char (*m_pHistory)[ms_iHistoryEntrySize]; // ms_iHistoryEntries entries, or null
    TSI32             m_iHistoryRead;
    TSI32             m_iHistoryWrite;
    TSBool            m_bHistoryFull;
    bCCriticalSection m_HistoryLock; // the ring only: filled from inside message dispatch
    bCCallbackArray * m_pCallbacksBefore;
    bCCallbackArray * m_pCallbacksOnTermination;
};

#endif

#include "bedrock/kernel/ts_erroradmin.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include <unistd.h>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_crashhandler.h"
#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_wrappers.h"

namespace
{
    // The admin lives in storage that is never given back, so that errors
    // reported while the process shuts down still find a valid object.
    alignas(bCErrorAdmin) unsigned char s_arrAdminStorage[sizeof(bCErrorAdmin)];
    std::atomic<bCErrorAdmin *> s_pProcessAdmin{nullptr};

    // Create runs once, after construction and outside the construction's
    // guard: it asks for the message admin, which asks for this admin again.
    // The mutex is re-entrant so that this nesting on one thread passes,
    // while other threads wait for the finished admin.
    std::recursive_mutex & CreationLock()
    {
        static std::recursive_mutex & s_Lock = *new std::recursive_mutex;
        return s_Lock;
    }
    std::atomic<bool> s_bCreated{false};
    bool              s_bCreating = false;

    // How deep the calling thread is inside error reports. A second level
    // (an error raised by a callback, a dialog or a message listener of the
    // first) is reported in full but does not run the callbacks before again;
    // a third is only written to standard error, so that a listener that
    // raises an error for every line cannot recurse without end.
    thread_local TSI32 t_iReportDepth = 0;

    // One more on a thread's count for the scope's time.
    class bCScopedCount
    {
    public:
        explicit bCScopedCount(TSI32 & a_iCount) : m_iCount(a_iCount) { ++m_iCount; }
        ~bCScopedCount() { --m_iCount; }
        bCScopedCount(bCScopedCount const &)             = delete;
        bCScopedCount & operator=(bCScopedCount const &) = delete;

    private:
        TSI32 & m_iCount;
    };

    char const c_pcFatalDescription[] = "(##Fatal error detected !!!)";
    char const c_pcFaultDescription[] = "(#Fault error detected)";

    void ReleaseErrorAdminAtExit()
    {
        bCErrorAdmin::GetInstance().Destroy();
    }

    // Set while this thread forwards a silent report's lines: the history
    // is emptied right after them, so nothing can read their entries, and
    // a tool or fuzz run reporting thousands of faults wrote each line
    // into the ring only to drop it.
    thread_local TSI32 t_iHistoryMuted = 0;

    // Keeps the history: every message that passes the message admin's
    // filter becomes an entry.
    TSBool OnHistoryMessage(bEMessageTypes, char const * a_pcText, char const * a_pcDescription,
                            std::uintptr_t a_uUserData, char const *, TSI32, TSI32)
    {
        bCErrorAdmin * pAdmin = s_pProcessAdmin.load();
        if (!pAdmin || a_uUserData != reinterpret_cast<std::uintptr_t>(pAdmin) || !a_pcText || t_iHistoryMuted > 0)
            return TSTrue;
        pAdmin->AddHistoryEntry(a_pcText, a_pcDescription);
        return TSTrue;
    }

    // Stream faults (refused writes) are recoverable errors of the caller.
    void OnStreamFault(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine)
    {
        bCErrorAdmin::GetInstance().CallFaultError(a_pcMessage, a_pcFile, a_iLine);
    }

    bTValArray<bCErrorAdmin::bSCallbackEntry> * NewCallbackArray()
    {
        // Null when the heap is exhausted: registering then fails instead of
        // raising an error from inside the error reporting itself.
        void * pBlock = bCMemoryAdmin::GetInstance().Malloc(sizeof(bTValArray<bCErrorAdmin::bSCallbackEntry>),
                                                            "bTValArray<bSCallbackEntry>", "bCErrorAdmin::Create",
                                                            __FILE__, __LINE__);
        return pBlock ? new (pBlock) bTValArray<bCErrorAdmin::bSCallbackEntry> : nullptr;
    }

    void DeleteCallbackArray(bTValArray<bCErrorAdmin::bSCallbackEntry> * a_pArray)
    {
        if (!a_pArray)
            return;
        a_pArray->~bTValArray<bCErrorAdmin::bSCallbackEntry>();
        bCMemoryAdmin::GetInstance().Free(a_pArray);
    }

    TSI32 FindCallback(bTValArray<bCErrorAdmin::bSCallbackEntry> const * a_pArray, bFErrorCallback a_pfnCallback)
    {
        if (!a_pArray)
            return -1;
        for (TSI32 i = a_pArray->GetCount() - 1; i >= 0; --i)
            if ((*a_pArray)[i].m_pfnCallback == a_pfnCallback)
                return i;
        return -1;
    }

    void WriteToStandardError(char const * a_pcText)
    {
        std::fprintf(stderr, "%s\n", a_pcText);
    }

    // A line put together in a fixed buffer, cut where the buffer ends (its
    // last byte is the terminator): the text snprintf would make of the same
    // pieces, without parsing a format for each line of every report.
    class bCReportLine
    {
    public:
        bCReportLine(char * a_pcBuffer, std::size_t a_uSize) : m_pcBuffer(a_pcBuffer), m_uRoom(a_uSize - 1)
        {
            m_pcBuffer[0] = '\0';
        }
        bCReportLine & Add(char const * a_pcText)
        {
            std::size_t uLength = std::strlen(a_pcText);
            if (uLength > m_uRoom - m_uUsed)
                uLength = m_uRoom - m_uUsed;
            std::memcpy(m_pcBuffer + m_uUsed, a_pcText, uLength);
            m_uUsed += uLength;
            m_pcBuffer[m_uUsed] = '\0';
            return *this;
        }
        // As "%d" writes it.
        bCReportLine & AddNumber(TSI32 a_iValue)
        {
            char   acDigits[16];
            char * pcDigit = acDigits + sizeof(acDigits);
            TSU32  uValue  = a_iValue < 0 ? 0u - static_cast<TSU32>(a_iValue) : static_cast<TSU32>(a_iValue);
            *--pcDigit     = '\0';
            do
                *--pcDigit = static_cast<char>('0' + uValue % 10);
            while ((uValue /= 10) != 0);
            if (a_iValue < 0)
                *--pcDigit = '-';
            return Add(pcDigit);
        }

    private:
        char *      m_pcBuffer;
        std::size_t m_uRoom;
        std::size_t m_uUsed = 0;
    };
} // namespace

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

bCErrorAdmin & bCErrorAdmin::GetInstance()
{
    static bCErrorAdmin * s_pAdmin = []
    {
        // The memory admin first: it must outlive the release at exit.
        bCMemoryAdmin::GetInstance();
        bCErrorAdmin * pAdmin = new (s_arrAdminStorage) bCErrorAdmin;
        std::atexit(&ReleaseErrorAdminAtExit);
        return pAdmin;
    }();
    if (!s_bCreated.load(std::memory_order_acquire))
    {
        std::lock_guard<std::recursive_mutex> Guard(CreationLock());
        if (!s_bCreated.load() && !s_bCreating)
        {
            s_bCreating = true;
            s_pProcessAdmin.store(s_pAdmin);
            s_pAdmin->Create();
            s_bCreated.store(true, std::memory_order_release);
        }
    }
    return *s_pAdmin;
}

bCErrorAdmin::bCErrorAdmin()
{
    Invalidate();
}

bCErrorAdmin::bCErrorAdmin(bCErrorAdmin const &)
{
    Invalidate();
    if (g_MessageBox(nullptr,
                     "Copyconstructor not implemented. This message should never be seen. Follow the rabbit !\n\n"
                     "Press YES to enter debugger",
                     "bCErrorAdmin::bCErrorAdmin(const bCErrorAdmin &)", MB_YESNO | MB_ICONWARNING) == IDYES)
        DebugBreak();
}

bCErrorAdmin & bCErrorAdmin::operator=(bCErrorAdmin const &)
{
    if (g_MessageBox(nullptr,
                     "Copyoperator not implemented. This message should never be seen. Follow the rabbit !\n\n"
                     "Press YES to enter debugger",
                     "bCErrorAdmin::bCErrorAdmin(const bCErrorAdmin &)", MB_YESNO | MB_ICONWARNING) == IDYES)
        DebugBreak();
    return *this;
}

bCErrorAdmin::~bCErrorAdmin()
{
    Destroy();
}

void bCErrorAdmin::Invalidate()
{
    m_u32LockCount            = 0;
    m_bPanicState             = TSFalse;
    m_bSilentMode             = TSFalse;
    m_pHistory                = nullptr;
    m_iHistoryRead            = 0;
    m_iHistoryWrite           = 0;
    m_bHistoryFull            = TSFalse;
    m_pCallbacksBefore        = nullptr;
    m_pCallbacksOnTermination = nullptr;
}

void bCErrorAdmin::Create()
{
    Destroy();
    {
        bCLockSystem Lock(m_HistoryLock);
        m_pHistory = static_cast<char(*)[ms_iHistoryEntrySize]>(
            bCMemoryAdmin::GetInstance().Malloc(ms_iHistoryEntries * ms_iHistoryEntrySize, "bCErrorAdmin::m_pHistory",
                                                "bCErrorAdmin::Create", __FILE__, __LINE__));
        if (m_pHistory)
            std::memset(m_pHistory, 0, ms_iHistoryEntries * ms_iHistoryEntrySize);
    }
    // The callback lists are made by their first registration: an error
    // admin made because the heap is exhausted must not need the heap.
    if (this == s_pProcessAdmin.load())
    {
        bCMessageAdmin::GetInstance().RegisterCallback(&OnHistoryMessage, bEMessageCallbackPriority_Normal,
                                                       reinterpret_cast<std::uintptr_t>(this));
        g_SetStreamFaultSink(&OnStreamFault);
        // The crash handler must not look anything up once it runs.
        g_PrepareCrashReport();
    }
}

void bCErrorAdmin::Destroy()
{
    {
        bCLockSystem Lock(m_HistoryLock);
        if (m_pHistory)
            bCMemoryAdmin::GetInstance().Free(m_pHistory);
        m_pHistory      = nullptr;
        m_iHistoryRead  = 0;
        m_iHistoryWrite = 0;
        m_bHistoryFull  = TSFalse;
    }
    DeleteCallbackArray(m_pCallbacksBefore);
    DeleteCallbackArray(m_pCallbacksOnTermination);
    m_pCallbacksBefore        = nullptr;
    m_pCallbacksOnTermination = nullptr;
    m_u32LockCount            = 0;
    m_bPanicState             = TSFalse;
    m_bSilentMode             = TSFalse;
    // Only the process-wide admin listens; a copy going away must not cut
    // the real admin off.
    if (this == s_pProcessAdmin.load() && s_bCreated.load())
    {
        bCMessageAdmin::GetInstance().UnregisterCallback(&OnHistoryMessage);
        g_SetStreamFaultSink(nullptr);
    }
}

// ---------------------------------------------------------------------------
// Reporting
// ---------------------------------------------------------------------------

void bCErrorAdmin::CallFaultError(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile,
                                  TSI32 a_iLine)
{
    CallError(TSFalse, a_pcMessage, a_pcCondition, a_pcFile, a_iLine);
}

void bCErrorAdmin::CallFaultError(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine)
{
    CallError(TSFalse, a_pcMessage, nullptr, a_pcFile, a_iLine);
}

void bCErrorAdmin::CallFatalError(char const * a_pcMessage, char const * a_pcCondition, char const * a_pcFile,
                                  TSI32 a_iLine)
{
    CallError(TSTrue, a_pcMessage, a_pcCondition, a_pcFile, a_iLine);
}

void bCErrorAdmin::CallFatalError(char const * a_pcMessage, char const * a_pcFile, TSI32 a_iLine)
{
    CallError(TSTrue, a_pcMessage, nullptr, a_pcFile, a_iLine);
}

void bCErrorAdmin::CallError(TSBool a_bFatal, char const * a_pcMessage, char const * a_pcCondition,
                             char const * a_pcFile, TSI32 a_iLine)
{
    bCScopedCount const Depth(t_iReportDepth);

    // The report's own lines, formatted before anything else happens.
    char acModule[1024];
    char acFile[1024];
    if (!a_pcMessage)
        a_pcMessage = "";
    bCReportLine Module(acModule, sizeof(acModule));
    Module.Add("Module: ").Add(a_pcMessage);
    if (a_pcCondition)
        Module.Add(" --> (").Add(a_pcCondition).Add(")");
    char const * arrLines[4] = {a_bFatal ? "engine FATAL ERROR:" : "engine ERROR:", "", acModule, acFile};
    TSI32        iLines      = 3;
    if (a_pcFile)
    {
        bCReportLine(acFile, sizeof(acFile)).Add("Filename:<").Add(a_pcFile).Add(">, Line:#").AddNumber(a_iLine);
        iLines = 4;
    }

    if (t_iReportDepth > 2)
    {
        for (TSI32 i = 0; i < iLines; ++i)
            WriteToStandardError(arrLines[i]);
        return;
    }
    // After a fatal error nothing is shown or decided any more, but the
    // lines still reach the log.
    if (m_bPanicState)
    {
        ForwardLines(a_bFatal, arrLines, iLines, nullptr);
        return;
    }

    if (t_iReportDepth == 1)
        ExecuteErrorCallbacks(bEErrorPositionHandling_Before, bEErrorType_Error);

    TSBool bContinue = TSFalse;
    TSBool bDebug    = TSFalse;
    {
        bCLockSystem Lock(m_Lock);
        m_bPanicState = a_bFatal;

        bCEngineDialogs Dialogs;
        Dialogs.LoadTS3DialogLib(a_bFatal);
        bCEngineDialogs::bCDialogHandle & Handle           = bCEngineDialogs::GetDialogHandle();
        TSBool const                      bDialogAvailable = Handle.GetModule() != nullptr;

        // In silent mode the dialog is never shown and its text is dropped
        // with it: the lines still go to the message admin, and the history
        // is still emptied, but the dialog's sections are not built (a tool
        // run reporting many faults paid for each of them every time).
        if (m_bSilentMode)
        {
            {
                // The lines would enter the history only to be emptied
                // with it below (other threads' lines meanwhile are, as
                // before, emptied with it).
                bCScopedCount const Mute(t_iHistoryMuted);
                ForwardLines(a_bFatal, arrLines, iLines, nullptr);
            }
            ClearHistory();
        }
        else
        {
            ForwardLines(a_bFatal, arrLines, iLines, &Dialogs);
            PrintHistoryEntries();
            PrintMemoryDumpStats();
        }

        if (m_bSilentMode)
        {
            // Nobody is asked; the answers are the dialog library's defaults.
            bContinue = !a_bFatal;
        }
        else
        {
            TSBool const bShown = Handle.ShowModalErrorDialog() && bDialogAvailable;
            // Without the dialog library nobody can answer: the answers are
            // its defaults as well, so that a program run outside its build
            // folder treats bad data as it does inside (log and go on).
            if (bDialogAvailable)
                Handle.GetErrorDialogState(bContinue, bDebug);
            else
                bContinue = !a_bFatal;
            // Without a dialog the report would leave no trace in a program
            // without a display: it goes to standard error (the silent log
            // has it there already).
            if (!bShown && !bCMessageAdmin::IsInSilentLogMode())
                for (TSI32 i = 0; i < iLines; ++i)
                    WriteToStandardError(arrLines[i]);
        }
        Dialogs.UnloadTS3DialogLib();
    }

    if (bContinue)
        return;
    if (bDebug)
    {
        DebugBreak();
        return;
    }
    ExecuteErrorCallbacks(bEErrorPositionHandling_OnTermination, bEErrorType_Error);
    bCMemoryAdmin::GetInstance().EnableMemoryLeakReport(TSFalse);
    EndProcess();
}

void bCErrorAdmin::ForwardLines(TSBool a_bFatal, char const * const * a_arrLines, TSI32 a_iCount,
                                bCEngineDialogs * a_pDialogs)
{
    for (TSI32 i = 0; i < a_iCount; ++i)
    {
        if (a_pDialogs)
            PrintMessage(bCEngineDialogs::bETS3DialogsLogMessageType_Error, a_arrLines[i], a_bFatal);
        else
            bCMessageAdmin::GetInstance().OnMessage(
                a_bFatal ? bEMessageTypes_FatalError : bEMessageTypes_FaultError, a_arrLines[i],
                a_bFatal ? c_pcFatalDescription : c_pcFaultDescription, nullptr, -1, 5);
    }
}

void bCErrorAdmin::PrintMessage(bCEngineDialogs::bETS3DialogsLogMessageType a_enuKind, char const * a_pcText,
                                TSBool a_bFatal)
{
    if (!a_pcText)
        a_pcText = "";
    bCEngineDialogs::GetDialogHandle().AddText(a_enuKind, a_pcText);
    bCMessageAdmin::GetInstance().OnMessage(a_bFatal ? bEMessageTypes_FatalError : bEMessageTypes_FaultError, a_pcText,
                                            a_bFatal ? c_pcFatalDescription : c_pcFaultDescription, nullptr, -1, 5);
}

void bCErrorAdmin::EndProcess()
{
    if (m_bSilentMode)
        throw "SilentMode";
    std::fflush(nullptr);
    _exit(ms_iTerminateExitCode);
}

void bCErrorAdmin::PrintMemoryDumpStats()
{
    // Each line of the memory admin's reports becomes one text of the
    // memory section. An admin that does not track prints nothing, which
    // leaves the five fixed lines.
    bFMemoryReportCallback const pfnAddLine = [](char const * a_pcText, bSAllocationItem const *) -> bool
    {
        bCEngineDialogs::GetDialogHandle().AddText(bCEngineDialogs::bETS3DialogsLogMessageType_MemoryStatistics,
                                                   a_pcText ? a_pcText : "");
        return true;
    };
    bCMemoryAdmin & Memory = bCMemoryAdmin::GetInstance();
    pfnAddLine("Memory statistics", nullptr);
    pfnAddLine("----------------------------", nullptr);
    Memory.DumpHeapStatistics(pfnAddLine);
    pfnAddLine(" ", nullptr);
    pfnAddLine("---> memory allocation summary <---", nullptr);
    pfnAddLine(" ", nullptr);
    Memory.ValidateAllAllocationItems(pfnAddLine);
    Memory.CollectItemSummary(pfnAddLine);
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

TSBool bCErrorAdmin::RegisterCallback(bFErrorCallback a_pfnCallback, bEErrorPositionHandling a_enuPosition,
                                      std::uintptr_t a_uUserData)
{
    if (a_enuPosition != bEErrorPositionHandling_Before && a_enuPosition != bEErrorPositionHandling_OnTermination)
        return TSTrue;
    bCLockSystem       Lock(m_Lock);
    bCCallbackArray *& pList =
        a_enuPosition == bEErrorPositionHandling_Before ? m_pCallbacksBefore : m_pCallbacksOnTermination;
    if (!a_pfnCallback || FindCallback(pList, a_pfnCallback) != -1)
        return TSFalse;
    if (!pList)
        pList = NewCallbackArray();
    if (!pList)
        return TSFalse;
    try
    {
        pList->Add(bSCallbackEntry{a_pfnCallback, a_uUserData});
    }
    catch (std::bad_alloc const &)
    {
        return TSFalse;
    }
    return TSTrue;
}

TSBool bCErrorAdmin::UnregisterCallback(bFErrorCallback a_pfnCallback)
{
    bCLockSystem Lock(m_Lock);
    for (bCCallbackArray * pList : {m_pCallbacksBefore, m_pCallbacksOnTermination})
    {
        TSI32 const iIndex = FindCallback(pList, a_pfnCallback);
        if (iIndex != -1)
        {
            pList->RemoveAt(iIndex);
            return TSTrue;
        }
    }
    return TSFalse;
}

TSI32 bCErrorAdmin::LookupCallback(bEErrorPositionHandling a_enuPosition, bFErrorCallback a_pfnCallback) const
{
    if (a_enuPosition == bEErrorPositionHandling_Before)
        return FindCallback(m_pCallbacksBefore, a_pfnCallback);
    if (a_enuPosition == bEErrorPositionHandling_OnTermination)
        return FindCallback(m_pCallbacksOnTermination, a_pfnCallback);
    return -1;
}

void bCErrorAdmin::ExecuteErrorCallbacks(bEErrorPositionHandling a_enuPosition, bEErrorType a_enuType)
{
    bCCallbackArray * const & pList =
        a_enuPosition == bEErrorPositionHandling_Before ? m_pCallbacksBefore : m_pCallbacksOnTermination;
    if (a_enuPosition != bEErrorPositionHandling_Before && a_enuPosition != bEErrorPositionHandling_OnTermination)
        return;
    // Last registered first. A callback may unregister entries: the index is
    // checked against the current count before every call.
    TSI32 i = pList ? pList->GetCount() : 0;
    while (--i >= 0)
    {
        if (!pList || i >= pList->GetCount())
            continue;
        bSCallbackEntry const Entry = (*pList)[i];
        Entry.m_pfnCallback(a_enuType, Entry.m_uUserData);
    }
}

// ---------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------

char * bCErrorAdmin::NextHistoryEntry()
{
    if (!m_pHistory)
        return nullptr;
    if (m_bHistoryFull)
        m_iHistoryRead = (m_iHistoryRead + 1) % ms_iHistoryEntries;
    char * pcEntry = m_pHistory[m_iHistoryWrite];
    std::memset(pcEntry, 0, ms_iHistoryEntrySize);
    m_iHistoryWrite = (m_iHistoryWrite + 1) % ms_iHistoryEntries;
    m_bHistoryFull  = m_iHistoryWrite == m_iHistoryRead;
    return pcEntry;
}

void bCErrorAdmin::AddHistoryEntry(char const * a_pcText)
{
    if (!a_pcText)
        return;
    bCLockSystem Lock(m_HistoryLock);
    if (char * pcEntry = NextHistoryEntry())
        std::strncpy(pcEntry, a_pcText, ms_iHistoryEntrySize - 1);
}

void bCErrorAdmin::AddHistoryEntry(char const * a_pcText, char const * a_pcDescription)
{
    if (!a_pcText)
        return;
    bCLockSystem Lock(m_HistoryLock);
    char * const pcEntry = NextHistoryEntry();
    if (!pcEntry)
        return;
    // Written straight into the entry, cut as any entry is.
    bCReportLine Entry(pcEntry, ms_iHistoryEntrySize);
    Entry.Add(a_pcText);
    if (a_pcDescription)
        Entry.Add(", Desc:").Add(a_pcDescription);
    Entry.Add(" ");
}

TSI32 bCErrorAdmin::GetHistoryEntryCount() const
{
    if (!m_pHistory)
        return 0;
    if (m_iHistoryWrite == m_iHistoryRead)
        return m_bHistoryFull ? ms_iHistoryEntries : 0;
    if (m_iHistoryWrite > m_iHistoryRead)
        return m_iHistoryWrite - m_iHistoryRead;
    return ms_iHistoryEntries - m_iHistoryRead + m_iHistoryWrite;
}

char const * bCErrorAdmin::GetHistoryEntry(TSI32 a_iIndex) const
{
    if (a_iIndex < 0 || a_iIndex >= GetHistoryEntryCount())
        return nullptr;
    return m_pHistory[(m_iHistoryRead + a_iIndex) % ms_iHistoryEntries];
}

void bCErrorAdmin::PrintHistoryEntries()
{
    bCEngineDialogs::bCDialogHandle & Handle = bCEngineDialogs::GetDialogHandle();
    bCLockSystem                      Lock(m_HistoryLock);
    TSI32 const                       iCount = GetHistoryEntryCount();
    for (TSI32 i = 0; i < iCount; ++i)
        Handle.AddText(bCEngineDialogs::bETS3DialogsLogMessageType_History, GetHistoryEntry(i));
    m_iHistoryRead  = 0;
    m_iHistoryWrite = 0;
    m_bHistoryFull  = TSFalse;
}

void bCErrorAdmin::ClearHistory()
{
    bCLockSystem Lock(m_HistoryLock);
    m_iHistoryRead  = 0;
    m_iHistoryWrite = 0;
    m_bHistoryFull  = TSFalse;
}

// ---------------------------------------------------------------------------
// Crash handling
// ---------------------------------------------------------------------------

TSI32 bCErrorAdmin::HandleCrash(TSU32 a_u32ExceptionCode, bSExceptionPointers const * a_pPointers)
{
    // Outside a signal handler the prepared values may be refreshed: the
    // environment may have changed since start-up.
    g_PrepareCrashReport();
    char acFolder[4096];
    if (!g_WriteCrashFiles(a_u32ExceptionCode, a_pPointers, acFolder, sizeof(acFolder)))
        return 1;
    char acText[4096 + 128];
    std::snprintf(acText, sizeof(acText), "Terminating program now.\nDump and log have been written to %s.", acFolder);
    if (bCMessageAdmin::IsInSilentLogMode())
        TS_SILENTLOG_ERR("%s", acText);
    else
        g_MessageBox(nullptr, acText, "Exception occured", MB_OK | MB_ICONERROR);
    return 1;
}

// ---------------------------------------------------------------------------
// State
// ---------------------------------------------------------------------------

TSBool bCErrorAdmin::IsDebuggerPresent() const
{
    return g_IsDebuggerPresent();
}

void bCErrorAdmin::DebugBreak()
{
    g_DebugBreak();
}

TSBool bCErrorAdmin::IsInPanicState() const
{
    return m_bPanicState;
}

void bCErrorAdmin::ForcePanicState()
{
    m_bPanicState = TSTrue;
}

TSBool bCErrorAdmin::IsInSilentMode() const
{
    return m_bSilentMode;
}

void bCErrorAdmin::SetSilentMode(TSBool a_bSilent)
{
    m_bSilentMode = a_bSilent;
}

void bCErrorAdmin::LockSystem()
{
    ++m_u32LockCount;
}

void bCErrorAdmin::UnlockSystem()
{
    if (m_u32LockCount > 0)
        --m_u32LockCount;
}

TSBool bCErrorAdmin::IsLocked() const
{
    return m_u32LockCount > 0;
}

void bCErrorAdmin::TraceF(char const * a_pcFormat, ...)
{
    if (!a_pcFormat)
        return;
    char    acText[ms_iTraceTextLength + 1];
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    std::vsnprintf(acText, sizeof(acText), a_pcFormat, Arguments);
    va_end(Arguments);
    g_OutputDebugString(acText);
}

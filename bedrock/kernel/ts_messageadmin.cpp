#include "bedrock/kernel/ts_messageadmin.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"
#include "bedrock/kernel/ts_wrappers.h"

TSBool bCMessageAdmin::ms_bIsInSilentLogMode = TSFalse;

namespace
{
    typedef bTValArray<bCMessageAdmin::bSCallbackEntry> bCCallbackArray;

    // Per-thread buffer of the silent log; longer lines are formatted into a
    // block of their own so that no text is cut.
    constexpr std::size_t c_uSilentLogBufferSize = 4096;
    thread_local char     t_acSilentLogBuffer[c_uSilentLogBufferSize];

    __attribute__((format(printf, 2, 0))) void WriteSilentLogLine(std::FILE * a_pStream, char const * a_pcFormat,
                                                                  va_list a_Arguments)
    {
        if (!a_pcFormat)
            a_pcFormat = "";
        va_list Copy;
        va_copy(Copy, a_Arguments);
        int const    iLength = std::vsnprintf(t_acSilentLogBuffer, c_uSilentLogBufferSize, a_pcFormat, a_Arguments);
        char *       pcLong  = nullptr;
        char const * pcText  = t_acSilentLogBuffer;
        std::size_t  uLength = 0;
        if (iLength > 0)
        {
            uLength = static_cast<std::size_t>(iLength);
            if (uLength >= c_uSilentLogBufferSize)
            {
                // The C heap, not the memory admin: the silent log also
                // reports the admin's own failures.
                pcLong = static_cast<char *>(std::malloc(uLength + 1));
                if (pcLong)
                {
                    std::vsnprintf(pcLong, uLength + 1, a_pcFormat, Copy);
                    pcText = pcLong;
                }
                else
                    uLength = c_uSilentLogBufferSize - 1;
            }
        }
        va_end(Copy);
        // The line and its break go out together, whatever other threads write.
        flockfile(a_pStream);
        fwrite_unlocked(pcText, 1, uLength, a_pStream);
        fputc_unlocked('\n', a_pStream);
        funlockfile(a_pStream);
        std::fflush(a_pStream);
        std::free(pcLong);
    }

    // The admin lives in storage that is never given back, so that messages
    // sent while the process shuts down still find a valid object.
    alignas(bCMessageAdmin) unsigned char s_arrAdminStorage[sizeof(bCMessageAdmin)];

    void ReleaseMessageAdminAtExit()
    {
        bCMessageAdmin::GetInstance().Destroy();
    }

    bCCallbackArray * NewCallbackArray()
    {
        // Null when the heap is exhausted: registering then fails instead of
        // raising an error from inside the error reporting itself.
        void * pBlock = bCMemoryAdmin::GetInstance().Malloc(sizeof(bCCallbackArray), "bTValArray<bSCallbackEntry>",
                                                            "bCMessageAdmin::Create", __FILE__, __LINE__);
        return pBlock ? new (pBlock) bCCallbackArray : nullptr;
    }

    void DeleteCallbackArray(bCCallbackArray * a_pArray)
    {
        if (!a_pArray)
            return;
        a_pArray->~bCCallbackArray();
        bCMemoryAdmin::GetInstance().Free(a_pArray);
    }
} // namespace

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

bCMessageAdmin & bCMessageAdmin::GetInstance()
{
    static bCMessageAdmin * s_pAdmin = []
    {
        // The memory admin first: it must outlive the release at exit.
        bCMemoryAdmin::GetInstance();
        bCMessageAdmin * pAdmin = new (s_arrAdminStorage) bCMessageAdmin;
        std::atexit(&ReleaseMessageAdminAtExit);
        return pAdmin;
    }();
    // The error admin keeps its history through this admin, so it must
    // exist as soon as this one does. Asking for it here, outside the
    // construction above, lets either admin be made first.
    static std::atomic<bool> s_bErrorAdminAsked{false};
    if (!s_bErrorAdminAsked.load(std::memory_order_acquire) && !s_bErrorAdminAsked.exchange(true))
        bCErrorAdmin::GetInstance();
    return *s_pAdmin;
}

// The callback array is made by the first registration: an allocation
// failure reported from in here would need this very admin.
bCMessageAdmin::bCMessageAdmin() : m_pCallbacks(nullptr), m_enuFilter(bEMessageFilterTypes_Default) {}

bCMessageAdmin::~bCMessageAdmin()
{
    Destroy();
}

void bCMessageAdmin::Create()
{
    DeleteCallbackArray(m_pCallbacks);
    m_pCallbacks = NewCallbackArray();
    m_enuFilter  = bEMessageFilterTypes_Default;
    bCErrorAdmin::GetInstance();
}

void bCMessageAdmin::Destroy()
{
    DeleteCallbackArray(m_pCallbacks);
    m_pCallbacks = nullptr;
    m_enuFilter  = bEMessageFilterTypes_Default;
}

void bCMessageAdmin::Invalidate()
{
    m_pCallbacks = nullptr;
    m_enuFilter  = bEMessageFilterTypes_Default;
}

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

TSBool bCMessageAdmin::OnMessage(bEMessageTypes a_enuType, char const * a_pcText, char const * a_pcDescription,
                                 char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2)
{
    if (static_cast<TSI32>(m_enuFilter) >= static_cast<TSI32>(a_enuType))
        return TSTrue;
    if (!a_pcText)
        a_pcText = "";
    bCLockSystem Lock(m_Lock);
    if (ms_bIsInSilentLogMode && (a_enuType == bEMessageTypes_FaultError || a_enuType == bEMessageTypes_FatalError))
        TS_SILENTLOG_ERR("%s", a_pcText);
    for (TSI32 iPriority = 0; iPriority < bEMessageCallbackPriority_Count; ++iPriority)
        ExecuteCallbackType(static_cast<bEMessageCallbackPriority>(iPriority), a_enuType, a_pcText, a_pcDescription,
                            a_pcText2, a_iValue1, a_iValue2);
    return TSTrue;
}

TSBool bCMessageAdmin::ExecuteCallbackType(bEMessageCallbackPriority a_enuPriority, bEMessageTypes a_enuType,
                                           char const * a_pcText, char const * a_pcDescription, char const * a_pcText2,
                                           TSI32 a_iValue1, TSI32 a_iValue2)
{
    // A callback may unregister itself or others: the count is read anew on
    // every step, and when the entry just called is gone from its slot the
    // slot now holds the next entry, which must not be passed over.
    for (TSI32 i = 0; m_pCallbacks && i < m_pCallbacks->GetCount();)
    {
        bSCallbackEntry const Entry = (*m_pCallbacks)[i];
        if (Entry.m_enuPriority == a_enuPriority)
        {
            Entry.m_pfnCallback(a_enuType, a_pcText, a_pcDescription, Entry.m_uUserData, a_pcText2, a_iValue1,
                                a_iValue2);
            if (!m_pCallbacks || i >= m_pCallbacks->GetCount() ||
                (*m_pCallbacks)[i].m_pfnCallback != Entry.m_pfnCallback)
                continue;
        }
        ++i;
    }
    return TSFalse;
}

// ---------------------------------------------------------------------------
// Callbacks
// ---------------------------------------------------------------------------

TSBool bCMessageAdmin::RegisterCallback(bFMessageCallback a_pfnCallback, bEMessageCallbackPriority a_enuPriority,
                                        std::uintptr_t a_uUserData)
{
    if (!a_pfnCallback || a_enuPriority < bEMessageCallbackPriority_Critical ||
        a_enuPriority >= bEMessageCallbackPriority_Count)
        return TSFalse;
    if (LookupCallback(a_pfnCallback) != -1)
        return TSFalse;
    if (!m_pCallbacks)
        m_pCallbacks = NewCallbackArray();
    if (!m_pCallbacks)
        return TSFalse;
    if (a_enuPriority == bEMessageCallbackPriority_Critical)
    {
        for (TSI32 i = 0; i < m_pCallbacks->GetCount(); ++i)
        {
            if ((*m_pCallbacks)[i].m_enuPriority == bEMessageCallbackPriority_Critical)
            {
                g_MessageBox(nullptr,
                             "You\xB4ve tried to register a new critical message callback.\nThis is not allowed !",
                             "bCMessageAdmin::RegisterCallback", MB_OK | MB_ICONWARNING);
                return TSFalse;
            }
        }
    }
    try
    {
        m_pCallbacks->Add(bSCallbackEntry{a_pfnCallback, a_uUserData, a_enuPriority});
    }
    catch (std::bad_alloc const &)
    {
        return TSFalse;
    }
    return TSTrue;
}

TSBool bCMessageAdmin::UnregisterCallback(bFMessageCallback a_pfnCallback)
{
    TSI32 const iIndex = LookupCallback(a_pfnCallback);
    if (iIndex == -1)
        return TSFalse;
    m_pCallbacks->RemoveAt(iIndex);
    return TSTrue;
}

TSI32 bCMessageAdmin::LookupCallback(bFMessageCallback a_pfnCallback) const
{
    if (!m_pCallbacks)
        return -1;
    for (TSI32 i = m_pCallbacks->GetCount() - 1; i >= 0; --i)
        if ((*m_pCallbacks)[i].m_pfnCallback == a_pfnCallback)
            return i;
    return -1;
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

bEMessageFilterTypes bCMessageAdmin::GetFilterType() const
{
    return m_enuFilter;
}

void bCMessageAdmin::SetFilterType(bEMessageFilterTypes a_enuFilter)
{
    m_enuFilter = a_enuFilter;
}

void bCMessageAdmin::EnableSilentLogMode()
{
    ms_bIsInSilentLogMode = TSTrue;
}

void bCMessageAdmin::DisableSilentLogMode()
{
    ms_bIsInSilentLogMode = TSFalse;
}

TSBool bCMessageAdmin::IsInSilentLogMode()
{
    return ms_bIsInSilentLogMode;
}

char const * bCMessageAdmin::StripFilename(char const * a_pcPath)
{
    if (!a_pcPath)
        return nullptr;
    if (char const * pcBackslash = std::strrchr(a_pcPath, '\\'))
        return pcBackslash + 1;
    if (char const * pcSlash = std::strrchr(a_pcPath, '/'))
        return pcSlash + 1;
    return a_pcPath;
}

// ---------------------------------------------------------------------------
// Free functions
// ---------------------------------------------------------------------------

extern "C" void TS_SILENTLOG_OUT(char const * a_pcFormat, ...)
{
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    WriteSilentLogLine(stdout, a_pcFormat, Arguments);
    va_end(Arguments);
}

extern "C" void TS_SILENTLOG_ERR(char const * a_pcFormat, ...)
{
    va_list Arguments;
    va_start(Arguments, a_pcFormat);
    WriteSilentLogLine(stderr, a_pcFormat, Arguments);
    va_end(Arguments);
}

void g_EmptyDebugOutF(char const *, ...) {}

#ifndef TS_MESSAGEADMIN_H_INCLUDED
#define TS_MESSAGEADMIN_H_INCLUDED

// The process-wide dispatcher of log messages. A message has a type (its
// priority); types at or below the filter are dropped, the others go to the
// registered callbacks: first those of the critical callback priority, then
// the normal, then the low ones, each group in registration order.
//
// For tool runs without a window the process switches to silent log mode:
// fault and fatal error lines then also go to the standard error stream, and
// TS_SILENTLOG_OUT / TS_SILENTLOG_ERR write formatted progress and error lines.

#include <cstdint>

#include "bedrock/kernel/ts_criticalsection.h"
#include "bedrock/kernel/ts_types.h"

// Message types are compared with the filter as numbers; the error admin
// sends its report lines as these two.
enum bEMessageTypes : TSI32
{
    bEMessageTypes_FaultError = 4,
    bEMessageTypes_FatalError = 5
};

enum bEMessageFilterTypes : TSI32
{
    bEMessageFilterTypes_PassAll = 0,
    bEMessageFilterTypes_Default = 1
};

enum bEMessageCallbackPriority : TSI32
{
    bEMessageCallbackPriority_Critical = 0, // runs first
    bEMessageCallbackPriority_Normal   = 1,
    bEMessageCallbackPriority_Low      = 2,
    bEMessageCallbackPriority_Count    = 3
};

// type, text, description, user data, third text, value 1, value 2; the
// result is ignored.
template <typename T> class bTValArray;

typedef TSBool (*bFMessageCallback)(bEMessageTypes a_enuType, char const * a_pcText, char const * a_pcDescription,
                                    std::uintptr_t a_uUserData, char const * a_pcText2, TSI32 a_iValue1,
                                    TSI32 a_iValue2);

class BEDROCK_EXPORT bCMessageAdmin
{
public:
    struct bSCallbackEntry
    {
        bFMessageCallback         m_pfnCallback;
        std::uintptr_t            m_uUserData;
        bEMessageCallbackPriority m_enuPriority;
    };

public:
    static TSBool ms_bIsInSilentLogMode; // process-wide, false at start

public:
    // The process-wide admin. It is made on first use and lives for the
    // whole process: at exit its callbacks are released, but the object
    // stays usable for messages sent during the rest of the shut-down.
    static bCMessageAdmin & GetInstance();
    static TSBool           IsInSilentLogMode();
    // The part behind the last '\\', else behind the last '/', else the
    // whole path; null stays null.
    static char const * StripFilename(char const * a_pcPath);

public:
    ~bCMessageAdmin();
    bCMessageAdmin(bCMessageAdmin const &)             = delete;
    bCMessageAdmin & operator=(bCMessageAdmin const &) = delete;

public:
    // Dispatches the message unless its type is at or below the filter; a
    // null text is passed on as the empty text. Returns true.
    TSBool OnMessage(bEMessageTypes a_enuType, char const * a_pcText, char const * a_pcDescription,
                     char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2);
    // False when the callback is registered already (at any priority), or
    // when a new critical callback comes while a critical callback is
    // registered (a warning box says so; callbacks of the other priorities
    // are taken then). A null callback or a priority outside 0-2 is refused.
    TSBool RegisterCallback(bFMessageCallback a_pfnCallback, bEMessageCallbackPriority a_enuPriority,
                            std::uintptr_t a_uUserData);
    TSBool UnregisterCallback(bFMessageCallback a_pfnCallback);
    // Index of the callback's entry, searched from the end; -1 when absent.
    TSI32 LookupCallback(bFMessageCallback a_pfnCallback) const;
    // Calls every entry of one callback priority in registration order.
    // Returns false.
    TSBool ExecuteCallbackType(bEMessageCallbackPriority a_enuPriority, bEMessageTypes a_enuType, char const * a_pcText,
                               char const * a_pcDescription, char const * a_pcText2, TSI32 a_iValue1, TSI32 a_iValue2);

    bEMessageFilterTypes GetFilterType() const;
    void                 SetFilterType(bEMessageFilterTypes a_enuFilter);
    void                 EnableSilentLogMode();
    void                 DisableSilentLogMode();

    // Create empties the callbacks and resets the filter; Destroy releases
    // the callbacks; Invalidate forgets them without releasing.
    void Create();
    void Destroy();
    void Invalidate();

private:
    bCMessageAdmin();

    bTValArray<bSCallbackEntry> * m_pCallbacks; // null after Destroy
    bCCriticalSection             m_Lock;
    bEMessageFilterTypes          m_enuFilter;
};

// Formatted lines for tool runs: the text, then a line break, written as one
// piece to standard output (OUT) or standard error (ERR) and flushed. Each
// thread formats into a buffer of its own.
extern "C" BEDROCK_EXPORT void TS_SILENTLOG_OUT(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));
extern "C" BEDROCK_EXPORT void TS_SILENTLOG_ERR(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));

// The sink for diagnostics about improper use (bad arguments, obsolete
// calls): such messages are never formatted, shown or logged.
BEDROCK_EXPORT void g_EmptyDebugOutF(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));

#endif

#ifndef TS_VALIDATEMEM_H_INCLUDED
#define TS_VALIDATEMEM_H_INCLUDED

// Turns damaged guard words of tracked blocks into fatal errors. Validate
// runs the guard check of the process-wide memory admin with the validation
// callback; each line of the check becomes a fatal error while the
// process-wide instance has its fatal-error flag set. The other three flags
// are kept for callers that read them and have no effect.

#include "bedrock/kernel/ts_types.h"

class bCMemoryAdmin;
struct bSAllocationItem;

class BEDROCK_EXPORT bCValidateMemory
{
public:
    // The process-wide instance: all four flags set.
    static bCValidateMemory & GetInstance();
    // The callback handed to the guard check: a fatal error per line while
    // the process-wide fatal-error flag is set. Returns true.
    static bool ValidationCallback(char const * a_pcText, bSAllocationItem const * a_pItem);

public:
    // Break, warning message and fatal error on; trace off.
    bCValidateMemory();
    bCValidateMemory(TSBool a_bBreakOnError, TSBool a_bTraceOnError, TSBool a_bWarningMessageOnError,
                     TSBool a_bFatalErrorOnError);

public:
    // Restores the default constructor's flags.
    void Invalidate();
    // Checks every tracked block of the process-wide admin (or of the given
    // one); true when at least one was damaged.
    TSBool Validate();
    TSBool Validate(bCMemoryAdmin & a_Admin);

    void   SetBreakOnError(TSBool a_bEnable);
    TSBool GetBreakOnError() const;
    void   SetTraceOnError(TSBool a_bEnable);
    TSBool GetTraceOnError() const;
    void   SetWarningMessageOnError(TSBool a_bEnable);
    TSBool GetWarningMessageOnError() const;
    void   SetFatalErrorOnError(TSBool a_bEnable);
    TSBool GetFatalErrorOnError() const;

private:
    TSBool m_bBreakOnError;
    TSBool m_bTraceOnError;
    TSBool m_bWarningMessageOnError;
    TSBool m_bFatalErrorOnError;
};

#endif

#include "bedrock/kernel/ts_validatemem.h"

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"

namespace
{
    constexpr char const c_pcSourcePath[] = "bedrock/kernel/ts_validatemem";
    constexpr TSI32      c_iFatalLine     = 78;
} // namespace

bCValidateMemory & bCValidateMemory::GetInstance()
{
    static bCValidateMemory s_Instance(TSTrue, TSTrue, TSTrue, TSTrue);
    return s_Instance;
}

bool bCValidateMemory::ValidationCallback(char const * a_pcText, bSAllocationItem const *)
{
    if (GetInstance().GetFatalErrorOnError())
        bCErrorAdmin::GetInstance().CallFatalError(a_pcText ? a_pcText : "", c_pcSourcePath, c_iFatalLine);
    return true;
}

bCValidateMemory::bCValidateMemory() : bCValidateMemory(TSTrue, TSFalse, TSTrue, TSTrue) {}

bCValidateMemory::bCValidateMemory(TSBool a_bBreakOnError, TSBool a_bTraceOnError, TSBool a_bWarningMessageOnError,
                                   TSBool a_bFatalErrorOnError)
    : m_bBreakOnError(a_bBreakOnError), m_bTraceOnError(a_bTraceOnError),
      m_bWarningMessageOnError(a_bWarningMessageOnError), m_bFatalErrorOnError(a_bFatalErrorOnError)
{
}

void bCValidateMemory::Invalidate()
{
    *this = bCValidateMemory();
}

TSBool bCValidateMemory::Validate()
{
    return Validate(bCMemoryAdmin::GetInstance());
}

TSBool bCValidateMemory::Validate(bCMemoryAdmin & a_Admin)
{
    return a_Admin.ValidateAllAllocationItems(&ValidationCallback);
}

void bCValidateMemory::SetBreakOnError(TSBool a_bEnable)
{
    m_bBreakOnError = a_bEnable;
}

TSBool bCValidateMemory::GetBreakOnError() const
{
    return m_bBreakOnError;
}

void bCValidateMemory::SetTraceOnError(TSBool a_bEnable)
{
    m_bTraceOnError = a_bEnable;
}

TSBool bCValidateMemory::GetTraceOnError() const
{
    return m_bTraceOnError;
}

void bCValidateMemory::SetWarningMessageOnError(TSBool a_bEnable)
{
    m_bWarningMessageOnError = a_bEnable;
}

TSBool bCValidateMemory::GetWarningMessageOnError() const
{
    return m_bWarningMessageOnError;
}

void bCValidateMemory::SetFatalErrorOnError(TSBool a_bEnable)
{
    m_bFatalErrorOnError = a_bEnable;
}

TSBool bCValidateMemory::GetFatalErrorOnError() const
{
    return m_bFatalErrorOnError;
}

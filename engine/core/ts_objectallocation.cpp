#include "engine/core/ts_objectallocation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "bedrock/kernel/ts_basemem.h"
#include "bedrock/kernel/ts_erroradmin.h"

void * g_NewObjectOrEnd(std::size_t a_Size, char const * a_pcTypeName, char const * a_pcObjectName,
                        char const * a_pcFile, TSI32 a_iLine, char const * a_pcModulePath, TSI32 a_iModuleLine,
                        bool a_bUtf8Text) noexcept
{
    // An object too large for the admin asks for the most it can give, so
    // it ends in the same report as any other exhausted allocation.
    TSU32 const u32Size = a_Size <= UINT32_MAX ? static_cast<TSU32>(a_Size) : UINT32_MAX;
    void * pBlock = bCMemoryAdmin::GetInstance().NewObject(u32Size, a_pcTypeName, a_pcObjectName, a_pcFile, a_iLine);
    if (pBlock)
        return pBlock;
    // The text outlives this frame: the report may keep it.
    static char s_acText[1024];
    std::snprintf(s_acText, sizeof(s_acText),
                  "Constructor: %s (%s) -> couldn%st allocate the specified object using new operator. "
                  "File: %s - #Line: %d",
                  a_pcObjectName ? a_pcObjectName : "(null)", a_pcTypeName ? a_pcTypeName : "(null)",
                  a_bUtf8Text ? "´" : "\xB4", a_pcFile ? a_pcFile : "(null)", a_iLine);
    bCErrorAdmin::GetInstance().CallFatalError(s_acText, "Critical memory error", a_pcModulePath, a_iModuleLine);
    // Whatever the answer to the report, no constructor may run on a null block.
    std::fflush(nullptr);
    std::_Exit(bCErrorAdmin::ms_iTerminateExitCode);
}

#include "bedrock/container/array/ts_refptrarray.h"

#include "bedrock/kernel/ts_erroradmin.h"

namespace
{
    constexpr char const c_pcInsertNewMessage[] = "C: bTRefPtrArray< ELEMENT >::InsertNewAt() not allowed!";
    constexpr char const c_pcSourcePath[]       = "bedrock/container/array/ts_refptrarray";
    constexpr TSI32      c_iInsertNewLine       = 678;
} // namespace

// A reference array has no object for a new element to refer to: asking for
// one is a broken assumption of the caller, reported as a fatal error.
void g_RefPtrArrayInsertNewRefused()
{
    bCErrorAdmin::GetInstance().CallFatalError(c_pcInsertNewMessage, c_pcSourcePath, c_iInsertNewLine);
}

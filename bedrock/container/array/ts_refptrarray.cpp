#include "bedrock/container/array/ts_refptrarray.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr char const c_pcInsertNewMessage[] = "C: bTRefPtrArray< ELEMENT >::InsertNewAt() not allowed!";
    constexpr char const c_pcSourcePath[]       = "bedrock/container/array/ts_refptrarray";
    constexpr TSI32      c_iInsertNewLine       = 678;
}

// A reference array has no object for a new element to refer to: asking for
// one is a broken assumption of the caller, a fatal error that ends the
// process with the exit code of fatal errors.
void g_RefPtrArrayInsertNewRefused()
{
    std::fprintf(stderr, "Fatal error: %s (%s, line %d)\n", c_pcInsertNewMessage, c_pcSourcePath, c_iInsertNewLine);
    std::fflush(stderr);
    std::_Exit(100);
}

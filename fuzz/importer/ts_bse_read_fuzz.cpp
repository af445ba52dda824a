// Arbitrary bytes as a scene export in the binary form ("x.bse"): every
// pass of a fresh reader over all its items; blocks whose counts run past
// the end fail before anything is copied.
#include <cstddef>
#include <cstdint>

#include "fuzz/importer/ts_fuzzimport.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_RunFuzzImportPasses(g_WriteFuzzImportFile(a_pData, a_Size, ".bse"), true);
    return 0;
}

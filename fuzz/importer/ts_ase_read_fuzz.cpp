// Arbitrary bytes as a scene export in the text form ("x.ase"): every pass
// of a fresh reader over all its items. Bad data fails a pass; nothing
// reads or writes outside the text and the buffers.
#include <cstddef>
#include <cstdint>

#include "fuzz/importer/ts_fuzzimport.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_RunFuzzImportPasses(g_WriteFuzzImportFile(a_pData, a_Size, ".ase"), false);
    return 0;
}

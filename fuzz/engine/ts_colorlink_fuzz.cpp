// Reads arbitrary bytes as a colour link in either stored form. Whatever it
// holds afterwards indexes its tables (component 0 to 5, modifier 0 to 7),
// links no element, and writes the current form, which reads back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/shadermaterial/objects/colorsrc/ts_colorsrcproxy.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    bCMemoryStream Stream;
    if (a_uSize)
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCColorSrcProxy Link;
    Link.Read(Stream);
    if (Link.GetColorComponent() >= eCColorSrcProxy::ms_u32ComponentCount ||
        Link.GetColorModifier() >= eCColorSrcProxy::ms_u32ModifierCount || Link.GetShaderEllement())
        std::abort();
    // The texts come from the tables.
    (void)Link.GetSwizzle().GetLength();
    (void)Link.GetModifier().GetLength();

    bCMemoryStream Written;
    Link.Write(Written);
    if (Written.GetSize() != 32)
        std::abort();
    Written.SetPosition(0, bEStreamSeekMode_Begin);
    eCColorSrcProxy Again;
    Again.Read(Written);
    if (Written.IsFailed() || !(Again == Link))
        std::abort();
    return 0;
}

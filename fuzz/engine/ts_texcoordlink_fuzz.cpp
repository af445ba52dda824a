// Reads arbitrary bytes as a texture-coordinate link. Whatever it holds
// afterwards links no element, gives its unconnected texts (any vertex set
// is only a number in them) and writes 24 bytes that read back equal.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/shadermaterial/objects/shader/ts_shadermaterialdeclaration.h"
#include "engine/components/shadermaterial/objects/texcoordsrc/ts_texcoordsrcproxy.h"
#include "fuzz/bedrock/ts_fuzzclasses.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    g_PrepareFuzzRun();
    bCMemoryStream Stream;
    if (a_uSize)
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    eCTexCoordSrcProxy Link;
    Link.Read(Stream);
    if (Link.GetShaderEllement())
        std::abort();
    bTObjArray<eSShaderMaterialDeclaration> arrDeclarations;
    bCString                                strCode;
    if (!Link.GetVSImplementation(arrDeclarations, strCode, 0, true) || strCode.IsEmpty() ||
        !Link.GetPSImplementation(arrDeclarations, strCode, 7, true) || !(strCode == "XFX_PS_TEX7"))
        std::abort();

    bCMemoryStream Written;
    Link.Write(Written);
    if (Written.GetSize() != 24)
        std::abort();
    Written.SetPosition(0, bEStreamSeekMode_Begin);
    eCTexCoordSrcProxy Again;
    Again.Read(Written);
    if (Written.IsFailed() || !(Again == Link))
        std::abort();
    return 0;
}

// Reads arbitrary bytes as a portal room's hull tree. A tree that reads must
// write back to bytes that read again to the same bytes, and answer point
// tests without faults.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/visibility/ts_portalbsp.h"

namespace
{
    std::vector<TSU8> Bytes(eCPortalBSP const & a_Bsp)
    {
        bCMemoryStream Stream;
        a_Bsp.Write(Stream);
        std::vector<TSU8> arrBytes(static_cast<std::size_t>(Stream.GetSize()));
        Stream.Seek(0, bEStreamSeekMode_Begin);
        Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    if (a_Size > (1u << 20))
        return 0;
    bCMemoryStream Stream;
    if (a_Size)
        Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.Seek(0, bEStreamSeekMode_Begin);
    eCPortalBSP Bsp;
    if (!Bsp.Read(Stream))
    {
        if (Bsp.GetRoot())
            std::abort();
        return 0;
    }
    (void)Bsp.Contains(bCVector(0, 0, 0));
    (void)Bsp.Contains(bCVector(1, 2, 3));
    std::vector<TSU8> const arrFirst = Bytes(Bsp);
    bCMemoryStream          Again;
    Again.Write(arrFirst.data(), static_cast<TSU32>(arrFirst.size()));
    Again.Seek(0, bEStreamSeekMode_Begin);
    eCPortalBSP Copy;
    if (!Copy.Read(Again) || Bytes(Copy) != arrFirst)
        std::abort();
    return 0;
}

// Reads arbitrary bytes as a compiled resource file's 40-byte header. A
// header that passes the structural test must name a property block and a
// data block inside the bytes (both are read here, so a block past the end
// shows as a read out of bounds), and must encode back to the same 40 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/components/resource/ts_resourcefile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t * a_pData, std::size_t a_Size)
{
    eSResourceFileHeader Header;
    if (!Header.Decode(a_pData, static_cast<TSU32>(a_Size < 0xFFFFFFFFu ? a_Size : 0xFFFFFFFFu)))
        return 0;
    TSU8 au8Bytes[eSResourceFileHeader::Size];
    Header.Encode(au8Bytes);
    if (std::memcmp(au8Bytes, a_pData, sizeof(au8Bytes)) != 0)
        std::abort();
    (void)Header.GetRawExtension();
    if (Header.Validate(a_Size) != eEResourceFileState_Ok)
        return 0;
    volatile std::uint8_t u8Sum = 0;
    for (TSU32 u = 0; u < Header.m_u32PropertySize; ++u)
        u8Sum = static_cast<std::uint8_t>(u8Sum + a_pData[Header.m_u32PropertyOffset + u]);
    for (TSU32 u = 0; u < Header.m_u32DataSize; ++u)
        u8Sum = static_cast<std::uint8_t>(u8Sum + a_pData[Header.m_u32DataOffset + u]);
    return 0;
}

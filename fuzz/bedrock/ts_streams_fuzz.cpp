// Reads the stream forms of the base values, bit fields and containers from
// arbitrary bytes. Every reader must stay inside the bytes it was given and
// refuse what it cannot read, however the counts and sizes are set.
#include <cstddef>
#include <cstdint>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/container/map/ts_valmap.h"
#include "bedrock/kernel/ts_bitfield.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_color.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    TSU8 u8Selector = 0;
    Stream.Read(u8Selector);
    switch (u8Selector % 6)
    {
    case 0:
    {
        bCString        strValue;
        bCUnicodeString strWide;
        while (!Stream.IsFailed() && Stream.GetRemainingSize() > 0)
        {
            Stream.Read(strValue);
            Stream.Read(strWide);
        }
        break;
    }
    case 1:
    {
        bCBitField Field;
        Field << Stream;
        Field.GetCountEnabled();
        for (TSI32 i = Field.GetFirstEnabled(); i != -1; i = Field.GetNextEnabled())
        {
        }
        break;
    }
    case 2:
    {
        bCTrackBitField Field;
        Field << Stream;
        Field.ShiftLeft(3);
        break;
    }
    case 3:
    {
        bTValArray<TSU32> Array;
        Array.Read(Stream);
        break;
    }
    case 4:
    {
        bTValMap<TSU32, TSU16> Map;
        Map.Read(Stream);
        break;
    }
    default:
    {
        bCFloatAlphaColor Color;
        bCByteAlphaColor  Byte;
        Color << Stream;
        Byte << Stream;
        break;
    }
    }
    return 0;
}

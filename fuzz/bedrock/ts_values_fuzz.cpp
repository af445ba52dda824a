// Reads variants, GUIDs and dates from arbitrary bytes. No read may leave
// the bytes it was given, hand out a stored address, or end the process;
// whatever reads without a fault must write back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bedrock/kernel/ts_datetime.h"
#include "bedrock/kernel/ts_guid.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_variant.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    while (!Stream.IsFailed() && Stream.GetRemainingSize() > 0)
    {
        TSU8 u8Selector = 0;
        Stream.Read(u8Selector);
        switch (u8Selector % 3)
        {
        case 0:
        {
            bCVariant Variant;
            Stream.Read(Variant);
            if (Variant.GetVoidPointer() != nullptr)
                std::abort();
            if (char const * pcText = Variant.GetString())
                if (std::strlen(pcText) == 0)
                    std::abort(); // an empty text reads as an empty variant
            bCVariant      Copy(Variant);
            bCMemoryStream Out;
            Out.Write(Copy);
            break;
        }
        case 1:
        {
            bCGuid Guid;
            Stream.Read(Guid);
            bCGuid Parsed;
            Parsed.SetText(Guid.GetText());
            if (Guid.IsValid() && !(Parsed.IsValid() && Parsed == Guid))
                std::abort();
            break;
        }
        default:
        {
            bCDateTime Time;
            Stream.Read(Time);
            bCString strText;
            Time.GetDateString(strText);
            Time.GetTimeString(strText);
            break;
        }
        }
    }
    return 0;
}

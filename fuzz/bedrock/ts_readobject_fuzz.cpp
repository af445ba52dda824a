// Reads object records of the binary form from arbitrary bytes: new
// objects, records into existing objects and skipped records. Whatever the
// sizes, counts, names and versions say, a reader must stay inside the
// bytes, refuse what it cannot read and never end the process.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "ts_fuzzclasses.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    g_PrepareFuzzRun();
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    TSU8 u8Selector = 0;
    Stream.Read(u8Selector);
    switch (u8Selector % 3)
    {
    case 0:
        // Records one after another, as containers store them.
        for (int i = 0; i < 64 && !Stream.IsFailed() && Stream.GetRemainingSize() > 0; ++i)
        {
            bCObjectBase * pObject = bCPropertyObjectTypeBase::ReadObject(Stream);
            if (pObject)
            {
                // What was read can be written again.
                bCMemoryStream Out;
                bCPropertyObjectTypeBase::WriteObject(Out, pObject);
            }
            g_ReleaseFuzzObject(pObject);
        }
        break;
    case 1:
    {
        bCObjectBase * pThing = gCFuzzThing::CreateObject();
        if (pThing)
        {
            for (int i = 0; i < 16 && !Stream.IsFailed() && Stream.GetRemainingSize() > 0; ++i)
                bCPropertyObjectTypeBase::ReadObject(Stream, *pThing);
            g_ReleaseFuzzObject(pThing);
        }
        break;
    }
    default:
        bCPropertyObjectTypeBase::ReadSkip(Stream);
        break;
    }
    return 0;
}

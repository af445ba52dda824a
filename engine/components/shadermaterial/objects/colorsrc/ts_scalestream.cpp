#include "engine/components/shadermaterial/objects/colorsrc/ts_scalestream.h"

#include "bedrock/kernel/ts_stream.h"

namespace
{
    // Passes the bytes over in pieces; false (the stream failed) when they
    // are not all there.
    bool ScaleSkipBytes(bCIStream & a_Stream, TSU32 a_u32Count)
    {
        TSU8 arrChunk[256];
        while (a_u32Count)
        {
            TSU32 const u32Part = a_u32Count < sizeof(arrChunk) ? a_u32Count : static_cast<TSU32>(sizeof(arrChunk));
            if (a_Stream.Read(arrChunk, u32Part) != u32Part)
            {
                a_Stream.SetFailed();
                return false;
            }
            a_u32Count -= u32Part;
        }
        return true;
    }
} // namespace

eEScaleFrame g_ReadScaleFrame(bCIStream & a_Stream, TSU32 a_u32Version, TSU32 a_u32KeySize, TSU32 a_u32MaxKeys,
                              TSU32 & a_u32Count)
{
    a_u32Count       = 0;
    TSU32 u32Version = 0;
    TSU32 u32Size    = 0;
    a_Stream.Read(u32Version);
    a_Stream.Read(u32Size);
    if (a_Stream.IsFailed())
        return eEScaleFrame::Failed;
    TSI64 const i64Left = a_Stream.GetRemainingSize();
    if (u32Version != a_u32Version)
    {
        if (i64Left >= 0 && u32Size > i64Left)
        {
            a_Stream.SetFailed();
            return eEScaleFrame::Failed;
        }
        return ScaleSkipBytes(a_Stream, u32Size) ? eEScaleFrame::Skipped : eEScaleFrame::Failed;
    }
    if (!u32Size)
        return eEScaleFrame::Empty;
    // The count and the keys must be there; what cannot be passed over
    // fails the stream.
    if (i64Left >= 0 && static_cast<TSI64>(u32Size) + 4 > i64Left)
    {
        a_Stream.SetFailed();
        return eEScaleFrame::Failed;
    }
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return eEScaleFrame::Failed;
    if (u32Count > a_u32MaxKeys || static_cast<TSU64>(u32Count) * a_u32KeySize != u32Size)
    {
        // A count that does not fit its keys, or above the cap: the keys
        // are passed over as a foreign version's bytes are, and the scale
        // empties; nothing is reserved from the count.
        return ScaleSkipBytes(a_Stream, u32Size) ? eEScaleFrame::Skipped : eEScaleFrame::Failed;
    }
    a_u32Count = u32Count;
    return eEScaleFrame::Keys;
}

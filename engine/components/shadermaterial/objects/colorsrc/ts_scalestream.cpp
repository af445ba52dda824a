#include "engine/components/shadermaterial/objects/colorsrc/ts_scalestream.h"

#include "bedrock/kernel/ts_stream.h"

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
        TSU8  arrChunk[256];
        TSU32 u32Skip = u32Size;
        while (u32Skip)
        {
            TSU32 const u32Part = u32Skip < sizeof(arrChunk) ? u32Skip : static_cast<TSU32>(sizeof(arrChunk));
            if (a_Stream.Read(arrChunk, u32Part) != u32Part)
            {
                a_Stream.SetFailed();
                return eEScaleFrame::Failed;
            }
            u32Skip -= u32Part;
        }
        return eEScaleFrame::Skipped;
    }
    if (!u32Size)
        return eEScaleFrame::Empty;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed() || u32Count > a_u32MaxKeys || static_cast<TSU64>(u32Count) * a_u32KeySize != u32Size ||
        (i64Left >= 0 && static_cast<TSI64>(u32Size) + 4 > i64Left))
    {
        a_Stream.SetFailed();
        return eEScaleFrame::Failed;
    }
    a_u32Count = u32Count;
    return eEScaleFrame::Keys;
}

#include "game/effects/ts_effectitemstream.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkthread.h"

bool g_ReadEffectItemListHeader(bCIStream & a_Stream, TSI32 & a_iCount, char const * a_pcWhat)
{
    a_iCount        = 0;
    TSU8  u8Version = 0;
    TSU32 u32Count  = 0;
    a_Stream.Read(u8Version);
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
        return false;
    if (u32Count > c_u32EffectItemListCap || !bSContainerStream::FitsRemaining(a_Stream, u32Count, 1))
    {
        g_RKReportDataFault(bCString::GetFormattedString("gCEffectCommand: a stored %s list counts %u items, more "
                                                         "than its bytes or the limit of %u allow",
                                                         a_pcWhat, u32Count, c_u32EffectItemListCap),
                            "game/effects/ts_effectitemstream", __LINE__);
        a_Stream.SetFailed();
        return false;
    }
    a_iCount = static_cast<TSI32>(u32Count);
    return true;
}

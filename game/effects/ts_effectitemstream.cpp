/*
 * Reads the version and count in front of a stored effect item list through the container stream's
 * capped reader, and reports a refused count under the list's name.
 */
#include "game/effects/ts_effectitemstream.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "corekit/ts_rkthread.h"

bool g_ReadEffectItemListHeader(bCIStream & a_Stream, TSI32 & a_iCount, char const * a_pcWhat)
{
    TSU32 u32Stored = 0;
    if (bSContainerStream::ReadCappedHeader(a_Stream, 1, c_u32EffectItemListCap, a_iCount, u32Stored))
        return true;
    // A failure that leaves the stored count at 0 has no count to complain about, so it returns
    // false without a report.
    if (u32Stored != 0)
        g_RKReportDataFault(bCString::GetFormattedString("gCEffectCommand: a stored %s list counts %u items, more "
                                                         "than its bytes or the limit of %u allow",
                                                         a_pcWhat, u32Stored, c_u32EffectItemListCap),
                            "game/effects/ts_effectitemstream", __LINE__);
    return false;
}

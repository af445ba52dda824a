/*
 * Checked reading for state-graph data. A count is tested against a cap and against the bytes left
 * before a caller can loop on it, and a record's class name is looked up before any object is made
 * from it. Damage to a count marks the stream failed, while an unknown class is only reported, so
 * the caller can go on with the next record.
 */
#include "game/stategraph/ts_stategraphstream.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/kernel/ts_string.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "game/stategraph/ts_stategraphaction.h"

namespace
{
    // An object record takes at least its u16 version and its presence flag.
    constexpr TSI64 g_iStateGraphSmallestRecord = 3;
} // namespace

void g_StateGraphFault(bCIStream * a_pStream, char const * a_pcText)
{
    // A null stream means report only, so that reading can continue.
    if (a_pStream)
        a_pStream->SetFailed();
    g_RKReportDataFault(a_pcText, "game/stategraph/ts_stategraphstream", __LINE__);
}

TSBool g_ReadStateGraphCount(bCIStream & a_Stream, TSU32 & a_u32Count, char const * a_pcWhat)
{
    // Zeroed before any check, so on every failure path the caller is left with a count of 0.
    a_u32Count     = 0;
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    if (a_Stream.IsFailed())
    {
        g_StateGraphFault(&a_Stream,
                          bCString::GetFormattedString("State graph: the %s count is cut short", a_pcWhat).GetText());
        return TSFalse;
    }
    TSI64 const iLeft = a_Stream.GetRemainingSize();
    // A negative remaining size skips the byte check and leaves only the cap. With 10 bytes left,
    // 10 / 3 = 3, so a count of 3 passes and 4 fails the stream.
    if (u32Count > g_u32StateGraphMaxCount ||
        (iLeft >= 0 && static_cast<TSI64>(u32Count) > iLeft / g_iStateGraphSmallestRecord))
    {
        g_StateGraphFault(&a_Stream,
                          bCString::GetFormattedString("State graph: %u %s do not fit in the data block (at most %u)",
                                                       u32Count, a_pcWhat, g_u32StateGraphMaxCount)
                              .GetText());
        return TSFalse;
    }
    a_u32Count = u32Count;
    return TSTrue;
}

bCObjectBase * g_ReadStateGraphObject(bCIStream & a_Stream, bCPropertyObjectTypeBase const & a_Expected)
{
    bCString strClassName;
    if (!bCPropertyObjectTypeBase::ReadRecordHead(a_Stream, strClassName))
        return nullptr;
    bCPropertyObjectTypeBase * pType = bCPropertyObjectTypeBase::FromName(strClassName);
    if (!pType)
    {
        // The record's head is already consumed; the rest must be passed over too, or the next
        // read would start inside this record.
        bCPropertyObjectTypeBase::ReadSkipObject(a_Stream);
        g_StateGraphFault(nullptr, bCString::GetFormattedString("State graph: the stored class \"%s\" is unknown; it "
                                                                "is left out",
                                                                strClassName.GetText())
                                       .GetText());
        return nullptr;
    }
    bCObjectBase * pObject = pType->ReadNewObject(a_Stream);
    if (!pObject)
        return nullptr;
    // The object exists by now, so a failed read or a class of another kind has to discard it
    // before null is returned; the caller gets no pointer to release.
    if (a_Stream.IsFailed() || !pObject->IsKindOf(&a_Expected))
    {
        bCObjectBase::DiscardObject(pObject);
        return nullptr;
    }
    return pObject;
}

/*
 * Stores in the save game which sectors of the current world are enabled, and applies that again
 * on loading. The data is a 32-bit count followed by one record per non-system sector: its base
 * name and one byte for the state. Reading collects all records before it touches the world, so
 * data that breaks off changes no sector. OnRead and OnWrite handle just the version and the base
 * class's part.
 */
#include "game/world/ts_sectorpersistence_ps.h"

#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "corekit/ts_rkthread.h"
#include "game/world/ts_sector.h"
#include "game/world/ts_world.h"

TS_IMPLEMENT_PROPERTYOBJECT(gCSectorPersistence_PS, eCEntityPropertySet)

namespace
{
    constexpr TSU16 g_u16SectorPersistenceVersion = 1;
    // A record is at least a string's length and the bool.
    constexpr TSI64 g_i64MinRecord = 3;
} // namespace

TSU16 gCSectorPersistence_PS::GetVersion() const
{
    return g_u16SectorPersistenceVersion;
}

TSBool gCSectorPersistence_PS::OnRead(bCIStream & a_Stream)
{
    return ReadOwnVersionAndBase(a_Stream);
}

TSBool gCSectorPersistence_PS::OnWrite(bCOStream & a_Stream)
{
    return WriteOwnVersionAndBase(a_Stream, g_u16SectorPersistenceVersion);
}

eCEntityPropertySet::eEPSSaveGameRelevance gCSectorPersistence_PS::GetSaveGameRelevance()
{
    return eEPSSaveGameRelevance_Data;
}

bEResult gCSectorPersistence_PS::WriteSaveGame(bCOStream & a_Stream)
{
    gCWorld * pWorld   = gCWorld::GetCurrentWorld();
    TSU32     u32Count = 0;
    // Counted in a pass of its own because the count precedes the records. Both loops must skip
    // the same sectors, or the reader would lose its place. Without a world the count is 0.
    if (pWorld)
        for (TSI32 i = 0; i < pWorld->GetSectorCount(); ++i)
            if (!pWorld->GetSectorAt(i)->IsSysSector())
                ++u32Count;
    a_Stream.Write(u32Count);
    if (pWorld)
        for (TSI32 i = 0; i < pWorld->GetSectorCount(); ++i)
        {
            gCSector const * pSector = pWorld->GetSectorAt(i);
            if (pSector->IsSysSector())
                continue;
            a_Stream.Write(pSector->GetFileBaseName());
            a_Stream.Write(static_cast<TSU8>(pSector->IsEnabled() ? 1 : 0));
        }
    // The single writes are not checked; the stream's failure state is asked once, at the end.
    return a_Stream.IsWriteFailed() ? bEResult_False : bEResult_Ok;
}

bEResult gCSectorPersistence_PS::ReadSaveGame(bCIStream & a_Stream)
{
    TSU32 u32Count = 0;
    a_Stream.Read(u32Count);
    // Ten sectors need at least 30 bytes, so 29 remaining are refused and 30 pass. The product is
    // taken in 64 bits: 1431655766 times 3 would wrap to 2 in 32 bits and slip through.
    if (a_Stream.IsFailed() || static_cast<TSI64>(u32Count) * g_i64MinRecord > a_Stream.GetRemainingSize())
    {
        g_RKReportDataFault(bCString::GetFormattedString("gCSectorPersistence_PS: the save data claims %u sectors, "
                                                         "more than its bytes hold",
                                                         u32Count),
                            "game/world/ts_sectorpersistence_ps", __LINE__);
        // The stream itself is still readable at this point, so it is marked failed for whoever
        // reads on from it.
        a_Stream.SetFailed();
        return bEResult_False;
    }
    bTObjArray<bCString> arrNames;
    bTObjArray<TSBool>   arrEnabled;
    for (TSU32 i = 0; i < u32Count; ++i)
    {
        bCString strName;
        TSU8     u8Enabled = 0;
        a_Stream.Read(strName);
        a_Stream.Read(u8Enabled);
        if (a_Stream.IsFailed())
        {
            g_RKReportDataFault("gCSectorPersistence_PS: the save data ends inside a sector record",
                                "game/world/ts_sectorpersistence_ps", __LINE__);
            return bEResult_False;
        }
        arrNames.Add(strName);
        // Any byte other than 0 counts as enabled.
        arrEnabled.Add(u8Enabled != 0);
    }
    // Without a current world the records are read and dropped, and the result is still Ok. Names
    // that yield no sector are skipped, as are sectors that are system sectors now. Enabling may
    // load a sector's layers, as Enable does that when none are present.
    if (gCWorld * pWorld = gCWorld::GetCurrentWorld())
        for (TSI32 i = 0; i < arrNames.GetCount(); ++i)
            if (gCSector * pSector = pWorld->GetSector(arrNames[i]))
                if (!pSector->IsSysSector())
                    pSector->Enable(arrEnabled[i]);
    return bEResult_Ok;
}

// Reads the character component's save record from arbitrary bytes.
// Whatever the bytes say, the reader stays inside them, allocates no more
// status effects than the bytes can hold, and reports a cut record as a
// failure with the stream failed. A record that reads writes a record that
// reads back into the same bytes.
//
// Seeds: the record of a fresh component and of one with two status effects
// (fuzz/corpus/npc_savegame).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bedrock/kernel/ts_memorystream.h"
#include "game/npc/ts_npc_ps.h"

namespace
{
    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }

    std::string Written(gCNPC_PS & a_NPC)
    {
        bCMemoryStream Stream;
        Check(a_NPC.WriteSaveGame(Stream) == bEResult_Ok);
        std::string strBytes(static_cast<std::size_t>(Stream.GetSize()), '\0');
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        Stream.Read(strBytes.data(), static_cast<TSU32>(strBytes.size()));
        return strBytes;
    }

    bEResult Read(gCNPC_PS & a_NPC, void const * a_pData, std::size_t a_uSize, TSBool & a_bFailed)
    {
        bCMemoryStream Stream;
        if (a_uSize)
            Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
        Stream.SetPosition(0, bEStreamSeekMode_Begin);
        bEResult const enuResult = a_NPC.ReadSaveGame(Stream);
        a_bFailed                = Stream.IsFailed();
        return enuResult;
    }

    struct CNPC
    {
        gCNPC_PS * m_pNPC = static_cast<gCNPC_PS *>(gCNPC_PS::CreateObject());
        ~CNPC() { m_pNPC->ReleaseReference(); }
    };
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    CNPC           NPC;
    TSBool         bFailed   = TSFalse;
    bEResult const enuResult = Read(*NPC.m_pNPC, a_pData, a_uSize, bFailed);
    Check((enuResult == bEResult_Ok) != static_cast<bool>(bFailed));
    // Each effect takes at least 26 bytes of the record.
    Check(static_cast<std::size_t>(NPC.m_pNPC->GetStatusEffects().GetCount()) * 26 <= a_uSize);
    if (enuResult != bEResult_Ok)
        return 0;
    std::string const strFirst = Written(*NPC.m_pNPC);
    CNPC              Again;
    Check(Read(*Again.m_pNPC, strFirst.data(), strFirst.size(), bFailed) == bEResult_Ok && !bFailed);
    Check(Written(*Again.m_pNPC) == strFirst);
    return 0;
}

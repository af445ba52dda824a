// Reads the party component's own stream part from arbitrary bytes. The
// reader stays inside them, never believes an old member list the bytes
// cannot hold, and a part that reads leaves the stream where its bytes end
// or reports failure.
//
// Seeds: parts of versions 3 (a named party, leader), 2 and 1 (an old list
// of two members) (fuzz/corpus/party_read).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "bedrock/kernel/ts_memorystream.h"
#include "game/npc/ts_party_ps.h"

namespace
{
    void Check(bool a_bCondition)
    {
        if (!a_bCondition)
            std::abort();
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_uSize)
{
    if (a_uSize > 1 << 16)
        return 0;
    auto *         pParty = static_cast<gCParty_PS *>(gCParty_PS::CreateObject());
    bCMemoryStream Stream;
    if (a_uSize)
        Stream.Write(a_pData, static_cast<TSU32>(a_uSize));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);
    TSBool const bRead = pParty->OnRead(Stream);
    if (!bRead)
        Check(Stream.IsFailed() || a_uSize < 2);
    Check(Stream.GetPosition() <= static_cast<TSI64>(a_uSize));
    // Without the party admin nothing joins anything.
    Check(pParty->GetPartyName().IsEmpty());
    pParty->ReleaseReference();
    return 0;
}

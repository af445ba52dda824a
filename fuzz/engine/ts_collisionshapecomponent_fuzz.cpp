// Reads arbitrary bytes as a collision-shape component's data: the first
// byte picks the stream (even) or the save block (odd), the rest is the
// data. Bad data must fail or be skipped, never crash, hang or leak; a
// stream that reads must write one that reads back to the same bytes, and a
// save block never leaves a group the property does not offer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/collision/ts_collisionshape_ps.h"

namespace
{
    std::vector<char> Bytes(bCMemoryStream & a_Stream)
    {
        std::vector<char> arrBytes(static_cast<std::size_t>(a_Stream.GetSize()));
        a_Stream.SetPosition(0, bEStreamSeekMode_Begin);
        if (!arrBytes.empty())
            a_Stream.Read(arrBytes.data(), static_cast<TSU32>(arrBytes.size()));
        return arrBytes;
    }

    eCCollisionShape_PS * NewComponent()
    {
        return static_cast<eCCollisionShape_PS *>(eCCollisionShape_PS::CreateObject());
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    bCMemoryStream In;
    if (a_Size > 1)
        In.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    eCCollisionShape_PS * pComponent = NewComponent();
    if (a_pData[0] & 1)
    {
        pComponent->ReadSaveGame(In);
        if (pComponent->GetGroup() < eECollisionGroup_Static ||
            pComponent->GetGroup() > eECollisionGroup_CharacterTrigger)
            std::abort();
    }
    else if (pComponent->OnRead(In))
    {
        bCMemoryStream Out;
        pComponent->OnWrite(Out);
        eCCollisionShape_PS * pAgain = NewComponent();
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        if (!pAgain->OnRead(Out))
            std::abort();
        bCMemoryStream Out2;
        pAgain->OnWrite(Out2);
        if (Bytes(Out) != Bytes(Out2))
            std::abort();
        pAgain->ReleaseReference();
    }
    pComponent->ReleaseReference();
    return 0;
}

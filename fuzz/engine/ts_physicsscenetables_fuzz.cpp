// Reads arbitrary bytes as the physics settings component's stream (its
// version and the old group tables): counts beyond the tables or the bytes
// left must fail the read, never crash, hang or allocate without bound; a
// read that succeeds leaves tables that still answer every pair.
#include <cstddef>
#include <cstdint>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/ts_physicsscene_ps.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream In;
    if (a_Size)
        In.Write(a_pData, static_cast<TSU32>(a_Size));
    In.SetPosition(0, bEStreamSeekMode_Begin);
    eCPhysicsScene_PS * pSettings = static_cast<eCPhysicsScene_PS *>(eCPhysicsScene_PS::CreateObject());
    if (pSettings->OnRead(In))
    {
        TSU32 u32Sum = 0;
        for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iShapeGroups; ++i)
            for (TSI32 j = 0; j < eCPhysicsScene_PS::ms_iShapeGroups; ++j)
                u32Sum += pSettings->GetGroupsCanCollide(static_cast<eEShapeGroup>(i), static_cast<eEShapeGroup>(j));
        for (TSI32 i = 0; i < eCPhysicsScene_PS::ms_iCollisionGroups; ++i)
            for (TSI32 j = 0; j < eCPhysicsScene_PS::ms_iCollisionGroups; ++j)
                u32Sum += pSettings
                              ->GetCollisionGroupNotifications(static_cast<eECollisionGroup>(i),
                                                               static_cast<eECollisionGroup>(j))
                              .GetFlags();
        bCMemoryStream Out;
        pSettings->OnWrite(Out);
        if (Out.GetSize() != 2 || u32Sum > 441u + 400u * 0x7Eu)
            __builtin_trap();
    }
    pSettings->ReleaseReference();
    return 0;
}

// Reads arbitrary bytes as a collision shape's stream block: the first byte
// is the shape type the declared properties would have read (values past 7
// included), the rest is the block. A bad block must fail or be mended,
// never crash, hang or leak; a block that reads must write a block that
// reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/physics/collision/ts_collisionshape.h"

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

    eCCollisionShape * Read(TSI32 a_iType, bCMemoryStream & a_In, TSBool & a_bOk)
    {
        auto * pShape             = static_cast<eCCollisionShape *>(eCCollisionShape::CreateObject());
        pShape->AccessShapeType() = static_cast<eECollisionShapeType>(a_iType);
        a_In.SetPosition(0, bEStreamSeekMode_Begin);
        a_bOk = pShape->OnRead(a_In);
        return pShape;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 1)
        return 0;
    TSI32 const    iType = a_pData[0];
    bCMemoryStream In;
    if (a_Size > 1)
        In.Write(a_pData + 1, static_cast<TSU32>(a_Size - 1));
    TSBool             bOk    = TSFalse;
    eCCollisionShape * pShape = Read(iType, In, bOk);
    if (pShape->GetShapeType() < eECollisionShapeType_None || pShape->GetShapeType() > eECollisionShapeType_Point)
        std::abort();
    if (bOk)
    {
        bCMemoryStream Out;
        pShape->OnWrite(Out);
        TSBool             bAgain = TSFalse;
        eCCollisionShape * pAgain = Read(pShape->GetShapeType(), Out, bAgain);
        bCMemoryStream     Out2;
        pAgain->OnWrite(Out2);
        if (!bAgain || Bytes(Out) != Bytes(Out2))
            std::abort();
        pAgain->ReleaseReference();
    }
    pShape->ReleaseReference();
    return 0;
}

// Reads oriented boxes from arbitrary bytes and feeds arbitrary floats (NaN,
// infinities, huge values included) to the box fits and the eigen solver.
// Nothing may crash or hang; a box read without a fault writes back to the
// same 60 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bedrock/math/ts_eigenvectors.h"
#include "bedrock/math/ts_orientedbox.h"
#include "bedrock/math/ts_sphere.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    bCMemoryStream Stream;
    Stream.Write(a_pData, static_cast<TSU32>(a_Size));
    Stream.SetPosition(0, bEStreamSeekMode_Begin);

    bCOrientedBox Box;
    Box.SetCenter(bCVector(0, 0, 0));
    Box.SetExtent(bCVector(1, 1, 1));
    Box.SetOrientation(bCMatrix3::GetIdentity());
    Box << Stream;
    if (!Stream.IsFailed())
    {
        bCMemoryStream Out;
        Box >> Out;
        Out.SetPosition(0, bEStreamSeekMode_Begin);
        TSU8 const * pWritten = Out.GetBuffer(60);
        if (!pWritten || std::memcmp(pWritten, a_pData, 60) != 0)
            std::abort();
    }

    // The rest as points, at most 4096 of them.
    std::size_t const     Offset = a_Size < 60 ? 0 : 60;
    std::size_t const     Count  = std::min<std::size_t>((a_Size - Offset) / sizeof(bCVector), 4096);
    std::vector<bCVector> arrPoints(Count);
    if (Count != 0)
        std::memcpy(static_cast<void *>(arrPoints.data()), a_pData + Offset, Count * sizeof(bCVector));

    bCOrientedBox Outer = Box;
    Outer.SetOuterBoxFromPoints(arrPoints.data(), static_cast<TSI32>(Count));
    bCOrientedBox Inner = Box;
    Inner.SetInnerBoxFromPoints(arrPoints.data(), static_cast<TSI32>(Count));
    static_cast<void>(Outer.Intersects(Inner));
    static_cast<void>(Box.Intersects(Outer));
    static_cast<void>(Outer.GetMerged(Box).Contains(Inner));
    if (Count != 0)
        static_cast<void>(Box.Intersects(bCSphere(arrPoints[0], arrPoints[0].GetX())));

    // A symmetric matrix of order 2 to 9 from the first bytes.
    if (a_Size >= 1)
    {
        TSI32 const   iOrder = 2 + a_pData[0] % 8;
        bCEigenVector Solver(iOrder);
        std::size_t   Next = 1;
        for (TSI32 r = 0; r < iOrder; ++r)
            for (TSI32 c = r; c < iOrder; ++c)
            {
                TSF64 dValue = 0.0;
                if (Next + sizeof(TSF32) <= a_Size)
                {
                    TSF32 fValue;
                    std::memcpy(&fValue, a_pData + Next, sizeof(fValue));
                    dValue = fValue;
                    Next += sizeof(fValue);
                }
                Solver.Matrix(r, c) = dValue;
                Solver.Matrix(c, r) = dValue;
            }
        static_cast<void>(Solver.DecrSortEigenStuff());
    }
    return 0;
}

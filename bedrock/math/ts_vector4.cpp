#include "bedrock/math/ts_vector4.h"

#include "bedrock/math/ts_rawblock.h"

#include <cmath>

namespace
{
    void OrderPair(TSF32 & a_fLarger, TSF32 & a_fSmaller)
    {
        if (a_fSmaller > a_fLarger)
        {
            TSF32 const fSwap = a_fLarger;
            a_fLarger         = a_fSmaller;
            a_fSmaller        = fSwap;
        }
    }
} // namespace

TSF32 bCVector4::GetMagnitudeApprox() const
{
    // A fixed compare-and-swap network: order the pairs (x, y) and (z, w),
    // take the overall largest and smallest, then order the middle two.
    TSF32 fHigh1 = std::fabs(GetX());
    TSF32 fLow1  = std::fabs(GetY());
    TSF32 fHigh2 = std::fabs(GetZ());
    TSF32 fLow2  = std::fabs(GetW());
    OrderPair(fHigh1, fLow1);
    OrderPair(fHigh2, fLow2);
    OrderPair(fHigh1, fHigh2); // fHigh1: largest
    OrderPair(fLow1, fLow2);   // fLow2: smallest
    OrderPair(fHigh2, fLow1);  // fHigh2 >= fLow1: the middle pair
    return fHigh1 + (25.0f * fHigh2 + 19.0f * fLow1 + 16.0f * fLow2) / 60.0f;
}

bCIStream & bCVector4::operator<<(bCIStream & a_Stream)
{
    g_ReadRawBlock(a_Stream, *this);
    return a_Stream;
}

bCOStream & bCVector4::operator>>(bCOStream & a_Stream) const
{
    g_WriteRawBlock(a_Stream, *this);
    return a_Stream;
}

// The cloud absorption texels: four running sums of 32 wrapped texels per
// texel. Each sum slides by one texel a step (one texel in, one out), so a
// texel costs a few additions instead of 128 reads. The sums are integers
// of at most 32 × 255, so dividing by 32 and truncating gives the same
// bytes as the float average.

#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"

namespace
{
    constexpr TSU32 g_u32AbsorptionReach = 32;

    TSU32 AbsorptionRed(TSU8 const * a_pRow, TSU32 a_u32X)
    {
        return a_pRow[4 * a_u32X + 2];
    }

    // a - b within 0..n - 1, for b up to n reaches of 32.
    TSU32 AbsorptionBack(TSU32 a_u32At, TSU32 a_u32Back, TSU32 a_u32Count)
    {
        TSU64 const u64Span = static_cast<TSU64>(a_u32Count) * ((a_u32Back / a_u32Count) + 1);
        return static_cast<TSU32>((static_cast<TSU64>(a_u32At) + u64Span - a_u32Back) % a_u32Count);
    }
} // namespace

bool eCSkydome_PS::BuildAbsorptionTexels(TSU8 const * a_pSource, TSU32 a_u32SourcePitch, TSU32 a_u32Width,
                                         TSU32 a_u32Height, TSU8 * a_pTarget, TSU32 a_u32TargetPitch)
{
    if (!a_pSource || !a_pTarget || !a_u32Width || !a_u32Height)
        return false;
    TSU64 const u64Row = static_cast<TSU64>(a_u32Width) * 4;
    if (a_u32SourcePitch < u64Row || a_u32TargetPitch < u64Row)
        return false;
    TSU32 const n   = g_u32AbsorptionReach;
    auto        Row = [&](TSU32 a_u32Y) { return a_pSource + static_cast<size_t>(a_u32Y) * a_u32SourcePitch; };

    // Column sums toward increasing rows (down) and decreasing rows (up),
    // first for row 0.
    std::vector<TSU32> arrDown(a_u32Width, 0);
    std::vector<TSU32> arrUp(a_u32Width, 0);
    for (TSU32 i = 0; i < n; ++i)
    {
        TSU8 const * pDown = Row(i % a_u32Height);
        TSU8 const * pUp   = Row(AbsorptionBack(0, i, a_u32Height));
        for (TSU32 x = 0; x < a_u32Width; ++x)
        {
            arrDown[x] += AbsorptionRed(pDown, x);
            arrUp[x] += AbsorptionRed(pUp, x);
        }
    }
    for (TSU32 y = 0; y < a_u32Height; ++y)
    {
        TSU8 const * pRow    = Row(y);
        TSU32 *      pTarget = reinterpret_cast<TSU32 *>(a_pTarget + static_cast<size_t>(y) * a_u32TargetPitch);
        // Row sums toward increasing (right) and decreasing (left) columns
        // of column 0.
        TSU32 u32Right = 0;
        TSU32 u32Left  = 0;
        for (TSU32 i = 0; i < n; ++i)
        {
            u32Right += AbsorptionRed(pRow, i % a_u32Width);
            u32Left += AbsorptionRed(pRow, AbsorptionBack(0, i, a_u32Width));
        }
        // The column entering the right sum and the one leaving the left
        // sum, each stepped and wrapped instead of taken modulo.
        TSU32 u32In  = n % a_u32Width;
        TSU32 u32Out = AbsorptionBack(1, n, a_u32Width);
        for (TSU32 x = 0; x < a_u32Width; ++x)
        {
            pTarget[x] = ((arrUp[x] / n) << 24) | ((u32Right / n) << 16) | ((arrDown[x] / n) << 8) | (u32Left / n);
            if (x + 1 < a_u32Width)
            {
                u32Right = u32Right - AbsorptionRed(pRow, x) + AbsorptionRed(pRow, u32In);
                u32Left  = u32Left + AbsorptionRed(pRow, x + 1) - AbsorptionRed(pRow, u32Out);
                u32In    = u32In + 1 == a_u32Width ? 0 : u32In + 1;
                u32Out   = u32Out + 1 == a_u32Width ? 0 : u32Out + 1;
            }
        }
        if (y + 1 < a_u32Height)
        {
            TSU8 const * pIn   = Row((y + n) % a_u32Height);
            TSU8 const * pNext = Row(y + 1);
            TSU8 const * pOut  = Row(AbsorptionBack(y + 1, n, a_u32Height));
            for (TSU32 x = 0; x < a_u32Width; ++x)
            {
                arrDown[x] = arrDown[x] - AbsorptionRed(pRow, x) + AbsorptionRed(pIn, x);
                arrUp[x]   = arrUp[x] + AbsorptionRed(pNext, x) - AbsorptionRed(pOut, x);
            }
        }
    }
    return true;
}

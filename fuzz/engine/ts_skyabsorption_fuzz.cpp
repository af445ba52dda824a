// Builds the cloud absorption texels of arbitrary small images: the first
// two bytes give width and height (0 to 69, so empty images and images
// smaller than the 32-texel reach come up), the third some padding of the
// row pitch, the rest the texels. An empty image is refused; any other
// must give the bytes of the straightforward 128 reads a texel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/components/environment/ts_skydome_ps.h"

namespace
{
    // Each texel's four sums read the straightforward way, through tables of
    // wrapped places (no division in the 128 reads). Images up to 32 by 32
    // are checked whole; of a larger one its two outer rows and columns on
    // each side and its middle row and column, where the wrap and the
    // unwrapped reach both come up, so that a large input costs a few
    // hundred texels and not its every one. The check's own loops compare
    // nothing of the input, so the fuzzer does not trace them.
    __attribute__((no_sanitize("coverage"))) bool TexelsAreTheStraightforwardSums(TSU8 const * a_pImage,
                                                                                  TSU32 a_u32Pitch, TSU32 a_u32Width,
                                                                                  TSU32         a_u32Height,
                                                                                  TSU32 const * a_pOut)
    {
        TSI64 const        iW = a_u32Width, iH = a_u32Height;
        std::vector<TSI64> arrWrapX(static_cast<size_t>(iW) + 64), arrWrapY(static_cast<size_t>(iH) + 64);
        for (TSI64 i = 0; i < iW + 64; ++i)
            arrWrapX[static_cast<size_t>(i)] = (((i - 32) % iW) + iW) % iW;
        for (TSI64 i = 0; i < iH + 64; ++i)
            arrWrapY[static_cast<size_t>(i)] = (((i - 32) % iH) + iH) % iH;
        TSI64 const * pWrapX = arrWrapX.data() + 32;
        TSI64 const * pWrapY = arrWrapY.data() + 32;
        bool const    bWhole = iW <= 32 && iH <= 32;
        for (TSI64 y = 0; y < iH; ++y)
        {
            bool const bRow = bWhole || y < 2 || y >= iH - 2 || y == iH / 2;
            for (TSI64 x = 0; x < iW; ++x)
            {
                if (!bRow && x >= 2 && x < iW - 2 && x != iW / 2)
                    continue;
                TSU32 arrSums[4] = {0, 0, 0, 0};
                for (TSI64 i = 0; i < 32; ++i)
                {
                    arrSums[0] += a_pImage[pWrapY[y - i] * a_u32Pitch + pWrapX[x] * 4 + 2];
                    arrSums[1] += a_pImage[pWrapY[y] * a_u32Pitch + pWrapX[x + i] * 4 + 2];
                    arrSums[2] += a_pImage[pWrapY[y + i] * a_u32Pitch + pWrapX[x] * 4 + 2];
                    arrSums[3] += a_pImage[pWrapY[y] * a_u32Pitch + pWrapX[x - i] * 4 + 2];
                }
                TSU32 const u32Want = ((arrSums[0] / 32) << 24) | ((arrSums[1] / 32) << 16) | ((arrSums[2] / 32) << 8) |
                                      (arrSums[3] / 32);
                if (a_pOut[y * iW + x] != u32Want)
                    return false;
            }
        }
        return true;
    }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const * a_pData, std::size_t a_Size)
{
    if (a_Size < 3)
        return 0;
    TSU32 const       u32Width  = a_pData[0] % 70;
    TSU32 const       u32Height = a_pData[1] % 70;
    TSU32 const       u32Pitch  = u32Width * 4 + 4 * (a_pData[2] % 3);
    std::vector<TSU8> arrImage(static_cast<size_t>(u32Pitch) * u32Height + 1, 0);
    for (std::size_t i = 3; i < a_Size && i - 3 < arrImage.size(); ++i)
        arrImage[i - 3] = a_pData[i];
    std::vector<TSU32> arrOut(static_cast<size_t>(u32Width) * u32Height + 1, 0);
    bool const         bBuilt = eCSkydome_PS::BuildAbsorptionTexels(arrImage.data(), u32Pitch, u32Width, u32Height,
                                                                    reinterpret_cast<TSU8 *>(arrOut.data()), u32Width * 4);
    if (bBuilt != (u32Width && u32Height))
        std::abort();
    if (!bBuilt)
        return 0;
    if (!TexelsAreTheStraightforwardSums(arrImage.data(), u32Pitch, u32Width, u32Height, arrOut.data()))
        std::abort();
    return 0;
}

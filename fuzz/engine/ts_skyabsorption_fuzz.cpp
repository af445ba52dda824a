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
    for (TSI64 y = 0; y < u32Height; ++y)
        for (TSI64 x = 0; x < u32Width; ++x)
        {
            TSU32 arrSums[4] = {0, 0, 0, 0};
            for (TSI64 i = 0; i < 32; ++i)
            {
                TSI64 const arrX[4] = {x, x + i, x, x - i};
                TSI64 const arrY[4] = {y - i, y, y + i, y};
                for (int k = 0; k < 4; ++k)
                {
                    TSI64 const u = ((arrX[k] % u32Width) + u32Width) % u32Width;
                    TSI64 const v = ((arrY[k] % u32Height) + u32Height) % u32Height;
                    arrSums[k] += arrImage[static_cast<size_t>(v * u32Pitch + u * 4 + 2)];
                }
            }
            TSU32 const u32Want =
                ((arrSums[0] / 32) << 24) | ((arrSums[1] / 32) << 16) | ((arrSums[2] / 32) << 8) | (arrSums[3] / 32);
            if (arrOut[static_cast<size_t>(y * u32Width + x)] != u32Want)
                std::abort();
        }
    return 0;
}

// The texture baker's edge fill on a 2048 × 2048 bake texture on a device of
// the Direct3D 9 stand-in: a quarter of the texels claimed in 64-texel
// squares on a checkerboard, so that every square has a ring to fill.
//
// BM_TextureBaker_FillTextureEdges/<side>: FillTextureEdges on the copy
// image. Baseline BM_Baseline_NeighbourLoop/<side>: the same average of the
// marked 3 × 3 neighbours in a plain loop over a std::vector<uint32_t>.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "importer/baker/ts_texturebaker.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    class CBakeBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    struct SBakeBenchDevice
    {
        SBakeBenchDevice()
        {
            m_pDevice = g_MakeDX9Device();
            if (!m_pDevice)
                std::abort();
            CBakeBenchContexts::SetDevice(m_pDevice);
        }
        ~SBakeBenchDevice()
        {
            CBakeBenchContexts::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
        }
        SBakeBenchDevice(SBakeBenchDevice const &)             = delete;
        SBakeBenchDevice & operator=(SBakeBenchDevice const &) = delete;

        eCAPIDevice * m_pDevice = nullptr;
    };

    void EnsureBakeDevice()
    {
        static SBakeBenchDevice const s_Device;
    }

    class CBenchTextureBaker : public iCTextureBaker
    {
    public:
        using iCTextureBaker::Create;
        using iCTextureBaker::Destroy;
        using iCTextureBaker::FillTextureEdges;
        using iCTextureBaker::m_arrTexelMarks;
        using iCTextureBaker::m_pCopyImage;
    };

    bool BakeBenchMarked(int x, int y)
    {
        return ((x / 64) + (y / 64)) % 2 == 0 && (x % 64) < 45 && (y % 64) < 45;
    }

    std::uint32_t BakeBenchColor(int x, int y)
    {
        return 0xFF000000u | (std::uint32_t(x * 7) & 0xFF) << 16 | (std::uint32_t(y * 13) & 0xFF) << 8 |
               (std::uint32_t(x ^ y) & 0xFF);
    }
} // namespace

static void BM_TextureBaker_FillTextureEdges(benchmark::State & a_State)
{
    EnsureBakeDevice();
    int const          iSide = static_cast<int>(a_State.range(0));
    CBenchTextureBaker Baker;
    Baker.m_iTextureSize = iSide;
    if (Baker.Create() != bEResult_Ok || !Baker.m_pCopyImage)
    {
        a_State.SkipWithError("no bake texture");
        return;
    }
    eCGfxShared::eSGfxLockedRect Locked;
    if (Baker.m_pCopyImage->LockRect(eCGfxShared::eECubeMapFace_None, 0, &Locked, nullptr, 0) != bEResult_Ok)
    {
        a_State.SkipWithError("no lock");
        return;
    }
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            std::uint32_t const u32Color = BakeBenchMarked(x, y) ? BakeBenchColor(x, y) : 0u;
            std::memcpy(static_cast<unsigned char *>(Locked.m_pBits) + std::size_t(y) * Locked.m_iPitch + 4 * x,
                        &u32Color, 4);
            Baker.m_arrTexelMarks[y * iSide + x] = BakeBenchMarked(x, y) ? 1 : 0;
        }
    Baker.m_pCopyImage->UnlockRect(eCGfxShared::eECubeMapFace_None, 0);
    for (auto _ : a_State)
    {
        Baker.FillTextureEdges();
        benchmark::ClobberMemory();
    }
    a_State.SetItemsProcessed(a_State.iterations() * iSide * iSide);
    Baker.Destroy();
}
BENCHMARK(BM_TextureBaker_FillTextureEdges)->Arg(2048)->Unit(benchmark::kMillisecond);

static void BM_Baseline_NeighbourLoop(benchmark::State & a_State)
{
    int const                  iSide = static_cast<int>(a_State.range(0));
    std::vector<std::uint32_t> arrPixels(std::size_t(iSide) * iSide);
    std::vector<std::uint8_t>  arrMarks(arrPixels.size());
    for (int y = 0; y < iSide; ++y)
        for (int x = 0; x < iSide; ++x)
        {
            arrMarks[std::size_t(y) * iSide + x]  = BakeBenchMarked(x, y) ? 1 : 0;
            arrPixels[std::size_t(y) * iSide + x] = BakeBenchMarked(x, y) ? BakeBenchColor(x, y) : 0u;
        }
    for (auto _ : a_State)
    {
        for (int y = 0; y < iSide; ++y)
            for (int x = 0; x < iSide; ++x)
            {
                if (arrMarks[std::size_t(y) * iSide + x])
                    continue;
                double adSum[4] = {0, 0, 0, 0};
                int    iCount   = 0;
                for (int ny = y - 1; ny <= y + 1; ++ny)
                    for (int nx = x - 1; nx <= x + 1; ++nx)
                    {
                        if (nx < 0 || ny < 0 || nx >= iSide || ny >= iSide || !arrMarks[std::size_t(ny) * iSide + nx])
                            continue;
                        std::uint32_t const u32 = arrPixels[std::size_t(ny) * iSide + nx];
                        for (int b = 0; b < 4; ++b)
                            adSum[b] += double((u32 >> (24 - 8 * b)) & 0xFF) / 255.0;
                        ++iCount;
                    }
                if (iCount == 0)
                    continue;
                std::uint32_t u32 = 0;
                for (int b = 0; b < 4; ++b)
                    u32 |= std::uint32_t(int(adSum[b] / iCount * 255.0)) << (24 - 8 * b);
                arrPixels[std::size_t(y) * iSide + x] = u32;
            }
        benchmark::DoNotOptimize(arrPixels.data());
        benchmark::ClobberMemory();
    }
    a_State.SetItemsProcessed(a_State.iterations() * iSide * iSide);
}
BENCHMARK(BM_Baseline_NeighbourLoop)->Arg(2048)->Unit(benchmark::kMillisecond);

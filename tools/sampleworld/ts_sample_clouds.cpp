#include "tools/sampleworld/ts_sample_clouds.h"

#include <cmath>
#include <mutex>
#include <optional>

#include "engine/components/environment/ts_skydome_ps.h"

char const * const g_pcSampleCloudsImage1      = "Sample_Clouds1._ximg";
char const * const g_pcSampleCloudsImage2      = "Sample_Clouds2._ximg";
char const * const g_pcSampleCloudsAbsorption1 = "Sample_Clouds1_Absorption._ximg";
char const * const g_pcSampleCloudsAbsorption2 = "Sample_Clouds2_Absorption._ximg";
TSU32 const        g_u32SampleCloudsSide       = 128;

namespace
{
    // A value in 0..1 for each lattice point, the same on every run (the
    // sample's data is compared byte by byte after a regeneration).
    float LatticeValue(TSU32 a_u32X, TSU32 a_u32Y, TSU32 a_u32Seed)
    {
        TSU32 h = a_u32X * 0x8DA6B343u ^ a_u32Y * 0xD8163841u ^ a_u32Seed * 0xCB1AB31Fu;
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xFFFFu) / 65535.0f;
    }

    float Smooth(float a_f)
    {
        return a_f * a_f * (3.0f - 2.0f * a_f);
    }

    // Value noise of a lattice of a_u32Cells cells across the picture: the
    // lattice wraps, so the noise tiles with the picture.
    float ValueNoise(float a_fX, float a_fY, TSU32 a_u32Cells, TSU32 a_u32Seed)
    {
        float const fX  = a_fX * static_cast<float>(a_u32Cells);
        float const fY  = a_fY * static_cast<float>(a_u32Cells);
        float const fX0 = std::floor(fX);
        float const fY0 = std::floor(fY);
        TSU32 const x0  = static_cast<TSU32>(fX0) % a_u32Cells;
        TSU32 const y0  = static_cast<TSU32>(fY0) % a_u32Cells;
        TSU32 const x1  = (x0 + 1) % a_u32Cells;
        TSU32 const y1  = (y0 + 1) % a_u32Cells;
        float const u   = Smooth(fX - fX0);
        float const v   = Smooth(fY - fY0);
        float const fTop =
            LatticeValue(x0, y0, a_u32Seed) + (LatticeValue(x1, y0, a_u32Seed) - LatticeValue(x0, y0, a_u32Seed)) * u;
        float const fBottom =
            LatticeValue(x0, y1, a_u32Seed) + (LatticeValue(x1, y1, a_u32Seed) - LatticeValue(x0, y1, a_u32Seed)) * u;
        return fTop + (fBottom - fTop) * v;
    }

    struct SCloudLayer
    {
        TSU32 m_u32Cells; // lattice cells of the coarsest octave
        TSU32 m_u32Seed;  // the lattice's values
        float m_fClear;   // noise below this is clear sky
        float m_fDense;   // noise above this is the layer's densest
        float m_fDensity; // the densest texel's density
    };
} // namespace

namespace
{
    std::vector<TSU32> DrawClouds(std::size_t a_uLayer)
    {
        SCloudLayer const arrLayers[2] = {
            {4, 17, 0.46f, 0.8f, 0.9f},
            {2, 29, 0.5f, 0.8f, 0.75f},
        };
        SCloudLayer const & Layer   = arrLayers[a_uLayer];
        TSU32 const         u32Side = g_u32SampleCloudsSide;
        std::vector<TSU32>  arrPixels;
        arrPixels.reserve(static_cast<size_t>(u32Side) * u32Side);
        for (TSU32 y = 0; y < u32Side; ++y)
            for (TSU32 x = 0; x < u32Side; ++x)
            {
                float const fX = (static_cast<float>(x) + 0.5f) / static_cast<float>(u32Side);
                float const fY = (static_cast<float>(y) + 0.5f) / static_cast<float>(u32Side);
                // Four octaves, each of twice the cells and half the weight.
                float fNoise = 0.0f, fWeight = 0.5f, fTotal = 0.0f;
                TSU32 u32Cells = Layer.m_u32Cells;
                for (TSI32 i = 0; i < 4; ++i)
                {
                    fNoise += fWeight * ValueNoise(fX, fY, u32Cells, Layer.m_u32Seed + static_cast<TSU32>(i));
                    fTotal += fWeight;
                    fWeight *= 0.5f;
                    u32Cells *= 2;
                }
                fNoise /= fTotal;
                float fCover = (fNoise - Layer.m_fClear) / (Layer.m_fDense - Layer.m_fClear);
                fCover       = fCover < 0.0f ? 0.0f : (fCover > 1.0f ? 1.0f : fCover);
                TSU32 const u32Density =
                    static_cast<TSU32>(std::lround(Smooth(fCover) * Layer.m_fDensity * 255.0f)) & 0xFFu;
                arrPixels.push_back(0xFF000000u | (u32Density << 16) | (u32Density << 8) | u32Density);
            }
        return arrPixels;
    }

    std::vector<TSU32> DrawAbsorption(std::size_t a_uLayer)
    {
        std::vector<TSU32> const arrClouds = g_DrawSampleClouds(a_uLayer == 0 ? 1 : 2);
        TSU32 const              u32Side   = g_u32SampleCloudsSide;
        std::vector<TSU32>       arrTexels(arrClouds.size());
        // The words as the image holds them: red in the third byte of each.
        if (!eCSkydome_PS::BuildAbsorptionTexels(reinterpret_cast<TSU8 const *>(arrClouds.data()), u32Side * 4, u32Side,
                                                 u32Side, reinterpret_cast<TSU8 *>(arrTexels.data()), u32Side * 4))
            return {};
        return arrTexels;
    }

    // Each layer's picture is the same on every call: drawn once in a
    // process and kept (the game's and the importer's tests write the sample
    // world anew for each test, and the noise and the absorption's build were
    // a seventh of that in the tests' unoptimised code).
    std::vector<TSU32> Kept(std::vector<TSU32> (*a_pfnDraw)(std::size_t),
                            std::optional<std::vector<TSU32>> (&a_arrKept)[2], std::mutex & a_Mutex, TSI32 a_iLayer)
    {
        std::size_t const                 uLayer = a_iLayer == 1 ? 0 : 1;
        std::lock_guard<std::mutex> const Lock(a_Mutex);
        if (!a_arrKept[uLayer])
            a_arrKept[uLayer] = a_pfnDraw(uLayer);
        return *a_arrKept[uLayer];
    }
} // namespace

std::vector<TSU32> g_DrawSampleClouds(TSI32 a_iLayer)
{
    static std::mutex                        s_Mutex;
    static std::optional<std::vector<TSU32>> s_arrKept[2];
    return Kept(&DrawClouds, s_arrKept, s_Mutex, a_iLayer);
}

std::vector<TSU32> g_DrawSampleCloudsAbsorption(TSI32 a_iLayer)
{
    static std::mutex                        s_Mutex;
    static std::optional<std::vector<TSU32>> s_arrKept[2];
    return Kept(&DrawAbsorption, s_arrKept, s_Mutex, a_iLayer);
}

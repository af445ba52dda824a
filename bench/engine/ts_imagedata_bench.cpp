// Image data on a device of the Direct3D 9 stand-in.
//
// Compression: a 1024 x 1024 A8R8G8B8 image converted in place to DXT1 and
// DXT5 (a new texture, the encoder over every block, the old texture
// released), against decoding the same DXT data back to A8R8G8B8 and
// against a plain copy of the source bytes, in the same run.
//
// Skipping: a 2048 x 2048 DXT1 DDS file with its full chain loaded with
// CreateImageFromMemoryExt, once with its two largest levels skipped and
// once whole: the skipped load must be the cheaper one, since the skipped
// levels are neither decoded nor copied.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "platform/d3d9/ts_d3dximage.h"
#include "tests/support/ts_dx9devicesupport.h"

namespace
{
    // Measures in-place DXT compression and DDS loading of eCGfxImageData on a device that lives
    // for one benchmark. SImageBenchDevice installs that device as the current one before an image
    // is made, and images are destroyed before it goes. The input, SourcePixels and LargeDDS, is
    // built once on first use and shared, outside the timed sections. CompressInPlace,
    // DecodeBaseline and LoadSkipping hold the loops; the BM_ functions mostly just choose a
    // format or a number of levels to skip.
    typedef eCGfxShared G;

    // Must stay a multiple of 4, since DecodeBaseline divides the side into blocks of 4 x 4
    // pixels.
    constexpr TSU32 ms_u32Side = 1024;

    // Deriving from the admin class gives access to its static device pointer. The pointer is
    // shared by the whole process, so two SImageBenchDevice objects must not overlap.
    class CBenchContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // A device for one benchmark's run, the current one of new images;
    // released with the run (a device kept for the process would outlive
    // the stand-in, which a later benchmark's device resets).
    struct SImageBenchDevice
    {
        SImageBenchDevice()
        {
            m_pDevice = g_MakeDX9Device();
            if (!m_pDevice)
                std::abort();
            CBenchContexts::SetDevice(m_pDevice);
        }
        ~SImageBenchDevice()
        {
            // Cleared first, so that the shared pointer does not refer to a device already
            // released.
            CBenchContexts::SetDevice(nullptr);
            g_ReleaseDX9Device(m_pDevice);
        }
        SImageBenchDevice(SImageBenchDevice const &)             = delete;
        SImageBenchDevice & operator=(SImageBenchDevice const &) = delete;

        eCAPIDevice * m_pDevice = nullptr;
    };

    // The source pixels: smooth gradients with some noise, as photographs
    // and painted textures have.
    std::vector<TSU8> const & SourcePixels()
    {
        // The lambda runs once, on the first call; later calls return the same vector, so callers
        // may keep the reference.
        static std::vector<TSU8> const s_arrPixels = []
        {
            std::vector<TSU8> arrPixels(static_cast<std::size_t>(ms_u32Side) * ms_u32Side * 4);
            // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise
            // in every run.
            TSU32             u32State = 12345;
            for (TSU32 y = 0; y < ms_u32Side; ++y)
                for (TSU32 x = 0; x < ms_u32Side; ++x)
                {
                    u32State = u32State * 1103515245u + 12345u;
                    TSU8 * p = &arrPixels[4 * (static_cast<std::size_t>(y) * ms_u32Side + x)];
                    // The noise adds 0 to 7, and the cast keeps the low 8 bits: at x = 1023 the
                    // sum can be 255 + 7 = 262, stored as 6. The last two channels stay in range
                    // without wrapping, up to 2046 / 8 = 255 and down to 255 - 127 = 128.
                    p[0]     = static_cast<TSU8>(x / 4 + ((u32State >> 16) & 7));
                    p[1]     = static_cast<TSU8>(y / 4 + ((u32State >> 20) & 7));
                    p[2]     = static_cast<TSU8>((x + y) / 8);
                    p[3]     = static_cast<TSU8>(255 - x / 8);
                }
            return arrPixels;
        }();
        return s_arrPixels;
    }

    // Expects an A8R8G8B8 image of ms_u32Side pixels a side. It copies row by row because the
    // pitch of the locked level may be larger than the 4096 bytes of a source row.
    void FillImage(eCGfxImageData & a_Image)
    {
        TSI32  iPitch = 0, iSlice = 0;
        void * pBits = nullptr;
        if (a_Image.LockLayer(0, G::eECubeMapFace_None, 0, iPitch, iSlice, &pBits) != bEResult_Ok)
            std::abort();
        std::vector<TSU8> const & arrSource = SourcePixels();
        for (TSU32 y = 0; y < ms_u32Side; ++y)
            std::memcpy(static_cast<TSU8 *>(pBits) + static_cast<std::size_t>(y) * iPitch,
                        &arrSource[static_cast<std::size_t>(y) * ms_u32Side * 4], ms_u32Side * 4);
        a_Image.UnlockLayer(G::eECubeMapFace_None, 0);
    }

    void CompressInPlace(benchmark::State & a_State, G::eEColorFormat a_enuFormat)
    {
        SImageBenchDevice const Device;
        G::eSGfxLayersDesc      Desc;
        Desc.m_u32Width = Desc.m_u32Height = ms_u32Side;
        Desc.m_u32MipLevels                = 1;
        Desc.m_enuFormat                   = G::eEColorFormat_A8R8G8B8;
        for (auto _ : a_State)
        {
            // Each iteration needs a fresh uncompressed image, as the conversion replaces its
            // contents. Creating, filling and destroying it are kept out of the measured time,
            // which leaves ConvertInPlace.
            a_State.PauseTiming();
            eCGfxImageData Image;
            if (Image.Create(Desc) != bEResult_Ok)
                std::abort();
            FillImage(Image);
            a_State.ResumeTiming();
            if (Image.ConvertInPlace(a_enuFormat) != bEResult_Ok)
                std::abort();
            a_State.PauseTiming();
            Image.Destroy();
            a_State.ResumeTiming();
        }
        // Counts the uncompressed size, 4,194,304 bytes an iteration, as the decode and copy
        // baselines do, so the rates can be compared. The product is formed in 64 bits because it
        // passes 32 bits at 1,024 iterations.
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations()) * ms_u32Side * ms_u32Side * 4);
    }

    void DecodeBaseline(benchmark::State & a_State, D3DFORMAT a_enuFormat)
    {
        // A DXT1 block of 4 x 4 pixels takes 8 bytes and a DXT5 block 16. A row of 256 blocks is
        // thus 2048 or 4096 bytes, and the whole image 524,288 or 1,048,576.
        TSU32 const       u32BlockBytes = a_enuFormat == D3DFMT_DXT1 ? 8 : 16;
        TSU32 const       u32BlockPitch = ms_u32Side / 4 * u32BlockBytes;
        std::vector<TSU8> arrBlocks(static_cast<std::size_t>(u32BlockPitch) * (ms_u32Side / 4));
        // Encoded once before the loop, so only the decoding is timed.
        d3d9::image::EncodeDXT(a_enuFormat, SourcePixels().data(), ms_u32Side * 4, ms_u32Side, ms_u32Side,
                               arrBlocks.data(), u32BlockPitch);
        std::vector<TSU8> arrOut(SourcePixels().size());
        for (auto _ : a_State)
        {
            d3d9::image::DecodeDXT(a_enuFormat, arrBlocks.data(), u32BlockPitch, ms_u32Side, ms_u32Side, arrOut.data(),
                                   ms_u32Side * 4);
            benchmark::DoNotOptimize(arrOut.data());
        }
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations()) * ms_u32Side * ms_u32Side * 4);
    }

    void BM_ImageData_ConvertInPlace_DXT1(benchmark::State & a_State)
    {
        CompressInPlace(a_State, G::eEColorFormat_DXT1);
    }
    void BM_ImageData_ConvertInPlace_DXT5(benchmark::State & a_State)
    {
        CompressInPlace(a_State, G::eEColorFormat_DXT5);
    }
    void BM_Baseline_DecodeDXT1(benchmark::State & a_State)
    {
        DecodeBaseline(a_State, D3DFMT_DXT1);
    }
    void BM_Baseline_DecodeDXT5(benchmark::State & a_State)
    {
        DecodeBaseline(a_State, D3DFMT_DXT5);
    }
    void BM_Baseline_CopySource(benchmark::State & a_State)
    {
        std::vector<TSU8> const & arrSource = SourcePixels();
        std::vector<TSU8>         arrOut(arrSource.size());
        for (auto _ : a_State)
        {
            std::memcpy(arrOut.data(), arrSource.data(), arrSource.size());
            benchmark::DoNotOptimize(arrOut.data());
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations()) * static_cast<TSI64>(arrSource.size()));
    }

    // A 2048 x 2048 DXT1 DDS file with all its levels down to 4 x 4.
    std::vector<TSU8> const & LargeDDS()
    {
        static std::vector<TSU8> const s_arrBytes = []
        {
            d3d9::image::SFile File;
            File.m_Info.m_u32Width = File.m_Info.m_u32Height = 2048;
            // Has to match the loop below: level 9 is 2048 >> 9 = 4 pixels a side, a single block.
            File.m_Info.m_u32Levels                          = 10;
            File.m_Info.m_enuFormat                          = D3DFMT_DXT1;
            File.m_Info.m_enuFile                            = d3d9::image::EFile::DDS;
            for (TSU32 l = 0; l < 10; ++l)
            {
                d3d9::image::SPicture Picture;
                Picture.m_enuFormat = D3DFMT_DXT1;
                Picture.m_u32Width = Picture.m_u32Height = 2048 >> l;
                if (!Picture.Allocate())
                    std::abort();
                // An arbitrary pattern will do, since every 8 bytes form a valid DXT1 block;
                // adding l makes the levels differ.
                for (std::size_t i = 0; i < Picture.m_arrOwn.size(); ++i)
                    Picture.OwnBits()[i] = static_cast<TSU8>(i * 31 + l);
                // Moves the pixel buffer into the file instead of copying it; Picture is not used
                // again.
                File.m_arrPictures.push_back(std::move(Picture));
            }
            std::vector<TSU8> arrBytes;
            if (!d3d9::image::WriteDDS(File, arrBytes))
                std::abort();
            return arrBytes;
        }();
        return s_arrBytes;
    }

    // a_u8Skip is the number of largest levels left out. Skipping 2 starts at 512 x 512 and leaves
    // 174,760 of the 2,796,200 bytes of block data. The file is built before the loop, so the
    // first iteration does not pay for it.
    void LoadSkipping(benchmark::State & a_State, TSU8 a_u8Skip)
    {
        SImageBenchDevice const   Device;
        std::vector<TSU8> const & arrBytes = LargeDDS();
        for (auto _ : a_State)
        {
            eCGfxImageData Image;
            if (Image.CreateImageFromMemoryExt(G::eEPoolType_Managed, -1, arrBytes.data(),
                                               static_cast<TSU32>(arrBytes.size()), a_u8Skip) != bEResult_Ok)
                std::abort();
            benchmark::DoNotOptimize(Image.GetAPIObject());
            a_State.PauseTiming();
            // Releases the texture while the clock is stopped, so the measured time is the load
            // and not the cleanup.
            Image.Destroy();
            a_State.ResumeTiming();
        }
    }

    void BM_ImageData_CreateImageFromMemoryExt_Skip2(benchmark::State & a_State)
    {
        LoadSkipping(a_State, 2);
    }
    void BM_Baseline_CreateImageFromMemoryExt_Skip0(benchmark::State & a_State)
    {
        LoadSkipping(a_State, 0);
    }
} // namespace

// Registration works outside the unnamed namespace because its names remain visible in this file.
// The unit changes only how the times are reported.
BENCHMARK(BM_ImageData_ConvertInPlace_DXT1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageData_ConvertInPlace_DXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_DecodeDXT1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_DecodeDXT5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CopySource)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageData_CreateImageFromMemoryExt_Skip2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CreateImageFromMemoryExt_Skip0)->Unit(benchmark::kMillisecond);

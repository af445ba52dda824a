// The software surface and the GDI device against the plain work underneath:
// filling and copying a 1920 x 1080 surface against memset and memcpy of the
// same bytes, drawing 10,000 characters against measuring them alone, and
// font lookups in the device's cache of 200 fonts against a linear scan with
// 92-byte compares and a std::unordered_map keyed by the same bytes.

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "panelkit/ts_gdidevice.h"
#include "platform/softgdi/ts_softgdi.h"

namespace
{
    constexpr TSI32       Width = 1920, Height = 1080;
    constexpr std::size_t PixelBytes = static_cast<std::size_t>(Width) * Height * sizeof(TSU32);

    void BM_SoftGdi_FillRect_1080p(benchmark::State & a_State)
    {
        SoftSurface Surface(Width, Height);
        HBRUSH      hBrush = softgdi::CreateSolidBrush(RGB(255, 255, 255));
        tagRECT     Rect   = {0, 0, Width, Height};
        for (auto _ : a_State)
        {
            softgdi::FillRect(Surface.GetHDC(), &Rect, hBrush);
            benchmark::ClobberMemory();
        }
        softgdi::DeleteObject(hBrush);
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations() * PixelBytes));
    }
    BENCHMARK(BM_SoftGdi_FillRect_1080p)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_Memset_1080p(benchmark::State & a_State)
    {
        std::vector<TSU32> arrPixels(static_cast<std::size_t>(Width) * Height);
        for (auto _ : a_State)
        {
            std::memset(arrPixels.data(), 0xFF, PixelBytes);
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations() * PixelBytes));
    }
    BENCHMARK(BM_Baseline_Memset_1080p)->Unit(benchmark::kMicrosecond);

    // Argument 1: the same size; 2: a quarter-size source stretched twice.
    void BM_SoftGdi_StretchBlt_1080p(benchmark::State & a_State)
    {
        TSI32       iScale = static_cast<TSI32>(a_State.range(0));
        SoftSurface Target(Width, Height), Source(Width / iScale, Height / iScale, 0xFF336699);
        for (auto _ : a_State)
        {
            softgdi::StretchBlt(Target.GetHDC(), 0, 0, Width, Height, Source.GetHDC(), 0, 0, Width / iScale,
                                Height / iScale, SRCCOPY);
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations() * PixelBytes));
    }
    BENCHMARK(BM_SoftGdi_StretchBlt_1080p)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_Memcpy_1080p(benchmark::State & a_State)
    {
        std::vector<TSU32> arrTarget(static_cast<std::size_t>(Width) * Height),
            arrSource(static_cast<std::size_t>(Width) * Height, 0xFF336699);
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), arrSource.data(), PixelBytes);
            benchmark::ClobberMemory();
        }
        a_State.SetBytesProcessed(static_cast<TSI64>(a_State.iterations() * PixelBytes));
    }
    BENCHMARK(BM_Baseline_Memcpy_1080p)->Unit(benchmark::kMicrosecond);

    // 10,000 characters of words, wrapped into the surface's width.
    std::u16string Words()
    {
        std::u16string strText;
        char const *   apcWords[] = {"Frames", "scroll", "bars", "and", "the", "software", "surface", "draw", "text"};
        for (TSI32 i = 0; strText.size() < 10000; ++i)
        {
            for (char const * p = apcWords[i % 9]; *p; ++p)
                strText.push_back(static_cast<char16_t>(*p));
            strText.push_back(u' ');
        }
        strText.resize(10000);
        return strText;
    }

    void Text(benchmark::State & a_State, TSU32 a_u32Extra)
    {
        SoftSurface    Surface(Width, Height, 0xFFFFFFFF);
        LOGFONTW       Font    = CRKGdiDevice::DefaultFontRecord();
        HFONT          hFont   = softgdi::CreateFontIndirectW(&Font);
        HGDIOBJ        hStock  = softgdi::SelectObject(Surface.GetHDC(), hFont);
        std::u16string strText = Words();
        softgdi::SetBkMode(Surface.GetHDC(), TRANSPARENT);
        for (auto _ : a_State)
        {
            tagRECT Rect = {0, 0, Width, Height};
            benchmark::DoNotOptimize(softgdi::DrawTextW(Surface.GetHDC(), strText.c_str(),
                                                        static_cast<TSI32>(strText.size()), &Rect,
                                                        DT_WORDBREAK | DT_NOPREFIX | a_u32Extra));
            benchmark::ClobberMemory();
        }
        softgdi::SelectObject(Surface.GetHDC(), hStock);
        softgdi::DeleteObject(hFont);
        a_State.SetItemsProcessed(static_cast<TSI64>(a_State.iterations() * strText.size()));
    }

    void BM_SoftGdi_DrawText_10000(benchmark::State & a_State)
    {
        Text(a_State, 0);
    }
    BENCHMARK(BM_SoftGdi_DrawText_10000)->Unit(benchmark::kMicrosecond);

    void BM_Baseline_MeasureText_10000(benchmark::State & a_State)
    {
        Text(a_State, DT_CALCRECT);
    }
    BENCHMARK(BM_Baseline_MeasureText_10000)->Unit(benchmark::kMicrosecond);

    // 200 font descriptions that differ in height and face.
    std::vector<LOGFONTW> Fonts()
    {
        std::vector<LOGFONTW> arrFonts;
        for (TSI32 i = 0; i < 200; ++i)
        {
            LOGFONTW Font      = CRKGdiDevice::DefaultFontRecord();
            Font.lfHeight      = -(8 + i % 40);
            Font.lfFaceName[0] = static_cast<TSWChar>(u'A' + i / 40);
            arrFonts.push_back(Font);
        }
        return arrFonts;
    }

    void BM_GdiDevice_CreateFontW_200Cached(benchmark::State & a_State)
    {
        CRKGdiDevice * pDevice = g_RKNewObject<CRKGdiDevice>();
        pDevice->AddRef();
        std::vector<LOGFONTW>      arrFonts = Fonts();
        std::vector<IRKGuiFont2 *> arrHeld;
        for (LOGFONTW const & Font : arrFonts)
            arrHeld.push_back(pDevice->CreateFontW(Font));
        std::size_t Index = 0;
        for (auto _ : a_State)
        {
            IRKGuiFont2 * pFont = pDevice->CreateFontW(arrFonts[Index++ % arrFonts.size()]);
            benchmark::DoNotOptimize(pFont);
            pFont->Release();
        }
        for (IRKGuiFont2 * pFont : arrHeld)
            pFont->Release();
        pDevice->Release();
    }
    BENCHMARK(BM_GdiDevice_CreateFontW_200Cached);

    using SKey = std::array<TSU8, sizeof(LOGFONTW)>;
    SKey KeyOf(LOGFONTW const & a_Font)
    {
        SKey Key;
        std::memcpy(Key.data(), &a_Font, Key.size());
        return Key;
    }

    void BM_Baseline_LinearScan_200(benchmark::State & a_State)
    {
        std::vector<LOGFONTW> arrFonts = Fonts();
        std::vector<SKey>     arrCache;
        for (LOGFONTW const & Font : arrFonts)
            arrCache.push_back(KeyOf(Font));
        std::size_t Index = 0;
        for (auto _ : a_State)
        {
            LOGFONTW const & Font  = arrFonts[Index++ % arrFonts.size()];
            std::size_t      Found = 0;
            for (std::size_t i = 0; i < arrCache.size(); ++i)
                if (std::memcmp(arrCache[i].data(), &Font, sizeof(LOGFONTW)) == 0)
                {
                    Found = i;
                    break;
                }
            benchmark::DoNotOptimize(Found);
        }
    }
    BENCHMARK(BM_Baseline_LinearScan_200);

    void BM_Baseline_UnorderedMap_200(benchmark::State & a_State)
    {
        struct SHash
        {
            std::size_t operator()(SKey const & a_Key) const
            {
                return std::hash<std::string_view>()(
                    std::string_view(reinterpret_cast<char const *>(a_Key.data()), a_Key.size()));
            }
        };
        std::vector<LOGFONTW>                        arrFonts = Fonts();
        std::unordered_map<SKey, std::size_t, SHash> mapCache;
        for (std::size_t i = 0; i < arrFonts.size(); ++i)
            mapCache.emplace(KeyOf(arrFonts[i]), i);
        std::size_t Index = 0;
        for (auto _ : a_State)
        {
            auto It = mapCache.find(KeyOf(arrFonts[Index++ % arrFonts.size()]));
            benchmark::DoNotOptimize(It->second);
        }
    }
    BENCHMARK(BM_Baseline_UnorderedMap_200);
} // namespace

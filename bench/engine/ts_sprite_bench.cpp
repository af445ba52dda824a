// The GUI's drawing path on the Direct3D stand-in: sprite quads batched and
// flushed, text measured through a system font, and glyphs rasterised and
// packed into sheets; each against the raw work it stands for.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gui/ts_font.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/core/ts_componenttable.h"

namespace
{
    // Prepares a small graphics environment and times sprites, text measuring and font building in
    // it. SSpriteScene sets the engine's static state, creates the mixer and opens the device's
    // scene; its destructor undoes this, so only one such scene may exist at a time. The
    // benchmarks create their sprite or font after the scene, so that it is destroyed first, and
    // they test m_pGfx before drawing. The baselines need no scene and work on plain vectors and
    // maps.
    class CBenchSpriteContexts : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Gives access to the application's static flag, so the scene can mark the engine as
    // initialised without creating an application.
    class eCBenchSpriteApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The device and the graphics module with its mixer, inside a scene.
    struct SSpriteScene
    {
        // The flag, device pointer and open scene come before the graphics admin, and the mixer is
        // created only once that admin is registered. Without a device the constructor returns
        // early and m_pGfx stays null, which is how callers detect the failure.
        SSpriteScene()
        {
            if (!m_Device.m_pDevice)
                return;
            eCBenchSpriteApplication::SetInitialised(TSTrue);
            CBenchSpriteContexts::SetDevice(m_Device.m_pDevice);
            m_Device.m_pDevice->GetHandle()->BeginScene();
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
        }
        // Takes things down while what they depend on still stands: images first, then the mixer,
        // then the device's scene and the static pointer, and the admin last. Each step is
        // guarded, so a scene without a device is destroyed correctly too. The device itself goes
        // after this body, as a member.
        ~SSpriteScene()
        {
            for (eCGfxImageData * pImage : m_arrImages)
                pImage->ReleaseReference();
            if (m_pGfx)
                m_pGfx->GetAccessToMixer().Destroy();
            if (m_Device.m_pDevice)
            {
                m_Device.m_pDevice->GetHandle()->EndScene();
                CBenchSpriteContexts::SetDevice(nullptr);
            }
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchSpriteApplication::SetInitialised(TSFalse);
        }
        // The destructor releases raw pointers, so a copied scene would release them a second
        // time.
        SSpriteScene(SSpriteScene const &)             = delete;
        SSpriteScene & operator=(SSpriteScene const &) = delete;

        // The scene keeps the image's only reference taken here and releases it in its destructor,
        // so callers must neither release the image nor use it after the scene is gone.
        eCGfxImageData * Image(TSU32 a_u32Size)
        {
            eCGfxShared::eSGfxLayersDesc Desc;
            Desc.m_u32Width         = a_u32Size;
            Desc.m_u32Height        = a_u32Size;
            Desc.m_u32MipLevels     = 1;
            Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
            Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
            eCGfxImageData * pImage = new eCGfxImageData;
            pImage->Create(Desc);
            m_arrImages.push_back(pImage);
            return pImage;
        }

        SBenchDevice                  m_Device;
        eCGfxAdmin *                  m_pGfx = nullptr;
        std::vector<eCGfxImageData *> m_arrImages;
    };

    // Not divided by a size scale, so the 10k in the benchmark names holds as it stands.
    constexpr TSI32 s_iQuads = 10000;

    // Without sorting every sprite is a batch of its own (a draw call per
    // texture change); sorted by texture the four images make four.
    void DrawQuadAndFlush(benchmark::State & a_State, TSU32 a_u32Begin)
    {
        SSpriteScene Scene;
        if (!Scene.m_pGfx)
        {
            a_State.SkipWithError("no device");
            return;
        }
        eCGfxImageData * arrImages[4] = {Scene.Image(32), Scene.Image(32), Scene.Image(32), Scene.Image(32)};
        eCSprite         Sprite;
        // Begin and End stand outside the timed loop, so only the queueing of quads and the flush
        // are measured. If Begin fails, the scene's destructor still cleans up.
        if (!Sprite.Begin(a_u32Begin))
        {
            a_State.SkipWithError("the sprite did not begin");
            return;
        }
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iQuads; ++i)
            {
                // Quads lie on a grid of 100 columns in steps of 8 by 6, and at 32 by 32 they
                // overlap their neighbours. Quad 205 starts at x = 5 * 8 = 40, y = 2 * 6 = 12 and
                // uses image 205 % 4 = 1. The image changes with every quad.
                TSI32 const iX = (i % 100) * 8, iY = (i / 100) * 6;
                Sprite.DrawQuad(arrImages[i % 4], nullptr, tagRECT{iX, iY, iX + 32, iY + 32}, 0xFFFFFFFF, 0);
            }
            Sprite.Flush();
        }
        Sprite.End();
        a_State.SetItemsProcessed(a_State.iterations() * s_iQuads);
    }

    void BM_Sprite_DrawQuadAndFlush10k(benchmark::State & a_State)
    {
        DrawQuadAndFlush(a_State, 0);
    }
    BENCHMARK(BM_Sprite_DrawQuadAndFlush10k);

    void BM_Sprite_DrawQuadAndFlush10k_TextureSorted(benchmark::State & a_State)
    {
        DrawQuadAndFlush(a_State, eCSprite::eEBeginFlag_SortTexture);
    }
    BENCHMARK(BM_Sprite_DrawQuadAndFlush10k_TextureSorted);

    // The raw fill: the same 40,000 vertices into a vector, and the count of
    // texture changes that would end a batch.
    void BM_Baseline_VertexFillCountTextures10k(benchmark::State & a_State)
    {
        std::vector<eCSpriteMesh::SVertex> arrVertices;
        int                                aiImages[4] = {0, 1, 2, 3};
        for (auto _ : a_State)
        {
            // Keeps the capacity, so only the first iteration pays for the vector's growth.
            arrVertices.clear();
            int   iChanges = 0;
            int * pLast    = nullptr;
            for (TSI32 i = 0; i < s_iQuads; ++i)
            {
                // The image differs from the last one at every quad, and pLast starts as null, so
                // the count ends at 10,000.
                int * pImage = &aiImages[i % 4];
                iChanges += pImage != pLast;
                pLast          = pImage;
                TSF32 const fX = static_cast<TSF32>((i % 100) * 8), fY = static_cast<TSF32>((i / 100) * 6);
                arrVertices.push_back({fX, fY, 0.0f, 0xFFFFFFFF, 0.0f, 0.0f});
                arrVertices.push_back({fX + 32, fY, 0.0f, 0xFFFFFFFF, 1.0f, 0.0f});
                arrVertices.push_back({fX + 32, fY + 32, 0.0f, 0xFFFFFFFF, 1.0f, 1.0f});
                arrVertices.push_back({fX, fY + 32, 0.0f, 0xFFFFFFFF, 0.0f, 1.0f});
            }
            benchmark::DoNotOptimize(arrVertices.data());
            benchmark::DoNotOptimize(iChanges);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iQuads);
    }
    BENCHMARK(BM_Baseline_VertexFillCountTextures10k);

    LOGFONTW BenchFace(char16_t const * a_pFace)
    {
        LOGFONTW Log = {};
        // A negative height asks Windows for a character height of 14 rather than a cell height.
        Log.lfHeight = -14;
        // Copies up to the terminator, which the zeroed structure already supplies. The name must
        // stay below the 32 characters of lfFaceName, as no length is checked.
        for (TSI32 i = 0; a_pFace[i]; ++i)
            Log.lfFaceName[i] = a_pFace[i];
        return Log;
    }

    // 2,000 characters of words from 2 to 9 letters.
    std::u16string Paragraph()
    {
        std::u16string strText;
        for (TSU32 i = 0; strText.size() < 2000; ++i)
        {
            // Word lengths vary with i: 2, 9, 8 letters for the first three words. Nothing is
            // random, so each call returns the same text.
            TSU32 const u32Letters = 2 + (i * 7) % 8;
            for (TSU32 j = 0; j < u32Letters; ++j)
                strText.push_back(static_cast<char16_t>(u'a' + (i * 3 + j * 5) % 26));
            strText.push_back(u' ');
        }
        // The last word and its space may run past the limit, so the text is cut to exactly 2,000
        // characters.
        strText.resize(2000);
        return strText;
    }

    void BM_TextRenderer_CalcTextRect2000(benchmark::State & a_State)
    {
        SSpriteScene Scene;
        eCFont       Font;
        if (!Scene.m_pGfx || !Font.Create(BenchFace(u"Courier")))
        {
            a_State.SkipWithError("no device or font");
            return;
        }
        std::u16string const strText = Paragraph();
        // Loads the glyphs before the timing, so the loop measures the layout and not the
        // rasterising.
        Font.PreloadTextW(strText.c_str(), -1);
        TSI32 iHeight = 0;
        for (auto _ : a_State)
        {
            // Set up anew each time, because the call receives the rectangle by pointer; the width
            // of 300 leaves the long text many line breaks' worth of overflow.
            tagRECT Rect = {0, 0, 300, 0};
            iHeight      = Font.CalcTextRectW(strText.c_str(), -1, &Rect, 0, nullptr, nullptr);
            benchmark::DoNotOptimize(Rect);
        }
        a_State.counters["height"] = iHeight;
        a_State.SetItemsProcessed(a_State.iterations() * 2000);
    }
    BENCHMARK(BM_TextRenderer_CalcTextRect2000);

    // The raw sum of the advances from a map of characters.
    void BM_Baseline_SumAdvancesUnorderedMap2000(benchmark::State & a_State)
    {
        std::u16string const              strText = Paragraph();
        std::unordered_map<char16_t, int> mapAdvances;
        // Every character of the text gets an entry, so the find in the timed loop never returns
        // end() and can be dereferenced unchecked.
        for (char16_t c : strText)
            mapAdvances[c] = c == u' ' ? 5 : 9;
        for (auto _ : a_State)
        {
            int iSum = 0;
            for (char16_t c : strText)
                iSum += mapAdvances.find(c)->second;
            benchmark::DoNotOptimize(iSum);
        }
        a_State.SetItemsProcessed(a_State.iterations() * 2000);
    }
    BENCHMARK(BM_Baseline_SumAdvancesUnorderedMap2000);

    // Every character the fallback face covers.
    std::u16string CoveredCharacters()
    {
        std::u16string strText;
        // Both ends are included. a_Last must be below 0xFFFF, or c would wrap to 0 and the loop
        // would not end. The four ranges give 94 + 95 + 128 + 57 = 374 characters.
        auto           Range = [&](char16_t a_First, char16_t a_Last)
        {
            for (char16_t c = a_First; c <= a_Last; ++c)
                strText.push_back(c);
        };
        Range(0x21, 0x7E);
        Range(0xA1, 0xFF);
        Range(0x100, 0x17F);
        Range(0x391, 0x3C9);
        return strText;
    }

    void BM_Font_CreateAndPreloadCovered(benchmark::State & a_State)
    {
        SSpriteScene         Scene;
        std::u16string const strText = CoveredCharacters();
        eCFont               Font;
        if (!Scene.m_pGfx)
        {
            a_State.SkipWithError("no device");
            return;
        }
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // Each iteration must start without glyphs or sheets, or the preload would find its
            // work done. The clearing itself is not timed.
            Font.Destroy();
            a_State.ResumeTiming();
            Font.Create(BenchFace(u"Kalder Sans"));
            Font.PreloadTextW(strText.c_str(), -1);
        }
        // The font of the last iteration is still alive here, so the counters describe one
        // complete build.
        a_State.counters["glyphs"] = Font.GetGlyphCount();
        a_State.counters["sheets"] = Font.GetSheets().GetSheetCount();
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<TSI64>(strText.size()));
    }
    BENCHMARK(BM_Font_CreateAndPreloadCovered);

    // The coverage bytes of the same glyphs copied as they are.
    void BM_Baseline_MemcpyCoverage(benchmark::State & a_State)
    {
        std::u16string const strText = CoveredCharacters();
        // One 8 x 16 black box per glyph, rows padded to 4 bytes: what the
        // rasteriser hands over at this size.
        std::vector<TSU8> arrSource(strText.size() * 8 * 16, 0x20);
        std::vector<TSU8> arrSheet(256 * 256 * 4);
        for (auto _ : a_State)
        {
            // Each glyph takes 128 bytes, one after another. The remainder keeps the whole copy
            // inside the sheet; the last glyph starts at 373 * 128 = 47,744, so it never wraps at
            // this count.
            for (std::size_t i = 0; i < strText.size(); ++i)
                std::memcpy(arrSheet.data() + (i * 128) % (arrSheet.size() - 128), arrSource.data() + i * 128, 128);
            benchmark::DoNotOptimize(arrSheet.data());
        }
        a_State.SetItemsProcessed(a_State.iterations() * static_cast<TSI64>(strText.size()));
    }
    BENCHMARK(BM_Baseline_MemcpyCoverage);
} // namespace

// The GUI font cache's look-up of deferred fonts by name against a hash map
// of lower-cased strings, and a fixed bitmap font's line of text through the
// text renderer against a loop of the same cells drawn with DrawQuad.

#include <benchmark/benchmark.h>

#include <cctype>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/resources/font/ts_guibitmapfont2.h"
#include "engine/components/gui/resources/font/ts_guifontcache2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_componenttable.h"

namespace
{
    // Times two font paths against plain counterparts: finding deferred fonts by name against a
    // hash map, and drawing a line of text against drawing its cells one by one. Both look-up
    // benchmarks walk the names of FontNames in the same order. Both drawing benchmarks take their
    // font from SFontScene, which sets process-wide statics while it lives, and their characters
    // from LineText. The sprite has to be begun after the scene is ready and ended before the
    // scene goes; only the loop over the benchmark state is timed.
    constexpr TSI32 s_iFontNames = 5000;

    // "Font_0042" and the like, every second one in upper case.
    std::vector<std::string> FontNames()
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < s_iFontNames; ++i)
        {
            // Without padding, i = 42 gives Font_42 and i = 43 gives FONT_43, so all 5,000 names
            // stay distinct when case is ignored.
            std::string strName = "Font_" + std::to_string(i);
            if (i % 2)
                for (char & c : strName)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            arrNames.push_back(strName);
        }
        return arrNames;
    }

    void BM_GuiFontCache_QueryFont5k(benchmark::State & a_State)
    {
        eCGuiFontCache2                   Cache;
        std::vector<std::string> const    arrNames = FontNames();
        // One reference per name is held for the whole run. The Release in the timed loop
        // therefore does not give up the last reference to a font, and the loop measures finding
        // existing entries, not creating and destroying them.
        std::vector<eCDeferredGuiFont2 *> arrHeld;
        for (std::string const & strName : arrNames)
            arrHeld.push_back(Cache.QueryFont(strName.c_str()));
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            for (TSI32 i = 0; i < s_iFontNames; ++i)
            {
                // A stride of 7 shares no factor with 5,000, so each pass visits every name once
                // but out of order: i = 715 gives 5005 % 5000 = 5. The query hands out a
                // reference, so its release belongs to the measured cost.
                eCDeferredGuiFont2 * pFont = Cache.QueryFont(arrNames[(i * 7) % s_iFontNames].c_str());
                iFound += pFont != nullptr;
                pFont->Release();
            }
            benchmark::DoNotOptimize(iFound);
        }
        // The held references are given back before the cache, a local declared earlier, is
        // destroyed.
        for (eCDeferredGuiFont2 * pFont : arrHeld)
            pFont->Release();
        a_State.SetItemsProcessed(a_State.iterations() * s_iFontNames);
    }
    BENCHMARK(BM_GuiFontCache_QueryFont5k);

    void BM_Baseline_UnorderedMapLowerFind5k(benchmark::State & a_State)
    {
        auto Lower = [](std::string a_strText)
        {
            for (char & c : a_strText)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return a_strText;
        };
        std::vector<std::string> const          arrNames = FontNames();
        std::unordered_map<std::string, void *> mapNames;
        for (std::string const & strName : arrNames)
            mapNames[Lower(strName)] = &mapNames;
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            // Every name is present, so this counts 5,000 hits per pass. Lower works on a copy,
            // which makes copying and lower-casing part of each timed look-up.
            for (TSI32 i = 0; i < s_iFontNames; ++i)
                iFound += mapNames.find(Lower(arrNames[(i * 7) % s_iFontNames])) != mapNames.end();
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iFontNames);
    }
    BENCHMARK(BM_Baseline_UnorderedMapLowerFind5k);

    // --- drawing ---------------------------------------------------------------------------

    class CBenchFontContexts : public eCGfxContextAdmin
    {
    public:
        // The static device pointer is shared by the whole process; the scene's destructor has to
        // clear it before the device member is destroyed.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchFontApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The device, the graphics and resource modules inside a scene, and a
    // fixed bitmap font of 8 × 8 cells on a 128 × 128 texture.
    struct SFontScene
    {
        SFontScene()
        {
            // Leaving early keeps m_bReady false and the later pointers null, which the destructor
            // checks one by one.
            if (!m_Device.m_pDevice)
                return;
            eCBenchFontApplication::SetInitialised(TSTrue);
            CBenchFontContexts::SetDevice(m_Device.m_pDevice);
            m_Device.m_pDevice->GetHandle()->BeginScene();
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pResources = std::make_unique<eCResourceModule2>();
            m_pResources->Initialize();
            m_pFont = new eCFixedGuiBitmapFont2;
            if (!m_pFont->CreateTexture(128, 128, 0xFFFFFFFF))
                return;
            // Cells of 8 by 8 on a 128 by 128 texture make 16 columns and 16 rows, 256 cells in
            // all, the same layout the baseline computes by hand.
            m_pFont->SetCharSize(bCPoint(8, 8));
            // Set as the very last step, so that a missing device or a failed texture leaves the
            // scene marked as unusable.
            m_bReady = true;
        }
        ~SFontScene()
        {
            // The font goes before the modules it was created under, and the mixer is destroyed
            // before the scene ends. The initialised flag is cleared on every path, even if the
            // constructor stopped at once.
            if (m_pFont)
                m_pFont->Release();
            if (m_pResources)
                m_pResources->Shutdown();
            m_pResources.reset();
            if (m_pGfx)
                m_pGfx->GetAccessToMixer().Destroy();
            if (m_Device.m_pDevice)
            {
                m_Device.m_pDevice->GetHandle()->EndScene();
                CBenchFontContexts::SetDevice(nullptr);
            }
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchFontApplication::SetInitialised(TSFalse);
        }
        SFontScene(SFontScene const &)             = delete;
        SFontScene & operator=(SFontScene const &) = delete;

        // As the first member it is destroyed last, after the destructor's body has ended the
        // scene on it.
        SBenchDevice                       m_Device;
        eCGfxAdmin *                       m_pGfx = nullptr;
        std::unique_ptr<eCResourceModule2> m_pResources;
        eCFixedGuiBitmapFont2 *            m_pFont  = nullptr;
        bool                               m_bReady = false;
    };

    constexpr TSI32 s_iLineChars = 1000;

    std::vector<TSWChar> LineText()
    {
        std::vector<TSWChar> arrText;
        // The letters run from A to Z and start over, so i = 27 gives B. The closing zero makes
        // 1,001 elements, while the callers count only the 1,000 characters.
        for (TSI32 i = 0; i < s_iLineChars; ++i)
            arrText.push_back(static_cast<TSWChar>('A' + i % 26));
        arrText.push_back(0);
        return arrText;
    }

    void BM_FixedGuiBitmapFont_DrawLine1000(benchmark::State & a_State)
    {
        SFontScene Scene;
        eCSprite   Sprite;
        if (!Scene.m_bReady || !Sprite.Begin(0))
        {
            a_State.SkipWithError("no device or no font");
            return;
        }
        std::vector<TSWChar> const arrText = LineText();
        eIGuiFont2 *               pFont   = Scene.m_pFont;
        for (auto _ : a_State)
        {
            // The rectangle is rebuilt in each pass because the call gets its address and could
            // change it. Its width of 8008 leaves one spare cell beyond the 8000 pixels that 1,000
            // cells of 8 need.
            tagRECT Rect = {0, 0, 8 * s_iLineChars + 8, 16};
            pFont->DrawTextW(&Sprite, arrText.data(), s_iLineChars, &Rect, 0x20, 0xFFFFFFFF, 0, nullptr, nullptr);
            Sprite.Flush();
        }
        Sprite.End();
        a_State.SetItemsProcessed(a_State.iterations() * s_iLineChars);
    }
    BENCHMARK(BM_FixedGuiBitmapFont_DrawLine1000);

    void BM_Baseline_SpriteDrawQuadCells1000(benchmark::State & a_State)
    {
        SFontScene Scene;
        eCSprite   Sprite;
        if (!Scene.m_bReady || !Sprite.Begin(0))
        {
            a_State.SkipWithError("no device or no font");
            return;
        }
        std::vector<TSWChar> const arrText = LineText();
        // The texture is fetched once, so the baseline times only the cell arithmetic, the quads
        // and the flush.
        eCGfxImageData *           pData   = Scene.m_pFont->QueryImageData(true);
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iLineChars; ++i)
            {
                // The low byte picks one of the 256 cells: the remainder by 16 is the column and
                // the quotient the row. The letter A is 65, column 1 and row 4, so its cell is 8,
                // 32, 16, 40.
                TSI32 const   iIndex = arrText[static_cast<std::size_t>(i)] & 0xFF;
                tagRECT const Cell   = {(iIndex % 16) * 8, (iIndex / 16) * 8, (iIndex % 16) * 8 + 8,
                                        (iIndex / 16) * 8 + 8};
                // Character i lands at x = i * 8 with no gaps, so the last quad ends at 8000.
                Sprite.DrawQuad(pData, &Cell, tagRECT{i * 8, 0, i * 8 + 8, 8}, 0xFFFFFFFF, 27);
            }
            Sprite.Flush();
        }
        Sprite.End();
        a_State.SetItemsProcessed(a_State.iterations() * s_iLineChars);
    }
    BENCHMARK(BM_Baseline_SpriteDrawQuadCells1000);
} // namespace

// The GUI bitmap cache's look-up by name against a hash map of lower-cased
// strings, an image list's image drawn through a proxy's deferred bitmap
// against the sprite's own DrawQuad, and an image collection's image in the
// last of 20 layers against the same image drawn by its layer.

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
#include "engine/components/gui/resources/ts_guibitmapcache2.h"
#include "engine/components/gui/resources/ts_guiimagecollection2.h"
#include "engine/components/gui/resources/ts_guiimagelist2.h"
#include "engine/components/gui/ts_sprite.h"
#include "engine/components/resource/ts_resourcemodule2.h"
#include "engine/core/ts_componenttable.h"

namespace
{
    // Sets up paired benchmarks: each cache or list path is timed against a baseline that does the
    // same work with plain means. The look-up pair shares Names and Queries, so both sides see
    // identical strings. The drawing pairs share SGuiScene, which puts device, modules, cache and
    // image list in place through process-wide statics, and Target, which places the quads. A
    // drawing benchmark builds the scene, begins the sprite, draws and flushes inside the timed
    // loop, then ends the sprite before the scene is torn down. Setup stays outside the loop and
    // is not timed.
    constexpr TSI32 s_iNames = 10000;

    // "Icon_0042.TGA" and the like; every second name in mixed case, the
    // queries alternate between listed and unlisted names.
    std::vector<std::string> Names(char const * a_pcPrefix)
    {
        // The number is not padded: with the prefix Icon_, i = 42 gives Icon_42.tga and i = 43
        // gives ICON_43.TGA. No two names differ by case alone, so lower-casing them still leaves
        // 10,000 distinct keys.
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < s_iNames; ++i)
        {
            std::string strName = a_pcPrefix + std::to_string(i) + ".tga";
            if (i % 2)
                for (char & c : strName)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            arrNames.push_back(strName);
        }
        return arrNames;
    }

    std::vector<std::string> Queries()
    {
        // Even positions ask for a listed name and odd ones for an unlisted name, so one pass has
        // 5,000 hits and 5,000 misses. Position 2 asks for Icon_14.tga, position 3 for
        // OTHER_3.TGA.
        std::vector<std::string> arrQueries;
        std::vector<std::string> arrListed = Names("Icon_");
        std::vector<std::string> arrOthers = Names("Other_");
        // The stride of 7 shares no factor with 10,000, so no listed name is asked for twice, and
        // the queries do not follow the order in which the names were added.
        for (TSI32 i = 0; i < s_iNames; ++i)
            arrQueries.push_back(i % 2 ? arrOthers[i] : arrListed[(i * 7) % s_iNames]);
        return arrQueries;
    }

    void BM_GuiBitmapCache_FindBitmap10k(benchmark::State & a_State)
    {
        eCGuiBitmapCache2 Cache;
        for (std::string const & strName : Names("Icon_"))
        {
            eCGuiTexture2 * pTexture      = new eCGuiTexture2;
            pTexture->AccessTextureName() = strName.c_str();
            Cache.AddBitmap(pTexture, eEGuiCache_None);
            // This gives back the creator's reference; from here on the texture's life is the
            // cache's business, and the look-ups below only compare the returned pointer with
            // null.
            pTexture->Release();
        }
        std::vector<std::string> const arrQueries = Queries();
        for (auto _ : a_State)
        {
            // The hit count is handed to DoNotOptimize so that the compiler cannot drop the
            // look-ups as unused.
            TSI32 iFound = 0;
            for (std::string const & strQuery : arrQueries)
                iFound += Cache.FindBitmap(strQuery.c_str()) != nullptr;
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNames);
    }
    BENCHMARK(BM_GuiBitmapCache_FindBitmap10k);

    void BM_Baseline_UnorderedMapLowerFind10k(benchmark::State & a_State)
    {
        // The text is taken by value, so every baseline query pays for a string copy as well as
        // the lower-casing, and the query list itself stays unchanged.
        auto Lower = [](std::string a_strText)
        {
            for (char & c : a_strText)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            return a_strText;
        };
        std::unordered_map<std::string, void *> mapNames;
        // The mapped pointer is a mere filler, since the benchmark tests only whether a key is
        // present.
        for (std::string const & strName : Names("Icon_"))
            mapNames[Lower(strName)] = &mapNames;
        std::vector<std::string> const arrQueries = Queries();
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            for (std::string const & strQuery : arrQueries)
                iFound += mapNames.find(Lower(strQuery)) != mapNames.end();
            benchmark::DoNotOptimize(iFound);
        }
        a_State.SetItemsProcessed(a_State.iterations() * s_iNames);
    }
    BENCHMARK(BM_Baseline_UnorderedMapLowerFind10k);

    // --- drawing ---------------------------------------------------------------------------

    class CBenchGuiContexts : public eCGfxContextAdmin
    {
    public:
        // Deriving from the admin gives access to its static device pointer. The pointer is shared
        // by the whole process, so a scene that sets it has to put it back to null before its
        // device goes away.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchGuiApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    // The device, the graphics module and the resource module, inside a
    // scene; an image list of 64 × 64 cut into 16 × 16 icons, cached as
    // permanent, and the deferred bitmap of one icon's name.
    struct SGuiScene
    {
        SGuiScene()
        {
            // A failed device leaves every later pointer null. The destructor tests each one, so a
            // half-built scene can be destroyed, and Ready then returns false.
            if (!m_Device.m_pDevice)
                return;
            // The flag and the device pointer are set before the graphics and resource modules are
            // built, and the scene is begun before the first bitmap is created.
            eCBenchGuiApplication::SetInitialised(TSTrue);
            CBenchGuiContexts::SetDevice(m_Device.m_pDevice);
            m_Device.m_pDevice->GetHandle()->BeginScene();
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pResources = std::make_unique<eCResourceModule2>();
            m_pResources->Initialize();
            m_pCache = std::make_unique<eCGuiBitmapCache2>();
            m_pList  = new eCGuiImageList2;
            if (!m_pList->CreateBitmap(64, 64, 0xFFFFFFFF))
                return;
            m_pList->AccessTextureName() = "Icons";
            // A 64 by 64 bitmap cut into 16 by 16 icons gives 4 by 4 = 16 images, so index 5 below
            // is in range.
            m_pList->GenerateImages(tagPOINT{16, 16});
            m_pList->GetImage(5)->AccessImageName() = "Sword";
            m_pCache->AddImageList(m_pList, eEGuiCache_Permanent);
            // The name is asked for in another case than the one it was given, so the scene
            // becomes ready only if the look-up ignores case.
            m_pDeferred = m_pCache->GetDeferredBitmap("SWORD");
        }
        ~SGuiScene()
        {
            // The scene's own references go first, then the cache, the resource module and the
            // mixer, nearly the reverse of the construction. The graphics admin is the exception:
            // it is released only after the scene has ended and the device pointer is null.
            if (m_pDeferred)
                m_pDeferred->Release();
            if (m_pList)
                m_pList->Release();
            m_pCache.reset();
            if (m_pResources)
                m_pResources->Shutdown();
            m_pResources.reset();
            if (m_pGfx)
                m_pGfx->GetAccessToMixer().Destroy();
            if (m_Device.m_pDevice)
            {
                m_Device.m_pDevice->GetHandle()->EndScene();
                CBenchGuiContexts::SetDevice(nullptr);
            }
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchGuiApplication::SetInitialised(TSFalse);
        }
        SGuiScene(SGuiScene const &)             = delete;
        SGuiScene & operator=(SGuiScene const &) = delete;

        // A deferred bitmap can exist without a bitmap behind it, so both are tested; otherwise a
        // benchmark could time draws that have no image.
        bool Ready() const { return m_pDeferred && m_pDeferred->GetBitmap(); }

        // Declared first and therefore destroyed last: the device outlives the other members as
        // well as the destructor's body.
        SBenchDevice                       m_Device;
        eCGfxAdmin *                       m_pGfx = nullptr;
        std::unique_ptr<eCResourceModule2> m_pResources;
        std::unique_ptr<eCGuiBitmapCache2> m_pCache;
        eCGuiImageList2 *                  m_pList     = nullptr;
        eCDeferredGuiBitmap2 *             m_pDeferred = nullptr;
    };

    constexpr TSI32 s_iDraws = 10000;

    tagRECT Target(TSI32 a_i)
    {
        // The quads form a grid of 100 columns, 8 pixels apart across and 6 down, so neighbouring
        // 16 by 16 quads overlap. For i = 250 the column is 50 and the row 2, which gives the
        // rectangle 400, 12, 416, 28.
        TSI32 const iX = (a_i % 100) * 8, iY = (a_i / 100) * 6;
        return tagRECT{iX, iY, iX + 16, iY + 16};
    }

    void BM_GuiImageList_DrawThroughDeferredBitmap10k(benchmark::State & a_State)
    {
        SGuiScene Scene;
        // The sprite is declared after the scene, so it is destroyed first, while the device still
        // exists. Keep this order.
        eCSprite  Sprite;
        if (!Scene.Ready() || !Sprite.Begin(0))
        {
            a_State.SkipWithError("no device or no image list");
            return;
        }
        eIGuiBitmap2 * pBitmap = Scene.m_pDeferred;
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iDraws; ++i)
                pBitmap->Draw(&Sprite, nullptr, Target(i), 0xFFFFFFFF, 0, 0.0f);
            // Flushing inside the loop charges each pass with its own 10,000 quads; the baseline
            // does the same, which keeps the two times comparable.
            Sprite.Flush();
        }
        Sprite.End();
        a_State.SetItemsProcessed(a_State.iterations() * s_iDraws);
    }
    BENCHMARK(BM_GuiImageList_DrawThroughDeferredBitmap10k);

    void BM_Baseline_SpriteDrawQuadSource10k(benchmark::State & a_State)
    {
        SGuiScene Scene;
        eCSprite  Sprite;
        if (!Scene.Ready() || !Sprite.Begin(0))
        {
            a_State.SkipWithError("no device or no image list");
            return;
        }
        // Image data and icon rectangle are fetched once before the loop, so the baseline times
        // only DrawQuad and the flush, with no name or image resolved per draw.
        eCGfxImageData * pData   = Scene.m_pList->QueryImageData(true);
        tagRECT const    rctIcon = Scene.m_pList->GetImage(5)->GetRectOnTexture();
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iDraws; ++i)
                Sprite.DrawQuad(pData, &rctIcon, Target(i), 0xFFFFFFFF, 0);
            Sprite.Flush();
        }
        Sprite.End();
        a_State.SetItemsProcessed(a_State.iterations() * s_iDraws);
    }
    BENCHMARK(BM_Baseline_SpriteDrawQuadSource10k);

    // A collection of 20 layers of 16 icons each, every layer over the
    // scene's list's texture size; the index names the last layer's fifth
    // icon.
    constexpr TSI32 s_iLayers = 20;

    eCGuiImageCollection2 * NewBenchCollection()
    {
        eCGuiImageCollection2 * pCollection = new eCGuiImageCollection2;
        for (TSI32 i = 0; i < s_iLayers; ++i)
        {
            eCGuiImageList2 * pLayer = pCollection->GetLayer(pCollection->AddLayer());
            // A failed bitmap ends the filling early and leaves fewer than 320 images. The callers
            // detect this through GetImageCount, and they own the returned reference in either
            // case.
            if (!pLayer->CreateBitmap(64, 64, 0xFFFFFFFF))
                break;
            pLayer->GenerateImages(tagPOINT{16, 16});
        }
        return pCollection;
    }

    void BM_GuiImageCollection_DrawLastLayer10k(benchmark::State & a_State)
    {
        SGuiScene               Scene;
        eCSprite                Sprite;
        eCGuiImageCollection2 * pCollection = NewBenchCollection();
        // 19 * 16 + 5 = 309: the collection has to map this running index to image 5 of layer 19,
        // which is the work measured against the baseline.
        TSI32 const             iIndex      = (s_iLayers - 1) * 16 + 5;
        if (!Scene.Ready() || pCollection->GetImageCount() != s_iLayers * 16 || !Sprite.Begin(0))
        {
            // The collection is a plain counted pointer, so each way out has to release it by
            // hand, and does so while the scene is still alive.
            pCollection->Release();
            a_State.SkipWithError("no device or no collection");
            return;
        }
        eIGuiImageList2 * pList = pCollection;
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iDraws; ++i)
                pList->Draw(&Sprite, iIndex, Target(i), 0xFFFFFFFF, 0, 0.0f);
            Sprite.Flush();
        }
        Sprite.End();
        pCollection->Release();
        a_State.SetItemsProcessed(a_State.iterations() * s_iDraws);
    }
    BENCHMARK(BM_GuiImageCollection_DrawLastLayer10k);

    void BM_Baseline_LayerDraw10k(benchmark::State & a_State)
    {
        SGuiScene               Scene;
        eCSprite                Sprite;
        eCGuiImageCollection2 * pCollection = NewBenchCollection();
        if (!Scene.Ready() || pCollection->GetImageCount() != s_iLayers * 16 || !Sprite.Begin(0))
        {
            pCollection->Release();
            a_State.SkipWithError("no device or no collection");
            return;
        }
        // The layer is looked up once outside the loop and is not released here; it is used only
        // while the collection is held.
        eIGuiImageList2 * pLayer = pCollection->GetLayer(s_iLayers - 1);
        for (auto _ : a_State)
        {
            for (TSI32 i = 0; i < s_iDraws; ++i)
                pLayer->Draw(&Sprite, 5, Target(i), 0xFFFFFFFF, 0, 0.0f);
            Sprite.Flush();
        }
        Sprite.End();
        pCollection->Release();
        a_State.SetItemsProcessed(a_State.iterations() * s_iDraws);
    }
    BENCHMARK(BM_Baseline_LayerDraw10k);
} // namespace

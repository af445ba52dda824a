// The source filters' per-frame work on the recording stand-in (drawing in
// software off, so the filters' own work is measured): the shadow mask over
// four splits, a terrain map and 48 cells against appending as many draw
// records to a vector; the random texture of 512 x 512 without mip maps
// against filling as many words from std::mt19937; the scene filter's
// non-HDR copy of a 1280 x 720 frame against a memcpy of its pixels.

#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/illumination/ts_cascadeshadowmap.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_shadowmapdirectionallight2.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefilterscene.h"
#include "engine/components/imagefilter/ts_imagefiltershadowmask.h"
#include "engine/components/imagefilter/ts_imagefiltertexture.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_componenttable.h"
#include "engine/core/ts_runtimestate.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    class CBenchSourcesContexts : public eCGfxContextAdmin
    {
    public:
        // ms_pAPIDevice is static, so only one scene at a time can have its device in place; the
        // destructor sets it back to null.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchSourcesApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
        using eCRuntimeState::Install;
        using eCRuntimeState::Leave;
        // The application holds it from now on.
        void SetCamera(eCCameraBase * a_pCamera) { m_pDefaultCamera = a_pCamera; }
    };

    // The device, the graphics module, the image-filter admin and a camera
    // of the given screen as the application's current one.
    struct SSourcesScene
    {
        SSourcesScene(TSI32 a_iWidth, TSI32 a_iHeight, bool a_bRasterise = false)
        {
            // The rasterising switch is global. It is saved and set ahead of the device test
            // because the destructor puts it back in any case, even when the constructor returned
            // early.
            m_bWasRasterising = d3d9::IsRasterising();
            d3d9::SetRasterising(a_bRasterise);
            if (!m_Device.m_pDevice)
                return;
            eCBenchSourcesApplication::SetInitialised(TSTrue);
            CBenchSourcesContexts::SetDevice(m_Device.m_pDevice);
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pGfx->GetAccessToMixer().Create();
            m_pAdmin  = new eCImageFilterAdmin;
            m_pCamera = new eCCameraBase;
            m_pCamera->Init(bCRect(0, 0, a_iWidth, a_iHeight), 1.0f, 1.0f, 5000.0f);
            m_App.SetCamera(m_pCamera);
            m_App.Install();
        }
        ~SSourcesScene()
        {
            m_App.Leave();
            if (m_pAdmin)
            {
                m_pAdmin->Shutdown();
                m_pAdmin->ReleaseReference();
            }
            CBenchSourcesContexts::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchSourcesApplication::SetInitialised(TSFalse);
            d3d9::SetRasterising(m_bWasRasterising);
        }
        SSourcesScene(SSourcesScene const &)             = delete;
        SSourcesScene & operator=(SSourcesScene const &) = delete;

        bool                      m_bWasRasterising = true;
        SBenchDevice              m_Device;
        eCGfxAdmin *              m_pGfx    = nullptr;
        eCImageFilterAdmin *      m_pAdmin  = nullptr;
        // Not released by the destructor, because SetCamera handed the reference over to m_App.
        eCCameraBase *            m_pCamera = nullptr;
        eCBenchSourcesApplication m_App;
    };

    // Returns a new image whose reference the caller owns, or nullptr, with the image already
    // released, when Create fails.
    eCGfxImageData * NewBenchImage(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Usage)
    {
        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width         = a_u32Width;
        Desc.m_u32Height        = a_u32Height;
        Desc.m_u32MipLevels     = 1;
        Desc.m_u32Usage         = a_u32Usage;
        Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
        // A non-zero usage goes with the default pool and zero with the managed one: Direct3D 9
        // does not allow render targets in the managed pool.
        Desc.m_enuPool          = a_u32Usage ? eCGfxShared::eEPoolType_Default : eCGfxShared::eEPoolType_Managed;
        eCGfxImageData * pImage = new eCGfxImageData;
        if (pImage->Create(Desc) != bEResult_Ok)
        {
            pImage->ReleaseReference();
            return nullptr;
        }
        return pImage;
    }

    // The sample project's effect file, from the tree's data folder (the
    // build names it: a source's own path may be another tree's where the
    // compiler cache shares objects between trees).
    std::string SampleEffectText(char const * a_pcFile)
    {
        std::string const strPath = std::string(KALDER_SAMPLE_DATA) + "/common/effects/" + a_pcFile;
        // A file that cannot be opened gives an empty string and no error here, so the caller has
        // only the result of Create to go by. Binary mode hands over the bytes as they are in the
        // file.
        std::ifstream     In(strPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
    }

    // Four splits, one terrain map and three draws for each of the 48 cells: 4 + 1 + 144 = 149.
    // The check of the mask and the baseline's record count both use it, so a change to the splits
    // or cells set up below has to be carried over here.
    TSI32 const g_iShadowMaskDraws = 4 + 1 + 48 * 3;

    void BM_ShadowMask_4Splits48Cells(benchmark::State & a_State)
    {
        SSourcesScene Scene(64, 32);
        std::string   strText = SampleEffectText("post_SSM.fx");
        eCGfxEffect * pEffect = new eCGfxEffect;
        // m_pGfx is null when there is no device, and the test then stops before Create. The
        // effect object already exists at this point, so this path has to release it.
        if (!Scene.m_pGfx || pEffect->Create(strText.data(), static_cast<TSU32>(strText.size())) != bEResult_Ok)
        {
            pEffect->ReleaseReference();
            a_State.SkipWithError("post_SSM.fx does not compile");
            return;
        }
        auto * pDepth = static_cast<eCImageFilterTexture *>(eCImageFilterTexture::CreateObject());
        pDepth->SetTexture(NewBenchImage(64, 32, 0));
        // Gives up the reference that NewBenchImage returned, reaching the image through the
        // filter, which keeps it alive from here on.
        pDepth->GetCustomTexture()->ReleaseReference();
        auto * pMask = static_cast<eCImageFilterShadowMask *>(eCImageFilterShadowMask::CreateObject());
        pMask->SetEffect(pEffect);
        // With SSAO off, the 149 expected draws are made up of the splits, the terrain map and the
        // cells alone.
        pMask->SetEnableSSAO(TSFalse);
        pMask->SetInputAt(0, pDepth, 0);
        auto * pCascade = static_cast<eCCascadeShadowMap *>(eCCascadeShadowMap::CreateObject());
        pCascade->SetShadowMapSize(512);
        pCascade->SetSplitCount(4);
        pCascade->SetMaxDistance(4000.0f);
        // Called once the split count and the maximum distance are in place, as the split
        // distances depend on them.
        pCascade->ComputeSplitDistances(5000.0f, nullptr);
        // Both live on the stack while the mask is given their addresses, hence the calls with
        // null after the loop.
        eCShadowMapDirectionalLight2 Terrain;
        eCPackedShadowMap            Atlas;
        Atlas.Create(1024, TSFalse, eEDepthMapFormat_A8R8G8B8, 0);
        bCMatrix matView;
        matView.SetIdentity();
        bCMatrix matProjection;
        matProjection.SetToScaling(0.01f);
        for (TSI32 i = 0; i < 48; ++i)
        {
            // Even cells get 0 here and odd ones -10000, so two cells in a row never have the same
            // view matrix.
            matView(3, 0) = static_cast<TSF32>(i % 2) * -10000.0f;
            Atlas.AddCell(3, matView, matProjection, matProjection * matView, bCVector2(1.0f, 100.0f), 0.001f,
                          0x00FF0000u);
        }
        pMask->SetCascadeShadowMap(pCascade);
        pMask->SetTerrainsShadowMap(&Terrain);
        pMask->SetPackedShadowMaps(&Atlas, 1);
        // An untimed update comes first. Clearing the counters just before it makes the draw count
        // that of a single update.
        d3d9::ClearCalls();
        pMask->UpdateOutput(0);
        // The atlas must have kept all 48 cells and the mask must have drawn 149 times.
        // SkipWithError keeps the timed loop from running, yet execution carries on, so the
        // clean-up below still takes place.
        if (Atlas.GetCells().GetCount() != 48 ||
            d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive) != static_cast<TSU64>(g_iShadowMaskDraws))
            a_State.SkipWithError(("the mask draws " +
                                   std::to_string(d3d9::GetCallCount(d3d9::ECall::DrawIndexedPrimitive)) + " of " +
                                   std::to_string(Atlas.GetCells().GetCount()) + " cells' draws")
                                      .c_str());
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pMask->UpdateOutput(0));
        // The shadow maps are detached before pCascade is released and before Terrain and Atlas go
        // out of scope. Scene was declared ahead of them and so outlives them.
        pMask->SetCascadeShadowMap(nullptr);
        pMask->SetTerrainsShadowMap(nullptr);
        pMask->SetPackedShadowMaps(nullptr, 0);
        pMask->DisconnectAllInputs();
        pMask->ReleaseReference();
        pDepth->ReleaseReference();
        pCascade->ReleaseReference();
        pEffect->ReleaseReference();
    }
    BENCHMARK(BM_ShadowMask_4Splits48Cells);

    void BM_Baseline_DrawRecordAppend(benchmark::State & a_State)
    {
        std::vector<eCGfxShared::eSGfxDrawCallDesc> arrDraws;
        // With the capacity reserved here and kept by clear(), the rounds do not allocate; what is
        // timed is the writing of 149 records.
        arrDraws.reserve(g_iShadowMaskDraws);
        for (auto _ : a_State)
        {
            arrDraws.clear();
            for (TSI32 i = 0; i < g_iShadowMaskDraws; ++i)
            {
                eCGfxShared::eSGfxDrawCallDesc Draw{};
                Draw.m_iBaseVertexIndex = i * 5;
                arrDraws.push_back(Draw);
            }
            benchmark::DoNotOptimize(arrDraws.data());
        }
    }
    BENCHMARK(BM_Baseline_DrawRecordAppend);

    void BM_TextureRandom_512(benchmark::State & a_State)
    {
        SSourcesScene Scene(64, 64);
        auto *        pRandom = static_cast<eCImageFilterTextureRandom *>(eCImageFilterTextureRandom::CreateObject());
        pRandom->SetWidth(512);
        pRandom->SetHeight(512);
        pRandom->SetLayers(1);
        pRandom->SetGenMipMaps(TSFalse);
        // The first round turns the height from 512 to 511 and the next turns it back, so rounds
        // average 512 * 511.5 = 261,888 texels against the baseline's 262,144 words.
        for (auto _ : a_State)
        {
            // Another size each round, so that every update makes the texture.
            pRandom->SetHeight(pRandom->GetHeight() == 512 ? 511 : 512);
            benchmark::DoNotOptimize(pRandom->UpdateOutput(0));
        }
        pRandom->ReleaseReference();
    }
    BENCHMARK(BM_TextureRandom_512)->Unit(benchmark::kMillisecond);

    void BM_Baseline_MersenneFill512(benchmark::State & a_State)
    {
        std::vector<TSU32> arrWords(512 * 512);
        // The fixed seed repeats the same sequence from run to run, while the generator's state
        // carries on from one round to the next.
        std::mt19937       Random(1234);
        for (auto _ : a_State)
        {
            for (TSU32 & u32Word : arrWords)
                u32Word = static_cast<TSU32>(Random());
            benchmark::DoNotOptimize(arrWords.data());
        }
    }
    BENCHMARK(BM_Baseline_MersenneFill512)->Unit(benchmark::kMillisecond);

    void BM_SceneFilter_CopyNonHDR(benchmark::State & a_State)
    {
        // Drawn in software: the copy of the pixels is what is measured.
        SSourcesScene Scene(1280, 720, true);
        if (!Scene.m_pGfx)
        {
            a_State.SkipWithError("no device");
            return;
        }
        // A frame of 1280 x 720 bound as the current target.
        eCGfxImageData * pFrame  = NewBenchImage(1280, 720, 1);
        void *           pHandle = nullptr;
        if (!pFrame || pFrame->GetRenderTargetHandle(eCGfxShared::eECubeMapFace_None, pHandle) != bEResult_Ok)
        {
            a_State.SkipWithError("no frame target");
            return;
        }
        eCGfxMixerAdmin & Mixer  = Scene.m_pGfx->GetAccessToMixer();
        void *            pColor = nullptr;
        void *            pDepth = nullptr;
        // The targets in force are read first, for two uses: the depth target stays bound beside
        // the frame, and both are put back at the end.
        Mixer.GetRenderTarget(pColor, pDepth);
        Mixer.SetRenderTarget(pHandle, pDepth);
        // Comes after SetRenderTarget because Direct3D 9 resets the viewport to the whole target
        // when the render target changes.
        Mixer.SetViewport(eCGfxShared::eSGfxViewport{bCRect(0, 0, 1280, 720), 0.0f, 1.0f});
        auto * pScene = static_cast<eCImageFilterScene *>(eCImageFilterScene::CreateObject());
        d3d9::ClearCalls();
        // A trial update has to succeed with exactly one StretchRect. With none there would be no
        // copy to measure, and with more the work would no longer match the baseline's single
        // memcpy.
        if (!pScene->UpdateOutput(0) || d3d9::GetCallCount(d3d9::ECall::StretchRect) != 1)
            a_State.SkipWithError("the scene filter does not copy");
        for (auto _ : a_State)
            benchmark::DoNotOptimize(pScene->UpdateOutput(0));
        pScene->ReleaseReference();
        // The former targets return before the frame is released, so that the mixer is not left
        // with a handle to an image that is gone.
        Mixer.SetRenderTarget(pColor, pDepth);
        pFrame->ReleaseReference();
    }
    BENCHMARK(BM_SceneFilter_CopyNonHDR);

    void BM_Baseline_MemcpyFrame(benchmark::State & a_State)
    {
        // This is 1280 * 720 = 921,600 words of four bytes, or 3,686,400 bytes a round. Both
        // vectors are filled here, so their memory has been touched before the timing begins.
        std::vector<TSU32> arrSource(1280 * 720, 0xFF204080u), arrTarget(1280 * 720);
        for (auto _ : a_State)
        {
            std::memcpy(arrTarget.data(), arrSource.data(), arrSource.size() * sizeof(TSU32));
            benchmark::DoNotOptimize(arrTarget.data());
        }
    }
    BENCHMARK(BM_Baseline_MemcpyFrame);
} // namespace

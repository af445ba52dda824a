// The environment's per-frame paths:
// - BM_Precipitation_Update3000: a precipitation with 3,000 live particles
//   and 500 spawn points under a camera that moves 10 cm a step, 10,000
//   steps an iteration, no physics; the baseline moves 3,000 vectors along
//   the fall and writes 3,000 32-byte records in a raw loop;
// - BM_Weather_Process16States4Zones: the weather's frame with 16 states, 4
//   zones (the player inside two) and 2 environments, no world entity; the
//   baseline evaluates the same curves in a raw loop and blends 24-float
//   records;
// - BM_Skydome_Render: one sky drawn with 100 stars, the sun and the moon
//   (the sample project's effect files compile its materials on the
//   Direct3D stand-in); the baseline draws the dome's strip alone, its
//   material's passes and the visual.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_random.h"
#include "bedrock/math/ts_vector.h"
#include "bench/engine/ts_benchmaterialpasses.h"
#include "bench/ts_benchscale.h"
#include "engine/components/environment/ts_precipitation_ps.h"
#include "engine/components/environment/ts_skydome_ps.h"
#include "engine/components/environment/ts_weatheradmin.h"
#include "engine/components/environment/ts_weatherenvironment.h"
#include "engine/components/environment/ts_weatherstates.h"
#include "engine/components/environment/ts_weatherzone_ps.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "engine/components/resource/ts_imageresource2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/shadermaterial/objects/shader/ts_shaderskydome.h"

namespace
{
    // At a size scale of 1 this is the full 10,000 steps; a larger scale shortens the loop and
    // leaves the number of drops alone.
    constexpr int   g_iEnvironmentSteps = 10000 / c_iSizeScale;
    // Sizes the baseline alone. The precipitation fills its own pool, and its "alive" counter
    // shows whether the two still match.
    constexpr int   g_iEnvironmentDrops = 3000;
    constexpr TSF32 g_fEnvironmentFrame = 1.0f / 60.0f;

    void BM_Precipitation_Update3000(benchmark::State & a_State)
    {
        // A fixed seed makes the random draws repeat from run to run, so that timings stay
        // comparable.
        bCMersenneTwister::SetSeed(1);
        eCPrecipitation_PS * pRain = static_cast<eCPrecipitation_PS *>(eCPrecipitation_PS::CreateObject());
        // At 1,000,000 a second, one frame of 1/60 second asks for about 16,667 particles, well
        // above the 3,000 of the pool, so a single Update is enough to fill it.
        pRain->SetParticlesPerSecond(1000000);
        // Fill the pool before timing.
        pRain->Update(bCVector(0.0f), g_fEnvironmentFrame);
        bCVector vecCamera(0.0f);
        for (auto _ : a_State)
            for (int i = 0; i < g_iEnvironmentSteps; ++i)
            {
                // The camera is not set back between iterations; it moves on by 10 units a step,
                // 100,000 units in 10,000 steps.
                vecCamera[0] += 10.0f;
                pRain->Update(vecCamera, g_fEnvironmentFrame);
                benchmark::DoNotOptimize(pRain->GetNumParticlesAlive());
            }
        // Read after the loop, as a check that the pool was still full while it was timed.
        a_State.counters["alive"] = static_cast<double>(pRain->GetNumParticlesAlive());
        pRain->ReleaseReference();
    }
    BENCHMARK(BM_Precipitation_Update3000)->Unit(benchmark::kMillisecond);

    struct SEnvironmentRecord
    {
        bCVector m_vecCentre;
        TSF32    m_fAxis[4];
        TSU32    m_u32Colour;
    };
    // 12 bytes of centre, 16 of axis and 4 of colour make 32, without padding. A change to a
    // member stops the build here instead of quietly changing how much the baseline writes.
    static_assert(sizeof(SEnvironmentRecord) == 32, "the 32-byte record");

    void BM_Baseline_MoveAndWrite3000(benchmark::State & a_State)
    {
        std::vector<bCVector>           arrPositions(g_iEnvironmentDrops, bCVector(1.0f, 500.0f, 2.0f));
        std::vector<TSF32>              arrSpeeds(g_iEnvironmentDrops, 900.0f);
        std::vector<SEnvironmentRecord> arrRecords(g_iEnvironmentDrops);
        bCVector const                  vecDown(0.0f, -1.0f, 0.0f);
        for (auto _ : a_State)
            for (int i = 0; i < g_iEnvironmentSteps; ++i)
            {
                for (int p = 0; p < g_iEnvironmentDrops; ++p)
                {
                    // A speed of 900 over 1/60 second moves each drop 15 units down a step. The
                    // positions are not reset, which does not matter, as the work is the same at
                    // any height.
                    arrPositions[p]             = arrPositions[p] + vecDown * (arrSpeeds[p] * g_fEnvironmentFrame);
                    SEnvironmentRecord & Record = arrRecords[p];
                    Record.m_vecCentre          = arrPositions[p];
                    // The remaining fields get constants, because the baseline stands for the cost
                    // of storing a record and not of working one out.
                    Record.m_fAxis[0]           = 0.2f;
                    Record.m_fAxis[1]           = 0.0f;
                    Record.m_fAxis[2]           = 0.0f;
                    Record.m_fAxis[3]           = 1.2f;
                    Record.m_u32Colour          = 0xFFFFFFFFu;
                }
                // Makes the records count as used, so that the compiler cannot drop the writes.
                benchmark::DoNotOptimize(arrRecords.data());
            }
    }
    BENCHMARK(BM_Baseline_MoveAndWrite3000)->Unit(benchmark::kMillisecond);

    constexpr int g_iWeatherStates = 16;
    constexpr int g_iWeatherFrames = 10000 / c_iSizeScale;

    // Returns a state with two curves of four keys each; the caller owns one reference.
    eCWeatherStates * NewEnvironmentState(int a_iIndex)
    {
        eCWeatherStates * pState = static_cast<eCWeatherStates *>(eCWeatherStates::CreateObject());
        // The environments refer to their states by this same "State%d" name, so the two formats
        // must stay alike.
        pState->SetName(bCString::GetFormattedString("State%d", a_iIndex));
        for (int k = 0; k < 4; ++k)
        {
            // Puts the keys at 0, 0.25, 0.5 and 0.75 of the day. For state 3 and k = 2 the fog end
            // is 1032 and the light intensity 0.7.
            TSF32 const fTime = static_cast<TSF32>(k) / 4.0f;
            pState->GetFogEnd().InsertItem(fTime, 1000.0f + static_cast<TSF32>(a_iIndex * 10 + k));
            pState->GetLightIntensity().InsertItem(fTime, 0.5f + 0.1f * static_cast<TSF32>(k));
        }
        return pState;
    }

    void BM_Weather_Process16States4Zones(benchmark::State & a_State)
    {
        bCMersenneTwister::SetSeed(2);
        eCWeatherAdmin Weather;
        // Makes the local admin the current one for code that asks for the instance; it has to be
        // taken back before this function returns.
        eCWeatherAdmin::SetInstance(&Weather);
        for (int i = 0; i < g_iWeatherStates; ++i)
        {
            eCWeatherStates * pState = NewEnvironmentState(i);
            Weather.AddWeatherStates(pState);
            // The admin was given the state on the line before, so the bench's own reference can
            // go.
            pState->ReleaseReference();
        }
        for (int e = 0; e < 2; ++e)
        {
            eCWeatherEnvironment * pEnvironment = new eCWeatherEnvironment;
            pEnvironment->SetName(bCString::GetFormattedString("Area%d", e));
            // Both environments get all 16 states, by the names set in NewEnvironmentState.
            for (int i = 0; i < g_iWeatherStates; ++i)
                pEnvironment->OnWeatherStatesAdded(bCString::GetFormattedString("State%d", i), 1.0f);
            Weather.AddWeatherEnvironment(pEnvironment);
        }
        // Four zones below one root (a root has no node box); the player
        // stands inside the first two.
        eCDynamicEntity * pRoot = new eCDynamicEntity;
        pRoot->Create();
        for (int z = 0; z < 4; ++z)
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            pRoot->AttachChild(pEntity);
            // The root holds the entity from here on; pEntity is still used below and relies on
            // that.
            pEntity->ReleaseReference();
            eCWeatherZone_PS * pZone = static_cast<eCWeatherZone_PS *>(eCWeatherZone_PS::CreateObject());
            pZone->AccessShape()     = eEWeatherZoneShape_2D_Circle;
            pEntity->AddPropertySet(pZone);
            pZone->ReleaseReference();
            // The outer radii are 1000, 2000, 3000 and 4000. With an inner radius of 0, a player
            // off the centre stands between the two radii and not within the inner one.
            TSF32 const fOuter              = 1000.0f * static_cast<TSF32>(z + 1);
            pZone->AccessInnerRadius()      = 0.0f;
            pZone->AccessOuterRadius()      = fOuter;
            pZone->AccessFogEndrOverwrite() = eEWeatherZoneOverwrite_Modulate;
            pZone->AccessFogEnd()           = 0.5f;
            // The box spans the full outer circle in x and z, so a player inside the circle is
            // inside the node's boundary as well.
            pEntity->SetLocalNodeBoundary(bCBox(bCVector(-fOuter, -100.0f, -fOuter), bCVector(fOuter, 100.0f, fOuter)));
            bCMatrix matAt;
            // The first two zones lie at the origin, the others 100,000 units along x.
            matAt.SetToTranslation(bCVector(z < 2 ? 0.0f : 100000.0f, 0.0f, 0.0f));
            pEntity->SetLocalMatrix(matAt);
            Weather.RegisterWeatherZone(pZone);
        }
        // 300 units from the origin is inside the radii 1000 and 2000. The other two centres are
        // 99,700 units away, far beyond 3000 and 4000.
        Weather.SetPlayerPosition(bCVector(300.0f, 0.0f, 0.0f));
        for (auto _ : a_State)
            for (int f = 0; f < g_iWeatherFrames; ++f)
            {
                // One iteration runs through one day, from 0 up to just below 1, so every stretch
                // between keys is passed. With 10,000 frames a step is 0.0001.
                Weather.SetCurrentDayTime(static_cast<TSF32>(f) / g_iWeatherFrames);
                Weather.Process();
                benchmark::DoNotOptimize(Weather.GetCurrentStates().FogEnd);
            }
        // Weather is a local object, so the instance must stop pointing to it before the function
        // ends.
        eCWeatherAdmin::SetInstance(nullptr);
        pRoot->Kill();
        pRoot->ReleaseReference();
    }
    BENCHMARK(BM_Weather_Process16States4Zones)->Unit(benchmark::kMillisecond);

    // The states' curves as raw keys, lerped, and the 16 evaluated records
    // blended into one.
    void BM_Baseline_WeatherCurvesAndBlends16(benchmark::State & a_State)
    {
        constexpr int      iCurves = 23;
        constexpr int      iKeys   = 4;
        // Five floats a key, of which the loop reads the one at offset 1: 16 states by 23 curves
        // by 4 keys by 5 floats are 7,360 floats.
        std::vector<TSF32> arrKeys(static_cast<size_t>(g_iWeatherStates) * iCurves * iKeys * 5, 0.5f);
        std::vector<TSF32> arrRecords(static_cast<size_t>(g_iWeatherStates) * 44, 0.25f);
        std::vector<TSF32> arrOut(44);
        for (auto _ : a_State)
            for (int f = 0; f < g_iWeatherFrames; ++f)
            {
                TSF32 const fTime = static_cast<TSF32>(f) / g_iWeatherFrames;
                for (int c = 0; c < g_iWeatherStates * iCurves; ++c)
                {
                    TSF32 const * pKeys = &arrKeys[static_cast<size_t>(c) * iKeys * 5];
                    // At time 0.6 the product is 2.4: key 2, with a fraction of 0.4 towards key 3.
                    // At 0.9 it is 3.6: key 3, with 0.6 towards key 0, as the remainder wraps the
                    // last key to the first.
                    int           iLow  = static_cast<int>(fTime * iKeys) % iKeys;
                    TSF32 const   fT    = fTime * iKeys - static_cast<TSF32>(iLow);
                    // Spreads the 368 results over the records instead of filling them one by one:
                    // curve 100 goes to slot 12 of record 4.
                    arrRecords[static_cast<size_t>(c % g_iWeatherStates) * 44 + static_cast<size_t>(c % 44)] =
                        pKeys[iLow * 5 + 1] + (pKeys[((iLow + 1) % iKeys) * 5 + 1] - pKeys[iLow * 5 + 1]) * fT;
                }
                // The blend below adds into the output, so it has to start from zero each frame.
                // The 16 weights of 1/16 sum to 1.
                std::memset(arrOut.data(), 0, arrOut.size() * sizeof(TSF32));
                for (int s = 0; s < g_iWeatherStates; ++s)
                    for (int i = 0; i < 44; ++i)
                        arrOut[static_cast<size_t>(i)] +=
                            arrRecords[static_cast<size_t>(s) * 44 + static_cast<size_t>(i)] *
                            (1.0f / g_iWeatherStates);
                benchmark::DoNotOptimize(arrOut.data());
            }
    }
    BENCHMARK(BM_Baseline_WeatherCurvesAndBlends16)->Unit(benchmark::kMillisecond);

    // The drawing at a given camera, and the sky's images, open to the
    // benchmark.
    class CBenchSky : public eCSkydome_PS
    {
    public:
        using eCSkydome_PS::RenderFrom;
        // Gives stars, sun and moon the same image. Called with null, it takes the image away
        // again, which the scene does before it releases the sky.
        void SetImages(eCImageResource2 * a_pImage)
        {
            m_pStarImage = a_pImage;
            m_pSunImage  = a_pImage;
            m_pMoonImage = a_pImage;
        }
    };

    // The material scene, a camera at a distance with a perspective
    // projection, and a sky of 100 stars, sun and moon drawn once.
    struct SBenchSkyScene
    {
        SBenchSkyScene() : m_Scene(eEShaderMaterialVersion_2_0, 1)
        {
            // When the material scene failed, camera and sky stay null and m_bReady stays false;
            // the destructor and Ready both allow for that.
            if (!m_Scene.m_bReady)
                return;
            m_pCamera = new eCGfxCamera;
            m_pCamera->Create();
            bCMatrix matView;
            matView.SetIdentity();
            matView.AccessTranslation() = bCVector(100.0f, -20.0f, 3000.0f);
            bCMatrix matProjection;
            matProjection.SetIdentity();
            // With these four elements depth is (1.0001 z - 10) / z: 0 at about z = 10 and 1 at z
            // = 100,000.
            matProjection.AccessElement(2, 2) = 1.0001f;
            matProjection.AccessElement(2, 3) = 1.0f;
            matProjection.AccessElement(3, 2) = -10.0f;
            matProjection.AccessElement(3, 3) = 0.0f;
            m_pCamera->SetViewMatrix(matView);
            m_pCamera->SetProjectionMatrix(matProjection);
            m_pCamera->Execute();
            // Seeded before the sky is made, so that whatever it draws at random is the same in
            // each scene.
            bCMersenneTwister::SetSeed(3);
            m_pSky = new CBenchSky;
            m_pSky->Create();
            m_pSky->SetImages(&m_Image);
            // The first draw happens here, outside any timed loop, and makes what the check below
            // looks for.
            m_pSky->RenderFrom(*m_pCamera);
            m_bReady = m_pSky->GetDomeVisual() && m_pSky->GetStars().GetBillboardCount() == 100 &&
                       m_pSky->GetMoon().GetBillboardCount() == 1 && m_pSky->GetDomePrimitivesDrawn() > 0;
        }
        ~SBenchSkyScene()
        {
            if (m_pSky)
            {
                // The image is a member of this scene and not an object of the sky's, so it is
                // taken away before the sky is released.
                m_pSky->SetImages(nullptr);
                m_pSky->ReleaseReference();
            }
            if (m_pCamera)
                m_pCamera->ReleaseReference();
        }
        SBenchSkyScene(SBenchSkyScene const &)             = delete;
        SBenchSkyScene & operator=(SBenchSkyScene const &) = delete;

        bool Ready(benchmark::State & a_State)
        {
            // Asked first, because a failed material scene means that no sky was drawn and the
            // message below would mislead.
            if (!m_Scene.Ready(a_State))
                return false;
            if (!m_bReady)
                a_State.SkipWithError("the first sky drew no dome, stars or moon");
            return m_bReady;
        }

        // Declared first and so destroyed last, after the image; sky and camera are already
        // released in the destructor's body by then.
        SBenchMaterialPassScene<eCShaderSkyDome> m_Scene;
        eCImageResource2                         m_Image;
        eCGfxCamera *                            m_pCamera = nullptr;
        CBenchSky *                              m_pSky    = nullptr;
        bool                                     m_bReady  = false;
    };

    void BM_Skydome_Render(benchmark::State & a_State)
    {
        SBenchSkyScene Sky;
        if (!Sky.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            // Clears the record of the draw before, so that the primitives read below belong to
            // this iteration.
            Sky.m_pSky->ClearDomeDrawRecord();
            Sky.m_pSky->RenderFrom(*Sky.m_pCamera);
            benchmark::DoNotOptimize(Sky.m_pSky->GetDomePrimitivesDrawn());
        }
        // The added one is the draw in the scene's constructor: 999 iterations make 1,000 draws.
        a_State.counters["device calls"] =
            static_cast<double>(g_BenchDeviceCalls()) / static_cast<double>(a_State.iterations() + 1);
    }
    BENCHMARK(BM_Skydome_Render)->Unit(benchmark::kMicrosecond);

    // The dome's strip alone: its material's passes and the visual.
    void BM_Baseline_SkydomeStrip(benchmark::State & a_State)
    {
        // Uses the same scene as the full sky, since the dome's shader and visual are taken from a
        // sky that was drawn once.
        SBenchSkyScene Sky;
        if (!Sky.Ready(a_State))
            return;
        eCShaderSkyDome * pDome   = Sky.m_pSky->GetSkyDomeShader();
        eCGfxVisual *     pVisual = Sky.m_pSky->GetDomeVisual();
        for (auto _ : a_State)
        {
            // The passes are asked for anew in each iteration, so that setting up the material
            // counts towards the strip's time.
            TSI32 const iPasses = pDome->GetPasses(0, nullptr, 0, false, 0);
            // The visual is drawn once for each pass that could be set; a pass that fails is left
            // out.
            for (TSI32 i = 0; i < iPasses; ++i)
                if (pDome->ExecutePass(i))
                    benchmark::DoNotOptimize(pVisual->Execute());
        }
    }
    BENCHMARK(BM_Baseline_SkydomeStrip)->Unit(benchmark::kMicrosecond);
} // namespace

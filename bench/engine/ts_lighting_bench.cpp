// The lighting's searches at the sizes a world holds.
//
// UpdateLightSets over 2,000 light sets of which 200 repeat a combination of
// another (each duplicate lit by one object that moves to the survivor):
// baseline std::sort of 2,000 checksums. The sets are made anew outside the
// timing for every iteration.
//
// eCIlluminated_PS::UpdateIllumination of 10,000 Dynamic components, each
// weighing the 8 static ambient lights around it into its record: baseline
// a memcpy of the 256-byte record per entity. The components keep what
// their last weighing read, so an update of an unchanged scene writes the
// kept parts again; the Relit variant changes a light's colour before
// each pass, and the Moved one moves every object (untimed), so that every
// component weighs its lights anew.
//
// UpdateEffectedObjects of one point light (range 15 m) moving in steps
// of 3 m across a square 200 m wide holding 20,000 illuminated entities,
// grouped as a world's sectors are: 400 sector nodes of 10 m, 50 entities
// each. Each step moves the light's entity, which walks the sectors in
// reach and moves the objects entering and leaving its reach between light
// sets: baseline a loop over the 20,000 world boxes with the same box test
// against the light's reach, collecting the ones inside.
//
// FindWightedStaticLights for 10,000 boxes in a tree of 5,000 static
// ambient lights spread over a square 2 km wide (range 30 m): baseline a
// plain loop over the 5,000 lights with the same sphere-box test and
// weight.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_sphere.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/components/illumination/ts_dynamiclight_ps.h"
#include "engine/components/illumination/ts_illuminated_ps.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_lightset.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/illumination/ts_staticambientlight_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

namespace
{
    constexpr int   s_iSets       = 2000 / c_iSizeScale;
    constexpr int   s_iDuplicates = 200 / c_iSizeScale;
    constexpr int   s_iLights     = 5000 / c_iSizeScale;
    constexpr int   s_iBoxes      = 10000 / c_iSizeScale;
    constexpr float s_fSide       = 200000.0f;
    constexpr float s_fRange      = 3000.0f;

    // Pairs of dynamic lights: combination i is {light 2i, light 2i + 1}.
    std::vector<eCDynamicLight_PS *> & Lights()
    {
        static std::vector<eCDynamicLight_PS *> * const s_pLights = []
        {
            auto * pLights = new std::vector<eCDynamicLight_PS *>;
            for (int i = 0; i < 2 * s_iSets; ++i)
                pLights->push_back(static_cast<eCDynamicLight_PS *>(eCDynamicLight_PS::CreateObject()));
            return pLights;
        }();
        return *s_pLights;
    }

    void BM_IlluminationAdmin_UpdateLightSets(benchmark::State & a_State)
    {
        eCBenchEngine const                Engine;
        eCIlluminationAdmin * const        pAdmin = eCIlluminationAdmin::GetInstance();
        std::vector<eCDynamicLight_PS *> & arrAll = Lights();
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            std::vector<eCLightSet *>       arrSets;
            std::vector<eCIlluminated_PS *> arrObjects;
            for (int i = 0; i < s_iSets; ++i)
            {
                // The last s_iDuplicates sets repeat the first combinations.
                int const iCombination = i < s_iSets - s_iDuplicates ? i : i - (s_iSets - s_iDuplicates);
                bTValArray<eCDynamicLight_PS *> arrLights;
                arrLights.Add(arrAll[2 * iCombination]);
                arrLights.Add(arrAll[2 * iCombination + 1]);
                eCLightSet * pSet = new eCLightSet;
                pSet->SetEffectedDynamicLights(arrLights);
                auto * pObject = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                pObject->SetLightSet(pSet);
                pSet->ReleaseReference();
                arrObjects.push_back(pObject);
            }
            a_State.ResumeTiming();
            pAdmin->UpdateLightSets();
            a_State.PauseTiming();
            if (pAdmin->GetLightSets().GetCount() != s_iSets - s_iDuplicates)
                a_State.SkipWithError("the duplicates did not merge");
            for (eCIlluminated_PS * pObject : arrObjects)
            {
                pObject->SetLightSet(nullptr);
                pObject->ReleaseReference();
            }
            a_State.ResumeTiming();
        }
    }
    BENCHMARK(BM_IlluminationAdmin_UpdateLightSets);

    void BM_Baseline_SortLightSetChecksums(benchmark::State & a_State)
    {
        std::mt19937       Random(2026);
        std::vector<TSU32> arrSums(s_iSets);
        for (TSU32 & u32Sum : arrSums)
            u32Sum = Random();
        for (auto _ : a_State)
        {
            std::vector<TSU32> arrSorted = arrSums;
            std::sort(arrSorted.begin(), arrSorted.end());
            benchmark::DoNotOptimize(arrSorted.data());
        }
    }
    BENCHMARK(BM_Baseline_SortLightSetChecksums);

    // The static lights on entities of their own, placed in the tree, and
    // the query boxes (3 m cubes).
    struct SStaticLights
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                          m_Engine;
        std::vector<eCDynamicEntity *>         m_arrEntities;
        std::vector<eCStaticAmbientLight_PS *> m_arrLights;
        std::vector<bCBox>                     m_arrBoxes;

        SStaticLights()
        {
            std::mt19937                          Random(7);
            std::uniform_real_distribution<float> Place(0.0f, s_fSide);
            for (int i = 0; i < s_iLights; ++i)
            {
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(bCVector(Place(Random), 0.0f, Place(Random)));
                pEntity->SetLocalMatrix(matWorld);
                auto * pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
                pLight->AccessColor() = bCFloatColor(1.0f, 0.9f, 0.8f);
                pLight->AccessRange() = s_fRange;
                pEntity->AddPropertySet(pLight);
                pLight->ReleaseReference();
                m_arrEntities.push_back(pEntity);
                m_arrLights.push_back(pLight);
            }
            for (int i = 0; i < s_iBoxes; ++i)
            {
                bCVector const vecCentre(Place(Random), 0.0f, Place(Random));
                m_arrBoxes.push_back(bCBox(vecCentre - bCVector(150.0f), vecCentre + bCVector(150.0f)));
            }
            eCIlluminationAdmin::GetInstance()->Process();
        }
        ~SStaticLights()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
                g_BenchReleaseEntity(pEntity);
        }
    };

    void BM_IlluminationAdmin_FindWightedStaticLights(benchmark::State & a_State)
    {
        SStaticLights                             Lights;
        eCIlluminationAdmin * const               pAdmin = eCIlluminationAdmin::GetInstance();
        eCIlluminationAdmin::eSWightedStaticLight arrOut[8];
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            for (bCBox const & Box : Lights.m_arrBoxes)
                iFound += pAdmin->FindWightedStaticLights(arrOut, 8, Box, nullptr);
            benchmark::DoNotOptimize(iFound);
            if (iFound == 0)
                a_State.SkipWithError("no box found a light");
        }
    }
    BENCHMARK(BM_IlluminationAdmin_FindWightedStaticLights);

    void BM_Baseline_WeighEveryStaticLight(benchmark::State & a_State)
    {
        SStaticLights                                            Lights;
        std::vector<std::pair<float, eCStaticAmbientLight_PS *>> arrFound;
        for (auto _ : a_State)
        {
            TSI32 iFound = 0;
            for (bCBox const & Box : Lights.m_arrBoxes)
            {
                arrFound.clear();
                bCVector const vecCentre = Box.GetCenter();
                for (eCStaticAmbientLight_PS * pLight : Lights.m_arrLights)
                {
                    if (!bCSphere(pLight->GetPosition(), pLight->GetRange()).Intersects(Box))
                        continue;
                    bCFloatColor const & Color  = pLight->GetColor();
                    TSF32 const          fRange = pLight->GetRange();
                    TSF32 const          fWeight =
                        (0.3f * Color.GetRed() + 0.59f * Color.GetGreen() + 0.11f * Color.GetBlue()) *
                        (1.0f - (pLight->GetPosition() - vecCentre).GetSquareMagnitude() / (fRange * fRange));
                    if (fWeight > 0.01f)
                        arrFound.emplace_back(fWeight, pLight);
                }
                std::sort(arrFound.begin(), arrFound.end(),
                          [](auto const & a_Left, auto const & a_Right) { return a_Left.first > a_Right.first; });
                iFound += static_cast<TSI32>(std::min<size_t>(arrFound.size(), 8));
            }
            benchmark::DoNotOptimize(iFound);
        }
    }
    BENCHMARK(BM_Baseline_WeighEveryStaticLight);

    // Entities spread over a square 20 m wide under 8 lights that reach it
    // all.
    struct SLitEntities
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine                   m_Engine;
        eCDynamicEntity *               m_pRoot = nullptr;
        std::vector<eCDynamicEntity *>  m_arrEntities;
        std::vector<eCIlluminated_PS *> m_arrLit;
        eCStaticAmbientLight_PS *       m_pFirstLight = nullptr;

        SLitEntities()
        {
            std::mt19937                          Random(11);
            std::uniform_real_distribution<float> Place(-1000.0f, 1000.0f);
            // The entities hang below a root, as in a scene: their world
            // boundaries follow their places.
            m_pRoot = new eCDynamicEntity;
            m_pRoot->Create();
            for (int i = 0; i < 8; ++i)
            {
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(bCVector(300.0f * i - 1000.0f, 500.0f, 0.0f));
                pEntity->SetLocalMatrix(matWorld);
                auto * pLight         = static_cast<eCStaticAmbientLight_PS *>(eCStaticAmbientLight_PS::CreateObject());
                pLight->AccessColor() = bCFloatColor(0.2f * (i + 1), 0.5f, 0.5f);
                pLight->AccessRange() = 5000.0f;
                pEntity->AddPropertySet(pLight);
                pLight->ReleaseReference();
                m_arrEntities.push_back(pEntity);
                if (i == 0)
                    m_pFirstLight = pLight;
            }
            for (int i = 0; i < s_iBoxes; ++i)
            {
                eCDynamicEntity * pEntity = new eCDynamicEntity;
                pEntity->Create();
                bCMatrix matWorld;
                matWorld.SetToTranslation(bCVector(Place(Random), 0.0f, Place(Random)));
                m_pRoot->AttachChild(pEntity);
                pEntity->SetLocalMatrix(matWorld);
                pEntity->SetLocalNodeBoundary(bCBox(bCVector(-50.0f), bCVector(50.0f)));
                auto * pLit                     = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                pLit->AccessStaticIlluminated() = eEStaticIlluminated_Dynamic;
                pEntity->AddPropertySet(pLit);
                pLit->ReleaseReference();
                m_arrEntities.push_back(pEntity);
                m_arrLit.push_back(pLit);
            }
            eCIlluminationAdmin::GetInstance()->Process();
        }
        // One pass of the timed work: every component's update flag set and
        // its illumination updated.
        void UpdateAll()
        {
            for (eCIlluminated_PS * pLit : m_arrLit)
            {
                pLit->OnCacheIn(); // the update flag
                pLit->UpdateIllumination();
            }
        }
        // The first component's record holds the two lights in reach, or the
        // run is an error.
        void CheckRecord(benchmark::State & a_State) const
        {
            if (m_arrLit.front()->GetShaderMaterialIllumination().m_u8StaticLightCount != 2)
                a_State.SkipWithError("the lights did not reach the record");
        }
        ~SLitEntities()
        {
            for (eCDynamicEntity * pEntity : m_arrEntities)
            {
                g_BenchPrepareToGo(*pEntity);
                m_pRoot->DetachChild(pEntity);
                pEntity->ReleaseReference();
            }
            g_BenchReleaseEntity(m_pRoot);
        }
    };

    void BM_Illuminated_UpdateIlluminationDynamic8Lights(benchmark::State & a_State)
    {
        SLitEntities Lit;
        for (auto _ : a_State)
            Lit.UpdateAll();
        Lit.CheckRecord(a_State);
    }
    BENCHMARK(BM_Illuminated_UpdateIlluminationDynamic8Lights);

    void BM_Illuminated_UpdateIlluminationDynamic8LightsRelit(benchmark::State & a_State)
    {
        SLitEntities Lit;
        int          iPass = 0;
        for (auto _ : a_State)
        {
            // Every component tested this light: none may keep its record.
            Lit.m_pFirstLight->AccessColor() = bCFloatColor(++iPass % 2 ? 0.25f : 0.2f, 0.5f, 0.5f);
            Lit.UpdateAll();
        }
        Lit.CheckRecord(a_State);
    }
    BENCHMARK(BM_Illuminated_UpdateIlluminationDynamic8LightsRelit);

    void BM_Illuminated_UpdateIlluminationDynamic8LightsMoved(benchmark::State & a_State)
    {
        SLitEntities          Lit;
        std::vector<bCMatrix> arrPlaces;
        // The lit entities follow the 8 lights' in the list.
        std::vector<eCDynamicEntity *> const arrMoving(Lit.m_arrEntities.begin() + 8, Lit.m_arrEntities.end());
        for (eCDynamicEntity * pEntity : arrMoving)
            arrPlaces.push_back(pEntity->GetLocalMatrix());
        int iPass = 0;
        for (auto _ : a_State)
        {
            // Every object a unit aside and back by turns, untimed.
            a_State.PauseTiming();
            TSF32 const fAside = ++iPass % 2 ? 1.0f : 0.0f;
            for (size_t i = 0; i < arrMoving.size(); ++i)
            {
                bCMatrix matPlace = arrPlaces[i];
                matPlace.AccessTranslation() += bCVector(fAside, 0.0f, 0.0f);
                arrMoving[i]->SetLocalMatrix(matPlace);
            }
            a_State.ResumeTiming();
            Lit.UpdateAll();
        }
        Lit.CheckRecord(a_State);
    }
    BENCHMARK(BM_Illuminated_UpdateIlluminationDynamic8LightsMoved);

    constexpr int   s_iSectorSide      = 20;
    constexpr int   s_iPerSector       = 50 / c_iSizeScale;
    constexpr float s_fSectorSize      = 1000.0f;
    constexpr float s_fLampRange       = 1500.0f;
    constexpr float s_fLampStep        = 300.0f;
    constexpr int   s_iLampSteps       = 64;
    constexpr float s_fEntityHalfSize  = 50.0f;
    constexpr float s_fSectorWorldSide = s_iSectorSide * s_fSectorSize;

    // The light's places: back and forth along the square's middle row.
    bCVector LampPlace(int a_iStep)
    {
        int const iAlong = a_iStep % (2 * s_iLampSteps);
        int const iAt    = iAlong < s_iLampSteps ? iAlong : 2 * s_iLampSteps - 1 - iAlong;
        return bCVector(1500.0f + s_fLampStep * static_cast<float>(iAt), 0.0f, 0.5f * s_fSectorWorldSide);
    }

    // Sector nodes below a root, the illuminated entities below them, and
    // a point light on an entity of its own below the same root.
    struct SLitSectors
    {
        // Made first, so that it goes after the scene's entities.
        eCBenchEngine      m_Engine;
        eCDynamicEntity *  m_pRoot  = nullptr;
        eCDynamicEntity *  m_pLamp  = nullptr;
        eCPointLight_PS *  m_pLight = nullptr;
        std::vector<bCBox> m_arrBoxes; // the entities' world boxes, for the baseline

        SLitSectors()
        {
            std::mt19937                          Random(23);
            std::uniform_real_distribution<float> Place(-0.5f * s_fSectorSize, 0.5f * s_fSectorSize);
            m_pRoot = new eCDynamicEntity;
            m_pRoot->Create();
            for (int iSector = 0; iSector < s_iSectorSide * s_iSectorSide; ++iSector)
            {
                bCVector const    vecCentre((static_cast<float>(iSector % s_iSectorSide) + 0.5f) * s_fSectorSize, 0.0f,
                                            (static_cast<float>(iSector / s_iSectorSide) + 0.5f) * s_fSectorSize);
                eCDynamicEntity * pSector = new eCDynamicEntity;
                pSector->Create();
                m_pRoot->AttachChild(pSector);
                bCMatrix matSector;
                matSector.SetToTranslation(vecCentre);
                pSector->SetLocalMatrix(matSector);
                bCVector const vecHalf(0.5f * s_fSectorSize + s_fEntityHalfSize, s_fEntityHalfSize,
                                       0.5f * s_fSectorSize + s_fEntityHalfSize);
                pSector->SetLocalNodeBoundary(bCBox(-vecHalf, vecHalf));
                for (int i = 0; i < s_iPerSector; ++i)
                {
                    eCDynamicEntity * pEntity = new eCDynamicEntity;
                    pEntity->Create();
                    pSector->AttachChild(pEntity);
                    bCVector const vecLocal(Place(Random), 0.0f, Place(Random));
                    bCMatrix       matLocal;
                    matLocal.SetToTranslation(vecLocal);
                    pEntity->SetLocalMatrix(matLocal);
                    pEntity->SetLocalNodeBoundary(bCBox(bCVector(-s_fEntityHalfSize), bCVector(s_fEntityHalfSize)));
                    auto * pLit = static_cast<eCIlluminated_PS *>(eCIlluminated_PS::CreateObject());
                    pEntity->AddPropertySet(pLit);
                    pLit->ReleaseReference();
                    m_arrBoxes.push_back(bCBox(vecCentre + vecLocal - bCVector(s_fEntityHalfSize),
                                               vecCentre + vecLocal + bCVector(s_fEntityHalfSize)));
                }
            }
            m_pLamp = new eCDynamicEntity;
            m_pLamp->Create();
            m_pRoot->AttachChild(m_pLamp);
            bCMatrix matLamp;
            matLamp.SetToTranslation(LampPlace(0));
            m_pLamp->SetLocalMatrix(matLamp);
            m_pLamp->SetLocalNodeBoundary(bCBox(bCVector(-10.0f), bCVector(10.0f)));
            m_pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
            m_pLight->SetRange(s_fLampRange);
            m_pLamp->AddPropertySet(m_pLight);
            m_pLight->ReleaseReference();
            m_pLamp->OnCacheIn();
            m_pLight->UpdateEffectedObjects();
        }
        ~SLitSectors()
        {
            // Every node below the root holds the reference it was made with.
            bTPtrArray<eCNode *> arrNodes;
            m_pRoot->CollectChildrenRecursive(arrNodes);
            for (TSI32 i = arrNodes.GetCount(); i-- > 0;)
            {
                if (eCEntity * pEntity = arrNodes[i]->QueryEntity())
                    g_BenchPrepareToGo(*pEntity);
                arrNodes[i]->RemoveFromParent();
                arrNodes[i]->ReleaseReference();
            }
            g_BenchReleaseEntity(m_pRoot);
        }
    };

    void BM_PointLight_UpdateEffectedObjects20k(benchmark::State & a_State)
    {
        SLitSectors Sectors;
        int         iStep = 0;
        for (auto _ : a_State)
        {
            // Moving the light's entity walks its reach.
            bCMatrix matLamp;
            matLamp.SetToTranslation(LampPlace(++iStep));
            Sectors.m_pLamp->SetLocalMatrix(matLamp);
        }
        if (Sectors.m_pLight->GetLightSets().IsEmpty() || Sectors.m_pLight->GetPosition() != LampPlace(iStep))
            a_State.SkipWithError("the light reached no object");
    }
    BENCHMARK(BM_PointLight_UpdateEffectedObjects20k);

    void BM_Baseline_BoxTestEveryIlluminatedEntity20k(benchmark::State & a_State)
    {
        SLitSectors      Sectors;
        std::vector<int> arrInReach;
        int              iStep = 0;
        bCVector const   vecHalf(s_fLampRange);
        for (auto _ : a_State)
        {
            bCVector const vecAt  = LampPlace(++iStep);
            bCVector const vecMin = vecAt - vecHalf, vecMax = vecAt + vecHalf;
            arrInReach.clear();
            for (int i = 0; i < static_cast<int>(Sectors.m_arrBoxes.size()); ++i)
            {
                bCBox const & Box = Sectors.m_arrBoxes[static_cast<size_t>(i)];
                bool          bIn = true;
                for (TSI32 c = 0; c < 3 && bIn; ++c)
                    bIn = !(Box.GetMin()[c] > vecMax[c] || Box.GetMax()[c] < vecMin[c]);
                if (bIn)
                    arrInReach.push_back(i);
            }
            benchmark::DoNotOptimize(arrInReach.data());
        }
        if (arrInReach.empty())
            a_State.SkipWithError("no entity in reach");
    }
    BENCHMARK(BM_Baseline_BoxTestEveryIlluminatedEntity20k);

    void BM_Baseline_CopyIlluminationRecords(benchmark::State & a_State)
    {
        std::vector<unsigned char> arrFrom(256 * static_cast<size_t>(s_iBoxes), 1);
        std::vector<unsigned char> arrTo(arrFrom.size());
        for (auto _ : a_State)
        {
            for (size_t i = 0; i < static_cast<size_t>(s_iBoxes); ++i)
                std::memcpy(arrTo.data() + 256 * i, arrFrom.data() + 256 * i, 256);
            benchmark::DoNotOptimize(arrTo.data());
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_CopyIlluminationRecords);
} // namespace

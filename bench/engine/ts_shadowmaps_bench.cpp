// The per-frame work of the point lights' packed shadow cells.
//
// AddCell of 300 cells (level 5, 32 texels in a 1024 map) and the
// ClearCells that ends the frame: baseline a std::vector::push_back of 300
// cell records of the same size, reserved once.
//
// eCPointLight_PS::AddShadowCells of 200 visible point lights (every face
// tested against the camera frustum, the accepted ones offered to the
// packed map; the cells cleared between frames): baseline 1,200 products of
// 4x4 matrices in a plain loop, the face matrices each light builds.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_frustum.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_vector2.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/ts_benchscale.h"
#include "engine/components/illumination/ts_illuminationadmin.h"
#include "engine/components/illumination/ts_packedshadowmap.h"
#include "engine/components/illumination/ts_pointlight_ps.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"

namespace
{
    // Times two stages of the shadow cell work, each paired with a plain loop over data of similar
    // size. The first pair fills one local map directly with identity matrices; the second places
    // lights on entities and lets each light add its own cells to the map reached through the
    // illumination admin. That map is shared by the lights, so every iteration has to leave it
    // empty for the next. The two counts here set the size of both the measured loops and their
    // baselines.
    constexpr int s_iCells  = 300 / c_iSizeScale;
    constexpr int s_iLights = 200 / c_iSizeScale;

    void BM_PackedShadowMap_AddCells(benchmark::State & a_State)
    {
        eCPackedShadowMap Map;
        Map.SetSize(1024);
        bCMatrix matIdentity;
        matIdentity.SetIdentity();
        for (auto _ : a_State)
        {
            // By area the map holds 32 x 32 = 1,024 cells of 32 texels, so 300 cells fit in one
            // iteration, but a fourth iteration without clearing would ask for more than that. A
            // refused cell marks the run as failed, so a shortened fill is not reported as a time.
            for (int i = 0; i < s_iCells; ++i)
                if (!Map.AddCell(5, matIdentity, matIdentity, matIdentity, bCVector2(10.0f, 1000.0f), 0.003f, 0xFF00))
                    a_State.SkipWithError("a cell found no room");
            Map.ClearCells();
        }
    }
    BENCHMARK(BM_PackedShadowMap_AddCells);

    void BM_Baseline_PushBackCellRecords(benchmark::State & a_State)
    {
        std::vector<eCPackedShadowMap::eSShadowMapCell> arrCells;
        // Reserved outside the loop, and clear() keeps the capacity, so push_back never
        // reallocates while it is timed.
        arrCells.reserve(s_iCells);
        eCPackedShadowMap::eSShadowMapCell Cell{};
        Cell.m_matView.SetIdentity();
        for (auto _ : a_State)
        {
            for (int i = 0; i < s_iCells; ++i)
                arrCells.push_back(Cell);
            benchmark::DoNotOptimize(arrCells.data());
            arrCells.clear();
        }
    }
    BENCHMARK(BM_Baseline_PushBackCellRecords);

    void BM_PointLight_AddShadowCells(benchmark::State & a_State)
    {
        // Built first, because the admin is looked up right after it, and destroyed last, after
        // the entities are released at the end of the function.
        eCBenchEngine const         Engine;
        eCIlluminationAdmin * const pAdmin = eCIlluminationAdmin::GetLiveInstance();
        if (!pAdmin)
        {
            a_State.SkipWithError("no illumination admin");
            return;
        }
        pAdmin->GetPackedShadowMap().SetSize(1024);
        std::vector<eCDynamicEntity *> arrEntities;
        std::vector<eCPointLight_PS *> arrLights;
        for (int i = 0; i < s_iLights; ++i)
        {
            eCDynamicEntity * pEntity = new eCDynamicEntity;
            pEntity->Create();
            bCMatrix matPlace;
            // The lights stand in rows of 20, 500 units apart: light 45 gets x = 5 * 500 = 2500
            // and z = 2 * 500 = 1000.
            matPlace.SetToTranslation(
                bCVector(static_cast<TSF32>(i % 20) * 500.0f, 0.0f, static_cast<TSF32>(i / 20) * 500.0f));
            pEntity->SetLocalMatrix(matPlace);
            auto * pLight = static_cast<eCPointLight_PS *>(eCPointLight_PS::CreateObject());
            pEntity->AddPropertySet(pLight);
            // Drops the reference that came with creation. The light is still used through
            // arrLights, so from here on it lives only as long as its entity keeps it.
            pLight->ReleaseReference();
            pLight->SetCastShadows(TSTrue);
            pLight->SetRange(800.0f);
            arrEntities.push_back(pEntity);
            arrLights.push_back(pLight);
        }
        // With 200 lights the positions reach x = 9500 and z = 4500; even with the range of 800
        // added, each light lies wholly inside this box.
        bCFrustum const View(bCBox(bCVector(-5000.0f, -5000.0f, -5000.0f), bCVector(15000.0f, 5000.0f, 15000.0f)));
        for (auto _ : a_State)
        {
            for (eCPointLight_PS * pLight : arrLights)
                benchmark::DoNotOptimize(pLight->AddShadowCells(5, View));
            // Clearing is kept out of the time here, whereas the AddCell benchmark counts it.
            a_State.PauseTiming();
            pAdmin->GetPackedShadowMap().ClearCells();
            a_State.ResumeTiming();
        }
        for (eCDynamicEntity * pEntity : arrEntities)
            pEntity->ReleaseReference();
    }
    BENCHMARK(BM_PointLight_AddShadowCells);

    void BM_Baseline_FaceMatrixProducts(benchmark::State & a_State)
    {
        std::vector<bCMatrix> arrFaces(static_cast<size_t>(6 * s_iLights));
        for (size_t i = 0; i < arrFaces.size(); ++i)
        {
            arrFaces[i].SetIdentity();
            arrFaces[i].AccessTranslation() = bCVector(static_cast<TSF32>(i), 1.0f, 2.0f);
        }
        bCMatrix matProjection;
        matProjection.SetIdentity();
        // With element (3, 3) at 0 the matrix is no longer affine, which gives it the form of a
        // projection rather than of a placement.
        matProjection(2, 3) = 1.0f;
        matProjection(3, 3) = 0.0f;
        for (auto _ : a_State)
        {
            for (bCMatrix const & matFace : arrFaces)
            {
                // The product is written in place, so each face starts from a fresh copy;
                // otherwise the matrices would multiply up from face to face.
                bCMatrix matCombined = matProjection;
                matCombined *= matFace;
                benchmark::DoNotOptimize(matCombined);
            }
        }
    }
    BENCHMARK(BM_Baseline_FaceMatrixProducts);
} // namespace

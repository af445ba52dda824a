// Painted vegetation's hot paths, each beside its baseline:
// - BM_Vegetation_GridCull200x200: the render context's request over a
//   grid of 200 x 200 occupied cells, the camera in the middle with a view
//   range of 20 cells, against BM_Baseline_BruteForceNodeCull, the same
//   frustum test on every node's box of the whole grid.
// - BM_Vegetation_InstanceCopy100k: 100 nodes of 1,000 plants of one mesh
//   copied into the module's instance stream, 1,000 a batch, against
//   BM_Baseline_MemcpyVegetationRecords, memcpy of as many 44-byte records
//   in pieces of 1,000.
// - BM_Vegetation_AddEntries20k: 20,000 plants over 8 mesh slots into one
//   cell, then its ranges read, against BM_Baseline_PushBackStableSort,
//   push_back and one stable sort by slot.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/engine/ts_benchdx9device.h"
#include "engine/components/environment/ts_rendercontextvegetation.h"
#include "engine/components/environment/ts_vegetation_grid.h"
#include "engine/components/environment/ts_vegetation_gridnode.h"
#include "engine/components/environment/ts_vegetation_ps.h"
#include "engine/components/environment/ts_vegetationadmin.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/components/visibility/ts_frustumdatabase.h"
#include "tests/engine/ts_frustumdatabasetesting.h"

namespace
{
    // Derives from the context admin to reach its static device pointer. Whoever sets a device has
    // to set nullptr again before that device goes.
    class eCBenchVegetationContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    // Copies into the stream as drawing does, without drawing.
    class CCopyOnlyVegetation : public eCVegetation_PS
    {
    public:
        // Stands in for the draw call: it adds the batch's plant count to the total and reports
        // success, so the time measured is that of filling the stream.
        bool RenderMeshInstanced(TSI32, TSU32, TSU32 a_u32Count, bool, eSShaderMaterialIllumination *) override
        {
            m_u64Drawn += a_u32Count;
            return true;
        }
        // Runs on over all iterations; the benchmark divides it by their number at the end.
        TSU64 m_u64Drawn = 0;
    };

    // Slot and ground position are the only things that vary. Height, rotation, scale and colour
    // are fixed, so plants differ only in what the benchmarks sort or place by.
    eSVegetationNodeEntry Plant(TSU16 a_u16Slot, TSF32 a_fX, TSF32 a_fZ)
    {
        eSVegetationNodeEntry Entry;
        Entry.m_MeshID         = eSVegetationMeshID(a_u16Slot, 0);
        Entry.m_arrPosition[0] = a_fX;
        Entry.m_arrPosition[1] = 0.0f;
        Entry.m_arrPosition[2] = a_fZ;
        Entry.m_arrRotation[0] = 0.0f;
        Entry.m_arrRotation[1] = 0.0f;
        Entry.m_arrRotation[2] = 0.0f;
        Entry.m_arrRotation[3] = 1.0f;
        Entry.m_arrScale[0]    = 1.0f;
        Entry.m_arrScale[1]    = 1.0f;
        Entry.m_u32Color       = 0xFFFFFFFFu;
        return Entry;
    }

    // 200 x 200 gives 40,000 cells with one plant each in the cull scene.
    constexpr TSI32 s_iCells    = 200;
    constexpr TSF32 s_fCellSize = 1000.0f;

    // Shared by the cull benchmark and its brute-force baseline, so both test the same nodes with
    // the same camera and filter.
    struct SCullScene
    {
        SCullScene()
        {
            // The admin is made known before the set is created, and withdrawn only after the set
            // has been released.
            eCVegetationAdmin::SetInstance(&m_Admin);
            m_pSet = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
            m_pSet->CreateMesh();
            // The default range is switched off so that the set's own range counts: 20 cells of
            // 1,000, or 20,000 units.
            m_pSet->SetUseDefaultViewRange(false);
            m_pSet->SetViewRange(20.0f * s_fCellSize);
            // Plants stand 1,000 apart, from 0 to 199,000 on both axes, so each falls into a cell
            // of its own.
            for (TSI32 y = 0; y < s_iCells; ++y)
                for (TSI32 x = 0; x < s_iCells; ++x)
                    m_pSet->GetGrid()->InsertEntry(Plant(0, x * s_fCellSize, y * s_fCellSize));
            // 0.5 x 200 x 1,000 puts the camera at 100,000 on both ground axes, with about as much
            // grid behind it as in front.
            TSF32 const fMiddle = 0.5f * s_iCells * s_fCellSize;
            m_pCamera           = g_MakeTestCamera(bCVector(fMiddle, 100.0f, fMiddle), 1.5f, 1.0f, 50000.0f);
            m_Database.SetCamera(m_pCamera);
            // Done once, as the camera does not move during the run. The baseline tests its boxes
            // with this same filter.
            m_Database.GetFrustumFilter().UpdateFrameDependencies(*m_pCamera, TSFalse);
            m_pContext = static_cast<eCRenderContextVegetation *>(m_pSet->CreateRenderContext());
        }
        // The context goes before the set that made it, and the set before the admin is withdrawn.
        // The database drops its camera before the scene gives up its reference to it.
        ~SCullScene()
        {
            delete m_pContext;
            m_pSet->ReleaseReference();
            eCVegetationAdmin::SetInstance(nullptr);
            m_Database.SetCamera(nullptr);
            m_pCamera->ReleaseReference();
            m_Database.Destroy();
        }
        SCullScene(SCullScene const &)             = delete;
        SCullScene & operator=(SCullScene const &) = delete;

        // Declared first, so it is destroyed last, after the database.
        eCVegetationAdmin           m_Admin;
        eCVegetation_PS *           m_pSet    = nullptr;
        eCCameraBase *              m_pCamera = nullptr;
        eCFrustumDatabase           m_Database;
        eCRenderContextVegetation * m_pContext = nullptr;
    };

    void BM_Vegetation_GridCull200x200(benchmark::State & a_State)
    {
        SCullScene Scene;
        for (auto _ : a_State)
        {
            // Empties the list so that requests do not pile up from one iteration to the next.
            // This is part of the measured time.
            Scene.m_Database.GetRenderElementsSolid().RemoveAll();
            Scene.m_pContext->RequestRenderOps(Scene.m_Database, 1.0f, eERenderRequest_Solid);
            benchmark::DoNotOptimize(Scene.m_pSet->GetVisibleGridNodeCount());
        }
        // The count left by the last iteration. The baseline applies the frustum test without the
        // view range, so its counter of the same name need not agree.
        a_State.counters["visible"] = static_cast<double>(Scene.m_pSet->GetVisibleGridNodeCount());
    }
    BENCHMARK(BM_Vegetation_GridCull200x200);

    void BM_Baseline_BruteForceNodeCull(benchmark::State & a_State)
    {
        SCullScene                Scene;
        eCVegetation_Grid const & Grid   = *Scene.m_pSet->GetGrid();
        eCFrustumFilter const &   Filter = Scene.m_Database.GetFrustumFilter();
        std::vector<bCBox>        arrBoxes;
        // Boxes are collected before the timing, so the baseline measures box tests alone and not
        // the walk over the cells. Cells without a node give null and are skipped.
        for (TSI32 i = 0; i < Grid.GetCellCount(); ++i)
            if (eCVegetation_GridNode const * pNode = Grid.GetNodeAt(i))
                arrBoxes.push_back(pNode->GetBoundingBox());
        // Lives outside the loop so that the counter can report the last iteration's count; it is
        // reset at the start of each one.
        TSI32 iVisible = 0;
        for (auto _ : a_State)
        {
            iVisible = 0;
            // A box that lies partly in the frustum counts as visible, since only the outside
            // status is left out.
            for (bCBox const & Box : arrBoxes)
                iVisible += Filter.CullCamera(Box) != eCFrustumFilter::eECullStatus_Outside ? 1 : 0;
            benchmark::DoNotOptimize(iVisible);
        }
        a_State.counters["visible"] = static_cast<double>(iVisible);
    }
    BENCHMARK(BM_Baseline_BruteForceNodeCull);

    // 100 nodes of 1,000 plants make the 100,000 records that both the copy and the memcpy
    // baseline move.
    constexpr TSI32 s_iNodes        = 100;
    constexpr TSI32 s_iPlantsInNode = 1000;

    void BM_Vegetation_InstanceCopy100k(benchmark::State & a_State)
    {
        SBenchDevice Device;
        // Tested before the device is handed to the context admin, so this return has nothing to
        // undo.
        if (!Device.m_pDevice)
        {
            a_State.SkipWithError("no device");
            return;
        }
        eCBenchVegetationContextAdmin::SetDevice(Device.m_pDevice);
        {
            // The inner block ends the admin's life before the device is withdrawn below.
            eCVegetationAdmin Admin;
            if (!Admin.CreateVertexStream())
            {
                a_State.SkipWithError("no instance stream");
                // This return skips the reset at the end of the function, so it clears the device
                // itself. The admin instance is not yet set and needs no clearing.
                eCBenchVegetationContextAdmin::SetDevice(nullptr);
                return;
            }
            eCVegetationAdmin::SetInstance(&Admin);
            // Made with new because the CreateObject used elsewhere would give a plain
            // eCVegetation_PS without the counting override. The type is therefore bound by hand
            // on the next line.
            CCopyOnlyVegetation * pSet = new CCopyOnlyVegetation;
            pSet->BindPOType();
            pSet->CreateMesh();
            std::vector<eCVegetation_GridNode *> arrNodes;
            // Plants stand 10 apart in 25 rows of 40, so the last one, number 999, is at 390 by
            // 240 from its cell's corner. All 1,000 stay inside one cell of 1,000 units.
            for (TSI32 n = 0; n < s_iNodes; ++n)
            {
                // One cell per node, 1,000 plants each.
                for (TSI32 i = 0; i < s_iPlantsInNode; ++i)
                    pSet->GetGrid()->InsertEntry(Plant(0, n * s_fCellSize + static_cast<TSF32>(i % 40) * 10.0f,
                                                       static_cast<TSF32>(i / 40) * 10.0f));
            }
            // The visible list is filled by hand, without culling, and stays as it is for the
            // whole run, so every Render works on the same nodes.
            for (TSI32 i = 0; i < pSet->GetGrid()->GetCellCount(); ++i)
                if (eCVegetation_GridNode * pNode = pSet->GetGrid()->GetNodeAt(i))
                    pSet->AddVisibleGridNode(pNode);
            for (auto _ : a_State)
            {
                // Each iteration starts the stream afresh instead of going on from where the last
                // one stopped.
                Admin.DiscardVertexStream();
                pSet->Render(0, false);
            }
            // Comes to 100,000 when all plants reach the stream; a lower figure means that less
            // was copied than the benchmark's name says.
            a_State.counters["instances/iteration"] =
                static_cast<double>(pSet->m_u64Drawn) / static_cast<double>(a_State.iterations());
            // The list points at the grid's nodes, so it is emptied before the set is released.
            pSet->ClearVisibleGridNodes();
            pSet->ReleaseReference();
            eCVegetationAdmin::SetInstance(nullptr);
        }
        eCBenchVegetationContextAdmin::SetDevice(nullptr);
    }
    BENCHMARK(BM_Vegetation_InstanceCopy100k);

    void BM_Baseline_MemcpyVegetationRecords(benchmark::State & a_State)
    {
        std::vector<eSVegetationNodeEntry> arrPlants(static_cast<size_t>(s_iNodes) * s_iPlantsInNode,
                                                     Plant(0, 1.0f, 2.0f));
        // The buffer's size is also the length of each memcpy, so a plant entry and a vertex
        // record must be equally large: 1,000 records of 44 bytes make 44,000.
        std::vector<TSU8>                  arrStream(1000 * sizeof(eSVegetationVertexData));
        for (auto _ : a_State)
        {
            // The plant count has to be a multiple of 1,000: each step copies a full piece, and a
            // shorter last one would be read past its end.
            for (size_t i = 0; i < arrPlants.size(); i += 1000)
            {
                std::memcpy(arrStream.data(), &arrPlants[i], arrStream.size());
                // All pieces go into the same buffer. Without this the compiler could drop copies
                // that the next one overwrites.
                benchmark::ClobberMemory();
            }
        }
    }
    BENCHMARK(BM_Baseline_MemcpyVegetationRecords);

    constexpr TSI32 s_iAdded = 20000;

    void BM_Vegetation_AddEntries20k(benchmark::State & a_State)
    {
        eCVegetation_PS * pSet = static_cast<eCVegetation_PS *>(eCVegetation_PS::CreateObject());
        // Creates slots 0 to 7, the ones the plants below refer to.
        for (TSI32 i = 0; i < 8; ++i)
            pSet->CreateMesh();
        TSU32 u32First = 0;
        for (auto _ : a_State)
        {
            a_State.PauseTiming();
            // The grid is set up anew outside the timing, so each iteration inserts into an empty
            // one.
            pSet->GetGrid()->Create(pSet, s_fCellSize);
            a_State.ResumeTiming();
            // As 5 and 8 share no factor, the slots run 0, 5, 2, 7, 4, 1, 6, 3 and repeat:
            // neighbours never share a slot, and each slot gets 2,500 plants. Positions stay below
            // 100 by 200, within the first cell.
            for (TSI32 i = 0; i < s_iAdded; ++i)
                pSet->GetGrid()->InsertEntry(
                    Plant(static_cast<TSU16>((i * 5) % 8), static_cast<TSF32>(i % 100), static_cast<TSF32>(i / 100)));
            // The read belongs to the timed work, as the baseline's sort does. The count for slot
            // 0 should be 2,500, which the counter shows.
            u32First = pSet->GetGrid()->GetNodeAt(0)->GetEntryCountFromMeshID(0);
            benchmark::DoNotOptimize(u32First);
        }
        a_State.counters["slot0"] = static_cast<double>(u32First);
        pSet->ReleaseReference();
    }
    BENCHMARK(BM_Vegetation_AddEntries20k);

    void BM_Baseline_PushBackStableSort(benchmark::State & a_State)
    {
        for (auto _ : a_State)
        {
            // Built anew each time and without a reserve, so the growth of the vector is part of
            // the baseline.
            std::vector<eSVegetationNodeEntry> arrPlants;
            for (TSI32 i = 0; i < s_iAdded; ++i)
                arrPlants.push_back(
                    Plant(static_cast<TSU16>((i * 5) % 8), static_cast<TSF32>(i % 100), static_cast<TSF32>(i / 100)));
            // Compares slots alone; being stable, the sort keeps plants of one slot in the order
            // they were added.
            std::stable_sort(arrPlants.begin(), arrPlants.end(),
                             [](eSVegetationNodeEntry const & a_Left, eSVegetationNodeEntry const & a_Right)
                             { return a_Left.m_MeshID.GetSlotIndex() < a_Right.m_MeshID.GetSlotIndex(); });
            benchmark::DoNotOptimize(arrPlants.data());
        }
    }
    BENCHMARK(BM_Baseline_PushBackStableSort);
} // namespace

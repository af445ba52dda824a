// Dynamic entity trees: moving the root of a large tree (every world matrix
// and box follows) and a leaf deep in a tree (the update stops early), the
// context stream of a large tree, and its save-game block; each against its
// plain baseline.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/kernel/ts_memorystream.h"
#include "bench/engine/ts_benchapplication.h"
#include "bench/engine/ts_benchstreamcopy.h"
#include "bench/ts_benchscale.h"
#include "engine/app/ts_application.h"
#include "engine/components/scene/core/ts_entitydynamiccontext.h"
#include "engine/components/scene/ts_sceneadmin.h"

namespace
{

    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matResult;
        matResult.SetToTranslation(bCVector(a_fX, a_fY, a_fZ));
        return matResult;
    }

    // A created entity with a unit box around its origin, at the place.
    eCDynamicEntity * NewEntity(TSF32 a_fX, TSF32 a_fY)
    {
        eCDynamicEntity * const pEntity = new eCDynamicEntity;
        pEntity->Create();
        pEntity->SetLocalNodeBoundary(bCBox(bCVector(-1.0f), bCVector(1.0f)));
        pEntity->SetLocalMatrix(Translation(a_fX, a_fY, 0.0f));
        return pEntity;
    }

    eCDynamicEntity * AddChild(eCDynamicEntity & a_Parent, TSF32 a_fX, TSF32 a_fY)
    {
        eCDynamicEntity * const pChild = NewEntity(a_fX, a_fY);
        a_Parent.AttachChild(pChild);
        pChild->ReleaseReference();
        return pChild;
    }

    // A root with a hundred children with an equal share of the rest each
    // (a few entities fewer than asked when the share is not whole).
    eCDynamicEntity * NewWideTree(TSI32 a_iEntities)
    {
        eCDynamicEntity * const pRoot      = NewEntity(0.0f, 0.0f);
        TSI32 const             iBranches  = 100;
        TSI32 const             iPerBranch = (a_iEntities - 1 - iBranches) / iBranches;
        for (TSI32 i = 0; i < iBranches; ++i)
        {
            eCDynamicEntity * const pBranch = AddChild(*pRoot, static_cast<TSF32>(i * 10), 0.0f);
            for (TSI32 j = 0; j < iPerBranch; ++j)
                AddChild(*pBranch, 0.0f, static_cast<TSF32>(j * 3));
        }
        return pRoot;
    }

    // --- transform propagation -------------------------------------------------------------

    constexpr TSI32 g_iTreeEntities = 10000 / c_iSizeScale;

    // The root of a 10,000-entity tree moved back and forth: every world
    // matrix, node box and tree box of the tree is recomputed.
    void BM_DynamicEntity_SetLocalMatrixRoot10000(benchmark::State & a_State)
    {
        // Dynamic entities register with the scene admin.
        eCBenchEngine const     Engine;
        eCDynamicEntity * const pRoot       = NewWideTree(g_iTreeEntities);
        bCMatrix const          arrMoves[2] = {Translation(5.0f, 0.0f, 0.0f), Translation(0.0f, 0.0f, 0.0f)};
        TSI32                   iMove       = 0;
        for (auto _ : a_State)
        {
            pRoot->SetLocalMatrix(arrMoves[iMove]);
            iMove ^= 1;
        }
        benchmark::DoNotOptimize(pRoot->GetWorldTreeBoundary());
        pRoot->ReleaseReference();
    }
    BENCHMARK(BM_DynamicEntity_SetLocalMatrixRoot10000)->Unit(benchmark::kMicrosecond);

    // 10,000 world matrices computed in a flat loop, each a parent's world
    // matrix times a local matrix.
    void BM_Baseline_WorldMatrices10000(benchmark::State & a_State)
    {
        std::vector<bCMatrix> arrLocal(g_iTreeEntities, Translation(0.0f, 3.0f, 0.0f));
        std::vector<bCMatrix> arrWorld(g_iTreeEntities);
        TSF32                 fX = 0.0f;
        for (auto _ : a_State)
        {
            bCMatrix const matParent = Translation(fX, 0.0f, 0.0f);
            for (std::size_t i = 0; i < arrLocal.size(); ++i)
            {
                arrWorld[i] = matParent;
                arrWorld[i] *= arrLocal[i];
            }
            fX = fX == 0.0f ? 5.0f : 0.0f;
            benchmark::DoNotOptimize(arrWorld.data());
        }
    }
    BENCHMARK(BM_Baseline_WorldMatrices10000)->Unit(benchmark::kMicrosecond);

    // The leaf of a chain of depth 12 moved back and forth inside its
    // parent's box: its own data changes, and the update stops there.
    void BM_DynamicEntity_SetLocalMatrixLeafDepth12(benchmark::State & a_State)
    {
        // Dynamic entities register with the scene admin.
        eCBenchEngine const     Engine;
        eCDynamicEntity * const pRoot = NewEntity(0.0f, 0.0f);
        eCDynamicEntity *       pLeaf = pRoot;
        for (TSI32 i = 0; i < 11; ++i)
            pLeaf = AddChild(*pLeaf, 1.0f, 0.0f);
        // A big sibling box, so that the leaf shares no face with its parent.
        pLeaf->GetParent()->QueryDynamicEntity()->SetLocalNodeBoundary(bCBox(bCVector(-100.0f), bCVector(100.0f)));
        bCMatrix const arrMoves[2] = {Translation(2.0f, 0.0f, 0.0f), Translation(1.0f, 0.0f, 0.0f)};
        TSI32          iMove       = 0;
        for (auto _ : a_State)
        {
            pLeaf->SetLocalMatrix(arrMoves[iMove]);
            iMove ^= 1;
        }
        pRoot->ReleaseReference();
    }
    BENCHMARK(BM_DynamicEntity_SetLocalMatrixLeafDepth12)->Unit(benchmark::kNanosecond);

    // The twelve world matrices of the chain computed in a flat loop.
    void BM_Baseline_WorldMatrices12(benchmark::State & a_State)
    {
        bCMatrix const        matLocal = Translation(1.0f, 0.0f, 0.0f);
        std::vector<bCMatrix> arrWorld(12);
        TSF32                 fX = 1.0f;
        for (auto _ : a_State)
        {
            arrWorld[0] = Translation(fX, 0.0f, 0.0f);
            for (std::size_t i = 1; i < arrWorld.size(); ++i)
            {
                arrWorld[i] = arrWorld[i - 1];
                arrWorld[i] *= matLocal;
            }
            fX = fX == 1.0f ? 2.0f : 1.0f;
            benchmark::DoNotOptimize(arrWorld.data());
        }
    }
    BENCHMARK(BM_Baseline_WorldMatrices12)->Unit(benchmark::kNanosecond);

    // --- the context stream ----------------------------------------------------------------

    constexpr TSI32 g_iContextEntities = 20000 / c_iSizeScale;

    eCEntityDynamicContext * NewContext()
    {
        eCEntityDynamicContext * const pContext =
            static_cast<eCEntityDynamicContext *>(eCEntityDynamicContext::CreateObject());
        pContext->Create();
        return pContext;
    }

    void DropContext(eCEntityDynamicContext * a_pContext)
    {
        a_pContext->Destroy();
        a_pContext->ReleaseReference();
    }

    // The stream of a context of 20,000 entities; the tree is gone, so that
    // reading finds the identifiers free.
    bCMemoryStream & ContextBytes()
    {
        static bCMemoryStream * const s_pStream = []
        {
            eCBenchEngine const            Engine;
            bCMemoryStream * const         pStream  = new bCMemoryStream;
            eCEntityDynamicContext * const pContext = NewContext();
            eCDynamicEntity * const        pRoot    = NewWideTree(g_iContextEntities);
            pContext->SetGraph(pRoot);
            pRoot->ReleaseReference();
            pContext->OnWrite(*pStream);
            DropContext(pContext);
            return pStream;
        }();
        return *s_pStream;
    }

    // The context read (entities made, read and linked), then written.
    void BM_EntityContext_ReadWrite20000(benchmark::State & a_State)
    {
        eCBenchEngine const Engine;
        bCMemoryStream &    Bytes = ContextBytes();
        for (auto _ : a_State)
        {
            Bytes.SetPosition(0, bEStreamSeekMode_Begin);
            eCEntityDynamicContext * const pContext = NewContext();
            if (!pContext->OnRead(Bytes))
                a_State.SkipWithError("the context did not read back");
            bCMemoryStream Out;
            pContext->OnWrite(Out);
            DropContext(pContext);
        }
        a_State.SetBytesProcessed(a_State.iterations() * Bytes.GetSize() * 2);
    }
    BENCHMARK(BM_EntityContext_ReadWrite20000)->Unit(benchmark::kMillisecond);

    // The same entity records without the context: each entity made, read
    // and written, with neither links nor a tree.
    void BM_Baseline_EntityRecordsReadWrite20000(benchmark::State & a_State)
    {
        eCBenchEngine const Engine;
        bCMemoryStream &    Bytes = ContextBytes();
        for (auto _ : a_State)
        {
            // Version, flag, box and count come before the records.
            Bytes.SetPosition(0, bEStreamSeekMode_Begin);
            TSU16 u16Version = 0;
            bool  bEnabled   = false;
            bCBox Box;
            TSU32 u32Count = 0;
            Bytes.Read(u16Version);
            Bytes.Read(bEnabled);
            Box << Bytes;
            Bytes.Read(u32Count);
            std::vector<eCDynamicEntity *> arrEntities;
            arrEntities.reserve(u32Count);
            for (TSU32 i = 0; i < u32Count; ++i)
            {
                eCDynamicEntity * const pEntity = new eCDynamicEntity;
                pEntity->Create();
                if (!pEntity->Read(Bytes))
                    a_State.SkipWithError("a record did not read back");
                arrEntities.push_back(pEntity);
            }
            bCMemoryStream Out;
            for (eCDynamicEntity * pEntity : arrEntities)
                pEntity->Write(Out);
            for (eCDynamicEntity * pEntity : arrEntities)
                pEntity->ReleaseReference();
        }
        a_State.SetBytesProcessed(a_State.iterations() * Bytes.GetSize() * 2);
    }
    BENCHMARK(BM_Baseline_EntityRecordsReadWrite20000)->Unit(benchmark::kMillisecond);

    // --- the save-game block ---------------------------------------------------------------

    // A layer of 20,000 entities that moved since they were read: each
    // record carries the entity's place.
    struct SSaveLayer
    {
        SSaveLayer()
        {
            pContext                      = NewContext();
            eCDynamicEntity * const pRoot = NewWideTree(g_iContextEntities);
            pContext->SetGraph(pRoot);
            pRoot->ReleaseReference();
            bTValArray<eCEntity *> arrEntities;
            pContext->CollectSaveGameEntities(arrEntities);
            for (TSI32 i = 0; i < arrEntities.GetCount(); ++i)
                arrEntities[i]->QueryDynamicEntity()->SetNativeSaveGameEntity(TSTrue);
            bCMemoryStream Stream;
            pContext->WriteSaveGame(Stream);
            u32Bytes = static_cast<TSU32>(Stream.GetSize());
        }
        ~SSaveLayer() { DropContext(pContext); }
        // Dynamic entities register with the scene admin.
        eCBenchEngine            m_Engine;
        eCEntityDynamicContext * pContext = nullptr;
        TSU32                    u32Bytes = 0;
    };

    // The block written, then read back: every native entity found by its
    // identifier and its data read in place.
    void BM_EntityContext_SaveGameBlock20000(benchmark::State & a_State)
    {
        SSaveLayer Layer;
        for (auto _ : a_State)
        {
            bCMemoryStream Stream;
            Layer.pContext->WriteSaveGame(Stream);
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            Layer.pContext->ReadSaveGame(Stream);
        }
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<TSI64>(Layer.u32Bytes) * 2);
    }
    BENCHMARK(BM_EntityContext_SaveGameBlock20000)->Unit(benchmark::kMillisecond);

    // The same number of bytes written into a memory stream as 32-bit values,
    // then read back.
    void BM_Baseline_SaveGameBytesCopy(benchmark::State & a_State)
    {
        TSU32 const u32Values = SSaveLayer().u32Bytes / 4;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(g_CopyThroughMemoryStream(u32Values));
        a_State.SetBytesProcessed(a_State.iterations() * static_cast<TSI64>(u32Values) * 8);
    }
    BENCHMARK(BM_Baseline_SaveGameBytesCopy)->Unit(benchmark::kMillisecond);
} // namespace

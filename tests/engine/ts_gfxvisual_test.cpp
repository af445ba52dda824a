/*
 * Checks how a visual holds its vertex data, indices and shader by reference count, what its
 * Execute sends to the device, and how a collection draws visuals in batches. The collection
 * fixture adds a collection and one quad visual to what its base fixture sets up. Batches run from
 * BeginBatch through BatchInstance to EndBatch, and the callbacks leave names in the shared
 * g_arrDrawn, from which the tests read what was drawn. Device calls are recorded, so a test
 * clears them just before the step it counts. New objects start with one reference, which the test
 * itself must give up.
 */
#include <algorithm>
#include <cstring>
#include <thread>

#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"
#include "tests/engine/ts_gfxquad.h"
#include "tests/engine/ts_gfxtesting.h"

namespace
{
    class GfxVisualTest : public GfxObjectTest
    {
    protected:
        eCGfxVisual * MakeVisual() { return g_MakeQuadVisual(); }
    };

    // Filled by Record in the order of drawing. The callback is a plain function without access to
    // the fixture, hence a global, which the collection fixture clears in SetUp.
    std::vector<std::string> g_arrDrawn;
    // Reads the user pointer as a C string, so an instance batched with this callback must bring a
    // name and not null. The answer 0 lets the draw go ahead; the 1 of Suppress holds it back.
    eEGfxBatchInstanceCall   Record(void * a_pUser, eCGfxVisual *)
    {
        g_arrDrawn.push_back(static_cast<char const *>(a_pUser));
        return 0;
    }
    eEGfxBatchInstanceCall Suppress(void *, eCGfxVisual *)
    {
        return 1;
    }
} // namespace

TEST_F(GfxVisualTest, StreamNumbersFromFourAreRefusedWithTheDiagnostic)
{
    eCGfxVisual *     pVisual = new eCGfxVisual;
    eCGfxVertexData * pData   = new eCGfxVertexData;
    pVisual->Create();
    CDebugCapture Capture;
    EXPECT_EQ(pVisual->AttachVertexData(4, pData), bEResult_False);
    EXPECT_NE(Capture.Text().find("The method eCGfxVisual::AttachVertexData detected an improper usage! \n"
                                  "Hint:a_u32StreamNumber >= TS_MAX_STREAMNUMBER !!! "),
              std::string::npos);
    // A refused attach takes no reference, so the count is still the creator's 1. Stream 3, one
    // below the limit, is accepted further down and raises it to 2.
    EXPECT_EQ(pData->GetReferenceCount(), 1u);
    eCGfxVertexData * pRead = nullptr;
    EXPECT_EQ(pVisual->GetAttachedVertexData(4, pRead), bEResult_False);
    EXPECT_NE(Capture.Text().find("eCGfxVisual::GetAttachedVertexData"), std::string::npos);
    EXPECT_FALSE(pVisual->SetStreamOffset(4, 8));
    EXPECT_EQ(pVisual->GetStreamStride(4), 0u);

    EXPECT_EQ(pVisual->AttachVertexData(3, pData), bEResult_Ok);
    EXPECT_EQ(pVisual->GetAttachedVertexData(3, pRead), bEResult_Ok);
    EXPECT_EQ(pRead, pData);
    // Reading the object back added nothing: 1 from the creator and 1 from the visual make 2. The
    // end of the visual gives back its own share, and the creator's is left to release.
    EXPECT_EQ(pData->GetReferenceCount(), 2u);
    pVisual->ReleaseReference();
    EXPECT_EQ(pData->GetReferenceCount(), 1u);
    pData->ReleaseReference();
}

TEST_F(GfxVisualTest, ReattachingTheSameObjectKeepsOneReference)
{
    eCGfxVisual *    pVisual  = new eCGfxVisual;
    eCGfxIndexData * pIndices = new eCGfxIndexData;
    eCGfxShader *    pShader  = new eCGfxShader;
    pVisual->Create();
    // The second round attaches what is already attached. Were a reference taken without giving up
    // the old one, the counts below would read 3 instead of 2.
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(pVisual->AttachIndexData(pIndices), bEResult_Ok);
        EXPECT_EQ(pVisual->AttachShader(pShader), bEResult_Ok);
    }
    EXPECT_EQ(pIndices->GetReferenceCount(), 2u);
    EXPECT_EQ(pShader->GetReferenceCount(), 2u);
    // Attaching null detaches: the visual's reference to the indices goes at once, while the
    // shader's stays until the visual itself ends.
    pVisual->AttachIndexData(nullptr);
    EXPECT_EQ(pIndices->GetReferenceCount(), 1u);
    pVisual->ReleaseReference();
    EXPECT_EQ(pShader->GetReferenceCount(), 1u);
    pIndices->ReleaseReference();
    pShader->ReleaseReference();
}

TEST_F(GfxVisualTest, ExecuteSendsTheRenderStatesThenTheShaderThenTheDraw)
{
    eCGfxVisual * pVisual = MakeVisual();
    eCGfxShader * pShader = new eCGfxShader;
    pShader->Create();
    pVisual->AttachShader(pShader);
    pVisual->SetCullingMode(eCGfxShared::eECullingMode_CW);
    pVisual->SetDepthWrite(eCGfxShared::eEWrite_Off);
    // Attaching and the setters above may have left calls in either record; both are emptied so
    // that what follows comes from Execute alone.
    m_pDevice->m_arrCalls.clear();
    d3d9::ClearCalls();
    ASSERT_EQ(pVisual->Execute(), bEResult_Ok);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
    EXPECT_EQ(d3d9::GetInvalidCallCount(), 0u);
    // The shader told the device to use no pixel program before the draw.
    EXPECT_EQ(m_pDevice->m_arrCalls, std::vector<std::string>{"PS 0"});
    std::vector<std::string> const arrNames = CallNames();
    auto const                     itCull   = std::find(arrNames.begin(), arrNames.end(), "SetRenderState");
    auto const                     itDraw   = std::find(arrNames.begin(), arrNames.end(), "DrawIndexedPrimitive");
    ASSERT_NE(itCull, arrNames.end());
    // std::find gives the first match, so this shows that a render state was set ahead of the
    // draw, not that every state was.
    EXPECT_LT(itCull, itDraw);
    TSU32 u32Cull = 0;
    m_pD3D->GetRenderState(D3DRS_CULLMODE, &u32Cull);
    EXPECT_EQ(u32Cull, 2u);
    // Starts at a value other than the expected 0, so a read that wrote nothing would fail the
    // test.
    TSU32 u32Write = 9;
    m_pD3D->GetRenderState(D3DRS_ZWRITEENABLE, &u32Write);
    EXPECT_EQ(u32Write, 0u);

    // A fixed-function format replaces the declaration, and back.
    ASSERT_EQ(pVisual->EnableFVF(0x002), bEResult_Ok);
    d3d9::ClearCalls();
    pVisual->Execute();
    EXPECT_EQ(Calls(d3d9::ECall::SetFVF), 1u);
    ASSERT_EQ(pVisual->DisableFVF(), bEResult_Ok);
    d3d9::ClearCalls();
    pVisual->Execute();
    EXPECT_EQ(Calls(d3d9::ECall::SetFVF), 0u);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 1u);
    pVisual->ReleaseReference();
    pShader->ReleaseReference();
}

TEST_F(GfxVisualTest, VisualWithoutDeviceDrawsNothing)
{
    // The device is static state of the context admin, so it must go back at the end of the test,
    // and the visual has to be created while it is absent.
    eCTestContextAdmin::SetDevice(nullptr);
    eCGfxVisual * pVisual = new eCGfxVisual;
    pVisual->Create();
    EXPECT_EQ(pVisual->Execute(), bEResult_False);
    eCGfxShared::eSGfxDrawCallDesc Desc;
    Desc.m_u32PrimitiveCount = 5;
    pVisual->SetDrawCallDescription(Desc);
    EXPECT_EQ(pVisual->AccessDrawCallDescription().m_u32PrimitiveCount, 5u);
    pVisual->ReleaseReference();
    eCTestContextAdmin::SetDevice(m_pDevice);
}

class GfxCollectionTest : public GfxVisualTest
{
protected:
    void SetUp() override
    {
        GfxVisualTest::SetUp();
        g_arrDrawn.clear();
        m_pCollection = new eCGfxVisualCollection;
        m_pCollection->Create();
        m_pVisual = MakeVisual();
    }
    // The fixture gives up its own two references before the base takes down what they were made
    // on. A test that destroys the collection early still leaves this release to the fixture.
    void TearDown() override
    {
        m_pCollection->ReleaseReference();
        m_pVisual->ReleaseReference();
        GfxVisualTest::TearDown();
    }
    TSU64 Draws() const { return Calls(d3d9::ECall::DrawIndexedPrimitive); }

    eCGfxVisualCollection * m_pCollection = nullptr;
    eCGfxVisual *           m_pVisual     = nullptr;
};

TEST_F(GfxCollectionTest, OnlyInstancesOfTheBatchAreDrawnAndCallbacksMaySuppressThem)
{
    void * pEntry = m_pCollection->AddVisual(m_pVisual, 0);
    ASSERT_NE(pEntry, nullptr);
    d3d9::ClearCalls();
    m_pCollection->BeginBatch();
    m_pCollection->EndBatch();
    EXPECT_EQ(Draws(), 0u);

    m_pCollection->BeginBatch();
    char const * pcName = "a";
    ASSERT_EQ(m_pCollection->BatchInstance(pEntry, const_cast<char *>(pcName), &Record), bEResult_Ok);
    ASSERT_EQ(m_pCollection->BatchInstance(pEntry, nullptr, &Suppress), bEResult_Ok);
    ASSERT_EQ(m_pCollection->BatchInstance(pEntry, nullptr, nullptr), bEResult_Ok);
    m_pCollection->EndBatch();
    // Three instances, two draws: Record answered 0 and the null callback leaves the draw alone,
    // while Suppress took its one away.
    EXPECT_EQ(Draws(), 2u);
    EXPECT_EQ(g_arrDrawn, std::vector<std::string>{"a"});

    // The instances belonged to that batch.
    d3d9::ClearCalls();
    m_pCollection->BeginBatch();
    m_pCollection->EndBatch();
    EXPECT_EQ(Draws(), 0u);

    // A batch begun again drops what the first one was given.
    m_pCollection->BeginBatch();
    m_pCollection->BatchInstance(pEntry, nullptr, nullptr);
    m_pCollection->BeginBatch();
    m_pCollection->EndBatch();
    m_pCollection->BeginBatch();
    m_pCollection->BatchInstance(pEntry, nullptr, nullptr);
    m_pCollection->EndBatch();
    EXPECT_EQ(Draws(), 1u);
}

TEST_F(GfxCollectionTest, EntriesAddedOrRemovedDuringABatch)
{
    // The same visual goes in three times. Handles name entries, not visuals, so each entry gets
    // its own instances and can be removed by itself.
    void * pKept    = m_pCollection->AddVisual(m_pVisual, 1);
    void * pRemoved = m_pCollection->AddVisual(m_pVisual, 2);
    m_pCollection->BeginBatch();
    // Added during the batch: takes instances at once.
    void * pAdded = m_pCollection->AddVisual(m_pVisual, 3);
    EXPECT_EQ(m_pCollection->BatchInstance(pAdded, const_cast<char *>("added"), &Record), bEResult_Ok);
    EXPECT_EQ(m_pCollection->BatchInstance(pRemoved, const_cast<char *>("removed"), &Record), bEResult_Ok);
    // Removed during the batch: still drawn in it, gone afterwards.
    EXPECT_EQ(m_pCollection->RemoveVisual(pRemoved), bEResult_Ok);
    // Until EndBatch the removed entry is still known, so removing it twice succeeds and the count
    // stays 3. Outside a batch the removal takes effect at once and a second one is refused.
    EXPECT_EQ(m_pCollection->RemoveVisual(pRemoved), bEResult_Ok);
    EXPECT_EQ(m_pCollection->GetEntryCount(), 3u);
    m_pCollection->EndBatch();
    EXPECT_EQ(m_pCollection->GetEntryCount(), 2u);
    // Sorted because this test asks which entries were drawn, not in what order.
    std::sort(g_arrDrawn.begin(), g_arrDrawn.end());
    EXPECT_EQ(g_arrDrawn, (std::vector<std::string>{"added", "removed"}));

    // The next batch draws the remaining entries with their own instances;
    // the handle of the removed entry is refused.
    g_arrDrawn.clear();
    m_pCollection->BeginBatch();
    EXPECT_EQ(m_pCollection->BatchInstance(pRemoved, const_cast<char *>("stale"), &Record), bEResult_False);
    m_pCollection->BatchInstance(pKept, const_cast<char *>("kept"), &Record);
    m_pCollection->BatchInstance(pAdded, const_cast<char *>("added"), &Record);
    m_pCollection->EndBatch();
    std::sort(g_arrDrawn.begin(), g_arrDrawn.end());
    EXPECT_EQ(g_arrDrawn, (std::vector<std::string>{"added", "kept"}));
    // One reference of the fixture plus one for each of the two entries left.
    EXPECT_EQ(m_pVisual->GetReferenceCount(), 3u);
}

TEST_F(GfxCollectionTest, UnknownAndRemovedEntriesAreRefused)
{
    void * pEntry = m_pCollection->AddVisual(m_pVisual, 0);
    int    iOther = 0;
    EXPECT_EQ(m_pCollection->RemoveVisual(&iOther), bEResult_False);
    EXPECT_EQ(m_pCollection->RemoveVisual(nullptr), bEResult_False);
    // Outside a batch an instance has no batch to go to.
    EXPECT_EQ(m_pCollection->BatchInstance(pEntry, nullptr, nullptr), bEResult_False);
    ASSERT_EQ(m_pCollection->RemoveVisual(pEntry), bEResult_Ok);
    EXPECT_EQ(m_pVisual->GetReferenceCount(), 1u);
    EXPECT_EQ(m_pCollection->RemoveVisual(pEntry), bEResult_False);
    // A removed entry's handle stays refused even after new entries came.
    void * pNew = m_pCollection->AddVisual(m_pVisual, 0);
    // If a new entry could get an old handle, a caller with a stale one would reach the wrong
    // entry unnoticed.
    EXPECT_NE(pNew, pEntry);
    m_pCollection->BeginBatch();
    EXPECT_EQ(m_pCollection->BatchInstance(pEntry, nullptr, nullptr), bEResult_False);
    m_pCollection->EndBatch();
}

TEST_F(GfxCollectionTest, EntriesGroupByShaderAndOrderBySortValueWithinAGroup)
{
    // Both shaders share one material, so it gives no reason to put one before the other.
    eCGfxMaterial * pMaterial = new eCGfxMaterial;
    eCGfxShader *   pFirst    = new eCGfxShader;
    eCGfxShader *   pSecond   = new eCGfxShader;
    pFirst->AttachMaterial(pMaterial);
    pSecond->AttachMaterial(pMaterial);
    eCGfxVisual * pA = MakeVisual();
    eCGfxVisual * pB = MakeVisual();
    pA->AttachShader(pFirst);
    pB->AttachShader(pSecond);
    // Shaders that differ only in the sort value draw by it, ascending; a
    // visual without a shader comes first.
    void * pLate  = m_pCollection->AddVisual(pA, 20);
    void * pEarly = m_pCollection->AddVisual(pB, -5);
    void * pPlain = m_pCollection->AddVisual(m_pVisual, 100);
    void * pMid   = m_pCollection->AddVisual(pA, 7);
    m_pCollection->BeginBatch();
    m_pCollection->BatchInstance(pLate, const_cast<char *>("late"), &Record);
    m_pCollection->BatchInstance(pMid, const_cast<char *>("mid"), &Record);
    m_pCollection->BatchInstance(pEarly, const_cast<char *>("early"), &Record);
    m_pCollection->BatchInstance(pPlain, const_cast<char *>("plain"), &Record);
    m_pCollection->EndBatch();
    // The instances went in as late, mid, early, plain, so the order comes from the collection.
    // Plain leads in spite of its sort value 100, then -5, 7 and 20 follow.
    EXPECT_EQ(g_arrDrawn, (std::vector<std::string>{"plain", "early", "mid", "late"}));
    // Extreme sort values compare without overflow.
    void * pMin = m_pCollection->AddVisual(pA, -2147483647 - 1);
    // Comparing by subtraction would fail here: -2147483648 - 2147483647 does not fit 32 bits and
    // would wrap to 1, putting min after max.
    void * pMax = m_pCollection->AddVisual(pA, 2147483647);
    g_arrDrawn.clear();
    m_pCollection->BeginBatch();
    m_pCollection->BatchInstance(pMax, const_cast<char *>("max"), &Record);
    m_pCollection->BatchInstance(pMin, const_cast<char *>("min"), &Record);
    m_pCollection->EndBatch();
    EXPECT_EQ(g_arrDrawn, (std::vector<std::string>{"min", "max"}));
    // Destroy drops the references of the four entries that hold pA, which leaves the creator's
    // one.
    m_pCollection->Destroy();
    EXPECT_EQ(pA->GetReferenceCount(), 1u);
    pA->ReleaseReference();
    pB->ReleaseReference();
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    pMaterial->ReleaseReference();
}

TEST_F(GfxCollectionTest, AnotherThreadIsRefused)
{
    void *   pEntry     = m_pCollection->AddVisual(m_pVisual, 0);
    // The three results start as the opposite of what is expected, so the checks pass only if the
    // thread wrote them. They are read after the join, when the thread is done.
    void *   pAdded     = reinterpret_cast<void *>(1);
    bEResult enuRemoved = bEResult_Ok;
    bEResult enuBegun   = bEResult_Ok;
    {
        CDebugCapture Capture;
        std::thread   Other(
            [&]
            {
                pAdded     = m_pCollection->AddVisual(m_pVisual, 0);
                enuRemoved = m_pCollection->RemoveVisual(pEntry);
                enuBegun   = m_pCollection->BeginBatch();
            });
        Other.join();
    }
    EXPECT_EQ(pAdded, nullptr);
    EXPECT_EQ(enuRemoved, bEResult_False);
    EXPECT_EQ(enuBegun, bEResult_False);
    // The refused calls left no trace: still one entry and no open batch.
    EXPECT_EQ(m_pCollection->GetEntryCount(), 1u);
    EXPECT_FALSE(m_pCollection->IsInBatch());
}

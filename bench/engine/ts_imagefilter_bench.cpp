// The image-filter graph run by an image effect (a 20-filter chain with two
// shared sources, on filters that draw nothing) against a hand-written loop
// over the same filters in a precomputed order; and the render-target
// pool's hand-out from 64 entries against a linear search in a vector of
// the same records.

#include <benchmark/benchmark.h>

#include <vector>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bench/engine/ts_benchdx9device.h"
#include "engine/app/ts_application.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcontext.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/imagefilter/ts_imageeffect.h"
#include "engine/components/imagefilter/ts_imagefilteradmin.h"
#include "engine/components/imagefilter/ts_imagefilterbase.h"
#include "engine/core/ts_componenttable.h"

// A filter that draws nothing: two inputs, one output counted as the
// render-target filters count theirs; frame-buffer filters run for
// negative indices only, the others for index 0 only.
class eCBenchNullFilter : public eCImageFilterBase
{
    TS_DECLARE_PROPERTYOBJECT(eCBenchNullFilter, eCImageFilterBase)

public:
    TSI32  GetOutputCount() const override { return m_bFrameBuffer ? 0 : 1; }
    // Counts a use of output 0, which ReleaseOutputAt takes back. BM_ImageEffect_Execute20 expects
    // m_iUses to be zero after its loop, so the two methods must accept exactly the same indices.
    TSBool AddRefOutputAt(TSI32 a_iIndex) override
    {
        if (m_bFrameBuffer || a_iIndex != 0)
            return TSFalse;
        ++m_iUses;
        return TSTrue;
    }
    TSBool ReleaseOutputAt(TSI32 a_iIndex) override
    {
        if (m_bFrameBuffer || a_iIndex != 0)
            return TSFalse;
        if (m_iUses > 0)
            --m_iUses;
        return TSTrue;
    }
    TSI32  GetInputCount() const override { return 2; }
    TSBool GetInputAt(TSI32 a_iIndex, eSInput & a_Input) const override
    {
        // The cast folds both bounds into one comparison: -1 becomes a huge unsigned value and is
        // refused along with 2 and above.
        if (static_cast<TSU32>(a_iIndex) >= 2)
            return TSFalse;
        a_Input = m_arrInputs[a_iIndex];
        return TSTrue;
    }
    // As the engine's filters that keep their inputs answer it.
    eCImageFilterBase * GetInputSource(TSI32 a_iIndex, TSI32 & a_iOutputIndex) const override
    {
        // An input without a source gives nullptr just as a bad index does, and in both cases
        // a_iOutputIndex keeps what the caller had in it.
        if (static_cast<TSU32>(a_iIndex) >= 2 || !m_arrInputs[a_iIndex].GetSource())
            return nullptr;
        a_iOutputIndex = m_arrInputs[a_iIndex].m_iOutputIndex;
        return m_arrInputs[a_iIndex].GetSource();
    }
    TSBool SetInputAt(TSI32 a_iIndex, eCImageFilterBase * a_pSource, TSI32 a_iOutputIndex) override
    {
        if (static_cast<TSU32>(a_iIndex) >= 2)
            return TSFalse;
        // Called only once the index is accepted, so a refused call leaves links and schedule
        // alone. Another way of altering m_arrInputs in this class would need the same call, since
        // the links decide the order of evaluation.
        NoteScheduleChange();
        m_arrInputs[a_iIndex].SetSource(a_pSource);
        m_arrInputs[a_iIndex].m_iOutputIndex = a_iOutputIndex;
        return TSTrue;
    }
    TSBool AddJobs(TSI32 a_iIndex, eCJobArray & a_arrJobs) override
    {
        if (m_bFrameBuffer ? a_iIndex >= 0 : a_iIndex != 0)
            return TSFalse;
        return eCImageFilterBase::AddJobs(a_iIndex, a_arrJobs);
    }
    // The work of one evaluation.
    void Run() { benchmark::DoNotOptimize(++m_u32Runs); }

    TSBool m_bFrameBuffer = TSFalse;
    TSI32  m_iUses        = 0;
    // Raised by Run, which the graph reaches through OnUpdateOutput and the hand-written loop
    // calls directly, so the two benchmarks do the same work per filter.
    TSU32  m_u32Runs      = 0;

protected:
    // As the engine's filters: the links change through SetInputAt alone,
    // and the frame-buffer switch is set before the first evaluation.
    bCPropertyObjectTypeBase const * GetScheduleClass() const override { return &GetThisType(); }
    TSBool                           OnUpdateOutput(TSI32) override
    {
        Run();
        return TSTrue;
    }

private:
    eSInput m_arrInputs[2];
};

TS_IMPLEMENT_PROPERTYOBJECT(eCBenchNullFilter, eCImageFilterBase)

namespace
{
    // S0 and S1 feed every filter of the chain beside its predecessor; the
    // last filter draws into the frame buffer.
    struct SFilterChain
    {
        static constexpr int ms_iCount = 20;

        SFilterChain()
        {
            m_pEffect = static_cast<eCImageEffect *>(eCImageEffect::CreateObject());
            for (int i = 0; i < ms_iCount; ++i)
            {
                eCBenchNullFilter * pFilter = static_cast<eCBenchNullFilter *>(eCBenchNullFilter::CreateObject());
                m_arrFilters.push_back(pFilter);
                m_pEffect->AccessImageFilter().Add(pFilter);
                // Drops the reference from CreateObject. From here on the effect's filter list
                // keeps the filter alive, and m_arrFilters holds bare pointers that are valid
                // until m_pEffect is released.
                pFilter->ReleaseReference();
            }
            m_arrFilters.back()->m_bFrameBuffer = TSTrue;
            // Filter 2 reads filters 1 and 0, filter 3 reads 2 and 1, filter 4 reads 3 and 0.
            // Source 0 thus has nine readers (the even filters 2 to 18) and source 1 has ten:
            // filter 2 through its first input and the nine odd filters 3 to 19 through their
            // second.
            for (int i = 2; i < ms_iCount; ++i)
            {
                m_arrFilters[i]->SetInputAt(0, m_arrFilters[i - 1], 0);
                m_arrFilters[i]->SetInputAt(1, m_arrFilters[i % 2], 0);
            }
            // The order the schedule gives: the two sources, then the chain.
            m_arrOrder = m_arrFilters;
        }
        ~SFilterChain()
        {
            // Unlinks the filters while the effect still keeps them alive; after the release
            // below, the pointers in m_arrFilters can no longer be relied on.
            for (eCBenchNullFilter * pFilter : m_arrFilters)
                pFilter->DisconnectAllInputs();
            m_pEffect->ReleaseReference();
        }
        SFilterChain(SFilterChain const &)             = delete;
        SFilterChain & operator=(SFilterChain const &) = delete;

        eCImageEffect *                  m_pEffect = nullptr;
        std::vector<eCBenchNullFilter *> m_arrFilters;
        // A plain copy of the creation order, which is a valid evaluation order because filter i
        // reads only i - 1 and i % 2, both below i. Linking a filter to a later one would break
        // this.
        std::vector<eCBenchNullFilter *> m_arrOrder;
    };

    void BM_ImageEffect_Execute20(benchmark::State & a_State)
    {
        SFilterChain Chain;
        for (auto _ : a_State)
            benchmark::DoNotOptimize(Chain.m_pEffect->Execute());
        // Checked after the timing: source 0 must have run at least once, and the uses its readers
        // took must have been given back. Either failure turns the result into an error instead of
        // a time.
        if (Chain.m_arrFilters[0]->m_u32Runs == 0 || Chain.m_arrFilters[0]->m_iUses != 0)
            a_State.SkipWithError("the chain did not run its sources, or left a use counted");
    }
    BENCHMARK(BM_ImageEffect_Execute20);

    void BM_Baseline_PrecomputedFilterOrder(benchmark::State & a_State)
    {
        SFilterChain Chain;
        // One iteration is 20 Run calls with no schedule, jobs or use counts, which leaves the
        // difference to BM_ImageEffect_Execute20 as the cost of the graph.
        for (auto _ : a_State)
            for (eCBenchNullFilter * pFilter : Chain.m_arrOrder)
                pFilter->Run();
        benchmark::DoNotOptimize(Chain.m_arrFilters[0]->m_u32Runs);
    }
    BENCHMARK(BM_Baseline_PrecomputedFilterOrder);

    class CBenchImageFilterContexts : public eCGfxContextAdmin
    {
    public:
        // The derived class gives access to the static ms_pAPIDevice, which the whole process
        // shares; a scene that sets it has to clear it again.
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    class eCBenchImageFilterApplication : public eCApplication
    {
    public:
        static void SetInitialised(TSBool a_bInitialised) { ms_bInitialised = a_bInitialised; }
    };

    constexpr TSI32 s_iPoolEntries = 64;

    // The device, the graphics module and an admin whose pool holds 64 free
    // targets of different sizes.
    struct SPoolScene
    {
        SPoolScene()
        {
            // Without a device m_pGfx and m_pAdmin stay null. The destructor and the benchmark
            // both test for that.
            if (!m_Device.m_pDevice)
                return;
            eCBenchImageFilterApplication::SetInitialised(TSTrue);
            CBenchImageFilterContexts::SetDevice(m_Device.m_pDevice);
            m_pGfx = new eCGfxAdmin;
            g_RegisterEngineComponent(*m_pGfx, "eCGfxAdmin");
            m_pAdmin = new eCImageFilterAdmin;
            std::vector<eCGfxImageData *> arrImages;
            // Widths run from 8 to 71, and all the targets are taken before the first goes back,
            // so the pool ends with 64 separate free entries.
            for (TSI32 i = 0; i < s_iPoolEntries; ++i)
                arrImages.push_back(m_pAdmin->AllocRenderTarget(eCGfxShared::eEColorFormat_A8R8G8B8, Size(i)));
            for (eCGfxImageData * pImage : arrImages)
                m_pAdmin->FreeRenderTarget(pImage);
        }
        ~SPoolScene()
        {
            if (m_pAdmin)
            {
                m_pAdmin->Shutdown();
                m_pAdmin->ReleaseReference();
            }
            // The device is the scene's own: the graphics module must not
            // find it when it goes.
            CBenchImageFilterContexts::SetDevice(nullptr);
            if (m_pGfx)
                m_pGfx->ReleaseReference();
            eCBenchImageFilterApplication::SetInitialised(TSFalse);
        }
        SPoolScene(SPoolScene const &)             = delete;
        SPoolScene & operator=(SPoolScene const &) = delete;

        static bCPoint Size(TSI32 a_iIndex) { return bCPoint(8 + a_iIndex, 8); }

        // Declared first and so destroyed last, after the destructor body has taken down the
        // modules that use the device.
        SBenchDevice         m_Device;
        eCGfxAdmin *         m_pGfx   = nullptr;
        eCImageFilterAdmin * m_pAdmin = nullptr;
    };

    void BM_ImageFilterAdmin_AllocRenderTarget64(benchmark::State & a_State)
    {
        SPoolScene Scene;
        if (!Scene.m_pAdmin || Scene.m_pAdmin->GetRenderTargetPool().GetCount() != s_iPoolEntries)
        {
            a_State.SkipWithError("no pool of 64 targets");
            return;
        }
        // This is 71 x 8, the size allocated last. In the baseline it puts the match at the very
        // end of the vector.
        bCPoint const Last = SPoolScene::Size(s_iPoolEntries - 1);
        for (auto _ : a_State)
        {
            eCGfxImageData * pImage = Scene.m_pAdmin->AllocRenderTarget(eCGfxShared::eEColorFormat_A8R8G8B8, Last);
            benchmark::DoNotOptimize(pImage);
            // Gives the target back within the round; otherwise the next round would find no free
            // 71 x 8 entry.
            Scene.m_pAdmin->FreeRenderTarget(pImage);
        }
    }
    BENCHMARK(BM_ImageFilterAdmin_AllocRenderTarget64);

    void BM_Baseline_RenderTargetVectorSearch64(benchmark::State & a_State)
    {
        std::vector<eCImageFilterAdmin::eSRenderTargetEntry> arrPool;
        // Only the addresses of these ints matter: they serve as 64 distinct image pointers and
        // are not dereferenced. Sizing the vector up front keeps the addresses fixed.
        std::vector<int>                                     arrImages(s_iPoolEntries);
        for (TSI32 i = 0; i < s_iPoolEntries; ++i)
            arrPool.push_back({reinterpret_cast<eCGfxImageData *>(&arrImages[static_cast<std::size_t>(i)]),
                               eCGfxShared::eEColorFormat_A8R8G8B8, SPoolScene::Size(i), 0, TSFalse});
        bCPoint const Last   = SPoolScene::Size(s_iPoolEntries - 1);
        TSU32         u32Now = 0;
        for (auto _ : a_State)
        {
            eCGfxImageData * pImage = nullptr;
            for (auto & Entry : arrPool)
                if (!Entry.m_bInUse && Entry.m_enuFormat == eCGfxShared::eEColorFormat_A8R8G8B8 && Entry.m_Size == Last)
                {
                    Entry.m_bInUse       = TSTrue;
                    Entry.m_u32LastFrame = u32Now;
                    pImage               = Entry.m_pImage;
                    break;
                }
            benchmark::DoNotOptimize(pImage);
            // Handing back is a second search, by pointer. With the match in entry 63, a round
            // visits 64 + 64 = 128 entries.
            for (auto & Entry : arrPool)
                if (Entry.m_pImage == pImage)
                {
                    Entry.m_bInUse = TSFalse;
                    break;
                }
            benchmark::ClobberMemory();
        }
    }
    BENCHMARK(BM_Baseline_RenderTargetVectorSearch64);
} // namespace

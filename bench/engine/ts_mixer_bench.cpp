// The mixer's immediate line list: 10,000 lines drawn with DrawLineList (the
// states around the draw, the saved lighting and blending put back) against
// one draw from user memory of the same vertices straight on the device; and
// its triangle list the same way, over the same vertices as 6,666 triangles.
// Both run on the Direct3D stand-in, which checks the draw and records the
// calls; the ratio is the price of the mixer's fixed state set per draw.
//
// Its shapes: a box (twelve edges, DrawBox) against one device draw of
// twelve lines, and a sphere of radius 50 (20 slices and 20 stacks, its mesh
// built on every DrawSphere) against one device draw of 800 triangles from
// vertices already in memory.

#include <benchmark/benchmark.h>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector.h"
#include "bench/engine/ts_benchdx9device.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxmixer.h"
#include "platform/d3d9/ts_d3d9control.h"

namespace
{
    class eCBenchMixerContextAdmin : public eCGfxContextAdmin
    {
    public:
        static void SetDevice(eCAPIDevice * a_pDevice) { ms_pAPIDevice = a_pDevice; }
    };

    constexpr TSU32 g_u32Lines = 10000;

    // A device in a scene with the position format declared, current for
    // the mixer, and the vertices of the lines.
    struct SLines
    {
        SLines() : m_pDevice(m_Device.m_pDevice)
        {
            for (TSU32 i = 0; i < 2 * g_u32Lines; ++i)
                m_arrVertices.Add(bCVector(static_cast<TSF32>(i), static_cast<TSF32>(i & 7), 1.0f));
            if (!m_pDevice)
                return;
            eCBenchMixerContextAdmin::SetDevice(m_pDevice);
            m_pDevice->GetHandle()->BeginScene();
            m_pDevice->GetHandle()->SetFVF(eCGfxMixerAdmin::eEFVF_Position);
            m_Mixer.Create();
        }
        ~SLines()
        {
            m_Mixer.Destroy();
            if (m_pDevice)
            {
                m_pDevice->GetHandle()->EndScene();
                eCBenchMixerContextAdmin::SetDevice(nullptr);
            }
        }
        SLines(SLines const &)             = delete;
        SLines & operator=(SLines const &) = delete;

        bool Ready(benchmark::State & a_State)
        {
            if (!m_pDevice)
                a_State.SkipWithError("no device");
            return m_pDevice != nullptr;
        }

        SBenchDevice         m_Device;
        eCDX9Device *        m_pDevice = nullptr;
        eCGfxMixerAdmin      m_Mixer;
        bTValArray<bCVector> m_arrVertices;
    };

    void BM_Mixer_DrawLineList(benchmark::State & a_State)
    {
        SLines Lines;
        if (!Lines.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            if (Lines.m_Mixer.DrawLineList(Lines.m_arrVertices, 0x80FFFFFFu, true, true) != bEResult_Ok)
            {
                a_State.SkipWithError("draw refused");
                break;
            }
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Lines);
    }
    BENCHMARK(BM_Mixer_DrawLineList);

    void BM_Baseline_DeviceDrawUP(benchmark::State & a_State)
    {
        SLines Lines;
        if (!Lines.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            if (Lines.m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_LineList, g_u32Lines,
                                        Lines.m_arrVertices.GetArray(), sizeof(bCVector)) != bEResult_Ok)
            {
                a_State.SkipWithError("draw refused");
                break;
            }
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Lines);
    }
    BENCHMARK(BM_Baseline_DeviceDrawUP);

    constexpr TSU32 g_u32Triangles = 2 * g_u32Lines / 3;

    void BM_Mixer_DrawTriangleList(benchmark::State & a_State)
    {
        SLines Lines;
        if (!Lines.Ready(a_State))
            return;
        bTValArray<bCVector> arrTriangles;
        for (TSU32 i = 0; i < 3 * g_u32Triangles; ++i)
            arrTriangles.Add(Lines.m_arrVertices[static_cast<TSI32>(i)]);
        for (auto _ : a_State)
        {
            if (Lines.m_Mixer.DrawTriangleList(arrTriangles, 0x80FFFFFFu, true, true) != bEResult_Ok)
            {
                a_State.SkipWithError("draw refused");
                break;
            }
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Triangles);
    }
    BENCHMARK(BM_Mixer_DrawTriangleList);

    void BM_Baseline_DeviceDrawUPTriangles(benchmark::State & a_State)
    {
        SLines Lines;
        if (!Lines.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            if (Lines.m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_TriangleList, g_u32Triangles,
                                        Lines.m_arrVertices.GetArray(), sizeof(bCVector)) != bEResult_Ok)
            {
                a_State.SkipWithError("draw refused");
                break;
            }
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()) * g_u32Triangles);
    }
    BENCHMARK(BM_Baseline_DeviceDrawUPTriangles);

    // One draw a pass; the baseline's primitive and count.
    template <typename FDraw> void DrawShapes(benchmark::State & a_State, FDraw a_fnDraw)
    {
        SLines Lines;
        if (!Lines.Ready(a_State))
            return;
        for (auto _ : a_State)
        {
            if (a_fnDraw(Lines) != bEResult_Ok)
            {
                a_State.SkipWithError("draw refused");
                break;
            }
        }
        a_State.SetItemsProcessed(static_cast<std::int64_t>(a_State.iterations()));
    }

    constexpr TSU32 g_u32BoxEdges        = 12;
    constexpr TSU32 g_u32SphereTriangles = 2 * 20 * 20;

    void BM_Mixer_DrawBox(benchmark::State & a_State)
    {
        bCBox const Box(bCVector(-10.0f, -10.0f, -10.0f), bCVector(10.0f, 10.0f, 10.0f));
        DrawShapes(a_State, [&](SLines & a_Lines)
                   { return a_Lines.m_Mixer.DrawBox(Box, 0x80FFFFFFu, bCMatrix::GetIdentity(), true, true, false); });
    }
    BENCHMARK(BM_Mixer_DrawBox);

    void BM_Baseline_DeviceDrawUPBoxEdges(benchmark::State & a_State)
    {
        DrawShapes(a_State,
                   [](SLines & a_Lines)
                   {
                       return a_Lines.m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_LineList, g_u32BoxEdges,
                                                        a_Lines.m_arrVertices.GetArray(), sizeof(bCVector));
                   });
    }
    BENCHMARK(BM_Baseline_DeviceDrawUPBoxEdges);

    void BM_Mixer_DrawSphere(benchmark::State & a_State)
    {
        bCSphere const Sphere(bCVector(0.0f, 0.0f, 100.0f), 50.0f);
        DrawShapes(
            a_State, [&](SLines & a_Lines)
            { return a_Lines.m_Mixer.DrawSphere(Sphere, 0x80FFFFFFu, bCMatrix::GetIdentity(), true, true, true); });
    }
    BENCHMARK(BM_Mixer_DrawSphere);

    void BM_Baseline_DeviceDrawUPSphereTriangles(benchmark::State & a_State)
    {
        DrawShapes(a_State,
                   [](SLines & a_Lines)
                   {
                       return a_Lines.m_pDevice->DrawUP(eCGfxShared::eEPrimitiveType_TriangleList, g_u32SphereTriangles,
                                                        a_Lines.m_arrVertices.GetArray(), sizeof(bCVector));
                   });
    }
    BENCHMARK(BM_Baseline_DeviceDrawUPSphereTriangles);
} // namespace

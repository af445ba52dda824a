// The HUD system's page change and the GUI entity renderer's frame.
//
// BM_HudSystem_Open: 29 pages (one of each page value, no live windows),
// each with a page script that answers nothing; one Open of the inventory
// page per iteration: the refusal asked of the visible pages, then the
// change offered to each of the other 28 pages through its script.
// BM_Baseline_FunctionCalls29: the same number of calls through a
// std::vector of 29 std::function, each taking the page message record.
//
// BM_GuiEntityRenderer_Frame: 200 screen messages queued at a geometry
// entity and drawn onto a device that only counts its calls (one measure
// and five draws a message), through a 1024 x 768 camera; the renderer has
// its font, so every frame draws and empties the queue.
// BM_Baseline_MatrixVector200: 200 points times the world, view and
// projection matrices with the perspective division, in a raw loop.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "bench/game/ts_benchgameenv.h"
#include "engine/components/gui/resources/font/ts_guisystemfont2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/hud/ts_guientityrenderer.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/script/ts_scriptadmin.h"

namespace
{
    // Page scripts by name: each call reads the record and answers 0.
    class CHudBenchScripts : public gCScriptAdmin
    {
    public:
        ~CHudBenchScripts() override
        {
            for (eSScriptBase * pEntry : m_arrEntries)
            {
                pEntry->m_pScriptModule = nullptr;
                eCScriptFunctionMap::GetInstance().UnRegisterScript(pEntry);
            }
        }
        void Bind(bCString const & a_strName)
        {
            eSScriptBase * pEntry   = eCScriptFunctionMap::GetInstance().RegisterScript(a_strName);
            pEntry->m_pScriptModule = this;
            m_arrEntries.push_back(pEntry);
        }
        std::intptr_t CallScript(gSScript *, eCEntity *, eCEntity *, std::intptr_t a_iParam) override
        {
            m_iSeen += reinterpret_cast<gSHudPageMessage const *>(a_iParam)->message;
            return 0;
        }
        std::intptr_t m_iSeen = 0;

    private:
        std::vector<eSScriptBase *> m_arrEntries;
    };

    // Measures monospace (7 by 12) and counts the draws; its system font is
    // a font object without a face (the draws never look into it), so the
    // renderer draws without a graphics device.
    class CHudBenchDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::CreateFontW;
        using eCGuiDevice2::DrawTextW;
        IRKGuiFont2 * CreateFontW(LOGFONTW const &) override { return new eCGuiSystemFont2; }
        void          DrawTextW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT * a_pRect, TSU32 a_u32Colour, TSU32,
                                TSU32) override
        {
            m_u64Draws += static_cast<TSU64>(a_pRect->left) + a_u32Colour;
        }
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const *, TSI32 a_iLength, tagRECT * a_pRect, TSU32, TSU32) override
        {
            a_pRect->right  = a_pRect->left + 7 * a_iLength;
            a_pRect->bottom = a_pRect->top + 12;
            return 12;
        }
        TSU64 m_u64Draws = 0;
    };

    constexpr int s_iHudBenchMessages = 200;

    bCMatrix HudBenchProjection()
    {
        // A perspective projection (row vectors): 90 degrees, near 10.
        bCMatrix matProjection = bCMatrix::GetIdentity();
        matProjection(0, 0)    = 0.75f;
        matProjection(2, 2)    = 1.001f;
        matProjection(2, 3)    = 1.0f;
        matProjection(3, 2)    = -10.01f;
        matProjection(3, 3)    = 0.0f;
        return matProjection;
    }
} // namespace

static void BM_HudSystem_Open(benchmark::State & a_State)
{
    g_BenchGameEnvironment();
    CHudBenchScripts Scripts;
    eCDocArchive     Archive;
    for (TSI32 iPage = 0; iPage < gEHudPage_Count; ++iPage)
    {
        bCString const strName = bCString("Page_") + g_GetPageID(static_cast<gEHudPage>(iPage));
        Scripts.Bind(strName);
        auto * pPage = new gCHudPage2;
        pPage->PostInitializeProperties();
        pPage->SetFileTitleA(g_GetPageID(static_cast<gEHudPage>(iPage)));
        pPage->AccessPageID()      = static_cast<gEHudPage>(iPage);
        pPage->AccessPageControl() = eCScriptProxyScript(strName);
        Archive.GetDocuments().Add(pPage);
        pPage->ReleaseReference();
    }
    auto Hud = std::make_unique<gCHudSystem2>();
    Hud->CreateFromArchive(Archive);
    for (auto _ : a_State)
        benchmark::DoNotOptimize(Hud->Open(gEHudPage_Inventory));
    a_State.SetItemsProcessed(a_State.iterations() * gEHudPage_Count);
    Hud.reset();
}
BENCHMARK(BM_HudSystem_Open);

static void BM_Baseline_FunctionCalls29(benchmark::State & a_State)
{
    std::intptr_t                                            iSeen = 0;
    std::vector<std::function<std::intptr_t(std::intptr_t)>> arrCalls;
    for (int i = 0; i < gEHudPage_Count; ++i)
        arrCalls.emplace_back(
            [&iSeen](std::intptr_t a_iParam)
            {
                iSeen += reinterpret_cast<gSHudPageMessage const *>(a_iParam)->message;
                return std::intptr_t(0);
            });
    for (auto _ : a_State)
        for (int i = 0; i < gEHudPage_Count; ++i)
        {
            gSHudPageMessage Record{0x8037, 2, 0};
            benchmark::DoNotOptimize(arrCalls[static_cast<std::size_t>(i)](reinterpret_cast<std::intptr_t>(&Record)));
        }
    benchmark::DoNotOptimize(iSeen);
    a_State.SetItemsProcessed(a_State.iterations() * gEHudPage_Count);
}
BENCHMARK(BM_Baseline_FunctionCalls29);

static void BM_GuiEntityRenderer_Frame(benchmark::State & a_State)
{
    SBenchGameEnvironment & Environment = g_BenchGameEnvironment();
    // The environment's GUI module, when it has one, lends its device
    // place to this benchmark and gets its device back.
    std::unique_ptr<eCGuiModule2> pOwnGui;
    eCGuiModule2 *                pGui = eCGuiModule2::GetInstance();
    if (!pGui)
    {
        pOwnGui = std::make_unique<eCGuiModule2>();
        pGui    = pOwnGui.get();
    }
    eCGuiDevice2 * const pOldDevice = pGui->GetGuiDevice();
    CHudBenchDevice      Device;
    pGui->SetGuiDevice(&Device);
    auto * pCamera                    = new eCCameraBase;
    pCamera->AccessScreen()           = bCRect(0, 0, 1024, 768);
    pCamera->AccessViewMatrix()       = bCMatrix::GetIdentity();
    pCamera->AccessProjectionMatrix() = HudBenchProjection();
    Environment.App.SetCurrentCamera(pCamera);
    auto * pEntity = new eCDynamicEntity;
    pEntity->Create();
    gCGUIEntityRenderer & Renderer = *gCGUIEntityRenderer::GetInstance();
    Renderer.Destroy();
    Renderer.Create();
    if (!Renderer.GetFont())
        std::abort();
    bCUnicodeString const strText(u"Sample_Villager");
    for (auto _ : a_State)
    {
        for (int i = 0; i < s_iHudBenchMessages; ++i)
            Renderer.AddScreenMessage(pEntity, bCVector(static_cast<TSF32>(i - 100), 50.0f, 500.0f),
                                      bCVector(0.0f, 10.0f, 0.0f), strText, TSFalse, 0xFFE3D6B6, 0.5f);
        benchmark::DoNotOptimize(Renderer.DrawScreenMessages(&Device, nullptr));
    }
    benchmark::DoNotOptimize(Device.m_u64Draws);
    a_State.SetItemsProcessed(a_State.iterations() * s_iHudBenchMessages);
    Renderer.Destroy();
    pEntity->Destroy();
    pEntity->ReleaseReference();
    Environment.App.SetCurrentCamera(nullptr);
    pCamera->ReleaseReference();
    pGui->SetGuiDevice(pOldDevice);
}
BENCHMARK(BM_GuiEntityRenderer_Frame);

static void BM_Baseline_MatrixVector200(benchmark::State & a_State)
{
    bCMatrix const        matWorld      = bCMatrix::GetIdentity();
    bCMatrix const        matView       = bCMatrix::GetIdentity();
    bCMatrix const        matProjection = HudBenchProjection();
    std::vector<bCVector> arrPoints;
    for (int i = 0; i < s_iHudBenchMessages; ++i)
        arrPoints.emplace_back(static_cast<TSF32>(i - 100), 50.0f, 500.0f);
    auto const Transform = [](bCMatrix const & a_mat, bCVector const & a_vec, TSF32 & a_fW)
    {
        a_fW = a_vec.GetX() * a_mat(0, 3) + a_vec.GetY() * a_mat(1, 3) + a_vec.GetZ() * a_mat(2, 3) + a_mat(3, 3);
        return bCVector(
            a_vec.GetX() * a_mat(0, 0) + a_vec.GetY() * a_mat(1, 0) + a_vec.GetZ() * a_mat(2, 0) + a_mat(3, 0),
            a_vec.GetX() * a_mat(0, 1) + a_vec.GetY() * a_mat(1, 1) + a_vec.GetZ() * a_mat(2, 1) + a_mat(3, 1),
            a_vec.GetX() * a_mat(0, 2) + a_vec.GetY() * a_mat(1, 2) + a_vec.GetZ() * a_mat(2, 2) + a_mat(3, 2));
    };
    for (auto _ : a_State)
        for (bCVector const & vecPoint : arrPoints)
        {
            TSF32          fW      = 1.0f;
            bCVector const vecView = Transform(matView, Transform(matWorld, vecPoint, fW), fW) + bCVector(0, 10, 0);
            bCVector const vecClip = Transform(matProjection, vecView, fW);
            TSF32 const    fX      = std::fabs(fW) < 0.00001f ? 0.0f : vecClip.GetX() / fW;
            TSF32 const    fY      = std::fabs(fW) < 0.00001f ? 0.0f : vecClip.GetY() / fW;
            benchmark::DoNotOptimize(fX * 512.0f + 512.0f);
            benchmark::DoNotOptimize(fY * -384.0f + 384.0f);
        }
    a_State.SetItemsProcessed(a_State.iterations() * s_iHudBenchMessages);
}
BENCHMARK(BM_Baseline_MatrixVector200);

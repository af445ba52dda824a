/*
 * Measures how fast the graphics device draws, once with vertex-heavy meshes and once with
 * full-screen pixel passes, and reports rates per second. RunBenchmarks saves the cameras and
 * viewport, runs the tests asked for and puts the saved state back. Both tests go the same way:
 * StartTest checks the device and makes a test camera current, the test builds its objects in a
 * scene struct, and RunTimedFrames calls a draw function with that struct until a limit is
 * reached. ComputeRate turns the count and the elapsed time into the result. A test that cannot be
 * set up yields 0.
 */
#include "engine/app/ts_benchmark.h"

#include <algorithm>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/kernel/ts_timer.h"
#include "bedrock/math/ts_matrix.h"
#include "engine/components/gfx/ts_gfxadmin.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxdrawrecords.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfximagedata.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxshader.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/components/gfx/ts_gfxvertexdata.h"
#include "engine/components/gfx/ts_gfxvisual.h"

namespace
{
    typedef eCGfxShared G;

    // Releases a reference-counted device object and clears the pointer.
    template <typename T> void Release(T *& a_pObject)
    {
        if (a_pObject)
            a_pObject->ReleaseReference();
        a_pObject = nullptr;
    }

    // What both tests set up: no master camera, the viewport over the back
    // buffer and a camera with the identity view and a 90-degree projection
    // made current. Null when the camera cannot be made.
    eCGfxCamera * BeginTest(eCGfxMixerAdmin & a_Mixer, TSU32 a_u32Width, TSU32 a_u32Height)
    {
        // The master camera and the viewport are changed before the camera is made, so they stay
        // changed even when null is returned; RunBenchmarks puts them back. A camera that is
        // returned carries a reference the caller has to release.
        a_Mixer.AttachMasterCamera(nullptr);
        G::eSGfxViewport Viewport{};
        Viewport.m_Rect  = bCRect(0, 0, static_cast<TSI32>(a_u32Width), static_cast<TSI32>(a_u32Height));
        Viewport.m_fMinZ = 0.0f;
        Viewport.m_fMaxZ = 1.0f;
        a_Mixer.SetViewport(Viewport);
        eCGfxCamera * pCamera = new eCGfxCamera;
        if (pCamera->Create() != bEResult_Ok)
        {
            Release(pCamera);
            return nullptr;
        }
        bCMatrix matView;
        matView.SetIdentity();
        bCMatrix matProjection;
        matProjection.SetIdentity();
        // With these four values w becomes the view depth z, and the projected depth is 1.0001 -
        // 1.0001 / z. That is 0 at z = 1 and reaches 1 at z = 10001, so meshes placed at z = 5000
        // lie between the two clip planes. The x and y scales stay 1 whatever the aspect ratio,
        // which gives 90 degrees both ways.
        matProjection(2, 2) = 1.0001f;
        matProjection(3, 2) = -1.0001f;
        matProjection(2, 3) = 1.0f;
        matProjection(3, 3) = 0.0f;
        pCamera->SetViewMatrix(matView);
        pCamera->SetProjectionMatrix(matProjection);
        pCamera->SetDepthBiasProjectionMatrix(matProjection);
        pCamera->Execute();
        return pCamera;
    }

    // The vertex test's objects: a sphere and a torus far outside the view.
    struct SVertexScene
    {
        eCGfxMixerAdmin * m_pMixer         = nullptr;
        eCGfxVertexDecl * m_pDecl          = nullptr;
        eCGfxVertexData * m_arrVertices[2] = {nullptr, nullptr};
        eCGfxIndexData *  m_arrIndices[2]  = {nullptr, nullptr};
        eCGfxVisual *     m_arrVisuals[2]  = {nullptr, nullptr};
        bCMatrix          m_arrWorld[2];

        ~SVertexScene()
        {
            // Runs on every way out of the test, also when only some objects were made, since
            // Release skips null pointers. The visuals go first because the buffers and the
            // declaration are attached to them; the declaration goes last because both visuals
            // share it.
            for (TSU32 i = 0; i < 2; ++i)
            {
                Release(m_arrVisuals[i]);
                Release(m_arrIndices[i]);
                Release(m_arrVertices[i]);
            }
            Release(m_pDecl);
        }
    };

    // One frame draws 200 times 2 meshes times 20000 triangles, 8,000,000 in all. RunTimedFrames
    // is not told this product but is given ms_u64TrianglesPerFrame, so a change to these
    // constants has to be matched there.
    constexpr TSU32 s_u32Segments        = 110; // the square root of 10000, plus 10
    constexpr TSU32 s_u32DrawsPerFrame   = 200;
    constexpr TSU32 s_u32PrimitivesDrawn = 20000;

    TSBool DrawVertexFrame(void * a_pContext)
    {
        SVertexScene &    Scene = *static_cast<SVertexScene *>(a_pContext);
        eCGfxMixerAdmin & Mixer = *Scene.m_pMixer;
        Mixer.BeginScene();
        Mixer.ClearViewport(static_cast<G::eEViewportClear>(G::eEViewportClear_Target | G::eEViewportClear_Depth |
                                                            G::eEViewportClear_Stencil),
                            0x00000000, 1.0f, 0);
        for (TSU32 i = 0; i < s_u32DrawsPerFrame; ++i)
            for (TSU32 j = 0; j < 2; ++j)
            {
                // The two visuals take turns, so the world matrix must be set again before each
                // draw; otherwise one mesh would be drawn at the other's place.
                Mixer.SetWorldMatrix(Scene.m_arrWorld[j]);
                Scene.m_arrVisuals[j]->Execute();
            }
        Mixer.EndScene();
        // The swap comes after EndScene, as a frame cannot be shown while its scene is open. Its
        // cost is part of the measured time.
        Mixer.SwapScreen(nullptr, nullptr, nullptr);
        return TSTrue;
    }
} // namespace

eCBenchmark & eCBenchmark::GetInstance()
{
    static eCBenchmark s_Benchmark;
    return s_Benchmark;
}

eCBenchmark::~eCBenchmark() = default;

TSU32 eCBenchmark::ComputeRate(TSU64 a_u64Count, TSU32 a_u32ElapsedMilliseconds)
{
    // A run too short for the timer to notice counts as one millisecond, which avoids a division
    // by zero.
    TSU64 const u64Elapsed = a_u32ElapsedMilliseconds ? a_u32ElapsedMilliseconds : 1;
    // count * 1000 / elapsed, without losing the high bits of the count.
    TSU64 const u64Whole = a_u64Count / u64Elapsed;
    // Splitting the division keeps the product small: the rest is below the elapsed time and so
    // below 2^32, and a thousand times that fits 64 bits. A count of 10 in 3 ms gives whole 3 and
    // rest 1, hence 3000 + 333 = 3333 per second.
    TSU64 const u64Rest  = a_u64Count % u64Elapsed;
    // Beyond 4294968 per millisecond the rate cannot fit 32 bits, so it is capped before the
    // multiplication by 1000 could overflow. Values just under this bound are caught by the check
    // on the final rate.
    if (u64Whole > 0xFFFFFFFFull / 1000 + 1)
        return 0xFFFFFFFF;
    TSU64 const u64Rate = u64Whole * 1000 + u64Rest * 1000 / u64Elapsed;
    return u64Rate > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Rate);
}

void eCBenchmark::RunBenchmarks(eSBenchmarkResults & a_Results, TSBool a_bFillRate, TSBool a_bVertex)
{
    // Results of a test that is not asked for keep their default values instead of those from an
    // earlier run.
    a_Results = eSBenchmarkResults();
    // The caller's cameras and viewport, put back at the end.
    eCGfxAdmin *     pGfx          = eCGfxAdmin::GetInstance();
    eCGfxCamera *    pActiveCamera = nullptr;
    eCGfxCamera *    pMasterCamera = nullptr;
    G::eSGfxViewport SavedViewport = {};
    TSBool const     bDevice       = pGfx && pGfx->IsValid();
    if (bDevice)
    {
        eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
        Mixer.GetActiveCamera(pActiveCamera);
        Mixer.GetAttachedMasterCamera(pMasterCamera);
        Mixer.GetViewport(SavedViewport);
        // The tests detach the master camera and make their own camera current, so a reference is
        // held on each saved camera until it has been put back.
        if (pActiveCamera)
            pActiveCamera->AddReference();
        if (pMasterCamera)
            pMasterCamera->AddReference();
    }
    if (a_bVertex)
    {
        a_Results.m_u32TrianglesPerSecond = RunVertexPerformanceTest();
        // Three vertices per triangle, multiplied in 64 bits. Up to 1431655765 triangles the
        // product still fits 32 bits; above that the result is capped, not wrapped.
        TSU64 const u64Vertices           = 3ull * a_Results.m_u32TrianglesPerSecond;
        a_Results.m_u32VerticesPerSecond  = u64Vertices > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Vertices);
    }
    if (a_bFillRate)
    {
        a_Results.m_u32FullScreensPerSecond = RunFillrateTest();
        TSU32 u32Width = 0, u32Height = 0;
        if (GetBackBufferSize(u32Width, u32Height))
        {
            // The cast makes the whole product 64 bits wide. At 1920 x 1080, 100 full screens per
            // second give 207360000 pixels, while 3000 would give 6220800000 and are capped.
            TSU64 const u64Pixels = static_cast<TSU64>(a_Results.m_u32FullScreensPerSecond) * u32Width * u32Height;
            a_Results.m_u32PixelsPerSecond = u64Pixels > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<TSU32>(u64Pixels);
        }
    }
    if (bDevice)
    {
        eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();
        Mixer.SetViewport(SavedViewport);
        // The active camera is executed last because executing a camera makes it current; in the
        // other order the master camera would replace it. Without a saved master camera nothing
        // needs attaching, as BeginTest has already set none.
        if (pMasterCamera)
        {
            Mixer.AttachMasterCamera(pMasterCamera);
            pMasterCamera->Execute();
        }
        if (pActiveCamera)
            pActiveCamera->Execute();
        Release(pMasterCamera);
        Release(pActiveCamera);
    }
}

// The device pointer and the sizes may be used only when a camera is returned. On failure the
// pointer can be null or the device invalid, and both tests then give up with 0.
eCGfxCamera * eCBenchmark::StartTest(eCGfxAdmin *& a_pGfx, TSU32 & a_u32Width, TSU32 & a_u32Height)
{
    a_pGfx = eCGfxAdmin::GetInstance();
    if (!a_pGfx || !a_pGfx->IsValid() || !GetBackBufferSize(a_u32Width, a_u32Height))
        return nullptr;
    return BeginTest(a_pGfx->GetAccessToMixer(), a_u32Width, a_u32Height);
}

TSU32 eCBenchmark::RunVertexPerformanceTest()
{
    eCGfxAdmin *  pGfx      = nullptr;
    TSU32         u32Width  = 0;
    TSU32         u32Height = 0;
    eCGfxCamera * pCamera   = StartTest(pGfx, u32Width, u32Height);
    if (!pCamera)
        return 0;
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();

    // Owns what the test creates from here on. Each object is stored in it before its Create call
    // is checked, so a failure halfway leaks nothing.
    SVertexScene Scene;
    Scene.m_pMixer = &Mixer;
    // Position and normal, three floats each.
    G::eSGfxDclElement const arrElements[] = {{0, 0, 2, 0, 0, 0}, {0, 12, 2, 0, 3, 0}, {255, 0, 17, 0, 0, 0}};
    Scene.m_pDecl                          = new eCGfxVertexDecl;
    TSBool             bMade               = Scene.m_pDecl->Create(arrElements) == bEResult_Ok;
    G::eSGfxSphereData Sphere;
    Sphere.m_fRadius   = 1000.0f;
    Sphere.m_u32Slices = s_u32Segments;
    Sphere.m_u32Stacks = s_u32Segments;
    G::eSGfxTorusData Torus;
    Torus.m_fInnerRadius            = 100.0f;
    Torus.m_fOuterRadius            = 1000.0f;
    Torus.m_u32Sides                = s_u32Segments;
    Torus.m_u32Rings                = s_u32Segments;
    eCGfxAssistantAdmin & Assistant = pGfx->GetAccessToAssistant();
    TSF32 const           arrX[2]   = {-50000.0f, 50000.0f};
    for (TSU32 i = 0; i < 2 && bMade; ++i)
    {
        Scene.m_arrVertices[i] = new eCGfxVertexData;
        Scene.m_arrIndices[i]  = new eCGfxIndexData;
        bMade = (i == 0 ? Assistant.CreateSphere(Sphere, *Scene.m_arrVertices[i], *Scene.m_arrIndices[i])
                        : Assistant.CreateTorus(Torus, *Scene.m_arrVertices[i], *Scene.m_arrIndices[i])) == bEResult_Ok;
        // The visual is allocated even if the mesh failed, but the short circuit below then skips
        // its Create call and the loop ends before anything is attached.
        Scene.m_arrVisuals[i] = new eCGfxVisual;
        bMade                 = bMade && Scene.m_arrVisuals[i]->Create() == bEResult_Ok;
        if (!bMade)
            break;
        Scene.m_arrVisuals[i]->AttachVertexData(0, Scene.m_arrVertices[i]);
        Scene.m_arrVisuals[i]->AttachVertexDecl(Scene.m_pDecl);
        Scene.m_arrVisuals[i]->AttachIndexData(Scene.m_arrIndices[i]);
        G::eSGfxDrawCallDesc DrawCall;
        DrawCall.m_u32DrawKind       = 1;
        DrawCall.m_enuPrimitiveType  = G::eEPrimitiveType_TriangleList;
        DrawCall.m_u32PrimitiveCount = s_u32PrimitivesDrawn;
        // (110 + 1)^2 vertices, but never more than the mesh has: a draw
        // beyond its buffer would be refused and measure nothing.
        G::eSGfxVertexBufDesc VertexDesc;
        Scene.m_arrVertices[i]->GetBufferDescription(VertexDesc);
        TSU32 u32VertexSize = 0;
        Mixer.GetFVFSize(VertexDesc.m_u32FVF, u32VertexSize);
        // An unknown vertex size of 0 gives 0 available vertices instead of a division by zero.
        // Otherwise the draw uses 111 * 111 = 12321 vertices or the buffer's own number, whichever
        // is smaller.
        TSU32 const u32Available  = u32VertexSize ? VertexDesc.m_u32Size / u32VertexSize : 0;
        DrawCall.m_u32VertexCount = std::min((s_u32Segments + 1) * (s_u32Segments + 1), u32Available);
        Scene.m_arrVisuals[i]->SetDrawCallDescription(DrawCall);
        Scene.m_arrWorld[i].SetIdentity();
        // At depth 5000 the view reaches 5000 units to either side, so meshes of about 1000 units
        // radius at x = -50000 and 50000 stay well outside. Their vertices are still processed but
        // no pixels are filled, which keeps the pixel cost out of the result.
        Scene.m_arrWorld[i].AccessTranslation() = bCVector(arrX[i], 0.0f, 5000.0f);
    }
    TSU32 const u32Rate = bMade ? RunTimedFrames(ms_u64TrianglesPerFrame, &DrawVertexFrame, &Scene) : 0;
    Release(pCamera);
    return u32Rate;
}

namespace
{
    // A pixel shader that samples its texture 32 times per pixel.
    char const * const g_pcFillRateEffect =
        " sampler texsampler0 : register(s0); struct VS_OUTPUT { float2 vTex0 : TEXCOORD0; }; \n"
        " float4 FillRatePS( const VS_OUTPUT input ) : COLOR { float4 colResult; const int nSamples = 32; float "
        "fRecipSamples = 1.0 / (float) nSamples; half4 acc = 0; for(int n = 0; n < nSamples; n++) { acc += tex2D( "
        "texsampler0, input.vTex0.xy) + (frac(n * fRecipSamples*10)*2-1)*4; } colResult = acc * fRecipSamples; return "
        "colResult; } \n"
        " technique FillRateTest { pass P0 { PixelShader  = compile ps_3_0 FillRatePS(); } } ";

    // Each pass covers the back buffer once. The count credited per frame is ms_u64PassesPerFrame,
    // which has to agree with this number.
    constexpr TSU32 s_u32PassesPerFrame = 50;

    // The fill-rate test's objects: two pre-transformed triangles over the
    // back buffer, the effect and a textured unit 0.
    struct SFillScene
    {
        eCGfxMixerAdmin *            m_pMixer  = nullptr;
        eCGfxEffect *                m_pEffect = nullptr;
        eCGfxImageData *             m_pImage  = nullptr;
        eCGfxTextureBlock *          m_pBlock  = nullptr;
        bTValArray<G::eSTLTexVertex> m_arrVertices;

        ~SFillScene()
        {
            // The texture block is released before the image attached to it.
            Release(m_pBlock);
            Release(m_pImage);
            Release(m_pEffect);
        }
    };

    TSBool DrawFillFrame(void * a_pContext)
    {
        SFillScene &      Scene = *static_cast<SFillScene *>(a_pContext);
        eCGfxMixerAdmin & Mixer = *Scene.m_pMixer;
        Mixer.BeginScene();
        Mixer.ClearViewport(static_cast<G::eEViewportClear>(G::eEViewportClear_Target | G::eEViewportClear_Depth |
                                                            G::eEViewportClear_Stencil),
                            0x00FF0000, 1.0f, 0);
        eSGfxTechniqueDesc Technique;
        Scene.m_pEffect->GetTechniqueDescription(0, Technique);
        Scene.m_pEffect->SetCurrentTechnique(Technique.m_pHandle);
        Scene.m_pEffect->SetCurrentPassNumber(0);
        // The effect is begun once for the whole frame and must be ended after the loop; inside,
        // each pass only binds the texture block and executes the effect before drawing.
        Scene.m_pEffect->BeginEffectApplication();
        for (TSU32 i = 0; i < s_u32PassesPerFrame; ++i)
        {
            Scene.m_pBlock->Execute();
            Scene.m_pEffect->Execute();
            Mixer.DrawTLTriangleList(Scene.m_arrVertices, false);
        }
        Scene.m_pEffect->EndEffectApplication();
        Mixer.EndScene();
        Mixer.SwapScreen(nullptr, nullptr, nullptr);
        return TSTrue;
    }
} // namespace

TSU32 eCBenchmark::RunFillrateTest()
{
    eCGfxAdmin *  pGfx      = nullptr;
    TSU32         u32Width  = 0;
    TSU32         u32Height = 0;
    eCGfxCamera * pCamera   = StartTest(pGfx, u32Width, u32Height);
    if (!pCamera)
        return 0;
    eCGfxMixerAdmin & Mixer = pGfx->GetAccessToMixer();

    SFillScene Scene;
    Scene.m_pMixer               = &Mixer;
    TSF32 const fRight           = static_cast<TSF32>(u32Width);
    TSF32 const fBottom          = static_cast<TSF32>(u32Height);
    // The triangles share the diagonal from the top right to the bottom left corner and have the
    // same winding, so together they cover each pixel once per pass.
    TSF32 const arrCorners[6][2] = {{0, 0}, {fRight, 0}, {0, fBottom}, {fRight, 0}, {fRight, fBottom}, {0, fBottom}};
    for (auto const & Corner : arrCorners)
        Scene.m_arrVertices.Add(G::eSTLTexVertex{Corner[0], Corner[1], 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f});

    // A compile error leaves the test at 0.
    eCGfxAssistantAdmin & Assistant = pGfx->GetAccessToAssistant();
    G::eSGfxEffectSource  Source;
    Source.m_strText   = bCString(g_pcFillRateEffect);
    Source.m_u32Length = static_cast<TSU32>(Source.m_strText.GetLength());
    void * pCode       = nullptr;
    TSU32  u32Code     = 0;
    // The code buffer is asked for only after a successful compile, and a null pointer counts as a
    // failure too.
    TSBool bMade       = Assistant.CompileEffect(Source) == bEResult_Ok &&
                   Assistant.GetAuxBuffer(G::eEAuxBufferType_Code, &pCode, u32Code) == bEResult_Ok && pCode;
    if (bMade)
    {
        Scene.m_pEffect = new eCGfxEffect;
        bMade           = Scene.m_pEffect->Create(pCode, u32Code) == bEResult_Ok;
    }
    if (bMade)
    {
        G::eSGfxLayersDesc Layers;
        Layers.m_u32Width     = 512;
        Layers.m_u32Height    = 512;
        Layers.m_u32MipLevels = 1;
        Layers.m_enuFormat    = G::eEColorFormat_A8R8G8B8;
        Scene.m_pImage        = new eCGfxImageData;
        Scene.m_pBlock        = new eCGfxTextureBlock;
        // The chain stops at the first failure. Unit 0 is the one the shader's sampler reads,
        // through register s0.
        bMade = Scene.m_pImage->Create(Layers) == bEResult_Ok && Scene.m_pBlock->Create() == bEResult_Ok &&
                Scene.m_pBlock->SetUnitNumber(0) == bEResult_Ok &&
                Scene.m_pBlock->AttachImageData(Scene.m_pImage) == bEResult_Ok;
    }
    TSU32 const u32Rate = bMade ? RunTimedFrames(ms_u64PassesPerFrame, &DrawFillFrame, &Scene) : 0;
    Release(pCamera);
    return u32Rate;
}

// Without a valid device the arguments are left untouched. A back buffer with a zero side is
// written to them but reported as a failure, so the tests never run on an empty area.
TSBool eCBenchmark::GetBackBufferSize(TSU32 & a_u32Width, TSU32 & a_u32Height)
{
    eCGfxAdmin * pGfx = eCGfxAdmin::GetInstance();
    if (!pGfx || !pGfx->IsValid())
        return TSFalse;
    G::eSGfxContextDesc Context{};
    pGfx->GetAccessToContext().GetContextDescription(Context);
    a_u32Width  = Context.m_ModeDesc.m_u32Width;
    a_u32Height = Context.m_ModeDesc.m_u32Height;
    return a_u32Width != 0 && a_u32Height != 0;
}

// The limits are checked after a frame, so at least one is drawn, and a slow last frame may run
// past the time limit. A frame function that returns false discards the whole measurement.
TSU32 eCBenchmark::RunTimedFrames(TSU64 a_u64PerFrame, eFFrame a_pfnFrame, void * a_pContext)
{
    TSU32 const u32Start  = bCTimer::GetTimeStamp();
    TSU64       u64Count  = 0;
    TSU32       u32Frames = 0;
    for (;;)
    {
        if (!a_pfnFrame(a_pContext))
            return 0;
        u64Count += a_u64PerFrame;
        ++u32Frames;
        // The unsigned subtraction stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 it
        // gives 32.
        if (bCTimer::GetTimeStamp() - u32Start > ms_u32MaxMilliseconds || u32Frames >= ms_u32MaxFrames)
            break;
    }
    // The time is read again, so the rate rests on the real duration and not on the limit.
    return ComputeRate(u64Count, bCTimer::GetTimeStamp() - u32Start);
}

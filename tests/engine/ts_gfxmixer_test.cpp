#include "engine/components/gfx/ts_gfxmixer.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_gfxtesting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <set>

#include "bedrock/container/array/ts_valarray.h"
#include "bedrock/math/ts_box.h"
#include "bedrock/math/ts_matrix.h"
#include "bedrock/math/ts_ray.h"
#include "bedrock/math/ts_sphere.h"
#include "bedrock/math/ts_vector4.h"
#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfxshader.h"

namespace
{
    typedef eCGfxShared                  G;
    // Keyed by the short names that States gives out. An expectation must spell a name exactly the
    // same way, or ExpectStates reports it as not found.
    typedef std::map<std::string, TSU32> CStates;

    // The mixer with its protected statics reachable.
    class eCTestMixer : public eCGfxMixerAdmin
    {
    public:
        using eCGfxMixerAdmin::sDisableOptimization;
        using eCGfxMixerAdmin::sEnableOptimization;
        using eCGfxMixerAdmin::sIsOptimizationEnabled;
        using eCGfxMixerAdmin::sResetCachedStates;
        using eCGfxMixerAdmin::sSetScreenSwapCallback;
        using eCGfxMixerAdmin::sSetViewportClearCallback;
    };

    // One draw from user memory as the device received it, with the states
    // the Direct3D device held at that moment.
    struct SDraw
    {
        // Decides which members carry information: DrawIndexedUP fills m_u32Vertices, while DrawUP
        // leaves it at 0 and may fill m_arrFloats instead.
        bool               m_bIndexed      = false;
        // Kept as a plain number so that the case tables can compare it directly; in these tables
        // 1 is points, 2 lines, 4 a triangle list, 5 a strip and 6 a fan.
        TSU32              m_u32Type       = 0;
        TSU32              m_u32Primitives = 0;
        TSU32              m_u32Vertices   = 0; // indexed draws only
        TSU32              m_u32Stride     = 0;
        CStates            m_States;
        std::vector<TSF32> m_arrFloats; // the vertices of a line list, as floats
    };

    // The recording device, which also declares a fixed-function format on
    // the Direct3D device when it is asked for one, and records lights and
    // draws from user memory.
    class eCMixerTestDevice : public eCRecordingDX9Device
    {
    public:
        using eCRecordingDX9Device::eCRecordingDX9Device;

        // The base class notes the call, which the tests later find as text such as "VS 2".
        // Forwarding a format to the Direct3D device is what lets States read it back as "FVF";
        // without it the FVF expectations would compare against whatever was set before. A program
        // that is not a format leaves the Direct3D format untouched.
        bEResult SetVertexProgram(TSU32 a_u32Program, bool a_bIsFormat, bool a_bSetFormat) override
        {
            eCRecordingDX9Device::SetVertexProgram(a_u32Program, a_bIsFormat, a_bSetFormat);
            if (a_bIsFormat)
                GetHandle()->SetFVF(a_u32Program);
            return bEResult_Ok;
        }
        // Adds the entry "Lights" to the call list before forwarding, so that Recorded("Lights")
        // tells how often a light was really sent and how often it was skipped as already in
        // force.
        bEResult SetLights(TSU32 a_u32Ambient, TSU32 a_u32Count, bool const * a_pbEnabled,
                           G::eSGfxLightData const * a_pLights) override
        {
            m_arrCalls.push_back("Lights");
            return eCRecordingDX9Device::SetLights(a_u32Ambient, a_u32Count, a_pbEnabled, a_pLights);
        }
        // Takes its snapshot before forwarding. That order has two effects: the states are those
        // the draw would run with, and a draw the Direct3D device then refuses is still in the
        // list.
        bEResult DrawUP(G::eEPrimitiveType a_enuType, TSU32 a_u32Primitives, void * a_pVertices,
                        TSU32 a_u32Stride) override
        {
            SDraw Draw;
            Draw.m_u32Type       = static_cast<TSU32>(a_enuType);
            Draw.m_u32Primitives = a_u32Primitives;
            Draw.m_u32Stride     = a_u32Stride;
            // Has to happen inside the draw call: by the time the mixer returns, lighting and
            // blending may already be back at their earlier values.
            Draw.m_States        = States();
            // Vertices are copied for line lists, the form in which lines and boxes arrive. Other
            // types leave the float list empty, and a null pointer is not read.
            if (a_enuType == G::eEPrimitiveType_LineList && a_pVertices)
            {
                TSF32 const * pFloats = static_cast<TSF32 const *>(a_pVertices);
                // A line list has two vertices per primitive, so the number of floats is
                // primitives * 2 * stride / 4. The box test gives 12 * 2 * 12 / 4 = 72.
                // Multiplying before dividing keeps the count whole. The copy is needed because
                // the caller's vertex array need not outlive the call.
                Draw.m_arrFloats.assign(pFloats, pFloats + a_u32Primitives * 2 * a_u32Stride / sizeof(TSF32));
            }
            m_arrDraws.push_back(Draw);
            return eCRecordingDX9Device::DrawUP(a_enuType, a_u32Primitives, a_pVertices, a_u32Stride);
        }
        // The indexed counterpart of DrawUP, again with the snapshot before the forward. It stores
        // the vertex count the mixer passed, which the tests compare with the full size of the
        // vertex array and not with the highest index used.
        bEResult DrawIndexedUP(G::eEPrimitiveType a_enuType, TSU32 a_u32MinIndex, TSU32 a_u32Vertices,
                               TSU32 a_u32Primitives, void * a_pIndices, void * a_pVertices, TSU32 a_u32Stride) override
        {
            SDraw Draw;
            Draw.m_bIndexed      = true;
            Draw.m_u32Type       = static_cast<TSU32>(a_enuType);
            Draw.m_u32Primitives = a_u32Primitives;
            Draw.m_u32Vertices   = a_u32Vertices;
            Draw.m_u32Stride     = a_u32Stride;
            Draw.m_States        = States();
            // The mixer hands over the whole vertex array, so the lowest index is expected to be
            // reported as 0 in each indexed draw that comes through here.
            EXPECT_EQ(a_u32MinIndex, 0u);
            m_arrDraws.push_back(Draw);
            return eCRecordingDX9Device::DrawIndexedUP(a_enuType, a_u32MinIndex, a_u32Vertices, a_u32Primitives,
                                                       a_pIndices, a_pVertices, a_u32Stride);
        }

        // The states the immediate draws and shapes set, as the Direct3D
        // device holds them.
        CStates States() const
        {
            // Reads from the Direct3D device itself and not from values remembered by the wrapper,
            // so a state that the mixer believes it has set but that never arrived shows up as a
            // difference.
            IDirect3DDevice9 * pD3D   = GetHandle();
            CStates            Result = {};
            auto const         Render = [&](char const * a_pcName, D3DRENDERSTATETYPE a_enuState)
            {
                // The preset value matches no expectation in the tests, so a read that writes
                // nothing shows as a mismatch and cannot pass as a plausible 0.
                TSU32 u32Value = 0xDEADBEEF;
                pD3D->GetRenderState(a_enuState, &u32Value);
                Result[a_pcName] = u32Value;
            };
            auto const Stage = [&](char const * a_pcName, TSU32 a_u32Stage, D3DTEXTURESTAGESTATETYPE a_enuState)
            {
                TSU32 u32Value = 0xDEADBEEF;
                pD3D->GetTextureStageState(a_u32Stage, a_enuState, &u32Value);
                Result[a_pcName] = u32Value;
            };
            Render("Lighting", D3DRS_LIGHTING);
            Render("AlphaBlend", D3DRS_ALPHABLENDENABLE);
            Render("TextureFactor", D3DRS_TEXTUREFACTOR);
            Render("SrcBlend", D3DRS_SRCBLEND);
            Render("DestBlend", D3DRS_DESTBLEND);
            Render("AlphaTest", D3DRS_ALPHATESTENABLE);
            Render("ZFunc", D3DRS_ZFUNC);
            Render("ZWrite", D3DRS_ZWRITEENABLE);
            Render("Fog", D3DRS_FOGENABLE);
            Render("DiffuseSource", D3DRS_DIFFUSEMATERIALSOURCE);
            Render("FillMode", D3DRS_FILLMODE);
            Render("CullMode", D3DRS_CULLMODE);
            Stage("ColorOp0", 0, D3DTSS_COLOROP);
            Stage("ColorArg1_0", 0, D3DTSS_COLORARG1);
            Stage("ColorArg2_0", 0, D3DTSS_COLORARG2);
            Stage("AlphaOp0", 0, D3DTSS_ALPHAOP);
            Stage("AlphaArg1_0", 0, D3DTSS_ALPHAARG1);
            Stage("AlphaArg2_0", 0, D3DTSS_ALPHAARG2);
            // Stage 1 is read as well because the draws are expected to switch it off; a stage
            // left over from earlier multitexturing would otherwise still contribute to the pixel.
            Stage("ColorOp1", 1, D3DTSS_COLOROP);
            Stage("AlphaOp1", 1, D3DTSS_ALPHAOP);
            // The format has its own getter, so it is added by hand under the key "FVF". It is
            // meaningful for fixed-function draws, where SetVertexProgram above passes the format
            // on.
            TSU32 u32FVF = 0;
            pD3D->GetFVF(&u32FVF);
            Result["FVF"] = u32FVF;
            return Result;
        }

        std::vector<SDraw> m_arrDraws;
    };

    // The states a test expects, by name.
    typedef std::vector<std::pair<char const *, TSU32>> CExpected;

    // Checks just the names listed in a_Expected; other states in the map may hold anything.
    // a_strWhere ends up in the failure text to tell the cases of a loop apart.
    void ExpectStates(CStates const & a_States, CExpected const & a_Expected, std::string const & a_strWhere)
    {
        for (auto const & [pcName, u32Value] : a_Expected)
        {
            auto const It = a_States.find(pcName);
            // The assertion guards the dereference on the next line. It leaves this function but
            // not the calling test, so the remaining cases of a table still run after an unknown
            // name.
            ASSERT_NE(It, a_States.end()) << pcName;
            EXPECT_EQ(It->second, u32Value) << a_strWhere << ": " << pcName;
        }
    }

    // Builds an array from listed items. Index lists must name the type, as in Array<TSU16>({0,
    // 1}), because bare integer literals would deduce int and give an array of the wrong element
    // type.
    template <typename T> bTValArray<T> Array(std::initializer_list<T> a_Items)
    {
        bTValArray<T> arrResult;
        for (T const & Item : a_Items)
            arrResult.Add(Item);
        return arrResult;
    }
    // Builds an array of a_u32Count copies of one item. The tests look at counts and states, so
    // identical vertices are enough; a count of 0 yields an empty array, which the primitive-count
    // table uses for type 6.
    template <typename T> bTValArray<T> Array(TSU32 a_u32Count, T const & a_Item)
    {
        bTValArray<T> arrResult;
        for (TSU32 i = 0; i < a_u32Count; ++i)
            arrResult.Add(a_Item);
        return arrResult;
    }

    // Three different components despite the name, so a swapped or dropped coordinate is noticed
    // when the line test compares floats.
    bCVector const                g_vecOne(1.0f, 2.0f, 3.0f);
    // One sample vertex per format. The sizes are what the draw tests expect as stride: four
    // floats and a colour make 20 bytes here, and the three textured formats below come to 32
    // bytes, the last one as four floats, a colour and three more floats.
    G::eSTLColVertex const        g_TLCol    = {10.0f, 20.0f, 0.5f, 1.0f, 0x80FF0000u};
    G::eSTexVertex const          g_Tex      = {1.0f, 2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.5f};
    G::eSTLTexVertex const        g_TLTex    = {1.0f, 2.0f, 0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f};
    G::eSTLTexDiffuseVertex const g_TLTexDif = {1.0f, 2.0f, 0.5f, 1.0f, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f};

    // The offset lands in the fourth row of the matrix, which is why the tests read the position
    // back from m[3][0], m[3][1] and m[3][2].
    bCMatrix Translation(TSF32 a_fX, TSF32 a_fY, TSF32 a_fZ)
    {
        bCMatrix matResult;
        matResult.SetToTranslation(bCVector(a_fX, a_fY, a_fZ));
        return matResult;
    }

    // Input for the rule that an invalid shape is not an error: with a device the mixer answers 1
    // and draws nothing, without one it answers 0 like any other draw.
    bCBox InvalidBox()
    {
        bCBox Box;
        Box.Invalidate();
        return Box;
    }
    bCSphere InvalidSphere()
    {
        bCSphere Sphere;
        Sphere.Invalidate();
        return Sphere;
    }

    // The hooks are handed over as bare function addresses with no context argument, so their
    // counts have to live outside the fixture. SetUp zeroes them for the next test.
    TSU32 g_u32SwapHooks  = 0;
    TSU32 g_u32ClearHooks = 0;
    void  CountSwap()
    {
        ++g_u32SwapHooks;
    }
    void CountClear()
    {
        ++g_u32ClearHooks;
    }

    class GfxMixerTest : public GfxObjectTest
    {
    protected:
        // Device() depends on this override: its static_cast is valid only because the device made
        // here is an eCMixerTestDevice.
        eCRecordingDX9Device * MakeDevice() override { return eCRecordingDX9Device::Make<eCMixerTestDevice>(); }

        void SetUp() override
        {
            // Must come first, since it makes the device that the mixer looks up in Create; the
            // second assertion below confirms that the mixer found that same device.
            GfxObjectTest::SetUp();
            ASSERT_EQ(m_Mixer.Create(), bEResult_Ok);
            ASSERT_EQ(m_Mixer.GetAPIDevice(), m_pDevice);
            g_u32SwapHooks  = 0;
            g_u32ClearHooks = 0;
        }
        void TearDown() override
        {
            // The mixer goes before the base fixture, while the device it refers to still exists.
            // Tests that destroyed the mixer themselves reach this call a second time, so Destroy
            // has to accept an already destroyed mixer.
            m_Mixer.Destroy();
            GfxObjectTest::TearDown();
        }

        // A reference into the live device: Forget empties the list behind it, so a reference to a
        // draw taken before Forget must not be used afterwards.
        eCMixerTestDevice &  Device() { return *static_cast<eCMixerTestDevice *>(m_pDevice); }
        std::vector<SDraw> & Draws() { return Device().m_arrDraws; }
        // Forgets what was recorded so far.
        void Forget()
        {
            // All three logs are cleared together, otherwise the setup calls of a case would be
            // counted as part of the operation under test. States on the device are kept, which is
            // why a case can set lighting first and forget the calls that did it.
            Device().m_arrDraws.clear();
            Device().m_arrCalls.clear();
            d3d9::ClearCalls();
        }
        // Counts exact matches of the whole text, so "VS 2" does not also count "VS 274".
        size_t Recorded(std::string const & a_strCall)
        {
            return static_cast<size_t>(std::count(Device().m_arrCalls.begin(), Device().m_arrCalls.end(), a_strCall));
        }
        // Reads one state directly from the Direct3D device, with the same preset as States to
        // expose a read that wrote nothing.
        TSU32 RenderState(D3DRENDERSTATETYPE a_enuState) const
        {
            TSU32 u32Value = 0xDEADBEEF;
            m_pD3D->GetRenderState(a_enuState, &u32Value);
            return u32Value;
        }
        // The last stand-in call of a kind, or null.
        static bool LastCall(d3d9::ECall a_enuCall, d3d9::SCallRecord & a_Record)
        {
            // Walks from the newest entry to the oldest. The decrement happens inside the
            // condition, so the unsigned index visits size - 1 down to 0 without wrapping, and an
            // empty log ends the loop at once. On false, a_Record keeps its earlier content, so
            // callers assert the result first.
            for (TSU32 i = d3d9::GetCallLogSize(); i-- > 0;)
                if (d3d9::GetCallLogEntry(i).m_enuCall == a_enuCall)
                {
                    a_Record = d3d9::GetCallLogEntry(i);
                    return true;
                }
            return false;
        }
        // Returns the world matrix now on the device, which after a shape shows whether the mixer
        // left its own matrix there or put the previous one back.
        D3DMATRIX World() const
        {
            D3DMATRIX Matrix = {};
            m_pD3D->GetTransform(D3DTS_WORLD, &Matrix);
            return Matrix;
        }

        eCTestMixer m_Mixer;
    };
} // namespace

// --- bad input and the missing device ---------------------------------------------------

// Out-of-range indices, too few elements and an unknown primitive type are
// refused with 0 before anything reaches the device.
TEST_F(GfxMixerTest, BadInputIsRefusedBeforeAnyStateIsTouched)
{
    G::eSGfxPlaneData                                                     Plane    = {0.0f, 1.0f, 0.0f, 2.0f};
    // Most cases sit just outside the accepted range: index 6 with six clip planes, index 8 with
    // eight stages, one vertex for a line, two for a triangle. The BlendTL cases pass 6 vertices,
    // enough for any known type, so the refusal can only come from the type. The labels name the
    // failing case in the output.
    std::vector<std::pair<char const *, std::function<bEResult()>>> const arrCases = {
        {"clip plane 6", [&] { return m_Mixer.SetClipPlane(6, true); }},
        {"clip plane data 6", [&] { return m_Mixer.SetClipPlaneData(6, Plane); }},
        {"get clip plane data 6", [&] { return m_Mixer.GetClipPlaneData(6, Plane); }},
        {"texture stage 8", [&] { return m_Mixer.SetTextureCoordIndex(8, 0); }},
        {"texture coordinate index 8", [&] { return m_Mixer.SetTextureCoordIndex(0, 8); }},
        {"line list of 1 vertex", [&] { return m_Mixer.DrawLineList(Array({g_vecOne}), 0xFFFFFFFFu, true, true); }},
        {"point list of 0 vertices",
         [&] { return m_Mixer.DrawPointList(bTValArray<bCVector>(), 0xFFFFFFFFu, true, true); }},
        {"triangle list of 2 vertices",
         [&] { return m_Mixer.DrawTriangleList(Array(2, g_vecOne), 0xFFFFFFFFu, true, true); }},
        {"indexed triangle list of 2 indices",
         [&] {
             return m_Mixer.DrawIndexedTriangleList(Array(3, g_vecOne), Array<TSU16>({0, 1}), 0u, true, true);
         }},
        {"pre-transformed line list of 1 vertex", [&] { return m_Mixer.DrawTLLineList(Array({g_TLCol}), true); }},
        {"pre-transformed line list of 1 position",
         [&] { return m_Mixer.DrawTLLineList(Array({bCVector4(0.0f)}), 0u, true); }},
        {"blended triangle list of 2 vertices", [&] { return m_Mixer.BlendTLTriangleList(Array(2, g_TLCol)); }},
        {"blended indexed list of 2 indices",
         [&] { return m_Mixer.BlendTLIndexedTriangleList(Array(3, g_TLCol), Array<TSU16>({0, 1})); }},
        {"blend of type 7", [&] { return m_Mixer.BlendTL(Array(6, g_TLCol), static_cast<G::eEPrimitiveType>(7)); }},
        {"blend of type 0", [&] { return m_Mixer.BlendTL(Array(6, g_TLCol), static_cast<G::eEPrimitiveType>(0)); }},
        {"textured fan of 2 vertices", [&] { return m_Mixer.DrawTriangleFan(Array(2, g_Tex)); }},
        {"textured indexed strip of 2 indices",
         [&] { return m_Mixer.DrawTLIndexedTriangleStrip(Array(4, g_TLTexDif), Array<TSU16>({0, 1})); }},
    };
    // Switched on before the loop and read again after it: a draw that turned lighting off before
    // checking its input would leave 0 behind.
    m_Mixer.SetMasterLighting(true);
    for (auto const & [pcName, fnCall] : arrCases)
    {
        // Per case, so that the empty logs checked below speak for this one call and not for the
        // setup or the previous case.
        Forget();
        EXPECT_EQ(fnCall(), bEResult_False) << pcName;
        EXPECT_EQ(d3d9::GetCallLogSize(), 0u) << pcName;
        EXPECT_TRUE(Device().m_arrCalls.empty()) << pcName;
        EXPECT_TRUE(Draws().empty()) << pcName;
    }
    EXPECT_EQ(RenderState(D3DRS_LIGHTING), 1u);

    // Starts as true so that the false expected below must have been written by the call, although
    // the call itself answers 0.
    bool bEnabled = true;
    EXPECT_EQ(m_Mixer.GetClipPlane(6, bEnabled), bEResult_False);
    EXPECT_FALSE(bEnabled);
}

// Every operation that needs a device answers 0 without one, both before
// Create and after Destroy, and reaches nothing: the program-register and
// state-block forwards too, and the hooks are not counted.
TEST_F(GfxMixerTest, WithoutADeviceEveryOperationAnswersZero)
{
    // Targets and arguments for the calls below. The lambdas capture them by reference, so they
    // have to outlive both passes of the loop; their values are not checked.
    bool                 bValue   = false;
    TSF32                fValue   = 0.0f;
    TSF32                arrF[4]  = {};
    TSI32                arrI[4]  = {};
    void *               pHandle  = nullptr;
    void *               pDepth   = nullptr;
    TSU32                u32Value = 0;
    bCRect               Rect;
    bCMatrix             Matrix;
    G::eSGfxViewport     Viewport = {};
    G::eSGfxGammaRamp    Ramp     = {};
    G::eSGfxPlaneData    Plane    = {};
    G::eEMasterFogging   enuFog   = G::eEMasterFogging_None;
    eCGfxFog *           pFog     = nullptr;
    eCGfxImageData *     pImage   = nullptr;
    // Four vertices would be a valid list of two lines, so the 0 expected from DrawLineList comes
    // from the missing device and not from bad input.
    bTValArray<bCVector> arrLines = Array(4, g_vecOne);
    // The mixer is a parameter, so that the same list serves a destroyed and a never created
    // mixer. The box and sphere cases use invalid shapes, which answer 1 when there is a device;
    // the 0 expected here therefore also fixes the order, device check before shape check.
    std::vector<std::pair<char const *, std::function<bEResult(eCGfxMixerAdmin &)>>> const arrCases = {
        {"EnableClipping", [&](eCGfxMixerAdmin & M) { return M.EnableClipping(true); }},
        {"GetScissor", [&](eCGfxMixerAdmin & M) { return M.GetScissor(Rect); }},
        {"SetViewport", [&](eCGfxMixerAdmin & M) { return M.SetViewport(Viewport); }},
        {"ClearViewport", [&](eCGfxMixerAdmin & M) { return M.ClearViewport(G::eEViewportClear_Target, 0, 1.0f, 0); }},
        {"SwapScreen", [&](eCGfxMixerAdmin & M) { return M.SwapScreen(nullptr, nullptr, nullptr); }},
        {"SetWorldMatrix", [&](eCGfxMixerAdmin & M) { return M.SetWorldMatrix(Matrix); }},
        {"BeginScene", [&](eCGfxMixerAdmin & M) { return M.BeginScene(); }},
        {"CreateSpecialDepthBuffer",
         [&](eCGfxMixerAdmin & M) { return M.CreateSpecialDepthBuffer(4, 4, G::eEDepthFormat_D16, pHandle); }},
        {"GetBackBuffer", [&](eCGfxMixerAdmin & M) { return M.GetBackBuffer(pHandle, pDepth); }},
        {"GetFVFSize", [&](eCGfxMixerAdmin & M) { return M.GetFVFSize(2, u32Value); }},
        {"SetClipPlaneData", [&](eCGfxMixerAdmin & M) { return M.SetClipPlaneData(0, Plane); }},
        {"SetTextureCoordIndex", [&](eCGfxMixerAdmin & M) { return M.SetTextureCoordIndex(0, 0); }},
        {"SetSamplerState",
         [&](eCGfxMixerAdmin & M) { return M.SetSamplerState(0, G::eESamplerState_MaxAnisotropy, 1); }},
        {"SetMasterDepthBias", [&](eCGfxMixerAdmin & M) { return M.SetMasterDepthBias(true, 1.0f, 1.0f); }},
        {"SetMasterLighting", [&](eCGfxMixerAdmin & M) { return M.SetMasterLighting(true); }},
        {"SetMasterFogging", [&](eCGfxMixerAdmin & M) { return M.SetMasterFogging(G::eEMasterFogging_None); }},
        {"GetMasterFogging", [&](eCGfxMixerAdmin & M) { return M.GetMasterFogging(enuFog); }},
        {"SetMasterGammaRamp", [&](eCGfxMixerAdmin & M) { return M.SetMasterGammaRamp(true, Ramp); }},
        {"SetForceLowestMipMapLevel", [&](eCGfxMixerAdmin & M) { return M.SetForceLowestMipMapLevel(true); }},
        {"GetForceLowestMipMapLevel", [&](eCGfxMixerAdmin & M) { return M.GetForceLowestMipMapLevel(bValue); }},
        {"SetVertexProgramRegisterF", [&](eCGfxMixerAdmin & M) { return M.SetVertexProgramRegisterF(0, arrF, 1); }},
        {"GetVertexProgramRegisterB", [&](eCGfxMixerAdmin & M) { return M.GetVertexProgramRegisterB(0, arrI, 1); }},
        {"SetPixelProgramRegisterI", [&](eCGfxMixerAdmin & M) { return M.SetPixelProgramRegisterI(0, arrI, 1); }},
        {"GetPixelProgramRegisterF", [&](eCGfxMixerAdmin & M) { return M.GetPixelProgramRegisterF(0, arrF, 1); }},
        {"SetClipPlane", [&](eCGfxMixerAdmin & M) { return M.SetClipPlane(0, true); }},
        {"SetUserTextureFilter",
         [&](eCGfxMixerAdmin & M) { return M.SetUserTextureFilter(G::eETexFilter_Anisotropic, 4); }},
        {"SetMasterBrightness", [&](eCGfxMixerAdmin & M) { return M.SetMasterBrightness(0.5f); }},
        {"GetEffectBlueGamma", [&](eCGfxMixerAdmin & M) { return M.GetEffectBlueGamma(fValue); }},
        {"GetActiveFog", [&](eCGfxMixerAdmin & M) { return M.GetActiveFog(pFog); }},
        {"GetActiveImageData", [&](eCGfxMixerAdmin & M) { return M.GetActiveImageData(0, pImage); }},
        {"DrawLineList", [&](eCGfxMixerAdmin & M) { return M.DrawLineList(arrLines, 0u, true, true); }},
        {"DrawTLLineList", [&](eCGfxMixerAdmin & M) { return M.DrawTLLineList(Array(2, g_TLCol), true); }},
        {"BlendTL", [&](eCGfxMixerAdmin & M) { return M.BlendTL(Array(3, g_TLCol), G::eEPrimitiveType_TriangleList); }},
        {"DrawTriangleStrip", [&](eCGfxMixerAdmin & M) { return M.DrawTriangleStrip(Array(3, g_Tex)); }},
        {"DrawLine", [&](eCGfxMixerAdmin & M) { return M.DrawLine(g_vecOne, g_vecOne, 0u, true, true); }},
        {"DrawBox", [&](eCGfxMixerAdmin & M) { return M.DrawBox(InvalidBox(), 0u, Matrix, true, true, true); }},
        {"DrawSphere",
         [&](eCGfxMixerAdmin & M) { return M.DrawSphere(InvalidSphere(), 0u, Matrix, true, true, true); }},
        {"DrawCircle",
         [&](eCGfxMixerAdmin & M) { return M.DrawCircle(g_vecOne, 10.0f, g_vecOne, 0u, Matrix, true, true, true); }},
        {"DrawCone", [&](eCGfxMixerAdmin & M)
         { return M.DrawCone(g_vecOne, 10.0f, 5.0f, g_vecOne, 0u, Matrix, true, true, true); }},
        {"DrawRay", [&](eCGfxMixerAdmin & M) { return M.DrawRay(bCUnitedRay(), 0u, Matrix, true, true); }},
    };
    eCGfxMixerAdmin Fresh;
    m_Mixer.Destroy();
    // Set after Destroy, so the hooks are in place during the loop whatever the teardown does with
    // them. Were they missing, the zero counts at the end would prove nothing.
    m_Mixer.sSetScreenSwapCallback(&CountSwap);
    m_Mixer.sSetViewportClearCallback(&CountClear);
    // The cast brings both pointers to one type; a braced list with an eCTestMixer pointer and an
    // eCGfxMixerAdmin pointer would not deduce an element type.
    for (eCGfxMixerAdmin * pMixer : {static_cast<eCGfxMixerAdmin *>(&m_Mixer), &Fresh})
    {
        ASSERT_EQ(pMixer->GetAPIDevice(), nullptr);
        for (auto const & [pcName, fnCall] : arrCases)
        {
            Forget();
            EXPECT_EQ(fnCall(*pMixer), bEResult_False) << pcName;
            EXPECT_EQ(d3d9::GetCallLogSize(), 0u) << pcName;
        }
        pMixer->BeginRenderStateBlock();
        pMixer->EndRenderStateBlock();
        EXPECT_FALSE(pMixer->IsScissorEnabled());
    }
    EXPECT_EQ(d3d9::GetCallLogSize(), 0u);
    EXPECT_EQ(g_u32SwapHooks + g_u32ClearHooks, 0u);
}

// --- immediate draws ---------------------------------------------------------------------

// The coloured world-space draws: lighting off, the colour as texture
// factor selected for colour and alpha, blending by the colour's alpha,
// alpha testing off, FVF 2, stride 12. Afterwards lighting and blending are
// back as they were and every other state stays as the draw set it.
TEST_F(GfxMixerTest, ColouredDrawsSetTheirStatesAndRestoreOnlyLightingAndBlending)
{
    // Five vertices divide evenly for points alone, so the counts show rounding down: 5 / 2 gives
    // 2 lines and 5 / 3 gives 1 triangle.
    bTValArray<bCVector> const arrFive    = Array(5, g_vecOne);
    // Seven indices make two triangles; the seventh is surplus and is dropped without an error.
    bTValArray<TSU16> const    arrIndices = Array<TSU16>({0, 1, 2, 2, 1, 3, 4});
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        TSU32                     m_u32Colour;
        // Follows from the depth argument of the draw: true gives 4, false gives 8, and a
        // comparison function is passed through, as Less gives 2.
        TSU32                     m_u32ZFunc;
        TSU32                     m_u32ZWrite;
        TSU32                     m_u32Type;
        TSU32                     m_u32Primitives;
        bool                      m_bIndexed;
        // Chosen per case so that both restore directions occur: opaque draws that must switch
        // blending back on, and translucent ones that must switch it back off.
        bool                      m_bBlendingBefore;
    };
    std::vector<SCase> const arrCases = {
        {"opaque lines", [&] { return m_Mixer.DrawLineList(arrFive, 0xFF00FF00u, G::eECmpFunc_Less, true); },
         0xFF00FF00u, 2, 1, 2, 2, false, true},
        {"translucent lines", [&] { return m_Mixer.DrawLineList(arrFive, 0x80FF0000u, true, false); }, 0x80FF0000u, 4,
         0, 2, 2, false, false},
        {"points", [&] { return m_Mixer.DrawPointList(arrFive, 0x01020304u, false, true); }, 0x01020304u, 8, 1, 1, 5,
         false, true},
        {"five vertices: one triangle", [&] { return m_Mixer.DrawTriangleList(arrFive, 0xFFFFFFFFu, true, true); },
         0xFFFFFFFFu, 4, 1, 4, 1, false, true},
        {"indexed triangles",
         [&] { return m_Mixer.DrawIndexedTriangleList(arrFive, arrIndices, 0xFE000000u, false, false); }, 0xFE000000u,
         8, 0, 4, 2, true, false},
    };
    for (SCase const & Case : arrCases)
    {
        // Set again for each case, because the restore can only be judged against a known value
        // from before the draw.
        m_Mixer.SetMasterLighting(true);
        m_Mixer.SetMasterAlphaBlending(Case.m_bBlendingBefore);
        Forget();
        EXPECT_EQ(Case.m_fnDraw(), bEResult_Ok) << Case.m_pcName;
        ASSERT_EQ(Draws().size(), 1u) << Case.m_pcName;
        SDraw const & Draw         = Draws().front();
        // With the alpha in the top byte, comparing the whole colour tests for alpha below 0xFF:
        // 0xFE000000 is translucent, 0xFF00FF00 is not. The blend factors expected below depend on
        // this and not on the blending state before the draw.
        bool const    bTranslucent = Case.m_u32Colour < 0xFF000000u;
        EXPECT_EQ(Draw.m_bIndexed, Case.m_bIndexed) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Type, Case.m_u32Type) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Primitives, Case.m_u32Primitives) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Stride, 12u) << Case.m_pcName;
        if (Case.m_bIndexed)
        {
            EXPECT_EQ(Draw.m_u32Vertices, 5u) << Case.m_pcName;
        }
        // The states the draw leaves behind: all but lighting and blending.
        CExpected const Left = {{"TextureFactor", Case.m_u32Colour},
                                {"SrcBlend", bTranslucent ? 5u : 2u},
                                {"DestBlend", bTranslucent ? 6u : 1u},
                                {"AlphaTest", 0},
                                {"ColorOp0", 2},
                                {"ColorArg1_0", 3},
                                {"ColorArg2_0", 2},
                                {"AlphaOp0", 2},
                                {"AlphaArg1_0", 3},
                                {"AlphaArg2_0", 2},
                                {"ColorOp1", 1},
                                {"FVF", 2},
                                {"ZFunc", Case.m_u32ZFunc},
                                {"ZWrite", Case.m_u32ZWrite}};
        // The same list is checked at the draw and again afterwards. The second check pins down
        // that these states are not put back, so code that follows a coloured draw must set them
        // itself.
        ExpectStates(Draw.m_States, Left, std::string(Case.m_pcName) + " at the draw");
        // Kept apart from the other list, because these two values differ between the moment of
        // the draw and the time after it.
        ExpectStates(Draw.m_States, {{"Lighting", 0}, {"AlphaBlend", bTranslucent ? 1u : 0u}},
                     std::string(Case.m_pcName) + " at the draw");
        CStates const After = Device().States();
        ExpectStates(After, Left, std::string(Case.m_pcName) + " afterwards");
        ExpectStates(After, {{"Lighting", 1}, {"AlphaBlend", Case.m_bBlendingBefore ? 1u : 0u}},
                     std::string(Case.m_pcName) + " afterwards");
        // One format and one pixel-program call per draw; the pixel program is reset to 0 because
        // an active shader would bypass the texture-stage states set here.
        EXPECT_EQ(Recorded("VS 2"), 1u) << Case.m_pcName;
        EXPECT_EQ(Recorded("PS 0"), 1u) << Case.m_pcName;
    }
}

// Pre-transformed lines are always opaque and leave depth write alone.
TEST_F(GfxMixerTest, PreTransformedLinesAreOpaqueAndLeaveDepthWriteAlone)
{
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        TSU32                     m_u32FVF;
        TSU32                     m_u32Stride;
        // The first colour argument of stage 0: 0 takes the vertex colour, 3 takes the texture
        // factor, which the form with positions in one colour uses.
        TSU32                     m_u32Argument;
        TSU32                     m_u32ZFunc;
    };
    std::vector<SCase> const arrCases = {
        {"coloured vertices", [&] { return m_Mixer.DrawTLLineList(Array(5, g_TLCol), false); }, 68, 20, 0, 8},
        {"positions in one colour",
         [&] { return m_Mixer.DrawTLLineList(Array(4, bCVector4(1.0f)), 0x80FF0000u, G::eECmpFunc_Greater); }, 4, 16, 3,
         5},
    };
    for (SCase const & Case : arrCases)
    {
        m_Mixer.SetMasterLighting(true);
        m_Mixer.SetMasterAlphaBlending(true);
        // Written straight to the Direct3D device. Starting from 0 makes a stray write visible,
        // since a draw that enabled depth write would leave 1.
        m_pD3D->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        Forget();
        EXPECT_EQ(Case.m_fnDraw(), bEResult_Ok) << Case.m_pcName;
        ASSERT_EQ(Draws().size(), 1u) << Case.m_pcName;
        SDraw const & Draw = Draws().front();
        EXPECT_EQ(Draw.m_u32Type, 2u) << Case.m_pcName;
        // Five vertices and four positions both give two lines; the odd fifth vertex is ignored.
        EXPECT_EQ(Draw.m_u32Primitives, 2u) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Stride, Case.m_u32Stride) << Case.m_pcName;
        ExpectStates(Draw.m_States,
                     {{"Lighting", 0},
                      {"AlphaBlend", 0},
                      {"SrcBlend", 2},
                      {"DestBlend", 1},
                      {"AlphaTest", 0},
                      {"ColorOp0", 2},
                      {"ColorArg1_0", Case.m_u32Argument},
                      {"ColorArg2_0", 2},
                      {"ColorOp1", 1},
                      {"FVF", Case.m_u32FVF},
                      {"ZFunc", Case.m_u32ZFunc},
                      {"ZWrite", 0}},
                     Case.m_pcName);
        ExpectStates(Device().States(), {{"Lighting", 1}, {"AlphaBlend", 1}, {"ZWrite", 0}}, Case.m_pcName);
    }
    // The colour reached the texture factor with its alpha of 0x80 unchanged, although the draw
    // ran with blending off: this form does not look at the alpha to choose a blend mode.
    EXPECT_EQ(RenderState(D3DRS_TEXTUREFACTOR), 0x80FF0000u);
}

// Blended pre-transformed draws: blending on with source alpha, the vertex
// colour as diffuse source; the list and BlendTL switch fog off and leave
// it off, the indexed list leaves fog alone.
TEST_F(GfxMixerTest, BlendedDrawsUseVertexColoursAndSwitchFogOffExceptTheIndexedList)
{
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        bool                      m_bIndexed;
        // Fog is on before each case, so 0 means the call switched it off for good and 1 means it
        // was left alone.
        TSU32                     m_u32FogAfter;
    };
    // Each case amounts to two triangles: 7 vertices with one left over, 6 indices over 4
    // vertices, and 6 vertices.
    std::vector<SCase> const arrCases = {
        {"list", [&] { return m_Mixer.BlendTLTriangleList(Array(7, g_TLCol)); }, false, 0},
        {"indexed list",
         [&] {
             return m_Mixer.BlendTLIndexedTriangleList(Array(4, g_TLCol), Array<TSU16>({0, 1, 2, 3, 2, 1}));
         },
         true, 1},
        {"BlendTL", [&] { return m_Mixer.BlendTL(Array(6, g_TLCol), G::eEPrimitiveType_TriangleList); }, false, 0},
    };
    for (SCase const & Case : arrCases)
    {
        // Sent through the device and not through a fog object, so that the Direct3D state is on
        // at the start of each case even though the previous one may have switched it off.
        G::eSGfxFogData Fog;
        Fog.m_bEnabled = true;
        m_pDevice->SetFog(Fog);
        m_Mixer.SetMasterLighting(false);
        // Off beforehand, so the 1 seen at the draw comes from the draw itself and the 0 seen
        // afterwards from its restore.
        m_Mixer.SetMasterAlphaBlending(false);
        Forget();
        EXPECT_EQ(Case.m_fnDraw(), bEResult_Ok) << Case.m_pcName;
        ASSERT_EQ(Draws().size(), 1u) << Case.m_pcName;
        SDraw const & Draw = Draws().front();
        EXPECT_EQ(Draw.m_bIndexed, Case.m_bIndexed) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Primitives, 2u) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Stride, 20u) << Case.m_pcName;
        ExpectStates(Draw.m_States,
                     {{"Lighting", 0},
                      {"AlphaBlend", 1},
                      {"SrcBlend", 5},
                      {"DestBlend", 6},
                      {"AlphaTest", 0},
                      {"ColorOp0", 2},
                      {"ColorArg1_0", 0},
                      {"AlphaOp0", 2},
                      {"AlphaArg1_0", 0},
                      {"ColorOp1", 1},
                      {"AlphaOp1", 1},
                      {"DiffuseSource", 1},
                      {"FVF", 68}},
                     Case.m_pcName);
        // The diffuse source stays as the draw set it. Of the states listed here only blending is
        // put back, which matters to lit geometry drawn next.
        ExpectStates(Device().States(), {{"AlphaBlend", 0}, {"Fog", Case.m_u32FogAfter}, {"DiffuseSource", 1}},
                     Case.m_pcName);
    }
}

// BlendTL's primitive count by type from n vertices; too few vertices for
// one primitive draw nothing and answer 1.
TEST_F(GfxMixerTest, BlendTLCountsPrimitivesPerType)
{
    struct SCase
    {
        TSU32 m_u32Type;
        TSU32 m_u32Vertices;
        TSU32 m_u32Primitives; // 0: nothing drawn
    };
    // With n vertices the expected counts are n for type 1, n / 2 for type 2, n - 1 for type 3, n
    // / 3 for type 4 and n - 2 for types 5 and 6. So 7 vertices of type 4 give 2 triangles. The
    // second row stays below one primitive; type 6 with 0 vertices also covers unsigned
    // arithmetic, where 0 - 2 would wrap to a huge count.
    SCase const arrCases[] = {{1, 4, 4}, {2, 5, 2}, {3, 5, 4}, {4, 7, 2}, {5, 5, 3}, {6, 5, 3},
                              {2, 1, 0}, {3, 1, 0}, {4, 2, 0}, {5, 2, 0}, {6, 0, 0}};
    for (SCase const & Case : arrCases)
    {
        Forget();
        EXPECT_EQ(m_Mixer.BlendTL(Array(Case.m_u32Vertices, g_TLCol), static_cast<G::eEPrimitiveType>(Case.m_u32Type)),
                  bEResult_Ok)
            << Case.m_u32Type << "/" << Case.m_u32Vertices;
        // BlendTL differs here from BlendTLTriangleList, which answers 0 for two vertices: too few
        // vertices count as nothing to do, and no state call is made either.
        if (Case.m_u32Primitives == 0)
        {
            EXPECT_TRUE(Draws().empty());
            EXPECT_EQ(d3d9::GetCallLogSize(), 0u);
            continue;
        }
        ASSERT_EQ(Draws().size(), 1u);
        EXPECT_EQ(Draws().front().m_u32Type, Case.m_u32Type);
        EXPECT_EQ(Draws().front().m_u32Primitives, Case.m_u32Primitives) << Case.m_u32Type;
        EXPECT_EQ(Calls(d3d9::ECall::DrawPrimitiveUP), 1u);
    }
}

// Textured draws set the fixed-function format and the pixel program and
// nothing else; indexed forms pass the full vertex count.
TEST_F(GfxMixerTest, TexturedDrawsSetOnlyTheProgramsAndDrawWithStride32)
{
    // Read as a list these six indices are 6 / 3 = 2 triangles, read as a strip or fan 6 - 2 = 4,
    // so the same array tells the primitive types apart.
    bTValArray<TSU16> const arrIndices = Array<TSU16>({0, 1, 2, 3, 2, 1});
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        TSU32                     m_u32FVF;
        TSU32                     m_u32Type;
        TSU32                     m_u32Primitives;
        bool                      m_bIndexed;
        // False for the one case that passes false as its second argument, which keeps the
        // caller's pixel program in force.
        bool                      m_bPixelProgramReset;
    };
    std::vector<SCase> const arrCases = {
        {"list", [&] { return m_Mixer.DrawTriangleList(Array(7, g_Tex)); }, 274, 4, 2, false, true},
        {"indexed list", [&] { return m_Mixer.DrawIndexedTriangleList(Array(4, g_Tex), arrIndices); }, 274, 4, 2, true,
         true},
        {"fan", [&] { return m_Mixer.DrawTriangleFan(Array(5, g_Tex)); }, 274, 6, 3, false, true},
        {"indexed strip", [&] { return m_Mixer.DrawIndexedTriangleStrip(Array(4, g_Tex), arrIndices); }, 274, 5, 4,
         true, true},
        {"pre-transformed list keeping the pixel program",
         [&] { return m_Mixer.DrawTLTriangleList(Array(6, g_TLTex), false); }, 516, 4, 2, false, false},
        {"pre-transformed list resetting the pixel program",
         [&] { return m_Mixer.DrawTLTriangleList(Array(6, g_TLTex), true); }, 516, 4, 2, false, true},
        {"pre-transformed indexed fan", [&] { return m_Mixer.DrawTLIndexedTriangleFan(Array(4, g_TLTex), arrIndices); },
         516, 6, 4, true, true},
        {"pre-transformed strip", [&] { return m_Mixer.DrawTLTriangleStrip(Array(3, g_TLTex)); }, 516, 5, 1, false,
         true},
        {"diffuse list", [&] { return m_Mixer.DrawTLTriangleList(Array(3, g_TLTexDif)); }, 65860, 4, 1, false, true},
        {"diffuse indexed list", [&] { return m_Mixer.DrawTLIndexedTriangleList(Array(4, g_TLTexDif), arrIndices); },
         65860, 4, 2, true, true},
        {"diffuse fan", [&] { return m_Mixer.DrawTLTriangleFan(Array(4, g_TLTexDif)); }, 65860, 6, 2, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        Forget();
        EXPECT_EQ(Case.m_fnDraw(), bEResult_Ok) << Case.m_pcName;
        ASSERT_EQ(Draws().size(), 1u) << Case.m_pcName;
        SDraw const & Draw = Draws().front();
        EXPECT_EQ(Draw.m_u32Type, Case.m_u32Type) << Case.m_pcName;
        EXPECT_EQ(Draw.m_u32Primitives, Case.m_u32Primitives) << Case.m_pcName;
        // Holds for all three vertex formats in the table, although they lay out their members
        // differently.
        EXPECT_EQ(Draw.m_u32Stride, 32u) << Case.m_pcName;
        EXPECT_EQ(Draw.m_bIndexed, Case.m_bIndexed) << Case.m_pcName;
        if (Case.m_bIndexed)
        {
            // Four is the size of the vertex array passed in.
            EXPECT_EQ(Draw.m_u32Vertices, 4u) << Case.m_pcName;
        }
        // Read from the snapshot, so the format was declared before the draw and not after it. The
        // next check adds that this took a single call.
        EXPECT_EQ(Draw.m_States.at("FVF"), Case.m_u32FVF) << Case.m_pcName;
        EXPECT_EQ(Recorded("VS " + std::to_string(Case.m_u32FVF)), 1u) << Case.m_pcName;
        EXPECT_EQ(Recorded("PS 0"), Case.m_bPixelProgramReset ? 1u : 0u) << Case.m_pcName;
        // The two counts are unsigned, so their sum is 0 only if both are. Textured draws
        // therefore run with whatever stage and render states the caller set up.
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState) + Calls(d3d9::ECall::SetTextureStageState), 0u) << Case.m_pcName;
    }
}

// A draw the device refuses is reported, and what the operation saved is
// still put back.
TEST_F(GfxMixerTest, ARefusedDrawIsReportedAndTheSavedStatesAreStillRestored)
{
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        // Which Direct3D call is made to fail: the indexed form has its own entry point, and
        // arming the wrong one would let the draw succeed.
        d3d9::ECall               m_enuDraw;
    };
    // The cases cover the paths that save states (coloured, pre-transformed, blended and the
    // single line) and one textured draw, which touches neither lighting nor blending and so has
    // nothing to restore.
    std::vector<SCase> const arrCases = {
        {"line list", [&] { return m_Mixer.DrawLineList(Array(2, g_vecOne), 0x80000000u, true, true); },
         d3d9::ECall::DrawPrimitiveUP},
        {"indexed triangles",
         [&] {
             return m_Mixer.DrawIndexedTriangleList(Array(3, g_vecOne), Array<TSU16>({0, 1, 2}), 0u, true, true);
         },
         d3d9::ECall::DrawIndexedPrimitiveUP},
        {"pre-transformed lines", [&] { return m_Mixer.DrawTLLineList(Array(2, g_TLCol), true); },
         d3d9::ECall::DrawPrimitiveUP},
        {"blended fan", [&] { return m_Mixer.BlendTL(Array(4, g_TLCol), G::eEPrimitiveType_TriangleFan); },
         d3d9::ECall::DrawPrimitiveUP},
        {"textured strip", [&] { return m_Mixer.DrawTriangleStrip(Array(4, g_Tex)); }, d3d9::ECall::DrawPrimitiveUP},
        {"line", [&] { return m_Mixer.DrawLine(g_vecOne, bCVector(0.0f), 0xFFFFFFFFu, true, true); },
         d3d9::ECall::DrawPrimitiveUP},
    };
    for (SCase const & Case : arrCases)
    {
        m_Mixer.SetMasterLighting(true);
        // Off before the draw, while the translucent cases switch it on. If the failure path
        // returned early, blending would stay at 1 and the check at the end would notice.
        m_Mixer.SetMasterAlphaBlending(false);
        Forget();
        // Armed last, directly before the call under test, so that the failure hits that draw.
        d3d9::FailNext(Case.m_enuDraw, D3DERR_INVALIDCALL);
        EXPECT_EQ(Case.m_fnDraw(), bEResult_False) << Case.m_pcName;
        // The refused call is logged too, and a count of 1 shows that the mixer neither skipped
        // the draw nor tried it again.
        EXPECT_EQ(Calls(Case.m_enuDraw), 1u) << Case.m_pcName;
        ExpectStates(Device().States(), {{"Lighting", 1}, {"AlphaBlend", 0}}, Case.m_pcName);
    }
}

// --- clip mask, texture coordinates, user texture filter ---------------------------------

TEST_F(GfxMixerTest, ClipPlanesKeepOneMaskOfSixBits)
{
    struct SStep
    {
        TSU32    m_u32Index;
        bool     m_bEnable;
        bEResult m_enuResult;
        TSU32    m_u32Mask; // as the device holds it afterwards
    };
    // Bit n stands for plane n, and the steps build on each other: plane 2 gives 4, plane 0 makes
    // 5, plane 5 makes 5 + 32 = 37, clearing plane 2 leaves 33 and clearing plane 0 leaves 32. The
    // refused indices 6 and 31 leave the mask as it was, so an out-of-range index is neither
    // wrapped nor shifted in.
    SStep const arrSteps[] = {{2, true, bEResult_Ok, 4},  {0, true, bEResult_Ok, 5},   {6, true, bEResult_False, 5},
                              {5, true, bEResult_Ok, 37}, {2, false, bEResult_Ok, 33}, {31, false, bEResult_False, 33},
                              {0, false, bEResult_Ok, 32}};
    for (SStep const & Step : arrSteps)
    {
        EXPECT_EQ(m_Mixer.SetClipPlane(Step.m_u32Index, Step.m_bEnable), Step.m_enuResult) << Step.m_u32Index;
        EXPECT_EQ(RenderState(D3DRS_CLIPPLANEENABLE), Step.m_u32Mask) << Step.m_u32Index;
        for (TSU32 u32Plane = 0; u32Plane < 6; ++u32Plane)
        {
            bool bEnabled = false;
            EXPECT_EQ(m_Mixer.GetClipPlane(u32Plane, bEnabled), bEResult_Ok);
            // The shift binds tighter than the mask operator, so this reads as (mask >> plane) &
            // 1. For mask 37 it is true for planes 0, 2 and 5.
            EXPECT_EQ(bEnabled, (Step.m_u32Mask >> u32Plane & 1) != 0) << u32Plane;
        }
    }
    // The mask is the mixer's own: it answers without a device.
    m_Mixer.Invalidate();
    // Plane 5 was still enabled, with a mask of 32, and starting from true shows that the call
    // writes its answer. Invalidate has thus cleared the mask along with giving up the device.
    bool bEnabled = true;
    EXPECT_EQ(m_Mixer.GetClipPlane(5, bEnabled), bEResult_Ok);
    EXPECT_FALSE(bEnabled);
}

TEST_F(GfxMixerTest, TextureCoordinateIndicesAndClipPlaneDataReachTheDevice)
{
    // Seven is the highest stage and the highest index accepted; 8 is refused for both.
    EXPECT_EQ(m_Mixer.SetTextureCoordIndex(7, 7), bEResult_Ok);
    // Stage and index differ here, so exchanged arguments would be noticed, which the pair 7 and 7
    // cannot show.
    EXPECT_EQ(m_Mixer.SetTextureCoordIndex(3, 5), bEResult_Ok);
    TSU32 u32Index = 0;
    m_pD3D->GetTextureStageState(3, D3DTSS_TEXCOORDINDEX, &u32Index);
    EXPECT_EQ(u32Index, 5u);
    m_pD3D->GetTextureStageState(7, D3DTSS_TEXCOORDINDEX, &u32Index);
    EXPECT_EQ(u32Index, 7u);

    G::eSGfxPlaneData const Plane = {1.0f, 0.0f, 0.0f, -4.0f};
    EXPECT_EQ(m_Mixer.SetClipPlaneData(5, Plane), bEResult_Ok);
    G::eSGfxPlaneData Read = {};
    EXPECT_EQ(m_Mixer.GetClipPlaneData(5, Read), bEResult_Ok);
    // Compares bytes and not numbers, so the plane must come back bit for bit; even -0.0 in place
    // of 0.0 would count as a change.
    EXPECT_EQ(std::memcmp(&Read, &Plane, sizeof(Plane)), 0);
}

// Levels 1..4 give a maximum anisotropy of 2, 4, 8, 16 on samplers 0..15,
// every other level 1; the filter replaces the placeholder value.
TEST_F(GfxMixerTest, UserTextureFilterSetsAnisotropyAndReplacesThePlaceholder)
{
    // Levels 1 to 4 follow 2^level, so level 3 gives 8. Level 0 comes right after level 4 on
    // purpose of order: the samplers then hold 16 and have to be brought back down to 1, as
    // sampler states persist.
    std::pair<TSI32, TSU32> const arrLevels[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {0, 1}, {5, 1}, {-1, 1}, {7, 1}};
    for (auto const & [iLevel, u32Anisotropy] : arrLevels)
    {
        EXPECT_EQ(m_Mixer.SetUserTextureFilter(G::eETexFilter_Anisotropic, iLevel), bEResult_Ok);
        for (TSU32 u32Sampler = 0; u32Sampler < 16; ++u32Sampler)
        {
            TSU32 u32Value = 0;
            m_pD3D->GetSamplerState(u32Sampler, D3DSAMP_MAXANISOTROPY, &u32Value);
            EXPECT_EQ(u32Value, u32Anisotropy) << "level " << iLevel << " sampler " << u32Sampler;
        }
    }
    // Sets a known choice again, because the loop above ended with a level outside 1 to 4.
    EXPECT_EQ(m_Mixer.SetUserTextureFilter(G::eETexFilter_Anisotropic, 4), bEResult_Ok);
    // The value 0xabababab is not a filter but a request for the user's choice. The mixer swaps in
    // the stored filter, read back below as 3, while the ordinary value 1 on the next line passes
    // through unchanged.
    EXPECT_EQ(m_Mixer.SetSamplerState(2, static_cast<G::eESamplerState>(D3DSAMP_MINFILTER), 0xababababu), bEResult_Ok);
    EXPECT_EQ(m_Mixer.SetSamplerState(2, static_cast<G::eESamplerState>(D3DSAMP_MAGFILTER), 1), bEResult_Ok);
    TSU32 u32Min = 0;
    TSU32 u32Mag = 0;
    m_pD3D->GetSamplerState(2, D3DSAMP_MINFILTER, &u32Min);
    m_pD3D->GetSamplerState(2, D3DSAMP_MAGFILTER, &u32Mag);
    EXPECT_EQ(u32Min, 3u);
    EXPECT_EQ(u32Mag, 1u);

    // The stored choice is read back without a device.
    m_Mixer.SetUserTextureFilter(G::eETexFilter_Point, 3);
    eCGfxMixerAdmin & Mixer = m_Mixer;
    G::eETexFilter    enuFilter;
    TSI32             iLevel = 0;
    // Destroy drops the choice: the point filter with level 3 set above is gone and the defaults,
    // linear and level 0, are read back. Invalidate does the same further down, so a user's filter
    // has to be set again after either call.
    Mixer.Destroy();
    EXPECT_EQ(Mixer.GetUserTextureFilter(enuFilter, iLevel), bEResult_Ok);
    EXPECT_EQ(enuFilter, G::eETexFilter_Linear);
    EXPECT_EQ(iLevel, 0);
    ASSERT_EQ(Mixer.Create(), bEResult_Ok);
    Mixer.SetUserTextureFilter(G::eETexFilter_Point, 3);
    Mixer.Invalidate();
    EXPECT_EQ(Mixer.GetUserTextureFilter(enuFilter, iLevel), bEResult_Ok);
    EXPECT_EQ(enuFilter, G::eETexFilter_Linear);
}

// --- gamma -------------------------------------------------------------------------------

namespace
{
    // Entries of one ramp channel: index, value.
    typedef std::vector<std::pair<TSU32, TSU16>> CEntries;
    // One channel of a ramp.
    typedef TSU16 (G::eSGfxGammaRamp::*CChannel)[256];
} // namespace

// The ramp from the ten values: each channel x^(e^(-3 gamma)) * 255,
// spread by e^(3 contrast) around 127, lifted by 255 * brightness, times
// 257, clamped; master and effect values add up. Applied without
// calibration.
TEST_F(GfxMixerTest, GammaRampFollowsTheTenValues)
{
    G::eSGfxGammaRamp Ramp = {};
    // Setting a value, even to what it already is, sends the ramp to the device; the recorded
    // SetGammaRamp call checked below stems from here.
    EXPECT_EQ(m_Mixer.SetMasterBrightness(0.0f), bEResult_Ok);
    ASSERT_EQ(m_Mixer.GetMasterGammaRamp(Ramp), bEResult_Ok);
    for (TSU32 i = 0; i < 256; ++i)
    {
        // With the values at zero the exponent is 1 and nothing is spread or lifted, so entry i
        // becomes i * 257. The factor 257 maps 255 exactly onto 65535, the top of the 16-bit
        // range.
        EXPECT_EQ(Ramp.m_arrRed[i], 257 * i) << i;
        EXPECT_EQ(Ramp.m_arrGreen[i], 257 * i) << i;
        EXPECT_EQ(Ramp.m_arrBlue[i], 257 * i) << i;
    }
    d3d9::SCallRecord Record;
    ASSERT_TRUE(LastCall(d3d9::ECall::SetGammaRamp, Record));
    EXPECT_EQ(Record.m_arrArgs[0], 0u);                    // swap chain 0
    EXPECT_EQ(Record.m_arrArgs[1], D3DSGR_NO_CALIBRATION); // without calibration

    struct SCase
    {
        char const *          m_pcName;
        std::function<void()> m_fnSet;
        // A pointer to member picks the channel, so one loop can check red, green or blue
        // according to the table.
        CChannel              m_pChannel;
        // Fractions are cut off and not rounded: 54740.6 is expected as 54740. For contrast 0.1,
        // entry 50 gives (-77 * 1.34986 + 127) * 257 = 5926.7, so 5926, and entry 20 falls below
        // zero and becomes 0.
        CEntries              m_Entries;
        // Gamma belongs to one channel, so another must stay at the identity; contrast and
        // brightness act on the three together and have null here.
        CChannel              m_pIdentity; // a channel left as it was
    };
    // Worked by hand: green gamma 0.1 gives the exponent e^-0.3 = 0.7408;
    // x = 200/255 -> 0.8353 * 255 * 257 = 54740.6. Contrast 0.1 gives
    // 1.34986: entry 200 -> (73 * 1.34986 + 127) * 257 = 57963.7.
    std::vector<SCase> const arrCases = {
        {"green gamma 0.1",
         [&] { m_Mixer.SetMasterGreenGamma(0.1f); },
         &G::eSGfxGammaRamp::m_arrGreen,
         {{0, 0}, {1, 1080}, {64, 23535}, {200, 54740}, {255, 65535}},
         &G::eSGfxGammaRamp::m_arrRed},
        {"red gamma -0.1 as master 0.2 and effect -0.3",
         [&]
         {
             // Master and effect add up to -0.1, which gives the exponent e^0.3 = 1.34986. Entry
             // 200 becomes (200 / 255)^1.34986 = 0.7204, times 65535 about 47211.
             m_Mixer.SetMasterRedGamma(0.2f);
             m_Mixer.SetEffectRedGamma(-0.3f);
         },
         &G::eSGfxGammaRamp::m_arrRed,
         {{1, 36}, {64, 10140}, {200, 47211}, {255, 65535}},
         &G::eSGfxGammaRamp::m_arrBlue},
        {"contrast 0.1",
         [&] { m_Mixer.SetEffectContrast(0.1f); },
         &G::eSGfxGammaRamp::m_arrBlue,
         {{0, 0}, {20, 0}, {50, 5926}, {127, 32639}, {200, 57963}, {230, 65535}},
         nullptr},
        {"brightness 0.1 twice",
         [&]
         {
             // Two times 0.1 lifts each entry by 255 * 0.2 = 51. Entry 0 becomes 51 * 257 = 13107,
             // entry 203 becomes 254 * 257 = 65278, and 204 is the first to reach the top.
             m_Mixer.SetMasterBrightness(0.1f);
             m_Mixer.SetEffectBrightness(0.1f);
         },
         &G::eSGfxGammaRamp::m_arrGreen,
         {{0, 13107}, {100, 38807}, {203, 65278}, {204, 65535}, {255, 65535}},
         nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        eCGfxMixerAdmin & Mixer = m_Mixer;
        // Destroying and creating the mixer returns the ten values to zero. Without it the green
        // gamma of the first case would still bend the green channel checked in the brightness
        // case.
        Mixer.Destroy();
        ASSERT_EQ(Mixer.Create(), bEResult_Ok);
        Case.m_fnSet();
        ASSERT_EQ(m_Mixer.GetMasterGammaRamp(Ramp), bEResult_Ok);
        for (auto const & [u32Index, u16Value] : Case.m_Entries)
            EXPECT_EQ((Ramp.*Case.m_pChannel)[u32Index], u16Value) << Case.m_pcName << " entry " << u32Index;
        if (Case.m_pIdentity)
        {
            // Entry 100 of an untouched channel is 100 * 257 = 25700.
            EXPECT_EQ((Ramp.*Case.m_pIdentity)[100], 25700u) << Case.m_pcName;
        }
    }
    // The getters return master and effect values separately: the effect brightness reads 0.1 and
    // not the sum of 0.2 that went into the ramp.
    TSF32 fValue = 0.0f;
    EXPECT_EQ(m_Mixer.GetEffectBrightness(fValue), bEResult_Ok);
    EXPECT_EQ(fValue, 0.1f);
    EXPECT_EQ(m_Mixer.GetMasterContrast(fValue), bEResult_Ok);
    EXPECT_EQ(fValue, 0.0f);
}

// Brightness +1 and -1 clamp every entry of every channel (with no contrast
// spreading values further apart), and extreme values convert without
// leaving the range.
TEST_F(GfxMixerTest, GammaRampClampsEveryEntry)
{
    struct SCase
    {
        TSF32 m_fBrightness;
        TSF32 m_fContrast;
        TSF32 m_fGamma;
        TSU16 m_u16Expected;
    };
    // The mixed cases use a negative contrast, which pulls entries towards 127. At contrast -0.3
    // the factor is e^-0.9 = 0.4066, so entry 0 becomes 75.4 before the lift and 330.4 after it,
    // beyond 255. The brightness of 1e30 tests that a value far outside the integer range is
    // clamped before it is converted.
    SCase const arrCases[] = {{1.0f, 0.0f, 0.0f, 0xFFFF}, {-1.0f, 0.0f, 0.0f, 0},        {1.0f, -0.3f, -0.2f, 0xFFFF},
                              {-1.0f, -0.3f, 0.2f, 0},    {1.0e30f, 0.0f, 0.0f, 0xFFFF}, {-1.0e30f, 0.0f, 0.0f, 0}};
    for (SCase const & Case : arrCases)
    {
        // The values persist from one case to the next, so each case sets the three it depends on,
        // also where they are zero.
        m_Mixer.SetMasterContrast(Case.m_fContrast);
        m_Mixer.SetMasterRedGamma(Case.m_fGamma);
        EXPECT_EQ(m_Mixer.SetMasterBrightness(Case.m_fBrightness), bEResult_Ok);
        G::eSGfxGammaRamp Ramp = {};
        ASSERT_EQ(m_Mixer.GetMasterGammaRamp(Ramp), bEResult_Ok);
        for (TSU32 i = 0; i < 256; ++i)
        {
            // An assertion and not an expectation, so a wrong ramp stops at its first bad entry
            // and does not report up to 768 of them.
            ASSERT_EQ(Ramp.m_arrRed[i], Case.m_u16Expected) << Case.m_fBrightness << " entry " << i;
            ASSERT_EQ(Ramp.m_arrGreen[i], Case.m_u16Expected) << Case.m_fBrightness << " entry " << i;
            ASSERT_EQ(Ramp.m_arrBlue[i], Case.m_u16Expected) << Case.m_fBrightness << " entry " << i;
        }
    }
    // An infinite contrast with the brightness back at 0: entries below
    // 127 go to 0, above to 0xFFFF, and 127 itself (0 times infinity) to 0.
    m_Mixer.SetMasterBrightness(0.0f);
    // The last case of the table left the brightness at -1e30, which would have held the ramp at 0
    // whatever the contrast; together with this reset only the contrast shapes the red channel.
    m_Mixer.SetMasterRedGamma(0.0f);
    EXPECT_EQ(m_Mixer.SetMasterContrast(1.0e30f), bEResult_Ok);
    G::eSGfxGammaRamp Ramp = {};
    ASSERT_EQ(m_Mixer.GetMasterGammaRamp(Ramp), bEResult_Ok);
    EXPECT_EQ(Ramp.m_arrRed[0], 0u);
    EXPECT_EQ(Ramp.m_arrRed[126], 0u);
    // Zero times infinity is NaN, for which ordinary range comparisons are false and whose
    // conversion to an integer is undefined in C++. The expected 0 therefore needs a clamp that
    // also catches NaN.
    EXPECT_EQ(Ramp.m_arrRed[127], 0u);
    EXPECT_EQ(Ramp.m_arrRed[128], 0xFFFFu);
}

// --- master and active objects, fogging, switches and hooks ------------------------------

// Masters are the classes' own: attaching through the mixer is seen by the
// class, and needs no device; unit-bound classes keep one per stage.
TEST_F(GfxMixerTest, MastersAndActiveObjectsAreTheClassesOwn)
{
    eCGfxCamera       Camera;
    eCGfxEffect       Effect;
    eCGfxLight        Light;
    eCGfxTextureBlock Block;
    eCGfxMixerAdmin & Mixer = m_Mixer;
    // Attaching is done with the device gone, to show that masters are plain bookkeeping in the
    // classes.
    Mixer.Destroy();
    EXPECT_EQ(Mixer.AttachMasterCamera(&Camera), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterEffect(&Effect), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterLight(&Light), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterTextureBlock(3, &Block), bEResult_Ok);
    EXPECT_EQ(eCGfxCamera::sGetMasterCamera(), &Camera);
    EXPECT_EQ(eCGfxEffect::sGetMasterEffect(), &Effect);
    EXPECT_EQ(eCGfxLight::sGetMasterLight(), &Light);
    EXPECT_EQ(eCGfxTextureBlock::sGetMasterTextureBlock(3), &Block);
    eCGfxCamera *       pCamera = nullptr;
    eCGfxEffect *       pEffect = nullptr;
    // Starts at a real block, so the null expected for stage 2 must have been written; the block
    // attached to stage 3 must not appear there.
    eCGfxTextureBlock * pBlock  = &Block;
    EXPECT_EQ(Mixer.GetAttachedMasterCamera(pCamera), bEResult_Ok);
    EXPECT_EQ(Mixer.GetAttachedMasterEffect(pEffect), bEResult_Ok);
    EXPECT_EQ(Mixer.GetAttachedMasterTextureBlock(2, pBlock), bEResult_Ok);
    EXPECT_EQ(pCamera, &Camera);
    EXPECT_EQ(pEffect, &Effect);
    EXPECT_EQ(pBlock, nullptr);
    // The masters are held in statics while the objects are locals of this test, so they are
    // released before the objects go out of scope and leave dangling pointers behind.
    EXPECT_EQ(Mixer.AttachMasterCamera(nullptr), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterEffect(nullptr), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterLight(nullptr), bEResult_Ok);
    EXPECT_EQ(Mixer.AttachMasterTextureBlock(3, nullptr), bEResult_Ok);
    EXPECT_EQ(eCGfxCamera::sGetMasterCamera(), nullptr);

    // The active light is the one the device last received.
    ASSERT_EQ(Mixer.Create(), bEResult_Ok);
    ASSERT_EQ(Light.Create(), bEResult_Ok);
    // Forgets which light was sent last, so that Execute below really sends this one and it
    // becomes the active light.
    eCGfxLight::sResetCachedStates();
    EXPECT_EQ(Light.Execute(), bEResult_Ok);
    eCGfxLight * pLight = nullptr;
    EXPECT_EQ(Mixer.GetActiveLight(pLight), bEResult_Ok);
    EXPECT_EQ(pLight, &Light);
}

// Releasing the fog master puts the active fog's own settings back in
// force; forcing fog off does not execute it.
TEST_F(GfxMixerTest, ReleasingTheFogMasterExecutesTheActiveFogAgain)
{
    eCGfxFog Fog;
    ASSERT_EQ(Fog.Create(), bEResult_Ok);
    // Makes the first Execute reach the device whatever earlier tests sent, so that this fog is
    // the active one when the master mode changes.
    eCGfxFog::sResetCachedStates();
    ASSERT_EQ(Fog.Execute(), bEResult_Ok);
    ASSERT_EQ(eCGfxFog::sGetActiveFog(), &Fog);
    struct SCase
    {
        G::eEMasterFogging m_enuMode;
        size_t             m_Executes;
        G::eEMasterFogging m_enuRead;
    };
    // The order counts: None is set while Off is in force, so it is a real release and sends the
    // fog once. The unknown mode 5 answers 1, sends nothing and leaves None to be read back.
    SCase const arrCases[] = {{G::eEMasterFogging_Off, 0, G::eEMasterFogging_Off},
                              {G::eEMasterFogging_None, 1, G::eEMasterFogging_None},
                              {static_cast<G::eEMasterFogging>(5), 0, G::eEMasterFogging_None}};
    for (SCase const & Case : arrCases)
    {
        Forget();
        // The fog sends itself whenever it is executed.
        eCGfxFog::sResetCachedStates();
        EXPECT_EQ(m_Mixer.SetMasterFogging(Case.m_enuMode), bEResult_Ok);
        EXPECT_EQ(Recorded("Fog"), Case.m_Executes) << Case.m_enuMode;
        // A value that no case expects, so a getter that wrote nothing would be noticed.
        G::eEMasterFogging enuRead = static_cast<G::eEMasterFogging>(9);
        EXPECT_EQ(m_Mixer.GetMasterFogging(enuRead), bEResult_Ok);
        EXPECT_EQ(enuRead, Case.m_enuRead);
    }
}

// Disabling makes every execute reach the device; enabling resets the
// cached states first, so the object held is sent once more and then
// skipped; resetting alone keeps the switch as it is.
TEST_F(GfxMixerTest, OptimisationSwitchesSteerTheObjectClasses)
{
    eCGfxFog   Fog;
    eCGfxLight Light;
    ASSERT_EQ(Fog.Create(), bEResult_Ok);
    ASSERT_EQ(Light.Create(), bEResult_Ok);
    // Executes both objects the given number of times and returns how many of those calls reached
    // the device, fog first. Forget runs first, so each count covers one round.
    auto const Executes = [&](TSU32 a_u32Times)
    {
        Forget();
        for (TSU32 i = 0; i < a_u32Times; ++i)
        {
            Fog.Execute();
            Light.Execute();
        }
        return std::make_pair(Recorded("Fog"), Recorded("Lights"));
    };
    // The switch is static and shared by later tests in the same process, which is why the end of
    // the test sets it back class by class.
    m_Mixer.sDisableOptimization();
    EXPECT_FALSE(m_Mixer.sIsOptimizationEnabled());
    EXPECT_EQ(Executes(3), std::make_pair(size_t(3), size_t(3)));

    m_Mixer.sEnableOptimization();
    EXPECT_TRUE(m_Mixer.sIsOptimizationEnabled());
    // The objects were sent in the round before, yet one more call is expected: the reset on
    // enabling has made the classes forget it, and the remaining two calls are then skipped.
    EXPECT_EQ(Executes(3), std::make_pair(size_t(1), size_t(1)));

    m_Mixer.sResetCachedStates();
    EXPECT_TRUE(m_Mixer.sIsOptimizationEnabled());
    EXPECT_EQ(Executes(3), std::make_pair(size_t(1), size_t(1)));

    // The classes start as they were: the camera classes and the fog
    // without elimination, the others with it.
    eCGfxCamera::sDisableOptimization();
    eCGfxCameraStates::sDisableOptimization();
    eCGfxFog::sDisableOptimization();
}

// The gauges' hooks run once before each swap and each clear that reach
// the device; null clears them, and so does Invalidate.
TEST_F(GfxMixerTest, SwapAndClearHooksCountEachCallThatReachesTheDevice)
{
    m_Mixer.sSetScreenSwapCallback(&CountSwap);
    m_Mixer.sSetViewportClearCallback(&CountClear);
    // In Direct3D 9 presenting the current render target fails between BeginScene and EndScene.
    // The scene is closed for the swaps and opened again at the end, so the base fixture finds the
    // device as it left it.
    m_pD3D->EndScene();
    EXPECT_EQ(m_Mixer.SwapScreen(nullptr, nullptr, nullptr), bEResult_Ok);
    EXPECT_EQ(m_Mixer.SwapScreen(nullptr, nullptr, nullptr), bEResult_Ok);
    EXPECT_EQ(m_Mixer.ClearViewport(G::eEViewportClear_Target, 0xFF000000u, 1.0f, 0), bEResult_Ok);
    EXPECT_EQ(g_u32SwapHooks, 2u);
    EXPECT_EQ(g_u32ClearHooks, 1u);
    // Hook count and presents agree, so the hook ran once per swap and not once for the pair.
    EXPECT_EQ(d3d9::GetPresentCount(), 2u);

    // Clears one hook alone: the following swap is no longer counted, while the clear after it
    // still raises its own counter to 2.
    m_Mixer.sSetScreenSwapCallback(nullptr);
    m_Mixer.SwapScreen(nullptr, nullptr, nullptr);
    m_Mixer.ClearViewport(G::eEViewportClear_Depth, 0, 1.0f, 0);
    EXPECT_EQ(g_u32SwapHooks, 2u);
    EXPECT_EQ(g_u32ClearHooks, 2u);
    m_Mixer.Invalidate();
    // Created again so that the next clear reaches the device. The counter staying at 2 then comes
    // from the missing hook and not from a missing device.
    ASSERT_EQ(m_Mixer.Create(), bEResult_Ok);
    m_Mixer.ClearViewport(G::eEViewportClear_Depth, 0, 1.0f, 0);
    EXPECT_EQ(g_u32ClearHooks, 2u);
    m_pD3D->BeginScene();
}

// The forwards pass their arguments and answers through; the Z bias is a
// no-op that answers without a device.
TEST_F(GfxMixerTest, ForwardsPassArgumentsAndAnswersThrough)
{
    // Width and height differ, so an exchange of the two on the way to the device and back would
    // be seen.
    G::eSGfxViewport Viewport = {bCRect(0, 0, 32, 16), 0.0f, 1.0f};
    EXPECT_EQ(m_Mixer.SetViewport(Viewport), bEResult_Ok);
    G::eSGfxViewport Read = {};
    EXPECT_EQ(m_Mixer.GetViewport(Read), bEResult_Ok);
    EXPECT_EQ(Read.m_Rect.GetWidth(), 32);
    EXPECT_EQ(Read.m_Rect.GetHeight(), 16);

    bCMatrix const matWorld = Translation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(m_Mixer.SetWorldMatrix(matWorld), bEResult_Ok);
    bCMatrix matRead;
    EXPECT_EQ(m_Mixer.GetWorldMatrix(matRead), bEResult_Ok);
    EXPECT_EQ(matRead, matWorld);

    TSU32 u32Size = 0;
    // The sizes match the stride of 32 that the textured draws pass with these same formats.
    EXPECT_EQ(m_Mixer.GetFVFSize(274, u32Size), bEResult_Ok);
    EXPECT_EQ(u32Size, 32u);
    EXPECT_EQ(m_Mixer.GetFVFSize(65860, u32Size), bEResult_Ok);
    EXPECT_EQ(u32Size, 32u);

    bool bOn = false;
    EXPECT_EQ(m_Mixer.SetMasterAlphaWriting(false), bEResult_Ok);
    EXPECT_EQ(m_Mixer.GetMasterAlphaWriting(bOn), bEResult_Ok);
    EXPECT_FALSE(bOn);

    // Preset to values other than the expected answers, so the false and the 0 read back must have
    // been written by GetMasterZBias. The bias of 5 set before is accepted with 1 and dropped.
    bOn                       = true;
    TSU32             u32Bias = 7;
    eCGfxMixerAdmin & Mixer   = m_Mixer;
    Mixer.Destroy();
    EXPECT_EQ(Mixer.SetMasterZBias(true, 5), bEResult_Ok);
    EXPECT_EQ(Mixer.GetMasterZBias(bOn, u32Bias), bEResult_Ok);
    EXPECT_FALSE(bOn);
    EXPECT_EQ(u32Bias, 0u);
    EXPECT_EQ(Mixer.PostInitialize(), bEResult_Ok);
}

// --- debug shapes ------------------------------------------------------------------------

// The box's twelve edges after the transform, as 24 line vertices, with
// the world matrix at identity.
TEST_F(GfxMixerTest, BoxDrawsTheTwelveEdgesOfTheTransformedBox)
{
    // A world matrix that is not the identity, so the reading at the end shows that DrawBox
    // replaced it. The box does not put this one back, which later draws have to allow for.
    m_Mixer.SetWorldMatrix(Translation(5.0f, 5.0f, 5.0f));
    // Side lengths 1, 2 and 3 differ from each other. Moved by 10 in x, the box runs from (10, 0,
    // 0) to (11, 2, 3); the matrix has been applied to the vertices themselves, and these small
    // whole numbers are exact as floats.
    bCBox const Box(bCVector(0.0f, 0.0f, 0.0f), bCVector(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(m_Mixer.DrawBox(Box, 0xFFFFFFFFu, Translation(10.0f, 0.0f, 0.0f), true, true, false), bEResult_Ok);
    ASSERT_EQ(Draws().size(), 1u);
    SDraw const & Draw = Draws().front();
    EXPECT_EQ(Draw.m_u32Type, 2u);
    EXPECT_EQ(Draw.m_u32Primitives, 12u);
    ASSERT_EQ(Draw.m_arrFloats.size(), 72u);
    std::set<std::vector<TSF32>> setEdges;
    for (size_t e = 0; e < 12; ++e)
    {
        // An edge takes six floats: three for its first end and three for its second.
        TSF32 const * pA        = &Draw.m_arrFloats[e * 6];
        TSF32 const * pB        = pA + 3;
        size_t        Differing = 0;
        for (size_t c = 0; c < 3; ++c)
        {
            TSF32 const arrLow[3]  = {10.0f, 0.0f, 0.0f};
            TSF32 const arrHigh[3] = {11.0f, 2.0f, 3.0f};
            EXPECT_TRUE(pA[c] == arrLow[c] || pA[c] == arrHigh[c]) << e;
            EXPECT_TRUE(pB[c] == arrLow[c] || pB[c] == arrHigh[c]) << e;
            // Two corners are joined by an edge if they differ in one coordinate. Two or three
            // differences would be a diagonal, none a line without length.
            Differing += pA[c] != pB[c] ? 1 : 0;
        }
        EXPECT_EQ(Differing, 1u) << "edge " << e;
        std::vector<TSF32> arrEdge(pA, pA + 6);
        // Puts the smaller end first, so that an edge drawn once in each direction counts as a
        // duplicate in the set.
        if (std::lexicographical_compare(pB, pB + 3, pA, pA + 3))
            arrEdge = {pB[0], pB[1], pB[2], pA[0], pA[1], pA[2]};
        setEdges.insert(arrEdge);
    }
    // A box has exactly twelve edges, so twelve different valid ones mean that none is missing and
    // none is drawn twice.
    EXPECT_EQ(setEdges.size(), 12u);
    D3DMATRIX const Matrix = World();
    EXPECT_EQ(Matrix.m[3][0], 0.0f);
    EXPECT_EQ(Matrix.m[0][0], 1.0f);

    Forget();
    // With a device present an invalid box answers 1, unlike the call without a device, which
    // answers 0.
    EXPECT_EQ(m_Mixer.DrawBox(InvalidBox(), 0u, Translation(0, 0, 0), true, true, true), bEResult_Ok);
    EXPECT_TRUE(Draws().empty());
}

// Slices, stacks, sides and rings from the size, at least the minimum and
// at most 256 each; meshes of more than 65,535 vertices are refused, and a
// mesh the device cannot build is reported.
TEST_F(GfxMixerTest, ShapeMeshesTakeBoundedDivisionsFromTheirSize)
{
    bCMatrix const matIdentity = bCMatrix::GetIdentity();
    bCVector const vecUp(0.0f, 1.0f, 0.0f);
    struct SCase
    {
        char const *              m_pcName;
        std::function<bEResult()> m_fnDraw;
        TSU32                     m_u32Kind; // the stand-in's stock-mesh kind
        // First and second are the divisions passed on: slices and stacks for spheres and
        // cylinders, sides and rings for the torus that circles and tori are made of.
        TSU32                     m_u32First;
        TSU32                     m_u32Second;
        bEResult                  m_enuResult;
        // For a sphere 2 * slices * (stacks - 1), for a torus 2 * sides * rings, for a cylinder or
        // cone 2 * slices for the caps plus 2 * slices * stacks. The sphere of 40 by 40 gives
        // 3120.
        TSU32                     m_u32Triangles; // 0: nothing drawn
    };
    // The sphere rows equal radius * 0.4: 100 gives 40, and 13.75 gives 5.5, expected as 6. Radius
    // 1 shows the lower limits, 5 slices and 1 stack. At the limit of 256 a sphere has 256 * 255 +
    // 2 = 65,282 vertices and passes, while a torus has 256 * 256 = 65,536, one more than allowed.
    std::vector<SCase> const arrCases = {
        {"sphere of radius 100",
         [&] { return m_Mixer.DrawSphere(bCSphere(g_vecOne, 100.0f), 0xFFFFFFFFu, matIdentity, true, true, true); }, 3,
         40, 40, bEResult_Ok, 2 * 40 * 39},
        {"sphere of radius 1: one stack, which the device refuses",
         [&] { return m_Mixer.DrawSphere(bCSphere(g_vecOne, 1.0f), 0xFFFFFFFFu, matIdentity, true, true, true); }, 3, 5,
         1, bEResult_False, 0},
        {"sphere of radius 13.75",
         [&] { return m_Mixer.DrawSphere(bCSphere(g_vecOne, 13.75f), 0xFFFFFFFFu, matIdentity, true, true, true); }, 3,
         6, 6, bEResult_Ok, 2 * 6 * 5},
        {"sphere of radius 10^6: 256 x 256, 65,282 vertices",
         [&] { return m_Mixer.DrawSphere(bCSphere(g_vecOne, 1.0e6f), 0xFFFFFFFFu, matIdentity, true, true, false); }, 3,
         256, 256, bEResult_Ok, 2 * 256 * 255},
        {"circle of radius 50",
         [&] { return m_Mixer.DrawCircle(g_vecOne, 50.0f, vecUp, 0xFFFFFFFFu, matIdentity, true, true, true); }, 4, 5,
         20, bEResult_Ok, 2 * 5 * 20},
        {"torus of radii 10^6: 65,536 vertices",
         [&] { return m_Mixer.DrawTorus(g_vecOne, 1.0e6f, 1.0e6f, vecUp, 0xFFFFFFFFu, matIdentity, true, true, true); },
         4, 256, 256, bEResult_False, 0},
        {"cylinder",
         [&] {
             return m_Mixer.DrawCylinder(g_vecOne, 3.0f, 100.0f, 50.0f, vecUp, 0xFFFFFFFFu, matIdentity, true, true,
                                         true);
         },
         1, 40, 10, bEResult_Ok, 2 * 40 + 2 * 40 * 10},
        {"cone",
         [&] { return m_Mixer.DrawCone(g_vecOne, 10.0f, 2.0f, vecUp, 0xFFFFFFFFu, matIdentity, true, true, true); }, 1,
         5, 1, bEResult_Ok, 2 * 5 + 2 * 5},
        {"cylinder of 10^6: 66,306 vertices",
         [&] {
             return m_Mixer.DrawCylinder(g_vecOne, 1.0f, 1.0e6f, 1.0e6f, vecUp, 0xFFFFFFFFu, matIdentity, true, true,
                                         true);
         },
         1, 256, 256, bEResult_False, 0},
    };
    for (SCase const & Case : arrCases)
    {
        Forget();
        EXPECT_EQ(Case.m_fnDraw(), Case.m_enuResult) << Case.m_pcName;
        d3d9::SCallRecord Record;
        // Asserted for the refused cases too: the divisions are read from the logged mesh call, so
        // that call must be there even if the shape is then not drawn.
        ASSERT_TRUE(LastCall(d3d9::ECall::D3DXCreateStockMesh, Record)) << Case.m_pcName;
        EXPECT_EQ(Record.m_arrArgs[0], Case.m_u32Kind) << Case.m_pcName;
        EXPECT_EQ(Record.m_arrArgs[1], Case.m_u32First) << Case.m_pcName;
        EXPECT_EQ(Record.m_arrArgs[2], Case.m_u32Second) << Case.m_pcName;
        if (Case.m_u32Triangles == 0)
        {
            EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 0u) << Case.m_pcName;
            continue;
        }
        // Reuses Record, so the mesh arguments above have to be checked before this line
        // overwrites them.
        ASSERT_TRUE(LastCall(d3d9::ECall::DrawIndexedPrimitive, Record)) << Case.m_pcName;
        EXPECT_EQ(Record.m_Result, D3D_OK) << Case.m_pcName;
        EXPECT_EQ(Record.m_arrArgs[0], static_cast<std::uintptr_t>(D3DPT_TRIANGLELIST)) << Case.m_pcName;
        EXPECT_EQ(Record.m_arrArgs[3], Case.m_u32Triangles) << Case.m_pcName;
    }
    // A mesh the device does not make draws nothing and says so.
    Forget();
    // Radius 10 with failure forced from outside, so the 0 comes from the lost mesh and not from
    // the size.
    d3d9::FailNext(d3d9::ECall::D3DXCreateStockMesh, E_OUTOFMEMORY);
    EXPECT_EQ(m_Mixer.DrawSphere(bCSphere(g_vecOne, 10.0f), 0xFFFFFFFFu, matIdentity, true, true, true),
              bEResult_False);
    EXPECT_EQ(Calls(d3d9::ECall::DrawIndexedPrimitive), 0u);
    // An invalid sphere draws nothing and is no failure.
    EXPECT_EQ(m_Mixer.DrawSphere(InvalidSphere(), 0xFFFFFFFFu, matIdentity, true, true, true), bEResult_Ok);
    // The one call is the failed one above, as nothing was forgotten in between; the invalid
    // sphere did not even ask for a mesh.
    EXPECT_EQ(Calls(d3d9::ECall::D3DXCreateStockMesh), 1u);
}

// The mesh shapes' states: colour as texture factor modulated with the
// current colour, no culling, fill, depth test and write as asked; the
// cylinder also blends a translucent colour, sets its white material and
// puts the world matrix back; the sphere's world matrix is the given one
// moved to the centre.
TEST_F(GfxMixerTest, MeshShapesSetTheirStatesAndWorldMatrices)
{
    bCMatrix const matMove = Translation(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(
        m_Mixer.DrawSphere(bCSphere(bCVector(10.0f, 0.0f, 0.0f), 20.0f), 0xFF00FF00u, matMove, false, false, false),
        bEResult_Ok);
    // With its three switches false the sphere leaves fill mode 2, comparison 8 and no depth
    // write. The cylinder below passes true three times and leaves 3, 4 and 1.
    ExpectStates(Device().States(),
                 {{"TextureFactor", 0xFF00FF00u},
                  {"ColorOp0", 4},
                  {"ColorArg1_0", 3},
                  {"ColorArg2_0", 1},
                  {"ColorOp1", 1},
                  {"CullMode", 1},
                  {"FillMode", 2},
                  {"ZFunc", 8},
                  {"ZWrite", 0}},
                 "sphere");
    // The local variable hides the method of the same name, so the call needs this->. The centre
    // (10, 0, 0) moved by (1, 2, 3) gives (11, 2, 3), and the matrix is still on the device after
    // the sphere.
    D3DMATRIX World = this->World();
    EXPECT_EQ(World.m[3][0], 11.0f);
    EXPECT_EQ(World.m[3][1], 2.0f);
    EXPECT_EQ(World.m[3][2], 3.0f);

    // Off beforehand, so the 1 checked after the cylinder was set by it. Unlike the line draws,
    // the cylinder leaves blending switched on.
    m_Mixer.SetMasterAlphaBlending(false);
    // A matrix distinct from the cylinder's own offset of 7, so the reading afterwards tells a
    // restored matrix from one left behind.
    m_Mixer.SetWorldMatrix(matMove);
    Forget();
    EXPECT_EQ(m_Mixer.DrawCylinder(bCVector(0.0f, 0.0f, 0.0f), 1.0f, 2.0f, 10.0f, bCVector(0.0f, 0.0f, 1.0f),
                                   0x40FFFFFFu, Translation(7.0f, 0.0f, 0.0f), true, true, true),
              bEResult_Ok);
    ExpectStates(Device().States(),
                 {{"TextureFactor", 0x40FFFFFFu},
                  {"AlphaBlend", 1},
                  {"SrcBlend", 5},
                  {"DestBlend", 6},
                  {"AlphaOp0", 4},
                  {"AlphaArg1_0", 3},
                  {"AlphaArg2_0", 1},
                  {"FillMode", 3},
                  {"ZFunc", 4},
                  {"ZWrite", 1}},
                 "cylinder");
    // A white, opaque diffuse colour without ambient light or highlight. It stays set on the
    // device after the draw.
    D3DMATERIAL9 Material = {};
    m_pD3D->GetMaterial(&Material);
    EXPECT_EQ(Material.Diffuse.r, 1.0f);
    EXPECT_EQ(Material.Diffuse.a, 1.0f);
    EXPECT_EQ(Material.Ambient.r, 0.0f);
    EXPECT_EQ(Material.Power, 0.0f);
    EXPECT_EQ(Recorded("PS 0"), 1u);
    // Reads 1 and 3 from the matrix set before the call, not the 7 passed to the cylinder.
    World = this->World();
    EXPECT_EQ(World.m[3][0], 1.0f);
    EXPECT_EQ(World.m[3][2], 3.0f);
    // The cylinder's own world matrix was in force for its draw.
    size_t Worlds = 0;
    // Forget ran after SetWorldMatrix, so at least two transforms must come from the cylinder: one
    // to set its own matrix and one to put the old one back.
    for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
        Worlds += d3d9::GetCallLogEntry(i).m_enuCall == d3d9::ECall::SetTransform ? 1 : 0;
    EXPECT_GE(Worlds, 2u);
}

// The two simplest shapes: a line is one primitive with its ends in the order given, and a
// default-constructed ray draws nothing yet answers 1.
TEST_F(GfxMixerTest, LineAndRayShapes)
{
    EXPECT_EQ(m_Mixer.DrawLine(bCVector(0.0f), g_vecOne, 0xFF123456u, false, true), bEResult_Ok);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws().front().m_u32Primitives, 1u);
    EXPECT_EQ(Draws().front().m_arrFloats, (std::vector<TSF32>{0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f}));
    // The first switch is false here, which gives the comparison 8 as in the line lists.
    EXPECT_EQ(Draws().front().m_States.at("ZFunc"), 8u);

    Forget();
    m_Mixer.SetWorldMatrix(Translation(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Mixer.DrawRay(bCUnitedRay(), 0xFFFFFFFFu, Translation(1.0f, 1.0f, 1.0f), true, true), bEResult_Ok);
    EXPECT_TRUE(Draws().empty());
    // Neither the 4 set before nor the ray's own 1 is left: the world matrix has been set to the
    // identity even though nothing was drawn.
    EXPECT_EQ(World().m[3][0], 0.0f);
}

// The mixer engine code reaches is the graphics admin's, and it draws on
// the device the render contexts made.
TEST_F(GfxAdminTest, TheMixerIsTheGraphicsAdminsOwn)
{
    ASSERT_EQ(eCGfxMixerAdmin::GetInstance(), &Mixer());
    // Null until CreateDevice runs, so the instance may be fetched early but cannot draw yet.
    EXPECT_EQ(Mixer().GetAPIDevice(), nullptr);
    CreateDevice();
    EXPECT_EQ(eCGfxMixerAdmin::GetInstance()->GetAPIDevice(), eCGfxContextAdmin::sGetAPIDevice());
    // Direct3D 9 draws belong between BeginScene and EndScene, and this test opens and closes the
    // scene itself.
    ASSERT_EQ(m_pD3D->BeginScene(), D3D_OK);
    m_pD3D->SetFVF(eCGfxMixerAdmin::eEFVF_Position);
    // Comes after the scene and format setup, so the single DrawPrimitiveUP counted below belongs
    // to the mixer's line list.
    d3d9::ClearCalls();
    EXPECT_EQ(eCGfxMixerAdmin::GetInstance()->DrawLineList(Array(2, g_vecOne), 0xFFFFFFFFu, true, true), bEResult_Ok);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::DrawPrimitiveUP), 1u);
    EXPECT_EQ(m_pD3D->EndScene(), D3D_OK);
}

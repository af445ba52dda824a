/*
 * Checks how the device wrapper turns its setters into Direct3D 9 calls: which state and value
 * each setter sends, when a cache swallows a repeat, and when a hook is told. Most tests drive
 * m_pDevice, then compare the cached view with m_pD3D, which is read directly, and with a log of
 * the calls that arrived. The log, the hook counter g_u32HookCalls and the failure armed by
 * FailNext are shared by the helpers, so the order of statements inside a test matters: counters
 * are cleared just before the step they measure. Later parts cover master overrides, range checks,
 * the effect state manager, gamma ramps, clip planes and occlusion queries.
 */
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "ts_dx9testing.h"

namespace
{
    // TEST_F takes both the fixture class and the suite name from its first argument, so this
    // alias runs the tests on DX9DeviceTest while they are listed under DX9States.
    typedef DX9DeviceTest DX9States;
    typedef eCGfxShared   G;

    // Direct3D render states are 32-bit integers, and those that mean a float, such as the depth
    // bias or fog end, carry its bit pattern. For example 2.0f becomes 0x40000000, not 2.
    TSU32 FloatBits(TSF32 a_fValue)
    {
        TSU32 u32Bits;
        // Copying the bytes gives the pattern without a value conversion and without reading a
        // float through an integer pointer, which the aliasing rules forbid.
        std::memcpy(&u32Bits, &a_fValue, 4);
        return u32Bits;
    }

    // The setter calls the hook before or regardless of the cache comparison, so the two counts
    // differ for a repeat: one call to Direct3D, two to the hook.
    TEST_F(DX9States, ARepeatedStateReachesDirect3DOnceButTheHookEveryTime)
    {
        m_pDevice->SetRenderStateActCallback(&g_CountHook);
        EXPECT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Wireframe), bEResult_Ok);
        EXPECT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Wireframe), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 1u);
        EXPECT_EQ(g_u32HookCalls, 2u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), D3DFILL_WIREFRAME);
        // Zero is no valid fill mode, so the value compared below must have been written by the
        // getter.
        TSU32 u32Cached = 0;
        EXPECT_EQ(m_pDevice->GetCachedRenderState(D3DRS_FILLMODE, &u32Cached), D3D_OK);
        EXPECT_EQ(u32Cached, D3DFILL_WIREFRAME);
        // A failed set leaves the cache: the next try reaches Direct3D again.
        d3d9::FailNext(d3d9::ECall::SetRenderState, E_FAIL);
        // The armed failure hits the next SetRenderState that really goes out. The culling mode
        // has to differ from the cached one here, or the cache would answer and the failure would
        // stay armed for a later call.
        EXPECT_EQ(m_pDevice->SetCullingMode(G::eECullingMode_None), bEResult_False);
        EXPECT_EQ(m_pDevice->SetCullingMode(G::eECullingMode_None), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_CULLMODE), D3DCULL_NONE);
        // One call for the fill mode, one for the refused culling mode and one for the retry. A
        // refused call counts too.
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 3u);
    }

    TEST_F(DX9States, TheOrdinarySettersSendTheirCodes)
    {
        // One row of the table: a setter to run, and the render state with the value that Direct3D
        // must hold afterwards.
        struct SCase
        {
            char const * m_pcName;
            // A plain function pointer is enough because the lambdas capture nothing; the device
            // arrives as the argument.
            bEResult (*m_pfnSet)(eCDX9Device &);
            D3DRENDERSTATETYPE m_enuState;
            TSU32              m_u32Value;
        };
        // The rows run in order on one device, so each leaves its state behind for the next and
        // for the getters after the loop. A setter that writes two states appears twice, once per
        // state: SetDepthBias fills both the bias and the slope. The row with write code 7 shows
        // that a code other than On is sent as 0 and not passed through. The expected numbers are
        // Direct3D's own, for example 5 and 6 for source alpha and inverse source alpha.
        SCase const arrCases[] = {
            {"shade", [](eCDX9Device & d) { return d.SetShadeMode(G::eEShadeMode_Flat); }, D3DRS_SHADEMODE, 1},
            {"depth test", [](eCDX9Device & d) { return d.SetDepthTesting(G::eECmpFunc_Greater); }, D3DRS_ZFUNC, 5},
            {"depth write on", [](eCDX9Device & d) { return d.SetDepthWrite(G::eEWrite_On); }, D3DRS_ZWRITEENABLE, 1},
            {"depth write 7", [](eCDX9Device & d) { return d.SetDepthWrite(static_cast<G::eEWrite>(7)); },
             D3DRS_ZWRITEENABLE, 0},
            {"depth bias", [](eCDX9Device & d) { return d.SetDepthBias(0.5f, 2.0f); }, D3DRS_DEPTHBIAS,
             FloatBits(0.5f)},
            {"slope bias", [](eCDX9Device & d) { return d.SetDepthBias(0.5f, 2.0f); }, D3DRS_SLOPESCALEDEPTHBIAS,
             FloatBits(2.0f)},
            {"blend source",
             [](eCDX9Device & d) { return d.SetBlending(G::eEBlending_SrcAlpha, G::eEBlending_InvSrcAlpha); },
             D3DRS_SRCBLEND, 5},
            {"blend destination",
             [](eCDX9Device & d) { return d.SetBlending(G::eEBlending_SrcAlpha, G::eEBlending_InvSrcAlpha); },
             D3DRS_DESTBLEND, 6},
            {"lighting", [](eCDX9Device & d) { return d.SetLighting(false); }, D3DRS_LIGHTING, 0},
            {"alpha blending", [](eCDX9Device & d) { return d.SetAlphaBlending(true); }, D3DRS_ALPHABLENDENABLE, 1},
            {"specular", [](eCDX9Device & d) { return d.SetSpecularEffect(true); }, D3DRS_SPECULARENABLE, 1},
            {"texture factor", [](eCDX9Device & d) { return d.SetColorFactor(0x80FF0000u); }, D3DRS_TEXTUREFACTOR,
             0x80FF0000u},
            {"ambient source", [](eCDX9Device & d) { return d.SetAmbientMaterialSource(G::eEMaterialColorSrc_Color1); },
             D3DRS_AMBIENTMATERIALSOURCE, 1},
            {"diffuse source",
             [](eCDX9Device & d) { return d.SetDiffuseMaterialSource(G::eEMaterialColorSrc_Material); },
             D3DRS_DIFFUSEMATERIALSOURCE, 0},
            {"specular source",
             [](eCDX9Device & d) { return d.SetSpecularMaterialSource(G::eEMaterialColorSrc_Material); },
             D3DRS_SPECULARMATERIALSOURCE, 0},
            {"emissive source",
             [](eCDX9Device & d) { return d.SetEmissiveMaterialSource(G::eEMaterialColorSrc_Color2); },
             D3DRS_EMISSIVEMATERIALSOURCE, 2},
            {"clip planes", [](eCDX9Device & d) { return d.SetClipPlane(0x5); }, D3DRS_CLIPPLANEENABLE, 5},
        };
        for (SCase const & Case : arrCases)
        {
            // The name is streamed into the failure message, since the line number is the same for
            // every row.
            EXPECT_EQ(Case.m_pfnSet(*m_pDevice), bEResult_Ok) << Case.m_pcName;
            EXPECT_EQ(DeviceRenderState(Case.m_enuState), Case.m_u32Value) << Case.m_pcName;
        }
        // Starts as the opposite of the first expected answer, so a getter that wrote nothing
        // would be noticed. The answers follow from the rows above: lighting was switched off,
        // specular and alpha blending on.
        bool bOn = true;
        EXPECT_EQ(m_pDevice->GetLighting(&bOn), bEResult_Ok);
        EXPECT_FALSE(bOn);
        EXPECT_EQ(m_pDevice->GetSpecularEffect(&bOn), bEResult_Ok);
        EXPECT_TRUE(bOn);
        EXPECT_EQ(m_pDevice->GetAlphaBlending(&bOn), bEResult_Ok);
        EXPECT_TRUE(bOn);
    }

    TEST_F(DX9States, AlphaTestAndStencilSendTheirDetailsOnlyWhenSwitchedOn)
    {
        m_pDevice->SetRenderStateActCallback(&g_CountHook);
        // The first number is the reference value and the second the comparison code, as the
        // states read back below show.
        G::eSGfxAlphaTestData const Alpha = {0x40, 7};
        ASSERT_EQ(m_pDevice->SetAlphaTesting(G::eEAlphaTest_Off, Alpha), bEResult_Ok);
        // Switching off touches the enable state alone. The reference 0x40 is not sent, so the
        // device keeps its 0.
        EXPECT_EQ(g_u32HookCalls, 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHAREF), 0u);
        ASSERT_EQ(m_pDevice->SetAlphaTesting(G::eEAlphaTest_On, Alpha), bEResult_Ok);
        // One hook from the call that switched off, plus three now: enable, reference and
        // function.
        EXPECT_EQ(g_u32HookCalls, 4u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHATESTENABLE), 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHAREF), 0x40u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHAFUNC), 7u);

        // The stencil master starts in force: the ordinary setter does
        // nothing until the mixer releases it.
        G::eSGfxStencilData const Stencil = {2, 3, 4, 5, 0x11, 0xF0, 0x0F};
        g_u32HookCalls                    = 0;
        // A blocked setter still answers bEResult_Ok. A caller cannot tell from the result that
        // nothing was sent, which is why the device and the hook count are checked.
        ASSERT_EQ(m_pDevice->SetStencilTesting(G::eEStencil_On, Stencil), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_STENCILENABLE), 0u);
        EXPECT_EQ(g_u32HookCalls, 0u);
        // Passing None releases the master. The log is cleared afterwards so that it holds only
        // what the ordinary setter sends; the hook counter is not, so the 8 below also shows that
        // the release called no hook.
        ASSERT_EQ(m_pDevice->SetMasterStencilTesting(G::eEMasterStencil_None, Stencil), bEResult_Ok);
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->SetStencilTesting(G::eEStencil_On, Stencil), bEResult_Ok);
        EXPECT_EQ(g_u32HookCalls, 8u);
        // Pairs of render state number and value in the order they must arrive. State 52 is the
        // enable switch, and 53 to 59 take the seven fields of Stencil in their declared order, so
        // 57 gets the reference 0x11 and 58 the read mask 0xF0.
        TSU32 const arrExpected[8][2] = {{52, 1}, {53, 2},    {54, 3},    {55, 4},
                                         {56, 5}, {57, 0x11}, {58, 0xF0}, {59, 0x0F}};
        // This must hold before the loop indexes the log. It also shows that the cache skipped
        // none of the eight, as each value differs from what the device started with.
        ASSERT_EQ(d3d9::GetCallLogSize(), 8u);
        for (TSU32 i = 0; i < 8; ++i)
        {
            d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
            EXPECT_EQ(Record.m_enuCall, d3d9::ECall::SetRenderState);
            EXPECT_EQ(Record.m_arrArgs[0], arrExpected[i][0]);
            EXPECT_EQ(Record.m_arrArgs[1], arrExpected[i][1]);
        }
        // As with the alpha test, switching off sends the enable state only, so the reference of
        // the last call is still on the device.
        ASSERT_EQ(m_pDevice->SetStencilTesting(G::eEStencil_Off, Stencil), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_STENCILENABLE), 0u);
        EXPECT_EQ(DeviceRenderState(D3DRS_STENCILREF), 0x11u);
    }

    // Direct3D keeps the write mask in one state, with red, green and blue in bits 1, 2 and 4 and
    // alpha in bit 8. Each setter must therefore keep the other's bits: from 15, colour off leaves
    // 8, alpha off leaves 0, colour on gives 7 and alpha on gives 15 again.
    TEST_F(DX9States, ColourAndAlphaWritingShareOneState)
    {
        ASSERT_EQ(m_pDevice->SetColorWriting(false), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_COLORWRITEENABLE), 8u);
        bool bOn = true;
        // Both getters read the same cached mask, here 8, and each looks only at its own bits.
        EXPECT_EQ(m_pDevice->GetColorWriting(&bOn), bEResult_Ok);
        EXPECT_FALSE(bOn);
        EXPECT_EQ(m_pDevice->GetAlphaWriting(&bOn), bEResult_Ok);
        EXPECT_TRUE(bOn);
        ASSERT_EQ(m_pDevice->SetAlphaWriting(false), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_COLORWRITEENABLE), 0u);
        ASSERT_EQ(m_pDevice->SetColorWriting(true), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_COLORWRITEENABLE), 7u);
        ASSERT_EQ(m_pDevice->SetAlphaWriting(true), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_COLORWRITEENABLE), 15u);
    }

    TEST_F(DX9States, ARenderStateBlockPutsBackWhatChangedInsideIt)
    {
        ASSERT_EQ(m_pDevice->SetCullingMode(G::eECullingMode_CW), bEResult_Ok); // before the block
        m_pDevice->SetRenderStateActCallback(&g_CountHook);
        // The second call does not open a nested block, so the single EndRenderStateBlock below
        // closes it completely.
        m_pDevice->BeginRenderStateBlock();
        m_pDevice->BeginRenderStateBlock(); // not counted
        // The fill mode changes twice inside the block. Only the value from before the first
        // change may be remembered; recording the second change as well would restore wireframe
        // instead of solid.
        ASSERT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Wireframe), bEResult_Ok);
        ASSERT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Point), bEResult_Ok);
        // An effect's change is recorded too.
        ASSERT_EQ(m_pDevice->GetEffectStateManager()->SetRenderState(D3DRS_LIGHTING, 0), D3D_OK);
        // Taken just before the block ends, because the setters above have already called the
        // hook; comparing with zero would be wrong here.
        TSU32 const u32Hooks = g_u32HookCalls;
        d3d9::ClearCalls();
        m_pDevice->EndRenderStateBlock();
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 2u); // fill mode and lighting, once each
        EXPECT_EQ(g_u32HookCalls, u32Hooks);               // restoring calls no hook
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), D3DFILL_SOLID);
        EXPECT_EQ(DeviceRenderState(D3DRS_LIGHTING), 1u);
        // Culling was changed before the block began and so was not recorded; it keeps its value.
        EXPECT_EQ(DeviceRenderState(D3DRS_CULLMODE), D3DCULL_CW);
        // Closed: later changes stay.
        ASSERT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Wireframe), bEResult_Ok);
        // No block is open at this point. Ending again must not replay the old record, or the fill
        // mode would go back to solid.
        m_pDevice->EndRenderStateBlock();
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), D3DFILL_WIREFRAME);
    }

    // Goes through the masters one after another. While a master is in force it decides the device
    // state, and the ordinary setter is ignored with a successful result.
    TEST_F(DX9States, AForcedMasterBlocksItsOrdinarySetter)
    {
        ASSERT_EQ(m_pDevice->SetMasterDepthWrite(G::eEMasterWrite_On), bEResult_Ok);
        // Without the master this would send 0, so the 1 read next proves that the call was
        // blocked.
        EXPECT_EQ(m_pDevice->SetDepthWrite(static_cast<G::eEWrite>(0)), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_ZWRITEENABLE), 1u);
        // Starts at the value that means released, so that the getter has to write the forced one.
        G::eEMasterWrite enuWrite = G::eEMasterWrite_None;
        ASSERT_EQ(m_pDevice->GetMasterDepthWrite(&enuWrite), bEResult_Ok);
        EXPECT_EQ(enuWrite, G::eEMasterWrite_On);
        // Released, the forced value stays until the ordinary setter runs.
        ASSERT_EQ(m_pDevice->SetMasterDepthWrite(G::eEMasterWrite_None), bEResult_Ok);
        // A release only lifts the block. It does not bring back the value from before the
        // forcing, nor the one that the blocked setter asked for.
        EXPECT_EQ(DeviceRenderState(D3DRS_ZWRITEENABLE), 1u);
        ASSERT_EQ(m_pDevice->GetMasterDepthWrite(&enuWrite), bEResult_Ok);
        EXPECT_EQ(enuWrite, G::eEMasterWrite_None);
        ASSERT_EQ(m_pDevice->SetDepthWrite(G::eEWrite_Off), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_ZWRITEENABLE), 0u);

        // A blending master needs both factors.
        ASSERT_EQ(
            m_pDevice->SetMasterBlending(static_cast<G::eEMasterBlending>(5), static_cast<G::eEMasterBlending>(6)),
            bEResult_Ok);
        G::eEMasterBlending enuSource, enuDestination;
        ASSERT_EQ(m_pDevice->GetMasterBlending(&enuSource, &enuDestination), bEResult_Ok);
        EXPECT_EQ(enuSource, 5);
        EXPECT_EQ(enuDestination, 6);
        // One factor of None makes the whole pair count as None, so this call releases the master
        // although the source is given. That is why the source reads back as 0 and not 5.
        ASSERT_EQ(m_pDevice->SetMasterBlending(static_cast<G::eEMasterBlending>(5), G::eEMasterBlending_None),
                  bEResult_Ok);
        ASSERT_EQ(m_pDevice->GetMasterBlending(&enuSource, &enuDestination), bEResult_Ok);
        EXPECT_EQ(enuSource, 0);
        // With the master released the ordinary setter works again, and Direct3D's code for the
        // factor one is 2.
        ASSERT_EQ(m_pDevice->SetBlending(G::eEBlending_One, G::eEBlending_One), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_DESTBLEND), 2u);

        // Depth bias and alpha test masters report what they force.
        ASSERT_EQ(m_pDevice->SetMasterDepthBias(true, 0.25f, 1.5f), bEResult_Ok);
        // This is ignored while the master holds. The getter below must report the forced 0.25 and
        // 1.5, not the 9.0 asked for here.
        ASSERT_EQ(m_pDevice->SetDepthBias(9.0f, 9.0f), bEResult_Ok);
        bool  bOn   = false;
        TSF32 fBias = 0.0f, fSlope = 0.0f;
        ASSERT_EQ(m_pDevice->GetMasterDepthBias(&bOn, &fBias, &fSlope), bEResult_Ok);
        EXPECT_TRUE(bOn);
        EXPECT_EQ(fBias, 0.25f);
        EXPECT_EQ(fSlope, 1.5f);
        ASSERT_EQ(m_pDevice->SetMasterDepthBias(false, 0.0f, 0.0f), bEResult_Ok);
        // Once released the getter reports off and a zero bias. As fBias still holds 0.25 from the
        // previous read, the zero must be written by this call.
        ASSERT_EQ(m_pDevice->GetMasterDepthBias(&bOn, &fBias, &fSlope), bEResult_Ok);
        EXPECT_FALSE(bOn);
        EXPECT_EQ(fBias, 0.0f);
        G::eSGfxAlphaTestData Alpha = {0x20, 6};
        ASSERT_EQ(m_pDevice->SetMasterAlphaTesting(G::eEMasterAlphaTest_On, Alpha), bEResult_Ok);
        // Both outputs start different from what was forced, so the three checks depend on the
        // getter filling them.
        G::eEMasterAlphaTest  enuTest = G::eEMasterAlphaTest_None;
        G::eSGfxAlphaTestData Read    = {};
        ASSERT_EQ(m_pDevice->GetMasterAlphaTesting(&enuTest, &Read), bEResult_Ok);
        EXPECT_EQ(enuTest, G::eEMasterAlphaTest_On);
        EXPECT_EQ(Read.m_u32Reference, 0x20u);
        EXPECT_EQ(Read.m_u32Func, 6u);
        G::eEMasterCmpFunc enuFunc;
        // The cast works because a master comparison uses the same codes as the ordinary one; the
        // value comes back equal to eECmpFunc_Always.
        ASSERT_EQ(m_pDevice->SetMasterDepthTesting(static_cast<G::eEMasterCmpFunc>(G::eECmpFunc_Always)), bEResult_Ok);
        ASSERT_EQ(m_pDevice->GetMasterDepthTesting(&enuFunc), bEResult_Ok);
        EXPECT_EQ(enuFunc, G::eECmpFunc_Always);
    }

    // Forcing that fails is reported, and the master stays in force.
    // What reaches Direct3D and the hook from a visual's four states, as
    // (state, value) pairs in the order of the log, and the hook's count.
    struct SStatesSent
    {
        // The order is part of the result. The same states sent in a different sequence compare as
        // unequal.
        std::vector<std::pair<TSU64, TSU64>> m_arrSent;
        TSU32                                m_u32Hooks = 0;
        // Calls and hooks are compared together because they can differ separately: a repeated
        // state adds a hook but no call.
        bool                                 operator==(SStatesSent const & a_Other) const
        {
            return m_arrSent == a_Other.m_arrSent && m_u32Hooks == a_Other.m_u32Hooks;
        }
    };

    // SetVisualStates has to behave like the four separate setters. The setters run through all
    // cases first and their traffic is recorded; then the states are put back and the combined
    // call runs through the same cases, which must give the same records.
    TEST_F(DX9States, TheVisualStatesInOneCallSendWhatTheFourSettersSend)
    {
        m_pDevice->SetRenderStateActCallback(&g_CountHook);
        // Runs a_Set and returns what it alone caused. The log and the hook counter are cleared
        // first, so counts from before the call are lost; calls other than SetRenderState are left
        // out of the result.
        auto const Sent = [&](auto const & a_Set)
        {
            d3d9::ClearCalls();
            g_u32HookCalls = 0;
            a_Set();
            SStatesSent Result;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Record = d3d9::GetCallLogEntry(i);
                if (Record.m_enuCall == d3d9::ECall::SetRenderState)
                    Result.m_arrSent.emplace_back(Record.m_arrArgs[0], Record.m_arrArgs[1]);
            }
            Result.m_u32Hooks = g_u32HookCalls;
            return Result;
        };
        // The four arguments of one SetVisualStates call, also handed one by one to the ordinary
        // setters.
        struct SCase
        {
            char const *     m_pcName;
            G::eERenderMode  m_enuMode;
            G::eECullingMode m_enuCulling;
            G::eECmpFunc     m_enuDepth;
            G::eEWrite       m_enuWrite;
        };
        // Each case after the first changes some of the four and repeats
        // the others, which the cache answers.
        SCase const arrCases[] = {
            {"first", G::eERenderMode_Wireframe, G::eECullingMode_None, G::eECmpFunc_Greater, G::eEWrite_On},
            {"all again", G::eERenderMode_Wireframe, G::eECullingMode_None, G::eECmpFunc_Greater, G::eEWrite_On},
            {"two changed", G::eERenderMode_Wireframe, G::eECullingMode_CW, G::eECmpFunc_Greater, G::eEWrite_Off},
            {"write of another code", G::eERenderMode_Solid, G::eECullingMode_CW, G::eECmpFunc_Always,
             static_cast<G::eEWrite>(7)},
        };
        // Listed in the order of the setters below, which is also the order in which the arguments
        // of SetVisualStates are given.
        D3DRENDERSTATETYPE const arrStates[] = {D3DRS_FILLMODE, D3DRS_CULLMODE, D3DRS_ZFUNC, D3DRS_ZWRITEENABLE};
        // The device's values before either run. They are later written through
        // SetCachedRenderState and not straight to Direct3D, since that would leave the cache with
        // the last case's values and change which calls the second run skips.
        TSU32                    arrStart[4];
        for (std::size_t i = 0; i < 4; ++i)
            arrStart[i] = DeviceRenderState(arrStates[i]);
        // Entry i belongs to arrCases[i]. Each entry depends on the cases before it, because the
        // cache carries over, so the second run must keep the same order.
        std::vector<SStatesSent> arrFour;
        for (SCase const & Case : arrCases)
            arrFour.push_back(Sent(
                [&]
                {
                    m_pDevice->SetRenderMode(Case.m_enuMode);
                    m_pDevice->SetCullingMode(Case.m_enuCulling);
                    m_pDevice->SetDepthTesting(Case.m_enuDepth);
                    m_pDevice->SetDepthWrite(Case.m_enuWrite);
                }));
        // The same sequence again from the states the first one started
        // from, cache and device alike.
        for (std::size_t i = 0; i < 4; ++i)
            ASSERT_EQ(m_pDevice->SetCachedRenderState(arrStates[i], arrStart[i]), D3D_OK);
        for (std::size_t i = 0; i < std::size(arrCases); ++i)
        {
            SCase const &     Case = arrCases[i];
            SStatesSent const One  = Sent(
                [&]
                { m_pDevice->SetVisualStates(Case.m_enuMode, Case.m_enuCulling, Case.m_enuDepth, Case.m_enuWrite); });
            EXPECT_TRUE(One == arrFour[i]) << Case.m_pcName;
            // Four hooks in every case, even in the one that sends nothing: the hook sees each
            // request, not each change.
            EXPECT_EQ(One.m_u32Hooks, 4u) << Case.m_pcName;
        }
        // The second case repeats the first exactly, so the cache answers all four states.
        EXPECT_TRUE(arrFour[1].m_arrSent.empty());
        // The last case asked for write code 7, which ends up as 0 here just as with
        // SetDepthWrite.
        EXPECT_EQ(DeviceRenderState(D3DRS_ZWRITEENABLE), 0u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ZFUNC), static_cast<TSU32>(G::eECmpFunc_Always));

        // A forced master keeps its state and skips its hook; a failed set
        // leaves the cache, so the next call tries again.
        ASSERT_EQ(m_pDevice->SetMasterDepthWrite(G::eEMasterWrite_On), bEResult_Ok);
        // The first three arguments repeat what the last case left, so the cache answers them. The
        // write state would change from the forced 1 to 0, but the master blocks it. Nothing is
        // sent, and only three hooks are called.
        SStatesSent const Forced = Sent(
            [&] {
                m_pDevice->SetVisualStates(G::eERenderMode_Solid, G::eECullingMode_CW, G::eECmpFunc_Always,
                                           G::eEWrite_Off);
            });
        EXPECT_TRUE(Forced.m_arrSent.empty());
        EXPECT_EQ(Forced.m_u32Hooks, 3u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ZWRITEENABLE), 1u);
        ASSERT_EQ(m_pDevice->SetMasterDepthWrite(G::eEMasterWrite_None), bEResult_Ok);
        // Only the fill mode differs from the cache here: culling and depth test are unchanged,
        // and depth write is still 1 from the released master. The armed failure is therefore sure
        // to hit the fill mode.
        d3d9::FailNext(d3d9::ECall::SetRenderState, E_FAIL);
        m_pDevice->SetVisualStates(G::eERenderMode_Wireframe, G::eECullingMode_CW, G::eECmpFunc_Always, G::eEWrite_On);
        // The device still holds solid. The cache must hold solid as well, or the identical call
        // below would be skipped and wireframe would not arrive.
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), static_cast<TSU32>(G::eERenderMode_Solid));
        SStatesSent const Again = Sent(
            [&] {
                m_pDevice->SetVisualStates(G::eERenderMode_Wireframe, G::eECullingMode_CW, G::eECmpFunc_Always,
                                           G::eEWrite_On);
            });
        // Exactly the refused state is sent again; the other three are still answered by the
        // cache.
        ASSERT_EQ(Again.m_arrSent.size(), 1u);
        EXPECT_EQ(Again.m_arrSent[0].first, static_cast<TSU64>(D3DRS_FILLMODE));
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), static_cast<TSU32>(G::eERenderMode_Wireframe));
    }

    TEST_F(DX9States, AMasterThatCouldNotForceItsStateSaysSo)
    {
        d3d9::FailNext(d3d9::ECall::SetRenderState, E_FAIL);
        // Code 2 is wireframe in Direct3D. The result reports the failed send, but the override is
        // in force from here on, as the next call shows.
        EXPECT_EQ(m_pDevice->SetMasterRenderMode(static_cast<G::eEMasterRenderMode>(2)), bEResult_False);
        // The fill mode stays solid although this call succeeds: neither the refused wireframe nor
        // the blocked point mode reached the device.
        EXPECT_EQ(m_pDevice->SetRenderMode(G::eERenderMode_Point), bEResult_Ok); // blocked by the master
        EXPECT_EQ(DeviceRenderState(D3DRS_FILLMODE), D3DFILL_SOLID);
        G::eEMasterRenderMode enuMode;
        ASSERT_EQ(m_pDevice->GetMasterRenderMode(&enuMode), bEResult_Ok);
        EXPECT_EQ(enuMode, D3DFILL_SOLID); // the cached value, not the one that failed
        // The fogging master keeps its flag when it could not switch fog off.
        ASSERT_EQ(m_pD3D->SetRenderState(D3DRS_FOGENABLE, 1), D3D_OK);
        // The line above set fog directly on Direct3D, behind the cache. Without this reload the
        // cache would still take fog as off, the master's call would be skipped, and the failure
        // armed next would not be met.
        m_pDevice->GetCachedRenderStates();
        d3d9::FailNext(d3d9::ECall::SetRenderState, E_FAIL);
        EXPECT_EQ(m_pDevice->SetMasterFogging(G::eEMasterFogging_Off), bEResult_False);
        // Starts as true, so the false must come from the getter. This master differs from the
        // fill mode one above: when its send fails, it does not come into force.
        bool bForced = true;
        ASSERT_EQ(m_pDevice->GetMasterFogging(&bForced), bEResult_Ok);
        EXPECT_FALSE(bForced);
    }

    TEST_F(DX9States, TheFoggingMasterSwitchesFogOffUntilReleasedAndSetAgain)
    {
        // The kind picks where the mode goes: 0 sends it to the table fog state and 1 to the
        // vertex fog state, and the other state is set to 0. Mode 3 is Direct3D's linear fog,
        // which works with start and end; mode 1 is exponential and works with the density.
        G::eSGfxFogData Fog;
        Fog.m_bEnabled  = true;
        Fog.m_u32Colour = 0xFF808080u;
        Fog.m_u32Kind   = 0;
        Fog.m_u32Mode   = 3;
        Fog.m_fStart    = 10.0f;
        Fog.m_fEnd      = 100.0f;
        ASSERT_EQ(m_pDevice->SetFog(Fog), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGTABLEMODE), 3u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGVERTEXMODE), 0u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGEND), FloatBits(100.0f));

        ASSERT_EQ(m_pDevice->SetMasterFogging(G::eEMasterFogging_Off), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 0u);
        // Clears the log so that the zero below counts only the blocked SetFog, not the call that
        // switched fog off.
        d3d9::ClearCalls();
        EXPECT_EQ(m_pDevice->SetFog(Fog), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 0u);
        ASSERT_EQ(m_pDevice->SetMasterFogging(G::eEMasterFogging_None), bEResult_Ok);
        // Releasing does not switch fog on again; that takes another SetFog, as below.
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 0u);
        Fog.m_u32Kind  = 1;
        Fog.m_u32Mode  = 1;
        Fog.m_fDensity = 0.5f;
        ASSERT_EQ(m_pDevice->SetFog(Fog), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGENABLE), 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGTABLEMODE), 0u);
        // The mode moved from the table state to the vertex state. The table state had to be reset
        // from 3 to 0 in the same call, or both kinds of fog would be set.
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGVERTEXMODE), 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_FOGDENSITY), FloatBits(0.5f));
    }

    TEST_F(DX9States, DirectX8StyleDepthOffsetsAreRefusedWithAHint)
    {
        // Has to exist before the calls, since it collects the debug text that they write.
        CDebugCapture Capture;
        TSU32         u32Bias = 0;
        EXPECT_EQ(m_pDevice->SetZBias(3), bEResult_False);
        // The master versions refuse in the same way, and the getter too, so no depth offset of
        // this style gets as far as the device.
        EXPECT_EQ(m_pDevice->SetMasterZBias(3), bEResult_False);
        EXPECT_EQ(m_pDevice->GetMasterZBias(&u32Bias), bEResult_False);
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 0u);
        EXPECT_NE(Capture.Text().find("The method eCDX9Device::SetZBias detected an improper usage! \nHint:Don't use "
                                      "DirectX 8 style method !!! "),
                  std::string::npos);
        EXPECT_NE(Capture.Text().find("eCDX9Device::GetMasterZBias"), std::string::npos);
    }

    TEST_F(DX9States, SamplerAndStageSettersUseTheirCodes)
    {
        // One hook function serves for both sampler and stage states, so the counter is the sum
        // over whatever has been registered.
        m_pDevice->SetSamplerStateActCallback(&g_CountHook);
        ASSERT_EQ(
            m_pDevice->SetTextureAdressing(4, G::eETexAddress_Clamp, G::eETexAddress_Mirror, G::eETexAddress_Wrap),
            bEResult_Ok);
        // The hook is called for U, V and W alike, although only two of them differ from the cache
        // and are sent.
        EXPECT_EQ(g_u32HookCalls, 3u);
        EXPECT_EQ(Calls(d3d9::ECall::SetSamplerState), 2u); // W is already wrap
        ASSERT_EQ(
            m_pDevice->SetTextureFiltering(4, G::eETexFilter_Linear, G::eETexFilter_Anisotropic, G::eETexFilter_Point),
            bEResult_Ok);
        // Filled from the device, not from the cache, from here on. The first filter argument
        // arrives as the minifying filter, linear or 2, and the second as the magnifying one,
        // anisotropic or 3. Clamp for U is 3 as well, in its own set of codes.
        TSU32 u32Value = 0;
        m_pD3D->GetSamplerState(4, D3DSAMP_MINFILTER, &u32Value);
        EXPECT_EQ(u32Value, 2u);
        m_pD3D->GetSamplerState(4, D3DSAMP_MAGFILTER, &u32Value);
        EXPECT_EQ(u32Value, 3u);
        m_pD3D->GetSamplerState(4, D3DSAMP_ADDRESSU, &u32Value);
        EXPECT_EQ(u32Value, 3u);
        ASSERT_EQ(m_pDevice->SetSamplerState(4, G::eESamplerState_MaxAnisotropy, 8), bEResult_Ok);
        // Three for the addressing and three for the filtering.
        EXPECT_EQ(g_u32HookCalls, 6u); // no hook for the plain sampler state
        m_pD3D->GetSamplerState(4, D3DSAMP_MAXANISOTROPY, &u32Value);
        EXPECT_EQ(u32Value, 8u);

        m_pDevice->SetTextureStageStateActCallback(&g_CountHook);
        g_u32HookCalls = 0;
        d3d9::ClearCalls();
        ASSERT_EQ(
            m_pDevice->SetColorCalc(1, G::eETexOperation_Modulate, G::eETexArgument_Texture, G::eETexArgument_Current),
            bEResult_Ok);
        ASSERT_EQ(
            m_pDevice->SetColorCalc(1, G::eETexOperation_Modulate, G::eETexArgument_Texture, G::eETexArgument_Current),
            bEResult_Ok);
        // The first call sends operation and both arguments, although texture and current are the
        // arguments Direct3D starts with: a stage state is sent until the cache has learnt its
        // value.
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 3u); // the repeat is skipped
        // Two calls with three states each; the skipped repeat still calls the hook.
        EXPECT_EQ(g_u32HookCalls, 6u);
        ASSERT_EQ(m_pDevice->SetAlphaCalc(2, G::eETexOperation_SelectArg2, G::eETexArgument_Diffuse,
                                          G::eETexArgument_TFactor),
                  bEResult_Ok);
        // Two things share this state: the coordinate set in the low 16 bits and the way of
        // calculating it above them. Set 1 with the camera space normal, 0x10000, gives the
        // 0x10001 expected below.
        ASSERT_EQ(m_pDevice->SetTextureCoordinateIndexAndCalc(3, 1, G::eETexCoordCalc_CameraSpaceNormal), bEResult_Ok);
        ASSERT_EQ(m_pDevice->SetTextureCoordinateTransform(3, 2), bEResult_Ok);
        ASSERT_EQ(m_pDevice->SetResultArgument(3, static_cast<G::eETexArgument>(16)), bEResult_Ok);
        // One stage state that the calls above must have left on the device, read back from
        // Direct3D by stage and type.
        struct SStage
        {
            TSU32                    m_u32Stage;
            D3DTEXTURESTAGESTATETYPE m_enuType;
            TSU32                    m_u32Value;
        };
        SStage const arrExpected[] = {{1, D3DTSS_COLOROP, 4},
                                      {1, D3DTSS_COLORARG1, 2},
                                      {1, D3DTSS_COLORARG2, 1},
                                      {2, D3DTSS_ALPHAOP, 3},
                                      {2, D3DTSS_ALPHAARG1, 0},
                                      {2, D3DTSS_ALPHAARG2, 3},
                                      {3, D3DTSS_TEXCOORDINDEX, 0x10001},
                                      {3, D3DTSS_TEXTURETRANSFORMFLAGS, 2},
                                      {3, D3DTSS_RESULTARG, 16}};
        // Checked in one go after all the setters have run, so a setter that wrote to the wrong
        // stage or overwrote another's state would show up too.
        for (SStage const & Stage : arrExpected)
        {
            ASSERT_EQ(m_pD3D->GetTextureStageState(Stage.m_u32Stage, Stage.m_enuType, &u32Value), D3D_OK);
            EXPECT_EQ(u32Value, Stage.m_u32Value) << Stage.m_u32Stage << " " << Stage.m_enuType;
        }

        bCMatrix Matrix;
        Matrix.SetIdentity();
        // An entry off the diagonal shows whether the matrix is transposed on its way: it must
        // arrive as m[3][0], not m[0][3].
        Matrix(3, 0) = 0.5f;
        ASSERT_EQ(m_pDevice->SetTextureMatrix(7, &Matrix), bEResult_Ok);
        D3DMATRIX Read;
        // Direct3D numbers the texture transforms from 16, so stage 7 is state 23.
        ASSERT_EQ(m_pD3D->GetTransform(static_cast<D3DTRANSFORMSTATETYPE>(23), &Read), D3D_OK);
        EXPECT_EQ(Read.m[3][0], 0.5f);
        // The stages end at 7, and a null matrix is refused even for a valid stage.
        EXPECT_EQ(m_pDevice->SetTextureMatrix(8, &Matrix), bEResult_False);
        EXPECT_EQ(m_pDevice->SetTextureMatrix(0, nullptr), bEResult_False);
    }

    // Numbers beyond the caches are refused before anything is written or
    // sent.
    TEST_F(DX9States, OutOfRangeNumbersFailWithoutTouchingACacheOrDirect3D)
    {
        // One call with a number out of range. The functions under test report failure in two
        // ways, as an HRESULT or as bEResult_False, and each lambda turns its own into a bool.
        struct SCase
        {
            char const * m_pcName;
            // Returns true when the call was refused as it should be.
            bool (*m_pfnCall)(eCDX9Device &);
        };
        // The same limits are tried on the cache functions and on the setters built above them,
        // since a caller's number can enter by either. Direct3D's sampler states end at 13, so 14
        // is just past the end. A null texture or stream is refused as well when its slot is out
        // of range; the slot is checked even where the call would only unbind.
        SCase const arrCases[] = {
            {"render state 256",
             [](eCDX9Device & d) { return FAILED(d.SetCachedRenderState(static_cast<D3DRENDERSTATETYPE>(256), 1)); }},
            {"cached render state 300",
             [](eCDX9Device & d)
             {
                 TSU32 v;
                 return FAILED(d.GetCachedRenderState(static_cast<D3DRENDERSTATETYPE>(300), &v));
             }},
            {"sampler 16", [](eCDX9Device & d) { return FAILED(d.SetCachedSamplerState(16, D3DSAMP_MINFILTER, 2)); }},
            {"sampler state 14", [](eCDX9Device & d)
             { return FAILED(d.SetCachedSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(14), 2)); }},
            {"texture 16", [](eCDX9Device & d) { return FAILED(d.SetCachedTexture(16, nullptr)); }},
            {"stream 8", [](eCDX9Device & d) { return FAILED(d.SetCachedStreamSource(8, nullptr, 0, 4)); }},
            {"frequency 8", [](eCDX9Device & d) { return FAILED(d.SetCachedStreamSrcFrequ(8, 2)); }},
            {"addressing 16",
             [](eCDX9Device & d)
             {
                 return d.SetTextureAdressing(16, G::eETexAddress_Clamp, G::eETexAddress_Clamp,
                                              G::eETexAddress_Clamp) == bEResult_False;
             }},
            {"filtering 99",
             [](eCDX9Device & d)
             {
                 return d.SetTextureFiltering(99, G::eETexFilter_Linear, G::eETexFilter_Linear,
                                              G::eETexFilter_Linear) == bEResult_False;
             }},
            {"sampler state of sampler 16", [](eCDX9Device & d)
             { return d.SetSamplerState(16, G::eESamplerState_MaxAnisotropy, 2) == bEResult_False; }},
            {"sampler state 14 of sampler 0", [](eCDX9Device & d)
             { return d.SetSamplerState(0, static_cast<G::eESamplerState>(14), 2) == bEResult_False; }},
            {"unbinding sampler 16", [](eCDX9Device & d) { return d.SetTextureNULL(16) == bEResult_False; }},
            {"unbinding stream 8", [](eCDX9Device & d) { return d.SetVertexDataNULL(8) == bEResult_False; }},
            {"colour of stage 8",
             [](eCDX9Device & d)
             {
                 return d.SetColorCalc(8, G::eETexOperation_Modulate, G::eETexArgument_Current,
                                       G::eETexArgument_Current) == bEResult_False;
             }},
            {"coordinates of stage 8", [](eCDX9Device & d)
             { return d.SetTextureCoordinateIndexAndCalc(8, 0, G::eETexCoordCalc_PassThru) == bEResult_False; }},
        };
        for (SCase const & Case : arrCases)
        {
            // Cleared for each row, so a call that slipped through is blamed on the row that made
            // it.
            d3d9::ClearCalls();
            EXPECT_TRUE(Case.m_pfnCall(*m_pDevice)) << Case.m_pcName;
            EXPECT_EQ(d3d9::GetCallLogSize(), 0u) << Case.m_pcName;
        }
    }

    TEST_F(DX9States, StreamsAreSkippedOnlyWhenBufferOffsetAndStrideAllMatch)
    {
        IDirect3DVertexBuffer9 * pBuffer = nullptr;
        ASSERT_EQ(m_pD3D->CreateVertexBuffer(256, 0, 0, D3DPOOL_MANAGED, &pBuffer, nullptr), D3D_OK);
        EXPECT_EQ(m_pDevice->SetCachedStreamSource(1, pBuffer, 0, 16), D3D_OK);
        EXPECT_EQ(m_pDevice->SetCachedStreamSource(1, pBuffer, 0, 16), D3D_OK);
        EXPECT_EQ(m_pDevice->SetCachedStreamSource(1, pBuffer, 16, 16), D3D_OK);
        EXPECT_EQ(m_pDevice->SetCachedStreamSource(1, pBuffer, 16, 32), D3D_OK);
        // The first call is sent and its repeat skipped. A new offset and then a new stride are
        // each sent, though the buffer stays the same.
        EXPECT_EQ(Calls(d3d9::ECall::SetStreamSource), 3u);
        EXPECT_EQ(m_pDevice->SetCachedStreamSrcFrequ(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
        EXPECT_EQ(m_pDevice->SetCachedStreamSrcFrequ(1, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3D_OK);
        EXPECT_EQ(Calls(d3d9::ECall::SetStreamSourceFreq), 1u);
        // Direct3D refuses; the cache keeps what it had.
        EXPECT_EQ(m_pDevice->SetCachedStreamSrcFrequ(0, D3DSTREAMSOURCE_INSTANCEDATA | 1), D3DERR_INVALIDCALL);
        EXPECT_EQ(m_pDevice->SetCachedStreamSrcFrequ(0, 1), D3D_OK);
        // One call from stream 1 and the refused one from stream 0. Setting stream 0 to 1 was
        // skipped because the cache still held 1; had it stored the refused value, there would be
        // a third call.
        EXPECT_EQ(Calls(d3d9::ECall::SetStreamSourceFreq), 2u);
        ASSERT_EQ(m_pDevice->SetVertexDataNULL(1), bEResult_Ok);
        // The three outputs start with values other than those of an unbound stream, and a null
        // pointer can then only come from Direct3D. Being null, it also needs no Release.
        IDirect3DVertexBuffer9 * pBound    = pBuffer;
        TSU32                    u32Offset = 1, u32Stride = 1;
        ASSERT_EQ(m_pD3D->GetStreamSource(1, &pBound, &u32Offset, &u32Stride), D3D_OK);
        EXPECT_EQ(pBound, nullptr);
        EXPECT_EQ(m_pDevice->SetCachedStreamSrcFrequ(1, 1), D3D_OK);
        // Gives up the reference that CreateVertexBuffer returned, after the stream has let go of
        // the buffer.
        pBuffer->Release();
    }

    TEST_F(DX9States, UnbindingClearsOnlyWhatIsBound)
    {
        IDirect3DIndexBuffer9 * pIndices = nullptr;
        ASSERT_EQ(m_pD3D->CreateIndexBuffer(12, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pIndices, nullptr), D3D_OK);
        d3d9::ClearCalls();
        // Nothing is bound at this point, so both calls succeed without sending anything.
        EXPECT_EQ(m_pDevice->SetIndexDataNULL(), bEResult_Ok);
        EXPECT_EQ(m_pDevice->SetTextureNULL(5), bEResult_Ok);
        EXPECT_EQ(d3d9::GetCallLogSize(), 0u);
        ASSERT_EQ(m_pDevice->SetCachedIndices(pIndices), D3D_OK);
        ASSERT_EQ(m_pDevice->SetCachedIndices(pIndices), D3D_OK);
        EXPECT_EQ(Calls(d3d9::ECall::SetIndices), 1u);
        // If the cache noted the unbinding before knowing that it worked, the second attempt would
        // be skipped and the buffer would remain bound. The read of the device below rules that
        // out.
        d3d9::FailNext(d3d9::ECall::SetIndices, E_FAIL);
        EXPECT_EQ(m_pDevice->SetIndexDataNULL(), bEResult_False);
        EXPECT_EQ(m_pDevice->SetIndexDataNULL(), bEResult_Ok);
        IDirect3DIndexBuffer9 * pBound = pIndices;
        ASSERT_EQ(m_pD3D->GetIndices(&pBound), D3D_OK);
        EXPECT_EQ(pBound, nullptr);
        pIndices->Release();
    }

    // The manager is what an effect uses to set its states. Render states, sampler states and
    // shaders go through the same caches as the device's own setters, while shader constants and
    // lights are handed straight to Direct3D.
    TEST_F(DX9States, TheEffectStateManagerRoutesStatesThroughTheCaches)
    {
        ID3DXEffectStateManager * pManager = m_pDevice->GetEffectStateManager();
        // A non-null start value, because a refused QueryInterface must still clear the pointer it
        // was given.
        void *                    pObject  = reinterpret_cast<void *>(1);
        bSGuidData const          Iid      = {};
        // The code is D3DERR_INVALIDCALL. The cast makes both sides unsigned, as an HRESULT is
        // signed and would be negative here.
        EXPECT_EQ(static_cast<TSU32>(pManager->QueryInterface(Iid, &pObject)), 0x8876086Cu);
        EXPECT_EQ(pObject, nullptr);
        // The count is fixed at 1 and not kept. The releases below outnumber the AddRef, yet the
        // manager is still used afterwards, so its life does not depend on them.
        EXPECT_EQ(pManager->AddRef(), 1u);
        EXPECT_EQ(pManager->Release(), 1u);
        EXPECT_EQ(pManager->Release(), 1u);
        // A state already cached with the same value causes no call.
        EXPECT_EQ(pManager->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID), D3D_OK);
        EXPECT_EQ(pManager->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT), D3D_OK);
        EXPECT_EQ(d3d9::GetCallLogSize(), 0u);
        EXPECT_EQ(pManager->SetRenderState(D3DRS_FILLMODE, D3DFILL_POINT), D3D_OK);
        EXPECT_EQ(pManager->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR), D3D_OK);
        EXPECT_EQ(pManager->SetVertexShader(nullptr), D3D_OK); // cached already
        // The shortest pixel shader there is: the version token for 3.0 followed directly by the
        // end token.
        TSU32 const             arrPixel[] = {D3DPS_VERSION(3, 0), 0x0000FFFF};
        IDirect3DPixelShader9 * pShader    = nullptr;
        ASSERT_EQ(m_pD3D->CreatePixelShader(arrPixel, &pShader), D3D_OK);
        EXPECT_EQ(pManager->SetPixelShader(pShader), D3D_OK);
        EXPECT_EQ(pManager->SetPixelShader(pShader), D3D_OK);
        EXPECT_EQ(Calls(d3d9::ECall::SetPixelShader), 1u);
        // Passed on, not cached.
        TSF32 const arrConstant[4] = {1, 2, 3, 4};
        EXPECT_EQ(pManager->SetPixelShaderConstantF(2, arrConstant, 1), D3D_OK);
        EXPECT_EQ(pManager->SetTextureStageState(0, D3DTSS_COLOROP, 4), D3D_OK);
        EXPECT_EQ(pManager->SetTextureStageState(0, D3DTSS_COLOROP, 4), D3D_OK);
        // The manager sends a stage state each time, even a repeated one. The device's own setters
        // skip such a repeat.
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 2u);
        EXPECT_EQ(pManager->LightEnable(9, 1), D3DERR_INVALIDCALL); // Direct3D's own answer
        TSF32 arrRead[4] = {};
        m_pD3D->GetPixelShaderConstantF(2, arrRead, 1);
        EXPECT_EQ(arrRead[3], 4.0f);
        // Only the change to point mode was sent. The earlier solid mode matched the cache, and
        // the sampler filter has the same pattern.
        EXPECT_EQ(Calls(d3d9::ECall::SetRenderState), 1u);
        EXPECT_EQ(Calls(d3d9::ECall::SetSamplerState), 1u);
        // Program 0 unbinds the pixel shader the manager bound, through the
        // same cache.
        EXPECT_EQ(m_pDevice->SetPixelProgram(0), bEResult_Ok);
        IDirect3DPixelShader9 * pBound = pShader;
        m_pD3D->GetPixelShader(&pBound);
        EXPECT_EQ(pBound, nullptr);
        // One call to bind and one to unbind. A setter with a separate cache would have taken the
        // shader as already unbound and sent nothing.
        EXPECT_EQ(Calls(d3d9::ECall::SetPixelShader), 2u);
        m_pDevice->GetCachedStates();
        pShader->Release();
    }

    TEST_F(DX9States, GammaRampsAreSentWithOrWithoutCalibration)
    {
        G::eSGfxGammaRamp Ramp;
        // The largest entry is 255 * 100 = 25500, which fits in 16 bits; it is the value read back
        // below.
        for (TSU32 i = 0; i < 256; ++i)
            Ramp.m_arrRed[i] = Ramp.m_arrGreen[i] = Ramp.m_arrBlue[i] = static_cast<TSU16>(i * 100);
        ASSERT_EQ(m_pDevice->SetGammaRamp(true, &Ramp), bEResult_Ok);
        // Argument 1 is the flags parameter of Direct3D's SetGammaRamp. True as the setter's first
        // argument means no calibration, the reverse of what one might expect. Entry 0 is the
        // right one only because nothing was logged before in this test.
        EXPECT_EQ(d3d9::GetCallLogEntry(0).m_arrArgs[1], D3DSGR_NO_CALIBRATION);
        ASSERT_EQ(m_pDevice->SetGammaRamp(false, &Ramp), bEResult_Ok);
        EXPECT_EQ(d3d9::GetCallLogEntry(1).m_arrArgs[1], D3DSGR_CALIBRATE);
        G::eSGfxGammaRamp Read = {};
        ASSERT_EQ(m_pDevice->GetGammaRamp(&Read), bEResult_Ok);
        EXPECT_EQ(Read.m_arrBlue[255], 25500);
        EXPECT_EQ(m_pDevice->SetGammaRamp(true, nullptr), bEResult_False);
        EXPECT_EQ(m_pDevice->GetGammaRamp(nullptr), bEResult_False);

        G::eSGfxPlaneData Plane = {1.0f, 0.0f, 0.0f, -2.0f};
        // Index 5 is accepted and 6, further down, is refused: six clip planes, counted from 0.
        ASSERT_EQ(m_pDevice->SetClipPlaneData(5, Plane), bEResult_Ok);
        G::eSGfxPlaneData Back = {};
        ASSERT_EQ(m_pDevice->GetClipPlaneData(5, Back), bEResult_Ok);
        EXPECT_EQ(Back.m_fD, -2.0f);
        EXPECT_EQ(m_pDevice->SetClipPlaneData(6, Plane), bEResult_False);
    }

    // --- occlusion queries ---

    TEST_F(DX9States, OcclusionHandlesAreSlotsPlusOneAndFreedSlotsAreReused)
    {
        // A handle is the slot number plus one stored in a pointer, so slot 0 gives 1 and null is
        // left to mean no query. Handles must not be dereferenced.
        void * arrHandles[3] = {};
        for (void *& pHandle : arrHandles)
            ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_Ok);
        EXPECT_EQ(arrHandles[0], reinterpret_cast<void *>(1));
        EXPECT_EQ(arrHandles[2], reinterpret_cast<void *>(3));
        ASSERT_EQ(m_pDevice->DestroyOcclusionQuery(arrHandles[1]), bEResult_Ok);
        // Destroying a free slot again succeeds but must not put it on the free stack twice, or
        // two later queries would share a slot. The message checked below reports zero free ones
        // after a single reuse.
        EXPECT_EQ(m_pDevice->DestroyOcclusionQuery(arrHandles[1]), bEResult_Ok); // already free
        EXPECT_EQ(m_pDevice->BeginOcclusionTest(arrHandles[1]), bEResult_False);
        void * pAgain = nullptr;
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pAgain), bEResult_Ok);
        // The free slot 1 is taken before the table grows, so its old handle 2 comes back. A
        // handle kept after destruction can thus refer to a new query.
        EXPECT_EQ(pAgain, reinterpret_cast<void *>(2));
        d3d9::ClearCalls();
        // The answers differ: destroying an unknown handle is accepted, while null is refused.
        // Beginning with handle 4 fails, as there are only three slots.
        EXPECT_EQ(m_pDevice->DestroyOcclusionQuery(reinterpret_cast<void *>(7)), bEResult_Ok);
        EXPECT_EQ(m_pDevice->DestroyOcclusionQuery(nullptr), bEResult_False);
        EXPECT_EQ(m_pDevice->BeginOcclusionTest(reinterpret_cast<void *>(4)), bEResult_False);
        EXPECT_EQ(m_pDevice->EndOcclusionTest(nullptr), bEResult_False);
        EXPECT_EQ(d3d9::GetCallLogSize(), 0u); // misuse never reaches Direct3D

        CDebugCapture Capture;
        TSU32         u32Count = 9;
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(reinterpret_cast<void *>(5), u32Count, false), bEResult_False);
        // Out of range, the count is set to all ones, so callers must look at the result before
        // using it. The message gives the slot, not the handle: handle 5 is query 4.
        EXPECT_EQ(u32Count, 0xFFFFFFFFu);
        EXPECT_EQ(Capture.Text(), "eCDX9Device::GetOcclusionTestInfo - Occlusion query index out of valid range! "
                                  "CurrentQuery: 4,  ActiveQueriesCount: 3, FreeQueriesCount: 0");
        u32Count = 9;
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(nullptr, u32Count, false), bEResult_False);
        // For a null handle the count is left alone, unlike for a handle that is out of range.
        EXPECT_EQ(u32Count, 9u);
    }

    TEST_F(DX9States, OcclusionResultsComeWhenReadyAndWaitingIsBounded)
    {
        void * pHandle = nullptr;
        ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_Ok);
        d3d9::SetOcclusionPixelCount(321);
        // The next two attempts to read the result will be told that it is not ready.
        d3d9::SetOcclusionQueryNotYet(2);
        ASSERT_EQ(m_pDevice->BeginOcclusionTest(pHandle), bEResult_Ok);
        ASSERT_EQ(m_pDevice->EndOcclusionTest(pHandle), bEResult_Ok);
        TSU32 u32Count = 7;
        // Without waiting there is just one attempt. It uses up the first of the two delays and
        // leaves the count as it was.
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(pHandle, u32Count, false), bEResult_False);
        EXPECT_EQ(u32Count, 7u);
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(pHandle, u32Count, true), bEResult_Ok);
        EXPECT_EQ(u32Count, 321u);
        // One attempt from the call that did not wait, then two from the one that did: the second
        // delay and the success.
        EXPECT_EQ(Calls(d3d9::ECall::Query_GetData), 3u);

        // The limit is set on the class and not on one device. With a query that does not become
        // ready, it is what ends the waiting call below; without it the call would not return.
        eCDX9Device::sSetQueryWaitLimit(20);
        d3d9::SetOcclusionQueryNotYet(0xFFFFFFFFu);
        ASSERT_EQ(m_pDevice->EndOcclusionTest(pHandle), bEResult_Ok);
        u32Count = 7;
        EXPECT_EQ(m_pDevice->GetOcclusionTestInfo(pHandle, u32Count, true), bEResult_False);
        // Giving up leaves the count unchanged, so a late result cannot be mistaken for a count of
        // zero.
        EXPECT_EQ(u32Count, 7u);
        d3d9::FailNext(d3d9::ECall::Query_Issue, E_FAIL);
        EXPECT_EQ(m_pDevice->BeginOcclusionTest(pHandle), bEResult_False);
        d3d9::CountOcclusionPixels();
    }

    // The table's limit counts free slots twice (as slots and on the free
    // stack): kept as it is, with 65,534 slots of which one is free, no query
    // can be made although a slot is free.
    TEST_F(DX9States, TheQueryLimitCountsFreeSlotsTwice)
    {
        void * pHandle = nullptr;
        for (TSU32 i = 0; i < 65534; ++i)
            ASSERT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_Ok);
        // Handle 10 is slot 9. The table still has 65,534 slots, and with the one on the free
        // stack the sum is 65,535, which the limit refuses, though only 65,533 queries are alive.
        ASSERT_EQ(m_pDevice->DestroyOcclusionQuery(reinterpret_cast<void *>(10)), bEResult_Ok);
        // Not null, so that the null below must have been written by the failed call.
        pHandle = reinterpret_cast<void *>(1);
        EXPECT_EQ(m_pDevice->CreateOcclusionQuery(pHandle), bEResult_False);
        EXPECT_EQ(pHandle, nullptr);
    }

    // A stage state reaches Direct3D once per value, and again whenever the
    // device may hold another value than the cache: before it was ever set
    // (whatever value the device starts with), after an effect set it behind
    // the setters, after a refusal, and after the caches are filled again
    // (as a reset does).
    TEST_F(DX9States, AStageStateIsSkippedOnlyWhileTheCacheKnowsIt)
    {
        // The arguments are the same in every call, so after the first one only the operation can
        // cause traffic.
        auto const SetOp = [this](G::eETexOperation a_enuOperation)
        { return m_pDevice->SetColorCalc(0, a_enuOperation, G::eETexArgument_Texture, G::eETexArgument_Diffuse); };
        // Asks Direct3D itself; the cache may hold something else, and that difference is what
        // this test is about.
        auto const DeviceOp = [this]
        {
            TSU32 u32Value = 0;
            m_pD3D->GetTextureStageState(0, D3DTSS_COLOROP, &u32Value);
            return u32Value;
        };
        constexpr TSU32 c_u32OpAdd = 7; // an operation the setters' enumeration does not name
        // The device's own start value is not taken for a cached one.
        TSU32 const u32Start = DeviceOp();
        // Must differ from the start value, or the second step would not be a change and its call
        // would not be counted.
        auto const  enuOther = u32Start == static_cast<TSU32>(G::eETexOperation_Modulate) ? G::eETexOperation_SelectArg2
                                                                                          : G::eETexOperation_Modulate;
        d3d9::ClearCalls();
        ASSERT_EQ(SetOp(static_cast<G::eETexOperation>(u32Start)), bEResult_Ok);
        // All three states are sent, even though the operation equals what the device already
        // holds.
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 3u);
        ASSERT_EQ(SetOp(enuOther), bEResult_Ok);
        ASSERT_EQ(SetOp(enuOther), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 4u); // only the operation changed, once
        EXPECT_EQ(DeviceOp(), static_cast<TSU32>(enuOther));

        // An effect changes the operation behind the setters: the setter's
        // next value is sent although the setter sent it before.
        ID3DXEffectStateManager * pManager = m_pDevice->GetEffectStateManager();
        ASSERT_EQ(pManager->SetTextureStageState(0, D3DTSS_COLOROP, c_u32OpAdd), D3D_OK);
        // The cache must have noticed the effect's value. If it still held enuOther, this call
        // would be skipped and the device would stay at 7.
        ASSERT_EQ(SetOp(enuOther), bEResult_Ok);
        EXPECT_EQ(DeviceOp(), static_cast<TSU32>(enuOther));
        // The effect's value is known too: setting it again is skipped.
        ASSERT_EQ(pManager->SetTextureStageState(0, D3DTSS_COLOROP, c_u32OpAdd), D3D_OK);
        // Cleared after the effect's own call, which is sent regardless, so the zero below speaks
        // for the setter alone.
        d3d9::ClearCalls();
        ASSERT_EQ(SetOp(static_cast<G::eETexOperation>(c_u32OpAdd)), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 0u);

        // A refused set leaves the state unknown: the same value is sent again.
        d3d9::FailNext(d3d9::ECall::SetTextureStageState, E_FAIL);
        EXPECT_EQ(SetOp(G::eETexOperation_SelectArg1), bEResult_False);
        ASSERT_EQ(SetOp(G::eETexOperation_SelectArg1), bEResult_Ok);
        EXPECT_EQ(DeviceOp(), static_cast<TSU32>(G::eETexOperation_SelectArg1));
        // The refused operation and its retry. The two arguments were still known and added
        // nothing.
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 2u);

        // Filled again from the device (after a reset), every stage state is
        // sent once more, even the unchanged ones.
        ASSERT_EQ(m_pDevice->GetCachedStates(), D3D_OK);
        d3d9::ClearCalls();
        ASSERT_EQ(SetOp(G::eETexOperation_SelectArg1), bEResult_Ok);
        // Operation and both arguments go out again. The render and sampler caches behave
        // differently: they trust what they read from the device.
        EXPECT_EQ(Calls(d3d9::ECall::SetTextureStageState), 3u);
    }

    TEST_F(DX9States, TheCachesAreFilledFromTheDevice)
    {
        // Direct3D rejects the codes it does not know; their entries are
        // left as they were and the known ones are read.
        ASSERT_EQ(m_pD3D->SetRenderState(D3DRS_TEXTUREFACTOR, 0x12345678u), D3D_OK);
        // Like the line above, this goes straight to Direct3D, so the caches do not know the two
        // values until GetCachedStates reads them.
        ASSERT_EQ(m_pD3D->SetSamplerState(9, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR), D3D_OK);
        ASSERT_EQ(m_pDevice->GetCachedStates(), D3D_OK);
        d3d9::ClearCalls();
        ASSERT_EQ(m_pDevice->SetColorFactor(0x12345678u), bEResult_Ok);
        ASSERT_EQ(m_pDevice->SetCachedSamplerState(9, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR), D3D_OK);
        // Both setters found their value in the cache. Had the fill stopped at a rejected code or
        // missed sampler 9, at least one of them would have been sent.
        EXPECT_EQ(d3d9::GetCallLogSize(), 0u);
    }
} // namespace

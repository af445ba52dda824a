/*
 * Tests the Direct3D 9 effect classes through a D3D9/D3DX layer that logs its calls and can be
 * told to fail the next call of a chosen kind. The fixtures take their device from DX9DeviceTest
 * and share one effect source, while call counts, read-back device states and result codes serve
 * as evidence. The tests move from the bare back-end effect to the engine's effect object on top
 * of it, then to the floating-point guard and the compile functions. Call log, hook counter, act
 * callback and optimization switch outlive a single object, so tests clear or restore them around
 * their use.
 */
#include <cfenv>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/components/gfx/dx9/ts_dx9effect.h"
#include "engine/components/gfx/ts_gfxeffect.h"
#include "engine/components/gfx/ts_gfxrecords.h"
#include "engine/components/gfx/ts_gfxshadersource.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "platform/d3d9/ts_d3dxeffect.h"
#include "ts_dx9testing.h"
#include "ts_filesandbox.h"
#include "ts_gfxtesting.h"

namespace
{
    // The descriptions test depends on these counts: two parameters, one technique, two passes, a
    // semantic on Tint only and one annotation on Fade. Pass 0 changes blending and sets a pixel
    // shader, pass 1 changes only culling, so a read-back state tells which pass ran.
    char const * const g_pcEffect = R"(
float4 Tint : DIFFUSE = {1, 1, 1, 1};
float  Fade < float UIMin = 0; > = 0.5;

float4 MainPS(float2 uv : TEXCOORD0) : COLOR
{
    return Tint * Fade;
}

technique Blend
{
    pass Base
    {
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        PixelShader = compile ps_2_0 MainPS();
    }
    pass Second
    {
        CullMode = CW;
    }
}
)";

    // Takes over the caller's reference: the text is copied and the buffer released, so the
    // pointer must not be used afterwards. A null buffer gives an empty string, and the copy stops
    // at the first zero byte.
    std::string TextOf(void * a_pBuffer)
    {
        ID3DXBuffer * pBuffer = static_cast<ID3DXBuffer *>(a_pBuffer);
        if (!pBuffer)
            return std::string();
        std::string strText(static_cast<char const *>(pBuffer->GetBufferPointer()));
        pBuffer->Release();
        return strText;
    }

    // Holds one effect made from g_pcEffect and starts each test body with an empty call log, so
    // the counts in the tests cover only their own calls.
    class DX9Effect : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            DX9DeviceTest::SetUp();
            // The length leaves out the terminating zero.
            ASSERT_EQ(m_pDevice->CreateEffect(g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect)), &m_pAPIEffect),
                      bEResult_Ok);
            m_pEffect = static_cast<eCDX9Effect *>(m_pAPIEffect);
            // Making the effect may log calls of its own; clearing here lets the tests expect
            // absolute counts such as one BeginPass.
            d3d9::ClearCalls();
        }
        void TearDown() override
        {
            // The callback is static and would otherwise still be installed when the next test
            // runs.
            eCDX9Effect::sSetEffectActCallback(nullptr);
            // GoogleTest runs TearDown even after a failed assertion in SetUp, so the effect can
            // still be null here. It is released before the base class takes the device down.
            if (m_pAPIEffect)
                m_pAPIEffect->Release();
            DX9DeviceTest::TearDown();
        }

        // Fetches the handle of technique 0 anew through its description, the form in which
        // SetTechnique and IsParameterUsed expect it.
        void * Technique() const
        {
            eSGfxTechniqueDesc Desc;
            m_pEffect->GetTechniqueDescription(0, Desc);
            return Desc.m_pHandle;
        }

        eCAPIEffect * m_pAPIEffect = nullptr;
        eCDX9Effect * m_pEffect    = nullptr;
    };

    // Follows one technique from begin to end: begin pass 0, commit it, switch to pass 1, end,
    // then compare the device states with those from before.
    TEST_F(DX9Effect, ATechniqueRunsInARenderStateBlockThatPutsItsStatesBack)
    {
        ASSERT_EQ(DeviceRenderState(D3DRS_ALPHABLENDENABLE), 0u);
        // Kept for the comparison after EndTechnique, because pass 1 overwrites the cull mode.
        TSU32 const u32Cull = DeviceRenderState(D3DRS_CULLMODE);
        // The counter is a global shared with g_CountHook, so it must start from zero before the
        // hook is installed.
        g_u32HookCalls      = 0;
        eCDX9Effect::sSetEffectActCallback(&g_CountHook);

        ASSERT_EQ(m_pEffect->SetTechnique(Technique()), bEResult_Ok);
        ASSERT_EQ(m_pEffect->BeginTechnique(), bEResult_Ok);
        // The effect saves nothing itself: the device's block does.
        EXPECT_EQ(d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1).m_arrArgs[0], D3DXFX_DONOTSAVESTATE);

        // The same pass twice begins it once and commits the second time.
        ASSERT_EQ(m_pEffect->SetPassNumber(0), bEResult_Ok);
        ASSERT_EQ(m_pEffect->SetPassNumber(0), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::Effect_BeginPass), 1u);
        EXPECT_EQ(Calls(d3d9::ECall::Effect_CommitChanges), 1u);
        // Two SetPassNumber calls but one hook call: the hook follows the beginning of a pass, not
        // a commit.
        EXPECT_EQ(g_u32HookCalls, 1u);
        EXPECT_EQ(m_pEffect->GetCurrentPass(), 0);
        // The states went through the device's caches.
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHABLENDENABLE), 1u);
        TSU32 u32Cached = 0;
        // Reading the cached value next to the device value shows that both agree. A state set
        // behind the cache's back would leave a stale 0 here.
        ASSERT_EQ(m_pDevice->GetCachedRenderState(D3DRS_ALPHABLENDENABLE, &u32Cached), D3D_OK);
        EXPECT_EQ(u32Cached, 1u);

        // Another pass ends the open one first.
        ASSERT_EQ(m_pEffect->SetPassNumber(1), bEResult_Ok);
        // Running totals: the switch from pass 0 to pass 1 adds the first EndPass, the second
        // BeginPass and the second hook call.
        EXPECT_EQ(Calls(d3d9::ECall::Effect_EndPass), 1u);
        EXPECT_EQ(Calls(d3d9::ECall::Effect_BeginPass), 2u);
        EXPECT_EQ(g_u32HookCalls, 2u);
        EXPECT_EQ(DeviceRenderState(D3DRS_CULLMODE), static_cast<TSU32>(D3DCULL_CW));

        ASSERT_EQ(m_pEffect->EndTechnique(), bEResult_Ok);
        // -1 stands for no open pass.
        EXPECT_EQ(m_pEffect->GetCurrentPass(), -1);
        EXPECT_EQ(Calls(d3d9::ECall::Effect_End), 1u);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHABLENDENABLE), 0u);
        EXPECT_EQ(DeviceRenderState(D3DRS_CULLMODE), u32Cull);
        // Pass 0 had set SrcAlpha; ONE is the Direct3D 9 default, so this state of an already
        // ended pass is put back as well.
        EXPECT_EQ(DeviceRenderState(D3DRS_SRCBLEND), static_cast<TSU32>(D3DBLEND_ONE));
        // Pass 0 also set a pixel shader, which is unbound here before the fixture releases the
        // effect that owns it.
        m_pDevice->SetCachedPixelShader(nullptr);
    }

    // Drives the pass and technique calls into refusals and injected failures, and checks after
    // them which pass counts as open and that a later call can still recover.
    TEST_F(DX9Effect, APassBeyondTheTechniqueOrAFailingStepIsRefused)
    {
        ASSERT_EQ(m_pEffect->SetTechnique(Technique()), bEResult_Ok);
        ASSERT_EQ(m_pEffect->BeginTechnique(), bEResult_Ok);
        ASSERT_EQ(m_pEffect->SetPassNumber(1), bEResult_Ok);
        // Beyond the two passes: the open pass is ended, none begins.
        EXPECT_EQ(m_pEffect->SetPassNumber(2), bEResult_False);
        EXPECT_EQ(m_pEffect->GetCurrentPass(), -1);
        // Read as a signed number this is -1, the value GetCurrentPass gives when no pass is open.
        // It must not be mistaken for the current pass and answered with a commit.
        EXPECT_EQ(m_pEffect->SetPassNumber(0xFFFFFFFFu), bEResult_False);
        ASSERT_EQ(m_pEffect->SetPassNumber(0), bEResult_Ok);

        // A failing commit and a failing end of the pass are reported; the
        // pass stays open when it could not be ended.
        d3d9::FailNext(d3d9::ECall::Effect_CommitChanges, E_FAIL);
        // Pass 0 is already open, so this call takes the commit path and meets the injected
        // failure.
        EXPECT_EQ(m_pEffect->SetPassNumber(0), bEResult_False);
        d3d9::FailNext(d3d9::ECall::Effect_EndPass, E_FAIL);
        // Switching to pass 1 has to end pass 0 first. As that fails, pass 1 is not begun and the
        // current pass remains 0.
        EXPECT_EQ(m_pEffect->SetPassNumber(1), bEResult_False);
        EXPECT_EQ(m_pEffect->GetCurrentPass(), 0);
        d3d9::FailNext(d3d9::ECall::Effect_EndPass, E_FAIL);
        // The injected failure hits one call only. The technique stays open after it, which is why
        // the repeated EndTechnique succeeds and puts the states back.
        EXPECT_EQ(m_pEffect->EndTechnique(), bEResult_False);
        ASSERT_EQ(m_pEffect->EndTechnique(), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHABLENDENABLE), 0u);

        // A technique that does not begin leaves no block open behind it.
        d3d9::FailNext(d3d9::ECall::Effect_Begin, E_FAIL);
        EXPECT_EQ(m_pEffect->BeginTechnique(), bEResult_False);
        // Set between the failed begin and the next one, so it belongs to no technique and must
        // survive the following EndTechnique. A block left over from the failed begin could turn
        // the 1 back into 0.
        m_pDevice->SetCachedRenderState(D3DRS_ALPHABLENDENABLE, 1);
        ASSERT_EQ(m_pEffect->BeginTechnique(), bEResult_Ok);
        ASSERT_EQ(m_pEffect->EndTechnique(), bEResult_Ok);
        EXPECT_EQ(DeviceRenderState(D3DRS_ALPHABLENDENABLE), 1u);
        m_pDevice->SetCachedPixelShader(nullptr);
    }

    // Checks sizes and counts passed for a float4, then sends a null handle through the setters
    // and lookups and expects a refusal before D3DX is reached.
    TEST_F(DX9Effect, ParametersTakeTheDefaultSizeAndNullHandlesAreRefused)
    {
        void * const pTint = m_pEffect->GetParameterByName("Tint");
        ASSERT_NE(pTint, nullptr);
        TSF32 const arrValue[4] = {0.25f, 0.5f, 0.75f, 1};
        // Size 0 is the parameter's own.
        ASSERT_EQ(m_pEffect->SetParameter(pTint, arrValue, 0), bEResult_Ok);
        // The last log entry is the SetValue call just made; its size argument shows that 0 was
        // translated to D3DX_DEFAULT.
        EXPECT_EQ(d3d9::GetCallLogEntry(d3d9::GetCallLogSize() - 1).m_arrArgs[1], D3DX_DEFAULT);
        TSF32 arrRead[4] = {};
        ASSERT_EQ(m_pEffect->GetFloatArray(pTint, arrRead, 4), bEResult_Ok);
        EXPECT_EQ(arrRead[2], 0.75f);
        // Eight bytes are too few for Tint, which takes 4 floats of 4 bytes, 16 in all.
        EXPECT_EQ(m_pEffect->SetParameter(pTint, arrValue, 8), bEResult_False); // D3DX refuses the size
        // Nine floats are more than the four Tint holds.
        EXPECT_EQ(m_pEffect->SetFloatArray(pTint, arrValue, 9), bEResult_False);
        // The getters answer 1 whatever D3DX says.
        EXPECT_EQ(m_pEffect->GetFloatArray(pTint, arrRead, 9), bEResult_Ok);

        // Sixteen floats cover one matrix, the largest single element among the calls below.
        TSF32          arrData[16] = {};
        bool           bAnswer     = false;
        // A braced list is evaluated from left to right, so the index printed by the loop below
        // names the call that was not refused.
        bEResult const arrNull[]   = {
              m_pEffect->SetParameter(nullptr, arrData, 0),
              m_pEffect->GetParameter(nullptr, arrData, 4),
              m_pEffect->SetFloatArray(nullptr, arrData, 1),
              m_pEffect->GetFloatArray(nullptr, arrData, 1),
              m_pEffect->SetBoolArray(nullptr, arrData, 1),
              m_pEffect->SetIntArray(nullptr, arrData, 1),
              m_pEffect->SetMatrixArray(nullptr, arrData, 1),
              m_pEffect->SetMatrixTransposeArray(nullptr, arrData, 1),
              m_pEffect->SetVectorArray(nullptr, arrData, 1),
              m_pEffect->SetTexture(nullptr, nullptr),
              m_pEffect->SetCubeMap(nullptr, nullptr),
              m_pEffect->SetVolume(nullptr, nullptr),
              m_pEffect->SetTechnique(nullptr),
              m_pEffect->IsParameterUsed(nullptr, Technique(), bAnswer),
              m_pEffect->IsParameterUsed(pTint, nullptr, bAnswer),
        };
        for (size_t i = 0; i < sizeof(arrNull) / sizeof(arrNull[0]); ++i)
            EXPECT_EQ(arrNull[i], bEResult_False) << i;
        // The three are two SetParameter calls and the SetFloatArray of nine values. Calls refused
        // by D3DX are logged too, so a null handle passed on would raise the count.
        EXPECT_EQ(Calls(d3d9::ECall::Effect_SetValue), 3u); // the three above, none for a null handle
    }

    // Compares the descriptions with the text of g_pcEffect and asks one index past the end of
    // each list, which must be refused.
    TEST_F(DX9Effect, DescriptionsComeFromTheEffect)
    {
        eSGfxEffectDesc Effect;
        ASSERT_EQ(m_pEffect->GetEffectDescription(Effect), bEResult_Ok);
        EXPECT_EQ(Effect.m_u32Parameters, 2u);
        EXPECT_EQ(Effect.m_u32Techniques, 1u);

        eSGfxParameterDesc Parameter;
        ASSERT_EQ(m_pEffect->GetParameterDescription(0, Parameter, nullptr), bEResult_Ok);
        EXPECT_STREQ(Parameter.m_strName.GetText(), "Tint");
        EXPECT_STREQ(Parameter.m_strSemantic.GetText(), "DIFFUSE");
        EXPECT_EQ(Parameter.m_pHandle, m_pEffect->GetParameterByName("Tint"));
        EXPECT_EQ(Parameter.m_u32Class, static_cast<TSU32>(D3DXPC_VECTOR));
        EXPECT_EQ(Parameter.m_u32Columns, 4u);
        // A float4 has 4 columns of 4 bytes, hence 16.
        EXPECT_EQ(Parameter.m_u32Bytes, 16u);
        ASSERT_EQ(m_pEffect->GetParameterDescription(1, Parameter, nullptr), bEResult_Ok);
        // The same description object is filled a second time, so the empty semantic of Fade must
        // replace the "DIFFUSE" left from Tint.
        EXPECT_STREQ(Parameter.m_strSemantic.GetText(), "");
        EXPECT_EQ(Parameter.m_u32Annotations, 1u);
        EXPECT_EQ(m_pEffect->GetParameterDescription(2, Parameter, nullptr), bEResult_False);

        eSGfxTechniqueDesc Technique;
        ASSERT_EQ(m_pEffect->GetTechniqueDescription(0, Technique), bEResult_Ok);
        EXPECT_STREQ(Technique.m_strName.GetText(), "Blend");
        EXPECT_EQ(Technique.m_u32Passes, 2u);
        EXPECT_EQ(m_pEffect->GetTechniqueDescription(1, Technique), bEResult_False);

        bool bValid = false;
        ASSERT_EQ(m_pEffect->IsTechniqueValid(0, bValid), bEResult_Ok);
        EXPECT_TRUE(bValid);
        EXPECT_EQ(m_pEffect->IsTechniqueValid(1, bValid), bEResult_False);
        bool bUsed = false;
        // Fade counts as used because MainPS multiplies by it and the first pass compiles that
        // shader.
        ASSERT_EQ(m_pEffect->IsParameterUsed(m_pEffect->GetParameterByName("Fade"), Technique.m_pHandle, bUsed),
                  bEResult_Ok);
        EXPECT_TRUE(bUsed);
        EXPECT_EQ(m_pEffect->GetParameterByName("Nothing"), nullptr);
    }

    // Uses a second effect with one parameter for each image kind, since g_pcEffect has no texture
    // parameters. The bindings are read back from D3DX itself, because the setters' results do not
    // reveal a refusal.
    TEST_F(DX9Effect, ImagesOfEveryKindBindToTheirParametersAndLossAndResetReachTheEffect)
    {
        char const    acText[]   = "texture Flat; textureCUBE Cube; texture3D Volume;\n"
                                   "technique T { pass P { ZEnable = true; } }";
        eCAPIEffect * pAPIEffect = nullptr;
        // sizeof counts the terminating zero of the array, so one is taken off.
        ASSERT_EQ(m_pDevice->CreateEffect(acText, sizeof(acText) - 1, &pAPIEffect), bEResult_Ok);
        eCDX9Effect * pEffect = static_cast<eCDX9Effect *>(pAPIEffect);

        eCGfxShared::eSGfxLayersDesc Desc;
        Desc.m_u32Width         = 4;
        Desc.m_u32Height        = 4;
        Desc.m_u32MipLevels     = 1;
        Desc.m_enuFormat        = eCGfxShared::eEColorFormat_A8R8G8B8;
        Desc.m_enuPool          = eCGfxShared::eEPoolType_Managed;
        eCAPITexture * pTexture = nullptr;
        ASSERT_EQ(m_pDevice->CreateTexture(Desc, &pTexture), bEResult_Ok);
        eCAPICubeMap * pCube = nullptr;
        ASSERT_EQ(m_pDevice->CreateCubeMap(Desc, &pCube), bEResult_Ok);
        // Only the volume needs a depth; the texture and the cube map were made from the
        // description before it was set.
        Desc.m_u32Depth       = 4;
        eCAPIVolume * pVolume = nullptr;
        ASSERT_EQ(m_pDevice->CreateVolume(Desc, &pVolume), bEResult_Ok);

        void * const pFlat    = pEffect->GetParameterByName("Flat");
        void * const pCubeP   = pEffect->GetParameterByName("Cube");
        void * const pVolumeP = pEffect->GetParameterByName("Volume");
        EXPECT_EQ(pEffect->SetTexture(pFlat, pTexture), bEResult_Ok);
        EXPECT_EQ(pEffect->SetCubeMap(pCubeP, pCube), bEResult_Ok);
        EXPECT_EQ(pEffect->SetVolume(pVolumeP, pVolume), bEResult_Ok);
        // D3DX refuses an image for a number; the result is 1 all the same.
        EXPECT_EQ(m_pEffect->SetTexture(m_pEffect->GetParameterByName("Tint"), pTexture), bEResult_Ok);
        for (void * pParameter : {pFlat, pCubeP, pVolumeP})
        {
            IDirect3DBaseTexture9 * pBound = nullptr;
            // GetTexture adds a reference to the image it hands out, which is released below.
            ASSERT_EQ(pEffect->GetEffectHandle()->GetTexture(static_cast<D3DXHANDLE>(pParameter), &pBound), D3D_OK);
            EXPECT_NE(pBound, nullptr);
            if (pBound)
                pBound->Release();
        }
        // Without an image the parameter is unbound.
        EXPECT_EQ(pEffect->SetTexture(pFlat, nullptr), bEResult_Ok);
        // Starts as a non-null marker, so a null afterwards proves that the call wrote it.
        IDirect3DBaseTexture9 * pBound = reinterpret_cast<IDirect3DBaseTexture9 *>(1);
        ASSERT_EQ(pEffect->GetEffectHandle()->GetTexture(static_cast<D3DXHANDLE>(pFlat), &pBound), D3D_OK);
        EXPECT_EQ(pBound, nullptr);

        EXPECT_EQ(pEffect->OnLostDevice(), bEResult_Ok);
        EXPECT_EQ(pEffect->OnResetDevice(), bEResult_Ok);
        EXPECT_EQ(Calls(d3d9::ECall::Effect_OnLostDevice), 1u);
        d3d9::FailNext(d3d9::ECall::Effect_OnResetDevice, E_FAIL);
        EXPECT_EQ(pEffect->OnResetDevice(), bEResult_False);

        pAPIEffect->Release();
        pTexture->Release();
        pCube->Release();
        pVolume->Release();
    }

    // A failed CreateEffect still hands out an object, but one without a D3DX effect behind it.
    // Its methods must answer False or null instead of reaching through the null handle, and the
    // caller still owes it a Release.
    TEST_F(DX9Effect, AnEffectThatCouldNotBeMadeAnswersNothing)
    {
        eCAPIEffect * pBroken  = nullptr;
        char const    acText[] = "technique T { pass P { Sideways = 1; } }";
        EXPECT_EQ(m_pDevice->CreateEffect(acText, sizeof(acText) - 1, &pBroken), bEResult_False);
        ASSERT_NE(pBroken, nullptr); // handed out all the same, for the caller to release
        eCDX9Effect * pEffect = static_cast<eCDX9Effect *>(pBroken);
        EXPECT_EQ(pEffect->GetEffectHandle(), nullptr);
        eSGfxEffectDesc Desc;
        EXPECT_EQ(pEffect->GetEffectDescription(Desc), bEResult_False);
        EXPECT_EQ(pEffect->BeginTechnique(), bEResult_False);
        EXPECT_EQ(pEffect->SetPassNumber(0), bEResult_False);
        EXPECT_EQ(pEffect->EndTechnique(), bEResult_False);
        EXPECT_EQ(pEffect->OnLostDevice(), bEResult_False);
        EXPECT_EQ(pEffect->GetParameterByName("Tint"), nullptr);
        pBroken->Release();
    }

    // The engine's effect object over the back end: one pass executed per
    // draw, sending only what changed.
    class GfxEffectOnDX9 : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            DX9DeviceTest::SetUp();
            // eCGfxEffect is given no device by the test, so the fixture's device has to be
            // registered before an effect is created.
            eCTestContextAdmin::SetDevice(m_pDevice);
        }
        void TearDown() override
        {
            // Unregistered before the base class takes the device down, so no pointer to it stays
            // behind.
            eCTestContextAdmin::SetDevice(nullptr);
            DX9DeviceTest::TearDown();
        }
    };

    // SetCurrentPassNumber only selects the pass and Execute does the sending, so the counts are
    // compared after Execute. BeginEffectApplication and EndEffectApplication enclose the part
    // whose states are put back.
    TEST_F(GfxEffectOnDX9, ExecutesBeginAPassOnceCommitChangesAndTheApplicationPutsStatesBack)
    {
        // A static switch that affects later effects too; it is turned off and the cached states
        // are reset at the end, once the effect has left its scope.
        eCGfxEffect::sEnableOptimization();
        {
            eCGfxEffect Effect;
            ASSERT_EQ(Effect.Create(g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect))), bEResult_Ok);
            eSGfxTechniqueDesc Technique;
            ASSERT_EQ(Effect.GetTechniqueDescription(0, Technique), bEResult_Ok);
            ASSERT_EQ(Effect.SetCurrentTechnique(Technique.m_pHandle), bEResult_Ok);
            ASSERT_EQ(Effect.BeginEffectApplication(), bEResult_Ok);
            // Clears what creation and BeginEffectApplication logged, so the counts below start
            // with the first Execute.
            d3d9::ClearCalls();

            ASSERT_EQ(Effect.SetCurrentPassNumber(1), bEResult_Ok);
            ASSERT_EQ(Effect.Execute(), bEResult_Ok);
            ASSERT_EQ(Effect.Execute(), bEResult_Ok); // unchanged: nothing sent
            EXPECT_EQ(Calls(d3d9::ECall::Effect_BeginPass), 1u);
            EXPECT_EQ(Calls(d3d9::ECall::Effect_CommitChanges), 0u);
            TSU32 u32Cull = 0;
            // Asks the Direct3D device directly, past the engine's cache, so the state is known to
            // have arrived.
            m_pD3D->GetRenderState(D3DRS_CULLMODE, &u32Cull);
            EXPECT_EQ(u32Cull, static_cast<TSU32>(D3DCULL_CW));

            // A parameter, then the same pass again: a commit.
            TSF32 arrTint[4] = {0.5f, 0.5f, 0.5f, 1};
            ASSERT_EQ(Effect.SetImmParameter(Effect.GetParameterByName("Tint"), arrTint, 0), bEResult_Ok);
            ASSERT_EQ(Effect.SetCurrentPassNumber(1), bEResult_Ok);
            ASSERT_EQ(Effect.Execute(), bEResult_Ok);
            EXPECT_EQ(Calls(d3d9::ECall::Effect_CommitChanges), 1u);
            EXPECT_EQ(Calls(d3d9::ECall::Effect_BeginPass), 1u);

            // A pass beyond the technique fails and is sent again next time.
            ASSERT_EQ(Effect.SetCurrentPassNumber(5), bEResult_Ok);
            EXPECT_EQ(Effect.Execute(), bEResult_False);
            EXPECT_EQ(Effect.Execute(), bEResult_False);
            // One BeginPass from pass 1 plus two failed attempts at pass 5 make three. The
            // unchanged second Execute would have sent nothing if the failed pass had been
            // remembered as sent.
            EXPECT_EQ(Calls(d3d9::ECall::Effect_BeginPass), 3u);

            ASSERT_EQ(Effect.EndEffectApplication(), bEResult_Ok);
            m_pD3D->GetRenderState(D3DRS_CULLMODE, &u32Cull);
            // CCW is the Direct3D 9 default that was in force before pass 1 set CW.
            EXPECT_EQ(u32Cull, static_cast<TSU32>(D3DCULL_CCW));
            m_pDevice->SetCachedPixelShader(nullptr);
            Effect.Destroy();
        }
        eCGfxEffect::sDisableOptimization();
        eCGfxEffect::sResetCachedStates();
    }

    // The floating-point environment a test sets before an effect
    // compilation: a trapping division by zero and rounding upwards, taken
    // back when the test ends.
    class CFloatEnvironment
    {
    public:
        // The old environment is saved before anything is changed. Flags already raised are
        // cleared before the trap is enabled, because on the x87 unit unmasking a pending
        // exception makes a following floating-point instruction trap.
        CFloatEnvironment()
        {
            std::fegetenv(&m_Saved);
            std::feclearexcept(FE_ALL_EXCEPT);
            feenableexcept(FE_DIVBYZERO);
            std::fesetround(FE_UPWARD);
        }
        ~CFloatEnvironment() { std::fesetenv(&m_Saved); }

        // Compares the whole mask, so an additional enabled exception counts as a change just as a
        // missing one does.
        static bool Unchanged() { return fegetexcept() == FE_DIVBYZERO && std::fegetround() == FE_UPWARD; }

    private:
        std::fenv_t m_Saved;
    };

    // Inside the scope no exception may trap; after it the trapping mask and the upward rounding
    // must be back, both on a normal exit and when an exception unwinds the scope.
    TEST(DX9FPUScope, MasksEveryExceptionInsideAndPutsTheEnvironmentBackOnEveryWayOut)
    {
        CFloatEnvironment Environment;
        {
            eCDX9FPUScope Scope;
            EXPECT_EQ(fegetexcept(), 0);
        }
        EXPECT_TRUE(CFloatEnvironment::Unchanged());
        try
        {
            eCDX9FPUScope Scope;
            // Thrown while Scope is alive, so only its destructor can put the environment back
            // before the check after the handler.
            throw std::runtime_error("out");
        }
        catch (std::runtime_error const &)
        {
        }
        EXPECT_TRUE(CFloatEnvironment::Unchanged());
    }

    // Provides one effect source for each outcome of compiling from a file. The plain files are
    // written before the data directory is mounted, the archive is created through the archive
    // manager afterwards.
    class DX9EffectCompile : public DX9DeviceTest
    {
    protected:
        void SetUp() override
        {
            DX9DeviceTest::SetUp();
            m_Sandbox.Write("data/fx/good.fx", g_pcEffect);
            m_Sandbox.Write("data/fx/bad.fx", "technique T\n{\n pass P { Sideways = 1; }\n}\n");
            // The explicit length of 14 keeps the bytes behind the embedded zero; built from the
            // bare literal the string would end after 9 characters.
            m_Sandbox.Write("data/fx/broken.fx", std::string("TESSLFLE\x01\x00\xFF\xFF\xFF\x7F", 14));
            ASSERT_TRUE(m_Sandbox.Mount(CEngineFileSandbox::DataMountList()));
            // An engine archive: its body starts after the header, so the
            // whole file's size cannot be read from there.
            eCArchiveFile File;
            ASSERT_TRUE(eCArchiveManager::GetInstance().CreateFileA(bCString("#K4:/data/fx/archive.fx"), File));
            ASSERT_TRUE(File.Open(bEArchiveFileAccessMode_Write));
            File.Write(g_pcEffect, static_cast<TSU32>(std::strlen(g_pcEffect)));
            // Closed before the tests open the same path for reading.
            ASSERT_TRUE(File.Close());
        }

        CEngineFileSandbox m_Sandbox;
    };

    // Runs the file compile over paths that differ in how far they get: not opened (10), read
    // short (4), rejected by the compiler (0) or compiled (1). The bare name "good.fx" must find
    // the same file as the full path.
    TEST_F(DX9EffectCompile, FilesGiveTenWhenMissingOrUnopenableAndFourWhenShort)
    {
        struct SCase
        {
            char const * m_pcPath;
            TSI32        m_iResult;
            bool         m_bCompiled;
            // Searched for within the error text. An empty string is found in any text, so those
            // rows make no demand on the messages.
            char const * m_pcErrors;
        };
        SCase const arrCases[] = {
            {"#K4:/data/fx/good.fx", 1, true, ""},
            {"good.fx", 1, true, ""},
            {"#K4:/data/fx/missing.fx", 10, false, ""},
            {"#K4:/data/fx/broken.fx", 10, false, ""},
            {"#K4:/data/fx/archive.fx", 4, false, ""},
            {"#K4:/data/fx/bad.fx", 0, false, "(source)(3): error: unknown state 'Sideways'"},
        };
        for (SCase const & Case : arrCases)
        {
            // Set up anew for each case, so the check after the call covers the early failures as
            // well as a full compilation.
            CFloatEnvironment                  Environment;
            eCGfxShared::eSGfxEffectFileSource Source;
            Source.m_strPath = Case.m_pcPath;
            // Both outputs start as non-null markers. The call has to overwrite them on failure
            // too, otherwise TextOf would follow an invalid pointer and the check for a compiled
            // result would be wrong.
            void * pErrors   = reinterpret_cast<void *>(1);
            void * pCompiled = reinterpret_cast<void *>(1);
            EXPECT_EQ(m_pDevice->CompileEffectFromFile(Source, &pErrors, &pCompiled), Case.m_iResult) << Case.m_pcPath;
            EXPECT_TRUE(CFloatEnvironment::Unchanged()) << Case.m_pcPath;
            EXPECT_EQ(pCompiled != nullptr, Case.m_bCompiled) << Case.m_pcPath;
            std::string const strErrors = TextOf(pErrors);
            EXPECT_NE(strErrors.find(Case.m_pcErrors), std::string::npos) << Case.m_pcPath << ": " << strErrors;
            if (!pCompiled)
                continue;
            // The compiled effect makes an effect.
            ID3DXBuffer * pBuffer = static_cast<ID3DXBuffer *>(pCompiled);
            eCAPIEffect * pEffect = nullptr;
            // CreateEffect accepts the compiled bytes in the same way as source text. The buffer
            // is kept until the call has read them.
            EXPECT_EQ(m_pDevice->CreateEffect(pBuffer->GetBufferPointer(), pBuffer->GetBufferSize(), &pEffect),
                      bEResult_Ok);
            if (pEffect)
                pEffect->Release();
            pBuffer->Release();
        }
    }

    // Separates the length given from the length of the text, and checks that error text appears
    // exactly when the result is 0.
    TEST_F(DX9EffectCompile, TextCompilesWithinItsLengthAndTheEnvironmentComesBack)
    {
        // The appended words are not valid effect syntax, so the compilation succeeds only if
        // reading stops at the given length.
        std::string const strText = std::string(g_pcEffect) + "this is not part of the effect";
        struct SCase
        {
            std::string m_strText;
            TSU32       m_u32Length;
            TSI32       m_iResult;
        };
        SCase const arrCases[] = {
            {strText, static_cast<TSU32>(std::strlen(g_pcEffect)), 1},
            {strText, static_cast<TSU32>(strText.size()), 0},
            // A length beyond the text reads no further than the text.
            {g_pcEffect, 0x7FFFFFFFu, 1},
            {"technique T { pass P { ZEnable = true } }", 41, 0},
        };
        for (SCase const & Case : arrCases)
        {
            CFloatEnvironment              Environment;
            eCGfxShared::eSGfxEffectSource Source;
            Source.m_strText   = Case.m_strText.c_str();
            Source.m_u32Length = Case.m_u32Length;
            void * pErrors     = nullptr;
            void * pCompiled   = nullptr;
            EXPECT_EQ(m_pDevice->CompileEffect(Source, &pErrors, &pCompiled), Case.m_iResult) << Case.m_u32Length;
            EXPECT_TRUE(CFloatEnvironment::Unchanged());
            EXPECT_EQ(pCompiled != nullptr, Case.m_iResult == 1);
            std::string const strErrors = TextOf(pErrors);
            EXPECT_EQ(strErrors.find("error") != std::string::npos, Case.m_iResult == 0) << strErrors;
            if (pCompiled)
                static_cast<ID3DXBuffer *>(pCompiled)->Release();
        }

        // Macros reach the preprocessor.
        eCGfxShared::eSGfxMacro        arrMacros[] = {{"STATE", "CullMode"}, {nullptr, nullptr}};
        eCGfxShared::eSGfxEffectSource Source;
        // STATE is no render state; the pass compiles only after the macro has turned it into
        // CullMode.
        Source.m_strText   = "technique T { pass P { STATE = CCW; } }";
        Source.m_u32Length = Source.m_strText.GetLength();
        Source.m_pMacros   = arrMacros;
        void * pCompiled   = nullptr;
        // The error output is optional: a null pointer is passed for it here.
        EXPECT_EQ(m_pDevice->CompileEffect(Source, nullptr, &pCompiled), bEResult_Ok);
        if (pCompiled)
            static_cast<ID3DXBuffer *>(pCompiled)->Release();
    }
} // namespace

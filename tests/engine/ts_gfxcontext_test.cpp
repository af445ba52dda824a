/*
 * Checks creation, reset and mode switching of the graphics context against a Direct3D that counts
 * and logs its calls and can be told to fail. A context is enumerated through the admin, handed to
 * the context admin, and then compared byte for byte with the copy that one recorded. A camera
 * serves as a probe for the cached states: an execute that sends no transforms means the cache was
 * believed, one that sends some means it was invalidated. The reset tests therefore need an
 * execute that fills the cache before the reset, with the optimisation switched on.
 */
#include "engine/components/gfx/ts_gfxcontext.h"
#include "tests/engine/ts_gfxadmintesting.h"

#include <functional>

#include "engine/components/gfx/ts_gfxcamera.h"
#include "engine/components/gfx/ts_gfxrecords.h"

namespace
{
    // Adds a camera to the admin fixture. It is a member, not a local, so that the helper below
    // and the tests look at the same cached matrices.
    class GfxContextTest : public GfxAdminTest
    {
    protected:
        void TearDown() override
        {
            // The camera goes first, while whatever the base fixture holds is still there. Destroy
            // also runs after tests that never created the camera.
            m_Camera.Destroy();
            GfxAdminTest::TearDown();
        }

        // A camera executed once more: how many transforms reached
        // Direct3D.
        TSU64 TransformsOfAnExecute()
        {
            // The counter keeps running through a test, so the difference isolates this one
            // execute. 0 means that the camera took its matrices as already sent.
            TSU64 const u64Before = d3d9::GetCallCount(d3d9::ECall::SetTransform);
            m_Camera.Execute();
            return d3d9::GetCallCount(d3d9::ECall::SetTransform) - u64Before;
        }

        // The samplers sent the maximum anisotropy after the last Direct3D
        // reset in the call log.
        static TSU32 AnisotropySentAfterReset(TSU32 a_u32Value)
        {
            // Argument 1 of a sampler call is the state and argument 2 its value. The sampler
            // index in argument 0 is not looked at, so 16 hits alone do not prove sixteen
            // different samplers. A log without a reset gives 0.
            TSU32 u32Count = 0;
            bool  bReset   = false;
            for (TSU32 i = 0; i < d3d9::GetCallLogSize(); ++i)
            {
                d3d9::SCallRecord const Call = d3d9::GetCallLogEntry(i);
                if (Call.m_enuCall == d3d9::ECall::Reset)
                {
                    // A further reset starts the count again: 16 calls, a reset and 3 calls give
                    // 3, not 19.
                    bReset   = true;
                    u32Count = 0;
                }
                else if (bReset && Call.m_enuCall == d3d9::ECall::SetSamplerState &&
                         Call.m_arrArgs[1] == D3DSAMP_MAXANISOTROPY && Call.m_arrArgs[2] == a_u32Value)
                    ++u32Count;
            }
            return u32Count;
        }

        eCGfxCamera m_Camera;
    };

    // memcmp also compares padding, if there is any, so a description rebuilt member by member may
    // differ although its values are equal. Both sides have to come from whole copies.
    bool SameBytes(eCGfxShared::eSGfxContextDesc const & a_Left, eCGfxShared::eSGfxContextDesc const & a_Right)
    {
        return std::memcmp(&a_Left, &a_Right, sizeof(a_Left)) == 0;
    }
} // namespace

TEST_F(GfxContextTest, CreateMakesTheDeviceFromTheContextAndRecordsAByteIdenticalCopy)
{
    // The mode has to be there before the admin is created for the enumeration to find it. It is
    // expected as the last context, hence the index count - 1, and the width check below stops the
    // test if another mode comes last.
    d3d9::AddMode(0, Mode(1600, 900));
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    TSU32 u32Count = 0;
    Admin().GetContextCount(u32Count);
    ASSERT_EQ(Admin().EnumContext(u32Count - 1, m_Context), bEResult_Ok);
    ASSERT_EQ(m_Context.m_ModeDesc.m_u32Width, 1600u);

    G::eSGfxContextDesc Recorded;
    EXPECT_EQ(Contexts().GetContextDescription(Recorded), bEResult_Ok); // also before any device
    // Without this difference beforehand, the equality after Create would prove nothing.
    EXPECT_FALSE(SameBytes(Recorded, m_Context));

    ASSERT_EQ(Contexts().Create(m_Context, Window(), G::eEContextCreate_HardwareVertexProcessing, false,
                                G::eEMultiSample_None, G::eEDepthFormat_D16),
              bEResult_Ok);
    ASSERT_NE(eCGfxContextAdmin::sGetAPIDevice(), nullptr);
    EXPECT_EQ(Contexts().GetContextDescription(Recorded), bEResult_Ok);
    EXPECT_TRUE(SameBytes(Recorded, m_Context));

    // The start parameters: window, behaviour, windowed, then the context's
    // mode and the depth format.
    IDirect3DDevice9 * pD3D = d3d9::GetLiveDevice();
    ASSERT_NE(pD3D, nullptr);
    D3DDEVICE_CREATION_PARAMETERS Creation = {};
    pD3D->GetCreationParameters(&Creation);
    EXPECT_EQ(Creation.AdapterOrdinal, m_Context.m_u32Adapter);
    EXPECT_EQ(Creation.hFocusWindow, Window());
    EXPECT_EQ(Creation.BehaviorFlags, D3DCREATE_HARDWARE_VERTEXPROCESSING);
    // The parameters are read from a static member of the test device, so they show what was
    // passed when the device was made, not what the context description says.
    D3DPRESENT_PARAMETERS const & Presentation = eCTestDX9Device::ms_PresentationParameters;
    EXPECT_EQ(Presentation.BackBufferWidth, 1600u);
    EXPECT_EQ(Presentation.BackBufferHeight, 900u);
    EXPECT_EQ(Presentation.BackBufferFormat, D3DFMT_X8R8G8B8);
    // Direct3D takes a refresh rate other than 0 for full-screen devices only, so this value
    // belongs together with Windowed being 0, which comes from the false passed to Create.
    EXPECT_EQ(Presentation.FullScreen_RefreshRateInHz, 60u);
    EXPECT_EQ(Presentation.Windowed, 0);
    EXPECT_EQ(Presentation.AutoDepthStencilFormat, D3DFMT_D16);

    // A second device would replace the one every graphics object holds.
    eCAPIDevice * pDevice = eCGfxContextAdmin::sGetAPIDevice();
    // Windowed mode and depth format differ from the first call, so the refusal depends on the
    // existing device and not on equal arguments.
    EXPECT_EQ(Contexts().Create(m_Context, Window(), G::eEContextCreate_HardwareVertexProcessing, true,
                                G::eEMultiSample_None, G::eEDepthFormat_D24S8),
              bEResult_False);
    EXPECT_EQ(eCGfxContextAdmin::sGetAPIDevice(), pDevice);
    // Still 1: the second Create was turned away before it reached Direct3D, not made and then
    // dropped.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::D3D_CreateDevice), 1u);
}

TEST_F(GfxContextTest, CreateFailsWithoutAnInstanceOrWhenNoDeviceIsMade)
{
    // No instance: the graphics admin was not created.
    G::eSGfxContextDesc Context = {};
    // Filled by hand, because EnumContext belongs to the admin that this part does without. The
    // mode has a real size, so the refusal does not come from an empty description.
    Context.m_ModeDesc          = {640, 480, 60, 22};
    EXPECT_EQ(Contexts().Create(Context, Window(), G::eEContextCreate_HardwareVertexProcessing, true,
                                G::eEMultiSample_None, G::eEDepthFormat_D24S8),
              bEResult_False);
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::D3D_CreateDevice), 0u);
    // Destroy follows a Create that failed, and the same object is then used for the second
    // attempt.
    Contexts().Destroy();

    // The instance exists but Direct3D refuses the device: judged by the
    // device pointer, 0, and the recorded context stays as it was.
    ASSERT_EQ(Admin().Create(G::eEAPIType_DX9), bEResult_Ok);
    ASSERT_EQ(Admin().EnumContext(0, m_Context), bEResult_Ok);
    G::eSGfxContextDesc Before;
    Contexts().GetContextDescription(Before);
    // Set directly before Create, so that the failure meets this device creation and nothing
    // earlier.
    d3d9::FailNext(d3d9::ECall::D3D_CreateDevice, D3DERR_NOTAVAILABLE);
    EXPECT_EQ(Contexts().Create(m_Context, Window(), G::eEContextCreate_HardwareVertexProcessing, true,
                                G::eEMultiSample_None, G::eEDepthFormat_D24S8),
              bEResult_False);
    EXPECT_EQ(eCGfxContextAdmin::sGetAPIDevice(), nullptr);
    G::eSGfxContextDesc Recorded;
    Contexts().GetContextDescription(Recorded);
    EXPECT_TRUE(SameBytes(Recorded, Before));
    // Needed beside the check above: if Before already equalled m_Context, a wrongly recorded
    // context would go unnoticed.
    EXPECT_FALSE(SameBytes(Recorded, m_Context));
}

TEST_F(GfxContextTest, WithoutADeviceEveryDeviceOperationAnswersZero)
{
    G::eSGfxContextDesc             Context = {};
    // Starts as true so that a query which writes false before it fails is noticed. The three
    // queries share it, and it is checked once after the loop.
    bool                            bAnswer = true;
    G::eSGfxLayersDesc              Layers;
    // Wrapped in functions without parameters, so that operations with different signatures run
    // through one loop. The index in the message names the one that failed.
    std::function<bEResult()> const arrOperations[] = {
        [&] { return Contexts().ToggleNewMode(true, G::eEMultiSample_None, G::eEDepthFormat_D24S8, Context); },
        [&] { return Contexts().Reset(); },
        [&] { return Contexts().IsResetNecessary(bAnswer); },
        [&] { return Contexts().IsResetNeeded(bAnswer); },
        [&] { return Contexts().IsDeviceNotReset(bAnswer); },
        [&] { return Contexts().CheckDeviceFormat(Layers, true); },
    };
    for (std::size_t i = 0; i < std::size(arrOperations); ++i)
        EXPECT_EQ(arrOperations[i](), bEResult_False) << "operation " << i;
    EXPECT_TRUE(bAnswer);
    // The optimisation switches still work without a device.
    EXPECT_EQ(Contexts().SetInternalOptimization(G::eEITLOptimization_All), bEResult_Ok);
    // Starts at a value other than the expected one, so the All below has to come from the getter.
    G::eEITLOptimization enuMode = G::eEITLOptimization_None;
    EXPECT_EQ(Contexts().GetInternalOptimization(enuMode), bEResult_Ok);
    EXPECT_EQ(enuMode, G::eEITLOptimization_All);
}

TEST_F(GfxContextTest, ResetAndModeSwitchInvalidateTheCachedStatesAndSendTheUserFilterAgain)
{
    struct SCase
    {
        char const *          m_pcName;
        std::function<bool()> m_fnReset;
    };
    G::eSGfxContextDesc Other;
    // Both cases run one after the other on the same device and camera. The mode switch has to
    // stay last, because the final check expects Other as the recorded context.
    SCase const         arrCases[] = {
                {"reset", [] { return Contexts().Reset() == bEResult_Ok; }},
                {"mode switch",
                 [&] {
             return Contexts().ToggleNewMode(true, G::eEMultiSample_None, G::eEDepthFormat_D24S8, Other) == bEResult_Ok;
         }},
    };
    CreateDevice();
    ASSERT_EQ(Admin().EnumContext(1, Other), bEResult_Ok);
    ASSERT_EQ(m_Camera.Create(), bEResult_Ok);
    // The classes' redundant-state elimination on.
    Contexts().SetInternalOptimization(G::eEITLOptimization_Objects);
    // The level 2 given here reaches the samplers as a maximum anisotropy of 4, which is the value
    // looked for after each reset.
    ASSERT_EQ(Mixer().SetUserTextureFilter(G::eETexFilter_Anisotropic, 2), bEResult_Ok);
    // This first execute also fills the cache. Without it the first round would begin with unsent
    // matrices and its check for 0 would fail.
    EXPECT_GT(TransformsOfAnExecute(), 0u);
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        EXPECT_EQ(TransformsOfAnExecute(), 0u); // unchanged: skipped
        // Has to come before the reset. With the first round's log left in place, a mode switch
        // that sent nothing would still find the sixteen calls of the round before.
        d3d9::ClearCalls();
        ASSERT_TRUE(Case.m_fnReset());
        // The user filter went to all sixteen samplers again, after the
        // device's own reset ...
        EXPECT_EQ(AnisotropySentAfterReset(4), 16u);
        // The count above does not tell samplers apart. Reading each one back shows that none was
        // missed while another was sent twice.
        for (TSU32 s = 0; s < 16; ++s)
            EXPECT_EQ(SamplerState(s, D3DSAMP_MAXANISOTROPY), 4u) << "sampler " << s;
        // ... and the unchanged camera is sent in full once more.
        EXPECT_GT(TransformsOfAnExecute(), 0u);
    }
    G::eSGfxContextDesc Recorded;
    Contexts().GetContextDescription(Recorded);
    EXPECT_TRUE(SameBytes(Recorded, Other));
}

TEST_F(GfxContextTest, AFailingModeSwitchKeepsTheContextAndTheCachesStayInvalidated)
{
    CreateDevice();
    G::eSGfxContextDesc Other;
    ASSERT_EQ(Admin().EnumContext(2, Other), bEResult_Ok);
    ASSERT_EQ(m_Camera.Create(), bEResult_Ok);
    Contexts().SetInternalOptimization(G::eEITLOptimization_Objects);
    ASSERT_EQ(Mixer().SetUserTextureFilter(G::eETexFilter_Anisotropic, 4), bEResult_Ok);
    // Fills the cache, so that transforms sent by the later execute can only come from an
    // invalidation.
    m_Camera.Execute();

    d3d9::FailNext(d3d9::ECall::Reset, D3DERR_DEVICELOST);
    // Taken before the switch, so that the comparison below covers sampler calls made at any point
    // of the failed attempt.
    TSU64 const u64Samplers = d3d9::GetCallCount(d3d9::ECall::SetSamplerState);
    EXPECT_EQ(Contexts().ToggleNewMode(true, G::eEMultiSample_None, G::eEDepthFormat_D24S8, Other), bEResult_False);
    G::eSGfxContextDesc Recorded;
    Contexts().GetContextDescription(Recorded);
    EXPECT_TRUE(SameBytes(Recorded, m_Context));
    // The filter follows a successful reset only. In the test above the same call sends it to
    // sixteen samplers, here the count does not move.
    EXPECT_EQ(d3d9::GetCallCount(d3d9::ECall::SetSamplerState), u64Samplers); // the filter was not sent
    // The camera's class was invalidated before the switch was tried.
    EXPECT_GT(TransformsOfAnExecute(), 0u);
}

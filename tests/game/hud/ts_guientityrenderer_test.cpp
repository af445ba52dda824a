// The GUI entity renderer: its queue (a message needs an entity and the
// switch for entity names), the projection of a message onto the screen
// and the draw log of a frame on a recording device with monospace
// metrics (7 pixels a character, 12 a line): four outline draws, then the
// text, both colours scaled by the message's alpha.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/components/gfx/ts_gfxmixer.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_dynamicentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "game/hud/ts_guientityrenderer.h"
#include "tests/engine/ts_enginetesting.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/winframe/ts_guitesting.h"

// Checks the two conditions of AddScreenMessage. The renderer is a shared instance, so the test
// clears its queue at both ends and puts the names switch back.
TEST(GuiEntityRenderer, MessagesNeedAnEntityAndTheNamesSwitch)
{
    gCGUIEntityRenderer * pRenderer = gCGUIEntityRenderer::GetInstance();
    pRenderer->Destroy();
    // Read after Destroy, which itself turns the names on.
    TSBool const bNames  = pRenderer->GetRenderEntityNames();
    auto *       pEntity = new eCDynamicEntity;
    pEntity->Create();

    struct SCase
    {
        char const * m_pcName;
        eCEntity *   m_pEntity;
        TSBool       m_bNames;
        TSBool       m_bQueued;
    };
    // One condition is broken at a time: the second row has the switch on but no entity, the third
    // an entity but the switch off.
    SCase const arrCases[] = {
        {"an entity with names on is queued", pEntity, TSTrue, TSTrue},
        {"no entity is refused", nullptr, TSTrue, TSFalse},
        {"names off refuse everything", pEntity, TSFalse, TSFalse},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Has to come before the switch is set: Destroy turns the names back on and would undo the
        // row that needs them off.
        pRenderer->Destroy();
        pRenderer->SetRenderEntityNames(Case.m_bNames);
        EXPECT_EQ(pRenderer->AddScreenMessage(Case.m_pEntity, bCVector(1, 2, 3), bCVector(0, 10, 0),
                                              bCUnicodeString(u"Name"), TSFalse, 0xFFFFFFFF, 1.0f),
                  Case.m_bQueued);
        // The return value and the queue must agree, so a refused message may not leave an entry
        // behind.
        EXPECT_EQ(pRenderer->GetQueuedMessages().size(), Case.m_bQueued ? 1u : 0u);
    }
    pRenderer->Destroy();
    EXPECT_TRUE(pRenderer->GetQueuedMessages().empty());
    pRenderer->SetRenderEntityNames(bNames);
    pEntity->Destroy();
    pEntity->ReleaseReference();
}

namespace
{
    // One DrawTextW the renderer made.
    struct SEntityTextDraw
    {
        std::u16string m_strText;
        tagRECT        m_Rect;
        TSU32          m_u32Colour;
        TSU32          m_u32Format;
    };

    // Records the wide text draws. The using declaration keeps the base's other DrawTextW
    // overloads visible, which the override below would otherwise hide.
    class CEntityRendererDevice : public eCGuiDevice2
    {
    public:
        using eCGuiDevice2::DrawTextW;
        void DrawTextW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32 a_u32Colour,
                       TSU32 a_u32Format, TSU32) override
        {
            // The text is copied by its length, as it need not end in a zero. The length must
            // therefore be a real character count: -1 would become a huge size and make the string
            // constructor throw.
            m_arrDraws.push_back(
                {std::u16string(a_pText, static_cast<std::size_t>(a_iLength)), *a_pRect, a_u32Colour, a_u32Format});
        }
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect, TSU32,
                            TSU32) override
        {
            TSI32 iCount = 0;
            // Stops at the given length or at a zero, whichever comes first; a null text measures
            // as empty.
            while (a_pText && iCount < a_iLength && a_pText[iCount])
                ++iCount;
            // Left and top belong to the caller and are kept; "Name" gives 4 * 7 = 28 for the
            // width.
            a_pRect->right  = a_pRect->left + 7 * iCount;
            a_pRect->bottom = a_pRect->top + 12;
            return 12;
        }
        std::vector<SEntityTextDraw> m_arrDraws;
    };

    // The renderer on the GUI module's recording device, an 800 × 600
    // camera with identity view and projection (the screen point of
    // (x, y) is (400 + 400 x, 300 − 300 y)) and one geometry entity.
    class GuiEntityRendererDraw : public CWinframeGuiTest
    {
    protected:
        // The application and the GUI module must exist before the device and the camera can be
        // attached to them. The renderer outlives single tests, so it is reset last, to start
        // without a font or queued messages.
        void SetUp() override
        {
            CWinframeGuiTest::SetUp();
            m_pApplication = std::make_unique<eCTestApplication>();
            eCTestApplication::SetInitialised(TSTrue);
            m_pGui    = std::make_unique<eCGuiModule2>();
            m_pDevice = std::make_unique<CEntityRendererDevice>();
            // The module gets a plain pointer while the fixture stays the owner; TearDown takes
            // the pointer back before the device goes.
            m_pGui->SetGuiDevice(m_pDevice.get());
            m_pCamera                           = new eCCameraBase;
            m_pCamera->AccessScreen()           = bCRect(0, 0, 800, 600);
            m_pCamera->AccessViewMatrix()       = bCMatrix::GetIdentity();
            m_pCamera->AccessProjectionMatrix() = bCMatrix::GetIdentity();
            m_pApplication->SetCurrentCamera(m_pCamera);
            m_pEntity = new eCDynamicEntity;
            m_pEntity->Create();
            Renderer().Destroy();
        }
        void TearDown() override
        {
            // Goes first, while the device is still attached, because Destroy removes the renderer
            // from that device's list of callbacks.
            Renderer().Destroy();
            m_pEntity->Destroy();
            m_pEntity->ReleaseReference();
            // Detached before its reference is dropped, so the application is not left pointing at
            // a released camera.
            m_pApplication->SetCurrentCamera(nullptr);
            m_pCamera->ReleaseReference();
            m_pGui->SetGuiDevice(nullptr);
            m_pDevice.reset();
            m_pGui.reset();
            m_pApplication.reset();
            CWinframeGuiTest::TearDown();
        }

        static gCGUIEntityRenderer & Renderer() { return *gCGUIEntityRenderer::GetInstance(); }

        // Queues a message for the fixture's entity and insists that it was accepted, so the names
        // switch must be on. An ASSERT in a helper leaves only the helper; the calling test goes
        // on.
        void Queue(char16_t const * a_pText, bCVector const & a_vecPoint, bCVector const & a_vecOffset,
                   TSU32 a_u32Colour, TSF32 a_fAlpha)
        {
            ASSERT_TRUE(Renderer().AddScreenMessage(m_pEntity, a_vecPoint, a_vecOffset, bCUnicodeString(a_pText),
                                                    TSTrue, a_u32Colour, a_fAlpha));
        }

        std::unique_ptr<eCTestApplication>     m_pApplication;
        std::unique_ptr<eCGuiModule2>          m_pGui;
        std::unique_ptr<CEntityRendererDevice> m_pDevice;
        eCCameraBase *                         m_pCamera = nullptr;
        eCDynamicEntity *                      m_pEntity = nullptr;
    };
} // namespace

TEST_F(GuiEntityRendererDraw, CreateTakesAFontAndRegistersWithTheDevice)
{
    // The font exists only between Create and Destroy, which is why the drawing tests call Create
    // first.
    EXPECT_EQ(Renderer().GetFont(), nullptr);
    EXPECT_TRUE(Renderer().Create());
    EXPECT_NE(Renderer().GetFont(), nullptr) << "the system font stands in for a missing FNT_FOCUS";
    auto const & arrCallbacks = m_pDevice->GetDrawCallbacks();
    ASSERT_EQ(arrCallbacks.size(), 1u);
    // The cast gives the address of the callback base, which can differ from the address of the
    // renderer itself.
    EXPECT_EQ(arrCallbacks[0], static_cast<eIGuiDrawCallback *>(&Renderer()));
    // Being registered twice would run the frame hook twice for each frame.
    EXPECT_TRUE(Renderer().Create()) << "a second start registers once";
    EXPECT_EQ(m_pDevice->GetDrawCallbacks().size(), 1u);

    // Turned off just to show that Destroy turns it on again.
    Renderer().SetRenderEntityNames(TSFalse);
    Renderer().Destroy();
    EXPECT_TRUE(m_pDevice->GetDrawCallbacks().empty());
    EXPECT_EQ(Renderer().GetFont(), nullptr);
    EXPECT_TRUE(Renderer().GetRenderEntityNames()) << "names are on again";
}

TEST_F(GuiEntityRendererDraw, AFrameDrawsTheOutlineThenTheTextAndForgetsTheQueue)
{
    ASSERT_TRUE(Renderer().Create());
    // Half alpha, so the colours below show the scaling: 255 * 0.5 = 127.5 is cut to 0x7F.
    Queue(u"Name", bCVector(0, 0, 0), bCVector(0, 0, 0), 0xFFFFFFFF, 0.5f);
    ASSERT_TRUE(Renderer().DrawScreenMessages(m_pDevice.get(), nullptr));

    // "Name": 28 × 12, centred on (400, 300) and sitting on it.
    struct SDraw
    {
        TSI32 m_iLeft;
        TSI32 m_iTop;
        TSU32 m_u32Colour;
    };
    // The text's left is 400 - 28 / 2 = 386 and its top 300 - 12 = 288. The outline is the same
    // text moved one pixel along each diagonal, starting at the upper left and going clockwise. It
    // is black, and only its alpha follows the message.
    SDraw const arrExpected[] = {
        {385, 287, 0x7F000000}, {387, 287, 0x7F000000}, {387, 289, 0x7F000000},
        {385, 289, 0x7F000000}, {386, 288, 0x7FFFFFFF},
    };
    // An ASSERT, since the loop below reads the recorded draws by index.
    ASSERT_EQ(m_pDevice->m_arrDraws.size(), std::size(arrExpected));
    // The order is part of the check: the text has to come last, or the outline would cover it.
    for (std::size_t i = 0; i < std::size(arrExpected); ++i)
    {
        SEntityTextDraw const & Draw = m_pDevice->m_arrDraws[i];
        SCOPED_TRACE("draw " + std::to_string(i));
        EXPECT_TRUE(Draw.m_strText == u"Name");
        EXPECT_EQ(Draw.m_Rect.left, arrExpected[i].m_iLeft);
        EXPECT_EQ(Draw.m_Rect.top, arrExpected[i].m_iTop);
        EXPECT_EQ(Draw.m_Rect.right - Draw.m_Rect.left, 28);
        EXPECT_EQ(Draw.m_Rect.bottom - Draw.m_Rect.top, 12);
        EXPECT_EQ(Draw.m_u32Colour, arrExpected[i].m_u32Colour);
        EXPECT_EQ(Draw.m_u32Format, 0x10000000u);
    }
    EXPECT_TRUE(Renderer().GetQueuedMessages().empty());
    m_pDevice->m_arrDraws.clear();
    // A frame with an empty queue still counts as a success; false is kept for a frame that cannot
    // draw.
    EXPECT_TRUE(Renderer().DrawScreenMessages(m_pDevice.get(), nullptr));
    EXPECT_TRUE(m_pDevice->m_arrDraws.empty()) << "a message is drawn in one frame only";
}

TEST_F(GuiEntityRendererDraw, TheTextSitsCentredOnItsScreenPoint)
{
    ASSERT_TRUE(Renderer().Create());
    struct SCase
    {
        char const *     m_pcName;
        char16_t const * m_pText;
        bCVector         m_vecPoint;
        bCVector         m_vecOffset;
        bCRect           m_Expected;
    };
    // The offset row lands at 400 + 0.5 * 400 = 600 and 300 + 0.5 * 300 = 450, so the text starts
    // at 586 and ends at 450. In the third row 400.9 becomes 400 and half of 21 becomes 10, giving
    // 390. In the last row half of 7 is cut to 3, so the left is -3, where rounding down would
    // give -4; positions off the screen are not clamped.
    SCase const arrCases[] = {
        {"the centre", u"Name", bCVector(0, 0, 0), bCVector(0, 0, 0), bCRect(386, 288, 414, 300)},
        {"the offset moves it in view space", u"Name", bCVector(0, 0, 0), bCVector(0.5f, -0.5f, 0),
         bCRect(586, 438, 614, 450)},
        {"the point is truncated toward zero", u"Abc", bCVector(0.00225f, 0, 0), bCVector(0, 0, 0),
         bCRect(390, 288, 411, 300)},
        {"half an odd width rounds toward zero", u"A", bCVector(-1, 1, 0), bCVector(0, 0, 0), bCRect(-3, -12, 4, 0)},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        bCRect Rect(0, 0, 0, 0);
        // Starts at a value the call should not return, so the 0 expected below must have been
        // written.
        TSF32  fDepth = -1.0f;
        EXPECT_TRUE(Renderer().CalcTextRect(m_pDevice.get(), bCMatrix::GetIdentity(), Case.m_vecPoint, Case.m_vecOffset,
                                            bCUnicodeString(Case.m_pText), Rect, fDepth));
        EXPECT_EQ(Rect.GetLeft(), Case.m_Expected.GetLeft());
        EXPECT_EQ(Rect.GetTop(), Case.m_Expected.GetTop());
        EXPECT_EQ(Rect.GetRight(), Case.m_Expected.GetRight());
        EXPECT_EQ(Rect.GetBottom(), Case.m_Expected.GetBottom());
        EXPECT_EQ(fDepth, 0.0f);
    }
    // The entity's world matrix moves the point before the view.
    bCMatrix matWorld = bCMatrix::GetIdentity();
    // The last row of the matrix holds the translation: x = 0.5 moves the screen point to 600, and
    // z = 0.25 comes back unchanged as the depth under the identity view and projection.
    matWorld(3, 0)    = 0.5f;
    matWorld(3, 2)    = 0.25f;
    bCRect Rect(0, 0, 0, 0);
    TSF32  fDepth = 0.0f;
    Renderer().CalcTextRect(m_pDevice.get(), matWorld, bCVector(0, 0, 0), bCVector(0, 0, 0), bCUnicodeString(u"Name"),
                            Rect, fDepth);
    EXPECT_EQ(Rect.GetLeft(), 586);
    EXPECT_EQ(fDepth, 0.25f);
}

TEST_F(GuiEntityRendererDraw, WhatIsNotDrawn)
{
    // Without a font nothing is drawn and the frame's messages are dropped:
    // frames that cannot draw do not pile their messages up.
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        Queue(u"Name", bCVector(0, 0, 0), bCVector(0, 0, 0), 0xFFFFFFFF, 1.0f);
        // No font has been created since SetUp, so drawing fails. The queue is still emptied each
        // time, as it would otherwise hold three messages by the last round.
        EXPECT_FALSE(Renderer().DrawScreenMessages(m_pDevice.get(), nullptr)) << iFrame;
        EXPECT_TRUE(Renderer().GetQueuedMessages().empty()) << iFrame;
    }
    EXPECT_TRUE(m_pDevice->m_arrDraws.empty());

    // Without the graphics admin the frame hook draws nothing, and drops
    // the frame's messages as well.
    ASSERT_TRUE(Renderer().Create());
    Queue(u"Name", bCVector(0, 0, 0), bCVector(0, 0, 0), 0xFFFFFFFF, 1.0f);
    Renderer().OnBeginFrame(m_pDevice.get(), nullptr);
    EXPECT_TRUE(m_pDevice->m_arrDraws.empty());
    EXPECT_TRUE(Renderer().GetQueuedMessages().empty());

    // An empty text draws nothing, not even the outline; turning the names
    // off keeps what is queued already; alpha 1 keeps the colours.
    Renderer().BeginFrame();
    // An empty text is accepted into the queue, as Queue asserts; it is skipped only when the
    // frame is drawn.
    Queue(u"", bCVector(0, 0, 0), bCVector(0, 0, 0), 0xFFFFFFFF, 1.0f);
    Queue(u"B", bCVector(0, 0, 0), bCVector(0, 0, 0), 0x80102030, 1.0f);
    // The switch is read when a message is added, not when it is drawn, so "B" still appears.
    Renderer().SetRenderEntityNames(TSFalse);
    EXPECT_TRUE(Renderer().DrawScreenMessages(m_pDevice.get(), nullptr));
    // Four outline draws and one text draw, all from "B".
    ASSERT_EQ(m_pDevice->m_arrDraws.size(), 5u);
    EXPECT_TRUE(m_pDevice->m_arrDraws[0].m_strText == u"B");
    // The outline takes its alpha from the message's alpha of 1.0 and not from the colour, so it
    // is fully opaque although the text below has alpha 0x80.
    EXPECT_EQ(m_pDevice->m_arrDraws[0].m_u32Colour, 0xFF000000u);
    EXPECT_EQ(m_pDevice->m_arrDraws[4].m_u32Colour, 0x80102030u);
}

namespace
{
    // Records the mixer's depth state at every draw.
    class CEntityRendererDepthDevice : public CEntityRendererDevice
    {
    public:
        using CEntityRendererDevice::DrawTextW;
        // Reads the depth state from the shared mixer at the moment of the draw, then passes the
        // call on so that the text is recorded as before. The mixer must therefore exist before
        // this device is drawn to.
        void DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                       TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Unused) override
        {
            eCGfxShared::eEMasterWrite   enuWrite = eCGfxShared::eEMasterWrite_None;
            eCGfxShared::eEMasterCmpFunc enuTest  = eCGfxShared::eEMasterCmpFunc_None;
            eCGfxMixerAdmin::GetInstance()->GetMasterDepthWrite(enuWrite);
            eCGfxMixerAdmin::GetInstance()->GetMasterDepthTesting(enuTest);
            m_arrDepthStates.push_back({static_cast<TSI32>(enuWrite), static_cast<TSI32>(enuTest)});
            CEntityRendererDevice::DrawTextW(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32Format,
                                             a_u32Unused);
        }
        std::vector<std::pair<TSI32, TSI32>> m_arrDepthStates;
    };
} // namespace

TEST_F(GuiEntityRendererDraw, TheFrameHookSetsTheDepthStateForTheTextsAndRestoresIt)
{
    // The graphics admin with a device, as the application's start-up makes it.
    d3d9::ResetSystem();
    eCTestGfxAdmin &              Admin = g_TestGfxAdmin();
    eCGfxShared::eSGfxContextDesc Context{};
    eCGfxShared::eEMasterWrite    enuWrite = eCGfxShared::eEMasterWrite_None;
    eCGfxShared::eEMasterCmpFunc  enuTest  = eCGfxShared::eEMasterCmpFunc_None;
    // The steps build on one another: the admin is created first, then a context is described and
    // created, and the mixer follows. ASSERTs stop the test at the first failed step.
    ASSERT_EQ(Admin.Create(eCGfxShared::eEAPIType_DX9), bEResult_Ok);
    ASSERT_EQ(Admin.EnumContext(0, Context), bEResult_Ok);
    // The window handle is an invented number that stands for no real window.
    ASSERT_EQ(Admin.GetAccessToContext().Create(Context, reinterpret_cast<HWND>(0x4321),
                                                eCGfxShared::eEContextCreate_HardwareVertexProcessing, true,
                                                eCGfxShared::eEMultiSample_None, eCGfxShared::eEDepthFormat_D24S8),
              bEResult_Ok);
    ASSERT_EQ(Admin.GetAccessToMixer().Create(), bEResult_Ok);
    eCGfxMixerAdmin & Mixer = Admin.GetAccessToMixer();
    // The recording device and the code under test look the mixer up through GetInstance, so it
    // has to be the very one configured here.
    ASSERT_EQ(eCGfxMixerAdmin::GetInstance(), &Mixer);
    // Both values differ from those expected during the draws, so a hook that never changes the
    // state fails, and so does one that never restores it.
    Mixer.SetMasterDepthWrite(eCGfxShared::eEMasterWrite_Off);
    Mixer.SetMasterDepthTesting(static_cast<eCGfxShared::eEMasterCmpFunc>(8));
    bCMatrix matView = bCMatrix::GetIdentity();
    // One odd entry makes this view differ from the identity, so a hook that left an identity
    // matrix behind would be noticed.
    matView(3, 1)    = 42.0f;
    Mixer.SetViewMatrix(matView);

    CEntityRendererDepthDevice Device;
    // Exchanged before Create, because Create registers the renderer with whichever device the GUI
    // module has at that time.
    m_pGui->SetGuiDevice(&Device);
    ASSERT_TRUE(Renderer().Create());
    Queue(u"Name", bCVector(0, 0, 0), bCVector(0, 0, 0), 0xFFFFFFFF, 1.0f);
    Renderer().OnBeginFrame(&Device, nullptr);
    // Guards the loop below, which would pass without checking anything if nothing had been drawn.
    ASSERT_EQ(Device.m_arrDepthStates.size(), 5u);
    for (auto const & State : Device.m_arrDepthStates)
        EXPECT_EQ(State, (std::pair<TSI32, TSI32>(2, 4))) << "write on, test less-or-equal while drawing";
    // Read once the hook has returned, to compare the restored state with the one set at the
    // start.
    Mixer.GetMasterDepthWrite(enuWrite);
    Mixer.GetMasterDepthTesting(enuTest);
    EXPECT_EQ(enuWrite, eCGfxShared::eEMasterWrite_Off);
    EXPECT_EQ(static_cast<TSI32>(enuTest), 8);
    bCMatrix matAfter;
    Mixer.GetViewMatrix(matAfter);
    EXPECT_EQ(matAfter, matView) << "the view comes back";

    // Unregisters the renderer while the local device is still attached. The fixture's device is
    // put back next, because the local one dies at the end of this test and TearDown still uses
    // the GUI module.
    Renderer().Destroy();
    m_pGui->SetGuiDevice(m_pDevice.get());
    Admin.Destroy();
    d3d9::ResetSystem();
    g_ReleaseTestGfxAdmin();
}

// The entity debug view on a recording drawing context (eight pixels a
// character, sixteen a line), with a camera at the origin looking down -Z
// onto a 1024 x 768 screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/math/ts_matrix.h"
#include "corekit/ts_rkunknown.h"
#include "engine/components/scene/entity/ts_geometryentity.h"
#include "engine/components/scene/ts_camerabase.h"
#include "engine/core/ts_debugmodule.h"
#include "game/hud/ts_entitydebugstatic2.h"
#include "tests/game/hud/ts_hudfixture.h"
#include "tests/panelkit/ts_recordingdevice.h"

namespace
{
    // One recorded DrawTextA call. The rectangle and the text are copies, so the entry stays valid
    // after the view reuses its buffers.
    struct SDebugText
    {
        bCRect      m_Rect;
        std::string m_strText;
        TSU32       m_u32Colour;
        TSU32       m_u32Format;
    };

    // A geometry entity that keeps its name itself (no scene needed).
    class CNamedGeometry : public eCGeometryEntity
    {
    public:
        bCString         m_strName;
        bCString const & GetName() const override { return m_strName; }
    };

    // Stands in for the real drawing context: it answers measuring calls with fixed metrics and
    // logs narrow text draws in call order. Rectangles and images are accepted but leave no trace,
    // so a test can judge text only.
    class CRecordingDC : public CRKUnknown, public IRKGuiDC2
    {
    public:
        std::vector<SDebugText> m_arrTexts;

        IRKGuiDevice2 * GetDevice() override { return nullptr; }
        TSI32           CalcFontHeight(IRKGuiFont2 *, TSU32) override { return 16; }
        TSI32           CalcCharWidth(IRKGuiFont2 *, TSU32) override { return 8; }
        // The length argument is ignored: the text is measured up to its terminating zero.
        TSI32           CalcTextWidthA(IRKGuiFont2 *, char const * a_pcText, TSI32) override { return Width(a_pcText); }
        TSI32           CalcTextWidthW(IRKGuiFont2 *, TSWChar const *, TSI32) override { return 0; }
        // Fills in right and bottom from the left and top the caller passes, so those two must be
        // set before the call. "Guard" at left 579 gets right 579 + 5 * 8 = 619.
        TSI32 CalcTextRectA(IRKGuiFont2 *, char const * a_pcText, TSI32, tagRECT * a_pRect, TSU32, TSU32) override
        {
            a_pRect->right  = a_pRect->left + Width(a_pcText);
            a_pRect->bottom = a_pRect->top + 16;
            return 16;
        }
        TSI32 CalcTextRectW(IRKGuiFont2 *, TSWChar const *, TSI32, tagRECT *, TSU32, TSU32) override { return 0; }
        bool  DrawRect(bCRect const *, TSU32) override { return true; }
        bool  DrawImage(IRKGuiBitmap2 *, bCRect const *, TSU32) override { return true; }
        bool  DrawImage(IRKGuiCursor2 *, bCPoint, TSU32) override { return true; }
        bool  DrawImage(IRKGuiImageList2 *, TSI32, bCRect const *, TSU32, TSU32) override { return true; }
        // The second colour is left unnamed and not recorded; a test sees just the first one.
        bool  DrawTextA(IRKGuiFont2 *, bCRect const * a_pRect, char const * a_pcText, TSI32, TSU32 a_u32Colour, TSU32,
                        TSU32 a_u32Format) override
        {
            m_arrTexts.push_back({*a_pRect, a_pcText, a_u32Colour, a_u32Format});
            return true;
        }
        // Passes its one colour on twice to the longer overload, so a call through either overload
        // adds exactly one entry to m_arrTexts.
        bool DrawTextA(IRKGuiFont2 * a_pFont, bCRect const * a_pRect, char const * a_pcText, TSI32 a_iLength,
                       TSU32 a_u32Colour, TSU32 a_u32Format) override
        {
            return DrawTextA(a_pFont, a_pRect, a_pcText, a_iLength, a_u32Colour, a_u32Colour, a_u32Format);
        }
        // Wide text reports success without being recorded, so a view that switched to it would
        // show up as missing entries.
        bool DrawTextW(IRKGuiFont2 *, bCRect const *, TSWChar const *, TSI32, TSU32, TSU32, TSU32) override
        {
            return true;
        }
        bool DrawTextW(IRKGuiFont2 *, bCRect const *, TSWChar const *, TSI32, TSU32, TSU32) override { return true; }

    private:
        static TSI32 Width(char const * a_pcText) { return static_cast<TSI32>(std::string(a_pcText).size()) * 8; }
    };

    class EntityDebugView : public HudFixture
    {
    protected:
        gCEntityDebugStatic2 *        m_pView   = nullptr;
        CRecordingDevice *            m_pDevice = nullptr;
        CRecordingDC *                m_pDC     = nullptr;
        eCCameraBase *                m_pCamera = nullptr;
        std::vector<CNamedGeometry *> m_arrEntities;
        // How many lines the bound script adds. The script reads it when it runs, so a test may
        // change it after SetUp; 0 also makes the script answer 0.
        int                           m_iLines = 3;
        // Counts script runs, including those that answer 0.
        int                           m_iCalls = 0;

        // The base fixture goes first because MakeLive and m_pScripts come from it. The view then
        // gets its script, and the device, context and camera are built for the test to pass in by
        // hand.
        void SetUp() override
        {
            HudFixture::SetUp();
            m_pView = MakeLive<gCEntityDebugStatic2>();
            ASSERT_EQ(m_pView->PostInitializeProperties(), bEResult_Ok);
            m_pScripts->Bind("OnGetEntityDebugLines",
                             [this](std::intptr_t a_iLines) -> std::intptr_t
                             {
                                 ++m_iCalls;
                                 // The script interface carries integers, so the view hands over
                                 // its line array as an address and the lambda appends to that
                                 // array in place.
                                 auto * pLines = reinterpret_cast<bTObjArray<gSEntityDebugLine> *>(a_iLines);
                                 for (int i = 0; i < m_iLines; ++i)
                                 {
                                     gSEntityDebugLine & Line = pLines->AddNew();
                                     // Labels grow by one letter a line: "L", "LL", "LLL". The
                                     // different lengths show whether the label column takes the
                                     // width of its widest entry.
                                     Line.m_strLabel =
                                         bCString(std::string(static_cast<std::size_t>(i + 1), 'L').c_str());
                                     Line.m_strValue   = bCString("value");
                                     // Half alpha, to show that a line's alpha reaches the drawn
                                     // colour and its shadow: 0.5 * 255 = 127.5 is cut to 0x7F.
                                     Line.m_LabelColor = bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 0.5f);
                                     Line.m_ValueColor = bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f);
                                 }
                                 return m_iLines > 0 ? 1 : 0;
                             });
            // The name must equal the one bound above, or the view would not reach the lambda.
            m_pView->AccessDebugLinesScript().SetScript(bCString("OnGetEntityDebugLines"));
            m_pDevice = g_RKNewObject<CRecordingDevice>();
            // The test holds its own reference to the device, and to the context below, until
            // TearDown releases them.
            m_pDevice->AddRef();
            m_pDC = g_RKNewObject<CRecordingDC>();
            m_pDC->AddRef();
            m_pCamera                 = new eCCameraBase;
            m_pCamera->AccessScreen() = bCRect(0, 0, 1024, 768);
            m_pCamera->AccessViewMatrix().SetIdentity();
            // Perspective: w = -z.
            bCMatrix & matProjection = m_pCamera->AccessProjectionMatrix();
            // With row vectors, element (2, 3) = -1 feeds -z into w, and (3, 3) = 0 removes the
            // identity's constant. A point at z = -1000 gets w = 1000; with (3, 3) left at 1 it
            // would be 1001 and the expected pixels would shift.
            matProjection.SetIdentity();
            matProjection.AccessElement(2, 3) = -1.0f;
            matProjection.AccessElement(3, 3) = 0.0f;
        }
        void TearDown() override
        {
            // Destroys each entity before dropping the reference that came from new.
            for (CNamedGeometry * pEntity : m_arrEntities)
            {
                pEntity->Destroy();
                pEntity->ReleaseReference();
            }
            m_pCamera->ReleaseReference();
            HudFixture::TearDown();
            // The context and the device are let go after the base teardown, so they outlive the
            // live view that was given them.
            m_pDC->Release();
            m_pDevice->Release();
        }
        // Makes a named entity at a world position and leaves its cleanup to TearDown. The vector
        // holds pointers, so a returned reference stays valid when later entities make it grow.
        CNamedGeometry & Entity(char const * a_pcName, bCVector const & a_vecPosition)
        {
            CNamedGeometry * pEntity = new CNamedGeometry;
            pEntity->Create();
            pEntity->m_strName = bCString(a_pcName);
            bCMatrix matWorld;
            matWorld.SetToTranslation(a_vecPosition);
            pEntity->SetWorldMatrix(matWorld);
            m_arrEntities.push_back(pEntity);
            return *pEntity;
        }
    };
} // namespace

TEST_F(EntityDebugView, ABlockOfNameAndTheScriptsLinesSitsCentredOnTheProjectedAnchor)
{
    ASSERT_TRUE(m_pView->EnsureFont(m_pDevice));
    IRKGuiFont2 * pFont = m_pView->GetOverlayFont();
    EXPECT_STREQ(pFont->GetFontNameA().GetText(), "Kalder Sans");
    // A null device is enough the second time, because the font made by the first call is kept.
    EXPECT_TRUE(m_pView->EnsureFont(nullptr)) << "made once";

    // A point 1000 units ahead: the anchor (0, 100, -1000), moved 50 to the
    // right, projects to (0.05, 0.1) and so to (537.6, 345.6) on the screen.
    CNamedGeometry & Guard = Entity("Guard", bCVector(0.0f, 0.0f, -1000.0f));
    // From projected to screen coordinates: x = (1 + 0.05) * 512 = 537.6 and y = (1 - 0.1) * 384 =
    // 345.6. Y is flipped because the screen counts downwards.
    bCVector const   vecAnchor =
        gCEntityDebugStatic2::ProjectEntityPoint(*m_pCamera, Guard, bCVector(0.0f, 100.0f, 0.0f));
    EXPECT_NEAR(vecAnchor.GetX(), 537.6f, 0.01f);
    EXPECT_NEAR(vecAnchor.GetY(), 345.6f, 0.01f);

    m_pView->DrawEntityLines(m_pDC, Guard, *m_pCamera);
    // An ASSERT, because the table below indexes up to entry 15.
    ASSERT_EQ(m_pDC->m_arrTexts.size(), 16u) << "four lines, label and value, each with its shadow";
    // Labels "Name", "L", "LL", "LLL" (widest 32), values "Guard", "value"
    // (widest 40); top = 345.6 - 64 / 2, cut toward zero.
    struct SCase
    {
        std::size_t  m_uIndex;
        bCRect       m_Rect;
        char const * m_pcText;
        TSU32        m_u32Colour;
    };
    SCase const aCases[] = {
        {0, bCRect(538, 314, 570, 330), "Name", 0xFF000000u},  {1, bCRect(537, 313, 569, 329), "Name", 0xFFFF0000u},
        {3, bCRect(579, 313, 619, 329), "Guard", 0xFFFFFF00u}, {5, bCRect(537, 329, 569, 345), "L", 0x7F00FF00u},
        {4, bCRect(538, 330, 570, 346), "L", 0x7F000000u},     {15, bCRect(579, 361, 619, 377), "value", 0xFFFFFFFFu},
    };
    for (SCase const & Case : aCases)
    {
        SDebugText const & Text = m_pDC->m_arrTexts[Case.m_uIndex];
        // A rectangle spans its column rather than its own text: "L" is 8 pixels wide but is drawn
        // in the full 32.
        EXPECT_EQ(Text.m_Rect, Case.m_Rect) << Case.m_uIndex;
        EXPECT_EQ(Text.m_strText, Case.m_pcText) << Case.m_uIndex;
        EXPECT_EQ(Text.m_u32Colour, Case.m_u32Colour) << Case.m_uIndex;
        EXPECT_EQ(Text.m_u32Format, 0x20u) << Case.m_uIndex;
    }
}

TEST_F(EntityDebugView, TheMasterEntityGoesToTheCornerAndAnIgnoredEntityGetsNothing)
{
    ASSERT_TRUE(m_pView->EnsureFont(m_pDevice));
    // One script line plus the name line gives 2 * 2 * 2 = 8 draws.
    m_iLines = 1;
    // The position is well off the origin, so a projected block would land away from the corner;
    // the rectangle at (0, 0) can come only from the special treatment of this name.
    m_pView->DrawEntityLines(m_pDC, Entity("World_MCP", bCVector(300.0f, 20.0f, -500.0f)), *m_pCamera);
    ASSERT_EQ(m_pDC->m_arrTexts.size(), 8u);
    EXPECT_EQ(m_pDC->m_arrTexts[1].m_Rect, bCRect(0, 0, 32, 16));

    // Emptied so that the last check sees the second entity's draws alone.
    m_pDC->m_arrTexts.clear();
    m_iLines = 0;
    m_pView->DrawEntityLines(m_pDC, Entity("Ignored", bCVector(0.0f, 0.0f, -500.0f)), *m_pCamera);
    // One call for each entity: the ignored one was asked about too, and it was the script's
    // answer of 0 that suppressed its name.
    EXPECT_EQ(m_iCalls, 2);
    EXPECT_TRUE(m_pDC->m_arrTexts.empty()) << "not even the name";
}

TEST_F(EntityDebugView, EntitiesSortNearestFirstAndTiesKeepTheirOrder)
{
    // Distances from the origin are 900, 300, 10 and 300. The two ties lie on different axes and
    // on different sides of zero, so sorting by a single signed coordinate would give another
    // order.
    CNamedGeometry &                Far    = Entity("Far", bCVector(0.0f, 0.0f, -900.0f));
    CNamedGeometry &                TieOne = Entity("TieOne", bCVector(300.0f, 0.0f, 0.0f));
    CNamedGeometry &                Near   = Entity("Near", bCVector(0.0f, 10.0f, 0.0f));
    CNamedGeometry &                TieTwo = Entity("TieTwo", bCVector(0.0f, -300.0f, 0.0f));
    // Near is listed twice on purpose: sorting must keep duplicates, not merge them.
    std::vector<eCGeometryEntity *> arrEntities{&Far, &TieOne, &Near, &TieTwo, &Near};
    gCEntityDebugStatic2::SortByDistance(arrEntities, bCVector(0.0f, 0.0f, 0.0f));
    // TieOne stays ahead of TieTwo only if the sort is stable.
    std::vector<eCGeometryEntity *> const arrExpected{&Near, &Near, &TieOne, &TieTwo, &Far};
    EXPECT_EQ(arrEntities, arrExpected);
}

TEST_F(EntityDebugView, NothingIsAskedWhileTheSwitchIsOff)
{
    // The switch belongs to a shared instance that may not exist here, so it is turned off only
    // when there is one.
    eCDebugModule * pDebug = eCDebugModule::GetInstance();
    if (pDebug)
        pDebug->ShowEntities(TSFalse);
    // Goes through the paint entry point instead of DrawEntityLines, since this is the path on
    // which the switch is tested.
    m_pView->OnPaintEntities();
    EXPECT_EQ(m_iCalls, 0);
    EXPECT_EQ(m_pView->GetOverlayFont(), nullptr) << "no font is made for a paint that draws nothing";
}

// The hint static: its properties, the hint delay it shares through the
// tutorial admin, the paint that moves the hints on and draws image and
// text by view into the chosen rectangle, and its plain painting without
// an admin.

#include "tests/game/hud/ts_hudfixture.h"

#include "bedrock/kernel/ts_timer.h"
#include "game/hud/controls/ts_hintstatic.h"
#include "game/tutorial/ts_tutorialadmin.h"

namespace
{
    // Clock stamp handed to bCTimer. It moves only through AdvanceHintStaticClock, which adds
    // 1,000,000 for each millisecond, so hint changes do not depend on how fast the test runs.
    TSU64 g_u64HintStamp = 0;
    TSU64 HintStaticCounter(void *)
    {
        return g_u64HintStamp;
    }

    class CHintTutorialAdmin : public gCTutorialAdmin
    {
    public:
        // Builds one collection in the order of the list and hands it over as the default hints.
        // Each pair is a text ID and an image name. The order matters: the paint test expects the
        // second entry to follow the first.
        void TakeHints(std::vector<std::pair<char const *, char const *>> const & a_arrHints)
        {
            auto * pCollection = static_cast<gCTutorialHintCollection *>(gCTutorialHintCollection::CreateObject());
            pCollection->SetName(bCString("Hints"));
            for (auto const & Entry : a_arrHints)
            {
                gCTutorialHint Hint;
                Hint.AccessHintText().SetID(bCString(Entry.first));
                Hint.AccessHintImage().SetName(bCString(Entry.second));
                pCollection->AccessHints().Add(Hint);
            }
            eTDocObjectMap<gCTutorialHintCollection> mapCollections;
            mapCollections.AddDoc(pCollection);
            // Gives up the creating reference once the map has been given the collection. From
            // here on the code relies on the map to keep it alive while DefaultHintsFrom reads it.
            pCollection->ReleaseReference();
            DefaultHintsFrom(mapCollections);
        }
    };

    // A hint static that records what it draws.
    class CRecordingHintStatic : public gCHintStatic
    {
    public:
        // Draws since the last clear, in call order: "image <name> <width>x<height>" or "text
        // <width>x<height>". The overrides write here in place of the base drawing, so the tests
        // compare the sequence as well as the content.
        std::vector<std::string> m_arrDrawn;

    protected:
        void OnPaintHintImage(eCGuiDevice2 *, bCRect const & a_Rect) override
        {
            m_arrDrawn.push_back("image " + std::string(GetImageName().GetText()) + " " + Size(a_Rect));
        }
        void OnPaintHintText(eCGuiDevice2 *, bCUnicodeString const &, bCRect const & a_Rect) override
        {
            m_arrDrawn.push_back("text " + Size(a_Rect));
        }

    private:
        static std::string Size(bCRect const & a_Rect)
        {
            return std::to_string(a_Rect.GetWidth()) + "x" + std::to_string(a_Rect.GetHeight());
        }
    };
} // namespace

class HudHintStatic : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        g_u64HintStamp = 0;
        // Installed after the stamp is back at 0, so that no time left over from an earlier test
        // is seen.
        bCTimer::SetTimeSource(bSTimeSource{&HintStaticCounter, nullptr});
    }
    void TearDown() override
    {
        // The admin ends while the test's counter is still installed; the counter is then taken
        // out before the base fixture is torn down.
        m_pAdmin.reset();
        bCTimer::SetTimeSource(bSTimeSource{nullptr, nullptr});
        HudFixture::TearDown();
    }
    void StartAdmin()
    {
        // Constructing the admin is enough to make it the instance that the controls find; the
        // next line checks this. Tests that need a world without an admin simply don't call this
        // helper.
        m_pAdmin = std::make_unique<CHintTutorialAdmin>();
        ASSERT_EQ(gCTutorialAdmin::GetInstance(), m_pAdmin.get());
    }
    static void AdvanceHintStaticClock(TSU32 a_u32Milliseconds)
    {
        // The cast comes before the multiplication because the product outgrows 32 bits: 5000 ms
        // is already 5,000,000,000.
        g_u64HintStamp += static_cast<TSU64>(a_u32Milliseconds) * 1000000u;
    }
    CRecordingHintStatic * MakeHint()
    {
        auto * pHint = MakeLive<CRecordingHintStatic>();
        // With an admin running, initialising a hint static writes its delay of 1 second there. A
        // test that wants another delay must therefore call SetDelay after MakeHint.
        pHint->PostInitializeProperties();
        pHint->SetSize(bCPoint(100, 40));
        return pHint;
    }
    static std::vector<std::string> PaintHint(CRecordingHintStatic * a_pHint)
    {
        // Cleared first, so the returned copy holds the draws of this one paint.
        a_pHint->m_arrDrawn.clear();
        EXPECT_EQ(a_pHint->MsgProcW(a_pHint->GetHandle(), 15, 0, 0), 0);
        return a_pHint->m_arrDrawn;
    }

    std::unique_ptr<CHintTutorialAdmin> m_pAdmin;
};

TEST_F(HudHintStatic, PropertiesAndDefaults)
{
    ExpectPropertyTable(gCHintStatic::GetThisType(),
                        {{"PaintArea",
                          "UserConfig",
                          "bTPropertyContainer<enum gEPaintArea>",
                          bEPropertyType_Default,
                          {"gEPaintArea_Client", "gEPaintArea_Window", "gEPaintArea_Desktop"}},
                         {"View",
                          "UserConfig",
                          "bTPropertyContainer<enum gEInfoView>",
                          bEPropertyType_Default,
                          {"gEInfoView_Image", "gEInfoView_Text", "gEInfoView_ImageText"}},
                         {"Delay", "UserConfig", "float", bEPropertyType_Default, {}},
                         {"ImageName", "UserConfig", "bCString", bEPropertyType_Default, {}}});
    // A control that has no window: the constructor alone sets the view but leaves the texture
    // null, and PostInitializeProperties is what supplies the texture.
    gCHintStatic Constructed;
    EXPECT_EQ(static_cast<TSI32>(Constructed.GetView()), gCHintStatic::ms_iViewImageText);
    EXPECT_EQ(Constructed.GetTexture(), nullptr);
    EXPECT_EQ(Constructed.GetImageName(), bCString(""));
    Constructed.PostInitializeProperties();
    EXPECT_EQ(static_cast<TSI32>(Constructed.GetView()), gCHintStatic::ms_iViewImageText);
    EXPECT_EQ(static_cast<TSI32>(Constructed.GetPaintArea()), gEPaintArea_Client);
    EXPECT_NE(Constructed.GetTexture(), nullptr);

    auto * pLive = MakeLive<gCHintStatic>();
    EXPECT_EQ(std::string(pLive->GetFont().GetText()), "fnt_subtitle") << "FNT_SUBTITLE, as the font admin names it";
}

TEST_F(HudHintStatic, TheDelayLivesInTheTutorialAdminAndIsShared)
{
    gCHintStatic Early;
    Early.PostInitializeProperties();
    EXPECT_EQ(Early.GetDelay(), -1.0f) << "no admin yet";
    Early.SetDelay(9.0f); // nothing to write to
    StartAdmin();
    // The 9.0 written before the admin existed was dropped, not kept for later: the value read is
    // the admin's 2.0.
    EXPECT_EQ(Early.GetDelay(), 2.0f) << "the admin's own delay";
    gCHintStatic First, Second;
    First.PostInitializeProperties();
    EXPECT_EQ(m_pAdmin->GetHintDelay(), 1.0f) << "written at initialisation";
    First.SetDelay(5.0f);
    Second.PostInitializeProperties();
    // First's 5.0 is gone because initialising Second wrote 1.0 into the same shared delay.
    EXPECT_EQ(First.GetDelay(), 1.0f) << "the one initialised last sets it for both";
    Second.SetDelay(3.5f);
    EXPECT_EQ(First.GetDelay(), 3.5f);
    EXPECT_EQ(m_pAdmin->GetHintDelay(), 3.5f);
}

TEST_F(HudHintStatic, EveryPaintMovesTheHintsOnAfterTheDelayAndDrawsByView)
{
    StartAdmin();
    m_pAdmin->TakeHints({{"TXT_Hint_A", "img_hint_a"}, {"TXT_Hint_B", "img_hint_b"}});
    CRecordingHintStatic * pHint = MakeHint();
    pHint->SetDelay(5.0f);
    // Exactly the delay of 5 seconds, and the first hint is shown. The next paint comes 4 seconds
    // later, short of the delay, so that hint stays.
    AdvanceHintStaticClock(5000);
    EXPECT_EQ(PaintHint(pHint), (std::vector<std::string>{"image img_hint_a 100x40", "text 100x40"}));
    AdvanceHintStaticClock(4000);
    EXPECT_EQ(PaintHint(pHint), (std::vector<std::string>{"image img_hint_a 100x40", "text 100x40"}));
    // The 64 seconds since the last change hold twelve whole delays. Twelve steps over two hints
    // would end on hint A again, so seeing B proves that a paint moves on by one hint at most.
    AdvanceHintStaticClock(60000); // a long time unpainted: one hint on
    EXPECT_EQ(PaintHint(pHint), (std::vector<std::string>{"image img_hint_b 100x40", "text 100x40"}));

    struct SCase
    {
        TSI32                    m_iView;
        std::vector<std::string> m_arrDrawn;
    };
    // The clock stands still during these paints, so hint B stays and only the view changes the
    // result. Values outside the three views, here 3 and -1, draw nothing.
    SCase const arrCases[] = {
        {0, {"image img_hint_b 100x40"}},
        {1, {"text 100x40"}},
        {2, {"image img_hint_b 100x40", "text 100x40"}},
        {3, {}},
        {-1, {}},
    };
    for (SCase const & Case : arrCases)
    {
        pHint->SetView(static_cast<gEInfoView>(Case.m_iView));
        EXPECT_EQ(PaintHint(pHint), Case.m_arrDrawn) << Case.m_iView;
    }
}

TEST_F(HudHintStatic, ThePaintAreaChoosesTheRectangle)
{
    StartAdmin();
    m_pAdmin->TakeHints({{"TXT_Hint_A", "img_hint_a"}});
    CRecordingHintStatic * pHint = MakeHint();
    pHint->SetView(static_cast<gEInfoView>(gCHintStatic::ms_iViewText));
    tagRECT Client{0, 0, 0, 0}, Window{0, 0, 0, 0};
    pHint->GetHandle()->GetClientRect(Client);
    // Moves the client rectangle into screen coordinates, the same space as the window rectangle,
    // because GetPaintRect is expected to answer in screen coordinates for both areas.
    pHint->GetHandle()->ClientToScreen(Client);
    pHint->GetHandle()->GetWindowRect(Window);
    struct SCase
    {
        gEPaintArea m_enuArea;
        bCRect      m_Expected;
    };
    SCase const arrCases[] = {
        {gEPaintArea_Client, bCRect(Client)},
        {gEPaintArea_Window, bCRect(Window)},
        {static_cast<gEPaintArea>(7), bCRect(Client)},
    };
    for (SCase const & Case : arrCases)
    {
        pHint->SetPaintArea(Case.m_enuArea);
        // Starts with values that match no expected rectangle, so a call that left it untouched
        // would fail. The unknown area 7 falls back to the client rectangle.
        bCRect Rect(1, 2, 3, 4);
        pHint->GetPaintRect(Rect);
        EXPECT_EQ(Rect, Case.m_Expected) << Case.m_enuArea;
    }
    pHint->SetPaintArea(gEPaintArea_Desktop);
    bCRect Desktop(0, 0, 0, 0);
    pHint->GetPaintRect(Desktop);
    // The desktop's size depends on the GUI screen, so only a lower bound is checked.
    EXPECT_GE(Desktop.GetWidth(), bCRect(Window).GetWidth()) << "the whole GUI screen";
}

TEST_F(HudHintStatic, WithoutATutorialAdminItPaintsAsAPlainStatic)
{
    // StartAdmin is not called, so there are no hints to take. The paint then reaches neither
    // recording hook, and it also clears the image name set beforehand.
    CRecordingHintStatic * pHint = MakeHint();
    pHint->SetImageName(bCString("img_from_document"));
    EXPECT_EQ(pHint->GetImageName(), bCString("img_from_document"));
    pHint->MsgProcW(pHint->GetHandle(), 15, 0, 0);
    EXPECT_TRUE(pHint->m_arrDrawn.empty());
    EXPECT_EQ(pHint->GetImageName(), bCString(""));
}

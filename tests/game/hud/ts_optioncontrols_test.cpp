// The option sliders, scroll bars, the speaker view and the display-mode
// controls on live windows, with the audio module on the audio stand-in,
// the graphics admin on the Direct3D stand-in and the configuration's
// "options:" layer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bedrock/kernel/ts_xmlparser.h"
#include "engine/app/ts_startupcomponents.h"
#include "engine/components/audio/objects/ts_audiochannelgroup.h"
#include "engine/components/audio/objects/ts_audiomodule.h"
#include "engine/components/audio/objects/ts_audiosystem.h"
#include "engine/components/visibility/ts_portaladmin.h"
#include "engine/core/ts_configadmin.h"
#include "fmod/ts_fmodtesthelp.h"
#include "game/hud/controls/ts_audiospeakertrackbar2.h"
#include "game/hud/controls/ts_audiovolumescrollbar2.h"
#include "game/hud/controls/ts_audiovolumetrackbar2.h"
#include "game/hud/controls/ts_gammascrollbar2.h"
#include "game/hud/controls/ts_gammatrackbar2.h"
#include "game/hud/controls/ts_mouseinvaxistrackbar2.h"
#include "game/hud/controls/ts_mousesensitivitytrackbar2.h"
#include "game/hud/controls/ts_resolutionlistctrl2.h"
#include "game/hud/controls/ts_resolutiontrackbar2.h"
#include "game/hud/controls/ts_speakerstatic.h"
#include "game/hud/controls/ts_subtitletrackbar2.h"
#include "game/hud/ts_hudpage2.h"
#include "tests/engine/ts_gfxadmintesting.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "winframe/ts_controls.h"

namespace
{
    typedef eCGfxShared G;

    // The list with its framework list in reach.
    class COptionModeList : public gCResolutionListCtrl2
    {
    public:
        using gCResolutionListCtrl2::GetListCtrl;
    };

    // Fixture behind every test here. It starts neither audio nor graphics by itself: a test calls
    // StartAudio or StartGfx when it needs them, so the cases without a module or an admin run on
    // the same base. Values written by a control are read back through Stored, Volume and
    // LabelText.
    class OptionControls : public GuiControlTest
    {
    protected:
        void SetUp() override
        {
            GuiControlTest::SetUp();
            FMODTest_Reset();
            FMODTest_SetSink(FMODTEST_SINK_MEMORY, nullptr, 4800);
            eCConfigAdmin::GetInstance().DropLayers();
            ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
            d3d9::ResetSystem();
            // The text "label" doubles as a marker: a test that still reads it knows no control
            // has written to the label. ID 7 is the one MakeBar hands to each bar.
            m_pLabel = MakeLive<eCGuiStatic2>("label");
            m_pLabel->SetID(7);
        }
        // Undoes the set-up from the top down. The module is shut down while its components still
        // exist, the graphics admin goes before the Direct3D system is reset, and the base comes
        // last. The two guards let tests that started no audio or no graphics pass through.
        void TearDown() override
        {
            if (m_pModule)
                m_pModule->Shutdown();
            m_Components.Destroy();
            if (m_bGfx)
            {
                // Reached whenever StartGfx was entered, so also after a start without a device,
                // where the gauge was never created.
                g_TestGfxAdmin().GetAccessToGauge().SetModus(G::eEGaugeModus_Off);
                g_TestGfxAdmin().Destroy();
                g_ReleaseTestGfxAdmin();
            }
            d3d9::ResetSystem();
            eCConfigAdmin::GetInstance().DropLayers();
            FMODTest_Reset();
            GuiControlTest::TearDown();
        }

        // Must run before Group, Volume or any direct use of m_pModule. A failed ASSERT in here
        // leaves only this helper, not the calling test, as gtest assertions return from the
        // function they stand in.
        void StartAudio()
        {
            static eSStartupComponent const s_arrRows[] = {{"eCPortalAdmin", &eCPortalAdmin::CreateObject},
                                                           {"eCAudioModule", &eCAudioModule::CreateObject}};
            // The count must match the rows of the table above, which lists the portal admin ahead
            // of the audio module.
            m_Components.Create(s_arrRows, 2);
            m_pModule = eCAudioModule::GetInstance();
            ASSERT_NE(m_pModule, nullptr);
            ASSERT_EQ(m_pModule->Initialize(), bEResult_Ok);
        }
        // Uses EXPECT because gtest's ASSERT macros need a function returning void. The module has
        // to be running, since the pointer is followed straight away.
        eCAudioChannelGroup & Group(eEAudioChannelGroup a_enuGroup)
        {
            eCAudioChannelGroup * pGroup = m_pModule->GetChannelGroup(a_enuGroup);
            EXPECT_NE(pGroup, nullptr);
            return *pGroup;
        }
        TSF32 Volume(eEAudioChannelGroup a_enuGroup)
        {
            // Starts at -1, outside the 0 to 1 range of a volume, so a read that leaves the
            // variable alone cannot match an expected value.
            TSF32 fVolume = -1.0f;
            EXPECT_EQ(Group(a_enuGroup).GetVolume(fVolume), eEAudioResult_Ok);
            return fVolume;
        }

        // The graphics admin over the primary adapter's modes (and a second
        // adapter's), with or without a device.
        void StartGfx(std::vector<D3DDISPLAYMODE> const & a_arrModes, bool a_bDevice,
                      std::vector<D3DDISPLAYMODE> const & a_arrSecond = {})
        {
            // Set before anything can fail, so that TearDown releases the admin even when one of
            // the assertions below ends this helper early.
            m_bGfx = true;
            // Emptied first, so the system holds just the adapters added here. The one added first
            // is the primary, which the mode controls draw on.
            d3d9::ClearAdapters();
            TSU32 const u32Primary = d3d9::AddAdapter(AdapterNamed("primary"), d3d9::DefaultCaps(), "256 MB");
            for (D3DDISPLAYMODE const & Mode : a_arrModes)
                d3d9::AddMode(u32Primary, Mode);
            if (!a_arrSecond.empty())
            {
                TSU32 const u32Second = d3d9::AddAdapter(AdapterNamed("second"), d3d9::DefaultCaps(), "256 MB");
                for (D3DDISPLAYMODE const & Mode : a_arrSecond)
                    d3d9::AddMode(u32Second, Mode);
            }
            eCTestGfxAdmin & Admin = g_TestGfxAdmin();
            // Adapters and modes are registered before the admin is created, so that its contexts
            // can be drawn from them.
            ASSERT_EQ(Admin.Create(G::eEAPIType_DX9), bEResult_Ok);
            // Stopping here leaves an admin that lists modes but has no context, gauge or mixer.
            // The mode list works in that state, while reading gamma fails.
            if (!a_bDevice)
                return;
            // Context 0 is the first mode passed in, so the device starts in that mode. A test
            // that wants another current mode calls SwitchTo afterwards.
            G::eSGfxContextDesc Context{};
            ASSERT_EQ(Admin.EnumContext(0, Context), bEResult_Ok);
            ASSERT_EQ(Admin.GetAccessToContext().Create(Context, reinterpret_cast<HWND>(0x4321),
                                                        G::eEContextCreate_HardwareVertexProcessing, true,
                                                        G::eEMultiSample_None, G::eEDepthFormat_D24S8),
                      bEResult_Ok);
            ASSERT_EQ(Admin.GetAccessToGauge().Create(), bEResult_Ok);
            ASSERT_EQ(Admin.GetAccessToMixer().Create(), bEResult_Ok);
        }
        // Makes the context of the size and rate the current one.
        void SwitchTo(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Rate)
        {
            // Needs a StartGfx with a device, because the switch is made on the existing context.
            eCTestGfxAdmin & Admin    = g_TestGfxAdmin();
            TSU32            u32Count = 0;
            Admin.GetContextCount(u32Count);
            for (TSU32 i = 0; i < u32Count; ++i)
            {
                G::eSGfxContextDesc Context{};
                Admin.EnumContext(i, Context);
                // Adapter and format are not compared, so the first context with this size and
                // rate wins. A mode offered by both adapters therefore resolves to whichever the
                // admin lists first.
                if (Context.m_ModeDesc.m_u32Width == a_u32Width && Context.m_ModeDesc.m_u32Height == a_u32Height &&
                    Context.m_ModeDesc.m_u32RefreshRate == a_u32Rate)
                {
                    ASSERT_EQ(Admin.GetAccessToContext().ToggleNewMode(true, G::eEMultiSample_None,
                                                                       G::eEDepthFormat_D24S8, Context),
                              bEResult_Ok);
                    return;
                }
            }
            // Reached only when no context matched. Failing here keeps a mistyped mode from
            // passing as a switch while the old mode is still current.
            FAIL() << "no context " << a_u32Width << "x" << a_u32Height << "@" << a_u32Rate;
        }
        static D3DADAPTER_IDENTIFIER9 AdapterNamed(char const * a_pcDescription)
        {
            D3DADAPTER_IDENTIFIER9 Identifier = d3d9::DefaultIdentifier();
            // The whole buffer is zeroed and at most its size less one is copied, so the
            // description ends in a zero even if the name is too long. The mode list shows this
            // text in its first column.
            std::memset(Identifier.Description, 0, sizeof(Identifier.Description));
            std::strncpy(Identifier.Description, a_pcDescription, sizeof(Identifier.Description) - 1);
            return Identifier;
        }
        // The pixel format is fixed, so modes made here differ only in size and rate. Tests that
        // need different formats build their own records.
        static D3DDISPLAYMODE Mode(TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Rate)
        {
            return D3DDISPLAYMODE{a_u32Width, a_u32Height, a_u32Rate, D3DFMT_X8R8G8B8};
        }

        static std::string Stored(char const * a_pcKey)
        {
            bCString strValue;
            if (!eCConfigAdmin::GetInstance().GetValue<bCString>(bCString(a_pcKey), strValue, bCString("<none>")))
                return "<none>";
            return strValue.GetText();
        }
        std::string LabelText() const { return bCString(m_pLabel->GetText()).GetText(); }

        // A scroll notification with the code and the thumb position.
        static LRESULT Scroll(eCGuiWindow2 & a_Control, TSU32 a_u32Code, TSI32 a_iPosition, TSU32 a_u32Message = 276)
        {
            // The code goes in the low word and the low 16 bits of the position in the high word.
            // Position -50 becomes 0xFFCE, so with code 5 the parameter is 0xFFCE0005 and the
            // receiver has to read the high word as signed to get -50 back.
            WPARAM const wParam = static_cast<WPARAM>((static_cast<TSU32>(a_iPosition) & 0xFFFF) << 16 | a_u32Code);
            // The window procedure is called directly instead of posting a message, so the answer
            // is the control's own and its effects are visible on return.
            return a_Control.MsgProcW(a_Control.GetHandle(), a_u32Message, wParam, 0);
        }
        template <class T> T * MakeBar()
        {
            // All bars of a test write to the one label, so LabelText shows whatever the latest of
            // them wrote.
            T * pBar = MakeLive<T>("bar");
            pBar->SetLabelID(7);
            return pBar;
        }

        // A page of the sample data, read into live windows; null when it
        // does not read. The fixture releases it.
        gCHudPage2 * LoadSamplePage(char const * a_pcName)
        {
            std::ifstream File(std::string(KALDER_SAMPLE_DATA) + "/raw/panelkit/windows/" + a_pcName + ".xwnd");
            if (!File.good())
                return nullptr;
            std::stringstream Text;
            Text << File.rdbuf();
            bCXMLParser Parser;
            if (!Parser.Create(bCXMLParser::EEncoding_UTF8))
                return nullptr;
            bCXMLParserNode * pRoot = Parser.Parse(bCString(Text.str().c_str()));
            if (!pRoot)
                return nullptr;
            gCHudPage2 * pPage = MakeDead<gCHudPage2>();
            TSBool const bRead = pPage->Deserialize(pRoot);
            // The parsed tree belongs to this function and is freed as soon as the page has been
            // read, whether or not reading succeeded. The page must not be expected to refer to
            // its nodes later.
            delete pRoot;
            return bRead ? pPage : nullptr;
        }

        eCStartupComponents m_Components;
        // Null until StartAudio has run. The object comes from the start-up components, so it is
        // shut down in TearDown but not deleted through this pointer.
        eCAudioModule *     m_pModule = nullptr;
        bool                m_bGfx    = false;
        eCGuiStatic2 *      m_pLabel  = nullptr;
    };
} // namespace

// --- volume ------------------------------------------------------------------------------------

TEST_F(OptionControls, VolumeThumbSetsTheGroupStoresTimes255AndConsumesTheNotification)
{
    StartAudio();
    struct SCase
    {
        eEAudioChannelGroup m_enuGroup;
        TSI32               m_iPosition;
        TSF32               m_fVolume;
        char const *        m_pcKey;
        char const *        m_pcStored;
        char const *        m_pcLabel;
    };
    // The stored number is the volume times 255 with the fraction cut off: 50 gives 127.5 and
    // "127", 30 gives 76.5 and "76", 1 gives 2.55 and "2". Rounding to nearest would turn the last
    // into "3".
    SCase const arrCases[] = {
        // Only the master group is held at 1/255.
        {eEAudioChannelGroup_Master, 0, 0.003921568859368563f, "options:/Engine/Audio/Volume/Master", "1", "0%"},
        {eEAudioChannelGroup_Music, 0, 0.0f, "options:/Engine/Audio/Volume/Music", "0", "0%"},
        {eEAudioChannelGroup_Music, 50, 0.5f, "options:/Engine/Audio/Volume/Music", "127", "50%"},
        {eEAudioChannelGroup_Master, 100, 1.0f, "options:/Engine/Audio/Volume/Master", "255", "100%"},
        {eEAudioChannelGroup_Voice, 30, 30 * 0.01f, "options:/Engine/Audio/Volume/Speech", "76", "30%"},
        {eEAudioChannelGroup_FX, 100, 1.0f, "options:/Engine/Audio/Volume/Effect", "255", "100%"},
        {eEAudioChannelGroup_Ambient, 1, 0.01f, "options:/Engine/Audio/Volume/Ambient", "2", "1%"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcKey) + " at " + std::to_string(Case.m_iPosition));
        // Each case gets a new bar, but the groups and the options layer carry over. Music is
        // therefore set to 0 and then to 50, and the second case must replace the first one's
        // value.
        auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
        pBar->SetAudioChannelGroup(Case.m_enuGroup);
        pBar->SetRangeMin(0);
        pBar->SetRangeMax(100);
        // Puts the thumb somewhere other than the wanted position, so that the next SetPos is a
        // real move even when the case asks for 0.
        pBar->SetPos(Case.m_iPosition == 0 ? 1 : 0);
        pBar->SetPos(Case.m_iPosition);
        // Thumb and notification carry the same position, so the check holds whichever of them the
        // control reads. The answer 1 marks the notification as consumed.
        EXPECT_EQ(Scroll(*pBar, 5, Case.m_iPosition), 1);
        // The comparison is exact, which is why the Voice case expects 30 * 0.01f. That product
        // rounds to a float just below 0.3f, and the literal 0.3f would not be equal to it.
        EXPECT_EQ(Volume(Case.m_enuGroup), Case.m_fVolume);
        EXPECT_EQ(Stored(Case.m_pcKey), Case.m_pcStored);
        EXPECT_EQ(LabelText(), Case.m_pcLabel);
    }
}

TEST_F(OptionControls, VolumeRefreshTruncatesTheGroupVolumeAndOnlyOnPageShown)
{
    StartAudio();
    auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
    pBar->SetAudioChannelGroup(eEAudioChannelGroup_Music);
    // Set on the group itself, bypassing the bar, so the bar can learn of the value only through a
    // refresh.
    ASSERT_EQ(Group(eEAudioChannelGroup_Music).SetVolume(0.499f), eEAudioResult_Ok);
    // The settings refresh is not this control's.
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(LabelText(), "label");
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    // The test sets no range, so 0 to 100 comes from the refresh. It has to be in place for the
    // position to fit.
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    // 0.499 is 49.9 percent, and the fraction is dropped. Rounding would show 50 here.
    EXPECT_EQ(pBar->GetPos(), 49);
    EXPECT_EQ(LabelText(), "49%");
    // Showing the page moved the thumb but wrote nothing back.
    EXPECT_EQ(Volume(eEAudioChannelGroup_Music), 0.499f);
    // A programmatic move can come back to the control as a notification, so the refresh has to
    // keep its own move from being stored. Had it not, the group would now stand at 0.49 and the
    // key at "124", from 0.49 * 255 = 124.95.
    EXPECT_EQ(Stored("options:/Engine/Audio/Volume/Music"), "<none>");
}

TEST_F(OptionControls, VolumeWithoutAnAudioModuleShowsZeroAndStoresNothing)
{
    auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
    // Moved off 0 first, so that the 0 read after the refresh is a result and not the starting
    // position.
    pBar->SetPos(40);
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(LabelText(), "0%");
    pBar->SetPos(70);
    EXPECT_EQ(Scroll(*pBar, 5, 70), 1);
    // The label follows the thumb even though there is no group whose volume could be set.
    EXPECT_EQ(LabelText(), "70%");
    // A bar that is given no channel group works on Master, so this is the key a write would have
    // reached.
    EXPECT_EQ(Stored("options:/Engine/Audio/Volume/Master"), "<none>");
}

TEST_F(OptionControls, AControlMadeBeforeTheAudioModuleFindsItLater)
{
    auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(LabelText(), "0%");
    // The look-up that found nothing is not kept.
    StartAudio();
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    // A newly started Master group is at full volume, so 100 shows that the module was reached. A
    // kept failure would have given 0 again.
    EXPECT_EQ(pBar->GetPos(), 100);
    EXPECT_EQ(LabelText(), "100%");
}

TEST_F(OptionControls, VolumeOfAGroupWithoutAKeyIsSetButNotStored)
{
    StartAudio();
    auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
    pBar->SetAudioChannelGroup(eEAudioChannelGroup_SVM);
    // The bar has had no SetPos, so the 20 can come only from the notification.
    EXPECT_EQ(Scroll(*pBar, 5, 20), 1);
    EXPECT_EQ(Volume(eEAudioChannelGroup_SVM), 20 * 0.01f);
    // All five volume keys are checked, so a group without a key cannot fall back to the key of
    // another group unnoticed.
    for (char const * pcKey : {"options:/Engine/Audio/Volume/Master", "options:/Engine/Audio/Volume/Speech",
                               "options:/Engine/Audio/Volume/Music", "options:/Engine/Audio/Volume/Effect",
                               "options:/Engine/Audio/Volume/Ambient"})
        EXPECT_EQ(Stored(pcKey), "<none>") << pcKey;
}

TEST_F(OptionControls, AProgrammaticMoveReachesTheVolumeControlThroughItsParent)
{
    StartAudio();
    auto * pBar = MakeBar<gCAudioVolumeTrackbar2>();
    pBar->SetRangeMin(0);
    pBar->SetRangeMax(100);
    // No notification is sent by hand here. The move itself makes the bar notify its parent, which
    // returns the message to the control, and that stores 0.64 * 255 = 163.2 as "163".
    pBar->SetPos(64);
    EXPECT_EQ(Stored("options:/Engine/Audio/Volume/Master"), "163");
    EXPECT_EQ(LabelText(), "64%");
}

TEST_F(OptionControls, VolumeScrollBarHoldsEveryGroupAtTheFloor)
{
    StartAudio();
    struct SCase
    {
        eEAudioChannelGroup m_enuGroup;
        TSI32               m_iPosition;
        TSF32               m_fVolume;
        char const *        m_pcKey;
        char const *        m_pcStored;
    };
    // The floor is 1/255 for all groups here, where the track bar lets Music reach 0. As a float
    // it lies slightly above 1/255, so multiplying by 255 and truncating gives 1 and not 0.
    SCase const arrCases[] = {
        {eEAudioChannelGroup_Music, 0, 0.003921568859368563f, "options:/Engine/Audio/Volume/Music", "1"},
        {eEAudioChannelGroup_Master, 0, 0.003921568859368563f, "options:/Engine/Audio/Volume/Master", "1"},
        {eEAudioChannelGroup_Ambient, 100, 1.0f, "options:/Engine/Audio/Volume/Ambient", "255"},
        // Positions beyond the range are held at 1.
        {eEAudioChannelGroup_FX, 300, 1.0f, "options:/Engine/Audio/Volume/Effect", "255"},
        {eEAudioChannelGroup_Voice, -50, 0.003921568859368563f, "options:/Engine/Audio/Volume/Speech", "1"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcKey) + " at " + std::to_string(Case.m_iPosition));
        auto * pBar = MakeBar<gCAudioVolumeScrollBar2>();
        pBar->SetAudioChannelGroup(Case.m_enuGroup);
        // Neither range nor thumb is set, so the notification is the source of the position. The
        // -50 has to be read as signed: as 65486 it would be held at 1 and stored as "255".
        Scroll(*pBar, 5, Case.m_iPosition);
        EXPECT_EQ(Volume(Case.m_enuGroup), Case.m_fVolume);
        EXPECT_EQ(Stored(Case.m_pcKey), Case.m_pcStored);
    }
}

TEST_F(OptionControls, VolumeScrollBarRefreshesAndPassesTheNotificationOn)
{
    StartAudio();
    auto * pBar = MakeBar<gCAudioVolumeScrollBar2>();
    pBar->SetAudioChannelGroup(eEAudioChannelGroup_Ambient);
    ASSERT_EQ(Group(eEAudioChannelGroup_Ambient).SetVolume(0.25f), eEAudioResult_Ok);
    // The message is acted on but still answered with false, so it is not claimed by this one
    // control.
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    EXPECT_EQ(pBar->GetPos(), 25);
    EXPECT_EQ(LabelText(), "25%");
    // The base's own handling runs after: a plain scroll bar answers the
    // same to the same notification.
    auto * pPlain = MakeLive<eCGuiScrollBar2>("plain");
    EXPECT_EQ(Scroll(*pBar, 5, 25), Scroll(*pPlain, 5, 25));
}

// --- gamma -------------------------------------------------------------------------------------

TEST_F(OptionControls, GammaThumbWritesTheKeyThenTheMixerAndShowsASignedLabel)
{
    // A device is needed because the value is read back from the mixer, which StartGfx creates
    // only along with a device.
    StartGfx({Mode(1024, 768, 60)}, true);
    struct SCase
    {
        gEGammaRamp  m_enuRamp;
        TSI32        m_iPosition;
        TSF32        m_fValue;
        char const * m_pcKey;
        char const * m_pcStored;
        char const * m_pcLabel;
    };
    // A position is worth 0.01, so 25 becomes 0.25, and the key holds it as text with six
    // decimals. The label carries a plus sign for 0 as well as for positive values.
    SCase const arrCases[] = {
        {gEGammaRamp_Brightness, -100, -1.0f, "options:/Engine/Graphics/Mixer/Brightness", "-1.000000", "-100%"},
        {gEGammaRamp_Contrast, 0, 0.0f, "options:/Engine/Graphics/Mixer/Contrast", "0.000000", "+0%"},
        {gEGammaRamp_Red, 25, 0.25f, "options:/Engine/Graphics/Mixer/GammaRed", "0.250000", "+25%"},
        {gEGammaRamp_Green, -1, -0.01f, "options:/Engine/Graphics/Mixer/GammaGreen", "-0.010000", "-1%"},
        {gEGammaRamp_Blue, 100, 1.0f, "options:/Engine/Graphics/Mixer/GammaBlue", "1.000000", "+100%"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcKey);
        auto * pBar = MakeBar<gCGammaTrackbar2>();
        pBar->SetGammaRamp(Case.m_enuRamp);
        pBar->SetRangeMin(-100);
        pBar->SetRangeMax(100);
        pBar->SetPos(Case.m_iPosition);
        EXPECT_EQ(Scroll(*pBar, 1, Case.m_iPosition), 1);
        EXPECT_EQ(Stored(Case.m_pcKey), Case.m_pcStored);
        // 99 is far outside the range of the cases, so an untouched variable cannot pass. Reading
        // goes through the bar's own ramp, so reading and writing must address the same mixer
        // component.
        TSF32 fMixer = 99.0f;
        EXPECT_TRUE(pBar->ReadGamma(fMixer));
        EXPECT_EQ(fMixer, Case.m_fValue);
        EXPECT_EQ(LabelText(), Case.m_pcLabel);
    }
}

TEST_F(OptionControls, GammaRefreshReadsTheMixerOnPageShownOnly)
{
    StartGfx({Mode(1024, 768, 60)}, true);
    ASSERT_EQ(g_TestGfxAdmin().GetAccessToMixer().SetMasterContrast(-0.375f), bEResult_Ok);
    auto * pBar = MakeBar<gCGammaTrackbar2>();
    pBar->SetGammaRamp(gEGammaRamp_Contrast);
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(LabelText(), "label");
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pBar->GetRangeMin(), -100);
    EXPECT_EQ(pBar->GetRangeMax(), 100);
    // -0.375 is -37.5 percent, and truncation goes towards zero. Rounding down would give -38.
    EXPECT_EQ(pBar->GetPos(), -37);
    EXPECT_EQ(LabelText(), "-37%");
    TSF32 fMixer = 0.0f;
    EXPECT_TRUE(pBar->ReadGamma(fMixer));
    // Still the exact value that was set: a refresh that wrote its thumb back would have left
    // -0.37 in the mixer.
    EXPECT_EQ(fMixer, -0.375f);
    EXPECT_EQ(Stored("options:/Engine/Graphics/Mixer/Contrast"), "<none>");
}

TEST_F(OptionControls, GammaWithoutADeviceStillKeepsTheKeyAndRefreshesToZero)
{
    StartGfx({Mode(1024, 768, 60)}, false);
    auto * pBar = MakeBar<gCGammaTrackbar2>();
    EXPECT_FALSE(pBar->ApplyGamma(0.5f));
    // The key is written before the mixer is tried, so the choice is kept although ApplyGamma
    // reports failure.
    EXPECT_EQ(Stored("options:/Engine/Graphics/Mixer/Brightness"), "0.500000");
    pBar->SetPos(30);
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    // The thumb is taken from the mixer and falls back to 0 when that cannot be read. The stored
    // 0.5 is not consulted; it would have put the thumb at 50.
    EXPECT_EQ(pBar->GetPos(), 0);
    EXPECT_EQ(LabelText(), "+0%");
}

TEST_F(OptionControls, GammaWithoutTheAdminOrForAnUnnamedComponentStoresNothing)
{
    auto * pBar = MakeBar<gCGammaTrackbar2>();
    EXPECT_FALSE(pBar->ApplyGamma(0.5f));
    // Without the admin not even the key is written, unlike the case where the admin exists but
    // has no device.
    EXPECT_EQ(Stored("options:/Engine/Graphics/Mixer/Brightness"), "<none>");
    StartGfx({Mode(1024, 768, 60)}, true);
    // The value 9 names no gamma component. With the mixer now available, the failures below are
    // due to the selector alone.
    pBar->SetGammaRamp(static_cast<gEGammaRamp>(9));
    EXPECT_FALSE(pBar->ApplyGamma(0.5f));
    TSF32 fValue = 0.0f;
    EXPECT_FALSE(pBar->ReadGamma(fValue));
}

TEST_F(OptionControls, GammaScrollBarUsesTheFinerScale)
{
    StartGfx({Mode(1024, 768, 60)}, true);
    struct SCase
    {
        TSI32        m_iPosition;
        TSF32        m_fValue;
        char const * m_pcStored;
        char const * m_pcLabel;
    };
    // One step is worth 0.002, a fifth of the track bar's 0.01, so the full travel covers only
    // -0.2 to 0.2. The label still shows the position, hence "+100%" for 0.2.
    SCase const arrCases[] = {
        {100, 0.2f, "0.200000", "+100%"},
        {-100, -0.2f, "-0.200000", "-100%"},
        {0, 0.0f, "0.000000", "+0%"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_iPosition);
        auto * pBar = MakeBar<gCGammaScrollBar2>();
        pBar->SetRangeMin(-100);
        pBar->SetRangeMax(100);
        // A Win32 scroll bar with a page larger than 1 stops its thumb short of the maximum, so
        // the page is cleared to let position 100 be reached.
        pBar->SetPageSize(0);
        pBar->SetPos(Case.m_iPosition);
        Scroll(*pBar, 5, Case.m_iPosition);
        EXPECT_EQ(Stored("options:/Engine/Graphics/Mixer/Brightness"), Case.m_pcStored);
        TSF32 fMixer = 99.0f;
        EXPECT_TRUE(pBar->ReadGamma(fMixer));
        EXPECT_EQ(fMixer, static_cast<TSF32>(Case.m_iPosition) * 0.002f);
        EXPECT_EQ(fMixer, Case.m_fValue);
        EXPECT_EQ(LabelText(), Case.m_pcLabel);
    }
}

TEST_F(OptionControls, GammaScrollBarRefreshShowsTheThumbNotTheValue)
{
    StartGfx({Mode(1024, 768, 60)}, true);
    ASSERT_EQ(g_TestGfxAdmin().GetAccessToMixer().SetMasterBrightness(0.1f), bEResult_Ok);
    auto * pScroll = MakeBar<gCGammaScrollBar2>();
    EXPECT_FALSE(pScroll->OnGameMessage(32825, 0, 0));
    // 0.1 is nominally 50 steps of 0.002, but 0.002f is slightly above 0.002, so the exact
    // quotient of the two floats lies just under 50. Cutting off the fraction leaves 49.
    EXPECT_EQ(pScroll->GetPos(), 49);
    EXPECT_EQ(LabelText(), "+49%");
    // Neither bar is given a ramp, so both work on Brightness and read the same mixer value. They
    // label it differently because of their scales: 49 steps of 0.002 against 10 steps of 0.01.
    auto * pTrack = MakeBar<gCGammaTrackbar2>();
    EXPECT_FALSE(pTrack->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(LabelText(), "+10%");
}

// --- mouse and subtitles -----------------------------------------------------------------------

TEST_F(OptionControls, SensitivityStoresOnPageStepsAndDragsOnly)
{
    struct SCase
    {
        gEMouseAxis  m_enuAxis;
        TSU32        m_u32Code;
        TSI32        m_iPosition;
        char const * m_pcX;
        char const * m_pcY;
    };
    // Positions from -100 to 100 map to 0 to 1 as (position + 100) / 200, so 50 gives 0.75 and
    // -100 gives 0. Codes 2, 3 and 5 store; the other codes tried leave both keys unset.
    SCase const arrCases[] = {
        {gEMouseAxis_X, 5, 0, "0.500000", "<none>"},   {gEMouseAxis_X, 5, -100, "0.000000", "<none>"},
        {gEMouseAxis_Y, 3, 100, "<none>", "1.000000"}, {gEMouseAxis_Y, 2, 50, "<none>", "0.750000"},
        {gEMouseAxis_X, 0, 40, "<none>", "<none>"},    {gEMouseAxis_X, 1, 40, "<none>", "<none>"},
        {gEMouseAxis_X, 4, 40, "<none>", "<none>"},    {gEMouseAxis_X, 6, 40, "<none>", "<none>"},
        {gEMouseAxis_X, 7, 40, "<none>", "<none>"},    {gEMouseAxis_X, 8, 40, "<none>", "<none>"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE("code " + std::to_string(Case.m_u32Code) + " at " + std::to_string(Case.m_iPosition));
        eCConfigAdmin::GetInstance().DropLayers();
        ASSERT_TRUE(eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options));
        auto * pBar = MakeBar<gCMouseSensitivityTrackbar2>();
        pBar->SetMouseAxis(Case.m_enuAxis);
        // Codes that store nothing are consumed as well, so the answer 1 does not tell whether a
        // value was written.
        EXPECT_EQ(Scroll(*pBar, Case.m_u32Code, Case.m_iPosition, 277), 1);
        EXPECT_EQ(Stored("options:/Engine/Input/Mouse/SensitivityX"), Case.m_pcX);
        EXPECT_EQ(Stored("options:/Engine/Input/Mouse/SensitivityY"), Case.m_pcY);
        // This bar has a label ID like the others but never writes to the label.
        EXPECT_EQ(LabelText(), "label");
    }
}

TEST_F(OptionControls, SensitivityRefreshesOnTheSettingsRefreshFromTheStoredValue)
{
    // The layer is named by the enum here, so the key has no "options:" prefix, whereas a read
    // through Stored needs it.
    ASSERT_TRUE(eCConfigAdmin::GetInstance().SetValue<TSF32>(eECfgLayer_Options,
                                                             bCString("/Engine/Input/Mouse/SensitivityY"), 0.75f));
    auto * pY = MakeBar<gCMouseSensitivityTrackbar2>();
    pY->SetMouseAxis(gEMouseAxis_Y);
    // The minimum is lowered beforehand because -20 has to be a valid position before the first
    // refresh has set the range.
    pY->SetRangeMin(-100);
    pY->SetPos(-20);
    // The volume and gamma bars refresh on this message; the sensitivity bar ignores it and waits
    // for 32791.
    EXPECT_FALSE(pY->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pY->GetPos(), -20);
    EXPECT_FALSE(pY->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pY->GetRangeMin(), -100);
    EXPECT_EQ(pY->GetRangeMax(), 100);
    // The stored 0.75 maps back as 0.75 * 200 - 100 = 50.
    EXPECT_EQ(pY->GetPos(), 50);
    // Axis X is unset: the mouse options' 0.5 reads as the middle.
    auto * pX = MakeBar<gCMouseSensitivityTrackbar2>();
    pX->SetRangeMin(-100);
    pX->SetPos(-20);
    EXPECT_FALSE(pX->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pX->GetPos(), 0);
    // An axis without a key reads nothing and stores nothing.
    auto * pNone = MakeBar<gCMouseSensitivityTrackbar2>();
    pNone->SetMouseAxis(static_cast<gEMouseAxis>(5));
    pNone->SetRangeMin(-100);
    pNone->SetPos(-20);
    EXPECT_FALSE(pNone->OnGameMessage(32791, 0, 0));
    // The thumb still moves to 0, the same place an unset axis gets, so the position alone does
    // not tell the two apart.
    EXPECT_EQ(pNone->GetPos(), 0);
    // True is returned although there is no key to write, so success here does not mean that
    // something was stored.
    EXPECT_TRUE(pNone->ApplySensitivity(1.0f));
    EXPECT_EQ(Stored("options:/Engine/Input/Mouse/SensitivityX"), "<none>");
}

TEST_F(OptionControls, InversionFollowsItsOwnAxis)
{
    // Only Y is set, so a bar that read the wrong axis would show up as a 1 on X or a 0 on Y.
    ASSERT_TRUE(
        eCConfigAdmin::GetInstance().SetValue<bool>(eECfgLayer_Options, bCString("/Engine/Input/Mouse/InvertY"), true));
    auto * pX = MakeBar<gCMouseInvAxisTrackbar2>();
    auto * pY = MakeBar<gCMouseInvAxisTrackbar2>();
    pY->SetMouseAxis(gEMouseAxis_Y);
    EXPECT_FALSE(pX->OnGameMessage(32791, 0, 0));
    EXPECT_FALSE(pY->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pX->GetRangeMax(), 1);
    EXPECT_EQ(pX->GetPos(), 0);
    EXPECT_EQ(pY->GetPos(), 1);
    // Code 0 is consumed without storing, and the same position sent with code 5 is then written.
    EXPECT_EQ(Scroll(*pX, 0, 1), 1);
    EXPECT_EQ(Stored("options:/Engine/Input/Mouse/InvertX"), "<none>");
    EXPECT_EQ(Scroll(*pX, 5, 1), 1);
    EXPECT_EQ(Stored("options:/Engine/Input/Mouse/InvertX"), "true");
    EXPECT_EQ(Scroll(*pY, 3, 0), 1);
    // Switching off writes an explicit "false" in place of removing the key.
    EXPECT_EQ(Stored("options:/Engine/Input/Mouse/InvertY"), "false");
}

TEST_F(OptionControls, SubtitleBarShowsAndStoresTheForcedFlag)
{
    auto * pBar = MakeBar<gCSubtitleTrackbar2>();
    // Forced by default.
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetPos(), 1);
    EXPECT_EQ(Scroll(*pBar, 7, 0), 1);
    EXPECT_EQ(Stored("options:/Game/Language/ForceSubtitles"), "<none>");
    EXPECT_EQ(Scroll(*pBar, 5, 0), 1);
    EXPECT_EQ(Stored("options:/Game/Language/ForceSubtitles"), "false");
    EXPECT_FALSE(gCSubtitleTrackbar2::ReadForceSubtitles());
    // Puts the thumb out of step with the stored false on purpose. The move must not be stored:
    // message 32825 then leaves the 1 standing, and 32791 brings back the 0 from the
    // configuration.
    pBar->SetPos(1);
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pBar->GetPos(), 1);
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetPos(), 0);
}

TEST_F(OptionControls, SelectorsAreRegisteredByNameWithTheirValueNames)
{
    // These are the value names each selector has to register. eEAudioChannelGroup_SVM can be set
    // from code, as in the test above, but is not among them.
    std::vector<std::string> const arrGroups   = {"eEAudioChannelGroup_Master", "eEAudioChannelGroup_Voice",
                                                  "eEAudioChannelGroup_Music", "eEAudioChannelGroup_FX",
                                                  "eEAudioChannelGroup_Ambient"};
    std::vector<std::string> const arrRamps    = {"gEGammaRamp_Brightness", "gEGammaRamp_Contrast", "gEGammaRamp_Red",
                                                  "gEGammaRamp_Green", "gEGammaRamp_Blue"};
    std::vector<std::string> const arrAxes     = {"gEMouseAxis_X", "gEMouseAxis_Y"};
    char const * const             pcGroupType = "bTPropertyContainer<enum eEAudioChannelGroup>";
    char const * const             pcRampType  = "bTPropertyContainer<enum gEGammaRamp>";
    char const * const             pcAxisType  = "bTPropertyContainer<enum gEMouseAxis>";
    ExpectPropertyTable(gCAudioVolumeTrackbar2::GetThisType(),
                        {{"AudioChannelGroup", "", pcGroupType, bEPropertyType_Category, arrGroups}});
    ExpectPropertyTable(gCAudioVolumeScrollBar2::GetThisType(),
                        {{"AudioChannelGroup", "", pcGroupType, bEPropertyType_Category, arrGroups}});
    ExpectPropertyTable(gCGammaTrackbar2::GetThisType(),
                        {{"GammaRamp", "", pcRampType, bEPropertyType_Category, arrRamps}});
    ExpectPropertyTable(gCGammaScrollBar2::GetThisType(),
                        {{"GammaRamp", "", pcRampType, bEPropertyType_Category, arrRamps}});
    ExpectPropertyTable(gCMouseSensitivityTrackbar2::GetThisType(),
                        {{"MouseAxis", "", pcAxisType, bEPropertyType_Category, arrAxes}});
    ExpectPropertyTable(gCMouseInvAxisTrackbar2::GetThisType(),
                        {{"MouseAxis", "", pcAxisType, bEPropertyType_Category, arrAxes}});
    // These controls have no selector, so their own property count must be 0. The class name is
    // printed on failure because the loop would otherwise not show which one is wrong.
    for (bCPropertyObjectTypeBase const * pType :
         {&gCSubtitleTrackbar2::GetThisType(), &gCSpeakerStatic::GetThisType(), &gCAudioSpeakerTrackbar2::GetThisType(),
          &gCResolutionTrackbar2::GetThisType(), &gCResolutionListCtrl2::GetThisType()})
        EXPECT_EQ(pType->GetPropertyTypeCount(), 0) << pType->GetClassName().GetText();
}

TEST_F(OptionControls, SelectorsSurviveTheWindowDocumentForms)
{
    auto * pBar = MakeLive<gCGammaTrackbar2>("gamma");
    // Green and Ambient are not the defaults of their controls, so a selector lost in either
    // document form cannot pass by falling back to its default.
    pBar->SetGammaRamp(gEGammaRamp_Green);
    auto * pVolume = MakeLive<gCAudioVolumeScrollBar2>("volume");
    pVolume->SetAudioChannelGroup(eEAudioChannelGroup_Ambient);
    for (eCGuiPanel2 * pCopy : {XmlCopyOfParent(), BinaryCopyOfParent()})
    {
        ASSERT_NE(pCopy, nullptr);
        gCGammaTrackbar2 *        pGamma = nullptr;
        gCAudioVolumeScrollBar2 * pGroup = nullptr;
        // The copies are searched by type, so the test does not depend on the order in which the
        // children were written. The fixture's label is among them and matches neither cast.
        for (eCGuiWindow2 * pChild = pCopy->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
        {
            if (auto * pFound = dynamic_cast<gCGammaTrackbar2 *>(pChild))
                pGamma = pFound;
            if (auto * pFound = dynamic_cast<gCAudioVolumeScrollBar2 *>(pChild))
                pGroup = pFound;
        }
        ASSERT_NE(pGamma, nullptr);
        ASSERT_NE(pGroup, nullptr);
        EXPECT_EQ(static_cast<gEGammaRamp>(pGamma->GetGammaRamp()), gEGammaRamp_Green);
        EXPECT_EQ(static_cast<eEAudioChannelGroup>(pGroup->GetAudioChannelGroup()), eEAudioChannelGroup_Ambient);
    }
}

// --- speaker view ------------------------------------------------------------------------------

TEST_F(OptionControls, SpeakerPicturesByMode)
{
    struct SCase
    {
        TSI32        m_iMode;
        char const * m_pcBitmap;
    };
    // Four pictures serve eight modes. Numbers outside the modes, on either side, give an empty
    // string and not null, a difference that EXPECT_STREQ does detect.
    SCase const arrCases[] = {
        {eEAudioSpeakerMode_Raw, "Sound_Stereo"},
        {eEAudioSpeakerMode_Mono, "Sound_Stereo"},
        {eEAudioSpeakerMode_Stereo, "Sound_Stereo"},
        {eEAudioSpeakerMode_Quad, "Sound_Quad"},
        {eEAudioSpeakerMode_Surround, "Sound_Quad"},
        {eEAudioSpeakerMode_5Point1, "Sound_51"},
        {eEAudioSpeakerMode_7Point1, "Sound_71"},
        {eEAudioSpeakerMode_ProLogic, "Sound_51"},
        {8, ""},
        {-1, ""},
        {1000, ""},
    };
    for (SCase const & Case : arrCases)
        EXPECT_STREQ(gCSpeakerStatic::GetSpeakerBitmap(Case.m_iMode), Case.m_pcBitmap) << Case.m_iMode;
}

TEST_F(OptionControls, SpeakerPictureAndThumbShowTheRunningMode)
{
    // The driver's mono setting is what the audio system runs with.
    FMODTest_SetControlPanelSpeakerMode(1);
    StartAudio();
    eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Raw;
    ASSERT_EQ(m_pModule->GetSystem()->GetSpeakerMode(enuMode), eEAudioResult_Ok);
    ASSERT_EQ(enuMode, eEAudioSpeakerMode_Mono);
    auto * pStatic = MakeLive<gCSpeakerStatic>("speakers");
    // Begins with a picture that does not fit mono, so the change made while handling message 20
    // can be seen. The name reads back in lower case.
    pStatic->SetImgBackground(bCString("Sound_71"));
    LRESULT lResult = 0;
    pStatic->OnWndMsg(20, 0, 0, &lResult);
    EXPECT_EQ(std::string(pStatic->GetImgBackground().GetText()), "sound_stereo");
    auto * pBar = MakeLive<gCAudioSpeakerTrackbar2>("mode");
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetRangeMin(), 1);
    EXPECT_EQ(pBar->GetRangeMax(), 7);
    // The thumb position is the mode's own number: 1 for mono, and 2 for the stereo shown when
    // there is no audio.
    EXPECT_EQ(pBar->GetPos(), 1);
}

TEST_F(OptionControls, SpeakerViewWithoutAudioKeepsItsPictureAndShowsStereo)
{
    auto * pStatic = MakeLive<gCSpeakerStatic>("speakers");
    pStatic->SetImgBackground(bCString("Sound_71"));
    LRESULT lResult = 0;
    pStatic->OnWndMsg(20, 0, 0, &lResult);
    // With no mode to ask for, the picture already set is left alone, while the thumb further down
    // goes to a fixed position.
    EXPECT_EQ(std::string(pStatic->GetImgBackground().GetText()), "sound_71");
    auto * pBar = MakeLive<gCAudioSpeakerTrackbar2>("mode");
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetPos(), 2);
}

TEST_F(OptionControls, TheSpeakerThumbCannotBeMoved)
{
    FMODTest_SetControlPanelSpeakerMode(1);
    StartAudio();
    auto * pBar = MakeBar<gCAudioSpeakerTrackbar2>();
    // Each code is sent in both message forms. All are consumed, yet neither the mode of the audio
    // system nor the label may change.
    for (TSU32 u32Code : {0u, 2u, 5u, 8u})
    {
        EXPECT_EQ(Scroll(*pBar, u32Code, 6), 1);
        EXPECT_EQ(Scroll(*pBar, u32Code, 6, 277), 1);
    }
    eEAudioSpeakerMode enuMode = eEAudioSpeakerMode_Raw;
    m_pModule->GetSystem()->GetSpeakerMode(enuMode);
    EXPECT_EQ(enuMode, eEAudioSpeakerMode_Mono);
    EXPECT_EQ(LabelText(), "label");
}

// --- display-mode list -------------------------------------------------------------------------

TEST_F(OptionControls, ModeListAcceptsWideModesOfCommonAspectsOnThePrimaryAdapter)
{
    struct SCase
    {
        TSU32 m_u32Adapter;
        TSU32 m_u32Width;
        TSU32 m_u32Height;
        bool  m_bListed;
    };
    // 1360x768 has a ratio of 1.771 and still counts as 16:9 (1.778), but 1280x768 at 1.667 and
    // 1600x1024 at 1.5625 are too far from any accepted ratio. 640x480 is 4:3 and fails on size,
    // adapter 1 fails as not primary, and height 0 has no ratio at all.
    SCase const arrCases[] = {
        {0, 1366, 768, true},   {0, 1360, 768, true},  {0, 1280, 1024, true}, {0, 800, 600, true},
        {0, 1280, 960, true},   {0, 1024, 768, true},  {0, 1280, 800, true},  {0, 1680, 1050, true},
        {0, 1280, 720, true},   {0, 1920, 1080, true}, {0, 640, 480, false},  {0, 1280, 768, false},
        {0, 1600, 1024, false}, {0, 848, 480, false},  {1, 1024, 768, false}, {0, 1024, 0, false},
    };
    for (SCase const & Case : arrCases)
    {
        G::eSGfxContextDesc Desc{};
        Desc.m_u32Adapter           = Case.m_u32Adapter;
        Desc.m_ModeDesc.m_u32Width  = Case.m_u32Width;
        Desc.m_ModeDesc.m_u32Height = Case.m_u32Height;
        EXPECT_EQ(gCResolutionListCtrl2::IsModeAllowed(Desc), Case.m_bListed)
            << Case.m_u32Adapter << ": " << Case.m_u32Width << "x" << Case.m_u32Height;
    }
}

TEST_F(OptionControls, ModeListShowsTheHighestRateFirstWithoutAHeader)
{
    StartGfx({Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1280, 720, 60), Mode(640, 480, 60)}, false,
             {Mode(1600, 1200, 85)});
    auto *        pList  = MakeLive<COptionModeList>("modes");
    CFXListCtrl * pFrame = pList->GetListCtrl();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_NE(pList->GetHandle()->GetStyle() & 0x4000u, 0u);
    EXPECT_EQ(pFrame->GetColumnWidth(0), 220);
    EXPECT_EQ(pFrame->GetColumnWidth(1), 80);
    EXPECT_EQ(pFrame->GetColumnWidth(2), 50);
    EXPECT_FALSE(pList->OnGameMessage(32825, 0, 0));
    struct SRow
    {
        std::string m_strAdapter, m_strSize, m_strRate;
        LPARAM      m_lIndex;
        bool        operator==(SRow const &) const = default;
    };
    // Reads the list anew at each call, so the same lambda serves for the comparison before and
    // after the second refresh.
    auto const Rows = [&]
    {
        std::vector<SRow> arrRows;
        for (TSI32 i = 0; i < pFrame->GetItemCount(); ++i)
            arrRows.push_back({bCString(pFrame->GetItemText(i, 0)).GetText(),
                               bCString(pFrame->GetItemText(i, 1)).GetText(),
                               bCString(pFrame->GetItemText(i, 2)).GetText(), pFrame->GetItemData(i, 0)});
        return arrRows;
    };
    // 640x480 and the second adapter's mode are left out. The last number is the item data, the
    // context's index in the admin: the 75 Hz mode was added second, so its row carries 1 although
    // it is shown first.
    std::vector<SRow> const arrExpected = {
        {"primary", "1024x768", "75 Hz", 1}, {"primary", "1280x720", "60 Hz", 2}, {"primary", "1024x768", "60 Hz", 0}};
    EXPECT_EQ(Rows(), arrExpected);
    // Each showing rebuilds the rows rather than adding to them.
    EXPECT_FALSE(pList->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(Rows(), arrExpected);
}

TEST_F(OptionControls, ModeListSortKeepsTheAdminsOrderForEqualKeys)
{
    struct SCase
    {
        TSU32 m_u32LeftAdapter, m_u32LeftRate, m_u32LeftWidth;
        TSU32 m_u32RightAdapter, m_u32RightRate, m_u32RightWidth;
        int   m_iSign;
    };
    // A higher adapter number compares as less, then comes the lower rate, then the smaller width.
    // Since rows are inserted at the top, the entry that compares greatest is shown first. The
    // third case proves that rate outranks width: 75 Hz at 800 beats 60 Hz at 1024.
    SCase const arrCases[] = {
        {1, 60, 800, 0, 60, 800, -1},  {0, 60, 800, 0, 75, 800, -1},  {0, 75, 800, 0, 60, 1024, 1},
        {0, 60, 800, 0, 60, 1024, -1}, {0, 60, 1024, 0, 60, 1024, 0},
    };
    for (SCase const & Case : arrCases)
    {
        gSDisplayModeEntry Left{}, Right{};
        Left.m_Desc.m_u32Adapter                 = Case.m_u32LeftAdapter;
        Left.m_Desc.m_ModeDesc.m_u32RefreshRate  = Case.m_u32LeftRate;
        Left.m_Desc.m_ModeDesc.m_u32Width        = Case.m_u32LeftWidth;
        Right.m_Desc.m_u32Adapter                = Case.m_u32RightAdapter;
        Right.m_Desc.m_ModeDesc.m_u32RefreshRate = Case.m_u32RightRate;
        Right.m_Desc.m_ModeDesc.m_u32Width       = Case.m_u32RightWidth;
        TSI32 const iResult                      = gCResolutionListCtrl2::CompareModes(Left, Right);
        // Only the sign is compared, as a comparison function may return any positive or negative
        // number. The streamed difference is the index of the failing case.
        EXPECT_EQ((iResult > 0) - (iResult < 0), Case.m_iSign) << &Case - arrCases;
    }
    // 1280x1024 and 1280x960 at one rate tie; the admin lists 1280x960
    // first, so it is inserted first and ends up below.
    StartGfx({Mode(1280, 960, 60), Mode(1280, 1024, 60)}, false);
    auto * pList = MakeLive<COptionModeList>("modes");
    pList->OnGameMessage(32825, 0, 0);
    CFXListCtrl * pFrame = pList->GetListCtrl();
    ASSERT_EQ(pFrame->GetItemCount(), 2);
    EXPECT_EQ(std::string(bCString(pFrame->GetItemText(0, 1)).GetText()), "1280x1024");
    EXPECT_EQ(std::string(bCString(pFrame->GetItemText(1, 1)).GetText()), "1280x960");
}

TEST_F(OptionControls, ModeApplyRestoreAndKeep)
{
    StartGfx({Mode(800, 600, 60), Mode(1024, 768, 60), Mode(1280, 720, 60)}, false);
    // Gives the application a known mode, so that the first steps, which must do nothing, can be
    // told from a change.
    ASSERT_TRUE(m_pApplication->SetResolutionEx(0, 800, 600, 60, eCWindow::eEWindowMode_Fixed));
    auto * pList = MakeLive<COptionModeList>("modes");
    pList->OnGameMessage(32825, 0, 0);
    CFXListCtrl * pFrame = pList->GetListCtrl();
    // Finds the row by its size text because the sort order differs from the order the modes were
    // added in. A text without a row leaves the previous selection standing.
    auto const    Select = [&](char const * a_pcSize)
    {
        for (TSI32 i = 0; i < pFrame->GetItemCount(); ++i)
            if (std::string(bCString(pFrame->GetItemText(i, 1)).GetText()) == a_pcSize)
                pFrame->SetSelectionMark(i);
    };
    auto const Display = [&]
    {
        eCApplication::eSResolution const & Desc = m_pApplication->GetResolutionDesc();
        return std::to_string(Desc.m_u32Width) + "x" + std::to_string(Desc.m_u32Height);
    };
    // No selection: handled, nothing done.
    pFrame->SetSelectionMark(-1);
    // In this test 0x804E applies the selected mode, 0x804F goes back and 0x8050 keeps the mode.
    // All are answered with true, even when there is nothing to do.
    EXPECT_TRUE(pList->OnGameMessage(0x804E, 0, 0));
    EXPECT_EQ(pList->GetPreviousMode(), nullptr);
    EXPECT_TRUE(pList->OnGameMessage(0x804F, 0, 0));
    EXPECT_EQ(Display(), "800x600");

    Select("1024x768");
    EXPECT_TRUE(pList->OnGameMessage(0x804E, 0, 0));
    EXPECT_EQ(Display(), "1024x768");
    Select("1280x720");
    EXPECT_TRUE(pList->OnGameMessage(0x804E, 0, 0));
    EXPECT_EQ(Display(), "1280x720");
    // Back to the mode before the latest apply.
    EXPECT_TRUE(pList->OnGameMessage(0x804F, 0, 0));
    // Only one earlier mode is remembered. The second apply replaced 800x600 with 1024x768, so
    // going back does not reach the mode the test began with.
    EXPECT_EQ(Display(), "1024x768");

    Select("1280x720");
    EXPECT_TRUE(pList->OnGameMessage(0x804E, 0, 0));
    EXPECT_TRUE(pList->OnGameMessage(0x8050, 0, 0));
    // Keeping the mode forgets the one before it, which is why the 0x804F below leaves 1280x720 in
    // place.
    EXPECT_EQ(pList->GetPreviousMode(), nullptr);
    EXPECT_EQ(Stored("options:/Engine/Window/Right"), "1280");
    EXPECT_EQ(Stored("options:/Engine/Window/Bottom"), "720");
    EXPECT_TRUE(pList->OnGameMessage(0x804F, 0, 0));
    EXPECT_EQ(Display(), "1280x720");
}

TEST_F(OptionControls, ModeListWithoutTheAdminKeepsItsRows)
{
    auto * pList = MakeLive<COptionModeList>("modes");
    EXPECT_FALSE(pList->OnGameMessage(32825, 0, 0));
    EXPECT_EQ(pList->GetListCtrl()->GetItemCount(), 0);
    // Marks a row that does not exist, so applying must cope with a selection that has no mode
    // behind it.
    pList->GetListCtrl()->SetSelectionMark(0);
    EXPECT_TRUE(pList->OnGameMessage(0x804E, 0, 0));
    EXPECT_EQ(pList->GetPreviousMode(), nullptr);
}

// --- display-mode track bar --------------------------------------------------------------------

TEST_F(OptionControls, ModeBarSpansTheAcceptedModesAndMarksTheCurrentOne)
{
    // Rates 56 and 100 drop out where 60, 75 and 85 stay. 1600x1200 fails on size alone, as its
    // ratio and rate are accepted elsewhere. 1280x1024 is not offered by this bar although the
    // mode list accepts it.
    StartGfx({Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1024, 768, 85), Mode(1280, 960, 60), Mode(1280, 1024, 60),
              Mode(1024, 768, 100), Mode(800, 600, 56), Mode(1600, 1200, 60), Mode(1280, 720, 60), Mode(1024, 640, 60),
              Mode(1152, 864, 60)},
             true, {Mode(1024, 768, 60)});
    SwitchTo(1024, 768, 75);
    auto * pBar = MakeLive<gCResolutionTrackbar2>("modes");
    struct SMode
    {
        TSU32 m_u32Width, m_u32Height, m_u32Rate;
        bool  operator==(SMode const &) const = default;
    };
    std::vector<SMode> arrModes;
    // The modes are present before any game message has been sent, so they are gathered when the
    // window is created.
    for (G::eSGfxContextDesc const & Desc : pBar->GetModes())
    {
        EXPECT_EQ(Desc.m_u32Adapter, 0u);
        arrModes.push_back({Desc.m_ModeDesc.m_u32Width, Desc.m_ModeDesc.m_u32Height, Desc.m_ModeDesc.m_u32RefreshRate});
    }
    std::vector<SMode> const arrExpected = {{1024, 640, 60}, {1024, 768, 60}, {1024, 768, 75}, {1024, 768, 85},
                                            {1152, 864, 60}, {1280, 720, 60}, {1280, 960, 60}};
    EXPECT_EQ(arrModes, arrExpected);
    EXPECT_FALSE(pBar->OnGameMessage(32825, 0, 0));
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetRangeMin(), 0);
    EXPECT_EQ(pBar->GetRangeMax(), 6);
    // The place in the sorted modes, not the admin's index: 1024x768 at 75 Hz was added second and
    // has index 1 there, but 1024x640 sorts ahead of it.
    EXPECT_EQ(pBar->GetPos(), 2);
    EXPECT_EQ(pBar->GetCurrentModeIndex(), 2);
    // The thumb's moves change nothing.
    EXPECT_EQ(Scroll(*pBar, 5, 0), 1);
    EXPECT_EQ(pBar->GetCurrentModeIndex(), 2);
    // A current mode that is not offered has no place.
    SwitchTo(1280, 1024, 60);
    EXPECT_EQ(pBar->GetCurrentModeIndex(), -1);
}

TEST_F(OptionControls, ModeBarOfTheFourModesAndARecreatedWindow)
{
    StartGfx({Mode(1024, 768, 60), Mode(1024, 768, 75), Mode(1024, 768, 85), Mode(1280, 960, 60)}, true);
    SwitchTo(1024, 768, 75);
    auto * pBar = MakeLive<gCResolutionTrackbar2>("modes");
    pBar->OnGameMessage(32791, 0, 0);
    EXPECT_EQ(pBar->GetModes().size(), 4u);
    EXPECT_EQ(pBar->GetRangeMax(), 3);
    EXPECT_EQ(pBar->GetPos(), 1);
    // A second window starts the list afresh.
    pBar->Destroy();
    // The same object gets a second window. If the modes were appended to those of the first,
    // there would be 8 here.
    ASSERT_TRUE(pBar->Create("modes", bCPoint(0, 0), m_pParent->GetHandle()));
    EXPECT_EQ(pBar->GetModes().size(), 4u);
}

TEST_F(OptionControls, ModeBarSortsByFormatLastAndKeepsEqualRecordsInOrder)
{
    // The last argument has no part in the ordering; it only tags a record so that its place after
    // sorting can be followed.
    auto const Record = [](TSU32 a_u32Width, TSU32 a_u32Height, TSU32 a_u32Rate, TSU32 a_u32Format, TSU32 a_u32Mode)
    {
        G::eSGfxContextDesc Desc{};
        Desc.m_u32Mode  = a_u32Mode;
        Desc.m_ModeDesc = {a_u32Width, a_u32Height, a_u32Rate, a_u32Format};
        return Desc;
    };
    std::vector<G::eSGfxContextDesc> arrModes = {Record(1024, 768, 60, 22, 0), Record(1024, 768, 60, 21, 1),
                                                 Record(800, 600, 75, 22, 2),  Record(800, 600, 60, 22, 3),
                                                 Record(1024, 640, 60, 22, 4), Record(1024, 768, 60, 22, 5)};
    gCResolutionTrackbar2::SortModes(arrModes);
    std::vector<TSU32> arrOrder;
    for (G::eSGfxContextDesc const & Desc : arrModes)
        arrOrder.push_back(Desc.m_u32Mode);
    // Width is compared first, then height, rate and format. Record 1 precedes 0 because format 21
    // is below 22, and the identical records 0 and 5 stay in the order they came in, which
    // requires a stable sort.
    EXPECT_EQ(arrOrder, (std::vector<TSU32>{3, 2, 4, 1, 0, 5}));
}

TEST_F(OptionControls, ModeBarWithoutTheAdminIsEmpty)
{
    auto * pBar = MakeLive<gCResolutionTrackbar2>("modes");
    EXPECT_TRUE(pBar->GetModes().empty());
    EXPECT_FALSE(pBar->OnGameMessage(32791, 0, 0));
    EXPECT_EQ(pBar->GetCurrentModeIndex(), -1);
}

// --- the sample option pages -------------------------------------------------------------------

TEST_F(OptionControls, TheSampleAudioPageSetsTheMasterVolumeFromItsSlider)
{
    StartAudio();
    gCHudPage2 * pPage = LoadSamplePage("Menu_Audio");
    ASSERT_NE(pPage, nullptr);
    std::vector<gCAudioVolumeTrackbar2 *> arrBars;
    gCSpeakerStatic *                     pSpeakers = nullptr;
    for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (auto * pBar = dynamic_cast<gCAudioVolumeTrackbar2 *>(pChild))
            arrBars.push_back(pBar);
        if (auto * pFound = dynamic_cast<gCSpeakerStatic *>(pChild))
            pSpeakers = pFound;
    }
    // One slider for each of the five groups that have a volume key.
    ASSERT_EQ(arrBars.size(), 5u);
    EXPECT_NE(pSpeakers, nullptr);
    gCAudioVolumeTrackbar2 * pMaster = nullptr;
    for (gCAudioVolumeTrackbar2 * pBar : arrBars)
        if (pBar->GetAudioChannelGroup() == eEAudioChannelGroup_Master)
            pMaster = pBar;
    ASSERT_NE(pMaster, nullptr);
    pPage->SendGameMessage(32825, 0, 0);
    EXPECT_EQ(pMaster->GetPos(), 100);
    // Only the thumb is moved. The notification has to travel through the page, which is the
    // slider's parent here, and 0.5 * 255 = 127.5 is stored as "127".
    pMaster->SetPos(50);
    EXPECT_EQ(Stored("options:/Engine/Audio/Volume/Master"), "127");
    EXPECT_EQ(Volume(eEAudioChannelGroup_Master), 0.5f);
}

TEST_F(OptionControls, TheSampleVideoPageCarriesTheModeAndGammaControls)
{
    StartGfx({Mode(800, 600, 60), Mode(1024, 768, 60), Mode(1280, 720, 60)}, true);
    gCHudPage2 * pPage = LoadSamplePage("Menu_Video");
    ASSERT_NE(pPage, nullptr);
    gCResolutionListCtrl2 * pList = nullptr;
    gCResolutionTrackbar2 * pBar  = nullptr;
    std::vector<TSI32>      arrRamps;
    for (eCGuiWindow2 * pChild = pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        if (auto * pFound = dynamic_cast<gCResolutionListCtrl2 *>(pChild))
            pList = pFound;
        if (auto * pFound = dynamic_cast<gCResolutionTrackbar2 *>(pChild))
            pBar = pFound;
        // Ramps are gathered from track bars and scroll bars alike, so the page may use either
        // type for a component.
        if (auto * pGamma = dynamic_cast<gCGammaTrackbar2 *>(pChild))
            arrRamps.push_back(static_cast<TSI32>(pGamma->GetGammaRamp().GetValue()));
        if (auto * pGamma = dynamic_cast<gCGammaScrollBar2 *>(pChild))
            arrRamps.push_back(static_cast<TSI32>(pGamma->GetGammaRamp().GetValue()));
    }
    ASSERT_NE(pList, nullptr);
    ASSERT_NE(pBar, nullptr);
    // Sorted because the order of the children does not matter. Comparing the whole vector then
    // demands each of the five ramps exactly once, so a missing or a doubled one fails.
    std::sort(arrRamps.begin(), arrRamps.end());
    EXPECT_EQ(arrRamps, (std::vector<TSI32>{0, 1, 2, 3, 4}));
    // Both messages are sent because the controls listen to different ones: the mode list fills
    // its rows on 32825, while the mode bar is known to refresh on 32791.
    pPage->SendGameMessage(32825, 0, 0);
    pPage->SendGameMessage(32791, 0, 0);
    EXPECT_EQ(pList->GetItemCount(), 3);
    EXPECT_EQ(pBar->GetModes().size(), 3u);
    // The device was created on the first mode passed in, 800x600, which is also the narrowest and
    // so takes the first place.
    EXPECT_EQ(pBar->GetPos(), 0);
}

/*
 * Checks the statistics page that the audio module builds: its text lines, its child lists of
 * channels and the cells in their rows. Starting the module is left to each test, so that options
 * such as the channel count can be set before it. A test then plays what it needs and calls Page,
 * which creates and updates the page that the other helpers read. Lines copies the page's text,
 * List finds a child by its title, and Rows flattens a list into strings that can be compared
 * whole.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/components/audio/objects/ts_statisticaudiochanellist.h"
#include "engine/components/audio/objects/ts_statisticaudiomodule.h"
#include "ts_audiotesting.h"

namespace
{
    using fmodtest::Constant;
    using fmodtest::FloatWav;

    // Owns the page, the sounds and the channels that a test makes. m_pPage is null until Page has
    // run, and Lines and List use it unchecked, so Page has to come first.
    class AudioStatistics : public AudioTest
    {
    protected:
        void TearDown() override
        {
            // Users go before what they use: the page, then the channels, then the sounds played
            // on them, and the base fixture last. When a test stopped before Page, the pointer is
            // null and the delete does nothing.
            delete m_pPage;
            for (eCAudioChannel * pChannel : m_arrChannels)
                pChannel->ReleaseReference();
            for (eCAudioSound * pSound : m_arrSounds)
                pSound->ReleaseReference();
            AudioTest::TearDown();
        }

        // The module's page, updated.
        eCStatisticAudioModule * Page()
        {
            // The page belongs to the fixture, so callers must not delete it. Call this once per
            // test, as a second call would overwrite the only pointer to the first page. State
            // that the text lines should show has to be set up before, because Update runs here.
            eCStatistic * pStatistic = m_pModule->CreateStatistics();
            m_pPage                  = dynamic_cast<eCStatisticAudioModule *>(pStatistic);
            // EXPECT and not ASSERT, because googletest's ASSERT macros need a function returning
            // void. The test goes on after a failure, so the pointer is checked again before
            // Update.
            EXPECT_NE(m_pPage, nullptr);
            if (m_pPage)
                m_pPage->Update();
            return m_pPage;
        }

        // Entry i of the result is item i of the page, which lets a test pick a line by its index.
        std::vector<std::string> Lines() const
        {
            std::vector<std::string> arrLines;
            for (TSI32 i = 0; i < m_pPage->GetItemCount(); ++i)
                arrLines.push_back(m_pPage->GetItemAt(i).m_strText.GetText());
            return arrLines;
        }

        // Looks at the page's direct children only. Null means that no child has the title, or
        // that the first one with it is not a channel list.
        eCStatisticAudioChanelList * List(char const * a_pcTitle) const
        {
            for (eCStatistic * pChild = m_pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
                if (pChild->GetTitle() == bCString(a_pcTitle))
                    return dynamic_cast<eCStatisticAudioChanelList *>(pChild);
            return nullptr;
        }

        // The rows of the list, each row's cells joined by "|".
        static std::vector<std::string> Rows(eCStatisticList * a_pList)
        {
            std::vector<std::string>   arrRows;
            bTObjArray<eSStatisticRow> arrBuilt;
            a_pList->BuildRows(arrBuilt);
            for (eSStatisticRow const & Row : arrBuilt)
            {
                std::string strRow;
                // The bar goes before each cell but the first, so empty cells stay visible: eight
                // cells with only the first filled read as "00|||||||", with seven bars.
                for (TSI32 i = 0; i < Row.m_arrTexts.GetCount(); ++i)
                    strRow.append(i ? "|" : "").append(Row.m_arrTexts[i].GetText());
                arrRows.push_back(strRow);
            }
            return arrRows;
        }

        // A paused sound of the milliseconds (1 kHz) on a new channel of the
        // group (none: the library's own group).
        eCAudioChannel * Play(TSU32 a_u32Ms, eEAudioChannelGroup a_enuGroup, TSU32 a_u32Mode = FMOD_2D)
        {
            // At 1 kHz one sample lasts one millisecond, so a_u32Ms doubles as the sample count:
            // 83456 gives 83.456 s. Sound and channel enter their vectors before the play is
            // checked, so TearDown releases them even if it fails.
            m_arrSounds.push_back(NewSound(FloatWav(Constant(a_u32Ms, 0.25f), 1, 1000), a_u32Mode));
            eCAudioChannel * pChannel = new eCAudioChannel;
            m_arrChannels.push_back(pChannel);
            EXPECT_EQ(m_arrSounds.back()->Play(FMOD_CHANNEL_FREE, TSTrue, pChannel, a_enuGroup), eEAudioResult_Ok);
            return pChannel;
        }

        // The library picks the channel, so tests ask for its index instead of assuming one. The
        // channel must have been played, as its handle is used unchecked.
        static TSI32 Index(eCAudioChannel * a_pChannel)
        {
            int iIndex = -1;
            a_pChannel->GetHandle()->getIndex(&iIndex);
            return iIndex;
        }

        eCStatisticAudioModule *      m_pPage = nullptr;
        std::vector<eCAudioSound *>   m_arrSounds;
        std::vector<eCAudioChannel *> m_arrChannels;
    };
} // namespace

// With audio off the module still starts and still builds a full page, so the whole layout can be
// compared without figures that change from run to run.
TEST_F(AudioStatistics, WithoutAudioEveryFigureIsZeroAndEveryListEmpty)
{
    Set(eSAudioOptions::GetInstance().m_DisableAudio, true);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    ASSERT_NE(Page(), nullptr);
    EXPECT_STREQ(m_pPage->GetTitle().GetText(), "Audio");
    // There are 26 lines, and a separator is a line holding one space, not an empty one. The
    // occlusion channel reads -1, and both automatic updates read true even without audio.
    std::vector<std::string> const arrWant = {"CPU:",
                                              "Total:  0.00",
                                              "Update:  0.00",
                                              "Stream:  0.00",
                                              "Signal:  0.00",
                                              " ",
                                              "Memory:",
                                              "Total: 0",
                                              "Alloc: 0",
                                              "Device: 0",
                                              " ",
                                              "Channels:",
                                              "Virtual: 0",
                                              "Software: 0",
                                              "Hardware: 0",
                                              " ",
                                              "Playing: 0",
                                              " ",
                                              "State:",
                                              "Reverb:  (disabled)",
                                              " ",
                                              "Channel (Occ.): -1",
                                              " ",
                                              "Settings:",
                                              "Auto-Listener: true",
                                              "Auto-Occlusion: true"};
    EXPECT_EQ(Lines(), arrWant);
    // Item 0 is a heading and item 1 a figure, one example for each of the two colours.
    EXPECT_EQ(m_pPage->GetItemAt(0).m_u32Color, eCStatisticText::ms_u32ColorTopic);
    EXPECT_EQ(m_pPage->GetItemAt(1).m_u32Color, eCStatisticText::ms_u32ColorValue);

    // The lists, as the browser walks them (each added one stands first).
    std::vector<std::string> arrTitles;
    for (eCStatistic * pChild = m_pPage->GetFirstChild(); pChild; pChild = pChild->GetNextSibling())
    {
        arrTitles.push_back(pChild->GetTitle().GetText());
        eCStatisticAudioChanelList * pList = dynamic_cast<eCStatisticAudioChanelList *>(pChild);
        ASSERT_NE(pList, nullptr);
        EXPECT_FALSE(pList->FirstItem());
        EXPECT_TRUE(Rows(pList).empty());
    }
    // The last list added comes first here, so "-> GUI" was added first and "All" last. The filter
    // table below runs the other way round.
    std::vector<std::string> const arrTitlesWant = {"All",        "Playing", "-> Music", "-> Voice",
                                                    "-> Ambient", "-> FX",   "-> GUI"};
    EXPECT_EQ(arrTitles, arrTitlesWant);
    // eEAudioChannelGroup_Count serves as "no group": "Playing" and "All" both carry it and differ
    // only in the playing-only flag.
    struct SFilter
    {
        char const *        pcTitle;
        eEAudioChannelGroup enuGroup;
        TSBool              bPlayingOnly;
    } const arrFilters[] = {
        {"-> GUI", eEAudioChannelGroup_GUI, TSFalse},         {"-> FX", eEAudioChannelGroup_FX, TSFalse},
        {"-> Ambient", eEAudioChannelGroup_Ambient, TSFalse}, {"-> Voice", eEAudioChannelGroup_Voice, TSFalse},
        {"-> Music", eEAudioChannelGroup_Music, TSFalse},     {"Playing", eEAudioChannelGroup_Count, TSTrue},
        {"All", eEAudioChannelGroup_Count, TSFalse}};
    for (SFilter const & Filter : arrFilters)
    {
        eCStatisticAudioChanelList * pList = List(Filter.pcTitle);
        ASSERT_NE(pList, nullptr) << Filter.pcTitle;
        EXPECT_EQ(pList->GetGroupFilter(), Filter.enuGroup) << Filter.pcTitle;
        EXPECT_EQ(pList->IsPlayingOnly(), Filter.bPlayingOnly) << Filter.pcTitle;
    }
    eCStatisticAudioChanelList * pAll = List("All");
    std::vector<std::string>     arrColumns;
    for (TSI32 i = 0; i < pAll->GetColumnCount(); ++i)
        arrColumns.push_back(pAll->GetColumnName(i).GetText());
    std::vector<std::string> const arrColumnsWant = {"#",      "Name",       "Group",     "Position",
                                                     "Lenght", "Audibility", "Occlusion", "Virtual"};
    EXPECT_EQ(arrColumns, arrColumnsWant);
    // The eight columns have the indices 0 to 7, so 8 and -1 are the nearest ones outside on
    // either side, and both give an empty text.
    EXPECT_STREQ(pAll->GetColumnName(8).GetText(), "");
    EXPECT_STREQ(pAll->GetColumnName(-1).GetText(), "");
}

// Picks out the lines that the setup decides, by their place in the full list of the test above;
// CPU and memory figures depend on the run and are not compared.
TEST_F(AudioStatistics, ThePageShowsTheConfiguredChannelsAndTheModulesState)
{
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 16);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    eCAudioChannel * pChannel = Play(1000, eEAudioChannelGroup_FX);
    pChannel->Pause(TSFalse);
    // Turned away from the true that the page shows without this call, so the last line must
    // follow the module's flag. Auto-Listener is left alone and has to stay true, which shows that
    // the two are not mixed up.
    m_pModule->EnableOcclusionAutoUpdate(TSFalse);
    ASSERT_NE(Page(), nullptr);
    std::vector<std::string> const arrLines = Lines();
    // Stops here if the layout has changed, since the fixed indices below would then read other
    // lines or run past the end.
    ASSERT_EQ(arrLines.size(), 26u);
    EXPECT_EQ(arrLines[12], "Virtual: 16");
    EXPECT_EQ(arrLines[16], "Playing: 1");
    EXPECT_EQ(arrLines[19], "Reverb:  (disabled)");
    EXPECT_EQ(arrLines[24], "Auto-Listener: true");
    EXPECT_EQ(arrLines[25], "Auto-Occlusion: false");
}

// The five channels sit in FX, in two groups directly below it, in Ambient and in a group two
// levels below FX. The filter goes one level down and no further, so the last one is missing from
// "-> FX".
TEST_F(AudioStatistics, TheGroupListsTakeTheGroupAndItsChildrenButNoGrandchild)
{
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 16);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    TSI32 const      iFX      = Index(Play(1000, eEAudioChannelGroup_FX));
    TSI32 const      iEffect  = Index(Play(1000, eEAudioChannelGroup_Effect_FX));
    TSI32 const      iSVM     = Index(Play(1000, eEAudioChannelGroup_SVM));
    TSI32 const      iAmbient = Index(Play(1000, eEAudioChannelGroup_Ambient));
    // Played into Effect_FX first and moved by hand afterwards, because the deeper group is made
    // directly in the library and Play takes only the engine's group values.
    eCAudioChannel * pDeep    = Play(1000, eEAudioChannelGroup_Effect_FX);
    // A group below Effect_FX: a grandchild of FX.
    FMOD::ChannelGroup * pGrandchild = nullptr;
    ASSERT_EQ(Library()->createChannelGroup("Deep", &pGrandchild), FMOD_OK);
    ASSERT_EQ(m_pModule->GetChannelGroup(eEAudioChannelGroup_Effect_FX)->GetHandle()->addGroup(pGrandchild), FMOD_OK);
    ASSERT_EQ(pDeep->GetHandle()->setChannelGroup(pGrandchild), FMOD_OK);
    TSI32 const iDeep = Index(pDeep);
    ASSERT_NE(Page(), nullptr);

    auto Indices = [](eCStatisticAudioChanelList * a_pList)
    {
        std::vector<TSI32> arrOut;
        // FirstItem goes back to the start and also tells whether there is an item at all, so an
        // empty list never enters the loop and a list can be walked again.
        for (TSBool bMore = a_pList->FirstItem(); bMore; bMore = a_pList->NextItem())
            arrOut.push_back(a_pList->GetCurrentIndex());
        return arrOut;
    };
    std::vector<TSI32> arrFX     = Indices(List("-> FX"));
    std::vector<TSI32> arrFXWant = {iFX, iEffect, iSVM};
    // The walk gives ascending indices, but the library need not hand out channels in the order of
    // the plays, so the wanted ones are sorted before the comparison.
    std::sort(arrFXWant.begin(), arrFXWant.end());
    EXPECT_EQ(arrFX, arrFXWant) << "the grandchild " << iDeep << " is not listed";
    EXPECT_EQ(Indices(List("-> Ambient")), std::vector<TSI32>{iAmbient});
    EXPECT_TRUE(Indices(List("-> GUI")).empty());
    // "All" holds each of the 16 configured channels, in use or not.
    EXPECT_EQ(Indices(List("All")).size(), 16u);
    // A paused channel counts as playing; a stopped one does not.
    EXPECT_EQ(Indices(List("Playing")).size(), 5u);
    // The index follows the order of the Play calls: FX 0, Effect_FX 1, SVM 2, Ambient 3 and the
    // moved channel 4.
    for (std::size_t i = 0; i < m_arrChannels.size(); ++i)
        if (i != 3) // the Ambient one plays on
        {
            ASSERT_EQ(m_arrChannels[i]->GetHandle()->stop(), FMOD_OK);
        }
    // The page was not updated after the stops, so this holds only if the list looks at the
    // channels' state when it is walked.
    EXPECT_EQ(Indices(List("Playing")), std::vector<TSI32>{iAmbient});
}

TEST_F(AudioStatistics, TheCellsShowTimesPercentagesAndFlagsAndAChannelWithoutSoundOnlyItsIndex)
{
    Set(eSAudioOptions::GetInstance().m_MaxChannels, 8);
    ASSERT_EQ(StartModule(), bEResult_Ok);
    // 83456 ms are 1 minute and 23.456 seconds, shown as 01:23.456. The position set next, 41728
    // ms, is exactly half of that and shows as 050% (00:41.728).
    eCAudioChannel * pChannel = Play(83456, eEAudioChannelGroup_Ambient);
    ASSERT_EQ(pChannel->GetHandle()->setPosition(41728, FMOD_TIMEUNIT_MS), FMOD_OK);
    // Direct occlusion first, then reverb. 0.999 tells cutting from rounding: 99.9 percent has to
    // show as 099%, not as 100%.
    ASSERT_EQ(pChannel->GetHandle()->set3DOcclusion(0.25f, 0.999f), FMOD_OK);
    TSI32 const iIndex = Index(pChannel);
    ASSERT_NE(Page(), nullptr);
    eCStatisticAudioChanelList *   pAll    = List("All");
    std::vector<std::string> const arrRows = Rows(pAll);
    ASSERT_EQ(arrRows.size(), 8u);
    // Audibility is the library's own combined figure, so the wanted text is made from its answer
    // instead of a fixed number. The cast cuts to whole percent: 0.758 would read 075%.
    float fAudibility = 0.0f;
    pChannel->GetHandle()->getAudibility(&fAudibility);
    char acAudibility[16];
    std::snprintf(acAudibility, sizeof(acAudibility), "%03d%%", static_cast<int>(fAudibility * 100.0f));
    char acIndex[8];
    std::snprintf(acIndex, sizeof(acIndex), "%02d", iIndex);
    // Rows of "All" stand at their channel's index, so iIndex finds the right one. The name cell
    // is empty for this sound, hence the two bars after the index.
    EXPECT_EQ(arrRows[iIndex],
              std::string(acIndex) + "||Ambient|050% (00:41.728)|01:23.456|" + acAudibility + "|025%, 099%|No");
    // Another index has no sound: its index alone.
    TSI32 const iOther = iIndex == 0 ? 1 : 0;
    // With eight channels and one in use, index 0 or 1 is free. Seven bars after the index mean
    // that the other seven cells are there but empty.
    EXPECT_EQ(arrRows[iOther], std::string(iOther == 0 ? "00" : "01") + "|||||||");
}

// The HUD system over a window library built in memory: the caches, the
// page changes with their messages in order, the refusals, the page modes
// and the user's remembered mode, the first look at keys and clicks, the
// game log, cloning and resizing, and the modal dialogs with a time-out.

#include "tests/game/hud/ts_hudfixture.h"

#include <algorithm>

#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/core/ts_configadmin.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_picturestatic2.h"

namespace
{
    using strings = std::vector<std::string>;
} // namespace

// Starting the HUD sorts the library's documents by class into pages, dialogs, pop-ups and frames.
// Names are compared without regard to case, so the two dialogs share one key.
TEST_F(HudFixture, TheLibrarySortsItsDocumentsIntoTheFourCachesHidden)
{
    AddStandardPages();
    AddDocument<gCHudDialog2>("MOD_ActionKey");
    AddDocument<gCHudPopUp2>("Tip_Item");
    AddDocument<eCGuiFrame2>("Frame_Plain");
    AddDocument<eCGuiStatic2>("Not_A_Frame");
    // A second document of a key: the later one in the library stays.
    gCHudDialog2 * pLater = AddDocument<gCHudDialog2>("mod_actionkey");
    // Made visible on purpose: the check further down that it is hidden then proves that the start
    // hides it.
    pLater->SetVisible(TSTrue);
    gCHudSystem2 * pHud = StartHud();

    // Nine documents were added: four standard pages, two dialogs, a pop-up, a frame and a static.
    // The replaced dialog and the class without a cache count as well.
    EXPECT_EQ(pHud->GetLoadedWindowCount(), 9);
    EXPECT_EQ(pHud->GetPages().GetCount(), 4);
    EXPECT_EQ(pHud->GetDialogs().GetCount(), 1);
    EXPECT_EQ(pHud->GetPopUps().GetCount(), 1);
    EXPECT_EQ(pHud->GetFrames().GetCount(), 1) << "pages and dialogs never reach the frame cache";
    EXPECT_EQ(pHud->GetDialogs().FindByName(bCString("MOD_ACTIONKEY")), pLater);
    EXPECT_EQ(pHud->GetFrames().FindByName(bCString("mod_actionkey")), nullptr);
    // The documents that were sorted have left the archive, so the static is the one that remains.
    EXPECT_EQ(Archive().GetDocuments().GetCount(), 1) << "the unknown class stays in the library";
    for (gEHudPage enuPage : {gEHudPage_Game, gEHudPage_Dialog, gEHudPage_Loading, gEHudPage_Menu_Main})
        EXPECT_FALSE(pHud->IsVisible(enuPage)) << enuPage;
    EXPECT_FALSE(pLater->IsVisible());
    // No document was added for the picture window; the system has one after its start all the
    // same, and it begins hidden.
    EXPECT_NE(pHud->GetPictureWindow(), nullptr);
    EXPECT_FALSE(pHud->IsPictureVisible());
}

// Compares the whole message log of one Open, so that an extra message or a changed order fails as
// well as one that does not come.
TEST_F(HudFixture, OpeningAPageShowsItThenMovesThePagesThatAskInOrder)
{
    AddStandardPages();
    AddPage("Inventory", gEHudPage_Inventory);
    AddPage("Map", gEHudPage_Map);
    gCHudSystem2 * pHud = StartHud();
    // Show changes the visibility without page messages, so the log is still empty when Open is
    // called.
    pHud->Show(gEHudPage_Map, true);
    // The map hides itself when another page is shown: it answers 0x8037
    // and leaves the bool false.
    m_mapAnswers["Map"][0x8037] = {1, false};

    // The pages in the order the system visits them.
    strings arrOrder;
    // The cache decides the order of the visits, and it need not be the order in which the pages
    // were added; the expected log is therefore built from it.
    pHud->GetPages().ForEach([&arrOrder](gCHudPage2 * a_pPage) { arrOrder.push_back(a_pPage->GetName().GetText()); });
    ASSERT_EQ(arrOrder.size(), 6u);

    ASSERT_TRUE(pHud->Open(gEHudPage_Inventory));
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Inventory));
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Map));
    // The visible map is asked first (0x802F); every other page hears that
    // the inventory is shown (0x8037), the inventory is told (0x8039); then
    // the map's own change follows, offered to the pages but the map and
    // the requested page (0x8038), and the map is told (0x803A).
    strings arrExpected = {"Map:802F(2)"};
    for (std::string const & strPage : arrOrder)
        if (strPage != "Inventory")
            arrExpected.push_back(strPage + ":8037(2)");
    arrExpected.push_back("Inventory:8039(0)");
    for (std::string const & strPage : arrOrder)
        if (strPage != "Inventory" && strPage != "Map")
            arrExpected.push_back(strPage + ":8038(5)");
    arrExpected.push_back("Map:803A(0)");
    EXPECT_EQ(m_arrLog, arrExpected);

    // A page that asks to be shown with another follows it.
    m_arrLog.clear();
    // The same question gets the same answer, but the bool now asks for the map to be shown. The
    // inventory is closed first, so that opening it is a real change again.
    m_mapAnswers["Map"][0x8037] = {1, true};
    ASSERT_TRUE(pHud->Close(gEHudPage_Inventory));
    ASSERT_TRUE(pHud->Open(gEHudPage_Inventory));
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Map));
    // Being visible is not enough: the map must also have had its own shown message, as a page
    // opened directly would.
    EXPECT_NE(std::find(m_arrLog.begin(), m_arrLog.end(), "Map:8039(0)"), m_arrLog.end());
}

// Two things can stop a change: a visible page that answers the question 0x802F with a value other
// than 0, and a picture on screen. The second comes first and spares the pages the question.
TEST_F(HudFixture, RefusalsAndThePictureKeepPagesFromChanging)
{
    AddStandardPages();
    AddPage("Inventory", gEHudPage_Inventory);
    gCHudSystem2 * pHud = StartHud();
    pHud->Show(gEHudPage_Game, true);

    struct SCase
    {
        char const * m_pcName;
        bool         m_bGameRefuses;
        bool         m_bGameVisible;
        bool         m_bOpened;
    };
    SCase const arrCases[] = {
        {"a visible page that answers 0 lets it open", false, true, true},
        {"a visible page that answers 1 refuses", true, true, false},
        {"an invisible page is not asked", true, false, true},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // Both pages are put into their starting state by Show, which asks nobody, so a refusal in
        // one case cannot affect the next.
        pHud->Show(gEHudPage_Inventory, false);
        pHud->Show(gEHudPage_Game, Case.m_bGameVisible);
        m_mapAnswers["Game"][0x802F] = {Case.m_bGameRefuses ? 1 : 0, false};
        EXPECT_EQ(pHud->Open(gEHudPage_Inventory), Case.m_bOpened);
        EXPECT_EQ(pHud->IsVisible(gEHudPage_Inventory), Case.m_bOpened);
    }

    // A picture on screen: every change is refused before any page hears
    // of it.
    m_mapAnswers["Game"][0x802F] = {0, false};
    pHud->Show(gEHudPage_Inventory, false);
    pHud->Show(gEHudPage_Game, true);
    pHud->GetPictureWindow()->SetVisible(TSTrue);
    m_arrLog.clear();
    EXPECT_FALSE(pHud->Open(gEHudPage_Inventory));
    EXPECT_FALSE(pHud->Close(gEHudPage_Game));
    // An empty log shows that even the question 0x802F was not sent.
    EXPECT_TRUE(m_arrLog.empty());
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Inventory));
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Game));
    pHud->GetPictureWindow()->SetVisible(TSFalse);

    // A value no page has: the broadcast still happens, then nothing.
    EXPECT_TRUE(pHud->Open(gEHudPage_Outro));
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Outro));
    EXPECT_EQ(pHud->FindPage(gEHudPage_Outro), nullptr);
}

// Each change of a page makes the map and the log ask for another change, so the work list would
// grow without end if the system did not limit it.
TEST_F(HudFixture, PagesThatKeepAskingForEachOtherStopAtTheLimit)
{
    AddStandardPages();
    AddPage("Inventory", gEHudPage_Inventory);
    AddPage("Map", gEHudPage_Map);
    AddPage("Log", gEHudPage_Log);
    gCHudSystem2 * pHud = StartHud();
    // The map and the log want the opposite of what they are whenever any
    // page changes: the change would never end.
    m_setToggling = {"Map", "Log"};
    ASSERT_TRUE(pHud->Open(gEHudPage_Inventory));
    std::size_t uChanges = 0;
    for (std::string const & strLine : m_arrLog)
        if (strLine.find(":8039(0)") != std::string::npos || strLine.find(":803A(0)") != std::string::npos)
            ++uChanges;
    // The work list stops growing at 64 records a page; what it holds is
    // changed up to the record that reached the limit.
    std::size_t const uLimit = static_cast<std::size_t>(gCHudSystem2::ms_iPageChangeLimitPerPage * 7);
    EXPECT_LE(uChanges, uLimit);
    // The lower bound, 224, proves that the list really ran on towards the limit and did not end
    // early for some other reason.
    EXPECT_GE(uChanges, uLimit / 2);
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Inventory));

    // A finite change keeps every message: with nobody toggling, one shown.
    m_setToggling.clear();
    m_arrLog.clear();
    ASSERT_TRUE(pHud->Close(gEHudPage_Inventory));
    EXPECT_EQ(std::count(m_arrLog.begin(), m_arrLog.end(), "Inventory:803A(0)"), 1);
}

// Separates the current page mode from the mode the user chose: a mode forced by the game leaves
// the user's alone, so it can be restored afterwards. The second half starts the HUD again for a
// row of stored texts.
TEST_F(HudFixture, PageModesReachTheGamePageAndTheUserModeIsRemembered)
{
    // Held by name so that it lasts to the end of the test; an unnamed temporary would be
    // destroyed at the end of its own statement.
    SDropConfigLayers const DropLayers;
    AddStandardPages();
    AddPage("Map", gEHudPage_Map);
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options);
    // Written before StartHud, because the system reads the remembered mode while starting.
    eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/UserPageMode"), bCString("4"));
    gCHudSystem2 * pHud = StartHud();
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_UserMin);
    EXPECT_EQ(pHud->GetUserPageMode(), gEPageMode_UserMin);

    pHud->Show(gEHudPage_Map, true);
    // The false marks a mode that is not the user's own choice. With true, as further down, the
    // mode also becomes the one that is remembered.
    pHud->SetPageMode(gEPageMode_Lockpick, false);
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_Lockpick);
    EXPECT_TRUE(pHud->TakesInput());
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Map)) << "a forced mode hides the map";
    EXPECT_EQ(pHud->GetUserPageMode(), gEPageMode_UserMin);
    pHud->RestoreUserPageMode();
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_UserMin);

    pHud->SetPageMode(gEPageMode_UserMax, true);
    EXPECT_EQ(pHud->GetUserPageMode(), gEPageMode_UserMax);

    // Stored texts that are no mode read as the default and are written back.
    struct SCase
    {
        char const * m_pcStored;
        gEPageMode   m_enuMode;
    };
    // Only 0 and 6 are modes here. The default they are told apart from is gEPageMode_UserMax, so
    // 0 has to come back as None and must not be taken for a failed read.
    SCase const arrCases[] = {{"6", gEPageMode_UserSlots}, {"x", gEPageMode_UserMax}, {"-1", gEPageMode_UserMax},
                              {"8", gEPageMode_UserMax},   {"", gEPageMode_UserMax},  {"0", gEPageMode_None}};
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcStored);
        eCConfigAdmin::GetInstance().SetValue(eECfgLayer_Options, bCString("/Game/UserPageMode"),
                                              bCString(Case.m_pcStored));
        // The old system is destroyed before the next one starts, so the mode can come only from
        // the stored text.
        m_pHud.reset();
        pHud = StartHud();
        EXPECT_EQ(pHud->GetUserPageMode(), Case.m_enuMode);
        // Neither -1 nor the fallback -2 is a mode, so a value that was not written back cannot
        // pass the comparison.
        TSI32 iStored = -1;
        eCConfigAdmin::GetInstance().GetValue(bCString("/Game/UserPageMode"), iStored, TSI32(-2));
        EXPECT_EQ(iStored, static_cast<TSI32>(Case.m_enuMode));
    }
}

// Without a "Game" page there is no page mode: setting one only keeps the
// user's mode, and the mode reads None whatever was set.
TEST_F(HudFixture, WithoutAGamePageThePageModeIsNone)
{
    SDropConfigLayers const DropLayers;
    eCConfigAdmin::GetInstance().CreateConfig(eECfgLayer_Options);
    AddPage("Dialog", gEHudPage_Dialog);
    AddPage("Map", gEHudPage_Map);
    gCHudSystem2 * pHud = StartHud();
    pHud->Show(gEHudPage_Map, true);
    pHud->SetPageMode(gEPageMode_Lockpick, false);
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_None);
    EXPECT_FALSE(pHud->TakesInput()) << "no page takes the keys";
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Map)) << "a forced mode still hides the map";
    pHud->SetPageMode(gEPageMode_UserMin, true);
    // The request is remembered, as the next line shows, but there is no page to carry it, so the
    // current mode does not follow.
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_None);
    EXPECT_EQ(pHud->GetUserPageMode(), gEPageMode_UserMin);
    pHud->RestoreUserPageMode();
    EXPECT_EQ(pHud->GetPageMode(), gEPageMode_None);
}

// The end of a load: the loading page closes before the game page opens,
// so the game page never appears while the loading page stands.
TEST_F(HudFixture, TheEndOfALoadClosesTheLoadingPageBeforeTheGamePageOpens)
{
    AddStandardPages();
    gCHudSystem2 * pHud = StartHud();
    pHud->Show(gEHudPage_Game, false);
    // Show sets the scene of a load in progress without page messages; the log is then cleared and
    // holds only what the state change causes.
    pHud->Show(gEHudPage_Loading, true);
    m_arrLog.clear();
    gCHUDFileManager::GetInstance().OnAppStateChanged(0, 16);
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Game));
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Loading));
    auto const itClosed = std::find(m_arrLog.begin(), m_arrLog.end(), "Loading:803A(0)");
    auto const itOpened = std::find(m_arrLog.begin(), m_arrLog.end(), "Game:8039(0)");
    // Both entries must exist before they are compared. Without this, a game page that never
    // opened would give the end iterator, and any closing entry would count as earlier.
    ASSERT_NE(itClosed, m_arrLog.end()) << ::testing::PrintToString(m_arrLog);
    ASSERT_NE(itOpened, m_arrLog.end()) << ::testing::PrintToString(m_arrLog);
    EXPECT_LT(itClosed, itOpened) << ::testing::PrintToString(m_arrLog);
}

// Sends raw window messages to PreHandleMessage, whose answer tells whether the HUD consumed them.
// Escape goes to the pages as 0x802E and a right click as 0x802D.
TEST_F(HudFixture, EscapeAndRightClickBecomePageMessages)
{
    AddStandardPages();
    gCHudSystem2 * pHud = StartHud();
    struct SCase
    {
        char const * m_pcName;
        bool         m_bGame, m_bMenu, m_bLoading;
        TSI32        m_iGameAnswer;
        bool         m_bConsumed;
        bool         m_bMenuAfter;
    };
    // Escape opens the main menu only if the game page is up, no page answers and no loading
    // screen stands. In the last case the game page answers 0 as in the first, yet the menu stays
    // closed.
    SCase const arrCases[] = {
        {"on the game screen no page answers: the main menu opens", true, false, false, 0, true, true},
        {"a page answers: consumed, nothing opens", true, false, false, 1, true, false},
        {"in the main menu before a game: not consumed", false, true, false, 0, false, true},
        {"the loading screen swallows it", true, false, true, 0, true, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        pHud->Show(gEHudPage_Game, Case.m_bGame);
        pHud->Show(gEHudPage_Menu_Main, Case.m_bMenu);
        pHud->Show(gEHudPage_Loading, Case.m_bLoading);
        m_mapAnswers["Game"][0x802E] = {Case.m_iGameAnswer, false};
        // 0x0100 is the key down message of Windows and 27 the Escape key.
        EXPECT_EQ(pHud->PreHandleMessage(0x0100, 27, 0), Case.m_bConsumed);
        EXPECT_EQ(pHud->IsVisible(gEHudPage_Menu_Main), Case.m_bMenuAfter);
    }

    // A right click goes to the visible pages; consumed when one answers.
    pHud->Show(gEHudPage_Loading, false);
    pHud->Show(gEHudPage_Game, true);
    m_mapAnswers["Game"][0x802D] = {1, false};
    EXPECT_TRUE(pHud->PreHandleMessage(0x0204, 0, 0));
    m_mapAnswers["Game"][0x802D] = {0, false};
    EXPECT_FALSE(pHud->PreHandleMessage(0x0204, 0, 0));
    EXPECT_FALSE(pHud->PreHandleMessage(0x0100, 'A', 0)) << "other keys pass";

    // A picture on screen takes every key and mouse message.
    pHud->GetPictureWindow()->SetVisible(TSTrue);
    // The values are the ends of the key and mouse ranges. The paint message after the loop lies
    // outside both and has to pass.
    for (UINT uMessage : {0x0100u, 0x0109u, 0x0200u, 0x020Du})
        EXPECT_TRUE(pHud->PreHandleMessage(uMessage, 0, 0)) << uMessage;
    EXPECT_FALSE(pHud->PreHandleMessage(0x000F, 0, 0));
}

// Follows log lines from PrintGameLog to a control inside the game page: each line arrives as
// message 0x8020 with the colour its kind was given, and clearing the log arrives as the same
// message without a line.
TEST_F(HudFixture, TheGameLogReachesTheGamePageWithTheColourOfItsKind)
{
    AddStandardPages();
    gCHudSystem2 *                 pHud = StartHud();
    std::vector<bCFloatAlphaColor> arrColours;
    std::vector<std::intptr_t>     arrSeconds;
    m_pScripts->Bind("Page_Game",
                     [&](std::intptr_t a_iParam) -> std::intptr_t
                     {
                         auto const & Record = *reinterpret_cast<gSHudPageMessage const *>(a_iParam);
                         (void)Record;
                         return 0;
                     });
    // The page script hears only page messages; a child control reads the log.
    class CLogReader : public eCGuiStatic2
    {
    public:
        std::vector<bCFloatAlphaColor> * m_pColours = nullptr;
        std::vector<std::intptr_t> *     m_pSeconds = nullptr;
        TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override
        {
            if (a_iID != 0x8020)
                return TSFalse;
            // A null first parameter means clear: there is no line to take a colour from, but the
            // second parameter is recorded all the same. Two prints and one clear therefore give
            // two colours and three numbers.
            if (a_iParamA)
                m_pColours->push_back(reinterpret_cast<gSGameLogLine const *>(a_iParamA)->m_Color);
            m_pSeconds->push_back(a_iParamB);
            return TSTrue;
        }
    };
    auto * pReader      = new CLogReader;
    pReader->m_pColours = &arrColours;
    pReader->m_pSeconds = &arrSeconds;
    m_arrOwned.push_back(pReader);
    // The parent must be the game page's window, because the message travels from that page down
    // to its children.
    ASSERT_TRUE(pReader->Create(bCString("reader"), bCPoint(0, 0), pHud->FindPage(gEHudPage_Game)->GetHandle()));

    EXPECT_TRUE(pHud->PrintGameLog(bCUnicodeString(u"red"), gELogMessageType(1), nullptr, false, nullptr));
    EXPECT_TRUE(pHud->PrintGameLog(bCUnicodeString(u"green"), gELogMessageType(3), nullptr, true, nullptr));
    EXPECT_TRUE(pHud->ClearGameLog());
    ASSERT_EQ(arrColours.size(), 2u);
    EXPECT_EQ(arrColours[0], bCFloatAlphaColor(0.9f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(arrColours[1], bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    // Both prints carry 0 and the clear carries -1.
    EXPECT_EQ(arrSeconds, (std::vector<std::intptr_t>{0, 0, -1}));
}

// A page is open while its loaded window shows, whatever the game asked
// last: a value no loaded page has is never open, and a page hidden
// without page messages is closed.
TEST_F(HudFixture, APageIsOpenOnlyWhileItsLoadedWindowShows)
{
    AddStandardPages();
    AddPage("Inventory", gEHudPage_Inventory);
    gCHudSystem2 * pHud = StartHud();
    struct SStep
    {
        char const * pcWhat;
        gEHudPage    enuPage;
        int          iAction; // 0 Open, 1 Close, 2 Show, 3 hide by Show
        bool         bResult;
        bool         bOpenAfter;
    };
    // Open and Close answer true even for a page that is not loaded, while Show answers false here
    // both for hiding and for showing. None of these results tells whether the page is open;
    // IsPageOpen does.
    SStep const arrSteps[] = {
        {"open a loaded page", gEHudPage_Inventory, 0, true, true},
        {"open a page none has", gEHudPage_Map, 0, true, false},
        {"hidden without messages", gEHudPage_Inventory, 3, false, false},
        {"shown without messages", gEHudPage_Inventory, 2, false, true},
        {"close it", gEHudPage_Inventory, 1, true, false},
        {"close a page none has", gEHudPage_Map, 1, true, false},
    };
    for (SStep const & Step : arrSteps)
    {
        bool bResult = false;
        switch (Step.iAction)
        {
        case 0:
            bResult = pHud->Open(Step.enuPage);
            break;
        case 1:
            bResult = pHud->Close(Step.enuPage);
            break;
        default:
            bResult = pHud->Show(Step.enuPage, Step.iAction == 2);
            break;
        }
        EXPECT_EQ(bResult, Step.bResult) << Step.pcWhat;
        EXPECT_EQ(pHud->IsPageOpen(Step.enuPage), Step.bOpenAfter) << Step.pcWhat;
        // The two queries must agree after every step, whether the change came with page messages
        // or without.
        EXPECT_EQ(pHud->IsPageOpen(Step.enuPage), pHud->IsVisible(Step.enuPage)) << Step.pcWhat;
    }
}

// The game-log lines are the "Game" page's game log control's, found in the
// page's window tree; without a "Game" page the line is lost and the print
// says so.
TEST_F(HudFixture, TheGameLogLinesAreTheGamePagesLogControls)
{
    gCHudPage2 * pGame  = AddPage("Game", gEHudPage_Game);
    auto *       pPanel = new eCGuiFrame2;
    pPanel->PostInitializeProperties();
    ASSERT_TRUE(pPanel->Create(bCString("panel"), bCPoint(0, 0), pGame->GetHandle()));
    // The parent window keeps the panel once it is created, so the reference from new is given
    // back here; the log control below is treated alike.
    pPanel->ReleaseReference();
    auto * pLog = new gCLootStatic2;
    pLog->PostInitializeProperties();
    ASSERT_TRUE(pLog->Create(bCString("log"), bCPoint(0, 0), pPanel->GetHandle()));
    pLog->ReleaseReference();
    gCHudSystem2 * pHud = StartHud();
    ASSERT_EQ(pHud->FindGameLog(), pLog) << "found below the page's panel";

    EXPECT_TRUE(pHud->PrintGameLog(bCUnicodeString(u"found"), gELogMessageType(3), nullptr, false, nullptr));
    ASSERT_EQ(pLog->GetLines().GetCount(), 1);
    EXPECT_EQ(pLog->GetLines()[0].m_strText, bCUnicodeString(u"found"));
    // Kind 3 gives the same green that the message carries, so the control takes over the colour
    // of the line.
    EXPECT_EQ(pLog->GetLines()[0].m_Colour, bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(pHud->ClearGameLog());
    EXPECT_EQ(pLog->GetLines().GetCount(), 0);
}

// The HUD runs and has a page, only not the one that carries the log. Finding yields null, and
// both printing and clearing report false, so a caller can tell that the line went nowhere.
TEST_F(HudFixture, WithoutAGamePageAGameLogLineIsLost)
{
    AddPage("Dialog", gEHudPage_Dialog);
    gCHudSystem2 * pHud = StartHud();
    EXPECT_EQ(pHud->FindGameLog(), nullptr);
    EXPECT_FALSE(pHud->PrintGameLog(bCUnicodeString(u"lost"), gELogMessageType(0), nullptr, false, nullptr));
    EXPECT_FALSE(pHud->ClearGameLog());
}

// Covers three smaller services: cloning a template by name, fitting windows to a new screen size,
// and telling whether the user is typing.
TEST_F(HudFixture, ClonesAreNewCopiesAndResizingFitsPagesAndTemplates)
{
    AddStandardPages();
    gCHudDialog2 * pTemplate = AddDocument<gCHudDialog2>("MOD_ActionKey");
    pTemplate->SetText(bCUnicodeString(u"Key"));
    eCGuiFrame2 *  pFrame = AddDocument<eCGuiFrame2>("Frame_Plain");
    gCHudSystem2 * pHud   = StartHud();

    // The two calls spell the name differently and reach the same template, yet each must return
    // an object of its own.
    gCHudDialog2 * pFirst  = pHud->CloneDialog(bCString("mod_actionkey"));
    gCHudDialog2 * pSecond = pHud->CloneDialog(bCString("MOD_ACTIONKEY"));
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_NE(pFirst, pTemplate);
    // The title uses the template's spelling, not the one in the request.
    EXPECT_EQ(std::string(pFirst->GetFileTitleA().GetText()), "Copy of MOD_ActionKey");
    EXPECT_EQ(pHud->CloneDialog(bCString("Missing")), nullptr);
    // CloneFrame looks among the frames alone, so the name of a dialog gives null although that
    // document is loaded.
    EXPECT_EQ(pHud->CloneFrame(bCString("MOD_ActionKey")), nullptr) << "a dialog is no frame template";
    eCGuiFrame2 * pFrameCopy = pHud->CloneFrame(bCString("frame_plain"));
    ASSERT_NE(pFrameCopy, nullptr);
    // Each clone comes with a reference that belongs to the caller, who has to release it.
    pFirst->ReleaseReference();
    pSecond->ReleaseReference();
    pFrameCopy->ReleaseReference();

    pHud->ReSize(1024, 768);
    // The casts bring a page and a dialog to one type, which the list in this loop needs.
    for (eCGuiWindow2 * pWindow :
         {static_cast<eCGuiWindow2 *>(pHud->FindPage(gEHudPage_Game)), static_cast<eCGuiWindow2 *>(pTemplate)})
    {
        EXPECT_EQ(pWindow->GetPosition(), bCPoint(0, 0));
        EXPECT_EQ(pWindow->GetSize(), bCPoint(1024, 768));
    }
    EXPECT_EQ(pFrame->GetSize(), bCPoint(800, 600)) << "frame templates keep their size";

    // Editing: the GUI focus on a text edit control.
    auto * pEdit = new eCGuiEdit2;
    m_arrOwned.push_back(pEdit);
    ASSERT_TRUE(pEdit->Create(bCString("edit"), bCPoint(0, 0), pHud->FindPage(gEHudPage_Game)->GetHandle()));
    pHud->Show(gEHudPage_Game, true);
    // An edit control that merely exists on a visible page does not count; it must have the focus.
    EXPECT_FALSE(pHud->IsEditing()) << "the focus elsewhere";
    pEdit->SetFocus();
    EXPECT_TRUE(pHud->IsEditing());
}

// Runs a dialog until its time-out ends it, then the same dialog from inside the start script of
// another. DoModal returns only when its dialog has ended, so the checks after it see the final
// state.
TEST_F(HudFixture, AModalDialogEndsWithItsTimeOutResultAndANestedOneGivesTheRoutingBack)
{
    AddStandardPages();
    gCHudDialog2 * pTimed = AddDocument<gCHudDialog2>("TimedDlg");
    pTimed->SetTimeOut(5000);
    // Stands for the answer if nobody closes the dialog in time; it comes back through the result
    // argument of DoModal.
    pTimed->SetTimeOutResult(3);
    pTimed->SetTimeOutStatic(7);
    auto * pCountDown = new eCGuiStatic2;
    ASSERT_TRUE(pCountDown->Create(bCString(""), bCPoint(0, 0), pTimed->GetHandle()));
    // The number links this static to SetTimeOutStatic above; the dialog writes the time left into
    // it.
    pCountDown->SetID(7);
    pCountDown->ReleaseReference();
    gCHudDialog2 * pOuter = AddDocument<gCHudDialog2>("OuterDlg");
    pOuter->SetTimeOut(100);
    pOuter->SetTimeOutResult(9);
    pOuter->SetOnInit(eCScriptProxyScript(bCString("Dlg_OuterInit")));
    gCHudSystem2 * pHud = StartHud();

    // Every frame counts as 16 milliseconds whatever the real time is. The time-out of 5000 thus
    // needs 313 steps, as 312 x 16 is 4992 and 313 x 16 is 5008.
    gCHudDialog2::SetFrameTimeSource([]() -> TSF32 { return 16.0f; });
    std::vector<std::string> arrTexts;
    TSI32                    iSteps = 0;
    m_pDevice->m_fnModalStep        = [&]()
    {
        gCHudDialog2 * pRunning = pHud->GetModalDialog();
        // The step limit keeps a time-out that never comes from hanging the test: the dialog is
        // then ended with -99, which no check accepts.
        if (!pRunning || ++iSteps > 2000)
        {
            if (pRunning)
                pRunning->EndModal(-99);
            return;
        }
        // The paint message makes the dialog bring its count-down up to date, so the text is read
        // after it.
        pRunning->SendMessageW(0x000F, 0, 0);
        if (eCGuiWindow2 * pShown = pRunning->GetDlgItem(7); pShown && pShown->IsVisible())
            arrTexts.push_back(bCString(pShown->GetText()).GetText());
    };

    int   iUserData = 0;
    TSI32 iResult   = 0;
    ASSERT_TRUE(pHud->DoModal(bCString("TimedDlg"), iResult, &iUserData));
    EXPECT_EQ(iResult, 3);
    EXPECT_EQ(pHud->GetModalDialog(), nullptr);
    ASSERT_FALSE(arrTexts.empty());
    // After the first frame of 16 milliseconds 4984 are left, shown as four whole seconds; the
    // last texts come from below one second and read 00:00.
    EXPECT_EQ(arrTexts.front(), "00:04");
    EXPECT_EQ(arrTexts.back(), "00:00");
    EXPECT_GT(static_cast<TSF32>(iSteps) * 16.0f, 5000.0f);
    EXPECT_LT(iSteps, 400);

    // An unknown or empty name runs nothing and leaves the result alone.
    iResult = 42;
    EXPECT_FALSE(pHud->DoModal(bCString("Missing"), iResult, nullptr));
    EXPECT_FALSE(pHud->DoModal(bCString(), iResult, nullptr));
    EXPECT_EQ(iResult, 42);

    // The outer dialog's start runs the timed one; afterwards the outer
    // one is the routing target again.
    gCHudDialog2 * pSeenAfterInner = nullptr;
    TSI32          iInner          = 0;
    m_pScripts->Bind("Dlg_OuterInit",
                     [&](std::intptr_t) -> std::intptr_t
                     {
                         gCHudDialog2 * pOuterRunning = pHud->GetModalDialog();
                         // The counter is shared by both dialogs. It is put back before and after
                         // the inner run, so that neither uses up the step limit of the other.
                         iSteps                       = 0;
                         pHud->DoModal(bCString("TimedDlg"), iInner, nullptr);
                         // Taken right after the inner dialog has ended and while the outer one
                         // still runs, the one moment at which the return of the routing can be
                         // seen.
                         pSeenAfterInner = pHud->GetModalDialog();
                         EXPECT_EQ(pSeenAfterInner, pOuterRunning);
                         iSteps = 0;
                         return 0;
                     });
    ASSERT_TRUE(pHud->DoModal(bCString("OuterDlg"), iResult, nullptr));
    EXPECT_EQ(iInner, 3);
    // The comparison inside the script would also hold if both pointers were null; this check
    // rules that out.
    EXPECT_NE(pSeenAfterInner, nullptr);
    EXPECT_EQ(iResult, 9);
    EXPECT_EQ(pHud->GetModalDialog(), nullptr);
}

// While a dialog runs, Escape goes to its escape script and a right click to its abort script.
// What the script answers decides whether the message is consumed, and neither the pages nor the
// main menu take part.
TEST_F(HudFixture, WhileADialogRunsEscapeAndRightClicksGoToItAlone)
{
    AddStandardPages();
    gCHudDialog2 * pAsk = AddDocument<gCHudDialog2>("AskDlg");
    pAsk->SetOnEscape(eCScriptProxyScript(bCString("Ask_Escape")));
    pAsk->SetOnAbort(eCScriptProxyScript(bCString("Ask_Abort")));
    gCHudSystem2 * pHud = StartHud();
    pHud->Show(gEHudPage_Game, true);
    // The game page would consume both messages if it were asked, so an unconsumed Escape shows
    // that it was not.
    m_mapAnswers["Game"][0x802E] = {1, false};
    m_mapAnswers["Game"][0x802D] = {1, false};
    m_pScripts->Bind("Ask_Escape", [](std::intptr_t) -> std::intptr_t { return 0; });
    m_pScripts->Bind("Ask_Abort", [](std::intptr_t) -> std::intptr_t { return 1; });

    // Each flag starts as the opposite of what is expected, so the test also fails if the modal
    // step never runs.
    bool bEscape = true, bRightClick = false, bMenu = true;
    m_pDevice->m_fnModalStep = [&]()
    {
        gCHudDialog2 * pRunning = pHud->GetModalDialog();
        if (!pRunning)
            return;
        bEscape     = pHud->PreHandleMessage(0x0100, 27, 0);
        // Read at once after Escape: on the game screen an unanswered Escape would have opened the
        // menu by now.
        bMenu       = pHud->IsVisible(gEHudPage_Menu_Main);
        bRightClick = pHud->PreHandleMessage(0x0204, 0, 0);
        // Ends the dialog in its first step, so both messages are sent once.
        pRunning->EndModal(1);
    };
    TSI32 iResult = 0;
    m_arrLog.clear();
    ASSERT_TRUE(pHud->DoModal(bCString("AskDlg"), iResult, nullptr));
    EXPECT_EQ(iResult, 1);
    EXPECT_FALSE(bEscape) << "the dialog left it unanswered; no menu while it runs";
    EXPECT_FALSE(bMenu);
    EXPECT_TRUE(bRightClick) << "the dialog's abort script answered";
    EXPECT_TRUE(m_arrLog.empty()) << "no page heard of either";
}

// OnProcess looks at the application's state on each call: in state 16 it brings up the loading
// page, in state 0 it leaves it alone.
TEST_F(HudFixture, AfterALoadTheLoadingPageStaysInFront)
{
    AddStandardPages();
    AddPage("Inventory", gEHudPage_Inventory);
    gCHudSystem2 * pHud = StartHud();
    m_pApplication->SetAppState(0);
    pHud->OnProcess();
    EXPECT_FALSE(pHud->IsVisible(gEHudPage_Loading)) << "only in the loaded state";
    m_pApplication->SetAppState(16);
    pHud->OnProcess();
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Loading));
    EXPECT_TRUE(pHud->IsLoading());
    // The queries about the pages follow the loading page while it stands, whatever lies behind
    // it.
    EXPECT_FALSE(pHud->IsBrowsing()) << "the loading screen overrides the queries";
    // Hiding the page by hand lasts only until the next OnProcess, so it cannot be dismissed while
    // the state holds.
    pHud->Show(gEHudPage_Loading, false);
    pHud->OnProcess();
    EXPECT_TRUE(pHud->IsVisible(gEHudPage_Loading)) << "every frame of the state";
    // Leaves the loaded state again before the fixture is taken down.
    m_pApplication->SetAppState(0);
}

// The HUD's vocabulary and its three window classes on their own: the
// page and mode names, the log colours, the special entities outside a
// game; the page's and dialog's properties, the page's mode message, its
// script's messages and answers, the dialog's count-down and its scripts.

#include "engine/components/gui/resources/window/ts_guiedit2.h"
#include "engine/components/scene/entity/ts_entityproxy.h"
#include "tests/game/hud/ts_hudfixture.h"

namespace
{
    // A child that records the game messages it sees and passes them on.
    class CHudMessageRecorder : public eCGuiStatic2
    {
    public:
        // Holds what arrived since the last clear, in order, as "ID:A,B" with decimal numbers;
        // message 0x804D with 3 and 7 reads "32845:3,7".
        std::vector<std::string> m_arrSeen;
        TSBool                   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override
        {
            m_arrSeen.push_back(std::to_string(a_iID) + ":" + std::to_string(a_iParamA) + "," +
                                std::to_string(a_iParamB));
            // Answers that it did not handle the message, so recording it does not end its way to
            // others.
            return TSFalse;
        }
    };

    // Lists the properties as "Category/Name" in the order of their index, so a test that compares
    // the whole list also notices a changed order.
    std::vector<std::string> HudPropertyNames(bCPropertyObjectTypeBase const & a_Type)
    {
        std::vector<std::string> arrRows;
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        {
            bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i);
            std::string                strRow =
                std::string(Property.GetPropertyCategory().GetText()) + "/" + Property.GetPropertyName().GetText();
            arrRows.push_back(strRow);
        }
        return arrRows;
    }

    // Gives the enum entry names of the property called a_pcName, in list order. If no property
    // has that name the result is empty and not an error, so a misspelt name shows only in the
    // comparison.
    std::vector<std::string> HudEnumNames(bCPropertyObjectTypeBase const & a_Type, char const * a_pcName)
    {
        std::vector<std::string> arrNames;
        for (TSI32 i = 0; i < a_Type.GetPropertyTypeCount(); ++i)
        {
            bCPropertyTypeBase const & Property = a_Type.GetPropertyType(i);
            if (std::string(Property.GetPropertyName().GetText()) != a_pcName)
                continue;
            for (TSI32 j = 0; j < Property.GetEnumCount(); ++j)
                arrNames.push_back(Property.GetEnumEntry(j)->m_strName.GetText());
        }
        return arrNames;
    }
} // namespace

TEST(HudVocabulary, NamesColoursAndSpecialEntities)
{
    struct SPage
    {
        TSI32        m_iPage;
        char const * m_pcName;
    };
    // 0 and 28 are the first and last page with a name; 29 and -1 lie just outside and must give
    // an empty text instead of reading past the names.
    SPage const arrPages[] = {{0, "None"},       {1, "Game"},     {5, "Map"}, {13, "Menu_Main"},
                              {26, "Menu_Back"}, {28, "Loading"}, {29, ""},   {-1, ""}};
    for (SPage const & Page : arrPages)
        EXPECT_EQ(std::string(g_GetPageID(static_cast<gEHudPage>(Page.m_iPage)).GetText()), Page.m_pcName)
            << Page.m_iPage;
    std::vector<std::string> arrModes;
    // Runs one step beyond both ends on purpose. The eight modes from 0 to 7 stand between two
    // empty names, which are the answers for -1 and for gEPageMode_Count.
    for (TSI32 i = -1; i <= gEPageMode_Count; ++i)
        arrModes.push_back(g_GetPageModeName(i).GetText());
    EXPECT_EQ(arrModes, (std::vector<std::string>{"", "None", "Panorama", "CutScene", "Dialog", "UserMin", "Lockpick",
                                                  "UserSlot", "UserMax", ""}));
    EXPECT_EQ(g_GetLogMessageColor(0), bCFloatAlphaColor(0.8f, 0.8f, 0.7f, 1.0f));
    EXPECT_EQ(g_GetLogMessageColor(1), bCFloatAlphaColor(0.9f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(g_GetLogMessageColor(2), bCFloatAlphaColor(0.9f, 0.7f, 0.2f, 1.0f));
    EXPECT_EQ(g_GetLogMessageColor(3), bCFloatAlphaColor(0.0f, 1.0f, 0.0f, 1.0f));
    // A log line that has not been given a colour starts out white, which is none of the four
    // message colours above.
    EXPECT_EQ(gSGameLogLine().m_Color, bCFloatAlphaColor(1.0f, 1.0f, 1.0f, 1.0f));
    // Without a session, a focus module or a dialogue: nobody.
    for (TSI32 iWhich : {-1, 0, 1, 2, 3, 4, 5})
        EXPECT_EQ(g_GetSpecialEntity(static_cast<gESpecialEntity>(iWhich)).GetEntity(), nullptr) << iWhich;
}

TEST_F(HudFixture, ThePagesPropertiesAndItsModeMessage)
{
    EXPECT_EQ(HudPropertyNames(gCHudPage2::GetThisType()),
              (std::vector<std::string>{"Input/DefaultCtrlID", "Input/DisableInput", "Page/PageControl", "Page/PageID",
                                        "Page/PageMode"}));
    std::vector<std::string> const arrPageNames = HudEnumNames(gCHudPage2::GetThisType(), "PageID");
    // Stops here if the count is off, since the lines below read single entries by index.
    ASSERT_EQ(arrPageNames.size(), 29u);
    EXPECT_EQ(arrPageNames[12], "gEHudPage_Talk");
    // The list order is not the page's number: g_GetPageID names page 13 Menu_Main and page 26
    // Menu_Back, while here they stand at 14 and 13. An index into this list must not be used as a
    // page value.
    EXPECT_EQ(arrPageNames[13], "gEHudPage_Menu_Back");
    EXPECT_EQ(arrPageNames[14], "gEHudPage_Menu_Main");
    // The property offers six of the eight modes; CutScene and Lockpick have names in
    // g_GetPageModeName but no entry here.
    EXPECT_EQ(HudEnumNames(gCHudPage2::GetThisType(), "PageMode"),
              (std::vector<std::string>{"gEPageMode_None", "gEPageMode_Panorama", "gEPageMode_Dialog",
                                        "gEPageMode_UserMin", "gEPageMode_UserSlots", "gEPageMode_UserMax"}));

    // The false makes a page without a script, as with the page "Mute" in the next test.
    gCHudPage2 * pPage = AddPage("Game", gEHudPage_Game, false);
    // 0xFFFF stands for no default control; the focus test below gets no window for it.
    EXPECT_EQ(pPage->GetDefaultCtrlID(), 0xFFFF);
    EXPECT_FALSE(pPage->GetDisableInput());
    EXPECT_EQ(pPage->GetPageModeValue(), 0);

    // The recorder is a child of the page, so it sees what the page sends down to its controls
    // when the mode changes.
    auto * pChild = new CHudMessageRecorder;
    m_arrOwned.push_back(pChild);
    ASSERT_TRUE(pChild->Create(bCString("child"), bCPoint(0, 0), pPage->GetHandle()));
    bTPropertyContainer<gEPageMode> enuMode;
    enuMode = gEPageMode_UserMax;
    // Moves the page away from mode 0 first, so that the change under test has an old mode that
    // differs from the default. The message this causes is cleared in the next line.
    pPage->SetPageMode(enuMode);
    pChild->m_arrSeen.clear();
    enuMode = gEPageMode_Dialog;
    pPage->SetPageMode(enuMode);
    // Setting the mode it already has must send nothing, which is why one entry is expected after
    // two calls.
    pPage->SetPageMode(enuMode);
    // 3 is Dialog, the new mode, and 7 is UserMax, the old one.
    EXPECT_EQ(pChild->m_arrSeen, (std::vector<std::string>{std::to_string(0x804D) + ":3,7"})) << "once, (new, old)";
    EXPECT_EQ(pPage->GetPageModeValue(), 3);
}

TEST_F(HudFixture, APageScriptAnswersOnlyPageMessages)
{
    gCHudPage2 * pPage = AddPage("Inventory", gEHudPage_Inventory);
    gCHudPage2 * pMute = AddPage("Mute", gEHudPage_Log, false);
    struct SCase
    {
        TSI32  m_iMessage;
        TSI32  m_iAnswer;
        TSBool m_bAnswered;
        bool   m_bScriptCalled;
    };
    // Each row gives the message, the script's answer, the page's answer and whether the script
    // runs. Answers above 0 make the page say TSTrue (1 and 2), the others TSFalse (0 and -1). The
    // messages that must not reach the script all have an answer of 1 ready, so one passed on by
    // mistake would show.
    SCase const arrCases[] = {
        {0x802D, 1, TSTrue, true},   {0x802E, 0, TSFalse, true},  {0x802F, 2, TSTrue, true},
        {0x8030, -1, TSFalse, true}, {0x8031, 1, TSFalse, false}, {0x8036, 1, TSFalse, false},
        {0x8037, 1, TSTrue, true},   {0x803A, 1, TSTrue, true},   {0x803B, 1, TSFalse, false},
        {0x802C, 1, TSFalse, false}, {0x804D, 1, TSFalse, false},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Hex(Case.m_iMessage));
        // Emptied for each case, so that its size afterwards is the number of script calls this
        // one message caused.
        m_arrLog.clear();
        // Set for the page by name and message just before the call; the script's answer is looked
        // up when it runs.
        m_mapAnswers["Inventory"][Case.m_iMessage] = {Case.m_iAnswer, false};
        bool bWanted                               = false;
        // The second parameter is the address of a flag that lives as long as the case, so a
        // receiver may treat it as a pointer; the page without a script gets 0.
        EXPECT_EQ(pPage->OnGameMessage(Case.m_iMessage, 5, reinterpret_cast<std::intptr_t>(&bWanted)),
                  Case.m_bAnswered);
        EXPECT_EQ(m_arrLog.size(), Case.m_bScriptCalled ? 1u : 0u);
        EXPECT_FALSE(pMute->OnGameMessage(Case.m_iMessage, 5, 0)) << "no script, no answer";
    }
}

TEST_F(HudFixture, TheDefaultControlTakesTheFocusWhenItsPageIsShown)
{
    gCHudPage2 * pPage  = AddPage("Inventory", gEHudPage_Inventory);
    auto *       pOuter = new eCGuiStatic2;
    m_arrOwned.push_back(pOuter);
    ASSERT_TRUE(pOuter->Create(bCString("outer"), bCPoint(0, 0), pPage->GetHandle()));
    // The two identifiers differ so that a result tells which level of the window tree it came
    // from: 3 is a child of the page, 9 a child of that child.
    pOuter->SetID(3);
    auto * pInner = new eCGuiEdit2;
    m_arrOwned.push_back(pInner);
    ASSERT_TRUE(pInner->Create(bCString("inner"), bCPoint(0, 0), pOuter->GetHandle()));
    pInner->SetID(9);
    pPage->SetVisible(TSTrue);

    struct SCase
    {
        char const *   m_pcName;
        TSU16          m_u16ID;
        eCGuiWindow2 * m_pFocused;
    };
    // The search goes below the page's direct children, so 9 is found inside 3. Both 0xFFFF and an
    // identifier without a window give null.
    SCase const arrCases[] = {
        {"found below another child", 9, pInner},
        {"a direct child", 3, pOuter},
        {"no default control", 0xFFFF, nullptr},
        {"an identifier nobody has", 12, nullptr},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        pPage->SetDefaultCtrlID(Case.m_u16ID);
        // Called directly for each identifier, with the page already visible; the result is the
        // window that took the focus, or null.
        EXPECT_EQ(pPage->FocusDefaultCtrl(), Case.m_pFocused);
    }
}

TEST_F(HudFixture, TheDialogsPropertiesScriptsAndCountDown)
{
    EXPECT_EQ(
        HudPropertyNames(gCHudDialog2::GetThisType()),
        (std::vector<std::string>{"Events/OnInit", "Events/OnAbort", "Events/OnEscape", "Events/OnKeyDown",
                                  "Events/OnLButtonDown", "Events/OnMButtonDown", "Events/OnRButtonDown",
                                  "Events/OnX1ButtonDown", "Events/OnX2ButtonDown", "Events/OnWheelDown",
                                  "Events/OnWheelUp", "Modal/TimeOut", "Modal/TimeOutResult", "Modal/TimeOutStatic"}));
    EXPECT_EQ(HudPropertyNames(gCHudPopUp2::GetThisType()), (std::vector<std::string>{"Tooltip/DefaultTip"}));

    struct SCountDown
    {
        TSF32        m_fRemaining;
        char const * m_pcText;
    };
    // The time is in milliseconds and shown as minutes and seconds. Parts of a second are dropped,
    // so 4984 gives 00:04 and 999 gives 00:00. Whole hours fall away: 3725000 is 62 minutes and 5
    // seconds and shows as 02:05.
    SCountDown const arrCountDowns[] = {
        {4984.0f, "00:04"}, {3725000.0f, "02:05"}, {999.0f, "00:00"}, {60000.0f, "01:00"}, {0.0f, "00:00"}};
    for (SCountDown const & Case : arrCountDowns)
        EXPECT_EQ(std::string(bCString(gCHudDialog2::FormatCountDown(Case.m_fRemaining)).GetText()), Case.m_pcText)
            << Case.m_fRemaining;

    gCHudDialog2 * pDialog = AddDocument<gCHudDialog2>("Ask");
    EXPECT_EQ(pDialog->GetTimeOutStatic(), 0xFFFF);
    std::vector<std::string> arrCalls;
    // Builds a script that logs its name, the message, both parameters and whether it got user
    // data, then gives the fixed answer. The log is captured by reference and the name as a bare
    // pointer, so scripts may run only while arrCalls lives, and names must be literals.
    auto const               Record = [&arrCalls](char const * a_pcName, std::intptr_t a_iAnswer)
    {
        return [&arrCalls, a_pcName, a_iAnswer](std::intptr_t a_iParam) -> std::intptr_t
        {
            auto const * pArgs = reinterpret_cast<eCScriptEventArgs const *>(a_iParam);
            arrCalls.push_back(std::string(a_pcName) + ":" + std::to_string(pArgs->GetMsgID()) + ":" +
                               std::to_string(pArgs->GetParamA()) + "," + std::to_string(pArgs->GetParamB()) + ":" +
                               (pArgs->GetScriptData() ? "data" : "none"));
            return a_iAnswer;
        };
    };
    // The answers are chosen to show what the dialog makes of them: 1 from init is ignored, 0 from
    // escape gives false and 5 from abort gives true.
    m_pScripts->Bind("Dlg_Init", Record("init", 1));
    m_pScripts->Bind("Dlg_Escape", Record("escape", 0));
    m_pScripts->Bind("Dlg_Abort", Record("abort", 5));
    m_pScripts->Bind("Dlg_Key", Record("key", 1));
    m_pScripts->Bind("Dlg_X1", Record("x1", 1));
    m_pScripts->Bind("Dlg_WheelDown", Record("down", 1));
    m_pScripts->Bind("Dlg_WheelUp", Record("up", 1));
    pDialog->SetOnWheelDown(eCScriptProxyScript(bCString("Dlg_WheelDown")));
    pDialog->SetOnWheelUp(eCScriptProxyScript(bCString("Dlg_WheelUp")));
    pDialog->SetOnInit(eCScriptProxyScript(bCString("Dlg_Init")));
    pDialog->SetOnEscape(eCScriptProxyScript(bCString("Dlg_Escape")));
    pDialog->SetOnAbort(eCScriptProxyScript(bCString("Dlg_Abort")));
    pDialog->SetOnKeyDown(eCScriptProxyScript(bCString("Dlg_Key")));
    pDialog->SetOnX1ButtonDown(eCScriptProxyScript(bCString("Dlg_X1")));

    int iData = 0;
    // The address passed here becomes the dialog's user data, and the later scripts get it too:
    // that is the "data" at the end of each log entry. The init script sees -1 as its message and
    // 0 for both parameters.
    EXPECT_FALSE(pDialog->OnGameMessage(0x8003, reinterpret_cast<std::intptr_t>(&iData), 0)) << "whatever it answers";
    EXPECT_EQ(pDialog->GetUserData(), &iData);
    EXPECT_FALSE(pDialog->OnGameMessage(0x802E, 0, 0)) << "Escape answered 0";
    EXPECT_TRUE(pDialog->OnGameMessage(0x802D, 0, 0));
    // 0x0100 is WM_KEYDOWN, logged as 256. The script gets the last parameter, 77, twice; the key
    // code 'A' does not reach it through these two values.
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x0100, 'A', 77), 0);
    // 0x020B is WM_XBUTTONDOWN, and 0x20 in the first parameter is the flag of the first extra
    // button, so the X1 script runs.
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x020B, 0x20, 12), 0);
    // Answers 0 like a handled message but runs no script, so it leaves no entry in the log.
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x020B, 0x80, 12), 0) << "later extra buttons are swallowed";
    // 0x020A is WM_MOUSEWHEEL, with the delta in the upper half of the first parameter as a signed
    // 16-bit value: 0xFF88 is -120 and turns down, 0x0078 is 120 and turns up.
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x020A, 0xFF880000u, 4), 0) << "a negative delta";
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x020A, 0x00780000u, 5), 0);
    EXPECT_EQ(pDialog->MsgProcW(pDialog->GetHandle(), 0x020A, 0, 6), 0) << "no delta counts as up";
    // Nine messages give eight entries, in the order sent; the one left out is the 0x80 button.
    EXPECT_EQ(arrCalls, (std::vector<std::string>{"init:-1:0,0:data", "escape:" + std::to_string(0x802E) + ":0,0:data",
                                                  "abort:" + std::to_string(0x802D) + ":0,0:data", "key:256:77,77:data",
                                                  "x1:523:12,12:data", "down:522:4,4:data", "up:522:5,5:data",
                                                  "up:522:6,6:data"}));
}

namespace
{
    // A tool that hands out tooltip data when it has some and records
    // being asked to place the pop-up.
    class CHudTool : public eCGuiStatic2
    {
    public:
        bool                m_bData   = false;
        int                 m_iPlaced = 0;
        // Null says that the tool has nothing to tell, which the pop-up must take as a reason to
        // stay hidden. A failed Spawn is reported in the same way.
        IRKGuiDataObject2 * CreateToolTipData() override
        {
            if (!m_bData)
                return nullptr;
            eCGuiTooltipData2 * pData = eCGuiTooltipData2::Spawn(this);
            return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
        }
        // Only counts and leaves the flag as it came, so the pop-up's own decision is what the
        // test sees.
        void OnTrackToolTip(eCGuiToolTipCtrl2 *, TSBool &) override { ++m_iPlaced; }
    };

    // A pop-up control that shows itself for tooltip data when told to.
    class CHudTipLine : public eCGuiStatic2
    {
    public:
        bool   m_bShows = false;
        // Reacts only when 0x8016 brings data; with a first parameter of 0 the visibility stays as
        // it was. The answer is TSFalse in either case, so the pop-up can learn that a line shows
        // only from its visibility.
        TSBool OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t) override
        {
            if (a_iID == 0x8016 && a_iParamA)
                SetVisible(m_bShows ? TSTrue : TSFalse);
            return TSFalse;
        }
    };

    // A pop-up whose current tool the test names.
    class CHudTestPopUp : public gCHudPopUp2
    {
    public:
        eCGuiWindow2 * m_pTool = nullptr;

    protected:
        // Takes the place of the search for the tool in use, so the test decides between a tool
        // and none.
        eCGuiWindow2 * GetCurrentToolWindow() override { return m_pTool; }
    };
} // namespace

TEST_F(HudFixture, APopUpShowsOnlyWhenOneOfItsControlsShowsForTheData)
{
    auto * pPopUp = new CHudTestPopUp;
    m_arrOwned.push_back(pPopUp);
    // The cast gives the null a type, so that Create is called with a window interface as parent;
    // the pop-up has no parent.
    ASSERT_TRUE(pPopUp->Create(bCString("Tip"), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
    auto * pLine = new CHudTipLine;
    m_arrOwned.push_back(pLine);
    ASSERT_TRUE(pLine->Create(bCString("line"), bCPoint(0, 0), pPopUp->GetHandle()));
    CHudTool * pTool = MakeLive<CHudTool>("tool");

    struct SCase
    {
        char const * m_pcName;
        bool         m_bTool, m_bData, m_bShows;
        bool         m_bVisible;
        int          m_iPlaced;
    };
    // Tool, data and a showing control are all needed. The first three rows each take one of them
    // away, and only the last, with all three, shows the pop-up and asks the tool to place it.
    SCase const arrCases[] = {
        {"no tool", false, true, true, false, 0},
        {"a tool without data", true, false, true, false, 0},
        {"data no control shows for", true, true, false, false, 0},
        {"a control shows: the pop-up shows beside the tool", true, true, true, true, 1},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        // The pop-up and its line start hidden and the count at 0 in each case, so a result cannot
        // be left over from the row before.
        pPopUp->SetVisible(TSFalse);
        pLine->SetVisible(TSFalse);
        pTool->m_iPlaced = 0;
        pPopUp->m_pTool  = Case.m_bTool ? pTool : nullptr;
        pTool->m_bData   = Case.m_bData;
        pLine->m_bShows  = Case.m_bShows;
        // A variable because OnTrack takes the flag by reference; it starts as TSTrue, so a pop-up
        // that stays hidden does so for its own reasons.
        TSBool bShow     = TSTrue;
        pPopUp->OnTrack(bShow);
        EXPECT_EQ(pPopUp->IsVisible() != TSFalse, Case.m_bVisible);
        EXPECT_EQ(pTool->m_iPlaced, Case.m_iPlaced);
    }
    EXPECT_FALSE(pPopUp->IsDefaultTip());
    pPopUp->SetDefaultTip(TSTrue);
    EXPECT_TRUE(pPopUp->IsDefaultTip());
}

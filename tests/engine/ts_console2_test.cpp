/*
 * Drives the console window with key and game messages and checks its list, its input line and the
 * calls it makes to command scripts. A word typed as a command leads to the script named "CON_"
 * plus that word; the fixture binds five such names to functions that all end in RecordCall. That
 * function logs the call in g_arrConsoleCalls and answers from the other globals, so a test sets
 * those first, then types a line, sends a key and compares. SetUp resets the globals, and tests
 * with several cases clear the list and the log themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_propertyeditor2.h"
#include "panelkit/ts_listctrl.h"
#include "platform/winsys/ts_winsys.h"
#include "platform/wintypes/ts_listviewdefs.h"
#include "tests/engine/ts_guicontroltesting.h"
#include "ts_scriptadmintesting.h"

namespace
{
    // The application's side of the console: a settable test mode.
    class CTestConsoleOwner : public eIConsoleOwner
    {
    public:
        TSBool IsInAdvancedTestMode() const override { return m_bTestMode; }
        // Read when the toggle key arrives, so a test can switch it while the console exists.
        TSBool m_bTestMode = TSTrue;
    };

    // What the command scripts saw, and what they answer.
    struct SScriptCall
    {
        std::string              m_strScript;
        TSI32                    m_iMode;
        std::vector<std::string> m_arrArguments;
    };
    std::vector<SScriptCall> g_arrConsoleCalls;
    // Not zero means the script succeeded, 0 that it failed or has nothing to offer.
    std::intptr_t            g_iConsoleAnswer = 1;
    std::string              g_strConsoleOutput;
    // Takes the place of the last argument when a script is called for completion; other modes
    // ignore it.
    std::string              g_strConsoleCompletion;

    std::string Narrow(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }

    // The parameter is the address of an eSConsoleCommand passed as an integer. The same object
    // carries the arguments in and the output back, so the arguments are copied into the log
    // before the completion below overwrites the last one.
    std::intptr_t RecordCall(char const * a_pcScript, std::intptr_t a_iParam)
    {
        eSConsoleCommand & Command = *reinterpret_cast<eSConsoleCommand *>(a_iParam);
        SScriptCall        Call{a_pcScript, Command.m_iMode, {}};
        for (TSI32 i = 0; i < Command.m_arrArguments.GetCount(); ++i)
            Call.m_arrArguments.push_back(Narrow(Command.m_arrArguments[i]));
        g_arrConsoleCalls.push_back(Call);
        Command.m_strOutput = bCUnicodeString(bCString(g_strConsoleOutput.c_str()));
        // The count is part of the condition because an empty array would make the index -1.
        if (Command.m_iMode == eEConsoleCommandMode_Complete && g_iConsoleAnswer && Command.m_arrArguments.GetCount())
            Command.m_arrArguments[Command.m_arrArguments.GetCount() - 1] =
                bCUnicodeString(bCString(g_strConsoleCompletion.c_str()));
        return g_iConsoleAnswer;
    }

    // A bound script is a bare function that is not told its name, so each command needs one of
    // its own to pass the name on.
    std::intptr_t ConsoleGive(std::intptr_t a_iParam)
    {
        return RecordCall("CON_give", a_iParam);
    }
    std::intptr_t ConsoleGod(std::intptr_t a_iParam)
    {
        return RecordCall("CON_god", a_iParam);
    }
    std::intptr_t ConsoleGoto(std::intptr_t a_iParam)
    {
        return RecordCall("CON_goto", a_iParam);
    }
    std::intptr_t ConsoleTime(std::intptr_t a_iParam)
    {
        return RecordCall("CON_time", a_iParam);
    }
    std::intptr_t ConsoleHelp(std::intptr_t a_iParam)
    {
        return RecordCall("CON_help", a_iParam);
    }

    // The console made by code under the test GUI, with the command
    // scripts "CON_give", "CON_god", "CON_goto", "CON_time" and "CON_help"
    // bound to recording functions.
    class GuiConsole : public GuiControlTest
    {
    protected:
        // The order matters: the base fixture provides the GUI, Bind stores m_pAdmin in each
        // script entry, and the console comes last with the commands already in place.
        void SetUp() override
        {
            GuiControlTest::SetUp();
            m_pAdmin = new gCScriptAdmin;
            g_arrConsoleCalls.clear();
            g_iConsoleAnswer = 1;
            g_strConsoleOutput.clear();
            g_strConsoleCompletion.clear();
            Bind("CON_give", &ConsoleGive);
            Bind("CON_god", &ConsoleGod);
            Bind("CON_goto", &ConsoleGoto);
            Bind("CON_time", &ConsoleTime);
            Bind("CON_help", &ConsoleHelp);
            m_pConsole = std::make_unique<eCConsole2>(&m_Owner);
            ASSERT_TRUE(m_pConsole->Create());
        }
        // Takes things down in the opposite order: the console first, then the proxies, and the
        // admin after them, because the script entries point to it.
        void TearDown() override
        {
            m_pConsole.reset();
            m_arrProxies.clear();
            m_pAdmin->ReleaseReference();
            g_RemoveComponentRows(&gCScriptAdmin::ms_Row);
            GuiControlTest::TearDown();
        }

        // Creating the proxy makes the entry for the name; function and module are then filled in
        // by hand in place of a loaded script module. The proxy has to be kept, since the command
        // disappears when its proxy is destroyed.
        void Bind(char const * a_pcName, gCScriptAdmin::eFTestScript a_pfnScript)
        {
            m_arrProxies.push_back(std::make_unique<eCScriptProxyScript>(bCString(a_pcName)));
            eSScriptBase * pEntry   = m_arrProxies.back()->GetScript();
            pEntry->m_pfnFunction   = reinterpret_cast<eSScriptBase::eFScriptFunction>(a_pfnScript);
            pEntry->m_pScriptModule = m_pAdmin;
        }

        eCConsoleEdit2 &     Edit() { return *m_pConsole->GetEdit(); }
        eCConsoleListCtrl2 & List() { return *m_pConsole->GetList(); }

        std::string Input() { return Narrow(Edit().GetText()); }
        // Replaces the whole line at once; no character messages are sent, so nothing passes
        // through the key filter.
        void        Type(char const * a_pcLine) { Edit().SetText(bCUnicodeString(bCString(a_pcLine))); }
        // Sends the key-down straight to the edit and returns its answer: 1 when the key was dealt
        // with, 0 when Return found no command to run. The tests use 13 for Return, 9 for Tab, 38
        // for Up and 40 for Down.
        LRESULT     Key(TSU32 a_u32Key) { return Edit().SendMessageW(WM_KEYDOWN, a_u32Key, 0); }

        std::vector<std::string> Items()
        {
            std::vector<std::string> arrItems;
            for (TSI32 i = 0; i < List().GetItemCount(); ++i)
            {
                bCUnicodeString strItem;
                List().GetItemText(i, strItem);
                arrItems.push_back(Narrow(strItem));
            }
            return arrItems;
        }
        // Prints by message, the way code without access to the edit can. The message carries the
        // address of a local string, so it has to be handled before this function returns.
        void Print(char const * a_pcText)
        {
            bCUnicodeString strText{bCString(a_pcText)};
            m_pConsole->GetFrame()->SendGameMessage(eEConsoleGameMessage_Print,
                                                    reinterpret_cast<std::intptr_t>(&strText), 0);
        }

        TSI32 InputCount() const { return m_pEngineModule->GetInputEnableCount(); }

        // Builds the lParam of a key message: the repeat count 1 in the low word and the scan code
        // from bit 16 on. Scan code 0x29 gives 0x290001.
        static LPARAM Scan(TSU32 a_u32Scan) { return static_cast<LPARAM>(a_u32Scan << 16 | 1); }

        // The console gets this object's address, so it has to outlive the console; TearDown sees
        // to that by resetting the console first.
        CTestConsoleOwner                                 m_Owner;
        gCScriptAdmin *                                   m_pAdmin = nullptr;
        std::vector<std::unique_ptr<eCScriptProxyScript>> m_arrProxies;
        std::unique_ptr<eCConsole2>                       m_pConsole;
    };
} // namespace

TEST_F(GuiConsole, CreateMakesTheFourWindowsHiddenAndNamed)
{
    eCConsole2 & Console = *m_pConsole;
    EXPECT_TRUE(Console.IsValid());
    // Visibility of the console is that of its frame. The edit and the list count as visible from
    // the start and appear together with the frame, while the property editor has to be shown
    // separately.
    EXPECT_FALSE(Console.IsVisible());
    // A valid console is not made twice.
    EXPECT_FALSE(Console.Create());
    eCGuiFrame2 * pFrame = Console.GetFrame();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetName(), bCString());
    EXPECT_EQ(Narrow(pFrame->GetText()), "CONSOLE_FRAME");
    EXPECT_EQ(Narrow(Edit().GetText()), "");
    EXPECT_TRUE(Edit().GetVisible());
    EXPECT_TRUE(List().GetVisible());
    EXPECT_FALSE(Console.GetPropertyEditor()->GetVisible());
    EXPECT_EQ(Edit().GetParent(), pFrame);
    EXPECT_EQ(List().GetParent(), pFrame);
    EXPECT_EQ(Console.GetPropertyEditor()->GetParent(), pFrame);
    EXPECT_EQ(Edit().GetPosition(), bCPoint(0, 200));
    EXPECT_EQ(Console.GetPropertyEditor()->GetPosition(), bCPoint(0, 250));
    EXPECT_FALSE(pFrame->GetCaption());
    EXPECT_FALSE(pFrame->GetBorder());
    EXPECT_EQ(Edit().GetImgBackground(), bCString("con_background_edit"));
    EXPECT_EQ(Edit().GetImgSelection(), bCString("con_selection_edit"));
    EXPECT_EQ(List().GetImgBackground(), bCString("con_background"));
    EXPECT_EQ(List().GetView().GetValue(), eEListView_UserGrid);
    EXPECT_EQ(List().GetIconSizeSmall(), bCPoint(40, 40));
    // The keyboard is registered for raw input: page 1, usage 6.
    RAWINPUTDEVICE aDevices[8];
    UINT           uCount    = 8;
    UINT const     uFound    = GetRegisteredRawInputDevices(aDevices, &uCount, sizeof(RAWINPUTDEVICE));
    bool           bKeyboard = false;
    // The call returns the number of entries, or (UINT)-1 on failure. The second bound keeps that
    // huge value from running past the array.
    for (UINT i = 0; i < uFound && i < 8; ++i)
        bKeyboard = bKeyboard || (aDevices[i].usUsagePage == 1 && aDevices[i].usUsage == 6 &&
                                  aDevices[i].dwFlags == 0 && aDevices[i].hwndTarget == nullptr);
    EXPECT_TRUE(bKeyboard);
    // Destroy lets go of all four; the filter still runs.
    Console.Destroy();
    EXPECT_FALSE(Console.IsValid());
    EXPECT_EQ(Console.GetEdit(), nullptr);
    // With its windows gone the console still swallows the toggle key, and the missing frame just
    // keeps it hidden.
    EXPECT_TRUE(Console.OnHandleMessage(WM_KEYDOWN, 0xC0, Scan(0x29)));
    EXPECT_FALSE(Console.IsVisible());
}

// The input count is a shared counter, so a second Show or Hide must not touch it. Counting each
// call would leave it out of balance once the calls are not paired.
TEST_F(GuiConsole, ShowAndHideTouchTheInputCountOncePerChange)
{
    eCConsole2 & Console = *m_pConsole;
    TSI32 const  iBefore = InputCount();
    Console.Show();
    Console.Show();
    EXPECT_TRUE(Console.IsVisible());
    EXPECT_EQ(InputCount(), iBefore + 1);
    // The windows share the width of 1024. The list is 200 high and ends where the edit begins;
    // the edit's 24 lines end at 224, above the property editor at 250.
    EXPECT_EQ(Console.GetFrame()->GetSize(), bCPoint(1024, 768));
    EXPECT_EQ(Edit().GetSize(), bCPoint(1024, 24));
    EXPECT_EQ(List().GetSize(), bCPoint(1024, 200));
    EXPECT_EQ(List().GetUGTileSize(), bCPoint(1000, 24));
    EXPECT_TRUE(Edit().HasFocus());
    Console.Hide();
    Console.Hide();
    EXPECT_FALSE(Console.IsVisible());
    EXPECT_EQ(InputCount(), iBefore);
    EXPECT_FALSE(Console.GetPropertyEditor()->GetVisible());
}

TEST_F(GuiConsole, TheKeyFilterTogglesOnlyInTestModeAndSwallowsItsCharacters)
{
    eCConsole2 & Console = *m_pConsole;
    struct SCase
    {
        TSBool m_bTestMode;
        TSBool m_bVisibleAfterFirst;
    };
    // In test mode the first press shows the console and the second hides it. Outside test mode it
    // stays hidden both times, yet the key is consumed in either case and does not reach the rest
    // of the program.
    for (SCase const Case : {SCase{TSTrue, TSTrue}, SCase{TSFalse, TSFalse}})
    {
        m_Owner.m_bTestMode = Case.m_bTestMode;
        EXPECT_TRUE(Console.OnHandleMessage(WM_KEYDOWN, 0xC0, Scan(0x29))) << Case.m_bTestMode;
        EXPECT_EQ(Console.IsVisible(), Case.m_bVisibleAfterFirst) << Case.m_bTestMode;
        // A held key repeats the key-down: it toggles again.
        EXPECT_TRUE(Console.OnHandleMessage(WM_KEYDOWN, 0xC0, Scan(0x29)));
        EXPECT_FALSE(Console.IsVisible());
    }
    struct SMessage
    {
        UINT   m_uMessage;
        WPARAM m_wParam;
        TSU32  m_u32Scan;
        TSBool m_bConsumed;
    };
    // As characters, 94 is '^' and 226, 234, 238, 244 and 251 are the vowels a, e, i, o and u with
    // a circumflex. They are swallowed although their scan codes are not that of the toggle key,
    // while 0xE9, an e with an acute accent, passes. The key-up of the toggle key passes too.
    SMessage const aMessages[] = {
        {WM_KEYDOWN, 'A', 0x1E, TSFalse}, {WM_CHAR, 94, 0x1E, TSTrue},    {WM_CHAR, 226, 0x10, TSTrue},
        {WM_CHAR, 234, 0x10, TSTrue},     {WM_CHAR, 238, 0x10, TSTrue},   {WM_CHAR, 244, 0x10, TSTrue},
        {WM_CHAR, 251, 0x10, TSTrue},     {WM_CHAR, 'a', 0x1E, TSFalse},  {WM_CHAR, '~', 0x29, TSTrue},
        {WM_KEYUP, 0xC0, 0x29, TSFalse},  {WM_CHAR, 0xE9, 0x12, TSFalse},
    };
    // The loop above ended with test mode off and the console hidden, so the characters are
    // swallowed whether or not the key toggles anything.
    for (SMessage const & Message : aMessages)
        EXPECT_EQ(Console.OnHandleMessage(Message.m_uMessage, Message.m_wParam, Scan(Message.m_u32Scan)),
                  Message.m_bConsumed)
            << Message.m_uMessage << " " << Message.m_wParam;
}

TEST_F(GuiConsole, TheWordsOfTheLineSplitAtSpacesOnly)
{
    struct SCase
    {
        char const *             m_pcLine;
        std::vector<std::string> m_arrWords;
        TSI32                    m_iArguments;
    };
    // A blank at the end starts a new, still empty argument: "give" has none, "give " has one, and
    // " time 12 " has two although it has two words in all. Runs of blanks count as one separator,
    // and a tab is part of a word.
    SCase const aCases[] = {
        {"", {}, 0},
        {"give", {"give"}, 0},
        {"give ", {"give"}, 1},
        {"give  sw", {"give", "sw"}, 1},
        {" time 12 ", {"time", "12"}, 2},
        {"a\tb c", {"a\tb", "c"}, 1},
    };
    for (SCase const & Case : aCases)
    {
        Type(Case.m_pcLine);
        std::vector<std::string> arrWords;
        for (TSI32 i = 0; i < Edit().GetWordCount(); ++i)
            arrWords.push_back(Narrow(Edit().GetWord(i, nullptr)));
        EXPECT_EQ(arrWords, Case.m_arrWords) << Case.m_pcLine;
        EXPECT_EQ(Edit().GetArgumentCount(), Case.m_iArguments) << Case.m_pcLine;
        // Asking for the word behind the last one gives an empty string, so callers need no check
        // of the count.
        EXPECT_EQ(Narrow(Edit().GetWord(Edit().GetWordCount(), nullptr)), "") << Case.m_pcLine;
    }
    Type(" time 12");
    TSI32 iPosition = -1;
    EXPECT_EQ(Narrow(Edit().GetWord(1, &iPosition)), "12");
    // The position counts characters from the start of the line, leading blank included: a blank,
    // "time" in 1 to 4, a blank, then "12" at 6.
    EXPECT_EQ(iPosition, 6);
    EXPECT_EQ(Edit().FindWord(bCUnicodeString(u"12")), 1);
    // Words are compared exactly, with regard to case.
    EXPECT_EQ(Edit().FindWord(bCUnicodeString(u"Time")), -1);
    Edit().ReplaceWord(0, bCUnicodeString(u"date"));
    EXPECT_EQ(Input(), " date 12");
    // An index past the last word appends the text as it is, so the caller supplies the separating
    // blank.
    Edit().ReplaceWord(5, bCUnicodeString(u" x"));
    EXPECT_EQ(Input(), " date 12 x");
}

TEST_F(GuiConsole, ClearInAnyCaseEmptiesTheListAndTheLine)
{
    for (char const * pcLine : {"clear", "CLEAR", "Clear"})
    {
        Print("one\ntwo");
        ASSERT_FALSE(Items().empty());
        Type(pcLine);
        EXPECT_EQ(Key(13), 1);
        EXPECT_TRUE(Items().empty()) << pcLine;
        EXPECT_EQ(Input(), "") << pcLine;
    }
    // "clear" is handled by the console itself and does not need a script.
    EXPECT_TRUE(g_arrConsoleCalls.empty());
}

TEST_F(GuiConsole, ListNamesEveryCommandQuotedAndEndsWithAnEmptyItem)
{
    Type("LiSt");
    EXPECT_EQ(Key(13), 1);
    // The names are sorted and lose their "CON_" prefix. The quotes make each item one that
    // GetQuotedText accepts, so a name can be taken from the list into the input line.
    EXPECT_EQ(Items(), (std::vector<std::string>{"'give'", "'god'", "'goto'", "'help'", "'time'", ""}));
    // Unlike "clear", "list" leaves the line as it was typed.
    EXPECT_EQ(Input(), "LiSt");
}

// Tab picks the first command that sorts after the text in the line and wraps to the first one at
// the end. It is not limited to names that begin with that text: "go" leads to god and goto, and
// then on to help.
TEST_F(GuiConsole, TabCyclesThroughTheCommandsInOrder)
{
    Type("go");
    std::vector<std::string> arrSeen;
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Key(9), 1);
        arrSeen.push_back(Input());
    }
    EXPECT_EQ(arrSeen, (std::vector<std::string>{"god", "goto", "help"}));
    Type("time");
    Key(9);
    EXPECT_EQ(Input(), "give");
    Key(9);
    EXPECT_EQ(Input(), "god");
    Type("");
    Key(9);
    EXPECT_EQ(Input(), "give");
    EXPECT_TRUE(g_arrConsoleCalls.empty());

    // With only "give", "god" and "goto" the cycle wraps after "goto".
    m_arrProxies.resize(3);
    Type("go");
    arrSeen.clear();
    for (int i = 0; i < 4; ++i)
    {
        Key(9);
        arrSeen.push_back(Input());
    }
    EXPECT_EQ(arrSeen, (std::vector<std::string>{"god", "goto", "give", "god"}));
}

TEST_F(GuiConsole, TabOnAnArgumentAsksTheScriptToCompleteIt)
{
    struct SCase
    {
        char const *             m_pcLine;
        std::intptr_t            m_iAnswer;
        std::vector<std::string> m_arrArguments;
        char const *             m_pcAfter;
        char const *             m_pcPrinted;
    };
    // The script gets every argument and its answer replaces the last: for "give sw 2" the "2"
    // becomes "sword" while "sw" stays. A blank after the command is enough to ask, with one empty
    // argument. When the script declines, the line stays and a message is printed.
    SCase const aCases[] = {
        {"give ", 1, {""}, "give sword", nullptr},
        {"give sw 2", 1, {"sw", "2"}, "give sw sword", nullptr},
        {"give sw", 1, {"sw"}, "give sword", nullptr},
        {"give sw", 0, {"sw"}, "give sw", "no auto completion available for this parameter."},
    };
    for (SCase const & Case : aCases)
    {
        // Emptied for every case, so that Items shows just what this one printed.
        List().SetItemCount(0, 0);
        g_arrConsoleCalls.clear();
        g_iConsoleAnswer       = Case.m_iAnswer;
        g_strConsoleCompletion = "sword";
        Type(Case.m_pcLine);
        EXPECT_EQ(Key(9), 1);
        ASSERT_EQ(g_arrConsoleCalls.size(), 1u) << Case.m_pcLine;
        EXPECT_EQ(g_arrConsoleCalls[0].m_strScript, "CON_give");
        EXPECT_EQ(g_arrConsoleCalls[0].m_iMode, eEConsoleCommandMode_Complete);
        EXPECT_EQ(g_arrConsoleCalls[0].m_arrArguments, Case.m_arrArguments) << Case.m_pcLine;
        EXPECT_EQ(Input(), Case.m_pcAfter) << Case.m_pcLine;
        EXPECT_EQ(Items(), Case.m_pcPrinted ? std::vector<std::string>{Case.m_pcPrinted} : std::vector<std::string>{})
            << Case.m_pcLine;
    }
    // A command without a script completes nothing.
    g_arrConsoleCalls.clear();
    List().SetItemCount(0, 0);
    Type("nosuch x");
    Key(9);
    EXPECT_TRUE(g_arrConsoleCalls.empty());
    EXPECT_EQ(Input(), "nosuch x");
    // No script means not even the message about missing completion, which is kept for a script
    // that was asked and declined.
    EXPECT_TRUE(Items().empty());
}

TEST_F(GuiConsole, HelpAfterTheCommandAsksTheScriptForHelp)
{
    struct SCase
    {
        std::intptr_t            m_iAnswer;
        char const *             m_pcOutput;
        std::vector<std::string> m_arrItems;
    };
    // The script's answer, not its output, decides about the message: success with an empty output
    // prints nothing at all.
    SCase const aCases[] = {
        {1, "gives god mode", {"gives god mode"}},
        {1, "", {}},
        {0, "", {"no help available for this parameter."}},
    };
    for (SCase const & Case : aCases)
    {
        List().SetItemCount(0, 0);
        g_arrConsoleCalls.clear();
        g_iConsoleAnswer   = Case.m_iAnswer;
        g_strConsoleOutput = Case.m_pcOutput;
        Type("god help");
        EXPECT_EQ(Key(13), 1);
        ASSERT_EQ(g_arrConsoleCalls.size(), 1u);
        EXPECT_EQ(g_arrConsoleCalls[0].m_strScript, "CON_god");
        EXPECT_EQ(g_arrConsoleCalls[0].m_iMode, eEConsoleCommandMode_Help);
        EXPECT_EQ(g_arrConsoleCalls[0].m_arrArguments, (std::vector<std::string>{"help"}));
        // The word "help" is taken away and the blank stays, so the user can go on typing the
        // argument.
        EXPECT_EQ(Input(), "god ");
        EXPECT_EQ(Items(), Case.m_arrItems) << Case.m_iAnswer << Case.m_pcOutput;
    }
    // "help" as the command word is the command "help".
    g_arrConsoleCalls.clear();
    g_iConsoleAnswer = 1;
    Type("help");
    Key(13);
    ASSERT_EQ(g_arrConsoleCalls.size(), 1u);
    EXPECT_EQ(g_arrConsoleCalls[0].m_strScript, "CON_help");
    EXPECT_EQ(g_arrConsoleCalls[0].m_iMode, eEConsoleCommandMode_Execute);
}

// The printed list doubles as the history. A command is logged as "'time 12' done." or "'god'
// failed.", and Up and Down move through the list to the next item with quoted text and copy that
// text into the line.
TEST_F(GuiConsole, ReturnRunsTheCommandPrintsTheResultAndKeepsTheHistory)
{
    g_strConsoleOutput = "ok";
    Type("time 12");
    EXPECT_EQ(Key(13), 1);
    ASSERT_EQ(g_arrConsoleCalls.size(), 1u);
    EXPECT_EQ(g_arrConsoleCalls[0].m_strScript, "CON_time");
    EXPECT_EQ(g_arrConsoleCalls[0].m_iMode, eEConsoleCommandMode_Execute);
    EXPECT_EQ(g_arrConsoleCalls[0].m_arrArguments, (std::vector<std::string>{"12"}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"'time 12' done.", "ok"}));
    EXPECT_EQ(Input(), "");
    // The last printed item is selected, and Up starts from there: it goes from "ok" at 1 to the
    // quoted item at 0.
    EXPECT_EQ(List().GetSelectionIndex(), 1);
    EXPECT_EQ(Key(38), 1);
    EXPECT_EQ(Input(), "time 12");

    // A failing command with no output: its own line is last and selected.
    g_iConsoleAnswer = 0;
    g_strConsoleOutput.clear();
    Type("god");
    Key(13);
    EXPECT_EQ(Items(), (std::vector<std::string>{"'time 12' done.", "ok", "'god' failed."}));
    EXPECT_EQ(List().GetSelectionIndex(), 2);
    // Up skips it, Down brings it back, Down at the end stays.
    Key(38);
    // "ok" at 1 has no quotes and is passed over, both here and on the way back down to 2.
    EXPECT_EQ(Input(), "time 12");
    Key(40);
    EXPECT_EQ(Input(), "god");
    Key(40);
    EXPECT_EQ(Input(), "god");
    // Up at item 0 brings item 0 back again.
    List().SetSelectionIndex(0);
    Type("x");
    Key(38);
    EXPECT_EQ(Input(), "time 12");
    EXPECT_EQ(List().GetSelectionIndex(), 0);
}

// Return answers 0 and leaves the line for correction when there is no script to run. "Time" fails
// because script names are matched with regard to case, while the built-in "clear" and "list" are
// not.
TEST_F(GuiConsole, AnUnknownOrEmptyCommandSaysSoAndKeepsTheLine)
{
    for (char const * pcLine : {"nosuch 1 2", "", "   ", "Time"})
    {
        List().SetItemCount(0, 0);
        Type(pcLine);
        EXPECT_EQ(Key(13), 0) << pcLine;
        EXPECT_EQ(Items(),
                  (std::vector<std::string>{"Command can not be executed. No valid script function available."}))
            << pcLine;
        EXPECT_EQ(Input(), pcLine);
    }
    EXPECT_TRUE(g_arrConsoleCalls.empty());
    // The look-up left no entry behind.
    EXPECT_EQ(eCScriptFunctionMap::GetInstance().GetScript(bCString("CON_nosuch")), nullptr);
}

TEST_F(GuiConsole, PrintingCutsAtLineFeedsAndHistoryNeedsTwoQuotesAroundSomething)
{
    Print("a\n\nb\n");
    // Each line feed ends an item, so the one at the end of the text adds an empty fourth item,
    // which is also the one selected.
    EXPECT_EQ(Items(), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(List().GetSelectionIndex(), 3);
    struct SCase
    {
        char const * m_pcItem;
        TSBool       m_bHistory;
        char const * m_pcQuoted;
    };
    // The quoted text lies between the first two quotes, so "'a'b'" gives "a". Two quotes with
    // nothing between them do not count as history, and neither does a single one.
    SCase const aCases[] = {
        {"'x' done.", TSTrue, "x"}, {"''", TSFalse, ""},         {"'a'b'", TSTrue, "a"},
        {"no quotes", TSFalse, ""}, {"one ' only", TSFalse, ""}, {"say 'hi there'", TSTrue, "hi there"},
    };
    for (SCase const & Case : aCases)
    {
        List().SetItemCount(0, 0);
        Print(Case.m_pcItem);
        bCUnicodeString strQuoted;
        EXPECT_EQ(List().GetQuotedText(0, strQuoted), Case.m_bHistory) << Case.m_pcItem;
        // When there is no quoted text the false answer is what counts; the content of the string
        // is not checked.
        if (Case.m_bHistory)
        {
            EXPECT_EQ(Narrow(strQuoted), Case.m_pcQuoted);
        }
    }
    // An empty text prints nothing.
    EXPECT_FALSE(Edit().Print(bCUnicodeString()));
}

TEST_F(GuiConsole, AnActivatedHistoryItemBecomesTheInput)
{
    Print("'give sword' done.\nplain");
    // Item 1 comes first: "plain" has no quotes, so activating it leaves the line alone. Item 0
    // then replaces the line with its quoted text. The notification is consumed in both cases.
    for (TSI32 iItem : {1, 0})
    {
        tagUI_NMLISTVIEW Record{};
        Record.hdr.hwndFrom = List().GetHandle();
        Record.hdr.code     = LVN_ITEMACTIVATE;
        Record.iItem        = iItem;
        Type("before");
        LRESULT lResult = 0;
        EXPECT_TRUE(List().OnWndNotify(&Record.hdr, &lResult));
        EXPECT_EQ(Input(), iItem == 0 ? "give sword" : "before");
    }
}

TEST_F(GuiConsole, SetUserFrameFallsBackToCodeAndLoadNeedsBothControls)
{
    eCConsole2 & Console = *m_pConsole;
    // A valid console refuses to load over itself, which is why it is destroyed before the next
    // attempts.
    EXPECT_FALSE(Console.Load(bCString("anything")));
    Console.Destroy();
    EXPECT_FALSE(Console.Load(bCString("")));
    EXPECT_FALSE(Console.Load(bCString("no_such_console_document")));
    // The failed loads must leave no half-made frame behind, so that SetUserFrame can build the
    // windows by code afterwards.
    EXPECT_EQ(Console.GetFrame(), nullptr);
    EXPECT_TRUE(Console.SetUserFrame(bCString("no_such_console_document")));
    EXPECT_TRUE(Console.IsValid());
}

TEST_F(GuiConsole, ShowPropertyEditorPlacesTheEditorBelowTheList)
{
    eCConsole2 & Console = *m_pConsole;
    // An empty proxy is enough to place and show the editor, and the console has not been shown
    // before.
    Console.ShowPropertyEditor(eCEntityProxy(), TSTrue);
    eCPropertyEditFrame2 * pEditor = Console.GetPropertyEditor();
    EXPECT_TRUE(pEditor->GetVisible());
    EXPECT_EQ(pEditor->GetPosition(), bCPoint(0, 250));
    EXPECT_EQ(pEditor->GetSize(), bCPoint(1024, 300));
    // The editor was shown on its own, yet hiding the console takes it along.
    Console.Show();
    Console.Hide();
    EXPECT_FALSE(pEditor->GetVisible());
}

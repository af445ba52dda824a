// The console's commands of the script library, run from the running
// program's console through the game's script admin.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_console2.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "script_saga/ts_scriptworld.h"

namespace
{
    class ConsoleCommands : public CScriptWorld
    {
    protected:
        ConsoleCommands() : CScriptWorld({}) {}

        eCConsole2 & Console() { return m_Game.App().GetConsole2(); }

        // The lines the console printed after running the line.
        std::vector<std::string> Run(char const * a_pcLine)
        {
            eCConsoleEdit2 &     Edit = *Console().GetEdit();
            eCConsoleListCtrl2 & List = *Console().GetList();
            List.SetItemCount(0, 0);
            Edit.SetText(bCUnicodeString(bCString(a_pcLine)));
            Edit.SendMessageW(WM_KEYDOWN, 13, 0);
            std::vector<std::string> arrItems;
            for (TSI32 i = 0; i < List.GetItemCount(); ++i)
            {
                bCUnicodeString strItem;
                List.GetItemText(i, strItem);
                arrItems.push_back(bCString(strItem).GetText());
            }
            return arrItems;
        }
    };
} // namespace

TEST_F(ConsoleCommands, TheProgramsConsoleRunsTheLibrarysCommands)
{
    ASSERT_TRUE(Console().IsValid());
    std::vector<std::string> const arrTime = Run("time");
    ASSERT_EQ(arrTime.size(), 2u);
    EXPECT_EQ(arrTime[0], "'time' done.");
    EXPECT_EQ(arrTime[1].rfind("engine time: ", 0), 0u) << arrTime[1];

    std::vector<std::string> const arrHelp = Run("help");
    ASSERT_GE(arrHelp.size(), 2u);
    EXPECT_EQ(arrHelp[0], "'help' done.");

    EXPECT_EQ(Run("time help"), (std::vector<std::string>{"time: shows the engine's running time."}));
    EXPECT_EQ(bCString(Console().GetEdit()->GetText()), bCString("time "));

    // "list" names both among the library's commands.
    std::vector<std::string> const arrList = Run("list");
    EXPECT_NE(std::find(arrList.begin(), arrList.end(), "'time'"), arrList.end());
    EXPECT_NE(std::find(arrList.begin(), arrList.end(), "'help'"), arrList.end());
    EXPECT_EQ(Run("nosuch"),
              (std::vector<std::string>{"Command can not be executed. No valid script function available."}));
}

TEST_F(ConsoleCommands, TheToggleKeyShowsTheConsoleOnlyInTheTestMode)
{
    for (TSBool bTestMode : {TSFalse, TSTrue})
    {
        m_Game.App().SetAdvancedTestMode(bTestMode);
        EXPECT_TRUE(Console().OnHandleMessage(WM_KEYDOWN, 0xC0, static_cast<LPARAM>(0x29u << 16 | 1)));
        EXPECT_EQ(Console().IsVisible(), bTestMode);
        Console().Hide();
    }
}

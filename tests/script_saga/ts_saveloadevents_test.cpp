// The save and load pages' scripts over two saves in the save folder: what
// each window answers to the pages' messages, and what the buttons save,
// load and delete after asking the page for the name and the player for
// a confirmation. A save is announced to the page only when it was asked
// for under a name the save games take.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/ts_scriptmodulestate.h"
#include "bedrock/kernel/ts_memorystream.h"
#include "engine/components/gui/resources/window/ts_scripteventargs.h"
#include "engine/io/physical/ts_locadmin2.h"
#include "game/hud/ts_hudfilemanager.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/session/ts_savegame.h"
#include "game/session/ts_savegamemanager.h"
#include "script_saga/ts_reactiontesting.h"

namespace
{
    constexpr TSI32 g_iQueryName  = 32796;
    constexpr TSI32 g_iChanged    = 32809;
    constexpr TSI32 g_iClear      = 32810;
    constexpr TSI32 g_iQueryIndex = 32811;
    constexpr TSI32 g_iShowSave   = 32812;
    constexpr TSI32 g_iShown      = 32825;

    std::string Narrow(bCUnicodeString const & a_strText)
    {
        return bCString(a_strText).GetText();
    }
    bCUnicodeString Wide(char const * a_pcText)
    {
        return bCString(a_pcText).GetUnicodeText();
    }

    // What the windows of the two pages hold: the list's selected row, the
    // save page's name box and the load page's name display.
    struct SPages
    {
        std::string m_strListText;
        std::string m_strTyped;
        std::string m_strLoadName;
    };
    SPages g_Pages;

    class SaveLoadEvents : public CReactionWorld
    {
    protected:
        SaveLoadEvents() : CReactionWorld({})
        {
            m_Game.Files().Write("data/compiled/loc.ini",
                                 "[strings]\r\nprefix=game\r\ncsv=#K4:/data/compiled/game.csv\r\n"
                                 "bin=#K4:/data/compiled/game.bin\r\n");
            m_Game.Files().Write("data/compiled/game.csv", "ID|English_Text\r\n"
                                                           "HUD2_SaveGameDescription|SGN: SGL, SGPT, at SGT\r\n"
                                                           "HUD2_PlayTime|DD days HH:MM\r\n"
                                                           "HUD2_Capter2|The second chapter\r\n");
            WriteSave("Kalder_Save_0000", "Slot One", 133000000000000000ull);
            WriteSave("Kalder_Save_0001", "Slot Two", 133000000000000000ull + 864000000000ull);
        }
        void SetUp() override
        {
            CReactionWorld::SetUp();
            eCLocAdmin2::Shutdown();
            eCLocAdmin2::GetInstance().SetTextLanguage(bCString("English"), TSFalse, TSTrue);
            FrontEnd().ClearGameEvent();
            FrontEnd().RefreshSaveGameList();
            ScriptModuleState::Reset();
            g_Pages = SPages();
            Panelkit::SetGameMessageAnswer(&PagesAnswer);
        }
        void TearDown() override
        {
            Panelkit::SetGameMessageAnswer(nullptr);
            Panelkit::ClearConfirmationAnswer();
            FrontEnd().ClearGameEvent();
            FrontEnd().ForgetSaveGameList();
            CReactionWorld::TearDown();
            eCLocAdmin2::Shutdown();
        }
        static gCHUDFileManager & FrontEnd() { return gCHUDFileManager::GetInstance(); }

        void WriteSave(char const * a_pcFile, char const * a_pcName, TSU64 a_u64Date)
        {
            gCSaveGame Info;
            Info.SetName(bCString(a_pcName));
            Info.SetWorldName(bCString("World"));
            Info.SetDateTime(bCDateTime(a_u64Date));
            Info.SetAdvanceData(3725, 2, 2);
            bCMemoryStream Stream;
            Stream.Write(gCSaveGameManager::ms_u32Magic);
            Stream.Write(gCSaveGameManager::ms_u32Tag);
            Stream.Write(gCSaveGameManager::ms_u16Version);
            ASSERT_TRUE(Info.Write(Stream));
            TSU32 const u32Size = static_cast<TSU32>(Stream.GetSize());
            Stream.SetPosition(0, bEStreamSeekMode_Begin);
            m_Game.Files().Write(std::string("data/save/") + a_pcFile + ".save",
                                 std::string(reinterpret_cast<char const *>(Stream.GetBuffer(u32Size)), u32Size));
        }

        // The pages' windows as the HUD would ask them: the name query goes
        // to the list and the name box of the save page, or to the name
        // display of the load page, through their own scripts; a window
        // answering non-zero answers the message.
        static bool PagesAnswer(TSI32 a_iMessage, std::intptr_t a_iParamA, std::intptr_t, int a_iPage)
        {
            if (a_iMessage != g_iQueryName)
                return false;
            if (a_iPage == gEHudPage_Menu_Save)
            {
                eCListCtrlEventArgs * pList = eCListCtrlEventArgs::Spawn(nullptr, nullptr);
                eCEditEventArgs *     pEdit = eCEditEventArgs::Spawn(nullptr, nullptr);
                pList->SetControlText(Wide(g_Pages.m_strListText.c_str()));
                pEdit->SetControlText(Wide(g_Pages.m_strTyped.c_str()));
                TSI32 const iList = Message("OnGameMsg_SaveGameList", pList, a_iMessage, a_iParamA);
                TSI32 const iEdit = Message("OnGameMsg_GameToSave", pEdit, a_iMessage, a_iParamA);
                pList->Release();
                pEdit->Release();
                return iList != 0 || iEdit != 0;
            }
            if (a_iPage == gEHudPage_Menu_Load)
            {
                eCStaticEventArgs * pName = eCStaticEventArgs::Spawn(nullptr, nullptr);
                pName->SetControlText(Wide(g_Pages.m_strLoadName.c_str()));
                TSI32 const iName = Message("OnGameMsg_GameToLoad", pName, a_iMessage, a_iParamA);
                pName->Release();
                return iName != 0;
            }
            return false;
        }
        static TSI32 Message(char const * a_pcScript, eCScriptEventArgs * a_pArgs, TSI32 a_iMessage,
                             std::intptr_t a_iParamA)
        {
            a_pArgs->SetMsgID(a_iMessage);
            a_pArgs->SetParamA(a_iParamA);
            return CallWith(a_pcScript, None, None, reinterpret_cast<std::intptr_t>(a_pArgs));
        }
        static TSI32 Click(char const * a_pcScript)
        {
            eCButtonEventArgs * pArgs   = eCButtonEventArgs::Spawn(nullptr, nullptr);
            TSI32 const         iResult = CallWith(a_pcScript, None, None,
                                                   reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pArgs)));
            pArgs->Release();
            return iResult;
        }
        // What the scripts asked of the world and the pages.
        // What the scripts asked of the world and the pages; a name query
        // as "Ask:" and its page.
        static std::vector<std::string> Seen()
        {
            std::vector<std::string> arrSeen;
            std::string const        strQuery = "SendGameMessage:None:32796:";
            for (std::string const & strLine : ScriptLog::Take())
            {
                if (strLine.rfind(strQuery, 0) == 0)
                {
                    // message:a:b:page:flag after the prefix's message.
                    std::string const strRest = strLine.substr(strQuery.size());
                    std::size_t const iPage   = strRest.find(':', strRest.find(':') + 1) + 1;
                    arrSeen.push_back("Ask:" + strRest.substr(iPage, strRest.find(':', iPage) - iPage));
                    continue;
                }
                for (char const * pcWhat :
                     {"ModalOverride:", "ModalLoad:", "ModalDelete:", "SaveGame:", "LoadGame:", "DeleteSaveGame:",
                      "SendSaveGameChanged:", "SendSetSaveGameSelect:", "Close:"})
                    if (strLine.rfind(pcWhat, 0) == 0)
                        arrSeen.push_back(strLine);
            }
            return arrSeen;
        }
        static std::string Pending()
        {
            switch (FrontEnd().GetPendingEvent())
            {
            case gCHUDFileManager::gEEventID_Save:
                return "save " + Narrow(FrontEnd().GetEventArgument());
            case gCHUDFileManager::gEEventID_Load:
                return "load " + Narrow(FrontEnd().GetEventArgument());
            case gCHUDFileManager::gEEventID_None:
                return "";
            default:
                return "other";
            }
        }
    };

    using strings = std::vector<std::string>;
} // namespace

// The save button takes the name the save page answers with: the name box
// answers only with a text, the list never claims the query. An existing
// save is overwritten only after the player confirmed it; a name the save
// games refuse saves nothing and announces nothing.
TEST_F(SaveLoadEvents, SavingTakesTheTypedNameAndAsksBeforeOverwriting)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcListText;
        char const * m_pcTyped;
        int          m_iConfirm;
        strings      m_arrSeen;
        char const * m_pcPending;
    } const arrCases[] = {
        {"no name at all", "", "", 1, {"Ask:16"}, ""},
        {"only a list selection", "Slot Two", "", 1, {"Ask:16"}, ""},
        {"a new name",
         "",
         "Fresh start",
         0,
         {"Ask:16", "SaveGame:None:Fresh start", "SendSaveGameChanged:None:16"},
         "save Fresh start"},
        {"an existing name, declined", "", "Slot One", 0, {"Ask:16", "ModalOverride:None:Slot One"}, ""},
        {"an existing name, no dialog", "", "Slot One", -1, {"Ask:16", "ModalOverride:None:Slot One"}, ""},
        {"an existing name, confirmed",
         "Slot Two",
         "Slot One",
         1,
         {"Ask:16", "ModalOverride:None:Slot One", "SaveGame:None:Slot One", "SendSaveGameChanged:None:16"},
         "save Slot One"},
        {"a refused name", "", "Bad:Name", 1, {"Ask:16", "SaveGame:None:Bad:Name"}, ""},
        {"another refused name", "", "Why?", 1, {"Ask:16", "SaveGame:None:Why?"}, ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        FrontEnd().ClearGameEvent();
        g_Pages.m_strListText = Case.m_pcListText;
        g_Pages.m_strTyped    = Case.m_pcTyped;
        Panelkit::SetConfirmationAnswer(Case.m_iConfirm);
        ScriptLog::Take();
        EXPECT_EQ(Click("OnClick_Save"), 0);
        EXPECT_EQ(Seen(), Case.m_arrSeen);
        EXPECT_EQ(Pending(), Case.m_pcPending);
    }
}

// Confirming the name box saves as the button does and then empties the
// box; a declined or refused save keeps the name typed.
TEST_F(SaveLoadEvents, ConfirmingTheNameBoxSavesAndEmptiesItOnlyWhenSaved)
{
    struct SCase
    {
        char const * m_pcTyped;
        int          m_iConfirm;
        char const * m_pcTextAfter;
        char const * m_pcPending;
    } const arrCases[] = {
        {"Fresh start", 0, "", "save Fresh start"},
        {"Slot One", 1, "", "save Slot One"},
        {"Slot One", 0, "Slot One", ""},
        {"Bad/Name", 1, "Bad/Name", ""},
        {"", 1, "", ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcTyped);
        FrontEnd().ClearGameEvent();
        Panelkit::SetConfirmationAnswer(Case.m_iConfirm);
        eCEditEventArgs * pEdit = eCEditEventArgs::Spawn(nullptr, nullptr);
        pEdit->SetControlText(Wide(Case.m_pcTyped));
        EXPECT_EQ(CallWith("OnChange_GameToSave", None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pEdit))),
                  0);
        EXPECT_EQ(Narrow(pEdit->GetControlText()), Case.m_pcTextAfter);
        EXPECT_EQ(Pending(), Case.m_pcPending);
        pEdit->Release();
    }
}

// Loading asks only for a save that exists; a name no save has is loaded
// without a question (and loads nothing); no name does nothing.
TEST_F(SaveLoadEvents, LoadingAsksForAnExistingSaveAndClosesTheLoadPage)
{
    struct SCase
    {
        char const * m_pcName;
        char const * m_pcShown;
        int          m_iConfirm;
        strings      m_arrSeen;
        char const * m_pcPending;
    } const arrCases[] = {
        {"an existing save, confirmed",
         "Slot One",
         1,
         {"Ask:15", "ModalLoad:None:Slot One", "LoadGame:None:Slot One", "Close:None:15"},
         "load Slot One"},
        {"an existing save, declined", "Slot One", 0, {"Ask:15", "ModalLoad:None:Slot One"}, ""},
        {"an unknown name", "Nobody", 0, {"Ask:15", "LoadGame:None:Nobody", "Close:None:15"}, "load Nobody"},
        {"no name", "", 1, {"Ask:15"}, ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        FrontEnd().ClearGameEvent();
        g_Pages.m_strLoadName = Case.m_pcShown;
        Panelkit::SetConfirmationAnswer(Case.m_iConfirm);
        ScriptLog::Take();
        EXPECT_EQ(Click("OnClick_Load"), 0);
        EXPECT_EQ(Seen(), Case.m_arrSeen);
        EXPECT_EQ(Pending(), Case.m_pcPending);
    }
}

// Deleting asks the visible pages for the name (the load page last), then
// the player; a deleted save is announced to both pages.
TEST_F(SaveLoadEvents, DeletingAsksTheVisiblePagesAndThePlayer)
{
    struct SCase
    {
        char const * m_pcName;
        bool         m_bSaveVisible;
        bool         m_bLoadVisible;
        char const * m_pcTyped;
        char const * m_pcShown;
        int          m_iConfirm;
        strings      m_arrSeen;
    } const arrCases[] = {
        {"both pages hidden", false, false, "Slot One", "Slot One", 1, {}},
        {"declined", true, false, "Slot One", "", 0, {"Ask:16", "ModalDelete:None:Slot One"}},
        {"an unknown name", false, true, "", "Nobody", 1, {"Ask:15"}},
        {"the load page's answer counts",
         true,
         true,
         "Nobody",
         "Slot Two",
         1,
         {"Ask:16", "Ask:15", "ModalDelete:None:Slot Two", "DeleteSaveGame:None:Slot Two",
          "SendSaveGameChanged:None:16", "SendSaveGameChanged:None:15"}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(Case.m_pcName);
        m_Hud.Close(gEHudPage_Menu_Save);
        m_Hud.Close(gEHudPage_Menu_Load);
        if (Case.m_bSaveVisible)
            m_Hud.Open(gEHudPage_Menu_Save);
        if (Case.m_bLoadVisible)
            m_Hud.Open(gEHudPage_Menu_Load);
        g_Pages.m_strTyped    = Case.m_pcTyped;
        g_Pages.m_strLoadName = Case.m_pcShown;
        Panelkit::SetConfirmationAnswer(Case.m_iConfirm);
        ScriptLog::Take();
        EXPECT_EQ(Click("OnClick_DeleteSaveGame"), 0);
        EXPECT_EQ(Seen(), Case.m_arrSeen);
    }
    EXPECT_TRUE(World::SaveGameExists(Wide("Slot One")));
    EXPECT_FALSE(World::SaveGameExists(Wide("Slot Two")));
}

// The list: the name query is filled but not claimed, the index query is
// answered only with a selection; a row's update text is "file|time" in one
// string the library keeps; a selection or a double click tells its page.
TEST_F(SaveLoadEvents, TheListAnswersItsQueriesAndTellsItsPage)
{
    eCListCtrlEventArgs * pList = eCListCtrlEventArgs::Spawn(nullptr, nullptr);
    pList->SetControlText(Wide("Slot Two"));
    bCUnicodeString strName = Wide("before");
    EXPECT_EQ(Message("OnGameMsg_SaveGameList", pList, g_iQueryName, reinterpret_cast<std::intptr_t>(&strName)), 0);
    EXPECT_EQ(Narrow(strName), "Slot Two");
    EXPECT_EQ(Message("OnGameMsg_SaveGameList", pList, g_iQueryName, 0), 0) << "no string to fill";
    TSI32 iIndex = 77;
    EXPECT_EQ(Message("OnGameMsg_SaveGameList", pList, g_iQueryIndex, reinterpret_cast<std::intptr_t>(&iIndex)), 0);
    EXPECT_EQ(iIndex, 77) << "no row is selected";

    auto const iFirst = CallWith("OnUpdateData_SaveGameList", None, None, 0);
    ASSERT_NE(iFirst, 0);
    std::string const strTime = FrontEnd().GetSaveGameTime(bCString("Kalder_Save_0001")).GetText();
    EXPECT_FALSE(strTime.empty());
    EXPECT_EQ(Narrow(*reinterpret_cast<bCUnicodeString const *>(iFirst)), "Kalder_Save_0001|" + strTime);
    auto const iOutside = CallWith("OnUpdateData_SaveGameList", None, None, 5);
    EXPECT_EQ(iOutside, iFirst) << "one string, overwritten";
    EXPECT_EQ(Narrow(*reinterpret_cast<bCUnicodeString const *>(iOutside)), "|");

    struct SCase
    {
        char const * m_pcScript;
        char const * m_pcText;
        int          m_iConfirm;
        strings      m_arrSeen;
    } const arrCases[] = {
        {"OnItemChanged_SaveGameList", "Slot One", 1, {"SendSetSaveGameSelect:None:Slot One:16"}},
        {"OnItemChanged_LoadGameList", "Slot One", 1, {"SendSetSaveGameSelect:None:Slot One:15"}},
        {"OnItemActivate_SaveGame_Save",
         "Slot One",
         1,
         {"ModalOverride:None:Slot One", "SaveGame:None:Slot One", "SendSaveGameChanged:None:16"}},
        {"OnItemActivate_SaveGame_Save", "Slot One", 0, {"ModalOverride:None:Slot One"}},
        {"OnItemActivate_SaveGame_Save", "", 1, {}},
        {"OnItemActivate_SaveGame_Load",
         "Slot Two",
         1,
         {"ModalLoad:None:Slot Two", "LoadGame:None:Slot Two", "Close:None:15"}},
        {"OnItemActivate_SaveGame_Load", "Slot Two", 0, {"ModalLoad:None:Slot Two"}},
        {"OnItemActivate_SaveGame_Load", "", 1, {}},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + Case.m_pcText + " " + std::to_string(Case.m_iConfirm));
        Panelkit::SetConfirmationAnswer(Case.m_iConfirm);
        pList->SetControlText(Wide(Case.m_pcText));
        ScriptLog::Take();
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pList))),
                  0);
        EXPECT_EQ(Seen(), Case.m_arrSeen);
        // Another kind of arguments, or none, does nothing.
        eCStaticEventArgs * pOther = eCStaticEventArgs::Spawn(nullptr, nullptr);
        pOther->SetControlText(Wide(Case.m_pcText));
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None,
                           reinterpret_cast<std::intptr_t>(static_cast<eCScriptEventArgs *>(pOther))),
                  0);
        EXPECT_EQ(CallWith(Case.m_pcScript, None, None, 0), 0);
        EXPECT_EQ(Seen(), strings{});
        pOther->Release();
    }
    pList->Release();
}

// The name box and the name display: what each message does to the text
// and what the name query answers.
TEST_F(SaveLoadEvents, TheNameBoxAndTheNameDisplayFollowThePagesMessages)
{
    struct SCase
    {
        char const * m_pcScript;
        TSI32        m_iMessage;
        char const * m_pcBefore;
        char const * m_pcParam;
        TSI32        m_iResult;
        char const * m_pcAfter;
        char const * m_pcParamAfter;
    } const arrCases[] = {
        {"OnGameMsg_GameToSave", g_iQueryName, "Typed", "", 1, "Typed", "Typed"},
        {"OnGameMsg_GameToSave", g_iQueryName, "", "kept", 0, "", "kept"},
        {"OnGameMsg_GameToSave", g_iShowSave, "Typed", "Slot Two", 0, "Slot Two", "Slot Two"},
        {"OnGameMsg_GameToSave", g_iShown, "Typed", "", 0, "", ""},
        {"OnGameMsg_GameToSave", g_iChanged, "Typed", "", 0, "", ""},
        {"OnGameMsg_GameToSave", g_iClear, "Typed", "", 0, "", ""},
        {"OnGameMsg_GameToSave", 0x803A, "Typed", "", 0, "Typed", ""},
        {"OnGameMsg_GameToLoad", g_iQueryName, "Shown", "", 1, "Shown", "Shown"},
        {"OnGameMsg_GameToLoad", g_iQueryName, "", "kept", 1, "", ""},
        {"OnGameMsg_GameToLoad", g_iShowSave, "Shown", "Slot One", 0, "Slot One", "Slot One"},
        {"OnGameMsg_GameToLoad", g_iChanged, "Shown", "", 0, "", ""},
        {"OnGameMsg_GameToLoad", g_iClear, "Shown", "", 0, "Shown", ""},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + std::to_string(Case.m_iMessage) + " " + Case.m_pcBefore);
        eCScriptEventArgs * pArgs = nullptr;
        eCEditEventArgs *   pEdit = nullptr;
        if (std::string(Case.m_pcScript) == "OnGameMsg_GameToSave")
            pArgs = pEdit = eCEditEventArgs::Spawn(nullptr, nullptr);
        else
            pArgs = eCStaticEventArgs::Spawn(nullptr, nullptr);
        pArgs->SetControlText(Wide(Case.m_pcBefore));
        bCUnicodeString strParam = Wide(Case.m_pcParam);
        EXPECT_EQ(Message(Case.m_pcScript, pArgs, Case.m_iMessage, reinterpret_cast<std::intptr_t>(&strParam)),
                  Case.m_iResult);
        EXPECT_EQ(Narrow(pArgs->GetControlText()), Case.m_pcAfter);
        EXPECT_EQ(Narrow(strParam), Case.m_pcParamAfter);
        if (pEdit)
        {
            EXPECT_EQ(pEdit->GetFocus(), Case.m_iMessage == g_iShown) << "the box takes the focus when shown";
        }
        // Without a string to fill or read nothing is written.
        pArgs->SetControlText(Wide(Case.m_pcBefore));
        EXPECT_EQ(Message(Case.m_pcScript, pArgs, Case.m_iMessage, 0), 0);
        if (Case.m_iMessage == g_iQueryName || Case.m_iMessage == g_iShowSave)
        {
            EXPECT_EQ(Narrow(pArgs->GetControlText()), Case.m_pcBefore);
        }
        pArgs->Release();
    }
}

// The picture and the description are emptied when the page is shown or
// the saves change, and show the selected save on 32812: the picture names
// the save-game image, the description fills in name, time, play time and
// location.
TEST_F(SaveLoadEvents, ThePictureAndTheDescriptionShowTheSelectedSave)
{
    std::string const strTime = FrontEnd().GetSaveGameTime(bCString("Kalder_Save_0000")).GetText();
    struct SCase
    {
        char const * m_pcScript;
        TSI32        m_iMessage;
        char const * m_pcText;
        char const * m_pcImage;
    } const arrCases[] = {
        {"OnGameMsg_SaveGameImage", g_iShown, "", ""},
        {"OnGameMsg_SaveGameImage", g_iChanged, "", ""},
        {"OnGameMsg_SaveGameImage", g_iShowSave, "old", "gui_savegameimage"},
        {"OnGameMsg_SaveGameImage", g_iClear, "old", "old_image"},
        {"OnGameMsg_SaveGameDescription", g_iShown, "", ""},
        {"OnGameMsg_SaveGameDescription", g_iChanged, "", ""},
        {"OnGameMsg_SaveGameDescription", g_iClear, "old", "old_image"},
    };
    for (SCase const & Case : arrCases)
    {
        SCOPED_TRACE(std::string(Case.m_pcScript) + " " + std::to_string(Case.m_iMessage));
        eCStaticEventArgs * pArgs = eCStaticEventArgs::Spawn(nullptr, nullptr);
        pArgs->SetControlText(Wide("old"));
        pArgs->SetImgBackground(bCString("old_image"));
        bCUnicodeString strName = Wide("Slot One");
        EXPECT_EQ(Message(Case.m_pcScript, pArgs, Case.m_iMessage, reinterpret_cast<std::intptr_t>(&strName)), 0);
        EXPECT_EQ(Narrow(pArgs->GetControlText()), Case.m_pcText);
        EXPECT_EQ(std::string(pArgs->GetImgBackground().GetText()), Case.m_pcImage);
        pArgs->Release();
    }

    struct SDescription
    {
        char const * m_pcName;
        std::string  m_strText;
    } const arrDescriptions[] = {
        {"Slot One", "Slot One: The second chapter, 2 days 1:2, at " + strTime},
        // The file name finds the save as well.
        {"Kalder_Save_0000", "Kalder_Save_0000: The second chapter, 2 days 1:2, at " + strTime},
        // An unknown save: no time, no location, the play time's template.
        {"Nobody", "Nobody: , DD days HH:MM, at "},
    };
    for (SDescription const & Case : arrDescriptions)
    {
        SCOPED_TRACE(Case.m_pcName);
        eCStaticEventArgs * pArgs   = eCStaticEventArgs::Spawn(nullptr, nullptr);
        bCUnicodeString     strName = Wide(Case.m_pcName);
        EXPECT_EQ(
            Message("OnGameMsg_SaveGameDescription", pArgs, g_iShowSave, reinterpret_cast<std::intptr_t>(&strName)), 0);
        EXPECT_EQ(Narrow(pArgs->GetControlText()), Case.m_strText);
        pArgs->Release();
    }
}

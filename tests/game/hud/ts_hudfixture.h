#ifndef TS_HUDFIXTURE_H_INCLUDED
#define TS_HUDFIXTURE_H_INCLUDED

// The HUD on the GUI module's recording device: a window library built in
// memory (pages "Game", "Dialog", "Loading", "Menu_Main" and the others a
// test adds, dialog templates, a pop-up) taken by a HUD system, and page
// scripts bound by name that record every message they get with its two
// parameters and answer what the test set (for 0x8037 and 0x8038 also the
// visibility they want for their page).

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/hud/ts_huddialog2.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudpopup2.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/script/ts_scriptadmin.h"
#include "tests/engine/ts_guicontroltesting.h"

// Runs the handler bound to a script's name with the call's full integer.
class CHudTestScripts : public gCScriptAdmin
{
public:
    typedef std::function<std::intptr_t(std::intptr_t)> FHandler;

    ~CHudTestScripts() override
    {
        for (auto & Entry : m_mapEntries)
        {
            Entry.second->m_pScriptModule = nullptr;
            eCScriptFunctionMap::GetInstance().UnRegisterScript(Entry.second);
        }
    }
    // The name becomes a valid script that runs the handler.
    void Bind(std::string const & a_strName, FHandler a_fnHandler)
    {
        if (!m_mapEntries.count(a_strName))
        {
            eSScriptBase * pEntry   = eCScriptFunctionMap::GetInstance().RegisterScript(bCString(a_strName.c_str()));
            pEntry->m_pScriptModule = this;
            m_mapEntries[a_strName] = pEntry;
        }
        m_mapHandlers[a_strName] = std::move(a_fnHandler);
    }
    std::intptr_t CallScript(gSScript * a_pScript, eCEntity * a_pSelf, eCEntity * a_pOther,
                             std::intptr_t a_iParam) override
    {
        m_pLastSelf                 = a_pSelf;
        m_pLastOther                = a_pOther;
        std::string const strName   = a_pScript && a_pScript->m_pName ? a_pScript->m_pName->GetText() : "";
        auto const        itHandler = m_mapHandlers.find(strName);
        return itHandler == m_mapHandlers.end() ? 0 : itHandler->second(a_iParam);
    }

    // The entities of the last call.
    eCEntity * m_pLastSelf  = nullptr;
    eCEntity * m_pLastOther = nullptr;

private:
    std::map<std::string, eSScriptBase *> m_mapEntries;
    std::map<std::string, FHandler>       m_mapHandlers;
};

class HudFixture : public GuiControlTest
{
protected:
    // What a page script answers to one message.
    struct SAnswer
    {
        std::intptr_t m_iResult = 0;
        bool          m_bWanted = false;
    };

    void SetUp() override
    {
        GuiControlTest::SetUp();
        m_pScripts = std::make_unique<CHudTestScripts>();
    }
    void TearDown() override
    {
        gCHudDialog2::SetFrameTimeSource(nullptr);
        m_pHud.reset();
        m_pArchive.reset();
        m_pScripts.reset();
        GuiControlTest::TearDown();
    }

    eCDocArchive & Archive()
    {
        if (!m_pArchive)
            m_pArchive = std::make_unique<eCDocArchive>();
        return *m_pArchive;
    }
    // A live top-level window of the class in the library under the title.
    template <class T> T * AddDocument(char const * a_pcTitle)
    {
        T * pWindow = new T;
        pWindow->PostInitializeProperties();
        EXPECT_TRUE(pWindow->Create(bCString(a_pcTitle), bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
        pWindow->SetFileTitleA(bCString(a_pcTitle));
        pWindow->SetName(bCString(a_pcTitle));
        Archive().GetDocuments().Add(pWindow);
        pWindow->ReleaseReference();
        return pWindow;
    }
    // A page with a recording script named "Page_<title>".
    gCHudPage2 * AddPage(char const * a_pcTitle, gEHudPage a_enuPage, bool a_bScript = true)
    {
        gCHudPage2 * pPage    = AddDocument<gCHudPage2>(a_pcTitle);
        pPage->AccessPageID() = a_enuPage;
        if (a_bScript)
        {
            std::string const strPage = a_pcTitle;
            std::string const strName = "Page_" + strPage;
            m_pScripts->Bind(strName,
                             [this, strPage, pPage](std::intptr_t a_iParam) -> std::intptr_t
                             {
                                 auto const & Record = *reinterpret_cast<gSHudPageMessage const *>(a_iParam);
                                 m_arrLog.push_back(strPage + ":" + Hex(Record.message) + "(" +
                                                    std::to_string(Record.first) + ")");
                                 SAnswer    Answer = m_mapAnswers[strPage][Record.message];
                                 bool const bAsked = Record.message == 0x8037 || Record.message == 0x8038;
                                 if (bAsked && m_setToggling.count(strPage))
                                     Answer = {1, pPage->IsVisible() == TSFalse};
                                 if ((Record.message == 0x8037 || Record.message == 0x8038) && Answer.m_iResult > 0)
                                     *reinterpret_cast<bool *>(Record.second) = Answer.m_bWanted;
                                 return Answer.m_iResult;
                             });
            pPage->AccessPageControl() = eCScriptProxyScript(bCString(strName.c_str()));
        }
        return pPage;
    }
    // The four pages every HUD test has.
    void AddStandardPages()
    {
        AddPage("Game", gEHudPage_Game);
        AddPage("Dialog", gEHudPage_Dialog);
        AddPage("Loading", gEHudPage_Loading);
        AddPage("Menu_Main", gEHudPage_Menu_Main);
    }
    // The system over the library built so far.
    gCHudSystem2 * StartHud()
    {
        m_pHud = std::make_unique<gCHudSystem2>();
        EXPECT_TRUE(m_pHud->CreateFromArchive(Archive()));
        m_arrLog.clear();
        return m_pHud.get();
    }
    static std::string Hex(TSI32 a_iValue)
    {
        char acText[16];
        std::snprintf(acText, sizeof(acText), "%X", static_cast<unsigned>(a_iValue));
        return acText;
    }

    std::unique_ptr<CHudTestScripts>                m_pScripts;
    std::unique_ptr<eCDocArchive>                   m_pArchive;
    std::unique_ptr<gCHudSystem2>                   m_pHud;
    std::vector<std::string>                        m_arrLog;
    std::map<std::string, std::map<TSI32, SAnswer>> m_mapAnswers;
    // Pages that ask for the opposite of their visibility on every change.
    std::set<std::string> m_setToggling;
};

#endif

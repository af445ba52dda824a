#ifndef TS_HUDTESTPAGES_H_INCLUDED
#define TS_HUDTESTPAGES_H_INCLUDED

// Real pages for the tests of the HUD's callers: one page document for
// every page value ("Game" … "Loading", none with a page script, so no page
// refuses, follows or hides another), the "Game" page carrying a game log
// control, the "Talk" page a subtitle view, the "CraftSelect" page the
// player's inventory list (CraftList) and the "Trade" page the
// trader's and the player's inventory lists (TradeList), handed to a HUD
// system as its window library. The system then
// answers IsPageOpen from these pages, and the game-log lines printed are
// the ones the log control took (read with HudLogLines). Without a GUI
// device of the engine's GUI module one is put in for the object's life
// (the log control takes no line without one).

#include <gtest/gtest.h>

#include <memory>

#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/io/archivesystem/ts_docarchive.h"
#include "game/hud/controls/ts_inventorylist.h"
#include "game/hud/controls/ts_lootstatic2.h"
#include "game/hud/controls/ts_talkspeakerview.h"
#include "game/hud/ts_hudpage2.h"
#include "game/hud/ts_hudsystem2.h"
#include "game/hud/ts_hudvocabulary.h"

class CHudTestPages
{
public:
    // Loads the pages into the system (one made without Create, or whose
    // Create found no window library).
    explicit CHudTestPages(gCHudSystem2 & a_Hud)
    {
        if (!eCGuiModule2::GetInstance())
            m_pModule = std::make_unique<eCGuiModule2>();
        if (!eCGuiModule2::GetDevice())
        {
            m_pDevice = std::make_unique<eCGuiDevice2>();
            eCGuiModule2::GetInstance()->SetGuiDevice(m_pDevice.get());
        }
        eCDocArchive Archive;
        for (TSI32 iPage = gEHudPage_Game; iPage < gEHudPage_Count; ++iPage)
        {
            bCString const strName = g_GetPageID(static_cast<gEHudPage>(iPage));
            gCHudPage2 *   pPage   = new gCHudPage2;
            pPage->PostInitializeProperties();
            EXPECT_TRUE(pPage->Create(strName, bCPoint(0, 0), static_cast<IRKGuiWnd2 *>(nullptr)));
            pPage->SetFileTitleA(strName);
            pPage->SetName(strName);
            pPage->AccessPageID() = static_cast<gEHudPage>(iPage);
            if (iPage == gEHudPage_Game)
            {
                auto * pLog = new gCLootStatic2;
                pLog->PostInitializeProperties();
                EXPECT_TRUE(pLog->Create(bCString(""), bCPoint(0, 0), pPage->GetHandle()));
                pLog->ReleaseReference();
            }
            if (iPage == gEHudPage_Talk)
            {
                auto * pView = new gCTalkSpeakerView;
                pView->PostInitializeProperties();
                EXPECT_TRUE(pView->Create(bCString(""), bCPoint(0, 0), pPage->GetHandle()));
                pView->ReleaseReference();
            }
            if (iPage == gEHudPage_CraftSelect)
            {
                auto * pList = new gCInventoryList;
                pList->PostInitializeProperties();
                EXPECT_TRUE(pList->Create(bCString(""), bCPoint(0, 0), pPage->GetHandle()));
                pList->SetCharacter(gESpecialEntity_Player);
                pList->ReleaseReference();
            }
            if (iPage == gEHudPage_Trade)
                for (gESpecialEntity enuWhose : {gESpecialEntity_Trader, gESpecialEntity_Player})
                {
                    auto * pList = new gCInventoryList;
                    pList->PostInitializeProperties();
                    EXPECT_TRUE(pList->Create(bCString(""), bCPoint(0, 0), pPage->GetHandle()));
                    pList->SetCharacter(enuWhose);
                    pList->ReleaseReference();
                }
            Archive.GetDocuments().Add(pPage);
            pPage->ReleaseReference();
        }
        EXPECT_TRUE(a_Hud.CreateFromArchive(Archive));
        EXPECT_NE(a_Hud.FindGameLog(), nullptr);
    }
    // The device put in goes; the pages stay the system's.
    ~CHudTestPages()
    {
        if (m_pDevice && eCGuiModule2::GetInstance())
            eCGuiModule2::GetInstance()->SetGuiDevice(nullptr);
        m_pDevice.reset();
        m_pModule.reset();
    }
    // The "Trade" page's list of the trader's goods or of the player's.
    static gCInventoryList * TradeList(gCHudSystem2 & a_Hud, gESpecialEntity a_enuWhose)
    {
        gCHudPage2 * pPage = a_Hud.FindPage(gEHudPage_Trade);
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
            if (pChild->IsKindOf(&gCInventoryList::GetThisType()) &&
                static_cast<gCInventoryList *>(pChild)->GetCharacter() == a_enuWhose)
                return static_cast<gCInventoryList *>(pChild);
        ADD_FAILURE() << "no trade list of " << a_enuWhose;
        return nullptr;
    }
    // The "CraftSelect" page's list of the player's recipes.
    static gCInventoryList * CraftList(gCHudSystem2 & a_Hud)
    {
        gCHudPage2 * pPage = a_Hud.FindPage(gEHudPage_CraftSelect);
        for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild;
             pChild                = pChild->GetNextSibling())
            if (pChild->IsKindOf(&gCInventoryList::GetThisType()))
                return static_cast<gCInventoryList *>(pChild);
        ADD_FAILURE() << "no craft-select list";
        return nullptr;
    }
    CHudTestPages(CHudTestPages const &)             = delete;
    CHudTestPages & operator=(CHudTestPages const &) = delete;

private:
    std::unique_ptr<eCGuiModule2> m_pModule;
    std::unique_ptr<eCGuiDevice2> m_pDevice;
};

// The subtitle view of the "Talk" page; null without one.
inline gCTalkSpeakerView * HudTalkView(gCHudSystem2 const & a_Hud)
{
    gCHudPage2 * pPage = a_Hud.FindPage(gEHudPage_Talk);
    for (eCGuiWindow2 * pChild = pPage ? pPage->GetFirstChild() : nullptr; pChild; pChild = pChild->GetNextSibling())
        if (auto * pView = dynamic_cast<gCTalkSpeakerView *>(pChild))
            return pView;
    return nullptr;
}

// The lines the "Game" page's game log holds, each read back as the line
// printed: its text, its colour and the kind whose colour it has (-1 for
// a colour of no kind).
class CHudLogLines
{
public:
    explicit CHudLogLines(gCHudSystem2 const & a_Hud) : m_pLog(a_Hud.FindGameLog()) {}
    TSI32         GetCount() const { return m_pLog ? m_pLog->GetLines().GetCount() : 0; }
    gSGameLogLine operator[](TSI32 a_iLine) const
    {
        gSGameLogLine Line;
        if (!m_pLog || a_iLine < 0 || a_iLine >= GetCount())
        {
            ADD_FAILURE() << "no game log line " << a_iLine;
            return Line;
        }
        gCLootStatic2::gSLootEntry const & Entry = m_pLog->GetLines()[a_iLine];
        Line.m_strText                           = Entry.m_strText;
        Line.m_Color                             = Entry.m_Colour;
        Line.m_pIcon                             = Entry.m_pIcon;
        Line.m_enuType                           = static_cast<gELogMessageType>(-1);
        for (TSI32 iType = 0; iType < 4; ++iType)
            if (SameColour(g_GetLogMessageColor(iType), Entry.m_Colour))
                Line.m_enuType = static_cast<gELogMessageType>(iType);
        return Line;
    }

private:
    static bool SameColour(bCFloatAlphaColor const & a_Left, bCFloatAlphaColor const & a_Right)
    {
        return a_Left.GetRed() == a_Right.GetRed() && a_Left.GetGreen() == a_Right.GetGreen() &&
               a_Left.GetBlue() == a_Right.GetBlue() && a_Left.GetAlpha() == a_Right.GetAlpha();
    }

    gCLootStatic2 const * m_pLog;
};

inline CHudLogLines HudLogLines(gCHudSystem2 const & a_Hud)
{
    return CHudLogLines(a_Hud);
}

#endif

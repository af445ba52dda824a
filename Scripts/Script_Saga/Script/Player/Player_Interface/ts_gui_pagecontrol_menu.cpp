#include <cstdint>

#include "Scripts/Script/ts_panelkit.h"
#include "Scripts/Script/ts_scriptgameworld.h"
#include "Scripts/Script_Saga/Script/Player/Player_Interface/ts_gui_pagecontrol.h"
#include "Scripts/Script_Saga/Script/ts_scriptcall.h"
#include "Scripts/Script_Saga/Script/ts_scriptregistration.h"

// The page-control scripts of the main menu and its pages: while a menu
// page is up no game page opens, Escape and a right click lead back to the
// main menu, the backdrop shows under every menu page, and the option pages
// write the configuration when they close.

namespace
{
    gCScriptByName const s_MenuDenyPage("Menu_DenyPage");

    // The pages a visible menu page keeps closed, and the menu pages that
    // keep them closed.
    constexpr int g_iMenuGameFirst = gEHudPage_Inventory;
    constexpr int g_iMenuGameLast  = gEHudPage_Talk;
    constexpr int g_iMenuDenyFirst = gEHudPage_Menu_Main;
    constexpr int g_iMenuDenyLast  = gEHudPage_Menu_Cheats;

    std::intptr_t Menu_DenyPage(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iPage)
    {
        if (a_iPage < g_iMenuGameFirst || a_iPage > g_iMenuGameLast)
            return 0;
        for (int iPage = g_iMenuDenyFirst; iPage <= g_iMenuDenyLast; ++iPage)
            if (Panelkit::IsPageVisible(iPage))
                return 1;
        return 0;
    }

    std::intptr_t MenuVeto(int a_iPage)
    {
        return s_MenuDenyPage(None, None, a_iPage) != 0 ? 1 : 0;
    }

    // Back to the main menu while the own page is visible.
    std::intptr_t BackToMainMenu(int a_iOwnPage)
    {
        if (!Panelkit::IsPageVisible(a_iOwnPage))
            return 0;
        Panelkit::Open(gEHudPage_Menu_Main);
        return 1;
    }

    void ShowMenuBackdrop()
    {
        Panelkit::Show(gEHudPage_Menu_Back, true);
    }

    std::intptr_t OnControl_Menu_Main(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgQueryOpen:
            return MenuVeto(Call.Page());
        case g_iPageMsgOpening:
        {
            int const  iPage = Call.Page();
            bool const bHide = iPage == gEHudPage_Game || iPage == gEHudPage_Loading ||
                               (iPage >= gEHudPage_Menu_Game && iPage <= gEHudPage_Menu_System);
            return bHide ? Call.Hide() : 0;
        }
        case g_iPageMsgShown:
            ShowMenuBackdrop();
            return 0;
        default:
            return 0;
        }
    }

    // The game menu and the options stay beside their own sub-pages.
    std::intptr_t MenuWithSubPages(gCPageControlCall const & a_Call, int a_iOwnPage, int a_iFirstSub, int a_iLastSub)
    {
        switch (a_Call.Message())
        {
        case g_iPageMsgEscape:
            return BackToMainMenu(a_iOwnPage);
        case g_iPageMsgQueryOpen:
            return MenuVeto(a_Call.Page());
        case g_iPageMsgOpening:
            return a_Call.Page() >= a_iFirstSub && a_Call.Page() <= a_iLastSub ? 0 : a_Call.Hide();
        case g_iPageMsgShown:
            ShowMenuBackdrop();
            return 0;
        default:
            return 0;
        }
    }

    std::intptr_t OnControl_Menu_Game(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        return Call.IsValid()
                   ? MenuWithSubPages(Call, gEHudPage_Menu_Game, gEHudPage_Menu_Load, gEHudPage_Menu_Achievement)
                   : 0;
    }

    std::intptr_t OnControl_Menu_Options(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        return Call.IsValid()
                   ? MenuWithSubPages(Call, gEHudPage_Menu_Options, gEHudPage_Menu_Video, gEHudPage_Menu_System)
                   : 0;
    }

    // A leaf page of the menu: back to the main menu on Escape or a right
    // click, hidden by any other page. The option pages have their controls
    // show their values when shown and write the configuration when hidden.
    struct SMenuLeaf
    {
        int  m_iPage;
        bool m_bVetoes;
        bool m_bShowsOptions;
        bool m_bSavesConfiguration;
    };

    std::intptr_t MenuLeaf(std::intptr_t a_iArg, SMenuLeaf const & a_Leaf)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid())
            return 0;
        switch (Call.Message())
        {
        case g_iPageMsgRightClick:
        case g_iPageMsgEscape:
            return BackToMainMenu(a_Leaf.m_iPage);
        case g_iPageMsgQueryOpen:
            return a_Leaf.m_bVetoes ? MenuVeto(Call.Page()) : 0;
        case g_iPageMsgOpening:
            return Call.Hide();
        case g_iPageMsgShown:
            ShowMenuBackdrop();
            if (a_Leaf.m_bShowsOptions)
                Panelkit::SendGameMessage(g_iPageMsgShowOptions, 0, 0, a_Leaf.m_iPage, false);
            return 0;
        case g_iPageMsgHidden:
            if (a_Leaf.m_bSavesConfiguration)
                World::SaveConfiguration();
            return 0;
        default:
            return 0;
        }
    }

#define TS_MENU_LEAF(NAME, PAGE, VETOES, OPTIONS, SAVES)                                                               \
    std::intptr_t OnControl_##NAME(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)                     \
    {                                                                                                                  \
        return MenuLeaf(a_iArg, SMenuLeaf{PAGE, VETOES, OPTIONS, SAVES});                                              \
    }                                                                                                                  \
    gCScriptRegistration const s_RegOnControl##NAME("OnControl_" #NAME, &OnControl_##NAME, __FILE__);

    TS_MENU_LEAF(Menu_Video, gEHudPage_Menu_Video, true, true, true)
    TS_MENU_LEAF(Menu_Audio, gEHudPage_Menu_Audio, true, true, true)
    TS_MENU_LEAF(Menu_Input, gEHudPage_Menu_Input, true, true, true)
    TS_MENU_LEAF(Menu_Settings, gEHudPage_Menu_Settings, true, true, true)
    TS_MENU_LEAF(Menu_System, gEHudPage_Menu_System, true, false, true)
    TS_MENU_LEAF(Menu_Load, gEHudPage_Menu_Load, true, false, false)
    TS_MENU_LEAF(Menu_Save, gEHudPage_Menu_Save, true, false, false)
    TS_MENU_LEAF(Menu_Achievement, gEHudPage_Menu_Achievement, true, false, false)
    TS_MENU_LEAF(Menu_Credits, gEHudPage_Menu_Credits, true, false, false)
    TS_MENU_LEAF(Outro, gEHudPage_Outro, false, false, false)

#undef TS_MENU_LEAF

    // The backdrop stays only under the menu pages.
    std::intptr_t OnControl_Menu_Back(gCScriptProcessingUnit *, void *, void *, std::intptr_t a_iArg)
    {
        gCPageControlCall Call(a_iArg);
        if (!Call.IsValid() || Call.Message() != g_iPageMsgOpening)
            return 0;
        return Call.Page() >= gEHudPage_Menu_Main && Call.Page() <= gEHudPage_Menu_Cheats ? 0 : Call.Hide();
    }

    gCScriptRegistration const s_RegMenuDenyPage("Menu_DenyPage", &Menu_DenyPage, __FILE__);
    gCScriptRegistration const s_RegOnControlMenuMain("OnControl_Menu_Main", &OnControl_Menu_Main, __FILE__);
    gCScriptRegistration const s_RegOnControlMenuGame("OnControl_Menu_Game", &OnControl_Menu_Game, __FILE__);
    gCScriptRegistration const s_RegOnControlMenuOptions("OnControl_Menu_Options", &OnControl_Menu_Options, __FILE__);
    gCScriptRegistration const s_RegOnControlMenuBack("OnControl_Menu_Back", &OnControl_Menu_Back, __FILE__);
} // namespace

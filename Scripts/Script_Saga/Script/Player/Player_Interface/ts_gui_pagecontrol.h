#ifndef TS_GUI_PAGECONTROL_H_INCLUDED
#define TS_GUI_PAGECONTROL_H_INCLUDED

// What the page-control scripts share: the page messages they answer, the
// page modes and channel groups they name, and the reading of the record
// a page hands its script.

#include <cstdint>
#include <initializer_list>

#include "Scripts/Script/ts_panelkit.h"
#include "game/hud/ts_hudrecords.h"
#include "game/hud/ts_hudvocabulary.h"

constexpr TSI32 g_iPageMsgRightClick = 0x802D;
constexpr TSI32 g_iPageMsgEscape     = 0x802E;
constexpr TSI32 g_iPageMsgQueryOpen  = 0x802F;
constexpr TSI32 g_iPageMsgOpening    = 0x8037;
constexpr TSI32 g_iPageMsgClosing    = 0x8038;
constexpr TSI32 g_iPageMsgShown      = 0x8039;
constexpr TSI32 g_iPageMsgHidden     = 0x803A;
// Asks the option controls of a page to show their values.
constexpr TSI32 g_iPageMsgShowOptions = 0x8017;

constexpr int g_iPageModeCutScene = 2;
constexpr int g_iPageModeUserMin  = 4;
constexpr int g_iPageModeLockpick = 5;
constexpr int g_iPageModeUserSlot = 6;
constexpr int g_iPageModeUserMax  = 7;

constexpr int g_iPageGroupVoice   = 1;
constexpr int g_iPageGroupFX      = 4;
constexpr int g_iPageGroupAmbient = 7;

inline bool IsMenuPage(int a_iPage)
{
    return a_iPage >= gEHudPage_Menu_Main && a_iPage <= gEHudPage_Outro;
}

inline bool IsOneOf(int a_iPage, std::initializer_list<int> a_Pages)
{
    for (int iPage : a_Pages)
        if (iPage == a_iPage)
            return true;
    return false;
}

// Leaves the trade page when it is visible (asking first while either side
// still offers anything): 1 then, else 0. The menu key, a right click and
// the page's close button leave it so.
std::intptr_t g_LeaveTradePage();

// Closes the page when it is visible: 1 then, else 0.
inline std::intptr_t CloseOwnPage(int a_iPage)
{
    if (!Panelkit::IsPageVisible(a_iPage))
        return 0;
    Panelkit::Close(a_iPage);
    return 1;
}

// The record a page passed as the script's integer; a null address is a
// call that asks nothing.
class gCPageControlCall
{
public:
    explicit gCPageControlCall(std::intptr_t a_iArg) : m_pRecord(reinterpret_cast<gSHudPageMessage const *>(a_iArg)) {}

    bool  IsValid() const { return m_pRecord != nullptr; }
    TSI32 Message() const { return m_pRecord->message; }
    // The page the message is about (the opening, closing or asked one).
    int Page() const { return static_cast<int>(m_pRecord->first); }
    // Writes whether the own page is to be visible, when there is an
    // answer byte; the message is handled either way.
    std::intptr_t Answer(bool a_bVisible) const
    {
        if (bool * pAnswer = reinterpret_cast<bool *>(m_pRecord->second))
            *pAnswer = a_bVisible;
        return 1;
    }
    std::intptr_t Hide() const { return Answer(false); }

private:
    gSHudPageMessage const * m_pRecord;
};

#endif

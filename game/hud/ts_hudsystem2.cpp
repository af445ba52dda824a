#include "game/hud/ts_hudsystem2.h"

namespace
{
    gCHudSystem2 * s_pInstance = nullptr;
}

gCHudSystem2 * gCHudSystem2::GetInstance()
{
    return s_pInstance;
}

gCHudSystem2::gCHudSystem2()
{
    if (!s_pInstance)
        s_pInstance = this;
}

gCHudSystem2::~gCHudSystem2()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void gCHudSystem2::ReSize(TSI32, TSI32) {}

void gCHudSystem2::OpenPage(bCString const &) {}

void gCHudSystem2::ClosePage(bCString const &) {}

void gCHudSystem2::SetPageMode(gEPageMode const & a_enuMode, bool)
{
    m_enuPageMode = a_enuMode;
}

bool gCHudSystem2::PrintGameLog(bCUnicodeString const & a_strText, gELogMessageType a_enuType, void *, bool,
                                char const *)
{
    gSGameLogLine Line;
    Line.m_strText = a_strText;
    Line.m_enuType = a_enuType;
    m_arrGameLog.Add(Line);
    return true;
}

#include "game/hud/ts_hudsystem2.h"

#include <algorithm>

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

void gCHudSystem2::ShowPicture(bCString const & a_strFileName)
{
    m_strPictureText  = bCUnicodeString();
    m_strPictureName  = a_strFileName;
    m_bPictureVisible = LoadPicture(a_strFileName);
}

void gCHudSystem2::HidePicture()
{
    m_bPictureVisible = false;
}

void gCHudSystem2::ShowSubtitle(bCUnicodeString const & a_strText)
{
    m_strPictureText = a_strText;
}

bool gCHudSystem2::LoadPicture(bCString const &)
{
    return false;
}

void gCHudSystem2::SetPageMode(gEPageMode const & a_enuMode, bool)
{
    m_enuPageMode = a_enuMode;
}

bool gCHudSystem2::Open(gEHudPage a_enuPage)
{
    if (m_bBlockingWindow)
        return false;
    if (!IsPageOpen(a_enuPage))
        m_arrOpenPages.push_back(a_enuPage);
    return true;
}

void gCHudSystem2::Close(gEHudPage a_enuPage)
{
    m_arrOpenPages.erase(std::remove(m_arrOpenPages.begin(), m_arrOpenPages.end(), a_enuPage), m_arrOpenPages.end());
}

bool gCHudSystem2::IsPageOpen(gEHudPage a_enuPage) const
{
    return std::find(m_arrOpenPages.begin(), m_arrOpenPages.end(), a_enuPage) != m_arrOpenPages.end();
}

bool gCHudSystem2::PrintGameLog(bCUnicodeString const & a_strText, gELogMessageType a_enuType, IRKGuiBitmap2 * a_pIcon,
                                bool, char *)
{
    gSGameLogLine Line;
    Line.m_strText = a_strText;
    Line.m_enuType = a_enuType;
    Line.m_pIcon   = a_pIcon;
    m_arrGameLog.Add(Line);
    return true;
}

#include "panelkit/ts_desktop.h"

#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_wndclass.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    class CRKDesktopClass : public CRKWndClass
    {
    public:
        CRKWnd * CreateObject() override { return g_RKNewObject<CRKDesktop>(); }
        bCString GetName() override { return bCString("Desktop"); }
    };
} // namespace

CRKWndClass * g_RKGetDesktopClass()
{
    static CRKWndClass * s_pClass = new CRKDesktopClass();
    return s_pClass;
}

CRKWndClass * CRKDesktop::GetWndClass()
{
    return g_RKGetDesktopClass();
}

bool CRKDesktop::InitElements()
{
    // The frame's layout: eight border parts, the title bar, five caption
    // buttons, the window and client backgrounds and the size grip; the parts
    // after the border have eight states.
    ResetElements(ElementCount);
    PlatformServices & S = g_GetPlatformServices();
    for (TSI32 iIndex = 0; iIndex < 8; ++iIndex)
        m_arrElements[static_cast<std::size_t>(iIndex)].SetSize(S.GetSystemMetrics(SM_CXDLGFRAME),
                                                                S.GetSystemMetrics(SM_CYDLGFRAME));
    m_arrElements[8].SetSize(0, S.GetSystemMetrics(SM_CYCAPTION));
    for (std::size_t Index = 9; Index <= 13; ++Index)
        m_arrElements[Index].SetSize(S.GetSystemMetrics(SM_CXSIZE), S.GetSystemMetrics(SM_CYSIZE));
    m_arrElements[16].SetSize(S.GetSystemMetrics(SM_CXVSCROLL), S.GetSystemMetrics(SM_CYHSCROLL));
    for (std::size_t Index = 8; Index < ElementCount; ++Index)
        m_arrElements[Index].SetStateCount(8);
    return true;
}

void CRKDesktop::InitDefaultLook()
{
    CRKWnd::InitDefaultLook();
    if (CRKElement * pBackground = GetElementAt(ClientBackground))
        SetElementFill(*pBackground, COLOR_BACKGROUND);
}

void CRKDesktop::OnPaint(IRKGuiDC2 * a_pDC)
{
    if (auto * pDC = dynamic_cast<CRKDC *>(a_pDC))
    {
        tagRECT Client;
        GetClientRect(Client);
        pDC->DrawElementRect(GetElementAt(ClientBackground), 0, 0, 0, Client.right, Client.bottom, RK_UNTINTED);
    }
    CRKWnd::OnPaint(a_pDC);
}

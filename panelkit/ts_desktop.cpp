/*
 * Supplies the class object that creates desktop windows, and gives their client background the
 * system's desktop colour.
 */
#include "panelkit/ts_desktop.h"

#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_wndclass.h"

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

void CRKDesktop::InitDefaultLook()
{
    // Runs first so that the fill set below has the last word over the frame's look.
    CRKFrame::InitDefaultLook();
    if (CRKElement * pBackground = GetElementAt(ElementClientBackground))
        SetElementFill(*pBackground, COLOR_BACKGROUND);
}

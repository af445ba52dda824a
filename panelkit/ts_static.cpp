#include "panelkit/ts_static.h"

#include <utility>

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_module.h"
#include "platform/wintypes/ts_wincontrols.h"

class CRKStatic::CRKStaticClass : public TRKControlClass<CRKStatic>
{
public:
    CRKStaticClass() : TRKControlClass<CRKStatic>("Static") {}
};

CRKWndClass * CRKStatic::GetClass()
{
    static CRKWndClass * s_pClass = new CRKStaticClass();
    return s_pClass;
}

CRKStatic::CRKStatic() : m_pImage(nullptr), m_u32Style(0) {}

CRKStatic::~CRKStatic()
{
    // Normally given back on WM_DESTROY.
    if (IRKGuiBitmap2 * pImage = std::exchange(m_pImage, nullptr))
        pImage->Release();
}

CRKWndClass * CRKStatic::GetWndClass()
{
    return GetClass();
}

bool CRKStatic::InitElements()
{
    CRKWnd::InitElements();
    m_arrElements.resize(ElementCount);
    m_arrElements[TextElement].SetTextFormat(DT_WORDBREAK);
    return true;
}

bool CRKStatic::Create(IRKGuiMsgProc2 * a_pProc, TSU32 a_u32ExStyle, TSWChar const * a_pClassName,
                       TSWChar const * a_pText, TSU32 a_u32Style, TSI32 a_iX, TSI32 a_iY, TSI32 a_iWidth,
                       TSI32 a_iHeight, CRKWnd * a_pParent, TSU32 a_u32ID, void * a_pReserved, LPARAM a_lParam,
                       bool a_bCopyClassLook)
{
    if (!CRKWnd::Create(a_pProc, a_u32ExStyle, a_pClassName, a_pText, a_u32Style, a_iX, a_iY, a_iWidth, a_iHeight,
                        a_pParent, a_u32ID, a_pReserved, a_lParam, a_bCopyClassLook))
        return false;
    // Fitted while the style was applied, the height would be lost to the
    // creation's own positioning that follows.
    FitToText();
    return true;
}

void CRKStatic::OnDestroy()
{
    CRKWnd::OnDestroy();
    if (IRKGuiBitmap2 * pImage = std::exchange(m_pImage, nullptr))
        pImage->Release();
}

void CRKStatic::SetWindowTextA(bCString const & a_strText)
{
    CRKWnd::SetWindowTextA(a_strText);
    FitToText();
}

void CRKStatic::SetWindowTextW(bCUnicodeString const & a_strText)
{
    CRKWnd::SetWindowTextW(a_strText);
    FitToText();
}

TSU32 CRKStatic::GetStyle()
{
    return CRKWnd::GetStyle() | m_u32Style;
}

bool CRKStatic::StoreStyle(TSU32 a_u32Style)
{
    TSU32 u32Word = a_u32Style & 0xFFFF;
    bool  bDiff   = u32Word != m_u32Style;
    m_u32Style    = u32Word;
    return bDiff;
}

void CRKStatic::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    StoreStyle(a_u32Style);
}

bool CRKStatic::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bBase = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    if (!StoreStyle(a_u32Style))
        return bBase;
    FitToText();
    return true;
}

TSU32 CRKStatic::GetTextFormat()
{
    CRKElement * pElement  = GetElementAt(TextElement);
    TSU32        u32Format = pElement ? pElement->GetTextFormat() : DT_WORDBREAK;
    switch (m_u32Style & SS_TYPEMASK)
    {
    case SS_CENTER:
        u32Format = (u32Format & ~DT_RIGHT) | DT_CENTER;
        break;
    case SS_RIGHT:
        u32Format |= DT_RIGHT;
        break;
    case SS_SIMPLE:
        u32Format = (u32Format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_NOCLIP;
        break;
    case SS_LEFTNOWORDWRAP:
        u32Format &= ~DT_WORDBREAK;
        break;
    default:
        break;
    }
    if (m_u32Style & SS_NOPREFIX)
        u32Format |= DT_NOPREFIX;
    if ((m_u32Style & SS_ELLIPSISMASK) == SS_WORDELLIPSIS)
        u32Format |= DT_END_ELLIPSIS | DT_WORD_ELLIPSIS;
    else if ((m_u32Style & SS_ELLIPSISMASK) == SS_ENDELLIPSIS)
        u32Format |= DT_END_ELLIPSIS;
    return u32Format;
}

void CRKStatic::FitToText()
{
    CRKGuiModule2 * pModule = GetModule();
    if (!(m_u32Style & SS_REALSIZECONTROL) || !pModule)
        return;
    CRKDC * pDC = pModule->MakeDC(this, 0);
    if (!pDC)
        return;
    TSI32 iTextHeight = -1;
    if (pDC->GetDevice())
    {
        tagRECT Rect;
        GetClientRect(Rect);
        bCUnicodeString strText = GetTitle();
        iTextHeight = pDC->CalcElementText(GetElementAt(TextElement), &Rect, strText.GetText(), GetTextFormat());
    }
    pDC->Release();
    if (iTextHeight < 0)
        return;
    tagRECT Client;
    GetClientRect(Client);
    TSI32 iHeight = bCPoint::WrapAdd(bCPoint::WrapSub(GetHeight(), Client.bottom), iTextHeight);
    SetWindowPosition(SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE, nullptr, 0, 0, GetWidth(), iHeight);
}

bool CRKStatic::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    switch (a_u32Message)
    {
    case STM_SETIMAGE:
    {
        IRKGuiBitmap2 * pOld = m_pImage;
        g_RKExchange(m_pImage, reinterpret_cast<IRKGuiBitmap2 *>(a_lParam));
        *a_pResult = reinterpret_cast<LRESULT>(pOld);
        return true;
    }
    case STM_GETIMAGE:
        *a_pResult = reinterpret_cast<LRESULT>(m_pImage);
        return true;
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

void CRKStatic::OnPaint(IRKGuiDC2 * a_pDC)
{
    tagRECT Client;
    GetClientRect(Client);
    bool bEnabled = IsWindowEnabled();
    if ((m_u32Style & SS_TYPEMASK) == SS_OWNERDRAW)
    {
        DRAWITEMSTRUCT Record = {};
        Record.CtlType        = ODT_STATIC;
        Record.CtlID          = GetDlgCtrlID();
        Record.itemAction     = ODA_DRAWENTIRE;
        Record.itemState      = bEnabled ? ODS_DEFAULT : ODS_DISABLED;
        Record.hwndItem       = reinterpret_cast<HWND>(static_cast<IRKGuiWnd2 *>(this));
        Record.hDC            = reinterpret_cast<HDC>(a_pDC);
        Record.rcItem         = Client;
        CRKWnd * pOwner       = GetParentWnd() ? GetParentWnd() : this;
        pOwner->Send(WM_DRAWITEM, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&Record));
    }
    else if (auto * pDC = g_RKAsDC(a_pDC))
    {
        bCUnicodeString strText = GetTitle();
        PaintText(pDC, bCRect(Client), bEnabled, strText.GetText());
    }
    CRKWnd::OnPaint(a_pDC);
}

void CRKStatic::PaintText(CRKDC * a_pDC, bCRect const & a_Client, bool a_bEnabled, TSWChar const * a_pText)
{
    // An untitled static's text format is not worked out for nothing.
    if (a_pDC->PassesOverElementText(a_pText))
        return;
    a_pDC->DrawElementText(GetElementAt(TextElement), a_bEnabled ? 0 : 3, &a_Client, a_pText, GetTextFormat());
}

void CRKStatic::OnPaintBackground(IRKGuiDC2 * a_pDC)
{
    if (auto * pDC = g_RKAsDC(a_pDC))
        pDC->DrawElementRect(GetElementAt(TextElement), 0, 0, 0, GetWidth(), GetHeight(), RK_UNTINTED);
}

bool CRKStatic::PaintWithoutMessages(SRKParentPaint const & a_Parent)
{
    CRKGuiModule2 * const pModule = GetModule();
    // A kind made from the static may paint otherwise; an owner-drawn one
    // hands its context to its owner, a bordered one paints its frame. The
    // kind is told by the address of its type's record, which a plain
    // static's shares with this library's (a copy elsewhere would only send
    // the window the messages).
    if (!pModule || &typeid(*this) != &typeid(CRKStatic) || (m_u32Style & SS_TYPEMASK) == SS_OWNERDRAW || HasBorder() ||
        !PaintMessagesUnheard())
        return false;
    // What WM_PAINT does for the plain static: its background through a
    // context of the window's rectangle, its text through one of the client
    // area's, both clipped to the parent, then its children; the frame's
    // message would draw nothing. The calls are this kind's own (no other
    // kind gets here), the places come from the parent's origin its walk
    // hands over, with GetScreenPlaces's sums, and the enabled state from
    // the parent's.
    CRKWnd const * const pParent = GetParentWnd();
    if (!pParent)
        return false;
    auto                 Add    = &bCPoint::WrapAdd;
    TSI32 const          iX     = Add(GetX(), a_Parent.m_ClientOrigin.x);
    TSI32 const          iY     = Add(GetY(), a_Parent.m_ClientOrigin.y);
    tagRECT const &      Parent = a_Parent.m_Rect;
    SRKScreenPlace const Place{iX, iY, GetWidth(), GetHeight()};
    // An untitled static without children, under a device that passes over
    // empty texts, paints its background alone: the context's steps for it
    // go straight to the device (its text reaches no device, and the text's
    // context would be set up for nothing).
    if (!GetFirstChildWnd() && GetOwnTitle().IsEmpty())
        if (IRKGuiDevice2 * const pDevice = pModule->GetDevice(); pDevice && pDevice->PassesOverEmptyText())
        {
            CRKDC::DrawElementOver(pDevice, GetElementAt(TextElement), 0, Place, Parent, RK_UNTINTED);
            return true;
        }
    SRKScreenPlace const Client{Add(iX, GetClientX()), Add(iY, GetClientY()), ClientWidthOf(this),
                                ClientHeightOf(this)};
    CRKDC &              DC = pModule->GetDCPool().QuietContext();
    DC.SetupAt(this, pModule, DCX_WINDOW | DCX_CACHE | DCX_PARENTCLIP, Place, &Parent);
    DC.DrawElementRect(GetElementAt(TextElement), 0, 0, 0, GetWidth(), GetHeight(), RK_UNTINTED);
    DC.SetupAt(this, pModule, DCX_CACHE | DCX_PARENTCLIP, Client, &Parent);
    PaintText(&DC, bCRect(0, 0, Client.m_iWidth, Client.m_iHeight), a_Parent.m_bEnabled && HasEnabledFlag(),
              GetOwnTitle().GetText());
    // The children's paint may set the context up for a child of theirs:
    // it is done with here.
    DC.DetachFromModule();
    if (GetFirstChildWnd())
        CRKWnd::OnPaint(&DC);
    return true;
}

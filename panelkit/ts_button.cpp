/*
 * Runs the "Button" window by handing its mouse input, check state and drawing to one of five view
 * objects that live inside the window. A style change goes through ChooseView, which picks the
 * view; until the first one the view pointer is null, so the window's methods test it before use.
 * Mouse messages reach the view's OnMouse, which tracks the pointer, starts or ends a press under
 * mouse capture and reports to the owner through Notify. Painting turns enabled state, hover,
 * press and check into a state index, and that index relies on the element layout made by
 * InitElements and InitDefaultLook.
 */
#include "panelkit/ts_button.h"

#include "bedrock/math/ts_rect.h"
#include "panelkit/ts_controlclass.h"
#include "panelkit/ts_dc.h"
#include "panelkit/ts_gdiimage.h"
#include "panelkit/ts_module.h"
#include "platform/softgdi/ts_platformservices.h"
#include "platform/wintypes/ts_wincontrols.h"

class CRKButton::CRKButtonClass : public TRKControlClass<CRKButton>
{
public:
    CRKButtonClass() : TRKControlClass<CRKButton>("Button") {}
};

// The class object is made on the first call and shared from then on. UncheckRadioGroup compares
// this pointer to recognise other buttons, so there must be just one.
CRKWndClass * CRKButton::GetClass()
{
    static CRKWndClass * s_pClass = new CRKButtonClass();
    return s_pClass;
}

namespace
{
    // The bits that hold a check state. BST_PUSHED can sit in the same word and has to be masked
    // off before a check is compared or reported.
    constexpr TSU32 CheckMask = BST_CHECKED | BST_INDETERMINATE;

    // The range ends before WM_MOUSEWHEEL, whose point is in screen coordinates and would be wrong
    // against the client rectangle.
    bool IsPointMessage(TSU32 a_u32Message)
    {
        return a_u32Message >= WM_MOUSEMOVE && a_u32Message <= WM_MBUTTONDBLCLK;
    }

    bCRect ClientRect(CRKWnd * a_pWnd)
    {
        tagRECT Rect;
        a_pWnd->GetClientRect(Rect);
        return bCRect(Rect);
    }
} // namespace

// ---------------------------------------------------------------------------
// Views
// ---------------------------------------------------------------------------

CRKButtonView::CRKButtonView(CRKButton * a_pOwner)
    : m_bInside(false), m_bPressed(false), m_PressPoint(0, 0), m_u32Style(0), m_u32Check(0), m_pOwner(a_pOwner)
{
}

// The pushed bit has two sources: SetPushed stores it in the check word, while a mouse press is
// derived here and goes away as soon as the pointer leaves the button.
TSU32 CRKButtonView::GetState()
{
    return m_u32Check | (m_bPressed && m_bInside ? BST_PUSHED : 0);
}

// The bit is kept in the check word beside the check. A checked view (1) becomes 5 when pushed;
// pushing it again changes nothing and returns false.
bool CRKButtonView::SetPushed(bool a_bPushed)
{
    TSU32 u32New = a_bPushed ? (m_u32Check | BST_PUSHED) : (m_u32Check & ~BST_PUSHED);
    bool  bDiff  = u32New != m_u32Check;
    m_u32Check   = u32New;
    return bDiff;
}

// Replaces the whole word, so a BST_PUSHED bit stored by SetPushed lasts only if the caller passes
// it in again.
bool CRKButtonView::SetCheck(TSU32 a_u32Check)
{
    bool bDiff = a_u32Check != m_u32Check;
    m_u32Check = a_u32Check;
    return bDiff;
}

bool CRKButtonView::SetStyle(TSU32 a_u32Style)
{
    bool bDiff = a_u32Style != m_u32Style;
    m_u32Style = a_u32Style;
    return bDiff;
}

void CRKButtonView::Track(TSU32 a_u32Message, LPARAM a_lParam)
{
    // WM_MOUSELEAVE carries no point, so it clears the flag here and then returns at the next
    // test.
    if (a_u32Message == WM_MOUSELEAVE)
        m_bInside = false;
    if (!IsPointMessage(a_u32Message))
        return;
    tagRECT Client;
    m_pOwner->GetClientRect(Client);
    // The coordinates are signed: under capture the pointer may be left of or above the window,
    // which gives negative values. The right and bottom edges are outside, so an 80 by 20 client
    // holds (79, 19) but not (80, 20).
    TSI32 iX = GET_X_LPARAM(a_lParam), iY = GET_Y_LPARAM(a_lParam);
    m_bInside = iX >= 0 && iX < Client.right && iY >= 0 && iY < Client.bottom;
}

// Track must have run for the same message, because the press counts only if m_bInside is already
// up to date. The capture lets the release arrive here even when the pointer has left the window.
void CRKButtonView::BeginPress(LPARAM a_lParam)
{
    if (CRKGuiModule2 * pModule = m_pOwner->GetModule())
        pModule->SetCapture(m_pOwner);
    m_PressPoint = bCPoint(GET_X_LPARAM(a_lParam), GET_Y_LPARAM(a_lParam));
    m_bPressed   = m_bInside;
}

bool CRKButtonView::EndPress()
{
    // Decided before m_bPressed is cleared below. A press that is dragged out and released outside
    // gives false.
    bool            bClick  = m_bPressed && m_bInside;
    CRKGuiModule2 * pModule = m_pOwner->GetModule();
    // Only this button's own capture is released; one that another window has taken meanwhile
    // stays.
    if (pModule && pModule->GetCapture() == m_pOwner)
        pModule->SetCapture(nullptr);
    m_bPressed = false;
    return bClick;
}

void CRKButtonView::CancelPress()
{
    // Without a press the capture is left alone.
    if (m_bPressed)
        EndPress();
    m_bInside = false;
}

bool CRKButtonView::OnMouse(TSU32 a_u32Message, WPARAM, LPARAM a_lParam)
{
    Track(a_u32Message, a_lParam);
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
        BeginPress(a_lParam);
        m_pOwner->Notify(BN_PUSHED);
        return true;
    // The second press of a double click arrives as this message in place of WM_LBUTTONDOWN, so it
    // must begin a press too; otherwise its release would not count as a click.
    case WM_LBUTTONDBLCLK:
        BeginPress(a_lParam);
        OnDoubleClick();
        return true;
    case WM_LBUTTONUP:
        if (EndPress())
        {
            // Sent before OnClick, so an owner that reads the check on BN_UNPUSHED still sees the
            // old state, and on BN_CLICKED the new one.
            m_pOwner->Notify(BN_UNPUSHED);
            OnClick();
        }
        return true;
    default:
        return false;
    }
}

void CRKButtonView::OnClick()
{
    m_pOwner->Notify(BN_CLICKED);
}

void CRKButtonView::OnDoubleClick()
{
    // Double clicks are reported only to owners that asked for them with BS_NOTIFY.
    if (m_u32Style & BS_NOTIFY)
        m_pOwner->Notify(BN_DOUBLECLICKED);
}

// Differs from the base view in the second press of a double click: it sends BN_PUSHED as well,
// and BN_DOUBLECLICKED without asking for BS_NOTIFY.
bool CRKUserButton::OnMouse(TSU32 a_u32Message, WPARAM, LPARAM a_lParam)
{
    Track(a_u32Message, a_lParam);
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        BeginPress(a_lParam);
        m_pOwner->Notify(BN_PUSHED);
        if (a_u32Message == WM_LBUTTONDBLCLK)
            m_pOwner->Notify(BN_DOUBLECLICKED);
        return true;
    case WM_LBUTTONUP:
        if (EndPress())
        {
            m_pOwner->Notify(BN_UNPUSHED);
            m_pOwner->Notify(BN_CLICKED);
        }
        return true;
    default:
        return false;
    }
}

void CRKCheckBox::OnClick()
{
    // Every check-box kind steps unchecked, checked, indeterminate: the
    // kind decides only whether the program or the module set the state
    // otherwise.
    TSU32 u32Check = m_u32Check & CheckMask;
    // The check runs 0, 1, 2 and back to 0. Indeterminate is tested first, so a word with both
    // bits set also goes to unchecked.
    TSU32 u32Next =
        (u32Check & BST_INDETERMINATE) ? BST_UNCHECKED : ((u32Check & BST_CHECKED) ? BST_INDETERMINATE : BST_CHECKED);
    // Bits outside the check survive: 5 (checked and pushed) becomes 6 (indeterminate and pushed).
    m_u32Check = (m_u32Check & ~CheckMask) | u32Next;
    m_pOwner->Notify(BN_CLICKED);
}

void CRKRadioButton::OnClick()
{
    if ((m_u32Style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
    {
        // The group includes this button, so it must be cleared before the check is set; the other
        // way round the clicked button would end up unchecked. A plain BS_RADIOBUTTON skips both
        // steps and leaves the check to its owner.
        m_pOwner->UncheckRadioGroup();
        SetCheck(BST_CHECKED);
    }
    m_pOwner->Notify(BN_CLICKED);
}

// --- looks ---------------------------------------------------------------------------

TSI32 CRKButtonView::LookState()
{
    if (!m_pOwner->IsWindowEnabled())
        return 3;
    CRKGuiModule2 * pModule = m_pOwner->GetModule();
    TSI32           iState  = 0;
    // Hover comes before the stored pushed bit, so a button pushed by BM_SETSTATE shows the hot
    // look while the pointer is over it. The two tests below override either result.
    if (pModule && pModule->GetHover() == m_pOwner)
        iState = 1;
    else if (m_u32Check & BST_PUSHED)
        iState = 2;
    if ((m_u32Style & BS_PUSHLIKE) && (m_u32Check & BST_CHECKED))
        iState = 2;
    if (m_bPressed && m_bInside)
        iState = 2;
    return iState;
}

TSU32 CRKButtonView::TextFormat() const
{
    TSU32 u32Format = 0;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, and BS_VCENTER is BS_TOP and BS_BOTTOM together,
    // so the masked value is compared as a whole; testing single bits would take centred text for
    // right-aligned. With no vertical style the text is centred vertically.
    if ((m_u32Style & BS_CENTER) == BS_CENTER)
        u32Format |= DT_CENTER;
    else if ((m_u32Style & BS_CENTER) == BS_RIGHT)
        u32Format |= DT_RIGHT;
    if ((m_u32Style & BS_VCENTER) == BS_BOTTOM)
        u32Format |= DT_BOTTOM;
    else if ((m_u32Style & BS_VCENTER) != BS_TOP)
        u32Format |= DT_VCENTER;
    if (!(m_u32Style & BS_MULTILINE))
        u32Format |= DT_SINGLELINE;
    return u32Format;
}

void CRKButtonView::DrawPushLook(CRKDC * a_pDC)
{
    CRKElement *    pFace  = m_pOwner->GetElementAt(CRKButton::PushFace);
    bCRect          Client = ClientRect(m_pOwner);
    TSI32           iLook  = LookState();
    // A local copy of the title, so that the text pointer stays valid through the draw call.
    bCUnicodeString strText(m_pOwner->GetTitle());
    a_pDC->DrawElement(pFace, iLook, &Client, RK_UNTINTED);
    a_pDC->DrawElementText(pFace, iLook, &Client, strText.GetText(), 0xFFFFFFFF);
    if (m_pOwner->HasFocus())
        a_pDC->DrawElementFocus(pFace, &Client);
}

void CRKButtonView::Draw(CRKDC * a_pDC)
{
    DrawPushLook(a_pDC);
}

// Places the glyph at one side and gives the text the rest. With a 100 by 20 client and a 16 by 16
// glyph, the glyph stands at (0, 2) and the text spans 16 to 100; with BS_LEFTTEXT the glyph moves
// to x = 84 and the text spans 0 to 84.
void CRKButtonView::DrawGlyphLook(CRKDC * a_pDC, TSI32 a_iElement, TSI32 a_iGlyphState, bool a_bOverlayChecked)
{
    CRKElement * pGlyph = m_pOwner->GetElementAt(a_iElement);
    if (!pGlyph)
        return;
    tagRECT Client;
    m_pOwner->GetClientRect(Client);
    TSI32 iWidth = pGlyph->GetWidth(), iHeight = pGlyph->GetHeight();
    bool  bRight = (m_u32Style & BS_LEFTTEXT) != 0;
    TSI32 iX     = bRight ? Client.right - iWidth : 0;
    TSI32 iY     = (Client.bottom - iHeight) / 2;
    if ((m_u32Style & BS_VCENTER) == BS_TOP)
        iY = 0;
    else if ((m_u32Style & BS_VCENTER) == BS_BOTTOM)
        iY = Client.bottom - iHeight;
    bCRect Text =
        bRight ? bCRect(0, 0, Client.right - iWidth, Client.bottom) : bCRect(iWidth, 0, Client.right, Client.bottom);
    TSI32 iLook = LookState();
    a_pDC->DrawElementRect(pGlyph, a_iGlyphState, iX, iY, iWidth, iHeight, RK_UNTINTED);
    // States 4 to 7 are the checked variants of looks 0 to 3, drawn over the glyph already there.
    if (a_bOverlayChecked)
        a_pDC->DrawElementRect(pGlyph, iLook + 4, iX, iY, iWidth, iHeight, RK_UNTINTED);
    bCUnicodeString strText(m_pOwner->GetTitle());
    a_pDC->DrawElementText(pGlyph, iLook, &Text, strText.GetText(), TextFormat());
    if (m_pOwner->HasFocus())
        a_pDC->DrawElementFocus(pGlyph, &Text);
}

void CRKCheckBox::Draw(CRKDC * a_pDC)
{
    if (m_u32Style & BS_PUSHLIKE)
    {
        DrawPushLook(a_pDC);
        return;
    }
    // Masked because the next line compares for equality; a stored BST_PUSHED would otherwise make
    // a checked box draw as unchecked.
    TSU32 u32Check = m_u32Check & CheckMask;
    // Each check state owns four looks: a hot indeterminate box uses 1 + 8 = 9, and a disabled one
    // 3 + 8 = 11, the last of the glyph's twelve states.
    TSI32 iOffset  = u32Check == BST_CHECKED ? 4 : u32Check == BST_INDETERMINATE ? 8 : 0;
    DrawGlyphLook(a_pDC, CRKButton::CheckGlyph, LookState() + iOffset, false);
}

void CRKRadioButton::Draw(CRKDC * a_pDC)
{
    if (m_u32Style & BS_PUSHLIKE)
    {
        DrawPushLook(a_pDC);
        return;
    }
    DrawGlyphLook(a_pDC, CRKButton::RadioGlyph, LookState(), m_u32Check != 0);
}

void CRKGroupBox::Draw(CRKDC * a_pDC)
{
    CRKElement *    pFrame = m_pOwner->GetElementAt(CRKButton::GroupFrame);
    bCRect          Client = ClientRect(m_pOwner);
    // Only the normal and disabled looks apply; a group box takes no mouse input, so hover and
    // press are left out.
    TSI32           iState = m_pOwner->IsWindowEnabled() ? 0 : 3;
    bCUnicodeString strText(m_pOwner->GetTitle());
    a_pDC->DrawElement(pFrame, iState, &Client, RK_UNTINTED);
    a_pDC->DrawElementText(pFrame, iState, &Client, strText.GetText(), 0xFFFFFFFF);
}

// ---------------------------------------------------------------------------
// The button window
// ---------------------------------------------------------------------------

CRKButton::CRKButton()
    : m_CheckBox(this), m_GroupBox(this), m_UserButton(this), m_PushButton(this), m_RadioButton(this), m_pView(nullptr)
{
}

// The views are members and go with the window; m_pView only points at one of them and must not be
// deleted.
CRKButton::~CRKButton() = default;

CRKWndClass * CRKButton::GetWndClass()
{
    return GetClass();
}

bool CRKButton::InitElements()
{
    CRKWnd::InitElements();
    // Must follow the base call: resize keeps the elements the base has set up below the button's
    // own indices.
    m_arrElements.resize(ElementCount);
    PlatformServices & Services = g_GetPlatformServices();
    TSI32              iIconW   = Services.GetSystemMetrics(SM_CXSMICON);
    TSI32              iIconH   = Services.GetSystemMetrics(SM_CYSMICON);
    // Four looks times three check states; the radio glyph below needs only unchecked and checked,
    // hence eight. Draw's state arithmetic depends on these counts.
    m_arrElements[CheckGlyph].SetStateCount(12);
    m_arrElements[CheckGlyph].SetSize(iIconW, iIconH);
    m_arrElements[RadioGlyph].SetStateCount(8);
    m_arrElements[RadioGlyph].SetSize(iIconW, iIconH);
    for (TSI32 iIndex : {CheckGlyph, GroupFrame, PushFace, RadioGlyph})
        m_arrElements[static_cast<std::size_t>(iIndex)].SetTextFormat(ElementFormat);
    return true;
}

void CRKButton::InitDefaultLook()
{
    CRKWnd::InitDefaultLook();
    // The images must be set before the flag loop below, which looks them up state by state.
    SetElementFrameControl(m_arrElements[PushFace], DFC_BUTTON, DFCS_BUTTONPUSH);
    SetElementFrameControl(m_arrElements[CheckGlyph], DFC_BUTTON, DFCS_BUTTONCHECK);
    SetElementFrameControl(m_arrElements[RadioGlyph], DFC_BUTTON, DFCS_BUTTONRADIO);
    SetElementFrameRect(m_arrElements[GroupFrame], COLOR_SCROLLBAR);
    // Relies on the four element indices being consecutive, 8 to 11.
    for (TSI32 iIndex = CheckGlyph; iIndex <= RadioGlyph; ++iIndex)
        SetElementFocusRect(m_arrElements[static_cast<std::size_t>(iIndex)]);
    // States are look + 4 x check: hot, pushed, checked and indeterminate
    // variants of the glyphs and the face, the hot ones red, the pushed blue.
    for (TSI32 iIndex : {CheckGlyph, PushFace, RadioGlyph})
    {
        CRKElement & Element = m_arrElements[static_cast<std::size_t>(iIndex)];
        for (TSI32 iState = 0; iState < Element.StateCount(); ++iState)
        {
            // State 9, for example, splits into look 1 and check 2, and so gets the hot, checked
            // and three-state flags.
            TSI32 iLook = iState % 4, iCheck = iState / 4;
            TSU32 u32Flags = (iLook == 1 ? DFCS_HOT : 0) | (iLook == 2 ? DFCS_PUSHED : 0) |
                             (iCheck == 1 ? DFCS_CHECKED : 0) | (iCheck == 2 ? DFCS_CHECKED | DFCS_BUTTON3STATE : 0);
            // States whose image is not a frame control are passed over.
            if (auto * pControl = dynamic_cast<CRKGdiFrameControl *>(Element.GetStateImage(iState)))
                pControl->AddStateFlags(u32Flags);
            if (iLook == 1)
                Element.SetStateColour(iState, bCByteAlphaColor(255, 0, 0, 255));
            else if (iLook == 2)
                Element.SetStateColour(iState, bCByteAlphaColor(0, 0, 255, 255));
        }
    }
}

// Returns true when the kind or its style changed. The view left behind keeps its check and finds
// it again when its kind comes back.
bool CRKButton::ChooseView(TSU32 a_u32Style)
{
    // Button styles live in the low word; window styles such as WS_GROUP sit above it and must not
    // make the comparison below fail.
    a_u32Style = a_u32Style & 0xFFFF;
    if (m_pView && m_pView->GetStyle() == a_u32Style)
        return false;
    CRKButtonView * pNew = nullptr;
    switch (a_u32Style & BS_TYPEMASK)
    {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
        pNew = &m_CheckBox;
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        pNew = &m_RadioButton;
        break;
    case BS_GROUPBOX:
        pNew = &m_GroupBox;
        break;
    case BS_USERBUTTON:
        pNew = &m_UserButton;
        break;
    default:
        // Takes in the owner-drawn kind too, which OnPaint tells apart by the style.
        pNew = &m_PushButton;
        break;
    }
    // A press on the view that goes ends here: its release could never click.
    if (m_pView && m_pView != pNew)
        m_pView->CancelPress();
    // Compared before m_pView is overwritten.
    bool bChanged = m_pView != pNew;
    m_pView       = pNew;
    // SetStyle stands first so that it runs even when the view has changed; swapped, the short
    // circuit would leave the new view with its old style.
    return pNew->SetStyle(a_u32Style) || bChanged;
}

bool CRKButton::HasFocus() const
{
    CRKGuiModule2 * pModule = GetModule();
    return pModule && pModule->GetFocus() == this;
}

void CRKButton::UncheckRadioGroup()
{
    // The group style closes a group: from this button along the next
    // siblings to the first window with the group style (this one counts;
    // the last sibling when none has it), then back along the previous
    // siblings up to the window before that carries the group style.
    CRKWnd * pEnd = this;
    // Finds the end of the group. With siblings A, B, C, D where A and C carry WS_GROUP, a click
    // on B stops at C.
    for (CRKWnd * pWnd = this; pWnd; pWnd = pWnd->GetNextSiblingWnd())
    {
        pEnd = pWnd;
        if (pWnd->GetStyle() & WS_GROUP)
            break;
    }
    for (CRKWnd * pWnd = pEnd; pWnd; pWnd = pWnd->GetPrevSiblingWnd())
    {
        // The end window's own group style must not stop the walk at once. In the example C and B
        // are visited, and A ends the walk without being touched.
        if (pWnd != pEnd && (pWnd->GetStyle() & WS_GROUP))
            break;
        // This test is what makes the cast below valid. Other controls are skipped, though their
        // WS_GROUP still bounds the group.
        if (pWnd->GetWndClass() != GetClass())
            continue;
        CRKButtonView * pView = static_cast<CRKButton *>(pWnd)->GetCurrentView();
        // Plain radio buttons and other kinds within the group keep their state.
        if (pView && (pView->GetStyle() & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
            pView->SetCheck(BST_UNCHECKED);
    }
}

TSU32 CRKButton::GetStyle()
{
    // The view holds the current button bits, since BM_SETSTYLE changes them there and not in the
    // base window.
    return CRKWnd::GetStyle() | (m_pView ? m_pView->GetStyle() : 0);
}

bool CRKButton::IsTransparent()
{
    if (GetExStyle() & WS_EX_TRANSPARENT)
        return true;
    // Without a view nothing would paint the background, so the button counts as transparent.
    return m_pView ? m_pView->IsTransparent() : true;
}

void CRKButton::ApplyCreateStyle(TSU32 a_u32Style, TSU32 a_u32ExStyle)
{
    CRKWnd::ApplyCreateStyle(a_u32Style, a_u32ExStyle);
    ChooseView(a_u32Style);
}

bool CRKButton::ApplyStyleChange(TSU32 a_u32Style, TSU32 & a_u32PositionFlags)
{
    bool bBase = CRKWnd::ApplyStyleChange(a_u32Style, a_u32PositionFlags);
    // Kept in its own variable: inside the || a true base result would skip the view change.
    bool bView = ChooseView(a_u32Style);
    return bBase || bView;
}

bool CRKButton::OnMouseMessage(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // False when there is no view or the view has no use for the message.
    return m_pView && m_pView->OnMouse(a_u32Message, a_wParam, a_lParam);
}

void CRKButton::OnSetFocus(CRKWnd *)
{
    if (m_pView && (m_pView->GetStyle() & BS_NOTIFY))
        Notify(BN_SETFOCUS);
}

void CRKButton::OnKillFocus(CRKWnd *)
{
    if (m_pView && (m_pView->GetStyle() & BS_NOTIFY))
        Notify(BN_KILLFOCUS);
}

bool CRKButton::WindowProc(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    // Stands in for a missing result pointer, so the cases below can write without testing it.
    LRESULT lUnused = -1;
    if (!a_pResult)
        a_pResult = &lUnused;
    switch (a_u32Message)
    {
    case BM_GETCHECK:
        *a_pResult = m_pView ? static_cast<LRESULT>(m_pView->GetCheck() & CheckMask) : 0;
        return true;
    // The value goes through the virtual SetCheck, so a group box ignores it.
    case BM_SETCHECK:
        if (m_pView)
            m_pView->SetCheck(static_cast<TSU32>(a_wParam));
        *a_pResult = 0;
        return true;
    // Unlike BM_GETCHECK this keeps the pushed bit and adds the focus, which the window knows and
    // the view does not.
    case BM_GETSTATE:
        *a_pResult = m_pView ? static_cast<LRESULT>(m_pView->GetState() | (HasFocus() ? BST_FOCUS : 0)) : 0;
        return true;
    case BM_SETSTATE:
        if (m_pView)
            m_pView->SetPushed(a_wParam != 0);
        return true;
    case BM_SETSTYLE:
        ChooseView(static_cast<TSU32>(a_wParam));
        return true;
    // Imitates a real press and release at the centre, (40, 10) for an 80 by 20 client, so the
    // owner gets the same notifications as from the mouse. The point must lie inside the client
    // for the click to count.
    case BM_CLICK:
    {
        tagRECT Client;
        GetClientRect(Client);
        LPARAM lCentre = MAKELPARAM(Client.right / 2, Client.bottom / 2);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, lCentre);
        Send(WM_LBUTTONUP, 0, lCentre);
        *a_pResult = 0;
        return true;
    }
    case BM_GETIMAGE:
    case BM_SETIMAGE:
        *a_pResult = 0;
        return true;
    default:
        return CRKWnd::WindowProc(a_u32Message, a_wParam, a_lParam, a_pResult);
    }
}

void CRKButton::OnPaint(IRKGuiDC2 * a_pDC)
{
    auto * pDC = g_RKAsDC(a_pDC);
    if (pDC && m_pView && (m_pView->GetStyle() & BS_TYPEMASK) == BS_OWNERDRAW)
    {
        tagRECT        Client;
        // Zeroed, so the fields not filled in below are 0 for the owner. The record lives on the
        // stack and is valid only during the Send.
        DRAWITEMSTRUCT Record = {};
        GetClientRect(Client);
        Record.CtlType    = ODT_BUTTON;
        Record.CtlID      = GetDlgCtrlID();
        Record.itemAction = ODA_DRAWENTIRE;
        Record.itemState  = m_pView->GetState() | (HasFocus() ? BST_FOCUS : 0);
        // Cast to the interface first, because its address may differ from that of the CRKButton
        // object; the receiver must cast the handle back to the same interface.
        Record.hwndItem   = reinterpret_cast<HWND>(static_cast<IRKGuiWnd2 *>(this));
        Record.hDC        = reinterpret_cast<HDC>(a_pDC);
        Record.rcItem     = Client;
        // A button without a parent sends the request to itself.
        CRKWnd * pOwner   = GetParentWnd() ? GetParentWnd() : this;
        pOwner->Send(WM_DRAWITEM, GetDlgCtrlID(), reinterpret_cast<LPARAM>(&Record));
    }
    else if (pDC && m_pView)
        m_pView->Draw(pDC);
    // Runs in every case, after the button's own drawing, even with no view or no usable device
    // context.
    CRKWnd::OnPaint(a_pDC);
}

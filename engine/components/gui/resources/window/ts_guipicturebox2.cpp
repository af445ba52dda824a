/*
 * Draws a static control in layers of background, picture, overlay and text, and runs drag and
 * drop from it. OnWndMsg is where both start: a paint message recomputes the picture rectangle and
 * then paints, while mouse messages drive a small press-and-drag state machine when dragging is
 * enabled. The same switch governs the drop target and decides whether setting a picture also
 * prepares the drag cursor. Cursor, drop source and drop target are made on demand, and the
 * control holds a reference to each. UpdatePictureRect has to run before Paint, which reads the
 * rectangle it stores.
 */
#include "engine/components/gui/resources/window/ts_guipicturebox2.h"

#include <cstdlib>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/cursor/ts_guicursor2.h"
#include "engine/components/gui/resources/window/ts_guidragdrop2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "platform/softgdi/ts_platformservices.h"

namespace
{
    constexpr TSU32 s_u32PictureTransparent = 0x20;
    constexpr TSU32 s_u32PictureTint        = 0xFFFFFFFF;
    // The device's image styles: centred, tiled, stretched both ways.
    constexpr TSI32 s_iPictureStyleCenter  = 0x12;
    constexpr TSI32 s_iPictureStyleRepeat  = 0x24;
    constexpr TSI32 s_iPictureStyleStretch = 0x1B;
    // Text formats: single line, and a bit the renderer gives no meaning.
    constexpr TSI32 s_iPictureTextSingle = 0x20;
    constexpr TSI32 s_iPictureTextLines  = 0x10;

    // Gives the client or the whole window rectangle in screen coordinates, the space in which the
    // layers are drawn. A null handle gives an all-zero rectangle, so callers can measure before a
    // window exists.
    bCRect PictureScreenRect(IRKGuiWnd2 * a_pHandle, TSBool a_bClient)
    {
        tagRECT Rect{0, 0, 0, 0};
        if (!a_pHandle)
            return bCRect(Rect);
        if (a_bClient)
        {
            // GetClientRect answers relative to the client area, so the result is moved to screen
            // coordinates to match what GetWindowRect gives.
            a_pHandle->GetClientRect(Rect);
            a_pHandle->ClientToScreen(Rect);
        }
        else
            a_pHandle->GetWindowRect(Rect);
        return bCRect(Rect);
    }
} // namespace

// Four of the properties are bound to a getter and setter, so a change to EnableDragDrop or
// ImgPicture also brings the drop target or drag cursor up to date. ImgOverlay is bound to its
// field instead.
TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(eCGuiPictureBox2, eCGuiStatic2)
{
    typedef eCGuiPictureBox2 P;
    TS_PROPERTY_FUNC(P, GetEnableDragDrop, SetEnableDragDrop, "EnableDragDrop", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(P, GetImgPicture, SetImgPicture, "ImgPicture", "Images", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(P, m_ImgOverlay, "ImgOverlay", "Images", "", bEPropertyType_Category, 0);
    TS_PROPERTY_FUNC(P, GetPictureMode, SetPictureMode, "PictureMode", "Setup", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEPictureMode_Scale", eEPictureMode_Scale)
        .AddEnumValue("eEPictureMode_Center", eEPictureMode_Center)
        .AddEnumValue("eEPictureMode_Repeat", eEPictureMode_Repeat)
        .AddEnumValue("eEPictureMode_Fit", eEPictureMode_Fit);
    TS_PROPERTY_FUNC(P, GetOverlayMode, SetOverlayMode, "OverlayMode", "Setup", "", bEPropertyType_Default, 0)
        .AddEnumValue("eEOverlayMode_Disabled", eEOverlayMode_Disabled)
        .AddEnumValue("eEOverlayMode_Background", eEOverlayMode_Background)
        .AddEnumValue("eEOverlayMode_Picture", eEOverlayMode_Picture)
        .AddEnumValue("eEOverlayMode_Text", eEOverlayMode_Text);
}

eCGuiPictureBox2::eCGuiPictureBox2() = default;

// Gives up the control's own reference to each drag helper. Any of them may be null, since they
// are made only once needed.
eCGuiPictureBox2::~eCGuiPictureBox2()
{
    if (m_pDragCursor)
        m_pDragCursor->Release();
    if (m_pDropSource)
        m_pDropSource->Release();
    if (m_pDropTarget)
        m_pDropTarget->Release();
}

bEResult eCGuiPictureBox2::PostInitializeProperties()
{
    // The switch goes off without letting go of what it made.
    m_bEnableDragDrop = TSFalse;
    SetImgBackground(bCString());
    m_Picture.SetName(bCString());
    m_ImgOverlay.SetName(bCString());
    m_enuPictureMode = eEPictureMode_Scale;
    m_enuOverlayMode = eEOverlayMode_Disabled;
    return eCGuiWindow2::PostInitializeProperties();
}

// Switching on twice keeps the existing drop target, and switching off releases it. The drag
// cursor and drop source are not touched here; the mouse handling is held back by the flag alone.
void eCGuiPictureBox2::SetEnableDragDrop(TSBool const & a_bOn)
{
    m_bEnableDragDrop = a_bOn;
    if (!a_bOn)
    {
        if (m_pDropTarget)
            m_pDropTarget->Release();
        m_pDropTarget = nullptr;
        return;
    }
    if (!m_pDropTarget)
        m_pDropTarget = eCGuiDropTarget2::Spawn(this);
}

void eCGuiPictureBox2::SetImgPicture(bCString const & a_strName)
{
    // The holder takes the name whether or not dragging is enabled, because painting needs the
    // picture either way. Only the cursor work below depends on the switch.
    m_Picture.SetName(a_strName);
    if (!m_bEnableDragDrop)
        return;
    // Without a bitmap there is nothing to show under the pointer, so an old cursor is dropped
    // rather than left with the previous picture. RunDragDrop copes with a null cursor.
    if (!m_Picture.GetBitmap())
    {
        if (m_pDragCursor)
            m_pDragCursor->Release();
        m_pDragCursor = nullptr;
        return;
    }
    // A new cursor comes with the one reference the control keeps.
    if (!m_pDragCursor)
        m_pDragCursor = new eCGuiCursor2;
    // The size change is bracketed by the enter and exit notifications, so the cursor learns of it
    // as a property change. The same pattern is used for the hot spot in RunDragDrop.
    m_pDragCursor->NotifyPropertyValueChangedEnterEx("CursorSize", TSFalse);
    bTPropertyContainer<eEGuiCursorSize> enuSize;
    enuSize = eEGuiCursorSize_FromSystem;
    m_pDragCursor->SetCursorSize(enuSize);
    m_pDragCursor->NotifyPropertyValueChangedExitEx("CursorSize", TSFalse);
    m_pDragCursor->SetImgImage(a_strName);
}

void eCGuiPictureBox2::SetImgOverlay(eCGuiBitmapProxy2 const & a_Overlay)
{
    NotifyPropertyValueChangedEnterEx("ImgOverlay", TSFalse);
    m_ImgOverlay = a_Overlay;
    NotifyPropertyValueChangedExitEx("ImgOverlay", TSFalse);
}

void eCGuiPictureBox2::SetPictureMode(bTPropertyContainer<eEPictureMode> const & a_enuMode)
{
    m_enuPictureMode = a_enuMode;
}

void eCGuiPictureBox2::SetOverlayMode(bTPropertyContainer<eEOverlayMode> const & a_enuMode)
{
    m_enuOverlayMode = a_enuMode;
}

TSBool eCGuiPictureBox2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // The picture takes the mouse, though the static is made transparent.
    a_Record.dwExStyle &= ~s_u32PictureTransparent;
    return TSTrue;
}

// Stores where the picture goes, in screen coordinates. It is the whole client area unless the
// mode is Fit, in which case the area is narrowed around its centre to the bitmap's proportions.
void eCGuiPictureBox2::UpdatePictureRect()
{
    bCRect Client = PictureScreenRect(GetHandle(), TSTrue);
    // Set before the early returns, so that a missing or unmeasurable bitmap still leaves a
    // current rectangle instead of the one from an earlier paint.
    m_PictureRect = Client;
    if (m_enuPictureMode.GetValue() != eEPictureMode_Fit)
        return;
    eCDeferredGuiBitmap2 * pBitmap = m_Picture.GetBitmap();
    tagRECT                Bitmap{0, 0, 0, 0};
    if (!pBitmap || !pBitmap->GetBitmapRect(Bitmap))
        return;
    TSI32 const iWidthA  = Client.GetWidth();
    TSI32 const iHeightA = Client.GetHeight();
    TSI32 const iWidthB  = Bitmap.right - Bitmap.left;
    TSI32 const iHeightB = Bitmap.bottom - Bitmap.top;
    // Without an extent on either side there is no ratio to keep.
    if (iWidthA <= 0 || iHeightA <= 0 || iWidthB <= 0 || iHeightB <= 0)
        return;
    TSF32 const fRatioA   = static_cast<TSF32>(static_cast<double>(iWidthA) / iHeightA);
    TSF32 const fRatioB   = static_cast<TSF32>(static_cast<double>(iWidthB) / iHeightB);
    // Compares the proportions of client area and bitmap. Up to 1 the width is the limit and the
    // spare room lies above and below; over 1 the height is the limit and it lies left and right.
    TSF32 const fQuotient = fRatioA / fRatioB;
    if (fQuotient <= 1.0f)
    {
        // A 100 x 200 client and a 50 x 50 bitmap give a quotient of 0.5 and a scale of 2. The
        // picture is then 100 high, and 50 comes off both top and bottom.
        TSF32 const fScale  = static_cast<TSF32>(static_cast<double>(iWidthA) / iWidthB);
        TSF32 const fHeight = static_cast<TSF32>(iHeightB * fScale);
        // The cast drops the fraction, so an odd remainder stays in the picture: 105 spare rows
        // give an edge of 52 and a rectangle one row higher than the scaled bitmap.
        TSI32 const iEdge   = static_cast<TSI32>((iHeightA - fHeight) * 0.5);
        m_PictureRect.SetTop(Client.GetTop() + iEdge);
        m_PictureRect.SetBottom(Client.GetBottom() - iEdge);
    }
    else
    {
        // A 200 x 100 client and a 50 x 50 bitmap give a quotient of 2 and a scale of 2. The
        // picture is 100 wide, with an edge of 50 on each side.
        TSF32 const fScale = static_cast<TSF32>(static_cast<double>(iHeightA) / iHeightB);
        TSF32 const fWidth = static_cast<TSF32>(iWidthB * fScale);
        TSI32 const iEdge  = static_cast<TSI32>((iWidthA - fWidth) * 0.5);
        m_PictureRect.SetLeft(Client.GetLeft() + iEdge);
        m_PictureRect.SetRight(Client.GetRight() - iEdge);
    }
}

void eCGuiPictureBox2::Paint()
{
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!pDevice)
        return;
    bCRect const           Window      = PictureScreenRect(GetHandle(), TSFalse);
    bCRect const           Client      = PictureScreenRect(GetHandle(), TSTrue);
    eCDeferredGuiBitmap2 * pBackground = GetBackgroundHolder().GetBitmap();
    eCDeferredGuiBitmap2 * pPicture    = m_Picture.GetBitmap();
    eCDeferredGuiBitmap2 * pOverlay    = m_ImgOverlay.GetBitmap();
    TSI32 const            iFormat =
        static_cast<TSI32>(GetTextAlign().GetValue()) + (GetSingleline() ? s_iPictureTextSingle : s_iPictureTextLines);
    // Scale and Fit share the stretch style. They differ only in the rectangle, which
    // UpdatePictureRect has already narrowed for Fit.
    TSI32 iStyle = s_iPictureStyleStretch;
    if (m_enuPictureMode.GetValue() == eEPictureMode_Center)
        iStyle = s_iPictureStyleCenter;
    else if (m_enuPictureMode.GetValue() == eEPictureMode_Repeat)
        iStyle = s_iPictureStyleRepeat;
    bCUnicodeString strText = GetText();
    TSI32 const     iMode   = m_enuOverlayMode.GetValue();

    // The order of the calls is the stacking order, and the overlay mode picks the layer the
    // overlay follows. Background and overlay cover the whole window, while picture and text keep
    // to the client area.
    OnPaintBackground(pDevice, pBackground, Window, 0);
    if (iMode == eEOverlayMode_Background)
        OnPaintOverlay(pDevice, pOverlay, Window, 0);
    OnPaintPicture(pDevice, pPicture, m_PictureRect, iStyle);
    if (iMode == eEOverlayMode_Picture)
        OnPaintOverlay(pDevice, pOverlay, Window, 0);
    OnPaintText(pDevice, strText, Client, iFormat);
    if (iMode == eEOverlayMode_Text)
        OnPaintOverlay(pDevice, pOverlay, Window, 0);
}

void eCGuiPictureBox2::OnPaintBackground(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap,
                                         bCRect const & a_Rect, TSI32 a_iStyle)
{
    if (a_pBitmap)
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(a_pBitmap), a_Rect, s_u32PictureTint,
                             static_cast<TSU32>(a_iStyle));
}

void eCGuiPictureBox2::OnPaintPicture(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                      TSI32 a_iStyle)
{
    if (a_pBitmap)
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(a_pBitmap), a_Rect, s_u32PictureTint,
                             static_cast<TSU32>(a_iStyle));
}

void eCGuiPictureBox2::OnPaintOverlay(eCGuiDevice2 * a_pDevice, eCDeferredGuiBitmap2 * a_pBitmap, bCRect const & a_Rect,
                                      TSI32 a_iStyle)
{
    if (a_pBitmap)
        a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(a_pBitmap), a_Rect, s_u32PictureTint,
                             static_cast<TSU32>(a_iStyle));
}

void eCGuiPictureBox2::OnPaintText(eCGuiDevice2 * a_pDevice, bCUnicodeString & a_strText, bCRect const & a_Rect,
                                   TSI32 a_iFormat)
{
    if (a_strText.IsEmpty())
        return;
    // The device takes a pointer to a modifiable rectangle, so it gets a local copy and the
    // caller's constant one stays as it is.
    tagRECT     Rect{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    TSU32 const u32Colour = GetFontColorNormal().GetColor_ARGB_8888();
    a_pDevice->DrawTextW(GetResolvedFont(), a_strText.GetText(), -1, &Rect, u32Colour, u32Colour,
                         static_cast<TSU32>(a_iFormat), 0);
}

TSBool eCGuiPictureBox2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message == WM_PAINT)
    {
        // The control draws itself; the module's drawing of it does not run.
        UpdatePictureRect();
        Paint();
        *a_pResult = 0;
        return TSTrue;
    }
    // Mouse messages that HandleMouse declines, such as moves below the drag threshold, go on to
    // the base class like any other message.
    if ((a_u32Message == WM_MOUSEMOVE || a_u32Message == WM_LBUTTONDOWN || a_u32Message == WM_LBUTTONUP ||
         a_u32Message == WM_MOUSELEAVE) &&
        m_bEnableDragDrop && HandleMouse(a_u32Message, a_lParam))
    {
        *a_pResult = 0;
        return TSTrue;
    }
    return eCGuiStatic2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
}

// m_iDragState is 0 when idle, 1 while pressed and 2 once a drag has started. Only state 1 can
// start a drag, so one press gives at most one. The result tells OnWndMsg whether the message is
// used up.
TSBool eCGuiPictureBox2::HandleMouse(TSU32 a_u32Message, LPARAM a_lParam)
{
    // Each coordinate is a signed 16-bit half of the parameter. The cast keeps positions left of
    // or above the client area negative: 0xFFFB reads as -5, not 65531.
    TSI32 const iX = static_cast<TSI16>(a_lParam & 0xFFFF);
    TSI32 const iY = static_cast<TSI16>((a_lParam >> 16) & 0xFFFF);
    switch (a_u32Message)
    {
    case WM_LBUTTONDOWN:
        m_iPressX    = iX;
        m_iPressY    = iY;
        m_iDragState = 1;
        return TSTrue;
    case WM_LBUTTONUP:
        m_iDragState = 0;
        return TSTrue;
    case WM_MOUSEMOVE:
        if (m_iDragState != 1)
            return TSFalse;
        // Reaching the system's drag distance on either axis is enough. Distances are measured
        // from the press point, so a slow drag adds up over several moves.
        if (std::abs(iX - m_iPressX) >= g_GetPlatformServices().GetSystemMetrics(SM_CXDRAG) ||
            std::abs(iY - m_iPressY) >= g_GetPlatformServices().GetSystemMetrics(SM_CYDRAG))
            return StartDrag(iX, iY);
        return TSFalse;
    default:
        // Leaving while pressed drags at once.
        return m_iDragState == 1 ? StartDrag(iX, iY) : TSFalse;
    }
}

TSBool eCGuiPictureBox2::StartDrag(TSI32 a_iX, TSI32 a_iY)
{
    // Set before the drag runs, so that mouse messages arriving during it cannot start a second
    // one. No member is read afterwards, as RunDragDrop may give up the last reference to the
    // control.
    m_iDragState = 2;
    return RunDragDrop(tagPOINT{a_iX, a_iY}) == bEResult_Ok;
}

bEResult eCGuiPictureBox2::RunDragDrop(tagPOINT a_Point)
{
    // A script or drop target may let go of the control while the drag
    // runs; it stays whole until the drag is over.
    AddReference();
    eCGuiModule2 * pModule = eCGuiModule2::GetInstance();
    if (m_pDragCursor && pModule)
    {
        bCRect const Window = PictureScreenRect(GetHandle(), TSFalse);
        tagRECT      Cursor{0, 0, 0, 0};
        m_pDragCursor->GetCursorRect(Cursor);
        TSI32 const iWindowWidth  = Window.GetWidth();
        TSI32 const iWindowHeight = Window.GetHeight();
        // The hot spot lies at the same fraction of the cursor as the point does of the window.
        // Point (50, 25) in a 200 x 100 window gives 0.25 both ways, hence (8, 8) on a 32 x 32
        // cursor. A zero extent gives 0 instead of a division by zero.
        TSF32 const fX = iWindowWidth != 0 ? static_cast<TSF32>(static_cast<double>(a_Point.x) / iWindowWidth) : 0.0f;
        TSF32 const fY = iWindowHeight != 0 ? static_cast<TSF32>(static_cast<double>(a_Point.y) / iWindowHeight) : 0.0f;
        m_pDragCursor->NotifyPropertyValueChangedEnterEx("HotSpot", TSFalse);
        m_pDragCursor->AccessHotSpot() = bCPoint(static_cast<TSI32>((Cursor.right - Cursor.left) * fX),
                                                 static_cast<TSI32>((Cursor.bottom - Cursor.top) * fY));
        m_pDragCursor->NotifyPropertyValueChangedExitEx("HotSpot", TSFalse);
        pModule->SetDragCursor(static_cast<IRKGuiCursor2 *>(m_pDragCursor));
    }
    // The drop source is kept for later drags and must exist before CreateDragData, which hands
    // out that same object.
    if (!m_pDropSource)
        m_pDropSource = eCGuiDropSource2::Spawn(this);
    IRKGuiDataObject2 * pData   = CreateDragData();
    // Stands as the result when there is no module to run the drag, so OnDragResult then receives
    // a failure code.
    TSU32               u32Done = E_UNEXPECTED;
    if (pModule)
        u32Done = pModule->DoDragDrop(pData, m_pDropSource ? static_cast<IRKGuiDropSource2 *>(m_pDropSource) : nullptr,
                                      DROPEFFECT_MOVE, nullptr);
    // Called while the data object is still referenced, so the handler can read it. The reference
    // from CreateDragData is released afterwards.
    OnDragResult(pData, u32Done);
    if (pData)
        pData->Release();
    if (pModule)
        pModule->SetDragCursor(nullptr);
    // Balances the reference taken at the top and may destroy the control, so it has to come after
    // the last use of its members.
    ReleaseReference();
    return bEResult_Ok;
}

// The drop source serves as the data object too. The added reference belongs to the caller, whose
// release leaves the control's own in place; without a drop source the result is null.
IRKGuiDataObject2 * eCGuiPictureBox2::CreateDragData()
{
    if (!m_pDropSource)
        return nullptr;
    m_pDropSource->AddRef();
    return static_cast<IRKGuiDataObject2 *>(m_pDropSource);
}

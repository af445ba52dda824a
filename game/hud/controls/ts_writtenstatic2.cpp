/*
 * Shows a written item, a book, letter or map, and the tooltip text that belongs to a map.
 * SetWrittenItem is the gate: it keeps an entity that has the document set for this view's type
 * and makes visibility follow. Game messages open, toggle and close the item through it, and draw
 * messages reach DrawWritten, which picks the drawing by type. Mouse moves are stored as fractions
 * of the client area, which CreateToolTipData passes to the map to get a text. That text travels
 * in a gCWrittenDropData to gCWrittenTipStatic2, which displays it.
 */
#include "game/hud/controls/ts_writtenstatic2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/components/scene/entity/ts_entity.h"
#include "game/combat/ts_entityproxytext.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/hud/ts_writtendropdata.h"
#include "game/inventory/ts_book_ps.h"
#include "game/inventory/ts_map_ps.h"

// Explicit instantiation: the container's members for this enumeration are generated in this
// translation unit.
template class bTPropertyContainer<gEWrittenType>;

namespace
{
    constexpr TSU32 s_u32WrittenOwnerDraw   = 0x0D;
    constexpr TSU32 s_u32WrittenTransparent = 0x20;
    constexpr TSU32 s_u32WrittenDrawItem    = 43;
    constexpr TSU32 s_u32WrittenMouseMove   = 512;
    constexpr TSI32 s_iWrittenShowItem      = 0x8047;
    // Header centred and wrapped; bodies wrapped.
    constexpr TSU32 s_u32WrittenHeader     = 0x11;
    constexpr TSU32 s_u32WrittenBody       = 0x10;
    constexpr TSU32 s_u32WrittenImageFlags = 27;
    constexpr TSU32 s_u32WrittenTint       = 0xFFFFFFFF;

    void WrittenDrawText(IRKGuiDevice2 * a_pDevice, IRKGuiFont2 * a_pFont, bCUnicodeString const & a_strText,
                         tagRECT a_Rect, TSU32 a_u32Colour, TSU32 a_u32Format)
    {
        // The rectangle was taken by value, so whatever DrawTextW writes into it does not reach
        // the caller's box.
        a_pDevice->DrawTextW(a_pFont, a_strText.GetText(), -1, &a_Rect, a_u32Colour, a_u32Format, 0);
    }

    tagRECT WrittenRect(bCRect const & a_Rect)
    {
        return tagRECT{a_Rect.GetLeft(), a_Rect.GetTop(), a_Rect.GetRight(), a_Rect.GetBottom()};
    }

    // The header's box: the box measured for the header, its sides kept.
    tagRECT WrittenHeaderBox(IRKGuiDevice2 * a_pDevice, IRKGuiFont2 * a_pFont, bCUnicodeString const & a_strHeader,
                             tagRECT const & a_Box)
    {
        // Measured from an empty height: the header's own height.
        tagRECT Header = a_Box;
        Header.bottom  = Header.top;
        // The measuring changes the sides as well as the height, so they are put back afterwards
        // and the header is centred over the whole box. In a box from 100 to 400 with its top at
        // 50, a header 20 high gives 100 to 400 by 50 to 70.
        a_pDevice->CalcTextRectW(a_pFont, a_strHeader.GetText(), -1, &Header, s_u32WrittenHeader, 0);
        Header.left  = a_Box.left;
        Header.right = a_Box.right;
        return Header;
    }

    // The size of a bitmap's own rectangle; (0, 0) when it has none.
    bCPoint WrittenBitmapSize(eCDeferredGuiBitmap2 const * a_pBitmap)
    {
        tagRECT Rect{0, 0, 0, 0};
        // For a map picture, a size of (0, 0) makes FitPicture refuse, so that nothing is drawn.
        if (!a_pBitmap || !static_cast<eIGuiBitmap2 const *>(a_pBitmap)->GetBitmapRect(Rect))
            return bCPoint(0, 0);
        return bCPoint(Rect.right - Rect.left, Rect.bottom - Rect.top);
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCWrittenStatic2, eCGuiStatic2)
{
    // The item is set through its accessor, so a value written by the property system goes through
    // the same type check and visibility change as one from a message.
    TS_PROPERTY_FUNC_CONV(gCWrittenStatic2, GetWrittenItem, SetWrittenItem, gCEntityProxyTextConverter, "WrittenItem",
                          "Setup", "", bEPropertyType_Default, 0);
    // Every container of the kind starts invalid, not at the first value.
    bTPropertyContainer<gEWrittenType>::SetDefault(gEWrittenType_Invalid);
    TS_PROPERTY_MEMBER(gCWrittenStatic2, m_enuWrittenType, "WrittenType", "Setup", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEWrittenType_Invalid", gEWrittenType_Invalid)
        .AddEnumValue("gEWrittenType_Book", gEWrittenType_Book)
        .AddEnumValue("gEWrittenType_Letter", gEWrittenType_Letter)
        .AddEnumValue("gEWrittenType_Recipe", gEWrittenType_Recipe)
        .AddEnumValue("gEWrittenType_Map", gEWrittenType_Map);
}

gCWrittenStatic2::gCWrittenStatic2()
{
    m_enuWrittenType = gEWrittenType_Invalid;
}

gCWrittenStatic2::~gCWrittenStatic2() = default;

bEResult gCWrittenStatic2::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiWindow2::PostInitializeProperties();
    // Assigned directly and not through SetWrittenItem, so the visibility is left as the base set
    // it.
    if (enuResult == bEResult_Ok)
        m_WrittenItem = eCEntityProxy();
    return enuResult;
}

TSBool gCWrittenStatic2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Owner drawing makes the window ask for its content with the draw message handled below. The
    // bits are changed after the base call so that they have the last word.
    a_Record.style |= s_u32WrittenOwnerDraw;
    a_Record.dwExStyle &= ~s_u32WrittenTransparent;
    return TSTrue;
}

IRKGuiDevice2 * gCWrittenStatic2::GetWrittenDevice() const
{
    return eCGuiModule2::GetDevice();
}

// Asks the module for the device itself, since the overload with an angle is called on
// eCGuiDevice2 and not on the interface DrawMap gets. Without a device nothing is drawn.
void gCWrittenStatic2::DrawRotatedImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSF32 a_fAngle)
{
    if (eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice())
        pDevice->DrawImage(a_pBitmap, a_Rect, s_u32WrittenTint, s_u32WrittenImageFlags, a_fAngle);
}

// The callers cast the result to the class that fits m_enuWrittenType without another check. A new
// type therefore needs its case here and a matching cast in DrawWritten's branch. A null entity or
// the invalid type gives null.
eCEntityPropertySet * gCWrittenStatic2::FindDocument(eCEntity * a_pEntity) const
{
    if (!a_pEntity)
        return nullptr;
    switch (static_cast<TSI32>(m_enuWrittenType))
    {
    case gEWrittenType_Book:
        return a_pEntity->GetPropertySet(eEPropertySetType_Book);
    case gEWrittenType_Letter:
        return a_pEntity->GetPropertySet(eEPropertySetType_Letter);
    case gEWrittenType_Recipe:
        return a_pEntity->GetPropertySet(eEPropertySetType_Recipe);
    case gEWrittenType_Map:
        return a_pEntity->GetPropertySet(eEPropertySetType_Map);
    default:
        return nullptr;
    }
}

void gCWrittenStatic2::SetWrittenItem(eCEntityProxy const & a_Item)
{
    eCEntity * pEntity = a_Item.GetEntity();
    // The old item is dropped first, so an entity that does not fit leaves the view empty and
    // hidden and does not keep the old one. When a book is announced to a book view and a letter
    // view, the first opens it and the second closes whatever it showed.
    m_WrittenItem      = eCEntityProxy();
    if (FindDocument(pEntity))
        m_WrittenItem = a_Item;
    SetVisible(m_WrittenItem.GetEntity() ? TSTrue : TSFalse);
}

TSBool gCWrittenStatic2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEHudMessage_RightClick:
        // With nothing open the click goes on to the base; it is consumed here only when it closes
        // an item.
        if (!m_WrittenItem.GetEntity())
            break;
        SetWrittenItem(eCEntityProxy());
        return TSTrue;
    case gEHudMessage_PageShown:
        // A page starts with no item open, whatever was left from its last showing.
        SetWrittenItem(eCEntityProxy());
        return TSFalse;
    case gEHudMessage_PageHidden:
        return TSFalse;
    case s_iWrittenShowItem:
    {
        auto * pEntity = reinterpret_cast<eCEntity *>(a_iParamA);
        // A message without an entity changes nothing; the open item stays.
        if (!pEntity)
            return TSFalse;
        // Reading the same item again closes it; every view sees the message.
        SetWrittenItem(pEntity == m_WrittenItem.GetEntity() ? eCEntityProxy() : eCEntityProxy(pEntity));
        return TSFalse;
    }
    default:
        break;
    }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

void gCWrittenStatic2::OnMouseMove(LPARAM a_lParam)
{
    // The low 16 bits hold x and the next 16 hold y. 0x00C80190 gives x = 400 and y = 200, which
    // in a client area of 800 by 400 are the fractions 0.5 and 0.5.
    auto const   uBits  = static_cast<std::uintptr_t>(a_lParam);
    TSU32 const  u32X   = static_cast<TSU32>(uBits & 0xFFFF);
    TSU32 const  u32Y   = static_cast<TSU32>((uBits >> 16) & 0xFFFF);
    // Just the size of the client area is used. Kept as fractions, the position needs no pixel
    // size when the map is asked for its text.
    bCRect const Client = GetClientRect();
    TSI32 const  iWidth = Client.GetRight() - Client.GetLeft();
    TSI32 const  iHigh  = Client.GetBottom() - Client.GetTop();
    // A client without size has no fractions: -1, far from every marker.
    m_fMouseX = iWidth > 0 ? static_cast<TSF32>(u32X) / static_cast<TSF32>(iWidth) : -1.0f;
    m_fMouseY = iHigh > 0 ? static_cast<TSF32>(u32Y) / static_cast<TSF32>(iHigh) : -1.0f;
}

LRESULT gCWrittenStatic2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // The draw message ends here even when there is no item or no record, so the base draws
    // nothing in its place.
    if (a_u32Message == s_u32WrittenDrawItem)
    {
        if (a_lParam && m_WrittenItem.GetEntity())
            DrawWritten(reinterpret_cast<tagDRAWITEMSTRUCT const *>(a_lParam));
        return 0;
    }
    if (a_u32Message == s_u32WrittenMouseMove)
    {
        OnMouseMove(a_lParam);
        return 0;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

// The draw message can also arrive by this route, so it is answered in the same way as in
// MsgProcW: a result of 0, reported as handled. Other messages go to the base, mouse moves among
// them.
TSBool gCWrittenStatic2::OnWndMsg(TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam, LRESULT * a_pResult)
{
    if (a_u32Message != s_u32WrittenDrawItem)
        return eCGuiStatic2::OnWndMsg(a_u32Message, a_wParam, a_lParam, a_pResult);
    if (a_lParam && m_WrittenItem.GetEntity())
        DrawWritten(reinterpret_cast<tagDRAWITEMSTRUCT const *>(a_lParam));
    if (a_pResult)
        *a_pResult = 0;
    return TSTrue;
}

IRKGuiDataObject2 * gCWrittenStatic2::CreateToolTipData()
{
    // Books, letters and recipes have no places to point at, so they give no tooltip data.
    if (static_cast<TSI32>(m_enuWrittenType) != gEWrittenType_Map)
        return nullptr;
    auto *       pMap    = static_cast<gCMap_PS *>(FindDocument(m_WrittenItem.GetEntity()));
    IRKGuiWnd2 * pHandle = GetHandle();
    if (!pMap || !pHandle)
        return nullptr;
    tagRECT Client{0, 0, 0, 0};
    pHandle->GetClientRect(Client);
    pHandle->ClientToScreen(Client);
    // Uses the position stored by the last OnMouseMove, together with the client rectangle in
    // screen coordinates. An empty text means there is nothing to tell at that place, and no data
    // object is made.
    bCUnicodeString const strText = pMap->GetInfo(m_fMouseX, m_fMouseY, bCRect(Client));
    if (strText.IsEmpty())
        return nullptr;
    gCWrittenDropData * pData = gCWrittenDropData::Spawn(strText);
    return pData ? static_cast<IRKGuiDataObject2 *>(pData) : nullptr;
}

// Fits a picture into the box as large as possible with its proportions kept, centred along the
// side that has room left. On false a_Fitted is untouched, so callers have to test the result.
bool gCWrittenStatic2::FitPicture(bCRect const & a_Box, TSI32 a_iWidth, TSI32 a_iHeight, bCRect & a_Fitted)
{
    TSI32 const iBoxWidth  = a_Box.GetRight() - a_Box.GetLeft();
    TSI32 const iBoxHeight = a_Box.GetBottom() - a_Box.GetTop();
    // Every size is a divisor below: none may be 0 (nor negative).
    if (iBoxWidth <= 0 || iBoxHeight <= 0 || a_iWidth <= 0 || a_iHeight <= 0)
        return false;
    TSF32 const fBoxWidth  = static_cast<TSF32>(iBoxWidth);
    TSF32 const fBoxHeight = static_cast<TSF32>(iBoxHeight);
    TSF32 const fWidth     = static_cast<TSF32>(a_iWidth);
    TSF32 const fHeight    = static_cast<TSF32>(a_iHeight);
    // Compares the shape of the box with that of the picture. Up to 1 the box is relatively
    // narrower, so the picture takes the full width and the margins go above and below.
    TSF32 const fRatio     = (fBoxWidth / fBoxHeight) / (fWidth / fHeight);
    a_Fitted               = a_Box;
    if (fRatio <= 1.0f)
    {
        TSF32 const fScale  = fBoxWidth / fWidth;
        // A picture of 400 by 400 in a box of 400 by 800 has a scale of 1 and margins of (800 -
        // 400) / 2 = 200. The same whole number is taken from both ends, so the picture stays
        // centred.
        TSI32 const iMargin = static_cast<TSI32>((fBoxHeight - fHeight * fScale) * 0.5f);
        a_Fitted.SetTop(a_Box.GetTop() + iMargin);
        a_Fitted.SetBottom(a_Box.GetBottom() - iMargin);
    }
    else
    {
        TSF32 const fScale  = fBoxHeight / fHeight;
        // The other case: a picture of 400 by 400 in a box of 800 by 400 keeps the full height and
        // gets 200 free pixels on the left and on the right.
        TSI32 const iMargin = static_cast<TSI32>((fBoxWidth - fWidth * fScale) * 0.5f);
        a_Fitted.SetLeft(a_Box.GetLeft() + iMargin);
        a_Fitted.SetRight(a_Box.GetRight() - iMargin);
    }
    return true;
}

void gCWrittenStatic2::DrawWritten(tagDRAWITEMSTRUCT const *)
{
    IRKGuiDevice2 *       pDevice   = GetWrittenDevice();
    IRKGuiWnd2 *          pHandle   = GetHandle();
    // Looked up again at each draw instead of being stored, so no pointer to a property set is
    // held between draws.
    eCEntityPropertySet * pDocument = FindDocument(m_WrittenItem.GetEntity());
    if (!pDevice || !pHandle || !pDocument)
        return;
    tagRECT Client{0, 0, 0, 0};
    pHandle->GetClientRect(Client);
    // The drawing methods get the rectangle in screen coordinates.
    pHandle->ClientToScreen(Client);
    bCRect const Rect(Client);
    switch (static_cast<TSI32>(m_enuWrittenType))
    {
    case gEWrittenType_Book:
        DrawBook(pDevice, pDocument, Rect);
        break;
    case gEWrittenType_Letter:
        DrawLetter(pDevice, pDocument, Rect);
        break;
    case gEWrittenType_Map:
        DrawMap(pDevice, pDocument, Rect);
        break;
    default:
        // A recipe is looked up and drawn by nothing here.
        break;
    }
}

// Two columns: the header stands over the left one, whose text starts below it, while the right
// text starts at the top of the page.
void gCWrittenStatic2::DrawBook(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect)
{
    auto const *  pBook             = static_cast<gCBook_PS const *>(a_pDocument);
    IRKGuiFont2 * pFont             = GetResolvedFont();
    bCRect const  Border            = GetBorderExtent();
    TSI32 const   iHalf             = (a_Rect.GetRight() - a_Rect.GetLeft()) / 2;
    tagRECT       Left              = WrittenRect(a_Rect);
    tagRECT       Right             = WrittenRect(a_Rect);
    // The border widths are used at the fold, not at the outer edges. For a page from 100 to 900
    // with borders of 20, half is 400, so the left column runs from 100 to 480 and the right one
    // from 520 to 900.
    Left.right                      = a_Rect.GetRight() - iHalf - Border.GetRight();
    Right.left                      = a_Rect.GetLeft() + iHalf + Border.GetLeft();
    bCUnicodeString const strHeader = pBook->GetHeader().GetPlainText();
    tagRECT const         Header    = WrittenHeaderBox(a_pDevice, pFont, strHeader, Left);
    // Done after the header was measured with the untouched left column; the body then begins
    // where the header ends.
    Left.top                        = Header.bottom;
    TSU32 const u32Normal           = GetFontColorNormal().GetColor_ARGB_8888();
    // The disabled font colour serves as the colour of the body text here, so that header and body
    // can differ. It says nothing about the window's state.
    TSU32 const u32Disabled         = GetFontColorDisabled().GetColor_ARGB_8888();
    WrittenDrawText(a_pDevice, pFont, strHeader, Header, u32Normal, s_u32WrittenHeader);
    WrittenDrawText(a_pDevice, pFont, pBook->GetLeftText().GetPlainText(), Left, u32Disabled, s_u32WrittenBody);
    WrittenDrawText(a_pDevice, pFont, pBook->GetRightText().GetPlainText(), Right, u32Disabled, s_u32WrittenBody);
}

void gCWrittenStatic2::DrawLetter(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect)
{
    auto const *          pLetter   = static_cast<gCLetter_PS const *>(a_pDocument);
    IRKGuiFont2 *         pFont     = GetResolvedFont();
    bCUnicodeString const strHeader = pLetter->GetHeader().GetPlainText();
    // The header is measured before anything is drawn, because its bottom edge decides where the
    // body starts. A longer header that wraps pushes the body down.
    tagRECT const         Header    = WrittenHeaderBox(a_pDevice, pFont, strHeader, WrittenRect(a_Rect));
    tagRECT               Body      = WrittenRect(a_Rect);
    Body.top                        = Header.bottom;
    WrittenDrawText(a_pDevice, pFont, strHeader, Header, GetFontColorNormal().GetColor_ARGB_8888(), s_u32WrittenHeader);
    WrittenDrawText(a_pDevice, pFont, pLetter->GetText().GetPlainText(), Body,
                    GetFontColorDisabled().GetColor_ARGB_8888(), s_u32WrittenBody);
}

void gCWrittenStatic2::DrawMap(IRKGuiDevice2 * a_pDevice, eCEntityPropertySet * a_pDocument, bCRect const & a_Rect)
{
    auto const *           pMap     = static_cast<gCMap_PS const *>(a_pDocument);
    eCDeferredGuiBitmap2 * pPicture = pMap->GetImage().GetBitmap();
    if (!pPicture)
        return;
    // The picture's own size sets the proportions; without a size there is nothing to fit, and the
    // markers are left out too.
    bCPoint const Size = WrittenBitmapSize(pPicture);
    bCRect        Fitted(0, 0, 0, 0);
    if (!FitPicture(a_Rect, Size.GetX(), Size.GetY(), Fitted))
        return;
    // The picture is drawn before the markers so that they lie on top of it.
    a_pDevice->DrawImage(static_cast<IRKGuiBitmap2 *>(pPicture), Fitted, s_u32WrittenTint, s_u32WrittenImageFlags);
    TSI32 const iWidth  = Fitted.GetRight() - Fitted.GetLeft();
    TSI32 const iHeight = Fitted.GetBottom() - Fitted.GetTop();
    // A marker that fails a check is skipped without ending the loop. The range test below is
    // written as a negated "inside", so a coordinate that is not a number fails it too and is left
    // out.
    for (TSI32 i = 0, iCount = pMap->GetMarkerCount(); i < iCount; ++i)
    {
        void * pImage   = nullptr;
        void * pOverlay = nullptr;
        TSF32  fX = 0.0f, fY = 0.0f, fAngle = 0.0f;
        if (!pMap->GetMarkerImage(i, &pImage, &pOverlay) || !pMap->CalcMarkerData(i, fX, fY, fAngle))
            continue;
        // Strictly inside: a marker on the map's edge or beyond is left out.
        if ((!pImage && !pOverlay) || !(fX > 0.0f && fX < 1.0f) || !(fY > 0.0f && fY < 1.0f))
            continue;
        // The fractions refer to the fitted picture, not to the window, so markers stay in place
        // when margins are added. In a picture from 300 to 700, a marker at 0.25 has its centre at
        // 300 + 100 = 400.
        TSI32 const iCentreX = Fitted.GetLeft() + static_cast<TSI32>(static_cast<TSF32>(iWidth) * fX);
        TSI32 const iCentreY = Fitted.GetTop() + static_cast<TSI32>(static_cast<TSF32>(iHeight) * fY);
        // The image comes first and the overlay over it; one of the two may be missing.
        for (void * pLayer : {pImage, pOverlay})
        {
            // A cast from void does not adjust the address, so GetMarkerImage has to hand out
            // pointers that were eCDeferredGuiBitmap2 pointers when they were stored.
            auto * pBitmap = static_cast<eCDeferredGuiBitmap2 *>(pLayer);
            if (!pBitmap)
                continue;
            bCPoint const Own   = WrittenBitmapSize(pBitmap);
            // Markers keep their own pixel size however far the map is scaled. One 32 wide with
            // its centre at 400 covers 384 to 416.
            TSI32 const   iLeft = iCentreX - Own.GetX() / 2;
            TSI32 const   iTop  = iCentreY - Own.GetY() / 2;
            // Both layers turn by the same angle, so the overlay stays aligned with its image.
            DrawRotatedImage(static_cast<IRKGuiBitmap2 *>(pBitmap),
                             bCRect(iLeft, iTop, iLeft + Own.GetX(), iTop + Own.GetY()), fAngle);
        }
    }
}

// --- gCWrittenTipStatic2 -------------------------------------------------------------------------

TS_IMPLEMENT_PROPERTYOBJECT(gCWrittenTipStatic2, eCGuiStatic2)

gCWrittenTipStatic2::gCWrittenTipStatic2()  = default;
gCWrittenTipStatic2::~gCWrittenTipStatic2() = default;

TSBool gCWrittenTipStatic2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Unlike the written view, the tip does not ask for owner drawing; its text is the window text
    // set by OnGameMessage.
    a_Record.dwExStyle &= ~s_u32WrittenTransparent;
    return TSTrue;
}

TSBool gCWrittenTipStatic2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == gEHudMessage_ToolTipData)
        if (gCWrittenDropData * pData =
                gCWrittenDropData::FromDataObject(reinterpret_cast<IRKGuiDataObject2 *>(a_iParamA)))
        {
            SetText(pData->GetToolTipText());
            // Reported as consumed, since the text has been taken over.
            return TSTrue;
        }
    return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

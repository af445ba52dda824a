/*
 * Draws the tutorial event text as an owner-drawn label. Each draw message first lets UpdateText
 * advance the fade or fetch a new text, then DrawFading draws the old and the new text with
 * complementary alphas. DrawLabel draws one text as shadow passes, a main pass and the key names.
 * The text passes share OnDrawToken, which reserves room for a token and in the main pass also
 * draws its picture and records its rectangle. m_u8Transparency carries the alpha of the text
 * being drawn, so it has to be set before DrawLabel runs.
 */
#include "game/hud/controls/ts_tutoriallabel2.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guibitmap2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/core/ts_timer.h"
#include "game/input/ts_actionadmin.h"
#include "game/tutorial/ts_tutorialadmin.h"

namespace
{
    constexpr TSU32 s_u32LabelDestroy     = 2;
    constexpr TSU32 s_u32LabelDrawItem    = 43;
    constexpr TSU32 s_u32LabelOwnerDraw   = 0x0D;
    constexpr TSU32 s_u32LabelTransparent = 0x20;
    constexpr TSU32 s_u32LabelSingleLine  = 0x20;
    constexpr TSU32 s_u32LabelWordBreak   = 0x10;
    // Single line, centred both ways.
    constexpr TSU32 s_u32LabelKeyFormat = 0x25;
    constexpr TSU32 s_u32LabelKeyFlags  = 0x1B;

    struct SLabelShadow
    {
        TSI32 m_iX, m_iY;
    };
    // Offsets of the black copies under the text: one to the left, one up, and two down to the
    // right. For a label at (100, 50) they start at (99, 50), (100, 49), (101, 51) and (102, 52).
    constexpr SLabelShadow s_arrLabelShadows[] = {{-1, 0}, {0, -1}, {1, 1}, {2, 2}};

    // One source shared by all labels. The local static is ready at its first use, whatever the
    // order in which other statics are set up.
    gCTutorialLabel2::FFrameSeconds & LabelFrameSource()
    {
        static gCTutorialLabel2::FFrameSeconds s_pfnSource = nullptr;
        return s_pfnSource;
    }

    TSU32 LabelColour(bCByteAlphaColor const & a_Colour, TSU8 a_u8Alpha)
    {
        // The colour's own alpha is replaced, not multiplied: 0xFF404040 with an alpha of 128
        // gives 0x80404040.
        return (a_Colour.GetColor_ARGB_8888() & 0x00FFFFFFu) | (static_cast<TSU32>(a_u8Alpha) << 24);
    }

    // The action name between the brackets, narrowed byte by byte; a
    // character beyond one byte names no action.
    bCString LabelTokenName(TSWChar const * a_pToken, TSI32 a_iLength)
    {
        std::string strName;
        // "<Jump>" has length 6 and gives the characters 1 to 4, "Jump". "<>" has nothing between
        // its brackets and gives an empty name.
        if (a_pToken && a_iLength > 2)
        {
            strName.reserve(static_cast<std::size_t>(a_iLength - 2));
            for (TSI32 i = 1; i < a_iLength - 1; ++i)
            {
                TSU32 const u32Char = static_cast<TSU32>(a_pToken[i]);
                // A zero character would end the C string early and leave a shorter name that
                // might match an action, so it becomes '?' as well.
                strName.push_back(u32Char <= 0xFF && u32Char != 0 ? static_cast<char>(u32Char) : '?');
            }
        }
        return bCString(strName.c_str());
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCTutorialLabel2, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCTutorialLabel2, m_u8Transparency, "Transparency", "Appearance", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialLabel2, m_FontColorToken, "FontColorToken", "Font", "", bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC_CONV(gCTutorialLabel2, GetFontToken, SetFontToken, eCGuiFontTypeConverter, "FontToken", "Font", "",
                          bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCTutorialLabel2, m_enuVisibleMode, "VisibleMode", "Appearance", "", bEPropertyType_Default, 0)
        .AddEnumValue("gEPageMode_UserMin", gEPageMode_UserMin)
        .AddEnumValue("gEPageMode_UserSlots", gEPageMode_UserSlots)
        .AddEnumValue("gEPageMode_UserMax", gEPageMode_UserMax)
        // Last, the enumeration's default: a default object must write a
        // name that reads back.
        .AddEnumValue("gEPageMode_None", gEPageMode_None);
}

void gCTutorialLabel2::SetFrameTimeSource(FFrameSeconds a_pfnSource)
{
    LabelFrameSource() = a_pfnSource;
}

// The fonts as one the class registry makes.
gCTutorialLabel2::gCTutorialLabel2() : m_FontColorToken(64, 64, 64, 255)
{
    m_enuVisibleMode = gEPageMode_UserMin;
    SetFont(bCString("fnt_large"));
    m_TokenFont.SetName(bCString("fnt_medium"));
}

gCTutorialLabel2::~gCTutorialLabel2()
{
    ClearTokenRects();
}

bEResult gCTutorialLabel2::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiWindow2::PostInitializeProperties();
    if (enuResult != bEResult_Ok)
        return enuResult;
    SetFont(bCString("fnt_large"));
    SetFontColorNormal(bCByteAlphaColor(227, 214, 182, 255));
    m_u8Transparency = 255;
    m_FontColorToken = bCByteAlphaColor(64, 64, 64, 255);
    m_TokenFont.SetName(bCString("fnt_medium"));
    m_enuVisibleMode = gEPageMode_UserMin;
    return enuResult;
}

bCString gCTutorialLabel2::GetFontToken() const
{
    return m_TokenFont.GetName();
}

void gCTutorialLabel2::SetFontToken(bCString const & a_strName)
{
    m_TokenFont.SetName(a_strName);
}

TSBool gCTutorialLabel2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    eCGuiStatic2::PreCreateWindowW(a_Record);
    // Set after the base has filled the record, so that the base cannot undo it. Owner drawing is
    // what brings the draw message to MsgProcW.
    a_Record.style |= s_u32LabelOwnerDraw;
    a_Record.dwExStyle &= ~s_u32LabelTransparent;
    return TSTrue;
}

TSBool gCTutorialLabel2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID != gEHudMessage_PageModeSwap)
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    TSI32 const iMode = static_cast<TSI32>(a_iParamA);
    // gEPageMode_None shows the label whatever its VisibleMode. Any other mode has to reach
    // VisibleMode in the order of the enumeration.
    SetVisible(iMode == gEPageMode_None || iMode >= static_cast<TSI32>(m_enuVisibleMode));
    return TSFalse;
}

LRESULT gCTutorialLabel2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    if (a_u32Message == s_u32LabelDestroy)
    {
        ClearTokenRects();
        // Swapping with an empty vector gives the memory back, whereas clear() would keep the
        // capacity.
        std::vector<SKeyLookup>().swap(m_arrKeyLookups);
        return 0;
    }
    if (a_u32Message == s_u32LabelDrawItem)
    {
        // The fade advances here and nowhere else, so it stands still while the label is not
        // drawn. It runs before the drawing so that this draw shows the new state, and it also
        // runs when there is no draw record.
        UpdateText();
        if (a_lParam)
            DrawFading(reinterpret_cast<void const *>(a_lParam));
        return 0;
    }
    return eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

bCUnicodeString gCTutorialLabel2::QueryEventText() const
{
    gCTutorialAdmin const * pAdmin = gCTutorialAdmin::GetInstance();
    return pAdmin ? pAdmin->GetEventText() : bCUnicodeString();
}

IRKGuiFont2 * gCTutorialLabel2::GetLabelFont() const
{
    return GetResolvedFont();
}

IRKGuiFont2 * gCTutorialLabel2::GetTokenFont() const
{
    return m_TokenFont.GetFont();
}

// While a fade runs, the event text is not asked for. With frames of 0.25 seconds, the draw that
// finds a new text sets the fade to 0, the next four bring it to 1, and the fifth asks again. A
// text that came and went in between is never shown.
void gCTutorialLabel2::UpdateText()
{
    if (m_fFade < 1.0f)
    {
        FFrameSeconds const pfnSource = LabelFrameSource();
        TSF32 const         fSeconds  = pfnSource ? pfnSource() : eCTimer::GetInstance().GetLastFrameTimeInSeconds();
        // The limit lets one long frame end the fade and keeps the alpha computed from it within 0
        // to 255.
        m_fFade                       = std::min(m_fFade + fSeconds, 1.0f);
        return;
    }
    bCUnicodeString const strText = QueryEventText();
    // The comparison ignores case, so a text that differs in letter case alone is not taken up.
    if (strText.CompareNoCase(m_strText) == 0)
        return;
    m_fFade           = 0.0f;
    // The old text has to be saved before m_strText is overwritten, since the fade still draws it.
    m_strPreviousText = m_strText;
    m_strText         = strText;
}

// The write stands between the enter and exit notifications, so that listeners to the property
// hear of each change. DrawFading calls this before each text it draws.
void gCTutorialLabel2::SetTransparencyAnnounced(TSU8 a_u8Alpha)
{
    NotifyPropertyValueChangedEnterEx("Transparency", TSFalse);
    m_u8Transparency = a_u8Alpha;
    NotifyPropertyValueChangedExitEx("Transparency", TSFalse);
}

void gCTutorialLabel2::DrawFading(void const *)
{
    // The fraction is cut off and the old text gets the rest to 255: a fade of 0.5 gives 127 for
    // the new text and 128 for the old. At 0 just the old text is drawn, at 1 just the new one.
    TSU8 const u8Alpha = static_cast<TSU8>(static_cast<TSU32>(m_fFade * 255.0f));
    if (!m_strPreviousText.IsEmpty() && 255 - u8Alpha > 0)
    {
        SetText(m_strPreviousText);
        SetTransparencyAnnounced(static_cast<TSU8>(255 - u8Alpha));
        DrawLabel();
    }
    if (!m_strText.IsEmpty() && u8Alpha > 0)
    {
        // Drawn second, so the new text lies over the old one. If both are drawn, the token
        // rectangles left afterwards belong to the new text.
        SetText(m_strText);
        SetTransparencyAnnounced(u8Alpha);
        DrawLabel();
    }
}

void gCTutorialLabel2::ClearTokenRects()
{
    std::vector<TokenRect>().swap(m_arrTokenRects);
}

void gCTutorialLabel2::DrawLabel()
{
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    IRKGuiWnd2 *   pHandle = GetHandle();
    if (!pDevice || !pHandle)
        return;
    tagRECT Rect{0, 0, 0, 0};
    pHandle->GetClientRect(Rect);
    // The passes draw in screen coordinates, so the pen positions and token rectangles are in
    // screen pixels too.
    pHandle->ClientToScreen(Rect);
    // The order matters: the shadow lies under the text, and the key names are written last, over
    // the pictures the main pass has drawn. Without tokens there are no names to write.
    DrawShadow(pDevice, Rect);
    if (DrawMainText(pDevice, Rect) > 0)
        DrawTokenTags(pDevice, Rect);
}

// The shadow and main passes share this format, so their lines break at the same places and the
// shadow stays aligned with its text.
TSU32 gCTutorialLabel2::TextFormat() const
{
    return static_cast<TSU32>(GetTextAlign().GetValue()) |
           (GetSingleline() ? s_u32LabelSingleLine : s_u32LabelWordBreak);
}

void gCTutorialLabel2::DrawTextPass(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect, TSU32 a_u32Colour)
{
    // The local string keeps the characters alive while DrawTextW reads them. The rectangle is a
    // copy because it is passed by a pointer that allows writing.
    bCUnicodeString const strText = GetText();
    tagRECT               Rect    = a_Rect;
    a_pDevice->DrawTextW(GetLabelFont(), strText.GetText(), -1, &Rect, a_u32Colour, a_u32Colour, TextFormat(), 0,
                         &gCTutorialLabel2::OnDrawToken, this);
}

// Has to run before DrawMainText: it empties the lookups, so that a changed key binding shows at
// this draw, and its passes fill them again for the main pass. The black carries the same alpha as
// the text, so the shadow fades with it.
void gCTutorialLabel2::DrawShadow(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect)
{
    TSU32 const u32Black = static_cast<TSU32>(m_u8Transparency) << 24;
    m_arrKeyLookups.clear(); // a draw looks the bindings up afresh
    for (SLabelShadow const & Shadow : s_arrLabelShadows)
    {
        // Tokens in a shadow pass move the pen but draw no picture and leave no rectangle.
        m_bDrawPass  = false;
        tagRECT Rect = a_Rect;
        Rect.left += Shadow.m_iX;
        Rect.right += Shadow.m_iX;
        Rect.top += Shadow.m_iY;
        Rect.bottom += Shadow.m_iY;
        DrawTextPass(a_pDevice, Rect, u32Black);
    }
}

TSU32 gCTutorialLabel2::DrawMainText(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect)
{
    TSU32 const u32Colour = LabelColour(GetFontColorNormal(), m_u8Transparency);
    // Emptied just before the pass that fills it, so that the count returned covers this text
    // alone.
    ClearTokenRects();
    m_bDrawPass = true;
    DrawTextPass(a_pDevice, a_Rect, u32Colour);
    m_arrKeyLookups.clear();
    return static_cast<TSU32>(m_arrTokenRects.size());
}

void gCTutorialLabel2::DrawTokenTags(eCGuiDevice2 * a_pDevice, tagRECT const &)
{
    TSU32 const u32Colour = LabelColour(m_FontColorToken, m_u8Transparency);
    for (TokenRect const & Token : m_arrTokenRects)
    {
        // The name is centred in the rectangle its picture was drawn in. A local copy is passed,
        // as DrawTextW takes a pointer to a rectangle it may change.
        tagRECT Rect{Token.m_iLeft, Token.m_iTop, Token.m_iRight, Token.m_iBottom};
        a_pDevice->DrawTextW(GetTokenFont(), Token.m_strKeyName.GetText(), -1, &Rect, u32Colour, u32Colour,
                             s_u32LabelKeyFormat, 0, nullptr, nullptr);
    }
}

void gCTutorialLabel2::OnDrawToken(eCSprite * a_pSprite, TSWChar const * a_pToken, TSI32 a_iLength, tagPOINT * a_pPen,
                                   void * a_pContext)
{
    // The label comes back through the context pointer that DrawTextPass handed to the renderer.
    auto *         pLabel  = static_cast<gCTutorialLabel2 *>(a_pContext);
    eCGuiDevice2 * pDevice = eCGuiModule2::GetDevice();
    if (!pLabel || !pDevice || !a_pPen)
        return;
    SKeyLookup const Key = pLabel->LookUpKey(pDevice, a_pToken, a_iLength);
    TokenRect        Token;
    Token.m_iLeft   = a_pPen->x;
    Token.m_iTop    = a_pPen->y;
    Token.m_iRight  = a_pPen->x + Key.m_iWidth;
    Token.m_iBottom = a_pPen->y + Key.m_iHeight;
    // The pen moves before the early return, so that measuring, shadow and main pass lay the line
    // out alike. With the pen at (100, 40) and a picture of 30 by 24, the rectangle is 100 to 130
    // by 40 to 64, and the pen goes on at x = 130.
    a_pPen->x       = Token.m_iRight;
    if (!pLabel->m_bDrawPass || !a_pSprite)
        return;
    eCGuiBitmapProxy2 Picture;
    Picture.SetName(Key.m_strImage);
    if (eCDeferredGuiBitmap2 * pBitmap = Picture.GetBitmap())
    {
        tagRECT const Target{Token.m_iLeft, Token.m_iTop, Token.m_iRight, Token.m_iBottom};
        // White as the tint keeps the picture's own colours, and the alpha on top makes the
        // picture fade with the text.
        pBitmap->Draw(a_pSprite, nullptr, Target, (static_cast<TSU32>(pLabel->m_u8Transparency) << 24) | 0xFFFFFFu,
                      s_u32LabelKeyFlags, 0.0f);
    }
    Token.m_strKeyName = Key.m_strKeyName;
    // Recorded even when no bitmap was found, so the key's name is still written in the room kept
    // for it.
    pLabel->m_arrTokenRects.push_back(std::move(Token));
}

// Returns a copy, since a reference into m_arrKeyLookups could dangle once a later token makes the
// vector grow.
gCTutorialLabel2::SKeyLookup gCTutorialLabel2::LookUpKey(eCGuiDevice2 * a_pDevice, TSWChar const * a_pToken,
                                                         TSI32 a_iLength)
{
    std::size_t const uLength = a_pToken && a_iLength > 0 ? static_cast<std::size_t>(a_iLength) : 0;
    std::u16string    strToken(reinterpret_cast<char16_t const *>(a_pToken), uLength);
    // The whole token is compared, brackets and letter case included, so "<Jump>" and "<jump>"
    // take two entries.
    for (SKeyLookup const & Known : m_arrKeyLookups)
        if (Known.m_strToken == strToken)
            return Known;
    SKeyLookup Key;
    // The picture is as high as the text font, so that it fits into the line. Without a key name
    // it is square.
    Key.m_iHeight    = a_pDevice->CalcFontHeight(GetLabelFont(), 0);
    Key.m_u32Action  = static_cast<TSU32>(gCActionAdmin::GetActionKey(LabelTokenName(a_pToken, a_iLength)));
    Key.m_strKeyName = gCActionAdmin::GetActionKeyTag(Key.m_u32Action, 0);
    Key.m_strImage   = bCString(gCActionAdmin::GetActionKeyImage(Key.m_u32Action, 0));
    Key.m_iWidth     = Key.m_iHeight;
    if (!Key.m_strKeyName.IsEmpty())
    {
        tagRECT       Measure{0, 0, 0, 0};
        IRKGuiFont2 * pTokenFont = GetTokenFont();
        a_pDevice->CalcTextRectW(pTokenFont, Key.m_strKeyName.GetText(), -1, &Measure, s_u32LabelKeyFormat, 0);
        TSI32 const iTokenHeight = a_pDevice->CalcFontHeight(pTokenFont, 0);
        // The width is the name's width plus the difference of the two font heights, but at least
        // the height. With heights 24 and 16, a name 40 wide gives 40 + 8 = 48, while one 10 wide
        // gives 18 and is raised to 24, a square key.
        Key.m_iWidth = std::max(Key.m_iHeight, (Measure.right - Measure.left) + std::abs(Key.m_iHeight - iTokenHeight));
    }
    // A text of many different tokens looks the rest up every time.
    if (m_arrKeyLookups.size() < ms_uMaxKeyLookups)
    {
        Key.m_strToken = std::move(strToken);
        m_arrKeyLookups.push_back(Key);
    }
    return Key;
}

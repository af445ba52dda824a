#ifndef TS_TUTORIALLABEL2_H_INCLUDED
#define TS_TUTORIALLABEL2_H_INCLUDED

// gCTutorialLabel2: the text of the running tutorial event, cross-faded
// over one second of frame time from the old text to a new one, drawn with
// a dark shadow. Tokens "<ActionName>" in the text (any letter case) are
// replaced by the picture of the key or mouse button bound to the action,
// a keyboard key with its name written on it; the bindings are read at
// every draw. The label hides itself in page modes below "VisibleMode".

#include <string>
#include <vector>

#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class eCGuiDevice2;
class eCSprite;

class GAME_EXPORT gCTutorialLabel2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCTutorialLabel2, eCGuiStatic2)

public:
    // One key picture of the last main pass, in screen pixels.
    struct TokenRect
    {
        TSI32           m_iLeft   = 0;
        TSI32           m_iTop    = 0;
        TSI32           m_iRight  = 0;
        TSI32           m_iBottom = 0;
        bCUnicodeString m_strKeyName;
    };

    // Where the fade takes the last frame's length from (seconds); null:
    // the engine timer.
    typedef TSF32 (*FFrameSeconds)();
    static void SetFrameTimeSource(FFrameSeconds a_pfnSource);

    gCTutorialLabel2();
    gCTutorialLabel2(gCTutorialLabel2 const &)             = delete;
    gCTutorialLabel2 & operator=(gCTutorialLabel2 const &) = delete;
    ~gCTutorialLabel2() override;

public:
    // The base first; on its success the fonts, colours, transparency and
    // visible mode of a new label.
    bEResult PostInitializeProperties() override;
    TSBool   OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT  MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    virtual void  DrawFading(void const * a_pDrawRecord);
    virtual void  ClearTokenRects();
    virtual void  DrawShadow(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect);
    virtual TSU32 DrawMainText(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect);
    virtual void  DrawTokenTags(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect);

    // Advances a running fade, else takes a new event text.
    void UpdateText();
    void DrawLabel();
    // The renderer's hook for a token: measures (null sprite) or places
    // and, in the main pass, draws the key picture; moves the pen past it.
    static void OnDrawToken(eCSprite * a_pSprite, TSWChar const * a_pToken, TSI32 a_iLength, tagPOINT * a_pPen,
                            void * a_pContext);

    TSU8                                    GetTransparency() const { return m_u8Transparency; }
    bCByteAlphaColor const &                GetFontColorToken() const { return m_FontColorToken; }
    bCString                                GetFontToken() const;
    void                                    SetFontToken(bCString const & a_strName);
    bTPropertyContainer<gEPageMode> const & GetVisibleMode() const { return m_enuVisibleMode; }
    void                                    SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = a_enuMode; }
    TSF32                                   GetFade() const { return m_fFade; }
    bCUnicodeString const &                 GetCurrentText() const { return m_strText; }
    bCUnicodeString const &                 GetPreviousText() const { return m_strPreviousText; }
    std::vector<TokenRect> const &          GetTokenRects() const { return m_arrTokenRects; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // The running event's text; empty without a tutorial admin.
    virtual bCUnicodeString QueryEventText() const;
    // The fonts of the text and of the key names.
    virtual IRKGuiFont2 * GetLabelFont() const;
    virtual IRKGuiFont2 * GetTokenFont() const;

private:
    // What one token's name gave: its action, the bound key's name and
    // picture, and the picture's size. Kept from the first pass of a draw
    // to the end of its main pass, so that the five passes look the
    // bindings up once.
    struct SKeyLookup
    {
        std::u16string  m_strToken;
        TSU32           m_u32Action = 0;
        bCUnicodeString m_strKeyName;
        bCString        m_strImage;
        TSI32           m_iWidth  = 0;
        TSI32           m_iHeight = 0;
    };
    static constexpr std::size_t ms_uMaxKeyLookups = 64;

    SKeyLookup LookUpKey(eCGuiDevice2 * a_pDevice, TSWChar const * a_pToken, TSI32 a_iLength);
    void       SetTransparencyAnnounced(TSU8 a_u8Alpha);
    TSU32      TextFormat() const;
    void       DrawTextPass(eCGuiDevice2 * a_pDevice, tagRECT const & a_Rect, TSU32 a_u32Colour);

private:
    TSU8                            m_u8Transparency = 255;
    bCByteAlphaColor                m_FontColorToken;
    bTPropertyContainer<gEPageMode> m_enuVisibleMode;
    bCUnicodeString                 m_strText;
    bCUnicodeString                 m_strPreviousText;
    TSF32                           m_fFade     = 1.0f;
    bool                            m_bDrawPass = false;
    std::vector<TokenRect>          m_arrTokenRects;
    std::vector<SKeyLookup>         m_arrKeyLookups;
    eCGuiFontProxy2                 m_TokenFont;
};

#endif

#ifndef TS_LOOTSTATIC2_H_INCLUDED
#define TS_LOOTSTATIC2_H_INCLUDED

// gCLootStatic2: the game log, a column of short lines (an icon and one
// line of text). Lines start at least "ItemDelay" apart, fade in over
// "ItemDelay", stay until "PageDuration" after their start and fade out
// during its last "ItemDelay"; a line that would not fit under the lines
// still shown waits until the newest of them has run out, so the log works
// in pages. Once a line is fully shown its effect starts on the player.
//
// Times are the engine's total milliseconds; a line's age is the signed
// difference to now, so the clock's wrap does not misfire. An "ItemDelay"
// of 0 or less means no fade: full inside the page, nothing after it.

#include "engine/components/gui/resources/font/ts_guifont2.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game_export.h"

class IRKGuiBitmap2;
class IRKGuiDevice2;
class IRKGuiFont2;
class eCEntity;

class GAME_EXPORT gCLootStatic2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCLootStatic2, eCGuiStatic2)

public:
    // One line: it holds a counted reference to its icon and its font, and
    // its own copy of the effect's name.
    struct GAME_EXPORT gSLootEntry
    {
        gSLootEntry();
        gSLootEntry(gSLootEntry const & a_Source);
        gSLootEntry & operator=(gSLootEntry const & a_Source);
        ~gSLootEntry();

        void Set(IRKGuiBitmap2 * a_pIcon, IRKGuiFont2 * a_pFont, bCPoint const & a_IconSize,
                 bCRect const & a_IconBorder, TSU32 a_u32Start, bCUnicodeString const & a_strText,
                 bCFloatAlphaColor const & a_Colour, bCString const & a_strEffect);
        // The larger of the icon with its margins and the font's height.
        TSI32 GetHeight(IRKGuiDevice2 * a_pDevice) const;
        // Draws the icon and the shadowed text faded by the factor; the
        // height used.
        TSI32 Draw(IRKGuiDevice2 * a_pDevice, bCRect const & a_Rect, TSF32 a_fFade) const;

        IRKGuiBitmap2 *   m_pIcon = nullptr;
        IRKGuiFont2 *     m_pFont = nullptr;
        bCPoint           m_IconSize;
        bCRect            m_IconBorder;
        TSU32             m_u32Start = 0;
        bCUnicodeString   m_strText;
        bCFloatAlphaColor m_Colour;
        // Empty once started (or when there is none).
        bCString m_strEffect;
    };

    // Formats of the text and its shadow: single line, centred vertically,
    // not clipped.
    static constexpr TSU32 ms_u32TextFormat = 0x124;
    static constexpr TSU32 ms_u32IconFlags  = 27;

    // The millisecond clock of the log (null: the engine timer's total time).
    typedef TSU32 (*FClock)();
    static void SetClockSource(FClock a_pfnClock);

    gCLootStatic2();
    gCLootStatic2(gCLootStatic2 const &)             = delete;
    gCLootStatic2 & operator=(gCLootStatic2 const &) = delete;
    ~gCLootStatic2() override;

public:
    bEResult     PostInitializeProperties() override;
    TSBool       OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT      MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;
    virtual void OnDrawItem(void const * a_pDrawRecord);
    virtual void OnDestroyWindow();

    // Ignored when null or while the GUI module has no device.
    void AddLine(gSGameLogLine const * a_pLine);
    // The loot line of an item entity and its amount.
    void OnPrintItemLog(eCEntity * a_pItem, TSI32 a_iAmount);
    void RemoveExpiredLines(TSU32 a_u32Now);
    void DrawLines(IRKGuiDevice2 * a_pDevice, bCRect const & a_Rect, TSU32 a_u32Now);
    void ClearLines();
    // The fade of a line of the age (seconds) for the settings.
    static TSF32 CalcFade(TSF32 a_fElapsed, TSF32 a_fPageDuration, TSF32 a_fItemDelay);

    bTObjArray<gSLootEntry> const & GetLines() const { return m_arrLines; }
    // The lines taken since the log was made (dropped requests not
    // counted).
    TSI32 GetReceivedCount() const { return m_iReceived; }

    bCString        GetLargeFont() const { return m_LargeFont.GetName(); }
    void            SetLargeFont(bCString const & a_strName) { m_LargeFont.SetName(a_strName); }
    bCPoint const & GetIconSize() const { return m_IconSize; }
    void            SetIconSize(bCPoint const & a_Size) { m_IconSize = a_Size; }
    bCRect const &  GetIconBorder() const { return m_IconBorder; }
    void            SetIconBorder(bCRect const & a_Border) { m_IconBorder = a_Border; }
    bCPoint const & GetLargeIconSize() const { return m_LargeIconSize; }
    void            SetLargeIconSize(bCPoint const & a_Size) { m_LargeIconSize = a_Size; }
    bCRect const &  GetLargeIconBorder() const { return m_LargeIconBorder; }
    void            SetLargeIconBorder(bCRect const & a_Border) { m_LargeIconBorder = a_Border; }
    TSF32           GetPageDuration() const { return m_fPageDuration; }
    void            SetPageDuration(TSF32 a_fSeconds) { m_fPageDuration = a_fSeconds; }
    TSF32           GetItemDelay() const { return m_fItemDelay; }
    void            SetItemDelay(TSF32 a_fSeconds) { m_fItemDelay = a_fSeconds; }
    bTPropertyContainer<gEPageMode> const & GetVisibleMode() const { return m_enuVisibleMode; }
    void                                    SetVisibleMode(gEPageMode a_enuMode) { m_enuVisibleMode = a_enuMode; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    // Starts a fully shown line's effect on the player.
    virtual void StartLineEffect(bCString const & a_strEffect);

private:
    TSI64 PageMilliseconds() const;
    TSI64 DelayMilliseconds() const;

private:
    eCGuiFontProxy2                 m_LargeFont;
    bCPoint                         m_IconSize;
    bCRect                          m_IconBorder;
    bCPoint                         m_LargeIconSize;
    bCRect                          m_LargeIconBorder;
    TSF32                           m_fPageDuration = 5.0f;
    TSF32                           m_fItemDelay    = 0.2f;
    bTPropertyContainer<gEPageMode> m_enuVisibleMode;
    bTObjArray<gSLootEntry>         m_arrLines;
    TSI32                           m_iReceived = 0;
};

#endif

#ifndef TS_CREDITSLABEL2_H_INCLUDED
#define TS_CREDITSLABEL2_H_INCLUDED

// gCCreditsLabel2: the closing credits. When its page is shown the control
// reads its UTF-16 text file once into positioned text and image pieces,
// then scrolls them upward at ScrollSpeed pixels per second on every paint.
// Tags choose fonts, colours, justification, images and spacing and place
// timed events (the music module's overlay music, tracks of the control's
// own play list). The roll ends once the text has scrolled in, the
// PostScrollDelay has passed and the play list is silent, or when the page
// is hidden.
//
// The file, line by line (line end U+000A; U+000D ignored; a U+FEFF at the
// start of a line dropped):
// - An empty line adds one line of the control's font.
// - "/*" to the next "*/" is a comment ("/*/" is one already), running to
//   the end of the line without its end. A line that is then empty, or
//   holds unequal numbers of '[' and ']', is skipped.
// - Text between tags is drawn. A tag is '[' name ('=' or '\') value ']';
//   the last separator counts. Tags: font, color (AARRGGBB, only 0-9 and
//   A-F count), format (left, center, right, justify), image, space (a
//   number of pixels, or "page"), track, music. A tag without separator is
//   ignored with its text; a separator outside a tag is text.
//
// What a reader may rely on with a hostile file: a line longer than
// ms_iMaxLineLength characters, or more than ms_iMaxPieces elements or
// events, ends the reading there with one log line; the pieces read so far
// stay. An odd final byte is ignored. A colour shorter than eight digits
// counts the missing ones as 0; an unknown format keeps the current one; in
// justify mode a space inside a tag belongs to the tag.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/kernel/ts_unicodestring.h"
#include "bedrock/math/ts_rect.h"
#include "bedrock/propertysystem/types/ts_propertytypename.h"
#include "engine/components/gui/resources/window/ts_guistatic2.h"
#include "engine/core/ts_scriptproxy.h"
#include "game/hud/ts_playlist.h"
#include "game_export.h"

class bCIStream;
class eCArchiveFile;
class IRKGuiBitmap2;
class IRKGuiDevice2;
class IRKGuiFont2;

enum gEScrollStart : TSI32
{
    gEScrollStart_Top    = 0,
    gEScrollStart_Bottom = 1
};
TS_DECLARE_PROPERTY_ENUM(gEScrollStart)

enum gECreditsElement : TSI32
{
    gECreditsElement_Text  = 0,
    gECreditsElement_Image = 1
};

enum gECreditsEvent : TSI32
{
    gECreditsEvent_Music = 0,
    gECreditsEvent_Track = 1
};

enum gECreditsFormat : TSI32
{
    gECreditsFormat_Left    = 1,
    gECreditsFormat_Center  = 2,
    gECreditsFormat_Right   = 3,
    gECreditsFormat_Justify = 4
};

class GAME_EXPORT gCCreditsLabel2 : public eCGuiStatic2
{
    TS_DECLARE_PROPERTYOBJECT(gCCreditsLabel2, eCGuiStatic2)

public:
    // The page holding the control was shown / hidden.
    static constexpr TSI32 ms_iPageShown     = 32825;
    static constexpr TSI32 ms_iPageHidden    = 32826;
    static constexpr TSI32 ms_iMaxLineLength = 65536;
    static constexpr TSI32 ms_iMaxPieces     = 100000;

    struct gSCreditsElement
    {
        TSI32           m_iKind = -1; // a gECreditsElement
        bCUnicodeString m_strText;    // the run's characters, or the image's name
        bCString        m_strFont;    // empty: the control's font
        TSU32           m_u32Color = 0;
        bCRect          m_Rect{0, 0, 0, 0}; // content coordinates
    };

    struct gSCreditsEvent
    {
        TSI32    m_iKind = -1; // a gECreditsEvent
        bCString m_strName;
        TSU32    m_u32Position = 0;
        bool     m_bFired      = false;
    };

    // The timer after the text has scrolled in.
    enum ETimerState : TSI32
    {
        ETimerState_Idle    = 0,
        ETimerState_Running = 1,
        ETimerState_Elapsed = 2
    };

public:
    gCCreditsLabel2();
    ~gCCreditsLabel2() override;
    gCCreditsLabel2(gCCreditsLabel2 const &)             = delete;
    gCCreditsLabel2 & operator=(gCCreditsLabel2 const &) = delete;

public:
    bEResult PostInitializeProperties() override;
    // Shown: read TextFile (when it opens), then Play. Hidden: Stop, then
    // free the layout. Both go on to the other windows (false).
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    TSBool  PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    virtual void OnPaintBackground(IRKGuiDevice2 * a_pDevice, bCRect const & a_Window, bCRect const & a_Client);
    virtual void OnPaintCredits(IRKGuiDevice2 * a_pDevice, bCRect const & a_Window, bCRect const & a_Client);
    virtual void ClearCredits();

    // Builds the layout from the open file and closes it.
    void ReadCredits(eCArchiveFile & a_File);
    // Builds the layout from the stream's remaining bytes.
    void ReadCredits(bCIStream & a_Stream);
    bool Play();
    bool Update(TSF32 a_fSeconds);
    void Stop();

    // The pieces of one line, from a_iFirst on, to their place; the index of
    // the last element (a_iFirst - 1 when there is none to move).
    static TSI32 ArrangeLine(bTObjArray<gSCreditsElement> & a_arrElements, TSI32 a_iFirst, gECreditsFormat a_enuFormat,
                             TSI32 a_iY, TSI32 a_iWidth, bCRect const & a_LineBox);
    // Eight characters AARRGGBB; only 0-9 and A-F count, the rest (and
    // missing ones) as 0.
    static TSU32 ReadColor(std::u16string_view a_strValue);

public:
    bool          GetEnableFading() const { return m_bEnableFading; }
    void          SetEnableFading(bool a_bOn) { m_bEnableFading = a_bOn; }
    TSF32         GetScrollSpeed() const { return m_fScrollSpeed; }
    void          SetScrollSpeed(TSF32 a_fSpeed) { m_fScrollSpeed = a_fSpeed; }
    TSF32         GetPostScrollDelay() const { return m_fPostScrollDelay; }
    void          SetPostScrollDelay(TSF32 a_fDelay) { m_fPostScrollDelay = a_fDelay; }
    TSF32         GetTrackTransitionTime() const { return m_PlayList.GetTransition(); }
    void          SetTrackTransitionTime(TSF32 const & a_fTime) { m_PlayList.SetTransition(a_fTime); }
    bCString      GetTextFile() const { return m_strTextFile; }
    void          SetTextFile(bCString const & a_strName) { m_strTextFile = a_strName; }
    gEScrollStart GetScrollStart() const { return m_enuScrollStart; }
    void          SetScrollStart(gEScrollStart a_enuStart) { m_enuScrollStart = a_enuStart; }

    eCScriptProxyScript & AccessOnPlay() { return m_OnPlay; }
    eCScriptProxyScript & AccessOnScroll() { return m_OnScroll; }
    eCScriptProxyScript & AccessOnStop() { return m_OnStop; }
    eCScriptProxyScript & AccessCanPlayAudio() { return m_CanPlayAudio; }

    TSF32                                GetRollTime() const { return m_fRollTime; }
    bool                                 IsRolling() const { return m_fRollTime > 0.0f; }
    TSI32                                GetContentHeight() const { return m_iContentHeight; }
    TSU32                                GetScrollOffset() const { return m_u32ScrollOffset; }
    bTObjArray<gSCreditsElement> const & GetElements() const { return m_arrElements; }
    bTObjArray<gSCreditsEvent> const &   GetEvents() const { return m_arrEvents; }
    ETimerState                          GetTimerState() const { return m_enuTimerState; }
    gCPlayList &                         AccessPlayList() { return m_PlayList; }

protected:
    // The device the layout is measured on and the paint draws with; the
    // GUI module's by default.
    virtual IRKGuiDevice2 * GetCreditsDevice() const;
    // The font of the name (the control's own for an empty name); null when
    // the device does not know it.
    virtual IRKGuiFont2 * FindCreditsFont(bCString const & a_strName);
    // The bitmap of the name with its size; null when it cannot be found or
    // measured.
    virtual IRKGuiBitmap2 * FindCreditsImage(bCString const & a_strName, bCPoint * a_pSize);
    // The area the text is laid out in; the client rectangle by default.
    virtual bCRect GetCreditsArea() const;

private:
    struct SReader;
    void SetDefaults();
    void ReleaseResources();

private:
    bool                               m_bEnableFading    = false;
    TSF32                              m_fScrollSpeed     = 0.0f;
    TSF32                              m_fPostScrollDelay = 0.0f;
    eCScriptProxyScript                m_OnPlay;
    eCScriptProxyScript                m_OnScroll;
    eCScriptProxyScript                m_OnStop;
    eCScriptProxyScript                m_CanPlayAudio;
    bTPropertyContainer<gEScrollStart> m_enuScrollStart;
    bCString                           m_strTextFile;
    TSF32                              m_fRollTime       = 0.0f;
    TSI32                              m_iContentHeight  = 0;
    TSU32                              m_u32ScrollOffset = 0;
    bTObjArray<gSCreditsElement>       m_arrElements;
    bTObjArray<gSCreditsEvent>         m_arrEvents;
    ETimerState                        m_enuTimerState  = ETimerState_Idle;
    TSF32                              m_fTimerElapsed  = 0.0f;
    TSF32                              m_fTimerDuration = 0.0f;
    gCPlayList                         m_PlayList;
    // Fonts and bitmaps looked up by name, each with one reference.
    std::vector<std::pair<bCString, IRKGuiFont2 *>>   m_arrFonts;
    std::vector<std::pair<bCString, IRKGuiBitmap2 *>> m_arrImages;
};

#endif

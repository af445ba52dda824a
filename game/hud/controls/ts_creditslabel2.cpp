/*
 * Turns tagged UTF-16 text into placed pieces and position-bound events, then rolls and draws them
 * from the window's paint message. ReadCredits splits the bytes into lines, and SReader appends to
 * m_arrElements and m_arrEvents while m_iContentHeight grows. Play starts the roll, Update derives
 * m_u32ScrollOffset from the elapsed time and fires the events it has passed, and OnPaintCredits
 * shifts the stored rectangles by that offset. Reading has to come before Play, which refuses an
 * empty layout. A roll time above zero is what marks the roll as running.
 */
#include "game/hud/controls/ts_creditslabel2.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "bedrock/kernel/ts_messageadmin.h"
#include "bedrock/kernel/ts_stream.h"
#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "engine/components/gui/resources/ts_guiinterfaces2.h"
#include "engine/components/gui/ts_guidevice2.h"
#include "engine/components/gui/ts_guimodule2.h"
#include "engine/core/ts_timer.h"
#include "engine/io/archivesystem/ts_archivefile.h"
#include "engine/io/archivesystem/ts_archivemanager.h"
#include "game/admin/ts_gameoptions.h"
#include "panelkit/ts_guidevice.h"
#include "winframe/ts_gui.h"
#include "winframe/ts_wnd.h"

namespace
{
    // The first value is used both to measure a run in AddText and to draw it. The second adds the
    // bit 0x08 for pieces that are cut off at the top edge.
    constexpr TSU32 s_u32CreditsFormatSingleLine = 0x20;
    constexpr TSU32 s_u32CreditsFormatBottomLine = 0x28;
    constexpr TSU32 s_u32CreditsImageBottom      = 8;

    void CreditsLog(char const * a_pcText)
    {
        bCMessageAdmin::GetInstance().OnMessage(static_cast<bEMessageTypes>(2), a_pcText, nullptr, nullptr, 0,
                                                __LINE__);
    }

    // Case-insensitive ASCII comparison of a UTF-16 text with a keyword.
    bool CreditsIsKeyword(std::u16string_view a_strText, char const * a_pcKeyword)
    {
        // Lower case is applied to the text alone, so the keyword must be given in lower case:
        // "FONT" matches "font", but a keyword "Font" would match nothing.
        std::size_t i = 0;
        for (; a_pcKeyword[i]; ++i)
        {
            if (i >= a_strText.size())
                return false;
            char16_t c = a_strText[i];
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c - u'A' + u'a');
            if (c != static_cast<char16_t>(a_pcKeyword[i]))
                return false;
        }
        // The keyword has ended here; text left over means no match, so "fonts" is not "font".
        return i == a_strText.size();
    }

    bCString CreditsNarrow(std::u16string_view a_strText)
    {
        // The length is passed along because the view points into a longer line and has no
        // terminator of its own.
        return bCString(bCUnicodeString(a_strText.data(), static_cast<TSI32>(a_strText.size())));
    }

    // The voice language, registered with its default on first use.
    bCString CreditsVoiceLanguage()
    {
        static gSStringOption const s_Option("/Game/Language/VoiceLanguage", "German");
        return s_Option.Get();
    }

    // A whole number as from_chars reads it from the start; 0 when none.
    TSI64 CreditsNumber(std::u16string_view a_strText)
    {
        // "12px" gives 12 and "-5" gives -5, while " 12", "+5" and a number too large for 64 bits
        // give 0.
        std::string strDigits;
        for (char16_t c : a_strText)
        {
            // Stopping here keeps the cast below from making digits out of other characters:
            // U+0135 cut to one byte would be '5'.
            if (c > 0x7F)
                break;
            strDigits += static_cast<char>(c);
        }
        TSI64      iValue = 0;
        auto const Result = std::from_chars(strDigits.data(), strDigits.data() + strDigits.size(), iValue);
        return Result.ec == std::errc() ? iValue : 0;
    }

    // Callers add in 64 bits and narrow here, so a very long text stops at 2147483647 instead of
    // wrapping to a negative height.
    TSI32 CreditsClampHeight(TSI64 a_iHeight)
    {
        return static_cast<TSI32>(
            std::clamp<TSI64>(a_iHeight, std::numeric_limits<TSI32>::min(), std::numeric_limits<TSI32>::max()));
    }
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCCreditsLabel2, eCGuiStatic2)
{
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_bEnableFading, "EnableFading", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_fScrollSpeed, "ScrollSpeed", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_fPostScrollDelay, "PostScrollDelay", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_OnPlay, "OnPlay", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_OnScroll, "OnScroll", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_OnStop, "OnStop", "", "", bEPropertyType_Category, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_CanPlayAudio, "CanPlayAudio", "", "", bEPropertyType_Category, 0);
    // The value is held by m_PlayList and not by a field of the control, so it goes through the
    // accessor pair.
    TS_PROPERTY_FUNC(gCCreditsLabel2, GetTrackTransitionTime, SetTrackTransitionTime, "TrackTransitionTime", "", "",
                     bEPropertyType_Default, 0);
    TS_PROPERTY_FUNC(gCCreditsLabel2, GetTextFile, SetTextFile, "TextFile", "", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCCreditsLabel2, m_enuScrollStart, "ScrollStart", "", "", bEPropertyType_Category, 0)
        .AddEnumValue("gEScrollStart_Top", gEScrollStart_Top)
        .AddEnumValue("gEScrollStart_Bottom", gEScrollStart_Bottom);
}

// The defaults from the start too, so that a label made without the class
// registry holds what a registered one does.
gCCreditsLabel2::gCCreditsLabel2()
{
    SetDefaults();
}

gCCreditsLabel2::~gCCreditsLabel2()
{
    // The cached fonts and bitmaps are given back here and not in ClearCredits, so they outlast
    // the hiding and showing of the page.
    ReleaseResources();
}

bEResult gCCreditsLabel2::PostInitializeProperties()
{
    bEResult const enuResult = eCGuiStatic2::PostInitializeProperties();
    // SetDefaults also sets the inherited font and font colour, so it waits until the base class
    // has finished its own properties, and is left out when that failed.
    if (enuResult == bEResult_Ok)
        SetDefaults();
    return enuResult;
}

void gCCreditsLabel2::SetDefaults()
{
    m_bEnableFading    = true;
    m_fScrollSpeed     = 35.0f;
    m_fPostScrollDelay = 5.0f;
    m_PlayList.SetTransition(2.0f);
    m_strTextFile    = bCString("Kalder Credits.txt");
    m_enuScrollStart = gEScrollStart_Bottom;
    SetFont(bCString("fnt_medium"));
    SetFontColorNormal(bCByteAlphaColor(66, 48, 0, 255));
}

TSBool gCCreditsLabel2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    if (a_iID == ms_iPageShown)
    {
        // When the file cannot be found or opened, nothing is read. After a hidden page the layout
        // is then still empty and Play does nothing.
        eCArchiveFile File;
        if (eCArchiveManager::GetInstance().GetFile(m_strTextFile, File) && File.Open(bEArchiveFileAccessMode_Read))
            ReadCredits(File);
        Play();
        return TSFalse;
    }
    if (a_iID == ms_iPageHidden)
    {
        // Stopping first lets the OnStop script run while the layout still exists.
        Stop();
        ClearCredits();
        return TSFalse;
    }
    return eCGuiStatic2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
}

TSBool gCCreditsLabel2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // Takes one bit out of the extended style and leaves the others as they came.
    a_Record.dwExStyle &= ~0x20u;
    return TSTrue;
}

LRESULT gCCreditsLabel2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // Painting is what drives the roll: each paint advances it by the last frame's duration, and
    // without paints it stands still.
    if (a_u32Message == 15)
    {
        bCRect Window(0, 0, 0, 0);
        // Both rectangles must be in screen coordinates before drawing. Without a window, Window
        // stays empty and Client is not converted.
        bCRect Client = GetClientRect();
        if (CFXWnd * pWnd = GetWnd())
        {
            pWnd->GetWindowRect(Window);
            pWnd->ClientToScreen(Client);
        }
        IRKGuiDevice2 * pDevice = GetCreditsDevice();
        TSF32 const     fFrame  = eCTimer::GetInstance().GetLastFrameTimeInSeconds();
        OnPaintBackground(pDevice, Window, Client);
        // False means that no roll is running or that the OnScroll script held it back; then the
        // background is drawn alone.
        if (Update(fFrame))
            OnPaintCredits(pDevice, Window, Client);
        return 0;
    }
    if (a_u32Message == 2)
    {
        ClearCredits();
        return 0;
    }
    return eCGuiStatic2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
}

IRKGuiDevice2 * gCCreditsLabel2::GetCreditsDevice() const
{
    return eCGuiModule2::GetDevice();
}

IRKGuiFont2 * gCCreditsLabel2::FindCreditsFont(bCString const & a_strName)
{
    // The control's own font is not entered in m_arrFonts, so ReleaseResources does not release a
    // reference that was never taken for the list.
    if (a_strName.IsEmpty())
        return GetResolvedFont();
    for (auto const & Entry : m_arrFonts)
        if (Entry.first == a_strName)
            return Entry.second;
    IRKGuiDevice2 * pDevice = GetCreditsDevice();
    IRKGuiFont2 *   pFont   = pDevice ? pDevice->LoadFontA(a_strName.GetText(), nullptr) : nullptr;
    // A null result is stored as well, so an unknown name is looked up on the device once and not
    // again on each paint.
    m_arrFonts.emplace_back(a_strName, pFont);
    return pFont;
}

IRKGuiBitmap2 * gCCreditsLabel2::FindCreditsImage(bCString const & a_strName, bCPoint * a_pSize)
{
    IRKGuiBitmap2 * pBitmap = nullptr;
    // Tells a name that was cached as null from one that has not been looked up yet; the pointer
    // alone cannot.
    bool            bFound  = false;
    for (auto const & Entry : m_arrImages)
        if (Entry.first == a_strName)
        {
            pBitmap = Entry.second;
            bFound  = true;
            break;
        }
    if (!bFound)
    {
        IRKGuiDevice2 * pDevice = GetCreditsDevice();
        pBitmap                 = pDevice ? pDevice->LoadBitmapA(a_strName.GetText(), nullptr) : nullptr;
        m_arrImages.emplace_back(a_strName, pBitmap);
    }
    // The cast of a null pointer gives null, so a failed load ends in the same return as a bitmap
    // that cannot be measured. In both cases *a_pSize is left untouched.
    auto const * pEngine = dynamic_cast<eIGuiBitmap2 const *>(pBitmap);
    tagRECT      Rect{};
    if (!pEngine || !pEngine->GetBitmapRect(Rect) || Rect.right <= Rect.left || Rect.bottom <= Rect.top)
        return nullptr;
    if (a_pSize)
        *a_pSize = bCPoint(Rect.right - Rect.left, Rect.bottom - Rect.top);
    return pBitmap;
}

bCRect gCCreditsLabel2::GetCreditsArea() const
{
    return GetClientRect();
}

void gCCreditsLabel2::ReleaseResources()
{
    for (auto & Entry : m_arrFonts)
        if (Entry.second)
            Entry.second->Release();
    // Emptied together with the release, so that a later lookup cannot hand out a pointer whose
    // reference is gone.
    m_arrFonts.clear();
    for (auto & Entry : m_arrImages)
        if (Entry.second)
            Entry.second->Release();
    m_arrImages.clear();
}

void gCCreditsLabel2::ClearCredits()
{
    // The content height and scroll offset keep their values; ReadCredits resets the first and
    // Play the second.
    m_arrElements.RemoveAll();
    m_arrEvents.RemoveAll();
}

// --- reading ------------------------------------------------------------------------------------

struct gCCreditsLabel2::SReader
{
    // State of a single reading, written straight into the label's arrays. Pieces of the current
    // line are collected side by side at height 0, and EndLine then moves them to their final
    // place.
    gCCreditsLabel2 & m_Label;
    IRKGuiDevice2 *   m_pDevice;
    TSI32             m_iWidth;
    TSI32             m_iPageHeight;
    // Index of the last piece that has its final place; the pieces after it belong to the open
    // line. The start value -1 relies on an empty element array.
    TSI32             m_iLastArranged = -1;
    // Extent of the open line: its right edge is where the next piece begins, its bottom the
    // tallest piece so far.
    bCRect            m_LineBox{0, 0, 0, 0};
    gECreditsFormat   m_enuFormat = gECreditsFormat_Left;
    // Font, colour and format carry over from line to line until another tag changes them.
    bCString          m_strFont;
    // Must stay declared before m_u32NormalColor, which the constructor initialises from it;
    // members are initialised in order of declaration.
    TSU32             m_u32Color;
    TSU32             m_u32NormalColor;
    bool              m_bFull = false;

    SReader(gCCreditsLabel2 & a_Label, IRKGuiDevice2 * a_pDevice)
        : m_Label(a_Label), m_pDevice(a_pDevice), m_strFont(a_Label.GetFont()),
          m_u32Color(a_Label.GetFontColorNormal().GetColor_ARGB_8888()), m_u32NormalColor(m_u32Color)
    {
        bCRect const Area = a_Label.GetCreditsArea();
        m_iWidth          = Area.GetWidth();
        m_iPageHeight     = Area.GetHeight();
    }

    // Asked before a piece or event is added. Either list reaching its limit closes both, and
    // m_bFull then stays set, which keeps the log to one message.
    bool Room()
    {
        if (m_bFull)
            return false;
        if (m_Label.m_arrElements.GetCount() < ms_iMaxPieces && m_Label.m_arrEvents.GetCount() < ms_iMaxPieces)
            return true;
        m_bFull = true;
        CreditsLog("credits: too many pieces, the rest of the text file is left out");
        return false;
    }

    // A text of 40 x 16 followed by an image of 30 x 24 gives the spans 0 to 40 and 40 to 70 and a
    // line box of 70 x 24. The tops stay at 0 until ArrangeLine.
    void Place(gSCreditsElement && a_Element, TSI32 a_iWidth, TSI32 a_iHeight)
    {
        a_Element.m_Rect = bCRect(m_LineBox.GetRight(), 0, m_LineBox.GetRight() + a_iWidth, a_iHeight);
        m_LineBox.SetRight(m_LineBox.GetRight() + a_iWidth);
        m_LineBox.SetBottom(std::max(m_LineBox.GetBottom(), a_iHeight));
        m_Label.m_arrElements.Add(std::move(a_Element));
    }

    void AddText(std::u16string_view a_strRun)
    {
        // An empty run, as between two adjoining tags, is dropped before Room is asked and costs
        // no piece.
        if (a_strRun.empty() || !Room())
            return;
        gSCreditsElement Element;
        Element.m_iKind    = gECreditsElement_Text;
        Element.m_strText  = bCUnicodeString(a_strRun.data(), static_cast<TSI32>(a_strRun.size()));
        Element.m_strFont  = m_strFont;
        Element.m_u32Color = m_u32Color;
        tagRECT       Rect{};
        TSI32         iResult = 0;
        IRKGuiFont2 * pFont   = m_Label.FindCreditsFont(m_strFont);
        if (pFont && m_pDevice)
            iResult = m_pDevice->CalcTextRectW(pFont, a_strRun.data(), static_cast<TSI32>(a_strRun.size()), &Rect,
                                               s_u32CreditsFormatSingleLine, 0);
        if (!pFont || iResult <= 0)
        {
            // An unknown font, or one that measures nothing, falls back to the control's own.
            // Clearing the name makes the paint choose the same font that is measured here.
            Element.m_strFont.Clear();
            Rect = tagRECT{};
            if (m_pDevice)
                m_pDevice->CalcTextRectW(m_Label.FindCreditsFont(bCString()), a_strRun.data(),
                                         static_cast<TSI32>(a_strRun.size()), &Rect, s_u32CreditsFormatSingleLine, 0);
        }
        Place(std::move(Element), std::max<TSI32>(0, Rect.right - Rect.left),
              std::max<TSI32>(0, Rect.bottom - Rect.top));
    }

    void AddImage(bCString const & a_strName)
    {
        if (a_strName.IsEmpty() || !Room())
            return;
        bCPoint Size(0, 0);
        // An image that is not available adds no piece, so its neighbours close up without a gap.
        if (!m_Label.FindCreditsImage(a_strName, &Size))
            return;
        gSCreditsElement Element;
        Element.m_iKind    = gECreditsElement_Image;
        Element.m_strText  = a_strName.GetUnicodeText();
        Element.m_u32Color = m_u32Color;
        Place(std::move(Element), Size.GetX(), Size.GetY());
    }

    void AddEvent(gECreditsEvent a_enuKind, bCString const & a_strName)
    {
        if (!Room())
            return;
        gSCreditsEvent Event;
        Event.m_iKind       = a_enuKind;
        Event.m_strName     = a_strName;
        // The open line is not yet part of the height, so the event gets the line's top wherever
        // the tag stands in it. After three lines of 20 pixels, a tag in the fourth is placed at
        // 60.
        Event.m_u32Position = static_cast<TSU32>(m_Label.m_iContentHeight);
        m_Label.m_arrEvents.Add(std::move(Event));
    }

    void EndLine()
    {
        // The line is placed before its height is added, because the height so far is its top
        // edge. With no pieces waiting, the index stays as it is and the empty box adds 0.
        m_iLastArranged = ArrangeLine(m_Label.m_arrElements, m_iLastArranged + 1, m_enuFormat, m_Label.m_iContentHeight,
                                      m_iWidth, m_LineBox);
        m_Label.m_iContentHeight =
            CreditsClampHeight(static_cast<TSI64>(m_Label.m_iContentHeight) + m_LineBox.GetHeight());
        m_LineBox = bCRect(0, 0, 0, 0);
    }

    void AddHeight(TSI64 a_iPixels)
    {
        m_Label.m_iContentHeight = CreditsClampHeight(static_cast<TSI64>(m_Label.m_iContentHeight) + a_iPixels);
    }

    void RunTag(std::u16string_view a_strName, std::u16string_view a_strValue)
    {
        if (CreditsIsKeyword(a_strName, "font"))
            m_strFont = a_strValue.empty() ? m_Label.GetFont() : CreditsNarrow(a_strValue);
        else if (CreditsIsKeyword(a_strName, "color"))
            m_u32Color = a_strValue.empty() ? m_u32NormalColor : ReadColor(a_strValue);
        else if (CreditsIsKeyword(a_strName, "format"))
        {
            gECreditsFormat enuFormat = m_enuFormat;
            if (a_strValue.empty() || CreditsIsKeyword(a_strValue, "left"))
                enuFormat = gECreditsFormat_Left;
            else if (CreditsIsKeyword(a_strValue, "center"))
                enuFormat = gECreditsFormat_Center;
            else if (CreditsIsKeyword(a_strValue, "right"))
                enuFormat = gECreditsFormat_Right;
            else if (CreditsIsKeyword(a_strValue, "justify"))
                enuFormat = gECreditsFormat_Justify;
            if (enuFormat != m_enuFormat)
            {
                // Ends the line while the old format is still set, so pieces before the tag keep
                // it and text after the tag begins on a new line. At the start of a line this
                // costs no height.
                EndLine();
                m_enuFormat = enuFormat;
            }
        }
        else if (CreditsIsKeyword(a_strName, "image"))
            AddImage(CreditsNarrow(a_strValue));
        else if (CreditsIsKeyword(a_strName, "space"))
        {
            if (a_strValue.empty())
                return;
            // The text before the tag is finished first, so that the gap falls below it. A value
            // that is no positive number adds 0 but still ends the line.
            EndLine();
            if (CreditsIsKeyword(a_strValue, "page"))
                AddHeight(m_iPageHeight);
            else
                AddHeight(std::max<TSI64>(0, CreditsNumber(a_strValue)));
        }
        else if (CreditsIsKeyword(a_strName, "track"))
        {
            // A track without a name is dropped here, whereas a music tag without one is kept,
            // since Update takes it as the order to stop the music.
            if (a_strValue.empty())
                return;
            std::string       strName(CreditsNarrow(a_strValue).GetText());
            std::string const strLanguage(CreditsVoiceLanguage().GetText());
            std::string const strMark("'Language'");
            // With the language "German", "Roll_'Language'" becomes "Roll_German". The search goes
            // on behind the inserted text, so a language that itself contained the mark could not
            // keep the loop running.
            for (std::size_t iAt = strName.find(strMark); iAt != std::string::npos;
                 iAt             = strName.find(strMark, iAt + strLanguage.size()))
                strName.replace(iAt, strMark.size(), strLanguage);
            AddEvent(gECreditsEvent_Track, bCString(strName.c_str()));
        }
        else if (CreditsIsKeyword(a_strName, "music"))
            AddEvent(gECreditsEvent_Music, CreditsNarrow(a_strValue));
    }

    // One line without its line end and carriage returns.
    void ReadLine(std::u16string & a_strLine)
    {
        // Tested before marks and comments are removed, so a line that merely becomes empty
        // through their removal adds no height.
        if (a_strLine.empty())
        {
            AddHeight(m_pDevice ? m_pDevice->CalcFontHeight(m_Label.FindCreditsFont(bCString()), 0) : 0);
            return;
        }
        if (a_strLine.front() == u'\xFEFF')
            a_strLine.erase(0, 1);
        for (std::size_t iStart = a_strLine.find(u"/*"); iStart != std::u16string::npos;
             iStart             = a_strLine.find(u"/*", iStart))
        {
            std::size_t const iEnd = a_strLine.find(u"*/", iStart);
            a_strLine.erase(iStart, iEnd == std::u16string::npos ? std::u16string::npos : iEnd + 2 - iStart);
        }
        if (a_strLine.empty() || std::count(a_strLine.begin(), a_strLine.end(), u'[') !=
                                     std::count(a_strLine.begin(), a_strLine.end(), u']'))
            return;

        // The view stays valid because the string is not changed from here on. For "[font=x]Hi"
        // the tag opens at 0 with its separator at 5, giving "font" and "x"; the run then starts
        // at 8 and yields "Hi".
        std::u16string_view const strLine(a_strLine);
        std::size_t               iRun = 0;
        std::size_t               iTag = std::u16string::npos; // the '[' of the open tag
        std::size_t               iSep = std::u16string::npos; // its last separator
        // Runs one step past the last character so that the final run is added by the same branch
        // as the others.
        for (std::size_t i = 0; i <= strLine.size(); ++i)
        {
            bool const     bEnd = i == strLine.size();
            char16_t const c    = bEnd ? u'\0' : strLine[i];
            if (iTag != std::u16string::npos && !bEnd)
            {
                if (c == u'=' || c == u'\\')
                    iSep = i;
                else if (c == u'[')
                    iTag = i, iSep = std::u16string::npos;
                else if (c == u']')
                {
                    // The name ends at the last separator, so with "a=b=c" the name is "a=b" and
                    // the value "c".
                    if (iSep != std::u16string::npos)
                        RunTag(strLine.substr(iTag + 1, iSep - iTag - 1), strLine.substr(iSep + 1, i - iSep - 1));
                    iTag = iSep = std::u16string::npos;
                    iRun        = i + 1;
                }
                continue;
            }
            // In justify mode each word becomes a piece of its own and the space is dropped, as
            // ArrangeLine puts the gaps in. A ']' outside a tag also splits the text and is not
            // drawn.
            if (bEnd || c == u'[' || c == u']' || (c == u' ' && m_enuFormat == gECreditsFormat_Justify))
            {
                AddText(strLine.substr(iRun, i - iRun));
                iRun = i + 1;
                if (c == u'[' && !bEnd)
                    iTag = i;
            }
            if (m_bFull)
                return;
        }
        EndLine();
    }
};

TSU32 gCCreditsLabel2::ReadColor(std::u16string_view a_strValue)
{
    // Digits are taken from the left, so the missing ones are the last: "80FF" gives 0x80FF0000. A
    // lower case letter counts as 0, and characters after the eighth are not looked at.
    TSU32 u32Color = 0;
    for (std::size_t i = 0; i < 8; ++i)
    {
        char16_t const c      = i < a_strValue.size() ? a_strValue[i] : u'0';
        TSU32          uDigit = 0;
        if (c >= u'0' && c <= u'9')
            uDigit = static_cast<TSU32>(c - u'0');
        else if (c >= u'A' && c <= u'F')
            uDigit = static_cast<TSU32>(c - u'A' + 10);
        u32Color = (u32Color << 4) | uDigit;
    }
    return u32Color;
}

TSI32 gCCreditsLabel2::ArrangeLine(bTObjArray<gSCreditsElement> & a_arrElements, TSI32 a_iFirst,
                                   gECreditsFormat a_enuFormat, TSI32 a_iY, TSI32 a_iWidth, bCRect const & a_LineBox)
{
    TSI32 const iCount = a_arrElements.GetCount();
    if (a_iFirst >= iCount)
        return a_iFirst - 1;
    TSI32 const iW     = a_LineBox.GetWidth();
    TSI32 const iH     = a_LineBox.GetHeight();
    TSI32 const iN     = iCount - a_iFirst;
    TSI32       iShift = 0;
    TSI32       iGap   = 0;
    // For an area 400 wide and a line of 100, centring shifts by 150 and right alignment by 300.
    // Justifying three pieces gives gaps of 300 / 4 = 75, with one before the first piece and one
    // after the last.
    switch (a_enuFormat)
    {
    case gECreditsFormat_Center:
        iShift = (a_iWidth - iW) / 2;
        break;
    case gECreditsFormat_Right:
        iShift = a_iWidth - iW;
        break;
    case gECreditsFormat_Justify:
        iGap = (a_iWidth - iW) / (iN + 1);
        break;
    default:
        break;
    }
    for (TSI32 i = a_iFirst; i < iCount; ++i)
    {
        bCRect &    Rect = a_arrElements[i].m_Rect;
        // The pieces already stand side by side, so each further one needs one more gap: 75, 150
        // and 225 in the case above.
        TSI32 const iDx  = a_enuFormat == gECreditsFormat_Justify ? (i - a_iFirst + 1) * iGap : iShift;
        // Centres each piece in the height of the line: one of 16 in a line of 24 starts 4 below
        // the line's top.
        TSI32 const iDy  = a_iY + (iH - Rect.GetHeight()) / 2;
        Rect = bCRect(Rect.GetLeft() + iDx, Rect.GetTop() + iDy, Rect.GetRight() + iDx, Rect.GetBottom() + iDy);
    }
    return iCount - 1;
}

void gCCreditsLabel2::ReadCredits(eCArchiveFile & a_File)
{
    // The cast selects the stream overload; without it this function would call itself.
    ReadCredits(static_cast<bCIStream &>(a_File));
    a_File.Close();
}

void gCCreditsLabel2::ReadCredits(bCIStream & a_Stream)
{
    m_iContentHeight = 0;
    ClearCredits();
    // Made after the clearing, since it counts pieces from index 0. It takes the width, page
    // height, font and colour now, so later changes to them need a new reading to affect the
    // layout.
    SReader Reader(*this, GetCreditsDevice());

    std::u16string strLine;
    unsigned char  acBuffer[16384];
    // Kept outside the read loop because a character's two bytes can fall into different blocks.
    int            iPending = -1; // a low byte waiting for its high byte
    bool           bStop    = false;
    for (TSU32 u32Read = 0; !bStop && (u32Read = a_Stream.Read(acBuffer, sizeof(acBuffer))) > 0;)
    {
        for (TSU32 i = 0; i < u32Read && !bStop; ++i)
        {
            if (iPending < 0)
            {
                iPending = acBuffer[i];
                continue;
            }
            // Low byte first: the bytes 41 and 00 give U+0041.
            char16_t const c = static_cast<char16_t>(iPending | (acBuffer[i] << 8));
            iPending         = -1;
            if (c == u'\r')
                continue;
            if (c == u'\n')
            {
                Reader.ReadLine(strLine);
                strLine.clear();
                bStop = Reader.m_bFull;
                continue;
            }
            // Tested before adding, so a line of exactly ms_iMaxLineLength characters passes. A
            // longer one is dropped whole, as bStop also bars the last ReadLine below.
            if (strLine.size() >= static_cast<std::size_t>(ms_iMaxLineLength))
            {
                CreditsLog("credits: a line of the text file is too long, the rest of the file is left out");
                bStop = true;
                break;
            }
            strLine += c;
        }
    }
    // The last line needs no line end; an odd final byte is no character.
    if (!bStop && !strLine.empty())
        Reader.ReadLine(strLine);
}

// --- the roll -----------------------------------------------------------------------------------

bool gCCreditsLabel2::Play()
{
    // Refuses a second start while rolling. A file that holds events but no pieces does not play
    // either.
    if (m_fRollTime > 0.0f || m_arrElements.GetCount() == 0)
        return false;
    // Not zero, because zero means stopped.
    m_fRollTime       = 0.001f;
    m_u32ScrollOffset = 0;
    // Makes the events ready again, so a layout can be played more than once.
    for (TSI32 i = 0; i < m_arrEvents.GetCount(); ++i)
        m_arrEvents[i].m_bFired = false;
    if (m_OnPlay.IsScriptValid())
        m_OnPlay.CallScript(nullptr, nullptr, static_cast<std::intptr_t>(m_u32ScrollOffset));
    return true;
}

bool gCCreditsLabel2::Update(TSF32 a_fSeconds)
{
    if (!(m_fRollTime > 0.0f))
        return false;
    // A script that returns 0 holds the roll for this frame: time, events and play list do not
    // advance.
    if (m_OnScroll.IsScriptValid() &&
        m_OnScroll.CallScript(nullptr, nullptr, static_cast<std::intptr_t>(m_u32ScrollOffset)) == 0)
        return false;
    for (TSI32 i = 0; i < m_arrEvents.GetCount(); ++i)
    {
        gSCreditsEvent & Event = m_arrEvents[i];
        // Compares with the offset of the previous update, so an event at position 0 fires in the
        // first one. Positions do not exceed the content height, where the offset comes to rest,
        // so the last events are reached too.
        if (Event.m_bFired || Event.m_u32Position > m_u32ScrollOffset)
            continue;
        Event.m_bFired = true;
        if (Event.m_iKind == gECreditsEvent_Music)
        {
            if (Event.m_strName.IsEmpty())
                gCPlayList::StopMusic();
            else
                gCPlayList::PlayMusic(Event.m_strName);
        }
        else if (Event.m_iKind == gECreditsEvent_Track)
        {
            // The script gets the address of this copy and may change the name before the track is
            // added. The stored event keeps its own name for the next roll. A result of 0 refuses
            // the track.
            bCString strName = Event.m_strName;
            if (strName.IsEmpty() || !m_CanPlayAudio.IsScriptValid() ||
                m_CanPlayAudio.CallScript(nullptr, nullptr, reinterpret_cast<std::intptr_t>(&strName)) != 0)
            {
                m_PlayList.AddTrack(strName);
                m_PlayList.Play();
            }
        }
    }
    // The offset is worked out anew from the whole time, so fractions of a pixel are not lost:
    // 12.5 seconds at 35 give 437. Changing the speed during a roll therefore moves the text at
    // once.
    m_fRollTime += a_fSeconds;
    TSI64 const iOffset =
        g_TruncToI64(static_cast<TSF64>(m_fRollTime * m_fScrollSpeed)); // the product in single precision
    TSU32 const u32Height = static_cast<TSU32>(m_iContentHeight);
    TSU32       u32Offset = static_cast<TSU32>(g_TruncToI32(static_cast<TSF64>(iOffset)));
    // The text comes to rest here. With a start at the bottom, its lower end then stands on the
    // lower edge of the client area.
    if (u32Offset > u32Height)
        u32Offset = u32Height;
    m_u32ScrollOffset = u32Offset;
    m_PlayList.Update(a_fSeconds);
    if (m_enuTimerState == ETimerState_Running)
    {
        m_fTimerElapsed += eCTimer::GetInstance().GetLastFrameTimeInSeconds();
        if (m_fTimerElapsed > m_fTimerDuration)
            m_enuTimerState = ETimerState_Elapsed;
    }
    // The idle state lets the delay start once per roll. With a delay below 0.001 it does not
    // start, and the text then stands until Stop is called from elsewhere.
    if (m_u32ScrollOffset >= u32Height && m_enuTimerState == ETimerState_Idle &&
        !(static_cast<double>(m_fPostScrollDelay) < 0.001))
    {
        m_enuTimerState  = ETimerState_Running;
        m_fTimerDuration = m_fPostScrollDelay;
        m_fTimerElapsed  = 0.001f;
    }
    // The elapsed state is kept while tracks still play, so the end waits for whichever takes
    // longer. This last frame is still drawn, as true is returned after Stop as well.
    if (!m_PlayList.IsPlaying() && m_enuTimerState == ETimerState_Elapsed)
        Stop();
    return true;
}

void gCCreditsLabel2::Stop()
{
    if (!(m_fRollTime > 0.0f))
        return;
    // Cleared before the script is called, so a Stop from within OnStop returns at once and the
    // script runs once per roll.
    m_fRollTime = 0.0f;
    m_PlayList.Stop();
    m_enuTimerState  = ETimerState_Idle;
    m_fTimerElapsed  = 0.0f;
    m_fTimerDuration = 0.0f;
    gCPlayList::StopMusic();
    // The offset is not reset by Stop, so the script learns how far the roll had come.
    if (m_OnStop.IsScriptValid())
        m_OnStop.CallScript(nullptr, nullptr, static_cast<std::intptr_t>(m_u32ScrollOffset));
}

// --- drawing ------------------------------------------------------------------------------------

void gCCreditsLabel2::OnPaintBackground(IRKGuiDevice2 * a_pDevice, bCRect const & a_Window, bCRect const &)
{
    if (!a_pDevice)
        return;
    // Fills the whole window rectangle, not just the client area the credits are clipped to.
    if (IRKGuiBitmap2 * pBitmap = GetBackgroundHolder().GetBitmap())
        a_pDevice->DrawImage(pBitmap, a_Window, 0xFFFFFFFFu, 0);
}

void gCCreditsLabel2::OnPaintCredits(IRKGuiDevice2 * a_pDevice, bCRect const &, bCRect const & a_Client)
{
    if (!a_pDevice)
        return;
    // Calculated in 64 bits, since content positions can reach the limit of TSI32. For a client
    // area from 100 to 700 and an offset of 250, a start at the bottom gives iY0 = 450, so a piece
    // at 240 appears at 690.
    TSI64 const iX0 = a_Client.GetLeft();
    TSI64 const iY0 =
        (static_cast<gEScrollStart>(m_enuScrollStart) == gEScrollStart_Top ? a_Client.GetTop() : a_Client.GetBottom()) -
        static_cast<TSI64>(m_u32ScrollOffset);
    // std::clamp needs its low bound not to exceed the high one; the inner max keeps that true for
    // an inverted client area.
    auto const Clamp = [](TSI64 a_iValue, TSI32 a_iLow, TSI32 a_iHigh)
    { return static_cast<TSI32>(std::clamp<TSI64>(a_iValue, a_iLow, std::max(a_iLow, a_iHigh))); };
    for (TSI32 i = 0; i < m_arrElements.GetCount(); ++i)
    {
        gSCreditsElement const & Element = m_arrElements[i];
        TSI64 const              iTop    = Element.m_Rect.GetTop() + iY0;
        TSI64 const              iBottom = Element.m_Rect.GetBottom() + iY0;
        bCRect                   Clipped(Clamp(Element.m_Rect.GetLeft() + iX0, a_Client.GetLeft(), a_Client.GetRight()),
                                         Clamp(iTop, a_Client.GetTop(), a_Client.GetBottom()),
                                         Clamp(Element.m_Rect.GetRight() + iX0, a_Client.GetLeft(), a_Client.GetRight()),
                                         Clamp(iBottom, a_Client.GetTop(), a_Client.GetBottom()));
        // A piece wholly outside is clamped to an edge and loses its width or height, which is how
        // it is left out.
        if (Clipped.GetWidth() <= 0 || Clipped.GetHeight() <= 0)
            continue;
        // A piece cut at the top is aligned to the bottom of its clipped rectangle, so that its
        // lower part remains in view while it leaves.
        bool const  bAbove   = iTop < a_Client.GetTop();
        TSU32       u32Color = Element.m_u32Color;
        TSI32 const iFull    = Element.m_Rect.GetHeight();
        // Compares heights alone, so being cut at the left or right does not fade a piece.
        if (m_bEnableFading && iFull > 0 && Clipped.GetHeight() < iFull)
        {
            // The cube makes the fade steep near the edge: a piece half in view keeps 0.125 of its
            // alpha, so 255 becomes 31.
            TSF32 const f      = static_cast<TSF32>(Clipped.GetHeight()) / static_cast<TSF32>(iFull);
            TSU32 const uAlpha = static_cast<TSU32>(static_cast<TSF32>(u32Color >> 24) * (f * f * f));
            u32Color           = (u32Color & 0x00FFFFFFu) | (uAlpha << 24);
        }
        if (Element.m_iKind == gECreditsElement_Text)
        {
            // Looked up by name as in the reading, normally answered from the cache; a piece
            // without a font is passed over and the others are still drawn.
            IRKGuiFont2 * pFont = FindCreditsFont(Element.m_strFont);
            if (!pFont)
                continue;
            tagRECT Rect{Clipped.GetLeft(), Clipped.GetTop(), Clipped.GetRight(), Clipped.GetBottom()};
            a_pDevice->DrawTextW(pFont, Element.m_strText.GetText(), -1, &Rect, u32Color,
                                 bAbove ? s_u32CreditsFormatBottomLine : s_u32CreditsFormatSingleLine, 0);
        }
        else if (Element.m_iKind == gECreditsElement_Image)
        {
            if (IRKGuiBitmap2 * pBitmap = FindCreditsImage(bCString(Element.m_strText), nullptr))
                a_pDevice->DrawImage(pBitmap, Clipped, u32Color, bAbove ? s_u32CreditsImageBottom : 0);
        }
    }
}

/*
 * Stands in for a real drawing device, turning each drawing or frame call into an SDeviceCall that
 * Record appends to m_arrCalls, where Calls and Ops read it back in the order made. Text is
 * measured and shaped by arithmetic on Advance and LineHeight alone, so the font passed in has no
 * effect on sizes. Analyze allocates a shaping handle that CaretToPixel and PixelToCaret read and
 * that must go back through FreeAnalysis. Objects made here have a reference added before they are
 * returned. Of the calls that make or load objects, loading a cursor is the one that leaves a
 * record.
 */
#include "ts_recordingdevice.h"

#include <algorithm>
#include <string>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_unicodestring.h"

namespace
{
    // The shaping handle: one cluster per code point, a surrogate pair being
    // one. For each unit (and the end) the cluster it belongs to, and where
    // each cluster starts.
    struct SAnalysis
    {
        // Holds one entry more than the text has units, so a caret standing at the very end is a
        // valid index too.
        std::vector<TSI32> m_arrClusterOf;
        std::vector<TSI32> m_arrClusterStart;
    };

    template <class I>
    TSU32 Answer(CRKUnknown * a_pSelf, I * a_pInterface, RKGUID const & a_ID, RKGUID const & a_Own, void ** a_ppOut)
    {
        if (a_ppOut && a_ID == a_Own)
            return g_RKAnswerInterface(a_pInterface, a_ppOut);
        // The qualified name bypasses virtual dispatch. A plain QueryInterface call would land in
        // the override that called here and recurse without end.
        return a_pSelf->CRKUnknown::QueryInterface(a_ID, a_ppOut);
    }

    // Width and height of text in the monospace metrics.
    void Measure(std::u16string const & a_strText, TSU32 a_u32Format, TSI32 & a_iWidth, TSI32 & a_iHeight)
    {
        // Counting lines from 1 makes empty text 0 wide but still one line, 16 pixels, high.
        TSI32 iLines = 1, iLongest = 0, iCurrent = 0;
        for (char16_t c : a_strText)
        {
            // Under DT_SINGLELINE a line break is an ordinary unit and takes up Advance pixels
            // like the others.
            if (c == u'\n' && !(a_u32Format & DT_SINGLELINE))
            {
                ++iLines;
                iCurrent = 0;
                continue;
            }
            // The maximum is updated at each unit, so a last line without a break counts as well.
            // "ab\nabc" gives a longest line of 3 and 2 lines, hence 24 by 32 pixels.
            iLongest = std::max(iLongest, ++iCurrent);
        }
        a_iWidth  = iLongest * CRecordingDevice::Advance;
        a_iHeight = iLines * CRecordingDevice::LineHeight;
    }

    SDeviceCall Op(char const * a_pcOp)
    {
        SDeviceCall Call;
        Call.m_strOp = a_pcOp;
        return Call;
    }

    // Turns each byte into one UTF-16 unit of the same value, with no code page involved.
    std::u16string Narrow(char const * a_pcText, TSI32 a_iLength)
    {
        std::u16string strText;
        if (!a_pcText)
            return strText;
        // A negative length reads up to the terminator; otherwise exactly that many bytes are
        // taken, zeros included. The cast to unsigned char matters where char is signed: byte 0xE9
        // would otherwise become 0xFFE9 instead of 0x00E9.
        for (TSI32 i = 0; a_iLength < 0 ? a_pcText[i] != 0 : i < a_iLength; ++i)
            strText.push_back(static_cast<unsigned char>(a_pcText[i]));
        return strText;
    }
} // namespace

std::u16string g_TestText(TSWChar const * a_pText, TSI32 a_iLength)
{
    std::u16string strText;
    if (!a_pText)
        return strText;
    // With a length of 0 or more a zero unit does not end the text, so the buffer must really hold
    // that many units.
    for (TSI32 i = 0; a_iLength < 0 ? a_pText[i] != 0 : i < a_iLength; ++i)
        strText.push_back(a_pText[i]);
    return strText;
}

TSU32 CTestFont::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    return Answer<IRKGuiFont2>(this, this, a_ID, IID_IRKGuiFont2, a_ppOut);
}

bCString CTestFont::GetFontNameA()
{
    return bCString(m_strName.c_str());
}

bCUnicodeString CTestFont::GetFontNameW()
{
    return bCUnicodeString(m_strName.c_str());
}

TSU32 CTestBitmap::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    return Answer<IRKGuiBitmap2>(this, this, a_ID, IID_IRKGuiBitmap2, a_ppOut);
}

bCString CTestBitmap::GetBitmapNameA()
{
    return bCString(m_strName.c_str());
}

bCUnicodeString CTestBitmap::GetBitmapNameW()
{
    return bCUnicodeString(m_strName.c_str());
}

TSU32 CTestCursor::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    return Answer<IRKGuiCursor2>(this, this, a_ID, IID_IRKGuiCursor2, a_ppOut);
}

TSU32 CRecordingDevice::QueryInterface(RKGUID const & a_ID, void ** a_ppOut)
{
    return Answer<IRKGuiDevice2>(this, this, a_ID, IID_IRKGuiDevice2, a_ppOut);
}

void CRecordingDevice::Record(SDeviceCall a_Call)
{
    // With recording off the hook is skipped along with the record.
    if (!m_bRecord)
        return;
    m_arrCalls.push_back(std::move(a_Call));
    if (m_fnOnRecord)
        m_fnOnRecord();
}

void CRecordingDevice::SetFocusPos(TSI32 a_iX, TSI32 a_iY)
{
    SDeviceCall Call;
    Call.m_strOp = "SetFocusPos";
    Call.m_Point = bCPoint(a_iX, a_iY);
    Record(std::move(Call));
}

// The record is made before the step runs, so whatever the step draws comes after "DoModal" in the
// list. The step also runs with recording off, and the call returns as soon as the step does.
void CRecordingDevice::DoModal()
{
    Record(Op("DoModal"));
    if (m_fnModalStep)
        m_fnModalStep();
}

// The answer is m_bBeginFrame whether or not the call was recorded.
bool CRecordingDevice::BeginFrame()
{
    Record(Op("BeginFrame"));
    return m_bBeginFrame;
}

void CRecordingDevice::EndFrame()
{
    Record(Op("EndFrame"));
}

namespace
{
    // Fills the fields common to drawing records; rectangle, point and index keep their defaults
    // until the caller sets them. The object is kept as a bare pointer for comparison, without a
    // reference of its own.
    SDeviceCall Drawing(char const * a_pcOp, char const * a_pcKind, void const * a_pObject, TSU32 a_u32Colour,
                        TSU32 a_u32Flags)
    {
        SDeviceCall Call = Op(a_pcOp);
        Call.m_strKind   = a_pcKind;
        Call.m_pObject   = a_pObject;
        Call.m_u32Colour = a_u32Colour;
        Call.m_u32Flags  = a_u32Flags;
        return Call;
    }

    // The font goes into m_pObject and the text format into m_u32Flags. A null rectangle is
    // recorded as all zeros, so it cannot be told from a real one at 0, 0, 0, 0.
    SDeviceCall Text(char const * a_pcOp, IRKGuiFont2 * a_pFont, std::u16string a_strText, tagRECT const * a_pRect,
                     TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format)
    {
        SDeviceCall Call  = Drawing(a_pcOp, "", a_pFont, a_u32Colour, a_u32Format);
        Call.m_strText    = std::move(a_strText);
        Call.m_Rect       = a_pRect ? bCRect(*a_pRect) : bCRect(0, 0, 0, 0);
        Call.m_u32Colour2 = a_u32Colour2;
        return Call;
    }
} // namespace

void CRecordingDevice::DrawRect(bCRect const & a_Rect, TSU32 a_u32Colour)
{
    // Record makes the same test, but testing here first avoids building strings for a record that
    // would be dropped.
    if (!m_bRecord)
        return;
    SDeviceCall Call = Drawing("DrawRect", "", nullptr, a_u32Colour, 0);
    Call.m_Rect      = a_Rect;
    Record(std::move(Call));
}

// The three DrawImage overloads share one operation name and differ by kind, which is what lets
// Calls pick out one of them.
void CRecordingDevice::DrawImage(IRKGuiImageList2 * a_pList, TSI32 a_iIndex, bCRect const & a_Rect, TSU32 a_u32Colour,
                                 TSU32 a_u32Flags)
{
    if (!m_bRecord)
        return;
    SDeviceCall Call = Drawing("DrawImage", "list", a_pList, a_u32Colour, a_u32Flags);
    Call.m_iIndex    = a_iIndex;
    Call.m_Rect      = a_Rect;
    Record(std::move(Call));
}

void CRecordingDevice::DrawImage(IRKGuiCursor2 * a_pCursor, bCPoint const & a_Point, TSU32 a_u32Colour,
                                 TSU32 a_u32Flags)
{
    if (!m_bRecord)
        return;
    SDeviceCall Call = Drawing("DrawImage", "cursor", a_pCursor, a_u32Colour, a_u32Flags);
    Call.m_Point     = a_Point;
    Record(std::move(Call));
}

void CRecordingDevice::DrawImage(IRKGuiBitmap2 * a_pBitmap, bCRect const & a_Rect, TSU32 a_u32Colour, TSU32 a_u32Flags)
{
    if (!m_bRecord)
        return;
    SDeviceCall Call = Drawing("DrawImage", "bitmap", a_pBitmap, a_u32Colour, a_u32Flags);
    Call.m_Rect      = a_Rect;
    Record(std::move(Call));
}

void CRecordingDevice::DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32)
{
    if (m_bRecord)
        Record(
            Text("DrawTextA", a_pFont, Narrow(a_pcText, a_iLength), a_pRect, a_u32Colour, a_u32Colour2, a_u32Format));
}

// Passes the single colour on as both colours, so one call leaves one record with m_u32Colour
// equal to m_u32Colour2.
void CRecordingDevice::DrawTextA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Reserved)
{
    DrawTextA(a_pFont, a_pcText, a_iLength, a_pRect, a_u32Colour, a_u32Colour, a_u32Format, a_u32Reserved);
}

void CRecordingDevice::DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Colour, TSU32 a_u32Colour2, TSU32 a_u32Format, TSU32)
{
    if (m_bRecord)
        Record(Text("DrawTextW", a_pFont, g_TestText(a_pText, a_iLength), a_pRect, a_u32Colour, a_u32Colour2,
                    a_u32Format));
}

void CRecordingDevice::DrawTextW(IRKGuiFont2 * a_pFont, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                 TSU32 a_u32Colour, TSU32 a_u32Format, TSU32 a_u32Reserved)
{
    DrawTextW(a_pFont, a_pText, a_iLength, a_pRect, a_u32Colour, a_u32Colour, a_u32Format, a_u32Reserved);
}

TSI32 CRecordingDevice::CalcTextRectA(IRKGuiFont2 * a_pFont, char const * a_pcText, TSI32 a_iLength, tagRECT * a_pRect,
                                      TSU32 a_u32Format, TSU32 a_u32Reserved)
{
    std::u16string strText = Narrow(a_pcText, a_iLength);
    // The explicit size keeps zeros inside a counted text; a length of -1 would stop at the first
    // of them.
    return CalcTextRectW(a_pFont, strText.c_str(), static_cast<TSI32>(strText.size()), a_pRect, a_u32Format,
                         a_u32Reserved);
}

TSI32 CRecordingDevice::CalcTextRectW(IRKGuiFont2 *, TSWChar const * a_pText, TSI32 a_iLength, tagRECT * a_pRect,
                                      TSU32 a_u32Format, TSU32)
{
    TSI32 iWidth = 0, iHeight = 0;
    Measure(g_TestText(a_pText, a_iLength), a_u32Format, iWidth, iHeight);
    if (a_pRect)
    {
        // The rectangle only ever grows. For "ab", 16 by 16, a rectangle of 0, 0, 100, 10 becomes
        // 0, 0, 100, 16. The return value is the height of the text, not that of the rectangle.
        a_pRect->right  = std::max(a_pRect->right, a_pRect->left + iWidth);
        a_pRect->bottom = std::max(a_pRect->bottom, a_pRect->top + iHeight);
    }
    return iHeight;
}

TSI32 CRecordingDevice::CalcFontHeight(IRKGuiFont2 *, TSU32 a_u32Flags)
{
    return (a_u32Flags & 1) ? LineHeight - 2 : LineHeight;
}

TSI32 CRecordingDevice::CalcCharWidth(IRKGuiFont2 *, TSU32)
{
    return Advance;
}

// Builds both tables in one pass. A surrogate pair followed by "b" gives clusters {0, 0, 1, 2} and
// starts {0, 2}. Null text gives a null handle, which the caret methods answer with 0.
void * CRecordingDevice::Analyze(IRKGuiFont2 *, TSWChar const * a_pText)
{
    if (!a_pText)
        return nullptr;
    // Null text is not counted here and a null handle is not counted in FreeAnalysis, so the two
    // counters are equal once every handle has been given back.
    ++m_iAnalyses;
    auto *      pAnalysis = new SAnalysis;
    std::size_t Length    = std::char_traits<char16_t>::length(a_pText);
    pAnalysis->m_arrClusterOf.reserve(Length + 1);
    pAnalysis->m_arrClusterStart.reserve(Length);
    for (TSI32 i = 0; a_pText[i] != 0; ++i)
    {
        // Only a low half directly after a high half joins the cluster before it; an unpaired half
        // starts its own cluster.
        bool bSecondHalf = i > 0 && a_pText[i] >= 0xDC00 && a_pText[i] <= 0xDFFF && a_pText[i - 1] >= 0xD800 &&
                           a_pText[i - 1] <= 0xDBFF;
        if (!bSecondHalf)
            pAnalysis->m_arrClusterStart.push_back(i);
        pAnalysis->m_arrClusterOf.push_back(static_cast<TSI32>(pAnalysis->m_arrClusterStart.size()) - 1);
    }
    // The end entry is the number of clusters, which places the caret after the last one. Empty
    // text has just this entry, 0.
    pAnalysis->m_arrClusterOf.push_back(static_cast<TSI32>(pAnalysis->m_arrClusterStart.size()));
    return pAnalysis;
}

void CRecordingDevice::FreeAnalysis(void * a_pAnalysis)
{
    if (a_pAnalysis)
        ++m_iFreedAnalyses;
    delete static_cast<SAnalysis *>(a_pAnalysis);
}

TSI32 CRecordingDevice::CaretToPixel(TSI32 a_iCaret, void * a_pAnalysis)
{
    if (!a_pAnalysis)
        return 0;
    std::vector<TSI32> const & arrClusterOf = static_cast<SAnalysis *>(a_pAnalysis)->m_arrClusterOf;
    TSI32                      iLength      = static_cast<TSI32>(arrClusterOf.size()) - 1;
    // Clamping lets a caret outside the text stand at the nearer end. For a pair followed by "b",
    // carets 0 to 3 stand at 0, 0, 8 and 16 pixels, and caret 9 at 16 as well.
    return arrClusterOf[static_cast<std::size_t>(std::clamp(a_iCaret, 0, iLength))] * Advance;
}

TSI32 CRecordingDevice::PixelToCaret(TSI32 a_iX, void * a_pAnalysis)
{
    if (!a_pAnalysis)
        return 0;
    auto const * pAnalysis = static_cast<SAnalysis *>(a_pAnalysis);
    // This must come before the cast to an unsigned type: -20 / 8 is -2, which would turn into a
    // huge cluster number and answer the end of the text.
    if (a_iX < 0)
        return 0;
    // The division rounds down, so any x within a cluster answers its leading edge, never the
    // nearer one. For a pair followed by "b", x from 8 to 15 gives caret 2 and x = 16 gives the
    // end, 3.
    std::size_t Cluster = static_cast<std::size_t>(a_iX / Advance);
    if (Cluster >= pAnalysis->m_arrClusterStart.size())
        return static_cast<TSI32>(pAnalysis->m_arrClusterOf.size()) - 1;
    return pAnalysis->m_arrClusterStart[Cluster];
}

// Only the face name is kept from the description. The reference added here is for the caller to
// release.
IRKGuiFont2 * CRecordingDevice::CreateFontA(LOGFONTA const & a_Font)
{
    IRKGuiFont2 * pFont = g_RKNewObject<CTestFont>(std::string(a_Font.lfFaceName));
    pFont->AddRef();
    return pFont;
}

IRKGuiFont2 * CRecordingDevice::CreateFontW(LOGFONTW const & a_Font)
{
    std::string strName;
    // The bound stops the loop when the face name fills its array without a terminator. Each unit
    // is cut to its low byte, so names outside Latin-1 do not survive.
    for (TSI32 i = 0; i < LF_FACESIZE && a_Font.lfFaceName[i]; ++i)
        strName.push_back(static_cast<char>(a_Font.lfFaceName[i]));
    IRKGuiFont2 * pFont = g_RKNewObject<CTestFont>(strName);
    pFont->AddRef();
    return pFont;
}

IRKGuiFont2 * CRecordingDevice::LoadFontA(char const *, HINSTANCE)
{
    return nullptr;
}

IRKGuiFont2 * CRecordingDevice::LoadFontW(TSWChar const *, HINSTANCE)
{
    return nullptr;
}

// Size and colour are dropped; the bitmap is just a distinct object with an empty name.
IRKGuiBitmap2 * CRecordingDevice::CreateBitmap(TSI32, TSI32, TSU32)
{
    IRKGuiBitmap2 * pBitmap = g_RKNewObject<CTestBitmap>();
    pBitmap->AddRef();
    return pBitmap;
}

IRKGuiBitmap2 * CRecordingDevice::LoadBitmapA(char const * a_pcName, HINSTANCE)
{
    // Numeric identifiers are never read as text.
    IRKGuiBitmap2 * pBitmap = g_RKNewObject<CTestBitmap>(g_RKIsResourceId(a_pcName) ? std::string() : a_pcName);
    pBitmap->AddRef();
    return pBitmap;
}

IRKGuiBitmap2 * CRecordingDevice::LoadBitmapW(TSWChar const * a_pName, HINSTANCE)
{
    std::string strName;
    // A numeric identifier travels in the pointer value itself, so reading it as text would access
    // an address that holds no string. The name stays empty then.
    if (!g_RKIsResourceId(a_pName))
        for (TSWChar const * p = a_pName; *p; ++p)
            strName.push_back(static_cast<char>(*p));
    IRKGuiBitmap2 * pBitmap = g_RKNewObject<CTestBitmap>(strName);
    pBitmap->AddRef();
    return pBitmap;
}

IRKGuiCursor2 * CRecordingDevice::LoadCursorA(char const * a_pcName, HINSTANCE a_hInstance)
{
    // LoadCursorW uses the pointer only for a numeric identifier, which the cast preserves. A text
    // name therefore needs no conversion, and a fixed one takes its place.
    return LoadCursorW(g_RKIsResourceId(a_pcName) ? reinterpret_cast<TSWChar const *>(a_pcName) : u"named",
                       a_hInstance);
}

IRKGuiCursor2 * CRecordingDevice::LoadCursorW(TSWChar const * a_pName, HINSTANCE)
{
    std::uintptr_t Id = g_RKIsResourceId(a_pName) ? reinterpret_cast<std::uintptr_t>(a_pName) : 0;
    SDeviceCall    Call;
    Call.m_strOp  = "LoadCursorW";
    // The identifier is recorded as the index, with 0 for a text name. Loads through LoadCursorA
    // appear under this operation too, since they are passed on to here.
    Call.m_iIndex = static_cast<TSI32>(Id);
    Record(std::move(Call));
    IRKGuiCursor2 * pCursor = g_RKNewObject<CTestCursor>(Id);
    pCursor->AddRef();
    return pCursor;
}

// No image list is ever made, here or in the two loading methods below, so callers get null.
IRKGuiImageList2 * CRecordingDevice::CreateImageList(TSI32, TSI32, IRKGuiBitmap2 *)
{
    return nullptr;
}

IRKGuiImageList2 * CRecordingDevice::LoadImageListA(char const *, HINSTANCE)
{
    return nullptr;
}

IRKGuiImageList2 * CRecordingDevice::LoadImageListW(TSWChar const *, HINSTANCE)
{
    return nullptr;
}

// An empty kind matches records of every kind. The result holds copies, so it outlives a later
// Clear.
std::vector<SDeviceCall> CRecordingDevice::Calls(std::string const & a_strOp, std::string const & a_strKind) const
{
    std::vector<SDeviceCall> arrOut;
    for (SDeviceCall const & Call : m_arrCalls)
        if (Call.m_strOp == a_strOp && (a_strKind.empty() || Call.m_strKind == a_strKind))
            arrOut.push_back(Call);
    return arrOut;
}

std::vector<std::string> CRecordingDevice::Ops() const
{
    std::vector<std::string> arrOut;
    // Joins operation and kind with a dot, as in "DrawImage.bitmap"; records without a kind, such
    // as "EndFrame", give the bare name.
    for (SDeviceCall const & Call : m_arrCalls)
        arrOut.push_back(Call.m_strKind.empty() ? Call.m_strOp : Call.m_strOp + "." + Call.m_strKind);
    return arrOut;
}

/*
 * Shows the log of one quest, chosen by name, as wrapped text that scrolls by whole lines.
 * SetQuestName stores the name, has CountLines measure the entries and sets up the scroll bar; at
 * each paint DrawLog reads the bar's position and draws the entries through DrawEntry and DrawCut.
 * The quest is looked up by name each time and no pointer to it is kept, so an unknown name draws
 * nothing. Counting and drawing measure with the same font and wrap format; if only one of them
 * changes, the scroll range no longer fits the drawn text.
 */
#include "game/hud/controls/ts_questlogframe2.h"

#include "bedrock/propertysystem/ts_propertyobjecttypebase.h"
#include "bedrock/propertysystem/ts_propertytemplates.h"
#include "game/hud/ts_hudvocabulary.h"
#include "game/quests/ts_questmanager.h"
#include "panelkit/ts_guidevice.h"
#include "panelkit/ts_guiwnd.h"
#include "winframe/ts_dc.h"
#include "winframe/ts_wnd.h"

namespace
{
    constexpr TSU32 s_u32QuestLogPaint       = 15;
    constexpr TSI32 s_iQuestLogQuestSelected = 0x8049;
    constexpr TSU32 s_u32QuestLogDCFlags     = 3;
    constexpr TSI32 s_iQuestLogVertBar       = 1;
    constexpr TSU32 s_u32QuestLogWrap        = 0x15;
    constexpr TSU32 s_u32QuestLogCutTop      = 0x19;
    constexpr TSU32 s_u32QuestLogCutBottom   = 0x11;
    // Added to one of the three formats above, none of which has this bit set: 0x15 + 0x20 gives
    // 0x35.
    constexpr TSU32 s_u32QuestLogSingleLine  = 0x20;
} // namespace

TS_IMPLEMENT_PROPERTYOBJECT_PROPERTIES(gCQuestLogFrame2, eCGuiFrame2)
{
    TS_PROPERTY_MEMBER(gCQuestLogFrame2, m_AuthorColor, "AuthorColor", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuestLogFrame2, m_TextColor, "TextColor", "Setup", "", bEPropertyType_Default, 0);
    TS_PROPERTY_MEMBER(gCQuestLogFrame2, m_InfoColor, "InfoColor", "Setup", "", bEPropertyType_Default, 0);
    // The name goes through its setter, so writing the property also recounts the lines and resets
    // the scroll bar; the colours are plain members.
    TS_PROPERTY_FUNC(gCQuestLogFrame2, GetQuestName, SetQuestName, "QuestName", "Setup", "", bEPropertyType_Default, 0);
}

gCQuestLogFrame2::gCQuestLogFrame2()
    : m_AuthorColor(219, 141, 24, 255), m_TextColor(228, 214, 184, 255), m_InfoColor(186, 186, 186, 255)
{
}

gCQuestLogFrame2::~gCQuestLogFrame2() = default;

bEResult gCQuestLogFrame2::PostInitializeProperties()
{
    // The same colours as in the constructor; a new default has to be entered in both places.
    m_AuthorColor = bCByteAlphaColor(219, 141, 24, 255);
    m_TextColor   = bCByteAlphaColor(228, 214, 184, 255);
    m_InfoColor   = bCByteAlphaColor(186, 186, 186, 255);
    SetQuestName(bCString());
    return eCGuiFrame2::PostInitializeProperties();
}

TSBool gCQuestLogFrame2::PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record)
{
    // The base class goes first, so that nothing it writes into the record can undo the two bit
    // changes below. Its result is not used.
    eCGuiFrame2::PreCreateWindowW(a_Record);
    a_Record.dwExStyle &= ~0x20u;
    a_Record.style |= 0x40000000u;
    return TSTrue;
}

void gCQuestLogFrame2::SetQuestName(bCString const & a_strName)
{
    // The name is kept even without a window; only the line count and the scroll bar need one.
    m_strQuestName                  = a_strName;
    // These values stand when the quest or the device context is missing: no lines, and a page of
    // one.
    TSI32                  iLines   = 0;
    TSI32                  iPage    = 1;
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    gCQuest const *        pQuest   = pManager ? pManager->GetQuest(a_strName) : nullptr;
    CFXWnd *               pWnd     = GetWnd();
    if (pQuest && pWnd)
        if (CFXDC * pDC = pWnd->GetDCEx(s_u32QuestLogDCFlags))
        {
            CountLines(pDC->GetSafeHandle(), pQuest->GetLogText(), iLines, iPage);
            pWnd->ReleaseDC(pDC);
        }
    if (!pWnd)
        return;
    tagUI_SCROLLINFO Info{};
    Info.cbSize    = sizeof(Info);
    Info.fMask     = 31;
    Info.nMin      = 0;
    Info.nMax      = iLines;
    Info.nPage     = static_cast<TSU32>(iPage);
    // Each call scrolls back to the top, even when the same name is set again.
    Info.nPos      = 0;
    Info.nTrackPos = 0;
    pWnd->SetScrollInfo(s_iQuestLogVertBar, &Info);
}

void gCQuestLogFrame2::CountLines(IRKGuiDC2 * a_pDC, bTObjArray<gCQuest::SLogEntry> const & a_arrEntries,
                                  TSI32 & a_iLines, TSI32 & a_iPage)
{
    // Both results are set before the early returns, so the caller gets usable values without a
    // context or a line height.
    a_iLines = 0;
    a_iPage  = 1;
    if (!a_pDC)
        return;
    IRKGuiFont2 * pFont       = GetResolvedFont();
    TSI32 const   iLineHeight = a_pDC->CalcFontHeight(pFont, 0);
    // Without a line height there is nothing to count lines by.
    if (iLineHeight <= 0)
        return;
    bCRect const Client = GetClientRect();
    TSI32 const  iCount = a_arrEntries.GetCount();
    for (TSI32 i = 0; i < iCount; ++i)
    {
        gCQuest::SLogEntry const & Entry = a_arrEntries[i];
        // With a line height of 16, an entry with a speaker and a text 48 high counts 1 + 3 lines,
        // and one more for the gap if another entry follows.
        if (Entry.m_Speaker.ExistsID())
            ++a_iLines;
        if (Entry.m_Text.ExistsID())
        {
            bCUnicodeString const strText = Entry.m_Text.GetPlainText();
            // Built anew for each entry, because the measuring call takes it through a pointer it
            // can write to.
            tagRECT               Measure{Client.GetLeft(), Client.GetTop(), Client.GetRight(), Client.GetBottom()};
            TSI32 const iHeight = a_pDC->CalcTextRectW(pFont, strText.GetText(), -1, &Measure, s_u32QuestLogWrap, 0);
            a_iLines += iHeight / iLineHeight;
            if (i + 1 < iCount)
                ++a_iLines;
        }
    }
    // Whole lines only: a client height of 200 with lines of 16 gives a page of 12.
    a_iPage = Client.GetHeight() / iLineHeight;
}

// Draws a text block only where it meets a_Rect. A block entirely outside is skipped; one that
// crosses an edge is shortened to that edge and drawn with the format for that side. With a_Rect
// starting at 100, a block from 84 to 148 is drawn from 100 to 148 with the top-cut format. The
// top is tested first and at most one edge is moved. a_TextRect is a copy, so the caller's layout
// does not change.
void gCQuestLogFrame2::DrawCut(IRKGuiDC2 * a_pDC, bCRect const & a_Rect, bCRect a_TextRect,
                               bCUnicodeString const & a_strText, TSU32 a_u32Colour, TSU32 a_u32Extra)
{
    if (a_TextRect.GetRight() < a_Rect.GetLeft() || a_TextRect.GetLeft() > a_Rect.GetRight() ||
        a_TextRect.GetBottom() < a_Rect.GetTop() || a_TextRect.GetTop() > a_Rect.GetBottom())
        return;
    TSU32 u32Format = s_u32QuestLogWrap;
    if (a_TextRect.GetTop() < a_Rect.GetTop())
    {
        a_TextRect.SetTop(a_Rect.GetTop());
        u32Format = s_u32QuestLogCutTop;
    }
    else if (a_TextRect.GetBottom() > a_Rect.GetBottom())
    {
        a_TextRect.SetBottom(a_Rect.GetBottom());
        u32Format = s_u32QuestLogCutBottom;
    }
    a_pDC->DrawTextW(GetResolvedFont(), &a_TextRect, a_strText.GetText(), -1, a_u32Colour, u32Format + a_u32Extra);
}

// Draws one entry at a_iY below the top of a_Rect and returns the height it takes up, which
// DrawLog adds to its running offset. With lines of 16, an author and a text 48 high return 16 +
// 48 + 16 = 80; an entry with neither returns 0.
TSI32 gCQuestLogFrame2::DrawEntry(IRKGuiDC2 * a_pDC, gCQuest::SLogEntry const & a_Entry, bCRect const & a_Rect,
                                  TSI32 a_iY, TSI32 a_iLineHeight)
{
    TSI32 const           iStart    = a_Rect.GetTop() + a_iY;
    TSI32                 iCursor   = iStart;
    bCUnicodeString const strAuthor = a_Entry.m_Speaker.GetPlainText();
    bCUnicodeString const strText   = a_Entry.m_Text.GetPlainText();
    bool const            bAuthor   = !strAuthor.IsEmpty();
    if (bAuthor)
    {
        DrawCut(a_pDC, a_Rect, bCRect(a_Rect.GetLeft(), iCursor, a_Rect.GetRight(), iCursor + a_iLineHeight), strAuthor,
                m_AuthorColor.GetColor_ARGB_8888(), s_u32QuestLogSingleLine);
        iCursor += a_iLineHeight;
    }
    if (!strText.IsEmpty())
    {
        // Only the width matters for wrapping, so the measurement starts at height 0 and its
        // result is placed at the cursor afterwards.
        tagRECT     Measure{a_Rect.GetLeft(), 0, a_Rect.GetRight(), 0};
        TSI32 const iHeight =
            a_pDC->CalcTextRectW(GetResolvedFont(), strText.GetText(), -1, &Measure, s_u32QuestLogWrap, 0);
        bCRect const TextRect(a_Rect.GetLeft(), iCursor, a_Rect.GetRight(), iCursor + iHeight);
        // The cursor advances even if DrawCut then skips the block, so entries scrolled out of
        // view still push the later ones down.
        iCursor += TextRect.GetHeight();
        DrawCut(a_pDC, a_Rect, TextRect, strText,
                bAuthor ? m_TextColor.GetColor_ARGB_8888() : m_InfoColor.GetColor_ARGB_8888(), 0);
        // One empty line separates this text from whatever comes next.
        iCursor += a_iLineHeight;
    }
    return iCursor - iStart;
}

void gCQuestLogFrame2::DrawLog()
{
    gCQuestManager const * pManager = gCQuestManager::GetInstance();
    gCQuest const *        pQuest   = pManager ? pManager->GetQuest(m_strQuestName) : nullptr;
    CFXWnd *               pWnd     = GetWnd();
    if (!pQuest || !pWnd)
        return;
    CFXDC * pDC = pWnd->GetDCEx(s_u32QuestLogDCFlags);
    if (!pDC)
        return;
    IRKGuiDC2 * pContext = pDC->GetSafeHandle();
    if (pContext)
    {
        // The context is the whole window's: the client area in its
        // coordinates.
        bCRect Rect = GetClientRect();
        // Client coordinates go to screen coordinates and then lose the window's origin. A client
        // area at (110, 230) on the screen, in a window at (100, 200), starts at (10, 30).
        pWnd->ClientToScreen(Rect);
        bCRect Window(0, 0, 0, 0);
        pWnd->GetWindowRect(Window);
        Rect = bCRect(Rect.GetLeft() - Window.GetLeft(), Rect.GetTop() - Window.GetTop(),
                      Rect.GetRight() - Window.GetLeft(), Rect.GetBottom() - Window.GetTop());
        tagUI_SCROLLINFO Info{};
        Info.cbSize = sizeof(Info);
        Info.fMask  = 0x17;
        // Without scroll information the log is drawn from the top.
        if (!pWnd->GetScrollInfo(s_iQuestLogVertBar, &Info))
            Info.nPos = 0;
        TSI32 const                            iLineHeight = pContext->CalcFontHeight(GetResolvedFont(), 0);
        // The scroll position counts lines: position 3 with lines of 16 starts drawing 48 above
        // the top edge.
        TSI32                                  iY          = -(iLineHeight * Info.nPos);
        bTObjArray<gCQuest::SLogEntry> const & arrEntries  = pQuest->GetLogText();
        // The first pass draws the entries without an author, the second those with one. iY runs
        // on through both, so the second group follows directly below the first, and the order
        // within each group is that of the log.
        for (int iPass = 0; iPass < 2; ++iPass)
            for (TSI32 i = 0; i < arrEntries.GetCount(); ++i)
            {
                bool const bAuthor = !arrEntries[i].m_Speaker.GetPlainText().IsEmpty();
                if (bAuthor == (iPass == 1))
                    iY += DrawEntry(pContext, arrEntries[i], Rect, iY, iLineHeight);
            }
    }
    // Reached with or without a context, so the device context taken above is given back either
    // way.
    pWnd->ReleaseDC(pDC);
}

TSBool gCQuestLogFrame2::OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB)
{
    switch (a_iID)
    {
    case gEHudMessage_PageHidden:
        // Hiding the page drops the quest, and the base class still gets the message.
        SetQuestName(bCString());
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    case s_iQuestLogQuestSelected:
    {
        auto const * pQuest = reinterpret_cast<gCQuest const *>(a_iParamA);
        // The quest's name is shown only with a non-zero second parameter and a non-null quest;
        // otherwise the log is emptied.
        SetQuestName(a_iParamB != 0 && pQuest ? pQuest->GetName() : bCString());
        return TSFalse;
    }
    default:
        return eCGuiWindow2::OnGameMessage(a_iID, a_iParamA, a_iParamB);
    }
}

LRESULT gCQuestLogFrame2::MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam)
{
    // The base class handles the paint first, so the log is drawn over what it has painted; its
    // result is returned unchanged.
    LRESULT const lResult = eCGuiWindow2::MsgProcW(a_pWnd, a_u32Message, a_wParam, a_lParam);
    if (a_u32Message == s_u32QuestLogPaint)
        DrawLog();
    return lResult;
}

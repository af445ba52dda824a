#ifndef TS_QUESTLOGFRAME2_H_INCLUDED
#define TS_QUESTLOGFRAME2_H_INCLUDED

// gCQuestLogFrame2: the scrolling text frame of the log page showing the
// log of one quest: the entries without an author first, then those with
// one (an author line, then its text), each text followed by an empty
// line. The frame paints itself, then the log; the log is read at every
// paint, while the vertical scroll bar is set to the line count and page
// only when the quest changes (and back to its start).

#include <cstdint>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/math/ts_color.h"
#include "engine/components/gui/resources/window/ts_guiframe2.h"
#include "engine/components/gui/resources/window/ts_guitypeconverters2.h"
#include "game/quests/ts_quest.h"
#include "game_export.h"

class IRKGuiDC2;
class IRKGuiFont2;

class GAME_EXPORT gCQuestLogFrame2 : public eCGuiFrame2
{
    TS_DECLARE_PROPERTYOBJECT(gCQuestLogFrame2, eCGuiFrame2)

public:
    gCQuestLogFrame2();
    gCQuestLogFrame2(gCQuestLogFrame2 const &)             = delete;
    gCQuestLogFrame2 & operator=(gCQuestLogFrame2 const &) = delete;
    ~gCQuestLogFrame2() override;

public:
    bEResult PostInitializeProperties() override;
    // 0x803A empties the frame (then the window's handling); 0x8049 shows
    // the selected quest or, deselected, nothing, and answers false.
    TSBool  OnGameMessage(TSI32 a_iID, std::intptr_t a_iParamA, std::intptr_t a_iParamB) override;
    LRESULT MsgProcW(IRKGuiWnd2 * a_pWnd, TSU32 a_u32Message, WPARAM a_wParam, LPARAM a_lParam) override;

    bCString GetQuestName() const { return m_strQuestName; }
    // Shows the quest of that name from its first line.
    void SetQuestName(bCString const & a_strName);

    // The lines the entries take in the client area and the lines a page
    // holds; 0 lines and a page of 1 when the font has no height.
    void CountLines(IRKGuiDC2 * a_pDC, bTObjArray<gCQuest::SLogEntry> const & a_arrEntries, TSI32 & a_iLines,
                    TSI32 & a_iPage);
    void DrawLog();
    // Draws one entry from y below the rectangle's top; the height it took.
    TSI32 DrawEntry(IRKGuiDC2 * a_pDC, gCQuest::SLogEntry const & a_Entry, bCRect const & a_Rect, TSI32 a_iY,
                    TSI32 a_iLineHeight);

    bCByteAlphaColor const & GetAuthorColor() const { return m_AuthorColor; }
    bCByteAlphaColor const & GetTextColor() const { return m_TextColor; }
    bCByteAlphaColor const & GetInfoColor() const { return m_InfoColor; }
    void                     SetAuthorColor(bCByteAlphaColor const & a_Colour) { m_AuthorColor = a_Colour; }
    void                     SetTextColor(bCByteAlphaColor const & a_Colour) { m_TextColor = a_Colour; }
    void                     SetInfoColor(bCByteAlphaColor const & a_Colour) { m_InfoColor = a_Colour; }

protected:
    TSBool PreCreateWindowW(tagUI_CREATESTRUCTW & a_Record) override;

private:
    // Draws the text cut to the rectangle when it overlaps it.
    void DrawCut(IRKGuiDC2 * a_pDC, bCRect const & a_Rect, bCRect a_TextRect, bCUnicodeString const & a_strText,
                 TSU32 a_u32Colour, TSU32 a_u32Extra);

    bCByteAlphaColor m_AuthorColor;
    bCByteAlphaColor m_TextColor;
    bCByteAlphaColor m_InfoColor;
    bCString         m_strQuestName;
};

#endif

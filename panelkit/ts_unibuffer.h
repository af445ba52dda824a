#ifndef TS_UNIBUFFER_H_INCLUDED
#define TS_UNIBUFFER_H_INCLUDED

// CRKUniBuffer: the text of the edit control. A zero-terminated UTF-16 array
// with the editing steps the edit needs (insert and delete one character,
// delete a range, word boundaries, substrings) and the two caret queries,
// which ask the module's current drawing device to shape the whole text:
// the x offset of a caret index and the caret index at an x offset.
//
// The capacity the buffer reports follows the growth step: for a text of n
// units it is step x ((n + 1) / step + 1), so with step 10 lengths 0 to 8
// give 10 and 9 to 18 give 20; a buffer that holds no text has no array and
// capacity 0. Underneath, the storage grows geometrically, so typing at the
// end costs constant time per character.
//
// The text never holds a character 0: the length is the count of units up to
// the terminator, and a 0 is refused where it would cut the text off.
//
// Each caret query shapes the text anew and frees the shaping before it
// returns. A caller that asks several positions of the same text (painting,
// scrolling the caret into view) opens a CQueryScope: inside it, one shaping
// serves every query until the scope closes, the font changes or the text
// changes.

#include <vector>

#include "bedrock/kernel/ts_types.h"

class bCUnicodeString;
class IRKGuiFont2;
class IRKGuiDevice2;

class CRKUniBuffer
{
public:
    CRKUniBuffer();
    virtual ~CRKUniBuffer();
    CRKUniBuffer(CRKUniBuffer const &)             = delete;
    CRKUniBuffer & operator=(CRKUniBuffer const &) = delete;

    // --- storage ---------------------------------------------------------------

    TSI32 GetGrowthStep() const { return m_iGrowthStep; }
    // A step below 1 counts as 1.
    void  SetGrowthStep(TSI32 a_iStep);
    TSI32 GetCapacity() const { return m_iCapacity; }
    bool  HasArray() const { return m_iCapacity > 0; }
    TSI32 GetLength() const;
    // The zero-terminated text; an empty text without array.
    TSWChar const * GetTextPointer() const;
    // The unit at the index; 0 outside the text.
    TSWChar GetAt(TSI32 a_iIndex) const;
    // The capacity the rule gives for a text of a_iLength units (0 when it
    // would not fit a 32-bit count).
    TSI32 CapacityFor(TSI32 a_iLength) const;

    // --- text operations ----------------------------------------------------------

    bCUnicodeString GetText() const;
    // Units a_iStart to a_iEnd - 1, both cut to the text; empty when the
    // start is not below the end.
    bCUnicodeString GetSubText(TSI32 a_iStart, TSI32 a_iEnd) const;
    // A copy of the text up to its first 0 unit; an empty text leaves no
    // array.
    void SetText(bCUnicodeString const & a_strText);
    // Sets the capacity the rule gives for a_iLength units; the text is kept
    // (cut to capacity - 1 units) or, without a_bKeep, emptied.
    bool Reserve(TSI32 a_iLength, bool a_bKeep);
    // False for an index outside 0 ... length and for the character 0.
    bool InsertChar(TSI32 a_iIndex, TSWChar a_Char);
    // False without array or for an index outside 0 ... length - 1.
    bool DeleteChar(TSI32 a_iIndex);
    // Orders the two indices and cuts them to the text; false without array
    // or when they are equal.
    bool DeleteRange(TSI32 a_iFrom, TSI32 a_iTo);
    // Word starts: only U+0020 separates words.
    TSI32 PrevWordStart(TSI32 a_iIndex) const;
    TSI32 NextWordStart(TSI32 a_iIndex) const;

    // --- characters made of two units -------------------------------------------------

    // Whether the index lies between the two halves of a surrogate pair.
    bool IsInsidePair(TSI32 a_iIndex) const;
    // The start of the character before the index (a pair counts as one),
    // the index after the character at the index, and the index moved to the
    // start of the pair it splits; all within 0 ... length.
    TSI32 PrevCharIndex(TSI32 a_iIndex) const;
    TSI32 NextCharIndex(TSI32 a_iIndex) const;
    TSI32 SnapToChar(TSI32 a_iIndex) const;

    // --- caret queries ---------------------------------------------------------------

    // False without a module or device: the result is then left as it was.
    bool CaretToX(IRKGuiFont2 * a_pFont, TSI32 a_iIndex, TSI32 & a_iX);
    bool XToCaret(IRKGuiFont2 * a_pFont, TSI32 a_iX, TSI32 & a_iIndex);
    // Frees a held shaping and asks the device for a new one of the text in
    // the font; true when the device gave one.
    bool Analyse(IRKGuiFont2 * a_pFont);

    // Keeps one shaping for every query of its lifetime.
    class CQueryScope
    {
    public:
        explicit CQueryScope(CRKUniBuffer & a_Buffer);
        ~CQueryScope();
        CQueryScope(CQueryScope const &)             = delete;
        CQueryScope & operator=(CQueryScope const &) = delete;

    private:
        CRKUniBuffer & m_Buffer;
    };

private:
    template <class F> bool Query(IRKGuiFont2 * a_pFont, F a_Ask);
    void                    FreeAnalysis();
    // Makes the reported capacity the rule's for the length and fits the
    // storage to it.
    void Resize(TSI32 a_iLength);

    IRKGuiFont2 *        m_pFont;
    std::vector<TSWChar> m_arrText; // the units and the terminator, empty without array
    TSI32                m_iCapacity;
    TSI32                m_iGrowthStep;
    void *               m_pAnalysis;
    IRKGuiDevice2 *      m_pAnalysisDevice; // the device that made m_pAnalysis, one reference
    TSI32                m_iScopeDepth;
};

#endif

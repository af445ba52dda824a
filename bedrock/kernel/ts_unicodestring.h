#ifndef TS_UNICODESTRING_H_INCLUDED
#define TS_UNICODESTRING_H_INCLUDED

// bCUnicodeString: the wide string of the system, for text that reaches the
// screen, wide file names and anything read from UTF-16 data.
//
// It has the interface of bCString with 16-bit code units in place of bytes:
// one pointer to the units of a buffer that copies share, copied before a
// write to a shared buffer. Unlike bCString the header in front of the units
// records a capacity, so a shortened buffer keeps its room and appending to
// an unshared string grows it in place while the room suffices. Past the
// capacity a new buffer of exactly the new length would follow; the capacity
// reported follows that rule, while the block underneath keeps half as much
// room again, so that appending to a string that only this string holds
// goes on in place and a run of appends stays linear.
//
// The reference count is a plain integer, not atomic: strings that share a
// buffer belong to one thread. A wide string handed to another thread is
// handed over as a private copy.
//
// Units are UTF-16 as stored; nothing combines surrogate pairs. 8-bit text
// converts byte for byte (ISO 8859-1): byte b is the unit b, and a unit above
// 255 has no 8-bit form. A null `TSWChar const *` is the empty text.
//
// Where this class differs from bCString on purpose:
//   - Left(n) and Right(n) with n <= 0 give the empty string;
//   - ReverseFind(c, pos) gives the last c at or after pos;
//   - Find(text, pos) accepts pos equal to the length;
//   - Insert clamps the position into 0 ... length;
//   - operator== and its relatives all compare as Compare does (the units up
//     to the first 0 unit); there is no length-and-bytes equality.

#include "bedrock/kernel/ts_types.h"

class bCString;
template <typename T> class bTObjArray;

class BEDROCK_EXPORT bCUnicodeString
{
public:
    // The header in front of the units.
    struct bSUnicodeStringData
    {
        TSI32 m_iRefCount; // strings sharing the buffer; -1 = locked
        TSI32 m_iLength;   // units, terminator not counted
        TSI32 m_iCapacity; // units the block holds, terminator not counted

        TSWChar *       GetText() { return reinterpret_cast<TSWChar *>(this + 1); }
        TSWChar const * GetText() const { return reinterpret_cast<TSWChar const *>(this + 1); }
    };

public:
    // --- construction, destruction, assignment -------------------------------

    bCUnicodeString() noexcept : m_pText(nullptr) {}
    bCUnicodeString(TSWChar a_Char, TSI32 a_iCount);
    bCUnicodeString(TSWChar const * a_pText);
    // Exactly a_iCount units of the text, 0 units included.
    bCUnicodeString(TSWChar const * a_pText, TSI32 a_iCount);
    bCUnicodeString(bCUnicodeString const & a_strOther);
    bCUnicodeString(bCUnicodeString && a_strOther) noexcept : m_pText(a_strOther.m_pText)
    {
        a_strOther.m_pText = nullptr;
    }
    bCUnicodeString(bCUnicodeString const & a_strOther, TSI32 a_iCount);
    // 8-bit text, each byte to the unit of the same value.
    bCUnicodeString(char const * a_pcText);
    bCUnicodeString(char const * a_pcText, TSI32 a_iCount);
    // Decimal text of the value.
    explicit bCUnicodeString(TSI32 a_iValue);
    explicit bCUnicodeString(TSU32 a_u32Value);
    // Fixed notation with a_iPrecision decimals.
    bCUnicodeString(TSF32 a_fValue, TSI32 a_iPrecision);
    ~bCUnicodeString();

    bCUnicodeString & operator=(bCUnicodeString const & a_strOther);
    bCUnicodeString & operator=(bCUnicodeString && a_strOther) noexcept;
    bCUnicodeString & operator=(TSWChar const * a_pText);
    bCUnicodeString & operator=(TSWChar a_Char);
    bCUnicodeString & operator=(char const * a_pcText);

    void SetText(TSWChar const * a_pText);
    // The first min(a_iCount, text length) units.
    void SetText(TSWChar const * a_pText, TSI32 a_iCount);
    void SetText(TSWChar a_Char, TSI32 a_iCount);
    void SetText(bCUnicodeString const & a_strOther);
    void SetText(bCUnicodeString const & a_strOther, TSI32 a_iCount);
    void SetAnsiText(char const * a_pcText);
    void SetAnsiText(char const * a_pcText, TSI32 a_iCount);
    void SetAnsiText(bCString const & a_strText);
    void SetAnsiText(bCString const & a_strText, TSI32 a_iCount);
    // Empties the string; a locked buffer stays, shortened to length 0.
    void Clear();

    // --- appending and concatenation ------------------------------------------

    // Appending the 0 unit to an empty string leaves it empty; to a non-empty
    // string it adds a 0 unit. Inline while the unit fits the room of a
    // buffer of this string alone.
    bCUnicodeString & operator+=(TSWChar a_Char)
    {
        if (m_pText)
        {
            bSUnicodeStringData * pData   = GetData();
            TSI32 const           iLength = pData->m_iLength;
            if (pData->m_iRefCount == 1 && iLength < GetRoom() && (a_Char != 0 || iLength != 0))
            {
                m_pText[iLength]     = a_Char;
                m_pText[iLength + 1] = 0;
                pData->m_iLength     = iLength + 1;
                if (pData->m_iCapacity < iLength + 1) // past the capacity: as a new buffer of the length
                    pData->m_iCapacity = iLength + 1;
                return *this;
            }
        }
        return AppendUnit(a_Char);
    }
    bCUnicodeString & operator+=(TSWChar const * a_pText);
    bCUnicodeString & operator+=(bCUnicodeString const & a_strOther); // all units, 0 units too

    bCUnicodeString operator+(bCUnicodeString const & a_strOther) const;
    bCUnicodeString operator+(TSWChar const * a_pText) const;
    bCUnicodeString operator+(TSWChar a_Char) const;

    // --- access -----------------------------------------------------------------

    TSI32 GetLength() const { return m_pText ? GetData()->m_iLength : 0; }
    // The capacity of the buffer.
    TSI32  GetAllocLength() const { return m_pText ? GetData()->m_iCapacity : 0; }
    TSBool IsEmpty() const { return GetLength() == 0; }
    // Never null: a string without buffer gives a static empty text. The
    // writable forms hand out the buffer itself without unsharing it.
    TSWChar const * GetText() const;
    TSWChar *       GetText();
                    operator TSWChar const *() const { return GetText(); }
                    operator TSWChar *() { return GetText(); }
    // The unit at a_iPos; 0 outside 0 ... length.
    TSWChar GetAt(TSI32 a_iPos) const;
    TSWChar operator[](TSI32 a_iPos) const { return GetAt(a_iPos); }
    // Unshares first. Outside 0 ... length - 1 the reference is to a scratch
    // unit, never to memory of others.
    TSWChar & operator[](TSI32 a_iPos);
    void      SetAt(TSI32 a_iPos, TSWChar a_Char); // ignored outside 0 ... length - 1

    // --- direct buffer access ---------------------------------------------------

    // A private buffer able to hold a_iCount units and the terminator; its
    // capacity becomes max(a_iCount, length) when it must be made anew. The
    // length stays, except on a string without buffer, which gets a buffer of
    // length a_iCount (zero-filled). Null for a_iCount 0 without buffer, and
    // when the allocation fails.
    TSWChar * GetBuffer(TSI32 a_iCount);
    TSWChar * GetBufferSetLength(TSI32 a_iCount);
    // After direct writing: length := a_iCount (-1: up to the first 0 unit),
    // never beyond the capacity.
    void      ReleaseBuffer(TSI32 a_iCount = -1);
    TSWChar * LockBuffer();
    void      UnlockBuffer();
    // Moves the text to a buffer of exactly its length.
    void FreeExtra();

    // --- comparison (units as unsigned numbers up to the first 0 unit) -----------

    TSI32 Compare(bCUnicodeString const & a_strOther) const;
    TSI32 Compare(TSWChar const * a_pText) const;
    TSI32 CompareNoCase(bCUnicodeString const & a_strOther) const;
    TSI32 CompareNoCase(TSWChar const * a_pText) const;

    TSBool operator==(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) == 0; }
    TSBool operator!=(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) != 0; }
    TSBool operator<(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) < 0; }
    TSBool operator<=(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) <= 0; }
    TSBool operator>(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) > 0; }
    TSBool operator>=(bCUnicodeString const & a_strOther) const { return Compare(a_strOther) >= 0; }
    TSBool operator==(TSWChar const * a_pText) const { return Compare(a_pText) == 0; }
    TSBool operator!=(TSWChar const * a_pText) const { return Compare(a_pText) != 0; }
    TSBool operator<(TSWChar const * a_pText) const { return Compare(a_pText) < 0; }
    TSBool operator<=(TSWChar const * a_pText) const { return Compare(a_pText) <= 0; }
    TSBool operator>(TSWChar const * a_pText) const { return Compare(a_pText) > 0; }
    TSBool operator>=(TSWChar const * a_pText) const { return Compare(a_pText) >= 0; }

    // --- numbers, formatting and conversions ---------------------------------------

    // The number at the start of the text; 0 for the empty string.
    TSI32 GetInteger() const;
    TSF64 GetDouble() const;
    TSF32 GetFloat() const;
    // True when the text is "true" in any letter case.
    TSBool GetBool() const;

    // printf-style formatting with a wide format: %s and %c take wide text and
    // a wide unit, %hs and %hc (or %S and %C) 8-bit ones; %d and the other
    // integer conversions take 32 bits unless marked ll or I64. Output past
    // 8192 units is cut. A null format clears the string.
    void Format(TSWChar const * a_pFormat, ...);
    // The same into a new string of at most 1023 units (longer output is cut).
    static bCUnicodeString GetFormattedString(TSWChar const * a_pFormat, ...);

    // The 8-bit text; conversion stops at the first unit above 255.
    bCString GetAnsiText() const;
    // True when every unit is 255 or less.
    TSBool IsAnsiText() const;

    // Each unit as four lower-case hexadecimal digits, low byte first.
    bCString GetAsHexCodedString() const;
    // The reverse. An empty text empties the string; a length that is not a
    // multiple of 4, or a character that is not a hexadecimal digit, gives
    // false and leaves the string as it was.
    TSBool SetFromHexCodedString(bCString const & a_strHex);

    // --- searching ------------------------------------------------------------------

    // a_iPos >= length gives -1; a text scan from a_iPos (0 finds the first 0 unit).
    TSI32 Find(TSWChar a_Char, TSI32 a_iPos = 0) const;
    // a_iPos may equal the length (only the empty text is found there).
    TSI32  Find(TSWChar const * a_pText, TSI32 a_iPos = 0) const;
    TSBool Contains(TSWChar a_Char, TSI32 a_iPos = 0) const;
    TSBool Contains(TSWChar const * a_pText, TSI32 a_iPos = 0) const;
    TSBool ContainsOneOf(TSWChar const * a_pSet, TSI32 a_iPos = 0) const;
    TSI32  FindOneOf(TSWChar const * a_pSet, TSI32 a_iPos = 0) const;
    TSI32  ReverseFind(TSWChar a_Char) const;
    // The last a_Char at or after a_iPos; -1 for a_iPos >= length.
    TSI32 ReverseFind(TSWChar a_Char, TSI32 a_iPos) const;
    TSI32 ReverseFind(TSWChar const * a_pText) const;
    // The match ends at least a_iSkip units before the end.
    TSI32 ReverseFind(TSWChar const * a_pText, TSI32 a_iSkip) const;
    TSI32 ReverseFindOneOf(TSWChar const * a_pSet) const;
    TSI32 ReverseFindOneOf(TSWChar const * a_pSet, TSI32 a_iPos) const;
    // 0 for the empty string, else 1 + the separator units it holds.
    TSI32 CountWords(bCUnicodeString const & a_strSeparators) const;

    // --- parts ------------------------------------------------------------------------

    bCUnicodeString Left(TSI32 a_iCount) const;
    bCUnicodeString Right(TSI32 a_iCount) const;
    bCUnicodeString Mid(TSI32 a_iPos, TSI32 a_iCount) const;
    bCUnicodeString Mid(TSI32 a_iPos) const;
    bCUnicodeString SpanIncluding(TSWChar const * a_pSet) const;
    bCUnicodeString SpanExcluding(TSWChar const * a_pSet) const;

    // --- editing ------------------------------------------------------------------------

    void TrimLeft();
    void TrimLeft(TSWChar a_Char);
    void TrimLeft(TSWChar const * a_pSet);
    void TrimRight();
    void TrimRight(TSWChar a_Char);
    void TrimRight(TSWChar const * a_pSet);
    void Trim();
    void Trim(TSWChar a_Char);
    void Trim(TSWChar const * a_pSet);
    void Trim(TSBool a_bLeft, TSBool a_bRight);

    void              ToUpper();
    void              ToLower();
    void              MakeUpper();
    void              MakeLower();
    bCUnicodeString & MakeReverse();

    // Each returns the new length.
    TSI32 Delete(TSI32 a_iPos, TSI32 a_iCount = 1);
    TSI32 Insert(TSI32 a_iPos, TSWChar a_Char);
    TSI32 Insert(TSI32 a_iPos, TSWChar const * a_pText);
    TSI32 Insert(TSI32 a_iPos, bCUnicodeString const & a_strText);

    // Each returns the number of replacements or removals.
    TSI32 Replace(TSWChar a_Old, TSWChar a_New);
    TSI32 Replace(TSWChar const * a_pOld, TSWChar const * a_pNew);
    TSI32 Remove(TSWChar a_Char);
    TSI32 Remove(TSWChar const * a_pText);

    // The a_iIndex-th word (from 0) split at any unit of the separators;
    // returns its start, or -1 when there are fewer words (the out word then
    // holds the last word).
    TSI32 GetWord(TSI32 a_iIndex, bCUnicodeString const & a_strSeparators, bCUnicodeString & a_strWord,
                  TSBool a_bTrimLeft = TSFalse, TSBool a_bTrimRight = TSFalse) const;

    // Splits at every unit of the separators; empty pieces are dropped. The
    // pieces (when given) are emptied first and receive the pieces; returns
    // their number.
    TSU32 Split(bCUnicodeString const & a_strSeparators, bTObjArray<bCUnicodeString> * a_pPieces) const;

protected:
    TSBool Alloc(TSI32 a_iCount);
    TSBool Realloc(TSI32 a_iCount);
    TSBool CopyBeforeWrite();
    TSBool ConcatCopy(TSWChar const * a_pFirst, TSI32 a_iFirstCount, TSWChar const * a_pSecond, TSI32 a_iSecondCount);
    void   ConcatInPlace(TSWChar const * a_pText, TSI32 a_iCount);
    void   CopyAnsi(char const * a_pcText, TSI32 a_iCount);
    void   Release();

    static void  Release(bSUnicodeStringData * a_pData);
    static void  Increment(bSUnicodeStringData * a_pData);
    static TSI32 Decrement(bSUnicodeStringData * a_pData);
    static void  FreeData(bSUnicodeStringData * a_pData);

    bSUnicodeStringData *       GetData() { return reinterpret_cast<bSUnicodeStringData *>(m_pText) - 1; }
    bSUnicodeStringData const * GetData() const { return reinterpret_cast<bSUnicodeStringData const *>(m_pText) - 1; }
    TSI32                       GetRefCount() const;

private:
    TSBool IsShared() const;
    TSBool CanWriteInPlace(TSI32 a_iLength) const;
    TSBool AllocWithRoom(TSI32 a_iCount, TSI32 a_iRoom);
    // The units the buffer has room for, recorded just in front of the
    // header; there is a buffer.
    TSI32                         GetRoom() const { return reinterpret_cast<TSI32 const *>(GetData())[-1]; }
    bCUnicodeString &             AppendUnit(TSWChar a_Char); // operator+=(TSWChar) past the inline case
    TSBool                        AssignUnits(TSWChar const * a_pUnits, TSI32 a_iCount);
    void                          SetLengthInPlace(TSI32 a_iLength);
    void                          VFormat(TSI32 a_iLimit, TSWChar const * a_pFormat, void * a_pArguments);
    template <typename Pred> void TrimLeftIf(Pred a_Pred);
    template <typename Pred> void TrimRightIf(Pred a_Pred);

private:
    TSWChar * m_pText;
};

static_assert(sizeof(bCUnicodeString) == sizeof(void *), "a wide string is one pointer");
static_assert(sizeof(bCUnicodeString::bSUnicodeStringData) == 12, "the buffer header is three 32-bit fields");

BEDROCK_EXPORT bCUnicodeString operator+(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT bCUnicodeString operator+(TSWChar a_Left, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator==(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator!=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator<(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator<=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator>(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);
BEDROCK_EXPORT TSBool          operator>=(TSWChar const * a_pLeft, bCUnicodeString const & a_strRight);

#endif

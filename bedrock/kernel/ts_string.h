#ifndef TS_STRING_H_INCLUDED
#define TS_STRING_H_INCLUDED

// bCString: the 8-bit string of the whole system.
//
// One pointer wide. The pointer addresses the characters of a buffer that
// several strings share; a header (length, reference count) sits directly in
// front of the characters. No capacity is part of the string: the length is
// its only size, and GetAllocLength gives the length. In front of the header
// the buffer block records how many characters it has room for, which no
// member reports: appending to a string that is not shared fills that room
// in place and, when it runs out, moves to a buffer with half as much room
// again, so a string built by many appends is copied a constant number of
// times per character. A string without buffer and a string whose buffer
// holds 0 characters are both the empty string and behave alike in every
// test.
//
// Reference counts change atomically, so strings copied from one another may
// die on different threads; one bCString object itself is used by one thread
// at a time. A count of -1 marks a buffer locked by LockBuffer: it is never
// shared, copies of it copy the characters.
//
// Characters are bytes. Whitespace and case follow the plain "C" rules
// (only A-Z and a-z change case; only bytes below 0x80 can be whitespace).
// Wide text converts byte for byte (ISO 8859-1): byte b is the code unit b.
//
// Positions and counts are character indices from 0; searches give -1 when
// nothing is found. A null `char const *` argument is the empty text. Some
// members read the text only up to its first NUL character (a "text scan"),
// others cover all length characters, inner NUL characters included (a
// "length scan"); each member says which. A negative position where none is
// documented counts as 0 for forward searches.
//
// Allocation failures (including sizes that would pass 2^31 - 1 bytes) never
// corrupt a string: the operation leaves the string as it was, returns null
// or an empty result, and reports 0 where it returns a count.

#include "bedrock/kernel/ts_types.h"

class bCString;
class bCUnicodeString;

BEDROCK_EXPORT bCString operator+(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT bCString operator+(char a_cLeft, bCString const & a_strRight);

class BEDROCK_EXPORT bCString
{
public:
    // The header in front of the characters.
    struct bSStringData
    {
        TSI32 m_iLength;   // characters, terminating NUL not counted
        TSI32 m_iRefCount; // strings sharing the buffer; -1 = locked

        char *       GetText() { return reinterpret_cast<char *>(this + 1); }
        char const * GetText() const { return reinterpret_cast<char const *>(this + 1); }
    };

public:
    // --- construction, destruction, assignment -----------------------------

    constexpr bCString() noexcept : m_pcText(nullptr) {}
    bCString(char const * a_pcText);
    // Exactly a_iCount bytes of the text, NUL bytes included.
    bCString(char const * a_pcText, TSI32 a_iCount);
    bCString(char a_cChar, TSI32 a_iCount);
    bCString(bCString const & a_strOther);
    // Moving takes the buffer over; a locked buffer stays with its owner and
    // is copied instead.
    bCString(bCString && a_strOther) noexcept;
    // The first a_iCount characters of the other string.
    bCString(bCString const & a_strOther, TSI32 a_iCount);
    // Wide text up to its NUL, converted as SetUnicodeText. Explicit: the
    // conversion drops everything from the first unit above 255 on.
    explicit bCString(TSWChar const * a_pwcText);
    explicit bCString(bCUnicodeString const & a_strText);
    // The value in fixed notation with a_iPrecision decimals ("%.<p>f"); a
    // negative precision prints the default 6 decimals.
    bCString(TSF32 a_fValue, TSI32 a_iPrecision);
    // Releases the buffer while the memory admin is initialised; strings that
    // outlive the memory admin leave their buffers alone.
    ~bCString();

    bCString & operator=(char a_cChar); // one character, NUL too
    bCString & operator=(char const * a_pcText);
    bCString & operator=(bCString const & a_strOther);
    bCString & operator=(bCString && a_strOther) noexcept;

    void SetText(char const * a_pcText);
    // The first min(a_iCount, text length up to its NUL) characters.
    void SetText(char const * a_pcText, TSI32 a_iCount);
    void SetText(char a_cChar, TSI32 a_iCount);
    void SetText(bCString const & a_strOther);
    void SetText(bCString const & a_strOther, TSI32 a_iCount);
    // Wide text (at most a_iCount units, never past its NUL) converted to
    // 8-bit. The conversion stops at the first unit above 255; the string then
    // holds the units converted before it.
    void SetUnicodeText(TSWChar const * a_pwcText);
    void SetUnicodeText(TSWChar const * a_pwcText, TSI32 a_iCount);
    void SetUnicodeText(bCUnicodeString const & a_strText);
    void SetUnicodeText(bCUnicodeString const & a_strText, TSI32 a_iCount);
    // Empties the string; a locked buffer stays, shortened to length 0.
    void Clear();

    // --- appending and concatenation ----------------------------------------

    // Appending NUL to an empty string leaves it empty; to a non-empty string
    // it adds a NUL character. Inline while the character fits the room of a
    // buffer of this string alone.
    bCString & operator+=(char a_cChar)
    {
        if (m_pcText)
        {
            bSStringData * pData   = GetData();
            TSI32 const    iLength = pData->m_iLength;
            if (iLength < GetRoom() && __atomic_load_n(&pData->m_iRefCount, __ATOMIC_ACQUIRE) == 1 &&
                (a_cChar != '\0' || iLength != 0))
            {
                m_pcText[iLength]     = a_cChar;
                m_pcText[iLength + 1] = '\0';
                pData->m_iLength      = iLength + 1;
                return *this;
            }
        }
        return AppendChar(a_cChar);
    }
    bCString & operator+=(char const * a_pcText);
    bCString & operator+=(bCString const & a_strOther); // all characters, NUL too

    bCString operator+(bCString const & a_strOther) const;
    bCString operator+(char const * a_pcText) const;
    bCString operator+(char a_cChar) const;

    // --- access ---------------------------------------------------------------

    TSI32  GetLength() const { return m_pcText ? GetData()->m_iLength : 0; }
    TSI32  GetAllocLength() const { return GetLength(); }
    TSBool IsEmpty() const { return GetLength() == 0; }
    // Never null: a string without buffer gives a static empty text.
    char const * GetText() const { return m_pcText ? m_pcText : ms_acEmptyText; }
                 operator char const *() const { return GetText(); }
    // The character at a_iPos, NUL outside 0..length. The flag has no effect.
    char GetAt(TSI32 a_iPos, TSBool a_bUnused = TSFalse) const;
    char operator[](TSI32 a_iPos) const { return GetAt(a_iPos); }
    // Unshares the buffer first. The caller keeps a_iPos within 0..length-1;
    // outside it writes go to a scratch byte and never into memory of others.
    char & operator[](TSI32 a_iPos);
    void   SetAt(TSI32 a_iPos, char a_cChar); // ignored outside 0..length-1

    // --- direct buffer access -------------------------------------------------

    // A private writable buffer able to hold a_iCount characters and the NUL;
    // the length stays as it was except on a string without buffer, which
    // gets a buffer of length a_iCount (zero-filled). Null when a_iCount is 0
    // on a string without buffer, and when the allocation fails.
    char * GetBuffer(TSI32 a_iCount);
    // GetBuffer, then length := a_iCount and a NUL behind it.
    char * GetBufferSetLength(TSI32 a_iCount);
    // After direct writing: length := a_iCount (-1: up to the first NUL).
    void ReleaseBuffer(TSI32 a_iCount = -1);
    // Unshares the buffer and locks it (count -1); null without buffer.
    char * LockBuffer();
    void   UnlockBuffer();
    void   FreeExtra();

    // --- comparison -------------------------------------------------------------
    // Compare stops at the first NUL (like strcmp, unsigned bytes) and sorts
    // the empty string before every other; operator== between strings
    // compares the length and all bytes.

    TSI32 Compare(bCString const & a_strOther) const;
    TSI32 Compare(char const * a_pcText) const;
    // Only A-Z and a-z are folded.
    TSI32 CompareNoCase(bCString const & a_strOther) const;
    TSI32 CompareNoCase(char const * a_pcText) const;
    // Inline: equality of strings is the common test in maps and lookups.
    TSBool CompareFast(bCString const & a_strOther) const
    {
        TSI32 iLength = GetLength();
        if (iLength != a_strOther.GetLength())
            return TSFalse;
        return iLength == 0 || m_pcText == a_strOther.m_pcText ||
               __builtin_memcmp(m_pcText, a_strOther.m_pcText, static_cast<size_t>(iLength)) == 0;
    }
    TSBool CompareNoCaseFast(bCString const & a_strOther) const;

    TSBool operator==(bCString const & a_strOther) const { return CompareFast(a_strOther); }
    TSBool operator!=(bCString const & a_strOther) const { return !CompareFast(a_strOther); }
    TSBool operator<(bCString const & a_strOther) const { return Compare(a_strOther) < 0; }
    TSBool operator<=(bCString const & a_strOther) const { return Compare(a_strOther) <= 0; }
    TSBool operator>(bCString const & a_strOther) const { return Compare(a_strOther) > 0; }
    TSBool operator>=(bCString const & a_strOther) const { return Compare(a_strOther) >= 0; }
    TSBool operator==(char const * a_pcText) const { return Compare(a_pcText) == 0; }
    TSBool operator!=(char const * a_pcText) const { return Compare(a_pcText) != 0; }
    TSBool operator<(char const * a_pcText) const { return Compare(a_pcText) < 0; }
    TSBool operator<=(char const * a_pcText) const { return Compare(a_pcText) <= 0; }
    TSBool operator>(char const * a_pcText) const { return Compare(a_pcText) > 0; }
    TSBool operator>=(char const * a_pcText) const { return Compare(a_pcText) >= 0; }

    // --- formatting, scanning, numbers -----------------------------------------

    // printf-style; output past 16384 characters is cut, and the text ends at
    // the first NUL the output holds. A null format clears the string.
    // Serialised on the string module's process-wide lock. Always true.
    TSBool Format(char const * a_pcFormat, ...) __attribute__((format(printf, 2, 3)));
    // printf-style into a new string of at most 1023 characters (longer output
    // is cut); a null format gives the empty string.
    static bCString GetFormattedString(char const * a_pcFormat, ...) __attribute__((format(printf, 1, 2)));
    // scanf-style on the text through g_vsscanf: at most 16 stores, "%s" and
    // "%[" need a field width; otherwise nothing is stored and the result is
    // 0. Returns the number of fields stored.
    TSI32 Scan(char const * a_pcFormat, ...) const __attribute__((format(scanf, 2, 3)));

    // Decimal integer at a_iPos (whitespace and a sign first; stops at the
    // first non-digit; 0 when there is none; saturates at the type's limits).
    // 0 for pos >= length unless a_bUnbounded is set, in which case the caller
    // guarantees that a_iPos lies within the buffer (after GetBuffer).
    TSI32 GetInteger(TSI32 a_iPos = 0, TSBool a_bUnbounded = TSFalse) const;
    TSI64 GetI64(TSI32 a_iPos = 0) const;
    // Decimal number at a_iPos ("." decimal point, exponent allowed).
    TSF64 GetDouble(TSI32 a_iPos = 0) const;
    TSF32 GetFloat(TSI32 a_iPos = 0) const;
    // True when the whole text is "true" in any letter case.
    TSBool GetBool() const;
    // The characters as wide text, byte b as unit b, inner NULs included.
    bCUnicodeString GetUnicodeText() const;
    // Writes the characters as wide text (byte b becomes unit b) into a
    // buffer of a_iCapacity units, NUL-terminated, cut to fit; returns the
    // number of units written before the NUL.
    TSI32 GetUnicodeText(TSWChar * a_pwcBuffer, TSI32 a_iCapacity) const;

    // --- searching (text scan / length scan as noted) ---------------------------

    // a_bWhole false: text scan from a_iPos (-1 when a_iPos >= length).
    // a_bWhole true: length scan of a_iPos..length inclusive, so NUL finds the
    // terminator.
    TSI32 Find(char a_cChar, TSI32 a_iPos = 0, TSBool a_bWhole = TSFalse) const;
    TSI32 Find(char const * a_pcText, TSI32 a_iPos = 0, TSBool a_bWhole = TSFalse) const;
    // Absolute index of the first case-insensitive occurrence at or after
    // a_iPos; an empty or null text is never found.
    TSI32  FindNoCase(char const * a_pcText, TSI32 a_iPos = 0) const;
    TSBool Contains(char a_cChar, TSI32 a_iPos = 0) const;
    TSBool Contains(char const * a_pcText, TSI32 a_iPos = 0) const;
    TSBool ContainsOneOf(char const * a_pcSet, TSI32 a_iPos = 0) const;
    TSI32  FindOneOf(char const * a_pcSet, TSI32 a_iPos = 0) const;
    TSI32  ReverseFind(char a_cChar) const;               // text scan
    TSI32  ReverseFind(char a_cChar, TSI32 a_iPos) const; // length scan down from a_iPos
    TSI32  ReverseFind(char const * a_pcText) const;      // length scan
    // The match ends at least a_iSkip characters before the end.
    TSI32 ReverseFind(char const * a_pcText, TSI32 a_iSkip) const;
    TSI32 ReverseFindOneOf(char const * a_pcSet) const;
    TSI32 ReverseFindOneOf(char const * a_pcSet, TSI32 a_iPos) const;
    // First 0-9, '+' or '-' at or after a_iPos. The flag has no effect.
    TSI32 FindNumericalChar(TSI32 a_iPos = 0, TSBool a_bUnused = TSFalse) const;
    // First byte outside the printable range 0x21-0x7E. The flag has no effect.
    TSI32 FindNoiseChar(TSI32 a_iPos = 0, TSBool a_bUnused = TSFalse) const;
    // 0 for the empty string, else 1 + the separator characters it holds.
    TSI32 CountWords(bCString const & a_strSeparators) const;

    // --- parts -------------------------------------------------------------------

    // n < 0: the text up to its first NUL; n >= length: the string itself.
    bCString Left(TSI32 a_iCount) const;
    bCString Right(TSI32 a_iCount) const;
    // A negative position or count gives the whole string.
    bCString Mid(TSI32 a_iPos, TSI32 a_iCount) const;
    bCString Mid(TSI32 a_iPos) const;
    bCString SpanIncluding(char const * a_pcSet) const;
    bCString SpanExcluding(char const * a_pcSet) const;

    // --- editing -------------------------------------------------------------------

    void TrimLeft();
    void TrimLeft(char a_cChar);
    void TrimLeft(char const * a_pcSet);
    // Right trims read the text up to its first NUL and cut it at the start of
    // the trailing run.
    void TrimRight();
    void TrimRight(char a_cChar);
    void TrimRight(char const * a_pcSet);
    void Trim();
    void Trim(char a_cChar);
    void Trim(char const * a_pcSet);
    void Trim(TSBool a_bLeft, TSBool a_bRight);
    // What Trim() leaves of the a_iCount characters at a_pcText + a_iStart
    // (inner NUL characters included, as a string of them would hold),
    // without making the string: a_iStart and a_iCount come back as the
    // part it keeps. For readers that cut a larger text into trimmed pieces.
    static void TrimSpan(char const * a_pcText, TSI32 & a_iStart, TSI32 & a_iCount);

    void       ToUpper();
    void       ToLower();
    bCString & MakeUpper();
    bCString & MakeLower();
    bCString & MakeReverse();

    // Each returns the new length.
    TSI32 Delete(TSI32 a_iPos, TSI32 a_iCount = 1);
    TSI32 Insert(TSI32 a_iPos, char a_cChar);
    TSI32 Insert(TSI32 a_iPos, char const * a_pcText);
    TSI32 Insert(TSI32 a_iPos, bCString const & a_strText);

    // Each returns the number of replacements or removals.
    TSI32 Replace(char a_cOld, char a_cNew);
    TSI32 Replace(char const * a_pcOld, char const * a_pcNew);
    TSI32 Remove(char a_cChar);
    TSI32 Remove(char const * a_pcText);
    TSI32 Remove(bCString const & a_strText);

    // The a_iIndex-th word (from 0) split at any character of the separators;
    // returns its start index, or -1 when the string has fewer words (the out
    // word then holds the last word).
    TSI32 GetWord(TSI32 a_iIndex, bCString const & a_strSeparators, bCString & a_strWord, TSBool a_bTrimLeft = TSFalse,
                  TSBool a_bTrimRight = TSFalse) const;

protected:
    // n = 0: no buffer; else a new buffer of length n (count 1, NUL at n),
    // characters undefined. Does not release a previous buffer. False (the
    // string untouched) when the buffer cannot be made.
    TSBool Alloc(TSI32 a_iCount);
    // Ready to receive n new characters: an unshared buffer that is long
    // enough is shortened in place (one of this string alone also lengthened
    // within its room), else a new buffer replaces the old one (old
    // characters not kept). False (string untouched) on failure.
    TSBool Realloc(TSI32 a_iCount);
    TSBool CopyBeforeWrite();
    TSBool ConcatCopy(char const * a_pcFirst, TSI32 a_iFirstCount, char const * a_pcSecond, TSI32 a_iSecondCount);
    void   ConcatInPlace(char const * a_pcText, TSI32 a_iCount);
    void   CopyUnicode(TSWChar const * a_pwcText, TSI32 a_iCount);
    void   Release();

    static void  Release(bSStringData * a_pData);
    static void  Increment(bSStringData * a_pData);
    static TSI32 Decrement(bSStringData * a_pData);
    static void  FreeData(bSStringData * a_pData);

    bSStringData *       GetData() { return reinterpret_cast<bSStringData *>(m_pcText) - 1; }
    bSStringData const * GetData() const { return reinterpret_cast<bSStringData const *>(m_pcText) - 1; }
    TSI32                GetRefCount() const;

private:
    friend class bCUnicodeString;
    friend BEDROCK_EXPORT bCString operator+(char const *, bCString const &);
    friend BEDROCK_EXPORT bCString operator+(char, bCString const &);

    TSBool IsShared() const;
    TSBool IsLocked() const;
    // The characters the buffer has room for, recorded just in front of the
    // header; there is a buffer.
    TSI32 GetRoom() const { return reinterpret_cast<TSI32 const *>(GetData())[-1]; }
    // operator+=(char) past the inline case.
    bCString & AppendChar(char a_cChar);
    // True when the buffer can take a_iCount characters in place.
    TSBool CanWriteInPlace(TSI32 a_iCount) const;
    // Sets the string to exactly these bytes; the source may lie inside the
    // string's own buffer. False (string untouched) on failure.
    TSBool AssignBytes(char const * a_pcBytes, TSI32 a_iCount);
    // Shares or copies the buffer of the other string (copy construction).
    void InitFrom(bCString const & a_strOther);
    void SetLengthInPlace(TSI32 a_iLength);
    // Takes the other string's buffer in place of its own (locked or not).
    void Adopt(bCString & a_strOther);
    // Inserts the bytes before a_iPos (clamped to 0..length) in a new buffer.
    TSI32                         InsertBytes(TSI32 a_iPos, char const * a_pcBytes, TSI32 a_iCount);
    template <typename Pred> void TrimLeftIf(Pred a_Pred);
    template <typename Pred> void TrimRightIf(Pred a_Pred);

    static char const ms_acEmptyText[1];

    char * m_pcText;
};

static_assert(sizeof(bCString) == sizeof(void *), "a string is one pointer");
static_assert(sizeof(bCString::bSStringData) == 8, "the buffer header is two 32-bit fields");

BEDROCK_EXPORT TSBool operator==(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT TSBool operator!=(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT TSBool operator<(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT TSBool operator<=(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT TSBool operator>(char const * a_pcLeft, bCString const & a_strRight);
BEDROCK_EXPORT TSBool operator>=(char const * a_pcLeft, bCString const & a_strRight);

// The process-wide empty string that accessors hand out when they have
// nothing of their own. The memory admin empties it when it shuts down.
extern BEDROCK_EXPORT bCString g_strDefault;

#endif

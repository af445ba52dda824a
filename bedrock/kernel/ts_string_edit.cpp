// Searching, cutting and editing members of bCString. Their results at the
// edges (positions past the end, NUL characters inside the text) are relied
// on by callers across the system; each member says whether it reads the
// text up to its first NUL (text scan) or all length characters (length scan).

#include <cstring>

#include "bedrock/kernel/ts_string.h"
#include "bedrock/kernel/ts_string_internal.h"

namespace
{
    // Lets the text scans below pass a null argument straight to strstr, strpbrk or strspn, which
    // require a real pointer; null then behaves as the empty text.
    char const * TextOrEmpty(char const * a_pcText)
    {
        return a_pcText ? a_pcText : "";
    }

    // A character belongs to a set when strchr finds it there, so the NUL
    // character belongs to every set.
    bool InSet(char const * a_pcSet, char a_c)
    {
        return std::strchr(a_pcSet, a_c) != nullptr;
    }

    bool IsNumerical(char a_c)
    {
        return (a_c >= '0' && a_c <= '9') || a_c == '+' || a_c == '-';
    }

    // Space (0x20), control characters, DEL (0x7F) and all bytes from 0x80 up count as noise. The
    // unsigned copy gives the bytes from 0x80 up their values 128 to 255 on platforms where char
    // is signed.
    bool IsNoise(char a_c)
    {
        unsigned char c = static_cast<unsigned char>(a_c);
        return c < 0x21 || c > 0x7E;
    }

    // Only the lower bound is handled here. Callers still compare the result with the length
    // before they touch m_pcText, which may be null when the length is 0.
    TSI32 ClampPos(TSI32 a_iPos)
    {
        return a_iPos < 0 ? 0 : a_iPos;
    }
} // namespace

// ---------------------------------------------------------------------------
// Searching
// ---------------------------------------------------------------------------

TSI32 bCString::Find(char a_cChar, TSI32 a_iPos, TSBool a_bWhole) const
{
    TSI32 iLength = GetLength();
    a_iPos        = ClampPos(a_iPos);
    if (!a_bWhole)
    {
        // This also catches the string without buffer: its length is 0 and the clamped position is
        // at least 0, so m_pcText is not used while null.
        if (a_iPos >= iLength)
            return -1;
        // strchr treats the terminator as part of the text, so searching for NUL gives the first
        // NUL at or after a_iPos, be it an inner one or the one at the end.
        char const * p = std::strchr(m_pcText + a_iPos, a_cChar);
        return p ? static_cast<TSI32>(p - m_pcText) : -1;
    }
    // Position iLength itself is allowed, since the terminator there can be a match. An empty
    // string is refused up front, so it gives -1 even for NUL.
    if (iLength == 0 || a_iPos > iLength)
        return -1;
    // The extra byte takes in the terminator. In "abc" from position 1, three bytes are searched
    // ('b', 'c', NUL), and a search for NUL gives 3.
    void const * p =
        std::memchr(m_pcText + a_iPos, static_cast<unsigned char>(a_cChar), static_cast<size_t>(iLength - a_iPos) + 1);
    return p ? static_cast<TSI32>(static_cast<char const *>(p) - m_pcText) : -1;
}

TSI32 bCString::Find(char const * a_pcText, TSI32 a_iPos, TSBool a_bWhole) const
{
    TSI32        iLength = GetLength();
    char const * pcText  = TextOrEmpty(a_pcText);
    a_iPos               = ClampPos(a_iPos);
    if (!a_bWhole)
    {
        if (a_iPos >= iLength)
            return -1;
        // strstr reports an empty pattern at the place where it starts, so an empty or null text
        // is found at a_iPos as long as that lies before the end.
        char const * p = std::strstr(m_pcText + a_iPos, pcText);
        return p ? static_cast<TSI32>(p - m_pcText) : -1;
    }
    TSI32 iCount = bCStringChars::TextLength(pcText);
    // iLength - iCount is the last start at which the pattern still fits. It is negative for a
    // pattern longer than the string, which the clamped position then always exceeds.
    if (a_iPos > iLength - iCount)
        return -1;
    // memmem goes by lengths, so it looks past inner NUL characters. An empty pattern matches at
    // a_iPos, here even when a_iPos equals the length; GetText rather than m_pcText keeps this
    // valid for a string without buffer, where the result is 0.
    void const * p =
        memmem(GetText() + a_iPos, static_cast<size_t>(iLength - a_iPos), pcText, static_cast<size_t>(iCount));
    return p ? static_cast<TSI32>(static_cast<char const *>(p) - GetText()) : -1;
}

// Compares byte by byte with both sides folded, over all length characters, so an inner NUL does
// not end the search. The time taken can grow with the product of both lengths.
TSI32 bCString::FindNoCase(char const * a_pcText, TSI32 a_iPos) const
{
    TSI32 iLength = GetLength();
    a_iPos        = ClampPos(a_iPos);
    if (a_iPos >= iLength || !a_pcText)
        return -1;
    TSI32 iCount = bCStringChars::TextLength(a_pcText);
    // Subtracting the position, already known to lie below iLength, avoids a sum that could
    // overflow. Once this test has passed, the loop below has at least one start to try.
    if (iCount == 0 || iCount > iLength - a_iPos)
        return -1;
    unsigned char const * pText    = reinterpret_cast<unsigned char const *>(m_pcText);
    unsigned char const * pPattern = reinterpret_cast<unsigned char const *>(a_pcText);
    // Every start is tried in turn, so a match that begins inside an earlier
    // partial match is found too. The result counts from the string's start.
    for (TSI32 p = a_iPos; p <= iLength - iCount; ++p)
    {
        TSI32 i = 0;
        while (i < iCount && bCStringChars::ToLower(pText[p + i]) == bCStringChars::ToLower(pPattern[i]))
            ++i;
        // With the pattern "aab" in "aAaB", start 0 fails at its third character and start 1
        // matches all three, so the result is 1.
        if (i == iCount)
            return p;
    }
    return -1;
}

TSBool bCString::Contains(char a_cChar, TSI32 a_iPos) const
{
    a_iPos = ClampPos(a_iPos);
    // The position test comes first because m_pcText may be null when the length is 0. For NUL the
    // answer is true at each position before the end, as strchr also finds the terminator.
    return a_iPos < GetLength() && std::strchr(m_pcText + a_iPos, a_cChar) != nullptr;
}

TSBool bCString::Contains(char const * a_pcText, TSI32 a_iPos) const
{
    return Find(a_pcText, a_iPos, TSFalse) != -1;
}

TSBool bCString::ContainsOneOf(char const * a_pcSet, TSI32 a_iPos) const
{
    return FindOneOf(a_pcSet, a_iPos) != -1;
}

TSI32 bCString::FindOneOf(char const * a_pcSet, TSI32 a_iPos) const
{
    a_iPos = ClampPos(a_iPos);
    if (a_iPos >= GetLength())
        return -1;
    // strpbrk stops at the first NUL and never reports it as a match. The backward search
    // ReverseFindOneOf differs here: through InSet it does match an inner NUL.
    char const * p = std::strpbrk(m_pcText + a_iPos, TextOrEmpty(a_pcSet));
    return p ? static_cast<TSI32>(p - m_pcText) : -1;
}

TSI32 bCString::ReverseFind(char a_cChar) const
{
    if (IsEmpty())
        return -1;
    // Only the text before the first NUL is seen: in the four characters 'a', 'b', NUL, 'b' the
    // last 'b' found is at 1, not 3. A search for NUL gives the index of the first NUL.
    char const * p = std::strrchr(m_pcText, a_cChar);
    return p ? static_cast<TSI32>(p - m_pcText) : -1;
}

TSI32 bCString::ReverseFind(char a_cChar, TSI32 a_iPos) const
{
    // A start past the last character is refused, not moved back to the end. A negative start
    // passes this test, but then the loop does not run and the result is -1.
    if (a_iPos >= GetLength())
        return -1;
    for (TSI32 i = a_iPos; i >= 0; --i)
        if (m_pcText[i] == a_cChar)
            return i;
    return -1;
}

TSI32 bCString::ReverseFind(char const * a_pcText) const
{
    return ReverseFind(a_pcText, 0);
}

// Tries each start from the right with memcmp, so the text before the match may hold NUL
// characters. The pattern itself ends at its first NUL.
TSI32 bCString::ReverseFind(char const * a_pcText, TSI32 a_iSkip) const
{
    TSI32        iLength = GetLength();
    char const * pcText  = TextOrEmpty(a_pcText);
    TSI32        iCount  = bCStringChars::TextLength(pcText);
    a_iSkip              = ClampPos(a_iSkip);
    if (iLength == 0 || iLength < iCount || (a_iSkip > 0 && a_iSkip >= iLength))
        return -1;
    // The first start tried is the last one that leaves a_iSkip characters behind the match. For
    // "bc" in "abcabc" with a skip of 1 it is 6 - 2 - 1 = 3; starts 3 and 2 fail and 1 matches. An
    // empty pattern matches at once, at iLength - a_iSkip.
    for (TSI32 p = iLength - iCount - a_iSkip; p >= 0; --p)
        if (std::memcmp(m_pcText + p, pcText, static_cast<size_t>(iCount)) == 0)
            return p;
    return -1;
}

TSI32 bCString::ReverseFindOneOf(char const * a_pcSet) const
{
    // For an empty string this passes -1, which the other overload answers with -1 without reading
    // a character.
    return ReverseFindOneOf(a_pcSet, GetLength() - 1);
}

TSI32 bCString::ReverseFindOneOf(char const * a_pcSet, TSI32 a_iPos) const
{
    if (a_iPos >= GetLength())
        return -1;
    char const * pcSet = TextOrEmpty(a_pcSet);
    // This covers inner NUL characters, and InSet counts them as members of whatever set is given,
    // even an empty one.
    for (TSI32 i = a_iPos; i >= 0; --i)
        if (InSet(pcSet, m_pcText[i]))
            return i;
    return -1;
}

TSI32 bCString::FindNumericalChar(TSI32 a_iPos, TSBool) const
{
    TSI32 iLength = GetLength();
    for (TSI32 i = ClampPos(a_iPos); i < iLength; ++i)
        if (IsNumerical(m_pcText[i]))
            return i;
    return -1;
}

TSI32 bCString::FindNoiseChar(TSI32 a_iPos, TSBool) const
{
    TSI32 iLength = GetLength();
    for (TSI32 i = ClampPos(a_iPos); i < iLength; ++i)
        if (IsNoise(m_pcText[i]))
            return i;
    return -1;
}

TSI32 bCString::CountWords(bCString const & a_strSeparators) const
{
    TSI32 iLength = GetLength();
    if (iLength == 0)
        return 0;
    char const * pcSet  = a_strSeparators.GetText();
    // Each separator ends one word and begins the next, so neighbouring separators enclose an
    // empty word: "a,,b" split at "," counts 3. An inner NUL counts as a separator too, because
    // InSet finds it in every set.
    TSI32        iWords = 1;
    for (TSI32 i = 0; i < iLength; ++i)
        if (InSet(pcSet, m_pcText[i]))
            ++iWords;
    return iWords;
}

// ---------------------------------------------------------------------------
// Substrings
// ---------------------------------------------------------------------------

bCString bCString::Left(TSI32 a_iCount) const
{
    if (a_iCount < 0)
        return bCString(GetText());
    // Returning the string itself goes through the copy constructor, which can share the buffer
    // instead of copying characters. Past this test the string is not empty, so m_pcText is not
    // null below.
    if (a_iCount >= GetLength())
        return *this;
    return bCString(m_pcText, a_iCount);
}

bCString bCString::Right(TSI32 a_iCount) const
{
    TSI32 iLength = GetLength();
    if (a_iCount < 0)
        return bCString(GetText());
    if (a_iCount >= iLength)
        return *this;
    // The start is counted back from the end: the last 2 characters of "abcdef" begin at 6 - 2 =
    // 4. Inner NUL characters in that part are kept, as the count is passed along.
    return bCString(m_pcText + (iLength - a_iCount), a_iCount);
}

bCString bCString::Mid(TSI32 a_iPos, TSI32 a_iCount) const
{
    TSI32 iLength = GetLength();
    if (iLength == 0)
        return bCString();
    if (a_iPos < 0 || a_iCount < 0)
        return *this;
    if (a_iPos >= iLength)
        return bCString();
    // The sum is formed in 64 bits because callers may pass a very large count to mean the rest.
    // Position 2 with count 2147483647 gives 2147483649, which is cut to the length; in 32 bits it
    // would overflow.
    TSI64 i64End = static_cast<TSI64>(a_iPos) + a_iCount;
    TSI32 iEnd   = i64End < iLength ? static_cast<TSI32>(i64End) : iLength;
    if (a_iPos == 0 && iEnd == iLength)
        return *this;
    return bCString(m_pcText + a_iPos, iEnd - a_iPos);
}

bCString bCString::Mid(TSI32 a_iPos) const
{
    // A negative position gives the whole string whatever the count.
    return Mid(a_iPos, a_iPos < 0 ? -1 : GetLength() - a_iPos);
}

bCString bCString::SpanIncluding(char const * a_pcSet) const
{
    if (IsEmpty())
        return bCString();
    // strspn stops at the first NUL, so its result never exceeds the length. When the whole string
    // qualifies, Left returns it as it is.
    return Left(static_cast<TSI32>(std::strspn(m_pcText, TextOrEmpty(a_pcSet))));
}

bCString bCString::SpanExcluding(char const * a_pcSet) const
{
    if (IsEmpty())
        return bCString();
    return Left(static_cast<TSI32>(std::strcspn(m_pcText, TextOrEmpty(a_pcSet))));
}

// ---------------------------------------------------------------------------
// Case and order
// ---------------------------------------------------------------------------

void bCString::ToUpper()
{
    MakeUpper();
}

void bCString::ToLower()
{
    MakeLower();
}

// Looks for the first lower-case letter before doing anything else, so a string with nothing to
// change keeps sharing its buffer. If unsharing fails, the text stays as it was.
bCString & bCString::MakeUpper()
{
    TSI32 iLength = GetLength();
    for (TSI32 i = 0; i < iLength; ++i)
    {
        if (m_pcText[i] >= 'a' && m_pcText[i] <= 'z')
        {
            if (!CopyBeforeWrite())
                return *this;
            // Continues with the same i, as all characters before it need no change, and by
            // running i to iLength it also ends the outer loop. Access goes by index because
            // CopyBeforeWrite may have put another buffer behind m_pcText.
            for (; i < iLength; ++i)
                m_pcText[i] = static_cast<char>(bCStringChars::ToUpper(static_cast<unsigned char>(m_pcText[i])));
        }
    }
    return *this;
}

bCString & bCString::MakeLower()
{
    TSI32 iLength = GetLength();
    for (TSI32 i = 0; i < iLength; ++i)
    {
        if (m_pcText[i] >= 'A' && m_pcText[i] <= 'Z')
        {
            if (!CopyBeforeWrite())
                return *this;
            for (; i < iLength; ++i)
                m_pcText[i] = static_cast<char>(bCStringChars::ToLower(static_cast<unsigned char>(m_pcText[i])));
        }
    }
    return *this;
}

bCString & bCString::MakeReverse()
{
    TSI32 iLength = GetLength();
    // Fewer than two characters read the same backwards, so such a string is not unshared. The
    // swaps below leave the middle character of an odd length in place.
    if (iLength < 2 || !CopyBeforeWrite())
        return *this;
    for (TSI32 i = 0; i < iLength / 2; ++i)
    {
        char c                    = m_pcText[i];
        m_pcText[i]               = m_pcText[iLength - 1 - i];
        m_pcText[iLength - 1 - i] = c;
    }
    return *this;
}

// ---------------------------------------------------------------------------
// Deleting and inserting
// ---------------------------------------------------------------------------

TSI32 bCString::Delete(TSI32 a_iPos, TSI32 a_iCount)
{
    TSI32 iLength = GetLength();
    a_iPos        = ClampPos(a_iPos);
    // CopyBeforeWrite stands last so that a call that deletes nothing does not unshare the buffer.
    // When it fails, the unchanged length is returned, just as for nothing to delete.
    if (a_iCount <= 0 || a_iPos >= iLength || !CopyBeforeWrite())
        return iLength;
    // The 64-bit sum lets a huge count mean everything from a_iPos on; that case only shortens the
    // string to a_iPos.
    if (static_cast<TSI64>(a_iPos) + a_iCount < iLength)
    {
        TSI32 iTail = iLength - a_iPos - a_iCount;
        // Source and target can overlap, hence memmove; the extra byte brings the terminator
        // along. Deleting 2 characters at 1 from "abcdef" moves "def" and its NUL from 3 to 1,
        // leaving "adef" with length 4.
        std::memmove(m_pcText + a_iPos, m_pcText + a_iPos + a_iCount, static_cast<size_t>(iTail) + 1);
        GetData()->m_iLength = iLength - a_iCount;
    }
    else
        SetLengthInPlace(a_iPos);
    return GetData()->m_iLength;
}

// Builds the result in a fresh buffer and takes it over at the end, so a failure before that
// leaves the string untouched and returns the old length. Callers pass at least one byte and
// handle the empty string themselves.
TSI32 bCString::InsertBytes(TSI32 a_iPos, char const * a_pcBytes, TSI32 a_iCount)
{
    TSI32 iLength = GetLength();
    a_iPos        = a_iPos < 0 ? 0 : (a_iPos > iLength ? iLength : a_iPos);
    if (static_cast<TSI64>(iLength) + a_iCount > INT32_MAX)
        return iLength;
    bCString strResult;
    if (!strResult.Alloc(iLength + a_iCount))
        return iLength;
    // The bytes may lie inside this string's own buffer: they are read
    // before the old buffer goes.
    char * pcOut = strResult.m_pcText;
    std::memcpy(pcOut, GetText(), static_cast<size_t>(a_iPos));
    std::memcpy(pcOut + a_iPos, a_pcBytes, static_cast<size_t>(a_iCount));
    // The tail goes behind the inserted bytes: "XY" at 2 in "abcd" gives "ab", "XY", "cd". No
    // terminator is copied, since Alloc has already put one at the new length.
    std::memcpy(pcOut + a_iPos + a_iCount, GetText() + a_iPos, static_cast<size_t>(iLength - a_iPos));
    Adopt(strResult);
    return GetLength();
}

TSI32 bCString::Insert(TSI32 a_iPos, char a_cChar)
{
    if (IsEmpty())
    {
        // The position does not matter in an empty string. The count of 1 makes even NUL a real
        // character here, whereas operator+= drops a NUL added to an empty string.
        AssignBytes(&a_cChar, 1);
        return GetLength();
    }
    return InsertBytes(a_iPos, &a_cChar, 1);
}

TSI32 bCString::Insert(TSI32 a_iPos, char const * a_pcText)
{
    TSI32 iLength = GetLength();
    TSI32 iCount  = bCStringChars::TextLength(a_pcText);
    if (iCount == 0)
        return iLength;
    if (iLength == 0)
    {
        AssignBytes(a_pcText, iCount);
        return GetLength();
    }
    return InsertBytes(a_iPos, a_pcText, iCount);
}

TSI32 bCString::Insert(TSI32 a_iPos, bCString const & a_strText)
{
    // Only the text up to the first NUL of a_strText is inserted. Inserting a string into itself
    // works, because InsertBytes reads the old buffer before replacing it.
    return Insert(a_iPos, a_strText.GetText());
}

// ---------------------------------------------------------------------------
// Replacing and removing
// ---------------------------------------------------------------------------

TSI32 bCString::Replace(char a_cOld, char a_cNew)
{
    if (a_cOld == a_cNew)
        return 0;
    TSI32 iLength = GetLength();
    TSI32 iCount  = 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pcText[i] == a_cOld)
            ++iCount;
    // Counting first means that a string without a_cOld is not unshared. A failed copy reports 0
    // because nothing has been replaced.
    if (iCount == 0 || !CopyBeforeWrite())
        return 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pcText[i] == a_cOld)
            m_pcText[i] = a_cNew;
    return iCount;
}

// Works in two passes: the first counts the occurrences to get the exact new length, the second
// writes the result into one new buffer. Both must step through the source alike, or the second
// would write more or less than was allocated.
TSI32 bCString::Replace(char const * a_pcOld, char const * a_pcNew)
{
    TSI32 iLength = GetLength();
    TSI32 iOld    = bCStringChars::TextLength(a_pcOld);
    if (iLength == 0 || iOld == 0)
        return 0;
    char const * pcNew = TextOrEmpty(a_pcNew);
    TSI32        iNew  = bCStringChars::TextLength(pcNew);

    // The pattern holds no NUL, so no occurrence spans a NUL character: a
    // left-to-right search over all length characters takes the same
    // non-overlapping occurrences as a search segment by segment.
    TSI32        iCount = 0;
    char const * pcEnd  = m_pcText + iLength;
    for (char const * p = m_pcText;;)
    {
        void const * pFound = memmem(p, static_cast<size_t>(pcEnd - p), a_pcOld, static_cast<size_t>(iOld));
        if (!pFound)
            break;
        ++iCount;
        // Resuming behind the whole match keeps occurrences from overlapping: "aa" is found once
        // in "aaa", at 0, and the search goes on at 2.
        p = static_cast<char const *>(pFound) + iOld;
    }
    if (iCount == 0)
        return 0;

    // Replacing "--" by "+" in "a--b--c" gives 7 + 2 * (1 - 2) = 5. The 64-bit product is needed
    // because many occurrences of a short pattern with a long replacement can pass the 32-bit
    // range.
    TSI64 i64NewLength = static_cast<TSI64>(iLength) + static_cast<TSI64>(iCount) * (iNew - iOld);
    if (i64NewLength > INT32_MAX)
        return 0;
    // Reached when the string consists of nothing but occurrences and the replacement is empty.
    // Alloc makes no buffer for length 0, so Clear does the work.
    if (i64NewLength == 0)
    {
        Clear();
        return iCount;
    }
    bCString strResult;
    if (!strResult.Alloc(static_cast<TSI32>(i64NewLength)))
        return 0;
    // Inserted text is never searched again: the search resumes in the
    // source behind each occurrence. The new text may lie inside this
    // string's own buffer; it is read before the old buffer goes.
    char * pcOut = strResult.m_pcText;
    for (char const * p = m_pcText;;)
    {
        void const * pFound = memmem(p, static_cast<size_t>(pcEnd - p), a_pcOld, static_cast<size_t>(iOld));
        // Without a further match, the piece to copy is the rest of the source up to pcEnd, and
        // the loop ends after copying it.
        char const * pcStop = pFound ? static_cast<char const *>(pFound) : pcEnd;
        std::memcpy(pcOut, p, static_cast<size_t>(pcStop - p));
        pcOut += pcStop - p;
        if (!pFound)
            break;
        std::memcpy(pcOut, pcNew, static_cast<size_t>(iNew));
        pcOut += iNew;
        p = pcStop + iOld;
    }
    Adopt(strResult);
    return iCount;
}

TSI32 bCString::Remove(char a_cChar)
{
    TSI32 iLength = GetLength();
    TSI32 iCount  = 0;
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pcText[i] == a_cChar)
            ++iCount;
    if (iCount == 0 || !CopyBeforeWrite())
        return 0;
    TSI32 iOut = 0;
    // Closes the gaps in place: iOut never runs ahead of i, so no character is overwritten before
    // it has been read. Removing '-' from "a-b-c" moves 'b' to 1 and 'c' to 2 and ends with iOut =
    // 3.
    for (TSI32 i = 0; i < iLength; ++i)
        if (m_pcText[i] != a_cChar)
            m_pcText[iOut++] = m_pcText[i];
    SetLengthInPlace(iOut);
    return iCount;
}

TSI32 bCString::Remove(char const * a_pcText)
{
    return Replace(a_pcText, "");
}

TSI32 bCString::Remove(bCString const & a_strText)
{
    return Replace(a_strText.GetText(), "");
}

// ---------------------------------------------------------------------------
// Words
// ---------------------------------------------------------------------------

TSI32 bCString::GetWord(TSI32 a_iIndex, bCString const & a_strSeparators, bCString & a_strWord, TSBool a_bTrimLeft,
                        TSBool a_bTrimRight) const
{
    // The out word may be this string or the separators: hold both buffers
    // for the whole walk.
    bCString const strSelf(*this);
    bCString const strSeparators(a_strSeparators);
    char const *   pcSet = strSeparators.GetText();

    TSI32 iResult = 0;
    // This must follow the two copies above: if the out word is this string or the separators, it
    // is emptied here. With a negative index nothing more is stored, and the result is 0 with an
    // empty word.
    a_strWord.Clear();
    if (a_iIndex >= 0)
    {
        char const * pcRest  = strSelf.GetText();
        TSI32        iRest   = strSelf.GetLength();
        TSI32        iStart  = 0;
        TSI32        iToSkip = a_iIndex;
        for (;;)
        {
            // Counting down before the test makes iToSkip negative exactly at the wanted word. For
            // index 1 in "a,b,c" it is 0 at "a", which is skipped, and -1 at "b", which is
            // returned with start 2.
            --iToSkip;
            // strpbrk stops at an inner NUL, so separators behind it are not seen and the rest,
            // NUL included, forms the last word. After a trailing separator iRest is 0 and the
            // last word is empty.
            char const * pcSep = iRest > 0 ? std::strpbrk(pcRest, pcSet) : nullptr;
            if (!pcSep)
            {
                a_strWord = bCString(pcRest, iRest);
                // The last word was the wanted one only if the countdown has gone negative. Index
                // 5 in "a,b,c" arrives here with 2 left, so the result is -1 while the out word
                // holds "c".
                iResult   = iToSkip < 0 ? iStart : -1;
                break;
            }
            TSI32 iWord = static_cast<TSI32>(pcSep - pcRest);
            if (iToSkip < 0)
            {
                a_strWord = bCString(pcRest, iWord);
                iResult   = iStart;
                break;
            }
            iStart += iWord + 1;
            pcRest += iWord + 1;
            iRest -= iWord + 1;
        }
    }
    // Trimming changes only the out word; the returned index still points to where the untrimmed
    // word starts.
    if (a_bTrimLeft)
        a_strWord.TrimLeft();
    if (a_bTrimRight)
        a_strWord.TrimRight();
    return iResult;
}

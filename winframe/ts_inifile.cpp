/*
 * Holds an ini file as sections of split lines, and one grammar, SplitLine with HeaderNameEnd,
 * serves reading, the check before writing and single-line parsing. Reading pushes blocks through
 * CLineSplitter into a sink that opens a section at a header or adds the line to the current
 * section. Look-ups go through two maps from lower-case name to position, one for sections and one
 * per section for keys, so whatever adds or moves an entry must keep its map in step. Writing
 * first proves that the composed text would split into the same parts, and only then sends bytes
 * out.
 */
#include "winframe/ts_inifile.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "corekit/ts_rkthread.h"
#include "corekit/ts_rkwin.h"
#include "winframe/ts_filewrite.h"
#include "winframe/ts_iostream.h"

namespace
{
    constexpr TSU32 s_ShareReadWrite = 3;
    constexpr char  s_acUtf8Mark[3]  = {'\xEF', '\xBB', '\xBF'};

    // Both sides of a look-up go through this: names are lowered when stored in an index and again
    // when searched for, while the section or line itself keeps its spelling.
    bCString Lower(const bCString & a_strText)
    {
        bCString strLower = a_strText;
        strLower.ToLower();
        return strLower;
    }

    // The range is half open: the character at a_iEnd is not taken, so equal positions give an
    // empty string.
    bCString Part(const char * a_pcText, TSI32 a_iBegin, TSI32 a_iEnd)
    {
        return bCString(a_pcText + a_iBegin, a_iEnd - a_iBegin);
    }

    bool IsBlank(char a_cChar)
    {
        return a_cChar == ' ' || a_cChar == '\t';
    }
    // Wider than IsBlank, as it also takes the line-break, vertical-tab and form-feed characters
    // between tab and CR. It serves the number scans; the line grammar uses IsBlank.
    bool IsCSpace(char a_cChar)
    {
        return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
    }

    // The text of a value as "%d" scans it: white space, a sign, digits.
    bool ScanInt(const bCString & a_strText, TSI32 & a_iValue)
    {
        const char * pcText = a_strText.GetText();
        const char * pcEnd  = pcText + a_strText.GetLength();
        while (pcText < pcEnd && IsCSpace(*pcText))
            ++pcText;
        bool bNegative = false;
        // Only one sign is taken, so "+-5" stops here without a digit and fails.
        if (pcText < pcEnd && (*pcText == '+' || *pcText == '-'))
            bNegative = *pcText++ == '-';
        TSI64 i64Value = 0;
        bool  bDigits  = false;
        for (; pcText < pcEnd && *pcText >= '0' && *pcText <= '9'; ++pcText)
        {
            bDigits = true;
            // Once the value has passed INT_MAX further digits are walked over but not added,
            // which keeps the 64-bit sum from overflowing on a long run of digits. The clamp below
            // then gives the limit: "99999999999" ends as 2147483647.
            if (i64Value <= INT_MAX)
                i64Value = i64Value * 10 + (*pcText - '0');
        }
        // The caller's number stays untouched when there is no digit, which the integer GetValue
        // relies on to leave a default in place.
        if (!bDigits)
            return false;
        // The sign is applied before the clamp because the negative range reaches one further:
        // "-2147483648" is summed as 2147483648, above INT_MAX, and comes out exact.
        if (bNegative)
            i64Value = -i64Value;
        // Values beyond the range saturate.
        a_iValue = static_cast<TSI32>(i64Value > INT_MAX ? INT_MAX : i64Value < INT_MIN ? INT_MIN : i64Value);
        return true;
    }

    // Leaves a_fValue as it was on failure, including a number outside the range of double. Text
    // after the number is ignored, so "1.5x" gives 1.5.
    bool ScanFloat(const bCString & a_strText, TSF32 & a_fValue)
    {
        const char * pcText = a_strText.GetText();
        const char * pcEnd  = pcText + a_strText.GetLength();
        while (pcText < pcEnd && IsCSpace(*pcText))
            ++pcText;
        // std::from_chars takes neither leading white space nor a plus sign, so both are stepped
        // over by hand. A plus in front of a minus stays, which makes "+-5" fail instead of
        // reading as -5.
        if (pcText < pcEnd && *pcText == '+' && pcText + 1 < pcEnd && pcText[1] != '-')
            ++pcText;
        double dValue = 0;
        auto   Result = std::from_chars(pcText, pcEnd, dValue, std::chars_format::general);
        if (Result.ec != std::errc())
            return false;
        a_fValue = static_cast<TSF32>(dValue);
        return true;
    }

    // Splits the bytes into lines at LF, CR LF and a lone CR and hands each
    // line on as its characters: in place where it lies whole in one block,
    // gathered where it runs over a block's end. The state carries a CR at
    // the end of one block over to the next.
    class CLineSplitter
    {
    public:
        // The pointer handed to the sink lies in the caller's block or in m_strLine and holds good
        // only during the call, so a sink must copy what it keeps.
        template <typename Sink> void Feed(const char * a_pcData, std::size_t a_Size, Sink && a_Sink)
        {
            std::size_t uStart = 0;
            // The LF of a CR LF split over two blocks.
            if (m_bPendingCR && a_Size > 0 && a_pcData[0] == '\n')
                uStart = 1;
            // The flag speaks only for the first byte of this block. Blocks "a\r" and "\nb" give
            // the lines "a" and "b"; without the flag an empty line would come between them.
            m_bPendingCR = false;
            for (std::size_t i = uStart; i < a_Size; ++i)
            {
                char const cChar = a_pcData[i];
                if (cChar != '\r' && cChar != '\n')
                    continue;
                // An empty m_strLine means that nothing was carried over from an earlier block, so
                // the line can be handed on in place.
                if (m_strLine.empty())
                    a_Sink(a_pcData + uStart, i - uStart);
                else
                {
                    m_strLine.append(a_pcData + uStart, i - uStart);
                    a_Sink(m_strLine.data(), m_strLine.size());
                    m_strLine.clear();
                }
                m_bOpen = false;
                if (cChar == '\r')
                {
                    // A CR in the last byte cannot show yet whether an LF follows, so the question
                    // is left to the next Feed. Inside the block the LF is stepped over at once.
                    if (i + 1 == a_Size)
                        m_bPendingCR = true;
                    else if (a_pcData[i + 1] == '\n')
                        ++i;
                }
                uStart = i + 1;
            }
            if (uStart < a_Size)
            {
                // The rest of the block has no line end yet and waits here; a line longer than a
                // block grows by one block with each Feed.
                m_strLine.append(a_pcData + uStart, a_Size - uStart);
                m_bOpen = true;
            }
        }
        // To be called once after the last Feed. It hands on a final line that has no line end;
        // text that ends in a line break has nothing open, so no extra empty line comes out.
        template <typename Sink> void Finish(Sink && a_Sink)
        {
            if (m_bOpen)
                a_Sink(m_strLine.data(), m_strLine.size());
        }

    private:
        std::string m_strLine;
        bool        m_bPendingCR = false;
        bool        m_bOpen      = false;
    };

    // Where the parts of a line lie (the grammar of the header): no key (the
    // whole line is a comment), or the key before iEqual, the value from
    // iValue to iValueEnd, the spacing up to iComment and the comment from
    // there to the end.
    struct SLineParts
    {
        bool  bKey      = false;
        // With a key, iEqual < iValue <= iValueEnd <= iComment <= length holds, and iComment
        // equals the length when there is no comment. Without a key the positions stay 0 and mean
        // nothing.
        TSI32 iEqual    = 0;
        TSI32 iValue    = 0;
        TSI32 iValueEnd = 0;
        TSI32 iComment  = 0;
    };

    // Gives positions only and copies no text. "Size=10  ; px" gives iEqual 4, iValue 5, iValueEnd
    // 7 and iComment 9: key "Size", value "10", two blanks of spacing and the comment "; px".
    SLineParts SplitLine(const char * a_pcText, TSI32 a_iLength)
    {
        SLineParts Parts;
        TSI32      iEqual = 0;
        while (iEqual < a_iLength && a_pcText[iEqual] != '=')
            ++iEqual;
        if (iEqual == a_iLength || iEqual == 0)
            return Parts;
        Parts.bKey     = true;
        Parts.iEqual   = iEqual;
        Parts.iValue   = iEqual + 1;
        TSI32 iComment = Parts.iValue;
        // The test for the start of the value comes first, so "a=;b" has an empty value and a
        // comment, while in "a=x;b" the ';' follows a letter and the value is "x;b".
        while (iComment < a_iLength &&
               !(a_pcText[iComment] == ';' && (iComment == Parts.iValue || IsBlank(a_pcText[iComment - 1]))))
            ++iComment;
        Parts.iComment  = iComment;
        TSI32 iValueEnd = iComment;
        // Blanks at the end are taken off only in front of a comment, where Spacing keeps them. In
        // "a=b  " without a comment they stay in the value; otherwise they would be lost on
        // writing.
        if (iComment < a_iLength)
            while (iValueEnd > Parts.iValue && IsBlank(a_pcText[iValueEnd - 1]))
                --iValueEnd;
        Parts.iValueEnd = iValueEnd;
        return Parts;
    }

    // Compares byte by byte, so a difference in case counts, unlike in the indexes.
    bool SameText(const bCString & a_strText, const char * a_pcText, TSI32 a_iLength)
    {
        return a_strText.GetLength() == a_iLength &&
               (a_iLength == 0 || std::memcmp(a_strText.GetText(), a_pcText, static_cast<std::size_t>(a_iLength)) == 0);
    }

    // The end of a header's name (its ']'), or -1 when the text is no header.
    TSI32 HeaderNameEnd(const char * a_pcText, TSI32 a_iLength)
    {
        // The shortest header is "[a]", for which the result is 2. The first ']' ends the name, so
        // "[a]b]" also names "a".
        if (a_iLength <= 2 || a_pcText[0] != '[')
            return -1;
        for (TSI32 i = 1; i < a_iLength; ++i)
            if (a_pcText[i] == ']')
                // '[]...' would name a section that is written without a
                // header and so would not come back: it stays a line.
                return i == 1 ? -1 : i;
        return -1;
    }

    // The text of the line, as ComposeLine gives it, into a reused buffer.
    void ComposeInto(const CFXIniFile::SLine & a_Line, std::string & a_strOut)
    {
        // The old content must go first, since callers pass the same string for line after line.
        a_strOut.clear();
        auto const Put = [&a_strOut](const bCString & a_strPart)
        { a_strOut.append(a_strPart.GetText(), static_cast<std::size_t>(a_strPart.GetLength())); };
        if (!a_Line.Key.IsEmpty())
        {
            Put(a_Line.Key);
            a_strOut.push_back('=');
            Put(a_Line.Value);
        }
        // Spacing is written only together with a comment, as SplitLine finds spacing only in
        // front of one.
        if (!a_Line.Comment.IsEmpty())
        {
            Put(a_Line.Spacing);
            Put(a_Line.Comment);
        }
    }
    // Parses a line read from a file into a new line of the section and
    // indexes its key. The last spacing and comment taken are kept in the
    // two strings given.
    void AppendReadLine(CFXIniFile::SSection & a_Section, const char * a_pcText, TSI32 a_iLength,
                        bCString & a_strLastSpacing, bCString & a_strLastComment)
    {
        // Taken before AddNew, so it is the position the new line gets and the one stored in
        // KeyIndex below.
        TSI32               iIndex = a_Section.Lines.GetCount();
        CFXIniFile::SLine & Line   = a_Section.Lines.AddNew();
        SLineParts const    Parts  = SplitLine(a_pcText, a_iLength);
        if (!Parts.bKey)
        {
            // A line without a key is never indexed, so no look-up can reach it; it is kept for
            // writing back.
            Line.Comment = bCString(a_pcText, a_iLength);
            return;
        }
        Line.Key   = Part(a_pcText, 0, Parts.iEqual);
        Line.Value = Part(a_pcText, Parts.iValue, Parts.iValueEnd);
        if (Parts.iComment < a_iLength)
        {
            // Spacing and comment often repeat from line to line: a part equal
            // to the last line's shares its text instead of a copy of its own.
            auto const Take = [a_pcText](bCString & a_strPart, bCString & a_strLast, TSI32 a_iBegin, TSI32 a_iEnd)
            {
                if (!SameText(a_strLast, a_pcText + a_iBegin, a_iEnd - a_iBegin))
                    a_strLast = Part(a_pcText, a_iBegin, a_iEnd);
                a_strPart = a_strLast;
            };
            Take(Line.Spacing, a_strLastSpacing, Parts.iValueEnd, Parts.iComment);
            Take(Line.Comment, a_strLastComment, Parts.iComment, a_iLength);
        }
        // A repeated key moves the entry to the later line while the earlier line stays in Lines.
        // After "A=1" and "a=2" at positions 0 and 1 the index holds "a" with 1, so a look-up
        // gives "2" and both lines are still written.
        a_Section.KeyIndex.SetAt(Lower(Line.Key), iIndex);
    }

} // namespace

CFXIniFile::CFXIniFile()                                       = default;
// Copying member by member is enough because the indexes hold positions and not pointers, so those
// in the copy fit the copy's own sections and lines. Read from a stream depends on this for its
// working copy.
CFXIniFile::CFXIniFile(const CFXIniFile & a_Other)             = default;
CFXIniFile & CFXIniFile::operator=(const CFXIniFile & a_Other) = default;
CFXIniFile::~CFXIniFile()                                      = default;

// ---------------------------------------------------------------------------
// Line grammar
// ---------------------------------------------------------------------------

void CFXIniFile::ParseLine(const bCString & a_strText, SLine & a_Line)
{
    // Cleared first because the two early returns below fill only some of the parts; the others
    // must not keep text from an earlier line.
    a_Line                     = SLine();
    const char * const pcText  = a_strText.GetText();
    TSI32 const        iLength = a_strText.GetLength();
    SLineParts const   Parts   = SplitLine(pcText, iLength);
    if (!Parts.bKey)
    {
        // No key: the line is kept whole.
        a_Line.Comment = a_strText;
        return;
    }
    a_Line.Key   = Part(pcText, 0, Parts.iEqual);
    a_Line.Value = Part(pcText, Parts.iValue, Parts.iValueEnd);
    if (Parts.iComment == iLength)
        return;
    a_Line.Spacing = Part(pcText, Parts.iValueEnd, Parts.iComment);
    a_Line.Comment = Part(pcText, Parts.iComment, iLength);
}

// The inverse of ParseLine for one line. An empty string comes back for a line without key and
// comment, and also when the text would be too long or no buffer is given.
bCString CFXIniFile::ComposeLine(const SLine & a_Line)
{
    // The parts measured first and copied into one buffer: strings grow by
    // exact allocations, so appending part by part would copy the line once
    // per part.
    bool const  bKey     = !a_Line.Key.IsEmpty();
    bool const  bComment = !a_Line.Comment.IsEmpty();
    // Summed in 64 bits so that several long parts cannot wrap before the limit is tested. For
    // "Size=10  ; px" this is 4 + 1 + 2 for the key side and 2 + 4 for the comment side, 13 in
    // all.
    TSI64 const i64Length =
        (bKey ? static_cast<TSI64>(a_Line.Key.GetLength()) + 1 + a_Line.Value.GetLength() : 0) +
        (bComment ? static_cast<TSI64>(a_Line.Spacing.GetLength()) + a_Line.Comment.GetLength() : 0);
    bCString strLine;
    if (i64Length == 0 || i64Length > INT32_MAX - 16)
        return strLine;
    char * pcOut = strLine.GetBufferSetLength(static_cast<TSI32>(i64Length));
    if (!pcOut)
        return strLine;
    auto const Put = [&pcOut](const bCString & a_strPart)
    {
        std::memcpy(pcOut, a_strPart.GetText(), static_cast<std::size_t>(a_strPart.GetLength()));
        pcOut += a_strPart.GetLength();
    };
    if (bKey)
    {
        Put(a_Line.Key);
        *pcOut++ = '=';
        Put(a_Line.Value);
    }
    if (bComment)
    {
        Put(a_Line.Spacing);
        Put(a_Line.Comment);
    }
    return strLine;
}

// ---------------------------------------------------------------------------
// Sections
// ---------------------------------------------------------------------------

CFXIniFile::SSection * CFXIniFile::GetSectionAt(TSI32 a_iIndex)
{
    // Any position out of range, such as the -1 from AppendSectionLine, gives null.
    return a_iIndex >= 0 && a_iIndex < m_arrSections.GetCount() ? &m_arrSections[a_iIndex] : nullptr;
}

const CFXIniFile::SSection * CFXIniFile::GetSectionAt(TSI32 a_iIndex) const
{
    // Casting const away is sound here because the other overload only reads.
    return const_cast<CFXIniFile *>(this)->GetSectionAt(a_iIndex);
}

CFXIniFile::SSection * CFXIniFile::LookupSection(const bCString & a_strName)
{
    TSI32 iIndex = -1;
    // With several sections of one name only the last is found, and keys in the earlier ones are
    // out of reach of GetValue and SetValue.
    if (!m_SectionIndex.Lookup(Lower(a_strName), iIndex))
        return nullptr;
    return GetSectionAt(iIndex);
}

const CFXIniFile::SSection * CFXIniFile::LookupSection(const bCString & a_strName) const
{
    return const_cast<CFXIniFile *>(this)->LookupSection(a_strName);
}

// Does not look for a section of the same name: a second "[A]" becomes a section of its own, so
// the file keeps its order. Callers that want one section per name look it up first, as SetValue
// does.
TSI32 CFXIniFile::AppendSection(const bCString & a_strName)
{
    TSI32 iIndex                = m_arrSections.GetCount();
    m_arrSections.AddNew().Name = a_strName;
    m_SectionIndex.SetAt(Lower(a_strName), iIndex);
    return iIndex;
}

TSI32 CFXIniFile::AppendSectionLine(const bCString & a_strLine)
{
    bCString strName;
    if (!FindSectionKey(a_strLine, strName))
        return -1;
    return AppendSection(strName);
}

// a_strName is written only when the line is a header.
bool CFXIniFile::FindSectionKey(const bCString & a_strLine, bCString & a_strName) const
{
    TSI32 const iEnd = HeaderNameEnd(a_strLine.GetText(), a_strLine.GetLength());
    if (iEnd < 0)
        return false;
    a_strName = Part(a_strLine.GetText(), 1, iEnd);
    return true;
}

CFXIniFile::SSection * CFXIniFile::GetDefaultSection()
{
    if (m_arrSections.GetCount() > 0 && m_arrSections[0].Name.IsEmpty())
        return &m_arrSections[0];
    if (m_arrSections.GetCount() > 0)
    {
        m_arrSections.InsertNewAt(0);
        // Every section has moved up by one, so each stored position must follow, or look-ups
        // would land one section too early. Positions that callers took from AppendSection before
        // this insertion are out of date as well.
        for (auto & Entry : m_SectionIndex)
            ++Entry.GetValue();
    }
    else
        m_arrSections.AddNew();
    return &m_arrSections[0];
}

// ---------------------------------------------------------------------------
// Reading and writing
// ---------------------------------------------------------------------------

bool CFXIniFile::Read(const bCString & a_strPath)
{
    CFXAnyFile File(a_strPath);
    if (!File.Open(ERKFileCreate_OpenExisting, ERKFileAccess_Read, s_ShareReadWrite, FILE_ATTRIBUTE_NORMAL))
        return false;
    if (Read(File.Stream()))
        return true;
    // Only a file that opened and then failed is reported; one that cannot be opened just gives
    // false.
    g_RKReportDataFault(bCString::GetFormattedString("Winframe: ini file \"%s\" is corrupt: it cannot be read to its "
                                                     "end",
                                                     a_strPath.GetText()),
                        "winframe/ts_inifile", __LINE__);
    return false;
}

bool CFXIniFile::Read(const CFXIOStream & a_Stream)
{
    // A file that fails its read leaves what was held as it was: an empty
    // object reads in place, one that holds lines reads into a copy.
    if (m_arrSections.GetCount() == 0 && !m_bUtf8Mark)
    {
        // A failed read may already have added sections, lines or the byte-order mark, so the
        // object is set back to its empty state. Nothing held is lost by that, and a good read is
        // spared the copy.
        if (ReadLines(a_Stream))
            return true;
        *this = CFXIniFile();
        return false;
    }
    CFXIniFile Loaded(*this);
    // ReadLines adds to the copy, and the object takes the result over only once the read has
    // ended well.
    if (!Loaded.ReadLines(a_Stream))
        return false;
    *this = Loaded;
    return true;
}

bool CFXIniFile::ReadLines(const CFXIOStream & a_Stream)
{
    // Each read starts here again, so on an object that already holds lines those before the first
    // header go into the unnamed section at position 0, not into the last section held.
    TSI32    iCurrent = -1; // the default section until the first header
    bool     bFirst   = true;
    bCString strLastSpacing, strLastComment;
    auto     Sink = [&](const char * a_pcLine, std::size_t a_Size)
    {
        if (bFirst)
        {
            bFirst = false;
            // Tested on a gathered line, so a mark split over two blocks would still be seen
            // whole. It must come off before the header test, or a first line "[A]" would not
            // start with '['.
            if (a_Size >= 3 && std::memcmp(a_pcLine, s_acUtf8Mark, 3) == 0)
            {
                m_bUtf8Mark = true;
                a_pcLine += 3;
                a_Size -= 3;
            }
        }
        TSI32 const iLength = static_cast<TSI32>(a_Size);
        TSI32 const iEnd    = HeaderNameEnd(a_pcLine, iLength);
        if (iEnd >= 0)
        {
            // The text after the ']' is not passed on, so it is gone when the section is written.
            iCurrent = AppendSection(Part(a_pcLine, 1, iEnd));
            return;
        }
        if (iCurrent < 0)
        {
            AppendReadLine(*GetDefaultSection(), a_pcLine, iLength, strLastSpacing, strLastComment);
            return;
        }
        AppendReadLine(m_arrSections[iCurrent], a_pcLine, iLength, strLastSpacing, strLastComment);
    };
    CLineSplitter     Splitter;
    std::vector<char> Block(64 * 1024);
    for (;;)
    {
        TSU32 Got = a_Stream.Read(Block.data(), static_cast<TSU32>(Block.size()));
        Splitter.Feed(Block.data(), Got, Sink);
        // A short read ends the loop, whether at the end of the file or at an error; IsFailed
        // below tells the two apart. A file of exactly 64 KB takes a second read of 0 bytes, which
        // feeds nothing.
        if (Got < Block.size())
            break;
    }
    Splitter.Finish(Sink);
    // A file that ended before its known length (a read error, a volume cut
    // under it) is not the file: its lines are not taken.
    return !a_Stream.IsFailed();
}

bool CFXIniFile::CanWrite() const
{
    // Every line composed and split again in one buffer, its parts compared
    // in place: no string is made per line.
    std::string strText;
    for (const SSection & Section : m_arrSections)
    {
        // Such a name would not come back: "a]b" would be written as "[a]b]" and read as "a".
        if (Section.Name.Find('\r', 0, true) >= 0 || Section.Name.Find('\n', 0, true) >= 0 ||
            Section.Name.Find(']', 0, true) >= 0)
            return false;
        for (const SLine & Line : Section.Lines)
        {
            ComposeInto(Line, strText);
            for (char const cChar : strText)
                if (cChar == '\r' || cChar == '\n')
                    return false;
            const char * const pcText  = strText.data();
            TSI32 const        iLength = static_cast<TSI32>(strText.size());
            // A key can turn a line into a header: "[a" with the value "b]" composes to "[a=b]",
            // which would open a section "a=b".
            if (HeaderNameEnd(pcText, iLength) >= 0)
                return false;
            SLineParts const Again = SplitLine(pcText, iLength);
            // A line whose key is gone was a comment line: it comes back as
            // one (the whole text), whatever its parts were.
            if (!Again.bKey)
            {
                if (Line.Key.IsEmpty())
                    continue;
                return false;
            }
            // Catches parts that join into a different split. Key "k" with value "x ;y" composes
            // to "k=x ;y", which splits into the value "x", one blank and the comment ";y". A
            // keyless line whose comment is "x=y" fails too, since it would gain a key.
            bool const bSame = SameText(Line.Key, pcText, Again.iEqual) &&
                               SameText(Line.Value, pcText + Again.iValue, Again.iValueEnd - Again.iValue) &&
                               SameText(Line.Spacing, pcText + Again.iValueEnd, Again.iComment - Again.iValueEnd) &&
                               SameText(Line.Comment, pcText + Again.iComment, iLength - Again.iComment);
            if (!bSame)
                return false;
        }
    }
    return true;
}

bool CFXIniFile::Write(CFXIOStream & a_Stream) const
{
    // The check runs to its end before the first byte goes out, so content that fails it leaves
    // the stream untouched.
    return CanWrite() && WriteChecked(a_Stream);
}

// Callers must have had true from CanWrite. A false from here can leave part of the text in the
// stream.
bool CFXIniFile::WriteChecked(CFXIOStream & a_Stream) const
{
    bool bOk = true;
    if (m_bUtf8Mark)
        bOk = a_Stream.Write(s_acUtf8Mark, 3) == 3;
    // Each line composed with its CR LF in one reused buffer and written at once.
    std::string strText;
    // Adds the line end to whatever strText holds and does not clear it; the next header or line
    // replaces the content by assign or ComposeInto.
    auto const  WriteText = [&a_Stream, &strText]
    {
        strText.append("\r\n", 2);
        return a_Stream.Write(strText.data(), static_cast<TSU32>(strText.size())) == strText.size();
    };
    for (const SSection & Section : m_arrSections)
    {
        // An unnamed section gives only its lines; at position 0 they come in front of any header
        // and so read back into the default section.
        if (!Section.Name.IsEmpty())
        {
            strText.assign(1, '[');
            strText.append(Section.Name.GetText(), static_cast<std::size_t>(Section.Name.GetLength()));
            strText.push_back(']');
            bOk = bOk && WriteText();
        }
        for (const SLine & Line : Section.Lines)
        {
            ComposeInto(Line, strText);
            // After the first failed write the short circuit stops all further ones, so no later
            // line follows a gap.
            bOk = bOk && WriteText();
        }
        if (!bOk)
            return false;
    }
    return bOk;
}

bool CFXIniFile::Write(const bCString & a_strPath) const
{
    if (!CanWrite())
        return false;
    // Checked once, before the disk is touched.
    return g_FXWriteReplacing(a_strPath, [&](CFXIOStream & a_Stream) { return WriteChecked(a_Stream); });
}

// ---------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------

const CFXIniFile::SLine * CFXIniFile::FindLine(const bCString & a_strSection, const bCString & a_strKey) const
{
    const SSection * pSection = LookupSection(a_strSection);
    if (!pSection)
        return nullptr;
    TSI32 iLine = -1;
    // Lines and KeyIndex are open to callers through GetSectionAt, so a stored position is checked
    // against the lines there are. Code that removes or moves lines must also update KeyIndex, as
    // a wrong position within the range is not noticed.
    if (!pSection->KeyIndex.Lookup(Lower(a_strKey), iLine) || iLine < 0 || iLine >= pSection->Lines.GetCount())
        return nullptr;
    return &pSection->Lines[iLine];
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, bCString & a_strValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    // On a missing section or key the caller's variable is not touched, here and in the other
    // overloads; GetDefault builds on that.
    a_strValue = pLine->Value;
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, bool & a_bValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    // Only the four letters "true", in any case, give true. "1", "yes" or "true" with a blank
    // after it set false, and the call still reports the key as found.
    a_bValue = pLine->Value.CompareNoCase("true") == 0 && pLine->Value.GetLength() == 4;
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    // The result of the scan is not passed on: true means that the key exists. For "Size=abc" the
    // caller's number stays as it was.
    ScanInt(pLine->Value, a_iValue);
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    // As with integers, text that holds no number leaves the caller's value and still counts as
    // found.
    ScanFloat(pLine->Value, a_fValue);
    return true;
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, const bCString & a_strValue)
{
    SSection * pSection = LookupSection(a_strSection);
    // A missing section is added at the end, so setting a value always finds a place for it.
    if (!pSection)
        pSection = GetSectionAt(AppendSection(a_strSection));
    bCString strKey = Lower(a_strKey);
    TSI32    iLine  = -1;
    if (pSection->KeyIndex.Lookup(strKey, iLine) && iLine >= 0 && iLine < pSection->Lines.GetCount())
    {
        // Only the value changes: the line keeps its position, the spelling of its key, its
        // spacing and its comment.
        pSection->Lines[iLine].Value = a_strValue;
        return;
    }
    iLine        = pSection->Lines.GetCount();
    SLine & Line = pSection->Lines.AddNew();
    Line.Key     = a_strKey;
    Line.Value   = a_strValue;
    if (!a_strKey.IsEmpty())
        pSection->KeyIndex.SetAt(strKey, iLine);
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, bool a_bValue)
{
    SetValue(a_strSection, a_strKey, bCString(a_bValue ? "true" : "false"));
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, TSI32 a_iValue)
{
    // The longest text is "-2147483648" with 11 characters, so the conversion cannot run out of
    // room and its error code needs no test.
    char acBuffer[16];
    auto Result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), a_iValue);
    SetValue(a_strSection, a_strKey, bCString(acBuffer, static_cast<TSI32>(Result.ptr - acBuffer)));
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 a_fValue)
{
    // "%f" of the value in the C locale: six decimals.
    char  acBuffer[64];
    // The largest float takes 39 digits before the point, which with sign, point and six decimals
    // makes 47 characters, within the buffer. 1.5 is stored as "1.500000", and 0.0000001 as
    // "0.000000".
    auto  Result  = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), static_cast<double>(a_fValue),
                                  std::chars_format::fixed, 6);
    TSI32 iLength = Result.ec == std::errc() ? static_cast<TSI32>(Result.ptr - acBuffer) : 0;
    SetValue(a_strSection, a_strKey, bCString(acBuffer, iLength));
}

// a_strValue goes both ways: it brings the default in and carries the stored value out. After a
// miss the key exists in memory, and reaches the file with the next Write.
void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, bCString & a_strValue)
{
    if (!GetValue(a_strSection, a_strKey, a_strValue))
        SetValue(a_strSection, a_strKey, a_strValue);
}

void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, bool & a_bValue)
{
    if (!GetValue(a_strSection, a_strKey, a_bValue))
        SetValue(a_strSection, a_strKey, a_bValue);
}

// A key whose text holds no number counts as present, so the caller keeps its default and the
// stored text is not replaced.
void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue)
{
    if (!GetValue(a_strSection, a_strKey, a_iValue))
        SetValue(a_strSection, a_strKey, a_iValue);
}

// On a miss the caller keeps its exact value while the line gets six decimals, so a later read can
// give a slightly different number.
void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue)
{
    if (!GetValue(a_strSection, a_strKey, a_fValue))
        SetValue(a_strSection, a_strKey, a_fValue);
}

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

    bCString Lower(const bCString & a_strText)
    {
        bCString strLower = a_strText;
        strLower.ToLower();
        return strLower;
    }

    bCString Part(const char * a_pcText, TSI32 a_iBegin, TSI32 a_iEnd)
    {
        return bCString(a_pcText + a_iBegin, a_iEnd - a_iBegin);
    }

    bool IsBlank(char a_cChar)
    {
        return a_cChar == ' ' || a_cChar == '\t';
    }
    bool IsCSpace(char a_cChar)
    {
        return a_cChar == ' ' || (a_cChar >= '\t' && a_cChar <= '\r');
    }

    bool SameLine(const CFXIniFile::SLine & a_Left, const CFXIniFile::SLine & a_Right)
    {
        return a_Left.Key == a_Right.Key && a_Left.Value == a_Right.Value && a_Left.Spacing == a_Right.Spacing &&
               a_Left.Comment == a_Right.Comment;
    }

    // The text of a value as "%d" scans it: white space, a sign, digits.
    bool ScanInt(const bCString & a_strText, TSI32 & a_iValue)
    {
        const char * pcText = a_strText.GetText();
        const char * pcEnd  = pcText + a_strText.GetLength();
        while (pcText < pcEnd && IsCSpace(*pcText))
            ++pcText;
        bool bNegative = false;
        if (pcText < pcEnd && (*pcText == '+' || *pcText == '-'))
            bNegative = *pcText++ == '-';
        TSI64 i64Value = 0;
        bool  bDigits  = false;
        for (; pcText < pcEnd && *pcText >= '0' && *pcText <= '9'; ++pcText)
        {
            bDigits = true;
            if (i64Value <= INT_MAX)
                i64Value = i64Value * 10 + (*pcText - '0');
        }
        if (!bDigits)
            return false;
        if (bNegative)
            i64Value = -i64Value;
        // Values beyond the range saturate.
        a_iValue = static_cast<TSI32>(i64Value > INT_MAX ? INT_MAX : i64Value < INT_MIN ? INT_MIN : i64Value);
        return true;
    }

    bool ScanFloat(const bCString & a_strText, TSF32 & a_fValue)
    {
        const char * pcText = a_strText.GetText();
        const char * pcEnd  = pcText + a_strText.GetLength();
        while (pcText < pcEnd && IsCSpace(*pcText))
            ++pcText;
        if (pcText < pcEnd && *pcText == '+' && pcText + 1 < pcEnd && pcText[1] != '-')
            ++pcText;
        double dValue = 0;
        auto   Result = std::from_chars(pcText, pcEnd, dValue, std::chars_format::general);
        if (Result.ec != std::errc())
            return false;
        a_fValue = static_cast<TSF32>(dValue);
        return true;
    }

    // Splits the bytes into lines at LF, CR LF and a lone CR. The state
    // carries a CR at the end of one block over to the next.
    class CLineSplitter
    {
    public:
        template <typename Sink> void Feed(const char * a_pcData, std::size_t a_Size, Sink && a_Sink)
        {
            for (std::size_t i = 0; i < a_Size; ++i)
            {
                char cChar = a_pcData[i];
                if (m_bPendingCR)
                {
                    m_bPendingCR = false;
                    if (cChar == '\n')
                        continue; // the LF of a CR LF
                }
                if (cChar == '\r' || cChar == '\n')
                {
                    m_bPendingCR = cChar == '\r';
                    a_Sink(m_strLine);
                    m_strLine.clear();
                    m_bOpen = false;
                    continue;
                }
                m_strLine.push_back(cChar);
                m_bOpen = true;
            }
        }
        template <typename Sink> void Finish(Sink && a_Sink)
        {
            if (m_bOpen)
                a_Sink(m_strLine);
        }

    private:
        std::string m_strLine;
        bool        m_bPendingCR = false;
        bool        m_bOpen      = false;
    };
} // namespace

CFXIniFile::CFXIniFile()                                       = default;
CFXIniFile::CFXIniFile(const CFXIniFile & a_Other)             = default;
CFXIniFile & CFXIniFile::operator=(const CFXIniFile & a_Other) = default;
CFXIniFile::~CFXIniFile()                                      = default;

// ---------------------------------------------------------------------------
// Line grammar
// ---------------------------------------------------------------------------

void CFXIniFile::ParseLine(const bCString & a_strText, SLine & a_Line)
{
    a_Line               = SLine();
    const char * pcText  = a_strText.GetText();
    TSI32        iLength = a_strText.GetLength();
    TSI32        iEqual  = 0;
    while (iEqual < iLength && pcText[iEqual] != '=')
        ++iEqual;
    if (iEqual == iLength || iEqual == 0)
    {
        // No key: the line is kept whole.
        a_Line.Comment = a_strText;
        return;
    }
    a_Line.Key     = Part(pcText, 0, iEqual);
    TSI32 iValue   = iEqual + 1;
    TSI32 iComment = iValue;
    while (iComment < iLength && !(pcText[iComment] == ';' && (iComment == iValue || IsBlank(pcText[iComment - 1]))))
        ++iComment;
    if (iComment == iLength)
    {
        a_Line.Value = Part(pcText, iValue, iLength);
        return;
    }
    TSI32 iValueEnd = iComment;
    while (iValueEnd > iValue && IsBlank(pcText[iValueEnd - 1]))
        --iValueEnd;
    a_Line.Value   = Part(pcText, iValue, iValueEnd);
    a_Line.Spacing = Part(pcText, iValueEnd, iComment);
    a_Line.Comment = Part(pcText, iComment, iLength);
}

bCString CFXIniFile::ComposeLine(const SLine & a_Line)
{
    // The parts measured first and copied into one buffer: strings grow by
    // exact allocations, so appending part by part would copy the line once
    // per part.
    bool const  bKey     = !a_Line.Key.IsEmpty();
    bool const  bComment = !a_Line.Comment.IsEmpty();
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
    return a_iIndex >= 0 && a_iIndex < m_arrSections.GetCount() ? &m_arrSections[a_iIndex] : nullptr;
}

const CFXIniFile::SSection * CFXIniFile::GetSectionAt(TSI32 a_iIndex) const
{
    return const_cast<CFXIniFile *>(this)->GetSectionAt(a_iIndex);
}

CFXIniFile::SSection * CFXIniFile::LookupSection(const bCString & a_strName)
{
    TSI32 iIndex = -1;
    if (!m_SectionIndex.Lookup(Lower(a_strName), iIndex))
        return nullptr;
    return GetSectionAt(iIndex);
}

const CFXIniFile::SSection * CFXIniFile::LookupSection(const bCString & a_strName) const
{
    return const_cast<CFXIniFile *>(this)->LookupSection(a_strName);
}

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

bool CFXIniFile::FindSectionKey(const bCString & a_strLine, bCString & a_strName) const
{
    const char * pcText  = a_strLine.GetText();
    TSI32        iLength = a_strLine.GetLength();
    if (iLength <= 2 || pcText[0] != '[')
        return false;
    for (TSI32 i = 1; i < iLength; ++i)
        if (pcText[i] == ']')
        {
            // '[]...' would name a section that is written without a header
            // and so would not come back: it stays a line.
            if (i == 1)
                return false;
            a_strName = Part(pcText, 1, i);
            return true;
        }
    return false;
}

CFXIniFile::SSection * CFXIniFile::GetDefaultSection()
{
    if (m_arrSections.GetCount() > 0 && m_arrSections[0].Name.IsEmpty())
        return &m_arrSections[0];
    if (m_arrSections.GetCount() > 0)
    {
        m_arrSections.InsertNewAt(0);
        for (auto & Entry : m_SectionIndex)
            ++Entry.GetValue();
    }
    else
        m_arrSections.AddNew();
    return &m_arrSections[0];
}

void CFXIniFile::AppendLine(SSection & a_Section, const bCString & a_strText)
{
    TSI32   iIndex = a_Section.Lines.GetCount();
    SLine & Line   = a_Section.Lines.AddNew();
    ParseLine(a_strText, Line);
    if (!Line.Key.IsEmpty())
        a_Section.KeyIndex.SetAt(Lower(Line.Key), iIndex);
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
        if (ReadLines(a_Stream))
            return true;
        *this = CFXIniFile();
        return false;
    }
    CFXIniFile Loaded(*this);
    if (!Loaded.ReadLines(a_Stream))
        return false;
    *this = Loaded;
    return true;
}

bool CFXIniFile::ReadLines(const CFXIOStream & a_Stream)
{
    TSI32 iCurrent = -1; // the default section until the first header
    bool  bFirst   = true;
    auto  Sink     = [&](std::string & a_strLine)
    {
        if (bFirst)
        {
            bFirst = false;
            if (a_strLine.compare(0, 3, s_acUtf8Mark, 3) == 0)
            {
                m_bUtf8Mark = true;
                a_strLine.erase(0, 3);
            }
        }
        bCString strLine(a_strLine.data(), static_cast<TSI32>(a_strLine.size()));
        TSI32    iSection = AppendSectionLine(strLine);
        if (iSection >= 0)
        {
            iCurrent = iSection;
            return;
        }
        if (iCurrent < 0)
        {
            AppendLine(*GetDefaultSection(), strLine);
            return;
        }
        AppendLine(m_arrSections[iCurrent], strLine);
    };
    CLineSplitter     Splitter;
    std::vector<char> Block(64 * 1024);
    for (;;)
    {
        TSU32 Got = a_Stream.Read(Block.data(), static_cast<TSU32>(Block.size()));
        Splitter.Feed(Block.data(), Got, Sink);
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
    for (const SSection & Section : m_arrSections)
    {
        if (Section.Name.Find('\r', 0, true) >= 0 || Section.Name.Find('\n', 0, true) >= 0 ||
            Section.Name.Find(']', 0, true) >= 0)
            return false;
        for (const SLine & Line : Section.Lines)
        {
            bCString strText = ComposeLine(Line);
            if (strText.Find('\r', 0, true) >= 0 || strText.Find('\n', 0, true) >= 0)
                return false;
            bCString strName;
            if (FindSectionKey(strText, strName))
                return false;
            SLine Again;
            ParseLine(strText, Again);
            // A line whose key is gone was a comment line: it comes back as
            // one, whatever its parts were.
            if (!SameLine(Again, Line) && !(Line.Key.IsEmpty() && Again.Key.IsEmpty() && Again.Comment == strText))
                return false;
        }
    }
    return true;
}

bool CFXIniFile::Write(CFXIOStream & a_Stream) const
{
    return CanWrite() && WriteChecked(a_Stream);
}

bool CFXIniFile::WriteChecked(CFXIOStream & a_Stream) const
{
    bool bOk = true;
    if (m_bUtf8Mark)
        bOk = a_Stream.Write(s_acUtf8Mark, 3) == 3;
    for (const SSection & Section : m_arrSections)
    {
        if (!Section.Name.IsEmpty())
        {
            bCString strHeader = bCString("[") + Section.Name + "]";
            bOk                = bOk && a_Stream.WriteLine(strHeader) == static_cast<TSU32>(strHeader.GetLength()) + 2;
        }
        for (const SLine & Line : Section.Lines)
        {
            bCString strText = ComposeLine(Line);
            bOk              = bOk && a_Stream.WriteLine(strText) == static_cast<TSU32>(strText.GetLength()) + 2;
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
    if (!pSection->KeyIndex.Lookup(Lower(a_strKey), iLine) || iLine < 0 || iLine >= pSection->Lines.GetCount())
        return nullptr;
    return &pSection->Lines[iLine];
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, bCString & a_strValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    a_strValue = pLine->Value;
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, bool & a_bValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    a_bValue = pLine->Value.CompareNoCase("true") == 0 && pLine->Value.GetLength() == 4;
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    ScanInt(pLine->Value, a_iValue);
    return true;
}

bool CFXIniFile::GetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue) const
{
    const SLine * pLine = FindLine(a_strSection, a_strKey);
    if (!pLine)
        return false;
    ScanFloat(pLine->Value, a_fValue);
    return true;
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, const bCString & a_strValue)
{
    SSection * pSection = LookupSection(a_strSection);
    if (!pSection)
        pSection = GetSectionAt(AppendSection(a_strSection));
    bCString strKey = Lower(a_strKey);
    TSI32    iLine  = -1;
    if (pSection->KeyIndex.Lookup(strKey, iLine) && iLine >= 0 && iLine < pSection->Lines.GetCount())
    {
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
    char acBuffer[16];
    auto Result = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), a_iValue);
    SetValue(a_strSection, a_strKey, bCString(acBuffer, static_cast<TSI32>(Result.ptr - acBuffer)));
}

void CFXIniFile::SetValue(const bCString & a_strSection, const bCString & a_strKey, TSF32 a_fValue)
{
    // "%f" of the value in the C locale: six decimals.
    char  acBuffer[64];
    auto  Result  = std::to_chars(acBuffer, acBuffer + sizeof(acBuffer), static_cast<double>(a_fValue),
                                  std::chars_format::fixed, 6);
    TSI32 iLength = Result.ec == std::errc() ? static_cast<TSI32>(Result.ptr - acBuffer) : 0;
    SetValue(a_strSection, a_strKey, bCString(acBuffer, iLength));
}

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

void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSI32 & a_iValue)
{
    if (!GetValue(a_strSection, a_strKey, a_iValue))
        SetValue(a_strSection, a_strKey, a_iValue);
}

void CFXIniFile::GetDefault(const bCString & a_strSection, const bCString & a_strKey, TSF32 & a_fValue)
{
    if (!GetValue(a_strSection, a_strKey, a_fValue))
        SetValue(a_strSection, a_strKey, a_fValue);
}

/*
 * Turns a command line into an option map and an argument list by eating a working copy of the
 * text from the front. Create loops over the words: it drops leading white space, tries the word
 * as an option and then as an argument, and stops at the first word that is neither. The Skip
 * helpers do the cutting and touch no member, while the Insert methods alone add the results one
 * by one. Write and Read carry both containers through a stream, options first.
 */
#include "bedrock/kernel/ts_commandline.h"

#include <cstring>

#include "bedrock/kernel/ts_stream.h"

namespace
{
    char const * const s_pcWordDelimiters = " \t";
    // A name also ends at the value separator, while a plain word or a value may contain ":" and
    // "=", so "/b:x=y" gives the name "b" and the value "x=y".
    char const * const s_pcNameDelimiters = " \t:=";

    // Must accept the same characters as s_pcWordDelimiters. Otherwise Create could hand SkipValue
    // a text that starts with a delimiter, which it takes whole as one word.
    TSBool IsWordDelimiter(char a_cChar)
    {
        return a_cChar == ' ' || a_cChar == '\t';
    }

    // The text from a_iPos on.
    bCString Rest(bCString const & a_strText, TSI32 a_iPos)
    {
        return bCString(a_strText.GetText() + a_iPos, a_strText.GetLength() - a_iPos);
    }
} // namespace

bCCommandLine::bCCommandLine() = default;

bCCommandLine::bCCommandLine(bCString const & a_strLine)
{
    Create(a_strLine);
}

bCCommandLine::bCCommandLine(bCCommandLine const & a_Source)
    : m_Options(a_Source.m_Options), m_Arguments(a_Source.m_Arguments)
{
}

bCCommandLine::~bCCommandLine() = default;

bCCommandLine & bCCommandLine::operator=(bCCommandLine const & a_Source)
{
    CopyFrom(a_Source);
    return *this;
}

void bCCommandLine::CopyFrom(bCCommandLine const & a_Source)
{
    if (this == &a_Source)
        return;
    m_Options   = a_Source.m_Options;
    m_Arguments = a_Source.m_Arguments;
}

void bCCommandLine::CopyTo(bCCommandLine & a_Target) const
{
    a_Target.CopyFrom(*this);
}

TSBool bCCommandLine::Create(bCString const & a_strLine)
{
    Invalidate();
    // Parsing shortens this copy, never the caller's line. A successful round removes at least one
    // character, so the loop ends.
    bCString strText(a_strLine);
    while (!strText.IsEmpty())
    {
        // Runs before the emptiness test, so that trailing white space ends the loop as a success
        // instead of failing as an unreadable word.
        SkipWordDelimiters(strText);
        if (strText.IsEmpty())
            break;
        // ParseOption may already have removed the prefix when it fails. That does no harm: it
        // then failed on an empty text or a bad quoted word, and ParseArgument fails on the same
        // rest, so no option turns into an argument.
        if (!ParseOption(strText) && !ParseArgument(strText))
            return TSFalse;
    }
    return TSTrue;
}

void bCCommandLine::Destroy()
{
    Invalidate();
}

void bCCommandLine::GetOptions(bTStringObjMap<bCString> & a_Options) const
{
    a_Options = m_Options;
}

void bCCommandLine::GetArguments(bTObjArray<bCString> & a_Arguments) const
{
    a_Arguments = m_Arguments;
}

void bCCommandLine::Write(bCOStream & a_Stream) const
{
    m_Options.Write(a_Stream);
    m_Arguments.Write(a_Stream);
}

bCOStream & bCCommandLine::operator>>(bCOStream & a_Stream) const
{
    Write(a_Stream);
    return a_Stream;
}

TSBool bCCommandLine::Read(bCIStream & a_Stream)
{
    Invalidate();
    // The order must match Write. The arguments are not read once the options have failed, and the
    // clean-up below drops whatever was already taken in.
    if (!m_Options.Read(a_Stream) || !m_Arguments.Read(a_Stream))
    {
        Invalidate();
        a_Stream.SetFailed();
        return TSFalse;
    }
    return TSTrue;
}

bCIStream & bCCommandLine::operator<<(bCIStream & a_Stream)
{
    Read(a_Stream);
    return a_Stream;
}

void bCCommandLine::SetOptions(bTStringObjMap<bCString> const & a_Options)
{
    m_Options = a_Options;
}

void bCCommandLine::SetArguments(bTObjArray<bCString> const & a_Arguments)
{
    m_Arguments = a_Arguments;
}

void bCCommandLine::Invalidate()
{
    m_Options.RemoveAll();
    m_Arguments.RemoveAll();
}

TSI32 bCCommandLine::InsertArgument(bCString const & a_strArgument)
{
    m_Arguments.Add(a_strArgument);
    return m_Arguments.GetCount() - 1;
}

TSBool bCCommandLine::InsertOption(bCString const & a_strName, bCString const & a_strValue)
{
    if (m_Options.Contains(a_strName))
        return TSFalse;
    m_Options.SetAt(a_strName, a_strValue);
    return TSTrue;
}

// A bare option is stored as the text "true", so a lookup cannot tell "-a" from "-a=true".
TSBool bCCommandLine::InsertOption(bCString const & a_strName)
{
    return InsertOption(a_strName, bCString("true"));
}

// For -c "two words" the name ends at the blank and no separator follows, so "c" becomes "true"
// and the quoted text is left to be parsed as an argument.
TSBool bCCommandLine::ParseOption(bCString & a_strText)
{
    if (!SkipOptionDelimiter(a_strText))
        return TSFalse;
    bCString strName;
    bCString strValue;
    if (!SkipOption(a_strText, strName, strValue))
        return TSFalse;
    // A repeated option is ignored: the first value stays and the words
    // that follow are parsed as usual.
    if (strValue.IsEmpty())
        InsertOption(strName);
    else
        InsertOption(strName, strValue);
    return TSTrue;
}

TSBool bCCommandLine::ParseArgument(bCString & a_strText)
{
    bCString strWord;
    if (!SkipValue(a_strText, strWord))
        return TSFalse;
    InsertArgument(strWord);
    return TSTrue;
}

TSI32 bCCommandLine::SkipWordDelimiters(bCString & a_strText)
{
    char const * pcText  = a_strText.GetText();
    TSI32 const  iLength = a_strText.GetLength();
    TSI32        iSkip   = 0;
    while (iSkip < iLength && IsWordDelimiter(pcText[iSkip]))
        ++iSkip;
    if (iSkip > 0)
        a_strText = Rest(a_strText, iSkip);
    return iSkip;
}

TSBool bCCommandLine::SkipOptionDelimiter(bCString & a_strText)
{
    if (a_strText.IsEmpty() || (a_strText.GetText()[0] != '/' && a_strText.GetText()[0] != '-'))
        return TSFalse;
    a_strText = Rest(a_strText, 1);
    return TSTrue;
}

TSBool bCCommandLine::SkipValueDelimiter(bCString & a_strText)
{
    if (a_strText.IsEmpty() || (a_strText.GetText()[0] != ':' && a_strText.GetText()[0] != '='))
        return TSFalse;
    a_strText = Rest(a_strText, 1);
    return TSTrue;
}

TSBool bCCommandLine::SkipValue(bCString & a_strText, bCString & a_strOut, char const * a_pcDelimiters)
{
    TSI32 const iLength = a_strText.GetLength();
    if (iLength == 0)
        return TSFalse;
    char const * pcText = a_strText.GetText();
    if (pcText[0] == '"')
    {
        // The search starts behind the opening mark and covers the rest of the text. There is no
        // escape for a quotation mark inside a word.
        char const * pcClose =
            static_cast<char const *>(std::memchr(pcText + 1, '"', static_cast<size_t>(iLength - 1)));
        if (!pcClose || pcClose == pcText + 1)
            return TSFalse;
        TSI32 const iClose = static_cast<TSI32>(pcClose - pcText);
        a_strOut           = bCString(pcText + 1, iClose - 1);
        // Cuts behind the closing mark, needing no white space there: "ab"cd gives the word ab and
        // leaves cd as the next word. For "ab" the mark is at index 3, so two characters are taken
        // and the rest starts at 4.
        a_strText          = Rest(a_strText, iClose + 1);
        return TSTrue;
    }
    TSI32 iEnd = 0;
    // The test for 0 is needed because strchr also finds the terminator of the delimiter list, so
    // a zero byte inside the text would end the word. Without a delimiter list the word runs to
    // the end.
    while (iEnd < iLength && !(pcText[iEnd] != 0 && a_pcDelimiters && std::strchr(a_pcDelimiters, pcText[iEnd])))
        ++iEnd;
    if (iEnd == 0 || iEnd == iLength)
    {
        a_strOut = a_strText;
        a_strText.Clear();
        return TSTrue;
    }
    a_strOut  = bCString(pcText, iEnd);
    a_strText = Rest(a_strText, iEnd);
    return TSTrue;
}

TSBool bCCommandLine::SkipValue(bCString & a_strText, bCString & a_strOut)
{
    return SkipValue(a_strText, a_strOut, s_pcWordDelimiters);
}

TSBool bCCommandLine::SkipOption(bCString & a_strText, bCString & a_strName, bCString & a_strValue)
{
    // Cleared first, since ParseOption reads an empty value as "no value given" and stores "true".
    a_strValue.Clear();
    if (a_strText.IsEmpty())
        return TSFalse;
    if (!SkipValue(a_strText, a_strName, s_pcNameDelimiters))
        return TSFalse;
    if (SkipValueDelimiter(a_strText))
    {
        // White space right after the separator means no value: the words
        // behind it are parsed on their own.
        if (!a_strText.IsEmpty() && !IsWordDelimiter(a_strText.GetText()[0]))
            if (!SkipValue(a_strText, a_strValue, s_pcWordDelimiters))
                a_strValue.Clear();
    }
    return TSTrue;
}

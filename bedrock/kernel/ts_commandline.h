#ifndef TS_COMMANDLINE_H_INCLUDED
#define TS_COMMANDLINE_H_INCLUDED

// bCCommandLine: splits a command line into named options and plain
// arguments. It knows no option names; callers look theirs up.
//
//   -a=1 /b:x -c "two words" file
//
// Options start with "-" or "/"; ":" or "=" separates a name from its value;
// a name or a value may stand in double quotation marks (and then hold white
// space). An option without a value holds "true", and so does one whose "="
// is followed by white space or by nothing. Names are case-sensitive. A
// repeated option keeps its first value and parsing goes on with the next
// word. Create fails on a lone "-" or "/" and on an empty quoted word; what
// was parsed before the failing word stays.
//
// Stream form: u8 1, u32 option count, name and value strings in the map's
// walk order; u8 1, u32 argument count, the argument strings in order.

#include "bedrock/container/array/ts_objarray.h"
#include "bedrock/container/map/ts_stringmap.h"
#include "bedrock/kernel/ts_string.h"

class bCIStream;
class bCOStream;

class BEDROCK_EXPORT bCCommandLine
{
public:
    bCCommandLine();
    explicit bCCommandLine(bCString const & a_strLine); // Create, result dropped
    bCCommandLine(bCCommandLine const & a_Source);
    ~bCCommandLine();

    bCCommandLine & operator=(bCCommandLine const & a_Source);

public:
    void CopyFrom(bCCommandLine const & a_Source);
    void CopyTo(bCCommandLine & a_Target) const;

    // Clears, then parses the line; true when every word was understood.
    TSBool Create(bCString const & a_strLine);
    void   Destroy();

    bTStringObjMap<bCString> const & GetOptions() const { return m_Options; }
    void                             GetOptions(bTStringObjMap<bCString> & a_Options) const;
    bTObjArray<bCString> const &     GetArguments() const { return m_Arguments; }
    void                             GetArguments(bTObjArray<bCString> & a_Arguments) const;

    void        Write(bCOStream & a_Stream) const;
    bCOStream & operator>>(bCOStream & a_Stream) const;
    // Replaces the content with the stream form. A corrupt or cut form fails
    // the stream, leaves the command line empty and gives false. The version
    // bytes are read and not judged.
    TSBool      Read(bCIStream & a_Stream);
    bCIStream & operator<<(bCIStream & a_Stream);

protected:
    bTStringObjMap<bCString> & AccessOptions() { return m_Options; }
    bTObjArray<bCString> &     AccessArguments() { return m_Arguments; }
    void                       SetOptions(bTStringObjMap<bCString> const & a_Options);
    void                       SetArguments(bTObjArray<bCString> const & a_Arguments);
    void                       Invalidate();

    // Appends an argument and returns its index.
    TSI32 InsertArgument(bCString const & a_strArgument);
    // Adds the option when its name is new (true); a present name keeps its
    // value (false).
    TSBool InsertOption(bCString const & a_strName, bCString const & a_strValue);
    TSBool InsertOption(bCString const & a_strName);

    // Parse one option or argument from the front of the text and remove it.
    // ParseOption is true for every well-formed option, also a repeated one.
    TSBool ParseOption(bCString & a_strText);
    TSBool ParseArgument(bCString & a_strText);

    // Removes leading tabs and spaces; returns how many.
    static TSI32 SkipWordDelimiters(bCString & a_strText);
    // Remove a leading "/" or "-" (option) or ":" or "=" (value).
    static TSBool SkipOptionDelimiter(bCString & a_strText);
    static TSBool SkipValueDelimiter(bCString & a_strText);
    // Reads one word from the front: a quoted word without its marks, or the
    // text up to the first delimiter (the delimiter stays in the text). A
    // text that starts with a delimiter is one word whole. False, with
    // nothing changed, on empty text and on an empty or open quoted word.
    static TSBool SkipValue(bCString & a_strText, bCString & a_strOut, char const * a_pcDelimiters);
    static TSBool SkipValue(bCString & a_strText, bCString & a_strOut);
    // The name and value of an option after its prefix. A value that cannot
    // be read, or white space right after the separator, leaves it empty.
    static TSBool SkipOption(bCString & a_strText, bCString & a_strName, bCString & a_strValue);

private:
    bTStringObjMap<bCString> m_Options;
    bTObjArray<bCString>     m_Arguments;
};

#endif
